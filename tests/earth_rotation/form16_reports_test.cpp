// The sky simulator's reports of real runs against independent references: with "JPL2", ET1 - UT typed as
// the test's Delta T and ET2 - UT typed 0, the ParamDataFile of the total eclipse of 29 March 2006 seen on
// its central line (its first and last record and their count) and the first TimeYerFile record at the March
// equinox of 2006 whose direct longitude reads 000,000, against ERFA (the Sun from eraEpv00, precession
// eraPmat76, obliquity eraObl80, nutation eraNut80, sidereal time eraGmst82) and the Moon evaluated here from
// the DE405 ASCII records, carried through the same stages as the window's chain (aberration by the Earth's
// velocity times the light time, the Moon's light time, a spherical Earth of 6378140 m, boxes of the
// apparent radii in altitude and azimuth). Needs the DE405 files (skipped without them).

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/support/window_test.h"

#include <erfa.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Vec = std::array<double, 3>;

const char* const kFiles[] = {"header.405", "ascp1980.405", "ascp2000.405", "ascp2020.405"};
constexpr double kAU = 149597870.691;  // km
constexpr double kC = 299792.5;        // km/s, as the program has it
constexpr double kDeg = 57.29577951308232;  // degrees per radian
constexpr double kObsL = 31.39, kObsB = 36.77;  // the window's default site
constexpr double kDeltaT = 65.0;                // seconds, typed as ET1 - UT (in minutes)

QString sharedDir() { return qEnvironmentVariable("ORVANE_SHARED_DIR", QStringLiteral(ORVANE_SHARED_DIR)); }

QString jplFolder()
{
    for (const QString& dir : {sharedDir() + QStringLiteral("/data/de405"), QStringLiteral(ORVANE_PROGRAM_DIR "/JPL")}) {
        bool all = true;
        for (const char* f : kFiles)
            all = all && QFile::exists(dir + u'/' + QString::fromLatin1(f));
        if (all)
            return dir;
    }
    return {};
}

// The Moon from the DE405 ASCII file: geocentric position (km) and velocity (km/day), ICRF equator.
class De405Moon {
public:
    bool load(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        std::vector<double> rec;
        while (!in.atEnd()) {
            const QStringList items = in.readLine().split(u' ', Qt::SkipEmptyParts);
            if (items.size() == 2 && rec.size() >= 1020) {
                records_.push_back(rec);
                rec.clear();
                continue;
            }
            if (items.size() == 2)
                continue;
            for (QString s : items)
                rec.push_back(s.replace(u'D', u'E').toDouble());
        }
        if (rec.size() >= 1020)
            records_.push_back(rec);
        return !records_.empty();
    }
    bool eval(double jd, Vec& p, Vec& v) const
    {
        for (const auto& r : records_) {
            if (!(jd >= r[0] && jd < r[1]))
                continue;
            const int j = int((jd - r[0]) / 4);  // 8 sub-intervals of 4 days, 13 coefficients
            const double t = (jd - (r[0] + 4 * j)) / 2 - 1;
            double T[13], U[13];
            T[0] = 1;
            T[1] = t;
            U[0] = 0;
            U[1] = 1;
            for (int k = 2; k < 13; ++k) {
                T[k] = 2 * t * T[k - 1] - T[k - 2];
                U[k] = 2 * T[k - 1] + 2 * t * U[k - 1] - U[k - 2];
            }
            for (int c = 0; c < 3; ++c) {
                const int base = 440 + j * 39 + c * 13;  // 0-based; the record starts with its two dates
                p[c] = v[c] = 0;
                for (int k = 0; k < 13; ++k) {
                    p[c] += r[base + k] * T[k];
                    v[c] += r[base + k] * U[k] / 2;  // d tau / d day = 1/2
                }
            }
            return true;
        }
        return false;
    }

private:
    std::vector<std::vector<double>> records_;
};

