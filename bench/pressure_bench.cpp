// Speed of the gravity-pressure laws and of the element simulators, without windows: microseconds per
// step of the run loop (11 bodies, step 3600 s, finite gravity speed with DX2), each law with its per-step
// kinematics, against the same run without a law; and per step of the JPL0 and New0 simulators.

#include <algorithm>
#include <cstdio>
#include <ctime>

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

// Microseconds per loop step of `steps` steps, the best of three.
template <typename Prepare>
double LoopMicros(Prepare prepare, const RunLoopHooks& base, int steps)
{
    double best = 1e30;
    for (int rep = 0; rep < 3; ++rep) {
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
    model.pressureKinematics = PressureKinematics;
    double none = 0;
    for (const Law& law : laws) {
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
            model, steps);
        if (law.kodPgr == 0) none = us;
        std::printf("%-28s %9.3f us per step   %6.2f x no law\n", law.name, us, us / none);
    }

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
