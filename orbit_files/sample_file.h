#pragma once
// Sample files of orbit parameters, read and rewritten as the whole numbers they store:
//   orbit-measurement file  \Plan<p>\Txt<b>\Orvane<b>Ras<e>.txt, \NEW|\JPL\Orvane<b>Nab.txt
//                           four text lines, line 5 "H  Fix(JD0 * 100)", then records of 8 items:
//                           number, Fix(t * 100), AlfaP, AlfaU, Betta, Eks, Rsr, W0 (each Fix(v * 1e8))
//   dated element points    \Dox\Plan<p>\Orvane<b>Nab.txt, the same header, records of 13 items:
//                           number, Fix(t * 100), Fix(ddT * 100), Ves, AlfaP, AlfaU, Betta, Eks, Rsr, W0
//                           (1e8), AlfaL0 (1e6), dP11, dU11 (1e8)
//
// The file is kept as read: its header lines and, per point, the stored integers. An edit (delete, add,
// replace) changes only the integers it must change and works on times in whole hundredths of a day, so a
// rewrite writes every other number exactly as it was read; what a window does to the values it shows
// (angles reduced into [0, 360), cleared intervals, a column shown in place of another) never reaches the
// file. A rewrite replaces the file through a temporary file: a failed write leaves the old file whole.
// A file read from disk carries the stamp of the bytes read: it is written back only while the file still
// holds them, so that what reached the file since it was read (the records of a newer model run) is never
// replaced by the older copy.
//
// The program ends every record it writes with its line end: a file whose last line has none was cut in
// that line (a number cut short reads as another number), and is not read.
//
// The sample in memory (Stat.ParVyb, dTvyb, ddT, NP1max, Main.JD0, TxtArr(3)) is filled from the kept
// file by FillSampleArrays; SampleView says what the window changes for display.

#include "core/number_text.h"  // ScaledInt: the stored whole numbers
#include "platform/file_stamp.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SampleRecord {
    double t = 0;                  // Fix(t * 100): days after the file's JD0, in hundredths
    double ddT = 0;                // Fix(ddT * 100): the measuring interval (13-item records only)
    std::array<double, 11> col{};  // stored integers of the columns 1..10 (0 unused); 8-item records hold 1..6
};

struct SampleFile {
    bool dox = false;                    // 13-item records (dated element points) instead of 8-item ones
    std::array<std::string, 4> header;   // the four text lines, UTF-8, as read
    double planned = 0;                  // H of line 5 as read (a rewrite writes the count of points)
    double jd0x100 = 0;                  // Fix(JD0 * 100) of line 5
    std::vector<SampleRecord> records;   // points 1..N in file order
    FileStamp stamp;                     // the file as read (not taken for a file parsed from bytes or made)
};

// The scale of a column in the file: 1e8, and 1e6 for AlfaL0 (column 7).
double ColumnScale(int column);

// CutLine: the last line has no line end (and is not blank): the file was cut in its last record.
enum class SampleRead { Ok, CannotOpen, ReadError, CutLine };

// Reads the file at `relative` (below the program's folder) and stamps it. The planned count H of line 5
// only limits the records: one record more is a read error. A read that fails leaves nothing of the file
// in `out` (no header, no record).
SampleRead ReadSampleFile(const std::string& relative, bool dox, SampleFile& out);
// The same reading of a file's bytes already in memory (Ok, ReadError or CutLine). Touches no shared state.
SampleRead ParseSampleFile(std::string_view bytes, bool dox, SampleFile& out);

// Changed: the file read no longer holds what was read (file.stamp), and is left as it is.
enum class SampleWrite { Written, Changed, Failed };
// Writes `file` to `relative`: the header lines, line 5 with the count of points and JD0, the records
// numbered 1..N; then file.stamp is the file as written. Failed when the file cannot be written; the old
// file then stays as it was.
SampleWrite WriteSampleFile(const std::string& relative, SampleFile& file);

// Deletes point n (1..N); deleting point 1 re-bases the times on the earliest remaining point (on
// 2 * JD2000 when none remains). False (and nothing changed) for n outside 1..N.
bool DeleteSamplePoint(SampleFile& file, int n);

// Adding a point at the Julian date `jd` (interval `interval` days) with `value` in column `column`.
// Points with the same date (in hundredths of a day) are listed in `sameDate`; the caller asks the user,
// then calls ReplaceInSamplePoint for each "Yes", or InsertSamplePoint when no point has that date.
std::vector<int> SamePointsAt(const SampleFile& file, double jd);
void ReplaceInSamplePoint(SampleFile& file, int point, int column, double value, double interval);
// Inserts the new point by date and re-bases JD0 on the earliest date; returns its number.
int InsertSamplePoint(SampleFile& file, double jd, int column, double value, double interval);

// What the window shows differently from the file.
struct SampleView {
    int fixAlfaColumn = 0;    // 1, 2 or 7: that angle reduced into [0, 360); 0 none
    int moonW0From = 0;       // 8 or 9: column 6 shows that column; 0 none
    bool clearIntervals = false;  // every ddT shown as 0
};

// The angle reduced into [0, 360) ("Fix(Alfa)"); a negative whole multiple of 360 gives 360.
double FixAlfa(double v);

// Fills the shared sample (Stat.ParVyb, dTvyb, ddT, NP1max, Main.JD0, TxtArr(3)) from `file`, with the
// reduction of `view.fixAlfaColumn` only (the state the listing shows).
void FillSampleArrays(const SampleFile& file, const SampleView& view);
// Applies the rest of `view` (the Moon's column, the cleared intervals) to the shared sample.
void ApplySampleView(const SampleView& view);
// Empties the shared sample (NP1max 0, no point) and forgets the file behind it (LoadedSample()): what a load
// that failed leaves, so that no part of a file that could not be read is taken for a sample.
void EmptySample();

// The file behind the sample in memory, as the last load or edit left it, and its path and view. Every
// window that fills the sample from a file or rewrites it keeps that file here, so that the next edit
// starts from the integers on disk.
struct LoadedSampleFile {
    SampleFile file;  // with the stamp of the file on disk that it is a copy of
    std::string path;
    SampleView view;
};
LoadedSampleFile& LoadedSample();
