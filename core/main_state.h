#pragma once
// Module Main: the shared record of bodies, time and model that every window and shared routine
// reads and writes directly. One instance, alive for the whole program.
//
// Types: Integer -> int16_t (never widened), Long -> int32_t, Single -> float, Double -> double,
// String -> std::string (UTF-8). A bound (0 To n) is std::array<T, n + 1>; (0 To a, 0 To b) is
// Mat<T, a + 1, b + 1> indexed (i, k); three bounds use Mat3. Dynamic arrays hold nothing until the
// routine that fills them sizes them. Before the startup window's load every number is 0 and every
// string empty; InitConstants() (core/startup.h) then gives the constants and tables their values.
// Units are SI (metres, m/s, kg, seconds, radians) unless a comment says otherwise.
//
// Body numbers (index of every per-body array): 0 Sun, 1 Mercury, 2 Venus, 3 Earth (Earth-Moon
// barycentre in the mass sets and DE405, the Earth alone after the Earth-Moon split), 4 Mars,
// 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune, 9 Pluto, 10 "Ксена" (the Moon in the Earth-Moon mode),
// 11 the Moon of the theories and DE405, 12 working slot / observer, 13 the Earth alone;
// position arrays: 14 centre of mass, 15 zero point, higher slots working points of single windows.
// Pair tables (i, k): i the source body (or its retarded trace), k the receiving body.
// Several variables serve more than one purpose; a user may rely only on the meaning it set itself,
// except where a comment names a hand-over.

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dyn_matrix.h"
#include "core/matrix.h"
#include "core/matrix3.h"
#include "core/stepped_date.h"

// The settings that the tables of the gravity-pressure laws of a run rest on (the law, its coefficients, the
// exponent, the retardation, the finite speed and the gravity speed, the kinematics switches and the
// direction of time), as they were when the tables were last worked out for them (model/pressure_kinematics.h).
// Numbers are compared by their bits.
struct LawTablesBasis {
    int16_t kodPgr = 0, kodDX = 0, flagDRdt = 0, flagD2R = 0, flagLV = 0, kodVgr = 0, Napr = 0;
    double kPgr1 = 0, kPgr2 = 0, PowR = 0, Vgr = 0;

    friend bool operator==(const LawTablesBasis& a, const LawTablesBasis& b)
    {
        const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
        return a.kodPgr == b.kodPgr && a.kodDX == b.kodDX && a.flagDRdt == b.flagDRdt && a.flagD2R == b.flagD2R &&
               a.flagLV == b.flagLV && a.kodVgr == b.kodVgr && a.Napr == b.Napr && bits(a.kPgr1) == bits(b.kPgr1) &&
               bits(a.kPgr2) == bits(b.kPgr2) && bits(a.PowR) == bits(b.PowR) && bits(a.Vgr) == bits(b.Vgr);
    }
};

struct MainState {
    // ---------------------------------------------------------------------------------------------
    // Group A: orbit elements and per-body constants (bodies 0 to 13)
    // ---------------------------------------------------------------------------------------------
    std::array<double, 14> AlfaL{};   // mean longitude L, rad (object data file: micro-degrees); also Form14 ellipse/eccentric angles
    std::array<double, 14> AlfaP0{};  // longitude of perihelion (perigee for the Moon), rad
    std::array<double, 14> AlfaU0{};  // longitude of the ascending node, rad
    std::array<double, 14> Betta0{};  // inclination, rad
    std::array<double, 14> Eks0{};    // eccentricity
    std::array<double, 14> R0sr{};    // semi-major axis (mean orbit radius), m (RsrAU * Lae; the Moon 384402000)
    std::array<double, 14> RsrAU{};   // semi-major axis as the element sets give it, AU
    std::array<double, 14> W0sr{};    // mean motion, rad/s (shown as rad/year: * sekG)
    std::array<double, 14> V0sr{};    // mean orbital speed W0sr * R0sr of bodies 1..Nobj_max, m/s
    std::array<double, 14> Period0{}; // reference sidereal period, days
    std::array<double, 14> Diam{};    // diameter of a body, m
    std::array<double, 14> W{};       // Form14: angular speed of the comparison (element 0), rad/day
    std::array<double, 14> Msr{};     // mean anomaly M, rad 0..2pi (position routine); also Form11 longitude, Form14 W*T
    std::array<double, 14> Vanom{};   // true anomaly v, rad (position routine -> velocity routine)
    std::array<double, 14> Uarg{};    // argument of latitude u = v + perihelion - node, rad
    std::array<double, 14> Rv{};      // radius vector r = a(1 - e^2)/(1 + e cos v), m; also measured semi-axis in the orbit checks
    std::array<double, 101> Ekep{};   // successive iterates E(0..99) of Kepler's equation, rad
    double Eanom = 0;                 // eccentric anomaly E, rad; also the date key year+month/100+day/10000; Form12 angle, degrees
    double EpsKepler = 0;             // tolerance of the Kepler iteration (1e-10)
    double Psr = 0;                   // semi-latus rectum p = a(1 - e^2), m (velocity routine)
    double Vr = 0;                    // radial velocity, m/s (velocity routine)
    double Vt = 0;                    // transverse velocity, m/s; also Form7 circular speed, Form25 reference speed

