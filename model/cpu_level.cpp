/*
 * Picks, for a computing kernel, which of several instruction-set layouts it runs with on this
 * processor. The processor's own level, narrowed by an environment variable, gives the set of
 * allowed layouts; the kernel is then timed with each of them in rounds, and a verdict over the
 * rounds names the one to use. Every choice is appended to a list that the report prints. One
 * mutex guards both that list and the timing settings, and no kernel batch runs while it is held.
 */
#include "model/cpu_level.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

// Yields only 4, 3 or 1: a processor that has level 2 but not level 3 counts as 1.
int ProcessorOwnLevel()
{
    // Fills the data that __builtin_cpu_supports reads; the explicit call matters if this runs
    // before the program's constructors have.
    __builtin_cpu_init();
    return __builtin_cpu_supports("x86-64-v4") ? 4 : (__builtin_cpu_supports("x86-64-v3") ? 3 : 1);
}

// A level caps and a layout name pins. With own 3, "4" still gives cap 3, and "1" allows just the
// layouts of level 1. Unknown text leaves the cap at own, though set stays true.
ProcessorLevels LevelsUnder(int own, const char* text, std::FILE* report)
{
    ProcessorLevels p;
    p.own = own;
    p.level = own;
    p.set = text != nullptr;
    int cap = own, pin = -1;
    if (text) {
        static const struct {
            const char* text;
            int level;
        } kCaps[] = {{"1", 1}, {"3", 3}, {"4", 4}};
        bool known = false;
        for (const auto& c : kCaps)
            if (std::strcmp(text, c.text) == 0) known = true, cap = c.level < own ? c.level : own;
        for (int l = 0; l < kLayouts; ++l)
            if (std::strcmp(text, kLayoutNames[l].name) == 0) known = true, pin = l;
        if (!known && report)
            std::fprintf(report,
                         "ORVANE_CPU_LEVEL=\"%s\" is not 1, 3, 4 or a layout (4/16, 4/12, 3/12, 1/12): it caps "
                         "nothing, level %d runs\n",
                         text, own);
        if (pin >= 0 && kLayoutNames[pin].level > own) {
            if (report)
                std::fprintf(report, "ORVANE_CPU_LEVEL=\"%s\": this processor offers level %d, its own layouts run\n",
                             text, own);
            // Dropping the pin falls through to the cap, which still equals own here, so every
            // layout up to that level stays allowed.
            pin = -1;
        }
    }
    if (pin >= 0) {
        p.pinned = true;
        p.allowed[pin] = true;
        p.level = kLayoutNames[pin].level;
        return p;
    }
    p.level = cap;
    for (int l = 0; l < kLayouts; ++l) p.allowed[l] = kLayoutNames[l].level <= cap;
    return p;
}

const ProcessorLevels& ProcessorLevelChoice()
{
    // Initialised once, even with several threads: the variable is read at the first call, later
    // changes to it have no effect, and a complaint is printed once.
    static const ProcessorLevels levels = LevelsUnder(ProcessorOwnLevel(), std::getenv("ORVANE_CPU_LEVEL"), stderr);
    return levels;
}

LayoutVerdict JudgeRounds(const bool (&allowed)[kLayouts], std::span<const LayoutRound> rounds)
{
    LayoutVerdict v;
    int widest = -1;
    // Counting down leaves the lowest allowed index, which is the reference the other layouts are
    // compared with.
    for (int l = kLayouts - 1; l >= 0; --l)
        if (allowed[l]) widest = l;
    if (widest < 0) return v;
    v.chosen = static_cast<Layout>(widest);
    const int n = static_cast<int>(rounds.size());
    if (n == 0) return v;
    const auto median = [](std::vector<double> x) {
        std::sort(x.begin(), x.end());
        const std::size_t h = x.size() / 2;
        return x.size() % 2 != 0 ? x[h] : (x[h - 1] + x[h]) / 2;
    };
    double bestRatio = 1;
    for (int l = 0; l < kLayouts; ++l) {
        if (!allowed[l]) continue;
        std::vector<double> ns, ratio;
        for (const LayoutRound& r : rounds) {
            ns.push_back(r[l]);
            // Both times come from the same round, so a slowdown that lasts the whole round
            // cancels out in the ratio.
            ratio.push_back(r[l] / r[widest]);
            if (l != widest && r[l] < (1 - kClearMargin) * r[widest]) ++v.faster[l];
        }
        v.ns[l] = median(ns);
        if (l == widest) continue;
        // Clear means at most a third or at least two thirds of the rounds were won. With 9
        // rounds, 3 or 6 wins are clear, 4 or 5 are not.
        v.clear = v.clear && (3 * v.faster[l] <= n || 3 * v.faster[l] >= 2 * n);
        const double m = median(ratio);
        // To displace the widest, a layout needs a win by the margin in more than half the rounds
        // and the lowest median ratio so far.
        if (2 * v.faster[l] > n && m < bestRatio) {
            bestRatio = m;
            v.chosen = static_cast<Layout>(l);
        }
    }
    return v;
}

