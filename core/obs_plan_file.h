#pragma once
// The plan experiment file of a plan on observations (Tab\Plan<p>\<table><N>_<e>.dat or
// Obs\Plan<p>\<observatory><N>_<k>_<e>.dat) and the template of a plan, without Qt.
//
// The file, written in 14-column print zones, every number the whole part of the value times its scale:
//   1   the title                      2   "Начальная дата оптимизации и год окончания"
//   3   Den0*1e6, Mes0, God0, GodEnd, JDsr*1e6
//   4   heading                        5   1, X0f(1)/1000, dXf(1)/1000, Xopt(1)*1e6, XoptN(1)/1000 (km)
//   6..13  i, X0f(i)*1e9 (row 7: *1e6), dXf(i)*1e6, Xopt(i)*1e6, XoptN(i)*1e6
//   14  heading                        15  VXsys, VYsys, VZsys (m/s), Prec100*1e6, X0f(10)*1e6
//   16  heading, then one line per run: "n    " + coded levels*1000 each followed by seven blanks, then
//       Yexp*1e6, Yras*1e6; the criterion line; 28 lines i, Breg(i)*1e6.
// Only lines 1 to 15 are read back. A value read back as n / scale is written back as n (ScaledInt), so
// loading and writing a file again gives the same numbers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What lines 1 to 15 carry, in the units of the plan tables: X0f(1), dXf(1), XoptN(1) in metres, the
// other rows as typed in the plan window, the velocity in m/s, the precession in arcseconds per century.
struct ObsPlanValues {
    std::string title;        // line 1 (UTF-8)
    double Den0 = 0;          // start day with fraction
    int32_t Mes0 = 0, God0 = 0, GodEnd = 0;
    double JDsr = 0;          // mean epoch of the last reduction run
    std::array<double, 11> X0f{};  // 1..9 zero levels, 10 the weight of a point
    std::array<double, 10> dXf{}, Xopt{}, XoptN{};
    double VXsys = 0, VYsys = 0, VZsys = 0;  // m/s
    double Prec100 = 0;
};

// Reads lines 1 to 15 of a plan experiment file from its text (UTF-8, any line ends; the rest of the file
// is not looked at). Every number line must hold exactly its five numbers, finite, the month and the
// years whole 32-bit numbers. On false `out` is left as it was.
bool ParseObsPlanFile(std::string_view text, ObsPlanValues& out);

// The lines of the file (UTF-8, no line ends) for the values, the plan in the shared tables (Nf, Nplan,
// Xplan, Yexp, Yras, Breg) and the experimental criterion R of the criterion line. False when a number
// cannot be written (not finite).
bool ObsPlanFileLines(const ObsPlanValues& v, double R, std::vector<std::string>& lines);

// The items joined in 14-column print zones (numbers as " n " / "-n ").
std::string ZoneJoin(const std::vector<std::string>& items);
// The print form of a whole number: " 5 ", "-5 ", " 2.5E+15 " (a point, also where the locale has a comma).
std::string PrintWhole(double v);

// The template of a plan for object N (body N, 3 for 0) at the Julian date Main.JD: the elements of JPL's
// approximate mean elements of J2000 (with the Moon's precessed elements) or of Newcomb's theory of date,
// the fixed intervals, the Moon's rates of perigee and node (radians per century; less the general
// precession of 5029" per century for every body in the J2000 case). Fills X0f(1..9), dXf, Xopt = 0,
// XoptN = X0f of `out`; the rest of `out` is untouched. False for a body that no theory serves.
bool ObsPlanTemplate(int32_t N, bool j2000, ObsPlanValues& out);
