// The workspace: which folder the program works in (a test's folder, ORVANE_HOME, ~/Orvane); its first
// start: laid out from the template with the DE405 set-up when it is new or empty, in the folder the user
// made (never in place of it), never half made; and every start as a user starts the program: one message
// naming the path and the remedy when the workspace is not fine, nothing touched when it is, and what an
// interrupted layout left removed.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/workspace.h"
#include "tests/support/de405_checksums.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kDe405[] = {"header.405", "ascp1960.405", "ascp1980.405", "ascp2000.405", "ascp2020.405", "ascp2040.405"};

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
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(root).relativeFilePath(it.next());
    l.sort();
    return l;
}

// The identity of a folder (its inode) and its permission bits: what a replaced folder would change.
QString identity(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("<none>");
    return QStringLiteral("%1 %2").arg(st.st_ino).arg(st.st_mode & 07777, 0, 8);
}

// When the folder was last changed, to the nanosecond.
QString changed(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("<none>");
    return QStringLiteral("%1.%2").arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec, 9, 10, QChar(u'0'));
}

bool mayWrite(const QString& path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// The shared files of a program: a small template with a read-only file and an empty folder, and a DE405
// set-up that writes its folder's header with the record of its checksum, or fails.
QString makeShared(const QString& dir, bool setUpFails)
{
    writeAll(dir + "/data/Dat/dL1.dat", "coefficients\r\n");
    QFile::setPermissions(dir + "/data/Dat/dL1.dat", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    writeAll(dir + "/data/Arhiv/tada.wav", "RIFF");
    QDir().mkpath(dir + "/data/Plan1/Txt1");
    QDir().mkpath(dir + "/data/JPL");
    writeAll(dir + "/scripts/setup-jpl.sh", setUpFails ? "echo no DE405 >&2; exit 3\n"
                                                       : "mkdir -p \"$1\" && printf 'KSIZE=  2036\\nGROUP   1070\\n' > \"$1/header.405\" "
                                                         "&& printf 'header.405 DF1C2754\\r\\n' > \"$1/de405.sfv\"\n");
    return dir;
}

// A DE405 file as the start's check takes it: the header its first line and its last group; an ascp file of
// `year` with its records, `count` of them from `start`, whole (the dates and the layout of the real files,
// every coefficient 0).
QByteArray de405File(const char* name)
{
    const struct {
        const char* name;
        double start;
        int count;
    } files[] = {{"ascp1960.405", 2436912.5, 229}, {"ascp1980.405", 2444208.5, 230}, {"ascp2000.405", 2451536.5, 229},
                 {"ascp2020.405", 2458832.5, 229}, {"ascp2040.405", 2466128.5, 230}, {"ascp1900.405", 2414992.5, 230}};
    for (const auto& f : files) {
        if (qstrcmp(f.name, name) != 0)
            continue;
        QByteArray text;
        for (int r = 0; r < f.count; ++r) {
            text += QByteArray::number(r + 1).rightJustified(6) + QByteArray("  1018\r\n");
            text += QByteArray::number(f.start + 32 * r, 'f', 1) + ' ' + QByteArray::number(f.start + 32 * (r + 1), 'f', 1) +
                    " 0\r\n";
            for (int line = 1; line < 340; ++line)
                text += "0 0 0\r\n";
        }
        return text;
    }
    return "KSIZE=  2036    NCOEFF=  1018\n\nGROUP   1070\n";
}

// The record of checksums that the set-up writes for the files `names` of the JPL folder `jpl`.
QByteArray setUpRecord(const QString& jpl, const QStringList& names)
{
    QByteArray record = "; CRC-32 of the DE405 files as scripts/setup-jpl.sh wrote them\r\n";
    for (const QString& f : names)
        record += QByteArray::fromStdString(ChecksumLine(f.toStdString(), readAll(jpl + "/" + f).toStdString()));
    return record;
}

// The program's own template (its shipped tree, as the build installs it) with a set-up that writes the six
// DE405 files of the real one, whole.
bool makeProgramShared(const QString& dir)
{
    const fs::path source(ORVANE_SOURCE_DATA_DIR), to = fs::path(QFile::encodeName(dir).toStdString()) / "data";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path rel = fs::relative(it->path(), source, ec);
        if (rel == "CMakeLists.txt" || rel.filename() == ".keep")
            continue;
        if (it->is_directory())
            fs::create_directories(to / rel, ec);
        else
            fs::copy_file(it->path(), to / rel, ec);
    }
    QByteArray script = "mkdir -p \"$1\" || exit 1\n";
    bool ok = !ec;
    QStringList names;
    for (const char* f : kDe405) {
        ok = ok && writeAll(dir + "/de405/" + f, de405File(f));
        names << f;
    }
    ok = ok && writeAll(dir + "/de405/de405.sfv", setUpRecord(dir + "/de405", names));
    for (const QString& f : names + QStringList{"de405.sfv"})
        script += "cp \"$(dirname \"$0\")/../de405/" + f.toLatin1() + "\" \"$1/\" || exit 1\n";
    return ok && writeAll(dir + "/scripts/setup-jpl.sh", script);
}

// The program's own DE405 set-up among the shared files `dir` that makeProgramShared made, its converter
// writing the made-up files of the small set-up: the set-up records their checksums as it writes them.
bool useProgramSetUp(const QString& dir)
{
    const QString script = dir + "/scripts/setup-jpl.sh";
    return QFile::remove(script) && QFile::copy(ORVANE_SOURCE_DATA_DIR "/../scripts/setup-jpl.sh", script) &&
           writeAll(dir + "/tools/de405_to_ascii.py",
                    "import os, shutil, sys\n"
                    "made = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'de405')\n"
                    "for name in os.listdir(made):\n"
                    "    shutil.copy(os.path.join(made, name), sys.argv[1])\n");
}


// A workspace that is fine: the template's tree with the DE405 files and the set-up's record of them.
bool makeFineWorkspace(const QString& ws, const QString& shared)
{
    std::error_code ec;
    fs::copy(QFile::encodeName(shared + "/data").toStdString(), QFile::encodeName(ws).toStdString(),
             fs::copy_options::recursive, ec);
    bool ok = !ec;
    QStringList names;
    for (const char* f : kDe405) {
        ok = ok && writeAll(ws + "/JPL/" + f, de405File(f));
        names << f;
    }
    return ok && writeAll(ws + "/JPL/de405.sfv", setUpRecord(ws + "/JPL", names));
}

// The tree of a laid-out workspace: the template's with the DE405 files.
QStringList laidOutTree(const QString& shared)
{
    QStringList l = tree(shared + "/data");
    for (const char* f : kDe405)
        l << QStringLiteral("JPL/") + f;
    l << QStringLiteral("JPL/de405.sfv");
    l.sort();
    return l;
}

// The lock file of a layout that was killed: written as a layout writes it, then given the number of a
// process that has ended.
bool writeKilledLock(const QString& path)
{
    QLockFile lock(path);
    if (!lock.tryLock(0))
        return false;
    const QByteArray content = readAll(path);
    lock.unlock();
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    if (!ended.waitForStarted())
        return false;
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    const qsizetype line = content.indexOf('\n');
    return line > 0 && writeAll(path, QByteArray::number(pid) + content.mid(line));
}

}  // namespace

class WorkspaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir root_;
    QByteArray orvaneHome_;

    // The program started as a user starts it, with ORVANE_HOME naming `ws`: the texts of its messages.
    QStringList start(const QString& ws);

private slots:
    void initTestCase() { orvaneHome_ = qgetenv("ORVANE_HOME"); }
    void init() { QVERIFY(root_.isValid()); }
    void cleanup()
    {
        setProgramFolder(QString());
        setSharedFolder(QString());
        qputenv("ORVANE_HOME", orvaneHome_);
        // Folders made read-only by a case are opened again so that they can be removed.
        QDirIterator it(root_.path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir(root_.path()).removeRecursively() && QDir().mkpath(root_.path()));
    }
    void folderChosen();
    void laidOut_data();
    void laidOut();
    void checkedAtStart_data();
    void checkedAtStart();
    void setUpRecordsChecksums();
    void recordCoversEveryFile_data();
    void recordCoversEveryFile();
    void setUpShown_data();
    void setUpShown();
    void setUpEnds_data();
    void setUpEnds();
    void recordMadeFromThePackage();
};

QStringList WorkspaceTest::start(const QString& ws)
{
    qputenv("ORVANE_HOME", QFile::encodeName(ws));
    MsgRecorder messages;
    Main = {};
    Stat = {};
    startWorkbench();
    forms.resetForTests();
    JplClose();
    return messages.texts();
}

void WorkspaceTest::folderChosen()
{
    const QByteArray home = qgetenv("HOME");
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
}

void WorkspaceTest::laidOut_data()
{
    QTest::addColumn<QString>("before");  // "none", "empty", "link" (to an empty folder) or "used"
    QTest::addColumn<bool>("setUpFails");
    QTest::addColumn<bool>("hasTemplate");
    QTest::newRow("new folder") << "none" << false << true;
    QTest::newRow("empty folder") << "empty" << false << true;
    QTest::newRow("link to an empty folder") << "link" << false << true;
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
    const QString elsewhere = root_.path() + "/disk/orvane";  // what the link points at
    if (before == "empty")
        QVERIFY(QDir().mkpath(ws));
    if (before == "link")
        QVERIFY(QDir().mkpath(elsewhere) && QDir().mkpath(parent) && QFile::link(elsewhere, ws));
    if (before == "used")
        QVERIFY(writeAll(ws + "/Dat/dL1.dat", "mine"));
    const QString folderBefore = identity(ws);

    const QString message = PrepareWorkspace(ws, shared);

    // Nothing is left beside the workspace but the workspace, and the folder the user made is the same one.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             hasTemplate || before != "none" ? QStringList{"Orvane"} : QStringList{});
    if (before != "none")
        QCOMPARE(identity(ws), folderBefore);
    const QString setUp = "bash " + shared + "/scripts/setup-jpl.sh " + ws + "/JPL";
    if (!hasTemplate) {
        QCOMPARE(message, "Не могу создать рабочую папку\n" + ws +
                              "\nПроверьте путь к ней и права на запись или укажите в переменной ORVANE_HOME другую папку.");
        return;
    }
    if (before == "used") {
        // Used as it is; the start says what it lacks.
        QCOMPARE(message, "В рабочей папке программы\n" + ws + "\nнет папок \\Arhiv, \\Plan1.\nСкопируйте их из папки\n" +
                              shared + "/data\n\nВ рабочей папке программы\n" + ws +
                              "\nнет папки \\JPL с файлами DE405.\nЗапишите их командой\n" + setUp);
        QCOMPARE(tree(ws), (QStringList{"Dat", "Dat/dL1.dat"}));
        QCOMPARE(readAll(ws + "/Dat/dL1.dat"), QByteArray("mine"));
        return;
    }
    QStringList expected{"Arhiv", "Arhiv/tada.wav", "Dat", "Dat/dL1.dat", "JPL", "Plan1", "Plan1/Txt1"};
    if (!setUpFails)
        expected << "JPL/header.405" << "JPL/de405.sfv";
    expected.sort();
    QCOMPARE(tree(ws), expected);
    if (before == "link")
        QCOMPARE(tree(elsewhere), expected);
    QCOMPARE(readAll(ws + "/Dat/dL1.dat"), QByteArray("coefficients\r\n"));
    QVERIFY(QFileInfo(ws + "/Dat/dL1.dat").isWritable());  // the user's own copy
    QVERIFY(QFileInfo(ws).permissions().testFlag(QFile::ExeOther));
    // The small set-up writes the header alone: the files of the real set-up are then missing.
    QCOMPARE(message, setUpFails ? "Не удалось записать файлы DE405 в папку\n" + ws + "/JPL\nЗапишите их командой\n" + setUp
                                 : "В папке\n" + ws +
                                       "/JPL\nнет файлов DE405: ascp1960.405, ascp1980.405, ascp2000.405, ascp2020.405, "
                                       "ascp2040.405.\nЗапишите их командой\n" + setUp);
    if (!setUpFails)
        QCOMPARE(readAll(ws + "/JPL/header.405"), QByteArray("KSIZE=  2036\nGROUP   1070\n"));

    // A later start uses it as it is, even after the user removed a shipped file.
    QVERIFY(QFile::remove(ws + "/Arhiv/tada.wav"));
    QVERIFY(writeAll(ws + "/Dat/dL1.dat", "changed"));
    PrepareWorkspace(ws, shared);
    expected.removeOne("Arhiv/tada.wav");
    QCOMPARE(tree(ws), expected);
    QCOMPARE(readAll(ws + "/Dat/dL1.dat"), QByteArray("changed"));
}

