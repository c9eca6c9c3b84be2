// The sky simulator window as a user drives it from the startup window: its defaults and what its load
// prepares, the date buttons, the refusals of "Начать", one step by "Start+Stop" and "+ 1 шаг", a run
// stopped, closed or ended by "Выход" while it goes, the DE405 file closed with the window, the scale bar
// and the Sun's marks in the pictures.

#include "app/workbench.h"
#include "core/calendar.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "earth_rotation/Form17.h"
#include "earth_rotation/sky_views.h"
#include "initial_data/Form1.h"
#include "observations/Form21.h"
#include "observations/Form22.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/workspace.h"
#include "tests/support/missing_de405.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

const char* const kDe405Files[] = {"header.405", "ascp1980.405", "ascp2000.405", "ascp2020.405"};

bool hasDe405(const QString& dir)
{
    for (const char* f : kDe405Files)
        if (!QFile::exists(dir + u'/' + QString::fromLatin1(f)))
            return false;
    return true;
}

// The DE405 files of the shared reference data, or else those of the program's build folder.
QString de405Folder()
{
    const QString shared = QStringLiteral(ORVANE_SHARED_DIR "/data/de405");
    if (hasDe405(shared))
        return shared;
    const QString program = QStringLiteral(ORVANE_PROGRAM_DIR "/JPL");
    return hasDe405(program) ? program : QString();
}

const QString kTwoLines = QStringLiteral("Введите правильно данные\n(целая часть числа отделяется запятой)");
// The body box is a count from 1 to 11: what is not one is refused with that range.
const QString kBody = QStringLiteral("Введите правильно данные\nномер объекта: целое число от 1 до 11");
const QString kMonth = QStringLiteral("Задайте правильно месяц: целое число от 1 до 12");
// The year is a whole number: what is not one is refused under the first line of the wrong-data message.
const QString kYear = QStringLiteral("Введите правильно данные\nгод: целое число");
const QString kEt2 = QStringLiteral("Введите правильно данные\nET2- UT, мин: число");

}  // namespace

class Form16Test : public FormTest<Form16> {
    Q_OBJECT

    void click(const QString& name, QObject* parent = nullptr)
    {
        QAbstractButton* b = control<QAbstractButton>(name, parent);
        QVERIFY2(b, qPrintable(name));
        QVERIFY2(b->isEnabled(), qPrintable(name));
        if (qobject_cast<QPushButton*>(b))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            clickIndicator(b);
    }
    void tick(const QString& name, bool on)
    {
        QCheckBox* b = control<QCheckBox>(name);
        QVERIFY(b);
        if (b->isChecked() != on)
            click(name);
        QCOMPARE(b->isChecked(), on);
    }
    void open() { QVERIFY(openFrom(&forms.get<Form1>(), "Command19")); }
    // Both reports ticked over the files of an earlier run, and the check that a refusal left them byte for
    // byte as they were.
    static QString report(int i)
    {
        return ProgramPath(i == 0 ? QStringLiteral("Dat/TimeYer_data.txt") : QStringLiteral("Dat/Param_data.txt"));
    }
    static QByteArray earlier(int i)
    {
        return i == 0 ? QByteArray("an earlier run's TimeYer records\r\n") : QByteArray("\r\nParam 1 2 3\r\n");
    }
    void reportsOfAnEarlierRun()
    {
        tick("Check13", true);
        tick("Check30", true);
        for (int i = 0; i < 2; ++i) {
            QFile f(report(i));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(earlier(i)) == earlier(i).size());
        }
    }
    void earlierReportsKept()
    {
        for (int i = 0; i < 2; ++i) {
            QFile f(report(i));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier(i));
        }
    }
    // Runs `action` at the first opportunity inside the run the next click starts (the loop lets events
    // through at least every 20 ms).
    void duringRun(std::function<void()> action)
    {
        QTimer::singleShot(30, f_, std::move(action));
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        open();
    }
    void cleanup() { endProgram(); }

    void defaultsAndLoad();
    void dateButtons_data();
    void dateButtons();
    void startRefusals_data();
    void startRefusals();
    void oneStepByStartStopAndPlusOneStep();
    void firstStepReportsNoRising();
    void runStoppedAndButtonsIgnoredWhileRunning();
    void datesOutsideTheYears_data();
    void datesOutsideTheYears();
    void closeDuringRunClosesAfterTheLoop();
    void exitDuringRun();
    void jpl2DateOutsideTheFiles();
    void jpl2RunsAsFarAsTheInstalledFiles_data();
    void jpl2RunsAsFarAsTheInstalledFiles();
    void closeClosesTheDe405File_data();
    void closeClosesTheDe405File();
    void scaleBar_data();
    void scaleBar();
    void sunMarks();
    void helioLinesErasedWithTrajectories();
    void movingMarksLeaveTheGridAndItsTexts();
    void eclipsePictureScaleAndGrid();
    void pictureTextsShowWhole();
    void offsetsOfTheEclipsePicture_data();
    void offsetsOfTheEclipsePicture();
    void settingsTypedAtAPauseOrDuringARun_data();
    void settingsTypedAtAPauseOrDuringARun();
};

