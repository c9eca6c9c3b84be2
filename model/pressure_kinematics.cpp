#include "model/pressure_kinematics.h"

#include <cmath>

#include "core/main_state.h"
#include "model/pressure.h"

namespace {

constexpr int kB = 11;  // bodies 0..10

void SetGeometry(int i, int k, double dx, double dy, double dz)
{
    MainState& m = Main;
    m.DXrel(i, k) = dx;
    m.DYrel(i, k) = dy;
    m.DZrel(i, k) = dz;
    const double ro = std::sqrt(dx * dx + dy * dy);
    m.RoRel(i, k) = ro;
    const double r = std::sqrt(ro * ro + dz * dz);
    m.Rik(i, k) = r;
    m.Tik(i, k) = m.Vgr != 0 ? r / m.Vgr : 0.0;
}

// Geometry, trace velocity and line-of-sight speeds of pair (i, k) after the step.
void PairAfterStep(int i, int k, bool retard)
{
    MainState& m = Main;
    const double px = m.X[k] - m.X[i], py = m.Y[k] - m.Y[i], pz = m.Z[k] - m.Z[i];
    SetGeometry(i, k, px, py, pz);
    if (retard) {
        const bool accel = m.kodDX != 1;
        for (int pass = 0; pass < 2; ++pass) {
            const double T = m.Tik(i, k);
            double dx = T * m.VX[i] + px, dy = T * m.VY[i] + py, dz = T * m.VZ[i] + pz;
            if (accel) {
                const double t2 = T * T / 2;
                dx -= t2 * m.AX[i];
                dy -= t2 * m.AY[i];
                dz -= t2 * m.AZ[i];
            }
            SetGeometry(i, k, dx, dy, dz);
        }
    }
    const double dx = m.DXrel(i, k), dy = m.DYrel(i, k);
    m.Bettaik(i, k) = std::atan(m.DZrel(i, k) / m.RoRel(i, k));
    double alfa = dy >= 0 ? m.Pi / 2 : 3 * m.Pi / 2;
    if (dx != 0) alfa = std::atan(dy / dx);
    m.Alfaik(i, k) = PressureAzimuth(alfa, dx, dy);
    PressureAngleDifferences(i, k);

    double vx = m.VX[i], vy = m.VY[i], vz = m.VZ[i];
    if (retard) {
        const double T = m.Tik(i, k);
        vx -= T * m.AX[i];
        vy -= T * m.AY[i];
        vz -= T * m.AZ[i];
    }
    m.VXsled(i, k) = vx;
    m.VYsled(i, k) = vy;
    m.VZsled(i, k) = vz;

    const double cb = std::fabs(std::cos(m.Bettaik(i, k)));
    m.dVZi(i, k) = std::cos(m.dBettaVZi(i, k)) * std::fabs(vz);
    m.dVXi(i, k) = cb * std::cos(m.dAlfaVXi(i, k)) * std::fabs(vx);
    m.dVYi(i, k) = cb * std::cos(m.dAlfaVYi(i, k)) * std::fabs(vy);
    m.dVZk(i, k) = std::cos(m.dBettaVZk(i, k)) * std::fabs(m.VZ[k]);
    m.dVXk(i, k) = cb * std::cos(m.dAlfaVXk(i, k)) * std::fabs(m.VX[k]);
    m.dVYk(i, k) = cb * std::cos(m.dAlfaVYk(i, k)) * std::fabs(m.VY[k]);
    m.dVi(i, k) = m.dVZi(i, k) + m.dVXi(i, k) + m.dVYi(i, k);
    m.dVk(i, k) = m.dVZk(i, k) + m.dVXk(i, k) + m.dVYk(i, k);
}

// Rates of the pair by differences over the step, kept for the next step and predicted for it.
void PairRates(int i, int k, bool sameStep)
{
    MainState& m = Main;
    const double h = m.dT;
    if (sameStep) {
        m.dViDt(i, k) = (m.dVi(i, k) - m.dViPred(i, k)) / h;
        m.dVkDt(i, k) = (m.dVk(i, k) - m.dVkPred(i, k)) / h;
        m.d2ViDt(i, k) = (m.dViDt(i, k) - m.dViDtPred(i, k)) / h;
        m.d2VkDt(i, k) = (m.dVkDt(i, k) - m.dVkDtPred(i, k)) / h;
    }
    m.dViPred(i, k) = m.dVi(i, k);
    m.dVkPred(i, k) = m.dVk(i, k);
    m.dViDtPred(i, k) = m.dViDt(i, k);
    m.dVkDtPred(i, k) = m.dVkDt(i, k);
    if (m.flagDRdt == 0) {
        m.dVi(i, k) = m.dViPred(i, k) + h * m.dViDtPred(i, k) / 2;
        m.dVk(i, k) = m.dVkPred(i, k) + h * m.dVkDtPred(i, k) / 2;
        m.dViDt(i, k) = m.dViDtPred(i, k) + h * m.d2ViDt(i, k);
        m.dVkDt(i, k) = m.dVkDtPred(i, k) + h * m.d2VkDt(i, k);
    }
    if (m.flagDRdt == 1) {
        m.dViDt(i, k) = m.dViDtPred(i, k) + h * m.d2ViDt(i, k) / 2;
        m.dVkDt(i, k) = m.dVkDtPred(i, k) + h * m.d2VkDt(i, k) / 2;
    }
    m.dRdt(i, k) = m.dVk(i, k) - m.dVi(i, k);
    m.d2Rdt2(i, k) = m.dVkDt(i, k) - m.dViDt(i, k);
}

// Liénard–Wiechert: the rates of the accelerations and the trace accelerations of every source.
void TraceAccelerations(bool sameStep)
{
    MainState& m = Main;
    const double h = m.dT;
    for (int l = 0; l < kB; ++l) {
        if (sameStep) {
            m.dAXdt[l] = (m.AX[l] - m.AXpred[l]) / h;
            m.dAYdt[l] = (m.AY[l] - m.AYpred[l]) / h;
            m.dAZdt[l] = (m.AZ[l] - m.AZpred[l]) / h;
        }
        m.AXpred[l] = m.AX[l];
        m.AYpred[l] = m.AY[l];
        m.AZpred[l] = m.AZ[l];
        for (int r = 0; r < kB; ++r) {
            if (r == l || m.PairOn(l, r) == 0) continue;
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
            const double cb = std::fabs(std::cos(m.Bettaik(l, r)));
            m.dAZi(l, r) = std::cos(m.dBettaVZi(l, r)) * std::fabs(m.AZsled(l, r));
            m.dAXi(l, r) = cb * std::cos(m.dAlfaVXi(l, r)) * std::fabs(m.AXsled(l, r));
            m.dAYi(l, r) = cb * std::cos(m.dAlfaVYi(l, r)) * std::fabs(m.AYsled(l, r));
            m.dAi(l, r) = m.dAZi(l, r) + m.dAXi(l, r) + m.dAYi(l, r);
        }
    }
}

}  // namespace

void PressureKinematics()
{
    MainState& m = Main;
    const bool retard = m.kodVgr == 1 && m.kodDX > 0;
    const bool sameStep = m.dT == m.dTprev;
    PressureReferenceAngles();
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k)
            if (k != i && m.PairOn(i, k) != 0) PairAfterStep(i, k, retard);
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k)
            if (k != i && m.PairOn(i, k) != 0) PairRates(i, k, sameStep);
    if (m.kodPgr == 5) TraceAccelerations(sameStep);
    m.dTprev = m.dT;
}
