// Speed of the model: its step without windows, and the modelling window's own runs as a user starts them.
//   - microseconds per fourth-order Runge-Kutta step of the 11 bodies with each right-hand side, the step
//     made one call at a time (RungeKuttaStep, which no window runs) and the run loop's step (no hooks but
//     the laws' kinematics: no measurement, no window), at the settings that the modelling window loads
//     (ModelWindowDefaults, model/run_setup.h: among them flagDRdt = 1 and flagEfull = 1) plus each law's
//     own switches, against a hand-tuned reference step written here (the bound on the ratio is the run
//     loop's);
//   - whole runs of the modelling window (model/Form2.h), offscreen, Newtonian, DX2 + Lienard-Wiechert and
//     DX3 + Lienard-Wiechert (k1 = k2 = 1, the finite speed on): the window opened from the start window as
//     the program opens it, its boxes as they open ("Найти показатели планеты" with Mercury ticked, so the
//     orbit measurement runs after every step and picks the fine step dT0 / StepDiv near the apsides and
//     nodes; "Анимация" on; step 3600 s, divisor 1000; output every 1000 steps; the Sun as the centre;
//     "закончить в" ticked; no file), the law put in as a user puts it ("Vgr=Vsv *" ticked for the finite
//     speed; the formula, k1, k2 and the retardation chosen in "Дополнительные параметры" and applied), the
//     end year typed and "Начать" clicked. Each run's seconds on the core from the click to its return (the
//     set-up, every step with the window's hooks, the output intervals with their drawing and event pumps,
//     the final display), its steps as the run loop counts them (RunLoopSteps), microseconds per step, and
//     the ratio of the two Lienard-Wiechert runs. This is the figure a user's run gets.
//     The rounds run 1.5 January 1801 to the end of 1820 (83 revolutions of Mercury, a tenth of the default
//     run's 200 years) to keep this program short. They make more fine steps per model year than the whole
//     default run, but every step is the same work of the model and the window, so the time per step is
//     that of the 200-year run: the default run itself, 1801 to the end of 2000 in the window, is run once
//     (Newtonian, between two measurements of its limit) and its time per step given against the rounds'
//     median;
//   - one experiment of a plan's series as the optimisation window's series sets it up and runs it (DX2 +
//     Lienard-Wiechert, the finite speed, the factors at the plan's centre, 1801 to the end of 2000) with the
//     orbit measurement of Mercury on, as the window's hook calls it after every step: the measurement picks
//     the fine step near the apsides and nodes, so such a run makes about 14 times the steps of a run
//     without it. The orbit records the window would write are counted, not written. 25 times its time is
//     the time of a 25-run plan. When the run would take much longer than the rest of this program (a slow
//     layout named by ORVANE_CPU_LEVEL), only its first model years are run and the plan's time is
//     extrapolated from them by model years, as the line says.
// The window runs are made in several rounds, one after the other in each round, and each figure is given as
// min / median / max over the rounds.
//
// Run it pinned to one core:
//   taskset -c 3 build/bench/model_bench [--limit DIR]
// With --limit DIR (DIR a folder holding run.sh, the machine-limit tool: `bash DIR/run.sh` prints
// "limit ns/step=N" for the Newtonian step, `bash DIR/run.sh --law` the same for DX2 + Lienard-Wiechert)
// it runs the tool itself, on the same core (the tool inherits the pinning), in every round between the
// runs: the Newtonian limit before and after the Newtonian window run, the Lienard-Wiechert limit before,
// between and after the two Lienard-Wiechert window runs, and again around the default run and the plan's
// experiment. A core's speed drifts by some 15-20 % within minutes on a shared machine, so each run is
// compared with the limit measured next to it: its time per step is divided by the mean of the limits just
// before and just after it, and these paired ratios are given as min / median / max over the rounds. The
// Newtonian tool times by the wall clock, which another program on the same core lengthens: each of its
// figures here is the lower of two measurements in a row. Each round also gives the share of the wall-clock
// time its runs had the core (times on the core over wall times): well below 100 % the core was shared.
// Without --limit nothing outside this build is needed and no ratio to the limit is printed.
//
// Without ORVANE_CPU_LEVEL set, it first runs itself once with ORVANE_CPU_LEVEL naming each layout the
// processor offers (4/16, 4/12, 3/12, 1/12: model/cpu_level.h; a second or so each) for one line per
// right-hand side in that layout, then gives its full report with each kind of step in the layout it
// measured fastest, and the times of that measurement and the choices. With the variable set (a cap or a
// layout) it gives the full report under it only. The variable is read by the model's own reader: a value
// that is neither a cap nor a layout caps nothing and is reported.
//
// Before timing, the reference and the model's Newtonian step integrate 2000 steps from the same state;
// their positions must agree to 1e-10 of each body's distance, or the program stops with a message.
//
// The windows run offscreen in a workspace of this build laid out for the run (bench/bench_support.h); a
// message box is answered and printed. It prints the processor's model name, the load average of the
// machine at its start and end, and its own duration (a full run with --limit takes three to four minutes on
// a shared AMD EPYC core).

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <immintrin.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "bench/bench_support.h"
#include "bench/model_laws.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/Form23.h"
#include "model/cpu_level.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "tests/model/initial_state.h"
#include "tests/model/model_fixture.h"

namespace {

using model_fixture::kB;

// Time on this thread's core (the machine may be shared: waiting for the core does not count).
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec * 1e-9;
    }
};

double Seconds(double a, double b) { return b - a; }

// The reference: a Runge-Kutta step of the same bodies, masses and pair switches, tuned by hand for
// the vector unit. The receiving bodies lie in the vector lanes (16 with 512-bit vectors: the 11 bodies
// and 5 padding lanes; 12 with 256-bit vectors and without them), the sources in the outer loop: for
// each source its position is broadcast to every lane, a row of weights G m_source per receiving lane
// (0 where the pair does not interact, where the source is the receiver itself and in the padding
// lanes) scales the pull, and a row of stand-ins (1 where the weight is 0, else 0) added to the squared
// distance keeps every lane finite, so there is no branch and no sum across the lanes. The inverse cube
// comes from one square root and one division; the four stages run on local flat arrays. Three builds
// of the step (x86-64-v4 with 512-bit vectors, x86-64-v3 with 256-bit vectors, and the baseline), the
// one run chosen at start-up from the processor, capped by ORVANE_CPU_LEVEL as the model is.
constexpr int kL = 16;

