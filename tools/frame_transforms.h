#pragma once
// The coordinate converter's chain: the positions of the Sun, the planets, the Earth, the Moon and the
// observer for a moment of universal time, and the conversions of one object between the 14 frames
// (equinox of the date or J2000; plane of the ecliptic, the equator or the horizon; centre the Sun, the
// Earth or the observer, the horizon only with the observer).
//
// Working slots of X, Y, Z (metres): 0 the Sun, 1..9 the planets (3 the Earth), 10 the Moon, 11 a typed
// object; 12 the observer's geocentric vector on the equator of the date, 13 the Earth (ecliptic of the
// date), 14 the Earth's offset from the Earth-Moon barycentre and then the Moon's drawing offset of 2.5
// picture units, 15 zero, 16 the observer on the ecliptic of the date, 22 the observer on the equator of
// J2000, 23 the Earth on the ecliptic of J2000, 26 the observer on the ecliptic of J2000. X0, Y0, Z0 hold
// the heliocentric ecliptic positions of the date from which every conversion starts.
//
// The observer is moved to by subtracting the observer's vector as it stands, and moved back by adding it,
// so a conversion and its inverse return the stored position in every frame.

#include <cstdint>

struct CoordFrame {
    enum Plane { Ecliptic = 0, Equator = 1, Horizon = 2 };
    enum Centre { Helio = 0, Geo = 1, Topo = 2 };
    bool j2000 = false;  // equinox J2000, else the equinox of the date
    int plane = Ecliptic;
    int centre = Helio;
};

// The slot of the frame's centre: 0 the Sun, 3 the Earth, 15 the observer (the zero slot).
int16_t CentreSlot(const CoordFrame& f);

struct DateResults {
    double deltaT = 0;     // ET - UT, seconds
    double gmstHours = 0;  // Greenwich mean sidereal time, 0 <= h < 24
    double lmstHours = 0;  // local mean sidereal time, 0 <= h < 24
};

// Everything for the moment Main.JD (universal time) and the observer ObsL, ObsB: JDut, JDet, the JPL mass
// set, the Sun, the Earth-Moon barycentre, the Moon and the Earth, GMST and LMST (left in degrees in
// Main.LMST), the observer's vectors and the Earth's copies; for a planet N (1, 2, 4..9) also its stored
// position. Leaves JD at JDut and Tcy at ET - UT in seconds.
DateResults ComputePositionsAtDate(int N);

// Object N (0..11) from its stored position into the frame, in slot N of X, Y, Z; for a centre at the Earth
// or the observer also the Sun in slot 0 and the Earth (zero) in slot 3. For the horizon: TAU (LMST minus
// the right ascension, not reduced), LamB, BetB of N and Rdist.
void HelioToFrame(int N, const CoordFrame& f);

// The typed object back to the heliocentric ecliptic of the date, stored in X0, Y0, Z0 of slot 11. Slot 11
// of X, Y, Z holds its coordinates in the frame, lon and lat (degrees) their longitude and latitude and
// Rdist their distance; for the horizon lon is the azimuth from the south and lat the altitude.
void FrameToHelio(const CoordFrame& f, double lon, double lat);
