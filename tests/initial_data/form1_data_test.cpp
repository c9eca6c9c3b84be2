// The startup window's data, driven as a user does: the default set and grid it opens with, the date
// converters, the object data file saved and loaded, the DE405 set against the published ephemeris, the
// Earth–Moon mode, the picture's scale, and every message of these operations.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "initial_data/object_data_file.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"
#include "platform/workspace.h"
#include "tests/support/missing_de405.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The folder of the DE405 files that the build's set-up wrote, if any.
QString builtJplFolder()
{
    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    return QString::fromLocal8Bit(env && *env ? env : ORVANE_PROGRAM_DIR) + QStringLiteral("/JPL");
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything a parameter load sets, compared exactly: a load that fails must leave all of it.
bool sameSet(const MainState& a, const MainState& b)
{
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(a.AlfaL, b.AlfaL) && same(a.AlfaP0, b.AlfaP0) && same(a.AlfaU0, b.AlfaU0) &&
           same(a.Betta0, b.Betta0) && same(a.Eks0, b.Eks0) && same(a.R0sr, b.R0sr) && same(a.W0sr, b.W0sr) &&
           same(a.V0sr, b.V0sr) && same(a.mPl, b.mPl) && same(a.km, b.km) && a.mSol == b.mSol &&
           a.gamma == b.gamma && a.Lae == b.Lae && same(a.X, b.X) && same(a.Y, b.Y) && same(a.Z, b.Z) &&
           same(a.VX, b.VX) && same(a.VY, b.VY) && same(a.VZ, b.VZ) && same(a.X0, b.X0) && same(a.Y0, b.Y0) &&
           same(a.Z0, b.Z0) && same(a.VX0, b.VX0) && same(a.VY0, b.VY0) && same(a.VZ0, b.VZ0) && a.JD == b.JD &&
           a.JD0 == b.JD0 && a.JDstart == b.JDstart && a.JDepoh == b.JDepoh && a.JDsr == b.JDsr &&
           a.JDet == b.JDet && a.Tcy == b.Tcy && a.God0 == b.God0 && a.Mes0 == b.Mes0 && a.Den0 == b.Den0 &&
           a.kodMoon == b.kodMoon;
}

// One row of DE405's published values: barycentric (the Moon geocentric), equator of J2000, km and km/day.
struct De405Row {
    double v[6];
};
std::map<std::pair<double, int>, De405Row> referenceValues()
{
    std::map<std::pair<double, int>, De405Row> rows;
    const char* env = std::getenv("ORVANE_SHARED_DIR");
    std::ifstream in(std::string(env && *env ? env : ORVANE_SHARED_DIR) + "/data/de405/reference_values.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream s(line);
        double jd = 0;
        int item = 0;
        De405Row r{};
        if (s >> jd >> item >> r.v[0] >> r.v[1] >> r.v[2] >> r.v[3] >> r.v[4] >> r.v[5])
            rows[{jd, item}] = r;
    }
    return rows;
}

}  // namespace

class Form1DataTest : public FormTest<Form1> {
    Q_OBJECT

