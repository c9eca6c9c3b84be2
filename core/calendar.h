#pragma once
// Calendars and Julian dates.
//
// Dates are astronomical: year 0 precedes year 1, earlier years are negative, and the day of the
// month carries the time of day as its fraction. Every routine works in the calendar Main.kodKal:
//   0 Gregorian (the Julian calendar before 15 October 1582), 1 Julian,
//   2 Egyptian (365 days: months 1..11 of 30 days, month 12 of 35; year 1, month 1, day 1.0 is
//     JD 1448637.5 with hours from midnight).
// Main.Hday (0 or 12) is the hour at which the day count starts: DateToJD adds Hday/24 days,
// JDToDate takes them off.
//
// The caller sets kodKal and Hday, calls, and reads God, Mes, Den (or Chas, Min, Sek) at once:
// the next call overwrites them. ErrDate = 1 says one thing: a date routine refused a date. No routine
// clears it; a caller that tests it clears it first (NormDate also returns whether it refused).

#include <cstdint>
#include <string>

// Julian date of a calendar date. There is no range check of month or day: day 32 of January is
// day 1 of February; a month outside 1..12 is carried into the year by whole years (month 13 is
// January of the next year, month 15 its March, month 0 December and month -10 February of the year
// before). Leaves year + month/100 + day/10000 of the carried date (the day with Hday/24 added) in
// Eanom and, in calendars 0 and 1, the year term Fix(365.25 y) in Cnt. A date that cannot be converted (a year or month outside -32768..32767 in calendars 0 and 1,
// a day count outside the 32-bit range in calendar 2, a day that is not a finite number) shows
// "Введите правильно дату", sets ErrDate = 1 and returns 0.
double DateToJD(double day, int32_t month, int32_t year);

// Calendar date of a Julian date into God, Mes, Den. In calendars 0 and 1 the month and year are
// fixed before Hday/24 is taken off, so with Hday = 12 an instant before noon of the first of a
// month comes back as day 0.something of that month. In calendar 2 it is the exact inverse of
// DateToJD for every year, before the era too. A Julian date whose day count leaves the 32-bit
// range (or that is not a finite number) shows "Введите правильно юлианскую дату", sets
// ErrDate = 1 and leaves God, Mes, Den as they were.
void JDToDate(double jd);

// Whether JDToDate converts `jd`: a finite number whose day count fits the 32-bit range.
bool JDConvertible(double jd);

// Carries a day count that runs past the end of its month into the following months and years:
// God, Mes, Den (and Nday, the whole days, and Hour, the hours of the day). A month outside 1..12 is
// first carried into the year by whole years, as DateToJD does (month 0 is December of the year
// before, month 15 March of the next year). Then only day counts beyond the month are carried; a day
// below 1 is returned unchanged in its month. In calendars 0 and 1 it rewrites February of
// DaysMon(kodKal, 2) for each year it passes and leaves the date key in Eanom.
// Refused (false, and ErrDate = 1) with God, Mes, Den, Nday, Hour untouched: a calendar other than 0, 1, 2;
// a calendar whose month table holds no days (DaysMon not loaded); a day that is not a finite number
// or whose whole part leaves the 32-bit range; a year that would leave the 32-bit range. It shows no
// message of its own: the caller reports the failure.
bool NormDate(double day, int32_t month, int32_t year);

// Whole hours, minutes and seconds of the fraction of days into Chas, Min, Sek (each cut toward
// zero; a negative fraction gives negative hours, minutes and seconds).
void DayFracToHMS(double days);

// A span of whole years of the Gregorian calendar (the Julian calendar before the reform), in astronomical
// years (year 0 is 1 BC): from 1.0 January of `first`, midnight, up to 1.0 January of the year after `last`.
// A window that steps a date keeps it within the span of the years its calendar and its data hold: it tests
// the date of the next step against the span before it takes it. The Julian dates of the ends do not depend
// on the calendar in force, so a date of any calendar is tested by its Julian date.
struct YearSpan {
    int32_t first = 0, last = 0;

    double BeginJD() const;  // 1.0 January of `first`
    double EndJD() const;    // 1.0 January of the year after `last`, the first instant after the span
    bool Holds(double jd) const { return jd >= BeginJD() && jd < EndJD(); }
    // The span named by its first and last days: "с 01.01.32768 г. до н.э. по 31.12.32767 г. н.э." (a year
    // below 1 is shown before the era: year 0 is 1 г. до н.э.).
    std::string Text() const;
    // The message of a date outside the span: "Дата вне пределов с ... по ...", and with `stepping` (the date
    // of the next step of a loop, which stays at its last date within the span) ": шаг остановлен".
    std::string Message(bool stepping) const;
};

// The years that the calendar routines convert both ways in calendars 0 and 1: DateToJD takes a 16-bit year
// and counts a date of January or February in the year before, so of the year -32768 only March on would do.
inline constexpr YearSpan kCalendarYears{-32767, 32767};

// Whether the calendar in force converts dates of the year `year` (months 1..12): every year in the
// Egyptian calendar (its 32-bit day count reaches beyond kCalendarYears), the years of kCalendarYears in
// calendars 0 and 1.
bool CalendarHoldsYear(int32_t year);
