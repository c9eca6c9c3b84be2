#include "core/kepler.h"

#include <cmath>

#include "core/main_state.h"

namespace {

bool IsBody(int b) { return b >= 0 && b <= 13; }

}  // namespace

double Frac(double x) {
    double f = x - std::trunc(x);
    if (f < 0) f = f + 1;
    return f;
}

double FracSigned(double x) { return x - std::trunc(x); }

bool ElemToPos() {
    const int b = Main.Nobj;
    if (!IsBody(b)) return false;
    const double e = Main.Eks0[b];
    // Only an ellipse has a real true anomaly: sqrt((1 + e)/(1 - e)) needs -1 < e < 1.
    if (!(e > -1 && e < 1)) return false;

    const double pi = Main.Pi;
    const double L = Main.AlfaL[b];
    const double peri = Main.AlfaP0[b];
    const double node = Main.AlfaU0[b];
    const double incl = Main.Betta0[b];
    const double a = Main.R0sr[b];

    double M = 2 * pi * Frac(L / (2 * pi)) - peri;
    if (M < 0) M = M + 2 * pi;
    Main.Msr[b] = M;

    Main.EpsKepler = std::pow(10.0, -10);
    const double eps = Main.EpsKepler;
    Main.Ekep[0] = M;
    double E = M;
    Main.Cnt = 100;  // stays 100 unless the tolerance is reached
    for (int k = 1; k <= 99; ++k) {
        Main.Ekep[k] = e * std::sin(Main.Ekep[k - 1]) + M;
        E = Main.Ekep[k];
        if (std::fabs(Main.Ekep[k - 1] - Main.Ekep[k]) <= eps) {
            Main.Cnt = k;
            break;
        }
    }
    Main.Eanom = E;

    const double v = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(E / 2));
    Main.Vanom[b] = v;
    const double r = a * (1 - e * e) / (1 + e * std::cos(v));
    Main.Rv[b] = r;
    const double u = v + peri - node;
    Main.Uarg[b] = u;

    const double cu = std::cos(u), su = std::sin(u);
    const double cO = std::cos(node), sO = std::sin(node);
    const double ci = std::cos(incl), si = std::sin(incl);
    Main.X[b] = r * (cO * cu - sO * su * ci);
    Main.Y[b] = r * (sO * cu + cO * su * ci);
    Main.Z[b] = r * su * si;
    return true;
}

bool ElemToVel() {
    const int b = Main.Nobj;
    if (!IsBody(b)) return false;

    Main.Ncentr = 0;
    if (Main.kodMoon == 1) Main.Ncentr = 13;
    const double mc = Main.mPl[Main.Ncentr];
    Main.mPl[12] = mc;
    if (Main.kodBary == 1) Main.mPl[12] = Main.mPl[b] + mc;
    if (Main.kodBary == 2) {
        const double sum = Main.mPl[b] + mc;
        Main.mPl[12] = mc * mc * mc / (sum * sum);
    }

    const double e = Main.Eks0[b];
    const double p = Main.R0sr[b] * (1 - e * e);
    Main.Psr = p;
    const double mu = Main.gamma * Main.mPl[12] / p;
    // No real speed: p = 0 (a = 0 or |e| = 1), a negative mu (e > 1), or an undefined mass.
    if (!(std::isfinite(mu) && mu >= 0) || !(e > -1 && e < 1)) return false;

    const double v = Main.Vanom[b];
    const double u = Main.Uarg[b];
    const double r = Main.Rv[b];
    if (!(r != 0) || !std::isfinite(r)) return false;
    const double node = Main.AlfaU0[b];
    const double incl = Main.Betta0[b];

    const double s = std::sqrt(mu);
    Main.Vr = s * e * std::sin(v);
    Main.Vt = s * (1 + e * std::cos(v));

    const double cu = std::cos(u), su = std::sin(u);
    const double cO = std::cos(node), sO = std::sin(node);
    const double ci = std::cos(incl), si = std::sin(incl);
    Main.VX[b] = Main.Vt * (-su * cO - sO * cu * ci) + Main.Vr * Main.X[b] / r;
    Main.VY[b] = Main.Vt * (cO * cu * ci - su * sO) + Main.Vr * Main.Y[b] / r;
    Main.VZ[b] = Main.Vt * cu * si + Main.Vr * Main.Z[b] / r;
    return true;
}
