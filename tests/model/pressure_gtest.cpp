// Gravity-pressure laws: the laws that reduce to Newton's with zero coefficients give the Newtonian run
// with the same retardation; every law on a fixed pair against values worked out apart from this program;
// the inputs every way of a stage gives the laws against their scalar form; a retardation code of no
// entry retards nothing; Liénard–Wiechert with a resting source; the per-step rates, their kept values
// and predictions; two years of a law from the run's start against an integrator written apart from this
// program.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/main_state.h"
#include "core/startup.h"
#include "model/diffur.h"
#include "model/pressure.h"
#include "model/orbit_measure.h"
#include "model/pressure_kinematics.h"
#include "model/pressure_laws.h"
#include "model/retardations.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "model/step_caches.h"
#include "tests/model/fixed_pair.h"
#include "tests/model/half_delay.h"
#include "tests/model/initial_state.h"
#include "tests/model/law_run.h"
#include "tests/model/law_walk.h"
#include "tests/model/model_fixture.h"
#include "tests/support/gtest_support.h"

namespace {

using namespace model_fixture;

using Vec = std::array<double, 3>;
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }

// A run of `steps` steps through the run loop with the per-step kinematics as its hook; the state after it.
std::array<double, 66> RunSteps(int law, int kodDX, int flagDRdt, int steps)
{
    SolarSystem(Jd1801(), {-120, 260, 90});
    Main.kodVgr = 1;
    Main.kodDX = static_cast<int16_t>(kodDX);
    Main.kodPgr = static_cast<int16_t>(law);
    Main.kPgr1 = Main.kPgr2 = 0;
    Main.flagDRdt = static_cast<int16_t>(flagDRdt);
    Main.flagD2R = 0;
    Main.Vgr = 0.5 * Main.Vsv;
    if (RetardationTraitsOf(kodDX).storedHistory) StartHistory(40);
    RunSw.measure = false;
    RunSw.endAtYear = false;
    Main.NC0 = static_cast<int16_t>(steps);
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematics;
    hooks.outputInterval = [] { return false; };  // one output interval ends the run
    EXPECT_EQ(RunLoop(hooks), RunEnd::NoWindow);
    std::array<double, 66> y{};
    for (int j = 0; j < 66; ++j) y[j] = Main.Yint[j];
    return y;
}

// The laws that reduce to Newton's pull with zero coefficients (the table walked: today Weber, Gerber and
// "Нурф"), with every retardation and both ways of the rates.
TEST(GravityPressure, ZeroCoefficientsOfWeberGerberAndNurfGiveTheNewtonianRun)
{
    struct Case {
        int law, kodDX, flagDRdt;
    };
    std::vector<Case> cases;
    for (int law : LawsFreeAtZeroCoefficients())
        for (const RetardationTraits& dx : kRetardationOptions)
            for (int flagDRdt : {0, 1})
                if (dx.retards) cases.push_back({law, dx.kodDX, flagDRdt});
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << c.law << " kodDX " << c.kodDX << " flagDRdt " << c.flagDRdt);
        const auto newton = RunSteps(0, c.kodDX, c.flagDRdt, 200);
        EXPECT_EQ(Main.NDiffur, 0);  // no law: the stages are not counted
        const auto law = RunSteps(c.law, c.kodDX, c.flagDRdt, 200);
        EXPECT_EQ(Main.NDiffur, 4);
        for (int b = 1; b <= 9; ++b) {
            const Vec pn{newton[b], newton[kB + b], newton[2 * kB + b]};
            const Vec pl{law[b], law[kB + b], law[2 * kB + b]};
            const Vec d{pl[0] - pn[0], pl[1] - pn[1], pl[2] - pn[2]};
            EXPECT_LT(Norm(d), 1e-12 * Norm(pn)) << "body " << b;
            for (int a = 3; a < 6; ++a)
                EXPECT_NEAR(law[a * kB + b], newton[a * kB + b], 1e-11 * std::fabs(newton[a * kB + b]) + 1e-9)
                    << "body " << b;
        }
    }
}

// The fixed pair (tests/model/fixed_pair.h) in the shared state with the law of row r, at the last stage of a
// step, ready for DiffurWithTables.
void SetFixedPair(const fixed_pair::Row& r)
{
    using namespace fixed_pair;
    FreshSharedState();
    Main.gamma = kG;
    Main.PairOn = {};
    Main.PairOn(0, 1) = Main.PairOn(1, 0) = 1;
    for (int b = 0; b < 2; ++b) {
        const double* v = kBody[b];
        Main.mPl[b] = kMass[b];
        Main.X[b] = v[0], Main.Y[b] = v[1], Main.Z[b] = v[2];
        Main.VX[b] = v[3], Main.VY[b] = v[4], Main.VZ[b] = v[5];
        Main.AX[b] = v[6], Main.AY[b] = v[7], Main.AZ[b] = v[8];
    }
    BodiesToState();
    Main.kodVgr = 1;
    Main.kodDX = 2;
    Main.Vgr = kC;
    Main.PowR = 2;
    Main.kodPgr = static_cast<int16_t>(r.law);
    Main.kPgr1 = r.k1;
    Main.kPgr2 = r.k2;
    Main.flagLV = static_cast<int16_t>(r.flagLV);
    Main.flagDRdt = 1;
    Main.flagD2R = 0;
    Main.dT = kStep;
    Main.NDiffur = 3;  // this call is the fourth stage
    for (int n = 0; n < 2; ++n) {
        const int i = n, k = 1 - n;
        Main.dViPred(i, k) = kKept[n][0];
        Main.dVkPred(i, k) = kKept[n][1];
        Main.VXsled(i, k) = kKept[n][2];
        Main.VYsled(i, k) = kKept[n][3];
        Main.VZsled(i, k) = kKept[n][4];
    }
}

