/*
 * Converts the shared state to scaled whole numbers and text lines, and back. Saving runs
 * ObjectDataFromState, then ObjectDataLines; loading runs ParseObjectData, then ObjectDataToState.
 * ObjectData stands between the two halves, so Main is written only by the last call of a load.
 * The caller must go on to the second call only when the first returned true, because a failed one
 * leaves its output half filled.
 */
#include "initial_data/object_data_file.h"

#include "core/basic_math.h"
#include "core/main_state.h"

#include <cmath>

namespace {

constexpr std::size_t kZone = 14;
// The limit also keeps the cast to long long in Digits within range, which ends near 9.2e18.
constexpr double kLargestItem = 1e18;  // whole numbers of up to 18 digits are written exactly

// A whole number of the file as bare digits with a leading minus sign when negative.
std::string Digits(double v)
{
    // The cast drops any fraction and is defined only within the range of long long, so values
    // must have passed Writable first.
    return std::to_string(static_cast<long long>(v == 0 ? 0.0 : v));
}

// The print form of a number in line 1: a blank (or the minus sign) before it and a blank after it.
std::string PrintForm(double v)
{
    const std::string d = Digits(v);
    return d.front() == '-' ? d + ' ' : ' ' + d + ' ';
}

// Characters of a UTF-8 text.
std::size_t Chars(const std::string& s)
{
    // Bytes of the form 10xxxxxx continue a character and are not counted, so a two-byte Cyrillic
    // letter takes one column, as it does in a one-byte code page.
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The items of one line in 14-column zones.
std::string ZoneJoin(const std::vector<std::string>& items)
{
    std::string line;
    std::size_t column = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) {
            // Moves to the next zone start strictly beyond the item: 6 columns used give 14, 13
            // give 14, but a full 14 give 28. At least one blank thus separates two items, which
            // Items needs to split them again.
            const std::size_t next = (column / kZone + 1) * kZone;
            line.append(next - column, ' ');
            column = next;
        }
        line += items[k];
        column += Chars(items[k]);
    }
    return line;
}

bool Writable(double v) { return std::isfinite(v) && std::fabs(v) < kLargestItem; }

// Rounded to the nearest whole number, halves away from zero.
double RoundAway(double v) { return std::round(v); }

// Accepts CR LF, a lone CR or a lone LF. Empty lines are kept, since the parser finds its lines by
// position; a line end at the very end adds no extra line. The views point into `text`, which must
// outlive them.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Runs of blanks and tabs count as one separator, so no item is empty and the exact zone widths do
// not matter on reading.
std::vector<std::string_view> Items(std::string_view line)
{
    std::vector<std::string_view> items;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            items.push_back(line.substr(start, i - start));
    }
    return items;
}

bool Number(std::string_view item, double& v) { return ParseReal(item, v); }

bool Whole32(std::string_view item, int32_t& v)
{
    double d = 0;
    return Number(item, d) && CIntTo(d, v);
}

}  // namespace

bool ObjectDataFromState(double day, int32_t month, int32_t year, ObjectData& out)
{
    const MainState& M = Main;
    out.day1000 = Fix(day * 1000);
    out.month = month;
    out.year = year;
    out.mSol25 = Fix(M.mSol / 1e25);
    out.gamma16 = Fix(1e16 * M.gamma);
    out.lae = Fix(M.Lae);
    bool ok = Writable(out.day1000) && Writable(out.mSol25) && Writable(out.gamma16) && Writable(out.lae);
    for (int i = 0; i < kObjectDataBodies; ++i) {
        auto& b = out.body[i];
        b[0] = i;
        // Radians become millionths of a degree: 0.5 rad is 28.6478897... degrees and is stored as
        // 28647889.
        b[1] = Fix(M.MK * M.AlfaL[i] * M.kUgol);
        b[2] = RoundAway(Fix(M.R0sr[i]) / 1000);
        // Cut to whole metres first, then rounded to kilometres, as is Y below; X and Z are cut
        // directly. For 1999.9 m this gives 2, where X would give 1.
        b[3] = Fix(M.MK * M.W0sr[i] * M.sekG);
        b[4] = Fix(M.MK * M.Eks0[i]);
        b[5] = Fix(M.MK * M.Betta0[i] * M.kUgol);
        b[6] = Fix(M.MK * M.AlfaP0[i] * M.kUgol);
        b[7] = Fix(M.MK * M.AlfaU0[i] * M.kUgol);
        // Position and velocity are taken from the current state, not from X0..VZ0.
        b[8] = Fix(M.X[i] / 1000);
        b[9] = RoundAway(Fix(M.Y[i]) / 1000);
        b[10] = Fix(M.Z[i] / 1000);
        b[11] = Fix(M.MK * M.VX[i]);
        b[12] = Fix(M.MK * M.VY[i]);
        b[13] = Fix(M.MK * M.VZ[i]);
        b[14] = Fix(M.MK * M.km[i]);
        for (double v : b)
            ok = ok && Writable(v);
    }
    return ok;
}

