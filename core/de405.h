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
// layout, or a file that ends before a record holds the date give "В файлах DE405 нет такой даты" (title
// "Orvane7m") and leave no file open and no record in memory (a date outside 1600..2200 leaves both as they
// were). JplEval refuses a body without layout and a date outside the record in memory with "Ошибка чтения
// файлов JPL" (title "Orvane7"). Every routine that can fail returns how it ended, and its caller decides
// whether its run goes on; none of them touches the user's stop flag Main.kodStop.
//
// The file at fault is named: every message about a failed reading (the reader's own, and that of a window
// that shows it later, JplWithMissingFile) gets one more line with the file and what puts it right. A file
// that is not there: "Нет файла \JPL\ascp<yyyy>.405: " and, for the years that scripts/setup-jpl.sh
// converts (1960..2040), the command that writes them, for the others JPL's own file put into the JPL
// folder. A file that is there but fails before its last record (it ends early, holds an unreadable item
// or breaks the layout), whose first record does not hold the first date of its twenty years (the file of
// another year under its name), whose records do not reach the date, or whose content differs from its
// recorded checksum (below): "Файл \JPL\ascp<yyyy>.405 повреждён: " and the same remedy, with the damaged
// file removed first (the set-up script leaves files that are there).
//
// Whole files: JplFileWhole checks a file without reading it all: its records are of one length (as in the
// converted files and JPL's own), the file is a whole number of them, as many as the file of its year holds
// (229 or 230), and its first and last records, read as every record is, hold the first date of its twenty
// years and the first date after them. JplHeaderWhole checks header.405: it starts as JPL's header starts
// ("KSIZE=") and holds the group that ends it ("GROUP   1070").
//
// Checksums: the set-up script records the CRC-32 of every file it writes (header.405 and the converted ascp
// files) in the JPL folder's de405.sfv, a text file of lines "<file name> <8 hex digits>" (the common SFV
// form, ';' starting a comment), and keeps the lines of the files it leaves. A file with a line there is
// damaged when its content has another CRC-32: digits changed in place leave its size and its first and last
// records as they were. The reader checks the record each time it opens a file (JplOpenFile, JplLoad,
// reading on into the next file), and so does the start of the program for every DE405 file of its JPL
// folder (JplFileSound); a file without a line (JPL's own files put in by hand) is judged by its form alone.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The file number the reader shows in Main.NfileJPL.
inline constexpr int16_t JplFileNumber = 1;
// The numbers of a record (Main.NcoefJPL as the start-up sets it).
inline constexpr int16_t JplNumbersPerRecord = 1020;
// The reader's message for a date that the installed files do not hold, and its title.
inline constexpr const char* JplNoDateText = "В файлах DE405 нет такой даты";
inline constexpr const char* JplNoDateTitle = "Orvane7m";

// The folder that holds header.405 and the ascp files: the program folder's JPL (set at start-up).
void SetJplFolder(const std::filesystem::path& folder);
const std::filesystem::path& JplFolder();
// The set-up script that writes the converted files (setup-jpl.sh among the program's shared files), as the
// line about a missing file names it; until it is set, scripts/setup-jpl.sh of the source tree.
void SetJplSetUpScript(const std::filesystem::path& script);

// `text` with, when the reader's last attempt to read a file (JplLoad, JplTryLoad, JplOpenFile,
// JplReadRecord, JplReadOn) found it missing or damaged, one more line that names it and what puts it right
// (above). The file is told once: the next call has nothing to add, nor has any call after a later attempt.
std::string JplWithMissingFile(std::string text);

// Whether the reader has a file for `year` (1600, 1620, ..., 2180), and whether it is one that
// scripts/setup-jpl.sh writes (1960..2040).
bool JplIsFileYear(int32_t year);
bool JplIsConvertedYear(int32_t year);

// Whether `file`, the DE405 file of `year`, is whole (above). Reads its first and last records only; changes
// nothing of the reader's state.
bool JplFileWhole(const std::filesystem::path& file, int32_t year);
// Whether `file` is a whole header.405 (above).
bool JplHeaderWhole(const std::filesystem::path& file);

