// The statistics window as a user reaches it (startup window, model window, "К статистике"): loading from
// the three sources, the listing, the trend fit of synthetic files with exact trends, the edits of the
// file with their guards, the drift files, the pass over all experiments of a plan, picking a point and
// saving the picture.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/stat_state.h"
#include "experiments/Form19.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "orbit_files/drift_files.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_boxes.h"
#include "platform/text_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/record_texts.h"
#include "tests/model/initial_state.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>


#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const QByteArray kHeader = "h1\r\nh2\r\nh3\r\nh4\r\n";

void writeFile(const QString& rel, const QByteArray& bytes)
{
    QFile f(ProgramPath(rel));
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(rel));
    f.write(bytes);
}

QByteArray readFile(const QString& rel)
{
    QFile f(ProgramPath(rel));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A model or simulator file whose records follow value(column, days after JD0) exactly, to 1e-8.
QByteArray trendFile(double jd0, int n, double step, const std::function<double(int, double)>& value,
                     long long planned = 32000)
{
    QByteArray bytes = kHeader + ZonedLine({planned, std::llround(jd0 * 100)});
    for (int i = 1; i <= n; ++i) {
        const double t = step * (i - 1);
        std::vector<long long> rec{i, std::llround(t * 100)};
        for (int c = 1; c <= 6; ++c)
            rec.push_back(std::llround(value(c, t) * 1e8));
        bytes += ZonedLine(rec);
    }
    return bytes;
}

}  // namespace

class Form6Test : public FormTest<Form6> {
    Q_OBJECT

    QString lastMessage() const { return messages_->messages.empty() ? QString() : messages_->messages.back().text; }
    double number(const QString& name)
    {
        QString t = text(name);
        t.replace(u',', u'.');
        return t.toDouble();
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        LoadInitialState();
        QTest::mouseClick(forms.get<Form1>().Command1, Qt::LeftButton);  // "К моделированию"
        QVERIFY(forms.isLoaded<Form2>());
        QVERIFY(openFrom(&forms.get<Form2>(), "Command3"));  // "К статистике"
        QVERIFY(f_->width() <= 1366 && f_->height() <= 768 - 30);
    }
    void cleanup() { endProgram(); }

    void loadingFromTheThreeSources();
    void loadingLimitsAndDisplayChanges();
    void listingOfThreePoints();
    void trendFitAgainstAnalyticTruth_data();
    void trendFitAgainstAnalyticTruth();
    void trendFitRefusals();
    void planWithoutFoldersNamesTheCause();
    void groupSizeSearchFillsTheDriftBoxes();
    void editsWithTheirGuards();
    void wholeMonthsAndYears_data();
    void wholeMonthsAndYears();
    void failedLoadLeavesNoSample_data();
    void failedLoadLeavesNoSample();
    void driftFiles();
    void driftListingShowsTheRowJustWritten();
    void driftListingClearOfTheAxisNumbers();
    void fittedDriftShownWithTheDigitsOfItsError();
    void allExperimentsOfAPlan();
    void pickAndSave();
    void shortModelRunAsAUserWould();
    void shortSampleSpreadOverThePlotArea();
};