// Two bodies that alone interact (tests/model/fixed_pair.h), at the last stage of a step: every law's
// pull of each pair in the tables and in the motion against the values worked out apart from this program
// (in 50-digit decimals by /usr/bin/python3 -I tests/model/fixed_pair.py > tests/model/fixed_pair.h).
TEST(GravityPressure, EveryLawOnAFixedPairAgainstAnIndependentEvaluation)
{
    using namespace fixed_pair;
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << r.law << " k1 " << r.k1 << " k2 " << r.k2 << " flagLV "
                                        << r.flagLV);
        SetFixedPair(r);
        DiffurWithTables();
        EXPECT_EQ(Main.NDiffur, 4);  // every code but 0 counts the stages
        for (int n = 0; n < 2; ++n) {
            const int i = n, k = 1 - n;
            SCOPED_TRACE(testing::Message() << "pair " << i << ", " << k);
            const double* want = r.pull[n];
            const double tables[4] = {Main.Fik(i, k), Main.FXik(i, k), Main.FYik(i, k), Main.FZik(i, k)};
            for (int c = 0; c < 4; ++c) EXPECT_NEAR(tables[c], want[c], 1e-12 * std::fabs(want[c])) << c;
            // The motion takes the same pull: the receiver's acceleration is the pair's component over its mass.
            for (int c = 1; c < 4; ++c) {
                const double a = Main.Fint[(2 + c) * kB + k];
                EXPECT_NEAR(a, want[c] / kMass[k], 1e-12 * std::fabs(want[c] / kMass[k])) << c;
            }
        }
    }
}

// What the kinematics after the last step and the stages before left in the tables of the fixed pair,
// distinct for every table and pair (and the rates of the sources' kept accelerations), in place.
LawPairState KeptOfFixedPair(int n)
{
    const double f = n == 0 ? 1.0 : -0.8;  // pair (1, 0) another of each
    LawPairState q{};
    q.dVi = 9.8e3 * f, q.dVk = 6.1e3 * f, q.dRdt = -3.6e3 * f, q.d2Rdt2 = -2.1e-2 * f;
    q.dViDt = 1.3e-2 * f, q.dVkDt = -0.9e-2 * f, q.dViPred = 1.0e4 * f, q.dVkPred = 6.2e3 * f;
    q.d2ViDt = 3.1e-6 * f, q.d2VkDt = -2.2e-6 * f, q.dViDtPred = 1.7e-2 * f, q.dVkDtPred = -1.1e-2 * f;
    q.VXzap = 2.95e4 * f, q.VYzap = -2.05e4 * f, q.VZzap = -4.5e3 * f, q.Vzap = 3.65e4;
    q.VXsled = 2.9e4 * f, q.VYsled = -2.1e4 * f, q.VZsled = -4e3 * f;
    q.AXsled0 = 0.15 * f, q.AYsled0 = 0.08 * f, q.AZsled0 = -0.2 * f;
    q.AXsled = 0.17 * f, q.AYsled = 0.07 * f, q.AZsled = -0.18 * f, q.dAi = 0.12 * f;
    q.rxi = 2e-5 * f, q.ryi = -3e-5 * f, q.rzi = 1e-5 * f;
    return q;
}

void PutKept(int i, int k, const LawPairState& q)
{
    MainState& m = Main;
    m.dVi(i, k) = q.dVi, m.dVk(i, k) = q.dVk, m.dRdt(i, k) = q.dRdt, m.d2Rdt2(i, k) = q.d2Rdt2;
    m.dViDt(i, k) = q.dViDt, m.dVkDt(i, k) = q.dVkDt, m.dViPred(i, k) = q.dViPred, m.dVkPred(i, k) = q.dVkPred;
    m.d2ViDt(i, k) = q.d2ViDt, m.d2VkDt(i, k) = q.d2VkDt;
    m.dViDtPred(i, k) = q.dViDtPred, m.dVkDtPred(i, k) = q.dVkDtPred;
    m.VXzap(i, k) = q.VXzap, m.VYzap(i, k) = q.VYzap, m.VZzap(i, k) = q.VZzap, m.Vzap(i, k) = q.Vzap;
    m.VXsled(i, k) = q.VXsled, m.VYsled(i, k) = q.VYsled, m.VZsled(i, k) = q.VZsled;
    m.AXsled0(i, k) = q.AXsled0, m.AYsled0(i, k) = q.AYsled0, m.AZsled0(i, k) = q.AZsled0;
    m.AXsled(i, k) = q.AXsled, m.AYsled(i, k) = q.AYsled, m.AZsled(i, k) = q.AZsled, m.dAi(i, k) = q.dAi;
    m.dAXdt[i] = q.rxi, m.dAYdt[i] = q.ryi, m.dAZdt[i] = q.rzi;
}

// The settings of one comparison of the laws' inputs.
struct LawInputCase {
    int law, kodDX, flagDRdt, flagD2R, flagLV, stage;
    double k1, k2;
};

// The fixed pair with the kept tables above, at stage c.stage of a step under the settings of c.
void SetLawInputCase(const LawInputCase& c)
{
    using namespace fixed_pair;
    SetFixedPair(Row{c.law, c.k1, c.k2, c.flagLV, {}});
    Main.kodDX = static_cast<int16_t>(c.kodDX);
    Main.flagDRdt = static_cast<int16_t>(c.flagDRdt);
    Main.flagD2R = static_cast<int16_t>(c.flagD2R);
    Main.NDiffur = static_cast<int16_t>(c.stage - 1);
    Main.dT0 = kStep;
    if (RetardationTraitsOf(c.kodDX).storedHistory) StartHistory(200);  // travel times of about 100 points
    for (int n = 0; n < 2; ++n) PutKept(n, 1 - n, KeptOfFixedPair(n));
}

