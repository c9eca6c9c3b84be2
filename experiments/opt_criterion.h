#pragma once
// The optimisation criterion of the experiments of a plan, one number per experiment in Stat.Yexp:
//   test mode   the full quadratic polynomial with every coefficient 1 at the experiment's coded levels
//               (RegrEval), turned by the chosen form against the reference Yopt (the number of
//               coefficients): "Y" Y, "dY" (Y - Yopt) / |Yopt|, "dY^2" ((Y - Yopt) / Yopt)^2,
//               "Abs(dY)" |(Y - Yopt) / Yopt|
//   model mode  the sum over the ticked bodies b and parameters p of a term of the modelled drift
//               M = dRas100(b, p, e), the observed drift O = dNab100(b, p) and the weight w = kVesPl(b, p)
//               in percent: "Y" M w / 100, "dY" (M - O) w / |O| / 100, "dY^2" ((M - O) w / O / 100)^2,
//               "Abs(dY)" |(M - O) / O| w / 100
// Both leave the smallest and largest criterion in Main.Lmin and Main.Lmax and set every Breg to 1. The
// value axis of the criteria takes (Lmax - Lmin) / 10 as its scale: criteria whose scale is 0, too small to
// divide by or infinite are refused.

#include <array>

enum class CriterionForm { Y, dY, dY2, AbsDY };

// The term of one body and parameter in model mode.
double CriterionTerm(CriterionForm form, double modelled, double observed, double weight);

enum class CriterionFault {
    None,
    NoPlan,         // the plan tables hold no plan
    ZeroObserved,   // an observed drift of 0 in a form that divides by it
    NoBody,         // no body ticked (model mode)
    ZeroWeights,    // every weight of the ticked bodies and parameters is 0: each criterion would be 0
    ZeroScale,      // every criterion equal: the plot has no scale
    WeightsOutOfScale,  // the criteria have no scale (all equal, or spread too little or too far for a
                        // number) because of their weights: with each weight that is not 0 taken as 100
                        // they would have one
};

// Test mode on the plan in the tables: sets X0f and dXf of the plan's factor rows to 0 and 1, fills
// Yexp(1 .. Nplan); Yopt is the reference.
CriterionFault CriterionTest(CriterionForm form);

// Model mode: bodies[b] (1..10) and params[p] (1..6) say which are ticked. Nothing is changed on a fault.
CriterionFault CriterionModel(CriterionForm form, const std::array<bool, 11>& bodies, const std::array<bool, 7>& params);

// The zero levels and intervals X0f, dXf of rows 1..7 kept as those of plan `plan` (Stat.LevelsKept,
// LevelsPlan, LevelsX0, LevelsDX): what its series was run with, or its levels file saved or read.
void KeepPlanLevels(int plan);
