#pragma once
// The Moon's place from a short trigonometric series, and its main periodic perturbations.

// Geocentric ecliptic longitude LamB(11) and latitude BetB(11) of the Moon (degrees, mean equinox of date)
// and its distance Rik(3, 11) in metres, for T Julian centuries from J2000; also leaves the Moon's mean
// elements in AlfaL, AlfaU0, AlfaP0, Eks0, R0sr, Betta0 and W0sr at index 11.
void MoonShort(double T);

// Adds the Moon's periodic terms with the coefficients KvozL (degrees) to LamB(11) and BetB(11); the
// arguments come from the mean elements of the Moon (index 11) and of the Earth (index 3).
void MoonPerturb();
