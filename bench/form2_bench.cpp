// What the modelling window costs: the default run (Mercury measured, 1 January 1801 to the end of 2000,
// step 3600 s divided by 1000 near the apsides and nodes, output every 1000 steps, "Анимация" on) started
// from the window as a user starts it, against the same run's loop without windows: the same state, the
// same orbit measurement, no output interval and no event pump. The two run in turn, three times; prints
// the best time of each and their ratio.
//
//   form2_bench [end year] [text]   an end year other than 2000 for a shorter run; "text" ticks
//                                    "текст теста" for the window's run (the loop alone runs without
//                                    it, so the ratio is what the window and its test display cost)
//
// The program's folder is a workspace laid out from the build (bench_support.h). The run writes no file
// (the record boxes stay unticked).
#include "bench/bench_support.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_switches.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

struct Times {
    double wall = 0;  // seconds of real time
    double core = 0;  // seconds on this thread's core (waiting for a shared core does not count)
};

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

template <typename F>
Times Timed(F&& f)
{
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count(), ThreadSeconds() - c0};
}

// The state the window's set-up hands to its loop, taken in the event pump just before the loop starts.
struct Start {
    MainState main;
    StatState stat;
    bool taken = false;
};

// The window's run, from "Начать" to its end.
Times WindowRun(Form2& f, Start& start)
{
    start.taken = false;
    QTimer::singleShot(0, &f, [&start] {
        start.main = Main;
        start.stat = Stat;
        start.taken = true;
    });
    return Timed([&f] { f.Command1->click(); });
}

// The same run's loop without windows: the state the window started from, the orbit measurement only.
Times BareRun(const Start& start, const RunSwitches& sw)
{
    Main = start.main;
    Stat = start.stat;
    RunSw = sw;
    RunLoopHooks hooks;
    hooks.measureStep = [] { MeasureOrbit(RunSw.renew); };
    hooks.measureSeesBodiesOnly = true;  // as the window's measurement
    hooks.pressureKinematics = PressureKinematicsInRun;
    return Timed([&hooks] { RunLoop(hooks); });
}

}  // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform(true);
    QApplication app(argc, argv);
    AnswerMessagesWithOk();
    setProgramFolder(BenchWorkspace());
    const QString endYear = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("2000");
    const bool testText = argc > 2 && std::strcmp(argv[2], "text") == 0;

    StartBenchWorkbench();
    forms.get<Form1>().Command1->click();  // "К моделированию"
    Form2& f = forms.get<Form2>();
    QApplication::processEvents();
    f.Text40->setText(endYear);
    f.Check21->setChecked(testText);

    // The window's run and the loop alone in turn, three times; the best time of each counts (the machine
    // may be shared, and a busy spell then slows one run, not the figure).
    Times window{1e30, 1e30}, bare{1e30, 1e30};
    bool same = true;
    for (int rep = 0; rep < 3; ++rep) {
        Start start;
        const Times w = WindowRun(f, start);
        if (!start.taken) {
            std::printf("the run did not start\n");
            return 1;
        }
        const MainState afterWindow = Main;
        RunSwitches loopOnly = RunSw;
        loopOnly.testText = false;
        const Times b = BareRun(start, loopOnly);
        same = same && Main.Yint == afterWindow.Yint && Main.JD == afterWindow.JD;
        window = {std::min(window.wall, w.wall), std::min(window.core, w.core)};
        bare = {std::min(bare.wall, b.wall), std::min(bare.core, b.core)};
    }

    const double years = Main.Tmod / Main.sekG;
    std::printf("default run from the modelling window, 1801 to the end of %s: %.1f model years, ended %d-%02d%s\n",
                qPrintable(endYear), years, Main.God, Main.Mes, testText ? ", \"текст теста\" ticked" : "");
    std::printf("window run:               %8.2f s wall  %8.2f s on the core\n", window.wall, window.core);
    std::printf("the same loop, no window: %8.2f s wall  %8.2f s on the core\n", bare.wall, bare.core);
    std::printf("ratio window / loop: %.3f wall, %.3f on the core (target <= 1.03); same end state: %s\n",
                window.wall / bare.wall, window.core / bare.core, same ? "yes" : "NO");
    if (std::FILE* load = std::fopen("/proc/loadavg", "r")) {
        double l = 0;
        if (std::fscanf(load, "%lf", &l) == 1)
            std::printf("load average of the machine: %.1f\n", l);
        std::fclose(load);
    }
    forms.unloadAll();
    return same ? 0 : 1;
}
