/*
 * Integrates the motion of two bodies under gravity, with optional retardation, drag and a
 * tangential force, and measures how the orbit drifts. TwoBodySetUp turns orbital elements into
 * positions and velocities in the shared Main; Start copies these into the run, so it has to come
 * after. RunToOutput then makes Step after Step, each one a Runge-Kutta step over Diffur11
 * followed by the measurement in apse, and OutputPoint checks energy and moment. The steps divide
 * by speeds and scales without testing them, which is why DivisorsOk belongs before them.
 * BeginInterval and EndInterval bracket a stretch of the run and give its drift rates.
 */
#include "gravity_benches/two_body.h"

#include "core/basic_math.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/step_check.h"

#include <algorithm>
#include <cmath>

namespace {

// The window toolkit's code may leave the upper halves of the vector registers in use; on many x86
// processors every SSE instruction run after that pays a penalty (the steps ran at half speed). Clearing
// them where each stretch of steps begins gives the steps their full speed.
void ClearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // The processor is asked once and the answer kept; the instruction below is illegal on a
    // processor without AVX.
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        asm volatile("vzeroupper");
#endif
}

}  // namespace

// Switches the extra graphs, the delay corrections and the drag off and sets the sign factors to
// 1. The graph scales such as MImp and MVY are not touched and keep their values.
void TwoBodyExtra::ResetForBenchLoad()
{
    kGrafImp = kGrafVY = kGrafRemer = kGrafSTO = kGrafOTO = 0;
    SrSTO = SrOTO = 0;
    kodDelay = 0;
    dAlfaDrag = 0;
    kDrag = 0;
    kZnakVY = 1;
    kObrat = 1;
}

// ---------------------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------------------

double TwoBodyAnalyticPeriod(double m1, double m2, double R1, int16_t kodBary, double gamma)
{
    // Kepler's third law needs the axis of the relative orbit. With kodBary 2, R1 is the axis of
    // m1 about the barycentre and is scaled by (m1 + m2) / m2: for equal masses A = 2 R1, and the
    // period grows by sqrt(8), about 2.83 times.
    const double A = kodBary == 2 ? (m1 / m2 + 1) * R1 : R1;
    return 2 * Main.Pi * std::sqrt(A * A * A / (gamma * (m1 + m2)));
}

bool TwoBodySetUp(const TwoBodySetupInput& in, TwoBodySetupResult& out)
{
    MainState& M = Main;
    // The masses (m2 positive, m1 not negative), the eccentricity of an ellipse, and the distance in metres
    // (positive, its cube, which the period takes, finite) are checked before anything is stored.
    const double r = in.R1 * M.MK;
    const double m1 = M.mSol * in.m1Sol, m2 = M.mSol * in.m2Sol;
    // The comparisons are written as !(a > b) so that NaN fails them too. An eccentricity of
    // exactly 1 is refused as well.
    if (!std::isfinite(r * r * r) || !(r > 0) || !(m2 > 0) || !(m1 >= 0) || !std::isfinite(m1) ||
        !std::isfinite(m2) || !std::isfinite(m1 / m2) || !(std::fabs(in.Eks1) < 1))
        return false;
    // Body m1 lives in slot 11. The mass of m2 goes to slot 13, but its position and velocity go
    // to slot 0.
    M.Nobj = 11;
    M.Nvyb = 11;
    M.kodMoon = 1;
    M.kodBary = in.bary2 ? 2 : 1;
    M.AlfaL[11] = in.AlfaL1 / M.kUgol;
    M.AlfaP0[11] = in.AlfaP1 / M.kUgol;
    M.Eks0[11] = in.Eks1;
    M.R0sr[11] = in.R1 * M.MK;
    M.Betta0[11] = in.Betta1 / M.kUgol;
    M.AlfaU0[11] = in.AlfaU1 / M.kUgol;
    M.mPl[11] = m1;
    M.mPl[13] = m2;
    // A failure from here on returns false with the elements and masses already stored in Main.
    if (!ElemToPos())
        return false;
    const double q = m1 / m2;
    M.X[0] = M.Y[0] = M.Z[0] = 0;
    // Here slot 11 is measured from the barycentre, so m2 goes to the opposite side at q times the
    // distance. With q = 0.5 and m1 at 10, m2 stands at -5 and the weighted sum is 0. With kodBary
    // 1, m2 stays at the origin.
    if (M.kodBary == 2) {
        M.X[0] = -M.X[11] * q;
        M.Y[0] = -M.Y[11] * q;
        M.Z[0] = -M.Z[11] * q;
    }
    if (!ElemToVel())
        return false;
    // For kodBary 1 the velocity is taken as relative to m2 and shared out: m1 keeps v / (q + 1),
    // and m2 gets -q v / (q + 1) below. The difference is again v and the total momentum is zero.
    // The division must come before m2's velocity is derived from m1's.
    if (M.kodBary == 1) {
        M.VX[11] /= (q + 1);
        M.VY[11] /= (q + 1);
        M.VZ[11] /= (q + 1);
    }
    M.VX[0] = -M.VX[11] * q;
    M.VY[0] = -M.VY[11] * q;
    M.VZ[0] = -M.VZ[11] * q;
    // Start reads its initial state from these copies, not from X .. VZ.
    for (const int s : {0, 11}) {
        M.X0[s] = M.X[s];
        M.Y0[s] = M.Y[s];
        M.Z0[s] = M.Z[s];
        M.VX0[s] = M.VX[s];
        M.VY0[s] = M.VY[s];
        M.VZ0[s] = M.VZ[s];
    }
    M.Xsled[14] = (m1 * M.X[11] + m2 * M.X[0]) / (m1 + m2);
    M.Ysled[14] = (m1 * M.Y[11] + m2 * M.Y[0]) / (m1 + m2);
    M.Zsled[14] = (m1 * M.Z[11] + m2 * M.Z[0]) / (m1 + m2);
    out.m1 = m1;
    out.m2 = m2;
    // The mass that, fixed at the barycentre, would pull m1 as m2 does. For two unit masses at
    // separation 2 the pull is G / 4 and m1 is 1 from the barycentre, so Meff = 1/4.
    out.Meff = m2 * m2 * m2 / ((m1 + m2) * (m1 + m2));
    out.PeriodDays = TwoBodyAnalyticPeriod(m1, m2, M.R0sr[11], M.kodBary, M.gamma) / M.sekD;
    M.Period = out.PeriodDays;
    return std::isfinite(out.PeriodDays) && std::isfinite(out.Meff);
}

