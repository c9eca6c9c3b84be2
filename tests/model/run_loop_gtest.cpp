// The run loop: the Runge-Kutta step against the Kepler period, time and date, centring, the ends of a
// run, a failed step, and the stored history of positions.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "model/run_loop.h"
#include "model/run_output.h"
#include "model/run_switches.h"
#include "tests/model/extended_run.h"
#include "tests/model/model_fixture.h"
#include "tests/support/gtest_support.h"

namespace {

using model_fixture::kB;

// Exactly n steps: the loop stops at its first output interval.
RunEnd Steps(int n, const RunLoopHooks& hooks = {})
{
    Main.NC0 = static_cast<int16_t>(n);
    Main.Nstep = 0;
    Main.kodStop = 1;
    return RunLoop(hooks);
}

// A Sun and one planet (mass ratio of Mercury) on an orbit of eccentricity e about their barycentre,
// starting at perihelion; the other bodies rest far away, out of every pair. Returns the period.
double KeplerPair(double e)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    std::array<bool, 11> ticked{};
    ticked[0] = ticked[1] = true;
    SetBodySwitches(ticked);
    const double m0 = Main.mPl[0], m1 = Main.mPl[1], mu = Main.gamma * (m0 + m1);
    const double a = 0.387 * 1.495978707e11;
    const double rp = a * (1 - e), vp = std::sqrt(mu * (1 + e) / rp);
    for (int b = 0; b < kB; ++b) {
        Main.X[b] = 1e13 * b;
        Main.Y[b] = -2e13;
        Main.Z[b] = 3e13 * b;
        Main.VX[b] = Main.VY[b] = Main.VZ[b] = 0;
    }
    const double f0 = m1 / (m0 + m1), f1 = m0 / (m0 + m1);
    Main.X[0] = -f0 * rp;
    Main.X[1] = f1 * rp;
    Main.Y[0] = Main.Y[1] = Main.Z[0] = Main.Z[1] = 0;
    Main.VY[0] = -f0 * vp;
    Main.VY[1] = f1 * vp;
    model_fixture::BodiesToState();
    RunSw.Xsol0 = false;
    RunSw.measure = false;
    return 2 * 3.14159265358979323846 * std::sqrt(a * a * a / mu);
}

double RelativeDistanceFromStart(double rp)
{
    const double dx = Main.X[1] - Main.X[0] - rp, dy = Main.Y[1] - Main.Y[0], dz = Main.Z[1] - Main.Z[0];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

TEST(RungeKutta, KeplerPairReturnsAfterOnePeriodWithFourthOrderError)
{
    const double e = 0.2;
    double err[2] = {};
    const int steps[2] = {500, 1000};
    for (int run = 0; run < 2; ++run) {
        const double period = KeplerPair(e);
        const double rp = Main.X[1] - Main.X[0];
        Main.dT = period / steps[run];
        ASSERT_EQ(Steps(steps[run]), RunEnd::Stopped);
        EXPECT_NEAR(Main.Tmod, period, 1e-6 * period);
        err[run] = RelativeDistanceFromStart(rp);
        EXPECT_LT(err[run], 1e-6 * rp) << steps[run] << " steps";
    }
    const double ratio = err[0] / err[1];
    EXPECT_GT(ratio, 12.0);  // h^4: halving the step divides the error by about 16
    EXPECT_LT(ratio, 20.0);
}

TEST(RungeKutta, KeepsTheAveragedStageAccelerations)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.measure = false;
    ASSERT_EQ(Steps(1), RunEnd::Stopped);
    for (int b = 0; b < kB; ++b) {
        for (int x = 0; x < 3; ++x) {
            const int i = 33 + 11 * x + b;
            EXPECT_DOUBLE_EQ(Main.Fint[i], (Main.Fint1[i] + 2 * Main.Fint2[i] + 2 * Main.Fint3[i] + Main.Fint4[i]) / 6);
        }
        EXPECT_EQ(Main.AX[b], Main.Fint[33 + b]);
        EXPECT_EQ(Main.AZ[b], Main.Fint[55 + b]);
        EXPECT_EQ(Main.X[b], Main.Yint[b]);
    }
    EXPECT_EQ(Main.dTstage, 3600);
    EXPECT_EQ(Main.Trk, 3600);  // the last stage, taken from the start of the step
    EXPECT_DOUBLE_EQ(Main.Vpl, std::hypot(Main.VX[1], Main.VY[1], Main.VZ[1]));
}

