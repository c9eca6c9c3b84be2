// Speed of the model without windows: microseconds per fourth-order Runge-Kutta step of the 11 bodies
// with each right-hand side, against a plain reference step written for speed here, and the simulated
// years per second of the default run (Mercury, 1 January 1801 to the end of 2000, step 3600 s divided
// by 1000 near the apsides and nodes, output every 1000 steps).
//
// The orbit measurement is not part of this program: a stand-in picks the fine step over the last
// degree of longitude before each expected apsis and node of Mercury, as the measurement does while it
// seeks them, and the loop adds its own fine step above 359 degrees.

// The reference is compiled with the options and the processor clones of the model's own inner loop.
#pragma GCC optimize("O3", "no-math-errno")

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

// The reference: plain arrays, each pair once, a = G m d / (r^2 sqrt(r^2)), classic RK4.
struct Reference {
    double gm[kB];
    double x[3][kB], v[3][kB];

    __attribute__((target_clones("avx512f", "avx2", "default"))) void Accel(const double (&p)[3][kB],
                                                                             double (&a)[3][kB]) const
    {
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < kB; ++b) a[c][b] = 0;
        for (int i = 0; i < kB; ++i)
            for (int k = i + 1; k < kB; ++k) {
                const double dx = p[0][k] - p[0][i], dy = p[1][k] - p[1][i], dz = p[2][k] - p[2][i];
                const double r2 = dx * dx + dy * dy + dz * dz;
                const double q = 1 / (r2 * std::sqrt(r2));
                const double qi = gm[i] * q, qk = gm[k] * q;
                a[0][k] -= qi * dx;
                a[1][k] -= qi * dy;
                a[2][k] -= qi * dz;
                a[0][i] += qk * dx;
                a[1][i] += qk * dy;
                a[2][i] += qk * dz;
            }
    }

    void Step(double h)
    {
        double p[3][kB], w[3][kB], a[3][kB];
        double kx[4][3][kB], kv[4][3][kB];
        for (int s = 0; s < 4; ++s) {
            const double f = s == 0 ? 0 : (s == 3 ? 1 : 0.5);
            for (int c = 0; c < 3; ++c)
                for (int b = 0; b < kB; ++b) {
                    p[c][b] = x[c][b] + (s == 0 ? 0 : f * kx[s - 1][c][b]);
                    w[c][b] = v[c][b] + (s == 0 ? 0 : f * kv[s - 1][c][b]);
                }
            Accel(p, a);
            for (int c = 0; c < 3; ++c)
                for (int b = 0; b < kB; ++b) {
                    kx[s][c][b] = h * w[c][b];
                    kv[s][c][b] = h * a[c][b];
                }
        }
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < kB; ++b) {
                x[c][b] += (kx[0][c][b] + 2 * kx[1][c][b] + 2 * kx[2][c][b] + kx[3][c][b]) / 6;
                v[c][b] += (kv[0][c][b] + 2 * kv[1][c][b] + 2 * kv[2][c][b] + kv[3][c][b]) / 6;
            }
    }
};

struct ReferenceRun {
    Reference r;
    ReferenceRun()
    {
        model_fixture::SolarSystem(model_fixture::Jd1801());
        for (int b = 0; b < kB; ++b) {
            r.gm[b] = Main.gamma * Main.mPl[b];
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
    std::printf("reference RK4 step (plain arrays, pairs once):   %8.3f us\n", ref);
    for (int l = 0; l < 4; ++l)
        std::printf("%-34s step %8.3f us   loop step %8.3f us   %5.2f x Newtonian\n", laws[l].name, step[l], loop[l],
                    step[l] / step[0]);
    std::printf("ratio Newtonian step / reference step: %.3f (target <= 1.5, never above 2)\n", step[0] / ref);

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
