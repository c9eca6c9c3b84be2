/*
 * Computes one criterion per experiment of the plan, stores it in Stat.Yexp and records the
 * extremes in Main for the value axis. Both modes first check the plan tables, whose factor
 * numbers serve as indexes. Test mode writes into the shared state as it goes, so a ZeroScale
 * result leaves the new values there. Model mode works in a local array and commits only once its
 * checks have passed.
 */
#include "experiments/opt_criterion.h"

#include "core/main_state.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/stat_state.h"

#include <cmath>

namespace {

bool divides(CriterionForm form)
{
    return form != CriterionForm::Y;
}

void startExtremes()
{
    // A first criterion between these two starting values replaces both of them.
    Main.Lmax = -1e6;
    Main.Lmin = 1e12;
    for (double& b : Stat.Breg)
        b = 1;
}

void follow(double y)
{
    if (y > Main.Lmax)
        Main.Lmax = y;
    if (y < Main.Lmin)
        Main.Lmin = y;
}

// Whether criteria from lmin to lmax give the value axis a scale, (lmax - lmin) / 10, that divides: not 0,
// not so small that a difference over it has no size, not infinite.
bool usableScale(double lmin, double lmax)
{
    // isnormal also rejects NaN and subnormal values. Criteria from 2 to 12 give 1 and pass; 5 to
    // 5 gives 0 and fails.
    return std::isnormal((lmax - lmin) / 10);
}

bool planInTables()
{
    // PlanCheckBuilt reports by throwing; the fault becomes false here, so callers can return
    // NoPlan.
    try {
        PlanCheckBuilt();
    } catch (const PlanFault&) {
        return false;
    }
    for (int j = 1; j <= Stat.Nf; ++j)
        if (Stat.Nfak[std::size_t(j)] < 1 || Stat.Nfak[std::size_t(j)] > 9)
            return false;
    return true;
}

}  // namespace

double CriterionTerm(CriterionForm form, double m, double o, double w)
{
    switch (form) {
    case CriterionForm::Y:
        return m * w / 100;
    case CriterionForm::dY:
        // Dividing by |o| keeps the sign of m - o for a negative o: m = -3, o = -2, w = 50 gives
        // -0.25.
        return (m - o) * w / std::fabs(o) / 100;
    case CriterionForm::dY2: {
        // The weight is squared along with the deviation: m = 3, o = 2, w = 50 gives t = 0.25 and
        // a term of 0.0625.
        const double t = (m - o) * w / o / 100;
        return t * t;
    }
    case CriterionForm::AbsDY:
        return std::fabs((m - o) / o) * w / 100;
    }
    return 0;
}

CriterionFault CriterionTest(CriterionForm form)
{
    if (!planInTables())
        return CriterionFault::NoPlan;
    startExtremes();
    // With zero level 0 and interval 1, a factor's natural level equals its coded level.
    for (int j = 1; j <= Stat.Nf; ++j) {
        const auto f = std::size_t(Stat.Nfak[std::size_t(j)]);
        Stat.X0f[f] = 0;
        Stat.dXf[f] = 1;
    }
    for (int e = 1; e <= Stat.Nplan; ++e) {
        for (int j = 1; j <= Stat.Nf; ++j)
            Main.X[std::size_t(j)] = Stat.Xplan(std::size_t(j), std::size_t(e));
        Stat.Nexp = int16_t(e);
        RegrEval();
        const double y = Main.Z[std::size_t(e)];
        const double ref = Stat.Yopt;
        double v = y;
        switch (form) {
        case CriterionForm::Y:
            break;
        case CriterionForm::dY:
            v = (y - ref) / std::fabs(ref);
            break;
        case CriterionForm::dY2:
            v = ((y - ref) / ref) * ((y - ref) / ref);
            break;
        case CriterionForm::AbsDY:
            v = std::fabs((y - ref) / ref);
            break;
        }
        Stat.Yexp[std::size_t(e)] = v;
        follow(v);
    }
    return usableScale(Main.Lmin, Main.Lmax) ? CriterionFault::None : CriterionFault::ZeroScale;
}

