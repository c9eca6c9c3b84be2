// The reduction window as a user opens it from the startup window: its defaults, the dates, the theory
// options, the map scale and the sheet width, the refusals of a start, a table run over a stand-in source
// driven by its buttons, the settings typed during a run or before it goes on, the statistics report and
// the two closing buttons.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "initial_data/Form1.h"
#include "observations/Form10.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/clock.h"
#include "platform/picture_box.h"
#include "platform/spreadsheet.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/record_texts.h"
#include "tests/support/stand_in_tables.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>


namespace {

// A table that gives the computed place of the body shifted by 2" in longitude.
class StandInTable : public ReductionSource {
public:
    int evaluations = 0;
    TableEval EvalTable() override {
        ++evaluations;
        const int n = Main.Nvyb;
        Main.LamB[n] = 100 + evaluations;
        Main.BetB[n] = 0.5;
        return {};
    }
    ObservationFile::Result ReadObsRecord() override { return ObservationFile::Result::End; }
    void RewindObsFile() override {}
};

// The Sun's observation file of the observatory SUMM, file 101: one record a day at noon from 1 to 28 January
// 1900 (a declination to the file's resolution, of more decimals than a box shows), with `patch` applied to
// every record (columns from `column` on); and the records of the Good file that a run wrote.
QByteArray SunRecord(int day, int column = 0, const char* patch = "")
{
    QByteArray r = MoonRecord(1900, day, "Jan", 12, 281 + day * 1.02, -23 + day * 0.187654321);
    if (column > 0) r.replace(column - 1, int(std::strlen(patch)), patch);
    return r;
}
bool WriteSunFile(int column = 0, const char* patch = "", int onlyDay = 0)
{
    QByteArray bytes = "SUMM\r\n2\r\n3\r\n4\r\n1900 1900\r\n";
    for (int day = 1; day <= 28; ++day)
        bytes += (onlyDay == 0 || day == onlyDay ? SunRecord(day, column, patch) : SunRecord(day)) + "\r\n";
    QFile f(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
QList<QByteArray> GoodRecords(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> lines = f.readAll().split('\n');
    QList<QByteArray> records;
    for (int i = 5; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty()) records << lines[i].trimmed();
    return records;
}

// The stand-in sheet whose longitude cell of body 4 in Wing (sheet 6, V48) holds an error value while the
// month given to the table (D14) is June or later, as a workbook whose formula divides by 0 from June on.
class SheetFailingFromJune : public StandInTables {
public:
    bool failing = true;
    int month = 0;
    int lonReads = 0;
    using StandInTables::SetValue;
    void SetValue(int sheet, const char* a1, int32_t value) override
    {
        if (sheet == 1 && std::strcmp(a1, "D14") == 0) month = value;
        StandInTables::SetValue(sheet, a1, value);
    }
    TableCell Value(int sheet, const char* a1) override
    {
        if (sheet == 6 && std::strcmp(a1, "V48") == 0) {
            ++lonReads;
            if (failing && month >= 6) return {TableCell::Kind::Error, 0, "#DIV/0!"};
        }
        return StandInTables::Value(sheet, a1);
    }
};

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// What a row checks beyond the message and the epochs made: empty when it holds, else what went wrong.
using Holds = std::function<QString()>;

}  // namespace

Q_DECLARE_METATYPE(Holds)

class Form10Test : public FormTest<Form10> {
    Q_OBJECT

    QStringList texts() const
    {
        QStringList t;
        for (const auto& m : messages_->messages) t << m.text;
        return t;
    }

    // A table chosen as the choice of a table leaves it (the choices come with the data sources).
    void chooseStandInTable(StandInTable& table)
    {
        f_->Option4[10]->setChecked(true);
        Main.NameTab = "Wing";
        f_->setSource(&table);
    }

    // The Sun's file chosen as a user chooses it: "Obs", the body 0, the file 101, the observatory SUMM, the
    // end year 1900, the Good and Bad files ticked.
    void chooseSunFile()
    {
        QTest::mouseClick(option("Option2"), Qt::LeftButton, {}, QPoint(6, 9));
        set("Text1", "0");
        set("Text56", "101");
        QTest::mouseClick(option("Option9(6)"), Qt::LeftButton, {}, QPoint(6, 9));
        set("Text65", "1900");
        check(22)->setChecked(true);
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        Main.gamma = 66.7259e-12;  // the gravitational constant of the startup window's default set
        QVERIFY(openFrom(&forms.get<Form1>(), "Command20"));
        QVERIFY(QTest::qWaitForWindowExposed(f_));
    }
    void cleanup() { endProgram(); }

    void defaultsAndLoad();
    void dates_data();
    void dates();
    void text51ConvertsOnlyOnAChange();
    void theoryOptions();
    void mapScaleAndSheetWidth();
    void startRefusals_data();
    void startRefusals();
    void tableRunThroughTheButtons();
    void tableStepThatCannotMoveOn_data();
    void tableStepThatCannotMoveOn();
    void typedValuesAreTakenOrRefused_data();
    void typedValuesAreTakenOrRefused();
    void statisticsReport();
    void closeAndExit();
    void closeFromInsideARun();
    void visibilityAndHorizonView();
    void stoppedSteppedAndContinuedRunKeepsEveryRecord_data();
    void stoppedSteppedAndContinuedRunKeepsEveryRecord();
    void choiceDuringARunIsRefusedFirst_data();
    void choiceDuringARunIsRefusedFirst();
    void goingOnAfterTheFileWasOpenedAnewIsRefused();
    void runThatReducesNothingSaysWhy_data();
    void runThatReducesNothingSaysWhy();
    void missingWorkbookStartsNoOffice();
    void movingMarksLeaveThePictures();
    void finishedRunStaysFinished_data();
    void finishedRunStaysFinished();
    void boxesStateTheirRule_data();
    void boxesStateTheirRule();
    void goodFileThatCannotBeWrittenIsNamed();
    void stopAndReadFailureAreTwoThings();
    void tableCellThatFailsEndsTheRunThere();
    void sourceReadFailureEndsTheRun();
    void refusalsLeaveTheFiles_data();
    void refusalsLeaveTheFiles();
};

void Form10Test::defaultsAndLoad()
{
    QCOMPARE(f_->windowTitle(), QStringLiteral("Обработка первичных данных наблюдений    Orvane7m - форма 10"));
    QVERIFY(f_->frameGeometry().width() <= 1366 && f_->frameGeometry().height() + 30 <= 768);
    const std::pair<int, const char*> defaults[] = {
        {1, "11"},  {18, "1,28"}, {17, "1000"}, {6, "1"},     {19, "90"},  {20, "100"}, {49, "50"},   {53, "0"},
        {50, "200"}, {46, "1"},   {48, "-0,2"}, {24, "0"},    {25, "0"},   {4, "2000"}, {3, "1"},     {2, "1,5"},
        {5, "2451545"}, {65, "2020"}, {47, "5029"}, {56, "100"}, {57, "41"}, {59, "BERL"}, {28, "1"}, {26, "1"},
        {27, "25"}, {16, "1800"}, {14, "2000"}};
    // The end year, the precession and the last experiment come from the plan window's template and plan.
    for (const auto& [n, value] : defaults) QCOMPARE(text(n)->text(), QString::fromUtf8(value));
    // The plan window's template wrote the time of day into the date trigger.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(text(51)->text()).hasMatch());
    for (int n : {15, 16, 17, 26, 11, 10, 5, 30}) QVERIFY2(check(n)->isChecked(), qPrintable(QString::number(n)));
    for (int n : {24, 23, 29, 25, 7, 20, 22, 13, 21, 4, 2, 18}) QVERIFY(!check(n)->isChecked());
    for (const char* name : {"Option1", "Option5", "Option15", "Option11", "Option13", "Option19", "Option8",
                             "Option17", "Option4(0)", "Option9(0)"})
        QVERIFY2(option(name)->isChecked(), name);
    QVERIFY(!option("Option14")->isEnabled());
    QVERIFY(!text(51)->isVisible() && !text(52)->isVisible());
    QVERIFY(!option("Option4(0)")->isVisible() && !option("Option4(5)")->isVisible());
    for (int i = 0; i <= 7; ++i) QVERIFY(!option(QStringLiteral("Option9(%1)").arg(i))->isEnabled());
    for (int n : {7, 10, 12, 9, 11}) QVERIFY(command(n)->isEnabled());
    QCOMPARE(Main.TabObs, std::string("Tab"));
    QVERIFY(Main.NameTab.empty());
    // The plan window's default plan has four factors: Picture4 is 52 x 32 units of 24.91 pixels.
    QCOMPARE(Stat.Nf, int16_t(4));
    QCOMPARE(f_->Picture4->image().height(), 1295);
    QCOMPARE(f_->Picture4->image().width(), 797);
    QCOMPARE(findByName<QLabel>(f_, "Label4")->text(), QStringLiteral("Масштаб = 60 млн.км/см"));
    QCOMPARE(Main.Masht, 3e10);
}

void Form10Test::dates_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("calendar");
    QTest::addColumn<bool>("fromNoon");
    QTest::addColumn<QString>("boxes");  // year/month/day after "DMY->JD"
    QTest::addColumn<QString>("jd");
    QTest::newRow("defaults") << "2000" << "1" << "1,5" << "Option5" << false << "2000/1/1,5" << "2451545";
    QTest::newRow("day 32 rolls into February") << "2000" << "1" << "32" << "Option5" << false << "2000/2/1" << "2451575,5";
    QTest::newRow("day below 1 stays") << "2000" << "1" << "0,5" << "Option5" << false << "2000/1/0,5" << "2451544";
    QTest::newRow("from noon") << "2000" << "1" << "1" << "Option5" << true << "2000/1/1" << "2451545";
    QTest::newRow("before the reform") << "1582" << "10" << "4,5" << "Option5" << false << "1582/10/4,5" << "2299160";
    QTest::newRow("Julian") << "333" << "1" << "27,5" << "Option6" << false << "333/1/27,5" << "1842713";
    QTest::newRow("Meeus 1957") << "1957" << "10" << "4,81" << "Option5" << false << "1957/10/4,81" << "2436116,31";
    QTest::newRow("four decimals rounded") << "2000" << "1" << "1,12345678" << "Option5" << false << "2000/1/1,12345678"
                                           << "2451544,6235";
}

void Form10Test::dates()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, calendar);
    QFETCH(bool, fromNoon);
    QFETCH(QString, boxes);
    QFETCH(QString, jd);
    text(4)->setText(year);
    text(3)->setText(month);
    text(2)->setText(day);
    option(calendar)->setChecked(true);
    option(fromNoon ? "Option16" : "Option15")->setChecked(true);
    QTest::mouseClick(command(2), Qt::LeftButton);
    QCOMPARE(text(4)->text() + "/" + text(3)->text() + "/" + text(2)->text(), boxes);
    QCOMPARE(text(5)->text(), jd);
    QVERIFY(messages_->messages.empty());
    // "JD->DMY" gives the date back from the Julian date typed.
    if (day.startsWith("0")) return;  // day 0,5 of January is 31,5 December of the year before
    text(4)->clear();
    QTest::mouseClick(command(3), Qt::LeftButton);
    QCOMPARE(text(4)->text(), boxes.section('/', 0, 0));
    QCOMPARE(text(3)->text(), boxes.section('/', 1, 1));
    const double dayBack = text(2)->text().replace(',', '.').toDouble();
    if (!jd.contains("6235")) QVERIFY(std::fabs(dayBack - boxes.section('/', 2, 2).replace(',', '.').toDouble()) < 1e-6);
}

