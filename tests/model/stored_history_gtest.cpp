// The stages' vector passes of the stored history (DX3) against its scalar form
// (model/stored_history_reference.h), to the last bit: the separation of every pair from its source's trace
// and the accelerations, on both vector paths (the pull alone over the bodies that pull or are pulled, and
// the passes over all pairs that the tables, a law and another exponent take), with travel times on the
// straight line within the stage, in the stored segments and beyond the history. The layouts' own runs of
// this program (ORVANE_CPU_LEVEL, tests/CMakeLists.txt) hold every layout to it; a trace off by a thousandth
// of its position within a stored segment moves the separations by about 1e-6 of themselves.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/diffur.h"
#include "model/run_switches.h"
#include "model/stored_history_reference.h"
#include "tests/model/model_fixture.h"

namespace {

namespace ref = stored_history_reference;
using model_fixture::kB;

struct Case {
    const char* name;
    int kmax;          // the stored points of a body: kmax + 1
    double trk;        // the stage time; the newest point at Tshift = 21600 s (six base steps of 3600 s)
    double speed;      // the gravity speed in units of Vsv
    double powR;       // the exponent of the distance
    int law;           // kodPgr
    std::array<int, 3> out;  // bodies left out of the run (-1 none)
    // The kinds of trace that the second pass must take in some pair: on the line within the stage, from a
    // stored segment, beyond the history.
    bool line, stored, beyond;
};

const Case kCases[] = {
    {"six points, half a base step after the newest", 5, 21600 + 1800, 1, 2, 0, {-1, -1, -1}, true, true, true},
    {"eight points (a row in one vector of eight)", 7, 21600 + 1800, 1, 2, 0, {-1, -1, -1}, true, true, true},
    {"nine points (gathers), a gravity of half the speed", 8, 21600 + 1800, 0.5, 2, 0, {-1, -1, -1}, true, true, true},
    {"twelve points, fine steps 2520 s after the newest", 11, 21600 + 2520, 0.3, 2, 0, {-1, -1, -1}, true, true, true},
    {"two points: one segment", 1, 21600 + 900, 1, 2, 0, {-1, -1, -1}, true, true, true},
    {"at the newest point: the pass before kept", 5, 21600, 1, 2, 0, {-1, -1, -1}, false, true, true},
    {"a slow gravity: most pairs beyond", 5, 21600 + 1800, 0.2, 2, 0, {-1, -1, -1}, true, true, true},
    {"a fast gravity: most pairs on the line", 5, 21600 + 600, 8, 2, 0, {-1, -1, -1}, true, true, false},
    {"Mercury, Mars and Saturn left out", 5, 21600 + 1800, 1, 2, 0, {1, 4, 6}, true, true, true},
    {"the exponent 3", 5, 21600 + 1800, 1, 3, 0, {-1, -1, -1}, true, true, true},
    {"Liénard–Wiechert", 5, 21600 + 1800, 1, 2, 5, {-1, -1, -1}, true, true, true},
    {"Weber, twelve points", 11, 21600 + 1800, 0.3, 2, 2, {-1, -1, -1}, true, true, true},
};

// The Solar system moving at a system velocity, with kept accelerations and a history that is no straight
// line (each point off the line along the velocities by up to 4e6 m, in a pattern of its own per body), so
// that every stored segment differs from its neighbours.
void StartStage(const Case& c)
{
    model_fixture::SolarSystem(model_fixture::Jd1801(), {30, -20, 10});
    std::array<bool, 11> ticked{};
    for (int b = 0; b <= 9; ++b) ticked[b] = true;
    for (int b : c.out)
        if (b >= 0) ticked[b] = false;
    SetBodySwitches(ticked);
    for (int b = 0; b < kB; ++b) {
        Main.AX[b] = 1e-3 * (b + 1);
        Main.AY[b] = -2e-3 * b;
        Main.AZ[b] = 5e-4;
    }
    Main.kodVgr = 1;
    Main.kodDX = 3;
    Main.kodPgr = static_cast<int16_t>(c.law);
    Main.kPgr1 = 0.5;
    Main.kPgr2 = 1;
    Main.flagDRdt = 1;
    Main.PowR = c.powR;
    Main.Vgr = Main.Vsv * c.speed;
    model_fixture::StartHistory(c.kmax);
    for (int b = 0; b < kB; ++b)
        for (int n = 0; n <= c.kmax; ++n) {
            const double off = 1e6 * ((3 * n + 2 * b) % 5) - 0.5e6 * n * n / (c.kmax + 1);
            Main.XDX3(b, n) += off;
            Main.YDX3(b, n) -= 0.7 * off;
            Main.ZDX3(b, n) += 0.3 * off;
        }
    Main.Tshift = 21600;
    Main.Tmod = 21600;
    Main.Trk = c.trk;
    Main.dTstage = c.trk - 21600;
    Main.NDiffur = 0;
}

double Weight(int i, int k) { return i != k && Main.PairOn(i, k) != 0 ? Main.gamma * Main.mPl[i] : 0.0; }

TEST(StoredHistoryPasses, GiveTheScalarFormToTheLastBit)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StartStage(c);
        const FlatBodies bodies = FlatFromState(Main.Yint);
        const ref::Stage st = ref::StageOf(Main, bodies, Main.Trk);
        ASSERT_TRUE(ref::Usable(st));

