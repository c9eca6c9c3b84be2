#pragma once
// The long loops that other windows must not act beside, as flags that every window reads here, so that no
// window includes another for them: the model's run loop and the reduction window's loop each set their own
// while they are on the stack, and the model counts its loop's entries for the windows that keep values of
// their own in variables the model also uses.

#include <cstdint>

#include "core/main_state.h"

// True while the model's run loop runs (Main.kodRunModel: the loop sets and clears it): a start,
// "Продолжить" or "NC0 шагов" of the model, and a reduction run, are refused meanwhile.
inline bool RunLoopActive() { return Main.kodRunModel != 0; }

// Entries into the model's run loop since the program started.
inline int64_t ModelLoopEntries = 0;

// Reduction loops on the stack (the reduction's loop lets the windows' events through): the model neither
// starts nor goes on meanwhile.
inline int ReductionLoops = 0;
inline bool ReductionGoing() { return ReductionLoops > 0; }
