// Run control of the modelling window as a user drives it: a run stopped and continued writes the same
// orbit-measurement file as one run straight through; "NC0 шагов" makes exactly its number of steps;
// "Продолжить" backward brings the system back to its start; an end year behind a backward run ends it at
// once with a message that names it; the output interval shows the date and the progress; a run ends with
// one message where its next step would leave the calendar's years. A value typed into the end year, the
// exponent of the distance, the gravity speed, the experiment number, the object or the half-width of the
// measuring windows, or a kind of run or the measurement chosen, before the start, during a run or while it
// is paused is either what the run goes on with or refused with one message, the run stopping where it
// stands.

#include "core/calendar.h"
#include "tests/model/form2_window.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>

#include <cmath>
#include <functional>

namespace {

// When a value is typed: before "Начать"; during the run (at its second pass of the event pump, so read at
// its second output interval); while it is paused after its first output interval, before "Продолжить";
// after the run has ended at its end year, before "Продолжить".
enum Moment { Before, During, Paused, Ended };

// What a row checks beyond the message and the steps made: empty when it holds, else what went wrong.
using Holds = std::function<QString()>;

}  // namespace

Q_DECLARE_METATYPE(Holds)

class RunControlTest : public Form2Window {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void stoppedAndContinuedWritesTheSameFile();
    void nc0StepsMakesExactlyThatMany();
    void backwardReturnsToTheStart();
    void endYearBehindABackwardRun();
    void runEndsWithinTheCalendarsYears_data();
    void runEndsWithinTheCalendarsYears();
    void typedValuesAreReadOrRefused_data();
    void typedValuesAreReadOrRefused();
    void messageOfTheMeasurementSeesTheStep();

private:
    // A value entered into a box key by key, or an option button or check box clicked.
    void enter(const QString& name, const QString& typed)
    {
        if (name.startsWith(QLatin1String("Option")))
            clickIndicator(control<QRadioButton>(name));
        else if (name.startsWith(QLatin1String("Check")))
            clickIndicator(control<QCheckBox>(name));
        else
            set(name, typed);
    }

