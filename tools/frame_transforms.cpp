/*
 * Builds the positions for one moment, then carries a single object between the stored
 * heliocentric ecliptic frame of the date and a chosen frame. ComputePositionsAtDate has to run
 * first, since it fills the stored positions, LMST and the observer and Earth vectors that both
 * conversions read. HelioToFrame applies precession, the turn to the equator, the shift of centre
 * and the horizon in that order, and FrameToHelio works back from the other end. Core routines are
 * steered through Main.JD, Main.Nobj and a shared matrix, so the order of calls matters.
 */
#include "tools/frame_transforms.h"

#include "core/elements.h"
#include "core/frames.h"
#include "core/kepler.h"
#include "core/lunar.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/time_scales.h"

namespace {

constexpr double kEarthRadius = 6378140;  // metres

double centuries(double jd) { return (jd - 2451545) / 36525; }

void copyStored(int i)
{
    Main.X[i] = Main.X0[i];
    Main.Y[i] = Main.Y0[i];
    Main.Z[i] = Main.Z0[i];
}

void store(int i)
{
    Main.X0[i] = Main.X[i];
    Main.Y0[i] = Main.Y[i];
    Main.Z0[i] = Main.Z[i];
}

void copySlot(int from, int to)
{
    Main.X[to] = Main.X[from];
    Main.Y[to] = Main.Y[from];
    Main.Z[to] = Main.Z[from];
}

// RotatePos uses the matrix left by the last PrecMatEcl or PrecMatEqu call, so that call must come
// first.
void rotate(int i)
{
    Main.Nobj = static_cast<int16_t>(i);
    RotatePos();
}

// Heliocentric position of planet (or barycentre) N on the ecliptic and equinox of the date: the JPL0
// elements at JDet, the precession at JDut.
void planetOfDate(int N)
{
    // JD is switched to JDet only while the elements are evaluated, and is back at JDut on return.
    Main.JD = Main.JDet;
    Main.Nobj = static_cast<int16_t>(N);
    ElemJPL0();
    ElemToPos();
    Main.JD = Main.JDut;
    PrecMatEcl(0, centuries(Main.JDut));
    rotate(N);
}

int16_t observerSlot(const CoordFrame& f)
{
    if (f.plane == CoordFrame::Ecliptic)
        return f.j2000 ? 26 : 16;
    return f.j2000 ? 22 : 12;
}

}  // namespace

int16_t CentreSlot(const CoordFrame& f)
{
    switch (f.centre) {
    case CoordFrame::Geo: return 3;
    case CoordFrame::Topo: return 15;
    default: return 0;
    }
}

DateResults ComputePositionsAtDate(int N)
{
    DateResults r;
    auto& M = Main;
    M.JDut = M.JD;
    r.deltaT = DeltaT1900();
    M.Tcy = r.deltaT;
    M.JDet = M.JDut + r.deltaT / 86400;
    const double Tut = centuries(M.JDut), Tet = centuries(M.JDet);
    MassJPL();

    // The Sun.
    M.X[0] = M.Y[0] = M.Z[0] = 0;
    store(0);
    M.X[15] = M.Y[15] = M.Z[15] = 0;

    // The Earth-Moon barycentre, then the Moon from the short series.
    planetOfDate(3);
    M.JD = M.JDet;
    MoonShort(Tet);
    M.JD = M.JDut;
    const double lam = M.LamB[11], bet = M.BetB[11], dist = M.Rik(3, 11);
    M.LamB[10] = lam;
    M.BetB[10] = bet;

    // The Earth: the barycentre less its offset toward the Moon.
    SphToXYZ(14, lam, bet, dist * M.mPl[11] / M.mPl[3]);
    M.X[3] -= M.X[14];
    M.Y[3] -= M.Y[14];
    M.Z[3] -= M.Z[14];
    store(3);
    // The Moon.
    SphToXYZ(10, lam, bet, dist);
    M.X[10] += M.X[3];
    M.Y[10] += M.Y[3];
    M.Z[10] += M.Z[3];
    store(10);
    // The Moon's drawing offset, picture units.
    SphToXYZ(14, lam, bet, 2.5);

    // Sidereal time.
    double gmst = SiderealTime(M.JDut - 2400000.5);
    gmst = 24 * Frac(gmst / 24);
    M.GMST = gmst;
    r.gmstHours = gmst;
    // Longitude in degrees becomes hours: ObsL = 30 adds 2 h, so a GMST of 23 h gives 25 h, folded
    // to 1 h, and LMST becomes 15 degrees.
    double lmst = 24 * Frac((M.ObsL / 15 + gmst) / 24);
    r.lmstHours = lmst;
    M.LMST = lmst * 15;

    // The observer: equator of the date, ecliptic of the date, and both of J2000; the Earth's copies.
    M.Ra = kEarthRadius;
    SphToXYZ(12, M.LMST, M.ObsB, kEarthRadius);
    copySlot(12, 16);
    M.Nobj = 16;
    EquToEcl(Tet);
    copySlot(3, 13);
    copySlot(13, 23);
    copySlot(12, 22);
    copySlot(16, 26);
    M.JD = M.JDut;
    // Slots 23 and 26 are ecliptic vectors and must be turned before PrecMatEqu replaces the
    // matrix for the equatorial slot 22.
    PrecMatEcl(Tut, 0);
    rotate(23);
    rotate(26);
    PrecMatEqu(Tut, 0);
    rotate(22);

    // The Earth is left out because planetOfDate(3) would put the barycentre back into slot 3.
    if (N == 1 || N == 2 || (N >= 4 && N <= 9)) {
        planetOfDate(N);
        store(N);
    }
    M.JD = M.JDut;
    return r;
}

