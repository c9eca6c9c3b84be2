/*
 * Integrates the Earth and Moon as an isolated pair and times the Moon's perigee passages. Setup
 * loads the state, starts the passage windows and records the initial energy and momenta; Step
 * then advances the bodies, lets the windows measure the Moon and choose the step length, and
 * recomputes the conserved quantities at output points. Comparing these with their starting values
 * shows the drift of the integration.
 */
#include "tools/moon_check.h"

#include "core/step_check.h"

#include <cmath>

bool MoonCheck::StepsMove(double t, double dT0, int StepDiv)
{
    constexpr double kSecondsPerDay = 86400;
    return StepDiv > 0 && StepMovesSpan(t, dT0, kSecondsPerDay) && StepMovesSpan(t, dT0 / StepDiv, kSecondsPerDay);
}

void MoonCheck::SetSteps(double newDT0, int16_t newStepDiv)
{
    // This must be read before dT0 changes. With dT0 = 360, a divisor of 10 and dT = 36, new
    // settings of 200 and 5 give dT = 40.
    const bool reduced = dT != dT0;
    dT0 = newDT0;
    StepDiv = newStepDiv;
    dT = reduced ? dT0 / StepDiv : dT0;
}

void MoonCheck::SetOutput(int16_t newNC0, double newDAlfa)
{
    NC0 = newNC0;
    apse.set.dAlfa = newDAlfa;
}

std::array<double, 3> MoonCheck::CentrePos() const
{
    const double m = m11 + m13;
    return {(m11 * Yint[4] + m13 * Yint[1]) / m, (m11 * Yint[5] + m13 * Yint[2]) / m,
            (m11 * Yint[6] + m13 * Yint[3]) / m};
}

std::array<double, 3> MoonCheck::CentreVel() const
{
    const double m = m11 + m13;
    return {(m11 * Yint[10] + m13 * Yint[7]) / m, (m11 * Yint[11] + m13 * Yint[8]) / m,
            (m11 * Yint[12] + m13 * Yint[9]) / m};
}

bool MoonCheck::Setup(const MoonCheckStart& s, const MoonCheckSettings& k)
{
    set_ = false;
    VYsys = k.VYsys;
    Nobor = 0;
    Nref = k.fromCM ? 14 : 0;
    m11 = s.m11;
    m13 = s.m13;
    gamma = s.gamma;
    Eks0 = s.Eks0;
    R0sr = s.R0sr;
    Betta0 = s.Betta0;
    AlfaPref = s.AlfaPref;
    AlfaUref = s.AlfaUref;
    kUgol = s.kUgol;
    sekD = s.sekD;

    Yint = {};
    for (int i = 0; i < 3; ++i) {
        Yint[1 + i] = s.earthPos[i];
        Yint[4 + i] = s.moonPos[i];
        Yint[7 + i] = s.earthVel[i];
        Yint[10 + i] = s.moonVel[i];
    }
    // Both bodies get the same extra velocity, so their relative motion is unchanged while the
    // pair's Y momentum grows by (m11 + m13) VYsys.
    Yint[8] += VYsys;
    Yint[11] += VYsys;

    // FromReference reads Yint, the masses and Nref, so these have to be set by now.
    apse.Start({k.dAlfa, kUgol, PassageMean::AcrossZero}, FromReference(), AlfaPref, AlfaUref, Betta0);

    Rdist = PairDistance(Yint);
    E0sys = PairEnergy(Yint, m11, m13, gamma, Rdist);
    M0sys = PairMoment(Yint, m11);
    KD0sysY = m11 * Yint[11] + m13 * Yint[8];
    Esys = E0sys;
    MKDsys = M0sys;
    KDsysY = KD0sysY;

    Tmod = 0;
    clock.Start(Tmod);
    Tperih = 0;
    NC0 = k.NC0;
    dT0 = k.dT0;
    StepDiv = k.StepDiv;
    dT = dT0;
    Nstep = 0;
    Period = 0;
    PeriodRef = 0;
    nodeEvent = perigeeEvent = false;

    const double check[] = {E0sys, M0sys, KD0sysY, apse.Lmin, apse.Lmax, dT0, k.dAlfa, apse.AlfaPmax,
                            apse.AlfaPmin, apse.AlfaUmax, apse.AlfaUmin, Rdist, apse.Betta, apse.L, apse.Lat};
    for (double v : check)
        if (!std::isfinite(v))
            return false;
    for (int i = 1; i <= 12; ++i)
        if (!std::isfinite(Yint[i]))
            return false;
    set_ = true;
    return true;
}

MoonCheck::Pass MoonCheck::Step()
{
    nodeEvent = perigeeEvent = false;

    // The Runge–Kutta step of length dT, then the Moon seen from the reference point and the next step.
    const PairState before = Yint;
    if (!PairRungeKutta(Yint, dT, [this](const PairState& y, PairState& f) { return PairPull(y, f, m11, m13, gamma); }))
        return Pass::Error;
    unsigned events = 0;
    if (!apse.Step(FromReference(), dT0, StepDiv, dT, events)) {
        // The integrator has already moved the bodies, so the copy puts them back where the last
        // good step left them.
        Yint = before;
        return Pass::Error;
    }
    nodeEvent = (events & ApseWindows::kNode) != 0;
    if (events & ApseWindows::kApse) {
        // The first Period runs from the start of the check, not from a perigee. Nobor is still 2
        // at the third passage, so PeriodRef spans the second to the third.
        Period = (Tmod - Tperih) / sekD;
        if (Nobor == 2)
            PeriodRef = Period;
        perigeeEvent = true;
        Tperih = Tmod;
        ++Nobor;
    }

    // Model time and the output interval.
    ++Nstep;
    Tmod = clock.Step(Tmod, dT, 1);
    // With NC0 = 100, 99 passes return here and the hundredth goes on to the output.
    if (Nstep < NC0)
        return Pass::Step;
    Nstep = 0;

    // Output point: energy and momenta.
    Esys = PairEnergy(Yint, m11, m13, gamma, Rdist);
    MKDsys = PairMoment(Yint, m11);
    KDsysY = m11 * Yint[11] + m13 * Yint[8];
    if (!std::isfinite(Esys) || !std::isfinite(MKDsys) || !std::isfinite(KDsysY))
        return Pass::Error;
    return Pass::Output;
}
