// The reduction window's data sources as a user drives them: the perturbation tables filled by the window's
// load, the two perturbation windows and their file; the historical tables over a stand-in spreadsheet
// (defaults, the classes of a choice, saving and closing, refusals and a failing cell); and an observatory
// run end to end on a file built from the program's own apparent places of the Moon.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "initial_data/Form1.h"
#include "observations/Form10.h"
#include "observations/Form21.h"
#include "observations/Form22.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/support/office_waits.h"
#include "tests/support/record_texts.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace {

// A spreadsheet that holds every cell at 10 unless set, and counts what it is asked.
class StandInSheet : public TableEngine {
public:
    std::map<std::pair<int, std::string>, TableCell> cells;
    bool open = false;
    int opens = 0, saves = 0, releases = 0, writes = 0, reads = 0;
    std::string path;
    int sheets = 0;
    std::function<void(const char* operation)> during;  // called inside Open and SaveAndClose
    void Open(const std::string& p, int n) override {
        if (during) during("open");
        ++opens;
        path = p;
        sheets = n;
        open = true;
    }
    bool IsOpen() const override { return open; }
    void SetValue(int, const char*, int32_t) override { ++writes; }
    void SetValue(int, const char*, double) override { ++writes; }
    TableCell Value(int sheet, const char* a1) override {
        ++reads;
        const auto it = cells.find({sheet, a1});
        return it != cells.end() ? it->second : TableCell{TableCell::Kind::Number, 10, ""};
    }
    void SaveAndClose() override {
        if (during) during("save");
        ++saves;
        open = false;
    }
    void Release() noexcept override {
        ++releases;
        open = false;
    }
};

// A spreadsheet over the files "stand-in workbook <sheets>" in the program's Tab folder: a missing file and
// any other bytes are refused at the open, as the office refuses them; a workbook with too few sheets is
// refused once it was loaded, and the loaded document stays held until it is saved or let go. Saving writes
// the workbook back into its file (as the office rewrites a workbook it saves); letting it go writes nothing.
class StandInWorkbooks : public TableEngine {
public:
    std::string path;
    bool open = false;
    QStringList saved;  // the files written by saving
    void Open(const std::string& p, int sheets) override {
        QFile f(QString::fromStdString(p));
        if (!f.open(QIODevice::ReadOnly)) throw TableEngineError("no workbook");
        const QByteArray bytes = f.readAll();
        if (!bytes.startsWith("stand-in workbook ")) throw TableEngineError("not a workbook");
        path = p;
        open = true;
        if (bytes.mid(18).split('\n').front().trimmed().toInt() < sheets) throw TableEngineError("too few sheets");
    }
    bool IsOpen() const override { return open; }
    void SetValue(int, const char*, int32_t) override {}
    void SetValue(int, const char*, double) override {}
    TableCell Value(int, const char*) override { return {TableCell::Kind::Number, 10, ""}; }
    void SaveAndClose() override {
        QFile f(QString::fromStdString(path));
        if (f.open(QIODevice::ReadWrite)) {
            const QByteArray first = f.readLine();
            f.seek(0);
            f.write(first.trimmed() + "\nsaved by the spreadsheet");
        }
        saved << QString::fromStdString(path);
        open = false;
    }
    void Release() noexcept override { open = false; }
};

// A record with the columns from `column` on replaced by `text`.
QByteArray Patched(QByteArray record, int column, const char* text) {
    return record.replace(column - 1, int(std::strlen(text)), text);
}

// The second line of the message of an observation file that is there but whose header cannot be read.
const QString kHeaderUnread = QStringLiteral("\nне читаются пять строк заголовка (четыре строки и годы данных)");

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class SourcesTest : public FormTest<Form10> {
    Q_OBJECT

    QStringList texts() const { return messages_->texts(); }
    void openForm10() {
        Form1& form1 = forms.get<Form1>();
        QTest::mouseClick(findByName<QPushButton>(&form1, "Command20"), Qt::LeftButton);
        QVERIFY(forms.isLoaded<Form10>());
        f_ = &forms.get<Form10>();
    }
    void closeForm10() {
        QTest::mouseClick(command(14), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!forms.isLoaded<Form10>());
    }
    void click(const QString& name) { QTest::mouseClick(option(name), Qt::LeftButton, {}, QPoint(6, 9)); }

private slots:
    void init() {
        QVERIFY(startProgram());
        Main.gamma = 66.7259e-12;
        openForm10();
    }
    void cleanup() { endProgram(); }

    void perturbationTablesFilledByTheLoad();
    void perturbationWindows();
    void tableChoices();
    void officeWaitsShow();
    void observatoryRunEndToEnd();
    void observatoryRefusals();
    void refusedChoiceKeepsTheChoiceBefore();
    void recordsThatCannotBeGoToTheBadFile();
    void refusedWorkbooksAreLetGoUnsaved();
    void fileCutAfterItsHeaderIsNotRead();
    void perturbationWindowsExistOnce();
    void startReducesTheFileNamedNow_data();
    void startReducesTheFileNamedNow();
    void refusedStartsLeaveEarlierFiles_data();
    void refusedStartsLeaveEarlierFiles();
    void unreadableLineIsNamed_data();
    void unreadableLineIsNamed();
    void blankLinesAtTheEndAreNoRecords_data();
    void blankLinesAtTheEndAreNoRecords();
    void reportFileThatCannotBeWrittenIsNamed_data();
    void reportFileThatCannotBeWrittenIsNamed();
    void damagedPerturbationFileToldOnce_data();
    void damagedPerturbationFileToldOnce();
};

