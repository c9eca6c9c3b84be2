// The layout choice under load (model/cpu_level.h): each kernel takes its layout at its first evaluation by
// timing the layouts it may run, and a machine busy with other work must not move that choice. This program
//   1. times every layout of each kernel long without its load (three starts of itself with LayoutTiming made
//      long: batches of 2 ms, 40 rounds), the reference: each layout's median time per call over the three,
//      and which layouts are clearly slower (more than 3 %) than the best;
//   2. makes a load on the other cores (a busy thread on each: vector arithmetic on a small array, then a walk
//      through a 64 MiB array) and, with --own-load, a busy thread on this program's core too;
//   3. starts N runs (default 20) of a child that makes the first evaluation of each kernel with the set-ups
//      model_bench times (Newtonian, DX1, DX2 + Lienard-Wiechert, DX3, DX3 + Lienard-Wiechert,
//      post-Newtonian; tests/model/model_fixture.h), with --timer US under a profiling timer that interrupts
//      it every US microseconds of its processor time;
//   4. prints per kernel the choices over the starts (a layout clearly slower than the reference's best marked
//      "(slow)"), the reference's best, the starts whose choice is clearly slower (wrong picks), and the time
//      of the first evaluation, choice included (ms on the child's thread and on the clock: median, largest).
//
// Run it pinned to one core (the children and the reference run on it, the load on the others):
//   taskset -c 2 build/bench/layout_choice_bench [--starts N] [--load-cores 0,1,7 | --load-cores none]
//                                               [--own-load] [--timer US] [--child PROGRAM]
// --child PROGRAM starts PROGRAM --first-steps US for the starts instead of this program (another build of
// it, to compare two rules on the same machine in the same minute); the reference is always this build's.
// ORVANE_CPU_LEVEL is removed from the children's environment.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <spawn.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/model_laws.h"
#include "core/main_state.h"
#include "model/cpu_level.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"

