// The aberration window as a user opens it from the startup window: the receiver's aberration of the
// Sun against ERFA's eraAb (for the window's own Earth and for eraEpv00's), a year of steps, the
// aberration in a moving Solar system for the Sun, a planet and a star at rest, the Moon selected by
// another window, the model's state kept apart, the date after many steps, and the failures that stop an
// operation with its message.

#include "app/workbench.h"
#include "core/calendar.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "tests/support/window_test.h"
#include "tools/Form11.h"

#include <erfa.h>

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// What the startup window's load of the default set "Dox0 (J2000)" leaves for this window.
void DefaultSetLoaded()
{
    Main.gamma = 6.67259e-11;
    MassDox0();
    Main.kodBary = 0;
}

constexpr double kArcsecPerDeg = 3600;

double Num(QLineEdit* t)
{
    double v = std::nan("");
    if (t)
        ParseNumber(t->text(), v);
    return v;
}

// Ecliptic longitude (degrees) of a vector.
double Lon(const double p[3]) { return std::atan2(p[1], p[0]) * 180 / M_PI; }

double Wrap(double a)
{
    while (a > 180)
        a -= 360;
    while (a < -180)
        a += 360;
    return a;
}

// The displacement in longitude (arcsec) of the natural direction pnat for an observer moving with
// v (in units of c) at s AU from the Sun, by ERFA.
double ErfaAberrationL(double pnat[3], double v[3], double s)
{
    const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    double ppr[3];
    eraAb(pnat, v, s, std::sqrt(1 - v2), ppr);
    return Wrap(Lon(ppr) - Lon(pnat)) * kArcsecPerDeg;
}

}  // namespace

class Form11Test : public FormTest<Form11> {
    Q_OBJECT

    // Ticks only the object `n` (0..10).
    void object(int n)
    {
        for (int i = 0; i <= 10; ++i)
            if (i != 3)
                control<QCheckBox>(QStringLiteral("Check1(%1)").arg(i))->setChecked(i == n);
    }
    // "Найти параметры", then iterations until the light time settles.
    void findAndSettle()
    {
        click("Command1");
        double t = f_->iteration().T;
        for (int k = 0; k < 20; ++k) {
            click("Command3");
            const double tn = f_->iteration().T;
            if (std::fabs(tn - t) <= 1e-12 * tn)
                break;
            t = tn;
        }
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        DefaultSetLoaded();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command24"));
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }
    void cleanup() { endProgram(); }

    void defaults();
    void receiverAberrationOfTheSun();
    void aYearOfSteps();
    void movingSolarSystem_data();
    void movingSolarSystem();
    void starAtRest();
    void theMoonSelectedElsewhere();
    void failures_data();
    void failures();
    void steppedDateIsTheExactSum();
    void datesOutsideTheYears_data();
    void datesOutsideTheYears();
};

void Form11Test::defaults()
{
    QCOMPARE(f_->windowTitle(),
             QString("Компоненты аберрации (обратный отсчет в эклиптических координатах)   Orvane7m         форма 11"));
    QVERIFY(control<QCheckBox>("Check1(2)")->isChecked());
    QVERIFY(!control<QCheckBox>("Check1(3)")->isEnabled());
    QCOMPARE(control("Text6")->text(), QString("1000"));
    QCOMPARE(control("Text11")->text(), QString("Text11"));
    QCOMPARE(Main.Masht, 2e10);
    control<QScrollBar>("HScroll1")->setValue(15);
    QCOMPARE(findByName<QLabel>(f_, "Label23")->text(), QString("Масштаб = 1,5 млн.км/см"));
    QCOMPARE(Main.Masht, 1.5e9);

    // Venus at 90° and the Earth at 270° on their New0 orbits of 1.5 January 2000.
    click("Command1");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.JD, 2451545.0);
    QCOMPARE(Main.Nvyb, 2);
    QCOMPARE(f_->lightSpeed(), Main.Vsv / 1000);
    const double x = Main.X[3], y = Main.Y[3];
    QVERIFY(y < 0 && std::fabs(x) < 0.05 * std::fabs(y));  // mean longitude 270°
    QVERIFY(Main.Y[2] > 0);
    // With the theory's longitudes the boxes show them in [0, 360).
    control<QCheckBox>("Check2")->setChecked(true);
    click("Command1");
    const double l3 = Num(control("Text1"));
    QVERIFY(l3 >= 0 && l3 < 360);
    QVERIFY(std::fabs(l3 - 100.46) < 0.1);
}

