/*
 * Copies a fixed set of shared variables aside at the outermost Leave and writes them back at the
 * next outermost Enter if the model's loop counter has moved meanwhile. Nested pairs only change
 * the depth.
 */
#include "observations/reduction_own_values.h"

#include "core/main_state.h"
#include "core/run_flags.h"
#include "core/stat_state.h"

namespace {

// Main or Stat for each member of Own, in one list, so that keeping and putting back cannot drift apart.
template <typename O, typename F>
void EachShared(O& o, F f) {
    MainState& m = Main;
    f(o.JD, m.JD); f(o.JDfrac, m.JDfrac); f(o.JDepoh, m.JDepoh); f(o.JDsr, m.JDsr); f(o.Den0, m.Den0);
    f(o.DenD, m.DenD); f(o.Den, m.Den); f(o.Hour, m.Hour); f(o.Hday, m.Hday); f(o.ObsL, m.ObsL);
    f(o.ObsB, m.ObsB); f(o.Prec100, m.Prec100); f(o.JDint, m.JDint); f(o.God0, m.God0); f(o.Mes0, m.Mes0);
    f(o.GodEnd, m.GodEnd); f(o.Nvyb, m.Nvyb); f(o.GodD, m.GodD); f(o.MesD, m.MesD); f(o.God, m.God);
    f(o.Mes, m.Mes); f(o.Nday, m.Nday); f(o.Nobor, Stat.Nobor); f(o.kodKal, m.kodKal); f(o.kodStop, m.kodStop);
    f(o.ErrDate, m.ErrDate); f(o.Ntab, m.Ntab); f(o.Nexp, Stat.Nexp); f(o.NameTab, m.NameTab);
    f(o.TabObs, m.TabObs); f(o.TxtBuf, m.TxtBuf); f(o.TxtObs, m.TxtObs); f(o.TxtArr, m.TxtArr);
}

}  // namespace

void ReductionOwnValues::Enter() {
    if (depth_++ > 0) return;
    // With the counter unchanged the shared values stand, with any change made to them since the
    // last Leave.
    if (kept_ && modelLoops_ != ModelLoopEntries)
        EachShared(own_, [](auto& mine, auto& shared) { shared = mine; });
}

void ReductionOwnValues::Leave() {
    // An unmatched Leave stops at the first test, so the depth never goes below zero.
    if (depth_ <= 0 || --depth_ > 0) return;
    EachShared(own_, [](auto& mine, auto& shared) { mine = shared; });
    kept_ = true;
    modelLoops_ = ModelLoopEntries;
}
