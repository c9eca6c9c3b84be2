// Second-order plans of two to six factors: the structure of every buildable design, the regression
// constants against the handbook tables, the exact recovery of a known quadratic and of its
// stationary point by the regression of every plan, and the plans that are refused.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/main_state.h"
#include "core/messages.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

namespace {

std::vector<std::pair<std::string, std::string>> gMessages;

void Reset() {
    FreshSharedState();
    gMessages.clear();
    CoreMsgHandler = [](const std::string& text, const std::string& title) { gMessages.emplace_back(text, title); };
}

// Builds a plan the way the plan windows do: PlanN0, PlanBuild, PlanRotCoef.
bool Build(int type, int k) {
    Main.kodPlan = static_cast<int16_t>(type);
    Stat.Nf = static_cast<int16_t>(k);
    PlanN0();
    if (!PlanBuild()) return false;
    PlanRotCoef();
    return true;
}

struct PlanCase {
    int type;
    int k;
};

std::vector<PlanCase> BuildablePlans() {
    std::vector<PlanCase> v;
    for (int type = 1; type <= 3; ++type)
        for (int k = 2; k <= 6; ++k) v.push_back({type, k});
    v.push_back({4, 4});
    v.push_back({4, 5});
    return v;
}

// Centre runs by plan type (rows 1..4) and k (columns 2..6).
constexpr int kCentreRuns[5][7] = {
    {}, {0, 0, 1, 1, 1, 1, 1}, {0, 0, 3, 2, 2, 3, 3}, {0, 0, 5, 6, 7, 10, 15}, {0, 0, 0, 0, 0, 0, 0}};

class BuildablePlan : public ::testing::TestWithParam<PlanCase> {
protected:
    void SetUp() override { Reset(); }
};

std::string CaseName(const ::testing::TestParamInfo<PlanCase>& info) {
    return "type" + std::to_string(info.param.type) + "_k" + std::to_string(info.param.k);
}

// The composite design: counts, the full factorial core, the star pairs at the arm, the centre
// runs, the interaction and quadratic columns in coefficient order; the counters left behind.
TEST_P(BuildablePlan, DesignStructure) {
    const auto [type, k] = GetParam();
    ASSERT_TRUE(Build(type, k));
    const int core = 1 << k, nint = k * (k - 1) / 2, n0 = kCentreRuns[type][k], n = core + 2 * k + n0;
    EXPECT_EQ(Stat.N0, n0);
    EXPECT_EQ(Stat.kmax, core);
    EXPECT_EQ(Stat.Nstar, 2 * k);
    EXPECT_EQ(Stat.Nint, nint);
    EXPECT_EQ(Stat.Nplan, n);
    EXPECT_EQ(Main.Nobj, 2 * k + nint + 1);
    EXPECT_EQ(Stat.Nexp, n + 1);

    const double a = Stat.AlfaZv;
    if (type == 2 || type == 3) {
        EXPECT_NEAR(a * a * a * a, core, 1e-9);  // rotatable arm: alpha^4 = 2^k
    }
    if (type == 4) {
        EXPECT_EQ(a, 1.0);
    }

    std::set<std::vector<int>> patterns;
    for (int j = 1; j <= core; ++j) {
        std::vector<int> p;
        for (int i = 1; i <= k; ++i) {
            const double x = Stat.Xplan(i, j);
            ASSERT_TRUE(x == 1 || x == -1) << "core run " << j << " factor " << i;
            p.push_back(static_cast<int>(x));
        }
        patterns.insert(p);
    }
    EXPECT_EQ(static_cast<int>(patterns.size()), core);  // every sign pattern once
    for (int i = 1; i <= k; ++i) {
        EXPECT_EQ(Stat.Xplan(i, 1), 1.0);
        EXPECT_EQ(Stat.Xplan(k, i + 1), i % 2 == 0 ? 1.0 : -1.0);  // the last factor alternates
    }
    for (int f = 1; f <= k; ++f)
        for (int i = 1; i <= k; ++i) {
            EXPECT_DOUBLE_EQ(Stat.Xplan(i, core + 2 * f - 1), i == f ? a : 0.0);
            EXPECT_DOUBLE_EQ(Stat.Xplan(i, core + 2 * f), i == f ? -a : 0.0);
        }
    for (int j = core + 2 * k + 1; j <= n; ++j)
        for (int i = 1; i <= k; ++i) EXPECT_EQ(Stat.Xplan(i, j), 0.0);

    for (int j = 1; j <= n; ++j) {
        int c = k;
        for (int p = 1; p < k; ++p)
            for (int q = p + 1; q <= k; ++q) EXPECT_EQ(Stat.Xplan(++c, j), Stat.Xplan(p, j) * Stat.Xplan(q, j));
        for (int i = 1; i <= k; ++i)
            EXPECT_DOUBLE_EQ(Stat.Xplan(k + nint + i, j), Stat.Xplan(i, j) * Stat.Xplan(i, j) - Stat.Xi2sr);
    }
}

// The orthogonal plan: every pair of columns, the constant column included, is orthogonal.
// The rotatable plans: sum x^4 = 3 sum x_i^2 x_j^2.
TEST(Plans, OrthogonalAndRotatableDesigns) {
    for (int type = 1; type <= 3; ++type)
        for (int k = 2; k <= 6; ++k) {
            SCOPED_TRACE("type " + std::to_string(type) + " k " + std::to_string(k));
            Reset();
            ASSERT_TRUE(Build(type, k));
            const int n = Stat.Nplan, ncol = 2 * k + Stat.Nint;
            const auto col = [](int c, int j) { return c == 0 ? 1.0 : Stat.Xplan(c, j); };
            if (type == 1) {
                for (int c = 0; c <= ncol; ++c)
                    for (int d = c + 1; d <= ncol; ++d) {
                        double s = 0;
                        for (int j = 1; j <= n; ++j) s += col(c, j) * col(d, j);
                        EXPECT_NEAR(s, 0.0, 1e-9) << "columns " << c << " and " << d;
                    }
            } else {
                for (int p = 1; p <= k; ++p)
                    for (int q = p + 1; q <= k; ++q) {
                        double s4 = 0, s22 = 0;
                        for (int j = 1; j <= n; ++j) {
                            s4 += std::pow(Stat.Xplan(p, j), 4);
                            s22 += std::pow(Stat.Xplan(p, j) * Stat.Xplan(q, j), 2);
                        }
                        EXPECT_NEAR(s4, 3 * s22, 1e-9) << "factors " << p << ", " << q;
                    }
            }
        }
}

// The regression recovers the coefficients of a known quadratic exactly, with a large constant
// term; the stationary point is the quadratic's minimum; a constant response gives b0 alone.
TEST_P(BuildablePlan, RegressionRecoversQuadraticAndItsOptimum) {
    const auto [type, k] = GetParam();
    ASSERT_TRUE(Build(type, k));
    const int nint = k * (k - 1) / 2;
    // y = c + (x - x*)' H (x - x*), H symmetric, diagonally dominant, all entries distinct.
    constexpr double c0 = 250;
    constexpr std::array<double, 7> xs = {0, 0.35, -0.6, 0.8, -0.25, 0.5, -0.9};
    const auto h = [](int i, int j) { return i == j ? 2.0 + 0.37 * i : 0.01 * i * j + 0.005 * (i + j); };

    for (int j = 1; j <= Stat.Nplan; ++j) {
        double y = c0;
        for (int p = 1; p <= k; ++p)
            for (int q = 1; q <= k; ++q) y += h(p, q) * (Stat.Xplan(p, j) - xs[p]) * (Stat.Xplan(q, j) - xs[q]);
        Stat.Yexp[j] = y;
    }
    std::vector<double> b(1 + 2 * k + nint);
    b[0] = c0;
    for (int p = 1; p <= k; ++p)
        for (int q = 1; q <= k; ++q) {
            b[0] += h(p, q) * xs[p] * xs[q];
            b[p] -= 2 * h(p, q) * xs[q];
        }
    int c = k;
    for (int p = 1; p < k; ++p)
        for (int q = p + 1; q <= k; ++q) b[++c] = 2 * h(p, q);
    for (int p = 1; p <= k; ++p) b[k + nint + p] = h(p, p);

    Stat.kmax = 5;  // a model run with the stored position history reuses kmax between the runs
    RegrCoef();
    for (int i = 0; i < static_cast<int>(b.size()); ++i) EXPECT_NEAR(Stat.Breg[i], b[i], 1e-9) << "coefficient " << i;

    OptFind();
    for (int i = 1; i <= k; ++i) EXPECT_NEAR(Stat.Xopt[i], xs[i], 1e-9) << "factor " << i;
    for (int i = 1; i <= k; ++i) Main.X[i] = xs[i];
    Stat.Nexp = 1;
    RegrEval();
    EXPECT_NEAR(Main.Z[1], c0, 1e-9);

    for (int j = 1; j <= Stat.Nplan; ++j) Stat.Yexp[j] = c0;
    RegrCoef();
    EXPECT_NEAR(Stat.Breg[0], c0, 1e-9);
    for (int i = 1; i < static_cast<int>(b.size()); ++i) EXPECT_NEAR(Stat.Breg[i], 0.0, 1e-9) << "coefficient " << i;
}

INSTANTIATE_TEST_SUITE_P(AllBuildable, BuildablePlan, ::testing::ValuesIn(BuildablePlans()), CaseName);

TEST(Plans, LevelStringsOfTwoFactors) {
    Reset();
    EXPECT_EQ(Stat.PlanStr(2, 1), "+1+1-1-1+1-1+0+0+0+0+0+0+0+0+0+0+0+0+0+0");
    EXPECT_EQ(Stat.PlanStr(2, 2), "+1-1+1-1+0+0+1-1+0+0+0+0+0+0+0+0+0+0+0+0");
}

// Worked values of particular plans.
TEST(Plans, WorkedValues) {
    struct Row {
        int type, k, n;
        double alfa, xi2sr, la2, la4, la4z;  // NAN: not checked
    };
    const double no = NAN;
    const Row rows[] = {
        {1, 2, 9, 1.0, 2.0 / 3, no, no, no},
        {1, 3, 15, 1.215412, 0.730297, no, no, no},
        {2, 2, 11, std::sqrt(2.0), 0, 8.0 / 11, 12.0 / 33, no},
        {3, 3, 20, 1.681793, 0, no, no, 0.85786},
        {3, 6, 91, std::pow(2.0, 1.5), 0, no, no, no},
        {4, 4, 24, 1.0, 0, no, no, no},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type) + " k " + std::to_string(r.k));
        Reset();
        ASSERT_TRUE(Build(r.type, r.k));
        EXPECT_EQ(Stat.Nplan, r.n);
        EXPECT_NEAR(Stat.AlfaZv, r.alfa, 1e-6);
        EXPECT_NEAR(Stat.Xi2sr, r.xi2sr, 1e-6);
        if (!std::isnan(r.la2)) {
            EXPECT_NEAR(Stat.la2, r.la2, 1e-12);
        }
        if (!std::isnan(r.la4)) {
            EXPECT_NEAR(Stat.la4, r.la4, 1e-12);
        }
        if (!std::isnan(r.la4z)) {
            EXPECT_NEAR(Stat.la4z, r.la4z, 1e-5);
        }
        if (r.type == 1) {
            for (int i = 1; i <= r.k; ++i) EXPECT_NEAR(Stat.EXi[r.k + Stat.Nint + i], 0.0, 1e-12);
        }
        if (r.k == 6) {
            EXPECT_DOUBLE_EQ(Stat.Xplan(27, 75), 8.0);  // column 27 is x6^2, run 75 the star run of x6 at 2^1.5
        }
    }
}