    // ---------------------------------------------------------------------------------------------
    // Group B: masses and gravitation
    // ---------------------------------------------------------------------------------------------
    std::array<double, 14> mPl{};     // mass, kg: 0 Sun, 1..10 bodies, 11 Moon, 12 central mass of the velocity routine, 13 Earth alone
    std::array<double, 14> km{};      // Sun-to-body mass ratio mSol/mPl; for the Moon (11) the Earth-to-Moon ratio
    double mSol = 0;                  // mass of the Sun, kg
    double gamma = 0;                 // gravitational constant G of the loaded set, m^3 kg^-1 s^-2
    double mSum = 0;                  // total mass of the included bodies, kg; also a Form13 criterion
    double km2ref = 0;                // km(2) (Venus) kept by the model window as test-mode reference; also Form25 mass scratch
    double km5ref = 0;                // km(5) (Jupiter) kept the same way

    // ---------------------------------------------------------------------------------------------
    // Group C: state of the bodies
    // ---------------------------------------------------------------------------------------------
    std::array<double, 39> X{};       // current x of each body, m (AU from DE405's equatorial frame); also X(1..k) regression factor vector
    std::array<double, 92> Y{};       // current y of each body, m; also Y(88) = 88 marks a written test-series header
    std::array<double, 92> Z{};       // current z of each body, m; also Z(i) computed response of regression run i
    std::array<double, 15> VX{};      // current velocity x, m/s (AU/day from DE405's equatorial frame); 14 centre of mass
    std::array<double, 15> VY{};      // current velocity y, m/s
    std::array<double, 15> VZ{};      // current velocity z, m/s
    std::array<double, 14> X0{};      // initial x of each body, m (start state of a model run); also Form14 reference points
    std::array<double, 27> Y0{};      // initial y of each body, m (only 0..13 carry initial data)
    std::array<double, 14> Z0{};      // initial z of each body, m
    std::array<double, 14> VX0{};     // initial velocity x without the system velocity, m/s
    std::array<double, 14> VY0{};     // initial velocity y, m/s
    std::array<double, 14> VZ0{};     // initial velocity z, m/s
    double VXsys = 0;                 // velocity of the whole Solar system x, km/s as typed (Form13/20/25 keep m/s for their own use)
    double VYsys = 0;                 // velocity of the whole Solar system y, km/s
    double VZsys = 0;                 // velocity of the whole Solar system z, km/s
    double VXsum = 0;                 // sum of the composed velocity components x, km/s (system-velocity window)
    double VYsum = 0;                 // sum y, km/s
    double VZsum = 0;                 // sum z, km/s
    std::array<double, 14> Vabs{};    // speed of each body for the energy balance, m/s
    std::array<double, 16> Xsled{};   // last drawn x of each body's trace, m; also Form7 retarded position
    std::array<double, 16> Ysled{};   // last drawn y, m
    std::array<double, 16> Zsled{};   // last drawn z, m
    std::array<double, 14> Rcen0{};   // distance from body 0 at the start of a run, m; also Form16 disc radius

    // ---------------------------------------------------------------------------------------------
    // Group D: integration and energy
    // ---------------------------------------------------------------------------------------------
    std::array<double, 70> Yint{};    // RK4 state: 0..10 x, 11..21 y, 22..32 z, 33..43 vx, 44..54 vy, 55..65 vz; 66..68 coordinate centre
    std::array<double, 67> Fint{};    // right-hand side dY/dt with the layout of Yint; after a step the weighted mean
    std::array<double, 67> Yint0{};   // copy of Yint at the start of a step
    std::array<double, 67> Kint1{};   // RK4 increment k1 = h F(Y0)
    std::array<double, 67> Kint2{};   // k2 = h F(Y0 + k1/2)
    std::array<double, 67> Kint3{};   // k3 = h F(Y0 + k2/2)
    std::array<double, 67> Kint4{};   // k4 = h F(Y0 + k3)
    std::array<double, 67> Fint1{};   // right-hand side at stage 1
    std::array<double, 67> Fint2{};   // right-hand side at stage 2
    std::array<double, 67> Fint3{};   // right-hand side at stage 3
    std::array<double, 67> Fint4{};   // right-hand side at stage 4
    std::array<double, 66> YintLow{};    // what the rounding of the model's sums left out of Yint's bodies (0..65)
    std::array<double, 66> YintLowOf{};  // the bodies of Yint (0..65) that YintLow belongs to
    int16_t NYint = 0;                // last index of the model state vector = 6 * Nobj_max + 5; also Form25 plot switch
    int16_t Nobj_max = 0;             // highest body number of the model (10)
    double dT = 0;                    // current integration step, s; also day steps in Form10/11/14/16
    double dT0 = 0;                   // base integration step, s; also Form7 history spacing, Form25 pulse period
    double dTprev = 0;                // step of the previous integration step, s; also Form25 mean pulse rate
    int16_t StepDiv = 0;              // divisor of the step inside the apsis and node windows
    int16_t NC0 = 0;                  // integration steps between outputs; also Form6 minimal number of groups
    int16_t Nstep = 0;                // step counter within the output interval; also Form6 largest group size
    int16_t NDiffur = 0;              // stage counter of the gravity-pressure evaluation (1..4 by stage, else 0)
    int16_t Napr = 0;                 // direction of time: 1 forward, -1 backward
    double Tmod = 0;                  // model time since the start of the run, s
    double Trk = 0;                   // model time of the current RK stage, s
    double TgZ = 0;                   // tan of the zenith distance (refraction); also the signed model time, s ("T=")
    SteppedDate ModelDate;            // the run loop's own count of the signed model time, from which JDjpl and JD are
                                      // worked out after every step (core/stepped_date.h); only the run loop writes it
    double Tperih = 0;                // model time from which the next period is counted, s
    double Timer0 = 0;                // clock reading at the start of a run, s since midnight; also Form10 pause, ms
    double E0sys = 0;                 // energy of the system at the start of a run, J
    double Esys = 0;                  // current energy of the system, J
    double Ekin = 0;                  // kinetic energy of the included bodies, J
    double M0sys = 0;                 // angular momentum at the start of a run, kg m^2/s
    double MKDsys = 0;                // current angular momentum, kg m^2/s