// The model's sums keep its state to the scheme's own accuracy: a Newtonian run of 40 000 fine steps, paused
// every 1000 (an output interval), puts every planet where the same scheme worked in long double puts it.
// With the Sun as the centre to 1.5e-16 of its distance from the Sun (Mercury some 2.4e-6 m off, 2e-3 m
// with rounded sums, 3e-5 m with the low parts dropped at every pause); with the centre of mass, whose
// subtraction moves every body, to 2e-15. The steps made one call at a time (RungeKuttaStep, which centres
// nothing) keep it the same way; so does a run whose direction of time turns at a pause (ReverseTime), the
// low parts turned with the velocities (Mercury 2e-5 m off with them not turned).
TEST(RungeKutta, FineStepsKeepTheSchemeWithoutRoundOff)
{
    struct Case {
        const char* centre;
        bool cm;
        bool oneByOne;  // RungeKuttaStep calls, not the run loop
        bool turned;    // the direction of time turned at the first pause (ReverseTime)
        double bound;   // a planet's miss of the long double run, in its distance from the Sun
    };
    const Case cases[] = {{"the Sun", false, false, false, 1.5e-16},
                          {"the centre of mass", true, false, false, 2e-15},
                          {"nothing", false, true, false, 4e-16},
                          {"the Sun, time turned at the first pause", false, false, true, 1.5e-16}};
    const int batches = 40, batch = 1000;
    const double h = 60;
    for (const Case& c : cases) {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.measure = false;
        RunSw.endAtYear = false;
        RunSw.Xsol0 = !c.cm;
        RunSw.Xcm0 = c.cm;
        Main.Nvyb = -1;  // no chosen body, whose fine step near longitude 0 would change the step
        Main.dT0 = Main.dT = h;
        ExtendedRun ext(c.cm);
        for (int n = 0; n < batches; ++n) {
            if (c.oneByOne)
                for (int i = 0; i < batch; ++i) ASSERT_TRUE(RungeKuttaStep());
            else
                ASSERT_EQ(Steps(batch), RunEnd::Stopped);  // a pause between the batches
            for (int i = 0; i < batch; ++i) ext.Step(h);
            if (c.turned && n == 0) {
                ReverseTime(static_cast<int16_t>(-Main.Napr));
                ext.Reverse();
            }
        }
        for (int b = 1; b <= 9; ++b) {
            const double r = std::hypot(Main.X[b] - Main.X[0], Main.Y[b] - Main.Y[0], Main.Z[b] - Main.Z[0]);
            EXPECT_LT(ext.Apart(b), c.bound * r) << "body " << b << " centred on " << c.centre;
        }
    }
}

// A step made one call at a time (RungeKuttaStep) starts with the low parts of the state only while Main.Yint
// holds the very state they belong to. A state set otherwise between two calls, as a load or a window sets
// it (the whole state put back to an earlier one, or one body's velocity changed), starts the next step with
// none: the step is, to the bit, the step of that state without low parts, in the state it makes and in
// that state's own low parts.
TEST(RungeKutta, StateSetBetweenStepsLeavesTheOldLowParts)
{
    const struct {
        const char* change;
        bool load;  // the state of the start put back, else the Earth's velocity changed
    } cases[] = {{"a load puts back the state of the start", true}, {"a window changes one velocity", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.measure = false;
        const std::array<double, 70> start = Main.Yint;
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(RungeKuttaStep());
        double lowSum = 0;
        for (double e : Main.YintLow) lowSum += std::fabs(e);
        ASSERT_GT(lowSum, 0) << "the steps left low parts";
        if (c.load) {
            Main.Yint = start;
            StateToRows(Main.Yint, BodyRowsOf(Main));
        } else {
            Main.VY[3] += 1;
            model_fixture::BodiesToState();
        }
        const MainState set = Main;
        ASSERT_TRUE(RungeKuttaStep());
        const std::array<double, 70> y = Main.Yint;
        const std::array<double, 66> low = Main.YintLow;
        Main = set;
        Main.YintLow = {};  // the same state without low parts
        ASSERT_TRUE(RungeKuttaStep());
        int moved = 0, lowMoved = 0;  // the numbers of the state and of its low parts that differ in a bit
        for (int i = 0; i < 66; ++i) {
            moved += std::memcmp(&y[i], &Main.Yint[i], sizeof(double)) != 0;
            lowMoved += std::memcmp(&low[i], &Main.YintLow[i], sizeof(double)) != 0;
        }
        EXPECT_EQ(moved, 0) << "numbers of the state after the step";
        EXPECT_EQ(lowMoved, 0) << "of its low parts";
    }
}

// The loop carries the state of its steps itself. Every hook after a step sees the state in Yint as in
// X .. VZ; the output interval also sees the start of the last step in Yint0 and its stage accelerations;
// a state the window changes there is the one the next step starts from.
TEST(RunLoop, HooksSeeTheStateOfTheLastStep)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.measure = true;
    Main.NC0 = 2;
    Main.Nstep = 0;
    Main.kodStop = 0;
    std::vector<std::array<double, 66>> seen;  // Yint at every measurement
    std::array<double, 66> changed{};
    int intervals = 0;
    auto sameAsBodies = [](const char* where) {
        const double* rows[6] = {Main.X.data(), Main.Y.data(), Main.Z.data(), Main.VX.data(), Main.VY.data(),
                                 Main.VZ.data()};
        for (int c = 0; c < 6; ++c)
            for (int b = 0; b < kB; ++b) ASSERT_EQ(Main.Yint[11 * c + b], rows[c][b]) << where << " " << c << " " << b;
    };
    RunLoopHooks hooks;
    hooks.measureStep = [&] {
        sameAsBodies("measurement");
        std::array<double, 66> y{};
        for (int i = 0; i < 66; ++i) y[i] = Main.Yint[i];
        seen.push_back(y);
    };
    hooks.outputInterval = [&] {
        ++intervals;
        sameAsBodies("output interval");
        if (seen.size() < 2) {
            ADD_FAILURE() << "an output interval before two steps";
            return false;
        }
        // The last step started from the state the measurement saw after the step before it, or from the
        // state changed at the interval before.
        const std::array<double, 66>& start = intervals == 1 ? seen[seen.size() - 2] : changed;
        for (int i = 0; i < 66; ++i) EXPECT_EQ(Main.Yint0[i], start[i]) << "interval " << intervals << " " << i;
        for (int i = 33; i < 66; ++i)
            EXPECT_DOUBLE_EQ(Main.Fint[i], (Main.Fint1[i] + 2 * Main.Fint2[i] + 2 * Main.Fint3[i] + Main.Fint4[i]) / 6);
        for (int b = 0; b < kB; ++b) EXPECT_EQ(Main.AY[b], Main.Fint[44 + b]);
        if (intervals == 1) {
            // The window sets a new state, here one with every velocity reversed.
            for (int i = 33; i < 66; ++i) Main.Yint[i] = -Main.Yint[i];
            for (int i = 0; i < 66; ++i) changed[i] = Main.Yint[i];
            Main.NC0 = 1;
        } else {
            Main.kodStop = 1;
        }
        return true;
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::Stopped);
    EXPECT_EQ(intervals, 2);
    EXPECT_EQ(seen.size(), 3u);
    sameAsBodies("end");
    EXPECT_NEAR(Main.VY[3], -seen[1][44 + 3], 1e-2 * std::fabs(seen[1][44 + 3]));  // the Earth turned back
}

