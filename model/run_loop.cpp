#include "model/run_loop.h"

#include <cmath>
#include <cstdint>
#include <immintrin.h>
#include <limits>

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/messages.h"
#include "core/run_flags.h"
#include "core/stat_state.h"
#include "model/cpu_level.h"
#include "model/diffur.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
#include "model/run_state.h"
#include "model/run_switches.h"
#include "model/vec4.h"

namespace {

const char* const kPassLine = " число итераций DX=  2";

// With kodDX = 3, after the centring: the history takes a point whenever the step just made (from Tmod,
// length h) has passed the time Tshift + dT0 of the next one. The point is the state at exactly that
// time, by cubic Hermite interpolation between the start of the step (Yint0, in the frame before the
// centring) and its end (Yint plus the centre just subtracted), then moved into the current frame.
void ShiftHistory(double h)
{
    MainState& m = Main;
    const int kmax = static_cast<int>(m.XDX3.cols()) - 1;  // the history's own length (see TakeHistory)
    const double step = m.dT0;
    if (m.kodDX != 3 || kmax < 1 || !(step > 0) || !(h > 0)) return;
    if (m.XDX3.rows() < static_cast<std::size_t>(kBodies) || m.XDX3.cols() < static_cast<std::size_t>(kmax + 1) ||
        m.YDX3.cols() != m.XDX3.cols() || m.ZDX3.cols() != m.XDX3.cols() || m.YDX3.rows() != m.XDX3.rows() ||
        m.ZDX3.rows() != m.XDX3.rows())
        return;
    const double tEnd = m.Tmod + h;
    for (int guard = 0; guard <= kmax && m.Tshift + step <= tEnd; ++guard) {
        const double th = (m.Tshift + step - m.Tmod) / h;  // 0 < th <= 1
        const double t2 = th * th, t3 = t2 * th;
        const double h00 = 2 * t3 - 3 * t2 + 1, h10 = (t3 - 2 * t2 + th) * h;
        const double h01 = -2 * t3 + 3 * t2, h11 = (t3 - t2) * h;
        for (int b = 0; b < kBodies; ++b) {
            for (int k = kmax; k >= 1; --k) {
                m.XDX3(b, k) = m.XDX3(b, k - 1);
                m.YDX3(b, k) = m.YDX3(b, k - 1);
                m.ZDX3(b, k) = m.ZDX3(b, k - 1);
            }
            auto at = [&](int comp) {
                const int p = StateIndex(comp, b), v = StateIndex(3 + comp, b);
                const double c = m.Yint[kStateSize + comp];
                return h00 * m.Yint0[p] + h10 * m.Yint0[v] + h01 * (m.Yint[p] + c) + h11 * m.Yint[v] - c;
            };
            m.XDX3(b, 0) = at(0);
            m.YDX3(b, 0) = at(1);
            m.ZDX3(b, 0) = at(2);
        }
        m.Tshift += step;
    }
}

// The model clock moved by `h` seconds in the run's direction of time. The date comes from the exact
// signed time stepped since the run's start date (core/stepped_date.h), not from a sum of day fractions.
void AdvanceClock(double h)
{
    MainState& m = Main;
    m.Tmod += h;
    m.TgZ += m.Napr * h;
    m.JDjpl = m.ModelDate.Step(m.JDjpl, m.Napr * h, m.sekD);
    m.JD = m.JDjpl;
}

// The clock as it stood before a step, for a step that is taken back.
struct ClockBefore {
    double Tmod = Main.Tmod, TgZ = Main.TgZ, JDjpl = Main.JDjpl, JD = Main.JD;
    SteppedDate date = Main.ModelDate;

