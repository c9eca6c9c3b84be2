#pragma once
// The processor level whose compiled kernels the program runs: 4 (x86-64-v4), 3 (x86-64-v3) or 1 (the base
// level), the processor's own lowered to the cap in the environment variable ORVANE_CPU_LEVEL (a
// diagnostic: "1", "3" or "4"). The variable is read once, at the first call, by the model and by the
// benchmarks alike; any other value caps nothing and is reported once on standard error. Every level gives
// the same numbers.

#include <cstdio>

// The level the processor offers.
int ProcessorOwnLevel();

// The level run by a processor of level `own` under the cap `text` (the variable's value, nullptr when it is
// not set): own, or the cap where that is lower. A value other than "1", "3" or "4" caps nothing and is
// reported on `report`.
int CappedLevel(int own, const char* text, std::FILE* report);

// What the program runs, worked out once.
struct ProcessorLevels {
    int own = 1;     // the processor's level
    int level = 1;   // the level run
    bool set = false;  // ORVANE_CPU_LEVEL is set (known or not)
};
const ProcessorLevels& ProcessorLevelChoice();

inline int ProcessorLevel() { return ProcessorLevelChoice().level; }

// The entries of a file's kernels compiled per level (model/levels.inc), one table for the three levels;
// Chosen() is the entry of the level the program runs.
template <class Entry>
struct PerLevel {
    Entry level4, level3, level1;

    const Entry& Chosen() const
    {
        const int l = ProcessorLevel();
        return l == 4 ? level4 : (l == 3 ? level3 : level1);
    }
};
