#pragma once
// Module Stat: the second half of the shared record: the experiment plan and its design matrix,
// the regression and the optimum, the factors and responses of the runs of a plan, the observed and
// modelled secular drifts with their weights, the sample of orbit parameters of the statistics
// window, the sums of a reduction run, the DE405 record in memory with the reader's raw results,
// the orbit parameters handed from the startup window to the model, and the two ET - UT laws.
//
// The same rules as module Main (core/main_state.h): Integer -> int16_t, Long -> int32_t,
// Double -> double, String -> std::string; (0 To n) -> std::array<T, n + 1>; (0 To a, 0 To b) ->
// Mat<T, a + 1, b + 1>; three bounds -> Mat3; dynamic arrays empty until their filler sizes them.
// Every number 0 and every string empty before the startup load.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dyn_matrix.h"
#include "core/matrix.h"
#include "core/matrix3.h"
#include "core/plans.h"

struct StatState {
    // ---------------------------------------------------------------------------------------------
    // Group S: experiment plan (k = Nf factors, N = Nplan runs)
    // ---------------------------------------------------------------------------------------------
    int16_t Nf = 0;                   // number of plan factors k, 2..6; also the size 3 of Form6's normal equations
    int16_t N0 = 0;                   // number of centre runs
    int16_t kmax = 0;                 // core runs 2^k; also the number of stored history points of the retarded positions
    int16_t Nstar = 0;                // star runs, 2k
    int16_t Nint = 0;                 // interaction columns k(k - 1)/2
    int16_t Nplan = 0;                // runs N = 2^k + 2k + N0; also the count read from a results file by Form6
    double AlfaZv = 0;                // star arm alpha
    double Xi2sr = 0;                 // mean of x^2 over the runs of an orthogonal plan (0 for the other types)
    double k1 = 0;                    // regression constant k1 of the plan type
    double k2 = 0;                    // regression constant k2
    double k3 = 0;                    // regression constant k3
    double k4 = 0;                    // regression constant k4
    double k5 = 0;                    // regression constant k5
    double k6 = 0;                    // regression constant k6
    double k7 = 0;                    // regression constant k7
    Mat<std::string, 7, 7> PlanStr{}; // (k, j): level string of factor j = 1..k of a k-factor plan: "+1", "-1" or "+0" per run
    Mat<double, 28, kMaxRun + 1> Xplan0{};     // (column, run): coded levels as read from the strings, before the star arm
    Mat<double, 28, kMaxRun + 1> Xplan{};     // (column, run): the design matrix, columns in the order of Breg, runs 1..N
    Mat<double, 5, 3> XlawDT{};       // the two ET - UT laws evaluated by DeltaTFit: column 1 the law for the motion of the
                                      // bodies, column 2 for the Earth's rotation; rows 0..2 the coefficients a, b, c,
                                      // row 4 the mode
    std::array<double, 28> EXi{};     // per design column: sum over the runs of x
    std::array<double, 28> EXi2{};    // per design column: sum of x^2
    std::array<double, 28> EXi4{};    // per design column: sum of x^4
    double la2 = 0;                   // plan moment lambda2
    double la4 = 0;                   // plan moment lambda4
    double la4z = 0;                  // lambda4 / lambda2^2

    // ---------------------------------------------------------------------------------------------
    // Group T: regression and optimum
    // ---------------------------------------------------------------------------------------------
    std::array<double, 28> Breg{};    // regression coefficients b in the column order of the design; also Form6 fit coefficients
    std::array<double, 100> Yexp{};   // measured response of each run 1..N; element 99 the divisor of dY (1 or Yopt)
    std::array<double, kMaxRun + 1> Yras{};    // response of each run computed from the regression
    double Yopt = 0;                  // reference value of the response for dY = Y - Yopt; also the coefficient count of the evaluation
    double EY = 0;                    // sum of the responses over all runs; also Form10 sum of distance deviations
    double EBii = 0;                  // sum of the quadratic coefficients of an orthogonal plan
    std::array<double, 28> EXiY{};    // per design column: sum of x * Y over all runs
    double EXiiY = 0;                 // sum of EXiY over the quadratic columns
    Mat3<double, 7, 7, 7> Ksys{};     // (system size m, equation i, coefficient j): the linear system of the optimum, j = 0 the constant
    double Kel = 0;                   // elimination factor of one Gauss step
    int16_t Nsys = 0;                 // size of the system being eliminated
    std::array<double, 10> Xopt{};    // optimum of each factor, coded units; also the solution of Form6's three equations
    std::array<double, 10> XoptN{};   // optimum of each factor, natural units (X0f + dXf * Xopt)

    // ---------------------------------------------------------------------------------------------
    // Group U: factors and runs of the plan windows
    // ---------------------------------------------------------------------------------------------
    std::array<double, 11> X0f{};     // zero level of each factor 1..9, natural units (factor 1 in metres); 10 a reduction weight
    std::array<double, 10> dXf{};     // interval of variation of each factor 1..9, natural units
    // The levels of a plan of the optimisation window, kept for the optimum of its data: the plan number and
    // the zero levels and intervals of rows 1..7 its series was run with, or its levels file last saved or
    // read with. None are kept at a start (LevelsKept false).
    bool LevelsKept = false;
    int16_t LevelsPlan = 0;
    std::array<double, 8> LevelsX0{};
    std::array<double, 8> LevelsDX{};
    Mat<double, 10, kMaxRun + 1> Xexp{};       // (factor, run): natural value of each factor in each run (run 0 the zero levels)
    std::array<int16_t, 10> Nfak{};   // (i): factor row 1..9 that is plan factor i
    int16_t Nexp = 0;                 // number of the current run of the plan; shared loop counter of the plan routines
    int16_t Nexp1 = 0;                // first run of the range to execute
    int16_t Nexp2 = 0;                // last run of the range to execute; also the run count read from a plan or results file

