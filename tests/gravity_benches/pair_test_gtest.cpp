// The pair test's work without its window: the choice of the pair, the circular set-up against an
// independent computation, the trace from the stored history on a fixture of uniform motion, the
// iteration of the travel times against its fixed point, the gravity-pressure correction on hand-worked
// pairs, the failures, and the model's copy of its history for the pair test after a short run.

#include "core/elements.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "gravity_benches/pair_test.h"
#include "model/run_loop.h"
#include "model/test_display.h"
#include "tests/model/half_delay.h"
#include "tests/model/model_fixture.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

namespace {

constexpr double kJd = 2451545.0;

// Constants, the Dox0 masses, the date; bodies 3..9 parked at distinct points (their traces where the
// windows that draw orbits leave them), the pair 1, 2.
void Fresh()
{
    FreshSharedState();
    MassDox0();
    Main.gamma = 6.67259e-11;
    Main.JD = kJd;
    for (int b = 3; b <= 10; ++b) {
        const auto i = std::size_t(b);
        Main.X[i] = Main.Xsled[i] = 1e11 * b;
        Main.Y[i] = Main.Ysled[i] = -2e10 * b;
        Main.Z[i] = Main.Zsled[i] = 1e9 * b;
    }
    Main.N1 = 1;
    Main.N2 = 2;
}

struct Dox0Circle {
    double r, beta, vt;
};
Dox0Circle CircleOf(int body)
{
    Main.Nobj = int16_t(body);
    Main.JD = kJd;
    ElemDox0();
    const auto i = std::size_t(body);
    return {Main.R0sr[i], Main.Betta0[i], Main.W0sr[i] * Main.R0sr[i]};
}

// One click of the iteration without the window.
bool Click(bool useDX, bool pressure, PairTraceForces& fs)
{
    if (!PairCount()) return false;
    PairReferenceAngles();
    SledPrint p1, p2;
    return PairTraces(useDX, p1, p2) && PairFirstPass(fs) && PairSecondPass(useDX, pressure);
}

}  // namespace

TEST(PairSetup, PickPairTakesTheFirstTwoTickedBoxes)
{
    struct Case {
        std::array<int, 4> ticked;  // -1 ends the list
        bool ok;
        int n1, n2;
    };
    const Case cases[] = {
        {{1, 2, -1, -1}, true, 1, 2},
        {{0, 9, -1, -1}, true, 0, 9},
        {{1, 2, 5, -1}, false, 1, 2},   // a third box: the first two are kept
        {{4, -1, -1, -1}, false, 4, 7}, // one box: N1 only
        {{-1, -1, -1, -1}, false, 7, 7},
    };
    for (const Case& c : cases) {
        Main.N1 = 7;
        Main.N2 = 7;
        std::array<bool, 10> boxes{};
        for (int b : c.ticked)
            if (b >= 0) boxes[std::size_t(b)] = true;
        EXPECT_EQ(PickPair(boxes), c.ok);
        EXPECT_EQ(Main.N1, c.n1);
        EXPECT_EQ(Main.N2, c.n2);
    }
}

