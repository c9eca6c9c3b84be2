// Calendars and Julian dates against outside references: the worked examples of Meeus,
// "Astronomical Algorithms" (ch. 7), ERFA's Gregorian conversions, and the Nabonassar era.

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

class CalendarTest : public ::testing::Test {
protected:
    CoreMessages msgs;

    void SetUp() override { FreshSharedState(); }

    void Use(int16_t kal, double hday = 0) {
        Main.kodKal = kal;
        Main.Hday = hday;
    }
};

// ERFA's Julian date of a Gregorian date (0 h) plus the day fraction.
double ErfaJD(int y, int m, double day) {
    double djm0 = 0, djm = 0;
    const int id = static_cast<int>(std::floor(day));
    EXPECT_EQ(eraCal2jd(y, m, id, &djm0, &djm), 0);
    return djm0 + djm + (day - id);
}

struct DateCase {
    double day;
    int32_t month, year;
    double jd;
};

// Meeus, ch. 7 (Table 7.a and examples 7.a, 7.b, 7.c, 7.d): Gregorian from 15 October 1582,
// Julian before it.
const DateCase kMeeus[] = {
    {4.81, 10, 1957, 2436116.31},  {27.5, 1, 333, 1842713.0},     {12.5, 7, -1000, 1356001.0},
    {1.5, 1, -4712, 0.0},          {1.5, 1, 2000, 2451545.0},     {1.0, 1, 1999, 2451179.5},
    {27.0, 1, 1987, 2446822.5},    {19.5, 6, 1987, 2446966.0},    {27.0, 1, 1988, 2447187.5},
    {19.5, 6, 1988, 2447332.0},    {1.0, 1, 1900, 2415020.5},     {1.0, 1, 1600, 2305447.5},
    {31.0, 12, 1600, 2305812.5},   {10.3, 4, 837, 2026871.8},     {31.0, 12, -123, 1676496.5},
    {1.0, 1, -122, 1676497.5},     {29.0, 2, -1000, 1355866.5},   {17.9, 8, -1001, 1355671.4},
    {4.0, 10, 1582, 2299159.5},    {15.0, 10, 1582, 2299160.5},
};

TEST_F(CalendarTest, MeeusExamplesBothWays) {
    Use(0);
    for (const auto& c : kMeeus) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_NEAR(DateToJD(c.day, c.month, c.year), c.jd, 1e-8);
        JDToDate(c.jd);
        EXPECT_EQ(Main.God, c.year);
        EXPECT_EQ(Main.Mes, c.month);
        EXPECT_NEAR(Main.Den, c.day, 1e-8);
    }
    // The same dates before the reform in the Julian calendar.
    Use(1);
    for (const auto& c : kMeeus) {
        if (c.jd >= 2299160.5) continue;
        EXPECT_NEAR(DateToJD(c.day, c.month, c.year), c.jd, 1e-8) << c.year;
        JDToDate(c.jd);
        EXPECT_EQ(Main.God, c.year);
        EXPECT_EQ(Main.Mes, c.month);
        EXPECT_NEAR(Main.Den, c.day, 1e-8);
    }
    EXPECT_TRUE(msgs.texts.empty());
    EXPECT_EQ(Main.ErrDate, 0);
}

TEST_F(CalendarTest, GregorianAgreesWithErfaAfterTheReform) {
    Use(0);
    // Some 14000 dates from 15 October 1582 to the year 3000, with varying day fractions.
    for (double jd = 2299160.5; jd < 2816788.0; jd += 37.1375) {
        int iy = 0, im = 0, id = 0;
        double fd = 0;
        ASSERT_EQ(eraJd2cal(jd, 0.0, &iy, &im, &id, &fd), 0);
        JDToDate(jd);
        ASSERT_EQ(Main.God, iy) << jd;
        ASSERT_EQ(Main.Mes, im) << jd;
        ASSERT_NEAR(Main.Den, id + fd, 1e-6) << jd;
        ASSERT_NEAR(DateToJD(id + fd, im, iy), ErfaJD(iy, im, id + fd), 1e-6) << jd;
    }
    // With the day counted from noon the Julian date is that of the civil date plus half a day.
    Use(0, 12);
    for (double jd = 2400000.5; jd < 2500000; jd += 997.25) {
        int iy = 0, im = 0, id = 0;
        double fd = 0;
        ASSERT_EQ(eraJd2cal(jd, 0.0, &iy, &im, &id, &fd), 0);
        EXPECT_NEAR(DateToJD(id + fd, im, iy), jd + 0.5, 1e-6);
    }
    EXPECT_TRUE(msgs.texts.empty());
}

