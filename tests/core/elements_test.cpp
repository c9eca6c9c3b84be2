// Mass sets and element theories against outside references: ERFA's planetary theory (plan94), its
// precession and fundamental arguments, and the documented masses.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>

#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

using Vec3 = std::array<double, 3>;

void SetConstants() {
    FreshSharedState();
}

// Heliocentric position (AU) of body b at jd from an element routine, in the frame of its elements.
Vec3 FromElements(const std::function<void()>& theory, int b, double jd) {
    Main.JD = jd;
    Main.Nobj = static_cast<int16_t>(b);
    theory();
    EXPECT_TRUE(ElemToPos());
    return {Main.X[b] / Main.Lae, Main.Y[b] / Main.Lae, Main.Z[b] / Main.Lae};
}

Vec3 Apply(const double m[3][3], const Vec3& v) {
    Vec3 r{};
    for (int i = 0; i < 3; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

// Equatorial to ecliptic by an obliquity (radians).
Vec3 ToEcliptic(const Vec3& q, double eps) {
    const double c = std::cos(eps), s = std::sin(eps);
    return {q[0], c * q[1] + s * q[2], -s * q[1] + c * q[2]};
}

// plan94: heliocentric, mean ecliptic and equinox of J2000 (frame = 0) or of the date (frame = 1).
Vec3 Plan94(double jd, int np, int frame) {
    double pv[2][3];
    EXPECT_EQ(eraPlan94(jd, 0, np, pv), 0);
    Vec3 q{pv[0][0], pv[0][1], pv[0][2]};
    if (frame == 0) return ToEcliptic(q, 84381.448 * ERFA_DAS2R);
    double rp[3][3];
    eraPmat76(jd, 0, rp);
    return ToEcliptic(Apply(rp, q), eraObl80(jd, 0));
}

double SeparationArcsec(const Vec3& a, const Vec3& b) {
    const Vec3 c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double cross = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(cross, dot) * ERFA_DR2AS;
}

double Norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// The documented masses of the three sets (kg), and what the routines must leave alone.
TEST(MassSets, DocumentedMasses) {
    struct Row { const char* set; void (*fill)(); int body; double kg; };
    const Row rows[] = {
        {"New0", MassNew0, 0, 1.98976e30},   {"New0", MassNew0, 1, 3.31627e23},
        {"New0", MassNew0, 3, 6.04074e24},   {"New0", MassNew0, 13, 5.967343e24},
        {"New0", MassNew0, 11, 7.339905e22}, {"JPL", MassJPL, 0, 1.98892e30},
        {"JPL", MassJPL, 3, 6.04718e24},     {"JPL", MassJPL, 9, 1.47109e22},
        {"JPL", MassJPL, 13, 5.973701e24},   {"JPL", MassJPL, 11, 7.347672e22},
        {"JPL", MassJPL, 10, 1.98892e30 / 19412.24},
        {"Dox0", MassDox0, 0, 1.98976e30},   {"Dox0", MassDox0, 13, 5.976223e24},
        {"Dox0", MassDox0, 11, 7.350828e22}, {"Dox0", MassDox0, 10, 1.98976e30 / 19412.24},
        {"Dox0", MassDox0, 8, 1.98976e30 / 19412.24},
    };
    for (const Row& r : rows) {
        SetConstants();
        Main.mPl[12] = 12345;
        Main.Nobj2 = 3;
        r.fill();
        EXPECT_NEAR(Main.mPl[r.body] / r.kg, 1, 5e-6) << r.set << " body " << r.body;
        EXPECT_EQ(Main.mPl[12], 12345) << r.set;
        EXPECT_EQ(Main.Nobj2, 11) << r.set;
        EXPECT_EQ(Main.km[0], 1) << r.set;
    }
}

struct Theory { const char* name; void (*elem)(); int frame; };

// Heliocentric directions from each theory against plan94 (mean ecliptic and equinox of J2000, or
// of the date for New0), 1800 to 2040. Mean elements leave the periodic perturbations out, so the
// tolerance is what each theory gives there; the largest differences found are in the comments.
TEST(ElementTheories, PlanetsAgreeWithPlan94) {
    struct Tol { double arcsec, radius; };
    struct Row { Theory th; std::array<Tol, 9> tol; };  // tol[1..8]: Mercury .. Neptune (3 = EMB)
    const Row rows[] = {
        // found: 12, 15, 8, 18, 334, 553, 83, 51 arcsec
        {{"JPL0", ElemJPL0, 0},
         {{{}, {20, 1e-4}, {25, 1e-4}, {15, 1e-4}, {30, 2e-4}, {500, 1e-3}, {800, 2e-3}, {120, 1e-3}, {80, 5e-4}}}},
        // found: 28, 22, 11, 21 (the axes of Mercury .. Mars are 1.4e-4 longer than JPL0's)
        {{"Dox0", ElemDox0, 0},
         {{{}, {40, 3e-4}, {35, 3e-4}, {20, 3e-4}, {35, 3e-4}, {500, 1e-3}, {800, 2e-3}, {120, 1e-3}, {80, 5e-4}}}},
        {{"Dox0+", ElemDox0Plus, 0},
         {{{}, {40, 3e-4}, {35, 3e-4}, {15, 3e-4}, {35, 3e-4}, {500, 1e-3}, {800, 2e-3}, {120, 1e-3}, {80, 5e-4}}}},
        // found: 14, 18, 9, 35, 1283, 3860, 3339, 2215 arcsec (Newcomb-type mean elements of the
        // outer planets stand up to a degree off the actual planet)
        {{"New0", ElemNew0, 1},
         {{{}, {20, 1e-4}, {30, 1e-4}, {15, 1e-4}, {50, 2e-4}, {2000, 1e-3}, {6000, 3e-3}, {4500, 4e-3}, {3300, 3e-3}}}},
    };
    const double dates[] = {2378496.5, 2415020.0, 2433282.5, 2451545.0, 2466154.5};
    for (const Row& row : rows) {
        double worst[9] = {};
        for (double jd : dates) {
            for (int b = 1; b <= 8; ++b) {
                SetConstants();
                const Vec3 p = FromElements(row.th.elem, b, jd);
                const Vec3 q = Plan94(jd, b, row.th.frame);
                const double sep = SeparationArcsec(p, q);
                worst[b] = std::max(worst[b], sep);
                EXPECT_LT(sep, row.tol[b].arcsec) << row.th.name << " body " << b << " JD " << jd;
                EXPECT_NEAR(Norm(p) / Norm(q), 1, row.tol[b].radius) << row.th.name << " body " << b << " JD " << jd;
            }
        }
        std::printf("%-6s largest difference from plan94, arcsec:", row.th.name);
        for (int b = 1; b <= 8; ++b) std::printf(" %.1f", worst[b]);
        std::printf("\n");
    }
}

// The mean motion W0sr of every row follows the rate of its mean longitude within 100" a century
// (a slip in the units of either is far larger), and the documented values of the element tables.
TEST(ElementTheories, MeanMotionAndDocumentedValues) {
    const Theory theories[] = {{"New0", ElemNew0, 0}, {"JPL0", ElemJPL0, 0}, {"Dox0", ElemDox0, 0},
                               {"Dox0+", ElemDox0Plus, 0}};
    for (const Theory& th : theories) {
        for (int b : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) {
            for (double jd : {2415020.0, 2451545.0}) {
                SetConstants();
                Main.Nobj = static_cast<int16_t>(b);
                const double dDays = 36.525;  // a thousandth of a century
                Main.JD = jd - dDays;
                th.elem();
                const double L0 = Main.AlfaL[b];
                Main.JD = jd + dDays;
                th.elem();
                const double L1 = Main.AlfaL[b];
                const double rate = (L1 - L0) / (2 * dDays * Main.sekD);
                Main.JD = jd;
                th.elem();
                // arcseconds per century; Newcomb's mean motions of Mercury .. Mars are sidereal,
                // his longitudes run with the precession (5025" a century)
                const double diff = (rate - Main.W0sr[b]) * Main.sekG * 100 * Main.kUgol * 3600;
                const bool sidereal = th.elem == ElemNew0 && b <= 4;
                EXPECT_NEAR(diff, sidereal ? 5025 : 0, 100) << th.name << " body " << b;
            }
        }
    }
    struct Doc { void (*elem)(); int body; double jd; double* value; double expected; double tol; };
    SetConstants();
    const Doc docs[] = {
        {ElemJPL0, 3, 2451545.0, &Main.AlfaL[3], 1.7534376, 1e-7},
        {ElemJPL0, 3, 2451545.0, &Main.R0sr[3], 149598261141.4, 0.1},
        {ElemNew0, 1, 2415020.0, &Main.AlfaL[1], 3.1098116, 1e-7},
        {ElemNew0, 1, 2415020.0, &Main.W0sr[1], 8.2667577e-7, 1e-14},
        {ElemNew0, 9, 2451545.0, &Main.W0sr[9], 8.1081576e-10, 1e-17},
        {ElemNew0, 9, 2378496.5, &Main.W0sr[9], 8.1081576e-10, 1e-17},
    };
    for (const Doc& d : docs) {
        Main.Nobj = static_cast<int16_t>(d.body);
        Main.JD = d.jd;
        d.elem();
        EXPECT_NEAR(*d.value, d.expected, d.tol) << "body " << d.body;
    }
}

// Bodies without a row (0, 10, 12) change nothing but Tcy and Lae; the Moon's and the planets'
// rows of Dox0 leave RsrAU alone; Dox0 and Dox0+ differ only for the Earth.
TEST(ElementTheories, RowsTheyDoNotHave) {
    for (void (*elem)() : {ElemNew0, ElemJPL0, ElemDox0, ElemDox0Plus}) {
        for (int b : {0, 10, 12, 13}) {
            SetConstants();
            Main.Lae = 1;
            Main.JD = 2440000.5;
            Main.Nobj = static_cast<int16_t>(b);
            const MainState before = Main;
            elem();
            EXPECT_EQ(Main.Lae, 149597870691.0);
            EXPECT_NE(Main.Tcy, 0);
            EXPECT_EQ(Main.AlfaL, before.AlfaL);
            EXPECT_EQ(Main.R0sr, before.R0sr);
            EXPECT_EQ(Main.RsrAU, before.RsrAU);
            EXPECT_EQ(Main.W0sr, before.W0sr);
            EXPECT_EQ(Main.Eks0, before.Eks0);
        }
    }
    for (int b : {1, 2, 3, 4, 5, 9, 11}) {
        SetConstants();
        Main.RsrAU[b] = -7;
        Main.JD = 2440000.5;
        Main.Nobj = static_cast<int16_t>(b);
        ElemDox0();
        const auto dox = std::array{Main.R0sr[b], Main.Eks0[b], Main.Betta0[b], Main.AlfaL[b],
                                    Main.AlfaP0[b], Main.AlfaU0[b], Main.W0sr[b]};
        EXPECT_EQ(Main.RsrAU[b] == -7, b <= 4 || b == 11) << b;
        ElemDox0Plus();
        const auto plus = std::array{Main.R0sr[b], Main.Eks0[b], Main.Betta0[b], Main.AlfaL[b],
                                     Main.AlfaP0[b], Main.AlfaU0[b], Main.W0sr[b]};
        EXPECT_EQ(dox == plus, b != 3) << b;
    }
}

// The Moon's mean elements against the fundamental arguments of the IERS 2003 conventions
// (L = F + Omega, perigee = L - l, node = Omega; mean equinox of date). JPL0 and New0 are of date;
// Dox0 is referred to J2000, so its longitude is compared after the IAU 2006 precession p_A.
TEST(ElementTheories, MoonAgreesWithFundamentalArguments) {
    struct Row { const char* name; void (*elem)(); double jd; double tolL, tolPeri, tolNode; };
    const Row rows[] = {
        // New0 at its epoch and a century later (its node runs 92"/century off Omega)
        {"New0", ElemNew0, 2415020.0, 3, 3, 3},
        {"New0", ElemNew0, 2451545.0, 12, 3, 100},
        // JPL0 at its epoch and half a century off (its perigee runs 85"/century off)
        {"JPL0", ElemJPL0, 2451545.0, 3, 1, 1},
        {"JPL0", ElemJPL0, 2433282.5, 3, 50, 1},
        {"JPL0", ElemJPL0, 2466154.5, 3, 40, 1},
        {"Dox0", ElemDox0, 2451545.0, 10, 5, 40},
        {"Dox0", ElemDox0, 2433282.5, 15, -1, -1},
        {"Dox0", ElemDox0, 2466154.5, 35, -1, -1},
    };
    for (const Row& r : rows) {
        SetConstants();
        const double t = (r.jd - 2451545.0) / 36525;
        double o[16];
        eraP06e(r.jd, 0, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10],
                &o[11], &o[12], &o[13], &o[14], &o[15]);
        const double pa = std::string(r.name) == "Dox0" ? o[12] : 0;
        const double node = eraFaom03(t) - pa;
        const double L = eraFaf03(t) + eraFaom03(t) - pa;
        const double peri = L - eraFal03(t);
        auto diff = [](double a, double b) { return std::fabs(std::remainder(a - b, 2 * ERFA_DPI)) * ERFA_DR2AS; };
        Main.Nobj = 11;
        Main.JD = r.jd;
        r.elem();
        EXPECT_LT(diff(Main.AlfaL[11], L), r.tolL) << r.name << " " << r.jd;
        if (r.tolPeri > 0) { EXPECT_LT(diff(Main.AlfaP0[11], peri), r.tolPeri) << r.name << " " << r.jd; }
        if (r.tolNode > 0) { EXPECT_LT(diff(Main.AlfaU0[11], node), r.tolNode) << r.name << " " << r.jd; }
        EXPECT_EQ(Main.R0sr[11], 384402000.0);
    }
}

// PrecMoonElem: the IAU 1976 general precession in longitude, against the documented values and
// against ERFA's IAU 2006 p_A (the two models part by about 0.3" a century).
TEST(ElementTheories, PrecMoonElemMovesTheMoonToJ2000) {
    struct Row { double jd; double documentedArcsec; };
    const Row rows[] = {{2451545.0, 0}, {2451545.0 + 36525, -5030.207724}, {2451545.0 - 36525, 5027.985464},
                        {2433282.5, -1}, {2378496.5, -1}};
    for (const Row& r : rows) {
        SetConstants();
        Main.Nobj = 11;
        Main.JD = r.jd;
        ElemJPL0();
        const MainState before = Main;
        PrecMoonElem();
        const double p = Main.Pprec * Main.kUgol * 3600;
        if (r.documentedArcsec != -1) { EXPECT_NEAR(p, r.documentedArcsec, 1e-6) << r.jd; }
        double o[16];
        eraP06e(r.jd, 0, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10],
                &o[11], &o[12], &o[13], &o[14], &o[15]);
        EXPECT_NEAR(p, -o[12] * ERFA_DR2AS, 1.0) << r.jd;
        EXPECT_NEAR(Main.AlfaL[11] - before.AlfaL[11], Main.Pprec, 1e-11);
        EXPECT_NEAR(Main.AlfaP0[11] - before.AlfaP0[11], Main.Pprec, 1e-11);
        EXPECT_NEAR(Main.AlfaU0[11] - before.AlfaU0[11], Main.Pprec, 1e-11);
        EXPECT_NEAR(before.W0sr[11] - Main.W0sr[11], 7.7261098e-12, 1e-19);
        EXPECT_DOUBLE_EQ(Main.Tcy, -Main.T2000);
        EXPECT_EQ(Main.T2000b, 0);
    }
}

}  // namespace
