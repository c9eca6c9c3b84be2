// Table-mode steps of the sky simulator per second through the spreadsheet layer: the stepping loop with a
// historical table evaluated in the office at every step (four cells written, three to five read), against
// the same loop in theory mode ("Dox0+", the positions the tables' steps start from). The workbooks are
// the tests' small tables (tests/earth_rotation/make_ancient_tables.py), made through the office.
// Argument: the number of table steps per table (default 500).

#include "bench/bench_support.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/ancient_tables.h"
#include "earth_rotation/sky_loop.h"
#include "platform/msgbox.h"
#include "platform/spreadsheet.h"
#include "platform/spreadsheet_engine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Steps per second of `steps` steps of the loop from 1 January 900 (Julian, hours from noon).
double Run(SkyLoop& loop, int64_t steps)
{
    loop.pumpInterval = std::chrono::milliseconds(0);
    loop.hooks.pumpEvents = [&loop, steps] {
        if (loop.clock.steps + 1 >= steps)
            Main.kodStop = 1;
        return true;
    };
    SkyStart start;
    start.year = 900;
    start.month = 1;
    start.day = 1;
    start.kodKal = 1;
    start.hday = 12;
    QElapsedTimer t;
    t.start();
    const SkyEnd end = loop.Start(start);
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (end != SkyEnd::Stopped) {
        std::printf("the run ended early\n");
        return 0;
    }
    return double(loop.clock.steps) / s;
}

}  // namespace

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    const int64_t steps = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    if (!spreadsheetOfficeInstalled()) {
        std::printf("no office here: install libreoffice-calc-nogui and python3-uno\n");
        return 0;
    }
    AnswerMessagesWithOk();
    StartBenchWorkbench();
    QTemporaryDir dir;
    {
        SpreadsheetApp office;
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(spreadsheetSettings().python,
                   {QStringLiteral("-I"),
                    QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../tests/earth_rotation/make_ancient_tables.py"),
                    spreadsheetPipeName(), dir.path(), QStringLiteral("AlBattani"), QStringLiteral("Almagest")});
        if (!make.waitForFinished(120000) || make.exitCode() != 0) {
            std::printf("cannot make the workbooks\n");
            return 1;
        }
    }
    Main.Nvyb = 11;
    Main.ObsL = 31.39;
    Main.ObsB = 36.77;
    Main.Masht = 3e10;

    SkyLoop theory;
    theory.Load();
    theory.settings.theory = SkyTheory::Dox0Plus;
    std::printf("theory mode (Dox0+)             %10.0f steps/s\n", Run(theory, 20000));

    for (const char* name : {"AlBattani", "Almagest"}) {
        const AncientTable* t = AncientTableNamed(name);
        SpreadsheetEngine engine;
        try {
            engine.Open((dir.path() + u'/' + QString::fromLatin1(name) + QStringLiteral(".xls")).toStdString(), t->sheets);
        } catch (const TableEngineError& e) {
            std::printf("cannot open %s: %s\n", name, e.what());
            return 1;
        }
        Main.NameTab = name;
        SkyLoop loop;
        loop.Load();
        loop.settings.tableMode = true;
        loop.settings.LonTab = t->lon;
        loop.hooks.evalTable = [&engine] {
            AncientShown shown;
            return static_cast<bool>(EvalAncientTable(engine, false, shown));
        };
        const double rate = Run(loop, steps);
        std::printf("table mode (%-11s, office) %10.1f steps/s  (%.2f ms a step)\n", name, rate, 1000 / rate);
        engine.Release();
    }
    spreadsheetShutdown();
    return 0;
}
