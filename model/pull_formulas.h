#pragma once
// The formulas of the pull with a finite gravity speed that every pass of the step shares: the stages'
// traces by the motion and from the stored history, the pull of each pair, the laws and the kinematics after
// a step. Each is written once, for any lane type L: a double, or a vector of doubles whose arithmetic goes
// lane by lane (the kernels' four-lane and full-width vectors). i is the source, k the receiver; positions
// in m, velocities in m/s, accelerations in m/s², times in s, c the gravity speed.
//
//   separation from the trace    d = (x_k − x_i) + T v_i − T² a_i / 2                        (m)
//                                (the source as it was T before, by its motion: without the last
//                                term for DX1, with it for DX2; T = |d| / c of the pass before)
//   squared length               |d|² = (dx dx + dy dy) + dz dz                               (m²)
//   along the line               u·d = (ux dx + uy dy) + uz dz       (m times the unit of u: R vi for
//                                                                     a velocity u, m²/s)
//   value behind                 u = v − T a      (the trace velocity from the velocity and the
//                                acceleration, m/s; or the trace acceleration from the acceleration
//                                and its rate, m/s²)
//   pull per metre               f = G m_i / |d|^(n+1)                                        (1/s²)
//                                (n = PowR; for n = 2 the inverse cube G m_i / (|d|² |d|), else
//                                G m_i (|d|²)^e with e = −(n + 1) / 2)
//   pull on the receiver         a_k ← a_k − f d                                              (m/s²)
//
// so that a_k = Σ_i −G m_i d / |d|^(n+1) with d = x_k − x_i (no retardation) or the separation from the
// trace, summed over the sources i in their order. A pair without pull (the receiver itself, a switch off,
// a padding lane) takes the weight 0 and a finite stand-in for |d|², so its f is 0.
//
// Each fixes the order of its operations, and no product is fused into a sum (the files that use them are
// compiled without contraction), so a lane gives the same bits whatever its type and processor level.
// Changing an order changes the last bits of every run: the one pull below keeps the two forms of the
// inverse cube that the runs are made with (CubeForm).

#include <cmath>

#include "model/vec4.h"

template <class L>
__attribute__((always_inline)) inline L SquaredLength(L x, L y, L z)
{
    return (x * x + y * y) + z * z;
}

template <class L>
__attribute__((always_inline)) inline L Along(L x, L y, L z, L dx, L dy, L dz)
{
    return (x * dx + y * dy) + z * dz;
}

// v − T a; a and v a double for every lane, or lanes of their own.
template <class L, class S>
__attribute__((always_inline)) inline L Behind(L T, S a, S v)
{
    return v - T * a;
}

// One coordinate of the separation of the receiver from the source's trace, d = (T v + p) − (T T) h, from
// p = x_k − x_i, the travel time T, the source's velocity v and half its kept acceleration h = a / 2
// (kAccel, DX2); without kAccel (DX1) d = T v + p, which is the same as kAccel with h = 0 to the last bit.
//
// The geometry kept after a step is this formula's to the last bit: the kinematics after a step work out
// the two passes at the state after it (T = √|p|² · (1/c), then T = √|d|² · (1/c)), and the first stage of
// the next step takes that geometry in place of working it out again (GeometryAfterStep, when it starts
// from the same state, accelerations and gravity speed). The two are the same bits only because both go
// through this function with the same operands (p from the same subtraction, the roots of the same squared
// lengths times the same 1/c, h the kept acceleration halved); a pass that worked the trace out in another
// order, or fused a product, would take a geometry that the stage does not give.
template <bool kAccel, class L, class S>
__attribute__((always_inline)) inline L TraceSeparation(L p, L T, S v, S h)
{
    if constexpr (kAccel)
        return (T * v + p) - (T * T) * h;
    else
        return T * v + p;
}

// f = w / (r² r) for the weight w = G m_i (m³/s²), the squared length r² and the length r of the
// separation (a pair without pull takes a finite stand-in for both, and the weight 0).
template <class L>
__attribute__((always_inline)) inline L InverseCube(L w, L r2, L r)
{
    return w * (1 / (r2 * r));
}

