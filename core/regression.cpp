/*
 * Fits a full quadratic to a plan's responses, evaluates it at a point, and finds and classifies
 * its stationary point. All of these meet in Stat.Breg: RegrCoef fills it, and evaluation, OptFind
 * and ClassifyStationary read it. OptFind turns the coefficients into linear equations in
 * Stat.Ksys, then the solvers call one another down to size 2 and fill Stat.Xopt from X1 upwards.
 * Classification builds its matrix from Breg directly, so it needs the fit but not a solved
 * system. Loop counters and texts are shared globals, so each call disturbs values that a caller
 * may still hold there.
 */
#include "core/regression.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"

namespace {

const char* const kCrLf = "\r\n";

// Rounding touches the texts only; Ksys and Xopt keep the unrounded values.
std::string T2(double x) { return RoundText(x, 2); }
std::string T3(double x) { return RoundText(x, 3); }

// The design column of the interaction of factors p < q of a k-factor plan.
int PairColumn(int k, int p, int q) { return k + (p - 1) * (2 * k - p) / 2 + (q - p); }

// Entry (i, j) of the Hessian H of the fitted quadratic of k factors: 2 b_ii on the diagonal, b_ij off it.
double Hessian(int k, int i, int j) {
    // For k = 3 the quadratic terms sit at 7 .. 9, and the pair (2,3) at 3 + 1 * (6 - 2) / 2 + 1 =
    // 6. Ordering i and j by min and max makes both triangles read the same coefficient.
    return i == j ? 2 * Stat.Breg[k + k * (k - 1) / 2 + i]
                  : Stat.Breg[PairColumn(k, std::min(i, j), std::max(i, j))];
}

// Does not return, so callers may divide by the tested value right after the check.
[[noreturn]] void Singular(const std::string& what) {
    throw PlanFault("Система уравнений вырождена: " + what + " равен 0");
}

// Catches what the zero test on a pivot lets through: a quotient that overflowed, or coefficients
// that were already NaN. Callers run it before storing, so Xopt never receives the bad value.
void CheckFinite(double x, int i) {
    if (!std::isfinite(x)) throw PlanFault("Решение системы уравнений не конечно: X" + std::to_string(i) + "opt");
}

// Line texts of the back-substitution for the sizes 3 .. 6.
const char* const kSolutionText[7] = {
    nullptr, nullptr, nullptr,
    " X3opt =  - ( k330 + k331 * X1opt + k332 * X2opt )  /  k333 = ",
    " X4opt =  - ( k440 + k441 * X1opt + k442 * X2opt + k443 * X3opt )  /  k444 = ",
    " X5opt =  - ( k550 + k551 * X1opt + k552 * X2opt + k553 * X3opt + k554 * X4opt )  /  k555 = ",
    " X6opt =  - ( k660 + k661 * X1opt + k662 * X2opt + k663 * X3opt + k664 * X4opt + k665 * X5opt ) / k666 = ",
};

// Indexed by system size; sizes 0 and 1 have no solver, so an index must be known to lie in 2 .. 6
// before the call.
void (*const kSolver[7])() = {nullptr, nullptr, OptSolve2, OptSolve3, OptSolve4, OptSolve5, OptSolve6};

// The solver of size n = 3 .. 6: eliminate the last unknown, solve the smaller system, then the
// last unknown from the last equation of this system (which the elimination leaves as it was).
void OptSolveN(int n) {
    // Takes its size from Stat.Nsys, not from n, so Nsys must equal n on entry. That is why it is
    // lowered before the smaller solver runs.
    OptEliminate();
    Stat.Nsys = static_cast<int16_t>(n - 1);
    kSolver[n - 1]();
    const double pivot = Stat.Ksys(n, n, n);
    if (pivot == 0) Singular("k" + std::to_string(n) + std::to_string(n) + std::to_string(n));
    // Column 0 holds the constant term: 0 = k_n0 + k_n1 * X1 + .. + k_nn * Xn. By now the smaller
    // solver has filled Xopt(1 .. n - 1), which leaves Xn as the one unknown.
    double s = Stat.Ksys(n, n, 0);
    for (Main.Cnt = 1; Main.Cnt <= n - 1; ++Main.Cnt) s += Stat.Ksys(n, n, Main.Cnt) * Stat.Xopt[Main.Cnt];
    const double x = -s / pivot;
    CheckFinite(x, n);
    Stat.Xopt[n] = x;
    Main.TxtArr[10 + n] = kSolutionText[n] + T2(x);
}

}  // namespace

