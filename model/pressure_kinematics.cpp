#include "model/pressure_kinematics.h"

#include <cmath>
#include <cstring>

#include "core/main_state.h"
#include "model/run_switches.h"
#include "model/vec4.h"

namespace {

using namespace vec4;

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
    int steps = 0;   // steps not yet in the tables
    int newest = 0;  // ring slot of the newest of them
    StepWide w{};
    alignas(64) double pi[kRing][kB][kP], pk[kRing][kB][kP], r[kRing][kB][kP];
};
Deferred deferred;

// 1 for a pair that interacts, by source row and receiver slot.
alignas(64) double on[kB][kP];

// Source i after the step, four receivers from slot o at a time: the geometry (into `kept`), the distances
// and the numerators of the line-of-sight speeds (into ring slot `slot`), the trace velocity VXsled; for
// Liénard–Wiechert the rate of the source's acceleration and the trace accelerations AXsled0, AXsled.
__attribute__((always_inline)) inline void StepRow(int i, const StepWide& w, const double (&r0)[kB][kP], int slot)
{
    MainState& m = Main;
    const double h = w.h, ic = w.ic;
    const double xi = m.X[i], yi = m.Y[i], zi = m.Z[i];
    const double vxi = m.VX[i], vyi = m.VY[i], vzi = m.VZ[i];
    const double axi = w.retard ? m.AX[i] : 0.0, ayi = w.retard ? m.AY[i] : 0.0, azi = w.retard ? m.AZ[i] : 0.0;
    const double hx = w.accel ? axi : 0.0, hy = w.accel ? ayi : 0.0, hz = w.accel ? azi : 0.0;  // the T^2/2 term
    const double sx = vxi >= 0 ? 1.0 : -1.0, sy = vyi >= 0 ? 1.0 : -1.0, sz = vzi >= 0 ? 1.0 : -1.0;
    const double* live0 = on[i];
    // Liénard–Wiechert: the rate of the source's acceleration, the same for all its pairs.
    if (w.lienard) {
        if (w.sameStep) {
            m.dAXdt[i] = (m.AX[i] - m.AXpred[i]) / h;
            m.dAYdt[i] = (m.AY[i] - m.AYpred[i]) / h;
            m.dAZdt[i] = (m.AZ[i] - m.AZpred[i]) / h;
        }
        m.AXpred[i] = m.AX[i];
        m.AYpred[i] = m.AY[i];
        m.AZpred[i] = m.AZ[i];
    }
    const double Axi = m.AX[i], Ayi = m.AY[i], Azi = m.AZ[i];
    const double rx = m.dAXdt[i], ry = m.dAYdt[i], rz = m.dAZdt[i];
    kept.rx[i] = rx;
    kept.ry[i] = ry;
    kept.rz[i] = rz;
    const V4 zero = Splat4(0);
    // The geometry of the three vectors of receivers pass by pass, so that their square roots overlap.
    constexpr int kV = kP / 4;
    V4 DX[kV], DY[kV], DZ[kV], RR[kV];
    for (int v = 0; v < kV; ++v) {
        const int o = 4 * v;
        DX[v] = Load4(&m.X[o]) - xi;
        DY[v] = Load4(&m.Y[o]) - yi;
        DZ[v] = Load4(&m.Z[o]) - zi;
        RR[v] = Load4(&r0[i][o]);
    }
    if (w.retard) {
        V4 PX[kV], PY[kV], PZ[kV];
        for (int v = 0; v < kV; ++v) {
            PX[v] = DX[v];
            PY[v] = DY[v];
            PZ[v] = DZ[v];
        }
        for (int pass = 0; pass < 2; ++pass)
            for (int v = 0; v < kV; ++v) {
                const V4 T = RR[v] * ic, t2 = T * T / 2;
                DX[v] = T * vxi + PX[v] - t2 * hx;
                DY[v] = T * vyi + PY[v] - t2 * hy;
                DZ[v] = T * vzi + PZ[v] - t2 * hz;
                RR[v] = Sqrt4(DX[v] * DX[v] + DY[v] * DY[v] + DZ[v] * DZ[v]);
            }
    }
    for (int v = 0; v < kV; ++v) {
        const int o = 4 * v;
        const V4 dx = DX[v], dy = DY[v], dz = DZ[v], r = RR[v];
        Store4(&kept.g.dx[i][o], dx);
        Store4(&kept.g.dy[i][o], dy);
        Store4(&kept.g.dz[i][o], dz);
        Store4(&kept.g.r[i][o], r);
        const V4 T = r * ic;
        const V4 ux = vxi - T * axi, uy = vyi - T * ayi, uz = vzi - T * azi;
        Store4(&deferred.r[slot][i][o], r);
        Store4(&deferred.pi[slot][i][o], sx * Abs4(ux) * dx + sy * Abs4(uy) * dy + sz * Abs4(uz) * dz);
        Store4(&deferred.pk[slot][i][o], Load4(&m.VX[o]) * dx + Load4(&m.VY[o]) * dy + Load4(&m.VZ[o]) * dz);
        const M4 live = Load4(live0 + o) != zero;
        Put4(&m.VXsled(i, o), live, ux);
        Put4(&m.VYsled(i, o), live, uy);
        Put4(&m.VZsled(i, o), live, uz);
        if (!w.lienard) continue;
        const V4 tx = Axi - T * rx, ty = Ayi - T * ry, tz = Azi - T * rz;
        Put4(&m.AXsled0(i, o), live, tx);
        Put4(&m.AYsled0(i, o), live, ty);
        Put4(&m.AZsled0(i, o), live, tz);
        Put4(&m.AXsled(i, o), live, tx);  // with flagDRdt = 0 moved to the middle of the next step later
        Put4(&m.AYsled(i, o), live, ty);
        Put4(&m.AZsled(i, o), live, tz);
    }
}