Vec Mul(double m[3][3], const Vec& a)
{
    return {m[0][0] * a[0] + m[0][1] * a[1] + m[0][2] * a[2], m[1][0] * a[0] + m[1][1] * a[1] + m[1][2] * a[2],
            m[2][0] * a[0] + m[2][1] * a[1] + m[2][2] * a[2]};
}
double Norm(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
double Wrap180(double a)
{
    a = std::fmod(a, 360.0);
    if (a <= -180)
        a += 360;
    if (a > 180)
        a -= 360;
    return a;
}

struct Sky {
    double sunLon = 0;                     // the Sun's ecliptic longitude of date (mean, with aberration), degrees
    double hS = 0, aS = 0, rS = 0;         // the Sun's altitude, azimuth, apparent radius (degrees)
    double hM = 0, aM = 0, rM = 0;         // the Moon's
    double raS = 0, decS = 0;              // the Sun's topocentric right ascension and declination
};

// The sky at UT `jdut` as the window's chain builds it.
bool SkyAt(const De405Moon& moon, double jdut, Sky& s)
{
    const double tt = jdut + kDeltaT / 86400;
    double pvh[2][3], pvb[2][3];
    eraEpv00(2400000.5, tt - 2400000.5, pvh, pvb);
    const Vec e{pvh[0][0] * kAU, pvh[0][1] * kAU, pvh[0][2] * kAU};             // km
    const Vec ve{pvh[1][0] * kAU, pvh[1][1] * kAU, pvh[1][2] * kAU};            // km/day
    Vec m{}, vm{};
    if (!moon.eval(tt, m, vm))
        return false;
    // Sun: geocentric, plus the light time times the Earth's velocity.
    Vec sun{-e[0], -e[1], -e[2]};
    const double tauS = Norm(sun) / kC / 86400;
    for (int i = 0; i < 3; ++i)
        sun[i] += tauS * ve[i];
    // Moon: three passes of light time with its heliocentric velocity, then the Earth's velocity added back.
    Vec ml = m;
    double tauM = Norm(m) / kC / 86400;
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 3; ++i)
            ml[i] = m[i] - tauM * (vm[i] + ve[i]);
        tauM = Norm(ml) / kC / 86400;
    }
    for (int i = 0; i < 3; ++i)
        ml[i] += tauM * ve[i];
    // Mean equator and ecliptic of date (the chain takes the matrix at the UT date), then nutation.
    double P[3][3], N[3][3];
    eraPmat76(2400000.5, jdut - 2400000.5, P);
    const double eps = eraObl80(2400000.5, jdut - 2400000.5);
    Vec sunM = Mul(P, sun), moonM = Mul(P, ml);
    s.sunLon = std::atan2(sunM[1] * std::cos(eps) + sunM[2] * std::sin(eps), sunM[0]) * kDeg;
    if (s.sunLon < 0)
        s.sunLon += 360;
    double dpsi = 0, deps = 0;
    eraNut80(2400000.5, jdut - 2400000.5, &dpsi, &deps);
    eraNumat(eps, dpsi, deps, N);
    sunM = Mul(N, sunM);
    moonM = Mul(N, moonM);
    // Mean sidereal time by ET2 = UT, the observer on a sphere.
    const double lmst = eraAnp(eraGmst82(2400000.5, jdut - 2400000.5) + kObsL / kDeg);
    const double phi = kObsB / kDeg, R = 6378.140;
    const Vec obs{R * std::cos(phi) * std::cos(lmst), R * std::cos(phi) * std::sin(lmst), R * std::sin(phi)};
    auto horizon = [&](const Vec& g, double diam, double& h, double& a, double& r, double* ra, double* dec) {
        const Vec t{g[0] - obs[0], g[1] - obs[1], g[2] - obs[2]};
        const double d = Norm(t);
        const double alpha = std::atan2(t[1], t[0]), delta = std::asin(t[2] / d);
        if (ra)
            *ra = eraAnp(alpha) * kDeg;
        if (dec)
            *dec = delta * kDeg;
        double az = 0, el = 0;
        eraHd2ae(lmst - alpha, delta, phi, &az, &el);
        h = el * kDeg;
        a = Wrap180(az * kDeg - 180);  // from the south through the west
        r = std::atan(diam / 2 / d) * kDeg;
    };
    horizon(sunM, 1392000, s.hS, s.aS, s.rS, &s.raS, &s.decS);
    horizon(moonM, 3475, s.hM, s.aM, s.rM, nullptr, nullptr);
    return true;
}

