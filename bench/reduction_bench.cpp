// Epochs per second of a reduction run: the apparent-place chain alone (the Moon and Mars with the
// window's default corrections), and the epoch loop without animation or pause over 10 000 table epochs,
// with and without the "+File Отладка" trace file. Also counts the heap allocations of the chain (there
// must be none).
//
// With the argument "residuals" (and a year, 2005 unless given) it measures instead what a file of correct
// places gives back: for each body the reduction window reduces, at 0 h UTC of every day of the year, the
// place the window computes for an observation record (the chain with the corrections an observatory's
// choice ticks, "JPL0" for the planets, the Earth and the Moon, the window's ET - UT) against the apparent
// place from DE405 (the workspace's files, at TT = UTC + 32,184 s + TAI - UTC), reckoned independently with
// ERFA: light time by DE405 itself, the Sun's light deflection, the aberration by the Earth's barycentric
// velocity, and the precession and nutation of IAU 1976/1980 to the true equator of date. Prints for each
// body the rms and the largest residual (computed minus DE405) in right ascension times cos(declination)
// and in declination, in arcseconds; the rms with the chain given TT - UT itself instead of the window's
// ET - UT (the theory's own part); and the figures with "+dLzl" and "+dLp" ticked (the periodic terms of
// the tables the window's opening loads).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "bench/bench_support.h"
#include "bench/heap_count.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "observations/apparent_place.h"
#include "observations/Form10.h"
#include "observations/reduction_run.h"
#include "platform/forms.h"
#include "platform/paths.h"

#include <QApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#ifdef ORVANE_BENCH_ERFA
#include <erfa.h>
#include <erfam.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

void Init() {
    Main = {};
    Stat = {};
    InitConstants();
    Main.gamma = 66.7259e-12;
    Main.KvozL[3] = -1.2739;
    Main.KvozL[4] = 0.6583;
}

// A window that draws nothing: options fixed, boxes dropped, the table gives a fixed place.
struct QuietHost : ReductionHost {
    RunOptions options;
    void ReadOptions(RunOptions& o) override { o = options; }
    bool ReadLoopSettings(ReductionSettings&) override { return true; }
    bool EvalTable() override {
        Main.LamB[Main.Nvyb] = 120;
        Main.BetB[Main.Nvyb] = 1;
        return true;
    }
    ObservationFile::Result ReadObsRecord() override { return ObservationFile::Result::End; }
    void RewindObsFile() override {}
    void SetBox(int, const std::string&) override {}
    void Message(const std::string& text, const std::string&) override { std::printf("message: %s\n", text.c_str()); }
    void FileFailed(const std::string& path) override { std::printf("cannot write: %s\n", path.c_str()); }
    void Sleep(int) override {}
    bool PumpEvents() override { return true; }
};

double ChainRate(int body) {
    Init();
    Main.Nvyb = body;
    ApparentOptions o;
    o.animate = false;
    ApparentHooks none;
    ApparentPlace p;
    const int n = 100000;
    const long before = HeapAllocations();
    const auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) {
        Main.JD = Main.JDut = 2415020.5 + i * 0.37;
        Main.JDet = Main.JDut + DeltaT1900() / 86400;
        Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
        ApparentPosition(o, none, p);
    }
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("  allocations in the chain: %ld\n", HeapAllocations() - before);
    return n / s;
}

double LoopRate(bool debugFile, const std::filesystem::path& dir) {
    Init();
    QuietHost host;
    host.options.chain.animate = false;
    host.options.debugFile = debugFile;
    ReductionRun run;
    run.set.dT = 1;
    Main.Nvyb = 11;
    Main.JDepoh = 2415020.5;
    Main.GodEnd = 1900 + 10000 / 365;  // 10 000 daily epochs and a little more
    run.Reset(false);
    if (debugFile) run.files.CreateRas((dir / "Ras_data_bench.txt").string(), 11, "bench");
    Main.kodStop = 0;
    const auto t0 = Clock::now();
    run.ReduceObsRun(host);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    return Stat.Nobor / s;
}

#ifdef ORVANE_BENCH_ERFA
using Vec = std::array<double, 3>;

struct State {
    Vec p{}, v{};  // AU, AU/day, equator of J2000 (DE405's frame)
};

// DE405 state of body b (0 the Sun, 1..9, 3 the Earth-Moon barycentre, 11 the Moon from the Earth) at TT jd.
bool De405(int b, double jd, State& s) {
    if (!JplReadOn(jd) || !JplEval(b, 0)) return false;
    s.p = {Main.X[b], Main.Y[b], Main.Z[b]};
    s.v = {Main.VX[b], Main.VY[b], Main.VZ[b]};
    return true;
}

