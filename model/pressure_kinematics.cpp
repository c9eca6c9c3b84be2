#include "model/pressure_kinematics.h"

#include <cmath>

#include "core/main_state.h"

namespace {

constexpr int kB = 11;  // bodies 0..10
constexpr int kP = 12;  // receiver slots of a source's row (slot 11 takes part in no pair)

// Geometry, trace velocity and line-of-sight speeds of source i and every receiver after the step; the
// rows of the pairs that interact are written.
__attribute__((always_inline)) inline void RowAfterStep(int i, bool retard, double ic, const double (&on)[kP])
{
    MainState& m = Main;
    const double xi = m.X[i], yi = m.Y[i], zi = m.Z[i];
    const double vxi = m.VX[i], vyi = m.VY[i], vzi = m.VZ[i];
    const double axi = retard ? m.AX[i] : 0.0, ayi = retard ? m.AY[i] : 0.0, azi = retard ? m.AZ[i] : 0.0;
    const bool accel = m.kodDX != 1;
    const double hx = accel ? axi : 0.0, hy = accel ? ayi : 0.0, hz = accel ? azi : 0.0;  // the T^2/2 term
    const double sx = vxi >= 0 ? 1.0 : -1.0, sy = vyi >= 0 ? 1.0 : -1.0, sz = vzi >= 0 ? 1.0 : -1.0;
    alignas(64) double px[kP], py[kP], pz[kP], dx[kP], dy[kP], dz[kP], r[kP], t[kP], ux[kP], uy[kP], uz[kP];
    alignas(64) double vi[kP], vk[kP];
    for (int k = 0; k < kP; ++k) {  // slot 11 of X .. VZ is a working slot: its lane is never written
        px[k] = m.X[k] - xi;
        py[k] = m.Y[k] - yi;
        pz[k] = m.Z[k] - zi;
        dx[k] = px[k];
        dy[k] = py[k];
        dz[k] = pz[k];
        r[k] = std::sqrt(px[k] * px[k] + py[k] * py[k] + pz[k] * pz[k]);
    }
    if (retard)
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < kP; ++k) {
                const double T = r[k] * ic, t2 = T * T / 2;
                dx[k] = T * vxi + px[k] - t2 * hx;
                dy[k] = T * vyi + py[k] - t2 * hy;
                dz[k] = T * vzi + pz[k] - t2 * hz;
                r[k] = std::sqrt(dx[k] * dx[k] + dy[k] * dy[k] + dz[k] * dz[k]);
            }
    for (int k = 0; k < kP; ++k) {
        const double inv = 1 / (on[k] != 0 ? r[k] : 1.0);  // a pair without pull: a finite stand-in
        const double T = r[k] * ic;
        t[k] = T;
        ux[k] = vxi - T * axi;
        uy[k] = vyi - T * ayi;
        uz[k] = vzi - T * azi;
        vi[k] = (sx * std::fabs(ux[k]) * dx[k] + sy * std::fabs(uy[k]) * dy[k] + sz * std::fabs(uz[k]) * dz[k]) * inv;
        vk[k] = (m.VX[k] * dx[k] + m.VY[k] * dy[k] + m.VZ[k] * dz[k]) * inv;
    }
    // Only the pairs that interact are written (the others keep what they hold).
    auto put = [&on](double* row, const double* v) {
        for (int k = 0; k < kP; ++k) {
            const double old = row[k];
            row[k] = on[k] != 0 ? v[k] : old;
        }
    };
    double ro[kP];
    for (int k = 0; k < kP; ++k) ro[k] = std::sqrt(dx[k] * dx[k] + dy[k] * dy[k]);
    put(&m.DXrel(i, 0), dx);
    put(&m.DYrel(i, 0), dy);
    put(&m.DZrel(i, 0), dz);
    put(&m.RoRel(i, 0), ro);
    put(&m.Rik(i, 0), r);
    put(&m.Tik(i, 0), t);
    put(&m.VXsled(i, 0), ux);
    put(&m.VYsled(i, 0), uy);
    put(&m.VZsled(i, 0), uz);
    put(&m.dVi(i, 0), vi);
    put(&m.dVk(i, 0), vk);
}