bool Overlap(const Sky& s)
{
    const double dA = Wrap180(s.aM - s.aS);
    return s.hM - s.rM <= s.hS + s.rS && s.hM + s.rM >= s.hS - s.rS && dA - s.rM <= s.rS && dA + s.rM >= -s.rS;
}

}  // namespace

class Form16ReportsTest : public FormTest<Form16> {
    Q_OBJECT

    De405Moon moon_;

    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    void command(int n) { click(findByName<QPushButton>(f_, QStringLiteral("Command%1").arg(n))); }
    void tick(int n, bool on)
    {
        if (check(n)->isChecked() != on)
            click(check(n));
    }
    QStringList texts() const { return messages_->texts(); }
    // A "JPL2" run of `steps` steps from the date, ET1 - UT typed as Delta T, ET2 - UT typed 0.
    void run(const QString& day, int steps)
    {
        click(findByName<QRadioButton>(f_, QStringLiteral("Option9(3)")));
        tick(5, true);
        text(14)->setText(NumTextQ(kDeltaT / 60));
        tick(6, true);
        text(15)->setText(QStringLiteral("0"));
        tick(10, false);  // no refraction
        text(24)->setText(NumTextQ(kObsL));
        text(25)->setText(NumTextQ(kObsB));
        text(4)->setText(QStringLiteral("2006"));
        text(3)->setText(QStringLiteral("3"));
        text(2)->setText(day);
        tick(1, true);
        command(1);
        for (int i = 1; i < steps; ++i)
            command(6);
        QVERIFY2(texts().isEmpty(), qPrintable(texts().join(u'\n')));
    }

private slots:
    void initTestCase()
    {
        const QString jpl = jplFolder();
        if (jpl.isEmpty())
            QSKIP("no DE405 files (scripts/setup-jpl.sh or the shared reference data)");
        QVERIFY(moon_.load(jpl + QStringLiteral("/ascp2000.405")));
    }
    void init()
    {
        QVERIFY(prepareProgram());
        const QString jpl = jplFolder();
        QDir().mkpath(ProgramPath(QStringLiteral("JPL")));
        for (const char* f : kFiles) {
            const QString name = QString::fromLatin1(f);
            QFile::remove(ProgramPath(QStringLiteral("JPL/") + name));  // the build's, when it has them
            QVERIFY(QFile::link(jpl + u'/' + name, ProgramPath(QStringLiteral("JPL/") + name)));
        }
        startWorkbench();
        click(findByName<QPushButton>(&forms.get<Form1>(), QStringLiteral("Command19")));
        QVERIFY(forms.isLoaded<Form16>());
        f_ = &forms.get<Form16>();
    }
    void cleanup() { endProgram(); }

    void eclipseOverlapRecords();
    void equinoxRecord();
    void tablesCloseTheEphemeris();
};

