/*
 * Reads the first fifteen lines of a plan experiment file into a record, writes the whole file
 * from such a record, and fills a record with starting values for a body. The reader parses fixed
 * lines by their index, while the writer takes the runs, responses and regression coefficients
 * from the shared Stat tables. Each scale used in reading has its inverse in writing, so the two
 * must be changed together. The template works through Main: it sets the body number, has the
 * elements computed, then picks the entries of that body.
 */
#include "core/obs_plan_file.h"

#include "core/basic_math.h"
#include "core/elements.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"

#include <cmath>

namespace {

constexpr std::size_t kZone = 14;

// The lines of the text without their line ends (CR LF, LF or CR).
std::vector<std::string_view> SplitLines(std::string_view text, std::size_t wanted) {
    // The views point into `text`, which must outlive them. An empty line gives an empty view, and
    // a line end at the close of the text adds no further line.
    std::vector<std::string_view> lines;
    std::size_t i = 0;
    while (i < text.size() && lines.size() < wanted) {
        std::size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        lines.push_back(text.substr(i, j - i));
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') ++j;
        i = j;
    }
    return lines;
}

// Exactly `count` numbers separated by blanks, tabs or commas.
bool Numbers(std::string_view line, std::size_t count, double* out) {
    // A run of separators counts as one. Since the comma separates, "2,5" reads as the two numbers
    // 2 and 5. On false, `out` may already hold the numbers before the bad one.
    std::size_t n = 0, i = 0;
    auto sep = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    while (i < line.size()) {
        while (i < line.size() && sep(line[i])) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !sep(line[j])) ++j;
        double v = 0;
        // The count is tested before the store, so a surplus number ends the reading instead of
        // running past `out`.
        if (n >= count || !ParseReal(line.substr(i, j - i), v)) return false;
        out[n++] = v;
        i = j;
    }
    return n == count;
}

bool WholeInt32(double v, int32_t& out) {
    // The range test must precede the cast, because converting a double outside the int32_t range
    // is undefined.
    if (!FitsInt32(v) || v != std::trunc(v)) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

std::string PrintWhole(double v) {
    // A number of 10^15 or more takes the exponent form, written with a point: a decimal comma would split
    // it into two items, and the line would no longer read.
    std::string t = NumText(v);
    for (char& c : t)
        if (c == ',') c = '.';
    return v < 0 ? t + " " : " " + t + " ";
}

std::string ZoneJoin(const std::vector<std::string>& items) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Pads to the next zone edge: 5 characters get 9 blanks, and a line that ends exactly on
        // an edge, at 14, gets a whole zone of 14.
        if (i > 0) line.append((line.size() / kZone + 1) * kZone - line.size(), ' ');
        line += items[i];
    }
    return line;
}

bool ParseObsPlanFile(std::string_view text, ObsPlanValues& out) {
    const std::vector<std::string_view> lines = SplitLines(text, 15);
    if (lines.size() < 15) return false;
    // Works on a copy, so that a failure at a later line leaves `out` unchanged.
    ObsPlanValues v = out;
    v.title = std::string(lines[0]);
    double n[5];
    if (!Numbers(lines[2], 5, n)) return false;
    v.Den0 = n[0] / 1e6;
    if (!WholeInt32(n[1], v.Mes0) || !WholeInt32(n[2], v.God0) || !WholeInt32(n[3], v.GodEnd)) return false;
    v.JDsr = n[4] / 1e6;
    for (int i = 1; i <= 9; ++i) {
        if (!Numbers(lines[3 + i], 5, n)) return false;
        // Each row is first read at the scale 1e6 and corrected after the loop: 149600000 in row 1
        // becomes 149.6 here and 1.496e11 m there. The position of the line decides the row; its
        // printed number n[0] is not used.
        v.X0f[i] = n[1] / 1e6;
        v.dXf[i] = n[2] / 1e6;
        v.Xopt[i] = n[3] / 1e6;
        v.XoptN[i] = n[4] / 1e6;
    }
    // Row 1 in km, to metres; the zero levels of rows 2 to 9 at 1e9, row 7 at 1e6.
    v.X0f[1] = v.X0f[1] * 1000 * 1e6;
    v.dXf[1] = v.dXf[1] * 1000 * 1e6;
    v.XoptN[1] = v.XoptN[1] * 1000 * 1e6;
    // Together with the 1e6 above this makes the scale 1e9. Row 7 is divided with the others and
    // multiplied back on the next line.
    for (int i = 2; i <= 9; ++i) v.X0f[i] = v.X0f[i] / 1000;
    v.X0f[7] = v.X0f[7] * 1000;
    if (!Numbers(lines[14], 5, n)) return false;
    v.VXsys = n[0];
    v.VYsys = n[1];
    v.VZsys = n[2];
    v.Prec100 = n[3] / 1e6;
    v.X0f[10] = n[4] / 1e6;
    out = v;
    return true;
}