    // `act` done at the n-th time the windows process events from now on.
    void atPump(int n, const std::function<void()>& act)
    {
        if (n <= 1) {
            QTimer::singleShot(0, f_, act);
            return;
        }
        QTimer::singleShot(0, f_, [this, n, act] { atPump(n - 1, act); });
    }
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
    QCOMPARE(control<QLineEdit>("Text44")->text(), QStringLiteral("1803"));  // the year the run ended in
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
    QCOMPARE(messages_->messages[0].text,
             QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767"));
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
    QCOMPARE(messages_->messages[0].text,
             QStringLiteral("Год окончания 2000 уже пройден: время идет назад от 1801 года"));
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

// A run from near an end of the calendar's years goes up to the last step within them and ends there with one
// message that names them, "закончить в" ticked with the last year or not; a "Продолжить" is refused the same
// way. Steps of an hour, the measurement off; "Остановить" at a pass well beyond those years.
void RunControlTest::runEndsWithinTheCalendarsYears_data()
{
    QTest::addColumn<double>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<QString>("endYear");  // empty: "закончить в" unticked
    QTest::addColumn<int>("lastYear");     // the year of the run's last date
    QTest::newRow("forward, no end year") << 1.0 << 12 << 32766 << false << "" << 32767;
    QTest::newRow("forward, end year 32767") << 1.0 << 12 << 32766 << false << "32767" << 32767;
    QTest::newRow("backward, no end year") << 31.0 << 1 << -32767 << true << "" << -32767;
    QTest::newRow("backward, end year -32767") << 31.0 << 1 << -32767 << true << "-32767" << -32767;
}

void RunControlTest::runEndsWithinTheCalendarsYears()
{
    QFETCH(double, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, backward);
    QFETCH(QString, endYear);
    QFETCH(int, lastYear);
    Main.JDstart = DateToJD(day, month, year);
    tick("Check4", false);
    tick("Check14", !endYear.isEmpty());
    if (!endYear.isEmpty())
        set("Text40", endYear);
    if (backward)
        control<QRadioButton>("Option2")->setChecked(true);
    stopAt(30);  // 30000 steps: beyond the calendar's years
    click("Command1");
    const QString message =
        QStringLiteral("Дата вне пределов с 01.01.32768 г. до н.э. по 31.12.32767 г. н.э.: шаг остановлен | Orvane7");
    QCOMPARE(messages_->texts(), QStringList{message});
    QVERIFY2(Main.Tmod < 30000 * 3600.0, qPrintable(QString::number(Main.Tmod / 3600)));
    QVERIFY(kCalendarYears.Holds(Main.JD));
    QVERIFY(!kCalendarYears.Holds(Main.JD + (backward ? -1 : 1) * Main.dT / 86400));
    QCOMPARE(Main.God, lastYear);

    // The run stands at its last date: going on is refused with the same one message.
    messages_->messages.clear();
    const double tmod = Main.Tmod;
    click("Command5");
    QCOMPARE(messages_->texts(), QStringList{message});
    QCOMPARE(Main.Tmod, tmod);
}

void RunControlTest::typedValuesAreReadOrRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("moment");
    // Set before the start, separated by ';': "Check13" "Vgr=Vsv *" ticked; "Check4" the measurement on (its
    // finer steps are not counted); "-Check20" no orbit-measurement file; "Option2" "Назад" chosen, "Option4" "имитатор"; "Text40=1801" the end year
    // 1801.
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("message");  // "text|title", or empty: no message
    // Steps of an hour made in all; -1: the run goes on to its end year, no stop pressed; -2: stopped, the
    // steps not counted.
    QTest::addColumn<int>("steps");
    QTest::addColumn<Holds>("holds");

    const QString bad = QStringLiteral("Задайте правильно данные|Orvane7");
    const QString speed = QStringLiteral("Надо задать скорость гравитации отличную от нуля|Orvane7mmm");
    const Holds none = [] { return QString(); };
    const auto year = [](int32_t god) {
        return Holds([god] { return Main.God == god ? QString() : QStringLiteral("God %1").arg(Main.God); });
    };
    const auto endYear = [](int32_t god) {
        return Holds([god] { return Main.GodEnd == god ? QString() : QStringLiteral("GodEnd %1").arg(Main.GodEnd); });
    };
    const auto exponent = [](double powR) {
        return Holds([powR] { return Main.PowR == powR ? QString() : QStringLiteral("PowR %1").arg(Main.PowR); });
    };
    const auto kind = [](int16_t model, int16_t oto) {
        return Holds([model, oto] {
            return Main.kodModel == model && Main.kodOTO == oto
                       ? QString()
                       : QStringLiteral("kodModel %1 kodOTO %2").arg(Main.kodModel).arg(Main.kodOTO);
        });
    };
    const auto vgr = [](double factor) {
        return Holds([factor] {
            return Main.Vgr == factor * Main.Vsv ? QString() : QStringLiteral("Vgr %1 Vsv").arg(Main.Vgr / Main.Vsv);
        });
    };
    const auto nfile = [](int16_t n) {
        return Holds([n] {
            if (Main.Nfile != n)
                return QStringLiteral("Nfile %1").arg(Main.Nfile);
            return QFile::exists(ProgramPath(QStringLiteral("Plan0/Txt1/Orvane1Ras%1.txt").arg(n)))
                       ? QString()
                       : QStringLiteral("no file %1").arg(n);
        });
    };
    const Holds nfile1 = nfile(1);
    const Holds noRunFile = [] {
        for (const char* f : {"Orvane1Ras-1.txt", "Orvane1Ras0.txt", "Orvane1Ras1.txt"})
            if (QFile::exists(ProgramPath(QStringLiteral("Plan0/Txt1/") + QLatin1String(f))))
                return QStringLiteral("file %1 written").arg(QLatin1String(f));
        return QString();
    };

    // The end year: one already passed ends the run at once with no step (at "Продолжить" with the
    // message of an end year on the wrong side); a later one lets it go on; a text is refused.
    QTest::newRow("end year passed, during") << "Text40" << "1800" << int(During) << "" << "" << 2000 << year(1801);
    QTest::newRow("end year later, during") << "Text40" << "1802" << int(During) << "Text40=1801" << "" << -1
                                            << year(1803);
    const QString endYearRule = QStringLiteral("Задайте правильно год окончания: целое число|Orvane7");
    QTest::newRow("end year text, during") << "Text40" << "abc" << int(During) << "" << endYearRule << 2000 << none;
    QTest::newRow("end year 1801,5, during") << "Text40" << "1801,5" << int(During) << "" << endYearRule << 2000 << none;
    QTest::newRow("end year passed, paused")
        << "Text40" << "1800" << int(Paused) << ""
        << QStringLiteral("Год окончания 1800 уже пройден: время идет вперед от 1801 года|Orvane7") << 1000 << none;
    QTest::newRow("end year text, paused") << "Text40" << "abc" << int(Paused) << "" << endYearRule << 1000 << none;
    QTest::newRow("end year later, after the end") << "Text40" << "1802" << int(Ended) << "Text40=1801" << "" << -1
                                                   << year(1803);

    // An end year outside the calendar's years is refused with one message that names it, at every moment;
    // the last year of the calendar is taken (the run would end within it, where the next step would leave
    // those years).
    const auto outside = [](const char* god) {
        return QStringLiteral("Год окончания %1 вне пределов с 01.01.32768 г. до н.э. по 31.12.32767 г. н.э.|Orvane7")
            .arg(QLatin1String(god));
    };
    QTest::newRow("end year 32767, before") << "Text40" << "32767" << int(Before) << "" << "" << 1000 << endYear(32767);
    QTest::newRow("end year 32768, before") << "Text40" << "32768" << int(Before) << "" << outside("32768") << 0
                                            << none;
    QTest::newRow("end year 40000, before") << "Text40" << "40000" << int(Before) << "" << outside("40000") << 0
                                            << none;
    QTest::newRow("end year 1e9, before") << "Text40" << "1e9" << int(Before) << "" << outside("1000000000") << 0
                                          << none;
    QTest::newRow("end year -40000 backward, before") << "Text40" << "-40000" << int(Before) << "Option2"
                                                      << outside("-40000") << 0 << none;
    QTest::newRow("end year 32767, during") << "Text40" << "32767" << int(During) << "" << "" << 4000
                                            << endYear(32767);
    QTest::newRow("end year 32768, during") << "Text40" << "32768" << int(During) << "" << outside("32768") << 2000
                                            << endYear(2000);
    QTest::newRow("end year 1e9, during") << "Text40" << "1e9" << int(During) << "" << outside("1000000000") << 2000
                                          << endYear(2000);
    QTest::newRow("end year -40000 backward, during") << "Text40" << "-40000" << int(During) << "Option2;Text40=1700"
                                                      << outside("-40000") << 2000 << endYear(1700);
    QTest::newRow("end year 40000, paused") << "Text40" << "40000" << int(Paused) << "" << outside("40000") << 1000
                                            << endYear(2000);
    QTest::newRow("end year -40000 backward, paused") << "Text40" << "-40000" << int(Paused) << "Option2;Text40=1700"
                                                      << outside("-40000") << 1000 << endYear(1700);
    // A year beyond a 32-bit whole number is such a year too, not a text that is no number.
    QTest::newRow("end year 1e10, before") << "Text40" << "1e10" << int(Before) << "" << outside("10000000000") << 0
                                           << none;
    QTest::newRow("end year -1e10 backward, before") << "Text40" << "-1e10" << int(Before) << "Option2"
                                                     << outside("-10000000000") << 0 << none;
    QTest::newRow("end year 1e10, during") << "Text40" << "1e10" << int(During) << "" << outside("10000000000") << 2000
                                           << endYear(2000);
    QTest::newRow("end year 1e10, paused") << "Text40" << "1e10" << int(Paused) << "" << outside("10000000000") << 1000
                                           << endYear(2000);

    // The gravity speed ("Vgr=Vsv *" ticked): taken from the output interval or "Продолжить" on, or refused
    // with the message the start gives it; the start refuses speeds below the bodies' own, the run speeds
    // below its bodies' speeds at that moment, each with the factor it needs.
    const auto slow = [](const char* speed, const char* fastest, const char* factor) {
        return QStringLiteral("Скорость гравитации %1 км/с не больше скорости самого быстрого тела %2 км/с: задайте "
                              "множитель больше %3|Orvane7mmm")
            .arg(QString::fromUtf8(speed), QString::fromUtf8(fastest), QString::fromUtf8(factor));
    };
    QTest::newRow("speed 1e-300, before") << "Text35" << "1e-300" << int(Before) << "Check13"
                                          << slow("2,998E-295", "45,691", "0,0001525") << 0 << none;
    QTest::newRow("speed 1e-320, before") << "Text35" << "1e-320" << int(Before) << "Check13"
                                          << slow("2,998E-315", "45,691", "0,0001525") << 0 << none;
    QTest::newRow("speed 0,0001, before") << "Text35" << "0,0001" << int(Before) << "Check13"
                                          << slow("29,979", "45,691", "0,0001525") << 0 << none;
    QTest::newRow("speed 0, during") << "Text35" << "0" << int(During) << "Check13" << speed << 2000 << vgr(1);
    QTest::newRow("speed nan, during") << "Text35" << "nan" << int(During) << "Check13" << bad << 2000 << vgr(1);
    QTest::newRow("speed a, during") << "Text35" << "a" << int(During) << "Check13" << bad << 2000 << vgr(1);
    // A negative one: the speed must be positive.
    QTest::newRow("speed -1, during") << "Text35" << "-1" << int(During) << "Check13"
                                      << QStringLiteral("Надо задать скорость гравитации больше нуля|Orvane7mmm") << 2000
                                      << vgr(1);
    QTest::newRow("speed 1e-300, during") << "Text35" << "1e-300" << int(During) << "Check13"
                                          << slow("2,998E-295", "48,848", "0,000163") << 2000 << vgr(1);
    QTest::newRow("speed 2, during") << "Text35" << "2" << int(During) << "Check13" << "" << 4000 << vgr(2);
    QTest::newRow("speed 0, paused") << "Text35" << "0" << int(Paused) << "Check13" << speed << 1000 << vgr(1);
    QTest::newRow("speed 1e-320, paused") << "Text35" << "1e-320" << int(Paused) << "Check13"
                                          << slow("2,998E-315", "44,776", "0,0001494") << 1000 << vgr(1);
    QTest::newRow("speed 2, paused") << "Text35" << "2" << int(Paused) << "Check13" << "" << 3000 << vgr(2);
    QTest::newRow("speed 2, after the end")
        << "Text35" << "2" << int(Ended) << "Check13;Text40=1801"
        << QStringLiteral("Год окончания 1801 уже пройден: время идет вперед от 1802 года|Orvane7") << -1 << year(1802);

    // The exponent of the distance: taken from the output interval or "Продолжить" on, as the gravity speed.
    QTest::newRow("exponent abc, before") << "Text45" << "abc" << int(Before) << "" << bad << 0 << none;
    QTest::newRow("exponent 3, during") << "Text45" << "3" << int(During) << "" << "" << 4000 << exponent(3);
    QTest::newRow("exponent abc, during") << "Text45" << "abc" << int(During) << "" << bad << 2000 << exponent(2);
    QTest::newRow("exponent 3, paused") << "Text45" << "3" << int(Paused) << "" << "" << 3000 << exponent(3);
    QTest::newRow("exponent abc, paused") << "Text45" << "abc" << int(Paused) << "" << bad << 1000 << exponent(2);

    // The kind of run names the run in its files: chosen during a run or at a pause it takes effect at the
    // next "Начать", and going on is refused until the run's kind is chosen again.
    const auto later = [](const char* chosen, const char* ofRun) {
        return QStringLiteral("«%1» вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, выберите "
                              "«%2»|Orvane7")
            .arg(QString::fromUtf8(chosen), QString::fromUtf8(ofRun));
    };
    QTest::newRow("ОТО, before") << "Option8" << "" << int(Before) << "" << "" << 1000 << kind(1, 1);
    QTest::newRow("ОТО, during") << "Option8" << "" << int(During) << "" << later("ОТО", "Классика") << 2000
                                 << kind(1, 0);
    QTest::newRow("ОТО, paused") << "Option8" << "" << int(Paused) << "" << later("ОТО", "Классика") << 1000
                                 << kind(1, 0);
    QTest::newRow("имитатор, during") << "Option4" << "" << int(During) << "" << later("имитатор", "модель") << 2000
                                      << kind(1, 0);
    QTest::newRow("имитатор, paused") << "Option4" << "" << int(Paused) << "" << later("имитатор", "модель") << 1000
                                      << kind(1, 0);
    QTest::newRow("модель in a simulator run, paused") << "Option3" << "" << int(Paused) << "Option4"
                                                       << later("модель", "имитатор") << 1000 << kind(0, 0);
    QTest::newRow("New0 in a JPL0 run, during") << "Option5" << "" << int(During) << "Option4"
                                                << later("New0", "JPL0") << 2000 << kind(0, 0);
    QTest::newRow("New0 in a model run, during") << "Option5" << "" << int(During) << "" << "" << 4000 << kind(1, 0);

    // The experiment number names the run's files: a whole number from 0, refused with that range.
    const QString experiment = QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767|Orvane7");
    QTest::newRow("experiment -1, before") << "Text8" << "-1" << int(Before) << "" << experiment << 0 << noRunFile;
    QTest::newRow("experiment 1e-320, before") << "Text8" << "1e-320" << int(Before) << "" << experiment << 0
                                               << noRunFile;
    QTest::newRow("experiment -0, before") << "Text8" << "-0" << int(Before) << "" << experiment << 0 << noRunFile;
    QTest::newRow("experiment -1, during") << "Text8" << "-1" << int(During) << "" << experiment << 2000 << nfile1;
    QTest::newRow("experiment 1,5, paused") << "Text8" << "1,5" << int(Paused) << "" << experiment << 1000 << nfile1;
    // The step divisor and NC0, read again during a run and at a pause: counts from 1, refused with that range.
    const QString divisor = QStringLiteral("Задайте правильно делитель шага: целое число от 1 до 32767|Orvane7");
    const QString interval =
        QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767|Orvane7");
    QTest::newRow("divisor 0, during") << "Text39" << "0" << int(During) << "" << divisor << 2000 << none;
    QTest::newRow("divisor 2,5, paused") << "Text39" << "2,5" << int(Paused) << "" << divisor << 1000 << none;
    QTest::newRow("NC0 -1, during") << "Text37" << "-1" << int(During) << "" << interval << 2000 << none;
    // A valid one is the next run's: the run goes on writing the file of its own number.
    const QString experiment2 =
        QStringLiteral("Номер эксперимента 2 вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, "
                       "задайте 1|Orvane7");
    QTest::newRow("experiment 2, before") << "Text8" << "2" << int(Before) << "" << "" << 1000 << nfile(2);
    QTest::newRow("experiment 2, during") << "Text8" << "2" << int(During) << "" << experiment2 << 2000 << nfile1;
    QTest::newRow("experiment 2, paused") << "Text8" << "2" << int(Paused) << "" << experiment2 << 1000 << nfile1;

    // The object names the run's files and is what the run measures: another one is the next run's.
    const auto object = [](int32_t n) {
        return Holds([n] { return Main.Nvyb == n ? QString() : QStringLiteral("Nvyb %1").arg(Main.Nvyb); });
    };
    const QString object2 =
        QStringLiteral("Объект № 2 вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, задайте 1|Orvane7");
    QTest::newRow("object 2, during") << "Text13" << "2" << int(During) << "" << object2 << 2000 << object(1);
    QTest::newRow("object 2, paused") << "Text13" << "2" << int(Paused) << "" << object2 << 1000 << object(1);
    // What is no body of the range (0 to 10 while the run measures nothing) is wrong data, refused with that
    // range: never another object (a fraction is not the body it rounds to).
    const QString objectRange = QStringLiteral("номер объекта должен быть от 0 до 10|Orvane7.0");
    QTest::newRow("object abc, during") << "Text13" << "abc" << int(During) << "" << objectRange << 2000 << object(1);
    QTest::newRow("object abc, paused") << "Text13" << "abc" << int(Paused) << "" << objectRange << 1000 << object(1);
    QTest::newRow("object 1,5, during") << "Text13" << "1,5" << int(During) << "" << objectRange << 2000 << object(1);
    QTest::newRow("object 1,5, paused") << "Text13" << "1,5" << int(Paused) << "" << objectRange << 1000 << object(1);
    QTest::newRow("object 11, during") << "Text13" << "11" << int(During) << "" << objectRange << 2000 << object(1);
    QTest::newRow("object -0, paused") << "Text13" << "-0" << int(Paused) << "" << objectRange << 1000 << object(1);

    // The measurement's reference orbit is taken at the start: ticked during a run set up without it, it is
    // the next run's.
    const QString measure = QStringLiteral("«Найти показатели планеты №» вступит в силу при следующем «Начать»; "
                                           "чтобы продолжить этот расчет, снимите этот флажок|Orvane7");
    QTest::newRow("measurement ticked, during") << "Check4" << "" << int(During) << "" << measure << 2000 << none;
    QTest::newRow("measurement ticked, paused") << "Check4" << "" << int(Paused) << "" << measure << 1000 << none;

    // The half-width of the measuring windows: taken for the windows from the next one on, or refused.
    const auto halfWidth = [](double dAlfa) {
        return Holds([dAlfa] { return Main.dAlfa == dAlfa ? QString() : QStringLiteral("dAlfa %1").arg(Main.dAlfa); });
    };
    QTest::newRow("half-width 5, during") << "Text17" << "5" << int(During) << "Check4;Text40=1801" << "" << -1
                                          << halfWidth(5);
    QTest::newRow("half-width abc, during") << "Text17" << "abc" << int(During) << "Check4" << bad << -2
                                            << halfWidth(1);
    QTest::newRow("half-width 5, paused") << "Text17" << "5" << int(Paused) << "Check4" << "" << -2 << halfWidth(5);
    QTest::newRow("half-width abc, paused") << "Text17" << "abc" << int(Paused) << "Check4" << bad << -2
                                            << halfWidth(1);

    // The run's files are started with their headers: ticked during a run started without them, they are the
    // next run's, and nothing is written meanwhile.
    const auto fileLater = [](const char* box) {
        return QStringLiteral("«%1» вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, снимите "
                              "этот флажок|Orvane7")
            .arg(QString::fromUtf8(box));
    };
    const QString orbitFile = fileLater("Записать параметры орбиты в файл");
    const QString xyzFile = fileLater("Записать координаты  X, Y, Z");
    QTest::newRow("orbit file ticked, during") << "Check20" << "" << int(During) << "-Check20" << orbitFile << 2000
                                               << noRunFile;
    QTest::newRow("orbit file ticked, paused") << "Check20" << "" << int(Paused) << "-Check20" << orbitFile << 1000
                                               << noRunFile;
    QTest::newRow("coordinate file ticked, during") << "Check2" << "" << int(During) << "" << xyzFile << 2000 << none;
    QTest::newRow("coordinate file ticked, paused") << "Check2" << "" << int(Paused) << "" << xyzFile << 1000 << none;
}

// Each row types one value key by key at one moment. A run that does not take the value the row expects
// stops by "Остановить" pressed at a later pass of the event pump (so that the row ends either way); the
// measurement is off, so that every step is an hour.
void RunControlTest::typedValuesAreReadOrRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, moment);
    QFETCH(QString, preset);
    QFETCH(QString, message);
    QFETCH(int, steps);
    QFETCH(Holds, holds);

    tick("Check4", false);
    tick("Check20", true);
    bool measured = false;
    for (const QString& p : preset.split(u';', Qt::SkipEmptyParts)) {
        if (p == "Check13" || p == "Check4")
            tick(p, true);
        if (p == "-Check20")
            tick("Check20", false);
        measured = measured || p == "Check4";
        if (p.startsWith("Check") || p.startsWith("-Check"))
            continue;
        if (p.startsWith("Option"))
            choose(p);
        else if (p.startsWith("Text40="))
            set("Text40", p.mid(7));
    }
    const bool later = steps == -1;  // the run goes on to a later end year: no stop is pressed
    switch (moment) {
    case Before:
        enter(box, typed);
        stopAt(1);
        click("Command1");
        break;
    case During:
        atPump(2, [this, box, typed] { enter(box, typed); });
        if (!later)
            stopAt(4);
        click("Command1");
        break;
    case Paused:
        stopAt(1);
        click("Command1");
        if (!measured)
            QCOMPARE(Main.Tmod, 1000 * 3600.0);
        enter(box, typed);
        stopAt(1);
        click("Command5");
        break;
    case Ended:
        click("Command1");
        QCOMPARE(Main.God, 1802);
        enter(box, typed);
        click("Command5");
        break;
    }
    QStringList shown;
    for (const auto& m : messages_->messages)
        shown << m.text + u'|' + m.title;
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    if (steps >= 0)
        QCOMPARE(Main.Tmod, steps * 3600.0);
    const QString failed = holds();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(!Form2::runActive());
}