void SourcesTest::perturbationTablesFilledByTheLoad() {
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCoreApplication::processEvents();
    QVERIFY(!forms.isLoaded<Form21>() && !forms.isLoaded<Form22>());
    const std::map<int, double> ticked = {{3, -1.2739}, {4, 0.6583}, {5, -0.1856}, {7, -0.0347}, {8, 0.0588},
                                          {9, 0.0571},  {10, 0.0533}, {13, 0.1732}, {14, 0.0554}, {15, 0.0462},
                                          {16, 0.0326}, {25, -0.0458}, {26, 0.0411}, {27, -0.0306}, {28, -0.0153}};
    for (int k = 0; k < 30; ++k) {
        const auto it = ticked.find(k);
        QCOMPARE(Main.KvozL[k], it == ticked.end() ? 0.0 : it->second);
    }
    const int32_t p1[5] = {0, 2, 3, 2, 3}, p2[5] = {0, 5, 5, 5, 5};
    for (int t = 1; t <= 4; ++t) {
        QCOMPARE(Main.Npert1[t], p1[t]);
        QCOMPARE(Main.Npert2[t], p2[t]);
    }

    // An open Form21 with the user's values keeps them across a new load of the reduction window.
    closeForm10();
    Main.KvozL[1] = 77;  // a load of Form21 sets every term anew
    forms.show<Form21>();
    Form21& f21 = forms.get<Form21>();
    QCOMPARE(Main.KvozL[1], 0.0);
    f21.Text1[3]->setText(QStringLiteral("-2,5"));
    f21.Check1[1]->setChecked(true);
    QTest::mouseClick(f21.Command1, Qt::LeftButton);
    QCOMPARE(Main.KvozL[3], -2.5);
    QCOMPARE(Main.KvozL[1], 6.2889);
    openForm10();
    QCoreApplication::processEvents();
    QVERIFY(!forms.isLoaded<Form21>());
    QCOMPARE(Main.KvozL[3], -2.5);
    QCOMPARE(Main.KvozL[1], 6.2889);

    // Without Dat/dL1.dat: one message that names it, and the planets' coefficients are 0.
    closeForm10();
    QVERIFY(QFile::remove(ProgramPath(QStringLiteral("Dat/dL1.dat"))));
    Main.KvozPl(1, 11) = 5;
    Main.KvozPl(2, 48) = 5;
    messages_->messages.clear();
    openForm10();
    QCOMPARE(texts(), QStringList{QStringLiteral("Не могу найти файл \\Dat\\dL1.dat | Orvane7")});
    QCOMPARE(Main.KvozPl(1, 11), 0.0);
    QCOMPARE(Main.KvozPl(2, 48), 0.0);
    QCOMPARE(Main.KvozL[3], -1.2739);  // Form21 was not open: its defaults again
}

void SourcesTest::perturbationWindows() {
    QTest::mouseClick(command(17), Qt::LeftButton);
    QVERIFY(forms.isLoaded<Form22>());
    Form22& f = forms.get<Form22>();
    QVERIFY(f.frameGeometry().width() <= 1366 && f.frameGeometry().height() + 30 <= 768);
    QCOMPARE(f.windowTitle(), QStringLiteral("Возмущения планет dL  Orvane7m - форма 22"));
    f.Text1[11]->setText(QStringLiteral("0,0123456789"));
    f.Text1[52]->setText(QStringLiteral("-0,5"));
    f.Text1[48]->setText(QStringLiteral("-0,0000019"));
    f.Text[10]->setText(QStringLiteral("2"));
    QTest::mouseClick(f.Command4, Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Main.KvozPl(1, 11), 0.0123456789);  // the table keeps the typed values
    QCOMPARE(Main.KvozPl(2, 12), -0.5);
    const QByteArray written = ReadBytes(ProgramPath(QStringLiteral("Dat/dL2.dat")));
    QVERIFY(written.contains(" 12345 "));
    QVERIFY(written.contains("-500000 "));
    QVERIFY(written.contains("-1 \r\n"));
    f.Text[10]->setText(QStringLiteral("1"));
    QTest::mouseClick(f.Command3, Qt::LeftButton);  // the shipped zeros
    QCOMPARE(f.Text1[11]->text(), QStringLiteral("0"));
    f.Text[10]->setText(QStringLiteral("2"));
    QTest::mouseClick(f.Command3, Qt::LeftButton);
    QCOMPARE(f.Text1[11]->text(), QStringLiteral("0,012345"));
    QCOMPARE(f.Text1[52]->text(), QStringLiteral("-0,5"));
    QCOMPARE(f.Text1[48]->text(), QStringLiteral("-1E-06"));
    QCOMPARE(Main.KvozPl(1, 11), 0.012345);

    // Failures: a file that is not there or no number keeps the table; a perturber outside the planets is
    // refused and the perturbers stay; a box that is no number stops the setting at that box.
    struct Refusal {
        const char* what;
        int box;  // Text<box> of the window gets `value`
        const char* value;
        QPushButton* button;
        const char* message;
    };
    const char* const wrong = "Введите правильно данные";
    // A perturber is read by the rule of whole numbers: the refusal names the planet perturbed and the range.
    const Refusal refusals[] = {
        {"file 9 is missing", 10, "9", f.Command3, "Не могу найти файл \\Dat\\dL9.dat"},
        {"file number x", 10, "x", f.Command3, wrong},
        {"file number x on writing", 10, "x", f.Command4, wrong},
        {"perturber 10", 5, "10", f.Command1,
         "Введите правильно данные\nномер возмущающей планеты для Меркурия: целое число от 1 до 9"},
        {"perturber 0", 8, "0", f.Command1,
         "Введите правильно данные\nномер возмущающей планеты для Марса: целое число от 1 до 9"},
        {"perturber -3", 2, "-3", f.Command1,
         "Введите правильно данные\nномер возмущающей планеты для Венеры: целое число от 1 до 9"},
        {"perturber 2,5", 6, "2,5", f.Command1,
         "Введите правильно данные\nномер возмущающей планеты для Земли: целое число от 1 до 9"},
    };
    for (const Refusal& r : refusals) {
        messages_->messages.clear();
        const QString before = f.Text[r.box]->text();
        f.Text[r.box]->setText(QString::fromUtf8(r.value));
        QTest::mouseClick(r.button, Qt::LeftButton);
        QVERIFY2(texts() == QStringList{QString::fromUtf8(r.message) + QStringLiteral(" | Orvane7")}, r.what);
        QVERIFY2(Main.KvozPl(1, 11) == 0.012345, r.what);
        QVERIFY2(Main.Npert2[1] == 5 && Main.Npert1[4] == 3 && Main.Npert1[2] == 3, r.what);
        f.Text[r.box]->setText(before);
    }
    QVERIFY(!QFile::exists(ProgramPath(QStringLiteral("Dat/dLx.dat"))));
    f.Text[7]->setText(QStringLiteral("9"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(Main.Npert2[3], 9);
    messages_->messages.clear();
    f.Text1[12]->setText(QStringLiteral("abc"));
    f.Text1[13]->setText(QStringLiteral("0,25"));
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCOMPARE(texts().size(), 1);
    QCOMPARE(Main.KvozPl(1, 12), 0.0);
    QCOMPARE(Main.KvozPl(1, 13), 0.0);  // after the failing box: kept

    // The Moon's window: a ticked box that is no number stops at that term.
    QTest::mouseClick(command(16), Qt::LeftButton);
    Form21& m = forms.get<Form21>();
    QCOMPARE(m.windowTitle(), QStringLiteral("Возмущения  Луны dLdB   Orvane7m - форма 21"));
    QVERIFY(m.frameGeometry().width() <= 1366 && m.frameGeometry().height() + 30 <= 768);
    m.Check1[3]->setChecked(false);
    m.Text1[5]->setText(QStringLiteral("-"));
    m.Text1[7]->setText(QStringLiteral("1"));
    messages_->messages.clear();
    QTest::mouseClick(m.Command1, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Введите правильно данные | Orvane7")});
    QCOMPARE(Main.KvozL[3], 0.0);      // unticked: 0, the box still shows it
    QCOMPARE(m.Text1[3]->text(), QStringLiteral("-1,2739"));
    QCOMPARE(Main.KvozL[4], 0.6583);
    QCOMPARE(Main.KvozL[5], 0.0);      // the failing term
    QCOMPARE(Main.KvozL[7], -0.0347);  // after it: kept
    QTest::mouseClick(m.Command2, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!forms.isLoaded<Form21>());
    QCOMPARE(Main.KvozL[4], 0.6583);

    // "Закрыть форму" of the reduction window closes both.
    QTest::mouseClick(command(16), Qt::LeftButton);
    closeForm10();
    QVERIFY(!forms.isLoaded<Form21>() && !forms.isLoaded<Form22>());
}

void SourcesTest::tableChoices() {
    StandInSheet sheet;
    f_->setTableEngine(&sheet);
    click("Option4(10)");  // Wing
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(sheet.opens, 1);
    QCOMPARE(QString::fromStdString(sheet.path), ProgramPath(QStringLiteral("Tab/Wing.xls")));
    QCOMPARE(sheet.sheets, 10);
    QCOMPARE(text(4)->text(), QStringLiteral("1640"));
    QCOMPARE(text(25)->text(), QStringLiteral("51,5"));
    QCOMPARE(text(16)->text(), QStringLiteral("1640"));
    QCOMPARE(text(14)->text(), QStringLiteral("1670"));
    QVERIFY(option("Option6")->isChecked() && option("Option16")->isChecked());
    QVERIFY(!check(17)->isChecked());
    QCOMPARE(sheet.writes, 4);  // evaluated once at its epoch
    QCOMPARE(Main.JDepoh, Main.JD);

    // The same table again: its defaults, no evaluation.
    text(4)->setText("1700");
    click("Option4(10)");
    QCOMPARE(text(4)->text(), QStringLiteral("1640"));
    QCOMPARE(sheet.writes, 4);
    QCOMPARE(sheet.opens, 1);

    // Another table: the first workbook is saved and closed before the second opens.
    click("Option4(4)");
    QCOMPARE(sheet.saves, 1);
    QCOMPARE(sheet.opens, 2);
    QCOMPARE(sheet.sheets, 8);
    QVERIFY(option("Option7")->isChecked());
    QCOMPARE(text(2)->text(), QStringLiteral("23"));
    QCOMPARE(text(3)->text(), QStringLiteral("3"));

    // A body the table has no cells for is refused; Tycho gives only the Sun and the Moon.
    text(1)->setText("5");
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Введите правильно данные | Orvane7.0")});
    click("Option4(9)");
    QVERIFY(option("Option15")->isChecked());
    text(1)->setText("4");
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Введите правильно данные | Orvane7.0")});

    // A run that meets an error cell ends at that epoch with one message naming the workbook, the cell and the
    // epoch; nothing is compared, and the failure is no stop of the user's.
    click("Option4(8)");  // Streete
    text(1)->setText("11");
    text(18)->setText("30");
    text(65)->setText("1625");
    const int before = sheet.writes;
    sheet.cells[{1, "G50"}] = {TableCell::Kind::Error, 0, "#DIV/0!"};
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка вычислений в таблицах\n%1\nячейка G50 листа 1\n"
                                                 "эпоха 00:00 - 01.01.1620 года н.э. | Orvane7.0")
                                      .arg(ProgramPath(QStringLiteral("Tab/Streete.xls")))});
    QCOMPARE(sheet.writes, before + 4);
    QCOMPARE(Stat.Nobor, 0);
    QCOMPARE(Main.kodStop, int16_t(0));
    sheet.cells.clear();
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QVERIFY(Stat.Nobor > 50);

    // "Obs" saves and closes; a table chosen again and "Закрыть форму" too.
    const int saves = sheet.saves;
    click("Option2");
    QCOMPARE(sheet.saves, saves + 1);
    QCOMPARE(sheet.releases, 1);
    QVERIFY(option("Option4(0)")->isChecked() && !option("Option4(1)")->isEnabled());
    QVERIFY(option("Option9(1)")->isEnabled());
    click("Option1");
    click("Option4(1)");
    QCOMPARE(sheet.opens, 5);
    closeForm10();
    QCOMPARE(sheet.saves, saves + 2);
    QCOMPARE(sheet.releases, 2);
}

