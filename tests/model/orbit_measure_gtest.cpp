// The orbit measurement on a Sun-Mercury two-body run, forward and backward in time: the count of the
// records, perihelion and aphelion alternating with their revolution numbers, the time of each passage
// against the Kepler orbit, and the measured elements against the elements the run started from; the
// mean of two longitudes across 0 degrees; the energy and momentum of a Newtonian run.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/orbit_measure.h"
#include "model/run_loop.h"
#include "model/run_output.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "tests/model/initial_state.h"
#include "tests/support/gtest_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

// Mercury's orbit (ecliptic of the run), started at mean anomaly 120 degrees.
struct Orbit {
    double a = 0.387098 * 149597870691.0, e = 0.20563, i = 7.005 * kDeg, node = 48.331 * kDeg,
           peri = 77.456 * kDeg, m0 = 120 * kDeg;
};

// Heliocentric position and velocity from the elements (the two-body problem with mu), written into slot 1
// of the initial data.
void StartOnOrbit(const Orbit& o, double mu)
{
    double E = o.m0;
    for (int k = 0; k < 50; ++k) E -= (E - o.e * std::sin(E) - o.m0) / (1 - o.e * std::cos(E));
    const double n = std::sqrt(mu / (o.a * o.a * o.a)), q = std::sqrt(1 - o.e * o.e);
    const double px = o.a * (std::cos(E) - o.e), py = o.a * q * std::sin(E);
    const double f = n * o.a / (1 - o.e * std::cos(E));
    const double vx = -f * std::sin(E), vy = f * q * std::cos(E);
    const double w = o.peri - o.node;
    const double cw = std::cos(w), sw = std::sin(w), cn = std::cos(o.node), sn = std::sin(o.node);
    const double ci = std::cos(o.i), si = std::sin(o.i);
    auto rotate = [&](double x, double y, double& X, double& Y, double& Z) {
        const double x1 = cw * x - sw * y, y1 = sw * x + cw * y;  // in the plane, from the node
        X = cn * x1 - sn * ci * y1;
        Y = sn * x1 + cn * ci * y1;
        Z = si * y1;
    };
    rotate(px, py, Main.X0[1], Main.Y0[1], Main.Z0[1]);
    rotate(vx, vy, Main.VX0[1], Main.VY0[1], Main.VZ0[1]);
}

struct Passage {
    OrbitRecord record;
    bool perihelion;
};

// A run of the Sun and Mercury alone from 1 January 1801 with the run set-up, the loop and the
// measurement, until the end year; the records from the third perihelion on.
std::vector<Passage> RunMercury(const Orbit& o, bool backward, int32_t godEnd, double& period)
{
    FreshSharedState();
    MassJPL();
    Main.gamma = 6.67259e-11;
    std::array<bool, 11> ticked{};
    ticked[0] = ticked[1] = true;
    SetBodySwitches(ticked);
    const double mu = Main.gamma * (Main.mPl[0] + Main.mPl[1]);
    period = 2 * kPi * std::sqrt(o.a * o.a * o.a / mu);
    for (int b = 0; b <= 13; ++b) {  // the bodies left out rest far apart
        Main.X0[b] = 1e13 * b;
        Main.Y0[b] = -2e13;
        Main.Z0[b] = 3e13 * b;
        Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
    }
    Main.X0[0] = Main.Y0[0] = Main.Z0[0] = 0;
    StartOnOrbit(o, mu);
    Main.JDstart = Main.JD0 = 2378861.5;
    Stat.ParOrb0(1, 1) = o.peri;
    Stat.ParOrb0(2, 1) = o.node;
    Stat.ParOrb0(3, 1) = o.i;
    Stat.ParOrb0(4, 1) = o.e;
    Stat.ParOrb0(5, 1) = o.a;
    Main.kodDX = 1;

    RunSettings s;
    s.object = 1;
    s.backward = backward;
    s.godEnd = godEnd;
    EXPECT_FALSE(CheckRunSettings(s).refused);
    EXPECT_TRUE(StartRun(s));
    BuildRunState(s);
    RunSw = RunSwitches{};
    StartMeasurement();

    std::vector<Passage> out;
    RunLoopHooks hooks;
    hooks.measureStep = [&] {
        const MeasureResult r = MeasureOrbit(RunSw.renew);
        if (r.apsis && Stat.Nobor > 2) out.push_back({r.record, r.perihelion});
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::EndYear);
    return out;
}

