/*
 * Turns the results of a reduction run into report files, box texts and a histogram of the
 * deviations. A start creates the files that the run needs, and each successful Create call
 * remembers its path; the appending and tracing methods test that path and do nothing while it is
 * empty. Trace lines collect in rasLines_ until Flush appends them, while good and bad lines go to
 * disk at once. The histogram follows its own order: Prepare sets the edges and zeroes the counts,
 * Count sorts each epoch into cells, and StatFileText formats them for WriteStatFile.
 */
#include "observations/report_files.h"

#include <cmath>
#include <cstdlib>

#include "core/basic_math.h"
#include "core/number_text.h"
#include "platform/numbers.h"
#include "platform/text_file.h"

namespace {

constexpr double kMK = 1000000;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Replaces the file (Output) or appends to it (Append; an append that fails leaves the file as it was,
// platform/text_file.h).
bool WriteLines(const std::string& path, TextFileWriter::Mode mode, const std::vector<std::vector<PrintItem>>& lines) {
    TextFileWriter w;
    // The results of the print calls are not looked at; success is what close() reports, so its
    // value must reach the caller.
    if (!w.open(Q(path), mode)) return false;
    for (const auto& items : lines) w.print(items);
    return w.close();
}

bool CreateReport(const std::string& path, int32_t body, const std::string& nameTab, const char* title,
                  std::string& remembered) {
    // Cleared before the write, so a failed start cannot go on appending to the file of an earlier
    // run.
    remembered.clear();
    // Each text brings a line end before and after it, and the print adds one more, so two prints
    // make the six header lines.
    const std::string head = "\nпланета  № " + std::to_string(body) + "   обсерватория " + nameTab + "\n";
    const std::string second = std::string("\n") + title + "\n";
    if (!WriteLines(path, TextFileWriter::Mode::Output, {{PrintItem(head)}, {PrintItem(second)}})) return false;
    remembered = path;
    return true;
}

std::string PlaceText(double lam, double bet, const char* betGap, double denD, int32_t mesD, int32_t godD,
                      double jd) {
    // No separator follows the Julian date, so a label added after this text has to bring its own
    // leading spaces.
    return FormatPattern(lam, "000.000000000") + "  " + FormatPattern(bet, "00.000000000") + betGap +
           FormatPattern(denD, "00.00") + "  " + std::to_string(mesD) + "  " + std::to_string(godD) +
           "  JD= " + NumText(jd);
}

}  // namespace

std::string FormatPattern(double x, const char* pattern) {
    return Format(x, QString::fromLatin1(pattern)).toStdString();
}

std::string EpochText(double hours, double minutes, double day, int32_t month, int32_t year) {
    const bool before = year < 1;
    // There is no year 0 in the shown count: year 0 becomes 1 and year -43 becomes 44, both "до
    // н.э.". Widening to 64 bits before the absolute value keeps the least int32_t from
    // overflowing.
    const int64_t shown = before ? std::llabs(int64_t{year}) + 1 : year;
    return FormatPattern(hours, "00") + ":" + FormatPattern(minutes, "00") + " - " +
           FormatPattern(std::trunc(day), "00") + "." + FormatPattern(month, "00") + "." + std::to_string(shown) +
           " года " + (before ? "до н.э." : "н.э.");
}

std::string TableEpochText(double hour, double day, int32_t month, int32_t year) {
    // The minutes are cut, not rounded, so they never reach 60: hour 13.75 gives 13:45, and
    // 13.9999 gives 13:59.
    const double minutes = std::trunc((hour - std::trunc(hour)) * 60);
    return "эпоха " + EpochText(std::trunc(hour), minutes, day, month, year);
}

bool ReportFiles::CreateGood(const std::string& path, const std::string& header, int32_t god0, int32_t godEnd) {
    goodPath.clear();
    if (!WriteLines(path, TextFileWriter::Mode::Output, {{PrintItem(header)}, {god0, godEnd}})) return false;
    goodPath = path;
    return true;
}

bool ReportFiles::CreateBad(const std::string& path, int32_t body, const std::string& nameTab) {
    badLines_ = 0;
    return CreateReport(path, body, nameTab, "дата наблюдения и отклонения по долготе (сек) широте (сек) и расстоянию (тыс.км.)",
                        badPath);
}

bool ReportFiles::CreateRas(const std::string& path, int32_t body, const std::string& nameTab) {
    // Lines that an earlier run gathered but did not flush must not land in the new file.
    rasLines_.clear();
    return CreateReport(path, body, nameTab, "долгота и широта - юлианская дата наблюдения и операция, ", rasPath);
}

void ReportFiles::Forget() {
    goodPath.clear();
    badPath.clear();
    rasPath.clear();
    rasLines_.clear();
    badLines_ = 0;
}

bool ReportFiles::AppendGood(const std::string& record) const {
    if (goodPath.empty()) return true;
    return WriteLines(goodPath, TextFileWriter::Mode::Append, {{PrintItem(record)}});
}

bool ReportFiles::AppendBad(double denD, int32_t mesD, int32_t godD, double dL, double dB, double dR) {
    if (badPath.empty()) return true;
    // The deviations dL and dB arrive in degrees and are written in arcseconds cut to three
    // decimals: 0.0012345 degrees becomes 4444.2, then 4444, and is written as 4.444. The day
    // keeps six decimals and dR one.
    if (!WriteLines(badPath, TextFileWriter::Mode::Append,
                    {{Fix(denD * kMK) / kMK, mesD, godD, Fix(dL * 1000 * 3600) / 1000, Fix(dB * 1000 * 3600) / 1000,
                      Fix(dR * 10) / 10}}))
        return false;
    // Counted only after the write succeeded, so badLines() agrees with the lines that are in the
    // file.
    ++badLines_;
    return true;
}

bool ReportFiles::AppendBadRecord(const std::string& record) {
    if (badPath.empty()) return true;
    if (!WriteLines(badPath, TextFileWriter::Mode::Append, {{PrintItem(record)}})) return false;
    ++badLines_;
    return true;
}

void ReportFiles::Trace(double lam, double bet, double denD, int32_t mesD, int32_t godD, double jd, const char* label) {
    if (rasPath.empty()) return;
    rasLines_ += PlaceText(lam, bet, "   ", denD, mesD, godD, jd);
    rasLines_ += label;
    rasLines_ += '\n';
}

void ReportFiles::Observation(double lam, double bet, double denD, int32_t mesD, int32_t godD, double jd) {
    if (rasPath.empty()) return;
    rasLines_ += PlaceText(lam, bet, "  ", denD, mesD, godD, jd);
    rasLines_ += "  GEO EQU (GEO ECL) Nabl      \n\n";
}

bool ReportFiles::Flush() {
    if (rasPath.empty() || rasLines_.empty()) return true;
    std::string text = rasLines_;
    // After an observation line the text ends in two line ends; one is removed here and the print
    // puts it back, so the empty line between epochs survives.
    text.pop_back();  // the last line end is the print's own
    // Emptied before the write, so lines whose append fails are not written again by the next
    // Flush.
    rasLines_.clear();
    return WriteLines(rasPath, TextFileWriter::Mode::Append, {{PrintItem(text)}});
}

// Each of the three series has 19 edges at equal steps and a huge last edge that makes its final
// cell open-ended. The steps are 1 arcsecond for dL, a quarter of an arcsecond for dB (both stored
// in degrees) and ra / 18 for dR; with ra = 200 the dR edges run 0, 11.11, 22.22 up to 200.
void Histogram::Prepare(double ra) {
    for (int k = 0; k <= 18; ++k) HistEdge[k] = k / 3600.0;
    HistEdge[19] = kMK;
    for (int k = 20; k <= 38; ++k) HistEdge[k] = (k - 20) / 14400.0;
    HistEdge[39] = kMK;
    for (int k = 40; k <= 58; ++k) HistEdge[k] = (k - 40) * ra / 18;
    HistEdge[59] = kMK * kMK;
    HistCount.fill(0);
    built = true;
}

void Histogram::Count(double dL, double dB, double dR) {
    auto count = [&](int first, double v) {
        // Cell i lies between edges i - 1 and i, so each series starts one past its first edge and
        // cells 20 and 40 stay 0. A |dL| of 2.5 arcseconds goes to cell 3, a |dB| of 0.6 to cell
        // 23. A deviation of exactly 0 sits on the first edge and is not counted, nor is a NaN,
        // which fails both comparisons.
        for (int i = first; i < first + 19; ++i)
            if (v > HistEdge[i - 1] && v < HistEdge[i]) HistCount[i] += 1;
    };
    count(1, std::fabs(dL));
    count(21, std::fabs(dB));
    count(41, dR);
}

bool StatFileText(const Histogram& h, const std::string& nameTab, int32_t body, int32_t nobor, double edLabs,
                  double edBabs, double eY, std::string& text) {
    // The mean deviations below divide by nobor, so a run without accepted epochs is refused here
    // and `text` keeps its old value.
    if (!h.built || nobor <= 0) return false;
    const auto& e = h.HistEdge;
    const auto& c = h.HistCount;
    auto f = [](const char* p, double x) { return FormatPattern(x, p); };
    auto m = [](double x) { return NumText(CutDec(x, 6)); };
    std::string t = "статистика данных  " + nameTab + "  по планете " + std::to_string(body) + "\n";
    t += "интервалы dL и dB в угловых секундах dR в тыс.км.)\n\n";
    // One line shows the i-th cell of all three series side by side, at offsets 0, 20 and 40; the
    // factor 3600 turns the edges in degrees back into arcseconds.
    for (int i = 1; i <= 18; ++i) {
        t += f("00", e[i - 1] * 3600) + "..." + f("00", e[i] * 3600) + "   " + f("0000", c[i]) + "        " +
             f("0.00", e[i + 19] * 3600) + "..." + f("0.00", e[i + 20] * 3600) + "   " + f("0000", c[i + 20]) +
             "        " + f("000.00", e[i + 39]) + "..." + f("000.00", e[i + 40]) + "   " + f("0000", c[i + 40]) + "\n";
    }
    // The open-ended cells 19, 39 and 59 show only their lower edge, since the upper one is just a
    // large bound.
    t += f("00", e[18] * 3600) + "...     " + f("0000", c[19]) + "        " + f("0.00", e[38] * 3600) + "...       " +
         f("0000", c[39]) + "        " + f("000.00", e[58]) + "...         " + f("0000", c[59]) + "\n\n";
    t += "                 общее количество точек  " + std::to_string(nobor) + "\n";
    // edLabs and edBabs are sums in degrees, eY is already in thousand km: a sum of 0.05 degrees
    // over 100 points gives 1.8 arcseconds.
    t += "dLsr= " + m(3600 * edLabs / nobor) + " секунд   dBsr= " + m(3600 * edBabs / nobor) +
         " секунд   dRsr= " + m(eY / nobor) + " тыс. км.";
    text = t;
    return true;
}

bool WriteStatFile(const std::string& path, const std::string& text) {
    return WriteLines(path, TextFileWriter::Mode::Output, {{PrintItem(text)}});
}