// While the window waits for the office (a table's workbook opened, the first opening starting the office,
// or saved) the busy cursor shows, and the window's wait line says what it waits for; both go after.
void SourcesTest::officeWaitsShow() {
    StandInSheet sheet;
    QStringList seen;
    QLabel* line = findByName<QLabel>(f_, "LabelWait");
    QVERIFY(line && line->isVisible() && line->text().isEmpty());
    sheet.during = [&](const char* operation) { seen << WaitShown(operation, line); };
    f_->setTableEngine(&sheet);
    click("Option4(10)");  // Wing
    click("Option4(4)");   // Almagest: Wing saved first
    closeForm10();         // "Закрыть форму": Almagest saved
    QCOMPARE(seen, TableChoiceWaits(QStringLiteral("Wing"), QStringLiteral("Almagest")));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(messages_->messages.empty());
}

void SourcesTest::observatoryRunEndToEnd() {
    text(65)->setText("2000");  // the run's end year (the plan window's template set 2020)
    // The Moon's apparent places at chosen epochs, taken from runs over one-record files.
    struct Epoch {
        int day;
        const char* mon;
        double hours;
        double ra = 0, dec = 0;
    };
    Epoch epochs[] = {{5, "Jan", 3.25}, {17, "Mar", 20.5}, {2, "Jun", 0.125}, {28, "Oct", 11.75}};
    const QString path = ProgramPath(QStringLiteral("Obs/GREN11_G_100.txt"));
    const QByteArray header = ToCp1251(QStringLiteral("Луна, Гринвич\r\nстрока 2\r\nстрока 3\r\nстрока 4\r\n2000 2000\r\n"));
    click("Option2");
    for (Epoch& e : epochs) {
        QVERIFY(WriteBytes(path, header + MoonRecord(2000, e.day, e.mon, e.hours, 150, 10) + "\r\n"));
        click("Option1");
        click("Option2");
        click("Option9(1)");
        QTest::mouseClick(command(1), Qt::LeftButton);
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        QCOMPARE(Stat.Nobor, 1);
        e.ra = f_->run.LamRas;
        e.dec = f_->run.BetRas;
    }

    // The file: the four epochs with skipped records among them, and a record after the year window.
    QByteArray records;
    records += MoonRecord(1999, 30, "Dec", 1, 10, 10) + "\r\n";                 // before the window
    records += MoonRecord(2000, epochs[0].day, epochs[0].mon, epochs[0].hours, epochs[0].ra, epochs[0].dec) + "\r\n";
    records += MoonRecord(2000, 6, "Jan", 5, 10, 10, '-') + "\r\n";              // no time
    records += MoonRecord(2000, epochs[1].day, epochs[1].mon, epochs[1].hours, epochs[1].ra, epochs[1].dec) + "\r\n";
    records += MoonRecord(2000, 20, "Mar", 5, 10, 10, ' ', '-') + "\r\n";        // no right ascension
    records += MoonRecord(2000, epochs[2].day, epochs[2].mon, epochs[2].hours, epochs[2].ra, epochs[2].dec) + "\r\n";
    records += MoonRecord(2000, epochs[3].day, epochs[3].mon, epochs[3].hours, epochs[3].ra, epochs[3].dec) + "\r\n";
    records += MoonRecord(2001, 1, "Jan", 5, 10, 10) + "\r\n";                  // after the window: the end
    QVERIFY(WriteBytes(path, header + records));
    click("Option1");
    click("Option2");
    click("Option9(1)");
    QCOMPARE(Main.TxtArr[1], std::string("Луна, Гринвич\r\nстрока 2\r\nстрока 3\r\nстрока 4"));
    QCOMPARE(text(57)->text(), QStringLiteral("100"));
    check(22)->setChecked(true);
    for (int run = 0; run < 2; ++run) {
        // The second start, from the first start date again ("JD = JD0"), reads from line 6 again.
        if (run == 1) QTest::mouseClick(command(18), Qt::LeftButton);
        QTest::mouseClick(command(1), Qt::LeftButton);
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        QCOMPARE(Stat.Nobor, 4);
        QVERIFY2(std::fabs(Stat.EdLabs / 4) * 3600 < 0.0002, qPrintable(QString::number(Stat.EdLabs / 4 * 3600)));
        QVERIFY2(std::fabs(Stat.EdBabs / 4) * 3600 < 0.0001, qPrintable(QString::number(Stat.EdBabs / 4 * 3600)));
        QVERIFY2(Stat.EY / 4 < 0.001, qPrintable(QString::number(Stat.EY / 4)));
        QCOMPARE(f_->ObsFileState(), int16_t(9));
    }
    const QString goodPath = ProgramPath(QStringLiteral("Obs/GREN11_G_100LB.txt"));
    const QByteArray good = ReadBytes(goodPath);
    QVERIFY(good.startsWith(header.left(header.indexOf("2000 2000"))));
    QCOMPARE(good.count("MOON"), 4);

    // The accepted records read back as a source; a start that would write them over the file being read
    // is refused, with that cause and what to type, and leaves it whole.
    check(3)->setChecked(true);
    click("Option1");
    click("Option2");
    click("Option9(1)");
    QCOMPARE(f_->PathObs(), goodPath);
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Расчет записал бы принятые записи в файл, который он читает:\n"
                                                 "\\Obs\\GREN11_G_100LB.txt\nзадайте другой Good № (не 100) | Orvane7.0")});
    QCOMPARE(ReadBytes(goodPath), good);
    messages_->messages.clear();
    check(22)->setChecked(false);
    QTest::mouseClick(command(18), Qt::LeftButton);
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Stat.Nobor, 4);
    QVERIFY(std::fabs(Stat.EdLabs / 4) * 3600 < 0.0002);

    // A record that cannot be read stops the run, closes the file and names it.
    QVERIFY(WriteBytes(path, header + records.left(records.indexOf("\r\n") + 2) + "MOON      2000 xx Jan\r\n"));
    check(3)->setChecked(false);
    click("Option1");
    click("Option2");
    click("Option9(1)");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка чтения данных из файла\n") + path +
                                  QStringLiteral("\nстрока 7 | Orvane7")});
    QCOMPARE(f_->ObsFileState(), int16_t(0));
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Надо открыть файл снова | Orvane7m")});
}