// The Sun, n = 1, Vs = 0, the New0 longitudes of 1.5 January 2000: no source aberration, and the
// receiver's aberration as ERFA gives it, also in the Earth–Moon mode that Form20 leaves.
void Form11Test::receiverAberrationOfTheSun()
{
    Main.kodMoon = 1;
    Main.Ncentr = 13;
    object(0);
    setText("Text6", "1");
    control<QCheckBox>("Check2")->setChecked(true);
    click("Command1");
    click("Command3");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.kodMoon, int16_t(1));
    QCOMPARE(Main.Ncentr, int32_t(13));
    const AberrIteration& it = f_->iteration();
    QCOMPARE(it.AisL, 0.0);
    const double aprL = it.AprL * kArcsecPerDeg;

    // The window's own Earth.
    const double c = Main.Vsv;
    const double pE[3] = {Main.X0[3], Main.Y0[3], Main.Z0[3]};
    const double r = std::hypot(pE[0], pE[1], pE[2]);
    double pnat[3] = {-pE[0] / r, -pE[1] / r, -pE[2] / r};
    double v[3] = {Main.VX0[3] / c, Main.VY0[3] / c, Main.VZ0[3] / c};
    const double own = ErfaAberrationL(pnat, v, r / 149597870691.0);
    QVERIFY2(std::fabs(aprL - own) < 0.01, qPrintable(QString("%1 %2").arg(aprL).arg(own)));

    // The Earth of eraEpv00, turned from the equator to the ecliptic of J2000.
    double pvh[2][3], pvb[2][3];
    eraEpv00(2451545.0, 0.0, pvh, pvb);
    const double eps = 84381.448 / 3600 * M_PI / 180;
    auto ecl = [eps](const double e[3], double out[3]) {
        out[0] = e[0];
        out[1] = e[1] * std::cos(eps) + e[2] * std::sin(eps);
        out[2] = -e[1] * std::sin(eps) + e[2] * std::cos(eps);
    };
    double p[3], w[3];
    ecl(pvh[0], p);
    ecl(pvh[1], w);
    const double s = std::hypot(p[0], p[1], p[2]);
    double pn[3] = {-p[0] / s, -p[1] / s, -p[2] / s};
    const double auPerDay = 149597870700.0 / 86400 / 299792458.0;
    double ve[3] = {w[0] * auPerDay, w[1] * auPerDay, w[2] * auPerDay};
    const double ref = ErfaAberrationL(pn, ve, s);
    QVERIFY(std::fabs(ref + 20.84) < 0.02);
    QVERIFY2(std::fabs(aprL - ref) < 0.05, qPrintable(QString("%1 %2").arg(aprL).arg(ref)));
}

