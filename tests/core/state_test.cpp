// The shared record: the integer widths and bounds that other code relies on, and the constants
// and tables that the startup load sets before it loads a parameter set.

#include <gtest/gtest.h>
#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <set>
#include <string>
#include <type_traits>

#include "core/main_state.h"
#include "core/stat_state.h"
#include "core/startup.h"
#include "tests/support/gtest_support.h"

// Integer stays 16-bit, Long 32-bit, Single 32-bit real.
static_assert(std::is_same_v<decltype(Main.Nobj), int16_t>);
static_assert(std::is_same_v<decltype(Main.NYint), int16_t>);
static_assert(std::is_same_v<decltype(Main.kodStop), int16_t>);
static_assert(std::is_same_v<decltype(Main.StepDiv), int16_t>);
static_assert(std::is_same_v<decltype(Main.NC0), int16_t>);
static_assert(std::is_same_v<decltype(Main.NumPlan), int16_t>);
static_assert(std::is_same_v<decltype(Main.NrecFile), int16_t>);
// These members are arrays, so the check goes through value_type, the type of one element;
// decltype alone would give the array type.
static_assert(std::is_same_v<decltype(Main.ObjOn)::value_type, int16_t>);
static_assert(std::is_same_v<decltype(Main.IptJPL)::value_type, int16_t>);
static_assert(std::is_same_v<decltype(Main.ColR)::value_type, int16_t>);
static_assert(std::is_same_v<decltype(Stat.Nf), int16_t>);
static_assert(std::is_same_v<decltype(Stat.Nplan), int16_t>);
static_assert(std::is_same_v<decltype(Stat.Nexp), int16_t>);
static_assert(std::is_same_v<decltype(Stat.Nfak)::value_type, int16_t>);
static_assert(std::is_same_v<decltype(Main.Cnt), int32_t>);
static_assert(std::is_same_v<decltype(Main.God), int32_t>);
static_assert(std::is_same_v<decltype(Main.Nvyb), int32_t>);
static_assert(std::is_same_v<decltype(Main.NobjJ), int32_t>);
static_assert(std::is_same_v<decltype(Main.GodJPL), int32_t>);
static_assert(std::is_same_v<decltype(Stat.NP1max), int32_t>);
static_assert(std::is_same_v<decltype(Main.Chas), float>);
static_assert(std::is_same_v<decltype(Main.kBright), float>);
static_assert(std::is_same_v<decltype(Main.dY), float>);

// Bounds (element counts = upper bound + 1) that routines index up to.
static_assert(std::tuple_size_v<decltype(Main.X)> == 39);
// The asserts run at compile time, so a resized array stops the build. A size of 92 makes 91 the
// highest usable index.
static_assert(std::tuple_size_v<decltype(Main.Y)> == 92 && std::tuple_size_v<decltype(Main.Z)> == 92);
static_assert(std::tuple_size_v<decltype(Main.X0)> == 14 && std::tuple_size_v<decltype(Main.Y0)> == 27);
static_assert(std::tuple_size_v<decltype(Main.VX)> == 15);
static_assert(std::tuple_size_v<decltype(Main.Yint)> == 70 && std::tuple_size_v<decltype(Main.Fint)> == 67);
static_assert(std::tuple_size_v<decltype(Main.Ekep)> == 101);
static_assert(std::tuple_size_v<decltype(Main.TxtArr)> == 21);
static_assert(decltype(Main.DXrel)::rows() == 16 && decltype(Main.DXrel)::cols() == 40);
static_assert(decltype(Main.RoRel)::rows() == 24 && decltype(Main.RoRel)::cols() == 40);
static_assert(decltype(Main.Rik)::rows() == 16 && decltype(Main.Rik)::cols() == 17);
static_assert(decltype(Main.Tik)::rows() == 12 && decltype(Main.Tik)::cols() == 12);
static_assert(decltype(Main.PairOn)::rows() == 13 && decltype(Main.PairOn)::cols() == 13);
static_assert(decltype(Main.DaysMon)::rows() == 4 && decltype(Main.DaysMon)::cols() == 14);
static_assert(decltype(Main.CoefJPL)::dim1() == 9 && decltype(Main.CoefJPL)::dim2() == 16 &&
              decltype(Main.CoefJPL)::dim3() == 4);
