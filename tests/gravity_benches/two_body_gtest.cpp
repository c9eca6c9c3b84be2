// The two-body bench without windows: the equations of motion against hand-worked forces and the
// closed-form retarded positions, the Moon-Earth run against Kepler's laws, the model time after a long
// run, the energy balance of the analytic tangential force, and the clock delays of a binary-pulsar set-up
// against the timing formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/number_text.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "gravity_benches/two_body.h"
#include "tests/support/gtest_support.h"

namespace {

constexpr double kG = 6.67259e-11;
constexpr double kC = 299792500;

struct Vec {
    double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(Vec a) { return std::sqrt(dot(a, a)); }

// The shared state as the program has it after start-up with the default mass set.
void StartUp()
{
    FreshSharedState();
    Main.gamma = kG;
    MassDox0();
    Main.mSol = Main.mPl[0];
    TwoBodyExtraSettings = {};
}

// ---------------------------------------------------------------------------------------------------------
// Diffur11
// ---------------------------------------------------------------------------------------------------------

// The derivative Diffur11 leaves for a state, as the forces on m1 and m2 (N).
struct Forces {
    Vec f1, f2;
};
Forces ForcesOf(TwoBodyRun& r, Vec r1, Vec v1, Vec r2, Vec v2)
{
    r.Yint = {0, r2.x, r2.y, r2.z, r1.x, r1.y, r1.z, v2.x, v2.y, v2.z, v1.x, v1.y, v1.z};
    r.Diffur11();
    // Velocities pass through.
    EXPECT_EQ(r.Fint[1], v2.x);
    EXPECT_EQ(r.Fint[3], v2.z);
    EXPECT_EQ(r.Fint[4], v1.x);
    EXPECT_EQ(r.Fint[6], v1.z);
    return {{r.Fint[10] * r.m1, r.Fint[11] * r.m1, r.Fint[12] * r.m1},
            {r.Fint[7] * r.m2, r.Fint[8] * r.m2, r.Fint[9] * r.m2}};
}

TwoBodySwitches Switches(bool begin, FtSource ft, bool byV2 = false, bool ft2 = false)
{
    TwoBodySwitches s;
    s.begin = begin;
    s.ft = ft;
    s.ftByV2 = byV2;
    s.ft2 = ft2;
    return s;
}

// Worked by hand: G m1 m2 = 1 * 2 * 3 = 6, m1 at (3, 4, 0) from m2, so R = 5 and Newton's force is
// 6 / 25 = 0.24 N, on m1 (-0.144, -0.192, 0) and on m2 (0.144, 0.192, 0). m1 moves across the line at
// (-4, 3, 0), speed 5, m2 along z at speed 2; the gravity speed is 10 (the positions are instantaneous
// without the numeric retardation).
TEST(Diffur11, HandWorkedForcesOfEveryOption)
{
    struct Case {
        const char* name;
        TwoBodySwitches sw;
        double kDrag;
        Vec v1, v2;
        Vec f1, f2;
    };
    const Vec v1{-4, 3, 0}, v2{0, 0, 2};
    const Vec n1{-0.144, -0.192, 0}, n2{0.144, 0.192, 0};
    const Case cases[] = {
        {"закончить: Newton", Switches(false, FtSource::Numeric), 0, v1, v2, n1, n2},
        {"закончить ignores drag and the typed force", Switches(false, FtSource::Screen, false, true), 0.01, v1,
         v2, n1, n2},
        // Ft = 5 * 0.24 / 10 = 0.12 along m1's direction (-0.8, 0.6, 0).
        {"аналитически by V1", Switches(true, FtSource::Analytic), 0, v1, v2, {-0.240, -0.120, 0}, n2},
        // Ft = 2 * 0.24 / 10 = 0.048, still along m1's velocity.
        {"аналитически by V2", Switches(true, FtSource::Analytic, true), 0, v1, v2, {-0.1824, -0.1632, 0}, n2},
        // m2 too: 2 * 0.24 / 10 = 0.048 along its own velocity (+z) ...
        {"+ Ft2 аналитически", Switches(true, FtSource::Analytic, false, true), 0, v1, v2, {-0.240, -0.120, 0},
         {0.144, 0.192, 0.048}},
        // ... and with the speeds swapped, 5 * 0.24 / 10 = 0.12.
        {"+ Ft2 аналитически by V2", Switches(true, FtSource::Analytic, true, true), 0, v1, v2,
         {-0.1824, -0.1632, 0}, {0.144, 0.192, 0.12}},
        // The typed 0.5 N along (-0.8, 0.6, 0).
        {"с экрана", Switches(true, FtSource::Screen), 0, v1, v2, {-0.544, 0.108, 0}, n2},
        {"+ Ft2 с экрана gives m2 no typed force", Switches(true, FtSource::Screen, false, true), 0, v1, v2,
         {-0.544, 0.108, 0}, n2},
        // 0.01 v|v| per component: m1 at (7, 0, 0) gets -0.49 along x alone; m2 at (0, -4, 0.5) gets
        // +0.16 along y and -0.0025 along z.
        {"drag per component", Switches(true, FtSource::Numeric), 0.01, {7, 0, 0}, {0, -4, 0.5},
         {-0.634, -0.192, 0}, {0.144, 0.352, -0.0025}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoBodyRun r;
        r.m1 = 2, r.m2 = 3, r.G = 1, r.Vgr = 10, r.Ft1 = 0.5;
        r.kodVgr = 0;
        r.kDragNow = c.kDrag;
        r.sw = c.sw;
        const Forces f = ForcesOf(r, {3, 4, 0}, c.v1, {0, 0, 0}, c.v2);
        EXPECT_LT(norm(f.f1 - c.f1), 1e-14) << f.f1.x << " " << f.f1.y << " " << f.f1.z;
        EXPECT_LT(norm(f.f2 - c.f2), 1e-14) << f.f2.x << " " << f.f2.y << " " << f.f2.z;
    }
}

// With the numeric retardation each body is pulled toward where the other was when the gravity left it,
// the source taken back along its velocity: the light-time equation |r_k - (r_i - T v_i)| = Vgr T, solved
// here in closed form. The two passes of the equations reach it to the third order in v / Vgr; one pass
// (second order) or none (first order) would show at these speeds (v / Vgr = 1e-4 .. 1e-2).
TEST(Diffur11, RetardedSourcesStandWhereTheLightTimeEquationPutsThem)
{
    const double Vgr = 1e4, d = 5, G = 1, m1 = 2, m2 = 3, F = G * m1 * m2 / (d * d);
    TwoBodyRun r;
    r.m1 = m1, r.m2 = m2, r.G = G, r.Vgr = Vgr, r.Ft1 = 1e18;
    r.kodVgr = 1;
    r.sw = Switches(true, FtSource::Numeric);

    // Along the line: m2 approaches m1 at 1 m/s, so it was farther, d / (1 - 1e-4); m1 recedes from m2
    // at 2 m/s, so it was nearer, d / (1 + 2e-4).
    {
        const Forces f = ForcesOf(r, {d, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0});
        const double on1 = F * (1 - 1e-4) * (1 - 1e-4), on2 = F * (1 + 2e-4) * (1 + 2e-4);
        EXPECT_LT(norm(f.f1 - Vec{-on1, 0, 0}), 1e-10 * F) << f.f1.x - -on1;
        EXPECT_LT(norm(f.f2 - Vec{on2, 0, 0}), 1e-10 * F) << f.f2.x - on2;
    }
    // Across the line: m1 moves at 100 m/s along y; m2 at rest. m2 feels m1 where it stood
    // T = d / sqrt(Vgr^2 - v^2) ago, (d, -v T, 0), at the distance Vgr T; m1 feels the static force of a
    // source at rest.
    {
        const double v = 100, T = d / std::sqrt(Vgr * Vgr - v * v), R = Vgr * T;
        const Forces f = ForcesOf(r, {d, 0, 0}, {0, v, 0}, {0, 0, 0}, {0, 0, 0});
        const Vec on2 = (G * m1 * m2 / (R * R * R)) * Vec{d, -v * T, 0};
        EXPECT_LT(norm(f.f1 - Vec{-F, 0, 0}), 1e-14 * F);
        EXPECT_LT(norm(f.f2 - on2), 1e-10 * F) << f.f2.y - on2.y;
        EXPECT_LT(f.f2.y, -0.009 * F);  // the pull leans back toward m1's past
    }
}

TEST(Diffur11, NewtonianLimitsAndExactTerms)
{
    const double m1 = 7.3e22, m2 = 6.0e24;
    const Vec r1{3.0e8, 2.0e8, 0.4e8}, v1{-500, 900, 30}, v2{12, -8, 2};
    TwoBodyRun r;
    r.m1 = m1, r.m2 = m2, r.G = kG, r.Ft1 = 1e18;
    r.Yint = {0, 0, 0, 0, r1.x, r1.y, r1.z, v2.x, v2.y, v2.z, v1.x, v1.y, v1.z};

    // "закончить": equal and opposite forces of magnitude G m1 m2 / R^2 along the line of the bodies.
    r.Vgr = kC;
    r.Diffur11();
    const Vec a1{r.Fint[10], r.Fint[11], r.Fint[12]}, a2{r.Fint[7], r.Fint[8], r.Fint[9]};
    EXPECT_LT(norm(m1 * a1 + m2 * a2), 1e-14 * norm(m1 * a1));
    EXPECT_NEAR(norm(m1 * a1), kG * m1 * m2 / dot(r1, r1), 1e-13 * norm(m1 * a1));
    EXPECT_NEAR(dot(a1, r1) / (norm(a1) * norm(r1)), -1, 1e-15);

    // "численно": as the gravity speed grows the force tends to Newton's.
    r.sw.begin = true;
    r.kodVgr = 1;
    double previous = 1e300;
    for (const double factor : {1.0, 1e2, 1e4, 1e8}) {
        r.Vgr = factor * kC;
        r.Diffur11();
        const Vec b1{r.Fint[10], r.Fint[11], r.Fint[12]};
        const double diff = norm(b1 - a1) / norm(a1);
        EXPECT_LT(diff, previous) << factor;
        previous = diff;
    }
    EXPECT_LT(previous, 1e-11);

    // "с экрана": exactly Ft1 newtons along m1's velocity, whatever the distance; none across it.
    r.kodVgr = 0;
    r.Vgr = kC;
    r.sw.ft = FtSource::Screen;
    for (const double scale : {1.0, 10.0}) {
        r.Yint[4] = scale * r1.x, r.Yint[5] = scale * r1.y, r.Yint[6] = scale * r1.z;
        r.sw.begin = false;
        r.Diffur11();
        const Vec n1{r.Fint[10] * m1, r.Fint[11] * m1, r.Fint[12] * m1};
        r.sw.begin = true;
        r.Diffur11();
        const Vec t1 = Vec{r.Fint[10] * m1, r.Fint[11] * m1, r.Fint[12] * m1} - n1;
        EXPECT_NEAR(dot(t1, v1) / norm(v1), 1e18, 1e18 * 1e-9) << scale;
        EXPECT_LT(norm(t1 - (1e18 / norm(v1)) * v1), 1e18 * 1e-9) << scale;
    }

    // A pair straight along Y (DX = 0): the X component of the force is zero.
    r.sw.begin = false;
    r.Yint[4] = 0, r.Yint[5] = 4e8, r.Yint[6] = 0;
    r.Diffur11();
    EXPECT_EQ(r.Fint[10], 0.0);
    EXPECT_LT(r.Fint[11], 0.0);

    // m1 at rest while "начать" is on: the force along the velocity divides by a zero speed.
    r.sw.begin = true;
    r.sw.ft = FtSource::Numeric;
    r.Yint[10] = r.Yint[11] = r.Yint[12] = 0;
    r.Diffur11();
    EXPECT_FALSE(std::isfinite(r.Fint[10]));
}

// ---------------------------------------------------------------------------------------------------------
// Runs
// ---------------------------------------------------------------------------------------------------------

TwoBodySetupInput MoonEarth()
{
    TwoBodySetupInput in;
    in.m1Sol = 3.694e-8;
    in.m2Sol = 3.004e-6;
    in.AlfaL1 = 0;
    in.Eks1 = 0.055;
    in.AlfaP1 = 180;
    in.AlfaU1 = 270;
    in.R1 = 384.4;
    in.Betta1 = 0;
    in.bary2 = true;
    return in;
}

TEST(TwoBodySetUp, BarycentricAndRelativeSetUps)
{
    StartUp();
    TwoBodySetupResult r;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), r));
    const double m1 = r.m1, m2 = r.m2;
    // The barycentre at rest at the origin, m2 opposite to m1; the analytic period of the relative orbit.
    EXPECT_NEAR(m1 * Main.X0[11] + m2 * Main.X0[0], 0, 1e-6 * m1 * std::fabs(Main.X0[11]));
    EXPECT_NEAR(m1 * Main.VY0[11] + m2 * Main.VY0[0], 0, 1e-9 * m1 * std::fabs(Main.VY0[11]));
    EXPECT_EQ(Main.kodMoon, 1);
    EXPECT_EQ(Main.Ncentr, 13);
    EXPECT_EQ(Main.Nvyb, 11);
    EXPECT_NEAR(r.PeriodDays, 27.8, 0.05);  // "about 27.8 days"
    const double a = (1 + m1 / m2) * 384.4e6;
    EXPECT_NEAR(r.PeriodDays * 86400, 2 * M_PI * std::sqrt(a * a * a / (kG * (m1 + m2))), 1e-3);
    EXPECT_LT(r.Meff / Main.mPl[0], 1e-3);

