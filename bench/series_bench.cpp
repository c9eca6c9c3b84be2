// A series of model runs driven as a user drives it (offscreen): the optimisation window's 2-factor
// orthogonal plan over the factors that cost most, the gravity speed and the gravity-pressure coefficient
// kPgr1 (the series runs them with the finite speed, DX2 and the Liénard–Wiechert law), nine runs of one
// year each (Mercury, step 3600 s, the series' settings); three Newtonian runs of the same year from the
// model window; then a test series of the 6-factor orthogonal plan (77 runs) with the model's pauses skipped.
// Without windows, one model year of the run loop with the finite speed, the retardations DX1 and DX3 and
// a law (Weber) on, against the Newtonian year.
//
// Prints: seconds per experiment of the model series (mean and median) and the ratio of its median to
// that of the Newtonian runs (target <= 3); for its first and last run the time outside the run loop
// (from the end of the run before, or the click, to the first event pass of the run, which comes after its
// set-up and headers; for the last run also from its end to the series' return); test runs per second;
// seconds per model year of each windowless loop and its ratio to the Newtonian one. The program folder is
// a workspace laid out from the build (bench_support.h).

#include "bench/bench_support.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "experiments/Form15.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "tests/model/initial_state.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double ms(SteadyClock::time_point a, SteadyClock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double coreSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// One model year of the run loop without windows, as "Начать" sets it up (the Sun and the nine planets
// of 1.5 January 1801, Mercury measured, its fine steps); seconds on the core.
double LoopYear(bool finite, int kodDX, int kodPgr)
{
    FreshInitialState();
    Main.kodDX = int16_t(kodDX);
    Main.kodPgr = int16_t(kodPgr);
    Main.kPgr1 = 0.5;
    Main.kPgr2 = 1;
    Main.flagDRdt = 1;
    RunSettings s;
    s.finiteSpeed = finite;
    s.godEnd = 1801;
    if (CheckRunSettings(s).refused || !StartRun(s))
        return 0;
    BuildRunState(s);
    RunSw = RunSwitches{};
    StartMeasurement();
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.measureStep = [] { MeasureOrbit(RunSw.renew); };
    const double t0 = coreSeconds();
    RunLoop(hooks);
    return coreSeconds() - t0;
}

