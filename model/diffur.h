#pragma once
// The right-hand side of the classic equations of motion: Newton's pull between every pair of the
// bodies 0..10 with the distance raised to the exponent PowR and, while the finite gravity speed is on,
// the attracting body taken at its retarded position (its trace) as the receiver sees it; with a
// gravity-pressure law (model/pressure.h) the pull of every pair scaled or replaced by the law.
//
// The run loop's Runge-Kutta step evaluates the four stages on flat arrays (FlatBodies below) through
// PrepareStages and StageAccelerations, the same arithmetic whatever is shown: the step never goes
// through the pair tables. Diffur() is the same evaluation on the shared state vector, for callers that
// work by the shared protocol: Main.Yint holds the stage state (laid out as StateIndex below: 0..10 x,
// 11..21 y, 22..32 z, 33..43 vx, 44..54 vy, 55..65 vz), Main.dTstage the stage offset and Main.Trk the
// stage time; the derivative comes back in Main.Fint (velocities in 0..32, accelerations in 33..65) and
// the stage state in Main.X .. Main.VZ of bodies 0..10.
//
// Settings read: kodVgr (finite gravity speed on), kodDX (the retardation, model/retardations.h: 0 none,
// 1 by the velocity, 2 by the velocity and the kept acceleration AX..AZ, 3 from the stored history
// XDX3..ZDX3), PowR, Vgr, gamma, mPl,
// PairOn(source, receiver), dT0, Tshift, kodPgr with its coefficients and flags, N1, N2 and
// RunSw.testText.
//
// Pair loops. Newton's pull (finite speed off, or on with no retardation of the positions and no law)
// keeps the receiving bodies in the vector lanes and loops over the sources (model/newton_lanes.inc); each
// receiver sums the sources in their order, so the finite speed ticked with DX0 and no law gives the
// unticked run's numbers. The post-Newtonian pull (model/oto_stage.inc) keeps the receivers in the lanes
// the same way and sums the sources 0..10 in their order. With the finite speed on, the retarded stages
// (model/retarded_stages.inc and the files it names: the trace by the motion, the stored history of DX3, the
// laws, the pair tables) keep each source's row of receivers in the vector lanes and sum into the receivers
// in the order of the sources. All of them, the stage loop and the law kinematics after a step are compiled
// for four layouts (a processor level and the lanes of a row: model/levels.inc, model/cpu_level.h); each
// kind of stage runs the layout its first evaluation chose (model/cpu_level.h), and the stage loop and the
// kinematics of a step run the layout of its stages (StageLayout). No layout fuses a product into a sum and
// every lane operation is exact (model/lane_ops.inc), so every layout gives the same numbers. What the
// stages keep between evaluations is model/step_caches.h.
//
// Retardation (finite speed on, an entry of model/retardations.h that retards) makes two passes: each pair takes
// its travel time from the instantaneous distance, finds the trace, and takes the travel time of that separation
// into the second pass; the pull uses the separation of the second pass. With a gravity speed of 0 (allowed only
// while the finite speed is off) the travel times are 0. The stored history (of the entry that keeps it; columns n
// of XDX3..ZDX3, the positions at model time Tshift - n * dT0, in the frame of the current positions) is kept so by
// the run loop.
//
// Pair tables (i the source, k the receiver): DXrel, DYrel, DZrel (receiver minus trace), RoRel, Rik,
// Tik = Rik / Vgr, Fik (N; with a law the law's pull, while the test lines show the pull before it),
// Alfaik, Bettaik, FXik, FYik, FZik (the pull on k by i), and with a law the stage kinematics of
// model/pressure.h. The step's own evaluations never go through them. They are
// written by
//   - DiffurWithTables, from the same arithmetic as the step: while "текст теста" is ticked the step calls
//     it once at its last stage for the test lines, the snapshot and the test display; what it writes
//     never feeds back into the motion;
//   - DiffurOTO (model/diffur_oto.h): DXrel .. Rik, and FXik .. FZik as accelerations (m/s²);
//   - the law kinematics after a step (model/pressure_kinematics.h): DXrel .. Tik at the state after the
//     step and the law's own tables, which the next step's law stages read;
//   - the run loop: DZrel of the measured body from the centre (the measurement writes DXrel, DYrel and
//     RoRel of that pair too).

#include <array>
#include <cmath>

// The bodies of the model: 0..10, in every state, table row and pair loop of the step.
inline constexpr int kBodies = 11;

// The state vector Main.Yint (and its derivative Main.Fint): six blocks of kBodies entries, coordinate c of
// body b at StateIndex(c, b), c = 0..5 for x, y, z, vx, vy, vz (in Fint the velocities, then the
// accelerations); the entries past them (66..68 of Yint) hold the centre the run loop last subtracted.
constexpr int StateIndex(int c, int b) { return c * kBodies + b; }
inline constexpr int kStateVel = StateIndex(3, 0);   // the first velocity of Yint, acceleration of Fint
inline constexpr int kStateSize = StateIndex(6, 0);  // the entries of the bodies: 66

// Six rows (x, y, z, vx, vy, vz) of bodies 0..10, in the order of the state vector's blocks.
using BodyRows = std::array<double*, 6>;
using ConstBodyRows = std::array<const double*, 6>;

// X .. VZ of the shared state (or of any state with those rows).
template <class M>
inline BodyRows BodyRowsOf(M& m)
{
    return {m.X.data(), m.Y.data(), m.Z.data(), m.VX.data(), m.VY.data(), m.VZ.data()};
}

