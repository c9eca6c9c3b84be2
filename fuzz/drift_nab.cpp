// The observed drift file OrvaneNab.dat on any bytes. The reading changes nothing shared, and a refusal
// keeps nothing of the file; storing what was read changes the rows of dNab100 and nothing else.

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "orbit_files/drift_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    NabDriftContent c;
    const DriftRead read = ParseNabDriftFile(fuzz::Bytes(data, size), c);
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a drift file changed the shared state");
    fuzz::Require(read == DriftRead::ReadError || c.rows.size() == 11, "an accepted drift file without 11 rows");
    fuzz::Require(c.rows.size() <= 11, "more than 11 rows read");
    fuzz::Require(read == DriftRead::Ok || (c.rows.empty() && c.title.empty()),
                  "a refused drift file keeps part of the file");
    StoreNabDriftRows(c);
    for (std::size_t b = 0; b < Stat.dNab100.rows(); ++b)
        for (std::size_t k = 0; k < Stat.dNab100.cols(); ++k) {
            const bool readRow = b >= 1 && b <= c.rows.size() && k >= 1 && k <= 6;
            const double want = readRow ? c.rows[b - 1].drift[k] : fuzz::BaseStat().dNab100(b, k);
            fuzz::Require(Stat.dNab100(b, k) == want || (want != want && Stat.dNab100(b, k) != Stat.dNab100(b, k)),
                          "a drift stored elsewhere than in its row");
        }
    Stat.dNab100 = fuzz::BaseStat().dNab100;
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "storing drifts changed more than dNab100");
    for (const DriftRow& row : c.rows)
        (void)DriftRowText(row, false);
    return 0;
}
