// The ellipse comparison as a user drives it: each model against its exact geometry over a revolution, the
// closed forms of the default settings, the run controls (one step, continue, stop, close, restart), the
// time after many passes, the refused settings, and the model's shared initial data left as they were.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"
#include "tools/Form14.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Kepler's equation solved to the last digit for the mean anomaly from perihelion.
double eccentricAnomaly(double M, double e)
{
    double E = M;
    for (int i = 0; i < 100; ++i)
        E = E - (E - e * std::sin(E) - M) / (1 - e * std::cos(E));
    return E;
}

double wrapPi(double a)
{
    return std::remainder(a, 2 * kPi);
}

}  // namespace

class Form14Test : public FormTest<Form14> {
    Q_OBJECT

    // "Сделать 1 шаг" before any run: a run from t = 0 with one pass. The boxes show the pass at t = 0 and
    // T = step; every "Сделать 1 шаг" after it makes one pass at t = step, 2 step ...
    void firstPass(const QString& step)
    {
        f_->Text10->setText(step);
        f_->Command6->click();
        QCOMPARE(f_->Text11->text(), QString("0"));
        QCOMPARE(number(f_->Text17), QString(step).replace(u',', u'.').toDouble());
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        QVERIFY(openFrom(&forms.get<Form1>(), "Command23"));
    }
    void cleanup() { endProgram(); }

    void exactGeometryOverARevolution_data();
    void exactGeometryOverARevolution();
    void defaultsGiveTheClosedForms_data();
    void defaultsGiveTheClosedForms();
    void runControls();
    void refusedSettings_data();
    void refusedSettings();
    void zeroPlotScaleEndsTheRun();
    void sharedInitialDataUnchanged();
    void timeIsTheExactSumOfTheSteps();
};

void Form14Test::exactGeometryOverARevolution_data()
{
    QTest::addColumn<bool>("equant");
    QTest::newRow("simple eccentric") << false;
    QTest::newRow("eccentric with equant") << true;
}

// e = 0.01, E = 0.02, a day per pass for a year: the ellipse against Kepler's equation, the simple
// eccentric against uniform motion around its centre, the equant model against uniform motion seen from
// the equant; within 1e-5 rad and 1e-5 a.
void Form14Test::exactGeometryOverARevolution()
{
    QFETCH(bool, equant);
    const double a = 150000, e = 0.01, E = 0.02, W = 6.28 / 365.25;
    f_->Text2->setText("0,01");
    f_->Text3->setText("0,02");
    (equant ? f_->Option2 : f_->Option1)->setChecked(true);
    firstPass("1");
    double worstAngle = 0, worstR = 0;
    for (int pass = 0; pass <= 366; ++pass) {
        if (pass > 0)
            f_->Command6->click();
        const double t = pass, M = W * t;
        QCOMPARE(number(f_->Text17), t + 1);

        // The ellipse, focus at the origin, aphelion on +x at t = 0.
        const double Ep = eccentricAnomaly(M + kPi, e);
        const double x1 = a * (std::cos(Ep) - e), y1 = a * std::sqrt(1 - e * e) * std::sin(Ep);
        const double lam1 = std::atan2(-y1, -x1), r1 = std::hypot(x1, y1);
        // The eccentric.
        double x2, y2;
        if (!equant) {
            x2 = E * a + a * std::cos(M);
            y2 = a * std::sin(M);
        } else {
            // From the equant Q = (E a, 0) at the angle M to the circle of radius a around (E a / 2, 0).
            const double h = E * a / 2;
            const double s = -h * std::cos(M) + std::sqrt(a * a - h * h * std::sin(M) * std::sin(M));
            x2 = E * a + s * std::cos(M);
            y2 = s * std::sin(M);
        }
        const double lam2 = std::atan2(y2, x2), r2 = std::hypot(x2, y2);

        const double dl1 = std::fabs(wrapPi(number(f_->Text11) / Main.kUgol - lam1));
        const double dl2 = std::fabs(wrapPi(number(f_->Text12) / Main.kUgol - lam2));
        const double dr1 = std::fabs(number(f_->Text14) - r1) / a, dr2 = std::fabs(number(f_->Text15) - r2) / a;
        worstAngle = std::max({worstAngle, dl1, dl2});
        worstR = std::max({worstR, dr1, dr2});
    }
    QVERIFY2(worstAngle < 1e-5, qPrintable(QString::number(worstAngle)));
    QVERIFY2(worstR < 1e-5, qPrintable(QString::number(worstR)));
    // A revolution takes about 365.4 days; the angles are not reduced.
    QVERIFY(number(f_->Text11) > 360);
    QVERIFY(messages_->messages.empty());
}

