// Speed of the model without windows, at the settings that the modelling window loads (ModelWindowDefaults,
// model/run_setup.h: among them flagDRdt = 1 and flagEfull = 1) plus each law's own switches:
//   - microseconds per fourth-order Runge-Kutta step of the 11 bodies with each right-hand side, the step
//     alone and the run loop's step (with the hooks the window gives the loop), against a hand-tuned
//     reference step written here;
//   - whole runs as the window makes them, Newtonian, DX2 + Lienard-Wiechert and DX3 + Lienard-Wiechert:
//     set up as "Начать" sets a run up (the default initial data, Dox0 of 1.5 January 1801, the window's
//     boxes as they open: step 3600 s, output every 1000 steps, the Sun as the centre, "закончить в" ticked)
//     with the orbit measurement off and no file written, 100 model years through the run loop, its seconds
//     on the core and microseconds per step; the ratio of the two Lienard-Wiechert runs, and a 200-year
//     DX2 + Lienard-Wiechert run, measured, for the time of a 25-run plan of such runs;
//   - the simulated years per second of the default run (Mercury, 1 January 1801 to the end of 2000, step
//     3600 s divided by 1000 near the apsides and nodes, output every 1000 steps).
//
// Run it pinned to one core:
//   taskset -c 3 build/bench/model_bench [--limit DIR]
// With --limit DIR (DIR a folder holding run.sh, the machine-limit tool: `bash DIR/run.sh` prints
// "limit ns/step=N" for the Newtonian step, `bash DIR/run.sh --law` the same for DX2 + Lienard-Wiechert)
// it first runs the tool both ways itself, on the same core (the tool inherits the pinning), prints its
// figures, and at the end gives each run's time per step as a multiple of the matching limit: the Newtonian
// step and run of the Newtonian limit, the Lienard-Wiechert runs of the Lienard-Wiechert limit, the default
// run of its number of steps at the Newtonian limit. Without it nothing outside this build is needed and no
// ratio to the limit is printed.
//
// Without ORVANE_CPU_LEVEL set, it then runs itself once with ORVANE_CPU_LEVEL naming each layout the
// processor offers (4/16, 4/12, 3/12, 1/12: model/cpu_level.h; a second or so each) for one line per
// right-hand side in that layout, then gives its full report with each kind of step in the layout it
// measured fastest, and the times of that measurement and the choices. With the variable set (a cap or a
// layout) it gives the full report under it only. The variable is read by the model's own reader: a value
// that is neither a cap nor a layout caps nothing and is reported.
//
// The orbit measurement is not part of this program: in the default run a stand-in picks the fine step
// over the last degree of longitude before each expected apsis and node of Mercury, as the measurement does
// while it seeks them, and the loop adds its own fine step above 359 degrees.
//
// Before timing, the reference and the model's Newtonian step integrate 2000 steps from the same state;
// their positions must agree to 1e-10 of each body's distance, or the program stops with a message.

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
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/main_state.h"
#include "model/cpu_level.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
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

// One model set-up per law; the step alone (RungeKuttaStep) and the whole loop per step.
struct Law {
    const char* name;
    int16_t kodOTO, kodVgr, kodDX, kodPgr = 0;
    double k1 = 0, k2 = 0;  // the law's coefficients
};

// The fixture's Solar system at the modelling window's settings, then the law's switches.
void Prepare(const Law& law)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    ModelWindowDefaults(Main);
    Main.kodOTO = law.kodOTO;
    Main.kodVgr = law.kodVgr;
    Main.kodDX = law.kodDX;
    Main.kodPgr = law.kodPgr;
    Main.kPgr1 = law.k1;
    Main.kPgr2 = law.k2;
    if (law.kodDX == 3) model_fixture::StartHistory(5);
    RunSw.measure = false;
    RunSw.endAtYear = false;
}

double StepMicros(const Law& law, int steps)
{
    Prepare(law);
    const auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) RungeKuttaStep();
    return Seconds(t0, Clock::now()) / steps * 1e6;
}

