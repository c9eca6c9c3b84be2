/*
 * Computes the motion of two attracting bodies, the quantities that check it, and the orbit
 * elements seen in successive positions. A caller can wrap PairPull as the right-hand side of the
 * Runge–Kutta step, reduce the new state with PairFromOrigin and pass that vector to
 * ApseWindows::Step. Start must come first, because Step compares each position with the one kept
 * from the call before. Within Step the node is handled before the apse, since TakeApse counts its
 * angle from the latest node.
 */
#include "core/pair_orbit.h"

#include "core/basic_math.h"
#include "core/frames.h"

#include <algorithm>

namespace {

int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

bool PairPull(const PairState& y, PairState& f, double mb, double mc, double G)
{
    for (int k = 1; k <= 6; ++k)
        f[k] = y[k + 6];
    const double dx = y[4] - y[1], dy = y[5] - y[2], dz = y[6] - y[3];
    const double r2 = dx * dx + dy * dy + dz * dz;
    const double r = std::sqrt(r2);
    // Written as a negation so that a distance that is not a number fails too, before anything is
    // divided by it.
    if (!(r > 0) || !std::isfinite(r))
        return false;
    const double F = mb * mc * G / r2;
    // The force on b, pointing at c.
    const double FX = -F * dx / r, FY = -F * dy / r, FZ = -F * dz / r;
    f[7] = -FX / mc, f[8] = -FY / mc, f[9] = -FZ / mc;
    f[10] = FX / mb, f[11] = FY / mb, f[12] = FZ / mb;
    // This also catches a zero mass, whose acceleration comes out as 0/0.
    for (int k = 7; k <= 12; ++k)
        if (!std::isfinite(f[k]))
            return false;
    return true;
}

double PairDistance(const PairState& y)
{
    const double dx = y[4] - y[1], dy = y[5] - y[2], dz = y[6] - y[3];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double PairEnergy(const PairState& y, double mb, double mc, double G, double r0)
{
    const double vb2 = y[10] * y[10] + y[11] * y[11] + y[12] * y[12];
    const double vc2 = y[7] * y[7] + y[8] * y[8] + y[9] * y[9];
    const double r = PairDistance(y);
    // Equal distances give 0 outright; if both were zero, the formula would subtract infinity from
    // infinity.
    const double potential = r == r0 ? 0.0 : G * mb * mc * (1 / r0 - 1 / r);
    return potential + mb * vb2 / 2 + mc * vc2 / 2;
}

double PairMoment(const PairState& y, double mb)
{
    return ((y[4] - y[1]) * (y[11] - y[8]) - (y[5] - y[2]) * (y[10] - y[7])) * mb;
}

PairVector PairFromOrigin(const PairState& y, double mb, double mc, bool fromCentreOfMass)
{
    // The centre of mass is taken at this very state (one kept from an earlier step would lag behind a moving
    // pair and feign a growing distance).
    const double f = fromCentreOfMass ? mc / (mb + mc) : 1.0;
    return {(y[4] - y[1]) * f, (y[5] - y[2]) * f, (y[6] - y[3]) * f};
}

bool InLongitudeWindow(double L, double lo, double hi)
{
    if (hi > lo)
        return lo <= L && L <= hi;
    // A window from 350 to 10 takes both 355 and 5. Equal ends accept every longitude.
    return L <= hi || L >= lo;
}

void WindowAbout(double c, double w, double& lo, double& hi)
{
    // Each end moves by at most one turn: 10 ± 45 gives 325 and 55, a window across 0.
    lo = c - w;
    if (lo < 0)
        lo += 360;
    hi = c + w;
    if (hi > 360)
        hi -= 360;
}

void ApseWindows::See(const PairVector& rho, double& lon, double& lat, double& r) const
{
    const double ro = std::sqrt(rho[0] * rho[0] + rho[1] * rho[1]);
    r = std::sqrt(ro * ro + rho[2] * rho[2]);
    lon = PlaneLongitude(rho[0], rho[1], set.kUgol);
    lat = ro == 0 ? (rho[2] > 0 ? 90.0 : (rho[2] < 0 ? -90.0 : 0.0)) : std::atan(rho[2] / ro) * set.kUgol;
}

double PassageLongitude(PassageMean rule, double previous, double current)
{
    if (rule == PassageMean::OneTurn)
        return MeanLongitude(previous, current);
    // For 359 and 0.5 the mean is 179.75, and less 180 it is -0.25.
    double mean = (previous + current) / 2;
    if (std::fabs(current - previous) > 5)
        mean -= 180;
    return mean;
}

void ApseWindows::Start(const ApseSettings& s, const PairVector& rho, double alfaPref, double alfaUref,
                        double betta0)
{
    set = s;
    See(rho, L, Lat, Rrel);
    BetRel = std::fabs(Lat) / set.kUgol;
    DZrel = DZpred = rho[2];
    AlfaPred = L;
    RrelPrev = Rrel;
    Betta = betta0;
    // Deliberately the wrong way round, so that the next distance replaces both extremes, provided
    // it lies between half and twice this one.
    Lmin = 2 * Rrel;
    Lmax = Rrel / 2;
    AlfaP = AlfaPseen = alfaPref;
    AlfaU = alfaUref;
    Rv = Eks = BettaMeasured = 0;
    kodWin = 2;
    WindowAbout(alfaPref, 45, AlfaPmin, AlfaPmax);
    WindowAbout(alfaUref, set.dAlfa, AlfaUmin, AlfaUmax);
    // An end at 0 makes the window lie across 0, so that a longitude of exactly 0 is inside as
    // well.
    if (AlfaUmax == 360)
        AlfaUmax = 0;
}

bool ApseWindows::Step(const PairVector& rho, double dT0, int16_t StepDiv, double& dT, unsigned& events)
{
    events = 0;
    double lon = 0, lat = 0, r = 0;
    See(rho, lon, lat, r);
    if (!(r > 0))
        return false;
    AlfaPred = L;
    L = lon;
    Lat = lat;
    Rrel = r;
    DZrel = rho[2];
    BetRel = std::fabs(lat) / set.kUgol;
    Betta = std::max(Betta, BetRel);
    Lmin = std::min(Lmin, Rrel);
    Lmax = std::max(Lmax, Rrel);

    // A pair that stays in the reference plane keeps rho_z at 0 and yields no node, so AlfaU
    // remains the given reference.
    if (Sgn(DZrel) != Sgn(DZpred) && DZpred <= 0) {
        AlfaU = PassageLongitude(set.mean, AlfaPred, L);
        if (set.nodeWindowFollows)
            WindowAbout(AlfaU, set.dAlfa, AlfaUmin, AlfaUmax);
        events |= kNode;
    }
    DZpred = DZrel;

    if (!InLongitudeWindow(L, AlfaPmin, AlfaPmax)) {
        // Leaving the window arms the search again for the next apse.
        kodWin = 0;
        dT = dT0;
    } else if (kodWin == 2) {
        dT = dT0;
    } else {
        if (StepDiv == 0)
            return false;
        dT = dT0 / StepDiv;
        if (RrelPrev > Rrel) {
            kodWin = 1;
        } else {
            kodWin = 2;
            TakeApse();
            events |= kApse;
        }
    }
    RrelPrev = Rrel;

    // Comes after the apse branch so that the divided step wins over a dT0 set there.
    if (InLongitudeWindow(L, AlfaUmin, AlfaUmax) || L > 359) {
        if (StepDiv == 0)
            return false;
        dT = dT0 / StepDiv;
    }
    return true;
}

void ApseWindows::TakeApse()
{
    AlfaPseen = PassageLongitude(set.mean, AlfaPred, L);
    double dLam = AlfaPseen - AlfaU;
    // A node at 350 and an apse seen at 20 differ by -330, which becomes 30.
    if (!(dLam > 0))
        dLam += 360;
    // A point at that angle from the node and b's latitude, taken into the orbit plane of the inclination
    // Betta: its longitude there is the argument of the apse.
    const double psi = dLam / set.kUgol;
    const double x = Rrel * std::cos(BetRel) * std::cos(psi);
    double y = Rrel * std::cos(BetRel) * std::sin(psi);
    // Undoes the foreshortening by the inclination: at 60 degrees an angle of 45 becomes atan(1 /
    // 0.5), about 63.4 degrees.
    y = y / std::cos(Betta);
    AlfaP = AlfaU + PlaneLongitude(x, y, set.kUgol);
    if (AlfaP < 0)
        AlfaP += 360;
    if (AlfaP > 360)
        AlfaP -= 360;
    // Centred on the longitude as seen, not on AlfaP, because Step compares the window with seen
    // longitudes.
    WindowAbout(AlfaPseen, set.dAlfa, AlfaPmin, AlfaPmax);

    Rv = (Lmax + Lmin) / 2;
    // Extremes of 147 and 152 give Rv = 149.5 and Eks = 0.0167.
    Eks = 1 - Lmin / Rv;
    BettaMeasured = Betta;
    // Loosens the extremes for the next orbit, which must wait until Rv and Eks have been taken
    // from them.
    Lmin = 2 * Lmin;
    Lmax = Lmax / 2;
    Betta = 0;
}
