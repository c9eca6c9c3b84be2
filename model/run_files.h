#pragma once
// The files of a model run, below the program's folder (CP1251, CR LF):
//   orbit-measurement file  Main.PathRas  \Plan<p>\Txt<o>\Orvane<o>Ras<e>.txt (or a simulator's
//                           \NEW|\JPL\Orvane<o>Nab.txt): a five-line header, then one record per apsis
//                           passage (or per output interval with the energy and momentum percentages)
//   test-series file        Main.PathRas  \Dat\NabPlan<k>.txt: the plan's header, one response per run
//   coordinate file         Main.PathFile \Dat\Orvane<o>XYZ<e>.txt: a five-line header, then one line per
//                           output interval
// Each write opens the file, writes and closes it: a header creates (or empties) the file, a record is
// appended. Every writer returns an empty text when the file was written, else the message that names the
// file and, where the file system stands in the way, why it cannot be written (platform/file_messages.h:
// "Не могу записать файл \Dat\...", then the reason); otherwise "Не могу найти файл \Dat\..." when it
// cannot be opened, "Ошибка записи в файл \Dat\..." when the writing fails. The run then stops with it.
//
// Numbers joined into header texts are written in the general form with the decimal comma; items of the
// header's last line and of the orbit records are whole numbers in 14-column zones.

#include "model/orbit_measure.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The header texts, line by line (without line ends). `today` is the date written into the first line.
std::vector<std::string> OrbitHeaderLines(const std::string& today, bool energyMode);
std::vector<std::string> NabPlanHeaderLines(bool roto);
std::vector<std::string> XyzHeaderLines(const std::string& today);

// The files that a start of the model window writes, below the program's folder as the messages show them:
// the orbit-measurement file of plan numPlan, object objectJ and experiment nfile, the test series' file of
// an nf-factor plan, and the coordinate file.
std::string OrbitFilePath(int32_t numPlan, int32_t objectJ, int32_t nfile);
std::string NabPlanFilePath(int32_t nf);
std::string XyzFilePath(int32_t objectJ, int32_t nfile);
// The message of the first of `files` that cannot be written where it stands (a folder or a device in its
// place, its folder missing, no right to write: WriteObstacle, platform/file_messages.h), as a failed write
// of it says it; empty when each can be. An empty name stands for a file the start does not write. A start
// asks it before it writes any of them, so that a start refused for one file leaves the others as they were.
std::string RunFilesObstacle(const std::vector<std::string>& files);

// The header writers of the run's start: the orbit-measurement and test-series headers go to PathRas, the
// coordinate header to PathFile.
std::string WriteOrbitHeader(const std::string& today, bool energyMode);
std::string WriteNabPlanHeader(bool roto);
std::string WriteXyzHeader(const std::string& today);

// The whole-turn longitude of a measured longitude `measured` (degrees 0..360) on the turn nearest to the
// reference `reference` (degrees, any number of turns) across the 0/360 line.
double WholeTurns(double reference, double measured);

// The eight items of an orbit record: Nobor, days since the start x 100, the perihelion and node
// longitudes with whole turns (against the JPL0 elements of the body at the record's date), the
// inclination and the eccentricity (x 10^8), the semi-axis in units of 10 m and the mean motion in radians
// per century x 10^8. In the energy mode items 3..5 carry the changes of energy, momentum and kinetic
// energy in percent (x 10^8) and items 6..8 are 0. Changes nothing in the shared state.
using OrbitRecordItems = std::array<double, 8>;
OrbitRecordItems OrbitRecordLine(const OrbitRecord& r, bool energyMode);

// Appends one orbit record to PathRas.
std::string WriteOrbitRecord(const OrbitRecord& r, bool energyMode);

// Appends the response of test run Nexp to PathRas: Nexp and Fix(MK x Yexp(Nexp)).
std::string WriteNabPlanRecord();

// Appends one coordinate line to PathFile.
std::string WriteXyzRecord();
