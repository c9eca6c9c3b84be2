#pragma once
// Qt-free work of the model window's output interval and run control:
//   SystemEnergy      the energy and angular momentum of the system (the "dEsys, dMsys, %" check)
//   EnergyPercent     their changes since the start, in percent
//   ReverseTime       the direction of time of a continued run
//   TestModeResponse  the synthetic response of a test-series run

#include <cstdint>

// Ekin, Esys and MKDsys from the current X .. VZ: the kinetic energy of the included bodies, the change of
// the potential energy of each Sun-body pair since the start (from Rcen0), and the z angular momentum
// about the Sun. With flagEfull = 1 the mutual potential energy of the planets is taken off and the
// momentum is taken about the centre of mass (slot 14, recomputed with its velocity when flagBaryCur = 1).
// The bodies are 0..10 in the model and 0..9 in a simulator (kodModel = 0).
void SystemEnergy();

// (Esys - E0sys) * 100 / E0sys and (MKDsys - M0sys) * 100 / M0sys.
double EnergyPercent();
double MomentumPercent();

// "Продолжить" in the direction `napr` (1 forward, -1 backward): when it differs from the run's, the
// velocities in the state vector (Yint 33..65) and M0sys change sign; then Napr := napr.
void ReverseTime(int16_t napr);

// The response of test run Nexp: the sum of |u| + u^2 of the seven factors' relative deviations from
// (100, 100, 100, 100, 1, km5ref, km2ref), factors read from Xexp(factor, run); stored in Yexp(Nexp).
// Returns false (and stores nothing) when Nexp is not a run of the plan tables.
bool TestModeResponse();