void SourcesTest::observatoryRefusals() {
    click("Option2");
    struct Case {
        const char* what;
        int box;
        const char* value;
        const char* option;
        const char* message;
    };
    const Case cases[] = {
        {"a missing file", 56, "100", "Option9(2)", "Не найден файл\n"},
        {"a file number with a point", 56, "1.5", "Option9(2)", "Введите правильно данные\nфайл Obs №: целое число от 0 до 32767"},
        {"a path in the file number", 56, "../1", "Option9(2)", "Введите правильно данные\nфайл Obs №: целое число от 0 до 32767"},
        {"a path in the other code", 59, "../Dat/x", "Option9(7)", "Введите правильно данные"},
        {"a body that is no number", 1, "x", "Option9(3)", "Объект № x не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7.0"},
    };
    for (const Case& c : cases) {
        messages_->messages.clear();
        const QString before = text(c.box)->text();
        text(c.box)->setText(QString::fromUtf8(c.value));
        click(QString::fromUtf8(c.option));
        QVERIFY2(messages_->messages.size() == 1 &&
                     (messages_->messages[0].text + " | " + messages_->messages[0].title).startsWith(QString::fromUtf8(c.message)) &&
                     (QByteArray(c.message).contains(" | ") || messages_->messages[0].title == QStringLiteral("Orvane7")),
                 c.what);
        QVERIFY2(f_->ObsFileState() == 0, c.what);
        text(c.box)->setText(before);
    }
    // A file shorter than its header is closed after its message.
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/USNO11_G_100.txt")), "a\r\nb\r\nc\r\n"));
    messages_->messages.clear();
    click("Option9(3)");
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка чтения данных из файла\n") +
                                  ProgramPath(QStringLiteral("Obs/USNO11_G_100.txt")) + kHeaderUnread +
                                  QStringLiteral(" | Orvane7")});
    QCOMPARE(f_->ObsFileState(), int16_t(0));
    QCOMPARE(text(24)->text(), QStringLiteral("-77,066"));
    // A folder in the file's place is said to be one, not a header that cannot be read.
    QVERIFY(QFile::remove(ProgramPath(QStringLiteral("Obs/USNO11_G_100.txt"))));
    QVERIFY(QDir().mkpath(ProgramPath(QStringLiteral("Obs/USNO11_G_100.txt"))));
    messages_->messages.clear();
    click("Option9(3)");
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка чтения данных из файла\n") +
                                  ProgramPath(QStringLiteral("Obs/USNO11_G_100.txt")) +
                                  QStringLiteral("\nна месте файла папка с тем же именем | Orvane7")});
    QCOMPARE(f_->ObsFileState(), int16_t(0));
}

// The files of the folders that a start writes into.
static QStringList OutputFiles() {
    QStringList all;
    for (const char* dir : {"Obs", "Dat"})
        for (const QString& name : QDir(ProgramPath(QString::fromLatin1(dir))).entryList(QDir::Files))
            all << QString::fromLatin1(dir) + QLatin1Char('/') + name;
    return all;
}

