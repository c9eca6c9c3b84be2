#pragma once
// The two-body bench with a finite speed of gravity, without windows: the set-up of m1 and m2 from m1's
// orbit elements, the equations of motion Diffur11 and the run (core/pair_orbit.h: fourth-order
// Runge-Kutta steps with finer steps near the periastron, the node and longitude 0, the orbit measured at
// every periastron; here also the clock delays, the extremes, the drift interval). A passage between two
// steps lies at the mean of their longitudes taken across 0° without reducing it to one turn
// (PassageMean::AcrossZero), and the node window follows each node measured.
//
// Slots: m1 (the measured body) is slot 11 of the shared arrays, m2 (the companion) slot 0 with its
// mass in mPl(13). The set-up writes them into the shared state, where they stay for the other windows;
// the run copies what it needs at its start and keeps its whole state (state vector, clock, steps,
// measurements, extremes, delays) in a TwoBodyRun object, so a stopped run continues from its own state
// whatever the other windows did meanwhile.
//
// The run's hot path allocates nothing: the plot points and picture texts of the steps between two output
// points are kept in buffers sized at the start, and the window paints them at the output point.

#include "core/pair_orbit.h"
#include "core/stepped_date.h"

#include <array>
#include <cstdint>
#include <vector>

// Settings of the extra-parameters window: they belong to the bench and live as long as the program.
// The bench window's load resets them (ResetForBenchLoad); only the extra window's apply button sets them.
struct TwoBodyExtra {
    int16_t kGrafImp = 0;    // plot the received pulse rate
    int16_t kGrafVY = 0;     // plot the radial velocity VY of m1
    int16_t kGrafRemer = 0;  // plot the Roemer delay Y(m1) / c
    int16_t kGrafSTO = 0;    // plot the special-relativity delay
    int16_t kGrafOTO = 0;    // plot the general-relativity (mass) delay
    double MImp = 0;         // plot scales per picture unit: pulses per second,
    double MVY = 0;          //   m/s,
    double MRemer = 0;       //   s,
    double MSTO = 0;         //   s,
    double MOTO = 0;         //   s
    double SrSTO = 0;        // mean rate subtracted from the special-relativity delay, s/s
    double SrOTO = 0;        // mean rate subtracted from the mass delay, s/s
    int16_t kodDelay = 0;    // delays counted from 0 the periastron, 1 the plane of the sky
    double dAlfaDrag = 0;    // half-width of the drag window around the periastron, degrees
    double kDrag = 0;        // drag force / V^2, N s^2/m^2
    int16_t kZnakVY = 1;     // sign of the plotted radial velocity
    int16_t kObrat = 1;      // reversed motion of m1 asked for (-1); kept, read by nothing

    // The values the bench window's load gives: plots off, no drag, delays from the periastron, sign +1.
    // The plot scales keep their values.
    void ResetForBenchLoad();
};
inline TwoBodyExtra TwoBodyExtraSettings;

// ---------------------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------------------

// The typed set-up of m1 and m2 (degrees, thousand km, fractions of the Sun's mass).
struct TwoBodySetupInput {
    double m1Sol = 0, m2Sol = 0;  // masses / mSol
    double AlfaL1 = 0, Eks1 = 0, AlfaP1 = 0, AlfaU1 = 0, Betta1 = 0;  // degrees, except Eks1
    double R1 = 0;                // semi-major axis of m1's orbit, thousand km
    bool bary2 = true;            // kodBary = 2 (barycentric set-up), else 1
};

struct TwoBodySetupResult {
    double m1 = 0, m2 = 0;        // kg
    double Meff = 0;              // m2^3 / (m1 + m2)^2, kg
    double PeriodDays = 0;        // analytic period of the relative orbit, days
};

// The analytic (Kepler) period in seconds of the relative orbit for the set-up's semi-axis R1 (m):
// with kodBary = 2 R1 is m1's axis about the barycentre, the relative axis (m1/m2 + 1) R1; with
// kodBary = 1 R1 is the relative axis itself.
double TwoBodyAnalyticPeriod(double m1, double m2, double R1, int16_t kodBary, double gamma);

