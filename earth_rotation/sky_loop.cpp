#include "earth_rotation/sky_loop.h"

#include <cmath>
#include <cstdio>

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/de405.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/step_check.h"
#include "core/time_scales.h"

namespace {

constexpr const char* kTableFaultText = "Ошибка вычислений в таблицах";
constexpr const char* kDateText = "Введите правильно дату";

// "hh:mm:ss" of a fraction of a day (each cut toward zero).
std::string HMS(double dayFraction)
{
    DayFracToHMS(dayFraction);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(Main.Chas), static_cast<int>(Main.Min),
                  static_cast<int>(Main.Sek));
    return buf;
}

// The time of day of the date last converted (Main.Den).
std::string TimeOfDay() { return HMS(Main.Den - std::floor(Main.Den)); }

// "dd.mm.yyyy" of the date last converted.
std::string DateDMY()
{
    char buf[48];
    const int y = Main.God;
    std::snprintf(buf, sizeof buf, "%02d.%02d.%s%04d", static_cast<int>(std::floor(Main.Den)), Main.Mes,
                  y < 0 ? "-" : "", y < 0 ? -y : y);
    return buf;
}

// "ut=hh:mm:ss-dd.mm.year г. era" of the date last converted; a year below 1 is shown before the era.
std::string UtText()
{
    const int32_t y = Main.God;
    const bool before = y < 1;
    char buf[96];
    std::snprintf(buf, sizeof buf, "-%02d.%02d.%ld г. %s", static_cast<int>(std::floor(Main.Den)), Main.Mes,
                  before ? 1L - static_cast<long>(y) : static_cast<long>(y), before ? "до н.э." : "н.э.");
    return "ut=" + TimeOfDay() + buf;
}

bool ObservedBody(int32_t b) { return b == 1 || b == 2 || (b >= 4 && b <= 9) || b == 11; }

}  // namespace