void Form14Test::defaultsGiveTheClosedForms_data()
{
    QTest::addColumn<bool>("equant");
    QTest::newRow("simple eccentric") << false;
    QTest::newRow("eccentric with equant") << true;
}

// The defaults (a = 150000, e = 0.2, E = 2e): at t = 0 r1 = a (1 + e) and r2 = a (1 + E) or a (1 + E/2);
// then the differences follow the closed forms of the two series.
void Form14Test::defaultsGiveTheClosedForms()
{
    QFETCH(bool, equant);
    (equant ? f_->Option2 : f_->Option1)->setChecked(true);
    firstPass("7,3");
    QCOMPARE(f_->Text11->text(), QString("0"));
    QCOMPARE(f_->Text12->text(), QString("0"));
    QCOMPARE(number(f_->Text14), 180000.0);
    QCOMPARE(number(f_->Text15), equant ? 180000.0 : 210000.0);
    const double a = 150000, e = 0.2, W = 6.28 / 365.25;
    for (int pass = 0; pass <= 60; ++pass) {
        if (pass > 0)
            f_->Command6->click();
        const double M = W * 7.3 * pass;
        double dAlfa, dR;
        if (!equant) {
            dAlfa = -0.03 * std::sin(2 * M);
            dR = a * (-0.02 - 0.2 * std::cos(M) + 0.02 * std::cos(2 * M));
        } else {
            dAlfa = 0.25 * e * e * std::sin(2 * M);
            dR = -(a * e * e / 2) * std::sin(M) * std::sin(M);
        }
        QVERIFY(std::fabs(number(f_->Text13) - dAlfa * Main.kUgol) < 2e-6);
        QVERIFY(std::fabs(number(f_->Text16) - dR) < 2e-6);
        // The angle difference plotted in red at (t / MT, degrees / MdAlfa).
        QCOMPARE(f_->Picture3->Point(7.3 * pass / 36.525, dAlfa * Main.kUgol), QColor(255, 0, 0));
    }
}

// "Сделать 1 шаг" moves on by exactly one step; "Продолжить" runs until "Остановить"; closing the window
// ends its loop; "Начать расчет" starts again from t = 0; before a first start, "Сделать 1 шаг" starts a
// run with one pass.
void Form14Test::runControls()
{
    firstPass("0,1");
    QVERIFY(messages_->messages.empty());
    // The moving points and their lines are marks over the picture: passes move them without cutting the
    // grid and the curves (no pixel of them turns white).
    PictureBox* picture = control<PictureBox>("Picture1");
    const QImage drawn = picture->image();
    QVERIFY(picture->shownImage() != drawn);
    const auto cut = [&] {
        int n = 0;
        const QImage now = picture->image();
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                n += drawn.pixel(x, y) != qRgb(255, 255, 255) && now.pixel(x, y) == qRgb(255, 255, 255);
        return n;
    };
    f_->Command6->click();
    QCOMPARE(number(f_->Text17), 0.2);
    f_->Text10->setText("2");  // a step typed during a run is read before the next pass
    f_->Command6->click();
    QCOMPARE(number(f_->Text17), 2.2);
    QCOMPARE(cut(), 0);

    int passesBeforeStop = 0;
    std::function<void()> stopLater = [&] {
        if (++passesBeforeStop < 5)
            QTimer::singleShot(0, f_, stopLater);
        else
            f_->Command4->click();
    };
    QTimer::singleShot(0, f_, stopLater);
    f_->Command5->click();
    QVERIFY(number(f_->Text17) > 10);
    QCOMPARE(Main.kodStop, int16_t(1));

    // "Начать расчет" again, stopped at its first chance: the passes at t = 0 and t = 2.
    f_->Text10->setText("2");
    QTimer::singleShot(0, f_, [this] { f_->Command4->click(); });
    f_->Command1->click();
    QCOMPARE(number(f_->Text17), 4.0);

    // Closing the window during a run ends the run.
    QTimer::singleShot(0, f_, [this] { f_->Command14->click(); });
    f_->Command5->click();
    QVERIFY(!forms.isLoaded<Form14>());
}