// x^e lane by lane (the kernels' lane types of other kinds bring theirs).
__attribute__((always_inline)) inline double LanePow(double x, double e) { return std::pow(x, e); }

template <class V>
__attribute__((always_inline)) inline V LanePowOf(V x, double e)
{
    V r{};
    for (unsigned j = 0; j < sizeof(V) / sizeof(double); ++j) r[j] = std::pow(x[j], e);
    return r;
}
using LaneV2 = double __attribute__((vector_size(16)));
using LaneV8 = double __attribute__((vector_size(64)));
__attribute__((always_inline)) inline LaneV2 LanePow(LaneV2 x, double e) { return LanePowOf(x, e); }
__attribute__((always_inline)) inline vec4::V4 LanePow(vec4::V4 x, double e) { return LanePowOf(x, e); }
__attribute__((always_inline)) inline LaneV8 LanePow(LaneV8 x, double e) { return LanePowOf(x, e); }

// The exponent n = PowR of the distance: whether it is 2, and e = −(n + 1) / 2.
struct PullExponent {
    bool square;
    double e;
};
inline constexpr PullExponent kSquareLaw{true, -1.5};

inline PullExponent PullExponentOf(double powR) { return {powR == 2, -(powR + 1) / 2}; }

// The two roundings of the inverse cube: kReciprocal w (1 / (r² r)) (InverseCube: the retarded stages, the
// stored history and the laws, which share the reciprocal with their other quotients), kQuotient w / (r² r)
// (Newton's pull without retardation, one rounding fewer). Each is the form its runs are made with; the two
// differ in the last bit for about one operand in four, so neither can take the other's place without
// changing the runs of its kind.
enum class CubeForm { kReciprocal, kQuotient };

// The pull per metre of separation, f = w / |d|^(n+1) (1/s²), for the weight w = G m_i (m³/s²; 0 for a
// pair without pull), the squared length r2 = |d|² and the length r = |d| of the separation (m², m; a
// finite stand-in for a pair without pull). The exponent 2 takes the inverse cube in the form kForm, any
// other w (r²)^e (r unused).
template <CubeForm kForm = CubeForm::kReciprocal, class L>
__attribute__((always_inline)) inline L PullPerMetre(L w, L r2, L r, PullExponent n)
{
    if (!n.square) return w * LanePow(r2, n.e);
    if constexpr (kForm == CubeForm::kQuotient)
        return w / (r2 * r);
    else
        return InverseCube(w, r2, r);
}

// a − f d: the pull f per metre of separation d summed into the receiver's acceleration a.
template <class L>
__attribute__((always_inline)) inline L Pulled(L a, L f, L d)
{
    return a - f * d;
}

// √x lane by lane, for the formulas written for any lane type: a double, and vectors of two, four and eight
// doubles (the kernels' own lane types of other kinds bring theirs).
__attribute__((always_inline)) inline double LaneSqrt(double x) { return std::sqrt(x); }

template <class V>
__attribute__((always_inline)) inline V LaneSqrtOf(V x)
{
    V r{};
    for (unsigned j = 0; j < sizeof(V) / sizeof(double); ++j) r[j] = std::sqrt(x[j]);
    return r;
}
__attribute__((always_inline)) inline LaneV2 LaneSqrt(LaneV2 x) { return LaneSqrtOf(x); }
__attribute__((always_inline)) inline vec4::V4 LaneSqrt(vec4::V4 x) { return LaneSqrtOf(x); }
__attribute__((always_inline)) inline LaneV8 LaneSqrt(LaneV8 x) { return LaneSqrtOf(x); }

// The same with the length taken here, √r2, only where the exponent 2 needs it.
template <CubeForm kForm = CubeForm::kReciprocal, class L>
__attribute__((always_inline)) inline L PullPerMetre(L w, L r2, PullExponent n)
{
    if (!n.square) return w * LanePow(r2, n.e);
    return PullPerMetre<kForm>(w, r2, LaneSqrt(r2), kSquareLaw);
}