    void Restore() const
    {
        MainState& m = Main;
        m.Tmod = Tmod;
        m.TgZ = TgZ;
        m.JDjpl = JDjpl;
        m.JD = JD;
        m.ModelDate = date;
    }
};

// The first Julian date of the year `year` in the calendar as it stands: the smallest date that JDToDate
// puts into that year or a later one, found by halving between a date of the year before and one of the
// year after (JDToDate is the judge, so the bound agrees with it to the last bit). God, Mes, Den are
// left as the date `jd` gives.
double FirstDateOfYear(int32_t year, double jd)
{
    MainState& m = Main;
    const int16_t err = m.ErrDate;
    auto yearOf = [&m](double x) {
        JDToDate(x);
        return m.God;
    };
    double lo = DateToJD(1, 1, year) - 2, hi = lo + 4;
    double bound = hi;
    if (m.ErrDate == err && yearOf(lo) < year && yearOf(hi) >= year) {
        while (true) {
            const double mid = lo + (hi - lo) / 2;
            if (!(mid > lo && mid < hi)) break;
            if (yearOf(mid) >= year)
                hi = mid;
            else
                lo = mid;
        }
        bound = hi;
    } else {
        bound = std::numeric_limits<double>::quiet_NaN();  // no bound: the date is tested at every step
    }
    m.ErrDate = err;
    JDToDate(jd);
    return bound;
}

// The end year's test: the date of every step against a bound worked out once (and again after each
// output interval, where the end year and the calendar may change).
struct EndYearBound {
    bool on = false, made = false;
    double first = 0;  // forward: the first date of GodEnd + 1; backward: the first date of GodEnd
    int32_t godEnd = 0;
    int16_t napr = 1;
    int16_t kodKal = 0;
    double hday = 0;

    void Make()
    {
        const MainState& m = Main;
        on = RunSw.endAtYear;
        if (!on || (made && godEnd == m.GodEnd && napr == m.Napr && kodKal == m.kodKal && hday == m.Hday &&
                    first == first))
            return;
        made = true;
        godEnd = m.GodEnd;
        napr = m.Napr;
        kodKal = m.kodKal;
        hday = m.Hday;
        const int64_t year = m.Napr < 0 ? int64_t(godEnd) : int64_t(godEnd) + 1;
        first = year > INT32_MIN && year < INT32_MAX ? FirstDateOfYear(int32_t(year), m.JD)
                                                     : std::numeric_limits<double>::quiet_NaN();
    }
    bool Passed() const
    {
        const MainState& m = Main;
        if (!on) return false;
        if (first != first) {  // no bound could be made: the date itself
            JDToDate(m.JD);
            return EndYearPassed(m.God, m.GodEnd, m.Napr);
        }
        return m.Napr < 0 ? m.JD < first : m.JD >= first;
    }
    // Whether Passed() will hold after a step of h (the date as AdvanceClock makes it); true where no bound
    // could be made.
    bool PassedAfter(double h) const
    {
        const MainState& m = Main;
        if (!on) return false;
        if (first != first) return true;
        const double jd = m.ModelDate.After(m.JDjpl, m.Napr * h, m.sekD);
        return m.Napr < 0 ? jd < first : jd >= first;
    }
};

// While "текст теста" is ticked: whether the step of h fills the pair tables and test lines, that is
// whether what it leaves is shown (see RunLoopHooks::showComing).
bool TablesShown(const RunLoopHooks& hooks, const EndYearBound& endYear, double h)
{
    const MainState& m = Main;
    if (!hooks.showComing || endYear.PassedAfter(h)) return true;
    if (m.Nstep + 1 < m.NC0) return false;  // not the last step of the output interval
    return m.kodStop == 1 || hooks.showComing();
}

// Whether the orbit measurement ran after the kinematics of the last step.
bool measuredLast = false;

// The law tables that the kinematics of the last steps left for later (PressureKinematicsInRun), written
// before anything outside the steps sees them. What the loop and the measurement wrote after the kinematics
// of the last step into the same tables (the measured body from the centre) stays.
void CompleteTables()
{
    MainState& m = Main;
    const bool body = m.Nvyb >= 0 && m.Nvyb < kBodies && m.Ncentr >= 0 && m.Ncentr <= 15;
    const auto n = static_cast<std::size_t>(body ? m.Nvyb : 0), c = static_cast<std::size_t>(body ? m.Ncentr : 0);
    const double dx = m.DXrel(c, n), dy = m.DYrel(c, n), dz = m.DZrel(c, n), ro = m.RoRel(c, n);
    if (!CompleteKinematics() || !body) return;
    m.DZrel(c, n) = dz;
    if (!measuredLast) return;
    m.DXrel(c, n) = dx;
    m.DYrel(c, n) = dy;
    m.RoRel(c, n) = ro;
}

void Say(const RunLoopHooks& hooks, const char* text, const char* title)
{
    if (hooks.message) hooks.message(text, title);
    else CoreMsg(text, title);
}

void EndRun(const RunLoopHooks& hooks, bool windowLeft)
{
    CompleteTables();
    JDToDate(Main.JD);  // the date of the state the run ends on
    Main.kodRunModel = 0;
    if (hooks.endOfRun) hooks.endOfRun(windowLeft);
}

}  // namespace