TEST_F(CalendarTest, CalendarSwitchOfOctober1582) {
    Use(0);
    EXPECT_DOUBLE_EQ(DateToJD(4.5, 10, 1582), 2299160.0);     // last Julian day
    EXPECT_DOUBLE_EQ(DateToJD(15.0, 10, 1582), 2299160.5);    // first Gregorian day
    EXPECT_DOUBLE_EQ(DateToJD(14.99, 10, 1582), 2299170.49);  // the dropped days count as Julian ...
    EXPECT_NEAR(DateToJD(14.995, 10, 1582), 2299160.495, 1e-8);  // ... up to day 14.99
    EXPECT_DOUBLE_EQ(DateToJD(10.0, 10, 1582), 2299165.5);
    JDToDate(2299165.5);  // ... and come back as Gregorian dates
    EXPECT_EQ(Main.God, 1582);
    EXPECT_EQ(Main.Mes, 10);
    EXPECT_DOUBLE_EQ(Main.Den, 20.0);
    JDToDate(2299160.49);
    EXPECT_EQ(Main.Mes, 10);
    EXPECT_NEAR(Main.Den, 4.99, 1e-8);
    // Calendar 1 stays Julian after the reform.
    Use(1);
    JDToDate(2299160.5);
    EXPECT_EQ(Main.God, 1582);
    EXPECT_EQ(Main.Mes, 10);
    EXPECT_DOUBLE_EQ(Main.Den, 5.0);
}

TEST_F(CalendarTest, JulianCalendarIsThirteenDaysBehindGregorianIn1900To2100) {
    Use(1);
    // From 14 March 1900 (Gregorian) to 28 February 2100 a Julian-calendar date names the day
    // that carries the same Gregorian date 13 days earlier.
    for (double jd = 2415092.5; jd < 2488127.0; jd += 11.3) {
        int iy = 0, im = 0, id = 0;
        double fd = 0;
        ASSERT_EQ(eraJd2cal(jd - 13, 0.0, &iy, &im, &id, &fd), 0);
        JDToDate(jd);
        ASSERT_EQ(Main.God, iy) << jd;
        ASSERT_EQ(Main.Mes, im) << jd;
        ASSERT_NEAR(Main.Den, id + fd, 1e-6) << jd;
        ASSERT_NEAR(DateToJD(id + fd, im, iy), jd, 1e-6) << jd;
    }
}

TEST_F(CalendarTest, NegativeJulianDatesKeepFourYearCycles) {
    // Before -4712 the Julian dates are negative; the proleptic Julian calendar still has 1461 days
    // in every four years and each date converts back to itself.
    for (int16_t kal : {0, 1}) {
        Use(kal);
        for (int32_t y = -4712; y >= -30000; y -= 4 * 997) {
            const double jd = DateToJD(1.0, 3, y);
            EXPECT_DOUBLE_EQ(DateToJD(1.0, 3, y - 4), jd - 1461) << y;
            EXPECT_DOUBLE_EQ(DateToJD(1.0, 3, y + 1), jd + 365) << y;  // no 29 February in y + 1
            for (double d : {0.0, 59.25, 365.75, 1000.5}) {
                JDToDate(jd + d);
                EXPECT_NEAR(DateToJD(Main.Den, Main.Mes, Main.God), jd + d, 1e-6) << y << " +" << d;
            }
        }
        EXPECT_DOUBLE_EQ(DateToJD(1.0, 1, 0), 1721057.5);
    }
    Use(1);
    JDToDate(0.0);
    EXPECT_EQ(Main.God, -4712);
    EXPECT_EQ(Main.Mes, 1);
    EXPECT_DOUBLE_EQ(Main.Den, 1.5);
}

TEST_F(CalendarTest, DayCountedFromNoon) {
    Use(0, 12);
    EXPECT_DOUBLE_EQ(DateToJD(1.0, 1, 2000), 2451545.0);
    JDToDate(2451544.75);  // before noon of the first: day 0.75 of January
    EXPECT_EQ(Main.God, 2000);
    EXPECT_EQ(Main.Mes, 1);
    EXPECT_DOUBLE_EQ(Main.Den, 0.75);
}