// ---------------------------------------------------------------------------------------------------------
// Equations of motion
// ---------------------------------------------------------------------------------------------------------

void TwoBodyRun::Diffur11(const PairState& ys, PairState& fs)
{
    // Fills fs with the time derivative of ys. Entries 1..3 are m2's position, 4..6 m1's, 7..9
    // m2's velocity and 10..12 m1's; entry 0 is not used. The geometry, speeds and forces are left
    // in members, so each call, trial stages included, overwrites them.
    const double* y = ys.data();
    X[0] = y[1], Y[0] = y[2], Z[0] = y[3];
    X[1] = y[4], Y[1] = y[5], Z[1] = y[6];
    VX[0] = y[7], VY[0] = y[8], VZ[0] = y[9];
    VX[1] = y[10], VY[1] = y[11], VZ[1] = y[12];
    Vpl = std::sqrt(VX[1] * VX[1] + VY[1] * VY[1] + VZ[1] * VZ[1]);
    Vcen = std::sqrt(VX[0] * VX[0] + VY[0] * VY[0] + VZ[0] * VZ[0]);

    // Instantaneous geometry: from m2 to m1 (pair 0, 11) and back (pair 11, 0).
    const double iv = 1 / Vgr;
    DX1 = X[1] - X[0];
    DY1 = Y[1] - Y[0];
    DZ1 = Z[1] - Z[0];
    R1 = std::sqrt(DX1 * DX1 + DY1 * DY1 + DZ1 * DZ1);
    T1 = R1 * iv;
    DX2 = -DX1, DY2 = -DY1, DZ2 = -DZ1;
    R2 = R1;
    T2 = T1;

    // Retardation: each source taken back along its own velocity by the travel time, two passes.
    if (kodVgr != 0) {
        // The first pass uses the travel time of the instantaneous distance, the second the
        // improved one. With separation 10, source speed 1 away from the receiver and Vgr 10: T =
        // 1 gives 11, then T = 1.1 gives 11.1, close to the exact 11.11.
        for (int pass = 0; pass < 2; ++pass) {
            DX1 = T1 * VX[0] + X[1] - X[0];
            DY1 = T1 * VY[0] + Y[1] - Y[0];
            DZ1 = T1 * VZ[0] + Z[1] - Z[0];
            R1 = std::sqrt(DX1 * DX1 + DY1 * DY1 + DZ1 * DZ1);
            T1 = R1 * iv;
            DX2 = T2 * VX[1] + X[0] - X[1];
            DY2 = T2 * VY[1] + Y[0] - Y[1];
            DZ2 = T2 * VZ[1] + Z[0] - Z[1];
            R2 = std::sqrt(DX2 * DX2 + DY2 * DY2 + DZ2 * DZ2);
            T2 = R2 * iv;
        }
    }

    // Force on m1 toward m2's (retarded) position, and on m2 toward m1's: -F (DX, DY, DZ) / R.
    const double gm = G * m1 * m2;
    // The two distances differ once retardation is on, so the two forces need not be equal and
    // opposite.
    const double ir1 = 1 / R1, ir2 = 1 / R2;
    F1 = gm * ir1 * ir1;
    const double k1 = F1 * ir1;
    FX1 = -k1 * DX1;
    FY1 = -k1 * DY1;
    FZ1 = -k1 * DZ1;
    F2 = gm * ir2 * ir2;
    const double k2 = F2 * ir2;
    FX2 = -k2 * DX2;
    FY2 = -k2 * DY2;
    FZ2 = -k2 * DZ2;

    // Without begin the forces are gravity alone, which SpeedServes uses to test a speed by
    // itself.
    if (sw.begin) {
        // Drag, component by component, and the tangential force along m1's velocity.
        FX1 -= kDragNow * VX[1] * std::fabs(VX[1]);
        // v |v| keeps the sign of v, so the term opposes the motion in either direction: for v =
        // -3 it adds 9 kDragNow.
        FY1 -= kDragNow * VY[1] * std::fabs(VY[1]);
        FZ1 -= kDragNow * VZ[1] * std::fabs(VZ[1]);
        // The speed that scales the analytic force, either m1's own or m2's. At a speed of one
        // thousandth of Vgr the force is one thousandth of F1. The direction stays along m1's
        // velocity in both cases.
        Vt = sw.ftByV2 ? Vcen : Vpl;
        double Ft = 0;
        if (sw.ft == FtSource::Analytic)
            Ft = Vt * F1 * iv;
        else if (sw.ft == FtSource::Screen)
            Ft = Ft1;
        FX1 += VX[1] * Ft / Vpl;
        FY1 += VY[1] * Ft / Vpl;
        FZ1 += VZ[1] * Ft / Vpl;

        FX2 -= kDragNow * VX[0] * std::fabs(VX[0]);
        FY2 -= kDragNow * VY[0] * std::fabs(VY[0]);
        FZ2 -= kDragNow * VZ[0] * std::fabs(VZ[0]);
        // m2's tangential term: only with "+ Ft2"; a typed force is defined for m1 alone.
        if (sw.ft2 && sw.ft != FtSource::Screen) {
            // The choice is mirrored for m2: with ftByV2 each body's force is scaled by the other
            // body's speed, otherwise by its own.
            const double vref = sw.ftByV2 ? Vpl : Vcen;
            const double Ft2 = sw.ft == FtSource::Analytic ? vref * F2 * iv : 0.0;
            FX2 += VX[0] * Ft2 / Vcen;
            FY2 += VY[0] * Ft2 / Vcen;
            FZ2 += VZ[0] * Ft2 / Vcen;
        }
    }

    double* f = fs.data();
    f[1] = y[7], f[2] = y[8], f[3] = y[9];
    f[4] = y[10], f[5] = y[11], f[6] = y[12];
    const double im1 = 1 / m1, im2 = 1 / m2;
    // Force 2 acts on m2, whose velocity comes first in the state, so it fills 7..9 and force 1
    // fills 10..12.
    f[7] = FX2 * im2, f[8] = FY2 * im2, f[9] = FZ2 * im2;
    f[10] = FX1 * im1, f[11] = FY1 * im1, f[12] = FZ1 * im1;
}

