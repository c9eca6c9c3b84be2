#include "model/pressure.h"

#include <cmath>
#include <string>

#include "core/main_state.h"
#include "core/number_text.h"
#include "model/run_switches.h"

namespace {

constexpr int kB = 11;  // bodies 0..10

// The stage of the Runge-Kutta step from the call count: 1 the start, 2 and 3 the middle, 4 the end.
enum class Stage { Start, Middle, End };

Stage StageOf(int nDiffur)
{
    if (nDiffur == 2 || nDiffur == 3) return Stage::Middle;
    if (nDiffur == 4) return Stage::End;
    return Stage::Start;
}

double Wrap(double a, double pi)
{
    if (a > pi) a -= 2 * pi;
    if (a < -pi) a += 2 * pi;
    return a;
}

std::string Line3(const char* a, double x, const char* b, double y, const char* c, double z)
{
    return a + NumText(x) + b + NumText(y) + c + NumText(z);
}

// The pair kinematics of the current stage (flagDRdt = 1).
void StageKinematics(Stage stage)
{
    MainState& m = Main;
    const double h = m.dT;
    const bool traceMoves = m.kodVgr == 1 && m.kodDX > 0;
    PressureReferenceAngles();
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i || m.PairOn(i, k) == 0) continue;  // a pair without pull needs no kinematics
            m.Alfaik(i, k) = PressureAzimuth(m.Alfaik(i, k), m.DXrel(i, k), m.DYrel(i, k));
            PressureAngleDifferences(i, k);

            double vx = m.VX[i], vy = m.VY[i], vz = m.VZ[i];
            if (traceMoves) {
                const double T = m.Tik(i, k);
                vx -= T * m.AX[i];
                vy -= T * m.AY[i];
                vz -= T * m.AZ[i];
            }
            m.VXzap(i, k) = vx;
            m.VYzap(i, k) = vy;
            m.VZzap(i, k) = vz;

            const double cb = std::fabs(std::cos(m.Bettaik(i, k)));
            m.dVXi(i, k) = cb * std::cos(m.dAlfaVXi(i, k)) * std::fabs(vx);
            m.dVYi(i, k) = cb * std::cos(m.dAlfaVYi(i, k)) * std::fabs(vy);
            m.dVZi(i, k) = std::cos(m.dBettaVZi(i, k)) * std::fabs(vz);
            m.dVXk(i, k) = cb * std::cos(m.dAlfaVXk(i, k)) * std::fabs(m.VX[k]);
            m.dVYk(i, k) = cb * std::cos(m.dAlfaVYk(i, k)) * std::fabs(m.VY[k]);
            m.dVZk(i, k) = std::cos(m.dBettaVZk(i, k)) * std::fabs(m.VZ[k]);
            const double vi = m.dVXi(i, k) + m.dVZi(i, k) + m.dVYi(i, k);
            const double vk = m.dVXk(i, k) + m.dVZk(i, k) + m.dVYk(i, k);
            m.dVi(i, k) = vi;
            m.dVk(i, k) = vk;
            m.dRdt(i, k) = vk - vi;

            if (stage == Stage::Start) continue;  // the second derivative keeps its value at the start
            if (m.flagD2R == 0) {
                const double change = vk - m.dVkPred(i, k) - vi + m.dViPred(i, k);
                m.d2Rdt2(i, k) = stage == Stage::Middle ? change * 2 / h : change / h;
            } else {
                const double span = stage == Stage::Middle ? h : 3 * h / 2;
                m.dViDt(i, k) = m.d2ViDt(i, k) * span + m.dViDtPred(i, k);
                m.dVkDt(i, k) = m.d2VkDt(i, k) * span + m.dVkDtPred(i, k);
            }
        }
    if (m.flagD2R != 0)
        for (int i = 0; i < kB; ++i)
            for (int k = 0; k < kB; ++k)
                if (k != i && m.PairOn(i, k) != 0) m.d2Rdt2(i, k) = m.dVkDt(i, k) - m.dViDt(i, k);

    const int n1 = m.N1, n2 = m.N2;
    if (RunSw.testText && n1 >= 0 && n1 < kB && n2 >= 0 && n2 < kB && n1 != n2) {
        m.TxtArr[4] = Line3("VX1zap=  ", m.VXzap(n1, n2), "    VY1zap=  ", m.VYzap(n1, n2), "   VZ1zap=  ",
                            m.VZzap(n1, n2));
        m.TxtArr[14] = Line3("VX2zap=  ", m.VXzap(n2, n1), "     VY2zap=  ", m.VYzap(n2, n1), "     VZ2zap=  ",
                             m.VZzap(n2, n1));
    }
}