    // kodBary = 1: m2 at the origin, R1 the relative axis, m1's velocity the relative one / (m1/m2 + 1).
    TwoBodySetupInput rel = MoonEarth();
    rel.bary2 = false;
    ASSERT_TRUE(TwoBodySetUp(rel, r));
    EXPECT_EQ(Main.X0[0], 0);
    EXPECT_NEAR(r.PeriodDays * 86400, 2 * M_PI * std::sqrt(std::pow(384.4e6, 3) / (kG * (m1 + m2))), 1e-3);
    const double vApo = std::sqrt(kG * (m1 + m2) / 384.4e6 * (1 - 0.055) / (1 + 0.055));
    EXPECT_NEAR(std::hypot(Main.VX0[11], Main.VY0[11]), vApo / (m1 / m2 + 1), 1e-9 * vApo);
    EXPECT_NEAR(m1 * Main.VY0[11] + m2 * Main.VY0[0], 0, 1e-9 * m1 * vApo);

    // m2 of zero or a hyperbola: refused.
    TwoBodySetupInput bad = MoonEarth();
    bad.m2Sol = 0;
    EXPECT_FALSE(TwoBodySetUp(bad, r));
    bad = MoonEarth();
    bad.Eks1 = 1.2;
    EXPECT_FALSE(TwoBodySetUp(bad, r));

