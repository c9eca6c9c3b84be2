// One backward count of the aberration without its window: the wrap of the components, and the zero
// distances that must fail the count instead of giving directions that are not.

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tools/aberration.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Aberration, WrapAngle)
{
    const struct {
        double in, out;
    } cases[] = {{-190, 170}, {190, -170}, {-180, -180}, {180, 180}, {0, 0}, {-20, -20}, {359, -1}, {-359, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapAngle(c.in), c.out) << c.in;
}

// An object whose retarded position falls on the Earth, and the Earth on the object itself.
TEST(Aberration, ZeroDistanceFailsTheCount)
{
    FreshSharedState();
    const double earth[3] = {1.4e11, -3e10, 1e6};
    Main.X[3] = Main.X0[3] = earth[0];
    Main.Y[3] = Main.Y0[3] = earth[1];
    Main.Z[3] = Main.Z0[3] = earth[2];
    Main.VX0[3] = 3e4;

    AberrIteration it;
    it.N = 10;  // a star typed at the Earth's position, at rest
    it.cPrime = Main.Vsv;
    Main.X0[10] = earth[0];
    Main.Y0[10] = earth[1];
    Main.Z0[10] = earth[2];
    EXPECT_FALSE(AberrIterate(it));
    EXPECT_FALSE(CheckedRelPos(3, 10));

    // Moved away, the same star gives a finite count; a speed of light of 0 does not.
    Main.X0[10] = earth[0] + 1e12;
    it.T = 0;
    EXPECT_TRUE(AberrIterate(it));
    EXPECT_TRUE(std::isfinite(it.AprL));
    EXPECT_EQ(it.AisL, 0);
    it.cPrime = 0;
    EXPECT_FALSE(AberrIterate(it));
}
