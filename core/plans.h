#pragma once
// Second-order experiment plans of k = 2 .. 6 factors: central composite designs built into the
// plan tables of Stat (the design matrix Xplan, its column sums, the moments and the regression
// constants k1 .. k7). The routines take no arguments and work on the shared tables.
//
// Plan types (Main.kodPlan): 1 orthogonal, 2 rotatable, 3 uniform-rotatable, 4 D-optimal of Box (no
// centre run). Calling order: set Stat.Nf and Main.kodPlan; PlanN0 (or set Stat.N0 yourself);
// PlanBuild; PlanRotCoef. Then put the responses into Stat.Yexp(1 .. Nplan) and call RegrCoef
// (core/regression.h). The level strings Stat.PlanStr that PlanBuild reads are filled by the
// startup constants (InitConstants, core/startup.h).
//
// Design columns (Xplan(column, run), runs 1 .. Nplan): 1 .. k the linear terms; k + 1 .. k + Nint
// the interactions (1,2), (1,3) .. (1,k), (2,3) .. (k-1,k); k + Nint + 1 .. 2k + Nint the quadratic
// terms. Runs: the 2^k factorial core, the star pairs (+arm, -arm) of factors 1 .. k, the centre.

#include <stdexcept>

// The plan tables hold the runs 0 .. kMaxRun: run 0 the zero levels, runs 1 .. kMaxRun a plan's experiments
// (the largest plan, of 6 factors with 15 centre runs, has 91). Every table of a plan's runs has kMaxRun + 1
// slots; a drift file holds the drifts of experiments 1 .. kMaxRun.
inline constexpr int kMaxRun = 91;

// A fault of the plan, regression and optimum routines: a plan that does not fit the plan tables or
// the level strings, tables that hold no plan of Nf factors, or a computation that would divide by
// zero (a singular system of the optimum). Nothing is divided by zero; the tables keep what was
// computed before the fault.
//
// For the windows that call these routines:
// - The core shows no message for a PlanFault; none of these routines has a failure message of its
//   own. The calling window catches PlanFault around its command, as it handles any other fault of
//   that command, and shows the message of its own error handling (for a singular system of the
//   optimum: that the system of equations could not be solved). what() names the fault for logs and
//   tests; it is not a text to show.
// - Who throws:
//   PlanBuild     Nf outside 2 .. 6, N0 < 0, more runs than the level strings hold (before anything
//                 is written); a level item other than "+1", "-1", "+0" (the tables partly filled).
//   PlanRotCoef   the tables hold no plan of Nf factors (PlanCheckBuilt); moments that give no
//                 constants (a rotatable plan without enough centre runs).
//   RegrCoef      the tables hold no plan of Nf factors; a plan type without regression formulas;
//                 an orthogonal plan with a column whose EXi2 is 0.
//   RegrEval      Nexp outside 0 .. kMaxRun.
//   OptFind, OptSolve2 .. OptSolve6, OptEliminate   a zero pivot Ksys(m, m, m) or Ksys(1, 1, 1), a
//                 solution that is not finite, Nsys outside 2 .. 6; the reduced systems, their texts
//                 and the Xopt solved before the fault stay.
// - Not a PlanFault: PlanBuild's refusal of a plan type it cannot build shows its own message through
//   CoreMsg and returns false (the tables stay as they were); the window shows nothing more.
struct PlanFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Number of centre runs N0 for the plan type and Nf: orthogonal 1; rotatable 3, 2, 2, 3, 3 and
// uniform-rotatable 5, 6, 7, 10, 15 for k = 2 .. 6; D-optimal 0. Other types, and types 2 and 3 with
// k outside 2 .. 6, get 1.
void PlanN0();

// The most centre runs N0 a plan of k factors (2 .. 6) can have: the runs its level strings hold beyond the
// core and star runs (12, 10, 10, 10, 15 for k = 2 .. 6). PlanBuild refuses a larger N0.
int PlanMaxN0(int k);

// Builds the plan of Nf factors, type kodPlan, with N0 centre runs: kmax, Nstar, Nint, Nplan, the
// star arm AlfaZv, Xi2sr (orthogonal plan), the tabulated constants k1 .. k7 (types 3 and 4) and
// their text TxtK, Xplan0 and Xplan, EXi, EXi2, EXi4, la2, la4, la4z. Leaves the shared counters
// Nobj at 2k + Nint + 1 and Nexp at Nplan + 1 (Nobj2, Nscr and Txt2 are scratch).
// Returns false, after the message "D-оптимальный план Бокса строится только для 4 или 5 факторов"
// or "Тип плана должен быть от 1 до 4" (title "Orvane7"), for a plan that cannot be built: the
// D-optimal plan has regression constants for four and five factors only. The tables are then left
// as they were. Throws PlanFault, before writing anything, for Nf outside 2 .. 6, a negative N0 or
// more runs than the level strings hold (N0 at most 12, 10, 10, 10, 15 for k = 2 .. 6).
[[nodiscard]] bool PlanBuild();

// The regression constants k1 .. k7 of the plan just built, from its sums and moments (Azim keeps
// the constant A of the rotatable types); they replace the tabulated ones. Types 2 and 3 from the
// moments la2, la4, la4z; type 4 the least-squares constants of its design (they agree with the
// tabulated ones, which are rounded); type 1 needs none and is left alone. Throws PlanFault when the
// design cannot be fitted (a rotatable plan without enough centre runs, e.g. two factors and N0 = 0).
void PlanRotCoef();

// Throws PlanFault unless the plan tables hold a plan of Nf factors as PlanBuild leaves it (Nint and
// Nplan agree with Nf and N0, and the runs fit the tables; kmax is not checked, since the model's
// stored position history reuses it). The regression checks it.
void PlanCheckBuilt();
