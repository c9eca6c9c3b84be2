#pragma once
// A model run owns its state from "Начать" until the next "Начать". While its loop runs, that state is the
// shared state (Main, and the run's variables of Stat: Nobor, Nexp, kmax, NP1max and the DE405 record
// RecJPL), which the run writes and every window reads. Whenever the loop returns (stopped, at the end year,
// on a fault) the run keeps a copy of it (KeepRunState). While the run is paused any window may write any
// shared variable; "Продолжить" and "NC0 шагов" put the run's copy back before they enter the loop
// (ResumeRunState), so that the run goes on from its own state whatever was done meanwhile.
//
// Three kinds of variable are treated apart:
//   - the settings of the model's own windows (the modelling window and its interaction settings window):
//     a change made while the run is paused is written through ModelSetting, which writes it into the
//     run's copy too, so that it keeps its effect on the run;
//   - the epochs that the statistics read as shared (JDepoh, JDsr), which the run never writes: they stay
//     as the other windows left them;
//   - what other windows set up for themselves and the run only reads (the initial data, masses, orbit
//     elements and body switches of the startup window, the perturbation tables, the history length and
//     the mass sum of the plan windows): the run goes on with its own values, and when its loop returns,
//     a value that another window changed while the run was paused is put back.
// The DE405 file of the "JPL2" simulator is opened again and read up to the run's record. A run switched to
// the stored-history retardation while paused gets its history of positions when it goes on (StartHistory,
// model/run_setup.h), so that it computes what the interaction settings window shows.

#include "core/main_state.h"

// The copy of a run whose loop has returned, or nullptr (no run set up, or its loop runs).
MainState* PausedRunState();

// The next start builds a new run: the copy of the last one is dropped.
void DropRunState();

// At every return of the run loop: the run's copy taken, then what other windows set up for themselves
// while the run was paused put back.
void KeepRunState();

// "Продолжить", "NC0 шагов": the run's copy put back. False when there is none, when the DE405 file of
// the "JPL2" simulator cannot be read again up to the run's record (the reader has shown its message), or
// when the stored-history retardation was chosen and the run's gravity speed and step give no history
// ("Задайте правильно данные").
bool ResumeRunState();

// A setting of the model's own windows: `set` writes it into Main and, while a run is paused, into its copy.
template <typename Set>
void ModelSetting(Set&& set)
{
    set(Main);
    if (MainState* run = PausedRunState()) set(*run);
}
