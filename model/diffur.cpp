#include "model/diffur.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "model/oto_pair.h"
#include "model/pressure.h"
#include "model/pressure_kinematics.h"
#include "model/run_switches.h"
#include "model/vec4.h"

namespace {

constexpr int kB = 11;        // bodies 0..10 of the state vector
constexpr int kP = kFlatSlots;
constexpr int kVel = 3 * kB;  // index of the first velocity in Yint and of the first acceleration in Fint

const char* const kPassLine = " число итераций DX=  2";

enum class Kind { Newton, Retarded, Oto };
enum Law { kNoLaw = 0, kScaled = 1, kLienard = 2 };

// What the four stages of a step share, taken from Main once per step.
struct Stages {
    Kind kind = Kind::Newton;
    int geo = 0;           // 0 instantaneous, 1 DX1, 2 DX2, 3 DX3
    int law = kNoLaw;
    bool counts = false;   // a law is on: the stages count NDiffur
    bool pow2 = true;      // the exponent is 2
    double powE = -1.5;    // -(PowR + 1) / 2
    double ic = 0;         // 1 / Vgr, or 0 with a gravity speed of 0
    alignas(64) double wR[kB][kP];  // (receiver, source): G m_source when the source pulls the receiver, else 0
    alignas(64) double wS[kB][kP];  // (source, receiver): the same
    alignas(64) double padR[kB][kP];  // 1 where wR is 0 (added to the square distance: a finite stand-in), else 0
    alignas(64) double gm[kP];      // G m of every slot
    alignas(64) double ax[kP], ay[kP], az[kP];  // the kept accelerations AX .. AZ
    int made = 0;                   // counts the times the weights were made
};
Stages g;


void Unpack()
{
    MainState& m = Main;
    for (int b = 0; b < kB; ++b) {
        m.X[b] = m.Yint[b];
        m.Y[b] = m.Yint[kB + b];
        m.Z[b] = m.Yint[2 * kB + b];
        m.VX[b] = m.Yint[kVel + b];
        m.VY[b] = m.Yint[kVel + kB + b];
        m.VZ[b] = m.Yint[kVel + 2 * kB + b];
    }
    for (int j = 0; j < kVel; ++j) m.Fint[j] = m.Yint[kVel + j];
}

void StoreAccelerations(const FlatAccel& a)
{
    MainState& m = Main;
    for (int b = 0; b < kB; ++b) {
        m.Fint[kVel + b] = a.x[b];
        m.Fint[kVel + kB + b] = a.y[b];
        m.Fint[kVel + 2 * kB + b] = a.z[b];
    }
}

// Sum of the twelve slots in a fixed order (four partial sums), the same on every processor clone.
__attribute__((always_inline)) inline double Sum12(const double (&c)[kP])
{
    double s[4];
    for (int l = 0; l < 4; ++l) s[l] = (c[l] + c[l + 4]) + c[l + 8];
    return (s[0] + s[1]) + (s[2] + s[3]);
}

// ---------------------------------------------------------------------------------------------------
// Newtonian pull, finite speed off: for each receiver one loop over the source slots.
template <bool kPow2>
__attribute__((always_inline)) inline void NewtonT(const FlatBodies& s, FlatAccel& a)
{
    const double e = g.powE;
    for (int k = 0; k < kB; ++k) {
        const double xk = s.x[k], yk = s.y[k], zk = s.z[k];
        const double* w = g.wR[k];
        const double* pad = g.padR[k];
        double cx[kP], cy[kP], cz[kP];
        for (int i = 0; i < kP; ++i) {
            const double dx = s.x[i] - xk, dy = s.y[i] - yk, dz = s.z[i] - zk;
            const double r2 = dx * dx + dy * dy + dz * dz;
            const double r2s = r2 + pad[i];  // a pair without pull: a finite stand-in
            double q;
            if constexpr (kPow2)
                q = 1 / (r2s * std::sqrt(r2s));
            else
                q = std::pow(r2s, e);
            const double f = w[i] * q;
            cx[i] = f * dx;
            cy[i] = f * dy;
            cz[i] = f * dz;
        }
        a.x[k] = Sum12(cx);
        a.y[k] = Sum12(cy);
        a.z[k] = Sum12(cz);
    }
}

__attribute__((target_clones("avx2", "default"))) void NewtonStage(const FlatBodies& s, FlatAccel& a)
{
    if (g.pow2)
        NewtonT<true>(s, a);
    else
        NewtonT<false>(s, a);
}

// ---------------------------------------------------------------------------------------------------
// First post-Newtonian acceleration, for each receiver one loop over the source slots.
__attribute__((target_clones("avx2", "default"))) void OtoStage(const FlatBodies& s, FlatAccel& a)
{
    const double ic2 = 1 / (Main.Vgr * Main.Vgr);
    for (int k = 0; k < kB; ++k) {
        const double* w = g.wR[k];
        double cx[kP], cy[kP], cz[kP];
        for (int i = 0; i < kP; ++i) {
            const OtoPairIn p = OtoPairOf(s, i, k, w[i], g.gm[i], g.gm[k], ic2);
            OtoPair(p, cx[i], cy[i], cz[i]);
        }
        a.x[k] = Sum12(cx);
        a.y[k] = Sum12(cy);
        a.z[k] = Sum12(cz);
    }
}

// ---------------------------------------------------------------------------------------------------
// Finite speed on: for each source one loop over the receiver slots.

// What the stored history gives for this stage.
struct History {
    bool ok = false;     // the arrays are sized for bodies 0..10 and points 0..kmax
    int kmax = 0, cols = 0;
    double step = 0;     // spacing of the stored points, s
    double s = 0;        // age of the newest stored point at this stage, s
};

History TakeHistory(double trk)
{
    const MainState& m = Main;
    History h;
    if (m.kodDX != 3) return h;
    // The history's length is its own (the columns its set-up gave it), not the shared kmax, which a plan
    // built while the run is paused rewrites.
    const int kmax = static_cast<int>(m.XDX3.cols()) - 1;
    h.kmax = kmax;
    h.cols = kmax + 1;
    h.step = m.dT0;
    h.s = trk - m.Tshift;
    h.ok = kmax >= 1 && h.step > 0 && m.XDX3.rows() >= static_cast<std::size_t>(kB) &&
           m.YDX3.rows() == m.XDX3.rows() && m.YDX3.cols() == m.XDX3.cols() && m.ZDX3.rows() == m.XDX3.rows() &&
           m.ZDX3.cols() == m.XDX3.cols();
    return h;
}

// Everything the source loop leaves per receiver slot, for the tables.
struct Lanes {
    alignas(64) double dx[kP], dy[kP], dz[kP], r2[kP], R[kP];
    alignas(64) double f[kP];                     // pull per unit of separation (scaled by the law)
    alignas(64) double ux[kP], uy[kP], uz[kP];    // trace velocity
    alignas(64) double vi[kP], vk[kP], vr[kP], ar[kP];
    alignas(64) double axs[kP], ays[kP], azs[kP], dai[kP], vz2[kP], rz[kP], F[kP];  // Liénard–Wiechert
};

// What the traces from the stored history share at this stage: the age of the newest point, the span
// the history covers, and the stored points of all bodies (one row of cols points per body).
struct TraceCommon {
    double age, inAge, inStep, last, top;
    const double *Hx, *Hy, *Hz;
    int mode;  // kTraceLine, kTraceKeep or kTraceNone
};
enum { kTraceNone = 0, kTraceLine = 1, kTraceKeep = 2 };

// What a source's trace from the stored history needs, the same for every receiver of a stage.
struct Trace {
    double xi, yi, zi, vxi, vyi, vzi, hx, hy, hz;  // stage position, velocity, half the kept acceleration
    double ex, ey, ez;                             // stage position less the newest stored point
    int row;                                       // the source's first stored point in Hx .. Hz
};

__attribute__((always_inline)) inline TraceCommon TraceCommonOf(const History& h)
{
    static const double kNone[2] = {0, 0};
    const MainState& m = Main;
    const bool ok = h.ok;
    TraceCommon c;
    c.age = h.s;
    c.inAge = c.age > 0 ? 1 / c.age : 0.0;
    c.inStep = 1 / h.step;
    c.last = ok ? h.kmax * h.step + h.s : -1.0;
    c.top = ok ? h.kmax - 1 : 0;
    c.Hx = ok ? m.XDX3.a.data() : kNone;
    c.Hy = ok ? m.YDX3.a.data() : kNone;
    c.Hz = ok ? m.ZDX3.a.data() : kNone;
    c.mode = ok && c.age > 0 ? kTraceLine : (ok ? kTraceKeep : kTraceNone);
    return c;
}

__attribute__((always_inline)) inline Trace TraceOf(const FlatBodies& s, int i, const History& h,
                                                    const TraceCommon& cm)
{
    Trace c;
    c.xi = s.x[i];
    c.yi = s.y[i];
    c.zi = s.z[i];
    c.vxi = s.vx[i];
    c.vyi = s.vy[i];
    c.vzi = s.vz[i];
    c.hx = g.ax[i] / 2;
    c.hy = g.ay[i] / 2;
    c.hz = g.az[i] / 2;
    c.row = h.ok ? i * h.cols : 0;
    c.ex = c.xi - cm.Hx[c.row];
    c.ey = c.yi - cm.Hy[c.row];
    c.ez = c.zi - cm.Hz[c.row];
    return c;
}

// The passes of the stored history work on vectors of four pairs, so that the gathers from the history
// and the selects between the candidate traces stay in registers.
// The helpers (model/vec4.h) are always inlined into the processor clones.
using vec4::Abs4;
using vec4::Load4;
using vec4::M4;
using vec4::Sel4;
using vec4::Splat4;
using vec4::Sqrt4;
using vec4::Store4;
using vec4::V4;
using I4 = int __attribute__((vector_size(16)));

// The bits of the four lanes together.
__attribute__((always_inline)) inline long long Or4(M4 m)
{
    const M4 h = m | __builtin_shuffle(m, M4{2, 3, 0, 1});
    return (h | __builtin_shuffle(h, M4{1, 0, 3, 2}))[0];
}

// The pairs of a pass laid out as a stream: pair p has source p / stride and receiver p % stride (indices
// into body[]); a receiver index of n or more is a padding lane. With stride 12 and all bodies the stream
// is the layout of PairLanes; the pull alone takes the bodies that pull or are pulled, one row each.
struct Stream {
    static constexpr int kVecs = (kB * kP + 3) / 4;
    int n = 0, stride = 0, vecs = 0;
    int body[kB] = {};
    int src0[kVecs] = {}, src1[kVecs] = {}, split[kVecs] = {}, rcv0[kVecs] = {};  // per vector of four pairs
    alignas(64) double w[kVecs * 4] = {};  // G m of the source where it pulls the receiver, else 0
    int slot[kP + 3] = {};                 // the slot of receiver index j % stride (kB: a padding lane)
    int place[kP] = {};                    // the index of every slot in body[], or -1

