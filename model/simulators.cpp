#include "model/simulators.h"

#include "core/de405.h"
#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/messages.h"
#include "core/stat_state.h"
#include "model/diffur.h"
#include "model/run_loop.h"

namespace {

// New0 or JPL0: the Sun at rest at the origin, the planets heliocentric from their elements at JD.
bool ElementStep(bool new0)
{
    MainState& m = Main;
    m.X[0] = m.Y[0] = m.Z[0] = 0;
    m.VX[0] = m.VY[0] = m.VZ[0] = 0;
    // The theories are heliocentric: the velocities take the Sun as the central mass also in the
    // Earth-Moon mode, where the velocity routine would otherwise take the Earth's.
    const int16_t moon = m.kodMoon;
    m.kodMoon = 0;
    bool ok = true;
    for (int b = 1; b <= 9 && ok; ++b) {
        m.Nobj = static_cast<int16_t>(b);
        if (new0)
            ElemNew0();
        else
            ElemJPL0();
        ok = ElemToPos() && ElemToVel();
    }
    m.kodMoon = moon;
    if (!ok) CoreMsg(kRunFaultText, kRunFaultTitle);
    return ok;
}

// JPL2: the record that holds JDjpl, then the bodies of the run from it.
bool EphemerisStep(bool energy)
{
    MainState& m = Main;
    // The record of the date, read on from the one in memory (or loaded); a date that the installed files
    // do not hold ends the run with the reader's message.
    if (!JplReadOn(m.JDjpl)) return false;

    for (int b = 0; b < kBodies; ++b) m.X[b] = m.Y[b] = m.Z[b] = 0;
    // A failed evaluation ends the evaluations of the step, so that its message is shown once.
    bool evaluated = true;
    auto eval = [&evaluated](int32_t body) {
        if (evaluated) evaluated = JplEval(body, 1);
    };
    const bool moon = m.kodMoon == 1 && m.Nvyb == 10;
    if (energy) {
        for (int b = 0; b <= 9; ++b) eval(b);
    } else {
        eval(0);
        eval(3);
        if (m.Nvyb < 10) eval(m.Nvyb);
    }
    if (moon) {
        eval(11);
        m.X[10] = m.X[11] + m.X[3];
        m.Y[10] = m.Y[11] + m.Y[3];
        m.Z[10] = m.Z[11] + m.Z[3];
    }
    // A stop asked for before the step ("NC0 шагов" sets it) still lets the bodies be evaluated once, and the
    // run ends here.
    return evaluated && m.kodStop != 1;
}

}  // namespace

bool SimulatorStep(bool new0, bool energy)
{
    if (Main.kodJPL2 == 1) return EphemerisStep(energy);
    return ElementStep(new0);
}
