#pragma once
// The kinds of model step the model benchmarks time: the law's switches over the modelling window's
// settings (model/run_setup.h ModelWindowDefaults), on the test fixture's Solar system of 1.5 January 1801.

#include <cstdint>
#include <iterator>

#include "core/main_state.h"
#include "model/run_setup.h"
#include "model/run_switches.h"
#include "tests/model/model_fixture.h"

struct Law {
    const char* name;
    int16_t kodOTO, kodVgr, kodDX, kodPgr = 0;
    double k1 = 0, k2 = 0;  // the law's coefficients
};

// Newtonian, DX1, DX2 + Lienard-Wiechert, DX3, DX3 + Lienard-Wiechert, post-Newtonian.
inline constexpr Law kLaws[] = {{"Diffur, Newtonian (kodVgr 0)", 0, 0, 1},
                                {"Diffur, retardation DX1", 0, 1, 1},
                                {"Diffur, DX2 + Lienard-Wiechert", 0, 1, 2, 5, 1, 1},
                                {"Diffur, retardation DX3", 0, 1, 3},
                                {"Diffur, DX3 + Lienard-Wiechert", 0, 1, 3, 5, 1, 1},
                                {"DiffurOTO", 1, 0, 1}};
inline constexpr int kLawCount = int(std::size(kLaws));

// The fixture's Solar system at the modelling window's settings, then the law's switches.
inline void Prepare(const Law& law)
{
    model_fixture::SolarSystem(model_fixture::Jd1801());
    ModelWindowDefaults(Main);
    Main.kodOTO = law.kodOTO;
    Main.kodVgr = law.kodVgr;
    Main.kodDX = law.kodDX;
    Main.kodPgr = law.kodPgr;
    Main.kPgr1 = law.k1;
    Main.kPgr2 = law.k2;
    if (law.kodDX == 3) model_fixture::StartHistory(5);
    RunSw.measure = false;
    RunSw.endAtYear = false;
}