bool SkyParseNumber(const std::string& text, double& value)
{
    std::size_t a = 0, e = text.size();
    while (a < e && (text[a] == ' ' || text[a] == '\t')) ++a;
    while (e > a && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    std::string t = text.substr(a, e - a);
    int separators = 0;
    for (char& c : t) {
        if (c == ',') c = '.';
        if (c == '.') ++separators;
    }
    if (t.empty() || separators > 1) return false;
    // Only digits, one separator, signs and an exponent letter: from_chars would also take "inf" or "nan".
    for (char c : t)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return false;
    return ParseReal(t, value);
}

int SkyEtBoxUnread(const SkySettings& s)
{
    double minutes = 0;
    if (s.et1FromScreen && !SkyParseNumber(s.et1Text, minutes)) return 1;
    if (s.et2FromScreen && !SkyParseNumber(s.et2Text, minutes)) return 2;
    return 0;
}

void SkyLoop::Load()
{
    MainState& m = Main;
    view.RadT[0] = 0.27;
    view.RadT[11] = 0.27;
    m.RrelPrev = 0.27;
    m.Rik(3, 0) = m.Lae;
    m.X[15] = m.Y[15] = m.Z[15] = 0;
}

SkyEnd SkyLoop::Start(const SkyStart& start)
{
    if (running_) return SkyEnd::Busy;
    MainState& m = Main;
    m.X[13] = m.Y[13] = m.Z[13] = 0;
    if (m.Nvyb >= 0 && m.Nvyb <= 38) {
        view.AlfT0[m.Nvyb] = 0;
        view.DelT0[m.Nvyb] = 0;
    }
    clock.NCP0 = settings.renew ? 1 : 0;
    m.kodKal = start.kodKal;
    m.Hday = start.hday;
    clock.kalTab = start.kodKal;
    clock.hdayTab = start.hday;
    clock.napr = start.napr;

    m.GodD = start.year;
    m.MesD = start.month;
    m.DenD = start.day;
    m.ErrDate = 0;
    NormDate(m.DenD, m.MesD, m.GodD);
    if (m.ErrDate == 1) {
        CoreMsg(kDateText, kSkyFaultTitle);
        return SkyEnd::NoStart;
    }
    const int32_t god = m.God, mes = m.Mes;
    const double den = m.Den;
    const double jd = DateToJD(den, mes, god);
    if (m.ErrDate == 1) return SkyEnd::NoStart;  // the date routine has shown its message
    if (!kSkyYears.Holds(jd)) {
        CoreMsg(kSkyYears.Message(false), kSkyFaultTitle);
        return SkyEnd::NoStart;
    }
    clock.advancePending = false;
    clock.year0 = clock.year = god;
    clock.month0 = clock.month = mes;
    clock.day0 = clock.day = den;
    clock.dayCount.Start(den);
    clock.jd = jd;
    if (!StepMovesOn()) return SkyEnd::Refused;
    m.JD = m.JDut = m.JDjpl = jd;
    double et1 = 0, et2 = 0;
    if (!TimeScales(et1, et2)) return SkyEnd::Refused;
    m.JD = m.JDjpl = jd;

    if (!settings.tableMode && settings.theory == SkyTheory::JPL2) {
        // Whatever the file state word says, the reader knows whether a file is open.
        if (JplFileIsOpen()) JplClose();
        // A date that no installed file holds, or whose file is missing or damaged: the reader has said so
        // (naming the file); no step is computed from another record.
        if (JplLoad() != JplLoadResult::Loaded || !JplFileIsOpen() || !(m.JDbeg <= jd && jd < m.JDend))
            return SkyEnd::NoDate;
    }
    if (hooks.writeHeaders && !hooks.writeHeaders()) return SkyEnd::NoStart;

    m.kodStop = start.startStop ? 1 : 0;
    clock.previousValid = false;  // the previous-step values are another run's
    clock.steps = 0;
    return Run();
}

SkyEnd SkyLoop::Continue(int16_t napr)
{
    if (running_) return SkyEnd::Busy;
    if (clock.month == 0) return SkyEnd::NoStart;  // no run started yet
    clock.napr = napr;
    Main.kodStop = 0;
    return Run();
}

SkyEnd SkyLoop::OneStep(int16_t napr)
{
    if (running_) return SkyEnd::Busy;
    if (clock.month == 0) return SkyEnd::NoStart;
    clock.napr = napr;
    Main.kodStop = 1;
    return Run();
}

SkyEnd SkyLoop::Run()
{
    running_ = true;
    lastPump_ = std::chrono::steady_clock::now();
    SkyEnd end;
    for (;;) {
        if (!StepMovesOn() || !settings.othersServe || SkyEtBoxUnread(settings) != 0) {
            end = SkyEnd::StepRefused;
            break;
        }
        if (clock.advancePending) {
            // The last run ended on a date whose next one was out of the years: on from it by the step now.
            if (AdvanceDate(clock.fineStep) != StepEnd::Made) {
                end = SkyEnd::Fault;
                break;
            }
            if (clock.advancePending) {
                end = SkyEnd::OutOfRange;
                break;
            }
            continue;  // the step settings are tested again from the new date
        }
        lastGood_ = texts;  // copied into the same strings step after step
        const StepEnd step = Step();
        if (step == StepEnd::Failed || step == StepEnd::NotWritten) {
            texts = lastGood_;
            end = step == StepEnd::Failed ? SkyEnd::Fault : SkyEnd::NotWritten;
            break;
        }
        if (clock.advancePending) {
            end = SkyEnd::OutOfRange;
            break;
        }
        if (step == StepEnd::TableFailed) {
            end = SkyEnd::TableFailed;
            break;
        }
        if (Main.kodStop == 1) {
            end = SkyEnd::Stopped;
            break;
        }
        if (!Pump(false)) {
            end = SkyEnd::NoWindow;
            break;
        }
    }
    if (hooks.showTexts) hooks.showTexts(texts);
    running_ = false;
    return end;
}

bool SkyLoop::StepMovesOn() const
{
    constexpr double kDaysPerDay = 1;
    double dT0 = 0;
    if (!SkyParseNumber(settings.stepText, dT0) || !StepMovesDate(clock.day, clock.jd, clock.napr * dT0, kDaysPerDay))
        return false;
    if (!settings.fileTimeYer) return true;  // the finer step is taken only with "+File TimeYer"
    // The divisor is positive: a finer step against the step would carry the date to and fro about the
    // equinox or solstice that asks for it.
    double divisor = 0;
    return SkyParseNumber(settings.divisorText, divisor) && divisor > 0 &&
           StepMovesDate(clock.day, clock.jd, clock.napr * (dT0 / divisor), kDaysPerDay);
}

bool SkyLoop::Pump(bool force)
{
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastPump_ < pumpInterval) return true;
    lastPump_ = now;
    if (hooks.showTexts) hooks.showTexts(texts);
    return hooks.pumpEvents ? hooks.pumpEvents() : true;
}

