#include "model/diffur.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>
#include <iterator>
#include <string>
#include <type_traits>

#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "model/cpu_level.h"
#include "model/oto_pair.h"
#include "model/pressure.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
#include "model/pull_formulas.h"
#include "model/retardations.h"
#include "model/run_switches.h"
#include "model/step_caches.h"
#include "model/vec4.h"

namespace {

constexpr int kP = kFlatSlots;

const char* const kPassLine = " число итераций DX=  2";

enum class Kind { Newton, Retarded, Oto };

// What the four stages of a step share, taken from Main once per step.
struct Stages {
    Kind kind = Kind::Newton;
    RetardationKernel geo = kNoTrace;  // the retardation's kernel (model/retardations.h)
    bool retards = false;  // the retardation takes the sources at their traces (model/retardations.h)
    double delay = 0;      // and its delay δ (model/retardations.h)
    LawKind law = LawKind::kNone;  // what the law does with the pull (model/pressure_laws.h)
    bool counts = false;   // a law is on: the stages count NDiffur
    PullExponent pull = kSquareLaw;  // the exponent PowR
    double ic = 0;         // 1 / Vgr, or 0 with a gravity speed of 0
    double traceIc = 0;    // δ ic: the trace by the motion lies δ travel times back
    Layout layout = Layout::k1x12;  // the layout of this kind of stage (model/cpu_level.h)
    LawConstants lawConstants{1, 0, 0, false};  // with a law: the gravity speed, k1, k2, flagLV
    alignas(64) double ax[kP], ay[kP], az[kP];  // the kept accelerations AX .. AZ
    // The weights of the pairs, kept in the step's caches (model/step_caches.h): (receiver, source) G m_source
    // when the source pulls the receiver, else 0; (source, receiver) the same; in rows of receiver lanes
    // (lanes past the bodies 0), with 1 where the weight is 0 (added to the square distance: a finite
    // stand-in); G m of every slot.
    const double (&wS)[kBodies][kP] = StepCachesNow().wS;
    const double (&wN)[kBodies][kRowSlots] = StepCachesNow().wN;
    const double (&padN)[kBodies][kRowSlots] = StepCachesNow().padN;
    const double (&gm)[kP] = StepCachesNow().gm;
};
Stages g;

// ---------------------------------------------------------------------------------------------------
// Newton's pull (model/newton_lanes.inc), the post-Newtonian one (model/oto_stage.inc) and, finite speed
// on, the retarded stages (model/retarded_stages.inc), compiled for the four layouts of model/cpu_level.h;
// each kind of stage runs the layout that was fastest at its first evaluation. No layout fuses a product
// into a sum (model/lane_ops.inc), so every layout gives the same numbers.

#define ORVANE_LEVEL_BODY "model/diffur_levels.inc"
#include "model/levels.inc"
#undef ORVANE_LEVEL_BODY

struct Level {
    void (*newton)(const FlatBodies&, FlatAccel&);
    void (*oto)(const FlatBodies&, FlatAccel&);
    void (*stage)(const FlatBodies&, int, double, FlatAccel&);
    void (*shown)(const FlatBodies&, int, double, FlatAccel&);  // with every table written
};

const PerLayout<Level> kEntries = {{
    {l4x16::NewtonStage, l4x16::OtoStage, l4x16::RetardedStage, l4x16::RetardedStageShown},
    {l4x12::NewtonStage, l4x12::OtoStage, l4x12::RetardedStage, l4x12::RetardedStageShown},
    {l3x12::NewtonStage, l3x12::OtoStage, l3x12::RetardedStage, l3x12::RetardedStageShown},
    {l1x12::NewtonStage, l1x12::OtoStage, l1x12::RetardedStage, l1x12::RetardedStageShown},
}};

// The kinds of right-hand side whose layouts are chosen apart: Newton's pull, the post-Newtonian one, and
// the retarded stages by retardation (one per entry of model/retardations.h, by its place there) and what
// the law does with the pull; each with the exponent 2 or another (a power, whose cost is another).
constexpr const char* kLawKindNames[] = {"no law", "scaling law", "Lienard-Wiechert"};
constexpr int kLawKinds = static_cast<int>(std::size(kLawKindNames));
static_assert(static_cast<int>(LawKind::kNone) == 0 && static_cast<int>(LawKind::kReplaces) == kLawKinds - 1,
              "a name for each of what a law does with the pull");
constexpr int kPullKinds = 2 + Retardations::size * kLawKinds;
constexpr int kStageKinds = 2 * kPullKinds;

// The kind of the stages; `retardation` the place of the retardation in its table.
int StageKindOf(Kind kind, int retardation, LawKind law, bool square)
{
    const int pull =
        kind == Kind::Newton ? 0 : (kind == Kind::Oto ? 1 : 2 + retardation * kLawKinds + static_cast<int>(law));
    return 2 * pull + (square ? 0 : 1);
}

std::string StageKindName(int key)
{
    const int pull = key / 2;
    std::string name = pull == 0 ? "Newtonian" : "post-Newtonian";
    if (pull >= 2)
        name = "DX" + std::to_string(kRetardationOptions[(pull - 2) / kLawKinds].kodDX) + " " +
               kLawKindNames[(pull - 2) % kLawKinds];
    return name + (key % 2 != 0 ? ", PowR other than 2" : "");
}

// The state the layouts are timed on: that in Main.Yint where its bodies are apart and finite, else bodies
// spread as the planets are (a state of coinciding or unset bodies would time the arithmetic of infinities).
FlatBodies TimingState()
{
    FlatBodies s = FlatFromState(Main.Yint);
    bool apart = true;
    for (int i = 0; i < kBodies; ++i)
        for (int k = i + 1; k < kBodies; ++k) {
            const double r2 = SquaredLength(s.x[k] - s.x[i], s.y[k] - s.y[i], s.z[k] - s.z[i]);
            apart = apart && r2 > 0 && r2 < 1e300;
        }
    if (apart) return s;
    for (int b = 0; b < kBodies; ++b) {
        const double r = 6e10 * (b + 1), v = 4e4 / std::sqrt(b + 1.0), phi = 2.4 * b;
        s.x[b] = r * std::cos(phi), s.y[b] = r * std::sin(phi), s.z[b] = 1e-3 * r;
        s.vx[b] = -v * std::sin(phi), s.vy[b] = v * std::cos(phi), s.vz[b] = 0;
    }
    return s;
}

// The layout each kind runs, chosen at its first evaluation by timing the kind's evaluation in each layout
// on the state of TimingState (a middle stage: what it reads is the state, the step's caches and the
// tables the kinematics keep, and it writes nothing but its accelerations).
Layout LayoutOfKind(int key)
{
    static signed char chosen[kStageKinds] = {};  // the layout + 1, 0 before the first evaluation
    if (chosen[key] == 0) {
        const FlatBodies s = TimingState();
        const double trk = Main.Tmod + Main.dT / 2;
        FlatAccel a{};
        const Layout l = FastestLayout(StageKindName(key).c_str(), [&](Layout t) {
            const Level& e = kEntries[t];
            if (key / 2 == 0)
                e.newton(s, a);
            else if (key / 2 == 1)
                e.oto(s, a);
            else
                e.stage(s, 2, trk, a);
        });
        chosen[key] = static_cast<signed char>(static_cast<int>(l) + 1);
    }
    return static_cast<Layout>(chosen[key] - 1);
}

}  // namespace

