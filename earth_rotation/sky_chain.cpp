/*
 * Computes where the Sun and the observed body stand for one step, carrying both through the
 * shared arrays of Main from heliocentric ecliptic vectors to the observer's horizon. The stages
 * rewrite the same X, Y, Z and LamB, BetB slots in place, so their order matters. Main.JD and
 * Main.Nobj act as unwritten arguments between the routines. Distances, light times and the
 * observer's vector stay in Rik, Tik and slot 12 for later stages, and the inverse chain uses that
 * vector to walk the Sun back from the horizon.
 */
#include "earth_rotation/sky_chain.h"

#include <cmath>

#include "core/de405.h"
#include "core/elements.h"
#include "core/frames.h"
#include "core/kepler.h"
#include "core/lunar.h"
#include "core/main_state.h"
#include "core/planet_perturbation.h"
#include "core/time_scales.h"

namespace {

constexpr double kEarthRadius = 6378140;  // the observer's sphere, m

int16_t Body() { return static_cast<int16_t>(Main.Nvyb); }

// Longitude, latitude and distance of slot `to` seen from slot `from` into LamB(to), BetB(to); the
// distance is returned.
double Direction(int16_t from, int16_t to)
{
    RelPos(from, to);
    Main.LamB[to] = Main.LongRel[to];
    Main.BetB[to] = Main.BetRel;
    return Main.Rrel;
}

// Follows whatever date Main.JD holds: JDet straight after the JPL0 positions, JDut once all
// positions are finished.
double Centuries() { return (Main.JD - Main.JD2000) / 36525; }

void PlaceAgain(int16_t i, double r) { SphToXYZ(i, Main.LamB[i], Main.BetB[i], r); }

// The Earth at the barycentre minus the offset of slot 14; the Moon at the Earth plus its geocentric vector,
// moving with the Earth.
void SplitBarycentre()
{
    MainState& m = Main;
    m.X[3] -= m.X[14];
    m.Y[3] -= m.Y[14];
    m.Z[3] -= m.Z[14];
    m.X[11] += m.X[3];
    m.Y[11] += m.Y[3];
    m.Z[11] += m.Z[3];
    m.VX[11] = m.VX[3];
    m.VY[11] = m.VY[3];
    m.VZ[11] = m.VZ[3];
}

bool ByTheory(SkyTheory theory)
{
    switch (theory) {
        case SkyTheory::New0: return SkyPosNew0();
        case SkyTheory::JPL0: return SkyPosJPL0();
        default: return SkyPosDox0Plus();
    }
}

}  // namespace

double SkyWrap180(double deg)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 gives
    // -10, -190 gives 170 and -180 gives 180.
    double a = std::fmod(deg, 360.0);
    if (a <= -180) a += 360;
    if (a > 180) a -= 360;
    return a;
}

bool SkyPosNew0()
{
    Main.JD = Main.JDet;
    ElemNew0();
    return ElemToPos() && ElemToVel();
}

bool SkyPosJPL0()
{
    Main.JD = Main.JDet;
    ElemJPL0();
    return ElemToPos() && ElemToVel();
}

bool SkyPosDox0Plus()
{
    Main.JD = Main.JDut;
    ElemDox0Plus();
    return ElemToPos() && ElemToVel();
}

bool SkyPerturbPlanet()
{
    MainState& m = Main;
    const int n = m.Nobj;
    if (n < 1 || n > 4) return false;
    double sum = 0;
    for (int j = 1; j <= 2; ++j) {
        const int pj = j == 1 ? m.Npert1[n] : m.Npert2[n];
        if (pj < 0 || pj > 13) continue;
        sum += PlanetPerturbation(n, pj, j, 10 * n);
    }
    // Only the longitude changes here; the caller has to rebuild X, Y, Z from it with PlaceAgain.
    m.LamB[n] += sum;
    return true;
}

