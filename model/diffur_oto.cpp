#include "model/diffur_oto.h"

#include <cmath>

#include "core/main_state.h"

void DiffurOTO()
{
    constexpr int kB = 11;
    constexpr int kVel = 3 * kB;
    MainState& m = Main;
    for (int b = 0; b < kB; ++b) {
        m.X[b] = m.Yint[b];
        m.Y[b] = m.Yint[kB + b];
        m.Z[b] = m.Yint[2 * kB + b];
        m.VX[b] = m.Yint[kVel + b];
        m.VY[b] = m.Yint[kVel + kB + b];
        m.VZ[b] = m.Yint[kVel + 2 * kB + b];
    }
    for (int j = 0; j < kVel; ++j) m.Fint[j] = m.Yint[kVel + j];

    const double G = m.gamma;
    const double c2 = m.Vgr * m.Vgr;
    double ax[kB] = {}, ay[kB] = {}, az[kB] = {};
    for (int i = 0; i < kB; ++i) {
        const double vix = m.VX[i], viy = m.VY[i], viz = m.VZ[i];
        const double vi2 = vix * vix + viy * viy + viz * viz;
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            const double dx = m.X[k] - m.X[i], dy = m.Y[k] - m.Y[i], dz = m.Z[k] - m.Z[i];
            const double ro = std::sqrt(dy * dy + dx * dx);
            const double r = std::sqrt(dz * dz + ro * ro);
            m.DXrel(i, k) = dx;
            m.DYrel(i, k) = dy;
            m.DZrel(i, k) = dz;
            m.RoRel(i, k) = ro;
            m.Rik(i, k) = r;

            const double vkx = m.VX[k], vky = m.VY[k], vkz = m.VZ[k];
            const double A = m.PairOn(i, k) * G * m.mPl[i] / (r * r * r);
            const double dv = dx * vix + dy * viy + dz * viz;
            const double B = G * (4 * m.mPl[i] + 5 * m.mPl[k]) / r - (vkx * vkx + vky * vky + vkz * vkz) - 2 * vi2 +
                             4 * (vkx * vix + vky * viy + vkz * viz) + 1.5 * dv * dv / (r * r);
            const double C = dx * (4 * vkx - 3 * vix) + dy * (4 * vky - 3 * viy) + dz * (4 * vkz - 3 * viz);
            const double fx = (A / c2) * ((vkx - vix) * C + B * dx) - A * dx;
            const double fy = (A / c2) * ((vky - viy) * C + B * dy) - A * dy;
            const double fz = (A / c2) * ((vkz - viz) * C + B * dz) - A * dz;
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
            ax[k] += fx;
            ay[k] += fy;
            az[k] += fz;
        }
    }
    for (int b = 0; b < kB; ++b) {
        m.Fint[kVel + b] = ax[b];
        m.Fint[kVel + kB + b] = ay[b];
        m.Fint[kVel + 2 * kB + b] = az[b];
    }
}
