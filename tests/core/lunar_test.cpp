// The short lunar series and the Moon's periodic terms, checked against ERFA's Moon (eraMoon98, taken
// from GCRS to the mean ecliptic and equinox of date) and Meeus's mean lunar arguments (ch. 47).

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/lunar.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

void setConstants() {
    FreshSharedState();
}

// The Moon from ERFA: geocentric ecliptic longitude and latitude of date (degrees) and distance (m).
void erfaMoon(double jd, double& lon, double& lat, double& r) {
    double pv[2][3], rm[3][3], p[3], th, ph;
    eraMoon98(jd, 0, pv);
    eraEcm06(jd, 0, rm);
    eraRxp(rm, pv[0], p);
    eraC2s(p, &th, &ph);
    lon = eraAnp(th) * ERFA_DR2D;
    lat = ph * ERFA_DR2D;
    r = eraPm(p) * ERFA_DAU;
}

// Meeus's mean arguments of the Moon and the Sun, degrees, T Julian centuries from J2000.
struct MeanArgs {
    double Lm, D, Ms, Mm, F, Lsun;
};
MeanArgs meeus(double T) {
    return {218.3164477 + 481267.88123421 * T, 297.8501921 + 445267.1114034 * T, 357.5291092 + 35999.0502909 * T,
            134.9633964 + 477198.8675055 * T,  93.2720950 + 483202.0175233 * T,  280.46646 + 36000.76983 * T};
}

// Difference of two angles in arcseconds, folded into (-180, 180] degrees.
double dAngle(double a, double b) { return std::remainder(a - b, 360.0) * 3600.0; }

constexpr double kFirstJd = 2415020.5;   // 1900
constexpr double kLastJd = 2488069.5;    // 2100
constexpr double kStep = 3.17;           // days, so that the samples run through every lunar phase

}  // namespace

// The short series leaves out terms of up to 45" in longitude; against ERFA's Moon it stays within
// 5.5' in longitude (75" rms), 1' in latitude and 7100 km in distance (a mean ellipse without evection
// and variation) over 1900-2100. It also leaves Meeus's mean elements of the Moon.
TEST(Lunar, MoonShortMatchesErfaMoon98) {
    double worstLon = 0, sumLon2 = 0, worstLat = 0, worstR = 0;
    int n = 0;
    setConstants();
    for (double jd = kFirstJd; jd < kLastJd; jd += kStep) {
        const double T = (jd - 2451545.0) / 36525.0;
        MoonShort(T);
        double lon, lat, r;
        erfaMoon(jd, lon, lat, r);
        const double dl = dAngle(Main.LamB[11], lon);
        worstLon = std::max(worstLon, std::abs(dl));
        sumLon2 += dl * dl;
        worstLat = std::max(worstLat, std::abs(Main.BetB[11] - lat) * 3600);
        worstR = std::max(worstR, std::abs(Main.Rik(3, 11) - r));
        ++n;

        ASSERT_GE(Main.LamB[11], 0.0);
        ASSERT_LT(Main.LamB[11], 360.0);
        const double a = Main.R0sr[11], e = Main.Eks0[11];
        ASSERT_GE(Main.Rik(3, 11), a * (1 - e) - 1e-3);
        ASSERT_LE(Main.Rik(3, 11), a * (1 + e) + 1e-3);
        for (double angle : {Main.AlfaU0[11], Main.AlfaP0[11]}) {
            ASSERT_GE(angle, 0.0);
            ASSERT_LT(angle, 2 * Main.Pi);
        }
        const MeanArgs m = meeus(T);
        EXPECT_LT(std::abs(dAngle(Main.AlfaL[11] * Main.kUgol, m.Lm)), 20) << jd;
        EXPECT_LT(std::abs(dAngle(Main.AlfaP0[11] * Main.kUgol, m.Lm - m.Mm)), 20) << jd;
        EXPECT_LT(std::abs(dAngle(Main.AlfaU0[11] * Main.kUgol, m.Lm - m.F)), 20) << jd;
    }
    EXPECT_LT(worstLon, 330);
    EXPECT_LT(std::sqrt(sumLon2 / n), 85);
    EXPECT_LT(worstLat, 60);
    EXPECT_LT(worstR, 7.5e6);
    EXPECT_NEAR(Main.Betta0[11] * Main.kUgol, 5.14444, 1e-12);
    EXPECT_NEAR(Main.W0sr[11] * 86400 * 36525, 2 * Main.Pi * 1336.855225, 1e-6);  // the mean longitude's rate
}

