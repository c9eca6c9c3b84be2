#pragma once
// What the model's step keeps between its evaluations, in one object: the weights of the pairs and the
// streams of the stored-history passes, made from the shared settings G, masses and pair switches; the
// geometry of the pairs after the last step and the law tables that the kinematics after a step left for
// later. RefreshStepCaches (model/pressure_kinematics.h) makes the whole object again when one of those
// settings differs from what it was made from (the prepared stages and the kinematics after a step call it),
// the tables left for later written first, with the pairs of their own steps: MakeStepCaches takes the proof
// that they are (LeftTablesWritten). InvalidateStepCaches drops everything at the set-up of a run.

#include "core/main_state.h"
#include "model/cpu_level.h"
#include "model/diffur.h"
#include "model/pressure_kinematics.h"

// The pairs of a stored-history pass laid out as a stream: pair p has source p / stride and receiver
// p % stride (indices into body[]); a receiver index of n or more is a padding lane. With stride 12 and all
// bodies the stream is the layout of the passes' pair rows; the pull alone takes the bodies that pull or
// are pulled, one row each.
struct HistoryStream {
    static constexpr int kVecs = (kBodies * kFlatSlots + 3) / 4;
    int n = 0, stride = 0, vecs = 0;
    int body[kBodies] = {};
    int src0[kVecs] = {}, src1[kVecs] = {}, split[kVecs] = {}, rcv0[kVecs] = {};  // per vector of four pairs
    alignas(64) double w[kVecs * 4] = {};  // G m of the source where it pulls the receiver, else 0
    int slot[kFlatSlots + 3] = {};         // the slot of receiver index j % stride (11: a padding lane)
    int place[kFlatSlots] = {};            // the index of every slot in body[], or -1

    void Make(int count, const int* bodies, int rowLanes, const double (&wS)[kBodies][kFlatSlots]);
};

// What every row of the kinematics after a step shares.
struct KinematicsStep {
    bool retard, accel, sameStep, stagesRan, predict, middle, lienard, trace0;
    bool traceVel;     // the next step's stages read the trace velocities VXsled .. (kept before the tables)
    double h, ih, ic;  // the step, its inverse and the inverse gravity speed
    double delay;      // the retardation's delay δ (model/retardations.h) while retard, else 0
};

// A step's state after it as its kinematics took it (positions, velocities, kept accelerations and the
// rates of those accelerations) and the geometry of the pairs they worked out from it; bodies 0..10 in
// slots 0..10, the padding slot 0.
struct KinematicsState {
    alignas(64) double x[kFlatSlots], y[kFlatSlots], z[kFlatSlots];
    alignas(64) double vx[kFlatSlots], vy[kFlatSlots], vz[kFlatSlots];
    alignas(64) double ax[kFlatSlots], ay[kFlatSlots], az[kFlatSlots];
    alignas(64) double rx[kFlatSlots], ry[kFlatSlots], rz[kFlatSlots];
    PairGeometry g;
};

// Whether the newest step of the ring below holds the geometry after the last step, and what it was
// worked out with.
struct KeptGeometry {
    bool valid = false, retard = false, accel = false;
    double ic = 0;  // the inverse speed of the trace by the motion (TraceInverseSpeed, model/retardations.h)
};

// The kinematics of the newest kRing steps (a ring; the newest holds the geometry after the last step) and
// which of them still have law tables to be written. The steps left for later have switches and a step
// alike, and are written in the layout of the stages that left them. The rates over equal steps depend on
// the last four steps alone.
inline constexpr int kRing = 4;
struct DeferredTables {
    int steps = 0;       // steps whose rates are not yet in the tables
    bool state = false;  // the tables of the newest step's state are not yet written
    int newest = 0;      // ring slot of the newest step
    KinematicsStep w{};
    Layout layout = Layout::k1x12;  // the layout of the steps left for later (model/cpu_level.h)
    KinematicsState ring[kRing];
};

struct StepCaches {
    // What the object was made from.
    bool made = false;
    double gamma = 0, mass[kBodies] = {};
    decltype(MainState::PairOn) pairOn{};

    // The weights: G m of every slot; (source, receiver slot) G m_source where the source pulls the
    // receiver, else 0; the weights in rows of kRowSlots lanes and 1 where
    // such a weight is 0 (a finite stand-in added to a squared distance); 1 for a pair whose switch is on.
    alignas(64) double gm[kFlatSlots];
    alignas(64) double wS[kBodies][kFlatSlots];
    alignas(64) double wN[kBodies][kRowSlots], padN[kBodies][kRowSlots];
    alignas(64) double on[kBodies][kFlatSlots];

    // The streams of the stored-history passes: all pairs, and the bodies that pull or are pulled.
    HistoryStream all, active;

    KeptGeometry kept;
    DeferredTables deferred;
};

// The object (made by RefreshStepCaches).
StepCaches& StepCachesNow();

// Whether the object was made from G, the masses and the pair switches of Main as they are.
bool StepCachesCurrent();

// The proof that the law tables the kinematics after a step left for later are written (they belong to the
// pairs the object was made for): given only by WriteLeftTables (model/pressure_kinematics.cpp), and only
// once: it can be neither copied nor moved, so that it reaches MakeStepCaches straight from
// WriteLeftTables (MakeStepCaches(WriteLeftTables())) and a proof kept from an earlier writing is refused.
class LeftTablesWritten {
    LeftTablesWritten() = default;
    friend LeftTablesWritten WriteLeftTables();

public:
    LeftTablesWritten(const LeftTablesWritten&) = delete;
    LeftTablesWritten& operator=(const LeftTablesWritten&) = delete;
};
LeftTablesWritten WriteLeftTables();

// Makes the object again from G, the masses and the pair switches of Main, once the tables left for later
// are written.
void MakeStepCaches(LeftTablesWritten);

// Drops everything the object holds (a run is set up).
void InvalidateStepCaches();
