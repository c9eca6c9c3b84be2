// The ephemeris simulators: the element theories against ERFA's planetary theory, the perihelion drift
// of a JPL0 run against the theory's rate, and the DE405 replay: reading on across a file boundary,
// the bodies it serves, and its stops at the end of the files and on a backward run.

#include <gtest/gtest.h>
#include <erfa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/de405.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/run_loop.h"
#include "model/run_switches.h"
#include "model/simulators.h"
#include "tests/model/model_fixture.h"
#include "tests/support/gtest_support.h"
#include "tests/support/missing_de405.h"

namespace fs = std::filesystem;

namespace {

using namespace model_fixture;
using Vec = std::array<double, 3>;

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double AngleDeg(const Vec& a, const Vec& b)
{
    return std::atan2(Norm(Cross(a, b)), Dot(a, b)) * 180 / M_PI;
}
Vec Pos(int b) { return {Main.X[b], Main.Y[b], Main.Z[b]}; }
Vec Vel(int b) { return {Main.VX[b], Main.VY[b], Main.VZ[b]}; }

constexpr double kAu = 149597870691.0;  // m
constexpr double kDay = 86400.0;

// New0 (ecliptic and equinox of date) and JPL0 (ecliptic of J2000): every planet against ERFA's Plan94
// turned into the same frame; the tolerances are what mean elements without periodic terms allow.
TEST(ElementSimulators, PlanetsAgainstAnIndependentTheory)
{
    struct Case {
        bool new0;
        double jd;
    };
    const Case cases[] = {{false, 2451545.0 + 5000}, {true, 2415020.0 + 12000}, {false, 2378861.5 + 100}};
    // Largest angle (degrees) between the positions and between the velocities, per planet 1..8: the
    // long-period terms of the outer planets (the great inequality of Jupiter and Saturn, Uranus and
    // Neptune near resonance) are absent from mean elements; New0 holds its elements of 1900.
    const double tolJpl0[9] = {0, 0.02, 0.02, 0.02, 0.02, 0.2, 0.3, 0.2, 0.1};
    const double tolNew0[9] = {0, 0.02, 0.02, 0.02, 0.03, 0.4, 0.4, 1.5, 0.8};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.new0 ? "New0" : "JPL0") << " JD " << c.jd);
        SolarSystem(c.jd);
        if (c.new0) MassNew0();
        Main.kodModel = 0;
        Main.kodJPL2 = 0;
        Main.JD = c.jd;
        for (int b = 0; b < kB; ++b) Main.X[b] = Main.VX[b] = 1;  // whatever the slots held
        ASSERT_TRUE(SimulatorStep(c.new0, false));
        EXPECT_EQ(Norm(Pos(0)), 0);
        EXPECT_EQ(Norm(Vel(0)), 0);

        // Equatorial J2000 to the ecliptic of the theory: J2000 for JPL0, the date for New0.
        double rm[3][3];
        if (c.new0) {
            eraEcm06(c.jd, 0, rm);
        } else {
            const double eps = 84381.448 / 3600 * M_PI / 180;
            const double m[3][3] = {{1, 0, 0}, {0, std::cos(eps), std::sin(eps)}, {0, -std::sin(eps), std::cos(eps)}};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) rm[i][j] = m[i][j];
        }
        for (int b = 1; b <= 8; ++b) {
            SCOPED_TRACE(testing::Message() << "body " << b);
            double pv[2][3];
            ASSERT_EQ(eraPlan94(c.jd, 0, b, pv), 0);
            Vec p{}, v{};
            for (int i = 0; i < 3; ++i) {
                p[i] = (rm[i][0] * pv[0][0] + rm[i][1] * pv[0][1] + rm[i][2] * pv[0][2]) * kAu;
                v[i] = (rm[i][0] * pv[1][0] + rm[i][1] * pv[1][1] + rm[i][2] * pv[1][2]) * kAu / kDay;
            }
            const double tol = (c.new0 ? tolNew0 : tolJpl0)[b];
            EXPECT_LT(AngleDeg(Pos(b), p), tol);
            EXPECT_NEAR(Norm(Pos(b)), Norm(p), 5e-3 * Norm(p));
            EXPECT_LT(AngleDeg(Vel(b), v), tol);
            EXPECT_NEAR(Norm(Vel(b)), Norm(v), 1e-2 * Norm(v));
        }
    }
}