struct Reference {
    alignas(64) double w[kB][kL] = {};    // (source, receiving lane): G m_source where the source pulls, else 0
    alignas(64) double pad[kB][kL] = {};  // (source, receiving lane): 1 where the weight is 0, else 0
    alignas(64) double x[3][kL] = {}, v[3][kL] = {};
};

using StageArrays = double[3][kL];

// The bookkeeping of stage `s` (0..3) once its accelerations `a` at the stage state (p, u) are known:
// adds the stage's derivative to the sums (weights 1 2 2 1) and puts the next stage's state in (p, u).
// Plain loops: inlined into each processor level's step and vectorised there.
template <int L>
__attribute__((always_inline)) inline void StageSums(const Reference& r, int s, double h, StageArrays& p, StageArrays& u,
                                                     const StageArrays& a, StageArrays& sx, StageArrays& sv)
{
    const double wt = s == 0 || s == 3 ? 1.0 : 2.0;
    const double f = s == 2 ? h : 0.5 * h;  // the next stage at y + f y'
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < L; ++b) {
            const double uc = u[c][b], ac = a[c][b];
            if (s == 0) {
                sx[c][b] = uc;
                sv[c][b] = ac;
            } else {
                sx[c][b] += wt * uc;
                sv[c][b] += wt * ac;
            }
            p[c][b] = r.x[c][b] + f * uc;
            u[c][b] = r.v[c][b] + f * ac;
        }
}

template <int L>
__attribute__((always_inline)) inline void EndOfStep(Reference& r, double h, const StageArrays& sx, const StageArrays& sv)
{
    const double h6 = h / 6;
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < L; ++b) {
            r.x[c][b] += h6 * sx[c][b];
            r.v[c][b] += h6 * sv[c][b];
        }
}

#pragma GCC push_options
#pragma GCC target("arch=x86-64-v4,prefer-vector-width=512")
namespace level4 {

// The square root of every lane (the form with a source operand: the plain one trips -Wuninitialized).
__attribute__((always_inline)) inline __m512d Sqrt(__m512d q) { return _mm512_mask_sqrt_pd(q, __mmask8(0xff), q); }

// Lanes 0..7 and 8..15 in two 512-bit vectors per coordinate.
__attribute__((always_inline)) inline void Accel(const Reference& r, const StageArrays& p, StageArrays& a)
{
    const __m512d x0 = _mm512_load_pd(p[0]), x1 = _mm512_load_pd(p[0] + 8);
    const __m512d y0 = _mm512_load_pd(p[1]), y1 = _mm512_load_pd(p[1] + 8);
    const __m512d z0 = _mm512_load_pd(p[2]), z1 = _mm512_load_pd(p[2] + 8);
    __m512d ax0 = _mm512_setzero_pd(), ax1 = ax0, ay0 = ax0, ay1 = ax0, az0 = ax0, az1 = ax0;
#pragma GCC unroll 11
    for (int j = 0; j < kB; ++j) {
        const __m512d bx = _mm512_set1_pd(p[0][j]), by = _mm512_set1_pd(p[1][j]), bz = _mm512_set1_pd(p[2][j]);
        const __m512d dx0 = bx - x0, dx1 = bx - x1, dy0 = by - y0, dy1 = by - y1, dz0 = bz - z0, dz1 = bz - z1;
        __m512d q0 = _mm512_fmadd_pd(dx0, dx0, _mm512_load_pd(r.pad[j]));
        __m512d q1 = _mm512_fmadd_pd(dx1, dx1, _mm512_load_pd(r.pad[j] + 8));
        q0 = _mm512_fmadd_pd(dy0, dy0, q0);
        q1 = _mm512_fmadd_pd(dy1, dy1, q1);
        q0 = _mm512_fmadd_pd(dz0, dz0, q0);
        q1 = _mm512_fmadd_pd(dz1, dz1, q1);
        const __m512d f0 = _mm512_load_pd(r.w[j]) / (q0 * Sqrt(q0));
        const __m512d f1 = _mm512_load_pd(r.w[j] + 8) / (q1 * Sqrt(q1));
        ax0 = _mm512_fmadd_pd(f0, dx0, ax0);
        ax1 = _mm512_fmadd_pd(f1, dx1, ax1);
        ay0 = _mm512_fmadd_pd(f0, dy0, ay0);
        ay1 = _mm512_fmadd_pd(f1, dy1, ay1);
        az0 = _mm512_fmadd_pd(f0, dz0, az0);
        az1 = _mm512_fmadd_pd(f1, dz1, az1);
    }
    _mm512_store_pd(a[0], ax0);
    _mm512_store_pd(a[0] + 8, ax1);
    _mm512_store_pd(a[1], ay0);
    _mm512_store_pd(a[1] + 8, ay1);
    _mm512_store_pd(a[2], az0);
    _mm512_store_pd(a[2] + 8, az1);
}

__attribute__((noinline)) void Step(Reference& r, double h)
{
    alignas(64) double p[3][kL], u[3][kL], a[3][kL], sx[3][kL], sv[3][kL];
    std::memcpy(p, r.x, sizeof p);
    std::memcpy(u, r.v, sizeof u);
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        Accel(r, p, a);
        StageSums<kL>(r, s, h, p, u, a, sx, sv);
    }
    EndOfStep<kL>(r, h, sx, sv);
}

}  // namespace level4
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("arch=x86-64-v3")
namespace level3 {

// Lanes 0..11 in three 256-bit vectors per coordinate.
__attribute__((always_inline)) inline void Accel(const Reference& r, const StageArrays& p, StageArrays& a)
{
    __m256d x[3], y[3], z[3], ax[3], ay[3], az[3];
    for (int l = 0; l < 3; ++l) {
        x[l] = _mm256_load_pd(p[0] + 4 * l);
        y[l] = _mm256_load_pd(p[1] + 4 * l);
        z[l] = _mm256_load_pd(p[2] + 4 * l);
        ax[l] = ay[l] = az[l] = _mm256_setzero_pd();
    }
#pragma GCC unroll 11
    for (int j = 0; j < kB; ++j) {
        const __m256d bx = _mm256_set1_pd(p[0][j]), by = _mm256_set1_pd(p[1][j]), bz = _mm256_set1_pd(p[2][j]);
#pragma GCC unroll 3
        for (int l = 0; l < 3; ++l) {
            const __m256d dx = bx - x[l], dy = by - y[l], dz = bz - z[l];
            __m256d q = _mm256_fmadd_pd(dx, dx, _mm256_load_pd(r.pad[j] + 4 * l));
            q = _mm256_fmadd_pd(dy, dy, q);
            q = _mm256_fmadd_pd(dz, dz, q);
            const __m256d f = _mm256_load_pd(r.w[j] + 4 * l) / (q * _mm256_sqrt_pd(q));
            ax[l] = _mm256_fmadd_pd(f, dx, ax[l]);
            ay[l] = _mm256_fmadd_pd(f, dy, ay[l]);
            az[l] = _mm256_fmadd_pd(f, dz, az[l]);
        }
    }
    for (int l = 0; l < 3; ++l) {
        _mm256_store_pd(a[0] + 4 * l, ax[l]);
        _mm256_store_pd(a[1] + 4 * l, ay[l]);
        _mm256_store_pd(a[2] + 4 * l, az[l]);
    }
}

__attribute__((noinline)) void Step(Reference& r, double h)
{
    alignas(64) double p[3][kL], u[3][kL], a[3][kL], sx[3][kL], sv[3][kL];
    std::memcpy(p, r.x, sizeof p);
    std::memcpy(u, r.v, sizeof u);
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        Accel(r, p, a);
        StageSums<12>(r, s, h, p, u, a, sx, sv);
    }
    EndOfStep<12>(r, h, sx, sv);
}

}  // namespace level3
#pragma GCC pop_options

