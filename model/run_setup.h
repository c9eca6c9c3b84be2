#pragma once
// The set-up of a model run ("Начать"): the settings as the model window reads them, their checks, and the
// state of the run built from the initial data in Main (X0..VZ0, the masses, the body switches, JDstart,
// ParOrb0) plus the Solar system's velocity. Nothing here touches a window: the window reads its controls
// into RunSettings, shows the values, draws, and writes the run files (model/run_files.h).
//
// Order of a start:
//   CheckRunSettings   every setting is checked before anything is stored; a refusal stores nothing
//   StartRun           the run's switches, step, time, measuring windows, name, masses (and the DE405 file
//                      of the "JPL2" simulator; false when it has no record for the start date)
//   BuildRunState      positions and velocities, the pair memories, the history of positions, the state
//                      vector, the energy and momentum at the start, the centre, the period and the
//                      planned number of records
// The checks that the run repeats when it continues and at every output interval are ApplyIntervalSettings.

#include <cstdint>
#include <string>

// The data source chosen in the startup window, named in the model's name.
enum class DataSource { New0, Jpl0, File, Screen, Dox0, Jpl2, None };

struct RunSettings {
    // Object ("Найти показатели планеты №" box): a text that is no count within ObjectRange(measure) is
    // the object -1.
    int32_t object = 1;
    // Every other number box holds a number of its type (16-bit boxes: Text8, Text37, Text39; 32-bit:
    // Text40). False refuses the run.
    bool numbersOk = true;
    // The refusal of the first count box (Text39, Text37, Text8) that holds no count within its range, stating
    // that range; empty when each holds one. It refuses the run before any other number.
    std::string countRefusal;

    double vgrFactor = 1;  // "Vgr=Vsv *" factor
    double powR = 2;       // exponent of the distance
    double dT0 = 3600;     // base step, s
    int16_t stepDiv = 1000;
    int16_t nc0 = 1000;
    double dAlfa = 1;      // half-width of the measuring windows, degrees
    double godEnd = 2000;  // a whole number, as typed: a year beyond the calendar is refused with its value
    int16_t nfile = 1;     // experiment number
    double mdAlfa = 100, mt = 100, mx = 10000;
    float dY = 0;

    bool model = true;        // "модель" (else "имитатор")
    bool oto = false;         // "ОТО" (else "Классика")
    bool simNew0 = false;     // "New0"
    bool simJpl2 = false;     // "JPL2" (neither: "JPL0")
    bool backward = false;    // "Назад"
    bool endAtYear = false;   // "закончить в": the run ends at its end year (a caller without the box: never)
    bool finiteSpeed = false; // "Vgr=Vsv *"
    bool measure = true;      // "Найти показатели планеты №"
    bool energy = false;      // "dEsys, dMsys, %"
    bool centreSun = true, centreEarth = false, centreMass = false;

    DataSource source = DataSource::Dox0;
    bool testMode = false;    // test run of a planned series
};

struct RunRefusal {
    bool refused = false;
    std::string text;   // the message (empty when a core routine has shown its own)
    std::string title;
};

// The centre that the boxes choose: 15 none, then 0 "Xsol=0", 3 "Xzem=0", 14 "Хцм=0", a later box winning.
int32_t CentreOf(bool sun, bool earth, bool mass);

// The history length of the stored-history retardation for a gravity speed and a base step: Vsv·5 h/Vgr/dT0
// to the nearest integer, at least 2.
double HistoryLength(double vgr, double dT0);

// The history of positions of the stored-history retardation (model/retardations.h) of the run in `m`: whether it
// serves a step at the run's model time (two points or more for every body, the newest at most one base step old: a
// run that went on without this retardation has left its history behind), and whether one can be started there (a
// gravity speed and a base step that give a history length of a 16-bit count).
struct MainState;
bool HistoryServes(const MainState& m);
bool HistoryCanStart(const MainState& m);

