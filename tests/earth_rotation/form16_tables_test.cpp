// The sky simulator's modes and historical tables as a user drives them, over a stand-in spreadsheet whose
// workbooks are small files in the program's Tab folder and whose output cells are formulas of the four
// input cells: the switch between theories and tables, every table choice with its epoch, evaluation and
// precession, a table-mode step, the failures of a choice and of an evaluation, and the report files of a
// short run, one of whose records cannot be written.

#include "app/workbench.h"
#include "core/calendar.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "earth_rotation/Form17.h"
#include "tests/support/file_size_limit.h"
#include "earth_rotation/ancient_tables.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/spreadsheet.h"
#include "platform/text_file.h"
#include "tests/support/office_waits.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace {

struct Inputs {
    const char *year, *month, *day, *hours;
};
const std::map<std::string, Inputs> kInputs = {
    {"AlBattani", {"D9", "C9", "B9", "F9"}},        {"AlfonsoTab", {"D13", "C13", "B13", "F13"}},
    {"AlKhwarizmi", {"D9", "C9", "B9", "F9"}},      {"Almagest", {"B6", "C6", "D6", "E6"}},
    {"RudolphineTables", {"C10", "D10", "E10", "F10"}}, {"Streete", {"C14", "D14", "E14", "F14"}},
    {"Wing", {"C14", "D14", "E14", "F14"}}};

int Row(const std::string& a1)
{
    size_t i = 0;
    while (i < a1.size() && std::isalpha(static_cast<unsigned char>(a1[i])))
        ++i;
    return std::stoi(a1.substr(i));
}

// What an output cell's formula gives for the input cells.
double Formula(int sheet, int row, double year, double month, double day, double hours)
{
    return sheet + row / 1000.0 + year * 0.001 + month * 0.01 + day * 0.1 + hours * 0.0001;
}

// A spreadsheet whose workbooks are files "stand-in workbook <sheets>"; a missing file, any other text and
// too few sheets are refused at the open, as the office refuses them. Cells not set otherwise hold the
// formula above of the workbook's input cells.
class StandInBook : public TableEngine {
public:
    std::string path, name;
    bool open = false;
    int opens = 0, saves = 0;
    std::map<std::pair<int, std::string>, double> written;
    std::map<std::pair<int, std::string>, TableCell> fixed;

    std::function<void(const char* operation)> during;  // called inside Open and SaveAndClose

    void Open(const std::string& p, int sheets) override
    {
        if (during)
            during("open");
        QFile f(QString::fromStdString(p));
        if (!f.open(QIODevice::ReadOnly))
            throw TableEngineError("no workbook");
        const QByteArray text = f.readAll();
        if (!text.startsWith("stand-in workbook "))
            throw TableEngineError("not a workbook");
        if (text.mid(18).trimmed().toInt() < sheets)
            throw TableEngineError("too few sheets");
        path = p;
        name = QFileInfo(QString::fromStdString(p)).completeBaseName().toStdString();
        written.clear();
        open = true;
        ++opens;
    }
    bool IsOpen() const override { return open; }
    void SetValue(int sheet, const char* a1, int32_t value) override { Set(sheet, a1, value); }
    void SetValue(int sheet, const char* a1, double value) override { Set(sheet, a1, value); }
    TableCell Value(int sheet, const char* a1) override
    {
        if (!open)
            throw TableEngineError("closed");
        if (auto it = fixed.find({sheet, a1}); it != fixed.end())
            return it->second;
        if (auto it = written.find({sheet, a1}); it != written.end())
            return {TableCell::Kind::Number, it->second, ""};
        if (sheet == 6 && std::string(a1) == "AE30")
            return {TableCell::Kind::Text, 0, "S"};
        const Inputs& in = kInputs.at(name);
        return {TableCell::Kind::Number, Formula(sheet, Row(a1), input(in.year), input(in.month), input(in.day), input(in.hours)), ""};
    }
    void SaveAndClose() override
    {
        if (during)
            during("save");
        ++saves;
        open = false;
    }
    void Release() noexcept override { open = false; }
    double input(const char* a1) const
    {
        auto it = written.find({1, a1});
        return it == written.end() ? -1 : it->second;
    }

private:
    void Set(int sheet, const char* a1, double v)
    {
        if (!open)
            throw TableEngineError("closed");
        written[{sheet, a1}] = v;
    }
};

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Julian date of a Julian-calendar date at 0 h (Meeus, Astronomical Algorithms, ch. 7).
double MeeusJulian(int year, int month, double day)
{
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day - 1524.5;
}

