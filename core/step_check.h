#pragma once
// Whether a loop that steps through time can make its step: the one test every loop of the workbench
// makes of its step, before its first step and wherever it reads its settings again.
//
// A loop's clock t (in the loop's own unit: seconds of model time, or days) moves by its step h. The step
// can work when
//   h is a finite number other than zero,
//   t + h ≠ t                  (the clock moves: a step below half a unit in the last place of t is lost),
// and, for a loop that also carries a Julian date JD (in days; u the loop's units per day),
//   JD + h/u ≠ JD              (the date moves),
//   JD + h/u is a date that the calendar converts (JDConvertible, core/calendar.h);
// and, for a loop whose clock counts its time from 0 and carries no date of its own (u its units per day),
//   t' + h ≠ t' for every |t'| ≤ max(|t|, u)   (the step still moves the clock once it has run a day: a step
//                                             lost there would leave the clock frozen before its first day),
//   (t + h)/u, read as days from JD 0, is a date that the calendar converts (the time stays a span of days
//                                             that the calendar carries).
// A step that fails any of these would leave the loop spinning with its clock frozen, or would carry its
// date out of the calendar; the loop refuses it with its window's own wrong-data message.

#include <cmath>

#include "core/calendar.h"

// Whether a step of h moves the clock t.
inline bool StepMoves(double t, double h)
{
    return std::isfinite(h) && h != 0 && std::isfinite(t) && t + h != t;
}

// Whether a step of h (in units of which unitsPerDay make a day) moves the clock t and the Julian date jd,
// and keeps the date within the calendar.
inline bool StepMovesDate(double t, double jd, double h, double unitsPerDay)
{
    if (!StepMoves(t, h) || !(unitsPerDay > 0)) return false;
    const double next = jd + h / unitsPerDay;
    return next != jd && JDConvertible(jd) && JDConvertible(next);
}

// Whether a step of h moves the clock t of a loop that counts its time from 0 and carries no date (in units of
// which unitsPerDay make a day), also once the clock has run a day, and keeps the time within the span of
// days that the calendar carries.
inline bool StepMovesSpan(double t, double h, double unitsPerDay)
{
    if (!StepMoves(t, h) || !(unitsPerDay > 0)) return false;
    const double day = std::fabs(t) > unitsPerDay ? std::fabs(t) : unitsPerDay;
    return StepMoves(day, h) && JDConvertible((t + h) / unitsPerDay);
}
