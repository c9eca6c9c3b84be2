// The barycentric initial data window as a user opens it from the startup window: the hand-off over
// the presets and the central-mass options, the theory sources and the date row, the check integration
// at its defaults over ten revolutions, its stop and continue, and the failures that must stop an
// operation instead of handing over or showing numbers that are not.

#include "app/workbench.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"
#include "tools/Form11.h"
#include "tools/Form20.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// What the startup window's load of the default set "Dox0 (J2000)" leaves for this window.
void DefaultSetLoaded()
{
    Main.gamma = 6.67259e-11;
    MassDox0();
}

double Num(QLineEdit* t)
{
    double v = std::nan("");
    if (t)
        ParseNumber(t->text(), v);
    return v;
}

struct State {
    std::array<double, 3> p, v;
};

State Slot0(int i)
{
    return {{Main.X0[i], Main.Y0[i], Main.Z0[i]}, {Main.VX0[i], Main.VY0[i], Main.VZ0[i]}};
}

}  // namespace

class Form20Test : public FormTest<Form20> {
    Q_OBJECT

    template <typename T>
    T* c(const QString& name)
    {
        return findByName<T>(f_, name);
    }
    QLineEdit* box(const char* name) { return c<QLineEdit>(name); }
    void click(const char* name) { c<QAbstractButton>(name)->click(); }
    void setText(const char* name, const QString& text) { box(name)->setText(text); }

    // Runs the check until `revolutions` perigee passages are counted, then presses "Остановить".
    void runCheck(int revolutions)
    {
        auto conn = connect(box("Text6"), &QLineEdit::textChanged, f_, [this, revolutions](const QString& t) {
            if (t.toInt() >= revolutions)
                click("Command2");
        });
        click("Command1");
        disconnect(conn);
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        DefaultSetLoaded();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command25"));
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }
    void cleanup() { endProgram(); }

    void defaults();
    void handOff_data();
    void handOff();
    void theorySources_data();
    void theorySources();
    void checkAtTheDefaults();
    void checkFromTheCentreOfMass();
    void checkKeepsTheModelsState();
    void closingEndsTheCheck();
    void aberrationWindowThenObservesTheMoon();
    void failures_data();
    void failures();
    void settingsTypedAtAPauseOrDuringARun_data();
    void settingsTypedAtAPauseOrDuringARun();
    void aFailedCheckShowsWhereItStands();
};

void Form20Test::defaults()
{
    QCOMPARE(f_->windowTitle(),
             QString("Расчет барицентрических начальных данных для Луны и Земли    Orvane7m4  - форма 20"));
    QCOMPARE(box("Text32")->text(), QString("1,5"));
    QCOMPARE(box("Text33")->text(), QString("1"));
    QCOMPARE(box("Text34")->text(), QString("2000"));
    QCOMPARE(box("Text31")->text(), QString("2451545"));
    QCOMPARE(Main.JD, 2451545.0);
    QVERIFY(c<QRadioButton>("Option9")->isChecked());
    QVERIFY(c<QRadioButton>("Option5")->isChecked());
    QVERIFY(c<QRadioButton>("Option3")->isChecked());
    QCOMPARE(Main.kodBary, int16_t(1));
    QCOMPARE(Main.mPl[3], Main.mPl[13] + Main.mPl[11]);
    const char* ticked[] = {"Check11", "Check5", "Check12", "Check7"};
    const char* cleared[] = {"Check8", "Check10", "Check9", "Check1", "Check4"};
    for (const char* n : ticked)
        QVERIFY2(c<QCheckBox>(n)->isChecked(), n);
    for (const char* n : cleared)
        QVERIFY2(!c<QCheckBox>(n)->isChecked(), n);
    QCOMPARE(box("Text22")->text(), QString("360"));
    QCOMPARE(box("Text23")->text(), QString("10"));
    QCOMPARE(box("Text36")->text(), QString("100"));
    QCOMPARE(Main.Masht, 1e8);
    QCOMPARE(Main.kodKal, int16_t(0));
    // The date row normalises a day beyond its month.
    setText("Text32", "32");
    click("Command10");
    QCOMPARE(box("Text32")->text(), QString("1"));
    QCOMPARE(box("Text33")->text(), QString("2"));
    QCOMPARE(Main.JD, 2451575.5);
    setText("Text31", "2451545,25");
    click("Command11");
    QCOMPARE(box("Text32")->text(), QString("1,75"));
    QCOMPARE(box("Text33")->text(), QString("1"));
}

