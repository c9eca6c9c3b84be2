// The right-hand sides of the equations of motion against independent evaluations: Newton's law with
// any exponent, the retarded pull of a uniformly moving source against the exact light-time solution,
// the stored-history trace against the velocity-and-acceleration trace, every retardation of the table
// against its scalar form, and the post-Newtonian acceleration against the Einstein-Infeld-Hoffmann formula.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "model/cpu_level.h"
#include "model/diffur.h"
#include "model/diffur_oto.h"
#include "model/retardations.h"
#include "model/run_loop.h"
#include "model/run_switches.h"
#include "tests/model/half_delay.h"
#include "tests/model/model_fixture.h"

namespace {

using model_fixture::kB;
using V3 = std::array<double, 3>;

V3 Accel(int b) { return {Main.Fint[33 + b], Main.Fint[44 + b], Main.Fint[55 + b]}; }
V3 Sub(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Add(V3 a, V3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Mul(V3 a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(V3 a) { return std::sqrt(Dot(a, a)); }

void SetState(int b, V3 p, V3 v)
{
    Main.Yint[b] = p[0];
    Main.Yint[kB + b] = p[1];
    Main.Yint[2 * kB + b] = p[2];
    Main.Yint[33 + b] = v[0];
    Main.Yint[44 + b] = v[1];
    Main.Yint[55 + b] = v[2];
}

// Only bodies 0 and 1 interact; the others rest far apart, out of every pair.
void TwoBodies(V3 p0, V3 v0, V3 p1, V3 v1)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    std::array<bool, 11> ticked{};
    ticked[0] = ticked[1] = true;
    SetBodySwitches(ticked);
    for (int b = 2; b < kB; ++b) SetState(b, {1e13 * b, -2e13, 3e13 * b}, {0, 0, 0});
    SetState(0, p0, v0);
    SetState(1, p1, v1);
    Main.AX.fill(0);
    Main.AY.fill(0);
    Main.AZ.fill(0);
}

std::array<double, 66> Evaluate(bool tables)
{
    RunSw.testText = tables;
    if (tables)
        DiffurWithTables();
    else
        Diffur();
    std::array<double, 66> f{};
    for (int i = 0; i < 66; ++i) f[i] = Main.Fint[i];
    return f;
}

TEST(Diffur, NewtonsLawForAnyExponentOnBothPaths)
{
    // Mercury-like body on the x axis and a general direction; exponents 2, 3 and 1.5.
    struct Case { V3 p1; double n; };
    const Case cases[] = {{{5.8e10, 0, 0}, 2}, {{-3.1e10, 4.4e10, -7.0e9}, 2}, {{-3.1e10, 4.4e10, -7.0e9}, 3},
                          {{2.0e10, -5.0e10, 1.0e10}, 1.5}};
    for (const Case& c : cases)
        for (bool tables : {false, true}) {
            TwoBodies({0, 0, 0}, {0, 0, 0}, c.p1, {0, 47000, 0});
            Main.PowR = c.n;
            Evaluate(tables);
            const double r = Norm(c.p1);
            const V3 a1 = Mul(c.p1, -Main.gamma * Main.mPl[0] / std::pow(r, c.n + 1));
            const V3 a0 = Mul(c.p1, Main.gamma * Main.mPl[1] / std::pow(r, c.n + 1));
            for (int x = 0; x < 3; ++x) {
                EXPECT_NEAR(Accel(1)[x], a1[x], 1e-13 * Norm(a1)) << "n=" << c.n << " tables=" << tables;
                EXPECT_NEAR(Accel(0)[x], a0[x], 1e-13 * Norm(a0)) << "n=" << c.n << " tables=" << tables;
            }
            for (int b = 2; b < kB; ++b) EXPECT_EQ(Norm(Accel(b)), 0.0) << "body out of every pair: " << b;
            for (int j = 0; j < 33; ++j) EXPECT_EQ(Main.Fint[j], Main.Yint[33 + j]);
            if (tables && c.p1[1] == 0) {  // separation along the x axis: the pull has no y or z part
                EXPECT_EQ(Main.FYik(0, 1), 0.0);
                EXPECT_EQ(Main.FZik(0, 1), 0.0);
                EXPECT_EQ(Main.FXik(0, 1), -Main.Fik(0, 1));
            }
        }
}

// The summed vector form and the tabled form with angles give the same accelerations, for every
// retardation method, on the whole Solar system moving at a system velocity.
TEST(Diffur, VectorAndTabledFormsAgree)
{
    struct Case { const char* name; int16_t kodVgr, kodDX; };
    const Case cases[] = {{"Newton", 0, 0}, {"speed off, DX1 chosen", 0, 1}, {"DX0", 1, 0},
                          {"DX1", 1, 1}, {"DX2", 1, 2}, {"DX3", 1, 3}};
    for (const Case& c : cases) {
        model_fixture::SolarSystem(model_fixture::Jd1801(), {120, -250, 40});
        for (int b = 0; b < kB; ++b) {
            Main.AX[b] = 1e-3 * (b + 1);
            Main.AY[b] = -2e-3 * b;
            Main.AZ[b] = 5e-4;
        }
        Main.kodVgr = c.kodVgr;
        Main.kodDX = c.kodDX;
        model_fixture::StartHistory(5);
        Main.Tmod = 0;
        Main.Trk = 1800;
        Main.dTstage = 1800;
        const auto fast = Evaluate(false);
        const auto full = Evaluate(true);
        for (int b = 0; b <= 9; ++b) {
            const double scale = std::hypot(full[33 + b], full[44 + b], full[55 + b]);
            for (int x = 0; x < 3; ++x)
                EXPECT_NEAR(fast[33 + 11 * x + b], full[33 + 11 * x + b], 1e-12 * scale) << c.name << " body " << b;
        }
    }
}

// Every retardation of the table (model/retardations.h) against its scalar form, on the Solar system at a
// system velocity with kept accelerations, a gravity speed low enough that the traces lie far from the
// present positions, and a stored history of the bodies' own motion that holds some travel times and not
// others: the separations the stage writes into the pair tables, and the accelerations of the step's own
// arithmetic (the pull across the reference separations, summed over the sources in their order). The
// tests' own entries of another delay (tests/model/half_delay.h), each in place of the table's entry of its
// code, the same way.
TEST(Retardations, EveryEntryAgainstItsScalarForm)
{
    const auto one = [](auto entry) {
        using R = decltype(entry);
        SCOPED_TRACE(testing::Message() << "kodDX " << R::kodDX << " delay " << R::delay);
        model_fixture::SolarSystem(model_fixture::Jd1801(), {120, -250, 40});
        for (int b = 0; b < kB; ++b) {
            Main.AX[b] = 1e-3 * (b + 1);
            Main.AY[b] = -2e-3 * b;
            Main.AZ[b] = 5e-4;
        }
        Main.kodVgr = 1;
        Main.kodDX = R::kodDX;
        Main.Vgr = 0.02 * Main.Vsv;  // Mercury's pull 1e4 s on its way, Neptune's 7e5 s
        model_fixture::StartHistory(60);
        Main.Tmod = 0;
        Main.Trk = 1800;
        Main.dTstage = 1800;
        const auto fast = Evaluate(false);
        Evaluate(true);
        const FlatBodies s = FlatFromState(Main.Yint);
        const RetardationStage st = stored_history_reference::StageOf(Main, s, Main.Trk);
        double a[3][kB] = {};
        for (int k = 0; k < kB; ++k)
            for (int i = 0; i < kB; ++i) {
                if (i == k) continue;
                const RetardationVec d = R::Reference(st, i, k);
                const V3 want{d.x, d.y, d.z};
                const V3 got{Main.DXrel(i, k), Main.DYrel(i, k), Main.DZrel(i, k)};
                for (int x = 0; x < 3; ++x) EXPECT_NEAR(got[x], want[x], 1e-13 * Norm(want)) << i << ", " << k;
                if (Main.PairOn(i, k) == 0) continue;
                const double f = Main.gamma * Main.mPl[i] / std::pow(Norm(want), 3);
                for (int x = 0; x < 3; ++x) a[x][k] -= f * want[x];
            }
        for (int k = 0; k < kB; ++k) {
            const V3 want{a[0][k], a[1][k], a[2][k]};
            for (int x = 0; x < 3; ++x) EXPECT_NEAR(fast[33 + 11 * x + k], want[x], 1e-12 * Norm(want)) << "body " << k;
        }
    };
    [&one]<class... Entries>(RetardationList<Entries...>) { (one(Entries{}), ...); }(Retardations{});
    const auto standingIn = [&one](auto entry) {
        const RetardationStandIn in(entry);
        ASSERT_EQ(RetardationTraitsOf(entry.kodDX).delay, 0.5);
        one(entry);
    };
    [&standingIn]<class... Entries>(RetardationList<Entries...>) {
        (standingIn(Entries{}), ...);
    }(HalfDelayRetardations{});
}

// The table: distinct codes with captions; the codes that stored settings and plans use keep what they do;
// a code no entry has retards nothing (the run's set-up refuses it).
TEST(Retardations, TableCodesAndTraits)
{
    std::set<int> codes;
    for (const RetardationTraits& r : kRetardationOptions) {
        EXPECT_TRUE(codes.insert(r.kodDX).second) << r.kodDX;
        EXPECT_GT(std::strlen(r.caption), 0u);
        EXPECT_TRUE(RetardationKnown(r.kodDX));
        EXPECT_EQ(&RetardationTraitsOf(r.kodDX), &r);
        EXPECT_EQ(r.retards, r.delay != 0) << r.kodDX;
    }
    const struct {
        int code;
        RetardationKernel geo;
        bool retards;
        double delay;
        bool acceleration;  // the trace by the motion takes the kept acceleration
        bool history;
    } kStored[] = {{0, kNoTrace, false, 0.0, false, false},
                   {1, kVelocityTrace, true, 1.0, false, false},
                   {2, kAccelerationTrace, true, 1.0, true, false},
                   {3, kHistoryTrace, true, 1.0, true, true}};
    for (const auto& c : kStored) {
        const RetardationTraits& r = RetardationTraitsOf(c.code);
        EXPECT_EQ(r.kodDX, c.code);
        EXPECT_EQ(r.geo, c.geo) << c.code;
        EXPECT_EQ(r.retards, c.retards) << c.code;
        EXPECT_EQ(r.delay, c.delay) << c.code;
        EXPECT_EQ(KernelTakesAcceleration(r.geo), c.acceleration) << c.code;
        EXPECT_EQ(r.storedHistory, c.history) << c.code;
    }
    for (int code : {-1, 4, 7, 32767}) {
        EXPECT_FALSE(RetardationKnown(code)) << code;
        const RetardationTraits& r = RetardationTraitsOf(code);
        EXPECT_FALSE(r.retards || r.storedHistory || r.geo != kNoTrace || r.delay != 0) << code;
    }
    // An entry standing in for the table's entry of its code gives its traits while it lives, and the
    // table's entry's again after.
    {
        const RetardationStandIn in(HalfDelayHistory{});
        EXPECT_EQ(RetardationTraitsOf(3).delay, 0.5);
        EXPECT_TRUE(RetardationTraitsOf(3).storedHistory);
        EXPECT_EQ(&RetardationTraitsOf(2), &kRetardationOptions[RetardationIndexOf(2)]);
    }
    EXPECT_EQ(&RetardationTraitsOf(3), &kRetardationOptions[RetardationIndexOf(3)]);
}

// With the stored history the vector form works only on the bodies that pull or are pulled; it gives the
// tabled form's accelerations to the last bit whichever bodies are left out (a body left out is pulled by
// nothing), at a stage with a history point of its own age and at one half a step later.
TEST(Diffur, StoredHistoryWithBodiesLeftOutAgreesWithTables)
{
    struct Case { const char* name; std::array<int, 4> out; };
    const Case cases[] = {{"all eleven", {-1, -1, -1, -1}}, {"Mars", {4, -1, -1, -1}},
                          {"Mercury, Saturn, Uranus", {1, 6, 7, -1}}, {"the Sun and Earth alone", {1, 2, 4, 5}}};
    for (const Case& c : cases)
        for (const double trk : {0.0, 1800.0}) {
            model_fixture::SolarSystem(model_fixture::Jd1801(), {30, -20, 10});
            std::array<bool, 11> ticked{};
            ticked.fill(true);
            for (int b : c.out)
                if (b >= 0) ticked[b] = false;
            if (c.out[3] >= 0)  // the Sun and Earth alone
                for (int b = 6; b <= 10; ++b) ticked[b] = false;
            SetBodySwitches(ticked);
            for (int b = 0; b < kB; ++b) {
                Main.AX[b] = 1e-3 * (b + 1);
                Main.AY[b] = -2e-3 * b;
                Main.AZ[b] = 5e-4;
            }
            Main.kodVgr = 1;
            Main.kodDX = 3;
            model_fixture::StartHistory(5);
            Main.Tmod = 0;
            Main.Trk = trk;
            Main.dTstage = trk;
            const auto fast = Evaluate(false);
            const auto full = Evaluate(true);
            for (int b = 0; b < kB; ++b)
                for (int x = 0; x < 3; ++x) {
                    const int i = 33 + 11 * x + b;
                    EXPECT_EQ(fast[i], full[i]) << c.name << " Trk " << trk << " body " << b;
                    if (!ticked[b]) EXPECT_EQ(fast[i], 0.0) << c.name << " body " << b;
                    else EXPECT_NE(fast[i], 0.0) << c.name << " body " << b;
                }
        }
}

// A body left out of the run may stand where another stands and have no mass (as the run set-up leaves
// an unticked body): it adds nothing on any path, and no number turns into NaN.
TEST(Diffur, BodyLeftOutAtTheSunsPlaceChangesNothing)
{
    struct Case { const char* name; int16_t kodVgr, kodDX, kodOTO; bool tables; };
    const Case cases[] = {{"Newton", 0, 0, 0, false}, {"Newton, tables", 0, 0, 0, true},
                          {"DX1", 1, 1, 0, false},    {"DX2", 1, 2, 0, false},
                          {"DX3", 1, 3, 0, false},    {"DX1, tables", 1, 1, 0, true},
                          {"post-Newtonian", 0, 0, 1, false}};
    for (const Case& c : cases) {
        std::array<double, 66> expected{}, got{};
        for (const bool atTheSun : {false, true}) {
            model_fixture::SolarSystem(model_fixture::Jd1801());
            Main.kodVgr = c.kodVgr;
            Main.kodDX = c.kodDX;
            Main.kodOTO = c.kodOTO;
            model_fixture::StartHistory(5);
            Main.Trk = 1800;
            if (atTheSun) {
                Main.mPl[10] = 0;
                SetState(10, {0, 0, 0}, {0, 0, 0});
                for (auto* h : {&Main.XDX3, &Main.YDX3, &Main.ZDX3})
                    for (int u = 0; u <= 5; ++u) (*h)(10, u) = 0;
            }
            if (c.kodOTO == 1) {
                RunSw.testText = false;
                DiffurOTO();
                for (int i = 0; i < 66; ++i) (atTheSun ? got : expected)[i] = Main.Fint[i];
            } else {
                (atTheSun ? got : expected) = Evaluate(c.tables);
            }
        }
        for (int b = 0; b <= 9; ++b)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(got[33 + 11 * x + b], expected[33 + 11 * x + b]) << c.name << " body " << b;
        for (int x = 0; x < 3; ++x) EXPECT_TRUE(std::isfinite(got[33 + 11 * x + 10])) << c.name;
    }
}

TEST(Diffur, SourceAtRestPullsAsNewtonWithDx1AndDx2)
{
    for (int16_t dx : {1, 2})
        for (bool tables : {false, true}) {
            TwoBodies({0, 0, 0}, {0, 0, 0}, {5.8e10, 1.0e10, 2.0e9}, {-8000, 45000, 3000});
            Main.kodVgr = 1;
            Main.kodDX = 0;
            const auto newton = Evaluate(tables);
            Main.kodDX = dx;
            Evaluate(tables);
            for (int x = 0; x < 3; ++x) {
                // Body 1 feels the resting Sun where it is; the Sun feels moving body 1 at its trace.
                EXPECT_DOUBLE_EQ(Accel(1)[x], newton[33 + 11 * x + 1]) << "DX" << dx;
            }
            EXPECT_GT(Norm(Sub(Accel(0), {newton[33], newton[44], newton[55]})), 1e-5 * Norm(Accel(0))) << "DX" << dx;
        }
}

// A uniformly moving source: the trace by the velocity is where the source was when the pull left it,
// T being the root of |D0 + T v| = c T, up to the error of two iterations.
TEST(Diffur, Dx1TraceSolvesTheLightTimeEquation)
{
    const V3 v0 = {150000, -220000, 60000};  // m/s, |v|/c about 1e-3
    const V3 p1 = {-4.0e10, 9.5e10, 1.0e10};
    TwoBodies({0, 0, 0}, v0, p1, {-30000, -12000, 500});
    Main.kodVgr = 1;
    Main.kodDX = 1;
    Evaluate(true);
    const double c = Main.Vgr;
    const V3 d0 = p1;  // receiver minus source now
    // c^2 T^2 = |d0|^2 + 2 T d0.v + T^2 v^2
    const double qa = c * c - Dot(v0, v0), qb = -2 * Dot(d0, v0), qc = -Dot(d0, d0);
    const double T = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
    const V3 exactTrace = Sub({0, 0, 0}, Mul(v0, T));
    const V3 trace = {p1[0] - Main.DXrel(0, 1), p1[1] - Main.DYrel(0, 1), p1[2] - Main.DZrel(0, 1)};
    EXPECT_GT(Norm(exactTrace), 5e7);  // the retardation moves the source by tens of thousands of km
    EXPECT_LT(Norm(Sub(trace, exactTrace)), 1e3);
    EXPECT_NEAR(Main.Tik(0, 1), T, 1e-6 * T);
    const double r = Norm(Sub(p1, exactTrace));
    const V3 expected = Mul(Sub(p1, exactTrace), -Main.gamma * Main.mPl[0] / (r * r * r));
    for (int x = 0; x < 3; ++x) EXPECT_NEAR(Accel(1)[x], expected[x], 1e-8 * Norm(expected));
}

// With the finite speed on, a system velocity changes the pull (so the test below it has teeth).
TEST(Diffur, SystemVelocityActsOnlyThroughTheFiniteSpeed)
{
    for (int16_t vgr : {0, 1}) {
        std::array<double, 66> f[2];
        for (int run = 0; run < 2; ++run) {
            model_fixture::SolarSystem(model_fixture::Jd1801(),
                                       run == 0 ? std::array<double, 3>{0, 0, 0} : std::array<double, 3>{200, -100, 50});
            Main.kodVgr = vgr;
            Main.kodDX = 1;
            f[run] = Evaluate(false);
        }
        double worst = 0;
        for (int b = 0; b <= 9; ++b) {
            const V3 a = {f[0][33 + b], f[0][44 + b], f[0][55 + b]}, c = {f[1][33 + b], f[1][44 + b], f[1][55 + b]};
            worst = std::max(worst, Norm(Sub(a, c)) / Norm(a));
        }
        if (vgr == 0)
            EXPECT_LT(worst, 1e-13);
        else
            EXPECT_GT(worst, 1e-5);
    }
}

TEST(Diffur, TestTextLeavesLinesAndSnapshot)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    for (int b = 0; b < kB; ++b) Main.AX[b] = 0.01 * b;
    Main.kodVgr = 1;
    Main.kodDX = 1;
    Main.TxtArr[9].clear();
    Evaluate(false);
    EXPECT_EQ(Main.TxtArr[9], " число итераций DX=  2");  // written whether or not the test text is on
    EXPECT_EQ(Stat.XJ[1], 0.0);                           // no snapshot without the test text
    Evaluate(true);
    EXPECT_EQ(Main.TxtArr[1],
              "X1=  " + NumText(Main.X[1]) + "       Y1=  " + NumText(Main.Y[1]) + "       Z1=  " + NumText(Main.Z[1]));
    EXPECT_EQ(Main.TxtArr[2].rfind("X1zap=  " + NumText(Main.X[2] - Main.DXrel(1, 2)), 0), 0u);
    EXPECT_EQ(Main.TxtArr[15].rfind("F21=   " + NumText(Main.Fik(2, 1)), 0), 0u);
    for (int b = 0; b < kB; ++b) {
        EXPECT_EQ(Stat.XJ[b], Main.X[b]);
        EXPECT_EQ(Stat.VZJ[b], Main.VZ[b]);
        EXPECT_EQ(Stat.XJ[11 + b], Main.AX[b]);
    }
    // Finite speed off: no retardation and no pass line.
    Main.kodVgr = 0;
    Main.TxtArr[9].clear();
    Evaluate(true);
    EXPECT_TRUE(Main.TxtArr[9].empty());
    EXPECT_EQ(Main.Nobj, 33);
}

// The test line of the instantaneous pull (line 10) takes the pull of the pair tables (line 5): without the
// finite speed the two lines show the same force and distance to the last digit, for any exponent, and the
// force is G m_1 m_2 / r^n.
TEST(Diffur, InstantaneousTestLineIsThePullOfTheTables)
{
    for (double powR : {2.0, 2.5}) {
        SCOPED_TRACE(powR);
        model_fixture::SolarSystem(model_fixture::Jd1801());
        Main.kodVgr = 0;
        Main.PowR = powR;
        Evaluate(true);
        const std::string shown = Main.TxtArr[5], instantaneous = Main.TxtArr[10];
        const std::size_t t = shown.find("    T12=");
        ASSERT_NE(t, std::string::npos);
        EXPECT_EQ(instantaneous.substr(0, t), shown.substr(0, t));
        const double r = Main.Rik(1, 2), F = Main.gamma * Main.mPl[1] * Main.mPl[2] / std::pow(r, powR);
        EXPECT_NEAR(Main.Fik(1, 2), F, 1e-14 * F);
    }
}

// On fine steps between two stored points the trace from the history lies where the trace by the
// velocity and the acceleration puts it (within the error of a straight line over one base step),
// because the history carries the times of its points and the stage's real age against them.
TEST(Diffur, StoredHistoryTraceOnFineSteps)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    Main.kodVgr = 1;
    Main.kodDX = 3;
    model_fixture::StartHistory(5);
    RunSw.measure = false;
    Main.NC0 = 6;
    Main.kodStop = 1;
    ASSERT_EQ(RunLoop({}), RunEnd::Stopped);  // six base steps
    Main.dT = 3.6;
    Main.NC0 = 700;
    ASSERT_EQ(RunLoop({}), RunEnd::Stopped);  // 2520 s of fine steps, no new point yet
    ASSERT_DOUBLE_EQ(Main.Tshift, 21600);
    ASSERT_NEAR(Main.Tmod, 24120, 1e-6);

    Main.Trk = Main.Tmod;
    Main.dTstage = 0;
    Evaluate(true);
    Mat<double, 14, 14> tx{}, ty{}, tz{};
    for (int i = 0; i <= 9; ++i)
        for (int k = 0; k <= 9; ++k)
            if (i != k) {
                tx(i, k) = Main.X[k] - Main.DXrel(i, k);
                ty(i, k) = Main.Y[k] - Main.DYrel(i, k);
                tz(i, k) = Main.Z[k] - Main.DZrel(i, k);
            }
    Main.kodDX = 2;
    Evaluate(true);
    double worst = 0;
    for (int i = 0; i <= 9; ++i)
        for (int k = 0; k <= 9; ++k)
            if (i != k)
                worst = std::max(worst, std::hypot(tx(i, k) - (Main.X[k] - Main.DXrel(i, k)),
                                                   ty(i, k) - (Main.Y[k] - Main.DYrel(i, k)),
                                                   tz(i, k) - (Main.Z[k] - Main.DZrel(i, k))));
    EXPECT_LT(worst, 2e5);  // metres; a history taken as one base step younger errs by ~1e8 m
}

// A travel time that falls exactly on a stored point takes that point (and beyond the history the
// trace by the velocity and the acceleration): the source here stood 2e8 m off its present place two
// base steps ago, and the receiver is exactly two base steps of light time away.
TEST(Diffur, StoredHistoryTraceAtAStoredPointAndBeyond)
{
    for (bool tables : {false, true}) {
        const double away = 299792500.0 * 7200;  // exact
        TwoBodies({0, 0, 0}, {0, -30000, 0}, {away, 0, 0}, {0, 0, 0});
        Main.Vgr = Main.Vsv;
        Main.kodVgr = 1;
        Main.kodDX = 3;
        Main.dT0 = 3600;
        Stat.kmax = 5;
        for (DynMat<double>* a : {&Main.XDX3, &Main.YDX3, &Main.ZDX3}) a->redim(kB, 6);
        for (int n = 0; n <= 5; ++n) Main.YDX3(0, n) = 1e8 * n;
        Main.Tshift = Main.Trk = 0;
        Main.dTstage = 0;
        RunSw.testText = true;
        DiffurWithTables();
        const double traceY = -Main.DYrel(0, 1);
        EXPECT_NEAR(traceY, 2e8, 10.0) << "tables=" << tables;
        // The vector form reaches the same acceleration.
        const V3 tabled = Accel(1);
        Evaluate(tables);
        for (int x = 0; x < 3; ++x) EXPECT_NEAR(Accel(1)[x], tabled[x], 1e-12 * Norm(tabled));

        // Beyond the history (a slower gravity): the trace by the velocity and the kept acceleration.
        Main.Vgr = Main.Vsv / 10;
        Main.AY[0] = 1e-3;
        Evaluate(true);
        const double T = Main.Tik(0, 1);
        ASSERT_GT(T, 5 * 3600.0);
        EXPECT_NEAR(-Main.DYrel(0, 1), 30000 * T + T * T / 2 * 1e-3, 1e4);  // T of the last pass
    }
}

// The post-Newtonian pair acceleration against the EIH formula of two point masses, whose
// acceleration terms are evaluated with the Newtonian accelerations of the pair.
TEST(DiffurOTO, MatchesEinsteinInfeldHoffmann)
{
    const V3 p0 = {1.0e8, -2.0e8, 3.0e7}, v0 = {12000, 3000, -500};
    const V3 p1 = {4.1e10, 3.3e10, -2.0e9}, v1 = {-25000, 41000, 3000};
    TwoBodies(p0, v0, p1, v1);
    Main.Vgr = Main.Vsv / 20;  // corrections of about 1e-5
    Main.mPl[1] = 1e28;        // a heavy companion, so both mass terms count
    DiffurOTO();
    const double G = Main.gamma, c2 = Main.Vgr * Main.Vgr;

    // Acceleration of body a in the field of body b.
    auto eih = [&](V3 ra, V3 va, double ma, V3 rb, V3 vb, double mb) {
        const V3 rab = Sub(ra, rb);
        const double r = Norm(rab);
        const V3 ab = Mul(rab, G * ma / (r * r * r));  // Newtonian acceleration of b toward a
        const double bracket = 1 - 4 * G * mb / (c2 * r) - G * ma / (c2 * r) + Dot(va, va) / c2 +
                               2 * Dot(vb, vb) / c2 - 4 * Dot(va, vb) / c2 -
                               1.5 * std::pow(Dot(rab, vb) / r, 2) / c2 + 0.5 * Dot(Sub(rb, ra), ab) / c2;
        V3 a = Mul(Sub(rb, ra), G * mb / (r * r * r) * bracket);
        a = Add(a, Mul(Sub(va, vb), G * mb / (c2 * r * r * r) * Dot(rab, Sub(Mul(va, 4), Mul(vb, 3)))));
        a = Add(a, Mul(ab, 3.5 * G * mb / (c2 * r)));
        return a;
    };
    const V3 a1 = eih(p1, v1, Main.mPl[1], p0, v0, Main.mPl[0]);
    const V3 a0 = eih(p0, v0, Main.mPl[0], p1, v1, Main.mPl[1]);
    const double r = Norm(Sub(p1, p0));
    const V3 n1 = Mul(Sub(p1, p0), -G * Main.mPl[0] / (r * r * r));
    const V3 n0 = Mul(Sub(p0, p1), -G * Main.mPl[1] / (r * r * r));
    for (int x = 0; x < 3; ++x) {
        EXPECT_NEAR(Accel(1)[x], a1[x], 1e-12 * Norm(n1));
        EXPECT_NEAR(Accel(0)[x], a0[x], 1e-12 * Norm(n0));
    }
    EXPECT_GT(Norm(Sub(Accel(1), n1)), 1e-6 * Norm(n1));
    EXPECT_GT(Norm(Sub(Accel(0), n0)), 1e-6 * Norm(n0));
    EXPECT_EQ(Main.FXik(1, 0), Accel(0)[0]);  // the tables hold accelerations
    for (int b = 2; b < kB; ++b) EXPECT_EQ(Norm(Accel(b)), 0.0);
}

}  // namespace

