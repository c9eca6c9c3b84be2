#include "core/lunar.h"

#include <cmath>

#include "core/kepler.h"
#include "core/main_state.h"

namespace {
constexpr double kArcsecPerRad = 206264.8062;
}  // namespace

void MoonShort(double T) {
    const double turn = 2.0 * Main.Pi;
    const double L0 = Frac(0.606433 + 1336.855225 * T);
    const double l = turn * Frac(0.374897 + 1325.55241 * T);
    const double ls = turn * Frac(0.993133 + 99.997361 * T);
    const double D = turn * Frac(0.827361 + 1236.853086 * T);
    const double F = turn * Frac(0.259086 + 1342.227825 * T);

    // Perturbations in longitude, arcseconds.
    const double dL = 22640 * std::sin(l) - 4586 * std::sin(l - 2 * D) + 2370 * std::sin(2 * D) +
                      769 * std::sin(2 * l) - 668 * std::sin(ls) - 412 * std::sin(2 * F) -
                      212 * std::sin(2 * l - 2 * D) - 206 * std::sin(l + ls - 2 * D) + 192 * std::sin(l + 2 * D) -
                      165 * std::sin(ls - 2 * D) - 125 * std::sin(D) - 110 * std::sin(l + ls) +
                      148 * std::sin(l - ls) - 55 * std::sin(2 * F - 2 * D);
    Main.LamB[11] = Main.kUgol * turn * Frac(L0 + dL / 1296000.0);

    // Latitude, from the argument of latitude and the terms of the node's motion.
    const double S = F + (dL + 412 * std::sin(2 * F) + 541 * std::sin(ls)) / kArcsecPerRad;
    const double H = F - 2 * D;
    const double N = -526 * std::sin(H) + 44 * std::sin(l + H) - 31 * std::sin(H - l) - 23 * std::sin(ls + H) +
                     11 * std::sin(H - ls) - 25 * std::sin(F - 2 * l) + 21 * std::sin(F - l);
    Main.BetB[11] = (18520 * std::sin(S) + N) / kArcsecPerRad * Main.kUgol;

    // Mean elements of the Moon.
    Main.AlfaL[11] = turn * L0;
    Main.AlfaU0[11] = Main.AlfaL[11] - F;
    if (Main.AlfaU0[11] < 0) Main.AlfaU0[11] += turn;
    Main.AlfaP0[11] = Main.AlfaL[11] - l;
    if (Main.AlfaP0[11] < 0) Main.AlfaP0[11] += turn;
    Main.Eks0[11] = 0.0549;
    Main.R0sr[11] = 384402000.0;
    Main.Betta0[11] = 5.14444 / Main.kUgol;
    Main.W0sr[11] = turn * 1336.855225 / 36525.0 / Main.sekD;

    // Distance on the mean ellipse, M counted from apogee: a (1 - e cos l + e^2/2 (1 - cos 2l)).
    const double e = Main.Eks0[11];
    double M = l - Main.Pi;
    if (M < 0) M += turn;
    Main.Rik(3, 11) = Main.R0sr[11] * (1 + e * e / 2 + e * std::cos(M) - (e * e / 2) * std::cos(2 * M));
}

void MoonPerturb() {
    auto deg = [&](double rad) { return Frac(rad / 2.0 / Main.Pi) * 360.0; };
    // A difference of two angles in degrees, brought into [0, 360) and turned into radians.
    auto arg = [&](double a, double b) {
        double d = std::fmod(a - b, 360.0);
        if (d < 0) d += 360.0;
        return d / Main.kUgol;
    };
    const double Lm = deg(Main.AlfaL[11]);
    const double Lsun = deg(Main.AlfaL[3]) + 180.0;
    const double node = deg(Main.AlfaU0[11]);
    const double perigee = deg(Main.AlfaP0[11]);
    const double sunPerigee = deg(Main.AlfaP0[3]) + 180.0;
    const double D = arg(Lm, Lsun);
    const double F = arg(Lm, node);
    const double L = arg(Lm, perigee);
    const double Ls = arg(Lsun, sunPerigee);

    const auto& k = Main.KvozL;
    const double dLam = k[1] * std::sin(L) + k[2] * std::sin(2 * L) + k[3] * std::sin(L - 2 * D) +
                        k[4] * std::sin(2 * D) + k[5] * std::sin(Ls) + k[6] * std::sin(2 * F) + k[7] * std::sin(D) +
                        k[8] * std::sin(2 * D - 2 * L) + k[9] * std::sin(2 * D - L - Ls) +
                        k[10] * std::sin(2 * D + L) + k[25] * std::sin(Ls - 2 * D) + k[26] * std::sin(L - Ls) +
                        k[27] * std::sin(L + Ls) + k[28] * std::sin(2 * F - 2 * D);
    const double dBet = k[11] * std::sin(L + F) + k[12] * std::sin(L - F) + k[13] * std::sin(2 * D - F) +
                        k[14] * std::sin(2 * D - L + F) + k[15] * std::sin(2 * D - L - F) + k[16] * std::sin(2 * D + F);
    Main.LamB[11] += dLam;
    Main.BetB[11] += dBet;
}
