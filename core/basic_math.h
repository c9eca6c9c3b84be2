#pragma once
// The three ways the program takes a whole number from a real, and the range tests of its integer types.
//   Fix(x)  cuts toward zero:      Fix(-2.7) = -2
//   Int(x)  goes down (floor):     Int(-2.7) = -3
//   CInt(x) rounds to the nearest whole number, a half going to the even neighbour:
//           CInt(2.5) = 2, CInt(3.5) = 4, CInt(-2.5) = -2
// All three return the whole number as a double; storing it into an int16_t/int32_t is the caller's step,
// after FitsInt16/FitsInt32 (a value out of range is the caller's failure to report).

#include <cmath>
#include <cstdint>

inline double Fix(double x) { return std::trunc(x); }

inline double Int(double x) { return std::floor(x); }

inline double CInt(double x)
{
    const double r = std::round(x);  // halves away from zero
    if (std::fabs(x - std::trunc(x)) == 0.5 && std::fmod(r, 2.0) != 0.0)
        return r - std::copysign(1.0, x);  // a half goes to the even neighbour
    return r;
}

inline bool FitsInt16(double x) { return std::isfinite(x) && x >= INT16_MIN && x <= INT16_MAX; }

inline bool FitsInt32(double x) { return std::isfinite(x) && x >= INT32_MIN && x <= INT32_MAX; }