TEST(PairSetup, CircularOrbitsGiveTheLawOfCosinesDistanceTimeAndForce)
{
    Fresh();
    const Dox0Circle c1 = CircleOf(1), c2 = CircleOf(2);
    Main.Vgr = 0.001 * Main.Vsv;
    PlaceCircular(0, 135);
    ASSERT_TRUE(PairNewtonValues());
    ASSERT_TRUE(PairDirection());

    const double a = c1.r * std::cos(c1.beta), b = c2.r * std::cos(c2.beta);
    const double l = std::sqrt(a * a + b * b - 2 * a * b * std::cos(135.0 * M_PI / 180));
    EXPECT_NEAR(Main.Rik(1, 2), l, 1e-9 * l);
    EXPECT_NEAR(Main.Tik(1, 2), l / (0.001 * 299792500), 1e-9 * Main.Tik(1, 2));
    EXPECT_EQ(Main.Tik(2, 1), Main.Tik(1, 2));
    const double f = 6.67259e-11 * Main.mPl[1] * Main.mPl[2] / (l * l);
    EXPECT_NEAR(Main.Fik(1, 2), f, 1e-9 * f);
    // The components are magnitudes that add up to the force.
    const double fx = Main.FXik(1, 2), fy = Main.FYik(1, 2), fz = Main.FZik(1, 2);
    EXPECT_GE(fx, 0);
    EXPECT_GE(fy, 0);
    EXPECT_NEAR(std::sqrt(fx * fx + fy * fy + fz * fz), f, 1e-9 * f);
    // The Sun rests at the origin; Mercury lies on the x axis moving along +y.
    EXPECT_EQ(Main.X[0], 0);
    EXPECT_EQ(Main.VX[0], 0);
    EXPECT_NEAR(Main.X[1], a, 1e-6);
    EXPECT_NEAR(Main.VY[1], c1.vt * std::cos(c1.beta), 1e-9);
    EXPECT_NEAR(Main.VZ[1], c1.vt * std::sin(c1.beta), 1e-9);
}

TEST(PairSetup, CircularVelocityRunsCounterClockwiseForAnyAngle)
{
    struct Case {
        double degrees;
        double ux, uy;  // direction of the velocity in the plane
    };
    const Case cases[] = {{90, -1, 0}, {180, 0, -1}, {-90, 1, 0}, {450, -1, 0}, {270, 1, 0}, {45, -M_SQRT1_2, M_SQRT1_2}};
    for (const Case& c : cases) {
        Fresh();
        const Dox0Circle c2 = CircleOf(2);
        PlaceCircular(0, c.degrees);
        const double v = c2.vt * std::cos(c2.beta), r = c2.r * std::cos(c2.beta);
        const double rad = c.degrees * M_PI / 180;
        EXPECT_NEAR(Main.VX[2], c.ux * v, 1e-6 * v) << c.degrees;
        EXPECT_NEAR(Main.VY[2], c.uy * v, 1e-6 * v) << c.degrees;
        EXPECT_NEAR(Main.X[2], r * std::cos(rad), 1e-6 * r) << c.degrees;
        EXPECT_NEAR(Main.Y[2], r * std::sin(rad), 1e-6 * r) << c.degrees;
    }
}

TEST(PairSetup, HistoryDrawStepIsAtLeastOne)
{
    const std::array<std::array<int, 2>, 7> cases{{{0, 1}, {4, 1}, {5, 1}, {15, 2}, {25, 2}, {35, 4}, {100, 10}}};
    for (const auto& [kmax, step] : cases) EXPECT_EQ(HistoryDrawStep(kmax), step) << kmax;
}

// ---- SledDX3 on a history of uniform motion ----

class SledFixture : public ::testing::Test {
protected:
    static constexpr double kX = 5e10, kV = 1024;  // position and velocity along every axis
    static constexpr double kTr = 1234.5, kStep = 3600;
    static constexpr int kKmax = 5;

    void SetUp() override
    {
        Fresh();
        Stat.kmax = kKmax;
        Main.dT0 = kStep;
        Main.Tr = kTr;
        for (DynMat<double>* h : {&Main.Xk, &Main.Yk, &Main.Zk}) h->redim(11, kKmax + 1);
        Main.X[1] = kX;
        Main.Y[1] = -kX;
        Main.Z[1] = kX / 4;
        Main.VX[1] = kV;
        Main.VY[1] = -kV;
        Main.VZ[1] = kV / 4;
        for (int j = 0; j <= kKmax; ++j) {
            const double age = kTr + j * kStep;
            Main.Xk(1, std::size_t(j)) = kX - age * kV;
            Main.Yk(1, std::size_t(j)) = -(kX - age * kV);
            Main.Zk(1, std::size_t(j)) = (kX - age * kV) / 4;
        }
        Main.Nobj = 1;
        Main.Nobj2 = 2;
    }
    bool Trace(double T, SledPrint& p)
    {
        Main.Tik(1, 2) = T;
        return SledDX3(p);
    }
};