SkyLoop::StepEnd SkyLoop::Fail()
{
    CoreMsg(kSkyFaultText, kSkyFaultTitle);
    return StepEnd::Failed;
}

namespace {

// Calls an optional hook.
void Call(const std::function<void()>& f)
{
    if (f) f();
}

// ET - UT of law `kind` in seconds for JDut: the law, or the typed minutes when `fromScreen`.
bool EtMinusUt(int16_t kind, bool fromScreen, const std::string& text, double& seconds)
{
    if (fromScreen) {
        double minutes = 0;
        if (!SkyParseNumber(text, minutes)) return false;
        seconds = minutes * 60;
    } else {
        Main.JD = Main.JDut;
        seconds = DeltaTFit(kind, Main.JDut);
    }
    return std::isfinite(seconds);
}

}  // namespace

bool SkyLoop::TimeScales(double& et1, double& et2)
{
    MainState& m = Main;
    const SkySettings& s = settings;
    if (!EtMinusUt(1, s.et1FromScreen, s.et1Text, et1)) return false;
    m.JDet = m.JDut + et1 / 24 / 3600;
    if (!EtMinusUt(2, s.et2FromScreen, s.et2Text, et2)) return false;
    m.JDsr = m.JDut + et2 / 24 / 3600;
    const double local = m.ObsL / 15 / 24;
    for (const double jd : {m.JDut, m.JDet, m.JDsr, m.JDut + local, m.JDsr + local, m.JDet + s.LonTab / 15 / 24})
        if (!JDConvertible(jd)) return false;
    return true;
}

SkyLoop::StepEnd SkyLoop::Step()
{
    const bool table = settings.tableMode;
    const SkyTheory theory = table ? SkyTheory::Dox0Plus : settings.theory;
    if (theory == SkyTheory::None || !ObservedBody(Main.Nvyb)) return Fail();
    const int16_t b = static_cast<int16_t>(Main.Nvyb);

    double et1 = 0, et2 = 0;
    if (!StepTimeScales(et1, et2)) return Fail();
    // The ephemeris record of the date, before anything of the step is shown.
    const bool jpl2 = theory == SkyTheory::JPL2;
    // A date that no installed file holds, or whose file cannot be read, ends the run: the reader has said
    // so, naming the file.
    if (jpl2 && !JplReadOn(Main.JDet)) return StepEnd::Failed;
    ShowDate(et1, et2);
    Main.JD = Main.JDet;
    Main.JDjpl = Main.JDet;
    if (!table) ShowPrecession();

    if (jpl2) {
        if (!SkyPositionsJpl2()) return StepEnd::Failed;  // the reader has shown its message
    } else if (!SkyPositionsElements(theory, settings.moonPerturb, settings.planetPerturb)) {
        return Fail();
    }
    const bool tableEvaluated = GeocentricStage(table, b);
    DrawHeliocentric(b);
    ApparentStages(table, theory, b);
    Main.flagEquinox = 0;
    if (settings.fileTimeYer && SkyEquinoxTest()) Main.flagEquinox = 1;
    EquatorialStages(table, b);
    TopocentricStage(b);
    HorizonStage(b);
    RisingAndSetting();
    DrawEclipse(b);
    KeepPrevious(b);
    // Nothing that is not a finite number reaches the window's texts, nor a record of a step that fails.
    if (!TextsFinite()) return Fail();
    if (!WriteRecords(table, b)) return StepEnd::NotWritten;  // the window has named the file
    if (const StepEnd advanced = AdvanceDate(Main.flagEquinox == 1); advanced != StepEnd::Made) return advanced;

    if (clock.NCP0 == 1) Call(hooks.initSkyPicture);
    if (settings.renew) clock.NCP0 = 2;
    ++clock.steps;
    return tableEvaluated ? StepEnd::Made : StepEnd::TableFailed;
}

