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
    // Object ("Найти показатели планеты №" box); false when the box holds no 32-bit integer.
    bool objectOk = true;
    int32_t object = 1;
    // Every other number box holds a number of its type (16-bit boxes: Text8, Text37, Text39; 32-bit:
    // Text40). False refuses the run.
    bool numbersOk = true;

    double vgrFactor = 1;  // "Vgr=Vsv *" factor
    double powR = 2;       // exponent of the distance
    double dT0 = 3600;     // base step, s
    int16_t stepDiv = 1000;
    int16_t nc0 = 1000;
    double dAlfa = 1;      // half-width of the measuring windows, degrees
    int32_t godEnd = 2000;
    int16_t nfile = 1;     // experiment number
    double mdAlfa = 100, mt = 100, mx = 10000;
    float dY = 0;

    bool model = true;        // "модель" (else "имитатор")
    bool oto = false;         // "ОТО" (else "Классика")
    bool simNew0 = false;     // "New0"
    bool simJpl2 = false;     // "JPL2" (neither: "JPL0")
    bool backward = false;    // "Назад"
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

// The history of positions of the stored-history retardation (kodDX = 3) of the run in `m`: whether it serves
// a step at the run's model time (two points or more for every body, the newest at most one base step old: a
// run that went on without this retardation has left its history behind), and whether one can be started
// there (a gravity speed and a base step that give a history length of a 16-bit count).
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
// date routine (God, Mes, Den).
RunRefusal CheckRunSettings(const RunSettings& s);

// Stores the run's settings and prepares the measurement, the name and the masses. Returns false when the
// "JPL2" simulator finds no DE405 record for the start date: for a date that no file holds the reader has
// shown its message, for a file that is missing or unreadable "Не могу найти файл \JPL\ascp<yyyy>.405"
// (title "Orvane7m"; for a missing file with the line of JplWithMissingFile) is shown; kodStop is 1 then.
bool StartRun(const RunSettings& s);

// Builds the state of the run after StartRun.
void BuildRunState(const RunSettings& s);

// Whether the base step dT0 (s) and the fine step dT0 / stepDiv of a run both move its model time tmod,
// its signed time tgz and its date jd in the direction of time napr, the date staying within the calendar
// (StepMoves and StepMovesDate, core/step_check.h, with sekD seconds a day). A step is a positive number.
bool RunStepsMove(double dT0, int16_t stepDiv, double tmod, double tgz, double jd, int16_t napr);

// The settings that a run reads again when it continues ("Продолжить", "NC0 шагов") and at every output
// interval.
struct IntervalSettings {
    bool dT0Ok = true, stepDivOk = true, nc0Ok = true;  // the box holds a number of its type
    double dT0 = 3600;
    int16_t stepDiv = 1000;
    int16_t nc0 = 1000;
};
// Whether the run `run` can go on with these settings in the direction napr from its time and date
// (RunStepsMove, a positive NC0).
struct MainState;
bool IntervalSettingsServe(const IntervalSettings& s, const MainState& run, int16_t napr);
// Stores them into Main.dT0, StepDiv, NC0 when they serve the run in Main; a refusal stores nothing, so
// that the run keeps the steps it has made with.
bool ApplyIntervalSettings(const IntervalSettings& s, int16_t napr);