bool TwoBodyRun::RungeKuttaStep()
{
    // The callback returns true whatever Diffur11 produced, so it does not itself report values
    // that are not finite.
    return PairRungeKutta(Yint, dT, [this](const PairState& y, PairState& f) {
        Diffur11(y, f);
        return true;
    });
}

// ---------------------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------------------

void TwoBodyRun::Start(const TwoBodyStart& s, bool begin, bool numeric)
{
    // The constants, masses and extra settings are copied into the run, and the equations and
    // steps below work from these copies.
    const MainState& M = Main;
    set = s;
    G = M.gamma;
    Vsv = M.Vsv;
    MK = M.MK;
    kUgol = M.kUgol;
    sekD = M.sekD;
    sekG = M.sekG;
    Pi = M.Pi;
    // Ncentr has to name the slot that holds m2's mass.
    const int nv = M.Nvyb, nc = M.Ncentr;
    m1 = M.mPl[nv];
    m2 = M.mPl[nc];
    extra = TwoBodyExtraSettings;

    Nobor = 0;
    Vgr = s.VgrFactor * Vsv;
    // Retardation acts only when both begin and numeric are chosen; otherwise both bodies are
    // pulled toward current positions.
    kodVgr = begin && numeric ? 1 : 0;
    Ft1 = s.Ft1;

    // State: the set-up's initial data plus the system velocity (none along Z).
    Yint[1] = M.X0[0], Yint[2] = M.Y0[0], Yint[3] = M.Z0[0];
    Yint[4] = M.X0[11], Yint[5] = M.Y0[11], Yint[6] = M.Z0[11];
    Yint[7] = M.VX0[0] + s.VXsys, Yint[8] = M.VY0[0] + s.VYsys, Yint[9] = M.VZ0[0];
    Yint[10] = M.VX0[11] + s.VXsys, Yint[11] = M.VY0[11] + s.VYsys, Yint[12] = M.VZ0[11];
    Fint = {};
    X[0] = Yint[1], Y[0] = Yint[2], Z[0] = Yint[3];
    X[1] = Yint[4], Y[1] = Yint[5], Z[1] = Yint[6];
    VX[0] = Yint[7], VY[0] = Yint[8], VZ[0] = Yint[9];
    VX[1] = Yint[10], VY[1] = Yint[11], VZ[1] = Yint[12];
    Xb = (m1 * X[1] + m2 * X[0]) / (m1 + m2);
    Yb = (m1 * Y[1] + m2 * Y[0]) / (m1 + m2);
    Zb = (m1 * Z[1] + m2 * Z[0]) / (m1 + m2);

    // Energy and moment of the starting state, system velocity included, are the bases of the
    // percentages in OutputPoint.
    Rdist = PairDistance(Yint);
    Vcen = std::sqrt(VX[0] * VX[0] + VY[0] * VY[0] + VZ[0] * VZ[0]);
    Vpl = std::sqrt(VX[1] * VX[1] + VY[1] * VY[1] + VZ[1] * VZ[1]);
    E0sys = PairEnergy(Yint, m1, m2, G, Rdist);
    M0sys = PairMoment(Yint, m1);

    // The extremes open on the wrong sides so that the first step replaces them: at a speed of 10
    // they start at 20 and 5 and both become about 10.
    Vmin = 2 * Vpl;
    Vmax = Vpl / 2;
    Tmod = 0;
    clock.Start(Tmod);
    Tperih = 0;
    Tnach = 0;
    Tzap0 = 0;

    NC0 = s.NC0;
    dT0 = s.dT0;
    StepDiv = s.StepDiv;
    dT = dT0;
    // The arrival time of a pulse is its emission time plus the light's travel time along Y. The
    // pulse period is dT0, hence the undisturbed rate 1 / dT0 in SrImp.
    TimpPrev = Y[1] / Vsv + Tmod;
    TmodPrevOut = Tmod;
    SrImp = 1 / dT0;
    // Starting the minimum at +Vsv and the maximum at -Vsv lets any slower speed replace both.
    VYmin = Vsv;
    VYmax = -Vsv;
    dTmin = MK;
    dTmax = -MK;
    dTv = 0;
    dTm = 0;

    // The periastron and node references are in degrees, while BettaRef stays in radians and is
    // converted where it is shown.
    AlfaPref = M.AlfaP0[nv] * kUgol;
    AlfaUref = M.AlfaU0[nv] * kUgol;
    EksRef = M.Eks0[nv];
    RsrRef = M.R0sr[nv];
    BettaRef = M.Betta0[nv];
    apse.Start({s.dAlfa, kUgol, PassageMean::AcrossZero, true}, fromOrigin(), AlfaPref, AlfaUref, BettaRef);
    // The run's own measured values start at the references, so that no change is shown before the
    // first measurement; the period, in seconds, starts at the analytic one.
    apse.Eks = EksRef;
    apse.Rv = RsrRef;
    Period = PeriodRef = TwoBodyAnalyticPeriod(m1, m2, M.R0sr[nv], M.kodBary, G);

    // Drag stays off during the first step; Step decides it for the next one from the longitude
    // reached.
    WindowAbout(AlfaPref, extra.dAlfaDrag, AlfaDragMin, AlfaDragMax);
    kDragNow = 0;

    // Every step may add one point per series; the prints are few per revolution.
    points.clear();
    // Eight series can add a point in each step and the pulse series one per output, so nine per
    // step is enough: 916 places for NC0 = 100.
    points.reserve(static_cast<size_t>(std::max<int>(NC0, 1)) * 9 + 16);
    prints.clear();
    prints.reserve(64);
    shown = 0;
    started = true;
}