// A year of five-day steps of the Sun: the receiver's aberration stays between -20.85″ and -20.15″;
// the model's state and its dates stay as they were.
void Form11Test::aYearOfSteps()
{
    Main.Yint[7] = 2.5;
    Main.Tmod = 11;
    Main.Vgr = 123;
    Main.JD0 = 2400000.5;
    Main.VXsys = 1;
    Main.VYsys = 2;
    Main.VZsys = 3;
    Main.dT = 3600;
    Main.God0 = 1801;
    const MainState before = Main;

    object(0);
    setText("Text6", "1");
    setText("Text9", "5");
    control<QRadioButton>("Option4")->click();  // the sweep
    std::vector<double> apr;
    std::size_t limit = 74;
    connect(control("Text23"), &QLineEdit::textChanged, f_, [&] {
        apr.push_back(f_->iteration().AprL * kArcsecPerDeg);
        if (apr.size() == 2) {
            // Presses that would start a second loop inside the running one are refused.
            click("Command5");
            click("Command7");
            QCOMPARE(apr.size(), size_t(2));
        }
        if (apr.size() >= limit)
            click("Command6");
    });
    click("Command5");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(apr.size(), size_t(74));
    double lo = 0, hi = -100;
    for (double a : apr) {
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    QVERIFY2(lo >= -20.85 && hi <= -20.15, qPrintable(QString("%1 %2").arg(lo).arg(hi)));
    QVERIFY(hi - lo > 0.5);  // perihelion and aphelion both passed
    QCOMPARE(f_->sweepStart(), 2451545.0);
    QCOMPARE(control("Text43")->text(), QString("2001"));

    // "Продолжить" goes on by the same step; "JD=JD0" puts the start date back.
    limit = 76;
    click("Command7");
    QCOMPARE(apr.size(), size_t(76));
    click("Command8");
    QCOMPARE(control("Text43")->text(), QString("2000"));
    QCOMPARE(control("Text23")->text(), QString("1,5"));

    QCOMPARE(Main.Yint, before.Yint);
    QCOMPARE(Main.Tmod, before.Tmod);
    QCOMPARE(Main.Vgr, before.Vgr);
    QCOMPARE(Main.JD0, before.JD0);
    QCOMPARE(Main.VXsys, before.VXsys);
    QCOMPARE(Main.VYsys, before.VYsys);
    QCOMPARE(Main.VZsys, before.VZsys);
    QCOMPARE(Main.dT, before.dT);
    QCOMPARE(Main.God0, before.God0);
}

// Vs = (300, 0, 0) km/s: the source's and the receiver's aberration move by nearly 200″ in opposite
// senses while their sum stays.
void Form11Test::movingSolarSystem_data()
{
    QTest::addColumn<int>("body");
    QTest::newRow("the Sun") << 0;
    QTest::newRow("Venus") << 2;
    QTest::newRow("Mars") << 4;
}

void Form11Test::movingSolarSystem()
{
    QFETCH(int, body);
    object(body);
    setText("Text6", "1");
    findAndSettle();
    const AberrIteration rest = f_->iteration();
    setText("Text3", "300");
    findAndSettle();
    QVERIFY(messages_->messages.empty());
    const AberrIteration& moving = f_->iteration();
    const double dAis = (moving.AisL - rest.AisL) * kArcsecPerDeg;
    const double dApr = (moving.AprL - rest.AprL) * kArcsecPerDeg;
    const double dAs = (moving.AsL - rest.AsL) * kArcsecPerDeg;
    QVERIFY2(std::fabs(dAis) > 100 && std::fabs(dAis) < 210, qPrintable(QString::number(dAis)));
    QVERIFY(dAis * dApr < 0);
    QVERIFY2(std::fabs(dAs) < 0.05, qPrintable(QString::number(dAs)));
    QCOMPARE(Main.VXsys, 0.0);
}

void Form11Test::starAtRest()
{
    object(10);
    setText("Text6", "1");
    setText("Text3", "300");
    setText("Text5", "-20");
    findAndSettle();
    QVERIFY(messages_->messages.empty());
    QCOMPARE(f_->iteration().AisL, 0.0);
    QVERIFY(std::fabs(f_->iteration().AprL) > 100.0 / kArcsecPerDeg);
    QVERIFY(f_->iteration().Breal > 89 && f_->iteration().Breal < 90);
}

// With no object ticked and the Moon selected last elsewhere (the Earth–Moon check leaves it so), the
// object is the Moon on its New0 orbit about the window's Earth: its direction and distance from the Earth
// are those of ERFA's Moon within what the unperturbed orbit leaves out, and it moves about the Earth at
// about 1 km/s.
void Form11Test::theMoonSelectedElsewhere()
{
    object(-1);
    Main.Nvyb = 11;
    Main.kodMoon = 0;
    setText("Text6", "1");
    control<QCheckBox>("Check2")->setChecked(true);
    click("Command1");
    QVERIFY2(messages_->messages.empty(), messages_->messages.empty() ? "" : qPrintable(messages_->messages.front().text));
    QCOMPARE(Main.Nvyb, 11);
    QCOMPARE(Main.kodMoon, int16_t(0));

    double pv[2][3], rm[3][3], p[3];
    eraMoon98(2451545.0, 0.0, pv);
    eraEcm06(2451545.0, 0.0, rm);
    eraRxp(rm, pv[0], p);
    const double au = 149597870700.0;
    const double dist = std::hypot(p[0], p[1], p[2]) * au;
    const double lat = std::asin(p[2] * au / dist) * 180 / M_PI;
    const AberrIteration& it = f_->iteration();
    QVERIFY2(std::fabs(Wrap(it.Lreal - Lon(p))) < 3, qPrintable(QString("%1 %2").arg(it.Lreal).arg(Lon(p))));
    QVERIFY2(std::fabs(it.Breal - lat) < 1, qPrintable(QString("%1 %2").arg(it.Breal).arg(lat)));
    QVERIFY(std::fabs(Num(control("Text30")) * 1e6 / dist - 1) < 0.03);
    const double v = std::hypot(Main.VX0[11] - Main.VX0[3], Main.VY0[11] - Main.VY0[3], Main.VZ0[11] - Main.VZ0[3]);
    QVERIFY2(v > 900 && v < 1100, qPrintable(QString::number(v)));
    QVERIFY(std::fabs(it.T - dist / Main.Vsv) < 0.05);

    click("Command3");
    QVERIFY(messages_->messages.empty());
}

void Form11Test::failures_data()
{
    QTest::addColumn<QStringList>("edits");  // "name=text", "tick:i", "nvyb:i", "click:name"
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");

    const QString data = "Введите правильно данные ";
    QTest::newRow("two objects") << QStringList{"tick:4"} << "Command1" << "Должен быть отмечен только 1 объект";
    QTest::newRow("no object, body 12 left by another window") << QStringList{"untick:2", "nvyb:12"} << "Command1"
                                                                << data;
    QTest::newRow("speed factor 0") << QStringList{"Text6=0"} << "Command1" << data;
    QTest::newRow("longitude not a number") << QStringList{"Text2=x"} << "Command1" << data;
    QTest::newRow("date refused") << QStringList{"Text43=40000"} << "Command1" << "Введите правильно дату";
    // The month is a count from 1 to 12, for finding the objects and for the date step alike.
    const QString month = "Задайте правильно месяц: целое число от 1 до 12";
    QTest::newRow("month 1,5") << QStringList{"Text33=1,5"} << "Command1" << month;
    QTest::newRow("month 13") << QStringList{"Text33=13"} << "Command1" << month;
    QTest::newRow("month 0, stepping") << QStringList{"find", "Text33=0"} << "Command5" << month;
    // The year is a whole number: a fraction is not the year it rounds to.
    const QString year = "Введите правильно данные\nгод: целое число";
    QTest::newRow("year 1987,5") << QStringList{"Text43=1987,5"} << "Command1" << year;
    // (The year 32768 it would round to lies outside the calendar: a start wrongly taken ends at once.)
    QTest::newRow("year 32767,5, stepping") << QStringList{"find", "Text43=32767,5"} << "Command5" << year;
    // An iteration asks for the set-up it lacks and calls a typed value wrong data, not a failed calculation.
    QTest::newRow("iteration before any object") << QStringList{} << "Command3"
                                                 << "Найдите параметры Земли и объекта наблюдения";
    QTest::newRow("sweep scale 0") << QStringList{"find", "click:Option4", "Text7=0", "find"} << "Command3" << data;
    QTest::newRow("system velocity not a number") << QStringList{"find", "Text4=x"} << "Command3" << data;
    QTest::newRow("system velocity empty") << QStringList{"find", "Text3="} << "Command3" << data;
}

void Form11Test::failures()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, button);
    QFETCH(QString, message);

    const double jd = Main.JD;
    for (const QString& e : edits) {
        if (e == "find") {
            click("Command1");
        } else if (e.startsWith("tick:")) {
            control<QCheckBox>(QStringLiteral("Check1(%1)").arg(e.mid(5)))->setChecked(true);
        } else if (e.startsWith("untick:")) {
            control<QCheckBox>(QStringLiteral("Check1(%1)").arg(e.mid(7)))->setChecked(false);
        } else if (e.startsWith("nvyb:")) {
            Main.Nvyb = e.mid(5).toInt();
        } else if (e.startsWith("click:")) {
            control<QAbstractButton>(e.mid(6))->click();
        } else {
            control(e.section('=', 0, 0).toUtf8().constData())->setText(e.section('=', 1));
        }
    }
    QVERIFY(messages_->messages.empty());
    const QString t10 = control("Text10")->text();
    control<QPushButton>(button)->click();
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(messages_->messages.front().text, message);
    QCOMPARE(control("Text10")->text(), t10);  // no iteration counted
    if (message == "Введите правильно дату" || edits == QStringList{"Text43=1987,5"})
        QCOMPARE(Main.JD, jd);
    if (edits.contains("tick:4"))
        QCOMPARE(Main.kodStop, int16_t(1));
    for (QLineEdit* b : f_->findChildren<QLineEdit*>()) {
        const QString t = b->text();
        QVERIFY2(!t.contains("nan", Qt::CaseInsensitive) && !t.contains("inf", Qt::CaseInsensitive),
                 qPrintable(b->objectName()));
    }
}

