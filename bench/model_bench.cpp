// Speed of the model without windows: microseconds per fourth-order Runge-Kutta step of the 11 bodies
// with each right-hand side, against a hand-tuned reference step written here, and the simulated
// years per second of the default run (Mercury, 1 January 1801 to the end of 2000, step 3600 s divided
// by 1000 near the apsides and nodes, output every 1000 steps).
//
// The orbit measurement is not part of this program: a stand-in picks the fine step over the last
// degree of longitude before each expected apsis and node of Mercury, as the measurement does while it
// seeks them, and the loop adds its own fine step above 359 degrees.

// The reference is compiled with the options and the processor clones of the model's own inner loop
// (bench/CMakeLists.txt).

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/main_state.h"
#include "model/run_loop.h"
#include "model/run_switches.h"
#include "tests/model/model_fixture.h"

namespace {

constexpr int kB = 11;

// Time on this thread's core (the machine may be shared: waiting for the core does not count).
struct Clock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec + ts.tv_nsec * 1e-9;
    }
};

double Seconds(double a, double b) { return b - a; }

// The reference: a hand-tuned Runge-Kutta step of the same bodies and pairs. Flat arrays padded to twelve
// slots; for each receiver one vectorised loop over all source slots, the pull of a pair that does not
// interact (and of a body on itself) zeroed by its weight with a finite stand-in distance; the inverse
// cube from one square root and one division; the stages on local arrays.
constexpr int kP = 12;

struct Reference {
    alignas(64) double w[kB][kP] = {};  // (receiver, source): G m_source when the source pulls, else 0
    alignas(64) double pad[kB][kP] = {};  // 1 where the weight is 0 (keeps the distance finite)
    alignas(64) double x[3][kP] = {}, v[3][kP] = {};

    __attribute__((always_inline)) inline void Accel(const double (&p)[3][kP], double (&a)[3][kP]) const
    {
        for (int k = 0; k < kB; ++k) {
            double cx[kP], cy[kP], cz[kP];
            for (int i = 0; i < kP; ++i) {
                const double dx = p[0][i] - p[0][k], dy = p[1][i] - p[1][k], dz = p[2][i] - p[2][k];
                const double r2 = dx * dx + dy * dy + dz * dz + pad[k][i];
                const double f = w[k][i] / (r2 * std::sqrt(r2));
                cx[i] = f * dx;
                cy[i] = f * dy;
                cz[i] = f * dz;
            }
            double sx[4], sy[4], sz[4];  // four partial sums, so that the sum vectorises
            for (int l = 0; l < 4; ++l) {
                sx[l] = (cx[l] + cx[l + 4]) + cx[l + 8];
                sy[l] = (cy[l] + cy[l + 4]) + cy[l + 8];
                sz[l] = (cz[l] + cz[l + 4]) + cz[l + 8];
            }
            a[0][k] = (sx[0] + sx[1]) + (sx[2] + sx[3]);
            a[1][k] = (sy[0] + sy[1]) + (sy[2] + sy[3]);
            a[2][k] = (sz[0] + sz[1]) + (sz[2] + sz[3]);
        }
    }

    __attribute__((target_clones("avx2", "default"))) void Step(double h)
    {
        alignas(64) double p[3][kP], u[3][kP], a[3][kP];
        alignas(64) double sx[3][kP] = {}, sv[3][kP] = {};  // sums of the stage increments, weighted 1 2 2 1
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < kP; ++b) {
                p[c][b] = x[c][b];
                u[c][b] = v[c][b];
            }
        for (int s = 0; s < 4; ++s) {
            Accel(p, a);
            const double wt = s == 0 || s == 3 ? 1.0 : 2.0;
            const double f = s == 2 ? 1.0 : 0.5;  // the next stage at y + f k
            for (int c = 0; c < 3; ++c)
                for (int b = 0; b < kP; ++b) {
                    const double kx = h * u[c][b], kv = h * a[c][b];
                    sx[c][b] += wt * kx;
                    sv[c][b] += wt * kv;
                    p[c][b] = x[c][b] + f * kx;
                    u[c][b] = v[c][b] + f * kv;
                }
        }
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < kP; ++b) {
                x[c][b] += sx[c][b] / 6;
                v[c][b] += sv[c][b] / 6;
            }
    }
};

struct ReferenceRun {
    Reference r;
    ReferenceRun()
    {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        for (int k = 0; k < kB; ++k)
            for (int i = 0; i < kB; ++i) {
                const bool on = i != k && Main.PairOn(i, k) != 0;
                r.w[k][i] = on ? Main.gamma * Main.mPl[i] : 0.0;
                r.pad[k][i] = on ? 0.0 : 1.0;
            }
        for (int k = 0; k < kB; ++k) r.pad[k][kB] = 1;
        for (int b = 0; b < kB; ++b) {
            r.x[0][b] = Main.X[b];
            r.x[1][b] = Main.Y[b];
            r.x[2][b] = Main.Z[b];
            r.v[0][b] = Main.VX[b];
            r.v[1][b] = Main.VY[b];
            r.v[2][b] = Main.VZ[b];
        }
    }
    double Micros(int steps)
    {
        const auto t0 = Clock::now();
        for (int s = 0; s < steps; ++s) r.Step(3600);
        volatile double sink = r.x[0][3];
        (void)sink;
        return Seconds(t0, Clock::now()) / steps * 1e6;
    }
};