    // ---------------------------------------------------------------------------------------------
    // Group E: measurement of the checked or measured body's orbit
    // ---------------------------------------------------------------------------------------------
    double AlfaP = 0;                 // perihelion longitude of the measured body, degrees
    double AlfaPref = 0;              // reference perihelion longitude, degrees
    double AlfaPmax = 0;              // upper edge of the perihelion window, degrees 0..360; also Form10 altitude limit
    double AlfaPmin = 0;              // lower edge of the perihelion window, degrees 0..360
    double AlfaAmin = 0;              // lower edge of the aphelion window, degrees
    double Prec100 = 0;               // general precession, arcsec per century; also upper edge of the aphelion window, degrees
    double AlfaU = 0;                 // ascending-node longitude of the measured body, degrees
    double AlfaUref = 0;              // its reference, degrees
    double AlfaUmax = 0;              // upper edge of the ascending-node window, degrees
    double AlfaUmin = 0;              // lower edge of the ascending-node window, degrees
    double AlfaU2max = 0;             // upper edge of the descending-node window, degrees
    double AlfaU2min = 0;             // lower edge of the descending-node window, degrees
    double AlfaPfull = 0;             // perihelion longitude with whole turns, degrees (or dEsys, %)
    double AlfaUfull = 0;             // node longitude with whole turns, degrees (or dMsys, %)
    double Betta = 0;                 // inclination of the measured body, rad; also the tilt angle of the plane-tilt routine
    double BettaRef = 0;              // its reference, rad
    double Eks = 0;                   // eccentricity of the measured body; also Form14 eccentricities
    double EksRef = 0;                // its reference
    double Lmin = 0;                  // smallest distance from the centre, m
    double Lmax = 0;                  // largest distance from the centre, m
    double Period = 0;                // period of the measured body, days
    double PeriodRef = 0;             // period at the start of the measuring interval, days
    double RsrRef = 0;                // reference semi-axis, m; also radius of the drawn central body in the orbit check
    double DZpred = 0;                // z relative to the centre at the previous step, m (sign change = node)
    double AlfaPred = 0;              // ecliptic longitude at the previous step, degrees
    double RrelPrev = 0;              // distance at the previous step, m; also Form16 apparent-radius allowance
    double Rdist = 0;                 // distance of the two bodies at the start of an orbit check, m; also a radius argument
    double Vmin = 0;                  // smallest speed of the checked body, m/s; also Form6 sample minimum
    double Vmax = 0;                  // largest speed of the checked body, m/s; also Form6 sample maximum
    double Vpl = 0;                   // speed of the checked (chosen) body, m/s ("Vpl=")
    double Vcen = 0;                  // speed of the central body, m/s
    double dAlfa = 0;                 // half-width of the perihelion and node windows, degrees; also Form6 sigma multiplier
    int16_t kodWin = 0;               // apsis search: 2 none sought, 1 being sought, 0 outside both windows
    int16_t flagWin = 0;              // apsis window found last: 1 perihelion, 0 aphelion
    int16_t flagNode = 0;             // 1 from a node passage until the next apsis passage
    int16_t Norig = 0;                // origin of the orbit measurement: 0 the Sun, 14 the centre of mass
    int32_t Ncentr = 0;               // central body: 0 Sun, 3 Earth, 13 Earth alone, 14 barycentre, 15 none

