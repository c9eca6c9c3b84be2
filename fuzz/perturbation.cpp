// The planets' perturbation file dL<N>.dat on any bytes: a refused file leaves the table it would fill as it
// was, and the reading changes nothing shared.

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "observations/perturbation_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    PertCoefs c;
    for (auto& row : c)
        for (auto& target : row)
            target.fill(-7.25);
    const PertCoefs before = c;
    const bool ok = ParsePertFile(fuzz::Bytes(data, size), c);
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a perturbation file changed the shared state");
    if (!ok)
        fuzz::Require(std::memcmp(&c, &before, sizeof c) == 0, "a refused perturbation file changed the table");
    return 0;
}
