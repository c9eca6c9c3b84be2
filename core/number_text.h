#pragma once
// Numbers as the windows write them: the general text form with the decimal comma.

#include <string>

// The general text form of x: at most 15 significant digits, no trailing zeros, a leading "0" before
// the comma of a fraction, an exponent only where the plain form would need more digits ("1E+15",
// "1E-05"); the decimal comma ("0,25", "-1,257"). Negative zero is written "0".
std::string NumText(double x);

// x cut toward zero to `decimals` decimals: the integer part of x * 10^decimals, divided back. For files that
// store a cut value; what a box or a picture shows is rounded (below).
double CutDec(double x, int decimals);

// Shown numbers are rounded, never cut: a value shown to fewer digits than it has is rounded to the digits
// shown, a half away from zero, on the 15 significant digits that NumText writes (so 2.345 to two decimals
// is 2.35, and 384.4 - 1.04e-10 to six decimals is 384.4). A value that rounds to zero is +0 (never "-0"),
// a carry adds a digit (9.9999996 to six decimals is 10), a value that is not finite comes back as it is.
//   RoundDecimals(x, decimals)   to `decimals` decimals (a negative count rounds to tens, hundreds ...)
//   RoundSignificant(x, digits)  to `digits` significant digits (RoundSignificant(-0.000123456, 4) is
//                                -0.0001235; its exponent is kept)
double RoundDecimals(double x, int decimals);
double RoundSignificant(double x, int digits);

// A number shown to a fixed number of decimals keeps at least four significant digits: a value x that is
// not zero and lies below 10^(3 - decimals) in size would show fewer, so it is shown rounded to four
// significant digits instead (the size is taken from x's 12-digit form, so that a computed
// -3.99999999999e-05 counts as -4e-05).
//   ShownRound(0.00120812, 3)  0.001208    (not 0.001)
//   ShownRound(1.5234e-06, 6)  1.523e-06   (not 0; its text is "1,523E-06")
//   ShownRound(-0.64123, 2)    -0.6412     (not -0.64)
//   ShownRound(12.3456, 2)     12.35       (four digits shown already)
bool ShowsFewDigits(double x, int decimals);
double ShownRound(double x, int decimals);

// NumText(ShownRound(x, decimals)): the text of every box or picture number that the windows show to a fixed
// number of decimals. Files keep their own forms (NumText(CutDec(x, decimals)), the patterns of Format).
std::string RoundText(double x, int decimals);

// A measured value shown with the digits its error warrants: rounded to the decimal two places below the
// leading digit of the error (an error of 13.27 shows one decimal: 4.5123 as 4.5, the error as 13.3; an error
// of 0.0234 four), never to fewer than whole units. A value that would so round to zero keeps its first two
// significant digits (its sign and exponent show). ErrorDecimals gives those decimals, -1 for an error that is
// zero or not finite, which leaves the value as it is.
int ErrorDecimals(double error);
double RoundToError(double x, double error);

// A real value stored as a whole number: Fix(v * scale), where a product that lies within rounding error
// of a whole number (a few units in its last place) counts as that number (2.3 * 1e8 gives 230000000,
// not 229999999).
double ScaledInt(double v, double scale);
