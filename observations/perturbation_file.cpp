/*
 * Turns planetary perturbation coefficients into a text table of whole millionths and back.
 * Writing checks each coefficient against the 32-bit range before it is printed, and success is
 * reported only by the closing call. Reading from disk and reading from memory share one parser,
 * which can also name the line at fault.
 */
#include "observations/perturbation_file.h"

#include <cmath>
#include <cstdint>

#include "platform/text_file.h"

namespace {

const char* const kNames[4] = {"Меркурий", "Венера", "Земля", "Марс"};
constexpr double kMK = 1000000;

}  // namespace

std::string PertFileName(int n) { return "dL" + std::to_string(n) + ".dat"; }

bool PertCoefFits(double v) {
    // NaN and infinity pass through trunc as they are, and a product too large for a double
    // becomes infinite, so the one isfinite test refuses them all.
    const double m = std::trunc(v * kMK);
    return std::isfinite(m) && std::fabs(m) <= kPertLargest * kMK;
}

bool WritePertFile(const std::string& path, const PertCoefs& c) {
    TextFileWriter w;
    if (!w.open(QString::fromStdString(path))) return false;
    for (int t = 0; t < 4; ++t) {
        w.print({kNames[t]});
        for (int row = 0; row < 2; ++row) {
            std::vector<PrintItem> items;
            for (int j = 0; j < 8; ++j) {
                if (!PertCoefFits(c[row][t][j])) return false;
                const double v = std::trunc(c[row][t][j] * kMK);
                // For example, -0.0000004 is -0.4 millionths, which trunc cuts to negative zero;
                // that compares equal to 0 and is replaced.
                items.emplace_back(v == 0 ? 0.0 : v);  // no "-0"
            }
            w.print(items);
        }
    }
    return w.close();
}

namespace {

// The lines of the file: a name line and two lines of numbers for each of the four targets.
constexpr int kLines = 12;

// The line of the next item that `probe` would read; 0 when only blanks are left.
int64_t nextItemLine(TextFileReader probe) {
    // The probe is a copy, so looking ahead does not move the caller's reader.
    int64_t line = probe.lineNumber();
    QString text;
    while (probe.readLine(text)) {
        if (!text.trimmed().isEmpty()) return line;
        ++line;
    }
    return 0;
}

bool parsePert(TextFileReader& r, PertCoefs& c, std::string* fault) {
    // `before` is the reader as it stood before the read that failed.
    const auto failed = [&](const TextFileReader& before) {
        if (fault) {
            const int64_t line = nextItemLine(before);
            *fault = line == 0 ? "файл обрывается: в нем меньше " + std::to_string(kLines) + " строк"
                               : "в строке " + std::to_string(line) + " не число";
        }
        return false;
    };
    PertCoefs read{};
    for (int t = 0; t < 4; ++t) {
        QString name;
        if (!r.readLine(name)) return failed(r);
        for (int row = 0; row < 2; ++row)
            for (int j = 0; j < 8; ++j) {
                double v = 0;
                // Kept before each number so that a failure is reported at the item that could not
                // be read, wherever the failed read left r.
                const TextFileReader before = r;
                if (!r.readNumber(v)) return failed(before);
                read[row][t][j] = v / kMK;
            }
    }
    // Reached only when all 64 numbers (4 targets, 2 rows, 8 terms) are in, so a failure part way
    // leaves c untouched.
    c = read;
    return true;
}

}  // namespace

bool ReadPertFile(const std::string& path, PertCoefs& c, std::string* fault) {
    TextFileReader r;
    if (!r.open(QString::fromStdString(path))) {
        if (fault) *fault = "файл не открывается";
        return false;
    }
    return parsePert(r, c, fault);
}

bool ParsePertFile(std::string_view bytes, PertCoefs& c, std::string* fault) {
    TextFileReader r;
    r.openBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return parsePert(r, c, fault);
}