// The line-of-sight speeds vi, vk of ring slot `slot`, source i, receivers from slot o (for a pair without
// pull the distance takes a finite stand-in).
__attribute__((always_inline)) inline void Speeds(int slot, int i, int o, M4 live, V4& vi, V4& vk)
{
    const V4 inv = Splat4(1) / Sel4(live, Load4(&deferred.r[slot][i][o]), Splat4(1));
    vi = Load4(&deferred.pi[slot][i][o]) * inv;
    vk = Load4(&deferred.pk[slot][i][o]) * inv;
}

// The rates by differences over the step of ring slot `slot` (whose switches and step `w` holds), kept for
// the next step and predicted for it. Only the lanes of pairs that interact are written.
__attribute__((always_inline)) inline void Rates(int slot, const StepWide& w)
{
    MainState& m = Main;
    const double h = w.h, ih = w.ih;
    const V4 zero = Splat4(0);
    const V4 three2 = Splat4(3 * h / 2);
    for (int i = 0; i < kB; ++i)
        for (int o = 0; o < kP; o += 4) {
            const M4 live = Load4(on[i] + o) != zero;
            V4 vi, vk;
            Speeds(slot, i, o, live, vi, vk);
            const V4 iP = Sel4(live, vi, Load4(&m.dVi(i, o))), kP_ = Sel4(live, vk, Load4(&m.dVk(i, o)));
            const V4 viP = Load4(&m.dViPred(i, o)), vkP = Load4(&m.dVkPred(i, o));
            const V4 viDtP = Load4(&m.dViDtPred(i, o)), vkDtP = Load4(&m.dVkDtPred(i, o));
            const V4 oiDt = Load4(&m.dViDt(i, o)), okDt = Load4(&m.dVkDt(i, o));
            const V4 o2i = Load4(&m.d2ViDt(i, o)), o2k = Load4(&m.d2VkDt(i, o));
            V4 iDt = oiDt, kDt = okDt, i2 = o2i, k2 = o2k;
            if (w.sameStep) {
                iDt = (iP - viP) * ih;
                kDt = (kP_ - vkP) * ih;
                i2 = (iDt - viDtP) * ih;
                k2 = (kDt - vkDtP) * ih;
            } else if (w.stagesRan) {
                // The rates the last stage of the step worked out carry over a change of the step.
                iDt = i2 * three2 + viDtP;
                kDt = k2 * three2 + vkDtP;
            }
            const V4 nvi = w.predict ? iP + h * iDt / 2 : iP;
            const V4 nvk = w.predict ? kP_ + h * kDt / 2 : kP_;
            const V4 niDt = w.predict ? iDt + h * i2 : (w.middle ? iDt + h * i2 / 2 : iDt);
            const V4 nkDt = w.predict ? kDt + h * k2 : (w.middle ? kDt + h * k2 / 2 : kDt);
            Store4(&m.d2ViDt(i, o), Sel4(live, i2, o2i));
            Store4(&m.d2VkDt(i, o), Sel4(live, k2, o2k));
            Store4(&m.dViPred(i, o), Sel4(live, iP, viP));
            Store4(&m.dVkPred(i, o), Sel4(live, kP_, vkP));
            Store4(&m.dViDtPred(i, o), Sel4(live, iDt, viDtP));
            Store4(&m.dVkDtPred(i, o), Sel4(live, kDt, vkDtP));
            Put4(&m.dVi(i, o), live, nvi);
            Put4(&m.dVk(i, o), live, nvk);
            Store4(&m.dViDt(i, o), Sel4(live, niDt, oiDt));
            Store4(&m.dVkDt(i, o), Sel4(live, nkDt, okDt));
            Put4(&m.dRdt(i, o), live, nvk - nvi);
            Put4(&m.d2Rdt2(i, o), live, nkDt - niDt);
        }
}