// The Julian-calendar date of a Julian date (Meeus, ch. 7), days from 0 h.
void MeeusJulianDate(double jd, int& year, int& month, double& day)
{
    const double z = std::floor(jd + 0.5), f = jd + 0.5 - z;
    const double b = z + 1524, c = std::floor((b - 122.1) / 365.25), d = std::floor(365.25 * c),
                 e = std::floor((b - d) / 30.6001);
    day = b - d - std::floor(30.6001 * e) + f;
    month = int(e < 14 ? e - 1 : e - 13);
    year = int(month > 2 ? c - 4716 : c - 4715);
}

}  // namespace

class Form16TablesTest : public FormTest<Form16> {
    Q_OBJECT

    StandInBook book_;

    QLabel* label(int n) { return findByName<QLabel>(f_, QStringLiteral("Label%1").arg(n)); }
    QRadioButton* option4(int i) { return option(QStringLiteral("Option4(%1)").arg(i)); }
    QRadioButton* option9(int i) { return option(QStringLiteral("Option9(%1)").arg(i)); }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    void command(int n) { click(findByName<QPushButton>(f_, QStringLiteral("Command%1").arg(n))); }
    QStringList texts() const { return messages_->texts(); }
    void makeBook(const char* name, int sheets)
    {
        QVERIFY(WriteFile(ProgramPath(QStringLiteral("Tab/%1.xls").arg(QString::fromLatin1(name))),
                          "stand-in workbook " + QByteArray::number(sheets)));
    }
    double number(int n)
    {
        double v = 0;
        if (!ParseNumber(text(n)->text(), v))
            qWarning("Text%d: not a number: %s", n, qPrintable(text(n)->text()));
        return v;
    }

private slots:
    void init()
    {
        QVERIFY(prepareProgram());
        for (const auto& [name, in] : kInputs)
            makeBook(name.c_str(), AncientTableNamed(name)->sheets);
        startWorkbench();
        click(findByName<QPushButton>(&forms.get<Form1>(), QStringLiteral("Command19")));
        QVERIFY(forms.isLoaded<Form16>());
        f_ = &forms.get<Form16>();
        book_ = StandInBook();
        f_->setTableEngine(&book_);
    }
    void cleanup() { endProgram(); }

    void modeSwitches();
    void everyTableChoice();
    void officeWaitsShow();
    void tableModeStep();
    void failedChoicesAndEvaluations();
    void missingWorkbookStartsNoOffice();
    void reportsOfAShortRun();
    void reportRecordNotWrittenEndsTheRun();
};

// A table whose workbook is not there is refused before the office is started, in the words of the
// reduction window.
void Form16TablesTest::missingWorkbookStartsNoOffice()
{
    f_->setTableEngine(nullptr);  // the office
    click(option(QStringLiteral("Option1")));
    const QString wing = ProgramPath(QStringLiteral("Tab/Wing.xls"));
    QFile::remove(wing);
    messages_->messages.clear();
    click(option4(10));
    QCOMPARE(texts(), QStringList{QStringLiteral("Не найдена таблица\n") + wing + QStringLiteral(" | Orvane7")});
    QCOMPARE(spreadsheetHelperPid(), 0);
    QCOMPARE(spreadsheetOfficePid(), 0);
    QVERIFY(option4(0)->isChecked());
}

