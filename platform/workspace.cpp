#include "platform/workspace.h"

#include "core/de405.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The DE405 files that scripts/setup-jpl.sh writes (its list `files`).
const char* const kDe405Files[] = {"header.405",   "ascp1960.405", "ascp1980.405",
                                   "ascp2000.405", "ascp2020.405", "ascp2040.405"};

// The lock file of a layout folder, held while the layout goes on.
const QString kLayoutLock = QStringLiteral(".layout.lock");
// A lock whose start cannot be asked (a lock written on another machine of a shared home folder) counts as
// left by an interrupted layout after kLayoutLockStale; a layout takes seconds. A start waits at most
// kLayoutWait for a layout that another start has under way.
constexpr std::chrono::minutes kLayoutLockStale{10};
constexpr std::chrono::minutes kLayoutWait{1};

const QString kOther = QStringLiteral("укажите в переменной ORVANE_HOME другую папку");
const QString kNewOrEmpty = QStringLiteral(": новую или пустую папку программа заполнит при запуске.");

fs::path fsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

// A path as a shell word: quoted when it holds anything but plain path characters.
QString shellWord(const QString& path)
{
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_./+,:=@%~-]+")));
    if (plain.match(path).hasMatch())
        return path;
    QString quoted = path;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// What this user may do in a folder, as the system answers (the owner's rights, a read-only file system,
// root's rights over any folder).
bool mayRead(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), R_OK | X_OK) == 0; }
bool mayWrite(const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0; }

// The hidden layout folders of workspace `name` in `folder`: .<name>-XXXXXX.
QStringList layoutFolders(const QString& folder, const QString& name)
{
    QStringList found;
    const QString prefix = u'.' + name + u'-';
    for (const QString& entry : QDir(folder).entryList({prefix + QStringLiteral("??????")},
                                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        bool plain = true;
        for (const QChar c : QStringView(entry).mid(prefix.size()))
            plain = plain && c.isLetterOrNumber() && c.unicode() < 128;
        if (plain)
            found << folder + u'/' + entry;
    }
    return found;
}

// Removes the layout folders inside the workspace that an interrupted layout left: one with the lock file
// once no start holds it (waiting a while when one does), one without it when it is empty (a layout
// interrupted before it took its lock).
void removeLeftoversInside(const QString& workspace, const QString& name)
{
    for (const QString& path : layoutFolders(workspace, name)) {
        const QString lockPath = path + u'/' + kLayoutLock;
        if (!QFileInfo(lockPath).exists()) {
            QDir().rmdir(path);
            continue;
        }
        QLockFile lock(lockPath);
        lock.setStaleLockTime(kLayoutLockStale);
        if (!lock.tryLock(kLayoutWait))
            continue;  // still under way, or ended and its folder gone with it
        lock.unlock();
        QDir(path).removeRecursively();
    }
}

// Removes the layout folders beside the workspace that an interrupted layout of an earlier version left (it
// made the tree there and renamed it into place): a folder open to its owner alone, as such a layout made
// it, that holds nothing but folders and files of the template's top level `source`.
void removeLeftoversBeside(const QString& workspace, const QString& name, const QString& source)
{
    const QStringList top = QDir(source).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (top.isEmpty())
        return;
    for (const QString& path : layoutFolders(QFileInfo(workspace).absolutePath(), name)) {
        std::error_code ec;
        if (fs::symlink_status(fsPath(path), ec).permissions() != fs::perms::owner_all || ec)
            continue;
        bool layout = true;
        for (const QString& entry : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            layout = layout && top.contains(entry);
        if (layout)
            QDir(path).removeRecursively();
    }
}

// The template copied into `to` (an existing empty folder): every folder, every file writable by its owner.
bool copyTemplate(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    for (fs::recursive_directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / fs::relative(it->path(), from, ec);
        if (ec)
            return false;
        if (it->is_directory(ec)) {
            fs::create_directory(target, ec);
        } else {
            fs::copy_file(it->path(), target, ec);
            if (!ec)
                fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        }
        if (ec)
            return false;
    }
    return !ec;
}

// How a run of the DE405 set-up ended.
enum class SetUp { Done, NotInstalled, Failed };

// The exit status of the set-up when the package it converts from is not installed (tools/de405_to_ascii.py);
// 127: bash found no python3 to run it with.
constexpr int kSetUpNotInstalled = 3;
constexpr int kNoInterpreter = 127;

// The shared set-up script run for the JPL folder `jpl`, and how it ended. Its messages go to the program's
// output, and so does what ended it when it did not start, crashed or exited with another status than 0.
// It converts the package, seconds: while it runs, a program with windows shows `notice` in a small window
// of its own, its events processed so that it paints.
SetUp runSetUp(const QString& shared, const QString& jpl, const QString& notice)
{
    std::unique_ptr<QLabel> shown;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        shown = std::make_unique<QLabel>(notice);
        shown->setObjectName(QStringLiteral("de405SetUpNotice"));
        shown->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
        shown->setWindowTitle(QStringLiteral("Orvane7"));
        shown->setMargin(2 * shown->fontMetrics().height());
        shown->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            shown->move(screen->availableGeometry().center() - shown->rect().center());
        shown->show();
        QCoreApplication::processEvents();
    }
    const QString script = shared + QStringLiteral("/scripts/setup-jpl.sh");
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QStringLiteral("bash"), {script, jpl});
    while (run.state() != QProcess::NotRunning && !run.waitForFinished(shown ? 50 : -1))
        if (shown)
            QCoreApplication::processEvents();
    if (run.error() == QProcess::FailedToStart) {
        qWarning("Orvane: the DE405 set-up (bash %s) did not start: %s", qPrintable(script),
                 qPrintable(run.errorString()));
        return SetUp::Failed;
    }
    if (run.exitStatus() == QProcess::CrashExit) {
        qWarning("Orvane: the DE405 set-up (bash %s) ended abnormally: %s", qPrintable(script),
                 qPrintable(run.errorString()));
        return SetUp::Failed;
    }
    if (run.exitCode() == 0)
        return SetUp::Done;
    qWarning("Orvane: the DE405 set-up (bash %s) ended with exit status %d", qPrintable(script), run.exitCode());
    return run.exitCode() == kSetUpNotInstalled || run.exitCode() == kNoInterpreter ? SetUp::NotInstalled
                                                                                    : SetUp::Failed;
}

