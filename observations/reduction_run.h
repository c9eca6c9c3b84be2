#pragma once
// The epoch loop of a reduction run (ReduceObsRun) and the state that a run keeps between its passes,
// without Qt. The window is reached through ReductionHost: its options and boxes, the data source
// (a historical table, EvalTable, or an observatory's records, ReadObsRecord), the drawing and the
// event pump. Tests and benchmarks put a stand-in host in its place.
//
// The run keeps its own settings (table step, pause, scales, rejection threshold, visibility limits) so
// that a model run paused meanwhile keeps its values of the shared variables; the masses, elements,
// dates and body slots of the shared state that the chain overwrites are restored when the loop returns.

#include <cstdint>
#include <string>

#include "core/stepped_date.h"
#include "observations/apparent_place.h"
#include "observations/observation_file.h"
#include "observations/report_files.h"

// Settings read from the window's boxes at the start of a run; the loop reads them again after every epoch.
struct ReductionSettings {
    double dT = 1.28;       // step of a table run, days ("шаг Tab, дни")
    double Ra = 200;        // rejection threshold: thousand km ("dR") or arcseconds ("Abs(dL)")
    double Timer0 = 1000;   // pause between epochs, ms
    double MT = 1;          // years per cm of the graphs
    double MAlfa = 90;      // degrees per cm
    double MdAlfa = 100;    // arcseconds per cm
    double Mx = 50;         // thousand km per cm
    float dY = 0;           // vertical offset of the graphs, cm
    double AlfaPmin = 1;    // least altitude of a visible body, degrees
    double AlfaPmax = -0.2; // greatest altitude of the Sun, degrees
};

// The window's check boxes and options as a pass reads them.
struct RunOptions {
    bool table = true;          // "Tab" (else "Obs")
    bool criterionDL = false;   // "Abs(dL)" (else "dR")
    bool rms = false;           // "+ Sqr(E(dR^2)/N)"
    bool kVes = true;           // "+kVes="
    bool rejection = false;     // "+ dRmax, dLmax <="
    bool goodBad = false;       // "++File Bad, Good №"
    bool debugFile = false;     // "+File Отладка"
    bool statistics = false;    // "+Статистика"
    bool pause = false;         // "пауза"
    bool aberrationPlot = false;// "Аберрация"
    bool rasPlot = false;       // "Ras (ЭКЛ)"
    bool nabPlot = false;       // "Nab (ЭКЛ)"
    bool dLdBPlot = true;       // "dL, dB, град"
    bool dRPlot = false;        // "dR, тыс. км"
    bool meanPlot = false;      // "dLsr, dBsr"
    bool absMeanPlot = false;   // "Abs(dL,dB)sr"
    bool dRsrPlot = false;      // "dRsr, тыс. км"
    bool lon = true;            // "L-долгота"
    bool lat = false;           // "B-широта (градусы)"
    bool geoView = true;        // "ГЕО ЭКЛ"
    bool rays = true;           // "лучи"
    ApparentOptions chain;      // theories and corrections (the settings and plan values are set by the run)
};

class ReductionHost {
public:
    virtual ~ReductionHost() = default;
    virtual void ReadOptions(RunOptions& o) = 0;
    // The boxes of the settings that the loop re-reads (those of ReductionSettings, and the shared ones the
    // start reads too); false, after its one message, when the run may not go on with them.
    virtual bool ReadLoopSettings(ReductionSettings& s) = 0;
    // The data source: LamB, BetB(Nvyb) of the table at the epoch in GodD, MesD, Nday, Hour, JDut; false when
    // the table fails (the host has said why, naming the workbook, the cell and the epoch) ...
    virtual bool EvalTable() = 0;
    // ... or the next accepted observation record: Accepted (its date in GodD, MesD, DenD and its place in
    // LamB, BetB(Nvyb)), End at the end of the data, or Failed when it cannot be read (the host has shown
    // why); OutOfRange, a record that cannot be compared and that the host has set aside, makes the run read
    // the next. The user's stop (kodStop) is no answer of the reader's: the reader leaves it alone.
    virtual ObservationFile::Result ReadObsRecord() = 0;
    // The observation file rewound to its first record after the end of the data outside a series.
    virtual void RewindObsFile() = 0;
    // Box Text<n> shows `text`.
    virtual void SetBox(int n, const std::string& text) = 0;
    // A graph point (or a circle of radius 0.15) on the deviation sheet.
    virtual void Plot(double x, double y, int r, int g, int b, bool circle) { (void)x, (void)y, (void)r, (void)g, (void)b, (void)circle; }
    virtual void HelioView(bool rays) { (void)rays; }
    // The geocentric view: Sun (0), Earth (3) and body Nvyb in X, Y, Z, the observed direction lam, bet.
    virtual void GeoView(double lam, double bet, bool rays) { (void)lam, (void)bet, (void)rays; }
    virtual void HorizonView(bool bodyIsSun, bool rays) { (void)bodyIsSun, (void)rays; }
    virtual void Message(const std::string& text, const std::string& title) = 0;
    // A report file of the run (path as the run holds it) could not be written: the message that names it
    // and what stands in its way.
    virtual void FileFailed(const std::string& path) = 0;
    virtual void Sleep(int ms) = 0;
    // Lets the windows process their events; false when no window is open any more.
    virtual bool PumpEvents() = 0;
};

