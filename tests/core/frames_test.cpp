// Coordinate frames and reductions, checked against ERFA (IAU 1976 precession and obliquity, IAU 1980
// nutation, horizon rotations), Meeus's worked examples and textbook refraction.

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/frames.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

constexpr double kRadToArcsec = 206264.806247;

void setConstants() {
    FreshSharedState();
}

double deg(double rad) { return rad * 180.0 / ERFA_DPI; }
double rad(double d) { return d * ERFA_DPI / 180.0; }

// Julian centuries from J2000 of a Julian date.
double centuries(double jd) { return (jd - 2451545.0) / 36525.0; }

// Angle between two vectors, arcseconds.
double sepArcsec(const double a[3], const double b[3]) { return eraSepp(const_cast<double*>(a), const_cast<double*>(b)) * kRadToArcsec; }

// Slot Nobj's position after RotatePos, and its velocity after RotateVel, for the vector v.
void rotateSlot(const double v[3], double pos[3], double vel[3]) {
    const int n = Main.Nobj;
    Main.X[n] = v[0], Main.Y[n] = v[1], Main.Z[n] = v[2];
    Main.VX[n] = 2 * v[0], Main.VY[n] = 2 * v[1], Main.VZ[n] = 2 * v[2];
    RotatePos();
    RotateVel();
    pos[0] = Main.X[n], pos[1] = Main.Y[n], pos[2] = Main.Z[n];
    vel[0] = Main.VX[n] / 2, vel[1] = Main.VY[n] / 2, vel[2] = Main.VZ[n] / 2;
}

}  // namespace

TEST(Frames, RelPosLongitudeLatitudeAndDistance) {
    struct Case {
        double dx, dy, dz;
        double lon, lat;  // expected, degrees
    };
    const Case cases[] = {
        {0, 5, 1, 90, std::atan(1.0 / 5) * 180 / ERFA_DPI},
        {0, -5, 0, 270, 0},
        {3, 0, 0, 0, 0},
        {-3, 0, 0, 180, 0},
        {1, 1, 1, 45, 35.264389682754654},
        {-1, 2, -2, 180 - 63.43494882292201, -41.810314895778596},
        {-1, -1, 0, 225, 0},
        {2, -1e-3, 0, 360 + std::atan(-0.0005) * 180 / ERFA_DPI, 0},
        {1, -1e-300, 0, 0, 0},  // rounds onto the x axis: longitude 0, not 360
        {0, 0, 4, 90, 90},      // on the z axis: the pole
        {0, 0, -4, 90, -90},
        {0, 0, 0, 90, 0},  // coincident points
    };
    for (const auto& c : cases) {
        setConstants();
        Main.LongRel.fill(-1);
        Main.X[12] = 10, Main.Y[12] = -20, Main.Z[12] = 30;
        Main.X[38] = 10 + c.dx, Main.Y[38] = -20 + c.dy, Main.Z[38] = 30 + c.dz;
        RelPos(12, 38);
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy << " " << c.dz);
        EXPECT_NEAR(Main.LongRel[38], c.lon, 1e-9);
        EXPECT_GE(Main.LongRel[38], 0.0);
        EXPECT_LT(Main.LongRel[38], 360.0);
        EXPECT_NEAR(Main.BetRel, c.lat, 1e-9);
        EXPECT_NEAR(Main.Rrel, std::sqrt(c.dx * c.dx + c.dy * c.dy + c.dz * c.dz), 1e-12);
        EXPECT_NEAR(Main.RoRel(12, 38), std::hypot(c.dx, c.dy), 1e-12);
        EXPECT_NEAR(Main.DXrel(12, 38), c.dx, 1e-12);
        EXPECT_NEAR(Main.DYrel(12, 38), c.dy, 1e-12);
        EXPECT_NEAR(Main.DZrel(12, 38), c.dz, 1e-12);
        for (int k = 0; k < 38; ++k) EXPECT_EQ(Main.LongRel[k], -1) << "LongRel(" << k << ") touched";
    }
}

