// The gravity-pressure laws' two forms (model/pressure_laws.h): the scalar reference of every law of the
// table against the values worked out apart from this program for a fixed pair, and against the laws'
// edge cases worked out by hand; the vector form against the reference on a table of pairs, four to a
// vector in every order; zero coefficients giving the law-free pull to the last bit; the table's codes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "model/pressure_laws.h"
#include "tests/model/fixed_pair.h"

namespace {

using vec4::V4;

LawPair<double> PairOf(const fixed_pair::Kinematics& q)
{
    LawPair<double> p{};
    p.dx = q.dx, p.dy = q.dy, p.dz = q.dz, p.R = q.R, p.f0 = q.f0, p.w = q.w;
    p.vi = q.vi, p.vk = q.vk, p.vr = q.vr, p.ar = q.ar, p.si2 = q.si2, p.sk2 = q.sk2;
    p.ux = q.ux, p.uy = q.uy, p.uz = q.uz, p.axs = q.axs, p.ays = q.ays, p.azs = q.azs;
    p.Rvi = q.Rvi, p.RAi = q.RAi, p.u2 = q.u2;
    return p;
}

// A pair of lengths that make a law's terms large against c = 2e5 m/s, with the given speeds along the
// line; the trace velocity and acceleration consistent with them.
LawPair<double> PairWith(double vi, double vk, double ar)
{
    LawPair<double> p{};
    p.dx = 3e10, p.dy = -4e10, p.dz = 1.2e10;
    p.R = std::sqrt(p.dx * p.dx + p.dy * p.dy + p.dz * p.dz);
    p.w = 1.3e20;
    p.f0 = p.w / (p.R * p.R * p.R);
    p.vi = vi, p.vk = vk, p.vr = vk - vi, p.ar = ar;
    p.si2 = 9e8, p.sk2 = 4e8;
    p.ux = vi * p.dx / p.R, p.uy = vi * p.dy / p.R, p.uz = vi * p.dz / p.R;
    p.axs = 1e-3, p.ays = -2e-3, p.azs = 5e-4;
    p.Rvi = vi * p.R;
    p.RAi = (p.axs * p.dx + p.ays * p.dy + p.azs * p.dz);
    p.u2 = p.ux * p.ux + p.uy * p.uy + p.uz * p.uz;
    return p;
}

// The pairs of the comparison: the fixed pair both ways, and the laws' edge cases.
std::vector<LawPair<double>> Pairs()
{
    std::vector<LawPair<double>> v = {PairOf(fixed_pair::kPair[0]), PairOf(fixed_pair::kPair[1])};
    v.push_back(PairWith(2500, 2500, 0));     // zero separation rate
    v.push_back(PairWith(3000, -3000, 1e-4));  // opposite velocities: approaching
    v.push_back(PairWith(-3000, 3000, -1e-4));  // receding
    v.push_back(PairWith(0, 0, 0));             // both at rest along the line
    LawPair<double> rest = PairWith(0, 0, 0);   // a source at rest without acceleration
    rest.ux = rest.uy = rest.uz = rest.axs = rest.ays = rest.azs = rest.RAi = rest.u2 = 0;
    v.push_back(rest);
    return v;
}

struct Coefficients {
    double k1, k2;
    bool velocityOnly;
};
const Coefficients kCoefficients[] = {{0.5, 1, false}, {3, 6, false}, {0, 0, false}, {2, -1, false}, {1, 1, true}};

double Component(const LawPull<double>& q, int c) { return q.s * (c == 0 ? q.x : (c == 1 ? q.y : q.z)); }
double Component(const LawPull<V4>& q, int c, int lane) { return (q.s * (c == 0 ? q.x : (c == 1 ? q.y : q.z)))[lane]; }

// The vector form of Law on pairs a..d in the four lanes.
template <class Law>
LawPull<V4> FourLanes(const LawPair<double>* p[4], const LawConstants& k)
{
    LawPair<V4> q{};
    double LawPair<double>::* const fields[] = {
        &LawPair<double>::dx,  &LawPair<double>::dy,  &LawPair<double>::dz,  &LawPair<double>::R,
        &LawPair<double>::f0,  &LawPair<double>::w,   &LawPair<double>::vi,  &LawPair<double>::vk,
        &LawPair<double>::vr,  &LawPair<double>::ar,  &LawPair<double>::si2, &LawPair<double>::sk2,
        &LawPair<double>::ux,  &LawPair<double>::uy,  &LawPair<double>::uz,  &LawPair<double>::axs,
        &LawPair<double>::ays, &LawPair<double>::azs, &LawPair<double>::Rvi, &LawPair<double>::RAi,
        &LawPair<double>::u2};
    V4 LawPair<V4>::* const lanes[] = {
        &LawPair<V4>::dx,  &LawPair<V4>::dy,  &LawPair<V4>::dz,  &LawPair<V4>::R,   &LawPair<V4>::f0,
        &LawPair<V4>::w,   &LawPair<V4>::vi,  &LawPair<V4>::vk,  &LawPair<V4>::vr,  &LawPair<V4>::ar,
        &LawPair<V4>::si2, &LawPair<V4>::sk2, &LawPair<V4>::ux,  &LawPair<V4>::uy,  &LawPair<V4>::uz,
        &LawPair<V4>::axs, &LawPair<V4>::ays, &LawPair<V4>::azs, &LawPair<V4>::Rvi, &LawPair<V4>::RAi,
        &LawPair<V4>::u2};
    for (std::size_t f = 0; f < std::size(fields); ++f)
        q.*lanes[f] = V4{(*p[0]).*fields[f], (*p[1]).*fields[f], (*p[2]).*fields[f], (*p[3]).*fields[f]};
    return LawPullLanes<Law>(q, k);
}

// Every law of the table: the vector form gives the reference's pull and F, whichever lane a pair takes.
template <class... Laws>
void CompareForms(LawList<Laws...>)
{
    const std::vector<LawPair<double>> pairs = Pairs();
    const int n = static_cast<int>(pairs.size());
    auto one = [&](auto law) {
        using Law = decltype(law);
        for (const Coefficients& c : kCoefficients) {
            const LawConstants k(fixed_pair::kC, c.k1, c.k2, c.velocityOnly);
            for (int first = 0; first < n; ++first) {
                const LawPair<double>* four[4];
                for (int l = 0; l < 4; ++l) four[l] = &pairs[(first + l * 3) % n];
                const LawPull<V4> lanes = FourLanes<Law>(four, k);
                for (int l = 0; l < 4; ++l) {
                    SCOPED_TRACE(testing::Message() << "kodPgr " << Law::kodPgr << " k1 " << c.k1 << " k2 " << c.k2
                                                    << " velocity only " << c.velocityOnly << " pair "
                                                    << (first + l * 3) % n << " lane " << l);
                    const LawPull<double> ref = LawPullReference<Law>(*four[l], k);
                    const double size = std::hypot(Component(ref, 0), Component(ref, 1), Component(ref, 2));
                    ASSERT_TRUE(std::isfinite(size) && size > 0);
                    for (int x = 0; x < 3; ++x)
                        EXPECT_NEAR(Component(lanes, x, l), Component(ref, x), 1e-13 * size) << x;
                    EXPECT_NEAR(lanes.F[l], ref.F, 1e-13 * std::fabs(ref.F));
                }
            }
        }
    };
    (one(Laws{}), ...);
}

TEST(PressureLaws, VectorFormGivesTheReferencesPullInEveryLane) { CompareForms(PressureLaws{}); }

// The reference form of each law on the fixed pair against the independent evaluation (per kilogram of
// the receiver: the pair tables' newtons over its mass; written by
// /usr/bin/python3 -I tests/model/fixed_pair.py > tests/model/fixed_pair.h). Every law of the table has rows.
TEST(PressureLaws, ReferenceOnAFixedPairAgainstAnIndependentEvaluation)
{
    for (const fixed_pair::Row& r : fixed_pair::kRows) {
        const LawConstants k(fixed_pair::kC, r.k1, r.k2, r.flagLV == 1);
        for (int n = 0; n < 2; ++n) {
            SCOPED_TRACE(testing::Message() << "kodPgr " << r.law << " k1 " << r.k1 << " k2 " << r.k2 << " flagLV "
                                            << r.flagLV << " pair " << n);
            const LawPair<double> p = PairOf(fixed_pair::kPair[n]);
            const double mk = fixed_pair::kMass[1 - n];
            LawPull<double> q{};
            // A code that no law of the table has is no law: the pull as it is.
            if (!WithPressureLaw(r.law, [&](auto law) { q = LawPullReference<decltype(law)>(p, k); }))
                q = LawPullReference<NoPressureLaw>(p, k);
            const double* want = r.pull[n];
            EXPECT_NEAR(q.F * mk, want[0], 1e-12 * std::fabs(want[0]));
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(Component(q, x) * mk, want[1 + x], 1e-12 * std::fabs(want[1 + x])) << x;
        }
    }
    // Every law of the table has its rows.
    for (const PressureLawOption& o : kPressureLawOptions) {
        if (PressureLawKind(o.kodPgr) == LawKind::kNone) continue;
        EXPECT_TRUE(std::any_of(std::begin(fixed_pair::kRows), std::end(fixed_pair::kRows),
                                [&o](const fixed_pair::Row& r) { return r.law == o.kodPgr; }))
            << "no row of kodPgr " << o.kodPgr;
    }
}

// The laws' edge cases by hand: with no motion along the line every scaled law but the closed form's
// own terms is the law-free pull; opposite velocities; Liénard–Wiechert with a resting source is the
// inverse square.
TEST(PressureLaws, EdgeCasesByHand)
{
    const double c = 2e5;
    const LawConstants k(c, 3, 6, false);
    const LawPair<double> still = PairWith(2500, 2500, 0);  // vr = 0, ar = 0
    EXPECT_DOUBLE_EQ(WeberLaw::Reference(still, k), 1);
    EXPECT_DOUBLE_EQ(GerberLaw::Reference(still, k), 1);
    EXPECT_DOUBLE_EQ(GerberClosedLaw::Reference(still, k), 1);  // Ve² Ve² / Ve⁴
    EXPECT_DOUBLE_EQ(NurfLaw::Reference(still, LawConstants(c, 2, 2, false)), 1);
    // Approaching at 3000 m/s each: vr = -6000 m/s, Ve = c + 3000.
    const LawPair<double> meet = PairWith(3000, -3000, 1e-4);
    const double R = meet.R, ve = c + 3000;
    EXPECT_NEAR(WeberLaw::Reference(meet, k), 1 - 3 * 36e6 / (c * c) + 6 * R * 1e-4 / (c * c), 1e-15);
    EXPECT_NEAR(GerberLaw::Reference(meet, k), 1 - 3 * 36e6 / (ve * ve) + 6 * R * 1e-4 / (ve * ve), 1e-15);
    EXPECT_NEAR(GerberClosedLaw::Reference(meet, k),
                ve * ve * (3 * 36e6 + ve * ve + 6 * R * 1e-4 + 4 * ve * 6000) / std::pow(ve + 6000, 4), 1e-15);
    EXPECT_NEAR(NurfLaw::Reference(meet, k), (1 + 3 * 3000 / c) / (1 - 6 * 3000 / c), 1e-15);
    EXPECT_NEAR(VazivorudLaw::Reference(meet, k),
                std::sqrt(c * c + 4e8 + 2 * c * 3000) / std::sqrt(c * c + 9e8 - 2 * c * 3000), 1e-15);
    // Both at rest: Vazivorud is c / c.
    LawPair<double> rest = PairWith(0, 0, 0);
    rest.si2 = rest.sk2 = 0;
    EXPECT_DOUBLE_EQ(VazivorudLaw::Reference(rest, k), 1);
    // Liénard–Wiechert, the source at rest without acceleration: -G m_i D / R³ in both forms.
    rest.ux = rest.uy = rest.uz = rest.axs = rest.ays = rest.azs = rest.RAi = rest.u2 = 0;
    for (bool velocityOnly : {false, true}) {
        const LawConstants kv(c, 1, 1, velocityOnly);
        const LawPull<double> q = LawPullReference<LienardWiechertLaw>(rest, kv);
        const double g = -rest.w / (rest.R * rest.R * rest.R);
        EXPECT_NEAR(Component(q, 0), g * rest.dx, 1e-14 * std::fabs(g) * rest.R);
        EXPECT_NEAR(Component(q, 1), g * rest.dy, 1e-14 * std::fabs(g) * rest.R);
        EXPECT_NEAR(Component(q, 2), g * rest.dz, 1e-14 * std::fabs(g) * rest.R);
        EXPECT_DOUBLE_EQ(q.Rz, rest.R);
    }
}

// With zero coefficients Weber, Gerber and "Нурф" leave the pull without a law to the last bit (the runs
// with them are the law-free runs): the vector form's s (x, y, z) is -f0 D.
TEST(PressureLaws, ZeroCoefficientsLeaveTheLawFreePullToTheLastBit)
{
    const std::vector<LawPair<double>> pairs = Pairs();
    const LawConstants k(2e5, 0, 0, false);
    auto same = [&](auto law) {
        using Law = decltype(law);
        for (std::size_t first = 0; first < pairs.size(); ++first) {
            const LawPair<double>* four[4];
            for (int l = 0; l < 4; ++l) four[l] = &pairs[(first + l) % pairs.size()];
            const LawPull<V4> q = FourLanes<Law>(four, k);
            for (int l = 0; l < 4; ++l) {
                const double f = four[l]->f0;
                const double want[3] = {-(f * four[l]->dx), -(f * four[l]->dy), -(f * four[l]->dz)};
                for (int x = 0; x < 3; ++x) {
                    const double got = Component(q, x, l);
                    EXPECT_EQ(std::memcmp(&got, &want[x], sizeof got), 0)
                        << "kodPgr " << Law::kodPgr << " pair " << (first + l) % pairs.size() << " lane " << l;
                }
            }
        }
    };
    same(WeberLaw{});
    same(GerberLaw{});
    same(NurfLaw{});
    same(NoPressureLaw{});
}

// The table's codes are distinct, each names its own law of its own kind; the codes that stored settings and
// plans use keep their laws; a code no law has is no law.
template <class... Laws>
void CodesAndKinds(LawList<Laws...>)
{
    auto one = [](auto law) {
        using Law = decltype(law);
        int found = -1;
        EXPECT_TRUE(WithPressureLaw(Law::kodPgr, [&](auto l) { found = decltype(l)::kodPgr; }));
        EXPECT_EQ(found, Law::kodPgr);
        EXPECT_EQ(PressureLawKind(Law::kodPgr), Law::kind) << Law::kodPgr;
    };
    (one(Laws{}), ...);
}

TEST(PressureLaws, TableCodesAndKinds)
{
    std::set<int> codes;
    for (const PressureLawOption& o : kPressureLawOptions) {
        EXPECT_TRUE(codes.insert(o.kodPgr).second) << o.kodPgr;
        EXPECT_GT(std::strlen(o.caption), 0u);
    }
    CodesAndKinds(PressureLaws{});
    const struct {
        int code;
        LawKind kind;
    } kStored[] = {{0, LawKind::kNone},   {2, LawKind::kScales},   {3, LawKind::kScales}, {4, LawKind::kScales},
                   {5, LawKind::kReplaces}, {6, LawKind::kScales}, {7, LawKind::kScales}};
    for (const auto& c : kStored) {
        EXPECT_TRUE(codes.count(c.code)) << c.code;
        EXPECT_EQ(PressureLawKind(c.code), c.kind) << c.code;
    }
    // Codes no law has: below and above the table's, and the first one missing from 0 up.
    int gap = 0;
    while (codes.count(gap)) ++gap;
    for (int code : {*codes.begin() - 1, gap, *codes.rbegin() + 1}) {
        EXPECT_FALSE(WithPressureLaw(code, [](auto) {})) << code;
        EXPECT_EQ(PressureLawKind(code), LawKind::kNone) << code;
    }
}

}  // namespace
