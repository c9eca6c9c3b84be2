// Dated element points: records of 13 items.
#include "fuzz/sample_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzz::SampleInput(data, size, true);
}