// The tables of the newest step that follow from its state alone (`kept`): the separations, distances and
// travel times, and for Liénard–Wiechert the trace acceleration along the line (with flagDRdt = 0 the
// trace velocity and acceleration moved to the middle of the next step, and the acceleration along the
// line from there).
__attribute__((always_inline)) inline void StateTables(const StepWide& w)
{
    MainState& m = Main;
    const double h = w.h, ic = w.ic;
    const V4 one = Splat4(1), zero = Splat4(0);
    for (int i = 0; i < kB; ++i) {
        const double vxi = kept.vx[i], vyi = kept.vy[i], vzi = kept.vz[i];
        const double Axi = kept.ax[i], Ayi = kept.ay[i], Azi = kept.az[i];
        const double axi = w.retard ? Axi : 0.0, ayi = w.retard ? Ayi : 0.0, azi = w.retard ? Azi : 0.0;
        const double sx = vxi >= 0 ? 1.0 : -1.0, sy = vyi >= 0 ? 1.0 : -1.0, sz = vzi >= 0 ? 1.0 : -1.0;
        const double rx = kept.rx[i], ry = kept.ry[i], rz = kept.rz[i];
        for (int o = 0; o < kP; o += 4) {
            const M4 live = Load4(on[i] + o) != zero;
            const V4 dx = Load4(&kept.g.dx[i][o]), dy = Load4(&kept.g.dy[i][o]), dz = Load4(&kept.g.dz[i][o]);
            const V4 r = Load4(&kept.g.r[i][o]);
            const V4 T = r * ic;
            const V4 ux = vxi - T * axi, uy = vyi - T * ayi, uz = vzi - T * azi;
            Put4(&m.DXrel(i, o), live, dx);
            Put4(&m.DYrel(i, o), live, dy);
            Put4(&m.DZrel(i, o), live, dz);
            Put4(&m.RoRel(i, o), live, Sqrt4(dx * dx + dy * dy));
            Put4(&m.Rik(i, o), live, r);
            Put4(&m.Tik(i, o), live, T);
            if (!w.lienard) continue;
            V4 tx = Axi - T * rx, ty = Ayi - T * ry, tz = Azi - T * rz;
            if (w.trace0) {
                const V4 vx = ux + h * Axi / 2, vy = uy + h * Ayi / 2, vz = uz + h * Azi / 2;
                Put4(&m.VXzap(i, o), live, vx);
                Put4(&m.VYzap(i, o), live, vy);
                Put4(&m.VZzap(i, o), live, vz);
                tx += h * rx / 2;
                ty += h * ry / 2;
                tz += h * rz / 2;
                Put4(&m.Vzap(i, o), live, Sqrt4(vx * vx + vy * vy + vz * vz));
                Put4(&m.AXsled(i, o), live, tx);
                Put4(&m.AYsled(i, o), live, ty);
                Put4(&m.AZsled(i, o), live, tz);
            }
            const V4 inv = one / Sel4(live, r, one);
            Put4(&m.dAi(i, o), live, (sx * Abs4(tx) * dx + sy * Abs4(ty) * dy + sz * Abs4(tz) * dz) * inv);
        }
    }
}