void Form10Test::text51ConvertsOnlyOnAChange()
{
    text(4)->setText("2000");
    text(3)->setText("1");
    text(2)->setText("2,5");
    f_->writeText51("10:00:00");
    QCOMPARE(text(5)->text(), QStringLiteral("2451546"));
    text(2)->setText("3,5");
    f_->writeText51("10:00:00");  // the same text: no conversion
    QCOMPARE(text(5)->text(), QStringLiteral("2451546"));
    f_->writeText51("10:00:01");
    QCOMPARE(text(5)->text(), QStringLiteral("2451547"));
    // A bad box: the message and nothing changes. A year is a whole number, the month a count from 1 to 12,
    // each refused with its rule.
    for (const char* year : {"x", "1987,5"}) {
        messages_->messages.clear();
        text(4)->setText(year);
        QTest::mouseClick(command(2), Qt::LeftButton);
        QCOMPARE(texts(), QStringList{"Задайте правильно год: целое число"});
        QCOMPARE(messages_->messages[0].title, QStringLiteral("Orvane7"));
        QCOMPARE(text(5)->text(), QStringLiteral("2451547"));
    }
    text(4)->setText("2000");
    for (const char* month : {"x", "1,5", "0", "13"}) {
        messages_->messages.clear();
        text(3)->setText(month);
        QTest::mouseClick(command(2), Qt::LeftButton);
        QCOMPARE(texts(), QStringList{"Задайте правильно месяц: целое число от 1 до 12"});
        QCOMPARE(messages_->messages[0].title, QStringLiteral("Orvane7"));
        QCOMPARE(text(5)->text(), QStringLiteral("2451547"));
    }
}

void Form10Test::theoryOptions()
{
    QTest::mouseClick(option("Option10"), Qt::LeftButton);
    QVERIFY(option("Option13")->isChecked());
    QVERIFY(option("Option14")->isEnabled());
    QTest::mouseClick(option("Option14"), Qt::LeftButton);
    QVERIFY(option("Option14")->isChecked());
    QTest::mouseClick(option("Option12"), Qt::LeftButton);
    QVERIFY(option("Option13")->isChecked());
    QVERIFY(!option("Option14")->isEnabled());
}

void Form10Test::mapScaleAndSheetWidth()
{
    f_->HScroll2->setValue(1);
    QCOMPARE(findByName<QLabel>(f_, "Label4")->text(), QStringLiteral("Масштаб = 0,2 млн.км/см"));
    QCOMPARE(Main.Masht, 1e8);
    // kW: a whole number from 1 to what the sheet can hold, else the last valid one stays.
    text(28)->setText("2");
    f_->Picture4->keepRecord(true);
    QTest::mouseClick(command(8), Qt::LeftButton);
    QCOMPARE(f_->Picture4->image().width(), 1594);
    // The sheet's numbers of years and of its rows lie whole inside it, none over another.
    const QStringList faults = PictureTextFaults(f_->Picture4);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY(f_->Picture4->record().size() > 20);
    f_->Picture4->keepRecord(false);
    for (const char* bad : {"0", "-1", "1,5", "x", "100000"}) {
        text(28)->setText(bad);
        QTest::mouseClick(command(8), Qt::LeftButton);
        QCOMPARE(f_->Picture4->image().width(), 1594);
    }
    QCOMPARE(Main.Ypic, Main.Hpic);
    // The scroll bars place the sheet: at 100 its bottom 4 pixels above the container's bottom.
    f_->VScroll1->setValue(0);
    QCOMPARE(f_->Picture4->y(), 0);
    f_->VScroll1->setValue(100);
    QCOMPARE(f_->Picture4->y() + f_->Picture4->height(), f_->Picture2->height() - 4);
}

