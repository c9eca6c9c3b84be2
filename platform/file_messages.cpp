/*
 * Turns a failed file operation into message text. SaveFailureText first asks WriteObstacle what
 * on the path stands in the way; only when nothing does, it takes the caller's own text and adds
 * the cause from the last write error. The read and write checks share folderObstacle, which
 * climbs from the file's folder towards the root.
 */
#include "platform/file_messages.h"

#include "platform/paths.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

QString ShownPath(const QString& path)
{
    const QString folder = QDir::cleanPath(ProgramFolder());
    const QString clean = QDir::cleanPath(path);
    // The added slash keeps a sibling such as /home/u/Orvane2 from passing as a path below
    // /home/u/Orvane.
    if (clean.startsWith(folder + u'/')) {
        QString rel = clean.mid(folder.size());
        rel.replace(u'/', u'\\');
        return rel;
    }
    return QDir::toNativeSeparators(clean);
}

namespace {

// The nearest folder on the way to `file` that is there: a file in its place, or the folders below it missing;
// empty when the file's folder is there.
QString folderObstacle(const QFileInfo& file)
{
    QString missing;
    QFileInfo up(file.absolutePath());
    // For /a/b/c/f.txt with only /a there, the climb passes c and b and stops at /a; the message
    // then names the whole folder /a/b/c.
    while (!up.exists() && !up.isSymLink() && !up.isRoot()) {
        missing = up.absoluteFilePath();
        up = QFileInfo(up.absolutePath());
    }
    // Tested before the missing folders: with /a a file, /a/b is missing too, but the file is the
    // reason.
    if (up.exists() && !up.isDir())
        return ShownPath(up.absoluteFilePath()) + QStringLiteral(" - файл, а не папка");
    if (!missing.isEmpty())
        return QStringLiteral("нет папки ") + ShownPath(file.absolutePath());
    return {};
}

}  // namespace

QString ReadObstacle(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("на месте файла папка с тем же именем");
    return folderObstacle(file);
}

QString WriteObstacle(const QString& path)
{
    const QFileInfo file(path);
    if (file.isDir())
        return QStringLiteral("на месте файла папка с тем же именем");
    // A device, a pipe or a socket (or a link to one) is never replaced by the file.
    if (file.exists() && !file.isFile()) {
        if (file.isSymLink())
            return QStringLiteral("это ссылка на ") + ShownPath(file.canonicalFilePath()) +
                   QStringLiteral(" - не обычный файл");
        return QStringLiteral("на месте файла не обычный файл (устройство или канал)");
    }
    // Must come before the permission test, as a folder that does not exist also reports itself as
    // not writable.
    if (const QString folder = folderObstacle(file); !folder.isEmpty())
        return folder;
    const QFileInfo up(file.absolutePath());
    // Tested even when the file exists, so a writable file in a read-only folder counts as
    // blocked.
    if (!up.isWritable())
        return QStringLiteral("нет права на запись в папку ") + ShownPath(up.absoluteFilePath());
    if (file.exists() && !file.isWritable())
        return QStringLiteral("файл защищен от записи");
    return {};
}

QString WriteFailureCause(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("нет места на диске");
    case EFBIG:
        return QStringLiteral("превышен предельный размер файла");
    case EDQUOT:
        return QStringLiteral("превышена квота диска");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    default:
        return {};
    }
}

QString WithWriteFailureCause(const QString& text)
{
    const QString cause = WriteFailureCause(LastWriteError());
    return cause.isEmpty() ? text : text + u'\n' + cause;
}

QString IncompleteFileText(const QString& shownPath)
{
    return QStringLiteral("Расчет закончен: файл ") + shownPath +
           QStringLiteral(" остался неполным (запись в него не удалась); чтобы начать расчет снова, нажмите «Начать»");
}

QString SaveFailureText(const QString& path, const QString& shown)
{
    return SaveFailureText(path, shown, QStringLiteral("Не могу записать файл ") + shown);
}

QString SaveFailureText(const QString& path, const QString& shown, const QString& otherwise)
{
    // The path is examined now, after the failure, so an obstacle that has gone since is not
    // reported.
    const QString obstacle = WriteObstacle(path);
    if (obstacle.isEmpty())
        return WithWriteFailureCause(otherwise);
    return QStringLiteral("Не могу записать файл ") + shown + u'\n' + obstacle;
}