void RegrCoef() {
    PlanCheckBuilt();
    const int k = Stat.Nf;
    const int type = Main.kodPlan;
    if (type < 1 || type > 4 || (type == 4 && k != 4 && k != 5))
        throw PlanFault("Для плана типа " + std::to_string(type) + " из " + std::to_string(k) +
                        " факторов нет формул регрессии");
    const int n = Stat.Nplan;
    const int nint = Stat.Nint;
    const int ncol = 2 * k + nint;
    // For k = 3: nint = 3, ncol = 9, q0 = 6, so the quadratic columns are 7 .. 9.
    const int q0 = k + nint;  // the quadratic columns are q0 + 1 .. ncol

    // 1 .. 4. Sums.
    for (int c = 1; c <= ncol; ++c) Stat.EXiY[c] = 0;
    Stat.EY = 0;
    Stat.EXiiY = 0;
    // The shared Nexp ends at n + 1 after these loops. RegrEval uses it as the slot to write, so a
    // caller must set it again before evaluating.
    for (Stat.Nexp = 1; Stat.Nexp <= n; ++Stat.Nexp) Stat.EY += Stat.Yexp[Stat.Nexp];
    for (Main.Nobj = 1; Main.Nobj <= ncol; ++Main.Nobj)
        for (Stat.Nexp = 1; Stat.Nexp <= n; ++Stat.Nexp)
            Stat.EXiY[Main.Nobj] += Stat.Xplan(Main.Nobj, Stat.Nexp) * Stat.Yexp[Stat.Nexp];
    for (Main.Nobj = static_cast<int16_t>(q0 + 1); Main.Nobj <= ncol; ++Main.Nobj) Stat.EXiiY += Stat.EXiY[Main.Nobj];

    // 5. Coefficients by plan type.
    if (type == 1) {
        // All columns are tested before the first division, so on this fault Breg still holds the
        // previous coefficients, although the sums are already new.
        for (int c = 1; c <= ncol; ++c)
            if (Stat.EXi2[c] == 0) throw PlanFault("Столбец " + std::to_string(c) + " плана нулевой");
        // The quadratic coefficients come first because b0 needs their sum, EBii.
        Stat.EBii = 0;
        for (Main.Nobj = static_cast<int16_t>(q0 + 1); Main.Nobj <= ncol; ++Main.Nobj) {
            Stat.Breg[Main.Nobj] = Stat.EXiY[Main.Nobj] / Stat.EXi2[Main.Nobj];
            Stat.EBii += Stat.Breg[Main.Nobj];
        }
        for (Main.Nobj = 1; Main.Nobj <= q0; ++Main.Nobj)
            Stat.Breg[Main.Nobj] = Stat.EXiY[Main.Nobj] / Stat.EXi2[Main.Nobj];
        // Converts a fit in the terms x_i^2 - Xi2sr to one in plain x_i^2, the form RegrEval uses.
        // With a mean response of 10, EBii = 3 and Xi2sr = 0.8, b0 = 10 - 2.4 = 7.6.
        Stat.Breg[0] = Stat.EY / n - Stat.EBii * Stat.Xi2sr;
        return;
    }
    // The constants k1 .. k7 must already belong to this plan. The quadratic columns are not
    // independent of the constant term, so b0 is corrected by their joint sum EXiiY.
    Stat.Breg[0] = Stat.k1 * Stat.EY - Stat.k2 * Stat.EXiiY;
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj) Stat.Breg[Main.Nobj] = Stat.k3 * Stat.EXiY[Main.Nobj];
    for (Main.Nobj = static_cast<int16_t>(k + 1); Main.Nobj <= q0; ++Main.Nobj)
        Stat.Breg[Main.Nobj] = Stat.k4 * Stat.EXiY[Main.Nobj];
    // The sign before k6 and the constant applied to EY differ by type: type 4 subtracts k6 and
    // reuses k2, types 2 and 3 add k6 and use k7. Constants of one form must not be fed to the
    // other.
    for (Main.Nobj = static_cast<int16_t>(q0 + 1); Main.Nobj <= ncol; ++Main.Nobj)
        Stat.Breg[Main.Nobj] = type == 4 ? Stat.k5 * Stat.EXiY[Main.Nobj] - Stat.k6 * Stat.EXiiY - Stat.k2 * Stat.EY
                                         : Stat.k5 * Stat.EXiY[Main.Nobj] + Stat.k6 * Stat.EXiiY - Stat.k7 * Stat.EY;
}

