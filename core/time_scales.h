#pragma once
// Time scales: ET - UT in seconds, and Greenwich mean sidereal time.
//
// A date typed in universal time is moved to ephemeris time by setting Main.JD to it and adding
// (ET - UT)/86400 days. The routines use the shared scratch variables Tts, UTts, T2000b and Nobj2
// (do not call them inside a loop over Nobj2); they never touch the clock of a model run (Tmod, Trk),
// so a date conversion in one window cannot move a stopped run's clock.

#include <cstdint>

// The quadratic law of Jones (1939) at Main.JD: 24.35 + 72.32 T + 29.95 T^2 seconds, T in Julian
// centuries from JD1900 (left in Tts).
double DeltaT1900();

// The piecewise law at Main.JD, T in Julian centuries from JD2000 (left in T2000b): the Jones law
// before 1700, 10.4 s from 1700 to 1825, cubics over the quarter centuries 1825..2000 (each including
// its end), and 65.97 + 90 T after 2000. The span number (-7 for 1825..1850 up to -1 for 1975..2000,
// 0 after 2000, below -7 where no cubic applies) is left in Nobj2 and the time within the span in
// Tts (before 1700 Tts holds the T of the Jones law instead).
double DeltaT();

// The two laws of the ET-UT window: kind 1 is ET1 - UT (moves the bodies), kind 2 is ET2 - UT (turns
// the Earth). Each law is the column `kind` of Stat.XlawDT: rows 0, 1, 2 hold a (s), b (s per
// century), c (s per century^2) and row 4 the mode; its epoch is T01 or T02.
//   mode 1 or -1:  mode * (a + b t + c t^2), t = (jd - epoch) / 36525;
//   |mode| > 1:    sign(mode) * DeltaT() evaluated at Main.JD (the caller keeps JD = jd);
//   |mode| < 1, or any other kind: 0.
// The laws have their own table, so a plan built into Xplan never changes them.
double DeltaTFit(int16_t kind, const double& jd);

// Greenwich mean sidereal time in hours (IAU 1982 expression), not reduced to 0..24, for the
// modified Julian date mjd (JD - 2400000.5) of universal time. Leaves the UT hours of the day in UTts
// and the Julian centuries from J2000 at 0 h of the day in Tts. The day is cut toward zero, so for
// a negative mjd it is counted from the following midnight with negative UT; after reduction to
// 0..24 h the result is the same.
double SiderealTime(const double& mjd);
