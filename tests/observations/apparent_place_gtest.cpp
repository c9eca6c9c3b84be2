// The apparent place of a body against ERFA: the whole chain at epochs from 1800 to 2050, each correction
// applied to the chain's own input of that stage, the parallax of the Moon, the refraction stage, the
// visibility limits and the altitudes of the horizon routines.

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/frames.h"
#include "core/elements.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "observations/apparent_place.h"
#include "tests/support/gtest_support.h"

namespace {

constexpr double kArcsec = 206264.806247;  // arcseconds per radian
constexpr double kAU = 149597870691.0;

void Init() {
    FreshSharedState();
    Main.gamma = 66.7259e-12;  // the gravitational constant that the startup window's default set loads
    // The Moon's periodic terms that the perturbation window ticks by default.
    const std::map<int, double> moon = {{3, -1.2739}, {4, 0.6583},  {5, -0.1856},  {7, -0.0347}, {8, 0.0588},
                                        {9, 0.0571},  {10, 0.0533}, {25, -0.0458}, {26, 0.0411}, {27, -0.0306},
                                        {28, -0.0153}, {13, 0.1732}, {14, 0.0554}, {15, 0.0462}, {16, 0.0326}};
    for (const auto& [k, v] : moon) Main.KvozL[k] = v;
}

// The epoch as a reduction pass sets it: universal time JD, ephemeris time by the quadratic ET - UT.
void SetEpoch(double jdUT) {
    Main.JD = jdUT;
    Main.JDut = jdUT;
    Main.JDet = jdUT + DeltaT1900() / 86400;
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    Main.VX[0] = Main.VY[0] = Main.VZ[0] = 0;
}

// Vectors of the body after each stage, as the trace lines see them.
struct Recorder : ApparentHooks {
    std::map<std::string, std::array<double, 3>> at;
    std::map<std::string, std::array<double, 3>> earthVel;
    std::vector<std::string> labels;
    void Trace(const char* label) override {
        const int n = Main.Nobj;
        at[label] = {Main.X[n], Main.Y[n], Main.Z[n]};
        earthVel[label] = {Main.VX[3], Main.VY[3], Main.VZ[3]};
        labels.emplace_back(label);
    }
};

ApparentOptions JPL0Chain() {
    ApparentOptions o;
    o.animate = false;
    return o;
}

double SepArcsec(const double a[3], const double b[3]) {
    return eraSepp(const_cast<double*>(a), const_cast<double*>(b)) * kArcsec;
}

void RaDec(const double v[3], double& ra, double& dec) {
    eraC2s(const_cast<double*>(v), &ra, &dec);
    ra = eraAnp(ra);
}

// The apparent right ascension and declination of date (true equator and equinox) by ERFA.
void ErfaApparent(int body, double tt, double& ra, double& dec) {
    double pvh[2][3], pvb[2][3];
    eraEpv00(ERFA_DJ00, tt - ERFA_DJ00, pvh, pvb);
    double p[3];
    if (body == 11) {
        double pv[2][3];
        eraMoon98(ERFA_DJ00, tt - ERFA_DJ00, pv);
        const double tau = eraPm(pv[0]) * ERFA_AULT / ERFA_DAYSEC;
        eraMoon98(ERFA_DJ00, tt - tau - ERFA_DJ00, pv);
        eraCp(pv[0], p);
    } else {
        double pnat[3];
        if (body == 0) {
            eraSxp(-1, pvh[0], pnat);
        } else {
            const int np = body;
            double tau = 0;
            for (int i = 0; i < 3; ++i) {
                double pv[2][3];
                eraPlan94(ERFA_DJ00, tt - tau - ERFA_DJ00, np, pv);
                eraPmp(pv[0], pvh[0], pnat);
                tau = eraPm(pnat) * ERFA_AULT / ERFA_DAYSEC;
            }
        }
        double u[3], v[3], ppr[3], r;
        eraPn(pnat, &r, u);
        eraSxp(ERFA_AULT / ERFA_DAYSEC, pvb[1], v);
        const double bm1 = std::sqrt(1 - eraPm(v) * eraPm(v));
        eraAb(u, v, eraPm(pvh[0]), bm1, ppr);
        eraCp(ppr, p);
    }
    double rnpb[3][3], q[3];
    eraPnm80(ERFA_DJ00, tt - ERFA_DJ00, rnpb);
    eraRxp(rnpb, p, q);
    RaDec(q, ra, dec);
}

}  // namespace

