// The plan levels file as bytes (read, written, refused) and the optimisation criterion with the
// regression and its stationary point, without windows.

#include "core/main_state.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "experiments/opt_criterion.h"
#include "experiments/plan_levels_file.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

namespace {

// A levels file of plan 3 for four factors: row 1 with the levels 1.23456789 and -0.0000015, the other
// rows 0 +/- 1; body 1 with the weights 100 and 0.5, the other bodies 1.
std::array<std::string, 21> fixtureLines()
{
    std::array<std::string, 21> l;
    l[1] = PlanTitleLine(3);
    l[2] = PlanTypeLine(false, 4);
    l[3] = PlanFactorLine({1.23456789, -0.0000015, 2.5, -7});
    for (int i = 2; i <= 7; ++i)
        l[std::size_t(i + 2)] = PlanFactorLine({0, 1, 0, 0});
    l[10] = PlanWeightsTitleLine();
    l[11] = PlanWeightLine({0, 100, 0.5, 100, 100, 100, 100});
    for (int b = 2; b <= 10; ++b)
        l[std::size_t(b + 10)] = PlanWeightLine({0, 1, 1, 1, 1, 1, 1});
    return l;
}

std::string fixtureBytes()
{
    return PlanLevelsBytes(fixtureLines());
}

void buildPlan(int k, int type)
{
    FreshSharedState();
    Stat.Nf = int16_t(k);
    Main.kodPlan = int16_t(type);
    for (int j = 1; j <= k; ++j)
        Stat.Nfak[std::size_t(j)] = int16_t(j);
    PlanN0();
    ASSERT_TRUE(PlanBuild());
    PlanRotCoef();
}

}  // namespace

TEST(PlanLevelsFile, BytesOfASmallFixture)
{
    // Under a locale with the decimal comma the file still carries points.
    const char* ru = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    const std::string bytes = fixtureBytes();
    std::setlocale(LC_NUMERIC, "C");
    (void)ru;

    // Windows-1251 text lines: "Уровни варьирования плана № 3".
    const std::string title = "\xD3\xF0\xEE\xE2\xED\xE8 \xE2\xE0\xF0\xFC\xE8\xF0\xEE\xE2\xE0\xED\xE8\xFF "
                              "\xEF\xEB\xE0\xED\xE0 \xB9 3\r\n";
    ASSERT_EQ(bytes.substr(0, title.size()), title);
    const std::string line2 = "Orto - \xE4\xEB\xFF  4  \xF4\xE0\xEA\xF2\xEE\xF0\xEE\xE2 \r\n";
    EXPECT_EQ(bytes.substr(title.size(), line2.size()), line2);

    // Factor row 1: Fix(1e6 v) in 14-column zones; weights as they are, with a point.
    const std::string row1 = " 1234567      -1             2500000      -7000000 \r\n";
    EXPECT_NE(bytes.find(title + line2 + row1), std::string::npos);
    const std::string row2 = " 0             1000000       0             0 \r\n";
    EXPECT_NE(bytes.find(row1 + row2), std::string::npos);
    const std::string weights1 = " 100           0.5           100           100           100           100 \r\n";
    const std::string weights2 = " 1             1             1             1             1             1 \r\n";
    EXPECT_NE(bytes.find(weights1 + weights2), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 20);
    EXPECT_EQ(bytes.substr(bytes.size() - weights2.size()), weights2);
}