TEST_F(SledFixture, EveryAgeGivesThePositionOfUniformMotion)
{
    const double ages[] = {0, 100, kTr, kTr + 1, kTr + 1800, kTr + 2 * kStep + 7, kTr + kKmax * kStep - 1,
                           kTr + kKmax * kStep, kTr + kKmax * kStep + 1, 1e6};
    for (double T : ages) {
        SledPrint p;
        ASSERT_TRUE(Trace(T, p)) << T;
        const double x = kX - T * kV;
        EXPECT_NEAR(Main.Xsled[1], x, 1e-12 * kX) << T;
        EXPECT_NEAR(Main.Ysled[1], -x, 1e-12 * kX) << T;
        EXPECT_NEAR(Main.Zsled[1], x / 4, 1e-12 * kX) << T;
        EXPECT_EQ(Main.Nobj, 1);
        EXPECT_EQ(Main.Nobj2, 2);
        // Only a trace between two stored points is printed.
        EXPECT_EQ(p.made, T > kTr && T <= kTr + kKmax * kStep) << T;
    }
}

TEST_F(SledFixture, AgesOnStoredPointsGiveThePointsExactly)
{
    for (int j = 0; j <= kKmax; ++j) {
        SledPrint p;
        ASSERT_TRUE(Trace(kTr + j * kStep, p));
        EXPECT_EQ(Main.Xsled[1], Main.Xk(1, std::size_t(j))) << j;
        EXPECT_EQ(Main.Zsled[1], Main.Zk(1, std::size_t(j))) << j;
        if (j >= 1) {  // found in the interval before the point
            EXPECT_EQ(p.cnt, j - 1);
            EXPECT_EQ(p.xkNext, Main.Xk(1, std::size_t(j)));
            EXPECT_EQ(p.xk, Main.Xk(1, std::size_t(j - 1)));
            EXPECT_EQ(p.xsled, Main.Xsled[1]);
        }
    }
    EXPECT_EQ(Main.Cnt, kKmax);  // the interval search ran to its end
}

TEST_F(SledFixture, BeyondTheHistoryTheAccelerationCounts)
{
    Main.AX[1] = 0.5;
    SledPrint p;
    const double T = kTr + kKmax * kStep + 10;
    ASSERT_TRUE(Trace(T, p));
    EXPECT_NEAR(Main.Xsled[1], kX - T * kV + T * T * 0.25, 1e-12 * kX);
}