// Writes the tables of the deferred steps: the rates step by step (over four or more, from the speeds of
// the fourth newest, which is all that the rates of the three after it take from the steps before), then
// what the newest step's state gives.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) bool WriteDeferred()
{
    Deferred& d = deferred;
    if (d.steps == 0) return false;
    MainState& m = Main;
    const int n = d.steps < kRing ? d.steps : kRing - 1;
    if (d.steps >= kRing) {
        const int s = (d.newest + 1) % kRing;  // the fourth newest
        for (int i = 0; i < kB; ++i)
            for (int o = 0; o < kP; o += 4) {
                const M4 live = Load4(on[i] + o) != Splat4(0);
                V4 vi, vk;
                Speeds(s, i, o, live, vi, vk);
                Put4(&m.dViPred(i, o), live, vi);
                Put4(&m.dVkPred(i, o), live, vk);
            }
    }
    for (int j = n - 1; j >= 0; --j) Rates((d.newest - j + kRing) % kRing, d.w);
    StateTables(d.w);
    d.steps = 0;
    return true;
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void AllRows(bool defer)
{
    const MainState& m = Main;
    StepWide w;
    w.retard = m.kodVgr == 1 && m.kodDX > 0;
    w.accel = m.kodDX != 1;
    w.sameStep = m.dT == m.dTprev;
    w.stagesRan = m.kodOTO != 1 && m.kodVgr != 0 && m.flagDRdt == 1 && m.flagD2R == 1;
    w.predict = m.flagDRdt == 0;
    w.middle = m.flagDRdt == 1;
    w.lienard = m.kodPgr == 5;
    w.trace0 = m.flagDRdt == 0;
    w.h = m.dT;
    w.ih = 1 / m.dT;
    w.ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    // Liénard–Wiechert with the kinematics at every stage (flagDRdt = 1) reads of them, between its steps,
    // only the trace velocities and accelerations, and over equal steps its rates depend on the last steps
    // alone: the other tables can wait for whatever reads them (see CompleteKinematics).
    // Not while "текст теста" is ticked: its steps show the tables as they stand.
    Deferred& d = deferred;
    const StepWide& p = d.w;
    const bool wait = defer && w.lienard && w.middle && w.sameStep && !RunSw.testText &&
                      (d.steps == 0 || (p.h == w.h && p.ic == w.ic && p.retard == w.retard && p.accel == w.accel));
    // The pairs that interact, made again when a pair switch differs from those they were made from.
    static decltype(m.PairOn) pairOn{};
    static bool made = false;
    if (!made || std::memcmp(&pairOn, &m.PairOn, sizeof pairOn) != 0) {
        WriteDeferred();  // with the pairs of their own steps
        made = true;
        pairOn = m.PairOn;
        for (int i = 0; i < kB; ++i)
            for (int k = 0; k < kP; ++k) on[i][k] = k < kB && k != i && m.PairOn(i, k) != 0 ? 1.0 : 0.0;
    }
    if (!wait) WriteDeferred();
    alignas(64) double r0[kB][kP];  // instantaneous distances, each unordered pair's square root taken once
    PairDistances(m.X.data(), m.Y.data(), m.Z.data(), 1.0, r0);
    kept.valid = false;
    const int slot = (d.newest + 1) % kRing;
    for (int i = 0; i < kB; ++i) StepRow(i, w, r0, slot);
    // Slot 11 of X .. Z is a working slot; the stages hold 0 there.
    for (int i = 0; i < kB; ++i) kept.g.dx[i][kB] = kept.g.dy[i][kB] = kept.g.dz[i][kB] = kept.g.r[i][kB] = 0;
    for (int b = 0; b < kB; ++b) {
        kept.x[b] = m.X[b];
        kept.y[b] = m.Y[b];
        kept.z[b] = m.Z[b];
        kept.vx[b] = m.VX[b];
        kept.vy[b] = m.VY[b];
        kept.vz[b] = m.VZ[b];
        kept.ax[b] = m.AX[b];
        kept.ay[b] = m.AY[b];
        kept.az[b] = m.AZ[b];
    }
    kept.retard = w.retard;
    kept.accel = w.accel;
    kept.ic = w.ic;
    kept.valid = true;
    d.newest = slot;
    d.w = w;
    ++d.steps;
    if (!wait) WriteDeferred();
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
