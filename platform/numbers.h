#pragma once
// Number text as the user types and sees it: the decimal comma ("1,5"), no digit grouping.
//
// Shown numbers (text boxes, labels, picture texts, reports). The core's core/number_text.h holds the
// std::string forms (NumText, RoundText) and the rounding; the QString forms here give the same text:
//   NumTextQ(1.5)         "1,5"     general form: up to 15 significant digits, no trailing zeros, the
//   NumTextQ(-0.25)       "-0,25"   decimal comma; exponent form below 1e-4 and from 1e15 on
//   NumTextQ(1e20)        "1E+20"   ("1,5E+20", "1E-05"). A leading zero is always written; -0 is "0".
//   NumTextPoint(1.5)     "1.5"     the same with a decimal point (files that must read back in any locale)
//   PrintNum(5)           " 5 "     the form of a number printed into a file or a picture: a blank (or the
//   PrintNum(-5)          "-5 "     minus sign) before it and one blank after it
//   RoundTextQ(2.71828, 3)   "2,718"     NumTextQ(ShownRound(v, n)), the number of a box or a picture text:
//   RoundTextQ(384.4 - 1.04e-10, 6) "384,4"  rounded to n decimals (a half away from zero,
//   RoundTextQ(-2.71828, 2)  "-2,718"    core/number_text.h), or to four significant digits where n
//   RoundTextQ(1.5234e-6, 6) "1,523E-06"  decimals would show fewer of a value that is not zero
//   FixedTextQ(405.54, 4)    "405,5400"  a number of a listing's column: rounded to exactly n decimals, all
//   FixedTextQ(-11.71071, 4) "-11,7107"  of them written, no leading zeros; a value of which n decimals show
//   FixedTextQ(0.00001234, 4) "1,234E-05" fewer than four significant digits (and not all of it) shows four
//                                        in the general form; a minus sign only before a value that does not
//                                        round to zero
//   Format(7, "00")      "07"      leading-zero patterns, the number forms of files (screens show FixedTextQ):
//   Format(1.5, "00.00") "01,50"   '0' digits with at most one '.' (written as the decimal comma); at least as
//   Format(3, "0000")    "0003"    many digits as the pattern has before the separator, exactly as many after
//   Format(6.5, "00")    "07"      it; the value is taken to 15 significant digits and then rounded, a half
//                                  away from zero (Format(2.345, "0.00") is "2,35"); a minus sign before a
//                                  negative value that does not round to zero
//   ColumnTextsQ({3.05e15, -6.8e13})  {"3,05E+15", "-6,8E+13"}: the NumTextQ texts of the values of one
//                                  column, all in exponent form where one of them needs it, so that a column
//                                  reads in one form (a mantissa with up to 15 significant digits)
//
// A number that is not finite (an infinity, NaN) has no shown form: the forms above report it
// (ReportNonFinite, below), the guarded boxes refuse its text ("inf", "nan") and the file
// writer does not write it (platform/text_file.h).
//
// Typed text:
//   ParseNumber accepts blanks around the number, a comma or a point as the decimal separator, a sign and an
//   exponent ("1,5", "1.5", " -2 ", "1e3"); it refuses an empty text, two separators, grouping, letters and
//   anything that is not a finite number. A box of a whole number is never rounded: it is read by the rule
//   of whole-number boxes below, which refuses "2,5".
//
// Counts. Every box that holds a count (a file, plan or experiment number: the number written into the name
// is the number typed, never a neighbour it rounds to; a point of a sample, a body, a row, a month, the
// steps between outputs, a scale in whole units) is read by one rule, ParseCount16(text, value, lo, hi): a
// number ParseNumber takes whose value is whole, not below 0 (nor "-0") and within lo..hi, where
// 0 <= lo <= hi <= 32767. So "3", " +12 ", "3,0" and "1e3" are the counts 3, 12, 3 and 1000; "1,5", "2,5",
// "1e-320", "-1", "-0", an empty text and anything ParseNumber refuses are no count at all.
// ParseCount16(text, value) is the same rule over the whole 0..32767 (the file numbers), and
// CountOf16(v, value, lo, hi) the same test of a number already parsed (a box whose text is parsed once
// and read again). What the rule refuses is told by the one message that states the range it applied:
// CountRefusal(lead, lo, hi) is the box's own lead and that range, "Задайте правильно номер точки: целое
// число от 1 до 91"; where the range depends on what the window holds (the points of the sample loaded),
// the range passed and the range stated are the same two numbers (WholeBox, below, holds both). A month box
// is such a count from 1 to 12, read through kMonthBox: "Задайте правильно месяц: целое число от 1 до 12".
//
// Whole-number boxes described once. A WholeBox is a box's lead and the range it takes; from it one helper
// both reads the box by the rule above and words its refusal, so the range read and the range stated are
// the same two numbers by construction:
//   kStepDivisorBox.read(" 4 ", n)   true, n = 4
//   kStepDivisorBox.refusal()        "Задайте правильно делитель шага: целое число от 1 до 32767"
//   box.within(1, loaded)            the same lead over a range that depends on what the window holds
// A box may take negative numbers too (lo < 0: a year); there "-0" is the number 0. A box of every 32-bit
// whole number (kYearBox: the calendar in force then says which years it converts) states no range:
//   kYearBox.refusal()               "Задайте правильно год: целое число"
// What the user typed is told by refusal(text): a whole number outside the range (a year "99999999999" or
// "-1e10") is told the range it is outside of, even where refusal() states none:
//   kYearBox.refusal("-1e10")        "Задайте правильно год: целое число от -2147483648 до 2147483647"
// and any other text gets refusal().
// A year is a whole number: "1987,5" is refused, never taken as the year it rounds to. IsWhole(v) is the
// rule's test of a number already parsed, of any size (an end year beyond every calendar, "-1e10", is whole
// and then refused by the calendar's own message).
// ReadWhole (platform/msgbox.h) reads a box or shows its refusal.
// Files are never parsed here: their readers (platform/text_file.h) use the point and std::from_chars.

