// Run control of the modelling window as a user drives it: a run stopped and continued writes the same
// orbit-measurement file as one run straight through; "NC0 шагов" makes exactly its number of steps;
// "Продолжить" backward brings the system back to its start; an end year behind a backward run ends it at
// once with a message; the output interval shows the date and the progress.

#include "tests/model/form2_window.h"

#include <QRadioButton>

#include <cmath>

class RunControlTest : public Form2Window {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void stoppedAndContinuedWritesTheSameFile();
    void nc0StepsMakesExactlyThatMany();
    void backwardReturnsToTheStart();
    void endYearBehindABackwardRun();
};

void RunControlTest::stoppedAndContinuedWritesTheSameFile()
{
    // Before any run there is nothing to continue.
    QVERIFY(!control<QPushButton>("Command5")->isEnabled());
    QVERIFY(!control<QPushButton>("Command2")->isEnabled());
    QVERIFY(control<QPushButton>("Command4")->isEnabled());

    tick("Check20", true);
    setText("Text40", "1802");
    setText("Text39", "100");
    click("Command1");
    QCOMPARE(Main.God, 1803);
    const QStringList straight = FileRecords("Plan0/Txt1/Orvane1Ras1.txt");
    QVERIFY2(straight.size() >= 10, qPrintable(QString::number(straight.size())));
    QCOMPARE(control<QLineEdit>("Text44")->text(), QStringLiteral("1802"));  // the last output interval
    QCOMPARE(control<QLineEdit>("Text34")->text(), QString::number(Stat.Nobor));

    // The same run stopped twice (at its first and at a later output point) and continued each time.
    stopAt(1);
    click("Command1");
    QCOMPARE(Main.God, 1801);
    QVERIFY(control<QPushButton>("Command5")->isEnabled());
    QVERIFY(control<QPushButton>("Command1")->isEnabled());
    stopAt(40);
    click("Command5");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(Main.God < 1803);
    click("Command5");
    QCOMPARE(Main.God, 1803);
    QCOMPARE(FileRecords("Plan0/Txt1/Orvane1Ras1.txt"), straight);
    QCOMPARE(messages_->messages.size(), std::size_t(0));
}

void RunControlTest::nc0StepsMakesExactlyThatMany()
{
    tick("Check4", false);
    tick("Check2", true);
    stopAt(1);
    click("Command1");
    QCOMPARE(Main.Tmod, 1000 * 3600.0);
    QCOMPARE(FileRecords("Dat/Orvane1XYZ1.txt", 4).size(), 1);
    Main.LongRel[1] = 100;  // no fine step before longitude 0 in these steps
    setText("Text37", "10");
    click("Command2");
    QCOMPARE(Main.Tmod, 1010 * 3600.0);
    QCOMPARE(Main.kodStop, int16_t(1));
    QCOMPARE(FileRecords("Dat/Orvane1XYZ1.txt", 4).size(), 2);  // its one output interval
    setText("Text37", "0");
    click("Command2");
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, QStringLiteral("Задайте правильно данные"));
    QCOMPARE(Main.Tmod, 1010 * 3600.0);
}

// 200 steps forward, then "Продолжить" backward ("закончить в" unticked) for 200 steps: the dates, the signed time and the bodies
// are back at the start, the velocities reversed.
void RunControlTest::backwardReturnsToTheStart()
{
    tick("Check4", false);
    setText("Text37", "100");
    stopAt(2);
    click("Command1");
    QCOMPARE(Main.Tmod, 200 * 3600.0);
    Main.LongRel[1] = 100;
    const double jd0 = Main.JDstart;
    const double m0 = Main.M0sys;

    // The end year of the run (2000) lies ahead: going back, the run must not end on it.
    control<QRadioButton>("Option2")->setChecked(true);
    tick("Check14", false);
    stopAt(1);
    click("Command5");
    QCOMPARE(Main.Napr, int16_t(-1));
    QCOMPARE(Main.M0sys, -m0);
    QCOMPARE(Main.TgZ, 0.0);
    QCOMPARE(Main.Tmod, 400 * 3600.0);
    QVERIFY(std::fabs(Main.JD - jd0) < 1e-9);
    for (int b = 1; b <= 9; ++b) {
        const double d = std::hypot(Main.X[b] - Main.X[0] - Main.X0[b], Main.Y[b] - Main.Y[0] - Main.Y0[b],
                                    Main.Z[b] - Main.Z[0] - Main.Z0[b]);
        QVERIFY2(d < 100, qPrintable(QString("body %1: %2 m").arg(b).arg(d)));
        QVERIFY(std::fabs(Main.VX[b] - Main.VX[0] + Main.VX0[b]) < 1e-6);
    }
    QCOMPARE(messages_->messages.size(), std::size_t(0));
}

// "Назад" with the end year 2000 from 1801: the run ends before its first step with a message; with the
// end year 1800 it runs down to the first date before 1800.
void RunControlTest::endYearBehindABackwardRun()
{
    control<QRadioButton>("Option2")->setChecked(true);
    click("Command1");
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, QStringLiteral("Задайте правильно данные"));
    QCOMPARE(messages_->messages[0].title, QStringLiteral("Orvane7"));
    QCOMPARE(Main.Tmod, 0.0);
    QVERIFY(Stat.NP1max >= 0);

    setText("Text40", "1800");
    setText("Text39", "10");
    click("Command1");
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(Main.God, 1799);
    QCOMPARE(Main.Mes, 12);
    QVERIFY(Main.TgZ < -365 * 86400.0);
    QVERIFY(Stat.NP1max > 0);
}

QTEST_MAIN(RunControlTest)
#include "run_control_test.moc"
