#include "tools/moon_check.h"

#include "core/frames.h"

#include <algorithm>
#include <cmath>

namespace {

int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool Finite(const std::array<double, 13>& y)
{
    for (int i = 1; i <= 12; ++i)
        if (!std::isfinite(y[i]))
            return false;
    return true;
}

// L outside the window [lo, hi]; a window with hi <= lo straddles 0°.
bool Outside(double L, double hi, double lo)
{
    if (hi > lo)
        return L > hi || L < lo;
    return L > hi && L < lo;
}

// Wraps an upper window edge into 0..360 ("minus 360 when above 360") and a lower one.
double WrapHigh(double v) { return v > 360 ? v - 360 : v; }
double WrapLow(double v) { return v < 0 ? v + 360 : v; }

}  // namespace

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

void MoonCheck::Measure(double& lon, double& lat, double& r, double& dz) const
{
    double ox = Yint[1], oy = Yint[2], oz = Yint[3];
    if (Nref == 14) {
        const auto c = CentrePos();
        ox = c[0];
        oy = c[1];
        oz = c[2];
    }
    const double dx = Yint[4] - ox;
    const double dy = Yint[5] - oy;
    dz = Yint[6] - oz;
    const double ro = std::sqrt(dx * dx + dy * dy);
    r = std::sqrt(ro * ro + dz * dz);
    lon = PlaneLongitude(dx, dy, kUgol);
    if (ro == 0)
        lat = dz > 0 ? 90.0 : (dz < 0 ? -90.0 : 0.0);
    else
        lat = std::atan(dz / ro) * kUgol;
}

bool MoonCheck::DiffurMoon(const std::array<double, 13>& y, std::array<double, 13>& f)
{
    for (int i = 1; i <= 6; ++i)
        f[i] = y[i + 6];
    const double dx = y[4] - y[1];
    const double dy = y[5] - y[2];
    const double dz = y[6] - y[3];
    const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(r > 0) || !std::isfinite(r))
        return false;
    // The pull of the Earth on the Moon, along the line from the Moon to the Earth.
    const double F = gamma * m11 * m13 / (r * r);
    const double fx = -F * dx / r, fy = -F * dy / r, fz = -F * dz / r;
    f[7] = -fx / m13;
    f[8] = -fy / m13;
    f[9] = -fz / m13;
    f[10] = fx / m11;
    f[11] = fy / m11;
    f[12] = fz / m11;
    return true;
}

bool MoonCheck::ReducedStep(double& step) const
{
    if (StepDiv == 0)
        return false;
    step = dT0 / StepDiv;
    return true;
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
    Yint[8] += VYsys;
    Yint[11] += VYsys;

    double dz = 0;
    Measure(L, Lat, R, dz);
    DZpred = dz;
    RrelPrev = R;
    AlfaPred = L;

    const double dx = Yint[4] - Yint[1], dy = Yint[5] - Yint[2], dzz = Yint[6] - Yint[3];
    const double rEM = std::sqrt(dx * dx + dy * dy + dzz * dzz);
    Vcen = std::sqrt(Yint[7] * Yint[7] + Yint[8] * Yint[8] + Yint[9] * Yint[9]);
    Vpl = std::sqrt(Yint[10] * Yint[10] + Yint[11] * Yint[11] + Yint[12] * Yint[12]);
    Rdist = rEM;
    E0sys = m11 * Vpl * Vpl / 2 + m13 * Vcen * Vcen / 2;
    M0sys = (dx * (Yint[11] - Yint[8]) - dy * (Yint[10] - Yint[7])) * m11;
    KD0sysY = m11 * Yint[11] + m13 * Yint[8];
    Esys = E0sys;
    MKDsys = M0sys;
    KDsysY = KD0sysY;

    Lmin = 2 * R;
    Lmax = R / 2;
    Tmod = 0;
    Tperih = 0;
    Betta = Betta0;
    kodWin = 2;

    NC0 = k.NC0;
    dT0 = k.dT0;
    StepDiv = k.StepDiv;
    dT = dT0;
    dAlfa = k.dAlfa;
    Nstep = 0;

    AlfaPmax = WrapHigh(AlfaPref + 45);
    AlfaPmin = WrapLow(AlfaPref - 45);
    AlfaUmax = AlfaUref + dAlfa;
    if (AlfaUmax >= 360)
        AlfaUmax -= 360;
    AlfaUmin = WrapLow(AlfaUref - dAlfa);
    AlfaP = AlfaPref;
    AlfaU = AlfaUref;
    Period = 0;
    PeriodRef = 0;
    nodeEvent = perigeeEvent = false;

    const double check[] = {E0sys, M0sys, KD0sysY, Lmin, Lmax, dT0, dAlfa, AlfaPmax, AlfaPmin, AlfaUmax, AlfaUmin,
                            Rdist, Betta, L, Lat};
    for (double v : check)
        if (!std::isfinite(v))
            return false;
    if (!Finite(Yint))
        return false;
    set_ = true;
    return true;
}

