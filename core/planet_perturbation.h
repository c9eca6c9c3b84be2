#pragma once
// The periodic perturbations in longitude of Mercury .. Mars (bodies 1..4), each by two other planets, that
// the reduction of observations and the sky simulator add to the longitude an element theory gives:
//   Δλ = c1 sin(M − 2D) + c2 sin 2D + c3 sin D + c4 sin M′ + c5 sin(2D − 2M) + c6 sin(2D − M − M′)
//        + c7 sin(M + 2D) + c8 sin(M′ − 2D)                                                   (degrees)
//   M = λ − ϖ    the mean anomaly of the planet,
//   M′ = λ′ − ϖ′ that of the perturbing planet,
//   D = λ − λ′   the difference of their mean longitudes,
// with λ = AlfaL and ϖ = AlfaP0 of the elements in memory (radians, each taken into one turn, the differences
// into [0°, 360°)) and the coefficients c1..c8 in degrees.

// Δλ of planet b by planet p (both slots 0..13) with the coefficients KvozPl(row, first + 1 .. first + 8).
double PlanetPerturbation(int b, int p, int row, int first);
