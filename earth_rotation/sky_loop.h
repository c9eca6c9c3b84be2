#pragma once
// The sky simulator's stepping loop: steps the sky of one observer through time. Each pass is one step:
// the three time scales of the date (UT; ET1 moving the bodies; ET2 turning the Earth), the positions of
// the Sun, the Earth, the Moon and the observed body (element theories, the DE405 ephemeris read on record
// by record, or a historical table), the coordinate chain to the horizon (earth_rotation/sky_chain.h), the
// eclipse geometry, the rising and setting of the Sun, the equinox and solstice test with its finer step,
// the report records, the pictures, and the advance of the date.
//
// No Qt. The window owns one SkyLoop: it fills `settings` from its controls before a run and again
// whenever the loop lets events through (hooks.pumpEvents), and implements `hooks` (drawing, texts,
// events, table, report records). The loop keeps its clock (date, Julian date, step, start date) in
// `clock`, never in the model's run state; it writes the shared time scales (Main.JD, JDut, JDet, JDsr,
// JDjpl) and positions that the core's routines read, and tests the user's stop flag Main.kodStop. A part
// of a step that can fail returns how it ended; the loop ends the run on it, never through the stop flag.
// Failures are shown through the core's message handler (core/messages.h).

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "core/calendar.h"
#include "core/stepped_date.h"
#include "earth_rotation/sky_chain.h"

// The dates the simulator steps through: the calendar's years from 31000 BC on. Before that the Dox0+
// elements, which give the positions of table mode as well, no longer give the Earth an orbit: its
// eccentricity reaches 1 about 33 500 years before J2000.
inline constexpr YearSpan kSkyYears{-30999, kCalendarYears.last};

// Settings that the loop reads anew at every step (the window's controls).
struct SkySettings {
    bool tableMode = false;                 // "таблиц" chosen (else "теорий")
    SkyTheory theory = SkyTheory::None;     // "New0", "JPL0", "JPL2", "Dox0+"
    double LonTab = 0;                      // east longitude of the chosen table's place, degrees
    bool et1FromScreen = false;             // Check5 "с экрана" of ET1-UT
    std::string et1Text = "0";              // Text14, minutes
    bool et2FromScreen = true;              // Check6 "с экрана" of ET2-UT
    std::string et2Text = "0";              // Text15, minutes
    std::string stepText = "0,0005";        // Text26 "шаг решения, дни"
    std::string divisorText = "10";         // Text8, divisor of the step near an equinox or solstice
    bool moonPerturb = true;                // Check9 "+dLl"
    bool planetPerturb = true;              // Check11 "+dLp"
    bool refraction = true;                 // Check10 "+Рефракция"
    bool fileTimeYer = false;               // Check13 "+File TimeYer"
    bool test = false;                      // Check23 "++Test"
    bool fileParam = false;                 // Check30 "+File Param"
    bool renew = false;                     // Check8 "+обновить"
    bool solarEclipse = true;               // Option3 "Солнца" (false: Option8 "Луны")
    bool localTimeUt = false;               // Option10 "ut" (false: Option11 "et")
    // The window's settings that the core's routines take from the shared state (the observer's place, the
    // body) serve the run as typed now; false ends the run before its next step (StepRefused).
    bool othersServe = true;
};

// The texts of the window that a step writes. `changed` collects the fields written since the window last
// showed them (hooks.showTexts shows the marked fields and clears `changed`).
struct SkyTexts {
    enum : uint32_t {
        kDate = 1u << 0,      // Text4, Text3, Text2 (year, month, day), Text5 (JD, UT)
        kTimes = 1u << 1,     // Text19 (ut), Text16 (ltUt), Text9 (utEt2), Text18 (ltEt2)
        kEt1 = 1u << 2,       // Text14 (et1Minutes), written only while "с экрана" is clear
        kEt2 = 1u << 3,       // Text15 (et2Minutes), likewise
        kPrec = 1u << 4,      // Text31, Text41 (precDate, precJ2000), theory mode
        kSidereal = 1u << 5,  // Text30 (gmst), Text51 (lmst)
        kTsol = 1u << 6,      // Text17 (tsol)
        kRise = 1u << 7,      // Text28 (rising)
        kSet = 1u << 8,       // Text29 (setting)
        kRow1 = 1u << 9,      // grid row r (1..9) is bit kRow1 << (r - 1)
    };
    static constexpr uint32_t Row(int r) { return kRow1 << (r - 1); }
    uint32_t changed = 0;