// One model set-up per law; the step alone (RungeKuttaStep) and the whole loop per step.
struct Law {
    const char* name;
    int16_t kodOTO, kodVgr, kodDX;
};

void Prepare(const Law& law)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    Main.kodOTO = law.kodOTO;
    Main.kodVgr = law.kodVgr;
    Main.kodDX = law.kodDX;
    if (law.kodDX == 3) model_fixture::StartHistory(5);
    RunSw.measure = false;
    RunSw.endAtYear = false;
}

double StepMicros(const Law& law, int steps)
{
    Prepare(law);
    const auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) RungeKuttaStep();
    return Seconds(t0, Clock::now()) / steps * 1e6;
}

double LoopMicros(const Law& law, int steps)
{
    double best = 1e30;
    for (int rep = 0; rep < 3; ++rep) {
        Prepare(law);
        Main.NC0 = 1000;
        Main.kodStop = 0;
        int outputs = 0;
        RunLoopHooks hooks;
        hooks.outputInterval = [&] {
            if (++outputs * 1000 >= steps) Main.kodStop = 1;
            return true;
        };
        const auto t0 = Clock::now();
        RunLoop(hooks);
        best = std::min(best, Seconds(t0, Clock::now()) / (outputs * 1000.0) * 1e6);
    }
    return best;
}

// Stand-in for the measurement: fine step over the last degree before each expected passage.
struct FineWindows {
    double edges[4];
    long fine = 0, all = 0;

    void Choose()
    {
        const double x = Main.X[1] - Main.X[0], y = Main.Y[1] - Main.Y[0];
        double lon = std::atan2(y, x) * Main.kUgol;
        if (lon < 0) lon += 360;
        Main.LongRel[1] = lon;
        bool in = false;
        for (double e : edges) {
            double d = e - lon;
            if (d < 0) d += 360;
            in = in || d < 1;
        }
        Main.dT = in ? Main.dT0 / Main.StepDiv : Main.dT0;
    }
};

}  // namespace

int main()
{
    std::printf("Model run loop, 11 bodies, step 3600 s, one core (times on the core)\n");
    // Each figure is the best of several blocks, the blocks of the reference and of the model taken in
    // turn, so that a busy machine slows both alike.
    const int steps = 4000, reps = 9;
    ReferenceRun reference;
    const Law laws[] = {{"Diffur, Newtonian (kodVgr 0)", 0, 0, 1},
                        {"Diffur, retardation DX1", 0, 1, 1},
                        {"Diffur, retardation DX3", 0, 1, 3},
                        {"DiffurOTO", 1, 0, 1}};
    double ref = 1e30, step[4], loop[4];
    for (int l = 0; l < 4; ++l) step[l] = loop[l] = 1e30;
    for (int rep = 0; rep < reps; ++rep)
        for (int l = 0; l < 4; ++l) {
            ref = std::min(ref, reference.Micros(steps));
            step[l] = std::min(step[l], StepMicros(laws[l], steps));
        }
    for (int l = 0; l < 4; ++l) loop[l] = LoopMicros(laws[l], 5 * steps);
    std::printf("reference RK4 step (hand-tuned, flat arrays):     %8.3f us\n", ref);
    const char* const targets[4] = {"", "target <= 2", "target <= 3", "target <= 2"};
    for (int l = 0; l < 4; ++l)
        std::printf("%-34s step %8.3f us   loop step %8.3f us   %5.2f x Newtonian %s\n", laws[l].name, step[l], loop[l],
                    step[l] / step[0], targets[l]);
    std::printf("ratio Newtonian step / reference step: %.3f (target <= 1.2, never above 1.5)\n", step[0] / ref);

    // The default run.
    model_fixture::SolarSystem(model_fixture::Jd1801());
    RunSw.measure = true;
    Main.GodEnd = 2000;
    Main.NC0 = 1000;
    Main.Nvyb = 1;
    FineWindows windows;
    const double peri = Main.AlfaP0[1] * Main.kUgol, node = Main.AlfaU0[1] * Main.kUgol;
    const double e4[4] = {peri, peri + 180, node, node + 180};
    for (int i = 0; i < 4; ++i) windows.edges[i] = std::fmod(std::fmod(e4[i], 360) + 360, 360);
    RunLoopHooks hooks;
    hooks.measureStep = [&] {
        windows.Choose();
        ++windows.all;
        if (Main.dT < Main.dT0) ++windows.fine;
    };
    const auto t0 = Clock::now();
    const auto w0 = std::chrono::steady_clock::now();
    const RunEnd end = RunLoop(hooks);
    const double secs = Seconds(t0, Clock::now());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    const double years = Main.Tmod / Main.sekG;
    std::printf("default run 1801-2000 (Mercury): %s at %d-%02d, %.1f model years, %ld steps (%.1f %% fine)\n",
                end == RunEnd::EndYear ? "ended" : "stopped", Main.God, Main.Mes, years, windows.all,
                100.0 * windows.fine / std::max(1L, windows.all));
    std::printf("default run: %.2f s on the core (%.2f s wall), %.1f model years per second, %.3f us per step "
                "(target < 15 s)\n",
                secs, wall, years / secs, secs / std::max(1L, windows.all) * 1e6);
    std::printf("the same number of reference steps: %.2f s on this machine\n", windows.all * ref * 1e-6);
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        double load = 0;
        if (std::fscanf(f, "%lf", &load) == 1) std::printf("load average of the machine: %.1f\n", load);
        std::fclose(f);
    }
    return 0;
}
