// The epoch loop of a reduction run over stand-in data sources: epochs (also over a long run), deviations,
// counts, sums, the criterion and its weight, rejection, the histogram, the report files byte for byte,
// stepping and continuing a run, and the shared state that a run gives back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "observations/reduction_run.h"
#include "tests/support/gtest_support.h"

namespace {

void Init() {
    FreshSharedState();
    Main.gamma = 66.7259e-12;
}

// UTF-8 text of the tests -> the Windows-1251 bytes of the files (Cyrillic only).
std::string Cp1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        unsigned code = 0;
        if ((c & 0xF0) == 0xE0) {
            code = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                   (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
            i += 2;
        } else {
            code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        }
        if (code >= 0x410 && code <= 0x44F) out += static_cast<char>(0xC0 + (code - 0x410));
        else if (code == 0x2116) out += static_cast<char>(0xB9);
        else out += '?';
    }
    return out;
}

// "a\nb" -> "a\r\nb" in Windows-1251.
std::string FileText(const std::string& utf8) {
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return Cp1251(crlf);
}

// The apparent place that the loop will compute for the epoch now set (the chain is deterministic).
ApparentPlace PlaceNow(const ApparentOptions& options, bool table) {
    const double jd = Main.JD;
    Main.JDut = jd;
    Main.JDet = jd + DeltaT1900() / 86400;
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    ApparentOptions o = options;
    o.tableRun = table;
    ApparentHooks none;
    ApparentPlace p;
    ApparentPosition(o, none, p);
    return p;
}

// A stand-in window: options and settings as set here, boxes remembered, graph points counted; the data
// source gives the computed place shifted by the next offsets (arcseconds) of a list.
struct Host : ReductionHost {
    RunOptions options;
    ReductionSettings settings;
    std::map<int, std::string> box;
    std::vector<std::pair<double, bool>> plotted;  // x, circle
    std::vector<std::string> messages;
    std::vector<double> dLam, dBet;  // offsets per epoch, arcseconds: observed = computed - offset
    std::size_t shot = 0, rec = 0;
    std::vector<double> epochs;      // JD of every epoch the source was asked for
    int rewound = 0, pumps = 0;
    // Observatory records: year, month, day with fraction (UT); the text of the record.
    struct Record {
        int32_t god, mes;
        double den;
        std::string text;
    };
    std::vector<Record> records;

    void ReadOptions(RunOptions& o) override { o = options; }
    bool ReadLoopSettings(ReductionSettings& s) override {
        s.dT = settings.dT, s.Ra = settings.Ra, s.Timer0 = settings.Timer0;
        return true;
    }
    void Shifted(bool table) {
        const int n = Main.Nvyb;
        epochs.push_back(Main.JD);
        const double dl = shot < dLam.size() ? dLam[shot] : 0, db = shot < dBet.size() ? dBet[shot] : 0;
        ++shot;
        const double jd = Main.JD;
        const ApparentPlace p = PlaceNow(options.chain, table);
        Main.JD = jd;
        Main.LamB[n] = p.LamRas - dl / 3600;
        Main.BetB[n] = p.BetRas - db / 3600;
    }
    bool EvalTable() override {
        Shifted(true);
        return true;
    }
    std::size_t failAt = SIZE_MAX;  // the reader fails when asked for the record of this index
    ObservationFile::Result ReadObsRecord() override {
        if (rec == failAt) return ObservationFile::Result::Failed;
        if (rec >= records.size()) return ObservationFile::Result::End;
        const Record& r = records[rec++];
        Main.GodD = r.god, Main.MesD = r.mes, Main.DenD = r.den;
        Main.TxtObs = r.text;
        // The loop converts the record's date; the source shifts the place computed for it.
        const double keep = Main.JD;
        Main.kodKal = 0;
        Main.Hday = 0;
        Main.JD = DateToJD(r.den, r.mes, r.god);
        if (Main.JD >= Main.JDepoh) Shifted(false);
        Main.JD = keep;
        return ObservationFile::Result::Accepted;
    }
    void RewindObsFile() override { ++rewound; }
    void SetBox(int n, const std::string& text) override { box[n] = text; }
    void Plot(double x, double, int, int, int, bool circle) override { plotted.emplace_back(x, circle); }
    void Message(const std::string& text, const std::string&) override { messages.push_back(text); }
    void FileFailed(const std::string& path) override { messages.push_back("file " + path); }
    void Sleep(int) override {}
    bool PumpEvents() override {
        ++pumps;
        return true;
    }
};

}  // namespace

