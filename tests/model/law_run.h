#pragma once
// The run of a gravity-pressure law that the law-start test and its benchmark make.

#include <cstdint>

#include "core/main_state.h"
#include "model/run_setup.h"
#include "model/run_switches.h"

// A run of a gravity-pressure law from the shared state as it stands, set up as "Начать" sets it up: the
// law `law` with coefficients k1, k2 (flagDRdt 1, flagD2R 0), the retardation DX1 with the finite speed
// at Vgr = Vsv, the measurement of Mercury on or off, no end year. False when the set-up refuses it.
inline bool SetUpLawRun(int law, double k1, double k2, bool measure)
{
    Main.kodDX = 1;
    Main.kodPgr = static_cast<int16_t>(law);
    Main.kPgr1 = k1;
    Main.kPgr2 = k2;
    Main.flagDRdt = 1;
    Main.flagD2R = 0;
    RunSettings rs;
    rs.finiteSpeed = true;
    rs.vgrFactor = 1;
    rs.measure = measure;
    if (CheckRunSettings(rs).refused || !StartRun(rs)) return false;
    BuildRunState(rs);
    RunSw = RunSwitches{};
    RunSw.measure = measure;
    RunSw.endAtYear = false;
    return true;
}