TEST(Frames, SphToXYZAndTiltPlane) {
    setConstants();
    const double lon = 123.4, lat = -37.5, r = 2.5e11;
    SphToXYZ(13, lon, lat, r);
    double p[3];
    eraS2p(rad(lon), rad(lat), r, p);
    // The program's pi, 3.14159265359, is 2e-12 above the true value.
    EXPECT_NEAR(Main.X[13], p[0], 1e-12 * r);
    EXPECT_NEAR(Main.Y[13], p[1], 1e-12 * r);
    EXPECT_NEAR(Main.Z[13], p[2], 1e-12 * r);

    // A point of the plane through the x axis inclined by i ends in the x-y plane at its own distance.
    const double incl = rad(17.3), u = rad(211.0), rr = 7.0;
    Main.Nobj = 13;
    Main.X[13] = rr * std::cos(u);
    Main.Y[13] = rr * std::sin(u) * std::cos(incl);
    Main.Z[13] = rr * std::sin(u) * std::sin(incl);
    TiltPlane(incl);
    EXPECT_NEAR(Main.X[13], rr * std::cos(u), 1e-12);
    EXPECT_NEAR(Main.Y[13], rr * std::sin(u), 1e-12);
    EXPECT_NEAR(Main.Z[13], 0.0, 1e-12);
}

// Mean obliquity and the equator-ecliptic rotation against eraObl80 and eraRx.
TEST(Frames, EclipticOfDateMatchesErfa) {
    const double jds[] = {2451545.0, 2415020.0, 2488070.0, 2305447.5, 1643074.5};
    for (double jd : jds) {
        setConstants();
        const double T = centuries(jd);
        const double eps = eraObl80(jd, 0);
        double r[3][3];
        eraIr(r);
        eraRx(eps, r);
        const double v[3] = {0.3, -0.8, 0.52};
        double ecl[3];
        eraRxp(r, const_cast<double*>(v), ecl);

        Main.Nobj = 5;
        Main.X[5] = v[0], Main.Y[5] = v[1], Main.Z[5] = v[2];
        EquToEcl(T);
        SCOPED_TRACE(jd);
        // 23.43929111 degrees is 84381.447996": 2e-11 rad below ERFA's constant term.
        EXPECT_NEAR(Main.BetRel, eps, 3e-11);
        EXPECT_NEAR(Main.X[5], ecl[0], 3e-11);
        EXPECT_NEAR(Main.Y[5], ecl[1], 3e-11);
        EXPECT_NEAR(Main.Z[5], ecl[2], 3e-11);
        EclToEqu(T);
        EXPECT_NEAR(Main.Y[5], v[1], 1e-14);
        EXPECT_NEAR(Main.Z[5], v[2], 1e-14);
    }
}

// IAU 1976 equatorial precession: MatR against ERFA's zeta, z, theta for any starting epoch
// (eraPmat76 when the start is J2000), and RotatePos / RotateVel applying it. The routine's T t^2
// coefficient of zeta, 0.000345", is ERFA's 0.000344": 1e-10 rad at the longest span here.
TEST(Frames, EquatorialPrecessionMatchesErfa) {
    const double spans[][2] = {{0, 0.28867050}, {0, -1}, {0, 3}, {-1, 0.5}, {-2.15, 1.3}, {1.7, -0.4}, {0.5, 0.5}};
    for (const auto& s : spans) {
        setConstants();
        const double T0 = s[0], T1 = s[1];
        double ref[3][3];
        if (T0 == 0) {
            eraPmat76(2451545.0 + 36525.0 * T1, 0, ref);
        } else {
            double zeta, z, theta;
            eraPrec76(2451545.0 + 36525.0 * T0, 0, 2451545.0 + 36525.0 * T1, 0, &zeta, &z, &theta);
            eraIr(ref);
            eraRz(-zeta, ref);
            eraRy(theta, ref);
            eraRz(-z, ref);
        }
        PrecMatEqu(T0, T1);
        SCOPED_TRACE(testing::Message() << T0 << " -> " << T1);
        EXPECT_NEAR(Main.Tcy, T1 - T0, 1e-15);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(Main.MatR(i + 1, k + 1), ref[i][k], 2e-10) << i << k;

        const double v[3] = {0.6, 0.0, -0.8};
        double want[3], pos[3], vel[3];
        eraRxp(ref, const_cast<double*>(v), want);
        Main.Nobj = 9;
        rotateSlot(v, pos, vel);
        EXPECT_LT(sepArcsec(pos, want), 4e-5);
        EXPECT_LT(sepArcsec(vel, want), 4e-5);
    }
}

