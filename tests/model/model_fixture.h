#pragma once
// A small stand-in for the run set-up: the Sun and the nine planets from the JPL0 elements of a date,
// written straight into the shared state the way a run starts (state vector, time, step, switches).
// Shared by the model's tests and its benchmark.

#include <array>
#include <cmath>

#include "core/calendar.h"
#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "model/diffur.h"
#include "model/run_switches.h"

namespace model_fixture {

inline constexpr int kB = kBodies;  // bodies 0..10 (model/diffur.h)

// Copies X .. VZ of bodies 0..10 into the state vector.
inline void BodiesToState() { RowsToState(BodyRowsOf(Main), Main.Yint); }

// Run settings of a fresh run: step 3600 s / 1000, output every 1000 steps, forward, classic model,
// finite speed off, DX1 chosen, exponent 2, Vgr = Vsv, the chosen body `nvyb`, end year `godEnd`.
inline void RunDefaults(int nvyb = 1, int godEnd = 2000)
{
    Main.kodModel = 1;
    Main.kodOTO = 0;
    Main.kodVgr = 0;
    Main.kodDX = 1;
    Main.kodPgr = 0;
    Main.PowR = 2;
    Main.Vgr = Main.Vsv;
    Main.Napr = 1;
    Main.dT0 = 3600;
    Main.dT = 3600;
    Main.dTprev = 3600;
    Main.StepDiv = 1000;
    Main.NC0 = 1000;
    Main.Nstep = 0;
    Main.kodStop = 0;
    Main.flagTest = 0;
    Main.Nvyb = nvyb;
    Main.GodEnd = godEnd;
    Main.Tmod = 0;
    Main.TgZ = 0;
    Main.Tshift = 0;
    Main.JDjpl = Main.JD;
    Main.N1 = 1;
    Main.N2 = 2;
    RunSw = RunSwitches{};
    Main.mSum = 0;
    for (int b = 0; b < kB; ++b) Main.mSum += Main.ObjOn[b] * Main.mPl[b];
}

// The Sun at rest at the origin and bodies 1..9 heliocentric from their JPL0 elements at `jd`; body 10
// switched off and parked far out of the plane with a small mass. `vsysKms` is the system velocity
// added to every body (km/s).
inline void SolarSystem(double jd, std::array<double, 3> vsysKms = {0, 0, 0})
{
    Main = {};
    Stat = {};
    InitConstants();
    MassJPL();
    Main.gamma = 6.67259e-11;
    std::array<bool, 11> ticked{};
    for (int b = 0; b <= 9; ++b) ticked[b] = true;
    SetBodySwitches(ticked);
    Main.JD = jd;
    for (int b = 1; b <= 9; ++b) {
        Main.Nobj = static_cast<int16_t>(b);
        ElemJPL0();
        ElemToPos();
        ElemToVel();
    }
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    Main.VX[0] = Main.VY[0] = Main.VZ[0] = 0;
    Main.mPl[10] = 1e20;
    Main.X[10] = 7e12;
    Main.Y[10] = -3e12;
    Main.Z[10] = 2e12;
    Main.VX[10] = Main.VY[10] = Main.VZ[10] = 0;
    for (int b = 0; b < kB; ++b) {
        Main.VX[b] += 1000 * vsysKms[0];
        Main.VY[b] += 1000 * vsysKms[1];
        Main.VZ[b] += 1000 * vsysKms[2];
    }
    Main.Ncentr = 0;
    BodiesToState();
    RunDefaults();
}

// The stored history of DX3 as a run starts it: kmax points back along the present velocities.
inline void StartHistory(int kmax)
{
    Stat.kmax = static_cast<int16_t>(kmax);
    for (DynMat<double>* a : {&Main.XDX3, &Main.YDX3, &Main.ZDX3, &Main.Xk, &Main.Yk, &Main.Zk})
        a->redim(kB, static_cast<std::size_t>(kmax + 1));
    for (int b = 0; b < kB; ++b)
        for (int u = 0; u <= kmax; ++u) {
            Main.XDX3(b, u) = Main.X[b] - Main.dT0 * Main.VX[b] * u;
            Main.YDX3(b, u) = Main.Y[b] - Main.dT0 * Main.VY[b] * u;
            Main.ZDX3(b, u) = Main.Z[b] - Main.dT0 * Main.VZ[b] * u;
        }
    Main.Tshift = 0;
}

// Julian date of 1 January 1801, 0 h.
inline double Jd1801() { return 2378861.5; }

}  // namespace model_fixture
