#include "observations/apparent_place.h"

#include <cmath>

#include "core/elements.h"
#include "core/frames.h"
#include "core/kepler.h"
#include "core/lunar.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/planet_perturbation.h"
#include "core/stat_state.h"
#include "core/time_scales.h"

namespace {

constexpr double kEarthRadius = 6378140.0;  // metres, the observer's distance from the Earth's centre

void CopySlot(int to, int from) {
    Main.X[to] = Main.X[from];
    Main.Y[to] = Main.Y[from];
    Main.Z[to] = Main.Z[from];
}

double Norm(int i) { return std::sqrt(Main.X[i] * Main.X[i] + Main.Y[i] * Main.Y[i] + Main.Z[i] * Main.Z[i]); }

// Longitude and latitude of slot `to` seen from slot `from` into LamB, BetB of `to`.
void PlaceOf(int16_t from, int16_t to) {
    RelPos(from, to);
    Main.LamB[to] = Main.LongRel[to];
    Main.BetB[to] = Main.BetRel;
}

// One body's hour angle, horizontal vector and altitude for the visibility test (steps 2 to 8); the
// body is in slot i, ecliptic of date, geocentric.
void HorizonOf(int16_t i, double T) {
    Main.Nobj = i;
    EclToEqu(T);
    Main.X[i] -= Main.X[12];
    Main.Y[i] -= Main.Y[12];
    Main.Z[i] -= Main.Z[12];
    RelPos(3, i);
    Main.LamB[i] = Main.LongRel[i];
    Main.BetB[i] = Main.BetRel;
    Main.Rdist = Main.Rrel;
    Main.TAU = Main.LMST - Main.LamB[i];
    if (Main.TAU < 0) Main.TAU += 360;
    EquToHor(i);
    RelPos(3, i);
    Main.Azim = Main.LongRel[i];
    Main.Hgt = Main.BetRel;
    SphToXYZ(i, Main.Azim, Main.Hgt, Main.Rdist);
}

bool IsSlot(int b) { return b >= 0 && b <= 13; }

}  // namespace

bool PerturbedPlanet(int b) { return b >= 1 && b <= 4; }

bool TheoryJPL0() {
    MassJPL();
    Main.JD = Main.JDet;
    ElemJPL0();
    return ElemToPos() && ElemToVel();
}

bool TheoryDox0(int16_t earthTheory) {
    MassDox0();
    Main.JD = Main.JDut;
    if (earthTheory == 1) ElemDox0();
    if (earthTheory == 2) ElemDox0Plus();
    return ElemToPos() && ElemToVel();
}

bool TheoryPlan(bool epochJD, double Prec100) {
    const int b = Main.Nobj;
    const int n = Stat.Nexp;
    if (!IsSlot(b) || n < 0 || n >= static_cast<int>(Stat.Xexp.cols())) return false;
    auto f = [&](int k) { return Stat.Xexp(k, n); };
    Main.JD = Main.JDut;
    Main.Tcy = (Main.JDut - Main.JDepoh) / 36525;
    Main.R0sr[b] = f(1);
    Main.Eks0[b] = f(2);
    Main.Betta0[b] = f(3) / Main.kUgol;
    Main.AlfaP0[b] = f(4) / Main.kUgol;
    Main.AlfaU0[b] = f(5) / Main.kUgol;
    Main.W0sr[b] = f(6);
    Main.AlfaL[b] = f(7) / Main.kUgol + Main.Tcy * f(6);
    if (b == 11) {
        Main.AlfaP0[b] += Main.Tcy * f(8);
        Main.AlfaU0[b] += Main.Tcy * f(9);
    }
    if (epochJD && b != 11) {
        const double p = Prec100 * Main.Tcy / 3600 / Main.kUgol;
        Main.AlfaP0[b] += p;
        Main.AlfaU0[b] += p;
    }
    MassDox0();
    return ElemToPos() && ElemToVel();
}