// With 92 columns the last index is 91, which equals the run count of the six-factor plan checked
// in PlanLevelStrings.
static_assert(decltype(Stat.Xplan)::rows() == 28 && decltype(Stat.Xplan)::cols() == 92);
static_assert(decltype(Stat.XlawDT)::rows() == 5 && decltype(Stat.XlawDT)::cols() == 3);
static_assert(std::tuple_size_v<decltype(Stat.Yexp)> == 100);
static_assert(decltype(Stat.dRas100)::dim1() == 12 && decltype(Stat.dRas100)::dim2() == 7 &&
              decltype(Stat.dRas100)::dim3() == 92);
static_assert(decltype(Stat.Ksys)::dim1() == 7 && decltype(Stat.Ksys)::dim3() == 7);
static_assert(decltype(Stat.ParOrb0)::rows() == 8 && decltype(Stat.ParOrb0)::cols() == 11);

// SetUp runs before each TEST_F body, so a test that changes Main or Stat, as the body switch test
// does, leaves nothing behind for the next one.
class StartupConstants : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSharedState();
    }
};

// A plain TEST, so the fixture's SetUp does not run here. Main and Stat are globals and stay
// cleared afterwards; a test that needs the constants has to use the fixture.
TEST(SharedState, EverythingZeroBeforeTheStartupLoad) {
    Main = {};
    Stat = {};
    EXPECT_EQ(Main.kUgol, 0.0);
    EXPECT_EQ(Main.MK, 0.0);
    EXPECT_EQ(Main.Pi, 0.0);
    EXPECT_EQ(Main.Nobj_max, 0);
    EXPECT_EQ(Main.DaysMon(0, 1), 0);
    EXPECT_TRUE(Stat.PlanStr(2, 1).empty());
    EXPECT_TRUE(Stat.RecJPL.empty());
    EXPECT_TRUE(Main.XDX3.empty());
}

TEST_F(StartupConstants, ScalarConstants) {
    struct Case { const char* name; double got; double want; };
    const Case cases[] = {
        {"Nobj_max", double(Main.Nobj_max), 10},
        {"NYint", double(Main.NYint), 65},
        {"Masht", Main.Masht, 3e11},
        {"MK", Main.MK, 1000000},
        {"Rsol", Main.Rsol, 696000000},
        {"JD1900", Main.JD1900, 2415020.0},
        {"JD2000", Main.JD2000, 2451545.0},
        {"sekD", Main.sekD, 86400},
        {"sekG", Main.sekG, 31557600},
        {"Lae", Main.Lae, 149597870691.0},
        {"Pi", Main.Pi, 3.14159265359},
        {"Vsv", Main.Vsv, 299792500},
        {"NcoefJPL", double(Main.NcoefJPL), 1020},
        {"Diam(0)", Main.Diam[0], 1.392e9},
        {"Diam(3)", Main.Diam[3], 12756000},
        {"Diam(11)", Main.Diam[11], 3475000},
        {"Diam(5)", Main.Diam[5], 0},
        {"Period0(0) Sun", Main.Period0[0], 4444},
        {"Period0(3) Earth", Main.Period0[3], 365.2564},
        {"Period0(10)", Main.Period0[10], 99999},
        {"Period0(11) Moon", Main.Period0[11], 27.32166},
        {"Period0(12)", Main.Period0[12], 0},
    };
    // The comparison is exact, so a more precise constant fails too: Pi is held as 3.14159265359,
    // about 2e-13 above the nearest double to pi. The 16-bit members are widened to double without
    // loss, which lets one table serve both kinds.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(Main.VXsys, 0.0);
    EXPECT_EQ(Main.VYsys, 0.0);
    EXPECT_EQ(Main.VZsys, 0.0);
}

