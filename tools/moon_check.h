#pragma once
// The Earth–Moon check integration of Form20: the two-body problem of the Earth and the Moon by
// Newton's law (core/pair_orbit.h: a fourth-order Runge–Kutta step over 12 variables, a finer step
// near the perigee, near the node and near longitude 360°), and the measurement of the Moon's orbit at
// every perigee and ascending-node passage.
//
// The whole run state lives in a MoonCheck object (the window owns one), so a check never touches
// the model's integration state (Yint, Tmod, dT0, StepDiv, NC0, Nstep, E0sys, M0sys ...). No Qt, no
// allocation in a pass. A passage between two steps lies at the mean of their longitudes taken across 0°
// without reducing it to one turn (PassageMean::AcrossZero).
//
// State vector y(1..12): 1-3 the Earth's X, Y, Z; 4-6 the Moon's X, Y, Z (m); 7-9 the Earth's VX, VY,
// VZ; 10-12 the Moon's VX, VY, VZ (m/s). Index 0 is unused.

#include "core/pair_orbit.h"
#include "core/stepped_date.h"

#include <array>
#include <cstdint>

// What the check starts from: the initial data of the Earth (slot 0) and the Moon (slot 11), the
// masses, the Moon's given elements and the references of the perigee and the node.
struct MoonCheckStart {
    std::array<double, 3> earthPos{}, earthVel{};  // m, m/s
    std::array<double, 3> moonPos{}, moonVel{};    // m, m/s
    double m13 = 0;       // the Earth alone, kg
    double m11 = 0;       // the Moon, kg
    double gamma = 0;     // gravitational constant
    double Eks0 = 0;      // given eccentricity
    double R0sr = 0;      // given semi-major axis, m
    double Betta0 = 0;    // given inclination, rad
    double AlfaPref = 0;  // given perigee longitude, degrees
    double AlfaUref = 0;  // given node longitude, degrees
    double kUgol = 0;     // degrees per radian
    double sekD = 86400;  // seconds per day
};

// The typed settings of the check.
struct MoonCheckSettings {
    double VYsys = 0;     // velocity of the pair along Y, m/s
    bool fromCM = false;  // measure from the centre of mass instead of from the Earth
    int16_t NC0 = 100;    // steps between output points
    double dT0 = 360;     // base step, s
    int16_t StepDiv = 10; // divisor of the step inside the windows
    double dAlfa = 1;     // half-width of the node window and of the later perigee windows, degrees
};

class MoonCheck {
public:
    enum class Pass { Step, Output, Error };

    // Sets up a run. False when the start cannot be computed (a number that is not finite); the
    // state is then not usable and Run must not be entered.
    bool Setup(const MoonCheckStart& start, const MoonCheckSettings& settings);
    bool IsSet() const { return set_; }

    // Whether a check whose clock stands at t (s) can step with the base step dT0 (s) and with the reduced
    // step dT0 / StepDiv (the shared test of a loop's step, core/step_check.h; the clock counts from 0). The
    // divisor is a positive count: a negative one turns the reduced step back in time, and the check then
    // steps to and fro about the window that reduces it, its clock frozen.
    static bool StepsMove(double t, double dT0, int StepDiv);
    // The step settings read again when a stopped check goes on: the base step and the divisor, the step of
    // the next pass following them (the reduced one while a window holds it). They must pass StepsMove.
    void SetSteps(double dT0, int16_t StepDiv);
    // The output interval and the half-width of the windows read again when a check goes on: NC0 (at least 1)
    // from the next output, dAlfa from the next window that a passage sets.
    void SetOutput(int16_t NC0, double dAlfa);

    // One pass: a Runge–Kutta step and the measurement. Output at the end of an output interval;
    // Error when the equations cannot be solved (the two bodies at one point, a step divisor of 0
    // reaching the reduced step, a value that is no longer finite): the run must end then, its bodies
    // where the last good step left them.
    Pass Step();

    // --- run state ---
    PairState Yint{};
    double Tmod = 0, Tperih = 0, dT = 0, dT0 = 0;
    SteppedDate clock;  // Tmod as the exact sum of the steps added to it
    int16_t StepDiv = 0, NC0 = 0, Nstep = 0;
    int32_t Nobor = 0;
    int Nref = 0;  // 0 the Earth, 14 the centre of mass
    double VYsys = 0;
    double m11 = 0, m13 = 0, gamma = 0;
    double Eks0 = 0, R0sr = 0, Betta0 = 0, AlfaPref = 0, AlfaUref = 0, kUgol = 0, sekD = 86400;
    double Rdist = 0;  // the separation at the start, m
    double E0sys = 0, Esys = 0, M0sys = 0, MKDsys = 0, KD0sysY = 0, KDsysY = 0;
    double Period = 0, PeriodRef = 0;

    // The measurement of the Moon from the reference point: the windows, its longitude L (degrees), latitude
    // Lat (degrees) and distance Rrel (m) after the last pass, and the node (AlfaU) and perigee (AlfaP, Rv,
    // Eks, BettaMeasured) last measured.
    ApseWindows apse;

    // Events of the last pass, for the window's boxes.
    bool nodeEvent = false;     // an ascending node was measured (AlfaU)
    bool perigeeEvent = false;  // a perigee was measured (AlfaP, Rv, Eks, Betta as measured, Period)

    // Centre of mass (position and velocity) of the current state.
    std::array<double, 3> CentrePos() const;
    std::array<double, 3> CentreVel() const;

private:
    PairVector FromReference() const { return PairFromOrigin(Yint, m11, m13, Nref == 14); }

    bool set_ = false;
};