void Form14Test::refusedSettings_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("Mx 0") << "Text5" << "0";
    QTest::newRow("a not a number") << "Text1" << "abc";
    QTest::newRow("step empty") << "Text10" << "";
    QTest::newRow("e of 1") << "Text2" << "1";
    QTest::newRow("Mx 1e-320, no picture") << "Text5" << "1e-320";
    QTest::newRow("Mx 1e-305, points beyond any number") << "Text5" << "1e-305";
}

// A setting that does not read, a picture scale of 0 or an ellipse that is none: one message, no run.
void Form14Test::refusedSettings()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    findByName<QLineEdit>(f_, box)->setText(text);
    f_->Command1->click();
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(messages_->messages[0].text, QString("Введите правильно данные"));
    QCOMPARE(messages_->messages[0].title, QString("Orvane7.0"));
    QCOMPARE(f_->Text17->text(), QString("Text17"));
}

// A plot scale of 0 while its plot is ticked is refused with the wrong-data message before the pass;
// unticked it is never used.
void Form14Test::zeroPlotScaleEndsTheRun()
{
    f_->Text8->setText("0");
    f_->Command1->click();  // returns: refused
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(messages_->messages[0].text, QString("Введите правильно данные"));
    QCOMPARE(f_->Text17->text(), QString("Text17"));

    f_->Check1->setChecked(false);
    f_->Text9->setText("0");
    firstPass("0,1");
    f_->Command6->click();
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(number(f_->Text17), 0.2);

    f_->Check2->setChecked(true);
    f_->Command6->click();
    QCOMPARE(messages_->messages.size(), size_t(2));
    QCOMPARE(messages_->messages[1].text, QString("Введите правильно данные"));
    QCOMPARE(number(f_->Text17), 0.2);
}

// The window keeps its quantities to itself: the model's initial positions, elements and times stay.
void Form14Test::sharedInitialDataUnchanged()
{
    for (int i = 0; i < 14; ++i) {
        Main.X0[i] = 1e11 + i;
        Main.Y0[i] = -2e11 + i;
        Main.AlfaL[i] = 0.5 + i;
        Main.Msr[i] = 0.25 * i;
        Main.W[i] = i;
        Main.X[i] = 3e10 * i;
        Main.Y[i] = -3e10 * i;
    }
    for (int i = 0; i < 16; ++i)
        Main.Xsled[i] = Main.Ysled[i] = 7.0 * i;
    Main.EksRef = 0.0167;
    Main.Eks = 0.0934;
    Main.Tmod = 1234.5;
    Main.dT = 3600;
    Main.Mx = Main.MT = Main.MdAlfa = Main.MdR = 5;
    Main.Ra = Main.Rb = Main.Rsol = Main.Rdist = Main.Rrel = 6.5;
    Main.EqCentr = Main.dLam = 0.125;
    const MainState before = Main;

    f_->Option2->setChecked(true);
    firstPass("1");
    for (int i = 0; i < 20; ++i)
        f_->Command6->click();

    QVERIFY(Main.X0 == before.X0);
    QVERIFY(Main.Y0 == before.Y0);
    QVERIFY(Main.AlfaL == before.AlfaL);
    QVERIFY(Main.Msr == before.Msr);
    QVERIFY(Main.W == before.W);
    QVERIFY(Main.X == before.X);
    QVERIFY(Main.Y == before.Y);
    QVERIFY(Main.Xsled == before.Xsled);
    QVERIFY(Main.Ysled == before.Ysled);
    for (double MainState::*v : {&MainState::EksRef, &MainState::Eks, &MainState::Tmod, &MainState::dT, &MainState::Mx,
                                 &MainState::MT, &MainState::MdAlfa, &MainState::MdR, &MainState::Ra, &MainState::Rb,
                                 &MainState::Rsol, &MainState::Rdist, &MainState::Rrel, &MainState::EqCentr,
                                 &MainState::dLam})
        QCOMPARE(Main.*v, before.*v);
}

// After 500 passes of 1000.1 days the time is 500 x 1000.1 days worked out exactly, to its last place
// (5e-6 s); added up pass by pass it came out 4e-4 s off.
void Form14Test::timeIsTheExactSumOfTheSteps()
{
    firstPass("1000,1");
    for (int pass = 1; pass < 500; ++pass)
        f_->Command6->click();
    const long double exact = 500 * static_cast<long double>(1000.1);
    const long double off = (f_->time() - exact) * 86400;
    QVERIFY2(std::fabs(off) < 1e-5L, qPrintable(QString::number(static_cast<double>(off))));
    QVERIFY(messages_->messages.empty());
}

QTEST_MAIN(Form14Test)
#include "form14_test.moc"
