// The data files and sources of the reduction without a window: the planets' perturbation file, the
// observatory record reader on one fixture file, and the historical tables over a stand-in spreadsheet
// (every cell write and read recorded).

#include "core/main_state.h"
#include "core/stat_state.h"
#include "core/table_source.h"
#include "observations/observation_file.h"
#include "observations/perturbation_file.h"
#include "platform/text_file.h"
#include "tests/support/gtest_support.h"
#include "tests/support/stand_in_tables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <tuple>
#include <string>
#include <vector>

namespace {

// The file is opened without text translation, so CR LF pairs reach the disk exactly as the tests
// spell them, and an existing file is emptied first. QFile closes and flushes when it goes out of
// scope on return, so a reader called next sees the whole content. A short or failed write gives
// false, as write() then returns a smaller count or -1.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so the result is only
// meaningful when compared with content that is not empty, as the callers here do.
QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- perturbation file ------------------------------------------------------------------------------------

// One line of print zones: each item in a 14-column zone, the last one followed by CR LF.
QByteArray ZoneBytes(const std::vector<std::string>& items) {
    std::string line;
    for (size_t i = 0; i < items.size(); ++i) {
        line += items[i];
        // Pads to the start of the next 14-column zone: after " 12345 " the line has 7 characters,
        // and (7 / 14 + 1) * 14 = 14. An item that ends exactly on a boundary still moves on by a
        // full zone, 14 giving 28. The last item is not padded, so eight items of " 0 " make 7 *
        // 14 + 3 = 101 characters before CR LF.
        if (i + 1 < items.size()) line.resize((line.size() / 14 + 1) * 14, ' ');
    }
    return QByteArray::fromStdString(line + "\r\n");
}

// Builds the expected file byte by byte and compares it with what WritePertFile wrote, then reads
// the same file back. The written bytes are checked first, so an error made alike by the writer
// and the reader cannot cancel out.
TEST(PerturbationFile, WrittenCutTowardZeroAndReadBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The indices are perturber, planet, term, and the file holds whole millionths: 0.0123456789 *
    // 1000000 = 12345.6789 is written as 12345. The terms not set below are 0 and must appear in
    // the file as zeros.
    PertCoefs c{};
    c[0][0][0] = 0.0123456789;  // 12345
    c[0][0][1] = -0.5;          // -500000
    c[0][0][2] = -0.0000019;    // -1: cut toward zero, not rounded
    c[0][0][3] = 0.0000009;     // 0
    c[1][3][7] = 1.25;          // Mars, second perturber, term 8
    const std::string path = (dir.path() + "/" + QString::fromStdString(PertFileName(2))).toStdString();
    EXPECT_EQ(PertFileName(7), "dL7.dat");
    ASSERT_TRUE(WritePertFile(path, c));

    // A number that is not negative has a blank where the minus sign would stand, and each number
    // is followed by a blank; hence " 0 " but "-1 ".
    const std::string z = " 0 ";
    QByteArray expected;
    const char* names[4] = {"Меркурий", "Венера", "Земля", "Марс"};
    for (int t = 0; t < 4; ++t) {
        expected += ToCp1251(QString::fromUtf8(names[t])) + "\r\n";
        if (t == 0) expected += ZoneBytes({" 12345 ", "-500000 ", "-1 ", z, z, z, z, z});
        else expected += ZoneBytes({z, z, z, z, z, z, z, z});
        if (t == 3) expected += ZoneBytes({z, z, z, z, z, z, z, " 1250000 "});
        else expected += ZoneBytes({z, z, z, z, z, z, z, z});
    }
    EXPECT_EQ(ReadBytes(QString::fromStdString(path)), expected);

    PertCoefs back{};
    back[1][1][1] = 99;  // overwritten by the file's 0
    ASSERT_TRUE(ReadPertFile(path, back));
    // The digits below a millionth are gone after the round trip: 12345 / 1000000 gives 0.012345,
    // not the 0.0123456789 that was written.
    EXPECT_DOUBLE_EQ(back[0][0][0], 0.012345);
    EXPECT_DOUBLE_EQ(back[0][0][1], -0.5);
    EXPECT_DOUBLE_EQ(back[0][0][2], -0.000001);
    EXPECT_EQ(back[0][0][3], 0);
    EXPECT_DOUBLE_EQ(back[1][3][7], 1.25);
    EXPECT_EQ(back[1][1][1], 0);

    // The shipped file reads as all zeros.
    PertCoefs shipped{};
    // A value that is not 0 is planted so that a read which reports success but stores nothing
    // does not pass for a file of zeros.
    shipped[0][0][0] = 5;
    ASSERT_TRUE(ReadPertFile(ORVANE_SOURCE_DATA_DIR "/Dat/dL1.dat", shipped));
    for (const auto& row : shipped)
        for (const auto& t : row)
            for (double v : t) EXPECT_EQ(v, 0);
}

// Damages a good file in several ways and checks that ReadPertFile reports the cause and leaves
// the caller's table alone, then that a refused write leaves an existing file alone. Each damaged
// copy is derived from the bytes that WritePertFile produced, so it differs from a readable file
// only in the named fault.
TEST(PerturbationFile, AFailedReadOrWriteChangesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PertCoefs c{};
    c[0][2][4] = 0.75;
    const std::string good = (dir.path() + "/dL3.dat").toStdString();
    ASSERT_TRUE(WritePertFile(good, c));
    const QByteArray whole = ReadBytes(QString::fromStdString(good));

    // Each failure says what is wrong with the file, for the message that names it.
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* fault;
    };
    QByteArray notNumber = whole;
    notNumber.replace(" 750000 ", " 75x000 ");  // the Earth's first line of numbers
    const char* const cut = "файл обрывается: в нем меньше 12 строк";
    const Case cases[] = {
        {"missing", QByteArray("<none>"), "файл не открывается"},
        {"ends after the Earth", whole.left(whole.indexOf(ToCp1251(QStringLiteral("Марс")))), cut},
        {"an item that is no number", notNumber, "в строке 8 не число"},
        {"empty", QByteArray(), cut},
    };
    for (const Case& k : cases) {
        const QString path = dir.path() + "/bad.dat";
        QFile::remove(path);
        if (k.bytes != "<none>") {
            ASSERT_TRUE(WriteBytes(path, k.bytes));
        }
        // The two checked slots catch a partial load from both sides: the good file has 0 where
        // 0.5 is planted, and 0.75 at [0][2][4] where the table has 0. In the case cut after the
        // Earth that 0.75 is there to be read, yet it must not reach the table.
        PertCoefs kept{};
        kept[1][0][0] = 0.5;
        std::string fault;
        EXPECT_FALSE(ReadPertFile(path.toStdString(), kept, &fault)) << k.what;
        EXPECT_EQ(fault, k.fault) << k.what;
        EXPECT_EQ(kept[1][0][0], 0.5) << k.what;
        EXPECT_EQ(kept[0][2][4], 0) << k.what;
    }
    // A folder that is not there: no file, and a file of that name elsewhere stays whole.
    EXPECT_FALSE(WritePertFile((dir.path() + "/no/dL3.dat").toStdString(), c));
    // NaN has no whole number of millionths. The write has to be refused before the existing file
    // is opened for writing, since opening it would already empty it; the comparison with the
    // earlier bytes shows that.
    c[0][0][0] = NAN;
    EXPECT_FALSE(WritePertFile(good, c));
    EXPECT_EQ(ReadBytes(QString::fromStdString(good)), whole);
}