namespace level1 {

// Lanes 0..11 as plain loops (two doubles to a vector on the baseline processor).
__attribute__((always_inline)) inline void Accel(const Reference& r, const StageArrays& p, StageArrays& a)
{
    alignas(64) double ax[12] = {}, ay[12] = {}, az[12] = {};
    for (int j = 0; j < kB; ++j) {
        const double bx = p[0][j], by = p[1][j], bz = p[2][j];
        for (int i = 0; i < 12; ++i) {
            const double dx = bx - p[0][i], dy = by - p[1][i], dz = bz - p[2][i];
            const double q = r.pad[j][i] + dx * dx + dy * dy + dz * dz;
            const double f = r.w[j][i] / (q * std::sqrt(q));
            ax[i] += f * dx;
            ay[i] += f * dy;
            az[i] += f * dz;
        }
    }
    for (int i = 0; i < 12; ++i) {
        a[0][i] = ax[i];
        a[1][i] = ay[i];
        a[2][i] = az[i];
    }
}

__attribute__((noinline)) void Step(Reference& r, double h)
{
    alignas(64) double p[3][kL], u[3][kL], a[3][kL], sx[3][kL], sv[3][kL];
    std::memcpy(p, r.x, sizeof p);
    std::memcpy(u, r.v, sizeof u);
#pragma GCC unroll 4
    for (int s = 0; s < 4; ++s) {
        Accel(r, p, a);
        StageSums<12>(r, s, h, p, u, a, sx, sv);
    }
    EndOfStep<12>(r, h, sx, sv);
}

}  // namespace level1

// The reference's step of the level the model runs (model/cpu_level.h: the same reader of ORVANE_CPU_LEVEL).
void (*ReferenceStepOf(int level))(Reference&, double)
{
    return level == 4 ? level4::Step : (level == 3 ? level3::Step : level1::Step);
}

struct ReferenceRun {
    Reference r;
    int level = ProcessorLevel();
    void (*step)(Reference&, double) = ReferenceStepOf(level);

    // The state and the pairs of the shared state as SolarSystem leaves it.
    ReferenceRun()
    {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        for (int j = 0; j < kB; ++j) {
            for (int k = 0; k < kL; ++k) {
                const bool on = k < kB && k != j && Main.PairOn(j, k) != 0;
                r.w[j][k] = on ? Main.gamma * Main.mPl[j] : 0.0;
                r.pad[j][k] = on ? 0.0 : 1.0;
            }
        }
        for (int b = 0; b < kB; ++b) {
            r.x[0][b] = Main.X[b];
            r.x[1][b] = Main.Y[b];
            r.x[2][b] = Main.Z[b];
            r.v[0][b] = Main.VX[b];
            r.v[1][b] = Main.VY[b];
            r.v[2][b] = Main.VZ[b];
        }
    }
    double Micros(int steps)
    {
        const auto t0 = Clock::now();
        for (int s = 0; s < steps; ++s) step(r, 3600);
        volatile double sink = r.x[0][3];
        (void)sink;
        return Seconds(t0, Clock::now()) / steps * 1e6;
    }
};

// The step made one call at a time (RungeKuttaStep, which no window runs) and the run loop's step (the
// whole loop per step), of each kind of step.
double StepMicros(const Law& law, int steps)
{
    Prepare(law);
    const auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) RungeKuttaStep();
    return Seconds(t0, Clock::now()) / steps * 1e6;
}

double LoopMicros(const Law& law, int steps)
{
    Prepare(law);
    Main.NC0 = 1000;
    Main.kodStop = 0;
    int outputs = 0;
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.outputInterval = [&] {
        if (++outputs * 1000 >= steps) Main.kodStop = 1;
        return true;
    };
    const auto t0 = Clock::now();
    RunLoop(hooks);
    return Seconds(t0, Clock::now()) / (outputs * 1000.0) * 1e6;
}

const Law& kNewtonian = kLaws[0];
const Law& kDx2Lw = kLaws[2];
const Law& kDx3Lw = kLaws[4];
// The end year of the rounds' window runs (see the top of this file).
constexpr int32_t kRoundEnd = 1820;

// A whole run of the modelling window.
struct WholeRun {
    bool ended = false;  // at the end year, as a run left alone ends, with no message
    double secs = 0;   // on the core
    double wall = 0;   // s by the wall clock
    long steps = 0;
    double years = 0;
    double Micros() const { return secs / double(std::max(1L, steps)) * 1e6; }
};