CriterionFault CriterionModel(CriterionForm form, const std::array<bool, 11>& bodies, const std::array<bool, 7>& params)
{
    if (!planInTables())
        return CriterionFault::NoPlan;
    bool anyBody = false;
    for (int b = 1; b <= 10; ++b)
        anyBody = anyBody || bodies[std::size_t(b)];
    if (!anyBody)
        return CriterionFault::NoBody;
    if (divides(form))
        for (int b = 1; b <= 10; ++b)
            for (int p = 1; p <= 6; ++p)
                if (bodies[std::size_t(b)] && params[std::size_t(p)] && Stat.dNab100(std::size_t(b), std::size_t(p)) == 0)
                    return CriterionFault::ZeroObserved;
    // With no parameter ticked, `ticked` stays false: the weights are not blamed, every sum is 0
    // and the result is ZeroScale.
    bool ticked = false, weighed = false;
    for (int b = 1; b <= 10; ++b)
        for (int p = 1; p <= 6; ++p)
            if (bodies[std::size_t(b)] && params[std::size_t(p)]) {
                ticked = true;
                weighed = weighed || Stat.kVesPl(std::size_t(b), std::size_t(p)) != 0;
            }
    if (ticked && !weighed)
        return CriterionFault::ZeroWeights;
    // Criteria and extremes stay local until the scale is accepted, so a refused run leaves Yexp,
    // Breg, Lmin and Lmax as they were.
    std::array<double, kMaxRun + 1> y{};
    double lmin = 1e12, lmax = -1e6;
    // The criteria with the weight of each body and parameter given by `weight`.
    auto criteria = [&](auto weight) {
        lmin = 1e12;
        lmax = -1e6;
        for (int e = 1; e <= Stat.Nplan; ++e) {
            double s = 0;
            for (int b = 1; b <= 10; ++b) {
                if (!bodies[std::size_t(b)])
                    continue;
                for (int p = 1; p <= 6; ++p)
                    if (params[std::size_t(p)])
                        s += CriterionTerm(form, Stat.dRas100(std::size_t(b), std::size_t(p), std::size_t(e)),
                                           Stat.dNab100(std::size_t(b), std::size_t(p)), weight(b, p));
            }
            y[std::size_t(e)] = s;
            if (s > lmax)
                lmax = s;
            if (s < lmin)
                lmin = s;
        }
    };
    criteria([](int b, int p) { return Stat.kVesPl(std::size_t(b), std::size_t(p)); });
    if (!usableScale(lmin, lmax)) {
        // The weights are to blame when the same criteria, each weight that counts taken as 100, spread.
        criteria([](int b, int p) { return Stat.kVesPl(std::size_t(b), std::size_t(p)) != 0 ? 100.0 : 0.0; });
        // The second pass has overwritten y, lmin and lmax, which is harmless because this branch
        // always returns a fault. Weights of 0 stay 0 in it, so the same terms count.
        return usableScale(lmin, lmax) ? CriterionFault::WeightsOutOfScale : CriterionFault::ZeroScale;
    }
    startExtremes();
    for (int e = 1; e <= Stat.Nplan; ++e) {
        Stat.Yexp[std::size_t(e)] = y[std::size_t(e)];
        follow(y[std::size_t(e)]);
    }
    return CriterionFault::None;
}

void KeepPlanLevels(int plan)
{
    // The levels are copied because CriterionTest later overwrites X0f and dXf of the plan's
    // factors with 0 and 1. All seven rows are kept, whatever Stat.Nf is.
    Stat.LevelsKept = true;
    Stat.LevelsPlan = int16_t(plan);
    for (std::size_t i = 1; i <= 7; ++i) {
        Stat.LevelsX0[i] = Stat.X0f[i];
        Stat.LevelsDX[i] = Stat.dXf[i];
    }
}