void Form16Test::defaultsAndLoad()
{
    QCOMPARE(f_->windowTitle(), QString("Неравномерность вращения Земли (ET-UT)    Orvane7m - форма 16"));
    QVERIFY(f_->width() <= 1366 && f_->frameGeometry().height() <= 768);
    const char* const texts[][2] = {{"Text1", "11"},    {"Text2", "29,4"}, {"Text3", "3"},     {"Text4", "2006"},
                                    {"Text5", "2453823,9"}, {"Text8", "10"}, {"Text26", "0,0005"}, {"Text27", "0,25"},
                                    {"Text14", "0"},    {"Text15", "0"},   {"Text24", "31,39"}, {"Text25", "36,77"}};
    for (const auto& [name, text] : texts)
        QCOMPARE(control(name)->text(), QString(text));
    const char* const ticked[] = {"Check6", "Check9", "Check11", "Check10"};
    const char* const clear[] = {"Check5", "Check13", "Check23", "Check30", "Check1", "Check8", "Check2", "Check3", "Check7", "Check4"};
    for (const char* name : ticked)
        QVERIFY2(control<QCheckBox>(name)->isChecked(), name);
    for (const char* name : clear)
        QVERIFY2(!control<QCheckBox>(name)->isChecked(), name);
    QVERIFY(!control<QCheckBox>("Check23")->isEnabled());
    // "++Test" goes with "+File TimeYer": enabled by it, cleared and disabled without it.
    tick("Check13", true);
    QVERIFY(control<QCheckBox>("Check23")->isEnabled());
    tick("Check23", true);
    tick("Check13", false);
    QVERIFY(!control<QCheckBox>("Check23")->isChecked());
    QVERIFY(!control<QCheckBox>("Check23")->isEnabled());
    QVERIFY(!control<QCheckBox>("Check4")->isEnabled());
    for (const char* name : {"Option2", "Option5", "Option15", "Option18", "Option3", "Option11", "Option13"})
        QVERIFY2(control<QRadioButton>(name)->isChecked(), name);
    QVERIFY(control<QRadioButton>(indexed("Option9", 0))->isChecked());
    QVERIFY(control<QRadioButton>(indexed("Option9", 0))->isHidden());
    const char* const theories[] = {"", "New0", "JPL0", "JPL2", "Dox0+"};
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(control<QRadioButton>(indexed("Option9", i))->text(), QString(theories[i]));
        QVERIFY(control<QRadioButton>(indexed("Option9", i))->isEnabled());
    }
    for (int i = 0; i <= 10; ++i) {
        QVERIFY(!control<QRadioButton>(indexed("Option4", i))->isEnabled());
        QCOMPARE(control<QRadioButton>(indexed("Option4", i))->isHidden(), i == 0 || i == 5 || i == 6 || i == 9);
    }
    QCOMPARE(control<QRadioButton>(indexed("Option4", 9))->text(), QString("Tycho"));
    QCOMPARE(control<QScrollBar>("HScroll1")->value(), 300);
    QCOMPARE(control<QLabel>("Label4")->text(), QString("Масштаб = 60 млн.км/см"));

    // What the load prepared: the diameters, the laws, the perturbation tables, the scales, no table.
    QVERIFY(!forms.isLoaded<Form17>());
    QVERIFY(!forms.isLoaded<Form21>());
    QVERIFY(!forms.isLoaded<Form22>());
    QCOMPARE(Main.Diam[1], 4879000.0);
    QCOMPARE(Main.Diam[2], 12104000.0);
    QCOMPARE(Main.Diam[4], 6794000.0);
    QCOMPARE(Main.Diam[0], 1.392e9);
    QCOMPARE(Main.Diam[3], 12.75628e6);
    QCOMPARE(Main.Diam[11], 3.475e6);
    QCOMPARE(Stat.XlawDT(4, 1), 1.0);
    QCOMPARE(Stat.XlawDT(4, 2), -1.0);
    QCOMPARE(Main.KvozL[3], -1.2739);
    QVERIFY(Main.Npert1[1] != 0);
    QCOMPARE(Main.kodOTO, int16_t(0));
    QCOMPARE(Main.Masht, 3e10);
    QCOMPARE(Main.MdR, 0.25);
    QCOMPARE(Main.RrelPrev, 0.27);
    QCOMPARE(Main.Rik(3, 0), Main.Lae);
    QVERIFY(Main.NameTab.empty());
    QCOMPARE(Main.TabObs, std::string("Obs"));
    QCOMPARE(Main.Ntab, int16_t(0));

    // The empty views: the chart's axis, the Sun's disc at the centre of the eclipse picture.
    PictureBox* chart = control<PictureBox>("Picture4");
    const QPointF axis = chart->toPixel(0, -1.5);
    QCOMPARE(chart->image().pixelColor(axis.toPoint()), QColor(120, 120, 120));
    PictureBox* sky = control<PictureBox>("Picture3");
    QCOMPARE(sky->image().pixelColor(sky->toPixel(0.1, 0.1).toPoint()), QColor(240, 240, 0));
    QVERIFY(messages_->messages.empty());
}

// "DMY->JD" normalises the date in the chosen calendar and shows its Julian date cut to three decimals;
// "JD->DMY" goes back. A date that cannot be read is refused.
void Form16Test::dateButtons_data()
{
    QTest::addColumn<QString>("calendar");  // option of the calendar
    QTest::addColumn<QString>("hours");     // option of the hour origin
    QTest::addColumn<QStringList>("typed");  // year, month, day
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("jd");
    QTest::newRow("default date") << "Option5" << "Option15" << QStringList{"2006", "3", "29,4"}
                                  << QStringList{"2006", "3", "29,4"} << "2453823,9";
    QTest::newRow("day 32.5 of March") << "Option5" << "Option15" << QStringList{"2006", "3", "32,5"}
                                       << QStringList{"2006", "4", "1,5"} << "2453827";
    QTest::newRow("J2000 from noon") << "Option5" << "Option16" << QStringList{"2000", "1", "1"}
                                     << QStringList{"2000", "1", "1"} << "2451545";
    QTest::newRow("Julian calendar") << "Option6" << "Option15" << QStringList{"2000", "1", "1,5"}
                                     << QStringList{"2000", "1", "1,5"} << "2451558";
    QTest::newRow("rounded, not cut") << "Option5" << "Option15" << QStringList{"2006", "3", "29,49999"}
                                      << QStringList{"2006", "3", "29,49999"} << "2453824";
}

void Form16Test::dateButtons()
{
    QFETCH(QString, calendar);
    QFETCH(QString, hours);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, jd);

    click(calendar);
    click(hours);
    set("Text4", typed[0]);
    set("Text3", typed[1]);
    set("Text2", typed[2]);
    click("Command2");
    QCOMPARE(control("Text4")->text(), shown[0]);
    QCOMPARE(control("Text3")->text(), shown[1]);
    QCOMPARE(control("Text2")->text(), shown[2]);
    QCOMPARE(control("Text5")->text(), jd);
    const double shownDay = number(control("Text2"));

    // Back from the Julian date: the whole days agree (the box holds it rounded to three decimals).
    set("Text4", "1");
    set("Text3", "1");
    set("Text2", "1");
    click("Command3");
    QCOMPARE(control("Text4")->text(), shown[0]);
    QCOMPARE(control("Text3")->text(), shown[1]);
    QCOMPARE(std::floor(number(control("Text2"))), std::floor(shownDay));
    QVERIFY(std::fabs(number(control("Text2")) - shownDay) < 0.001);
    QVERIFY(messages_->messages.empty());

    set("Text2", "x");
    click("Command2");
    set("Text5", "");
    click("Command3");
    set("Text2", "1");
    set("Text4", "2006,5");
    click("Command2");
    QCOMPARE(int(messages_->messages.size()), 3);
    QCOMPARE(messages_->messages[0].text, QString("Введите правильно дату"));
    QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
    QCOMPARE(messages_->messages[1].text, QString("Введите правильно дату"));
    QCOMPARE(messages_->messages[1].title, QString("Orvane7.0"));
    QCOMPARE(messages_->messages[2].text, kYear);  // a fraction is not the year it rounds to
    QCOMPARE(messages_->messages[2].title, QString("Orvane7"));
    QCOMPARE(control("Text4")->text(), QString("2006,5"));
}

