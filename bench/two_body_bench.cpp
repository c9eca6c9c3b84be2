// Speed of the two-body bench: steps per second of the equations' Runge-Kutta step and of the whole run
// step (measurements, delays, windows) for "закончить" and "численно", heap allocations of the run's steps
// (there must be none), the window's run offscreen at NC0 100 and 1000, and the seconds of computing per
// orbit of a binary pulsar at one step per pulse period (P0 = 0,05903 s).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>

#include "bench/bench_support.h"
#include "bench/heap_count.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/two_body.h"
#include "platform/forms.h"
#include "platform/msgbox.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a) { return std::chrono::duration<double>(Clock::now() - a).count(); }

void StartUp()
{
    Main.gamma = 6.67259e-11;
    MassDox0();
    Main.mSol = Main.mPl[0];
    TwoBodyExtraSettings = {};
}

TwoBodySetupInput MoonEarth()
{
    TwoBodySetupInput in;
    in.m1Sol = 3.694e-8;
    in.m2Sol = 3.004e-6;
    in.Eks1 = 0.055;
    in.AlfaP1 = 180;
    in.AlfaU1 = 270;
    in.R1 = 384.4;
    return in;
}

// Steps per second of the Runge-Kutta step alone and of the run's whole step.
void Kernel(const char* name, bool numeric)
{
    TwoBodySetupResult r;
    TwoBodySetUp(MoonEarth(), r);
    TwoBodyStart s;
    TwoBodyRun run;
    run.Start(s, numeric, true);
    run.sw.begin = numeric;
    const long n = 4000000;
    auto t0 = Clock::now();
    for (long i = 0; i < n; ++i)
        run.RungeKuttaStep();
    const double rk = n / Seconds(t0);
    run.Start(s, numeric, true);
    const long allocs = HeapAllocations();
    t0 = Clock::now();
    while (run.stepsDone < static_cast<uint64_t>(n)) {
        if (run.RunToOutput() != TwoBodyStatus::Ok || run.OutputPoint() != TwoBodyStatus::Ok)
            break;
    }
    const double full = run.stepsDone / Seconds(t0);
    std::printf("%-12s RK4 step of Diffur11: %6.2f M steps/s   run step: %6.2f M steps/s   allocations: %ld\n", name,
                rk / 1e6, full / 1e6, HeapAllocations() - allocs);
}

// The pulsar PSR B1913+16 at one step per pulse: seconds per orbit.
void Pulsar()
{
    const double mSol = Main.mSol, G = Main.gamma;
    const double m1 = 1.4398 * mSol, m2 = 1.3886 * mSol, M = m1 + m2, Pb = 27906.9795;
    const double a = std::cbrt(G * M * (Pb / (2 * M_PI)) * (Pb / (2 * M_PI)));
    TwoBodySetupInput in;
    in.m1Sol = 1.4398;
    in.m2Sol = 1.3886;
    in.Eks1 = 0.6171334;
    in.AlfaP1 = 292.54;
    in.AlfaL1 = 292.54 + 180;
    in.R1 = a * m2 / M / 1e6;
    TwoBodySetupResult r;
    TwoBodySetUp(in, r);
    TwoBodyStart s;
    s.dT0 = 0.05903;
    s.NC0 = 1000;
    TwoBodyRun run;
    run.Start(s, false, true);
    while (run.Nobor < 1)
        run.RunToOutput(), run.OutputPoint();
    const uint64_t steps0 = run.stepsDone;
    const auto t0 = Clock::now();
    while (run.Nobor < 2)
        run.RunToOutput(), run.OutputPoint();
    std::printf("pulsar B1913+16 at P0 = 0,05903 s: %.2f s per orbit (%.0f steps per orbit)\n", Seconds(t0),
                double(run.stepsDone - steps0));
}

// The window's run offscreen for a few seconds.
void Window(int nc0)
{
    Form25& f = forms.show<Form25>();
    f.findChild<QPushButton*>("Command6")->click();
    f.findChild<QLineEdit*>("Text36")->setText(QString::number(nc0));
    QTimer::singleShot(3000, &f, [&f] { f.findChild<QPushButton*>("Command2")->click(); });
    const auto t0 = Clock::now();
    const std::clock_t c0 = std::clock();
    f.findChild<QPushButton*>("Command1")->click();
    const double sec = Seconds(t0);
    const double cpu = double(std::clock() - c0) / CLOCKS_PER_SEC;
    std::printf("window run, NC0 = %4d: %6.2f M steps/s (%.2f s of processor time in %.2f s)\n", nc0,
                f.run().stepsDone / sec / 1e6, cpu, sec);
    forms.unload<Form25>();
}

}  // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    AnswerMessagesWithOk();
    StartBenchWorkbench();
    StartUp();
    const bool windowOnly = argc > 1 && std::string(argv[1]) == "window";
    if (!windowOnly) {
        Kernel("закончить", false);
        Kernel("численно", true);
        Pulsar();
    }
    Window(100);
    Window(1000);
    if (windowOnly) {
        Window(30000);
        Kernel("закончить", false);
    }
    return 0;
}