// ---- observation records ------------------------------------------------------------------------------------

struct Rec {
    const char* year;
    const char* day;
    const char* mon;
    // A '-' in column 23 marks a record without a time; a blank is the ordinary case.
    char mark23;
    // The fraction is a count of units of 0.0001 s, not digits after a point: "5000" is half a
    // second and "1" is 0.0001 s.
    const char *hh, *mm, *ss, *frac;
    // A '-' in column 43 marks a record without a right ascension.
    char mark43;
    // The last field counts units of 0.00001 s, one digit finer than the fractions of the time and
    // of the declination, so "12345" is 0.12345 s.
    const char *rah, *ram, *ras, *raf;
    // The sign has its own column, apart from the degrees, so that a declination between 0 and -1
    // degree can be written, as in '-', "0", "30". A blank counts as plus.
    char sign69;
    const char *dd, *dm, *ds, *df;
};

// Lays the fields out in the fixed columns of a record. The fields are not separated by any mark,
// so a reader can tell them apart only by position, and a text moved by one column would change
// the meaning of the line.
std::string Line(const Rec& r) {
    std::string s(84, ' ');
    // Columns are counted from 1 and both ends belong to the field. Text is set to the right and
    // padded with blanks, so put(16, 17, "5") stores " 5" at indices 15 and 16; text longer than
    // the field loses its end, which keeps the neighbouring fields in place.
    auto put = [&s](int from, int to, const char* text) {
        const std::string t(text);
        const int w = to - from + 1;
        const std::string f = std::string(w - std::min<int>(w, t.size()), ' ') + t.substr(0, w);
        s.replace(from - 1, w, f);
    };
    put(1, 9, "OBS");
    put(11, 14, r.year);
    put(16, 17, r.day);
    put(19, 21, r.mon);
    // Index 22 is column 23, as the string counts from 0; the same holds for 42 and 68 below.
    s[22] = r.mark23;
    put(24, 25, r.hh);
    put(27, 28, r.mm);
    put(30, 31, r.ss);
    put(33, 36, r.frac);
    s[42] = r.mark43;
    put(44, 45, r.rah);
    put(47, 48, r.ram);
    put(50, 51, r.ras);
    put(53, 57, r.raf);
    s[68] = r.sign69;
    put(70, 71, r.dd);
    put(73, 74, r.dm);
    put(76, 77, r.ds);
    put(79, 82, r.df);
    return s;
}