// Whether two files hold the same bytes.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 kChunk = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray ca = fa.read(kChunk), cb = fb.read(kChunk);
        if (ca.isEmpty() || ca != cb)
            return false;
    }
    return fb.atEnd();
}

enum class Rederived { Recorded, Differ, NotInstalled, Failed, NotWritten };

// The record of checksums of the JPL folder `jpl`, where it has none, for the set-up's files `names` there: the
// set-up run once more into a folder outside the workspace, and each of `names` compared byte for byte with
// the file it writes. When they all agree, the record is written as the set-up writes it, with the lines of
// `names` taken from the record the set-up wrote beside the files it derived (a file the folder lacks gets
// its line when the set-up writes it); the files that differ are put in `differ` and nothing is written. The
// record is the one file this writes into the workspace.
Rederived recordWhereMissing(const QString& shared, const QString& jpl, const QStringList& names, QStringList& differ)
{
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return Rederived::Failed;
    const QString derived = scratch.path() + QStringLiteral("/JPL");
    qInfo("Orvane: %s has no record of checksums; its DE405 files are compared with those the set-up writes",
          qPrintable(jpl));
    const SetUp run = runSetUp(shared, derived, QStringLiteral("Проверка файлов DE405…"));
    if (run != SetUp::Done)
        return run == SetUp::NotInstalled ? Rederived::NotInstalled : Rederived::Failed;
    for (const QString& name : names)
        if (!sameBytes(jpl + u'/' + name, derived + u'/' + name))
            differ << name;
    if (!differ.isEmpty())
        return Rederived::Differ;
    // The set-up's own record of what it derived: its comment, then the lines of `names`, in their order.
    QFile written(derived + u'/' + QLatin1String(JplChecksumsName));
    if (!written.open(QIODevice::ReadOnly))
        return Rederived::Failed;
    const QList<QByteArray> lines = written.readAll().split('\n');
    QByteArray record;
    for (const QByteArray& line : lines)
        if (line.startsWith(';'))
            record += line.trimmed() + "\r\n";
    for (const QString& name : names) {
        const QByteArray key = name.toLatin1() + ' ';
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QByteArray& l) { return l.startsWith(key); });
        if (line == lines.end())
            return Rederived::Failed;
        record += line->trimmed() + "\r\n";
    }
    return WriteWholeFile(jpl + u'/' + QLatin1String(JplChecksumsName), record) ? Rederived::Recorded
                                                                                 : Rederived::NotWritten;
}

