/*
 * Places two bodies at the same mean angle, one on an ellipse and one on an eccentric circle;
 * Compute reads only the settings, not the points from Start.
 */
#include "tools/ellipse_compare.h"

#include <cmath>

void EllipseCompare::Start()
{
    C1x = e * a;
    C2x = equant ? E * a / 2 : E * a;
    Qx = E * a;
    b = a * std::sqrt(1 - e * e);
    epicycle = E * a;
}

void EllipseCompare::Compute(double t)
{
    M = W * t;
    const double s1 = std::sin(M), s2 = std::sin(2 * M), c1 = std::cos(M), c2 = std::cos(2 * M);

    eqCentre = 2 * e * s1 - 1.25 * e * e * s2;
    // The term is subtracted because M counts from aphelion, where the body is slowest and falls
    // behind the mean angle; at M = 0, r1 is a (1 + e).
    lambda1 = M - eqCentre;
    r1 = a * (1 + e * e / 2 + e * c1 - (e * e / 2) * c2);
    P1x = r1 * std::cos(lambda1);
    P1y = r1 * std::sin(lambda1);

    if (!equant) {
        eqCentre2 = E * s1 - (E * E / 2) * s2;
        r2 = a * (1 + E * E / 4 + E * c1 - (E * E / 4) * c2);
        P3x = a * c1;
        P3y = a * s1;
    } else {
        eqCentre2 = E * s1 - (E * E / 4) * s2;
        r2 = a * (1 + 3 * E * E / 16 + (E / 2) * c1 - (3 * E * E / 16) * c2);
        P4x = E * a + a * c1;
        P4y = a * s1;
    }
    lambda2 = M - eqCentre2;
    P2x = r2 * std::cos(lambda2);
    P2y = r2 * std::sin(lambda2);
}