TEST_F(CalendarTest, EgyptianEraIsThatOfNabonassar) {
    // The era of Nabonassar: 1 Thoth of year 1 is 26 February 747 BC (Julian), JD 1448638 at noon.
    Use(1);
    const double thoth1 = DateToJD(26.0, 2, -746);
    EXPECT_DOUBLE_EQ(thoth1, 1448637.5);
    Use(2);
    EXPECT_DOUBLE_EQ(DateToJD(1.0, 1, 1), thoth1);
    Use(2, 12);
    EXPECT_DOUBLE_EQ(DateToJD(1.0, 1, 1), 1448638.0);

    Use(2);
    struct {
        double jd;
        int32_t year, month;
        double day;
    } const anchors[] = {
        {1448667.0, 1, 1, 30.5},
        {1449002.0, 1, 12, 35.5},
        {1449003.0, 2, 1, 1.5},
        {1448637.0, 0, 12, 35.5},    // the last day before the era
        {1448272.5, 0, 1, 1.0},      // year 0 begins 365 days earlier
        {1448272.0, -1, 12, 35.5},
    };
    for (const auto& a : anchors) {
        JDToDate(a.jd);
        EXPECT_EQ(Main.God, a.year) << a.jd;
        EXPECT_EQ(Main.Mes, a.month) << a.jd;
        EXPECT_DOUBLE_EQ(Main.Den, a.day) << a.jd;
    }
}

TEST_F(CalendarTest, EgyptianRoundTripBeforeAndAfterTheEra) {
    for (double hday : {0.0, 12.0}) {
        Use(2, hday);
        for (int32_t y : {-3000, -747, -2, -1, 0, 1, 2, 747, 2100}) {
            EXPECT_DOUBLE_EQ(DateToJD(1.0, 1, y + 1) - DateToJD(1.0, 1, y), 365.0);
            for (int32_t m = 1; m <= 12; ++m) {
                for (double d : {1.0, 1.25, 15.5, 30.75, 35.0}) {
                    if (m < 12 && d >= 31) continue;
                    const double jd = DateToJD(d, m, y);
                    JDToDate(jd);
                    ASSERT_EQ(Main.God, y) << y << "/" << m << "/" << d << " h" << hday;
                    ASSERT_EQ(Main.Mes, m) << y << "/" << m << "/" << d;
                    ASSERT_NEAR(Main.Den, d, 1e-8) << y << "/" << m << "/" << d;
                }
            }
        }
    }
    EXPECT_TRUE(msgs.texts.empty());
}

TEST_F(CalendarTest, JDToDateLeavesItsArgumentUnchanged) {
    for (int16_t kal : {0, 1, 2}) {
        Use(kal, 12);
        Main.JD = 2451544.75;
        JDToDate(Main.JD);
        EXPECT_DOUBLE_EQ(Main.JD, 2451544.75);
    }
}

