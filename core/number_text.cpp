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

// The 15 significant digits of |x| (x finite, not zero) as NumText writes them, and the exponent of the
// first: |x| = d1.d2d3...d15 * 10^exponent.
std::string digits15(double x, int& exponent) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(x), std::chars_format::scientific, 14);
    *res.ptr = '\0';
    const char* e = std::strchr(buf, 'e');
    exponent = std::atoi(e + 1);
    return std::string(1, buf[0]) + std::string(static_cast<const char*>(buf + 2), e);
}

// x rounded to `n` significant digits, or to `n` decimals, a half away from zero on its 15 significant digits.
double rounded(double x, int n, bool significant) {
    if (x == 0) return 0.0;
    if (!std::isfinite(x)) return x;
    int exponent = 0;
    const std::string digits = digits15(x, exponent);
    const int kept = significant ? n : exponent + 1 + n;  // how many of the digits stay
    if (kept >= int(digits.size())) return x;
    if (kept < 0) return 0.0;
    std::string d = digits.substr(0, std::size_t(kept));
    if (digits[std::size_t(kept)] >= '5') {
        std::size_t i = d.size();
        while (i > 0 && d[i - 1] == '9') d[--i] = '0';
        if (i == 0)
            d.insert(d.begin(), '1');  // 9.99 -> 10.0: one digit more, the same unit of the last
        else
            ++d[i - 1];
    }
    if (d.find_first_not_of('0') == std::string::npos) return 0.0;  // also for a negative x: never -0
    // The kept digits as a whole number times the unit of the last of them.
    const std::string text = (x < 0 ? "-" : "") + d + 'e' + std::to_string(exponent + 1 - kept);
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

double RoundDecimals(double x, int decimals) { return rounded(x, decimals, false); }

double RoundSignificant(double x, int digits) { return rounded(x, digits, true); }

bool ShowsFewDigits(double x, int decimals) {
    if (x == 0 || !std::isfinite(x)) return false;
    char buf[32];
    int exponent = 0;
    scientific12(x, buf, exponent);
    return exponent < 3 - decimals;
}

double ShownRound(double x, int decimals) {
    return ShowsFewDigits(x, decimals) ? RoundSignificant(x, 4) : RoundDecimals(x, decimals);
}

std::string RoundText(double x, int decimals) { return NumText(ShownRound(x, decimals)); }

int ErrorDecimals(double error) {
    if (error == 0 || !std::isfinite(error)) return -1;
    int exponent = 0;
    digits15(error, exponent);
    return std::max(0, 2 - exponent);
}

double RoundToError(double x, double error) {
    const int decimals = ErrorDecimals(error);
    if (decimals < 0) return x;
    const double r = RoundDecimals(x, decimals);
    return r == 0 && x != 0 && std::isfinite(x) ? RoundSignificant(x, 2) : r;
}

double ScaledInt(double v, double scale) {
    const double x = v * scale;
    const double r = std::nearbyint(x);
    if (std::fabs(x - r) <= 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(x)))
        return r;
    return std::trunc(x);
}
