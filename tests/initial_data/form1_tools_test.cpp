// The startup window's tools as a user drives them: the orbit check of Mercury with its buttons, the
// centre of mass and the Sun's balancing velocity, the system-velocity window, the help windows, and the
// refusals of each of them.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "initial_data/Form3.h"
#include "initial_data/Form4.h"
#include "initial_data/Form5.h"
#include "initial_data/Form9.h"
#include "platform/forms.h"
#include "platform/text_boxes.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

// The momentum of the Sun and the included bodies, per axis, from the initial data.
std::array<double, 3> Momentum()
{
    const MainState& M = Main;
    std::array<double, 3> p{M.mPl[0] * M.VX0[0], M.mPl[0] * M.VY0[0], M.mPl[0] * M.VZ0[0]};
    for (int i = 1; i <= 10; ++i) {
        p[0] += M.ObjOn[i] * M.mPl[i] * M.VX0[i];
        p[1] += M.ObjOn[i] * M.mPl[i] * M.VY0[i];
        p[2] += M.ObjOn[i] * M.mPl[i] * M.VZ0[i];
    }
    return p;
}

}  // namespace

class Form1ToolsTest : public FormTest<Form1> {
    Q_OBJECT

    void click(const QString& name, QObject* parent = nullptr)
    {
        QPushButton* b = control<QPushButton>(name, parent);
        QVERIFY(b);
        QVERIFY2(b->isEnabled(), qPrintable(name));
        b->click();
    }
    void start()
    {
        QVERIFY(startProgram());
        f_ = &forms.get<Form1>();
    }

private slots:
    void init() { start(); }
    void cleanup() { endProgram(); }

    void orbitCheckOfMercury();
    void centreOfMassAndSunVelocity();
    void systemVelocityWindow();
    void helpWindows();
    void refusals();
};