// Two years each way: six perihelia and six aphelia from the third perihelion on, each dated within two
// fine steps after the passage of the Kepler orbit, each giving the elements the run started from.
TEST(OrbitMeasurement, SunMercuryRecordsForwardAndBackward)
{
    const Orbit o;
    for (bool backward : {false, true}) {
        double T = 0;
        const std::vector<Passage> recs = RunMercury(o, backward, backward ? 1799 : 1802, T);
        ASSERT_EQ(recs.size(), 12u) << (backward ? "backward" : "forward");
        // Time of the first perihelion counted, in the run's direction.
        const double first = backward ? o.m0 / (2 * kPi) * T : (1 - o.m0 / (2 * kPi)) * T;
        const double sign = backward ? -1 : 1;
        for (std::size_t j = 0; j < recs.size(); ++j) {
            const Passage& p = recs[j];
            const int k = 3 + int(j / 2);
            SCOPED_TRACE(testing::Message() << (backward ? "backward" : "forward") << " record " << j);
            EXPECT_EQ(p.record.nobor, k);
            EXPECT_EQ(p.perihelion, j % 2 == 0);
            const double expected = first + (k - 1) * T + (p.perihelion ? 0 : T / 2);
            const double late = sign * p.record.tgz - expected;
            EXPECT_GE(late, -0.01);
            EXPECT_LE(late, 7.3);  // found at the first fine step after the turn
            EXPECT_NEAR(p.record.alfaP, o.peri / kDeg, 2.0 / 3600);
            EXPECT_NEAR(p.record.alfaU, o.node / kDeg, 2.0 / 3600);
            EXPECT_NEAR(p.record.betta, o.i, 1e-6);
            EXPECT_NEAR(p.record.eks, o.e, 1e-8);
            EXPECT_NEAR(p.record.rv, o.a, 1e-9 * o.a);
            EXPECT_NEAR(p.record.period, T / 86400, 1e-4);
        }
        // The planned number of records is never negative.
        EXPECT_GT(Stat.NP1max, 0);
    }
}

TEST(OrbitMeasurement, MeanLongitudeAcrossZero)
{
    const struct {
        double previous, current, mean;
    } rows[] = {{359.8, 0.3, 0.05}, {0.3, 359.8, 0.05}, {359.2, 0.1, 359.65}, {10, 12, 11}, {200, 190, 195}};
    for (const auto& r : rows) EXPECT_NEAR(MeanLongitude(r.previous, r.current), r.mean, 1e-9) << r.previous;
}

// The energy and the angular momentum of a Newtonian run of the Sun and nine planets (the refined check:
// the mutual potential energy of the planets and the momentum about the centre of mass) stay within
// 1e-8 per cent of their values at the start over a year, in either direction of time.
TEST(EnergyCheck, NewtonianRunKeepsEnergyAndMomentum)
{
    for (bool backward : {false, true}) {
        FreshSharedState();
        LoadInitialState();
        std::array<bool, 11> ticked{};
        for (int b = 0; b <= 9; ++b) ticked[b] = true;
        SetBodySwitches(ticked);
        Main.kodDX = 1;
        Main.flagEfull = 1;
        RunSettings s;
        s.backward = backward;
        s.energy = true;
        s.godEnd = backward ? 1800 : 1801;
        ASSERT_FALSE(CheckRunSettings(s).refused);
        ASSERT_TRUE(StartRun(s));
        BuildRunState(s);
        RunSw = RunSwitches{};
        StartMeasurement();
        double worstE = 0, worstM = 0;
        RunLoopHooks hooks;
        hooks.measureStep = [] { MeasureOrbit(true); };
        hooks.outputInterval = [&] {
            SystemEnergy();
            worstE = std::max(worstE, std::fabs(EnergyPercent()));
            worstM = std::max(worstM, std::fabs(MomentumPercent()));
            return true;
        };
        EXPECT_EQ(RunLoop(hooks), RunEnd::EndYear);
        EXPECT_GT(Main.Tmod, 300 * 86400.0);
        EXPECT_LT(worstE, 1e-8) << "per cent";
        EXPECT_LT(worstM, 1e-8) << "per cent";
        EXPECT_GT(worstE, 0.0);  // the check does measure something
    }
}

}  // namespace