// The record of checksums in a JPL folder, and the CRC-32 it holds (that of zlib and of SFV files:
// polynomial 0xEDB88320, reflected, starting from and ending with all bits inverted), continued from the
// checksum `crc` of the bytes before.
inline constexpr const char* JplChecksumsName = "de405.sfv";
uint32_t JplCrc32(std::string_view bytes, uint32_t crc = 0);
// Whether the DE405 file `name` of `folder` (header.405 or ascp<yyyy>.405 of a year that has a file) is sound
// as the start of the program judges it: by its checksum when the record has a line for it, else whole
// (JplHeaderWhole, JplFileWhole). Changes nothing of the reader's state.
bool JplFileSound(const std::filesystem::path& folder, const std::string& name);

// Opens the file that covers Main.JD and reads it up to the record that holds the date (a date on the
// boundary of two records or two files is taken from the later one). Sets JDjpl := JD, GodJPL, NrecFile,
// NfileJPL, kodFile, RecJPL, NrecJPL, Nscr, JDbeg, JDend and leaves Main.Nobj = NcoefJPL + 1. The file stays
// open just after that record. A date outside 1600..2200 changes nothing but JDjpl (NoDate); a file that is
// missing or damaged gives ReadFailed. Every failure shows the date message (with the file named). Closes a
// file that a caller left open.
enum class JplLoadResult { Loaded, NoDate, ReadFailed };
[[nodiscard]] JplLoadResult JplLoad();

// JplLoad for a caller that shows the message of a missing or damaged file later (JplNoDateText with
// JplWithMissingFile, after it has put the reader back): ReadFailed comes with no message; a date that no
// file holds gives the date message as JplLoad does (NoDate). After either failure no file is open; after
// ReadFailed no record is in memory.
[[nodiscard]] JplLoadResult JplTryLoad();

// Position and velocity of the program's body (0 the Sun, 1..9 the planets with 3 the Earth-Moon barycentre,
// 10 and 11 the Moon relative to the Earth) at Main.JDjpl from the record in memory. Stores the raw sums in
// Stat.XJ..VZJ at the DE405 item and, for frame 0 (AU, AU/day, equator of J2000) or frame 1 (m, m/s, ecliptic
// of J2000), the body's X..VZ. Another frame changes only XJ..VZJ. Allocates nothing. False, with the
// evaluation's message and no body changed, when the body has no layout, the date is not inside the record in
// memory or a value is not a finite number.
[[nodiscard]] bool JplEval(int32_t body, int16_t frame);

// Reading on (the model's replay and the sky simulator): makes the record in memory the one that holds `jd`
// (JDjpl := jd). A date in the record in memory changes nothing else. A later date in the open file or in the
// next one is reached by reading on record by record: after the last record of a file (NrecJPL = NrecFile)
// the file of the next twenty years is opened (GodJPL += 20, NrecFile of that year), and a record that starts
// where the one before started (the first record of a file repeats the last of the one before) is passed
// over; JDbeg and JDend are those of the record reached. Any other date (further on, before the record in
// memory, or with no file open) is loaded as JplLoad loads it. False, with the reader's message (the file at
// fault named), when no installed file holds the date or its file cannot be read; no record is in memory then
// (a date outside 1600..2200 leaves the record and the file as they were).
[[nodiscard]] bool JplReadOn(double jd);

// The steps of reading on, for a caller that puts the reader back where another left it:
// Opens ascp<GodJPL>.405 (closing the file open before) with NfileJPL := JplFileNumber, kodFile 0 then 10.
// Returns false, with the date message, when GodJPL names no file or the file is missing.
[[nodiscard]] bool JplOpenFile();
// Reads the next record of the open file into RecJPL(1..NcoefJPL), NrecJPL and Nscr (JDbeg and JDend are
// the caller's to set). Returns false, with the date message, when no file is open or the file ends early,
// holds an unreadable item or breaks the record layout; the file is then closed and no record is in memory.
[[nodiscard]] bool JplReadRecord();

// The same reading over a file's bytes already in memory, which the caller keeps alive while they are
// read: JplOpenBytes takes them as the open file (kodFile 10, no record read yet), and JplReadToDate reads
// records from it up to the one that holds Main.JDjpl, as JplLoad does after opening. JplReadToDate returns
// false with the failures of JplLoad (the date message, nothing open, no record in memory).
void JplOpenBytes(std::string_view bytes);
[[nodiscard]] bool JplReadToDate();

// Closes the DE405 file if one is open; kodFile := 0 where it was 10 (another window's code stays).
// The record in memory stays.
void JplClose();
bool JplFileIsOpen();