// "Задать координаты и скорости" without the window: Nobj = Nvyb = 11, kodMoon = 1, kodBary, m1's
// elements, the masses mPl(11) and mPl(13), positions and velocities of slots 11 and 0 and their
// initial data, the barycentre in Xsled/Ysled/Zsled(14), Period in days. False, with nothing stored, when
// m2 is not positive, m1 is negative, a mass overflows, the eccentricity is not that of an ellipse, or the
// distance is not positive or so large that the period overflows; false (with what was stored before the
// failure left as it is) when a position, velocity or period computed from them is not finite.
bool TwoBodySetUp(const TwoBodySetupInput& in, TwoBodySetupResult& out);

// ---------------------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------------------

// Where the tangential force comes from ("возникающую при этом силу Ft определять").
enum class FtSource : int8_t { Numeric, Analytic, Screen };

// The window's options that the equations read on every call; the window copies them from its controls
// whenever the loop lets events through.
struct TwoBodySwitches {
    bool begin = false;        // "начать" chosen: drag and tangential force on (retardation with "численно")
    FtSource ft = FtSource::Numeric;
    bool ftByV2 = false;       // "Ft1 определять по V2"
    bool ft2 = false;          // "+ Ft2"
    // Per-step plots of the measured elements: "dEks1", "dAlfaP1", "dR1", "dP1".
    bool plotEks = false, plotAlfaP = false, plotR = false, plotP = false;
    bool plusZero = false;     // "+0"
};

// Whether the base step dT0 and the fine step dT0 / stepDiv (s) both move the run's clock from tmod through
// one revolution of the orbit, `period` seconds (StepMovesThrough, core/step_check.h); the divisor is a
// positive count.
bool TwoBodyStepsMove(double dT0, int16_t stepDiv, double tmod, double period);

// Settings read at the start of a run.
struct TwoBodyStart {
    double VgrFactor = 1;      // Vgr = factor * Vsv
    double dT0 = 60;           // base step and pulse period P0, s
    int16_t StepDiv = 100;     // step divisor inside the windows
    int16_t NC0 = 100;         // steps between output points
    double dAlfa = 1;          // half-width of the periastron (after the first) and node windows, degrees
    double MT = 365.25 * 86400;  // seconds of model time per unit of the plot's time axis
    double VXsys = 0, VYsys = 0; // system velocity, m/s
    double Ft1 = 1e18;         // typed tangential force, N
    double scaleEks = 0.001, scaleAlfaP = 0.1, scaleR = 10, scaleP = 1000;  // element plot scales
    bool fromBarycentre = true;  // "от ЦМ": m1's orbit measured from the barycentre, else from m2
};

// Colours of the plot points (the window maps them to RGB).
enum class PlotSeries : uint8_t { Eks, AlfaP, R, P, VY, Remer, STO, OTO, Imp };

struct TwoBodyPlotPoint {
    double x, y;
    PlotSeries series;
};

// Texts and lines that the steps put on the plot picture; painted at the next output point.
struct TwoBodyPrint {
    enum class Kind : uint8_t { RedLine, Extremes, DelayLines };
    Kind kind;
    double x = 0;              // RedLine: its time position
    double v[4] = {0, 0, 0, 0};  // Extremes: VYmin, VYmax (m/s), dTmin, dTmax (s); DelayLines: dTv, dTm, dTv/t, dTm/t
    bool p2 = false;           // DelayLines: the "P2" labels
};

// Boxes of the bench window that the steps fill (the value each shows); a set bit in TwoBodyRun::shown
// says the box has a new value to show.
enum class TwoBodyBox : uint8_t {
    Text17, Text27, Text18, Text28, Text19, Text29, Text20, Text30, Text38, Text39,  // element rows
    Text40, Text13, Text34, Text33, Text15, Text14,                                    // period rows
    Text7, Text8, Text9, Text10, Text37,                                               // given column ("+0")
    Text35,                                                                            // revolutions
    Count
};