bool TwoBodyStepsMove(double dT0, int16_t stepDiv, double tmod, double period)
{
    // A period that is not finite counts as a span of 0. Both the whole and the divided step must
    // pass, since the run switches between them; stepDiv > 0 is tested first to guard the
    // division.
    const double span = std::isfinite(period) ? period : 0;
    return stepDiv > 0 && StepMovesThrough(tmod, dT0, span) && StepMovesThrough(tmod, dT0 / stepDiv, span);
}

bool TwoBodyRun::StepsServe(double newDT0, int16_t newStepDiv) const
{
    if (!TwoBodyStepsMove(newDT0, newStepDiv, Tmod, Period))
        return false;
    // Each of the two step lengths is tried for one real step on a copy, so the run itself does
    // not move.
    for (const double h : {newDT0, newDT0 / newStepDiv}) {
        TwoBodyRun probe = *this;
        probe.dT = h;
        if (!probe.RungeKuttaStep())
            return false;
    }
    return true;
}

bool TwoBodyRun::SpeedServes() const
{
    // The form !(Vgr > 0) also turns NaN away.
    if (!(Vgr > 0) || !std::isfinite(Vgr))
        return false;
    // The retardation on and the typed forces off: what is found is the speed's own doing.
    TwoBodyRun probe = *this;
    probe.kodVgr = 1;
    probe.sw.begin = false;
    PairState f{};
    probe.Diffur11(Yint, f);
    for (int k = 1; k <= 12; ++k)
        if (!std::isfinite(f[k]))
            return false;
    // An upper bound of the analytic tangential forces: the larger speed with the larger force
    // covers both bodies and both settings of ftByV2.
    const double tangential = std::max(probe.Vpl, probe.Vcen) * std::max(probe.F1, probe.F2) / Vgr;
    return std::isfinite(probe.T1) && std::isfinite(probe.T2) && std::isfinite(tangential);
}