enum class Layout { Done, NoDe405, Failed };

// Lays out the empty folder `workspace` from the template `source` in a layout folder inside it.
Layout layOut(const QString& workspace, const QString& shared, const QString& source)
{
    qInfo("Orvane: laying out the new workspace %s from %s", qPrintable(workspace), qPrintable(shared));
    QTemporaryDir staging(workspace + QStringLiteral("/.") + QFileInfo(workspace).fileName() + QStringLiteral("-XXXXXX"));
    if (!staging.isValid())
        return Layout::Failed;
    QLockFile lock(staging.path() + u'/' + kLayoutLock);
    lock.setStaleLockTime(kLayoutLockStale);
    if (!lock.tryLock(0) || !copyTemplate(fsPath(source), fsPath(staging.path())))
        return Layout::Failed;
    const bool de405 =
        runSetUp(shared, staging.path() + QStringLiteral("/JPL"), QStringLiteral("Запись файлов DE405…")) == SetUp::Done;
    std::error_code ec;
    for (const QString& entry : QDir(staging.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry == kLayoutLock)
            continue;
        fs::rename(fsPath(staging.path() + u'/' + entry), fsPath(workspace + u'/' + entry), ec);
        if (ec)
            return Layout::Failed;
    }
    return de405 ? Layout::Done : Layout::NoDe405;
}

// The folders of the template below `source`, relative, each after the folder that holds it.
QStringList templateFolders(const QString& source)
{
    QStringList folders;
    QDirIterator it(source, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(source).relativeFilePath(it.next());
    folders.sort();
    return folders;
}

// A folder below the workspace as the program names it in its messages: \Tab\Plan2.
QString programName(const QString& relative)
{
    QString name = u'\\' + relative;
    name.replace(u'/', u'\\');
    return name;
}

QString& sharedOverride()
{
    static QString folder;
    return folder;
}

}  // namespace

QString SharedFolder()
{
    if (!sharedOverride().isEmpty())
        return sharedOverride();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVANE_SHARED_FROM_PROGRAM));
}

void setSharedFolder(const QString& folder) { sharedOverride() = folder; }

