/*
 * Integrates the motion of two bodies under their mutual pull and measures node and apse passages,
 * period and energy on the way. Start sets up the pair from Main, Run repeats Step until NC0 steps
 * are counted and then calls Output, and SetSteps can change the step in between. Yint holds the
 * pair throughout: the central body's position in 1..3 and velocity in 7..9, the other body's in
 * 4..6 and 10..12.
 */
#include "initial_data/orbit_check.h"

#include "core/main_state.h"
#include "core/step_check.h"

#include <algorithm>
#include <cmath>

namespace {

bool isFinite(double v) { return std::isfinite(v); }

}  // namespace

// Both the full step and the divided one must pass, since the check may run with either. The
// divisor is tested before it is used.
bool CheckStepsMove(double dT0, int16_t stepDiv, double tmod, double jd0, double sekD)
{
    if (stepDiv <= 0)
        return false;
    const double jd = jd0 + tmod / sekD;
    return StepMovesDate(tmod, jd, dT0, sekD) && StepMovesDate(tmod, jd, dT0 / stepDiv, sekD);
}

bool OrbitCheck::SetSteps(double newDT0, int16_t newStepDiv)
{
    if (!CheckStepsMove(newDT0, newStepDiv, Tmod, jd0, Main.sekD))
        return false;
    // Comparing with the old dT0 tells whether the full or the divided step is in use, so this
    // must precede the assignment below. With dT0 = 100 and dT = 10, new values 200 and 4 give dT
    // = 50.
    dT = dT == dT0 ? newDT0 : newDT0 / newStepDiv;
    dT0 = newDT0;
    StepDiv = newStepDiv;
    return true;
}

bool OrbitCheck::Start(const OrbitCheckSettings& s)
{
    const MainState& M = Main;
    // A step that would not advance the clock or that leaves the calendar.
    if (!CheckStepsMove(s.dT0, s.StepDiv, 0, M.JDstart, M.sekD))
        return false;
    // All set-up goes into a copy that replaces this object only at the end, so a failed Start
    // leaves the running check as it was.
    OrbitCheck c = *this;
    const bool moon = s.Nvyb == 10 && M.kodMoon == 1;
    c.Nvyb = s.Nvyb;
    // The Moon is followed in slot 11 against the Earth alone in slot 13; other bodies are paired
    // with slot 0, the Sun.
    c.NobjJ = moon ? 11 : s.Nvyb;
    c.Ncentr = moon ? 13 : 0;
    c.Norig = s.fromCentreOfMass ? 14 : 0;
    c.mb = M.mPl[c.NobjJ];
    c.mc = M.mPl[c.Ncentr];
    c.gamma = M.gamma;
    const double mSum = c.mb + c.mc;
    if (mSum == 0 || !isFinite(mSum))
        return false;

    const int b = c.NobjJ, z = c.Ncentr;
    auto& y = c.Yint;
    y[1] = M.X0[z], y[2] = M.Y0[z], y[3] = M.Z0[z];
    y[4] = M.X0[b], y[5] = M.Y0[b], y[6] = M.Z0[b];
    // The system velocity, scaled by 1000, is added to both bodies alike, so their relative motion
    // does not change.
    y[7] = 1000 * M.VXsys + M.VX0[z], y[8] = 1000 * M.VYsys + M.VY0[z], y[9] = 1000 * M.VZsys + M.VZ0[z];
    y[10] = 1000 * M.VXsys + M.VX0[b], y[11] = 1000 * M.VYsys + M.VY0[b], y[12] = 1000 * M.VZsys + M.VZ0[b];
    for (int k = 1; k <= 12; ++k)
        if (!isFinite(y[k]))
            return false;
    for (int k = 0; k < 3; ++k)
        c.centre[k] = (c.mb * y[4 + k] + c.mc * y[1 + k]) / mSum;

    c.AlfaPref = M.kUgol * M.AlfaP0[c.NobjJ];
    c.AlfaUref = M.kUgol * M.AlfaU0[c.NobjJ];
    c.apse.Start({s.dAlfa, M.kUgol}, c.Relative(), c.AlfaPref, c.AlfaUref, M.Betta0[c.NobjJ]);

    c.Rdist = PairDistance(y);
    c.Vcen = std::sqrt(y[7] * y[7] + y[8] * y[8] + y[9] * y[9]);
    c.Vpl = std::sqrt(y[10] * y[10] + y[11] * y[11] + y[12] * y[12]);
    c.E0sys = PairEnergy(y, c.mb, c.mc, c.gamma, c.Rdist);
    // Deliberately reversed seeds: at a speed of 30 they are 60 and 15, so a next speed of 31
    // replaces both.
    c.Vmin = 2 * c.Vpl, c.Vmax = c.Vpl / 2;
    c.Tmod = 0, c.Trk = 0, c.Tperih = 0;
    c.jd0 = M.JDstart;
    c.clock.Start(c.Tmod);

    c.NC0 = s.NC0;
    c.StepDiv = s.StepDiv;
    c.dT0 = s.dT0;
    c.dT = c.dT0;

    for (double v : {c.E0sys, c.Rdist, c.apse.L, c.apse.Betta, c.AlfaPref, c.AlfaUref, c.dT0, s.dAlfa,
                     c.centre[0], c.centre[1], c.centre[2]})
        if (!isFinite(v))
            return false;
    c.perihelionMeasured = c.nodeMeasured = false;
    // The step counter goes on from its last value.
    *this = c;
    return true;
}