void Form6Test::loadingFromTheThreeSources()
{
    QCOMPARE(f_->kodSample, int16_t(0));
    const QByteArray model = trendFile(2451545.0, 3, 100, [](int c, double) { return double(c); });
    const QByteArray dox = kHeader + ZonedLine({1, 245154500}) + ZonedLine({1, 0, 3652500, 50000000, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    struct Case {
        const char* source;
        const char* imitator;
        QString path;
        QByteArray bytes;
        int kind;
    };
    const std::vector<Case> cases = {
        {"Option8", "Option14", "\\Plan1\\Txt1\\Orvane1Ras1.txt", model, 4},
        {"Option7", "Option14", "\\JPL\\Orvane1Nab.txt", model, 3},
        {"Option7", "Option13", "\\NEW\\Orvane1Nab.txt", model, 3},
        {"Option7", "Option17", "\\Dox\\Plan1\\Orvane1Nab.txt", dox, 5},
    };
    for (const Case& c : cases) {
        choose(c.source);
        choose(c.imitator);
        messages_->messages.clear();
        click("Command6");
        QCOMPARE(lastMessage(), QStringLiteral("Не могу найти файл\n") + c.path + QStringLiteral("\nВ выборке нет ни одной точки"));
        QCOMPARE(f_->kodSample, int16_t(0));
        writeFile(c.path, c.bytes);
        messages_->messages.clear();
        click("Command6");
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(f_->kodSample, int16_t(c.kind));
        QCOMPARE(QString::fromStdString(Main.PathNab), c.path);
    }
    // "Dox" ticked sets one point per group, whatever the source; the window's load leaves kodFile alone.
    QCOMPARE(text("Text4"), QStringLiteral("1"));
    QCOMPARE(Stat.NP1max, 1);
    QCOMPARE(Stat.ParVyb(1, 10), 0.5);
    QCOMPARE(Stat.ddT[1], 36525.0);
}

void Form6Test::loadingLimitsAndDisplayChanges()
{
    const QString rel = "\\Plan1\\Txt11\\Orvane11Ras1.txt";
    choose("Option3(11)");
    // 32000 records load; 32001 are refused and stay in memory with their kind.
    for (int n : {32000, 32001}) {
        writeFile(rel, trendFile(2451545.0, n, 1, [](int c, double) { return double(c); }, 40000));
        messages_->messages.clear();
        tick("Check2", false);
        click("Command6");
        QCOMPARE(Stat.NP1max, n);
        QCOMPARE(f_->kodSample, int16_t(4));
        if (n == 32001)
            QVERIFY(lastMessage().startsWith(QStringLiteral("У Вас в файле 32001 записей. Это больше допустимых")));
    }

    // Fewer records planned than held: the read error; the count of records read is not a box's number.
    writeFile(rel, trendFile(2451545.0, 3, 1, [](int c, double) { return double(c); }, 2));
    click("Command6");
    QCOMPARE(lastMessage(), QStringLiteral("Ошибка чтения данных из файла\n") + rel +
                                QStringLiteral("\nВ выборке нет ни одной точки"));
    QCOMPARE(f_->kodSample, int16_t(0));

    // "Fix(Alfa)" on AlfaP: -10.5 -> 349.5, 725 -> 5, 360 -> 0, -360 -> 360; the file keeps its values.
    const std::vector<double> angles{-10.5, 725, 360, -360};
    const QString jplRel = "\\JPL\\Orvane11Nab.txt";
    const QByteArray jpl = trendFile(2451545.0, 4, 1000, [&](int c, double t) {
        return c == 1 ? angles[std::size_t(std::lround(t / 1000))] : c == 6 ? 1000.0 : double(c);
    });
    writeFile(jplRel, jpl);
    choose("Option7");
    choose("Option14");
    tick("Check1", true);
    click("Command6");
    QCOMPARE(f_->kodSample, int16_t(3));
    const std::vector<double> reduced{349.5, 5, 0, 360};
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(Stat.ParVyb(std::size_t(i), 1), reduced[std::size_t(i - 1)]);
    QCOMPARE(Stat.ParVyb(2, 10), 0.01);
    // "Eks" with "Fix(Alfa)" changes nothing; the Moon's W* with both "*P" and "*U" shows dU11 (0 here).
    choose("Option4(6)");
    tick("Check10", true);
    tick("Check11", true);
    click("Command6");
    QCOMPARE(Stat.ParVyb(1, 6), 0.0);
    QCOMPARE(Stat.ParVyb(1, 1), -10.5);
    // Dated points of the Moon: "*P" shows dP11 as W*, both ticks show dU11.
    writeFile("\\Dox\\Plan1\\Orvane11Nab.txt",
              kHeader + ZonedLine({1, 245154500}) + ZonedLine({1, 0, 0, 100000000, 1, 2, 3, 4, 5, 6, 7, 100000000, 200000000}));
    choose("Option17");
    tick("Check11", false);
    click("Command6");
    QCOMPARE(Stat.ParVyb(1, 6), 1.0);
    tick("Check11", true);
    click("Command6");
    QCOMPARE(Stat.ParVyb(1, 6), 2.0);
    // The tick taken off after the load lets a delete through: W0 goes back as read, not dU11 as shown.
    const QByteArray moonRecord = ZonedLine({1, 0, 3652500, 100000000, 1, 2, 3, 4, 5, 6, 7, 100000000, 200000000});
    writeFile("\\Dox\\Plan1\\Orvane11Nab.txt", kHeader + ZonedLine({2, 245154500}) + moonRecord +
                                                    ZonedLine({2, 100, 0, 100000000, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    click("Command6");
    tick("Check10", false);
    tick("Check11", false);
    setText("Text5", "2");
    click("Command1");
    QCOMPARE(readFile("\\Dox\\Plan1\\Orvane11Nab.txt"), kHeader + ZonedLine({1, 245154500}) + moonRecord);
    tick("Check10", true);
    tick("Check11", true);

    choose("Option14");
    click("Command6");
    QCOMPARE(Stat.ParVyb(1, 6), 0.0);

    // A delete of this sample writes W0 as read, not the zeros shown.
    setText("Text5", "4");
    click("Command1");
    QCOMPARE(readFile(jplRel), trendFile(2451545.0, 3, 1000, [&](int c, double t) {
                 return c == 1 ? angles[std::size_t(std::lround(t / 1000))] : c == 6 ? 1000.0 : double(c);
             }, 3));

    // A picture too large to make: the question, then the load's own failure message, no crash.
    choose("Option4(1)");
    tick("Check1", false);
    setText("Text2", "0,000000001");
    messages_->messages.clear();
    click("Command6");
    QCOMPARE(messages_->messages.size(), std::size_t(2));
    QVERIFY(messages_->messages[0].text.startsWith(QStringLiteral("Вы действительно хотите")));
    QCOMPARE(lastMessage(), QStringLiteral("Ошибка чтения данных из файла\n") + jplRel);
    QCOMPARE(f_->kodSample, int16_t(3));
}

void Form6Test::listingOfThreePoints()
{
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt",
              kHeader + ZonedLine({32000, 245154500}) +
                  ZonedLine({3, 0, 7745000000, 4850000000, 725000000, 20560000, 5790000000, 260850000000}) +
                  ZonedLine({3, 1000, 7745000000, 4850000000, 725000000, 20560000, 5790000000, 260850000000}) +
                  ZonedLine({4, 40000, -7745000000, 4850000000, 725000000, 20560000, 5790000000, 260850000000}));
    tick("Check2", true);
    click("Command6");
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    // The numbers with the decimals of their columns and without leading zeros.
    const QString tail = "    Ves= 0,0100    AlfaP  = %1    AlfaU  = 48,50    Betta  = 7,25000    Eks  = "
                         "0,205600000    Rsr  = 57,9000000    W0  = 2608,50000    AlfaL0  = 0,000    dP11  = "
                         "0,000000    dU11  = 0,000000\n";
    const QString expected = "h1\nh2\nh3\nh4\n32000         2451545\n"
                             "  1   IG= 2000    dT= 0,00    ddT= 0,00" + tail.arg("77,45") +
                             "  2   IG= 2000    dT= 10,00    ddT= 0,00" + tail.arg("77,45") +
                             "  3   IG= 2001    dT= 400,00    ddT= 0,00" + tail.arg("-77,45");
    QCOMPARE(f_->listingText(), expected);
    // A listing scrolls to its top.
    QCOMPARE(control<QScrollBar>("VScroll1")->value(), 0);
}

void Form6Test::trendFitAgainstAnalyticTruth_data()
{
    QTest::addColumn<int>("param");      // option 1..7
    QTest::addColumn<QString>("degree");  // Option9/10/11
    QTest::addColumn<double>("k1");       // per century, sample units
    QTest::addColumn<double>("k2");
    QTest::addColumn<double>("expected");  // display units
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("dox");
    QTest::newRow("AlfaP linear") << 1 << "Option10" << 0.5 << 0.0 << 1800.0 << "угл.сек." << false;
    QTest::newRow("Betta linear") << 3 << "Option10" << -0.002 << 0.0 << -7.2 << "угл.сек." << false;
    QTest::newRow("Eks linear") << 4 << "Option10" << 4e-5 << 0.0 << 40.0 << "* 10^6" << false;
    QTest::newRow("Rsr linear") << 5 << "Option10" << 1e-4 << 0.0 << 100.0 << "км" << false;
    QTest::newRow("W quadratic") << 6 << "Option11" << 0.25 << 0.125 << 0.375 << "рад/век" << false;
    QTest::newRow("AlfaU const") << 2 << "Option9" << 0.0 << 0.0 << 0.0 << "угл.сек." << false;
    QTest::newRow("Dox AlfaP linear") << 1 << "Option10" << 0.5 << 0.0 << 1800.0 << "угл.сек." << true;
}

void Form6Test::trendFitAgainstAnalyticTruth()
{
    QFETCH(int, param);
    QFETCH(QString, degree);
    QFETCH(double, k1);
    QFETCH(double, k2);
    QFETCH(double, expected);
    QFETCH(QString, unit);
    QFETCH(bool, dox);
    // 100 points a year apart from 1.5 January 1950 (JD 2433283.0); origin 2000, IG 2050.
    const double jd0 = 2433283.0, origin = 2451545.0;
    const double base[7] = {0, 77.45, 48.33, 7.0, 0.2056, 57.909, 2608.55};
    auto value = [&](int c, double days) {
        const double T = (jd0 + days - origin) / 36525;
        return c == param ? base[c] + k1 * T + k2 * T * T : base[c];
    };
    if (!dox) {
        writeFile("\\Plan1\\Txt2\\Orvane2Ras1.txt", trendFile(jd0, 100, 365.25, value));
    } else {
        // Dated points: each valid at its date plus half its interval (200 days), weights alternating.
        QByteArray bytes = kHeader + ZonedLine({100, std::llround(jd0 * 100)});
        for (int i = 1; i <= 100; ++i) {
            const double t = 365.25 * (i - 1);
            std::vector<long long> rec{i, std::llround(t * 100), 20000, i % 2 ? 100000000 : 50000000};
            for (int c = 1; c <= 6; ++c)
                rec.push_back(std::llround(value(c, t + 100) * 1e8));
            for (long long z : {0LL, 0LL, 0LL})
                rec.push_back(z);
            bytes += ZonedLine(rec);
        }
        writeFile("\\Dox\\Plan1\\Orvane2Nab.txt", bytes);
        choose("Option7");
        choose("Option17");
    }
    choose("Option3(2)");
    choose(QStringLiteral("Option4(%1)").arg(param));
    click("Command6");
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    choose(degree);
    tick("Check7", true);  // the weights and the formula printed on the plot
    tick("Check9", true);
    setText("Text19", "2050");
    setText("Text28", "0");  // drifts only into the observed table
    const double ig = 0.5;   // centuries from the origin
    // Single points, a middle size that leaves a remainder and the largest size that leaves three groups
    // (the fit itself is tried at every size on its own); a parabola only with single points (group means
    // lie off it).
    const std::vector<int> sizes = degree == "Option11" ? std::vector<int>{1} : std::vector<int>{1, 17, 33};
    for (const int size : sizes) {
        setText("Text4", QString::number(size));
        click("Command9");
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        // The file holds 1e-8 of a unit: the drift is known to that resolution over 99 years.
        const double factor = expected == 0 ? 1 : expected / (k1 + 2 * k2 * ig);
        QVERIFY2(std::fabs(number("Text24") - expected) <= 1e-7 * std::fabs(factor) + 1e-12,
                 qPrintable(text("Text24")));
        QCOMPARE(control<QLabel>("Label20")->text(), unit);
        // Dated points: a group sits at its last point (plus half its interval), not at its middle, so the
        // line through the group means is the trend moved by half the group's span.
        const double shift = dox ? (size - 1) / 2.0 * 365.25 / 36525 : 0.0;
        if (degree != "Option9")
            QVERIFY2(std::fabs(number("Text39") - (base[param] + k1 * (ig - shift) + k2 * ig * ig)) < 1e-7,
                     qPrintable(text("Text39")));
        QVERIFY(std::fabs(Stat.dNab100(2, std::size_t(param)) - number("Text24")) < 1e-12);
    }
    if (degree == "Option9")
        QCOMPARE(text("Text39"), QString());  // a constant leaves the value at IG alone
}

void Form6Test::trendFitRefusals()
{
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt", trendFile(2451545.0, 7, 100, [](int c, double) { return double(c); }));
    click("Command6");
    setText("Text4", "3");
    click("Command9");  // seven points in groups of 3 make 2 groups, a line needs 3
    QCOMPARE(lastMessage(), QStringLiteral("Первичные данные должны быть\nразбиты минимум на 3 группы"));
    setText("Text4", "0");
    click("Command9");
    QCOMPARE(lastMessage(), QStringLiteral("Задайте правильно число точек в группе: целое число от 1 до 32767"));
    QCOMPARE(messages_->messages.back().title, QStringLiteral("Orvane7mm"));

    // The points are read against the sample of 7: each refusal states the range that is applied.
    setText("Text4", "1");
    const struct {
        const char* box;
        const char* text;
        const char* message;
    } points[] = {
        {"Text15", "8", "Задайте правильно номер начальной точки: целое число от 1 до 7"},
        {"Text15", "1,5", "Задайте правильно номер начальной точки: целое число от 1 до 7"},
        {"Text15", "0", "Задайте правильно номер начальной точки: целое число от 1 до 7"},
        {"Text16", "8", "Задайте правильно номер конечной точки: целое число от 1 до 7"},
        {"Text3", "8", "Задайте правильно число точек в выборке: целое число от 1 до 7"},
        {"Text3", "32001", "Задайте правильно число точек в выборке: целое число от 1 до 7"},
    };
    for (const auto& p : points) {
        const QString before = text(p.box);
        setText(p.box, p.text);
        click("Command9");
        QCOMPARE(lastMessage(), QString::fromUtf8(p.message));
        setText(p.box, before);
    }
    setText("Text15", "3");
    setText("Text16", "2");
    click("Command9");
    QCOMPARE(lastMessage(), QStringLiteral("Задайте правильно номер конечной точки: целое число от 3 до 7"));
    setText("Text15", "1");
    setText("Text16", "7");

    // The colour is a count from 0 to 13 at the load as at the fit; the load keeps the wrong-data line above it.
    const struct {
        const char* button;
        const char* text;
        const char* message;
        const char* title;
    } colours[] = {
        {"Command6", "14", "Задайте правильно данные\nномер цвета: целое число от 0 до 13", "Orvane7"},
        {"Command6", "1,5", "Задайте правильно данные\nномер цвета: целое число от 0 до 13", "Orvane7"},
        {"Command9", "14", "Задайте правильно номер цвета: целое число от 0 до 13", "Orvane7mm"},
    };
    for (const auto& c : colours) {
        const QString before = text("Text31");
        setText("Text31", c.text);
        click(c.button);
        QCOMPARE(lastMessage(), QString::fromUtf8(c.message));
        QCOMPARE(messages_->messages.back().title, QString::fromUtf8(c.title));
        setText("Text31", before);
    }

    // Test data k0 = 0, k1 = 1, k2 = k3 = 0 and a line: drift 1 "град" per century, nothing stored.
    setText("Text3", "50");
    setText("Text15", "1");
    setText("Text16", "50");
    setText("Text4", "5");
    setText("Text14", "0");
    tick("Check8", true);
    messages_->messages.clear();
    Stat.dNab100 = {};
    click("Command9");
    // Its values are all on one line: the scale MP of the plot follows them.
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    QCOMPARE(f_->kodSample, int16_t(6));
    QVERIFY(std::fabs(number("Text24") - 1) < 1e-9);
    QVERIFY(std::fabs(number("Text27")) < 1e-9);
    QCOMPARE(control<QLabel>("Label20")->text(), QStringLiteral("град"));
    QCOMPARE(text("Text23"), QStringLiteral("0"));
    for (int b = 0; b < 12; ++b)
        for (int k = 0; k < 7; ++k)
            QCOMPARE(Stat.dNab100(std::size_t(b), std::size_t(k)), 0.0);
    // Edits of test data are refused.
    click("Command1");
    QCOMPARE(lastMessage(), QStringLiteral("У Вас не загружены первичные данные"));
}

// A plan whose folders are not there: the load names the missing folder, and a fit of the sample that holds no
// point says that it has none and how to load one, instead of a failure of the data or the scales.
void Form6Test::planWithoutFoldersNamesTheCause()
{
    QVERIFY(!QFileInfo::exists(ProgramPath(QStringLiteral("Plan9"))));
    QCOMPARE(Stat.NP1max, 0);
    struct Case {
        const char* source;
        const char* plan;
        const char* button;
        const char* message;
    };
    const Case cases[] = {
        {"Option8", "9", "Command6",
         "Не могу найти файл\n\\Plan9\\Txt1\\Orvane1Ras1.txt\nнет папки \\Plan9\\Txt1\nВ выборке нет ни одной точки"},
        {"Option8", "9", "Command4", "Не могу найти файл\n\\Plan9\\Orvane1Ras.dat\nнет папки \\Plan9"},
        {"Option8", "9", "Command9",
         "Ошибка при обработке данных или маленькие масштабы\nВ выборке нет ни одной точки: загрузите выборку "
         "(\"Загрузить данные полученные\")"},
    };
    for (const Case& c : cases) {
        choose(c.source);
        setText("Text28", c.plan);
        messages_->messages.clear();
        click(c.button);
        QCOMPARE(messages_->messages.size(), std::size_t(1));
        QCOMPARE(lastMessage(), QString::fromUtf8(c.message));
    }
}

void Form6Test::groupSizeSearchFillsTheDriftBoxes()
{
    const double jd0 = 2433283.0;
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt", trendFile(jd0, 30, 365.25, [&](int c, double days) {
                  return c == 1 ? 10 + 0.5 * (jd0 + days - 2451545.0) / 36525 : double(c);
              }));
    click("Command6");
    tick("Check6", true);
    tick("Check7", true);
    tick("Check9", true);
    setText("Text4", "7");
    for (const char* criterion : {"Option12", "Option15", "Option16"}) {
        choose(criterion);
        click("Command9");
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        QCOMPARE(text("Text4"), QStringLiteral("10"));  // sizes 1 .. 30 / 3
        QVERIFY2(std::fabs(number("Text24") - 1800) <= 1e-5, qPrintable(text("Text24")));
        // Rounded to six decimals.
        QVERIFY(text("Text24").section(u',', 1).size() <= 6);
        QCOMPARE(Stat.dRas100(1, 1, 1), number("Text24"));
    }
}

void Form6Test::editsWithTheirGuards()
{
    const QString rel = "\\Plan1\\Txt1\\Orvane1Ras1.txt";
    click("Command1");
    QCOMPARE(lastMessage(), QStringLiteral("У Вас не загружены первичные данные"));
    const QByteArray r1 = ZonedLine({7, 0, 123456789, 1, 2, 3, 4, 5});
    const QByteArray r2 = ZonedLine({7, 1000, 123456790, 1, 2, 3, 4, 5});
    const QByteArray r3 = ZonedLine({8, 2000, 123456791, 1, 2, 3, 4, 5});
    writeFile(rel, kHeader + ZonedLine({32000, 245154500}) + r1 + r2 + r3);
    click("Command6");

    // Points 0 and N + 1 change nothing.
    for (const char* bad : {"0", "4", "x"}) {
        setText("Text5", bad);
        click("Command1");
        QCOMPARE(lastMessage(), QStringLiteral("Задайте правильно номер удаляемой точки: целое число от 1 до 3"));
    }
    QCOMPARE(Stat.NP1max, 3);

    // Point 1: re-based on J + 10 days in whole hundredths; the other numbers as read.
    setText("Text5", "1");
    click("Command1");
    QCOMPARE(readFile(rel), kHeader + ZonedLine({2, 245155500}) + ZonedLine({1, 0, 123456790, 1, 2, 3, 4, 5}) +
                                ZonedLine({2, 1000, 123456791, 1, 2, 3, 4, 5}));
    QCOMPARE(Main.JD0, 2451555.0);
    QCOMPARE(Stat.NP1max, 2);

    // Same date as point 1 (J + 10 = 11 January 2000, 12:00): "No" adds nothing, "Yes" replaces.
    setText("Text32", "11,5");
    setText("Text33", "1");
    setText("Text34", "2000");
    setText("Text38", "2000");
    setText("Text30", "0,29");
    const QByteArray before = readFile(rel);
    messages_->answers = {MsgAnswer::No};
    click("Command2");
    QCOMPARE(lastMessage(), QStringLiteral("Точка № 1 с такой датой уже есть\nЗаменить отмеченный параметр в этой точке?\n"));
    QCOMPARE(readFile(rel), before);
    messages_->answers = {MsgAnswer::Yes};
    click("Command2");
    QCOMPARE(readFile(rel), kHeader + ZonedLine({2, 245155500}) + ZonedLine({1, 0, 29000000, 1, 2, 3, 4, 5}) +
                                ZonedLine({2, 1000, 123456791, 1, 2, 3, 4, 5}));
    // A point after the others becomes the last one; JD0 stays on the earliest date.
    setText("Text32", "1,5");
    setText("Text33", "2");
    click("Command2");
    QCOMPARE(readFile(rel), kHeader + ZonedLine({3, 245155500}) + ZonedLine({1, 0, 29000000, 1, 2, 3, 4, 5}) +
                                ZonedLine({2, 1000, 123456791, 1, 2, 3, 4, 5}) + ZonedLine({3, 2100, 29000000, 0, 0, 0, 0, 0}));
    QCOMPARE(Main.Nscr, int16_t(3));
    // The next listing marks the point added.
    tick("Check2", true);
    click("Command6");
    QVERIFY(f_->listingText().contains(QStringLiteral("---------------------\n  3   IG= 2000")));

    // Dated points loaded with AlfaL0 refuse both edits.
    writeFile("\\Dox\\Plan1\\Orvane1Nab.txt",
              kHeader + ZonedLine({1, 245154500}) + ZonedLine({1, 0, 0, 100000000, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    choose("Option7");
    choose("Option17");
    choose("Option4(7)");
    click("Command6");
    QCOMPARE(f_->kodSample, int16_t(5));
    click("Command1");
    QVERIFY(lastMessage().startsWith(QStringLiteral("УДАЛИТЬ ТОЧКУ можно только если при загрузке\n")));
    click("Command2");
    QVERIFY(lastMessage().startsWith(QStringLiteral("ДОБАВИТЬ ТОЧКУ можно только если при загрузке\n")));
}

// The date of a point added to the file and the origin year of the fit are read as whole numbers: a month
// outside 1..12 or a fraction of a month or a year is refused with the box's rule, never rounded to a date of
// another month or year, and the sample file stays as it was.
void Form6Test::wholeMonthsAndYears_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString month = QStringLiteral("Задайте правильно месяц: целое число от 1 до 12 | Orvane7");
    QTest::newRow("month 1,5 of a point") << "Text33" << "1,5" << "Command2" << month;
    QTest::newRow("month 13 of a point") << "Text33" << "13" << "Command2" << month;
    QTest::newRow("month 0 of a point") << "Text33" << "0" << "Command2" << month;
    QTest::newRow("year 2000,5 of a point") << "Text34" << "2000,5" << "Command2"
                                            << QStringLiteral("Задайте правильно год: целое число | Orvane7");
    QTest::newRow("origin year 2000,5 of the fit")
        << "Text23" << "2000,5" << "Command9" << QStringLiteral("Задайте правильно год для k0: целое число | Orvane7mm");
}

void Form6Test::wholeMonthsAndYears()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);
    const QString rel = "\\Plan1\\Txt1\\Orvane1Ras1.txt";
    writeFile(rel, trendFile(2451545.0, 7, 100, [](int c, double t) { return c == 1 ? 1 + t / 1000 : double(c); }));
    click("Command6");
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const QByteArray before = readFile(rel);
    setText("Text4", "1");
    setText(box, typed);
    click(button);
    QCOMPARE(messages_->texts(), QStringList{message});
    QCOMPARE(readFile(rel), before);
    QCOMPARE(Stat.NP1max, 7);
    QCOMPARE(text("Text24"), QString());  // nothing fitted
}

// A load whose file cannot be read (its last record cut in its middle, as a run stopped by a full disk leaves
// it) or is not there takes no part of it as the sample, nor keeps the sample loaded before for the file
// chosen now: the sample holds no point, the message and the boxes say so, and a fit or an edit has nothing
// to work on.
void Form6Test::failedLoadLeavesNoSample_data()
{
    QTest::addColumn<QByteArray>("bytes");  // of experiment 2's file; empty: no file
    QTest::addColumn<QString>("message");
    const QString rel = QStringLiteral("\\Plan1\\Txt1\\Orvane1Ras2.txt");
    const QByteArray whole = trendFile(2451545.0, 26, 365.25, [](int c, double t) { return c == 1 ? 1 + t / 1000 : double(c); });
    // The last record (from the line end before it) written to its middle: 25 whole records before it.
    const qsizetype lastStart = whole.lastIndexOf("\r\n", whole.size() - 3) + 2;
    const QByteArray cut = whole.left(lastStart + (whole.size() - lastStart) / 2);
    QTest::newRow("last record cut in its middle")
        << cut << QStringLiteral("Ошибка чтения данных из файла\n") + rel + QStringLiteral("\nВ выборке нет ни одной точки");
    QTest::newRow("no file") << QByteArray()
                             << QStringLiteral("Не могу найти файл\n") + rel + QStringLiteral("\nВ выборке нет ни одной точки");
}

void Form6Test::failedLoadLeavesNoSample()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // Experiment 1 loaded: 30 points.
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt",
              trendFile(2451545.0, 30, 365.25, [](int c, double t) { return c == 1 ? 5 + t / 3000 : double(c); }));
    click("Command6");
    QCOMPARE(Stat.NP1max, 30);
    if (!bytes.isEmpty())
        writeFile("\\Plan1\\Txt1\\Orvane1Ras2.txt", bytes);
    setText("Text10", "2");
    messages_->messages.clear();
    click("Command6");
    QCOMPARE(messages_->texts(), QStringList{message + QStringLiteral(" | Orvane7")});
    QCOMPARE(Stat.NP1max, 0);
    QCOMPARE(f_->kodSample, int16_t(0));
    QCOMPARE(text("Text3"), QStringLiteral("0"));
    QCOMPARE(text("Text16"), QStringLiteral("0"));
    // Nothing to fit, edit or pick; no drift shown or stored.
    setText("Text4", "1");
    messages_->messages.clear();
    click("Command9");
    QCOMPARE(messages_->texts(),
             QStringList{QStringLiteral("Ошибка при обработке данных или маленькие масштабы\nВ выборке нет ни одной "
                                        "точки: загрузите выборку (\"Загрузить данные полученные\") | Orvane7mm")});
    QCOMPARE(text("Text24"), QString());
    QCOMPARE(Stat.dRas100(1, 1, 2), 0.0);
    click("Command1");
    QCOMPARE(lastMessage(), QStringLiteral("У Вас не загружены первичные данные"));
    control<PictureBox>("Picture1")->onMouseDown(1, 5, 1);
    QCOMPARE(lastMessage(), QStringLiteral("Не могу найти эту точку"));
    QCOMPARE(readFile("\\Plan1\\Txt1\\Orvane1Ras2.txt"), bytes);
}

