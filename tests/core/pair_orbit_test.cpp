// What the two-body layer gives every check alike: the longitude windows, the two rules for the
// longitude of a passage, and Newton's pull along a coordinate axis.
#include <gtest/gtest.h>

#include <cmath>

#include "core/pair_orbit.h"

TEST(PairOrbit, LongitudeWindowsAndPassages)
{
    struct Window {
        double L, lo, hi;
        bool inside;
    };
    // A perihelion at 10 degrees opens its first window from 325 to 55, across 0.
    const Window windows[] = {{350, 325, 55, true},   {40, 325, 55, true},   {100, 325, 55, false},
                              {325, 325, 55, true},   {55, 325, 55, true},   {200, 100, 300, true},
                              {99.9, 100, 300, false}, {300, 100, 300, true}, {0, 359, 0, true},
                              {10, 5, 15, true},      {20, 5, 15, false},    {359.5, 359, 1, true},
                              {0.5, 359, 1, true},    {180, 359, 1, false},  {5, 5, 15, true}};
    for (const Window& w : windows)
        EXPECT_EQ(InLongitudeWindow(w.L, w.lo, w.hi), w.inside) << w.L << " in " << w.lo << ".." << w.hi;

    struct Passage {
        PassageMean rule;
        double previous, L, mean;
    };
    const PassageMean one = PassageMean::OneTurn, zero = PassageMean::AcrossZero;
    const Passage passages[] = {
        {one, 359.8, 0.2, 0}, {one, 10.2, 10.4, 10.3}, {one, 0.2, 359.8, 0},
        // Across 0 with the mean below it: reduced to one turn.
        {one, 358, 0.5, 359.25}, {one, 0.5, 358, 359.25}, {one, 1, 358.4, 359.7},
        // The same steps by the other rule: across 0 but not reduced.
        {zero, 359.8, 0.2, 0}, {zero, 10.2, 10.4, 10.3}, {zero, 359.9, 0.1, 0}, {zero, 359.8, 0.3, 0.05},
        {zero, 358, 0.5, -0.75}, {zero, 1, 358.4, -0.3}};
    for (const Passage& p : passages) {
        const double got = PassageLongitude(p.rule, p.previous, p.L);
        EXPECT_NEAR(got, p.mean, 1e-9) << p.previous << " " << p.L;
        if (p.rule == one) {
            EXPECT_GE(got, 0);
            EXPECT_LT(got, 360);
        }
    }
}

// The pull on b straight above c on the y axis (dx = 0) points back to c, with the momentum of the pair kept.
TEST(PairOrbit, PullOnTheYAxis)
{
    const double G = 6.67259e-11, mb = 7.3e22, mc = 6e24;
    PairState y{}, f{};
    y[5] = 4e8;  // b at (0, 4e8, 0)
    y[10] = 1000;
    ASSERT_TRUE(PairPull(y, f, mb, mc, G));
    const double g = G * mc / 1.6e17;
    EXPECT_EQ(f[4], 1000);
    EXPECT_EQ(f[10], 0);
    EXPECT_NEAR(f[11], -g, 1e-12 * g);
    EXPECT_EQ(f[12], 0);
    EXPECT_NEAR(f[8] * mc, -f[11] * mb, 1e-9 * g * mb);
    // At one point there is no direction.
    y[5] = 0;
    EXPECT_FALSE(PairPull(y, f, mb, mc, G));
}
