// The Earth–Moon check integration without its window: the measured orbit of a two-body Kepler
// ellipse against its elements at every perigee passage, the conserved quantities, the model time after a
// long run, and the failures that must end a run instead of giving numbers that are not.

#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tools/moon_check.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kGamma = 6.67259e-11;  // the Dox0 set's constant

// The geocentric start of the window's defaults: the Moon's elements (a = 384402 km, e = 0.054838,
// perigee 180°, node 270°, i = 5.140155°, mean longitude 0) with the central mass mz + ml, the Earth
// displaced and moved so that the relative state is the element state and the momentum is zero.
MoonCheckStart GeocentricStart(double perigee = 180, double node = 270)
{
    FreshSharedState();
    MassDox0();
    Main.gamma = kGamma;
    const double u = Main.kUgol;
    Main.AlfaL[11] = 0;
    Main.Eks0[11] = 0.054838;
    Main.AlfaP0[11] = perigee / u;
    Main.AlfaU0[11] = node / u;
    Main.R0sr[11] = 384402000;
    Main.Betta0[11] = 5.140155 / u;
    Main.km[11] = 81.300585;
    Main.mPl[11] = Main.mPl[13] / Main.km[11];
    Main.Nobj = 11;
    Main.kodMoon = 1;
    Main.kodBary = 1;
    EXPECT_TRUE(ElemToPos());
    EXPECT_TRUE(ElemToVel());

    const double mz = Main.mPl[13], ml = Main.mPl[11];
    MoonCheckStart s;
    const double p[3] = {Main.X[11], Main.Y[11], Main.Z[11]};
    const double v[3] = {Main.VX[11], Main.VY[11], Main.VZ[11]};
    for (int i = 0; i < 3; ++i) {
        s.earthPos[i] = -p[i] * ml / mz;
        s.moonPos[i] = p[i] + s.earthPos[i];
        s.moonVel[i] = v[i] / (1 + ml / mz);
        s.earthVel[i] = -s.moonVel[i] * ml / mz;
    }
    s.m13 = mz;
    s.m11 = ml;
    s.gamma = kGamma;
    s.Eks0 = Main.Eks0[11];
    s.R0sr = Main.R0sr[11];
    s.Betta0 = Main.Betta0[11];
    s.AlfaPref = perigee;
    s.AlfaUref = node;
    s.kUgol = u;
    return s;
}

struct Passage {
    double period, axis, eks, incl, perigee;
};

// Runs until `revolutions` perigee passages; collects every passage and the largest drifts.
struct RunResult {
    std::vector<Passage> passages;
    std::vector<double> nodes;
    double maxDE = 0, maxDM = 0, maxVcm = 0;
    bool error = false;
};

RunResult RunCheck(MoonCheck& c, int revolutions)
{
    RunResult r;
    while (c.Nobor < revolutions) {
        const MoonCheck::Pass p = c.Step();
        if (p == MoonCheck::Pass::Error) {
            r.error = true;
            break;
        }
        if (c.nodeEvent)
            r.nodes.push_back(c.apse.AlfaU);
        if (c.perigeeEvent)
            r.passages.push_back({c.Period, c.apse.Rv, c.apse.Eks, c.apse.BettaMeasured, c.apse.AlfaP});
        if (p == MoonCheck::Pass::Output) {
            r.maxDE = std::max(r.maxDE, std::fabs(100 * (c.Esys - c.E0sys) / c.E0sys));
            r.maxDM = std::max(r.maxDM, std::fabs(100 * (c.MKDsys - c.M0sys) / c.M0sys));
            const auto v = c.CentreVel();
            r.maxVcm = std::max(r.maxVcm, std::hypot(v[0], v[1], v[2]));
        }
    }
    return r;
}

}  // namespace

