// The sky simulator's stepping loop and coordinate chain: sunrise and sunset, equinoxes and solstices, the
// total eclipse of 29 March 2006 and the sidereal time against ERFA (the Moon from the DE405 reader); the
// DE405 read-on across a record and a file boundary; the loop's failures (settings that are not numbers, a
// date outside the record in memory, a start outside the files) and its order (one step, the first step's
// rising test, the finer step near an equinox, the report hooks); the date after a long run forward and
// backward; the inverse chain and the grid rows.

#include <gtest/gtest.h>
#include <erfa.h>
#include <erfam.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "earth_rotation/sky_loop.h"
#include "tests/support/gtest_support.h"
#include "tests/support/missing_de405.h"

using namespace std::chrono_literals;

namespace {

constexpr double kMjd0 = 2400000.5;
constexpr double kEarthR = 6378140;   // the observer's sphere, m
constexpr double kSunDiam = 1.392e9;  // m
constexpr double kRefraction = 2040.0 / 3600;  // degrees at the horizon

// ---- Independent references (ERFA) ---------------------------------------------------------------------

// Precession (IAU 1976) and nutation (IAU 1980) matrix of the TT date; `nutation` false gives the mean
// equator of date.
void PrecNut(double tt, bool nutation, double rnp[3][3])
{
    double rp[3][3];
    eraPmat76(kMjd0, tt - kMjd0, rp);
    if (!nutation) {
        eraCr(rp, rnp);
        return;
    }
    double dpsi, deps, rn[3][3];
    eraNut80(kMjd0, tt - kMjd0, &dpsi, &deps);
    eraNumat(eraObl80(kMjd0, tt - kMjd0), dpsi, deps, rn);
    eraRxr(rn, rp, rnp);
}

// Geocentric apparent Sun (aberration by the Earth's velocity), equator of J2000, metres.
void SunApparentJ2000(double tt, double p[3])
{
    double pvh[2][3], pvb[2][3];
    eraEpv00(kMjd0, tt - kMjd0, pvh, pvb);
    double s[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    const double tau = eraPm(s) / ERFA_DC;  // days
    for (int i = 0; i < 3; ++i) p[i] = (s[i] + tau * pvh[1][i]) * ERFA_DAU;
}

// A geocentric vector of the equator of J2000 (m) to topocentric right ascension, declination (radians)
// and distance for an observer on a sphere of 6378140 m; mean sidereal time of UT.
void Topocentric(const double pJ2000[3], double tt, double ut, double lonDeg, double latDeg, double& ra,
                 double& dec, double& dist)
{
    double rnp[3][3], q[3], p[3] = {pJ2000[0], pJ2000[1], pJ2000[2]};
    PrecNut(tt, true, rnp);
    eraRxp(rnp, p, q);
    const double lmst = eraGmst82(kMjd0, ut - kMjd0) + lonDeg / ERFA_DR2D;
    const double phi = latDeg / ERFA_DR2D;
    q[0] -= kEarthR * std::cos(phi) * std::cos(lmst);
    q[1] -= kEarthR * std::cos(phi) * std::sin(lmst);
    q[2] -= kEarthR * std::sin(phi);
    eraC2s(q, &ra, &dec);
    dist = eraPm(q);
}

// Altitude of the Sun's upper limb with the horizon refraction, degrees.
double SunUpperLimb(double ut, double dtSec, double lonDeg, double latDeg)
{
    const double tt = ut + dtSec / 86400;
    double p[3], ra, dec, dist;
    SunApparentJ2000(tt, p);
    Topocentric(p, tt, ut, lonDeg, latDeg, ra, dec, dist);
    const double H = eraGmst82(kMjd0, ut - kMjd0) + lonDeg / ERFA_DR2D - ra;
    const double phi = latDeg / ERFA_DR2D;
    const double h = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(H));
    return h * ERFA_DR2D + kRefraction + std::atan(kSunDiam / 2 / dist) * ERFA_DR2D;
}

// The root of f between a and b (f(a), f(b) of opposite signs).
double Root(const std::function<double(double)>& f, double a, double b)
{
    double fa = f(a);
    for (int i = 0; i < 60; ++i) {
        const double m = (a + b) / 2, fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2;
}

// Seconds of "...hh:mm:ss" at the end of a text.
double ClockSeconds(const std::string& text)
{
    const std::size_t n = text.size();
    if (n < 8) return -1;
    int h = 0, m = 0, s = 0;
    if (std::sscanf(text.c_str() + n - 8, "%d:%d:%d", &h, &m, &s) != 3) return -1;
    return h * 3600.0 + m * 60 + s;
}

// A difference of two times of day in seconds, brought into (-43200, 43200].
double DaySeconds(double a, double b)
{
    double d = std::fmod(a - b, 86400.0);
    if (d > 43200) d -= 86400;
    if (d <= -43200) d += 86400;
    return d;
}

std::string MinutesText(double seconds)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12f", seconds / 60);
    return buf;
}

// ---- The fixture: the shared state as the startup load leaves it, one loop ------------------------------

class SkyLoopTest : public ::testing::Test {
protected:
    CoreMessages msgs;
    SkyLoop loop;
    int64_t maxSteps = 1;
    std::function<void()> afterStep;  // runs after every step (the event pump of the test)

    void SetUp() override
    {
        FreshSharedState();
        UseProgramJplFolder();
        MassJPL();
        loop = SkyLoop();
        afterStep = nullptr;
        maxSteps = 1;
        loop.Load();
        loop.pumpInterval = 0ms;
        loop.hooks.pumpEvents = [this] {
            if (afterStep) afterStep();
            return loop.clock.steps < maxSteps;
        };
        Main.Nvyb = 11;
        Main.ObsL = 37.6;
        Main.ObsB = 55.75;
        loop.settings.theory = SkyTheory::Dox0Plus;
        loop.settings.et1FromScreen = true;
        loop.settings.et2FromScreen = true;
    }
    void TearDown() override { JplClose(); }

    // A start at the UT Julian date `ut` (Gregorian, hours from midnight) running `steps` steps.
    SkyEnd StartAt(double ut, int64_t steps, int16_t napr = 1)
    {
        int iy, im, id;
        double fd;
        eraJd2cal(ut, 0, &iy, &im, &id, &fd);
        maxSteps = steps;
        SkyStart s;
        s.year = iy;
        s.month = im;
        s.day = id + fd;
        s.napr = napr;
        s.startStop = steps == 1;
        return loop.Start(s);
    }

