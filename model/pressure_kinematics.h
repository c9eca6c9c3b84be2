#pragma once

#include <cmath>

#include "core/main_state.h"
#include "model/diffur.h"
#include "model/pressure_laws.h"
#include "model/retardations.h"

// Per-step kinematics of the gravity-pressure laws: the run loop's work after every model step (after
// the centring) while kodPgr != 0, handed to it as its pressureKinematics hook (PressureKinematicsInRun).
//
// From the state after the step (X .. VZ and the kept accelerations AX, AY, AZ), for every pair (i the
// source, k the receiver):
//   geometry: D = position(k) - position(i), and with the finite speed and a retardation on (kodVgr = 1,
//     an entry of model/retardations.h that retards) two passes D = position(k) - position(i) + δT V(i)
//     [- (δT)^2/2 A(i) where its trace by the motion takes the acceleration, its `motion` 2], each with the
//     travel time T = Rik / Vgr of the pass before and δ its delay (the stored history is not used here);
//     DXrel .. Tik are written (the angle tables only by the right-hand side with its tables);
//   the trace velocity VXsled .. = V(i) [- δ T A(i) with the retardation on, δ its delay] and the
//     line-of-sight speeds dVi (trace) and dVk (receiver) as in model/pressure.h;
//   rates: only when dT = dTprev (a step of the same length as the one before) dViDt = (dVi - dViPred)/dT,
//     d2ViDt = (dViDt - dViDtPred)/dT, likewise for k; over a step of another length they stay, but with
//     the stages' own kinematics and second derivative by the rates (flagDRdt = 1, flagD2R = 1, the finite
//     speed on, not ОТО) dViDt = dViDtPred + 3 dT d2ViDt / 2; then this step's values become the previous ones
//     (dViPred, dVkPred, dViDtPred, dVkDtPred); with flagDRdt = 0 dVi, dVk are predicted for the middle
//     of the next step (+ dT dViDtPred / 2) and dViDt, dVkDt for its end (+ dT d2ViDt); with flagDRdt = 1
//     dViDt, dVkDt for its middle (+ dT d2ViDt / 2); dRdt = dVk - dVi, d2Rdt2 = dVkDt - dViDt;
//   a law that replaces the pull only (Liénard–Wiechert, model/pressure_laws.h): per source l,
//     dAXdt = (AX - AXpred)/dT (when dT = dTprev), AXpred = AX; per receiver m the trace acceleration
//     AXsled = AXsled0 = AX(l) - Tik dAXdt(l); with flagDRdt = 0 the trace velocity VXzap = VXsled +
//     dT AX(l)/2, AXsled + dT dAXdt(l)/2 and Vzap for the middle of the next step; dAXi .. dAi along the
//     line.
// At the end dTprev := dT. A pair that does not interact (PairOn = 0) is passed over. The same for one pair
// in plain scalar arithmetic: KinematicsAfterStepReference below.
//
// A gravity speed of 0 (possible only with the finite speed off) gives travel times of 0.
//
// At the start of a run the kept speeds and rates are those of the motion through the initial state, not
// 0: the kinematics above are worked out, from cleared tables, at the states two steps and one step before
// the start along the initial motion and at the start itself,
//   x(t0 - n h) = x - n h v + (n h)^2 A / 2,   v(t0 - n h) = v - n h A        (m, m/s; n = 2, 1, 0)
// with h = dT (and dTprev := dT) and A = AX, AY, AZ the accelerations kept at the start (a uniformly accelerated
// motion through the initial state). After the last of the three dViPred, dVkPred are the speeds of the
// initial state, dViDtPred, dVkDtPred their rates over the step before, d2ViDt, d2VkDt the change of those
// rates, and dRdt, d2Rdt2 what the first stage of the first step reads; the speeds of n = 2 enter only as
// the first difference that n = 1 forms. A kept speed of 0 would make the first step's d2R/dt2 at its
// stages 2..4 (vk - vi) 2 / h, about 5 m/s^2 for Mercury and the Sun where the motion has about 0.04.

void PressureKinematics(Layout stages);

// One pair after a step: the source's and the receiver's state, the source's kept acceleration of the
// step before (AXpred ..), and the switches.
struct PairAfterStep {
    double xi, yi, zi, vxi, vyi, vzi, axi, ayi, azi;  // the source: m, m/s, the kept acceleration m/s²
    double xk, yk, zk, vxk, vyk, vzk;                 // the receiver: m, m/s
    double axPred, ayPred, azPred;                    // AXpred .. of the source, m/s²
    double h, c;          // the step dT (s), the gravity speed (m/s)
    bool sameStep;        // dT = dTprev
    bool retard, accel;   // the trace by the velocity, and by the kept acceleration too
    double delay;         // the retardation's delay δ (model/retardations.h)
    bool carry;           // the rates carry over a change of the step (flagDRdt = 1, flagD2R = 1, finite speed)
    bool predict;         // flagDRdt = 0
    bool lienard;         // a law that replaces the pull
};