    // ---------------------------------------------------------------------------------------------
    // Group V: drifts and weights
    // ---------------------------------------------------------------------------------------------
    Mat<double, 12, 7> dNab100{};     // (body 1..11, parameter 1..6): observed secular drift per 100 years, display units
    Mat3<double, 12, 7, kMaxRun + 1> dRas100{}; // (body, parameter, run 1..N): modelled secular drift per 100 years; also Form10 statistics
    // A drift that Form6's trend fit stored into dRas100, with its error: the error goes with the drift while
    // dRas100 holds it (RasDriftError, orbit_files/drift_files.h); error 0 where no fit stored one.
    struct FittedDrift {
        double drift = 0, error = 0;
        friend bool operator==(const FittedDrift&, const FittedDrift&) = default;
    };
    Mat3<FittedDrift, 12, 7, kMaxRun + 1> dRas100Fit{};
    Mat<double, 12, 8> kVesPl{};      // (body 1..11, parameter 1..6): weight in percent of each drift in the criterion
    std::string TxtPlan1;             // line 1 of the plan levels file last read (Form15, Form19), kept for a rewrite
    std::string TxtPlan2;             // line 2 of that file (plan type and factor count)
    std::string TxtPlanW;             // line 10 of that file (the title of the weights)
    int16_t flagVesPl = 0;            // 1 once weights were read from a plan levels file or saved by Form19

    // ---------------------------------------------------------------------------------------------
    // Group W: the loaded sample and its fit (Form6, Form13)
    // ---------------------------------------------------------------------------------------------
    DynMat<double> ParVyb;            // (point 0..N, column 0..10): 1 perihelion, 2 node, 3 inclination, 4 eccentricity,
                                      // 5 semi-axis, 6 mean motion, 7 mean longitude, 8, 9 Moon's perigee and node rates,
                                      // 10 weight; display units
    std::vector<double> dTvyb;        // (0 To N): time of each point, days from the sample's JD0
    std::vector<double> ddT;          // (0 To N): length of each point's measuring interval, days
    std::vector<double> ddTtmp;       // (0 To N): copy of ddT while a point is deleted or inserted
    std::vector<double> Ygr;          // (0 To Ngr): mean of each group; also a ParVyb copy, Form10 histogram counts (0 To 60)
    std::vector<double> VesGr;        // (0 To Ngr): weight of each group
    double VesSum = 0;                // sum of the group weights
    double VesMax = 0;                // largest point weight
    int32_t NP1max = 0;               // number of points of a sample file (limit 32000); also Form10 positive deviations
    int32_t NpEnd = 0;                // last point of the sample used
    int32_t Nobor = 0;                // revolutions counted in the current run; also Form10 accepted points
    int16_t Igr = 0;                  // group being filled
    int16_t Ngr = 0;                  // number of groups
    int16_t NCP0 = 0;                 // points counted in a group, then the group size chosen; also Form16 redraw mode
    int16_t NCP = 0;                  // points per group
    double EYgr = 0;                  // running sum of the group being filled
    double EdY2 = 0;                  // sum of the squared weighted residuals
    double dAlfaP100M = 0;            // mean drift over the group sizes
    double Sigma = 0;                 // standard deviation of the fit
    double EwX = 0;                   // weighted sum of x; also Form10 sum of dR^2
    double EwX2 = 0;                  // weighted sum of x^2; also Form10 sum of dL^2
    double EwX3 = 0;                  // weighted sum of x^3; also Form10 sum of dB^2
    double EwX4 = 0;                  // weighted sum of x^4; also Form10 sum of Julian dates
    double EwY = 0;                   // weighted sum of y
    double EwXY = 0;                  // weighted sum of x * y
    double EwX2Y = 0;                 // weighted sum of x^2 * y

    // ---------------------------------------------------------------------------------------------
    // Group X: sums of a reduction run (Form10)
    // ---------------------------------------------------------------------------------------------
    double EdL = 0;                   // sum of the longitude deviations of the accepted points, arcsec
    double EdB = 0;                   // sum of the latitude deviations, arcsec
    double EdLabs = 0;                // sum of the absolute longitude deviations, arcsec
    double EdBabs = 0;                // sum of the absolute latitude deviations, arcsec

    // ---------------------------------------------------------------------------------------------
    // Group Y: DE405 record and raw results
    // ---------------------------------------------------------------------------------------------
    std::vector<double> RecJPL;       // (0 To NcoefJPL + 1): the record in memory: 1 start JD, 2 end JD, then the coefficients
    std::array<double, 54> XJ{};      // x of the DE405 item just evaluated, km; also snapshot buffers of the force routine
    std::array<double, 27> YJ{};      // y of the DE405 item, km; also snapshot buffers
    std::array<double, 27> ZJ{};      // z of the DE405 item, km; also snapshot buffers
    std::array<double, 27> VXJ{};     // velocity sum x of the DE405 item; also rotation temporaries 21..23
    std::array<double, 27> VYJ{};     // velocity sum y of the DE405 item
    std::array<double, 27> VZJ{};     // velocity sum z of the DE405 item

    // ---------------------------------------------------------------------------------------------
    // Group Z: hand-over to the model
    // ---------------------------------------------------------------------------------------------
    Mat<double, 8, 11> ParOrb0{};     // (parameter 1..7, body 1..10): AlfaP0, AlfaU0, Betta0, Eks0, R0sr, W0sr, AlfaL
                                      // (rad, m, rad/s) handed from the startup window to the model

    // Member by member (a snapshot before an operation compared with the state after it).
    friend bool operator==(const StatState&, const StatState&) = default;
};

inline StatState Stat;