// "Начать" refuses, with its message and before any step: no theory, the Earth, a body the theories do not
// serve, and any setting that is not a number.
void Form16Test::startRefusals_data()
{
    QTest::addColumn<int>("theory");      // 0 none
    QTest::addColumn<QString>("box");     // a box to change ("" none)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<double>("sunMass");  // the mass set chosen before the refusal (0: not checked)

    QTest::newRow("no theory") << 0 << "" << "" << "Выберете теорию" << 0.0;
    QTest::newRow("the Earth, JPL0 masses set") << 2 << "Text1" << "3" << "Землю не наблюдали" << 1.98892e30;
    QTest::newRow("the Earth, New0 masses set") << 1 << "Text1" << "3" << "Землю не наблюдали" << 1.98976e30;
    // 10 is inside the box's range but no body of the sky: refused with the bodies a run observes.
    QTest::newRow("body 10") << 1 << "Text1" << "10"
                             << QStringLiteral("Введите правильно данные\nномер объекта: 1, 2, от 4 до 9 или 11") << 0.0;
    QTest::newRow("body 12, a working slot") << 4 << "Text1" << "12" << kBody << 0.0;
    QTest::newRow("body 0") << 4 << "Text1" << "0" << kBody << 0.0;
    QTest::newRow("body -1") << 4 << "Text1" << "-1" << kBody << 0.0;
    QTest::newRow("body 40") << 4 << "Text1" << "40" << kBody << 0.0;
    QTest::newRow("body 1,5") << 4 << "Text1" << "1,5" << kBody << 0.0;
    QTest::newRow("body 1e3") << 4 << "Text1" << "1e3" << kBody << 0.0;
    QTest::newRow("body not a number") << 4 << "Text1" << "Луна" << kBody << 0.0;
    QTest::newRow("step") << 4 << "Text26" << "0,0,5" << kTwoLines << 0.0;
    QTest::newRow("longitude") << 4 << "Text24" << "" << kTwoLines << 0.0;
    QTest::newRow("latitude") << 4 << "Text25" << "север" << kTwoLines << 0.0;
    QTest::newRow("MdAlfa") << 4 << "Text27" << "q" << kTwoLines << 0.0;
    QTest::newRow("year") << 4 << "Text4" << "20x6" << kYear << 0.0;
    QTest::newRow("year 2006,5") << 4 << "Text4" << "2006,5" << kYear << 0.0;
    QTest::newRow("year 99999999999, out of the range") << 4 << "Text4" << "99999999999"
                                                        << kYear + QStringLiteral(" от -2147483648 до 2147483647") << 0.0;
    QTest::newRow("month") << 4 << "Text3" << "" << kMonth << 0.0;
    QTest::newRow("month 1,5") << 4 << "Text3" << "1,5" << kMonth << 0.0;
    QTest::newRow("month 13") << 4 << "Text3" << "13" << kMonth << 0.0;
    QTest::newRow("day") << 4 << "Text2" << "двадцать" << kTwoLines << 0.0;
    // Numbers whose use puts a time of the first step out of the calendar's reach ("JPL2" and "Dox0+").
    QTest::newRow("longitude 1e300, JPL2") << 3 << "Text24" << "1e300" << kTwoLines << 0.0;
    QTest::newRow("longitude -1e300, JPL2") << 3 << "Text24" << "-1e300" << kTwoLines << 0.0;
    QTest::newRow("ET2 - UT 1e300, JPL2") << 3 << "Text15" << "1e300" << kTwoLines << 0.0;
    QTest::newRow("ET2 - UT -1e300, Dox0+") << 4 << "Text15" << "-1e300" << kTwoLines << 0.0;
    // An ET - UT taken from the screen that is no number names its box.
    QTest::newRow("ET2 - UT letters") << 4 << "Text15" << "abc" << kEt2 << 0.0;
    QTest::newRow("ET2 - UT empty, JPL2") << 3 << "Text15" << "" << kEt2 << 0.0;
}

// Every refusal comes before a report file is written: with both reports ticked, the user's files of an
// earlier run stay byte for byte as they were, at "Начать" and at the "Продолжить" and "+ 1 шаг" that start
// a run.
void Form16Test::startRefusals()
{
    QFETCH(int, theory);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(double, sunMass);

    if (theory)
        click(indexed("Option9", theory));
    if (!box.isEmpty())
        set(box, text);
    // With "Start+Stop" a start that is wrongly taken makes one step and returns at once: the refusal
    // checked below then fails right after the click, never waiting on a run that goes on.
    tick("Check1", true);
    reportsOfAnEarlierRun();
    const double jdBefore = Main.JD;
    click("Command1");
    QCOMPARE(f_->loop.clock.steps, int64_t(0));
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, message);
    QCOMPARE(messages_->messages[0].title, QString("Orvane7.0"));
    earlierReportsKept();
    if (message == kTwoLines || message == kBody || message.startsWith(kYear))
        QCOMPARE(Main.TxtBuf, std::string("Введите правильно данные\n"));
    if (sunMass != 0)
        QCOMPARE(Main.mPl[0], sunMass);
    // No step: nothing shown, no date converted.
    QCOMPARE(f_->loop.clock.steps, int64_t(0));
    QVERIFY(control("Text19")->text().isEmpty());
    QCOMPARE(Main.JD, jdBefore);
    // "Продолжить" and "+ 1 шаг" have no run to go on with: they start one, refused the same way.
    click("Command5");
    click("Command6");
    QCOMPARE(int(messages_->messages.size()), 3);
    QCOMPARE(messages_->messages[1].text, message);
    QCOMPARE(messages_->messages[2].text, message);
    QCOMPARE(f_->loop.clock.steps, int64_t(0));
    QVERIFY(control("Text19")->text().isEmpty());
    earlierReportsKept();
}