// The inputs a stage gives each law of the table (vi, vk, vr, the four ways of d²R/dt², u, |u|², A, Ai;
// model/pressure_laws.h) against their scalar form LawInputsReference, for two bodies alone with distinct
// values in every table the stage reads: every retardation, both ways of the kinematics (flagDRdt), both of
// the second derivative (flagD2R), both forms of Liénard–Wiechert, every stage. What the stage writes into
// the pair tables, and the pull it sums into the motion with the tables and without them (the step's own
// arithmetic), from the scalar inputs by the law's reference form. A 0.1 % error put into any one input of
// the stage, in any of its ways, fails it.
TEST(GravityPressure, LawInputsOfEveryWayAgainstTheirScalarForm)
{
    using namespace fixed_pair;
    const auto casesOf = [](const RetardationTraits& dx) {
        std::vector<LawInputCase> cases;
        auto add = [&cases, &dx](auto law) {
            using Law = decltype(law);
            if (Law::kind == LawKind::kNone) return;
            // The laws whose option puts no coefficients take those of Gerber's.
            const double k1 = Law::k1 != 0 ? Law::k1 : 3, k2 = Law::k2 != 0 ? Law::k2 : 6;
            for (int flagDRdt : {0, 1})
                for (int flagD2R : {0, 1})
                    for (int flagLV : {0, 1}) {
                        if (flagLV == 1 && Law::kind != LawKind::kReplaces) continue;
                        for (int stage = 1; stage <= 4; ++stage)
                            cases.push_back({Law::kodPgr, dx.kodDX, flagDRdt, flagD2R, flagLV, stage, k1, k2});
                    }
        };
        [&add]<class... Laws>(LawList<Laws...>) { (add(Laws{}), ...); }(PressureLaws{});
        return cases;
    };
    // Every retardation of the table, then the tests' own of another delay (tests/model/half_delay.h).
    ForTableAndHalfDelays([&casesOf](const RetardationTraits& dx) {
        const std::vector<LawInputCase> cases = casesOf(dx);
        ASSERT_FALSE(cases.empty());
        for (const LawInputCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "kodPgr " << c.law << " kodDX " << c.kodDX << " delay " << dx.delay
                                            << " flagDRdt " << c.flagDRdt << " flagD2R " << c.flagD2R << " flagLV "
                                            << c.flagLV << " stage " << c.stage);
            // The step's own arithmetic, then the same stage with the tables written.
            SetLawInputCase(c);
            Diffur();
            std::array<double, 66> own{};
            std::copy(Main.Fint.begin(), Main.Fint.begin() + 66, own.begin());
            SetLawInputCase(c);
            DiffurWithTables();
            const double delay = RetardationTraitsOf(c.kodDX).delay;
            const LawStageWay way{c.stage, c.flagDRdt == 1, c.flagD2R == 1, delay, kStep, kC, 2};
            const LawConstants k(kC, c.k1, c.k2, c.flagLV == 1);
            for (int n = 0; n < 2; ++n) {
                const int i = n, kk = 1 - n;
                SCOPED_TRACE(testing::Message() << "pair " << i << ", " << kk);
                LawPairState q = KeptOfFixedPair(n);
                q.dx = Main.DXrel(i, kk), q.dy = Main.DYrel(i, kk), q.dz = Main.DZrel(i, kk);
                q.vxi = kBody[i][3], q.vyi = kBody[i][4], q.vzi = kBody[i][5];
                q.axi = kBody[i][6], q.ayi = kBody[i][7], q.azi = kBody[i][8];
                q.vxk = kBody[kk][3], q.vyk = kBody[kk][4], q.vzk = kBody[kk][5];
                q.w = kG * kMass[i];
                const LawPair<double> p = LawInputsReference(q, way);
                LawPull<double> pull{};
                ASSERT_TRUE(WithPressureLaw(c.law, [&](auto law) { pull = LawPullReference<decltype(law)>(p, k); }));
                const double a[3] = {pull.s * pull.x, pull.s * pull.y, pull.s * pull.z};
                const double size = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
                for (int x = 0; x < 3; ++x) {
                    EXPECT_NEAR(own[(3 + x) * kB + kk], a[x], 1e-12 * size) << "the step's pull " << x;
                    EXPECT_NEAR(Main.Fint[(3 + x) * kB + kk], a[x], 1e-12 * size) << "the pull with the tables " << x;
                }
                EXPECT_NEAR(Main.Fik(i, kk), pull.F * kMass[kk], 1e-12 * std::fabs(pull.F * kMass[kk]));
                if (c.flagDRdt != 1) continue;  // the tables are the kinematics' after the step
                const auto near = [](double got, double want, double scale, const char* what) {
                    EXPECT_NEAR(got, want, 1e-12 * scale) << what;
                };
                const double v = std::sqrt(p.u2);
                near(Main.dVi(i, kk), p.vi, v, "vi");
                near(Main.dVk(i, kk), p.vk, v, "vk");
                near(Main.dRdt(i, kk), p.vr, v, "vr");
                near(Main.d2Rdt2(i, kk), p.ar, std::fabs(p.ar), "ar");
                near(Main.VXzap(i, kk), p.ux, v, "ux");
                near(Main.VYzap(i, kk), p.uy, v, "uy");
                near(Main.VZzap(i, kk), p.uz, v, "uz");
                if (c.law != LienardWiechertLaw::kodPgr) continue;
                const double A = std::sqrt(SquaredLength(p.axs, p.ays, p.azs));
                near(Main.Vzap(i, kk), v, v, "|u|");
                near(Main.AXsled(i, kk), p.axs, A, "Ax");
                near(Main.AYsled(i, kk), p.ays, A, "Ay");
                near(Main.AZsled(i, kk), p.azs, A, "Az");
                near(Main.dAi(i, kk), p.RAi / p.R, A, "Ai");
            }
        }
    });
}

// A retardation code that no entry of the table has (model/retardations.h; the run's set-up refuses it)
// retards nothing anywhere: the law's stages and the law kinematics after a step work as with no
// retardation, not as with that of the kept acceleration.
TEST(GravityPressure, RetardationCodeOfNoEntryRetardsNothing)
{
    for (int law : {WeberLaw::kodPgr, LienardWiechertLaw::kodPgr}) {
        const auto tables = [law](int kodDX) {
            SetLawInputCase({law, kodDX, 1, 1, 0, 2, 1, 1});
            DiffurWithTables();
            std::vector<double> t(Main.Fint.begin() + 33, Main.Fint.begin() + 66);
            StartKinematics(StageLayout());
            for (int n = 0; n < 2; ++n) {
                const int i = n, k = 1 - n;
                for (double v : {Main.DXrel(i, k), Main.DYrel(i, k), Main.DZrel(i, k), Main.VXsled(i, k),
                                 Main.dVi(i, k), Main.dVk(i, k), Main.d2Rdt2(i, k), Main.AXsled(i, k), Main.dAi(i, k)})
                    t.push_back(v);
            }
            return t;
        };
        const std::vector<double> none = tables(NoRetardation::kodDX);
        for (int code : {-1, 4, 7}) {
            SCOPED_TRACE(testing::Message() << "kodPgr " << law << " kodDX " << code);
            const std::vector<double> got = tables(code);
            ASSERT_EQ(got.size(), none.size());
            for (std::size_t j = 0; j < got.size(); ++j) EXPECT_EQ(got[j], none[j]) << j;
        }
    }
}

