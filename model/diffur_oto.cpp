#include "model/diffur_oto.h"

#include <cmath>

#include "core/main_state.h"
#include "model/diffur.h"
#include "model/oto_pair.h"

namespace {

constexpr int kB = 11;
constexpr int kVel = 3 * kB;

}  // namespace

void DiffurOTO()
{
    MainState& m = Main;
    FlatBodies s{};
    for (int b = 0; b < kB; ++b) {
        s.x[b] = m.X[b] = m.Yint[b];
        s.y[b] = m.Y[b] = m.Yint[kB + b];
        s.z[b] = m.Z[b] = m.Yint[2 * kB + b];
        s.vx[b] = m.VX[b] = m.Yint[kVel + b];
        s.vy[b] = m.VY[b] = m.Yint[kVel + kB + b];
        s.vz[b] = m.VZ[b] = m.Yint[kVel + 2 * kB + b];
    }
    for (int j = 0; j < kVel; ++j) m.Fint[j] = m.Yint[kVel + j];

    PrepareStages();
    FlatAccel a;
    OtoAccelerations(s, a);
    for (int b = 0; b < kB; ++b) {
        m.Fint[kVel + b] = a.x[b];
        m.Fint[kVel + kB + b] = a.y[b];
        m.Fint[kVel + 2 * kB + b] = a.z[b];
    }

    // The pair tables, from the same pair formula.
    const double c2 = m.Vgr * m.Vgr;
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            OtoPairIn p;
            p.Dx = m.X[k] - m.X[i];
            p.Dy = m.Y[k] - m.Y[i];
            p.Dz = m.Z[k] - m.Z[i];
            const double r2 = p.Dx * p.Dx + p.Dy * p.Dy + p.Dz * p.Dz;
            const bool on = m.PairOn(i, k) != 0;
            m.DXrel(i, k) = p.Dx;
            m.DYrel(i, k) = p.Dy;
            m.DZrel(i, k) = p.Dz;
            m.RoRel(i, k) = std::sqrt(p.Dx * p.Dx + p.Dy * p.Dy);
            m.Rik(i, k) = std::sqrt(r2);
            p.r2s = on ? r2 : 1.0;
            p.R = std::sqrt(p.r2s);
            p.vix = m.VX[i];
            p.viy = m.VY[i];
            p.viz = m.VZ[i];
            p.vkx = m.VX[k];
            p.vky = m.VY[k];
            p.vkz = m.VZ[k];
            p.gmSource = m.gamma * m.mPl[i];
            p.gmS = on ? p.gmSource : 0.0;
            p.gmK = m.gamma * m.mPl[k];
            p.c2 = c2;
            double fx, fy, fz;
            OtoPair(p, fx, fy, fz);
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
        }
}