bool SkyPositionsJpl2()
{
    MainState& m = Main;
    const int16_t b = Body();
    const int32_t bodies[4] = {0, 3, 11, b};
    for (int k = 0; k < (b == 11 ? 3 : 4); ++k)
        if (!JplEval(bodies[k], 1)) return false;
    m.kodMoon = 0;
    // The ephemeris gives the Moon relative to the Earth.
    m.Rik(3, 11) = Direction(15, 11);
    // Slot 3 arrives as the Earth-Moon barycentre, and f times the Moon's geocentric vector leads
    // from the Earth to it. The Earth is corrected first, because the Moon is then added to it;
    // the Moon's direction had to be taken above, while slot 11 was still geocentric.
    const double f = m.mPl[11] / m.mPl[3];
    m.X[3] -= f * m.X[11];
    m.Y[3] -= f * m.Y[11];
    m.Z[3] -= f * m.Z[11];
    m.VX[3] -= f * m.VX[11];
    m.VY[3] -= f * m.VY[11];
    m.VZ[3] -= f * m.VZ[11];
    m.X[11] += m.X[3];
    m.Y[11] += m.Y[3];
    m.Z[11] += m.Z[3];
    m.VX[11] += m.VX[3];
    m.VY[11] += m.VY[3];
    m.VZ[11] += m.VZ[3];
    // The Sun's own vector is subtracted while slot 0 still holds it; zeroing that slot earlier
    // would leave these positions unshifted.
    for (int16_t i : {int16_t(3), b}) {
        m.X[i] -= m.X[0];
        m.Y[i] -= m.Y[0];
        m.Z[i] -= m.Z[0];
        m.VX[i] -= m.VX[0];
        m.VY[i] -= m.VY[0];
        m.VZ[i] -= m.VZ[0];
    }
    m.X[0] = m.Y[0] = m.Z[0] = 0;
    m.VX[0] = m.VY[0] = m.VZ[0] = 0;
    m.JD = m.JDut;
    return true;
}

bool SkyPositionsElements(SkyTheory theory, bool moonPerturb, bool planetPerturb)
{
    MainState& m = Main;
    const int16_t b = Body();
    m.X[0] = m.Y[0] = m.Z[0] = 0;
    m.VX[0] = m.VY[0] = m.VZ[0] = 0;
    // The elements of the planets for the perturbation terms (and the Earth's for the Moon's).
    m.JD = m.JDut;
    for (int i = 1; i <= 9; ++i) {
        m.Nobj = static_cast<int16_t>(i);
        ElemDox0Plus();
    }
    bool ok = true;
    // The heliocentric velocities take the Sun as the centre also while the startup window's Earth-Moon
    // mode is on; New0 gives that mode back as it found it.
    const int16_t moonMode = m.kodMoon;
    m.kodMoon = 0;
    // The Moon, relative to the Earth.
    if (theory == SkyTheory::New0) {
        MoonShort((m.JDet - m.JD2000) / 36525);
        PlaceAgain(11, m.Rik(3, 11));
    } else {
        m.Nobj = 11;
        m.kodBary = 0;
        m.kodMoon = 1;
        if (theory == SkyTheory::JPL0) {
            ok = SkyPosJPL0();
            if (ok) {
                // From the ecliptic of date to that of J2000.
                PrecMatEcl(Centuries(), 0);
                m.Nobj = 11;
                RotatePos();
            }
        } else {
            ok = SkyPosDox0Plus();
        }
        if (ok) {
            m.Rik(3, 11) = Direction(15, 11);
            if (moonPerturb) {
                MoonPerturb();
                PlaceAgain(11, m.Rik(3, 11));
            }
        }
        // Cleared before the failure return too, so that a failed Moon does not leave the mode on
        // for the next caller.
        m.kodMoon = 0;
        if (!ok) return false;
    }
    // The barycentre's offset from the Earth.
    SphToXYZ(14, m.LamB[11], m.BetB[11], m.mPl[11] * m.Rik(3, 11) / m.mPl[3]);
    // The Earth-Moon barycentre, then the Earth and the Moon.
    m.Nobj = 3;
    if (!ByTheory(theory)) return false;
    SplitBarycentre();
    m.Rik(0, 3) = Direction(0, 3);
    if (planetPerturb) {
        m.Nobj = 3;
        SkyPerturbPlanet();
        PlaceAgain(3, m.Rik(0, 3));
    }
    if (b != 11) {
        m.Nobj = b;
        if (!ByTheory(theory)) return false;
        m.Rik(0, b) = Direction(0, b);
        if (planetPerturb) {
            m.Nobj = b;
            if (SkyPerturbPlanet()) PlaceAgain(b, m.Rik(0, b));
        }
    }
    if (theory == SkyTheory::New0) m.kodMoon = moonMode;
    m.JD = m.JDut;
    return true;
}

