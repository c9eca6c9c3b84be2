/*
 * Turns gamma, the masses and the pair switches of Main into weight tables, and lays the weights
 * out as streams of source-receiver pairs in groups of four. StepCachesCurrent compares the stored
 * inputs with Main; MakeStepCaches stores them anew and refills everything. The two streams are
 * made last, because they copy their weights from wS.
 */
#include "model/step_caches.h"

#include <cstring>

namespace {

constexpr int kP = kFlatSlots;

StepCaches caches;

}  // namespace

void HistoryStream::Make(int count, const int* bodies, int rowLanes, const double (&wS)[kBodies][kFlatSlots])
{
    n = count;
    stride = rowLanes;
    for (int a = 0; a < n; ++a) body[a] = bodies[a];
    vecs = (n * stride + 3) / 4;
    for (int v = 0; v < vecs; ++v) {
        const int p0 = 4 * v, a0 = p0 / stride;
        src0[v] = a0;
        src1[v] = a0 + 1 < n ? a0 + 1 : n - 1;
        // With stride 5, vector 1 starts at pair 4: src0 is row 0, src1 row 1, rcv0 4 and split 1,
        // so one lane belongs to row 0 and three to row 1.
        split[v] = (a0 + 1) * stride - p0;  // lanes of the first source (4 or more: all)
        rcv0[v] = p0 % stride;
    }
    for (int p = 0; p < vecs * 4; ++p) {
        const int a = p / stride < n ? p / stride : n - 1, b = p % stride;
        w[p] = b < n ? wS[body[a]][body[b]] : 0.0;
    }
    // Three entries beyond the stride let four receivers be read in sequence from any rcv0 without
    // wrapping.
    for (int j = 0; j < stride + 3; ++j) slot[j] = j % stride < n ? body[j % stride] : kBodies;
    for (int k = 0; k < kP; ++k) place[k] = -1;
    for (int a = 0; a < n; ++a) place[body[a]] = a;
}

StepCaches& StepCachesNow() { return caches; }

bool StepCachesCurrent()
{
    const MainState& m = Main;
    const StepCaches& c = caches;
    return c.made && c.gamma == m.gamma && std::memcmp(c.mass, m.mPl.data(), sizeof c.mass) == 0 &&
           std::memcmp(&c.pairOn, &m.PairOn, sizeof c.pairOn) == 0;
}

void MakeStepCaches(LeftTablesWritten)
{
    const MainState& m = Main;
    StepCaches& c = caches;
    c.made = true;
    c.gamma = m.gamma;
    std::memcpy(c.mass, m.mPl.data(), sizeof c.mass);
    c.pairOn = m.PairOn;
    for (int b = 0; b < kP; ++b) c.gm[b] = b < kBodies ? m.gamma * m.mPl[b] : 0.0;
    for (int i = 0; i < kBodies; ++i)
        for (int k = 0; k < kP; ++k) {
            const bool on = k < kBodies && k != i && m.PairOn(i, k) != 0;
            const double w = on ? c.gm[i] : 0.0;
            c.wS[i][k] = w;
            c.on[i][k] = on ? 1.0 : 0.0;
        }
    for (int i = 0; i < kBodies; ++i)
        for (int k = 0; k < kRowSlots; ++k) {
            c.wN[i][k] = k < kP ? c.wS[i][k] : 0.0;
            // The weight is tested, not the switch, so a massless source gets 1 here even where
            // its pairs are on.
            c.padN[i][k] = c.wN[i][k] == 0 ? 1.0 : 0.0;
        }
    int all[kBodies], active[kBodies], n = 0;
    for (int b = 0; b < kBodies; ++b) {
        all[b] = b;
        bool pulls = false;
        for (int k = 0; k < kBodies; ++k) pulls = pulls || c.wS[b][k] != 0 || c.wS[k][b] != 0;
        // Four bodies at least, so that a vector of four pairs takes two sources at most.
        if (pulls || kBodies - b <= 4 - n) active[n++] = b;
    }
    c.all.Make(kBodies, all, kP, c.wS);
    c.active.Make(n, active, n, c.wS);
}

// The tables keep their contents; clearing made is enough for StepCachesCurrent to return false
// even when the inputs still match.
void InvalidateStepCaches()
{
    caches.made = false;
    caches.kept.valid = false;
    caches.deferred.steps = 0;
    caches.deferred.state = false;
}