    // A negative mass, a radius that is not positive, the eccentricity of no ellipse: refused with nothing
    // stored.
    const double m1Before = Main.mPl[11], x11 = Main.X0[11];
    for (auto spoil : {+[](TwoBodySetupInput& in) { in.m1Sol = -3.694e-8; },
                       +[](TwoBodySetupInput& in) { in.m2Sol = -1; }, +[](TwoBodySetupInput& in) { in.R1 = 0; },
                       +[](TwoBodySetupInput& in) { in.R1 = -384.4; },
                       +[](TwoBodySetupInput& in) { in.Eks1 = -1; }}) {
        bad = MoonEarth();
        spoil(bad);
        EXPECT_FALSE(TwoBodySetUp(bad, r));
        EXPECT_EQ(Main.mPl[11], m1Before);
        EXPECT_EQ(Main.X0[11], x11);
    }
}

// Steps that cannot move the clock through one revolution are refused at the start and when the run goes
// on; the run keeps what it had.
TEST(TwoBodySteps, MustMoveTheClockThroughARevolution)
{
    const double period = 27.3 * 86400;  // one unit in the last place of it is 4.7e-10 s
    struct Row {
        double dT0;
        int16_t StepDiv;
        bool moves;
    } rows[] = {{60, 100, true},      {-60, 100, true},  {1e-9, 1, true},   {0, 100, false}, {-0.0, 100, false},
                {1e-320, 1, false},   {1e-10, 1, false}, {1e-7, 1000, false}, {60, 0, false},  {60, -1, false},
                {std::nan(""), 1, false}, {HUGE_VAL, 1, false}};
    for (const Row& k : rows)
        EXPECT_EQ(TwoBodyStepsMove(k.dT0, k.StepDiv, 0, period), k.moves) << k.dT0 << " / " << k.StepDiv;
    EXPECT_FALSE(TwoBodyStepsMove(1e-3, 1, 1e14, period));  // the clock has run too far for it
}

