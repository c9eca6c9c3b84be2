// The rounding of shown numbers: a half away from zero on the 15 digits a number is written with, a carry
// that adds a digit, never a negative zero, the exponent kept, and numbers that are not finite left alone.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace {

TEST(ShownRounding, DecimalsAndSignificantDigits) {
    struct Row {
        const char* name;
        double got, expected;
    };
    const Row rows[] = {
        {"384.4 less 1.04e-10 to six decimals", RoundDecimals(384.4 - 1.04e-10, 6), 384.4},
        {"a half away from zero (2.345 lies below it in binary)", RoundDecimals(2.345, 2), 2.35},
        {"a negative half", RoundDecimals(-2.345, 2), -2.35},
        {"carry", RoundDecimals(9.9999996, 6), 10},
        {"negative carry", RoundDecimals(-99.99999996, 6), -100},
        {"to whole units", RoundDecimals(0.5, 0), 1},
        {"to tens", RoundDecimals(-1234.5, -1), -1230},
        {"more decimals than digits", RoundDecimals(1.0 / 3, 20), 1.0 / 3},
        {"large value unchanged", RoundDecimals(1.5e20, 6), 1.5e20},
        {"significant: small value keeps its exponent", RoundSignificant(-0.000123456, 4), -0.0001235},
        {"significant: carry", RoundSignificant(9.9996e-30, 4), 1e-29},
        {"significant: large", RoundSignificant(1.23456e20, 2), 1.2e20},
        {"shown: four digits where decimals show fewer", ShownRound(-0.64123, 2), -0.6412},
        {"shown: decimals", ShownRound(12.3456, 2), 12.35},
        {"error: two decimals below the error's first digit", RoundToError(4.51234567890123, 13.27), 4.5},
        {"error: whole units at least", RoundToError(12345.678, 1500), 12346},
        {"error: a value below the digits keeps two", RoundToError(-0.0000123, 13.27), -0.000012},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected) << r.name;
    EXPECT_EQ(ErrorDecimals(13.27), 1);
    EXPECT_EQ(ErrorDecimals(-0.0234), 4);
    EXPECT_EQ(ErrorDecimals(1500), 0);
    EXPECT_EQ(ErrorDecimals(0), -1);
}

// A value that rounds to zero is +0, whose text is "0"; what is not finite stays as it is.
TEST(ShownRounding, NeverNegativeZeroAndNonFiniteUnchanged) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (const double zero : {RoundDecimals(-0.0000004, 6), RoundDecimals(-0.0, 3), RoundDecimals(-0.4, 0),
                              RoundSignificant(-0.0, 4), RoundToError(-0.0, 13)}) {
        EXPECT_EQ(zero, 0.0);
        EXPECT_FALSE(std::signbit(zero));
    }
    EXPECT_EQ(RoundText(-0.0000004, 0), "-4E-07");  // four significant digits, the sign kept
    EXPECT_EQ(RoundDecimals(-inf, 6), -inf);
    EXPECT_EQ(RoundSignificant(inf, 4), inf);
    EXPECT_TRUE(std::isnan(RoundDecimals(nan, 2)));
    EXPECT_TRUE(std::isnan(ShownRound(nan, 2)));
    EXPECT_EQ(RoundToError(2.5, inf), 2.5);
    EXPECT_EQ(RoundToError(2.5, nan), 2.5);
}

}  // namespace
