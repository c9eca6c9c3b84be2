#pragma once
// A complete initial state for the model's tests, given directly (without the startup window's load): the
// Dox0 masses and the heliocentric positions and velocities of the Sun and the nine planets computed from
// their Dox0 elements for 1.5 January 1801, the reference orbit parameters handed to the model, bodies 0..9
// included. Call after InitConstants().

#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/startup.h"
#include "core/stat_state.h"

#include <array>
#include <cstddef>

inline void LoadInitialState()
{
    MassDox0();
    Main.gamma = 6.672e-11;
    Main.JDstart = Main.JD0 = 2378862.0;
    for (int b = 0; b <= 13; ++b)
        Main.X0[b] = Main.Y0[b] = Main.Z0[b] = Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
    for (int b = 1; b <= 9; ++b) {
        Main.Nobj = static_cast<int16_t>(b);
        Main.JD = Main.JDstart;
        ElemDox0();
        ElemToPos();
        ElemToVel();
        Main.X0[b] = Main.X[b];
        Main.Y0[b] = Main.Y[b];
        Main.Z0[b] = Main.Z[b];
        Main.VX0[b] = Main.VX[b];
        Main.VY0[b] = Main.VY[b];
        Main.VZ0[b] = Main.VZ[b];
        Stat.ParOrb0(1, b) = Main.AlfaP0[b];
        Stat.ParOrb0(2, b) = Main.AlfaU0[b];
        Stat.ParOrb0(3, b) = Main.Betta0[b];
        Stat.ParOrb0(4, b) = Main.Eks0[b];
        Stat.ParOrb0(5, b) = Main.R0sr[b];
        Stat.ParOrb0(6, b) = Main.W0sr[b];
        Stat.ParOrb0(7, b) = Main.AlfaL[b];
    }
    Main.Ncentr = 0;
}

// A fresh shared state with the initial state above, the Sun and the nine planets ticked, as "Начать"
// finds it.
inline void FreshInitialState()
{
    Main = {};
    Stat = {};
    InitConstants();
    LoadInitialState();
    std::array<bool, 11> ticked{};
    for (std::size_t b = 0; b <= 9; ++b) ticked[b] = true;
    SetBodySwitches(ticked);
}
