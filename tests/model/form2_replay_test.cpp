// The modelling window hands the run loop its simulator and the per-step kinematics of the
// gravity-pressure laws: an "имитатор" run with "New0" leaves the bodies where the New0 theory has them
// at the last date of the run; a model run with a pressure law keeps the line-of-sight speeds of its
// last step.

#include "core/elements.h"
#include "core/kepler.h"
#include "tests/model/form2_window.h"

#include <QRadioButton>

#include <cmath>

class Form2ReplayTest : public Form2Window {
    Q_OBJECT

private slots:
    void init()
    {
        openWindow();
        setText("Text40", "1801");  // one year from 1.5 January 1801
    }
    void cleanup() { endProgram(); }

    void simulatorRunFollowsTheChosenTheory()
    {
        control<QRadioButton>("Option4")->setChecked(true);  // "имитатор"
        control<QRadioButton>("Option5")->setChecked(true);  // "New0"
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        QCOMPARE(Main.kodModel, int16_t(0));
        QCOMPARE(Main.God, 1802);
        const double x = Main.X[5], y = Main.Y[5], z = Main.Z[5];
        // The last step evaluated the theory at the date the clock shows after it.
        Main.JD = Main.JDjpl;
        Main.Nobj = 5;
        ElemNew0();
        QVERIFY(ElemToPos());
        QCOMPARE(Main.X[5], x);
        QCOMPARE(Main.Y[5], y);
        QCOMPARE(Main.Z[5], z);
        QCOMPARE(Main.X[0], 0.0);
    }

    void pressureLawRunKeepsItsKinematics()
    {
        control<QCheckBox>("Check13")->setChecked(true);  // "Vgr=Vsv *"
        Main.kodPgr = 2;
        Main.kPgr1 = 0.5;
        Main.kPgr2 = 1;
        // A short run: "Остановить" as soon as the windows process events (one output interval).
        QTimer::singleShot(0, f_, [this] { QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton); });
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        QVERIFY(Main.Nstep > 0 || Main.Tmod > 0);
        // The Sun's speed along the line toward Jupiter, kept from the last step.
        const double dx = Main.DXrel(0, 5), dy = Main.DYrel(0, 5), dz = Main.DZrel(0, 5);
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        QVERIFY(Main.dViPred(0, 5) != 0);
        const double vk = (Main.VX[5] * dx + Main.VY[5] * dy + Main.VZ[5] * dz) / r;
        QVERIFY(std::fabs(Main.dVkPred(0, 5) - vk) < 1e-6 * std::fabs(vk));
    }
};

QTEST_MAIN(Form2ReplayTest)
#include "form2_replay_test.moc"
