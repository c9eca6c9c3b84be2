// The modelling window hands the run loop its simulator and the per-step kinematics of the
// gravity-pressure laws: an "имитатор" run with "New0" leaves the bodies where a planetary theory worked
// out apart (ERFA's Plan94) has them at the last date of the run, within what mean elements allow; a model
// run with a pressure law keeps the line-of-sight speeds of its last step.

#include "tests/model/form2_window.h"

#include <QRadioButton>

#include <erfa.h>

#include <array>
#include <cmath>

namespace {

using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
double AngleDeg(const Vec& a, const Vec& b)
{
    const Vec c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::atan2(Norm(c), Dot(a, b)) * 180 / M_PI;
}

}  // namespace

class Form2ReplayTest : public Form2Window {
    Q_OBJECT

private slots:
    void init()
    {
        openWindow();
        setText("Text40", "1801");  // one year from 1.5 January 1801
    }
    void cleanup() { endProgram(); }

    // A year of daily steps (no finer step near longitude 0) ends at the first date of 1802, 1.5 January;
    // there the planets stand where Plan94, turned from the equator of J2000 to the ecliptic and equinox
    // of that date (the frame of New0), has them. A step's offset in the date moves Mercury 4 degrees,
    // the Earth 1; JPL0 in place of New0 (the ecliptic of J2000) turns every planet by the 2.8 degrees of
    // precession between 1802 and 2000.
    void simulatorRunFollowsTheChosenTheory()
    {
        control<QRadioButton>("Option4")->setChecked(true);  // "имитатор"
        control<QRadioButton>("Option5")->setChecked(true);  // "New0"
        setText("Text38", "86400");
        setText("Text39", "1");
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        QCOMPARE(Main.kodModel, int16_t(0));
        QCOMPARE(Main.God, 1802);
        double mjd0 = 0, mjd = 0;
        QCOMPARE(eraCal2jd(1802, 1, 1, &mjd0, &mjd), 0);
        const double jd = mjd0 + mjd + 0.5;
        QCOMPARE(Main.JDjpl, jd);

        constexpr double kAu = 149597870691.0, kDay = 86400.0;
        // Degrees between the directions of the positions and of the velocities, planets 1..8 (found here:
        // 0.001, 0.004, 0.0005, 0.02; 0.35, 1.0, 0.6, 0.5): the great inequality of Jupiter and Saturn and
        // the near resonance of Uranus and Neptune are not in mean elements.
        const double tol[9] = {0, 0.01, 0.01, 0.01, 0.03, 0.5, 1.2, 1.0, 0.8};
        double rm[3][3];
        eraEcm06(jd, 0, rm);
        for (int b = 1; b <= 8; ++b) {
            double pv[2][3];
            QCOMPARE(eraPlan94(jd, 0, b, pv), 0);
            Vec p{}, v{};
            for (int i = 0; i < 3; ++i) {
                p[i] = (rm[i][0] * pv[0][0] + rm[i][1] * pv[0][1] + rm[i][2] * pv[0][2]) * kAu;
                v[i] = (rm[i][0] * pv[1][0] + rm[i][1] * pv[1][1] + rm[i][2] * pv[1][2]) * kAu / kDay;
            }
            const Vec pos{Main.X[b], Main.Y[b], Main.Z[b]}, vel{Main.VX[b], Main.VY[b], Main.VZ[b]};
            const QString what = QStringLiteral("planet %1: %2 and %3 degrees from Plan94")
                                     .arg(b)
                                     .arg(AngleDeg(pos, p))
                                     .arg(AngleDeg(vel, v));
            QVERIFY2(AngleDeg(pos, p) < tol[b], qPrintable(what));
            QVERIFY2(std::fabs(Norm(pos) / Norm(p) - 1) < 5e-3, qPrintable(what));
            QVERIFY2(AngleDeg(vel, v) < tol[b], qPrintable(what));
            QVERIFY2(std::fabs(Norm(vel) / Norm(v) - 1) < 1e-2, qPrintable(what));
        }
        // The Sun at rest at the origin.
        for (double c : {Main.X[0], Main.Y[0], Main.Z[0], Main.VX[0], Main.VY[0], Main.VZ[0]})
            QCOMPARE(c, 0.0);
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