// The distances and light times kept here outlive the stage: SkyTableRebuild needs Rik,
// SkyLightTime and SkyAberration need Tik. A distance of 1.496e11 m gives about 499 s.
void SkyGeocentric()
{
    MainState& m = Main;
    const int16_t b = Body();
    m.JD = m.JDut;
    for (int16_t i : {int16_t(0), b}) {
        m.Rik(3, i) = Direction(3, i);
        m.Tik(3, i) = m.Rik(3, i) / m.Vsv;
    }
}

// The table supplies directions only, so SkyGeocentric must have filled Rik(3, 0) and Rik(3, b)
// before this.
void SkyTableRebuild()
{
    MainState& m = Main;
    const int16_t b = Body();
    PlaceAgain(0, m.Rik(3, 0));
    PlaceAgain(b, m.Rik(3, b));
    ShiftOrigin(b, 0, 3);
}

void SkyGeoShift() { GeocentricShift(Body()); }

void SkyLightTime()
{
    MainState& m = Main;
    const int16_t b = Body();
    const double x0 = m.X[b], y0 = m.Y[b], z0 = m.Z[b];
    // Each pass goes back from the saved position, not from the last pass, by the light time found
    // so far. At 30 km/s and 500 s the body is set back 15000 km.
    for (int pass = 0; pass < 3; ++pass) {
        const double t = m.Tik(3, b);
        m.X[b] = x0 - t * m.VX[b];
        m.Y[b] = y0 - t * m.VY[b];
        m.Z[b] = z0 - t * m.VZ[b];
        Direction(3, b);
        m.Tik(3, b) = m.Rrel / m.Vsv;
    }
}

void SkyAberration()
{
    MainState& m = Main;
    const int16_t b = Body();
    // Moving a vector by the Earth's velocity times the light time turns its direction: 30 km/s
    // over 500 s is 15000 km, at 150 million km about 20.6 arc seconds. For the body Tik must
    // already be SkyLightTime's final value.
    for (int16_t i : {int16_t(0), b}) {
        const double t = m.Tik(3, i);
        m.X[i] += t * m.VX[3];
        m.Y[i] += t * m.VY[3];
        m.Z[i] += t * m.VZ[3];
        Direction(3, i);
    }
}

void SkyPrecession()
{
    MainState& m = Main;
    const int16_t b = Body();
    PrecMatEcl(0, Centuries());
    for (int16_t i : {int16_t(0), b}) {
        m.Nobj = i;
        RotatePos();
        Direction(3, i);
    }
}

void SkyEquatorial()
{
    MainState& m = Main;
    const int16_t b = Body();
    const double T = Centuries();
    for (int16_t i : {int16_t(0), b}) {
        m.Nobj = i;
        EclToEqu(T);
        m.Rik(3, i) = Direction(3, i);
        m.Rik(12, i) = m.Rik(3, i);
    }
}

void SkyNutation()
{
    MainState& m = Main;
    const int16_t b = Body();
    const double T = Centuries();
    for (int16_t i : {int16_t(0), b}) {
        Nutation(T, m.X[i], m.Y[i], m.Z[i], 0);
        Direction(3, i);
    }
}

bool SkyEquinoxTest()
{
    MainState& m = Main;
    const double L = m.LamB[0];
    m.LamB[16] = L;
    m.BetB[16] = m.BetB[0];
    return L > 359 || L < 1 || (L > 89 && L < 91) || (L > 179 && L < 181) || (L > 269 && L < 271);
}

void SkyShadow(SkyView& v)
{
    MainState& m = Main;
    double lam = m.LamB[0] - 180;
    if (lam < 0) lam += 360;
    m.LamB[13] = lam;
    m.BetB[13] = -m.BetB[0];
    const double rMoon = m.Rik(3, 11);
    SphToXYZ(13, m.LamB[13], m.BetB[13], rMoon);
    // a is the angle at which the umbra's edge closes in. With diameters of 1392000 and 12756 km,
    // the Sun at 149.6 million km and the Moon at 384400 km, the umbra is 12756 - 3544 = 9212 km
    // wide, a radius of 0.69 degrees. Diameters and distances must share one unit.
    const double a = std::atan((m.Diam[0] - m.Diam[3]) * 0.5 / m.Rik(3, 0));
    m.Diam[13] = m.Diam[3] - 2 * rMoon * std::tan(a);
    v.RadT[13] = std::atan(m.Diam[13] * 0.5 / rMoon) * m.kUgol;
}