// Presets and central masses: the hand-off against the element state computed independently here.
void Form20Test::handOff_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("central");
    QTest::addColumn<bool>("check8");
    QTest::addColumn<int>("kodBary");

    for (const char* central : {"Option2", "Option3", "Option4"}) {
        const int bary = central[6] - '2';
        QTest::addRow("geocentric %s", central) << "Option5" << central << false << bary;
        QTest::addRow("geocentric %s, Check8", central) << "Option5" << central << true << bary;
        QTest::addRow("barycentric %s", central) << "Option6" << central << false << bary;
    }
}

void Form20Test::handOff()
{
    QFETCH(QString, preset);
    QFETCH(QString, central);
    QFETCH(bool, check8);
    QFETCH(int, kodBary);

    c<QRadioButton>(preset)->click();
    c<QRadioButton>(central)->click();
    if (check8) {
        c<QCheckBox>("Check11")->setChecked(false);
        c<QCheckBox>("Check8")->setChecked(true);
    }
    Main.kodMoon = 0;
    click("Command6");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.kodMoon, int16_t(1));
    QCOMPARE(Main.kodBary, int16_t(kodBary));
    const State earth = Slot0(0), moon = Slot0(11);

    // The element state of the Moon about the Earth alone with the chosen central mass.
    Main.Nobj = 11;
    QVERIFY(ElemToPos());
    QVERIFY(ElemToVel());
    const double ep[3] = {Main.X[11], Main.Y[11], Main.Z[11]};
    const double ev[3] = {Main.VX[11], Main.VY[11], Main.VZ[11]};
    const double mz = Main.mPl[13], ml = Main.mPl[11];
    const double r = std::hypot(ep[0], ep[1], ep[2]), v = std::hypot(ev[0], ev[1], ev[2]);
    QVERIFY(r > 3.5e8 && v > 900);

    for (int i = 0; i < 3; ++i) {
        // Total momentum zero.
        QVERIFY(std::fabs(mz * earth.v[i] + ml * moon.v[i]) <= 1e-12 * ml * v);
        const double centre = (mz * earth.p[i] + ml * moon.p[i]) / (mz + ml);
        if (preset == "Option6") {
            QCOMPARE(moon.p[i], ep[i]);
            QCOMPARE(moon.v[i], ev[i]);
            QVERIFY(std::fabs(centre) <= 1e-12 * r);
        } else {
            QVERIFY(std::fabs(moon.p[i] - earth.p[i] - ep[i]) <= 1e-12 * r);
            QVERIFY(std::fabs(moon.v[i] - earth.v[i] - ev[i]) <= 1e-12 * v);
            // Check11 leaves the centre of mass ml/mz of the Moon's share off the origin; Check8 centres it.
            const double off = check8 ? 0 : -ep[i] * ml * ml / (mz * (mz + ml));
            QVERIFY(std::fabs(centre - off) <= 1e-9 * r);
        }
    }
    if (preset == "Option5" && !check8) {
        const double off = std::hypot((mz * earth.p[0] + ml * moon.p[0]), (mz * earth.p[1] + ml * moon.p[1]),
                                      (mz * earth.p[2] + ml * moon.p[2])) / (mz + ml);
        QVERIFY(off > 50e3 && off < 65e3);  // some 60 km
    }
}

void Form20Test::theorySources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<double>("deltaT");
    QTest::addColumn<double>("km");

    QTest::newRow("New0 (JD)") << "Option7" << 126.62 << 81.3;
    QTest::newRow("Dox0 (J2000)") << "Option10" << 126.62 << 81.3;
}

void Form20Test::theorySources()
{
    QFETCH(QString, source);
    QFETCH(double, deltaT);
    QFETCH(double, km);

    Main.Tmod = 77;  // a stopped model run's time
    c<QRadioButton>(source)->click();
    click("Command6");
    QCOMPARE(Main.Tmod, 77.0);
    QVERIFY(messages_->messages.empty());
    QVERIFY(std::fabs(Num(box("Text35")) - deltaT) < 1e-5);
    QCOMPARE(Main.JD, 2451545.0);  // left in universal time
    QCOMPARE(Main.km[11], km);
    // The boxes show the theory's elements, the angles in [0, 360).
    for (const char* n : {"Text1", "Text8", "Text9"}) {
        const double a = Num(box(n));
        QVERIFY2(a >= 0 && a < 360, n);
    }
    QVERIFY(std::fabs(Num(box("Text10")) - 384.4) < 0.1);
    QVERIFY(std::fabs(Num(box("Text7")) - 0.0549) < 0.001);
    QVERIFY(std::fabs(Num(box("Text40")) - 5.145) < 0.01);
    QCOMPARE(Main.AlfaPref, Num(box("Text8")));
    QCOMPARE(Main.X0[11], Main.X[11]);
}