void Form6Test::driftFiles()
{
    // A missing NabDriftFile is reported; the write then starts it from the tables.
    choose("Option7");
    choose("Option14");
    choose("Option3(2)");
    click("Command5");
    QCOMPARE(lastMessage(), QStringLiteral("У Вас не были загружены данные из файла"));
    click("Command4");
    QCOMPARE(lastMessage(), QStringLiteral("Не могу найти файл\n\\JPL\\OrvaneNab.dat"));
    setText("Text24", "4,5");
    messages_->messages.clear();
    click("Command5");
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    QList<QByteArray> lines = readFile("JPL/OrvaneNab.dat").split('\n');
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines[0], ToCp1251(QStringLiteral("Обработанные данные  \\JPL  по всем планетам\r")));
    QCOMPARE(lines[3], ZonedLine({2, 4500000, 0, 0, 0, 0, 0}).chopped(1));

    // Another file named by the options: refused, nothing written.
    choose("Option13");
    click("Command5");
    QCOMPARE(lastMessage(), QStringLiteral("У Вас не были загружены данные из файла"));
    QVERIFY(!QFile::exists(ProgramPath("NEW/OrvaneNab.dat")));

    // Read back, change another drift, rewrite; AlfaL0 is refused with the file left as it was.
    choose("Option14");
    Stat.dNab100 = {};
    click("Command4");
    QCOMPARE(Stat.dNab100(2, 1), 4.5);
    QCOMPARE(text("Text25"), QStringLiteral("4,5"));
    choose("Option4(4)");
    setText("Text24", "-0,0000005");  // cut toward zero
    click("Command5");
    lines = readFile("JPL/OrvaneNab.dat").split('\n');
    QCOMPARE(lines[3], ZonedLine({2, 4500000, 0, 0, 0, 0, 0}).chopped(1));
    const QByteArray kept = readFile("JPL/OrvaneNab.dat");
    choose("Option4(7)");
    click("Command5");
    QCOMPARE(lastMessage(), QStringLiteral("Задайте правильно данные"));
    QCOMPARE(readFile("JPL/OrvaneNab.dat"), kept);

    // RasDriftFile of plan 1, body 2: written, read back.
    choose("Option8");
    choose("Option4(1)");
    Stat.Nplan = 3;
    click("Command4");  // missing: starts it
    setText("Text10", "2");
    setText("Text24", "-12,25");
    click("Command5");
    const QByteArray ras = readFile("Plan1/Orvane2Ras.dat");
    const QByteArray expected = ToCp1251(QStringLiteral("Обработанные данные расчета для плана № 1  по планете № 2\r\n")) +
                                ZonedLine({3}) +
                                ToCp1251(QStringLiteral("№ эксперимента  перигелий   восхождение     наклон    "
                                                        "эксцентриситет    полуось        угл. скорость\r\n")) +
                                ZonedLine({1, 0, 0, 0, 0, 0, 0}) + ZonedLine({2, -12250000, 0, 0, 0, 0, 0}) +
                                ZonedLine({3, 0, 0, 0, 0, 0, 0});
    QCOMPARE(ras, expected);
    Stat.dRas100 = {};
    Stat.Nplan = 0;
    click("Command4");
    QCOMPARE(Stat.Nplan, int16_t(3));
    QCOMPARE(Stat.dRas100(2, 1, 2), -12.25);
    QCOMPARE(text("Text25"), QStringLiteral("-12,25"));

    // A folder that is missing: the write reports it.
    setText("Text28", "77");
    click("Command4");
    click("Command5");
    QCOMPARE(lastMessage(), QStringLiteral("Не могу записать файл \\Plan77\\Orvane2Ras.dat\nнет папки \\Plan77"));
}

