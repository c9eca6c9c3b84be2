// Speed of the gravity-pressure laws and of the element simulators, without windows: microseconds per
// step of the run loop (11 bodies, step 3600 s, finite gravity speed with DX2), each law with its per-step
// kinematics, against the same run without a law; and per step of the JPL0 and New0 simulators.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/main_state.h"
#include "core/mass_sets.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_switches.h"
#include "model/simulators.h"
#include "tests/model/model_fixture.h"

namespace {

double CoreSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Microseconds per loop step of `steps` steps, the best of `reps`.
template <typename Prepare>
double LoopMicros(Prepare prepare, const RunLoopHooks& base, int steps, int reps = 3)
{
    double best = 1e30;
    for (int rep = 0; rep < reps; ++rep) {
        prepare();
        Main.NC0 = static_cast<int16_t>(steps);
        RunLoopHooks hooks = base;
        hooks.outputInterval = [] { return false; };
        const double t0 = CoreSeconds();
        RunLoop(hooks);
        best = std::min(best, (CoreSeconds() - t0) / steps * 1e6);
    }
    return best;
}

}  // namespace

int main()
{
    std::printf("Gravity-pressure laws, 11 bodies, step 3600 s, finite speed with DX2, one core\n");
    const int steps = 4000;
    struct Law {
        const char* name;
        int16_t kodPgr, flagDRdt, flagLV;
    };
    const Law laws[] = {{"no law (vector form)", 0, 1, 0},   {"Weber, flagDRdt 1", 2, 1, 0},
                        {"Weber, flagDRdt 0", 2, 0, 0},      {"Gerber", 3, 1, 0},
                        {"Gerber closed form", 4, 1, 0},     {"Lienard-Wiechert", 5, 1, 0},
                        {"Lienard-Wiechert, velocity", 5, 1, 1}, {"Nurf (6)", 6, 1, 0},
                        {"Vazivorud (7)", 7, 1, 0}};
    RunLoopHooks model;
    model.pressureKinematics = PressureKinematicsInRun;
    // Each figure is the best of several blocks, the laws taken in turn in every round, so that a busy
    // machine slows them alike.
    const int nLaws = int(sizeof laws / sizeof laws[0]);
    std::vector<double> best(std::size_t(nLaws), 1e30);
    for (int round = 0; round < 7; ++round)
        for (int l = 0; l < nLaws; ++l) {
            const Law& law = laws[l];
            const double us = LoopMicros(
                [&] {
                    model_fixture::SolarSystem(model_fixture::Jd1801());
                    Main.kodVgr = 1;
                    Main.kodDX = 2;
                    Main.kodPgr = law.kodPgr;
                    Main.kPgr1 = 0.5;
                    Main.kPgr2 = 1;
                    Main.flagDRdt = law.flagDRdt;
                    Main.flagLV = law.flagLV;
                    RunSw.measure = false;
                    RunSw.endAtYear = false;
                },
                model, steps, 1);
            best[std::size_t(l)] = std::min(best[std::size_t(l)], us);
        }
    for (int l = 0; l < nLaws; ++l)
        std::printf("%-28s %9.3f us per step   %6.2f x no law%s\n", laws[l].name, best[std::size_t(l)],
                    best[std::size_t(l)] / best[0], l == 0 ? "" : " (target <= 3)");

    for (bool new0 : {false, true}) {
        RunLoopHooks sim;
        sim.simulatorStep = [new0] { return SimulatorStep(new0, false); };
        const double us = LoopMicros(
            [&] {
                model_fixture::SolarSystem(model_fixture::Jd1801());
                if (new0) MassNew0();
                Main.kodModel = 0;
                RunSw.measure = false;
                RunSw.endAtYear = false;
            },
            sim, steps * 5);
        std::printf("%-28s %9.3f us per step, %.0f model years per second\n",
                    new0 ? "New0 simulator" : "JPL0 simulator", us, 1e6 / us * 3600 / (365.25 * 86400));
    }
    return 0;
}