// The default check of Mercury: stopped after its second perihelion, it shows the period and the
// eccentricity of the two-body orbit; while it runs the buttons that would enter it again are refused;
// "сделать NC0 шагов" then makes exactly NC0 steps; the shared run state stays untouched.
void Form1ToolsTest::orbitCheckOfMercury()
{
    for (const char* name : {"Command13", "Command5", "Command6", "Command7"})
        QVERIFY(control<QPushButton>(name)->isEnabled());
    Main.Yint[5] = 12345;
    Main.Nvyb = 7, Main.NobjJ = 7, Main.dT0 = 60, Main.NC0 = 3, Main.StepDiv = 9, Main.Tmod = 99;
    const auto X = Main.X;

    int perihelia = 0, outputs = 0;
    bool refusedWhileRunning = true;
    connect(control("Text13"), &QLineEdit::textChanged, this, [&] { ++perihelia; });
    QTimer watch;
    watch.setInterval(0);
    connect(&watch, &QTimer::timeout, this, [&] {
        ++outputs;
        refusedWhileRunning = refusedWhileRunning && !control<QPushButton>("Command13")->isEnabled() &&
                              !control<QPushButton>("Command6")->isEnabled() &&
                              !control<QPushButton>("Command7")->isEnabled();
        // A click on a refused button does nothing.
        control<QPushButton>("Command13")->click();
        if (perihelia >= 2 || outputs > 500)
            control<QPushButton>("Command5")->click();
    });
    watch.start();
    PictureBox* picture = control<PictureBox>("Picture1");
    const QImage drawn = picture->image();
    click("Command13");
    watch.stop();
    // The two bodies moved as marks over the picture, which keeps what it showed before the check.
    QVERIFY(picture->image() == drawn);
    QVERIFY(picture->shownImage() != drawn);
    QCOMPARE(perihelia, 2);
    QVERIFY(refusedWhileRunning);
    QVERIFY(control<QPushButton>("Command13")->isEnabled());
    QVERIFY(messages_->messages.empty());

    QVERIFY(std::fabs(number(control("Text13")) - 87.9692) <= 0.001);
    // Shown cut to six decimals.
    QVERIFY(std::fabs(number(control("Text14")) - 0.205596) <= 0.000001 + 1e-12);
    QCOMPARE(control<QLabel>("Label13")->text(), QString("(справочно T= 87,96926 дней)"));
    // The longitudes of perihelion and node stay within seconds of arc of the given ones.
    QVERIFY(std::fabs(number(control("Text8"))) < 30);
    QVERIFY(std::fabs(number(control("Text12"))) < 10);
    QVERIFY(std::fabs(number(control("Text9"))) < 1e-6);
    QVERIFY(number(control("Text40")) > 0.2);
    // The angles of the third column show the digits of their neighbours: six decimals at most, so that they
    // fit their boxes.
    for (const char* name : {"Text36", "Text37"}) {
        const QString t = control(name)->text();
        const qsizetype comma = t.indexOf(u',');
        QVERIFY2(comma < 0 || t.size() - comma - 1 <= 6, qPrintable(QString(name) + " " + t));
        QVERIFY2(ShownBoxText(control(name)) == t, qPrintable(QString(name) + " " + ShownBoxText(control(name))));
    }

    // NC0 steps, one output, and the loop ends: ten steps of at most an hour move Mercury by under two degrees.
    control("Text29")->setText("10");
    const double longitude = number(control("Text37"));
    click("Command7");
    const double moved = std::fmod(number(control("Text37")) - longitude + 360, 360);
    QVERIFY2(moved > 0 && moved < 2.5, qPrintable(QString::number(moved) + " " + control("Text37")->text()));
    QVERIFY(control<QPushButton>("Command6")->isEnabled());

    QCOMPARE(Main.Yint[5], 12345.0);
    QCOMPARE(Main.Nvyb, 7);
    QCOMPARE(Main.NobjJ, 7);
    QCOMPARE(Main.dT0, 60.0);
    QCOMPARE(Main.NC0, int16_t(3));
    QCOMPARE(Main.StepDiv, int16_t(9));
    QCOMPARE(Main.Tmod, 99.0);
    QVERIFY(Main.X == X);
}

// The centre of mass of the included bodies, moved to the origin (a switched-off body moves along but
// does not count), and the Sun's velocity that leaves no total momentum.
void Form1ToolsTest::centreOfMassAndSunVelocity()
{
    const MainState& M = Main;
    control<QCheckBox>(indexed("Check2", 5))->click();  // Jupiter off
    QCOMPARE(M.ObjOn[5], int16_t(0));
    double m = 0, sx = 0;
    for (int i = 0; i <= 10; ++i)
        if (M.ObjOn[i])
            m += M.mPl[i], sx += M.mPl[i] * M.X0[i];
    click("Command15");
    QCOMPARE(number(control("Text17")), ShownRound(sx / m / 1e6, 6));
    QCOMPARE(M.mSum, m);

    const double jupiterX = M.X0[5];
    click("Command2");
    QVERIFY(control<QRadioButton>("Option3")->isChecked());
    QCOMPARE(control("Text17")->text(), QString("0"));
    QCOMPARE(M.X0[5], jupiterX - sx / m);
    click("Command15");
    for (const char* box : {"Text17", "Text18", "Text19"})
        QVERIFY(std::fabs(number(control(box))) < 1e-6);  // below a metre

    click("Command16");
    const auto p = Momentum();
    const double scale = M.mPl[3] * 30000;
    for (double c : p)
        QVERIFY(std::fabs(c) < 1e-12 * scale);
    QCOMPARE(M.VX[0], M.VX0[0]);
    QCOMPARE(number(control(indexed("Text4", 0))), ShownRound(M.VX0[0], 6));
    QVERIFY(messages_->messages.empty());
}