// The outcome of a stretch of the run.
enum class TwoBodyStatus : uint8_t { Ok, Fault };

class TwoBodyRun {
public:
    // Constants and inputs copied at the start.
    double m1 = 0, m2 = 0, G = 0, Vsv = 0, MK = 1e6, kUgol = 0, sekD = 86400, sekG = 31557600, Pi = 0;
    double Vgr = 0, Ft1 = 0;
    int16_t kodVgr = 0;
    double kDragNow = 0;
    TwoBodySwitches sw;
    TwoBodyExtra extra;        // copy of the extra settings, refreshed at output points
    TwoBodyStart set;

    // State vector 1..12: m2 position, m1 position, m2 velocity, m1 velocity; its derivative.
    PairState Yint{}, Fint{};

    // What Diffur11 leaves: positions and velocities of m2 (index 0) and m1 (index 1) at the state
    // evaluated, the retarded vectors of the two pairs (p1: force on m1 from m2's trace, p2: force on
    // m2 from m1's trace), their lengths, travel times, Newtonian forces and force components.
    double X[2]{}, Y[2]{}, Z[2]{}, VX[2]{}, VY[2]{}, VZ[2]{};
    double DX1 = 0, DY1 = 0, DZ1 = 0, R1 = 0, T1 = 0, F1 = 0, FX1 = 0, FY1 = 0, FZ1 = 0;
    double DX2 = 0, DY2 = 0, DZ2 = 0, R2 = 0, T2 = 0, F2 = 0, FX2 = 0, FY2 = 0, FZ2 = 0;
    double Vpl = 0, Vcen = 0, Vt = 0;

    // Run state.
    double Tmod = 0, dT0 = 0, dT = 0;
    SteppedDate clock;                       // Tmod as the exact sum of the steps made
    int16_t StepDiv = 0, NC0 = 0, Nstep = 0;
    double Xb = 0, Yb = 0, Zb = 0;           // barycentre
    double Rdist = 0, R12 = 0;
    // m1 seen from the origin of the measurement: the windows, its longitude, latitude and distance, and the
    // node and periastron last measured (apse.AlfaU, apse.AlfaP, apse.Rv, apse.Eks ...).
    ApseWindows apse;
    double Period = 0;
    double RsrRef = 0, EksRef = 0, AlfaPref = 0, AlfaUref = 0, BettaRef = 0, PeriodRef = 0;
    int32_t Nobor = 0;
    double Tperih = 0, Vmin = 0, Vmax = 0;
    double AlfaDragMax = 0, AlfaDragMin = 0;
    double E0sys = 0, Esys = 0, M0sys = 0, MKDsys = 0, dEsysPercent = 0, dMsysPercent = 0;
    double dTv = 0, dTm = 0, Tzap0 = 0, Tnach = 0, Timp = 0, TimpPrev = 0, SrImp = 0;
    double TmodPrevOut = 0;                  // Tmod at the previous output point (pulses emitted since)
    double VYmin = 0, VYmax = 0, dTmin = 0, dTmax = 0;
    bool started = false;
    uint64_t stepsDone = 0;                  // steps made by this run object (for speed figures)

    // Buffers filled by the steps and emptied by the window at the output point.
    std::vector<TwoBodyPlotPoint> points;
    std::vector<TwoBodyPrint> prints;
    std::array<double, static_cast<int>(TwoBodyBox::Count)> box{};
    uint32_t shown = 0;

    // The right-hand side: reads y(1..12), writes f(1..12) and the values above; without arguments from
    // Yint into Fint.
    void Diffur11(const PairState& y, PairState& f);
    void Diffur11() { Diffur11(Yint, Fint); }

    // One fourth-order Runge-Kutta step of Diffur11 on Yint with the step dT (no measurement). False, Yint
    // unchanged, when the new state is not finite.
    bool RungeKuttaStep();

