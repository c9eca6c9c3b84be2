#pragma once
// The JPL DE405 ephemeris in its published ASCII form: the choice of the 20-year file, the reading of
// its records and the Chebyshev evaluation of one body.
//
// Files: <JPL folder>/ascp<year>.405, one per 20 years from 1600 to 2180. A record is a line with two
// integers (record number, coefficient count) and then Main.NcoefJPL = 1020 numbers (1 start JD, 2 end JD,
// 3..1018 the coefficients, 2 of padding), read as whitespace-separated items; "D" is accepted as the
// exponent letter.
//
// State: the record in memory is Stat.RecJPL with Main.JDbeg/JDend; the open file, its year, record count
// and the number of the record read last are Main.GodJPL, NrecFile, NrecJPL. Whether a file is open is the
// reader's own knowledge (JplFileIsOpen); Main.kodFile mirrors it (10 while open, 0 after JplClose), but
// other windows use kodFile for their own codes too, so nothing here relies on it. The file itself belongs
// to the reader: Main.NfileJPL only shows JplFileNumber while one is open; close it with JplClose().
//
// The layout tables Main.IptJPL, NcJPL, DdJPL (DE405 items 1..11) and NcoefJPL come from the startup load.
//
// Every record is checked against this layout: its header line holds its number (1, 2, ... in the file)
// and the count NcoefJPL - 2, and its numbers stand three to a line, so a record with a number missing or
// added is a reading failure, never a shifted set of coefficients.
//
// Failures: a date that no file holds, a missing file, an unreadable number, a record that breaks the
// layout, or a file that ends before a record holds the date give "В файлах DE405 нет такой даты" (title "Orvane7m") and Main.kodStop = 1, and
// leave no file open and no record in memory (a date outside 1600..2200 leaves both as they were). JplEval refuses a body without layout and a date outside the
// record in memory with "Ошибка чтения файлов JPL" (title "Orvane7") and kodStop = 1.
//
// A file that is not there is named: every message about a failed reading (the reader's own, and that of
// a window that names the failure in its own words, JplWithMissingFile) gets one more line with the file
// and what puts it in place: for the years that scripts/setup-jpl.sh converts (1960..2040) the command
// that writes them, for the others JPL's own file put into the JPL folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The file number the reader shows in Main.NfileJPL.
inline constexpr int16_t JplFileNumber = 1;

// The folder that holds header.405 and the ascp files: the program folder's JPL (set at start-up).
void SetJplFolder(const std::filesystem::path& folder);
const std::filesystem::path& JplFolder();
// The set-up script that writes the converted files (setup-jpl.sh among the program's shared files), as the
// line about a missing file names it; until it is set, scripts/setup-jpl.sh of the source tree.
void SetJplSetUpScript(const std::filesystem::path& script);

// `text` with, when the reader's last attempt to open a file (JplLoad, JplTryLoad, JplOpenFile) did not
// find it, one more line: "Нет файла \JPL\ascp<yyyy>.405: " and what puts the file in place. The missing
// file is told once: the next call has nothing to add, nor has any call after a later attempt.
std::string JplWithMissingFile(std::string text);

// Opens the file that covers Main.JD and reads it up to the record that holds the date (a date on the
// boundary of two records or two files is taken from the later one). Sets JDjpl := JD, GodJPL, NrecFile,
// NfileJPL, kodFile, RecJPL, NrecJPL, Nscr, JDbeg, JDend and leaves Main.Nobj = NcoefJPL + 1. The file stays
// open just after that record. A date outside 1600..2200 changes nothing but JDjpl and kodStop. Closes a file
// that a caller left open.
void JplLoad();

// JplLoad for a caller that names a failed read in its own words. A date that no file holds gives the
// date message and kodStop = 1 as JplLoad does (NoDate); a missing file, an unreadable number, a broken
// record or a file that ends before the date give ReadFailed with no message and kodStop unchanged. After
// either failure no file is open; after ReadFailed no record is in memory.
enum class JplLoadResult { Loaded, NoDate, ReadFailed };
JplLoadResult JplTryLoad();

// Position and velocity of the program's body (0 the Sun, 1..9 the planets with 3 the Earth-Moon barycentre,
// 10 and 11 the Moon relative to the Earth) at Main.JDjpl from the record in memory. Stores the raw sums in
// Stat.XJ..VZJ at the DE405 item and, for frame 0 (AU, AU/day, equator of J2000) or frame 1 (m, m/s, ecliptic
// of J2000), the body's X..VZ. Another frame changes only XJ..VZJ. Allocates nothing.
void JplEval(int32_t body, int16_t frame);

// Reading on (the model's replay and the sky simulator):
// Opens ascp<GodJPL>.405 (closing the file open before) with NfileJPL := JplFileNumber, kodFile 0 then 10.
// Returns false, with the date message and kodStop = 1, when GodJPL names no file or the file is missing.
bool JplOpenFile();
// Reads the next record of the open file into RecJPL(1..NcoefJPL), NrecJPL and Nscr (JDbeg and JDend are
// the caller's to set). Returns false, with the date message and kodStop = 1, when no file is open or the
// file ends early, holds an unreadable item or breaks the record layout; the file is then closed and no
// record is in memory.
bool JplReadRecord();
// JplReadRecord for a caller that names a failed read in its own words: no message, kodStop unchanged.
bool JplTryReadRecord();

// The same reading over a file's bytes already in memory, which the caller keeps alive while they are
// read: JplOpenBytes takes them as the open file (kodFile 10, no record read yet), and JplReadToDate reads
// records from it up to the one that holds Main.JDjpl, as JplLoad does after opening. JplReadToDate returns
// false with the failures of JplLoad (the date message, kodStop = 1, nothing open, no record in memory).
void JplOpenBytes(std::string_view bytes);
bool JplReadToDate();

// Closes the DE405 file if one is open; kodFile := 0 where it was 10 (another window's code stays).
// The record in memory stays.
void JplClose();
bool JplFileIsOpen();