// A drift written and the file listed again ("Смещение в файле ="): the row just written (the chosen body's,
// or the experiment's in "эксперимент №") lies in the view of the picture's container, however tall the
// picture of the listing is, and so do the listing's title and column header when the view holds them
// together with the row.
void Form6Test::driftListingShowsTheRowJustWritten()
{
    struct Case {
        const char* name;
        const char* body;  // option of "для планеты"
        int experiments;   // 0: the observed drifts of the imitator, else a plan's drifts of that many
        int row;           // the row written: the body's, or the experiment's
        bool withTitle;    // the title, the header and the row fit in the view together
    };
    const std::vector<Case> cases = {
        {"observed, Mercury", "Option3(1)", 0, 1, true},
        {"observed, body 10", "Option3(10)", 0, 10, true},
        {"plan of 9, experiment 1", "Option3(1)", 9, 1, true},
        {"plan of 91, experiment 1", "Option3(1)", 91, 1, true},
        {"plan of 91, experiment 40", "Option3(1)", 91, 40, false},
        {"plan of 91, experiment 80", "Option3(1)", 91, 80, false},
    };
    auto* pic = control<PictureBox>("Picture1");
    auto* area = control<QWidget>("Picture3");
    for (const Case& c : cases) {
        choose(c.experiments ? "Option8" : "Option7");
        choose("Option14");
        choose(c.body);
        choose("Option4(1)");
        click("Command4");  // the file is read (or found missing) before it may be written
        if (c.experiments)
            Stat.Nplan = int16_t(c.experiments);
        setText("Text10", QString::number(c.row));
        setText("Text24", "12,5");
        messages_->messages.clear();
        click("Command5");
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        choose("Option4(2)");
        pic->keepRecord(true);
        click("Command4");
        pic->keepRecord(false);
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        if (c.experiments)
            QCOMPARE(Stat.Nplan, int16_t(c.experiments));

        const QString rowStart =
            QString(c.row <= 9 ? "   " : " ") + QString::number(c.row) + "    dAlfaP  = 12,5000";
        std::vector<std::pair<QString, QString>> wanted = {{"row", rowStart}};
        if (c.withTitle)
            wanted.insert(wanted.end(),
                          {{"title", QStringLiteral("Обработанные данные")}, {"header", QStringLiteral("№ ")}});
        for (const auto& [what, start] : wanted) {
            const auto item = std::find_if(pic->record().begin(), pic->record().end(), [&](const PictureRecordItem& i) {
                return i.kind == PictureRecordItem::Kind::Text && i.text.startsWith(start);
            });
            QVERIFY2(item != pic->record().end(), qPrintable(QString("%1: no %2 listed").arg(c.name, what)));
            // Its line in the container's pixels: the picture's position plus the line's place in the picture.
            const double top = pic->y() + pic->toPixel(item->x, item->y).y();
            const double bottom = pic->y() + pic->toPixel(item->x, item->y - pic->TextHeight(item->text)).y();
            QVERIFY2(top >= 0 && bottom <= area->height(),
                     qPrintable(QString("%1: the %2 at %3..%4 px, the view 0..%5 px")
                                    .arg(c.name, what)
                                    .arg(top)
                                    .arg(bottom)
                                    .arg(area->height())));
        }
    }
}