TEST(PlanLevelsFile, ReadBackAndRewriteGiveTheSameBytes)
{
    const std::string bytes = fixtureBytes();
    PlanLevels l;
    ASSERT_TRUE(ParsePlanLevels(bytes, l));
    EXPECT_EQ(l.lines[1], "Уровни варьирования плана № 3");
    EXPECT_EQ(l.lines[2], "Orto - для  4  факторов ");
    EXPECT_EQ(l.lines[10], PlanWeightsTitleLine());
    EXPECT_DOUBLE_EQ(l.factor[1][0], 1.234567);
    EXPECT_DOUBLE_EQ(l.factor[1][1], -0.000001);
    EXPECT_DOUBLE_EQ(l.factor[1][2], 2.5);
    EXPECT_DOUBLE_EQ(l.factor[1][3], -7);
    EXPECT_DOUBLE_EQ(l.factor[7][1], 1);
    EXPECT_DOUBLE_EQ(l.weight[1][1], 100);
    EXPECT_DOUBLE_EQ(l.weight[1][2], 0.5);
    EXPECT_DOUBLE_EQ(l.weight[10][6], 1);

    // The lines as read, and the values read written again, give the file back.
    EXPECT_EQ(PlanLevelsBytes(l.lines), bytes);
    std::array<std::string, 21> again = l.lines;
    for (int i = 1; i <= 7; ++i)
        again[std::size_t(i + 2)] = PlanFactorLine(l.factor[std::size_t(i)]);
    for (int b = 1; b <= 10; ++b)
        again[std::size_t(b + 10)] = PlanWeightLine(l.weight[std::size_t(b)]);
    EXPECT_EQ(PlanLevelsBytes(again), bytes);

    // Scaled values whose product lands just below the whole number still come back as it.
    for (const double v : {0.29, 1.13, -4.35, 1234.000001, 0.000007}) {
        PlanLevels w;
        std::array<std::string, 21> lines = fixtureLines();
        lines[4] = PlanFactorLine({v, v, v, v});
        ASSERT_TRUE(ParsePlanLevels(PlanLevelsBytes(lines), w));
        EXPECT_EQ(PlanFactorLine(w.factor[2]), lines[4]) << v;
    }
}

// A stored factor of 10^15 or more takes the exponent form: written with a decimal comma ("2,5E+16") it
// read back as two numbers and shifted every number after it. The fuzzer's input that found it, and the
// plain case, both read back the same after a rewrite.
TEST(PlanLevelsFile, LargeFactorsReadBackAfterARewrite)
{
    const std::string found(
        "\xd3\x2c\x00\xff\xff\x0a\x03\x85\xcf\xf2\x0a\x31\x20\x20\x31\x20\x20\x20\x31\x20\x0d\x0a\x20\x31\x20\x31\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20"
        "\x20\x31\x20\x20\x20\x20\x20\x20\x20\x31\x20\x20\x20\x31\x2c\x30\x32\x35\x45\x2b\x31\x35\x20\x31\x20\x20\x20\x20\x20\x31\x20\x20\x20\x20\x31\x31"
        "\x20\x20\x20\x33\x20\x20\x20\x31\x20\x0d\x0a\x20\x31\x20\x20\x20\x20\x20\x20\x20\x31\x20\x20\x33\x20\x33\x20\x20\x31\x31\x20\x20\x20\x20\x31\x20"
        "\x20\x20\x20\x31\x20\x0d\x0a\x20\x31\x20\x31\x20\x0d\x0a\x20\x31\x20\x20\x20\x20\x20\x31\x20\x0d\x0a\x20\x31\x20\x20\x33\x20\x20\x20\x31\x20\x0d"
        "\x0a\x20\x31\x20\x0d\x33\x20\x20\x31\x20\x20\x20\x33\x20\x33\x20\x20\x20\x20\x20\x20\x33\x20\x20\x20\x33\x20\x20\x31\x20\x20\x20\x20\x20\x20\x20"
        "\x20\x20\x33\x20\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x33\x20\x33"
        "\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x20\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x20\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20"
        "\x33\x20\x20\x33\x20\x20\x20\x33\x20\x20\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x33\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33"
        "\x20\x20\x31\x20\x20\x20\x20\x20\x20\x20\x20\x20\x33\x20\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x20\x33\x20\x20\x20\x33\x20\x33\x20\x20"
        "\x33\x20\x20\x20\x33\x20\x33\x33\x20\x33\x20\x20\x33\x20\x20\x33\x20\x33",
        342);
    std::array<std::string, 21> plain = fixtureLines();
    plain[3] = PlanFactorLine({25000000000, 1.025e9, -3e12, 7});
    for (const std::string& bytes : {found, PlanLevelsBytes(plain)}) {
        PlanLevels read;
        ASSERT_TRUE(ParsePlanLevels(bytes, read));
        std::array<std::string, 21> lines = read.lines;
        for (int i = 1; i <= 7; ++i)
            lines[std::size_t(i + 2)] = PlanFactorLine(read.factor[std::size_t(i)]);
        for (int b = 1; b <= 10; ++b)
            lines[std::size_t(b + 10)] = PlanWeightLine(read.weight[std::size_t(b)]);
        PlanLevels again;
        ASSERT_TRUE(ParsePlanLevels(PlanLevelsBytes(lines), again));
        EXPECT_EQ(again.factor, read.factor);
        EXPECT_EQ(again.weight, read.weight);
    }
    PlanLevels read;
    ASSERT_TRUE(ParsePlanLevels(PlanLevelsBytes(plain), read));
    EXPECT_EQ(read.factor[1][0], 25000000000);
    EXPECT_EQ(read.factor[1][1], 1.025e9);
    EXPECT_EQ(read.factor[1][2], -3e12);
    EXPECT_EQ(read.factor[1][3], 7);
    EXPECT_EQ(read.factor[2][1], 1);
}

