#pragma once
// The first post-Newtonian acceleration that a source gives a receiver (harmonic coordinates, the two-body
// form of the Einstein-Infeld-Hoffmann equations, c the gravity speed), shared by the step's pair loop and
// the pair tables so that both give the same numbers.
//
// D = receiver - source, r2s = |D|^2, R = sqrt(r2s), gmS = s G m_source (0 for a pair that does not
// interact), gmK = G m_receiver; the result goes into (ax, ay, az).

struct OtoPairIn {
    double Dx, Dy, Dz, r2s, R;
    double vix, viy, viz;  // source velocity
    double vkx, vky, vkz;  // receiver velocity
    double gmS, gmSource, gmK, c2;
};

__attribute__((always_inline)) inline void OtoPair(const OtoPairIn& p, double& ax, double& ay, double& az)
{
    const double A = p.gmS / (p.r2s * p.R);
    const double dv = p.Dx * p.vix + p.Dy * p.viy + p.Dz * p.viz;
    const double B = (4 * p.gmSource + 5 * p.gmK) / p.R - (p.vkx * p.vkx + p.vky * p.vky + p.vkz * p.vkz) -
                     2 * (p.vix * p.vix + p.viy * p.viy + p.viz * p.viz) +
                     4 * (p.vkx * p.vix + p.vky * p.viy + p.vkz * p.viz) + 1.5 * dv * dv / p.r2s;
    const double C = p.Dx * (4 * p.vkx - 3 * p.vix) + p.Dy * (4 * p.vky - 3 * p.viy) + p.Dz * (4 * p.vkz - 3 * p.viz);
    const double Ac = A / p.c2;
    ax = Ac * ((p.vkx - p.vix) * C + B * p.Dx) - A * p.Dx;
    ay = Ac * ((p.vky - p.viy) * C + B * p.Dy) - A * p.Dy;
    az = Ac * ((p.vkz - p.viz) * C + B * p.Dz) - A * p.Dz;
}