// One case of the test below: the kinematics after a step of the fixed pair under law `law`, retardation
// kodDX and the switches, against the scalar form.
void CheckTablesAfterAStep(int law, int kodDX, int flagDRdt, int flagD2R, bool sameStep)
{
    using namespace fixed_pair;
    SCOPED_TRACE(testing::Message() << "kodPgr " << law << " kodDX " << kodDX << " delay "
                                    << RetardationTraitsOf(kodDX).delay << " flagDRdt " << flagDRdt << " flagD2R "
                                    << flagD2R << " same step " << sameStep);
    SetLawInputCase({law, kodDX, flagDRdt, flagD2R, 0, 1, 1, 1});
    Main.dTprev = sameStep ? kStep : kStep / 2;
    const double pred[2][3] = {{9e-4, 2.2e-3, 2.9e-2}, {-1.7e-3, 1.3e-3, 4e-4}};
    for (int b = 0; b < 2; ++b)
        Main.AXpred[b] = pred[b][0], Main.AYpred[b] = pred[b][1], Main.AZpred[b] = pred[b][2];
    PressureKinematics(StageLayout());
    const RetardationTraits& dx = RetardationTraitsOf(kodDX);
    for (int n = 0; n < 2; ++n) {
        const int i = n, k = 1 - n;
        SCOPED_TRACE(testing::Message() << "pair " << i << ", " << k);
        const double* bi = kBody[i];
        const double* bk = kBody[k];
        PairAfterStep q{bi[0], bi[1], bi[2], bi[3], bi[4], bi[5], bi[6], bi[7], bi[8],
                        bk[0], bk[1], bk[2], bk[3], bk[4], bk[5],
                        pred[i][0], pred[i][1], pred[i][2], kStep, kC, sameStep,
                        dx.retards, KernelTakesAcceleration(dx.geo), dx.delay, flagDRdt == 1 && flagD2R == 1,
                        flagDRdt == 0, law == LienardWiechertLaw::kodPgr};
        const PairTablesAfterStep want = KinematicsAfterStepReference(q, KeptOfFixedPair(n));
        const LawPairState& w = want.t;
        const MainState& m = Main;
        // Each table against the reference, to 1e-12 of the size of its kind of value.
        struct Check {
            double got, ref, size;
            const char* what;
        };
        const double R = want.R, v = std::hypot(w.VXsled, w.VYsled, w.VZsled);
        const auto rel = [](double got, double ref, const char* what) {
            return Check{got, ref, std::fabs(ref), what};
        };
        std::vector<Check> checks = {
            {m.DXrel(i, k), want.DX, R, "DX"}, {m.DYrel(i, k), want.DY, R, "DY"},
            {m.DZrel(i, k), want.DZ, R, "DZ"}, {m.RoRel(i, k), want.Ro, R, "Ro"},
            {m.Rik(i, k), R, R, "R"}, rel(m.Tik(i, k), want.T, "T"),
            {m.VXsled(i, k), w.VXsled, v, "VXsled"}, {m.VYsled(i, k), w.VYsled, v, "VYsled"},
            {m.VZsled(i, k), w.VZsled, v, "VZsled"}, {m.dVi(i, k), w.dVi, v, "dVi"},
            {m.dVk(i, k), w.dVk, v, "dVk"}, {m.dRdt(i, k), w.dRdt, v, "dRdt"},
            {m.dViPred(i, k), w.dViPred, v, "dViPred"}, {m.dVkPred(i, k), w.dVkPred, v, "dVkPred"},
            rel(m.dViDt(i, k), w.dViDt, "dViDt"), rel(m.dVkDt(i, k), w.dVkDt, "dVkDt"),
            rel(m.d2Rdt2(i, k), w.d2Rdt2, "d2Rdt2"), rel(m.dViDtPred(i, k), w.dViDtPred, "dViDtPred"),
            rel(m.dVkDtPred(i, k), w.dVkDtPred, "dVkDtPred"), rel(m.d2ViDt(i, k), w.d2ViDt, "d2ViDt"),
            rel(m.d2VkDt(i, k), w.d2VkDt, "d2VkDt"), rel(m.dAXdt[i], w.rxi, "dAXdt"),
            rel(m.dAYdt[i], w.ryi, "dAYdt"), rel(m.dAZdt[i], w.rzi, "dAZdt"),
            rel(m.AXpred[i], want.AXpred, "AXpred")};
        if (law == LienardWiechertLaw::kodPgr) {
            const double A = std::hypot(w.AXsled, w.AYsled, w.AZsled);
            const double z = std::hypot(w.VXzap, w.VYzap, w.VZzap);
            checks.insert(checks.end(),
                          {{m.AXsled0(i, k), w.AXsled0, A, "AXsled0"},
                           {m.AYsled0(i, k), w.AYsled0, A, "AYsled0"},
                           {m.AZsled0(i, k), w.AZsled0, A, "AZsled0"},
                           {m.AXsled(i, k), w.AXsled, A, "AXsled"},
                           {m.AYsled(i, k), w.AYsled, A, "AYsled"},
                           {m.AZsled(i, k), w.AZsled, A, "AZsled"}, {m.dAi(i, k), w.dAi, A, "dAi"},
                           {m.VXzap(i, k), w.VXzap, z, "VXzap"}, {m.VYzap(i, k), w.VYzap, z, "VYzap"},
                           {m.VZzap(i, k), w.VZzap, z, "VZzap"}, {m.Vzap(i, k), w.Vzap, z, "Vzap"}});
        }
        for (const Check& c : checks) EXPECT_NEAR(c.got, c.ref, 1e-12 * c.size) << c.what;
    }
}