// A measurement that reads only the bodies (measureSeesBodiesOnly) changes no number of the run: over output
// intervals and changes of the step the state, its keeping, the clock and the step are the same to the bit
// as with the state put into Main before every measurement, and RunStateToMain() gives such a measurement
// the state of the step it measures.
TEST(RunLoop, MeasurementOfTheBodiesOnlyChangesNoNumber)
{
    auto run = [](bool bodiesOnly) {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.measure = true;
        Main.NC0 = 7;
        Main.Nstep = 0;
        Main.kodStop = 0;
        int calls = 0, intervals = 0;
        std::vector<double> seen;
        auto take = [&seen](const auto& a, int n) {
            for (int i = 0; i < n; ++i) seen.push_back(a[std::size_t(i)]);
        };
        RunLoopHooks hooks;
        hooks.measureSeesBodiesOnly = bodiesOnly;
        hooks.measureStep = [&] {
            Main.dT = ++calls % 3 == 0 ? 360 : 3600;
            if (calls % 5 != 0) return;
            if (bodiesOnly) RunStateToMain();
            take(Main.Yint, 66);
            seen.push_back(Main.Vpl);
        };
        hooks.outputInterval = [&] {
            if (++intervals == 4) Main.kodStop = 1;
            return true;
        };
        EXPECT_EQ(RunLoop(hooks), RunEnd::Stopped);
        EXPECT_EQ(calls, 28);
        take(Main.Yint, 66);
        take(Main.Yint0, 66);
        take(Main.Fint, 66);
        take(Main.Fint1, 66);
        take(Main.Fint4, 66);
        for (double v : {Main.Vpl, Main.JD, Main.Tmod, Main.dT, Main.X[3], Main.AZ[5]}) seen.push_back(v);
        return seen;
    };
    const std::vector<double> every = run(false), bodiesOnly = run(true);
    ASSERT_EQ(every.size(), bodiesOnly.size());
    for (std::size_t i = 0; i < every.size(); ++i)
        ASSERT_EQ(std::memcmp(&every[i], &bodiesOnly[i], sizeof(double)), 0) << "value " << i;
}

// With the finite speed off, two days of motion seen from the Sun are the same whatever the system
// velocity; with it on (DX1), the velocity shows.
TEST(RunLoop, SystemVelocityActsOnlyThroughTheFiniteSpeed)
{
    for (int16_t vgr : {0, 1}) {
        std::array<double, 3 * kB> rel[2]{};  // the slots past body 9 stay 0 in both runs
        for (int run = 0; run < 2; ++run) {
            model_fixture::SolarSystem(model_fixture::Jd1801(),
                                       run == 0 ? std::array<double, 3>{0, 0, 0} : std::array<double, 3>{150, -80, 40});
            RunSw.measure = false;
            Main.kodVgr = vgr;
            Main.kodDX = 1;
            ASSERT_EQ(Steps(48), RunEnd::Stopped);
            for (int b = 0; b <= 9; ++b) {
                rel[run][b] = Main.X[b] - Main.X[0];
                rel[run][kB + b] = Main.Y[b] - Main.Y[0];
                rel[run][2 * kB + b] = Main.Z[b] - Main.Z[0];
            }
        }
        double worst = 0;
        for (int i = 0; i < 3 * kB; ++i) worst = std::max(worst, std::fabs(rel[0][i] - rel[1][i]));
        if (vgr == 0)
            EXPECT_LT(worst, 0.01) << "metres";
        else
            EXPECT_GT(worst, 1e3) << "metres";
    }
}