// Starts the history in Main as a run's set-up does: kmax + 1 points for every body along the straight line
// back from its present position along its present velocity, dT0 apart, the newest at the present model
// time (Tshift := Tmod). Needs HistoryCanStart(Main).
void StartHistory();

// The interaction settings that the modelling window gives the model when it opens: the test pair 1, 2, no
// gravity pressure (k1 = k2 = 0), the retardation DX1, the refined energy and momentum (flagEfull = 1),
// dR/dt and the line-of-sight speeds worked out at every evaluation of the right-hand side (flagDRdt = 1),
// no barycentric output or instantaneous barycentre, no test run. Written into `m`; the window writes them
// through ModelSetting, and the model's benchmark starts from them.
void ModelWindowDefaults(MainState& m);

// Checks every setting of a run against the shared state; stores nothing but the calendar scratch of the
// date routine (God, Mes, Den). Its last check: a run that would end at an end year its start date has
// already passed in its direction of time (endAtYear, outside a test series' test mode) is refused with the
// message the run loop would end it with (EndYearPassedText, model/run_loop.h), "Год окончания 1800 уже
// пройден: время идет вперед от 1801 года", before any run file is written.
RunRefusal CheckRunSettings(const RunSettings& s);

// The object whose number the run files carry (NobjJ): the Moon (11) in the Earth–Moon mode, else `object`.
int32_t ObjectOfFiles(int32_t object);

// An end year ("закончить в") outside the calendar's years (kCalendarYears, core/calendar.h), refused with the
// message that names it: the run's date stays within those years, so that the bound of such a year cannot be
// made. The one check of the end year, at the start (CheckRunSettings), when the run goes on and at every
// output interval (IntervalRefusal).
RunRefusal EndYearRefusal(double godEnd);

// Stores the run's settings and prepares the measurement, the name and the masses. Returns false when the
// "JPL2" simulator finds no DE405 record for the start date: the reader has shown its message (a file that is
// missing or damaged named on a line of its own).
bool StartRun(const RunSettings& s);

// Builds the state of the run after StartRun.
void BuildRunState(const RunSettings& s);

// Whether the base step dT0 (s) and the fine step dT0 / stepDiv of a run both move its model time tmod,
// its signed time tgz and its date jd in the direction of time napr, the date staying within the calendar
// (StepMoves and StepMovesDate, core/step_check.h, with sekD seconds a day). A step is a positive number.
bool RunStepsMove(double dT0, int16_t stepDiv, double tmod, double tgz, double jd, int16_t napr);

// The gravity speed of the run in Main: Vgr := factor × Vsv (m/s). The one place where a run's speed is set:
// by the set-up, and by the modelling window when the factor beside "Vgr=Vsv *" is read again during a run
// or before it goes on (ApplyIntervalSettings). The equations of motion and the kinematics of the laws take
// Vgr afresh at every step (PrepareStages, model/diffur.h); a stored history of positions keeps the length
// its set-up gave it (beyond it the trace is the one by the velocity and the acceleration).
void ApplyGravitySpeed(double factor);

// The fastest speed (m/s) among the bodies included in a run (ObjOn; bodies 0..10 in the model, 0..9 in a
// simulator): at its start (the initial velocities with the system's own), or of the run under way in `run`.
double FastestStartSpeed(bool model);
double FastestRunSpeed(const MainState& run);