MoonCheck::Pass MoonCheck::Step()
{
    nodeEvent = perigeeEvent = false;

    // 1. Runge–Kutta step of length dT.
    Yint0 = Yint;
    if (!DiffurMoon(Yint, Fint))
        return Pass::Error;
    for (int i = 1; i <= 12; ++i) {
        K1[i] = dT * Fint[i];
        Yint[i] = Yint0[i] + K1[i] / 2;
    }
    if (!DiffurMoon(Yint, Fint))
        return Pass::Error;
    for (int i = 1; i <= 12; ++i) {
        K2[i] = dT * Fint[i];
        Yint[i] = Yint0[i] + K2[i] / 2;
    }
    if (!DiffurMoon(Yint, Fint))
        return Pass::Error;
    for (int i = 1; i <= 12; ++i) {
        K3[i] = dT * Fint[i];
        Yint[i] = Yint0[i] + K3[i];
    }
    if (!DiffurMoon(Yint, Fint))
        return Pass::Error;
    for (int i = 1; i <= 12; ++i) {
        K4[i] = dT * Fint[i];
        Yint[i] = Yint0[i] + (K1[i] + 2 * K2[i] + 2 * K3[i] + K4[i]) / 6;
    }
    if (!Finite(Yint))
        return Pass::Error;

    // 3. The Moon seen from the reference point.
    AlfaPred = L;
    double dz = 0;
    Measure(L, Lat, R, dz);
    if (!(R > 0))
        return Pass::Error;
    Betta = std::max(Betta, std::fabs(Lat) / kUgol);
    if (R < Lmin)
        Lmin = R;
    if (R > Lmax)
        Lmax = R;
    Vcen = std::sqrt(Yint[7] * Yint[7] + Yint[8] * Yint[8] + Yint[9] * Yint[9]);
    Vpl = std::sqrt(Yint[10] * Yint[10] + Yint[11] * Yint[11] + Yint[12] * Yint[12]);

    // 4. Ascending node.
    if (Sgn(dz) != Sgn(DZpred) && DZpred <= 0) {
        AlfaU = (AlfaPred + L) / 2;
        if (std::fabs(L - AlfaPred) > 5)
            AlfaU -= 180;
        nodeEvent = true;
    }
    DZpred = dz;

    // 5. Perigee window.
    if (Outside(L, AlfaPmax, AlfaPmin)) {
        kodWin = 0;
        dT = dT0;
    } else if (kodWin == 2) {
        dT = dT0;
    } else {
        if (!ReducedStep(dT))
            return Pass::Error;
        kodWin = 0;
        if (RrelPrev > R) {
            kodWin = 1;
        } else {
            // 6. Perigee passage.
            kodWin = 2;
            double P = (AlfaPred + L) / 2;
            if (std::fabs(L - AlfaPred) > 5)
                P -= 180;
            // Into the orbit plane: the angle from the node measured in the plane.
            double dLam = P - AlfaU;
            if (!(dLam > 0))
                dLam += 360;
            const double lon = dLam / kUgol, lat = std::fabs(Lat) / kUgol;
            const double x = R * std::cos(lat) * std::cos(lon);
            double y = R * std::cos(lat) * std::sin(lon);
            y = y / std::cos(Betta);
            const double u = PlaneLongitude(x, y, kUgol);
            AlfaP = AlfaU + u;
            if (AlfaP < 0)
                AlfaP += 360;
            if (AlfaP > 360)
                AlfaP -= 360;

            AlfaPmax = WrapHigh(P + dAlfa);
            AlfaPmin = WrapLow(P - dAlfa);

            Period = (Tmod - Tperih) / sekD;
            if (Nobor == 2)
                PeriodRef = Period;

            Rv = (Lmax + Lmin) / 2;
            Eks = 1 - Lmin / Rv;
            BettaMeasured = Betta;
            perigeeEvent = true;

            Lmin = 2 * Lmin;
            Lmax = Lmax / 2;
            Betta = 0;
            Tperih = Tmod;
            ++Nobor;
        }
    }

    // 7.
    RrelPrev = R;

    // 8. Node window, and the approach to 360°.
    if (!Outside(L, AlfaUmax, AlfaUmin) || L > 359) {
        if (!ReducedStep(dT))
            return Pass::Error;
    }

    // 9. Model time and the output interval.
    ++Nstep;
    Tmod += dT;
    if (Nstep < NC0)
        return Pass::Step;
    Nstep = 0;

    // 10. Output point: energy and momenta.
    const double dx = Yint[4] - Yint[1], dy = Yint[5] - Yint[2], dzz = Yint[6] - Yint[3];
    Rsol = std::sqrt(dx * dx + dy * dy + dzz * dzz);
    Esys = gamma * m13 * m11 * (1 / Rdist - 1 / Rsol) + m11 * Vpl * Vpl / 2 + m13 * Vcen * Vcen / 2;
    MKDsys = (dx * (Yint[11] - Yint[8]) - dy * (Yint[10] - Yint[7])) * m11;
    KDsysY = m11 * Yint[11] + m13 * Yint[8];
    if (!std::isfinite(Esys) || !std::isfinite(MKDsys) || !std::isfinite(KDsysY))
        return Pass::Error;
    return Pass::Output;
}
