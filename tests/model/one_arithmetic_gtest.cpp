// One arithmetic for the motion, whatever is ticked: the laws of the table that reduce to Newton's pull with
// zero coefficients (found by walking the table; today Weber, Gerber, "Нурф") give the run without a law to
// the last bit, its orbit records included; "текст теста" changes what is shown, never the motion.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/cpu_level.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/run_files.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "model/test_display.h"
#include "model/vec4.h"
#include "tests/model/initial_state.h"
#include "tests/model/law_walk.h"

namespace {

struct RunCase {
    bool finite = true, oto = false;
    int kodDX = 1, law = 0;
    double k1 = 0, k2 = 0;
    int flagDRdt = 1, flagD2R = 0, flagLV = 0;
    bool testText = false;
};

struct Outcome {
    std::vector<OrbitRecordItems> records;  // the items of every apsis record, as the orbit file gets them
    std::array<double, 66> state{};
    int displays = 0;
};

// A run of the Sun and the nine planets as "Начать" starts it, Mercury measured, for `steps` steps.
Outcome ModelRun(const RunCase& s, int steps)
{
    FreshInitialState();
    Main.kodDX = static_cast<int16_t>(s.kodDX);
    Main.kodPgr = static_cast<int16_t>(s.law);
    Main.kPgr1 = s.k1;
    Main.kPgr2 = s.k2;
    Main.flagDRdt = static_cast<int16_t>(s.flagDRdt);
    Main.flagD2R = static_cast<int16_t>(s.flagD2R);
    Main.flagLV = static_cast<int16_t>(s.flagLV);
    RunSettings rs;
    rs.finiteSpeed = s.finite;
    rs.vgrFactor = 0.5;
    rs.oto = s.oto;
    rs.godEnd = 1801;
    rs.stepDiv = 4;
    Outcome out;
    EXPECT_FALSE(CheckRunSettings(rs).refused);
    if (!StartRun(rs)) return out;
    BuildRunState(rs);
    RunSw = RunSwitches{};
    RunSw.testText = s.testText;
    RunSw.endAtYear = false;
    Main.N1 = 1;  // the test pair, as the model window loads it
    Main.N2 = 2;
    StartMeasurement();
    Main.NC0 = static_cast<int16_t>(steps);
    Main.kodStop = 1;
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.measureStep = [&out] {
        const MeasureResult r = MeasureOrbit(RunSw.renew);
        if (r.apsis) out.records.push_back(OrbitRecordLine(r.record, false));
    };
    hooks.testDisplay = [&out](bool) {
        CopyHistoryForTest();
        ++out.displays;
    };
    EXPECT_EQ(RunLoop(hooks), RunEnd::Stopped);
    for (int j = 0; j < 66; ++j) out.state[static_cast<std::size_t>(j)] = Main.Yint[static_cast<std::size_t>(j)];
    return out;
}

void ExpectSameBits(const Outcome& a, const Outcome& b)
{
    EXPECT_EQ(std::memcmp(a.state.data(), b.state.data(), sizeof a.state), 0) << "the state after the run";
    ASSERT_EQ(a.records.size(), b.records.size());
    for (std::size_t r = 0; r < a.records.size(); ++r)
        EXPECT_EQ(std::memcmp(a.records[r].data(), b.records[r].data(), sizeof a.records[r]), 0) << "record " << r;
}

constexpr int kSteps = 6000;  // with a fine step of 900 s, about seven months: the first apsides of Mercury

TEST(OneArithmetic, ZeroCoefficientLawsRunTheLawFreeNumbers)
{
    struct Case {
        int kodDX, flagDRdt, flagD2R;
    };
    const Case cases[] = {{1, 1, 0}, {2, 0, 0}, {3, 1, 1}};
    const std::vector<int> laws = LawsFreeAtZeroCoefficients();
    ASSERT_FALSE(laws.empty());
    for (const Case& c : cases) {
        RunCase lawFree;
        lawFree.kodDX = c.kodDX;
        const Outcome none = ModelRun(lawFree, kSteps);
        EXPECT_GE(none.records.size(), 2u) << "kodDX " << c.kodDX;
        for (int law : laws) {
            SCOPED_TRACE(testing::Message() << "kodPgr " << law << " kodDX " << c.kodDX << " flagDRdt " << c.flagDRdt
                                            << " flagD2R " << c.flagD2R);
            RunCase s = lawFree;
            s.law = law;
            s.flagDRdt = c.flagDRdt;
            s.flagD2R = c.flagD2R;
            const Outcome withLaw = ModelRun(s, kSteps);
            EXPECT_EQ(Main.NDiffur, 4);  // the law was on: its stages were counted
            ExpectSameBits(none, withLaw);
        }
    }
}

// The finite speed ticked with no retardation of the positions ("DX0") and no law is Newton's pull: the
// same numbers as the run without it.
TEST(OneArithmetic, FiniteSpeedWithoutRetardationIsNewtonsPull)
{
    RunCase newton, dx0;
    newton.finite = false;
    dx0.kodDX = 0;
    const Outcome a = ModelRun(newton, kSteps), b = ModelRun(dx0, kSteps);
    EXPECT_GE(a.records.size(), 2u);
    ExpectSameBits(a, b);
}

TEST(OneArithmetic, TestTextChangesOnlyWhatIsShown)
{
    RunCase newton;
    newton.finite = false;
    RunCase dx1, dx3, weber, lienard, oto;
    dx3.kodDX = 3;
    weber.kodDX = 2;
    weber.law = 2;
    weber.k1 = 0.5;
    weber.k2 = 1;
    weber.flagD2R = 1;
    lienard.law = 5;
    lienard.k1 = lienard.k2 = 1;
    RunCase weberDx3 = weber, lienardDx3 = lienard;
    weberDx3.kodDX = lienardDx3.kodDX = 3;
    oto.finite = false;
    oto.oto = true;
    const std::pair<const char*, RunCase> cases[] = {
        {"Newtonian", newton}, {"DX1", dx1},          {"DX3", dx3},
        {"Weber", weber},       {"Weber DX3", weberDx3}, {"Lienard", lienard},
        {"Lienard DX3", lienardDx3}, {"ОТО", oto}};
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        const Outcome plain = ModelRun(s, kSteps / 2);
        RunCase shown = s;
        shown.testText = true;
        const Outcome test = ModelRun(shown, kSteps / 2);
        EXPECT_EQ(plain.displays, 0);
        EXPECT_EQ(test.displays, kSteps / 2);
        ExpectSameBits(plain, test);
        if (s.oto) continue;  // the post-Newtonian model shows no test lines
        // What is shown is the last stage of the last step: a state within a few hundred metres of the
        // state after the step, and the pull of the test pair.
        for (int b = 1; b <= 9; ++b) {
            EXPECT_NEAR(Stat.XJ[b], Main.X[b], 1e-7 * std::fabs(Main.X[b]) + 1e3) << b;
            EXPECT_NE(Stat.XJ[b], Main.X[b]) << b;
        }
        EXPECT_FALSE(Main.TxtArr[5].empty());
        EXPECT_NE(Main.Fik(1, 2), 0.0);
        EXPECT_NE(Stat.VXJ[2], 0.0);
    }
}

}  // namespace