namespace {

// A table run of the Sun from 1.5 January 2000 to the end of 2000 unless told otherwise.
void StartTable(ReductionRun& run, Host& host, double jdStart, int32_t godEnd, bool statistics) {
    Main.Nvyb = 0;
    Main.JDepoh = jdStart;
    Main.GodEnd = godEnd;
    Main.kodKal = 0;
    Main.Hday = 0;
    run.set = host.settings;
    run.kodKal0 = 0;
    run.Hday0 = 0;
    run.Reset(statistics);
}

RunOptions TableOptions() {
    RunOptions o;
    o.table = true;
    o.chain.animate = true;
    return o;
}

}  // namespace

TEST(ReductionRun, TableEpochsRunFromTheStartToTheFirstEpochPastTheEndYear) {
    Init();
    Host host;
    host.options = TableOptions();
    host.options.chain.animate = false;
    ReductionRun run;
    StartTable(run, host, 2451545.0, 2000, false);
    run.ReduceObsRun(host);
    ASSERT_GE(host.epochs.size(), 3u);
    EXPECT_DOUBLE_EQ(host.epochs[0], 2451545.0);
    EXPECT_NEAR(host.epochs[1], 2451545.0 + 1.28, 1e-9);
    // 1.5 January 2000 + k * 1.28 days: the last one still in 2000 and the first one of 2001.
    const std::size_t n = host.epochs.size();
    EXPECT_LT(host.epochs[n - 2], 2451910.5);
    EXPECT_GE(host.epochs[n - 1], 2451910.5);
    EXPECT_EQ(Stat.Nobor, static_cast<int32_t>(n));
    EXPECT_TRUE(host.messages.empty());
    const std::string last = "2001 года н.э.";
    ASSERT_GE(host.box[58].size(), last.size());
    EXPECT_EQ(host.box[58].substr(host.box[58].size() - last.size()), last);
}

TEST(ReductionRun, DeviationsCountsSumsCriterionAndWeight) {
    struct Case {
        bool criterionDL, rms, table;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, true},
                         Case{true, false, false}}) {
        Init();
        Host host;
        host.options = TableOptions();
        host.options.table = c.table;
        host.options.criterionDL = c.criterionDL;
        host.options.rms = c.rms;
        host.options.lon = host.options.lat = true;
        host.dLam = {-1, 3, 2};  // dL = computed - observed, arcseconds
        host.dBet = {0.5, -0.25, 1};
        ReductionRun run;
        StartTable(run, host, 2451545.0, 2000, false);
        Main.kodStop = 0;
        if (!c.table) {
            Main.God0 = 1900;
            Main.GodEnd = 2000;
            host.records = {{1999, 12, 31.5, "early"}, {2000, 1, 2.25, "a"}, {2000, 1, 3.5, "b"}, {2000, 2, 1.75, "c"}};
        }
        if (c.table) {  // three table epochs, one per "Сделать 1 шаг"
            for (int i = 0; i < 3; ++i) {
                Main.kodStop = 1;  // one epoch per call
                run.ReduceObsRun(host);
            }
        } else {
            run.ReduceObsRun(host);
            EXPECT_EQ(host.rewound, 1);  // the end of the data outside a series
        }
        ASSERT_EQ(Stat.Nobor, 3);
        EXPECT_NEAR(Stat.EdL * 3600, 4, 1e-6);
        EXPECT_NEAR(Stat.EdLabs * 3600, 6, 1e-6);
        EXPECT_NEAR(Stat.EwX2 * 3600 * 3600, 14, 1e-5);
        EXPECT_NEAR(Stat.EdB * 3600, 1.25, 1e-6);
        EXPECT_NEAR(Stat.EdBabs * 3600, 1.75, 1e-6);
        EXPECT_EQ(run.Nplus, 2 + 2);  // dL > 0 twice, dB > 0 twice
        EXPECT_EQ(host.box[78], "-1");
        const double meanDR = Stat.EY / 3, rmsDR = std::sqrt(Stat.EwX / 3);
        const double meanDL = 2, rmsDL = std::sqrt(14.0 / 3);
        const double criterion = c.criterionDL ? (c.rms ? rmsDL : meanDL) : (c.rms ? rmsDR : meanDR);
        EXPECT_NEAR(Stat.Yexp[0], criterion, 1e-6);
        const double weight = c.table ? 1 / criterion : (1 / criterion) * (1 + 3 / 1000.0) * (1 + 100 / 100.0);
        EXPECT_NEAR(Stat.X0f[10], weight, 1e-6 * weight);
        EXPECT_EQ(host.box[29], RoundBox(Stat.X0f[10]));
        EXPECT_NEAR(Main.JDsr, Stat.EwX4 / 3, 1e-9);
    }
}

