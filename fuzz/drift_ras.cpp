// The modelled drift file Orvane<b>Ras.dat on any bytes. The reading changes nothing shared, and a refusal
// keeps nothing of the file; storing what was read changes Nplan and the rows of the body's dRas100, and
// nothing else.

#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "orbit_files/drift_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::ResetState();
    // The input's length picks the body, 1 to 11: 25 bytes give 25 % 11 + 1 = 4.
    const int body = int(size % 11) + 1;
    RasDriftContent c;
    const DriftRead read = ParseRasDriftFile(fuzz::Bytes(data, size), c);
    // Checked before the store below, which changes Stat on purpose.
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "reading a drift file changed the shared state");
    fuzz::Require(c.count >= 0 && c.count <= 91, "a count of experiments outside 0..91");
    fuzz::Require(c.rows.size() <= std::size_t(c.count), "more rows read than the count");
    fuzz::Require(read == DriftRead::ReadError || (c.countRead && c.rows.size() == std::size_t(c.count)),
                  "an accepted drift file without its rows");
    fuzz::Require(read == DriftRead::Ok || (!c.countRead && c.rows.empty() && c.title.empty()),
                  "a refused drift file keeps part of the file");
    // Called after a refusal too: no count and no rows are left then, so the checks below expect
    // every value of the base state.
    StoreRasDriftRows(body, c);
    fuzz::Require(Stat.Nplan == (c.countRead ? c.count : fuzz::BaseStat().Nplan), "Nplan is not the count read");
    const auto& d = Stat.dRas100;
    for (std::size_t b = 0; b < d.dim1(); ++b)
        for (std::size_t k = 0; k < d.dim2(); ++k)
            for (std::size_t e = 0; e < d.dim3(); ++e) {
                // Experiments count from 1 in the shared table but from 0 in c.rows, so experiment
                // e comes from rows[e - 1]; the drift index k is the same in both.
                const bool readRow = int(b) == body && k >= 1 && k <= 6 && e >= 1 && e <= c.rows.size();
                const double want = readRow ? c.rows[e - 1].drift[k] : fuzz::BaseStat().dRas100(b, k, e);
                fuzz::Require(d(b, k, e) == want, "a drift stored elsewhere than in its row");
            }
    // With the two checked members put back, the comparison of the whole state catches a change to
    // any other member.
    Stat.dRas100 = fuzz::BaseStat().dRas100;
    Stat.Nplan = fuzz::BaseStat().Nplan;
    fuzz::RequireState(fuzz::BaseMain(), fuzz::BaseStat(), "storing drifts changed more than Nplan and dRas100");
    // The text is dropped; the call only runs the formatting on whatever values were accepted.
    for (const DriftRow& row : c.rows)
        (void)DriftRowText(row, true);
    return 0;
}
