// Kepler's equation and state vectors against textbook solutions and the laws of the two-body
// problem (vis-viva, a fixed orbit normal, the time derivative of the position).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "core/kepler.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

void SetConstants() {
    ClearSharedState();
    Main.kUgol = 180 / 3.14159265359;
    Main.Pi = 3.14159265359;
    Main.gamma = 6.67259e-11;
}

// Elements of body b: angles in degrees.
void SetElements(int b, double a, double e, double iDeg, double LDeg, double periDeg, double nodeDeg) {
    Main.Nobj = static_cast<int16_t>(b);
    Main.R0sr[b] = a;
    Main.Eks0[b] = e;
    Main.Betta0[b] = iDeg * kDeg;
    Main.AlfaL[b] = LDeg * kDeg;
    Main.AlfaP0[b] = periDeg * kDeg;
    Main.AlfaU0[b] = nodeDeg * kDeg;
}

TEST(Frac, FractionalParts) {
    struct Case { double x, frac, signedFrac; };
    const Case cases[] = {{2.25, 0.25, 0.25}, {-0.25, 0.75, -0.25}, {-3, 0, 0}, {-2.25, 0.75, -0.25}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Frac(c.x), c.frac) << c.x;
        EXPECT_DOUBLE_EQ(FracSigned(c.x), c.signedFrac) << c.x;
    }
}

// Meeus, Astronomical Algorithms, ch. 30: e = 0.1, M = 5 deg -> E = 5.554589 deg (ex. 30.a), and
// the slow case e = 0.99, M = 2 deg -> E = 32.361007 deg. Beside them, cases checked by putting E
// back into Kepler's equation. The iteration must end on the tolerance within 99 steps for
// e <= 0.81 and flag the cases that do not (Cnt = 100, the 99th iterate kept).
TEST(ElemToPos, SolvesKeplersEquation) {
    struct Case { double e, Mdeg, Edeg; bool converges; double tolDeg; };
    const Case cases[] = {
        {0.1, 5, 5.554589, true, 1e-6},
        {0.99, 2, 32.361007, false, 3e-6},  // 99 steps leave it 2e-6 deg short
        {0.75, 17.188733853924695, -1, true, 0},
        {0.75, 114.59155902616465, -1, true, 0},
        {0.81, 179.9, -1, true, 0},
        {0.5, 359.5, -1, true, 0},
        {0.0, 123.0, 123.0, true, 1e-9},
    };
    for (const Case& c : cases) {
        SetConstants();
        SetElements(1, 1e11, c.e, 0, c.Mdeg, 0, 0);  // perihelion at 0: L = M
        ASSERT_TRUE(ElemToPos());
        const double M = Main.Msr[1];
        EXPECT_NEAR(M, c.Mdeg * kDeg, 1e-10);
        const double E = Main.Eanom;
        if (c.Edeg >= 0) { EXPECT_NEAR(E / kDeg, c.Edeg, c.tolDeg) << "e=" << c.e; }
        if (c.converges) {
            EXPECT_LT(Main.Cnt, 100) << "e=" << c.e;
            EXPECT_NEAR(E - c.e * std::sin(E), M, 1e-9) << "e=" << c.e << " M=" << c.Mdeg;
        } else {
            EXPECT_EQ(Main.Cnt, 100);
            EXPECT_EQ(E, Main.Ekep[99]);
        }
        // r from the eccentric anomaly, independent of the true-anomaly formula.
        EXPECT_NEAR(Main.Rv[1], 1e11 * (1 - c.e * std::cos(E)), 1e-3);
    }
}

// An orbit that the fixed-point iteration cannot finish (e = 0.95, M = 0.01) still gives a finite
// position from the 99th iterate, and says so.
TEST(ElemToPos, FlagsAnUnfinishedIteration) {
    SetConstants();
    SetElements(2, 1e11, 0.95, 10, 0.01 / kDeg + 30, 30, 60);
    ASSERT_TRUE(ElemToPos());
    EXPECT_EQ(Main.Cnt, 100);
    EXPECT_EQ(Main.Eanom, Main.Ekep[99]);
    EXPECT_TRUE(std::isfinite(Main.X[2]) && std::isfinite(Main.Y[2]) && std::isfinite(Main.Z[2]));
}

TEST(ElemToPos, CircularOrbitAndPerihelion) {
    SetConstants();
    SetElements(4, 2e11, 0, 0, 200, 35, 0);
    ASSERT_TRUE(ElemToPos());
    EXPECT_NEAR(Main.X[4], 2e11 * std::cos(200 * kDeg), 1e-2);
    EXPECT_NEAR(Main.Y[4], 2e11 * std::sin(200 * kDeg), 1e-2);
    EXPECT_EQ(Main.Z[4], 0);

    SetElements(5, 3e11, 0.2, 12, 77, 77, 40);  // L = perihelion
    ASSERT_TRUE(ElemToPos());
    EXPECT_NEAR(std::remainder(Main.Msr[5], 2 * Main.Pi), 0, 1e-12);
    EXPECT_NEAR(Main.Vanom[5], 0, 1e-12);
    EXPECT_NEAR(Main.Rv[5], 3e11 * 0.8, 1e-3);
    Main.mPl[0] = 2e30;
    ASSERT_TRUE(ElemToVel());
    EXPECT_NEAR(Main.Vr, 0, 1e-9);
}

