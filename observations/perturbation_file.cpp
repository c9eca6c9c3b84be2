#include "observations/perturbation_file.h"

#include <cmath>

#include "platform/text_file.h"

namespace {

const char* const kNames[4] = {"Меркурий", "Венера", "Земля", "Марс"};
constexpr double kMK = 1000000;

}  // namespace

std::string PertFileName(int n) { return "dL" + std::to_string(n) + ".dat"; }

bool WritePertFile(const std::string& path, const PertCoefs& c) {
    TextFileWriter w;
    if (!w.open(QString::fromStdString(path))) return false;
    for (int t = 0; t < 4; ++t) {
        w.print({kNames[t]});
        for (int row = 0; row < 2; ++row) {
            std::vector<PrintItem> items;
            for (int j = 0; j < 8; ++j) {
                const double v = std::trunc(c[row][t][j] * kMK);
                if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return false;
                items.emplace_back(v == 0 ? 0.0 : v);  // no "-0"
            }
            w.print(items);
        }
    }
    return w.close();
}

namespace {

bool parsePert(TextFileReader& r, PertCoefs& c) {
    PertCoefs read{};
    for (int t = 0; t < 4; ++t) {
        QString name;
        if (!r.readLine(name)) return false;
        for (int row = 0; row < 2; ++row)
            for (int j = 0; j < 8; ++j) {
                double v = 0;
                if (!r.readNumber(v)) return false;
                read[row][t][j] = v / kMK;
            }
    }
    c = read;
    return true;
}

}  // namespace

bool ReadPertFile(const std::string& path, PertCoefs& c) {
    TextFileReader r;
    if (!r.open(QString::fromStdString(path))) return false;
    return parsePert(r, c);
}

bool ParsePertFile(std::string_view bytes, PertCoefs& c) {
    TextFileReader r;
    r.openBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return parsePert(r, c);
}