void SkyTopocentric(SkyView& v)
{
    MainState& m = Main;
    const int16_t b = Body();
    const double gmst = SiderealTime(m.JDsr - 2400000.5);
    m.GMST = 24 * Frac(gmst / 24);
    double lmst = m.ObsL / 15 + m.GMST;
    // An observer 30 degrees east at GMST 23 h gets 25 h, hence 1 h and an LMST of 15 degrees.
    if (lmst >= 24) lmst -= 24;
    if (lmst < 0) lmst += 24;
    m.LMST = lmst * 15;
    m.Rb = kEarthRadius;
    SphToXYZ(12, m.LMST, m.ObsB, kEarthRadius);
    // The three slots must differ: with Nvyb 0 the Sun would be shifted twice. Afterwards the
    // observer is the origin, so the zero point 15 serves as viewpoint, while slot 12 keeps the
    // geocentric vector for the inverse chain.
    for (int16_t i : {int16_t(0), b, int16_t(13)}) {
        m.X[i] -= m.X[12];
        m.Y[i] -= m.Y[12];
        m.Z[i] -= m.Z[12];
        m.Rik(12, i) = Direction(15, i);
    }
    v.sunTopoDist = m.Rik(12, 0);
}

void SkyLimbPoints(SkyView& v, bool solar)
{
    MainState& m = Main;
    const int16_t c = solar ? 0 : 11;
    // Right ascension circles shrink toward the poles: at declination 60 a radius of 0.27 degrees
    // spans 0.54 in right ascension.
    v.KcosDel = 1 / std::cos(v.DelT[c] / m.kUgol);
    const double r = v.RadT[c];
    m.Cnt = c;
    for (int k = 0; k <= 7; ++k) {
        const double a = 45.0 * k / m.kUgol;
        const int16_t i = static_cast<int16_t>(30 + k);
        v.AlfT[i] = r * std::cos(a) * v.KcosDel + v.AlfT[c];
        v.DelT[i] = r * std::sin(a) + v.DelT[c];
        m.LamB[i] = v.AlfT[i];
        m.BetB[i] = v.DelT[i];
        SphToXYZ(i, m.LamB[i], m.BetB[i], m.Rik(12, 0));
    }
}

void SkyHorizon(SkyView& v, int16_t i)
{
    MainState& m = Main;
    // The hour angle: LMST 10 and right ascension 350 give -340, hence 20.
    double tau = m.LMST - m.LamB[i];
    if (tau < 0) tau += 360;
    m.TAU = tau;
    EquToHor(i);
    RelPos(15, i);
    double az = m.LongRel[i];
    if (az > 180) az -= 360;
    v.AzimT[i] = az;
    v.HgtT[i] = m.BetRel;
}

void SkyRefract(SkyView& v, int16_t i) { v.HgtT[i] += Refraction(90 - v.HgtT[i]); }

void SkyInverseChain(SkyView& v, bool theory, bool test)
{
    MainState& m = Main;
    v.AzimT[18] = v.AzimT[0];
    v.HgtT[18] = v.HgtT[0];
    if (!test) v.HgtT[18] += Refraction(90 - v.HgtT[18]);
    m.Azim = v.AzimT[18];
    m.Hgt = v.HgtT[18];
    HorToEqu(19);
    RelPos(15, 19);
    m.TAU = m.LongRel[19];
    m.BetB[19] = m.BetRel;
    double ra = m.LMST - m.TAU;
    if (ra < 0) ra += 360;
    m.LamB[19] = ra;
    // Parallax cannot be undone from a direction alone, so the Sun is placed at the distance
    // SkyTopocentric kept before the observer's vector is added back.
    SphToXYZ(16, m.LamB[19], m.BetB[19], v.sunTopoDist);
    m.X[16] += m.X[12];
    m.Y[16] += m.Y[12];
    m.Z[16] += m.Z[12];
    RelPos(15, 16);
    m.LamB[20] = m.LongRel[16];
    m.BetB[20] = m.BetRel;
    const double T = Centuries();
    // The last argument is 1 here and 0 in SkyNutation, for the opposite direction; with `theory`
    // false the forward chain applied no nutation to undo.
    if (theory) Nutation(T, m.X[16], m.Y[16], m.Z[16], 1);
    m.Nobj = 16;
    EquToEcl(T);
    // RelPos is called directly because Direction would overwrite LamB(16) and BetB(16), where
    // SkyEquinoxTest saved the forward result that slot 21 should reproduce.
    RelPos(3, 16);
    m.LamB[21] = m.LongRel[16];
    m.BetB[21] = m.BetRel;
}
