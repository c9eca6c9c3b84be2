#include "model/pressure_kinematics.h"

#include <cmath>

#include "core/main_state.h"

namespace {

constexpr int kB = 11;  // bodies 0..10
constexpr int kP = 12;  // receiver slots of a source's row (slot 11 takes part in no pair)

// Geometry, trace velocity and line-of-sight speeds of source i and every receiver after the step; the
// rows of the pairs that interact are written.
void RowAfterStep(int i, bool retard, double ic, const bool (&on)[kP])
{
    MainState& m = Main;
    const bool accel = m.kodDX != 1;
    const double xi = m.X[i], yi = m.Y[i], zi = m.Z[i];
    const double vxi = m.VX[i], vyi = m.VY[i], vzi = m.VZ[i];
    const double axi = retard ? m.AX[i] : 0.0, ayi = retard ? m.AY[i] : 0.0, azi = retard ? m.AZ[i] : 0.0;
    const double sx = vxi >= 0 ? 1.0 : -1.0, sy = vyi >= 0 ? 1.0 : -1.0, sz = vzi >= 0 ? 1.0 : -1.0;
    double dx[kP], dy[kP], dz[kP], r[kP], t[kP], ux[kP], uy[kP], uz[kP], vi[kP], vk[kP];
    for (int k = 0; k < kP; ++k) {
        const double xk = k < kB ? m.X[k] : xi + 1, yk = k < kB ? m.Y[k] : yi, zk = k < kB ? m.Z[k] : zi;
        const double px = xk - xi, py = yk - yi, pz = zk - zi;
        double ex = px, ey = py, ez = pz;
        double rr = std::sqrt(ex * ex + ey * ey + ez * ez);
        if (retard)
            for (int pass = 0; pass < 2; ++pass) {
                const double T = rr * ic;
                ex = T * vxi + px;
                ey = T * vyi + py;
                ez = T * vzi + pz;
                if (accel) {
                    const double t2 = T * T / 2;
                    ex -= t2 * axi;
                    ey -= t2 * ayi;
                    ez -= t2 * azi;
                }
                rr = std::sqrt(ex * ex + ey * ey + ez * ez);
            }
        const double rs = on[k] ? rr : 1.0;  // a pair without pull: finite stand-ins
        const double T = rr * ic;
        dx[k] = ex;
        dy[k] = ey;
        dz[k] = ez;
        r[k] = rr;
        t[k] = T;
        ux[k] = vxi - T * axi;
        uy[k] = vyi - T * ayi;
        uz[k] = vzi - T * azi;
        const double vxk = k < kB ? m.VX[k] : 0.0, vyk = k < kB ? m.VY[k] : 0.0, vzk = k < kB ? m.VZ[k] : 0.0;
        vi[k] = (sx * std::fabs(ux[k]) * ex + sy * std::fabs(uy[k]) * ey + sz * std::fabs(uz[k]) * ez) / rs;
        vk[k] = (vxk * ex + vyk * ey + vzk * ez) / rs;
    }
    // Only the pairs that interact are written (the others keep what they hold).
    auto put = [&on](double* row, const double* v) {
        for (int k = 0; k < kP; ++k) row[k] = on[k] ? v[k] : row[k];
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
void RowRates(int i, bool sameStep, bool stagesRan, const bool (&on)[kP])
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
    for (int k = 0; k < kP; ++k) {
        const bool o = on[k];
        double iDt = viDt[k], kDt = vkDt[k], i2 = vi2[k], k2 = vk2[k];
        if (sameStep) {
            iDt = (dVi[k] - viP[k]) / h;
            kDt = (dVk[k] - vkP[k]) / h;
            i2 = (iDt - viDtP[k]) / h;
            k2 = (kDt - vkDtP[k]) / h;
        } else if (stagesRan) {
            // The rates the last stage of the step worked out carry over a change of the step.
            iDt = i2 * (3 * h / 2) + viDtP[k];
            kDt = k2 * (3 * h / 2) + vkDtP[k];
        }
        const double iP = dVi[k], kP_ = dVk[k];
        double vi = iP, vk = kP_;
        if (predict) {
            vi = iP + h * iDt / 2;
            vk = kP_ + h * kDt / 2;
        }
        double niDt = iDt, nkDt = kDt;
        if (predict) {
            niDt = iDt + h * i2;
            nkDt = kDt + h * k2;
        }
        if (middle) {
            niDt = iDt + h * i2 / 2;
            nkDt = kDt + h * k2 / 2;
        }
        vi2[k] = o ? i2 : vi2[k];
        vk2[k] = o ? k2 : vk2[k];
        viP[k] = o ? iP : viP[k];
        vkP[k] = o ? kP_ : vkP[k];
        viDtP[k] = o ? iDt : viDtP[k];
        vkDtP[k] = o ? kDt : vkDtP[k];
        dVi[k] = o ? vi : dVi[k];
        dVk[k] = o ? vk : dVk[k];
        viDt[k] = o ? niDt : viDt[k];
        vkDt[k] = o ? nkDt : vkDt[k];
        dRdt[k] = o ? vk - vi : dRdt[k];
        d2Rdt2[k] = o ? nkDt - niDt : d2Rdt2[k];
    }
}

// Liénard–Wiechert: the rate of the acceleration of source l and the trace accelerations of its pairs.
void TraceAccelerations(int l, bool sameStep, const bool (&on)[kP])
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
        if (!on[r]) continue;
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

}  // namespace

void PressureKinematics()
{
    MainState& m = Main;
    const bool retard = m.kodVgr == 1 && m.kodDX > 0;
    const bool sameStep = m.dT == m.dTprev;
    const bool stagesRan = m.kodOTO != 1 && m.kodVgr != 0 && m.flagDRdt == 1 && m.flagD2R == 1;
    const double ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    for (int i = 0; i < kB; ++i) {
        bool on[kP] = {};
        for (int k = 0; k < kB; ++k) on[k] = k != i && m.PairOn(i, k) != 0;
        RowAfterStep(i, retard, ic, on);
        RowRates(i, sameStep, stagesRan, on);
        if (m.kodPgr == 5) TraceAccelerations(i, sameStep, on);
    }
    m.dTprev = m.dT;
}