#include "core/number_text.h"
#include "core/plans.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>

// ReportNonFinite(where): the number-to-text path (NumTextQ and the forms built on it, so also every
// number printed into a file) and the guarded boxes (platform/text_boxes.h) call it when they meet a number
// that is not finite. The program only warns; the test programs install a handler that stops the test
// loudly, so a test catches what a window misses. SetNonFiniteHandler returns the handler it replaces; an
// empty handler restores the warning.
using NonFiniteHandler = std::function<void(const QString& where)>;
NonFiniteHandler SetNonFiniteHandler(NonFiniteHandler handler);
void ReportNonFinite(const QString& where);

QString NumTextQ(double v);
QString NumTextPoint(double v);
QString PrintNum(double v);
QString RoundTextQ(double v, int decimals);
QString FixedTextQ(double v, int decimals);
QString Format(double v, QStringView pattern);
QStringList ColumnTextsQ(std::initializer_list<double> values);

bool ParseNumber(const QString& text, double& value);
bool ParseCount16(const QString& text, int16_t& value);
bool ParseCount16(const QString& text, int16_t& value, int lo, int hi);
bool CountOf16(double v, int16_t& value, int lo, int hi);
QString CountRefusal(const QString& lead, int lo, int hi);
bool IsWhole(double v);

struct WholeBox {
    QStringView lead;  // the box's own lead: "Задайте правильно делитель шага"
    int32_t lo = 0;
    int32_t hi = 32767;

    bool read(const QString& text, int32_t& value) const;
    bool read(const QString& text, int16_t& value) const;  // also refused beyond 16 bits
    QString refusal() const;
    QString refusal(const QString& text) const;  // the refusal of `text` typed in the box
    constexpr WholeBox within(int32_t from, int32_t to) const { return {lead, from, to}; }
    constexpr WholeBox named(QStringView other) const { return {other, lo, hi}; }
};
inline constexpr WholeBox kStepDivisorBox{u"Задайте правильно делитель шага", 1, 32767};
inline constexpr WholeBox kOutputStepsBox{u"Задайте правильно число шагов между выводами", 1, 32767};
inline constexpr WholeBox kMonthBox{u"Задайте правильно месяц", 1, 12};
inline constexpr WholeBox kYearBox{u"Задайте правильно год", INT32_MIN, INT32_MAX};
// A plan number names the plan's folders and files (\Plan4\OrvanePlan4.dat, \Tab\Plan4\...); an
// experiment (a run) of a plan names the run's files (\Plan4\Txt1\Orvane1Ras9.txt).
inline constexpr WholeBox kPlanBox{u"Задайте правильно номер плана", 0, 32767};
inline constexpr WholeBox kExperimentBox{u"Задайте правильно номер опыта", 0, 32767};
// The number of a window's own data file (\Dat\Orvane4.dat, \Dat\Pulsar1913.dat, \Dat\dL1.dat).
inline constexpr WholeBox kFileNumberBox{u"Задайте правильно номер файла", 0, 32767};
// An experiment of a drift file (\Plan4\Orvane1Ras.dat): a column of the drift table, which holds 0..kMaxRun.
inline constexpr WholeBox kDriftExperimentBox = kExperimentBox.within(0, kMaxRun);