void Form20Test::checkAtTheDefaults()
{
    click("Command6");
    // The Earth and the Moon move as marks over the picture: no pixel of its grid turns white (but about the
    // texts the check prints, which stand on the back colour).
    PictureBox* picture = findByName<PictureBox>(f_, "Picture1");
    const QImage drawn = picture->image();
    picture->keepRecord(true);
    runCheck(10);
    picture->keepRecord(false);
    const QImage now = picture->image();
    QCOMPARE(ErasedOutsideTexts(picture, drawn, now, Qt::white), 0);
    QVERIFY(picture->shownImage() != now);
    QVERIFY(messages_->messages.empty());
    QVERIFY(!f_->isRunning());
    QCOMPARE(f_->check().Nobor, 10);

    const double period = 27.27906;
    QVERIFY(std::fabs(Num(box("Text37")) - period) < 0.0005);
    QVERIFY(std::fabs(Num(box("Text3")) - period) < 0.0005);
    QVERIFY(std::fabs(Num(box("Text2"))) < 0.0005);
    QVERIFY(std::fabs(Num(box("Text30")) - 384.402) <= 0.010);
    QVERIFY(std::fabs(Num(box("Text20"))) <= 0.010);
    QVERIFY(std::fabs(Num(box("Text27")) - 0.054838) < 1e-7);
    QVERIFY(std::fabs(Num(box("Text17"))) < 1e-7);
    QVERIFY(std::fabs(Num(box("Text39")) - 5.140155) < 1e-5);
    QVERIFY(std::fabs(Num(box("Text28")) - 180) < 0.01);
    QVERIFY(std::fabs(Num(box("Text29")) - 270) < 0.01);
    QVERIFY(std::fabs(Num(box("Text41"))) < 1e-9);
    QVERIFY(std::fabs(Num(box("Text42"))) < 1e-9);
    QVERIFY(std::fabs(Num(box("Text12"))) < 1e-9);
    QVERIFY(std::fabs(Num(box("Text13"))) < 1e-9);
    const double years = Num(box("Text25"));
    QVERIFY(years > 9.5 * period / 365.25 && years < 10.5 * period / 365.25);
    // The drawn slots follow the run: the Earth in 0, the Moon in 11.
    QCOMPARE(Main.X[11], f_->check().Yint[4]);
    QCOMPARE(Main.X[0], f_->check().Yint[1]);
}

void Form20Test::checkFromTheCentreOfMass()
{
    click("Command6");
    c<QCheckBox>("Check1")->setChecked(true);
    runCheck(4);
    QVERIFY(messages_->messages.empty());
    const double mz = Main.mPl[13], ml = Main.mPl[11];
    QVERIFY(std::fabs(Num(box("Text30")) - 384.402 * mz / (mz + ml)) <= 0.010);
}

