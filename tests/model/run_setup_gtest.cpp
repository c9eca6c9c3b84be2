// The run set-up without the window: the checks of the settings, the state built for a run (positions,
// velocities with the system velocity and the direction of time, the state vector, the energy and
// momentum, the barycentre, the history of positions, the measuring windows, the planned record count),
// the settings re-read during a run, and the whole-turn longitude of the orbit records.

#include "core/basic_math.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/run_files.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_state.h"
#include "model/run_switches.h"
#include "tests/model/initial_state.h"
#include "tests/support/gtest_support.h"
#include "tests/support/missing_de405.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

class RunSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSharedState();
        LoadInitialState();
        Main.kodDX = 1;
        Main.flagEfull = 1;
    }

    // Checks and builds a run; false when the check refused it.
    bool start(const RunSettings& s)
    {
        if (CheckRunSettings(s).refused)
            return false;
        if (!StartRun(s))
            return false;
        BuildRunState(s);
        return true;
    }
};

constexpr const char* kBad = "Задайте правильно данные";
constexpr const char* kNeedSpeed = "Надо задать скорость гравитации отличную от нуля";
constexpr const char* kPositiveSpeed = "Надо задать скорость гравитации больше нуля";
constexpr const char* kOtoSpeed = "Скорость гравитации в ОТО не может быть равна нулю";

// Liénard–Wiechert with the coefficients k1, k2 and the retardation kodDX, the finite speed on.
void LienardWiechert(RunSettings& s, int kodDX, double k1, double k2)
{
    s.finiteSpeed = true;
    Main.kodDX = static_cast<int16_t>(kodDX);
    Main.kodPgr = 5;
    Main.kPgr1 = k1;
    Main.kPgr2 = k2;
}
std::string kLienardAt(const char* speed)
{
    return std::string("Скорость гравитации ") + speed +
           " км/с мала для закона Л-В: его члены ускорения следа перевешивают Vgr^2: задайте множитель больше "
           "0,006319";
}
// A positive speed that does not serve, with the factor it needs: Mercury, the fastest body at the start,
// moves at 45,691 km/s.
std::string belowMercury(const char* speed)
{
    return std::string("Скорость гравитации ") + speed +
           " км/с не больше скорости самого быстрого тела 45,691 км/с: задайте множитель больше 0,0001525";
}
constexpr const char* kPlanet = "Номер планеты для вычисления параметров должен быть от 1 до 10";
constexpr const char* kObject = "номер объекта должен быть от 0 до 10";

struct CheckCase {
    const char* name;
    std::function<void(RunSettings&)> set;
    std::string text;  // empty: accepted
    std::string title;
};