TEST(PlanLevelsFile, RefusedInputLeavesTheResultAsItWas)
{
    const std::string good = fixtureBytes();
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"title only", good.substr(0, good.find('\n') + 1)},
        {"last weight line missing", good.substr(0, good.rfind(" 1             1"))},
        {"a letter in a factor", replaced(" 1234567 ", " 12a4567 ")},
        {"a weight that is no number", replaced(" 0.5 ", " 0,5x")},
        {"a number beyond double", replaced(" 1234567 ", " 1e999 ")},
        {"a weight line cut short", replaced(" 100           0.5           100           100           100           100 \r\n",
                                            " 100           0.5 \r\n")},
    };
    for (const auto& [name, bytes] : cases) {
        PlanLevels l;
        l.lines[1] = "unchanged";
        l.factor[1][0] = 42;
        l.weight[1][1] = 43;
        EXPECT_FALSE(ParsePlanLevels(bytes, l)) << name;
        EXPECT_EQ(l.lines[1], "unchanged") << name;
        EXPECT_EQ(l.factor[1][0], 42) << name;
        EXPECT_EQ(l.weight[1][1], 43) << name;
        EXPECT_EQ(l.lines[2], "") << name;
    }
}

TEST(OptCriterion, FourFormsOfOneBodyParameterAndWeight)
{
    buildPlan(2, 1);
    ASSERT_EQ(Stat.Nplan, 9);
    // Body 3, perihelion: observed -2, modelled e (the experiment's number), weight 50 %.
    Stat.dNab100(3, 1) = -2;
    Stat.kVesPl(3, 1) = 50;
    Stat.kVesPl(3, 2) = 1000;  // not ticked: no part of the criterion
    Stat.dNab100(3, 2) = 5;
    for (int e = 1; e <= 9; ++e) {
        Stat.dRas100(3, 1, std::size_t(e)) = e;
        Stat.dRas100(3, 2, std::size_t(e)) = 100 * e;
    }
    std::array<bool, 11> bodies{};
    std::array<bool, 7> params{};
    bodies[3] = true;
    params[1] = true;
    struct Case {
        CriterionForm form;
        double (*value)(double m);
    } cases[] = {
        {CriterionForm::Y, [](double m) { return m * 0.5; }},
        {CriterionForm::dY, [](double m) { return (m + 2) * 0.5 / 2; }},
        {CriterionForm::dY2, [](double m) { return ((m + 2) * 0.5 / -2) * ((m + 2) * 0.5 / -2); }},
        {CriterionForm::AbsDY, [](double m) { return std::fabs((m + 2) / -2) * 0.5; }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CriterionModel(c.form, bodies, params), CriterionFault::None);
        for (int e = 1; e <= 9; ++e)
            EXPECT_NEAR(Stat.Yexp[std::size_t(e)], c.value(e), 1e-12) << int(c.form) << " e=" << e;
        EXPECT_NEAR(Main.Lmin, c.value(1), 1e-12);
        EXPECT_NEAR(Main.Lmax, c.value(9), 1e-12);
        EXPECT_EQ(Stat.Breg[0], 1);
    }
    // Hand values: m = 4: Y 2, dY 1.5, dY^2 2.25, Abs(dY) 1.5.
    ASSERT_EQ(CriterionModel(CriterionForm::dY2, bodies, params), CriterionFault::None);
    EXPECT_DOUBLE_EQ(Stat.Yexp[4], 2.25);
    EXPECT_DOUBLE_EQ(CriterionTerm(CriterionForm::Y, 4, -2, 50), 2);
    EXPECT_DOUBLE_EQ(CriterionTerm(CriterionForm::dY, 4, -2, 50), 1.5);
    EXPECT_DOUBLE_EQ(CriterionTerm(CriterionForm::AbsDY, 4, -2, 50), 1.5);
    // "dY" keeps the sign of M - O; "dY^2" is the same for O and -O.
    EXPECT_DOUBLE_EQ(CriterionTerm(CriterionForm::dY, -5, -2, 100), -1.5);
    EXPECT_DOUBLE_EQ(CriterionTerm(CriterionForm::dY2, 1, -2, 100), CriterionTerm(CriterionForm::dY2, -1, 2, 100));
}