// A drift listing on the plot frame: no number of the frame's axes stands over a line of the listing (row 11
// once read "1211"), and its drifts are written without leading zeros.
void Form6Test::driftListingClearOfTheAxisNumbers()
{
    for (int b = 1; b <= 11; ++b)
        for (int k = 1; k <= 6; ++k)
            Stat.dNab100(std::size_t(b), std::size_t(k)) = b * 10.5 - k * 7.25;
    for (int e = 1; e <= 30; ++e)
        for (int k = 1; k <= 6; ++k)
            Stat.dRas100(1, std::size_t(k), std::size_t(e)) = e * 10.5 - k * 7.25;
    Stat.dNab100(1, 1) = Stat.dRas100(1, 1, 1) = 405.54;
    Stat.dNab100(1, 2) = Stat.dRas100(1, 2, 1) = -11.7107;
    QVERIFY(WriteNabDriftFile("\\JPL"));
    Stat.Nplan = 30;
    QVERIFY(WriteRasDriftFile(1, 1));
    auto* pic = control<PictureBox>("Picture1");
    const QFontMetricsF fm(pic->font());
    for (const char* source : {"Option7", "Option8"}) {  // the observed drifts, a plan's drifts
        choose(source);
        choose("Option14");
        choose("Option3(1)");
        pic->keepRecord(true);
        click("Command4");
        pic->keepRecord(false);
        QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
        // The frame's texts are its axes' numbers and names; the listing is every other text.
        std::vector<std::pair<QString, QRectF>> axis, listing;
        for (const PictureRecordItem& item : pic->record()) {
            if (item.kind != PictureRecordItem::Kind::Text || item.text.trimmed().isEmpty())
                continue;
            const QRectF box(pic->toPixel(item.x, item.y), QSizeF(fm.horizontalAdvance(item.text), fm.height()));
            bool whole = false;
            item.text.toInt(&whole);
            const bool frame = whole || item.text == QStringLiteral("Alfa") || item.text == QStringLiteral("dAlfa");
            (frame ? axis : listing).emplace_back(item.text, box);
        }
        QVERIFY2(listing.size() >= 13 && axis.size() >= 20, source);
        for (const auto& [number, a] : axis)
            for (const auto& [line, l] : listing)
                QVERIFY2(!a.intersects(l), qPrintable(QString("%1: «%2» over «%3»").arg(source, number, line)));
        const auto first = std::find_if(listing.begin(), listing.end(),
                                        [](const auto& t) { return t.first.startsWith(QStringLiteral("   1 ")); });
        QVERIFY2(first != listing.end(), source);
        QVERIFY2(first->first.contains(QStringLiteral("dAlfaP  = 405,5400     dAlfaU  = -11,7107")),
                 qPrintable(first->first));
    }
}

