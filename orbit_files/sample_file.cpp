/*
 * Turns the text of a sample file into a SampleFile and back, edits its points, and unpacks it
 * into the shared arrays of Stat and Main. Reading from disk and from memory both go through
 * parseSample, which refuses a cut file before parseSampleText checks the item counts. The edits
 * touch only the SampleFile passed in, so an edit reaches the disk through WriteSampleFile and the
 * arrays through FillSampleArrays. ApplySampleView has to follow FillSampleArrays, which rebuilds
 * the arrays it alters.
 */
#include "orbit_files/sample_file.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The whole numbers of one record line; items are separated by blanks, tabs and commas.
bool splitNumbers(const std::string& line, std::vector<double>& out)
{
    // An empty line gives true with no items, so callers have to check the count as well. After
    // false, `out` still holds the items before the bad one.
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ','))
            ++i;
        if (i >= line.size())
            break;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',')
            ++j;
        std::string item = line.substr(i, j - i);
        // An exponent may be written with D: 1.5D3 becomes 1.5E3 before it is parsed.
        for (char& c : item)
            if (c == 'D' || c == 'd')
                c = 'E';
        double v = 0;
        if (!ParseReal(item, v))
            return false;
        out.push_back(v);
        i = j;
    }
    return true;
}

bool blankLine(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// The item of a stored whole number: written by digits exactly as it is.
PrintItem storedItem(double v)
{
    // Only a value with a fraction, or one that is not finite, goes through Fix; a whole number is
    // passed on untouched.
    return PrintItem(std::isfinite(v) && v == std::trunc(v) ? v : Fix(v));
}

// 490309000, used as the starting value when the earliest date is sought and as the upper end of
// the date search in InsertSamplePoint.
double twoJD2000x100()
{
    return 2 * 245154500.0;  // 2 * JD2000 in hundredths of a day
}

}  // namespace

double ColumnScale(int column)
{
    return column == 7 ? 1e6 : 1e8;
}

namespace {

// Whether the last line of `bytes` lacks its line end and holds more than blanks: a line cut short.
bool cutLastLine(const QByteArray& bytes)
{
    // lastIndexOf gives -1 when nothing is found, so the + 1 makes the check start at byte 0 in a
    // text with no line end. For "12\n34" it starts at byte 3, finds "34" and reports a cut line.
    const qsizetype end = bytes.lastIndexOf('\n') + 1;
    const qsizetype cr = bytes.lastIndexOf('\r') + 1;
    for (qsizetype i = std::max(end, cr); i < bytes.size(); ++i)
        if (bytes[i] != ' ' && bytes[i] != '\t')
            return true;
    return false;
}

// The file's text from its first line on, into `out` (emptied before).
SampleRead parseSampleText(TextFileReader& r, bool dox, SampleFile& out)
{
    for (auto& line : out.header)
        if (!r.readLine(line))
            return SampleRead::ReadError;
    std::string line;
    std::vector<double> items;
    if (!r.readLine(line) || !splitNumbers(line, items) || items.size() != 2)
        return SampleRead::ReadError;
    out.planned = items[0];
    out.jd0x100 = items[1];
    const std::size_t width = dox ? 13 : 8;
    while (!r.atEnd()) {
        if (!r.readLine(line))
            return SampleRead::ReadError;
        if (blankLine(line))
            continue;
        if (!splitNumbers(line, items) || items.size() != width)
            return SampleRead::ReadError;
        // With H = 3 the fourth record is refused; fewer records than H are accepted.
        if (double(out.records.size()) + 1 > out.planned)
            return SampleRead::ReadError;
        SampleRecord rec;
        // items[0], the record's own number, is not kept: a point's number is its place in
        // `records`, and the writer counts anew.
        rec.t = items[1];
        if (dox) {
            rec.ddT = items[2];
            // The weight stands before the columns in the file but is kept as column 10, so
            // columns 1..9 come from items 4..12. WriteSampleFile has to keep the same order.
            rec.col[10] = items[3];
            for (int c = 1; c <= 9; ++c)
                rec.col[c] = items[3 + c];
        } else {
            for (int c = 1; c <= 6; ++c)
                rec.col[c] = items[1 + c];
            rec.col[10] = 1000000;  // the weight 0.01 of a measured point
        }
        out.records.push_back(rec);
    }
    return SampleRead::Ok;
}

// The file's bytes read into `out`; nothing of them is left there when the read fails.
SampleRead parseSample(const QByteArray& bytes, bool dox, SampleFile& out)
{
    out = SampleFile{};
    out.dox = dox;
    TextFileReader r;
    r.openBytes(bytes);
    // The cut is looked for first because a shortened last number could still parse, and the
    // record would pass the count of items.
    SampleRead read = cutLastLine(bytes) ? SampleRead::CutLine : parseSampleText(r, dox, out);
    if (read != SampleRead::Ok) {
        out = SampleFile{};
        out.dox = dox;
    }
    return read;
}

}  // namespace