TEST(RunLoop, TimeAndDateForwardAndBackward)
{
    for (int16_t napr : {1, -1}) {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        Main.Napr = napr;
        if (napr < 0) Main.GodEnd = 1700;  // a backward run ends below its end year
        Main.LongRel[1] = 100;             // far from longitude 0, where the step is made finer
        ASSERT_EQ(Steps(3), RunEnd::Stopped);
        EXPECT_EQ(Main.Tmod, 10800);
        EXPECT_EQ(Main.TgZ, napr * 10800.0);
        EXPECT_NEAR(Main.JD, model_fixture::Jd1801() + napr * 3.0 / 24, 1e-9);
        EXPECT_EQ(Main.JD, Main.JDjpl);
        EXPECT_EQ(Main.God, napr == 1 ? 1801 : 1800);
        EXPECT_EQ(Main.Mes, napr == 1 ? 1 : 12);
        EXPECT_NEAR(Main.Den, napr == 1 ? 1.125 : 31.875, 1e-9);
    }
}

// The clock moves by the step that was made, also when the measurement has just chosen another one.
TEST(RunLoop, TimeAdvancesByTheStepMade)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    int calls = 0;
    RunLoopHooks hooks;
    hooks.measureStep = [&] { Main.dT = ++calls == 1 ? 3.6 : 3600; };
    ASSERT_EQ(Steps(3, hooks), RunEnd::Stopped);
    EXPECT_DOUBLE_EQ(Main.Tmod, 3600 + 3.6 + 3600);
    EXPECT_EQ(calls, 3);

    // Without the measurement the step stays, but for the longitude rule above 359 degrees.
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.measure = false;
    Main.LongRel[1] = 359.5;
    ASSERT_EQ(Steps(2, hooks), RunEnd::Stopped);
    EXPECT_DOUBLE_EQ(Main.Tmod, 3603.6);
    EXPECT_DOUBLE_EQ(Main.dT, 3.6);
}

// The date after a long run of mostly fine steps is the start date plus the exact time stepped, forward,
// backward and in a simulator, to within a unit in the last place of the date (4e-5 s): a date that added
// every step to itself lost about 1e-5 s at each 3.6 s step.
TEST(RunLoop, DateIsTheStartPlusTheExactTimeStepped)
{
    struct Case {
        const char* name;
        int16_t napr;
        bool simulator;
    };
    for (const Case& c : {Case{"forward", 1, false}, Case{"backward", -1, false}, Case{"simulator", 1, true}}) {
        SCOPED_TRACE(c.name);
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.endAtYear = false;
        Main.Napr = c.napr;
        Main.LongRel[1] = 100;  // far from longitude 0, where the loop makes the step finer itself
        Main.kodModel = c.simulator ? 0 : 1;
        const double jd0 = Main.JD;
        // The steps as the measurement chooses them near the apsides: 93 fine steps of 3.6 s in 100.
        long double stepped = 0;
        double coming = Main.dT;
        int n = 0;
        double seenBySimulator = 0;
        RunLoopHooks hooks;
        hooks.measureStep = [&] {
            stepped += c.napr * static_cast<long double>(coming);
            coming = Main.dT = ++n % 100 < 93 ? 3.6 : 3600;
        };
        hooks.simulatorStep = [&] {
            seenBySimulator = Main.JD;
            hooks.measureStep();  // the simulator's passes make the same steps
            return true;
        };
        int intervals = 0;
        hooks.outputInterval = [&] {
            if (++intervals == 200) Main.kodStop = 1;
            return true;
        };
        RunSw.measure = !c.simulator;
        Main.NC0 = 1000;
        ASSERT_EQ(RunLoop(hooks), RunEnd::Stopped);
        ASSERT_EQ(n, 200000);
        const long double exact = jd0 + stepped / Main.sekD;
        EXPECT_LT(std::fabs(static_cast<double>((Main.JD - exact) * Main.sekD)), 4e-5);
        EXPECT_EQ(Main.JDjpl, Main.JD);
        if (c.simulator) {
            EXPECT_EQ(seenBySimulator, Main.JD);
        }
        // The signed model time stays the sum of the steps as they were added.
        EXPECT_NEAR(Main.TgZ, static_cast<double>(stepped), 1e-3);
    }
}

