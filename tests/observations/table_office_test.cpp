// One table run through the office: the test workbook of the spreadsheet layer, whose date cells and Moon
// cells lie where AlBattani's do, chosen as that table in the reduction window; every epoch's longitude is
// the workbook's formula of the date written, and "Закрыть форму" saves the last epoch into the file. A
// workbook of too few sheets chosen before is refused and left as it was.
// Skipped where the office is not installed.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "observations/Form10.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/spreadsheet.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {
// The Moon's longitude cell C15 of the test workbook for a date written into its cells.
double Longitude(int32_t year, int32_t month, int32_t day, double hours) {
    const double c14 = year * 365.25 + month * 30.6 + day + hours / 24;
    const double c15 = c14 * 13.176396;
    return c15 - 360 * std::floor(c15 / 360);
}
}  // namespace

class TableOfficeTest : public QObject {
    Q_OBJECT
private slots:
    void tableRunThroughTheOffice();
};

void TableOfficeTest::tableRunThroughTheOffice() {
    if (!spreadsheetOfficeInstalled()) QSKIP("no office here: install libreoffice-calc-nogui and python3-uno");
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    MsgRecorder messages;
    const QString book = ProgramPath(QStringLiteral("Tab/AlBattani.xls"));
    {
        SpreadsheetApp app;
        QVERIFY(RunOfficeScript(QStringLiteral("platform/make_spreadsheet_fixture.py"), spreadsheetPipeName(), {book}, 60000));
    }
    // A Wing workbook of one sheet, which the table cannot use.
    const QString wing = ProgramPath(QStringLiteral("Tab/Wing.xls"));
    QVERIFY(MakeAncientTables(ProgramPath(QStringLiteral("Tab")), {QStringLiteral("Wing:1")}));
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray wingBytes = bytes(wing);
    QVERIFY(!wingBytes.isEmpty());
    Main = {};
    Stat = {};
    startWorkbench();
    Main.gamma = 66.7259e-12;
    QTest::mouseClick(findByName<QPushButton>(&forms.get<Form1>(), "Command20"), Qt::LeftButton);
    Form10* f = &forms.get<Form10>();
    // The one-sheet workbook is refused and let go unsaved: the table chosen next saves nothing over it.
    QTest::mouseClick(findByName<QRadioButton>(f, "Option4(10)"), Qt::LeftButton, {}, QPoint(6, 9));
    QCOMPARE(messages.messages.size(), size_t(1));
    QCOMPARE(messages.messages[0].text, QStringLiteral("Ошибка чтения данных из таблицы\n") + wing);
    messages.messages.clear();
    QRadioButton* albattani = findByName<QRadioButton>(f, "Option4(1)");
    QTest::mouseClick(albattani, Qt::LeftButton, {}, QPoint(6, 9));
    QVERIFY(messages.messages.empty());
    QCOMPARE(Main.GodD, 900);
    QVERIFY(std::fabs(Main.LamB[11] - Longitude(Main.GodD, Main.MesD, Main.Nday, Main.Hour)) < 1e-6);
    QCOMPARE(Main.BetB[11], 0.0);  // F15 is empty

    findByName<QLineEdit>(f, "Text18")->setText(QStringLiteral("40"));
    findByName<QLineEdit>(f, "Text65")->setText(QStringLiteral("900"));
    QTest::mouseClick(findByName<QPushButton>(f, "Command1"), Qt::LeftButton);
    QVERIFY2(messages.messages.empty(), messages.messages.empty() ? "" : qPrintable(messages.messages[0].text));
    QVERIFY(Stat.Nobor >= 5);
    const int32_t year = Main.GodD, month = Main.MesD, day = Main.Nday;
    const double hours = Main.Hour;
    QCOMPARE(year, 901);  // the run ends after the first epoch past its last year
    QVERIFY(std::fabs(f->run.LamNab - Longitude(year, month, day, hours)) < 1e-6);

    QTest::mouseClick(findByName<QPushButton>(f, "Command14"), Qt::LeftButton);
    QVERIFY(!forms.isLoaded<Form10>());
    SpreadsheetApp app;
    Workbook saved = app.open(book);
    const CellValue d9 = saved.worksheet(1).value(QStringLiteral("D9"));
    const CellValue b9 = saved.worksheet(1).value(QStringLiteral("B9"));
    QCOMPARE(d9.number, 901.0);
    QCOMPARE(b9.number, double(day));
    QCOMPARE(bytes(wing), wingBytes);
    QVERIFY(!QFileInfo::exists(wing + QStringLiteral(".orig")));
    saved.release();
    app.release();
    forms.resetForTests();
}

QTEST_MAIN(TableOfficeTest)
#include "table_office_test.moc"