SampleRead ReadSampleFile(const std::string& relative, bool dox, SampleFile& out)
{
    QByteArray bytes;
    FileStamp stamp;
    if (!ReadStampedFile(ProgramPath(QString::fromStdString(relative)), bytes, stamp)) {
        out = SampleFile{};
        out.dox = dox;
        return SampleRead::CannotOpen;
    }
    const SampleRead read = parseSample(bytes, dox, out);
    // The stamp is set only for a whole read, since parseSample has replaced `out` and any stamp
    // it had.
    if (read == SampleRead::Ok)
        out.stamp = stamp;
    return read;
}

SampleRead ParseSampleFile(std::string_view bytes, bool dox, SampleFile& out)
{
    return parseSample(QByteArray(bytes.data(), qsizetype(bytes.size())), dox, out);
}

SampleWrite WriteSampleFile(const std::string& relative, SampleFile& file)
{
    const QString path = ProgramPath(QString::fromStdString(relative));
    // Checked before the writer opens the path, so a changed file is reported without starting a
    // rewrite.
    if (!file.stamp.holds())
        return SampleWrite::Changed;
    TextFileWriter w;
    if (!w.open(path))
        return SampleWrite::Failed;
    for (const auto& line : file.header)
        w.print({line});
    w.print({double(file.records.size()), storedItem(file.jd0x100)});
    int16_t i = 0;
    for (const SampleRecord& rec : file.records) {
        ++i;
        if (file.dox)
            w.print({i, storedItem(rec.t), storedItem(rec.ddT), storedItem(rec.col[10]), storedItem(rec.col[1]),
                     storedItem(rec.col[2]), storedItem(rec.col[3]), storedItem(rec.col[4]), storedItem(rec.col[5]),
                     storedItem(rec.col[6]), storedItem(rec.col[7]), storedItem(rec.col[8]),
                     storedItem(rec.col[9])});
        else
            w.print({i, storedItem(rec.t), storedItem(rec.col[1]), storedItem(rec.col[2]), storedItem(rec.col[3]),
                     storedItem(rec.col[4]), storedItem(rec.col[5]), storedItem(rec.col[6])});
    }
    if (!w.close())
        return SampleWrite::Failed;
    // Without the new stamp, the next rewrite from this same SampleFile would compare the disk
    // with the bytes from before this write.
    file.stamp = FileStamp::Of(path);
    return SampleWrite::Written;
}

bool DeleteSamplePoint(SampleFile& file, int n)
{
    if (n < 1 || n > int(file.records.size()))
        return false;
    file.records.erase(file.records.begin() + (n - 1));
    // The times count from jd0x100, so removing a later point leaves the others valid. With
    // jd0x100 = 1000 and times 0, 50, 80, deleting point 1 gives base 1050 and times 0, 30.
    if (n == 1) {
        double base = twoJD2000x100();
        for (const SampleRecord& rec : file.records)
            base = std::min(base, file.jd0x100 + rec.t);
        // Uses the old jd0x100, which may therefore be replaced only after this loop.
        for (SampleRecord& rec : file.records)
            rec.t = file.jd0x100 + rec.t - base;
        file.jd0x100 = base;
    }
    return true;
}

std::vector<int> SamePointsAt(const SampleFile& file, double jd)
{
    // The date is brought to the file's whole hundredths first, so the exact comparison below is
    // between whole numbers.
    const double at = ScaledInt(jd, 100);
    std::vector<int> same;
    for (std::size_t i = 0; i < file.records.size(); ++i)
        if (file.jd0x100 + file.records[i].t == at)
            same.push_back(int(i) + 1);
    return same;
}

void ReplaceInSamplePoint(SampleFile& file, int point, int column, double value, double interval)
{
    // `point` counts from 1; at() throws std::out_of_range for a number outside the records.
    SampleRecord& rec = file.records.at(std::size_t(point - 1));
    if (column >= 1 && column <= (file.dox ? 10 : 6))
        rec.col[std::size_t(column)] = ScaledInt(value, ColumnScale(column));
    // Set even when `column` is out of range and no value is stored; 8-item records never write
    // it.
    rec.ddT = ScaledInt(interval, 100);
}

