/*
 * Turns velocity signs and pair directions into angles whose differences give the projections on
 * the line between two bodies. The reference angles and the pair's Alfaik and Bettaik must be
 * current before PressureAngleDifferences runs.
 */
#include "model/pressure.h"

#include <cmath>

#include "core/main_state.h"
#include "model/diffur.h"

namespace {

// One turn is enough for reference angles within 0 to 3pi/2 and Alfaik in (0, 2pi]: 0 - 3pi/2
// becomes pi/2.
double Wrap(double a, double pi)
{
    if (a > pi) a -= 2 * pi;
    if (a < -pi) a += 2 * pi;
    return a;
}

}  // namespace

void PressureReferenceAngles()
{
    MainState& m = Main;
    const double pi = m.Pi;
    for (int b = 0; b < kBodies; ++b) {
        m.AlfaVX[b] = m.VX[b] >= 0 ? 0.0 : pi;
        m.AlfaVY[b] = m.VY[b] >= 0 ? pi / 2 : 3 * pi / 2;
        m.BettaVZ[b] = m.VZ[b] >= 0 ? pi / 2 : -pi / 2;
    }
}

double PressureAzimuth(double alfa, double dx, double dy)
{
    const double pi = Main.Pi;
    // For dx = 1, dy = -1 the principal value -pi/4 becomes 7pi/4; dy = 0 gives 2pi, not 0.
    if (dx > 0 && dy <= 0) return alfa + 2 * pi;
    if (dx < 0) return alfa + pi;
    return alfa;
}

void PressureAngleDifferences(int i, int k)
{
    MainState& m = Main;
    const double pi = m.Pi;
    const double alfa = m.Alfaik(i, k), beta = m.Bettaik(i, k);
    m.dAlfaVXi(i, k) = Wrap(m.AlfaVX[i] - alfa, pi);
    m.dAlfaVYi(i, k) = Wrap(m.AlfaVY[i] - alfa, pi);
    m.dAlfaVXk(i, k) = Wrap(m.AlfaVX[k] - alfa, pi);
    m.dAlfaVYk(i, k) = Wrap(m.AlfaVY[k] - alfa, pi);
    m.dBettaVZi(i, k) = m.BettaVZ[i] - beta;
    m.dBettaVZk(i, k) = m.BettaVZ[k] - beta;
}