// The check keeps its run state: the model's integration state and the shared system velocity stay; only
// the selected body becomes the Moon.
// "Продолжить" goes on from where "Остановить" left, and is refused before a first start.
void Form20Test::checkKeepsTheModelsState()
{
    click("Command3");
    QVERIFY(!f_->check().IsSet());
    QCOMPARE(box("Text6")->text(), QString());

    Main.Yint[5] = 1.25;
    Main.Tmod = 77;
    Main.Vgr = 3e8;
    Main.JD0 = 2400000.5;
    Main.VYsys = 12.5;
    Main.dT0 = 3600;
    Main.StepDiv = 7;
    Main.NC0 = 55;
    Main.Nstep = 3;
    Main.E0sys = -1;
    Main.M0sys = 2;
    Main.Nvyb = 4;
    Main.Ncentr = 0;
    const MainState before = Main;

    click("Command6");
    setText("Text44", "1");
    // Presses that would start a second loop inside the running one are refused.
    bool pressed = false;
    auto inner = connect(box("Text25"), &QLineEdit::textChanged, f_, [this, &pressed] {
        if (pressed)
            return;
        pressed = true;
        const double t = f_->check().Tmod;
        click("Command1");
        click("Command3");
        QCOMPARE(f_->check().Tmod, t);
    });
    runCheck(1);
    disconnect(inner);
    QVERIFY(pressed);
    QVERIFY(messages_->messages.empty());
    const double t1 = f_->check().Tmod;
    QVERIFY(t1 > 0);
    QCOMPARE(f_->check().VYsys, 1000.0);
    // The pair moves up at 1000 m/s, and its Y momentum is conserved.
    QVERIFY(std::fabs(Num(box("Text13")) - 1000) < 1e-6);
    QVERIFY(std::fabs(Num(box("Text43"))) < 1e-9);

    auto conn = connect(box("Text6"), &QLineEdit::textChanged, f_, [this](const QString& t) {
        if (t.toInt() >= 2)
            click("Command2");
    });
    click("Command3");
    disconnect(conn);
    QVERIFY(f_->check().Tmod > t1);
    QCOMPARE(f_->check().Nobor, 2);

    QCOMPARE(Main.Yint, before.Yint);
    QCOMPARE(Main.Tmod, before.Tmod);
    QCOMPARE(Main.Vgr, before.Vgr);
    QCOMPARE(Main.JD0, before.JD0);
    QCOMPARE(Main.VYsys, before.VYsys);
    QCOMPARE(Main.dT0, before.dT0);
    QCOMPARE(Main.StepDiv, before.StepDiv);
    QCOMPARE(Main.NC0, before.NC0);
    QCOMPARE(Main.Nstep, before.Nstep);
    QCOMPARE(Main.E0sys, before.E0sys);
    QCOMPARE(Main.M0sys, before.M0sys);
    QCOMPARE(Main.Nvyb, 11);  // the check's measured body is the body selected now
}

void Form20Test::closingEndsTheCheck()
{
    click("Command6");
    auto conn = connect(box("Text25"), &QLineEdit::textChanged, f_, [] { forms.unload<Form20>(); });
    click("Command1");
    disconnect(conn);
    QVERIFY(!forms.isLoaded<Form20>());
    QVERIFY(messages_->messages.empty());
}

// After the check the aberration window, with no object ticked, observes the Moon: the object lies at the
// Moon's distance from the Earth, not at the Sun's.
void Form20Test::aberrationWindowThenObservesTheMoon()
{
    Main.Nvyb = 0;
    click("Command6");
    runCheck(1);
    QCOMPARE(Main.Nvyb, 11);
    findByName<QPushButton>(&forms.get<Form1>(), "Command24")->click();
    QVERIFY(forms.isLoaded<Form11>());
    Form11* f11 = &forms.get<Form11>();
    QVERIFY(f11->isVisible());
    for (int i = 0; i <= 10; ++i)
        findByName<QCheckBox>(f11, QStringLiteral("Check1(%1)").arg(i))->setChecked(false);
    findByName<QPushButton>(f11, "Command1")->click();
    QVERIFY2(messages_->messages.empty(), messages_->messages.empty() ? "" : qPrintable(messages_->messages.front().text));
    const double s = Num(findByName<QLineEdit>(f11, "Text30"));  // millions of metres
    QVERIFY2(s > 350 && s < 410, qPrintable(QString::number(s)));
}