TEST_F(CalendarTest, DatesThatCannotBeConverted) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        int16_t kal;
        double day;
        int32_t month, year;
    } const bad[] = {
        {0, 1.0, 1, 40000},  {0, 1.0, 1, -40000}, {1, 1.0, 70000, 2000}, {0, 1.0, 1, -32768},  // year - 1 overflows
        {0, 1.0, 13, 32767}, {0, nan, 1, 2000},   {1, inf, 1, 2000},     {2, 1.0, 1, 10000000},
        {2, 1.0, 1, -6000000}, {2, 1.0, 100000000, 1}, {2, nan, 1, 1},
    };
    for (const auto& b : bad) {
        Use(b.kal);
        msgs.clear();
        Main.ErrDate = 0;
        const double jd = DateToJD(b.day, b.month, b.year);
        EXPECT_EQ(jd, 0.0) << b.kal << " " << b.year << " " << b.month;
        EXPECT_EQ(Main.ErrDate, 1);
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_EQ(msgs.texts[0], "Введите правильно дату");
        EXPECT_EQ(msgs.titles[0], "Orvane7.0");
    }
    // Limits that still convert.
    Use(0);
    Main.ErrDate = 0;
    EXPECT_NEAR(DateToJD(1.0, 3, 32767), DateToJD(1.0, 3, 32763) + 1461, 1e-6);
    EXPECT_EQ(DateToJD(1.0, 32767, 1), DateToJD(1.0, 7, 2731));  // 2730 years and 7 months
    EXPECT_EQ(Main.ErrDate, 0);

    for (double jd : {nan, inf, -inf, 3e9, -3e9}) {
        for (int16_t kal : {0, 1, 2}) {
            Use(kal);
            msgs.clear();
            Main.ErrDate = 0;
            Main.God = 7;
            Main.Mes = 8;
            Main.Den = 9.5;
            JDToDate(jd);
            EXPECT_EQ(Main.ErrDate, 1) << jd;
            EXPECT_EQ(Main.God, 7);
            EXPECT_EQ(Main.Mes, 8);
            EXPECT_EQ(Main.Den, 9.5);
            ASSERT_EQ(msgs.texts.size(), 1u);
            EXPECT_EQ(msgs.texts[0], "Введите правильно юлианскую дату");
            EXPECT_EQ(msgs.titles[0], "Orvane7.0");
        }
    }
}

TEST_F(CalendarTest, NormDateCarriesDaysIntoFollowingMonths) {
    struct {
        int16_t kal;
        double day;
        int32_t month, year;
        int32_t god, mes;
        double den;
    } const cases[] = {
        {0, 32.5, 1, 2001, 2001, 2, 1.5},   {0, 60.25, 1, 2000, 2000, 2, 29.25},
        {0, 60.25, 1, 1900, 1900, 3, 1.25}, {1, 60.25, 1, 1900, 1900, 2, 29.25},
        {0, 400, 12, 2000, 2002, 1, 4.0},   {2, 61, 12, 5, 6, 1, 26.0},
        {0, 0.5, 3, 2000, 2000, 3, 0.5},    {0, -3.25, 5, 2000, 2000, 5, -3.25},
        {0, 31, 1, 2000, 2000, 1, 31},      {0, 5, 13, 2000, 2001, 1, 5},
        {0, 30.5, 2, 1600, 1600, 3, 1.5},
        {1, 30.5, 2, 1700, 1700, 3, 1.5},   {0, 30.5, 2, 1700, 1700, 3, 2.5},
        {0, 29, 2, -4, -4, 2, 29},          {0, 31, 12, 0, 0, 12, 31},
        {2, 365, 1, -1, -1, 12, 35},        {2, 366, 1, -1, 0, 1, 1},
    };
    for (const auto& c : cases) {
        Use(c.kal);
        NormDate(c.day, c.month, c.year);
        EXPECT_EQ(Main.God, c.god) << c.kal << " " << c.day << " " << c.month << " " << c.year;
        EXPECT_EQ(Main.Mes, c.mes) << c.kal << " " << c.day << " " << c.month << " " << c.year;
        EXPECT_DOUBLE_EQ(Main.Den, c.den) << c.kal << " " << c.day << " " << c.month << " " << c.year;
    }
    EXPECT_EQ(Main.ErrDate, 0);

    // Long counts agree with ERFA's Gregorian calendar: day d of January of year y is the date
    // d - 1 days after 1 January.
    Use(0);
    const struct {
        double day;
        int32_t year;
    } longCounts[] = {{146098, 2000}, {1000000.5, 1600}, {73049.75, 1900}, {366, 2100}, {12345678, 1583}};
    for (const auto& c : longCounts) {
        int iy = 0, im = 0, id = 0;
        double fd = 0;
        ASSERT_EQ(eraJd2cal(ErfaJD(c.year, 1, 1.0) + c.day - 1, 0.0, &iy, &im, &id, &fd), 0);
        NormDate(c.day, 1, c.year);
        EXPECT_EQ(Main.God, iy) << c.day;
        EXPECT_EQ(Main.Mes, im) << c.day;
        EXPECT_NEAR(Main.Den, id + fd, 1e-9) << c.day;
        EXPECT_EQ(Main.Nday, id);
        EXPECT_NEAR(Main.Hour, fd * 24, 1e-9);
    }
}

