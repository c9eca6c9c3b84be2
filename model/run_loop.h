#pragma once
// The model's run loop: integrates the motion from the state that the run set-up left in Main until the
// run ends or is stopped. It touches no window: what happens once per output interval is the caller's.

#include <functional>

struct RunLoopHooks {
    // Called once per output interval; returns false when the run must stop (no window left, a stop).
    std::function<bool()> outputInterval;
};

void RunLoop(const RunLoopHooks& hooks);
