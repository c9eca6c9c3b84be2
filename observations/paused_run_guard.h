#pragma once
// A model run stopped in the modelling window keeps its whole state in the shared variables until
// "Продолжить". The reduction window works on many of the same variables: the date and its parts, the end
// year, the observed body, the calendar, the observer's site, the name of the data source, the text lines,
// the accepted count and the experiment number. So while a model run can be continued, every operation of
// the reduction window runs inside a PausedRunGuard:
//   - on entry the shared state of the model is put aside and the reduction's own values of the variables
//     above (kept from its last operation) are put back;
//   - on exit the reduction's values are kept aside again and the model's state is restored, except the
//     results that other windows read after a reduction (the stop and end-of-data flags, the start and mean
//     epochs of the run) and the perturbation tables that the window's load fills. The other counts, sums
//     and criteria of the statistics module stay shared.
// With no model run to continue the guard only puts back what it kept aside, and the reduction works on
// the shared variables directly.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct MainState;

class PausedRunKeeper {
public:
    PausedRunKeeper();
    ~PausedRunKeeper();
    void Enter(bool modelPaused);
    void Leave();

private:
    // The reduction's own values of the variables that a model run uses too.
    struct Own {
        double JD = 0, JDfrac = 0, JDepoh = 0, JDsr = 0, Den0 = 0, DenD = 0, Den = 0, Hour = 0, Hday = 0;
        double ObsL = 0, ObsB = 0, Prec100 = 0;
        int32_t JDint = 0, God0 = 0, Mes0 = 0, GodEnd = 0, Nvyb = 0, GodD = 0, MesD = 0, God = 0, Mes = 0;
        int32_t Nday = 0, Nobor = 0;
        int16_t kodKal = 0, kodStop = 0, ErrDate = 0, Ntab = 0, Nexp = 0;
        std::string NameTab, TabObs, TxtBuf, TxtObs;
        std::array<std::string, 21> TxtArr{};
    };

    int depth_ = 0;
    bool guarding_ = false;  // the model's state is put aside
    bool ownKept_ = false;   // own_ holds the reduction's values
    std::unique_ptr<MainState> model_;
    int32_t modelNobor_ = 0;
    int16_t modelNexp_ = 0;
    Own own_;
};

class PausedRunGuard {
public:
    PausedRunGuard(PausedRunKeeper& keeper, bool modelPaused) : keeper_(keeper) { keeper_.Enter(modelPaused); }
    ~PausedRunGuard() { keeper_.Leave(); }
    PausedRunGuard(const PausedRunGuard&) = delete;
    PausedRunGuard& operator=(const PausedRunGuard&) = delete;

private:
    PausedRunKeeper& keeper_;
};
