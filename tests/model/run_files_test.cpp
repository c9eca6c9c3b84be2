// The records of the run files as the run appends them: the orbit record (its date, its whole-turn
// longitudes against the JPL0 reference, its scaled items, the energy mode), the coordinate line, and a
// record whose folder is missing.

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/run_files.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QStringList>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

QString readText(const QString& relative)
{
    QFile f(ProgramPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return FromCp1251(f.readAll());
}

}  // namespace

class RunFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempProgramFolder> folder_;

private slots:
    void init()
    {
        folder_ = std::make_unique<TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Main = {};
        Stat = {};
        InitConstants();
    }
    void cleanup() { folder_.reset(); }

    void orbitRecord();
    void orbitRecordInTheEnergyMode();
    void coordinateRecord();
    void missingFolder();
};

// The Earth, 10.5 days into a backward run: the perihelion and the node on the turn of the JPL0
// reference at the record's date (about 103° and -5°), the semi-axis in units of 10 m, the mean motion per
// century. Writing the record changes nothing in the shared state: not the model date, not the body
// number, not the element table.
void RunFilesTest::orbitRecord()
{
    Main.PathRas = "\\Plan0\\Txt3\\Orvane3Ras1.txt";
    Main.JD0 = 2451545;
    Main.JD = 2451600.25;
    Main.Nobj = 7;
    Main.AlfaU0[3] = 1.25;
    Main.TgZ = -10.5 * 86400;
    Main.Nvyb = 3;
    Stat.Nobor = 3;
    Main.AlfaP = 103.5;
    Main.AlfaU = 348.75;
    Main.Betta = 0;
    Main.Eks = 0.0625;
    Main.Rv[3] = 149597870691;
    Main.Period = 365.25;
    const MainState before = Main;
    QCOMPARE(WriteOrbitRecord(CurrentOrbitRecord(), false), std::string());
    QCOMPARE(Main.JD, 2451600.25);
    QCOMPARE(Main.Nobj, int16_t(7));
    QVERIFY(Main.AlfaU0 == before.AlfaU0);
    QCOMPARE(Main.Tcy, before.Tcy);

    Stat.Nobor = 4;
    Main.AlfaP = 2.5;  // far from the reference: stays on its own turn
    QCOMPARE(WriteOrbitRecord(CurrentOrbitRecord(), false), std::string());
    const QString expected = QString(" 3            -1050          10350000000  -1125000000    0             6250000       14959787069   62831853071 \r\n") +
                             " 4            -1050          250000000    -1125000000    0             6250000       14959787069   62831853071 \r\n";
    QCOMPARE(readText("Plan0/Txt3/Orvane3Ras1.txt"), expected);
}

// The energy and momentum percentages in place of the elements; the measurement goes on from its own
// values, which the record leaves as they were.
void RunFilesTest::orbitRecordInTheEnergyMode()
{
    Main.PathRas = "\\Plan0\\Txt1\\Orvane1Ras1.txt";
    Main.JD0 = 2451545;
    Main.TgZ = 86400;
    Main.Nvyb = 1;
    Stat.Nobor = 1;
    Main.E0sys = 1000;
    Main.Esys = 1001;
    Main.Ekin = 1000;
    Main.M0sys = 200;
    Main.MKDsys = 199;
    Main.Betta = 0.1;
    Main.Eks = 0.2;
    Main.Rv[1] = 5.7e10;
    Main.Period = 88;
    QCOMPARE(WriteOrbitRecord(CurrentOrbitRecord(), true), std::string());
    QCOMPARE(readText("Plan0/Txt1/Orvane1Ras1.txt"),
             QString(" 1             100           10000000     -50000000      0             0             0             0 \r\n"));
    QCOMPARE(Main.Betta, 0.1);
    QCOMPARE(Main.Eks, 0.2);
    QCOMPARE(Main.Rv[1], 5.7e10);
    QCOMPARE(Main.Period, 88.0);
}

void RunFilesTest::coordinateRecord()
{
    Main.PathFile = "\\Dat\\Orvane1XYZ1.txt";
    Main.Nvyb = 1;
    Main.God = 1801;
    Main.Mes = 1;
    Main.Den = 1.5;
    Main.TgZ = 3.6e6;
    Main.X[1] = -1.5e11;
    Main.Y[1] = 2.5e10;
    Main.Z[1] = 0;
    Main.Rrel = 1.52e11;
    Main.VX[1] = -1234.5678;
    Main.VY[1] = 30000;
    Main.VZ[1] = 0.0004;
    Main.Vpl = 30025.4;
    Main.Esys = -1.5e35;
    Main.MKDsys = 3.2e43;
    QCOMPARE(WriteXyzRecord(), std::string());
    QCOMPARE(WriteXyzRecord(), std::string());
    const QString line = "01,500.01.1801____T= 000000003,600____X= -000150000,000____Y= 000025000,000"
                         "____Z= 000000000,000____Rpl= 000152000,000____VX= -0001234,568____VY= 0030000,000"
                         "____VZ= 0000000,000____Vpl= 0030025,400____Esys= -000150000,000"
                         "____MKDsys= 32000000000000,000\r\n";
    QCOMPARE(readText("Dat/Orvane1XYZ1.txt"), line + line);
}

// A record that cannot be written is reported with the file's name; nothing is created.
void RunFilesTest::missingFolder()
{
    Main.PathRas = "\\Plan9\\Txt1\\Orvane1Ras1.txt";
    Main.PathFile = "\\Plan9\\Orvane1XYZ1.txt";
    Main.Nvyb = 1;
    Main.Period = 88;
    QCOMPARE(WriteOrbitRecord(CurrentOrbitRecord(), false),
             std::string("Не могу записать файл \\Plan9\\Txt1\\Orvane1Ras1.txt\nнет папки \\Plan9\\Txt1"));
    QCOMPARE(WriteXyzRecord(), std::string("Не могу записать файл \\Plan9\\Orvane1XYZ1.txt\nнет папки \\Plan9"));
    QVERIFY(!QFile::exists(ProgramPath("Plan9")));
}

QTEST_MAIN(RunFilesTest)
#include "run_files_test.moc"
