#pragma once
// The measurement of the chosen body's orbit during a run, after every step (the run loop's measureStep
// hook). It watches the longitude, the latitude and the distance of body Nvyb seen from the centre
// Ncentr (both set by the loop) and finds, within windows of longitude around the expected places, the
// passages through the perihelion, the aphelion and the nodes; at each it derives the orbit elements
// (AlfaP, AlfaU, Betta, Eks, Rv(Nvyb), Period) and renews the windows. It chooses the step of the next
// step: dT0 / StepDiv while a passage is being sought, else dT0. Nothing here touches a window: what the
// window shows and writes is told in the returned MeasureResult. Of the step it reads only the positions X, Y,
// Z, the clock (Tmod, TgZ, JD) and what it keeps itself, never the state vector Yint or Vpl
// (RunLoopHooks::measureSeesBodiesOnly).
//
// The direction of time (Napr) is followed: a backward run crosses longitude 0 when the longitude stops
// decreasing, and its node kind is that of the earlier state in time. The clock (Tmod, TgZ, JD) has already
// advanced by the step just made, so times and dates belong to the state measured.

#include "core/basic_math.h"  // MeanLongitude
#include <cstdint>

// The values an orbit record carries, taken at an apsis passage before the inclination is sought afresh.
struct OrbitRecord {
    int32_t nobor = 0;     // perihelion passages counted
    double tgz = 0;        // signed model time, s
    double alfaP = 0;      // perihelion longitude, degrees 0..360
    double alfaU = 0;      // ascending-node longitude, degrees 0..360
    double betta = 0;      // inclination, radians
    double eks = 0;        // eccentricity
    double rv = 0;         // semi-major axis, m
    double period = 0;     // days
};

// The current values of the measurement as a record (for the energy records of the output interval).
OrbitRecord CurrentOrbitRecord();

struct MeasureResult {
    bool periodRefRenewed = false;  // PeriodRef := Period at the crossing after the second perihelion
    bool node = false;              // a node passage: AlfaU is new
    bool ascendingNode = false;     // ... and it was the ascending one (its date is in the date fields below)
    bool apsis = false;             // an apsis passage (record is filled)
    bool perihelion = false;        // ... at the perihelion (else the aphelion)
    bool firstPerihelion = false;   // the first perihelion of the run: AlfaPref := AlfaP
    bool elements = false;          // semi-axis and eccentricity measured (an apsis with Nobor > 0 before it)
    bool refsRenewed = false;       // "+0 обновить": node, inclination, eccentricity and semi-axis references
    OrbitRecord record;             // at an apsis passage
    struct Date {
        int32_t god = 0, mes = 0;
        double den = 0;
    };
    Date nodeDate;                  // of the ascending node
    Date periDate;                  // of the perihelion passage
    bool any() const { return periodRefRenewed || node || apsis; }
};


// Seen position at the start of a run: LongRel(Nvyb) from the centre, so that the first step compares with
// where the body was (nothing when the body is the centre).
void StartMeasurement();

// One measurement after a step. `renew` is "+0 обновить".
MeasureResult MeasureOrbit(bool renew);