// Form4: its default sum of the three ticked motions, a reversed motion, and the system velocity given to
// every body with the startup window showing the initial data after each application.
void Form1ToolsTest::systemVelocityWindow()
{
    click("Command10");
    QVERIFY(forms.isLoaded<Form4>());
    Form4* w = &forms.get<Form4>();
    QCOMPARE(w->windowTitle(), QString("Скорости Солнечной системы       Orvane7m    -  форма 4"));
    QCOMPARE(control("Text4", w)->text(), QString("19,4"));
    QCOMPARE(control("Text37", w)->text(), QString("50"));
    QCOMPARE(control("Text1", w)->text(), QString("0"));

    const double k = M_PI / 180;
    auto motion = [k](double v, double a, double b) {
        return std::array<double, 3>{v * std::cos(b * k) * std::cos(a * k), v * std::cos(b * k) * std::sin(a * k),
                                     v * std::sin(b * k)};
    };
    const auto r1 = motion(19.4, 270, 53), r2 = motion(225, 347, 60), r5 = motion(552, 169, -30);
    click("Command2", w);
    const char* sums[3] = {"Text34", "Text35", "Text36"};
    for (int c = 0; c < 3; ++c)
        QVERIFY(std::fabs(number(control(sums[c], w)) - (r1[c] + r2[c] + r5[c])) < 1e-9);
    QVERIFY(std::fabs(number(control("Text35", w)) - 54.23) < 0.01);
    QCOMPARE(Main.VXsum, number(control("Text34", w)));

    control<QRadioButton>("Option10", w)->setChecked(true);  // row 5 reversed
    click("Command2", w);
    QVERIFY(std::fabs(number(control("Text31", w)) + r5[0]) < 1e-9);
    QVERIFY(std::fabs(number(control("Text36", w)) - (r1[2] + r2[2] - r5[2])) < 1e-9);

    // The system velocity, twice with the same values: the startup window shows it both times.
    Main.X[4] = 1;
    control("Text1", w)->setText("10");
    for (int pass = 0; pass < 2; ++pass) {
        control<QRadioButton>("Option2")->click();
        click("Command1", w);
        QVERIFY(control<QRadioButton>("Option3")->isChecked());
        for (int i = 0; i <= 10; ++i) {
            QCOMPARE(Main.VX[i], 10000 + Main.VX0[i]);
            QCOMPARE(Main.VY[i], Main.VY0[i]);
            QCOMPARE(Main.X[i], Main.X0[i]);
        }
        QCOMPARE(number(control(indexed("Text4", 0))), 10000.0);
    }
    QCOMPARE(Main.VXsys, 10.0);

    // Closed and opened again: the defaults, with the system velocity in force.
    control("Text4", w)->setText("1");
    click("Command3", w);
    QVERIFY(!forms.isLoaded<Form4>());
    click("Command10");
    w = &forms.get<Form4>();
    QCOMPARE(control("Text4", w)->text(), QString("19,4"));
    QCOMPARE(control("Text34", w)->text(), QString("0"));
    QCOMPARE(control("Text1", w)->text(), QString("10"));
    QVERIFY(messages_->messages.empty());
}

