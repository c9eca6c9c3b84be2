#pragma once
// Where an observer on the Earth sees the observed body at one epoch of a reduction run: the bodies
// from an element theory (with their optional periodic perturbations), the step from the Earth-Moon
// barycentre to the Earth, the observer, the visibility test, and the chain
//   geometric -> light time -> aberration -> precession -> equator -> parallax -> refraction -> nutation
//   (-> ecliptic of date for a table run).
// Works on the shared state (Main, Stat) like the core's routines; no Qt, no allocation. The caller
// sets JDut, JDet, Nvyb, ObsL, ObsB and the Sun at the origin (X, Y, Z(0) = 0) before the call.
//
// Body slots of X, Y, Z, VX, VY, VZ, LamB, BetB: 0 the Sun, 3 the Earth (the Earth-Moon barycentre
// until the step to the Earth), 11 the Moon, N = Nvyb the observed body, 12 the observer; 23 and
// N + 20 keep the heliocentric J2000 vectors of the Earth and the body while the visibility test works
// on positions of date.

#include <cstdint>

struct ApparentOptions {
    int16_t planetTheory = 0;    // "параметры орбит планет": 0 "JPL0", 1 "Dox0", 2 "План"
    int16_t earthTheory = 0;     // "когда Земля (z) и Луна (l) по": 0 "JPL0", 1 "Dox0", 2 "Dox0+"
    bool epochJD = false;        // "параметры в эпохе": "JD" (plan elements of the equinox of date)
    bool pertEarthMoon = false;  // "+dLzl": periodic terms of the Earth and the Moon
    bool pertPlanet = false;     // "+dLp": periodic terms of the observed planet
    bool lightTime = true;       // "Аберр. ис."
    bool aberration = true;      // "Аберр. пр."
    bool parallax = false;       // "Параллакс"
    bool refraction = false;     // "Рефракция"
    bool nutation = true;        // "Нутация"
    bool visibility = false;     // "+Видимость"
    bool sunLimit = false;       // "++Hsol<"
    bool tableRun = true;        // the data source is a table (ecliptic comparison), else observations
    bool animate = true;         // not "без анимации": the pictures are drawn
    bool horizonView = false;    // the view "ТОПО ГОР"
    bool pertPlan = false;       // the perturbation plan of the plan window (kodPertPlan)
    double VXsys = 0, VYsys = 0, VZsys = 0;  // velocity of the Solar system, m/s
    double AlfaPmin = 1;         // least altitude of a visible body, degrees ("когда Hpl>")
    double AlfaPmax = -0.2;      // greatest altitude of the Sun ("++Hsol<"), degrees
    double Prec100 = 5030;       // general precession, arcseconds per century (plan elements of date)
};

// What the chain reports on its way; every method does nothing unless overridden.
class ApparentHooks {
public:
    virtual ~ApparentHooks() = default;
    // A trace line of the stage `label` for body Nobj at Main.JD (LamB, BetB of Nobj hold its place).
    virtual void Trace(const char* label) { (void)label; }
    // The place after a stage, for the boxes Text<lonBox> and Text<latBox>, degrees.
    virtual void Stage(int lonBox, int latBox, double lon, double lat) { (void)lonBox, (void)latBox, (void)lon, (void)lat; }
    // Shift of the longitude in degrees by the light time (kind 1), the aberration (2) or both (3).
    virtual void AberrationShift(int kind, double shift) { (void)kind, (void)shift; }
    // The heliocentric view: Sun, Earth and body of date in X, Y, Z(0, 3, N).
    virtual void HelioView() {}
    // The body's azimuth and altitude found by the visibility test.
    virtual void HorizonPlace(double azim, double hgt) { (void)azim, (void)hgt; }
    // The observer's sky: Sun in slot 0 and body in slot N, horizontal frame, metres.
    virtual void HorizonView(bool bodyIsSun) { (void)bodyIsSun; }
};

enum class ApparentStatus { Visible, NotVisible, Failure };

struct ApparentPlace {
    double LamRas = 0, BetRas = 0;       // degrees, the frame of the comparison
    double XRas = 0, YRas = 0, ZRas = 0; // metres, geocentric, the frame of the comparison
};

// The whole computation for the body Nvyb at the epoch JDut/JDet. Failure: a body outside 0..11 or
// the Earth or body 10, an orbit that gives no position, periodic terms asked for a body that has
// none (a planet beyond Mars), a perturbing planet or plan run outside the tables.
ApparentStatus ApparentPosition(const ApparentOptions& o, ApparentHooks& hooks, ApparentPlace& out);

// The element routines of the window, on body Nobj; false when the elements give no orbit.
bool TheoryJPL0();
bool TheoryDox0(int16_t earthTheory);
bool TheoryPlan(bool epochJD, double Prec100);

// Whether body b has periodic terms of the planets ("+dLp"): Mercury to Mars (1..4).
bool PerturbedPlanet(int b);

// Periodic terms of planet Nobj (1..4) by its two perturbing planets added to LamB(Nobj), degrees.
// False, changing nothing, for any other body or a perturber or plan column outside the tables.
bool PlanetPerturb(bool pertPlan);

// The refraction stage on the equatorial vector of date of slot N (the Earth's centre in slot 3 at 0),
// whose right ascension and declination are in LamB(N), BetB(N): the altitude of its direction, seen at
// the hour angle LMST - LamB(N) and latitude ObsB, rises by Refraction(90 - altitude); the vector keeps
// its length. Leaves Azim, Hgt (refracted) and TAU.
void RefractionStage(int16_t N);

// The visibility test on heliocentric ecliptic positions of date in slots 0, 3 and N and the observer in
// slot 12: NotVisible when the body is below AlfaPmin (or its altitude is not a number) or, with the Sun
// limit, the Sun above AlfaPmax. Leaves Azim (-180..180 for the body), Hgt, the horizontal vectors.
ApparentStatus VisibilityTest(const ApparentOptions& o, ApparentHooks& hooks);