// The law's settings put in as a user puts them: "Vgr=Vsv *" ticked for the finite speed; in the interaction
// settings window ("Дополнительные параметры") the law's formula clicked, its k1 and k2 typed (a law's) and
// its retardation chosen, then applied ("Задать выбранные параметры взаимодействия для учета Vgr") and the
// window closed.
void ChooseLaw(Form2& f, const Law& law)
{
    f.Check13->setChecked(law.kodVgr == 1);
    f.Command9->click();
    Form23& g = forms.get<Form23>();
    int formula = 0;  // the option of the law's formula (the laws here are among the first seven)
    for (int i = 0; i < 7; ++i)
        if (kPressureLawOptions[std::size_t(i)].kodPgr == law.kodPgr) formula = i;
    QRadioButton* const formulas[] = {g.Option1, g.Option2, g.Option3, g.Option4, g.Option5, g.Option6, g.Option7};
    QRadioButton* const retardations[] = {g.Option8, g.Option9, g.Option10, g.Option11};
    formulas[formula]->click();
    if (law.kodPgr != 0) {
        g.Text1->setText(NumTextQ(law.k1));
        g.Text2->setText(NumTextQ(law.k2));
    }
    retardations[law.kodDX]->setChecked(true);
    g.Command1->click();
    g.Command2->click();
}

// The modelling window's own run, as a user starts it: the window with its boxes as they open (Mercury
// measured, "Анимация" on, step 3600 s divided by 1000 near the apsides and nodes, output every 1000 steps,
// the Sun as the centre, "закончить в" ticked, no file), the law chosen (ChooseLaw), the end year typed,
// "Начать" clicked; the run goes from 1.5 January 1801 to the end of that year. The time is that of the
// click, on the core and by the wall clock; the steps are those the run loop made.
WholeRun WindowRun(Form2& f, const Law& law, int32_t godEnd)
{
    ChooseLaw(f, law);
    f.Text40->setText(NumTextQ(godEnd));
    const int messages = AnsweredMessages();
    const int64_t steps = RunLoopSteps();
    const double t0 = Clock::now();
    const auto w0 = std::chrono::steady_clock::now();
    f.Command1->click();
    WholeRun run;
    run.secs = Seconds(t0, Clock::now());
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    run.steps = long(RunLoopSteps() - steps);
    run.years = Main.Tmod / Main.sekG;
    run.ended = Main.God > godEnd && AnsweredMessages() == messages;
    return run;
}

// The modelling window of the workbench started as the program starts it ("К моделированию" in the start
// window), and the shared state as it stood when the window had opened. Every run starts from that state,
// as from the window just opened (the step measurements between the runs set states of their own up).
struct ModelWindow {
    Form2* form = nullptr;
    MainState main;
    StatState stat;

    void Open()
    {
        StartBenchWorkbench();
        forms.get<Form1>().Command1->click();
        form = &forms.get<Form2>();
        QApplication::processEvents();
        main = Main;
        stat = Stat;
    }
    WholeRun Run(const Law& law, int32_t godEnd)
    {
        Main = main;
        Stat = stat;
        return WindowRun(*form, law, godEnd);
    }
};

// The machine's limit for a step, from `bash DIR/run.sh` (Newtonian) or `bash DIR/run.sh --law` (DX2 +
// Lienard-Wiechert), run by this program on its own core: the figure of the tool's line "... limit
// ns/step=N" is returned; NaN when the tool did not run or gave none. With `echo` the tool's lines are
// printed; a failure is always reported.
double MachineLimit(const std::string& dir, bool law, bool echo)
{
    const double none = std::nan("");
    std::fflush(stdout);
    int fd[2];
    if (pipe(fd) != 0) {
        std::printf("  the limit tool: no pipe (%s)\n", std::strerror(errno));
        return none;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    posix_spawn_file_actions_addclose(&actions, fd[1]);
    std::string script = dir + "/run.sh";
    char bash[] = "bash", lawFlag[] = "--law";
    char* argv[] = {bash, script.data(), law ? lawFlag : nullptr, nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, "bash", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd[1]);
    std::string out;
    if (err == 0) {
        char buf[4096];
        for (;;) {
            const ssize_t n = read(fd[0], buf, sizeof buf);
            if (n > 0)
                out.append(buf, std::size_t(n));
            else if (n == 0 || errno != EINTR)
                break;
        }
    }
    close(fd[0]);
    if (err != 0) {
        std::printf("  bash %s%s: could not start (%s)\n", script.c_str(), law ? " --law" : "", std::strerror(err));
        return none;
    }
    int status = 0;
    const bool ok = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    double limit = none;
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t to = out.find('\n', from);
        if (to == std::string::npos) to = out.size();
        const std::string line = out.substr(from, to - from);
        if (echo) std::printf("  %s\n", line.c_str());
        const std::string key = "limit ns/step=";
        if (const std::size_t at = line.find(key); at != std::string::npos) {
            char* end = nullptr;
            const double v = std::strtod(line.c_str() + at + key.size(), &end);
            if (end != line.c_str() + at + key.size() && v > 0 && std::isfinite(v)) limit = v;
        }
        from = to + 1;
    }
    if (!ok) {
        std::printf("  bash %s%s: failed; its figures are not used\n", script.c_str(), law ? " --law" : "");
        return none;
    }
    if (std::isnan(limit)) std::printf("  bash %s%s: no line \"limit ns/step=N\"\n", script.c_str(), law ? " --law" : "");
    return limit;
}