void RegrEval() {
    const int k = Stat.Nf;
    if (k < 2 || k > 6) return;
    if (Stat.Nexp < 0 || Stat.Nexp > kMaxRun) throw PlanFault("Номер опыта вне 0 .. " + std::to_string(kMaxRun) + ": " + std::to_string(Stat.Nexp));
    const int nint = k * (k - 1) / 2;
    double v = Stat.Breg[0];
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj) v += Stat.Breg[Main.Nobj] * Main.X[Main.Nobj];
    // Cnt runs on through the interaction coefficients in the order PairColumn gives: for k = 3, 4
    // is (1,2), 5 is (1,3) and 6 is (2,3).
    Main.Cnt = k;
    for (Main.Nobj = 1; Main.Nobj < k; ++Main.Nobj)
        for (int j = Main.Nobj + 1; j <= k; ++j) {
            ++Main.Cnt;
            v += Stat.Breg[Main.Cnt] * Main.X[Main.Nobj] * Main.X[j];
        }
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj)
        v += Stat.Breg[k + nint + Main.Nobj] * Main.X[Main.Nobj] * Main.X[Main.Nobj];
    Main.Z[Stat.Nexp] = v;
    Stat.Yopt = 1 + 2 * k + nint;
}

void OptFind() {
    for (int i = 1; i <= 6; ++i) Main.TxtArr[i].clear();
    const int k = Stat.Nf;
    if (k < 2 || k > 6) return;
    Stat.Nsys = static_cast<int16_t>(k);
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj) {
        const int i = Main.Nobj;
        // The derivative by x_i is b_i + 2 b_ii x_i + the sum of b_ij x_j, so b_i is the constant
        // column and the Hessian row gives the rest.
        Stat.Ksys(k, i, 0) = Stat.Breg[i];
        for (Main.Cnt = 1; Main.Cnt <= k; ++Main.Cnt) {
            const int j = Main.Cnt;
            Stat.Ksys(k, i, j) = Hessian(k, i, j);
        }
    }
    kSolver[k]();
}

// Elimination writes only the smaller systems, so Ksys(Nf) is still intact after OptFind. The
// lines do overwrite TxtArr(1 .. Nf), where OptFind left the texts of the reduced systems, so
// those must be used first.
void OptSystemText() {
    const int k = Stat.Nf;
    if (k < 2 || k > 6) return;
    for (Main.Nobj = 1; Main.Nobj <= k; ++Main.Nobj) {
        const int i = Main.Nobj;
        std::string line = "    " + std::to_string(i) + " -е       0 =   " + T2(Stat.Ksys(k, i, 0)) + "  +  " +
                           T2(Stat.Ksys(k, i, 1)) + " * X1  +  " + T2(Stat.Ksys(k, i, 2)) + " * X2  ";
        for (Main.Cnt = 3; Main.Cnt <= k; ++Main.Cnt)
            line += "  +  " + T2(Stat.Ksys(k, i, Main.Cnt)) + " * X" + std::to_string(Main.Cnt);
        Main.TxtArr[i] = line;
        Main.TxtBuf += line + kCrLf;
    }
}