// 300 steps of an hour back from a day far below 1 (the box holds the day to 15 digits, here to 1e-10 of
// a day): "Найти параметры" then takes the date that the start date plus 300 steps gives exactly, to a
// unit in the last place of the Julian date. Carried in the box alone it came out 9e-4 s off.
void Form11Test::steppedDateIsTheExactSum()
{
    object(0);
    setText("Text43", "2000");
    setText("Text33", "1");
    setText("Text23", "-36524,75");
    setText("Text9", "-0,0416666666666667");
    int steps = 0;
    connect(control("Text23"), &QLineEdit::textChanged, f_, [&] {
        if (++steps == 300)
            click("Command6");
    });
    click("Command5");
    QCOMPARE(steps, 300);
    click("Command1");
    QVERIFY(messages_->messages.empty());
    Main.kodKal = 0;
    Main.Hday = 0;
    const long double exact = DateToJD(-36524.75, 1, 2000) + 300 * static_cast<long double>(-0.0416666666666667);
    const long double off = (Main.JD - exact) * 86400;
    QVERIFY2(std::fabs(off) < 4.1e-5L, qPrintable(QString::number(static_cast<double>(off))));
}

// The calendar's years run from 1 January 32768 BC, JD -10247088.5 (28 055 Julian years with 7013 leap years
// before the midnight of JD 0), to 31 December 32767: 1 January 32768 is JD 13689325.5 (30 768 Gregorian
// years with 7461 leap years after 1 January 2000, JD 2451544.5). A step of the stepping whose next date would
// leave them ends it with one message naming them; the date boxes keep the date of that step, "Продолжить"
// with the same step says so again, and with a corrected step goes on from it. A date typed outside them is
// not stepped from.
void Form11Test::datesOutsideTheYears_data()
{
    QTest::addColumn<QStringList>("start");  // year, month, day
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("corrected");  // the step typed after the message; "": "+1шаг" is refused

    QTest::newRow("3600 days back from a day far below 1 of January 2000") << QStringList{"2000", "1", "-12681000,5"}
                                                                         << "-3600" << "-1000";
    QTest::newRow("3600 days on into the year 32768") << QStringList{"32750", "1", "1"} << "3600" << "1000";
    QTest::newRow("one step from a day far below 1") << QStringList{"2000", "1", "-12700000"} << "1" << "";
}

