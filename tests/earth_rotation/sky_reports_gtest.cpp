// The sky simulator's report files byte for byte: both headers, the records of the equinox report and of
// the disc-overlap report, and appending.

#include "core/main_state.h"
#include "earth_rotation/sky_report_files.h"
#include "platform/text_file.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace {

// Lines in UTF-8 as the file holds them in Windows-1251, each ended by CR LF.
std::string Cp1251Lines(const std::vector<std::string>& lines) {
    std::string utf8;
    for (const std::string& l : lines) utf8 += l + "\r\n";
    return ToCp1251(QString::fromStdString(utf8)).toStdString();
}

const std::vector<std::string> kTimeYerHeader = {
    "",
    "равноденствия и солнцестояния по Dox0   ГЕО (ТОПО) координаты Солнца где JDut солнечное время для Гринвича",
    "рассчитанные в первых колонках прямым расчетом от ГЕО ЭКЛ до ТОПО ГОР и во вторых колонках обратным рассчетом "
    "от ТОПО ГОР до ГЕО ЭКЛ ",
    "(если отмечен чекбокс ++Test, то в ТОПО ГОР координатах рефракция не учитывается)",
    "",
    "дата наблюдения LTet2 (местное по ET2)      JD по UT      ГЕО ЭКЛ (GeoB=0)                  ГЕО ЭКВ +Nut        "
    "                                  ТОПО ЭКВ                                                      ТОПО ГОР",
    ""};

const std::vector<std::string> kParamHeader = {
    "", "планета  № 11   обсерватория Almagest   данные умножены на 1000 ", "", "",
    "дата наблюдения (день с часами, месяц, год), долгота и широта (Солнца потом планеты)", ""};

TimeYerValues Sample() {
    TimeYerValues v;
    v.ltet2 = "LTet2=06:05:09";
    v.dmy = "DMY= 20.03.2006";
    v.jdut = 2453814.7543219;
    v.lonEcl = 359.9996;
    v.lonEclBack = 0.00049;
    v.raGeo = 0.05;
    v.raGeoBack = 359.99999;
    v.decGeo = -0.5;
    v.decGeoBack = -0.000000004;
    v.raTopo = 12.34567;
    v.raTopoBack = 12.34564;
    v.decTopo = 1.123456789;
    v.decTopoBack = 1.123456781;
    v.azim = -123.46;
    v.azimBack = 179.96;
    v.hgt = -0.83;
    v.hgtBack = 5.04;
    return v;
}

const char* kSampleLine =
    "LTet2=06:05:09  DMY= 20.03.2006  JDut= 2453814,7543   L= 360,000  000,000   L= 000,0500  360,0000"
    "   B= -00,50000000  00,00000000   L= 012,3457  012,3456   B= 01,12345679  01,12345678"
    "   A= -123,5  180,0   H= -00,8  05,0";

}  // namespace

TEST(SkyReports, HeadersByteForByte) {
    TempFolder dir;
    std::string text;
    ASSERT_TRUE(WriteTimeYerHeader(dir.file("TimeYer_data.txt"), "Dox0", text));
    EXPECT_EQ(FileBytes(dir.file("TimeYer_data.txt")), Cp1251Lines(kTimeYerHeader));
    EXPECT_EQ(text.front(), '\n');
    ASSERT_TRUE(WriteParamHeader(dir.file("Param_data.txt"), 11, "Almagest"));
    const std::string param = FileBytes(dir.file("Param_data.txt"));
    EXPECT_EQ(param, Cp1251Lines(kParamHeader));
    // The code page: "планета" in Windows-1251.
    EXPECT_EQ(param.substr(2, 7), "\xEF\xEB\xE0\xED\xE5\xF2\xE0");
}