// Longitude of perihelion (degrees) of a heliocentric state for the gravitational parameter mu.
double PerihelionLongitude(const Vec& r, const Vec& v, double mu)
{
    const Vec h = Cross(r, v);
    const Vec node{-h[1], h[0], 0};
    const Vec vh = Cross(v, h);
    const double rn = Norm(r);
    const Vec e{vh[0] / mu - r[0] / rn, vh[1] / mu - r[1] / rn, vh[2] / mu - r[2] / rn};
    const double omegaNode = std::atan2(node[1], node[0]);
    const Vec nodeUnit{node[0] / Norm(node), node[1] / Norm(node), 0};
    const Vec hUnit{h[0] / Norm(h), h[1] / Norm(h), h[2] / Norm(h)};
    const double omega = std::atan2(Dot(Cross(nodeUnit, e), hUnit), Dot(nodeUnit, e));
    return (omegaNode + omega) * 180 / M_PI;
}

// A JPL0 run of twenty years through the run loop: Mercury's perihelion, found from each step's position
// and velocity, moves at the theory's published rate (0.16047689 degrees per century).
TEST(ElementSimulators, Jpl0MercuryPerihelionDriftIsTheTheoryRate)
{
    SolarSystem(2447892.5);  // 1 January 1990
    Main.kodModel = 0;
    Main.kodJPL2 = 0;
    Main.dT0 = Main.dT = kDay;
    Main.GodEnd = 2009;
    RunSw.measure = true;
    struct Sample {
        double jd, lon;
    };
    std::vector<Sample> samples;
    RunLoopHooks hooks;
    hooks.simulatorStep = [] { return SimulatorStep(false, false); };
    hooks.measureStep = [&] {
        const double mu = Main.gamma * Main.mPl[12];
        samples.push_back({Main.JD, PerihelionLongitude(Pos(1), Vel(1), mu)});
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::EndYear);
    ASSERT_GT(samples.size(), 7000u);
    EXPECT_EQ(samples.front().jd, 2447893.5);  // the state after the first step, one day on
    const double rate = (samples.back().lon - samples.front().lon) / (samples.back().jd - samples.front().jd) * 36525;
    EXPECT_NEAR(rate, 0.16047689, 1e-5);
    // The drift is steady from step to step (no jumps from the date handed to the theory).
    for (std::size_t j = 1; j < samples.size(); ++j)
        ASSERT_NEAR(samples[j].lon - samples[j - 1].lon, 0.16047689 / 36525, 1e-7) << j;
}

// ---- The DE405 replay ----

class EphemerisSimulator : public ::testing::Test {
protected:
    CoreMessages msgs;
    struct Sample {
        double jd;
        Vec p[11], v[11];
    };
    std::vector<Sample> samples;

    void SetUp() override
    {
        FreshSharedState();
        UseProgramJplFolder();
    }
    void TearDown() override { JplClose(); }

