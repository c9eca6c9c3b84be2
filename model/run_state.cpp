#include "model/run_state.h"

#include "core/de405.h"
#include "core/field_count.h"
#include "core/messages.h"
#include "core/run_flags.h"
#include "core/stat_state.h"
#include "model/run_setup.h"
#include "model/retardations.h"

#include <memory>
#include <vector>

namespace {

// Each name a field of its struct.
#define ORVANE_FIELD_OF(name, cls) static_assert(sizeof(MainState::name) > 0);
ORVANE_MAIN_FIELDS(ORVANE_FIELD_OF)
#undef ORVANE_FIELD_OF
#define ORVANE_FIELD_OF(name, cls) static_assert(sizeof(StatState::name) > 0);
ORVANE_STAT_FIELDS(ORVANE_FIELD_OF)
#undef ORVANE_FIELD_OF

// Each name once: an enumerator per name, so that a name given twice is an error.
namespace main_fields {
#define ORVANE_NAME(name, cls) name,
enum Name { ORVANE_MAIN_FIELDS(ORVANE_NAME) kCount };
#undef ORVANE_NAME
}  // namespace main_fields
namespace stat_fields {
#define ORVANE_NAME(name, cls) name,
enum Name { ORVANE_STAT_FIELDS(ORVANE_NAME) kCount };
#undef ORVANE_NAME
}  // namespace stat_fields

// As many names as fields: with the above, every field of each struct is classified exactly once.
static_assert(FieldNamesCheck<MainState>(main_fields::kCount) != FieldNames::kUnnamed,
              "a field of MainState is not classified in model/run_state_fields.h");
static_assert(FieldNamesCheck<MainState>(main_fields::kCount) != FieldNames::kCountShort,
              "core/field_count.h cannot count a field of MainState: its type cannot be list-initialised from "
              "one value");
static_assert(FieldNamesCheck<StatState>(stat_fields::kCount) != FieldNames::kUnnamed,
              "a field of StatState is not classified in model/run_state_fields.h");
static_assert(FieldNamesCheck<StatState>(stat_fields::kCount) != FieldNames::kCountShort,
              "core/field_count.h cannot count a field of StatState: its type cannot be list-initialised from "
              "one value");

// f(s.name...) for every field of MainState (of StatState) whose class satisfies Has.
template <bool (*Has)(RunField), typename F, typename... S>
void EachMain(F f, S&... s)
{
#define ORVANE_VISIT(name, cls) \
    if constexpr (Has(RunField::cls)) f(s.name...);
    ORVANE_MAIN_FIELDS(ORVANE_VISIT)
#undef ORVANE_VISIT
}

template <bool (*Has)(RunField), typename F, typename... S>
void EachStat(F f, S&... s)
{
#define ORVANE_VISIT(name, cls) \
    if constexpr (Has(RunField::cls)) f(s.name...);
    ORVANE_STAT_FIELDS(ORVANE_VISIT)
#undef ORVANE_VISIT
}

struct Kept {
    MainState main;
    StatState stat;  // only its fields kept with the run are written
};

void Take(Kept& k)
{
    const auto take = [](auto& mine, const auto& shared) { mine = shared; };
    EachMain<KeptWithRun>(take, k.main, Main);
    EachStat<KeptWithRun>(take, k.stat, Stat);
}

std::unique_ptr<Kept> g_run;     // the run's copy while its loop is not running
std::unique_ptr<Kept> g_others;  // the shared state as the other windows left it at the last resume
std::vector<bool> g_changed;     // by the tables' order (Main's, then Stat's) of HandedBack: changed while paused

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
    EachMain<HandedBack>(handBack, Main, g_others->main);
    EachStat<HandedBack>(handBack, Stat, g_others->stat);
    g_others.reset();
}

bool ResumeRunState()
{
    if (!g_run) return false;
    g_others = std::make_unique<Kept>();
    Take(*g_others);
    g_changed.clear();
    auto note = [](const auto& run, const auto& theirs) { g_changed.push_back(!(run == theirs)); };
    EachMain<HandedBack>(note, g_run->main, g_others->main);
    EachStat<HandedBack>(note, g_run->stat, g_others->stat);

    const auto putBack = [](auto& shared, const auto& run) { shared = run; };
    EachMain<PutBackOnResume>(putBack, Main, g_run->main);
    EachStat<PutBackOnResume>(putBack, Stat, g_run->stat);
    // The stored-history retardation chosen while the run was paused starts its history here.
    const bool historyLacking = RetardationTraitsOf(Main.kodDX).storedHistory && !HistoryServes(Main);
    if (historyLacking && !HistoryCanStart(Main))
        CoreMsg("Задайте правильно данные", "Orvane7");
    else if (RereadEphemeris()) {
        if (historyLacking) StartHistory();
        return true;
    }
    KeepRunState();  // the run stays paused, the other windows' values come back
    return false;
}

std::vector<FieldDifference> DifferingFields(const MainState& a, const MainState& b)
{
    std::vector<FieldDifference> d;
#define ORVANE_COMPARE(name, cls) \
    if (!(a.name == b.name)) d.push_back({#name, RunField::cls});
    ORVANE_MAIN_FIELDS(ORVANE_COMPARE)
#undef ORVANE_COMPARE
    return d;
}

PumpKeeper::PumpKeeper()
{
#define ORVANE_TAKE(name, cls) main_##name.Take(Main.name);
    ORVANE_MAIN_FIELDS(ORVANE_TAKE)
#undef ORVANE_TAKE
#define ORVANE_TAKE(name, cls) stat_##name.Take(Stat.name);
    ORVANE_STAT_FIELDS(ORVANE_TAKE)
#undef ORVANE_TAKE
}

PumpKeeper::~PumpKeeper()
{
#define ORVANE_PUT(name, cls) main_##name.Put(Main.name);
    ORVANE_MAIN_FIELDS(ORVANE_PUT)
#undef ORVANE_PUT
#define ORVANE_PUT(name, cls) stat_##name.Put(Stat.name);
    ORVANE_STAT_FIELDS(ORVANE_PUT)
#undef ORVANE_PUT
}
