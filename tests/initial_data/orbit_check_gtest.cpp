// The orbit check without a window: the default Mercury check against the two-body orbit of its initial
// state, the clock after a long check, the force along every direction, the failures that keep the last
// whole step, and the model's run state left alone.

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "initial_data/initial_state.h"
#include "initial_data/orbit_check.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The startup window's default state: Dox0 for 1.5 January 1801 and its initial data.
void LoadDefaults()
{
    FreshSharedState();
    Main.JD = Main.JD0 = Main.JDsr = 2378862.0;
    Main.JDet = Main.JD;
    std::string message;
    ASSERT_TRUE(LoadElementSet(ElementSet::Dox0, message));
    for (int i = 1; i <= Main.Nobj_max; ++i)
        Main.V0sr[i] = Main.W0sr[i] * Main.R0sr[i];
    ASSERT_TRUE(InitialDataFromElements(false, false, false));
}

// Osculating semi-major axis, eccentricity and period (days) of body b about body c, from the initial data.
struct Kepler {
    double a, e, periodDays;
};
Kepler KeplerOf(int b, int c)
{
    const MainState& M = Main;
    const double rx = M.X0[b] - M.X0[c], ry = M.Y0[b] - M.Y0[c], rz = M.Z0[b] - M.Z0[c];
    const double vx = M.VX0[b] - M.VX0[c], vy = M.VY0[b] - M.VY0[c], vz = M.VZ0[b] - M.VZ0[c];
    const double mu = M.gamma * (M.mPl[b] + M.mPl[c]);
    const double r = std::sqrt(rx * rx + ry * ry + rz * rz), v2 = vx * vx + vy * vy + vz * vz;
    const double a = 1 / (2 / r - v2 / mu);
    const double hx = ry * vz - rz * vy, hy = rz * vx - rx * vz, hz = rx * vy - ry * vx;
    const double h2 = hx * hx + hy * hy + hz * hz;
    const double e = std::sqrt(1 - h2 / (mu * a));
    return {a, e, 2 * M_PI * std::sqrt(a * a * a / mu) / 86400};
}

}  // namespace

// The default check of Mercury: the period after two perihelia, the eccentricity, the node and perihelion
// longitudes and the energy, against the two-body orbit of the initial state.
TEST(OrbitCheckMercury, SettlesOnTheTwoBodyOrbit)
{
    LoadDefaults();
    const Kepler ref = KeplerOf(1, 0);
    OrbitCheck c;
    ASSERT_TRUE(c.Start(OrbitCheckSettings{}));
    EXPECT_EQ(c.NobjJ, 1);
    EXPECT_EQ(c.Ncentr, 0);
    EXPECT_EQ(c.apse.AlfaPmax - c.apse.AlfaPmin, 90);

    int perihelia = 0, nodes = 0;
    std::vector<double> periods;
    for (int out = 0; out < 200 && perihelia < 2; ++out) {
        ASSERT_TRUE(c.Run());
        if (c.nodeMeasured) {
            ++nodes;
            // The node of a two-body orbit stays where the elements put it.
            EXPECT_NEAR(c.apse.AlfaU, c.AlfaUref, 10.0 / 3600);
            c.nodeMeasured = false;
        }
        if (c.perihelionMeasured) {
            ++perihelia;
            periods.push_back(c.Period);
            c.perihelionMeasured = false;
        }
        EXPECT_LT(std::fabs(c.Esys - c.E0sys) / c.E0sys, 1e-9);
    }
    ASSERT_EQ(perihelia, 2);
    EXPECT_GE(nodes, 1);
    // The first period counts from the start of the check; the second is a whole revolution.
    EXPECT_LT(periods[0], ref.periodDays);
    EXPECT_NEAR(periods[1], ref.periodDays, 0.001);
    EXPECT_NEAR(periods[1], 87.9692, 0.001);
    EXPECT_NEAR(c.apse.Eks, ref.e, 1e-6);
    EXPECT_NEAR(c.apse.Eks, 0.205596, 1e-6);
    EXPECT_NEAR(c.apse.Rv, ref.a, 1e-6 * ref.a);
    EXPECT_NEAR(c.apse.AlfaP, c.AlfaPref, 30.0 / 3600);
    // The next perihelion window lies +-dAlfa about the passage.
    EXPECT_NEAR(std::fmod(c.apse.AlfaPmax - c.apse.AlfaPmin + 360, 360), 2, 1e-9);

    // "сделать NC0 шагов": the counter starts again and exactly that many steps follow (here all of them
    // an hour long, between the windows).
    c.Nstep = 500;
    c.SetInterval(7);
    const double t0 = c.Tmod;
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(c.Nstep, 0);
    EXPECT_EQ(c.Tmod - t0, 7 * 3600.0);
}