bool TwoBodyRun::SetGravitySpeed(double vgr)
{
    if (vgr == Vgr)
        return true;  // the run goes on with the speed it has, whatever its bodies do meanwhile
    // SpeedServes reads the member Vgr, so the new speed has to be in place for the test and is
    // taken back if it fails.
    const double was = Vgr;
    Vgr = vgr;
    if (SpeedServes())
        return true;
    Vgr = was;
    return false;
}

bool TwoBodyRun::SetSteps(double newDT0, int16_t newStepDiv)
{
    // Unchanged steps skip the trial step and only have to move the time still, so a run is not
    // refused settings it already uses.
    const bool same = newDT0 == dT0 && newStepDiv == StepDiv;
    if (same ? !TwoBodyStepsMove(newDT0, newStepDiv, Tmod, Period) : !StepsServe(newDT0, newStepDiv))
        return false;
    // Keeps the role of the current step, whole or divided, and must come before dT0 changes. With
    // dT0 = 100, a divisor of 10 and dT = 10, a new dT0 of 200 gives dT = 20.
    dT = dT == dT0 ? newDT0 : newDT0 / newStepDiv;
    dT0 = newDT0;
    StepDiv = newStepDiv;
    // The pulse period is dT0, so the undisturbed rate has to follow it.
    SrImp = 1 / dT0;
    return true;
}

void TwoBodyRun::SetRunningSettings(const TwoBodyStart& s)
{
    // Takes over only the settings that need no trial during a run; speed and step lengths go
    // through SetGravitySpeed and SetSteps. Values held twice, in set and in a working member, are
    // written together so that they cannot drift apart.
    NC0 = set.NC0 = s.NC0;
    apse.set.dAlfa = set.dAlfa = s.dAlfa;
    Ft1 = set.Ft1 = s.Ft1;
    set.MT = s.MT;
    set.scaleEks = s.scaleEks, set.scaleAlfaP = s.scaleAlfaP, set.scaleR = s.scaleR, set.scaleP = s.scaleP;
    points.reserve(static_cast<size_t>(std::max<int>(NC0, 1)) * 9 + 16);
}

bool TwoBodyRun::DivisorsOk() const
{
    if (!(Vgr != 0) || !std::isfinite(Vgr) || StepDiv == 0 || dT0 == 0)
        return false;
    // The time scale MT matters as soon as one series is drawn; the scale of a series that is
    // switched off may be zero.
    const bool anyPlot = sw.plotEks || sw.plotAlfaP || sw.plotR || sw.plotP || extra.kGrafImp || extra.kGrafVY ||
                         extra.kGrafRemer || extra.kGrafSTO || extra.kGrafOTO;
    if (anyPlot && set.MT == 0)
        return false;
    if ((sw.plotEks && set.scaleEks == 0) || (sw.plotAlfaP && set.scaleAlfaP == 0) || (sw.plotR && set.scaleR == 0) ||
        (sw.plotP && set.scaleP == 0))
        return false;
    if ((extra.kGrafImp && extra.MImp == 0) || (extra.kGrafVY && extra.MVY == 0) ||
        (extra.kGrafRemer && extra.MRemer == 0) || (extra.kGrafSTO && extra.MSTO == 0) ||
        (extra.kGrafOTO && extra.MOTO == 0))
        return false;
    return true;
}

TwoBodyStatus TwoBodyRun::RunToOutput()
{
    ClearUpperVectorState();
    // At least one step is made even when NC0 is 0 or less. After a fault Nstep keeps its count,
    // so the next call completes the same group instead of starting a new one.
    do {
        if (Step() == TwoBodyStatus::Fault)
            return TwoBodyStatus::Fault;
    } while (Nstep < NC0);
    Nstep = 0;
    return TwoBodyStatus::Ok;
}