void Form16TablesTest::modeSwitches()
{
    // At the load: theories offered, tables not.
    QVERIFY(option9(1)->isEnabled());
    QVERIFY(!option4(1)->isEnabled());
    QVERIFY(!check(4)->isEnabled());
    click(option9(2));  // JPL0
    QCOMPARE(Main.NameTab, std::string("JPL0"));

    for (int row : {1, 2, 3, 4, 6})
        for (int col = 0; col < 4; ++col)
            text(31 + 10 * col + row)->setText(QStringLiteral("x"));
    click(option(QStringLiteral("Option1")));
    QVERIFY(texts().isEmpty());
    QVERIFY(option9(0)->isChecked());
    QCOMPARE(Main.NameTab, std::string());
    QCOMPARE(Main.TabObs, std::string("Tab"));
    QCOMPARE(Main.Ntab, int16_t(0));
    for (int i : {1, 2, 3, 4, 7, 8, 10})
        QVERIFY(option4(i)->isEnabled());
    for (int i = 0; i <= 4; ++i)
        QVERIFY(!option9(i)->isEnabled());
    QVERIFY(check(4)->isEnabled());
    QVERIFY(option(QStringLiteral("Option16"))->isChecked());
    QCOMPARE(label(16)->text(), QStringLiteral("день от 1.1.1 г. н.э."));
    for (int n : {11, 13, 17, 21})
        QCOMPARE(label(n)->text(), QString());
    QCOMPARE(label(18)->text(), QStringLiteral("ГЕО ЭКЛ JD"));
    for (int row : {1, 2, 3, 6})
        for (int col = 0; col < 4; ++col)
            QCOMPARE(text(31 + 10 * col + row)->text(), QString());
    for (int col = 0; col < 4; ++col)
        QCOMPARE(text(35 + 10 * col)->text(), QStringLiteral("x"));  // row 4 is the tables' too
    Form17& f17 = forms.get<Form17>();
    QVERIFY(f17.Option8[3]->isChecked());
    QVERIFY(f17.Option1->isChecked());
    QVERIFY(f17.Option9[4]->isChecked());
    QVERIFY(f17.Option4->isChecked());

    // A second click changes nothing.
    f17.Option8[2]->setChecked(true);
    text(32)->setText(QStringLiteral("y"));
    option(QStringLiteral("Option15"))->setChecked(true);
    click(option(QStringLiteral("Option1")));
    QVERIFY(f17.Option8[2]->isChecked());
    QCOMPARE(text(32)->text(), QStringLiteral("y"));
    QVERIFY(option(QStringLiteral("Option15"))->isChecked());

    // A table chosen, then the theories: the workbook is saved and closed.
    click(option4(1));
    QVERIFY(book_.open);
    click(option(QStringLiteral("Option2")));
    QVERIFY(!book_.open);
    QCOMPARE(book_.saves, 1);
    QVERIFY(option4(0)->isChecked());
    QCOMPARE(Main.NameTab, std::string());
    QCOMPARE(Main.TabObs, std::string("Obs"));
    QCOMPARE(Main.Ntab, int16_t(0));
    QVERIFY(option(QStringLiteral("Option15"))->isChecked());
    QVERIFY(option(QStringLiteral("Option6"))->isChecked());  // "Юлианский " until a theory is chosen
    for (int i = 0; i <= 10; ++i)
        QVERIFY(!option4(i)->isEnabled());
    for (int i = 1; i <= 4; ++i)
        QVERIFY(option9(i)->isEnabled());
    QVERIFY(!check(4)->isEnabled());
    QCOMPARE(label(11)->text(), QStringLiteral("ГЕО ЭКЛ J2000"));
    QCOMPARE(label(13)->text(), QStringLiteral("+Аберр. планетн."));
    QCOMPARE(label(17)->text(), QStringLiteral("+Аберр. звездн."));
    QCOMPARE(label(18)->text(), QStringLiteral("J2000 -> JD"));
    QCOMPARE(label(21)->text(), QStringLiteral("+Нутация"));
    QVERIFY(f17.Option8[1]->isChecked());
    QVERIFY(f17.Option1->isChecked());
    QVERIFY(f17.Option9[4]->isChecked());
    QVERIFY(f17.Option4->isChecked());
    f17.Option8[2]->setChecked(true);
    click(option(QStringLiteral("Option2")));  // a second click changes nothing
    QVERIFY(f17.Option8[2]->isChecked());
    click(option9(4));
    QCOMPARE(Main.NameTab, std::string("Dox0"));
    QVERIFY(option(QStringLiteral("Option5"))->isChecked());
    QVERIFY(texts().isEmpty());
}