TEST_F(RunSetup, EverySettingIsCheckedBeforeAnythingIsStored)
{
    const std::vector<CheckCase> cases = {
        {"defaults", [](RunSettings&) {}, "", ""},
        // The object's range is that of the measurement (1 to 10 measured, 0 to 10 otherwise), and so is the
        // message; -1 is a box that holds no count in that range.
        {"object 11, measured", [](RunSettings& s) { s.object = 11; }, kPlanet, "Orvane7"},
        {"object -1, measured", [](RunSettings& s) { s.object = -1; }, kPlanet, "Orvane7"},
        {"object 11",
         [](RunSettings& s) {
             s.object = 11;
             s.measure = false;
         },
         kObject, "Orvane7.0"},
        {"object -1",
         [](RunSettings& s) {
             s.object = -1;
             s.measure = false;
         },
         kObject, "Orvane7.0"},
        {"a box without a number", [](RunSettings& s) { s.numbersOk = false; }, kBad, "Orvane7"},
        // The retardation of the source positions is one of DX0 .. DX3, finite speed on or not.
        {"retardation DX0", [](RunSettings&) { Main.kodDX = 0; }, "", ""},
        {"retardation DX2", [](RunSettings&) { Main.kodDX = 2; }, "", ""},
        {"retardation DX3", [](RunSettings&) { Main.kodDX = 3; }, "", ""},
        {"retardation 4", [](RunSettings&) { Main.kodDX = 4; }, kBad, "Orvane7"},
        {"retardation -1, finite speed on",
         [](RunSettings& s) {
             Main.kodDX = -1;
             s.finiteSpeed = true;
         },
         kBad, "Orvane7"},
        {"zero speed, finite speed on",
         [](RunSettings& s) {
             s.vgrFactor = 0;
             s.finiteSpeed = true;
         },
         kNeedSpeed, "Orvane7mmm"},
        {"zero speed, post-Newtonian",
         [](RunSettings& s) {
             s.vgrFactor = 0;
             s.oto = true;
         },
         kOtoSpeed, "Orvane7mmm"},
        {"zero speed, classic, finite speed off", [](RunSettings& s) { s.vgrFactor = 0; }, "", ""},
        {"zero speed with the stored history",
         [](RunSettings& s) {
             s.vgrFactor = 0;
             Main.kodDX = 3;
         },
         kNeedSpeed, "Orvane7mmm"},
        // A negative speed is told that the speed must be positive, whatever the model.
        {"negative speed, finite speed off", [](RunSettings& s) { s.vgrFactor = -1; }, kPositiveSpeed, "Orvane7mmm"},
        {"negative speed, post-Newtonian",
         [](RunSettings& s) {
             s.vgrFactor = -0.5;
             s.oto = true;
         },
         kPositiveSpeed, "Orvane7mmm"},
        {"negative speed, finite speed on",
         [](RunSettings& s) {
             s.vgrFactor = -1;
             s.finiteSpeed = true;
             s.oto = true;
         },
         kPositiveSpeed, "Orvane7mmm"},
        // Where the run uses the speed it must be above every included body's: Mercury, the fastest, moves at
        // between 1.3e-4 and 2e-4 of the speed of light, Venus at 1.17e-4; the system's own velocity adds to
        // every body's. The refusal names the factor above which the speed serves.
        {"speed below Mercury's, finite speed on",
         [](RunSettings& s) {
             s.vgrFactor = 1e-4;
             s.finiteSpeed = true;
         },
         belowMercury("29,979"), "Orvane7mmm"},
        {"speed just below Mercury's, finite speed on",
         [](RunSettings& s) {
             s.vgrFactor = 1.524e-4;
             s.finiteSpeed = true;
         },
         belowMercury("45,688"), "Orvane7mmm"},
        {"speed at the factor the refusal names, finite speed on",
         [](RunSettings& s) {
             s.vgrFactor = 1.525e-4;
             s.finiteSpeed = true;
         },
         "", ""},
        {"speed above Mercury's, finite speed on",
         [](RunSettings& s) {
             s.vgrFactor = 3e-4;
             s.finiteSpeed = true;
         },
         "", ""},
        // The bound itself: a speed equal to the fastest body's is refused, one a hair above it serves (every
        // body at rest but Mercury, which moves at exactly 3e-4 of the speed of light, or just below it).
        {"speed equal to the fastest body's",
         [](RunSettings& s) {
             s.vgrFactor = 3e-4;
             s.finiteSpeed = true;
             for (int b = 0; b <= 10; ++b)
                 Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
             Main.VX0[1] = s.vgrFactor * Main.Vsv;
         },
         "Скорость гравитации 89,938 км/с не больше скорости самого быстрого тела 89,938 км/с: задайте множитель "
         "больше 0,0003",
         "Orvane7mmm"},
        {"speed just above the fastest body's",
         [](RunSettings& s) {
             s.vgrFactor = 3e-4;
             s.finiteSpeed = true;
             for (int b = 0; b <= 10; ++b)
                 Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
             Main.VX0[1] = std::nextafter(s.vgrFactor * Main.Vsv, 0.0);
         },
         "", ""},
        {"speed above Mercury's, below the system's own velocity added",
         [](RunSettings& s) {
             s.vgrFactor = 3e-4;
             s.finiteSpeed = true;
             Main.VXsys = 100;
         },
         "Скорость гравитации 89,938 км/с не больше скорости самого быстрого тела 109,785 км/с: задайте множитель "
         "больше 0,0003663",
         "Orvane7mmm"},
        {"speed above every other body's when Mercury is left out",
         [](RunSettings& s) {
             s.vgrFactor = 1.25e-4;
             s.finiteSpeed = true;
             Main.ObjOn[1] = 0;
         },
         "", ""},
        {"speed 1e-300, post-Newtonian",
         [](RunSettings& s) {
             s.vgrFactor = 1e-300;
             s.oto = true;
         },
         belowMercury("2,998E-295"), "Orvane7mmm"},
        {"speed 1e-320, finite speed on", [](RunSettings& s) {
             s.vgrFactor = 1e-320;
             s.finiteSpeed = true;
         },
         belowMercury("2,998E-315"), "Orvane7mmm"},
        {"speed 1e-320 unused: classic, finite speed off", [](RunSettings& s) { s.vgrFactor = 1e-320; }, "", ""},
        {"speed 1e-170 with every body at rest",
         [](RunSettings& s) {
             s.vgrFactor = 1e-170;
             s.finiteSpeed = true;
             for (int b = 0; b <= 10; ++b)
                 Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
         },
         "Скорость гравитации 2,998E-165 км/с так мала, что время пути гравитации выходит за пределы чисел: "
         "задайте множитель больше 2,488E-163",
         "Orvane7mmm"},
        {"speed at the factor the refusal names, every body at rest",
         [](RunSettings& s) {
             s.vgrFactor = 2.488e-163;
             s.finiteSpeed = true;
             for (int b = 0; b <= 10; ++b)
                 Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
         },
         "", ""},
        {"step 0", [](RunSettings& s) { s.dT0 = 0; }, kBad, "Orvane7"},
        {"negative step", [](RunSettings& s) { s.dT0 = -3600; }, kBad, "Orvane7"},
        {"divisor 0", [](RunSettings& s) { s.stepDiv = 0; }, kBad, "Orvane7"},
        {"negative divisor", [](RunSettings& s) { s.stepDiv = -2; }, kBad, "Orvane7"},
        {"output interval 0", [](RunSettings& s) { s.nc0 = 0; }, kBad, "Orvane7"},
        // The stored history of 5 light hours at the base step must fit a 16-bit count: the refusal names its
        // size and the least factor that fits (1,526e-4 at 3600 s: 32765 points).
        {"history beyond 16 bits",
         [](RunSettings& s) {
             Main.kodDX = 3;
             s.vgrFactor = 1e-4;
         },
         "Массив для DX3 из 50000 точек больше 32767 точек: задайте множитель больше 0,0001526 (или шаг больше)",
         "Orvane7"},
        {"history at the factor the refusal names",
         [](RunSettings& s) {
             Main.kodDX = 3;
             s.vgrFactor = 1.526e-4;
         },
         "", ""},
        // Liénard–Wiechert's acceleration terms stay within 1/16 of Vgr² for every pair: the bound of
        // Mercury, the source, and Pluto, the receiver (R |a| = 2,24e11 m²/s² at the start), whatever the
        // retardation; the velocity terms alone (k1 = k2 = 0, or the velocity form) take any speed above the
        // bodies'.
        {"Liénard–Wiechert 1,1 at 0,0005, DX3",
         [](RunSettings& s) {
             LienardWiechert(s, 3, 1, 1);
             s.vgrFactor = 5e-4;
         },
         kLienardAt("149,896"), "Orvane7mmm"},
        {"Liénard–Wiechert 0,1 at 0,0025, DX0",
         [](RunSettings& s) {
             LienardWiechert(s, 0, 0, 1);
             s.vgrFactor = 2.5e-3;
         },
         kLienardAt("749,481"), "Orvane7mmm"},
        {"Liénard–Wiechert 1,1 at the factor the refusal names, DX3",
         [](RunSettings& s) {
             LienardWiechert(s, 3, 1, 1);
             s.vgrFactor = 6.319e-3;
         },
         "", ""},
        {"Liénard–Wiechert 0,0 at 0,0005, DX3",
         [](RunSettings& s) {
             LienardWiechert(s, 3, 0, 0);
             s.vgrFactor = 5e-4;
         },
         "", ""},
        {"Liénard–Wiechert 1,1 in its velocity form at 0,0005, DX3",
         [](RunSettings& s) {
             LienardWiechert(s, 3, 1, 1);
             Main.flagLV = 1;
             s.vgrFactor = 5e-4;
         },
         "", ""},
        {"Liénard–Wiechert 1,1 at 0,0005 with the finite speed off",
         [](RunSettings& s) {
             LienardWiechert(s, 3, 1, 1);
             s.finiteSpeed = false;
             s.vgrFactor = 5e-4;
         },
         "", ""},
        {"planned records beyond 32 bits",
         [](RunSettings& s) {
             s.energy = true;
             s.dT0 = 1e-3;
             s.nc0 = 1;
         },
         kBad, "Orvane7"},
        {"measured Sun", [](RunSettings& s) { s.object = 0; }, kPlanet, "Orvane7"},
        {"Sun without measurement",
         [](RunSettings& s) {
             s.object = 0;
             s.measure = false;
         },
         "", ""},
        {"zero mass of an included body", [](RunSettings&) { Main.mPl[4] = 0; }, kBad, "Orvane7"},
        {"zero mass of an excluded body", [](RunSettings&) { Main.mPl[10] = 0; }, "", ""},
        {"no body included",
         [](RunSettings&) {
             for (auto& on : Main.ObjOn)
                 on = 0;
         },
         kBad, "Orvane7"},
        {"the Earth measured from the Earth",
         [](RunSettings& s) {
             s.object = 3;
             s.centreEarth = true;
         },
         kBad, "Orvane7"},
        {"the Earth measured from the barycentre",
         [](RunSettings& s) {
             s.object = 3;
             s.centreEarth = true;
             s.centreMass = true;
         },
         "", ""},
        {"simulator energy in the Earth-Moon mode",
         [](RunSettings& s) {
             s.model = false;
             s.energy = true;
             Main.kodMoon = 1;
         },
         "В имитаторах энергия системы считается только для Луны вместе с Землей\n"
         "      (если надо то задайте на форме 1 движение Луны и Земли совместное)",
         "Orvane7.0"},
        {"JPL0 with object 10",
         [](RunSettings& s) {
             s.model = false;
             s.object = 10;
         },
         "     В имитаторах New0 и JPL0 не может быть номер объекта 0 или 10\n"
         "и не может быть задано на форме 1 отдельно движение Луны и Земли",
         "Orvane7"},
        {"New0 in the Earth-Moon mode",
         [](RunSettings& s) {
             s.model = false;
             s.simNew0 = true;
             Main.kodMoon = 1;
         },
         "     В имитаторах New0 и JPL0 не может быть номер объекта 0 или 10\n"
         "и не может быть задано на форме 1 отдельно движение Луны и Земли",
         "Orvane7"},
        {"JPL2 with object 10 outside the Earth-Moon mode",
         [](RunSettings& s) {
             s.model = false;
             s.simJpl2 = true;
             s.object = 10;
         },
         "     В имитаторе JPL2 объектом 10 может быть только Луна\n"
         "(если надо то задайте на форме 1 отдельно движение Луны и Земли)",
         "Orvane7"},
    };
    for (const CheckCase& c : cases) {
        SetUp();
        RunSettings s;
        c.set(s);
        Main.kodStop = 1;
        Main.Vgr = 123;
        Main.Nvyb = 7;
        const RunRefusal r = CheckRunSettings(s);
        EXPECT_EQ(r.refused, !c.text.empty()) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.title, c.title) << c.name;
        // A check stores nothing.
        EXPECT_EQ(Main.kodStop, 1) << c.name;
        EXPECT_EQ(Main.Vgr, 123) << c.name;
        EXPECT_EQ(Main.Nvyb, 7) << c.name;
    }
}