TEST(MoonCheck, TenRevolutionsOfTheKeplerEllipseGiveItsElements)
{
    const MoonCheckStart s = GeocentricStart();
    const double mz = s.m13, ml = s.m11;
    const double period = 2 * M_PI * std::sqrt(std::pow(s.R0sr, 3) / (kGamma * (mz + ml))) / 86400;
    ASSERT_NEAR(period, 27.27906, 5e-6);

    for (bool fromCM : {false, true}) {
        SCOPED_TRACE(fromCM ? "from the centre of mass" : "from the Earth");
        MoonCheck c;
        MoonCheckSettings k;
        k.fromCM = fromCM;
        ASSERT_TRUE(c.Setup(s, k));
        const RunResult r = RunCheck(c, 10);
        ASSERT_FALSE(r.error);
        ASSERT_EQ(r.passages.size(), 10u);
        const double axis = fromCM ? s.R0sr * mz / (mz + ml) : s.R0sr;
        for (std::size_t i = 0; i < r.passages.size(); ++i) {
            SCOPED_TRACE(i);
            const Passage& p = r.passages[i];
            if (i >= 1) {  // the first passage ends half a revolution after the start
                EXPECT_NEAR(p.period, period, 0.0005);
            }
            EXPECT_NEAR(p.axis, axis, 10);
            EXPECT_NEAR(p.eks, s.Eks0, 1e-7);
            EXPECT_NEAR(p.incl * s.kUgol, 5.140155, 1e-5);
            EXPECT_NEAR(p.perigee, 180, 0.01);
        }
        ASSERT_GE(r.nodes.size(), 9u);
        for (double node : r.nodes)
            EXPECT_NEAR(node, 270, 0.01);
        EXPECT_LT(r.maxDE, 1e-9);
        EXPECT_LT(r.maxDM, 1e-9);
        EXPECT_LT(r.maxVcm, 1e-9);
    }
}

// Windows that straddle 0°: a perigee at 20° (first window 335° to 65°) and a node near 0°, whose two
// longitudes lie on both sides of 0° and give a node a hair below 0, not near 180°.
TEST(MoonCheck, WindowsAndNodesAcrossZeroDegrees)
{
    const MoonCheckStart s = GeocentricStart(20, 0);
    MoonCheck c;
    ASSERT_TRUE(c.Setup(s, MoonCheckSettings{}));
    EXPECT_DOUBLE_EQ(c.apse.AlfaPmax, 65);
    EXPECT_DOUBLE_EQ(c.apse.AlfaPmin, 335);
    const RunResult r = RunCheck(c, 4);
    ASSERT_FALSE(r.error);
    ASSERT_EQ(r.passages.size(), 4u);
    for (const Passage& p : r.passages)
        EXPECT_NEAR(p.perigee, 20, 0.01);
    ASSERT_FALSE(r.nodes.empty());
    for (double node : r.nodes) {
        EXPECT_LT(std::fabs(node), 0.01);
    }
}

// The model time after a long run is the exact sum of the steps added to it: each is the base step or the
// divided one, so the time is n0 dT0 + n1 (dT0 / StepDiv), worked out here from the two counts in long
// double. Added up step by step in doubles it came out 4e-3 s and 6e-6 s off.
TEST(MoonCheck, ModelTimeIsTheExactSumOfTheSteps)
{
    struct Case {
        double dT0;
        int16_t StepDiv;
        double years;
    };
    for (const Case& k : {Case{3600.1, 10, 30}, Case{360, 7, 3}}) {
        SCOPED_TRACE(testing::Message() << k.dT0 << " s / " << k.StepDiv << ", " << k.years << " years");
        MoonCheckSettings s;
        s.dT0 = k.dT0;
        s.StepDiv = k.StepDiv;
        MoonCheck c;
        ASSERT_TRUE(c.Setup(GeocentricStart(), s));
        const double fine = k.dT0 / k.StepDiv;
        long n0 = 0, n1 = 0;
        while (c.Tmod < k.years * 365.25 * 86400) {
            ASSERT_NE(c.Step(), MoonCheck::Pass::Error);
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

// Failures of the run: the bodies at one point, and a step divisor of 0 once a window needs it.
TEST(MoonCheck, FailuresEndTheRun)
{
    {
        MoonCheckStart s = GeocentricStart();
        s.moonPos = s.earthPos;
        MoonCheck c;
        ASSERT_TRUE(c.Setup(s, MoonCheckSettings{}));
        EXPECT_EQ(c.Step(), MoonCheck::Pass::Error);
    }
    {
        const MoonCheckStart s = GeocentricStart();
        MoonCheck c;
        MoonCheckSettings k;
        k.StepDiv = 0;
        ASSERT_TRUE(c.Setup(s, k));
        MoonCheck::Pass p = MoonCheck::Pass::Step;
        int passes = 0;
        while (p != MoonCheck::Pass::Error && passes < 100000) {
            p = c.Step();
            ++passes;
        }
        EXPECT_EQ(p, MoonCheck::Pass::Error);
        for (int i = 1; i <= 12; ++i)
            EXPECT_TRUE(std::isfinite(c.Yint[i]));
    }
}