TwoBodyStatus TwoBodyRun::Step()
{
    // apse.Step below replaces dT by the length of the next step, so the length of this one is
    // kept for the delays and the clock.
    const double dTmade = dT;
    const PairState before = Yint;
    const bool stepped = RungeKuttaStep();

    // The new state, checked before anything of the step is kept.
    const double* y = Yint.data();
    const double x0 = y[1], y0 = y[2], z0 = y[3], x1 = y[4], y1 = y[5], z1 = y[6];
    const double vx0 = y[7], vy0 = y[8], vz0 = y[9], vx1 = y[10], vy1 = y[11], vz1 = y[12];
    const double r12 = PairDistance(Yint);
    const double vpl = std::sqrt(vx1 * vx1 + vy1 * vy1 + vz1 * vz1);
    const double vcen = std::sqrt(vx0 * vx0 + vy0 * vy0 + vz0 * vz0);
    // Special-relativistic clock delay of m1 over the step, less the mean rate SrSTO. At v = 0.001
    // Vsv and a step of 100 s it is about 0.00005 s. A speed at or above Vsv gives infinity or NaN
    // and so ends in a Fault.
    const double incV = (1 / std::sqrt(1 - vpl * vpl / (Vsv * Vsv)) - 1) * dTmade - dTmade * extra.SrSTO;
    // The gravitational counterpart, G m2 / (r c^2) times the step, less the mean rate SrOTO.
    const double incM = G * m2 * dTmade / (r12 * Vsv * Vsv) - dTmade * extra.SrOTO;
    // m1 seen from the origin of the measurement; the windows give the next step (they fail, changing
    // nothing, only with m1 at the origin: the divisor is never 0 in a run, see DivisorsOk).
    unsigned events = 0;
    // The order matters: || stops at the first failure, so apse.Step, which changes the
    // measurement, runs only on a state already found finite.
    if (!stepped || !std::isfinite(incV) || !std::isfinite(incM) ||
        !apse.Step(fromOrigin(), dT0, StepDiv, dT, events)) {
        Yint = before;
        dT = dTmade;
        Diffur11();  // the positions, speeds and forces of the state kept, where the run stands
        return TwoBodyStatus::Fault;
    }

    // Slots of m2 and m1 and the barycentre.
    X[0] = x0, Y[0] = y0, Z[0] = z0, X[1] = x1, Y[1] = y1, Z[1] = z1;
    // Until here these members still hold whatever Runge-Kutta stage was evaluated last.
    VX[0] = vx0, VY[0] = vy0, VZ[0] = vz0, VX[1] = vx1, VY[1] = vy1, VZ[1] = vz1;
    Xb = (m1 * x1 + m2 * x0) / (m1 + m2);
    Yb = (m1 * y1 + m2 * y0) / (m1 + m2);
    Zb = (m1 * z1 + m2 * z0) / (m1 + m2);
    const double L = apse.L;

    R12 = r12;
    Vcen = vcen;
    Vpl = vpl;
    Vmin = std::min(Vmin, Vpl);
    Vmax = std::max(Vmax, Vpl);
    VYmin = std::min(VYmin, vy1);
    VYmax = std::max(VYmax, vy1);
    dTmin = std::min(dTmin, y1 / Vsv);
    dTmax = std::max(dTmax, y1 / Vsv);
    dTv += incV;
    dTm += incM;

    // Crossing of longitude 0: the period.
    if (L < apse.AlfaPred) {
        // The longitude has dropped, say from 359.9 to 0.1. Tperih holds the time of the previous
        // such crossing, so Period is the time between two crossings, to within a step. Until a
        // first periastron is counted, Period keeps its analytic value.
        if (Nobor > 0)
            Period = Tmod - Tperih;
        // With kodDelay 1 the delay sums run from crossing to crossing; with 0 takePeriastron
        // starts them at the first periastron.
        if (Nobor == 1 && extra.kodDelay == 1) {
            Tzap0 = Tmod;
            dTv = 0;
            dTm = 0;
        }
        // The crossing after the second periastron sets the reference period; later crossings show
        // their difference from it.
        if (Nobor == 2) {
            PeriodRef = Period;
            setShown(TwoBodyBox::Text40, ShownRound(PeriodRef / sekD, 6));
            setShown(TwoBodyBox::Text13, ShownRound(PeriodRef, 6));
            if (extra.kodDelay == 1 && (extra.kGrafSTO == 1 || extra.kGrafOTO == 1)) {
                // Besides the sums, the line carries their mean rates over t, in the same unit as
                // the rates SrSTO and SrOTO that each step subtracts.
                const double t = Tmod - Tzap0;
                prints.push_back({TwoBodyPrint::Kind::DelayLines, 0, {dTv, dTm, dTv / t, dTm / t}, true});
            }
        }
        if (Nobor > 2) {
            setShown(TwoBodyBox::Text34, ShownRound(Period / sekD, 6));
            setShown(TwoBodyBox::Text33, (Period - PeriodRef) / sekD);
            setShown(TwoBodyBox::Text15, ShownRound(Period, 6));
            setShown(TwoBodyBox::Text14, Period - PeriodRef);
        }
        Tperih = Tmod;
    }

    if (events & ApseWindows::kNode) {
        setShown(TwoBodyBox::Text19, apse.AlfaU - AlfaUref);
        setShown(TwoBodyBox::Text29, ShownRound(apse.AlfaU, 6));
    }
    // This comes after the crossing test because it raises Nobor: a crossing in the same step is
    // still judged by the old count.
    if (events & ApseWindows::kApse)
        takePeriastron();
    // The drag for the next step, chosen by the longitude at the end of this one.
    kDragNow = InLongitudeWindow(L, AlfaDragMin, AlfaDragMax) ? extra.kDrag : 0.0;

    // Per-step plot points.
    if (sw.plotEks)
        plot(PlotSeries::Eks, (apse.Eks - EksRef) / set.scaleEks);
    if (sw.plotAlfaP)
        plot(PlotSeries::AlfaP, (apse.AlfaP - AlfaPref) / set.scaleAlfaP);
    // Dividing by MK brings metres back to the unit in which R1 is entered.
    if (sw.plotR)
        plot(PlotSeries::R, (apse.Rv - RsrRef) / MK / set.scaleR);
    if (sw.plotP)
        plot(PlotSeries::P, (Period - PeriodRef) / set.scaleP);
    // The + 4 here and in the next three series lifts the curve, so that a value of zero is drawn
    // at 4.
    if (extra.kGrafVY == 1)
        plot(PlotSeries::VY, extra.kZnakVY * vy1 / extra.MVY + 4);
    if (extra.kGrafRemer == 1)
        plot(PlotSeries::Remer, y1 / Vsv / extra.MRemer + 4);
    if (extra.kGrafSTO == 1)
        plot(PlotSeries::STO, dTv / extra.MSTO + 4);
    if (extra.kGrafOTO == 1)
        plot(PlotSeries::OTO, dTm / extra.MOTO + 4);

    ++Nstep;
    ++stepsDone;
    // Time advances last, so everything above, the crossing time and the plot points included,
    // carries the time at the start of the step. The length passed is dTmade, as dT already
    // belongs to the next step.
    Tmod = clock.Step(Tmod, dTmade, 1);
    return TwoBodyStatus::Ok;
}