void RestoreStepStart()
{
    MainState& m = Main;
    for (int i = 0; i < kStateSize; ++i) m.Yint[i] = m.Yint0[i];
    for (int i = 0; i < kStateVel; ++i) m.Fint[i] = m.Yint0[kStateVel + i];
    for (int b = 0; b < kBodies; ++b) {
        m.Fint[StateIndex(3, b)] = m.AX[b];
        m.Fint[StateIndex(4, b)] = m.AY[b];
        m.Fint[StateIndex(5, b)] = m.AZ[b];
    }
    StateToRows(m.Yint, BodyRowsOf(m));
    m.Trk = m.Tmod;
    m.dTstage = 0;
}

namespace {

// The stage states and accelerations of one step (bodies 0..10 and the padding slot).
struct StepStages {
    FlatBodies y0, s2, s3, s4;
    FlatAccel a1, a2, a3, a4;
};

#define ORVANE_LEVEL_BODY "model/stage_loop.inc"
#include "model/levels.inc"
#undef ORVANE_LEVEL_BODY

// The stage loop in each layout; a step runs the layout of its stages (StageLayout, model/diffur.h).
struct StageLevel {
    void (*four)(MainState&, double, double, double, double, StepStages&);
    bool (*combine)(MainState&, double, const StepStages&);
};

const PerLayout<StageLevel> kStageLevels = {{{l4x16::FourStages, l4x16::CombineStages},
                                             {l4x12::FourStages, l4x12::CombineStages},
                                             {l3x12::FourStages, l3x12::CombineStages},
                                             {l1x12::FourStages, l1x12::CombineStages}}};

// While "текст теста" is ticked: the pair tables, test lines and snapshot of the last stage, from the same
// arithmetic; nothing of it goes back into the step.
void ShowLastStage(const FlatBodies& s, double trk, double h)
{
    MainState& m = Main;
    RowsToState(RowsOf(s), m.Yint);
    m.Trk = trk;
    m.dTstage = h;
    if (StagesCountCalls()) m.NDiffur = 3;
    DiffurWithTables();
}

}  // namespace