TEST_F(RunSetup, StateCarriesTheSystemVelocityInKmPerSecondAndTheDirection)
{
    Main.VXsys = 20;
    Main.VYsys = -5;
    Main.VZsys = 1.5;
    for (const bool backward : {false, true}) {
        RunSettings s;
        s.backward = backward;
        ASSERT_TRUE(start(s));
        const double sign = backward ? -1 : 1;
        EXPECT_EQ(Main.Napr, backward ? -1 : 1);
        for (int b = 0; b <= 10; ++b) {
            EXPECT_EQ(Main.X[b], Main.X0[b]);
            EXPECT_EQ(Main.Z[b], Main.Z0[b]);
            EXPECT_DOUBLE_EQ(Main.VX[b], sign * (Main.VX0[b] + 20000));
            EXPECT_DOUBLE_EQ(Main.VY[b], sign * (Main.VY0[b] - 5000));
            EXPECT_DOUBLE_EQ(Main.VZ[b], sign * (Main.VZ0[b] + 1500));
            // The state vector: six blocks of eleven.
            EXPECT_EQ(Main.Yint[b], Main.X[b]);
            EXPECT_EQ(Main.Yint[11 + b], Main.Y[b]);
            EXPECT_EQ(Main.Yint[22 + b], Main.Z[b]);
            EXPECT_EQ(Main.Yint[33 + b], Main.VX[b]);
            EXPECT_EQ(Main.Yint[44 + b], Main.VY[b]);
            EXPECT_EQ(Main.Yint[55 + b], Main.VZ[b]);
            EXPECT_EQ(Main.Xsled[b], Main.X0[b]);
        }
    }
}

