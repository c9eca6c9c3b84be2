#pragma once
// Dates carried through time by loops that step.
//
// A loop that adds every step to its date, JD := JD + h/u, rounds at every addition. Near JD 2.4e6 one
// unit in the last place of a date is 4.7e-10 d = 4.0e-5 s, and a step of 3.6 s is rounded by up to half
// of that, in the same direction step after step: over the millions of fine steps of a long run the date
// drifts by minutes. A loop therefore keeps the time it has stepped,
//   t = Σ h_k            (in the loop's own unit of time: s, or days)
// exactly, as an unevaluated sum hi + lo of two doubles (each addition error-free by the two-sum of
// Møller and Knuth: hi is the sum rounded at every addition, as a naive sum would hold it, and lo gathers
// what those roundings dropped), and forms its date from it in one rounding,
//   JD = JD0 + t / u     (u the loop's units per day: sekD = 86400 for seconds, 1 for days),
// so that after any number of steps the date is within about one unit in its last place of the exact one.
// A loop that checks whether the next step would take it past a bound uses After, the same formula.
//
// A loop whose clock is kept in the unit of its steps (a model time in seconds from 0, a time in days)
// steps that clock as its date with u = 1. A loop that carries a calendar date (year, month and the day
// of the month with its fraction) steps the day as its date, with u = 1, and when the day has been rolled
// over into later months takes the whole days of those months off the count with Roll:
//   day = day0 + t - Σ D_m   (D_m the lengths of the months rolled over, whole days, taken off exactly).

#include <cmath>

// An error-free running sum: the exact sum of every term added is hi + lo (as long as nothing overflows).
struct ExactSum {
    double hi = 0;  // the sum rounded at every addition
    double lo = 0;  // what those roundings dropped

    void Add(double x)
    {
        const double s = hi + x;
        const double xPart = s - hi;  // the part of x that went into s
        lo += (hi - (s - xPart)) + (x - xPart);
        hi = s;
    }
    double Value() const { return hi + lo; }
    friend bool operator==(const ExactSum&, const ExactSum&) = default;
};

// A date moved by exact steps from the date it was set to. A loop that does not own its date outright
// hands Step the date as it finds it: a date that differs from the one Step last gave was set anew from
// outside (a new start), and the count begins again there.
struct SteppedDate {
    double jd0 = 0;   // the date the steps are counted from
    ExactSum t;       // the time stepped since, in the loop's unit
    double last = 0;  // the date last given

    // Counting begins at `jd`.
    void Start(double jd)
    {
        jd0 = last = jd;
        t = {};
    }
    // The date after a step of h (signed: a step back in time is negative), from the date `now` as found.
    double Step(double now, double h, double unitsPerDay)
    {
        if (!(now == last)) Start(now);
        t.Add(h);
        last = jd0 + t.Value() / unitsPerDay;
        return last;
    }
    // The date moved back by `units` (a whole number of the loop's units: the days of the months a calendar
    // day has been rolled over), exactly; the count goes on from the date so given.
    double Roll(double units, double unitsPerDay)
    {
        t.Add(-units);
        last = jd0 + t.Value() / unitsPerDay;
        return last;
    }
    // The date that Step(now, h, unitsPerDay) would give, without stepping.
    double After(double now, double h, double unitsPerDay) const
    {
        SteppedDate next = *this;
        return next.Step(now, h, unitsPerDay);
    }
    friend bool operator==(const SteppedDate&, const SteppedDate&) = default;
};
