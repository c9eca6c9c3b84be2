// The ET - UT window as the sky simulator uses it: the default laws that the simulator's load applies, the
// presets and signs, the typed law, the checks before anything is stored, and the trigger box that applies
// the laws at every write.

#include "app/workbench.h"
#include "core/calendar.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "earth_rotation/Form16.h"
#include "earth_rotation/Form17.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "tests/support/window_test.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// The laws, epochs and diameters that "Задать значения" stores.
struct Laws {
    Mat<double, 5, 3> law;
    double t01, t02;
    std::array<double, 14> diam;
    bool operator==(const Laws&) const = default;
};
Laws stored() { return {Stat.XlawDT, Main.T01, Main.T02, Main.Diam}; }

// Julian date of noon of 1 January of a Gregorian year (Meeus, Astronomical Algorithms, ch. 7), years after 1582.
double noonOfJanuary1(int year)
{
    const int y = year - 1;
    const int a = y / 100;
    const int b = 2 - a + a / 4;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * 14) + 1 + b - 1524.5 + 0.5;
}

}  // namespace

class Form17Test : public FormTest<Form17> {
    Q_OBJECT

    Form16* sky_ = nullptr;
    // Opens the simulator from the startup window, then the ET - UT window from the simulator.
    void openBoth()
    {
        QPushButton* open = findByName<QPushButton>(&forms.get<Form1>(), "Command19");
        QVERIFY(open && open->isEnabled());
        QCOMPARE(open->text(), QString("ET-UT*"));
        open->click();
        QVERIFY(forms.isLoaded<Form16>());
        sky_ = &forms.get<Form16>();
        QVERIFY(!forms.isLoaded<Form17>());
        findByName<QPushButton>(sky_, "Command7")->click();
        QVERIFY(forms.isLoaded<Form17>());
        f_ = &forms.get<Form17>();
        QVERIFY(f_->isVisible());
    }

private slots:
    void init() { QVERIFY(startProgram()); }
    void cleanup() { endProgram(); }

    void defaultsAppliedBySimulatorLoad();
    void presetsAndSigns_data();
    void presetsAndSigns();
    void refusedFieldsKeepTheLaws_data();
    void refusedFieldsKeepTheLaws();
    void triggerBoxAppliesEveryWrite();
    void theoryChoiceAppliesTheLawsHidden();
};

// The simulator's load shows and unloads this window: its load applies the default laws, which the
// evaluation of the core then reads.
void Form17Test::defaultsAppliedBySimulatorLoad()
{
    findByName<QPushButton>(&forms.get<Form1>(), "Command19")->click();
    QVERIFY(forms.isLoaded<Form16>());
    QVERIFY(!forms.isLoaded<Form17>());

    QCOMPARE(Stat.XlawDT(0, 1), 24.35);
    QCOMPARE(Stat.XlawDT(1, 1), 72.32);
    QCOMPARE(Stat.XlawDT(2, 1), 29.95);
    QCOMPARE(Stat.XlawDT(4, 1), 1.0);
    QCOMPARE(Stat.XlawDT(0, 2), 0.0);
    QCOMPARE(Stat.XlawDT(1, 2), 0.0);
    QCOMPARE(Stat.XlawDT(2, 2), 31.5);
    QCOMPARE(Stat.XlawDT(4, 2), -1.0);
    QCOMPARE(Main.T01, noonOfJanuary1(1900));
    QCOMPARE(Main.T01, 2415021.0);
    QCOMPARE(Main.T02, noonOfJanuary1(1800));
    QCOMPARE(Main.Diam[0], 1.392e9);
    QCOMPARE(Main.Diam[3], 12.75628e6);
    QCOMPARE(Main.Diam[11], 3.475e6);

    // What the stepping loop gets: Jones' law from 1900 and minus 31.5 t^2 from 1800.
    const double jd = 2453823.9;
    const double t1 = (jd - 2415021.0) / 36525, t2 = (jd - noonOfJanuary1(1800)) / 36525;
    QCOMPARE(DeltaTFit(1, jd), 24.35 + 72.32 * t1 + 29.95 * t1 * t1);
    QCOMPARE(DeltaTFit(2, jd), -31.5 * t2 * t2);

    // The window shows the laws it applied.
    findByName<QPushButton>(&forms.get<Form16>(), "Command7")->click();
    f_ = &forms.get<Form17>();
    QCOMPARE(f_->windowTitle(), QString("Рассчет ET-UT     Orvane7m -  форма 17 "));
    const char* const texts[][2] = {{"Text1", "24,35"}, {"Text2", "72,32"}, {"Text3", "29,95"}, {"Text10", "1900"},
                                    {"Text11", "0"},     {"Text12", "0"},     {"Text13", "31,5"},  {"Text20", "1800"},
                                    {"Text6", "1392,0"}, {"Text7", "12,75628"}, {"Text8", "3,475"}};
    for (const auto& [name, text] : texts)
        QCOMPARE(control(name)->text(), QString(text));
    QVERIFY(control<QRadioButton>("Option1")->isChecked());
    QVERIFY(control<QRadioButton>("Option4")->isChecked());
    QVERIFY(control<QRadioButton>(indexed("Option8", 1))->isChecked());
    QVERIFY(control<QRadioButton>(indexed("Option9", 4))->isChecked());
    QVERIFY(control("Text5")->isHidden());
    QVERIFY(messages_->messages.empty());
}

