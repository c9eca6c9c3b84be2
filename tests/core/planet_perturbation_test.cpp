// The planets' periodic perturbation in longitude against two hand-worked cases, with the angles reduced
// across whole turns and below zero.
#include <gtest/gtest.h>

#include <cmath>

#include "core/main_state.h"
#include "core/planet_perturbation.h"
#include "core/startup.h"
#include "core/stat_state.h"

TEST(PlanetPerturbation, HandWorkedCases)
{
    struct Case {
        double L, P, Lp, Pp;  // degrees, as the elements hold them (any number of turns)
        double shift;         // degrees
    };
    // Coefficients c_k = k. First case: M = 90, D = 60, M' = 30 degrees, so the sines are -1/2, s, s, 1/2,
    // -s, 0, -1/2, -1 (s = sqrt(3)/2) and the terms add up to -1/2 + 2s + 3s + 2 - 5s + 0 - 7/2 - 8 = -10.
    // Second case: M = 30 - 300 = 90, M' = -30 = 330, D = 30 - 330 = 60 degrees: the sines -1/2, s, s, -1/2,
    // -s, s, -1/2, -1/2, the sum -1/2 + 2s + 3s - 2 - 5s + 6s - 7/2 - 4 = -10 + 6s.
    const Case cases[] = {{90 + 3 * 360, 0, 30, -720, -10}, {30, 300, -30, 0, -10 + 3 * std::sqrt(3.0)}};
    for (const Case& c : cases) {
        Main = {};
        Stat = {};
        InitConstants();
        const double rad = Main.kUgol;
        Main.AlfaL[1] = c.L / rad, Main.AlfaP0[1] = c.P / rad;
        Main.AlfaL[2] = c.Lp / rad, Main.AlfaP0[2] = c.Pp / rad;
        for (int k = 1; k <= 8; ++k)
            Main.KvozPl(1, 10 + k) = k;
        EXPECT_NEAR(PlanetPerturbation(1, 2, 1, 10), c.shift, 1e-9) << c.L << " " << c.Lp;
    }
}
