// A series of model runs driven as a user drives it (offscreen): the optimisation window's 2-factor
// orthogonal plan over the factors that cost most, the gravity speed and the gravity-pressure coefficient
// kPgr1 (the series runs them with the finite speed, DX2 and the Liénard–Wiechert law), nine runs of one
// year each (Mercury, step 3600 s, the series' settings); three Newtonian runs of the same year from the
// model window; then a test series of the 6-factor orthogonal plan (77 runs) with the model's pauses skipped.
// Without windows, one model year of the run loop with the finite speed, the retardations DX1 and DX3 and
// a law (Weber) on, against the Newtonian year.
//
// With the argument "readme" it follows instead the README's "First run" and "A first plan" through the
// windows' buttons with the README's runs of 1801 to 2000 (the classic and the "ОТО" run, the plan's nine
// runs, the two check runs; about 38 s each on the AMD EPYC) and prints every figure those steps quote, in
// the README's form: the box as it is painted, then the whole number its tool tip gives. After the series of
// step 3 and at the end it makes the classic run of "First run" again, in the model window as the series
// left it, and prints its drift and time.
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
#include "experiments/Form19.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "orbit_stats/Form6.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/text_boxes.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// A fitted drift of the statistics window as the README quotes it: the boxes as painted, the tool tip whole.
void PrintFit(const char* what, const Form6& f6)
{
    std::printf("%s: the box shows %s (+- %s), its tool tip %s\n", what, qPrintable(ShownBoxText(f6.Text24)),
                qPrintable(ShownBoxText(f6.Text27)), qPrintable(f6.Text24->text()));
    std::fflush(stdout);
}

// The statistics window's sample of the plan, experiment and parameter (1 AlfaP, 2 AlfaU) loaded and fitted.
void LoadAndFit(Form6& f6, int plan, int experiment, int parameter)
{
    f6.Option8->setChecked(true);  // "модели"
    f6.Text28->setText(QString::number(plan));
    f6.Text10->setText(QString::number(experiment));
    f6.Option4[std::size_t(parameter)]->setChecked(true);
    f6.Command6->click();  // "Загрузить данные полученные"
    f6.Command9->click();  // "Аппроксимировать данные выборки"
}