struct Expect {
    int line;        // of the records below, counted from 0
    int32_t month;   // the month it comes back with (0: a record that cannot be, put aside)
    double ra, dec;  // degrees
};

// Writes a fresh observation file for each test: five header lines, then thirteen records covering
// the year window, the marks and the limits of the angles. The tests refer to the records by index
// in `lines`, so inserting a record shifts the numbers in their expectations.
class ObservationRecords : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path;
    std::vector<std::string> lines;

    void SetUp() override {
        FreshSharedState();  // the calendars' month lengths
        ASSERT_TRUE(dir.isValid());
        const Rec recs[] = {
            /*0 before the window*/ {"1899", "31", "Dec", ' ', "23", "00", "00", "0", ' ', "01", "00", "00", "0", ' ', "10", "0", "0", "0"},
            /*1 accepted*/ {"1900", "5", "Jan", ' ', "12", "30", "15", "5000", ' ', "1", "2", "3", "12345", ' ', "10", "20", "30", "5000"},
            /*2 no time*/ {"1900", "6", "Jan", '-', "12", "0", "0", "0", ' ', "2", "0", "0", "0", ' ', "10", "0", "0", "0"},
            /*3 no RA*/ {"1900", "7", "Jan", ' ', "1", "0", "0", "0", '-', "3", "0", "0", "0", ' ', "10", "0", "0", "0"},
            /*4 RA 24h*/ {"1900", "8", "Feb", ' ', "1", "0", "0", "0", ' ', "24", "0", "0", "0", ' ', "10", "0", "0", "0"},
            /*5 RA 0*/ {"1900", "9", "Feb", ' ', "1", "0", "0", "0", ' ', "0", "0", "0", "0", ' ', "10", "0", "0", "0"},
            /*6 dec 0*/ {"1901", "10", "Mar", ' ', "2", "0", "0", "0", ' ', "4", "0", "0", "0", ' ', "0", "0", "0", "0"},
            /*7 dec +90*/ {"1901", "11", "Apr", ' ', "3", "0", "0", "0", ' ', "5", "0", "0", "0", '+', "90", "0", "0", "0"},
            /*8 dec -90*/ {"1901", "12", "May", ' ', "4", "0", "0", "0", ' ', "23", "59", "59", "99999", '-', "90", "0", "0", "0"},
            /*9 month in capitals*/ {"1901", "13", "JUN", ' ', "5", "0", "0", "0", ' ', "6", "0", "0", "0", '-', "0", "30", "0", "0"},
            /*10 the last year*/ {"1902", "14", "Dec", ' ', "6", "0", "0", "1", ' ', "7", "0", "0", "1", ' ', "1", "0", "0", "1"},
            /*11 after: the end*/ {"1903", "1", "Jan", ' ', "7", "0", "0", "0", ' ', "8", "0", "0", "0", ' ', "1", "0", "0", "0"},
            /*12 never read*/ {"1901", "1", "Jan", ' ', "7", "0", "0", "0", ' ', "9", "0", "0", "0", ' ', "1", "0", "0", "0"},
        };
        for (const Rec& r : recs) lines.push_back(Line(r));
        // Four lines of free text and then the first and last year of the data. The years are
        // separated by a comma here and by a blank in the other tests' files; both forms must
        // open.
        QByteArray bytes = ToCp1251(QStringLiteral("Гринвич, Луна\r\nline 2\r\nline 3\r\nline 4\r\n1900, 1902\r\n"));
        for (const std::string& l : lines) bytes += QByteArray::fromStdString(l) + "\r\n";
        path = (dir.path() + "/GREN11_G_100.txt").toStdString();
        ASSERT_TRUE(WriteBytes(QString::fromStdString(path), bytes));
    }
};

// Turns three sexagesimal fields and a fraction in units of 0.0001 into one number. It serves both
// for hours of time and for degrees of declination: Hours(10, 20, 30, 5000) is 10 + 20/60 +
// 30.5/3600, about 10.341806.
double Hours(double h, double m, double s, double f) { return h + m / 60 + s / 3600 + f / 3600 / 10000; }
// Right ascension is recorded in hours and expected in degrees, 15 to the hour: Ra(4, 0, 0, 0) is
// 60. The fraction is divided by 100000, as its field has five digits.
double Ra(double h, double m, double s, double f) { return (h + m / 60 + s / 3600 + f / 3600 / 100000) * 360 / 24; }