TwoBodyStart MoonStart()
{
    TwoBodyStart s;
    s.dT0 = 60;
    s.StepDiv = 100;
    s.NC0 = 100;
    s.dAlfa = 1;
    return s;
}

// Runs output by output until `done` (at most `maxOutputs`), checking the energy at every output.
template <typename Done>
void RunUntil(TwoBodyRun& r, Done done, int maxOutputs, double maxEnergyPercent = -1)
{
    for (int i = 0; i < maxOutputs && !done(); ++i) {
        ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
        ASSERT_EQ(r.OutputPoint(), TwoBodyStatus::Ok);
        if (maxEnergyPercent > 0) {
            ASSERT_LT(std::fabs(r.dEsysPercent), maxEnergyPercent) << r.Tmod;
            ASSERT_LT(std::fabs(r.dMsysPercent), maxEnergyPercent) << r.Tmod;
        }
        r.points.clear();
        r.prints.clear();
    }
    ASSERT_TRUE(done());
}

// The gravity speeds and steps a start can take from the Moon's set-up: a speed serves when it is positive and
// its travel times and retarded sources stay numbers (a typed force that overflows is not blamed on it); a
// step serves when it moves the clock and its first step gives numbers.
TEST(TwoBodyRun, StartTriesItsSpeedAndItsFirstSteps)
{
    StartUp();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
    const struct {
        double factor;
        bool serves;
    } speeds[] = {{1, true}, {1e-3, true}, {1e-12, true}, {1e6, true}, {0, false}, {-0.0, false}, {-1, false},
                  {1e-300, false}, {1e-320, false}};
    for (const auto& k : speeds) {
        TwoBodyStart s = MoonStart();
        s.VgrFactor = k.factor;
        TwoBodyRun r;
        r.Start(s, false, true);
        EXPECT_EQ(r.SpeedServes(), k.serves) << k.factor;
        r.sw.begin = true;  // "начать" with a typed force beyond any acceleration: the speed is not blamed
        r.sw.ft = FtSource::Screen;
        r.Ft1 = 1e308;
        EXPECT_EQ(r.SpeedServes(), k.serves) << k.factor << " with the typed force";
    }
    const struct {
        double dT0;
        int16_t StepDiv;
        bool serves;
    } steps[] = {{60, 100, true}, {-60, 100, true}, {86400, 1, true}, {1e300, 100, false}, {60, 0, false},
                 {0, 100, false}};
    for (const auto& k : steps) {
        TwoBodyRun r;
        r.Start(MoonStart(), false, true);
        const TwoBodyRun before = r;
        EXPECT_EQ(r.StepsServe(k.dT0, k.StepDiv), k.serves) << k.dT0 << " / " << k.StepDiv;
        EXPECT_EQ(r.SetSteps(k.dT0, k.StepDiv), k.serves) << k.dT0 << " / " << k.StepDiv;
        if (!k.serves) {
            EXPECT_EQ(r.dT0, before.dT0);
            EXPECT_EQ(r.Yint, before.Yint);
        }
    }
}