void HelioToFrame(int N, const CoordFrame& f)
{
    auto& M = Main;
    copyStored(0);
    copyStored(3);
    copyStored(N);
    M.X[15] = M.Y[15] = M.Z[15] = 0;
    M.JD = M.JDut;
    const double T = centuries(M.JDut);

    if (f.j2000) {
        PrecMatEcl(T, 0);
        rotate(3);
        // Slot 3 has just been turned and a second turn would precess it twice; the Sun at the
        // origin is unaffected by rotation.
        if (N != 3 && N != 0)
            rotate(N);
    }
    if (f.plane != CoordFrame::Ecliptic) {
        M.Nobj = 3;
        EclToEqu(T);
        if (N != 3 && N != 0) {
            M.Nobj = static_cast<int16_t>(N);
            EclToEqu(T);
        }
    }
    if (f.centre != CoordFrame::Helio) {
        M.X[0] = -M.X[3];
        M.Y[0] = -M.Y[3];
        M.Z[0] = -M.Z[3];
        if (N != 0) {
            M.X[N] -= M.X[3];
            M.Y[N] -= M.Y[3];
            M.Z[N] -= M.Z[3];
        }
        M.X[3] = M.Y[3] = M.Z[3] = 0;
    }
    if (f.centre == CoordFrame::Topo) {
        const int o = observerSlot(f);
        M.X[N] -= M.X[o];
        M.Y[N] -= M.Y[o];
        M.Z[N] -= M.Z[o];
    }
    if (f.plane == CoordFrame::Horizon) {
        RelPos(15, static_cast<int16_t>(N));
        M.LamB[N] = M.LongRel[N];
        M.BetB[N] = M.BetRel;
        // The distance is kept before EquToHor and the second RelPos, then used to rebuild the
        // vector along its horizon direction.
        M.Rdist = M.Rrel;
        M.TAU = M.LMST - M.LamB[N];
        EquToHor(static_cast<int16_t>(N));
        RelPos(15, static_cast<int16_t>(N));
        SphToXYZ(static_cast<int16_t>(N), M.LongRel[N], M.BetRel, M.Rdist);
    }
}

void FrameToHelio(const CoordFrame& f, double lon, double lat)
{
    auto& M = Main;
    M.X[15] = M.Y[15] = M.Z[15] = 0;
    M.JD = M.JDut;
    const double T = centuries(M.JDut);

    if (f.centre == CoordFrame::Topo) {
        if (f.plane == CoordFrame::Horizon) {
            M.Azim = lon;
            M.Hgt = lat;
            HorToEqu(11);
            RelPos(15, 11);
            M.TAU = M.LongRel[11];
            double alpha = M.LMST - M.TAU;
            // LMST = 10 with an hour angle of 20 gives -10, which becomes a right ascension of
            // 350.
            if (alpha < 0)
                alpha += 360;
            M.LamB[11] = alpha;
            SphToXYZ(11, alpha, M.BetRel, M.Rdist);
        }
        const int o = observerSlot(f);
        M.X[11] += M.X[o];
        M.Y[11] += M.Y[o];
        M.Z[11] += M.Z[o];
    }
    if (f.plane != CoordFrame::Ecliptic) {
        M.Nobj = 11;
        EquToEcl(T);
    }
    if (f.centre != CoordFrame::Helio) {
        // Both Earth copies are ecliptic vectors, so they are added only after EquToEcl; slot 23
        // is already on J2000, so the turn back to the date follows.
        const int e = f.j2000 ? 23 : 13;
        M.X[11] += M.X[e];
        M.Y[11] += M.Y[e];
        M.Z[11] += M.Z[e];
    }
    if (f.j2000) {
        PrecMatEcl(0, T);
        rotate(11);
    }
    store(11);
}