// Whether a gravity-speed factor can drive a run (vmax: the fastest speed of its bodies, m/s). A speed that
// is not a finite number is wrong data; one below 0 is refused with the speed's own message
// (GravitySpeedText: "Надо задать скорость гравитации больше нуля"), and so is 0 where the run divides by it
// (the finite speed on, the post-Newtonian model, the stored-history retardation): "Надо задать скорость
// гравитации отличную от нуля", or for the post-Newtonian model with the finite speed off "Скорость
// гравитации в ОТО не может быть равна нулю". Where the run uses the speed (the finite speed
// on, or the post-Newtonian model) a positive speed is refused, with the factor it needs, when it is not
// above every body's speed (SlowGravitySpeedText) or when its inverse square 1/Vgr² is not a finite number
// (below LeastGravitySpeed: SmallGravitySpeedText):
//   - the retardation looks for the trace of a source where its gravity left it, T = |x_k(t) − x_i(t − T)| /
//     Vgr; while the source moves slower than gravity (v < Vgr) that equation has one solution and every
//     pass of the search (each takes T from the separation of the pass before) comes nearer to it, by the
//     factor v / Vgr; a source as fast as its gravity or faster has no such trace or several, and the passes
//     move the trace further away each time; the post-Newtonian terms, in (v / Vgr)², hold only well below
//     that speed too;
//   - 1/Vgr² finite keeps the travel times and the post-Newtonian terms numbers also for bodies at rest.
// Far below the bound (1e-300 of the speed of light and less) the traces leave the range of the numbers and
// the first step would fail; this refuses such a speed with its own message before any step.
RunRefusal GravitySpeedRefusal(double factor, bool finiteSpeed, bool oto, bool dx3, double vmax);

// The object of a run ("Найти показатели планеты №"): a body from 0 to 10, or while the measurement is
// ticked a planet or the Moon, 1 to 10. ObjectRefusal states the range that applies: "номер объекта должен
// быть от 0 до 10", or with the measurement "Номер планеты для вычисления параметров должен быть от 1 до 10".
struct CountRange {
    int lo, hi;
};
CountRange ObjectRange(bool measure);
RunRefusal ObjectRefusal(bool measure);

// The message of a gravity speed (or its factor) that is not positive: the speed must be positive, so a
// negative one is told "Надо задать скорость гравитации больше нуля", zero "Надо задать скорость гравитации
// отличную от нуля". Every window that refuses such a speed says it so.
const char* GravitySpeedText(double speed);

// A positive gravity speed vgr (m/s) that does not serve, told with its cause and the factor of the speed of
// light vsv (m/s) above which a speed serves (rounded up to four significant digits; speeds in km/s):
//   SlowGravitySpeedText: not above the speed of the fastest body, fastest (m/s): "Скорость гравитации
//     29,979 км/с не больше скорости самого быстрого тела 45,691 км/с: задайте множитель больше 0,0001525";
//   SmallGravitySpeedText: so small that the travel times of gravity leave the range of the numbers, least
//     (m/s) the least speed that keeps them numbers: "Скорость гравитации 2,998E-165 км/с так мала, что время
//     пути гравитации выходит за пределы чисел: задайте множитель больше 2,488E-163".
std::string SlowGravitySpeedText(double vgr, double fastest, double vsv);
// The stored history (DX3) of a gravity-speed factor and a base step dT0 (s) whose count of points
// (HistoryLength) is beyond 32767, told with that count and the least factor (to four significant digits)
// whose history fits at that step: "Массив для DX3 из 120000 точек больше 32767 точек: задайте множитель
// больше 0,003663 (или шаг больше)".
std::string LongHistoryText(double factor, double dT0);
std::string SmallGravitySpeedText(double vgr, double least, double vsv);
// The least speed (m/s) whose inverse square 1/Vgr² is a finite number.
double LeastGravitySpeed();

