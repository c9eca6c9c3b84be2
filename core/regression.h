#pragma once
// The full quadratic regression on a plan of core/plans.h, its evaluation at a point, and its
// stationary point found from the linear system dY/dx_i = 0 by elimination without pivot search.
// The routines take no arguments and work on the shared tables of Stat; they use the shared
// counters Main.Nobj, Main.Cnt (and RegrCoef Stat.Nexp) as loop counters.
//
// Coefficients Breg in the column order of the design: 0 the constant b0, 1 .. k the linear b_i,
// then the interactions b_ij (1,2), (1,3) .. (k-1,k), then the quadratic b_ii.
// Texts (Main.TxtArr, Main.TxtBuf): numbers rounded to two or three decimals (RoundText), decimal comma.
// A fault (tables that hold no plan, a singular system) throws PlanFault (core/plans.h) instead of
// dividing by zero; what was computed before it stays. No message is shown here: the calling window
// catches PlanFault and shows its own (see PlanFault in core/plans.h for who throws what).

#include "core/plans.h"

#include <array>
#include <string>

// Breg(0 .. 2k + Nint) from Yexp(1 .. Nplan) on the plan in the tables, by the formulas of the plan
// type; also the sums EY, EXiY, EXiiY (and EBii for the orthogonal plan). Throws PlanFault when
// the tables hold no plan of Nf factors, or for a type without formulas here (types 1 to 4, the
// D-optimal one of four or five factors).
void RegrCoef();

// Z(Nexp) := the regression at the point X(1 .. Nf); Yopt := the number of coefficients (6, 10, 15,
// 21, 28 for k = 2 .. 6). Nothing is written for Nf outside 2 .. 6. Throws PlanFault for Nexp
// outside 0 .. kMaxRun.
void RegrEval();

// The system dY/dx_i = 0 (i = 1 .. Nf) into Ksys(Nf, ., .), Nsys = Nf, solved by OptSolve<Nf> into
// Xopt(1 .. Nf) with the texts TxtArr(1 .. Nf - 1) (the reduced systems) and TxtArr(11 .. 10 + Nf)
// (the solution lines); TxtArr(1 .. 6) cleared first. For Nf outside 2 .. 6 it only clears the texts.
// Throws PlanFault for a singular system (a zero pivot: the last unknown of the last equation is
// always the pivot).
void OptFind();

// TxtArr(i), i = 1 .. Nf := the text of equation i of the system Ksys(Nf, ., .), coefficients
// rounded to two decimals; each line and a line break appended to TxtBuf.
void OptSystemText();

// The solvers of sizes 2 .. 6: the system of size n in Ksys(n, ., .) with Nsys = n. They write the
// smaller systems, Xopt(1 .. n), TxtArr(1 .. n - 1) and TxtArr(11 .. 10 + n), and leave Nsys = 2.
// Throw PlanFault for a singular system.
void OptSolve2();
void OptSolve3();
void OptSolve4();
void OptSolve5();
void OptSolve6();

// One elimination step from the system of size Nsys to size Nsys - 1 (pivot Ksys(Nsys, Nsys, Nsys));
// writes TxtArr(Nsys - 1), overwrites TxtBuf. Throws PlanFault for a zero pivot, before dividing.
void OptEliminate();

// What the stationary point of the fitted quadratic is. Its Hessian H, in coded units, is
//   H_ii = 2 b_ii,  H_ij = H_ji = b_ij  (i != j),
// and the signs of H's eigenvalues say what the criterion does about the point: all positive a minimum,
// all negative a maximum, both signs a saddle. An eigenvalue of zero (within 1e-9 of the largest in
// size) with no other of the opposite sign leaves the point degenerate: the criterion does not change
// along that direction to second order, so the point is no strict minimum or maximum (and may be no
// extremum at all).
enum class StationaryKind { Minimum, Maximum, Saddle, Degenerate };
struct StationaryPoint {
    StationaryKind kind = StationaryKind::Degenerate;
    int count = 0;                   // Nf
    std::array<double, 7> eigen{};   // H's eigenvalues 1 .. count, ascending
};
// Reads Nf and Breg; Nf outside 2 .. 6 gives a degenerate point without eigenvalues.
StationaryPoint ClassifyStationary();
// What the windows say of it: the kind alone ("максимум критерия"), and the line beside the optimum,
// "X(i)opt - максимум критерия (собственные значения гессиана: -9,905E-06  -2,101E-06)", each eigenvalue
// rounded to four significant digits.
std::string StationaryKindText(StationaryKind kind);
std::string StationaryText(const StationaryPoint& point);