// The pair's tables after the step (the law tables in the names of LawPairState, the source's rate dA/dt in
// rxi .., and the geometry) from those before it, by the formulas above.
struct PairTablesAfterStep {
    LawPairState t;
    double AXpred, AYpred, AZpred;
    double DX, DY, DZ, Ro, R, T;
};

inline PairTablesAfterStep KinematicsAfterStepReference(const PairAfterStep& q, const LawPairState& before)
{
    PairTablesAfterStep o{};
    LawPairState& t = o.t;
    t = before;
    const RetardationVec p{q.xk - q.xi, q.yk - q.yi, q.zk - q.zi};
    const double v[3] = {q.vxi, q.vyi, q.vzi}, a[3] = {q.axi, q.ayi, q.azi};
    const RetardationVec d =
        q.retard ? MotionTrace(p, {v[0], v[1], v[2]}, {a[0], a[1], a[2]}, q.accel, TraceInverseSpeed(1 / q.c, q.delay))
                 : p;
    // The trace velocity and the speeds along the line as a stage works them out from its state.
    LawPairState at{};
    at.dx = d.x, at.dy = d.y, at.dz = d.z;
    at.vxi = q.vxi, at.vyi = q.vyi, at.vzi = q.vzi, at.axi = q.axi, at.ayi = q.ayi, at.azi = q.azi;
    at.vxk = q.vxk, at.vyk = q.vyk, at.vzk = q.vzk;
    const LawPair<double> s = LawInputsReference(at, {1, true, false, q.retard ? q.delay : 0.0, q.h, q.c, 2});
    const double R = s.R, T = R / q.c, h = q.h, vi = s.vi, vk = s.vk;
    const double u[3] = {s.ux, s.uy, s.uz}, D[3] = {d.x, d.y, d.z};
    o.DX = d.x, o.DY = d.y, o.DZ = d.z, o.Ro = std::sqrt(d.x * d.x + d.y * d.y), o.R = R, o.T = T;
    double iDt = before.dViDt, kDt = before.dVkDt, i2 = before.d2ViDt, k2 = before.d2VkDt;
    if (q.sameStep) {
        iDt = (vi - before.dViPred) / h, kDt = (vk - before.dVkPred) / h;
        i2 = (iDt - before.dViDtPred) / h, k2 = (kDt - before.dVkDtPred) / h;
    } else if (q.carry) {
        iDt = before.dViDtPred + 3 * h * i2 / 2, kDt = before.dVkDtPred + 3 * h * k2 / 2;
    }
    t.d2ViDt = i2, t.d2VkDt = k2;
    t.dViPred = vi, t.dVkPred = vk, t.dViDtPred = iDt, t.dVkDtPred = kDt;
    t.dVi = q.predict ? vi + h * iDt / 2 : vi;
    t.dVk = q.predict ? vk + h * kDt / 2 : vk;
    t.dViDt = q.predict ? iDt + h * i2 : iDt + h * i2 / 2;
    t.dVkDt = q.predict ? kDt + h * k2 : kDt + h * k2 / 2;
    t.dRdt = t.dVk - t.dVi, t.d2Rdt2 = t.dVkDt - t.dViDt;
    t.VXsled = u[0], t.VYsled = u[1], t.VZsled = u[2];
    o.AXpred = q.axPred, o.AYpred = q.ayPred, o.AZpred = q.azPred;
    if (!q.lienard) return o;
    // The rate of the source's acceleration, and the trace acceleration A = a_i − T dA_i/dt.
    if (q.sameStep) t.rxi = (q.axi - q.axPred) / h, t.ryi = (q.ayi - q.ayPred) / h, t.rzi = (q.azi - q.azPred) / h;
    o.AXpred = q.axi, o.AYpred = q.ayi, o.AZpred = q.azi;
    const double r[3] = {t.rxi, t.ryi, t.rzi};
    double A[3];
    for (int j = 0; j < 3; ++j) A[j] = a[j] - T * r[j];
    t.AXsled0 = A[0], t.AYsled0 = A[1], t.AZsled0 = A[2];
    if (q.predict) {
        // The trace velocity and acceleration for the middle of the next step.
        t.VXzap = u[0] + h * a[0] / 2, t.VYzap = u[1] + h * a[1] / 2, t.VZzap = u[2] + h * a[2] / 2;
        t.Vzap = std::sqrt(t.VXzap * t.VXzap + t.VYzap * t.VYzap + t.VZzap * t.VZzap);
        for (int j = 0; j < 3; ++j) A[j] += h * r[j] / 2;
    }
    t.AXsled = A[0], t.AYsled = A[1], t.AZsled = A[2];
    t.dAi = SignedAlong(v, A, D) / R;
    return o;
}

