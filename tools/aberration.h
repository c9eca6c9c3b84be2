#pragma once
// Aberration in a moving Solar system: one backward count along the light ray, in ecliptic
// coordinates. The Earth (slot 3) receives light from the object (slot N) after the light time T over
// a reduced speed of light c'. The iteration finds where the moving source was T earlier (the
// retarded source), the displacement of its direction from the real one (the aberration of the
// source, Ais), the turn of the line of sight by the Earth's motion over the new light time (the
// aberration of the receiver, Apr) and their sum As; it gives the new light time for the next one.
//
// It reads the real states of slots 3 and N from the initial data X0..VZ0 and writes, as working
// points of the shared position arrays: slot N (the retarded, then the apparent source), 12 and 11
// (the sources with the shift scaled by cos B; with the Moon as the object, slot 11 is both), 13 (the
// Earth moved back over the light time), and the velocities of slots 3 and N. No Qt.

#include <array>

struct AberrIteration {
    // Inputs kept by the window.
    int N = 0;               // the object: 0 the Sun, 1..9 a planet, 10 a star, 11 the Moon
    double Lreal = 0;        // real geocentric longitude, degrees
    double Breal = 0;        // real geocentric latitude, degrees
    double cPrime = 0;       // reduced speed of light, m/s
    double T = 0;            // light time, s (replaced by the new one)
    std::array<double, 3> Vs{};  // velocity of the Solar system, km/s
    bool cosB = true;        // scale the longitude shifts by cos Breal

    // Results, degrees (positions in metres).
    double Sprime = 0;       // distance from the Earth to the retarded source
    double Lret = 0, Bret = 0, Lobs = 0, Bobs = 0;
    double AisL = 0, AisB = 0, AprL = 0, AprB = 0, AsL = 0, AsB = 0;
    std::array<double, 3> Ps{}, Pa{}, P13{}, VN{}, VE{};
};

// -190 becomes 170 and 190 becomes -170; -180 and 180 stay.
double WrapAngle(double a);

// One iteration. False, with the shared state as far as it got, when a distance it measures is zero
// or a value is not finite.
bool AberrIterate(AberrIteration& it);

// Longitude and latitude (degrees) and length of the vector from slot `from` to slot `to` by the
// core's RelPos; false (RelPos not called) when the two points coincide or a coordinate is not finite.
bool CheckedRelPos(int from, int to);