// Rates of the pairs of source i by differences over the step, kept for the next step and predicted for it.
__attribute__((always_inline)) inline void RowRates(int i, bool sameStep, bool stagesRan, const double (&on)[kP])
{
    MainState& m = Main;
    const double h = m.dT;
    double* dVi = &m.dVi(i, 0);
    double* dVk = &m.dVk(i, 0);
    double* viP = &m.dViPred(i, 0);
    double* vkP = &m.dVkPred(i, 0);
    double* viDt = &m.dViDt(i, 0);
    double* vkDt = &m.dVkDt(i, 0);
    double* viDtP = &m.dViDtPred(i, 0);
    double* vkDtP = &m.dVkDtPred(i, 0);
    double* vi2 = &m.d2ViDt(i, 0);
    double* vk2 = &m.d2VkDt(i, 0);
    double* dRdt = &m.dRdt(i, 0);
    double* d2Rdt2 = &m.d2Rdt2(i, 0);
    const bool predict = m.flagDRdt == 0, middle = m.flagDRdt == 1;
    alignas(64) double iDtA[kP], kDtA[kP], i2A[kP], k2A[kP];
    for (int k = 0; k < kP; ++k) {
        iDtA[k] = viDt[k];
        kDtA[k] = vkDt[k];
        i2A[k] = vi2[k];
        k2A[k] = vk2[k];
    }
    if (sameStep) {
        for (int k = 0; k < kP; ++k) {
            iDtA[k] = (dVi[k] - viP[k]) / h;
            kDtA[k] = (dVk[k] - vkP[k]) / h;
            i2A[k] = (iDtA[k] - viDtP[k]) / h;
            k2A[k] = (kDtA[k] - vkDtP[k]) / h;
        }
    } else if (stagesRan) {
        // The rates the last stage of the step worked out carry over a change of the step.
        for (int k = 0; k < kP; ++k) {
            iDtA[k] = i2A[k] * (3 * h / 2) + viDtP[k];
            kDtA[k] = k2A[k] * (3 * h / 2) + vkDtP[k];
        }
    }
    for (int k = 0; k < kP; ++k) {
        const bool o = on[k] != 0;
        const double iDt = iDtA[k], kDt = kDtA[k], i2 = i2A[k], k2 = k2A[k];
        const double iP = dVi[k], kP_ = dVk[k];
        const double vi = predict ? iP + h * iDt / 2 : iP;
        const double vk = predict ? kP_ + h * kDt / 2 : kP_;
        const double niDt = predict ? iDt + h * i2 : (middle ? iDt + h * i2 / 2 : iDt);
        const double nkDt = predict ? kDt + h * k2 : (middle ? kDt + h * k2 / 2 : kDt);
        const double o2i = vi2[k], o2k = vk2[k], oiP = viP[k], okP = vkP[k], oiDtP = viDtP[k], okDtP = vkDtP[k];
        const double oVi = dVi[k], oVk = dVk[k], oiDt = viDt[k], okDt = vkDt[k], oR = dRdt[k], oR2 = d2Rdt2[k];
        vi2[k] = o ? i2 : o2i;
        vk2[k] = o ? k2 : o2k;
        viP[k] = o ? iP : oiP;
        vkP[k] = o ? kP_ : okP;
        viDtP[k] = o ? iDt : oiDtP;
        vkDtP[k] = o ? kDt : okDtP;
        dVi[k] = o ? vi : oVi;
        dVk[k] = o ? vk : oVk;
        viDt[k] = o ? niDt : oiDt;
        vkDt[k] = o ? nkDt : okDt;
        dRdt[k] = o ? vk - vi : oR;
        d2Rdt2[k] = o ? nkDt - niDt : oR2;
    }
}

// Liénard–Wiechert: the rate of the acceleration of source l and the trace accelerations of its pairs.
__attribute__((always_inline)) inline void TraceAccelerations(int l, bool sameStep, const double (&on)[kP])
{
    MainState& m = Main;
    const double h = m.dT;
    if (sameStep) {
        m.dAXdt[l] = (m.AX[l] - m.AXpred[l]) / h;
        m.dAYdt[l] = (m.AY[l] - m.AYpred[l]) / h;
        m.dAZdt[l] = (m.AZ[l] - m.AZpred[l]) / h;
    }
    m.AXpred[l] = m.AX[l];
    m.AYpred[l] = m.AY[l];
    m.AZpred[l] = m.AZ[l];
    const double sx = m.VX[l] >= 0 ? 1.0 : -1.0, sy = m.VY[l] >= 0 ? 1.0 : -1.0, sz = m.VZ[l] >= 0 ? 1.0 : -1.0;
    for (int r = 0; r < kB; ++r) {
        if (on[r] == 0) continue;
        const double T = m.Tik(l, r);
        m.AXsled(l, r) = m.AXsled0(l, r) = m.AX[l] - T * m.dAXdt[l];
        m.AYsled(l, r) = m.AYsled0(l, r) = m.AY[l] - T * m.dAYdt[l];
        m.AZsled(l, r) = m.AZsled0(l, r) = m.AZ[l] - T * m.dAZdt[l];
        if (m.flagDRdt == 0) {
            const double vx = m.VXsled(l, r) + h * m.AX[l] / 2;
            const double vy = m.VYsled(l, r) + h * m.AY[l] / 2;
            const double vz = m.VZsled(l, r) + h * m.AZ[l] / 2;
            m.VXzap(l, r) = vx;
            m.VYzap(l, r) = vy;
            m.VZzap(l, r) = vz;
            m.AXsled(l, r) += h * m.dAXdt[l] / 2;
            m.AYsled(l, r) += h * m.dAYdt[l] / 2;
            m.AZsled(l, r) += h * m.dAZdt[l] / 2;
            m.Vzap(l, r) = std::sqrt(vx * vx + vy * vy + vz * vz);
        }
        const double R = m.Rik(l, r);
        m.dAi(l, r) = (sx * std::fabs(m.AXsled(l, r)) * m.DXrel(l, r) + sy * std::fabs(m.AYsled(l, r)) * m.DYrel(l, r) +
                       sz * std::fabs(m.AZsled(l, r)) * m.DZrel(l, r)) /
                      R;
    }
}

__attribute__((target_clones("avx2", "default"))) void AllRows()
{
    MainState& m = Main;
    const bool retard = m.kodVgr == 1 && m.kodDX > 0;
    const bool sameStep = m.dT == m.dTprev;
    const bool stagesRan = m.kodOTO != 1 && m.kodVgr != 0 && m.flagDRdt == 1 && m.flagD2R == 1;
    const double ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    for (int i = 0; i < kB; ++i) {
        double on[kP] = {};  // 1 for a pair that interacts
        for (int k = 0; k < kB; ++k) on[k] = k != i && m.PairOn(i, k) != 0 ? 1.0 : 0.0;
        RowAfterStep(i, retard, ic, on);
        RowRates(i, sameStep, stagesRan, on);
        if (m.kodPgr == 5) TraceAccelerations(i, sameStep, on);
    }
}

}  // namespace

void PressureKinematics()
{
    AllRows();
    Main.dTprev = Main.dT;
}