TEST(ReductionRun, RejectionAtTheThreshold) {
    struct Case {
        bool criterionDL;
        double dL, dR, Ra;
        bool rejected;
    };
    const Case cases[] = {
        {false, 0, 200.0, 200, true},   {false, 0, 199.99, 200, false},  {false, 1, 0, 200, false},
        {true, -0.01, 0, 36, true},     {true, 0.0099, 1e9, 36, false},  // a large dR (and dB) is not tested
        {true, 0.01, 0, 36.001, false},
    };
    for (const Case& c : cases) EXPECT_EQ(RejectedEpoch(c.criterionDL, c.dL, c.dR, c.Ra), c.rejected) << c.dL << " " << c.dR;
}

TEST(ReductionRun, HistogramEdgesAreStrict) {
    Histogram h;
    h.Prepare(180);
    h.Count(2.0 / 3600, 0, 0);      // 2": on an edge, counted nowhere; dB = 0 and dR = 0 too
    for (double c : h.HistCount) EXPECT_EQ(c, 0);
    h.Count(2.5 / 3600, 0.3 / 3600, 15);  // cell 3 (2..3"), cell 22 (0.25..0.5"), cell 42 (10..20)
    h.Count(-1000.0 / 3600, -10.0 / 3600, 1e6);  // the open cells
    EXPECT_EQ(h.HistCount[3], 1);
    EXPECT_EQ(h.HistCount[22], 1);
    EXPECT_EQ(h.HistCount[42], 1);
    EXPECT_EQ(h.HistCount[19], 1);
    EXPECT_EQ(h.HistCount[39], 1);
    EXPECT_EQ(h.HistCount[59], 1);
    double total = 0;
    for (double c : h.HistCount) total += c;
    EXPECT_EQ(total, 6);
}

TEST(ReductionRun, ReportFilesByteForByte) {
    TempFolder dir;
    ReportFiles f;
    ASSERT_TRUE(f.CreateBad(dir.file("bad.txt"), 11, "GREN"));
    ASSERT_TRUE(f.AppendBad(5.25, 3, 1900, 0.01, -0.001, 12.34));
    EXPECT_EQ(FileBytes(dir.file("bad.txt")),
              FileText("\nпланета  № 11   обсерватория GREN\n\n\n"
                       "дата наблюдения и отклонения по долготе (сек) широте (сек) и расстоянию (тыс.км.)\n\n"
                       " 5,25          3             1900          36           -3,6           12,3 \n"));

    ASSERT_TRUE(f.CreateRas(dir.file("ras.txt"), 4, "Wing"));
    f.Trace(123.456, -1.5, 5.25, 3, 1900, 2415000.5, "  J2000 -> JD   ");
    f.Observation(7.25, 0.5, 31.999, 12, -44, 2415000.5);
    ASSERT_TRUE(f.Flush());
    EXPECT_EQ(FileBytes(dir.file("ras.txt")),
              FileText("\nпланета  № 4   обсерватория Wing\n\n\nдолгота и широта - юлианская дата наблюдения и операция, \n\n"
                       "123,456000000  -01,500000000   05,25  3  1900  JD= 2415000,5  J2000 -> JD   \n"
                       "007,250000000  00,500000000  32,00  12  -44  JD= 2415000,5  GEO EQU (GEO ECL) Nabl      \n\n"));

    ASSERT_TRUE(f.CreateGood(dir.file("good.txt"), "h1\nh2\nh3\nh4", 1900, 2000));
    ASSERT_TRUE(f.AppendGood("          1900 01 Jan -12 34 56 7890"));
    EXPECT_EQ(FileBytes(dir.file("good.txt")),
              FileText("h1\nh2\nh3\nh4\n 1900          2000 \n          1900 01 Jan -12 34 56 7890\n"));

    // A file the start did not create takes no lines; a folder that does not exist is a failure.
    ReportFiles none;
    EXPECT_TRUE(none.AppendBad(1, 1, 1, 1, 1, 1));
    EXPECT_FALSE(none.CreateBad(dir.file("missing/bad.txt"), 1, "X"));
    EXPECT_TRUE(none.badPath.empty());
}