// "Start+Stop": "Начать" computes exactly one step and the date advances once; "+ 1 шаг" one more;
// "JD = JD0" brings the start date back.
void Form16Test::oneStepByStartStopAndPlusOneStep()
{
    click(indexed("Option9", 4));
    tick("Check1", true);
    set("Text2", "29,2501");
    click("Command1");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(f_->loop.clock.steps, int64_t(1));
    QCOMPARE(control("Text19")->text(), QString("ut=06:00:08-29.03.2006 г. н.э."));
    QVERIFY(std::fabs(number(control("Text5")) - 2453823.7501) < 1e-9);
    QVERIFY(std::fabs(f_->loop.clock.jd - (2453823.7501 + 0.0005)) < 1e-9);
    for (int n : {35, 45, 55, 65, 38, 48, 58, 68, 39, 49, 59, 69})
        QVERIFY2(!control(QStringLiteral("Text%1").arg(n))->text().isEmpty(), qPrintable(QString::number(n)));

    click("Command6");
    QCOMPARE(f_->loop.clock.steps, int64_t(2));
    QVERIFY(std::fabs(number(control("Text5")) - (2453823.7501 + 0.0005)) < 1e-9);
    QVERIFY(std::fabs(f_->loop.clock.jd - (2453823.7501 + 0.001)) < 1e-9);

    set("Text2", "1");
    click("Command18");
    QCOMPARE(control("Text4")->text(), QString("2006"));
    QCOMPARE(control("Text3")->text(), QString("3"));
    QCOMPARE(control("Text2")->text(), QString("29,2501"));
    QVERIFY(messages_->messages.empty());
}

// The first step after "Начать" has no previous step of its own: a run that starts with the Sun up after
// one that ended with it down reports no rising.
void Form16Test::firstStepReportsNoRising()
{
    click(indexed("Option9", 4));
    tick("Check1", true);
    set("Text2", "29");  // 2 h local time: the Sun is down
    click("Command1");
    QVERIFY(f_->loop.view.HgtT[0] < -10);
    set("Text2", "29,4");  // the Sun is up
    click("Command1");
    QVERIFY(f_->loop.view.HgtT[0] > 10);
    QVERIFY(control("Text28")->text().isEmpty());
    QVERIFY(control("Text29")->text().isEmpty());
    QVERIFY(messages_->messages.empty());
}

// A run stopped by "Остановить" after a few steps; while it goes, "Начать", "Продолжить" and "+ 1 шаг"
// change nothing. "Продолжить" then goes on from the next date.
void Form16Test::runStoppedAndButtonsIgnoredWhileRunning()
{
    click(indexed("Option9", 4));
    bool running = false, startLooked = true, stopLooked = false;
    int64_t stepsSeen = 0;
    duringRun([&] {
        running = f_->loop.Running();
        // "Начать" looks refused while the loop runs; "Остановить" does not.
        startLooked = control<QPushButton>("Command1")->isEnabled();
        stopLooked = control<QPushButton>("Command4")->isEnabled();
        stepsSeen = f_->loop.clock.steps;
        set("Text2", "1");
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        click("Command5");
        click("Command6");
        click("Command4");
    });
    click("Command1");
    QVERIFY(running);
    QVERIFY(!startLooked && stopLooked);
    QVERIFY(control<QPushButton>("Command1")->isEnabled());
    QVERIFY(!f_->loop.Running());
    QCOMPARE(Main.kodStop, int16_t(1));
    const int64_t steps = f_->loop.clock.steps;
    QVERIFY(steps >= 1);
    QVERIFY(steps >= stepsSeen && steps <= stepsSeen + 1);
    QCOMPARE(f_->loop.clock.year0, 2006);
    QCOMPARE(f_->loop.clock.day0, 29.4);
    QVERIFY(std::fabs(f_->loop.clock.jd - (2453823.9 + steps * 0.0005)) < 1e-7);
    QVERIFY(messages_->messages.empty());

    duringRun([&] { click("Command4"); });
    click("Command5");
    QVERIFY(f_->loop.clock.steps > steps);
    QVERIFY(std::fabs(f_->loop.clock.jd - (2453823.9 + f_->loop.clock.steps * 0.0005)) < 1e-7);
}

// The years the simulator steps through run from 1 January 31000 BC, JD -9601326.5 (26 287 Julian years with
// 6571 leap years before the midnight of JD 0), to 31 December 32767: 1 January 32768 is JD 13689325.5
// (30 768 Gregorian years with 7461 leap years after 1 January 2000, JD 2451544.5). A step whose next date
// would leave them, by a negative step or by "назад", ends the run after the step with one message naming
// them; the date boxes and the run stay at that step's date, "Продолжить" with the same step says so again,
// and with a corrected step goes on from it. "Начать" with a typed date outside them computes nothing.
void Form16Test::datesOutsideTheYears_data()
{
    QTest::addColumn<QStringList>("start");  // year, month, day
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("back");          // "назад"
    QTest::addColumn<QString>("corrected");  // the step typed after the message; "": the start is refused

    QTest::newRow("3600 days back from the default date") << QStringList{"2006", "3", "29,4"} << "-3600" << false
                                                          << "-1000";
    QTest::newRow("3600 days by \"назад\" from far below day 1") << QStringList{"2006", "3", "-12000000"} << "3600"
                                                                << true << "1000";
    QTest::newRow("3600 days on into the year 32768") << QStringList{"32750", "1", "1"} << "3600" << false << "1000";
    QTest::newRow("start in 31001 BC") << QStringList{"-31000", "12", "31,9"} << "0,0005" << false << "";
    QTest::newRow("start on a day far below 1") << QStringList{"2006", "3", "-12100000"} << "0,0005" << false << "";
}