bool ObsPlanFileLines(const ObsPlanValues& v, double R, std::vector<std::string>& lines) {
    bool ok = true;
    // A value that is not finite is written as 0 and remembered in `ok`, so `lines` gets its full
    // layout even when the result is false.
    auto num = [&](double x) {
        if (!std::isfinite(x)) ok = false;
        return PrintWhole(std::isfinite(x) ? x : 0);
    };
    // A value read back as n / scale is written back as n.
    auto S = [](double x, double scale) { return ScaledInt(x, scale); };
    lines.clear();
    lines.push_back(v.title);
    lines.push_back("Начальная дата оптимизации и год окончания");
    lines.push_back(ZoneJoin({num(S(v.Den0, 1e6)), num(v.Mes0), num(v.God0), num(v.GodEnd), num(S(v.JDsr, 1e6))}));
    lines.push_back("Нулевые уровни и интервалы варьирования параметров и оптимальные значения");
    lines.push_back(ZoneJoin({num(1), num(S(v.X0f[1], 1e-3)), num(S(v.dXf[1], 1e-3)), num(S(v.Xopt[1], 1e6)),
                              num(S(v.XoptN[1], 1e-3))}));
    for (int i = 2; i <= 9; ++i)
        lines.push_back(ZoneJoin({num(i), num(S(v.X0f[i], i == 7 ? 1e6 : 1e9)), num(S(v.dXf[i], 1e6)),
                                  num(S(v.Xopt[i], 1e6)), num(S(v.XoptN[i], 1e6))}));
    lines.push_back("Скорость Солнечной системы по осям X Y Z и прецессия и вес ");
    lines.push_back(ZoneJoin({num(S(v.VXsys, 1)), num(S(v.VYsys, 1)), num(S(v.VZsys, 1)), num(S(v.Prec100, 1e6)),
                              num(S(v.X0f[10], 1e6))}));
    lines.push_back("№ эксперимента  закодированные уровни и экспериментальное и расчетное значение критерия");
    // Index 0 is unused, so the last usable run is cols() - 1; the clipping keeps a larger count
    // from reading past Xplan.
    const int nplan = std::min<int>(Stat.Nplan, static_cast<int>(Stat.Xplan.cols()) - 1);
    const int nf = std::min<int>(Stat.Nf, static_cast<int>(Stat.Xplan.rows()) - 1);
    for (int n = 1; n <= nplan; ++n) {
        std::string t = std::to_string(n) + "    ";
        for (int j = 1; j <= nf; ++j) {
            // Levels go out as thousandths cut toward zero: 1.41421 is written as 1414.
            const double level = Fix(Stat.Xplan(j, n) * 1000);
            if (!std::isfinite(level)) ok = false;
            t += NumText(std::isfinite(level) ? level : 0) + "       ";
        }
        // The number of the run and its levels form a single item, so the zones apply only from
        // Yexp on.
        lines.push_back(ZoneJoin({t, num(S(Stat.Yexp[n], 1e6)), num(S(Stat.Yras[n], 1e6))}));
    }
    const double r = S(R, 1e6);
    if (!std::isfinite(r)) ok = false;
    lines.push_back("№ коэффициента и его значение для закодированного уравнения регрессии и экспериментальный "
                    "критерий без поправок= " + NumText(std::isfinite(r) ? r : 0));
    // The full table is written whatever the number of factors: 28 = 1 + 6 + 15 + 6 terms of a
    // quadratic equation in six factors.
    for (int i = 0; i <= 27; ++i) lines.push_back(ZoneJoin({num(i), num(S(Stat.Breg[i], 1e6))}));
    return ok;
}

bool ObsPlanTemplate(int32_t N, bool j2000, ObsPlanValues& out) {
    const int b = N == 0 ? 3 : N;
    if (b < 1 || b > 11 || b == 10) return false;
    double dP = 0, dU = 0;
    if (b == 11) {
        dP = 4069.037111 / Main.kUgol;
        dU = -1934.136185 / Main.kUgol;
    }
    // The shared body number stays changed even if a value that is not finite makes the function
    // return false below.
    Main.Nobj = static_cast<int16_t>(b);
    if (j2000) {
        ElemJPL0();
        if (b == 11) PrecMoonElem();
        dP -= 5029.0 / 3600 / Main.kUgol;
        dU -= 5029.0 / 3600 / Main.kUgol;
    } else {
        ElemNew0();
    }
    // Entry i belongs to row i, with entry 0 as a filler. Angles are converted to degrees, but the
    // rates dP and dU stay in radians.
    const double x0[10] = {0,
                           Main.R0sr[b],
                           Main.Eks0[b],
                           Main.Betta0[b] * Main.kUgol,
                           Main.AlfaP0[b] * Main.kUgol,
                           Main.AlfaU0[b] * Main.kUgol,
                           Main.W0sr[b] * 100 * Main.sekG,
                           Main.AlfaL[b] * Main.kUgol,
                           dP,
                           dU};
    const double dx[10] = {0, 10 * Main.MK, 0.0001, 0.01, 0.1, 0.1, 0.001, 0.01, 0.1, 0.1};
    for (int i = 1; i <= 9; ++i)
        if (!std::isfinite(x0[i])) return false;
    for (int i = 1; i <= 9; ++i) {
        out.X0f[i] = x0[i];
        out.dXf[i] = dx[i];
        out.Xopt[i] = 0;
        out.XoptN[i] = x0[i];
    }
    return true;
}