// The help windows: Form3's text in its order, rebuilt on every opening; Form5's drawn picture; Form9's
// map and its button.
void Form1ToolsTest::helpWindows()
{
    click("Command8");
    Form3* help = &forms.get<Form3>();
    QCOMPARE(help->windowTitle(), QString("Справка по кнопкам программы Orvane7 - форма 3"));
    const QString text = control<QPlainTextEdit>("Text1", help)->toPlainText();
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.first(), QString("  "));
    int at = lines.indexOf("1 – (основная форма) – Параметры объектов и начальные данные");
    QVERIFY(at > 0);
    for (int n = 1; n <= 26; ++n)
        QVERIFY2(lines[at + n - 1].startsWith(QString::number(n) + " – "), qPrintable(lines[at + n - 1]));
    // Three empty lines, then the sections in window order.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(lines[at + 26 + k], QString());
    QCOMPARE(lines[at + 29], QString(25, ' ') + "Форма 1 - Параметры объектов и начальные данные");
    int previous = at;
    for (int n = 1; n <= 26; ++n) {
        const int h = lines.indexOf(QRegularExpression(QString(" {16,25}Форма %1 .*").arg(n)), previous);
        QVERIFY2(h > previous, qPrintable(QString::number(n)));
        previous = h;
    }
    QVERIFY(lines[previous].contains("Форма 26"));
    // Windows without entries: their heading is followed by the two empty lines before the next heading.
    for (int n : {3, 5, 8, 9}) {
        const int h = lines.indexOf(QRegularExpression(QString(" {16}Форма %1 .*").arg(n)));
        QCOMPARE(lines[h + 1], QString());
        QCOMPARE(lines[h + 2], QString());
        QVERIFY(lines[h + 3].trimmed().startsWith(QString("Форма %1").arg(n + 1)));
    }
    QVERIFY(text.contains("   - Остановить - остановить проверку параметров орбиты.\n"));

    control<QPlainTextEdit>("Text1", help)->setPlainText("правка");
    click("Command1", help);
    QVERIFY(!forms.isLoaded<Form3>());
    click("Command8");
    QCOMPARE(control<QPlainTextEdit>("Text1", &forms.get<Form3>())->toPlainText(), text);

    click("Command11");
    Form5* axes = &forms.get<Form5>();
    QCOMPARE(axes->windowTitle(), QString("Система координат и обозначения в программе"));
    const QImage picture = axes->Picture1->image();
    QCOMPARE(picture.size(), QSize(409, 227));
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 128;
    QVERIFY(dark > 2000);

    Form9* files = &forms.show<Form9>();
    QCOMPARE(files->windowTitle(), QString("Файловая система программы      Orvane7m   -  форма 9"));
    QCOMPARE(control<QGroupBox>("Frame1", files)->title(), QString("Orvane7m"));
    QStringList folders;
    for (QGroupBox* g : files->findChildren<QGroupBox*>())
        folders << g->title().section(' ', 0, 0);
    for (const char* f : {"Tab", "Obs", "Dat", "NEW", "JPL", "Dox", "Plan0", "Plan1", "Plan2", "Plan3", "Arhiv"})
        QVERIFY2(folders.contains(f), f);
    click("Command1", files);
    QVERIFY(!forms.isLoaded<Form9>());
}

