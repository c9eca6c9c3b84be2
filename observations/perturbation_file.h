#pragma once
// The planets' perturbation file Dat/dL<N>.dat: four blocks (Mercury, Venus, the Earth, Mars), each a name
// line and two lines of eight coefficients (first and second perturbing planet, terms 1 to 8). A number is
// the coefficient in degrees times 1000000 cut toward zero, written in 14-column print zones; a name line is
// read whole and its text ignored. Windows-1251, CR LF. The perturbing planets' numbers are not stored.

#include <array>
#include <string>
#include <string_view>

// Coefficients in degrees: c[row][t - 1][j - 1], row 0 the first perturber, row 1 the second, target t = 1..4,
// term j = 1..8.
using PertCoefs = std::array<std::array<std::array<double, 8>, 4>, 2>;

// The file name of number n, "dL<n>.dat".
std::string PertFileName(int n);
// The largest coefficient the file holds, in degrees: 2147483647 millionths, the largest whole number of 32
// bits. PertCoefFits(v): the file holds v, a finite number whose millionths cut toward zero are at most that.
inline constexpr double kPertLargest = 2147.483647;
bool PertCoefFits(double v);
// Writes the file through a temporary file renamed over the old one; false when it cannot be written (a
// missing folder, a coefficient the file does not hold): the old file stays.
bool WritePertFile(const std::string& path, const PertCoefs& c);
// Reads the file; on any failure (missing, too short, an item that is not a number) returns false and leaves
// `c` as it was. `fault`, when given, then says what is wrong with the file, for a message that names it:
// "файл не открывается", "файл кончается в строке 7, а в нем 12 строк", "в строке 3 не число".
bool ReadPertFile(const std::string& path, PertCoefs& c, std::string* fault = nullptr);
// The same reading of a file's bytes already in memory.
bool ParsePertFile(std::string_view bytes, PertCoefs& c, std::string* fault = nullptr);