bool RungeKuttaStep(bool testTables)
{
    MainState& m = Main;
    const double h = m.dT;
    const double t0 = m.Tmod, tMid = m.Tmod + h / 2, tEnd = m.Tmod + h;
    m.NDiffur = 0;
    PrepareStages();

    StepStages st;
    const StageLevel& level = kStageLevels[StageLayout()];
    level.four(m, h, t0, tMid, tEnd, st);
    const bool classic = m.kodOTO != 1;
    if (classic && testTables) ShowLastStage(st.s4, tEnd, h);

    const bool finite = level.combine(m, h, st);
    m.Trk = tEnd;
    m.dTstage = h;
    if (StagesCountCalls()) m.NDiffur = 4;
    if (classic) m.Nobj = 33;
    if (!finite) {
        RestoreStepStart();
        return false;
    }
    if (classic && m.kodVgr != 0 && m.kodDX != 0 && m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;
    if (m.Nvyb >= 0 && m.Nvyb < kBodies) {
        const auto n = static_cast<std::size_t>(m.Nvyb);
        m.Vpl = std::sqrt(m.VX[n] * m.VX[n] + m.VY[n] * m.VY[n] + m.VZ[n] * m.VZ[n]);
    }
    return true;
}

bool CentreBodies(bool model)
{
    MainState& m = Main;
    const RunSwitches& sw = RunSw;
    double cx = 0, cy = 0, cz = 0;
    if (sw.Xsol0) {
        cx = m.X[0];
        cy = m.Y[0];
        cz = m.Z[0];
    }
    if (sw.Xzem0) {
        cx = m.X[3];
        cy = m.Y[3];
        cz = m.Z[3];
    }
    if (sw.Xcm0) {
        const int last = model ? 10 : 9;
        m.X[16] = m.Y[16] = m.Z[16] = 0;
        for (int b = 0; b <= last; ++b) {
            const double w = m.ObjOn[b] * m.mPl[b];
            m.X[16] += w * m.X[b];
            m.Y[16] += w * m.Y[b];
            m.Z[16] += w * m.Z[b];
        }
        m.X[14] = m.X[16] / m.mSum;
        m.Y[14] = m.Y[16] / m.mSum;
        m.Z[14] = m.Z[16] / m.mSum;
        cx = m.X[14];
        cy = m.Y[14];
        cz = m.Z[14];
    }
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(cz)) return false;
    m.Yint[kStateSize] = cx;
    m.Yint[kStateSize + 1] = cy;
    m.Yint[kStateSize + 2] = cz;
    if (cx == 0 && cy == 0 && cz == 0) return true;

    // With the centre of mass as the centre, slot 14 follows it into the new frame (the origin), so the
    // measurement and the display see the body relative to the centre of mass after the shift.
    if (sw.Xcm0) {
        m.X[14] -= cx;
        m.Y[14] -= cy;
        m.Z[14] -= cz;
    }
    const int last = m.Nobj_max < kBodies ? m.Nobj_max : kBodies - 1;
    for (int b = 0; b <= last; ++b) {
        m.X[b] -= cx;
        m.Y[b] -= cy;
        m.Z[b] -= cz;
        m.Yint[StateIndex(0, b)] = m.X[b];
        m.Yint[StateIndex(1, b)] = m.Y[b];
        m.Yint[StateIndex(2, b)] = m.Z[b];
    }
    // The stored history stays in the frame of the current positions.
    if (m.kodDX == 3) {
        auto shift = [](DynMat<double>& a, double c) {
            for (double& v : a.a) v -= c;
        };
        shift(m.XDX3, cx);
        shift(m.YDX3, cy);
        shift(m.ZDX3, cz);
    }
    return true;
}

bool EndYearPassed(int32_t god, int32_t godEnd, int16_t napr)
{
    if (napr < 0) return god < godEnd;
    return static_cast<int64_t>(god) >= static_cast<int64_t>(godEnd) + 1;
}