// A refused observatory choice (the other code, the file number or the body) puts the selection back on the
// observatory chosen before, or on none: a start then runs that observatory, or is refused and writes no file.
void SourcesTest::refusedChoiceKeepsTheChoiceBefore() {
    text(65)->setText("2000");
    const QByteArray header = "GREN\r\n2\r\n3\r\n4\r\n2000 2000\r\n";
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/GREN11_G_100.txt")), header + MoonRecord(2000, 5, "Jan", 3, 150, 10) + "\r\n"));
    check(22)->setChecked(true);  // "++File Bad, Good №"
    check(13)->setChecked(true);  // "+File Отладка"
    struct Case {
        int box;
        const char* value;
        const char* option;
        const char* message;
    };
    const char* const wrong = "Введите правильно данные | Orvane7";
    const Case cases[] = {{59, "B@D", "Option9(7)", wrong},
                          {59, "", "Option9(7)", wrong},
                          {56, "1.5", "Option9(2)", "Введите правильно данные\nфайл Obs №: целое число от 0 до 32767 | Orvane7"},
                          {1, "x", "Option9(3)", "Объект № x не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7.0"}};
    click("Option2");
    for (bool chosenBefore : {false, true}) {
        if (chosenBefore) {
            messages_->messages.clear();
            click("Option9(1)");
            QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        }
        for (const Case& c : cases) {
            const QString what = QStringLiteral("%1 in Text%2, GREN before: %3").arg(c.value).arg(c.box).arg(chosenBefore);
            messages_->messages.clear();
            const QString before = text(c.box)->text();
            text(c.box)->setText(QString::fromUtf8(c.value));
            click(QString::fromUtf8(c.option));
            text(c.box)->setText(before);
            QVERIFY2(texts() == QStringList{QString::fromUtf8(c.message)}, qPrintable(what));
            QVERIFY2(!option(QString::fromUtf8(c.option))->isChecked(), qPrintable(what));
            QVERIFY2(option(chosenBefore ? "Option9(1)" : "Option9(0)")->isChecked(), qPrintable(what));
            messages_->messages.clear();
            const QStringList files = OutputFiles();
            Stat.Nobor = 0;
            QTest::mouseClick(command(18), Qt::LeftButton);  // the start date of the file again
            QTest::mouseClick(command(1), Qt::LeftButton);
            if (chosenBefore) {
                QVERIFY2(messages_->messages.empty(), qPrintable(what + ": " + texts().join("; ")));
                QVERIFY2(Stat.Nobor == 1, qPrintable(what));
            } else {
                QVERIFY2(texts() == QStringList{QStringLiteral("Выберете обсерваторию | Orvane7.0")},
                         qPrintable(what + ": " + texts().join("; ")));
                QVERIFY2(OutputFiles() == files, qPrintable(what));
            }
        }
    }
}

// A file that ends after its four header lines is refused, and closed: a start asks for a file first, and
// choosing the observatory again, once the file is whole, opens it anew.
void SourcesTest::fileCutAfterItsHeaderIsNotRead() {
    text(65)->setText("2000");
    const QByteArray header = "h\r\n2\r\n3\r\n4\r\n";
    const QByteArray record = MoonRecord(2000, 5, "Jan", 3, 150, 10) + "\r\n";
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/GREN11_G_100.txt")), header + "1990 2010\r\n" + record));
    const QString cut = ProgramPath(QStringLiteral("Obs/PARI11_G_100.txt"));
    QVERIFY(WriteBytes(cut, header));
    click("Option2");
    click("Option9(1)");
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    click("Option9(2)");
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка чтения данных из файла\n") + cut + kHeaderUnread +
                                  QStringLiteral(" | Orvane7")});
    QCOMPARE(f_->ObsFileState(), int16_t(0));
    QCOMPARE(Main.kodStop, int16_t(1));
    messages_->messages.clear();
    check(22)->setChecked(true);
    const QStringList files = OutputFiles();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Надо открыть файл снова | Orvane7m")});
    QCOMPARE(OutputFiles(), files);

    messages_->messages.clear();
    QVERIFY(WriteBytes(cut, header + "2000 2000\r\n" + record));
    click("Option9(2)");
    QCOMPARE(f_->ObsFileState(), int16_t(9));
    QCOMPARE(text(14)->text(), QStringLiteral("2000"));
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Stat.Nobor, 1);
}

// Opening and closing the reduction window and the sky simulator again and again leaves no copy of a
// perturbation window behind, whenever the windows get round to deleting what was closed; shown by their
// buttons, each exists once.
void SourcesTest::perturbationWindowsExistOnce() {
    auto copies = [](const char* name) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == QLatin1String(name);
        return n;
    };
    Form1& form1 = forms.get<Form1>();
    for (int k = 0; k < 3; ++k) {
        closeForm10();
        QTest::mouseClick(findByName<QPushButton>(&form1, "Command19"), Qt::LeftButton);  // the sky simulator
        QVERIFY(forms.isLoaded<Form16>());
        QTest::mouseClick(findByName<QPushButton>(&forms.get<Form16>(), "Command14"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!forms.isLoaded<Form16>());
        openForm10();
        QCoreApplication::processEvents();
        QCOMPARE(copies("Form21"), 0);
        QCOMPARE(copies("Form22"), 0);
    }
    for (int k = 0; k < 2; ++k) {
        QTest::mouseClick(command(16), Qt::LeftButton);
        QTest::mouseClick(command(17), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(copies("Form21"), 1);
        QCOMPARE(copies("Form22"), 1);
    }
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
}

// Every record of a run's years ends in exactly one of the run's two files: a record whose date, time or
// place cannot be is not compared and goes into the Bad file as read, and the window counts the Bad file's
// lines; the others are compared (no rejection here) and go into the Good file.
void SourcesTest::recordsThatCannotBeGoToTheBadFile() {
    struct Case {
        const char* what;
        QByteArray record;
        bool bad;
    };
    const Case cases[] = {
        {"5 January", MoonRecord(2000, 5, "Jan", 3.25, 150, 10), false},
        {"29 February of a leap year", MoonRecord(2000, 29, "Feb", 12, 200, -20), false},
        {"the last instant of the year, right ascension and declination at their ends",
         MoonRecord(2000, 31, "Dec", 24 - 0.0001 / 3600, 360 - 15 * 0.00001 / 3600, -90), false},
        {"99 h", MoonRecord(2000, 6, "Jan", 99, 150, 10), true},
        {"declination +95", MoonRecord(2000, 7, "Jan", 3, 150, 95), true},
        {"declination -95", MoonRecord(2000, 7, "Jan", 4, 150, -95), true},
        {"month Xyz", MoonRecord(2000, 8, "Xyz", 3, 150, 10), true},
        {"month in capitals", MoonRecord(2000, 8, "JAN", 4, 150, 10), true},
        {"day 40 of January", MoonRecord(2000, 40, "Jan", 3, 150, 10), true},
        {"30 February", MoonRecord(2000, 30, "Feb", 3, 150, 10), true},
        {"day 0", MoonRecord(2000, 0, "Mar", 3, 150, 10), true},
        {"right ascension 33 h 20 m", MoonRecord(2000, 9, "Jan", 3, 500, 10), true},
        {"right ascension 24 h", MoonRecord(2000, 9, "Jan", 4, 360, 10), true},
        {"minute 60 of the time", Patched(MoonRecord(2000, 10, "Jan", 3, 150, 10), 27, "60"), true},
        {"second 60 of the right ascension", Patched(MoonRecord(2000, 10, "Jan", 4, 150, 10), 50, "60"), true},
        {"arc minute 60 of the declination", Patched(MoonRecord(2000, 10, "Jan", 5, 150, 10), 73, "60"), true},
        {"a negative hour", Patched(MoonRecord(2000, 10, "Jan", 6, 150, 10), 24, "-1"), true},
    };
    QByteArray file = "GREN\r\n2\r\n3\r\n4\r\n2000 2000\r\n";
    int good = 0, bad = 0;
    for (const Case& c : cases) {
        file += c.record + "\r\n";
        (c.bad ? bad : good) += 1;
    }
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/GREN11_G_100.txt")), file));
    text(65)->setText("2000");
    check(22)->setChecked(true);  // "++File Bad, Good №"
    click("Option2");
    click("Option9(1)");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));

    const QStringList goodFile = FileRecords(QStringLiteral("Obs/GREN11_G_100LB.txt"));
    const QStringList badFile = FileRecords(QStringLiteral("Dat/Bad_dataGREN11_100.txt"), 2);
    for (const Case& c : cases) {
        const QString record = QString::fromLatin1(c.record);
        const auto inGood = goodFile.count(record), inBad = badFile.count(record);
        QVERIFY2(inGood + inBad == 1, qPrintable(QStringLiteral("%1: %2 in Good, %3 in Bad").arg(c.what).arg(inGood).arg(inBad)));
        QVERIFY2(inBad == (c.bad ? 1 : 0), c.what);
    }
    QCOMPARE(badFile.size(), bad);
    QCOMPARE(Stat.Nobor, good);  // only the records that can be are compared
    QLineEdit* count = findByName<QLineEdit>(f_, QStringLiteral("TextBad"));
    QVERIFY(count);
    QCOMPARE(count->text(), QString::number(bad));
}

