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
    const FlatBodies s = FlatFromState(m.Yint);
    for (int b = 0; b < kB; ++b) {
        m.X[b] = s.x[b];
        m.Y[b] = s.y[b];
        m.Z[b] = s.z[b];
        m.VX[b] = s.vx[b];
        m.VY[b] = s.vy[b];
        m.VZ[b] = s.vz[b];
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
    const double ic2 = 1 / (m.Vgr * m.Vgr);
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            const double gmI = m.gamma * m.mPl[i];
            const OtoPairIn<> p = OtoPairOf(s, i, k, m.PairOn(i, k) != 0 ? gmI : 0.0, gmI, m.gamma * m.mPl[k], ic2);
            m.DXrel(i, k) = p.Dx;
            m.DYrel(i, k) = p.Dy;
            m.DZrel(i, k) = p.Dz;
            m.RoRel(i, k) = std::sqrt(p.Dx * p.Dx + p.Dy * p.Dy);
            m.Rik(i, k) = std::sqrt(p.Dx * p.Dx + p.Dy * p.Dy + p.Dz * p.Dz);
            double fx, fy, fz;
            OtoPair(p, fx, fy, fz);
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
        }
}