    // A JPL2 run from `jd` as the set-up leaves it: the file of the date open at its record, no centring.
    void Start(double jd, int nvyb, double step, int napr = 1)
    {
        Main.kodStop = 0;  // as the set-up clears it
        Main.JD = jd;
        ASSERT_EQ(JplLoad(), JplLoadResult::Loaded);
        RunDefaults(nvyb);
        Main.kodModel = 0;
        Main.kodJPL2 = 1;
        Main.Napr = static_cast<int16_t>(napr);
        Main.dT0 = Main.dT = step;
        RunSw.Xsol0 = false;
        RunSw.measure = true;
        RunSw.endAtYear = false;
        Main.LongRel[static_cast<std::size_t>(nvyb)] = 180;  // away from 0, where the step is divided
    }
    RunEnd Run(int steps, bool energy = false)
    {
        Main.NC0 = static_cast<int16_t>(steps);
        RunLoopHooks hooks;
        hooks.simulatorStep = [energy] { return SimulatorStep(false, energy); };
        hooks.measureStep = [this] {
            Sample s{Main.JDjpl, {}, {}};
            for (int b = 0; b < kB; ++b) {
                s.p[b] = Pos(b);
                s.v[b] = Vel(b);
            }
            samples.push_back(s);
        };
        hooks.outputInterval = [] { return false; };
        return RunLoop(hooks);
    }
};

// Late December 1979 into January 1980: the file of 1960 (229 records) ends, the file of 1980 (230) is
// opened, its first record (the repeat) is passed over; every step continues the motion of the step
// before, and the positions equal those of the ephemeris loaded afresh for the date.
TEST_F(EphemerisSimulator, RunAcross1980ContinuesWithoutAJump)
{
    REQUIRE_DE405("ascp1960.405", "ascp1980.405");
    Start(2444205.5, 5, 3600);  // record 228 of the file of 1960, which ends with record 229 at 2444240.5
    EXPECT_EQ(Main.GodJPL, 1960);
    EXPECT_EQ(Main.NrecFile, 229);
    EXPECT_EQ(Main.NrecJPL, 228);
    EXPECT_EQ(Run(24 * 40), RunEnd::NoWindow);
    EXPECT_TRUE(msgs.texts.empty());
    EXPECT_EQ(Main.GodJPL, 1980);
    EXPECT_EQ(Main.NrecFile, 230);
    EXPECT_EQ(Main.NrecJPL, 2);
    EXPECT_EQ(Main.JDbeg, 2444240.5);
    ASSERT_EQ(samples.size(), 960u);
    for (std::size_t j = 1; j < samples.size(); ++j)
        for (int b : {0, 3, 5}) {
            const Sample &a = samples[j - 1], &c = samples[j];
            for (int x = 0; x < 3; ++x) {
                const double step = c.p[b][x] - a.p[b][x], trapezoid = 3600 * (a.v[b][x] + c.v[b][x]) / 2;
                ASSERT_NEAR(step, trapezoid, 20) << "JD " << c.jd << " body " << b;
            }
        }
    // Around the boundary, against the ephemeris opened afresh for the date.
    std::vector<std::size_t> checked;
    for (std::size_t j = 1; j < samples.size(); ++j)
        for (double edge : {2444208.5, 2444240.5})
            if (samples[j - 1].jd < edge && samples[j].jd >= edge) checked.insert(checked.end(), {j - 1, j, j + 1});
    ASSERT_EQ(checked.size(), 6u);
    for (std::size_t j : checked) {
        const Sample s = samples[j];
        Main.JD = s.jd;
        ASSERT_EQ(JplLoad(), JplLoadResult::Loaded);
        for (int b : {0, 3, 5}) {
            ASSERT_TRUE(JplEval(b, 1));
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(Pos(b)[x], s.p[b][x]) << "JD " << s.jd << " body " << b;
                EXPECT_EQ(Vel(b)[x], s.v[b][x]) << "JD " << s.jd << " body " << b;
            }
        }
    }
}