// A fitted drift and its error show the digits the error warrants, in the boxes and on the plot; the boxes
// still hold the whole numbers, which the drift tables take.
void Form6Test::fittedDriftShownWithTheDigitsOfItsError()
{
    const double jd0 = 2433283.0;
    choose("Option3(1)");
    choose("Option4(1)");
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt", trendFile(jd0, 100, 365.25, [&](int c, double days) {
                  const double T = (jd0 + days - 2451545.0) / 36525;
                  return c == 1 ? 77.45 + 0.00125 * T + 0.004 * std::sin(days / 365.25 * 1.7) : double(c);
              }));
    click("Command6");
    tick("Check9", true);  // the drift printed on the plot
    setText("Text4", "5");
    auto* pic = control<PictureBox>("Picture1");
    pic->keepRecord(true);
    click("Command9");
    pic->keepRecord(false);
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const double drift = number("Text24"), error = number("Text27");
    QVERIFY2(error > 1 && error < 10 && text("Text24").size() > 8, qPrintable(text("Text24") + " " + text("Text27")));
    const QString shownDrift = NumTextQ(RoundDecimals(drift, 2)), shownError = NumTextQ(RoundDecimals(error, 2));
    QCOMPARE(ShownBoxText(control<QLineEdit>("Text24")), shownDrift);
    QCOMPARE(ShownBoxText(control<QLineEdit>("Text27")), shownError);
    QCOMPARE(Stat.dRas100(1, 1, 1), drift);  // stored whole
    const auto dY = std::find_if(pic->record().begin(), pic->record().end(), [](const PictureRecordItem& i) {
        return i.text.startsWith(QStringLiteral("dY=  "));
    });
    QVERIFY(dY != pic->record().end());
    QCOMPARE(dY->text, QStringLiteral("dY=  ") + shownDrift + QStringLiteral("    2*Sigma=  ") + shownError);

    // The weight window paints the stored drift to two decimals (at least four significant digits, the zeros at
    // the end kept) wherever it comes from: the fitted one in memory, read back from the plan's drift file at its
    // resolution, or another drift in its place; the box (and its tool tip) holds the whole number.
    Stat.Nplan = 1;
    Form19& f19 = forms.show<Form19>();
    QLineEdit* box = f19.drift[1][1];
    struct Case {
        const char* what;
        double stored;  // the drift the table holds when the weight window shows it (NAN: as the fit left it)
        QString shown;
    } cases[] = {{"the fitted drift", NAN, WithDecimals(RoundTextQ(drift, 2), 2)},
                 {"the fitted drift read back from the drift file", NAN,
                  WithDecimals(RoundTextQ(ScaledInt(drift, 1e6) / 1e6, 2), 2)},
                 {"another drift read from the drift file", drift + 1,
                  WithDecimals(RoundTextQ(ScaledInt(drift + 1, 1e6) / 1e6, 2), 2)}};
    for (const Case& c : cases) {
        if (&c != &cases[0]) {
            if (!std::isnan(c.stored))
                Stat.dRas100(1, 1, 1) = c.stored;
            QVERIFY(WriteRasDriftFile(1, 1));
            QTest::mouseClick(f19.Command1, Qt::LeftButton);  // "Просмотреть данные моделирования по одной планете"
        }
        QCOMPARE(box->text(), NumTextQ(Stat.dRas100(1, 1, 1)));
        QVERIFY2(ShownBoxText(box) == c.shown, qPrintable(QString(c.what) + ": " + ShownBoxText(box)));
    }
}