TEST(ReductionRun, StatFileText) {
    Histogram h;
    std::string text;
    EXPECT_FALSE(StatFileText(h, "Wing", 4, 3, 1, 1, 1, text));  // no histogram built
    h.Prepare(200);
    EXPECT_FALSE(StatFileText(h, "Wing", 4, 0, 1, 1, 1, text));  // no accepted epoch
    h.HistCount[1] = 7, h.HistCount[21] = 12, h.HistCount[41] = 3, h.HistCount[19] = 2, h.HistCount[59] = 1234;
    ASSERT_TRUE(StatFileText(h, "Wing", 4, 4, 10.0 / 3600, 3.0 / 3600, 50.5, text));
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0], "статистика данных  Wing  по планете 4");
    EXPECT_EQ(lines[1], "интервалы dL и dB в угловых секундах dR в тыс.км.)");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "00...01   0007        0,00...0,25   0012        000,00...011,11   0003");
    EXPECT_EQ(lines[20], "17...18   0000        4,25...4,50   0000        188,89...200,00   0000");
    EXPECT_EQ(lines[21], "18...     0002        4,50...       0000        200,00...         1234");
    EXPECT_EQ(lines[22], "");
    EXPECT_EQ(lines[23], "                 общее количество точек  4");
    EXPECT_EQ(lines[24], "dLsr= 2,5 секунд   dBsr= 0,75 секунд   dRsr= 12,625 тыс. км.");

    TempFolder dir;
    ASSERT_TRUE(WriteStatFile(dir.file("stat.txt"), text));
    EXPECT_EQ(FileBytes(dir.file("stat.txt")), FileText(text + "\n"));
}

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

}  // namespace