bool PlanetPerturb(bool pertPlan) {
    const int b = Main.Nobj;
    if (!PerturbedPlanet(b)) return false;
    const int p1 = Main.Npert1[b], p2 = Main.Npert2[b];
    if (!IsSlot(p1) || !IsSlot(p2)) return false;
    const int col = Main.kodPert;
    const int n = Stat.Nexp;
    const bool replace = pertPlan && (b == Main.Nvyb || Main.Nvyb == 0);
    if (replace && (col < 1 || col > 2 || n < 0 || n >= static_cast<int>(Stat.Xexp.cols()))) return false;

    // The working coefficients of this planet in columns 1..8, one perturber's replaced by the plan's.
    auto& K = Main.KvozPl;
    for (int k = 1; k <= 8; ++k) {
        K(1, k) = K(1, 10 * b + k);
        K(2, k) = K(2, 10 * b + k);
        if (replace) K(col, k) = Stat.Xexp(k + 1, n);
    }
    Main.LamB[b] += PlanetPerturbation(b, p1, 1, 0);
    Main.LamB[b] += PlanetPerturbation(b, p2, 2, 0);
    return true;
}

ApparentStatus VisibilityTest(const ApparentOptions& o, ApparentHooks& hooks) {
    const int16_t N = static_cast<int16_t>(Main.Nvyb);
    const double T = (Main.JD - Main.JD2000) / 36525;
    GeocentricShift(N);

    HorizonOf(N, T);
    if (Main.Azim > 180) Main.Azim -= 360;
    hooks.HorizonPlace(Main.Azim, Main.Hgt);
    if (!(Main.Hgt >= o.AlfaPmin)) return ApparentStatus::NotVisible;

    if (N != 0) {
        const double bodyHgt = Main.Hgt;
        HorizonOf(0, T);
        const double sunHgt = Main.Hgt;
        Main.Hgt = bodyHgt;
        if (o.sunLimit && sunHgt > o.AlfaPmax) return ApparentStatus::NotVisible;
    }
    if (o.animate && o.horizonView) hooks.HorizonView(N == 0);
    return ApparentStatus::Visible;
}

void RefractionStage(int16_t N) {
    // The refraction raises the altitude of the vector's own direction; its centre and length stay.
    const double length = Norm(N);
    Main.TAU = Main.LMST - Main.LamB[N];
    if (Main.TAU < 0) Main.TAU += 360;
    EquToHor(N);
    RelPos(3, N);
    Main.Azim = Main.LongRel[N];
    Main.Hgt = Main.BetRel;
    Main.Hgt = Main.Hgt + Refraction(90 - Main.Hgt);
    HorToEqu(N);
    RelPos(3, N);
    Main.TAU = Main.LongRel[N];
    double ra = Main.LMST - Main.TAU;
    if (ra < 0) ra += 360;
    Main.LamB[N] = ra;
    Main.BetB[N] = Main.BetRel;
    SphToXYZ(N, Main.LamB[N], Main.BetB[N], length);
}

