#pragma once
// The constants and tables that the startup window's load gives the shared state before it loads
// the default parameter set. Core tests call InitConstants() too, after `Main = {}; Stat = {};`.

#include <array>

// Sets, in the load's order: Nobj_max, NYint; the body switches (bodies 0..9 included, 10 not);
// the body colours; Masht, MK, Diam, Rsol, JD1900, sekD, sekG, VXsys..VZsys, Lae, Pi, JD2000, Vsv,
// kUgol, Eps0; DaysMon; the drift tables cleared; the plan level strings PlanStr; the DE405 record
// layout IptJPL, NcJPL, DdJPL and NcoefJPL; Period0.
void InitConstants();

// The body switches from the ticks of the startup window's body boxes 0..10: ObjOn, PairOn (1 for
// every pair of included bodies, the diagonal included) and NobjOn.
void SetBodySwitches(const std::array<bool, 11>& ticked);

// The drawing colours ColR, ColG, ColB of bodies 0..Nobj_max (bodies above keep theirs).
void SetColours();