// Each failure shows its message and stops: nothing is handed over, the check does not start or ends.
void Form20Test::failures_data()
{
    QTest::addColumn<QStringList>("edits");  // "name=text" or "click:name"
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("handedOver");

    const QString data = "Введите правильно данные";
    QTest::newRow("eccentricity 1") << QStringList{"Text7=1"} << "Command6" << data << false;
    QTest::newRow("eccentricity 1,5") << QStringList{"Text7=1,5"} << "Command6" << data << false;
    QTest::newRow("zero axis") << QStringList{"Text10=0"} << "Command6" << data << false;
    QTest::newRow("zero mass ratio") << QStringList{"Text21=0"} << "Command6" << data << false;
    QTest::newRow("not a number") << QStringList{"Text8=abc"} << "Command6" << data << false;
    QTest::newRow("date refused") << QStringList{"click:Option10", "Text32=x"} << "Command6"
                                  << "Введите правильно дату" << false;
    // The year is a whole number: a fraction is not the year it rounds to.
    const QString year = "Введите правильно данные\nгод: целое число";
    QTest::newRow("year not a number") << QStringList{"click:Option10", "Text34=x"} << "Command6" << year << false;
    QTest::newRow("year 1987,5") << QStringList{"click:Option10", "Text34=1987,5"} << "Command6" << year << false;
    // The month is a count from 1 to 12: a fraction is not the next month.
    const QString month = "Задайте правильно месяц: целое число от 1 до 12";
    QTest::newRow("month not a number") << QStringList{"click:Option10", "Text33=x"} << "Command6" << month << false;
    QTest::newRow("month 1,5") << QStringList{"click:Option10", "Text33=1,5"} << "Command6" << month << false;
    QTest::newRow("month 13") << QStringList{"click:Option10", "Text33=13"} << "Command6" << month << false;
    QTest::newRow("check: step not a number") << QStringList{"Text22=x"} << "Command1" << "Задайте правильно данные"
                                              << true;
    // The divisor and NC0 are counts from 1: a refusal states that range.
    const QString divisor = "Задайте правильно делитель шага: целое число от 1 до 32767";
    const QString interval = "Задайте правильно число шагов между выводами: целое число от 1 до 32767";
    QTest::newRow("check: step divisor 0") << QStringList{"Text23=0"} << "Command1" << divisor << true;
    QTest::newRow("check: step divisor 2,5") << QStringList{"Text23=2,5"} << "Command1" << divisor << true;
    QTest::newRow("check: the bodies at one point") << QStringList{"same-point"} << "Command1"
                                                   << "Ошибка решения уравнений" << true;
    QTest::newRow("check: output interval out of range") << QStringList{"Text36=40000"} << "Command1" << interval
                                                         << true;
    QTest::newRow("check: output interval 0") << QStringList{"Text36=0"} << "Command1" << interval << true;
    QTest::newRow("check: output interval -1") << QStringList{"Text36=-1"} << "Command1" << interval << true;
}

void Form20Test::failures()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(bool, handedOver);

    if (handedOver) {
        // The data was handed over before the failing step.
        click("Command6");
        QVERIFY(messages_->messages.empty());
        QCOMPARE(Main.X0[11], Main.X[11]);
    } else {
        Main.X0[11] = 42;  // what a failed hand-off must leave as it was
    }
    for (const QString& e : edits) {
        if (e == "same-point") {
            Main.X0[11] = Main.X0[0];
            Main.Y0[11] = Main.Y0[0];
            Main.Z0[11] = Main.Z0[0];
        } else if (e.startsWith("click:"))
            c<QAbstractButton>(e.mid(6))->click();
        else
            box(e.section('=', 0, 0).toUtf8().constData())->setText(e.section('=', 1));
    }
    const double before = Main.X0[11];
    c<QPushButton>(button)->click();
    QVERIFY(!messages_->messages.empty());
    QCOMPARE(messages_->messages.front().text, message);
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(Main.X0[11], before);
    QVERIFY(!f_->isRunning());
    for (const char* n : {"Text17", "Text27", "Text41", "Text42", "Text12", "Text13", "Text30"}) {
        const QString t = box(n)->text();
        QVERIFY2(!t.contains("nan", Qt::CaseInsensitive) && !t.contains("inf", Qt::CaseInsensitive), n);
    }
}

namespace {

// The check's value that a setting becomes.
double CheckValue(const MoonCheck& k, const QString& name)
{
    if (name == "NC0")
        return k.NC0;
    if (name == "dAlfa")
        return k.apse.set.dAlfa;
    if (name == "VYsys")
        return k.VYsys;
    return std::nan("");
}

}  // namespace