// The pair and the origin of the measurement: the Moon about the Earth alone in the Earth–Moon mode, and
// Jupiter measured from the pair's centre of mass, which moves (the Sun starts at rest), so its orbit about
// that centre is the relative one scaled by mSun / (mSun + mJupiter). Each settles on the period and
// eccentricity of its two-body orbit.
TEST(OrbitCheckPairs, ChosenPairAndOrigin)
{
    struct Case {
        const char* name;
        bool earthMoon;
        int Nvyb;
        bool fromCentre;
        int16_t NC0;
        int NobjJ, Ncentr;
        double periodTolerance;
    };
    const Case cases[] = {{"Moon about the Earth", true, 10, false, 1000, 11, 13, 0.002},
                          {"Jupiter from the centre of mass", false, 5, true, 1000, 5, 0, 0.002},
                          {"Venus from the Sun", false, 2, false, 1000, 2, 0, 0.001}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FreshSharedState();
        Main.JD = Main.JD0 = Main.JDsr = 2378862.0;
        Main.JDet = Main.JD;
        Main.kodMoon = k.earthMoon ? 1 : 0;
        std::string message;
        ASSERT_TRUE(LoadElementSet(ElementSet::Dox0, message));
        for (int i = 1; i <= Main.Nobj_max; ++i)
            Main.V0sr[i] = Main.W0sr[i] * Main.R0sr[i];
        ASSERT_TRUE(InitialDataFromElements(false, k.earthMoon, false));

        OrbitCheckSettings s;
        s.Nvyb = k.Nvyb;
        s.fromCentreOfMass = k.fromCentre;
        s.NC0 = k.NC0;
        OrbitCheck c;
        ASSERT_TRUE(c.Start(s));
        EXPECT_EQ(c.NobjJ, k.NobjJ);
        EXPECT_EQ(c.Ncentr, k.Ncentr);
        EXPECT_EQ(c.Norig, k.fromCentre ? 14 : 0);
        EXPECT_EQ(c.mb, Main.mPl[k.NobjJ]);
        EXPECT_EQ(c.mc, Main.mPl[k.Ncentr]);
        const Kepler ref = KeplerOf(k.NobjJ, k.Ncentr);
        int perihelia = 0;
        double period = 0;
        for (long out = 0; out < 2000000 && perihelia < 2; ++out) {
            ASSERT_TRUE(c.Run());
            if (c.perihelionMeasured) {
                ++perihelia;
                period = c.Period;
                c.perihelionMeasured = false;
            }
        }
        ASSERT_EQ(perihelia, 2);
        EXPECT_NEAR(period, ref.periodDays, k.periodTolerance);
        EXPECT_NEAR(c.apse.Eks, ref.e, 2e-6);
        const double scale = k.fromCentre ? c.mc / (c.mb + c.mc) : 1.0;
        EXPECT_NEAR(c.apse.Rv, ref.a * scale, 2e-6 * ref.a);
    }
}

// A body exactly above its central body is pulled straight down; coinciding bodies, a step divisor of 0
// on entering a window and a start with no mass fail, and a failed step leaves the last whole one.
TEST(OrbitCheckMercury, ForceDirectionsAndFailures)
{
    LoadDefaults();
    Main.X0[1] = 0, Main.Y0[1] = 0, Main.Z0[1] = 5e10;
    Main.VX0[1] = 50000, Main.VY0[1] = 0, Main.VZ0[1] = 0;
    OrbitCheckSettings s;
    s.NC0 = 1;
    OrbitCheck c;
    ASSERT_TRUE(c.Start(s));
    ASSERT_TRUE(c.Run());
    // After one hour the relative fall toward the Sun is g t^2 / 2, g = G (M + m) / r^2, to a part in 1e4.
    const double g = Main.gamma * (Main.mPl[0] + Main.mPl[1]) / (5e10 * 5e10);
    const double fall = g * 3600 * 3600 / 2;
    EXPECT_NEAR(5e10 - (c.Yint[6] - c.Yint[3]), fall, 1e-4 * fall);
    EXPECT_EQ(c.Yint[5] - c.Yint[2], 0);
    EXPECT_NEAR(c.Yint[4] - c.Yint[1], 50000 * 3600, 1e-4 * 50000 * 3600);

    // The bodies at one point.
    Main.Z0[1] = 0, Main.X0[1] = 0;
    OrbitCheck same;
    ASSERT_TRUE(same.Start(s));
    EXPECT_FALSE(same.Run());
    EXPECT_EQ(same.Tmod, 0);
    EXPECT_EQ(same.Yint[4], 0);

    // No mass at all: the start is refused and the earlier check stays.
    LoadDefaults();
    OrbitCheck kept;
    ASSERT_TRUE(kept.Start(s));
    ASSERT_TRUE(kept.Run());
    const double tBefore = kept.Tmod;
    Main.mPl[0] = Main.mPl[1] = 0;
    EXPECT_FALSE(kept.Start(s));
    EXPECT_EQ(kept.Tmod, tBefore);

    // Steps that cannot move the clock and the date of the initial data (one unit in the last place of
    // JD 2.45e6 is 4.0e-5 s), or that leave the calendar, are refused at the start and when the check goes
    // on; the check keeps what it had.
    LoadDefaults();
    Main.JDstart = 2451545.0;
    kept.jd0 = Main.JDstart;
    struct Row {
        double dT0;
        int16_t StepDiv;
        bool moves;
    } rows[] = {{3600, 100, true},  {-3600, 100, true}, {1e-3, 1, true},      {0, 100, false},
                {-0.0, 100, false}, {1e-320, 1, false}, {1e-5, 1, false},     {1e-3, 1000, false},
                {1e300, 1, false},  {3600, 0, false},   {3600, -1, false},    {std::nan(""), 1, false}};
    for (const Row& k : rows) {
        SCOPED_TRACE(testing::Message() << k.dT0 << " s / " << k.StepDiv);
        OrbitCheckSettings t = s;
        t.dT0 = k.dT0;
        t.StepDiv = k.StepDiv;
        OrbitCheck fresh = kept;
        EXPECT_EQ(fresh.Start(t), k.moves);
        const double dT0 = kept.dT0;
        const int16_t div = kept.StepDiv;
        EXPECT_EQ(kept.SetSteps(k.dT0, k.StepDiv), k.moves);
        EXPECT_EQ(kept.Tmod, tBefore);
        if (!k.moves) {
            EXPECT_EQ(fresh.Tmod, tBefore);
            EXPECT_EQ(kept.dT0, dT0);
            EXPECT_EQ(kept.StepDiv, div);
        }
    }
    // A step that moves at the start no longer does once the clock has run far enough.
    kept.Tmod = 1e13;
    EXPECT_FALSE(kept.SetSteps(1e-4, 1));
    EXPECT_TRUE(kept.SetSteps(1, 1));
}