    int32_t year = 0, month = 0;  // Text4, Text3
    double day = 0;               // Text2
    double jd = 0;                // Text5
    std::string ut;               // Text19 "ut=hh:mm:ss-dd.mm.year г. н.э."
    std::string ltUt;             // Text16 "LTut  =hh:mm:ss"
    std::string utEt2;            // Text9  "UTet2=hh:mm:ss"
    std::string ltEt2;            // Text18 "LTet2=hh:mm:ss"
    double et1Minutes = 0;        // Text14, rounded to six decimals (ShownRound)
    double et2Minutes = 0;        // Text15
    double precDate = 0;          // Text31, rounded to four decimals
    double precJ2000 = 0;         // Text41
    std::string gmst, lmst;       // Text30, Text51 "hh:mm:ss"
    std::string tsol;             // Text17 "hh:mm:ss"
    std::string rising, setting;  // Text28, Text29
    // grid[r][c], rows 1..9, columns 0 Sun longitude (Text31 + r), 1 body longitude (Text41 + r),
    // 2 Sun latitude (Text51 + r), 3 body latitude (Text61 + r); rows 8 and 9 azimuth and altitude.
    // Each value is rounded to six decimals (ShownRound).
    std::array<std::array<double, 4>, 10> grid{};
};

// The window's side of the loop. An empty hook is skipped (the table hook: see below).
struct SkyHooks {
    // Views, in the loop's order within a step. Each sets Main.Nobj as its routine says and reads the shared
    // positions and SkyLoop::view.
    std::function<void(int16_t nobj)> drawHelioMarks;  // DrawHelioMarks with Nobj = 0, 3, Nvyb
    std::function<void(int16_t nobj)> drawHelioLines;  // DrawHelioLines with Nobj = 0, Nvyb
    std::function<void()> drawTopoMarks;               // DrawTopoMarks (X, Y, Z of 0 and Nvyb horizontal)
    std::function<void()> drawSunSky;                  // DrawSunSky
    std::function<void()> drawBodySky;                 // DrawBodySky
    std::function<void()> drawShadowSky;               // DrawShadowSky (lunar mode)
    std::function<void()> drawSkyGrid;                 // DrawSkyGrid
    std::function<void()> drawSunOutline;              // solar mode, after DrawSkyGrid: the outline of the
                                                       // Sun's disc, radius RadT(0), RGB(240, 240, 0), at the
                                                       // centre of Picture3, no fill
    std::function<void()> initSkyPicture;              // InitSkyPicture (the first step with "+обновить")

    // Table mode: the table's directions for the date in Main.GodD, MesD, Nday, Hour (the table calendar in
    // kodKal, Hday; Nvyb the body, JDut the step): writes the ecliptic longitude and latitude of date of
    // the Sun and of the body into LamB(0), BetB(0), LamB(Nvyb), BetB(Nvyb). Returns false when the
    // evaluation failed, having shown its message; the loop completes the step with the directions in
    // memory and ends after it (SkyEnd::TableFailed). Without this hook table mode fails so at every step.
    std::function<bool()> evalTable;

    // Report records, appended when their conditions hold (ParamDataFile at the overlap of the discs,
    // TimeYerFile near an equinox or solstice, after the inverse chain). The writers read Main and
    // SkyLoop::view. False when the file cannot be written, having shown the message that names the file:
    // the run ends there (SkyEnd::NotWritten).
    std::function<bool()> writeParamRecord;
    std::function<bool()> writeTimeYerRecord;

    // "Начать" only, after the DE405 file is loaded and before the first step: the report headers. False
    // when a header cannot be written; the hook has shown its message and no step is computed.
    std::function<bool()> writeHeaders;

    // Shows the text fields marked in texts.changed and clears it. Called when the loop lets events
    // through and when the run ends.
    std::function<void(SkyTexts& texts)> showTexts;
    // Lets the windows process their events; false when no window is left. The window refreshes
    // SkyLoop::settings from its controls here.
    std::function<bool()> pumpEvents;
};