// A workbook that cannot serve as the chosen table (damaged, too few sheets, missing) is refused with its
// own message and let go unsaved; no table stays chosen, so "Начать" asks for one, and neither the next
// choice nor closing the window saves anything over the user's file. Once the file is mended, choosing the
// table again opens it.
void SourcesTest::refusedWorkbooksAreLetGoUnsaved() {
    StandInWorkbooks sheet;
    f_->setTableEngine(&sheet);
    const QString wing = ProgramPath(QStringLiteral("Tab/Wing.xls"));
    const QString albattani = ProgramPath(QStringLiteral("Tab/AlBattani.xls"));
    QVERIFY(WriteBytes(albattani, "stand-in workbook 9"));
    struct Case {
        const char* what;
        QByteArray bytes;  // empty: no file
        QString message;
    };
    const Case cases[] = {
        {"damaged", "PK\x03\x04 cut short", QStringLiteral("Ошибка чтения данных из таблицы\n") + wing},
        {"one sheet", "stand-in workbook 1", QStringLiteral("Ошибка чтения данных из таблицы\n") + wing},
        {"missing", QByteArray(), QStringLiteral("Не найдена таблица\n") + wing},
    };
    for (const Case& c : cases) {
        QFile::remove(wing);
        if (!c.bytes.isEmpty()) QVERIFY(WriteBytes(wing, c.bytes));
        click("Option4(1)");  // AlBattani: a table chosen before
        QVERIFY2(sheet.open, c.what);
        messages_->messages.clear();
        click("Option4(10)");  // Wing
        QVERIFY2(texts() == QStringList{c.message + QStringLiteral(" | Orvane6")}, qPrintable(texts().join("; ")));
        QVERIFY2(!sheet.open, c.what);
        QVERIFY2(Main.NameTab.empty() && Main.Ntab == 0, c.what);
        QVERIFY2(option("Option4(0)")->isChecked() && !option("Option4(10)")->isChecked(), c.what);
        messages_->messages.clear();
        QTest::mouseClick(command(1), Qt::LeftButton);
        QVERIFY2(texts() == QStringList{QStringLiteral("Выберете имитатор | Orvane7.0")}, qPrintable(texts().join("; ")));
        // The next choice and the closing of the window save nothing over the user's file.
        click("Option4(1)");
        QVERIFY2(QString::fromStdString(sheet.path) == albattani, c.what);
        click("Option2");
        QVERIFY2(!sheet.saved.contains(wing), c.what);
        QVERIFY2(c.bytes.isEmpty() ? !QFile::exists(wing) : ReadBytes(wing) == c.bytes, c.what);
        click("Option1");
    }
    // Mended, the table is chosen again.
    QVERIFY(WriteBytes(wing, "stand-in workbook 10"));
    messages_->messages.clear();
    click("Option4(10)");
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Main.NameTab, std::string("Wing"));
    QVERIFY(sheet.open);
    // A refusal just before the window closes leaves the file as the user made it, too.
    QVERIFY(WriteBytes(albattani, "stand-in workbook 2"));
    click("Option4(1)");
    QCOMPARE(ReadBytes(albattani), QByteArray("stand-in workbook 2"));
    closeForm10();
    QCOMPARE(ReadBytes(albattani), QByteArray("stand-in workbook 2"));
}

// Observation files of the observatory SUMM: the Sun's (body 0, file 101) three records of January 1900,
// two of Mars (body 4, file 102) of 1899, and one of Mars of 1901 in a file whose years begin in 1899 (103).
static void WriteSummFiles() {
    const QByteArray head = "SUMM\r\n2\r\n3\r\n4\r\n";
    QByteArray sun = head + "1900 1900\r\n";
    for (int day : {5, 9, 13}) sun += MoonRecord(1900, day, "Jan", 12, 285.5819, -23.611875) + "\r\n";
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")), sun));
    QByteArray mars = head + "1899 1899\r\n";
    for (int day : {3, 20}) mars += MoonRecord(1899, day, "Mar", 6, 100, 20) + "\r\n";
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/SUMM4_G_102.txt")), mars));
    const QByteArray late = head + "1899 1901\r\n" + MoonRecord(1901, 3, "Mar", 6, 100, 20) + "\r\n";
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/SUMM4_G_103.txt")), late));
}

