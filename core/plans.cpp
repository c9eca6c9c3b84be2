/*
 * Builds the matrix of a second-order experiment plan for two to six factors in the shared Stat
 * tables and derives the constants for its regression coefficients. PlanN0 sets the number of
 * centre runs, PlanBuild lays out cube, star and centre runs and sums the columns, and PlanRotCoef
 * turns those sums into constants, so it needs a finished build. An unsuitable plan type is
 * reported and gives false, whereas inconsistent shared data throws PlanFault. Many loops count in
 * shared variables such as Main.Nobj and Stat.Nexp, which are therefore overwritten.
 */
#include "core/plans.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/main_state.h"
#include "core/messages.h"
#include "core/number_text.h"
#include "core/stat_state.h"

namespace {

// Tabulated constants k1 .. k7 of the uniform-rotatable plan, k = 2 .. 6.
constexpr double kUniform[5][7] = {
    {0.2, 0.1, 0.125, 0.25, 0.1251, 0.0187, 0.1},
    {0.1663, 0.0568, 0.0732, 0.125, 0.0625, 0.0069, 0.0568},
    {0.1428, 0.0357, 0.0417, 0.0625, 0.0312, 0.0037, 0.0357},
    {0.0988, 0.0191, 0.0231, 0.0312, 0.0156, 0.0015, 0.0191},
    {0.0625, 0.0098, 0.0125, 0.0156, 0.0078, 0.0005, 0.0098},
};

// Tabulated constants k1 .. k6 of the D-optimal plan of Box, k = 4 and 5 (the only ones it has).
constexpr double kDopt[2][6] = {
    {0.22917, 0.0625, 0.0555556, 0.0625, 0.5, 0.10417},
    {0.158206, 0.0332, 0.0294118, 0.03125, 0.5, 0.0917969},
};

// The value of one level item "+1", "-1" or "+0".
double LevelValue(const std::string& item) {
    // The length test also refuses the single character left when a level string has an odd
    // length.
    if (item.size() != 2 || (item[0] != '+' && item[0] != '-') || (item[1] != '0' && item[1] != '1'))
        throw PlanFault("Уровень плана не распознан: \"" + item + "\"");
    const double v = item[1] - '0';
    return item[0] == '-' ? -v : v;
}

// Only the first n constants are overwritten; the D-optimal plan passes six, so k7 keeps its
// earlier value.
void SetConstants(const double* c, int n) {
    double* k[7] = {&Stat.k1, &Stat.k2, &Stat.k3, &Stat.k4, &Stat.k5, &Stat.k6, &Stat.k7};
    for (int i = 0; i < n; ++i) *k[i] = c[i];
}

}  // namespace

void PlanN0() {
    // Both tables are indexed by the number of factors; entries 0 and 1 are fillers.
    static constexpr int16_t rotatable[7] = {0, 0, 3, 2, 2, 3, 3};
    static constexpr int16_t uniform[7] = {0, 0, 5, 6, 7, 10, 15};
    const int k = Stat.Nf;
    const bool kInPlans = k >= 2 && k <= 6;
    // Stays in force for an unknown plan type and for a factor count outside the tables.
    Stat.N0 = 1;
    switch (Main.kodPlan) {
    case 1: Stat.N0 = 1; break;
    case 2: if (kInPlans) Stat.N0 = rotatable[k]; break;
    case 3: if (kInPlans) Stat.N0 = uniform[k]; break;
    case 4: Stat.N0 = 0; break;
    default: break;
    }
}

int PlanMaxN0(int k) {
    std::size_t held = Stat.PlanStr(k, 1).size();
    for (int i = 2; i <= k; ++i) held = std::min(held, Stat.PlanStr(k, i).size());
    // Each run takes two characters and the shortest string decides. With two factors, 26
    // characters hold 13 runs, which leaves 13 - 4 - 4 = 5 for the centre. The result is negative
    // when even the cube and star runs do not fit.
    return static_cast<int>(held / 2) - (1 << k) - 2 * k;
}