void Form16TablesTest::everyTableChoice()
{
    struct Case {
        int option;
        const char* name;
        int sheets;
        int day, month, year;
        bool egyptian;
        double pprecSheet;  // the precession cell's sheet and row, 0: none
        int pprecRow;
    };
    const Case cases[] = {{1, "AlBattani", 9, 1, 1, 900, false, 0, 0},
                          {2, "AlfonsoTab", 7, 1, 1, 1252, false, 1, 39},
                          {3, "AlKhwarizmi", 9, 1, 1, 800, false, 1, 22},
                          {4, "Almagest", 8, 16, 6, 884, true, 0, 0},
                          {7, "RudolphineTables", 11, 1, 1, 1600, false, 3, 27},
                          {8, "Streete", 10, 1, 1, 1620, false, 1, 20},
                          {10, "Wing", 10, 1, 1, 1640, false, 0, 0}};
    // The body cells: longitude sheet and row, latitude sheet and row (0: the table gives 0), latitude factor.
    struct Cells {
        int lonSheet, lonRow, latSheet, latRow;
        double factor;
    };
    const std::map<std::pair<std::string, int>, Cells> bodies = {
        {{"AlBattani", 1}, {1, 20, 1, 20, 1}},   {{"AlBattani", 2}, {1, 19, 1, 19, 1}},
        {{"AlBattani", 4}, {1, 18, 1, 18, 1}},   {{"AlBattani", 11}, {1, 15, 1, 15, 1}},
        {{"AlfonsoTab", 1}, {1, 145, 0, 0, 1}},  {{"AlfonsoTab", 2}, {1, 128, 0, 0, 1}},
        {{"AlfonsoTab", 4}, {1, 112, 0, 0, 1}},  {{"AlfonsoTab", 11}, {1, 55, 1, 60, 1}},
        {{"AlKhwarizmi", 1}, {1, 20, 1, 20, 1}}, {{"AlKhwarizmi", 2}, {1, 19, 1, 19, 1}},
        {{"AlKhwarizmi", 4}, {1, 18, 1, 18, 1}}, {{"AlKhwarizmi", 11}, {1, 15, 1, 15, 1}},
        {{"Almagest", 1}, {8, 61, 8, 36, 1 / 60.0}}, {{"Almagest", 2}, {7, 61, 7, 36, 1 / 60.0}},
        {{"Almagest", 4}, {6, 57, 6, 30, -1 / 60.0}}, {{"Almagest", 11}, {3, 36, 3, 43, 1}},
        {{"RudolphineTables", 1}, {1, 19, 1, 19, 1}}, {{"RudolphineTables", 2}, {1, 18, 1, 18, 1}},
        {{"RudolphineTables", 4}, {1, 17, 1, 17, 1}}, {{"RudolphineTables", 11}, {1, 23, 1, 23, 1}},
        {{"Streete", 1}, {9, 35, 9, 41, 1}},     {{"Streete", 2}, {8, 35, 8, 41, 1}},
        {{"Streete", 4}, {7, 35, 7, 41, 1}},     {{"Streete", 11}, {1, 50, 1, 46, 1}},
        {{"Wing", 1}, {8, 51, 8, 52, 1}},        {{"Wing", 2}, {7, 48, 7, 49, 1}},
        {{"Wing", 4}, {6, 48, 6, 49, 1}},        {{"Wing", 11}, {1, 47, 1, 43, 1}}};
    const std::map<std::string, std::pair<int, int>> sun = {
        {"AlBattani", {1, 14}}, {"AlfonsoTab", {1, 46}}, {"AlKhwarizmi", {1, 14}}, {"Almagest", {2, 20}},
        {"RudolphineTables", {1, 13}}, {"Streete", {1, 25}}, {"Wing", {3, 19}}};

    click(option(QStringLiteral("Option1")));
    int saves = 0;
    for (const Case& c : cases) {
        const std::string name = c.name;
        Main.Nvyb = 11;
        click(option4(c.option));
        QVERIFY2(texts().isEmpty(), qPrintable(texts().join(u'\n')));
        QCOMPARE(Main.NameTab, name);
        QCOMPARE(Main.Ntab, int16_t(c.option));
        QVERIFY(book_.open);
        QCOMPARE(QString::fromStdString(book_.path), ProgramPath(QStringLiteral("Tab/%1.xls").arg(QString::fromLatin1(c.name))));
        QCOMPARE(book_.saves, saves);  // the workbook chosen before was saved and closed
        ++saves;
        // The epoch in the date fields, the table's calendar, days from noon.
        QCOMPARE(text(2)->text(), QString::number(c.day));
        QCOMPARE(text(3)->text(), QString::number(c.month));
        QCOMPARE(text(4)->text(), QString::number(c.year));
        QVERIFY(option(QStringLiteral("Option16"))->isChecked());
        QVERIFY(option(c.egyptian ? QStringLiteral("Option7") : QStringLiteral("Option6"))->isChecked());
        QCOMPARE(label(16)->text(), c.egyptian ? QStringLiteral("день от 26.2.746 г. до н.э.")
                                               : QStringLiteral("день от 1.1.1 г. н.э."));
        // Its Julian date: Meeus' Julian calendar, or the Egyptian era (1 Thoth of year 1 from noon is
        // JD 1448638.0), the days from noon.
        const double jd = c.egyptian ? 1448638.0 + (c.year - 1) * 365.0 + (c.month - 1) * 30.0 + (c.day - 1)
                                     : MeeusJulian(c.year, c.month, c.day) + 0.5;
        QCOMPARE(number(5), jd);
        QCOMPARE(Main.JDepoh, jd);
        // The input cells hold the epoch, the hours 0.
        const Inputs& in = kInputs.at(name);
        QCOMPARE(book_.input(in.year), double(c.year));
        QCOMPARE(book_.input(in.month), double(c.month));
        QCOMPARE(book_.input(in.day), double(c.day));
        QCOMPARE(book_.input(in.hours), 0.0);
        const double pprec = name == "Almagest" ? 6.83
                             : c.pprecRow ? Formula(int(c.pprecSheet), c.pprecRow, c.year, c.month, c.day, 0)
                                          : 0.0;
        QVERIFY(std::fabs(Main.PrecTab - pprec) < 1e-9);
        QCOMPARE(text(31)->text(), NumTextQ(Main.Pprec));
        QCOMPARE(text(41)->text(), QStringLiteral("0"));

        // The table at a date of each body (the loop's hook): the Sun and bodies 1, 2, 4, 11 by the map,
        // body 5 left as it was (with AlKhwarizmi's precession added).
        const double y = c.year + 3, m = 4, d = 9, h = 7.5;
        const double pp = name == "Almagest" ? 6.83 : c.pprecRow ? Formula(int(c.pprecSheet), c.pprecRow, y, m, d, h) : 0.0;
        const double added = name == "AlKhwarizmi" ? pp : 0;
        for (int body : {1, 2, 4, 11, 5}) {
            Main.Nvyb = body;
            Main.GodD = int32_t(y);
            Main.MesD = int32_t(m);
            Main.Nday = int32_t(d);
            Main.Hour = h;
            Main.JDut = Main.JDepoh;
            Main.LamB[5] = 100;
            Main.BetB[5] = 2;
            Main.BetB[0] = 9;
            QVERIFY(f_->loop.hooks.evalTable());
            const auto [ss, sr] = sun.at(name);
            QVERIFY2(std::fabs(Main.LamB[0] - Formula(ss, sr, y, m, d, h) - added) < 1e-9, c.name);
            QCOMPARE(Main.BetB[0], 0.0);
            if (body == 5) {
                QVERIFY2(std::fabs(Main.LamB[5] - 100 - added) < 1e-9, c.name);
                QCOMPARE(Main.BetB[5], 2.0);
                continue;
            }
            const Cells& k = bodies.at({name, body});
            QVERIFY2(std::fabs(Main.LamB[body] - Formula(k.lonSheet, k.lonRow, y, m, d, h) - added) < 1e-9, c.name);
            const double lat = k.latSheet ? Formula(k.latSheet, k.latRow, y, m, d, h) * k.factor : 0;
            QVERIFY2(std::fabs(Main.BetB[body] - lat) < 1e-9, c.name);
        }
        // The uniform precession at the epoch and a century later.
        check(4)->setChecked(true);
        Main.Nvyb = 11;
        for (double days : {0.0, 36525.0}) {
            Main.JDut = Main.JDepoh + days;
            QVERIFY(f_->loop.hooks.evalTable());
            const double pnow = name == "Almagest" ? 6.83 + days / 36525 : pp;
            const double dprec = days / 36525 * 5025 / 3600;
            const auto [ss, sr] = sun.at(name);
            QVERIFY2(std::fabs(Main.LamB[0] - (Formula(ss, sr, y, m, d, h) + added - pnow + Main.PrecTab + dprec)) < 1e-9,
                     c.name);
            QCOMPARE(text(41)->text(), NumTextQ(Main.PrecTab + dprec));
        }
        check(4)->setChecked(false);
    }
    // The same table again: nothing saved, closed, opened or evaluated.
    const int opens = book_.opens;
    const size_t written = book_.written.size();
    book_.written.clear();
    click(option4(10));
    QCOMPARE(book_.opens, opens);
    QVERIFY(book_.written.empty());
    QVERIFY(book_.open);
    (void)written;
    // "Закрыть форму" saves and closes the workbook.
    const int before = book_.saves;
    command(14);
    QCOMPARE(book_.saves, before + 1);
    QVERIFY(!book_.open);
}