// IAU 1976 ecliptic precession: the same motion as equatorial precession taken between the
// ecliptics of the two epochs, Rx(eps1) P Rx(-eps0).
TEST(Frames, EclipticPrecessionMatchesErfa) {
    struct Span {
        double T0, T1, tolArcsec;
    };
    // Lieske's ecliptic and equatorial polynomials agree to milliarcseconds over a few centuries.
    const Span spans[] = {{0, 0.5, 0.001}, {0, -2, 0.005}, {-1, 1.5, 0.01}, {1.2, -0.3, 0.005}, {0, -22.1, 1.0}};
    for (const auto& s : spans) {
        setConstants();
        const double jd0 = 2451545.0 + 36525.0 * s.T0, jd1 = 2451545.0 + 36525.0 * s.T1;
        double zeta, z, theta, ref[3][3];
        eraPrec76(jd0, 0, jd1, 0, &zeta, &z, &theta);
        eraIr(ref);
        eraRx(-eraObl80(jd0, 0), ref);
        eraRz(-zeta, ref);
        eraRy(theta, ref);
        eraRz(-z, ref);
        eraRx(eraObl80(jd1, 0), ref);

        PrecMatEcl(s.T0, s.T1);
        SCOPED_TRACE(testing::Message() << s.T0 << " -> " << s.T1);
        EXPECT_NEAR(Main.Tcy, s.T1 - s.T0, 1e-15);
        const double vs[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.48, 0.6, 0.64}};
        for (const auto& v : vs) {
            double want[3], pos[3], vel[3];
            eraRxp(ref, const_cast<double*>(v), want);
            Main.Nobj = 4;
            rotateSlot(v, pos, vel);
            EXPECT_LT(sepArcsec(pos, want), s.tolArcsec);
            EXPECT_LT(sepArcsec(vel, want), s.tolArcsec);
        }
    }
}

// Meeus, Astronomical Algorithms, examples 21.b (theta Persei, J2000 to 2028 Nov 13.19 TD) and
// 21.c (Venus, ecliptic of J2000 to that of -214 June 30.0 TD).
TEST(Frames, PrecessionMeeusExamples) {
    setConstants();
    Main.Nobj = 12;
    PrecMatEqu(0, centuries(2462088.69));
    SphToXYZ(12, 41.054063, 49.227750, 1.0);
    RotatePos();
    double a, d;
    const double p[3] = {Main.X[12], Main.Y[12], Main.Z[12]};
    eraC2s(const_cast<double*>(p), &a, &d);
    EXPECT_NEAR(deg(eraAnp(a)), 41.547214, 2e-6);
    EXPECT_NEAR(deg(d), 49.348483, 2e-6);

    PrecMatEcl(0, centuries(1643074.5));
    SphToXYZ(12, 149.48194, 1.76549, 1.0);
    RotatePos();
    const double q[3] = {Main.X[12], Main.Y[12], Main.Z[12]};
    eraC2s(const_cast<double*>(q), &a, &d);
    EXPECT_NEAR(deg(eraAnp(a)), 118.704, 6e-4);
    EXPECT_NEAR(deg(d), 1.615, 6e-4);
}

// The short nutation series against the full IAU 1980 series. Its five terms in longitude and four in
// obliquity leave out terms of up to 0.07" (longitude) and 0.02" (obliquity) and the secular change of
// the main coefficient: some 0.3" in longitude and 0.1" in obliquity at most over these four centuries.
TEST(Frames, NutationMatchesErfaNut80) {
    double worstPsi = 0, worstEps = 0;
    setConstants();
    for (double jd = 2305447.5; jd < 2451545.0 + 73050; jd += 97.3) {
        const double T = centuries(jd);
        double dpsi, deps, rn[3][3];
        eraNut80(jd, 0, &dpsi, &deps);
        eraNutm80(jd, 0, rn);

        // The corrections to the equinox direction and the pole give the series' dpsi and deps.
        double x = 1, y = 0, z = 0;
        Nutation(T, x, y, z, 0);
        const double myPsi = std::hypot(y, z) * (y < 0 ? -1 : 1);
        x = 0, y = 0, z = 1;
        Nutation(T, x, y, z, 0);
        const double myEps = -y;
        worstPsi = std::max(worstPsi, std::abs(myPsi - dpsi) * kRadToArcsec);
        worstEps = std::max(worstEps, std::abs(myEps - deps) * kRadToArcsec);

        // The whole rotation, both ways, on a general vector.
        const double v[3] = {0.36, -0.48, 0.8};
        double t[3], m[3], rnt[3][3];
        eraRxp(rn, const_cast<double*>(v), t);
        eraTr(rn, rnt);
        eraRxp(rnt, const_cast<double*>(v), m);
        double a[3] = {v[0], v[1], v[2]}, b[3] = {v[0], v[1], v[2]};
        Nutation(T, a[0], a[1], a[2], 0);
        Nutation(T, b[0], b[1], b[2], 1);
        EXPECT_LT(sepArcsec(a, t), 0.4) << jd;
        EXPECT_LT(sepArcsec(b, m), 0.4) << jd;

        double c[3] = {v[0], v[1], v[2]};
        Nutation(T, c[0], c[1], c[2], 2);
        EXPECT_EQ(c[0], v[0]);
        EXPECT_EQ(c[1], v[1]);
        EXPECT_EQ(c[2], v[2]);
    }
    EXPECT_LT(worstPsi, 0.35);
    EXPECT_LT(worstEps, 0.15);
    RecordProperty("max_dpsi_arcsec", std::to_string(worstPsi));
    RecordProperty("max_deps_arcsec", std::to_string(worstEps));
}

