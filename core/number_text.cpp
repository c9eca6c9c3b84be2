#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

std::string NumText(double x) {
    if (x == 0) return "0";  // also negative zero
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    for (char& c : s) {
        if (c == '.') c = ',';
        else if (c == 'e') c = 'E';
    }
    return s;
}

double CutDec(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::trunc(x * scale) / scale;
}

namespace {

// x in its 12-digit scientific form, "-d.dddddddddde-XX", into buf (a computed value within rounding error
// of a round number is taken as that number); its length, and the exponent of its leading digit.
int scientific12(double x, char (&buf)[32], int& exponent) {
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 11);
    *res.ptr = '\0';
    exponent = std::atoi(std::strchr(buf, 'e') + 1);
    return int(res.ptr - buf);
}

}  // namespace

bool ShowsFewDigits(double x, int decimals) {
    if (x == 0 || !std::isfinite(x)) return false;
    char buf[32];
    int exponent = 0;
    scientific12(x, buf, exponent);
    return exponent < 3 - decimals;
}

double CutSignificant(double x, int digits) {
    if (x == 0 || !std::isfinite(x) || digits >= 12) return x;
    char buf[32];
    int exponent = 0;
    std::string s(buf, std::size_t(scientific12(x, buf, exponent)));
    const std::size_t point = s.find('.'), e = s.find('e');
    // The leading digit and digits - 1 after the point, then the exponent.
    s = s.substr(0, point + std::size_t(digits > 1 ? digits : 0)) + s.substr(e);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double ShownCut(double x, int decimals, double cut) {
    return ShowsFewDigits(x, decimals) ? CutSignificant(x, 4) : cut;
}

double ShownCut(double x, int decimals) { return ShownCut(x, decimals, CutDec(x, decimals)); }

std::string CutText(double x, int decimals) { return NumText(ShownCut(x, decimals)); }

double ScaledInt(double v, double scale) {
    const double x = v * scale;
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) <= 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(x)))
        return r;
    return std::trunc(x);
}

double ShownScaled(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return ShownCut(v, decimals, ScaledInt(v, scale) / scale);
}
