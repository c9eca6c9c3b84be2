#include "experiments/plan_levels_file.h"

#include "core/basic_math.h"
#include "core/number_text.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Unicode of the bytes 0x80..0xFF of Windows-1251 (0x98 is unassigned).
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

void appendUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}

char32_t fromCp1251(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return char32_t(0x0410 + (b - 0xC0));
    return kCp1251High[b - 0x80];
}

char toCp1251(char32_t c)
{
    if (c < 0x80)
        return char(c);
    if (c >= 0x0410 && c <= 0x044F)
        return char(0xC0 + (c - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kCp1251High[i] == c && c != 0xFFFD)
            return char(0x80 + i);
    return '?';
}

// UTF-8 -> Windows-1251; a sequence that is not UTF-8 gives '?'.
std::string encode(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        std::size_t n = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            c = char32_t(((b & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            n = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < utf8.size()) {
            c = char32_t(((b & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                         (static_cast<unsigned char>(utf8[i + 2]) & 0x3F));
            n = 3;
        } else {
            c = U'?';
            if ((b & 0xF8) == 0xF0)
                n = 4;
        }
        out += toCp1251(c);
        i += n;
    }
    return out;
}

// The file's text as lines (UTF-8), split at CR LF, LF or CR.
struct Reader {
    std::string text;
    std::size_t pos = 0;

    static bool lineEnd(char c) { return c == '\r' || c == '\n'; }
    static bool blank(char c) { return c == ' ' || c == '\t'; }

    void consumeLineEnd()
    {
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    bool readLine(std::string& line)
    {
        if (pos >= text.size())
            return false;
        const std::size_t start = pos;
        while (pos < text.size() && !lineEnd(text[pos]))
            ++pos;
        line = text.substr(start, pos - start);
        consumeLineEnd();
        return true;
    }
    // One number item: blanks and line ends before it skipped; it ends at a blank, a comma or a line end;
    // then the blanks and one comma or one line end that close it are consumed.
    bool readNumber(double& value)
    {
        while (pos < text.size() && (blank(text[pos]) || lineEnd(text[pos])))
            ++pos;
        if (pos >= text.size())
            return false;
        const std::size_t start = pos;
        while (pos < text.size() && !blank(text[pos]) && !lineEnd(text[pos]) && text[pos] != ',')
            ++pos;
        double v = 0;
        if (pos > start) {
            if (!ParseReal(std::string_view(text).substr(start, pos - start), v))
                return false;
        }
        while (pos < text.size() && blank(text[pos]))
            ++pos;
        if (pos < text.size() && text[pos] == ',')
            ++pos;
        else
            consumeLineEnd();
        value = v;
        return true;
    }
};

// One item of a print line as the print statement writes it: a blank (or the minus sign) before it and one
// blank after it.
std::string printItem(const std::string& number)
{
    return number.starts_with('-') ? number + ' ' : ' ' + number + ' ';
}

// Items joined in 14-column zones: each item after the first starts at the next multiple of 14 columns
// beyond the end of the one before.
std::string zoneLine(const std::vector<std::string>& items)
{
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            const std::size_t next = (line.size() / 14 + 1) * 14;
            line.append(next - line.size(), ' ');
        }
        line += items[i];
    }
    return line;
}

}  // namespace

bool ParsePlanLevels(std::string_view bytes, PlanLevels& out)
{
    Reader r;
    r.text.reserve(bytes.size());
    for (const char b : bytes)
        appendUtf8(r.text, fromCp1251(static_cast<unsigned char>(b)));

    PlanLevels in;
    if (!r.readLine(in.lines[1]) || !r.readLine(in.lines[2]))
        return false;
    for (int i = 1; i <= 7; ++i) {
        const std::size_t start = r.pos;
        for (int c = 0; c < 4; ++c) {
            double v = 0;
            if (!r.readNumber(v))
                return false;
            in.factor[std::size_t(i)][std::size_t(c)] = v / 1e6;
        }
        in.lines[std::size_t(i + 2)] = r.text.substr(start, r.pos - start);
    }
    if (!r.readLine(in.lines[10]))
        return false;
    for (int b = 1; b <= 10; ++b) {
        const std::size_t start = r.pos;
        for (int p = 1; p <= 6; ++p) {
            double v = 0;
            if (!r.readNumber(v))
                return false;
            in.weight[std::size_t(b)][std::size_t(p)] = v;
        }
        in.lines[std::size_t(b + 10)] = r.text.substr(start, r.pos - start);
    }
    // Items span lines, so the text kept for a line is what was consumed for it, without its line end.
    for (int l = 3; l <= 20; ++l) {
        if (l == 10)
            continue;
        std::string& s = in.lines[std::size_t(l)];
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
            s.pop_back();
    }
    out = std::move(in);
    return true;
}

std::string PlanTitleLine(int plan)
{
    return "Уровни варьирования плана № " + std::to_string(plan);
}

std::string PlanTypeLine(bool roto, int nf)
{
    return std::string(roto ? "Roto" : "Orto") + " - для  " + std::to_string(nf) + "  факторов ";
}

std::string PlanWeightsTitleLine()
{
    return "весовые коэффициенты смещений параметров орбит планет";
}

namespace {

// A number as the reader reads it back: the general form with a decimal point. (A stored factor of 10^15
// or more takes the exponent form, whose decimal comma would split it into two items.)
std::string pointNumber(double v)
{
    std::string t = NumText(v);
    for (char& c : t)
        if (c == ',')
            c = '.';
    return t;
}

}  // namespace

std::string PlanFactorLine(const std::array<double, 4>& values)
{
    std::vector<std::string> items;
    for (const double v : values)
        items.push_back(printItem(pointNumber(ScaledInt(v, 1e6))));
    return zoneLine(items);
}

std::string PlanWeightLine(const std::array<double, 7>& w)
{
    std::vector<std::string> items;
    for (int p = 1; p <= 6; ++p)
        items.push_back(printItem(pointNumber(w[std::size_t(p)])));
    return zoneLine(items);
}

std::string PlanLevelsBytes(const std::array<std::string, 21>& lines)
{
    std::string out;
    for (int l = 1; l <= 20; ++l)
        out += encode(lines[std::size_t(l)]) + "\r\n";
    return out;
}