// The periastron the windows measured: its drag window, the count, the boxes and, at the second, the
// references.
void TwoBodyRun::takePeriastron()
{
    // The drag window follows the periastron as it moves, centred on the latest one seen.
    WindowAbout(apse.AlfaPseen, extra.dAlfaDrag, AlfaDragMin, AlfaDragMax);
    ++Nobor;
    setShown(TwoBodyBox::Text35, Nobor);
    const double Rv = apse.Rv, Eks = apse.Eks, AlfaP = apse.AlfaP, Betta = apse.BettaMeasured;
    // These differences are taken before the references can move below, so the second periastron
    // is still shown against the old ones.
    setShown(TwoBodyBox::Text20, (Rv - RsrRef) / MK);
    setShown(TwoBodyBox::Text30, ShownRound(Rv / MK, 6));
    setShown(TwoBodyBox::Text17, Eks - EksRef);
    setShown(TwoBodyBox::Text27, ShownRound(Eks, 6));
    setShown(TwoBodyBox::Text18, AlfaP - AlfaPref);
    setShown(TwoBodyBox::Text28, ShownRound(AlfaP, 6));
    setShown(TwoBodyBox::Text38, (Betta - BettaRef) * kUgol);
    setShown(TwoBodyBox::Text39, ShownRound(Betta * kUgol, 6));
    // Widens the speed range so that the coming revolution can set its own extremes: 8 and 12
    // become 16 and 6.
    Vmin *= 2;
    Vmax /= 2;

    if (Nobor == 1 && extra.kodDelay == 0) {
        Tzap0 = Tmod;
        dTv = 0;
        dTm = 0;
    }
    if (Nobor == 2) {
        // With plusZero the second periastron becomes the new zero: all later differences, and the
        // interval that EndInterval measures, count from here.
        if (sw.plusZero) {
            prints.push_back({TwoBodyPrint::Kind::RedLine, Tmod / set.MT, {0, 0, 0, 0}, false});
            Tnach = Tmod;
            EksRef = Eks;
            AlfaPref = AlfaP;
            RsrRef = Rv;
            PeriodRef = Period;
            AlfaUref = apse.AlfaU;
            BettaRef = Betta;
            setShown(TwoBodyBox::Text7, ShownRound(EksRef, 6));
            setShown(TwoBodyBox::Text8, AlfaPref);
            setShown(TwoBodyBox::Text9, AlfaUref);
            setShown(TwoBodyBox::Text10, ShownRound(RsrRef / MK, 6));
            setShown(TwoBodyBox::Text37, ShownRound(BettaRef * kUgol, 6));
        }
        // The extremes were reset at the first periastron, so those printed here span just the
        // revolution between the first and the second.
        if (extra.kGrafVY == 1 || extra.kGrafRemer == 1)
            prints.push_back({TwoBodyPrint::Kind::Extremes, 0, {VYmin, VYmax, dTmin, dTmax}, false});
        if (extra.kodDelay == 0 && (extra.kGrafSTO == 1 || extra.kGrafOTO == 1)) {
            const double t = Tmod - Tzap0;
            prints.push_back({TwoBodyPrint::Kind::DelayLines, 0, {dTv, dTm, dTv / t, dTm / t}, false});
        }
    }
    // Reset at each periastron, and only after the print above has used the old values.
    VYmin = Vsv;
    VYmax = -Vsv;
    dTmin = MK;
    dTmax = -MK;
}