// The rows of bodies 0..10 from a state vector laid out as Main.Yint, and back.
template <class State>
inline void StateToRows(const State& y, const BodyRows& rows)
{
    for (int c = 0; c < 6; ++c)
        for (int b = 0; b < kBodies; ++b) rows[c][b] = y[StateIndex(c, b)];
}

template <class Rows, class State>
inline void RowsToState(const Rows& rows, State& y)
{
    for (int c = 0; c < 6; ++c)
        for (int b = 0; b < kBodies; ++b) y[StateIndex(c, b)] = rows[c][b];
}

// Flat stage state: bodies 0..10 in slots 0..10, slot 11 a padding slot that takes part in no pair. A row
// holds kFlatRow doubles, so that the widest vectors load and store it whole; the slots past 11 are
// lanes of no body, 0 where a state is made from Main's, which the layouts of 12 lanes neither read nor
// write.
inline constexpr int kFlatSlots = kBodies + 1;
inline constexpr int kFlatRow = 16;
struct FlatBodies {
    alignas(64) double x[kFlatRow], y[kFlatRow], z[kFlatRow];
    alignas(64) double vx[kFlatRow], vy[kFlatRow], vz[kFlatRow];
};
struct FlatAccel {
    alignas(64) double x[kFlatRow], y[kFlatRow], z[kFlatRow];
};

inline BodyRows RowsOf(FlatBodies& s) { return {s.x, s.y, s.z, s.vx, s.vy, s.vz}; }
inline ConstBodyRows RowsOf(const FlatBodies& s) { return {s.x, s.y, s.z, s.vx, s.vy, s.vz}; }

// The bodies 0..10 of a state vector laid out as Main.Yint (the slots past them 0).
template <typename State>
inline FlatBodies FlatFromState(const State& y)
{
    FlatBodies s;
    for (int b = kBodies; b < kFlatRow; ++b) s.x[b] = s.y[b] = s.z[b] = s.vx[b] = s.vy[b] = s.vz[b] = 0;  // no body
    StateToRows(y, RowsOf(s));
    return s;
}

// Receiver slots of a row's storage: bodies 0..10 and padding up to whole vectors of eight, as in the stage
// rows (a layout of 12 lanes uses the first 12).
inline constexpr int kRowSlots = kFlatRow;

// The distance of every pair of bodies 0..10 at (x, y, z) times `scale`, by source row and receiver slot
// (the slots past the bodies and a body on itself 0), each unordered pair's square root taken once: the
// distance of (i, k) is that of (k, i) to the last bit, as their separations differ only in sign.
template <int kCols>
inline void PairDistances(const double* x, const double* y, const double* z, double scale,
                          double (&r)[kBodies][kCols])
{
    constexpr int n = kBodies, pairs = n * (n - 1) / 2;
    alignas(64) double pr[pairs + 1];
    int p = 0;
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k, ++p) {
            const double dx = x[k] - x[i], dy = y[k] - y[i], dz = z[k] - z[i];
            pr[p] = dx * dx + dy * dy + dz * dz;
        }
    pr[pairs] = 0;
    for (int q = 0; q <= pairs; ++q) pr[q] = std::sqrt(pr[q]) * scale;
    p = 0;
    for (int i = 0; i < n; ++i) {
        r[i][i] = 0;
        for (int k = n; k < kCols; ++k) r[i][k] = 0;
        for (int k = i + 1; k < n; ++k, ++p) r[i][k] = r[k][i] = pr[p];
    }
}

// Takes from Main what the four stages of a step share (weights of the pairs, the kind of the right-hand
// side: Diffur or DiffurOTO by kodOTO, retardation, law). Call before the first stage of every step.
void PrepareStages();

// Accelerations of bodies 0..10 at stage `stage` (1 the start, 2 and 3 the middle, 4 the end) of a step,
// at the stage time `trk` (Tmod + 0, h/2, h/2, h), of the state `s`.
void StageAccelerations(const FlatBodies& s, int stage, double trk, FlatAccel& a);

// Newton's pull on the bodies of the state `s`, whatever kodVgr and kodOTO hold (after PrepareStages).
void NewtonAccelerations(const FlatBodies& s, FlatAccel& a);

// The post-Newtonian accelerations of the state `s`, whatever kodOTO holds (after PrepareStages).
void OtoAccelerations(const FlatBodies& s, FlatAccel& a);

// The layout of the prepared stages (model/cpu_level.h), which the stage loop and the law kinematics of the
// step run too.
enum class Layout;
Layout StageLayout();

// True when the prepared stages count NDiffur (a gravity-pressure law with the finite speed on).
bool StagesCountCalls();

// After the stages of a step or an evaluation (Diffur, the run loop's step; not the post-Newtonian model):
// with the finite speed on and a retardation that takes the sources at their traces, test line 9 says its
// passes ran (" число итераций DX=  2").
void NotePassLine();

// The right-hand side by the shared protocol; with "текст теста" ticked, DiffurWithTables.
void Diffur();

// Diffur with every pair table, angle and test line written, as while "текст теста" is ticked.
void DiffurWithTables();

// The first and last steps of an evaluation by the shared protocol: X .. VZ of bodies 0..10 from Main.Yint
// and the velocities of Main.Fint from it; the accelerations `a` into Main.Fint.
void UnpackStage();
void StoreStageAccelerations(const FlatAccel& a);