bool PlanBuild() {
    const int k = Stat.Nf;
    if (k < 2 || k > 6) throw PlanFault("Число факторов плана вне 2 .. 6: " + std::to_string(k));
    const int type = Main.kodPlan;
    if (type < 1 || type > 4) {
        CoreMsg("Тип плана должен быть от 1 до 4", "Orvane7");
        return false;
    }
    if (type == 4 && k != 4 && k != 5) {
        CoreMsg("D-оптимальный план Бокса строится только для 4 или 5 факторов", "Orvane7");
        return false;
    }
    const int core = 1 << k;
    const int n = core + 2 * k + Stat.N0;
    // Both tests stand before the first write to Stat, so a refusal here leaves the previous plan
    // in place.
    if (Stat.N0 < 0) throw PlanFault("Число нулевых точек меньше 0");
    if (Stat.N0 > PlanMaxN0(k)) throw PlanFault("Строки уровней плана короче " + std::to_string(n) + " опытов");

    // 1. Counts.
    const int nint = k * (k - 1) / 2;
    Stat.kmax = static_cast<int16_t>(core);
    Stat.Nstar = static_cast<int16_t>(2 * k);
    Stat.Nint = static_cast<int16_t>(nint);
    Stat.Xi2sr = 0;
    Stat.AlfaZv = 1;
    Stat.Nplan = static_cast<int16_t>(n);

    // 2. Star arm and tabulated constants by plan type.
    switch (type) {
    case 1:
        // Two factors and one centre run give n = 9 and core = 4, hence an arm of sqrt((6 - 4) /
        // 2) = 1 and Xi2sr = sqrt(4 / 9) = 0.667. That is the mean of x^2, (4 + 2) / 9, so the
        // centred quadratic columns sum to zero.
        Stat.AlfaZv = std::sqrt((std::sqrt(static_cast<double>(n) * core) - core) / 2);
        Stat.Xi2sr = std::sqrt(static_cast<double>(core) / n);
        break;
    // The fourth root of the number of cube runs: 1.414 for two factors, 2 for four.
    case 2: Stat.AlfaZv = std::pow(2.0, k / 4.0); break;
    case 3:
        Stat.AlfaZv = std::pow(2.0, k / 4.0);
        SetConstants(kUniform[k - 2], 7);
        break;
    // The arm remains 1 here, as set above.
    case 4: SetConstants(kDopt[k - 4], 6); break;
    }

    // 3. Text of the constants.
    Main.TxtK = "табличные коэффициенты  k1= " + NumText(Stat.k1) + "  k2= " + NumText(Stat.k2) +
                "  k3= " + NumText(Stat.k3) + "  k4= " + NumText(Stat.k4) + "  k5= " + NumText(Stat.k5) +
                "  k6= " + NumText(Stat.k6) + "  k7= " + NumText(Stat.k7);

    // 4. Levels from the strings; 5. the star runs at the arm.
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj) {
        for (Stat.Nexp = 1; Stat.Nexp <= n; ++Stat.Nexp) {
            // Nscr counts characters from 1: run 3 has Nscr = 5 and reads offsets 4 and 5.
            Main.Nscr = static_cast<int16_t>(2 * Stat.Nexp - 1);
            Main.Txt2 = Stat.PlanStr(k, Main.Nobj).substr(Main.Nscr - 1, 2);
            Stat.Xplan0(Main.Nobj, Stat.Nexp) = LevelValue(Main.Txt2);
            Stat.Xplan(Main.Nobj, Stat.Nexp) = Stat.Xplan0(Main.Nobj, Stat.Nexp);
        }
        // Xplan0 keeps the coded levels while Xplan gets the stretched ones. This has to precede
        // the interactions and squares, which are formed from Xplan.
        for (Stat.Nexp = static_cast<int16_t>(core + 1); Stat.Nexp <= core + 2 * k; ++Stat.Nexp)
            Stat.Xplan(Main.Nobj, Stat.Nexp) = Stat.AlfaZv * Stat.Xplan0(Main.Nobj, Stat.Nexp);
    }

    // 6. Interactions (1,2), (1,3) .. (k-1,k).
    int c = k;
    for (Main.Nobj = 1; Main.Nobj < k; ++Main.Nobj)
        for (Main.Nobj2 = static_cast<int16_t>(Main.Nobj + 1); Main.Nobj2 <= k; ++Main.Nobj2) {
            // The columns follow the k linear ones in the order of the pairs: for three factors
            // (1,2) is 4, (1,3) is 5 and (2,3) is 6.
            ++c;
            for (int j = 1; j <= n; ++j) Stat.Xplan(c, j) = Stat.Xplan(Main.Nobj, j) * Stat.Xplan(Main.Nobj2, j);
        }

    // 7. Quadratic columns, centred by Xi2sr (only the orthogonal plan has one).
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj)
        for (int j = 1; j <= n; ++j) {
            const double x = Stat.Xplan(Main.Nobj, j);
            // The squares come after the interactions, in columns 7 to 9 for three factors.
            Stat.Xplan(k + nint + Main.Nobj, j) = x * x - Stat.Xi2sr;
        }

    // 8. Column sums of x, x^2, x^4.
    for (Main.Nobj = 1; Main.Nobj <= 2 * k + nint; ++Main.Nobj) {
        double s1 = 0, s2 = 0, s4 = 0;
        for (Stat.Nexp = 1; Stat.Nexp <= n; ++Stat.Nexp) {
            const double x = Stat.Xplan(Main.Nobj, Stat.Nexp);
            s1 += x;
            s2 += x * x;
            s4 += x * x * x * x;
        }
        Stat.EXi[Main.Nobj] = s1;
        Stat.EXi2[Main.Nobj] = s2;
        Stat.EXi4[Main.Nobj] = s4;
    }

    // 9. Moments from the first linear column.
    Stat.la2 = Stat.EXi2[1] / n;
    Stat.la4 = Stat.EXi4[1] / (3.0 * n);
    Stat.la4z = Stat.la4 / (Stat.la2 * Stat.la2);
    return true;
}

