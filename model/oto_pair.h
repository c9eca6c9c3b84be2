#pragma once
#include <cmath>
// The first post-Newtonian acceleration that a source gives a receiver (harmonic coordinates, the two-body
// form of the Einstein-Infeld-Hoffmann equations, c the gravity speed), shared by the step's pair loop and
// the pair tables so that both give the same numbers.
//
// D = receiver - source, r2s = |D|^2, R = sqrt(r2s), gmS = s G m_source (0 for a pair that does not
// interact), gmK = G m_receiver, ic2 = 1 / c^2; the result goes into (ax, ay, az). The pair's only
// division is 1 / R. T is a double, or a vector of doubles for pairs side by side (one pair a lane).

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
