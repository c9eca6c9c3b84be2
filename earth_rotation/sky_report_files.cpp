/*
 * Builds the texts of two reports as plain strings and puts them on disk. Text building is kept
 * apart from writing: the header and record functions return strings, and the writers hand
 * finished print items to one helper that opens, prints and closes within a single call. No file
 * stays open between calls, so the order is the caller's duty: a header writer replaces the file,
 * and records appended before it are lost.
 */
#include "earth_rotation/sky_report_files.h"

#include <cmath>

#include "core/main_state.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace {

std::string Pat(double x, const char* pattern) { return Format(x, QString::fromLatin1(pattern)).toStdString(); }

// Cut toward zero, with no negative zero.
double Whole(double x) { return std::trunc(x) + 0.0; }

// Each inner list is one printed line. After a successful open, the result of close() is the only
// one that reaches the caller, so it must not be dropped.
bool Write(const std::string& path, TextFileWriter::Mode mode, const std::vector<std::vector<PrintItem>>& lines) {
    TextFileWriter w;
    if (!w.open(QString::fromStdString(path), mode)) return false;
    for (const auto& items : lines) w.print(items);
    return w.close();
}

}  // namespace

std::string TimeYerHeaderText(const std::string& nameTab) {
    return "\n"
           "равноденствия и солнцестояния по " + nameTab +
           "   ГЕО (ТОПО) координаты Солнца где JDut солнечное время для Гринвича\n"
           "рассчитанные в первых колонках прямым расчетом от ГЕО ЭКЛ до ТОПО ГОР "
           "и во вторых колонках обратным рассчетом от ТОПО ГОР до ГЕО ЭКЛ \n"
           "(если отмечен чекбокс ++Test, то в ТОПО ГОР координатах рефракция не учитывается)\n"
           "\n"
           "дата наблюдения LTet2 (местное по ET2)      JD по UT  "
           "    ГЕО ЭКЛ (GeoB=0)                  ГЕО ЭКВ +Nut                               "
           "           ТОПО ЭКВ                                                      ТОПО ГОР\n";
}

std::string ParamHeaderText1(int32_t body, const std::string& nameTab) {
    return "\nпланета  № " + std::to_string(body) + "   обсерватория " + nameTab + "   данные умножены на 1000 \n";
}

std::string ParamHeaderText2() {
    return "\nдата наблюдения (день с часами, месяц, год), долгота и широта (Солнца потом планеты)\n";
}

// Slots 16, 17 and 18 hold the direct chain and 19, 20 and 21 the inverse one, so the slot numbers
// of a pair add up to 37: 16 with 21, 17 with 20, 18 with 19.
TimeYerValues TimeYerValuesFromState(double azim0, double azim18, double hgt0, double hgt18) {
    TimeYerValues v;
    v.ltet2 = Main.TxtArr[2];
    v.dmy = Main.TxtArr[4];
    v.jdut = Main.JDut;
    v.lonEcl = Main.LamB[16];
    v.lonEclBack = Main.LamB[21];
    v.raGeo = Main.LamB[17];
    v.raGeoBack = Main.LamB[20];
    v.decGeo = Main.BetB[17];
    v.decGeoBack = Main.BetB[20];
    v.raTopo = Main.LamB[18];
    v.raTopoBack = Main.LamB[19];
    v.decTopo = Main.BetB[18];
    v.decTopoBack = Main.BetB[19];
    v.azim = azim0;
    v.azimBack = azim18;
    v.hgt = hgt0;
    v.hgtBack = hgt18;
    return v;
}

// The groups L, L B, L B, A H stand in the order of the captions in TimeYerHeaderText; a change to
// one needs the same change in the other.
std::string TimeYerRecordText(const TimeYerValues& v) {
    return v.ltet2 + "  " + v.dmy + "  JDut= " + Pat(v.jdut, "0000000.0000") +
           "   L= " + Pat(v.lonEcl, "000.000") + "  " + Pat(v.lonEclBack, "000.000") +
           "   L= " + Pat(v.raGeo, "000.0000") + "  " + Pat(v.raGeoBack, "000.0000") +
           "   B= " + Pat(v.decGeo, "00.00000000") + "  " + Pat(v.decGeoBack, "00.00000000") +
           "   L= " + Pat(v.raTopo, "000.0000") + "  " + Pat(v.raTopoBack, "000.0000") +
           "   B= " + Pat(v.decTopo, "00.00000000") + "  " + Pat(v.decTopoBack, "00.00000000") +
           "   A= " + Pat(v.azim, "000.0") + "  " + Pat(v.azimBack, "000.0") +
           "   H= " + Pat(v.hgt, "00.0") + "  " + Pat(v.hgtBack, "00.0");
}

ParamRecord MakeParamRecord(double day, int32_t month, int32_t year, double raSun, double decSun, double raBody,
                            double decBody) {
    // Adds one turn at most: -0.25 becomes 359.75 and is stored as 359750.
    auto ra = [](double a) { return a < 0 ? a + 360 : a; };
    // Month and year are widened before the multiplication, since a year above 2147483 times 1000
    // no longer fits 32 bits.
    return {{Whole(day * 1000), double(int64_t{month} * 1000), double(int64_t{year} * 1000),
             Whole(ra(raSun) * 1000), Whole(decSun * 1000), Whole(ra(raBody) * 1000), Whole(decBody * 1000)}};
}

std::string ParamRecordText(const ParamRecord& r) {
    std::vector<PrintItem> items;
    for (double x : r.values) items.emplace_back(x);
    return ZoneLine(items).toStdString();
}

std::string TimeYerFilePath() { return ProgramPath(QStringLiteral("Dat/TimeYer_data.txt")).toStdString(); }
std::string ParamDataFilePath() { return ProgramPath(QStringLiteral("Dat/Param_data.txt")).toStdString(); }

bool WriteTimeYerHeader(const std::string& path, const std::string& nameTab, std::string& text) {
    // The text is set before the write, so the caller has it even when false is returned.
    text = TimeYerHeaderText(nameTab);
    return Write(path, TextFileWriter::Mode::Output, {{PrintItem(text)}});
}

bool WriteParamHeader(const std::string& path, int32_t body, const std::string& nameTab) {
    // Each text begins and ends with its own line break and gets another from its print, hence two
    // prints of three lines each.
    return Write(path, TextFileWriter::Mode::Output,
                 {{PrintItem(ParamHeaderText1(body, nameTab))}, {PrintItem(ParamHeaderText2())}});
}

bool AppendTimeYerRecord(const std::string& path, const TimeYerValues& v) {
    return Write(path, TextFileWriter::Mode::Append, {{PrintItem(TimeYerRecordText(v))}});
}

bool AppendParamRecord(const std::string& path, const ParamRecord& r) {
    std::vector<PrintItem> items;
    for (double x : r.values) items.emplace_back(x);
    return Write(path, TextFileWriter::Mode::Append, {items});
}