constexpr double kEarthMoonRatio = 81.30056;  // DE405's EMRAT

// The barycentric Earth, and the barycentric position of body b, at TT jd.
bool Earth(double jd, State& e) {
    State emb, moon;
    if (!De405(3, jd, emb) || !De405(11, jd, moon)) return false;
    for (int k = 0; k < 3; ++k) {
        e.p[k] = emb.p[k] - moon.p[k] / (1 + kEarthMoonRatio);
        e.v[k] = emb.v[k] - moon.v[k] / (1 + kEarthMoonRatio);
    }
    return true;
}

bool Body(int b, double jd, Vec& p) {
    State s;
    if (b != 11) {
        if (!De405(b, jd, s)) return false;
        p = s.p;
        return true;
    }
    State e;
    if (!Earth(jd, e) || !De405(11, jd, s)) return false;
    for (int k = 0; k < 3; ++k) p[k] = e.p[k] + s.p[k];
    return true;
}

double Length(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec Unit(const Vec& a) {
    const double r = Length(a);
    return {a[0] / r, a[1] / r, a[2] / r};
}

// The geocentric apparent right ascension and declination (degrees, true equator and equinox of date) of
// body b at TT jd from DE405.
bool De405Apparent(int b, double jd, double& ra, double& dec) {
    const double c = ERFA_CMPS * 86400 / Main.Lae;  // AU a day, in the AU of the DE405 reader
    State e, sun;
    if (!Earth(jd, e) || !De405(0, jd, sun)) return false;
    Vec body{}, p{};
    double tau = 0;
    for (int pass = 0; pass < 4; ++pass) {
        if (!Body(b, jd - tau, body)) return false;
        for (int k = 0; k < 3; ++k) p[k] = body[k] - e.p[k];
        tau = Length(p) / c;
    }
    Vec dir = Unit(p), seen = dir;
    const Vec fromSun{e.p[0] - sun.p[0], e.p[1] - sun.p[1], e.p[2] - sun.p[2]};
    if (b != 0) {  // the Sun's deflection of the body's light (the Sun where it was as the light passed)
        State sunThen;
        if (!De405(0, jd - tau, sunThen)) return false;
        Vec q{body[0] - sunThen.p[0], body[1] - sunThen.p[1], body[2] - sunThen.p[2]};
        q = Unit(q);
        Vec eu = Unit(fromSun);
        eraLd(1, dir.data(), q.data(), eu.data(), Length(fromSun), 1e-9, seen.data());
    }
    Vec v{e.v[0] / c, e.v[1] / c, e.v[2] / c};
    Vec aberrated{};
    eraAb(seen.data(), v.data(), Length(fromSun), std::sqrt(1 - (v[0] * v[0] + v[1] * v[1] + v[2] * v[2])),
          aberrated.data());
    double npb[3][3];
    eraPnm80(2400000.5, jd - 2400000.5, npb);
    Vec ofDate{};
    eraRxp(npb, aberrated.data(), ofDate.data());
    double a = 0, d = 0;
    eraC2s(ofDate.data(), &a, &d);
    ra = eraAnp(a) * 180 / M_PI;
    dec = d * 180 / M_PI;
    return true;
}

// The place the reduction window computes for a record of body b at UT jdUT, its bodies moved by etut seconds.
bool WindowPlace(int b, double jdUT, double etut, bool periodic, double& ra, double& dec) {
    Main.Nvyb = b;
    Main.JD = Main.JDut = jdUT;
    Main.JDet = jdUT + etut / 86400;
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    Main.VX[0] = Main.VY[0] = Main.VZ[0] = 0;
    ApparentOptions o;  // the corrections an observatory's choice ticks, "JPL0", no animation
    o.tableRun = false;
    o.animate = false;
    o.pertEarthMoon = periodic;            // "+dLzl"
    o.pertPlanet = periodic && b >= 1 && b <= 4;  // "+dLp": Mercury to Mars have periodic terms
    ApparentHooks none;
    ApparentPlace out;
    if (ApparentPosition(o, none, out) != ApparentStatus::Visible) return false;
    ra = out.LamRas;
    dec = out.BetRas;
    return true;
}

// Sums of the squares and the largest of the residuals in right ascension times cos(declination) and in
// declination.
struct Residuals {
    double sumA = 0, sumD = 0, maxA = 0, maxD = 0;
    int n = 0;
    void Add(double dA, double dD) {
        sumA += dA * dA;
        sumD += dD * dD;
        maxA = std::max(maxA, std::fabs(dA));
        maxD = std::max(maxD, std::fabs(dD));
        ++n;
    }
    double RmsA() const { return std::sqrt(sumA / n); }
    double RmsD() const { return std::sqrt(sumD / n); }
};

// The residual of a computed place against the reference, arcseconds.
void Residual(double raC, double decC, double raR, double decR, Residuals& r) {
    double da = raC - raR;
    if (da > 180) da -= 360;
    if (da < -180) da += 360;
    r.Add(da * 3600 * std::cos(decR * M_PI / 180), (decC - decR) * 3600);
}

int ResidualsOfYear(int argc, char** argv) {
    const int year = argc > 2 ? std::atoi(argv[2]) : 2005;
    UseOffscreenPlatform();
    QApplication app(argc, argv);
    setProgramFolder(BenchWorkspace());
    AnswerMessagesWithOk(stdout);
    StartBenchWorkbench();
    forms.show<Form10>();  // its opening loads the periodic terms' tables as a user's opening does
    double djm0 = 0, djm = 0, djmNext = 0;
    if (eraCal2jd(year, 1, 1, &djm0, &djm) != 0 || eraCal2jd(year + 1, 1, 1, &djm0, &djmNext) != 0) return 1;
    const int days = static_cast<int>(djmNext - djm);
    std::printf("residuals of the reduction window's places (computed minus DE405), %d, %d days at 0 h UTC\n", year,
                days);
    std::printf("(rms / largest, arcseconds; \"theory alone\": the chain given TT - UT; \"+dLzl, +dLp\": the periodic\n"
                " terms ticked, \"+dLp\" for Mercury to Mars only)\n");
    std::printf("body          a*cos(d)          d             theory alone: a*cos(d), d   +dLzl, +dLp: a*cos(d), d\n");
    static const std::pair<int, const char*> bodies[] = {{0, "Sun"},     {1, "Mercury"}, {2, "Venus"},  {4, "Mars"},
                                                         {5, "Jupiter"}, {6, "Saturn"},  {7, "Uranus"}, {8, "Neptune"},
                                                         {9, "Pluto"},   {11, "Moon"}};
    for (const auto& [b, name] : bodies) {
        Residuals window, theory, periodic;
        for (int i = 0; i < days; ++i) {
            const double mjd = djm + i;
            int iy = 0, im = 0, id = 0;
            double fd = 0, tai = 0;
            eraJd2cal(djm0, mjd, &iy, &im, &id, &fd);
            eraDat(iy, im, id, 0, &tai);
            const double ttMinusUt = 32.184 + tai;
            const double jdUT = djm0 + mjd;
            double raR = 0, decR = 0, ra[3] = {}, dec[3] = {};
            if (!De405Apparent(b, jdUT + ttMinusUt / 86400, raR, decR)) return 1;
            Main.JD = jdUT;
            const double etut = DeltaT1900();
            if (!WindowPlace(b, jdUT, etut, false, ra[0], dec[0]) || !WindowPlace(b, jdUT, ttMinusUt, false, ra[1], dec[1]) ||
                !WindowPlace(b, jdUT, etut, true, ra[2], dec[2])) {
                std::printf("%s: the window's chain fails at JD %.1f\n", name, jdUT);
                return 1;
            }
            Residual(ra[0], dec[0], raR, decR, window);
            Residual(ra[1], dec[1], raR, decR, theory);
            Residual(ra[2], dec[2], raR, decR, periodic);
        }
        std::printf("%2d %-9s %7.1f / %6.1f\" %6.1f / %6.1f\"   %10.1f\", %6.1f\"   %12.1f / %6.1f\", %6.1f / %6.1f\"\n", b, name,
                    window.RmsA(), window.maxA, window.RmsD(), window.maxD, theory.RmsA(), theory.RmsD(),
                    periodic.RmsA(), periodic.maxA, periodic.RmsD(), periodic.maxD);
        std::fflush(stdout);
    }
    JplClose();
    return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "residuals") == 0) {
#ifdef ORVANE_BENCH_ERFA
        return ResidualsOfYear(argc, argv);
#else
        std::printf("built without ERFA (liberfa-dev): no residuals\n");
        return 1;
#endif
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "orvane_reduction_bench";
    std::filesystem::create_directories(dir);
    std::printf("apparent-place chain, the Moon: %.0f epochs/s (target >= 20000)\n", ChainRate(11));
    std::printf("apparent-place chain, Mars:     %.0f epochs/s (target >= 20000)\n", ChainRate(4));
    std::printf("epoch loop, no animation, no pause:          %.0f epochs/s (target >= 2000)\n", LoopRate(false, dir));
    std::printf("epoch loop, no animation, \"+File Отладка\":  %.0f epochs/s (target >= 2000)\n", LoopRate(true, dir));
    std::printf("  epochs per run: %d\n", Stat.Nobor);
    std::filesystem::remove_all(dir);
    return 0;
}
