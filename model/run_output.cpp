/*
 * Works out how far a run's energy and angular momentum have drifted, turns its direction of time,
 * and gives a test run's response. The functions share Main: the percentages compare the sums
 * SystemEnergy last left there with E0sys and M0sys from the run's start, so SystemEnergy must run
 * first. Reversing time also turns the reference momentum, which keeps that comparison valid.
 */
#include "model/run_output.h"

#include <cmath>

#include "core/main_state.h"
#include "core/stat_state.h"
#include "model/diffur.h"

void SystemEnergy()
{
    MainState& m = Main;
    const int last = m.kodModel != 0 ? 10 : 9;
    auto speed = [&](int b) { return std::sqrt(m.VX[b] * m.VX[b] + m.VY[b] * m.VY[b] + m.VZ[b] * m.VZ[b]); };
    m.Vabs[0] = speed(0);
    m.MKDsys = 0;
    m.Esys = 0;
    m.Ekin = m.ObjOn[0] * m.mPl[0] * m.Vabs[0] * m.Vabs[0] / 2;
    for (int b = 1; b <= last; ++b) {
        const double dx = m.X[b] - m.X[0], dy = m.Y[b] - m.Y[0], dz = m.Z[b] - m.Z[0];
        m.DXrel(0, b) = dx;
        m.DYrel(0, b) = dy;
        m.DZrel(0, b) = dz;
        m.Rik(0, b) = std::sqrt(dx * dx + dy * dy + dz * dz);
        m.Vabs[b] = speed(b);
        m.MKDsys += ((m.VY[b] - m.VY[0]) * dx - (m.VX[b] - m.VX[0]) * dy) * m.ObjOn[b] * m.mPl[b];
        m.Ekin += m.ObjOn[b] * m.mPl[b] * m.Vabs[b] * m.Vabs[b] / 2;
        // This term is zero at the starting distance, so Esys begins as the kinetic energy alone,
        // just as E0sys does.
        if (m.ObjOn[b] == 1) m.Esys += (1 / m.Rcen0[b] - 1 / m.Rik(0, b)) * m.gamma * m.mPl[0] * m.mPl[b];
    }
    m.Esys += m.Ekin;
    if (m.flagEfull != 1) return;

    // Slot 16 gathers mass times position; slot 17 gathers mass times velocity in its X, Y, Z.
    for (int j = 16; j <= 17; ++j) m.X[j] = m.Y[j] = m.Z[j] = 0;
    for (int i = 1; i <= last; ++i)
        for (int j = 1; j <= last; ++j) {
            if (i == j) continue;
            const double dx = m.X[j] - m.X[i], dy = m.Y[j] - m.Y[i], dz = m.Z[j] - m.Z[i];
            m.DXrel(i, j) = dx;
            m.DYrel(i, j) = dy;
            m.DZrel(i, j) = dz;
            m.RoRel(i, j) = std::sqrt(dx * dx + dy * dy);
            m.Rik(i, j) = std::sqrt(m.RoRel(i, j) * m.RoRel(i, j) + dz * dz);
            // A pair that does not interact adds nothing (also when its bodies coincide).
            if (m.PairOn(i, j) == 1) m.Esys -= m.gamma * m.mPl[i] * m.mPl[j] / m.Rik(i, j) / 2;
        }
    for (int l = 0; l <= last; ++l) {
        const double w = m.ObjOn[l] * m.mPl[l];
        m.X[16] += w * m.X[l];
        m.Y[16] += w * m.Y[l];
        m.Z[16] += w * m.Z[l];
        m.X[17] += w * m.VX[l];
        m.Y[17] += w * m.VY[l];
        m.Z[17] += w * m.VZ[l];
    }
    // Without the flag, slot 14 keeps its earlier values and the momentum below is taken about
    // those.
    if (m.flagBaryCur == 1) {
        m.X[14] = m.X[16] / m.mSum;
        m.Y[14] = m.Y[16] / m.mSum;
        m.Z[14] = m.Z[16] / m.mSum;
        m.VX[14] = m.X[17] / m.mSum;
        m.VY[14] = m.Y[17] / m.mSum;
        m.VZ[14] = m.Z[17] / m.mSum;
    }
    m.MKDsys = 0;
    for (int j = 0; j <= last; ++j) {
        const double dx = m.X[j] - m.X[14], dy = m.Y[j] - m.Y[14], dz = m.Z[j] - m.Z[14];
        m.DXrel(14, j) = dx;
        m.DYrel(14, j) = dy;
        m.DZrel(14, j) = dz;
        m.MKDsys += ((m.VY[j] - m.VY[14]) * dx - (m.VX[j] - m.VX[14]) * dy) * m.ObjOn[j] * m.mPl[j];
    }
}

// Dividing by the signed start value makes growth in magnitude positive: -200 to -202 gives +1.
double EnergyPercent() { return (Main.Esys - Main.E0sys) * 100 / Main.E0sys; }
double MomentumPercent() { return (Main.MKDsys - Main.M0sys) * 100 / Main.M0sys; }

void ReverseTime(int16_t napr)
{
    MainState& m = Main;
    if (m.Napr != napr) {
        for (int i = kStateVel; i < kStateSize; ++i) {
            m.Yint[i] = -m.Yint[i];
            m.YintLow[i] = -m.YintLow[i];  // the low parts turn with the velocities they belong to
            // Negated too, so that it still matches Yint and the next step accepts the low parts.
            m.YintLowOf[i] = -m.YintLowOf[i];
        }
        // Momentum is linear in velocity and changes sign; E0sys, with squared speeds, does not.
        m.M0sys = -m.M0sys;
    }
    m.Napr = napr;
}

bool TestModeResponse()
{
    const int n = Stat.Nexp;
    if (n < 1 || n > kMaxRun) return false;
    const double ref[8] = {0, 100, 100, 100, 100, 1, Main.km5ref, Main.km2ref};
    double y = 0;
    for (int k = 1; k <= 7; ++k) {
        // A factor of 110 against 100 gives u = 0.1 and adds 0.11.
        const double u = (Stat.Xexp(k, n) - ref[k]) / ref[k];
        y += std::fabs(u) + u * u;
    }
    Stat.Yexp[static_cast<std::size_t>(n)] = y;
    return true;
}