// Each case: what the workspace is before the start, and what every start says of it ({ws} the workspace,
// {share} the program's shared files). "after" is what the start leaves: "as it was" (nothing below the
// workspace's parent added, changed or removed), "recorded" (the record of checksums written, nothing else),
// or "laid out" (the workspace laid out in the folder the
// user made, or in a new one, and only the leftovers of interrupted layouts gone beside it).
void WorkspaceTest::checkedAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");
    const QString other = "укажите в переменной ORVANE_HOME другую папку";
    const QString setUp = "\nЗапишите их командой\nbash {share}/scripts/setup-jpl.sh {ws}/JPL";
    const QString notWritable = "В рабочую папку программы\n{ws}\nнельзя записывать.\nРазрешите запись в неё или " + other + ".";
    QTest::newRow("a workspace that is fine") << "fine" << "" << "as it was";
    QTest::newRow("a file") << "file"
                            << "На месте рабочей папки программы\n{ws}\nнаходится файл.\nУберите его или " + other +
                                   ": новую или пустую папку программа заполнит при запуске."
                            << "as it was";
    QTest::newRow("a path below a file") << "below a file"
                                         << "Не могу создать рабочую папку\n{ws}\nПроверьте путь к ней и права на запись или " +
                                                other + "."
                                         << "as it was";
    QTest::newRow("a read-only workspace") << "read-only" << notWritable << "as it was";
    QTest::newRow("an empty read-only folder") << "empty read-only" << notWritable << "as it was";
    QTest::newRow("an unreadable workspace") << "unreadable"
                                             << "Рабочая папка программы\n{ws}\nзакрыта для чтения.\nРазрешите чтение и "
                                                "запись в неё или " + other + "."
                                             << "as it was";
    QTest::newRow("a folder of unrelated files")
        << "unrelated"
        << "Папка\n{ws}\nне рабочая папка программы: в ней нет ни одной из папок программы (\\Dat, \\Plan0, \\JPL и "
           "других).\nУкажите в переменной ORVANE_HOME другую папку: новую или пустую папку программа заполнит при запуске."
        << "as it was";
    QTest::newRow("missing folders") << "missing folders"
                                     << "В рабочей папке программы\n{ws}\nнет папок \\Plan3, \\Tab\\Plan2.\nСкопируйте их "
                                        "из папки\n{share}/data"
                                     << "as it was";
    QTest::newRow("a missing JPL folder") << "no JPL" << "В рабочей папке программы\n{ws}\nнет папки \\JPL с файлами DE405." + setUp
                                          << "as it was";
    QTest::newRow("missing DE405 files") << "no DE405"
                                         << "В папке\n{ws}/JPL\nнет файлов DE405: header.405, ascp2040.405." + setUp
                                         << "as it was";
    QString one = "В папке\n{ws}/JPL\nнет файла DE405 ascp1960.405." + setUp;
    one.replace("Запишите их", "Запишите его");
    QTest::newRow("an empty DE405 file") << "empty DE405 file" << one << "as it was";
    // A damaged DE405 file: cut short, overwritten, one of another year's; said with the remedy, in the one
    // message with whatever else is wrong.
    const QString remove = "\nУдалите его и запишите заново командой\nbash {share}/scripts/setup-jpl.sh {ws}/JPL";
    QTest::newRow("a DE405 file cut to half its size") << "half ascp2000"
                                                       << "В папке\n{ws}/JPL\nповреждён файл DE405 ascp2000.405." + remove
                                                       << "as it was";
    QTest::newRow("a DE405 file of zeros") << "zeros ascp2000"
                                           << "В папке\n{ws}/JPL\nповреждён файл DE405 ascp2000.405." + remove
                                           << "as it was";
    QString two = "В папке\n{ws}/JPL\nповреждены файлы DE405: ascp1980.405, ascp2040.405." + remove;
    two.replace("Удалите его", "Удалите их");
    QTest::newRow("two DE405 files a record short") << "short ascp1980 ascp2040" << two << "as it was";
    // A file changed since the set-up wrote it, as its record of checksums tells, and a header of zeros: the
    // same; a file without a record is judged as whole or not.
    QTest::newRow("a recorded workspace that is fine") << "recorded" << "" << "as it was";
    QTest::newRow("a recorded DE405 file with a digit changed")
        << "recorded, digit ascp2000" << "В папке\n{ws}/JPL\nповреждён файл DE405 ascp2000.405." + remove << "as it was";
    // Without the record (a workspace laid out before the set-up wrote one, or the record lost): the set-up's
    // files compared with those it writes again; the record written when they agree, a file that differs named.
    // Without the package the files are judged by their form, and the start says so.
    QTest::newRow("a DE405 file with a digit changed, no record")
        << "unrecorded, digit ascp2000" << "В папке\n{ws}/JPL\nповреждён файл DE405 ascp2000.405." + remove << "as it was";
    QTest::newRow("a header with a digit changed, no record")
        << "unrecorded, digit header" << "В папке\n{ws}/JPL\nповреждён файл DE405 header.405." + remove << "as it was";
    QTest::newRow("files as the set-up writes them, no record") << "unrecorded" << "" << "recorded";
    QTest::newRow("files missing, the others as the set-up writes them, no record")
        << "unrecorded, no DE405" << "В папке\n{ws}/JPL\nнет файлов DE405: header.405, ascp2040.405." + setUp << "recorded";
    const QString unchecked = "В папке\n{ws}/JPL\nнет записи контрольных сумм файлов DE405 (de405.sfv): файлы проверены "
                              "только по размеру, первой и последней записям, а сверить их байт в байт нельзя: ";
    QTest::newRow("no record, the package not installed")
        << "unrecorded, no package, digit ascp2000"
        << unchecked + "пакет casacore-data-jpl-de405 с python3-casacore не установлен.\nУстановите их: следующий "
                       "запуск сверит файлы и запишет их контрольные суммы."
        << "as it was";
    QTest::newRow("no record, the set-up failing")
        << "unrecorded, set-up fails"
        << unchecked + "не удалось получить их заново из пакета casacore-data-jpl-de405 (что помешало, сказано в выводе "
                       "программы)."
        << "as it was";
    QTest::newRow("a header of zeros") << "zeros header" << "В папке\n{ws}/JPL\nповреждён файл DE405 header.405." + remove
                                       << "as it was";
    QString headerAndFile = "В папке\n{ws}/JPL\nповреждены файлы DE405: header.405, ascp2000.405." + remove;
    headerAndFile.replace("Удалите его", "Удалите их");
    QTest::newRow("a recorded header of zeros and a file with a digit changed")
        << "recorded, zeros header, digit ascp2000" << headerAndFile << "as it was";
    QString swapped = "В папке\n{ws}/JPL\nповреждены файлы DE405: ascp2000.405, ascp2020.405." + remove;
    swapped.replace("Удалите его", "Удалите их");
    QTest::newRow("two recorded files of one size swapped") << "recorded, swapped ascp2000 ascp2020" << swapped << "as it was";
    QTest::newRow("a whole file of another year") << "own ascp1900" << "" << "as it was";
    QTest::newRow("a damaged file of another year")
        << "junk ascp1900"
        << "В папке\n{ws}/JPL\nповреждён файл DE405 ascp1900.405.\nЗамените его файлом эфемерид JPL DE405 того же имени."
        << "as it was";
    QString missingAndHalf = "В папке\n{ws}/JPL\nнет файлов DE405: header.405, ascp2040.405." + setUp +
                             "\n\nВ папке\n{ws}/JPL\nповреждён файл DE405 ascp2000.405." + remove;
    QTest::newRow("missing DE405 files and a damaged one") << "no DE405, half ascp2000" << missingAndHalf << "as it was";
    QTest::newRow("a folder and the DE405 files missing")
        << "no Risunki, no DE405"
        << "В рабочей папке программы\n{ws}\nнет папки \\Risunki.\nСкопируйте её из папки\n{share}/data\n\n"
           "В папке\n{ws}/JPL\nнет файлов DE405: header.405, ascp1960.405, ascp1980.405, ascp2000.405, ascp2020.405, "
           "ascp2040.405." + setUp
        << "as it was";
    QString quoted = "В рабочей папке программы\n{ws}\nнет папки \\JPL с файлами DE405." + setUp;
    quoted.replace("{ws}/JPL", "'{ws}/JPL'");
    QTest::newRow("a path with a blank, no JPL folder") << "blank, no JPL" << quoted << "as it was";
    QTest::newRow("leftovers of an interrupted layout beside a new workspace") << "leftovers beside" << "" << "laid out";
    QTest::newRow("an interrupted layout inside the workspace") << "leftovers inside" << "" << "laid out";
}

