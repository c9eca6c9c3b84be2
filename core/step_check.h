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
//   JD + h/u is a date that the calendar converts (JDConvertible, core/calendar.h).
// A loop whose clock carries no date and starts at 0 asks instead that the clock moves through the span its
// work needs (StepMovesThrough): a step lost there would leave the clock frozen before that span is passed;
// one that counts days of its own (StepMovesSpan) asks that of its first day, and that (t + h)/u, read as
// days from JD 0, stays a span of days that the calendar carries.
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

// Whether a step of h moves a clock that has to run through a span s (in the clock's unit, s ≥ 0) from t:
// the clock moves at t and at |t| + s. A loop whose clock starts at 0 and carries no date tests its step
// against the span its work needs (one revolution of the orbit it follows): a step that stops moving the
// clock before that span is passed leaves the loop spinning as surely as one lost at t.
inline bool StepMovesThrough(double t, double h, double span)
{
    return StepMoves(t, h) && std::isfinite(span) && StepMoves(std::fabs(t) + std::fabs(span), h);
}

// Whether a step of h moves the clock t of a loop that counts its time from 0 in units of which unitsPerDay
// make a day, through its first day, and keeps the time within the span of days that the calendar carries.
inline bool StepMovesSpan(double t, double h, double unitsPerDay)
{
    return unitsPerDay > 0 && StepMovesThrough(t, h, unitsPerDay) && JDConvertible((t + h) / unitsPerDay);
}