// Velocity: vis-viva v^2 = GM (2/r - 1/a), the angular momentum r x v along the orbit normal of the
// elements with |r x v| = sqrt(GM p), and v = the time derivative of ElemToPos's position with the
// Keplerian mean motion sqrt(GM/a^3). For every central-mass choice.
TEST(ElemToVel, TwoBodyLaws) {
    const double mSun = 1.989e30, mBody = 3e29, mEarth = 5.97e24;
    struct Case { int16_t kodMoon, kodBary; double central; int32_t ncentr; };
    const Case cases[] = {
        {0, 0, mSun, 0},
        {0, 1, mSun + mBody, 0},
        {0, 2, mSun * mSun * mSun / ((mSun + mBody) * (mSun + mBody)), 0},
        {1, 0, mEarth, 13},
        {1, 1, mEarth + mBody, 13},
        {1, 2, mEarth * mEarth * mEarth / ((mEarth + mBody) * (mEarth + mBody)), 13},
    };
    struct Orbit { double e, iDeg, periDeg, nodeDeg; };
    const Orbit orbits[] = {{0.3, 20, 110, 40}, {0.8, 150, 300, 250}, {0.0167, 0.5, 103, 175}};
    for (const Case& c : cases) {
        for (const Orbit& o : orbits) {
            for (double Ldeg : {0.0, 95.0, 181.0, 290.0}) {
                SetConstants();
                Main.mPl[0] = mSun;
                Main.mPl[13] = mEarth;
                Main.mPl[6] = mBody;
                Main.kodMoon = c.kodMoon;
                Main.kodBary = c.kodBary;
                const double a = 1.4e12;
                SetElements(6, a, o.e, o.iDeg, Ldeg, o.periDeg, o.nodeDeg);
                ASSERT_TRUE(ElemToPos());
                ASSERT_TRUE(ElemToVel());
                EXPECT_EQ(Main.Ncentr, c.ncentr);
                EXPECT_DOUBLE_EQ(Main.mPl[12], c.central);
                const double gm = Main.gamma * c.central;

                const std::array<double, 3> r{Main.X[6], Main.Y[6], Main.Z[6]};
                const std::array<double, 3> v{Main.VX[6], Main.VY[6], Main.VZ[6]};
                const double rr = std::hypot(r[0], r[1], r[2]);
                const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
                EXPECT_NEAR(v2 / (gm * (2 / rr - 1 / a)), 1, 1e-12);

                const std::array<double, 3> h{r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2],
                                              r[0] * v[1] - r[1] * v[0]};
                const double hh = std::hypot(h[0], h[1], h[2]);
                const double i = o.iDeg * kDeg, node = o.nodeDeg * kDeg;
                EXPECT_NEAR(h[0] / hh, std::sin(i) * std::sin(node), 1e-12);
                EXPECT_NEAR(h[1] / hh, -std::sin(i) * std::cos(node), 1e-12);
                EXPECT_NEAR(h[2] / hh, std::cos(i), 1e-12);
                EXPECT_NEAR(hh / std::sqrt(gm * a * (1 - o.e * o.e)), 1, 1e-12);

                // Central difference of the position over +-dt.
                const double n = std::sqrt(gm / (a * a * a));
                const double dt = 1e-3 / n;
                std::array<double, 3> p[2];
                for (int s = 0; s < 2; ++s) {
                    Main.AlfaL[6] = Ldeg * kDeg + (s == 0 ? -1 : 1) * n * dt;
                    ASSERT_TRUE(ElemToPos());
                    p[s] = {Main.X[6], Main.Y[6], Main.Z[6]};
                }
                const double vv = std::sqrt(v2);
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR((p[1][k] - p[0][k]) / (2 * dt), v[k], 1e-5 * vv)
                        << "component " << k << " e=" << o.e << " L=" << Ldeg;
            }
        }
    }
}

// Orbits that are not ellipses, and body numbers outside the tables, are refused: nothing is
// written (no NaN reaches the state) and the call reports false for the caller's message.
TEST(ElemToPos, RefusesWhatIsNoEllipse) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double e : {1.0, 1.5, -1.0, nan}) {
        SetConstants();
        Main.mPl[0] = 2e30;
        SetElements(3, 1.5e11, e, 1, 100, 102, 0);
        Main.X[3] = 11; Main.Y[3] = 12; Main.Z[3] = 13; Main.Msr[3] = 14; Main.Rv[3] = 15;
        Main.VX[3] = 21; Main.VY[3] = 22; Main.VZ[3] = 23;
        EXPECT_FALSE(ElemToPos()) << e;
        EXPECT_FALSE(ElemToVel()) << e;
        EXPECT_EQ(Main.X[3], 11); EXPECT_EQ(Main.Y[3], 12); EXPECT_EQ(Main.Z[3], 13);
        EXPECT_EQ(Main.Msr[3], 14); EXPECT_EQ(Main.Rv[3], 15);
        EXPECT_EQ(Main.VX[3], 21); EXPECT_EQ(Main.VY[3], 22); EXPECT_EQ(Main.VZ[3], 23);
    }
    // A zero semi-major axis has a position (the centre) but no speed.
    SetConstants();
    Main.mPl[0] = 2e30;
    SetElements(3, 0, 0.1, 1, 100, 102, 0);
    EXPECT_TRUE(ElemToPos());
    Main.VX[3] = 21;
    EXPECT_FALSE(ElemToVel());
    EXPECT_EQ(Main.VX[3], 21);
    for (int16_t b : {int16_t(-1), int16_t(14), int16_t(300)}) {
        Main.Nobj = b;
        EXPECT_FALSE(ElemToPos());
        EXPECT_FALSE(ElemToVel());
    }
}

}  // namespace