// While the window waits for the office (a table's workbook opened, the first opening starting the office,
// or saved) the busy cursor shows, and the window's wait line says what it waits for; both go after.
void Form16TablesTest::officeWaitsShow()
{
    QLabel* line = findByName<QLabel>(f_, QStringLiteral("LabelWait"));
    QVERIFY(line && line->isVisible() && line->text().isEmpty());
    QStringList seen;
    book_.during = [&](const char* operation) { seen << WaitShown(operation, line); };
    click(option(QStringLiteral("Option1")));
    click(option4(10));  // Wing
    QCOMPARE(line->text(), QString());
    QVERIFY(!QApplication::overrideCursor());
    click(option4(4));   // Almagest: Wing saved first
    command(14);         // "Закрыть форму": Almagest saved
    QCOMPARE(seen, TableChoiceWaits(QStringLiteral("Wing"), QStringLiteral("Almagest")));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(texts().isEmpty());
}

void Form16TablesTest::tableModeStep()
{
    click(option(QStringLiteral("Option1")));
    click(option4(1));  // AlBattani: Julian calendar, days from noon, 37 degrees east
    QVERIFY(texts().isEmpty());
    text(4)->setText(QStringLiteral("1000"));
    text(3)->setText(QStringLiteral("3"));
    text(2)->setText(QStringLiteral("14,3"));
    check(1)->setChecked(true);  // one step
    command(1);
    QVERIFY2(texts().isEmpty(), qPrintable(texts().join(u'\n')));
    // Independently: the start's Julian date (Julian calendar, days from noon), ET1 - UT by the tables' law
    // (31.5 s per century squared from noon of 1 January 1800, Gregorian: JD 2378497.0), the local time at
    // 37 degrees east and its Julian-calendar date, days from noon.
    const double jdut = MeeusJulian(1000, 3, 14.3) + 0.5;
    const double t = (jdut - 2378497.0) / 36525;
    const double jdet = jdut + 31.5 * t * t / 86400;
    int year = 0, month = 0;
    double day = 0;
    MeeusJulianDate(jdet + 37.0 / 15 / 24 - 0.5, year, month, day);
    QCOMPARE(book_.input("D9"), double(year));
    QCOMPARE(book_.input("C9"), double(month));
    QCOMPARE(book_.input("B9"), std::floor(day));
    QVERIFY(std::fabs(book_.input("F9") - (day - std::floor(day)) * 24) < 1e-6);
    // Rows 1 to 3 and 6 are not written in table mode; row 4 shows the table's ecliptic of date.
    QCOMPARE(text(32)->text(), QString());
    QCOMPARE(text(37)->text(), QString());
    QVERIFY(std::fabs(number(35) - Formula(1, 14, year, month, std::floor(day), book_.input("F9"))) < 1e-5);
}