TEST_F(ObservationRecords, SkipsAndFiltersUnderBothCriteria) {
    // Lists only the records that a call returns. Those before the window (0), without time (2) or
    // right ascension (3), and with right ascension 0 (5) are passed over under both criteria.
    // Under this one the declinations 0 (6) and +90 (7) are passed over too, while -90 (8) is
    // returned.
    const Expect dR[] = {
        {1, 1, Ra(1, 2, 3, 12345), Hours(10, 20, 30, 5000)},
        {4, 0, 0, 0},
        {8, 5, Ra(23, 59, 59, 99999), -90},
        {9, 0, 0, 0},
        {10, 12, Ra(7, 0, 0, 1), Hours(1, 0, 0, 1)},
    };
    const Expect dL[] = {
        {1, 1, Ra(1, 2, 3, 12345), Hours(10, 20, 30, 5000)},
        {4, 0, 0, 0},
        {6, 3, Ra(4, 0, 0, 0), 0},
        {7, 4, Ra(5, 0, 0, 0), 90},
        {8, 5, Ra(23, 59, 59, 99999), -90},
        {9, 0, 0, 0},
        {10, 12, Ra(7, 0, 0, 1), Hours(1, 0, 0, 1)},
    };
    for (bool criterionDL : {false, true}) {
        ObservationFile f;
        std::string header;
        int32_t first = 0, last = 0;
        ASSERT_TRUE(f.Open(path, header, first, last));
        EXPECT_EQ(header, "Гринвич, Луна\r\nline 2\r\nline 3\r\nline 4");
        EXPECT_EQ(first, 1900);
        EXPECT_EQ(last, 1902);
        const Expect* e = criterionDL ? dL : dR;
        const size_t n = criterionDL ? std::size(dL) : std::size(dR);
        // One call per expected entry: a call passes over unwanted records by itself, so the first
        // call goes past record 0 and returns record 1, and the next goes past 2 and 3 to reach 4.
        // A record wrongly kept or dropped shifts the sequence and shows at its place.
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(testing::Message() << (criterionDL ? "Abs(dL) " : "dR ") << "record " << e[i].line);
            if (e[i].month == 0) {
                // A record with an impossible value is handed back rather than passed over, and
                // TxtObs holds its line unchanged, so that the caller can put it aside as it was
                // read.
                ASSERT_EQ(f.ReadObsRecord(11, 1900, 1902, criterionDL), ObservationFile::Result::OutOfRange);
                EXPECT_EQ(Main.TxtObs, lines[e[i].line]);
                continue;
            }
            ASSERT_EQ(f.ReadObsRecord(11, 1900, 1902, criterionDL), ObservationFile::Result::Accepted);
            EXPECT_EQ(Main.TxtObs, lines[e[i].line]);
            EXPECT_EQ(Main.MesD, e[i].month);
            EXPECT_DOUBLE_EQ(Main.LamB[11], e[i].ra);
            EXPECT_DOUBLE_EQ(Main.BetB[11], e[i].dec);
        }
        EXPECT_EQ(Main.GodD, 1902);
        EXPECT_EQ(Main.Nday, 14);
        EXPECT_DOUBLE_EQ(Main.Hour, Hours(6, 0, 0, 1));
        // The day with its fraction: 6 hours on the 14th give 14 + 6/24 = 14.25, plus the 0.0001
        // s.
        EXPECT_DOUBLE_EQ(Main.DenD, 14 + Hours(6, 0, 0, 1) / 24);
        // The record of 1903 ends the data although a record of 1901 follows it, so the reader
        // takes the records to be in order of year.
        EXPECT_EQ(f.ReadObsRecord(11, 1900, 1902, criterionDL), ObservationFile::Result::End);

        // Read again from the first record after the header.
        ASSERT_TRUE(f.Rewind());
        ASSERT_EQ(f.ReadObsRecord(11, 1900, 1902, criterionDL), ObservationFile::Result::Accepted);
        EXPECT_EQ(Main.TxtObs, lines[1]);
        EXPECT_EQ(Main.GodD, 1900);
        EXPECT_EQ(Main.Nday, 5);
        EXPECT_DOUBLE_EQ(Main.Hour, Hours(12, 30, 15, 5000));
    }
}

// 29 February 1900 is a day of the Julian calendar, not of the Gregorian one; the check of the day leaves the
// shared date and the month table as they were.
TEST_F(ObservationRecords, TheDayOfItsMonthByTheCalendarInUse) {
    const std::string leap = Line({"1900", "29", "Feb", ' ', "1", "0", "0", "0", ' ', "1", "0", "0", "0", ' ', "10", "0", "0", "0"});
    const QString p = dir.path() + "/leap.txt";
    ASSERT_TRUE(WriteBytes(p, QByteArray("a\r\nb\r\nc\r\nd\r\n1900 1900\r\n") + QByteArray::fromStdString(leap) + "\r\n"));
    for (int16_t cal : {0, 1}) {
        Main.kodKal = cal;
        Main.God = 1234;
        Main.Nday = 7;
        // February is given 28 days under both calendars, so the acceptance of the 29th under the
        // Julian one must come from the leap year rule applied to the record's own year, not from
        // this table. The year 1234 set above would likewise show if the check replaced it.
        Main.DaysMon(cal, 2) = 28;
        ObservationFile f;
        std::string header;
        int32_t a = 0, b = 0;
        ASSERT_TRUE(f.Open(p.toStdString(), header, a, b));
        EXPECT_EQ(f.ReadObsRecord(11, a, b, false),
                  cal == 1 ? ObservationFile::Result::Accepted : ObservationFile::Result::OutOfRange) << cal;
        EXPECT_EQ(Main.God, 1234);
        EXPECT_EQ(Main.DaysMon(cal, 2), 28);
        if (cal == 1) {
            EXPECT_EQ(Main.Nday, 29);
        }
    }
}

