// Initial data from orbit elements without a window: the Sun's place, the Earth–Moon split about the
// barycentre, the element sets' Moon and "Ксена", and the failures that leave the earlier state.

#include "core/kepler.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "initial_data/initial_state.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace {

using Vec6 = std::array<double, 6>;

Vec6 Initial(int i)
{
    const MainState& M = Main;
    return {M.X0[i], M.Y0[i], M.Z0[i], M.VX0[i], M.VY0[i], M.VZ0[i]};
}

class InitialStateTest : public testing::Test {
protected:
    // An element set for 1.5 January 1801 as the startup window loads it.
    void Load(ElementSet set, bool moon)
    {
        FreshSharedState();
        Main.JD = Main.JD0 = Main.JDsr = 2378862.0;
        Main.JDet = Main.JD;
        Main.kodMoon = moon ? 1 : 0;
        std::string message;
        ASSERT_TRUE(LoadElementSet(set, message));
    }
};

// The Sun at rest at the origin, or placed so that it and body 3 have their centre of mass there.
TEST_F(InitialStateTest, TheSunAndBary3)
{
    for (bool bary3 : {false, true}) {
        SCOPED_TRACE(bary3);
        Load(ElementSet::Dox0, false);
        ASSERT_TRUE(InitialDataFromElements(bary3, false, false));
        const Vec6 sun = Initial(0), earth = Initial(3);
        for (int c = 0; c < 6; ++c) {
            if (!bary3)
                EXPECT_EQ(sun[c], 0.0);
            else
                EXPECT_NEAR(Main.mPl[0] * sun[c] + Main.mPl[3] * earth[c], 0, 1e-9 * Main.mPl[0] * std::fabs(sun[c]));
        }
        EXPECT_EQ(Main.X[0], Main.X0[0]);
        EXPECT_EQ(Main.VZ[0], Main.VZ0[0]);
        EXPECT_EQ(Main.kodMoon, 0);
        EXPECT_EQ(Main.kodBary, bary3 ? 2 : 0);
        EXPECT_EQ(Main.km[11], Main.km[10]);
        EXPECT_EQ(Main.km[10], 9888777);
        EXPECT_DOUBLE_EQ(Main.R0sr[10], 50.01 * Main.Lae);
    }
}

// Outside the Earth–Moon mode "Ксена" weighs the Sun's mass over its own ratio, as a loaded object data
// file gives it, after the load of every element set and after the computation from elements.
TEST_F(InitialStateTest, XenaWeighsTheSunOverItsRatio)
{
    for (ElementSet set : {ElementSet::Dox0, ElementSet::JPL0, ElementSet::New0}) {
        SCOPED_TRACE(static_cast<int>(set));
        Load(set, false);
        EXPECT_EQ(Main.km[10], 9888777);
        EXPECT_DOUBLE_EQ(Main.mPl[10], Main.mSol / Main.km[10]);
        for (bool bary3 : {false, true}) {
            ASSERT_TRUE(InitialDataFromElements(bary3, false, false));
            EXPECT_DOUBLE_EQ(Main.mPl[10], Main.mSol / Main.km[10]);
            EXPECT_EQ(Main.km[11], Main.km[10]);
        }
    }
}