void Form16TablesTest::failedChoicesAndEvaluations()
{
    click(option(QStringLiteral("Option1")));
    struct Case {
        const char* what;
        QByteArray bytes;  // empty: no file; "/": a folder in the workbook's place
        const char* message;  // as the reduction window says it, the path at %1
    };
    const QString wing = ProgramPath(QStringLiteral("Tab/Wing.xls"));
    const char* const unread = "Ошибка чтения данных из таблицы\n%1";
    for (const Case& c : {Case{"missing", QByteArray(), "Не найдена таблица\n%1"},
                          Case{"text", "year;month;day\r\n1640;1;1\r\n", unread},
                          Case{"few sheets", "stand-in workbook 6", unread},
                          Case{"folder", "/", "Ошибка чтения данных из таблицы\n%1\nна месте файла папка с тем же именем"}}) {
        QFile::remove(wing);
        if (c.bytes == "/")
            QVERIFY(QDir().mkpath(wing));
        else if (!c.bytes.isEmpty())
            QVERIFY(WriteFile(wing, c.bytes));
        messages_->messages.clear();
        click(option4(10));
        const QString message = QString::fromUtf8(c.message).arg(wing);
        QCOMPARE(texts(), QStringList{message + QStringLiteral(" | Orvane7")});
        QCOMPARE(Main.TxtBuf, message.toStdString());
        QCOMPARE(Main.NameTab, std::string());
        QCOMPARE(Main.Ntab, int16_t(0));
        QVERIFY(option4(0)->isChecked());
        QVERIFY(!book_.open);
        // No table chosen: "Начать" refuses.
        messages_->messages.clear();
        command(1);
        QCOMPARE(texts(), QStringList{QStringLiteral("Выберете имитатор | Orvane7.0")});
    }
    // The file mended: choosing the table again works.
    QVERIFY(QDir(wing).removeRecursively());
    makeBook("Wing", 10);
    messages_->messages.clear();
    click(option4(10));
    QVERIFY(texts().isEmpty());
    QCOMPARE(Main.NameTab, std::string("Wing"));
    QVERIFY(book_.open);

    // A failed evaluation is named as the reduction names it: the workbook, the cell, and the date and hours
    // the table was given (its input cells; the step's date when the workbook is closed and takes none).
    const auto failure = [&](const char* cell) {
        const double hours = book_.input("F14");
        const int hh = int(hours), mm = int((hours - hh) * 60);
        return QStringLiteral("Ошибка вычислений в таблицах\n%1\nячейка %2 листа 1\nэпоха %3:%4 - %5.%6.%7 года н.э. | Orvane7.0")
            .arg(wing, QString::fromUtf8(cell))
            .arg(hh, 2, 10, QChar(u'0'))
            .arg(mm, 2, 10, QChar(u'0'))
            .arg(int(book_.input("E14")), 2, 10, QChar(u'0'))
            .arg(int(book_.input("D14")), 2, 10, QChar(u'0'))
            .arg(int(book_.input("C14")));
    };
    // A cell that holds text or an error value: the run ends after the step with the tables' message.
    for (const TableCell& bad : {TableCell{TableCell::Kind::Text, 0, "n/a"}, TableCell{TableCell::Kind::Error, 0, "#VALUE!"}}) {
        book_.fixed[{1, "G47"}] = bad;  // the Moon's longitude
        messages_->messages.clear();
        check(1)->setChecked(false);
        command(1);
        QCOMPARE(texts(), QStringList{failure("G47")});
        QCOMPARE(f_->loop.clock.steps, int64_t(1));
        QCOMPARE(Main.kodStop, int16_t(0));  // the table's failure is no stop
    }
    book_.fixed.clear();
    // A workbook closed under the window: no run evaluates it.
    book_.open = false;
    messages_->messages.clear();
    command(1);
    QCOMPARE(texts(), QStringList{failure("C14")});  // the year, the first cell a step writes
}

