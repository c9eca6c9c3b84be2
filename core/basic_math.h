#pragma once
// The three ways the program takes a whole number from a real, and the range tests of its integer types.
//   Fix(x)  cuts toward zero:      Fix(-2.7) = -2
//   Int(x)  goes down (floor):     Int(-2.7) = -3
//   CInt(x) rounds to the nearest whole number, a half going to the even neighbour:
//           CInt(2.5) = 2, CInt(3.5) = 4, CInt(-2.5) = -2
// All three return the whole number as a double; storing it into an int16_t/int32_t is the caller's step,
// after FitsInt16/FitsInt32 (a value out of range is the caller's failure to report).

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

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

// CInt(x) stored into an integer type; false (and `out` unchanged) when it does not fit.
template <typename I>
bool CIntTo(double x, I& out)
{
    const double r = CInt(x);
    if (!std::isfinite(r) || r < std::numeric_limits<I>::min() || r > std::numeric_limits<I>::max())
        return false;
    out = static_cast<I>(r);
    return true;
}

// The longitude (degrees, 0..360) of a passage between the longitudes of two successive steps: their mean,
// taken across 0 when they lie more than half a turn apart, reduced to [0, 360).
inline double MeanLongitude(double previous, double current)
{
    double mean = (previous + current) / 2;
    if (std::fabs(current - previous) > 180)
        mean -= 180;
    if (mean < 0)
        mean += 360;
    if (mean >= 360)
        mean -= 360;
    return mean;
}

// A real written with a decimal point (an optional sign and exponent) taken whole from `text`, in any
// locale; false for anything else or for a value that is not finite.
inline bool ParseReal(std::string_view text, double& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
