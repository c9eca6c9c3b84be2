/*
 * Evaluates the stage's accelerations from Yint in one bulk pass, then goes through the ordered
 * pairs again to fill the tables of separations, distances and pair accelerations.
 */
#include "model/diffur_oto.h"

#include <cmath>

#include "core/main_state.h"
#include "model/diffur.h"
#include "model/oto_pair.h"

void DiffurOTO()
{
    MainState& m = Main;
    UnpackStage();
    const FlatBodies s = FlatFromState(m.Yint);
    PrepareStages();
    FlatAccel a;
    OtoAccelerations(s, a);
    StoreStageAccelerations(a);

    // The pair tables, from the same pair formula.
    const double ic2 = 1 / (m.Vgr * m.Vgr);
    for (int i = 0; i < kBodies; ++i)
        for (int k = 0; k < kBodies; ++k) {
            if (k == i) continue;
            const double gmI = m.gamma * m.mPl[i];
            // With the pair switched off gmS is 0, so OtoPair works with R = 1 and yields zero
            // accelerations even for coincident bodies.
            const OtoPairIn<> p = OtoPairOf(s, i, k, m.PairOn(i, k) != 0 ? gmI : 0.0, gmI, m.gamma * m.mPl[k], ic2);
            m.DXrel(i, k) = p.Dx;
            m.DYrel(i, k) = p.Dy;
            m.DZrel(i, k) = p.Dz;
            m.RoRel(i, k) = std::sqrt(p.Dx * p.Dx + p.Dy * p.Dy);
            // Worked out from D because p.R is 1 for a switched-off pair.
            m.Rik(i, k) = std::sqrt(p.Dx * p.Dx + p.Dy * p.Dy + p.Dz * p.Dz);
            double fx, fy, fz;
            OtoPair(p, fx, fy, fz);
            m.FXik(i, k) = fx;
            m.FYik(i, k) = fy;
            m.FZik(i, k) = fz;
        }
}
