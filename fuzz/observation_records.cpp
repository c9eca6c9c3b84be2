// The observatory's observation file on any bytes: its header, then every record of its years for the Moon
// under both criteria (a rewind between them). A record the reader refuses leaves the shared state as it
// was before that read; a record it accepts has a date, time and place that can be.

#include <cmath>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "observations/observation_file.h"

namespace {

constexpr int kMaxReads = 64;  // reads per pass: enough for the records a short input holds

// Reads until the end of the data or a refusal; false on a refusal.
bool Pass(ObservationFile& f, int32_t first, int32_t last, bool criterionDL)
{
    for (int i = 0; i < kMaxReads; ++i) {
        const fuzz::Snapshot before;
        const ObservationFile::Result r = f.ReadObsRecord(11, first, last, criterionDL);
        if (r == ObservationFile::Result::End)
            return true;
        if (r == ObservationFile::Result::Failed) {
            before.RequireSame("a refused observation record changed the shared state");
            return false;
        }
        fuzz::Require(Main.GodD >= first && Main.GodD <= last, "a record accepted outside its years");
        if (r == ObservationFile::Result::Accepted) {
            fuzz::Require(Main.MesD >= 1 && Main.MesD <= 12 && Main.Nday >= 1 && Main.Nday <= 31 && Main.Hour >= 0 &&
                              Main.Hour < 24 && Main.LamB[11] >= 0 && Main.LamB[11] < 360 &&
                              std::fabs(Main.BetB[11]) <= 90,
                          "a record accepted whose date, time or place cannot be");
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    ObservationFile f;
    std::string header;
    int32_t first = 0, last = 0;
    if (!f.OpenBytes(fuzz::Bytes(data, size), header, first, last)) {
        fuzz::Require(!f.IsOpen(), "a refused observation file stays open");
        fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "a refused observation file changed the shared state");
        return 0;
    }
    if (Pass(f, first, last, true) && f.Rewind())
        Pass(f, first, last, false);
    return 0;
}
