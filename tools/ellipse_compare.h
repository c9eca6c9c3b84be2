#pragma once
// The Kepler ellipse against an eccentric circle (a simple eccentric, or an eccentric with an equant), both
// written as series to the second order in the eccentricity, with the same mean radius a and the same mean
// angular speed, seen from the focus O of the ellipse at the origin; x along the line of apsides. At t = 0
// both bodies are on the +x axis (the ellipse's aphelion).

struct EllipseCompare {
    // Settings of a run.
    double a = 0;          // semi-major axis and radius of the circles (any length unit)
    double e = 0;          // eccentricity of the ellipse
    double E = 0;          // eccentricity of the eccentric
    double W = 0;          // mean angular speed, rad per time unit
    bool equant = false;   // eccentric with an equant, else the simple eccentric

    // Fixed points of the run (Start): C1 centre of the ellipse, C2 centre of the eccentric circle, Q the
    // equant; b the semi-minor axis, the epicycle radius E a.
    double C1x = 0, C2x = 0, Qx = 0, b = 0, epicycle = 0;

    // Results of the last pass (Compute).
    double M = 0;                // mean angle W t, rad
    double lambda1 = 0, r1 = 0;  // ellipse: angle (rad, not reduced) and distance from O
    double lambda2 = 0, r2 = 0;  // eccentric: angle and distance
    double eqCentre = 0;         // the ellipse's bracketed term 2e sin M - 1.25 e^2 sin 2M
    double eqCentre2 = 0;        // the eccentric's bracketed term
    double P1x = 0, P1y = 0;     // the body on the ellipse
    double P2x = 0, P2y = 0;     // the body on the eccentric
    double P3x = 0, P3y = 0;     // the mean point a (cos M, sin M): the epicycle's centre (simple eccentric)
    double P4x = 0, P4y = 0;     // the mean point seen from the equant (E a + a cos M, a sin M)

    // The fixed points from a, e, E and the model.
    void Start();
    // Positions at time t (the unit of W).
    void Compute(double t);
    double difAlfa() const { return lambda1 - lambda2; }
    double difR() const { return r1 - r2; }
};