void Form16ReportsTest::eclipseOverlapRecords()
{
    tick(30, true);
    const int steps = 320;  // from 09:36 to 13:26 UT
    run(QStringLiteral("29,4"), steps);
    // The oracle at the steps' dates.
    const double jd0 = 2453823.5 + 0.4, step = 0.0005;
    int first = -1, last = -1, count = 0;
    Sky firstSky;
    for (int k = 0; k < steps; ++k) {
        Sky s;
        QVERIFY(SkyAt(moon_, jd0 + k * step, s));
        if (!Overlap(s))
            continue;
        if (first < 0) {
            first = k;
            firstSky = s;
        }
        last = k;
        ++count;
    }
    QVERIFY(first > 0 && last < steps - 1);  // the run holds the whole overlap
    TextFileReader r;
    QVERIFY(r.open(ProgramPath(QStringLiteral("Dat/Param_data.txt"))));
    QString line;
    for (int i = 0; i < 6; ++i)
        QVERIFY(r.readLine(line));
    std::vector<std::array<double, 7>> records;
    while (!r.atEnd()) {
        std::array<double, 7> v{};
        for (double& x : v)
            QVERIFY(r.readNumber(x));
        records.push_back(v);
    }
    QVERIFY2(std::abs(int(records.size()) - count) <= 2,
             qPrintable(QStringLiteral("%1 records, %2 steps of overlap from step %3 to %4").arg(records.size()).arg(count).arg(first).arg(last)));
    // The date is the observer's local mean time (UT + ObsL / 15 h), its day cut to 0.001.
    auto localDay = [](double jdut) { return 29 + (jdut + kObsL / 360 - 2453823.5); };
    const double firstDay = records.front()[0] / 1000, lastDay = records.back()[0] / 1000;
    QVERIFY2(std::fabs(firstDay - localDay(jd0 + first * step)) <= step + 0.001, qPrintable(QString::number(firstDay)));
    QVERIFY2(std::fabs(lastDay - localDay(jd0 + last * step)) <= step + 0.001, qPrintable(QString::number(lastDay)));
    QCOMPARE(records.front()[1], 3000.0);
    QCOMPARE(records.front()[2], 2006000.0);
    // The Sun's topocentric right ascension and declination of the first record, to 0.01 degree.
    QVERIFY(std::fabs(records.front()[3] / 1000 - firstSky.raS) < 0.01);
    QVERIFY(std::fabs(records.front()[4] / 1000 - firstSky.decS) < 0.01);
}

void Form16ReportsTest::equinoxRecord()
{
    tick(13, true);
    // 20 March 2006, 18:20 UT; the finer step (0.00005 day) from here.
    run(QStringLiteral("20,7638889"), 200);
    // The oracle's instant: the Sun's mean longitude of date with aberration passes 0.
    double lo = 2453814.5 + 0.76, hi = 2453814.5 + 0.78;
    Sky s;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        QVERIFY(SkyAt(moon_, mid, s));
        (s.sunLon > 180 ? lo : hi) = mid;
    }
    const double instant = hi;
    const QStringList lines =
        FromCp1251([] {
            QFile f(ProgramPath(QStringLiteral("Dat/TimeYer_data.txt")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }()).split(QStringLiteral("\r\n"));
    QVERIFY(lines.size() > 7 + 100);
    static const QRegularExpression jdL(QStringLiteral("JDut= (\\d+,\\d{4})   L= (\\d{3},\\d{3})"));
    double jd = 0;
    for (int i = 7; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = jdL.match(lines[i]);
        if (m.hasMatch() && m.captured(2) == QStringLiteral("000,000")) {
            QVERIFY(ParseNumber(m.captured(1), jd));
            break;
        }
    }
    QVERIFY(jd > 0);
    // Within one step after the instant, the printed Julian date rounded to 0.0001 day.
    QVERIFY2(jd >= instant - 0.00005 && jd <= instant + 0.00005 + 0.00005,
             qPrintable(QStringLiteral("%1 against %2").arg(jd, 0, 'f', 5).arg(instant, 0, 'f', 6)));
}

// "таблиц" after a "JPL2" run: the DE405 file is closed and the theory dropped, whatever the file state word
// says.
void Form16ReportsTest::tablesCloseTheEphemeris()
{
    run(QStringLiteral("29,4"), 1);
    QVERIFY(JplFileIsOpen());
    Main.kodFile = 0;
    click(findByName<QRadioButton>(f_, QStringLiteral("Option1")));
    QVERIFY(!JplFileIsOpen());
    QCOMPARE(Main.NameTab, std::string());
    QVERIFY(findByName<QRadioButton>(f_, QStringLiteral("Option9(0)"))->isChecked());
    QVERIFY(texts().isEmpty());
}

QTEST_MAIN(Form16ReportsTest)
#include "form16_reports_test.moc"