void Form10Test::startRefusals_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("typed");  // further boxes: "Text4=40000"
    QTest::newRow("no table") << false << "11" << "1" << QStringList{"Выберете имитатор"} << QStringList();
    QTest::newRow("the Earth") << true << "3" << "1" << QStringList{"Землю не наблюдали"} << QStringList();
    QTest::newRow("body 10") << true << "10" << "1"
                             << QStringList{"Объект № 10 не обрабатывается: допустимы 0, 1, 2, 4–9, 11"} << QStringList();
    QTest::newRow("body 99") << true << "99" << "1"
                             << QStringList{"Объект № 99 не обрабатывается: допустимы 0, 1, 2, 4–9, 11"} << QStringList();
    QTest::newRow("body -1") << true << "-1" << "1"
                             << QStringList{"Объект № -1 не обрабатывается: допустимы 0, 1, 2, 4–9, 11"} << QStringList();
    QTest::newRow("no number") << true << "x" << "1"
                               << QStringList{"Объект № x не обрабатывается: допустимы 0, 1, 2, 4–9, 11"} << QStringList();
    // The month is a count from 1 to 12, refused with that range.
    const QStringList month{"Задайте правильно месяц: целое число от 1 до 12"};
    QTest::newRow("month not a number") << true << "11" << "май" << month << QStringList();
    QTest::newRow("month 1,5") << true << "11" << "1,5" << month << QStringList();
    QTest::newRow("month 13") << true << "11" << "13" << month << QStringList();
    // A year that the conversion to a Julian date refuses: its own message, and no run from JD = 0.
    QTest::newRow("year beyond the conversion") << true << "11" << "1" << QStringList{"Введите правильно дату"}
                                                << QStringList{"Text4=40000"};
    // A table step that takes the epoch before the start off the day count.
    QTest::newRow("step beyond the day count") << true << "11" << "1" << QStringList{"Введите правильно данные"}
                                               << QStringList{"Text18=1E+300"};
    // A year is a whole number, refused with that rule; a table run whose start year lies after its end year
    // is refused as an observation run whose first record does.
    QTest::newRow("start year 1987,5") << true << "11" << "1" << QStringList{"Задайте правильно год: целое число"}
                                       << QStringList{"Text4=1987,5"};
    QTest::newRow("end year 1987,5") << true << "11" << "1" << QStringList{"Введите правильно данные\nгод: целое число"}
                                     << QStringList{"Text65=1987,5"};
    QTest::newRow("start year after the end year") << true << "11" << "1"
                                                   << QStringList{"Год окончания 2020 раньше года начала 2021"}
                                                   << QStringList{"Text4=2021", "Text65=2020"};
}

void Form10Test::startRefusals()
{
    QFETCH(bool, table);
    QFETCH(QString, body);
    QFETCH(QString, month);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, typed);
    StandInTable source;
    if (table) chooseStandInTable(source);
    text(1)->setText(body);
    text(3)->setText(month);
    for (const QString& t : typed) set(t.section(u'=', 0, 0), t.section(u'=', 1));
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), expected);
    QCOMPARE(source.evaluations, 0);
    QCOMPARE(Main.kodStop, int16_t(1));
    // "Продолжить" and "Сделать 1 шаг" have no run to go on with.
    QTest::mouseClick(command(5), Qt::LeftButton);
    QTest::mouseClick(command(6), Qt::LeftButton);
    QCOMPARE(source.evaluations, 0);
}

void Form10Test::tableRunThroughTheButtons()
{
    text(65)->setText("2000");  // runs of one year
    StandInTable source;
    chooseStandInTable(source);
    text(1)->setText("4");
    text(18)->setText("100");
    check(22)->setChecked(true);
    check(13)->setChecked(true);
    check(21)->setChecked(true);
    // A model run that is going on refuses the start.
    Main.kodRunModel = 1;
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(source.evaluations, 0);
    Main.kodRunModel = 0;

    QTest::mouseClick(command(6), Qt::LeftButton);  // nothing started yet
    QCOMPARE(source.evaluations, 0);
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    // 1.5 January 2000 every 100 days to the first epoch of 2001 (4 February).
    QCOMPARE(source.evaluations, 5);
    QCOMPARE(text(23)->text(), QStringLiteral("5"));
    QCOMPARE(text(63)->text(), QStringLiteral("105"));
    QVERIFY(text(58)->text().endsWith(QStringLiteral("2001 года н.э.")));
    QVERIFY(!text(21)->text().isEmpty() && !text(38)->text().isEmpty() && !text(37)->text().isEmpty());
    const QString good = ProgramPath("Obs/Wing4_G_41LB.txt");
    const QString bad = ProgramPath("Dat/Bad_dataWing4_100.txt");
    const QString ras = ProgramPath("Dat/Ras_data_Wing4_100.txt");
    for (const QString& p : {good, bad, ras}) QVERIFY2(QFile::exists(p), qPrintable(p));
    QFile g(good);
    QVERIFY(g.open(QIODevice::ReadOnly));
    // The header of no observation file (one empty line) and the years: a table run writes no records.
    QCOMPARE(g.readAll(), QByteArray("\r\n 2000          2000 \r\n"));

    // The run has ended: "Сделать 1 шаг" and "Продолжить" do not take it on.
    QTest::mouseClick(command(6), Qt::LeftButton);
    QTest::mouseClick(command(5), Qt::LeftButton);
    QCOMPARE(texts(), QStringList(2, QStringLiteral("Расчет закончен; чтобы начать его снова, нажмите «Начать»")));
    QCOMPARE(source.evaluations, 5);
    QCOMPARE(Stat.Nobor, 5);

    // "JD = JD0" writes the start date back.
    text(4)->setText("1999");
    QTest::mouseClick(command(18), Qt::LeftButton);
    QCOMPARE(text(4)->text() + "/" + text(3)->text() + "/" + text(2)->text(), QStringLiteral("2000/1/1,5"));
    QCOMPARE(text(5)->text(), QStringLiteral("2451545"));
    if (qEnvironmentVariableIsSet("ORVANE_SHOT")) f_->grab().save(qEnvironmentVariable("ORVANE_SHOT"));
}

void Form10Test::tableStepThatCannotMoveOn_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("during");
    for (const char* step : {"0", "-0", "-1"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 before the start").arg(QLatin1String(step)))) << step << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 during a run").arg(QLatin1String(step)))) << step << true;
    }
}

// A table step that does not carry the epochs forward (0 leaves the run at one epoch for ever, a negative one
// takes it away from its end year) is refused with one message, at the start and when typed during a run
// (before the epoch it would make). The table stops a run that took the step at its 50th epoch.
void Form10Test::tableStepThatCannotMoveOn()
{
    QFETCH(QString, step);
    QFETCH(bool, during);
    struct Guarded : StandInTable {
        TableEval EvalTable() override
        {
            StandInTable::EvalTable();
            if (evaluations >= 50) Main.kodStop = 1;
            return {};
        }
    } source;
    chooseStandInTable(source);
    text(1)->setText("4");
    text(65)->setText("2000");
    if (!during) set("Text18", step);
    QTimer typist;
    int typedAt = 0;
    connect(&typist, &QTimer::timeout, f_, [&] {
        if (during && !typedAt && source.evaluations >= 2) {
            typedAt = source.evaluations;
            set("Text18", step);
        }
    });
    typist.start(0);
    QTest::mouseClick(command(1), Qt::LeftButton);
    typist.stop();
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Введите правильно данные | Orvane7.0")});
    // The pass that lets the typing through has read its settings already: one more epoch with the good step,
    // then none with the refused one.
    QCOMPARE(source.evaluations, during ? typedAt + 1 : 0);
}