TEST(TwoBodyRun, NewtonianMoonGivesBackItsElementsAtEveryPeriastron)
{
    StartUp();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
    const double m1 = setup.m1, m2 = setup.m2;
    const double a = (1 + m1 / m2) * 384.4e6;
    const double P1 = 2 * M_PI * std::sqrt(a * a * a / (kG * (m1 + m2)));

    for (const bool fromBarycentre : {true, false}) {
        SCOPED_TRACE(fromBarycentre ? "от ЦМ" : "от m2");
        TwoBodyStart s = MoonStart();
        s.fromBarycentre = fromBarycentre;
        TwoBodyRun r;
        r.Start(s, false, true);
        ASSERT_TRUE(r.DivisorsOk());
        EXPECT_NEAR(r.Period, P1, 1e-9 * P1);  // the analytic period, in seconds
        const double R1 = fromBarycentre ? 384.4e6 : a;
        int32_t checked = 0;
        for (int i = 0; i < 20000 && r.Nobor < 4; ++i) {
            ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
            ASSERT_EQ(r.OutputPoint(), TwoBodyStatus::Ok);
            ASSERT_LT(std::fabs(r.dEsysPercent), 1e-9) << r.Tmod;
            ASSERT_LT(std::fabs(r.dMsysPercent), 1e-9) << r.Tmod;
            if (r.Nobor > checked) {
                checked = r.Nobor;
                EXPECT_NEAR(r.apse.Rv, R1, 1e-7 * R1) << checked;
                EXPECT_NEAR(r.apse.Eks, 0.055, 2e-7) << checked;
                EXPECT_NEAR(r.apse.AlfaP, 180, 2e-4) << checked;
            }
        }
        ASSERT_EQ(r.Nobor, 4);
        // The period measured between crossings of longitude 0.
        EXPECT_NEAR(r.Period, P1, 2.0);
        // The first periastron comes half a period after the start at the apastron.
        EXPECT_NEAR(r.Tperih, 3 * P1, 2.0);
    }
}

