// The seven historical tables through a real headless office: small workbooks with the tables' names, sheet
// counts and cell maps, whose output cells are formulas of the four input cells (made by
// make_ancient_tables.py beside this file, through MakeAncientTables), evaluated for a date by the cell map; the workbook saved and
// closed keeps its formulas and the last date written; workbooks that cannot serve (missing, a text file
// named .xls, too few sheets) are refused at the open and left as they were. Skipped where the office is not
// installed.

#include "core/main_state.h"
#include "core/messages.h"
#include "earth_rotation/ancient_tables.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_engine.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// What the fixture's formula gives at an output cell for the date written.
double Expected(int sheet, int row, int year, int month, int day, double hours)
{
    return sheet + row / 1000.0 + year * 0.001 + month * 0.01 + day * 0.1 + hours * 0.0001;
}


}  // namespace

class AncientOfficeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!spreadsheetOfficeInstalled())
            QSKIP("no office here: install libreoffice-calc-nogui and python3-uno");
    }
    void everyTableThroughTheOffice();
    void workbooksThatCannotServe();
    void cleanupTestCase() { spreadsheetShutdown(); }
};

void AncientOfficeTest::everyTableThroughTheOffice()
{
    QTemporaryDir dir;
    QVERIFY(MakeAncientTables(dir.path()));
    struct Case {
        const char* name;
        int body;
        int sunSheet, sunRow, lonSheet, lonRow, latSheet, latRow;  // latSheet 0: no latitude cell
        double latFactor;
    };
    const Case cases[] = {{"AlBattani", 11, 1, 14, 1, 15, 1, 15, 1},       {"AlfonsoTab", 2, 1, 46, 1, 128, 0, 0, 1},
                          {"AlKhwarizmi", 4, 1, 14, 1, 18, 1, 18, 1},      {"Almagest", 4, 2, 20, 6, 57, 6, 30, -1.0 / 60},
                          {"RudolphineTables", 1, 1, 13, 1, 19, 1, 19, 1}, {"Streete", 2, 1, 25, 8, 35, 8, 41, 1},
                          {"Wing", 11, 3, 19, 1, 47, 1, 43, 1}};
    for (const Case& c : cases) {
        const AncientTable* t = AncientTableNamed(c.name);
        QVERIFY(t);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xls"));
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(!before.isEmpty());
        SpreadsheetEngine engine;
        engine.Open(path.toStdString(), t->sheets);
        Main = {};
        Main.NameTab = c.name;
        Main.Nvyb = c.body;
        Main.GodD = 1234;
        Main.MesD = 5;
        Main.Nday = 17;
        Main.Hour = 6.5;
        Main.JDepoh = 2000000;
        Main.JDut = 2000000 + 36525;
        AncientShown shown;
        QVERIFY2(EvalAncientTable(engine, false, shown), c.name);
        double pprec = 0;
        if (std::string(c.name) == "AlfonsoTab") pprec = Expected(1, 39, 1234, 5, 17, 6.5);
        if (std::string(c.name) == "AlKhwarizmi") pprec = Expected(1, 22, 1234, 5, 17, 6.5);
        if (std::string(c.name) == "Almagest") pprec = 7.83;
        if (std::string(c.name) == "RudolphineTables") pprec = Expected(3, 27, 1234, 5, 17, 6.5);
        if (std::string(c.name) == "Streete") pprec = Expected(1, 20, 1234, 5, 17, 6.5);
        QVERIFY2(std::fabs(Main.Pprec - pprec) < 1e-9, c.name);
        const double added = std::string(c.name) == "AlKhwarizmi" ? pprec : 0;
        QVERIFY2(std::fabs(Main.LamB[0] - Expected(c.sunSheet, c.sunRow, 1234, 5, 17, 6.5) - added) < 1e-9, c.name);
        QCOMPARE(Main.BetB[0], 0.0);
        QVERIFY2(std::fabs(Main.LamB[c.body] - Expected(c.lonSheet, c.lonRow, 1234, 5, 17, 6.5) - added) < 1e-9, c.name);
        const double lat = c.latSheet ? Expected(c.latSheet, c.latRow, 1234, 5, 17, 6.5) * c.latFactor : 0;
        QVERIFY2(std::fabs(Main.BetB[c.body] - lat) < 1e-9, c.name);

        // Saved and closed: the file holds the last date written, and the formulas still follow the inputs.
        engine.SaveAndClose();
        QVERIFY(!engine.IsOpen());
        SpreadsheetEngine again;
        again.Open(path.toStdString(), t->sheets);
        Main.NameTab = c.name;
        Main.GodD = 1500;
        Main.MesD = 2;
        Main.Nday = 3;
        Main.Hour = 0;
        QVERIFY(EvalAncientTable(again, false, shown));
        QVERIFY2(std::fabs(Main.LamB[c.body] - Expected(c.lonSheet, c.lonRow, 1500, 2, 3, 0) -
                           (std::string(c.name) == "AlKhwarizmi" ? Expected(1, 22, 1500, 2, 3, 0) : 0)) < 1e-9,
                 c.name);
        again.Release();
        SpreadsheetApp app;
        Workbook saved = app.open(path);
        const char* yearCell = std::string(c.name) == "Almagest" ? "B6"
                               : std::string(c.name).rfind("Al", 0) == 0 ? (std::string(c.name) == "AlfonsoTab" ? "D13" : "D9")
                               : std::string(c.name) == "RudolphineTables" ? "C10" : "C14";
        QCOMPARE(saved.worksheet(1).value(QString::fromLatin1(yearCell)).number, 1234.0);
        saved.release();
    }
}

void AncientOfficeTest::workbooksThatCannotServe()
{
    QTemporaryDir dir;
    QVERIFY(MakeAncientTables(dir.path(), {QStringLiteral("Wing:6")}));
    struct Case {
        QString file;
        int sheets;
    };
    QFile text(dir.filePath(QStringLiteral("Streete.xls")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("year;month;day\r\n1620;1;1\r\n");
    text.close();
    for (const Case& c : {Case{dir.filePath(QStringLiteral("AlBattani.xls")), 9},
                          Case{dir.filePath(QStringLiteral("Streete.xls")), 10},
                          Case{dir.filePath(QStringLiteral("Wing.xls")), 10}}) {
        auto bytes = [&c] {
            QFile f(c.file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        };
        const QByteArray before = bytes();
        SpreadsheetEngine engine;
        bool refused = false;
        try {
            engine.Open(c.file.toStdString(), c.sheets);
        } catch (const TableEngineError&) {
            refused = true;
        }
        QVERIFY2(refused, qPrintable(c.file));
        // Nothing of a refused workbook stays open: a closing afterwards saves nothing over its file.
        QVERIFY2(!engine.IsOpen(), qPrintable(c.file));
        engine.Release();
        QVERIFY(!engine.IsOpen());
        QVERIFY2(bytes() == before, qPrintable(c.file));
    }
}

QTEST_MAIN(AncientOfficeTest)
#include "ancient_office_test.moc"