    void UseJpl2(double dtSec)
    {
        loop.settings.theory = SkyTheory::JPL2;
        loop.settings.et1Text = MinutesText(dtSec);
        loop.settings.et2Text = "0";
    }
};

// ---- Against ERFA --------------------------------------------------------------------------------------

// Sunrise and sunset at two sites, one of them west and south: "восход" and "заход" show the local mean time
// of the first step after the Sun's upper limb (34' refraction) reaches the horizon.
TEST_F(SkyLoopTest, SunriseAndSunsetAgainstErfa)
{
    REQUIRE_DE405("ascp2000.405");
    struct Case {
        double lon, lat, day0;  // the site and the UT day (JD of 0 h)
    };
    const Case cases[] = {{37.6, 55.75, 2453823.5}, {-70.65, -33.45, 2453823.5}, {-70.65, -33.45, 2453907.5}};
    const double dt = 65;  // ET1 - UT, s
    const double step = 0.0005;
    for (const Case& c : cases) {
        for (bool rising : {true, false}) {
            SCOPED_TRACE(testing::Message() << "site " << c.lon << ", " << c.lat << (rising ? " rising" : " setting"));
            auto f = [&](double t) { return SunUpperLimb(t, dt, c.lon, c.lat); };
            // The UT of the event from a scan of the local day.
            const double local0 = c.day0 - c.lon / 360;
            double tRef = 0;
            for (double t = local0; t < local0 + 1; t += 0.01)
                if ((f(t) < 0 && f(t + 0.01) > 0 && rising) || (f(t) > 0 && f(t + 0.01) < 0 && !rising)) {
                    tRef = Root(f, t, t + 0.01);
                    break;
                }
            ASSERT_GT(tRef, 0);

            SetUp();
            UseJpl2(dt);
            Main.ObsL = c.lon;
            Main.ObsB = c.lat;
            loop.settings.stepText = "0,0005";
            double tEvent = 0;
            std::string text;
            afterStep = [&] {
                const std::string& t = rising ? loop.texts.rising : loop.texts.setting;
                if (tEvent == 0 && !t.empty()) {
                    tEvent = Main.JDut;
                    text = t;
                    maxSteps = 0;
                }
            };
            StartAt(tRef - 0.01, 200);
            ASSERT_GT(tEvent, 0) << (msgs.texts.empty() ? "" : msgs.texts.back());
            // The first step after the event.
            EXPECT_GE(tEvent, tRef - 2.0 / 86400);
            EXPECT_LT(tEvent, tRef + step + 2.0 / 86400);
            // The text is the local mean time (UT + ObsL/15 h) of that step.
            const double lmt = std::fmod(tRef + 0.5 + c.lon / 360, 1.0) * 86400;
            const double shown = ClockSeconds(text);
            EXPECT_EQ(text.substr(0, 6), "LTet2=");
            EXPECT_GE(DaySeconds(shown, lmt), -3.0);
            EXPECT_LE(DaySeconds(shown, lmt), step * 86400 + 3.0);
        }
    }
}

// Row 4's Sun longitude passes 0, 90, 180, 270 at the first step after the instant of the mean longitude of
// date with aberration.
TEST_F(SkyLoopTest, EquinoxesAndSolsticesAgainstErfa)
{
    REQUIRE_DE405("ascp2000.405");
    const double dt = 65;
    const double step = 0.001;
    auto meanLongitude = [](double tt) {
        double p[3], rp[3][3], q[3];
        SunApparentJ2000(tt, p);
        PrecNut(tt, false, rp);
        eraRxp(rp, p, q);
        const double eps = eraObl80(kMjd0, tt - kMjd0);
        const double y = q[1] * std::cos(eps) + q[2] * std::sin(eps);
        double l = std::atan2(y, q[0]) * ERFA_DR2D;
        if (l < 0) l += 360;
        return l;
    };
    const double guesses[] = {2453815.27, 2453908.02, 2454001.67, 2454091.51};  // 2006, TT
    const double targets[] = {0, 90, 180, 270};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "longitude " << targets[k]);
        auto f = [&](double tt) { return SkyWrap180(meanLongitude(tt) - targets[k]); };
        const double tRef = Root(f, guesses[k] - 0.3, guesses[k] + 0.3);
        ASSERT_NEAR(f(tRef), 0, 1e-6);

        SetUp();
        UseJpl2(dt);
        loop.settings.stepText = "0,001";
        double tPass = 0, previous = -1;
        afterStep = [&] {
            const double l = loop.texts.grid[4][0];
            if (tPass == 0 && previous >= 0 && SkyWrap180(previous - targets[k]) < 0 &&
                SkyWrap180(l - targets[k]) >= 0) {
                tPass = Main.JDet;
                maxSteps = 0;
            }
            previous = l;
        };
        StartAt(tRef - dt / 86400 - 0.02, 100);
        ASSERT_GT(tPass, 0);
        EXPECT_GE(tPass, tRef - 3.0 / 86400);
        EXPECT_LT(tPass, tRef + step + 3.0 / 86400);
    }
}

// The total eclipse of 29 March 2006 seen from its central line: the step of least Sun-Moon offset in the
// topocentric equatorial row, an offset below 0,01 degree, the Moon's disc the larger.
TEST_F(SkyLoopTest, TotalEclipseOnTheCentralLine)
{
    REQUIRE_DE405("ascp2000.405");
    const double dt = 65, lon = 16 + 44.0 / 60, lat = 23 + 9.0 / 60;
    const double step = 0.0002;
    // The reference: the Moon from the DE405 reader (geocentric, equator of J2000, light time by its
    // geocentric velocity), the Sun from ERFA, both carried to the same observer.
    Main.JD = 2453823.925;
    ASSERT_EQ(JplLoad(), JplLoadResult::Loaded);
    auto separation = [&](double ut) {
        const double tt = ut + dt / 86400;
        Main.JDjpl = tt;
        EXPECT_TRUE(JplEval(11, 0));
        double m[3] = {Main.X[11], Main.Y[11], Main.Z[11]};
        const double tau = eraPm(m) / ERFA_DC;
        for (int i = 0; i < 3; ++i) m[i] = (m[i] - tau * (i == 0 ? Main.VX[11] : i == 1 ? Main.VY[11] : Main.VZ[11])) * ERFA_DAU;
        double s[3], raS, decS, dS, raM, decM, dM;
        SunApparentJ2000(tt, s);
        Topocentric(s, tt, ut, lon, lat, raS, decS, dS);
        Topocentric(m, tt, ut, lon, lat, raM, decM, dM);
        return eraSeps(raS, decS, raM, decM) * ERFA_DR2D;
    };
    double a = 2453823.9, b = 2453823.95;
    for (int i = 0; i < 80; ++i) {
        const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
        if (separation(m1) < separation(m2))
            b = m2;
        else
            a = m1;
    }
    const double tRef = (a + b) / 2;
    JplClose();
    ASSERT_LT(separation(tRef), 0.01);

    SetUp();
    UseJpl2(dt);
    Main.ObsL = lon;
    Main.ObsB = lat;
    loop.settings.stepText = "0,0002";
    double best = 1e9, tBest = 0, radMoon = 0, radSun = 0;
    afterStep = [&] {
        const auto& g = loop.texts.grid[7];
        const double dra = SkyWrap180(g[1] - g[0]) * std::cos(g[2] / ERFA_DR2D);
        const double off = std::hypot(dra, g[3] - g[2]);
        if (off < best) {
            best = off;
            tBest = Main.JDut;
            radMoon = loop.view.RadT[11];
            radSun = loop.view.RadT[0];
        }
    };
    StartAt(tRef - 0.01, 100);
    EXPECT_LT(best, 0.01);
    EXPECT_NEAR(tBest, tRef, step + 2.0 / 86400);
    EXPECT_GT(radMoon, radSun);
}