double LoopMicros(const Law& law, int steps)
{
    double best = 1e30;
    for (int rep = 0; rep < 3; ++rep) {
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
        best = std::min(best, Seconds(t0, Clock::now()) / (outputs * 1000.0) * 1e6);
    }
    return best;
}

// Stand-in for the measurement: fine step over the last degree before each expected passage.
struct FineWindows {
    double edges[4];
    long fine = 0, all = 0;

    void Choose()
    {
        const double x = Main.X[1] - Main.X[0], y = Main.Y[1] - Main.Y[0];
        double lon = std::atan2(y, x) * Main.kUgol;
        if (lon < 0) lon += 360;
        Main.LongRel[1] = lon;
        bool in = false;
        for (double e : edges) {
            double d = e - lon;
            if (d < 0) d += 360;
            in = in || d < 1;
        }
        Main.dT = in ? Main.dT0 / Main.StepDiv : Main.dT0;
    }
};

const Law kLaws[] = {{"Diffur, Newtonian (kodVgr 0)", 0, 0, 1},
                     {"Diffur, retardation DX1", 0, 1, 1},
                     {"Diffur, DX2 + Lienard-Wiechert", 0, 1, 2, 5, 1, 1},
                     {"Diffur, retardation DX3", 0, 1, 3},
                     {"Diffur, DX3 + Lienard-Wiechert", 0, 1, 3, 5, 1, 1},
                     {"DiffurOTO", 1, 0, 1}};
const Law& kNewtonian = kLaws[0];
const Law& kDx2Lw = kLaws[2];
const Law& kDx3Lw = kLaws[4];
constexpr int kLawCount = int(std::size(kLaws));

// A whole run as the modelling window makes it: the default initial data at the window's settings and the
// law's switches, set up as "Начать" sets a run up with the window's boxes as they open but the orbit
// measurement off, then the run loop with the hooks that the window gives it until the end year `godEnd`.
// The window's output interval is reduced to the settings it reads again (its boxes as they open); nothing
// is drawn or written. The time is that of the loop, on the core.
struct WholeRun {
    bool ended = false;  // at the end year, as a run left alone ends
    double secs = 0;
    long steps = 0;
    double years = 0;
    double Micros() const { return secs / double(std::max(1L, steps)) * 1e6; }
};

WholeRun RunAsTheWindow(const Law& law, int32_t godEnd)
{
    FreshInitialState();
    ModelWindowDefaults(Main);
    Main.kodDX = law.kodDX;
    Main.kodPgr = law.kodPgr;
    Main.kPgr1 = law.k1;
    Main.kPgr2 = law.k2;
    RunSettings rs;
    rs.oto = law.kodOTO == 1;
    rs.finiteSpeed = law.kodVgr == 1;
    rs.measure = false;
    rs.godEnd = godEnd;
    WholeRun run;
    const RunRefusal refusal = CheckRunSettings(rs);
    if (refusal.refused || !StartRun(rs)) {
        std::printf("%s: the run's set-up refused it (%s)\n", law.name, refusal.text.c_str());
        return run;
    }
    BuildRunState(rs);
    RunSw = RunSwitches{};  // the window's boxes as they open, the measurement unticked
    RunSw.measure = false;
    long outputs = 0;
    RunLoopHooks hooks;
    hooks.outputInterval = [&outputs] {
        ++outputs;
        if (!ApplyIntervalSettings(IntervalSettings{}, Main.Napr)) Main.kodStop = 1;
        return true;
    };
    hooks.pumpEvents = [] { return true; };
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.message = [](const char* text, const char* title) {
        std::printf("model_bench: the run showed \"%s\" (%s)\n", text, title);
    };
    const long nc0 = Main.NC0;
    const double t0 = Clock::now();
    const RunEnd end = RunLoop(hooks);
    run.secs = Seconds(t0, Clock::now());
    run.steps = outputs * nc0 + Main.Nstep;
    run.years = Main.Tmod / Main.sekG;
    run.ended = end == RunEnd::EndYear;
    return run;
}

