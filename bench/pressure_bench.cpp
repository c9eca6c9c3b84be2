// Speed of the gravity-pressure laws and of the element simulators, without windows: microseconds per
// step of the run loop (11 bodies, step 3600 s, finite gravity speed with DX2), each law with its per-step
// kinematics, against the same run without a law; and per step of the JPL0 and New0 simulators.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "core/main_state.h"
#include "core/mass_sets.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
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
    // Every law of the table (model/pressure_laws.h) with flagDRdt 1 and 0, the laws that replace the pull
    // also in their velocity-only form; the first row is the run without a law.
    struct Law {
        std::string name, word;  // the settings; the caption's first word
        int16_t kodPgr, flagDRdt, flagLV;
    };
    std::vector<Law> laws;
    for (const PressureLawOption& o : kPressureLawOptions) {
        const LawKind kind = PressureLawKind(o.kodPgr);
        if (kind == LawKind::kNone) {
            laws.insert(laws.begin(), Law{"no law (vector form)", "", o.kodPgr, 1, 0});
            continue;
        }
        const std::string word = std::string(o.caption).substr(0, std::string(o.caption).find(' '));
        for (int16_t flagDRdt : {1, 0})
            for (int16_t flagLV : {0, 1}) {
                if (flagLV == 1 && kind != LawKind::kReplaces) continue;
                char name[64];
                std::snprintf(name, sizeof name, "kodPgr %d, flagDRdt %d%s", o.kodPgr, flagDRdt,
                              flagLV == 1 ? ", velocity" : "");
                laws.push_back(Law{name, word, o.kodPgr, flagDRdt, flagLV});
            }
    }
    RunLoopHooks model;
    model.pressureKinematics = PressureKinematicsInRun;
    // Each figure is the best of several blocks, the laws taken in turn in every round, so that a busy
    // machine slows them alike.
    const int nLaws = int(laws.size());
    std::vector<double> best(std::size_t(nLaws), 1e30);
    for (int round = 0; round < 7; ++round)
        for (int l = 0; l < nLaws; ++l) {
            const Law& law = laws[std::size_t(l)];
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
    for (int l = 0; l < nLaws; ++l) {
        const Law& law = laws[std::size_t(l)];
        const double us = best[std::size_t(l)];
        std::printf("%-32s %9.3f us per step   %6.2f x no law%s  %s\n", law.name.c_str(), us, us / best[0],
                    l == 0 ? "" : " (target <= 3)", law.word.c_str());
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
        std::printf("%-32s %9.3f us per step, %.0f model years per second\n",
                    new0 ? "New0 simulator" : "JPL0 simulator", us, 1e6 / us * 3600 / (365.25 * 86400));
    }
    return 0;
}
