#include "platform/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path fsPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }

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

// The DE405 files written into `jpl` by the shared set-up script; its messages go to the program's output.
bool setUpDe405(const QString& shared, const QString& jpl)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral("bash"), {shared + QStringLiteral("/scripts/setup-jpl.sh"), jpl});
    return script.waitForFinished(-1) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

}  // namespace

QString SharedFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVANE_SHARED_FROM_PROGRAM));
}

QString LayOutWorkspace(const QString& folder, const QString& shared)
{
    const QString workspace = QDir::cleanPath(QDir(folder).absolutePath());
    const fs::path target = fsPath(workspace);
    std::error_code ec;
    if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec)))
        return {};
    const QString cannot = QStringLiteral("Не могу создать рабочую папку\n") + workspace;
    const fs::path source = fsPath(shared + QStringLiteral("/data"));
    if (!fs::is_directory(source, ec))
        return cannot;
    qInfo("Orvane: laying out the new workspace %s from %s", qPrintable(workspace), qPrintable(shared));
    fs::create_directories(target.parent_path(), ec);
    QTemporaryDir staging(QFileInfo(workspace).absolutePath() + QStringLiteral("/.") + QFileInfo(workspace).fileName() +
                          QStringLiteral("-XXXXXX"));
    if (!staging.isValid() || !copyTemplate(source, fsPath(staging.path())))
        return cannot;
    const bool de405 = setUpDe405(shared, staging.path() + QStringLiteral("/JPL"));
    // The staging folder was made for this user alone; the workspace takes the usual permissions.
    fs::permissions(fsPath(staging.path()), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec, ec);
    fs::rename(fsPath(staging.path()), target, ec);
    if (ec)
        return cannot;
    if (!de405)
        return QStringLiteral("Не удалось записать файлы DE405 в папку\n") + workspace + QStringLiteral("/JPL");
    return {};
}
