// The optimum's elimination and its texts (rounded, decimal comma), the evaluation of the
// regression, and singular systems refused instead of divided by zero.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/main_state.h"
#include "core/number_text.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

void Reset() {
    FreshSharedState();
}

// A number rounded to a fixed number of decimals keeps four significant digits: a value that is not zero
// never shows as 0 or as a digit or two. A half rounds away from zero on the number's 15 digits (1.2575 is
// 1.25749999... in binary, and shows 1,258).
TEST(NumberText, GeneralFormRoundedAndDecimalComma) {
    struct Row {
        double x;
        int decimals;  // 0: NumText as it is
        const char* text;
    };
    const Row rows[] = {
        {1.2575, 2, "1,258"},  {1.2575, 3, "1,258"},  {-1.2575, 2, "-1,258"}, {-1.2575, 3, "-1,258"},
        {12.3456, 2, "12,35"}, {-0.64123, 2, "-0,6412"},                       {-0.001, 2, "-0,001"},
        {0.00120812, 3, "0,001208"},                  {1.5234e-6, 6, "1,523E-06"}, {-9.87654e-20, 6, "-9,877E-20"},
        {0.5, 3, "0,5"},       {-0.0, 2, "0"},        {0.29, 2, "0,29"},       {123456.789, 2, "123456,79"},
        {-0.0, 0, "0"},        {0.5, 0, "0,5"},       {-2, 3, "-2"},
        {0.1 + 0.2, 0, "0,3"}, {1234567.891, 0, "1234567,891"},              {1e15, 0, "1E+15"},
        {1e-5, 0, "1E-05"},    {0.0001, 0, "0,0001"}, {123456789012345678.0, 0, "1,23456789012346E+17"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.decimals ? RoundText(r.x, r.decimals) : NumText(r.x), r.text) << r.x << " to " << r.decimals;
}

// b1 = -2, b2 = -4, b12 = 0, b11 = b22 = 1: the system (-2, 2, 0), (-4, 0, 2), the optimum (1, 2).
TEST(Optimum, TwoFactorsAndTheirTexts) {
    Reset();
    Stat.Nf = 2;
    Stat.Breg = {7, -2, -4, 0, 1, 1};
    OptFind();
    EXPECT_EQ(Stat.Xopt[1], 1.0);
    EXPECT_EQ(Stat.Xopt[2], 2.0);
    EXPECT_EQ(Stat.Nsys, 2);
    EXPECT_EQ(Main.TxtArr[1], "    -2    2    0");
    EXPECT_EQ(Main.TxtArr[11], " X1opt= -k110/k111 =  -2 / 2 = 1");
    EXPECT_EQ(Main.TxtArr[12], " X2opt =  - ( k220 + k221 * X1opt  )  /  k222 =  -  (  -4 + 0 * 1  )  /  2 = 2");
    Main.TxtBuf = "\r\n";
    OptSystemText();
    EXPECT_EQ(Main.TxtArr[1], "    1 -е       0 =   -2  +  2 * X1  +  0 * X2  ");
    EXPECT_EQ(Main.TxtArr[2], "    2 -е       0 =   -4  +  0 * X1  +  2 * X2  ");
    EXPECT_EQ(Main.TxtBuf, "\r\n" + Main.TxtArr[1] + "\r\n" + Main.TxtArr[2] + "\r\n");
}

// Three factors with every interaction 1 and b_ii = 1: the reduced systems stand in Ksys(2) and
// Ksys(1), their texts in TxtArr(2) (two lines) and TxtArr(1); the optimum (1, -1, 0.5).
TEST(Optimum, ThreeFactorsReducedSystems) {
    Reset();
    Stat.Nf = 3;
    Stat.Breg = {0, -1.5, 0.5, -1, 1, 1, 1, 1, 1, 1};
    OptFind();
    EXPECT_EQ(Stat.Nsys, 2);
    const double reduced[2][4] = {{-1, 1.5, 0.5, 0}, {1, 0.5, 1.5, 0}};
    for (int r = 1; r <= 2; ++r)
        for (int j = 0; j <= 3; ++j) EXPECT_DOUBLE_EQ(Stat.Ksys(2, r, j), reduced[r - 1][j]) << r << "," << j;
    EXPECT_EQ(Main.TxtArr[2], "    -1    1,5    0,5    0    \r\n    1    0,5    1,5    0    \r\n");
    EXPECT_EQ(Main.TxtArr[1], "    -1,333    1,333    0");
    EXPECT_NEAR(Stat.Xopt[1], 1, 1e-15);
    EXPECT_NEAR(Stat.Xopt[2], -1, 1e-15);
    EXPECT_NEAR(Stat.Xopt[3], 0.5, 1e-15);
    EXPECT_EQ(Main.TxtArr[13], " X3opt =  - ( k330 + k331 * X1opt + k332 * X2opt )  /  k333 = 0,5");
    for (int i = 3; i <= 6; ++i) EXPECT_EQ(Main.TxtArr[i], "") << i;
    OptSystemText();
    EXPECT_EQ(Main.TxtArr[3], "    3 -е       0 =   -1  +  1 * X1  +  1 * X2    +  2 * X3");
}

// A singular system (a zero pivot where the elimination needs one) is a fault: nothing is divided
// by zero, the optimum keeps its former values, the texts written before the fault stay.
TEST(Optimum, SingularSystemIsAFault) {
    struct Row {
        const char* name;
        int k;
        std::array<double, 28> breg;
    };
    const Row rows[] = {
        {"k222 = 0, solvable in another order", 2, {0, 1, 1, 1, 1, 0}},
        {"all coefficients 0", 3, {}},
        {"two equal equations", 3, {0, 1, 2, 3, 1, 0, 0, 0.5, 0.5, 0.5}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Reset();
        Stat.Nf = static_cast<int16_t>(r.k);
        Stat.Breg = r.breg;
        Stat.Xopt.fill(7);
        EXPECT_THROW(OptFind(), PlanFault);
        for (double x : Stat.Xopt) EXPECT_EQ(x, 7.0);
    }
    // The statistics window's own three equations through OptSolve3: x1 + x2 appears twice.
    Reset();
    const double sys[4][4] = {{}, {1, 1, 1, 0}, {2, 1, 1, 0}, {3, 0, 0, 1}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 0; j <= 3; ++j) Stat.Ksys(3, i, j) = sys[i][j];
    Stat.Nsys = 3;
    Stat.Xopt.fill(7);
    EXPECT_THROW(OptSolve3(), PlanFault);
    for (double x : Stat.Xopt) EXPECT_EQ(x, 7.0);
    EXPECT_EQ(Main.TxtArr[2], "    1    1    1    0    \r\n    2    1    1    0    \r\n");
    EXPECT_EQ(Main.TxtArr[1], "    -1    0    0");
}

TEST(Optimum, FactorCountOutsidePlansOnlyClearsTexts) {
    Reset();
    Stat.Nf = 7;
    Main.TxtArr.fill("x");
    Stat.Xopt.fill(7);
    OptFind();
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(Main.TxtArr[i], "");
    EXPECT_EQ(Main.TxtArr[11], "x");
    EXPECT_EQ(Stat.Xopt[1], 7.0);
}

// With every coefficient 1 at the point (1, .., 1) the model's value is its number of terms, which
// RegrEval also leaves in Yopt.
TEST(Evaluation, AllOnesGivesTheNumberOfTerms) {
    const int terms[7] = {0, 0, 6, 10, 15, 21, 28};
    for (int k = 2; k <= 6; ++k) {
        Reset();
        Stat.Nf = static_cast<int16_t>(k);
        Stat.Breg.fill(1);
        for (int i = 1; i <= k; ++i) Main.X[i] = 1;
        Stat.Nexp = 91;
        RegrEval();
        EXPECT_EQ(Main.Z[91], terms[k]);
        EXPECT_EQ(Stat.Yopt, terms[k]);
    }
    Stat.Nexp = 92;
    EXPECT_THROW(RegrEval(), PlanFault);
    Reset();
    Stat.Nf = 1;
    Stat.Breg.fill(1);
    Stat.Nexp = 3;
    RegrEval();
    EXPECT_EQ(Main.Z[3], 0.0);
    EXPECT_EQ(Stat.Yopt, 0.0);
}

// The evaluation pairs each interaction coefficient with its factors: b23 x2 x3 only.
TEST(Evaluation, InteractionColumnsInOrder) {
    Reset();
    Stat.Nf = 4;
    for (int c = 5; c <= 10; ++c) {  // (1,2) (1,3) (1,4) (2,3) (2,4) (3,4)
        Stat.Breg = {};
        Stat.Breg[c] = 1;
        Main.X = {};
        Main.X[1] = 2, Main.X[2] = 3, Main.X[3] = 5, Main.X[4] = 7;
        Stat.Nexp = 0;
        RegrEval();
        const double expected[11] = {0, 0, 0, 0, 0, 6, 10, 14, 15, 21, 35};
        EXPECT_EQ(Main.Z[0], expected[c]) << "column " << c;
    }
}

}  // namespace

// The kind of the stationary point from the signs of the fitted Hessian's eigenvalues, H_ii = 2 b_ii and
// H_ij = b_ij; eigenvalues worked out by hand.
TEST(Optimum, StationaryPointKind) {
    struct Row {
        const char* name;
        int k;
        std::array<double, 10> breg;  // b0, the linear, interaction and quadratic coefficients
        StationaryKind kind;
        std::array<double, 4> eigen;  // ascending
    };
    const double r2 = std::sqrt(2.0);
    const Row rows[] = {
        // H = [[2, 1], [1, 2]]: 1 and 3.
        {"the all-ones test", 2, {1, 1, 1, 1, 1, 1}, StationaryKind::Minimum, {0, 1, 3}},
        // H = [[-2, 1], [1, -4]]: -3 - sqrt 2 and -3 + sqrt 2.
        {"a cap", 2, {10, 1, 0, 1, -1, -2}, StationaryKind::Maximum, {0, -3 - r2, -3 + r2}},
        // H = [[2, 0], [0, -2]].
        {"a saddle", 2, {0, 0, 0, 0, 1, -1}, StationaryKind::Saddle, {0, -2, 2}},
        // H = [[2, 2], [2, 2]]: 0 and 4, the criterion constant along x1 = -x2.
        {"a valley", 2, {0, 0, 0, 2, 1, 1}, StationaryKind::Degenerate, {0, 0, 4}},
        // A zero eigenvalue beside both signs is still a saddle: H = diag(2, 0, -2).
        {"a degenerate saddle", 3, {0, 0, 0, 0, 0, 0, 0, 1, 0, -1}, StationaryKind::Saddle, {0, -2, 0, 2}},
        // H = [[-2, 1, 0], [1, -2, 1], [0, 1, -2]]: -2 - sqrt 2, -2 and -2 + sqrt 2.
        {"three factors", 3, {0, 0, 0, 0, 1, 0, 1, -1, -1, -1}, StationaryKind::Maximum, {0, -2 - r2, -2, -2 + r2}},
    };
    for (const Row& r : rows) {
        Reset();
        Stat.Nf = static_cast<int16_t>(r.k);
        Stat.Nint = static_cast<int16_t>(r.k * (r.k - 1) / 2);
        for (int j = 0; j < 10; ++j) Stat.Breg[j] = r.breg[j];
        const StationaryPoint p = ClassifyStationary();
        EXPECT_EQ(p.kind, r.kind) << r.name;
        EXPECT_EQ(p.count, r.k) << r.name;
        for (int i = 1; i <= r.k; ++i) EXPECT_NEAR(p.eigen[i], r.eigen[i], 1e-12) << r.name << " " << i;
    }
    Reset();
    Stat.Nf = 2;
    Stat.Nint = 1;
    Stat.Breg = {10, 1, 0, 1, -1, -2};
    EXPECT_EQ(StationaryText(ClassifyStationary()),
              "X(i)opt - максимум критерия (собственные значения гессиана:  -4,414  -1,586)");
    Stat.Nf = 7;
    EXPECT_EQ(ClassifyStationary().kind, StationaryKind::Degenerate);
    EXPECT_EQ(ClassifyStationary().count, 0);
}
