#include "core/number_text.h"

#include <charconv>
#include <cmath>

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

std::string CutText(double x, int decimals) { return NumText(CutDec(x, decimals)); }
