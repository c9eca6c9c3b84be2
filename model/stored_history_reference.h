#pragma once
// The trace from the stored history (DX3) and its pull, for one pair at a time in plain scalar arithmetic:
// the formula of the stages' vector passes (model/stored_history.inc), which give these numbers to the last
// bit in every layout (tests/model/stored_history_gtest.cpp holds them to it).
//
// Column n of XDX3 .. ZDX3 (body, n), n = 0 .. kmax, holds the body's position at the model time
// Tshift − n h₀ (h₀ = dT0, s; positions in m, in the frame of the stage positions). At the stage time Trk
// the newest point is s = Trk − Tshift old (s). The trace of source i seen by receiver k at the travel
// time T (s) is, per coordinate,
//
//   T ≤ s, s > 0:            x_i − (x_i − H_i(0)) T / s       on the straight line from the stage position
//                                                            back to the newest stored point
//   T ≤ s, s ≤ 0:            the trace of the pass before (the separation keeps its value)
//   s < T ≤ kmax h₀ + s:     H_i(n) + (H_i(n+1) − H_i(n)) f,  u = (T − s) / h₀,  n = ⌊u⌋ held to
//                            0 .. kmax − 1,  f = u − n         (the stored segment that holds T; a T
//                            exactly on a point s + n h₀ takes that point, f = 0)
//   T > kmax h₀ + s:         x_i − T v_i + T² a_i / 2         the trace by the motion of DX2 (the kept
//                                                            acceleration a_i, model/pull_formulas.h)
//
// (x_i, v_i the source's stage position and velocity, m and m/s; a_i its kept acceleration AX .. AZ, m/s²),
// and the separation d = x_k − trace (m). Two passes: the first with T = |x_k − x_i| / c, the second with
// T = |d| / c of the first (c the gravity speed, m/s); the pull of the pair is that of the second pass's d,
// f = G m_i / |d|^(n+1), a_k = Σ_i −f d over the sources in their order (model/pull_formulas.h). A history
// not sized for the bodies (fewer than two points, or rows short of the bodies) takes the DX2 trace for
// every T.
//
// The arithmetic is the vector passes' own, operation by operation: T / s is taken as T (1 / s) and
// (T − s) / h₀ as (T − s) (1 / h₀), the DX2 trace and the pull as model/pull_formulas.h write them. Only
// the order of the vector passes' work (all pairs of a vector together, their selects between candidate
// traces, the gathers of the stored points) is theirs alone.

#include <cmath>

#include "core/main_state.h"
#include "model/diffur.h"
#include "model/pull_formulas.h"

namespace stored_history_reference {

struct Vec3 {
    double x, y, z;
};

// What the trace of a stage reads: the stage state of bodies 0..10 (rows x .. vz of FlatBodies), the kept
// accelerations, 1 / c, and the stored history with the age of its newest point.
struct Stage {
    const FlatBodies* bodies;
    const double *ax, *ay, *az;  // the kept accelerations, m/s²
    double ic;                   // 1 / c, s/m (0 with a gravity speed of 0); δ / c for a trace δ travel times back
    const DynMat<double> *hx, *hy, *hz;
    double h0;                   // dT0, s
    double s;                    // Trk − Tshift, s
};

// The stage of the shared state at the stage time trk with the stage state `bodies`.
inline Stage StageOf(const MainState& m, const FlatBodies& bodies, double trk)
{
    return {&bodies, m.AX.data(), m.AY.data(), m.AZ.data(), m.Vgr != 0 ? 1 / m.Vgr : 0.0,
            &m.XDX3, &m.YDX3, &m.ZDX3, m.dT0, trk - m.Tshift};
}

// Whether the history holds two points or more of every body (else every trace is the DX2 one).
inline bool Usable(const Stage& st)
{
    const DynMat<double>& x = *st.hx;
    return x.cols() >= 2 && st.h0 > 0 && x.rows() >= static_cast<std::size_t>(kBodies) &&
           st.hy->rows() == x.rows() && st.hy->cols() == x.cols() && st.hz->rows() == x.rows() &&
           st.hz->cols() == x.cols();
}

// One pass: the separation of receiver k from source i's trace at the travel time T, from `before`, the
// separation before the pass (kept where T ≤ s ≤ 0).
inline Vec3 PassSeparation(const Stage& st, int i, int k, double T, Vec3 before)
{
    const FlatBodies& b = *st.bodies;
    const double xi[3] = {b.x[i], b.y[i], b.z[i]}, xk[3] = {b.x[k], b.y[k], b.z[k]};
    const double vi[3] = {b.vx[i], b.vy[i], b.vz[i]}, ai[3] = {st.ax[i], st.ay[i], st.az[i]};
    const DynMat<double>* H[3] = {st.hx, st.hy, st.hz};
    const double kept[3] = {before.x, before.y, before.z};
    double d[3];
    const bool usable = Usable(st);
    const int kmax = usable ? static_cast<int>(st.hx->cols()) - 1 : 0;
    for (int c = 0; c < 3; ++c) {
        if (usable && T <= st.s) {
            if (st.s > 0) {
                const double trace = xi[c] - (xi[c] - (*H[c])(i, 0)) * (T * (1 / st.s));
                d[c] = xk[c] - trace;
            } else {
                d[c] = kept[c];
            }
        } else if (usable && T <= kmax * st.h0 + st.s) {
            const double u = (T - st.s) * (1 / st.h0), top = kmax - 1;
            const int n = static_cast<int>(u < top ? (u > 0 ? u : 0.0) : top);
            const double f = u - n;
            const double trace = (*H[c])(i, n) + ((*H[c])(i, n + 1) - (*H[c])(i, n)) * f;
            d[c] = xk[c] - trace;
        } else {
            d[c] = TraceSeparation<true>(xk[c] - xi[c], T, vi[c], ai[c] / 2);
        }
    }
    return {d[0], d[1], d[2]};
}

inline double Length(Vec3 d) { return std::sqrt(SquaredLength(d.x, d.y, d.z)); }

// Both passes: the separation of receiver k from source i's trace that the pull takes.
inline Vec3 Separation(const Stage& st, int i, int k)
{
    const FlatBodies& b = *st.bodies;
    const Vec3 now{b.x[k] - b.x[i], b.y[k] - b.y[i], b.z[k] - b.z[i]};
    const Vec3 first = PassSeparation(st, i, k, Length(now) * st.ic, now);
    return PassSeparation(st, i, k, Length(first) * st.ic, first);
}

// The accelerations of bodies 0..10 (m/s²): a_k = Σ_i −f d over the sources i in their order, w(i, k) =
// G m_i where i pulls k, else 0 (a pair without pull takes |d|² = 1 and adds nothing).
template <class Weight>
inline void Accelerations(const Stage& st, Weight w, PullExponent n, double (&a)[3][kBodies])
{
    for (int k = 0; k < kBodies; ++k) a[0][k] = a[1][k] = a[2][k] = 0;
    for (int i = 0; i < kBodies; ++i)
        for (int k = 0; k < kBodies; ++k) {
            const Vec3 d = Separation(st, i, k);
            const double wk = w(i, k);
            const double r2 = wk != 0 ? SquaredLength(d.x, d.y, d.z) : 1.0;
            const double f = PullPerMetre(wk, r2, n);
            a[0][k] = Pulled(a[0][k], f, d.x);
            a[1][k] = Pulled(a[1][k], f, d.y);
            a[2][k] = Pulled(a[2][k], f, d.z);
        }
}

}  // namespace stored_history_reference