int InsertSamplePoint(SampleFile& file, double jd, int column, double value, double interval)
{
    const double at = ScaledInt(jd, 100);
    const int m = int(file.records.size());
    // Absolute dates of points 1..m between two sentinels, so that a date before the first point
    // or after the last also falls into a gap.
    std::vector<double> T(std::size_t(m) + 2);
    T[0] = 0;
    for (int i = 1; i <= m; ++i)
        T[std::size_t(i)] = file.jd0x100 + file.records[std::size_t(i - 1)].t;
    T[std::size_t(m) + 1] = twoJD2000x100();
    int p = m + 1;
    bool found = false;
    // Finds the gap around the new date: with dates 100 and 300, a date of 200 gives p = 2. The
    // comparisons are strict, so a date equal to a neighbour's fits no gap beside it; SamePointsAt
    // is meant to catch that case first. If several gaps fit, the last one wins.
    for (int i = 1; i <= m + 1; ++i)
        if (T[std::size_t(i - 1)] < at && at < T[std::size_t(i)]) {
            p = i;
            found = true;
        }
    if (!found)
        p = m + 1;  // dates out of order on both sides: the new point goes last
    // The minimum runs over every point, as the records need not be in date order.
    double base = twoJD2000x100();
    for (int i = 1; i <= m; ++i)
        base = std::min(base, T[std::size_t(i)]);
    base = std::min(base, at);

    SampleRecord rec;
    rec.t = at;  // absolute for now
    rec.ddT = ScaledInt(interval, 100);
    if (column >= 1 && column <= (file.dox ? 10 : 6))
        rec.col[std::size_t(column)] = ScaledInt(value, ColumnScale(column));
    rec.col[10] = file.dox ? 1e8 : 1000000;  // a new point weighs 1 (a measured point's 0.01 is not stored)
    // Moves the old points to the new base while jd0x100 still holds the old one. With jd0x100 =
    // 1000, inserting date 900 turns an old time of 0 into 100 and gives the new point 0.
    for (SampleRecord& r : file.records)
        r.t = file.jd0x100 + r.t - base;
    rec.t = at - base;
    file.records.insert(file.records.begin() + (p - 1), rec);
    file.jd0x100 = base;
    return p;
}

double FixAlfa(double v)
{
    // Both branches use this k. 370 gives k = 1 and 10; -30 gives k = 0 and 330; -400 gives k = -1
    // and 320. A positive angle is no longer negative after the first branch, so the second leaves
    // it alone.
    const double k = Fix(v / 360);
    if (v > 0)
        v -= 360 * k;
    if (v < 0)
        v -= 360 * (k - 1);
    return v;
}

void FillSampleArrays(const SampleFile& file, const SampleView& view)
{
    const std::size_t n = file.records.size();
    Stat.NP1max = int32_t(n);
    Main.JD0 = file.jd0x100 / 100;
    // The arrays count points from 1 as the window does, hence n + 1 entries with entry 0 unused.
    Stat.dTvyb.assign(n + 1, 0.0);
    Stat.ddT.assign(n + 1, 0.0);
    Stat.ParVyb.redim(n + 1, 11);
    for (std::size_t i = 1; i <= n; ++i) {
        const SampleRecord& rec = file.records[i - 1];
        Stat.dTvyb[i] = rec.t / 100;
        Stat.ddT[i] = file.dox ? rec.ddT / 100 : 0.0;
        // Dividing by the column's scale undoes the storage: a weight of 1000000 in column 10
        // becomes 0.01.
        for (int c = 1; c <= 10; ++c)
            Stat.ParVyb(i, std::size_t(c)) = rec.col[std::size_t(c)] / ColumnScale(c);
        if (view.fixAlfaColumn != 0)
            Stat.ParVyb(i, std::size_t(view.fixAlfaColumn)) = FixAlfa(Stat.ParVyb(i, std::size_t(view.fixAlfaColumn)));
    }
    std::string text;
    for (std::size_t k = 0; k < file.header.size(); ++k)
        text += (k ? "\n" : "") + file.header[k];
    Main.TxtArr[3] = text;
}

void ApplySampleView(const SampleView& view)
{
    // A negative count is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number.
    const std::size_t n = std::size_t(std::max(Stat.NP1max, 0));
    for (std::size_t i = 1; i <= n && i < Stat.ddT.size(); ++i) {
        // Overwrites column 6 in the shared array; its own values come back only with another
        // FillSampleArrays.
        if (view.moonW0From != 0)
            Stat.ParVyb(i, 6) = Stat.ParVyb(i, std::size_t(view.moonW0From));
        if (view.clearIntervals)
            Stat.ddT[i] = 0;
    }
}

void EmptySample()
{
    Stat.NP1max = 0;
    // One entry is left because index 0 is the unused one. Main.JD0 and the header text keep their
    // last values.
    Stat.dTvyb.assign(1, 0.0);
    Stat.ddT.assign(1, 0.0);
    Stat.ParVyb.redim(1, 11);
    LoadedSample() = {};
}

LoadedSampleFile& LoadedSample()
{
    // Built on the first call and shared by all callers, so a change through the returned
    // reference is seen everywhere.
    static LoadedSampleFile loaded;
    return loaded;
}