// The time scales of the step's date (Main.JDut is the clock's date).
bool SkyLoop::StepTimeScales(double& et1, double& et2)
{
    MainState& m = Main;
    m.JD = m.JDut = clock.jd;
    if (!TimeScales(et1, et2)) return false;
    m.Tcy = et2;
    m.JD = m.JDut;
    return true;
}

// The date and the time strings.
void SkyLoop::ShowDate(double et1, double et2)
{
    MainState& m = Main;
    const SkySettings& s = settings;
    texts.year = clock.year;
    texts.month = clock.month;
    texts.day = clock.day;
    texts.jd = m.JDut;
    m.kodKal = 0;
    m.Hday = 0;
    JDToDate(m.JDut);
    texts.ut = UtText();
    JDToDate(m.JDut + m.ObsL / 15 / 24);
    m.TxtArr[1] = "LTut  =" + TimeOfDay();
    if (!s.et1FromScreen) {
        texts.et1Minutes = ShownRound(et1 / 60, 6);
        texts.changed |= SkyTexts::kEt1;
    }
    if (!s.et2FromScreen) {
        texts.et2Minutes = ShownRound(et2 / 60, 6);
        texts.changed |= SkyTexts::kEt2;
    }
    JDToDate(m.JDsr);
    m.TxtArr[5] = "UTet2=" + TimeOfDay();
    JDToDate(m.JDsr + m.ObsL / 15 / 24);
    m.TxtArr[4] = "DMY= " + DateDMY();
    m.TxtArr[2] = "LTet2=" + TimeOfDay();
    texts.ltUt = m.TxtArr[1];
    texts.utEt2 = m.TxtArr[5];
    texts.ltEt2 = m.TxtArr[2];
    texts.changed |= SkyTexts::kDate | SkyTexts::kTimes;
}

// The general precession in longitude since the epoch 1579341 and since J2000.
void SkyLoop::ShowPrecession()
{
    MainState& m = Main;
    const double T = (1579341 - m.JD2000) / 36525;
    m.T2000 = T;
    m.T2000b = (m.JD - m.JD2000) / 36525;
    double t = m.T2000b - T;
    m.Tcy = t;
    m.Pprec = ((5029.0966 + 2.22226 * T - 0.000042 * T * T) * t + (1.11113 - 0.000042 * T) * t * t -
               0.000006 * t * t * t) / 3600;
    texts.precDate = ShownRound(m.Pprec, 4);
    t = m.T2000b;
    m.Pprec = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) / 3600;
    texts.precJ2000 = ShownRound(m.Pprec, 4);
    texts.changed |= SkyTexts::kPrec;
}

