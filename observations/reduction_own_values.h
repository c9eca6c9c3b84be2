#pragma once
// The reduction keeps its epoch, dates, end year, body, calendar, site, table and counts in shared variables
// that a model run uses too. A model run paused beside the reduction goes on from its own state
// ("Продолжить" puts it back, model/run_state.h), which leaves the model's values in those variables. So
// every operation of the reduction window runs inside an OwnValuesScope: on leaving, the reduction's values
// of those variables are kept aside; on entering, when the model's run loop has run since, they are put
// back, so that the reduction goes on with its own.

#include <array>
#include <cstdint>
#include <string>

class ReductionOwnValues {
public:
    void Enter();
    void Leave();

private:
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
    bool kept_ = false;        // own_ holds the reduction's values
    int64_t modelLoops_ = 0;   // the model's loop entries when they were kept
    Own own_;
};

class OwnValuesScope {
public:
    explicit OwnValuesScope(ReductionOwnValues& own) : own_(own) { own_.Enter(); }
    ~OwnValuesScope() { own_.Leave(); }
    OwnValuesScope(const OwnValuesScope&) = delete;
    OwnValuesScope& operator=(const OwnValuesScope&) = delete;

private:
    ReductionOwnValues& own_;
};
