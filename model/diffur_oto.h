#pragma once
// The right-hand side of the first post-Newtonian model ("ОТО"): each body gets the sum, over every
// other body, of the post-Newtonian two-body acceleration in harmonic coordinates (the
// Einstein-Infeld-Hoffmann terms of the pair, without the potentials of third bodies), with the speed
// of light replaced by the gravity speed Vgr. Instantaneous positions and velocities of the stage; the
// retardation, the gravity-pressure laws and the exponent PowR play no part.
//
// Same protocol as Diffur: reads Main.Yint, mPl, PairOn(source, receiver), gamma and Vgr (never 0 here:
// the run set-up refuses it); writes X .. VZ of bodies 0..10, DXrel, DYrel, DZrel, RoRel, Rik and
// FXik, FYik, FZik as the ACCELERATION (m/s^2) that source i gives receiver k, and Fint.
void DiffurOTO();
