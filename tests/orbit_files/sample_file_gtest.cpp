// Sample files read and rewritten as the whole numbers they store: the records as read, the planned
// count as a limit only, a read that fails keeping nothing (a last line without its end among the failures),
// deletes and additions byte for byte (renumbering, re-basing the times in whole hundredths of a day), values
// that a round trip through reals would change, a rewrite that fails and one of a file changed since it was
// read.

#include "core/main_state.h"
#include "core/stat_state.h"
#include "orbit_files/sample_file.h"
#include "platform/paths.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One line of items in 14-column print zones (items given as written, blanks included).
std::string zoned(const std::vector<std::string>& items)
{
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        line += items[i];
        if (i + 1 < items.size())
            line.append(14 - line.size() % 14, ' ');
    }
    return line + "\r\n";
}

std::string num(long long v)
{
    return (v < 0 ? "" : " ") + std::to_string(v) + " ";
}

std::string record(std::vector<long long> items)
{
    std::vector<std::string> t;
    for (long long v : items)
        t.push_back(num(v));
    return zoned(t);
}

// "эксперимент" in Windows-1251: the header lines keep their bytes.
const std::string kCyrillic = "\xfd\xea\xf1\xef\xe5\xf0\xe8\xec\xe5\xed\xf2";
const std::string kHeader = kCyrillic + " 1\r\nline two\r\n  line three  \r\n title line\r\n";

class SampleFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.path() / "Plan1" / "Txt1");
        fs::create_directories(dir_.path() / "Dox" / "Plan1");
        setProgramFolder(QString::fromStdString(dir_.path().string()));
        ClearSharedState();
        Main.JD2000 = 2451545.0;
    }
    void TearDown() override { setProgramFolder(QString()); }
    void put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(WriteFileBytes(dir_.path() / rel, bytes)); }
    std::string get(const std::string& rel) { return FileBytes(dir_.path() / rel); }
    TempFolder dir_;
};

const std::string kModelRel = "Plan1/Txt1/Orvane1Ras1.txt";
const std::string kModelPath = "\\Plan1\\Txt1\\Orvane1Ras1.txt";

// Three points 0, 10 and 20 days after JD0 = 2451545.00; AlfaP of point 1 is 1.23456789°, a value that
// comes back one unit lower through a division and a multiplication by 1e8.
std::string modelFile(long long planned = 32000)
{
    return kHeader + record({planned, 245154500}) +
           record({3, 0, 123456789, -511000000, 0, 1670000, 14959787069, 62831853071}) +
           record({3, 1000, 29999999, -512000000, 1, 1670001, 14959787070, 62831853072}) +
           record({4, 2000, 36250000000, -513000000, 2, 1670002, 14959787071, 62831853073});
}

}  // namespace

TEST_F(SampleFileTest, ReadsRecordsAsStoredAndFillsTheSample)
{
    put(kModelRel, modelFile());
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    ASSERT_EQ(f.records.size(), 3u);
    EXPECT_EQ(f.planned, 32000);
    EXPECT_EQ(f.jd0x100, 245154500);
    EXPECT_EQ(f.header[0], "эксперимент 1");
    EXPECT_EQ(f.header[2], "  line three  ");
    EXPECT_EQ(f.records[2].col[1], 36250000000.0);

    SampleView view;
    view.fixAlfaColumn = 1;
    FillSampleArrays(f, view);
    EXPECT_EQ(Stat.NP1max, 3);
    EXPECT_DOUBLE_EQ(Main.JD0, 2451545.0);
    EXPECT_DOUBLE_EQ(Stat.dTvyb[2], 10.0);
    EXPECT_DOUBLE_EQ(Stat.ParVyb(3, 1), 2.5);  // 362.5° reduced for display
    EXPECT_DOUBLE_EQ(Stat.ParVyb(1, 2), -5.11);
    EXPECT_DOUBLE_EQ(Stat.ParVyb(1, 5), 149.59787069);
    EXPECT_DOUBLE_EQ(Stat.ParVyb(2, 10), 0.01);  // the weight of a measured point
    EXPECT_EQ(Stat.ParVyb(2, 7), 0.0);
    EXPECT_EQ(Main.TxtArr[3], "эксперимент 1\nline two\n  line three  \n title line");
}

