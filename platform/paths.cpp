/*
 * Finds the workspace folder anew on each call and builds the data paths below it; the plan checks
 * use the same join, so a folder set by setProgramFolder applies to them too.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

namespace {
QString& overrideFolder()
{
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QString home = qEnvironmentVariable("ORVANE_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QDir(home).absolutePath());
    return QDir::homePath() + QStringLiteral("/Orvane");
}

void setProgramFolder(const QString& folder)
{
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString ProgramPath(const QString& relative)
{
    // Separators are unified before leading ones are stripped, so a leading backslash goes as
    // well.
    QString rel = relative;
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    return ProgramFolder() + u'/' + rel;
}

QString MissingPlanFolder(int p)
{
    const QString plan = QStringLiteral("Plan%1").arg(p);
    // The plan folder is tested before its run folders, so a wholly absent plan 4 gives "Plan4",
    // not "Plan4/Txt1".
    if (!QFileInfo(ProgramPath(plan)).isDir())
        return plan;
    for (int o = 1; o <= 11; ++o) {
        const QString run = plan + QStringLiteral("/Txt%1").arg(o);
        if (!QFileInfo(ProgramPath(run)).isDir())
            return run;
    }
    return {};
}

QString PlanFolderRefusal(int p)
{
    const QString missing = MissingPlanFolder(p);
    return missing.isEmpty() ? QString()
                             : QStringLiteral("Для плана № %1 нет папки\n").arg(p) + ProgramPath(missing);
}
