#include "model/run_loop.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <immintrin.h>
#include <limits>
#include <optional>

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/messages.h"
#include "core/run_flags.h"
#include "core/stat_state.h"
#include "model/cpu_level.h"
#include "model/diffur.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
#include "model/retardations.h"
#include "model/run_state.h"
#include "model/run_switches.h"
#include "model/vec4.h"

namespace {

// With the retardation that keeps the stored history, after the centring: the history takes a point whenever the
// step just made (from Tmod, length h) has passed the time Tshift + dT0 of the next one. The point is the state at
// exactly that time, by cubic Hermite interpolation between the start of the step (`start`, in the frame before the
// centring) and its end (`end`, in the frame after it, plus the centre just subtracted, Yint(66..68)), then moved
// into the current frame.
void ShiftHistory(double h, const FlatBodies& start, const FlatBodies& end)
{
    MainState& m = Main;
    const int kmax = static_cast<int>(m.XDX3.cols()) - 1;  // the history's own length (see TakeHistory)
    const double step = m.dT0;
    if (!RetardationTraitsOf(m.kodDX).storedHistory || kmax < 1 || !(step > 0) || !(h > 0)) return;
    if (m.XDX3.rows() < static_cast<std::size_t>(kBodies) || m.XDX3.cols() < static_cast<std::size_t>(kmax + 1) ||
        m.YDX3.cols() != m.XDX3.cols() || m.ZDX3.cols() != m.XDX3.cols() || m.YDX3.rows() != m.XDX3.rows() ||
        m.ZDX3.rows() != m.XDX3.rows())
        return;
    const ConstBodyRows y0 = RowsOf(start), y1 = RowsOf(end);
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
                const double c = m.Yint[kStateSize + comp];
                return h00 * y0[comp][b] + h10 * y0[3 + comp][b] + h01 * (y1[comp][b] + c) + h11 * y1[3 + comp][b] -
                       c;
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
    auto yearOf = [&m](double x) {
        JDToDate(x);
        return m.God;
    };
    m.ErrDate = 0;
    double lo = DateToJD(1, 1, year) - 2, hi = lo + 4;
    double bound = hi;
    if (m.ErrDate == 0 && yearOf(lo) < year && yearOf(hi) >= year) {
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
        // A year beyond the calendar's years is not given to the calendar: its bound is their end, which the
        // run does not pass (a step that would leave them is not made).
        if (year > INT32_MIN && year < INT32_MAX && CalendarHoldsYear(int32_t(year)))
            first = FirstDateOfYear(int32_t(year), m.JD);
        else if (m.kodKal != 2)
            first = year > kCalendarYears.last ? kCalendarYears.EndJD() : kCalendarYears.BeginJD();
        else
            first = std::numeric_limits<double>::quiet_NaN();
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

// What of a step goes into Main beside its state (PublishStep): the state of its last stage, its stage
// accelerations and their average.
struct StageSet {
    FlatBodies s4;
    FlatAccel a1, a2, a3, a4;
    FlatAccel av;  // the averaged accelerations
};

// The stage states and accelerations of one step (bodies 0..10 and the padding slot, every lane past the
// bodies 0), and the state itself with its low parts in two rows of buffers: Start() the state a step starts
// from, End() the one it makes (StartLow(), EndLow() their low parts); a step that is kept swaps them (Keep),
// End() then holding the start of that step. The stage sets go in two buffers the same way: Making() for
// the step being made, Kept() the last step kept, so that a step that fails leaves the last good one whole.
struct StepStages {
    FlatBodies y[2];
    FlatBodies low[2];
    StageSet sets[2];
    FlatBodies s2, s3;
    int start = 0;

    FlatBodies& Start() { return y[start]; }
    const FlatBodies& Start() const { return y[start]; }
    FlatBodies& StartLow() { return low[start]; }
    const FlatBodies& StartLow() const { return low[start]; }
    FlatBodies& End() { return y[MakingIndex()]; }
    const FlatBodies& End() const { return y[MakingIndex()]; }
    int MakingIndex() const { return 1 - start; }  // of Making() in sets, and of End() in y
    StageSet& Making() { return sets[MakingIndex()]; }
    StageSet& Kept() { return sets[start]; }
    const StageSet& Kept() const { return sets[start]; }
    void Keep() { start = 1 - start; }
};

// The centre chosen by the switches ("Xsol=0", "Xzem=0", "Хцм=0", the later box winning) of the positions
// x, y, z of the bodies (0..10 in the model, 0..9 in a simulator) into c (0 with no box ticked), and with the
// centre of mass its weighted sums into s.
__attribute__((always_inline)) inline void CentreOfPositions(const double* x, const double* y, const double* z,
                                                             bool model, double (&c)[3], double (&s)[3])
{
    const MainState& m = Main;
    const RunSwitches& sw = RunSw;
    c[0] = c[1] = c[2] = 0;
    if (sw.Xsol0) {
        c[0] = x[0];
        c[1] = y[0];
        c[2] = z[0];
    }
    if (sw.Xzem0) {
        c[0] = x[3];
        c[1] = y[3];
        c[2] = z[3];
    }
    double sx = 0, sy = 0, sz = 0;
    if (sw.Xcm0) {
        const int last = model ? 10 : 9;
        for (int b = 0; b <= last; ++b) {
            const double w = m.ObjOn[b] * m.mPl[b];
            sx += w * x[b];
            sy += w * y[b];
            sz += w * z[b];
        }
        c[0] = sx / m.mSum;
        c[1] = sy / m.mSum;
        c[2] = sz / m.mSum;
    }
    s[0] = sx;
    s[1] = sy;
    s[2] = sz;
}

// The centre chosen by the switches of the positions x, y, z of the bodies (CentreOfPositions); when it is a
// finite point, Yint(66..68) := the centre (with the centre of mass, slot 16 of X, Y, Z its weighted sum and
// slot 14 the centre moved with the frame) and true; false, with nothing of Main written, otherwise.
__attribute__((always_inline)) inline bool ChosenCentre(const double* x, const double* y, const double* z, bool model,
                                                        double (&c)[3])
{
    MainState& m = Main;
    double s[3];
    CentreOfPositions(x, y, z, model, c, s);
    if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) return false;
    m.Yint[kStateSize] = c[0];
    m.Yint[kStateSize + 1] = c[1];
    m.Yint[kStateSize + 2] = c[2];
    // With the centre of mass as the centre, slot 14 follows it into the new frame (the origin), so the
    // measurement and the display see the body relative to the centre of mass after the shift.
    if (RunSw.Xcm0) {
        m.X[16] = s[0];
        m.Y[16] = s[1];
        m.Z[16] = s[2];
        m.X[14] = m.Y[14] = m.Z[14] = 0;
    }
    return true;
}

// The last body that the centring moves.
int LastCentred()
{
    const MainState& m = Main;
    return m.Nobj_max < kBodies ? m.Nobj_max : kBodies - 1;
}

// How the combination of a step's stages came out (CombineStages, model/stage_loop.inc).
enum class Combined {
    Done,
    NotFinite,  // a number of the new state or of the averaged accelerations is not finite
    NoCentre,   // the centre of the new state is not a finite point
};

#define ORVANE_LEVEL_BODY "model/stage_loop.inc"
#include "model/levels.inc"
#undef ORVANE_LEVEL_BODY

// The stage loop in each layout; a step runs the layout of its stages (StageLayout, model/diffur.h), and
// the stages and their combination for the buffer it makes (StepStages::MakingIndex).
struct StageLevel {
    void (*four[2])(double, double, double, double, StepStages&);
    Combined (*combine[2])(double, StepStages&, bool, MainState&);
    void (*state)(const FlatBodies&, MainState&);
    void (*step)(const StageSet&, const FlatBodies&, MainState&);
};

#define ORVANE_STAGE_LEVEL(l)                                                                                  \
    {                                                                                                          \
        {l::FourStages<0>, l::FourStages<1>}, {l::CombineStages<0>, l::CombineStages<1>}, l::PublishState,     \
            l::PublishStep                                                                                     \
    }
const PerLayout<StageLevel> kStageLevels = {{ORVANE_STAGE_LEVEL(l4x16), ORVANE_STAGE_LEVEL(l4x12),
                                             ORVANE_STAGE_LEVEL(l3x12), ORVANE_STAGE_LEVEL(l1x12)}};
#undef ORVANE_STAGE_LEVEL

const StageLevel& Level() { return kStageLevels[StageLayout()]; }

// The accelerations of the lanes past the slots, which not every right-hand side writes, 0 in the stage
// set k.
void ClearLanesPastSlots(StageSet& k)
{
    for (FlatAccel* a : {&k.a1, &k.a2, &k.a3, &k.a4})
        for (double* row : {a->x, a->y, a->z})
            for (int b = kFlatSlots; b < kFlatRow; ++b) row[b] = 0;
}

// Whether the bodies of Main.Yint are the state that Main.YintLow belongs to (YintLowOf), bit for bit.
bool LowPartsBelong(const MainState& m)
{
    uint64_t differ = 0;
    for (int j = 0; j < kStateSize; ++j)
        differ |= std::bit_cast<uint64_t>(m.Yint[j]) ^ std::bit_cast<uint64_t>(m.YintLowOf[j]);
    return differ == 0;
}

// The state of Main.Yint as the start of the next step (every lane past the bodies 0) with its low parts
// Main.YintLow where they belong to it (LowPartsBelong: whatever set the state otherwise, the state starts
// with none), and the lanes past the slots cleared in the stage set the step makes.
void LoadState(StepStages& st)
{
    const MainState& m = Main;
    st.Start() = FlatFromState(m.Yint);
    st.StartLow() = LowPartsBelong(m) ? FlatFromState(m.YintLow) : FlatBodies{};
    ClearLanesPastSlots(st.Making());
}

// The low parts of the state `s` into Main.YintLow, with the state they belong to (YintLowOf).
void KeepLowParts(const FlatBodies& s, const FlatBodies& low)
{
    MainState& m = Main;
    RowsToState(RowsOf(low), m.YintLow);
    RowsToState(RowsOf(s), m.YintLowOf);
}

// The last step as Main holds it (what PublishStep wrote) into st.Kept(), every lane past the bodies 0, and
// its start into st.End(): the step that a failed step puts back.
void TakeLastStep(StepStages& st)
{
    const MainState& m = Main;
    st.End() = FlatFromState(m.Yint0);
    StageSet& k = st.Kept();
    k = StageSet{};
    FlatAccel* const stage[4] = {&k.a1, &k.a2, &k.a3, &k.a4};
    const decltype(m.Fint1)* const kept[4] = {&m.Fint1, &m.Fint2, &m.Fint3, &m.Fint4};
    for (int b = 0; b < kBodies; ++b) {
        for (int j = 0; j < 4; ++j) {
            stage[j]->x[b] = (*kept[j])[StateIndex(3, b)];
            stage[j]->y[b] = (*kept[j])[StateIndex(4, b)];
            stage[j]->z[b] = (*kept[j])[StateIndex(5, b)];
        }
        k.s4.vx[b] = m.Fint[StateIndex(0, b)];
        k.s4.vy[b] = m.Fint[StateIndex(1, b)];
        k.s4.vz[b] = m.Fint[StateIndex(2, b)];
        k.av.x[b] = m.Fint[StateIndex(3, b)];
        k.av.y[b] = m.Fint[StateIndex(4, b)];
        k.av.z[b] = m.Fint[StateIndex(5, b)];
    }
}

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

// A Runge-Kutta step of Main.dT from st.Start(), with `centre` centred (CombineStages): the new state and
// averaged accelerations kept in `st` (Keep) and put into X .. VZ and AX .. AZ unless a number of them is
// not finite or their centre is not a finite point (then neither is done), and of Main what the step
// itself sets: Trk, dTstage, NDiffur, Nobj, the pass line.
Combined StepFromStart(StepStages& st, bool testTables, bool centre)
{
    MainState& m = Main;
    const double h = m.dT;
    const double t0 = m.Tmod, tMid = m.Tmod + h / 2, tEnd = m.Tmod + h;
    m.NDiffur = 0;
    PrepareStages();

    const StageLevel& level = Level();
    level.four[st.MakingIndex()](h, t0, tMid, tEnd, st);
    const bool classic = m.kodOTO != 1;
    if (classic && testTables) ShowLastStage(st.Making().s4, tEnd, h);

    const Combined made = level.combine[st.MakingIndex()](h, st, centre, m);
    m.Trk = tEnd;
    m.dTstage = h;
    if (StagesCountCalls()) m.NDiffur = 4;
    if (classic) m.Nobj = 33;
    if (made != Combined::Done) return made;
    st.Keep();
    if (classic) NotePassLine();
    return made;
}

// The speed of the chosen body Nvyb after the step, Vpl (m/s).
void ChosenSpeed()
{
    MainState& m = Main;
    if (m.Nvyb >= 0 && m.Nvyb < kBodies) {
        const auto n = static_cast<std::size_t>(m.Nvyb);
        m.Vpl = std::sqrt(m.VX[n] * m.VX[n] + m.VY[n] * m.VY[n] + m.VZ[n] * m.VZ[n]);
    }
}

// The stored history stays in the frame of the current positions.
void ShiftStoredHistory(const double (&c)[3])
{
    MainState& m = Main;
    if (!RetardationTraitsOf(m.kodDX).storedHistory) return;
    auto shift = [](DynMat<double>& a, double d) {
        for (double& v : a.a) v -= d;
    };
    shift(m.XDX3, c[0]);
    shift(m.YDX3, c[1]);
    shift(m.ZDX3, c[2]);
}

// What the run loop carries from one model step to the next: the stages with the state (StepStages), and
// what of it Main lacks. After every step Main holds X .. VZ, AX .. AZ, Yint(66..68) and what the step
// sets itself (StepFromStart); the state's Yint and Vpl are written before every hook the loop calls after
// a step and wherever the loop hands Main on; the step's own keeping (Yint0, Fint, Fint1 .. Fint4) at the output
// interval and at every end of the run. Beside the state it holds the last step made (taken from Main with
// the state where the state comes from Main), which a step that fails puts back whole (PutBack).
struct Carried {
    StepStages st{};
    bool loaded = false;     // Start() is the state of Main.Yint
    bool stateDue = false;   // Main.Yint lacks the state of the last step
    bool keepingDue = false;  // Yint0, Fint, Fint1 .. Fint4 lack the last step's

    void State()
    {
        if (!stateDue) return;
        Level().state(st.Start(), Main);
        ChosenSpeed();
        stateDue = false;
    }
    // Everything of the last step into Main.
    void All()
    {
        State();
        if (loaded) KeepLowParts(st.Start(), st.StartLow());
        if (!keepingDue) return;
        Level().step(st.Kept(), st.End(), Main);
        keepingDue = false;
    }
    // Main's state may have been changed from outside: the next step starts from Main.Yint.
    void Drop()
    {
        All();
        loaded = false;
    }
    // After a step that failed, which kept nothing of its own (StepFromStart): Main as the last good step
    // left it, its state, AX .. AZ, Yint(66..68), Yint0, Fint, Fint1 .. Fint4 and Vpl (the test tables of the
    // failed step write Yint, X .. VZ and Fint), the stage clock at the step's start.
    void PutBack()
    {
        MainState& m = Main;
        Level().state(st.Start(), m);
        KeepLowParts(st.Start(), st.StartLow());
        Level().step(st.Kept(), st.End(), m);
        StateToRows(m.Yint, BodyRowsOf(m));
        if (stateDue) ChosenSpeed();
        m.Trk = m.Tmod;
        m.dTstage = 0;
        stateDue = keepingDue = false;
        loaded = false;
    }
    // A model step and its centring. False on a fault, with Main put back as the last good step left it
    // (PutBack).
    bool Step(bool testTables)
    {
        MainState& m = Main;
        if (!loaded) {
            LoadState(st);
            TakeLastStep(st);
            loaded = true;
        }
        if (StepFromStart(st, testTables, true) != Combined::Done) {
            PutBack();
            return false;
        }
        stateDue = keepingDue = true;
        const double* c = &m.Yint[kStateSize];
        if (c[0] != 0 || c[1] != 0 || c[2] != 0) ShiftStoredHistory({c[0], c[1], c[2]});
        return true;
    }
};

// The state carried by the run loop going, for RunStateToMain; nullptr while no loop runs.
Carried* runningState = nullptr;
// The steps made by the run loops (RunLoopSteps).
int64_t stepsMade = 0;

// One run of the loop: its hooks, the state it carries and its end-year bound, and the parts of a pass,
// each named for the steps of model/run_loop.h it makes. A part that ends the run returns how it ended
// (after End: the state into Main, the end of the run's hook); nothing while the run goes on.
class Run {
public:
    Run(const RunLoopHooks& hooks, Carried& carried) : hooks_(hooks), carried_(carried) {}

    // Before the first step: a test-mode run makes its response and ends; an end year that the run has
    // already passed in its direction of time ends it; the law tables renewed; the end year's bound made.
    std::optional<RunEnd> Start()
    {
        MainState& m = Main;
        if (m.flagTest == 1) {
            if (hooks_.testMode) hooks_.testMode();
            return End(RunEnd::TestMode);
        }
        if (RunSw.endAtYear) {
            m.ErrDate = 0;
            JDToDate(m.JDjpl);
            if (m.ErrDate == 0 && EndYearPassed(m.God, m.GodEnd, m.Napr))
                return Fail(RunEnd::EndYear, EndYearPassedText(m.GodEnd, m.God, m.Napr).c_str(), kRunDateTitle);
        }
        // Settings changed since the law tables were last worked out (while the run was paused) start them
        // again from the motion; so after every event pump (PumpEvents).
        if (hooks_.pressureKinematics) RenewLawTables(StageLayout());
        endYear_.Make();
        return std::nullopt;
    }

    // One pass of the loop: one step and what follows it.
    std::optional<RunEnd> Pass()
    {
        MainState& m = Main;
        if (endYear_.on != RunSw.endAtYear) endYear_.Make();  // the box was changed during the measurement
        const double h = m.dT;  // the step made in this pass
        if (auto end = StepRefused(h)) return end;
        if (m.kodModel != 0) {
            const bool tables = RunSw.testText && TablesShown(hooks_, endYear_, h);
            if (auto end = ModelStep(tables)) return end;
            AfterModelStep(h, tables);
            // Time advances by the step just made, so that the measurement dates the state it sees.
            AdvanceClock(h);
        } else if (auto end = SimulatorStep(h)) {
            return end;
        }
        ++m.Nstep;
        ++stepsMade;
        Measure();
        if (endYear_.on && endYear_.Passed()) return End(RunEnd::EndYear);
        if (m.Nstep < m.NC0) return std::nullopt;
        if (auto end = OutputInterval()) return end;
        return PumpEvents();
    }

private:
    // Every end of the run, whatever its cause: the whole state into Main, the date of the state it ends on,
    // the end of the run's hook.
    RunEnd End(RunEnd why, bool windowLeft = true)
    {
        carried_.All();
        CompleteTables();
        JDToDate(Main.JD);
        Main.kodRunModel = 0;
        if (hooks_.endOfRun) hooks_.endOfRun(windowLeft);
        return why;
    }
    // The end of the run with the loop's message.
    RunEnd Fail(RunEnd why, const char* text, const char* title)
    {
        if (hooks_.message) hooks_.message(text, title);
        else CoreMsg(text, title);
        return End(why);
    }

    // The guards before a step: a step length that is not a positive number is a fault; a step whose date
    // (as AdvanceClock will make it) would leave the calendar's years is not made.
    std::optional<RunEnd> StepRefused(double h)
    {
        const MainState& m = Main;
        if (!(h > 0) || !std::isfinite(h)) return Fail(RunEnd::Fault, kRunFaultText, kRunFaultTitle);
        const double next = m.ModelDate.After(m.JDjpl, m.Napr * h, m.sekD);
        if (!(next >= calendarBegin_ && next < calendarEnd_))
            return Fail(RunEnd::CalendarEnd, kCalendarYears.Message(true).c_str(), kRunDateTitle);
        return std::nullopt;
    }

    // Steps 1 and 2 in the model: the Runge-Kutta step and its centring on the carried state.
    std::optional<RunEnd> ModelStep(bool tables)
    {
        if (!carried_.Step(tables)) return Fail(RunEnd::Fault, kRunFaultText, kRunFaultTitle);
        return std::nullopt;
    }

    // Steps 1, 2 and 5 in the simulator mode: the clock first, for the simulator puts the bodies at the date
    // after the step; then the simulator's step and the centring.
    std::optional<RunEnd> SimulatorStep(double h)
    {
        carried_.Drop();
        const ClockBefore before;
        AdvanceClock(h);
        if (!hooks_.simulatorStep || !hooks_.simulatorStep()) {
            before.Restore();
            return End(RunEnd::Stopped);
        }
        if (!CentreBodies(false)) return Fail(RunEnd::Fault, kRunFaultText, kRunFaultTitle);
        return std::nullopt;
    }

    // Steps 3 and 4: the stored history, the test display and the laws' per-step kinematics.
    void AfterModelStep(double h, bool tables)
    {
        MainState& m = Main;
        ShiftHistory(h, carried_.st.End(), carried_.st.Start());
        if (RunSw.testText && hooks_.testDisplay) {
            carried_.State();
            hooks_.testDisplay(tables);
        }
        if (m.kodPgr != NoPressureLaw::kodPgr) {
            if (hooks_.pressureKinematics) {
                carried_.State();
                hooks_.pressureKinematics(StageLayout());
            }
            m.dTprev = m.dT;
        }
    }

    // Step 6: the centre of the measurement; the measurement itself, while it is ticked, chooses the next
    // step. The last degree before longitude 0 in the direction of time takes the fine step too.
    void Measure()
    {
        MainState& m = Main;
        m.Ncentr = 15;
        if (RunSw.Xsol0) m.Ncentr = 0;
        if (RunSw.Xzem0) m.Ncentr = 3;
        if (RunSw.Xcm0) m.Ncentr = 14;
        measuredLast = false;
        if (!(m.Nvyb >= 0 && m.Nvyb < kBodies)) return;
        const auto n = static_cast<std::size_t>(m.Nvyb), c = static_cast<std::size_t>(m.Ncentr);
        m.DZrel(c, n) = m.Z[n] - m.Z[c];
        measuredLast = RunSw.measure && hooks_.measureStep;
        if (measuredLast) {
            if (!hooks_.measureSeesBodiesOnly) carried_.State();
            hooks_.measureStep();
        }
        if (m.Napr < 0 ? m.LongRel[n] < 1 : m.LongRel[n] > 359) m.dT = m.dT0 / m.StepDiv;
    }

    // Step 8, every NC0 steps: the whole state into Main, which the window reads and may change from here to
    // the next step; the output interval; the end on kodStop, or on an end year read there that the run has
    // already passed.
    std::optional<RunEnd> OutputInterval()
    {
        MainState& m = Main;
        m.Nstep = 0;
        carried_.Drop();
        CompleteTables();
        JDToDate(m.JD);  // the date is shown and written here
        if (hooks_.outputInterval && !hooks_.outputInterval()) return End(RunEnd::NoWindow, false);
        if (m.kodStop == 1) return End(RunEnd::Stopped);
        endYear_.Make();
        if (endYear_.on && endYear_.Passed()) return End(RunEnd::EndYear);
        return std::nullopt;
    }

    // Step 8, after an output interval that did not end the run: the event pump, then the law tables and
    // the end year's bound for the settings it may have changed.
    std::optional<RunEnd> PumpEvents()
    {
        if (hooks_.pumpEvents && !hooks_.pumpEvents()) return End(RunEnd::NoWindow, false);
        if (hooks_.pressureKinematics) RenewLawTables(StageLayout());
        endYear_.Make();
        return std::nullopt;
    }

    const RunLoopHooks& hooks_;
    Carried& carried_;
    EndYearBound endYear_;
    const double calendarBegin_ = kCalendarYears.BeginJD(), calendarEnd_ = kCalendarYears.EndJD();
};

}  // namespace

bool RungeKuttaStep(bool testTables)
{
    // The step's buffers; the state and its low parts come from Main at every call and go back to it (a
    // step that failed leaves its start there, with the low parts that belong to it).
    static StepStages st;
    MainState& m = Main;
    LoadState(st);
    if (StepFromStart(st, testTables, false) == Combined::NotFinite) {
        Level().step(st.Making(), st.Start(), m);
        RestoreStepStart();
        return false;
    }
    Level().state(st.Start(), m);
    KeepLowParts(st.Start(), st.StartLow());
    ChosenSpeed();
    Level().step(st.Kept(), st.End(), m);
    return true;
}

bool CentreBodies(bool model)
{
    MainState& m = Main;
    double c[3];
    if (!ChosenCentre(m.X.data(), m.Y.data(), m.Z.data(), model, c)) return false;
    if (c[0] == 0 && c[1] == 0 && c[2] == 0) return true;
    const int last = LastCentred();
    for (int b = 0; b <= last; ++b) {
        m.X[b] -= c[0];
        m.Y[b] -= c[1];
        m.Z[b] -= c[2];
        m.Yint[StateIndex(0, b)] = m.X[b];
        m.Yint[StateIndex(1, b)] = m.Y[b];
        m.Yint[StateIndex(2, b)] = m.Z[b];
    }
    ShiftStoredHistory(c);
    return true;
}

bool EndYearPassed(int32_t god, int32_t godEnd, int16_t napr)
{
    if (napr < 0) return god < godEnd;
    return static_cast<int64_t>(god) >= static_cast<int64_t>(godEnd) + 1;
}

std::string EndYearPassedText(int32_t godEnd, int32_t god, int16_t napr)
{
    return "Год окончания " + std::to_string(godEnd) + " уже пройден: время идет " + (napr < 0 ? "назад" : "вперед") +
           " от " + std::to_string(god) + " года";
}

RunEnd RunLoop(const RunLoopHooks& hooks)
{
    if (RunLoopActive()) return RunEnd::Busy;
    Main.kodRunModel = 1;
    ++ModelLoopEntries;
    Carried carried;
    runningState = &carried;
    struct Release {
        Carried& carried;
        ~Release()
        {
            carried.All();  // a hook that threw ended the run without Run::End
            runningState = nullptr;
            CompleteKinematics();
            Main.kodRunModel = 0;
            KeepRunState();
        }
    } release{carried};  // also when a hook throws
    Run run(hooks, carried);
    if (auto end = run.Start()) return *end;
    for (;;)
        if (auto end = run.Pass()) return *end;
}

int64_t RunLoopSteps() { return stepsMade; }

void RunStateToMain()
{
    if (runningState) runningState->State();
}