// Stage values of the final boxes (Text36, Text38) and of all the others.
struct Boxes : Recorder {
    std::map<int, double> box;
    void Stage(int lonBox, int latBox, double lon, double lat) override {
        box[lonBox] = lon;
        box[latBox] = lat;
    }
};

TEST(ApparentPlace, FinalPlaceWithJPL0AgainstErfa) {
    struct Case {
        int body;
        bool moonTerms;
        double tolerance;  // arcseconds
    };
    const Case cases[] = {{0, false, 40}, {2, false, 120}, {4, false, 300}, {5, false, 900}, {11, true, 0.12 * 3600}};
    const double epochs[] = {2378497.0, 2396758.3, 2415020.5, 2433282.7, 2451545.0, 2460000.25, 2469807.5};
    for (const Case& c : cases) {
        for (double jd : epochs) {
            Init();
            SetEpoch(jd);
            Main.Nvyb = c.body;
            ApparentOptions o = JPL0Chain();
            o.tableRun = false;
            o.pertEarthMoon = c.moonTerms;
            Boxes h;
            ApparentPlace place;
            ASSERT_EQ(ApparentPosition(o, h, place), ApparentStatus::Visible);
            double ra = 0, dec = 0;
            ErfaApparent(c.body, Main.JDet, ra, dec);
            double mine[3], ref[3];
            eraS2c(h.box[36] / 180 * ERFA_DPI, h.box[38] / 180 * ERFA_DPI, mine);
            eraS2c(ra, dec, ref);
            EXPECT_LT(SepArcsec(mine, ref), c.tolerance) << "body " << c.body << " JD " << jd;
            EXPECT_NEAR(place.LamRas, h.box[36], 1e-12);  // an observatory run compares the place of date
        }
    }
}

TEST(ApparentPlace, EachCorrectionAgainstErfaOnItsOwnInput) {
    for (double jd : {2378497.0, 2415020.5, 2451545.0, 2469807.5}) {
        for (int body : {0, 4, 11}) {
            Init();
            SetEpoch(jd);
            Main.Nvyb = body;
            ApparentOptions o = JPL0Chain();
            Recorder h;
            ApparentPlace place;
            ASSERT_EQ(ApparentPosition(o, h, place), ApparentStatus::Visible);
            const double T = (jd - 2451545.0) / 36525;

            // Aberration: the direction after the light time, the Earth's velocity of the chain.
            auto in = h.at.at("  GEO ECL Ras Apl    ");
            auto out = h.at.at("  GEO ECL Ras Azv    ");
            auto ve = h.earthVel.at("  GEO ECL Ras Azv    ");
            double u[3], r, v[3], ppr[3];
            eraPn(in.data(), &r, u);
            for (int i = 0; i < 3; ++i) v[i] = ve[i] / 299792458.0;
            eraAb(u, v, 1.0, std::sqrt(1 - eraPm(v) * eraPm(v)), ppr);
            EXPECT_LT(SepArcsec(out.data(), ppr), 0.05) << "aberration, body " << body << " JD " << jd;

            // Precession to the equator of date: ecliptic J2000 -> equator J2000 -> mean equator of date.
            auto ecl = h.at.at("  GEO ECL Ras Azv    ");
            auto equ = h.at.at("  GEO ECL -> GEO EQU   ");
            double re[3][3], rp[3][3], q1[3], q2[3];
            eraIr(re);
            eraRx(-84381.448 / kArcsec, re);
            eraRxp(re, ecl.data(), q1);
            eraPmat76(ERFA_DJ00, jd - ERFA_DJ00, rp);
            eraRxp(rp, q1, q2);
            EXPECT_LT(SepArcsec(equ.data(), q2), 0.01) << "precession, body " << body << " JD " << jd;

            // Nutation: mean to true equator of date (IAU 1980; the chain's five terms within 0.3").
            auto nut = h.at.at("  GEO EQU Ras Nut   ");
            double dpsi, deps, rn[3][3], q3[3];
            eraNut80(ERFA_DJ00, jd - ERFA_DJ00, &dpsi, &deps);
            eraNumat(eraObl80(ERFA_DJ00, jd - ERFA_DJ00), dpsi, deps, rn);
            eraRxp(rn, equ.data(), q3);
            EXPECT_LT(SepArcsec(nut.data(), q3), 0.3) << "nutation, body " << body << " JD " << jd;
            (void)T;
        }
    }
}

