// The pulsar parameter file Pulsar<N>.dat on any bytes: a refused file returns nothing, and the reading
// changes nothing shared.

#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "gravity_benches/pulsar_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    PulsarParams p{-1.5, -2.5, -3.5, -4.5, -5.5, -6.5, -7.5};
    const PulsarParams before = p;
    const PulsarIo read = ParsePulsarFile(fuzz::Bytes(data, size), p);
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a pulsar file changed the shared state");
    fuzz::Require(read == PulsarIo::Ok || read == PulsarIo::ReadError, "a pulsar file in memory cannot open");
    if (read != PulsarIo::Ok)
        fuzz::Require(std::memcmp(&p, &before, sizeof p) == 0, "a refused pulsar file returned values");
    return 0;
}