// A row and a sign per law, with typed coefficients for row 0: the boxes show the row's values and the
// shared law holds them with the mode (±1, ±2 for the piecewise law); the calendar is left Gregorian
// from midnight whatever it was.
void Form17Test::presetsAndSigns_data()
{
    QTest::addColumn<int>("law");       // 1 or 2
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("minus");
    QTest::addColumn<QStringList>("typed");  // a, b, c, year for row 0
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("mode");
    QTest::addColumn<int>("epochYear");

    QTest::newRow("law 1 typed, year 2000") << 1 << 0 << false << QStringList{"10", "20", "30", "2000"}
                                            << QStringList{"10", "20", "30", "2000"} << 10.0 << 20.0 << 30.0 << 1.0 << 2000;
    QTest::newRow("law 1 typed with commas, minus") << 1 << 0 << true << QStringList{"-1,5", "0,25", "2", "1700"}
                                                    << QStringList{"-1,5", "0,25", "2", "1700"} << -1.5 << 0.25 << 2.0
                                                    << -1.0 << 1700;
    QTest::newRow("law 1 Долмау") << 1 << 2 << false << QStringList{} << QStringList{"0", "0", "31,5", "1800"} << 0.0
                                  << 0.0 << 31.5 << 1.0 << 1800;
    QTest::newRow("law 1 Нурф, planets") << 1 << 3 << true << QStringList{} << QStringList{"0", "0", "31,5", "1800"}
                                         << 0.0 << 0.0 << 31.5 << -1.0 << 1800;
    QTest::newRow("law 1 piecewise, minus") << 1 << 5 << true << QStringList{} << QStringList{"0", "0", "0", "1900"}
                                            << 0.0 << 0.0 << 0.0 << -2.0 << 1900;
    QTest::newRow("law 2 Джонс, plus") << 2 << 1 << false << QStringList{} << QStringList{"24,35", "72,32", "29,95", "1900"}
                                       << 24.35 << 72.32 << 29.95 << 1.0 << 1900;
    QTest::newRow("law 2 piecewise, plus") << 2 << 5 << false << QStringList{} << QStringList{"0", "0", "0", "1900"}
                                           << 0.0 << 0.0 << 0.0 << 2.0 << 1900;
    QTest::newRow("law 2 typed, minus") << 2 << 0 << true << QStringList{"5", "6", "7", "1820"}
                                        << QStringList{"5", "6", "7", "1820"} << 5.0 << 6.0 << 7.0 << -1.0 << 1820;
}

void Form17Test::presetsAndSigns()
{
    QFETCH(int, law);
    QFETCH(int, row);
    QFETCH(bool, minus);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, mode);
    QFETCH(int, epochYear);

    openBoth();
    const QStringList boxes = law == 1 ? QStringList{"Text1", "Text2", "Text3", "Text10"}
                                       : QStringList{"Text11", "Text12", "Text13", "Text20"};
    clickIndicator(control<QRadioButton>(indexed(law == 1 ? "Option8" : "Option9", row)));
    QVERIFY(control<QRadioButton>(indexed(law == 1 ? "Option8" : "Option9", row))->isChecked());
    clickIndicator(control<QRadioButton>(law == 1 ? (minus ? "Option2" : "Option1") : (minus ? "Option4" : "Option3")));
    for (int i = 0; i < typed.size(); ++i)
        set(boxes[i], typed[i]);
    const Laws before = stored();
    Main.kodKal = 2;
    Main.Hday = 12;

    control<QPushButton>("Command1")->click();
    QVERIFY(messages_->messages.empty());
    for (int i = 0; i < 4; ++i)
        QCOMPARE(control(boxes[i])->text(), shown[i]);
    QCOMPARE(Stat.XlawDT(0, law), a);
    QCOMPARE(Stat.XlawDT(1, law), b);
    QCOMPARE(Stat.XlawDT(2, law), c);
    QCOMPARE(Stat.XlawDT(4, law), mode);
    QCOMPARE(law == 1 ? Main.T01 : Main.T02, noonOfJanuary1(epochYear));
    // The other law is applied again as it was.
    const int other = 3 - law;
    for (int r : {0, 1, 2, 4})
        QCOMPARE(Stat.XlawDT(r, other), before.law(r, other));
    QCOMPARE(law == 1 ? Main.T02 : Main.T01, law == 1 ? before.t02 : before.t01);
    QCOMPARE(Main.kodKal, int16_t(0));
    QCOMPARE(Main.Hday, 0.0);

    // The evaluation follows the applied law: ±(a + b t + c t^2), or ±DeltaT() for the piecewise law.
    const double jd = 2440000.5, t = (jd - noonOfJanuary1(epochYear)) / 36525;
    Main.JD = jd;
    const double expected = std::fabs(mode) == 2 ? (mode > 0 ? 1 : -1) * DeltaT() : mode * (a + b * t + c * t * t);
    Main.JD = jd;
    QCOMPARE(DeltaTFit(int16_t(law), jd), expected);
}