void Form10Test::typedValuesAreTakenOrRefused_data()
{
    QTest::addColumn<QString>("box");    // a box, or a check or option button ticked
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("when");   // "during" the run; once it is "stopped" (after its second epoch) or
                                         // "ended", before "Продолжить"
    QTest::addColumn<bool>("goodBad");   // "++File Bad, Good №" ticked at the start
    QTest::addColumn<QString>("message");  // %1 and %2: the texts of the table chosen now and of the run's
    QTest::addColumn<int>("epochs");     // the epochs evaluated in all; -1: one after the pass it was typed at
    QTest::addColumn<Holds>("holds");

    const QString bad = QStringLiteral("Введите правильно данные | Orvane7.0");
    const QString year = QStringLiteral("Введите правильно данные\nгод: целое число | Orvane7.0");
    const QString ended = QStringLiteral("Расчет закончен; чтобы начать его снова, нажмите «Начать» | Orvane7.0");
    const QString later = QStringLiteral(" вступит в силу при следующем «Начать»; чтобы продолжить этот расчет, ");
    const Holds none = [] { return QString(); };
    const auto endYear = [](int32_t god) {
        return Holds([god] { return Main.GodEnd == god ? QString() : QStringLiteral("GodEnd %1").arg(Main.GodEnd); });
    };
    const auto offset = [](double dy) {
        return Holds([dy] {
            const double own = forms.get<Form10>().run.set.dY;
            return own == dy ? QString() : QStringLiteral("dY %1").arg(own);
        });
    };
    // Every 100 days from 1.5 January 2000: 5 epochs to the first of 2001, 9 to the first of 2002.
    QTest::newRow("end year 2001, during") << "Text65" << "2001" << "during" << false << "" << 9 << endYear(2001);
    QTest::newRow("end year 2001, stopped") << "Text65" << "2001" << "stopped" << false << "" << 9 << endYear(2001);
    QTest::newRow("end year abc, during") << "Text65" << "abc" << "during" << false << year << -1 << endYear(2000);
    QTest::newRow("end year abc, stopped") << "Text65" << "abc" << "stopped" << false << year << 2 << endYear(2000);
    QTest::newRow("end year 2000,5, during") << "Text65" << "2000,5" << "during" << false << year << -1 << endYear(2000);
    QTest::newRow("offset 2, during") << "Text53" << "2" << "during" << false << "" << 5 << offset(2);
    QTest::newRow("offset 2, stopped") << "Text53" << "2" << "stopped" << false << "" << 5 << offset(2);
    for (int box : {53, 46, 48, 24, 25}) {
        const QString name = QStringLiteral("Text%1").arg(box);
        QTest::addRow("%s abc, during", qPrintable(name)) << name << "abc" << "during" << false << bad << -1 << none;
        QTest::addRow("%s abc, stopped", qPrintable(name)) << name << "abc" << "stopped" << false << bad << 2 << none;
    }
    QTest::newRow("longitude 30, during") << "Text24" << "30" << "during" << false << "" << 5
                                          << Holds([] { return Main.ObsL == 30 ? QString() : QStringLiteral("ObsL"); });

    // What the start fixes for the whole run, changed: the next run's, and going on is refused.
    const QString body5 = QStringLiteral("Объект № 5") + later + QStringLiteral("задайте 4 | Orvane7.0");
    QTest::newRow("body 5, during") << "Text1" << "5" << "during" << false << body5 << -1 << none;
    QTest::newRow("body 5, stopped") << "Text1" << "5" << "stopped" << false << body5 << 2 << none;
    QTest::newRow("body abc, stopped") << "Text1" << "abc" << "stopped" << false
                                       << "Объект № abc не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7.0" << 2 << none;
    const QString table = QStringLiteral("«%1»") + later + QStringLiteral("выберите «%2» | Orvane7.0");
    QTest::newRow("another table, during") << "Option4(3)" << "" << "during" << false << table << -1 << none;
    QTest::newRow("another table, stopped") << "Option4(3)" << "" << "stopped" << false << table << 2 << none;
    const QString files = QStringLiteral("«++File Bad, Good №»") + later + QStringLiteral("снимите этот флажок | Orvane7.0");
    QTest::newRow("report files ticked, during") << "Check22" << "" << "during" << false << files << -1 << none;
    QTest::newRow("report files ticked, stopped") << "Check22" << "" << "stopped" << false << files << 2 << none;
    const QString good42 = QStringLiteral("Номер файла 42") + later + QStringLiteral("задайте 41 | Orvane7.0");
    QTest::newRow("Good file 42, during") << "Text57" << "42" << "during" << true << good42 << -1 << none;
    QTest::newRow("Good file 42, stopped") << "Text57" << "42" << "stopped" << true << good42 << 2 << none;
    QTest::newRow("Good file 1,5, stopped") << "Text57" << "1,5" << "stopped" << true
                                            << "Введите правильно данные\nGood №: целое число от 0 до 32767 | Orvane7.0"
                                            << 2 << none;
    // A run that has ended does not go on, whatever is typed since.
    QTest::newRow("end year 2001, ended") << "Text65" << "2001" << "ended" << false << ended << 5 << none;
    QTest::newRow("offset 2, ended") << "Text53" << "2" << "ended" << false << ended << 5 << none;
    QTest::newRow("body 5, ended") << "Text1" << "5" << "ended" << false << ended << 5 << none;
}

