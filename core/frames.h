#pragma once
// Coordinate frames and reductions: relative positions, spherical to rectangular coordinates, the ecliptic
// and the equator of date, the tilt into an orbit plane, precession matrices, nutation, the observer's
// horizon and atmospheric refraction.
//
// The origin of the positions moved from slot o to slot c (ShiftOrigin), for body b (m):
//   r_b ← r_b − r_c,   r_o ← −r_c,   r_c ← 0
// the geocentric shift (GeocentricShift) with c = 3 the Earth and o = 0 the Sun: r_b ← r_b − r_⊕, r_☉ ← −r_⊕.
//
// The routines work on the shared state (Main) and keep no state of their own:
// - EquToEcl, EclToEqu, TiltPlane, RotatePos and RotateVel work on the body slot Main.Nobj;
// - EquToEcl and EclToEqu leave the obliquity of date (radians) in Main.BetRel;
// - PrecMatEcl and PrecMatEqu build Main.MatR (rows and columns 1..3) and leave their interval in Main.Tcy;
// - RotatePos and RotateVel apply Main.MatR and use Stat.VXJ(21..23) as scratch.
// Angles in degrees are turned to radians with Main.kUgol where the routine reads it; the others use the
// same value (180 / 3.14159265359).

#include <cmath>
#include <cstdint>

// Longitude in degrees [0, 360) of the direction (dx, dy) in the xy plane, `deg` degrees to the radian; a
// direction along the z line (dx = 0) has the longitude 90 (dy >= 0) or 270.
inline double PlaneLongitude(double dx, double dy, double deg)
{
    if (dx == 0)
        return dy >= 0 ? 90.0 : 270.0;
    double lon = std::atan(dy / dx) * deg;
    if (dx >= 0 && dy < 0)
        lon += 360.0;
    if (dx < 0)
        lon += 180.0;
    // A direction a hair below the x axis rounds to 360: it is longitude 0.
    if (lon >= 360.0)
        lon -= 360.0;
    return lon;
}

// Vector from slot `from` (0..15) to slot `to` (0..38): DXrel, DYrel, DZrel and RoRel at (from, to),
// the distance Rrel, the longitude LongRel(to) in degrees [0, 360) and the latitude BetRel in degrees.
// Two points on one z line give the latitude +-90 (0 when they coincide) and the longitude 90.
void RelPos(int16_t from, int16_t to);

// X(i), Y(i), Z(i) from a longitude and a latitude in degrees and a radius r.
void SphToXYZ(int16_t i, double lon, double lat, double r);

// The shifts of the origin above on X, Y, Z: from o to c, and from the Sun to the Earth.
void ShiftOrigin(int16_t b, int16_t c, int16_t o);
inline void GeocentricShift(int16_t b) { ShiftOrigin(b, 3, 0); }

// Equatorial to ecliptic coordinates of date (and back) for slot Nobj; T in Julian centuries from J2000.
void EquToEcl(double T);
void EclToEqu(double T);

// Shear of slot Nobj into the plane through the x axis inclined by `angle` (radians).
void TiltPlane(double angle);

// Precession matrix from the epoch T0 to the epoch T1 (Julian centuries from J2000), IAU 1976 quantities:
// PrecMatEcl for ecliptic coordinates (also leaves the general precession in longitude, radians, in Pprec),
// PrecMatEqu for equatorial coordinates.
void PrecMatEcl(double T0, double T1);
void PrecMatEqu(double T0, double T1);

// Slot Nobj's position (velocity) multiplied by MatR.
void RotatePos();
void RotateVel();

// Short nutation series applied to an equatorial vector: dir = 0 mean to true, dir = 1 true to mean,
// anything else leaves the vector unchanged.
void Nutation(double T, double& x, double& y, double& z, int16_t dir);

// Unit vector into slot i: EquToHor from the hour angle TAU and the declination BetB(i) to the horizon
// (x south, y west, z zenith); HorToEqu from Azim (from the south) and Hgt to the hour-angle frame
// (x hour angle 0, y hour angle 90 degrees, z the pole). The observer's latitude is ObsB.
void EquToHor(int16_t i);
void HorToEqu(int16_t i);

// Refraction in degrees for a zenith distance z in degrees; leaves tan z in TgZ. A zenith distance
// that is not a finite number gives a result that is not one either.
double Refraction(double z);
