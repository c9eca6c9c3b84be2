#pragma once
// The drift files: secular drifts per century in display units, stored as Fix(10^6 * drift).
//   NabDriftFile  <F>\OrvaneNab.dat (F = \NEW, \JPL, \Dox): a title, the column titles, then one row of
//                 seven items per body 1..11 (the row number, the drifts of AlfaP, AlfaU, Betta, Eks,
//                 Rsr, W) from Stat.dNab100
//   RasDriftFile  \Plan<p>\Orvane<b>Ras.dat: a title, the number N of experiments, the column titles,
//                 then one row per experiment 1..N from Stat.dRas100(b, ., e)
// Writers replace the file through a temporary file (a failure leaves the old one whole).
// A read that fails leaves nothing of the file behind: the content holds nothing of it and nothing is
// stored. A read of the file stamps it (FileStamp): the window that rewrites the file from the drifts it
// read checks the stamp first.

#include "platform/file_stamp.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

std::string NabDriftPath(const std::string& folder);  // folder "\NEW", "\JPL" or "\Dox"
std::string RasDriftPath(int plan, int body);

struct DriftRow {
    double number = 0;              // the row number as read
    std::array<double, 7> drift{};  // 1..6, display units
};

enum class DriftRead { Ok, CannotOpen, ReadError };

struct NabDriftContent {
    std::string title, columns;
    std::vector<DriftRow> rows;  // the 11 rows
    FileStamp stamp;             // the file as read by ReadNabDriftFile
};
// Reads the file and, when it is read whole, stores each row into dNab100 by its position 1..11.
DriftRead ReadNabDriftFile(const std::string& folder, NabDriftContent& out);
// The reading of a file's bytes already in memory, into `out` only (Ok or ReadError). StoreNabDriftRows
// then stores the rows, as the read of the file does.
DriftRead ParseNabDriftFile(std::string_view bytes, NabDriftContent& out);
void StoreNabDriftRows(const NabDriftContent& c);
bool WriteNabDriftFile(const std::string& folder);

struct RasDriftContent {
    std::string title, columns;
    int count = 0;               // N of line 2
    bool countRead = false;      // line 2 was read as a count of 0..kMaxRun
    std::vector<DriftRow> rows;
    FileStamp stamp;             // the file as read by ReadRasDriftFile
};
// Reads the file; when it is read whole, stores N into Stat.Nplan and each row into dRas100(body, ., e).
DriftRead ReadRasDriftFile(int plan, int body, RasDriftContent& out);
// The reading of a file's bytes already in memory, into `out` only; StoreRasDriftRows then stores N (when it
// was read) and the rows for body 1..11, as the read of the file does.
DriftRead ParseRasDriftFile(std::string_view bytes, RasDriftContent& out);
void StoreRasDriftRows(int body, const RasDriftContent& c);
bool WriteRasDriftFile(int plan, int body);

// The error of the drift dRas100(body, k, e) as the trend fit that stored it gave it (Stat.dRas100Fit), while
// dRas100 holds that drift to the drift file's resolution (1e-6: read back from the file it wrote, it is
// the same drift); 0 where it is unknown (a drift typed, read from another file, or never fitted).
double RasDriftError(int body, int k, int e);

// The listing line of a row: "   1    dAlfaP  = 4,5000     dAlfaU  = ...", each drift rounded to four
// decimals (FixedTextQ); `ras` shows Betta of RasDriftFile with four decimals, of NabDriftFile with five.
std::string DriftRowText(const DriftRow& row, bool ras);