// A month outside 1..12 is carried by whole years, in DateToJD and NormDate alike, so the converter
// shows the date whose Julian date the loader computes.
TEST_F(CalendarTest, MonthsOutsideTheYearCarryByWholeYears) {
    struct {
        int16_t kal;
        double day;
        int32_t month, year;
        int32_t god, mes;
        double den;
    } const cases[] = {
        {0, 1.0, 15, 2000, 2001, 3, 1.0},    {0, 2.5, -10, 2000, 1999, 2, 2.5},
        {0, 1.5, 0, 2000, 1999, 12, 1.5},    {0, 5, 13, 2000, 2001, 1, 5},
        {0, 10, 14, 2000, 2001, 2, 10},      {0, 10, -9, 2000, 1999, 3, 10},
        {0, 40, 14, 2000, 2001, 3, 12},      {0, 40, -1, 2000, 1999, 12, 10},
        {1, 1.25, 27, 1500, 1502, 3, 1.25},  {0, 1, -23, 1, -1, 1, 1},
        {0, 0.5, 15, 2000, 2001, 3, 0.5},    {2, 3, 25, 5, 7, 1, 3},
        {2, 3, -11, 5, 4, 1, 3},             {0, 20, -3, 1583, 1582, 9, 20},  // September 1582 is Julian
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kal << " " << c.day << "/" << c.month << "/" << c.year);
        Use(c.kal);
        Main.ErrDate = 0;
        NormDate(c.day, c.month, c.year);
        ASSERT_EQ(Main.ErrDate, 0);
        EXPECT_EQ(Main.God, c.god);
        EXPECT_EQ(Main.Mes, c.mes);
        EXPECT_DOUBLE_EQ(Main.Den, c.den);
        // The Julian date of the typed date is that of the carried one.
        EXPECT_DOUBLE_EQ(DateToJD(c.day, c.month, c.year), DateToJD(c.den, c.mes, c.god));
    }
    // Against ERFA (proleptic Gregorian): month 15 of 2000 is 1 March 2001, month -10 of 2000 is
    // 1 February 1999.
    Use(0);
    EXPECT_DOUBLE_EQ(DateToJD(1.0, 15, 2000), ErfaJD(2001, 3, 1.0));
    EXPECT_DOUBLE_EQ(DateToJD(1.0, -10, 2000), ErfaJD(1999, 2, 1.0));
    EXPECT_DOUBLE_EQ(DateToJD(1.0, 12 * 30 + 5, 1990), ErfaJD(2020, 5, 1.0));
    NormDate(29.5, -10, 2000);  // the 29th of a 28-day February carries on into March
    EXPECT_EQ(Main.God, 1999);
    EXPECT_EQ(Main.Mes, 3);
    EXPECT_DOUBLE_EQ(Main.Den, 1.5);
    EXPECT_TRUE(msgs.texts.empty());
}

TEST_F(CalendarTest, NormDateRefusesWhatItCannotCarry) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct {
        int16_t kal;
        double day;
        int32_t month, year;
    } const bad[] = {
        {3, 40, 1, 2000},          {4, 40, 1, 2000},      {-1, 40, 1, 2000}, {32767, 40, 1, 2000},
        {0, nan, 1, 2000},         {2, 1e10, 1, 2000},    {0, 400, 12, INT32_MAX},
        {0, 1, 13, INT32_MAX},     {0, 1, 0, INT32_MIN},  {1, 1, -13, INT32_MIN + 1},
    };
    for (const auto& b : bad) {
        Use(b.kal);
        Main.ErrDate = 0;
        Main.God = 7;
        Main.Mes = 8;
        Main.Den = 9.5;
        NormDate(b.day, b.month, b.year);
        EXPECT_EQ(Main.ErrDate, 1) << b.kal << " " << b.day << " " << b.month;
        EXPECT_EQ(Main.God, 7);
        EXPECT_EQ(Main.Mes, 8);
        EXPECT_EQ(Main.Den, 9.5);
    }
    // An Egyptian month table that was never loaded holds no days: refused, not looped on.
    Use(2);
    for (int m = 0; m <= 13; ++m) Main.DaysMon(2, m) = 0;
    Main.ErrDate = 0;
    NormDate(40, 1, 2000);
    EXPECT_EQ(Main.ErrDate, 1);
    EXPECT_TRUE(msgs.texts.empty());
}