// The loop's own run state.
struct SkyClock {
    int32_t year = 0, month = 0;  // date of the next step (calendar of the mode: Gregorian from midnight in
    double day = 0;               // theory mode, the table calendar in table mode), day with its fraction
    double jd = 0;                // its Julian date (UT)
    SteppedDate dayCount;         // the day: the day of the start plus the exact sum of the steps, less the
                                  // months rolled over
    int32_t year0 = 0, month0 = 0;  // the normalised start date of the last "Начать"
    double day0 = 0;
    int16_t napr = 1;             // +1 forward, -1 backward
    int16_t kalTab = 0;           // the calendar saved by the start (kodKal, Hday of the window's options)
    double hdayTab = 0;
    double dT0 = 0;               // the typed step of the last step, days
    double dT = 0;                // the step last made, days
    int16_t NCP0 = 0;             // redraw mode: 1 when "+обновить" was ticked at the start, 2 after
    bool previousValid = false;   // the previous-step values belong to this run (rising and setting test)
    bool advancePending = false;  // the step of the date above is computed, but the date after it lay outside
                                  // kSkyYears: the next run first moves on from it by the step set then
    bool fineStep = false;        // that step was near an equinox or solstice (the divided step)
    int64_t steps = 0;            // steps computed since the last start
};

// What "Начать" hands to the loop after its checks (the window has chosen the masses and set Main.Nvyb,
// ObsL, ObsB and MdR).
struct SkyStart {
    int32_t year = 0, month = 0;  // Text4, Text3
    double day = 0;               // Text2
    int16_t kodKal = 0;           // calendar option: 0 Gregorian, 1 Julian, 2 Egyptian
    double hday = 0;              // hour origin: 0 or 12
    int16_t napr = 1;             // "вперед" +1, "назад" -1
    bool startStop = false;       // Check1 "Start+Stop": one step only
};

enum class SkyEnd {
    Stopped,   // a step ended with the user's stop, kodStop = 1 (the stop button, one step)
    TableFailed,  // the table's evaluation failed in a step (its message shown): the step was completed with
               // the directions in memory, and the run ended after it; "Продолжить" goes on from the next step
    NoWindow,  // no window was left after the events
    Fault,     // a step failed: "Ошибка решения уравнений" was shown (or the DE405 reader's message)
    NotWritten,  // a report record of a step could not be written: the window's hook has named the file; the
               // texts and the clock stay as before that step
    NoDate,    // "Начать" with "JPL2" and a date no installed DE405 file holds (its file missing or damaged):
               // the reader has said so, no step was computed
    NoStart,   // "Начать" stopped before the loop (a date that cannot be converted or lies outside kSkyYears,
               // a header not written)
    Refused,   // refused with no message of the loop's: at "Начать" the observer's longitude or an ET - UT
               // puts a time of the first step out of the calendar's reach, or a step that cannot move the
               // date (StepMovesOn); the window says that its data are wrong
    StepRefused,  // a run (started, continued or one step) ended before a step whose step setting cannot move
               // the date (StepMovesOn), whose ET - UT typed "с экрана" is no number (SkyEtBoxUnread), or whose
               // other settings do not serve it (SkySettings::othersServe), with no message of the loop's; the
               // window says that its data are wrong, and the run goes on from that step once they are
               // corrected
    OutOfRange,  // the date after a step lay outside kSkyYears: the message naming the years was shown, and
               // the clock and the texts stay at the last date within them, whose step is computed;
               // "Продолжить" and "+ 1 шаг" go on from it by the step set then
    Busy,      // the loop is already running: nothing was done
};

inline constexpr const char* kSkyFaultText = "Ошибка решения уравнений";
inline constexpr const char* kSkyFaultTitle = "Orvane7.0";

class SkyLoop {
public:
    SkySettings settings;
    SkyHooks hooks;
    SkyView view;
    SkyTexts texts;
    SkyClock clock;
    // Events are let through (with the texts shown) at most this often; 0 after every step.
    std::chrono::milliseconds pumpInterval{20};

    // What the window's load gives the loop: RadT(0) = RadT(11) = 0.27 and RrelPrev = 0.27 (degrees),
    // Rik(3, 0) = Lae, the zero point (slot 15) at 0.
    void Load();