void Form16Test::datesOutsideTheYears()
{
    QFETCH(QStringList, start);
    QFETCH(QString, step);
    QFETCH(bool, back);
    QFETCH(QString, corrected);

    const double begin = -9601326.5, end = 13689325.5;
    const QString outside = QStringLiteral("Дата вне пределов с 01.01.31000 г. до н.э. по 31.12.32767 г. н.э.");
    const QString stopped = outside + QStringLiteral(": шаг остановлен");
    auto inside = [&](double jd) { return jd >= begin && jd < end; };
    // The Julian date of the date boxes (Gregorian, hours from midnight).
    auto boxesJD = [&] {
        Main.kodKal = 0;
        Main.Hday = 0;
        return DateToJD(number(control("Text2")), control("Text3")->text().toInt(), control("Text4")->text().toInt());
    };
    // The boxes, the Julian date box and the run all at the date `jd`.
    auto at = [&](double jd) {
        QVERIFY2(std::fabs(boxesJD() - jd) < 1e-6, qPrintable(QString::number(boxesJD(), 'f', 6)));
        QVERIFY(std::fabs(number(control("Text5")) - jd) < 1e-6);
        QVERIFY(std::fabs(f_->loop.clock.jd - jd) < 1e-6);
    };

    click(indexed("Option9", 4));
    set("Text4", start[0]);
    set("Text3", start[1]);
    set("Text2", start[2]);
    set("Text26", step);
    if (back)
        click("Option19");
    if (corrected.isEmpty()) {
        tick("Check1", true);  // one step at most
        click("Command1");
        QCOMPARE(int(messages_->messages.size()), 1);
        QCOMPARE(messages_->messages[0].text, outside);
        QCOMPARE(messages_->messages[0].title, QString("Orvane7.0"));
        QCOMPARE(f_->loop.clock.steps, int64_t(0));
        QVERIFY(control("Text19")->text().isEmpty());
        return;
    }

    // The date after steps that add up to `days`, as the boxes carry it: the typed day plus the days, whose
    // Julian date is the calendar's (far back, a day below 1 drops the Gregorian correction).
    const int year0 = start[0].toInt(), month0 = start[1].toInt();
    const double day0 = number(control("Text2"));
    auto jdAfter = [&](double days) {
        Main.kodKal = 0;
        Main.Hday = 0;
        return DateToJD(day0 + days, month0, year0);
    };
    const double h = number(control("Text26")) * (back ? -1 : 1);
    int n = 0;  // the steps after the first that stay within the years
    while (inside(jdAfter((n + 1) * h)))
        ++n;
    click("Command1");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, stopped);
    QCOMPARE(messages_->messages[0].title, QString("Orvane7.0"));
    QCOMPARE(f_->loop.clock.steps, int64_t(n + 1));
    const double last = jdAfter(n * h);
    at(last);

    // The same step again: the same message, nothing moves.
    click("Command5");
    QCOMPARE(int(messages_->messages.size()), 2);
    QCOMPARE(messages_->messages[1].text, stopped);
    QCOMPARE(f_->loop.clock.steps, int64_t(n + 1));
    at(last);

    // Corrected: on from the last date until the years end again.
    set("Text26", corrected);
    const double h2 = number(control("Text26")) * (back ? -1 : 1);
    int k = 0;
    while (inside(jdAfter(n * h + (k + 1) * h2)))
        ++k;
    QVERIFY(k >= 1);
    click("Command5");
    QCOMPARE(int(messages_->messages.size()), 3);
    QCOMPARE(messages_->messages[2].text, stopped);
    QCOMPARE(f_->loop.clock.steps, int64_t(n + 1 + k));
    at(jdAfter(n * h + k * h2));
}

// "Закрыть форму" during a run stops it; the window closes with the ET - UT and Moon windows once the
// loop has returned, and the planets' window stays.
void Form16Test::closeDuringRunClosesAfterTheLoop()
{
    click("Command7");
    click("Command9");
    click("Command10");
    QVERIFY(forms.isLoaded<Form17>() && forms.isLoaded<Form21>() && forms.isLoaded<Form22>());
    click(indexed("Option9", 1));
    bool stillOpen = false;
    duringRun([&] {
        click("Command14");
        stillOpen = forms.isLoaded<Form16>() && f_->loop.Running();
    });
    click("Command1");
    QVERIFY(stillOpen);
    QVERIFY(!forms.isLoaded<Form16>());
    QVERIFY(!forms.isLoaded<Form17>());
    QVERIFY(!forms.isLoaded<Form21>());
    QVERIFY(forms.isLoaded<Form22>());
    QVERIFY(messages_->messages.empty());
}

// "Выход" of the startup window during a run ends it without a step more.
void Form16Test::exitDuringRun()
{
    click(indexed("Option9", 4));
    int64_t stepsAtExit = -1;
    duringRun([&] {
        stepsAtExit = f_->loop.clock.steps;
        QPushButton* exit = findByName<QPushButton>(&forms.get<Form1>(), "Command9");
        QVERIFY(exit);
        QCOMPARE(exit->text(), QString("Выход"));
        exit->click();
    });
    Form16* window = f_;
    click("Command1");
    QVERIFY(!forms.isLoaded<Form16>());
    QVERIFY(stepsAtExit >= 0);
    QVERIFY(window->loop.clock.steps <= stepsAtExit + 1);
    QVERIFY(!window->loop.Running());
    QVERIFY(messages_->messages.empty());
}

// "JPL2" and a date that no DE405 file holds: the reader's message and no step.
void Form16Test::jpl2DateOutsideTheFiles()
{
    click(indexed("Option9", 3));
    set("Text4", "1500");
    reportsOfAnEarlierRun();
    click("Command1");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, QString("В файлах DE405 нет такой даты"));
    QCOMPARE(f_->loop.clock.steps, int64_t(0));
    QVERIFY(control("Text19")->text().isEmpty());
    QVERIFY(!JplFileIsOpen());
    earlierReportsKept();
}

// "JPL2" with a step longer than a DE405 record (32 days): the run goes on from record to record and from
// file to file as far as the installed files hold the dates (1960 to 2060), each step's record the one that
// holds its date, and ends at the first date past them with the reader's one message, which names the file
// that is not there; no step is computed for that date.
void Form16Test::jpl2RunsAsFarAsTheInstalledFiles_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("back");
    QTest::addColumn<double>("edge");   // the date of the step that fails lies past this end of the files
    QTest::addColumn<int>("missing");   // the file named
    QTest::newRow("the Moon, 40 days from 1.1.1990") << "11" << "1990" << "1" << "40" << false << 2473456.5 << 2060;
    QTest::newRow("Mars, 100 days from 1.1.2040") << "4" << "2040" << "1" << "100" << false << 2473456.5 << 2060;
    QTest::newRow("the Moon, 40 days back from 1.3.1960") << "11" << "1960" << "3" << "40" << true << 2436912.5 << 1940;
}

