// The DE405 test window as a user drives it: the published reference states in the default frame, the
// Sun heliocentric, the ecliptic and the equator of the date against ERFA's IAU 1976 precession and
// obliquity, the units, refused dates and bodies, the date converters in any calendar another window left,
// and a reader that reads on elsewhere going on with its next record.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/workspace.h"
#include "tests/support/de405_checksums.h"
#include "tests/support/missing_de405.h"
#include "tests/support/window_test.h"
#include "tools/Form24.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextStream>
#include <QtTest>

#include <erfa.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

namespace {

const char* const kFiles[] = {"header.405", "ascp1960.405", "ascp1980.405", "ascp2000.405", "ascp2020.405",
                              "ascp2040.405"};

// The shared reference data: ORVANE_SHARED_DIR of the environment, or the one the build names.
QString sharedDir()
{
    return qEnvironmentVariable("ORVANE_SHARED_DIR", QStringLiteral(ORVANE_SHARED_DIR));
}

bool hasFiles(const QString& dir)
{
    for (const char* f : kFiles)
        if (!QFile::exists(dir + u'/' + QString::fromLatin1(f)))
            return false;
    return true;
}

// The DE405 files of the shared reference data, or else those of the program's folder.
QString jplFolder()
{
    const QString shared = sharedDir() + QStringLiteral("/data/de405");
    if (hasFiles(shared))
        return shared;
    const QString program = QStringLiteral(ORVANE_PROGRAM_DIR "/JPL");
    return hasFiles(program) ? program : QString();
}

// Angle between two vectors, arcseconds.
double angleArcsec(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const double cx = a[1] * b[2] - a[2] * b[1], cy = a[2] * b[0] - a[0] * b[2], cz = a[0] * b[1] - a[1] * b[0];
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * 206264.806;
}

std::array<double, 3> mul(double m[3][3], const std::array<double, 3>& v)
{
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i)
        r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return r;
}

}  // namespace

class Form24Test : public FormTest<Form24> {
    Q_OBJECT

    QString jpl_;

    void setDate(const QString& day, const QString& month, const QString& year)
    {
        f_->Text7->setText(day);
        f_->Text8->setText(month);
        f_->Text9->setText(year);
    }
    std::array<double, 6> state()
    {
        return {number(f_->Text1), number(f_->Text2), number(f_->Text3),
                number(f_->Text4), number(f_->Text5), number(f_->Text6)};
    }
    std::array<QString, 6> texts()
    {
        return {f_->Text1->text(), f_->Text2->text(), f_->Text3->text(),
                f_->Text4->text(), f_->Text5->text(), f_->Text6->text()};
    }
    void compute(int body)
    {
        f_->Text11->setText(QString::number(body));
        f_->Command1->click();
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        jpl_ = jplFolder();
        if (!jpl_.isEmpty())
            SetJplFolder(std::filesystem::path(QFile::encodeName(jpl_).toStdString()));
        QVERIFY(openFrom(&forms.get<Form1>(), "Command26"));
    }
    void cleanup() { endProgram(); }

    void referenceStatesInTheDefaultFrame();
    void precessionAndObliquityOfTheDate_data();
    void precessionAndObliquityOfTheDate();
    void refusedInput_data();
    void refusedInput();
    void readerReadingOnGoesOnWithItsNextRecord_data();
    void readerReadingOnGoesOnWithItsNextRecord();
    void dateConverters_data();
    void dateConverters();
    void dateAndBodyRefused_data();
    void dateAndBodyRefused();
};