// Energy, momentum and barycentre at the start, against sums written out here; "Назад" turns the momentum
// and keeps the energy.
TEST_F(RunSetup, EnergyMomentumAndBarycentreAtTheStart)
{
    Main.ObjOn[10] = 1;  // "Ксена" in the run too
    double e = 0, pot = 0, m = 0, mx = 0, mvy = 0;
    for (int b = 0; b <= 10; ++b) {
        const double v2 = Main.VX0[b] * Main.VX0[b] + Main.VY0[b] * Main.VY0[b] + Main.VZ0[b] * Main.VZ0[b];
        e += Main.mPl[b] * v2 / 2;
        m += Main.mPl[b];
        mx += Main.mPl[b] * Main.X0[b];
        mvy += Main.mPl[b] * Main.VY0[b];
    }
    for (int i = 1; i <= 10; ++i)
        for (int k = i + 1; k <= 10; ++k)
            if (Main.PairOn(i, k) == 1)
                pot += Main.gamma * Main.mPl[i] * Main.mPl[k] /
                       std::hypot(Main.X0[k] - Main.X0[i], Main.Y0[k] - Main.Y0[i], Main.Z0[k] - Main.Z0[i]);

    RunSettings s;
    ASSERT_TRUE(start(s));
    EXPECT_NEAR(Main.E0sys, e, 1e-12 * e);
    EXPECT_NEAR(Main.mSum, m, 1e-12 * m);
    EXPECT_NEAR(Main.X[14], mx / m, 1e-9 * std::fabs(mx / m) + 1e-3);
    EXPECT_NEAR(Main.VY[14], mvy / m, 1e-9);
    const double forwardM0 = Main.M0sys;
    EXPECT_GT(forwardM0, 0);  // the planets go round counter-clockwise

    s.backward = true;
    ASSERT_TRUE(start(s));
    EXPECT_NEAR(Main.E0sys, e, 1e-12 * e);
    EXPECT_NEAR(Main.M0sys, -forwardM0, 1e-12 * forwardM0);

    // The energy mode with the refined energy takes off the planets' mutual potential energy and measures
    // the momentum about the barycentre.
    s.backward = false;
    s.energy = true;
    ASSERT_TRUE(start(s));
    EXPECT_NEAR(Main.E0sys, e - pot, 1e-12 * e);
    double mBary = 0;
    for (int b = 0; b <= 10; ++b)
        mBary += Main.mPl[b] * ((Main.VY[b] - Main.VY[14]) * (Main.X[b] - Main.X[14]) -
                                (Main.VX[b] - Main.VX[14]) * (Main.Y[b] - Main.Y[14]));
    EXPECT_NEAR(Main.M0sys, mBary, 1e-9 * std::fabs(mBary));
}