namespace {

struct Choice {
    std::string kernel;
    bool timed[kLayouts];
    LayoutVerdict verdict;
    int rounds;
    double ms;  // on this thread
};

std::mutex& ChoicesLock()
{
    static std::mutex m;
    return m;
}

std::vector<Choice>& Choices()
{
    static std::vector<Choice> c;
    return c;
}

LayoutTiming& Timing()
{
    static LayoutTiming t;
    return t;
}

// CPU time of the calling thread: time spent preempted is not counted, and values from different
// threads cannot be compared.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void Record(const char* kernel, const bool (&timed)[kLayouts], const LayoutVerdict& v, int rounds, double ms)
{
    Choice c{kernel, {}, v, rounds, ms};
    // Without rounds nothing is marked as timed, so the report prints no nanoseconds for that
    // kernel.
    for (int l = 0; l < kLayouts; ++l) c.timed[l] = timed[l] && rounds > 0;
    const std::lock_guard<std::mutex> lock(ChoicesLock());
    Choices().push_back(c);
}

}  // namespace

void SetLayoutTiming(const LayoutTiming& timing)
{
    const std::lock_guard<std::mutex> lock(ChoicesLock());
    Timing() = timing;
}

namespace cpu_level_detail {

Layout TimeLayouts(const char* kernel, Batch batch, void* run)
{
    const double start = ThreadSeconds();
    const ProcessorLevels& p = ProcessorLevelChoice();
    int order[kLayouts], count = 0;
    for (int l = 0; l < kLayouts; ++l)
        if (p.allowed[l]) order[count++] = l;
    if (count <= 1) {
        const LayoutVerdict v = JudgeRounds(p.allowed, {});
        Record(kernel, p.allowed, v, 0, 0);
        return v.chosen;
    }
    LayoutTiming timing;
    {
        const std::lock_guard<std::mutex> lock(ChoicesLock());
        // Copied so that the lock is released before the batches; a later SetLayoutTiming affects
        // the next call, not this one.
        timing = Timing();
    }
    for (int i = 0; i < count; ++i) batch(run, static_cast<Layout>(order[i]), 1);  // code and data in the caches
    // The calls of a batch, from the lesser of two timings of the widest layout (one may be disturbed).
    int calls = 1;
    // Calls grow fourfold until a batch takes a quarter of the target time, then are scaled up to
    // it: 64 calls at 0.32 ms with a target of 1 ms become 201. The limit of 2^20 ends the loop
    // even if the clock shows no progress.
    for (;;) {
        const double t0 = ThreadSeconds();
        batch(run, static_cast<Layout>(order[0]), calls);
        const double t = ThreadSeconds() - t0;
        if (t >= timing.batch / 4 || calls >= (1 << 20)) {
            const double t1 = ThreadSeconds();
            batch(run, static_cast<Layout>(order[0]), calls);
            const double least = std::min(t, ThreadSeconds() - t1);
            if (least > 0) calls = static_cast<int>(calls * (timing.batch / least)) + 1;
            break;
        }
        calls *= 4;
    }
    std::vector<LayoutRound> rounds;
    LayoutVerdict v;
    for (;;) {
        LayoutRound r{};
        // Each round starts one layout further on (0 1 2, then 1 2 0, then 2 0 1), so none always
        // has the same place in a round.
        const int turn = static_cast<int>(rounds.size()) % count;
        for (int i = 0; i < count; ++i) {
            const int l = order[(turn + i) % count];
            const double t0 = ThreadSeconds();
            batch(run, static_cast<Layout>(l), calls);
            r[l] = (ThreadSeconds() - t0) / calls * 1e9;
        }
        rounds.push_back(r);
        const int n = static_cast<int>(rounds.size());
        if (n < timing.rounds) continue;
        v = JudgeRounds(p.allowed, rounds);
        if (v.clear || n >= timing.maxRounds) break;
    }
    Record(kernel, p.allowed, v, static_cast<int>(rounds.size()), (ThreadSeconds() - start) * 1e3);
    return v.chosen;
}

}  // namespace cpu_level_detail

std::string LayoutReport()
{
    const std::lock_guard<std::mutex> lock(ChoicesLock());
    std::string out;
    char buf[96];
    for (const Choice& c : Choices()) {
        out += c.kernel + ":";
        for (int l = 0; l < kLayouts; ++l)
            if (c.timed[l]) {
                std::snprintf(buf, sizeof buf, " %s %.1f ns", kLayoutNames[l].name, c.verdict.ns[l]);
                out += buf;
            }
        if (c.rounds > 0)
            std::snprintf(buf, sizeof buf, "; %s runs (%d rounds, %.1f ms)\n", NameOf(c.verdict.chosen).name,
                          c.rounds, c.ms);
        else
            std::snprintf(buf, sizeof buf, " %s runs\n", NameOf(c.verdict.chosen).name);
        out += buf;
    }
    return out;
}
