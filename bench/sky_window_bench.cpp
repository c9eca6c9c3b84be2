// Steps per second of the sky simulator's loop run from its window, for "JPL2" and "Dox0+" with the
// default settings (the Moon on the default date and site): without pictures and boxes (the loop's hooks
// empty), with the pictures and boxes of a window that is not shown, and on screen (the window shown,
// painted when the loop lets events through). The program's folder is a workspace laid out from
// the build (bench_support.h).
#include "bench/bench_support.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <string>

namespace {

QPushButton* findByName(QObject* parent, const char* name) { return parent->findChild<QPushButton*>(name); }

using Clock = std::chrono::steady_clock;

enum class Mode { Bare, Hidden, Screen };

// Runs `steps` steps from "Начать" with the theory option `theory` and prints the rate.
void Run(int theory, Mode mode, int64_t steps)
{
    Form16& f = forms.get<Form16>();
    if (mode == Mode::Screen)
        f.show();
    else
        f.hide();
    const SkyHooks saved = f.loop.hooks;
    if (mode == Mode::Bare)
        f.loop.hooks = SkyHooks{};
    // Ends the run once the steps are made (the horizon picture is drawn at every step).
    auto draw = f.loop.hooks.drawTopoMarks;
    f.loop.hooks.drawTopoMarks = [&f, draw, steps] {
        if (draw)
            draw();
        if (f.loop.clock.steps + 1 >= steps)
            Main.kodStop = 1;
    };
    f.Option9[theory]->click();
    f.Check[1]->setChecked(false);
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    f.Command[1]->click();
    const double sec = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    f.loop.hooks = saved;
    static const char* const names[] = {"", "New0", "JPL0", "JPL2", "Dox0+"};
    static const char* const modes[] = {"without pictures and boxes", "with pictures and boxes", "on screen"};
    const double n = double(f.loop.clock.steps);
    std::printf("%-6s %-28s %8.0f steps in %6.2f s (%6.2f s of processor time): %7.0f steps/s, %7.0f per processor s\n",
                names[theory], modes[int(mode)], n, sec, cpu, n / sec, n / cpu);
}

}  // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform(true);
    QApplication app(argc, argv);
    AnswerMessagesWithOk();
    setProgramFolder(BenchWorkspace());
    StartBenchWorkbench();
    findByName(&forms.get<Form1>(), "Command19")->click();
    const bool hiddenOnly = argc > 1 && std::string(argv[1]) == "hidden";
    for (int theory : {3, 4}) {
        if (hiddenOnly) {
            Run(theory, Mode::Hidden, 20000);
            continue;
        }
        Run(theory, Mode::Bare, 200000);
        Run(theory, Mode::Hidden, 20000);
        Run(theory, Mode::Screen, 20000);
    }
    forms.unloadAll();
    return 0;
}