// GMST and LMST with the default ET - UT laws (ET1 - UT = 24,35 + 72,32 t + 29,95 t^2 from 1900, ET2 - UT =
// -31,5 t^2 from 1800): "GMST" shows the mean sidereal time of JDut + (ET2 - UT)/86400, "LMST" that plus the
// east longitude, within 0 to 24 h also in the west; "ET1- UT" and "ET2- UT" show the laws in minutes.
TEST_F(SkyLoopTest, SiderealTimesOfTheRotationLaw)
{
    Stat.XlawDT(0, 1) = 24.35;
    Stat.XlawDT(1, 1) = 72.32;
    Stat.XlawDT(2, 1) = 29.95;
    Stat.XlawDT(4, 1) = 1;
    Main.T01 = 2415021.0;
    Stat.XlawDT(2, 2) = 31.5;
    Stat.XlawDT(4, 2) = -1;
    Main.T02 = 2378497.0;
    loop.settings.et1FromScreen = false;
    loop.settings.et2FromScreen = false;
    struct Case {
        double ut, lon;
    };
    const Case cases[] = {{2453823.9, 37.6}, {2453823.1, -120}, {2378497.3, -170}, {2460000.77, 175}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "JD " << c.ut << " ObsL " << c.lon);
        Main.ObsL = c.lon;
        ASSERT_EQ(StartAt(c.ut, 1), SkyEnd::Stopped);
        const double t1 = (Main.JDut - 2415021.0) / 36525, t2 = (Main.JDut - 2378497.0) / 36525;
        const double et1 = 24.35 + 72.32 * t1 + 29.95 * t1 * t1, et2 = -31.5 * t2 * t2;
        EXPECT_NEAR(loop.texts.et1Minutes, et1 / 60, 1e-6);
        EXPECT_NEAR(Main.JDet - Main.JDut, et1 / 86400, 1e-9);
        EXPECT_NEAR(loop.texts.et2Minutes, et2 / 60, 1e-6);
        const double gmst = eraGmst82(kMjd0, Main.JDut + et2 / 86400 - kMjd0) / ERFA_D2PI * 86400;
        EXPECT_GE(DaySeconds(ClockSeconds(loop.texts.gmst), gmst), -1.01);
        EXPECT_LE(DaySeconds(ClockSeconds(loop.texts.gmst), gmst), 0.01);
        const double lmst = std::fmod(gmst + c.lon / 360 * 86400 + 86400, 86400);
        ASSERT_EQ(loop.texts.lmst.size(), 8u) << loop.texts.lmst;
        EXPECT_GE(DaySeconds(ClockSeconds(loop.texts.lmst), lmst), -1.01);
        EXPECT_LE(DaySeconds(ClockSeconds(loop.texts.lmst), lmst), 0.01);
        EXPECT_EQ(loop.texts.lmst[0] == '-', false);
        // "UTet2" is universal time moved by ET2 - UT.
        const double utEt2 = std::fmod(Main.JDut + 0.5 + et2 / 86400, 1.0) * 86400;
        EXPECT_NEAR(DaySeconds(ClockSeconds(loop.texts.utEt2), utEt2), -0.5, 0.51);
    }
}

// ---- DE405 read-on -------------------------------------------------------------------------------------

// A JPL2 run forward across record ends and the 1980/2000 file boundary, backward within a record, across
// several record ends (1-day steps back from 15.1.1990) and across the 2000/1980 file boundary, and with steps
// longer than a record (one or several records, or files, away): every step's heliocentric Earth and body
// equal those from a fresh load of the step's date.
TEST_F(SkyLoopTest, Jpl2ReadOnEqualsAFreshLoad)
{
    REQUIRE_DE405("ascp1980.405", "ascp2000.405");
    struct Sample {
        double jdet;
        double earth[3], body[3];
    };
    struct Case {
        double ut, step;
        int16_t napr;
        int steps;
        int body;
    };
    const Case cases[] = {{2451520.3, 3.0, 1, 12, 4},   {2451540.1, 1.5, -1, 2, 2}, {2451500.7, 7.25, 1, 10, 11},
                          {2447906.5, 1.0, -1, 80, 4},  {2451550.2, 2.5, -1, 12, 11},
                          {2451560.6, 31.5, -1, 3, 2},
                          // Steps longer than a record: on past 1991, across the 1980/2000 file boundary,
                          // by years, and back.
                          {2447892.5, 40.0, 1, 30, 11}, {2451400.5, 100.0, 1, 10, 4}, {2444300.5, 3000.0, 1, 4, 5},
                          {2451700.5, 45.0, -1, 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from JD " << c.ut << " step " << c.napr * c.step);
        SetUp();
        UseJpl2(60);
        Main.Nvyb = c.body;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f", c.step);
        loop.settings.stepText = buf;
        std::vector<Sample> samples;
        loop.hooks.drawHelioMarks = [&](int16_t nobj) {
            if (nobj != 0) return;  // right after the positions
            Sample s{Main.JDet, {Main.X[3], Main.Y[3], Main.Z[3]}, {Main.X[c.body], Main.Y[c.body], Main.Z[c.body]}};
            samples.push_back(s);
        };
        EXPECT_NE(StartAt(c.ut, c.steps, c.napr), SkyEnd::Fault) << (msgs.texts.empty() ? "" : msgs.texts.back());
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(c.steps));
        EXPECT_TRUE(msgs.texts.empty());
        for (const Sample& s : samples) {
            Main.JD = s.jdet;
            ASSERT_EQ(JplLoad(), JplLoadResult::Loaded);
            Main.JDjpl = s.jdet;
            for (int b : {0, 3, 11, c.body}) ASSERT_TRUE(JplEval(b, 1));
            const double f = Main.mPl[11] / Main.mPl[3];
            for (int i = 0; i < 3; ++i) {
                const double* P[3] = {Main.X.data(), Main.Y.data(), Main.Z.data()};
                const double earth = P[i][3] - f * P[i][11] - P[i][0];
                const double body = c.body == 11 ? P[i][11] + (P[i][3] - f * P[i][11]) - P[i][0] : P[i][c.body] - P[i][0];
                EXPECT_NEAR(s.earth[i], earth, 1e-3) << "JD " << s.jdet;
                EXPECT_NEAR(s.body[i], body, 1e-3) << "JD " << s.jdet;
            }
        }
    }
}

// "Start+Stop" and then "+ 1 шаг" backward over the start of the record (and of the 2000 file): the one step
// loads the record before, ends as a single step does, and shows the date of that record.
TEST_F(SkyLoopTest, OneStepBackOverARecordStart)
{
    REQUIRE_DE405("ascp1980.405", "ascp2000.405");
    UseJpl2(60);
    loop.settings.stepText = "1";
    double drawnJd = 0;
    loop.hooks.drawHelioMarks = [&](int16_t) { drawnJd = Main.JDet; };
    EXPECT_EQ(StartAt(2451536.7, 1, -1), SkyEnd::Stopped);
    EXPECT_EQ(Main.JDbeg, 2451536.5);
    EXPECT_EQ(loop.OneStep(-1), SkyEnd::Stopped);
    EXPECT_TRUE(msgs.texts.empty());
    EXPECT_EQ(Main.kodStop, 1);
    EXPECT_EQ(loop.clock.steps, 2);
    EXPECT_NEAR(drawnJd, 2451535.7 + 60.0 / 86400, 1e-6);
    EXPECT_EQ(Main.JDend, 2451536.5);
}

