#include "model/pressure_kinematics.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "core/main_state.h"
#include "model/cpu_level.h"
#include "model/pressure_laws.h"
#include "model/pull_formulas.h"
#include "model/retardations.h"
#include "model/run_switches.h"
#include "model/step_caches.h"
#include "model/vec4.h"

namespace {

constexpr int kP = kFlatSlots;  // receiver slots of a source's row (slot 11 takes part in no pair)

// What the kinematics keep between steps: the step's caches (model/step_caches.h).
KeptGeometry& kept = StepCachesNow().kept;
DeferredTables& deferred = StepCachesNow().deferred;
const double (&on)[kBodies][kP] = StepCachesNow().on;  // 1 for a pair whose switch is on

// The rows are compiled for the four layouts, as the retarded stages are, with the same arithmetic
// (model/lane_ops.inc): the geometry after a step is that of the first stage of the next to the last bit.
// They run the layout of the step's stages, which their caller passes (the run loop the layout its stages
// ran, StageLayout of model/diffur.h); the tables left for later are written in the layout of the stages
// that left them (deferred.layout), whatever the stages prepared since.
#define ORVANE_LEVEL_BODY "model/kinematics_rows.inc"
#include "model/levels.inc"
#undef ORVANE_LEVEL_BODY

struct KinematicsLevel {
    bool (*writeDeferred)();
    void (*allRows)(bool defer);
};

const PerLayout<KinematicsLevel> kLevels = {{{l4x16::WriteDeferred, l4x16::AllRows},
                                             {l4x12::WriteDeferred, l4x12::AllRows},
                                             {l3x12::WriteDeferred, l3x12::AllRows},
                                             {l1x12::WriteDeferred, l1x12::AllRows}}};

bool WriteDeferred() { return kLevels[deferred.layout].writeDeferred(); }

void AllRows(Layout layout, bool defer)
{
    kLevels[layout].allRows(defer);
    deferred.layout = layout;  // what it left for later
}

// Whether the n doubles at a and b are the same to the last bit (a memcmp without its call, for the few
// doubles a step compares).
bool SameBits(const double* a, const double* b, int n)
{
    std::uint64_t diff = 0;
    for (int j = 0; j < n; ++j) {
        std::uint64_t x, y;
        std::memcpy(&x, a + j, sizeof x);
        std::memcpy(&y, b + j, sizeof y);
        diff |= x ^ y;
    }
    return diff == 0;
}

}  // namespace

const PairGeometry* GeometryAfterStep(const FlatBodies& s, const double* ax, const double* ay, const double* az,
                                      double ic, bool retard, bool accel)
{
    const KeptGeometry& k = kept;
    if (!k.valid || k.retard != retard || (retard && k.accel != accel)) return nullptr;
    const KinematicsState& st = deferred.ring[deferred.newest];
    const bool same = SameBits(&k.ic, &ic, 1) && SameBits(st.x, s.x, kBodies) && SameBits(st.y, s.y, kBodies) &&
                      SameBits(st.z, s.z, kBodies) && SameBits(st.vx, s.vx, kBodies) &&
                      SameBits(st.vy, s.vy, kBodies) && SameBits(st.vz, s.vz, kBodies) &&
                      SameBits(st.ax, ax, kBodies) && SameBits(st.ay, ay, kBodies) && SameBits(st.az, az, kBodies);
    return same ? &st.g : nullptr;
}

void PressureKinematics(Layout stages)
{
    AllRows(stages, false);
    Main.dTprev = Main.dT;
}

void StartKinematics(Layout stages)
{
    MainState& m = Main;
    double x[kBodies], y[kBodies], z[kBodies], vx[kBodies], vy[kBodies], vz[kBodies];
    for (int b = 0; b < kBodies; ++b) {
        x[b] = m.X[b], y[b] = m.Y[b], z[b] = m.Z[b];
        vx[b] = m.VX[b], vy[b] = m.VY[b], vz[b] = m.VZ[b];
    }
    m.dTprev = m.dT;  // steps of one length: every pass forms its rates
    for (int n = 2; n >= 0; --n) {
        const double t = n * m.dT, t2 = t * t / 2;
        for (int b = 0; b < kBodies; ++b) {
            m.X[b] = n == 0 ? x[b] : (x[b] - t * vx[b]) + t2 * m.AX[b];
            m.Y[b] = n == 0 ? y[b] : (y[b] - t * vy[b]) + t2 * m.AY[b];
            m.Z[b] = n == 0 ? z[b] : (z[b] - t * vz[b]) + t2 * m.AZ[b];
            m.VX[b] = n == 0 ? vx[b] : vx[b] - t * m.AX[b];
            m.VY[b] = n == 0 ? vy[b] : vy[b] - t * m.AY[b];
            m.VZ[b] = n == 0 ? vz[b] : vz[b] - t * m.AZ[b];
        }
        PressureKinematics(stages);
    }
}

namespace {

// Whether the run's steps work the law tables out (and read them): a model run with a law chosen.
bool LawTablesInUse() { return Main.kodModel == 1 && Main.kodPgr != NoPressureLaw::kodPgr; }

}  // namespace

LawTablesBasis LawTablesBasisNow()
{
    const MainState& m = Main;
    LawTablesBasis b;
    b.kodPgr = m.kodPgr;
    b.kodDX = m.kodDX;
    b.flagDRdt = m.flagDRdt;
    b.flagD2R = m.flagD2R;
    b.flagLV = m.flagLV;
    b.kodVgr = m.kodVgr;
    b.Napr = m.Napr;
    b.kPgr1 = m.kPgr1;
    b.kPgr2 = m.kPgr2;
    b.PowR = m.PowR;
    b.Vgr = m.Vgr;
    return b;
}

void StartLawTables(Layout stages)
{
    if (LawTablesInUse()) StartKinematics(stages);
    Main.LawTablesFor = LawTablesBasisNow();
}

void RenewLawTables(Layout stages)
{
    MainState& m = Main;
    if (m.LawTablesFor == LawTablesBasisNow()) return;
    // The bodies as the next step starts from them (a change of the direction of time has turned the
    // velocities of the state vector only).
    if (LawTablesInUse()) StateToRows(m.Yint, BodyRowsOf(m));
    StartLawTables(stages);
}

void PressureKinematicsInRun(Layout stages)
{
    AllRows(stages, true);
    Main.dTprev = Main.dT;
}

bool CompleteKinematics() { return WriteDeferred(); }

LeftTablesWritten WriteLeftTables()
{
    CompleteKinematics();
    return {};
}

void RefreshStepCaches()
{
    if (!StepCachesCurrent()) MakeStepCaches(WriteLeftTables());
}
