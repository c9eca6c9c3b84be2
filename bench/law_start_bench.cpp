// How far a gravity-pressure law moves Mercury over a run: the run with the law against the same run
// without it (finite gravity speed Vgr = Vsv, DX1, step 3600 s, the Sun as the centre, flagDRdt = 1,
// flagD2R = 0), set up as "Начать" sets a run up, for Weber (k1 = k2 = 1) and Gerber (3, 6). With the
// measurement off every step is 3600 s (17532 steps in two years); with it on, each run takes the fine
// steps of its own measuring windows and ends at the first step whose model time reaches the end, so the
// two runs may end at different model times and are then not comparable (marked so).
//
//     law_start_bench [YEARS] [program]
//
// YEARS (of 365.25 days, default 2). The initial data are those of the model's tests
// (tests/model/initial_state.h: the Dox0 elements of 1.5 January 1801, G = 6.672e-11), which
// tests/model/law_start_reference.py integrates apart from this program; with "program", the shared state
// as the program starts (the startup window's load, in a workspace of this build).

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/bench_support.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "tests/model/initial_state.h"
#include "tests/model/law_run.h"

namespace {

struct Outcome {
    double x = 0, y = 0, z = 0;  // Mercury from the Sun, m
    double t = 0;                // model time, s
};

// The shared state as the program starts, when the runs start from it.
std::unique_ptr<MainState> programMain;
std::unique_ptr<StatState> programStat;

Outcome Run(int law, double k1, double k2, bool measure, double years)
{
    if (programMain) {
        Main = *programMain;
        Stat = *programStat;
    } else {
        FreshInitialState();
    }
    if (!SetUpLawRun(law, k1, k2, measure)) return {};
    if (measure) StartMeasurement();
    const double end = years * 365.25 * 86400;
    long done = 0;  // steps made, without the measurement
    const long steps = std::lround(end / Main.dT0);
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.measureStep = [] { MeasureOrbit(RunSw.renew); };
    if (measure) {
        Main.NC0 = 1;
        hooks.outputInterval = [end] { return Main.Tmod < end; };
    } else {
        Main.NC0 = static_cast<int16_t>(steps < 1000 ? steps : 1000);
        hooks.outputInterval = [&done, steps] {
            done += Main.NC0;
            const long left = steps - done;
            if (left <= 0) return false;
            Main.NC0 = static_cast<int16_t>(left < 1000 ? left : 1000);
            return true;
        };
    }
    RunLoop(hooks);
    return {Main.X[1] - Main.X[0], Main.Y[1] - Main.Y[0], Main.Z[1] - Main.Z[0], Main.Tmod};
}

}  // namespace

int main(int argc, char** argv)
{
    const double years = argc > 1 ? std::atof(argv[1]) : 2;
    std::unique_ptr<QApplication> app;
    if (argc > 2 && std::strcmp(argv[2], "program") == 0) {
        UseOffscreenPlatform();
        app = std::make_unique<QApplication>(argc, argv);
        AnswerMessagesWithOk();
        setProgramFolder(BenchWorkspace());
        StartBenchWorkbench();
        programMain = std::make_unique<MainState>(Main);
        programStat = std::make_unique<StatState>(Stat);
    }
    std::printf("initial data: %s\n", app ? "the program's start" : "the model's tests");
    struct Law {
        const char* name;
        int code;
        double k1, k2;
    };
    const Law laws[] = {{"Weber k1 = k2 = 1", 2, 1, 1}, {"Gerber k1 = 3, k2 = 6", 3, 3, 6}};
    for (bool measure : {false, true}) {
        const Outcome none = Run(0, 0, 0, measure, years);
        for (const Law& l : laws) {
            const Outcome o = Run(l.code, l.k1, l.k2, measure, years);
            const double d = std::sqrt((o.x - none.x) * (o.x - none.x) + (o.y - none.y) * (o.y - none.y) +
                                       (o.z - none.z) * (o.z - none.z));
            std::printf("%-22s measurement %-3s %6.2f years: Mercury moved by the law %11.6f km%s\n", l.name,
                        measure ? "on" : "off", years, d / 1000,
                        o.t == none.t ? "" : "  (not comparable: the runs end at other model times)");
        }
    }
    if (app) forms.unloadAll();
    return 0;
}