TEST_F(RunSetup, SimulatorLeavesBody10OutOfTheStateAndTheSums)
{
    Main.ObjOn[10] = 1;
    Main.Yint[10] = Main.Yint[65] = -77;
    RunSettings s;
    s.model = false;
    ASSERT_TRUE(start(s));
    EXPECT_EQ(Main.Yint[10], -77);
    EXPECT_EQ(Main.Yint[65], -77);
    EXPECT_EQ(Main.NameTab, "JPL_0");
    EXPECT_EQ(Main.PathRas, "\\JPL\\Orvane1Nab.txt");
    double m = 0;
    for (int b = 0; b <= 9; ++b)
        m += Main.mPl[b];
    EXPECT_NEAR(Main.mSum, m, 1e-12 * m);
}

// The "JPL2" simulator reads the DE405 file of its start date at the start: a date that no installed file
// holds has the reader's message, a file that is missing or damaged named on a line of its own with what
// puts it right; either way the run is stopped before anything is built and no file stays open.
TEST_F(RunSetup, Jpl2StartNamesTheFileItCannotRead)
{
    namespace fs = std::filesystem;
    const TempFolder temp;
    const fs::path root = temp.path();
    fs::create_directories(root / "bad");
    std::ofstream(root / "bad" / "ascp1800.405") << "     1  1018\n  0.2378480500000000D+07  x\n";

    CoreMessages messages;
    struct Case {
        const char* name;
        const char* folder;
        double jdStart;
        std::string text;
    };
    const std::string noDate = "В файлах DE405 нет такой даты";
    const Case cases[] = {
        {"no JPL folder", "missing", 2378862.0, noDate + MissingDe405Line(1800, (root / "missing").string(), "")},
        {"unreadable file", "bad", 2378862.0, noDate + DamagedDe405Line(1800, (root / "bad").string(), "")},
        {"no file for the date", "bad", 2451545.0,
         noDate + MissingDe405Line(2000, (root / "bad").string(), "scripts/setup-jpl.sh")},
        {"date before the files", "bad", 2300000.5, noDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetJplFolder(root / c.folder);
        Main.JDstart = c.jdStart;
        Main.Yint[4] = -77;
        messages.clear();
        RunSettings s;
        s.model = false;
        s.simJpl2 = true;
        EXPECT_FALSE(start(s));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0], c.text);
        EXPECT_EQ(messages.titles[0], "Orvane7m");
        EXPECT_EQ(Main.kodStop, 0);  // the reader's failure is no stop
        EXPECT_FALSE(JplFileIsOpen());
        EXPECT_EQ(Main.Yint[4], -77);
    }
    SetJplFolder({});
}

