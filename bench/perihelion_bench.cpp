// Perihelion drift of Mercury over a century of the default run (the Sun and the nine planets from the
// Dox0 elements of 1.5 January 1801, step 3600 s divided by 1000 near the apsides and nodes, seen from the
// Sun), once with the Newtonian equations of motion and once with the first post-Newtonian ones ("ОТО"):
// the measured perihelion longitude at every perihelion and aphelion passage from the third perihelion on,
// fitted by a straight line, in arcseconds per century, and the difference of the two (general relativity
// adds about 43 arcseconds per century).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/orbit_measure.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "tests/model/initial_state.h"

namespace {

struct Drift {
    double arcsecPerCentury = 0;
    double sigma = 0;  // standard error of the slope
    int records = 0;
    double years = 0, seconds = 0;
};

Drift Century(bool oto)
{
    FreshInitialState();
    Main.kodDX = 1;
    RunSettings s;
    s.oto = oto;
    s.godEnd = 1900;
    if (CheckRunSettings(s).refused || !StartRun(s)) return {};
    BuildRunState(s);
    RunSw = RunSwitches{};
    StartMeasurement();

    std::vector<double> t, p;
    double lastP = 0, turns = 0;
    RunLoopHooks hooks;
    hooks.measureStep = [&] {
        const MeasureResult r = MeasureOrbit(true);
        if (!r.apsis || Stat.Nobor <= 2) return;
        double a = r.record.alfaP + turns;
        if (!p.empty() && a - lastP > 180) turns -= 360, a -= 360;
        if (!p.empty() && a - lastP < -180) turns += 360, a += 360;
        lastP = a;
        t.push_back(r.record.tgz / (36525 * 86400.0));
        p.push_back(a * 3600);
    };
    const auto w0 = std::chrono::steady_clock::now();
    RunLoop(hooks);
    Drift d;
    d.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    d.years = Main.Tmod / Main.sekG;
    const std::size_t n = t.size();
    d.records = int(n);
    if (n < 3) return d;
    double st = 0, sp = 0;
    for (std::size_t i = 0; i < n; ++i) st += t[i], sp += p[i];
    const double mt = st / double(n), mp = sp / double(n);
    double stt = 0, stp = 0;
    for (std::size_t i = 0; i < n; ++i) stt += (t[i] - mt) * (t[i] - mt), stp += (t[i] - mt) * (p[i] - mp);
    d.arcsecPerCentury = stp / stt;
    double ss = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = p[i] - mp - d.arcsecPerCentury * (t[i] - mt);
        ss += r * r;
    }
    d.sigma = std::sqrt(ss / double(n - 2) / stt);
    return d;
}

}  // namespace

int main()
{
    std::printf("Perihelion drift of Mercury, default run 1.5 January 1801 to the end of 1900, seen from the Sun\n");
    const Drift newton = Century(false);
    std::printf("Newtonian:        %9.2f \"/century (+- %.2f), %d records, %.1f model years, %.0f s\n",
                newton.arcsecPerCentury, newton.sigma, newton.records, newton.years, newton.seconds);
    std::fflush(stdout);
    const Drift oto = Century(true);
    std::printf("post-Newtonian:   %9.2f \"/century (+- %.2f), %d records, %.1f model years, %.0f s\n",
                oto.arcsecPerCentury, oto.sigma, oto.records, oto.years, oto.seconds);
    std::printf("difference:       %9.2f \"/century (general relativity: about 43)\n",
                oto.arcsecPerCentury - newton.arcsecPerCentury);
    return 0;
}