// The law tables the kinematics after a step write (model/pressure_kinematics.h) against their scalar form
// KinematicsAfterStepReference, for the fixed pair after a step with distinct values in every table they
// read: both kinds of law, every retardation, both ways of the kinematics (flagDRdt), both of the second
// derivative (flagD2R), a step as long as the one before and one of another length. A 0.1 % error put into
// any one of the tables they write fails it.
// The proof that the tables left for later are written serves the one making of the step's caches it came
// with: it can be neither copied nor moved, so a proof kept from an earlier writing is refused by the
// compiler (MakeStepCaches takes only WriteLeftTables' own result).
TEST(StepCaches, ProofOfWrittenTablesServesOnce)
{
    EXPECT_FALSE(std::is_copy_constructible_v<LeftTablesWritten>);
    EXPECT_FALSE(std::is_move_constructible_v<LeftTablesWritten>);
    EXPECT_FALSE(std::is_copy_assignable_v<LeftTablesWritten>);
    EXPECT_FALSE((std::is_invocable_v<decltype(&MakeStepCaches), LeftTablesWritten&>));
    EXPECT_FALSE((std::is_invocable_v<decltype(&MakeStepCaches), LeftTablesWritten&&>));
}

TEST(PressureKinematics, TablesAfterAStepAgainstTheirScalarForm)
{
    // Every retardation of the table, then the tests' own of another delay (tests/model/half_delay.h).
    ForTableAndHalfDelays([](const RetardationTraits& dx) {
        for (int law : {WeberLaw::kodPgr, LienardWiechertLaw::kodPgr})
            for (int flagDRdt : {0, 1})
                for (int flagD2R : {0, 1})
                    for (bool sameStep : {true, false})
                        CheckTablesAfterAStep(law, dx.kodDX, flagDRdt, flagD2R, sameStep);
    });
}

// The number a test line shows after `label` (the lines' decimal comma read as a point).
double ShownAfter(const std::string& line, const std::string& label)
{
    const std::size_t at = line.find(label);
    if (at == std::string::npos) return std::nan("");
    std::string text = line.substr(at + label.size());
    text = text.substr(0, text.find("    "));
    std::replace(text.begin(), text.end(), ',', '.');
    return std::stod(text);
}

// With "текст теста" ticked, test lines 5 and 15 show the pull of the retarded pair before the gravity
// pressure, whatever the law does with it: G m_i m_k / R² of the pair's retarded distance R, worked out apart
// from this program (tests/model/fixed_pair.h), for every law of the fixed pair (Weber with k1 = 1e4 turns
// the pull into a push, Liénard–Wiechert's table holds a value of other units; code 1 is no law).
TEST(GravityPressure, TestLinesShowThePullBeforeThePressure)
{
    using namespace fixed_pair;
    for (const Row& r : kRows) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << r.law << " k1 " << r.k1 << " k2 " << r.k2 << " flagLV "
                                        << r.flagLV);
        SetFixedPair(r);
        RunSw.testText = true;
        Main.N1 = 0;
        Main.N2 = 1;
        DiffurWithTables();
        RunSw.testText = false;
        const std::string lines[2][2] = {{Main.TxtArr[5], "F12=   "}, {Main.TxtArr[15], "F21=   "}};
        for (int n = 0; n < 2; ++n) {
            const int i = n, k = 1 - n;
            const double R = kPair[n].R;
            const double pull = kG * kMass[i] * kMass[k] / (R * R);
            SCOPED_TRACE(lines[n][0]);
            EXPECT_NEAR(ShownAfter(lines[n][0], lines[n][1]), pull, 1e-12 * pull);
            EXPECT_NEAR(ShownAfter(lines[n][0], n == 0 ? "R12=   " : "R21=   "), R, 1e-12 * R);
        }
    }
}

// The source at rest without acceleration: Liénard–Wiechert is the inverse square whatever the exponent;
// bodies left out of the run that stand at one point with the source add nothing and break nothing.
TEST(GravityPressure, LienardWiechertWithARestingSourceIsTheInverseSquare)
{
    for (int flagLV : {0, 1})
        for (int flagD2R : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "flagLV " << flagLV << " flagD2R " << flagD2R);
            FreshSharedState();
            Main.gamma = 6.67259e-11;
            for (int b = 0; b < kB; ++b) Main.mPl[b] = 1e20;
            Main.PairOn = {};
            Main.mPl[0] = 1.989e30;
            Main.mPl[1] = 3.3e23;
            Main.PairOn(0, 1) = Main.PairOn(1, 0) = 1;
            Main.X[1] = 5e10;
            Main.Y[1] = -3e10;
            Main.Z[1] = 2e9;
            Main.VX[1] = 1e4;
            Main.VY[1] = 4e4;
            Main.VZ[1] = -3e3;
            BodiesToState();
            Main.kodVgr = 1;
            Main.kodDX = 2;
            Main.Vgr = Main.Vsv;
            Main.PowR = 3;
            Main.kodPgr = 5;
            Main.kPgr1 = Main.kPgr2 = 1;
            Main.flagLV = static_cast<int16_t>(flagLV);
            Main.flagD2R = static_cast<int16_t>(flagD2R);
            Main.flagDRdt = 1;
            Main.dT = 3600;
            Main.NDiffur = 0;
            const double r = std::sqrt(5e10 * 5e10 + 3e10 * 3e10 + 2e9 * 2e9);
            const double g = -Main.gamma * Main.mPl[0] / (r * r * r);
            for (int stage = 1; stage <= 4; ++stage) {
                DiffurWithTables();
                EXPECT_NEAR(Main.Fint[3 * kB + 1], g * 5e10, 1e-13 * std::fabs(g) * r);
                EXPECT_NEAR(Main.Fint[4 * kB + 1], g * -3e10, 1e-13 * std::fabs(g) * r);
                EXPECT_NEAR(Main.Fint[5 * kB + 1], g * 2e9, 1e-13 * std::fabs(g) * r);
                EXPECT_DOUBLE_EQ(Main.Rzap(0, 1), r);
                for (int j = 3 * kB; j < 6 * kB; ++j) EXPECT_TRUE(std::isfinite(Main.Fint[j])) << j;
                for (int b = 2; b < kB; ++b) EXPECT_EQ(Main.Fint[3 * kB + b], 0) << b;
            }
        }
}

// Two bodies on the x axis, the source 0 moving toward the receiver 1 at rest, only they interact.
void SourceAndReceiver()
{
    FreshSharedState();
    Main.gamma = 6.67259e-11;
    for (int b = 0; b < kB; ++b) Main.mPl[b] = 1e20;
    Main.PairOn = {};
    Main.PairOn(0, 1) = Main.PairOn(1, 0) = 1;
    Main.X[1] = 1e11;
    Main.Vgr = Main.Vsv;
    Main.kodVgr = 0;
    Main.kodPgr = 2;
}

