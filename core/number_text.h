#pragma once
// Numbers as the windows write them: the general text form with the decimal comma.

#include <string>

// The general text form of x: at most 15 significant digits, no trailing zeros, a leading "0" before
// the comma of a fraction, an exponent only where the plain form would need more digits ("1E+15",
// "1E-05"); the decimal comma ("0,25", "-1,257"). Negative zero is written "0".
std::string NumText(double x);

// x cut toward zero to `decimals` decimals: the integer part of x * 10^decimals, divided back.
double CutDec(double x, int decimals);

// NumText(CutDec(x, decimals)): the texts of the optimum write their numbers so.
std::string CutText(double x, int decimals);
