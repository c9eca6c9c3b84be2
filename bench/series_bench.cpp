// A series of model runs driven as a user drives it (offscreen): the optimisation window's 2-factor
// orthogonal plan (system velocity X and gravity speed) of nine runs of one year each (Mercury, step
// 3600 s, the series' settings), then a test series of the 6-factor orthogonal plan (77 runs) with the
// model's pauses skipped.
//
// Prints: runs per minute of the model series; for its first and last run the time outside the run loop
// (from the end of the run before, or the click, to the first event pass of the run, which comes after
// its set-up and headers; for the last run also from its end to the series' return); test runs per
// second. The program folder is a temporary copy of the one beside the program.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/Form15.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

double ms(SteadyClock::time_point a, SteadyClock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString rel = QDir(from).relativeFilePath(f);
        if (rel.startsWith(QStringLiteral("JPL/")) || rel.startsWith(QStringLiteral("CMakeFiles")))
            continue;
        if (QFileInfo(f).isDir()) {
            QDir().mkpath(to + "/" + rel);
            continue;
        }
        QDir().mkpath(QFileInfo(to + "/" + rel).path());
        if (!QFile::copy(f, to + "/" + rel))
            return false;
    }
    for (const char* d : {"JPL", "NEW", "Arhiv", "Risunki"})
        QDir().mkpath(to + "/" + d);
    return true;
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString source = QCoreApplication::applicationDirPath() + QStringLiteral("/../app");
    if (!dir.isValid() || !copyTree(source, dir.path())) {
        std::fprintf(stderr, "cannot copy the program folder %s\n", qPrintable(source));
        return 1;
    }
    setProgramFolder(dir.path());
    int messages = 0;
    setMsgAnswerer([&messages](const QString& text, const QString&, MsgButtons) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MsgAnswer::OK;
    });
    setSoundHook([](const QString&) {});

    startWorkbench();
    forms.get<Form1>().Command1->click();  // "К моделированию"
    Form2& f2 = forms.get<Form2>();
    f2.Command10->click();  // "К плану"
    Form15& f = forms.get<Form15>();

    // The model series: rows 1 (system velocity X, 0 +/- 1 km/s) and 4 (gravity speed 1 +/- 0.5).
    setFactors(f, {1, 4});
    f.Text11[4]->setText("1");
    f.Text12[4]->setText("0,5");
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
    QObject::connect(f.Text13[1], &QLineEdit::textChanged, [&] {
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
                runs / total * 60, messages);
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
                int(Stat.Nplan), seconds, Stat.Nplan / seconds, sleeps, messages);
    forms.resetForTests();
    return 0;
}