// Every layout runs the same numbers, whichever the measurement picks: Newtonian, DX1 + Weber,
// DX2 + Liénard–Wiechert, DX3 + Liénard–Wiechert and ОТО runs, each made by this program again with
// ORVANE_CPU_LEVEL naming each layout (4/16, 4/12, 3/12, 1/12: one the processor does not offer is said and
// not tested) and once unset (each kind of stage on the layout measured fastest), give the same bits of
// every orbit record and of the final state.

// FNV-1a of the run's records and final state.
uint64_t Fingerprint(const Outcome& o)
{
    uint64_t h = 1469598103934665603ULL;
    auto bytes = [&h](const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ULL;
    };
    for (const auto& r : o.records) bytes(r.data(), sizeof r);
    bytes(o.state.data(), sizeof o.state);
    return h;
}

// Run by the test below in a program of its own, at the level of its environment: the level the model
// runs, then one line per run.
TEST(OneArithmetic, PrintFingerprintsAtThisLevel)
{
    if (!std::getenv("ORVANE_PRINT_FINGERPRINTS")) GTEST_SKIP() << "run by EveryLayoutRunsTheSameNumbers";
    std::printf("level %d\n", ProcessorLevel());
    std::printf("pinned %d\n", ProcessorLevelChoice().pinned ? 1 : 0);
    RunCase newton, weber, lienard2, lienard3, oto;
    newton.finite = false;
    weber.law = 2;
    weber.k1 = 0.5;
    weber.k2 = 1;
    lienard2.kodDX = 2;
    lienard2.law = 5;
    lienard2.k1 = lienard2.k2 = 1;
    lienard3 = lienard2;
    lienard3.kodDX = 3;
    oto.finite = false;
    oto.oto = true;
    const std::pair<const char*, RunCase> cases[] = {
        {"Newtonian", newton}, {"DX1+Weber", weber}, {"DX2+Lienard", lienard2}, {"DX3+Lienard", lienard3}, {"OTO", oto}};
    for (const auto& [name, s] : cases) {
        const Outcome o = ModelRun(s, kSteps);
        std::printf("fingerprint %s %zu %016llx\n", name, o.records.size(),
                    static_cast<unsigned long long>(Fingerprint(o)));
    }
}