void UnpackStage()
{
    MainState& m = Main;
    StateToRows(m.Yint, BodyRowsOf(m));
    for (int j = 0; j < kStateVel; ++j) m.Fint[j] = m.Yint[kStateVel + j];
}

void StoreStageAccelerations(const FlatAccel& a)
{
    MainState& m = Main;
    for (int b = 0; b < kBodies; ++b) {
        m.Fint[StateIndex(3, b)] = a.x[b];
        m.Fint[StateIndex(4, b)] = a.y[b];
        m.Fint[StateIndex(5, b)] = a.z[b];
    }
}

namespace {

std::string Line3(const char* a, double x, const char* b, double y, const char* c, double z)
{
    return a + NumText(x) + b + NumText(y) + c + NumText(z);
}

// The pull of source i on receiver k across the separation d = (dx, dy, dz) of k from i (m) by Newton's law
// with the exponent n = PowR and no gravity pressure, as the pair tables give it: F = PairOn(i, k) G m_i m_k
// / |d|^n (N), 0 for a pair without pull. The test lines show it for the instantaneous separation (line 10)
// and, with a law on, for the retarded one of the tables (lines 5 and 15), where Fik holds the law's value.
double PullBeforePressure(int i, int k, double dx, double dy, double dz)
{
    const MainState& m = Main;
    if (m.PairOn(i, k) == 0) return 0;
    const double r2 = SquaredLength(dx, dy, dz), r = std::sqrt(r2);
    return PullPerMetre(m.gamma * m.mPl[i], r2, r, PullExponentOf(m.PowR)) * m.mPl[k] * r;
}

bool TestPairValid()
{
    return Main.N1 >= 0 && Main.N1 < kBodies && Main.N2 >= 0 && Main.N2 < kBodies && Main.N1 != Main.N2;
}

int StageOfCount(int n)
{
    if (n == 2 || n == 3 || n == 4) return n;
    return 1;
}

// One evaluation by the shared protocol on the state X .. VZ unpacked from Yint.
void Evaluate(bool tables)
{
    MainState& m = Main;
    PrepareStages();
    const FlatBodies s = FlatFromState(m.Yint);  // the state just unpacked into X .. VZ
    FlatAccel a{};
    int stage = 1;
    if (g.counts) {
        m.NDiffur = static_cast<int16_t>(m.NDiffur + 1);
        stage = StageOfCount(m.NDiffur);
    }
    if (tables && g.kind != Kind::Oto) {
        if (g.law != LawKind::kNone && m.flagDRdt == 1) PressureReferenceAngles();
        kEntries[g.layout].shown(s, stage, m.Trk, a);
    } else {
        StageAccelerations(s, stage, m.Trk, a);
    }
    StoreStageAccelerations(a);
}

}  // namespace