void setFactors(Form15& f, const std::vector<int>& rows)
{
    for (int i = 1; i <= 7; ++i)
        f.Check3[i]->setChecked(std::find(rows.begin(), rows.end(), i) != rows.end());
    f.Command5->click();
}

}  // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    setProgramFolder(BenchWorkspace());
    AnswerMessagesWithOk(stderr);
    setSoundHook([](const QString&) {});

    StartBenchWorkbench();
    forms.get<Form1>().Command1->click();  // "К моделированию"
    Form2& f2 = forms.get<Form2>();
    f2.Command10->click();  // "К плану"
    Form15& f = forms.get<Form15>();

    // The model series: rows 4 (gravity speed 1 +/- 0.5) and 5 (kPgr1 1 +/- 0.5, the law on).
    setFactors(f, {4, 5});
    f.Text11[4]->setText("1");
    f.Text12[4]->setText("0,5");
    f.Text11[5]->setText("1");
    f.Text12[5]->setText("0,5");
    f.Text11[6]->setText("1047,35");
    f.Text11[7]->setText("408523,7");
    f.Text5->setText("1");
    f.Text6->setText("9");
    f.Option6->setChecked(true);
    f2.Text40->setText("1801");

    std::vector<SteadyClock::time_point> handOver, firstPass;
    bool waiting = true;
    QTimer pass;
    QObject::connect(&pass, &QTimer::timeout, [&] {
        if (waiting && Form2::runActive()) {
            firstPass.push_back(SteadyClock::now());
            waiting = false;
        }
    });
    pass.start(0);
    // The hand-over that the series installs, wrapped to note when each run's loop has ended.
    const auto start = SteadyClock::now();
    bool wrapped = false;
    QObject::connect(f.Text13[4], &QLineEdit::textChanged, [&] {  // the gravity speed of each experiment
        if (wrapped || !f2.seriesHandOver)
            return;
        wrapped = true;
        auto inner = f2.seriesHandOver;
        f2.seriesHandOver = [&, inner] {
            handOver.push_back(SteadyClock::now());
            waiting = true;
            inner();
        };
    });
    f.Command8->click();
    const auto end = SteadyClock::now();
    pass.stop();

    const double total = ms(start, end) / 1000;
    const int runs = int(firstPass.size());
    std::printf("model series: %d runs of one year in %.1f s: %.1f runs per minute (%d messages)\n", runs, total,
                runs / total * 60, AnsweredMessages());

    // The same year from the model window, Newtonian: the finite speed off and no law. The speed of a
    // shared machine drifts over a series, so the ratio is that of the medians: of the experiments, and of
    // three Newtonian runs.
    f2.Check13->setChecked(false);
    Main.kodPgr = 0;
    Main.NumPlan = 0;
    f2.seriesHandOver = nullptr;
    std::vector<double> newton;
    for (int r = 0; r < 3; ++r) {
        const auto n0 = SteadyClock::now();
        f2.Command1->click();  // "Начать"
        newton.push_back(ms(n0, SteadyClock::now()) / 1000);
    }
    std::vector<double> perRun;  // each experiment from the end of the one before (the first from the click)
    for (std::size_t r = 0; r < handOver.size(); ++r)
        perRun.push_back(ms(r == 0 ? start : handOver[r - 1], handOver[r]) / 1000);
    const double mean = runs > 0 ? total / runs : 0, typical = Median(perRun), newtonian = Median(newton);
    std::printf("model series: %.2f s per experiment (median %.2f s); Newtonian run of the same year from the model "
                "window %.2f / %.2f / %.2f s: ratio of the medians %.2f (target <= 3)\n",
                mean, typical, newton[0], newton[1], newton[2], newtonian > 0 ? typical / newtonian : 0);
    if (runs >= 2 && handOver.size() >= std::size_t(runs)) {
        std::printf("outside the run loop, first run: %.1f ms (click to its first event pass)\n",
                    ms(start, firstPass.front()));
        std::printf("outside the run loop, last run:  %.1f ms (end of the run before to its first event pass)"
                    " + %.1f ms (its end to the series' return)\n",
                    ms(handOver[std::size_t(runs - 2)], firstPass.back()), ms(handOver.back(), end));
        std::printf("outside the run loop, every run (ms):");
        for (int r = 0; r < runs; ++r)
            std::printf(" %.1f", ms(r == 0 ? start : handOver[std::size_t(r - 1)], firstPass[std::size_t(r)]));
        std::printf("\n");
    }

    // The test series: 6 factors, orthogonal, 77 runs, pauses skipped.
    int sleeps = 0;
    setSleepHook([&sleeps](int) { ++sleeps; });
    f.Option5->setChecked(true);
    for (int i = 1; i <= 4; ++i)
        f.Text11[i]->setText("200");
    setFactors(f, {1, 2, 3, 4, 5, 6});
    f.Text5->setText("1");
    f.Text6->setText(QString::number(Stat.Nplan));
    const auto t0 = SteadyClock::now();
    f.Command8->click();
    const double seconds = ms(t0, SteadyClock::now()) / 1000;
    std::printf("test series: %d runs in %.3f s: %.0f runs per second (%d pauses skipped, %d messages)\n",
                int(Stat.Nplan), seconds, Stat.Nplan / seconds, sleeps, AnsweredMessages());
    forms.resetForTests();

    // Without windows: one model year of the loop with the costliest settings against the Newtonian year.
    const double base = LoopYear(false, 1, 0);
    std::printf("loop, one model year, Newtonian:                %6.2f s on the core\n", base);
    const struct {
        const char* name;
        int kodDX, kodPgr;
    } loops[] = {{"finite speed, DX1, Weber", 1, 2}, {"finite speed, DX3, Weber", 3, 2},
                 {"finite speed, DX1, Lienard-Wiechert", 1, 5}, {"finite speed, DX3, Lienard-Wiechert", 3, 5}};
    for (const auto& l : loops) {
        const double t = LoopYear(true, l.kodDX, l.kodPgr);
        std::printf("loop, one model year, %-36s %6.2f s on the core: %5.2f x Newtonian (target <= 3)\n", l.name, t,
                    base > 0 ? t / base : 0);
    }
    return 0;
}