    // ---------------------------------------------------------------------------------------------
    // Group F: time, dates and calendars
    // ---------------------------------------------------------------------------------------------
    double JD = 0;                    // the model's Julian date (ephemeris time where moved from UT)
    double JD0 = 0;                   // Julian date (UT) of the initial data and of the start of a run
    double JDstart = 0;               // Julian date (UT) of the initial data handed to the model window
    double JDet = 0;                  // Julian date in ephemeris time
    double JDut = 0;                  // Julian date in universal time of the current step
    double JDsr = 0;                  // mean epoch of accepted observations; also the UT start date kept by the set loader
    double JDepoh = 0;                // epoch of the loaded orbit parameters (2451545 for J2000 sets, else JD0)
    int32_t JDint = 0;                // whole part of the current JD (observation reduction)
    double JDfrac = 0;                // fractional part of the current JD (observation reduction)
    double JD1900 = 0;                // JD of 1900 January 0.5 (2415020.0)
    double JD2000 = 0;                // JD of J2000 (2451545.0)
    double Tcy = 0;                   // T in Julian centuries from the theory epoch; also ET-UT in seconds
    double T2000 = 0;                 // Julian centuries from J2000 of the starting epoch of a precession
    double T2000b = 0;                // Julian centuries from J2000 of the date
    double T01 = 0;                   // epoch (JD of noon, 1 January) of ET-UT law 1
    double T02 = 0;                   // epoch of ET-UT law 2
    int32_t God0 = 0;                 // year of the start date of the initial data or run
    int32_t Mes0 = 0;                 // month of the start date
    double Den0 = 0;                  // day with fraction of the start date
    int32_t God1 = 0;                 // year handed to the date routines
    int32_t Mes1 = 0;                 // month handed to the date routines
    double Den1 = 0;                  // day with fraction handed to the date routines
    int32_t GodD = 0;                 // year of a date being converted (Form10, Form13, Form16)
    int32_t MesD = 0;                 // month of that date
    double DenD = 0;                  // day with fraction of that date
    int32_t God = 0;                  // year produced by the date routines
    int32_t Mes = 0;                  // month produced by the date routines
    double Den = 0;                   // day with fraction produced by the date routines
    int32_t Nday = 0;                 // whole day count (date normalising)
    double Hour = 0;                  // hours of the day
    float Chas = 0;                   // hours of a day fraction
    float Min = 0;                    // minutes of a day fraction
    float Sek = 0;                    // seconds of a day fraction
    Mat<int32_t, 4, 14> DaysMon{};    // (calendar 0..2, month 1..12): month lengths, days
    int16_t kodKal = 0;               // calendar: 0 Gregorian (Julian before 1582-10-15), 1 Julian, 2 Egyptian
    double Hday = 0;                  // hour origin of dates: 0 or 12 hours
    int16_t ErrDate = 0;              // 1 after a date routine refused a date (core/calendar.h)
    int32_t GodEnd = 0;               // end year of the run or of the data
    double Tts = 0;                   // working T of the time-scale routines, Julian centuries (kept apart from the run's Tmod)
    double UTts = 0;                  // UT hours of the day inside SiderealTime (kept apart from the run's Trk)

    // ---------------------------------------------------------------------------------------------
    // Group G: constants (set by the startup load, never changed unless noted)
    // ---------------------------------------------------------------------------------------------
    double kUgol = 0;                 // degrees per radian, 180 / 3.14159265359
    double MK = 0;                    // 1000000: six-decimal cut factor, metres per thousand km, file fixed-point scale
    double Lae = 0;                   // astronomical unit, m (replaced by a typed or file value on loading a set)
    double Pi = 0;                    // 3.14159265359
    double sekD = 0;                  // seconds per day, 86400
    double sekG = 0;                  // seconds per Julian year, 31557600
    double Vsv = 0;                   // speed of light, m/s (299792500)
    double Eps0 = 0;                  // obliquity of the ecliptic at J2000, rad
    double Rsol = 0;                  // the Sun's radius Diam(0)/2, m; also a distance in Form20/Form25, an offset in Form14