// Every body at the dates of the published values: barycentric, J2000 equator, AU and AU/day, to the
// digits the boxes show; the Sun heliocentric is zero.
void Form24Test::referenceStatesInTheDefaultFrame()
{
    QFile csv(sharedDir() + QStringLiteral("/data/de405/reference_values.csv"));
    if (jpl_.isEmpty() || !csv.open(QIODevice::ReadOnly))
        QSKIP("no DE405 reference data");
    QTextStream in(&csv);
    in.readLine();
    int rows = 0;
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(u',');
        if (c.size() < 8)
            continue;
        const double jd = c[0].toDouble();
        const int item = c[1].toInt();
        const int body = item == 11 ? 0 : item;
        // The three dates, Gregorian from midnight.
        if (jd == 2436912.5)
            setDate("10", "12", "1959");
        else if (jd == 2444240.5)
            setDate("2", "1", "1980");
        else
            setDate("1,5", "1", "2000");
        compute(body);
        QCOMPARE(number(f_->Text10), jd);
        const auto s = state();
        for (int k = 0; k < 6; ++k) {
            const double ref = c[2 + k].toDouble() * 1000 / Main.Lae;
            // 15 significant digits shown; the reference holds to 1e-6 km.
            const double tol = 6e-15 * std::fabs(ref) + 1e-6 * 1000 / Main.Lae;
            if (std::fabs(s[k] - ref) > tol)
                QFAIL(qPrintable(QStringLiteral("JD %1 item %2 component %3: %4 against %5")
                                     .arg(jd, 0, 'f', 1).arg(item).arg(k).arg(s[k], 0, 'g', 17).arg(ref, 0, 'g', 17)));
        }
        ++rows;
    }
    QCOMPARE(rows, 33);
    QVERIFY(messages_->messages.empty());

    f_->Option4->setChecked(true);
    compute(0);
    for (const QString& t : texts())
        QCOMPARE(t, QString("0"));
}

void Form24Test::precessionAndObliquityOfTheDate_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("body");
    QTest::newRow("Mars 1965") << "17,25" << "3" << "1965" << 4;
    QTest::newRow("Moon 1988") << "2" << "9" << "1988" << 10;
    QTest::newRow("Jupiter 2059") << "30,5" << "11" << "2059" << 5;
}

// "JD" turns the J2000 state by the IAU 1976 precession; "эклиптика" by the obliquity of J2000, and with
// "JD" by that of the date; "м , м/с" multiplies by the astronomical unit (and a day).
void Form24Test::precessionAndObliquityOfTheDate()
{
    if (jpl_.isEmpty())
        QSKIP("no DE405 files");
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, body);
    setDate(day, month, year);
    compute(body);
    const auto s0 = state();
    const double jd = number(f_->Text10);
    const std::array<double, 3> r{s0[0], s0[1], s0[2]}, v{s0[3], s0[4], s0[5]};

    double P[3][3];
    eraPmat76(jd, 0, P);
    double E0[3][3], EA[3][3], EP[3][3];
    eraIr(E0);
    eraRx(eraObl80(2451545.0, 0), E0);
    eraIr(EA);
    eraRx(eraObl80(jd, 0), EA);
    eraRxr(EA, P, EP);

    struct Case {
        bool ofDate, ecliptic;
        double (*m)[3];
    };
    const Case cases[] = {{true, false, P}, {false, true, E0}, {true, true, EP}};
    for (const Case& c : cases) {
        (c.ofDate ? f_->Option6 : f_->Option5)->setChecked(true);
        (c.ecliptic ? f_->Option8 : f_->Option7)->setChecked(true);
        compute(body);
        const auto s = state();
        const double dr = angleArcsec({s[0], s[1], s[2]}, mul(c.m, r));
        const double dv = angleArcsec({s[3], s[4], s[5]}, mul(c.m, v));
        QVERIFY2(dr < 0.001 && dv < 0.001, qPrintable(QStringLiteral("date %1 ecliptic %2: %3\" %4\"")
                                                          .arg(c.ofDate).arg(c.ecliptic).arg(dr).arg(dv)));
        // The length is kept.
        QVERIFY(std::fabs(std::hypot(s[0], s[1], s[2]) / std::hypot(r[0], r[1], r[2]) - 1) < 1e-13);
    }

    f_->Option5->setChecked(true);
    f_->Option7->setChecked(true);
    f_->Option1->setChecked(true);
    compute(body);
    const auto m = state();
    for (int k = 0; k < 6; ++k) {
        const double expected = s0[k] * (k < 3 ? 149597870691.0 : 149597870691.0 / 86400);
        QVERIFY(std::fabs(m[k] - expected) <= 1e-13 * std::fabs(expected));
    }
    QVERIFY(messages_->messages.empty());
}