void OptEliminate() {
    const int m = Stat.Nsys;
    if (m < 2 || m > 6) throw PlanFault("Размер системы уравнений вне 2 .. 6: " + std::to_string(m));
    Main.TxtArr[m - 1].clear();
    const double pivot = Stat.Ksys(m, m, m);
    if (pivot == 0) Singular("k" + std::to_string(m) + std::to_string(m) + std::to_string(m));
    for (Main.Nobj = 1; Main.Nobj <= m - 1; ++Main.Nobj) {
        const int r = Main.Nobj;
        // Chosen so that adding Kel times equation m to equation r cancels the unknown m.
        Stat.Kel = -Stat.Ksys(m, r, m) / pivot;
        // Column m is computed too, though it comes out as zero up to rounding; the text below
        // shows it, the smaller solver ignores it.
        for (Main.Cnt = 0; Main.Cnt <= m; ++Main.Cnt)
            Stat.Ksys(m - 1, r, Main.Cnt) = Stat.Kel * Stat.Ksys(m, m, Main.Cnt) + Stat.Ksys(m, r, Main.Cnt);
        Main.TxtBuf = "    ";
        for (Main.Cnt = 0; Main.Cnt <= m; ++Main.Cnt) Main.TxtBuf += T3(Stat.Ksys(m - 1, r, Main.Cnt)) + "    ";
        Main.TxtArr[m - 1] += Main.TxtBuf + kCrLf;
    }
}

// Does its own elimination and does not read Nsys. For 0 = -6 + 4 X1 + 2 X2 and 0 = -4 + 2 X1 + 2
// X2: Kel = -1, k110 = -2, k111 = 2, so X1 = 1 and X2 = -(-4 + 2) / 2 = 1.
void OptSolve2() {
    const double pivot = Stat.Ksys(2, 2, 2);
    if (pivot == 0) Singular("k222");
    Stat.Kel = -Stat.Ksys(2, 1, 2) / pivot;
    for (Main.Cnt = 0; Main.Cnt <= 2; ++Main.Cnt)
        Stat.Ksys(1, 1, Main.Cnt) = Stat.Kel * Stat.Ksys(2, 2, Main.Cnt) + Stat.Ksys(2, 1, Main.Cnt);
    const double k110 = Stat.Ksys(1, 1, 0), k111 = Stat.Ksys(1, 1, 1);
    // Written before the test of k111, so the reduced equation can still be shown when the system
    // proves singular.
    Main.TxtArr[1] = "    " + T3(k110) + "    " + T3(k111) + "    " + T3(Stat.Ksys(1, 1, 2));
    if (k111 == 0) Singular("k111");
    const double x1 = -k110 / k111;
    CheckFinite(x1, 1);
    Stat.Xopt[1] = x1;
    Main.TxtArr[11] = " X1opt= -k110/k111 =  " + T3(k110) + " / " + T3(k111) + " = " + T2(x1);
    const double x2 = -(Stat.Ksys(2, 2, 0) + Stat.Ksys(2, 2, 1) * x1) / pivot;
    CheckFinite(x2, 2);
    Stat.Xopt[2] = x2;
    Main.TxtArr[12] = " X2opt =  - ( k220 + k221 * X1opt  )  /  k222 =  -  (  " + T3(Stat.Ksys(2, 2, 0)) + " + " +
                      T3(Stat.Ksys(2, 2, 1)) + " * " + T3(x1) + "  )  /  " + T3(pivot) + " = " + T2(x2);
}

void OptSolve3() { OptSolveN(3); }
void OptSolve4() { OptSolveN(4); }
void OptSolve5() { OptSolveN(5); }
void OptSolve6() { OptSolveN(6); }