namespace {

constexpr int kReferenceStarts = 3;

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A profiler's sample: the handler writes a few kilobytes, as a sampling profiler records a stack.
volatile char gSample[8192];
void OnProfilingTimer(int)
{
    static unsigned at = 0;
    for (unsigned i = 0; i < 4096; i += 64) gSample[(at + i) % sizeof gSample] = static_cast<char>(i);
    at += 4096;
}

// The child: the first step of each set-up, printing for each kernel chosen in it its report line and the
// step's time ("kernel<TAB>report line<TAB>ms on the thread<TAB>ms on the clock").
int Child(int timerMicros)
{
    if (timerMicros > 0) {
        std::signal(SIGPROF, OnProfilingTimer);
        itimerval t{};
        t.it_interval.tv_usec = timerMicros;
        t.it_value.tv_usec = timerMicros;
        setitimer(ITIMER_PROF, &t, nullptr);
    }
    std::size_t seen = 0;
    for (const Law& law : kLaws) {
        Prepare(law);
        const double c0 = ThreadSeconds(), w0 = WallSeconds();
        const bool ok = RungeKuttaStep();
        const double cpuMs = (ThreadSeconds() - c0) * 1e3, wallMs = (WallSeconds() - w0) * 1e3;
        if (!ok) {
            std::fprintf(stderr, "layout_choice_bench: the first step of %s failed\n", law.name);
            return 1;
        }
        const std::string report = LayoutReport();
        while (seen < report.size()) {
            const std::size_t end = report.find('\n', seen);
            std::printf("kernel\t%s\t%.3f\t%.3f\n", report.substr(seen, end - seen).c_str(), cpuMs, wallMs);
            seen = end + 1;
        }
    }
    return 0;
}

// The reference: the same first steps with the layouts timed long.
int Reference()
{
    SetLayoutTiming({2e-3, 40, 40});
    return Child(0);
}

struct KernelLine {
    std::string kernel;
    int chosen = -1;                      // the layout run
    double ns[kLayouts] = {-1, -1, -1, -1};  // the times the line gives (-1 where it gives none)
    double cpuMs = 0, wallMs = 0;         // the first step's time
};

int LayoutIndex(const std::string& name)
{
    for (int l = 0; l < kLayouts; ++l)
        if (name == kLayoutNames[l].name) return l;
    return -1;
}

// A child's line: "kernel<TAB>NAME: 4/16 479.1 ns 4/12 561.0 ns ...; 4/16 runs (...)<TAB>cpu<TAB>wall".
bool ParseLine(const std::string& line, KernelLine& k)
{
    if (line.rfind("kernel\t", 0) != 0) return false;
    const std::size_t t1 = 7, t2 = line.find('\t', t1), t3 = line.find('\t', t2 + 1);
    if (t2 == std::string::npos || t3 == std::string::npos) return false;
    const std::string report = line.substr(t1, t2 - t1);
    k.cpuMs = std::atof(line.c_str() + t2 + 1);
    k.wallMs = std::atof(line.c_str() + t3 + 1);
    const std::size_t colon = report.find(':');
    const std::size_t runs = report.find(" runs");
    if (colon == std::string::npos || runs == std::string::npos) return false;
    k.kernel = report.substr(0, colon);
    const std::size_t before = report.rfind(' ', runs - 1);
    k.chosen = LayoutIndex(report.substr(before + 1, runs - before - 1));
    const std::size_t end = report.find(';', colon);
    std::string times = report.substr(colon + 1, end == std::string::npos ? 0 : end - colon - 1);
    char name[16];
    double ns = 0;
    int used = 0;
    const char* p = times.c_str();
    while (std::sscanf(p, " %15s %lf ns%n", name, &ns, &used) == 2) {
        const int l = LayoutIndex(name);
        if (l >= 0) k.ns[l] = ns;
        p += used;
    }
    return k.chosen >= 0;
}

// Starts `program` with `args` (ORVANE_CPU_LEVEL removed from the environment) and reads its kernel lines.
std::vector<KernelLine> RunChild(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ORVANE_CPU_LEVEL=", 17) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(EXIT_FAILURE);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = 0;
    const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
        std::fprintf(stderr, "layout_choice_bench: could not start %s (%s)\n", program.c_str(), std::strerror(err));
        std::exit(EXIT_FAILURE);
    }
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "layout_choice_bench: %s failed\n", program.c_str());
        std::exit(EXIT_FAILURE);
    }
    std::vector<KernelLine> lines;
    for (std::size_t at = 0; at < out.size();) {
        std::size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        KernelLine k;
        if (ParseLine(out.substr(at, end - at), k)) lines.push_back(k);
        at = end + 1;
    }
    return lines;
}

// A busy thread on core `cpu` until `stop`: vector arithmetic on a small array, then a walk through a large one.
void Busy(int cpu, const std::atomic<bool>& stop)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
    std::vector<double> small(2048, 1.0), big(std::size_t{8} << 20, 1.0);
    std::size_t at = 0;
    double sink = 0;
    while (!stop.load(std::memory_order_relaxed)) {
        for (int rep = 0; rep < 100; ++rep)
            for (std::size_t i = 0; i < small.size(); ++i) small[i] = small[i] * 0.999999 + std::sqrt(small[i] + 1.0);
        for (std::size_t i = 0; i < (std::size_t{1} << 20); i += 8) big[(at + i) % big.size()] += 1.0;
        at = (at + (std::size_t{1} << 20)) % big.size();
        sink += small[7] + big[at];
    }
    volatile double keep = sink;
    (void)keep;
}

std::vector<int> ParseCores(const char* text)
{
    std::vector<int> cores;
    if (std::strcmp(text, "none") == 0) return cores;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const long c = std::strtol(p, &end, 10);
        if (end == p || c < 0 || c >= CPU_SETSIZE) {
            std::fprintf(stderr, "layout_choice_bench: --load-cores takes core numbers separated by commas, or none\n");
            std::exit(2);
        }
        cores.push_back(static_cast<int>(c));
        p = *end == ',' ? end + 1 : end;
    }
    return cores;
}