TEST(RunLoop, CentresOnTheChosenBody)
{
    struct Case { bool sol, zem, cm; int32_t ncentr; };
    const Case cases[] = {{true, false, false, 0}, {false, true, false, 3}, {true, false, true, 14},
                          {false, false, false, 15}};
    for (const Case& c : cases) {
        model_fixture::SolarSystem(model_fixture::Jd1801(), {10, 20, -5});
        RunSw.Xsol0 = c.sol;
        RunSw.Xzem0 = c.zem;
        RunSw.Xcm0 = c.cm;
        ASSERT_EQ(Steps(2), RunEnd::Stopped);
        EXPECT_EQ(Main.Ncentr, c.ncentr);
        double cx = 0, cy = 0, cz = 0;
        if (c.cm) {
            for (int b = 0; b < kB; ++b) {
                cx += Main.ObjOn[b] * Main.mPl[b] * Main.X[b] / Main.mSum;
                cy += Main.ObjOn[b] * Main.mPl[b] * Main.Y[b] / Main.mSum;
                cz += Main.ObjOn[b] * Main.mPl[b] * Main.Z[b] / Main.mSum;
            }
        } else if (c.ncentr != 15) {
            cx = Main.X[c.ncentr];
            cy = Main.Y[c.ncentr];
            cz = Main.Z[c.ncentr];
        }
        EXPECT_NEAR(std::hypot(cx, cy, cz), 0.0, 1e-3) << c.ncentr;
        if (c.ncentr == 15) {
            EXPECT_EQ(Main.Yint[66], 0.0);
            EXPECT_EQ(Main.Yint[68], 0.0);
        } else {
            EXPECT_GT(std::hypot(Main.Yint[66], Main.Yint[67], Main.Yint[68]), 1e6);  // the centre moved
        }
        for (int b = 0; b < kB; ++b) EXPECT_EQ(Main.Yint[11 + b], Main.Y[b]);
    }
}

TEST(RunLoop, EndsOnEndYearStopAndLackOfWindows)
{
    int outputs = 0, ends = 0, pumps = 0;
    bool windowLeft = true;
    RunLoopHooks hooks;
    hooks.outputInterval = [&] {
        ++outputs;
        return true;
    };
    hooks.pumpEvents = [&] { return ++pumps < 3; };
    hooks.endOfRun = [&](bool w) {
        ++ends;
        windowLeft = w;
    };
    auto reset = [&](double jd) {
        model_fixture::SolarSystem(jd);
        RunSw.measure = false;
        outputs = ends = pumps = 0;
        windowLeft = true;
        Main.NC0 = 10;
    };

    // End year 1999: the first step dated in 2000 ends the run (31 December 1999, 22.5 h, two steps).
    reset(2451543.5 + 22.5 / 24);
    Main.GodEnd = 1999;
    EXPECT_EQ(RunLoop(hooks), RunEnd::EndYear);
    EXPECT_EQ(Main.Tmod, 7200);
    EXPECT_EQ(Main.God, 2000);
    EXPECT_EQ(ends, 1);
    // Unticked, the year passes.
    reset(2451543.5 + 22.5 / 24);
    Main.GodEnd = 1999;
    RunSw.endAtYear = false;
    EXPECT_EQ(RunLoop(hooks), RunEnd::NoWindow);
    EXPECT_FALSE(windowLeft);

    // The pump finds no window at its third call: 30 steps, three outputs.
    reset(model_fixture::Jd1801());
    EXPECT_EQ(RunLoop(hooks), RunEnd::NoWindow);
    EXPECT_EQ(Main.Tmod, 30 * 3600);
    EXPECT_EQ(outputs, 3);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(windowLeft);

    // A stop at the second output: tested before the pump.
    reset(model_fixture::Jd1801());
    hooks.outputInterval = [&] {
        if (++outputs == 2) Main.kodStop = 1;
        return true;
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::Stopped);
    EXPECT_EQ(Main.Tmod, 20 * 3600);
    EXPECT_EQ(pumps, 1);
    EXPECT_TRUE(windowLeft);
    EXPECT_EQ(Main.Nstep, 0);

    // The output work itself finds no window (a stop pending as well): the run ends for lack of one.
    reset(model_fixture::Jd1801());
    hooks.outputInterval = [&] {
        Main.kodStop = 1;
        return false;
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::NoWindow);
    EXPECT_EQ(Main.Tmod, 10 * 3600);
    EXPECT_FALSE(windowLeft);

    // Test mode: the response instead of any step.
    reset(model_fixture::Jd1801());
    Main.flagTest = 1;
    int responses = 0;
    hooks.testMode = [&] { ++responses; };
    EXPECT_EQ(RunLoop(hooks), RunEnd::TestMode);
    EXPECT_EQ(responses, 1);
    EXPECT_EQ(Main.Tmod, 0);
    EXPECT_EQ(ends, 1);
}