void Form6Test::allExperimentsOfAPlan()
{
    // Three experiments whose perihelion drifts are 100, 200 and 300 arc seconds per century.
    const double jd0 = 2433283.0;
    for (int e = 1; e <= 3; ++e)
        writeFile(QStringLiteral("\\Plan1\\Txt1\\Orvane1Ras%1.txt").arg(e),
                  trendFile(jd0, 30, 365.25, [&](int c, double days) {
                      return c == 1 ? 10 + e / 36.0 * (jd0 + days - 2451545.0) / 36525 : double(c);
                  }));
    Stat.Nplan = 3;
    click("Command4");  // the plan's RasDriftFile is missing: a new one
    tick("Check12", true);
    messages_->messages.clear();
    // "Закрыть форму" clicked while the pass lets events through is refused.
    bool clicked = false;
    QTimer::singleShot(0, f_, [&] {
        click("Command3");
        clicked = true;
    });
    click("Command5");
    QVERIFY(clicked);
    QVERIFY(forms.isLoaded<Form6>());
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    const QList<QByteArray> lines = readFile("Plan1/Orvane1Ras.dat").split('\n');
    QCOMPARE(lines.size(), 7);
    // Each row: its experiment, its drift to the file's resolution (1e-8° over 29 years), the rest 0.
    for (int e = 1; e <= 3; ++e) {
        const QList<QByteArray> items = lines[2 + e].simplified().split(' ');
        QCOMPARE(items.size(), 7);
        QCOMPARE(items[0].toInt(), e);
        QVERIFY2(std::llabs(items[1].toLongLong() - 100000000LL * e) < 1000, items[1].constData());
        for (int k = 2; k < 7; ++k)
            QCOMPARE(items[k].toInt(), 0);
    }
}

