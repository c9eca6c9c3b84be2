#include "model/run_loop.h"

void RunLoop(const RunLoopHooks& hooks)
{
    (void)hooks;
}