void WorkspaceTest::checkedAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(QString, after);
    const QString shared = root_.path() + "/share", home = root_.path() + "/home";
    QVERIFY(makeProgramShared(shared));
    setSharedFolder(shared);
    QVERIFY(QDir().mkpath(home));
    QString ws = home + (kind.startsWith("blank") ? "/my Orvane" : "/Orvane");
    const bool fine = kind != "file" && kind != "below a file" && kind != "empty read-only" && kind != "unrelated" &&
                      !kind.startsWith("leftovers");
    if (fine)
        QVERIFY(makeFineWorkspace(ws, shared));
    if (kind == "file")
        QVERIFY(writeAll(ws, "a file\n"));
    if (kind == "below a file") {
        QVERIFY(writeAll(home + "/notes", "a file\n"));
        ws = home + "/notes/Orvane";
    }
    if (kind == "unrelated") {
        QVERIFY(writeAll(ws + "/letter.txt", "Dear\n"));
        QVERIFY(writeAll(ws + "/photos/sea.jpg", "JFIF"));
    }
    if (kind == "missing folders")
        QVERIFY(QDir(ws + "/Plan3").removeRecursively() && QDir(ws + "/Tab/Plan2").removeRecursively());
    if (kind.endsWith("no JPL"))
        QVERIFY(QDir(ws + "/JPL").removeRecursively());
    if (kind.contains("no DE405") && !kind.contains("Risunki"))
        QVERIFY(QFile::remove(ws + "/JPL/header.405") && QFile::remove(ws + "/JPL/ascp2040.405"));
    if (kind.contains("half ascp2000")) {
        const QByteArray whole = readAll(ws + "/JPL/ascp2000.405");
        QVERIFY(writeAll(ws + "/JPL/ascp2000.405", whole.left(whole.size() / 2)));
    }
    if (kind.contains("zeros ascp2000"))
        QVERIFY(writeAll(ws + "/JPL/ascp2000.405", QByteArray(readAll(ws + "/JPL/ascp2000.405").size(), '\0')));
    for (const char* f : {"ascp1980", "ascp2040"})
        if (kind.startsWith("short") && kind.contains(f)) {
            const QString path = ws + "/JPL/" + f + ".405";
            const QByteArray whole = readAll(path);
            QVERIFY(writeAll(path, whole.left(whole.size() / 230 * 229)));
        }
    if (kind.startsWith("recorded")) {
        QByteArray record;
        for (const char* f : kDe405)
            record += QByteArray::fromStdString(ChecksumLine(f, readAll(ws + "/JPL/" + f).toStdString()));
        QVERIFY(writeAll(ws + "/JPL/de405.sfv", record));
    }
    if (kind.contains("digit ascp2000")) {
        // A coefficient of a record in the middle: the size and the first and last records stay.
        QByteArray bytes = readAll(ws + "/JPL/ascp2000.405");
        bytes[bytes.indexOf("0 0 0\r\n", bytes.size() / 2)] = '7';
        QVERIFY(writeAll(ws + "/JPL/ascp2000.405", bytes));
    }
    if (kind.contains("digit header")) {
        QByteArray bytes = readAll(ws + "/JPL/header.405");
        bytes[bytes.indexOf("2036")] = '3';
        QVERIFY(writeAll(ws + "/JPL/header.405", bytes));
    }
    if (kind.startsWith("unrecorded"))
        QVERIFY(QFile::remove(ws + "/JPL/de405.sfv"));
    if (kind.contains("no package"))
        QVERIFY(writeAll(shared + "/scripts/setup-jpl.sh", "echo python3-casacore is not importable >&2; exit 3\n"));
    if (kind.contains("set-up fails"))
        QVERIFY(writeAll(shared + "/scripts/setup-jpl.sh", "echo the table is damaged >&2; exit 1\n"));
    if (kind.contains("zeros header"))
        QVERIFY(writeAll(ws + "/JPL/header.405", QByteArray(readAll(ws + "/JPL/header.405").size(), '\0')));
    if (kind.contains("swapped ascp2000 ascp2020")) {
        const QByteArray in2000 = readAll(ws + "/JPL/ascp2000.405");
        QVERIFY(writeAll(ws + "/JPL/ascp2000.405", readAll(ws + "/JPL/ascp2020.405")));
        QVERIFY(writeAll(ws + "/JPL/ascp2020.405", in2000));
    }
    if (kind == "own ascp1900")
        QVERIFY(writeAll(ws + "/JPL/ascp1900.405", de405File("ascp1900.405")));
    if (kind == "junk ascp1900")
        QVERIFY(writeAll(ws + "/JPL/ascp1900.405", de405File("ascp1900.405").left(1000)));
    if (kind == "empty DE405 file")
        QVERIFY(writeAll(ws + "/JPL/ascp1960.405", ""));
    if (kind == "no Risunki, no DE405") {
        QVERIFY(QDir(ws + "/Risunki").removeRecursively());
        for (const char* f : kDe405)
            QVERIFY(QFile::remove(ws + "/JPL/" + f));
    }
    if (kind == "empty read-only")
        QVERIFY(QDir().mkpath(ws));
    if (kind == "unreadable") {
        QVERIFY(QFile::setPermissions(ws, QFile::WriteOwner | QFile::ExeOwner));
        if (::access(QFile::encodeName(ws).constData(), R_OK) == 0)
            QSKIP("this user may read any folder");
    }
    if (kind == "read-only" || kind == "empty read-only") {
        QVERIFY(QFile::setPermissions(ws, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
        if (mayWrite(ws)) {
            // This user writes into any folder (root): the permission check cannot fail.
            if (kind != "empty read-only")
                QSKIP("this user may write into a read-only folder");
            message.clear();  // its empty folder is laid out, and stays the one the user made
            after = "laid out";
        }
    }
    if (kind == "leftovers beside") {
        // An interrupted layout of an earlier version: the tree half made beside, open to its owner alone.
        const QString left = home + "/.Orvane-q7RT2k";
        QVERIFY(writeAll(left + "/Dat/dL1.dat", "coefficients\r\n") && QDir().mkpath(left + "/Arhiv"));
        QVERIFY(writeAll(left + "/JPL/.de405.Ab3dE9/ascp1960.405", QByteArray(4096, 'x')));
        QVERIFY(QFile::setPermissions(left, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Not its leftovers: the user's own folders with names like a layout's.
        QVERIFY(writeAll(home + "/.Orvane-backup/Dat/Orvane1.dat", "mine"));
        QVERIFY(writeAll(home + "/.Orvane-Zz9zz9/notes.txt", "mine"));
        QVERIFY(QFile::setPermissions(home + "/.Orvane-Zz9zz9", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    if (kind == "leftovers inside") {
        // A layout killed while the DE405 set-up ran: the workspace holds the hidden layout folder alone.
        const QString left = ws + "/.Orvane-Hk2Lm0";
        QVERIFY(writeAll(left + "/Dat/dL1.dat", "coefficients\r\n"));
        QVERIFY(writeAll(left + "/JPL/.de405.Ab3dE9/ascp1960.405", QByteArray(4096, 'x')));
        QVERIFY(writeKilledLock(left + "/.layout.lock"));
        QVERIFY(QDir().mkpath(ws + "/.Orvane-Pq8Rs1"));  // one killed before it took its lock
    }
    const QStringList treeBefore = tree(home);
    const QString folderBefore = identity(ws), changedBefore = changed(ws), homeChangedBefore = changed(home);

    message.replace("{ws}", ws).replace("{share}", shared);
    const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message + " | Orvane7"};
    QCOMPARE(start(ws), expected);
    QCOMPARE(start(ws), expected);  // and the same at every start

    if (kind != "below a file" && !kind.startsWith("leftovers beside"))
        QCOMPARE(identity(ws), folderBefore);  // never a folder in place of the user's
    if (after == "recorded") {
        // The record of the files the set-up writes that are there, and nothing else.
        QStringList names, withRecord = treeBefore;
        for (const char* f : kDe405)
            if (QFile::exists(ws + "/JPL/" + f))
                names << f;
        QCOMPARE(readAll(ws + "/JPL/de405.sfv"), setUpRecord(ws + "/JPL", names));
        withRecord << QFileInfo(ws).fileName() + "/JPL/de405.sfv";
        withRecord.sort();
        QCOMPARE(tree(home), withRecord);
        QCOMPARE(changed(ws), changedBefore);
        return;
    }
    if (after == "as it was") {
        QCOMPARE(tree(home), treeBefore);
        QCOMPARE(changed(ws), changedBefore);
        QCOMPARE(changed(home), homeChangedBefore);
        return;
    }
    QCOMPARE(tree(ws), laidOutTree(shared));
    QStringList beside{QFileInfo(ws).fileName()};
    if (kind == "leftovers beside")
        beside << ".Orvane-backup" << ".Orvane-Zz9zz9";
    beside.sort();
    QStringList left = QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, beside);
    if (kind == "leftovers beside") {
        QCOMPARE(readAll(home + "/.Orvane-backup/Dat/Orvane1.dat"), QByteArray("mine"));
        QCOMPARE(readAll(home + "/.Orvane-Zz9zz9/notes.txt"), QByteArray("mine"));
    }
}

// The set-up records the checksum of every file it writes as it lays out a new workspace, and when it fills
// in a missing file later, keeping the lines of the others; a file changed since is named at the start.
void WorkspaceTest::setUpRecordsChecksums()
{
    const QString shared = root_.path() + "/share", ws = root_.path() + "/home/Orvane", jpl = ws + "/JPL";
    QVERIFY(makeProgramShared(shared) && useProgramSetUp(shared));
    setSharedFolder(shared);
    QCOMPARE(start(ws), QStringList());
    QByteArray record = "; CRC-32 of the DE405 files as scripts/setup-jpl.sh wrote them\r\n";
    for (const char* f : kDe405)
        record += QByteArray::fromStdString(ChecksumLine(f, de405File(f).toStdString()));
    QCOMPARE(readAll(jpl + "/de405.sfv"), record);

    // A digit changed in the middle of a file: its size and its first and last records stay.
    QByteArray changed = de405File("ascp1960.405");
    changed[changed.indexOf("0 0 0\r\n", changed.size() / 2)] = '7';
    QVERIFY(writeAll(jpl + "/ascp1960.405", changed));
    const QString setUp = "bash " + shared + "/scripts/setup-jpl.sh " + jpl;
    QCOMPARE(start(ws), QStringList{"В папке\n" + jpl + "\nповреждён файл DE405 ascp1960.405.\nУдалите его и запишите "
                                                        "заново командой\n" + setUp + " | Orvane7"});

    // Removed and written again as the message says; the line of a file the set-up leaves stays.
    QVERIFY(QFile::remove(jpl + "/ascp1960.405"));
    QVERIFY(writeAll(jpl + "/de405.sfv", readAll(jpl + "/de405.sfv") + "ascp1900.405 0123ABCD\r\n"));
    QProcess script;
    script.start("bash", {shared + "/scripts/setup-jpl.sh", jpl});
    QVERIFY(script.waitForFinished() && script.exitCode() == 0);
    const QByteArray line1960 = QByteArray::fromStdString(ChecksumLine("ascp1960.405", de405File("ascp1960.405").toStdString()));
    QCOMPARE(readAll(jpl + "/de405.sfv"), QByteArray(record).replace(line1960, "") + "ascp1900.405 0123ABCD\r\n" + line1960);
    QCOMPARE(start(ws), QStringList());
}

// A JPL folder without the record of checksums and a damaged set-up file, put right as the message says
// (removed, the set-up run again): the record the set-up writes then lists every file of the set-up, so a
// file damaged later is still told, whether a start named the damaged file first or the user ran the set-up
// at once.
void WorkspaceTest::recordCoversEveryFile_data()
{
    QTest::addColumn<QString>("damage");  // what the damaged file ascp2000.405 holds: "digit", "half", "removed"
    QTest::addColumn<bool>("startFirst");  // a start tells it before the set-up is run
    QTest::newRow("a digit changed, told at a start") << "digit" << true;
    QTest::newRow("cut to half its size, told at a start") << "half" << true;
    QTest::newRow("removed, the set-up run at once") << "removed" << false;
}

void WorkspaceTest::recordCoversEveryFile()
{
    QFETCH(QString, damage);
    QFETCH(bool, startFirst);
    const QString shared = root_.path() + "/share", ws = root_.path() + "/home/Orvane", jpl = ws + "/JPL";
    QVERIFY(makeProgramShared(shared) && useProgramSetUp(shared));
    setSharedFolder(shared);
    QVERIFY(QDir().mkpath(root_.path() + "/home") && makeFineWorkspace(ws, shared));
    QVERIFY(QFile::remove(jpl + "/de405.sfv"));
    QByteArray bytes = readAll(jpl + "/ascp2000.405");
    if (damage == "digit")
        bytes[bytes.indexOf("0 0 0\r\n", bytes.size() / 2)] = '7';
    if (damage == "half")
        bytes = bytes.left(bytes.size() / 2);
    QVERIFY(damage == "removed" ? QFile::remove(jpl + "/ascp2000.405") : writeAll(jpl + "/ascp2000.405", bytes));
    const QString setUp = "bash " + shared + "/scripts/setup-jpl.sh " + jpl;
    const QString remedy = "\nУдалите его и запишите заново командой\n" + setUp + " | Orvane7";
    if (startFirst)
        QCOMPARE(start(ws), QStringList{"В папке\n" + jpl + "\nповреждён файл DE405 ascp2000.405." + remedy});

    QFile::remove(jpl + "/ascp2000.405");
    QProcess script;
    script.start("bash", {shared + "/scripts/setup-jpl.sh", jpl});
    QVERIFY(script.waitForFinished(-1) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0);
    QStringList names;
    for (const char* f : kDe405)
        names << f;
    // A line a file, in whatever order (the lines a start wrote first, then the one the set-up added).
    auto lines = [](const QByteArray& record) {
        QList<QByteArray> l = record.split('\n');
        std::sort(l.begin(), l.end());
        return l;
    };
    QCOMPARE(lines(readAll(jpl + "/de405.sfv")), lines(setUpRecord(jpl, names)));
    QCOMPARE(start(ws), QStringList());

    // Another file damaged later, its size and its first and last records as they were.
    QByteArray other = readAll(jpl + "/ascp1960.405");
    other[other.indexOf("0 0 0\r\n", other.size() / 2)] = '7';
    QVERIFY(writeAll(jpl + "/ascp1960.405", other));
    QCOMPARE(start(ws), QStringList{"В папке\n" + jpl + "\nповреждён файл DE405 ascp1960.405." + remedy});
}

// A start that runs the set-up (seconds) shows a small window saying what it does while the set-up runs; a
// start that does not run it shows none. The window is looked for whenever events are processed.
void WorkspaceTest::setUpShown_data()
{
    QTest::addColumn<QString>("kind");  // "new", "recorded", "unrecorded"
    QTest::addColumn<QString>("shown");
    QTest::newRow("a new workspace laid out") << "new" << "Запись файлов DE405…";
    QTest::newRow("a workspace with the record") << "recorded" << "";
    QTest::newRow("a workspace without the record") << "unrecorded" << "Проверка файлов DE405…";
}

void WorkspaceTest::setUpShown()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    const QString shared = root_.path() + "/share", ws = root_.path() + "/home/Orvane";
    QVERIFY(makeProgramShared(shared));
    setSharedFolder(shared);
    if (kind != "new")
        QVERIFY(QDir().mkpath(root_.path() + "/home") && makeFineWorkspace(ws, shared));
    if (kind == "unrecorded")
        QVERIFY(QFile::remove(ws + "/JPL/de405.sfv"));
    QStringList seen;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (const auto* label = qobject_cast<QLabel*>(w);
                label && label->objectName() == "de405SetUpNotice" && label->isVisible() && !seen.contains(label->text()))
                seen << label->text();
    });
    look.start(0);
    QCOMPARE(start(ws), QStringList());
    look.stop();
    QCOMPARE(seen, shown.isEmpty() ? QStringList() : QStringList{shown});
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(w->objectName() != "de405SetUpNotice");  // gone once the set-up ended
}

// How the set-up ended, when it did not end well, is said in the program's output, and the start's message
// says which of the two it was: the package not installed, or another failure.
void WorkspaceTest::setUpEnds_data()
{
    QTest::addColumn<QByteArray>("script");  // the set-up; empty: no bash to start it with
    QTest::addColumn<QString>("output");     // a pattern of the line in the program's output
    QTest::addColumn<bool>("notInstalled");
    QTest::newRow("the package not installed") << QByteArray("echo no table >&2; exit 3\n")
                                               << "ended with exit status 3$" << true;
    QTest::newRow("another exit status") << QByteArray("exit 1\n") << "ended with exit status 1$" << false;
    QTest::newRow("crashed") << QByteArray("kill -KILL $$\n") << "ended abnormally: " << false;
    QTest::newRow("not started") << QByteArray() << "did not start: " << false;
}

void WorkspaceTest::setUpEnds()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, output);
    QFETCH(bool, notInstalled);
    const QString shared = root_.path() + "/share", ws = root_.path() + "/home/Orvane", jpl = ws + "/JPL";
    QVERIFY(makeProgramShared(shared));
    setSharedFolder(shared);
    QVERIFY(QDir().mkpath(root_.path() + "/home") && makeFineWorkspace(ws, shared));
    QVERIFY(QFile::remove(jpl + "/de405.sfv"));
    QVERIFY(writeAll(shared + "/scripts/setup-jpl.sh", script.isEmpty() ? QByteArray("exit 0\n") : script));
    const QByteArray path = qgetenv("PATH");
    if (script.isEmpty())
        qputenv("PATH", QFile::encodeName(root_.path() + "/no-programs"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Orvane: the DE405 set-up \\(bash " +
                                            QRegularExpression::escape(shared + "/scripts/setup-jpl.sh") + "\\) " + output));
    const QStringList said = start(ws);
    qputenv("PATH", path);
    const QString cause = notInstalled ? "пакет casacore-data-jpl-de405 с python3-casacore не установлен.\nУстановите их: "
                                         "следующий запуск сверит файлы и запишет их контрольные суммы."
                                       : "не удалось получить их заново из пакета casacore-data-jpl-de405 (что помешало, "
                                         "сказано в выводе программы).";
    QCOMPARE(said, QStringList{"В папке\n" + jpl + "\nнет записи контрольных сумм файлов DE405 (de405.sfv): файлы "
                                                   "проверены только по размеру, первой и последней записям, а сверить "
                                                   "их байт в байт нельзя: " + cause + " | Orvane7"});
    QVERIFY(!QFile::exists(jpl + "/de405.sfv"));
}

