/*
 * Pure functions without shared state, so calls may come in any order. Run and point criteria
 * differ in how they use the divisor, so they are not interchangeable.
 */
#include "experiments/workbench_tests.h"

#include <cmath>

double AdditionalTestResponse(int option, int run, const std::array<double, 5>& x)
{
    const double x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4];
    switch (option) {
    case 1: return run;
    case 2: return x1 + x1 * x1;
    case 3: return x1 + x2 + x3 + x4;
    case 4: return x1 * x2 * x3 * x4;
    case 5: return x1 * x2 * x3 / (x4 * x4);
    case 6: return x1 * x2 + x1 * x3 + x1 * x4 + x2 * x3 + x2 * x4 + x3 * x4;
    case 7: return x1 * x1 * x2 * x2;
    case 8: return x1 * x1 + x2 * x2 + x3 * x3 + x4 * x4;
    case 9: return x1 + x2 + x3 + x4 + x1 * x4 + x2 * x4 + x3 * x4 + x4 * x4;
    default: return 0;
    }
}

double AdditionalTestReference(int option)
{
    // From test 2 on, each entry is the response with all four levels at 1: test 9 gives 4 + 3 + 1
    // = 8.
    static constexpr double reference[10] = {0, 10, 2, 4, 1, 1, 6, 1, 4, 8};
    return option >= 1 && option <= 9 ? reference[option] : 0;
}

double RunCriterion(CriterionForm form, double y, double yopt, double d)
{
    switch (form) {
    case CriterionForm::Y: return y / d;
    case CriterionForm::DY: return (y - yopt) / d;
    // Only the difference is squared: y = 3, yopt = 1, d = 2 gives 2, where PointCriterion gives
    // 1.
    case CriterionForm::DY2: return (y - yopt) * (y - yopt) / d;
    case CriterionForm::AbsDY: return std::fabs(y - yopt) / d;
    }
    return y;
}

double PointCriterion(CriterionForm form, double y, double yopt, double d)
{
    switch (form) {
    case CriterionForm::Y: return y;
    // The absolute divisor keeps the sign of y - yopt when d is negative.
    case CriterionForm::DY: return (y - yopt) / std::fabs(d);
    case CriterionForm::DY2: {
        const double q = (y - yopt) / d;
        return q * q;
    }
    case CriterionForm::AbsDY: return std::fabs((y - yopt) / d);
    }
    return y;
}