TEST_F(SampleFileTest, PlannedCountLimitsTheRecordsAndBadLinesAreReadErrors)
{
    struct Case {
        const char* what;
        std::string bytes;
        SampleRead expected;
        std::size_t records;
    };
    const std::string rec = record({1, 0, 1, 2, 3, 4, 5, 6});
    // The last record written to the middle of its last number: 555555 would read as 555.
    const std::string cutRecord = record({2, 0, 1, 2, 3, 4, 5, 555555}).substr(0, 14 * 7 + 4);
    const std::vector<Case> cases = {
        {"more planned than held", kHeader + record({10, 1}) + rec + rec, SampleRead::Ok, 2},
        {"exactly as planned", kHeader + record({2, 1}) + rec + rec, SampleRead::Ok, 2},
        {"fewer planned than held", kHeader + record({1, 1}) + rec + rec, SampleRead::ReadError, 0},
        {"a huge planned count sizes nothing", kHeader + record({2000000000, 1}) + rec, SampleRead::Ok, 1},
        {"a short record", kHeader + record({5, 1}) + rec + record({2, 0, 1, 2}), SampleRead::ReadError, 0},
        {"a word in a record", kHeader + record({5, 1}) + rec + zoned({" 2 ", "x"}), SampleRead::ReadError, 0},
        {"only three header lines", "a\r\nb\r\nc\r\n", SampleRead::ReadError, 0},
        {"line 5 with one number", kHeader + record({5}) + rec, SampleRead::ReadError, 0},
        {"a blank line at the end", kHeader + record({5, 1}) + rec + "   \r\n", SampleRead::Ok, 1},
        {"blanks after the last line end", kHeader + record({5, 1}) + rec + "   ", SampleRead::Ok, 1},
        {"the last record cut in its last number", kHeader + record({5, 1}) + rec + cutRecord, SampleRead::CutLine, 0},
        {"the last record without its line end", kHeader + record({5, 1}) + rec + rec.substr(0, rec.size() - 2),
         SampleRead::CutLine, 0},
        {"line 5 cut", kHeader + record({5, 245154500}).substr(0, 20), SampleRead::CutLine, 0},
        {"old line ends (CR)", "a\rb\rc\rd\r 1  1 \r 1 0 1 2 3 4 5 6\r", SampleRead::Ok, 1},
    };
    ASSERT_EQ(cutRecord.substr(cutRecord.size() - 4), " 555");
    for (const Case& c : cases) {
        put(kModelRel, c.bytes);
        SampleFile f;
        EXPECT_EQ(ReadSampleFile(kModelPath, false, f), c.expected) << c.what;
        EXPECT_EQ(f.records.size(), c.records) << c.what;
        if (c.expected != SampleRead::Ok) {
            EXPECT_EQ(f.header[0], "") << c.what;  // nothing of the file is kept
            EXPECT_EQ(f.planned, 0) << c.what;
            EXPECT_FALSE(f.stamp.taken()) << c.what;
        }
        SampleFile parsed;
        EXPECT_EQ(ParseSampleFile(c.bytes, false, parsed), c.expected) << c.what;
        EXPECT_EQ(parsed.records.size(), c.records) << c.what;
    }
    SampleFile f;
    EXPECT_EQ(ReadSampleFile("\\Plan1\\Txt1\\missing.txt", false, f), SampleRead::CannotOpen);
}

TEST_F(SampleFileTest, DeletesRewriteEveryOtherNumberAsRead)
{
    // Point 2 of 3: the others keep their numbers to the last digit, the records are numbered 1..N and
    // line 5 holds the count of points instead of the planned count.
    put(kModelRel, modelFile());
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    ASSERT_TRUE(DeleteSamplePoint(f, 2));
    ASSERT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    EXPECT_EQ(get(kModelRel), kHeader + record({2, 245154500}) +
                                  record({1, 0, 123456789, -511000000, 0, 1670000, 14959787069, 62831853071}) +
                                  record({2, 2000, 36250000000, -513000000, 2, 1670002, 14959787071, 62831853073}));

    // Point 1: the times are re-based on the earliest remaining point, in whole hundredths.
    ASSERT_TRUE(DeleteSamplePoint(f, 1));
    ASSERT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    EXPECT_EQ(get(kModelRel), kHeader + record({1, 245156500}) +
                                  record({1, 0, 36250000000, -513000000, 2, 1670002, 14959787071, 62831853073}));

    // The last point: no records, JD0 = 2 * JD2000; a point added then is point 1 on its own date.
    ASSERT_TRUE(DeleteSamplePoint(f, 1));
    ASSERT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    EXPECT_EQ(get(kModelRel), kHeader + record({0, 490309000}));
    EXPECT_EQ(InsertSamplePoint(f, 2378862.25, 4, 0.0167, 0), 1);
    EXPECT_EQ(f.jd0x100, 237886225);
    EXPECT_EQ(f.records[0].t, 0);
    EXPECT_EQ(f.records[0].col[4], 1670000);

    for (int bad : {0, 2, -1}) {
        SampleFile g = f;
        EXPECT_FALSE(DeleteSamplePoint(g, bad)) << bad;
        EXPECT_EQ(g.records.size(), 1u);
    }
}

