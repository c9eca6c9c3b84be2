// The clock texts and the sound that never holds the program up (also on a machine without audio).

#include "platform/clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {
// A silent 8-bit mono PCM .wav file of `samples` samples at 8000 per second.
QByteArray silentWav(quint32 samples = 800)
{
    QByteArray b;
    auto u32 = [&b](quint32 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&b](quint16 v) { v = qToLittleEndian(v); b.append(reinterpret_cast<const char*>(&v), 2); };
    b.append("RIFF");
    u32(36 + samples);
    b.append("WAVEfmt ");
    u32(16); u16(1); u16(1); u32(8000); u32(8000); u16(1); u16(8);
    b.append("data");
    u32(samples);
    b.append(QByteArray(samples, char(0x80)));
    return b;
}
}  // namespace

class ClockTest : public QObject {
    Q_OBJECT
private slots:
    void texts();
    void soundNeverWaits();
};

void ClockTest::texts()
{
    const double t = Timer();
    QVERIFY(t >= 0 && t < 86400);
    QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(TimeText()).hasMatch());
    QVERIFY(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$").match(DateText()).hasMatch());
}

void ClockTest::soundNeverWaits()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("tada.wav");
    QFile f(wav);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(silentWav(8000 * 10));  // ten seconds
    f.close();
    // Waiting for even one of the sounds would take ten seconds; the bound leaves room for a slow, loaded
    // machine (or a sanitiser build) to set up the player.
    QElapsedTimer timer;
    timer.start();
    PlaySoundAsync(dir.filePath("missing.wav"));
    PlaySoundAsync(wav);
    PlaySoundAsync(wav);  // a second sound replaces the first
    QCoreApplication::processEvents();
    QVERIFY2(timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed()) + " ms"));
}

QTEST_MAIN(ClockTest)
#include "clock_test.moc"