TEST_F(SledFixture, MissingHistoryOrNoAgeFailsWithoutWriting)
{
    struct Case {
        const char* name;
        double T;
        void (*prepare)();
    };
    const Case cases[] = {
        {"no history, younger than the newest point", 100, [] { Main.Xk.clear(); }},
        {"no history, between stored points", kTr + 100, [] { Main.Zk.clear(); }},
        {"history shorter than kmax", kTr + 100, [] { Stat.kmax = 50; }},
        {"T <= Tr = 0", 0, [] { Main.Tr = 0; }},
        {"negative age with Tr = 0", -5, [] { Main.Tr = 0; }},
        {"age not a number", std::nan(""), [] {}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.prepare();
        Main.Xsled[1] = Main.Ysled[1] = Main.Zsled[1] = 77;
        SledPrint p;
        EXPECT_FALSE(Trace(c.T, p)) << c.name;
        EXPECT_FALSE(p.made) << c.name;
        EXPECT_EQ(Main.Xsled[1], 77) << c.name;
        EXPECT_EQ(Main.Zsled[1], 77) << c.name;
    }
    // Without a history, an age beyond it needs none.
    SetUp();
    Main.Xk.clear();
    SledPrint p;
    EXPECT_TRUE(Trace(kTr + kKmax * kStep + 1, p));
    // kmax = 0: every age above Tr extrapolates.
    SetUp();
    Stat.kmax = 0;
    EXPECT_TRUE(Trace(kTr + 1, p));
    EXPECT_FALSE(p.made);
}

// Every retardation, the table's and the tests' own of another delay (tests/model/half_delay.h), takes
// each body of the pair where its uniform motion had it δ Tik before (δ its delay): by the velocity, by the
// velocity and the acceleration (none here) and from a stored history of that motion alike; without one
// (δ = 0) at its present position.
TEST_F(SledFixture, EveryRetardationTakesTheTracesItsDelayBack)
{
    const double x2[3] = {-3e10, 2e10, 1e9}, v2[3] = {-500, 300, 20};  // body 2 and its history
    Main.X[2] = x2[0], Main.Y[2] = x2[1], Main.Z[2] = x2[2];
    Main.VX[2] = v2[0], Main.VY[2] = v2[1], Main.VZ[2] = v2[2];
    for (int j = 0; j <= kKmax; ++j) {
        const double age = kTr + j * kStep;
        Main.Xk(2, std::size_t(j)) = x2[0] - age * v2[0];
        Main.Yk(2, std::size_t(j)) = x2[1] - age * v2[1];
        Main.Zk(2, std::size_t(j)) = x2[2] - age * v2[2];
    }
    const double T12 = kTr + 1.3 * kStep, T21 = 2 * kTr + 3.6 * kStep;  // both within the history
    ForTableAndHalfDelays([&](const RetardationTraits& dx) {
        SCOPED_TRACE(testing::Message() << "kodDX " << dx.kodDX << " delay " << dx.delay);
        Main.kodDX = dx.kodDX;
        Main.Tik(1, 2) = T12;
        Main.Tik(2, 1) = T21;
        SledPrint p1, p2;
        ASSERT_TRUE(PairTraces(true, p1, p2));
        const double x1 = kX - dx.delay * T12 * kV;
        EXPECT_NEAR(Main.Xsled[1], x1, 1e-12 * kX);
        EXPECT_NEAR(Main.Ysled[1], -x1, 1e-12 * kX);
        EXPECT_NEAR(Main.Zsled[1], x1 / 4, 1e-12 * kX);
        const double back = dx.delay * T21;
        EXPECT_NEAR(Main.Xsled[2], x2[0] - back * v2[0], 1e-12 * kX);
        EXPECT_NEAR(Main.Ysled[2], x2[1] - back * v2[1], 1e-12 * kX);
        EXPECT_NEAR(Main.Zsled[2], x2[2] - back * v2[2], 1e-12 * kX);
        EXPECT_EQ(p1.made, dx.storedHistory);  // a trace between two stored points
    });
}

// ---- The iteration ----

TEST(PairIteration, TravelTimesFollowTheirIterateToTheFixedPoint)
{
    Fresh();
    Main.kodDX = 1;
    Main.Vgr = 0.001 * Main.Vsv;
    PlaceCircular(0, 135);
    ASSERT_TRUE(PairNewtonValues());
    Main.NDiffur = 0;

    struct Vec {
        double x, y, z;
    };
    const Vec x1{Main.X[1], Main.Y[1], Main.Z[1]}, v1{Main.VX[1], Main.VY[1], Main.VZ[1]};
    const Vec x2{Main.X[2], Main.Y[2], Main.Z[2]}, v2{Main.VX[2], Main.VY[2], Main.VZ[2]};
    const double vgr = Main.Vgr;
    // T <- |x_k - (x_i - T v_i)| / Vgr from the instantaneous distance.
    auto next = [vgr](const Vec& xi, const Vec& vi, const Vec& xk, double T) {
        const double dx = xk.x - xi.x + T * vi.x, dy = xk.y - xi.y + T * vi.y, dz = xk.z - xi.z + T * vi.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz) / vgr;
    };
    auto root = [vgr](const Vec& xi, const Vec& vi, const Vec& xk) {
        const Vec d{xk.x - xi.x, xk.y - xi.y, xk.z - xi.z};
        const double a = vgr * vgr - (vi.x * vi.x + vi.y * vi.y + vi.z * vi.z);
        const double b = -2 * (d.x * vi.x + d.y * vi.y + d.z * vi.z);
        const double c = -(d.x * d.x + d.y * d.y + d.z * d.z);
        return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a);
    };
    double t12 = Main.Tik(1, 2), t21 = Main.Tik(2, 1);
    PairTraceForces fs;
    for (int k = 1; k <= 40; ++k) {
        ASSERT_TRUE(Click(true, false, fs)) << k;
        t12 = next(x1, v1, x2, t12);
        t21 = next(x2, v2, x1, t21);
        EXPECT_NEAR(Main.Tik(1, 2), t12, 1e-9 * t12) << k;
        EXPECT_NEAR(Main.Tik(2, 1), t21, 1e-9 * t21) << k;
        EXPECT_EQ(Main.NDiffur, k);
        // Forces by traces: F12/F21 = (L21/L12)^2.
        const double q = Main.Rik(2, 1) / Main.Rik(1, 2);
        EXPECT_NEAR(Main.Fik(1, 2) / Main.Fik(2, 1), q * q, 1e-12);
        EXPECT_EQ(fs.Fs[0], Main.Fik(1, 2));
    }
    const double r12 = root(x1, v1, x2), r21 = root(x2, v2, x1);
    EXPECT_NEAR(Main.Tik(1, 2), r12, 1e-12 * r12);
    EXPECT_NEAR(Main.Tik(2, 1), r21, 1e-12 * r21);
    EXPECT_GT(std::fabs(r12 - r21), 1);  // the finite speed breaks the symmetry
}