TEST_F(StartupConstants, AnglesAgreeWithIndependentValues) {
    // Degrees per radian and the J2000 obliquity of the IAU 1976 model (23 deg 26' 21.448").
    EXPECT_NEAR(Main.kUgol, ERFA_DR2D, 1e-9);
    // eraObl80 returns radians and takes the date in two parts that are added. Rounding to 1e-8
    // degree shifts the angle by at most 0.5e-8 degree, or 8.7e-11 radian, which just fits the
    // tolerance.
    EXPECT_NEAR(Main.Eps0, eraObl80(ERFA_DJ00, 0.0), 1e-10);  // the value is kept to 1e-8 degree
    // A tolerance of zero demands equality: 365.25 * 86400 = 31557600.
    EXPECT_NEAR(Main.sekG, ERFA_DJY * ERFA_DAYSEC, 0.0);
}

TEST_F(StartupConstants, MonthLengthsOfTheThreeCalendars) {
    // Slot 0 is padding so that the month number is the index. February has 28 days here, so the
    // stored tables carry no leap day.
    const int greg[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int egypt = 0;
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(Main.DaysMon(0, m), greg[m]) << m;
        EXPECT_EQ(Main.DaysMon(1, m), greg[m]) << m;
        egypt += Main.DaysMon(2, m);
    }
    EXPECT_EQ(Main.DaysMon(2, 1), 30);
    EXPECT_EQ(Main.DaysMon(2, 12), 35);
    // Months 2 to 11 of calendar 2 are checked only through this sum: 365 - 30 - 35 leaves 300
    // days for the ten of them.
    EXPECT_EQ(egypt, 365);
    // Columns 0 and 13 lie on either side of the twelve months and must stay zero.
    EXPECT_EQ(Main.DaysMon(0, 0), 0);
    EXPECT_EQ(Main.DaysMon(0, 13), 0);
}

TEST_F(StartupConstants, De405LayoutIsContiguousAndEndsAtTheSun) {
    // Published DE405 header: first coefficient, coefficients per component, sub-intervals per 32 days.
    const int ipt[12] = {0, 3, 171, 231, 309, 342, 366, 387, 405, 423, 441, 753};
    const int nc[12] = {0, 14, 10, 13, 11, 8, 7, 6, 6, 6, 13, 11};
    const int subs[12] = {0, 4, 2, 2, 1, 1, 1, 1, 1, 1, 8, 2};
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(Main.IptJPL[n], ipt[n]) << n;
        EXPECT_EQ(Main.NcJPL[n], nc[n]) << n;
        EXPECT_EQ(32 / Main.DdJPL[n], subs[n]) << n;
        // Integer division alone would let a wrong length through: 32 / 15 gives 2 just as 32 / 16
        // does, and only the remainder tells them apart.
        EXPECT_EQ(32 % Main.DdJPL[n], 0) << n;
        // Each body takes three components times coefficients times sub-intervals. Body 1 starts
        // at 3 and ends at 3 + 3 * 14 * 4 - 1 = 170, so body 2 must start at 171.
        const int last = Main.IptJPL[n] + 3 * Main.NcJPL[n] * (32 / Main.DdJPL[n]) - 1;
        // Body 11 has no successor to compare with, since slot 12 is zero, so its end is checked
        // directly: 753 + 3 * 11 * 2 - 1 = 818.
        if (n < 11) {
            EXPECT_EQ(last + 1, Main.IptJPL[n + 1]) << n;
        } else {
            EXPECT_EQ(last, 818);
        }
        EXPECT_LE(Main.NcJPL[n], 15);  // CoefJPL holds 15 coefficients
    }
    EXPECT_EQ(Main.IptJPL[0], 0);
    EXPECT_EQ(Main.IptJPL[12], 0);
}

TEST_F(StartupConstants, BodySwitchesAndColoursOfTheDefaultBodies) {
    EXPECT_EQ(Main.NobjOn, 10);
    for (int i = 0; i <= 12; ++i) {
        EXPECT_EQ(Main.ObjOn[i], i <= 9 ? 1 : 0) << i;
        // A pair is on only when both bodies are on. The diagonal follows the same rule, so a body
        // that is on is also paired with itself.
        for (int k = 0; k <= 12; ++k) EXPECT_EQ(Main.PairOn(i, k), (i <= 9 && k <= 9) ? 1 : 0) << i << "," << k;
    }
    EXPECT_EQ(Main.ColR[0], 240);
    EXPECT_EQ(Main.ColG[0], 240);
    EXPECT_EQ(Main.ColB[0], 0);
    EXPECT_EQ(Main.ColR[7], 189);
    EXPECT_EQ(Main.ColG[6], 191);
    EXPECT_EQ(Main.ColG[10], 250);
    for (int i = 11; i <= 13; ++i) EXPECT_EQ(Main.ColR[i] + Main.ColG[i] + Main.ColB[i], 0) << i;

    // Ticking body 10 as well (the Earth-Moon mode) includes every pair 0..10.
    std::array<bool, 11> all{};
    all.fill(true);
    SetBodySwitches(all);
    EXPECT_EQ(Main.NobjOn, 11);
    EXPECT_EQ(Main.PairOn(10, 10), 1);
    EXPECT_EQ(Main.PairOn(3, 10), 1);
    // The array passed in has entries 0 to 10 only, so body 11 stays off even with all of them
    // true.
    EXPECT_EQ(Main.PairOn(11, 11), 0);
}

