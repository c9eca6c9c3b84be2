#pragma once
// The ephemeris simulators: in the "имитатор" mode the run loop takes the positions and velocities of
// the bodies at the model date from an element theory or from the DE405 files in place of the
// Runge-Kutta step (its simulatorStep hook); everything else of the loop runs as in the model.
//
// New0, JPL0 (kodJPL2 = 0): the Sun at rest at the origin, bodies 1..9 from their elements at Main.JD
//   (ElemNew0 or ElemJPL0, ElemToPos, ElemToVel): heliocentric, in the ecliptic of the theory.
// JPL2 (kodJPL2 = 1): the DE405 record that holds JDjpl (frame 1: barycentric, ecliptic of J2000, m and
//   m/s). Positions of bodies 0..10 are cleared first (velocities are not); then the Sun, the Earth-Moon
//   barycentre and the chosen body Nvyb when it is below 10, or, in the Earth-Moon mode with Nvyb = 10,
//   the Moon relative to the Earth into slot 11 and the Moon at that offset from the barycentre into
//   slot 10; with "dEsys, dMsys, %" ticked bodies 0..9 (and the Moon as above), so that the energy and
//   momentum sums have every body.
//
// Reading on: when JDjpl has gone past the end of the record in memory, the next records are read from
//   the open file until one holds the date; after the last record of a file (NrecFile, 229 or 230) the
//   file of the next twenty years is opened, and its first record, which repeats the last one of the
//   file before, is passed over. Reading goes forward only: a backward run that leaves the record of its
//   start date stops with the evaluation message ("Ошибка чтения файлов JPL"), and a date beyond the
//   files (or a missing or short file) stops it with "В файлах DE405 нет такой даты".

// One simulator step at the model date. `new0` chooses New0 over JPL0 (read only when kodJPL2 = 0);
// `energy` is "dEsys, dMsys, %". Returns false when the run must end at once: a DE405 record or evaluation
// that failed (with the reader's message), the user's stop (kodStop = 1) asked for before a DE405 step, or an
// element set that gives no ellipse (with "Ошибка решения уравнений").
bool SimulatorStep(bool new0, bool energy);