// Liénard–Wiechert: the trace acceleration of the stage (flagDRdt = 1) and the components of every pair.
void LienardWiechert(Stage stage)
{
    MainState& m = Main;
    const double h = m.dT, c = m.Vgr, c2 = c * c;
    const double k1 = m.kPgr1, k2 = m.kPgr2;
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            if (m.PairOn(i, k) == 0) {  // no pull, whatever the geometry (bodies left out may coincide)
                m.Fik(i, k) = m.FXik(i, k) = m.FYik(i, k) = m.FZik(i, k) = 0;
                continue;
            }
            if (m.flagDRdt == 1) {
                const double vx = m.VXzap(i, k), vy = m.VYzap(i, k), vz = m.VZzap(i, k);
                m.Vzap(i, k) = std::sqrt(vx * vx + vy * vy + vz * vz);
                if (stage != Stage::Start) {
                    if (m.flagD2R == 0) {
                        const double q = stage == Stage::Middle ? 2 / h : 1 / h;
                        m.AXsled(i, k) = (vx - m.VXsled(i, k)) * q;
                        m.AYsled(i, k) = (vy - m.VYsled(i, k)) * q;
                        m.AZsled(i, k) = (vz - m.VZsled(i, k)) * q;
                    } else {
                        const double span = stage == Stage::Middle ? h / 2 : h;
                        m.AXsled(i, k) = span * m.dAXdt[i] + m.AXsled0(i, k);
                        m.AYsled(i, k) = span * m.dAYdt[i] + m.AYsled0(i, k);
                        m.AZsled(i, k) = span * m.dAZdt[i] + m.AZsled0(i, k);
                    }
                }
                const double cb = std::fabs(std::cos(m.Bettaik(i, k)));
                m.dAXi(i, k) = cb * std::cos(m.dAlfaVXi(i, k)) * std::fabs(m.AXsled(i, k));
                m.dAYi(i, k) = cb * std::cos(m.dAlfaVYi(i, k)) * std::fabs(m.AYsled(i, k));
                m.dAZi(i, k) = std::cos(m.dBettaVZi(i, k)) * std::fabs(m.AZsled(i, k));
                m.dAi(i, k) = m.dAXi(i, k) + m.dAZi(i, k) + m.dAYi(i, k);
            }
            const double R = m.Rik(i, k);
            const double rz = R - m.dVi(i, k) * R / c;
            m.Rzap(i, k) = rz;
            const double f = -m.mPl[i] * m.mPl[k] * m.gamma / (rz * rz * rz) / c2;
            m.Fik(i, k) = f;
            const double ex = m.DXrel(i, k) - m.VXzap(i, k) * R / c;
            const double ey = m.DYrel(i, k) - m.VYzap(i, k) * R / c;
            const double ez = m.DZrel(i, k) - m.VZzap(i, k) * R / c;
            if (m.flagLV == 1) {
                m.FXik(i, k) = c2 * f * ex;
                m.FYik(i, k) = c2 * f * ey;
                m.FZik(i, k) = c2 * f * ez;
            } else {
                const double vz2 = m.Vzap(i, k) * m.Vzap(i, k);
                const double a = c2 + k1 * R * m.dAi(i, k) - vz2;
                const double b = rz * R * k2;
                m.FXik(i, k) = (a * ex - b * m.AXsled(i, k)) * f;
                m.FYik(i, k) = (a * ey - b * m.AYsled(i, k)) * f;
                m.FZik(i, k) = (a * ez - b * m.AZsled(i, k)) * f;
            }
        }
}