// ORVANE_CPU_LEVEL caps the level by "1", "3" or "4", or names one layout; anything else caps nothing and is
// reported (the benchmark reads the variable through the same function, so it names what the model runs).
TEST(ProcessorLevel, CapOrLayoutFromTheEnvironment)
{
    struct Case {
        int own;
        const char* text;
        int level;
        const char* allowed;  // the layouts allowed, by their names
        bool reported;
    };
    const Case cases[] = {
        {4, nullptr, 4, "4/16 4/12 3/12 1/12", false}, {4, "1", 1, "1/12", false},
        {4, "3", 3, "3/12 1/12", false},               {4, "4", 4, "4/16 4/12 3/12 1/12", false},
        {3, "4", 3, "3/12 1/12", false},               {1, "3", 1, "1/12", false},
        {3, nullptr, 3, "3/12 1/12", false},           {4, "4/12", 4, "4/12", false},
        {4, "4/16", 4, "4/16", false},                 {4, "3/12", 3, "3/12", false},
        {4, "1/12", 1, "1/12", false},                 {3, "4/12", 3, "3/12 1/12", true},
        {1, "3/12", 1, "1/12", true},                  {4, "2", 4, "4/16 4/12 3/12 1/12", true},
        {3, "2", 3, "3/12 1/12", true},                {4, "", 4, "4/16 4/12 3/12 1/12", true},
        {4, "3 ", 4, "4/16 4/12 3/12 1/12", true},     {4, "03", 4, "4/16 4/12 3/12 1/12", true},
        {4, "v3", 4, "4/16 4/12 3/12 1/12", true},     {4, "4/8", 4, "4/16 4/12 3/12 1/12", true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.text ? c.text : "(not set)") + " own " + std::to_string(c.own);
        std::FILE* report = std::tmpfile();
        ASSERT_NE(report, nullptr);
        const ProcessorLevels p = LevelsUnder(c.own, c.text, report);
        EXPECT_EQ(p.level, c.level) << what;
        std::string allowed;
        for (int l = 0; l < kLayouts; ++l)
            if (p.allowed[l]) allowed += std::string(allowed.empty() ? "" : " ") + kLayoutNames[l].name;
        EXPECT_EQ(allowed, c.allowed) << what;
        EXPECT_EQ(p.pinned, c.text != nullptr && std::string(c.allowed) == c.text) << what;
        std::rewind(report);
        char line[200] = {};
        const bool said = std::fgets(line, sizeof line, report) != nullptr;
        std::fclose(report);
        EXPECT_EQ(said, c.reported) << what;
        if (said) {
            EXPECT_NE(std::string(line).find("ORVANE_CPU_LEVEL"), std::string::npos) << line;
        }
    }
    // What the program runs is among the compiled layouts, never above the processor's level.
    const ProcessorLevels& run = ProcessorLevelChoice();
    EXPECT_TRUE(run.level == 1 || run.level == 3 || run.level == 4);
    EXPECT_LE(run.level, run.own);
    EXPECT_EQ(run.own, ProcessorOwnLevel());
    for (int l = 0; l < kLayouts; ++l)
        if (run.allowed[l]) {
            EXPECT_LE(kLayoutNames[l].level, run.own) << kLayoutNames[l].name;
        }
}