// What each tool refuses, with its message, and that a refusal changes nothing it guards.
void Form1ToolsTest::refusals()
{
    struct Case {
        const char* name;
        std::function<void(Form1ToolsTest&)> act;
        const char* text;
        const char* title;
        std::function<bool()> unchanged;
    };
    auto setText = [](const char* box, const char* text, QObject* parent = nullptr) {
        return [=](Form1ToolsTest& t) { t.control(box, parent)->setText(QString::fromUtf8(text)); };
    };
    auto checkWith = [&](const char* box, const char* text) {
        return [=](Form1ToolsTest& t) {
            setText(box, text)(t);
            t.click("Command13");
        };
    };
    auto form4 = [](const char* box, const char* text, const char* button) {
        return [=](Form1ToolsTest& t) {
            t.click("Command10");
            Form4* w = &forms.get<Form4>();
            t.control(box, w)->setText(QString::fromUtf8(text));
            t.click(button, w);
        };
    };
    auto none = [] { return true; };
    const auto vx0 = [] { return Main.VX0; };
    // The check's divisor and NC0 are counts from 1: a refusal states that range.
    const char* const kDivisor = "Задайте правильно делитель шага: целое число от 1 до 32767";
    const char* const kInterval = "Задайте правильно число шагов между выводами: целое число от 1 до 32767";
    const Case cases[] = {
        {"check: step not a number", checkWith("Text30", "шаг"), "Задайте правильно данные", "Orvane7m", none},
        {"check: step 0",
         [&](Form1ToolsTest& t) {
             // A check that starts all the same is stopped at its first output, so the case ends.
             QTimer stop;
             stop.setInterval(0);
             connect(&stop, &QTimer::timeout, &t, [&t] { t.click("Command5"); });
             stop.start();
             checkWith("Text30", "0")(t);
         },
         "Задайте правильно данные", "Orvane7m", [this] { return control("Text40")->text().isEmpty(); }},
        {"check: divisor beyond 16 bits", checkWith("Text31", "40000"), kDivisor, "Orvane7m", none},
        {"check: NC0 not a number", checkWith("Text29", "1,5e9"), kInterval, "Orvane7m", none},
        {"check: NC0 0", checkWith("Text29", "0"), kInterval, "Orvane7m", none},
        {"check: divisor 2,5", checkWith("Text31", "2,5"), kDivisor, "Orvane7m", none},
        {"check: dAlfa empty", checkWith("Text10", ""), "Задайте правильно данные", "Orvane7m", none},
        {"check: divisor 0", checkWith("Text31", "0"), kDivisor, "Orvane7m", none},
        {"continue before any check", [](Form1ToolsTest& t) { t.click("Command6"); }, "Ошибка решения уравнений",
         "Orvane7m", none},
        {"NC0 steps: NC0 not a number",
         [&](Form1ToolsTest& t) {
             setText("Text29", "x")(t);
             t.click("Command7");
         },
         kInterval, "Orvane7m", none},
        {"centre of mass of no body",
         [](Form1ToolsTest& t) {
             for (int i = 0; i <= 9; ++i)
                 t.control<QCheckBox>(indexed("Check2", i))->click();
             t.click("Command15");
         },
         "Ошибка", "Orvane7m", [] { return Main.mSum == 0; }},
        {"centre to the origin with no body",
         [](Form1ToolsTest& t) {
             for (int i = 0; i <= 9; ++i)
                 t.control<QCheckBox>(indexed("Check2", i))->click();
             t.click("Command2");
         },
         "Ошибка", "Orvane7m", [] { return Main.X0[3] != 0 && Main.X[3] == Main.X0[3]; }},
        {"Sun velocity with a massless Sun",
         [](Form1ToolsTest& t) {
             Main.mPl[0] = 0;
             t.click("Command16");
         },
         "Ошибка", "Orvane7m", [] { return Main.VX0[0] == 0 && Main.VX[0] == 0; }},
        {"decomposition with a scale of 0", form4("Text37", "0", "Command2"), "Введите правильно данные", "Orvane7",
         [] { return Main.VXsum == 0; }},
        {"decomposition with a speed that is no number", form4("Text28", "V", "Command2"), "Введите правильно данные",
         "Orvane7", [] { return Main.VXsum == 0; }},
        {"system velocity with its second component no number",
         [](Form1ToolsTest& t) {
             t.click("Command10");
             Form4* w = &forms.get<Form4>();
             t.control("Text1", w)->setText("5");
             t.control("Text2", w)->setText("пять");
             t.click("Command1", w);
         },
         "Введите правильно данные", "Orvane7", [] { return Main.VXsys == 0 && Main.VX[1] == Main.VX0[1]; }},
    };
    for (const Case& c : cases) {
        endProgram();
        start();
        const auto before = vx0();
        c.act(*this);
        QVERIFY2(messages_->messages.size() == 1, c.name);
        QCOMPARE(messages_->messages[0].text, QString::fromUtf8(c.text));
        QCOMPARE(messages_->messages[0].title, QString::fromUtf8(c.title));
        QVERIFY2(c.unchanged(), c.name);
        QVERIFY2(vx0() == before || std::string(c.name).find("Sun") != std::string::npos, c.name);
        QVERIFY2(control<QPushButton>("Command13")->isEnabled(), c.name);
    }
}

QTEST_MAIN(Form1ToolsTest)
#include "form1_tools_test.moc"