// Covers records that cannot be read and files whose header is incomplete. Unlike an out-of-range
// record, an unreadable one gives Failed and must undo everything the same call had stored.
TEST_F(ObservationRecords, ReadFailuresAndShortFiles) {
    struct Case {
        const char* what;
        std::string record;
        int32_t body;
    };
    std::string blankMinutes = lines[1];
    // Index 26 is column 27, where the minutes stand. A blank field is a failure and is not taken
    // as 0.
    blankMinutes.replace(26, 2, "  ");
    std::string markedBlankHours = lines[2];
    // The '-' in column 23 would have this record passed over, but its hours are still required to
    // be a number, so blank hours fail before the mark can help.
    markedBlankHours.replace(23, 2, "  ");
    std::string letterInDec = lines[1];
    letterInDec[70] = 'x';
    const Case cases[] = {
        {"a blank minutes field", blankMinutes, 11},
        {"a marked record with blank hours", markedBlankHours, 11},
        {"a letter in the declination", letterInDec, 11},
        {"a line that ends early", lines[1].substr(0, 60), 11},
        {"a body beyond the tables", lines[1], 39},
    };
    // A record before the window is skipped first: the refusal leaves the shared state as it was before the
    // read, also what the skipped record had set.
    Main.GodD = 1234;
    Main.MesD = 7;
    Main.TxtObs = Main.TxtBuf = "the record before";
    Main.LamB[11] = 12.5;
    Stat.XJ[2] = 0.25;
    // Whole copies are compared after each case, so a change to a member not set above is found as
    // well. They are taken once, before the loop, and thus also show a change carried from one
    // case into the next.
    const MainState mainBefore = Main;
    const StatState statBefore = Stat;
    for (const Case& c : cases) {
        const QString p = dir.path() + "/fail.txt";
        ASSERT_TRUE(WriteBytes(p, QByteArray("a\r\nb\r\nc\r\nd\r\n1900 1902\r\n") + QByteArray::fromStdString(lines[0]) +
                                      "\r\n" + QByteArray::fromStdString(c.record) + "\r\n"));
        ObservationFile f;
        std::string header;
        int32_t a = 0, b = 0;
        ASSERT_TRUE(f.Open(p.toStdString(), header, a, b));
        EXPECT_EQ(f.ReadObsRecord(c.body, 1900, 1902, false), ObservationFile::Result::Failed) << c.what;
        EXPECT_TRUE(Main == mainBefore) << c.what;
        EXPECT_TRUE(Stat == statBefore) << c.what;
    }
    // Exactly five lines: opens, and the first read is the end of the data. Fewer, or a year line that is
    // no pair of numbers: the opening fails and leaves the file closed.
    struct Header {
        const char* bytes;
        bool opens;
    };
    const Header headers[] = {{"a\r\nb\r\nc\r\nd\r\n1900 1902\r\n", true},
                              {"a\r\nb\r\nc\r\nd\r\n", false},
                              {"a\r\nb\r\nc\r\nd\r\n1900 x\r\n", false},
                              {"", false}};
    for (const Header& h : headers) {
        const QString p = dir.path() + "/short.txt";
        ASSERT_TRUE(WriteBytes(p, h.bytes));
        ObservationFile f;
        std::string header;
        int32_t a = 0, b = 0;
        EXPECT_EQ(f.Open(p.toStdString(), header, a, b), h.opens) << h.bytes;
        EXPECT_EQ(f.IsOpen(), h.opens) << h.bytes;
        if (h.opens) {
            EXPECT_EQ(f.ReadObsRecord(11, a, b, false), ObservationFile::Result::End);
        }
    }
    ObservationFile none;
    std::string header;
    int32_t a = 0, b = 0;
    EXPECT_FALSE(none.Open((dir.path() + "/missing.txt").toStdString(), header, a, b));
}