    // "Начать" after its checks: slot 13 and the body's previous right ascension and declination cleared,
    // the redraw mode, the calendar (kept as the table calendar), the direction, the normalised start date
    // and its Julian date (NoStart, with the message naming kSkyYears, outside them), the time scales of the
    // first step (Refused where they fail); with "JPL2" (theory mode) the DE405 file of the date (a file left
    // open is closed first); the report headers; then the loop, one step only with "Start+Stop".
    //
    // A step that fails (a setting that is not a number, a time, date or position that is not a finite
    // number or not a date of the calendar) shows one message, "Ошибка решения уравнений", and ends the run
    // (a report that cannot be written ends it with the window's message, NotWritten); with "JPL2" a date
    // that no installed DE405 file holds, or whose
    // file cannot be read, ends it with the reader's one message, which names the file (the record of any
    // other date is read on or loaded, however long the step). The texts stay those of the last good step,
    // and the clock is not moved, so "Продолжить" tries the same step again. A step setting
    // that cannot move the date (StepMovesOn) ends the run StepRefused before the step, likewise. A step whose
    // next date leaves kSkyYears ends the run OutOfRange after it, with one message naming the years.
    SkyEnd Start(const SkyStart& start);
    // "Продолжить": kodStop = 0 and the loop from the date of the next step.
    SkyEnd Continue(int16_t napr);
    // "+ 1 шаг": kodStop = 1 and the loop, which computes one step.
    SkyEnd OneStep(int16_t napr);

    bool Running() const { return running_; }

private:
    // How a step ended: Made (the clock moved on, or clock.advancePending set); TableFailed (made with the
    // directions in memory after the table's evaluation failed, its message shown: the run ends after it);
    // Failed (its message shown: the run ends at once); NotWritten (a report record not written, the window's
    // message shown: the run ends at once).
    enum class StepEnd { Made, TableFailed, Failed, NotWritten };
    SkyEnd Run();
    StepEnd Step();
    bool Pump(bool force);
    // Whether the step settings can move the date of the next step (the typed step, and with "+File TimeYer"
    // the step divided for an equinox or solstice) and keep it a date of the calendar: read before every
    // step and by "Начать" before anything is loaded or written; a run whose step cannot work ends
    // StepRefused before that step, its clock and texts as they were.
    bool StepMovesOn() const;
    // "Ошибка решения уравнений"; Failed.
    StepEnd Fail();
    // The time scales of the date Main.JDut: ET1 - UT and ET2 - UT in seconds, JDet and JDsr. False when an
    // ET - UT cannot be had, or a time that the step dates (UT, ET1, ET2, and UT and ET2 in the observer's
    // local time or the table's) is not a date of the calendar.
    bool TimeScales(double& et1, double& et2);
    // The parts of a step, in their order (`table`: the step is in table mode).
    bool StepTimeScales(double& et1, double& et2);
    void ShowDate(double et1, double et2);
    void ShowPrecession();
    bool GeocentricStage(bool table, int16_t b);
    void DrawHeliocentric(int16_t b);
    void ApparentStages(bool table, SkyTheory theory, int16_t b);
    void EquatorialStages(bool table, int16_t b);
    void TopocentricStage(int16_t b);
    void HorizonStage(int16_t b);
    void RisingAndSetting();
    void DrawEclipse(int16_t b);
    void KeepPrevious(int16_t b);
    bool WriteRecords(bool table, int16_t b);
    bool TextsFinite() const;
    // The date after the step (`fine`: the divided step near an equinox or solstice). Failed when the run must
    // end at once (the message has been shown); a date outside kSkyYears is not taken: the message names the
    // years, the clock stays and clock.advancePending is set (Made).
    StepEnd AdvanceDate(bool fine);
    void GridRow(int r, int16_t b, const std::array<double, 39>& first, const std::array<double, 39>& second);

    bool running_ = false;
    SkyTexts lastGood_;  // the texts before the step being computed
    std::chrono::steady_clock::time_point lastPump_{};
};

// A typed number: blanks around it, a decimal comma or point, a sign and an exponent; false for anything
// else or a value that is not finite.
bool SkyParseNumber(const std::string& text, double& value);

// The ET - UT box taken "с экрана" whose text is no number (SkyParseNumber): 1 for ET1 - UT, 2 for ET2 - UT;
// 0 when each box taken from the screen holds a number.
int SkyEtBoxUnread(const SkySettings& s);
