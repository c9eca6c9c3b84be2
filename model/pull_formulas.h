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
//   inverse cube                 f = G m_i / (|d|² |d|)                                       (1/s²)
//   pull on the receiver         a_k ← a_k − f d                                              (m/s²)
//
// Each fixes the order of its operations, and no product is fused into a sum (the files that use them are
// compiled without contraction), so a lane gives the same bits whatever its type and processor level.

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
using LaneV2 = double __attribute__((vector_size(16)));
using LaneV8 = double __attribute__((vector_size(64)));
__attribute__((always_inline)) inline LaneV2 LaneSqrt(LaneV2 x) { return LaneSqrtOf(x); }
__attribute__((always_inline)) inline vec4::V4 LaneSqrt(vec4::V4 x) { return LaneSqrtOf(x); }
__attribute__((always_inline)) inline LaneV8 LaneSqrt(LaneV8 x) { return LaneSqrtOf(x); }