// Horizon rotations against eraHd2ae and eraAe2hd (ERFA counts the azimuth from the north, these
// routines from the south).
TEST(Frames, HorizonRotationsMatchErfa) {
    struct Case {
        double phi, a, b;  // latitude; hour angle or azimuth; declination or altitude (degrees)
    };
    const Case cases[] = {{55.75, 0, 20}, {55.75, 37.5, -12}, {-33.9, 200, 45}, {0, 90, 0},
                          {89.9, 310, 60}, {-90, 123, 30}, {40, 75, 90}};
    for (const auto& c : cases) {
        setConstants();
        SCOPED_TRACE(testing::Message() << c.phi << " " << c.a << " " << c.b);
        Main.ObsB = c.phi;
        Main.TAU = c.a;
        Main.BetB[7] = c.b;
        EquToHor(7);
        double az, el;
        eraHd2ae(rad(c.a), rad(c.b), rad(c.phi), &az, &el);
        double want[3];
        eraS2c(az + ERFA_DPI, el, want);  // from the north through the east = from the south through the west
        EXPECT_NEAR(Main.X[7], want[0], 1e-12);
        EXPECT_NEAR(Main.Y[7], want[1], 1e-12);
        EXPECT_NEAR(Main.Z[7], want[2], 1e-12);

        Main.Azim = c.a;
        Main.Hgt = c.b;
        HorToEqu(8);
        double ha, dec;
        eraAe2hd(rad(c.a) + ERFA_DPI, rad(c.b), rad(c.phi), &ha, &dec);
        eraS2c(ha, dec, want);
        EXPECT_NEAR(Main.X[8], want[0], 1e-12);
        EXPECT_NEAR(Main.Y[8], want[1], 1e-12);
        EXPECT_NEAR(Main.Z[8], want[2], 1e-12);
    }
}

// Refraction against Bennett's formula R = cot(h + 7.31 / (h + 4.4)) arcminutes (apparent altitude h):
// some 34' at the horizon and 1' at 45 degrees. The routine's own constants (57.1" tan z, a table
// from 86 degrees) stay within 8% of it; where they meet, the table and the formula agree.
TEST(Frames, RefractionAgainstBennett) {
    auto bennett = [](double z) {
        const double h = 90 - z;
        return 60.0 / std::tan(rad(h + 7.31 / (h + 4.4)));
    };
    const double zs[] = {10, 45, 70, 80, 85, 86, 87.3, 88.25, 89, 89.75, 90};
    for (double z : zs) {
        setConstants();
        const double r = Refraction(z) * 3600;
        EXPECT_NEAR(r, bennett(z), 0.08 * bennett(z)) << z;
        if (z < 89.9) {
            EXPECT_NEAR(Main.TgZ, std::tan(rad(z)), 1e-6 * std::tan(rad(z))) << z;
        }
    }
    setConstants();
    EXPECT_NEAR(Refraction(45) * 3600, 57.1 - 0.0208, 1e-9);
    EXPECT_NEAR(Refraction(86) * 3600, 755.74, 0.01);
    EXPECT_NEAR(Refraction(86.000001) * 3600, 755.74, 0.01);  // the table meets the formula
    EXPECT_NEAR(Refraction(88.25) * 3600, (1147 + 1321.5) / 2, 1e-9);
    EXPECT_NEAR(Refraction(90) * 3600, 2040, 1e-9);
    EXPECT_NEAR(Refraction(95) * 3600, 2040, 1e-9);
    // A zenith distance that is not a number is not turned into a refraction.
    for (double z : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(std::isfinite(Refraction(z))) << z;
}