std::vector<std::string> ObjectDataLines(const ObjectData& data)
{
    std::vector<std::string> lines;
    // The text lands in the fourth zone, column 43, as long as each of the three numbers takes
    // fewer than 14 columns.
    lines.push_back(ZoneJoin({PrintForm(data.day1000), PrintForm(data.month), PrintForm(data.year),
                              kObjectDataLine1Text}));
    lines.push_back(kObjectDataLine2Text);
    lines.push_back(ZoneJoin({Digits(data.mSol25), Digits(data.gamma16), Digits(data.lae)}));
    lines.push_back(kObjectDataLine4Text);
    for (int i = 0; i < kObjectDataBodies; ++i) {
        std::vector<std::string> items;
        const int number = static_cast<int>(data.body[i][0]);
        items.push_back((number < 10 ? "0" : "") + std::to_string(number));
        for (int k = 1; k < kObjectDataItems; ++k)
            items.push_back(Digits(data.body[i][k]));
        lines.push_back(ZoneJoin(items));
    }
    return lines;
}

bool ParseObjectData(std::string_view text, ObjectData& out)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    // Four heading lines and 11 body lines must be present, which makes the fixed indexes below
    // valid.
    if (lines.size() < 4 + static_cast<std::size_t>(kObjectDataBodies))
        return false;

    // Line 1: the day times 1000, the month and the year; the rest of the line is text.
    const auto first = Items(lines[0]);
    if (first.size() < 3 || !Number(first[0], out.day1000) || !Whole32(first[1], out.month) ||
        !Whole32(first[2], out.year))
        return false;
    // Line 3: the Sun's mass, G and the astronomical unit.
    const auto constants = Items(lines[2]);
    if (constants.size() != 3 || !Number(constants[0], out.mSol25) || !Number(constants[1], out.gamma16) ||
        !Number(constants[2], out.lae))
        return false;
    // The body lines.
    for (int i = 0; i < kObjectDataBodies; ++i) {
        const auto items = Items(lines[4 + i]);
        if (items.size() != static_cast<std::size_t>(kObjectDataItems))
            return false;
        int32_t number = 0;
        if (!Whole32(items[0], number))
            return false;
        // The number is kept but does not choose the slot: the order of the lines decides which
        // body gets the data.
        out.body[i][0] = number;
        for (int k = 1; k < kObjectDataItems; ++k)
            if (!Number(items[k], out.body[i][k]))
                return false;
        // ObjectDataToState divides the Sun's mass by this item.
        if (out.body[i][14] == 0)
            return false;
    }
    return true;
}

void ObjectDataToState(const ObjectData& data)
{
    MainState& M = Main;
    M.God0 = data.year;
    M.Mes0 = data.month;
    // Undoes the scaling: 1500 becomes day 1.5.
    M.Den0 = data.day1000 / 1000;
    // Must be set before the loop, which derives the mass of each body from it.
    M.mSol = data.mSol25 * 1e25;
    M.gamma = data.gamma16 / 1e16;
    M.Lae = data.lae;
    for (int i = 0; i < kObjectDataBodies; ++i) {
        const auto& b = data.body[i];
        M.Nvyb = static_cast<int32_t>(b[0]);
        // The scale factors come off in reverse: MK leaves degrees, kUgol leaves radians. MK,
        // kUgol and sekG are read from Main, so they must already hold the values used in writing.
        M.AlfaL[i] = b[1] / M.MK / M.kUgol;
        M.R0sr[i] = b[2] * 1000;
        M.W0sr[i] = b[3] / M.MK / M.sekG;
        M.Eks0[i] = b[4] / M.MK;
        M.Betta0[i] = b[5] / M.MK / M.kUgol;
        M.AlfaP0[i] = b[6] / M.MK / M.kUgol;
        M.AlfaU0[i] = b[7] / M.MK / M.kUgol;
        // The file holds one position and one velocity per body; initial and current state both
        // take them, so they agree after a load.
        M.X0[i] = M.X[i] = b[8] * 1000;
        M.Y0[i] = M.Y[i] = b[9] * 1000;
        M.Z0[i] = M.Z[i] = b[10] * 1000;
        M.VX0[i] = M.VX[i] = b[11] / M.MK;
        M.VY0[i] = M.VY[i] = b[12] / M.MK;
        M.VZ0[i] = M.VZ[i] = b[13] / M.MK;
        M.km[i] = b[14] / M.MK;
        // Needs km from the line above, with the scale already removed.
        M.mPl[i] = M.mSol / M.km[i];
    }
}