void Form6Test::pickAndSave()
{
    auto* pic = control<PictureBox>("Picture1");
    pic->onMouseDown(1, 5, 1);
    QCOMPARE(lastMessage(), QStringLiteral("Не могу найти эту точку"));

    // Points every 100 days from JD0 = 2451545.0; MT = 0.05 year per unit (a picture wider than the plot area,
    // drawn at that scale).
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt",
              trendFile(2451545.0, 8, 100, [](int c, double t) { return c == 1 ? 1 + t / 1000 : double(c); }));
    setText("Text1", "0,05");
    click("Command6");
    const double mid45 = 350.0 / 365.25 / 0.05 + 1;  // midpoint of points 4 and 5 in picture units
    pic->onMouseDown(1, mid45 + 1e-6, 1);
    QCOMPARE(text("Text15"), QStringLiteral("5"));
    QCOMPARE(text("Text17"), QStringLiteral("1,4"));
    QCOMPARE(text("Text9"), QStringLiteral("2001"));
    QCOMPARE(text("Text8"), QStringLiteral("2"));
    QCOMPARE(text("Text34"), QStringLiteral("2001"));
    pic->onMouseDown(2, mid45 + 1e-6, 1);
    QCOMPARE(text("Text16"), QStringLiteral("5"));
    QCOMPARE(text("Text22"), QStringLiteral("2001"));
    pic->onMouseDown(2, mid45 - 1e-3, 1);
    QCOMPARE(text("Text16"), QStringLiteral("4"));
    const QString before = text("Text15");
    pic->onMouseDown(4, 100, 1);  // other buttons draw only
    QCOMPARE(text("Text15"), before);
    QCOMPARE(control<QScrollBar>("VScroll1")->value(), 100);

    // The saved bitmap has the picture's size; a name with a separator is refused.
    setText("Text26", "plot1");
    messages_->messages.clear();
    click("Command7");
    QVERIFY(messages_->messages.empty());
    const QImage saved(ProgramPath("Risunki/plot1.bmp"));
    QCOMPARE(saved.size(), pic->image().size());
    QCOMPARE(pic->image().width(), int(std::lround(Main.PicWidth * 24.9)));
    // A name refused says why and writes nothing.
    const QString noName = QStringLiteral("Задайте имя файла рисунка");
    const QString signs = QStringLiteral("В имени файла рисунка не может быть знаков / \\ и ..");
    const struct {
        const char* name;
        QString message;
    } refused[] = {{"../plot", signs}, {"a/b", signs}, {"a\\b", signs}, {"", noName}, {" ", noName}, {"   ", noName}};
    const QStringList pictures = QDir(ProgramPath("Risunki")).entryList(QDir::Files);
    for (const auto& r : refused) {
        setText("Text26", r.name);
        messages_->messages.clear();
        click("Command7");
        QCOMPARE(lastMessage(), r.message);
        QCOMPARE(messages_->messages.size(), std::size_t(1));
    }
    QCOMPARE(QDir(ProgramPath("Risunki")).entryList(QDir::Files), pictures);

    // A save that the disk stops (here a limit on the size of the files written) names the file not written.
    setText("Text26", "plot2");
    messages_->messages.clear();
    {
        const FileSizeLimit limit(16, FileSizeLimit::IgnoreSignal::No);
        QVERIFY(limit.set());
        click("Command7");
    }
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Не могу записать файл \\Risunki\\plot2.bmp\nпревышен предельный размер файла | Orvane7")});
    QVERIFY(!QFileInfo::exists(ProgramPath("Risunki/plot2.bmp")));
}

void Form6Test::shortModelRunAsAUserWould()
{
    // A short run of the model with the orbit-measurement file ticked, loaded here, fitted, and its drift
    // written.
    Form2& f2 = forms.get<Form2>();
    findByName<QCheckBox>(&f2, "Check20")->setChecked(true);
    findByName<QLineEdit>(&f2, "Text40")->setText("1802");
    // Steps near an apsis of a hundredth of the step (not the default thousandth), and the run stopped
    // ("Остановить") as soon as its file holds the three records that make the three groups of one the fit
    // below needs.
    findByName<QLineEdit>(&f2, "Text39")->setText("100");
    QTimer stop;
    stop.setInterval(0);
    connect(&stop, &QTimer::timeout, &f2, [&] {
        if (FileRecords("Plan0/Txt1/Orvane1Ras1.txt").size() >= 3) {
            stop.stop();
            QTest::mouseClick(findByName<QPushButton>(&f2, "Command4"), Qt::LeftButton);
        }
    });
    stop.start();
    QTest::mouseClick(findByName<QPushButton>(&f2, "Command1"), Qt::LeftButton);
    stop.stop();
    const QByteArray bytes = readFile("Plan0/Txt1/Orvane1Ras1.txt");
    QVERIFY2(bytes.count('\n') > 5, "the run wrote no orbit records");
    setText("Text28", "0");
    setText("Text4", "1");
    click("Command6");
    QCOMPARE(f_->kodSample, int16_t(4));
    click("Command9");
    choose("Option7");
    click("Command4");
    click("Command5");
    QVERIFY(QFile::exists(ProgramPath("JPL/OrvaneNab.dat")));
}


// A sample of a 5-year run at the default scales (15 years and 0,1 per unit) would make a picture of a few
// units in the corner of the plot area: it is spread over the area instead, the scale it is drawn at is
// printed on it, and a pick works at that scale.
void Form6Test::shortSampleSpreadOverThePlotArea()
{
    QCOMPARE(text("Text1"), QStringLiteral("15"));
    QCOMPARE(text("Text2"), QStringLiteral("0,1"));
    // 61 points a month apart, the perihelion rising by 0.02 degree.
    writeFile("\\Plan1\\Txt1\\Orvane1Ras1.txt",
              trendFile(2451545.0, 61, 30, [](int c, double t) { return c == 1 ? 10 + t / 91310 : double(c); }));
    auto* pic = control<PictureBox>("Picture1");
    auto* area = control<QWidget>("Picture3");
    pic->keepRecord(true);
    click("Command6");
    QVERIFY2(messages_->messages.empty(), qPrintable(lastMessage()));
    QVERIFY2(pic->width() <= area->width() && pic->width() > area->width() * 0.95,
             qPrintable(QString::number(pic->width())));
    QVERIFY2(pic->height() <= area->height() && pic->height() > area->height() * 0.85,
             qPrintable(QString::number(pic->height())));
    // The points from the left to the right of the area and from its bottom to its top.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    bool scaleShown = false;
    for (const PictureRecordItem& item : pic->record()) {
        scaleShown = scaleShown || item.text.startsWith(QStringLiteral("масштаб графика:  MX1= "));
        if (item.kind != PictureRecordItem::Kind::Circle)
            continue;
        const QPointF at = pic->toPixel(item.x, item.y);
        left = std::min(left, at.x());
        right = std::max(right, at.x());
        top = std::min(top, at.y());
        bottom = std::max(bottom, at.y());
    }
    QVERIFY2(right - left > area->width() * 0.8, qPrintable(QString("%1 .. %2").arg(left).arg(right)));
    QVERIFY2(bottom - top > area->height() * 0.6, qPrintable(QString("%1 .. %2").arg(top).arg(bottom)));
    QVERIFY(scaleShown);
    // The boxes keep the scales the user gave.
    QCOMPARE(text("Text1"), QStringLiteral("15"));
    QCOMPARE(Main.MT, 15.0);

    // A pick at the drawn place of point 31 picks it.
    const double x31 = pic->fromPixel(QPointF((left + right) / 2, 0)).x();
    pic->onMouseDown(1, x31, 1);
    QCOMPARE(text("Text15"), QStringLiteral("31"));
}

QTEST_MAIN(Form6Test)
#include "form6_test.moc"