// What follows the last record: a line end or none, and lines of blanks only at the end of the file, however
// many (as an editor leaves them after the last line end), end the data; a blank line with a record after it
// is read as a record and fails, named by its number. The search for the first record of a year reads the file the same way.
TEST_F(ObservationRecords, AnEmptyLastLineIsNoRecord) {
    using Kind = ObservationFile::FirstRecord::Kind;
    struct Case {
        const char* what;
        const char* between;  // after the first record's line end
        const char* ending;   // after the second record
        size_t accepted;      // records read before the end or the failure
        int64_t failedLine;   // 0: the end of the data
        Kind after1902;       // FirstRecordFrom(1903)
    };
    const Case cases[] = {
        {"a line end", "", "\r\n", 2, 0, Kind::NoneLeft},
        {"no line end", "", "", 2, 0, Kind::NoneLeft},
        {"an empty last line", "", "\r\n\r\n", 2, 0, Kind::NoneLeft},
        {"a last line of blanks", "", "\r\n \t \r\n", 2, 0, Kind::NoneLeft},
        {"blanks with no line end", "", "\r\n   ", 2, 0, Kind::NoneLeft},
        {"a last line ended by CR", "", "\r\n\r", 2, 0, Kind::NoneLeft},
        {"an empty line between", "\r\n", "\r\n", 1, 7, Kind::Unknown},
        {"two empty lines", "", "\r\n\r\n\r\n", 2, 0, Kind::NoneLeft},
        {"lines of blanks, the last without its line end", "", "\r\n  \r\n\r\n ", 2, 0, Kind::NoneLeft},
    };
    const std::string records[] = {lines[1], lines[10]};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = dir.path() + "/ending.txt";
        ASSERT_TRUE(WriteBytes(p, QByteArray("a\r\nb\r\nc\r\nd\r\n1900 1902\r\n") +
                                      QByteArray::fromStdString(records[0]) + "\r\n" + c.between +
                                      QByteArray::fromStdString(records[1]) + c.ending));
        ObservationFile f;
        std::string header;
        int32_t a = 0, b = 0;
        ASSERT_TRUE(f.Open(p.toStdString(), header, a, b));
        // The search runs before the first read, and the reads below still begin at the first
        // record, so it must leave the reading position where it was. With an unreadable line in
        // the way the answer is Unknown, since that line could hold a record of a wanted year.
        EXPECT_EQ(f.FirstRecordFrom(1903).kind, c.after1902);
        for (size_t i = 0; i < c.accepted; ++i) {
            ASSERT_EQ(f.ReadObsRecord(11, a, b, false), ObservationFile::Result::Accepted) << i;
            EXPECT_EQ(Main.TxtObs, records[i]);
        }
        if (c.failedLine == 0) {
            EXPECT_EQ(f.ReadObsRecord(11, a, b, false), ObservationFile::Result::End);
        } else {
            EXPECT_EQ(f.ReadObsRecord(11, a, b, false), ObservationFile::Result::Failed);
            EXPECT_EQ(f.lastLine(), c.failedLine);
        }
    }
}

// ---- historical tables --------------------------------------------------------------------------------------