// A date past the installed files (1960 to 2060), forward or back, also with a step longer than a record,
// ends the run with the reader's message, which names the file that is not there, before that step is
// drawn, recorded or shown; "Продолжить" then fails the same way.
TEST_F(SkyLoopTest, DatePastTheInstalledFilesEndsTheRunBeforeTheStep)
{
    REQUIRE_DE405("ascp1960.405", "ascp2040.405");
    struct Case {
        double ut, first, step;  // the first step, then the step of the others, days
        int16_t napr;
        int good;                // steps computed before the failing one
        int missing;             // the file named
    };
    const Case cases[] = {
        {2473400.5, 60, 60, 1, 2, 2060},   // two records on, the second past the file of 2040
        {2473452.5, 6, 6, 1, 6, 2060},      // record by record
        {2466200.5, 20, 7300, 1, 2, 2060},  // twenty years on
        {2436950.5, 50, 50, -1, 1, 1940},   // two records back, before the file of 1960
        {2437060.5, 10, 40, -1, 5, 1940},   // back, record by record and over them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from JD " << c.ut << " step " << c.napr * c.step);
        SetUp();
        UseJpl2(65);
        loop.settings.stepText = std::to_string(static_cast<int>(c.first));
        afterStep = [&] { loop.settings.stepText = std::to_string(static_cast<int>(c.step)); };
        loop.settings.fileParam = true;
        loop.settings.fileTimeYer = true;
        int drawn = 0, records = 0;
        loop.hooks.drawHelioMarks = [&](int16_t) { ++drawn; };
        loop.hooks.writeParamRecord = [&] { ++records; return true; };
        loop.hooks.writeTimeYerRecord = [&] { ++records; return true; };
        double shownJd = 0;
        loop.hooks.showTexts = [&](SkyTexts& t) {
            shownJd = t.jd;
            t.changed = 0;
        };
        // The date after k steps.
        auto after = [&](int k) { return k == 0 ? c.ut : c.ut + c.napr * (c.first + (k - 1) * c.step); };
        const std::string message = JplNoDateText + MissingDe405Line(c.missing, ProgramJplFolder().string(), "");
        EXPECT_EQ(StartAt(c.ut, 100, c.napr), SkyEnd::Fault);
        EXPECT_EQ(loop.clock.steps, c.good);
        EXPECT_EQ(drawn, 3 * c.good);  // Sun, Earth and body of the steps before only
        EXPECT_EQ(records, 0);
        EXPECT_NEAR(shownJd, after(c.good - 1), 1e-6);
        EXPECT_EQ(msgs.texts, std::vector<std::string>{message});
        EXPECT_EQ(msgs.titles, std::vector<std::string>{"Orvane7m"});
        EXPECT_EQ(Main.kodStop, 0);  // the reader's failure is no stop
        // The date of the failed step stays the next date: "Продолжить" fails the same way.
        EXPECT_NEAR(loop.clock.jd, after(c.good), 1e-6);
        msgs.clear();
        EXPECT_EQ(loop.Continue(c.napr), SkyEnd::Fault);
        EXPECT_EQ(loop.clock.steps, c.good);
        EXPECT_EQ(msgs.texts, std::vector<std::string>{message});
        msgs.clear();
    }
}

// "Начать" with "JPL2" and a date no installed file holds: the reader's message, no step. A file of the date
// that is missing, empty, cut short, overwritten with zeros or not a DE405 file: the same message, with the
// file named on a line of its own (missing or damaged); no step.
TEST_F(SkyLoopTest, Jpl2StartOutsideTheFilesComputesNoStep)
{
    const TempFolder empty;
    const TempFolder damaged;
    for (const char* f : {"header.405", "ascp1960.405", "ascp1980.405", "ascp2020.405", "ascp2040.405"})
        std::filesystem::copy_file(std::filesystem::path(JplFolder()) / f, damaged.path() / f);
    std::string whole;
    {
        std::ifstream in(std::filesystem::path(JplFolder()) / "ascp2000.405", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        double ut;
        const TempFolder* folder;  // in place of the program's JPL folder
        const char* ascp2000;      // then the bytes of its ascp2000.405 (none: no such file)
        char fault;                // the file of 2000 named: 'm' missing, 'd' damaged, 0 none
    };
    const std::string hugeLine(1 << 20, '7');
    const std::string half = whole.substr(0, whole.size() / 2);
    const std::string zeros(whole.size(), '\0');
    const Case cases[] = {
        {2268923.5, nullptr, nullptr, 0},
        {2535000.5, nullptr, nullptr, 0},
        {2453823.5, &empty, nullptr, 'm'},
        {2453823.5, &damaged, nullptr, 'm'},
        {2453823.5, &damaged, "", 'd'},
        {2453823.5, &damaged, "abc def\r\nxyz\r\n", 'd'},
        {2453823.5, &damaged, hugeLine.c_str(), 'd'},
        {2457400.5, &damaged, half.c_str(), 'd'},  // 2016: in the half that is lost
        {2453823.5, &damaged, zeros.c_str(), 'd'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "JD " << c.ut << (c.folder ? " another folder" : "")
                                        << (c.ascp2000 ? " with ascp2000.405 damaged" : ""));
        SetUp();
        if (c.folder) {
            std::filesystem::remove(c.folder->path() / "ascp2000.405");
            if (c.ascp2000) {
                std::ofstream out(c.folder->path() / "ascp2000.405", std::ios::binary);
                out.write(c.ascp2000, static_cast<std::streamsize>(c.ascp2000 == zeros.c_str() ? zeros.size()
                                                                                                 : std::strlen(c.ascp2000)));
            }
            SetJplFolder(c.folder->path());
        }
        UseJpl2(65);
        int drawn = 0, headers = 0;
        loop.hooks.drawHelioMarks = [&](int16_t) { ++drawn; };
        loop.hooks.writeHeaders = [&] { ++headers; return true; };
        EXPECT_EQ(StartAt(c.ut, 5), SkyEnd::NoDate);
        EXPECT_EQ(loop.clock.steps, 0);
        EXPECT_EQ(drawn, 0);
        EXPECT_EQ(headers, 0);
        const std::string folder = c.folder ? c.folder->path().string() : "";
        const std::string line = c.fault == 'm'   ? MissingDe405Line(2000, folder, "scripts/setup-jpl.sh")
                                 : c.fault == 'd' ? DamagedDe405Line(2000, folder, "scripts/setup-jpl.sh")
                                                  : "";
        EXPECT_EQ(msgs.texts, std::vector<std::string>{JplNoDateText + line});
        EXPECT_FALSE(JplFileIsOpen());
        msgs.clear();
    }
}

// ---- Failures and order of the loop ------------------------------------------------------------------

// A step setting that cannot move the date of the next step (not a number, 0, a step lost against the date,
// one that leaves the calendar; a divisor that does so where it is used): "Начать" is refused before the loop
// with no message of the loop's (the window says that its data are wrong); typed during a run, the run ends
// StepRefused before the next step, the date and the texts of the last good step kept, and "Продолжить"
// goes on from that date once the setting is corrected.
TEST_F(SkyLoopTest, StepSettingsThatCannotMoveTheDateAreRefused)
{
    struct Case {
        const char* what;
        std::function<void(SkySettings&)> set;
    };
    const Case cases[] = {
        {"step letters", [](SkySettings& s) { s.stepText = "abc"; }},
        {"step empty", [](SkySettings& s) { s.stepText = ""; }},
        {"step two commas", [](SkySettings& s) { s.stepText = "0,0,5"; }},
        {"step inf", [](SkySettings& s) { s.stepText = "inf"; }},
        {"step nan", [](SkySettings& s) { s.stepText = "nan"; }},
        {"step 0", [](SkySettings& s) { s.stepText = "0"; }},
        {"step -0", [](SkySettings& s) { s.stepText = "-0"; }},
        {"step 1e-320", [](SkySettings& s) { s.stepText = "1e-320"; }},
        {"step 1e-12, lost against the date", [](SkySettings& s) { s.stepText = "1e-12"; }},
        {"step 1e300", [](SkySettings& s) { s.stepText = "1e300"; }},
        {"step -1e10", [](SkySettings& s) { s.stepText = "-1e10"; }},
        {"divisor 0", [](SkySettings& s) { s.fileTimeYer = true; s.divisorText = "0"; }},
        {"divisor 0,0", [](SkySettings& s) { s.fileTimeYer = true; s.divisorText = "0,0"; }},
        {"divisor letters", [](SkySettings& s) { s.fileTimeYer = true; s.divisorText = "x"; }},
        {"divisor 1e300", [](SkySettings& s) { s.fileTimeYer = true; s.divisorText = "1e300"; }},
    };
    const double ut = 2453815.26;  // near the March equinox of 2006: the divisor is used
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MassDox0();
        c.set(loop.settings);
        EXPECT_EQ(StartAt(ut, 3), SkyEnd::Refused);
        EXPECT_EQ(loop.clock.steps, 0);
        EXPECT_TRUE(msgs.texts.empty());

        // Typed after the first step of a run.
        SetUp();
        MassDox0();
        SkyTexts shown;
        loop.hooks.showTexts = [&](SkyTexts& t) { shown = t; };
        afterStep = [&] { c.set(loop.settings); };
        EXPECT_EQ(StartAt(ut, 3), SkyEnd::StepRefused);
        EXPECT_EQ(loop.clock.steps, 1);
        EXPECT_TRUE(msgs.texts.empty());
        const double next = loop.clock.jd;
        EXPECT_NEAR(next, ut + 0.0005, 1e-9);
        EXPECT_NEAR(shown.jd, ut, 1e-9);
        // Corrected: on from the date the run stopped at.
        afterStep = nullptr;
        loop.settings = SkySettings{};
        loop.settings.theory = SkyTheory::Dox0Plus;
        loop.settings.et1FromScreen = true;
        loop.settings.et2FromScreen = true;
        maxSteps = 2;
        EXPECT_EQ(loop.Continue(1), SkyEnd::NoWindow);
        EXPECT_EQ(loop.clock.steps, 2);
        EXPECT_NEAR(shown.jd, next, 1e-9);
        EXPECT_TRUE(msgs.texts.empty());
    }
    // The same settings in their accepted forms run, backward too.
    for (const int16_t napr : {1, -1}) {
        SetUp();
        MassDox0();
        loop.settings.fileTimeYer = true;
        loop.settings.stepText = " 0.0005 ";
        loop.settings.divisorText = "1e1";
        EXPECT_EQ(StartAt(ut, 3, napr), SkyEnd::NoWindow);
        EXPECT_EQ(loop.clock.steps, 3);
        EXPECT_TRUE(msgs.texts.empty());
    }
}