TEST(SkyReports, TimeYerRecordPatterns) {
    EXPECT_EQ(TimeYerRecordText(Sample()), kSampleLine);
    // From the shared state: slots 16 to 21 and the time strings.
    Main = {};
    const TimeYerValues s = Sample();
    Main.TxtArr[2] = s.ltet2;
    Main.TxtArr[4] = s.dmy;
    Main.JDut = s.jdut;
    Main.LamB[16] = s.lonEcl;
    Main.LamB[21] = s.lonEclBack;
    Main.LamB[17] = s.raGeo;
    Main.LamB[20] = s.raGeoBack;
    Main.BetB[17] = s.decGeo;
    Main.BetB[20] = s.decGeoBack;
    Main.LamB[18] = s.raTopo;
    Main.LamB[19] = s.raTopoBack;
    Main.BetB[18] = s.decTopo;
    Main.BetB[19] = s.decTopoBack;
    EXPECT_EQ(TimeYerRecordText(TimeYerValuesFromState(s.azim, s.azimBack, s.hgt, s.hgtBack)), kSampleLine);
}

TEST(SkyReports, ParamRecordsInPrintZones) {
    struct Case {
        double day;
        int32_t month, year;
        double ra0, dec0, ra, dec;
        std::string line;
    };
    // Short numbers each start a 14-column zone: columns 1, 15, 29, 43, 57, 71, 85.
    auto zones = [](const std::vector<std::string>& items) {
        std::string line;
        for (size_t i = 0; i < items.size(); ++i) {
            line.resize(14 * i, ' ');
            line += items[i];
        }
        return line;
    };
    const Case cases[] = {
        // 29.4 March 2006; a Sun at 0.05 and -0.5 degrees; a body just below 360 kept as a negative value;
        // a declination between -0.001 and 0 is 0.
        {29.4, 3, 2006, 0.05, -0.5, -0.2, -0.0009,
         zones({" 29400 ", " 3000 ", " 2006000 ", " 50 ", "-500 ", " 359800 ", " 0 "})},
        {1.0009, 12, -584, 359.9999, 23.4999, 180.5, -12.3456,
         zones({" 1000 ", " 12000 ", "-584000 ", " 359999 ", " 23499 ", " 180500 ", "-12345 "})},
    };
    for (const Case& c : cases) {
        const ParamRecord r = MakeParamRecord(c.day, c.month, c.year, c.ra0, c.dec0, c.ra, c.dec);
        EXPECT_EQ(ParamRecordText(r), c.line);
    }
}

TEST(SkyReports, RecordsAreAppendedOneByOne) {
    TempFolder dir;
    const std::string ty = dir.file("TimeYer_data.txt"), pd = dir.file("Param_data.txt");
    // Appending to a missing file creates it without a header.
    const ParamRecord r = MakeParamRecord(29.4, 3, 2006, 0.05, -0.5, 10, 1);
    ASSERT_TRUE(AppendParamRecord(pd, r));
    EXPECT_EQ(FileBytes(pd), ParamRecordText(r) + "\r\n");
    // A header empties the file; records follow it.
    ASSERT_TRUE(WriteParamHeader(pd, 11, "Almagest"));
    ASSERT_TRUE(AppendParamRecord(pd, r));
    ASSERT_TRUE(AppendParamRecord(pd, r));
    EXPECT_EQ(FileBytes(pd), Cp1251Lines(kParamHeader) + ParamRecordText(r) + "\r\n" + ParamRecordText(r) + "\r\n");

    std::string text;
    ASSERT_TRUE(WriteTimeYerHeader(ty, "Dox0", text));
    ASSERT_TRUE(AppendTimeYerRecord(ty, Sample()));
    EXPECT_EQ(FileBytes(ty), Cp1251Lines(kTimeYerHeader) + kSampleLine + "\r\n");

    // A folder that does not exist: nothing can be written.
    const std::string nowhere = dir.file("no_such_folder/Param_data.txt");
    EXPECT_FALSE(WriteParamHeader(nowhere, 11, "Almagest"));
    EXPECT_FALSE(AppendParamRecord(nowhere, r));
    EXPECT_FALSE(WriteTimeYerHeader(nowhere, "Dox0", text));
    EXPECT_FALSE(AppendTimeYerRecord(nowhere, Sample()));
}
