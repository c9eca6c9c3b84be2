#pragma once
// The initial state of the bodies: the element sets loaded for a date, and the masses, positions and
// velocities computed from orbit elements, with the Earth–Moon mode. Works on the shared state (Main) only;
// the startup window reads its controls, calls these and shows the result.
//
// Body slots (Main): 0 the Sun, 1..9 the planets with 3 the Earth–Moon barycentre, 10 "Ксена" or, in the
// Earth–Moon mode, the Moon; 11 the Moon of the theories (in the initial data: the Moon about the Earth–Moon
// barycentre), 13 the Earth alone (in the initial data: the Earth about that barycentre).

#include <string>

enum class ElementSet { New0, JPL0, Dox0, JPL2 };

// The masses, G and elements of bodies 1..9 of an element set at Main.JD (the caller has set JD, JDet, JDsr,
// JD0 and kodMoon); with kodMoon = 1 the Moon's elements go to slot 10 (MoonToSlot10), otherwise slot 10
// takes the defaults of "Ксена". JPL2 also takes the positions and velocities of bodies 0..9 (barycentric,
// ecliptic of J2000) from the DE405 record in memory, which must hold JDjpl = JDet (JplLoad); in the
// Earth–Moon mode the Moon's DE405 vector about the Earth is split with SplitMoonRel and PlaceEarthMoon.
// JPL2 closes the DE405 file at its end. `moonMessage` receives the lines of the message that names the
// Moon's theory (empty when none is shown). False when a DE405 evaluation failed (the reader has shown
// its message); what was stored before stays.
bool LoadElementSet(ElementSet set, std::string& moonMessage);

// The Moon's mean longitude, perigee and node (slot 11) reduced to 0..2pi, and the Moon's mass ratio, mass
// and seven orbit parameters copied from slot 11 to slot 10.
void MoonToSlot10();

// The orbit parameters, mass ratio and mass (mSol / km(10)) of "Ксена" (slot 10) when the Moon is not
// modelled.
void SlotTenDefaults();

// Initial data from orbit elements: the masses of every body ("Ксена" mSol / km(10), in the Earth–Moon
// mode the Moon in slot 10), the positions and velocities X0..VZ0 of bodies 0..10 (and the current X..VZ),
// with the Sun at rest at the origin or, with bary3, the centre of mass of the Sun and body 3 there; with
// earthMoon the Earth–Moon mode, split with SplitMoonBary when bary is set, else with SplitMoonRel. Leaves
// kodMoon, kodBary and Ncentr set. False when a mass ratio is 0, an orbit is no ellipse or a value is not a
// finite number; what was stored before stays.
bool InitialDataFromElements(bool bary3, bool earthMoon, bool bary);

// The Earth–Moon split. The Moon's vector is in slot 11 of X0..VZ0; mPl(11) and mPl(13) are set.
// SplitMoonRel: the vector r is the Moon relative to the Earth; the Moon goes to r / (1 + m) and the Earth
// (slot 13) to -r m / (1 + m), m = mPl(11) / mPl(13), so that their centre of mass is the origin, in
// positions and velocities alike. SplitMoonBary: the vector is already about the barycentre; the Earth
// goes to -m times it. False (nothing changed) when mPl(13) is 0.
bool SplitMoonRel();
bool SplitMoonBary();
// Then: the Moon heliocentric in slot 10 (slot 11 + slot 3) and the Earth alone in slot 3 (slot 13 +
// slot 3, slot 3 holding the barycentre before), with mPl(3) = mPl(13) and km(3) = mSol / mPl(13). The
// current state of body 3 keeps the barycentre's values. False (nothing changed) when mPl(13) is 0.
bool PlaceEarthMoon();