void Form24Test::refusedInput_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("body");
    // The DE405 folder: "" the full one; "missing" none; "unreadable" an ascp2000.405 that breaks off; "half"
    // and "zeros" the file of 2000 cut to half its size or overwritten with zeros; "changed" the file of 2000
    // with a digit of Mercury's changed after the set-up recorded its checksum; "swapped" the files of 2000
    // and 2020 (of one size) under each other's names.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("missing");  // the year of the file named as missing after the text, or 0
    QTest::addColumn<int>("damaged");  // the year of the file named as damaged after the text, or 0
    const QString wrong = QStringLiteral("Задайте правильно данные");
    const QString noDate = QStringLiteral("В файлах DE405 нет такой даты");
    const QString body = QStringLiteral("Задайте правильно номер объекта: целое число от 0 до 11");
    QTest::newRow("body 12") << "1" << "2000" << "12" << "" << body << "Orvane7" << 0 << 0;
    QTest::newRow("body -1") << "1" << "2000" << "-1" << "" << body << "Orvane7" << 0 << 0;
    QTest::newRow("body not a number") << "1" << "2000" << "x" << "" << body << "Orvane7" << 0 << 0;
    QTest::newRow("day not a number") << "1a" << "2000" << "1" << "" << wrong << "Orvane7" << 0 << 0;
    QTest::newRow("before 1600") << "1" << "1500" << "1" << "" << noDate << "Orvane7m" << 0 << 0;
    QTest::newRow("after 2200") << "1" << "2300" << "1" << "" << noDate << "Orvane7m" << 0 << 0;
    // A date that no installed file holds is no wrong data: the date message, then the file and its remedy.
    QTest::newRow("no file for 1700") << "1" << "1700" << "1" << "" << noDate << "Orvane7m" << 1700 << 0;
    QTest::newRow("no JPL folder") << "1" << "2001" << "1" << "missing" << noDate << "Orvane7m" << 2000 << 0;
    QTest::newRow("unreadable file") << "1" << "2001" << "1" << "unreadable" << noDate << "Orvane7m" << 0 << 2000;
    QTest::newRow("half a file, a date of its lost half") << "1" << "2015" << "1" << "half" << noDate << "Orvane7m" << 0 << 2000;
    QTest::newRow("a file of zeros") << "1" << "2001" << "1" << "zeros" << noDate << "Orvane7m" << 0 << 2000;
    QTest::newRow("no JPL folder, date outside") << "1" << "2300" << "1" << "missing" << noDate << "Orvane7m" << 0 << 0;
    QTest::newRow("a digit changed since the set-up") << "1" << "2001" << "1" << "changed" << noDate << "Orvane7m" << 0 << 2000;
    QTest::newRow("swapped files, a date of the earlier") << "1" << "2001" << "1" << "swapped" << noDate << "Orvane7m" << 0 << 2000;
    QTest::newRow("swapped files, a date of the later") << "1" << "2030" << "1" << "swapped" << noDate << "Orvane7m" << 0 << 2020;
}

