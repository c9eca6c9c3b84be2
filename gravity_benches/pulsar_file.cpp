/*
 * Saves and loads the parameters of a pulsar pair as scaled whole numbers in a small text file.
 * Reading from disk and from memory both end in parsePulsar, which hands the values over only once
 * all seven are in. Writing uses the same order, so the array in the writer and the indices in the
 * parser must change together.
 */
#include "gravity_benches/pulsar_file.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "platform/paths.h"
#include "platform/text_file.h"

#include <cmath>

namespace {

const char* const kCaption =
    "km1= 1000000*m1 / mSol_____km2= 1000000*m2 / mSol___1000000*Eks___1000000*AlfaP град___1000000*Betta "
    "град___Rsr м___1000000*P0i сек";

}  // namespace

QString PulsarPath(int16_t n)
{
    return ProgramPath(QStringLiteral("Dat/Pulsar%1.dat").arg(n));
}

QString PulsarShownName(int16_t n)
{
    return QStringLiteral("\\Dat\\Pulsar%1.dat").arg(n);
}

namespace {

PulsarIo parsePulsar(TextFileReader& r, PulsarParams& p)
{
    QString line;
    std::array<double, 7> v{};
    // The caption and the blank line are read and dropped; once ok turns false, the && keeps the
    // later reads from running.
    bool ok = r.readLine(line) && r.readLine(line);
    for (double& x : v)
        ok = ok && r.readNumber(x);
    r.close();
    if (!ok)
        return PulsarIo::ReadError;
    p.m1Sol = v[0] / 1e6;
    p.m2Sol = v[1] / 1e6;
    p.Eks1 = v[2] / 1e6;
    p.AlfaP1 = v[3] / 1e6;
    p.Betta1 = v[4] / 1e6;
    p.R1 = v[5] / 1e6;
    p.P0 = v[6] / 1e6;
    return PulsarIo::Ok;
}

}  // namespace

PulsarIo ReadPulsarFile(int16_t n, PulsarParams& p)
{
    TextFileReader r;
    if (!r.open(PulsarPath(n)))
        return PulsarIo::CannotOpen;
    return parsePulsar(r, p);
}

PulsarIo ParsePulsarFile(std::string_view bytes, PulsarParams& p)
{
    TextFileReader r;
    r.openBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
    return parsePulsar(r, p);
}

PulsarIo WritePulsarFile(int16_t n, const PulsarParams& p)
{
    // Whole numbers (+ 0.0 writes a negative zero as 0); the inclination goes through radians and back as
    // the set-up stores it. A value too large for a number is refused before the file is opened.
    auto whole = [](double v) { return Fix(v) + 0.0; };
    const double betta = p.Betta1 / Main.kUgol * Main.kUgol;
    // Precision is one millionth, cut toward zero: an eccentricity of 0.6171339 is stored as
    // 617133 and comes back as 0.617133.
    const std::array<double, 7> values{whole(1e6 * p.m1Sol), whole(1e6 * p.m2Sol), whole(1e6 * p.Eks1),
                                       whole(1e6 * p.AlfaP1), whole(1e6 * betta),  whole(p.R1 * 1e6),
                                       whole(1e6 * p.P0)};
    for (const double v : values)
        if (!std::isfinite(v))
            return PulsarIo::WriteError;
    TextFileWriter w;
    if (!w.open(PulsarPath(n)))
        return PulsarIo::CannotOpen;
    w.print({kCaption});
    w.print({"  "});
    w.print({values[0], values[1], values[2], values[3], values[4], values[5], values[6]});
    // The print calls are not checked one by one; the result of close decides between Ok and
    // WriteError.
    return w.close() ? PulsarIo::Ok : PulsarIo::WriteError;
}
