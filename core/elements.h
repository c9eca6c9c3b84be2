#pragma once
// Element theories: mean orbit elements of one body for one date.
//
// Every routine works on the body Main.Nobj (1..9 Mercury .. Pluto, 3 the Earth or the Earth-Moon
// barycentre, 11 the Moon) at the Julian date Main.JD, and writes RsrAU (where the theory gives the
// axis in astronomical units), R0sr, Eks0, Betta0, AlfaL, AlfaP0, AlfaU0 and W0sr of that body
// (radians, metres, radians per second). Each also sets Lae to the astronomical unit and leaves the
// time argument of its theory, in Julian centuries, in Tcy. Any other body number (0, 10, 12 ...)
// changes nothing but Tcy and Lae. Call the mass routine of the same set first.
// Angles are not reduced to one turn.

// New0: Newcomb's mean elements (ecliptic and equinox of date), centuries from JD1900; the Moon
// from Brown's theory.
void ElemNew0();
// JPL0: JPL's approximate mean elements (ecliptic and equinox of J2000), centuries from J2000; the
// Moon from Meeus's mean elements of date (follow the Moon's call with PrecMoonElem).
void ElemJPL0();
// Dox0: the workbench's own elements of Mercury .. Mars and the Moon; Jupiter .. Pluto as JPL0.
void ElemDox0();
// Dox0+: Dox0 with another row for the Earth.
void ElemDox0Plus();
// Refers the Moon's JPL0 elements (slot 11) from the mean equinox of JD to that of J2000 with the
// IAU 1976 general precession in longitude. Writes T2000, T2000b, Tcy, Pprec (radians) and
// AlfaL, AlfaU0, AlfaP0, W0sr of body 11. Call it once, right after the Moon's ElemJPL0.
void PrecMoonElem();
