/*
 * Words the refusal of a choice changed during a run, joining a NextStart's two phrases with the
 * subject and remedy.
 */
#include "platform/next_start.h"

NextStart RunStartedBy(const QString& button)
{
    return {QStringLiteral("при следующем «%1»").arg(button), QStringLiteral("этот расчет")};
}

NextStart OrbitCheckStart()
{
    return {QStringLiteral("при следующей проверке орбиты"), QStringLiteral("эту проверку")};
}

QString NextStartRefusal(const QString& subject, const NextStart& start, const QString& remedy, Subjects subjects)
{
    // All texts go into one arg() call, so a "%1" inside the subject is not filled in again.
    return QStringLiteral("%1 %2 в силу %3; чтобы продолжить %4, %5")
        .arg(subject, subjects == Subjects::Several ? QStringLiteral("вступят") : QStringLiteral("вступит"),
             start.next, start.goOn, remedy);
}