// A span of years: its ends are the midnights of 1 January of its first year and of the year after its last,
// counted by hand (Julian years before the reform, Gregorian after), whatever calendar is in force, which
// stays as it was; its name gives the first and last days, a year below 1 before the era.
TEST_F(CalendarTest, SpansOfYears) {
    struct {
        YearSpan span;
        double begin, end;
        const char* text;
    } const cases[] = {
        // 28 055 Julian years with 7013 leap years before JD 0 (noon); 30 768 Gregorian years with 7461 leap
        // years after 1 January 2000.
        {kCalendarYears, -0.5 - (28055.0 * 365 + 7013), 2451544.5 + 30768.0 * 365 + 7461,
         "с 01.01.32768 г. до н.э. по 31.12.32767 г. н.э."},
        {{0, 0}, 1721057.5, 1721057.5 + 366, "с 01.01.1 г. до н.э. по 31.12.1 г. до н.э."},
        {{2000, 2000}, 2451544.5, 2451544.5 + 366, "с 01.01.2000 г. н.э. по 31.12.2000 г. н.э."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (int16_t kal : {0, 1, 2}) {
            Use(kal, 12);
            Main.Eanom = 7;
            Main.Cnt = 8;
            EXPECT_EQ(c.span.BeginJD(), c.begin);
            EXPECT_EQ(c.span.EndJD(), c.end);
            EXPECT_TRUE(c.span.Holds(c.begin));
            EXPECT_TRUE(c.span.Holds(c.end - 1e-3));
            EXPECT_FALSE(c.span.Holds(c.end));
            EXPECT_FALSE(c.span.Holds(c.begin - 1e-3));
            EXPECT_FALSE(c.span.Holds(std::nan("")));
            EXPECT_EQ(Main.kodKal, kal);
            EXPECT_EQ(Main.Hday, 12);
            EXPECT_EQ(Main.Eanom, 7);
            EXPECT_EQ(Main.Cnt, 8);
        }
        EXPECT_EQ(c.span.Text(), c.text);
        EXPECT_EQ(c.span.Message(false), std::string("Дата вне пределов ") + c.text);
        EXPECT_EQ(c.span.Message(true), std::string("Дата вне пределов ") + c.text + ": шаг остановлен");
    }
    EXPECT_TRUE(msgs.texts.empty());

    // Every date of the calendar's years converts both ways; the years beyond are not the calendar's in
    // calendars 0 and 1, and are in the Egyptian calendar.
    for (int16_t kal : {0, 1}) {
        Use(kal);
        for (const auto& [day, month, year] : {std::tuple{1.0, 1, -32767}, std::tuple{31.999, 12, 32767}}) {
            Main.ErrDate = 0;
            JDToDate(DateToJD(day, month, year));
            EXPECT_EQ(Main.ErrDate, 0);
            EXPECT_EQ(Main.God, year);
            EXPECT_EQ(Main.Mes, month);
            EXPECT_NEAR(Main.Den, day, 1e-6);
        }
        EXPECT_TRUE(CalendarHoldsYear(-32767) && CalendarHoldsYear(32767));
        EXPECT_FALSE(CalendarHoldsYear(-32768) || CalendarHoldsYear(32768));
    }
    Use(2);
    EXPECT_TRUE(CalendarHoldsYear(-32768) && CalendarHoldsYear(40000));
    EXPECT_TRUE(msgs.texts.empty());
}

TEST_F(CalendarTest, DayFractionToHoursMinutesSeconds) {
    struct {
        double days;
        float h, m, s;
    } const cases[] = {
        {1.75, 18, 0, 0},
        {2 + (10 * 3600 + 30 * 60 + 15.5) / 86400.0, 10, 30, 15},
        {0.5 + 0.25 / 24, 12, 15, 0},
        {-0.75, -18, 0, 0},
        {-(6.5 / 24), -6, -30, 0},
        {-(1 + (3 * 3600 + 4 * 60 + 5.5) / 86400.0), -3, -4, -5},
    };
    for (const auto& c : cases) {
        DayFracToHMS(c.days);
        EXPECT_EQ(Main.Chas, c.h) << c.days;
        EXPECT_EQ(Main.Min, c.m) << c.days;
        EXPECT_EQ(Main.Sek, c.s) << c.days;
    }
}

}  // namespace