// Liénard–Wiechert 1,1 with the stored history at the least factor its refusal names runs through the fine
// steps at Mercury's perihelion (11,125 days from the 1801 state, steps of 3,6 s) with Mercury in its orbit,
// whichever way the law's kinematics are worked out. Below their own bounds (0,0025 with flagD2R = 0, 0,0045
// with flagD2R = 1) the same runs ended there with "Ошибка решения уравнений", and with DX0 .. DX2 Mercury
// was thrown 1e12 m and more away within days.
TEST_F(RunSetup, LienardWiechertRunsAtTheFactorItsRefusalNames)
{
    struct Way {
        const char* name;
        int16_t flagDRdt, flagD2R;
    };
    for (const Way& w : {Way{"the speeds at every stage", 1, 0}, Way{"and d2R/dt2 by the rates", 1, 1},
                         Way{"the kinematics after the step", 0, 0}}) {
        SCOPED_TRACE(w.name);
        FreshInitialState();
        DropRunState();
        RunSettings s;
        LienardWiechert(s, 3, 1, 1);
        Main.flagDRdt = w.flagDRdt;
        Main.flagD2R = w.flagD2R;
        s.vgrFactor = 6.319e-3;
        ASSERT_TRUE(start(s));
        RunSw = RunSwitches{};
        RunSw.endAtYear = false;
        RunLoopHooks hooks;
        hooks.pressureKinematics = PressureKinematicsInRun;
        hooks.measureStep = [] { MeasureOrbit(RunSw.renew); };
        double nearest = 1e300, farthest = 0, finest = Main.dT0;
        while (Main.Tmod < 12 * 86400) {
            Main.NC0 = 1;
            Main.Nstep = 0;
            Main.kodStop = 1;
            ASSERT_EQ(RunLoop(hooks), RunEnd::Stopped) << "at " << Main.Tmod / 86400 << " days";
            const double r = std::hypot(Main.X[1] - Main.X[0], Main.Y[1] - Main.Y[0], Main.Z[1] - Main.Z[0]);
            nearest = std::fmin(nearest, r);
            farthest = std::fmax(farthest, r);
            finest = std::fmin(finest, Main.dT);
        }
        EXPECT_EQ(finest, 3.6);
        EXPECT_GT(nearest, 4.5e10);  // Mercury's perihelion 4,6e10 m, aphelion 7,0e10 m
        EXPECT_LT(farthest, 7.0e10);
    }
}

