/*
 * Sums eight sine terms whose angles come from the elements of two bodies in Main and whose
 * coefficients stand side by side in one row of KvozPl.
 */
#include "core/planet_perturbation.h"

#include "core/kepler.h"
#include "core/main_state.h"

#include <cmath>

double PlanetPerturbation(int b, int p, int row, int first)
{
    const MainState& m = Main;
    auto deg = [&m](double rad) { return 360 * Frac(rad / (2 * m.Pi)); };
    // Brings a difference of two angles into one turn, so 10 - 350 gives 20, and converts it to
    // radians.
    auto arg = [&m](double d) { return (d < 0 ? d + 360 : d) / m.kUgol; };
    const auto ub = static_cast<std::size_t>(b), up = static_cast<std::size_t>(p);
    const double L = deg(m.AlfaL[ub]), P = deg(m.AlfaP0[ub]);
    const double Lp = deg(m.AlfaL[up]), Pp = deg(m.AlfaP0[up]);
    const double M = arg(L - P), D = arg(L - Lp), Mp = arg(Lp - Pp);
    auto c = [&m, row, first](int k) { return m.KvozPl(row, first + k); };
    return c(1) * std::sin(M - 2 * D) + c(2) * std::sin(2 * D) + c(3) * std::sin(D) + c(4) * std::sin(Mp) +
           c(5) * std::sin(2 * D - 2 * M) + c(6) * std::sin(2 * D - M - Mp) + c(7) * std::sin(M + 2 * D) +
           c(8) * std::sin(Mp - 2 * D);
}