    // Start of a run from the set-up left in the shared state (slots 0 and 11, the masses of Nvyb and
    // Ncentr, the elements of Nvyb, gamma, kodBary) and the typed settings; `begin` and `numeric` give
    // kodVgr. Sets Period and PeriodRef to the analytic period in seconds.
    void Start(const TwoBodyStart& s, bool begin, bool numeric);

    // The step and its divisor as read again when the run goes on ("Продолжить", and at every output point
    // of a run): false, with nothing changed, when they do not move the clock from where the run stopped
    // (TwoBodyStepsMove) or, when they differ from the run's, do not serve it (StepsServe). The next step is
    // the new base step, or the new fine step when the last one was fine; the base step is the pulse period
    // from then on.
    bool SetSteps(double newDT0, int16_t newStepDiv);

    // Whether the base step newDT0 and the fine step newDT0 / newStepDiv serve the run from its present
    // state: they move its clock (TwoBodyStepsMove) and one step of each gives finite numbers. A step so
    // long that its first step overflows is a wrong step, not a failure of the equations.
    bool StepsServe(double newDT0, int16_t newStepDiv) const;

    // Whether the gravity speed Vgr serves the equations from the present state: a positive number with
    // which the travel times, the retarded sources (the retardation switched on) and the analytic tangential
    // force stay finite numbers. A speed of 0, a negative one or one so small that these overflow cannot
    // work whether or not the retardation is switched on later.
    bool SpeedServes() const;

    // The gravity speed vgr (m/s) as read again when the run goes on ("Продолжить", and at every output point
    // of a run): false, with nothing changed, when a speed other than the run's does not serve the run from
    // its present state (SpeedServes). The next step takes it.
    bool SetGravitySpeed(double vgr);

    // The settings read again with the step (SetSteps) and the gravity speed (SetGravitySpeed) that take
    // effect as the run goes on: NC0 from the next output, dAlfa from the next window a passage sets, MT and
    // the element plots' scales from the next plot point, Ft1 from the next step. The step, its divisor and
    // the gravity speed are set by their own calls; the system velocity and the origin of the measurement
    // stay those of the start (the frame the run was started in).
    void SetRunningSettings(const TwoBodyStart& s);

    // Checks the divisors of the coming steps and output (gravity speed, step divisor, the time scale
    // and the scales of the plots that are on); false when one is zero.
    bool DivisorsOk() const;

    // Steps until the output counter reaches NC0 (at least one step); Fault when a step gives a value
    // that is not finite: that step is not kept (the state is the one before it).
    TwoBodyStatus RunToOutput();
    // One step; Fault as above (what Diffur11 leaves is then that of the state kept).
    TwoBodyStatus Step();

    // The output point's values: pulse-rate point (appended to points while kGrafImp), energy and
    // angular-momentum change. Fault when a value is not finite (nothing of it is kept).
    TwoBodyStatus OutputPoint();

    // "начать": opens the measuring interval.
    void BeginInterval(bool plusZero, bool numeric);

    // "закончить": closes it; fills the drifts per year. False on a fault (a zero interval or period,
    // a value that is not finite); `dtLineOk` says whether the line of the interval itself was computed.
    struct Drifts {
        double tEnd = 0, tBeg = 0, dT = 0;
        double dEks = 0, dAlfaP = 0, dRsr = 0, dP = 0, W0 = 0, W = 0, dW = 0;
    };
    bool EndInterval(bool beginChosen, bool numeric, Drifts& d);

    void setShown(TwoBodyBox b, double v)
    {
        box[static_cast<int>(b)] = v;
        shown |= 1u << static_cast<int>(b);
    }

private:
    void takePeriastron();
    PairVector fromOrigin() const { return PairFromOrigin(Yint, m1, m2, set.fromBarycentre); }
    void plot(PlotSeries s, double y) { points.push_back({Tmod / set.MT, y, s}); }
};
