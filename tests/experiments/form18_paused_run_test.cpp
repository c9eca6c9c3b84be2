// A plan built, run, fitted, optimised and drawn on the plan workbench while a model run is stopped
// changes nothing that the run goes on from: continued, it writes the same orbit-measurement file as the
// run straight through. The run retards the sources from their stored history, whose length the plan's
// own count of core runs must not change. The same work done while the run goes changes nothing of it either.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/Form18.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/model/form2_window.h"
#include "tests/model/initial_state.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

class Form18PausedRunTest : public Form2Window {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void planWorkDuringAPausedRun();
    void planWorkWhileTheRunGoes();

private:
    // The plan workbench: a 4-factor plan (16 core runs), the standard test, the regression, the optimum,
    // the graphs and a value at a point; the plan leaves its 16 runs as the history length.
    void planWork()
    {
        QTest::mouseClick(findByName<QPushButton>(&forms.get<Form1>(), "Command21"), Qt::LeftButton);
        Form18& p = forms.get<Form18>();
        p.Command14->click();
        p.Command4->click();
        p.Command1->click();
        p.Command5->click();
        p.Command13->click();
        p.Command9->click();
        QCOMPARE(Stat.kmax, int16_t(16));
    }
    // `work` done at the n-th time the windows process events from now on.
    void atPass(int n, const std::function<void()>& work)
    {
        QTimer::singleShot(0, f_, [this, n, work] {
            if (n <= 1)
                work();
            else
                atPass(n - 1, work);
        });
    }
};

void Form18PausedRunTest::planWorkDuringAPausedRun()
{
    control<QCheckBox>("Check20")->setChecked(true);
    control<QCheckBox>("Check13")->setChecked(true);  // "Vgr=Vsv *": the finite gravity speed
    control<QLineEdit>("Text40")->setText("1802");
    control<QLineEdit>("Text38")->setText("14400");  // a step of four hours, output every 100 steps
    control<QLineEdit>("Text37")->setText("100");
    control<QLineEdit>("Text39")->setText("100");
    Main.kodDX = 3;  // the sources retarded from the stored history
    click("Command1");
    QCOMPARE(Main.God, 1803);
    QVERIFY(Stat.kmax != 16);  // the plan below changes it
    const QStringList straight = FileRecords("Plan0/Txt1/Orvane1Ras1.txt");
    QVERIFY2(straight.size() >= 10, qPrintable(QString::number(straight.size())));

    stopAt(40);
    click("Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(Main.God < 1803);

    planWork();
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->messages.empty() ? QString() : messages_->messages.front().text));

    f_->activateWindow();
    click("Command5");  // "Продолжить"
    QCOMPARE(Main.God, 1803);
    QCOMPARE(FileRecords("Plan0/Txt1/Orvane1Ras1.txt"), straight);
    QVERIFY(messages_->messages.empty());
}

// The same plan work done while the run goes, between two of its output intervals: the plan uses the
// run's positions and the history length as its scratch, and the run ends as the run straight through.
void Form18PausedRunTest::planWorkWhileTheRunGoes()
{
    control<QCheckBox>("Check20")->setChecked(true);
    control<QCheckBox>("Check13")->setChecked(true);
    control<QLineEdit>("Text40")->setText("1802");
    control<QLineEdit>("Text38")->setText("14400");
    control<QLineEdit>("Text37")->setText("100");
    control<QLineEdit>("Text39")->setText("100");
    Main.kodDX = 3;
    click("Command1");
    QCOMPARE(Main.God, 1803);
    const QStringList straight = FileRecords("Plan0/Txt1/Orvane1Ras1.txt");
    const auto yint = Main.Yint;
    const int16_t kmax = Stat.kmax;
    QVERIFY(kmax != 16);

    bool worked = false;
    atPass(40, [&] {
        QVERIFY(Form2::runActive());
        planWork();
        worked = true;
    });
    click("Command1");
    QVERIFY(worked);
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    QCOMPARE(Main.God, 1803);
    QCOMPARE(FileRecords("Plan0/Txt1/Orvane1Ras1.txt"), straight);
    QVERIFY(Main.Yint == yint);
    QCOMPARE(Stat.kmax, kmax);
}

QTEST_MAIN(Form18PausedRunTest)
#include "form18_paused_run_test.moc"