// An orbit record that cannot be written (its file replaced by a folder during the run) stops the run with
// one message. The measurement that found the apsis reads only the bodies' positions; while the message is up
// (other windows may run), the shared state is that of the step all the same: Yint as X .. VZ, and Vpl the
// chosen body's speed.
void RunControlTest::messageOfTheMeasurementSeesTheStep()
{
    tick("Check20", true);
    setText("Text40", "1802");
    setText("Text39", "100");
    QStringList seen, stale;
    const MsgAnswerer previous = setMsgAnswerer([&](const QString& text, const QString&, MsgButtons) {
        seen << text;
        const double* rows[6] = {Main.X.data(), Main.Y.data(), Main.Z.data(),
                                 Main.VX.data(), Main.VY.data(), Main.VZ.data()};
        for (int c = 0; c < 6; ++c)
            for (int b = 0; b < 11; ++b)
                if (Main.Yint[std::size_t(11 * c + b)] != rows[c][b])
                    stale << QStringLiteral("Yint(%1)").arg(11 * c + b);
        const auto n = std::size_t(Main.Nvyb);
        if (Main.Vpl != std::sqrt(Main.VX[n] * Main.VX[n] + Main.VY[n] * Main.VY[n] + Main.VZ[n] * Main.VZ[n]))
            stale << QStringLiteral("Vpl");
        return MsgAnswer::OK;
    });
    atPump(1, [] {
        const QString file = ProgramPath(QString::fromStdString(Main.PathRas));
        QVERIFY(QFile::remove(file) && QDir().mkpath(file));
    });
    click("Command1");
    setMsgAnswerer(previous);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(u' ')));
    QVERIFY(Main.God < 1802);  // stopped at the record, in its first year
    QVERIFY(!Form2::runActive());
}

QTEST_MAIN(RunControlTest)
#include "run_control_test.moc"