// The run's model time after a long run is the exact sum of the steps made: each is the base step or the
// divided one, so the time is n0 dT0 + n1 (dT0 / StepDiv), worked out here from the two counts in long
// double. Added up step by step in doubles it came out 4e-3 s and 1e-4 s off.
TEST(TwoBodyRun, ModelTimeIsTheExactSumOfTheSteps)
{
    struct Case {
        double dT0;
        int16_t StepDiv;
        double years;
    };
    for (const Case& k : {Case{3600.1, 10, 30}, Case{600.1, 10, 3}}) {
        SCOPED_TRACE(testing::Message() << k.dT0 << " s / " << k.StepDiv << ", " << k.years << " years");
        StartUp();
        TwoBodySetupResult setup;
        ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
        TwoBodyStart s = MoonStart();
        s.dT0 = k.dT0;
        s.StepDiv = k.StepDiv;
        s.NC0 = 1;
        TwoBodyRun r;
        r.Start(s, false, true);
        ASSERT_TRUE(r.DivisorsOk());
        const double fine = k.dT0 / k.StepDiv;
        long n0 = 0, n1 = 0;
        while (r.Tmod < k.years * 365.25 * 86400) {
            const double made = r.dT;
            ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
            r.points.clear();
            r.prints.clear();
            if (made == k.dT0) {
                ++n0;
            } else {
                ASSERT_EQ(made, fine);
                ++n1;
            }
        }
        ASSERT_GT(n1, 1000);
        const long double exact = n0 * static_cast<long double>(k.dT0) + n1 * static_cast<long double>(fine);
        EXPECT_LT(std::fabs(r.Tmod - exact), 1e-6L) << static_cast<double>(r.Tmod - exact);
    }
}

TEST(TwoBodyRun, NearlyInstantGravityGivesNoDrift)
{
    StartUp();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
    TwoBodyRun::Drifts drift[2];
    for (int k = 0; k < 2; ++k) {
        TwoBodyStart s = MoonStart();
        s.VgrFactor = 1e8;
        TwoBodyRun r;
        r.Start(s, k == 1, true);
        r.sw.begin = k == 1;  // "начать" with "численно": retarded positions
        EXPECT_EQ(r.kodVgr, k == 1 ? 1 : 0);
        RunUntil(r, [&] { return r.Nobor >= 1; }, 20000);
        r.BeginInterval(false, true);
        RunUntil(r, [&] { return r.Nobor >= 4; }, 40000);
        ASSERT_TRUE(r.EndInterval(k == 1, true, drift[k]));
    }
    // Within the measurement's resolution the drifts are those of the Newtonian run, and both are nil.
    for (const TwoBodyRun::Drifts& d : drift) {
        EXPECT_LT(std::fabs(d.dEks), 1e-6);
        EXPECT_LT(std::fabs(d.dAlfaP), 1e-3);
        EXPECT_LT(std::fabs(d.dRsr), 100.0);  // m per year, against an axis of 3.8e8 m
        EXPECT_LT(std::fabs(d.dP), 20.0);     // s per year, at a period resolution of 0.6 s
    }
    EXPECT_NEAR(drift[1].dEks, drift[0].dEks, 1e-7);
    EXPECT_NEAR(drift[1].dRsr, drift[0].dRsr, 5.0);
}

TEST(TwoBodyRun, AnalyticForceWidensTheOrbitAsTheEnergyBalanceSays)
{
    StartUp();
    TwoBodySetupInput in = MoonEarth();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(in, setup));
    const double m1 = setup.m1, m2 = setup.m2, M = m1 + m2;
    const double a = (1 + m1 / m2) * 384.4e6;
    const double v1 = m2 / M * std::sqrt(kG * M / a);  // m1's circular speed about the barycentre
    const double dadt = 2 * v1 * v1 / kC;               // of the relative orbit
    const double expected = m2 / M * dadt * 31557600;   // of m1's axis about the barycentre, per year

    TwoBodyStart s = MoonStart();
    s.dT0 = 600;
    TwoBodyRun r;
    r.Start(s, true, false);
    r.sw.begin = true;
    r.sw.ft = FtSource::Analytic;
    RunUntil(r, [&] { return r.Nobor >= 1; }, 1000);
    r.BeginInterval(false, false);
    const double tBegin = r.Tmod;
    RunUntil(r, [&] { return r.Tmod - tBegin >= 10 * 31557600.0; }, 100000);
    TwoBodyRun::Drifts d;
    ASSERT_TRUE(r.EndInterval(true, false, d));
    EXPECT_NEAR(d.dRsr, expected, 0.03 * expected);
    EXPECT_GT(d.dP, 0);
}