void Form16Test::jpl2RunsAsFarAsTheInstalledFiles()
{
    QFETCH(QString, body);
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, step);
    QFETCH(bool, back);
    QFETCH(double, edge);
    QFETCH(int, missing);
    const QString jpl = de405Folder();
    for (const char* f : {"ascp1960.405", "ascp2040.405"})
        if (jpl.isEmpty() || !QFile::exists(jpl + QStringLiteral("/") + QString::fromLatin1(f)))
            QSKIP("no DE405 files of 1960 to 2040");
    SetJplFolder(std::filesystem::path(QFile::encodeName(jpl).toStdString()));
    click(indexed("Option9", 3));
    set("Text1", body);
    set("Text4", year);
    set("Text3", month);
    set("Text2", "1");
    set("Text26", step);
    if (back)
        click("Option19");
    // Each step evaluates the record of its own date: JplEval would refuse a date outside it.
    int outside = 0;
    f_->loop.hooks.drawHelioMarks = [&outside](int16_t) {
        outside += Main.JDbeg <= Main.JDjpl && Main.JDjpl < Main.JDend ? 0 : 1;
    };
    click("Command2");  // "DMY->JD": the start's Julian date
    const double start = control("Text5")->text().replace(u',', u'.').toDouble();
    click("Command1");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text,
             QString::fromStdString(std::string(JplNoDateText) +
                                    MissingDe405Line(missing, jpl.toStdString(),
                                                     (SharedFolder() + QStringLiteral("/scripts/setup-jpl.sh")).toStdString())));
    QCOMPARE(messages_->messages[0].title, QString("Orvane7m"));
    QVERIFY(back ? f_->loop.clock.jd < edge : f_->loop.clock.jd >= edge);
    QCOMPARE(outside, 0);
    // Every date from the start to the end of the files was a step.
    QCOMPARE(f_->loop.clock.steps, int64_t(std::llround(std::fabs(f_->loop.clock.jd - start) / step.toDouble())));
    QVERIFY(f_->loop.clock.steps > (back ? 1 : 12));
    QVERIFY(!JplFileIsOpen());
}

// "Закрыть форму" closes the DE405 file that a "JPL2" start opened, whatever another window left in the
// state word kodFile.
void Form16Test::closeClosesTheDe405File_data()
{
    QTest::addColumn<int>("kodFile");
    QTest::newRow("kodFile 10") << 10;
    QTest::newRow("kodFile changed by another window") << 0;
    QTest::newRow("kodFile another window's code") << 3;
}

void Form16Test::closeClosesTheDe405File()
{
    QFETCH(int, kodFile);
    const QString jpl = de405Folder();
    if (jpl.isEmpty())
        QSKIP("no DE405 files");
    SetJplFolder(std::filesystem::path(QFile::encodeName(jpl).toStdString()));
    click(indexed("Option9", 3));
    tick("Check1", true);
    click("Command1");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(f_->loop.clock.steps, int64_t(1));
    QVERIFY(JplFileIsOpen());
    Main.kodFile = int16_t(kodFile);
    click("Command14");
    QVERIFY(!JplFileIsOpen());
    QVERIFY(!forms.isLoaded<Form16>());
}

// The scale bar: the caption shows a fifth of the value in million km per cm, Masht is the value times
// 1e8 metres, and the two Cartesian pictures are drawn afresh.
void Form16Test::scaleBar_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("masht");
    QTest::newRow("1") << 1 << "Масштаб = 0,2 млн.км/см" << 1e8;
    QTest::newRow("12") << 12 << "Масштаб = 2,4 млн.км/см" << 1.2e9;
    QTest::newRow("500") << 500 << "Масштаб = 100 млн.км/см" << 5e10;
}

void Form16Test::scaleBar()
{
    QFETCH(int, value);
    QFETCH(QString, caption);
    QFETCH(double, masht);
    PictureBox* helio = control<PictureBox>("Picture2");
    const QPointF centre = helio->toPixel(5, 5);
    helio->Circle(5, 5, 0.5, Qt::red, QColor(Qt::red));
    QCOMPARE(helio->image().pixelColor(centre.toPoint()), QColor(Qt::red));
    control<QScrollBar>("HScroll1")->setValue(value);
    QCOMPARE(control<QLabel>("Label4")->text(), caption);
    QCOMPARE(QString::fromStdString(Main.TxtBuf), caption);
    QCOMPARE(Main.Masht, masht);
    QCOMPARE(helio->image().pixelColor(centre.toPoint()), QColor(Qt::white));
}

// One step draws the Sun's marks where the grid's horizontal values put them: on the chart at azimuth/30,
// altitude/30, in the horizon pictures; the next step erases the old chart mark unless "траектории" is
// ticked.
void Form16Test::sunMarks()
{
    click(indexed("Option9", 4));
    tick("Check1", true);
    set("Text1", "4");  // Mars, far from the Sun
    click("Command1");
    PictureBox* chart = control<PictureBox>("Picture4");
    const double az = number(control("Text40")), alt = number(control("Text60"));
    QCOMPARE(az, ShownRound(f_->loop.view.AzimT[0], 6));
    QVERIFY(alt > 10 && alt < 60);
    const QPoint first = chart->toPixel(az / 30, alt / 30).toPoint();
    const QColor sun(240, 240, 0);
    QCOMPARE(chart->grab().toImage().pixelColor(first), sun);
    // The Sun's disc at the centre of the eclipse picture, the observer in the horizon picture.
    PictureBox* sky = control<PictureBox>("Picture3");
    QCOMPARE(sky->image().pixelColor(sky->toPixel(0.1, 0.1).toPoint()), sun);
    PictureBox* topo = control<PictureBox>("Picture1");
    QCOMPARE(topo->image().pixelColor(topo->toPixel(0, 5).toPoint()), QColor(0, 200, 255));

    // An hour later the Sun has moved by more than its mark: the old mark is erased.
    set("Text26", "0,05");
    click("Command6");
    click("Command6");
    const QPoint second = chart->toPixel(f_->loop.view.AzimT[0] / 30, f_->loop.view.HgtT[0] / 30).toPoint();
    QVERIFY((second - first).manhattanLength() > 20);
    QCOMPARE(chart->grab().toImage().pixelColor(second), sun);
    QCOMPARE(chart->grab().toImage().pixelColor(first), chart->image().pixelColor(first));  // the chart as drawn
    QVERIFY(chart->image().pixelColor(first) != sun);

    // With "траектории" the marks stay.
    tick("Check2", true);
    click("Command6");
    QCOMPARE(chart->grab().toImage().pixelColor(second), sun);
    QVERIFY(messages_->messages.empty());
}