// "текст теста": the pair tables and test lines are filled for the steps whose result is shown (the last
// step of an output interval that the window will show, the step that ends the run at a stop asked for
// or at the end year), and for every step where no window says when it shows; every step reaches the
// test display. Ten steps an interval.
TEST(RunLoop, TestTablesFilledForTheStepsShown)
{
    struct Case {
        const char* what;
        bool window;          // a showComing hook
        int showAt;           // the interval whose last step it announces as shown (0: none)
        int stopAtPump;       // the pump that asks for a stop (0: none)
        bool endYear;         // the end year ends the run at its 25th step
        std::vector<int> steps;  // the steps (from 1) that fill the tables
        int last;             // the run's last step
        int asks;             // the calls of showComing
    };
    const Case cases[] = {
        {"no window", false, 0, 2, false, {}, 30, 0},
        {"a show at the second interval, a stop asked at the second pump", true, 2, 2, false, {20, 30}, 30, 2},
        {"nothing shown, a stop asked at the first pump", true, 0, 1, false, {20}, 20, 1},
        {"nothing shown, the end year", true, 0, 0, true, {25}, 25, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.measure = false;
        RunSw.testText = true;
        Main.NC0 = 10;
        Main.GodEnd = 1801;
        RunSw.endAtYear = c.endYear;
        if (c.endYear) Main.JDjpl = Main.JD = DateToJD(1, 1, 1802) - 24.5 * 3600 / Main.sekD;
        int pumps = 0, intervals = 0, displays = 0, asked = 0;
        std::vector<int> filled;
        RunLoopHooks hooks;
        hooks.outputInterval = [&] { return ++intervals > 0; };
        hooks.pumpEvents = [&] {
            if (++pumps == c.stopAtPump) Main.kodStop = 1;
            return true;
        };
        if (c.window)
            hooks.showComing = [&] {
                ++asked;
                return intervals + 1 == c.showAt;
            };
        hooks.testDisplay = [&](bool tables) {
            ++displays;
            if (tables) filled.push_back(static_cast<int>(std::lround(Main.Tmod / Main.dT)) + 1);
        };
        std::vector<int> expected = c.steps;
        for (int s = 1; !c.window && s <= c.last; ++s) expected.push_back(s);
        RunLoop(hooks);
        EXPECT_EQ(std::lround(Main.Tmod / Main.dT), c.last);
        EXPECT_EQ(displays, c.last);
        EXPECT_EQ(filled, expected);
        EXPECT_EQ(asked, c.asks);
    }
    RunSw = RunSwitches{};
}

// The end year ends the run at the first step whose date, in the run's own calendar, falls in the year
// after it (before it, backward): in every calendar, with days from midnight and from noon, with steps of
// several lengths, the fine step among them.
TEST(RunLoop, EndYearAtTheFirstStepDatedInTheNextYear)
{
    struct Case {
        int16_t kodKal;
        double hday;
        int16_t napr;
        double dT;
    };
    const Case cases[] = {{0, 0, 1, 3600}, {0, 12, 1, 3600}, {1, 0, 1, 3600}, {1, 12, 1, 1234.5}, {2, 0, 1, 3600},
                          {0, 0, -1, 3600}, {0, 12, -1, 3600}, {1, 0, -1, 977}, {2, 12, -1, 3600}, {0, 0, 1, 3.6},
                          {2, 0, -1, 3.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kodKal " << c.kodKal << " Hday " << c.hday << " Napr " << c.napr << " dT "
                                        << c.dT);
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.measure = false;
        Main.kodKal = c.kodKal;
        Main.Hday = c.hday;
        Main.Napr = c.napr;
        Main.dT = Main.dT0 = c.dT;
        Main.GodEnd = 1801;
        Main.LongRel[1] = 180;  // far from the fine step of the last degree
        // Start about 40 steps before the new year (forward: of 1802; backward: of 1801).
        const double target = DateToJD(1, 1, c.napr > 0 ? 1802 : 1801);
        Main.JDjpl = Main.JD = target - c.napr * 40.3 * c.dT / Main.sekD;
        Main.NC0 = 30000;
        Main.kodStop = 1;  // a run that misses the year stops at its first output
        ASSERT_EQ(RunLoop({}), RunEnd::EndYear);
        // This step's date is in the new year (forward) or before GodEnd (backward); the step before is not.
        JDToDate(Main.JD);
        EXPECT_TRUE(EndYearPassed(Main.God, Main.GodEnd, Main.Napr)) << Main.God;
        JDToDate(Main.JD - c.napr * c.dT / Main.sekD);
        EXPECT_FALSE(EndYearPassed(Main.God, Main.GodEnd, Main.Napr)) << Main.God;
        EXPECT_LE(Main.Tmod, 41.3 * c.dT + Main.sekD / 2);  // within half a day of the calendar's new year
    }
}

// A simulator puts the bodies in place of the step; its centre of mass leaves body 10 out, and a
// simulator that asks to stop ends the run before the centring and the clock.
TEST(RunLoop, SimulatorStepsInPlaceOfTheModel)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    Main.kodModel = 0;
    Main.ObjOn[10] = 1;
    Main.mPl[10] = Main.mPl[0];  // heavy enough to move the centre if it were counted
    Main.mSum = 0;
    for (int b = 0; b <= 9; ++b) Main.mSum += Main.ObjOn[b] * Main.mPl[b];
    RunSw.Xsol0 = false;
    RunSw.Xcm0 = true;
    RunSw.measure = false;
    int calls = 0;
    RunLoopHooks hooks;
    hooks.simulatorStep = [&] {
        ++calls;
        for (int b = 0; b < kB; ++b) {
            Main.X[b] = 1e11 * b + 1e9 * calls;
            Main.Y[b] = -5e10 * b;
            Main.Z[b] = 0;
        }
        return calls < 3;
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::Stopped);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Main.Tmod, 2 * 3600);  // the third pass ended before its clock
    double cx = 0;
    // After the second pass: the centre of bodies 0..9 is at the origin.
    for (int b = 0; b <= 9; ++b) cx += Main.ObjOn[b] * Main.mPl[b] * (1e11 * b + 2e9 - Main.Yint[66]);
    EXPECT_NEAR(cx / Main.mSum, 0.0, 1e-3);
    EXPECT_EQ(Main.X[0], 3e9);  // the third placing stays uncentred
}