// PSR B1913+16: the published masses, eccentricity and period.
TEST(TwoBodyRun, DelaysFollowTheBinaryPulsarTimingFormulas)
{
    StartUp();
    const double mSol = Main.mSol;
    const double m1 = 1.4398 * mSol, m2 = 1.3886 * mSol, M = m1 + m2, e = 0.6171334, Pb = 27906.9795;
    const double a = std::cbrt(kG * M * (Pb / (2 * M_PI)) * (Pb / (2 * M_PI)));
    TwoBodySetupInput in;
    in.m1Sol = 1.4398;
    in.m2Sol = 1.3886;
    in.Eks1 = e;
    in.AlfaP1 = 292.54;
    in.AlfaL1 = 292.54 + 180;
    in.AlfaU1 = 0;
    in.R1 = a * m2 / M / 1e6;
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(in, setup));

    const double meanV = kG * m2 * m2 / (2 * M * a * kC * kC);
    const double meanM = kG * m2 / (a * kC * kC);
    const double gammaE = e * (Pb / (2 * M_PI)) * (kG * m2 / (a * kC * kC)) * (m1 + 2 * m2) / M;

    TwoBodyStart s;
    s.dT0 = 0.25;
    s.StepDiv = 10;
    s.NC0 = 200;
    s.dAlfa = 1;
    TwoBodyExtraSettings.kGrafSTO = 1;
    TwoBodyExtraSettings.MSTO = 1;
    TwoBodyRun r;
    r.Start(s, false, true);
    ASSERT_TRUE(r.DivisorsOk());

    // The mean rates over the revolution from the first to the second periastron ("dTv/P1", "dTm/P1").
    const TwoBodyPrint* lines = nullptr;
    for (int i = 0; i < 20000 && !lines; ++i) {
        ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
        ASSERT_EQ(r.OutputPoint(), TwoBodyStatus::Ok);
        r.points.clear();
        for (const TwoBodyPrint& p : r.prints)
            if (p.kind == TwoBodyPrint::Kind::DelayLines)
                lines = &p;
        if (!lines)
            r.prints.clear();
    }
    ASSERT_NE(lines, nullptr);
    EXPECT_FALSE(lines->p2);
    EXPECT_NEAR(lines->v[2] / meanV, 1, 1e-4);
    EXPECT_NEAR(lines->v[3] / meanM, 1, 1e-4);
    r.prints.clear();

    // With the means subtracted, dTv + dTm is the Einstein delay gamma sin E plus a constant.
    r.extra.SrSTO = meanV;
    r.extra.SrOTO = meanM;
    const double start = r.Tmod;
    double lo = 1e300, hi = -1e300;
    while (r.Tmod - start < Pb) {
        ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
        ASSERT_EQ(r.OutputPoint(), TwoBodyStatus::Ok);
        r.points.clear();
        r.prints.clear();
        const Vec rel{r.X[1] - r.X[0], r.Y[1] - r.Y[0], r.Z[1] - r.Z[0]};
        const Vec vrel{r.VX[1] - r.VX[0], r.VY[1] - r.VY[0], r.VZ[1] - r.VZ[0]};
        const double R = norm(rel);
        const double E = std::atan2(dot(rel, vrel) / (e * std::sqrt(kG * M * a)), (1 - R / a) / e);
        const double residual = r.dTv + r.dTm - gammaE * std::sin(E);
        lo = std::min(lo, residual);
        hi = std::max(hi, residual);
    }
    EXPECT_LT(hi - lo, 1e-4 * gammaE);
}