// Row r of the grid: a pair of angles (longitude and latitude, or azimuth and altitude) of the Sun and of
// body b.
void SkyLoop::GridRow(int r, int16_t b, const std::array<double, 39>& first, const std::array<double, 39>& second)
{
    auto& g = texts.grid[r];
    g[0] = ShownRound(first[0], 6);
    g[1] = ShownRound(first[std::size_t(b)], 6);
    g[2] = ShownRound(second[0], 6);
    g[3] = ShownRound(second[std::size_t(b)], 6);
    texts.changed |= SkyTexts::Row(r);
}

// Stage 1: geocentric directions; in table mode the table's. False when the table's evaluation failed (its
// message shown): the directions in memory serve the step.
bool SkyLoop::GeocentricStage(bool table, int16_t b)
{
    MainState& m = Main;
    SkyGeocentric();
    if (!table) GridRow(1, b, Main.LamB, Main.BetB);
    if (table) {
        m.kodKal = clock.kalTab;
        m.Hday = clock.hdayTab;
        JDToDate(m.JDet + settings.LonTab / 15 / 24);
        m.GodD = m.God;
        m.MesD = m.Mes;
        m.Nday = static_cast<int32_t>(std::floor(m.Den));
        m.Hour = (m.Den - m.Nday) * 24;
        bool evaluated = false;
        if (!hooks.evalTable)
            CoreMsg(kTableFaultText, kSkyFaultTitle);
        else
            evaluated = hooks.evalTable();
        SkyTableRebuild();
        return evaluated;
    }
    return true;
}

// The heliocentric picture.
void SkyLoop::DrawHeliocentric(int16_t b)
{
    MainState& m = Main;
    SkyView& v = view;
    if (hooks.drawHelioMarks)
        for (int16_t i : {int16_t(0), int16_t(3), b}) {
            m.Nobj = i;
            hooks.drawHelioMarks(i);
        }
    if (hooks.drawHelioLines)
        for (int16_t i : {int16_t(0), b}) {
            m.Nobj = i;
            hooks.drawHelioLines(i);
        }
    v.XsledG[3] = m.X[3] / m.Masht;
    v.YsledG[3] = m.Y[3] / m.Masht;
    v.ZsledG[3] = m.Z[3] / m.Masht;
}

// Stages 2 to 5: the shift to the geocentre, light time, aberration and precession.
void SkyLoop::ApparentStages(bool table, SkyTheory theory, int16_t b)
{
    SkyGeoShift();
    if (!table) {
        const double sunLon = texts.grid[1][0], sunLat = texts.grid[1][2];
        SkyLightTime();
        GridRow(2, b, Main.LamB, Main.BetB);
        texts.grid[2][0] = sunLon;
        texts.grid[2][2] = sunLat;
        SkyAberration();
        GridRow(3, b, Main.LamB, Main.BetB);
        if (theory != SkyTheory::New0) SkyPrecession();
    }
    GridRow(4, b, Main.LamB, Main.BetB);
}

// Stages 6 and 7: equatorial coordinates and nutation.
void SkyLoop::EquatorialStages(bool table, int16_t b)
{
    MainState& m = Main;
    SkyEquatorial();
    GridRow(5, b, Main.LamB, Main.BetB);
    if (!table) {
        SkyNutation();
        GridRow(6, b, Main.LamB, Main.BetB);
    }
    m.LamB[17] = m.LamB[0];
    m.BetB[17] = m.BetB[0];
}

// The Earth's shadow, the topocentric stage and the sidereal times.
void SkyLoop::TopocentricStage(int16_t b)
{
    MainState& m = Main;
    SkyView& v = view;
    SkyShadow(v);
    SkyTopocentric(v);
    GridRow(7, b, Main.LamB, Main.BetB);
    texts.gmst = HMS(m.GMST / 24);
    texts.lmst = HMS(m.LMST / 15 / 24);
    texts.changed |= SkyTexts::kSidereal;

    for (int16_t i : {int16_t(0), b, int16_t(13)}) {
        v.AlfT[i] = m.LamB[i];
        v.DelT[i] = m.BetB[i];
    }
    m.LamB[18] = m.LamB[0];
    m.BetB[18] = m.BetB[0];
    for (int i = 0; i <= 13; ++i)
        if (v.AlfT[i] > 350) v.AlfT[i] -= 360;
}

