#pragma once
// Retardations of the tests' own: the table's kernels (model/retardations.h) with their traces half the
// travel time back, δ = 1/2, each run in place of the table's entry of its code (RetardationStandIn), so
// that every place that reads a retardation's delay works with one other than 0 and 1.

#include "model/retardations.h"

struct HalfDelayVelocity : RetardationEntry<VelocityRetardation::kodDX, kVelocityTrace, 0.5> {
    static constexpr const char* caption = "half the travel time back by the velocity";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        return MotionTraceReference(st, i, k, false, delay);
    }
};

struct HalfDelayAcceleration : RetardationEntry<AccelerationRetardation::kodDX, kAccelerationTrace, 0.5> {
    static constexpr const char* caption = "half the travel time back by the velocity and the acceleration";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        return MotionTraceReference(st, i, k, true, delay);
    }
};

struct HalfDelayHistory : RetardationEntry<HistoryRetardation::kodDX, kHistoryTrace, 0.5> {
    static constexpr const char* caption = "half the travel time back in the stored history";
    static RetardationVec Reference(const RetardationStage& st, int i, int k)
    {
        return HistoryTraceReference(st, i, k, delay);
    }
};

using HalfDelayRetardations = RetardationList<HalfDelayVelocity, HalfDelayAcceleration, HalfDelayHistory>;

// f(traits) for every entry of the table, then for every entry of HalfDelayRetardations with it standing in
// for the table's entry of its code.
template <class F>
void ForTableAndHalfDelays(F f)
{
    for (const RetardationTraits& r : kRetardationOptions) f(r);
    [&f]<class... Entries>(RetardationList<Entries...>) {
        const auto one = [&f](auto entry) {
            const RetardationStandIn in(entry);
            f(RetardationTraitsOf(decltype(entry)::kodDX));
        };
        (one(Entries{}), ...);
    }(HalfDelayRetardations{});
}