// In the Earth–Moon mode the Earth and the Moon lie about their barycentre (slot 3 before the split):
// their centre of mass stays where the barycentre was, in positions and velocities, with either split.
TEST_F(InitialStateTest, EarthMoonSplitAboutTheBarycentre)
{
    for (bool bary : {false, true}) {
        SCOPED_TRACE(bary);
        Load(ElementSet::Dox0, true);
        ASSERT_TRUE(InitialDataFromElements(false, false, false));
        const Vec6 barycentre = Initial(3);
        // The Moon's vector about the Earth from its elements, as the split receives it.
        Main.Nobj = 10;
        ASSERT_TRUE(ElemToPos());
        const double rx = Main.X[10], ry = Main.Y[10], rz = Main.Z[10];

        ASSERT_TRUE(InitialDataFromElements(false, true, bary));
        EXPECT_EQ(Main.kodMoon, 1);
        EXPECT_EQ(Main.kodBary, bary ? 2 : 1);
        const Vec6 moon = Initial(11), earth = Initial(13);
        const double mM = Main.mPl[11], mE = Main.mPl[13];
        for (int c = 0; c < 6; ++c) {
            const double scale = c < 3 ? 1e-3 : 1e-9;  // within 1 mm and 1 nm/s
            EXPECT_NEAR((mM * moon[c] + mE * earth[c]) / (mM + mE), 0, scale) << c;
        }
        if (!bary) {  // the split keeps the element vector as the Moon relative to the Earth
            EXPECT_NEAR(moon[0] - earth[0], rx, 1e-6);
            EXPECT_NEAR(moon[1] - earth[1], ry, 1e-6);
            EXPECT_NEAR(moon[2] - earth[2], rz, 1e-6);
        }
        // Heliocentric: the Moon in slot 10, the Earth alone in slot 3; together at the barycentre.
        const Vec6 moonHelio = Initial(10), earthHelio = Initial(3);
        for (int c = 0; c < 6; ++c) {
            EXPECT_NEAR(moonHelio[c] - earthHelio[c], moon[c] - earth[c], 1e-6 * std::fabs(moon[c] - earth[c]) + 1e-9);
            EXPECT_NEAR((mM * moonHelio[c] + mE * earthHelio[c]) / (mM + mE), barycentre[c],
                        1e-12 * std::fabs(barycentre[c]) + 1e-3);
        }
        EXPECT_EQ(Main.mPl[3], Main.mPl[13]);
        EXPECT_EQ(Main.mPl[10], Main.mPl[11]);
        EXPECT_DOUBLE_EQ(Main.km[3], Main.mSol / Main.mPl[13]);
        EXPECT_EQ(Main.X[10], Main.X0[10]);
        EXPECT_EQ(Main.Ncentr, 13);
        // The current state of body 3 stays the barycentre.
        EXPECT_EQ(Main.X[3], barycentre[0]);
    }
}

// The Moon's elements go to slot 10 with the Earth-to-Moon ratio, reduced to one turn.
TEST_F(InitialStateTest, MoonInSlotTen)
{
    for (ElementSet set : {ElementSet::Dox0, ElementSet::JPL0, ElementSet::New0}) {
        SCOPED_TRACE(static_cast<int>(set));
        Load(set, true);
        EXPECT_EQ(Main.km[10], Main.km[11]);
        EXPECT_EQ(Main.mPl[10], Main.mPl[11]);
        for (double a : {Main.AlfaL[10], Main.AlfaP0[10], Main.AlfaU0[10]}) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 2 * Main.Pi);
        }
        EXPECT_EQ(Main.R0sr[10], Main.R0sr[11]);
        EXPECT_EQ(Main.Eks0[10], Main.Eks0[11]);
        EXPECT_LT(Main.km[10], 100);  // the Earth-to-Moon ratio, not the Sun's
    }
    Load(ElementSet::Dox0, true);
    EXPECT_DOUBLE_EQ(Main.km[10], 81.3);
}

// A mass ratio of 0 stops the computation; the masses of the lower bodies are already stored, nothing
// later is.
TEST_F(InitialStateTest, ZeroMassRatioStops)
{
    Load(ElementSet::Dox0, false);
    Main.km[5] = 0;
    Main.mPl[4] = Main.mPl[5] = Main.mPl[6] = 7;
    Main.X0[1] = 123;
    EXPECT_FALSE(InitialDataFromElements(false, false, false));
    EXPECT_DOUBLE_EQ(Main.mPl[4], Main.mSol / Main.km[4]);
    EXPECT_EQ(Main.mPl[5], 7);
    EXPECT_EQ(Main.mPl[6], 7);
    EXPECT_EQ(Main.X0[1], 123);
    // An orbit that is no ellipse stops it too.
    Load(ElementSet::Dox0, false);
    Main.Eks0[7] = 1.2;
    EXPECT_FALSE(InitialDataFromElements(false, false, false));
}

}  // namespace