// The times of a step: an ET - UT that is not a number, or one or an observer's longitude that puts a time of
// the step out of the calendar's reach. Refused at "Начать" before any step, with no message of the loop's
// (the window says that its data are wrong). Typed during a run, an ET - UT that is no number ends the run
// StepRefused before the next step, with no message of the loop's (the window names the box), and the run
// goes on once it is corrected; a number out of reach makes the next step fail with one message. Either way
// the run ends, the texts stay those of the last good step and the date does not move.
TEST_F(SkyLoopTest, TimesOutOfReachEndTheRunOnce)
{
    struct Case {
        const char* what;
        std::function<void(SkySettings&)> set;
        int unread;  // the ET - UT box that is no number (SkyEtBoxUnread)
    };
    const Case cases[] = {
        {"ET1 typed nan", [](SkySettings& s) { s.et1FromScreen = true; s.et1Text = "nan"; }, 1},
        {"ET2 typed letters", [](SkySettings& s) { s.et2FromScreen = true; s.et2Text = "1e"; }, 2},
        {"ET2 typed empty", [](SkySettings& s) { s.et2FromScreen = true; s.et2Text = ""; }, 2},
        {"ET2 typed 1e300", [](SkySettings& s) { s.et2FromScreen = true; s.et2Text = "1e300"; }, 0},
        {"ET1 typed -1e300", [](SkySettings& s) { s.et1FromScreen = true; s.et1Text = "-1e300"; }, 0},
        {"ET2 typed 1e13", [](SkySettings& s) { s.et2FromScreen = true; s.et2Text = "1e13"; }, 0},
        {"longitude 1e300", [](SkySettings&) { Main.ObsL = 1e300; }, 0},
        {"longitude -1e300", [](SkySettings&) { Main.ObsL = -1e300; }, 0},
        {"longitude 1e13", [](SkySettings&) { Main.ObsL = 1e13; }, 0},
    };
    const double ut = 2453815.26;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool jpl2 : {false, true}) {
            SetUp();
            msgs.clear();
            if (jpl2) UseJpl2(65);
            c.set(loop.settings);
            EXPECT_EQ(StartAt(ut, 3), SkyEnd::Refused);
            EXPECT_EQ(loop.clock.steps, 0);
            EXPECT_TRUE(msgs.texts.empty());

            // The same typed while the run goes: one message, the last good step's texts.
            SetUp();
            if (jpl2) UseJpl2(65);
            SkyTexts shown;
            loop.hooks.showTexts = [&](SkyTexts& t) { shown = t; };
            maxSteps = 2;
            ASSERT_EQ(StartAt(ut, 2), SkyEnd::NoWindow);
            const SkyTexts good = shown;
            const double next = loop.clock.jd;
            c.set(loop.settings);
            EXPECT_EQ(SkyEtBoxUnread(loop.settings), c.unread);
            maxSteps = 100;
            // Each press alike: "Продолжить" twice.
            for (int press = 0; press < 2; ++press) {
                msgs.clear();
                EXPECT_EQ(loop.Continue(1), c.unread ? SkyEnd::StepRefused : SkyEnd::Fault);
                EXPECT_EQ(loop.clock.steps, 2);
                EXPECT_EQ(loop.clock.jd, next);
                EXPECT_EQ(msgs.texts, c.unread ? std::vector<std::string>{}
                                               : std::vector<std::string>{"Ошибка решения уравнений"});
                EXPECT_EQ(shown.jd, good.jd);
                EXPECT_EQ(shown.ut, good.ut);
                EXPECT_EQ(shown.ltEt2, good.ltEt2);
                EXPECT_EQ(shown.grid, good.grid);
            }
            if (!c.unread) continue;
            // Corrected: on from the date the run stopped at.
            loop.settings.et1Text = jpl2 ? MinutesText(65) : "0";
            loop.settings.et2Text = "0";
            maxSteps = 3;
            EXPECT_EQ(loop.Continue(1), SkyEnd::NoWindow);
            EXPECT_EQ(loop.clock.steps, 3);
            EXPECT_EQ(shown.jd, next);
            EXPECT_TRUE(msgs.texts.empty());
        }
    }
}