namespace {

// P1 (date -> J2000), rebuilt where it is used: the theories do not touch MatR.
void RotateToJ2000(double Tut) {
    PrecMatEcl(Tut, 0);
    RotatePos();
}

// A. The planets by the theory of date, heliocentric, ecliptic J2000. Returns the Julian centuries of JDut.
double StartBodies() {
    Main.kodBary = 0;
    Main.kodMoon = 0;
    Main.JD = Main.JDut;
    const double Tut = (Main.JDut - Main.JD2000) / 36525;
    for (int16_t b = 1; b <= 9; ++b) {
        Main.Nobj = b;
        ElemDox0Plus();
    }
    return Tut;
}

// The Earth-Moon barycentre (slot 3), heliocentric, with its periodic terms.
bool EarthPlace(const ApparentOptions& o, ApparentHooks& hooks, int16_t N, double Tut) {
    const bool plan = o.planetTheory == 2;
    Main.Nobj = 3;
    bool ok;
    if (N == 0 && plan) {
        ok = TheoryPlan(o.epochJD, o.Prec100);
        if (ok && o.epochJD) RotateToJ2000(Tut);
    } else if (o.earthTheory == 0) {
        ok = TheoryJPL0();
    } else {
        ok = TheoryDox0(o.earthTheory);
    }
    if (!ok) return false;
    PlaceOf(0, 3);
    Main.Rik(0, 3) = Main.Rrel;
    hooks.Trace("  Zem Gelio Ecl J2000  ");
    if (o.pertEarthMoon) {
        Main.Nobj = 3;
        if (!PlanetPerturb(o.pertPlan)) return false;
        SphToXYZ(3, Main.LamB[3], Main.BetB[3], Main.Rik(0, 3));
        hooks.Trace("  Zem_dLdB    GEЛИO ECL JD-J2000 ");
    }
    return true;
}

// The Moon, geocentric, with its periodic terms.
bool MoonPlace(const ApparentOptions& o, ApparentHooks& hooks, int16_t N, double Tut) {
    const bool plan = o.planetTheory == 2;
    Main.Nobj = 11;
    Main.kodMoon = 1;
    bool ok;
    if (N == 11 && plan) {
        ok = TheoryPlan(o.epochJD, o.Prec100);
        if (ok && o.epochJD) RotateToJ2000(Tut);
    } else if (o.earthTheory == 0) {
        ok = TheoryJPL0();
        if (ok) {
            RotateToJ2000(Tut);
            // The JPL0 elements of the Moon are of the date and the Earth's of J2000: the arguments
            // of the periodic terms need both of one equinox.
            PrecMoonElem();
        }
    } else {
        ok = TheoryDox0(o.earthTheory);
    }
    if (!ok) return false;
    Main.Nobj = 11;
    Main.JD = Main.JDut;
    PlaceOf(0, 11);
    Main.Rik(3, 11) = Main.Rrel;
    hooks.Trace("  Moon  GEO ECL JD-J2000 ");
    if (o.pertEarthMoon) {
        MoonPerturb();
        SphToXYZ(11, Main.LamB[11], Main.BetB[11], Main.Rik(3, 11));
        hooks.Trace(" MOON_dLdB_012    GEO ECL JD-J2000 ");
    }
    return true;
}

// From the barycentre to the Earth, then the Moon heliocentric.
void EarthFromBarycentre(const ApparentOptions& o, ApparentHooks& hooks) {
    const double moonShare = Main.mPl[11] / (Main.mPl[13] + Main.mPl[11]);
    Main.X[3] -= moonShare * Main.X[11];
    Main.Y[3] -= moonShare * Main.Y[11];
    Main.Z[3] -= moonShare * Main.Z[11];
    Main.VX[3] += o.VXsys;
    Main.VY[3] += o.VYsys;
    Main.VZ[3] += o.VZsys;
    Main.X[11] += Main.X[3];
    Main.Y[11] += Main.Y[3];
    Main.Z[11] += Main.Z[3];
    Main.VX[11] += Main.VX[3];
    Main.VY[11] += Main.VY[3];
    Main.VZ[11] += Main.VZ[3];
    Main.Nobj = 11;
    PlaceOf(3, 11);
    hooks.Trace("  Moon  GEO ECL J2000 ");
    Main.Nobj = 3;
    PlaceOf(0, 3);
    hooks.Trace("  Zem Gelio Ecl J2000  ");
}

// The observed planet N, heliocentric, with its periodic terms.
bool PlanetPlace(const ApparentOptions& o, ApparentHooks& hooks, int16_t N, double Tut) {
    const bool plan = o.planetTheory == 2;
    Main.Nobj = N;
    Main.kodMoon = 0;
    bool ok;
    if (plan) {
        ok = TheoryPlan(o.epochJD, o.Prec100);
        if (ok && o.epochJD) RotateToJ2000(Tut);
    } else if (o.planetTheory == 0) {
        ok = TheoryJPL0();
    } else {
        ok = TheoryDox0(o.earthTheory);
    }
    if (!ok) return false;
    Main.Nobj = N;
    Main.VX[N] += o.VXsys;
    Main.VY[N] += o.VYsys;
    Main.VZ[N] += o.VZsys;
    PlaceOf(0, N);
    Main.Rik(0, N) = Main.Rrel;
    hooks.Trace("  Ras Gelio Ecl     ");
    if (o.pertPlanet) {
        if (!PlanetPerturb(o.pertPlan)) return false;
        SphToXYZ(N, Main.LamB[N], Main.BetB[N], Main.Rik(0, N));
        hooks.Trace("  Planeta_dLdB    GEO ECL JD-J2000 ");
    }
    return true;
}

// B. Sidereal time and the observer (equatorial of date).
void ObserverPlace() {
    Main.JD = Main.JDut;
    Main.GMST = SiderealTime(Main.JDut - 2400000.5);
    Main.GMST = 24 * Frac(Main.GMST / 24);
    Main.LMST = Main.ObsL / 15 + Main.GMST;
    if (Main.LMST > 24) Main.LMST -= 24;
    Main.LMST *= 15;
    SphToXYZ(12, Main.LMST, Main.ObsB, kEarthRadius);
}

// C. Views and visibility on the positions of date (T Julian centuries of JDut); the J2000 vectors of the
// Earth and the body are back in their slots afterwards, the Sun at the origin.
ApparentStatus ViewsOfDate(const ApparentOptions& o, ApparentHooks& hooks, int16_t N, double T) {
    const int16_t keep = static_cast<int16_t>(N + 20);
    CopySlot(23, 3);
    CopySlot(keep, N);
    PrecMatEcl(0, T);
    Main.Nobj = 3;
    RotatePos();
    Main.Nobj = N;
    RotatePos();
    if (o.animate) hooks.HelioView();
    if (o.visibility && VisibilityTest(o, hooks) == ApparentStatus::NotVisible) return ApparentStatus::NotVisible;
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    CopySlot(3, 23);
    CopySlot(N, keep);
    return ApparentStatus::Visible;
}

// D. The geometric place of body N from the Earth; returns its longitude.
double GeometricPlace(ApparentHooks& hooks, int16_t N) {
    GeocentricShift(N);
    Main.Nobj = N;
    PlaceOf(3, N);
    Main.Rdist = Main.Rrel;
    Main.Tik(3, N) = Main.Rrel / Main.Vsv;
    hooks.Trace("  Ras GEO ECL J2000   ");
    hooks.Stage(21, 22, Main.LamB[N], Main.BetB[N]);
    return Main.LamB[N];
}

// The light time: the body where it was when its light left it (three passes).
void LightTimeStage(ApparentHooks& hooks, int16_t N) {
    Main.X0[N] = Main.X[N];
    Main.Y0[N] = Main.Y[N];
    Main.Z0[N] = Main.Z[N];
    for (int pass = 0; pass < 3; ++pass) {
        Main.X[N] = Main.X0[N] - Main.Tik(3, N) * Main.VX[N];
        Main.Y[N] = Main.Y0[N] - Main.Tik(3, N) * Main.VY[N];
        Main.Z[N] = Main.Z0[N] - Main.Tik(3, N) * Main.VZ[N];
        RelPos(3, N);
        Main.Tik(3, N) = Main.Rrel / Main.Vsv;
    }
    Main.Alfaik(10, 0) = Main.LamB[N];
    hooks.AberrationShift(1, Main.LamB[N] - Main.LongRel[N]);
    Main.LamB[N] = Main.LongRel[N];
    Main.BetB[N] = Main.BetRel;
    hooks.Trace("  GEO ECL Ras Apl    ");
    hooks.Stage(31, 41, Main.LamB[N], Main.BetB[N]);
}

// The aberration by the Earth's motion over the light time.
void AberrationStage(ApparentHooks& hooks, int16_t N, double geometricLon) {
    const double before = Main.LamB[N];
    Main.X[N] += Main.Tik(3, N) * Main.VX[3];
    Main.Y[N] += Main.Tik(3, N) * Main.VY[3];
    Main.Z[N] += Main.Tik(3, N) * Main.VZ[3];
    PlaceOf(3, N);
    hooks.AberrationShift(2, before - Main.LamB[N]);
    hooks.Trace("  GEO ECL Ras Azv    ");
    hooks.Stage(32, 42, Main.LamB[N], Main.BetB[N]);
    hooks.AberrationShift(3, geometricLon - Main.LamB[N]);
}

// Precession to the ecliptic of date, then the equator of date.
void PrecessionStage(ApparentHooks& hooks, int16_t N, double T) {
    Main.Nobj = N;
    PrecMatEcl(0, T);
    RotatePos();
    PlaceOf(3, N);
    hooks.Trace("  J2000 -> JD   ");
    Main.Nobj = N;
    EclToEqu(T);
    PlaceOf(3, N);
    hooks.Trace("  GEO ECL -> GEO EQU   ");
    hooks.Stage(33, 43, Main.LamB[N], Main.BetB[N]);
}

// The parallax: from the Earth's centre to the observer.
void ParallaxStage(ApparentHooks& hooks, int16_t N) {
    Main.X[N] -= Main.X[12];
    Main.Y[N] -= Main.Y[12];
    Main.Z[N] -= Main.Z[12];
    PlaceOf(3, N);
    hooks.Trace("  GEO EQU Ras Par   ");
    hooks.Stage(34, 44, Main.LamB[N], Main.BetB[N]);
}

// The refraction stage, reported.
void RefractionStageShown(ApparentHooks& hooks, int16_t N) {
    RefractionStage(N);
    hooks.Trace("  GEO EQU Ras Ref   ");
    hooks.Stage(35, 45, Main.LamB[N], Main.BetB[N]);
}

// The nutation: the equator of date to the true equator.
void NutationStage(ApparentHooks& hooks, int16_t N, double T) {
    Nutation(T, Main.X[N], Main.Y[N], Main.Z[N], 0);
    PlaceOf(3, N);
    hooks.Trace("  GEO EQU Ras Nut   ");
    hooks.Stage(36, 38, Main.LamB[N], Main.BetB[N]);
}

// A table run compares on the ecliptic of date.
void EclipticStage(ApparentHooks& hooks, int16_t N, double T) {
    Main.Nobj = N;
    EquToEcl(T);
    PlaceOf(3, N);
    hooks.Trace("  GEO EQU -> GEO ECL   ");
    hooks.Stage(37, 39, Main.LamB[N], Main.BetB[N]);
}

}  // namespace