// The Moon on the celestial equator at hour angle 90 degrees, seen from the equator: the parallax moves it in
// right ascension by atan(Earth's radius / distance).
TEST(ApparentPlace, ParallaxOfTheMoonAtHourAngle90) {
    Init();
    Main.Nvyb = 11;
    ApparentOptions o = JPL0Chain();
    o.tableRun = false;
    auto declination = [&](double jd, Boxes& h) {
        SetEpoch(jd);
        ApparentPlace place;
        EXPECT_EQ(ApparentPosition(o, h, place), ApparentStatus::Visible);
        return h.box[43];
    };
    // A node crossing of the Moon's declination within two weeks from J2000.
    double a = 2451545.0, b = a + 0.5;
    {
        Boxes h0;
        double da = declination(a, h0);
        for (;;) {
            Boxes h1;
            if ((declination(b, h1) > 0) != (da > 0)) break;
            a = b;
            b += 0.5;
            ASSERT_LT(b, 2451545.0 + 15);
        }
    }
    for (int i = 0; i < 60; ++i) {
        Boxes ha, hm;
        const double m = (a + b) / 2;
        if ((declination(a, ha) > 0) == (declination(m, hm) > 0)) a = m;
        else b = m;
    }
    Boxes h;
    declination(a, h);
    ASSERT_NEAR(h.box[43], 0, 1e-7);
    // The observer's longitude that puts the Moon at hour angle 90 (west).
    const double lmstWanted = h.box[33] + 90;
    double obsL = std::fmod(lmstWanted - Main.LMST + Main.ObsL * 1, 360.0);
    if (obsL > 180) obsL -= 360;
    if (obsL < -180) obsL += 360;
    Main.ObsL = obsL;
    Main.ObsB = 0;
    o.parallax = true;
    Boxes hp;
    declination(a, hp);
    ASSERT_NEAR(std::fmod(Main.LMST - hp.box[33] + 360, 360.0), 90, 1e-6);
    const auto geo = hp.at.at("  GEO ECL -> GEO EQU   ");
    const double distance = std::sqrt(geo[0] * geo[0] + geo[1] * geo[1] + geo[2] * geo[2]);
    const double expected = std::atan(6378140.0 / distance) * 180 / ERFA_DPI;
    // The observer lies 90 degrees east of the Moon: the Moon is seen further west.
    EXPECT_NEAR(hp.box[34] - hp.box[33], -expected, 1e-6);
}

TEST(ApparentPlace, RefractionRaisesTheAltitudeAndKeepsTheDistance) {
    // On the meridian at latitude 0: the zenith distance is |declination|.
    struct Case {
        double z;       // zenith distance, degrees
        double arcsec;  // refraction at z
    };
    const Case cases[] = {{45, 57.1 - 0.0208}, {86, 755.74}, {88.25, 1234.25}, {90, 2040}};
    for (const Case& c : cases) {
        Init();
        Main.ObsB = 0;
        Main.LMST = 30;
        const int16_t N = 4;
        const double r = 1.5e11;
        Main.LamB[N] = 30;
        Main.BetB[N] = -c.z;
        Main.X[N] = r * std::cos(c.z / Main.kUgol) * std::cos(30 / Main.kUgol);
        Main.Y[N] = r * std::cos(c.z / Main.kUgol) * std::sin(30 / Main.kUgol);
        Main.Z[N] = -r * std::sin(c.z / Main.kUgol);
        RefractionStage(N);
        EXPECT_NEAR(Main.Hgt - (90 - c.z), c.arcsec / 3600, 0.5 / 3600) << c.z;
        EXPECT_NEAR(Main.BetB[N] + c.z, c.arcsec / 3600, 0.5 / 3600) << c.z;
        const double length = std::sqrt(Main.X[N] * Main.X[N] + Main.Y[N] * Main.Y[N] + Main.Z[N] * Main.Z[N]);
        EXPECT_NEAR(length / r, 1, 1e-12) << c.z;
    }
}