void PrepareStages()
{
    const MainState& m = Main;
    g.kind = m.kodOTO == 1 ? Kind::Oto : (m.kodVgr != 0 ? Kind::Retarded : Kind::Newton);
    const RetardationTraits& retardation = RetardationTraitsOf(m.kodDX);
    g.geo = g.kind == Kind::Retarded ? retardation.geo : kNoTrace;
    g.retards = retardation.retards;
    g.delay = retardation.delay;
    g.counts = g.kind == Kind::Retarded && m.kodPgr != NoPressureLaw::kodPgr;
    g.law = g.counts ? PressureLawKind(m.kodPgr) : LawKind::kNone;
    if (g.law != LawKind::kNone) g.lawConstants = LawConstants(m.Vgr, m.kPgr1, m.kPgr2, m.flagLV == 1);
    // With no retardation of the positions and no law the finite speed changes nothing of the pull: it is
    // Newton's, by the same arithmetic (the tables of "текст теста" are still those of the finite speed).
    if (g.kind == Kind::Retarded && !KernelRetards(g.geo) && g.law == LawKind::kNone) g.kind = Kind::Newton;
    g.pull = PullExponentOf(m.PowR);
    g.ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    g.traceIc = TraceInverseSpeed(g.ic, g.delay);
    for (int b = 0; b < kBodies; ++b) {
        g.ax[b] = m.AX[b];
        g.ay[b] = m.AY[b];
        g.az[b] = m.AZ[b];
    }
    RefreshStepCaches();  // before the layout: the first choice of one times the stages on the caches
    g.layout = LayoutOfKind(StageKindOf(g.kind, RetardationIndexOf(m.kodDX), g.law, g.pull.square));
}

Layout StageLayout() { return g.layout; }