TEST(PairIteration, WithoutRetardationBothDirectionsAgree)
{
    Fresh();
    Main.kodDX = 1;
    Main.Vgr = 0.001 * Main.Vsv;
    PlaceCircular(30, 200);
    ASSERT_TRUE(PairNewtonValues());
    PairTraceForces fs;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(Click(false, false, fs));
    EXPECT_EQ(Main.Xsled[1], Main.X[1]);
    EXPECT_EQ(Main.Rik(1, 2), Main.Rik(2, 1));
    EXPECT_DOUBLE_EQ(Main.Fik(1, 2), Main.Fik(2, 1));
    EXPECT_EQ(Main.VXsled(1, 2), Main.VX[1]);
    EXPECT_EQ(Main.FXik(1, 2), fs.FXs[0]);
    EXPECT_NEAR(Main.FXik(1, 2), -Main.FXik(2, 1), 1e-12 * Main.Fik(1, 2));
}

TEST(PairIteration, DirectionAnglesFollowTheQuadrantRules)
{
    struct Case {
        double dx, dy, degrees;
    };
    const Case cases[] = {{1, 0, 360}, {0, 1, 90}, {0, -1, 270}, {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}};
    for (const Case& c : cases) {
        Fresh();
        Main.Vgr = Main.Vsv;
        Main.X[1] = 3e11;
        Main.Y[1] = 4e11;
        Main.Z[1] = Main.Z[2] = 5e9;
        Main.X[2] = Main.X[1] + c.dx * 1e11;
        Main.Y[2] = Main.Y[1] + c.dy * 1e11;
        ASSERT_TRUE(PairNewtonValues());
        PairTraceForces fs;
        ASSERT_TRUE(Click(false, false, fs));
        EXPECT_NEAR(Main.Alfaik(1, 2) * Main.kUgol, c.degrees, 1e-9) << c.dx << " " << c.dy;
        // The pull on body 2 points back toward body 1.
        EXPECT_LE(Main.FXik(1, 2) * c.dx, 0);
        EXPECT_LE(Main.FYik(1, 2) * c.dy, 0);
    }
}