// Three table epochs of Mars with rejection by "Abs(dL)" at 20": the second is rejected, written to the
// BadDataFile and counted by the histogram; the GoodFile of a table run keeps its header only; the
// RasDataFile traces every stage of every epoch.
TEST(ReductionRun, TableRunWithRejectionHistogramAndReports) {
    Init();
    TempFolder dir;
    Host host;
    host.options = TableOptions();
    host.options.criterionDL = true;
    host.options.rejection = true;
    host.options.goodBad = true;
    host.options.debugFile = true;
    host.options.statistics = true;
    host.options.dRPlot = true;
    host.settings.Ra = 20;
    host.dLam = {1.5, 30.0005, -2.5};
    ReductionRun run;
    StartTable(run, host, 2451545.0, 2000, true);
    Main.Nvyb = 4;
    Main.TxtObs = "a record of an earlier observatory run";
    ASSERT_TRUE(run.files.CreateGood(dir.file("good.txt"), "1\n2\n3\n4", 2000, 2000));
    ASSERT_TRUE(run.files.CreateBad(dir.file("bad.txt"), 4, "Wing"));
    ASSERT_TRUE(run.files.CreateRas(dir.file("ras.txt"), 4, "Wing"));
    for (int i = 0; i < 3; ++i) {
        Main.kodStop = 1;
        run.ReduceObsRun(host);
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Stat.Nobor, 2);
    EXPECT_NEAR(Stat.EdLabs * 3600, 4, 1e-6);
    EXPECT_EQ(run.hist.HistCount[2], 1);
    EXPECT_EQ(run.hist.HistCount[3], 1);
    EXPECT_EQ(run.hist.HistCount[19], 1);

    EXPECT_EQ(Lines(dir.file("good.txt")).size(), 5u);
    const auto bad = Lines(dir.file("bad.txt"));
    ASSERT_EQ(bad.size(), 7u);
    // 1.5 January 2000 + 1.28 days (the observer at longitude 0): day 2.78 of January 2000 as the epoch's
    // date holds it (2.7799999...), cut to six decimals; dL 30".
    EXPECT_EQ(bad[6].substr(0, 56), " 2,779999      1             2000          30           ");

    const auto ras = Lines(dir.file("ras.txt"));
    const std::vector<std::string> labels = {
        "  Zem Gelio Ecl J2000  ", "  Moon  GEO ECL JD-J2000 ", "  Moon  GEO ECL J2000 ", "  Zem Gelio Ecl J2000  ",
        "  Ras Gelio Ecl     ",    "  Ras GEO ECL J2000   ",    "  GEO ECL Ras Apl    ",  "  GEO ECL Ras Azv    ",
        "  J2000 -> JD   ",        "  GEO ECL -> GEO EQU   ",   "  GEO EQU Ras Nut   ",   "  GEO EQU -> GEO ECL   ",
        "  GEO EQU (GEO ECL) Nabl      ", ""};
    ASSERT_EQ(ras.size(), 6 + 3 * labels.size());
    for (std::size_t e = 0; e < 3; ++e)
        for (std::size_t k = 0; k < labels.size(); ++k) {
            const std::string& line = ras[6 + e * labels.size() + k];
            ASSERT_GE(line.size(), labels[k].size());
            EXPECT_EQ(line.substr(line.size() - labels[k].size()), labels[k]) << e << " " << k;
        }
    // Circles mark the rejected epoch on the graph.
    int circles = 0;
    for (const auto& p : host.plotted) circles += p.second;
    EXPECT_EQ(circles, 1);
}

// "Сделать 1 шаг" then "Продолжить" is the same run as one "Начать".
TEST(ReductionRun, ContinueAfterOneStepExtendsTheSameRun) {
    auto runOnce = [](bool stepFirst, std::vector<double>& epochs) {
        Init();
        Host host;
        host.options = TableOptions();
        host.options.chain.animate = false;
        host.settings.dT = 40;
        host.dLam = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        ReductionRun run;
        StartTable(run, host, 2451545.0, 2000, false);
        if (stepFirst) {
            Main.kodStop = 1;
            run.ReduceObsRun(host);
            EXPECT_EQ(Stat.Nobor, 1);
        }
        Main.kodStop = 0;
        run.ReduceObsRun(host);
        epochs = host.epochs;
        return std::vector<double>{double(Stat.Nobor), Stat.EdL, Stat.EdLabs, Stat.EwX2, Stat.EY, Stat.EwX4};
    };
    std::vector<double> e1, e2;
    const auto straight = runOnce(false, e1);
    const auto stepped = runOnce(true, e2);
    EXPECT_EQ(straight, stepped);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(straight[0], 11);  // 1.5 January 2000 every 40 days: ten in 2000, the eleventh in 2001
}

