#pragma once
// The plan levels file \Plan<p>\OrvanePlan<p>.dat of the optimisation window, as bytes (Windows-1251,
// CR LF after every line), without any window or file access, so that it can be read, written and
// tried on any input:
//   line 1       "Уровни варьирования плана № <p>"
//   line 2       "Orto" or "Roto", " - для  ", Nf, "  факторов "
//   lines 3..9   factor row i = line - 2: Fix(1e6 * X0), Fix(1e6 * dX), Fix(1e6 * Xopt), Fix(1e6 * XoptN)
//                in 14-column print zones
//   line 10      "весовые коэффициенты смещений параметров орбит планет"
//   lines 11..20 body b = line - 10 (1 Mercury .. 9 Pluto, 10 "Ксена"): the six weights of the drifts of
//                the perihelion, the node, the inclination, the eccentricity, the semi-axis and the mean
//                motion as they are, with a decimal point (100, 0.5), in print zones
// Lines 1, 2 and 10 are read as whole lines; the numbers are read item by item (blanks, commas and line
// ends separate them), the factor values divided by 1e6. A value read and written again gives the same
// stored integer (core ScaledInt), so a file read and rewritten comes back byte for byte.

#include <array>
#include <string>
#include <string_view>

struct PlanLevels {
    std::array<std::string, 21> lines;                // lines 1..20 as read (UTF-8, without line ends)
    std::array<std::array<double, 4>, 8> factor{};    // rows 1..7: X0, dX, Xopt, XoptN in natural units
    std::array<std::array<double, 7>, 11> weight{};   // bodies 1..10, parameters 1..6, percent
};

// Reads the bytes of a levels file into `out`. False when any line or number is missing or is not a
// finite number; `out` is then left as it was.
bool ParsePlanLevels(std::string_view bytes, PlanLevels& out);

// The text lines of a file to write (UTF-8).
std::string PlanTitleLine(int plan);
std::string PlanTypeLine(bool roto, int nf);
std::string PlanWeightsTitleLine();
// Factor line: Fix(1e6 * value) of X0, dX, Xopt, XoptN in print zones (with a decimal point where one of
// 10^15 or more takes the exponent form, so that it reads back as one number).
std::string PlanFactorLine(const std::array<double, 4>& values);
// Weight line: the six weights 1..6 of `w` as they are, with a decimal point, in print zones.
std::string PlanWeightLine(const std::array<double, 7>& w);
// Lines 1..20 as the bytes of the file (Windows-1251, CR LF after each line).
std::string PlanLevelsBytes(const std::array<std::string, 21>& lines);