    void Make(int count, const int* bodies, int rowLanes)
    {
        n = count;
        stride = rowLanes;
        for (int a = 0; a < n; ++a) body[a] = bodies[a];
        vecs = (n * stride + 3) / 4;
        for (int v = 0; v < vecs; ++v) {
            const int p0 = 4 * v, a0 = p0 / stride;
            src0[v] = a0;
            src1[v] = a0 + 1 < n ? a0 + 1 : n - 1;
            split[v] = (a0 + 1) * stride - p0;  // lanes of the first source (4 or more: all)
            rcv0[v] = p0 % stride;
        }
        for (int p = 0; p < vecs * 4; ++p) {
            const int a = p / stride < n ? p / stride : n - 1, b = p % stride;
            w[p] = b < n ? g.wS[body[a]][body[b]] : 0.0;
        }
        for (int j = 0; j < stride + 3; ++j) slot[j] = j % stride < n ? body[j % stride] : kB;
        for (int k = 0; k < kP; ++k) place[k] = -1;
        for (int a = 0; a < n; ++a) place[body[a]] = a;
    }
};

// The source data of a vector of four pairs: at most two sources (a row has four lanes or more).
struct Src4 {
    V4 xi, yi, zi, vxi, vyi, vzi, hx, hy, hz, ex, ey, ez;
    I4 row;
};

// The source data of one source in every lane.
__attribute__((always_inline)) inline Src4 SourceOf(const Trace& a)
{
    Src4 r;
    r.xi = Splat4(a.xi), r.yi = Splat4(a.yi), r.zi = Splat4(a.zi);
    r.vxi = Splat4(a.vxi), r.vyi = Splat4(a.vyi), r.vzi = Splat4(a.vzi);
    r.hx = Splat4(a.hx), r.hy = Splat4(a.hy), r.hz = Splat4(a.hz);
    r.ex = Splat4(a.ex), r.ey = Splat4(a.ey), r.ez = Splat4(a.ez);
    r.row = I4{a.row, a.row, a.row, a.row};
    return r;
}

// The source data of a vector whose lanes take two sources (st.split[v] < 4), from each source's data in
// every lane.
__attribute__((always_inline)) inline Src4 SourcesOf(const Src4& a, const Src4& b, const Stream& st, int v)
{
    const int L = st.split[v];
    const M4 first = M4{0, 1, 2, 3} < M4{L, L, L, L};
    Src4 r;
    r.xi = first ? a.xi : b.xi, r.yi = first ? a.yi : b.yi, r.zi = first ? a.zi : b.zi;
    r.vxi = first ? a.vxi : b.vxi, r.vyi = first ? a.vyi : b.vyi, r.vzi = first ? a.vzi : b.vzi;
    r.hx = first ? a.hx : b.hx, r.hy = first ? a.hy : b.hy, r.hz = first ? a.hz : b.hz;
    r.ex = first ? a.ex : b.ex, r.ey = first ? a.ey : b.ey, r.ez = first ? a.ez : b.ez;
    const I4 f4 = I4{0, 1, 2, 3} < I4{L, L, L, L};
    r.row = f4 ? a.row : b.row;
    return r;
}

// The stored points at[j] and at[j] + 1 of every lane (adjacent in a body's row): lo = h[at], hi = h[at + 1].
__attribute__((always_inline)) inline void GatherAt(const double* h, const int* at, V4& lo, V4& hi)
{
    using V2 = double __attribute__((vector_size(16)));
    V2 p[4];
    for (int j = 0; j < 4; ++j) std::memcpy(&p[j], h + at[j], sizeof p[j]);
    const V4 a = __builtin_shufflevector(p[0], p[2], 0, 1, 2, 3), b = __builtin_shufflevector(p[1], p[3], 0, 1, 2, 3);
    lo = __builtin_shufflevector(a, b, 0, 4, 2, 6);
    hi = __builtin_shufflevector(a, b, 1, 5, 3, 7);
}

// Whether two sets of four indices are the same (two 64-bit comparisons, no library call).
__attribute__((always_inline)) inline bool SameFour(const int* a, const int* b)
{
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a, 8);
    std::memcpy(&a1, a + 2, 8);
    std::memcpy(&b0, b, 8);
    std::memcpy(&b1, b + 2, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// The stored segment of a vector: its first point and the difference to the next, per coordinate. The
// second pass takes the segment of the first again when every lane falls into the same one.
struct Segment {
    V4 lx, dx, ly, dy, lz, dz;
    alignas(16) int at[4];
    bool have;
};

// The work of the passes over a stream, each step a loop over all vectors of four pairs, so that the long
// chain of one vector (square root, segment, gather, selects) overlaps with the other vectors'.
struct PassWork {
    static constexpr int kLanes = Stream::kVecs * 4;
    alignas(64) double t[kLanes];   // travel time of the pass
    alignas(64) double f[kLanes];   // position within the stored segment
    alignas(64) int at[kLanes];     // the segment's first point in Hx .. Hz
    Src4 one[kB];                  // each source in every lane
    Src4 two[Stream::kVecs];       // the vectors that take two sources
    const Src4* src[Stream::kVecs];  // the source data of every vector
    Segment seg[Stream::kVecs];
};

// The travel time t of the lanes of vector v and the stored segment of every lane at that time.
__attribute__((always_inline)) inline void TimesOf(const TraceCommon& cm, PassWork& w, int v, V4 t)
{
    const V4 zero = Splat4(0), top = Splat4(cm.top);
    Store4(w.t + 4 * v, t);
    const V4 u = (t - cm.age) * cm.inStep;
    const V4 lo = u > zero ? u : zero;
    const V4 uc = u < top ? lo : top;
    const I4 n = __builtin_convertvector(uc, I4);
    // The whole part as a double, rounded towards zero in place (the value of n, without converting n back).
    Store4(w.f + 4 * v, u - V4{std::trunc(uc[0]), std::trunc(uc[1]), std::trunc(uc[2]), std::trunc(uc[3])});
    const I4 at = w.src[v]->row + n;
    std::memcpy(w.at + 4 * v, &at, sizeof at);
}

// One pass for the four pairs of vector v with receivers at (xk, yk, zk): the separations from the trace
// of the source in (dx, dy, dz), which come in as the separations before the pass, and their squares in
// r2. Every candidate trace that a lane may take is worked out and the right one selected per lane: the
// straight line within the stage, the history, and the DX2 formula beyond it; a candidate that no lane of
// the four selects is not worked out (its lanes stay 0).
template <int kMode>
__attribute__((always_inline)) inline void TracePass4(const TraceCommon& cm, PassWork& w, int v, V4 xk, V4 yk, V4 zk,
                                                      V4& dx, V4& dy, V4& dz, V4& r2)
{
    const Src4& c = *w.src[v];
    const V4 t = Load4(w.t + 4 * v);
    const V4 zero = Splat4(0);
    const M4 within = t <= Splat4(cm.age), stored = t <= Splat4(cm.last);
    V4 bx = zero, by = zero, bz = zero;
    // The kinds of trace the lanes take, as bits of one reduction over the lanes: 1 within the stage,
    // 2 from the history, 4 beyond it.
    const long long kinds = Or4((within & 1) | (~within & stored & 2) | (~within & ~stored & 4));
    const bool beyond = kMode == kTraceNone || (kinds & 4) != 0, anyW = (kinds & 1) != 0;
    const bool anyS = (kinds & 2) != 0;
    if (beyond) {
        const V4 t2 = t * t;
        bx = xk - c.xi + t * c.vxi - t2 * c.hx;
        by = yk - c.yi + t * c.vyi - t2 * c.hy;
        bz = zk - c.zi + t * c.vzi - t2 * c.hz;
    }
    V4 wx, wy, wz;
    if constexpr (kMode == kTraceLine) {
        wx = wy = wz = zero;
        if (anyW) {
            const V4 fl = t * cm.inAge;
            wx = xk - (c.xi - c.ex * fl);
            wy = yk - (c.yi - c.ey * fl);
            wz = zk - (c.zi - c.ez * fl);
        }
    } else if constexpr (kMode == kTraceKeep) {
        wx = dx;
        wy = dy;
        wz = dz;
    } else {
        wx = bx;
        wy = by;
        wz = bz;
    }
    V4 sx = zero, sy = zero, sz = zero;
    if (anyS) {
        Segment& seg = w.seg[v];
        const int* at = w.at + 4 * v;
        if (!seg.have || !SameFour(at, seg.at)) {
            V4 hx1, hy1, hz1;
            GatherAt(cm.Hx, at, seg.lx, hx1);
            GatherAt(cm.Hy, at, seg.ly, hy1);
            GatherAt(cm.Hz, at, seg.lz, hz1);
            seg.dx = hx1 - seg.lx;
            seg.dy = hy1 - seg.ly;
            seg.dz = hz1 - seg.lz;
            std::memcpy(seg.at, at, sizeof seg.at);
            seg.have = true;
        }
        const V4 f = Load4(w.f + 4 * v);
        sx = xk - (seg.lx + seg.dx * f);
        sy = yk - (seg.ly + seg.dy * f);
        sz = zk - (seg.lz + seg.dz * f);
    }
    // The selects, fewer where the lanes of the vector take fewer kinds of trace.
    if (anyS && !anyW && !beyond) {
        dx = sx, dy = sy, dz = sz;
    } else if (anyS && !beyond) {
        dx = within ? wx : sx;
        dy = within ? wy : sy;
        dz = within ? wz : sz;
    } else if (anyS) {
        dx = within ? wx : (stored ? sx : bx);
        dy = within ? wy : (stored ? sy : by);
        dz = within ? wz : (stored ? sz : bz);
    } else if (anyW && beyond) {
        dx = within ? wx : bx;
        dy = within ? wy : by;
        dz = within ? wz : bz;
    } else if (anyW) {
        dx = wx, dy = wy, dz = wz;
    } else {
        dx = bx, dy = by, dz = bz;
    }
    r2 = dx * dx + dy * dy + dz * dz;
}

// The separations of the pairs of a stream from the sources' traces, both passes: the first from the
// instantaneous travel time of the pair, the second from that of the first pass's trace. Out: the
// separations and their squares, or with kPull the separations and the law-free pull with the exponent 2
// per unit of separation in r2.
struct StreamLanes {
    alignas(64) double dx[Stream::kVecs * 4 + 4], dy[Stream::kVecs * 4 + 4], dz[Stream::kVecs * 4 + 4];
    alignas(64) double r2[Stream::kVecs * 4 + 4];
};

template <int kMode, bool kPull>
__attribute__((always_inline)) inline void HistoryPassesT(const FlatBodies& s, const History& h, const Stream& st,
                                                          double* pdx, double* pdy, double* pdz, double* pr2)
{
    const TraceCommon cm = TraceCommonOf(h);
    Trace c[kB];
    for (int a = 0; a < st.n; ++a) c[a] = TraceOf(s, st.body[a], h, cm);
    // The receivers of a row, repeated so that four lanes from any receiver index load as one vector.
    double rx[kP + 3], ry[kP + 3], rz[kP + 3];
    for (int j = 0; j < st.stride + 3; ++j) {
        const int k = st.slot[j];
        rx[j] = s.x[k];
        ry[j] = s.y[k];
        rz[j] = s.z[k];
    }
    const double ic = g.ic;
    PassWork w;
    for (int a = 0; a < st.n; ++a) w.one[a] = SourceOf(c[a]);
    for (int v = 0; v < st.vecs; ++v) {
        if (st.split[v] >= 4) {
            w.src[v] = &w.one[st.src0[v]];
        } else {
            w.two[v] = SourcesOf(w.one[st.src0[v]], w.one[st.src1[v]], st, v);
            w.src[v] = &w.two[v];
        }
        w.seg[v].have = false;
        const int b = st.rcv0[v];
        const Src4& sv = *w.src[v];
        const V4 dx = Load4(rx + b) - sv.xi, dy = Load4(ry + b) - sv.yi, dz = Load4(rz + b) - sv.zi;
        TimesOf(cm, w, v, Sqrt4(dx * dx + dy * dy + dz * dz) * ic);
    }
    // Each pass ends with what the next step takes: the travel time of the second pass, or the pull.
    for (int v = 0; v < st.vecs; ++v) {
        const int b = st.rcv0[v];
        const V4 xk = Load4(rx + b), yk = Load4(ry + b), zk = Load4(rz + b);
        V4 dx = xk - w.src[v]->xi, dy = yk - w.src[v]->yi, dz = zk - w.src[v]->zi, r2;
        TracePass4<kMode>(cm, w, v, xk, yk, zk, dx, dy, dz, r2);
        if constexpr (kMode == kTraceKeep) {  // the second pass starts from these where the history has no line
            Store4(pdx + 4 * v, dx);
            Store4(pdy + 4 * v, dy);
            Store4(pdz + 4 * v, dz);
        }
        TimesOf(cm, w, v, Sqrt4(r2) * ic);
    }
    for (int v = 0; v < st.vecs; ++v) {
        const int b = st.rcv0[v];
        const V4 xk = Load4(rx + b), yk = Load4(ry + b), zk = Load4(rz + b);
        V4 dx{}, dy{}, dz{}, r2;
        if constexpr (kMode == kTraceKeep) {
            dx = Load4(pdx + 4 * v);
            dy = Load4(pdy + 4 * v);
            dz = Load4(pdz + 4 * v);
        }
        TracePass4<kMode>(cm, w, v, xk, yk, zk, dx, dy, dz, r2);
        Store4(pdx + 4 * v, dx);
        Store4(pdy + 4 * v, dy);
        Store4(pdz + 4 * v, dz);
        if constexpr (kPull) {
            const V4 wk = Load4(st.w + 4 * v);
            const V4 r2s = wk != Splat4(0) ? r2 : Splat4(1);
            Store4(pr2 + 4 * v, wk * (1 / (r2s * Sqrt4(r2s))));
        } else {
            Store4(pr2 + 4 * v, r2);
        }
    }
}

template <bool kPull>
__attribute__((always_inline)) inline void HistoryPasses(const FlatBodies& s, const History& h, const Stream& st,
                                                         double* dx, double* dy, double* dz, double* r2)
{
    const int mode = TraceCommonOf(h).mode;
    if (mode == kTraceLine)
        HistoryPassesT<kTraceLine, kPull>(s, h, st, dx, dy, dz, r2);
    else if (mode == kTraceKeep)
        HistoryPassesT<kTraceKeep, kPull>(s, h, st, dx, dy, dz, r2);
    else
        HistoryPassesT<kTraceNone, kPull>(s, h, st, dx, dy, dz, r2);
}

// The separations of every pair (source row, receiver slot) from the source's trace.
struct PairLanes {
    alignas(64) double dx[kB][kP], dy[kB][kP], dz[kB][kP], r2[kB][kP];
};

__attribute__((always_inline)) inline void AllHistoryPasses(const FlatBodies& s, const History& h, PairLanes& p)
{
    static const Stream all = [] {
        Stream st;
        int bodies[kB];
        for (int b = 0; b < kB; ++b) bodies[b] = b;
        st.Make(kB, bodies, kP);
        return st;
    }();
    HistoryPasses<false>(s, h, all, p.dx[0], p.dy[0], p.dz[0], p.r2[0]);
}

// The law-free pull with the exponent 2 of the stored history without tables: only the bodies that pull
// or are pulled, the pull of each pair summed into its receiver in the order of the sources (the pairs
// left out add only zeros).
__attribute__((always_inline)) inline void HistoryPullsActive(const FlatBodies& s, const History& h, FlatAccel& acc)
{
    static Stream active;
    static int made = -1;
    if (made != g.made) {
        made = g.made;
        int bodies[kB], n = 0;
        for (int b = 0; b < kB; ++b) {
            bool on = false;
            for (int k = 0; k < kB; ++k) on = on || g.wS[b][k] != 0 || g.wS[k][b] != 0;
            // Four bodies at least, so that a vector of four pairs takes two sources at most.
            if (on || kB - b <= 4 - n) bodies[n++] = b;
        }
        active.Make(n, bodies, n);
    }
    alignas(64) StreamLanes l;
    HistoryPasses<true>(s, h, active, l.dx, l.dy, l.dz, l.r2);
    const int n = active.n, tail = active.vecs * 4;
    for (int p = tail; p < tail + 4; ++p) l.dx[p] = l.dy[p] = l.dz[p] = l.r2[p] = 0;
    alignas(32) double rx[kP], ry[kP], rz[kP];  // the pull on every body of the stream
    for (int j = 0; j < n; j += 4) {
        V4 sx = Splat4(0), sy = sx, sz = sx;
        for (int a = 0; a < n; ++a) {
            const int p = a * n + j;
            const V4 f = Load4(l.r2 + p);
            sx = sx - f * Load4(l.dx + p);
            sy = sy - f * Load4(l.dy + p);
            sz = sz - f * Load4(l.dz + p);
        }
        Store4(rx + j, sx);
        Store4(ry + j, sy);
        Store4(rz + j, sz);
    }
    for (int k = 0; k < kP; ++k) {  // the slots left out take 0
        const int b = active.place[k];
        acc.x[k] = b >= 0 ? rx[b] : 0.0;
        acc.y[k] = b >= 0 ? ry[b] : 0.0;
        acc.z[k] = b >= 0 ? rz[b] : 0.0;
    }
}

// Separation of the receivers from the trace of source i: instantaneous (kGeo 0), from the geometry of all
// pairs (kGeo 1 and 2, StageGeometryRow) or from the passes of the stored history (kGeo 3).
template <int kGeo>
__attribute__((always_inline)) inline void Geometry(const FlatBodies& s, int i, const PairLanes* p,
                                                    const PairGeometry* geo, Lanes& l)
{
    if constexpr (kGeo == 3) {  // the passes of all pairs are made (AllHistoryPasses)
        for (int k = 0; k < kP; ++k) {
            l.dx[k] = p->dx[i][k];
            l.dy[k] = p->dy[i][k];
            l.dz[k] = p->dz[i][k];
            l.r2[k] = p->r2[i][k];
        }
        return;
    }
    for (int k = 0; k < kP; ++k) {
        if constexpr (kGeo == 0) {
            l.dx[k] = s.x[k] - s.x[i];
            l.dy[k] = s.y[k] - s.y[i];
            l.dz[k] = s.z[k] - s.z[i];
        } else {
            l.dx[k] = geo->dx[i][k];
            l.dy[k] = geo->dy[i][k];
            l.dz[k] = geo->dz[i][k];
        }
        l.r2[k] = l.dx[k] * l.dx[k] + l.dy[k] * l.dy[k] + l.dz[k] * l.dz[k];
    }
    (void)s;
    (void)p;
    (void)geo;
}

// The separations of the pairs of source i from its trace (kGeo 1 and 2: both passes) and their lengths,
// four receiver slots at a time.
template <int kGeo>
__attribute__((always_inline)) inline void StageGeometryRow(const FlatBodies& s, int i, const double (&t0)[kB][kP],
                                                          PairGeometry& out)
{
    const double xi = s.x[i], yi = s.y[i], zi = s.z[i];
    const double vxi = s.vx[i], vyi = s.vy[i], vzi = s.vz[i];
    const double hx = g.ax[i] / 2, hy = g.ay[i] / 2, hz = g.az[i] / 2;
    const double ic = g.ic;
    for (int o = 0; o < kP; o += 4) {
        V4 dx = Load4(s.x + o) - xi, dy = Load4(s.y + o) - yi, dz = Load4(s.z + o) - zi;
        if constexpr (kGeo == 1 || kGeo == 2) {
            const V4 t = Load4(t0[i] + o);
            V4 ex = dx + t * vxi, ey = dy + t * vyi, ez = dz + t * vzi;
            if constexpr (kGeo == 2) {
                const V4 t2 = t * t;
                ex = ex - t2 * hx;
                ey = ey - t2 * hy;
                ez = ez - t2 * hz;
            }
            const V4 T = Sqrt4(ex * ex + ey * ey + ez * ez) * ic;
            dx = dx + T * vxi;
            dy = dy + T * vyi;
            dz = dz + T * vzi;
            if constexpr (kGeo == 2) {
                const V4 T2 = T * T;
                dx = dx - T2 * hx;
                dy = dy - T2 * hy;
                dz = dz - T2 * hz;
            }
        }
        Store4(out.dx[i] + o, dx);
        Store4(out.dy[i] + o, dy);
        Store4(out.dz[i] + o, dz);
        Store4(out.r[i] + o, Sqrt4(dx * dx + dy * dy + dz * dz));
    }
    (void)t0;
}

// Four lanes of a law source's pairs: the separations, the distance R and, where the law takes it, its
// square r2; a pair without pull takes finite stand-ins throughout. From the geometry of all pairs, or
// from the passes of the stored history (the root taken here).
template <bool kR2>
__attribute__((always_inline)) inline void LawLanes(const PairGeometry& geo, int i, int o, M4 live, V4& dx, V4& dy,
                                                    V4& dz, V4& R, V4& r2)
{
    dx = Load4(geo.dx[i] + o);
    dy = Load4(geo.dy[i] + o);
    dz = Load4(geo.dz[i] + o);
    R = Sel4(live, Load4(geo.r[i] + o), Splat4(1));
    if constexpr (kR2) r2 = Sel4(live, dx * dx + dy * dy + dz * dz, Splat4(1));
}

template <bool kR2>
__attribute__((always_inline)) inline void LawLanes(const PairLanes& p, int i, int o, M4 live, V4& dx, V4& dy, V4& dz,
                                                    V4& R, V4& r2)
{
    dx = Load4(p.dx[i] + o);
    dy = Load4(p.dy[i] + o);
    dz = Load4(p.dz[i] + o);
    r2 = Sel4(live, Load4(p.r2[i] + o), Splat4(1));
    R = Sqrt4(r2);
}

// The law's pull of source i on every receiver slot, four receivers at a time, summed into a, from the
// separations and distances of the stage's pairs: the kinematics along the line (worked out at this
// stage with flagDRdt = 1, else the values the run loop left) and the law. The projections of the trace
// take the signs of the source's stage velocity, as the reference angles of the law do. With tables the
// lanes keep what the tables show.
template <int kLaw, int kPgr, class Geo>
__attribute__((always_inline)) inline void LawSource(const FlatBodies& s, int i, int stage, bool tables,
                                                     const Geo& geo, Lanes& l, double (&ax)[kP], double (&ay)[kP],
                                                     double (&az)[kP])
{
    constexpr bool kLw = kLaw == kLienard;
    const MainState& m = Main;
    const double* w = g.wS[i];
    const double h = m.dT, e = g.powE;
    const bool moves = m.kodVgr == 1 && m.kodDX > 0;
    const double vxi = s.vx[i], vyi = s.vy[i], vzi = s.vz[i];
    const double axi = moves ? g.ax[i] : 0.0, ayi = moves ? g.ay[i] : 0.0, azi = moves ? g.az[i] : 0.0;
    const double sx = vxi >= 0 ? 1.0 : -1.0, sy = vyi >= 0 ? 1.0 : -1.0, sz = vzi >= 0 ? 1.0 : -1.0;
    const bool own = m.flagDRdt == 1;
    // The second derivative (and the trace acceleration): 0 the value the run loop left, 1 the rates of
    // the run loop, 2 by the difference of this stage from the prediction, 3 by the rates of the run loop.
    const int arWay = !own ? 0 : (stage == 1 ? (m.flagD2R == 0 ? 0 : 1) : (m.flagD2R == 0 ? 2 : 3));
    const double qd = stage == 4 ? 1 / h : 2 / h;
    const double span = stage == 4 ? 3 * h / 2 : h;
    const double spanA = stage == 4 ? h : h / 2;
    const double rax = spanA * m.dAXdt[i], ray = spanA * m.dAYdt[i], raz = spanA * m.dAZdt[i];
    const double c = m.Vgr, c2 = c * c, ic = 1 / c, ic2 = 1 / c2, k1 = m.kPgr1, k2 = m.kPgr2;
    const bool velocityOnly = m.flagLV == 1;
    const double si2 = vxi * vxi + vyi * vyi + vzi * vzi;
    const V4 one = Splat4(1), zero = Splat4(0);
    for (int o = 0; o < kP; o += 4) {
        const V4 wk = Load4(w + o);
        const M4 live = wk != zero;
        V4 dx, dy, dz, R, r2{};
        LawLanes<!kLw>(geo, i, o, live, dx, dy, dz, R, r2);
        if (tables) {
            Store4(l.dx + o, dx);
            Store4(l.dy + o, dy);
            Store4(l.dz + o, dz);
        }
        // Liénard–Wiechert takes its projections along the line unscaled (a projection times R), so that
        // its only division is that of the force; 1 / R is then worked out for the tables alone.
        V4 q{}, inv{};
        if constexpr (!kLw) {
            q = 1 / (r2 * R);  // as without a law
            inv = q * r2;      // 1 / R
        } else if (tables) {
            inv = 1 / R;
        }
        V4 ux, uy, uz, vi{}, vk{}, vr{}, ar{}, vz2{}, axs{}, ays{}, azs{}, dai{}, Pi{};
        if (own) {
            const V4 T = R * g.ic;
            ux = vxi - T * axi;
            uy = vyi - T * ayi;
            uz = vzi - T * azi;
            Pi = sx * Abs4(ux) * dx + sy * Abs4(uy) * dy + sz * Abs4(uz) * dz;  // R vi
            if (!kLw || tables) {
                vi = Pi * inv;
                vk = (Load4(s.vx + o) * dx + Load4(s.vy + o) * dy + Load4(s.vz + o) * dz) * inv;
                vr = vk - vi;
            }
        } else {
            vi = Load4(&m.dVi(i, o));
            vk = Load4(&m.dVk(i, o));
            vr = Load4(&m.dRdt(i, o));
            if constexpr (kLw) {
                ux = Load4(&m.VXzap(i, o));
                uy = Load4(&m.VYzap(i, o));
                uz = Load4(&m.VZzap(i, o));
            }
        }
        if (!kLw || tables) switch (arWay) {
            case 0: ar = Load4(&m.d2Rdt2(i, o)); break;
            case 1: ar = Load4(&m.dVkDt(i, o)) - Load4(&m.dViDt(i, o)); break;
            case 2: ar = (vk - Load4(&m.dVkPred(i, o)) - vi + Load4(&m.dViPred(i, o))) * qd; break;
            default:
                ar = (Load4(&m.d2VkDt(i, o)) * span + Load4(&m.dVkDtPred(i, o))) -
                     (Load4(&m.d2ViDt(i, o)) * span + Load4(&m.dViDtPred(i, o)));
                break;
        }
        V4 Pa{};
        if constexpr (kLw) {
            if (own) {
                vz2 = ux * ux + uy * uy + uz * uz;
                if (arWay == 2) {
                    axs = (ux - Load4(&m.VXsled(i, o))) * qd;
                    ays = (uy - Load4(&m.VYsled(i, o))) * qd;
                    azs = (uz - Load4(&m.VZsled(i, o))) * qd;
                } else if (stage != 1) {
                    axs = rax + Load4(&m.AXsled0(i, o));
                    ays = ray + Load4(&m.AYsled0(i, o));
                    azs = raz + Load4(&m.AZsled0(i, o));
                } else {
                    axs = Load4(&m.AXsled(i, o));
                    ays = Load4(&m.AYsled(i, o));
                    azs = Load4(&m.AZsled(i, o));
                }
                Pa = sx * Abs4(axs) * dx + sy * Abs4(ays) * dy + sz * Abs4(azs) * dz;  // R dai
                dai = Pa * inv;
            } else {
                const V4 v = Load4(&m.Vzap(i, o));
                vz2 = v * v;
                axs = Load4(&m.AXsled(i, o));
                ays = Load4(&m.AYsled(i, o));
                azs = Load4(&m.AZsled(i, o));
                dai = Load4(&m.dAi(i, o));
            }
        }
        V4 f{}, F{}, rz{};
        if constexpr (kLaw == kScaled) {
            V4 fac;
            if constexpr (kPgr == 2) {
                fac = 1 - k1 * vr * vr * ic2 + k2 * R * ar * ic2;
            } else if constexpr (kPgr == 3) {
                const V4 ve = c + vi, ve2 = ve * ve;
                fac = 1 - k1 * vr * vr / ve2 + k2 * R * ar / ve2;
            } else if constexpr (kPgr == 4) {
                const V4 ve = c + vi, ve2 = ve * ve;
                const V4 d = ve - vr, d2 = d * d;
                fac = ve2 * (k1 * vr * vr + ve2 + k2 * R * ar - 4 * ve * vr) / (d2 * d2);
            } else if constexpr (kPgr == 6) {
                fac = (1 - k1 * vk * g.ic) / (1 - k2 * vi * g.ic);
            } else if constexpr (kPgr == 7) {
                const V4 vxk = Load4(s.vx + o), vyk = Load4(s.vy + o), vzk = Load4(s.vz + o);
                const V4 sk2 = vxk * vxk + vyk * vyk + vzk * vzk;
                fac = Sqrt4(c2 + sk2 - 2 * c * vk) / Sqrt4(c2 + si2 - 2 * c * vi);
            } else {
                fac = one;
            }
            V4 f0;
            if (g.pow2) {
                f0 = wk * q;
            } else {
                f0 = wk * V4{std::pow(r2[0], e), std::pow(r2[1], e), std::pow(r2[2], e), std::pow(r2[3], e)};
            }
            f = Sel4(live, f0 * fac, zero);
            Store4(ax + o, Load4(ax + o) - f * dx);
            Store4(ay + o, Load4(ay + o) - f * dy);
            Store4(az + o, Load4(az + o) - f * dz);
        } else {
            const V4 Rc = R * ic;
            rz = own ? R - Pi * ic : R - vi * Rc;
            const V4 rzs = Sel4(live, rz, one);
            F = -(wk / (rzs * rzs * rzs)) * ic2;
            const V4 ex = dx - ux * Rc, ey = dy - uy * Rc, ez = dz - uz * Rc;
            if (velocityOnly) {
                const V4 Fv = Sel4(live, c2 * F, zero);
                Store4(ax + o, Load4(ax + o) + Fv * ex);
                Store4(ay + o, Load4(ay + o) + Fv * ey);
                Store4(az + o, Load4(az + o) + Fv * ez);
            } else {
                const V4 Fm = Sel4(live, F, zero);
                const V4 a = c2 + k1 * (own ? Pa : R * dai) - vz2;
                const V4 b = rz * R * k2;
                Store4(ax + o, Load4(ax + o) + (a * ex - b * axs) * Fm);
                Store4(ay + o, Load4(ay + o) + (a * ey - b * ays) * Fm);
                Store4(az + o, Load4(az + o) + (a * ez - b * azs) * Fm);
            }
        }
        if (!tables) continue;
        Store4(l.R + o, R);
        Store4(l.f + o, f);
        Store4(l.F + o, F);
        Store4(l.rz + o, rz);
        if (own || kLw) {
            Store4(l.ux + o, ux);
            Store4(l.uy + o, uy);
            Store4(l.uz + o, uz);
        }
        Store4(l.vi + o, vi);
        Store4(l.vk + o, vk);
        Store4(l.vr + o, vr);
        Store4(l.ar + o, ar);
        Store4(l.vz2 + o, vz2);
        Store4(l.axs + o, axs);
        Store4(l.ays + o, ays);
        Store4(l.azs + o, azs);
        Store4(l.dai + o, dai);
    }
}

// One source's pull on every receiver slot, summed into a; the lanes keep what the tables show.
// Retardation by the motion without a law, the exponent 2: both passes, the pull and the sums in one loop.
template <int kGeo>
__attribute__((always_inline)) inline void ByMotionFused(const FlatBodies& s, int i, const double* t0, Lanes& l,
                                                         double (&ax)[kP], double (&ay)[kP], double (&az)[kP])
{
    const double xi = s.x[i], yi = s.y[i], zi = s.z[i];
    const double vxi = s.vx[i], vyi = s.vy[i], vzi = s.vz[i];
    const double hx = g.ax[i] / 2, hy = g.ay[i] / 2, hz = g.az[i] / 2;
    const double ic = g.ic;
    const double* w = g.wS[i];
    for (int k = 0; k < kP; ++k) {
        const double px = s.x[k] - xi, py = s.y[k] - yi, pz = s.z[k] - zi;
        const double t = t0[k];
        double ex = px + t * vxi, ey = py + t * vyi, ez = pz + t * vzi;
        if constexpr (kGeo == 2) {
            const double t2 = t * t;
            ex -= t2 * hx;
            ey -= t2 * hy;
            ez -= t2 * hz;
        }
        const double T = std::sqrt(ex * ex + ey * ey + ez * ez) * ic;
        double dx = px + T * vxi, dy = py + T * vyi, dz = pz + T * vzi;
        if constexpr (kGeo == 2) {
            const double T2 = T * T;
            dx -= T2 * hx;
            dy -= T2 * hy;
            dz -= T2 * hz;
        }
        const double r2 = dx * dx + dy * dy + dz * dz;
        const double r2s = w[k] != 0 ? r2 : 1.0;
        const double f = w[k] * (1 / (r2s * std::sqrt(r2s)));
        l.dx[k] = dx;
        l.dy[k] = dy;
        l.dz[k] = dz;
        l.f[k] = f;
        ax[k] -= f * dx;
        ay[k] -= f * dy;
        az[k] -= f * dz;
    }
}

void WriteTables(const FlatBodies& s, int i, const Lanes& l);

// The law-free pull with the exponent 2 of every pair from the separations of HistoryPasses, summed
// into the receivers in the order of the sources; with tables, each source's lanes are written as the
// source loop leaves them.
__attribute__((always_inline)) inline void HistoryPulls(const FlatBodies& s, const PairLanes& p, bool tables,
                                                        double (&ax)[kP], double (&ay)[kP], double (&az)[kP])
{
    Lanes l;
    for (int i = 0; i < kB; ++i) {
        const double* w = g.wS[i];
        for (int o = 0; o < kP; o += 4) {
            const V4 dx = Load4(p.dx[i] + o), dy = Load4(p.dy[i] + o), dz = Load4(p.dz[i] + o);
            const V4 wk = Load4(w + o);
            const V4 r2s = wk != Splat4(0) ? Load4(p.r2[i] + o) : Splat4(1);
            const V4 f = wk * (1 / (r2s * Sqrt4(r2s)));
            Store4(l.f + o, f);
            Store4(ax + o, Load4(ax + o) - f * dx);
            Store4(ay + o, Load4(ay + o) - f * dy);
            Store4(az + o, Load4(az + o) - f * dz);
        }
        if (tables) {
            for (int k = 0; k < kP; ++k) {
                l.dx[k] = p.dx[i][k];
                l.dy[k] = p.dy[i][k];
                l.dz[k] = p.dz[i][k];
            }
            WriteTables(s, i, l);
        }
    }
}

// The law of source i by the formula kodPgr selects.
template <int kLaw, class Geo>
__attribute__((always_inline)) inline void LawByKind(const FlatBodies& s, int i, int stage, bool tables, const Geo& geo,
                                                     Lanes& l, double (&ax)[kP], double (&ay)[kP], double (&az)[kP])
{
    if constexpr (kLaw == kLienard) {
        LawSource<kLienard, 5>(s, i, stage, tables, geo, l, ax, ay, az);
    } else {
        switch (Main.kodPgr) {
            case 2: LawSource<kScaled, 2>(s, i, stage, tables, geo, l, ax, ay, az); break;
            case 3: LawSource<kScaled, 3>(s, i, stage, tables, geo, l, ax, ay, az); break;
            case 4: LawSource<kScaled, 4>(s, i, stage, tables, geo, l, ax, ay, az); break;
            case 6: LawSource<kScaled, 6>(s, i, stage, tables, geo, l, ax, ay, az); break;
            case 7: LawSource<kScaled, 7>(s, i, stage, tables, geo, l, ax, ay, az); break;
            default: LawSource<kScaled, 0>(s, i, stage, tables, geo, l, ax, ay, az); break;
        }
    }
}

template <int kGeo, int kLaw>
__attribute__((always_inline)) inline void SourceT(const FlatBodies& s, int stage, const PairLanes* p,
                                                   const PairGeometry* geo, int i, const double* t0, bool tables,
                                                   Lanes& l, double (&ax)[kP], double (&ay)[kP], double (&az)[kP])
{
    if constexpr (kLaw == kNoLaw && (kGeo == 1 || kGeo == 2)) {
        if (g.pow2) {
            ByMotionFused<kGeo>(s, i, t0, l, ax, ay, az);
            return;
        }
    }
    if constexpr (kLaw == kNoLaw) {
        Geometry<kGeo>(s, i, p, geo, l);
        const double* w = g.wS[i];
        const double e = g.powE;
        if (g.pow2) {
            for (int k = 0; k < kP; ++k) {
                const double r2s = w[k] != 0 ? l.r2[k] : 1.0;
                l.f[k] = w[k] * (1 / (r2s * std::sqrt(r2s)));
            }
        } else {
            for (int k = 0; k < kP; ++k) {
                const double r2s = w[k] != 0 ? l.r2[k] : 1.0;
                l.f[k] = w[k] * std::pow(r2s, e);
            }
        }
        for (int k = 0; k < kP; ++k) {
            ax[k] -= l.f[k] * l.dx[k];
            ay[k] -= l.f[k] * l.dy[k];
            az[k] -= l.f[k] * l.dz[k];
        }
    } else if constexpr (kGeo == 3) {
        LawByKind<kLaw>(s, i, stage, tables, *p, l, ax, ay, az);
    } else {
        LawByKind<kLaw>(s, i, stage, tables, *geo, l, ax, ay, az);
    }
}

// The instantaneous travel time of every pair (source row, receiver slot), each unordered pair's square
// root taken once: the distance of (i, k) is that of (k, i) to the last bit.
__attribute__((always_inline)) inline void InstantTravelTimes(const FlatBodies& s, double (&t0)[kB][kP])
{
    PairDistances(s.x, s.y, s.z, g.ic, t0);
}

template <int kGeo, int kLaw>
__attribute__((always_inline)) inline void RetardedT(const FlatBodies& s, int stage, double trk, FlatAccel& a,
                                                     bool tables)
{
    if constexpr (kGeo == 3 && kLaw == kNoLaw) {
        if (g.pow2 && !tables) {
            HistoryPullsActive(s, TakeHistory(trk), a);
            return;
        }
    }
    alignas(64) double ax[kP] = {}, ay[kP] = {}, az[kP] = {};
    alignas(64) double t0[kB][kP];
    // With a law, the first stage of a step starts from the state after the step before, whose geometry
    // the kinematics after that step worked out by the same arithmetic; the other stages work out the
    // geometry of all pairs before the law.
    const PairGeometry* geo = nullptr;
    if constexpr (kLaw != kNoLaw && kGeo != 3)
        if (stage == 1 && !tables) geo = GeometryAfterStep(s, g.ax, g.ay, g.az, g.ic, kGeo != 0, kGeo == 2);
    if constexpr (kGeo == 1 || kGeo == 2)  // the first pass starts from the distance itself
        if (geo == nullptr) InstantTravelTimes(s, t0);
    PairLanes* p = nullptr;
    alignas(64) PairLanes pairs;
    bool done = false;
    if constexpr (kGeo == 3) {
        AllHistoryPasses(s, TakeHistory(trk), pairs);
        p = &pairs;
        if (kLaw == kNoLaw && g.pow2) {
            HistoryPulls(s, pairs, tables, ax, ay, az);
            done = true;
        }
    }
    // A law, and the pull with an exponent other than 2 by the motion, take the separations of the pairs
    // from the trace worked out apart: those of the next source are worked out before the pull of this
    // one, so that their square roots overlap with the pull's arithmetic.
    alignas(64) PairGeometry stageGeo;
    bool rows = false;
    if constexpr (kGeo != 3) {
        if (geo == nullptr && (kLaw != kNoLaw || (kGeo != 0 && !g.pow2))) {
            StageGeometryRow<kGeo>(s, 0, t0, stageGeo);
            geo = &stageGeo;
            rows = true;
        }
    }
    Lanes l;
    for (int i = 0; i < kB && !done; ++i) {
        if constexpr (kGeo != 3)
            if (rows && i + 1 < kB) StageGeometryRow<kGeo>(s, i + 1, t0, stageGeo);
        SourceT<kGeo, kLaw>(s, stage, p, geo, i, t0[i], tables, l, ax, ay, az);
        if (tables) WriteTables(s, i, l);
    }
    for (int k = 0; k < kP; ++k) {
        a.x[k] = ax[k];
        a.y[k] = ay[k];
        a.z[k] = az[k];
    }
}

template <int kLaw>
__attribute__((always_inline)) inline void RetardedByGeo(const FlatBodies& s, int stage, double trk, FlatAccel& a,
                                                         bool tables)
{
    switch (g.geo) {
        case 1: RetardedT<1, kLaw>(s, stage, trk, a, tables); break;
        case 2: RetardedT<2, kLaw>(s, stage, trk, a, tables); break;
        case 3: RetardedT<3, kLaw>(s, stage, trk, a, tables); break;
        default: RetardedT<0, kLaw>(s, stage, trk, a, tables); break;
    }
}

__attribute__((always_inline)) inline void RetardedAny(const FlatBodies& s, int stage, double trk, FlatAccel& a,
                                                       bool tables)
{
    if (g.law == kScaled)
        RetardedByGeo<kScaled>(s, stage, trk, a, tables);
    else if (g.law == kLienard)
        RetardedByGeo<kLienard>(s, stage, trk, a, tables);
    else
        RetardedByGeo<kNoLaw>(s, stage, trk, a, tables);
}

__attribute__((target_clones("arch=x86-64-v4", "avx2", "default"))) void RetardedStage(const FlatBodies& s,
                                                                                          int stage, double trk,
                                                                                          FlatAccel& a)
{
    RetardedAny(s, stage, trk, a, false);
}

// The source's row of the pair tables from the lanes of its loop.
void WriteTables(const FlatBodies& s, int i, const Lanes& l)
{
    MainState& m = Main;
    const bool law = g.law != kNoLaw;
    for (int k = 0; k < kB; ++k) {
        if (k == i) continue;
        const double dx = l.dx[k], dy = l.dy[k], dz = l.dz[k];
        const bool on = g.wS[i][k] != 0;
        m.DXrel(i, k) = dx;
        m.DYrel(i, k) = dy;
        m.DZrel(i, k) = dz;
        const double ro = std::sqrt(dx * dx + dy * dy);
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        m.RoRel(i, k) = ro;
        m.Rik(i, k) = r;
        m.Tik(i, k) = r * g.ic;
        if (!on) {
            m.Fik(i, k) = m.FXik(i, k) = m.FYik(i, k) = m.FZik(i, k) = 0;
            continue;
        }
        m.Bettaik(i, k) = std::atan(dz / ro);
        double alfa = dy < 0 ? 3 * m.Pi / 2 : m.Pi / 2;
        if (dx != 0) alfa = std::atan(dy / dx);
        m.Alfaik(i, k) = alfa;
        const double mk = m.mPl[k];
        if (g.law == kLienard) {
            const double F = l.F[k] * mk;
            m.Fik(i, k) = F;
            m.Rzap(i, k) = l.rz[k];
            const double c = m.Vgr, c2 = c * c, R = l.R[k];
            const double ex = dx - l.ux[k] * R / c, ey = dy - l.uy[k] * R / c, ez = dz - l.uz[k] * R / c;
            if (m.flagLV == 1) {
                m.FXik(i, k) = c2 * F * ex;
                m.FYik(i, k) = c2 * F * ey;
                m.FZik(i, k) = c2 * F * ez;
            } else {
                const double a = c2 + m.kPgr1 * R * l.dai[k] - l.vz2[k], b = l.rz[k] * R * m.kPgr2;
                m.FXik(i, k) = (a * ex - b * l.axs[k]) * F;
                m.FYik(i, k) = (a * ey - b * l.ays[k]) * F;
                m.FZik(i, k) = (a * ez - b * l.azs[k]) * F;
            }
        } else {
            const double f = l.f[k] * mk;  // N per metre of separation
            m.Fik(i, k) = f * r;
            m.FXik(i, k) = -f * dx;
            m.FYik(i, k) = -f * dy;
            m.FZik(i, k) = -f * dz;
        }
        if (!law) continue;
        if (m.flagDRdt == 1) {
            m.Alfaik(i, k) = PressureAzimuth(alfa, dx, dy);
            PressureAngleDifferences(i, k);
            m.VXzap(i, k) = l.ux[k];
            m.VYzap(i, k) = l.uy[k];
            m.VZzap(i, k) = l.uz[k];
            m.dVi(i, k) = l.vi[k];
            m.dVk(i, k) = l.vk[k];
            m.dRdt(i, k) = l.vr[k];
            m.d2Rdt2(i, k) = l.ar[k];
            if (g.law == kLienard) {
                m.Vzap(i, k) = std::sqrt(l.vz2[k]);
                m.AXsled(i, k) = l.axs[k];
                m.AYsled(i, k) = l.ays[k];
                m.AZsled(i, k) = l.azs[k];
                m.dAi(i, k) = l.dai[k];
            }
        }
    }
    (void)s;
}

std::string Line3(const char* a, double x, const char* b, double y, const char* c, double z)
{
    return a + NumText(x) + b + NumText(y) + c + NumText(z);
}

bool TestPairValid()
{
    return Main.N1 >= 0 && Main.N1 < kB && Main.N2 >= 0 && Main.N2 < kB && Main.N1 != Main.N2;
}

int StageOfCount(int n)
{
    if (n == 2 || n == 3 || n == 4) return n;
    return 1;
}

// One evaluation by the shared protocol on the state X .. VZ unpacked from Yint.
void Evaluate(bool tables)
{
    MainState& m = Main;
    PrepareStages();
    const FlatBodies s = FlatFromState(m.Yint);  // the state just unpacked into X .. VZ
    FlatAccel a{};
    int stage = 1;
    if (g.counts) {
        m.NDiffur = static_cast<int16_t>(m.NDiffur + 1);
        stage = StageOfCount(m.NDiffur);
    }
    if (tables && g.kind != Kind::Oto) {
        if (g.law != kNoLaw && m.flagDRdt == 1) PressureReferenceAngles();
        RetardedAny(s, stage, m.Trk, a, true);
    } else {
        StageAccelerations(s, stage, m.Trk, a);
    }
    StoreAccelerations(a);
}

}  // namespace

void PrepareStages()
{
    const MainState& m = Main;
    g.kind = m.kodOTO == 1 ? Kind::Oto : (m.kodVgr != 0 ? Kind::Retarded : Kind::Newton);
    g.geo = 0;
    if (g.kind == Kind::Retarded && m.kodDX != 0) g.geo = m.kodDX == 1 ? 1 : (m.kodDX == 3 ? 3 : 2);
    g.counts = g.kind == Kind::Retarded && m.kodPgr != 0;
    g.law = kNoLaw;
    if (g.counts) {
        const int p = m.kodPgr;
        g.law = p == 5 ? kLienard : ((p >= 2 && p <= 4) || p == 6 || p == 7 ? kScaled : kNoLaw);
    }
    g.pow2 = m.PowR == 2;
    g.powE = -(m.PowR + 1) / 2;
    g.ic = m.Vgr != 0 ? 1 / m.Vgr : 0.0;
    for (int b = 0; b < kB; ++b) {
        g.ax[b] = m.AX[b];
        g.ay[b] = m.AY[b];
        g.az[b] = m.AZ[b];
    }
    // The weights change only when a setting does: they are made again when G, a mass or a pair switch
    // differs from those they were made from.
    static decltype(m.PairOn) pairOn{};
    static double mass[kB] = {}, gamma = 0;
    static bool valid = false;
    if (valid && gamma == m.gamma && std::memcmp(mass, m.mPl.data(), sizeof mass) == 0 &&
        std::memcmp(&pairOn, &m.PairOn, sizeof pairOn) == 0)
        return;
    valid = true;
    gamma = m.gamma;
    std::memcpy(mass, m.mPl.data(), sizeof mass);
    pairOn = m.PairOn;
    for (int b = 0; b < kP; ++b) g.gm[b] = b < kB ? m.gamma * m.mPl[b] : 0.0;
    for (int i = 0; i < kB; ++i)
        for (int k = 0; k < kP; ++k) {
            const double w = k < kB && k != i && m.PairOn(i, k) != 0 ? g.gm[i] : 0.0;
            g.wS[i][k] = w;
            if (k < kB) g.wR[k][i] = w;
        }
    for (int k = 0; k < kB; ++k) g.wR[k][kB] = 0;
    for (int k = 0; k < kB; ++k)
        for (int i = 0; i < kP; ++i) g.padR[k][i] = g.wR[k][i] == 0 ? 1.0 : 0.0;
    ++g.made;
}

bool StagesCountCalls() { return g.counts; }

void OtoAccelerations(const FlatBodies& s, FlatAccel& a) { OtoStage(s, a); }

void StageAccelerations(const FlatBodies& s, int stage, double trk, FlatAccel& a)
{
    switch (g.kind) {
        case Kind::Newton: NewtonStage(s, a); break;
        case Kind::Oto: OtoStage(s, a); break;
        case Kind::Retarded: RetardedStage(s, stage, trk, a); break;
    }
}

void DiffurWithTables()
{
    MainState& m = Main;
    const bool test = RunSw.testText;
    const bool testPair = test && TestPairValid();
    const int n1 = m.N1, n2 = m.N2;
    Unpack();
    if (m.kodOTO == 1) {  // the post-Newtonian model writes no test line and no snapshot
        Evaluate(false);
        return;
    }

    // Instantaneous pull of the test pair (line 10).
    if (testPair) {
        const double dx = m.X[n2] - m.X[n1], dy = m.Y[n2] - m.Y[n1], dz = m.Z[n2] - m.Z[n1];
        const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
        double f = 0;
        if (m.PairOn(n1, n2) != 0)
            f = m.mPl[n1] * m.mPl[n2] * m.gamma / (m.PowR == 2 ? r * r : std::pow(r, m.PowR));
        m.TxtArr[10] = Line3("F12=   ", f, "    R12=   ", r, "    T12=   ", m.Vgr != 0 ? r / m.Vgr : 0.0);
    }

    Evaluate(true);
    if (m.kodVgr != 0 && m.kodDX != 0 && m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;

    if (test) {
        if (testPair) {
            m.TxtArr[1] = Line3("X1=  ", m.X[n1], "       Y1=  ", m.Y[n1], "       Z1=  ", m.Z[n1]);
            m.TxtArr[2] = Line3("X1zap=  ", m.X[n2] - m.DXrel(n1, n2), "     Y1zap=  ", m.Y[n2] - m.DYrel(n1, n2),
                                "     Z1zap=  ", m.Z[n2] - m.DZrel(n1, n2));
            m.TxtArr[3] = Line3("VX1=  ", m.VX[n1], "      VY1=  ", m.VY[n1], "      VZ1=  ", m.VZ[n1]);
            m.TxtArr[5] = Line3("F12=   ", m.Fik(n1, n2), "    R12=   ", m.Rik(n1, n2), "    T12=   ", m.Tik(n1, n2));
            m.TxtArr[11] = Line3("X2=  ", m.X[n2], "       Y2=  ", m.Y[n2], "       Z2=  ", m.Z[n2]);
            m.TxtArr[12] = Line3("X2zap=  ", m.X[n1] - m.DXrel(n2, n1), "     Y2zap=  ", m.Y[n1] - m.DYrel(n2, n1),
                                 "     Z2zap=  ", m.Z[n1] - m.DZrel(n2, n1));
            m.TxtArr[13] = Line3("VX2=  ", m.VX[n2], "      VY2=  ", m.VY[n2], "      VZ2=  ", m.VZ[n2]);
            m.TxtArr[15] = Line3("F21=   ", m.Fik(n2, n1), "    R21=   ", m.Rik(n2, n1), "    T21=   ", m.Tik(n2, n1));
            if (g.law != kNoLaw && m.flagDRdt == 1) {
                m.TxtArr[4] = Line3("VX1zap=  ", m.VXzap(n1, n2), "    VY1zap=  ", m.VYzap(n1, n2), "   VZ1zap=  ",
                                    m.VZzap(n1, n2));
                m.TxtArr[14] = Line3("VX2zap=  ", m.VXzap(n2, n1), "     VY2zap=  ", m.VYzap(n2, n1),
                                     "     VZ2zap=  ", m.VZzap(n2, n1));
            }
        }
        // Snapshot for the pair test bench: the stage state and the accelerations kept at the last step.
        for (int b = 0; b < kB; ++b) {
            Stat.XJ[b] = m.X[b];
            Stat.YJ[b] = m.Y[b];
            Stat.ZJ[b] = m.Z[b];
            Stat.VXJ[b] = m.VX[b];
            Stat.VYJ[b] = m.VY[b];
            Stat.VZJ[b] = m.VZ[b];
            Stat.XJ[kB + b] = m.AX[b];
            Stat.YJ[kB + b] = m.AY[b];
            Stat.ZJ[kB + b] = m.AZ[b];
        }
    }
    m.Nobj = 33;
}

void Diffur()
{
    MainState& m = Main;
    if (RunSw.testText && m.kodOTO != 1) {
        DiffurWithTables();
        return;
    }
    Unpack();
    Evaluate(false);
    if (m.kodOTO != 1) {
        if (m.kodVgr != 0 && m.kodDX != 0 && m.TxtArr[9] != kPassLine) m.TxtArr[9] = kPassLine;
        m.Nobj = 33;
    }
}
