#pragma once
// The pair test's work on the shared state (no window): the choice of the pair, its initial state (the
// model's snapshot or circular orbits of the Dox0 theory), its Newtonian distance, travel time and force,
// the retarded trace from the model's stored history (SledDX3) and the steps of one iteration of the
// retarded forces between every ordered pair of bodies 0..Nobj_max - 1.
//
// Pair tables (i, k): the action of the trace of body i (its retarded position, Xsled(i)) on body k:
// DXrel = X(k) - Xsled(i), RoRel, Rik, Tik = Rik / Vgr, Fik, the components FXik, FYik, FZik acting on k
// toward the trace of i, the direction angles Alfaik (0, 2 pi] and Bettaik.
//
// Every step that can fail tests its condition before the operation that would fail and returns false;
// what it wrote before stays. The window then shows kPairFailText (or kPairNotTwoText) with kPairTitle.

#include <array>
#include <cstdint>

inline constexpr const char* kPairFailText = "Введите правильно данные или увеличьте MF или MV";
inline constexpr const char* kPairNotTwoText = "Должно быть отмечено только 2 объекта";
inline constexpr const char* kPairTitle = "Orvane7";

// ---- Set-up ----

// Scans the ten boxes in order: the first ticked gives N1, the next N2. False when a third ticked box
// follows or fewer than two are ticked; N1 and N2 keep what the scan assigned.
bool PickPair(const std::array<bool, 10>& ticked);

// Whether N1 and N2 are a pair of distinct bodies 0..9.
bool PairValid();

// The model's last state: X .. VZ of bodies 0..10 from the snapshot in Stat.XJ .. VZJ (0..10), the
// accelerations AX .. AZ from the entries 11..21 of XJ, YJ, ZJ.
void TakeModelSnapshot();

// The longitude of `body` seen from body 0, degrees [0, 360); 0 for body 0. False when the body stands
// straight above or below body 0 (no direction in the XY plane).
bool PairAngle(int body, double& degrees);

// Circular orbits: body 0 at rest at the origin; the masses of the Dox0 set; each body i of the pair
// with 1 <= i <= 9 on its Dox0 circle (semi-major axis R, inclination beta, speed W0sr * R at the shared
// date JD) at the angle alpha (degrees, as typed): position R cos beta (cos alpha, sin alpha, 0),
// velocity Vt cos beta (-sin alpha, cos alpha) in the plane and Vt sin beta along z, no acceleration.
void PlaceCircular(double alfa1Degrees, double alfa2Degrees);

// Adds the system velocity (km/s) to both bodies of the pair.
void AddSystemVelocity(double vx, double vy, double vz);

// The Newtonian values of the pair at (N1, N2): DXrel .. RoRel, Rik, Tik (also at (N2, N1)), Fik.
// False (with the differences and the distance kept) when Vgr is 0, the bodies stand at one point or a
// value is not finite.
bool PairNewtonValues();

// The direction of the pair: Bettaik = |atan(DZ / RoRel)|, Alfaik = pi/2 (3 pi/2 when DY < 0) or
// |atan(DY / DX)|; FXik, FYik, FZik as magnitudes. False when the pair has no distance in the XY plane.
bool PairDirection();

// The step between the history points drawn: kmax / 10 to the nearest integer (a half to the even one),
// at least 1.
int HistoryDrawStep(int kmax);

// Whether the model's copy Xk, Yk, Zk holds points 0..kmax of bodies 0..10.
bool HistoryCopyAvailable();

// ---- The retarded trace from the stored history ----

// What SledDX3 used when it interpolated between two stored points (printed by the window).
struct SledPrint {
    bool made = false;   // the trace lies between two stored points
    int32_t cnt = 0;     // the earlier point's number
    double xkNext = 0;   // Xk(i, cnt + 1)
    double xsled = 0;    // the trace's x
    double xk = 0;       // Xk(i, cnt)
};

// The trace of body Nobj as body Nobj2 sees it, at the age T = δ Tik(Nobj, Nobj2) (δ = delay, the
// retardation's delay, model/retardations.h), into Xsled .. Zsled
// (Nobj): T <= Tr on the line between the current position and the newest stored point; within the
// history linear between the two stored points around it; beyond it X - T VX + T^2 AX / 2. Leaves Cnt
// at the end of the interval search. False (nothing written) when the history is needed and missing, when
// T <= Tr = 0, or when the result is not finite.
bool SledDX3(SledPrint& print, double delay = 1);

// ---- One iteration ----

// The forces by traces before the gravity-pressure correction: [0] direction (N1, N2), [1] (N2, N1).
struct PairTraceForces {
    std::array<double, 2> Fs{}, FXs{}, FYs{}, FZs{};
};

// The counter NDiffur + 1; false (nothing changed) when it already holds 32767.
bool PairCount();

// The reference angles AlfaVX, AlfaVY, BettaVZ of bodies 0..Nobj_max - 1 from their velocities.
void PairReferenceAngles();

// The traces of the pair from Tik as it stands, as the retardation of kodDX takes them (with useDX; else
// none), each δ Tik back (δ its delay, model/retardations.h): the current positions without one, by the
// velocity, by the velocity and the acceleration, or from the stored history (SledDX3: N1 seen from N2,
// then N2 from N1; the prints of each in print1, print2). False when a trace cannot be found or is not
// finite.
bool PairTraces(bool useDX, SledPrint& print1, SledPrint& print2);

// The first pass over every ordered pair of bodies 0..Nobj_max - 1: separations, distances, travel
// times, forces, angles, angle differences and components; then the forces by traces of the pair into
// `fs`. False at a zero gravity speed, a zero distance, a zero distance in the XY plane or a value that
// is not finite.
bool PairFirstPass(PairTraceForces& fs);

// The second pass: trace velocities (minus Tik times the acceleration with useDX) and, with pressure,
// the correction Fik (1 - kPgr1 dVk / Vgr) / (1 - kPgr2 dVi / Vgr) with the components rescaled. False
// at a zero denominator or a value that is not finite.
bool PairSecondPass(bool useDX, bool pressure);