// Near an equinox or solstice (with "+File TimeYer") the step is divided and a report record written; with
// the Sun's longitude a degree away the full step is used and no record written.
TEST_F(SkyLoopTest, FinerStepAndReportNearAnEquinox)
{
    MassDox0();
    struct Case {
        double ut;
        bool timeYer;
        bool near;
    };
    // 2006: the Sun at about 89.5 and 88.9 degrees of longitude, and 359.5 with the report off.
    const Case cases[] = {{2453908.018 - 0.52, true, true}, {2453908.018 - 1.15, true, false}, {2453815.268 - 0.5, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "JD " << c.ut);
        SetUp();
        MassDox0();
        loop.settings.fileTimeYer = c.timeYer;
        loop.settings.stepText = "0,0005";
        loop.settings.divisorText = "10";
        int timeYer = 0;
        loop.hooks.writeTimeYerRecord = [&] { ++timeYer; return true; };
        StartAt(c.ut, 1);
        const double l = loop.texts.grid[4][0];
        EXPECT_EQ((l > 89 && l < 91) || l > 359 || l < 1, c.near || !c.timeYer) << l;
        EXPECT_EQ(Main.flagEquinox, c.near ? 1 : 0);
        EXPECT_EQ(timeYer, c.near ? 1 : 0);
        EXPECT_NEAR(loop.clock.dT, c.near ? 0.00005 : 0.0005, 1e-15);
        EXPECT_NEAR(loop.clock.jd - c.ut, loop.clock.dT, 1e-8);
    }
}

// After a long run the date is the start date plus the exact sum of the steps, forward (the day rolled
// over into the months) and backward (the day running far below 1), with a "Продолжить" halfway: 10000
// steps of 3.1 days, within a unit in the last place of the Julian date. Added up step by step the
// backward run came out 5e-4 s off.
TEST_F(SkyLoopTest, DateAfterALongRunIsTheStartPlusTheExactSumOfTheSteps)
{
    MassDox0();
    for (const int16_t napr : {int16_t(1), int16_t(-1)}) {
        SCOPED_TRACE(napr > 0 ? "forward" : "backward");
        SetUp();
        MassDox0();
        loop.settings.stepText = "3,1";
        Main.kodKal = 0;
        Main.Hday = 0;
        const double start = DateToJD(15.3, 6, 2000);
        SkyStart s;
        s.year = 2000;
        s.month = 6;
        s.day = 15.3;
        s.napr = napr;
        maxSteps = 5000;
        EXPECT_EQ(loop.Start(s), SkyEnd::NoWindow);
        maxSteps = 10000;
        EXPECT_EQ(loop.Continue(napr), SkyEnd::NoWindow);
        ASSERT_EQ(loop.clock.steps, 10000);
        const long double exact = start + napr * 10000 * static_cast<long double>(3.1);
        EXPECT_LT(std::fabs(loop.clock.jd - exact) * 86400, 4.1e-5L) << static_cast<double>((loop.clock.jd - exact) * 86400);
        EXPECT_EQ(loop.clock.jd, DateToJD(loop.clock.day, loop.clock.month, loop.clock.year));
        EXPECT_TRUE(msgs.texts.empty());
    }
}

// A step whose next date leaves the simulator's years ends the run after it, with one message naming the
// years: the step is computed once (drawn once), the texts and the clock stay at its date. "+ 1 шаг" with the
// same step says so again and computes nothing; with a corrected step it moves on from that date and computes
// the step there.
TEST_F(SkyLoopTest, StepOutOfTheYearsEndsTheRunAfterIt)
{
    struct Case {
        int32_t year, month;
        double day;
        int16_t napr;
    };
    const Case cases[] = {{32767, 12, 1.0, 1}, {-30999, 1, 20.0, -1}};
    const std::string stopped = "Дата вне пределов с 01.01.31000 г. до н.э. по 31.12.32767 г. н.э.: шаг остановлен";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        SetUp();
        MassDox0();
        msgs.clear();
        Main.kodKal = 0;
        Main.Hday = 0;
        const double start = DateToJD(c.day, c.month, c.year);
        loop.settings.stepText = "40";
        int drawn = 0;
        loop.hooks.drawHelioMarks = [&](int16_t) { ++drawn; };
        maxSteps = 5;
        SkyStart s;
        s.year = c.year;
        s.month = c.month;
        s.day = c.day;
        s.napr = c.napr;
        EXPECT_EQ(loop.Start(s), SkyEnd::OutOfRange);
        EXPECT_EQ(loop.clock.steps, 1);
        EXPECT_EQ(drawn, 3);
        EXPECT_EQ(msgs.texts, std::vector<std::string>{stopped});
        EXPECT_EQ(loop.texts.jd, start);
        EXPECT_EQ(loop.clock.jd, start);
        EXPECT_EQ(loop.clock.day, c.day);

        EXPECT_EQ(loop.OneStep(c.napr), SkyEnd::OutOfRange);
        EXPECT_EQ(loop.clock.steps, 1);
        EXPECT_EQ(drawn, 3);
        EXPECT_EQ(msgs.texts.size(), 2u);
        EXPECT_EQ(loop.clock.jd, start);

        loop.settings.stepText = "5";
        EXPECT_EQ(loop.OneStep(c.napr), SkyEnd::Stopped);
        EXPECT_EQ(loop.clock.steps, 2);
        EXPECT_EQ(drawn, 6);
        EXPECT_EQ(msgs.texts.size(), 2u);
        EXPECT_EQ(loop.texts.jd, start + c.napr * 5);
        EXPECT_EQ(loop.clock.jd, start + c.napr * 10);
        EXPECT_FALSE(loop.clock.advancePending);
    }
}

// "Start+Stop" and "+ 1 шаг" compute exactly one step each and move the date once; "Продолжить" goes on
// from the next date. The first step after "Начать" reports no rising, whatever the previous run left.
TEST_F(SkyLoopTest, OneStepAndTheFirstStepsRisingTest)
{
    MassDox0();
    loop.settings.stepText = "0,01";
    // A run at night (Moscow, 29 March 2006, 0 h local) leaves its values as the previous step's.
    EXPECT_EQ(StartAt(2453823.5 - 37.6 / 360 - 0.5 + 0.5, 1), SkyEnd::Stopped);
    EXPECT_EQ(loop.clock.steps, 1);
    EXPECT_NEAR(loop.clock.jd, 2453823.5 - 37.6 / 360 + 0.01, 1e-8);
    ASSERT_LT(loop.view.HgtT0[0] + Main.RrelPrev, 0);
    // A new start at noon: the Sun is up, yet nothing rose between the two runs.
    EXPECT_EQ(StartAt(2453823.5 - 37.6 / 360 + 0.5, 1), SkyEnd::Stopped);
    ASSERT_GT(loop.view.HgtT[0] + loop.view.RadT[0], 0);
    EXPECT_TRUE(loop.texts.rising.empty());
    EXPECT_TRUE(loop.texts.setting.empty());
    // "+ 1 шаг" and "Продолжить".
    const double jd = loop.clock.jd;
    EXPECT_EQ(loop.OneStep(1), SkyEnd::Stopped);
    EXPECT_NEAR(loop.clock.jd, jd + 0.01, 1e-8);
    EXPECT_NEAR(loop.texts.jd, jd, 1e-8);
    maxSteps = 3;
    loop.clock.steps = 0;
    EXPECT_EQ(loop.Continue(-1), SkyEnd::NoWindow);
    EXPECT_NEAR(loop.clock.jd, jd + 0.01 - 0.03, 1e-8);
    // During a run the entry points do nothing.
    SkyEnd inner = SkyEnd::Stopped;
    afterStep = [&] { inner = loop.Continue(1); };
    maxSteps = 1;
    loop.clock.steps = 0;
    loop.Continue(1);
    EXPECT_EQ(inner, SkyEnd::Busy);
}

