#pragma once
// A model run owns its state from "Начать" until the next "Начать". While its loop runs, that state is the
// shared state (Main and Stat), which the run writes and every window reads. Whenever the loop returns
// (stopped, at the end year, on a fault) the run keeps a copy of it (KeepRunState). While the run is paused
// any window may write any shared variable; "Продолжить" and "NC0 шагов" put the run's copy back before they
// enter the loop (ResumeRunState), so that the run goes on from its own state whatever was done meanwhile.
//
// What is kept and put back is decided field by field by one classification of every field of MainState
// and StatState (model/run_state_fields.h), which the build holds against both structs: a field named in
// no class fails the build. The mechanisms, all driven by that table:
//   - the run's copy: KeepRunState takes every field kept with the run (all of Main; of Stat the run's
//     revolution count, experiment number, sample limit, history length and DE405 record); ResumeRunState
//     puts them back, except the shared epochs (JDepoh, JDsr), which stay as the other windows left them;
//   - the settings of the model's own windows (class ModelSetting): a change made while the run is paused is
//     written through ModelSetting, which writes it into the run's copy too, so that it keeps its effect;
//   - what other windows set up for themselves and the run only reads (SetUpElsewhere...): the run goes on
//     with its own values, and when its loop returns, a value that another window changed while the run
//     was paused is handed back to it;
//   - the event pump of the running loop (the modelling window's pumpEvents): the plan windows' buttons
//     use X, Z and kmax as their scratch (RunPlanScratch, SetUpElsewherePlanScratch); a PumpKeeper around
//     the pump keeps the run's values, so that what they write there meanwhile does not reach the run.
// Not run state: the check boxes that the loop and the equations of motion read at every step mirror the
// modelling window's boxes (RunSw, model/run_switches.h); the window sets them before it enters the loop
// and after every pump, so a paused run goes on with the boxes as they are when it goes on.
// The DE405 file of the "JPL2" simulator is opened again and read up to the run's record. A run switched to
// the stored-history retardation while paused gets its history of positions when it goes on (StartHistory,
// model/run_setup.h), so that it computes what the interaction settings window shows. A run whose law, its
// coefficients, retardation, gravity speed or direction of time were changed while it was paused works the
// law tables out from its motion when it goes on (RenewLawTables, model/pressure_kinematics.h).

#include "core/main_state.h"
#include "core/stat_state.h"
#include "model/run_state_fields.h"

#include <vector>

// The copy of a run whose loop has returned, or nullptr (no run set up, or its loop runs).
MainState* PausedRunState();

// The next start builds a new run: the copy of the last one is dropped.
void DropRunState();

// At every return of the run loop: the run's copy taken, then what other windows set up for themselves
// while the run was paused handed back.
void KeepRunState();

// "Продолжить", "NC0 шагов": the run's copy put back. False when there is none, when the DE405 file of
// the "JPL2" simulator cannot be read again up to the run's record (the reader has shown its message), or
// when the stored-history retardation was chosen and the run's gravity speed and step give no history
// ("Задайте правильно данные").
bool ResumeRunState();

// A setting of the model's own windows (fields of class ModelSetting): `set` writes it into Main and, while
// a run is paused, into its copy.
template <typename Set>
void ModelSetting(Set&& set)
{
    set(Main);
    if (MainState* run = PausedRunState()) set(*run);
}

// The fields of Main in which `a` and `b` differ, each named with its class, in the table's order.
struct FieldDifference {
    const char* name;
    RunField cls;
};
std::vector<FieldDifference> DifferingFields(const MainState& a, const MainState& b);

// Around an event pump of the running loop: the fields kept around the pump (KeptAroundPump) are taken
// when it is made and put back when it goes.
class PumpKeeper {
public:
    PumpKeeper();
    ~PumpKeeper();
    PumpKeeper(const PumpKeeper&) = delete;
    PumpKeeper& operator=(const PumpKeeper&) = delete;

private:
    template <bool Kept, typename T>
    struct Slot {
        T value;
        void Take(const T& v) { value = v; }
        void Put(T& v) const { v = value; }
    };
    template <typename T>
    struct Slot<false, T> {
        void Take(const T&) {}
        void Put(T&) const {}
    };
#define ORVANE_SLOT(name, cls) \
    [[no_unique_address]] Slot<KeptAroundPump(RunField::cls), decltype(MainState::name)> main_##name;
    ORVANE_MAIN_FIELDS(ORVANE_SLOT)
#undef ORVANE_SLOT
#define ORVANE_SLOT(name, cls) \
    [[no_unique_address]] Slot<KeptAroundPump(RunField::cls), decltype(StatState::name)> stat_##name;
    ORVANE_STAT_FIELDS(ORVANE_SLOT)
#undef ORVANE_SLOT
};