// A table run of body 4 over a stand-in table, a step of 100 days, the end year 2000. Each row types one value
// key by key (or ticks one button) during the run after its second epoch, once "Остановить" has stopped it in
// its second epoch, or once it has ended, and then presses "Продолжить".
void Form10Test::typedValuesAreTakenOrRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, when);
    const bool paused = when != QLatin1String("during");
    QFETCH(bool, goodBad);
    QFETCH(QString, message);
    QFETCH(int, epochs);
    QFETCH(Holds, holds);
    if (message.contains(QLatin1String("%1"))) message = message.arg(f_->Option4[3]->text(), f_->Option4[10]->text());
    struct Stopped : StandInTable {
        QPushButton* stop = nullptr;
        TableEval EvalTable() override
        {
            StandInTable::EvalTable();
            if (stop && evaluations == 2) QTest::mouseClick(stop, Qt::LeftButton);
            return {};
        }
    } source;
    if (when == QLatin1String("stopped")) source.stop = command(4);
    chooseStandInTable(source);
    text(1)->setText("4");
    text(18)->setText("100");
    text(65)->setText("2000");
    check(22)->setChecked(goodBad);
    const auto enter = [&] {
        if (box.startsWith(QLatin1String("Option")))
            option(box)->setChecked(true);  // the choice alone, without the table it would open
        else if (box.startsWith(QLatin1String("Check")))
            clickIndicator(check(box.mid(5).toInt()));
        else
            set(box, typed);
    };
    QTimer typist;
    int typedAt = 0;
    connect(&typist, &QTimer::timeout, f_, [&] {
        if (!paused && !typedAt && source.evaluations >= 2) {
            typedAt = source.evaluations;
            enter();
        }
    });
    typist.start(0);
    QTest::mouseClick(command(1), Qt::LeftButton);
    typist.stop();
    if (paused) {
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        QCOMPARE(source.evaluations, source.stop ? 2 : 5);
        enter();
        QTest::mouseClick(command(5), Qt::LeftButton);
    }
    QCOMPARE(messages_->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(source.evaluations, epochs < 0 ? typedAt + 1 : epochs);
    const QString failed = holds();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void Form10Test::statisticsReport()
{
    text(65)->setText("2000");  // runs of one year
    QTest::mouseClick(command(15), Qt::LeftButton);  // no histogram built yet
    QCOMPARE(texts(), QStringList{"Введите правильно масштаб"});
    messages_->messages.clear();

    StandInTable source;
    chooseStandInTable(source);
    text(1)->setText("4");
    text(18)->setText("100");
    check(21)->setChecked(true);
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY(messages_->messages.empty());
    const QString path = ProgramPath("Dat/StatWing4_100.txt");
    QTest::mouseClick(command(15), Qt::LeftButton);
    QVERIFY(messages_->messages.empty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("\r\n"), 25);
    QVERIFY(bytes.contains("\xee\xe1\xf9\xe5\xe5 \xea\xee\xeb\xe8\xf7\xe5\xf1\xf2\xe2\xee \xf2\xee\xf7\xe5\xea  5\r\n"));
    file.close();

    // The scale is a count from 1 (counts to a unit of the picture): 0, a fraction or a negative number is
    // refused with that range, and a failing report leaves the file of the last one as it was.
    for (const char* scale : {"0", "1,5", "-1", "x"}) {
        messages_->messages.clear();
        text(49)->setText(scale);
        QTest::mouseClick(command(15), Qt::LeftButton);
        QCOMPARE(texts(), QStringList{"Введите правильно масштаб: целое число от 1 до 32767"});
    }
    text(49)->setText("50");
    Stat.Nobor = 0;
    QTest::mouseClick(command(15), Qt::LeftButton);
    QCOMPARE(texts().size(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void Form10Test::closeAndExit()
{
    // "К статистике" shows the statistics window and leaves this one open.
    QTest::mouseClick(command(11), Qt::LeftButton);
    QVERIFY(forms.isLoaded<Form6>() && forms.get<Form6>().isVisible());
    QVERIFY(f_->isVisible());
    QTest::mouseClick(command(14), Qt::LeftButton);
    QVERIFY(!forms.isLoaded<Form10>());
    QVERIFY(forms.isLoaded<Form1>());
    Form1& form1 = forms.get<Form1>();
    QTest::mouseClick(findByName<QPushButton>(&form1, "Command20"), Qt::LeftButton);
    f_ = &forms.get<Form10>();
    QCOMPARE(text(1)->text(), QStringLiteral("11"));
    QTest::mouseClick(command(13), Qt::LeftButton);
    QVERIFY(!forms.isLoaded<Form10>());
    QVERIFY(!forms.get<Form1>().isVisible());
}


// "Закрыть форму" pressed while the loop runs (here from inside the table evaluation): the loop ends after its
// epoch and the window goes.
void Form10Test::closeFromInsideARun()
{
    text(65)->setText("2000");  // runs of one year
    struct ClosingTable : StandInTable {
        QPushButton* close = nullptr;
        TableEval EvalTable() override
        {
            StandInTable::EvalTable();
            if (evaluations == 2) QTest::mouseClick(close, Qt::LeftButton);
            return {};
        }
    } source;
    source.close = command(14);
    chooseStandInTable(source);
    text(18)->setText("10");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(source.evaluations, 2);
    QVERIFY(!forms.isLoaded<Form10>());
    QCoreApplication::processEvents();
}

// With "+Видимость" the epochs at which the body is below "когда Hpl>" are skipped; the test shows the
// azimuth and altitude, and the view "ТОПО ГОР" draws the observer's sky.
void Form10Test::visibilityAndHorizonView()
{
    text(65)->setText("2000");  // runs of one year
    StandInTable source;
    chooseStandInTable(source);
    text(1)->setText("4");
    text(18)->setText("0,25");  // four epochs a day for a year: Mars is up about half the time
    text(25)->setText("50");
    check(29)->setChecked(true);
    option("Option3")->setChecked(true);
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY(messages_->messages.empty());
    const int compared = Stat.Nobor;
    QVERIFY2(compared > source.evaluations / 4 && compared < source.evaluations * 3 / 4,
             qPrintable(QStringLiteral("%1 of %2").arg(compared).arg(source.evaluations)));
    double hgt = 0, azim = 0;
    QVERIFY(ParseNumber(text(55)->text(), hgt) && ParseNumber(text(54)->text(), azim));
    QVERIFY(hgt >= -90 && hgt <= 90 && azim >= -180 && azim <= 180);
    bool blue = false;  // the observer's discs
    const QImage& img = f_->Picture1->image();
    for (int y = 0; y < img.height() && !blue; ++y)
        for (int x = 0; x < img.width() && !blue; ++x) blue = img.pixelColor(x, y) == QColor(0, 0, 255);
    QVERIFY(blue);
}

// A run of the Sun's 28 records stopped during its pause after `stopAfter` epochs, then "Сделать 1 шаг"
// `steps` times, then "Продолжить" to the end: every record is compared once, whatever the run went through,
// and the Good file holds each once, in order.
void Form10Test::stoppedSteppedAndContinuedRunKeepsEveryRecord_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<int>("steps");
    QTest::newRow("stopped after 11, two steps") << 11 << 2;
    QTest::newRow("stopped after 1, no step") << 1 << 0;
    QTest::newRow("stopped after 27, one step") << 27 << 1;
}

void Form10Test::stoppedSteppedAndContinuedRunKeepsEveryRecord()
{
    QFETCH(int, stopAfter);
    QFETCH(int, steps);
    QVERIFY(WriteSunFile());
    chooseSunFile();
    check(28)->setChecked(true);  // "пауза"
    set("Text17", "300");
    // "Остановить" clicked during the pause after the epoch `stopAfter`.
    int pauses = 0;
    setSleepHook([&](int) {
        if (++pauses == stopAfter) QTest::mouseClick(command(4), Qt::LeftButton);
    });
    QTest::mouseClick(command(1), Qt::LeftButton);
    const QString stopped = text(23)->text();
    for (int i = 0; i < steps; ++i) QTest::mouseClick(command(6), Qt::LeftButton);
    const QString stepped = text(23)->text();
    QTest::mouseClick(command(5), Qt::LeftButton);
    setSleepHook({});
    // Steps that have read the end of the data have ended the run: "Продолжить" is refused.
    const QStringList ended{QStringLiteral("Расчет закончен; чтобы начать его снова, нажмите «Начать»")};
    QCOMPARE(texts(), stopAfter + 1 + steps > 28 ? ended : QStringList());
    QCOMPARE(text(23)->text(), QStringLiteral("28"));
    const QList<QByteArray> good = GoodRecords(ProgramPath(QStringLiteral("Obs/SUMM0_G_101LB.txt")));
    QCOMPARE(good.size(), 28);
    QList<QByteArray> expected;
    for (int day = 1; day <= 28; ++day) expected << SunRecord(day).trimmed();
    QCOMPARE(good, expected);
    QCOMPARE(stopped, QString::number(stopAfter + 1));  // the epoch read when the stop came is compared
    QCOMPARE(stepped, QString::number(std::min(28, stopAfter + 1 + steps)));
    // The observed place to the decimals of the computed ones.
    QCOMPARE(text(64)->text(), QStringLiteral("-17,745679"));
}


// Another observatory, "Tab" or the same observatory chosen while a run of the Sun's file goes: refused at
// once with one message, before the choice opens, reads or writes anything; the selection and the Good file
// number stay the run's, and the run goes on to its end with each record once.
void Form10Test::choiceDuringARunIsRefusedFirst_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("caption");
    QTest::newRow("another observatory") << "Option9(1)" << "GREN";
    QTest::newRow("the same observatory") << "Option9(6)" << "SUMM";
    QTest::newRow("the tables") << "Option1" << "Tab";
}

void Form10Test::choiceDuringARunIsRefusedFirst()
{
    QFETCH(QString, chosen);
    QFETCH(QString, caption);
    QVERIFY(WriteSunFile());
    // The other observatory's file of the same numbers, which the choice would open.
    QFile other(ProgramPath(QStringLiteral("Obs/GREN0_G_101.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("GREN\r\n2\r\n3\r\n4\r\n1900 1900\r\n" + MoonRecord(1900, 2, "Jan", 6, 10, 10) + "\r\n");
    other.close();
    chooseSunFile();
    set("Text57", "41");
    bool clicked = false;
    QTimer chooser;
    connect(&chooser, &QTimer::timeout, f_, [&] {
        if (!clicked && Stat.Nobor >= 3) {
            clicked = true;
            QTest::mouseClick(option(chosen), Qt::LeftButton, {}, QPoint(6, 9));
        }
    });
    chooser.start(0);
    QTest::mouseClick(command(1), Qt::LeftButton);
    chooser.stop();
    QVERIFY(clicked);
    QCOMPARE(texts(), QStringList{QStringLiteral("Во время расчета «%1» не выбирается; сначала нажмите «Остановить»")
                                      .arg(caption)});
    QVERIFY(option("Option2")->isChecked() && option("Option9(6)")->isChecked());
    QCOMPARE(text(57)->text(), QStringLiteral("41"));
    QCOMPARE(f_->PathObs(), ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")));
    QCOMPARE(text(23)->text(), QStringLiteral("28"));
    QCOMPARE(GoodRecords(ProgramPath(QStringLiteral("Obs/SUMM0_G_41LB.txt"))).size(), 28);
}

// A run of the Sun's file stopped after 5 records, then another observatory chosen and the run's again (so the
// file is opened anew, from its first record): going on is refused, and the Good file keeps each record once.
void Form10Test::goingOnAfterTheFileWasOpenedAnewIsRefused()
{
    QVERIFY(WriteSunFile());
    QFile other(ProgramPath(QStringLiteral("Obs/GREN0_G_101.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("GREN\r\n2\r\n3\r\n4\r\n1900 1900\r\n" + MoonRecord(1900, 2, "Jan", 6, 10, 10) + "\r\n");
    other.close();
    chooseSunFile();
    check(28)->setChecked(true);  // "пауза"
    int pauses = 0;
    setSleepHook([&](int) {
        if (++pauses == 5) QTest::mouseClick(command(4), Qt::LeftButton);
    });
    QTest::mouseClick(command(1), Qt::LeftButton);
    setSleepHook({});
    QCOMPARE(text(23)->text(), QStringLiteral("6"));
    QTest::mouseClick(option("Option9(1)"), Qt::LeftButton, {}, QPoint(6, 9));
    QTest::mouseClick(option("Option9(6)"), Qt::LeftButton, {}, QPoint(6, 9));
    QTest::mouseClick(command(5), Qt::LeftButton);
    QTest::mouseClick(command(6), Qt::LeftButton);
    const QString refusal = QStringLiteral("Файл наблюдений открыт заново; чтобы обработать его, нажмите «Начать»");
    QCOMPARE(texts(), (QStringList{refusal, refusal}));
    QCOMPARE(text(23)->text(), QStringLiteral("6"));
    QCOMPARE(GoodRecords(ProgramPath(QStringLiteral("Obs/SUMM0_G_101LB.txt"))).size(), 6);
    // "Начать" reduces it from its first record.
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(text(23)->text(), QStringLiteral("28"));
}

// A run of the Sun's file that compares no record says at its end how many it read and why the first was set
// aside.
void Form10Test::runThatReducesNothingSaysWhy_data()
{
    QTest::addColumn<int>("column");  // the records patched from this column on
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QString>("startMonth");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the month one column early") << 18 << "Jan " << "1" << "дата, время или место записи не читаются";
    QTest::newRow("no time") << 23 << "-" << "1" << "запись без времени или прямого восхождения (знак «-»)";
    QTest::newRow("a start after the records") << 0 << "" << "2" << "дата записи раньше даты начала";
}

void Form10Test::runThatReducesNothingSaysWhy()
{
    QFETCH(int, column);
    QFETCH(QString, patch);
    QFETCH(QString, startMonth);
    QFETCH(QString, reason);
    QVERIFY(WriteSunFile(column, patch.toLatin1().constData()));
    chooseSunFile();
    set("Text3", startMonth);
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Прочитано записей: 28; ни одна не обработана.\nПервая отложена: ") + reason});
    QCOMPARE(Stat.Nobor, 0);
}

// A table whose workbook is not there (every table of a new workspace) is refused before the office is
// started, with the message that names it.
void Form10Test::missingWorkbookStartsNoOffice()
{
    const QString wing = ProgramPath(QStringLiteral("Tab/Wing.xls"));
    QFile::remove(wing);
    QTest::mouseClick(option("Option4(10)"), Qt::LeftButton, {}, QPoint(6, 9));
    QCOMPARE(texts(), QStringList{QStringLiteral("Не найдена таблица\n") + wing});
    QCOMPARE(spreadsheetHelperPid(), 0);
    QCOMPARE(spreadsheetOfficePid(), 0);
    QVERIFY(option("Option4(0)")->isChecked());
}

// The discs and rays of the views move as marks: the pictures' grids and axes under them stay as drawn.
void Form10Test::movingMarksLeaveThePictures()
{
    text(65)->setText("2000");
    StandInTable source;
    chooseStandInTable(source);
    text(1)->setText("4");
    text(18)->setText("10");
    QTest::mouseClick(command(8), Qt::LeftButton);
    const QImage geo = f_->Picture1->image(), helio = f_->Picture3->image();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QVERIFY(source.evaluations > 30);
    QVERIFY(f_->Picture1->image() == geo);
    QVERIFY(f_->Picture3->image() == helio);
    QVERIFY(f_->Picture1->shownImage() != geo);
    QVERIFY(f_->Picture3->shownImage() != helio);
}

// A run that has reached its end stays ended: "Продолжить", "Сделать 1 шаг", "Продолжить" after it are each
// refused with one message and reduce nothing more, also when the user stopped it in its last epoch (a table
// run in its first epoch past the end year, an observation run at its last record, whose next read is the end
// of the data), and the report files hold what the unbroken run writes. "Начать" then runs from the start date
// typed, not from the date the run reached.
void Form10Test::finishedRunStaysFinished_data()
{
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("stopAt");    // "Остановить" in this epoch (0: never)
    QTest::addColumn<int>("refused");   // how many of the three presses are refused
    QTest::newRow("table run") << true << 0 << 3;
    QTest::newRow("table run stopped in its last epoch") << true << 5 << 3;
    QTest::newRow("observation run") << false << 0 << 3;
    QTest::newRow("observation run stopped at its last record") << false << 28 << 2;
}

void Form10Test::finishedRunStaysFinished()
{
    QFETCH(bool, table);
    QFETCH(int, stopAt);
    QFETCH(int, refused);
    struct Stopped : StandInTable {
        QPushButton* stop = nullptr;
        int at = 0;
        TableEval EvalTable() override
        {
            StandInTable::EvalTable();
            if (evaluations == at) QTest::mouseClick(stop, Qt::LeftButton);
            return {};
        }
    } source;
    source.stop = command(4);
    int pauses = 0;
    QString good;
    int count = 0;  // the unbroken run's epochs
    if (table) {
        source.at = stopAt;
        chooseStandInTable(source);
        text(1)->setText("4");
        text(18)->setText("100");
        text(65)->setText("2000");
        check(22)->setChecked(true);
        good = ProgramPath("Obs/Wing4_G_41LB.txt");
        count = 5;
    } else {
        QVERIFY(WriteSunFile());
        chooseSunFile();
        set("Text57", "41");
        check(28)->setChecked(true);  // "пауза", stopped in the pause before the record `stopAt`
        set("Text17", "0");
        setSleepHook([&](int) {
            if (++pauses == stopAt - 1) QTest::mouseClick(command(4), Qt::LeftButton);
        });
        good = ProgramPath("Obs/SUMM0_G_41LB.txt");
        count = 28;
    }
    const QString start = text(4)->text() + "/" + text(3)->text() + "/" + text(2)->text();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(text(23)->text(), QString::number(count));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    QStringList counts;
    for (int n : {5, 6, 5}) {
        QTest::mouseClick(command(n), Qt::LeftButton);
        counts << text(23)->text();
    }
    setSleepHook({});
    const QString ended = QStringLiteral("Расчет закончен; чтобы начать его снова, нажмите «Начать» | Orvane7.0");
    QCOMPARE(messages_->texts(), QStringList(refused, ended));
    QCOMPARE(counts, QStringList(3, QString::number(count)));
    QCOMPARE(source.evaluations, table ? count : 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (table) QCOMPARE(file.readAll(), written);
    else QCOMPARE(GoodRecords(good).size(), 28);
    file.close();

    // "Начать" runs the same run again from the start date typed.
    messages_->messages.clear();
    QVERIFY(text(4)->text() + "/" + text(3)->text() + "/" + text(2)->text() != start);
    source.at = 0;
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(text(23)->text(), QString::number(count));
    QCOMPARE(Stat.Nobor, count);
}

// The boxes that name the run's files, the body and the years, refused with the rule they apply, at the choice
// of the observatory or at the start; and a Good file that would be the file read. Nothing is reduced.
void Form10Test::boxesStateTheirRule_data()
{
    QTest::addColumn<QStringList>("atChoice");  // typed before the observatory is chosen: "Text56=1,5"
    QTest::addColumn<QStringList>("atStart");   // typed before "Начать"
    QTest::addColumn<bool>("goodFileObs");      // "+Good File Obs": the Sun's Good file 101 reduced again
    QTest::addColumn<QString>("expected");
    const QString obsNo = QStringLiteral("Введите правильно данные\nфайл Obs №: целое число от 0 до 32767");
    const QString body = QStringLiteral("Объект № %1 не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7.0");
    QTest::newRow("file Obs № 1,5 at the choice") << QStringList{"Text56=1,5"} << QStringList() << false
                                                  << obsNo + " | Orvane7";
    QTest::newRow("file Obs № -1 at the choice") << QStringList{"Text56=-1"} << QStringList() << false
                                                 << obsNo + " | Orvane7";
    QTest::newRow("body x at the choice") << QStringList{"Text1=x"} << QStringList() << false << body.arg("x");
    QTest::newRow("body 1,5 at the choice") << QStringList{"Text1=1,5"} << QStringList() << false << body.arg("1,5");
    QTest::newRow("body 3 at the choice") << QStringList{"Text1=3"} << QStringList() << false
                                          << "Землю не наблюдали | Orvane7.0";
    QTest::newRow("file Obs № x at the start") << QStringList() << QStringList{"Text56=x"} << false
                                               << obsNo + " | Orvane7.0";
    QTest::newRow("Good № 1,5 at the start") << QStringList() << QStringList{"Text57=1,5"} << false
                                             << "Введите правильно данные\nGood №: целое число от 0 до 32767 | Orvane7.0";
    QTest::newRow("end year 1900,5 at the start") << QStringList() << QStringList{"Text65=1900,5"} << false
                                                  << "Введите правильно данные\nгод: целое число | Orvane7.0";
    QTest::newRow("end year -1e10 at the start")
        << QStringList() << QStringList{"Text65=-1e10"} << false
        << "Введите правильно данные\nгод: целое число от -2147483648 до 2147483647 | Orvane7.0";
    QTest::newRow("start year 1900,5 at the start") << QStringList() << QStringList{"Text4=1900,5"} << false
                                                    << "Задайте правильно год: целое число | Orvane7";
    QTest::newRow("Good № of the file read") << QStringList() << QStringList() << true
                                             << "Расчет записал бы принятые записи в файл, который он читает:\n"
                                                "\\Obs\\SUMM0_G_101LB.txt\nзадайте другой Good № (не 101) | Orvane7.0";
}

void Form10Test::boxesStateTheirRule()
{
    QFETCH(QStringList, atChoice);
    QFETCH(QStringList, atStart);
    QFETCH(bool, goodFileObs);
    QFETCH(QString, expected);
    QVERIFY(WriteSunFile());
    const QString again = ProgramPath(QStringLiteral("Obs/SUMM0_G_101LB.txt"));
    QFile::remove(again);
    QVERIFY(QFile::copy(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")), again));
    QTest::mouseClick(option("Option2"), Qt::LeftButton, {}, QPoint(6, 9));
    set("Text1", "0");
    set("Text56", "101");
    check(3)->setChecked(goodFileObs);
    for (const QString& t : atChoice) set(t.section(u'=', 0, 0), t.section(u'=', 1));
    QTest::mouseClick(option("Option9(6)"), Qt::LeftButton, {}, QPoint(6, 9));
    set("Text65", "1900");
    check(22)->setChecked(true);
    if (atChoice.isEmpty()) {
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        QCOMPARE(text(57)->text(), QStringLiteral("101"));  // the choice copies the file number
        for (const QString& t : atStart) set(t.section(u'=', 0, 0), t.section(u'=', 1));
        QTest::mouseClick(command(1), Qt::LeftButton);
    } else {
        QVERIFY(option("Option9(0)")->isChecked());  // the choice refused
    }
    QCOMPARE(messages_->texts(), QStringList{expected});
    QCOMPARE(Stat.Nobor, 0);
    QFile read(again), copied(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")));
    QVERIFY(read.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    QCOMPARE(read.readAll(), copied.readAll());
}

// A Good file that the disk cannot take (here a file-size limit cuts it at its fourth record) stops the run
// with the message that names it; the file ends with its last whole record.
void Form10Test::goodFileThatCannotBeWrittenIsNamed()
{
    QVERIFY(WriteSunFile());
    chooseSunFile();
    set("Text57", "41");
    const QString good = ProgramPath(QStringLiteral("Obs/SUMM0_G_41LB.txt"));
    const qint64 header = QByteArray("SUMM\r\n2\r\n3\r\n4\r\n 1900          1900 \r\n").size();
    const qint64 record = SunRecord(1).size() + 2;
    {
        const FileSizeLimit limit(header + 3 * record + record / 2, FileSizeLimit::IgnoreSignal::No);
        QVERIFY(limit.set());
        QTest::mouseClick(command(1), Qt::LeftButton);
    }
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Ошибка записи в файл \\Obs\\SUMM0_G_41LB.txt\nпревышен предельный размер файла | Orvane7.0")});
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.size(), header + 3 * record);
    QVERIFY(bytes.endsWith(SunRecord(3) + "\r\n"));
    // The run has ended there, the space free again or not: going on would leave the file without the record
    // whose write failed, so "Продолжить" and "Сделать 1 шаг" are refused, naming the file.
    messages_->messages.clear();
    const QString count = text(23)->text();
    QTest::mouseClick(command(5), Qt::LeftButton);
    QTest::mouseClick(command(6), Qt::LeftButton);
    const QString refusal = QStringLiteral("Расчет закончен: файл \\Obs\\SUMM0_G_41LB.txt остался неполным (запись в "
                                           "него не удалась); чтобы начать расчет снова, нажмите «Начать» | Orvane7.0");
    QCOMPARE(messages_->texts(), (QStringList{refusal, refusal}));
    QCOMPARE(text(23)->text(), count);
    QCOMPARE(ReadBytes(good), bytes);
    // "Начать" runs the file whole.
    messages_->messages.clear();
    QVERIFY(WriteSunFile());
    QTest::mouseClick(option("Option9(6)"), Qt::LeftButton, {}, QPoint(6, 9));
    set("Text57", "41");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(GoodRecords(good).size(), 28);
}

// The user's stop, a refused start and the reader's failure are three things. A run stopped by the user has read
// a part of its file: a start asks for the file to be opened again. A refused start reads nothing: the start
// after it runs. A record that cannot be read ends the run with its message, and no stop: the file is closed,
// and a start asks for it to be opened again.
void Form10Test::stopAndReadFailureAreTwoThings()
{
    QVERIFY(WriteSunFile(71, "x", 6));  // a letter in the declination of the sixth record
    chooseSunFile();
    check(28)->setChecked(true);  // "пауза"
    set("Text17", "0");
    int pauses = 0;
    setSleepHook([&](int) {
        if (++pauses == 2) QTest::mouseClick(command(4), Qt::LeftButton);
    });
    QTest::mouseClick(command(1), Qt::LeftButton);
    setSleepHook({});
    QCOMPARE(text(23)->text(), QStringLiteral("3"));
    QCOMPARE(Main.kodStop, int16_t(1));
    const QString again = QStringLiteral("Надо открыть файл снова | Orvane7m");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(messages_->texts(), QStringList{again});
    // The file opened again; a start refused for a box, then the start with the box put right.
    QTest::mouseClick(option("Option9(6)"), Qt::LeftButton, {}, QPoint(6, 9));
    set("Text65", "x");
    QTest::mouseClick(command(1), Qt::LeftButton);
    set("Text65", "1900");
    QTest::mouseClick(command(1), Qt::LeftButton);
    const QString failure = QStringLiteral("Ошибка чтения данных из файла\n%1\nстрока 11 | Orvane7")
                                .arg(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")));
    QCOMPARE(messages_->texts(),
             (QStringList{again, QStringLiteral("Введите правильно данные\nгод: целое число | Orvane7.0"), failure}));
    QCOMPARE(text(23)->text(), QStringLiteral("5"));  // five records, then the sixth cannot be read
    QCOMPARE(Main.kodStop, int16_t(0));  // the reader's failure is no stop
    QCOMPARE(f_->ObsFileState(), int16_t(0));
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(messages_->texts(), QStringList{again});
}

// A table whose cell fails at an epoch (the stand-in sheet, from June on): the run ends there with one box that
// names the workbook, the cell and the epoch; the failed epoch is neither counted nor compared with the place
// of another date. "Продолжить" evaluates that epoch again (the same box, nothing counted), and once the cell
// gives a number the run goes on to its end with the counts and files of the unbroken run. A cell failing at
// the first epoch: "Начать" raises one box.
void Form10Test::tableCellThatFailsEndsTheRunThere()
{
    SheetFailingFromJune sheet;
    sheet.failing = false;
    f_->setTableEngine(&sheet);
    QTest::mouseClick(option("Option4(10)"), Qt::LeftButton, {}, QPoint(6, 9));  // Wing, from 1.1.1640
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    set("Text1", "4");
    set("Text18", "30");
    set("Text65", "1640");
    check(13)->setChecked(true);  // "+File Отладка": the trace of every epoch
    const QString ras = ProgramPath(QStringLiteral("Dat/Ras_data_Wing4_100.txt"));
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    const int unbroken = Stat.Nobor;
    const QByteArray trace = ReadBytes(ras);
    QVERIFY(unbroken > 8);

    sheet.failing = true;
    QTest::mouseClick(command(1), Qt::LeftButton);
    const QRegularExpression box(QStringLiteral("^Ошибка вычислений в таблицах\n") +
                                 QRegularExpression::escape(ProgramPath(QStringLiteral("Tab/Wing.xls"))) +
                                 QStringLiteral("\nячейка V48 листа 6\nэпоха \\d\\d:\\d\\d - \\d\\d\\.06\\.1640 года н\\.э\\. \\| Orvane7\\.0$"));
    QCOMPARE(messages_->texts().size(), 1);
    QVERIFY2(box.match(messages_->texts()[0]).hasMatch(), qPrintable(messages_->texts()[0]));
    const int before = Stat.Nobor;  // the epochs before June
    QVERIFY(before > 3 && before < unbroken);
    QCOMPARE(text(23)->text(), QString::number(before));
    QCOMPARE(Main.kodStop, int16_t(0));  // a failure, not the user's stop
    const int reads = sheet.lonReads;
    QTest::mouseClick(command(5), Qt::LeftButton);  // the same epoch again
    QCOMPARE(messages_->texts(), QStringList(2, messages_->texts()[0]));
    QCOMPARE(Stat.Nobor, before);
    QCOMPARE(sheet.lonReads, reads + 1);
    sheet.failing = false;  // the workbook mended
    QTest::mouseClick(command(5), Qt::LeftButton);
    QCOMPARE(messages_->texts().size(), 2);
    QCOMPARE(Stat.Nobor, unbroken);
    QCOMPARE(ReadBytes(ras), trace);

    // A run that starts in June: one box, nothing counted.
    messages_->messages.clear();
    sheet.failing = true;
    set("Text4", "1640");
    set("Text3", "6");
    set("Text2", "1");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(messages_->texts().size(), 1);
    QVERIFY2(box.match(messages_->texts()[0]).hasMatch(), qPrintable(messages_->texts()[0]));
    QCOMPARE(Stat.Nobor, 0);
}

// The tests' data source answers as the program's reader does: a record that it cannot read (Failed) ends the
// run after the records before it with the reader's message; no stop, no end of the data.
void Form10Test::sourceReadFailureEndsTheRun()
{
    struct Records : ReductionSource {
        int read = 0;
        TableEval EvalTable() override { return {}; }
        ObservationFile::Result ReadObsRecord() override
        {
            if (++read == 4) return ObservationFile::Result::Failed;
            if (read > 6) return ObservationFile::Result::End;
            Main.GodD = 1900;
            Main.MesD = 1;
            Main.Nday = read;
            Main.Hour = 12;
            Main.DenD = read + 0.5;
            Main.LamB[0] = 281 + read;
            Main.BetB[0] = -23;
            Main.TxtObs = "record " + std::to_string(read);
            return ObservationFile::Result::Accepted;
        }
        void RewindObsFile() override {}
    } source;
    QTest::mouseClick(option("Option2"), Qt::LeftButton, {}, QPoint(6, 9));
    f_->Option9[6]->setChecked(true);
    f_->setSource(&source);
    set("Text1", "0");
    set("Text4", "1900");
    set("Text3", "1");
    set("Text2", "1");
    set("Text65", "1900");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Ошибка чтения данных из файла\n") + f_->PathObs() +
                                             QStringLiteral(" | Orvane7")});
    QCOMPARE(Stat.Nobor, 3);
    QCOMPARE(Main.kodStop, int16_t(0));
    QCOMPARE(Main.ErrDate, int16_t(0));  // the date routine refused nothing
    // Not ended: the run goes on to the end of the data.
    messages_->messages.clear();
    QTest::mouseClick(command(5), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Stat.Nobor, 5);
}

// Every refusal of a start, and of going on with a stopped run, comes before any file of the run is created,
// cut or appended to: the Good, Bad and trace files as they were stay byte for byte.
void Form10Test::refusalsLeaveTheFiles_data()
{
    QTest::addColumn<bool>("goingOn");      // refused at "Продолжить" and "Сделать 1 шаг" after a stop
    QTest::addColumn<QStringList>("typed");  // "Text65=x", or "Check27" ticked
    QTest::addColumn<QString>("expected");
    const QString dLp = QStringLiteral("«+dLp»: возмущения планет рассчитываются для объектов 1, 2, 4, не для "
                                       "объекта № 5; снимите этот флажок | Orvane7.0");
    const QString year = QStringLiteral("Введите правильно данные\nгод: целое число | Orvane7.0");
    QTest::newRow("+dLp for Jupiter") << false << QStringList{"Check27"} << dLp;
    QTest::newRow("end year x") << false << QStringList{"Text65=x"} << year;
    QTest::newRow("Good № 1,5") << false << QStringList{"Text57=1,5"}
                                << "Введите правильно данные\nGood №: целое число от 0 до 32767 | Orvane7.0";
    QTest::newRow("ObsL x") << false << QStringList{"Text24=x"} << "Введите правильно данные | Orvane7.0";
    QTest::newRow("no record from the start year") << false << QStringList{"Text4=1901"}
                                                   << "В файле\n%1\nнет записей с 1901 года | Orvane7.0";
    QTest::newRow("+dLp ticked after a stop") << true << QStringList{"Check27"} << dLp;
    QTest::newRow("end year x after a stop") << true << QStringList{"Text65=x"} << year;
}

void Form10Test::refusalsLeaveTheFiles()
{
    QFETCH(bool, goingOn);
    QFETCH(QStringList, typed);
    QFETCH(QString, expected);
    // Jupiter's file of the Sun's records.
    QVERIFY(WriteSunFile());
    const QString obs = ProgramPath(QStringLiteral("Obs/SUMM5_G_101.txt"));
    QFile::remove(obs);
    QVERIFY(QFile::copy(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")), obs));
    const QStringList files{ProgramPath(QStringLiteral("Obs/SUMM5_G_101LB.txt")),
                            ProgramPath(QStringLiteral("Dat/Bad_dataSUMM5_101.txt")),
                            ProgramPath(QStringLiteral("Dat/Ras_data_SUMM5_101.txt"))};
    for (const QString& p : files) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("an earlier run's file\r\n" + p.toUtf8() + "\r\n");
    }
    QTest::mouseClick(option("Option2"), Qt::LeftButton, {}, QPoint(6, 9));
    set("Text1", "5");
    set("Text56", "101");
    QTest::mouseClick(option("Option9(6)"), Qt::LeftButton, {}, QPoint(6, 9));
    set("Text65", "1900");
    check(22)->setChecked(true);
    check(13)->setChecked(true);
    if (goingOn) {
        check(28)->setChecked(true);  // "пауза", stopped after the second record
        set("Text17", "0");
        int pauses = 0;
        setSleepHook([&](int) {
            if (++pauses == 2) QTest::mouseClick(command(4), Qt::LeftButton);
        });
        QTest::mouseClick(command(1), Qt::LeftButton);
        setSleepHook({});
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        QCOMPARE(Stat.Nobor, 3);
    }
    QList<QByteArray> before;
    for (const QString& p : files) before << ReadBytes(p);
    for (const QString& t : typed) {
        if (t.startsWith(QLatin1String("Check"))) check(t.mid(5).toInt())->setChecked(true);
        else set(t.section(u'=', 0, 0), t.section(u'=', 1));
    }
    if (goingOn) {
        QTest::mouseClick(command(5), Qt::LeftButton);
        QTest::mouseClick(command(6), Qt::LeftButton);
    } else {
        QTest::mouseClick(command(1), Qt::LeftButton);
    }
    if (expected.contains(QLatin1String("%1"))) expected = expected.arg(obs);
    QCOMPARE(messages_->texts(), QStringList(goingOn ? 2 : 1, expected));
    QCOMPARE(Stat.Nobor, goingOn ? 3 : 0);
    for (int i = 0; i < files.size(); ++i) QVERIFY2(ReadBytes(files[i]) == before[i], qPrintable(files[i]));
}

QTEST_MAIN(Form10Test)
#include "form10_test.moc"