    // ---------------------------------------------------------------------------------------------
    // Group H: model switches
    // ---------------------------------------------------------------------------------------------
    // Speed of propagation of gravity, m/s. Its one writer is ApplyGravitySpeed (model/run_setup.h): the run's
    // set-up and the modelling window's settings read again during a run (both from the factor box beside
    // "Vgr=Vsv *", also for the runs of a plan's series, which hand their factor over through that box), and
    // the pair set-up of the gravity bench. Besides it only a paused run's own state, put back whole by the
    // bulk copy of model/run_state_fields.h (class Run), writes it.
    double Vgr = 0;
    int16_t kodVgr = 0;               // 1 = finite gravity speed; also a saved calendar code in Form10/Form16
    int16_t kodPgr = 0;               // gravity-pressure law: the code of a law of the table in model/pressure_laws.h, 0 none
    double kPgr1 = 0;                 // coefficient k1 of the gravity-pressure formulas; also Form25 drag
    double kPgr2 = 0;                 // coefficient k2 of the gravity-pressure formulas; also Form25 drag
    int16_t kodDX = 0;                // retardation of the source position: 0 none, 1 velocities, 2 + accelerations, 3 history
    int16_t flagDRdt = 0;             // 1 = compute dR/dt and line-of-sight speeds at every right-hand side
    int16_t flagD2R = 0;              // 1 = d2R/dt2 from the rates of the accelerations
    int16_t flagLV = 0;               // 1 = Lienard-Wiechert force in its velocity form
    int16_t flagEfull = 0;            // 1 = refined energy and angular momentum
    int16_t flagBaryOut = 0;          // 1 = output the barycentre's coordinates in place of the object's
    int16_t flagBaryCur = 0;          // 1 = use the instantaneous barycentre position and velocity
    int16_t flagTest = 0;             // 1 = test mode of an experiment plan
    int16_t kodOTO = 0;               // 1 = first post-Newtonian model, 0 classic; also Form13/Form10 plan flag, Form25 sign
    int16_t kodModel = 0;             // 1 = integration ("модель"), 0 = simulator ("имитатор")
    int16_t kodJPL2 = 0;              // 1 = the DE405 replay simulator is chosen
    int16_t kodMoon = 0;              // Earth-Moon mode: 1 = body 10 is the Moon, the Earth alone the central mass
    int16_t kodBary = 0;              // central mass in the Earth-Moon mode: 0 Earth, 1 Earth + Moon, 2 Earth^3/(Earth + Moon)^2
    double PowR = 0;                  // exponent n of the distance in F = G m M / R^n
    std::array<int16_t, 13> ObjOn{};  // 1 when body i (0..10) is included
    Mat<int16_t, 13, 13> PairOn{};    // (i, k): 1 when bodies i and k are both included (k attracts i); diagonal 1 for an included body
    int16_t NobjOn = 0;               // number of included bodies
    double dAlfaDrag = 0;             // Form25: half-width of the drag window around the periastron, degrees
    int16_t kodDelay = 0;             // Form25: delay counted from 0 the periastron, 1 the plane of the sky
    int16_t kGrafOTO = 0;             // Form25: 1 = plot the relativistic (mass) delay

    // ---------------------------------------------------------------------------------------------
    // Group I: run control, files and selections
    // ---------------------------------------------------------------------------------------------
    int16_t kodStop = 0;              // stop flag of every stepping loop: 1 stop, 0 run on
    int16_t kodFile = 0;              // 10 while a DE405 file is open; also Form6 sample kind, Form15 drifts-loaded flag
    int16_t NfileJPL = 0;             // file number of the open DE405 file
    int16_t Nfile = 0;                // experiment number N (object data file, run files); also file handles of windows
    int16_t NfDat = 0;                // file number of the open data file
    int16_t NfTxt = 0;                // file number of the model run's report files
    int16_t NumPlan = 0;              // number of the experiment plan (folder \Plan<p>); 0 outside a plan
    int16_t kodPlan = 0;              // plan type: 1 orthogonal, 2 rotatable, 3 uniform-rotatable, 4 Box D-optimal, 5 Box composite
    std::string PathFile;             // path, relative to the program folder, of the data file being written or read
    std::string PathRas;              // path of the run's orbit-measurement file
    std::string PathNab;              // path of the sample file of a plan on observations
    std::string DirImit;              // folder of the data source: "\NEW", "\JPL", "\Dox" or \Dox\Plan<p>
    std::string NameTab;              // name of the selected theory, table or observatory
    std::string TabObs;               // kind of primary data: "Tab" or "Obs"
    int16_t Ntab = 0;                 // index of the selected table or observatory option (0 none)
    int16_t Npar = 0;                 // orbit parameter treated by Form6 (1 perihelion .. 7 mean longitude, 10 weight)
    int32_t Nrec = 0;                 // record counter while Form6 reads a sample file
    int32_t Nvyb = 0;                 // number of the selected body; also the number column of an object data file
    int32_t N1 = 0;                   // first body of the printed interaction pair; also point numbers, switches
    int32_t N2 = 0;                   // second body of the printed interaction pair
    int32_t N3 = 0;                   // a Long without a shared meaning
    int16_t flagFile = 0;             // 1 when data were loaded from a file (Form6, Form13, Form18)
    int16_t kodRunModel = 0;          // 1 while the model window's run loop is running (the model sets and clears it);
                                      // a reduction run does not start meanwhile