// A box that holds no number, or an epoch year the calendar cannot take: the message, and the laws,
// epochs and diameters stay as they were, also those of boxes that were right.
void Form17Test::refusedFieldsKeepTheLaws_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString data = "Введите правильно данные", date = "Введите правильно дату";
    QTest::newRow("law 1 a empty") << "Text1" << "" << data;
    QTest::newRow("law 1 b letters") << "Text2" << "abc" << data;
    QTest::newRow("law 1 c two commas") << "Text3" << "1,2,3" << data;
    // The epoch year is a whole number: a fraction is not the year it rounds to.
    const QString year = "Введите правильно данные\nгод: целое число";
    QTest::newRow("law 1 year letters") << "Text10" << "19x0" << year;
    QTest::newRow("law 1 year 1999,5") << "Text10" << "1999,5" << year;
    QTest::newRow("law 2 c letters") << "Text13" << "q" << data;
    QTest::newRow("law 2 year empty") << "Text20" << "" << year;
    QTest::newRow("law 2 year 2000,5") << "Text20" << "2000,5" << year;
    QTest::newRow("Sun's diameter") << "Text6" << "большое" << data;
    QTest::newRow("Earth's diameter") << "Text7" << "" << data;
    QTest::newRow("Moon's diameter") << "Text8" << "3,4,7" << data;
    QTest::newRow("law 1 year beyond the calendar") << "Text10" << "40000" << date;
    QTest::newRow("law 2 year beyond the calendar") << "Text20" << "-40000" << date;
}

void Form17Test::refusedFieldsKeepTheLaws()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);

    openBoth();
    // Typed rows, so that the typed texts are read as they stand; the other boxes hold new numbers.
    clickIndicator(control<QRadioButton>(indexed("Option8", 0)));
    clickIndicator(control<QRadioButton>(indexed("Option9", 0)));
    for (const char* name : {"Text1", "Text2", "Text3", "Text11", "Text12", "Text13"})
        set(name, "7");
    set("Text10", "2000");
    set("Text20", "2000");
    set("Text6", "1000");
    const Laws before = stored();
    set(box, text);

    control<QPushButton>("Command1")->click();
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, message);
    QVERIFY(stored() == before);
}

// Every write into the hidden box applies the laws at once, the second write of the same text within
// the same second as well.
void Form17Test::triggerBoxAppliesEveryWrite()
{
    openBoth();
    clickIndicator(control<QRadioButton>(indexed("Option8", 0)));
    set("Text1", "1");
    f_->writeText5("12:00:00");
    QCOMPARE(Stat.XlawDT(0, 1), 1.0);
    set("Text1", "2");
    f_->writeText5("12:00:00");
    QCOMPARE(f_->Text5->text(), QString("12:00:00"));
    QCOMPARE(Stat.XlawDT(0, 1), 2.0);
    QVERIFY(messages_->messages.empty());
}

// A theory chosen in the simulator writes the time into the trigger box: the window, not open, is loaded
// hidden, its load applies the default laws and the write applies them again.
void Form17Test::theoryChoiceAppliesTheLawsHidden()
{
    findByName<QPushButton>(&forms.get<Form1>(), "Command19")->click();
    sky_ = &forms.get<Form16>();
    Stat.XlawDT = {};
    Main.T01 = Main.T02 = 0;
    QRadioButton* jpl0 = findByName<QRadioButton>(sky_, indexed("Option9", 2));
    clickIndicator(jpl0);
    QVERIFY(jpl0->isChecked());
    QVERIFY(forms.isLoaded<Form17>());
    QVERIFY(!forms.get<Form17>().isVisible());
    QCOMPARE(Stat.XlawDT(0, 1), 24.35);
    QCOMPARE(Stat.XlawDT(4, 2), -1.0);
    QCOMPARE(Main.T01, 2415021.0);
    QCOMPARE(Main.NameTab, std::string("JPL0"));
    QCOMPARE(Main.Ntab, int16_t(2));
    QCOMPARE(Main.TabObs, std::string("Obs"));
}

QTEST_MAIN(Form17Test)
#include "form17_test.moc"