// Rates by differences over equal steps, kept through a change of the step, resumed after it; the
// prediction for the middle of the next step with flagDRdt = 0.
TEST(PressureKinematics, RatesOverEqualStepsAndPredictions)
{
    struct Step {
        double dT, v;     // step length and the source's speed toward the receiver after it
        double dViDt;     // the rate left for the next step
        double dVi;       // the line-of-sight speed left for the next step
    };
    const double r = 1.0 / 3600;
    // flagDRdt = 1: the rates move to the middle of the next step, the speeds stay those of the step.
    const Step kept[] = {{3600, 100, r, 100},
                         {3.6, 100.01, r, 100.01},                           // a new step length: rates kept
                         {3.6, 100.012, 0.002 / 3.6 + (0.002 / 3.6 - r) / 2, 100.012}};  // resumed
    // flagDRdt = 0: the speed grows by 1 m/s per step: half of it is added for the middle of the next step.
    const Step predicted[] = {{3600, 100, r, 100.5}, {3600, 101, r, 101.5}};
    for (int flag : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "flagDRdt " << flag);
        SourceAndReceiver();
        Main.flagDRdt = static_cast<int16_t>(flag);
        Main.dViPred(0, 1) = 99;
        Main.dViDtPred(0, 1) = r;
        Main.dTprev = 3600;
        const auto& steps = flag == 1 ? std::vector<Step>(std::begin(kept), std::end(kept))
                                      : std::vector<Step>(std::begin(predicted), std::end(predicted));
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "v " << s.v);
            Main.dT = s.dT;
            Main.VX[0] = s.v;
            PressureKinematics(StageLayout());
            EXPECT_NEAR(Main.dViPred(0, 1), s.v, 1e-12);
            EXPECT_NEAR(Main.dViDt(0, 1), s.dViDt, 1e-9 * r);
            EXPECT_NEAR(Main.dVi(0, 1), s.dVi, 1e-9);
            EXPECT_NEAR(Main.dRdt(0, 1), -s.dVi, 1e-9);  // the receiver is at rest
            EXPECT_EQ(Main.dTprev, s.dT);
        }
    }
}

// The trace: its velocity loses T times the kept acceleration with the finite speed and a retardation
// on; DX3 takes the velocity and the acceleration here, never the stored history.
TEST(PressureKinematics, TraceByVelocityAndAcceleration)
{
    auto state = [](int kodVgr, int kodDX) {
        SolarSystem(Jd1801(), {-150, 250, 80});
        Main.Vgr = 0.1 * Main.Vsv;
        Main.kodVgr = static_cast<int16_t>(kodVgr);
        Main.kodDX = static_cast<int16_t>(kodDX);
        Main.kodPgr = 2;
        Main.flagDRdt = 1;
        for (int b = 0; b < kB; ++b) {
            Main.AX[b] = 1e-3 * (b + 1);
            Main.AY[b] = -2e-3 * (b + 1);
            Main.AZ[b] = 5e-4;
        }
        if (kodDX == 3) StartHistory(3);  // a short history that would give other traces
        PressureKinematics(StageLayout());
    };
    state(1, 2);
    const auto dx2 = Main.DXrel;
    const auto vx2 = Main.VXsled;
    state(1, 3);
    for (int i = 0; i <= 9; ++i)
        for (int k = 0; k <= 9; ++k) {
            if (k == i) continue;
            EXPECT_EQ(Main.DXrel(i, k), dx2(i, k));
            EXPECT_EQ(Main.VXsled(i, k), vx2(i, k));
            EXPECT_DOUBLE_EQ(Main.VXsled(i, k), Main.VX[i] - Main.Tik(i, k) * Main.AX[i]);
            // The separation is that of the trace at its own travel time (two passes converge closely).
            const double T = Main.Tik(i, k);
            const double want = Main.X[k] - Main.X[i] + T * Main.VX[i] - T * T / 2 * Main.AX[i];
            EXPECT_NEAR(Main.DXrel(i, k), want, 1e-3 * std::fabs(T * Main.VX[i]) + 1);
        }
    state(0, 2);  // the finite speed off: the trace is the source itself
    for (int i = 0; i <= 9; ++i)
        for (int k = 0; k <= 9; ++k) {
            if (k == i) continue;
            EXPECT_EQ(Main.VXsled(i, k), Main.VX[i]);
            EXPECT_EQ(Main.DXrel(i, k), Main.X[k] - Main.X[i]);
            const Vec D{Main.DXrel(i, k), Main.DYrel(i, k), Main.DZrel(i, k)};
            const Vec n{D[0] / Norm(D), D[1] / Norm(D), D[2] / Norm(D)};
            EXPECT_NEAR(Main.dVi(i, k), Dot({Main.VX[i], Main.VY[i], Main.VZ[i]}, n), 1e-6);
            EXPECT_NEAR(Main.dVk(i, k), Dot({Main.VX[k], Main.VY[k], Main.VZ[k]}, n), 1e-6);
        }
}

// The codes of the table's laws of the given kind.
template <class... Laws>
std::vector<int> CodesOf(LawKind kind, LawList<Laws...>)
{
    std::vector<int> codes;
    ((Laws::kind == kind ? codes.push_back(Laws::kodPgr) : void()), ...);
    return codes;
}

