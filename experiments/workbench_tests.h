#pragma once
// The test responses and the criterion forms of the plan workbench, free of windows.
//
// The nine additional tests of the test window (option 1..9), at the natural levels x[1..4] of factors
// 1 to 4 of a run (x[0] unused) and the run number n:
//   1 n (reference 10)          2 X1 + X1^2 (2)            3 X1 + X2 + X3 + X4 (4)
//   4 X1 X2 X3 X4 (1)           5 X1 X2 X3 / X4^2 (1)      6 the sum of the six products Xi Xj (6)
//   7 X1^2 X2^2 (1)             8 X1^2 + X2^2 + X3^2 + X4^2 (4)
//   9 X1 + X2 + X3 + X4 + X1 X4 + X2 X4 + X3 X4 + X4^2 (8)
// Test 5 divides by X4^2: the caller refuses a run with X4 = 0 before asking for it.

#include <array>

double AdditionalTestResponse(int option, int run, const std::array<double, 5>& x);
double AdditionalTestReference(int option);

// The criterion options of the workbench: "Y", "dY= Y - Yopt", "dY^2", "Abs(dY)".
enum class CriterionForm { Y, DY, DY2, AbsDY };

// The criterion of a run's response y with the reference yopt and the divisor d (1, or yopt with
// "dY/Yopt"): y / d, (y - yopt) / d, (y - yopt)^2 / d, |y - yopt| / d.
double RunCriterion(CriterionForm form, double y, double yopt, double d);

// The criterion of a value of the regression at a point (the optimum, a typed point): y,
// (y - yopt) / |d|, ((y - yopt) / d)^2, |(y - yopt) / d|.
double PointCriterion(CriterionForm form, double y, double yopt, double d);
