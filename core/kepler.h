#pragma once
// Kepler's equation and state vectors: mean orbit elements of body Main.Nobj to its position and
// velocity relative to its central body, in the frame of the elements (X toward the equinox, Z
// toward the ecliptic pole). Allocates nothing.

// Fractional part of x in 0 <= f < 1.
double Frac(double x);
// x - Fix(x): the fractional part with the sign of x.
double FracSigned(double x);

// Position of body Nobj from AlfaL, AlfaP0, AlfaU0, Betta0, Eks0, R0sr. Solves Kepler's equation
// by fixed-point iteration from E = M (tolerance EpsKepler = 1e-10, at most 99 steps; the iterates
// go into Ekep, E into Eanom) and writes Msr, Vanom, Uarg, Rv, X, Y, Z of the body.
// Cnt is the step at which the iteration reached the tolerance, or 100 when the 99th step still
// moved by more than the tolerance (the 99th iterate is then used, as for every such case).
// Returns false, writing nothing, when the orbit is not an ellipse (|e| >= 1 or e not a number)
// or Nobj is not a body 0..13; the caller reports the failure.
bool ElemToPos();

// Velocity of body Nobj right after its ElemToPos. The centre is the Sun (Ncentr = 0) or, while
// kodMoon = 1, the Earth alone (Ncentr = 13); the central mass mPl(12) is mPl(Ncentr), plus
// mPl(Nobj) when kodBary = 1, or mPl(Ncentr)^3 / (mPl(Nobj) + mPl(Ncentr))^2 when kodBary = 2.
// Writes Ncentr, mPl(12), Psr, Vr, Vt and VX, VY, VZ of the body.
// Returns false when Nobj is not a body 0..13, or when the orbit gives no real speed (an
// eccentricity of 1 or more, a zero semi-major axis, a negative or undefined gamma x mass / p);
// the speeds and the velocity are then left as they were.
bool ElemToVel();
