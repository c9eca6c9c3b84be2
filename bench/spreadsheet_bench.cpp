// The spreadsheet layer's costs: starting the office, opening a workbook, and one epoch of a table
// evaluation (four date cells written, two cells read, one of them on another sheet), as a reduction run
// or the sky simulator does it per step. The workbook is the tests' fixture, made through the office.
// Argument: the number of epochs (default 1000).

#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int epochs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    if (!spreadsheetOfficeInstalled()) {
        std::printf("no office here: install libreoffice-calc-nogui and python3-uno\n");
        return 0;
    }
    QTemporaryDir dir;
    const QString book = dir.path() + QStringLiteral("/Bench.xls");
    try {
        QElapsedTimer t;
        t.start();
        SpreadsheetApp sheet;
        std::printf("office start            %8.0f ms\n", double(t.nsecsElapsed()) / 1e6);

        const QString script = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                               QStringLiteral("/../tests/platform/make_spreadsheet_fixture.py");
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedChannels);
        make.start(spreadsheetSettings().python, {QStringLiteral("-I"), script, spreadsheetPipeName(), book});
        if (!make.waitForFinished(60000) || make.exitCode() != 0) {
            std::printf("cannot make the workbook\n");
            return 1;
        }

        t.restart();
        Workbook wb = sheet.open(book);
        const Worksheet s1 = wb.worksheet(1), s11 = wb.worksheet(11);
        std::printf("open                    %8.1f ms\n", double(t.nsecsElapsed()) / 1e6);

        auto epoch = [&](int i) {
            s1.setValue(QStringLiteral("D9"), int32_t(900 + i % 800));
            s1.setValue(QStringLiteral("C9"), int32_t(1 + i % 12));
            s1.setValue(QStringLiteral("B9"), int32_t(1 + i % 28));
            s1.setValue(QStringLiteral("F9"), (i % 96) / 4.0);
            return s1.value(QStringLiteral("C14")).number + s11.value(QStringLiteral("K5")).number;
        };
        t.restart();
        double sum = epoch(0);
        std::printf("first epoch             %8.2f ms\n", double(t.nsecsElapsed()) / 1e6);
        t.restart();
        for (int i = 1; i <= epochs; ++i)
            sum += epoch(i);
        std::printf("per epoch (%d)        %8.3f ms   (4 cells written, 2 read; checksum %.6g)\n", epochs,
                    double(t.nsecsElapsed()) / 1e6 / epochs, sum);

        t.restart();
        wb.saveAndClose();
        std::printf("save and close          %8.1f ms\n", double(t.nsecsElapsed()) / 1e6);
        t.restart();
        spreadsheetShutdown();
        std::printf("end of the office       %8.1f ms\n", double(t.nsecsElapsed()) / 1e6);
    } catch (const SpreadsheetError& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
