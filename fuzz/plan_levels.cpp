// The plan levels file OrvanePlan<p>.dat of the optimisation window on any bytes. A refused file leaves the
// levels it would fill as they were and changes nothing shared; an accepted one, written out again as the
// window writes it, reads back to the same numbers within what the file keeps.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "experiments/plan_levels_file.h"
#include "fuzz/fuzz_support.h"

namespace {

PlanLevels Marked()
{
    PlanLevels p;
    for (auto& l : p.lines)
        l = "marked";
    for (auto& row : p.factor)
        row.fill(-1.25);
    for (auto& row : p.weight)
        row.fill(-2.5);
    return p;
}

bool Same(const PlanLevels& a, const PlanLevels& b)
{
    return a.lines == b.lines && a.factor == b.factor && a.weight == b.weight;
}

// The file written from `p` as the window writes it (the three text lines as read), read again.
PlanLevels Rewritten(const PlanLevels& p)
{
    std::array<std::string, 21> lines = p.lines;
    for (int i = 1; i <= 7; ++i)
        lines[std::size_t(i + 2)] = PlanFactorLine(p.factor[std::size_t(i)]);
    for (int b = 1; b <= 10; ++b)
        lines[std::size_t(b + 10)] = PlanWeightLine(p.weight[std::size_t(b)]);
    PlanLevels again = Marked();
    fuzz::Require(ParsePlanLevels(PlanLevelsBytes(lines), again), "a levels file written from a read one cannot be read");
    return again;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    PlanLevels p = Marked();
    const bool ok = ParsePlanLevels(fuzz::Bytes(data, size), p);
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a plan levels file changed the shared state");
    if (!ok) {
        fuzz::Require(Same(p, Marked()), "a refused plan levels file changed the levels");
        return 0;
    }
    // Written again as the window writes it, the file reads back to the same numbers within what the file
    // keeps (a millionth of a factor's unit; the weights to their printed digits), and a second writing
    // changes nothing more.
    const PlanLevels once = Rewritten(p);
    for (std::size_t i = 1; i <= 7; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            fuzz::Require(std::fabs(once.factor[i][k] - p.factor[i][k]) <= 1e-6 + 1e-12 * std::fabs(p.factor[i][k]),
                          "a factor written from a read levels file reads back another value");
    for (std::size_t b = 1; b <= 10; ++b)
        for (std::size_t k = 1; k <= 6; ++k)
            fuzz::Require(std::fabs(once.weight[b][k] - p.weight[b][k]) <= 1e-12 * std::fabs(p.weight[b][k]),
                          "a weight written from a read levels file reads back another value");
    const PlanLevels twice = Rewritten(once);
    fuzz::Require(twice.factor == once.factor && twice.weight == once.weight,
                  "a levels file written twice reads back other numbers the second time");
    return 0;
}