// "+dLp" with an observed planet beyond Mars leaves the planet unperturbed instead of ending the run; the
// views and the records are called in the loop's order.
TEST_F(SkyLoopTest, OuterPlanetsSkipThePerturbationAndTheHooksRunInOrder)
{
    MassDox0();
    for (int b = 1; b <= 4; ++b)
        for (int k = 1; k <= 8; ++k)
            if (b != 3) Main.KvozPl(1, 10 * b + k) = Main.KvozPl(2, 10 * b + k) = 0.01;
    const auto coefficients = Main.KvozPl;
    for (int b : {2, 5, 9}) {
        SCOPED_TRACE(testing::Message() << "body " << b);
        double lon[2];
        for (int p = 0; p < 2; ++p) {
            SetUp();
            MassDox0();
            Main.KvozPl = coefficients;
            Main.Npert1[2] = 1;
            Main.Npert2[2] = 4;
            Main.Nvyb = b;
            loop.settings.planetPerturb = p == 1;
            EXPECT_EQ(StartAt(2453823.9, 1), SkyEnd::Stopped);
            lon[p] = loop.texts.grid[1][1];
        }
        if (b == 2)
            EXPECT_NE(lon[0], lon[1]);
        else
            EXPECT_EQ(lon[0], lon[1]);
        EXPECT_TRUE(msgs.texts.empty());
    }
    // The order of the views in a solar step and in a lunar step.
    for (bool solar : {true, false}) {
        SetUp();
        MassDox0();
        loop.settings.solarEclipse = solar;
        loop.settings.renew = true;
        std::string order;
        loop.hooks.drawHelioMarks = [&](int16_t n) { order += "M" + std::to_string(n) + (Main.Nobj == n ? "" : "?"); };
        loop.hooks.drawHelioLines = [&](int16_t n) { order += "L" + std::to_string(n); };
        loop.hooks.drawTopoMarks = [&] { order += "T"; };
        loop.hooks.drawSunSky = [&] { order += "S"; };
        loop.hooks.drawBodySky = [&] { order += "B"; };
        loop.hooks.drawShadowSky = [&] { order += "U"; };
        loop.hooks.drawSkyGrid = [&] { order += "G"; };
        loop.hooks.drawSunOutline = [&] { order += "O"; };
        loop.hooks.initSkyPicture = [&] { order += "I"; };
        loop.hooks.showTexts = [&](SkyTexts& t) { order += "X"; t.changed = 0; };
        maxSteps = 2;
        StartAt(2453823.9, 2);
        // The Moon is nearer than the Sun: the Sun's disc is drawn first. The first step (started with
        // "+обновить") reinitialises the eclipse picture.
        const std::string step = std::string("M0M3M11L0L11T") + (solar ? "SBGO" : "SBUG");
        EXPECT_EQ(order, step + "I" + "X" + step + "X" + "X");
    }
}

// The grid: with "New0" rows 3 and 4 agree (positions of date), with "JPL0" and "Dox0+" they differ by the
// precession since J2000; with "++Test" rows 8 and 9 agree, and the inverse chain of the report gives back
// the direct values.
TEST_F(SkyLoopTest, GridRowsAndTheInverseChain)
{
    struct Case {
        SkyTheory theory;
        bool test;
    };
    const Case cases[] = {{SkyTheory::New0, false}, {SkyTheory::JPL0, true}, {SkyTheory::Dox0Plus, true}, {SkyTheory::Dox0Plus, false}};
    const double ut = 2453815.27 - 0.3;  // the Sun within a degree of the March equinox of 2006
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theory " << static_cast<int>(c.theory) << (c.test ? " ++Test" : ""));
        SetUp();
        if (c.theory == SkyTheory::New0) MassNew0();
        if (c.theory == SkyTheory::Dox0Plus) MassDox0();
        loop.settings.theory = c.theory;
        loop.settings.fileTimeYer = true;
        loop.settings.test = c.test;
        double inv[6] = {}, dir[6] = {};
        loop.hooks.writeTimeYerRecord = [&] {
            const double d[6] = {Main.LamB[16], Main.LamB[17], Main.BetB[17], Main.LamB[18], Main.BetB[18], loop.view.HgtT[0]};
            const double i[6] = {Main.LamB[21], Main.LamB[20], Main.BetB[20], Main.LamB[19], Main.BetB[19], loop.view.HgtT[18]};
            std::copy(d, d + 6, dir);
            std::copy(i, i + 6, inv);
            return true;
        };
        Main.X0[11] = 1.5;
        Main.Y0[11] = -2.5;
        Main.Z0[11] = 3.5;
        ASSERT_EQ(StartAt(ut, 1), SkyEnd::Stopped);
        // The light-time stage keeps its saved position to itself: the model's initial data stay.
        EXPECT_EQ(Main.X0[11], 1.5);
        EXPECT_EQ(Main.Y0[11], -2.5);
        EXPECT_EQ(Main.Z0[11], 3.5);
        const auto& g = loop.texts.grid;
        const double precession = SkyWrap180(g[4][0] - g[3][0]);
        const double T = (Main.JDut - 2451545) / 36525;
        if (c.theory == SkyTheory::New0)
            EXPECT_EQ(g[3], g[4]);
        else
            EXPECT_NEAR(precession, (5029.0966 * T + 1.11113 * T * T) / 3600, 2e-4);
        if (c.test) {
            EXPECT_EQ(g[8], g[9]);
            for (int k = 0; k < 6; ++k) EXPECT_NEAR(SkyWrap180(inv[k] - dir[k]), 0, 1e-7) << k;
        } else {
            EXPECT_GT(g[9][2], g[8][2]);  // refraction lifts the Sun
        }
    }
}

}  // namespace

