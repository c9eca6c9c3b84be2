// ET - UT and sidereal time against published values and ERFA.

#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <cstdint>

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "tests/support/gtest_support.h"

namespace {

class TimeScalesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSharedState();
    }
    // Main.JD at T Julian centuries from J2000.
    static void AtT2000(double t) { Main.JD = Main.JD2000 + t * 36525; }
};

// Julian date of 0 h on 1 January of a Gregorian year.
double JDofYear(int year) {
    double djm0 = 0, djm = 0;
    EXPECT_EQ(eraCal2jd(year, 1, 1, &djm0, &djm), 0);
    return djm0 + djm;
}

TEST_F(TimeScalesTest, JonesLawAsPublished) {
    Main.JD = Main.JD1900;
    EXPECT_DOUBLE_EQ(DeltaT1900(), 24.35);
    EXPECT_DOUBLE_EQ(Main.Tts, 0.0);
    // Spencer Jones (1939) as the Explanatory Supplement (1961) gives it:
    // ET - UT = 24.349 + 72.318 T + 29.950 T^2 s, T in Julian centuries from 1900 January 0.5.
    // The coefficients here are that law's, rounded to two decimals.
    for (double t = -2; t <= 2; t += 0.25) {
        Main.JD = Main.JD1900 + t * 36525;
        const double published = 24.349 + 72.318 * t + 29.950 * t * t;
        EXPECT_NEAR(DeltaT1900(), published, 0.01) << t;
        EXPECT_DOUBLE_EQ(Main.Tts, t);
    }
    Main.JD = 2451545.0;
    EXPECT_NEAR(DeltaT1900(), 126.62, 0.005);
    Main.JD = Main.JD1900 - 2 * 36525;  // 1700.0
    EXPECT_NEAR(DeltaT1900(), -0.49, 0.005);
}

TEST_F(TimeScalesTest, PiecewiseLawFollowsObservedDeltaT) {
    // Observed ET - UT (TT - UT) at the start of the year: the Astronomical Almanac's table as given
    // by F. Espenak (NASA, "Historical values of Delta T"). The tolerance is what the law allows:
    // its cubics follow the observations to within a second from 1850 to 1990; before 1825 it is a
    // constant 10.4 s; at 2000 it reaches 65.97 s where 63.8 s was observed.
    struct {
        int year;
        double observed, tolerance;
    } const cases[] = {
        {1800, 13.7, 3.5}, {1820, 12.0, 2.0}, {1850, 7.1, 1.0},  {1860, 7.9, 1.0},  {1870, 1.6, 1.0},
        {1880, -5.4, 1.0}, {1890, -5.9, 1.0}, {1900, -2.7, 1.0}, {1910, 10.5, 1.0}, {1920, 21.2, 1.0},
        {1930, 24.0, 1.0}, {1940, 24.4, 1.0}, {1950, 29.1, 1.0}, {1960, 33.2, 1.0}, {1970, 40.2, 1.0},
        {1980, 50.5, 1.0}, {1990, 56.9, 1.0}, {2000, 63.8, 2.5},
    };
    for (const auto& c : cases) {
        Main.JD = JDofYear(c.year);
        EXPECT_NEAR(DeltaT(), c.observed, c.tolerance) << c.year;
    }
}

TEST_F(TimeScalesTest, PiecewiseLawSpans) {
    const double after = 1e-4 / 36525;  // a tenth of a millisecond of a day later
    struct {
        double t, value, tolerance;
        int16_t span;
    } const cases[] = {
        {-3 - after, -0.49, 0.005, -13},  // the Jones law just before 1700
        {-3, 10.4, 0, -13},
        {-1.75, 10.4, 0, -8},
        {-1.5, 7.1266, 5e-5, -7},  // end of the 1825..1850 cubic
        {-1.5 + after, 6.6, 1e-5, -6},
        {-0.25, 45.7921875, 1e-9, -2},
        {-0.25 + after, 45.3, 1e-5, -1},
        {0, 65.9671875, 1e-9, -1},
        {0.1, 74.97, 1e-9, 0},
        {1, 155.97, 1e-9, 0},
    };
    for (const auto& c : cases) {
        AtT2000(c.t);
        EXPECT_NEAR(DeltaT(), c.value, c.tolerance) << c.t;
        EXPECT_EQ(Main.Nobj2, c.span) << c.t;
        EXPECT_NEAR(Main.T2000b, c.t, 1e-12);
    }
    // The cubics meet at every span end to within a second (a wrong coefficient shows here).
    for (double t = -1.75; t <= 0; t += 0.25) {
        AtT2000(t);
        const double atEnd = DeltaT();
        AtT2000(t + after);
        EXPECT_NEAR(DeltaT(), atEnd, 1.0) << t;
    }
    // Before 1700 the law is the Jones law, whose T stays in Tts; far back the span number stays
    // below -7 without overflowing.
    for (double t : {-3.5, -50.0, -1e6}) {
        AtT2000(t);
        const double v = DeltaT();
        EXPECT_LT(Main.Nobj2, -7);
        EXPECT_DOUBLE_EQ(v, DeltaT1900()) << t;
    }
    // Within a span Tts is the time since the span's start.
    AtT2000(-1.6);
    DeltaT();
    EXPECT_EQ(Main.Nobj2, -7);
    EXPECT_NEAR(Main.Tts, 0.15, 1e-12);
}