// A workspace of the real DE405 files without the record of checksums, with the program's own set-up and
// converter and the package they read: a digit changed in a coefficient is named at the start (the size and
// the first and last records stay, as the form checks see them), and once the file is whole again the start
// writes the record that the set-up writes. The converter tells a missing package by its exit status.
void WorkspaceTest::recordMadeFromThePackage()
{
    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    const QString built = QString::fromLocal8Bit(env && *env ? env : ORVANE_PROGRAM_DIR) + "/JPL";
    for (const char* f : kDe405)
        if (!QFile::exists(built + "/" + f))
            QSKIP("no DE405 files in the build (scripts/setup-jpl.sh)");
    if (!QFileInfo("/usr/share/casacore/data/ephemerides/DE405").isDir() || !QFile::exists("/usr/bin/python3"))
        QSKIP("casacore-data-jpl-de405 is not installed");
    const QString shared = root_.path() + "/share", ws = root_.path() + "/home/Orvane", jpl = ws + "/JPL";
    const QString converter = shared + "/tools/de405_to_ascii.py";
    QVERIFY(makeProgramShared(shared) && useProgramSetUp(shared));
    QVERIFY(QFile::remove(converter) && QFile::copy(ORVANE_SOURCE_DATA_DIR "/../tools/de405_to_ascii.py", converter));
    setSharedFolder(shared);

    QProcess noTable;
    noTable.start("/usr/bin/python3", {converter, root_.path() + "/out", root_.path() + "/no-table"});
    QVERIFY(noTable.waitForFinished(-1));
    QCOMPARE(noTable.exitCode(), 3);

    std::error_code ec;
    QVERIFY(QDir().mkpath(ws));
    fs::copy(QFile::encodeName(shared + "/data").toStdString(), QFile::encodeName(ws).toStdString(),
             fs::copy_options::recursive, ec);
    QVERIFY(!ec);
    for (const char* f : kDe405)
        QVERIFY(QFile::copy(built + "/" + f, jpl + "/" + f));
    const QByteArray whole = readAll(jpl + "/ascp2000.405");
    QByteArray changed = whole;
    const qsizetype digit = changed.indexOf("D-", changed.size() / 2) - 3;  // the last digits of a coefficient
    changed[digit] = changed[digit] == '7' ? '8' : '7';
    QVERIFY(writeAll(jpl + "/ascp2000.405", changed));
    const QString setUp = "bash " + shared + "/scripts/setup-jpl.sh " + jpl;
    QCOMPARE(start(ws), QStringList{"В папке\n" + jpl + "\nповреждён файл DE405 ascp2000.405.\nУдалите его и запишите "
                                                        "заново командой\n" + setUp + " | Orvane7"});
    QVERIFY(!QFile::exists(jpl + "/de405.sfv"));

    QVERIFY(writeAll(jpl + "/ascp2000.405", whole));
    QCOMPARE(start(ws), QStringList());
    QStringList names;
    for (const char* f : kDe405)
        names << f;
    QCOMPARE(readAll(jpl + "/de405.sfv"), setUpRecord(jpl, names));
    QCOMPARE(start(ws), QStringList());
}

QTEST_MAIN(WorkspaceTest)
#include "workspace_test.moc"
