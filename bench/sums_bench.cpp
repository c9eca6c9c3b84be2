// How exact the model's sums keep its runs at fine steps: two-year runs from the default set (the shared
// state as the program starts, the startup window's load, in a workspace of this build) at the modelling
// window's settings with the orbit measurement off ("Найти показатели планеты №" unticked), each step the
// base step, the Sun as the centre, set up as "Начать" sets a run up. It prints
//   - the Newtonian Mercury after two years at 60 s against the same scheme worked in long double
//     (tests/model/extended_run.h), which takes most of this program's time;
//   - Mercury's displacement by DX2 + Liénard–Wiechert (k1 = k2 = 1, Vgr = Vsv): the run minus the Newtonian
//     run at the same step, at steps of 7200, 3600, 1800, 300, 150, 60 and 30 s;
//   - DX3 + Liénard–Wiechert against DX2 + Liénard–Wiechert at 1800, 3600 and 7200 s, and each of them at
//     150 and 300 s against its own run at 30 s;
//   - the processor time of a step of DX3 + Liénard–Wiechert over that of DX2 + Liénard–Wiechert at 150 s
//     and at 30 s (whole runs, so run it pinned to one core: taskset -c 3 build/bench/sums_bench).
//
//     sums_bench [quick] [window]
//
// "quick" leaves out the long double run and the runs at 30 and 60 s. The runs last two years of 365,25 days
// (730,5 days, 1.5 January 1801 to 1.5 January 1803); with "window" they last as long as a run of the
// modelling window with "закончить в" 1802, which ends at the end of 1802: 729,5 days.

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <utility>

#include "bench/bench_support.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "tests/model/extended_run.h"

namespace {

double runSeconds = 2 * 365.25 * 86400;

struct Scheme {
    const char* name;
    bool finiteSpeed;
    int16_t kodDX, kodPgr;
};
constexpr Scheme kNewton{"Newtonian", false, 1, 0};
constexpr Scheme kDx2{"DX2 + Lienard-Wiechert", true, 2, 5};
constexpr Scheme kDx3{"DX3 + Lienard-Wiechert", true, 3, 5};

struct Outcome {
    double x = 0, y = 0, z = 0;  // Mercury from the Sun, m
    double cpuPerStep = 0;       // s
};

double Apart(const Outcome& a, const Outcome& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

std::unique_ptr<MainState> programMain;
std::unique_ptr<StatState> programStat;

// The default set with the scheme at a step of h, set up as "Начать" does; false when refused.
bool SetUp(const Scheme& s, double h)
{
    Main = *programMain;
    Stat = *programStat;
    ModelWindowDefaults(Main);
    Main.kodDX = s.kodDX;
    Main.kodPgr = s.kodPgr;
    Main.kPgr1 = Main.kPgr2 = s.kodPgr != 0 ? 1 : 0;
    RunSettings rs;
    rs.finiteSpeed = s.finiteSpeed;
    rs.measure = false;
    rs.dT0 = h;
    if (CheckRunSettings(rs).refused || !StartRun(rs)) return false;
    BuildRunState(rs);
    RunSw = RunSwitches{};
    RunSw.measure = false;
    RunSw.endAtYear = false;
    return true;
}

// The run set up in Main for runSeconds in steps of h; `extended`, when given, makes the same steps.
Outcome Run(double h, ExtendedRun* extended = nullptr)
{
    const long steps = std::lround(runSeconds / h);
    long done = 0;
    constexpr long kBatch = 10000;
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    Main.NC0 = static_cast<int16_t>(steps < kBatch ? steps : kBatch);
    Main.Nstep = 0;
    hooks.outputInterval = [&] {
        done += Main.NC0;
        const long left = steps - done;
        if (left <= 0) return false;
        Main.NC0 = static_cast<int16_t>(left < kBatch ? left : kBatch);
        return true;
    };
    const double t0 = CpuSeconds();
    RunLoop(hooks);
    const double cpu = CpuSeconds() - t0;
    if (extended)
        for (long i = 0; i < steps; ++i) extended->Step(h);
    return {Main.X[1] - Main.X[0], Main.Y[1] - Main.Y[0], Main.Z[1] - Main.Z[0], cpu / static_cast<double>(steps)};
}

// Runs are kept by scheme and step: each is made once.
std::map<std::pair<const Scheme*, double>, Outcome> made;
const Outcome& Of(const Scheme& s, double h)
{
    auto it = made.find({&s, h});
    if (it != made.end()) return it->second;
    if (!SetUp(s, h)) {
        std::printf("%s at %g s: refused by the set-up\n", s.name, h);
        std::exit(1);
    }
    return made[{&s, h}] = Run(h);
}

}  // namespace

int main(int argc, char** argv)
{
    bool quick = false, window = false;
    for (int i = 1; i < argc; ++i) {
        quick = quick || std::strcmp(argv[i], "quick") == 0;
        window = window || std::strcmp(argv[i], "window") == 0;
    }
    if (window) runSeconds = 729.5 * 86400;
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    AnswerMessagesWithOk();
    setProgramFolder(BenchWorkspace());
    StartBenchWorkbench();
    programMain = std::make_unique<MainState>(Main);
    programStat = std::make_unique<StatState>(Stat);
    std::printf("%.1f days from the default set, the orbit measurement off, the Sun as the centre.\n",
                runSeconds / 86400);

    if (!quick) {
        if (!SetUp(kNewton, 60)) return 1;
        ExtendedRun ext(false);
        made[{&kNewton, 60.0}] = Run(60, &ext);
        std::printf("Newtonian Mercury at 60 s: %.4f m from the same scheme in long double\n", ext.Apart(1));
    }

    std::printf("Mercury displaced by DX2 + Lienard-Wiechert (the run minus the Newtonian run at its step):\n");
    const double steps[] = {7200, 3600, 1800, 300, 150, 60, 30};
    for (double h : steps) {
        if (quick && h < 150) continue;
        std::printf("  %5.0f s  %.4f m\n", h, Apart(Of(kDx2, h), Of(kNewton, h)));
    }

    std::printf("DX3 + Lienard-Wiechert from DX2 + Lienard-Wiechert at the same step:\n");
    for (double h : {1800.0, 3600.0, 7200.0}) std::printf("  %5.0f s  %.4f m\n", h, Apart(Of(kDx3, h), Of(kDx2, h)));
    if (!quick) {
        std::printf("Each against its own run at 30 s:\n");
        for (double h : {150.0, 300.0})
            std::printf("  %5.0f s  DX2 %.5f m  DX3 %.4f m\n", h, Apart(Of(kDx2, h), Of(kDx2, 30)),
                        Apart(Of(kDx3, h), Of(kDx3, 30)));
        std::printf("Processor time of a step, DX3 over DX2 (both + Lienard-Wiechert):\n");
        for (double h : {150.0, 30.0})
            std::printf("  %5.0f s  %.2f (%.2f us against %.2f us)\n", h,
                        Of(kDx3, h).cpuPerStep / Of(kDx2, h).cpuPerStep, 1e6 * Of(kDx3, h).cpuPerStep,
                        1e6 * Of(kDx2, h).cpuPerStep);
    }
    forms.unloadAll();
    return 0;
}