bool OrbitCheck::Step()
{
    // Works on the members directly, so a failure can leave them partly advanced; Run restores
    // them from its copy.
    if (!PairRungeKutta(Yint, dT, [this](const PairState& y, PairState& f) { return PairPull(y, f, mb, mc, gamma); }))
        return false;
    Trk = Tmod + dT;

    Vcen = std::sqrt(Yint[7] * Yint[7] + Yint[8] * Yint[8] + Yint[9] * Yint[9]);
    Vpl = std::sqrt(Yint[10] * Yint[10] + Yint[11] * Yint[11] + Yint[12] * Yint[12]);
    Vmin = std::min(Vmin, Vpl);
    Vmax = std::max(Vmax, Vpl);

    // Where b is now, seen from the origin of the measurement; the windows give the next step.
    unsigned events = 0;
    if (!apse.Step(Relative(), dT0, StepDiv, dT, events))
        return false;
    if (events & ApseWindows::kNode)
        nodeMeasured = true;
    if (events & ApseWindows::kApse) {
        Period = (Tmod - Tperih) / Main.sekD;
        Tperih = Tmod;
        // The sum must be taken before the extremes are widened again for the next revolution.
        VsumP = Vmax + Vmin;
        Vmin = 2 * Vmin;
        Vmax = Vmax / 2;
        perihelionMeasured = true;
        if (!isFinite(apse.AlfaP) || !isFinite(Period) || !isFinite(apse.Eks))
            return false;
    }

    ++Nstep;
    Tmod = clock.Step(Tmod, dT, 1);
    return true;
}

bool OrbitCheck::Output()
{
    const double mSum = mb + mc;
    for (int k = 0; k < 3; ++k)
        centre[k] = (mb * Yint[4 + k] + mc * Yint[1 + k]) / mSum;
    Esys = PairEnergy(Yint, mb, mc, gamma, Rdist);
    // The starting energy is the divisor of the relative drift, so zero is ruled out first. One
    // test of the sum covers the three coordinates, as an infinity or NaN in one carries through.
    outputOk = E0sys != 0 && isFinite((Esys - E0sys) / E0sys) && isFinite(centre[0] + centre[1] + centre[2]);
    return outputOk;
}

bool OrbitCheck::Run()
{
    for (;;) {
        // Copied before each step so that a failed one can be undone whole, including the clock
        // and the apse windows.
        const OrbitCheck before = *this;
        if (!Step()) {
            *this = before;
            Output();  // of the last whole step, where the check stands
            return false;
        }
        // The counter is cleared only here, so steps made before a failure still count in the next
        // Run. With NC0 of 1 or less, each step ends in an output.
        if (Nstep >= NC0) {
            Nstep = 0;
            return Output();
        }
    }
}
