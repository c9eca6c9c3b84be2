// The start of the program and the part of it that checks the DE405 files. In a workspace laid out from the
// build (bench_support.h, the set-up recording the checksums of the DE405 files): the start up to the
// startup window shown (startWorkbench and the events it posts), then the check of the workspace alone
// (PrepareWorkspace), with the record of checksums (every DE405 file read whole for its CRC-32), without it
// (the files derived again from the package by the set-up and compared byte for byte, the record written),
// without it and without the package (the checks of size and of the first and last records only), and the
// CRC-32 of the DE405 files by itself. The files are in the system's cache, as after their layout or an earlier start;
// a first start after the machine's own start reads them from the disk as well.
// With --without-record the start itself is one without the record of checksums: the one start that derives
// the files again, compares them and writes the record (the small window saying so shown meanwhile); what a
// user waits for is then the time from the program's start to the startup window (before main, the
// application made, the start).
#include "bench/bench_support.h"
#include "core/de405.h"
#include "platform/workspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The median of `rounds` timings of `work`, in milliseconds.
template <class Work>
double medianMs(int rounds, Work work)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = Clock::now();
        work();
        ms.push_back(msSince(t0));
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// How long this process has run, from the system's clock ticks (10 ms steps): its start, the loading of its
// libraries, up to now.
double processAgeMs()
{
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    std::FILE* uptime = std::fopen("/proc/uptime", "r");
    unsigned long long started = 0;
    double up = 0;
    // The 22nd field of /proc/self/stat: the process's start, in clock ticks after the system's start.
    const bool ok = stat && uptime && std::fscanf(uptime, "%lf", &up) == 1 &&
                    std::fscanf(stat, "%*d (%*[^)]) %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u "
                                      "%*d %*d %*d %*d %*d %*d %llu", &started) == 1;
    if (stat)
        std::fclose(stat);
    if (uptime)
        std::fclose(uptime);
    return ok ? (up - double(started) / double(::sysconf(_SC_CLK_TCK))) * 1000 : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    const double beforeMain = processAgeMs();
    UseOffscreenPlatform();
    const auto made = Clock::now();
    QApplication app(argc, argv);
    const double application = msSince(made);
    std::printf("before main (the program's start, its libraries loaded): %.0f ms; the application made: %.0f ms\n",
                beforeMain, application);
    AnswerMessagesWithOk();
    const QString ws = BenchWorkspace();
    const QString jpl = ws + QStringLiteral("/JPL"), record = jpl + u'/' + QLatin1String(JplChecksumsName),
                  aside = ws + QStringLiteral("/record-aside");
    if (!QFile::exists(record)) {
        std::fprintf(stderr, "no record of checksums in %s\n", qPrintable(jpl));
        return 1;
    }
    qputenv("ORVANE_HOME", QFile::encodeName(ws));
    const bool withoutRecord = argc > 1 && qstrcmp(argv[1], "--without-record") == 0;
    if (withoutRecord)
        QFile::remove(record);

    const auto t0 = Clock::now();
    StartBenchWorkbench();
    app.processEvents();
    const double start = msSince(t0);
    std::printf("start to the startup window (startWorkbench), %s: %.0f ms\n",
                withoutRecord ? "without the record of checksums (the files derived again and compared, the record written)"
                              : "DE405 files checked by their checksums",
                start);
    if (withoutRecord)
        std::printf("from the program's start to the startup window, that start: %.0f ms\n",
                    beforeMain + application + start);

    constexpr int kRounds = 9, kDerivations = 3;
    auto check = [&ws](const QString& shared) {
        return [&ws, shared] {
            const QString wrong = PrepareWorkspace(ws, shared);
            if (!wrong.isEmpty())
                std::printf("the workspace is not fine: %s\n", qPrintable(wrong));
        };
    };
    const double withRecord = medianMs(kRounds, check(SharedFolder()));
    // Without the record: the DE405 files derived again from the package and compared, the record written
    // (removed again before each round).
    const double rederived = medianMs(kDerivations, [&] {
        QFile::remove(record);
        check(SharedFolder())();
    });
    if (!QFile::exists(record)) {
        std::fprintf(stderr, "the start wrote no record of checksums into %s\n", qPrintable(jpl));
        return 1;
    }
    // Without the record and without the package (a set-up that says so): the checks of size and of the first
    // and last records only; the start's message about it is printed once.
    const QTemporaryDir scratch;
    const QString noPackage = scratch.path();
    QDir().mkpath(noPackage + QStringLiteral("/scripts"));
    QFile::link(SharedFolder() + QStringLiteral("/data"), noPackage + QStringLiteral("/data"));
    QFile script(noPackage + QStringLiteral("/scripts/setup-jpl.sh"));
    if (!script.open(QIODevice::WriteOnly) || script.write("exit 3\n") != 7 || !QFile::rename(record, aside))
        return 1;
    script.close();
    const QString said = PrepareWorkspace(ws, noPackage);
    const double formOnly = medianMs(kRounds, [&] { PrepareWorkspace(ws, noPackage); });
    QFile::rename(aside, record);
    std::printf("check of the workspace: with the record of checksums %.1f ms (median of %d); without it, the files "
                "derived again and compared %.0f ms (median of %d); without it and without the package %.1f ms "
                "(median of %d), saying:\n%s\n",
                withRecord, kRounds, rederived, kDerivations, formOnly, kRounds, qPrintable(said));

    qint64 bytes = 0;
    uint32_t crcs = 0;
    const QStringList files = QDir(jpl).entryList({QStringLiteral("*.405")}, QDir::Files);
    const double sums = medianMs(kRounds, [&] {
        bytes = 0;
        for (const QString& f : files) {
            QFile file(jpl + u'/' + f);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray content = file.readAll();
            bytes += content.size();
            crcs ^= JplCrc32(std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
        }
    });
    std::printf("read and CRC-32 of the %lld DE405 files (%.1f MB): %.1f ms (%08X)\n",
                static_cast<long long>(files.size()), bytes / 1e6, sums, crcs);
    return 0;
}