    void press(const QString& name)
    {
        QPushButton* b = control<QPushButton>(name);
        QVERIFY(b && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void choose(const QString& option) { control<QRadioButton>(option)->click(); }
    void tick(const QString& box, bool on)
    {
        QCheckBox* c = control<QCheckBox>(box);
        if (c->isChecked() != on)
            c->click();
    }
    void setDate(int year, int month, const QString& day)
    {
        setText("Text34", QString::number(year));
        setText("Text33", QString::number(month));
        setText("Text32", day);
    }
    QStringList messageTexts() const { return messages_->texts(); }
    // Copies DE405's files from the build into the program folder of the test.
    bool provideDe405()
    {
        bool all = true;
        for (const char* name : {"ascp1960.405", "ascp1980.405", "ascp2000.405"}) {
            const QString from = builtJplFolder() + u'/' + QString::fromLatin1(name);
            const QString to = ProgramPath(QStringLiteral("JPL/") + QString::fromLatin1(name));
            all = all && QFile::exists(from) && (QFile::exists(to) || QFile::copy(from, to));
        }
        return all;
    }
    // Writes object data file n from the given lines (CR LF).
    void writeObjectData(int n, const std::vector<std::string>& lines)
    {
        QFile f(ProgramPath(QStringLiteral("Dat/Orvane%1.dat").arg(n)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (const std::string& l : lines)
            f.write((l + "\r\n").c_str());
    }
    // The scaled items of object data file n.
    ObjectData readObjectData(int n)
    {
        ObjectData d;
        const QByteArray bytes = readFile(ProgramPath(QStringLiteral("Dat/Orvane%1.dat").arg(n)));
        [&] { QVERIFY(ParseObjectData(std::string_view(bytes.constData(), std::size_t(bytes.size())), d)); }();
        return d;
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        f_ = &forms.get<Form1>();
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }
    void cleanup() { endProgram(); }

    void opensWithTheDefaultSet();
    void elementSets_data();
    void elementSets();
    void dateConverters_data();
    void dateConverters();
    void saveLoadSave();
    void failedLoadsLeaveTheSet_data();
    void failedLoadsLeaveTheSet();
    void saveNeverDestroysTheOldFile();
    void screenSet();
    void earthMoonMode();
    void jpl2EqualsDe405_data();
    void jpl2EqualsDe405();
    void everyMessage();
    void pictureAndScale();
};

// The program opens with "Dox0 (J2000)" for 1,5 January 1801, its initial data, grid and picture.
void Form1DataTest::opensWithTheDefaultSet()
{
    QVERIFY(messages_->messages.empty());
    const char* const mercury[7] = {"168,79279", "57917,296869", "26,087898", "0,205596",
                                    "7,016033",  "77,138044",    "48,574453"};  // rounded to six decimals
    for (int row = 1; row <= 7; ++row)
        QCOMPARE(text(indexed(QStringLiteral("Text") + QString::number(row), 1)), QString(mercury[row - 1]));
    QCOMPARE(control<QLabel>("Label1")->text(), QString("AlfaL, град"));
    QCOMPARE(text("Text24"), QString("2378862"));
    QCOMPARE(text("Text25"), QString("1,98976E+30"));
    QCOMPARE(text("Text26"), QString("6,67259E-11"));
    QCOMPARE(text("Text11"), QString("149597870,691"));

    // The dates: Dox0's elements at the universal-time date; ET - UT = -17,89 s from the Jones law.
    QCOMPARE(Main.JD0, 2378862.0);
    QCOMPARE(Main.JDstart, 2378862.0);
    QCOMPARE(Main.JDsr, 2378862.0);
    QCOMPARE(Main.JD, 2378862.0);
    QVERIFY(std::fabs((Main.JDet - Main.JD0) * 86400 + 17.89) < 0.01);
    QCOMPARE(Main.JDepoh, 2451545.0);
    QCOMPARE(Main.kodMoon, int16_t(0));

    // The initial data: the Sun at rest at the origin, the bodies from their elements, "Ксена" far out.
    for (int c = 0; c < 6; ++c)
        QCOMPARE((std::array{Main.X0[0], Main.Y0[0], Main.Z0[0], Main.VX0[0], Main.VY0[0], Main.VZ0[0]})[c], 0.0);
    for (int i = 1; i <= 10; ++i) {
        QCOMPARE(Main.X[i], Main.X0[i]);
        QCOMPARE(Main.VY[i], Main.VY0[i]);
        QVERIFY(Main.mPl[i] > 0);
    }
    const double earthDistance = std::hypot(Main.X0[3], Main.Y0[3], Main.Z0[3]);
    QVERIFY(earthDistance > 0.98 * Main.Lae && earthDistance < 1.02 * Main.Lae);
    QCOMPARE(Main.R0sr[10], 50.01 * Main.Lae);

    // The picture: the unit grid in grey and the axes in light grey.
    PictureBox* picture = control<PictureBox>("Picture1");
    QCOMPARE(picture->Point(5.5, 0), QColor(220, 220, 220));
    QCOMPARE(picture->Point(5.5, 7), QColor(120, 120, 120));
    QCOMPARE(picture->Point(5.5, 7.5), QColor(Qt::black));
}

void Form1DataTest::elementSets_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("atEphemerisTime");
    QTest::addColumn<double>("epoch");  // 0: the date itself
    QTest::addColumn<double>("gamma");
    QTest::addColumn<double>("mSol");
    QTest::newRow("New0") << "Option4" << true << 0.0 << 66.7006e-12 << 1.98976e30;
    QTest::newRow("JPL0") << "Option5" << true << 2451545.0 << 66.7259e-12 << 1.98892e30;
    QTest::newRow("Dox0") << "Option8" << false << 2451545.0 << 66.7259e-12 << 1.98976e30;
}

// The element sets for 1,5 January 1801: the date of their elements (ephemeris time but for Dox0), their
// epoch, G and the Sun's mass; the Sun's elements cleared, "Ксена" at its defaults.
void Form1DataTest::elementSets()
{
    QFETCH(QString, option);
    QFETCH(bool, atEphemerisTime);
    QFETCH(double, epoch);
    QFETCH(double, gamma);
    QFETCH(double, mSol);
    Main.R0sr[0] = Main.Eks0[0] = 5;
    choose(option);
    press("Command3");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.JD0, 2378862.0);
    QCOMPARE(Main.JD, atEphemerisTime ? Main.JDet : Main.JDsr);
    QCOMPARE(Main.JDepoh, epoch == 0 ? Main.JD0 : epoch);
    QCOMPARE(Main.gamma, gamma);
    QCOMPARE(Main.mSol, mSol);
    QCOMPARE(Main.R0sr[0], 0.0);
    QCOMPARE(Main.Eks0[0], 0.0);
    QCOMPARE(Main.km[10], 9888777.0);
    QCOMPARE(Main.V0sr[3], Main.W0sr[3] * Main.R0sr[3]);
    QCOMPARE(text("Text26"), QString::number(gamma, 'g', 15).replace(u'.', u',').replace("e-", "E-"));
}

void Form1DataTest::dateConverters_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");    // year, month, day, Julian date
    QTest::addColumn<QStringList>("shown");    // the same boxes afterwards
    QTest::addColumn<QString>("message");

    const QString gj = "Command17", jg = "Command18";
    QTest::newRow("G->J carries the day") << gj << QStringList{"1801", "1", "32", ""}
                                          << QStringList{"1801", "2", "1", "2378892,5"} << "";
    QTest::newRow("G->J keeps the fraction") << gj << QStringList{"1801", "1", "1,5", ""}
                                             << QStringList{"1801", "1", "1,5", "2378862"} << "";
    // The month is a count from 1 to 12: another number is refused with that range, the boxes as typed.
    const QString month = "Задайте правильно месяц: целое число от 1 до 12 | Orvane7m";
    QTest::newRow("G->J month 15") << gj << QStringList{"2000", "15", "1", "7"} << QStringList{"2000", "15", "1", "7"}
                                   << month;
    QTest::newRow("G->J month -10") << gj << QStringList{"2000", "-10", "2,5", "7"}
                                    << QStringList{"2000", "-10", "2,5", "7"} << month;
    QTest::newRow("G->J month 1,5") << gj << QStringList{"2000", "1,5", "1", "7"}
                                    << QStringList{"2000", "1,5", "1", "7"} << month;
    QTest::newRow("G->J month 0") << gj << QStringList{"2000", "0", "1", "7"} << QStringList{"2000", "0", "1", "7"}
                                  << month;
    // The year is a whole number: a fraction is refused, not taken as the year it rounds to.
    const QString year = "Задайте правильно год: целое число | Orvane7m";
    QTest::newRow("G->J year not a number") << gj << QStringList{"18x1", "1", "1,5", "7"}
                                            << QStringList{"18x1", "1", "1,5", "7"} << year;
    QTest::newRow("G->J year 1801,5") << gj << QStringList{"1801,5", "1", "1,5", "7"}
                                      << QStringList{"1801,5", "1", "1,5", "7"} << year;
    // A whole year outside the box's range is told that range.
    const QString years = "Задайте правильно год: целое число от -2147483648 до 2147483647 | Orvane7m";
    QTest::newRow("G->J year 99999999999") << gj << QStringList{"99999999999", "1", "1,5", "7"}
                                           << QStringList{"99999999999", "1", "1,5", "7"} << years;
    QTest::newRow("G->J year -1e10") << gj << QStringList{"-1e10", "1", "1,5", "7"}
                                     << QStringList{"-1e10", "1", "1,5", "7"} << years;
    // The day is named, as the save names it.
    QTest::newRow("G->J day not a number") << gj << QStringList{"1801", "1", "1,5x", "7"}
                                           << QStringList{"1801", "1", "1,5x", "7"}
                                           << "Задайте правильно день: число | Orvane7m";
    QTest::newRow("G->J refused date") << gj << QStringList{"40000", "1", "1", "7"}
                                       << QStringList{"40000", "1", "1", "7"}
                                       << "Введите правильно дату | Orvane7.0";
    QTest::newRow("J->G") << jg << QStringList{"1", "1", "1", "2451545"} << QStringList{"2000", "1", "1,5", "2451545"}
                          << "";
    QTest::newRow("J->G not a number") << jg << QStringList{"1", "2", "3", "24x"} << QStringList{"1", "2", "3", "24x"}
                                       << "Задайте правильно данные | Orvane7m";
    QTest::newRow("J->G refused Julian date") << jg << QStringList{"1", "2", "3", "1E+12"}
                                              << QStringList{"1", "2", "3", "1E+12"}
                                              << "Введите правильно юлианскую дату | Orvane7.0";
}

void Form1DataTest::dateConverters()
{
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(QString, message);
    const MainState before = Main;
    const QString boxes[4] = {"Text34", "Text33", "Text32", "Text24"};
    for (int k = 0; k < 4; ++k)
        setText(boxes[k], typed[k]);
    press(button);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(text(boxes[k]), shown[k]);
    QCOMPARE(messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The converters change only the boxes: the loaded set keeps its dates.
    QVERIFY(sameSet(before, Main));
}

// Saving, loading and saving again gives every scaled item back within one unit.
void Form1DataTest::saveLoadSave()
{
    press("Command12");
    const MainState saved = Main;
    press("Command4");
    QVERIFY(messages_->messages.empty());
    const QByteArray bytes = readFile(ProgramPath("Dat/Orvane1.dat"));
    QVERIFY(bytes.startsWith(" 1500 " + QByteArray(8, ' ') + " 1 " + QByteArray(11, ' ') + " 1801 " +
                             QByteArray(8, ' ') + QByteArray(15, ' ') + "MK=1 000 000"));
    QCOMPARE(bytes.count("\r\n"), 15);
    QVERIFY(bytes.contains("\r\n\xB9 \xEE\xE1\xFA\xEA\xF2\xE0_MK"));  // "№ объкта" in Windows-1251
    // Byte for byte the lines of the format, in Windows-1251 with CR LF.
    ObjectData items;
    QVERIFY(ObjectDataFromState(1.5, 1, 1801, items));
    QString expected;
    for (const std::string& line : ObjectDataLines(items))
        expected += QString::fromStdString(line) + QStringLiteral("\r\n");
    QCOMPARE(bytes, ToCp1251(expected));

    // Another set and date, then the file.
    choose("Option5");
    setDate(1950, 6, "3");
    press("Command3");
    choose("Option6");
    press("Command3");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(text("Text34"), QString("1801"));
    QCOMPARE(text("Text33"), QString("1"));
    QCOMPARE(text("Text32"), QString("1,5"));
    QCOMPARE(text("Text24"), QString("2378862"));
    QCOMPARE(Main.JD0, 2378862.0);
    QCOMPARE(Main.JD, 2378862.0);
    QCOMPARE(Main.JDepoh, 2378862.0);
    QCOMPARE(Main.Nvyb, 10);
    for (int i = 0; i <= 10; ++i) {
        QVERIFY(std::fabs(Main.X0[i] - saved.X[i]) <= 1000);
        QVERIFY(std::fabs(Main.VZ0[i] - saved.VZ[i]) <= 1e-6 * (1 + 1e-6));
        QVERIFY(std::fabs(Main.km[i] - saved.km[i]) <= 1e-6 * (1 + 1e-6) * std::max(1.0, saved.km[i] * 1e-9));
        QCOMPARE(Main.mPl[i], Main.mSol / Main.km[i]);
        // Every body, "Ксена" too, weighs what it weighed when saved.
        QVERIFY2(std::fabs(Main.mPl[i] / saved.mPl[i] - 1) < 1e-6, qPrintable(QString::number(i)));
    }

    setText("Text23", "2");
    press("Command4");
    const ObjectData first = readObjectData(1), second = readObjectData(2);
    QCOMPARE(second.day1000, first.day1000);
    QCOMPARE(second.lae, first.lae);
    for (int i = 0; i <= 10; ++i)
        for (int k = 0; k < kObjectDataItems; ++k)
            QVERIFY2(std::fabs(second.body[i][k] - first.body[i][k]) <= 1,
                     qPrintable(QStringLiteral("body %1 item %2").arg(i).arg(k + 1)));
}

void Form1DataTest::failedLoadsLeaveTheSet_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("fileNumber");
    // "missing", "damaged", "not a number", "bad date", "no JPL", "bad JPL" or "" for none
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("edit");  // "box=text" typed before the load, or ""
    QTest::addColumn<QString>("message");

    const QString wrong = "Задайте правильно данные | Orvane7m";
    // The year is a whole number: a fraction is not the year it rounds to.
    const QString year = "Задайте правильно год: целое число | Orvane7m";
    QTest::newRow("year not a number") << "Option8" << "1x" << "1" << "" << "" << year;
    QTest::newRow("year 1801,5") << "Option8" << "1801,5" << "1" << "" << "" << year;
    const QString years = "Задайте правильно год: целое число от -2147483648 до 2147483647 | Orvane7m";
    QTest::newRow("year 99999999999") << "Option8" << "99999999999" << "1" << "" << "" << years;
    QTest::newRow("year -1e10") << "Option8" << "-1e10" << "1" << "" << "" << years;
    // The day is named, as the save names it.
    QTest::newRow("day not a number") << "Option8" << "1801" << "1" << "" << "Text32=1,5x"
                                      << "Задайте правильно день: число | Orvane7m";
    // The month is a count from 1 to 12: a fraction is not a neighbouring month.
    const QString month = "Задайте правильно месяц: целое число от 1 до 12 | Orvane7m";
    QTest::newRow("month 1,5") << "Option8" << "1801" << "1" << "" << "Text33=1,5" << month;
    QTest::newRow("month 13") << "Option8" << "1801" << "1" << "" << "Text33=13" << month;
    QTest::newRow("date refused") << "Option5" << "40000" << "1" << "" << "" << "Введите правильно дату | Orvane7.0";
    QTest::newRow("date refused, far past") << "Option8" << "-40000" << "1" << "" << ""
                                            << "Введите правильно дату | Orvane7.0";
    // The file number is a count from 0 to 32767, as the save takes it.
    const QString fileNumber = "Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m";
    QTest::newRow("file number not a number") << "Option6" << "1801" << "1,5,1" << "" << "" << fileNumber;
    QTest::newRow("file number 32768") << "Option6" << "1801" << "32768" << "" << "" << fileNumber;
    QTest::newRow("missing file") << "Option6" << "1801" << "4" << "missing" << ""
                                  << "Не могу найти файл \\Dat\\Orvane4.dat | Orvane7m";
    QTest::newRow("damaged file") << "Option6" << "1801" << "2" << "damaged" << ""
                                  << "Ошибка чтения данных из файла \\Dat\\Orvane2.dat | Orvane7m";
    QTest::newRow("file item not a number") << "Option6" << "1801" << "9" << "not a number" << ""
                                            << "Ошибка чтения данных из файла \\Dat\\Orvane9.dat | Orvane7m";
    QTest::newRow("file date refused") << "Option6" << "1801" << "0" << "bad date" << ""
                                       << "Введите правильно дату | Orvane7.0";
    QTest::newRow("screen box not a number") << "Option7" << "1801" << "1" << "" << "Text5(3)=z" << wrong;
    // The DE405 file of the date: missing, in a missing folder, unreadable, cut to half its size, overwritten
    // with zeros; and dates that no file holds. No file holds the date: the reader's message, the file named
    // on a line of its own, missing or damaged ("%missing 1800", "%damaged 1800" stand for it here).
    const QString noDate = "В файлах DE405 нет такой даты";
    QTest::newRow("JPL2, no file for the date") << "Option9" << "1801" << "1" << "" << "" << noDate + "%missing 1800 | Orvane7m";
    QTest::newRow("JPL2, no JPL folder") << "Option9" << "1801" << "1" << "no JPL" << "" << noDate + "%missing 1800 | Orvane7m";
    QTest::newRow("JPL2, unreadable file") << "Option9" << "1801" << "1" << "bad JPL" << "" << noDate + "%damaged 1800 | Orvane7m";
    QTest::newRow("JPL2, half a file") << "Option9" << "2015" << "1" << "half ascp2000" << "" << noDate + "%damaged 2000 | Orvane7m";
    QTest::newRow("JPL2, a file of zeros") << "Option9" << "2015" << "1" << "zeros ascp2000" << "" << noDate + "%damaged 2000 | Orvane7m";
    QTest::newRow("JPL2 before the table") << "Option9" << "1500" << "1" << "" << ""
                                           << "В файлах DE405 нет такой даты | Orvane7m";
    QTest::newRow("JPL2 after the table") << "Option9" << "2300" << "1" << "" << ""
                                          << "В файлах DE405 нет такой даты | Orvane7m";
}

// A load that fails leaves the set in memory, the date boxes (but a date whose DE405 file is missing or
// damaged) and the Julian date as they were, also with the Earth–Moon box ticked (the mode would have
// changed with a load).
void Form1DataTest::failedLoadsLeaveTheSet()
{
    QFETCH(QString, option);
    QFETCH(QString, year);
    QFETCH(QString, fileNumber);
    QFETCH(QString, file);
    QFETCH(QString, edit);
    QFETCH(QString, message);

    press("Command4");  // a good file 1 to edit
    QByteArray good = readFile(ProgramPath("Dat/Orvane1.dat"));
    if (file == u"damaged")
        good.truncate(good.lastIndexOf("\r\n", good.size() - 3) + 2);  // the last body line gone
    if (file == u"not a number")
        good.replace("00            0", "00            x");
    if (file == u"bad date")
        good.replace(" 1801 ", "40000 ");
    if (file == u"damaged" || file == u"not a number" || file == u"bad date") {
        QFile f(ProgramPath(QStringLiteral("Dat/Orvane%1.dat").arg(fileNumber)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(good);
    }
    if (file == u"no JPL")
        QVERIFY(QDir(ProgramPath("JPL")).removeRecursively());
    if (file.endsWith(u"ascp2000")) {
        QFile whole(builtJplFolder() + QStringLiteral("/ascp2000.405"));
        if (!whole.open(QIODevice::ReadOnly))
            QSKIP("no DE405 file of 2000 in the build");
        QByteArray bytes = whole.readAll();
        bytes = file.startsWith(u"half") ? bytes.left(bytes.size() / 2) : QByteArray(bytes.size(), '\0');
        QFile::remove(ProgramPath("JPL/ascp2000.405"));  // a link to the build's file, it may be
        QFile f(ProgramPath("JPL/ascp2000.405"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    if (file == u"bad JPL") {
        QFile f(ProgramPath("JPL/ascp1800.405"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("     1  1018\n  0.2378480500000000D+07  0.2378512500000000D+07  x\n");
    }
    tick("Check3", true);
    const MainState before = Main;
    setText("Text23", fileNumber);
    setText("Text34", year);
    setText("Text33", "2");
    choose(option);
    if (!edit.isEmpty())
        setText(edit.section(u'=', 0, 0), edit.section(u'=', 1));
    press("Command3");
    const std::string jpl = ProgramPath("JPL").toStdString();
    const std::string script = (SharedFolder() + QStringLiteral("/scripts/setup-jpl.sh")).toStdString();
    const bool fileFault = message.contains(u'%');
    message.replace(QStringLiteral("%missing 1800"), QString::fromStdString(MissingDe405Line(1800, jpl, script)));
    message.replace(QStringLiteral("%damaged 1800"), QString::fromStdString(DamagedDe405Line(1800, jpl, script)));
    message.replace(QStringLiteral("%damaged 2000"), QString::fromStdString(DamagedDe405Line(2000, jpl, script)));
    QCOMPARE(messageTexts(), QStringList{message});
    QVERIFY(sameSet(before, Main));
    QCOMPARE(text("Text24"), QString("2378862"));
    if (fileFault) {
        // A DE405 file of the date that is missing or damaged is no fault of the typed date: it stays.
        QCOMPARE(text("Text34"), year);
        QCOMPARE(text("Text33"), QString("2"));
    } else {
        // The date boxes show the date of the set in memory again, the date whose Julian date is shown.
        QCOMPARE(text("Text34"), QString("1801"));
        QCOMPARE(text("Text33"), QString("1"));
        QCOMPARE(text("Text32"), QString("1,5"));
    }
    QVERIFY(!JplFileIsOpen());
    QCOMPARE(text(indexed("Text1", 1)), QString("168,79279"));
}

// Saving writes beside the old file; a save that fails leaves it as it was. The typed date becomes the
// start date of the file, and any whole number from 0 to 32767 names a file.
void Form1DataTest::saveNeverDestroysTheOldFile()
{
    press("Command4");
    const QByteArray old = readFile(ProgramPath("Dat/Orvane1.dat"));
    QVERIFY(!old.isEmpty());

    Main.VX[4] = std::nan("");
    press("Command4");
    QCOMPARE(messageTexts(), QStringList{"Ошибка записи в файл \\Dat\\Orvane1.dat | Orvane7m"});
    QCOMPARE(readFile(ProgramPath("Dat/Orvane1.dat")), old);
    QCOMPARE(QDir(ProgramPath("Dat")).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Orvane")),
             QStringList{"Orvane1.dat"});

    // A box that holds no number the save can take is named, and the file stays as it was: a year is a
    // whole number, never the year a fraction rounds to.
    messages_->messages.clear();
    Main.VX[4] = 1;
    setText("Text32", "1,5x");
    press("Command4");
    QCOMPARE(messageTexts(), QStringList{"Задайте правильно день: число | Orvane7m"});
    QCOMPARE(readFile(ProgramPath("Dat/Orvane1.dat")), old);
    messages_->messages.clear();
    setText("Text32", "1,5");
    setText("Text34", "1801,5");
    press("Command4");
    QCOMPARE(messageTexts(), QStringList{"Задайте правильно год: целое число | Orvane7m"});
    QCOMPARE(readFile(ProgramPath("Dat/Orvane1.dat")), old);
    QCOMPARE(Main.God0, 1801);
    setText("Text34", "1801");

    messages_->messages.clear();
    setText("Text32", "3,25");
    setText("Text23", "32767");
    press("Command4");
    QVERIFY(messages_->messages.empty());
    QVERIFY(readFile(ProgramPath("Dat/Orvane32767.dat")).startsWith(" 3250 "));
    QCOMPARE(Main.Den0, 3.25);
    QCOMPARE(Main.Nfile, int16_t(32767));

    // A path fragment typed as the number is no number.
    setText("Text23", "../1");
    press("Command4");
    QCOMPARE(messageTexts().last(), QString("Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m"));
    setText("Text23", "32768");
    press("Command4");
    QCOMPARE(messageTexts().last(), QString("Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m"));

    QVERIFY(QDir(ProgramPath("Dat")).removeRecursively());
    messages_->messages.clear();
    setText("Text23", "1");
    press("Command4");
    QCOMPARE(messageTexts(), QStringList{"Не могу записать файл \\Dat\\Orvane1.dat\nнет папки \\Dat | Orvane7m"});
    QVERIFY(!QDir(ProgramPath("Dat")).exists());
}

// The screen set takes the typed constants and grid: orbit parameters in one mode, initial data and mass
// ratios in the other.
void Form1DataTest::screenSet()
{
    const MainState shown = Main;
    choose("Option7");
    setText("Text25", "2E+30");
    setText(indexed("Text4", 2), "0,5");
    press("Command3");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.mSol, 2e30);
    QCOMPARE(Main.Eks0[2], 0.5);
    QVERIFY(std::fabs(Main.AlfaL[1] - shown.AlfaL[1]) < 1e-6 / Main.kUgol);
    QVERIFY(std::fabs(Main.R0sr[5] - shown.R0sr[5]) < 1);
    QCOMPARE(Main.V0sr[2], Main.W0sr[2] * Main.R0sr[2]);

    choose("Option3");
    setText(indexed("Text1", 4), "100");
    setText(indexed("Text7", 4), "4000");
    press("Command3");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.X0[4], 1e8);
    QCOMPARE(Main.X[4], 1e8);
    QCOMPARE(Main.km[4], 4000.0);
    QCOMPARE(Main.mPl[4], Main.mSol / 4000);

    const MainState before = Main;
    setText(indexed("Text7", 6), "0");  // no mass follows from a ratio of 0
    press("Command3");
    QCOMPARE(messageTexts(), QStringList{"Задайте правильно данные | Orvane7m"});
    QVERIFY(sameSet(before, Main));
}

// The Earth–Moon mode: the Moon in slot 10 with the Earth-to-Moon ratio, the Earth and the Moon about their
// barycentre with its centre of mass at the origin within 1 mm, whichever split is used.
void Form1DataTest::earthMoonMode()
{
    tick("Check3", true);
    press("Command3");
    QVERIFY(messages_->messages.empty());  // Dox0 names no theory of the Moon
    QCOMPARE(Main.kodMoon, int16_t(1));
    QCOMPARE(Main.km[10], 81.3);
    for (bool bary : {false, true}) {
        tick("Check6", bary);
        press("Command12");
        QVERIFY(messages_->messages.empty());
        const double mM = Main.mPl[11], mE = Main.mPl[13];
        const double c[3] = {mM * Main.X0[11] + mE * Main.X0[13], mM * Main.Y0[11] + mE * Main.Y0[13],
                             mM * Main.Z0[11] + mE * Main.Z0[13]};
        for (double v : c)
            QVERIFY2(std::fabs(v / (mM + mE)) < 1e-3, qPrintable(QString::number(v / (mM + mE))));
        QVERIFY(std::fabs((mM * Main.VX0[11] + mE * Main.VX0[13]) / (mM + mE)) < 1e-9);
        QCOMPARE(Main.mPl[3], Main.mPl[13]);
        QVERIFY(std::fabs((Main.X0[10] - Main.X0[3]) - (Main.X0[11] - Main.X0[13])) < 1e-3);
    }
}

void Form1DataTest::jpl2EqualsDe405_data()
{
    QTest::addColumn<double>("jdEt");
    QTest::addColumn<bool>("moon");
    QTest::newRow("J2000") << 2451545.0 << false;
    QTest::newRow("J2000, Earth-Moon mode") << 2451545.0 << true;
    QTest::newRow("on the end of a record") << 2444240.5 << false;
}

// "параметры и данные JPL2 (J2000)": the initial data are DE405's barycentric positions and velocities at
// the typed date plus ET - UT, turned into the ecliptic of J2000; compared with DE405's published values.
void Form1DataTest::jpl2EqualsDe405()
{
    QFETCH(double, jdEt);
    QFETCH(bool, moon);
    const auto reference = referenceValues();
    if (reference.empty())
        QSKIP("no published DE405 values (../shared) here");
    if (!provideDe405())
        QSKIP("no DE405 files in the build's JPL folder (scripts/setup-jpl.sh)");

    // The universal-time date whose ephemeris time is jdEt, by the Jones law.
    double ut = jdEt;
    for (int k = 0; k < 4; ++k) {
        const double t = (ut - 2415020.0) / 36525;
        ut = jdEt - (24.35 + 72.32 * t + 29.95 * t * t) / 86400;
    }
    int iy = 0, im = 0, id = 0;
    double fd = 0;
    QCOMPARE(eraJd2cal(ut, 0.0, &iy, &im, &id, &fd), 0);
    setDate(iy, im, QString::number(id + fd, 'g', 17).replace(u'.', u','));
    tick("Check3", moon);
    choose("Option9");
    press("Command3");
    QCOMPARE(messageTexts(), moon ? QStringList{"Для расчета параметров неоскулирующей \nорбиты Луны использована "
                                                "теория Dox0  | Orvane7"}
                                  : QStringList());
    QVERIFY(std::fabs(Main.JDet - jdEt) < 1e-8);
    QVERIFY(!JplFileIsOpen());
    QCOMPARE(Main.kodFile, int16_t(0));

    // The workbench's obliquity of J2000, 23,43929111 degrees (ERFA's 84381,448" lies 1e-9 degree above it).
    const double eps = 23.43929111 * ERFA_DD2R;
    auto ecliptic = [eps](const De405Row& r, int k) {  // m and m/s in the ecliptic of J2000
        const double s = k < 3 ? 1000 : 1000.0 / 86400;
        const int b = k < 3 ? 0 : 3;
        const double x = r.v[b], y = r.v[b + 1], z = r.v[b + 2];
        const double e[3] = {x, y * std::cos(eps) + z * std::sin(eps), z * std::cos(eps) - y * std::sin(eps)};
        return e[k % 3] * s;
    };
    auto initial = [](int body, int k) {
        const double* v[6] = {&Main.X0[body], &Main.Y0[body], &Main.Z0[body],
                              &Main.VX0[body], &Main.VY0[body], &Main.VZ0[body]};
        return *v[k];
    };
    for (int body = 0; body <= 9; ++body) {
        if (moon && body == 3)
            continue;  // the Earth alone, checked below
        const De405Row& r = reference.at({jdEt, body == 0 ? 11 : body});
        for (int k = 0; k < 6; ++k)
            QVERIFY2(std::fabs(initial(body, k) - ecliptic(r, k)) < (k < 3 ? 10 : 1e-5),
                     qPrintable(QStringLiteral("body %1 component %2: %3 against %4")
                                    .arg(body).arg(k).arg(initial(body, k), 0, 'g', 15).arg(ecliptic(r, k), 0, 'g', 15)));
    }
    if (moon) {
        // The Moon (slot 10) and the Earth alone (slot 3): DE405's geocentric Moon between them, their
        // centre of mass DE405's Earth–Moon barycentre.
        const De405Row& emb = reference.at({jdEt, 3});
        const De405Row& geo = reference.at({jdEt, 10});
        const double mM = Main.mPl[10], mE = Main.mPl[3];
        for (int k = 0; k < 6; ++k) {
            const double tol = k < 3 ? 10 : 1e-5;
            QVERIFY(std::fabs(initial(10, k) - initial(3, k) - ecliptic(geo, k)) < tol);
            QVERIFY(std::fabs((mM * initial(10, k) + mE * initial(3, k)) / (mM + mE) - ecliptic(emb, k)) < tol);
        }
        QCOMPARE(Main.X[10], Main.X0[10]);
    } else {
        QCOMPARE(Main.X0[10], 7555444333222.0);
        QCOMPARE(Main.VY0[10], 4333.0);
        QCOMPARE(Main.X[10], 7555444333222.0);
        QCOMPARE(Main.mPl[10], Main.mSol / Main.km[10]);  // "Ксена" weighs what a saved file gives it
    }
    QCOMPARE(Main.JDepoh, 2451545.0);
    QCOMPARE(Main.gamma, 1e-12 * 66.7259);
}

// The messages of the loads that succeed, the computation, the file and the converters, once each (the
// failed loads have theirs in failedLoadsLeaveTheSet).
void Form1DataTest::everyMessage()
{
    press("Command4");
    QFile::copy(ProgramPath("Dat/Orvane1.dat"), ProgramPath("Dat/Orvane8.dat"));
    const bool de405 = provideDe405();

    struct Row {
        const char* what;
        std::function<void()> prepare;
        const char* button;
        QString expected;
    };
    const QString wrong = "Задайте правильно данные | Orvane7m";
    const std::vector<Row> rows = {
        {"load: JPL0's Moon", [&] { choose("Option5"); tick("Check3", true); }, "Command3",
         "Для расчета параметров орбиты Луны использована \nтеория из Мееуса с пересчетом в эпоху J2000  | Orvane7"},
        {"load: New0's Moon", [&] { choose("Option4"); tick("Check3", true); }, "Command3",
         "Для расчета параметров орбиты Луны использована \nтеория Брауна в книге Чеботарева  | Orvane7"},
        {"compute: a mass ratio of 0", [&] { Main.km[6] = 0; }, "Command12", wrong},
        {"save: no file number", [&] { setText("Text23", "x"); }, "Command4",
         "Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m"},
        {"save: month 1,5", [&] { setText("Text33", "1,5"); }, "Command4",
         "Задайте правильно месяц: целое число от 1 до 12 | Orvane7m"},
        {"save: a value too large", [&] { Main.Y[2] = 1e300; }, "Command4",
         "Ошибка записи в файл \\Dat\\Orvane1.dat | Orvane7m"},
        {"save: no folder", [&] { setText("Text23", "8"); QDir(ProgramPath("Dat")).removeRecursively(); }, "Command4",
         "Не могу записать файл \\Dat\\Orvane8.dat\nнет папки \\Dat | Orvane7m"},
        {"G->J: no day", [&] { setText("Text32", ""); }, "Command17", "Задайте правильно день: число | Orvane7m"},
        {"J->G: refused", [&] { setText("Text24", "-1E+300"); }, "Command18",
         "Введите правильно юлианскую дату | Orvane7.0"},
    };
    for (const Row& row : rows) {
        // Back to the defaults of the window.
        choose("Option8");
        tick("Check3", false);
        setDate(1801, 1, "1,5");
        setText("Text23", "1");
        choose("Option2");
        press("Command3");
        press("Command12");
        messages_->messages.clear();

        row.prepare();
        press(row.button);
        QVERIFY2(messageTexts() == QStringList{row.expected},
                 qPrintable(QString::fromUtf8(row.what) + QStringLiteral(": ") + messageTexts().join(QStringLiteral(" / "))));
    }
    if (de405) {
        choose("Option9");
        tick("Check3", true);
        setDate(2000, 1, "1,5");
        messages_->messages.clear();
        press("Command3");
        QCOMPARE(messageTexts(), QStringList{"Для расчета параметров неоскулирующей \nорбиты Луны использована "
                                             "теория Dox0  | Orvane7"});
    }
}

// The scale bar: its label, the scale, and the bodies drawn at their places in that scale; the mean
// longitudes reduced to one turn by the grid of orbit parameters.
void Form1DataTest::pictureAndScale()
{
    PictureBox* picture = control<PictureBox>("Picture1");
    QScrollBar* bar = control<QScrollBar>("HScroll1");
    auto colourNear = [picture](double x, double y, const QColor& c) {
        const QPointF p = picture->toPixel(x, y);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (picture->image().pixelColor(int(p.x()) + dx, int(p.y()) + dy) == c)
                    return true;
        return false;
    };
    const QColor venus(0, 220, 0);
    for (int value : {1000, 3000}) {
        bar->setValue(value);
        QCOMPARE(control<QLabel>("Label10")->text(),
                 QStringLiteral("Масштаб изображения=%1 млн.км/см").arg(value / 10));
        QCOMPARE(Main.Masht, value * 1e8);
        QVERIFY(colourNear(Main.X[2] / Main.Masht, Main.Y[2] / Main.Masht, venus));
    }
    bar->setValue(10);
    QCOMPARE(control<QLabel>("Label10")->text(), QString("Масштаб изображения=1 млн.км/см"));
    QCOMPARE(Main.Masht, 1e9);

    Main.AlfaL[4] = -10 / Main.kUgol;
    Main.AlfaL[5] = 370 / Main.kUgol;
    choose("Option3");
    choose("Option2");
    QVERIFY(std::fabs(Main.AlfaL[4] * Main.kUgol - 350) < 1e-9);
    QVERIFY(std::fabs(Main.AlfaL[5] * Main.kUgol - 10) < 1e-9);
    QVERIFY(text(indexed("Text1", 4)).startsWith("349,999999") || text(indexed("Text1", 4)) == u"350");
    QVERIFY(text(indexed("Text1", 5)).startsWith("9,999999") || text(indexed("Text1", 5)) == u"10");
    QCOMPARE(control<QLabel>("Label7")->text(), QString("AlfaU, град"));
    choose("Option3");
    QCOMPARE(control<QLabel>("Label7")->text(), QString("mSol/mPl"));
    QCOMPARE(text(indexed("Text7", 0)), QString("1"));
}

QTEST_MAIN(Form1DataTest)
#include "form1_data_test.moc"