// The reference and the model's Newtonian step from the same state: the largest difference of a body's
// position after `steps` steps, relative to the body's distance from the origin. Ends the program
// when they do not agree to rounding.
double CheckAgreement(int steps)
{
    ReferenceRun reference;
    Prepare(kLaws[0]);
    const double h = Main.dT;
    for (int s = 0; s < steps; ++s) {
        if (!RungeKuttaStep()) {
            std::fprintf(stderr, "model_bench: the model's Newtonian step failed at step %d\n", s + 1);
            std::exit(EXIT_FAILURE);
        }
        reference.step(reference.r, h);
    }
    double worst = 0;
    int worstBody = 0;
    for (int b = 0; b < kB; ++b) {
        const double dx = reference.r.x[0][b] - Main.X[b], dy = reference.r.x[1][b] - Main.Y[b],
                     dz = reference.r.x[2][b] - Main.Z[b];
        const double r = std::sqrt(Main.X[b] * Main.X[b] + Main.Y[b] * Main.Y[b] + Main.Z[b] * Main.Z[b]);
        const double rel = std::sqrt(dx * dx + dy * dy + dz * dz) / r;
        if (!(rel <= worst)) {  // a difference that is no number counts as the worst
            worst = rel;
            worstBody = b;
        }
    }
    if (!(worst <= 1e-10)) {
        std::fprintf(stderr,
                     "model_bench: the reference (level %d) and the model's Newtonian run disagree after %d steps: "
                     "body %d differs by %.3g of its distance (limit 1e-10)\n",
                     reference.level, steps, worstBody, worst);
        std::exit(EXIT_FAILURE);
    }
    return worst;
}

// The lines of one layout, printed by a run of this program with ORVANE_CPU_LEVEL naming it: the step of
// every law and its multiple of the Newtonian step, and the reference at the same level.
int LevelLines()
{
    CheckAgreement(2000);
    const int steps = 4000, reps = 5;
    ReferenceRun reference;
    double ref = 1e30, step[kLawCount];
    for (double& t : step) t = 1e30;
    for (int rep = 0; rep < reps; ++rep)
        for (int l = 0; l < kLawCount; ++l) {
            ref = std::min(ref, reference.Micros(steps));
            step[l] = std::min(step[l], StepMicros(kLaws[l], steps));
        }
    for (int l = 0; l < kLawCount; ++l) {
        std::printf("%-4s  %-30s step %7.3f us  %5.2f x Newtonian", std::getenv("ORVANE_CPU_LEVEL"), kLaws[l].name,
                    step[l], step[l] / step[0]);
        if (l == 0)
            std::printf("   reference (level %d) %6.3f us, ratio %.2f", reference.level, ref, step[0] / ref);
        std::printf("\n");
    }
    return 0;
}

// Runs this program again with ORVANE_CPU_LEVEL=layout for the lines of that layout.
void RunLayout(const char* layout)
{
    std::fflush(stdout);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ORVANE_CPU_LEVEL=", 17) != 0) env.emplace_back(*e);
    env.push_back(std::string("ORVANE_CPU_LEVEL=") + layout);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "model_bench", flag[] = "--level-lines";
    char* argv[] = {name, flag, nullptr};
    pid_t pid = 0;
    const int err = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, envp.data());
    int status = 0;
    if (err != 0) {
        std::printf("ORVANE_CPU_LEVEL=%s: could not start (%s)\n", layout, std::strerror(err));
    } else if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("ORVANE_CPU_LEVEL=%s: the run failed\n", layout);
        std::exit(EXIT_FAILURE);
    }
}

// One experiment of a plan's series as the optimisation window's series ("4-1-...") sets it up and the
// modelling window runs it: the window with "модель", "Найти показатели планеты №" (body 1, Mercury),
// "Записать параметры орбиты в файл", "+0 обновить", "Vgr=Vsv *", "закончить в" (2000 as the box opens)
// and "Xsol=0" ticked, the animation, the energy and the coordinate file unticked; the finite speed, DX2 and
// the Lienard-Wiechert law; the experiment's factors at the plan's centre as the series stores them (the
// system at rest, X1..X3 = 0; the gravity speed X4 = 1 Vsv; k1 = X5 = 1 and k2 = k1; the masses of Jupiter
// and Venus from the Sun's by the ratios X6, X7). Then "Начать": the checks, the set-up, the measurement
// started, and the run loop with the window's hooks: the orbit measurement after every step (it picks the
// fine step dT0 / StepDiv while it seeks an apsis or a node), the window's settings read again at every
// output interval, the law's per-step kinematics. The orbit records the window would write (each apsis
// from the third perihelion on) are counted, not written. The time is that of the loop, on the core.
struct PlanRun {
    WholeRun run;
    long fine = 0;     // steps of the fine length
    long records = 0;  // orbit records the window would write
};

PlanRun RunPlanExperiment(int32_t godEnd)
{
    constexpr double x[8] = {0, 0, 0, 0, 1, 1, 1047.35, 408523.7};  // the factors X1..X7 (x[0] unused)
    FreshInitialState();
    ModelWindowDefaults(Main);
    Main.kodVgr = 1;
    Main.kodDX = 2;
    Main.kodPgr = LienardWiechertLaw::kodPgr;
    Main.NumPlan = 1;
    Stat.Nexp = 1;
    Main.VXsys = x[1];
    Main.VYsys = x[2];
    Main.VZsys = x[3];
    ApplyGravitySpeed(x[4]);
    Main.kPgr1 = x[5];
    Main.kPgr2 = Main.kPgr1;
    Main.mPl[5] = Main.mPl[0] / x[6];
    Main.mPl[2] = Main.mPl[0] / x[7];
    RunSettings rs;
    rs.measure = true;
    rs.finiteSpeed = true;
    rs.vgrFactor = x[4];
    rs.godEnd = godEnd;
    rs.nfile = 1;
    PlanRun plan;
    const RunRefusal refusal = CheckRunSettings(rs);
    if (refusal.refused || !StartRun(rs)) {
        std::printf("the plan's experiment: the run's set-up refused it (%s)\n", refusal.text.c_str());
        return plan;
    }
    BuildRunState(rs);
    RunSw = RunSwitches{};  // the boxes as the series leaves them: these are the boxes as they open
    StartMeasurement();
    // The settings the window reads again at every output interval, as its boxes hold them.
    IntervalSettings again;
    again.godEndRead = true;
    again.godEnd = godEnd;
    again.finiteSpeed = true;
    again.speedRead = true;
    again.vgrFactor = x[4];
    long outputs = 0, steps = 0;
    RunLoopHooks hooks;
    hooks.outputInterval = [&] {
        ++outputs;
        if (!ApplyIntervalSettings(again, Main.Napr)) Main.kodStop = 1;
        return true;
    };
    hooks.pumpEvents = [] { return true; };
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.measureStep = [&] {
        ++steps;
        if (Main.dT < Main.dT0) ++plan.fine;  // the step just made (the measurement chooses the next)
        const MeasureResult r = MeasureOrbit(RunSw.renew);
        if (r.apsis && Stat.Nobor > 2) ++plan.records;
    };
    hooks.measureSeesBodiesOnly = true;  // as the window's measurement
    hooks.message = [](const char* text, const char* title) {
        std::printf("model_bench: the plan's experiment showed \"%s\" (%s)\n", text, title);
    };
    const long nc0 = Main.NC0;
    const double t0 = Clock::now();
    const auto w0 = std::chrono::steady_clock::now();
    const RunEnd end = RunLoop(hooks);
    plan.run.secs = Seconds(t0, Clock::now());
    plan.run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    plan.run.steps = outputs * nc0 + Main.Nstep;
    plan.run.years = Main.Tmod / Main.sekG;
    plan.run.ended = end == RunEnd::EndYear;
    if (steps != plan.run.steps)
        std::printf("model_bench: the plan's experiment measured after %ld of its %ld steps\n", steps, plan.run.steps);
    return plan;
}

