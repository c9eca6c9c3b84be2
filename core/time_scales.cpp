#include "core/time_scales.h"

#include <cmath>
#include <cstdint>

#include "core/main_state.h"
#include "core/stat_state.h"

namespace {

constexpr double kDaysPerCentury = 36525;

// Cubics a + b t + c t^2 + d t^3 of the quarter centuries 1825..2000, by span number -7..-1;
// t in centuries since the start of the span.
constexpr double kSpans[7][4] = {
    {10.4, -80.8, 413.9, -572.3},    // 1825..1850
    {6.6, 46.3, -358.4, 18.8},       // 1850..1875
    {-3.9, -10.8, -166.2, 867.4},    // 1875..1900
    {-2.6, 114.1, 327.5, -1467.4},   // 1900..1925
    {24.2, -6.3, -8.2, 483.4},       // 1925..1950
    {29.3, 32.5, -3.8, 550.7},       // 1950..1975
    {45.3, 130.5, -570.5, 1516.7},   // 1975..2000
};

}  // namespace

double DeltaT1900() {
    const double t = (Main.JD - Main.JD1900) / kDaysPerCentury;
    Main.Tts = t;
    return 24.35 + 72.32 * t + 29.95 * t * t;
}

double DeltaT() {
    const double t2000 = (Main.JD - Main.JD2000) / kDaysPerCentury;
    Main.T2000b = t2000;

    // Span number: Fix(T / 0.25) - 1 up to J2000, 0 after it. Far in the past it only has to stay
    // below -7, so it is held at the smallest 16-bit value there.
    double span = 0;
    if (t2000 <= 0) span = std::fmax(std::trunc(t2000 / 0.25) - 1, INT16_MIN);
    Main.Nobj2 = static_cast<int16_t>(span);

    if (t2000 < -3) return DeltaT1900();

    const double t = t2000 - 0.25 * span;
    Main.Tts = t;
    if (span < -7) return 10.4;
    if (span >= 0) return 65.97 + 90 * t2000;
    const double* k = kSpans[static_cast<int>(span) + 7];
    return k[0] + t * (k[1] + t * (k[2] + t * k[3]));
}

double DeltaTFit(int16_t kind, const double& jd) {
    if (kind != 1 && kind != 2) return 0;
    const double mode = Stat.XlawDT(4, kind);
    if (std::fabs(mode) > 1) return std::copysign(1.0, mode) * DeltaT();
    if (std::fabs(mode) == 1) {
        const double a = Stat.XlawDT(0, kind);
        const double b = Stat.XlawDT(1, kind);
        const double c = Stat.XlawDT(2, kind);
        const double epoch = kind == 1 ? Main.T01 : Main.T02;
        const double t = (jd - epoch) / kDaysPerCentury;
        return mode * (a + b * t + c * t * t);
    }
    return 0;
}

double SiderealTime(const double& mjd) {
    const double day = std::trunc(mjd);
    const double ut = (mjd - day) * 24;
    const double t = (day - 51544.5) / kDaysPerCentury;
    Main.UTts = ut;
    Main.Tts = t;
    return 6.697374558 + 1.0027379093 * ut + (8640184.812866 * t + 0.093104 * t * t - 0.0000062 * t * t * t) / 3600;
}