// One message, nothing evaluated, and the typed date stays; the result boxes keep what they showed after wrong
// data, and are cleared beside a date the ephemeris refuses.
void Form24Test::refusedInput()
{
    if (jpl_.isEmpty())
        QSKIP("no DE405 files");
    QFETCH(QString, day);
    QFETCH(QString, year);
    QFETCH(QString, body);
    QFETCH(QString, folder);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, missing);
    QFETCH(int, damaged);
    setDate("1", "1", "2000");
    compute(3);
    const auto before = texts();
    QVERIFY(messages_->messages.empty());
    QString dir = jpl_;
    if (!folder.isEmpty()) {
        dir = ProgramPath(QStringLiteral("JPL-") + folder);
        QByteArray bytes;
        if (folder == u"unreadable")
            bytes = "     1  1018\n  0.2451536500000000D+07  0.2451568500000000D+07  0.1D+01\n";
        auto read = [this](const char* name) {
            QFile whole(jpl_ + u'/' + QLatin1String(name));
            return whole.open(QIODevice::ReadOnly) ? whole.readAll() : QByteArray();
        };
        auto write = [&dir](const char* name, const QByteArray& content) {
            QFile f(dir + u'/' + QLatin1String(name));
            return QDir().mkpath(dir) && f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
        };
        if (folder == u"half" || folder == u"zeros") {
            bytes = read("ascp2000.405");
            bytes = folder == u"half" ? bytes.left(bytes.size() / 2) : QByteArray(bytes.size(), '\0');
        }
        if (folder == u"changed") {
            // Mercury's first x coefficient in the record of 1 January 2001 (record 12, the third number of its
            // first line, 26 columns each), its third digit.
            const QByteArray whole = read("ascp2000.405");
            bytes = whole;
            const qsizetype record = bytes.indexOf("\n    12  1018") + 1;
            const qsizetype at = bytes.indexOf('\n', record) + 1 + 2 * 26 + 6;
            QVERIFY(record > 0 && at > record && bytes[at] >= '0' && bytes[at] <= '9');
            bytes[at] = bytes[at] == '9' ? '8' : static_cast<char>(bytes[at] + 1);
            QVERIFY(write("de405.sfv", QByteArray::fromStdString(ChecksumLine("ascp2000.405", whole.toStdString()))));
        }
        if (folder == u"swapped") {
            bytes = read("ascp2020.405");
            QVERIFY(bytes.size() == read("ascp2000.405").size() && write("ascp2020.405", read("ascp2000.405")));
        }
        if (!bytes.isEmpty())
            QVERIFY(write("ascp2000.405", bytes));
        SetJplFolder(std::filesystem::path(QFile::encodeName(dir).toStdString()));
    }
    setDate(day, "1", year);
    f_->Text11->setText(body);
    f_->Command1->click();
    const std::string script = (SharedFolder() + QStringLiteral("/scripts/setup-jpl.sh")).toStdString();
    if (missing)
        text += QString::fromStdString(MissingDe405Line(missing, dir.toStdString(), script));
    if (damaged)
        text += QString::fromStdString(DamagedDe405Line(damaged, dir.toStdString(), script));
    QCOMPARE(messages_->messages.size(), size_t(1));
    QCOMPARE(messages_->messages[0].text, text);
    QCOMPARE(messages_->messages[0].title, title);
    const std::array<QString, 6> cleared{};
    QCOMPARE(texts(), title == u"Orvane7m" ? cleared : before);
    QCOMPARE(f_->Text9->text(), year);
    QCOMPARE(f_->Text7->text(), day);
}

void Form24Test::readerReadingOnGoesOnWithItsNextRecord_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("refused");
    QTest::newRow("another file") << "2045" << false;
    QTest::newRow("the same file") << "1983" << false;
    QTest::newRow("a date without a file") << "1700" << true;
    QTest::newRow("a date outside the ephemeris") << "2300" << true;
}

// A run has the file of 1981 open and reads on record by record; a computation in between (served or
// refused) leaves the file, its place, the record in memory, the reader's variables and the run's stop flag
// as they were.
void Form24Test::readerReadingOnGoesOnWithItsNextRecord()
{
    if (jpl_.isEmpty())
        QSKIP("no DE405 files");
    QFETCH(QString, year);
    QFETCH(bool, refused);

    Main.JD = 2444700.5;  // 1981
    QCOMPARE(JplLoad(), JplLoadResult::Loaded);
    QVERIFY(JplFileIsOpen());
    QVERIFY(JplReadRecord());  // read on once, as a run does
    const int16_t rec = Main.NrecJPL;
    const int32_t god = Main.GodJPL;
    const double beg = Stat.RecJPL[1], end = Stat.RecJPL[2], jdjpl = Main.JDjpl;
    const std::vector<double> record = Stat.RecJPL;
    Main.JDbeg = beg;
    Main.JDend = end;

    setDate("1", "1", year);
    Main.kodStop = 0;  // the run goes on
    compute(5);
    QCOMPARE(messages_->messages.size(), size_t(refused ? 1 : 0));
    QCOMPARE(Main.kodStop, int16_t(0));  // a refused date is no stop of the run
    QVERIFY(JplFileIsOpen());
    QCOMPARE(Main.kodFile, int16_t(10));
    QCOMPARE(Main.GodJPL, god);
    QCOMPARE(Main.NrecJPL, rec);
    QCOMPARE(Main.JDjpl, jdjpl);
    QCOMPARE(Main.JDbeg, beg);
    QCOMPARE(Main.JDend, end);
    QVERIFY(Stat.RecJPL == record);
    // The record in memory still evaluates at the run's date.
    Main.JDjpl = beg + 1;
    QVERIFY(JplEval(3, 0));
    QCOMPARE(messages_->messages.size(), size_t(refused ? 1 : 0));

    QVERIFY(JplReadRecord());
    QCOMPARE(Main.NrecJPL, int16_t(rec + 1));
    QCOMPARE(Stat.RecJPL[1], end);

    // With no file open before, none is open after, and kodFile does not say 10.
    JplClose();
    compute(5);
    QVERIFY(!JplFileIsOpen());
    QVERIFY(Main.kodFile != 10);
}

