#pragma once
// The object data file \Dat\Orvane<N>.dat: one complete parameter set of the bodies 0..10 under a number N
// (the start date, the Sun's mass, G, the astronomical unit, and per body its seven orbit parameters, its
// position, its velocity and its mass ratio). Every number in it is a scaled integer, so the file does not
// depend on the decimal separator.
//
// Layout (15 lines, Windows-1251, CR LF; items in 14-column print zones: each item starts at the first zone
// start, columns 1, 15, 29, ..., that lies beyond the end of the item before it):
//   1   Fix(day * 1000), month, year in the print form (" 1500 "), then in the fourth zone the text kLine1Text
//   2   kLine2Text
//   3   Fix(mSol / 1e25), Fix(gamma * 1e16), Fix(Lae) as bare digits
//   4   kLine4Text, the column header
//   5.. one line per body 0..10: the body number "00".."10" and 14 scaled items as bare digits:
//       Fix(MK AlfaL kUgol), round(Fix(R0sr) / 1000), Fix(MK W0sr sekG), Fix(MK Eks0), Fix(MK Betta0 kUgol),
//       Fix(MK AlfaP0 kUgol), Fix(MK AlfaU0 kUgol), Fix(X / 1000), round(Fix(Y) / 1000), Fix(Z / 1000),
//       Fix(MK VX), Fix(MK VY), Fix(MK VZ), Fix(MK km)   (round: to the nearest integer, halves away from 0)
// The precision kept is 1e-6 degree, 1e-6 in eccentricity and mass ratio, 1e-6 rad per Julian year, 1 km,
// 1e-6 m/s, 1e-3 day, 1e25 kg, 1e-16 in G and 1 m in the astronomical unit.
//
// This file holds the format only: the items from the shared state and back, the text of the lines and
// the reading of a file's text. Opening, writing (through a temporary file renamed over the old one) and
// the messages belong to the startup window.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kObjectDataBodies = 11;  // bodies 0..Nobj_max (10)
inline constexpr int kObjectDataItems = 15;   // items of a body line

inline constexpr const char* kObjectDataLine1Text =
    "               MK=1 000 000         kUgol=180 град/pi       sekG = 31557600 сек";
inline constexpr const char* kObjectDataLine2Text = "mSol / 10^25____gamma * 10^16____Lae";
inline constexpr const char* kObjectDataLine4Text =
    "№ объкта_MK * AlfaL * kUgol__R0sr / 1000__MK * W0sr * sekG__MK * Eks0__MK * Betta0 * kUgol__"
    "MK * AlfaP0 * kUgol__MK * AlfaU0 * kUgol__X / 1000__Y / 1000__Z / 1000__MK * VX___MK * VY___MK * VZ_____MK * km";

// The scaled items of one file, as written and as read.
struct ObjectData {
    double day1000 = 0;  // the start day with its fraction, times 1000, cut toward zero
    int32_t month = 0;
    int32_t year = 0;
    double mSol25 = 0;    // Fix(mSol / 1e25)
    double gamma16 = 0;   // Fix(gamma * 1e16)
    double lae = 0;       // Fix(Lae), metres
    std::array<std::array<double, kObjectDataItems>, kObjectDataBodies> body{};  // [i][k]: item k + 1 of body i
};

// The items of the shared state (Main: mSol, gamma, Lae, MK, kUgol, sekG, the element arrays, the current
// X..VZ and km of bodies 0..10) with the given start date. False when an item cannot be written as a whole
// number of at most 18 digits (a value that is not finite or too large); `out` is then incomplete.
bool ObjectDataFromState(double day, int32_t month, int32_t year, ObjectData& out);

// The 15 lines of the file, without line ends (UTF-8).
std::vector<std::string> ObjectDataLines(const ObjectData& data);

// Reads a file's whole text (its bytes; the text lines are skipped, so their code page does not matter):
// line 1's three numbers, line 3's three, and 11 body lines of 15 numbers each, items separated by blanks.
// False, with `out` incomplete, for a file that ends early, an item that is not a number (or a month, year
// or body number that is not a 32-bit number; they are rounded half to even), a body line with more or
// fewer than 15 items, or a mass ratio of 0 (no mass can be derived from it). Lines after the last body
// line are not read.
bool ParseObjectData(std::string_view text, ObjectData& out);

// Puts a read file into the shared state: God0, Mes0, Den0, mSol, gamma, Lae; for bodies 0..10 the orbit
// elements, X..VZ and X0..VZ0, km and mPl = mSol / km; Nvyb takes the body numbers (10 after the load).
// The Julian dates are the caller's.
void ObjectDataToState(const ObjectData& data);