    // ---------------------------------------------------------------------------------------------
    // Group J: relative positions, coordinates and reductions
    // ---------------------------------------------------------------------------------------------
    Mat<double, 16, 40> DXrel{};      // (from, to): X(to) - X(from), m (source the retarded trace when kodDX > 0)
    Mat<double, 16, 40> DYrel{};      // (from, to): Y(to) - Y(from), m
    Mat<double, 16, 40> DZrel{};      // (from, to): Z(to) - Z(from), m
    Mat<double, 24, 40> RoRel{};      // (from, to): distance projected on the XY plane, m
    std::array<double, 40> LongRel{}; // longitude of "to" seen from "from", degrees 0..360; element 20 the measured perihelion longitude
    double BetRel = 0;                // latitude of "to" seen from "from", degrees; also obliquity of date, rad (rotations)
    double Rrel = 0;                  // distance between two bodies, m ("Rpl=")
    Mat<double, 16, 17> Rik{};        // (i, k): distance from body i (its retarded trace in the model) to body k, m
    Mat<double, 12, 12> Tik{};        // (i, k): travel time Rik/Vgr of gravity from i to k, s; light time in Form10/11/16
    Mat<double, 14, 14> Fik{};        // (i, k): magnitude of the pull in the classic model, N
    Mat<double, 14, 14> FXik{};       // (i, k): x component of the pull on k by i: N (classic) or m/s^2 (post-Newtonian)
    Mat<double, 14, 14> FYik{};       // (i, k): y component of the pull
    Mat<double, 14, 14> FZik{};       // (i, k): z component of the pull
    std::array<double, 39> LamB{};    // longitude of each body, degrees (ecliptic or right ascension)
    std::array<double, 39> BetB{};    // latitude of each body, degrees (ecliptic or declination)
    Mat<double, 4, 4> MatR{};         // 3 x 3 rotation matrix in (1..3, 1..3), (row, column)
    double Pprec = 0;                 // general precession in longitude: rad (theories, frames); degrees in Form10/Form16
    double dPrec = 0;                 // precession correction of a table longitude, degrees
    double PrecTab = 0;               // general precession at the epoch of the selected historical table, degrees
    double ObsL = 0;                  // geographic longitude of the observer (east positive), degrees
    double ObsB = 0;                  // geographic latitude of the observer, degrees
    double LMST = 0;                  // local mean sidereal time: hours, then * 15 degrees
    double GMST = 0;                  // Greenwich mean sidereal time, hours
    double TAU = 0;                   // hour angle of the body, degrees 0..360
    double Azim = 0;                  // azimuth from the south, degrees; also the plan constant A
    double Hgt = 0;                   // altitude, degrees
    double dLam = 0;                  // longitude argument of the spherical-to-Cartesian routine, degrees
    double EqCentr = 0;               // Form14: equation-of-the-centre term 2e sin M - 1.25 e^2 sin 2M
    int16_t flagEquinox = 0;          // Form16: 1 while the Sun is within 1 degree before an equinox or solstice

    // ---------------------------------------------------------------------------------------------
    // Group K: DE405 record layout and evaluation (DE405's own item numbers: 1..9 planets, 10 Moon, 11 Sun)
    // ---------------------------------------------------------------------------------------------
    int16_t NcoefJPL = 0;                 // numbers per record in the ASCII file (1020)
    std::array<int16_t, 13> IptJPL{};     // index of the first coefficient of each DE405 item in the record (1..11)
    std::array<int16_t, 13> NcJPL{};      // Chebyshev coefficients per component of each item (1..11)
    std::array<int16_t, 13> DdJPL{};      // days per sub-interval of each item (1..11)
    Mat3<double, 9, 16, 4> CoefJPL{};     // (sub-interval 1..8, coefficient 1..15, component 1..3): coefficients of the item being evaluated
    Mat<double, 9, 16> Tcheb{};           // (sub-interval, order): Chebyshev polynomials of the first kind
    Mat<double, 9, 16> Ucheb{};           // (sub-interval, order): their velocity counterparts
    std::array<double, 9> JDsub{};        // start JD of each sub-interval 1..8
    double TauJPL = 0;                    // normalised time -1..1 inside the sub-interval
    double JDbeg = 0;                     // start JD of the record in memory; also Form6 fit origin
    double JDend = 0;                     // end JD of the record in memory
    double JDjpl = 0;                     // Julian date at which the ephemeris is evaluated
    int32_t GodJPL = 0;                   // start year of the open DE405 file (1600, 1620, ..., 2180)
    int16_t NrecJPL = 0;                  // number of the record just read
    int16_t NrecFile = 0;                 // records in the open file (229 or 230)
    int32_t NobjJ = 0;                    // body number handed to the DE405 evaluation; names the run files (11 the Moon)

    // ---------------------------------------------------------------------------------------------
    // Group L: perturbation tables (filled by Form21 and Form22 when they load)
    // ---------------------------------------------------------------------------------------------
    std::array<double, 30> KvozL{};       // coefficients of the Moon's periodic terms, degrees (1..16, 25..28 used)
    Mat<double, 3, 49> KvozPl{};          // (c, body * 10 + k): coefficient of term k of body 1..4 by perturbing planet c, degrees
    std::array<int32_t, 5> Npert1{};      // first perturbing planet of Mercury..Mars (1..4)
    std::array<int32_t, 5> Npert2{};      // second perturbing planet of Mercury..Mars (1..4)
    int16_t kodPert = 0;                  // column of the perturbation plan: 1 first, 2 second perturbing planet