// With every term switched on, the periodic terms added to the mean longitude (and to the main latitude
// term 5.128122 sin F) give the Moon; what is left are the terms below 0.0153 degrees: within 5.5' (75"
// rms) in longitude and 4.2' (64" rms) in latitude of ERFA's Moon over 1900-2100. A wrong sign or
// argument of any term moves the rms by more than the margin.
TEST(Lunar, MoonPerturbAllTermsMatchErfaMoon98) {
    const double coef[29] = {0,       6.2889,  0.2136, -1.2739, 0.6583, -0.1856, -0.1144, -0.0347,
                             0.0588,  0.0571,  0.0533, 0.2806,  0.2777, 0.1732,  0.0554,  0.0462,
                             0.0326,  0,       0,      0,       0,      0,       0,       0,
                             0,       -0.0458, 0.0411, -0.0306, -0.0153};
    double worstLon = 0, worstLat = 0, sumLon2 = 0, sumLat2 = 0;
    int n = 0;
    setConstants();
    for (int i = 0; i <= 28; ++i) Main.KvozL[i] = coef[i];
    for (double jd = kFirstJd; jd < kLastJd; jd += kStep) {
        const double T = (jd - 2451545.0) / 36525.0;
        const MeanArgs m = meeus(T);
        const double toRad = 1.0 / Main.kUgol;
        Main.AlfaL[11] = m.Lm * toRad;
        Main.AlfaP0[11] = (m.Lm - m.Mm) * toRad;
        Main.AlfaU0[11] = (m.Lm - m.F) * toRad;
        Main.AlfaL[3] = (m.Lsun - 180) * toRad;           // the Earth is opposite the Sun
        Main.AlfaP0[3] = (m.Lsun - m.Ms - 180) * toRad;
        Main.LamB[11] = std::fmod(m.Lm, 360.0);
        Main.BetB[11] = 5.128122 * std::sin(m.F * toRad);
        MoonPerturb();

        double lon, lat, r;
        erfaMoon(jd, lon, lat, r);
        const double dl = dAngle(Main.LamB[11], lon), db = (Main.BetB[11] - lat) * 3600;
        worstLon = std::max(worstLon, std::abs(dl));
        worstLat = std::max(worstLat, std::abs(db));
        sumLon2 += dl * dl;
        sumLat2 += db * db;
        ++n;
    }
    EXPECT_LT(worstLon, 330);
    EXPECT_LT(std::sqrt(sumLon2 / n), 85);
    EXPECT_LT(worstLat, 260);
    EXPECT_LT(std::sqrt(sumLat2 / n), 72);
}

// Terms switched off change nothing, and no element is touched; the variation alone at an elongation
// of 45 degrees adds its whole coefficient.
TEST(Lunar, MoonPerturbSwitchedTermsAndElements) {
    setConstants();
    const double toRad = 1.0 / Main.kUgol;
    Main.AlfaL[11] = 100 * toRad;
    Main.AlfaU0[11] = 30 * toRad;
    Main.AlfaP0[11] = 250 * toRad;
    Main.AlfaL[3] = (55 - 180) * toRad;  // the Sun at longitude 55: elongation 45
    Main.AlfaP0[3] = 102.9 * toRad;
    Main.LamB[11] = 101.5;
    Main.BetB[11] = -2.25;
    const auto alfaL = Main.AlfaL, alfaU0 = Main.AlfaU0, alfaP0 = Main.AlfaP0;
    MoonPerturb();
    EXPECT_EQ(Main.LamB[11], 101.5);
    EXPECT_EQ(Main.BetB[11], -2.25);

    Main.KvozL[4] = 0.6583;
    MoonPerturb();
    EXPECT_NEAR(Main.LamB[11], 101.5 + 0.6583, 1e-9);
    EXPECT_EQ(Main.BetB[11], -2.25);
    EXPECT_EQ(Main.AlfaL, alfaL);
    EXPECT_EQ(Main.AlfaU0, alfaU0);
    EXPECT_EQ(Main.AlfaP0, alfaP0);
}