void Form24Test::dateConverters_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("jd");
    QTest::addColumn<QString>("dayShown");
    QTest::addColumn<QString>("monthShown");
    QTest::newRow("defaults") << "28,0" << "6" << "1969" << "2440400,5" << "28" << "6";
    QTest::newRow("day beyond the month") << "32,5" << "1" << "2000" << "2451576" << "1,5" << "2";
    QTest::newRow("J2000") << "1,5" << "1" << "2000" << "2451545" << "1,5" << "1";
}

// "G > J" and "J > G" are Gregorian with days from midnight even when another window left the Julian
// calendar and noon; the computation too.
void Form24Test::dateConverters()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, jd);
    QFETCH(QString, dayShown);
    QFETCH(QString, monthShown);
    Main.kodKal = 1;
    Main.Hday = 12;
    setDate(day, month, year);
    f_->Command2->click();
    QCOMPARE(f_->Text10->text(), jd);
    QCOMPARE(f_->Text7->text(), dayShown);
    QCOMPARE(f_->Text8->text(), monthShown);
    QCOMPARE(Main.God1, year.toInt());

    setDate("0", "0", "0");
    Main.kodKal = 1;
    Main.Hday = 12;
    f_->Command3->click();
    QCOMPARE(f_->Text7->text(), dayShown);
    QCOMPARE(f_->Text8->text(), monthShown);
    QCOMPARE(f_->Text9->text(), year);

    if (!jpl_.isEmpty()) {
        Main.kodKal = 1;
        Main.Hday = 12;
        f_->Text10->setText("0");
        compute(1);
        QCOMPARE(f_->Text10->text(), jd);
    }
    QVERIFY(messages_->messages.empty());
}

// The month is a count from 1 to 12 and the year a whole number, for "G > J" and for the computation alike,
// and the body a count from 0 to 11: anything else is refused with the box's rule, the Julian date box as it
// was.
void Form24Test::dateAndBodyRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString month = QStringLiteral("Задайте правильно месяц: целое число от 1 до 12");
    const QString year = QStringLiteral("Задайте правильно год: целое число");
    for (const auto& [button, what] : {std::pair{"Command2", "G > J"}, std::pair{"Command1", "computation"}}) {
        for (const char* m : {"1,5", "0", "13", "x"})
            QTest::addRow("month %s, %s", m, what) << "Text8" << m << button << month;
        for (const char* y : {"1987,5", "x"})
            QTest::addRow("year %s, %s", y, what) << "Text9" << y << button << year;
    }
    const QString body = QStringLiteral("Задайте правильно номер объекта: целое число от 0 до 11");
    for (const char* b : {"12", "-1", "1,5"})
        QTest::addRow("body %s, computation", b) << "Text11" << b << "Command1" << body;
}

void Form24Test::dateAndBodyRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);
    setDate("1", "1", "2000");
    f_->Text11->setText("1");
    f_->findChild<QLineEdit*>(box)->setText(typed);
    f_->Text10->setText("7");
    (button == u"Command1" ? f_->Command1 : f_->Command2)->click();
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, message);
    QCOMPARE(messages_->messages[0].title, QStringLiteral("Orvane7"));
    QCOMPARE(f_->Text10->text(), QStringLiteral("7"));
    QCOMPARE(f_->findChild<QLineEdit*>(box)->text(), typed);
}

QTEST_MAIN(Form24Test)
#include "form24_test.moc"