    // ---------------------------------------------------------------------------------------------
    // Group M: drawing
    // ---------------------------------------------------------------------------------------------
    std::array<int16_t, 14> ColR{};   // red component 0..255 of each body's colour; also a Form6 palette
    std::array<int16_t, 14> ColG{};   // green component 0..255
    std::array<int16_t, 14> ColB{};   // blue component 0..255
    float kBright = 0;                // brightness factor of a body's colour: 1.0, or 0.5 below the plane (z < 0)
    double Masht = 0;                 // scale of the orbit pictures, metres per picture unit (cm)
    double Masht2 = 0;                // scale of the model window's second picture, metres per picture unit
    double Mx = 0;                    // plot scale per cm: positions (thousand km)
    double MdR = 0;                   // plot scale per cm: radius differences (thousand km)
    double MT = 0;                    // plot scale per cm: time (years; days in Form14, Form25)
    double MAlfa = 0;                 // plot scale per cm: angles (degrees)
    double MdAlfa = 0;                // plot scale per cm: angle changes (arcsec; degrees in Form14)
    double MP = 0;                    // plot scale per cm: values of a graph
    double MdP = 0;                   // plot scale per cm: drifts of a graph
    float dY = 0;                     // vertical offset of the deviation plots, cm
    double Hpic = 0;                  // height of the current picture or text page, drawing units
    double PicWidth = 0;              // width of the current picture or text page, drawing units
    double Xpic = 0;                  // text position just right of a printed plan table
    double Ypic = 0;                  // text position just below a printed plan table
    float Xmouse = 0;                 // x of the last mouse press on an overview picture
    float Ymouse = 0;                 // y of the last mouse press on an overview picture

    // ---------------------------------------------------------------------------------------------
    // Group N: shared counters, scratch and text
    // ---------------------------------------------------------------------------------------------
    int16_t Nobj = 0;                 // current body number read by the element, Kepler and frame routines; loop counter i
    int16_t Nobj2 = 0;                // second loop counter j
    int32_t Cnt = 0;                  // third shared counter (Kepler iteration step, history indices, record numbers)
    int16_t Nscr = 0;                 // integer scratch (DE405 header count, plan string position, loop counters)
    double Ra = 0;                    // scratch: the larger value of a pair (semi-axes, extremes, thresholds)
    double Rb = 0;                    // scratch: the smaller value; the Earth's radius 6378140 m in Form12/Form16
    double MinVal = 0;                // running minimum of Form6's group-size search
    double dPar = 0;                  // drift of the chosen parameter, Form6 display units
    double dParErr = 0;               // its error (2 sigma)
    std::vector<double> dAlfaP100Mn;  // (0 To Nstep + 1): drift per group size n (Form6)
    std::vector<double> dAlfaP100Sn;  // (0 To Nstep + 1): error per group size n (Form6)
    std::string TxtBuf;               // the shared text buffer
    std::string Txt1;                 // second shared text buffer
    std::string Txt2;                 // third shared text buffer
    std::string TxtK;                 // text of the plan constants ("табличные коэффициенты  k1= ...")
    std::string TxtObs;               // raw text of the last observation record (Form10)
    std::array<std::string, 21> TxtArr{}; // shared text lines (optimum solution 1..6 and 11..16, test texts, headers)

    // =============================================================================================
    // Interaction tables of the model with a finite speed of gravity (pair (i, k): i the body whose
    // trace is taken, k the body that sees it; bodies 0..10 used)
    // =============================================================================================

    // Group P: directions and angles of propagation
    Mat<double, 14, 14> Alfaik{};     // (i, k): direction angle in the XY plane from i (trace) to k, rad
    Mat<double, 14, 14> Bettaik{};    // (i, k): elevation arctan(DZ/Rxy) of that direction, rad
    std::array<double, 14> AlfaVX{};  // reference angle of the velocity x component by its sign: 0 or pi, rad
    std::array<double, 14> AlfaVY{};  // reference angle of the velocity y component: pi/2 or 3pi/2, rad
    std::array<double, 14> BettaVZ{}; // reference angle of the velocity z component: +pi/2 or -pi/2, rad
    Mat<double, 14, 14> dAlfaVXi{};   // (i, k): angle between i's trace x velocity and the propagation direction, rad -pi..pi
    Mat<double, 14, 14> dAlfaVYi{};   // (i, k): the same for y, rad -pi..pi
    Mat<double, 14, 14> dBettaVZi{};  // (i, k): BettaVZ(i) - Bettaik(i, k), rad (not wrapped)
    Mat<double, 14, 14> dAlfaVXk{};   // (i, k): the same angle for body k's x velocity, rad
    Mat<double, 14, 14> dAlfaVYk{};   // (i, k): the same for k's y velocity, rad
    Mat<double, 14, 14> dBettaVZk{};  // (i, k): BettaVZ(k) - Bettaik(i, k), rad (not wrapped)