// Apparent radii from the observer, the eclipse disc and its limb; the horizontal stage and refraction.
void SkyLoop::HorizonStage(int16_t b)
{
    MainState& m = Main;
    const SkySettings& s = settings;
    SkyView& v = view;
    v.RadT[0] = std::atan(m.Diam[0] * 0.5 / m.Rik(12, 0)) * m.kUgol;
    v.RadT[b] = std::atan(m.Diam[b] * 0.5 / m.Rik(12, b)) * m.kUgol;
    SkyLimbPoints(v, s.solarEclipse);

    for (int16_t i : {int16_t(0), b, int16_t(13)}) SkyHorizon(v, i);
    v.KcosHgt = 1 / std::cos(v.HgtT[s.solarEclipse ? 0 : 11] / m.kUgol);
    for (int16_t i = 30; i <= 37; ++i) {
        SkyHorizon(v, i);
        if (i == 30) {
            texts.tsol = HMS(m.TAU / 15 / 24);
            texts.changed |= SkyTexts::kTsol;
        }
    }
    GridRow(8, b, view.AzimT, view.HgtT);
    if (!s.test && s.refraction) {
        SkyRefract(v, 0);
        if (b != 0) SkyRefract(v, b);
        SkyRefract(v, 13);
        for (int16_t i = 30; i <= 37; ++i) SkyRefract(v, i);
    }
    GridRow(9, b, view.AzimT, view.HgtT);
    for (int16_t i : {int16_t(0), b}) SphToXYZ(i, v.AzimT[i], v.HgtT[i], m.Rik(12, i));
    if (hooks.drawTopoMarks) hooks.drawTopoMarks();
}

// Rising and setting of the Sun's upper limb.
void SkyLoop::RisingAndSetting()
{
    MainState& m = Main;
    const SkyView& v = view;
    m.TxtArr[3] = settings.localTimeUt ? m.TxtArr[1] : m.TxtArr[2];
    if (clock.previousValid) {
        const double now = v.RadT[0] + v.HgtT[0], before = m.RrelPrev + v.HgtT0[0];
        if (now > 0 && before < 0) {
            texts.rising = m.TxtArr[3];
            texts.changed |= SkyTexts::kRise;
        }
        if (now < 0 && before > 0) {
            texts.setting = m.TxtArr[3];
            texts.changed |= SkyTexts::kSet;
        }
    }
}

// Eclipse pictures.
void SkyLoop::DrawEclipse(int16_t b)
{
    MainState& m = Main;
    SkyView& v = view;
    if (settings.solarEclipse) {
        if (m.Rik(3, 0) > m.Rik(3, b)) Call(hooks.drawSunSky);
        Call(hooks.drawBodySky);
        if (m.Rik(3, b) > m.Rik(3, 0)) Call(hooks.drawSunSky);
        Call(hooks.drawSkyGrid);
        m.RrelPrev = v.RadT[0];
        Call(hooks.drawSunOutline);
    } else {
        v.RadT[13] = v.RadT[13] * m.Rik(3, 11) / m.Rik(12, 11);
        Call(hooks.drawSunSky);
        Call(hooks.drawBodySky);
        Call(hooks.drawShadowSky);
        Call(hooks.drawSkyGrid);
        v.AzimT0[13] = v.AzimT[13];
        v.HgtT0[13] = v.HgtT[13];
        m.Rcen0[13] = v.RadT[13];
        v.AlfT0[13] = v.AlfT[13];
        v.DelT0[13] = v.DelT[13];
    }
}