// "Начать" reduces the file that the body, the file number and the observatory name at that moment, whether
// the observatory that is already chosen is clicked again or not: after a run of the Sun's file, Mars and
// file 102 give what a choice of that file made anew gives.
void SourcesTest::startReducesTheFileNamedNow_data() {
    QTest::addColumn<bool>("chosenAgain");
    QTest::newRow("the observatory clicked again") << true;
    QTest::newRow("the boxes typed only") << false;
}

void SourcesTest::startReducesTheFileNamedNow() {
    QFETCH(bool, chosenAgain);
    WriteSummFiles();
    check(22)->setChecked(true);  // "++File Bad, Good №"
    auto start = [this](int32_t compared) {
        messages_->messages.clear();
        QTest::mouseClick(command(1), Qt::LeftButton);
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
        QCOMPARE(Stat.Nobor, compared);
    };
    click("Option2");
    set("Text1", "4");
    set("Text56", "102");
    click("Option9(6)");
    start(2);
    const double sums[] = {Stat.EY, Stat.EdL, Stat.EdB, Stat.EwX4};
    const QString observed = text(63)->text() + " " + text(64)->text();
    const QByteArray good = ReadBytes(ProgramPath(QStringLiteral("Obs/SUMM4_G_102LB.txt")));
    QVERIFY(good.contains("1899 "));

    click("Option1");
    click("Option2");
    set("Text1", "0");
    set("Text56", "101");
    click("Option9(6)");
    start(3);
    QCOMPARE(text(63)->text() + " " + text(64)->text(), QStringLiteral("285,5819 -23,611875"));

    set("Text1", "4");
    set("Text56", "102");
    if (chosenAgain) click("Option9(6)");
    start(2);
    QCOMPARE(f_->PathObs(), ProgramPath(QStringLiteral("Obs/SUMM4_G_102.txt")));
    QCOMPARE(text(63)->text() + " " + text(64)->text(), observed);
    const double again[] = {Stat.EY, Stat.EdL, Stat.EdB, Stat.EwX4};
    for (int i = 0; i < 4; ++i) QCOMPARE(again[i], sums[i]);
    QCOMPARE(ReadBytes(ProgramPath(QStringLiteral("Obs/SUMM4_G_%1LB.txt").arg(text(57)->text()))), good);
}

// A start that would reduce nothing (an end year before the first record it would read, a body the window
// does not reduce) is refused with its cause before any file is written: the Good, Bad and trace files of an
// earlier run of the same numbers stay as they were, and no other file appears.
void SourcesTest::refusedStartsLeaveEarlierFiles_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("endYear");
    QTest::addColumn<QString>("startYear");  // typed into the year box; empty: the file's first year
    QTest::addColumn<QString>("message");
    QTest::newRow("end year before the data") << "0" << "101" << "1899" << ""
                                              << "Год окончания 1899 раньше года первой записи 1900";
    QTest::newRow("end year before the first record, after the first year of the file")
        << "4" << "103" << "1900" << "" << "Год окончания 1900 раньше года первой записи 1901";
    QTest::newRow("no record from the start year on")
        << "0" << "101" << "2020" << "1901" << "В файле\n{obs}Obs/SUMM0_G_101.txt\nнет записей с 1901 года";
    QTest::newRow("body 99") << "99" << "101" << "2020" << ""
                             << "Объект № 99 не обрабатывается: допустимы 0, 1, 2, 4–9, 11";
    QTest::newRow("body 10") << "10" << "101" << "2020" << ""
                             << "Объект № 10 не обрабатывается: допустимы 0, 1, 2, 4–9, 11";
}

void SourcesTest::refusedStartsLeaveEarlierFiles() {
    QFETCH(QString, body);
    QFETCH(QString, number);
    QFETCH(QString, endYear);
    QFETCH(QString, startYear);
    QFETCH(QString, message);
    message.replace(QStringLiteral("{obs}"), ProgramPath(QString()));
    WriteSummFiles();
    click("Option2");
    set("Text1", "0");
    set("Text56", "101");
    click("Option9(6)");
    check(22)->setChecked(true);  // "++File Bad, Good №"
    check(13)->setChecked(true);  // "+File Отладка"
    set("Text1", body);
    set("Text56", number);
    set("Text65", endYear);
    if (!startYear.isEmpty()) set("Text4", startYear);
    const QStringList earlier = {QStringLiteral("Obs/SUMM%1_G_101LB.txt").arg(body),
                                 QStringLiteral("Dat/Bad_dataSUMM%1_%2.txt").arg(body, number),
                                 QStringLiteral("Dat/Ras_data_SUMM%1_%2.txt").arg(body, number)};
    for (const QString& name : earlier) QVERIFY(WriteBytes(ProgramPath(name), "an earlier run: " + name.toLatin1()));
    const QStringList files = OutputFiles();
    Stat.Nobor = 77;
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{message + QStringLiteral(" | Orvane7.0")});
    for (const QString& name : earlier) QCOMPARE(ReadBytes(ProgramPath(name)), "an earlier run: " + name.toLatin1());
    QCOMPARE(OutputFiles(), files);
    QCOMPARE(Stat.Nobor, 77);

    // Corrected, the observatory chosen again (the same one, and for most rows the same file) opens the file
    // anew, and the start reduces it.
    messages_->messages.clear();
    set("Text1", "0");
    set("Text56", "101");
    set("Text65", "2020");
    click("Option9(6)");  // the year box too goes back to the file's first year
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Stat.Nobor, 3);
}

// A line that cannot be read as a record ends the run as a read failure does, and its message names the line
// (counted from the first header line) so that it can be found in the file.
void SourcesTest::unreadableLineIsNamed_data() {
    const QByteArray record = MoonRecord(1900, 11, "Jan", 12, 285.5819, -23.611875);
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("an empty line") << QByteArray();
    QTest::newRow("a date only") << record.left(21);
    QTest::newRow("UTF-8 text") << QStringLiteral("ЛУНА").toUtf8() + record.mid(4);
}

void SourcesTest::unreadableLineIsNamed() {
    QFETCH(QByteArray, line);
    const QString path = ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt"));
    QByteArray file = "SUMM\r\n2\r\n3\r\n4\r\n1900 1900\r\n";
    file += MoonRecord(1900, 5, "Jan", 12, 285.5819, -23.611875) + "\r\n";
    file += MoonRecord(1900, 9, "Jan", 12, 285.5819, -23.611875) + "\r\n";
    file += line + "\r\n";
    file += MoonRecord(1900, 13, "Jan", 12, 285.5819, -23.611875) + "\r\n";
    QVERIFY(WriteBytes(path, file));
    click("Option2");
    set("Text1", "0");
    set("Text56", "101");
    click("Option9(6)");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{QStringLiteral("Ошибка чтения данных из файла\n") + path +
                                  QStringLiteral("\nстрока 8 | Orvane7")});
    QCOMPARE(Stat.Nobor, 2);
    QCOMPARE(f_->ObsFileState(), int16_t(0));
}