    // Group Q: line-of-sight speeds, accelerations and their rates
    Mat<double, 14, 14> dVXi{};       // (i, k): projection of i's trace velocity x on the propagation direction, m/s
    Mat<double, 14, 14> dVYi{};       // (i, k): the same for y, m/s
    Mat<double, 14, 14> dVZi{};       // (i, k): the same for z, m/s
    Mat<double, 14, 14> dVXk{};       // (i, k): projection of body k's velocity x on that direction, m/s
    Mat<double, 14, 14> dVYk{};       // (i, k): the same for y, m/s
    Mat<double, 14, 14> dVZk{};       // (i, k): the same for z, m/s
    Mat<double, 14, 14> dVi{};        // (i, k): line-of-sight speed of i's trace, m/s
    Mat<double, 14, 14> dVk{};        // (i, k): line-of-sight speed of body k, m/s
    Mat<double, 14, 14> dViPred{};    // dVi at the end of the previous step, m/s
    Mat<double, 14, 14> dVkPred{};    // dVk at the end of the previous step, m/s
    Mat<double, 14, 14> dViDt{};      // (dVi - dViPred)/dT, m/s^2
    Mat<double, 14, 14> dVkDt{};      // (dVk - dVkPred)/dT, m/s^2
    Mat<double, 14, 14> dViDtPred{};  // dViDt of the previous step, m/s^2
    Mat<double, 14, 14> dVkDtPred{};  // dVkDt of the previous step, m/s^2
    Mat<double, 14, 14> d2ViDt{};     // (dViDt - dViDtPred)/dT, m/s^3
    Mat<double, 14, 14> d2VkDt{};     // (dVkDt - dVkDtPred)/dT, m/s^3
    Mat<double, 14, 14> dRdt{};       // (i, k): rate of change of the distance dVk - dVi, m/s
    Mat<double, 14, 14> d2Rdt2{};     // (i, k): second derivative of the distance dVkDt - dViDt, m/s^2
    std::array<double, 14> AX{};      // averaged stage acceleration x of the last step, m/s^2
    std::array<double, 14> AY{};      // averaged stage acceleration y, m/s^2
    std::array<double, 14> AZ{};      // averaged stage acceleration z, m/s^2
    std::array<double, 14> AXpred{};  // kept acceleration x of the previous step, m/s^2
    std::array<double, 14> AYpred{};  // kept acceleration y of the previous step, m/s^2
    std::array<double, 14> AZpred{};  // kept acceleration z of the previous step, m/s^2
    std::array<double, 14> dAXdt{};   // rate of change of the acceleration x (AX - AXpred)/dT, m/s^3
    std::array<double, 14> dAYdt{};   // rate of change of the acceleration y, m/s^3
    std::array<double, 14> dAZdt{};   // rate of change of the acceleration z, m/s^3
    Mat<double, 14, 14> AXsled{};     // (i, k): acceleration x of i's trace as k sees it, m/s^2
    Mat<double, 14, 14> AYsled{};     // (i, k): acceleration y of i's trace, m/s^2
    Mat<double, 14, 14> AZsled{};     // (i, k): acceleration z of i's trace, m/s^2
    Mat<double, 14, 14> AXsled0{};    // trace acceleration x kept at the end of a step, m/s^2
    Mat<double, 14, 14> AYsled0{};    // trace acceleration y kept at the end of a step, m/s^2
    Mat<double, 14, 14> AZsled0{};    // trace acceleration z kept at the end of a step, m/s^2
    Mat<double, 14, 14> dAXi{};       // (i, k): part of the trace acceleration x along the line i-k, m/s^2
    Mat<double, 14, 14> dAYi{};       // (i, k): part of the trace acceleration y along the line, m/s^2
    Mat<double, 14, 14> dAZi{};       // (i, k): part of the trace acceleration z along the line, m/s^2
    Mat<double, 14, 14> dAi{};        // (i, k): dAXi + dAYi + dAZi, trace acceleration along the line, m/s^2

    // Group R: traces, distances and the position history
    Mat<double, 14, 14> VXsled{};     // (i, k): velocity x of i's trace at the end of the step, m/s
    Mat<double, 14, 14> VYsled{};     // (i, k): velocity y of i's trace, m/s
    Mat<double, 14, 14> VZsled{};     // (i, k): velocity z of i's trace, m/s
    Mat<double, 14, 14> VXzap{};      // (i, k): velocity x of i's trace used by the gravity-pressure laws, m/s
    Mat<double, 14, 14> VYzap{};      // (i, k): velocity y used by the gravity-pressure laws, m/s
    Mat<double, 14, 14> VZzap{};      // (i, k): velocity z used by the gravity-pressure laws, m/s
    Mat<double, 14, 14> Vzap{};       // (i, k): magnitude of (VXzap, VYzap, VZzap), m/s
    Mat<double, 14, 14> Rzap{};       // (i, k): distance of k from i's trace corrected by the radial motion, m
    DynMat<double> XDX3;              // (body 0..10, point 0..L): history of x for the stored-history retardation, m
    DynMat<double> YDX3;              // (body, point): history of y, m
    DynMat<double> ZDX3;              // (body, point): history of z, m
    DynMat<double> Xk;                // (body, point): copy of the history x for the test display, m
    DynMat<double> Yk;                // (body, point): copy of the history y, m
    DynMat<double> Zk;                // (body, point): copy of the history z, m
    double Tshift = 0;                // model time of the last shift of the history, s
    double dTstage = 0;               // offset of the current RK stage from the step start (0, h/2, h), s
    double Tr = 0;                    // stage offset at which the copy Xk..Zk was taken, s
    LawTablesBasis LawTablesFor;      // the settings the law tables of the run were last worked out for

    // Member by member (a snapshot before an operation compared with the state after it).
    friend bool operator==(const MainState&, const MainState&) = default;
};

inline MainState Main;
