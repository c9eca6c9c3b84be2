// Steps per second of the sky simulator's stepping loop without pictures and boxes (no window hooks), for
// "Dox0+" and, when the program folder's DE405 files are present (argument: the JPL folder, or
// ORVANE_PROGRAM_DIR/JPL), for "JPL2"; with the default step of 0,0005 day from 29.4 March 2006.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/de405.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/messages.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "earth_rotation/sky_loop.h"

namespace {

double StepsPerSecond(SkyTheory theory, int64_t steps)
{
    Main = {};
    Stat = {};
    InitConstants();
    if (theory == SkyTheory::JPL2)
        MassJPL();
    else
        MassDox0();
    Main.Nvyb = 11;
    Main.ObsL = 37.6;
    Main.ObsB = 55.75;
    SkyLoop loop;
    loop.Load();
    loop.settings.theory = theory;
    loop.settings.et1FromScreen = true;
    loop.settings.et1Text = "1,0833";
    loop.hooks.pumpEvents = [&loop, steps] { return loop.clock.steps < steps; };
    SkyStart start;
    start.year = 2006;
    start.month = 3;
    start.day = 29.4;
    const auto t0 = std::chrono::steady_clock::now();
    const SkyEnd end = loop.Start(start);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (end != SkyEnd::NoWindow) std::printf("  (the run ended early: %d)\n", static_cast<int>(end));
    return static_cast<double>(loop.clock.steps) / s;
}

}  // namespace

int main(int argc, char** argv)
{
    CoreMsgHandler = [](const std::string& text, const std::string&) { std::printf("  message: %s\n", text.c_str()); };
    std::printf("sky loop, no pictures or boxes, default step 0,0005 day\n");
    std::printf("  Dox0+: %.0f steps/s\n", StepsPerSecond(SkyTheory::Dox0Plus, 200000));
    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    const std::filesystem::path jpl =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(env && *env ? env : ".") / "JPL";
    if (std::filesystem::exists(jpl / "ascp2000.405")) {
        SetJplFolder(jpl);
        std::printf("  JPL2:  %.0f steps/s\n", StepsPerSecond(SkyTheory::JPL2, 200000));
        JplClose();
    } else {
        std::printf("  JPL2: no DE405 files in %s\n", jpl.c_str());
    }
    return 0;
}
