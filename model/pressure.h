#pragma once
// The angles of the gravity-pressure laws' pair kinematics. The laws themselves, their codes kodPgr and
// coefficients are model/pressure_laws.h; the stages work out what they take of each pair in
// model/law_stages.inc and the run loop's kinematics after each step in model/pressure_kinematics.h.
//
// Pair tables as in the right-hand side (model/diffur.h): i the source, k the receiver, D = (DXrel,
// DYrel, DZrel)(i, k) from the trace to the receiver, R = Rik.
//
// Line-of-sight kinematics of a pair: every velocity component is projected on the direction D / R
// through the reference angle of its sign (AlfaVX 0 or pi, AlfaVY pi/2 or 3pi/2, BettaVZ +-pi/2) and the
// direction angles Alfaik (brought into (0, 2pi]) and Bettaik:
//   dVXi = |cos Bettaik| cos(AlfaVX(i) - Alfaik) |VXzap|, dVZi = cos(BettaVZ(i) - Bettaik) |VZzap| ...
// which is sgn(VX(i)) |VXzap| DX / R (sgn 1 for VX(i) >= 0, else -1): dVi (the trace) and dVk (the
// receiver) are the velocities' components along D, with the signs taken from the bodies' own stage
// velocities also for the trace. dRdt = dVk - dVi. The step works them out so, as dot products with D;
// the angle tables are filled only with the pair tables (DiffurWithTables).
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