// The kinematics at the start of a run (above), once the run's positions, velocities and kept
// accelerations are in X .. VZ and AX .. AZ; X .. VZ are left as they were. What the tables of the pairs
// that interact held before does not reach what it leaves (the third pass forms the rates from the first two
// alone, and the trace accelerations' rates are 0 after the second), so it serves a run going on as well.
void StartKinematics(Layout stages);

// The law tables of a run started or renewed for the settings in Main: in a model run with a law chosen,
// the kinematics at its start above (StartKinematics), from the present state; the settings then in Main
// (LawTablesBasisNow) are recorded in Main.LawTablesFor. The run's set-up calls it once its positions,
// velocities and kept accelerations are in place.
void StartLawTables(Layout stages);

// The settings the law tables rest on, as they stand in Main.
LawTablesBasis LawTablesBasisNow();

// Before the next step of a run whose settings may have changed since its tables were last worked out
// (the run loop calls it when it is entered and after every event pump): when the settings in Main differ
// from Main.LawTablesFor (a law, a coefficient, the exponent, the retardation, the switches of the
// kinematics, the finite speed or the gravity speed, or the direction of time changed while the run was
// paused or while it let events through), the tables are started again as the set-up starts them
// (StartLawTables) from the state the next step starts from (Yint, the kept accelerations AX .. AZ), so
// that the law's next step reads the speeds and rates of the motion rather than what the tables held for
// other settings (or, after a time without a law, for an earlier state). Unchanged settings change nothing.
void RenewLawTables(Layout stages);

// The same work as the run loop's hook. Over equal steps of Liénard–Wiechert with flagDRdt = 1 it keeps
// at every step only what the next step reads (the geometry below, the trace accelerations AXsled0 and
// AXsled, the rates of the sources' accelerations, and with flagD2R = 0 the trace velocities VXsled): the
// speeds along the lines of the last steps, from which the rates are formed, are worked out when the
// tables are written, from the states and geometries the kinematics keep of those steps. With the other
// laws it writes the rates at every step and leaves the tables of the newest step's state (DXrel .. Tik,
// VXsled ..), which no stage reads. What it leaves goes to CompleteKinematics, which the loop calls before
// anything outside the steps can see them (before every output interval and at the end of the run): the
// tables then hold exactly what PressureKinematics would have left.
void PressureKinematicsInRun(Layout stages);

// Writes the tables that PressureKinematicsInRun left; true when there were any.
bool CompleteKinematics();

// The step's caches (model/step_caches.h) for G, the masses and the pair switches in Main: when one differs
// from what they were made from, the tables left for later are written first (CompleteKinematics, with the
// pairs of their own steps), then the caches are made again. The prepared stages and the kinematics after
// a step call it.
void RefreshStepCaches();

// The separations from the trace (receiver minus trace) of every source row and receiver slot, and their
// lengths, for every lane of bodies 0..10 (whether the pair interacts or not; the other lanes of a row are
// stand-ins).
struct PairGeometry {
    alignas(64) double dx[kBodies][kRowSlots], dy[kBodies][kRowSlots];
    alignas(64) double dz[kBodies][kRowSlots], r[kBodies][kRowSlots];
};

// The geometry after the last step as the kinematics above worked it out (with the retardation on, what
// the right-hand side's own two passes give at that state, for the receiver slots 0..11; the lanes past
// them 0, which the stages take as pairs without pull), when it was worked out from the stage state
// `s`, the kept accelerations `ax` .. `az`, the inverse speed `ic` of the trace by the motion
// (TraceInverseSpeed, model/retardations.h) and the same retardation
// (`retard` the two passes, `accel` their T^2 term); otherwise, or before any step, nullptr. The first
// stage of the next step takes it instead of working it out again.
const PairGeometry* GeometryAfterStep(const FlatBodies& s, const double* ax, const double* ay, const double* az,
                                      double ic, bool retard, bool accel);