TEST_F(SampleFileTest, DeletingPointOneRebasesOnTheEarliestRemainingDate)
{
    // Times 0, 10 and 20 days after J: two points 0 and 10 days after J + 10.
    put(kModelRel, modelFile());
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    ASSERT_TRUE(DeleteSamplePoint(f, 1));
    EXPECT_EQ(f.jd0x100, 245155500);
    EXPECT_EQ(f.records[0].t, 0);
    EXPECT_EQ(f.records[1].t, 1000);
    // Deleting a later point leaves JD0 alone.
    ASSERT_TRUE(DeleteSamplePoint(f, 2));
    EXPECT_EQ(f.jd0x100, 245155500);
}

TEST_F(SampleFileTest, AddsByDateBeforeBetweenAfterAndReplacesOnTheSameDate)
{
    struct Case {
        const char* what;
        double jd;
        int position;
        double jd0x100;
        std::vector<double> times;
    };
    // The points lie at J, J + 10, J + 20 (J = 2451545.00); dates in hundredths of a day.
    const std::vector<Case> cases = {
        {"before every point", 2451544.25, 1, 245154425, {0, 75, 1075, 2075}},
        {"between 1 and 2", 2451550.07, 2, 245154500, {0, 507, 1000, 2000}},
        {"after every point", 2451600.5, 4, 245154500, {0, 1000, 2000, 5550}},
    };
    for (const Case& c : cases) {
        put(kModelRel, modelFile());
        SampleFile f;
        ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
        EXPECT_TRUE(SamePointsAt(f, c.jd).empty()) << c.what;
        EXPECT_EQ(InsertSamplePoint(f, c.jd, 3, 2.3, 0), c.position) << c.what;
        EXPECT_EQ(f.jd0x100, c.jd0x100) << c.what;
        std::vector<double> times;
        for (const auto& r : f.records)
            times.push_back(r.t);
        EXPECT_EQ(times, c.times) << c.what;
        // The new value is stored as typed (2.3 * 1e8 is 229999999.99999997 in reals); its other columns 0.
        const SampleRecord& added = f.records[std::size_t(c.position - 1)];
        EXPECT_EQ(added.col[3], 230000000) << c.what;
        EXPECT_EQ(added.col[1], 0) << c.what;
    }

    // Between points 1 and 2, byte for byte: the old points keep their numbers.
    put(kModelRel, modelFile());
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    InsertSamplePoint(f, 2451550.07, 1, 0.57, 0);
    ASSERT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    EXPECT_EQ(get(kModelRel), kHeader + record({4, 245154500}) +
                                  record({1, 0, 123456789, -511000000, 0, 1670000, 14959787069, 62831853071}) +
                                  record({2, 507, 57000000, 0, 0, 0, 0, 0}) +
                                  record({3, 1000, 29999999, -512000000, 1, 1670001, 14959787070, 62831853072}) +
                                  record({4, 2000, 36250000000, -513000000, 2, 1670002, 14959787071, 62831853073}));

    // The date of point 2 (J + 10): found in whole hundredths; "Yes" changes only that column.
    put(kModelRel, modelFile());
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    EXPECT_EQ(SamePointsAt(f, 2451555.0), std::vector<int>{2});
    ReplaceInSamplePoint(f, 2, 4, 0.29, 0);
    ASSERT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    EXPECT_EQ(get(kModelRel), kHeader + record({3, 245154500}) +
                                  record({1, 0, 123456789, -511000000, 0, 1670000, 14959787069, 62831853071}) +
                                  record({2, 1000, 29999999, -512000000, 1, 29000000, 14959787070, 62831853072}) +
                                  record({3, 2000, 36250000000, -513000000, 2, 1670002, 14959787071, 62831853073}));
}

TEST_F(SampleFileTest, DatedPointsKeepThirteenItemsAndTheirIntervals)
{
    const std::string rel = "Dox/Plan1/Orvane2Nab.txt";
    const std::string path = "\\Dox\\Plan1\\Orvane2Nab.txt";
    put(rel, kHeader + record({2, 230000050}) +
                 record({1, 0, 3652500, 50000000, 13100000000, 7660000000, 339000000, 678000, 10820000000,
                         1021300000000, 181979800, 0, 0}) +
                 record({2, 3652500, 3652525, 100000000, 13100000001, 7660000001, 339000001, 678001, 10820000001,
                         1021300000001, 181979801, 1, 2}));
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(path, true, f), SampleRead::Ok);
    FillSampleArrays(f, {});
    EXPECT_DOUBLE_EQ(Stat.ddT[1], 36525.0);
    EXPECT_DOUBLE_EQ(Stat.ParVyb(1, 10), 0.5);
    EXPECT_DOUBLE_EQ(Stat.ParVyb(1, 7), 181.9798);  // AlfaL0 stored times 1e6
    EXPECT_DOUBLE_EQ(Stat.ParVyb(2, 9), 2e-8);

    // A new point at the date of neither: weight 1, its interval, the value in its column.
    EXPECT_EQ(InsertSamplePoint(f, 2388000.5, 7, 12.5, 730.5), 3);
    ASSERT_EQ(WriteSampleFile(path, f), SampleWrite::Written);
    EXPECT_EQ(get(rel), kHeader + record({3, 230000050}) +
                            record({1, 0, 3652500, 50000000, 13100000000, 7660000000, 339000000, 678000, 10820000000,
                                    1021300000000, 181979800, 0, 0}) +
                            record({2, 3652500, 3652525, 100000000, 13100000001, 7660000001, 339000001, 678001,
                                    10820000001, 1021300000001, 181979801, 1, 2}) +
                            record({3, 8800000, 73050, 100000000, 0, 0, 0, 0, 0, 0, 12500000, 0, 0}));
}