// Min, median and max of the figures that are numbers (all NaN when none is).
struct Spread {
    double min = std::nan(""), median = std::nan(""), max = std::nan("");
    int count = 0;
};

Spread SpreadOf(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
    Spread s;
    s.count = int(v.size());
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    s.min = v.front();
    s.max = v.back();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return s;
}

// The limit next to a run: the mean of the limits measured just before and just after it (the one that
// is a number when the other is not).
double LimitAround(double before, double after)
{
    if (std::isnan(before)) return after;
    if (std::isnan(after)) return before;
    return (before + after) / 2;
}

// One round: the runs one after the other, each between two measurements of its limit (ns per step).
struct Round {
    double newtonLimit[2] = {std::nan(""), std::nan("")};
    double lawLimit[3] = {std::nan(""), std::nan(""), std::nan("")};
    double stepAlone = 0;  // us, the Newtonian step alone: the best of a few blocks
    WholeRun newton, dx2, dx3;
};

// The processor's model name as /proc/cpuinfo gives it.
std::string ProcessorName()
{
    std::string name = "unknown";
    if (std::FILE* f = std::fopen("/proc/cpuinfo", "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "model name", 10) == 0) {
                const char* colon = std::strchr(line, ':');
                if (!colon) continue;
                name = colon + 1;
                name.erase(0, name.find_first_not_of(" \t"));
                name.erase(name.find_last_not_of(" \t\n") + 1);
                break;
            }
        std::fclose(f);
    }
    return name;
}

// The load average of the machine over 1, 5 and 15 minutes as /proc/loadavg gives it.
std::string LoadAverage()
{
    std::string text = "unknown";
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        double a = 0, b = 0, c = 0;
        if (std::fscanf(f, "%lf %lf %lf", &a, &b, &c) == 3) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f (1, 5, 15 minutes)", a, b, c);
            text = buf;
        }
        std::fclose(f);
    }
    return text;
}