// With "траектории" ticked the marks stay, but the line from the Earth to the Sun is still drawn afresh:
// the old line is erased, the new one drawn in the Sun's colour.
void Form16Test::helioLinesErasedWithTrajectories()
{
    click(indexed("Option9", 4));
    tick("Check1", true);
    tick("Check2", true);
    set("Text1", "4");
    set("Text26", "20");
    click("Command1");
    PictureBox* helio = control<PictureBox>("Picture2");
    const SkyView& v = f_->loop.view;
    const QPoint oldMiddle = helio->toPixel(v.XsledG[3] / 2, v.YsledG[3] / 2).toPoint();
    const QColor sun(Main.ColR[0], Main.ColG[0], Main.ColB[0]);
    QCOMPARE(helio->grab().toImage().pixelColor(oldMiddle), sun);
    click("Command6");
    const QPoint newMiddle = helio->toPixel(v.XsledG[3] / 2, v.YsledG[3] / 2).toPoint();
    QVERIFY((newMiddle - oldMiddle).manhattanLength() > 6);
    QCOMPARE(helio->grab().toImage().pixelColor(newMiddle), sun);
    QCOMPARE(helio->grab().toImage().pixelColor(oldMiddle), helio->image().pixelColor(oldMiddle));
    QVERIFY(helio->image().pixelColor(oldMiddle) != sun);
    QVERIFY(messages_->messages.empty());
}

// The bodies move over the heliocentric picture, the horizon picture and the chart without wiping what
// lies under them ("горизонт", "вид на юг", the chart's grid and its "-30"): after any number of steps
// those pictures hold exactly what their initialisers drew, and what the boxes show is that with the
// bodies' marks over it at their last places only. With "траектории" the marks stay in the picture.
void Form16Test::movingMarksLeaveTheGridAndItsTexts()
{
    click(indexed("Option9", 4));
    tick("Check1", true);  // "Start+Stop": one step at a time
    set("Text1", "4");
    set("Text26", "0,05");
    click("Command1");
    click("Command8");  // the pictures as their initialisers draw them
    const char* const names[] = {"Picture2", "Picture1", "Picture4"};
    std::vector<QImage> drawn;
    for (const char* name : names)
        drawn.push_back(control<PictureBox>(name)->image());
    for (int step = 0; step < 6; ++step)
        click("Command6");
    PictureBox* chart = control<PictureBox>("Picture4");
    const QPoint sunAt = chart->toPixel(f_->loop.view.AzimT[0] / 30, f_->loop.view.HgtT[0] / 30).toPoint();
    for (std::size_t k = 0; k < drawn.size(); ++k) {
        PictureBox* p = control<PictureBox>(names[k]);
        QVERIFY2(p->image() == drawn[k], names[k]);
        // The rendered box: the picture, and the marks of the last step over it.
        const QImage shown = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int changed = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                changed += shown.pixel(x, y) != drawn[k].pixel(x, y);
        QVERIFY2(changed > 0 && changed < shown.width() * shown.height() / 20, qPrintable(QString::number(changed)));
    }
    QCOMPARE(chart->grab().toImage().pixelColor(sunAt), QColor(240, 240, 0));
    // Traces: the marks go into the pictures.
    tick("Check2", true);
    click("Command6");
    QVERIFY(chart->image() != drawn[2]);
    const QPoint traceAt = chart->toPixel(f_->loop.view.AzimT[0] / 30, f_->loop.view.HgtT[0] / 30).toPoint();
    QCOMPARE(chart->image().pixelColor(traceAt), QColor(240, 240, 0));
    QVERIFY(messages_->messages.empty());
}

// "MdAlfa" 0.5: "Очистить все рисунки" sets the eclipse picture to -1.5 .. 1.5 degrees with grid lines every
// 0.5 degree over the centre disc, the Sun's or, in lunar mode, the Moon's.
void Form16Test::eclipsePictureScaleAndGrid()
{
    set("Text27", "0,5");
    click("Command8");
    PictureBox* sky = control<PictureBox>("Picture3");
    QCOMPARE(Main.MdR, 0.5);
    QCOMPARE(sky->ScaleLeft(), -1.5);
    QCOMPARE(sky->ScaleWidth(), 3.0);
    QCOMPARE(sky->ScaleTop(), 1.5);
    const QColor grid(200, 200, 200), white(Qt::white), sun(240, 240, 0);
    for (double x : {-1.0, -0.5, 0.5, 1.0}) {
        QCOMPARE(sky->image().pixelColor(sky->toPixel(x, 1.2).toPoint()), grid);
        QCOMPARE(sky->image().pixelColor(sky->toPixel(x + 0.25, 1.2).toPoint()), white);
    }
    QCOMPARE(sky->image().pixelColor(sky->toPixel(0.1, 0.1).toPoint()), sun);
    QCOMPARE(sky->image().pixelColor(sky->toPixel(0, 0.1).toPoint()), grid);
    click("Option8");
    click("Command8");
    QCOMPARE(sky->image().pixelColor(sky->toPixel(0.1, 0.1).toPoint()), QColor(0, 200, 0));
}

// The texts of the horizon picture and of the chart (its edge numbers too) lie whole inside their pictures,
// none over another.
void Form16Test::pictureTextsShowWhole()
{
    PictureBox* topo = control<PictureBox>("Picture1");
    PictureBox* chart = control<PictureBox>("Picture4");
    topo->keepRecord(true);
    chart->keepRecord(true);
    click("Command8");
    for (const PictureBox* p : {topo, chart}) {
        QVERIFY(!p->record().empty());
        const QStringList faults = PictureTextFaults(p);
        QVERIFY2(faults.isEmpty(), qPrintable(p->objectName() + QStringLiteral(": ") + faults.join(u'\n')));
    }
    QStringList printed;
    for (const PictureBox* p : {topo, chart})
        for (const PictureRecordItem& item : p->record()) printed << item.text;
    for (const char* text : {"вид на юг", "Запад", "-180", "180", "-120", "90"})
        QVERIFY2(printed.contains(QString::fromUtf8(text)), text);
}