void Form16TablesTest::reportsOfAShortRun()
{
    // Theory mode "Dox0+" near the March equinox of 2006 (20 March, 18:26 UT): the finer step writes
    // TimeYerFile records; with "++Test" each direct value agrees with the inverse one to its printed digits.
    click(option9(4));
    click(check(13));
    QVERIFY(check(23)->isEnabled());
    // No equinox or solstice passed: the header alone.
    check(1)->setChecked(true);
    command(1);
    QCOMPARE(FromCp1251(ReadFile(ProgramPath(QStringLiteral("Dat/TimeYer_data.txt")))).count(QStringLiteral("\r\n")), 7);
    QCOMPARE(Main.TxtBuf.substr(0, 1), std::string("\n"));
    check(23)->setChecked(true);
    check(30)->setChecked(true);
    text(4)->setText(QStringLiteral("2006"));
    text(3)->setText(QStringLiteral("3"));
    text(2)->setText(QStringLiteral("20,7"));
    check(1)->setChecked(true);
    command(1);
    for (int i = 0; i < 40; ++i)
        command(6);
    QVERIFY2(texts().isEmpty(), qPrintable(texts().join(u'\n')));
    const QString timeYer = FromCp1251(ReadFile(ProgramPath(QStringLiteral("Dat/TimeYer_data.txt"))));
    QStringList lines = timeYer.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 7 + 41 + 1);  // the header, one record a step, the end after the last line end
    QCOMPARE(lines[1], QStringLiteral("равноденствия и солнцестояния по Dox0   ГЕО (ТОПО) координаты Солнца где JDut "
                                      "солнечное время для Гринвича"));
    static const QRegularExpression record(QStringLiteral(
        "^LTet2=\\d\\d:\\d\\d:\\d\\d  DMY= \\d\\d\\.\\d\\d\\.2006  JDut= 2453\\d\\d\\d,\\d{4}   L= (-?\\d{3},\\d{3})  "
        "(-?\\d{3},\\d{3})   L= (-?\\d{3},\\d{4})  (-?\\d{3},\\d{4})   B= (-?\\d\\d,\\d{8})  (-?\\d\\d,\\d{8})   "
        "L= (-?\\d{3},\\d{4})  (-?\\d{3},\\d{4})   B= (-?\\d\\d,\\d{8})  (-?\\d\\d,\\d{8})   A= (-?\\d{3},\\d)  "
        "(-?\\d{3},\\d)   H= (-?\\d\\d,\\d)  (-?\\d\\d,\\d)$"));
    for (int i = 7; i < 7 + 41; ++i) {
        const QRegularExpressionMatch m = record.match(lines[i]);
        QVERIFY2(m.hasMatch(), qPrintable(lines[i]));
        // Pairs that differ only by a turn (360 and 0 degrees, -180 and 180 of azimuth) agree too.
        auto turn = [](const QString& a, const QString& b) {
            double x = 0, y = 0;
            return ParseNumber(a, x) && ParseNumber(b, y) && (std::fabs(std::fabs(x - y) - 360) < 1e-9);
        };
        for (int k = 1; k <= 15; k += 2)
            QVERIFY2(m.captured(k) == m.captured(k + 1) || turn(m.captured(k), m.captured(k + 1)), qPrintable(lines[i]));
    }
    // The Sun far from the body (the Moon): no overlap record, the header only.
    const QString param = FromCp1251(ReadFile(ProgramPath(QStringLiteral("Dat/Param_data.txt"))));
    QCOMPARE(param, QStringLiteral("\r\nпланета  № 11   обсерватория Dox0   данные умножены на 1000 \r\n\r\n\r\n"
                                   "дата наблюдения (день с часами, месяц, год), долгота и широта (Солнца потом планеты)\r\n\r\n"));

    // A header that cannot be written (no Dat folder): "Начать" refuses, naming the file and the folder, and
    // computes no step.
    QVERIFY(QDir(ProgramPath(QStringLiteral("Dat"))).removeRecursively());
    const int64_t steps = f_->loop.clock.steps;
    command(1);
    QCOMPARE(texts(), QStringList{QStringLiteral("Не могу записать файл \\Dat\\TimeYer_data.txt\nнет папки \\Dat | Orvane7.0")});
    QCOMPARE(f_->loop.clock.steps, steps);
}