TEST(RunLoop, RefusesToRunInsideItselfButHandsOverAtItsEnd)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunEnd inner = RunEnd::EndYear, next = RunEnd::EndYear;
    bool handedOver = false;
    RunLoopHooks hooks;
    hooks.outputInterval = [&] {
        inner = RunLoop({});
        return true;
    };
    hooks.endOfRun = [&](bool) {
        if (handedOver) return;
        handedOver = true;
        Main.kodStop = 1;
        next = RunLoop({});  // the next run of a series starts inside the end of the previous one
    };
    EXPECT_EQ(Steps(1, hooks), RunEnd::Stopped);
    EXPECT_EQ(inner, RunEnd::Busy);
    EXPECT_EQ(next, RunEnd::Stopped);
    EXPECT_FALSE(RunLoopActive());
}

TEST(RunLoop, FailedStepShowsTheMessageAndKeepsTheStateBeforeIt)
{
    CoreMessages log;
    model_fixture::SolarSystem(model_fixture::Jd1801());
    ASSERT_EQ(Steps(2), RunEnd::Stopped);
    // Body 2 put onto body 1: the pull of the pair is not a number.
    Main.Yint[2] = Main.Yint[1];
    Main.Yint[13] = Main.Yint[12];
    Main.Yint[24] = Main.Yint[23];
    const auto before = Main.Yint;
    const auto accel = Main.AX;
    int ends = 0;
    RunLoopHooks hooks;
    hooks.endOfRun = [&](bool) { ++ends; };
    EXPECT_EQ(Steps(5, hooks), RunEnd::Fault);
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Ошибка решения уравнений");
    EXPECT_EQ(log.titles[0], "Orvane7m");
    EXPECT_EQ(ends, 1);
    for (int i = 0; i < 66; ++i) EXPECT_EQ(Main.Yint[i], before[i]) << i;
    EXPECT_EQ(Main.X[1], before[1]);
    EXPECT_EQ(Main.AX, accel);
    EXPECT_EQ(Main.Tmod, 7200);
    EXPECT_NEAR(Main.JD, model_fixture::Jd1801() + 2.0 / 24, 1e-9);

    // A zero step divisor met by the longitude rule fails before the next step is made.
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.measure = false;
    Main.StepDiv = 0;
    Main.LongRel[1] = 359.9;
    EXPECT_EQ(Steps(5), RunEnd::Fault);
    EXPECT_EQ(Main.Tmod, 3600);
    for (int i = 0; i < 66; ++i) EXPECT_TRUE(std::isfinite(Main.Yint[i]));
    EXPECT_EQ(log.texts.size(), 2u);

    // A centre of mass without any included mass: the step is taken back.
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.Xcm0 = true;
    Main.mSum = 0;
    const auto start = Main.Yint;
    EXPECT_EQ(Steps(5), RunEnd::Fault);
    EXPECT_EQ(Main.Tmod, 0);
    for (int i = 0; i < 66; ++i) EXPECT_EQ(Main.Yint[i], start[i]) << i;
    EXPECT_EQ(log.texts.size(), 3u);
}

// What a reader of Main sees of the last step made, by name: the state, the kept accelerations, the speed
// of the chosen body, the step's own keeping and the clock.
std::vector<std::pair<std::string, std::vector<double>>> LastStepView()
{
    const MainState& m = Main;
    auto v = [](const auto& a) { return std::vector<double>(a.begin(), a.end()); };
    return {{"Yint", v(m.Yint)},   {"X", v(m.X)},         {"Y", v(m.Y)},         {"Z", v(m.Z)},
            {"VX", v(m.VX)},       {"VY", v(m.VY)},       {"VZ", v(m.VZ)},       {"AX", v(m.AX)},
            {"AY", v(m.AY)},       {"AZ", v(m.AZ)},       {"Vpl", {m.Vpl}},      {"Yint0", v(m.Yint0)},
            {"Fint", v(m.Fint)},   {"Fint1", v(m.Fint1)}, {"Fint2", v(m.Fint2)}, {"Fint3", v(m.Fint3)},
            {"Fint4", v(m.Fint4)}, {"Tmod", {m.Tmod}},    {"JD", {m.JD}}};
}