// The machine's limit for a step, from `bash DIR/run.sh` (Newtonian) or `bash DIR/run.sh --law` (DX2 +
// Lienard-Wiechert), run by this program on its own core: the tool's lines are printed as they come, and
// the figure of its line "... limit ns/step=N" is returned; NaN when the tool did not run or gave none.
double MachineLimit(const std::string& dir, bool law)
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
        std::printf("  %s\n", line.c_str());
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
    // The machine's limit first, on this core, in the same minute as the measurements below.
    double limitNewton = std::nan(""), limitLaw = std::nan("");  // ns per step
    if (limitDir) {
        std::printf("The machine's limit (bash %s/run.sh, then with --law; on this program's core)\n", limitDir);
        limitNewton = MachineLimit(limitDir, false);
        limitLaw = MachineLimit(limitDir, true);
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
    // Each figure is the best of several blocks, the blocks of the reference and of the model taken in
    // turn, so that a busy machine slows both alike.
    const int steps = 4000, reps = 9;
    ReferenceRun reference;
    double ref = 1e30, step[kLawCount], loop[kLawCount];
    for (int l = 0; l < kLawCount; ++l) step[l] = loop[l] = 1e30;
    for (int rep = 0; rep < reps; ++rep)
        for (int l = 0; l < kLawCount; ++l) {
            ref = std::min(ref, reference.Micros(steps));
            step[l] = std::min(step[l], StepMicros(kLaws[l], steps));
        }
    for (int l = 0; l < kLawCount; ++l) loop[l] = LoopMicros(kLaws[l], 5 * steps);
    std::printf("reference RK4 step (receiving bodies in %d lanes, level %d): %8.3f us; after %d steps its positions "
                "agree with the model's Newtonian run to %.2g (limit 1e-10)\n",
                reference.level == 4 ? 16 : 12, reference.level, ref, agreeSteps, agree);
    for (int l = 0; l < kLawCount; ++l)
        std::printf("%-34s step %8.3f us   loop step %8.3f us   %5.2f x Newtonian (loop step %5.2f x)\n",
                    kLaws[l].name, step[l], loop[l], step[l] / step[0], loop[l] / loop[0]);
    std::printf("ratio Newtonian step / reference step: %.3f (target <= 1.3, never above 1.5)\n", step[0] / ref);

    // Whole runs as the window makes them.
    std::printf("whole runs as the window makes them: 1.5 January 1801 to the end of 1900, measurement off, output "
                "every 1000 steps, no file\n");
    struct {
        const Law& law;
        WholeRun run;
    } runs[] = {{kNewtonian, {}}, {kDx2Lw, {}}, {kDx3Lw, {}}};
    for (auto& [law, run] : runs) {
        run = RunAsTheWindow(law, 1900);
        std::printf("%-34s whole run %6.1f model years, %ld steps: %7.2f s on the core, %7.3f us per step%s\n", law.name,
                    run.years, run.steps, run.secs, run.Micros(),
                    run.ended ? "" : " (did not end at its end year)");
    }
    const WholeRun& newtonRun = runs[0].run;
    const WholeRun& dx2Run = runs[1].run;
    const WholeRun& dx3Run = runs[2].run;
    std::printf("ratio DX3 + Lienard-Wiechert / DX2 + Lienard-Wiechert (whole run, per step): %.2f (target <= 1.6)\n",
                dx3Run.Micros() / dx2Run.Micros());
    // A plan's run: measured when it takes under about two minutes, else from the 100-year run's step.
    const double plannedSecs = 2 * dx2Run.secs;
    if (plannedSecs < 120) {
        const WholeRun plan = RunAsTheWindow(kDx2Lw, 2000);
        std::printf("a 25-run plan of 200-year DX2 + Lienard-Wiechert runs: %.1f min (25 x one 200-year run measured: "
                    "%.2f s on the core, %ld steps, %.3f us per step%s) (target <= 30 min)\n",
                    25 * plan.secs / 60, plan.secs, plan.steps, plan.Micros(),
                    plan.ended ? "" : ", did not end at its end year");
    } else {
        const long steps200 = 2 * dx2Run.steps;
        std::printf("a 25-run plan of 200-year DX2 + Lienard-Wiechert runs: %.1f min (estimated: 25 x %ld steps x %.3f us "
                    "per step of the 100-year run) (target <= 30 min)\n",
                    25 * steps200 * dx2Run.Micros() * 1e-6 / 60, steps200, dx2Run.Micros());
    }

    // The default run.
    model_fixture::SolarSystem(model_fixture::Jd1801());
    ModelWindowDefaults(Main);
    RunSw.measure = true;
    Main.GodEnd = 2000;
    Main.NC0 = 1000;
    Main.Nvyb = 1;
    FineWindows windows;
    const double peri = Main.AlfaP0[1] * Main.kUgol, node = Main.AlfaU0[1] * Main.kUgol;
    const double e4[4] = {peri, peri + 180, node, node + 180};
    for (int i = 0; i < 4; ++i) windows.edges[i] = std::fmod(std::fmod(e4[i], 360) + 360, 360);
    const double jdStart = Main.JD;
    std::map<double, long> made;  // the steps made, by length: their exact sum is a few products
    RunLoopHooks hooks;
    hooks.measureStep = [&] {
        ++made[Main.dT];  // the step just made (the measurement chooses the next)
        windows.Choose();
        ++windows.all;
        if (Main.dT < Main.dT0) ++windows.fine;
    };
    const auto t0 = Clock::now();
    const auto w0 = std::chrono::steady_clock::now();
    const RunEnd end = RunLoop(hooks);
    const double secs = Seconds(t0, Clock::now());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    const double years = Main.Tmod / Main.sekG;
    std::printf("default run 1801-2000 (Mercury): %s at %d-%02d, %.1f model years, %ld steps (%.1f %% fine)\n",
                end == RunEnd::EndYear ? "ended" : "stopped", Main.God, Main.Mes, years, windows.all,
                100.0 * windows.fine / std::max(1L, windows.all));
    std::printf("default run: %.2f s on the core (%.2f s wall), %.1f model years per second, %.3f us per step "
                "(target < 15 s)\n",
                secs, wall, years / secs, secs / std::max(1L, windows.all) * 1e6);
    std::printf("the same number of reference steps: %.2f s on this machine\n", windows.all * ref * 1e-6);
    long double stepped = 0;  // s, each product rounded once
    for (const auto& [h, n] : made) stepped += static_cast<long double>(h) * n;
    std::printf("the run's date less its start date and the exact time stepped: %.3g s\n",
                static_cast<double>((Main.JD - (jdStart + stepped / Main.sekD)) * Main.sekD));
    if (limitDir) {
        // Each run's time per step as a multiple of the matching limit.
        std::printf("against the machine's limit (measured above, on this core, in this minute)\n");
        const auto ratio = [](const char* what, double us, double limitNs, const char* target) {
            if (std::isnan(limitNs))
                std::printf("%-40s %8.3f us per step: no limit to compare with\n", what, us);
            else
                std::printf("%-40s %8.3f us per step / limit %7.3f us = %5.2f%s\n", what, us, limitNs * 1e-3,
                            us / (limitNs * 1e-3), target);
        };
        ratio("Newtonian step alone", step[0], limitNewton, "");
        ratio("Newtonian whole run", newtonRun.Micros(), limitNewton, " (target <= 1.15)");
        ratio("DX2 + Lienard-Wiechert whole run", dx2Run.Micros(), limitLaw, " (target <= 1.15)");
        ratio("DX3 + Lienard-Wiechert whole run", dx3Run.Micros(), limitLaw,
              " (of the DX2 limit; target <= 1.6 x the DX2 run)");
        if (std::isnan(limitNewton))
            std::printf("default run 1801-2000: no limit to compare with\n");
        else
            std::printf("default run 1801-2000: %.2f s on the core / (%ld steps x limit = %.2f s) = %.2f (target <= 1.15)\n",
                        secs, windows.all, windows.all * limitNewton * 1e-9, secs / (windows.all * limitNewton * 1e-9));
    }
    std::printf("the layout of each kind of step, measured at its first step (time per call of its right-hand side):\n%s",
                LayoutReport().c_str());
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        double load = 0;
        if (std::fscanf(f, "%lf", &load) == 1) std::printf("load average of the machine: %.1f\n", load);
        std::fclose(f);
    }
    return 0;
}