void PlanCheckBuilt() {
    // Compares counts only, not the matrix itself. If Nf goes from 3 to 4 after a build, Nint is
    // still 3 instead of 6 and the call throws.
    const int k = Stat.Nf;
    // kmax is not checked: a model run with the stored position history reuses it for its length.
    if (k < 2 || k > 6 || Stat.Nint != k * (k - 1) / 2 || Stat.N0 < 0 ||
        Stat.Nplan != (1 << k) + 2 * k + Stat.N0 || Stat.Nplan > kMaxRun)
        throw PlanFault("Нет плана для " + std::to_string(k) + " факторов");
}

void PlanRotCoef() {
    // The orthogonal plan, type 1, gets no constants here and leaves k1 to k7 untouched.
    if (Main.kodPlan < 2 || Main.kodPlan > 4) return;
    PlanCheckBuilt();
    const double k = Stat.Nf;
    const double n = Stat.Nplan;
    const auto fault = [] { throw PlanFault("Коэффициенты плана не вычисляются: вырожденный план"); };
    switch (Main.kodPlan) {
    case 2: {
        const double l2 = Stat.la2, l4 = Stat.la4;
        const double d = (k + 2) * l4 - k * l2 * l2;
        // The limit on d is relative to its first term, so the scale of the moments does not
        // matter. The negated form also rejects values that are not numbers.
        if (!(n > 0 && l2 > 0 && l4 > 0) || !(std::abs(d) > 1e-9 * (k + 2) * l4)) fault();
        const double a = 1 / (2 * l4 * d);
        Main.Azim = a;
        // With two factors and five centre runs d = 0.4734 and a = 3.433, which gives k1 = 0.2 and
        // k2 = 0.1.
        Stat.k1 = 2 * (k + 2) * l4 * l4 * a / n;
        Stat.k2 = 2 * a * l4 * l2 / n;
        Stat.k3 = 1 / (l2 * n);
        Stat.k4 = 1 / (n * l4);
        Stat.k5 = d * a / n;
        Stat.k6 = (l2 * l2 - l4) * a / n;
        Stat.k7 = 2 * a * l4 * l2 / n;
        break;
    }
    case 3: {
        const double l2 = Stat.la2, l = Stat.la4z;
        // The same solution as for type 2, written with la4z = la4 / la2^2. The constants agree,
        // but the value left in Main.Azim differs by the factor la2^4. They replace the tabulated
        // ones that PlanBuild set.
        const double d = (k + 2) * l - k;
        if (!(n > 0 && l2 > 0 && l > 0) || !(std::abs(d) > 1e-9 * (k + 2) * l)) fault();
        const double a = 1 / (2 * l * d);
        Main.Azim = a;
        Stat.k1 = 2 * (k + 2) * l * l * a / n;
        Stat.k2 = 2 * a * l / (l2 * n);
        Stat.k3 = 1 / (l2 * n);
        Stat.k4 = 1 / (n * l * l2 * l2);
        Stat.k5 = d * a / (n * l2 * l2);
        Stat.k6 = (1 - l) * a / (n * l2 * l2);
        Stat.k7 = 2 * a * l / (n * l2);
        break;
    }
    case 4: {
        // Least squares on the design: sums s2 = sum x_i^2, s4 = sum x_i^4, s22 = sum x_i^2 x_j^2
        // (the squares of an interaction column). b0 = k1 EY - k2 EXiiY, b_i = k3 EXiY,
        // b_ij = k4 EXiY, b_ii = k5 EXiY - k6 EXiiY - k2 EY.
        const int kk = Stat.Nf;
        // Column kk + 1 is the interaction (1,2), whose sum of squares is the sum of x1^2 x2^2.
        const double s2 = Stat.EXi2[1], s4 = Stat.EXi4[1], s22 = Stat.EXi2[kk + 1];
        const double d = s4 - s22;
        const double e = d + k * s22;
        // Four factors without centre runs give n = 24, s2 = s4 = 18 and s22 = 16, so d = 2, e =
        // 66 and den = 288. Then k1 = 66 / 288 = 0.22917 and k6 = 60 / 576 = 0.10417, as in kDopt.
        const double den = n * e - k * s2 * s2;
        if (!(s2 > 0 && s22 > 0 && std::abs(d) > 1e-9 * s4 && std::abs(den) > 1e-9 * n * e)) fault();
        Stat.k1 = e / den;
        Stat.k2 = s2 / den;
        Stat.k3 = 1 / s2;
        Stat.k4 = 1 / s22;
        Stat.k5 = 1 / d;
        Stat.k6 = (n * s22 - s2 * s2) / (d * den);
        break;
    }
    default: break;
    }
}
