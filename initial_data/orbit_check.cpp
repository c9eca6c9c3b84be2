#include "initial_data/orbit_check.h"

#include "core/frames.h"
#include "core/main_state.h"

#include <cmath>

namespace {

bool isFinite(double v) { return std::isfinite(v); }

int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

bool InLongitudeWindow(double L, double lo, double hi)
{
    if (hi > lo)
        return lo <= L && L <= hi;
    return L <= hi || L >= lo;
}

bool OrbitCheck::Start(const OrbitCheckSettings& s)
{
    const MainState& M = Main;
    // A step of 0 would never advance the time.
    if (s.dT0 == 0)
        return false;
    OrbitCheck c = *this;
    const bool moon = s.Nvyb == 10 && M.kodMoon == 1;
    c.Nvyb = s.Nvyb;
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
    y[7] = 1000 * M.VXsys + M.VX0[z], y[8] = 1000 * M.VYsys + M.VY0[z], y[9] = 1000 * M.VZsys + M.VZ0[z];
    y[10] = 1000 * M.VXsys + M.VX0[b], y[11] = 1000 * M.VYsys + M.VY0[b], y[12] = 1000 * M.VZsys + M.VZ0[b];
    for (int k = 1; k <= 12; ++k)
        if (!isFinite(y[k]))
            return false;
    for (int k = 0; k < 3; ++k)
        c.centre[k] = (c.mb * y[4 + k] + c.mc * y[1 + k]) / mSum;

    double dx = 0, dy = 0, dz = 0;
    c.Relative(dx, dy, dz);
    c.DZpred = dz;
    c.L = PlaneLongitude(dx, dy, M.kUgol);
    c.RrelPrev = std::sqrt(dx * dx + dy * dy + dz * dz);

    c.Rrel = std::sqrt((y[4] - y[1]) * (y[4] - y[1]) + (y[5] - y[2]) * (y[5] - y[2]) + (y[6] - y[3]) * (y[6] - y[3]));
    c.Rdist = c.Rrel;
    c.Vcen = std::sqrt(y[7] * y[7] + y[8] * y[8] + y[9] * y[9]);
    c.Vpl = std::sqrt(y[10] * y[10] + y[11] * y[11] + y[12] * y[12]);
    c.E0sys = c.Vpl * c.Vpl * c.mb / 2 + c.Vcen * c.Vcen * c.mc / 2;

    c.Lmin = 2 * c.Rrel, c.Lmax = c.Rrel / 2, c.Vmin = 2 * c.Vpl, c.Vmax = c.Vpl / 2;
    c.Tmod = 0, c.Tperih = 0;
    c.Betta = M.Betta0[c.NobjJ];

    c.kodWin = 2;
    c.NC0 = s.NC0;
    c.StepDiv = s.StepDiv;
    c.dT0 = s.dT0;
    c.dT = c.dT0;

    c.AlfaPref = M.kUgol * M.AlfaP0[c.NobjJ];
    c.AlfaUref = M.kUgol * M.AlfaU0[c.NobjJ];
    c.AlfaP = c.AlfaPref;
    c.AlfaU = c.AlfaUref;

    c.dAlfa = s.dAlfa;
    c.AlfaPmax = c.AlfaPref + 45;
    if (c.AlfaPmax > 360)
        c.AlfaPmax -= 360;
    c.AlfaPmin = c.AlfaPref - 45;
    if (c.AlfaPmin < 0)
        c.AlfaPmin += 360;
    c.AlfaUmax = c.AlfaUref + c.dAlfa;
    if (c.AlfaUmax >= 360)
        c.AlfaUmax -= 360;
    c.AlfaUmin = c.AlfaUref - c.dAlfa;
    if (c.AlfaUmin < 0)
        c.AlfaUmin += 360;

    for (double v : {c.E0sys, c.Rdist, c.L, c.Betta, c.AlfaPref, c.AlfaUref, c.dT0, c.dAlfa, c.centre[0],
                     c.centre[1], c.centre[2]})
        if (!isFinite(v))
            return false;
    c.perihelionMeasured = c.nodeMeasured = false;
    // The step counter goes on from its last value.
    *this = c;
    return true;
}

// b seen from the origin of the measurement: the central body, or the pair's centre of mass at this very
// step (a centre kept from an earlier step would lag behind a moving pair and feign a growing distance).
void OrbitCheck::Relative(double& dx, double& dy, double& dz) const
{
    dx = Yint[4] - Yint[1];
    dy = Yint[5] - Yint[2];
    dz = Yint[6] - Yint[3];
    if (Norig == 14) {
        const double f = mc / (mb + mc);
        dx *= f;
        dy *= f;
        dz *= f;
    }
}

// The derivative of the state: the Newtonian pull of the pair along the line joining them, in vector
// form, so it is defined in every direction. False when the bodies coincide or a value is not finite.
bool OrbitCheck::Diffur(const std::array<double, 13>& y, std::array<double, 13>& f) const
{
    for (int k = 1; k <= 6; ++k)
        f[k] = y[k + 6];
    const double dx = y[4] - y[1], dy = y[5] - y[2], dz = y[6] - y[3];
    const double r2 = dx * dx + dy * dy + dz * dz;
    const double r = std::sqrt(r2);
    if (!(r > 0) || !isFinite(r))
        return false;
    const double F = mb * mc * gamma / r2;
    // The force on b, pointing at c.
    const double FX = -F * dx / r, FY = -F * dy / r, FZ = -F * dz / r;
    f[7] = -FX / mc, f[8] = -FY / mc, f[9] = -FZ / mc;
    f[10] = FX / mb, f[11] = FY / mb, f[12] = FZ / mb;
    for (int k = 7; k <= 12; ++k)
        if (!isFinite(f[k]))
            return false;
    return true;
}

bool OrbitCheck::Step()
{
    const double kUgol = Main.kUgol;
    std::array<double, 13> y0 = Yint, f{}, k1{}, k2{}, k3{}, k4{}, y{};
    Trk = Tmod;
    if (!Diffur(y0, f))
        return false;
    for (int k = 1; k <= 12; ++k) {
        k1[k] = dT * f[k];
        y[k] = y0[k] + k1[k] / 2;
    }
    Trk = Tmod + dT / 2;
    if (!Diffur(y, f))
        return false;
    for (int k = 1; k <= 12; ++k) {
        k2[k] = dT * f[k];
        y[k] = y0[k] + k2[k] / 2;
    }
    if (!Diffur(y, f))
        return false;
    for (int k = 1; k <= 12; ++k) {
        k3[k] = dT * f[k];
        y[k] = y0[k] + k3[k];
    }
    Trk = Tmod + dT;
    if (!Diffur(y, f))
        return false;
    for (int k = 1; k <= 12; ++k) {
        k4[k] = dT * f[k];
        Yint[k] = y0[k] + (k1[k] + 2 * k2[k] + 2 * k3[k] + k4[k]) / 6;
        if (!isFinite(Yint[k]))
            return false;
    }

    // Where b is now, seen from the origin of the measurement.
    AlfaPred = L;
    double dx = 0, dy = 0, dz = 0;
    Relative(dx, dy, dz);
    L = PlaneLongitude(dx, dy, kUgol);
    const double ro = std::sqrt(dx * dx + dy * dy);
    Rrel = std::sqrt(ro * ro + dz * dz);
    const double lat = ro == 0 ? (dz > 0 ? 90.0 : (dz < 0 ? -90.0 : 0.0)) : std::atan(dz / ro) * kUgol;
    BetRel = std::fabs(lat) / kUgol;
    if (BetRel > Betta)
        Betta = BetRel;
    if (Rrel < Lmin)
        Lmin = Rrel;
    if (Rrel > Lmax)
        Lmax = Rrel;
    Vcen = std::sqrt(Yint[7] * Yint[7] + Yint[8] * Yint[8] + Yint[9] * Yint[9]);
    Vpl = std::sqrt(Yint[10] * Yint[10] + Yint[11] * Yint[11] + Yint[12] * Yint[12]);
    if (Vpl < Vmin)
        Vmin = Vpl;
    if (Vpl > Vmax)
        Vmax = Vpl;

    // Ascending node.
    if (Sgn(dz) != Sgn(DZpred) && DZpred <= 0) {
        AlfaU = MeanLongitude(AlfaPred, L);
        nodeMeasured = true;
    }
    DZpred = dz;

    // Perihelion window.
    if (!InLongitudeWindow(L, AlfaPmin, AlfaPmax)) {
        kodWin = 0;
        dT = dT0;
    } else if (kodWin == 2) {
        dT = dT0;
    } else {
        if (StepDiv == 0)
            return false;
        dT = dT0 / StepDiv;
        kodWin = 0;
        if (RrelPrev > Rrel) {
            kodWin = 1;
        } else {
            kodWin = 2;
            if (!MeasurePerihelion())
                return false;
        }
    }
    RrelPrev = Rrel;

    if (InLongitudeWindow(L, AlfaUmin, AlfaUmax) || L > 359) {
        if (StepDiv == 0)
            return false;
        dT = dT0 / StepDiv;
    }

    ++Nstep;
    Tmod += dT;
    return true;
}

bool OrbitCheck::MeasurePerihelion()
{
    const MainState& M = Main;
    AlfaP = MeanLongitude(AlfaPred, L);
    const double found = AlfaP;  // the ecliptic longitude of the perihelion direction
    double dLam = AlfaP - AlfaU;
    if (dLam <= 0)
        dLam += 360;
    // A point at that longitude from the node and b's latitude, taken into the orbit plane of the
    // inclination Betta: its longitude there is the argument of perihelion.
    const double l = dLam / M.kUgol, b = BetRel;
    const double x = Rrel * std::cos(b) * std::cos(l);
    double yy = Rrel * std::cos(b) * std::sin(l);
    yy = yy / std::cos(Betta);
    AlfaP = AlfaU + PlaneLongitude(x, yy, M.kUgol);
    if (AlfaP > 360)
        AlfaP -= 360;

    AlfaPmax = found + dAlfa;
    if (AlfaPmax > 360)
        AlfaPmax -= 360;
    AlfaPmin = found - dAlfa;
    if (AlfaPmin < 0)
        AlfaPmin += 360;

    Period = (Tmod - Tperih) / M.sekD;
    Tperih = Tmod;
    Rv = (Lmax + Lmin) / 2;
    Eks = 1 - Lmin / Rv;
    VsumP = Vmax + Vmin;
    Lmin = 2 * Lmin;
    Lmax = Lmax / 2;
    Vmin = 2 * Vmin;
    Vmax = Vmax / 2;
    Betta = 0;
    perihelionMeasured = true;
    return isFinite(AlfaP) && isFinite(Period) && isFinite(Eks);
}

bool OrbitCheck::Output()
{
    const double mSum = mb + mc;
    for (int k = 0; k < 3; ++k)
        centre[k] = (mb * Yint[4 + k] + mc * Yint[1 + k]) / mSum;
    const double dx = Yint[4] - Yint[1], dy = Yint[5] - Yint[2], dz = Yint[6] - Yint[3];
    Rrel = std::sqrt(dx * dx + dy * dy + dz * dz);
    Esys = gamma * mc * mb * (1 / Rdist - 1 / Rrel) + Vpl * Vpl * mb / 2 + Vcen * Vcen * mc / 2;
    return E0sys != 0 && isFinite((Esys - E0sys) / E0sys) && isFinite(centre[0] + centre[1] + centre[2]);
}

bool OrbitCheck::Run()
{
    for (;;) {
        const OrbitCheck before = *this;
        if (!Step()) {
            *this = before;
            return false;
        }
        if (Nstep >= NC0) {
            Nstep = 0;
            return Output();
        }
    }
}