TwoBodyStatus TwoBodyRun::OutputPoint()
{
    const double timp = Y[1] / Vsv + Tmod;
    double impY = 0;
    if (extra.kGrafImp == 1) {
        // Pulses emitted since the previous output: elapsed model time over the pulse period.
        const double pulses = (Tmod - TmodPrevOut) / dT0;
        // Observed pulse rate less the undisturbed one. With dT0 = 10, an elapsed time of 100
        // holds 10 pulses; if the light path grows by 1 s they arrive over 101 s, and the
        // difference is 10 / 101 - 0.1, about -0.00099.
        impY = (pulses / (timp - TimpPrev) - SrImp) / extra.MImp + 4;
        if (!std::isfinite(impY))
            return TwoBodyStatus::Fault;
    }
    const double r12 = PairDistance(Yint);
    const double esys = PairEnergy(Yint, m1, m2, G, Rdist);
    const double mkd = PairMoment(Yint, m1);
    // Relative to the starting value, sign included: from -200 to -201 is +0.5 percent. A starting
    // value of zero gives no finite result and ends in a Fault.
    const double dE = 100 * (esys - E0sys) / E0sys;
    const double dM = 100 * (mkd - M0sys) / M0sys;
    if (!std::isfinite(dE) || !std::isfinite(dM))
        return TwoBodyStatus::Fault;
    if (extra.kGrafImp == 1)
        plot(PlotSeries::Imp, impY);
    // Stored only after all tests have passed, so a Fault leaves the previous output's values.
    // TimpPrev and TmodPrevOut must move together, since the pulse rate divides one interval by
    // the other.
    Timp = timp;
    TimpPrev = timp;
    TmodPrevOut = Tmod;
    R12 = r12;
    Esys = esys;
    MKDsys = mkd;
    dEsysPercent = dE;
    dMsysPercent = dM;
    return TwoBodyStatus::Ok;
}

void TwoBodyRun::BeginInterval(bool plusZero, bool numeric)
{
    // Starting the count again lets the second periastron from now reset the references once more,
    // if sw.plusZero is on.
    if (plusZero)
        Nobor = 0;
    kodVgr = numeric ? 1 : 0;
    Tnach = Tmod;
    // Changes are counted from the latest measured values; the node and inclination references
    // stay as they are.
    EksRef = apse.Eks;
    AlfaPref = apse.AlfaP;
    RsrRef = apse.Rv;
    PeriodRef = Period;
}

bool TwoBodyRun::EndInterval(bool beginChosen, bool numeric, Drifts& d)
{
    // Retardation outlasts the interval only while begin is still chosen.
    kodVgr = numeric && beginChosen ? 1 : 0;
    d = {};
    d.tEnd = Tmod;
    d.tBeg = Tnach;
    d.dT = Tmod - Tnach;
    // Guards the divisions below; d already holds the times when false is returned.
    if (d.dT == 0 || Period == 0 || PeriodRef == 0)
        return false;
    // Rates are per sekG seconds: a change of 0.2 over half that time gives 0.4.
    d.dEks = (apse.Eks - EksRef) * sekG / d.dT;
    d.dAlfaP = (apse.AlfaP - AlfaPref) * sekG / d.dT;
    d.dRsr = (apse.Rv - RsrRef) * sekG / d.dT;
    d.dP = (Period - PeriodRef) * sekG / d.dT;
    d.W0 = 2 * Pi * sekG / PeriodRef;
    d.W = 2 * Pi * sekG / Period;
    // W and W0 are angles per sekG already, so dW is a change of rate per sekG, scaled by sekG
    // twice in all.
    d.dW = (d.W - d.W0) * sekG / d.dT;
    for (const double v : {d.dEks, d.dAlfaP, d.dRsr, d.dP, d.W0, d.W, d.dW})
        if (!std::isfinite(v))
            return false;
    return true;
}
