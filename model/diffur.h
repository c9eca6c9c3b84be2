#pragma once
// The right-hand side of the classic equations of motion: Newton's pull between every pair of the
// bodies 0..10 with the distance raised to the exponent PowR and, while the finite gravity speed is on,
// the attracting body taken at its retarded position (its trace) as the receiver sees it.
//
// Protocol: the run loop puts the stage state into Main.Yint (0..10 x, 11..21 y, 22..32 z, 33..43 vx,
// 44..54 vy, 55..65 vz), the stage offset into Main.dTstage and the stage time into Main.Trk, and calls
// Diffur(); the derivative comes back in Main.Fint (velocities in 0..32, accelerations in 33..65).
// Diffur also leaves the stage state in Main.X .. Main.VZ of bodies 0..10.
//
// Settings read at every call: kodVgr (finite gravity speed on), kodDX (0 none, 1 by the velocity,
// 2 by the velocity and the kept acceleration AX..AZ, 3 from the stored history XDX3..ZDX3), PowR,
// Vgr, gamma, mPl, PairOn(source, receiver), dT0, Tshift, N1, N2 and RunSw.testText.
//
// Pair tables (i the source, k the receiver): DXrel, DYrel, DZrel (receiver minus trace), RoRel, Rik,
// Tik = Rik / Vgr, Fik (N), Alfaik, Bettaik, FXik, FYik, FZik (the pull on k by i). They are written in
// full whenever something reads them during a run: while "текст теста" is ticked (the test lines, the
// snapshot and the test display) and while a gravity-pressure law is on. Otherwise the pull is summed
// straight into the accelerations in vector form, G m D / R^3, which differs from the tabled form only
// in round-off (and the plain Newtonian case takes each pair once for both of its bodies).
//
// Retardation (finite speed on, kodDX 1..3) makes two passes: each pair takes its travel time from the
// instantaneous distance, finds the trace, and takes the travel time of that separation into the second
// pass; the pull uses the separation of the second pass. With a gravity speed of 0 (allowed only while
// the finite speed is off) the travel times are 0.
//
// The stored history of DX3: column n of XDX3..ZDX3 (body, n) is the position of the body at model
// time Tshift - n * dT0, in the same frame as the current positions (the run loop keeps it so). The
// trace of a source at travel time T, seen at stage time Trk = Tmod + dTstage, with s = Trk - Tshift:
//   T <= s: on the straight line between the newest stored point and the stage position;
//   s < T <= kmax * dT0 + s (kmax + 1 the columns of the history): interpolated linearly between the
//     two stored points around Trk - T (a time on a stored point takes that point);
//   beyond the history, or with no history prepared: the DX2 formula.

// The right-hand side; takes the path with full pair tables by itself when a reader needs them.
void Diffur();

// Diffur with every pair table, angle and test line written, as while "текст теста" is ticked.
void DiffurWithTables();