// A law that replaces the pull (Liénard–Wiechert): the rate of the acceleration over equal steps, the trace
// acceleration at the travel time, and with flagDRdt = 0 both trace values moved to the middle of the next
// step. A law that scales the pull leaves them as they were.
TEST(PressureKinematics, TraceAccelerationOfTheLawsThatReplaceThePull)
{
    const std::vector<int> replacing = CodesOf(LawKind::kReplaces, PressureLaws{});
    EXPECT_NE(std::find(replacing.begin(), replacing.end(), 5), replacing.end());  // Liénard–Wiechert
    for (int code : replacing)
        for (int flag : {1, 0}) {
            SCOPED_TRACE(testing::Message() << "kodPgr " << code << " flagDRdt " << flag);
            SourceAndReceiver();
            Main.kodVgr = 1;
            Main.kodDX = 1;
            Main.kodPgr = static_cast<int16_t>(code);
            Main.flagDRdt = static_cast<int16_t>(flag);
            Main.dT = Main.dTprev = 3600;
            Main.VX[0] = 3e4;
            Main.AX[0] = 1e-3;
            PressureKinematics(StageLayout());
            Main.AX[0] = 2e-3;
            PressureKinematics(StageLayout());
            const double rate = 1e-3 / 3600, T = Main.Tik(0, 1);
            EXPECT_DOUBLE_EQ(Main.dAXdt[0], rate);
            EXPECT_DOUBLE_EQ(Main.AXpred[0], 2e-3);
            EXPECT_DOUBLE_EQ(Main.AXsled0(0, 1), 2e-3 - T * rate);
            const double mid = flag == 0 ? 3600 * rate / 2 : 0;
            EXPECT_DOUBLE_EQ(Main.AXsled(0, 1), 2e-3 - T * rate + mid);
            EXPECT_DOUBLE_EQ(Main.dAi(0, 1), Main.AXsled(0, 1));  // along +x, the source moving along +x
            if (flag == 0) {
                EXPECT_DOUBLE_EQ(Main.VXzap(0, 1), Main.VXsled(0, 1) + 3600 * 2e-3 / 2);
                EXPECT_DOUBLE_EQ(Main.Vzap(0, 1), std::fabs(Main.VXzap(0, 1)));
            }
        }
    for (int code : CodesOf(LawKind::kScales, PressureLaws{})) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << code);
        SourceAndReceiver();
        Main.kodVgr = 1;
        Main.kodDX = 1;
        Main.kodPgr = static_cast<int16_t>(code);
        Main.flagDRdt = 1;
        Main.dT = Main.dTprev = 3600;
        Main.dAXdt[0] = 7e-9;
        Main.AXsled0(0, 1) = Main.AXsled(0, 1) = 5e-4;
        Main.AX[0] = 1e-3;
        PressureKinematics(StageLayout());
        Main.AX[0] = 2e-3;
        PressureKinematics(StageLayout());
        EXPECT_EQ(Main.dAXdt[0], 7e-9);
        EXPECT_EQ(Main.AXpred[0], 0);
        EXPECT_EQ(Main.AXsled0(0, 1), 5e-4);
        EXPECT_EQ(Main.AXsled(0, 1), 5e-4);
    }
}

// Every law table of bodies 0..10, the state vector, the test lines and the kept accelerations and their
// rates.
std::vector<double> LawTables()
{
    std::vector<double> v;
    auto add = [&v](const auto&... t) {
        auto one = [&v](const auto& a) {
            for (int i = 0; i < kB; ++i)
                for (int k = 0; k < kB; ++k) v.push_back(a(i, k));
        };
        (one(t), ...);
    };
    const MainState& m = Main;
    add(m.DXrel, m.DYrel, m.DZrel, m.RoRel, m.Rik, m.Tik, m.VXsled, m.VYsled, m.VZsled, m.dVi, m.dVk, m.dViDt,
        m.dVkDt, m.d2ViDt, m.d2VkDt, m.dViPred, m.dVkPred, m.dViDtPred, m.dVkDtPred, m.dRdt, m.d2Rdt2, m.AXsled0,
        m.AYsled0, m.AZsled0, m.AXsled, m.AYsled, m.AZsled, m.dAi, m.VXzap, m.VYzap, m.VZzap, m.Vzap);
    for (int j = 0; j < 66; ++j) v.push_back(m.Yint[j]);
    for (const std::string& line : m.TxtArr) v.push_back(static_cast<double>(std::hash<std::string>{}(line)));
    for (int b = 0; b < kB; ++b)
        for (double x : {m.AX[b], m.AY[b], m.AZ[b], m.dAXdt[b], m.dAYdt[b], m.dAZdt[b]}) v.push_back(x);
    return v;
}

// The run loop's kinematics leave tables for later: over equal steps of Liénard–Wiechert all but what its
// stages read, with the other laws the tables of the newest step's state. Whatever sees them (every output
// interval, the end of the run) sees to the last bit what the kinematics written at every step give:
// output intervals after fewer and more equal steps than the rates reach back, a step changed at an
// interval, a pair switched off and on again, the measurement's own changes of the step, a run stopped and
// continued, "текст теста", and the other laws and switches.
TEST(PressureKinematics, TablesLeftForLaterAreThoseOfEveryStep)
{
    struct Case {
        int law, kodDX, flagDRdt, flagD2R;
        bool measure, testText;
    };
    const Case cases[] = {{5, 2, 1, 0, false, false}, {5, 1, 1, 1, false, false}, {5, 2, 1, 1, true, false},
                          {5, 2, 1, 0, false, true},  {5, 3, 1, 0, false, false}, {5, 2, 0, 0, false, false},
                          {2, 2, 1, 0, false, false}, {3, 1, 0, 1, true, false},  {6, 3, 1, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kodPgr " << c.law << " kodDX " << c.kodDX << " flagDRdt " << c.flagDRdt
                                        << " flagD2R " << c.flagD2R << " measure " << c.measure << " test text "
                                        << c.testText);
        auto run = [&c](void (*kinematics)(Layout)) {
            SolarSystem(Jd1801(), {-120, 260, 90});
            Main.kodVgr = 1;
            Main.kodDX = static_cast<int16_t>(c.kodDX);
            Main.kodPgr = static_cast<int16_t>(c.law);
            Main.kPgr1 = 0.5;
            Main.kPgr2 = 1;
            Main.flagDRdt = static_cast<int16_t>(c.flagDRdt);
            Main.flagD2R = static_cast<int16_t>(c.flagD2R);
            Main.Vgr = 0.5 * Main.Vsv;
            if (c.kodDX == 3) StartHistory(40);
            RunSw.measure = c.measure;
            RunSw.testText = c.testText;  // every step fills the pair tables and test lines
            RunSw.endAtYear = false;
            // Output intervals of 7, 2, 1, 3 and 9 steps; the step halved after the second, a pair off
            // after the third and on again after the fourth; the run stopped after the fifth and continued.
            const int16_t lengths[] = {7, 2, 1, 3, 9, 5, 4};
            std::vector<std::vector<double>> seen;
            int interval = 0;
            RunLoopHooks hooks;
            hooks.pressureKinematics = kinematics;
            hooks.measureStep = [] { MeasureOrbit(RunSw.renew); };
            hooks.outputInterval = [&] {
                seen.push_back(LawTables());
                ++interval;
                if (interval == 2) Main.dT /= 2;
                if (interval == 3) Main.PairOn(3, 5) = 0;
                if (interval == 4) Main.PairOn(3, 5) = 1;
                Main.kodStop = interval == 5 ? 1 : 0;
                if (interval >= 7) return false;
                Main.NC0 = lengths[interval];
                return true;
            };
            Main.NC0 = lengths[0];
            if (c.measure) StartMeasurement();
            EXPECT_EQ(RunLoop(hooks), RunEnd::Stopped);
            seen.push_back(LawTables());
            EXPECT_EQ(RunLoop(hooks), RunEnd::NoWindow);
            seen.push_back(LawTables());
            return seen;
        };
        const auto every = run(PressureKinematics);
        const auto later = run(PressureKinematicsInRun);
        ASSERT_EQ(later.size(), every.size());
        for (std::size_t n = 0; n < every.size(); ++n) {
            ASSERT_EQ(later[n].size(), every[n].size());
            std::size_t differ = 0;
            for (std::size_t j = 0; j < every[n].size(); ++j)
                if (std::memcmp(&later[n][j], &every[n][j], sizeof(double)) != 0) ++differ;
            EXPECT_EQ(differ, 0u) << "at the end of output interval " << n + 1;
        }
    }
}

