// The spreadsheet layer's processes: no office or a broken helper fails within its time limit and leaves
// no process behind; the temporary folders of runs that are gone are swept; and a program that uses the
// office (this test program started again with --client) leaves no office behind, whether it is killed
// or ends with a workbook open on SIGTERM.

#include "platform/spreadsheet.h"
#include "tests/support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

#include <signal.h>
#include <unistd.h>

namespace {
// The processes, zombies aside, whose command line names `path`.
QList<qint64> processesNaming(const QString& path)
{
    QList<qint64> pids;
    const QByteArray name = QFile::encodeName(path);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || ProcessGone(pid))
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(name))
            pids.append(pid);
    }
    return pids;
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QByteArray readLineWithin(QProcess& p, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!p.canReadLine() && t.elapsed() < ms && p.state() != QProcess::NotRunning)
        p.waitForReadyRead(100);
    return p.canReadLine() ? p.readLine().trimmed() : QByteArray();
}

// A program that uses the office: starts it, tells its processes, opens the workbook named on its input,
// writes a date cell and runs the event loop with the workbook open.
int runClient(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        SpreadsheetApp sheet;
        std::printf("ready\t%s\t%lld\t%lld\t%s\n", qPrintable(spreadsheetPipeName()), spreadsheetOfficePid(),
                    spreadsheetHelperPid(), qPrintable(spreadsheetRunFolder()));
        std::fflush(stdout);
        std::string path;
        std::getline(std::cin, path);
        Workbook book = sheet.open(QString::fromStdString(path));
        book.worksheet(1).setValue(QStringLiteral("D9"), 1999);
        std::printf("open\n");
        std::fflush(stdout);
        return app.exec();
    } catch (const SpreadsheetError&) {
        return 3;
    }
}

// A limit that the helper has to wait out is short; one that it only has to beat (a Python start on a
// loaded machine) is long and costs nothing, as the helper answers or dies well before it.
constexpr int kWaitMs = 500, kBeatMs = 60000;

struct Client {
    QProcess process;
    QString pipe, run;
    qint64 office = 0, helper = 0;
};
}  // namespace

class SpreadsheetProcessTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void brokenHelpers_data();
    void brokenHelpers();
    void sweepsFoldersOfRunsThatAreGone();
    void noOfficeOutlivesItsProgram();

private:
    QTemporaryDir dir_;
};

void SpreadsheetProcessTest::init()
{
    spreadsheetShutdown();
    spreadsheetSettings() = SpreadsheetSettings();
}

void SpreadsheetProcessTest::brokenHelpers_data()
{
    QTest::addColumn<QByteArray>("script");  // empty: the real helper with an office that is not there
    QTest::addColumn<bool>("failsAtStart");
    QTest::addColumn<int>("startMs");
    QTest::addColumn<int>("fileMs");
    QTest::addColumn<QByteArray>("reason");  // what the error says; empty: whatever the machine's helper says
    const int wait = kWaitMs, beat = kBeatMs;
    const QByteArray head = "import os, sys, time\n";
    const QByteArray ready = head + "print('ready\\t' + str(os.getpid()), flush=True)\n";
    QTest::newRow("no office binary") << QByteArray() << true << beat << beat << QByteArray();
    QTest::newRow("helper dies at start")
        << QByteArray(head + "sys.exit(3)\n") << true << beat << beat
        << QByteArray("the spreadsheet helper ended while asked to start the office");
    QTest::newRow("helper silent at start")
        << QByteArray(head + "time.sleep(600)\n") << true << wait << beat
        << QByteArray("no answer from the office within the time limit to start the office");
    QTest::newRow("helper answers garbage at start")
        << QByteArray(head + "print('hello', flush=True)\ntime.sleep(600)\n") << true << beat << beat
        << QByteArray("the spreadsheet helper gave no sensible answer at start");
    QTest::newRow("helper silent on open")
        << QByteArray(ready + "sys.stdin.readline()\ntime.sleep(600)\n") << false << beat << wait
        << QByteArray("no answer from the office within the time limit to open a workbook");
    QTest::newRow("helper answers garbage on open")
        << QByteArray(ready + "sys.stdin.readline()\nprint('ok\\tone\\ttwo', flush=True)\ntime.sleep(600)\n") << false
        << beat << beat << QByteArray("the spreadsheet helper gave no sensible answer to open a workbook");
    QTest::newRow("helper dies in mid-answer")
        << QByteArray(ready + "sys.stdin.readline()\nsys.stdout.write('ok\\t1')\nsys.stdout.flush()\nsys.exit(0)\n")
        << false << beat << beat << QByteArray("the spreadsheet helper ended while asked to open a workbook");
}

void SpreadsheetProcessTest::brokenHelpers()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, failsAtStart);
    QFETCH(int, startMs);
    QFETCH(int, fileMs);
    QFETCH(QByteArray, reason);
    if (!QFileInfo(spreadsheetSettings().python).isExecutable())
        QSKIP("no /usr/bin/python3");
    QVERIFY(dir_.isValid());
    SpreadsheetSettings& s = spreadsheetSettings();
    s.startMs = startMs;
    s.fileMs = fileMs;
    s.office = dir_.path() + QStringLiteral("/soffice.bin");  // not there
    if (!script.isEmpty()) {
        s.helperScript = dir_.path() + QStringLiteral("/fake_helper.py");
        QVERIFY(writeText(s.helperScript, script));
    }
    const QString book = dir_.path() + QStringLiteral("/Book.xls");
    QVERIFY(writeText(book, "not empty"));

    bool started = false;
    try {
        SpreadsheetApp app;
        started = true;
        app.open(book);
        QFAIL("a broken helper served a workbook");
    } catch (const SpreadsheetError& e) {
        // The failure came from the helper's answer, its end or the short limit, never from a long limit
        // running out: each row's reason names which, and a row without a fixed reason names no limit.
        const QByteArray what(e.what());
        QVERIFY(!what.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(what, reason);
        else
            QVERIFY2(!what.contains("time limit"), what.constData());
    }
    QCOMPARE(started, !failsAtStart);
    QCOMPARE(spreadsheetHelperPid(), 0);
    QCOMPARE(spreadsheetOfficePid(), 0);
    // No fake helper is left running (found by its script on the command line, whether or not it got as
    // far as its first line).
    if (!script.isEmpty())
        for (qint64 pid : processesNaming(s.helperScript))
            QVERIFY(ProcessEnds(pid));
}

