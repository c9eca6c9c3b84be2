// Orbit-measurement files: records of 8 items.
#include "fuzz/sample_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzz::SampleInput(data, size, false);
}
