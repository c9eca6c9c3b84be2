#pragma once
// The report files of a reduction run and the texts of its boxes, behind an interface without Qt.
//
// GoodFile     the accepted observation records: the four header lines of the observation file, a line
//              with the start and end years of the run, then one record per line exactly as read.
// BadDataFile  the rejected epochs: a six-line header, then day, month, year, dL", dB", dR (thousand km);
//              an observation record whose date, time or place cannot be, exactly as read.
// RasDataFile  the trace of every stage of the position computation, for checking the chain by hand.
// StatFile     the histogram of the deviations with the mean deviations of the run.
// All are Windows-1251 with CR LF line ends, items in 14-column print zones, numbers with the decimal
// comma. Paths are full paths in UTF-8, built by the window from the program's folder.
//
// The lines of the RasDataFile are gathered while an epoch is computed and appended to the file by
// Flush() once per epoch (and on every way out of a run), so a stopped or failed run leaves the file
// complete up to its last epoch without opening it for every line.

#include <array>
#include <cstdint>
#include <string>

// x in a leading-zero pattern such as "000.000000000", "00.00", "0000" (the decimal comma, rounded to
// the pattern's decimals, a minus sign before a negative value).
std::string FormatPattern(double x, const char* pattern);

// The date and time of an epoch as "Text58" shows it: "hh:mm - dd.mm.<year> года н.э." (for a year
// below 1 "до н.э." with the year |year| + 1).
std::string EpochText(double hours, double minutes, double day, int32_t month, int32_t year);
// The date and hours that a historical table was given (`hour` and `day`, `month`, `year` in the table's
// calendar, the observer's local time), as the line of a failed evaluation's message (TableFailureText):
// "эпоха " and the date as EpochText writes it, the hours and minutes cut toward zero.
std::string TableEpochText(double hour, double day, int32_t month, int32_t year);

class ReportFiles {
public:
    // The paths of the files that the last start of a run created; empty for a file it did not create.
    std::string goodPath, badPath, rasPath;

    // Create a file anew (replacing an older one) with its header and remember its path; false when it
    // cannot be written (the path stays empty then).
    bool CreateGood(const std::string& path, const std::string& header, int32_t god0, int32_t godEnd);
    bool CreateBad(const std::string& path, int32_t body, const std::string& nameTab);
    bool CreateRas(const std::string& path, int32_t body, const std::string& nameTab);
    void Forget();

    // One line appended to a file that this start created; true (and nothing written) when it did not. An
    // append that fails (false) leaves the file as it was before it: its last line is a whole one.
    bool AppendGood(const std::string& record) const;
    bool AppendBad(double denD, int32_t mesD, int32_t godD, double dL, double dB, double dR);
    // A record that is not compared (its date, time or place cannot be) into the BadDataFile as read.
    bool AppendBadRecord(const std::string& record);
    // The lines appended to the BadDataFile since it was created.
    int32_t badLines() const { return badLines_; }

    // A trace line and the observation line (followed by an empty line), gathered for Flush().
    void Trace(double lam, double bet, double denD, int32_t mesD, int32_t godD, double jd, const char* label);
    void Observation(double lam, double bet, double denD, int32_t mesD, int32_t godD, double jd);
    // Appends the gathered lines to the RasDataFile; false when the file cannot be written.
    bool Flush();

private:
    std::string rasLines_;  // UTF-8 lines, each ended by "\n"
    int32_t badLines_ = 0;
};

// The histogram of a run: edges HistEdge(0..59), counts HistCount(0..60) (cells 1..19 |dL| in degrees,
// 21..39 |dB| in degrees, 41..59 dR in thousand km).
struct Histogram {
    std::array<double, 60> HistEdge{};
    std::array<double, 61> HistCount{};
    bool built = false;  // prepared by some start since the window was loaded

    // Edges for the dR threshold ra (thousand km) and every count 0.
    void Prepare(double ra);
    // Counts one epoch (strict comparisons: a value on an edge is counted nowhere).
    void Count(double dL, double dB, double dR);
};

// The text of the StatFile (lines joined by "\n", no final line end); false when it cannot be computed:
// no histogram built or no accepted epoch (nobor <= 0).
bool StatFileText(const Histogram& h, const std::string& nameTab, int32_t body, int32_t nobor, double edLabs,
                  double edBabs, double eY, std::string& text);
// Writes the text with one line end after it, replacing the file; false on failure.
bool WriteStatFile(const std::string& path, const std::string& text);