ApparentStatus ApparentPosition(const ApparentOptions& o, ApparentHooks& hooks, ApparentPlace& out) {
    const int32_t nv = Main.Nvyb;
    if (nv < 0 || nv > 11 || nv == 3 || nv == 10) return ApparentStatus::Failure;
    const int16_t N = static_cast<int16_t>(nv);

    // A. Bodies, heliocentric, ecliptic J2000.
    const double Tut = StartBodies();
    if (!EarthPlace(o, hooks, N, Tut) || !MoonPlace(o, hooks, N, Tut)) return ApparentStatus::Failure;
    EarthFromBarycentre(o, hooks);
    if (N != 0 && N != 11 && !PlanetPlace(o, hooks, N, Tut)) return ApparentStatus::Failure;
    // B. The observer.
    ObserverPlace();
    // C. Views and visibility.
    const double T = (Main.JD - Main.JD2000) / 36525;
    if (ViewsOfDate(o, hooks, N, T) == ApparentStatus::NotVisible) return ApparentStatus::NotVisible;
    // D. The apparent place of body N.
    const double geometricLon = GeometricPlace(hooks, N);
    if (o.lightTime) LightTimeStage(hooks, N);
    if (o.aberration) AberrationStage(hooks, N, geometricLon);
    PrecessionStage(hooks, N, T);
    if (o.parallax) ParallaxStage(hooks, N);
    if (o.refraction) RefractionStageShown(hooks, N);
    if (o.nutation) NutationStage(hooks, N, T);
    if (o.tableRun) EclipticStage(hooks, N, T);

    out.LamRas = Main.LamB[N];
    out.BetRas = Main.BetB[N];
    out.XRas = Main.X[N];
    out.YRas = Main.Y[N];
    out.ZRas = Main.Z[N];
    return ApparentStatus::Visible;
}
