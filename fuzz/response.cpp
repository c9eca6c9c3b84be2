// The response file NabPlan<k>.txt of a test series on any bytes, for a plan chosen by the first byte (2 to 6
// factors, 1 to 91 runs). The reading changes nothing shared; an accepted file has the plan's counts and
// finite values only.

#include <cmath>
#include <cstdint>

#include "experiments/response_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    fuzz::ResetState();
    const int factors = 2 + data[0] % 5;
    const int runs = 1 + (data[0] / 5) % 91;
    const ResponseFileData r = ParseResponseFile(fuzz::Bytes(data + 1, size - 1), factors, runs);
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a response file changed the shared state");
    if (r.status != ResponseFileStatus::Ok)
        return 0;
    fuzz::Require(r.factors == factors && r.runs == runs, "an accepted response file for another plan");
    bool finite = std::isfinite(r.yopt);
    for (int i = 1; i <= factors; ++i)
        finite = finite && std::isfinite(r.x0[std::size_t(i)]) && std::isfinite(r.dx[std::size_t(i)]);
    for (int n = 1; n <= runs; ++n)
        finite = finite && std::isfinite(r.y[std::size_t(n)]);
    fuzz::Require(finite, "an accepted response file with a value that is not finite");
    return 0;
}
