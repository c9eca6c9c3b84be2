#pragma once
// The orbit check: one body and its central body integrated as a two-body problem (core/pair_orbit.h: the
// classical fourth-order Runge–Kutta step, the step divided inside the perihelion and ascending-node windows),
// with the measurement of the period, the semi-major axis, the eccentricity, the longitudes of perihelion and
// node, and the energy.
//
// The check keeps its whole run state (state vector, clock, steps, counters, measurements, the chosen
// body and its centre) in its own members; it reads the initial data, masses and elements from Main at
// its start and writes nothing into Main. A stopped check goes on from its own state; the model's state is
// never touched by it.
//
// Units: metres, m/s, seconds and kilograms; longitudes and latitudes in degrees unless named otherwise.

#include "core/pair_orbit.h"
#include "core/stepped_date.h"

#include <array>
#include <cstdint>

// Whether the base step dT0 and the fine step dT0 / stepDiv (s) both move the check's clock tmod and the
// date jd0 + tmod / sekD of the initial data it started from, the date staying within the calendar
// (StepMovesDate, core/step_check.h). The divisor is a positive count; a negative step runs back in time.
bool CheckStepsMove(double dT0, int16_t stepDiv, double tmod, double jd0, double sekD);

struct OrbitCheckSettings {
    int Nvyb = 1;              // the chosen body 1..10
    bool fromCentreOfMass = false;  // measure from the pair's centre of mass instead of the central body
    double dT0 = 3600;         // base step, s
    int16_t StepDiv = 100;     // divisor of the step inside the windows
    int16_t NC0 = 1000;        // steps between outputs
    double dAlfa = 1;          // half-width of the node window and of the later perihelion windows, degrees
};

class OrbitCheck {
public:
    // The check's start from the initial data in Main (X0..VZ0, mPl, VXsys.., the elements of the body,
    // kodMoon) at the date JDstart. False when the steps do not move the clock (CheckStepsMove), the two
    // masses add up to 0 or a start value is not a finite number; the check then keeps its previous state.
    bool Start(const OrbitCheckSettings& s);

    // Steps until an output is due (the step counter reaching NC0), then computes the output values.
    // False when a step fails (the bodies at one point, a step divisor of 0 on entering a window, a value
    // that is no finite number); the state is then that of the last whole step, and the output values are
    // those of that state. outputOk tells whether the output values are finite numbers.
    bool Run();

    // The steps as read again when the check goes on ("Продолжить ", "сделать NC0 шагов"): false, with
    // nothing changed, when they do not move the clock from where the check stopped (CheckStepsMove).
    // The next step is the new base step, or the new fine step when the last one was fine.
    bool SetSteps(double newDT0, int16_t newStepDiv);

    // The half-width of the windows (degrees), typed while the check goes on: the windows opened from the
    // next one on take it.
    void SetWindowHalfWidth(double dAlfa) { apse.set.dAlfa = dAlfa; }

    // "сделать NC0 шагов": the counter starts again and the next Run makes exactly nc0 steps.
    void SetInterval(int16_t nc0)
    {
        NC0 = nc0;
        Nstep = 0;
    }

    // The pair and its slots.
    int Nvyb = 0;    // slot of the body under check
    int NobjJ = 0;   // slot of its initial data and mass (11 for the Moon in the Earth–Moon mode)
    int Ncentr = 0;  // slot of the central body's initial data and mass (13 the Earth alone)
    int Norig = 0;   // origin of the measurement: 0 the central body, 14 the centre of mass
    double mb = 0, mc = 0, gamma = 0;

    // Integration state, 1-based as written: 1..3 position of c, 4..6 of b, 7..9 velocity of c, 10..12 of b.
    PairState Yint{};
    double dT0 = 0, dT = 0;
    int16_t StepDiv = 0, NC0 = 0, Nstep = 0;
    double jd0 = 0;                        // the date of the initial data the check started from
    double Tmod = 0, Trk = 0, Tperih = 0;  // Trk: the time the last step reached
    SteppedDate clock;                     // Tmod as the exact sum of the steps added to it

    // Centre of mass of the pair at the start or at the last output (drawn there).
    std::array<double, 3> centre{};

    // The measurement of b: the windows, longitude, distance and extremes, the node and perihelion found.
    ApseWindows apse;
    double AlfaPref = 0, AlfaUref = 0;  // the given perihelion and node longitudes, degrees
    double Vpl = 0, Vcen = 0, Vmin = 0, Vmax = 0;
    double Period = 0;
    double VsumP = 0;     // Vmax + Vmin of the revolution that ended at the last perihelion
    double Rdist = 0;     // the separation at the start, m
    double E0sys = 0, Esys = 0;

    // The output values (centre, Esys) of the state the check stands at are finite numbers.
    bool outputOk = false;

    // Set when a perihelion or an ascending node was measured; the window clears them once shown.
    bool perihelionMeasured = false;
    bool nodeMeasured = false;

private:
    bool Step();
    PairVector Relative() const { return PairFromOrigin(Yint, mb, mc, Norig == 14); }
    bool Output();
};