// A speed typed during a run is held to the same bound, at the run's own positions and kept accelerations.
TEST_F(RunSetup, LienardWiechertBoundHoldsForASpeedTypedDuringARun)
{
    FreshInitialState();
    RunSettings rs;
    LienardWiechert(rs, 3, 1, 1);
    rs.vgrFactor = 1;
    ASSERT_TRUE(start(rs));
    IntervalSettings s;
    s.dT0 = Main.dT0;
    s.stepDiv = Main.StepDiv;
    s.nc0 = Main.NC0;
    s.speedRead = true;
    s.finiteSpeed = true;
    s.vgrFactor = 5e-4;
    const RunRefusal slow = IntervalRefusal(s, Main, 1);
    EXPECT_EQ(slow.text, kLienardAt("149,896"));
    EXPECT_EQ(slow.title, "Orvane7mmm");
    s.vgrFactor = 6.319e-3;
    EXPECT_FALSE(IntervalRefusal(s, Main, 1).refused);
}

TEST_F(RunSetup, HistoryOfPositionsForTheStoredHistoryRetardation)
{
    struct Row {
        double factor, dT0;
        int kmax;
    };
    for (const Row& r : {Row{1, 3600, 5}, Row{0.5, 3600, 10}, Row{1, 1800, 10}, Row{100, 3600, 2}}) {
        SetUp();
        Main.kodDX = 3;
        RunSettings s;
        s.vgrFactor = r.factor;
        s.dT0 = r.dT0;
        ASSERT_TRUE(start(s));
        EXPECT_EQ(Stat.kmax, r.kmax) << r.factor << " " << r.dT0;
        ASSERT_EQ(Main.XDX3.rows(), 11u);
        ASSERT_EQ(Main.XDX3.cols(), std::size_t(r.kmax + 1));
        ASSERT_EQ(Main.Zk.cols(), std::size_t(r.kmax + 1));
        for (int b : {0, 3, 9})
            for (int u = 0; u <= r.kmax; ++u) {
                EXPECT_DOUBLE_EQ(Main.XDX3(b, u), Main.X[b] - r.dT0 * Main.VX[b] * u);
                EXPECT_DOUBLE_EQ(Main.ZDX3(b, u), Main.Z[b] - r.dT0 * Main.VZ[b] * u);
                EXPECT_EQ(Main.Xk(b, u), 0);
            }
    }
}

TEST_F(RunSetup, MeasuringWindowsAcrossTheZeroLine)
{
    Stat.ParOrb0(1, 4) = 330 / Main.kUgol;
    Stat.ParOrb0(2, 4) = 359.5 / Main.kUgol;
    RunSettings s;
    s.object = 4;
    ASSERT_TRUE(start(s));
    EXPECT_NEAR(Main.AlfaPmax, 15, 1e-9);
    EXPECT_NEAR(Main.AlfaPmin, 285, 1e-9);
    EXPECT_NEAR(Main.Prec100, 195, 1e-9);
    EXPECT_NEAR(Main.AlfaAmin, 105, 1e-9);
    EXPECT_NEAR(Main.AlfaUmax, 0.5, 1e-9);
    EXPECT_NEAR(Main.AlfaUmin, 358.5, 1e-9);
    EXPECT_NEAR(Main.AlfaU2max, 180.5, 1e-9);
    EXPECT_NEAR(Main.AlfaU2min, 178.5, 1e-9);
    EXPECT_EQ(Main.kodWin, 2);
}