// The constants computed from the design agree with the handbook tables (uniform-rotatable to 1e-4,
// D-optimal to their printed digits); the text TxtK keeps the tabulated values.
TEST(Plans, ComputedConstantsAgreeWithTables) {
    const double uniform[5][7] = {
        {0.2, 0.1, 0.125, 0.25, 0.1251, 0.0187, 0.1},
        {0.1663, 0.0568, 0.0732, 0.125, 0.0625, 0.0069, 0.0568},
        {0.1428, 0.0357, 0.0417, 0.0625, 0.0312, 0.0037, 0.0357},
        {0.0988, 0.0191, 0.0231, 0.0312, 0.0156, 0.0015, 0.0191},
        {0.0625, 0.0098, 0.0125, 0.0156, 0.0078, 0.0005, 0.0098},
    };
    const double dopt[2][6] = {
        {0.22917, 0.0625, 0.0555556, 0.0625, 0.5, 0.10417},
        {0.158206, 0.0332, 0.0294118, 0.03125, 0.5, 0.0917969},
    };
    const auto constants = [] { return std::array<double, 7>{Stat.k1, Stat.k2, Stat.k3, Stat.k4, Stat.k5, Stat.k6, Stat.k7}; };
    for (int k = 2; k <= 6; ++k) {
        SCOPED_TRACE("uniform-rotatable k " + std::to_string(k));
        Reset();
        ASSERT_TRUE(Build(3, k));
        const auto kk = constants();
        for (int i = 0; i < 7; ++i) EXPECT_NEAR(kk[i], uniform[k - 2][i], 1e-4) << "k" << i + 1;
    }
    for (int k = 4; k <= 5; ++k) {
        SCOPED_TRACE("D-optimal k " + std::to_string(k));
        Reset();
        ASSERT_TRUE(Build(4, k));
        const auto kk = constants();
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(kk[i], dopt[k - 4][i], 5e-6) << "k" << i + 1;
    }
    Reset();
    ASSERT_TRUE(Build(3, 2));
    EXPECT_EQ(Main.TxtK, "табличные коэффициенты  k1= 0,2  k2= 0,1  k3= 0,125  k4= 0,25  k5= 0,1251  k6= 0,0187  k7= 0,1");
    Reset();
    ASSERT_TRUE(Build(1, 3));  // the orthogonal plan needs no constants
    EXPECT_EQ(constants(), (std::array<double, 7>{}));
}

