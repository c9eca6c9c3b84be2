#include "model/pressure_kinematics.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>

#include "core/main_state.h"
#include "model/pull_formulas.h"
#include "model/run_switches.h"
#include "model/vec4.h"

namespace {

constexpr int kB = 11;  // bodies 0..10
constexpr int kP = 12;  // receiver slots of a source's row (slot 11 takes part in no pair)

// The geometry after the last step and what it was worked out from.
struct Kept {
    bool valid = false, retard = false, accel = false;
    double ic = 0;
    alignas(64) double x[kB], y[kB], z[kB], vx[kB], vy[kB], vz[kB], ax[kB], ay[kB], az[kB];
    alignas(64) double rx[kB], ry[kB], rz[kB];  // the rates of the accelerations (Liénard–Wiechert)
    PairGeometry g;
};
Kept kept;

// What every row of a step shares.
struct StepWide {
    bool retard, accel, sameStep, stagesRan, predict, middle, lienard, trace0;
    double h, ih, ic;  // the step, its inverse and the inverse gravity speed
};

// Steps whose tables are still to be written. Their switches and step are alike; the newest one's geometry
// is in `kept`, and the distances and the numerators of the line-of-sight speeds (R vi, R vk) of the
// newest kRing of them are in a ring. The rates over equal steps depend on the last four steps alone.
constexpr int kRing = 4;
struct Deferred {
    int steps = 0;       // steps whose rates are not yet in the tables
    bool state = false;  // the tables of the newest step's state are not yet written
    int newest = 0;      // ring slot of the newest of them
    StepWide w{};
    alignas(64) double pi[kRing][kB][kP], pk[kRing][kB][kP], r[kRing][kB][kP];
};
Deferred deferred;

// 1 for a pair that interacts, by source row and receiver slot.
alignas(64) double on[kB][kP];

// The rows are compiled for three processor levels, as the retarded stages are, with the same arithmetic
// (model/lane_ops.inc): the geometry after a step is that of the first stage of the next
// to the last bit.
#define ORVANE_LEVEL_BODY "model/kinematics_rows.inc"
#include "model/levels.inc"
#undef ORVANE_LEVEL_BODY

bool WriteDeferred()
{
    switch (vec4::ProcessorLevel()) {
        case 4: return level4::WriteDeferred();
        case 3: return level3::WriteDeferred();
        default: return level1::WriteDeferred();
    }
}

void AllRows(bool defer)
{
    switch (vec4::ProcessorLevel()) {
        case 4: level4::AllRows(defer); break;
        case 3: level3::AllRows(defer); break;
        default: level1::AllRows(defer); break;
    }
}

}  // namespace

const PairGeometry* GeometryAfterStep(const FlatBodies& s, const double* ax, const double* ay, const double* az,
                                      double ic, bool retard, bool accel)
{
    const Kept& k = kept;
    if (!k.valid || k.retard != retard || (retard && k.accel != accel)) return nullptr;
    constexpr std::size_t n = sizeof k.x;
    const bool same = std::memcmp(&k.ic, &ic, sizeof ic) == 0 && std::memcmp(k.x, s.x, n) == 0 &&
                      std::memcmp(k.y, s.y, n) == 0 && std::memcmp(k.z, s.z, n) == 0 &&
                      std::memcmp(k.vx, s.vx, n) == 0 && std::memcmp(k.vy, s.vy, n) == 0 &&
                      std::memcmp(k.vz, s.vz, n) == 0 && std::memcmp(k.ax, ax, n) == 0 &&
                      std::memcmp(k.ay, ay, n) == 0 && std::memcmp(k.az, az, n) == 0;
    return same ? &k.g : nullptr;
}

void PressureKinematics()
{
    AllRows(false);
    Main.dTprev = Main.dT;
}

void PressureKinematicsInRun()
{
    AllRows(true);
    Main.dTprev = Main.dT;
}

bool CompleteKinematics() { return WriteDeferred(); }