TEST(TableSource, CellMapOfEveryTable) {
    const double D = 36525;  // the epoch a century after the table's
    // Each row gives the cell traffic and the results for one table and body. A cell that was not
    // set holds a number telling its place, sheet * 10000 + row + column / 100: C15 on sheet 1 is
    // 10015.03 and AD61 on sheet 8 is 80061.30. An expected value therefore names the cell it came
    // from.
    struct Case {
        const char* table;
        int32_t body;
        const char* ops;  // the writes and reads of one evaluation, in order
        double lam, bet, pprec;
        double lam0;      // the Sun's longitude slot afterwards (preset 5)
    };
    // The Almagest's precession comes from a formula, not from a cell: 3.9 degrees plus one degree
    // for each 36525 days since the epoch, here 3.9 + 1 = 4.9.
    const double almPrec = 3.9 + D / 36525;
    // The Almagest's latitudes of bodies 1 and 4 are divided by 60, being in minutes. AlKhwarizmi
    // adds its precession cell C22 to the body's longitude and to the Sun's slot, hence 5 +
    // 10022.03. Rows with 7 and 8 are bodies without cells: the date may be written, but the
    // presets stay.
    const Case cases[] = {
        {"AlBattani", 11, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C15 r1:F15 ", 10015.03, 10015.06, 0, 5},
        {"AlBattani", 0, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C14 ", 10014.03, 0, 0, 10014.03},
        {"AlfonsoTab", 4, "w1:D13 w1:C13 w1:B13 w1:F13 r1:D39 r1:D112 ", 10112.04, 0, 10039.04, 5},
        {"AlfonsoTab", 11, "w1:D13 w1:C13 w1:B13 w1:F13 r1:D39 r1:D55 r1:D60 ", 10055.04, 10060.04, 10039.04, 5},
        {"AlKhwarizmi", 2, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C22 r1:C19 r1:F19 ", 10019.03 + 10022.03, 10019.06, 10022.03,
         5 + 10022.03},
        {"Almagest", 1, "w1:B6 w1:C6 w1:D6 w1:E6 r8:AD61 r8:AD36 ", 80061.30, 80036.30 / 60, almPrec, 5},
        {"Almagest", 4, "w1:B6 w1:C6 w1:D6 w1:E6 r6:AD57 r6:AF30 r6:AE30 ", 60057.30, -60030.32 / 60, almPrec, 5},
        {"Almagest", 0, "w1:B6 w1:C6 w1:D6 w1:E6 r2:N20 ", 20020.14, 0, almPrec, 20020.14},
        {"Almagest", 11, "w1:B6 w1:C6 w1:D6 w1:E6 r3:X36 r3:X43 ", 30036.24, 30043.24, almPrec, 5},
        {"RudolphineTables", 11, "w1:C10 w1:D10 w1:E10 w1:F10 r3:F27 r1:C23 r1:G23 ", 10023.03, 10023.07, 30027.06, 5},
        {"Streete", 1, "w1:C14 w1:D14 w1:E14 w1:F14 r1:G20 r9:S35 r9:S41 ", 90035.19, 90041.19, 10020.07, 5},
        {"Streete", 11, "w1:C14 w1:D14 w1:E14 w1:F14 r1:G20 r1:G50 r1:G46 ", 10050.07, 10046.07, 10020.07, 5},
        {"Tycho", 4, "w1:E11 w1:D11 w1:C11 w1:G11 ", 7, 8, 0, 5},
        {"Tycho", 11, "w1:E11 w1:D11 w1:C11 w1:G11 r1:G29 r1:G52 ", 10029.07, 10052.07, 0, 5},
        {"Wing", 5, "w1:C14 w1:D14 w1:E14 w1:F14 ", 7, 8, 0, 5},
        {"Wing", 2, "w1:C14 w1:D14 w1:E14 w1:F14 r7:V48 r7:V49 ", 70048.22, 70049.22, 0, 5},
        {"Wing", 0, "w1:C14 w1:D14 w1:E14 w1:F14 r3:P19 ", 30019.16, 0, 0, 30019.16},
        {"HandyTables", 11, "", 7, 8, -1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << " body " << c.body);
        Main = {};
        StandInTables e;
        e.cells[{6, "AE30"}] = {TableCell::Kind::Text, 0, "S"};
        TableSource t(e);
        Main.NameTab = c.table;
        Main.Nvyb = c.body;
        Main.GodD = 1250;
        Main.MesD = 7;
        Main.Nday = 14;
        Main.Hour = 13.5;
        Main.JDepoh = 2000000;
        Main.JDut = Main.JDepoh + D;
        // A preset that no table computes: it shows which tables set the precession, if only to 0,
        // and that HandyTables leaves it untouched.
        Main.Pprec = -1;
        Main.LamB[0] = 5;
        // For the Sun the body's slot is slot 0 itself, so the 5 set above must not be replaced by
        // 7.
        if (c.body > 0) {
            Main.LamB[c.body] = 7;
            Main.BetB[c.body] = 8;
        }
        EXPECT_TRUE(t.EvalTable());
        EXPECT_EQ(e.Trace(), c.ops);
        if (!e.ops.empty()) {
            // Whatever the order of the cells in a table, the values go out as year, month, day
            // and hour; Tycho, for one, puts the year into E11 and the month into D11. HandyTables
            // writes nothing and so has no operations to check.
            EXPECT_EQ(e.ops[0].value, 1250);
            EXPECT_EQ(e.ops[1].value, 7);
            EXPECT_EQ(e.ops[2].value, 14);
            EXPECT_EQ(e.ops[3].value, 13.5);
        }
        EXPECT_NEAR(Main.LamB[c.body], c.lam, 1e-9);
        EXPECT_NEAR(Main.BetB[c.body], c.bet, 1e-9);
        EXPECT_NEAR(Main.Pprec, c.pprec, 1e-12);
        EXPECT_NEAR(Main.LamB[0], c.lam0, 1e-9);
        EXPECT_EQ(Main.kodStop, 0);
        // A longitude still at the preset 7 marks a pair of table and body without cells, so
        // TableHasBody must agree with what the evaluation did.
        EXPECT_EQ(TableHasBody(c.table, c.body), c.lam != 7);
    }
}

TEST(TableSource, MarsSignUniformPrecessionAndFailures) {
    // Almagest's Mars is south only for an "S" alone.
    for (const auto& [text, kind, south] : std::vector<std::tuple<std::string, TableCell::Kind, bool>>{
             {"S", TableCell::Kind::Text, true}, {"s", TableCell::Kind::Text, false},
             {" S", TableCell::Kind::Text, false}, {"", TableCell::Kind::Empty, false}}) {
        Main = {};
        StandInTables e;
        e.cells[{6, "AE30"}] = {kind, 0, text};
        TableSource t(e);
        Main.NameTab = "Almagest";
        Main.Nvyb = 4;
        ASSERT_TRUE(t.EvalTable());
        EXPECT_EQ(Main.BetB[4] < 0, south) << "'" << text << "'";
    }

    // "+/-прецесс Tab*": the table's own precession replaced by 5025" a century from the table's epoch.
    struct Uniform {
        const char* table;
        double lam;  // the table's longitude of the Moon with its own precession
    };
    const Uniform uniform[] = {{"Wing", 10047.07}, {"AlKhwarizmi", 10015.03 + 10022.03}, {"HandyTables", 7}};
    for (const Uniform& u : uniform) {
        Main = {};
        StandInTables e;
        TableSource t(e);
        bool ticked = true;
        // Without this callback, as in the test above, a table keeps its own precession. When it
        // answers true, that precession is taken out of the longitude and PrecTab plus the uniform
        // amount is put in.
        t.uniformPrecession = [&ticked] { return ticked; };
        Main.NameTab = u.table;
        Main.Nvyb = 11;
        Main.LamB[11] = 7;
        Main.JDepoh = 2400000;
        Main.JDut = Main.JDepoh + 36525 * 2;
        Main.PrecTab = 0.25;
        // HandyTables computes no precession, so the value found in Pprec counts as the table's
        // own and is the one removed.
        Main.Pprec = u.table == std::string("HandyTables") ? 0.5 : 0;
        const double own = u.table == std::string("AlKhwarizmi") ? 10022.03 : Main.Pprec;
        ASSERT_TRUE(t.EvalTable());
        EXPECT_NEAR(Main.dPrec, 2 * 5025 / 3600.0, 1e-12) << u.table;
        // Two centuries give 2 * 5025 / 3600 = 2.791667 degrees. For HandyTables the longitude
        // becomes 7 - 0.5 + 0.25 + 2.791667 = 9.541667.
        EXPECT_NEAR(Main.LamB[11], u.lam - own + 0.25 + 2 * 5025 / 3600.0, 1e-9) << u.table;
    }

    // An error value or text where a number stands stops with its message; nothing reads as 0.
    struct Failure {
        const char* table;
        int sheet;
        const char* a1;
        TableCell cell;
    };
    const Failure failures[] = {
        {"Streete", 1, "G20", {TableCell::Kind::Error, 0, "#DIV/0!"}},
        {"Wing", 1, "G47", {TableCell::Kind::Text, 0, "12,5"}},
        {"Almagest", 6, "AE30", {TableCell::Kind::Error, 0, "#VALUE!"}},
        {"AlBattani", 1, "F15", {TableCell::Kind::Error, 0, "Err:522"}},
    };
    for (const Failure& f : failures) {
        Main = {};
        StandInTables e;
        e.cells[{f.sheet, f.a1}] = f.cell;
        TableSource t(e);
        Main.NameTab = f.table;
        // The sign cell AE30 is read for Mars, body 4, so the Almagest's row needs that body; the
        // other rows name cells read for body 11.
        Main.Nvyb = std::string(f.table) == "Almagest" ? 4 : 11;
        Main.BetB[Main.Nvyb] = 8;
        const TableEval r = t.EvalTable();
        EXPECT_EQ(r.status, TableEval::Status::Failed) << f.table;
        EXPECT_EQ(r.sheet, f.sheet) << f.table;
        EXPECT_EQ(r.cell, f.a1) << f.table;
        EXPECT_EQ(Main.kodStop, 0) << f.table;  // the failure is returned, never the user's stop
        EXPECT_EQ(TableFailureText("/w/Tab/" + std::string(f.table) + ".xls", r, "эпоха 1"),
                  "Ошибка вычислений в таблицах\n/w/Tab/" + std::string(f.table) + ".xls\nячейка " + f.a1 +
                      " листа " + std::to_string(f.sheet) + "\nэпоха 1");
        if (std::string(f.table) == "AlBattani") {
            // AlBattani reads the longitude from C15 before F15, so this failure comes at the
            // second cell; the latitude slot keeps its preset instead of taking a 0.
            EXPECT_EQ(Main.BetB[11], 8);  // the latitude failed
        }
    }
}

TEST(TableSource, ChoiceClassesAndClosing) {
    struct Case {
        int i;
        const char* code;
        const char* held;
        ChoiceClass cls;
    };
    // An equal code counts as Again even for option 0 with nothing held, so equality goes before
    // the test for "no choice". Option 0 over a held table is None; a new code is First when
    // nothing was held and Other when something else was.
    const Case cases[] = {
        {3, "AlKhwarizmi", "AlKhwarizmi", ChoiceClass::Again}, {0, "", "", ChoiceClass::Again},
        {0, "", "Wing", ChoiceClass::None},                    {2, "AlfonsoTab", "", ChoiceClass::First},
        {2, "AlfonsoTab", "Wing", ChoiceClass::Other},         {7, "BERL", "GREN", ChoiceClass::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyChoice(c.i, c.code, c.held), c.cls) << c.i << c.held;
    EXPECT_EQ(TableOptionName(2), "AlfonsoTab");
    EXPECT_EQ(TableOptionName(5), "HandyTables");
    EXPECT_EQ(TableOptionName(6), "PrutenticTables");
    EXPECT_EQ(TableOptionName(0), "");
    EXPECT_EQ(TableDefaults(4)->calendar, 2);
    EXPECT_FALSE(TableDefaults(9)->hours12);

    // Closing saves an open workbook once and always releases.
    StandInTables e;
    TableSource t(e);
    e.open = true;
    t.CloseTable();
    EXPECT_EQ(e.saves, 1);
    EXPECT_EQ(e.releases, 1);
    // Nothing is open any more, so a second close must not save again, but the release is still
    // passed on.
    t.CloseTable();
    EXPECT_EQ(e.saves, 1);
    EXPECT_EQ(e.releases, 2);
}

}  // namespace