namespace {

// ET2 - UT turns the Earth: the sunrise by "ut" comes earlier by ET2 - UT, by "et" it stays within a step;
// the rising box receives the local time the option chooses.
TEST_F(SkyLoopTest, RotationLawMovesTheUtSunrise)
{
    struct Seen {
        double ut = 0;
        std::string ltUt, ltEt2, rising;
    };
    auto sunrise = [this](double et2Sec, bool ut) {
        SetUp();
        MassDox0();
        loop.settings.stepText = "0,0005";
        loop.settings.et2Text = MinutesText(et2Sec);
        loop.settings.localTimeUt = ut;
        Seen seen;
        afterStep = [&] {
            if (seen.ut == 0 && !loop.texts.rising.empty()) {
                seen = {Main.JDut, loop.texts.ltUt, loop.texts.ltEt2, loop.texts.rising};
                maxSteps = 0;
            }
        };
        StartAt(2453823.5 + 2.0 / 24 - 0.05, 400);  // Moscow, 29 March 2006, before 3 h UT
        return seen;
    };
    const double d = 600, step = 0.0005 * 86400;
    for (bool ut : {false, true}) {
        SCOPED_TRACE(ut ? "ut" : "et");
        const Seen a = sunrise(0, ut), b = sunrise(d, ut);
        ASSERT_GT(a.ut, 0);
        ASSERT_GT(b.ut, 0);
        EXPECT_EQ(a.rising, ut ? a.ltUt : a.ltEt2);
        EXPECT_EQ(b.rising, ut ? b.ltUt : b.ltEt2);
        EXPECT_NEAR(DaySeconds(ClockSeconds(b.ltUt), ClockSeconds(a.ltUt)), -d, step + 1);
        EXPECT_NEAR(DaySeconds(ClockSeconds(b.ltEt2), ClockSeconds(a.ltEt2)), 0, step + 1);
    }
}

// Table mode: the table receives the local date and hours at its meridian in its calendar; its directions
// (ecliptic of date) come back in the row "J2000 -> JD"; rows 1 to 3 and 6 are not written; a failed
// evaluation completes the step and ends the run.
TEST_F(SkyLoopTest, TableModeTakesTheTablesDirections)
{
    MassDox0();
    loop.settings.tableMode = true;
    loop.settings.theory = SkyTheory::None;
    loop.settings.LonTab = 37;
    loop.settings.et1Text = "0";
    int32_t god = 0, mes = 0, nday = 0;
    double hour = 0;
    bool ok = true;
    loop.hooks.evalTable = [&] {
        god = Main.GodD;
        mes = Main.MesD;
        nday = Main.Nday;
        hour = Main.Hour;
        Main.LamB[0] = 8.25;
        Main.BetB[0] = 0;
        Main.LamB[Main.Nvyb] = 200.5;
        Main.BetB[Main.Nvyb] = -3.75;
        return ok;
    };
    loop.hooks.showTexts = [](SkyTexts& t) { t.changed = 0; };
    SkyStart s;
    s.year = 2006;
    s.month = 3;
    s.day = 16.4;  // Julian calendar, days from noon
    s.kodKal = 1;
    s.hday = 12;
    maxSteps = 2;
    ASSERT_EQ(loop.Start(s), SkyEnd::NoWindow);
    // The step's UT: 16.4 March 2006 (Julian) from noon is 29 March 2006 (Gregorian) 21:36 UT.
    EXPECT_NEAR(Main.JDut, 2453823.5 + 0.9 + 0.0005, 1e-8);
    // The table's local time of the second step: 37 degrees east, counted from noon, in the Julian calendar.
    const double t = 2453823.5 + 0.9 + 0.0005 + 37.0 / 360 - 0.5;
    int iy, im, id;
    double fd;
    eraJd2cal(t, 0, &iy, &im, &id, &fd);
    EXPECT_EQ(god, iy);
    EXPECT_EQ(mes, im);
    EXPECT_EQ(nday, id - 13);
    EXPECT_NEAR(hour, fd * 24, 1e-6);
    const auto& g = loop.texts.grid;
    EXPECT_NEAR(g[4][0], 8.25, 1e-6);
    EXPECT_NEAR(g[4][1], 200.5, 1e-6);
    EXPECT_NEAR(g[4][2], 0, 1e-6);
    EXPECT_NEAR(g[4][3], -3.75, 1e-6);
    // Rows 1 to 3 and 6 of a table step stay as they were (never written here).
    for (int r : {1, 2, 3, 6}) EXPECT_EQ(g[r], (std::array<double, 4>{})) << r;
    // The date runs on in the table calendar.
    EXPECT_NEAR(loop.clock.day, 16.401, 1e-9);
    EXPECT_EQ(loop.clock.month, 3);
    // A failed evaluation: the step is completed and the run ends after it, without the user's stop; the
    // next "Продолжить" goes on from the date after it.
    ok = false;
    maxSteps = 5;
    loop.clock.steps = 0;
    const double failedDay = loop.clock.day;
    EXPECT_EQ(loop.Continue(1), SkyEnd::TableFailed);
    EXPECT_EQ(loop.clock.steps, 1);
    EXPECT_EQ(Main.kodStop, 0);
    EXPECT_NEAR(loop.clock.day, failedDay + 0.0005, 1e-9);
    ok = true;
    EXPECT_EQ(loop.Continue(1), SkyEnd::NoWindow);
    EXPECT_EQ(loop.clock.steps, 5);
}

}  // namespace

namespace {

// The Earth's umbra at the Moon's distance: its radius seen from the Earth's centre is the Moon's parallax
// plus the Sun's less the Sun's semidiameter; in the lunar mode it is scaled to the observer.
TEST_F(SkyLoopTest, UmbraAtTheMoonsDistance)
{
    MassDox0();
    for (bool solar : {true, false}) {
        SCOPED_TRACE(solar ? "solar" : "lunar");
        SetUp();
        MassDox0();
        loop.settings.solarEclipse = solar;
        double rm = 0, rs = 0, rmObs = 0;
        loop.hooks.drawSkyGrid = [&] {
            rm = Main.Rik(3, 11);
            rs = Main.Rik(3, 0);
            rmObs = Main.Rik(12, 11);
        };
        ASSERT_EQ(StartAt(2454163.47, 1), SkyEnd::Stopped);  // 3 March 2007, a total lunar eclipse
        const double re = Main.Diam[3] / 2, rsun = Main.Diam[0] / 2;
        const double classic = (std::asin(re / rm) + std::asin(re / rs) - std::asin(rsun / rs)) * ERFA_DR2D;
        EXPECT_NEAR(loop.view.RadT[13], solar ? classic : classic * rm / rmObs, 2e-4);
        EXPECT_NEAR(Main.Rcen0[13], solar ? 0 : loop.view.RadT[13], 1e-12);
    }
}

}  // namespace

namespace {

// The UT line: the year 0 is shown as 1 before the era, -100 as 101; the local time strings use the east
// longitude; the date boxes show the step's date.
TEST_F(SkyLoopTest, TimeStringsAcrossTheEra)
{
    struct Case {
        int32_t year;
        const char* ut;
    };
    const Case cases[] = {{2006, "ut=12:00:00-15.06.2006 г. н.э."}, {0, "ut=12:00:00-15.06.1 г. до н.э."},
                          {-100, "ut=12:00:00-15.06.101 г. до н.э."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        SetUp();
        MassDox0();
        Main.ObsL = -90;  // six hours west
        SkyStart s;
        s.year = c.year;
        s.month = 6;
        s.day = 15.5;
        s.startStop = true;
        ASSERT_EQ(loop.Start(s), SkyEnd::Stopped);
        EXPECT_EQ(loop.texts.ut, c.ut);
        EXPECT_EQ(loop.texts.ltUt, "LTut  =06:00:00");
        EXPECT_EQ(loop.texts.ltEt2, "LTet2=06:00:00");
        EXPECT_EQ(loop.texts.utEt2, "UTet2=12:00:00");
        EXPECT_EQ(Main.TxtArr[4].substr(0, 11), "DMY= 15.06.");
        EXPECT_EQ(loop.texts.year, c.year);
        EXPECT_EQ(loop.texts.day, 15.5);
    }
}

}  // namespace

namespace {

// The equinox and solstice window: strict bounds a degree either side of 0, 90, 180 and 270.
TEST(SkyEquinoxWindow, StrictBounds)
{
    const struct {
        double lon;
        bool in;
    } cases[] = {{359, false}, {1, false}, {0.5, true}, {359.5, true}, {0, true}, {89, false}, {89.0001, true},
                 {90.9999, true}, {91, false}, {180, true}, {181, false}, {269.5, true}, {271, false}, {45, false}};
    for (const auto& c : cases) {
        Main.LamB[0] = c.lon;
        Main.BetB[0] = 0.25;
        EXPECT_EQ(SkyEquinoxTest(), c.in) << c.lon;
        EXPECT_EQ(Main.LamB[16], c.lon);
        EXPECT_EQ(Main.BetB[16], 0.25);
    }
}

}  // namespace