StationaryPoint ClassifyStationary() {
    StationaryPoint r;
    const int k = Stat.Nf;
    if (k < 2 || k > 6) return r;
    r.count = k;
    // H (1-based) and its eigenvalues by cyclic Jacobi rotations.
    double h[7][7] = {};
    for (int i = 1; i <= k; ++i)
        for (int j = 1; j <= k; ++j) h[i][j] = Hessian(k, i, j);
    for (int sweep = 0; sweep < 50; ++sweep) {
        double off = 0, all = 0;
        for (int p = 1; p <= k; ++p)
            for (int q = 1; q <= k; ++q) {
                all += h[p][q] * h[p][q];
                if (p != q) off += h[p][q] * h[p][q];
            }
        // The limit is relative to the size of the matrix, so very small coefficients converge
        // like large ones. A zero matrix also stops here, since 0 <= 0.
        if (off <= 1e-30 * all) break;
        for (int p = 1; p < k; ++p)
            for (int q = p + 1; q <= k; ++q) {
                // Theta divides by this element, and a zero needs no rotation.
                if (h[p][q] == 0) continue;
                const double theta = (h[q][q] - h[p][p]) / (2 * h[p][q]);
                // The smaller root keeps the rotation within 45 degrees. For the rows (4, 2) and
                // (2, 2), theta = -0.5 and t = -0.618; the diagonal becomes 5.236 and 0.764, both
                // positive, hence a minimum.
                const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Rows first, then columns: only both halves together preserve the eigenvalues and
                // the symmetry.
                for (int j = 1; j <= k; ++j) {
                    const double a = h[p][j], b = h[q][j];
                    h[p][j] = c * a - s * b;
                    h[q][j] = s * a + c * b;
                }
                for (int j = 1; j <= k; ++j) {
                    const double a = h[j][p], b = h[j][q];
                    h[j][p] = c * a - s * b;
                    h[j][q] = s * a + c * b;
                }
            }
    }
    double largest = 0;
    for (int i = 1; i <= k; ++i) {
        // In ascending order as they come.
        int j = i;
        for (; j > 1 && r.eigen[j - 1] > h[i][i]; --j) r.eigen[j] = r.eigen[j - 1];
        r.eigen[j] = h[i][i];
        largest = std::max(largest, std::fabs(h[i][i]));
    }
    int positive = 0, negative = 0;
    for (int i = 1; i <= k; ++i) {
        // Values within the tolerance count as neither sign. If all are zero, largest is 0 and
        // both counts stay 0, which ends as Degenerate.
        if (r.eigen[i] > 1e-9 * largest) ++positive;
        else if (r.eigen[i] < -1e-9 * largest) ++negative;
    }
    // Opposite signs decide first, so +, -, 0 is a saddle, while +, +, 0 falls through to
    // Degenerate.
    if (positive > 0 && negative > 0) r.kind = StationaryKind::Saddle;
    else if (positive == k) r.kind = StationaryKind::Minimum;
    else if (negative == k) r.kind = StationaryKind::Maximum;
    else r.kind = StationaryKind::Degenerate;
    return r;
}

std::string StationaryKindText(StationaryKind kind) {
    switch (kind) {
    case StationaryKind::Minimum: return "минимум критерия";
    case StationaryKind::Maximum: return "максимум критерия";
    case StationaryKind::Saddle: return "седловая точка критерия";
    case StationaryKind::Degenerate: break;
    }
    return "вырожденная точка критерия";
}

std::string StationaryText(const StationaryPoint& point) {
    std::string s = "X(i)opt - " + StationaryKindText(point.kind);
    if (point.kind == StationaryKind::Saddle) s += ", не минимум и не максимум";
    if (point.kind == StationaryKind::Degenerate) s += ", нет строгого минимума или максимума";
    if (point.count > 0) {
        s += " (собственные значения гессиана:";
        // Significant digits rather than decimals, because an eigenvalue near 1E-06 would
        // otherwise print as zero and hide its sign.
        for (int i = 1; i <= point.count; ++i) s += "  " + NumText(RoundSignificant(point.eigen[i], 4));
        s += ")";
    }
    return s;
}