RunEnd RunLoop(const RunLoopHooks& hooks)
{
    if (RunLoopActive()) return RunEnd::Busy;
    Main.kodRunModel = 1;
    ++ModelLoopEntries;
    struct Release {
        ~Release()
        {
            CompleteKinematics();  // a hook that threw ended the run without EndRun
            Main.kodRunModel = 0;
            KeepRunState();
        }
    } release;  // also when a hook throws
    MainState& m = Main;

    if (m.flagTest == 1) {
        if (hooks.testMode) hooks.testMode();
        EndRun(hooks, true);
        return RunEnd::TestMode;
    }

    // An end year that the run has already passed in its direction of time ends it before any step.
    if (RunSw.endAtYear) {
        m.ErrDate = 0;
        JDToDate(m.JDjpl);
        if (m.ErrDate == 0 && EndYearPassed(m.God, m.GodEnd, m.Napr)) {
            Say(hooks, kEndYearText, kEndYearTitle);
            EndRun(hooks, true);
            return RunEnd::EndYear;
        }
    }

    // Settings changed since the law tables were last worked out (while the run was paused) start them
    // again from the motion; so after every event pump below.
    if (hooks.pressureKinematics) RenewLawTables();

    EndYearBound endYear;
    endYear.Make();
    for (;;) {
        if (endYear.on != RunSw.endAtYear) endYear.Make();  // the box was changed during the measurement
        const double h = m.dT;  // the step made in this pass
        const bool model = m.kodModel != 0;
        if (!(h > 0) || !std::isfinite(h)) {
            Say(hooks, kRunFaultText, kRunFaultTitle);
            EndRun(hooks, true);
            return RunEnd::Fault;
        }
        const bool tables = model && RunSw.testText && TablesShown(hooks, endYear, h);
        if (model) {
            if (!RungeKuttaStep(tables)) {
                Say(hooks, kRunFaultText, kRunFaultTitle);
                EndRun(hooks, true);
                return RunEnd::Fault;
            }
        } else {
            const ClockBefore before;
            AdvanceClock(h);  // the simulator puts the bodies at the date after this step
            if (!hooks.simulatorStep || !hooks.simulatorStep()) {
                before.Restore();
                EndRun(hooks, true);
                return RunEnd::Stopped;
            }
        }

        if (!CentreBodies(model)) {
            if (model) RestoreStepStart();
            Say(hooks, kRunFaultText, kRunFaultTitle);
            EndRun(hooks, true);
            return RunEnd::Fault;
        }

        if (model) {
            ShiftHistory(h);
            if (RunSw.testText && hooks.testDisplay) hooks.testDisplay(tables);
            if (m.kodPgr != NoPressureLaw::kodPgr) {
                if (hooks.pressureKinematics) hooks.pressureKinematics();
                m.dTprev = m.dT;
            }
        }

        // Time advances by the step just made, so that the measurement dates the state it sees (a simulator
        // placed the bodies at the new date already).
        if (model) AdvanceClock(h);
        ++m.Nstep;

        // Centre of the measurement; the measurement itself chooses the next step. The last degree before
        // longitude 0 in the direction of time takes the fine step too.
        m.Ncentr = 15;
        if (RunSw.Xsol0) m.Ncentr = 0;
        if (RunSw.Xzem0) m.Ncentr = 3;
        if (RunSw.Xcm0) m.Ncentr = 14;
        const bool bodyOk = m.Nvyb >= 0 && m.Nvyb < kBodies;
        measuredLast = false;
        if (bodyOk) {
            const auto n = static_cast<std::size_t>(m.Nvyb), c = static_cast<std::size_t>(m.Ncentr);
            m.DZrel(c, n) = m.Z[n] - m.Z[c];
            measuredLast = RunSw.measure && hooks.measureStep;
            if (measuredLast) hooks.measureStep();
            if (m.Napr < 0 ? m.LongRel[n] < 1 : m.LongRel[n] > 359) m.dT = m.dT0 / m.StepDiv;
        }

        if (endYear.on && endYear.Passed()) {
            EndRun(hooks, true);
            return RunEnd::EndYear;
        }
        if (m.Nstep < m.NC0) continue;
        m.Nstep = 0;
        CompleteTables();
        JDToDate(m.JD);  // the date is shown and written here
        if (hooks.outputInterval && !hooks.outputInterval()) {
            EndRun(hooks, false);
            return RunEnd::NoWindow;
        }
        if (m.kodStop == 1) {
            EndRun(hooks, true);
            return RunEnd::Stopped;
        }
        // An end year read at the output interval that the run has already passed ends it here, before
        // another step.
        endYear.Make();
        if (endYear.on && endYear.Passed()) {
            EndRun(hooks, true);
            return RunEnd::EndYear;
        }
        if (hooks.pumpEvents && !hooks.pumpEvents()) {
            EndRun(hooks, false);
            return RunEnd::NoWindow;
        }
        if (hooks.pressureKinematics) RenewLawTables();
        endYear.Make();
    }
}
