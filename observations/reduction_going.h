#pragma once
// Whether a reduction run of the reduction window is going (its loop lets the windows' events through):
// the model neither starts nor goes on meanwhile, so that a model run set up beside it is not moved under
// the reduction.
bool ReductionGoing();
