#include "model/diffur_oto.h"

#include <cmath>

#include "core/main_state.h"

namespace {

constexpr int kB = 11;
constexpr int kVel = 3 * kB;
constexpr int kSym = 55;

// The geometry of each unordered pair (i < k) once, then the two accelerations of the pair.
__attribute__((target_clones("avx512f", "avx2", "default"))) void PairAccelerations(double (&ax)[kB], double (&ay)[kB],
                                                                           double (&az)[kB])
{
    MainState& m = Main;
    double dx[kSym], dy[kSym], dz[kSym], ro[kSym], r[kSym];
    int p = 0;
    for (int i = 0; i < kB; ++i)
        for (int k = i + 1; k < kB; ++k, ++p) {
            dx[p] = m.X[k] - m.X[i];
            dy[p] = m.Y[k] - m.Y[i];
            dz[p] = m.Z[k] - m.Z[i];
        }
    for (int q = 0; q < kSym; ++q) {
        ro[q] = std::sqrt(dy[q] * dy[q] + dx[q] * dx[q]);
        r[q] = std::sqrt(dz[q] * dz[q] + ro[q] * ro[q]);
    }

    const double G = m.gamma;
    const double c2 = m.Vgr * m.Vgr;
    // Acceleration that source s gives receiver k, D being k minus s.
    auto pair = [&](int s, int k, double Dx, double Dy, double Dz, double R, double& fx, double& fy, double& fz) {
        if (m.PairOn(s, k) == 0) {  // no pull, also between bodies left out at one point
            fx = fy = fz = 0;
            return;
        }
        const double vix = m.VX[s], viy = m.VY[s], viz = m.VZ[s];
        const double vkx = m.VX[k], vky = m.VY[k], vkz = m.VZ[k];
        const double A = G * m.mPl[s] / (R * R * R);
        const double dv = Dx * vix + Dy * viy + Dz * viz;
        const double B = G * (4 * m.mPl[s] + 5 * m.mPl[k]) / R - (vkx * vkx + vky * vky + vkz * vkz) -
                         2 * (vix * vix + viy * viy + viz * viz) + 4 * (vkx * vix + vky * viy + vkz * viz) +
                         1.5 * dv * dv / (R * R);
        const double C = Dx * (4 * vkx - 3 * vix) + Dy * (4 * vky - 3 * viy) + Dz * (4 * vkz - 3 * viz);
        fx = (A / c2) * ((vkx - vix) * C + B * Dx) - A * Dx;
        fy = (A / c2) * ((vky - viy) * C + B * Dy) - A * Dy;
        fz = (A / c2) * ((vkz - viz) * C + B * Dz) - A * Dz;
    };

    p = 0;
    for (int i = 0; i < kB; ++i)
        for (int k = i + 1; k < kB; ++k, ++p) {
            m.DXrel(i, k) = dx[p];
            m.DYrel(i, k) = dy[p];
            m.DZrel(i, k) = dz[p];
            m.DXrel(k, i) = -dx[p];
            m.DYrel(k, i) = -dy[p];
            m.DZrel(k, i) = -dz[p];
            m.RoRel(i, k) = m.RoRel(k, i) = ro[p];
            m.Rik(i, k) = m.Rik(k, i) = r[p];
            double fx, fy, fz;
            pair(i, k, dx[p], dy[p], dz[p], r[p], fx, fy, fz);
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
            pair(k, i, -dx[p], -dy[p], -dz[p], r[p], fx, fy, fz);
            m.FXik(k, i) = fx;
            m.FYik(k, i) = fy;
            m.FZik(k, i) = fz;
        }
    // Each receiver's sum over its sources in the order of the sources.
    for (int k = 0; k < kB; ++k) {
        double sx = 0, sy = 0, sz = 0;
        for (int i = 0; i < kB; ++i) {
            if (i == k) continue;
            sx += m.FXik(i, k);
            sy += m.FYik(i, k);
            sz += m.FZik(i, k);
        }
        ax[k] = sx;
        ay[k] = sy;
        az[k] = sz;
    }
}

}  // namespace

void DiffurOTO()
{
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

    double ax[kB], ay[kB], az[kB];
    PairAccelerations(ax, ay, az);
    for (int b = 0; b < kB; ++b) {
        m.Fint[kVel + b] = ax[b];
        m.Fint[kVel + kB + b] = ay[b];
        m.Fint[kVel + 2 * kB + b] = az[b];
    }
}
