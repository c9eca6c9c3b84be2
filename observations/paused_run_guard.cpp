#include "observations/paused_run_guard.h"

#include "core/main_state.h"
#include "core/stat_state.h"

#include <utility>

namespace {

// Main or Stat for each member of Own, in one list, so that taking and putting back cannot drift apart.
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

PausedRunKeeper::PausedRunKeeper() = default;
PausedRunKeeper::~PausedRunKeeper() = default;

void PausedRunKeeper::Enter(bool modelPaused) {
    if (depth_++ > 0) return;
    guarding_ = modelPaused;
    if (guarding_) {
        model_ = std::make_unique<MainState>(Main);
        modelNobor_ = Stat.Nobor;
        modelNexp_ = Stat.Nexp;
    }
    if (ownKept_) {
        EachShared(own_, [](auto& mine, auto& shared) { shared = mine; });
        ownKept_ = false;
    }
}

void PausedRunKeeper::Leave() {
    if (depth_ <= 0 || --depth_ > 0) return;
    if (!guarding_) return;
    guarding_ = false;
    EachShared(own_, [](auto& mine, auto& shared) { mine = shared; });
    ownKept_ = true;
    // What other windows read after a reduction stays as the reduction left it, and so do the perturbation
    // tables that the window's load fills.
    std::swap(Main, *model_);
    MainState& left = *model_;
    Main.kodStop = left.kodStop;
    Main.ErrDate = left.ErrDate;
    Main.JDepoh = left.JDepoh;
    Main.JDsr = left.JDsr;
    Main.KvozL = left.KvozL;
    Main.KvozPl = left.KvozPl;
    Main.Npert1 = left.Npert1;
    Main.Npert2 = left.Npert2;
    model_.reset();
    Stat.Nobor = modelNobor_;
    Stat.Nexp = modelNexp_;
}