// The cores this program may run on, as a list ("1", "0-7").
std::string AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "unknown";
    std::string list;
    for (int c = 0; c < CPU_SETSIZE; ++c) {
        if (!CPU_ISSET(c, &set)) continue;
        int last = c;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) ++last;
        char range[32];
        if (last > c)
            std::snprintf(range, sizeof range, "%s%d-%d", list.empty() ? "" : ",", c, last);
        else
            std::snprintf(range, sizeof range, "%s%d", list.empty() ? "" : ",", c);
        list += range;
        c = last;
    }
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--level-lines") == 0) return LevelLines();
    const char* limitDir = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--limit") == 0) {
        limitDir = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: model_bench [--limit DIR]   (DIR: a folder holding the limit tool run.sh)\n");
        return 2;
    }
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    AnswerMessagesWithOk();
    setProgramFolder(BenchWorkspace());
    const auto started = std::chrono::steady_clock::now();
    std::printf("processor: %s; this program's cores: %s; load average of the machine at the start: %s\n",
                ProcessorName().c_str(), AllowedCores().c_str(), LoadAverage().c_str());
    // The machine's limit: the tool's own lines once, then its figures in every round below. The Newtonian
    // tool times its kernels by the wall clock, which another program on the same core lengthens (never
    // shortens): its figure is the lower of two measurements in a row. The Lienard-Wiechert tool times them
    // on the core.
    const auto limit = [limitDir](bool law) {
        if (!limitDir) return std::nan("");
        const double first = MachineLimit(limitDir, law, false);
        return law ? first : std::fmin(first, MachineLimit(limitDir, law, false));
    };
    if (limitDir) {
        std::printf("The machine's limit (bash %s/run.sh, then with --law; on this program's core): the tool's "
                    "lines once\n",
                    limitDir);
        MachineLimit(limitDir, false, true);
        MachineLimit(limitDir, true, true);
    }
    const ProcessorLevels& levels = ProcessorLevelChoice();
    if (!levels.set) {
        std::printf("Steps in each layout the processor offers (a run of this program for each)\n");
        for (const LayoutName& l : kLayoutNames)
            if (l.level <= levels.own) RunLayout(l.name);
    }

    if (levels.pinned)
        std::printf("Model run loop, 11 bodies, step 3600 s, one core (times on the core), layout %s\n",
                    std::getenv("ORVANE_CPU_LEVEL"));
    else
        std::printf("Model run loop, 11 bodies, step 3600 s, one core (times on the core), each kind of step in "
                    "its fastest layout up to level %d%s\n",
                    levels.level, levels.level < levels.own ? " (capped by ORVANE_CPU_LEVEL)" : "");
    const int agreeSteps = 2000;
    const double agree = CheckAgreement(agreeSteps);
    // Each figure is the best of several blocks, the blocks of the reference and of the model (the step one
    // call at a time, then the run loop's) taken in turn, so that a busy machine slows them alike.
    const int steps = 4000, reps = 9;
    ReferenceRun reference;
    double ref = 1e30, step[kLawCount], loop[kLawCount];
    for (int l = 0; l < kLawCount; ++l) step[l] = loop[l] = 1e30;
    for (int rep = 0; rep < reps; ++rep)
        for (int l = 0; l < kLawCount; ++l) {
            ref = std::min(ref, reference.Micros(steps));
            step[l] = std::min(step[l], StepMicros(kLaws[l], steps));
            loop[l] = std::min(loop[l], LoopMicros(kLaws[l], 5 * steps));
        }
    std::printf("reference RK4 step (receiving bodies in %d lanes, level %d): %8.3f us; after %d steps its positions "
                "agree with the model's Newtonian run to %.2g (limit 1e-10)\n",
                reference.level == 4 ? 16 : 12, reference.level, ref, agreeSteps, agree);
    for (int l = 0; l < kLawCount; ++l)
        std::printf("%-34s step %8.3f us   loop step %8.3f us   %5.2f x Newtonian (loop step %5.2f x)\n",
                    kLaws[l].name, step[l], loop[l], step[l] / step[0], loop[l] / loop[0]);
    // The bound is the run loop's, the step every window's run makes; the step made one call at a time
    // carries the state's low parts through Main at every call (model/run_loop.h), a cost no run pays.
    std::printf("ratio Newtonian run loop step / reference step: %.3f (target <= 1.3, never above 1.5)\n",
                loop[0] / ref);
    std::printf("ratio Newtonian step made one call at a time (RungeKuttaStep, no window's run) / reference step: "
                "%.3f\n",
                step[0] / ref);

    ModelWindow window;
    window.Open();

    // The rounds: in each, the Newtonian step alone and the Newtonian window run between measurements of
    // the Newtonian limit, then the two Lienard-Wiechert window runs between measurements of their limit.
    const int rounds = 5;
    std::printf("whole runs of the modelling window as a user starts them (1.5 January 1801 to the end of %d, Mercury "
                "measured, \"Анимация\" on, output every 1000 steps, no file), in %d rounds%s\n",
                kRoundEnd, rounds, limitDir ? ", each run between two measurements of its limit (ns per step)" : "");
    std::vector<Round> done;
    for (int r = 0; r < rounds; ++r) {
        Round round;
        round.newtonLimit[0] = limit(false);
        round.stepAlone = 1e30;
        for (int rep = 0; rep < 5; ++rep) round.stepAlone = std::min(round.stepAlone, StepMicros(kNewtonian, steps));
        round.newton = window.Run(kNewtonian, kRoundEnd);
        round.newtonLimit[1] = limit(false);
        round.lawLimit[0] = limit(true);
        round.dx2 = window.Run(kDx2Lw, kRoundEnd);
        round.lawLimit[1] = limit(true);
        round.dx3 = window.Run(kDx3Lw, kRoundEnd);
        round.lawLimit[2] = limit(true);
        if (limitDir)
            std::printf("round %d: Newtonian limit %.1f, %.1f ns; DX2 + Lienard-Wiechert limit %.1f, %.1f, %.1f ns\n",
                        r + 1, round.newtonLimit[0], round.newtonLimit[1], round.lawLimit[0], round.lawLimit[1],
                        round.lawLimit[2]);
        const double core = round.newton.secs + round.dx2.secs + round.dx3.secs;
        const double wall = round.newton.wall + round.dx2.wall + round.dx3.wall;
        std::printf("round %d: Newtonian step %.3f us; window runs per step: Newtonian %.3f us, DX2 + Lienard-Wiechert "
                    "%.3f us, DX3 + Lienard-Wiechert %.3f us; the runs had %.0f %% of the core's time\n",
                    r + 1, round.stepAlone, round.newton.Micros(), round.dx2.Micros(), round.dx3.Micros(),
                    100 * core / wall);
        std::fflush(stdout);
        done.push_back(round);
    }
    const auto spreadOf = [&done](auto figure) {
        std::vector<double> v;
        for (const Round& r : done) v.push_back(figure(r));
        return SpreadOf(std::move(v));
    };
    const auto threeOf = [](const Spread& s, const char* format) {
        char a[32], b[32], c[32], out[112];
        std::snprintf(a, sizeof a, format, s.min);
        std::snprintf(b, sizeof b, format, s.median);
        std::snprintf(c, sizeof c, format, s.max);
        std::snprintf(out, sizeof out, "%s / %s / %s", a, b, c);
        return std::string(out);
    };

    std::printf("whole runs of the modelling window: 1.5 January 1801 to the end of %d (min / median / max over the "
                "%d rounds)\n",
                kRoundEnd, rounds);
    const struct {
        const Law& law;
        WholeRun Round::* run;
    } wholeRuns[] = {{kNewtonian, &Round::newton}, {kDx2Lw, &Round::dx2}, {kDx3Lw, &Round::dx3}};
    for (const auto& [law, member] : wholeRuns) {
        const WholeRun& first = done.front().*member;
        bool ended = true;
        for (const Round& r : done) ended = ended && (r.*member).ended;
        const Spread secs = spreadOf([m = member](const Round& r) { return (r.*m).secs; });
        const Spread micros = spreadOf([m = member](const Round& r) { return (r.*m).Micros(); });
        std::printf("%-34s window run %5.1f model years, %ld steps: %s s on the core, %s us per step%s\n", law.name,
                    first.years, first.steps, threeOf(secs, "%.2f").c_str(), threeOf(micros, "%.3f").c_str(),
                    ended ? "" : " (a run did not end at its end year, or showed a message)");
    }
    const Spread dx3OverDx2 = spreadOf([](const Round& r) { return r.dx3.Micros() / r.dx2.Micros(); });
    std::printf("ratio DX3 + Lienard-Wiechert / DX2 + Lienard-Wiechert (window runs, per step, the two runs of each "
                "round): %s (target <= 1.6)\n",
                threeOf(dx3OverDx2, "%.2f").c_str());

    // The default run once as a whole: the Newtonian window run to the end of 2000, between two measurements of
    // its limit; its time per step against the rounds' shorter runs.
    const double wholeLimitBefore = limit(false);
    const WholeRun whole = window.Run(kNewtonian, 2000);
    const double wholeLimit = LimitAround(wholeLimitBefore, limit(false));
    const double roundMicros = spreadOf([](const Round& r) { return r.newton.Micros(); }).median;
    std::printf("the default run, 1.5 January 1801 to the end of 2000 (Newtonian window run): %.1f model years, %ld "
                "steps: %.2f s on the core (%.2f s wall), %.1f model years per second, %.3f us per step, %.3f x the "
                "rounds' median per step%s (target < 15 s)\n",
                whole.years, whole.steps, whole.secs, whole.wall, whole.years / whole.secs, whole.Micros(),
                whole.Micros() / roundMicros, whole.ended ? "" : " (did not end at its end year, or showed a message)");
    std::printf("the same number of reference steps: %.2f s on this machine\n", whole.steps * ref * 1e-6);

    // The plan's experiment: the whole of it when it takes at most about two and a half minutes (judged from
    // the default run's steps and the DX2 + Lienard-Wiechert run's time per step), else its first years.
    const double dx2Us = spreadOf([](const Round& r) { return r.dx2.Micros(); }).median;
    const double expected = double(whole.steps) * dx2Us * 1e-6;  // s for the 200 years
    const int planYears = expected <= 150 ? 200 : std::max(10, int(200 * 60 / expected));
    const double planLimitBefore = limit(true);
    const PlanRun plan = RunPlanExperiment(1800 + planYears);
    const double planLimit = LimitAround(planLimitBefore, limit(true));
    const double planSecs = plan.run.secs * (planYears == 200 ? 1.0 : 200 / std::max(1e-9, plan.run.years));
    char span[96];
    std::snprintf(span, sizeof span, "%s1.5 January 1801 to the end of %d", planYears == 200 ? "" : "a part only: ",
                  1800 + planYears);
    std::printf("a plan's experiment as the series runs it (DX2 + Lienard-Wiechert, finite speed, the factors at the "
                "plan's centre, Mercury measured, records counted, no file): %s, %.1f model years, %ld steps (%.1f %% "
                "fine, %.1f x the steps of the base step alone), %ld orbit records: %.2f s on the core, %.3f us per "
                "step%s\n",
                span, plan.run.years,
                plan.run.steps, 100.0 * plan.fine / std::max(1L, plan.run.steps),
                plan.run.years > 0 ? plan.run.steps / (plan.run.years * Main.sekG / Main.dT0) : 0.0, plan.records,
                plan.run.secs, plan.run.Micros(), plan.run.ended ? "" : " (did not end at its end year)");
    if (planYears == 200)
        std::printf("a 25-run plan of 200-year DX2 + Lienard-Wiechert experiments: %.1f min (25 x the experiment "
                    "measured above) (target <= 30 min)\n",
                    25 * planSecs / 60);
    else
        std::printf("a 25-run plan of 200-year DX2 + Lienard-Wiechert experiments: %.1f min, extrapolated: 25 x %.2f s "
                    "x 200 / %.1f model years of the part measured, the fine steps as often as in that part "
                    "(the whole experiment, expected %.0f s, is left out to keep this program short) "
                    "(target <= 30 min)\n",
                    25 * planSecs / 60, plan.run.secs, plan.run.years, expected);

    if (limitDir) {
        // Each run's time per step over the limit measured next to it, min / median / max over the rounds.
        std::vector<double> allNewton, allLaw;
        for (const Round& r : done) {
            allNewton.insert(allNewton.end(), std::begin(r.newtonLimit), std::end(r.newtonLimit));
            allLaw.insert(allLaw.end(), std::begin(r.lawLimit), std::end(r.lawLimit));
        }
        const Spread n = SpreadOf(allNewton), w = SpreadOf(allLaw);
        std::printf("against the machine's limit, paired: each run's time per step over the mean of the limits "
                    "measured on this core just before and just after it; min / median / max over the %d rounds\n",
                    rounds);
        std::printf("the Newtonian limit (run.sh): %s ns per step (%d figures, each the lower of two "
                    "measurements; max / min %.2f)\n",
                    threeOf(n, "%.1f").c_str(), n.count, n.max / n.min);
        std::printf("the DX2 + Lienard-Wiechert limit (run.sh --law): %s ns per step (%d measurements; "
                    "max / min %.2f)\n",
                    threeOf(w, "%.1f").c_str(), w.count, w.max / w.min);
        const auto paired = [&](const char* what, auto ratio, const char* target) {
            const Spread s = spreadOf(ratio);
            if (s.count == 0)
                std::printf("%-46s no limit to compare with\n", what);
            else
                std::printf("%-46s %s%s\n", what, threeOf(s, "%.2f").c_str(), target);
        };
        paired("Newtonian step alone / run.sh", [](const Round& r) {
            return r.stepAlone / (r.newtonLimit[0] * 1e-3);
        }, "");
        paired("Newtonian window run / run.sh", [](const Round& r) {
            return r.newton.Micros() / (LimitAround(r.newtonLimit[0], r.newtonLimit[1]) * 1e-3);
        }, " (target <= 1.15)");
        paired("DX2 + Lienard-Wiechert window run / run.sh --law", [](const Round& r) {
            return r.dx2.Micros() / (LimitAround(r.lawLimit[0], r.lawLimit[1]) * 1e-3);
        }, " (target <= 1.3)");
        paired("DX3 + Lienard-Wiechert window run / run.sh --law", [](const Round& r) {
            return r.dx3.Micros() / (LimitAround(r.lawLimit[1], r.lawLimit[2]) * 1e-3);
        }, "");
        paired("DX3 + Lienard-Wiechert / DX2 + Lienard-Wiechert", [](const Round& r) {
            return r.dx3.Micros() / r.dx2.Micros();
        }, " (target <= 1.6)");
        if (std::isnan(wholeLimit))
            std::printf("%-46s no limit to compare with\n", "default run 1801-2000 / run.sh");
        else
            std::printf("%-46s %.2f (one run) (target <= 1.15)\n", "default run 1801-2000 / run.sh",
                        whole.Micros() / (wholeLimit * 1e-3));
        if (std::isnan(planLimit))
            std::printf("%-46s no limit to compare with\n", "plan's experiment / run.sh --law");
        else
            std::printf("%-46s %.2f (one run; its steps include the measurement's)\n",
                        "plan's experiment / run.sh --law", plan.run.Micros() / (planLimit * 1e-3));
    }
    std::printf("the layout of each kind of step, measured at its first step (time per call of its right-hand side):\n%s",
                LayoutReport().c_str());
    std::printf("load average of the machine at the end: %s\n", LoadAverage().c_str());
    std::printf("model_bench took %.1f min (wall)\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60);
    forms.unloadAll();
    return 0;
}