// The bodies a JPL2 step serves; a stop asked for before the step still evaluates them once.
TEST_F(EphemerisSimulator, ServesTheBodiesOfTheRun)
{
    REQUIRE_DE405("ascp2000.405");
    struct Case {
        int nvyb;
        bool energy;
        int kodMoon;
        std::vector<int> moved;
    };
    const Case cases[] = {{5, false, 0, {0, 3, 5}},
                          {1, false, 0, {0, 1, 3}},
                          {5, true, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          {10, false, 1, {0, 3, 10}},
                          {10, true, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Nvyb " << c.nvyb << " energy " << c.energy << " kodMoon " << c.kodMoon);
        Start(2451545.0, c.nvyb, 3600);
        Main.kodMoon = static_cast<int16_t>(c.kodMoon);
        for (int b = 0; b < kB; ++b) Main.X[b] = Main.Y[b] = Main.Z[b] = 7;
        ASSERT_TRUE(SimulatorStep(false, c.energy));
        for (int b = 0; b < kB; ++b) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), b) != c.moved.end();
            EXPECT_EQ(Norm(Pos(b)) > 1e8, moved) << "body " << b;
            if (!moved) {
                EXPECT_EQ(Norm(Pos(b)), 0) << "body " << b;
            }
        }
        if (c.kodMoon == 1) {
            for (int x = 0; x < 3; ++x) EXPECT_EQ(Pos(10)[x], Pos(11)[x] + Pos(3)[x]);
            EXPECT_NEAR(Norm(Pos(11)), 3.8e8, 0.3e8);  // the Moon about the Earth
        }
    }
    EXPECT_TRUE(msgs.texts.empty());

    Start(2451545.0, 5, 3600);
    Main.kodStop = 1;  // "NC0 шагов" sets the stop flag before it enters the loop
    EXPECT_EQ(Run(10), RunEnd::Stopped);
    ASSERT_EQ(samples.size(), 0u);  // ended before the measurement and the clock
    EXPECT_GT(Norm(Pos(5)), 7e11);
    EXPECT_EQ(Main.JDjpl, 2451545.0);
    EXPECT_TRUE(msgs.texts.empty());
}

// Past the last record of the files at hand, forward or backward, the run stops with the reader's message,
// which names the file that is not there, at the last date it could evaluate: nothing is read past a file
// and nothing is extrapolated.
TEST_F(EphemerisSimulator, StopsWhereTheFilesOrTheReaderEnd)
{
    REQUIRE_DE405("ascp1960.405", "ascp2040.405", "ascp2000.405");
    struct Case {
        const char* file;  // the only file in the folder
        double jd;
        int napr;
        double step;
        std::size_t steps;  // steps evaluated before the stop (each at the date after its step)
        std::string message;
    };
    const TempFolder temp;
    const fs::path dir = temp.path() / "JPL";
    const std::string noDate = "В файлах DE405 нет такой даты";
    const Case cases[] = {
        // the files at hand end: the last record of the file of 2040 ends at 2473488.5; the next file is
        // named, and that the set-up script does not write it
        {"ascp2040.405", 2473456.0, 1, 21600, 129, noDate + MissingDe405Line(2060, dir.string(), "")},
        // the next file is missing: the file of 1960 ends at 2444240.5
        {"ascp1960.405", 2444207.5, 1, 21600, 131,
         noDate + MissingDe405Line(1980, dir.string(), "scripts/setup-jpl.sh")},
        // backward out of the record 2451536.5 .. 2451568.5 into the file of 1980, which is not at hand
        {"ascp2000.405", 2451545.0, -1, kDay, 8, noDate + MissingDe405Line(1980, dir.string(), "scripts/setup-jpl.sh")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::create_symlink(ProgramJplFolder() / c.file, dir / c.file);
        SetJplFolder(dir);
        samples.clear();
        msgs.clear();
        Start(c.jd, 5, c.step, c.napr);
        EXPECT_EQ(Run(1000), RunEnd::Stopped);
        ASSERT_EQ(msgs.texts.size(), 1u);
        EXPECT_EQ(msgs.texts[0], c.message);
        EXPECT_EQ(Main.kodStop, 0);  // the reader's failure is no stop
        ASSERT_EQ(samples.size(), c.steps);
        for (const Sample& s : samples) EXPECT_GT(Norm(s.p[5]), 7e11) << "JD " << s.jd;
    }
}

}  // namespace
