#include "model/run_state.h"

#include "core/de405.h"
#include "core/messages.h"
#include "core/run_flags.h"
#include "core/stat_state.h"
#include "model/run_setup.h"

#include <memory>
#include <vector>

namespace {

// The run's variables of Stat.
struct RunStat {
    int32_t Nobor = 0, NP1max = 0;
    int16_t Nexp = 0, kmax = 0;
    std::vector<double> RecJPL;
};

template <typename F, typename... S>
void EachRunStat(F f, S&... s)
{
    f(s.Nobor...), f(s.NP1max...), f(s.Nexp...), f(s.kmax...), f(s.RecJPL...);
}

// The epochs that the statistics read as shared and the run never writes.
template <typename F, typename... S>
void EachShared(F f, S&... s)
{
    f(s.JDepoh...), f(s.JDsr...);
}

// What other windows set up for themselves and the run only reads.
template <typename F, typename... S>
void EachSetUpElsewhere(F f, S&... s)
{
    f(s.AlfaL...), f(s.AlfaP0...), f(s.AlfaU0...), f(s.Betta0...), f(s.Eks0...), f(s.R0sr...), f(s.RsrAU...);
    f(s.W0sr...), f(s.V0sr...), f(s.Period0...), f(s.Diam...);
    f(s.mPl...), f(s.km...), f(s.mSol...), f(s.gamma...), f(s.mSum...);
    f(s.X0...), f(s.Y0...), f(s.Z0...), f(s.VX0...), f(s.VY0...), f(s.VZ0...);
    f(s.VXsys...), f(s.VYsys...), f(s.VZsys...), f(s.VXsum...), f(s.VYsum...), f(s.VZsum...);
    f(s.JD0...), f(s.JDstart...), f(s.Lae...);
    f(s.ObjOn...), f(s.PairOn...), f(s.NobjOn...), f(s.kodMoon...), f(s.kodBary...);
    f(s.ColR...), f(s.ColG...), f(s.ColB...);
    f(s.KvozL...), f(s.KvozPl...), f(s.Npert1...), f(s.Npert2...), f(s.kodPert...);
}

struct Kept {
    MainState main;
    RunStat stat;
};

void Take(Kept& k)
{
    k.main = Main;
    EachRunStat([](auto& mine, const auto& shared) { mine = shared; }, k.stat, Stat);
}

std::unique_ptr<Kept> g_run;     // the run's copy while its loop is not running
std::unique_ptr<Kept> g_others;  // the shared state as the other windows left it at the last resume
std::vector<bool> g_changed;     // by EachSetUpElsewhere's order (Stat's kmax last): changed while paused

// The DE405 file of the "JPL2" simulator at the run's record: the reader is shared with other windows.
bool RereadEphemeris()
{
    const Kept& run = *g_run;
    if (run.main.kodModel != 0 || run.main.kodJPL2 != 1 || run.main.NrecJPL <= 0) return true;
    if (!JplOpenFile()) return false;
    for (int r = 1; r <= run.main.NrecJPL; ++r)
        if (!JplReadRecord()) return false;
    return true;
}

}  // namespace

MainState* PausedRunState()
{
    return g_run && !RunLoopActive() ? &g_run->main : nullptr;
}

void DropRunState()
{
    g_run.reset();
    g_others.reset();
}

void KeepRunState()
{
    if (!g_run) g_run = std::make_unique<Kept>();
    Take(*g_run);
    if (!g_others) return;
    // A value that another window changed while the run was paused comes back for that window.
    std::size_t i = 0;
    auto handBack = [&i](auto& shared, const auto& theirs) {
        if (g_changed[i++]) shared = theirs;
    };
    EachSetUpElsewhere(handBack, Main, g_others->main);
    handBack(Stat.kmax, g_others->stat.kmax);
    g_others.reset();
}

bool ResumeRunState()
{
    if (!g_run) return false;
    g_others = std::make_unique<Kept>();
    Take(*g_others);
    g_changed.clear();
    auto note = [](const auto& run, const auto& theirs) { g_changed.push_back(!(run == theirs)); };
    EachSetUpElsewhere(note, g_run->main, g_others->main);
    note(g_run->stat.kmax, g_others->stat.kmax);

    Main = g_run->main;
    EachShared([](auto& run, const auto& shared) { run = shared; }, Main, g_others->main);
    EachRunStat([](const auto& mine, auto& shared) { shared = mine; }, g_run->stat, Stat);
    // The stored-history retardation chosen while the run was paused starts its history here.
    const bool historyLacking = Main.kodDX == 3 && !HistoryServes(Main);
    if (historyLacking && !HistoryCanStart(Main))
        CoreMsg("Задайте правильно данные", "Orvane7");
    else if (RereadEphemeris()) {
        if (historyLacking) StartHistory();
        return true;
    }
    KeepRunState();  // the run stays paused, the other windows' values come back
    return false;
}