// Liénard–Wiechert's own bound on the gravity speed c. Its pull (model/pressure_laws.h) takes the trace
// acceleration A in two terms beside c², k1 R Ai and k2 Rz R A. Once k R |a_i| / c² (k the larger of |k1|
// and |k2|, R the pair's distance, a_i the source's acceleration) passes a bound for a pair, these terms
// carry the bodies off whatever the retardation, DX0 .. DX3 alike, and with DX3 the numbers overflow at the
// fine steps ("Ошибка решения уравнений"). The bound depends on how the law's kinematics are worked out;
// measured from the 1801 state of the Sun and the nine planets (k1 = k2 = 1, steps of an hour with the fine
// steps at Mercury's measured perihelion, 30 to 60 days; the pair of the largest R |a_i| is Mercury, the
// source, and Pluto, the receiver):
//   flagDRdt = 1, flagD2R = 0   every orbit kept at 0,37 (factor 0,0026), Mercury thrown off at 0,40 (0,0025)
//   flagDRdt = 1, flagD2R = 1   kept at 0,100 (0,005), thrown off at 0,123 (0,0045)
//   flagDRdt = 0                kept at 0,069 (0,006), thrown off at 0,156 (0,004)
// A run is taken where k R |a_i| / c² stays within 1/16 for every pair that interacts, whatever the ways:
// c² ≥ 16 k max R |a_i|. The least such speed (m/s) for the positions x .. z and the accelerations ax .. az
// of bodies 0..10; 0 where the law is not Liénard–Wiechert's acceleration form with a coefficient (the law,
// k1, k2 and flagLV as they stand in Main) or no pair interacts.
double LienardWiechertLeastSpeed(const double* x, const double* y, const double* z, const double* ax,
                                 const double* ay, const double* az);

// A gravity speed below the least speed above, with the finite speed on and the post-Newtonian model off:
// "Скорость гравитации 599,585 км/с мала для закона Л-В: его члены ускорения следа перевешивают Vgr^2:
// задайте множитель больше 0,006319". Not refused otherwise.
RunRefusal LienardWiechertRefusal(double factor, bool finiteSpeed, bool oto, double least);

// The least speed above at the start of a run from the initial data (X0 .., the accelerations Newton's pull
// at them with the distance's exponent powR, the masses and pair switches in Main).
double LienardWiechertStartSpeed(double powR);

// The settings that a run reads again when it continues ("Продолжить", "NC0 шагов") and at every output
// interval.
struct IntervalSettings {
    bool dT0Ok = true, stepDivOk = true, nc0Ok = true;  // the box holds a number of its type
    double dT0 = 3600;
    int16_t stepDiv = 1000;
    int16_t nc0 = 1000;
    // The end year ("закончить в"), when it is read: whether its box holds a number, and that number made
    // whole (half to even), whatever its size.
    bool godEndRead = false, godEndOk = true;
    double godEnd = 2000;
    // The exponent of the distance in the force ("F=G*m*M/R^"), when it is read: whether its box holds a number.
    // The equations of motion and the law tables take it afresh from the next step, as the gravity speed.
    bool powRRead = false, powROk = true;
    double powR = 2;
    // The gravity-speed factor, read where the run uses the speed: "Vgr=Vsv *" ticked (finiteSpeed) or the
    // post-Newtonian model. speedOk: its box holds a number.
    bool speedRead = false, speedOk = true, finiteSpeed = false;
    double vgrFactor = 1;
};
// Why the run `run` cannot go on with these settings in the direction napr from its time and date, or no
// refusal: a box without a number of its type, then an end year outside the calendar's years
// (EndYearRefusal), then the gravity speed where it changes the run's (a new value, or "Vgr=Vsv *" ticked now:
// GravitySpeedRefusal against the run's present speeds, LienardWiechertRefusal at its present positions and
// kept accelerations), then the steps (RunStepsMove) and a positive NC0. An end year already passed is no
// refusal: the run loop ends the run there.
struct MainState;
RunRefusal IntervalRefusal(const IntervalSettings& s, const MainState& run, int16_t napr);
bool IntervalSettingsServe(const IntervalSettings& s, const MainState& run, int16_t napr);
// Stores them into Main (dT0, StepDiv, NC0, and when read GodEnd, PowR and, through ApplyGravitySpeed, Vgr) when
// they serve the run in Main; a refusal stores nothing, so that the run keeps the settings it has made
// its steps with.
bool ApplyIntervalSettings(const IntervalSettings& s, int16_t napr);