TEST_F(RunSetup, PeriodAndPlannedRecords)
{
    struct Row {
        int object;
        bool energy;
        bool moon;
        int32_t records;
        int periodOf;
    };
    const Row rows[] = {
        {1, false, false, int32_t(Fix(3 * 199 * 365.25 / 87.96926)), 1},
        {3, false, false, 32000, 3},
        {3, true, false, 32000, 3},
        {5, true, false, int32_t(Fix(199 * 1.1 * 365.25 * 24 * 3600 / 3600 / 1000)), 5},
        {5, false, true, int32_t(Fix(3 * 199 * 365.25 / 27.32166)), 11},
    };
    for (const Row& r : rows) {
        SetUp();
        Main.kodMoon = r.moon ? 1 : 0;
        RunSettings s;
        s.object = r.object;
        s.energy = r.energy;
        s.centreEarth = false;
        ASSERT_TRUE(start(s)) << r.object;
        EXPECT_EQ(Stat.NP1max, r.records) << r.object;
        EXPECT_EQ(Main.NobjJ, r.moon ? 11 : r.object);
        EXPECT_EQ(Main.Period, Main.Period0[r.periodOf]);
        if (r.moon) {
            // Body 10 carries the Moon's mass and body 3 the Earth's alone.
            EXPECT_EQ(Main.mPl[10], Main.mPl[11]);
            EXPECT_EQ(Main.mPl[3], Main.mPl[13]);
        }
    }
}

TEST_F(RunSetup, SettingsReadDuringARunAreTakenWholeOrNotAtAll)
{
    Main.dT0 = 3600;
    Main.StepDiv = 1000;
    Main.NC0 = 1000;
    Main.Tmod = 3.0e8;
    Main.TgZ = -3.0e8;
    Main.JDjpl = 2451545.0 - 3.0e8 / 86400;
    IntervalSettings s;
    s.dT0 = 1800;
    s.stepDiv = 10;
    s.nc0 = 0;
    EXPECT_FALSE(ApplyIntervalSettings(s, 1));
    s.nc0 = 20;
    s.dT0Ok = false;
    EXPECT_FALSE(ApplyIntervalSettings(s, 1));
    s.dT0Ok = true;
    s.stepDiv = -1;
    EXPECT_FALSE(ApplyIntervalSettings(s, 1));
    EXPECT_EQ(Main.dT0, 3600);
    EXPECT_EQ(Main.StepDiv, 1000);
    EXPECT_EQ(Main.NC0, 1000);
    s.stepDiv = 10;
    EXPECT_TRUE(ApplyIntervalSettings(s, -1));
    EXPECT_EQ(Main.dT0, 1800);
    EXPECT_EQ(Main.StepDiv, 10);
    EXPECT_EQ(Main.NC0, 20);
}

// A step is taken when both it and its fine part move the model time and the date, and the date stays in
// the calendar: the unit in the last place of the model time is 2e-3 s at 1e13 s, that of the date 4.7e-10 d.
TEST_F(RunSetup, BothStepsMustMoveTheClockAndTheDate)
{
    const double jd = 2451545.0;
    struct Row {
        double dT0;
        int16_t stepDiv;
        double tmod;
        int16_t napr;
        bool moves;
    } rows[] = {
        {3600, 1000, 0, 1, true},        {3600, 1000, 3.0e8, -1, true},
        {1e-320, 1, 0, 1, false},        {0, 1, 0, 1, false},
        {-3600, 1, 0, 1, false},         {3600, 0, 0, 1, false},
        {3600, -5, 0, 1, false},         {1e-5, 1, 0, 1, false},          // below half a ulp of the date
        {1e-3, 1, 0, 1, true},           {1e-3, 1000, 0, 1, false},       // the fine step is lost
        {1e-4, 1, 1.0e13, 1, false},     // the model time no longer moves
        {1e300, 1, 0, 1, false},         {1e15, 1, 0, -1, false},        // beyond the calendar
        {std::nan(""), 1, 0, 1, false},  {HUGE_VAL, 1, 0, 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RunStepsMove(r.dT0, r.stepDiv, r.tmod, r.napr * r.tmod, jd, r.napr), r.moves)
            << r.dT0 << " / " << r.stepDiv << " at " << r.tmod;
}

TEST(RunFiles, WholeTurnsPutTheLongitudeNearTheReference)
{
    struct Row {
        double reference, measured, expected;
    };
    const Row rows[] = {
        {350, 5, 365},   {10, 355, -5},   {-10, 350, -10}, {-10, 5, 5},     {725, 4, 724},
        {359.8, 2.5, 362.5}, {100, 120, 120}, {-370, 355, -365},
        // A reference of exactly 0 is treated as the positive ones.
        {0, 355, -5},    {0, 5, 5},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(WholeTurns(r.reference, r.measured), r.expected, 1e-9) << r.reference << " " << r.measured;
}

}  // namespace
