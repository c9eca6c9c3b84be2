#pragma once
// The two reports of the sky simulator in the program's Dat folder, behind an interface without Qt:
//
// TimeYerFile  (Dat/TimeYer_data.txt)  the Sun at every step near an equinox or solstice point, carried
//              directly from the ecliptic to the horizon and back again, the two results side by side.
// ParamDataFile (Dat/Param_data.txt)   the topocentric right ascension and declination of the Sun and of the
//              observed body at every step at which their discs overlap on the sky.
//
// Both are Windows-1251 with CR LF line ends (platform/text_file.h). "Начать" creates each file anew with
// its header; the loop appends one record per qualifying step, opening, appending and closing the file, so
// every record is on disk when its step ends. Appending to a missing file creates it without a header.
// Every writer returns false when its file cannot be written; the caller reports it.

#include <cstdint>
#include <string>

// The header of the TimeYerFile for the chosen theory or table: the one text printed ("\n" between lines;
// with the line end of its print it makes seven lines, the first and the last empty). "Начать" keeps it in
// the shared text buffer.
std::string TimeYerHeaderText(const std::string& nameTab);
// The two texts of the ParamDataFile header, each printed between empty lines (six lines in all).
std::string ParamHeaderText1(int32_t body, const std::string& nameTab);
std::string ParamHeaderText2();

// The values of one TimeYerFile record: the direct chain and the inverse one, degrees.
struct TimeYerValues {
    std::string ltet2;   // "LTet2=hh:mm:ss", the observer's local time by ET2
    std::string dmy;     // "DMY= dd.mm.yyyy", the observer's local date by ET2
    double jdut = 0;
    double lonEcl = 0, lonEclBack = 0;  // geocentric ecliptic longitude of date: slot 16, slot 21
    double raGeo = 0, raGeoBack = 0;    // geocentric right ascension with nutation: slot 17, slot 20
    double decGeo = 0, decGeoBack = 0;  // geocentric declination: slot 17, slot 20
    double raTopo = 0, raTopoBack = 0;  // topocentric right ascension: slot 18, slot 19
    double decTopo = 0, decTopoBack = 0;
    double azim = 0, azimBack = 0;      // the Sun's azimuth, and the one the inverse chain starts from
    double hgt = 0, hgtBack = 0;        // the Sun's altitude, and the one the inverse chain starts from
};
// The same from the shared state as the step leaves it: TxtArr(2), TxtArr(4), JDut, LamB/BetB of slots 16
// to 21; the azimuths and altitudes are the window's (slots 0 and 18).
TimeYerValues TimeYerValuesFromState(double azim0, double azim18, double hgt0, double hgt18);
// The record line (without its line end): the values in their leading-zero patterns, the decimal comma,
// a minus sign before the pattern of a negative value.
std::string TimeYerRecordText(const TimeYerValues& v);

// The seven whole numbers of one ParamDataFile record: the day with its fraction, the month and the year
// of the date, the right ascension and declination of the Sun and of the body in degrees, each × 1000 and
// cut toward zero. A right ascension below 0 (kept so near 360 for drawing) is counted from 0 to 360.
struct ParamRecord {
    double values[7];
};
ParamRecord MakeParamRecord(double day, int32_t month, int32_t year, double raSun, double decSun, double raBody,
                            double decBody);
// The record as its line is printed (seven numbers in 14-column zones, without the line end).
std::string ParamRecordText(const ParamRecord& r);

// The files below the program's folder (full paths in UTF-8).
std::string TimeYerFilePath();
std::string ParamDataFilePath();

// Create the file anew with its header (the header text of the TimeYerFile is also returned in `text`).
bool WriteTimeYerHeader(const std::string& path, const std::string& nameTab, std::string& text);
bool WriteParamHeader(const std::string& path, int32_t body, const std::string& nameTab);
// Append one record.
bool AppendTimeYerRecord(const std::string& path, const TimeYerValues& v);
bool AppendParamRecord(const std::string& path, const ParamRecord& r);