double Sgn(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// The laws that scale the pull, then the components rebuilt with their Newtonian signs.
void ScaledLaws()
{
    MainState& m = Main;
    const double c = m.Vgr, c2 = c * c;
    const double k1 = m.kPgr1, k2 = m.kPgr2;
    const int law = m.kodPgr;
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kB; ++k) {
            if (k == i) continue;
            if (m.PairOn(i, k) == 0) {  // no pull, whatever the factor
                m.Fik(i, k) = m.FXik(i, k) = m.FYik(i, k) = m.FZik(i, k) = 0;
                continue;
            }
            const double F = m.Fik(i, k);
            const double R = m.Rik(i, k);
            const double vr = m.dRdt(i, k), ar = m.d2Rdt2(i, k);
            const double vi = m.dVi(i, k), vk = m.dVk(i, k);
            double f = F;
            switch (law) {
                case 2:
                    f = F * (1 - k1 * vr * vr / c2 + k2 * R * ar / c2);
                    break;
                case 3: {
                    const double ve = c + vi, ve2 = ve * ve;
                    f = F * (1 - k1 * vr * vr / ve2 + k2 * R * ar / ve2);
                    break;
                }
                case 4: {
                    const double ve = c + vi, ve2 = ve * ve;
                    const double d = ve - vr, d2 = d * d;
                    f = F * ve2 * (k1 * vr * vr + ve2 + k2 * R * ar - 4 * ve * vr) / (d2 * d2);
                    break;
                }
                case 6:
                    f = F * (1 - k1 * vk / c) / (1 - k2 * vi / c);
                    break;
                case 7: {
                    const double si2 = m.VX[i] * m.VX[i] + m.VY[i] * m.VY[i] + m.VZ[i] * m.VZ[i];
                    const double sk2 = m.VX[k] * m.VX[k] + m.VY[k] * m.VY[k] + m.VZ[k] * m.VZ[k];
                    f = F * std::sqrt(c2 + sk2 - 2 * c * vk) / std::sqrt(c2 + si2 - 2 * c * vi);
                    break;
                }
                default:
                    break;
            }
            m.Fik(i, k) = f;
            const double beta = m.Bettaik(i, k), alfa = m.Alfaik(i, k);
            m.FZik(i, k) = Sgn(m.FZik(i, k)) * f * std::fabs(std::sin(beta));
            m.FXik(i, k) = Sgn(m.FXik(i, k)) * f * std::fabs(std::cos(beta) * std::cos(alfa));
            m.FYik(i, k) = Sgn(m.FYik(i, k)) * f * std::fabs(std::cos(beta) * std::sin(alfa));
        }
}

}  // namespace

void PressureReferenceAngles()
{
    MainState& m = Main;
    const double pi = m.Pi;
    for (int b = 0; b < kB; ++b) {
        m.AlfaVX[b] = m.VX[b] >= 0 ? 0.0 : pi;
        m.AlfaVY[b] = m.VY[b] >= 0 ? pi / 2 : 3 * pi / 2;
        m.BettaVZ[b] = m.VZ[b] >= 0 ? pi / 2 : -pi / 2;
    }
}

double PressureAzimuth(double alfa, double dx, double dy)
{
    const double pi = Main.Pi;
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

void GravityPressure()
{
    MainState& m = Main;
    m.NDiffur = static_cast<int16_t>(m.NDiffur + 1);
    const Stage stage = StageOf(m.NDiffur);
    if (m.flagDRdt == 1) StageKinematics(stage);
    if (m.kodPgr == 5)
        LienardWiechert(stage);
    else
        ScaledLaws();
}
