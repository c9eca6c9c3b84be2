// A gravity-pressure law chosen while a run is paused, or its coefficients, the gravity speed or the
// direction of time changed there, goes on as a run set up at the pause state with those settings: the law
// tables start from the motion through that state, as the set-up starts them, not from what they held
// (nothing, after a time without a law; the kinematics of other settings otherwise). Tables left cleared
// gave the law's first step a d2R/dt2 of (vk - vi) 2 / h at its first stages, about a hundred times
// that of the motion: a year without a law and then a year of Weber 1,1 (DX1, steps of an hour, the 1801
// initial data) moved Mercury by 8.299 km instead of 7.359 km, Gerber 3,6 by 52.429 km instead of
// 46.767 km, as the integrator beside this file works them out apart from this program:
//     /usr/bin/python3 -I tests/model/law_start_reference.py --law weber --years 1 --pause 1 [--start zero]
// (7.358701 km from the motion, 8.298969 km from cleared tables; with --law gerber 46.767153 km and
// 52.428610 km; this program gives 7.358737 km and 46.767153 km). The kick shows from the first steps, so
// the runs here are short.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "core/main_state.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_output.h"
#include "model/run_state.h"
#include "tests/model/initial_state.h"
#include "tests/model/law_run.h"

namespace {

struct Law {
    int code;
    double k1, k2;
};
constexpr Law kNone{0, 0, 0}, kWeber{2, 1, 1}, kWeberHalf{2, 0.5, 1}, kGerber{3, 3, 6}, kLienard{5, 1, 1};

constexpr int kBefore = 48;  // steps of an hour before the pause
constexpr int kAfter = 96;   // and after it

void Steps(int n) { EXPECT_EQ(LawRunSteps(n), RunEnd::Stopped); }

TEST(LawSwitchedInARun, GoesOnAsARunSetUpAtThePauseState)
{
    struct Case {
        const char* name;
        Law before, after;
        double vgr;     // the gravity speed going on, in Vsv
        bool backward;  // going on backward
    };
    const Case cases[] = {
        {"Weber 1,1 chosen in a run without a law", kNone, kWeber, 1, false},
        {"Gerber 3,6 chosen in a run without a law", kNone, kGerber, 1, false},
        {"Liénard–Wiechert chosen in a run without a law", kNone, kLienard, 1, false},
        {"Weber 0.5,1 switched to Gerber 3,6", kWeberHalf, kGerber, 1, false},
        {"Weber 1,1 going on at half the gravity speed", kWeber, kWeber, 0.5, false},
        {"Weber 1,1 going on backward", kWeber, kWeber, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The run, paused; the settings changed as the interaction settings window applies them (into the
        // paused run too), then as the modelling window reads its boxes when the run goes on.
        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRun(c.before.code, c.before.k1, c.before.k2, false));
        Steps(kBefore);
        ASSERT_NE(PausedRunState(), nullptr);
        const auto pause = std::make_unique<MainState>(*PausedRunState());
        ModelSetting([&c](MainState& m) {
            m.kodPgr = static_cast<int16_t>(c.after.code);
            m.kPgr1 = c.after.k1;
            m.kPgr2 = c.after.k2;
        });
        ASSERT_TRUE(ResumeRunState());
        ReverseTime(c.backward ? -1 : 1);
        Main.Vgr = c.vgr * Main.Vsv;
        Steps(kAfter);
        const decltype(MainState::Yint) switched = Main.Yint;

        // The run going on with no change at all, for the size of what the settings change.
        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRun(c.before.code, c.before.k1, c.before.k2, false));
        Steps(kBefore + kAfter);
        const double changed = BodiesApart(Main.Yint, switched);

        // The run set up at the pause state with the settings.
        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRunAt(*pause, c.after.code, c.after.k1, c.after.k2, c.vgr, c.backward));
        Steps(kAfter);
        const double apart = BodiesApart(Main.Yint, switched);
        EXPECT_LE(apart, 1e-3) << "against the run set up at the pause state (m); the settings moved a body by "
                               << changed << " m";
        if (!c.backward) {
            EXPECT_GE(changed, 1.0);
        }
    }
}

// A law applied while the run lets events through at an output point (the interaction settings window used
// during the run) acts from the next step as in a run set up at the state of that output point.
TEST(LawSwitchedInARun, AppliedDuringTheRunGoesOnAsSetUpThere)
{
    for (const Law& law : {kWeber, kGerber}) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << law.code);
        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRun(0, 0, 0, false));
        std::unique_ptr<MainState> atPump;
        RunLoopHooks hooks;
        hooks.pressureKinematics = PressureKinematicsInRun;
        hooks.outputInterval = [] {
            Main.kodStop = Main.Tmod > kBefore * 3600.0 ? 1 : 0;
            Main.NC0 = kAfter;
            return true;
        };
        hooks.pumpEvents = [&] {
            atPump = std::make_unique<MainState>(Main);
            ModelSetting([&law](MainState& m) {
                m.kodPgr = static_cast<int16_t>(law.code);
                m.kPgr1 = law.k1;
                m.kPgr2 = law.k2;
            });
            return true;
        };
        Main.NC0 = kBefore;
        Main.kodStop = 0;
        ASSERT_EQ(RunLoop(hooks), RunEnd::Stopped);
        ASSERT_TRUE(atPump);
        ASSERT_EQ(Main.Tmod, (kBefore + kAfter) * 3600.0);
        const decltype(MainState::Yint) switched = Main.Yint;

        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRunAt(*atPump, law.code, law.k1, law.k2, 1, false));
        Steps(kAfter);
        EXPECT_LE(BodiesApart(Main.Yint, switched), 1e-3) << "against the run set up at the output point (m)";
    }
}

// A run whose law settings are applied again unchanged while it is paused, or switched off and on again
// there, goes on to the last bit as the run made straight through: its tables are not started again.
TEST(LawSwitchedInARun, UnchangedSettingsGoOnBitForBit)
{
    for (const Law& law : {kWeber, kGerber, kLienard}) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << law.code);
        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRun(law.code, law.k1, law.k2, false));
        Steps(kBefore + kAfter);
        const decltype(MainState::Yint) straight = Main.Yint;

        FreshInitialState();
        DropRunState();
        ASSERT_TRUE(SetUpLawRun(law.code, law.k1, law.k2, false));
        Steps(kBefore);
        for (const Law& applied : {kNone, law})
            ModelSetting([&applied](MainState& m) {
                m.kodPgr = static_cast<int16_t>(applied.code);
                m.kPgr1 = applied.k1;
                m.kPgr2 = applied.k2;
                m.kodDX = 1;
                m.flagDRdt = 1;
            });
        ASSERT_TRUE(ResumeRunState());
        ReverseTime(1);
        Main.Vgr = 1 * Main.Vsv;
        Steps(kAfter);
        EXPECT_EQ(std::memcmp(Main.Yint.data(), straight.data(), sizeof straight), 0);
    }
}

}  // namespace
