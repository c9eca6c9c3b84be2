// The trend fit against analytic truth (exact linear and quadratic trends, a constant with a known
// spread), the group placement and weights of dated points, the elimination of the three normal
// equations, the group-size search on tables of drifts and errors, and the test-data generator.

#include "orbit_stats/trend_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct Sample {
    std::vector<double> v, dT, ddT, w;
    explicit Sample(int n) : v(std::size_t(n) + 1), dT(std::size_t(n) + 1), ddT(std::size_t(n) + 1), w(std::size_t(n) + 1) {}
};

TrendInput inputFor(const Sample& s, int n, int group, TrendDegree degree)
{
    TrendInput in;
    in.value = &s.v;
    in.dT = &s.dT;
    in.ddT = &s.ddT;
    in.weight = &s.w;
    in.first = 1;
    in.last = n;
    in.groupSize = group;
    in.degree = degree;
    return in;
}

}  // namespace

TEST(TrendFit, ExactTrendsGiveTheirDriftForEveryGroupSize)
{
    // Points every 400 days from JD0 = J2000 - 30000; origin J2000 (year 2000), IG = 2100.
    const double jd0 = 2451545.0 - 30000, origin = 2451545.0;
    struct Case {
        const char* what;
        double a, b, c;  // value = a + b T + c T^2, T in centuries from the origin
        TrendDegree degree;
        double factor;
    };
    for (const Case& k : {Case{"AlfaP linear", 77.45, 0.3225, 0, TrendDegree::Linear, 3600},
                          Case{"Eks linear", 0.0167, -4.2e-5, 0, TrendDegree::Linear, 1e6},
                          Case{"W quadratic", 62.83, 0.001, 2e-4, TrendDegree::Quadratic, 1}}) {
        const int n = 180;
        Sample s(n);
        for (int i = 1; i <= n; ++i) {
            s.dT[std::size_t(i)] = 400.0 * (i - 1);
            const double T = (jd0 + s.dT[std::size_t(i)] - origin) / 36525;
            s.v[std::size_t(i)] = k.a + k.b * T + k.c * T * T;
        }
        // A linear trend: group means lie on the line for any size; a quadratic one only for single points.
        const int maxSize = k.degree == TrendDegree::Linear ? n / 3 : 1;
        for (int g = 1; g <= maxSize; ++g) {
            TrendInput in = inputFor(s, n, g, k.degree);
            in.jd0 = jd0;
            in.jdOrigin = origin;
            in.factor = k.factor;
            in.yearOrigin = 2000;
            in.yearIG = 2100;
            const TrendResult r = FitTrend(in);
            ASSERT_TRUE(r.ok) << k.what << " size " << g;
            EXPECT_NEAR(r.drift, k.factor * (k.b + 2 * k.c * 1.0), 1e-9 * k.factor) << k.what << " size " << g;
            EXPECT_NEAR(r.valueAtIG, k.a + k.b + k.c, 1e-9) << k.what << " size " << g;
            EXPECT_NEAR(r.driftErr, 0, 1e-6 * k.factor) << k.what << " size " << g;
            EXPECT_EQ(int(r.groups.size()), n / g);
        }
    }
}

TEST(TrendFit, ConstantFitAndWeightedSpread)
{
    Sample s(4);
    for (int i = 1; i <= 4; ++i) {
        s.v[std::size_t(i)] = i;
        s.dT[std::size_t(i)] = 10.0 * i;
    }
    TrendInput in = inputFor(s, 4, 1, TrendDegree::Const);
    in.factor = 3600;
    const TrendResult r = FitTrend(in);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.k0, 2.5);
    EXPECT_EQ(r.drift, 0);
    EXPECT_NEAR(r.driftErr, 2 * 3600 * std::sqrt(5.0 / 3), 1e-9);
    EXPECT_FALSE(r.hasValueAtIG);

    // Seven points in groups of 3: two groups, the seventh point unused; with G = Gmin the divisor is 1.
    Sample t(7);
    for (int i = 1; i <= 7; ++i) {
        t.v[std::size_t(i)] = i == 7 ? 1e6 : i;
        t.dT[std::size_t(i)] = i;
    }
    const TrendResult r2 = FitTrend(inputFor(t, 7, 3, TrendDegree::Const));
    ASSERT_EQ(r2.groups.size(), 2u);
    EXPECT_DOUBLE_EQ(r2.groups[0].y, 2);
    EXPECT_DOUBLE_EQ(r2.groups[1].y, 5);
    EXPECT_DOUBLE_EQ(r2.k0, 3.5);
    EXPECT_DOUBLE_EQ(r2.sigma, std::sqrt(1.5 * 1.5 * 2 / 1));
}