// Offsets of the eclipse picture: in "ГОР" a body west of the centre (larger azimuth) lies right of it,
// in "ЭКВ" a body east of it (larger right ascension) left of it; differences across ±180 degrees are the
// short way round.
void Form16Test::offsetsOfTheEclipsePicture_data()
{
    QTest::addColumn<bool>("equatorial");
    QTest::addColumn<double>("centre");  // azimuth or right ascension of the centre
    QTest::addColumn<double>("body");
    QTest::addColumn<double>("x");
    QTest::newRow("ГОР, west of the centre") << false << 10.0 << 10.5 << 0.25;
    QTest::newRow("ГОР, across 180") << false << 179.9 << -179.9 << 0.1;
    QTest::newRow("ГОР, across 180 the other way") << false << -179.9 << 179.9 << -0.1;
    QTest::newRow("ЭКВ, east of the centre") << true << 10.0 << 10.5 << -0.5;
    QTest::newRow("ЭКВ, across 0") << true << 359.8 << 0.2 << -0.4;
    QTest::newRow("ЭКВ, across 0 the other way") << true << -0.2 << 359.9 << -0.1;
}

void Form16Test::offsetsOfTheEclipsePicture()
{
    QFETCH(bool, equatorial);
    QFETCH(double, centre);
    QFETCH(double, body);
    QFETCH(double, x);
    SkyView& v = f_->loop.view;
    v.KcosHgt = 2;  // altitude 60 degrees
    v.KcosDel = 1;
    v.AzimT[0] = v.AlfT[0] = centre;
    v.AzimT[5] = v.AlfT[5] = body;
    v.HgtT[0] = v.DelT[0] = 1;
    v.HgtT[5] = v.DelT[5] = 1.5;
    QVERIFY(std::fabs(f_->views().OffsetX(equatorial, false, 0, 5) - x) < 1e-9);
    QCOMPARE(f_->views().OffsetY(equatorial, false, 0, 5), 0.5);
}

void Form16Test::settingsTypedAtAPauseOrDuringARun_data()
{
    QTest::addColumn<bool>("whileRunning");  // else at a pause, before "+ 1 шаг"
    QTest::addColumn<QString>("box");     // empty: another window sets the shared body number to 4
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");   // the shared value the step uses
    QTest::addColumn<double>("expected"); // that value after the step (a refusal keeps the start's)
    QTest::addColumn<QString>("message"); // empty: taken
    const QString body = "Объект 4 вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, задайте 11";
    for (const bool during : {false, true}) {
        const char* when = during ? "during a run: " : "at a pause: ";
        auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QString(when) + what)) << during;
        };
        row("ObsL 30") << "Text24" << "30" << "ObsL" << 30.0 << QString();
        row("ObsL not a number") << "Text24" << "abc" << "ObsL" << 31.39 << kTwoLines;
        row("ObsB 40") << "Text25" << "40" << "ObsB" << 40.0 << QString();
        row("ObsB empty") << "Text25" << "" << "ObsB" << 36.77 << kTwoLines;
        row("another body") << "Text1" << "4" << "Nvyb" << 11.0 << body;
        row("body not a number") << "Text1" << "Луна" << "Nvyb" << 11.0 << kBody;
        row("body a fraction") << "Text1" << "11,5" << "Nvyb" << 11.0 << kBody;
        row("body 12") << "Text1" << "12" << "Nvyb" << 11.0 << kBody;
        row("body 10, no body of the sky") << "Text1" << "10" << "Nvyb" << 11.0
                                            << QStringLiteral("Введите правильно данные\nномер объекта: 1, 2, от 4 до 9 или 11");
        row("the Earth") << "Text1" << "3" << "Nvyb" << 11.0 << QStringLiteral("Землю не наблюдали");
        // ET2 - UT, seconds, as the step takes it (JDsr - JDut).
        row("ET2 - UT 1") << "Text15" << "1" << "ET2" << 60.0 << QString();
        row("ET2 - UT not a number") << "Text15" << "abc" << "ET2" << 0.0 << kEt2;
        row("body changed by another window") << "" << "" << "Nvyb" << 11.0 << QString();
    }
}

// The observer and the body typed once a run has started: the observer's place is taken from the next step,
// another body is refused with one message until the next "Начать", and the run observes its own body
// whatever another window has chosen meanwhile; a refused value stops the run before its next step.
void Form16Test::settingsTypedAtAPauseOrDuringARun()
{
    QFETCH(bool, whileRunning);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(double, expected);
    QFETCH(QString, message);
    auto shared = [&] {
        return value == "ObsL" ? Main.ObsL : value == "ObsB" ? Main.ObsB : value == "ET2" ? std::round((Main.JDsr - Main.JDut) * 86400)
                                                                           : double(Main.Nvyb);
    };
    auto type = [&] {
        if (box.isEmpty())
            Main.Nvyb = 4;
        else
            set(box, text);
    };
    const bool refused = !message.isEmpty();
    click(indexed("Option9", 4));
    int64_t steps = 0;
    if (whileRunning) {
        duringRun([&] {
            type();
            if (!refused)
                click("Command4");
        });
        {
            const RunSafetyNet net;
            click("Command1");
        }
        steps = f_->loop.clock.steps;
    } else {
        tick("Check1", true);
        click("Command1");
        QCOMPARE(f_->loop.clock.steps, int64_t(1));
        type();
        click("Command6");
        steps = f_->loop.clock.steps;
        QCOMPARE(steps, int64_t(refused ? 1 : 2));
    }
    QVERIFY(!f_->loop.Running());
    QVERIFY(steps >= 1);
    if (refused) {
        QCOMPARE(int(messages_->messages.size()), 1);
        QCOMPARE(messages_->messages[0].text, message);
    } else {
        QVERIFY(messages_->messages.empty());
    }
    QCOMPARE(shared(), expected);
    // A refused run goes on once the value is corrected.
    if (refused) {
        set(box, value == "ObsL" ? "31,39" : value == "ObsB" ? "36,77" : value == "ET2" ? "0" : "11");
        click("Command6");
        QCOMPARE(f_->loop.clock.steps, steps + 1);
        QCOMPARE(int(messages_->messages.size()), 1);
    }
}

QTEST_MAIN(Form16Test)
#include "form16_test.moc"