TEST(OptCriterion, RefusalsChangeNoCriterion)
{
    buildPlan(2, 1);
    for (int e = 1; e <= 9; ++e) {
        Stat.Yexp[std::size_t(e)] = 77;
        Stat.dRas100(1, 1, std::size_t(e)) = e;
    }
    Stat.kVesPl(1, 1) = 100;
    std::array<bool, 11> bodies{};
    std::array<bool, 7> params{};
    params[1] = true;
    EXPECT_EQ(CriterionModel(CriterionForm::Y, bodies, params), CriterionFault::NoBody);
    bodies[1] = true;
    EXPECT_EQ(CriterionModel(CriterionForm::AbsDY, bodies, params), CriterionFault::ZeroObserved);
    EXPECT_EQ(CriterionModel(CriterionForm::dY, bodies, params), CriterionFault::ZeroObserved);
    // Every criterion equal: no scale for the plot.
    for (int e = 1; e <= 9; ++e)
        Stat.dRas100(1, 1, std::size_t(e)) = 3;
    EXPECT_EQ(CriterionModel(CriterionForm::Y, bodies, params), CriterionFault::ZeroScale);
    for (int e = 1; e <= 9; ++e)
        EXPECT_EQ(Stat.Yexp[std::size_t(e)], 77);
    Stat.Nf = 0;
    EXPECT_EQ(CriterionModel(CriterionForm::Y, bodies, params), CriterionFault::NoPlan);
    EXPECT_EQ(CriterionTest(CriterionForm::Y), CriterionFault::NoPlan);
}

TEST(OptCriterion, TestModeIsTheAllOnesPolynomial)
{
    buildPlan(3, 1);
    ASSERT_EQ(CriterionTest(CriterionForm::Y), CriterionFault::None);
    EXPECT_EQ(Stat.Yopt, 10);
    for (int e = 1; e <= Stat.Nplan; ++e) {
        const double x1 = Stat.Xplan(1, std::size_t(e)), x2 = Stat.Xplan(2, std::size_t(e)),
                     x3 = Stat.Xplan(3, std::size_t(e));
        const double y = 1 + x1 + x2 + x3 + x1 * x2 + x1 * x3 + x2 * x3 + x1 * x1 + x2 * x2 + x3 * x3;
        EXPECT_NEAR(Stat.Yexp[std::size_t(e)], y, 1e-12);
    }
    // The last run is the centre: Y = 1, so "dY" gives (1 - 10) / 10.
    ASSERT_EQ(CriterionTest(CriterionForm::dY), CriterionFault::None);
    EXPECT_NEAR(Stat.Yexp[std::size_t(Stat.Nplan)], -0.9, 1e-12);
    // The fit of the all-ones polynomial gives every coefficient 1 and the stationary point -1/(k + 1).
    ASSERT_EQ(CriterionTest(CriterionForm::Y), CriterionFault::None);
    RegrCoef();
    for (int i = 0; i <= 9; ++i)
        EXPECT_NEAR(Stat.Breg[std::size_t(i)], 1, 1e-9) << i;
    OptFind();
    for (int j = 1; j <= 3; ++j)
        EXPECT_NEAR(Stat.Xopt[std::size_t(j)], -0.25, 1e-9);
}

TEST(Regression, StationaryPointOfAKnownQuadratic)
{
    // The model's test response away from its reference: sum over the factors of u + u^2 with
    // u = (x - 100) / 100, x = 200 + 10 c at the coded level c; u > 0 over the plan, so the response is
    // quadratic with its stationary point at u = -1/2, x = 50, c = -15.
    for (int type : {1, 2}) {
        buildPlan(4, type);
        for (int e = 1; e <= Stat.Nplan; ++e) {
            double y = 0;
            for (int j = 1; j <= 4; ++j) {
                const double u = (200 + 10 * Stat.Xplan(std::size_t(j), std::size_t(e)) - 100) / 100;
                y += std::fabs(u) + u * u;
            }
            Stat.Yexp[std::size_t(e)] = y;
        }
        RegrCoef();
        OptFind();
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(Stat.Xopt[std::size_t(j)], -15, 1e-6) << "type " << type;
    }
}
