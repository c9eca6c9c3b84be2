#include "platform/clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QTime>
#include <QUrl>

double Timer()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

QString TimeText()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

QString DateText()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void Sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void PlaySoundAsync(const QString& path)
{
    static QPointer<QSoundEffect> effect;
    if (!QCoreApplication::instance() || !QFileInfo(path).isFile())
        return;
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    effect->play();
}