void NotePassLine()
{
    MainState& m = Main;
    if (m.kodVgr != 0 && g.retards && m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;
}

bool StagesCountCalls() { return g.counts; }

void NewtonAccelerations(const FlatBodies& s, FlatAccel& a)
{
    kEntries[LayoutOfKind(StageKindOf(Kind::Newton, 0, LawKind::kNone, g.pull.square))].newton(s, a);
}

void OtoAccelerations(const FlatBodies& s, FlatAccel& a)
{
    kEntries[LayoutOfKind(StageKindOf(Kind::Oto, 0, LawKind::kNone, g.pull.square))].oto(s, a);
}

void StageAccelerations(const FlatBodies& s, int stage, double trk, FlatAccel& a)
{
    const Level& e = kEntries[g.layout];
    switch (g.kind) {
        case Kind::Newton: e.newton(s, a); break;
        case Kind::Oto: e.oto(s, a); break;
        case Kind::Retarded: e.stage(s, stage, trk, a); break;
    }
}

void DiffurWithTables()
{
    MainState& m = Main;
    const bool test = RunSw.testText;
    const bool testPair = test && TestPairValid();
    const int n1 = m.N1, n2 = m.N2;
    UnpackStage();
    if (m.kodOTO == 1) {  // the post-Newtonian model writes no test line and no snapshot
        Evaluate(false);
        return;
    }

    // Instantaneous pull of the test pair (line 10).
    if (testPair) {
        const double dx = m.X[n2] - m.X[n1], dy = m.Y[n2] - m.Y[n1], dz = m.Z[n2] - m.Z[n1];
        const double r = std::sqrt(SquaredLength(dx, dy, dz));
        m.TxtArr[10] = Line3("F12=   ", PullBeforePressure(n1, n2, dx, dy, dz), "    R12=   ", r, "    T12=   ",
                             m.Vgr != 0 ? r / m.Vgr : 0.0);
    }

    Evaluate(true);
    NotePassLine();

    if (test) {
        if (testPair) {
            m.TxtArr[1] = Line3("X1=  ", m.X[n1], "       Y1=  ", m.Y[n1], "       Z1=  ", m.Z[n1]);
            m.TxtArr[2] = Line3("X1zap=  ", m.X[n2] - m.DXrel(n1, n2), "     Y1zap=  ", m.Y[n2] - m.DYrel(n1, n2),
                                "     Z1zap=  ", m.Z[n2] - m.DZrel(n1, n2));
            m.TxtArr[3] = Line3("VX1=  ", m.VX[n1], "      VY1=  ", m.VY[n1], "      VZ1=  ", m.VZ[n1]);
            // Lines 5 and 15: the pull of the retarded pair before the gravity pressure (the tables' Fik without
            // a law; with one, Fik is the law's value and the pull is taken from the tables' separation).
            const auto pull = [&m](int i, int k) {
                if (g.law == LawKind::kNone) return m.Fik(i, k);
                return PullBeforePressure(i, k, m.DXrel(i, k), m.DYrel(i, k), m.DZrel(i, k));
            };
            m.TxtArr[5] = Line3("F12=   ", pull(n1, n2), "    R12=   ", m.Rik(n1, n2), "    T12=   ", m.Tik(n1, n2));
            m.TxtArr[11] = Line3("X2=  ", m.X[n2], "       Y2=  ", m.Y[n2], "       Z2=  ", m.Z[n2]);
            m.TxtArr[12] = Line3("X2zap=  ", m.X[n1] - m.DXrel(n2, n1), "     Y2zap=  ", m.Y[n1] - m.DYrel(n2, n1),
                                 "     Z2zap=  ", m.Z[n1] - m.DZrel(n2, n1));
            m.TxtArr[13] = Line3("VX2=  ", m.VX[n2], "      VY2=  ", m.VY[n2], "      VZ2=  ", m.VZ[n2]);
            m.TxtArr[15] = Line3("F21=   ", pull(n2, n1), "    R21=   ", m.Rik(n2, n1), "    T21=   ", m.Tik(n2, n1));
            if (g.law != LawKind::kNone && m.flagDRdt == 1) {
                m.TxtArr[4] = Line3("VX1zap=  ", m.VXzap(n1, n2), "    VY1zap=  ", m.VYzap(n1, n2), "   VZ1zap=  ",
                                    m.VZzap(n1, n2));
                m.TxtArr[14] = Line3("VX2zap=  ", m.VXzap(n2, n1), "     VY2zap=  ", m.VYzap(n2, n1),
                                     "     VZ2zap=  ", m.VZzap(n2, n1));
            }
        }
        // Snapshot for the pair test bench: the stage state and the accelerations kept at the last step.
        for (int b = 0; b < kBodies; ++b) {
            Stat.XJ[b] = m.X[b];
            Stat.YJ[b] = m.Y[b];
            Stat.ZJ[b] = m.Z[b];
            Stat.VXJ[b] = m.VX[b];
            Stat.VYJ[b] = m.VY[b];
            Stat.VZJ[b] = m.VZ[b];
            Stat.XJ[kBodies + b] = m.AX[b];
            Stat.YJ[kBodies + b] = m.AY[b];
            Stat.ZJ[kBodies + b] = m.AZ[b];
        }
    }
    m.Nobj = 33;
}

void Diffur()
{
    MainState& m = Main;
    if (RunSw.testText && m.kodOTO != 1) {
        DiffurWithTables();
        return;
    }
    UnpackStage();
    Evaluate(false);
    if (m.kodOTO != 1) {
        NotePassLine();
        m.Nobj = 33;
    }
}
