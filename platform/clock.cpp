/*
 * Gives the time of day, pauses and sounds. The pause, the player and the monotonic clock first
 * look at a replaceable hook and use the real one when it is empty. The hooks are globals without
 * a lock.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QTime>
#include <QUrl>

#include <utility>

namespace {

SleepHook& sleepHook()
{
    // Built on the first call, so a setter that runs during static initialisation finds a ready
    // object.
    static SleepHook hook;
    return hook;
}

SoundHook& soundHook()
{
    static SoundHook hook;
    return hook;
}

SteadyClockHook& steadyClockHook()
{
    static SteadyClockHook hook;
    return hook;
}

}  // namespace

SleepHook setSleepHook(SleepHook hook)
{
    return std::exchange(sleepHook(), std::move(hook));
}

SoundHook setSoundHook(SoundHook hook)
{
    return std::exchange(soundHook(), std::move(hook));
}

SteadyClockHook setSteadyClockHook(SteadyClockHook hook)
{
    return std::exchange(steadyClockHook(), std::move(hook));
}

std::chrono::steady_clock::time_point SteadyNow()
{
    return steadyClockHook() ? steadyClockHook()() : std::chrono::steady_clock::now();
}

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
    if (sleepHook()) {
        sleepHook()(ms);
        return;
    }
    // The cast to unsigned would turn a negative pause into a huge one, so zero and below return
    // at once.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void PlaySoundAsync(const QString& path)
{
    if (soundHook()) {
        soundHook()(path);
        return;
    }
    static QPointer<QSoundEffect> effect;
    if (!QCoreApplication::instance() || !QFileInfo(path).isFile())
        return;
    // The application owns the player and deletes it at its end; the QPointer then reads null
    // instead of dangling.
    if (!effect)
        effect = new QSoundEffect(QCoreApplication::instance());
    effect->stop();
    effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    effect->play();
}