// Previous values.
void SkyLoop::KeepPrevious(int16_t b)
{
    MainState& m = Main;
    SkyView& v = view;
    for (int16_t i : {int16_t(0), b}) {
        v.AzimT0[i] = v.AzimT[i];
        v.HgtT0[i] = v.HgtT[i];
        m.Rcen0[i] = v.RadT[i];
        v.AlfT0[i] = v.AlfT[i];
        v.DelT0[i] = v.DelT[i];
    }
    for (int i = 30; i <= 37; ++i) {
        v.AzimT0[i] = v.AzimT[i];
        v.HgtT0[i] = v.HgtT[i];
        v.AlfT0[i] = v.AlfT[i];
        v.DelT0[i] = v.DelT[i];
    }
    clock.previousValid = true;
}

// The report records: the overlap record, and near an equinox or solstice the inverse chain and its
// record. False when a record cannot be written.
bool SkyLoop::WriteRecords(bool table, int16_t b)
{
    const SkySettings& s = settings;
    SkyView& v = view;
    // Overlap record: the discs of the body and the Sun overlap in altitude and in azimuth.
    const double dAz = SkyWrap180(v.AzimT[b] - v.AzimT[0]);
    const bool overlap = v.HgtT[b] - v.RadT[b] <= v.HgtT[0] + v.RadT[0] &&
                         v.HgtT[b] + v.RadT[b] >= v.HgtT[0] - v.RadT[0] && dAz - v.RadT[b] <= v.RadT[0] &&
                         dAz + v.RadT[b] >= -v.RadT[0];
    if (overlap && s.fileParam && hooks.writeParamRecord && !hooks.writeParamRecord()) return false;

    // Equinox or solstice: the inverse chain and its record.
    if (Main.flagEquinox == 1) {
        SkyInverseChain(v, !table, s.test);
        if (hooks.writeTimeYerRecord && !hooks.writeTimeYerRecord()) return false;
    }
    return true;
}

bool SkyLoop::TextsFinite() const
{
    bool finite = std::isfinite(texts.jd) && std::isfinite(texts.day) && std::isfinite(texts.et1Minutes) &&
                  std::isfinite(texts.et2Minutes) && std::isfinite(texts.precDate) && std::isfinite(texts.precJ2000);
    for (const auto& r : texts.grid)
        for (double x : r) finite = finite && std::isfinite(x);
    return finite;
}

// The step (divided near an equinox or solstice) and the next date.
SkyLoop::StepEnd SkyLoop::AdvanceDate(bool fine)
{
    MainState& m = Main;
    const SkySettings& s = settings;
    double dT0 = 0;
    if (!SkyParseNumber(s.stepText, dT0)) return Fail();
    clock.dT0 = dT0;
    double dT = dT0;
    if (fine) {
        double divisor = 0;
        if (!SkyParseNumber(s.divisorText, divisor) || !(divisor > 0)) return Fail();
        dT = dT0 / divisor;
    }
    clock.dT = dT;
    m.ErrDate = 0;
    SteppedDate count = clock.dayCount;
    const double next = count.Step(clock.day, clock.napr * dT, 1);
    NormDate(next, clock.month, clock.year);
    if (m.ErrDate == 1) return Fail();
    const int32_t god = m.God, mes = m.Mes;
    const double den = m.Den = count.Roll(std::trunc(next) - m.Nday, 1);
    // A year beyond the calendar's is out of the years before the calendar is asked to convert it.
    const bool held = CalendarHoldsYear(god);
    const double jd = held ? DateToJD(den, mes, god) : 0;
    if (m.ErrDate == 1 || !std::isfinite(jd)) return StepEnd::Failed;  // the date routine has shown its message
    if (!held || !kSkyYears.Holds(jd)) {
        CoreMsg(kSkyYears.Message(true), kSkyFaultTitle);
        clock.advancePending = true;
        clock.fineStep = fine;
        return StepEnd::Made;
    }
    clock.dayCount = count;
    clock.year = god;
    clock.month = mes;
    clock.day = den;
    clock.jd = jd;
    clock.advancePending = false;
    m.JD = jd;
    return StepEnd::Made;
}