double LoadAverage()
{
    double load = std::nan("");
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = std::nan("");
        std::fclose(f);
    }
    return load;
}

double Median(std::vector<double> x)
{
    if (x.empty()) return std::nan("");
    std::sort(x.begin(), x.end());
    const std::size_t h = x.size() / 2;
    return x.size() % 2 != 0 ? x[h] : (x[h - 1] + x[h]) / 2;
}

int Usage()
{
    std::fprintf(stderr, "usage: layout_choice_bench [--starts N] [--load-cores LIST|none] [--own-load] [--timer US] "
                         "[--child PROGRAM]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--first-steps") == 0) return Child(argc > 2 ? std::atoi(argv[2]) : 0);
    if (argc == 2 && std::strcmp(argv[1], "--reference") == 0) return Reference();
    int starts = 20, timerMicros = 0;
    bool ownLoad = false;
    const char* loadCores = nullptr;
    std::string self = "/proc/self/exe";
    {
        char path[4096];
        const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        if (n > 0) self.assign(path, static_cast<std::size_t>(n));
    }
    std::string child = self;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--child" && more) {
            child = argv[++i];
        } else if (a == "--starts" && more) {
            starts = std::atoi(argv[++i]);
            if (starts < 1 || starts > 1000) return Usage();
        } else if (a == "--load-cores" && more) {
            loadCores = argv[++i];
        } else if (a == "--own-load") {
            ownLoad = true;
        } else if (a == "--timer" && more) {
            timerMicros = std::atoi(argv[++i]);
            if (timerMicros < 0 || timerMicros >= 1000000) return Usage();
        } else {
            return Usage();
        }
    }
    // This program's core: the first it may run on; the children inherit it.
    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    int own = 0;
    while (own < CPU_SETSIZE && !CPU_ISSET(own, &mine)) ++own;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(own, &one);
    sched_setaffinity(0, sizeof one, &one);
    std::vector<int> cores;
    if (loadCores) {
        cores = ParseCores(loadCores);
    } else {
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        for (int c = 0; c < online; ++c)
            if (c != own) cores.push_back(c);
    }
    if (ownLoad) cores.push_back(own);
    const double start = WallSeconds();
    if (std::getenv("ORVANE_CPU_LEVEL"))
        std::printf("ORVANE_CPU_LEVEL is set here; it is removed from the children's environment\n");

    // 1. The reference, quiet.
    std::printf("core %d, load average %.1f before the reference\n", own, LoadAverage());
    std::fflush(stdout);
    // Three starts of the reference, each layout's time the median of the three (a start's own memory placement
    // may move a near tie between layouts by a few per cent).
    const double r0 = WallSeconds();
    std::vector<std::vector<KernelLine>> refs;
    for (int i = 0; i < kReferenceStarts; ++i) refs.push_back(RunChild(self, {"--reference"}));
    std::printf("quiet reference (%d starts of this build's rule made long: batches of 2 ms, 40 rounds; %.1f s): "
                "median ns per call, its excess over the best, and its range over the starts\n",
                kReferenceStarts, WallSeconds() - r0);
    std::vector<KernelLine> reference = refs[0];
    for (KernelLine& k : reference)
        for (int l = 0; l < kLayouts; ++l) {
            std::vector<double> ns;
            for (const std::vector<KernelLine>& r : refs)
                for (const KernelLine& o : r)
                    if (o.kernel == k.kernel && o.ns[l] > 0) ns.push_back(o.ns[l]);
            k.ns[l] = ns.size() == refs.size() ? Median(ns) : -1;
        }
    std::map<std::string, const KernelLine*> refOf;
    std::map<std::string, double> bestOf;
    for (const KernelLine& k : reference) {
        refOf[k.kernel] = &k;
        double best = 1e300;
        for (double ns : k.ns)
            if (ns > 0) best = std::min(best, ns);
        bestOf[k.kernel] = best;
        std::printf("  %-24s", k.kernel.c_str());
        for (int l = 0; l < kLayouts; ++l)
            if (k.ns[l] > 0) {
                double lo = 1e300, hi = 0;
                for (const std::vector<KernelLine>& r : refs)
                    for (const KernelLine& o : r)
                        if (o.kernel == k.kernel) lo = std::min(lo, o.ns[l]), hi = std::max(hi, o.ns[l]);
                std::printf("  %s %7.1f %+6.1f %% (%.0f-%.0f)", kLayoutNames[l].name, k.ns[l],
                            (k.ns[l] / best - 1) * 100, lo, hi);
            }
        std::printf("\n");
    }
    const auto wrong = [&](const std::string& kernel, int layout) {
        const auto it = refOf.find(kernel);
        if (it == refOf.end() || it->second->ns[layout] <= 0) return false;
        return it->second->ns[layout] > 1.03 * bestOf[kernel];
    };

    // 2. The load.
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    for (int c : cores) busy.emplace_back(Busy, c, std::cref(stop));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // 3. The starts.
    const std::vector<std::string> childArgs{"--first-steps", std::to_string(timerMicros)};
    std::map<std::string, std::vector<KernelLine>> runs;
    std::vector<std::string> order;
    for (int s = 0; s < starts; ++s)
        for (const KernelLine& k : RunChild(child, childArgs)) {
            if (!runs.count(k.kernel)) order.push_back(k.kernel);
            runs[k.kernel].push_back(k);
        }
    const double loadAfter = LoadAverage();
    stop = true;
    for (std::thread& t : busy) t.join();

    // 4. The choices.
    std::printf("%d starts of %s under a load on core%s", starts, child.c_str(), cores.size() == 1 ? "" : "s");
    for (int c : cores) std::printf(" %d", c);
    if (cores.empty()) std::printf(" (none)");
    if (timerMicros > 0) std::printf(", a profiling timer every %d us", timerMicros);
    std::printf("; load average %.1f at the end of the starts\n", loadAfter);
    int wrongAll = 0;
    for (const std::string& kernel : order) {
        const std::vector<KernelLine>& ks = runs[kernel];
        int count[kLayouts] = {}, bad = 0;
        std::vector<double> cpu, wall;
        for (const KernelLine& k : ks) {
            ++count[k.chosen];
            bad += wrong(kernel, k.chosen) ? 1 : 0;
            cpu.push_back(k.cpuMs);
            wall.push_back(k.wallMs);
        }
        wrongAll += bad;
        std::string choices;
        for (int l = 0; l < kLayouts; ++l)
            if (count[l] > 0)
                choices += std::string(choices.empty() ? "" : ", ") + kLayoutNames[l].name + " " +
                           std::to_string(count[l]) + " of " + std::to_string(ks.size()) +
                           (wrong(kernel, l) ? " (slow)" : "");
        int least = -1;
        if (const auto ref = refOf.find(kernel); ref != refOf.end())
            for (int l = 0; l < kLayouts; ++l)
                if (ref->second->ns[l] > 0 && (least < 0 || ref->second->ns[l] < ref->second->ns[least])) least = l;
        std::printf("  %-24s %-36s reference's best %s; wrong picks %d; first step %.1f ms on the thread "
                    "(largest %.1f), %.1f ms on the clock (largest %.1f)\n",
                    (kernel + ":").c_str(), choices.c_str(), least < 0 ? "none" : kLayoutNames[least].name, bad,
                    Median(cpu), *std::max_element(cpu.begin(), cpu.end()), Median(wall),
                    *std::max_element(wall.begin(), wall.end()));
    }
    std::printf("wrong picks (a layout more than 3 %% slower than the best in the reference): %d; %.0f s in all\n",
                wrongAll, WallSeconds() - start);
    return 0;
}