// A step that fails, within an output interval or as the first of a run, with the test tables or without:
// Main is left as the last good step left it, bit for bit, as after a run of the good steps alone.
TEST(RunLoop, AFailedStepLeavesMainAsTheLastGoodStep)
{
    enum class Fault { NoCentre, NotFinite };
    struct Case {
        const char* what;
        Fault fault;
        int failing;  // the step that fails, from 1
        bool tables;  // "текст теста": every step fills the test tables
    };
    const Case cases[] = {
        {"centre of no mass, first step", Fault::NoCentre, 1, false},
        {"centre of no mass, third step", Fault::NoCentre, 3, false},
        {"centre of no mass, third step with the test tables", Fault::NoCentre, 3, true},
        {"an infinite mass, first step", Fault::NotFinite, 1, false},
        {"an infinite mass, third step", Fault::NotFinite, 3, false},
        {"an infinite mass, third step with the test tables", Fault::NotFinite, 3, true},
    };
    auto start = [](bool tables) {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        RunSw.testText = tables;
        RunSw.measure = true;
    };
    // The next step's centre is the centre of mass of bodies without mass, or its pull has no finite value.
    auto breakNextStep = [](Fault f) {
        if (f == Fault::NoCentre) {
            RunSw.Xcm0 = true;
            Main.mSum = 0;
        } else {
            Main.mPl[2] = std::numeric_limits<double>::infinity();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoreMessages log;
        start(c.tables);
        if (c.failing > 1) {
            ASSERT_EQ(Steps(c.failing - 1), RunEnd::Stopped);
        }
        const auto good = LastStepView();

        start(c.tables);
        int made = 0;
        RunLoopHooks hooks;
        hooks.measureStep = [&] {
            if (++made == c.failing - 1) breakNextStep(c.fault);
        };
        if (c.failing == 1) breakNextStep(c.fault);
        EXPECT_EQ(Steps(5, hooks), RunEnd::Fault);
        EXPECT_EQ(made, c.failing - 1);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], "Ошибка решения уравнений");
        // Every value named, each with its first difference.
        const auto after = LastStepView();
        for (std::size_t n = 0; n < good.size(); ++n) {
            const std::vector<double>&a = after[n].second, &g = good[n].second;
            std::size_t i = 0;
            while (i < g.size() && std::memcmp(&a[i], &g[i], sizeof(double)) == 0) ++i;
            EXPECT_EQ(i, g.size()) << good[n].first << "[" << i << "] " << (i < g.size() ? a[i] : 0) << " instead of "
                                   << (i < g.size() ? g[i] : 0);
        }
    }
}

// The history takes a point at every base step of model time, whatever the step; the point is the
// state at its own time.
TEST(StoredHistory, TakesPointsOnModelTime)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.measure = false;
    RunSw.Xsol0 = false;  // one frame, so the points can be compared with the states
    Main.kodVgr = 1;
    Main.kodDX = 3;
    model_fixture::StartHistory(5);
    ASSERT_EQ(Steps(2), RunEnd::Stopped);
    EXPECT_EQ(Main.Tshift, 7200);
    const double x1 = Main.X[1];  // Mercury at 7200 s
    EXPECT_EQ(Main.XDX3(1, 0), x1);
    Main.dT = 3.6;
    ASSERT_EQ(Steps(999), RunEnd::Stopped);
    EXPECT_EQ(Main.Tshift, 7200);  // 3596.4 s of fine steps: no point yet
    EXPECT_EQ(Main.XDX3(1, 0), x1);
    std::array<double, 11> before{};
    for (int b = 0; b < kB; ++b) before[b] = Main.X[b];
    ASSERT_EQ(Steps(2), RunEnd::Stopped);  // passes 10800 s within the first of these steps
    EXPECT_EQ(Main.Tshift, 10800);
    EXPECT_EQ(Main.XDX3(1, 1), x1);
    // 10800 s lies 3.6 s or so after `before`: the new point is between that state and the next.
    const double frac = (10800 - (Main.Tmod - 7.2)) / 3.6;
    ASSERT_GT(frac, 0.0);
    ASSERT_LE(frac, 1.0);
    EXPECT_NEAR(Main.XDX3(1, 0), before[1] + frac * 3.6 * Main.VX[1], 1.0);
}

// The history is kept in the frame of the current positions, so the motion does not depend on the
// centre chosen for the display.
TEST(StoredHistory, ResultsDoNotDependOnTheCentring)
{
    std::array<double, 3 * kB> rel[2];
    for (int run = 0; run < 2; ++run) {
        model_fixture::SolarSystem(model_fixture::Jd1801(), {0, 30, 0});
        RunSw.measure = false;
        RunSw.Xsol0 = run == 0;
        Main.kodVgr = 1;
        Main.kodDX = 3;
        model_fixture::StartHistory(5);
        ASSERT_EQ(Steps(24), RunEnd::Stopped);
        for (int b = 0; b < kB; ++b) {
            rel[run][b] = Main.X[b] - Main.X[0];
            rel[run][kB + b] = Main.Y[b] - Main.Y[0];
            rel[run][2 * kB + b] = Main.Z[b] - Main.Z[0];
        }
    }
    for (int i = 0; i < 3 * kB; ++i) EXPECT_NEAR(rel[0][i], rel[1][i], 1.0) << i;
}

}  // namespace
