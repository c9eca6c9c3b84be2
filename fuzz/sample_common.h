#pragma once
// The sample file reader on any bytes, as 8-item or 13-item records: the reading itself changes nothing
// shared, a refusal keeps nothing of the file, and what was read fills the shared sample as the statistics
// window fills it.

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "orbit_files/sample_file.h"

namespace fuzz {

inline int SampleInput(const uint8_t* data, std::size_t size, bool dox)
{
    ResetState();
    SampleFile file;
    const SampleRead read = ParseSampleFile(Bytes(data, size), dox, file);
    RequireState(BaseMain(), BaseStat(), "reading a sample file changed the shared state");
    Require(read != SampleRead::CannotOpen, "a sample read from memory cannot open");
    Require(read == SampleRead::Ok || (file.records.empty() && file.header[0].empty() && file.planned == 0),
            "a refused sample keeps part of the file");
    Require(!file.stamp.taken(), "a sample read from memory is stamped");
    Require(file.dox == dox, "a sample read as the other kind");
    Require(read != SampleRead::Ok || file.records.empty() || double(file.records.size()) <= file.planned,
            "an accepted sample holds more records than planned");
    SampleView view;
    view.fixAlfaColumn = size % 2 ? 1 : 7;
    view.moonW0From = dox ? 9 : 8;
    view.clearIntervals = size % 3 == 0;
    FillSampleArrays(file, view);
    ApplySampleView(view);
    Require(Stat.NP1max == int32_t(file.records.size()), "the shared sample has another count than the file");
    return 0;
}

}  // namespace fuzz