QString PrepareWorkspace(const QString& folder, const QString& shared)
{
    const QString workspace = QDir::cleanPath(QDir(folder).absolutePath());
    const QString name = QFileInfo(workspace).fileName();
    const QString source = shared + QStringLiteral("/data");
    const QFileInfo info(workspace);
    const bool haveTemplate = QFileInfo(source).isDir();

    if (haveTemplate)
        removeLeftoversBeside(workspace, name, source);
    if (info.isDir() && mayRead(workspace))
        removeLeftoversInside(workspace, name);

    if ((info.exists() && !info.isDir()) || (!info.exists() && info.isSymLink()))
        return QStringLiteral("На месте рабочей папки программы\n") + workspace +
               QStringLiteral("\nнаходится файл.\nУберите его или ") + kOther + kNewOrEmpty;
    const QString cannot = QStringLiteral("Не могу создать рабочую папку\n") + workspace +
                           QStringLiteral("\nПроверьте путь к ней и права на запись или ") + kOther + u'.';
    const bool made = !info.exists();
    if (made && (!haveTemplate || !QDir().mkpath(workspace)))
        return cannot;
    if (!mayRead(workspace))
        return QStringLiteral("Рабочая папка программы\n") + workspace +
               QStringLiteral("\nзакрыта для чтения.\nРазрешите чтение и запись в неё или ") + kOther + u'.';
    const QString notWritable = QStringLiteral("В рабочую папку программы\n") + workspace +
                                QStringLiteral("\nнельзя записывать.\nРазрешите запись в неё или ") + kOther + u'.';
    bool de405Failed = false;
    if (QDir(workspace).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (!mayWrite(workspace))
            return notWritable;
        if (!haveTemplate)
            return cannot;
        const Layout laid = layOut(workspace, shared, source);
        if (laid == Layout::Failed) {
            if (made)
                QDir().rmdir(workspace);  // a failed start leaves no folder of its own
            return cannot;
        }
        de405Failed = laid == Layout::NoDe405;
    }

    QStringList wrong;
    if (haveTemplate) {
        const QStringList folders = templateFolders(source);
        QStringList missing;
        bool anyTop = false;
        for (const QString& f : folders) {
            const bool top = !f.contains(u'/');
            const bool there = QFileInfo(workspace + u'/' + f).isDir();
            anyTop = anyTop || (top && there);
            // JPL goes with the DE405 files below; a folder below a missing one goes with it.
            if (!there && f != QStringLiteral("JPL") && (missing.isEmpty() || !f.startsWith(missing.last() + u'/')))
                missing << f;
        }
        if (!anyTop && !folders.isEmpty())
            return QStringLiteral("Папка\n") + workspace +
                   QStringLiteral("\nне рабочая папка программы: в ней нет ни одной из папок программы (\\Dat, \\Plan0, "
                                  "\\JPL и других).\nУкажите в переменной ORVANE_HOME другую папку") + kNewOrEmpty;
        if (!mayWrite(workspace))
            wrong << notWritable;
        if (!missing.isEmpty()) {
            QStringList names;
            for (const QString& f : missing)
                names << programName(f);
            const bool one = names.size() == 1;
            wrong << QStringLiteral("В рабочей папке программы\n") + workspace +
                         (one ? QStringLiteral("\nнет папки ") : QStringLiteral("\nнет папок ")) + names.join(QStringLiteral(", ")) +
                         (one ? QStringLiteral(".\nСкопируйте её из папки\n") : QStringLiteral(".\nСкопируйте их из папки\n")) +
                         source;
        }
    } else if (!mayWrite(workspace)) {
        wrong << notWritable;
    }

    const QString jpl = workspace + QStringLiteral("/JPL");
    const QString setUp = QStringLiteral("bash ") + shellWord(shared + QStringLiteral("/scripts/setup-jpl.sh")) + u' ' + shellWord(jpl);
    QStringList absent;
    for (const char* f : kDe405Files) {
        const QFileInfo file(jpl + u'/' + QLatin1String(f));
        if (!file.isFile() || file.size() <= 0)
            absent << QLatin1String(f);
    }
    // The header and every ascp file of the folder, those the set-up writes and any other year's put there by
    // hand, sound: as the set-up wrote it where the record of checksums has it, else whole.
    QStringList damaged, damagedOwn;  // of the files the set-up writes; of the others
    if (!de405Failed) {
        static const QRegularExpression ascp(QRegularExpression::anchoredPattern(QStringLiteral("ascp([0-9]{4})\\.405")));
        const QString header = QString::fromLatin1(kDe405Files[0]);
        const QStringList names =
            QStringList{header} + QDir(jpl).entryList({QStringLiteral("ascp*.405")}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            const QRegularExpressionMatch m = ascp.match(name);
            const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
            if ((name != header && !JplIsFileYear(year)) || absent.contains(name) ||
                JplFileSound(fsPath(jpl), QFile::encodeName(name).toStdString()))
                continue;
            (name == header || JplIsConvertedYear(year) ? damaged : damagedOwn) << name;
        }
    }
    // A folder without the record of checksums (laid out before the set-up wrote one, or the record lost): the
    // set-up's files that stand whole are compared with those the set-up writes from the installed package,
    // and the record written when they agree; a file that differs is damaged. Without the package the files
    // are judged by their form alone, as above, and the start says so.
    QString unchecked;
    if (!de405Failed && QFileInfo(jpl).isDir() && !QFileInfo::exists(jpl + u'/' + QLatin1String(JplChecksumsName))) {
        QStringList names;
        for (const char* f : kDe405Files)
            if (!absent.contains(QLatin1String(f)) && !damaged.contains(QLatin1String(f)))
                names << QLatin1String(f);
        QStringList differ;
        const Rederived r = names.isEmpty() ? Rederived::Recorded : recordWhereMissing(shared, jpl, names, differ);
        damaged << differ;
        std::stable_sort(damaged.begin(), damaged.end(), [](const QString& a, const QString& b) {
            return a == QLatin1String(kDe405Files[0]) && b != a;  // the header first, as the set-up lists it
        });
        const QString cause =
            r == Rederived::NotInstalled
                ? QStringLiteral("пакет casacore-data-jpl-de405 с python3-casacore не установлен.\nУстановите их: "
                                 "следующий запуск сверит файлы и запишет их контрольные суммы.")
                : QStringLiteral("не удалось получить их заново из пакета casacore-data-jpl-de405 (что помешало, "
                                 "сказано в выводе программы).");
        if (r == Rederived::NotInstalled || r == Rederived::Failed)
            unchecked = QStringLiteral("В папке\n") + jpl + QStringLiteral("\nнет записи контрольных сумм файлов DE405 (") +
                        QLatin1String(JplChecksumsName) +
                        QStringLiteral("): файлы проверены только по размеру, первой и последней записям, а сверить их "
                                       "байт в байт нельзя: ") +
                        cause;
        if (r == Rederived::NotWritten)
            unchecked = QStringLiteral("Файлы DE405 в папке\n") + jpl +
                        QStringLiteral("\nсовпадают с полученными из пакета casacore-data-jpl-de405, но записать их "
                                       "контрольные суммы в ") +
                        QLatin1String(JplChecksumsName) + QStringLiteral(" не удалось.\nРазрешите запись в эту папку.");
    }
    if (de405Failed)
        wrong << QStringLiteral("Не удалось записать файлы DE405 в папку\n") + jpl + QStringLiteral("\nЗапишите их командой\n") + setUp;
    else if (!QFileInfo(jpl).isDir())
        wrong << QStringLiteral("В рабочей папке программы\n") + workspace +
                     QStringLiteral("\nнет папки \\JPL с файлами DE405.\nЗапишите их командой\n") + setUp;
    // The DE405 files of one fault in one paragraph: the file, or the files listed, and what puts them right.
    auto listed = [&](const QStringList& files, const char* oneFile, const char* manyFiles, const QString& oneRemedy,
                      const QString& manyRemedy) {
        if (files.isEmpty())
            return;
        const bool one = files.size() == 1;
        wrong << QStringLiteral("В папке\n") + jpl + u'\n' + QString::fromUtf8(one ? oneFile : manyFiles) +
                     files.join(QStringLiteral(", ")) + u'.' + u'\n' + (one ? oneRemedy : manyRemedy);
    };
    if (!de405Failed && QFileInfo(jpl).isDir())
        listed(absent, "нет файла DE405 ", "нет файлов DE405: ", QStringLiteral("Запишите его командой\n") + setUp,
               QStringLiteral("Запишите их командой\n") + setUp);
    listed(damaged, "повреждён файл DE405 ", "повреждены файлы DE405: ",
           QStringLiteral("Удалите его и запишите заново командой\n") + setUp,
           QStringLiteral("Удалите их и запишите заново командой\n") + setUp);
    listed(damagedOwn, "повреждён файл DE405 ", "повреждены файлы DE405: ",
           QStringLiteral("Замените его файлом эфемерид JPL DE405 того же имени."),
           QStringLiteral("Замените их файлами эфемерид JPL DE405 тех же имён."));
    if (!unchecked.isEmpty())
        wrong << unchecked;
    return wrong.join(QStringLiteral("\n\n"));
}