TEST(TrendFit, DatedPointsSitAtTheirLastIntervalMiddleWithItsWeight)
{
    // Six dated points in groups of 3: each group at its third point plus half its interval.
    Sample s(6);
    for (int i = 1; i <= 6; ++i) {
        s.dT[std::size_t(i)] = 1000.0 * i;
        s.ddT[std::size_t(i)] = 100.0 * i;
        s.w[std::size_t(i)] = 0.25 * i;
        s.v[std::size_t(i)] = i;
    }
    TrendInput in = inputFor(s, 6, 3, TrendDegree::Const);
    in.jd0 = 2400000;
    in.jdOrigin = 2451545;
    in.doxRules = true;
    TrendResult r = FitTrend(in);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.groups[0].t, (2400000 + 3000 + 150 - 2451545.0) / 36525);
    EXPECT_DOUBLE_EQ(r.groups[1].t, (2400000 + 6000 + 300 - 2451545.0) / 36525);
    EXPECT_DOUBLE_EQ(r.groups[0].w, 0.5);  // 0.75 of the largest 1.5
    EXPECT_DOUBLE_EQ(r.groups[1].w, 1);
    EXPECT_DOUBLE_EQ(r.vesMax, 1.5);
    EXPECT_DOUBLE_EQ(r.vesSum, 1.5);
    // The weighted mean 2 * 0.5 + 5 * 1 over 1.5, and the deviation weighted before it is squared.
    EXPECT_DOUBLE_EQ(r.k0, 4);
    EXPECT_DOUBLE_EQ(r.sigma, std::sqrt(0.25 * 4 + 1));

    // No half interval (AlfaL0, the Moon's angles); "+Ves=1".
    in.noHalfInterval = true;
    in.unitWeights = true;
    r = FitTrend(in);
    EXPECT_DOUBLE_EQ(r.groups[0].t, (2400000 + 3000 - 2451545.0) / 36525);
    EXPECT_DOUBLE_EQ(r.groups[0].w, 1);

    // Weights that are all 0 cannot be normalised.
    for (double& w : s.w)
        w = 0;
    in.unitWeights = false;
    EXPECT_FALSE(FitTrend(in).ok);
}

TEST(TrendFit, NormalEquationsAndTheirZeroPivots)
{
    const double a[3][3] = {{4, 2, 1}, {2, 5, 3}, {1, 3, 6}};
    const double x[3] = {1, -2, 0.5};
    double b[3];
    for (int i = 0; i < 3; ++i)
        b[i] = a[i][0] * x[0] + a[i][1] * x[1] + a[i][2] * x[2];
    double k[3];
    ASSERT_TRUE(SolveNormal3(a, b, k));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(k[i], x[i], 1e-12);
    const double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 1, 0}};
    EXPECT_FALSE(SolveNormal3(singular, b, k));
}

TEST(GroupSizeSearch, CriteriaOnTablesOfDriftsAndErrors)
{
    // Errors 4, 3, 3, 5: the first of the two smallest wins.
    SearchResult r = GroupSizeSearch({0, 10, 11, 12, 13}, {0, 4, 3, 3, 5}, 4);
    EXPECT_EQ(r.ncp0, 2);
    EXPECT_DOUBLE_EQ(r.minDrift, 11);
    EXPECT_DOUBLE_EQ(r.minErr, 3);
    // Band from size 2: [8, 14]; size 3 lower bound 9 does not raise Hi (14), size 4 lower bound 8 neither.
    EXPECT_DOUBLE_EQ(r.hi, 14);
    EXPECT_DOUBLE_EQ(r.lo, 8);
    EXPECT_DOUBLE_EQ(r.maxMinDrift, 11);
    EXPECT_DOUBLE_EQ(r.maxMinErr, 3);
    EXPECT_DOUBLE_EQ(r.meanDrift, 11.5);
    EXPECT_DOUBLE_EQ(r.meanErr, 3.75);
    EXPECT_TRUE(r.steps.empty());

    // Bounds that leave the band: size 3's lower bound 20 raises Hi, size 4's upper bound 2 lowers Lo.
    r = GroupSizeSearch({0, 10, 10, 21, 1}, {0, 1, 1, 1, 1}, 4);
    EXPECT_EQ(r.ncp0, 1);
    EXPECT_DOUBLE_EQ(r.hi, 20);
    EXPECT_DOUBLE_EQ(r.lo, 2);
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[0].s, 3);
    EXPECT_TRUE(r.steps[0].raisedHi);
    EXPECT_EQ(r.steps[1].s, 4);
    EXPECT_EQ(r.steps[1].from, 2);
    EXPECT_FALSE(r.steps[1].raisedHi);
    EXPECT_DOUBLE_EQ(r.maxMinDrift, 11);
    EXPECT_DOUBLE_EQ(r.maxMinErr, 9);

    // Size 1 only: every criterion gives D(1), E(1).
    r = GroupSizeSearch({0, 7.5}, {0, 0.5}, 1);
    EXPECT_EQ(r.ncp0, 1);
    EXPECT_DOUBLE_EQ(r.maxMinDrift, 7.5);
    EXPECT_DOUBLE_EQ(r.maxMinErr, 0.5);
    EXPECT_DOUBLE_EQ(r.meanDrift, 7.5);
    EXPECT_DOUBLE_EQ(r.meanErr, 0.5);
}

TEST(TestData, TheGeneratorRepeatsItsSequenceAfterARestartAndStaysInTheUnitInterval)
{
    TestRndRestart();
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(TestRnd());
        ASSERT_GE(first.back(), 0.0);
        ASSERT_LT(first.back(), 1.0);
    }
    TestRndRestart();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(TestRnd(), first[std::size_t(i)]);
    double mean = 0;
    for (double x : first)
        mean += x / 1000;
    EXPECT_NEAR(mean, 0.5, 0.05);
}