// A report record that cannot be written (a file-size limit, as a full disk would): one message names the file
// and the cause, the run ends there as a finished one, and "Продолжить" and "+ 1 шаг" are refused with a
// message naming the incomplete file, leaving it and the run as they are. A start refused for the other report
// (a folder in its place) leaves the incomplete file whole too; "Начать" then writes the reports anew.
void Form16TablesTest::reportRecordNotWrittenEndsTheRun()
{
    click(option9(4));  // "Dox0+" near the March equinox of 2006: every step writes a TimeYerFile record
    click(check(13));
    text(4)->setText(QStringLiteral("2006"));
    text(3)->setText(QStringLiteral("3"));
    text(2)->setText(QStringLiteral("20,7"));
    check(1)->setChecked(true);
    command(1);
    QVERIFY2(texts().isEmpty(), qPrintable(texts().join(u'\n')));
    const QString timeYer = ProgramPath(QStringLiteral("Dat/TimeYer_data.txt"));
    const QByteArray written = ReadFile(timeYer);
    QCOMPARE(written.count("\r\n"), 7 + 1);  // the header and the first step's record
    const int64_t steps = f_->loop.clock.steps;
    const QString shownDay = text(2)->text();
    {
        FileSizeLimit limit(written.size(), FileSizeLimit::IgnoreSignal::No);
        QVERIFY(limit.set());
        command(6);
    }
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка записи в файл \\Dat\\TimeYer_data.txt\nпревышен предельный размер "
                                                 "файла | Orvane7.0")});
    QCOMPARE(f_->loop.clock.steps, steps);
    QCOMPARE(text(2)->text(), shownDay);
    QCOMPARE(ReadFile(timeYer), written);

    const QString incomplete = QStringLiteral("Расчет закончен: файл \\Dat\\TimeYer_data.txt остался неполным (запись в "
                                              "него не удалась); чтобы начать расчет снова, нажмите «Начать» | Orvane7.0");
    for (int button : {5, 6}) {
        messages_->messages.clear();
        command(button);
        QCOMPARE(texts(), QStringList{incomplete});
        QCOMPARE(f_->loop.clock.steps, steps);
        QCOMPARE(ReadFile(timeYer), written);
    }

    // The other report refused at the start: nothing is written, the incomplete file stays as it is.
    const QString param = ProgramPath(QStringLiteral("Dat/Param_data.txt"));
    QFile::remove(param);
    QVERIFY(QDir().mkpath(param));
    check(30)->setChecked(true);
    messages_->messages.clear();
    command(1);
    QCOMPARE(texts(), QStringList{QStringLiteral("Не могу записать файл \\Dat\\Param_data.txt\nна месте файла папка с тем же "
                                                 "именем | Orvane7.0")});
    QCOMPARE(ReadFile(timeYer), written);

    QVERIFY(QDir(param).removeRecursively());
    check(30)->setChecked(false);
    // A header that cannot be written whole: named with the cause, the file as it was.
    {
        FileSizeLimit limit(16, FileSizeLimit::IgnoreSignal::No);
        QVERIFY(limit.set());
        messages_->messages.clear();
        command(1);
    }
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка записи в файл \\Dat\\TimeYer_data.txt\nпревышен предельный размер "
                                                 "файла | Orvane7.0")});
    QCOMPARE(ReadFile(timeYer), written);

    // A new start writes the reports anew and runs on.
    messages_->messages.clear();
    command(1);
    command(6);
    QVERIFY2(texts().isEmpty(), qPrintable(texts().join(u'\n')));
    QCOMPARE(f_->loop.clock.steps, int64_t(2));
    QCOMPARE(ReadFile(timeYer).count("\r\n"), 7 + 2);
}

QTEST_MAIN(Form16TablesTest)
#include "form16_tables_test.moc"