// The gravity-pressure correction F (1 - kPgr1 dVk / Vgr) / (1 - kPgr2 dVi / Vgr), worked by hand: the
// source i's velocity when the gravity left it (less T times its acceleration) and the receiver k's velocity,
// both along the line from the source to the receiver. Body 1 at (1e11, 0, 0); body 2 5e11 m away along a
// unit vector u; Vgr = 1e5 m/s, so T = 5e6 s.
TEST(PairIteration, PressureCorrectionOnHandWorkedPairs)
{
    struct Case {
        const char* name;
        std::array<double, 3> u, v1, a1, v2, a2;
        double k1, k2;
        bool useDX;
        double dVi12, dVk12, ratio12;  // source 1, receiver 2
        double dVi21, dVk21, ratio21;  // source 2, receiver 1
    };
    const Case cases[] = {
        // u = (0.6, 0.8, 0): v1 . u = 1.8e4, v2 . u = -4e4.
        {"in the plane", {0.6, 0.8, 0}, {3e4, 0, 0}, {}, {0, -5e4, 7e3}, {}, 1, 1, false,
         1.8e4, -4e4, (1 + 0.4) / (1 - 0.18), 4e4, -1.8e4, (1 + 0.18) / (1 - 0.4)},
        {"kPgr1 = 0.5, kPgr2 = 2", {0.6, 0.8, 0}, {3e4, 0, 0}, {}, {0, -5e4, 7e3}, {}, 0.5, 2, false,
         1.8e4, -4e4, (1 + 0.5 * 0.4) / (1 - 2 * 0.18), 4e4, -1.8e4, (1 + 0.5 * 0.18) / (1 - 2 * 0.4)},
        // u = (0.48, 0.64, 0.6): v1 . u = 6e3, v2 . u = -1.2e4.
        {"out of the plane", {0.48, 0.64, 0.6}, {0, 0, 1e4}, {}, {-2.5e4, 0, 0}, {}, 1, 1, false,
         6e3, -1.2e4, (1 + 0.12) / (1 - 0.06), 1.2e4, -6e3, (1 + 0.06) / (1 - 0.12)},
        // The sources' velocities T ago: body 1 (3e4 - 5e6 * 2e-3, 0, 0) = (2e4, 0, 0), body 2
        // (0, -5e4 + 5e6 * 4e-3, 0) = (0, -3e4, 0); the receivers' velocities as they are now.
        {"accelerated sources", {0.6, 0.8, 0}, {3e4, 0, 0}, {2e-3, 0, 0}, {0, -5e4, 0}, {0, -4e-3, 0}, 1, 1, true,
         1.2e4, -4e4, (1 + 0.4) / (1 - 0.12), 2.4e4, -1.8e4, (1 + 0.18) / (1 - 0.24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Main.kodDX = 0;  // the traces at the current positions
        Main.Vgr = 1e5;
        Main.kPgr1 = c.k1;
        Main.kPgr2 = c.k2;
        const std::array<double, 3> x1{1e11, 0, 0};
        const std::array<double, 3> x2{1e11 + 5e11 * c.u[0], 5e11 * c.u[1], 5e11 * c.u[2]};
        for (int b : {1, 2}) {
            const auto& [x, v, a] = b == 1 ? std::tie(x1, c.v1, c.a1) : std::tie(x2, c.v2, c.a2);
            const auto i = std::size_t(b);
            Main.X[i] = x[0], Main.Y[i] = x[1], Main.Z[i] = x[2];
            Main.VX[i] = v[0], Main.VY[i] = v[1], Main.VZ[i] = v[2];
            Main.AX[i] = a[0], Main.AY[i] = a[1], Main.AZ[i] = a[2];
        }
        ASSERT_TRUE(PairNewtonValues());
        PairTraceForces fs;
        ASSERT_TRUE(Click(c.useDX, true, fs));
        const double f0 = 6.67259e-11 * Main.mPl[1] * Main.mPl[2] / 25e22;
        EXPECT_NEAR(Main.Tik(1, 2), 5e6, 1e-6);
        for (const auto& [i, k, d, dVi, dVk, ratio] :
             {std::tuple{std::size_t(1), std::size_t(2), 0, c.dVi12, c.dVk12, c.ratio12},
              std::tuple{std::size_t(2), std::size_t(1), 1, c.dVi21, c.dVk21, c.ratio21}}) {
            SCOPED_TRACE(i == 1 ? "1 -> 2" : "2 -> 1");
            EXPECT_NEAR(Main.dVi(i, k), dVi, 1e-12 * std::fabs(dVi) + 1e-9);
            EXPECT_NEAR(Main.dVk(i, k), dVk, 1e-12 * std::fabs(dVk) + 1e-9);
            EXPECT_NEAR(fs.Fs[std::size_t(d)], f0, 1e-12 * f0);
            EXPECT_NEAR(Main.Fik(i, k), ratio * f0, 1e-12 * ratio * f0);
            // The components keep pulling the receiver toward the source and add up to the corrected force.
            const double sign = i == 1 ? -1 : 1;  // receiver 2 lies along +u from body 1
            EXPECT_NEAR(Main.FXik(i, k), sign * ratio * f0 * c.u[0], 1e-12 * ratio * f0);
            EXPECT_NEAR(Main.FYik(i, k), sign * ratio * f0 * c.u[1], 1e-12 * ratio * f0);
            EXPECT_NEAR(Main.FZik(i, k), sign * ratio * f0 * c.u[2], 1e-12 * ratio * f0);
        }
    }
}

TEST(PairIteration, NoPressureCoefficientsKeepTheForcesByTraces)
{
    Fresh();
    Main.kodDX = 1;
    Main.Vgr = 0.001 * Main.Vsv;
    Main.kPgr1 = Main.kPgr2 = 0;
    PlaceCircular(10, 100);
    ASSERT_TRUE(PairNewtonValues());
    PairTraceForces fs;
    ASSERT_TRUE(Click(true, true, fs));
    EXPECT_EQ(Main.Fik(1, 2), fs.Fs[0]);
    EXPECT_EQ(Main.Fik(2, 1), fs.Fs[1]);
    EXPECT_EQ(Main.FYik(2, 1), fs.FYs[1]);
}

TEST(PairIteration, FailuresKeepWhatWasWrittenBefore)
{
    // Each cause stops the click; the tables written before it stay.
    {
        Fresh();
        Main.Vgr = 0.001 * Main.Vsv;
        PlaceCircular(0, 135);
        ASSERT_TRUE(PairNewtonValues());
        Main.Vgr = 0;
        Main.Tik(0, 1) = 5;
        PairTraceForces fs;
        EXPECT_FALSE(Click(false, false, fs));
        EXPECT_EQ(Main.DXrel(0, 1), Main.X[1] - Main.Xsled[0]);  // written before the travel time
        EXPECT_EQ(Main.Tik(0, 1), 5);
        EXPECT_EQ(Main.NDiffur, 1);
    }
    {
        Fresh();
        Main.Vgr = Main.Vsv;
        Main.X[2] = Main.X[1] = 1e11;  // body 2 on body 1
        EXPECT_FALSE(PairNewtonValues());
        PairTraceForces fs;
        EXPECT_FALSE(Click(false, false, fs));
    }
    {
        Fresh();
        Main.Vgr = Main.Vsv;
        Main.X[1] = 1e11;
        Main.X[2] = 1e11;
        Main.Z[2] = 1e10;  // straight above
        ASSERT_TRUE(PairNewtonValues());
        EXPECT_FALSE(PairDirection());
        PairTraceForces fs;
        EXPECT_FALSE(Click(false, false, fs));
    }
    {
        // A zero denominator of the pressure correction.
        Fresh();
        Main.Vgr = 0.001 * Main.Vsv;
        PlaceCircular(0, 135);
        ASSERT_TRUE(PairNewtonValues());
        Main.kPgr1 = 0;
        Main.kPgr2 = 1;
        PairTraceForces fs;
        ASSERT_TRUE(Click(false, true, fs));
        const double dvi = Main.dVi(1, 2);
        ASSERT_NE(dvi, 0);
        double k2 = Main.Vgr / dvi;
        for (int n = 0; n < 16 && 1 - k2 * dvi / Main.Vgr != 0; ++n)
            k2 = std::nextafter(k2, (1 - k2 * dvi / Main.Vgr > 0) == (dvi > 0) ? 1e300 : -1e300);
        ASSERT_EQ(1 - k2 * dvi / Main.Vgr, 0);
        Main.kPgr2 = k2;
        EXPECT_FALSE(Click(false, true, fs));
        EXPECT_EQ(Main.dVi(1, 2), dvi);
        EXPECT_EQ(Main.Fik(1, 2), fs.Fs[0]);  // left as the first pass of this click gave it
    }
    {
        Fresh();
        Main.NDiffur = 32767;
        EXPECT_FALSE(PairCount());
        EXPECT_EQ(Main.NDiffur, 32767);
    }
    {
        // Mode 3 without a history.
        Fresh();
        Main.kodDX = 3;
        Main.Vgr = Main.Vsv;
        Main.Tr = 100;
        Main.dT0 = 3600;
        Stat.kmax = 5;
        PlaceCircular(0, 135);
        ASSERT_TRUE(PairNewtonValues());
        SledPrint p1, p2;
        EXPECT_FALSE(PairTraces(true, p1, p2));
    }
    {
        // A pair that is not two bodies 0..9.
        Fresh();
        Main.N1 = Main.N2 = 3;
        SledPrint p1, p2;
        EXPECT_FALSE(PairTraces(false, p1, p2));
        Main.N1 = 12;
        Main.N2 = 2;
        EXPECT_FALSE(PairTraces(false, p1, p2));
    }
}

// ---- The model's copy of its history, after a short run with the Sun as the centre ----

TEST(ModelHistoryCopy, SunTraceBetweenStoredPointsEqualsItsDx2Trace)
{
    using namespace model_fixture;
    SolarSystem(Jd1801());
    Main.kodVgr = 1;
    Main.kodDX = 3;
    Main.Vgr = Main.Vsv;
    StartHistory(5);
    RunSw.Xsol0 = true;
    RunSw.testText = true;
    RunSw.endAtYear = false;
    RunSw.measure = false;
    Main.NC0 = 12;
    Main.kodStop = 1;  // the run ends at its first output interval
    RunLoopHooks hooks;
    hooks.testDisplay = [](bool) { CopyHistoryForTest(); };
    ASSERT_EQ(RunLoop(hooks), RunEnd::Stopped);

    // The copy is the history at the moment of the snapshot: its newest point Tr old.
    EXPECT_GE(Main.Tr, 0);
    EXPECT_LE(Main.Tr, Main.dT0);
    EXPECT_EQ(Main.Xk.cols(), std::size_t(6));
    TakeModelSnapshot();
    Main.N1 = 0;
    Main.N2 = 1;
    Main.Nobj = 0;
    Main.Nobj2 = 1;
    for (double j : {0.5, 1.5, 2.25, 3.75}) {
        const double T = Main.Tr + j * Main.dT0;
        Main.Tik(0, 1) = T;
        SledPrint p;
        ASSERT_TRUE(SledDX3(p));
        ASSERT_TRUE(p.made);
        const double x = Main.X[0] - T * Main.VX[0] + T * T * Main.AX[0] / 2;
        const double y = Main.Y[0] - T * Main.VY[0] + T * T * Main.AY[0] / 2;
        const double z = Main.Z[0] - T * Main.VZ[0] + T * T * Main.AZ[0] / 2;
        EXPECT_NEAR(Main.Xsled[0], x, 2) << j;
        EXPECT_NEAR(Main.Ysled[0], y, 2) << j;
        EXPECT_NEAR(Main.Zsled[0], z, 2) << j;
    }
}

TEST(ModelHistoryCopy, NothingIsCopiedWithoutTheStoredHistory)
{
    Main = {};
    Main.kodDX = 1;
    Main.XDX3.redim(11, 3);
    Main.Tr = 9;
    CopyHistoryForTest();
    EXPECT_TRUE(Main.Xk.empty());
    EXPECT_EQ(Main.Tr, 9);
    Main.kodDX = 3;
    Main.XDX3.clear();
    CopyHistoryForTest();
    EXPECT_TRUE(Main.Xk.empty());
}
