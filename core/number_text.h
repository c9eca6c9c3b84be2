#pragma once
// Numbers as the windows write them: the general text form with the decimal comma.

#include <string>

// The general text form of x: at most 15 significant digits, no trailing zeros, a leading "0" before
// the comma of a fraction, an exponent only where the plain form would need more digits ("1E+15",
// "1E-05"); the decimal comma ("0,25", "-1,257"). Negative zero is written "0".
std::string NumText(double x);

// x cut toward zero to `decimals` decimals: the integer part of x * 10^decimals, divided back.
double CutDec(double x, int decimals);

// A number shown to a fixed number of decimals keeps at least four significant digits: a value x that is
// not zero and lies below 10^(3 - decimals) in size would show fewer, so it is shown cut toward zero to
// four significant digits instead (of its 12-digit form, so that -3.99999999999e-05, a computed -4e-05,
// shows -4E-05). `cut` is the value cut to the decimals the way the caller cuts; ShownCut(x, decimals)
// takes CutDec.
//   ShownCut(0.00120812, 3)  0.001208    (not 0.001)
//   ShownCut(1.5234e-06, 6)  1.523e-06   (not 0; its text is "1,523E-06")
//   ShownCut(-0.64123, 2)    -0.6412     (not -0.64)
//   ShownCut(12.3456, 2)     12.34       (four digits shown already)
bool ShowsFewDigits(double x, int decimals);
double CutSignificant(double x, int digits);
double ShownCut(double x, int decimals, double cut);
double ShownCut(double x, int decimals);

// NumText(ShownCut(x, decimals)): the texts of the optimum and every box or picture text that the
// windows show to a fixed number of decimals. Files keep NumText(CutDec(x, decimals)).
std::string CutText(double x, int decimals);

// A real value stored as a whole number: Fix(v * scale), where a product that lies within rounding error
// of a whole number (a few units in its last place) counts as that number (2.3 * 1e8 gives 230000000,
// not 229999999).
double ScaledInt(double v, double scale);
// v shown to `decimals` decimals: ScaledInt(v, 10^decimals) / 10^decimals, or v cut to four significant
// digits where the decimals would show fewer (ShownCut).
double ShownScaled(double v, int decimals);