void SpreadsheetProcessTest::sweepsFoldersOfRunsThatAreGone()
{
    if (!QFileInfo(spreadsheetSettings().python).isExecutable())
        QSKIP("no /usr/bin/python3");
    QProcess done;
    done.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.1")});
    QVERIFY(done.waitForStarted(5000));
    const qint64 deadPid = done.processId();
    QVERIFY(done.waitForFinished(5000));
    const QString dead = QDir::tempPath() + QStringLiteral("/orvane-sheet-%1-test").arg(deadPid);
    const QString alive = QDir::tempPath() + QStringLiteral("/orvane-sheet-%1-test").arg(::getppid());
    QVERIFY(QDir().mkpath(dead + QStringLiteral("/profile1")));
    QVERIFY(QDir().mkpath(alive));
    SpreadsheetSettings& s = spreadsheetSettings();
    s.helperScript = dir_.path() + QStringLiteral("/dies.py");
    QVERIFY(writeText(s.helperScript, "import sys\nsys.exit(1)\n"));
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SpreadsheetApp());
    QVERIFY(!QFileInfo::exists(dead));
    QVERIFY(QFileInfo::exists(alive));
    QDir(alive).removeRecursively();
}

void SpreadsheetProcessTest::noOfficeOutlivesItsProgram()
{
    if (!spreadsheetOfficeInstalled())
        QSKIP("no office here: install libreoffice-calc-nogui and python3-uno (scripts/install-deps.sh)");
    // Two programs start their offices side by side.
    Client clients[2];
    for (Client& c : clients) {
        c.process.setProgram(QCoreApplication::applicationFilePath());
        c.process.setArguments({QStringLiteral("--client")});
        c.process.setProcessChannelMode(QProcess::SeparateChannels);
        c.process.setReadChannel(QProcess::StandardOutput);
        c.process.start();
    }
    for (Client& c : clients) {
        const QList<QByteArray> f = readLineWithin(c.process, 90000).split('\t');
        QCOMPARE(f.size(), 5);
        QCOMPARE(f[0], QByteArray("ready"));
        c.pipe = QString::fromUtf8(f[1]);
        c.office = f[2].toLongLong();
        c.helper = f[3].toLongLong();
        c.run = QString::fromUtf8(f[4]);
        QVERIFY(c.office > 0 && c.helper > 0 && QFileInfo(c.run).isDir());
    }
    // A workbook made through the first office; each program opens its own copy and writes into it.
    QVERIFY(RunOfficeScript(QStringLiteral("platform/make_spreadsheet_fixture.py"), clients[0].pipe,
                            {dir_.path() + QStringLiteral("/Client.xls")}, 60000));
    QVERIFY(QFile::copy(dir_.path() + QStringLiteral("/Client.xls"), dir_.path() + QStringLiteral("/Client2.xls")));
    QFile fixture(dir_.path() + QStringLiteral("/Client.xls"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    for (int i = 0; i < 2; ++i) {
        clients[i].process.write(QFile::encodeName(dir_.path() + (i == 0 ? "/Client.xls\n" : "/Client2.xls\n")));
        QCOMPARE(readLineWithin(clients[i].process, 30000), QByteArray("open"));
    }

    // Killed outright: the helper and the office follow it.
    QCOMPARE(::kill(pid_t(clients[0].process.processId()), SIGKILL), 0);
    QVERIFY(clients[0].process.waitForFinished(5000));
    QVERIFY(ProcessEnds(clients[0].office));
    QVERIFY(ProcessEnds(clients[0].helper));

    // SIGTERM ends the event loop; the program closes the workbook unsaved, ends its office and removes
    // its temporary folder.
    clients[1].process.terminate();
    QVERIFY(clients[1].process.waitForFinished(20000));
    QCOMPARE(clients[1].process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(clients[1].process.exitCode(), 0);
    QVERIFY(ProcessEnds(clients[1].office));
    QVERIFY(ProcessEnds(clients[1].helper));
    QVERIFY(!QFileInfo::exists(clients[1].run));
    QFile second(dir_.path() + QStringLiteral("/Client2.xls"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), bytes);

    // The killed program's folder is swept by the next start of an office.
    QVERIFY(QFileInfo::exists(clients[0].run));
    SpreadsheetSettings& s = spreadsheetSettings();
    s.helperScript = dir_.path() + QStringLiteral("/dies.py");
    QVERIFY(writeText(s.helperScript, "import sys\nsys.exit(1)\n"));
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SpreadsheetApp());
    QVERIFY(!QFileInfo::exists(clients[0].run));
}

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--client") == 0)
        return runClient(argc, argv);
    QCoreApplication app(argc, argv);
    SpreadsheetProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "spreadsheet_process_test.moc"
