// The workspace: which folder the program works in (a test's folder, ORVANE_HOME, ~/Orvane), and its first
// start: laid out from the template with the DE405 set-up when it is new or empty, left exactly as it is
// when it holds anything, never half made.

#include "platform/paths.h"
#include "platform/workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file and folder below `root`, relative, sorted.
QStringList tree(const QString& root)
{
    QStringList l;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(root).relativeFilePath(it.next());
    l.sort();
    return l;
}

// The shared files of a program: a small template with a read-only file and an empty folder, and a DE405
// set-up that writes its folder's header, or fails.
QString makeShared(const QString& dir, bool setUpFails)
{
    writeAll(dir + "/data/Dat/dL1.dat", "coefficients\r\n");
    QFile::setPermissions(dir + "/data/Dat/dL1.dat", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeAll(dir + "/data/Arhiv/tada.wav", "RIFF");
    QDir().mkpath(dir + "/data/Plan1/Txt1");
    QDir().mkpath(dir + "/data/JPL");
    writeAll(dir + "/scripts/setup-jpl.sh", setUpFails ? "echo no DE405 >&2; exit 3\n"
                                                       : "mkdir -p \"$1\" && echo DE405 > \"$1/header.405\"\n");
    return dir;
}

}  // namespace

class WorkspaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;

private slots:
    void init() { QVERIFY(root_.isValid()); }
    void cleanup()
    {
        setProgramFolder(QString());
        QVERIFY(QDir(root_.path()).removeRecursively() && QDir().mkpath(root_.path()));
    }
    void folderChosen();
    void laidOut_data();
    void laidOut();
};

void WorkspaceTest::folderChosen()
{
    const QByteArray home = qgetenv("HOME"), chosen = qgetenv("ORVANE_HOME");
    qputenv("HOME", QFile::encodeName(root_.path() + "/home"));
    qunsetenv("ORVANE_HOME");
    QCOMPARE(ProgramFolder(), root_.path() + "/home/Orvane");
    QCOMPARE(ProgramPath("\\Plan1\\Orvane1Ras.dat"), root_.path() + "/home/Orvane/Plan1/Orvane1Ras.dat");
    qputenv("ORVANE_HOME", QFile::encodeName(root_.path() + "/work/../ws/"));
    QCOMPARE(ProgramFolder(), root_.path() + "/ws");
    setProgramFolder(root_.path() + "/test");  // a test's own folder comes first
    QCOMPARE(ProgramPath("Dat/dL1.dat"), root_.path() + "/test/Dat/dL1.dat");
    setProgramFolder(QString());
    QCOMPARE(ProgramFolder(), root_.path() + "/ws");
    qputenv("HOME", home);
    if (chosen.isNull())
        qunsetenv("ORVANE_HOME");
    else
        qputenv("ORVANE_HOME", chosen);
}

void WorkspaceTest::laidOut_data()
{
    QTest::addColumn<QString>("before");  // "none", "empty" or "used"
    QTest::addColumn<bool>("setUpFails");
    QTest::addColumn<bool>("hasTemplate");
    QTest::newRow("new folder") << "none" << false << true;
    QTest::newRow("empty folder") << "empty" << false << true;
    QTest::newRow("a user's folder") << "used" << false << true;
    QTest::newRow("no DE405") << "none" << true << true;
    QTest::newRow("no template") << "none" << false << false;
}

void WorkspaceTest::laidOut()
{
    QFETCH(QString, before);
    QFETCH(bool, setUpFails);
    QFETCH(bool, hasTemplate);
    const QString shared = hasTemplate ? makeShared(root_.path() + "/share", setUpFails) : root_.path() + "/nothing";
    const QString parent = root_.path() + "/home/user", ws = parent + "/Orvane";
    if (before == "empty")
        QVERIFY(QDir().mkpath(ws));
    if (before == "used")
        QVERIFY(writeAll(ws + "/Dat/dL1.dat", "mine"));

    const QString message = LayOutWorkspace(ws, shared);

    // Nothing is left beside the workspace but the workspace.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             hasTemplate || before != "none" ? QStringList{"Orvane"} : QStringList{});
    if (!hasTemplate) {
        QCOMPARE(message, "Не могу создать рабочую папку\n" + ws);
        return;
    }
    if (before == "used") {
        QCOMPARE(message, QString());
        QCOMPARE(tree(ws), (QStringList{"Dat", "Dat/dL1.dat"}));
        QCOMPARE(readAll(ws + "/Dat/dL1.dat"), QByteArray("mine"));
        return;
    }
    QStringList expected{"Arhiv", "Arhiv/tada.wav", "Dat", "Dat/dL1.dat", "JPL", "Plan1", "Plan1/Txt1"};
    if (!setUpFails)
        expected << "JPL/header.405";
    expected.sort();
    QCOMPARE(tree(ws), expected);
    QCOMPARE(readAll(ws + "/Dat/dL1.dat"), QByteArray("coefficients\r\n"));
    QVERIFY(QFileInfo(ws + "/Dat/dL1.dat").isWritable());  // the user's own copy
    QVERIFY(QFileInfo(ws).permissions().testFlag(QFile::ExeOther));
    QCOMPARE(message, setUpFails ? "Не удалось записать файлы DE405 в папку\n" + ws + "/JPL" : QString());
    if (!setUpFails)
        QCOMPARE(readAll(ws + "/JPL/header.405"), QByteArray("DE405\n"));

    // A later start uses it as it is, even after the user removed a shipped file.
    QVERIFY(QFile::remove(ws + "/Arhiv/tada.wav"));
    QVERIFY(writeAll(ws + "/Dat/dL1.dat", "changed"));
    QCOMPARE(LayOutWorkspace(ws, shared), QString());
    expected.removeOne("Arhiv/tada.wav");
    QCOMPARE(tree(ws), expected);
    QCOMPARE(readAll(ws + "/Dat/dL1.dat"), QByteArray("changed"));
}

QTEST_MAIN(WorkspaceTest)
#include "workspace_test.moc"
