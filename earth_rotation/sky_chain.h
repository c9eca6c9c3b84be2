#pragma once
// Positions of the Sun, the Earth, the Moon and the observed body for one step of the sky simulator, and
// the chain that carries the Sun and the body from heliocentric ecliptic positions to the observer's
// horizon: geocentric ecliptic, light time, aberration, precession to the date, equatorial, nutation,
// topocentric, horizontal, refraction; the umbra of the Earth, the limb points of the eclipse disc and the
// inverse chain of the equinox report. No Qt.
//
// Slots of the shared per-slot arrays (Main.X .. Main.VZ, LamB, BetB, Rik, Tik) besides the bodies (0 the
// Sun, 3 the Earth, 11 the Moon, Main.Nvyb the observed body): 12 the observer, 13 the centre of the Earth's
// shadow at the Moon's distance, 14 the offset of the Earth-Moon barycentre from the Earth, 15 the zero point
// (always 0, 0, 0), 16 to 21 the Sun in the equinox report (16 geocentric ecliptic of date, 17 geocentric
// equatorial, 18 topocentric equatorial and the start of the inverse chain, 19 to 21 the inverse results),
// 30 to 37 eight points on the limb of the eclipse disc.
// Angles in LamB, BetB are degrees; distances metres; Rik(3, i) from the Earth's centre, Rik(12, i) from
// the observer, Rik(0, i) from the Sun; Tik(3, i) the light time to the Earth, seconds.
//
// The routines read the body from Main.Nvyb (or Main.Nobj where said), the dates from Main.JDut, JDet, JDsr
// and JD, the observer from Main.ObsL, ObsB, and leave Main.JD = JDut after the positions.

#include <array>
#include <cstdint>

// The theory of the positions: the index of the window's theory options.
enum class SkyTheory : int16_t { None = 0, New0 = 1, JPL0 = 2, JPL2 = 3, Dox0Plus = 4 };

// What the views of the window read of a step, besides the shared positions (the window's own arrays).
struct SkyView {
    // Azimuth (degrees from the south through the west, in (-180, 180]) and altitude (degrees, refraction
    // included when it is applied) per slot, and the same of the previous step.
    std::array<double, 39> AzimT{}, HgtT{}, AzimT0{}, HgtT0{};
    // Topocentric right ascension and declination per slot, degrees (slots 0..13: a right ascension above
    // 350 is kept as the value - 360), and the same of the previous step.
    std::array<double, 39> AlfT{}, DelT{}, AlfT0{}, DelT0{};
    // Apparent radius, degrees: 0 the Sun, Nvyb the body, 11 the Moon, 13 the Earth's shadow at the Moon.
    std::array<double, 14> RadT{};
    double KcosDel = 1;  // 1 / cos of the topocentric declination of the eclipse disc's centre
    double KcosHgt = 1;  // 1 / cos of the altitude of the eclipse disc's centre
    // The Earth's place of the step in the heliocentric picture (slot 3), in picture units (metres / Masht).
    std::array<double, 12> XsledG{}, YsledG{}, ZsledG{};
    // The Sun's topocentric distance of the step, m (the inverse chain starts from it).
    double sunTopoDist = 0;
};

// Element theories for body Main.Nobj: JD := JDet (New0, JPL0) or JDut (Dox0+), then the elements, the
// position and the velocity. False when the elements give no ellipse.
bool SkyPosNew0();
bool SkyPosJPL0();
bool SkyPosDox0Plus();

// Adds the planets' periodic perturbations (KvozPl, Npert1, Npert2, the elements in memory) to LamB(Nobj)
// for a body 1..4; returns false, changing nothing, for any other body.
bool SkyPerturbPlanet();

// Heliocentric positions (ecliptic; the Sun at the origin) of the Sun, the Earth (3), the Moon (11) and the
// body, and LamB(11), BetB(11), Rik(3, 11) of the Moon's geocentric direction.
// JPL2: from the DE405 record in memory at JDjpl (the caller has checked that it holds the date); returns
// false when an evaluation failed (JplEval has shown its message).
// Element theories (New0, JPL0, Dox0+; the tables use Dox0+): returns false when an element set gives no
// ellipse. `moonPerturb` is "+dLl", `planetPerturb` "+dLp" (bodies 5..9 are left unperturbed).
// The velocities are heliocentric whatever the Earth-Moon mode kodMoon; JPL2, JPL0, Dox0+ and the tables
// leave kodMoon = 0 (JPL0, Dox0+ and the tables also kodBary = 0), New0 leaves kodMoon as it was.
bool SkyPositionsJpl2();
bool SkyPositionsElements(SkyTheory theory, bool moonPerturb, bool planetPerturb);

// Stage 1: JD := JDut; from the Earth Rik(3, i), Tik(3, i), LamB(i), BetB(i) of the Sun and the body.
void SkyGeocentric();
// Stage 1 in table mode, after the table has written LamB, BetB of the Sun and the body (ecliptic of
// date): the Sun and the body placed at their theory distances from the Earth, the body referred to the
// Sun, the Earth = minus the Sun's vector, the Sun at the origin.
void SkyTableRebuild();
// Stage 2: the geocentric shift (positions only): the body and the Sun minus the Earth, the Earth at 0.
void SkyGeoShift();
// Stage 3, theory mode: light time of the body (three passes). The saved position stays local.
void SkyLightTime();
// Stage 4, theory mode: aberration of the Sun and the body by the Earth's velocity.
void SkyAberration();
// Stage 5, theory mode but New0: precession from J2000 to the date.
void SkyPrecession();
// Stage 6: equatorial of date; Rik(3, i) and Rik(12, i) of the Sun and the body.
void SkyEquatorial();
// Stage 7, theory mode: nutation of the Sun and the body.
void SkyNutation();
// The equinox test of the step: the Sun's ecliptic longitude of date L (LamB(0) after stage 5) into
// LamB(16), BetB(16); true when L > 359 or L < 1, or 89 < L < 91, 179 < L < 181, 269 < L < 271.
bool SkyEquinoxTest();
// The shadow of the Earth at the Moon's distance (slot 13, equatorial of date) and its apparent radius
// RadT(13) from the Earth.
void SkyShadow(SkyView& v);
// Stage 8: GMST (ET2), LMST into [0, 24) h and then degrees, the observer (slot 12) on a sphere of
// 6378140 m, and the topocentric Sun, body and shadow point (LamB, BetB, Rik(12, i)).
void SkyTopocentric(SkyView& v);
// Eclipse disc (solar: the Sun's, else the Moon's): KcosDel, Cnt and the eight limb points 30..37.
void SkyLimbPoints(SkyView& v, bool solar);
// Stage 9 for slot i: TAU, the horizontal unit vector in slot i, AzimT(i), HgtT(i).
void SkyHorizon(SkyView& v, int16_t i);
// Stage 10 for slot i: HgtT(i) += the refraction.
void SkyRefract(SkyView& v, int16_t i);
// The inverse chain of the equinox report (slots 16, 18..21); `theory` applies the nutation.
void SkyInverseChain(SkyView& v, bool theory, bool test);

// An angle in degrees brought into (-180, 180].
double SkyWrap180(double deg);