// Lines of blanks only at the end of a file, however many, hold no record: every record is reduced and no read
// error follows.
void SourcesTest::blankLinesAtTheEndAreNoRecords_data() {
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("two empty lines") << QByteArray("\r\n\r\n");
    QTest::newRow("three lines of blanks") << QByteArray("  \r\n\r\n   \r\n");
    QTest::newRow("two empty lines, the last without its line end") << QByteArray("\r\n ");
}

void SourcesTest::blankLinesAtTheEndAreNoRecords() {
    QFETCH(QByteArray, end);
    QByteArray file = "SUMM\r\n2\r\n3\r\n4\r\n1900 1900\r\n";
    for (int day : {5, 9, 13}) file += MoonRecord(1900, day, "Jan", 12, 285.5819, -23.611875) + "\r\n";
    QVERIFY(WriteBytes(ProgramPath(QStringLiteral("Obs/SUMM0_G_101.txt")), file + end));
    click("Option2");
    set("Text1", "0");
    set("Text56", "101");
    click("Option9(6)");
    QTest::mouseClick(command(1), Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Stat.Nobor, 3);
}

// A report file of the start that cannot be created is named with what stands in its way, nothing is
// reduced, and the run's other files stay as they were.
void SourcesTest::reportFileThatCannotBeWrittenIsNamed_data() {
    QTest::addColumn<QString>("obstacle");  // made a folder
    QTest::addColumn<QString>("message");
    QTest::newRow("the Good file") << "Obs/SUMM0_G_101LB.txt"
                                   << "Не могу записать файл \\Obs\\SUMM0_G_101LB.txt\nна месте файла папка с тем же именем";
    QTest::newRow("the Bad_data file") << "Dat/Bad_dataSUMM0_101.txt"
                                       << "Не могу записать файл \\Dat\\Bad_dataSUMM0_101.txt\nна месте файла папка с "
                                          "тем же именем";
    QTest::newRow("the trace file") << "Dat/Ras_data_SUMM0_101.txt"
                                    << "Не могу записать файл \\Dat\\Ras_data_SUMM0_101.txt\nна месте файла папка с "
                                       "тем же именем";
}

void SourcesTest::reportFileThatCannotBeWrittenIsNamed() {
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    WriteSummFiles();
    QVERIFY(QDir().mkpath(ProgramPath(obstacle)));
    // The other files of the run, as an earlier run left them: none is replaced by a start that is refused.
    const QStringList files = {"Obs/SUMM0_G_101LB.txt", "Dat/Bad_dataSUMM0_101.txt", "Dat/Ras_data_SUMM0_101.txt"};
    for (const QString& file : files)
        if (file != obstacle) QVERIFY(WriteBytes(ProgramPath(file), "earlier run\r\n"));
    click("Option2");
    set("Text1", "0");
    set("Text56", "101");
    click("Option9(6)");
    check(22)->setChecked(true);  // "++File Bad, Good №"
    check(13)->setChecked(true);  // "+File Отладка"
    messages_->messages.clear();
    QTest::mouseClick(command(1), Qt::LeftButton);
    QCOMPARE(texts(), QStringList{message + QStringLiteral(" | Orvane7.0")});
    QCOMPARE(Stat.Nobor, 0);  // no epoch reduced
    QVERIFY(QFileInfo(ProgramPath(obstacle)).isDir());
    for (const QString& file : files)
        if (file != obstacle) QVERIFY2(ReadBytes(ProgramPath(file)) == "earlier run\r\n", qPrintable(file));
}

// A perturbation file Dat/dL1.dat that cannot be read is named with what is wrong with it once in a program
// run: at the first window that reads it (the reduction window here), not again when the perturbation window
// opens nor when the sky simulator loads it; "Загрузить из файла №" pressed by the user says it again.
void SourcesTest::damagedPerturbationFileToldOnce_data() {
    QTest::addColumn<QByteArray>("bytes");  // "<none>": no file
    QTest::addColumn<QString>("message");
    QByteArray whole;
    {
        QFile f(QStringLiteral(ORVANE_SOURCE_DATA_DIR "/Dat/dL1.dat"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        whole = f.readAll();
    }
    const QList<QByteArray> lines = whole.split('\n');
    QByteArray notNumber = whole;
    notNumber.replace(whole.indexOf(" 0 "), 3, " x ");  // the first number, line 2
    QByteArray lastNotNumber = whole;
    lastNotNumber.replace(whole.lastIndexOf("0"), 1, "x");  // the last number, line 12
    QTest::newRow("a letter for a number") << notNumber
                                           << "Ошибка чтения данных из файла \\Dat\\dL1.dat\nв строке 2 не число";
    QTest::newRow("a letter for the last number")
        << lastNotNumber << "Ошибка чтения данных из файла \\Dat\\dL1.dat\nв строке 12 не число";
    QTest::newRow("cut after Venus") << whole.left(whole.indexOf(ToCp1251(QStringLiteral("Земля"))))
                                     << "Ошибка чтения данных из файла \\Dat\\dL1.dat\nфайл обрывается: в нем меньше 12 "
                                        "строк";
    QTest::newRow("empty") << QByteArray()
                           << "Ошибка чтения данных из файла \\Dat\\dL1.dat\nфайл обрывается: в нем меньше 12 строк";
    QTest::newRow("missing") << QByteArray("<none>") << "Не могу найти файл \\Dat\\dL1.dat";
}

void SourcesTest::damagedPerturbationFileToldOnce() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    // The program started anew with the file as the row has it.
    endProgram();
    QVERIFY(prepareProgram());
    const QString path = ProgramPath(QStringLiteral("Dat/dL1.dat"));
    QVERIFY(QFile::remove(path));
    if (bytes != "<none>") QVERIFY(WriteBytes(path, bytes));
    startWorkbench();
    Main.gamma = 66.7259e-12;
    const QStringList once{message + QStringLiteral(" | Orvane7")};
    openForm10();
    QCOMPARE(texts(), once);
    QTest::mouseClick(command(17), Qt::LeftButton);  // the perturbation window
    QVERIFY(forms.isLoaded<Form22>());
    closeForm10();
    QTest::mouseClick(findByName<QPushButton>(&forms.get<Form1>(), "Command19"), Qt::LeftButton);  // the sky simulator
    QVERIFY(forms.isLoaded<Form16>());
    QCOMPARE(texts(), once);
    QCOMPARE(Main.KvozPl(1, 11), 0.0);

    // Asked for by the user, the reading says it again.
    QTest::mouseClick(findByName<QPushButton>(&forms.get<Form16>(), "Command10"), Qt::LeftButton);
    QTest::mouseClick(forms.get<Form22>().Command3, Qt::LeftButton);
    QCOMPARE(texts(), once + once);
}

QTEST_MAIN(SourcesTest)
#include "sources_test.moc"