namespace {

// Heliocentric ecliptic positions of date for the visibility test: the Earth, a body and the Sun, with the
// observer in slot 12; a pass at J2000 puts them there.
void PositionsOfDate(int body, double obsL, double obsB) {
    Init();
    SetEpoch(2451545.25);
    Main.Nvyb = body;
    Main.ObsL = obsL;
    Main.ObsB = obsB;
    ApparentOptions o = JPL0Chain();
    Recorder h;
    ApparentPlace place;
    ASSERT_EQ(ApparentPosition(o, h, place), ApparentStatus::Visible);
}

// Runs the visibility test on the positions of date kept by the pass (slots 23 and N + 20, rotated).
ApparentStatus Visibility(int body, double hpl, double hsol, bool sunLimit, double obsL, double obsB) {
    PositionsOfDate(body, obsL, obsB);
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    for (int from : {23, body + 20}) {
        const int to = from == 23 ? 3 : body;
        Main.X[to] = Main.X[from], Main.Y[to] = Main.Y[from], Main.Z[to] = Main.Z[from];
        Main.Nobj = static_cast<int16_t>(to);
    }
    PrecMatEcl(0, (Main.JD - Main.JD2000) / 36525);
    for (int s : {3, body}) {
        Main.Nobj = static_cast<int16_t>(s);
        RotatePos();
    }
    ApparentOptions o = JPL0Chain();
    o.AlfaPmin = hpl;
    o.AlfaPmax = hsol;
    o.sunLimit = sunLimit;
    ApparentHooks none;
    return VisibilityTest(o, none);
}

}  // namespace

TEST(ApparentPlace, VisibilityLimits) {
    // The body's altitude and the Sun's altitude as the test computes them.
    ASSERT_EQ(Visibility(4, -90, 0, false, 10, 40), ApparentStatus::Visible);
    const double hgt = Main.Hgt;
    ASSERT_EQ(Visibility(0, -90, 0, false, 10, 40), ApparentStatus::Visible);
    const double sunHgt = Main.Hgt;
    ASSERT_NE(hgt, sunHgt);

    struct Case {
        int body;
        double hpl, hsol;
        bool sunLimit;
        ApparentStatus expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {4, hgt, 0, false, ApparentStatus::Visible},                                   // exactly at "когда Hpl>"
        {4, std::nextafter(hgt, inf), 0, false, ApparentStatus::NotVisible},           // a hair lower
        {4, -90, sunHgt, true, ApparentStatus::Visible},                               // the Sun exactly at "++Hsol<"
        {4, -90, std::nextafter(sunHgt, -inf), true, ApparentStatus::NotVisible},      // the Sun a hair higher
        {4, -90, std::nextafter(sunHgt, -inf), false, ApparentStatus::Visible},        // no Sun limit
        {0, sunHgt, std::nextafter(sunHgt, -inf), true, ApparentStatus::Visible},      // the Sun itself: altitude only
    };
    for (const Case& c : cases)
        EXPECT_EQ(Visibility(c.body, c.hpl, c.hsol, c.sunLimit, 10, 40), c.expected)
            << c.body << " " << c.hpl << " " << c.hsol;

    // An altitude that is not a number is not visible.
    PositionsOfDate(4, 10, 40);
    Main.X[3] = Main.Y[3] = Main.Z[3] = 0;
    Main.X[4] = std::nan("");
    ApparentOptions o = JPL0Chain();
    o.AlfaPmin = -90;
    ApparentHooks none;
    EXPECT_EQ(VisibilityTest(o, none), ApparentStatus::NotVisible);
}

namespace {

struct Place : ApparentHooks {
    double azim = 0, hgt = 0;
    void HorizonPlace(double a, double h) override { azim = a, hgt = h; }
};

// A far body at right ascension ra and declination dec (degrees) for the visibility test at the local
// sidereal time lmst and latitude phi; returns the azimuth and altitude that the test shows.
Place Horizon(double ra, double dec, double lmst, double phi) {
    Init();
    Main.JD = 2451545.0;
    Main.Nvyb = 2;
    Main.ObsB = phi;
    Main.LMST = lmst;
    SphToXYZ(12, lmst, phi, 6378140);
    Main.X[3] = Main.Y[3] = Main.Z[3] = 0;
    SphToXYZ(2, ra, dec, 1e22);
    Main.Nobj = 2;
    EquToEcl(0);  // the test turns the ecliptic of date into the equator of date
    Main.X[0] = 1e11;
    ApparentOptions o = JPL0Chain();
    o.AlfaPmin = -90;
    Place p;
    VisibilityTest(o, p);
    return p;
}

}  // namespace