TEST_F(TimeScalesTest, FittedLawsUseTheirOwnTable) {
    const double jd = JDofYear(1990) + 0.3;
    Main.JD = jd;
    const double piecewise = DeltaT();
    const double jones = DeltaT1900();
    Main.T01 = Main.JD1900;
    Main.T02 = Main.JD1900;
    auto setLaw = [](int kind, double a, double b, double c, double mode) {
        Stat.XlawDT(0, kind) = a;
        Stat.XlawDT(1, kind) = b;
        Stat.XlawDT(2, kind) = c;
        Stat.XlawDT(4, kind) = mode;
    };
    // A plan in the design matrix must not reach the laws, nor the laws the plan.
    Stat.Xplan.fill(99);
    const auto plan = Stat.Xplan;

    struct {
        int16_t kind;
        double mode, expected;
    } const cases[] = {
        {1, 2, piecewise}, {2, -2, -piecewise}, {1, 1.5, piecewise}, {1, 1, jones},  {2, 1, jones},
        {2, -1, -jones},   {1, 0.5, 0},         {1, 0, 0},           {1, -0.5, 0},
    };
    for (const auto& c : cases) {
        setLaw(1, 24.35, 72.32, 29.95, 0);
        setLaw(2, 24.35, 72.32, 29.95, 0);
        Stat.XlawDT(4, c.kind) = c.mode;
        const auto laws = Stat.XlawDT;
        Main.JD = jd;
        double arg = jd;
        EXPECT_NEAR(DeltaTFit(c.kind, arg), c.expected, 1e-9) << c.kind << " mode " << c.mode;
        EXPECT_EQ(arg, jd);
        EXPECT_TRUE(Stat.XlawDT == laws);
        EXPECT_TRUE(Stat.Xplan == plan);
    }
    setLaw(1, 24.35, 72.32, 29.95, 1);
    setLaw(2, 24.35, 72.32, 29.95, 1);
    for (int16_t kind : {0, 3, -1}) EXPECT_EQ(DeltaTFit(kind, jd), 0.0) << kind;

    // Each law has its own coefficients and epoch.
    setLaw(1, 10, 0, 0, 1);
    setLaw(2, 0, 100, 0, -1);
    Main.T02 = jd - 36525 / 2.0;
    EXPECT_DOUBLE_EQ(DeltaTFit(1, jd), 10.0);
    EXPECT_DOUBLE_EQ(DeltaTFit(2, jd), -50.0);
}

TEST_F(TimeScalesTest, SiderealTimeAgreesWithErfaGmst82) {
    // The same IAU 1982 expression, arranged from 0 h of the day with rounded constants: the
    // constant term 6.697374558 h is 1.2e-6 s short of 24110.54841 s, the rate 1.0027379093 gains
    // up to 4.4e-6 s over a day, and the T^2 term taken at 0 h moves by up to 5.1e-6 s per century
    // from J2000 over a day. So the two agree to 1.1e-5 s from 1900 to 2100, and to that bound,
    // growing with T, from 1800 to 2200.
    for (double mjd = -21000.37; mjd < 124000; mjd += 211.713) {  // 1801 .. 2198, UT across the day
        const double gmst = SiderealTime(mjd);
        const double reduced = (gmst / 24 - std::floor(gmst / 24)) * 24;
        const double erfa = eraGmst82(2400000.5, mjd) * 24 / ERFA_D2PI;
        double diff = reduced - erfa;
        if (diff > 12) diff -= 24;
        if (diff < -12) diff += 24;
        const double t = (mjd - 51544.5) / 36525;
        const double allowed = 5.7e-6 + 5.2e-6 * std::fabs(t);
        EXPECT_NEAR(diff * 3600, 0.0, allowed) << mjd;
    }

    EXPECT_NEAR(SiderealTime(51544.5), 18.697374557, 1e-8);
    EXPECT_DOUBLE_EQ(Main.UTts, 12.0);
    EXPECT_NEAR(SiderealTime(51544.0), 6.6645196, 1e-7);
    EXPECT_NEAR(SiderealTime(51544.75), 24.713802, 1e-6);  // not reduced
    EXPECT_NEAR(Main.Tts, -0.5 / 36525, 1e-15);

    // A negative date counts from the following midnight, with negative UT.
    SiderealTime(-0.25);
    EXPECT_DOUBLE_EQ(Main.UTts, -6.0);
}

// A date conversion in one window must not move the clock of a run stopped in another.
TEST_F(TimeScalesTest, LeaveTheRunClockAlone) {
    Main.Tmod = 123456.0;
    Main.Trk = 654.0;
    for (double jd : {2305000.5, 2378862.0, 2451545.0, 2470000.25}) {
        Main.JD = jd;
        DeltaT1900();
        DeltaT();
        SiderealTime(jd - 2400000.5);
    }
    EXPECT_EQ(Main.Tmod, 123456.0);
    EXPECT_EQ(Main.Trk, 654.0);
}

}  // namespace