// The check's clock after a long run is the exact sum of the steps it added: each is the base step or the
// divided one, so the time is n0 dT0 + n1 (dT0 / StepDiv), worked out here from the two counts in long
// double. Added up step by step in doubles it came out 4e-4 s and 7e-5 s off.
TEST(OrbitCheckMercury, ClockIsTheExactSumOfTheSteps)
{
    struct Case {
        double dT0;
        int16_t StepDiv;
        double years;
    };
    for (const Case& k : {Case{3600.1, 100, 10}, Case{3600, 7, 20}}) {
        SCOPED_TRACE(testing::Message() << k.dT0 << " s / " << k.StepDiv << ", " << k.years << " years");
        LoadDefaults();
        OrbitCheckSettings s;
        s.dT0 = k.dT0;
        s.StepDiv = k.StepDiv;
        s.NC0 = 1;
        OrbitCheck c;
        ASSERT_TRUE(c.Start(s));
        const double fine = k.dT0 / k.StepDiv;
        long n0 = 0, n1 = 0;
        while (c.Tmod < k.years * 365.25 * 86400) {
            ASSERT_TRUE(c.Run());
            if (c.dT == k.dT0) {
                ++n0;
            } else {
                ASSERT_EQ(c.dT, fine);
                ++n1;
            }
        }
        ASSERT_GT(n1, 1000);
        const long double exact = n0 * static_cast<long double>(k.dT0) + n1 * static_cast<long double>(fine);
        EXPECT_LT(std::fabs(c.Tmod - exact), 1e-6L) << static_cast<double>(c.Tmod - exact);
    }
}

// The check writes nothing into the shared state: a stopped model run keeps its state vector, clock,
// steps, counters and its chosen body.
TEST(OrbitCheckMercury, LeavesTheSharedRunStateAlone)
{
    LoadDefaults();
    MainState& M = Main;
    for (int k = 0; k < 70; ++k)
        M.Yint[k] = 1000 + k;
    M.dT0 = 77, M.dT = 7, M.StepDiv = 3, M.NC0 = 5, M.Nstep = 2, M.Tmod = 1234, M.Trk = 4321;
    M.Nvyb = 5, M.NobjJ = 5, M.Ncentr = 0, M.Norig = 14, M.Rrel = 9, M.Period = 11;
    const MainState before = M;
    OrbitCheckSettings s;
    s.Nvyb = 3;
    s.fromCentreOfMass = true;
    OrbitCheck c;
    ASSERT_TRUE(c.Start(s));
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(c.Run());
    EXPECT_EQ(M.Yint, before.Yint);
    EXPECT_EQ(M.X, before.X);
    EXPECT_EQ(M.VX, before.VX);
    EXPECT_EQ(M.X0, before.X0);
    EXPECT_EQ(M.VZ0, before.VZ0);
    EXPECT_EQ(M.dT0, 77);
    EXPECT_EQ(M.dT, 7);
    EXPECT_EQ(M.StepDiv, 3);
    EXPECT_EQ(M.NC0, 5);
    EXPECT_EQ(M.Nstep, 2);
    EXPECT_EQ(M.Tmod, 1234);
    EXPECT_EQ(M.Trk, 4321);
    EXPECT_EQ(M.Nvyb, 5);
    EXPECT_EQ(M.NobjJ, 5);
    EXPECT_EQ(M.Norig, 14);
    EXPECT_EQ(M.Rrel, 9);
    EXPECT_EQ(M.Period, 11);
    EXPECT_EQ(M.kodStop, before.kodStop);
}