void Form20Test::settingsTypedAtAPauseOrDuringARun_data()
{
    QTest::addColumn<bool>("duringRun");  // else at a pause, before "Продолжить"
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");   // the check's value it becomes
    QTest::addColumn<double>("taken");    // that value once taken (a refusal keeps the start's)
    QTest::addColumn<QString>("message"); // empty: taken
    const QString data = "Задайте правильно данные";
    const QString velocity = "VYsys вступит в силу при следующем «Проверить параметры орбиты Луны»; чтобы "
                             "продолжить этот расчет, задайте VYsys = 0 км/с";
    const QString interval = "Задайте правильно число шагов между выводами: целое число от 1 до 32767";
    const QString divisor = "Задайте правильно делитель шага: целое число от 1 до 32767";
    for (const bool during : {false, true}) {
        const char* when = during ? "during a run: " : "at a pause: ";
        auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QString(when) + what)) << during;
        };
        row("NC0 not a number") << "Text36" << "abc" << "NC0" << 0.0 << interval;
        row("NC0 0") << "Text36" << "0" << "NC0" << 0.0 << interval;
        row("NC0 -1") << "Text36" << "-1" << "NC0" << 0.0 << interval;
        row("NC0 a fraction") << "Text36" << "1,5" << "NC0" << 0.0 << interval;
        row("divisor 0") << "Text23" << "0" << "NC0" << 0.0 << divisor;
        row("NC0 1000") << "Text36" << "1000" << "NC0" << 1000.0 << QString();
        row("dAlfa 2") << "Text24" << "2" << "dAlfa" << 2.0 << QString();
        row("dAlfa not a number") << "Text24" << "abc" << "dAlfa" << 0.0 << data;
        row("VYsys 1") << "Text44" << "1" << "VYsys" << 0.0 << velocity;
        row("VYsys not a number") << "Text44" << "abc" << "VYsys" << 0.0 << data;
    }
}

// Every setting that the start of the check reads is read again at "Продолжить" and at every output point:
// taken from there on, or refused with one message, the check then staying where it stands.
void Form20Test::settingsTypedAtAPauseOrDuringARun()
{
    QFETCH(bool, duringRun);
    QFETCH(QString, boxName);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(double, taken);
    QFETCH(QString, message);
    click("Command6");
    QTimer::singleShot(0, f_, [this] { click("Command2"); });
    click("Command1");
    QVERIFY(messages_->messages.empty());
    const double atStart = CheckValue(f_->check(), value);
    const double t1 = f_->check().Tmod;
    QVERIFY(t1 > 0);
    QLineEdit* typed = box(boxName.toLatin1().constData());
    const bool refused = !message.isEmpty();
    if (duringRun) {
        QTimer::singleShot(0, f_, [&] {
            typed->setText(text);
            if (!refused)  // "Остановить" at the next output point, after the value has been read
                QTimer::singleShot(0, f_, [this] { click("Command2"); });
        });
    } else {
        typed->setText(text);
        QTimer::singleShot(0, f_, [this] { click("Command2"); });
    }
    {
        const RunSafetyNet net;
        click("Command3");
    }
    QVERIFY(!f_->isRunning());
    if (refused) {
        QCOMPARE(int(messages_->messages.size()), 1);
        QCOMPARE(messages_->messages.front().text, message);
        QCOMPARE(CheckValue(f_->check(), value), atStart);
        if (!duringRun)
            QCOMPARE(f_->check().Tmod, t1);
    } else {
        QVERIFY(messages_->messages.empty());
        QCOMPARE(CheckValue(f_->check(), value), taken);
        QVERIFY(f_->check().Tmod > t1);
    }
    QCOMPARE(box("Text25")->text(), RoundTextQ(f_->check().Tmod / 31557600, 6));
}

// A check that fails shows where it stands, not what an earlier check showed: here the bodies of the second
// check start at one point, so that its first step fails, and its clock stands at 0.
void Form20Test::aFailedCheckShowsWhereItStands()
{
    click("Command6");
    runCheck(1);
    QVERIFY(Num(box("Text25")) > 0);
    QCOMPARE(box("Text6")->text(), QString("1"));
    Main.X0[11] = Main.X0[0];
    Main.Y0[11] = Main.Y0[0];
    Main.Z0[11] = Main.Z0[0];
    click("Command1");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages.front().text, QString("Ошибка решения уравнений"));
    QCOMPARE(f_->check().Tmod, 0.0);
    QCOMPARE(box("Text25")->text(), QString("0"));
    QCOMPARE(box("Text6")->text(), QString("0"));
    for (const char* n : {"Text4", "Text41", "Text42", "Text43", "Text12", "Text13"}) {
        const QString t = box(n)->text();
        QVERIFY2(!t.contains("nan", Qt::CaseInsensitive) && !t.contains("inf", Qt::CaseInsensitive), n);
    }
}

QTEST_MAIN(Form20Test)
#include "form20_test.moc"
