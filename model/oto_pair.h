#pragma once
// The first post-Newtonian acceleration that a source i gives a receiver k, shared by the step's pair loop
// (model/oto_stage.inc) and the pair tables (model/diffur_oto.cpp) so that both give the same numbers: the
// Einstein–Infeld–Hoffmann equations of two point masses in harmonic coordinates, the accelerations in
// their 1/c² terms taken as the Newtonian ones and the potentials of third bodies left out, with c the
// gravity speed. Positions in m, velocities in m/s, G m in m³/s², c in m/s:
//
//   D = x_k − x_i,  R = |D|,  n = D / R                                                         (m)
//   a_k = −(G m_i / R²) n [1 − (4 G m_i + 5 G m_k) / (c² R) + (v_k² + 2 v_i² − 4 v_k·v_i) / c²
//                           − (3/2) (n·v_i)² / c²]
//         + (G m_i / (c² R²)) (n·(4 v_k − 3 v_i)) (v_k − v_i)                                 (m/s²)
//
// The 5 G m_k gathers −G m_k / R of the potential at the source with the two terms of the source's own
// acceleration, a_i = G m_k n / R²: ½ (x_i − x_k)·a_i / c² = −½ G m_k / (c² R) in the bracket and
// (7/2) (G m_i / (c² R)) a_i beside it, which is −(G m_i / R²) n times −(7/2) G m_k / (c² R).
// (A. Einstein, L. Infeld, B. Hoffmann, "The gravitational equations and the problem of motion", Annals of
// Mathematics 39 (1938) 65–100; the n-body form with these terms in T. D. Moyer, "Formulation for observed
// and computed values of Deep Space Network data types for navigation", JPL, 2000.)
//
// As computed, with A = s G m_i / R³ (s the pair's switch: 0 for a pair that does not interact, whose R is
// then a finite stand-in), dv = D·v_i,
//   B = (4 G m_i + 5 G m_k) / R − v_k² − 2 v_i² + 4 v_k·v_i + (3/2) dv² / R²,   C = D·(4 v_k − 3 v_i),
//   a_k = (A / c²) ((v_k − v_i) C + B D) − A D,
// the pair's only division 1 / R. In OtoPairIn, gmS = s G m_i, gmSource = G m_i, gmK = G m_k, ic2 = 1 / c²,
// r2s = |D|² (or the stand-in) and R = √r2s; T is a double, or a vector of doubles for pairs side by side
// (one pair a lane).

#include <cmath>

template <typename T = double>
struct OtoPairIn {
    T Dx, Dy, Dz, r2s, R;
    T vix, viy, viz;  // source velocity
    T vkx, vky, vkz;  // receiver velocity
    T gmS, gmSource, gmK;
    double ic2;
};

// The pair (source i, receiver k) of the flat state s; gmS is 0 for a pair that does not interact, whose
// distance is then a finite stand-in.
template <typename Flat>
__attribute__((always_inline)) inline OtoPairIn<> OtoPairOf(const Flat& s, int i, int k, double gmS, double gmSource,
                                                          double gmK, double ic2)
{
    OtoPairIn<> p;
    p.Dx = s.x[k] - s.x[i];
    p.Dy = s.y[k] - s.y[i];
    p.Dz = s.z[k] - s.z[i];
    const double r2 = p.Dx * p.Dx + p.Dy * p.Dy + p.Dz * p.Dz;
    p.r2s = gmS != 0 ? r2 : 1.0;
    p.R = std::sqrt(p.r2s);
    p.vix = s.vx[i];
    p.viy = s.vy[i];
    p.viz = s.vz[i];
    p.vkx = s.vx[k];
    p.vky = s.vy[k];
    p.vkz = s.vz[k];
    p.gmS = gmS;
    p.gmSource = gmSource;
    p.gmK = gmK;
    p.ic2 = ic2;
    return p;
}

template <typename T>
__attribute__((always_inline)) inline void OtoPair(const OtoPairIn<T>& p, T& ax, T& ay, T& az)
{
    const T iR = 1 / p.R, iR2 = iR * iR;
    const T A = p.gmS * (iR2 * iR);
    const T dv = p.Dx * p.vix + p.Dy * p.viy + p.Dz * p.viz;
    const T B = (4 * p.gmSource + 5 * p.gmK) * iR - (p.vkx * p.vkx + p.vky * p.vky + p.vkz * p.vkz) -
                     2 * (p.vix * p.vix + p.viy * p.viy + p.viz * p.viz) +
                     4 * (p.vkx * p.vix + p.vky * p.viy + p.vkz * p.viz) + 1.5 * dv * dv * iR2;
    const T C = p.Dx * (4 * p.vkx - 3 * p.vix) + p.Dy * (4 * p.vky - 3 * p.viy) + p.Dz * (4 * p.vkz - 3 * p.viz);
    const T Ac = A * p.ic2;
    ax = Ac * ((p.vkx - p.vix) * C + B * p.Dx) - A * p.Dx;
    ay = Ac * ((p.vky - p.viy) * C + B * p.Dy) - A * p.Dy;
    az = Ac * ((p.vkz - p.viz) * C + B * p.Dz) - A * p.Dz;
}