// A plan type that cannot be built for the factor count is refused with a message; the tables keep
// the plan built before, and the regression will not run on them.
TEST(Plans, UnbuildablePlanIsRefused) {
    struct Row {
        int type, k;
        const char* text;
    };
    const char* const dopt = "D-оптимальный план Бокса строится только для 4 или 5 факторов";
    const char* const kind = "Тип плана должен быть от 1 до 4";
    const Row rows[] = {{4, 2, dopt}, {4, 3, dopt}, {4, 6, dopt}, {5, 3, kind}, {0, 4, kind}};
    for (const Row& r : rows) {
        SCOPED_TRACE("type " + std::to_string(r.type) + " k " + std::to_string(r.k));
        Reset();
        ASSERT_TRUE(Build(1, 3));
        const auto xplan = Stat.Xplan;
        const std::string txtk = Main.TxtK;
        Main.kodPlan = static_cast<int16_t>(r.type);
        Stat.Nf = static_cast<int16_t>(r.k);
        PlanN0();
        EXPECT_FALSE(PlanBuild());
        ASSERT_EQ(gMessages.size(), 1u);
        EXPECT_EQ(gMessages[0].first, r.text);
        EXPECT_EQ(gMessages[0].second, "Orvane7");
        EXPECT_EQ(Stat.Nplan, 15);
        EXPECT_EQ(Stat.kmax, 8);
        EXPECT_TRUE(Stat.Xplan == xplan);
        EXPECT_EQ(Main.TxtK, txtk);
        EXPECT_THROW(RegrCoef(), PlanFault);
    }
    // Stale tables of the right size but a type without regression formulas.
    Reset();
    ASSERT_TRUE(Build(1, 3));
    Main.kodPlan = 5;
    EXPECT_THROW(RegrCoef(), PlanFault);
}