// The received pulse rate counts the pulses emitted in the elapsed model time: outside and inside the
// finer-step windows it differs from 1/P0 only by the Doppler factor of m1's radial velocity.
TEST(TwoBodyRun, ReceivedPulseRateInsideAndOutsideTheFinerStepWindows)
{
    StartUp();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
    TwoBodyExtraSettings.kGrafImp = 1;
    TwoBodyExtraSettings.MImp = 1e-9;
    TwoBodyRun r;
    r.Start(MoonStart(), false, true);
    const double vMax = 1100;  // m/s, above m1's speed about the barycentre
    int inside = 0, outside = 0;
    while (r.Nobor < 1) {
        ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
        const bool fine = r.dT < r.dT0;  // the step just made was a finer one
        r.points.clear();
        ASSERT_EQ(r.OutputPoint(), TwoBodyStatus::Ok);
        ASSERT_EQ(r.points.size(), 1u);
        const TwoBodyPlotPoint& p = r.points.front();
        EXPECT_EQ(p.series, PlotSeries::Imp);
        const double rateChange = (p.y - 4) * 1e-9;
        ASSERT_LE(std::fabs(rateChange), r.SrImp * vMax / kC) << r.Tmod << (fine ? " inside" : " outside");
        ++(fine ? inside : outside);
        r.points.clear();
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
}

// "+0" with "начать": the second periastron from then on takes the references, moves the interval's start
// there and puts the measured orbit into the given boxes; the extremes of that revolution are printed, and
// with the delays counted from the plane of the sky the next crossing prints the "P2" delay lines.
TEST(TwoBodyRun, PlusZeroExtremesAndDelayLines)
{
    StartUp();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
    TwoBodyExtraSettings.kGrafVY = 1;
    TwoBodyExtraSettings.MVY = 1e5;
    TwoBodyExtraSettings.kGrafSTO = 1;
    TwoBodyExtraSettings.MSTO = 1;
    TwoBodyExtraSettings.kodDelay = 1;
    TwoBodyRun r;
    r.Start(MoonStart(), false, true);
    RunUntil(r, [&] { return r.Nobor >= 1; }, 20000);
    r.sw.plusZero = true;
    r.BeginInterval(true, false);
    EXPECT_EQ(r.Nobor, 0);
    EXPECT_EQ(r.kodVgr, 0);
    std::vector<TwoBodyPrint> prints;
    double tSecond = 0;
    for (int i = 0; i < 40000 && !(r.Nobor == 2 && prints.size() >= 3); ++i) {
        const int32_t before = r.Nobor;
        ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
        r.points.clear();
        prints.insert(prints.end(), r.prints.begin(), r.prints.end());
        r.prints.clear();
        if (before < 2 && r.Nobor == 2) {
            tSecond = r.Tnach;
            const auto shown = [&](TwoBodyBox b) { return (r.shown >> static_cast<int>(b)) & 1u; };
            EXPECT_TRUE(shown(TwoBodyBox::Text7) && shown(TwoBodyBox::Text10) && shown(TwoBodyBox::Text37));
            EXPECT_EQ(r.box[static_cast<int>(TwoBodyBox::Text10)], ShownRound(r.RsrRef / 1e6, 6));  // rounded, not cut
            EXPECT_EQ(r.EksRef, r.apse.Eks);
            EXPECT_EQ(r.RsrRef, r.apse.Rv);
        }
    }
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(prints[0].kind, TwoBodyPrint::Kind::RedLine);
    EXPECT_DOUBLE_EQ(prints[0].x, tSecond / r.set.MT);
    EXPECT_EQ(prints[1].kind, TwoBodyPrint::Kind::Extremes);
    const double vMax = 1100, rMax = 1.06 * 384.4e6 / kC;
    EXPECT_TRUE(prints[1].v[0] < -900 && prints[1].v[0] > -vMax) << prints[1].v[0];
    EXPECT_TRUE(prints[1].v[1] > 900 && prints[1].v[1] < vMax) << prints[1].v[1];
    EXPECT_TRUE(prints[1].v[2] < -0.9 * rMax && prints[1].v[2] > -rMax) << prints[1].v[2];
    EXPECT_TRUE(prints[1].v[3] > 0.9 * rMax && prints[1].v[3] < rMax) << prints[1].v[3];
    EXPECT_EQ(prints[2].kind, TwoBodyPrint::Kind::DelayLines);
    EXPECT_TRUE(prints[2].p2);
    EXPECT_GT(prints[2].v[2], 0);  // dTv per second of the count
}

TEST(TwoBodyRun, FaultsKeepTheStateBeforeThem)
{
    StartUp();
    TwoBodySetupResult setup;
    ASSERT_TRUE(TwoBodySetUp(MoonEarth(), setup));
    TwoBodyRun r;
    TwoBodyStart s = MoonStart();
    r.Start(s, false, true);
    // Zero divisors are found before any step.
    for (auto spoil : {+[](TwoBodyRun& x) { x.Vgr = 0; }, +[](TwoBodyRun& x) { x.StepDiv = 0; },
                       +[](TwoBodyRun& x) {
                           x.sw.plotEks = true;
                           x.set.scaleEks = 0;
                       },
                       +[](TwoBodyRun& x) {
                           x.extra.kGrafVY = 1;
                           x.extra.MVY = 0;
                       }}) {
        TwoBodyRun copy = r;
        spoil(copy);
        EXPECT_FALSE(copy.DivisorsOk());
    }
    ASSERT_EQ(r.RunToOutput(), TwoBodyStatus::Ok);
    // "начать" with m1 at rest: the step gives no finite state and is not kept.
    r.sw.begin = true;
    r.Yint[10] = r.Yint[11] = r.Yint[12] = 0;
    const auto before = r.Yint;
    const double t = r.Tmod;
    const int16_t n = r.Nstep;
    EXPECT_EQ(r.Step(), TwoBodyStatus::Fault);
    EXPECT_EQ(r.Yint, before);
    EXPECT_EQ(r.Tmod, t);
    EXPECT_EQ(r.Nstep, n);
    // A zero starting energy is a fault of the output point.
    r.E0sys = 0;
    EXPECT_EQ(r.OutputPoint(), TwoBodyStatus::Fault);
    // "закончить" at once after "начать": a zero interval.
    r.BeginInterval(false, true);
    TwoBodyRun::Drifts d;
    EXPECT_FALSE(r.EndInterval(false, true, d));
}

}  // namespace