// The README's "First run" and "A first plan" with runs of 1801 to 2000.
int ReadmeSteps(Form2& f2)
{
    const auto clickTimed = [](QPushButton* b, const char* what) {
        const auto t0 = SteadyClock::now();
        b->click();
        std::printf("(%s: %.1f s)\n", what, ms(t0, SteadyClock::now()) / 1000);
        std::fflush(stdout);
    };
    // "First run" made again in the same program run (experiment 1 outside a plan, the classic model, "Начать"),
    // with the model window as a series left it; the statistics window fits it as it stands.
    const auto firstRunAgain = [&](const char* when) {
        std::printf("First run again %s: the model window's \"Vgr=Vsv *\" %s, its factor %s\n", when,
                    f2.Check13->isChecked() ? "ticked" : "unticked", qPrintable(f2.Text35->text()));
        f2.Text8->setText(QStringLiteral("1"));
        f2.Check20->setChecked(true);
        clickTimed(f2.Command1, "the classic run again");
        Form6& f6 = forms.get<Form6>();
        LoadAndFit(f6, 0, 1, 1);
        PrintFit("First run again, classic AlfaP", f6);
    };
    // First run: the classic run, then the "ОТО" run, each fitted (AlfaP, the points in groups of 5).
    f2.Check20->setChecked(true);  // "Записать параметры орбиты в файл"
    clickTimed(f2.Command1, "the classic run");
    f2.Command3->click();  // "К статистике"
    Form6& f6 = forms.get<Form6>();
    LoadAndFit(f6, 0, 1, 1);
    std::printf("First run, step 6: %s points\n", qPrintable(f6.Text3->text()));
    PrintFit("First run, step 7, classic AlfaP", f6);
    f2.Option8->setChecked(true);  // "ОТО"
    clickTimed(f2.Command1, "the ОТО run");
    LoadAndFit(f6, 0, 1, 1);
    PrintFit("First run, step 7, ОТО AlfaP", f6);

    // A first plan, step 1: the observed drifts into \Dox\OrvaneNab.dat.
    LoadAndFit(f6, 0, 1, 1);
    PrintFit("A first plan, step 1, AlfaP", f6);
    f6.Option7->setChecked(true);   // "имитаторе"
    f6.Option17->setChecked(true);  // "Dox"
    f6.Command4->click();           // "Смещение в файле ="
    f6.Command5->click();           // "Изменить смещение в файле"
    LoadAndFit(f6, 0, 1, 2);
    PrintFit("A first plan, step 1, AlfaU", f6);
    f6.Option7->setChecked(true);
    f6.Command5->click();
    QFile nab(ProgramPath("Dox/OrvaneNab.dat"));
    const QList<QByteArray> lines = nab.open(QIODevice::ReadOnly) ? nab.readAll().split('\n') : QList<QByteArray>{};
    std::printf("Dox/OrvaneNab.dat, row 1 (after its two header lines): %s\n",
                lines.size() > 2 ? lines[2].simplified().constData() : "(none)");

    // Steps 2 and 3: the plan of X1 and X2 and its series with the classic model.
    f2.Option7->setChecked(true);  // "Классика"
    f2.Command10->click();         // "К плану"
    Form15& f15 = forms.get<Form15>();
    f15.Check3[3]->setChecked(false);  // "X3=VZ, км/с"
    f15.Check3[4]->setChecked(false);  // "X4=Vgr, Vsv"
    for (const auto& [box, text] : {std::pair{f15.Text12[1], "2"}, {f15.Text12[2], "2"}, {f15.Text11[4], "1"},
                                    {f15.Text11[6], "1047,35"}, {f15.Text11[7], "408523,7"}})
        box->setText(QString::fromUtf8(text));
    f15.Command5->click();  // "1-Создать план"
    std::printf("A first plan, step 2: \"по №\" %s\n", qPrintable(f15.Text6->text()));
    clickTimed(f15.Command8, "the series of nine runs");
    firstRunAgain("after the series of step 3");

    // Step 4: the runs' drifts into \Plan1\Orvane1Ras.dat.
    f6.Option8->setChecked(true);
    f6.Text28->setText(QStringLiteral("1"));
    f6.Check12->setChecked(true);  // "все из плана"
    for (int k : {1, 2}) {
        f6.Option4[std::size_t(k)]->setChecked(true);
        f6.Command4->click();
        f6.Command5->click();
    }
    for (int k : {1, 2}) {
        std::printf("A first plan, step 4, %s of experiments 1 to 9 (+- twice the standard deviation):",
                    k == 1 ? "AlfaP" : "AlfaU");
        for (int e = 1; e <= Stat.Nplan; ++e) {
            const auto& d = Stat.dRas100Fit(1, std::size_t(k), std::size_t(e));
            std::printf(" %.1f (+- %.1f)", d.drift, d.error);
        }
        std::printf("\n");
    }
    // Steps 5 to 7: the weights, the criterion, the optimum.
    f15.Command6->click();  // "Весовые коэффициенты и данные моделирования *"
    Form19& f19 = forms.get<Form19>();
    f19.weight[1][1]->setText(QStringLiteral("100"));
    f19.weight[2][1]->setText(QStringLiteral("100"));
    f19.Command5->click();        // "Сохранить"
    f15.Command4->click();        // "3-Загрузить наблюдаемые вековые смещения параметров орбит планет"
    f15.Check2[2]->setChecked(true);  // "Узлу восхождения"
    f15.Option20->setChecked(true);   // "dY^2"
    f15.Command10->click();           // "4-2- Рассчитать критерий оптимизации по данным"
    std::printf("A first plan, step 6, the criterion of experiments 1 to 9 (as the picture prints it):");
    for (int e = 1; e <= Stat.Nplan; ++e)
        std::printf(" %s", qPrintable(RoundTextQ(Stat.Yexp[std::size_t(e)], 3)));
    std::printf("\n");
    f15.Command1->click();  // "5- Найти коэффициенты уравнения регрессии"
    f15.Command7->click();  // "6- Оптимизировать параметры"
    const QString x1 = f15.Text15[1]->text(), x2 = f15.Text15[2]->text();
    std::printf("A first plan, step 7: X1opt= %s %s, X2opt= %s %s\n", qPrintable(f15.Text14[1]->text()),
                qPrintable(x1), qPrintable(f15.Text14[2]->text()), qPrintable(x2));

    // The check: the optimum run as experiment 9 of plan 2, with the levels rounded, then unrounded.
    for (const auto& [lx, ly] : {std::pair{QStringLiteral("0,69"), QStringLiteral("0,81")}, {x1, x2}}) {
        f15.Text11[1]->setText(lx);
        f15.Text11[2]->setText(ly);
        f15.Text4->setText(QStringLiteral("2"));
        f15.Text5->setText(QStringLiteral("9"));
        f15.Text6->setText(QStringLiteral("9"));
        clickTimed(f15.Command8, "the check run");
        f6.Check12->setChecked(false);
        const QByteArray title = QStringLiteral("A first plan, step 7, the check at %1 and %2").arg(lx, ly).toUtf8();
        LoadAndFit(f6, 2, 9, 1);
        PrintFit((title + ", AlfaP").constData(), f6);
        LoadAndFit(f6, 2, 9, 2);
        PrintFit((title + ", AlfaU").constData(), f6);
    }
    firstRunAgain("after the checks of step 7");
    std::printf("%d messages\n", AnsweredMessages());
    forms.resetForTests();
    return 0;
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
    if (argc > 1 && std::strcmp(argv[1], "readme") == 0)
        return ReadmeSteps(f2);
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