void Form11Test::datesOutsideTheYears()
{
    QFETCH(QStringList, start);
    QFETCH(QString, step);
    QFETCH(QString, corrected);

    const double begin = -10247088.5, end = 13689325.5;
    const QString outside = QStringLiteral("Дата вне пределов с 01.01.32768 г. до н.э. по 31.12.32767 г. н.э.");
    const QString stopped = outside + QStringLiteral(": шаг остановлен");
    auto inside = [&](double jd) { return jd >= begin && jd < end; };
    auto jdOf = [](double day, int month, int year) {
        Main.kodKal = 0;
        Main.Hday = 0;
        return DateToJD(day, month, year);
    };
    // The Julian date of the date boxes.
    auto boxesJD = [&] {
        return jdOf(Num(control("Text23")), control("Text33")->text().toInt(), control("Text43")->text().toInt());
    };

    object(0);
    setText("Text43", start[0]);
    setText("Text33", start[1]);
    setText("Text23", start[2]);
    setText("Text9", step);
    if (corrected.isEmpty()) {
        const QString t10 = control("Text10")->text();
        click("Command9");
        QCOMPARE(int(messages_->messages.size()), 1);
        QCOMPARE(messages_->messages[0].text, outside);
        QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
        QCOMPARE(control("Text10")->text(), t10);  // no iteration
        QCOMPARE(control("Text23")->text(), start[2]);
        return;
    }

    // The date after steps that add up to `days`: the typed day plus the days, in the typed month and year.
    const double day0 = Num(control("Text23"));
    auto jdAfter = [&](double days) { return jdOf(day0 + days, start[1].toInt(), start[0].toInt()); };
    const double h = Num(control("Text9"));
    int n = 0;  // the steps after the first that stay within the years
    while (inside(jdAfter((n + 1) * h)))
        ++n;
    click("Command5");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, stopped);
    QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
    const double last = jdAfter(n * h);
    QVERIFY2(std::fabs(boxesJD() - last) < 1e-6, qPrintable(QString::number(boxesJD() - last)));

    // The same step again: the same message, the boxes stay.
    click("Command7");
    QCOMPARE(int(messages_->messages.size()), 2);
    QCOMPARE(messages_->messages[1].text, stopped);
    QVERIFY(std::fabs(boxesJD() - last) < 1e-6);

    // Corrected: on from the date of the boxes until the years end again.
    setText("Text9", corrected);
    const double h2 = Num(control("Text9"));
    int k = 0;
    while (inside(jdAfter(n * h + (k + 1) * h2)))
        ++k;
    QVERIFY(k >= 1);
    click("Command7");
    QCOMPARE(int(messages_->messages.size()), 3);
    QCOMPARE(messages_->messages[2].text, stopped);
    QVERIFY(std::fabs(boxesJD() - jdAfter(n * h + k * h2)) < 1e-6);
    // "Найти параметры" takes that date.
    click("Command1");
    QCOMPARE(int(messages_->messages.size()), 3);
    QVERIFY(std::fabs(Main.JD - jdAfter(n * h + k * h2)) < 1e-6);
}

QTEST_MAIN(Form11Test)
#include "form11_test.moc"