TEST_F(StartupConstants, PlanLevelStrings) {
    EXPECT_EQ(Stat.PlanStr(2, 1), "+1+1-1-1+1-1+0+0+0+0+0+0+0+0+0+0+0+0+0+0");
    EXPECT_EQ(Stat.PlanStr(2, 2), "+1-1+1-1+0+0+1-1+0+0+0+0+0+0+0+0+0+0+0+0");
    // Indexed by the number of factors k; 0 and 1 have no plan. Each count is 2^k core runs, 2k
    // star runs and the centre runs: 4 + 4 + 12 = 20 for k = 2, and 64 + 12 + 15 = 91 for k = 6.
    const int runs[7] = {0, 0, 20, 24, 34, 52, 91};
    auto level = [](int k, int i, int j) {  // run j = 1..N
        // Every run takes two characters, a sign and a digit, so run 3 starts at offset 4.
        // std::stoi accepts the leading plus sign.
        return std::stoi(Stat.PlanStr(k, i).substr(static_cast<std::size_t>(2 * j - 2), 2));
    };
    for (int k = 2; k <= 6; ++k) {
        const int core = 1 << k;
        // ASSERT rather than EXPECT, because on a shorter string the substr and stoi calls below
        // would throw.
        for (int i = 1; i <= k; ++i) ASSERT_EQ(Stat.PlanStr(k, i).size(), static_cast<std::size_t>(2 * runs[k])) << k;
        // The core is the full factorial, led by all +1.
        std::set<int> patterns;
        for (int j = 1; j <= core; ++j) {
            int bits = 0;
            for (int i = 1; i <= k; ++i) {
                const int v = level(k, i, j);
                ASSERT_TRUE(v == 1 || v == -1) << k << " " << i << " " << j;
                // Reads the run as a binary number, factor 1 as the highest bit and -1 as a set
                // bit. For k = 2, run 3 has levels -1 and +1, giving binary 10 = 2, which is j -
                // 1.
                bits = bits * 2 + (v < 0 ? 1 : 0);
            }
            EXPECT_EQ(bits, j - 1) << "core run order, k=" << k;
            patterns.insert(bits);
        }
        EXPECT_EQ(static_cast<int>(patterns.size()), core);
        // Star pairs +1/-1 on their own factor only, then centre runs.
        for (int f = 1; f <= k; ++f)
            for (int i = 1; i <= k; ++i) {
                // Factor f owns two consecutive runs after the core. For k = 2 and f = 2 these are
                // runs 7 and 8, where factor 2 reads +1 then -1 and factor 1 reads 0.
                EXPECT_EQ(level(k, i, core + 2 * f - 1), i == f ? 1 : 0);
                EXPECT_EQ(level(k, i, core + 2 * f), i == f ? -1 : 0);
            }
        // Compares the text instead of the parsed level, since "-0" would also parse to 0.
        for (int j = core + 2 * k + 1; j <= runs[k]; ++j)
            for (int i = 1; i <= k; ++i) EXPECT_EQ(Stat.PlanStr(k, i).substr(static_cast<std::size_t>(2 * j - 2), 2), "+0");
    }
    // Factors count from 1 and plans from two factors, so the slots below those stay empty.
    EXPECT_TRUE(Stat.PlanStr(6, 0).empty());
    EXPECT_TRUE(Stat.PlanStr(1, 1).empty());
}
