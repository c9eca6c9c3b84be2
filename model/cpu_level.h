#pragma once
// The layout whose compiled kernels the program runs: a processor level (4 x86-64-v4, 3 x86-64-v3, 1 the base
// level) and the lanes a row of receiving bodies takes in its vectors (model/levels.inc):
//   4/16  x86-64-v4, 16 lanes in 512-bit vectors (11 bodies, 5 padding lanes)
//   4/12  x86-64-v4, 12 lanes in 256-bit vectors
//   3/12  x86-64-v3, 12 lanes in 256-bit vectors
//   1/12  the base level, 12 lanes in 128-bit vectors
// Every layout gives the same numbers, so which one runs is a matter of speed alone, and the fastest differs
// between processors (the divider's cost per lane, the padding lanes of the wider vectors): each kernel
// takes its layout at its first call by timing the layouts the processor offers on this thread's processor
// time, in interleaved rounds (JudgeRounds gives the rule; 5 to 30 ms a kernel on an 8-core AMD EPYC). The
// widest layout offered runs unless another is faster by a clear margin in most rounds, so a machine busy
// with other work, which slows single batches, does not move the choice. The environment variable
// ORVANE_CPU_LEVEL (a diagnostic, read once, by the model and by the benchmarks alike) caps the level with
// "1", "3" or "4", or names one layout ("4/16", "4/12", "3/12", "1/12"), which then runs unmeasured where the
// processor offers it; any other value caps nothing and is reported once on standard error.

#include <array>
#include <cstdio>
#include <span>
#include <string>

// The level the processor offers.
int ProcessorOwnLevel();

enum class Layout { k4x16, k4x12, k3x12, k1x12 };
inline constexpr int kLayouts = 4;

struct LayoutName {
    const char* name;  // as ORVANE_CPU_LEVEL names it
    int level;
    int lanes;
};
inline constexpr LayoutName kLayoutNames[kLayouts] = {{"4/16", 4, 16}, {"4/12", 4, 12}, {"3/12", 3, 12}, {"1/12", 1, 12}};

inline const LayoutName& NameOf(Layout l) { return kLayoutNames[static_cast<int>(l)]; }

// What a processor of level `own` may run under the variable's value `text` (nullptr when it is not set):
// the level it runs (own, or the cap where that is lower), and the layouts allowed (all of that level and
// below, or the one named where the processor offers it). A value that is neither a cap nor a layout's name
// caps nothing and is reported on `report`; a layout above the processor's level is reported too, and the
// processor's own layouts run.
struct ProcessorLevels {
    int own = 1;             // the processor's level
    int level = 1;           // the highest level run
    bool allowed[kLayouts] = {};
    bool set = false;        // ORVANE_CPU_LEVEL is set (known or not)
    bool pinned = false;     // it names one layout, which runs
};
ProcessorLevels LevelsUnder(int own, const char* text, std::FILE* report);

// What the program runs, worked out once from the processor and the environment.
const ProcessorLevels& ProcessorLevelChoice();

inline int ProcessorLevel() { return ProcessorLevelChoice().level; }

// The timing of a kernel's layouts. A round runs a batch of calls of each allowed layout in turn, the first of
// the turn moving on by one layout each round; a batch takes about `batch` seconds of this thread's processor
// time (its number of calls set once from the widest layout). The batches are short, so that most run
// undisturbed by the other work of a busy machine, and the rounds many, so that the disturbed ones are
// outvoted. After `rounds` rounds the rounds are judged (JudgeRounds), and while the verdict is not clear one
// more round is made and judged, up to `maxRounds`.
struct LayoutTiming {
    double batch = 5e-5;
    int rounds = 16;
    int maxRounds = 48;
};

// A benchmark's longer timing (say to find each layout's time on a quiet machine); takes effect for the
// kernels first called after it. The model keeps the default.
void SetLayoutTiming(const LayoutTiming& timing);

// A layout is faster than the widest in a round when its time is below (1 - kClearMargin) times the
// widest's in that round. The margin lies below the few per cent a run would lose to a slower layout: a
// layout that much faster is found in most rounds, and a near tie may go either way at no cost.
inline constexpr double kClearMargin = 0.015;

// The times of one round, ns per call per layout (entries of layouts not allowed unread).
using LayoutRound = std::array<double, kLayouts>;

struct LayoutVerdict {
    Layout chosen = Layout::k1x12;
    bool clear = true;             // every layout faster in at most a third or in at least two thirds of the rounds
    int faster[kLayouts] = {};     // the rounds in which each layout was faster than the widest by the margin
    double ns[kLayouts] = {};      // each layout's median time over the rounds (0 where not allowed)
};

// The rule: the widest allowed layout (the first allowed of kLayoutNames) is kept unless another is faster
// than it by the margin in more than half the rounds; of several such, the one whose median ratio of its time
// to the widest's is least (the wider of equals). Without rounds, or with one layout allowed, the widest.
LayoutVerdict JudgeRounds(const bool (&allowed)[kLayouts], std::span<const LayoutRound> rounds);

// The layout for the kernel named `kernel` (say "Newtonian"): `run(layout)` makes one call of the kernel in
// that layout; the allowed layouts are timed as LayoutTiming says and judged by JudgeRounds. With one layout
// allowed, that one, untimed. The verdict, the rounds and the time the choice took are kept for LayoutReport.
template <class Run>
Layout FastestLayout(const char* kernel, Run run);

// One line per kernel chosen so far: its name, each layout's median time per call, the choice, and the
// rounds and milliseconds (on this thread) the choice took, as
//   "DX2 Lienard-Wiechert: 4/16 479.1 ns 4/12 561.0 ns 3/12 560.2 ns 1/12 1302.5 ns; 4/16 runs (16 rounds, 5.2 ms)"
std::string LayoutReport();

// The entries of a file's kernels compiled per layout (model/levels.inc), one table for the four.
template <class Entry>
struct PerLayout {
    Entry entries[kLayouts];

    const Entry& operator[](Layout l) const { return entries[static_cast<int>(l)]; }
};

// ---------------------------------------------------------------------------------------------------------

namespace cpu_level_detail {
// Runs `calls` calls of the kernel `run` in layout `l`.
using Batch = void (*)(void* run, Layout l, int calls);
Layout TimeLayouts(const char* kernel, Batch batch, void* run);
}  // namespace cpu_level_detail

template <class Run>
Layout FastestLayout(const char* kernel, Run run)
{
    return cpu_level_detail::TimeLayouts(
        kernel,
        [](void* r, Layout l, int calls) {
            Run& f = *static_cast<Run*>(r);
            for (int c = 0; c < calls; ++c) f(l);
        },
        &run);
}
