#pragma once
// Gravity-pressure factors: with the finite gravity speed on, the pull between two bodies depends on how
// the source's trace and the receiver move along the line that joins them. The formula is kodPgr (0 none,
// 2 Weber, 3 Gerber, 4 Gerber in closed form, 5 Liénard–Wiechert, 6 "Нурф", 7 "Vazivorud"; any other
// non-zero value leaves the pull as it is), with the coefficients k1 = kPgr1 and k2 = kPgr2.
//
// Pair tables as in the right-hand side (model/diffur.h): i the source, k the receiver, D = (DXrel,
// DYrel, DZrel)(i, k) from the trace to the receiver, R = Rik, c = Vgr, h = dT.
//
// Line-of-sight kinematics of a pair: every velocity component is projected on the direction D / R
// through the reference angle of its sign (AlfaVX 0 or pi, AlfaVY pi/2 or 3pi/2, BettaVZ +-pi/2) and the
// direction angles Alfaik (brought into (0, 2pi]) and Bettaik:
//   dVXi = |cos Bettaik| cos(AlfaVX(i) - Alfaik) |VXzap|, dVZi = cos(BettaVZ(i) - Bettaik) |VZzap| ...
// which is sgn(VX(i)) |VXzap| DX / R (sgn 1 for VX(i) >= 0, else -1): dVi (the trace) and dVk (the
// receiver) are the velocities' components along D, with the signs taken from the bodies' own stage
// velocities also for the trace. dRdt = dVk - dVi. The step works them out so, as dot products with D
// (model/diffur.cpp); the angle tables are filled only with the pair tables (DiffurWithTables).
//
// Scaled laws (F the Newtonian pull of the pair, Ve = c + dVi, v_b the stage speed of body b):
//   2  F (1 - k1 dRdt^2 / c^2 + k2 R d2Rdt2 / c^2)
//   3  F (1 - k1 dRdt^2 / Ve^2 + k2 R d2Rdt2 / Ve^2)
//   4  F Ve^2 (k1 dRdt^2 + Ve^2 + k2 R d2Rdt2 - 4 Ve dRdt) / (Ve - dRdt)^4
//   6  F (1 - k1 dVk / c) / (1 - k2 dVi / c)
//   7  F sqrt(c^2 + v_k^2 - 2 c dVk) / sqrt(c^2 + v_i^2 - 2 c dVi)
// and the components are rebuilt with the signs of the Newtonian ones (a negative pull repels).
// Liénard–Wiechert (5): Rzap = R - dVi R / c, Fik = -G m_i m_k / Rzap^3 / c^2 and
//   FXik = ((c^2 + k1 R dAi - Vzap^2) (DX - VXzap R / c) - Rzap R k2 AXsled) Fik     (flagLV = 0)
//   FXik = c^2 Fik (DX - VXzap R / c)                                                (flagLV = 1)
// with the trace velocity VXzap .., its length Vzap, the trace acceleration AXsled .. and its part dAi
// along the line; the exponent PowR plays no part.
//
// A pair that does not interact (PairOn = 0) keeps a pull of 0 under every law, and its kinematics are
// not worked out (bodies left out of a run may stand at one point).

// Reference angles AlfaVX, AlfaVY, BettaVZ of bodies 0..10 from the signs of VX, VY, VZ.
void PressureReferenceAngles();

// The direction angle of D brought into (0, 2pi] from its principal value (or pi/2, 3pi/2 when dx = 0).
double PressureAzimuth(double alfa, double dx, double dy);

// The angle differences dAlfaVXi .. dBettaVZk of pair (i, k) from the reference angles and Alfaik,
// Bettaik; the X and Y ones wrapped once into [-pi, pi].
void PressureAngleDifferences(int i, int k);

// The stage kinematics and the laws themselves are part of the right-hand side's source loop
// (model/diffur.cpp); with flagDRdt = 0 it takes dVi, dVk, dRdt, d2Rdt2 (and for Liénard–Wiechert the
// trace velocity, Vzap, AXsled and dAi) as the run loop's per-step kinematics left them.
