// The sky simulator's table through a real headless office: the window's own workbook opened by the table
// choice and evaluated at its epoch; "Закрыть форму" saves it (the last date written, the formulas kept);
// "Выход" closes it unsaved. Skipped where the office is not installed.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/spreadsheet.h"
#include "tests/support/test_support.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>

namespace {
// The fixture's formula at an output cell for the date written.
double Formula(int sheet, int row, double year, double month, double day, double hours)
{
    return sheet + row / 1000.0 + year * 0.001 + month * 0.01 + day * 0.1 + hours * 0.0001;
}
}  // namespace

class Form16OfficeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!spreadsheetOfficeInstalled())
            QSKIP("no office here: install libreoffice-calc-nogui and python3-uno");
    }
    void closeSavesExitDoesNot();
    void cleanupTestCase() { spreadsheetShutdown(); }
};

void Form16OfficeTest::closeSavesExitDoesNot()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    MsgRecorder messages;
    QVERIFY(MakeAncientTables(ProgramPath(QStringLiteral("Tab")), {QStringLiteral("AlBattani")}));
    const QString book = ProgramPath(QStringLiteral("Tab/AlBattani.xls"));
    for (bool exit : {false, true}) {
        Main = {};
        Stat = {};
        startWorkbench();
        QTest::mouseClick(findByName<QPushButton>(&forms.get<Form1>(), QStringLiteral("Command19")), Qt::LeftButton);
        Form16* f = &forms.get<Form16>();
        Main.Nvyb = 11;
        auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); };
        click(findByName<QRadioButton>(f, QStringLiteral("Option1")));
        click(findByName<QRadioButton>(f, QStringLiteral("Option4(1)")));
        QVERIFY2(messages.messages.empty(), messages.messages.empty() ? "" : qPrintable(messages.messages[0].text));
        QVERIFY(std::fabs(Main.LamB[11] - Formula(1, 15, 900, 1, 1, 0)) < 1e-9);
        QVERIFY(std::fabs(Main.LamB[0] - Formula(1, 14, 900, 1, 1, 0)) < 1e-9);
        // A date of a step, written by the loop's hook.
        Main.GodD = exit ? 1300 : 1200;
        Main.MesD = 7;
        Main.Nday = 5;
        Main.Hour = 6;
        QVERIFY(f->loop.hooks.evalTable());
        QVERIFY(std::fabs(Main.LamB[11] - Formula(1, 15, Main.GodD, 7, 5, 6)) < 1e-9);
        if (exit)
            forms.unloadAll();  // "Выход": no close handler runs
        else
            QTest::mouseClick(findByName<QPushButton>(f, QStringLiteral("Command14")), Qt::LeftButton);
        forms.resetForTests();
        SpreadsheetApp app;
        Workbook saved = app.open(book);
        // The last date saved by "Закрыть форму" (1200), not the one of the run ended by "Выход".
        QCOMPARE(saved.worksheet(1).value(QStringLiteral("D9")).number, 1200.0);
        QVERIFY(std::fabs(saved.worksheet(1).value(QStringLiteral("C15")).number - Formula(1, 15, 1200, 7, 5, 6)) < 1e-9);
        saved.worksheet(1).setValue(QStringLiteral("D9"), int32_t(1000));
        QVERIFY(std::fabs(saved.worksheet(1).value(QStringLiteral("C15")).number - Formula(1, 15, 1000, 7, 5, 6)) < 1e-9);
        saved.release();
        app.release();
    }
}

QTEST_MAIN(Form16OfficeTest)
#include "form16_office_test.moc"