class ReductionRun : private ApparentHooks {
public:
    ReductionSettings set;
    int16_t kodKal0 = 0;   // calendar of the run's dates
    double Hday0 = 0;      // hour origin of the run's dates
    // Copied from the plan window at every start: the system velocity (m/s), the perturbation plan and
    // the general precession (arcseconds per century).
    double VXsys = 0, VYsys = 0, VZsys = 0;
    bool kodPertPlan = false;
    double Prec100 = 5030;

    Histogram hist;
    ReportFiles files;
    bool histThisRun = false;  // the last start prepared the histogram

    // The current epoch.
    double LamNab = 0, BetNab = 0, LamRas = 0, BetRas = 0, XRas = 0, YRas = 0, ZRas = 0;
    double dL = 0, dB = 0, dR = 0;
    int32_t Nplus = 0;
    int32_t godLocal = 0;  // year of the observer's local date of the last table epoch

    // What the run read and why the first epoch or record that it did not count was set aside, for the
    // message at the end of a run that counted none: the epochs of a table run, the records of an
    // observation file (the host counts them as its reader reads them).
    enum class SetAside { None, NotRead, BeforeYears, AfterYears, Marked, ZeroPlace, BeforeStart, NotVisible, Rejected };
    int64_t readCount = 0;
    SetAside firstAside = SetAside::None;
    void NoteAside(SetAside why) {
        if (firstAside == SetAside::None) firstAside = why;
    }

    // Resets the counts and sums of a new run and the first epoch JD = JDepoh - dT (shared state), and
    // prepares the histogram when asked.
    void Reset(bool statistics);

    // The loop: returns when the run ends, is stopped or fails.
    void ReduceObsRun(ReductionHost& host);

    bool running() const { return running_; }
    // The run has reached its end (a table run its first epoch past the end year, an observation run the end
    // of its data), also in a pass the user stopped: it does not go on, only a new start runs again.
    bool ended() const { return ended_; }

private:
    enum class Pass { Next, End, Fail };
    Pass OnePass(ReductionHost& host);
    // The steps of a pass. The bool ones return false when the pass fails, its message shown.
    Pass FailFlushed(ReductionHost& host);
    // A report file that could not be written: the files flushed and the file named (FileFailed).
    bool FileFailedFlushed(ReductionHost& host, const std::string& path);
    enum class Read { Record, End, Failed };
    Read NextObservation(ReductionHost& host);
    bool CompareEpoch(ReductionHost& host, int32_t N);
    void ObservedPlaceAndTimes(ReductionHost& host, int32_t N);
    bool ComputedPlace(ReductionHost& host, ApparentStatus& st);
    bool Deviations(ReductionHost& host, int32_t N);
    bool ShowAndJudge(ReductionHost& host, int32_t N);
    void ShowGeoView(ReductionHost& host, int32_t N);
    bool Rejection(ReductionHost& host, double x, bool& accepted);
    Pass EndTests(ReductionHost& host, bool dataEnded);
    enum class Epoch { Made, Failed, TableFailed };
    Epoch TableEpoch(ReductionHost& host);
    bool Accept(ReductionHost& host);  // false on a failure
    double GraphX() const;

    // ApparentHooks
    void Trace(const char* label) override;
    void Stage(int lonBox, int latBox, double lon, double lat) override;
    void AberrationShift(int kind, double shift) override;
    void HelioView() override;
    void HorizonPlace(double azim, double hgt) override;
    void HorizonView(bool bodyIsSun) override;

    ReductionHost* host_ = nullptr;
    RunOptions opt_;
    // The epoch of a table run, JDint + JDfrac, as the start date plus the exact sum of the steps.
    SteppedDate epoch_;
    bool running_ = false;
    bool ended_ = false;
};

// Whether a table run can go on with the step dT (days, "шаг Tab, дни"): a step that is not positive would
// leave the run at one epoch for ever (0), or take it back in time, away from its end year. Tested when the
// run starts and before every table epoch, where a step typed during the run is refused with the window's
// wrong-data message.
inline bool TableStepServes(double dT) { return dT > 0; }

// The rejection rule: criterion "dR" rejects dR >= Ra (thousand km), "Abs(dL)" rejects |dL| * 3600 >= Ra
// (dL in degrees, Ra in arcseconds); dB is never tested.
bool RejectedEpoch(bool criterionDL, double dL, double dR, double Ra);

// The text of a number rounded to `decimals` decimals (RoundText), as the result boxes show it.
std::string RoundBox(double v, int decimals = 6);
