#pragma once
// The run of a gravity-pressure law that the law-start test and its benchmark make.

#include <array>
#include <cmath>
#include <cstdint>

#include "core/main_state.h"
#include "model/diffur.h"
#include "model/pressure_kinematics.h"
#include "model/run_loop.h"
#include "model/run_setup.h"
#include "model/run_switches.h"

// A run of a gravity-pressure law from the shared state as it stands, set up as "Начать" sets it up: the
// law `law` with coefficients k1, k2 (flagDRdt 1, flagD2R 0), the retardation DX1 with the finite speed
// at Vgr = Vsv (or `vgrFactor` times it), forward (or backward), the measurement of Mercury on or off, no
// end year. False when the set-up refuses it.
inline bool SetUpLawRun(int law, double k1, double k2, bool measure, double vgrFactor = 1, bool backward = false)
{
    Main.kodDX = 1;
    Main.kodPgr = static_cast<int16_t>(law);
    Main.kPgr1 = k1;
    Main.kPgr2 = k2;
    Main.flagDRdt = 1;
    Main.flagD2R = 0;
    RunSettings rs;
    rs.finiteSpeed = true;
    rs.vgrFactor = vgrFactor;
    rs.backward = backward;
    rs.measure = measure;
    if (CheckRunSettings(rs).refused || !StartRun(rs)) return false;
    BuildRunState(rs);
    RunSw = RunSwitches{};
    RunSw.measure = measure;
    RunSw.endAtYear = false;
    return true;
}

// A run set up by SetUpLawRun (with the law, speed and direction given there) at the state of the paused
// run `at`: the positions and velocities of its bodies as the initial data, without a system velocity
// (the set-up turns the velocities for a backward run), and the accelerations it kept from its last step,
// from which the law tables then start as the set-up starts them. The shared state otherwise as it stands.
inline bool SetUpLawRunAt(const MainState& at, int law, double k1, double k2, double vgrFactor, bool backward)
{
    for (int b = 0; b <= 10; ++b) {
        Main.X0[b] = at.X[b];
        Main.Y0[b] = at.Y[b];
        Main.Z0[b] = at.Z[b];
        Main.VX0[b] = at.VX[b];
        Main.VY0[b] = at.VY[b];
        Main.VZ0[b] = at.VZ[b];
    }
    Main.VXsys = Main.VYsys = Main.VZsys = 0;
    if (!SetUpLawRun(law, k1, k2, false, vgrFactor, backward)) return false;
    Main.AX = at.AX;
    Main.AY = at.AY;
    Main.AZ = at.AZ;
    StartLawTables(StageLayout());
    return true;
}

// `n` more steps of the run in Main through the run loop with the law kinematics, after which the run is
// stopped (paused, as "Остановить" leaves it); what the loop returned.
inline RunEnd LawRunSteps(int n)
{
    Main.NC0 = static_cast<int16_t>(n);
    Main.Nstep = 0;
    Main.kodStop = 1;
    RunLoopHooks hooks;
    hooks.pressureKinematics = PressureKinematicsInRun;
    return RunLoop(hooks);
}

// The largest distance (m) of a body of 0..9 between two state vectors.
inline double BodiesApart(const decltype(MainState::Yint)& a, const decltype(MainState::Yint)& b)
{
    double d = 0;
    for (int i = 0; i <= 9; ++i)
        d = std::fmax(d, std::hypot(a[StateIndex(0, i)] - b[StateIndex(0, i)], a[StateIndex(1, i)] - b[StateIndex(1, i)],
                                    a[StateIndex(2, i)] - b[StateIndex(2, i)]));
    return d;
}