        // The scalar form, and the kinds of trace its second pass took.
        ref::Vec3 d[kB][kB];
        int line = 0, stored = 0, beyond = 0;
        for (int i = 0; i < kB; ++i)
            for (int k = 0; k < kB; ++k) {
                if (i == k) continue;
                d[i][k] = ref::Separation(st, i, k);
                if (Weight(i, k) == 0) continue;
                const ref::Vec3 now{bodies.x[k] - bodies.x[i], bodies.y[k] - bodies.y[i], bodies.z[k] - bodies.z[i]};
                const double T = ref::Length(ref::PassSeparation(st, i, k, ref::Length(now) * st.ic, now)) * st.ic;
                if (T <= st.s)
                    ++line;
                else if (T <= c.kmax * st.h0 + st.s)
                    ++stored;
                else
                    ++beyond;
            }
        EXPECT_EQ(line > 0, c.line) << line << " pairs on the line";
        EXPECT_EQ(stored > 0, c.stored) << stored << " pairs from the stored segments";
        EXPECT_EQ(beyond > 0, c.beyond) << beyond << " pairs beyond the history";
        double a[3][kB];
        ref::Accelerations(st, Weight, PullExponentOf(c.powR), a);

        // The stage's own evaluation (the pull alone, or the passes over all pairs with another exponent or
        // a law), then the one that writes the tables (the passes over all pairs).
        RunSw.testText = false;
        Diffur();
        if (c.law == 0) {
            for (int k = 0; k < kB; ++k)
                for (int x = 0; x < 3; ++x) EXPECT_EQ(Main.Fint[33 + 11 * x + k], a[x][k]) << "body " << k << " axis " << x;
        }
        RunSw.testText = true;
        Main.NDiffur = 0;
        DiffurWithTables();
        for (int i = 0; i < kB; ++i)
            for (int k = 0; k < kB; ++k) {
                if (i == k) continue;
                EXPECT_EQ(Main.DXrel(i, k), d[i][k].x) << "source " << i << " receiver " << k;
                EXPECT_EQ(Main.DYrel(i, k), d[i][k].y) << "source " << i << " receiver " << k;
                EXPECT_EQ(Main.DZrel(i, k), d[i][k].z) << "source " << i << " receiver " << k;
            }
        if (c.law == 0) {
            for (int k = 0; k < kB; ++k)
                for (int x = 0; x < 3; ++x)
                    EXPECT_EQ(Main.Fint[33 + 11 * x + k], a[x][k]) << "tables, body " << k << " axis " << x;
        }
    }
}

}  // namespace