// The first stage of a law step starts from the state the kinematics after the step before saw and takes
// the separations they worked out; a body moved, a velocity, a kept acceleration, the gravity speed or the
// retardation changed between the steps (as while a run is paused) gives the pull at the new state, the
// same as the evaluation with its tables, which works everything out.
TEST(PressureKinematics, FirstStageOfAStepAtTheStateOrChangedAfterIt)
{
    struct Case {
        const char* name;
        int kodDX;
        void (*change)();
    };
    const Case cases[] = {
        {"unchanged, DX1", 1, [] {}},
        {"unchanged, DX2", 2, [] {}},
        {"a body moved", 2, [] { Main.Yint[3] += 1e6; }},
        {"a velocity", 1, [] { Main.Yint[33 + 11 + 5] += 50; }},
        {"a kept acceleration", 2, [] { Main.AX[0] += 1e-3; }},
        {"the gravity speed", 1, [] { Main.Vgr *= 1.01; }},
        {"the retardation", 2, [] { Main.kodDX = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSteps(2, c.kodDX, 1, 5);  // Weber
        Main.kPgr1 = 0.5;
        Main.kPgr2 = 1;
        c.change();
        Main.NDiffur = 0;
        PrepareStages();
        const FlatBodies s = FlatFromState(Main.Yint);
        FlatAccel a{};
        StageAccelerations(s, 1, Main.Tmod, a);
        Main.Trk = Main.Tmod;
        Main.dTstage = 0;
        DiffurWithTables();
        for (int b = 0; b <= 9; ++b) {
            const double scale = std::hypot(Main.Fint[33 + b], Main.Fint[44 + b], Main.Fint[55 + b]);
            EXPECT_NEAR(a.x[b], Main.Fint[33 + b], 1e-12 * scale) << "body " << b;
            EXPECT_NEAR(a.y[b], Main.Fint[44 + b], 1e-12 * scale) << "body " << b;
            EXPECT_NEAR(a.z[b], Main.Fint[55 + b], 1e-12 * scale) << "body " << b;
        }
    }
}

// Mercury's displacement by a law over two years from the start of a run, as "Начать" sets it up: the
// initial data of 1.5 January 1801 (tests/model/initial_state.h), the finite gravity speed Vgr = Vsv with
// DX1, steps of 3600 s, the Sun as the centre, the measurement off (17532 equal steps); the run with the
// law against the same run without it. The law's first step starts from the speeds and rates of the
// motion through the initial state; kept speeds of 0 gave its first stages a d2R/dt2 of (vk - vi) 2 / h
// (about 5 m/s^2 for Mercury and the Sun instead of 0.04), a kick that doubled these figures (23.209 km
// and 146.066 km). The figures below are those of the integrator law_start_reference.py beside this
// file, written from the model's formulas apart from this program:
//     /usr/bin/python3 -I tests/model/law_start_reference.py --law weber    (11.774540 km)
//     /usr/bin/python3 -I tests/model/law_start_reference.py --law gerber   (77.254003 km)
// (with --start zero it gives the figures of kept speeds of 0, 23.208614 and 146.066149 km; with
// --start instant, the kept speeds of the initial state and rates of 0, 11.775241 and 77.258135 km).
// The two programs round differently: summing the pulls in another order moves its figures by 2 to 6 cm.
std::array<double, 3> MercuryAfterTwoYears(int law, double k1, double k2)
{
    FreshInitialState();
    EXPECT_TRUE(SetUpLawRun(law, k1, k2, false));
    Main.NC0 = 17532;  // two years of 365.25 days
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.outputInterval = [] { return false; };  // one output interval ends the run
    EXPECT_EQ(RunLoop(hooks), RunEnd::NoWindow);
    EXPECT_EQ(Main.Tmod, 17532 * 3600.0);
    return {Main.X[1] - Main.X[0], Main.Y[1] - Main.Y[0], Main.Z[1] - Main.Z[0]};
}

TEST(GravityPressure, TwoYearsOfALawFromTheStartAgainstAnIndependentIntegrator)
{
    struct Case {
        const char* name;
        int law;
        double k1, k2;
        double km;  // Mercury's displacement by the law
    };
    const Case cases[] = {{"Weber", 2, 1, 1, 11.774540}, {"Gerber", 3, 3, 6, 77.254003}};
    const auto none = MercuryAfterTwoYears(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto with = MercuryAfterTwoYears(c.law, c.k1, c.k2);
        const double d = Norm({with[0] - none[0], with[1] - none[1], with[2] - none[2]});
        EXPECT_NEAR(d, c.km * 1000, 0.3);
    }
}

}  // namespace