TEST(ApparentPlace, AzimuthAndAltitudeAgainstErfa) {
    struct Case {
        double ra, dec, lmst, phi;
    };
    const Case cases[] = {{10, 20, 50, 45}, {200, -30, 10, -33.9}, {300, 60, 250, 51.5}, {90, 0, 0, 0}, {5, 80, 359, 80}};
    for (const Case& c : cases) {
        const Place p = Horizon(c.ra, c.dec, c.lmst, c.phi);
        double az = 0, el = 0;
        eraHd2ae((c.lmst - c.ra) / 180 * ERFA_DPI, c.dec / 180 * ERFA_DPI, c.phi / 180 * ERFA_DPI, &az, &el);
        EXPECT_NEAR(p.hgt, el * 180 / ERFA_DPI, 1e-9) << c.ra;
        // ERFA counts the azimuth from the north through the east, the window from the south to the west.
        double fromSouth = std::fmod(az * 180 / ERFA_DPI + 180, 360.0);
        if (fromSouth > 180) fromSouth -= 360;
        EXPECT_NEAR(p.azim, fromSouth, 1e-9) << c.ra;
    }
    // Due east on the horizon: azimuth 270 from the south is shown as -90.
    EXPECT_NEAR(Horizon(90, 0, 0, 0).azim, -90, 1e-9);
}

TEST(ApparentPlace, FailuresNeverIndexPastATable) {
    for (int body : {-1, 3, 10, 12, 38, 1000}) {
        Init();
        SetEpoch(2451545.0);
        Main.Nvyb = body;
        ApparentHooks none;
        ApparentPlace place;
        EXPECT_EQ(ApparentPosition(JPL0Chain(), none, place), ApparentStatus::Failure) << body;
    }
    // Periodic terms exist for Mercury to Mars only.
    Init();
    SetEpoch(2451545.0);
    Main.Nvyb = 5;
    ApparentOptions o = JPL0Chain();
    o.pertPlanet = true;
    ApparentHooks none;
    ApparentPlace place;
    EXPECT_EQ(ApparentPosition(o, none, place), ApparentStatus::Failure);
    Main.Nvyb = 4;
    Main.Npert1[4] = 3, Main.Npert2[4] = 5;
    EXPECT_EQ(ApparentPosition(o, none, place), ApparentStatus::Visible);
    Main.Npert2[4] = 40;  // a perturbing planet outside the tables
    EXPECT_EQ(ApparentPosition(o, none, place), ApparentStatus::Failure);
}

// With "План" and the Sun observed, the plan factors are the Earth's elements: factors equal to the Dox0
// elements of the start date give the place that the Dox0 theory gives.
TEST(ApparentPlace, PlanElementsOfTheEarth) {
    Init();
    const double start = 2451545.0 + 100;
    Main.JD = start;
    Main.JDepoh = start;
    Main.Nobj = 3;
    MassDox0();
    ElemDox0();
    Stat.Nexp = 0;
    Stat.Xexp(1, 0) = Main.R0sr[3];
    Stat.Xexp(2, 0) = Main.Eks0[3];
    Stat.Xexp(3, 0) = Main.Betta0[3] * Main.kUgol;
    Stat.Xexp(4, 0) = Main.AlfaP0[3] * Main.kUgol;
    Stat.Xexp(5, 0) = Main.AlfaU0[3] * Main.kUgol;
    Stat.Xexp(6, 0) = Main.W0sr[3] * Main.sekG * 100;  // radians per Julian century
    Stat.Xexp(7, 0) = Main.AlfaL[3] * Main.kUgol;
    Main.Nvyb = 0;
    auto place = [&](int16_t planetTheory) {
        SetEpoch(start);
        ApparentOptions o = JPL0Chain();
        o.planetTheory = planetTheory;
        o.earthTheory = 1;
        Boxes h;
        ApparentPlace p;
        EXPECT_EQ(ApparentPosition(o, h, p), ApparentStatus::Visible);
        return p;
    };
    const ApparentPlace plan = place(2), dox = place(1);
    EXPECT_NEAR(plan.LamRas, dox.LamRas, 1e-9);
    EXPECT_NEAR(plan.BetRas, dox.BetRas, 1e-9);
    // A century of the plan's mean motion later the mean longitude has moved by factor 6 alone.
    Main.JDut = start + 36525;
    Main.Nobj = 3;
    ASSERT_TRUE(TheoryPlan(false, 5030));
    EXPECT_NEAR(Main.AlfaL[3], Stat.Xexp(7, 0) / Main.kUgol + Stat.Xexp(6, 0), 1e-12);
    EXPECT_NEAR(Main.AlfaP0[3], Stat.Xexp(4, 0) / Main.kUgol, 1e-15);
    ASSERT_TRUE(TheoryPlan(true, 5030));  // elements of the equinox of date: the general precession added
    EXPECT_NEAR((Main.AlfaP0[3] - Stat.Xexp(4, 0) / Main.kUgol) * Main.kUgol * 3600, 5030, 1e-6);
}
