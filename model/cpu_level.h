#pragma once
// The layout whose compiled kernels the program runs: a processor level (4 x86-64-v4, 3 x86-64-v3, 1 the base
// level) and the lanes a row of receiving bodies takes in its vectors (model/levels.inc):
//   4/16  x86-64-v4, 16 lanes in 512-bit vectors (11 bodies, 5 padding lanes)
//   4/12  x86-64-v4, 12 lanes in 256-bit vectors
//   3/12  x86-64-v3, 12 lanes in 256-bit vectors
//   1/12  the base level, 12 lanes in 128-bit vectors
// Every layout gives the same numbers, so which one runs is a matter of speed alone, and the fastest differs
// between processors (the divider's cost per lane, the padding lanes of the wider vectors): each kernel
// takes the fastest of the layouts the processor offers by measuring them at its first call (a few
// milliseconds each, the best of repeats). The environment variable ORVANE_CPU_LEVEL (a diagnostic, read
// once, by the model and by the benchmarks alike) caps the level with "1", "3" or "4", or names one layout
// ("4/16", "4/12", "3/12", "1/12"), which then runs unmeasured where the processor offers it; any other
// value caps nothing and is reported once on standard error.

#include <cstdio>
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

// Of the allowed layouts the one of least time (`ns` per layout, entries of layouts not allowed unread); the
// first of equals, the wider before the narrower.
Layout FastestOf(const bool (&allowed)[kLayouts], const double (&ns)[kLayouts]);

// The layout of least time for the kernel named `kernel` (say "Newtonian"): `run(layout)` makes one call
// of the kernel in that layout, and each allowed layout is timed over batches of calls interleaved with the
// others, the best batch of several kept. With one layout allowed, that one, untimed. The times and the
// choice are kept for LayoutReport.
template <class Run>
Layout FastestLayout(const char* kernel, Run run);

// One line per kernel chosen so far: its name, each layout's time per call and the choice.
std::string LayoutReport();

// The entries of a file's kernels compiled per layout (model/levels.inc), one table for the four.
template <class Entry>
struct PerLayout {
    Entry entries[kLayouts];

    const Entry& operator[](Layout l) const { return entries[static_cast<int>(l)]; }
};

// ---------------------------------------------------------------------------------------------------------

namespace cpu_level_detail {
double ThreadSeconds();
void Record(const char* kernel, const bool (&timed)[kLayouts], const double (&ns)[kLayouts], Layout chosen);
}  // namespace cpu_level_detail

template <class Run>
Layout FastestLayout(const char* kernel, Run run)
{
    const ProcessorLevels& p = ProcessorLevelChoice();
    int count = 0, only = kLayouts - 1;
    for (int l = 0; l < kLayouts; ++l)
        if (p.allowed[l]) ++count, only = l;
    double ns[kLayouts];
    for (double& t : ns) t = 1e300;
    if (count <= 1) {
        cpu_level_detail::Record(kernel, p.allowed, ns, static_cast<Layout>(only));
        return static_cast<Layout>(only);
    }
    // Batches of about 0.2 ms: the calls a batch makes from a first timing of the first allowed layout.
    constexpr double kBatch = 2e-4;
    constexpr int kRepeats = 7;
    int first = 0;
    while (!p.allowed[first]) ++first;
    for (int l = 0; l < kLayouts; ++l)
        if (p.allowed[l]) run(static_cast<Layout>(l));  // warm: code and data in the caches
    int calls = 1;
    for (;;) {
        const double t0 = cpu_level_detail::ThreadSeconds();
        for (int c = 0; c < calls; ++c) run(static_cast<Layout>(first));
        const double t = cpu_level_detail::ThreadSeconds() - t0;
        if (t >= kBatch / 4 || calls >= (1 << 20)) {
            if (t > 0) calls = static_cast<int>(calls * (kBatch / t)) + 1;
            break;
        }
        calls *= 4;
    }
    for (int r = 0; r < kRepeats; ++r)
        for (int l = 0; l < kLayouts; ++l) {
            if (!p.allowed[l]) continue;
            const double t0 = cpu_level_detail::ThreadSeconds();
            for (int c = 0; c < calls; ++c) run(static_cast<Layout>(l));
            const double t = (cpu_level_detail::ThreadSeconds() - t0) / calls * 1e9;
            if (t < ns[l]) ns[l] = t;
        }
    const Layout chosen = FastestOf(p.allowed, ns);
    cpu_level_detail::Record(kernel, p.allowed, ns, chosen);
    return chosen;
}