// The epochs of a long table run are the start date plus the exact sum of the steps, within half a unit
// in the last place of a Julian date (2e-5 s): ten years of 1.28 days, and a run of 0.37 days stopped,
// given a step of 1.1 days and continued. Added up epoch by epoch both ran 0.05 s off.
TEST(ReductionRun, TableEpochsAreTheStartPlusTheExactSumOfTheSteps) {
    struct Case {
        const char* name;
        double dT;       // the step of the run
        std::size_t k;   // after the epoch of this number the run stops and goes on with the step dT2 ...
        double dT2;      // ... (k = 0: never)
    };
    const Case cases[] = {{"1.28 days", 1.28, 0, 0}, {"0.37 days, stopped, then 1.1 days", 0.37, 4000, 1.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Init();
        struct Stepping : Host {
            std::size_t k = 0;
            double dT2 = 0;
            bool EvalTable() override {
                Host::EvalTable();
                if (epochs.size() == k) {
                    settings.dT = dT2;
                    Main.kodStop = 1;
                }
                return true;
            }
        } host;
        host.options = TableOptions();
        host.options.chain.animate = false;
        host.settings.dT = c.dT;
        host.k = c.k;
        host.dT2 = c.dT2;
        ReductionRun run;
        const double start = 2451545.0 - 3652.5;  // 1.5 January 1990
        StartTable(run, host, start, 1999, false);
        Main.kodStop = 0;
        run.ReduceObsRun(host);
        if (c.k > 0) {
            ASSERT_EQ(host.epochs.size(), c.k);
            Main.kodStop = 0;
            run.ReduceObsRun(host);
        }
        ASSERT_GT(host.epochs.size(), 2800u);
        EXPECT_LT(host.epochs.back(), 2451545.0 + 2);  // the first epoch of 2000
        double worst = 0;
        for (std::size_t i = 0; i < host.epochs.size(); ++i) {
            const long double t = c.k == 0 || i < c.k ? i * static_cast<long double>(c.dT)
                                                      : (c.k - 1) * static_cast<long double>(c.dT) +
                                                            (i - c.k + 1) * static_cast<long double>(c.dT2);
            worst = std::max(worst, static_cast<double>(std::fabs(host.epochs[i] - (start + t)) * 86400));
        }
        EXPECT_LT(worst, 2.1e-5);
        EXPECT_TRUE(host.messages.empty());
    }
}

// A run gives the masses, elements, dates and body slots back as it found them (a paused model run or the
// startup window's initial data keep theirs); the run's own counts stay.
TEST(ReductionRun, SharedStateOfOtherWindowsIsRestored) {
    Init();
    Host host;
    host.options = TableOptions();
    host.options.chain.pertEarthMoon = true;
    ReductionRun run;
    StartTable(run, host, 2451545.0, 2000, false);
    Main.kodStop = 1;
    Main.mPl[5] = 1.9e27, Main.km[3] = 328900, Main.AlfaL[3] = 1.25, Main.R0sr[11] = 7;
    Main.X[3] = 1.5e11, Main.VX[11] = 1000, Main.X0[4] = 2e11, Main.Tmod = 3600, Main.JDet = 1, Main.kodMoon = 1;
    const MainState before = Main;
    run.ReduceObsRun(host);
    EXPECT_EQ(Stat.Nobor, 1);
    EXPECT_EQ(Main.mPl, before.mPl);
    EXPECT_EQ(Main.km, before.km);
    EXPECT_EQ(Main.AlfaL, before.AlfaL);
    EXPECT_EQ(Main.R0sr, before.R0sr);
    EXPECT_EQ(Main.X, before.X);
    EXPECT_EQ(Main.VX, before.VX);
    EXPECT_EQ(Main.X0, before.X0);
    EXPECT_EQ(Main.Tmod, before.Tmod);
    EXPECT_EQ(Main.JD, before.JD);
    EXPECT_EQ(Main.JDet, before.JDet);
    EXPECT_EQ(Main.kodMoon, before.kodMoon);
    EXPECT_NE(Main.JDint, before.JDint);  // the run's own epoch moved on
}

// A failure inside a pass ends the run with its message; what was counted stays.
TEST(ReductionRun, FailureEndsTheRunAndKeepsTheCounts) {
    Init();
    Host host;
    host.options = TableOptions();
    host.options.chain.animate = false;
    host.options.chain.pertPlanet = true;  // Jupiter has no periodic terms
    ReductionRun run;
    StartTable(run, host, 2451545.0, 2000, false);
    Main.Nvyb = 5;
    Main.kodStop = 0;
    run.ReduceObsRun(host);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Ошибка решения уравнений");
    EXPECT_EQ(Stat.Nobor, 0);
    EXPECT_EQ(host.epochs.size(), 1u);
    EXPECT_FALSE(run.running());
}

// Observatory records before the start date are skipped; the accepted records go to the GoodFile as read;
// the end of the data rewinds the file outside a series.
TEST(ReductionRun, ObservatoryRunWritesTheAcceptedRecords) {
    Init();
    TempFolder dir;
    Host host;
    host.options = TableOptions();
    host.options.table = false;
    host.options.goodBad = true;
    host.options.rejection = true;
    host.settings.Ra = 20;
    host.options.criterionDL = true;
    host.dLam = {1, 25, -3};
    host.records = {{1999, 12, 30.5, "before"}, {2000, 1, 2.25, "first"}, {2000, 1, 5.5, "second"}, {2000, 3, 1.75, "third"}};
    ReductionRun run;
    StartTable(run, host, 2451545.0, 2000, false);
    Main.Nvyb = 11;
    Main.God0 = 2000;
    ASSERT_TRUE(run.files.CreateGood(dir.file("good.txt"), "1\n2\n3\n4", 2000, 2000));
    ASSERT_TRUE(run.files.CreateBad(dir.file("bad.txt"), 11, "GREN"));
    Main.kodStop = 0;
    run.ReduceObsRun(host);
    EXPECT_EQ(Stat.Nobor, 2);
    EXPECT_EQ(host.rewound, 1);
    const auto good = Lines(dir.file("good.txt"));
    ASSERT_EQ(good.size(), 7u);
    EXPECT_EQ(good[5], "first");
    EXPECT_EQ(good[6], "third");
    EXPECT_EQ(Lines(dir.file("bad.txt")).size(), 7u);
    // The weight of an observatory run grows with its count and years.
    EXPECT_NEAR(Stat.X0f[10], 1 / Stat.Yexp[0] * (1 + 2 / 1000.0), 1e-9);
}

// The user's stop and the reader's failure are two things: a stop asked before a pass ("Сделать 1 шаг") has the
// record read compared and ends the run after it; a reader that fails ends the run as a failure, whatever the
// stop flag holds, and leaves that flag as the user left it.
TEST(ReductionRun, ReaderFailureIsNoStopAndAStopIsNoReaderFailure) {
    struct Case {
        const char* name;
        bool stop;           // "Сделать 1 шаг": the stop asked before the run
        std::size_t failAt;  // the reader fails when asked for this record
        int32_t compared;    // records compared
        bool failed;         // the run ended on the reader's failure
    };
    const Case cases[] = {
        {"a step", true, SIZE_MAX, 1, false},
        {"a step whose record cannot be read", true, 0, 0, true},
        {"a run whose third record cannot be read", false, 2, 2, true},
        {"a run to the end of the data", false, SIZE_MAX, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Init();
        Host host;
        host.options = TableOptions();
        host.options.table = false;
        host.records = {{2000, 1, 2.25, "a"}, {2000, 1, 3.5, "b"}, {2000, 2, 1.75, "c"}};
        host.failAt = c.failAt;
        ReductionRun run;
        StartTable(run, host, 2451545.0, 2000, false);
        Main.God0 = 2000;
        Main.kodStop = c.stop ? 1 : 0;
        run.ReduceObsRun(host);
        EXPECT_EQ(Stat.Nobor, c.compared);
        EXPECT_EQ(Main.kodStop, c.stop ? 1 : 0);  // the reader's failure is no stop
        EXPECT_EQ(run.ended(), !c.stop && !c.failed);
        EXPECT_EQ(host.rewound, run.ended() ? 1 : 0);
        EXPECT_TRUE(host.messages.empty());  // the reader says why it failed, the run adds nothing
        // A run that the user stopped goes on with the next record; a run that has ended stays ended.
        if (c.stop && !c.failed) {
            Main.kodStop = 0;
            run.ReduceObsRun(host);
            EXPECT_EQ(Stat.Nobor, 3);
            EXPECT_TRUE(run.ended());
        }
    }
}

// A run ends at its end also when the user stopped the pass of its last epoch: a table run stopped in its first
// epoch past the end year has ended as the unbroken run ends.
TEST(ReductionRun, StopInTheLastEpochEndsTheRun) {
    for (const bool stopLast : {false, true}) {
        SCOPED_TRACE(stopLast ? "stopped in the last epoch" : "unbroken");
        Init();
        struct Stopping : Host {
            bool stopLast = false;
            bool EvalTable() override {
                Host::EvalTable();
                if (stopLast && Main.God > 2000) Main.kodStop = 1;  // "Остановить" during the last epoch
                return true;
            }
        } host;
        host.stopLast = stopLast;
        host.options = TableOptions();
        host.options.chain.animate = false;
        host.settings.dT = 40;
        ReductionRun run;
        StartTable(run, host, 2451545.0, 2000, false);
        Main.kodStop = 0;
        run.ReduceObsRun(host);
        EXPECT_EQ(Stat.Nobor, 11);
        EXPECT_TRUE(run.ended());
        EXPECT_FALSE(run.running());
    }
}

// A table that fails at an epoch: the run ends there (the host has said why) with that epoch neither counted
// nor compared, and is not ended; going on evaluates the same epoch again, and once the table gives it the
// run ends with the counts, sums and epochs of the unbroken run.
TEST(ReductionRun, FailedTableEpochIsNotComparedAndIsEvaluatedAgain) {
    auto run = [](int failures, std::vector<double>& asked, double& sums) {
        Init();
        struct Failing : Host {
            int failAt = 4, failures = 0;
            bool EvalTable() override {
                Host::EvalTable();
                if (static_cast<int>(epochs.size()) >= failAt && failures > 0) {
                    --failures;
                    Main.LamB[Main.Nvyb] = 123;  // what the table stored before it failed
                    return false;
                }
                return true;
            }
        } host;
        host.failures = failures;
        host.options = TableOptions();
        host.options.chain.animate = false;
        host.settings.dT = 40;
        ReductionRun r;
        StartTable(r, host, 2451545.0, 2000, false);
        Main.kodStop = 0;
        int passes = 0;
        do {
            r.ReduceObsRun(host);
            if (failures > 0 && passes < failures) {
                EXPECT_EQ(Stat.Nobor, 3) << "pass " << passes;  // the epochs before the failed one
                EXPECT_FALSE(r.ended());
                EXPECT_EQ(r.readCount, 3);
            }
        } while (!r.ended() && ++passes <= failures);
        EXPECT_TRUE(r.ended());
        EXPECT_EQ(Main.kodStop, 0);
        EXPECT_TRUE(host.messages.empty());  // the host says why, the run adds nothing
        asked = host.epochs;
        sums = Stat.EwX + Stat.EwX2 + Stat.EwX3;
        return Stat.Nobor;
    };
    std::vector<double> unbrokenEpochs, brokenEpochs;
    double unbrokenSums = 0, brokenSums = 0;
    const int unbroken = run(0, unbrokenEpochs, unbrokenSums);
    const int broken = run(2, brokenEpochs, brokenSums);
    EXPECT_EQ(broken, unbroken);
    EXPECT_EQ(brokenSums, unbrokenSums);
    // The fourth epoch asked three times (twice failed), each at the same date.
    ASSERT_EQ(brokenEpochs.size(), unbrokenEpochs.size() + 2);
    EXPECT_EQ(brokenEpochs[3], unbrokenEpochs[3]);
    EXPECT_EQ(brokenEpochs[4], unbrokenEpochs[3]);
    EXPECT_EQ(brokenEpochs[5], unbrokenEpochs[3]);
    for (std::size_t i = 4; i < unbrokenEpochs.size(); ++i) EXPECT_EQ(brokenEpochs[i + 2], unbrokenEpochs[i]);
}

TEST(ReductionRun, EpochText) {
    EXPECT_EQ(EpochText(5, 7, 3.9, 4, 1900), "05:07 - 03.04.1900 года н.э.");
    EXPECT_EQ(EpochText(23, 59, 31.5, 12, 0), "23:59 - 31.12.1 года до н.э.");
    EXPECT_EQ(EpochText(0, 0, 1, 1, -43), "00:00 - 01.01.44 года до н.э.");
}
