#pragma once
// Mass sets: the Sun's mass and the Sun-to-body mass ratios of each parameter set.
//
// Each routine writes mPl(0..11, 13) and km(0..11) and leaves the shared loop counter Nobj2 at 11
// (do not call them inside a loop over Nobj2). mPl(12), the working central mass, is not touched.
// The gravitational constant of the set is set by the loading window, not here.

// New0 (Newcomb's theory): Sun 1.98976e30 kg.
void MassNew0();
// JPL0 and JPL2 (the ratios of the DE405 ephemeris): Sun 1.98892e30 kg.
void MassJPL();
// Dox0 and Dox0+: the JPL ratios with the Sun 1.98976e30 kg and an Earth-to-Moon ratio of 81.3.
void MassDox0();
