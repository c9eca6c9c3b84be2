#pragma once
// The centre of mass of the included bodies and the Sun's balancing velocity, on the initial data in Main.
// A body counts when its switch ObjOn(i) is 1; bodies 0..Nobj_max.

// The centre of mass of the included bodies' initial positions into X(14), Y(14), Z(14), their total mass
// into mSum. False, with nothing stored, when the total mass is 0 or a value is not a finite number.
bool FindCentreOfMass();

// The centre of mass as above, then every body's initial and current position (included or not) moved
// by it, so that the centre lies at the origin; X(14), Y(14), Z(14) become 0. Velocities stay. False, with
// nothing moved, when the centre cannot be found.
bool CentreOfMassToOrigin();

// The Sun's initial and current velocity such that the included bodies 1..Nobj_max and the Sun have no
// total momentum; the Sun's own switch plays no part. False, with nothing changed, when the Sun's mass is
// 0 or a value is not a finite number.
bool SunVelocityFromPlanets();
