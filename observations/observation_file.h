#pragma once
// An observatory's observation file (Obs/<code><body>_G_<k>.txt, or a run's accepted records
// ..._G_<k>LB.txt / ..._G_<k>L.txt): four header lines, a line with the first and the last year of the data,
// then one observation per line in fixed columns (date and time, right ascension, declination).
// Windows-1251 with CR LF. The file stays open between reads; ReadObsRecord returns the next accepted record.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ObservationFile {
public:
    ObservationFile();
    ~ObservationFile();

    // Opens the file and reads its header: the four lines joined by CR LF into `header`, the years of line 5.
    // False (and closed) when the file is missing or its five header lines cannot be read.
    bool Open(const std::string& path, std::string& header, int32_t& firstYear, int32_t& lastYear);
    // The same over a file's bytes already in memory (Rewind then reads them again from the start).
    bool OpenBytes(std::string_view bytes, std::string& header, int32_t& firstYear, int32_t& lastYear);
    // Opens the same file again and reads past its five header lines; false (and closed) on failure.
    bool Rewind();
    void Close();
    bool IsOpen() const;
    const std::string& path() const { return path_; }

    enum class Result { Accepted, End, Failed, OutOfRange };
    // Reads up to the next accepted record of the year window god0..godEnd for body `body` (0..38) under the
    // criterion "Abs(dL)" (criterionDL) or "dR". Accepted: GodD, MesD, Nday, Hour, DenD, LamB(body) (right
    // ascension, degrees), BetB(body) (declination, degrees), TxtObs and TxtBuf (the record's text) and XJ(1..4)
    // are set. End: the end of the file (lines of blanks only at its end, as after the last line end, are
    // no record), or a record after the last year. Failed: a field that is not a number (a blank line before
    // another line too), a body outside 0..38 or a line that cannot be read (the file stays open: the caller
    // closes it); every shared variable above then holds what it held before the call.
    // OutOfRange: a record of the year window, not marked as one without a time or a right ascension, whose
    // date, time or place cannot be: a month that is not one of the twelve names, a day outside its month in the calendar in use
    // (kodKal), a time or right ascension of 24 hours or more, a minute or second of 60 or more, a negative
    // part, a declination beyond 90 degrees. TxtObs and TxtBuf hold its text, and the next read goes on after
    // it. Such a record is never accepted.
    Result ReadObsRecord(int32_t body, int32_t god0, int32_t godEnd, bool criterionDL);
    // What the last ReadObsRecord read: its record lines (the one it returned and those it passed over, the
    // record after the last year that ended the data too), and why the first one it passed over was: a year
    // before the first, after the last, a record marked as one without a time or a right ascension, a place
    // that the criterion does not compare (a right ascension of 0; under "dR" a declination of 0 or 90).
    enum class Skip { None, BeforeYears, AfterYears, Marked, ZeroPlace };
    int32_t lastRecords() const { return lastRecords_; }
    Skip lastSkip() const { return lastSkip_; }
    // The number (from 1, the header lines counted) of the line that the last ReadObsRecord read last: after
    // Failed, the line that could not be read; 0 before any record was read.
    int64_t lastLine() const { return lastLine_; }

    // The first record of year `from` or later, read from the first record line of the file on a reader of its
    // own: the open file's place and the shared state stay as they are. Found with its year (columns 11-14);
    // NoneLeft when the file was read to its end and no record reaches that year; Unknown when a year that
    // comes before one cannot be read, or the file cannot be read again (the run itself then says so).
    struct FirstRecord {
        enum class Kind { Found, NoneLeft, Unknown } kind = Kind::Unknown;
        int32_t year = 0;
    };
    FirstRecord FirstRecordFrom(int32_t from) const;

private:
    bool ReadHeader(std::string& header, int32_t& firstYear, int32_t& lastYear);
    Result ReadRecords(int32_t body, int32_t god0, int32_t godEnd, bool criterionDL);
    struct Impl;
    std::unique_ptr<Impl> d_;
    std::string path_;
    int64_t nextLine_ = 0;  // the number of the line that the next read of a record starts in
    int64_t lastLine_ = 0;
    int32_t lastRecords_ = 0;
    Skip lastSkip_ = Skip::None;
};