// A plan outside the plan tables or the level strings is a fault, raised before anything is written.
TEST(Plans, PlanOutsideTheTablesIsAFault) {
    const int room[7] = {0, 0, 12, 10, 10, 10, 15};
    for (int k = 2; k <= 6; ++k) {
        SCOPED_TRACE("k " + std::to_string(k));
        Reset();
        Main.kodPlan = 2;
        Stat.Nf = static_cast<int16_t>(k);
        Stat.N0 = static_cast<int16_t>(room[k]);
        EXPECT_TRUE(PlanBuild());
        EXPECT_EQ(Stat.Nplan, (1 << k) + 2 * k + room[k]);
        for (const int n0 : {room[k] + 1, -1}) {
            Stat.N0 = static_cast<int16_t>(n0);
            EXPECT_THROW((void)PlanBuild(), PlanFault);
            EXPECT_EQ(Stat.Nplan, (1 << k) + 2 * k + room[k]);
        }
    }
    for (const int k : {0, 1, 7}) {
        Reset();
        Main.kodPlan = 1;
        Stat.Nf = static_cast<int16_t>(k);
        PlanN0();
        EXPECT_THROW((void)PlanBuild(), PlanFault) << "k " << k;
        EXPECT_EQ(Stat.Nplan, 0);
    }
    Reset();
    Stat.PlanStr(3, 2).clear();  // level strings never filled
    Main.kodPlan = 1;
    Stat.Nf = 3;
    PlanN0();
    EXPECT_THROW((void)PlanBuild(), PlanFault);
    EXPECT_TRUE(gMessages.empty());
}

// A rotatable plan whose moments give no solution (two factors without a centre run) is a fault of
// PlanRotCoef rather than infinite constants.
TEST(Plans, RotatablePlanWithoutCentreRunIsAFault) {
    Reset();
    Main.kodPlan = 2;
    Stat.Nf = 2;
    Stat.N0 = 0;
    ASSERT_TRUE(PlanBuild());
    EXPECT_THROW(PlanRotCoef(), PlanFault);
    EXPECT_EQ(Stat.k1, 0.0);
}

TEST(Plans, CentreRunsByTypeAndFactors) {
    Reset();
    for (int type = 0; type <= 5; ++type)
        for (int k = 1; k <= 7; ++k) {
            Main.kodPlan = static_cast<int16_t>(type);
            Stat.Nf = static_cast<int16_t>(k);
            PlanN0();
            const bool known = type >= 1 && type <= 4 && (type == 1 || type == 4 || (k >= 2 && k <= 6));
            EXPECT_EQ(Stat.N0, known ? kCentreRuns[type][type == 1 || type == 4 ? 2 : k] : 1)
                << "type " << type << " k " << k;
        }
}

}  // namespace
