// The clock texts and the sound that never holds the program up (also on a machine without audio).

#include "platform/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtEndian>
#include <QUrl>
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

// Nothing waits for a sound. With a hook installed (as the window tests and benchmarks install one),
// every call goes to the hook, which records it and returns, and nothing plays; the setter hands back the
// hook it replaces. Without one, the real player starts a ten-second sound and returns while that sound
// has yet to end: the player holds the file as its source and is still playing it (a player that waited
// for the end would have finished it, or, on a machine without audio, never returned).
void ClockTest::soundNeverWaits()
{
    QTemporaryDir dir;
    const QString wav = dir.filePath("tada.wav");
    const QString missing = dir.filePath("missing.wav");
    QFile f(wav);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(silentWav(8000 * 10));  // ten seconds
    f.close();

    QStringList played;
    QVERIFY(!setSoundHook([&played](const QString& path) { played << path; }));
    PlaySoundAsync(missing);
    PlaySoundAsync(wav);
    PlaySoundAsync(wav);
    QCOMPARE(played, (QStringList{missing, wav, wav}));
    QVERIFY(!QCoreApplication::instance()->findChild<QSoundEffect*>());  // the hook stood in for the player
    QVERIFY(setSoundHook({}));

    PlaySoundAsync(missing);  // plays nothing, reports nothing
    QVERIFY(!QCoreApplication::instance()->findChild<QSoundEffect*>());
    PlaySoundAsync(wav);
    PlaySoundAsync(wav);  // a second sound replaces the first
    QCoreApplication::processEvents();
    const QList<QSoundEffect*> players = QCoreApplication::instance()->findChildren<QSoundEffect*>();
    QCOMPARE(players.size(), 1);
    const QSoundEffect* player = players.front();
    QCOMPARE(player->source(), QUrl::fromLocalFile(QFileInfo(wav).absoluteFilePath()));
    QVERIFY2(player->isPlaying(), qPrintable(QString("status %1").arg(int(player->status()))));
    QCOMPARE(played.size(), 3);  // the hook, once set back, is called no more
}

QTEST_MAIN(ClockTest)
#include "clock_test.moc"