TEST(OneArithmetic, EveryLayoutRunsTheSameNumbers)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Each layout by its name, then the program's own choice (the variable unset).
    std::vector<const char*> runs;
    for (const LayoutName& l : kLayoutNames) runs.push_back(l.name);
    runs.push_back(nullptr);
    std::vector<std::vector<std::string>> lines(runs.size());
    std::vector<bool> tested(runs.size(), true);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string name = runs[r] ? runs[r] : "measured";
        const std::string command = std::string(runs[r] ? "ORVANE_CPU_LEVEL=" : "unset ORVANE_CPU_LEVEL;") +
                                    (runs[r] ? runs[r] : "") + " ORVANE_PRINT_FINGERPRINTS=1 '" + self +
                                    "' --gtest_filter=OneArithmetic.PrintFingerprintsAtThisLevel 2>&1";
        FILE* p = popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[256];
        int pinned = -1;
        while (std::fgets(buf, sizeof buf, p)) {
            if (std::strncmp(buf, "fingerprint ", 12) == 0) lines[r].emplace_back(buf);
            std::sscanf(buf, "pinned %d", &pinned);
        }
        EXPECT_EQ(pclose(p), 0) << name;
        ASSERT_EQ(lines[r].size(), 5u) << name;
        // A layout above the processor's level runs the processor's own choice: said, so that a pass on such
        // a processor is not taken for a test of the layout named.
        if (runs[r] && pinned != 1) {
            tested[r] = false;
            std::printf("ORVANE_CPU_LEVEL=%s: this processor does not offer that layout; it is not tested here\n",
                        runs[r]);
            testing::Test::RecordProperty(std::string("layout_") + std::to_string(r) + "_untested", runs[r]);
        }
    }
    const std::size_t base = runs.size() - 2;  // 1/12, which every processor offers
    ASSERT_TRUE(tested[base]);
    for (std::size_t r = 0; r < runs.size(); ++r)
        for (std::size_t c = 0; c < 5; ++c)
            EXPECT_EQ(lines[r][c], lines[base][c]) << (runs[r] ? runs[r] : "measured") << " against 1/12";
    for (std::size_t c = 0; c < 5; ++c) {
        char name[32];
        std::size_t records = 0;
        ASSERT_EQ(std::sscanf(lines[base][c].c_str(), "fingerprint %31s %zu", name, &records), 2);
        EXPECT_GE(records, 2u) << "the apsides measured by " << name;
    }
}