// The rule of the measured choice, on tables of rounds (ns per call of 4/16, 4/12, 3/12, 1/12): the widest
// allowed layout is kept unless another is faster than it by 1.5 % in more than half the rounds, of several
// such the one of least median ratio, never one not allowed; the verdict is clear when every layout was
// faster in at most a third or at least two thirds of the rounds.
TEST(ProcessorLevel, LayoutKeptUnlessClearlyFasterInMostRounds)
{
    constexpr bool kAll[kLayouts] = {true, true, true, true};
    struct Case {
        const char* what;
        bool allowed[kLayouts];
        std::vector<LayoutRound> rounds;
        Layout chosen;
        bool clear;
    };
    const Case cases[] = {
        {"the widest fastest", {true, true, true, true},
         {{480, 560, 562, 1300}, {482, 561, 560, 1310}, {479, 559, 563, 1302}}, Layout::k4x16, true},
        {"4/12 faster by 10 % in every round", {true, true, true, true},
         {{500, 450, 470, 1300}, {510, 455, 468, 1300}, {505, 452, 471, 1300}}, Layout::k4x12, true},
        {"4/12 faster by 1 %: under the margin, the widest kept", {true, true, true, true},
         {{500, 495, 600, 900}, {501, 496, 600, 900}, {499, 494, 600, 900}}, Layout::k4x16, true},
        {"4/12 faster by 2 %: beyond the margin", {true, true, true, true},
         {{500, 490, 600, 900}, {501, 491, 600, 900}, {499, 489, 600, 900}}, Layout::k4x12, true},
        {"one round of 4/12 lucky (or of 4/16 disturbed): not most rounds", {true, true, true, true},
         {{612, 589, 700, 1300}, {615, 640, 700, 1300}, {610, 650, 700, 1300}, {640, 700, 700, 1300},
          {611, 655, 700, 1300}, {613, 660, 700, 1300}},
         Layout::k4x16, true},
        {"4/16 disturbed in two rounds of six", {true, true, true, true},
         {{900, 560, 560, 1300}, {480, 560, 560, 1300}, {482, 561, 560, 1300}, {880, 559, 560, 1300},
          {481, 560, 560, 1300}, {479, 562, 560, 1300}},
         Layout::k4x16, true},
        {"faster in half the rounds: no majority, not clear", {true, true, true, true},
         {{100, 90, 200, 300}, {100, 99, 200, 300}, {100, 90, 200, 300}, {100, 99, 200, 300}}, Layout::k4x16,
         false},
        {"faster in four rounds of six: chosen, clear", {true, true, true, true},
         {{100, 90, 200, 300}, {100, 99, 200, 300}, {100, 90, 200, 300}, {100, 99, 200, 300},
          {100, 90, 200, 300}, {100, 90, 200, 300}},
         Layout::k4x12, true},
        {"two faster: the least median ratio", {true, true, true, true},
         {{100, 80, 85, 300}, {100, 81, 84, 300}, {100, 79, 86, 300}}, Layout::k4x12, true},
        {"two faster, the narrower more so", {true, true, true, true},
         {{100, 80, 75, 300}, {100, 81, 74, 300}, {100, 79, 76, 300}}, Layout::k3x12, true},
        {"two faster alike: the wider", {true, true, true, true},
         {{100, 80, 80, 300}, {100, 80, 80, 300}, {100, 80, 80, 300}}, Layout::k4x12, true},
        {"level 3: 3/12 the widest, 4/16 and 4/12 unread", {false, false, true, true},
         {{500, 1, 1, 900}, {600, 1, 1, 910}, {550, 1, 1, 905}}, Layout::k3x12, true},
        {"level 3: 1/12 clearly faster", {false, false, true, true},
         {{1, 1, 500, 400}, {1, 1, 510, 405}, {1, 1, 505, 398}}, Layout::k1x12, true},
        {"one layout allowed", {false, true, false, false}, {{1, 500, 1, 1}}, Layout::k4x12, true},
        {"no rounds: the widest", {true, true, true, true}, {}, Layout::k4x16, true},
    };
    for (const Case& c : cases) {
        const LayoutVerdict v = JudgeRounds(c.allowed, c.rounds);
        EXPECT_EQ(NameOf(v.chosen).name, std::string(NameOf(c.chosen).name)) << c.what;
        EXPECT_EQ(v.clear, c.clear) << c.what;
    }
    // The medians the report gives, the rounds counted per layout.
    const std::vector<LayoutRound> rounds = {{480, 560, 500, 1300}, {900, 561, 450, 1310}, {482, 559, 460, 1302}};
    const LayoutVerdict v = JudgeRounds(kAll, rounds);
    EXPECT_EQ(v.ns[0], 482);
    EXPECT_EQ(v.ns[1], 560);
    EXPECT_EQ(v.ns[2], 460);
    EXPECT_EQ(v.faster[1], 1);
    EXPECT_EQ(v.faster[2], 2);
    EXPECT_EQ(v.faster[3], 0);
    EXPECT_EQ(v.chosen, Layout::k3x12) << "faster by 1.5 % in two rounds of three (ratios 1.04, 0.5, 0.95)";
}

TEST(ProcessorLevel, MeasuredChoiceAmongAllowed)
{
    // The measured choice calls no layout that is not allowed and takes one that is; it is reported.
    int calls[kLayouts] = {};
    volatile double sink = 0;
    const Layout chosen = FastestLayout("test kernel", [&](Layout l) {
        ++calls[static_cast<int>(l)];
        for (int i = 0; i < 100; ++i) sink = sink + 1e-9 * i;
    });
    for (int l = 0; l < kLayouts; ++l)
        if (!ProcessorLevelChoice().allowed[l]) {
            EXPECT_EQ(calls[l], 0) << kLayoutNames[l].name;
        }
    EXPECT_TRUE(ProcessorLevelChoice().allowed[static_cast<int>(chosen)]);
    int allowed = 0;
    for (bool a : ProcessorLevelChoice().allowed) allowed += a ? 1 : 0;
    EXPECT_EQ(calls[static_cast<int>(chosen)] > 0, allowed > 1) << "one layout allowed runs untimed";
    const std::string report = LayoutReport();
    const std::size_t line = report.find("test kernel:");
    ASSERT_NE(line, std::string::npos) << report;
    EXPECT_NE(report.find(std::string(NameOf(chosen).name) + " runs", line), std::string::npos) << report;
}