TEST_F(SampleFileTest, AFailedRewriteLeavesTheOldFileWhole)
{
    put(kModelRel, modelFile());
    const std::string before = get(kModelRel);
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    ASSERT_TRUE(DeleteSamplePoint(f, 3));
    f.records[1].col[2] = std::nan("");  // a number that cannot be written
    EXPECT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Failed);
    EXPECT_EQ(get(kModelRel), before);
    // A missing folder.
    EXPECT_EQ(WriteSampleFile("\\Plan9\\Txt1\\Orvane1Ras1.txt", f), SampleWrite::Failed);
}

TEST_F(SampleFileTest, ARewriteOfAFileChangedSinceItWasReadIsRefused)
{
    // Changed after the read: records appended (a newer run), the same length with one digit changed within
    // the same second, the file removed. Each rewrite is refused and the file stays as it is.
    struct Case {
        const char* what;
        std::string bytes;  // the file after the read; empty: removed
    };
    const std::string read = modelFile();
    std::string sameLength = read;
    sameLength[sameLength.size() - 5] = sameLength[sameLength.size() - 5] == '1' ? '2' : '1';
    const std::vector<Case> cases = {
        {"records appended", read + record({4, 3000, 1, 2, 3, 4, 5, 6})},
        {"one digit changed", sameLength},
        {"removed", ""},
    };
    for (const Case& c : cases) {
        put(kModelRel, read);
        SampleFile f;
        ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok) << c.what;
        ASSERT_TRUE(DeleteSamplePoint(f, 2));
        if (c.bytes.empty())
            fs::remove(dir_.path() / kModelRel);
        else
            put(kModelRel, c.bytes);
        EXPECT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Changed) << c.what;
        EXPECT_EQ(get(kModelRel), c.bytes.empty() ? "<missing>" : c.bytes) << c.what;  // not written anew
        EXPECT_EQ(f.stamp.changedText(),
                  QStringLiteral("Файл \\Plan1\\Txt1\\Orvane1Ras1.txt изменился после загрузки: загрузите его снова"))
            << c.what;
    }
    // Unchanged: written; the next rewrite starts from the file as written.
    put(kModelRel, read);
    SampleFile f;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, f), SampleRead::Ok);
    ASSERT_TRUE(DeleteSamplePoint(f, 3));
    EXPECT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    EXPECT_TRUE(f.stamp.changedText().isEmpty());
    ASSERT_TRUE(DeleteSamplePoint(f, 2));
    EXPECT_EQ(WriteSampleFile(kModelPath, f), SampleWrite::Written);
    SampleFile back;
    ASSERT_EQ(ReadSampleFile(kModelPath, false, back), SampleRead::Ok);
    EXPECT_EQ(back.records.size(), 1u);
}

TEST(SampleNumbers, ScaledIntegersAndTheReducedAngle)
{
    struct Scaled {
        double v, scale, expected;
    };
    for (const Scaled& c : std::vector<Scaled>{{4.35, 100, 435},
                                               {0.29, 1e8, 29000000},
                                               {8.2, 1e6, 8200000},
                                               {2451545.07, 100, 245154507},
                                               {1.23456789999, 1e8, 123456789},  // cut toward zero
                                               {-1.23456789999, 1e8, -123456789},
                                               {-0.0000001, 1e6, 0},
                                               {2.5, 100, 250}})
        EXPECT_EQ(ScaledInt(c.v, c.scale), c.expected) << c.v << " * " << c.scale;

    struct Angle {
        double v, expected;
    };
    for (const Angle& c : std::vector<Angle>{{-10.5, 349.5}, {725, 5}, {360, 0}, {-360, 360}, {359.5, 359.5}, {0, 0}})
        EXPECT_DOUBLE_EQ(FixAlfa(c.v), c.expected) << c.v;
}
