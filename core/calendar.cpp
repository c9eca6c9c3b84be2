#include "core/calendar.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/main_state.h"
#include "core/messages.h"

namespace {

constexpr double kReformKey = 1582.101499;  // year + month/100 + day/10000 of the last Julian day, 1582-10-14.99
constexpr double kFirstGregorianJDN = 2299161;  // 15 October 1582
constexpr int32_t kEgyptEra = 1448272;      // day count of the Egyptian era (year 0, month 1, day 0)

constexpr double kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

bool FitsInt16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }
bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
bool FitsInt32(double v) { return v >= kInt32Min && v <= kInt32Max; }

double BadDate() {
    CoreMsg("Введите правильно дату", "Orvane7.0");
    Main.ErrDate = 1;
    return 0;
}

void BadJD() {
    CoreMsg("Введите правильно юлианскую дату", "Orvane7.0");
    Main.ErrDate = 1;
}

// Egyptian calendar: the bracket 365 y + era + 30 (m - 1) is a 32-bit day count.
double EgyptDateToJD(double day, int32_t month, int32_t year) {
    // A month outside 1..12 is carried into the year by whole years, as in the other calendars.
    int64_t monthIndex = int64_t{month} - 1;
    const int64_t carry = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
    monthIndex -= 12 * carry;
    const int64_t yearDays = int64_t{365} * (year + carry);
    const int64_t monthDays = 30 * monthIndex;
    const int64_t withEra = yearDays + kEgyptEra;
    const int64_t count = withEra + monthDays;
    if (!FitsInt32(yearDays) || !FitsInt32(withEra) || !FitsInt32(monthIndex) || !FitsInt32(monthDays) ||
        !FitsInt32(count))
        return BadDate();
    return static_cast<double>(count) + day - 0.5 + Main.Hday / 24;
}

// Gregorian (kodKal = 0, Julian before the reform) and Julian calendars; the year and month are
// 16-bit quantities here.
double JulGregDateToJD(double day, int32_t month, int32_t year) {
    const double dayH = day + Main.Hday / 24;
    if (!FitsInt16(year) || !FitsInt16(month)) {
        Main.Eanom = month / 100.0 + year + dayH / 10000;
        return BadDate();
    }
    // A month outside 1..12 is carried into the year by whole years (month 15 is March of the next year,
    // month -10 February of the year before), so the formula below always sees a month of 1..12.
    const int32_t carry = static_cast<int32_t>(std::floor((month - 1) / 12.0));
    int32_t y = year + carry;
    int32_t m = month - 12 * carry;
    Main.Eanom = m / 100.0 + y + dayH / 10000;
    if (!FitsInt16(y)) return BadDate();
    if (m < 3) {
        y -= 1;
        m += 12;
    }
    if (!FitsInt16(y) || !FitsInt16(m + 1)) return BadDate();

    double b = 0;
    if (Main.kodKal == 0 && Main.Eanom > kReformKey) {
        const double a = std::trunc(y / 100.0);
        b = 2 - a + std::trunc(a / 4);
    }
    double c = std::trunc(365.25 * y);
    if (y < 0) c = std::trunc(365.25 * y - 0.75);
    Main.Cnt = static_cast<int32_t>(c);
    const double jd = std::trunc(30.6001 * (m + 1)) + c + dayH + 1720994.5 + b;
    if (!std::isfinite(jd)) return BadDate();
    return jd;
}

}  // namespace

double DateToJD(double day, int32_t month, int32_t year) {
    if (!std::isfinite(day)) return BadDate();
    if (Main.kodKal == 2) return EgyptDateToJD(day, month, year);
    return JulGregDateToJD(day, month, year);
}

bool JDConvertible(double jd) { return std::isfinite(jd) && FitsInt32(std::floor(jd + 0.5)); }

void JDToDate(double jd) {
    if (!JDConvertible(jd)) {
        BadJD();
        return;
    }

    if (Main.kodKal == 2) {
        // k: days of the era, day 1.0 of month 1 of year y being k = 365 y + 1. The year is the
        // floor of the quotient, so dates before the era come back in their own (negative) year.
        const double k = jd + 0.5 - Main.Hday / 24 - kEgyptEra;
        double god = std::floor((k - 1) / 365);
        double r = k - 1 - 365 * god;
        if (r < 0) {  // quotient rounded up onto a whole year
            god -= 1;
            r += 365;
        }
        int32_t mes = static_cast<int32_t>(std::trunc(r / 30)) + 1;
        if (mes > 12) mes = 12;
        Main.God = static_cast<int32_t>(god);
        Main.Mes = mes;
        Main.Den = r - 30.0 * (mes - 1) + 1;
        return;
    }

    const double z = std::floor(jd + 0.5);
    const double f = (jd + 0.5) - z;
    double a = z;
    if (Main.kodKal != 1 && z >= kFirstGregorianJDN) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::trunc(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    Main.Den = (b - d) - std::floor(30.6001 * e) + f - Main.Hday / 24;
    Main.Mes = static_cast<int32_t>(e < 13.5 ? e - 1 : e - 13);
    Main.God = static_cast<int32_t>(Main.Mes > 2.5 ? c - 4716 : c - 4715);
}

bool NormDate(double day, int32_t month, int32_t year) {
    const auto Refused = [] {
        Main.ErrDate = 1;
        return false;
    };
    const int16_t cal = Main.kodKal;
    if (cal < 0 || cal > 2 || !std::isfinite(day) || !FitsInt32(std::trunc(day)))
        return Refused();
    auto& dm = Main.DaysMon;

    // A month table with a negative length or a year of no days would never carry the count.
    int64_t yearDays = 0;
    for (int m = 0; m <= 13; ++m) {
        if (dm(cal, m) < 0)
            return Refused();
        if (m >= 1 && m <= 12 && !(cal <= 1 && m == 2)) yearDays += dm(cal, m);
    }
    if (cal <= 1) yearDays += 28;
    if (yearDays <= 0)
        return Refused();

    // A month outside 1..12 is first carried into the year by whole years, as DateToJD does.
    const int64_t m1 = static_cast<int64_t>(month) - 1;
    const int64_t carry = m1 >= 0 ? m1 / 12 : -((11 - m1) / 12);
    if (!FitsInt32(static_cast<int64_t>(year) + carry))
        return Refused();
    int32_t nday = static_cast<int32_t>(std::trunc(day));
    const double hour = (day - nday) * 24;
    int32_t m = static_cast<int32_t>(month - 12 * carry);
    int32_t y = static_cast<int32_t>(year + carry);

    // February of the year y, by the key of the day passed in and the current month and year.
    auto setFebruary = [&] {
        if (cal > 1) return;
        dm(cal, 2) = 28;
        Main.Eanom = m / 100.0 + y + day / 10000;
        if (y % 4 == 0) dm(cal, 2) = 29;
        if (cal == 0 && Main.Eanom > kReformKey) {
            if (y % 100 == 0) dm(cal, 2) = 28;
            if (y % 400 == 0) dm(cal, 2) = 29;
        }
    };

    setFebruary();
    while (nday > dm(cal, m)) {
        nday -= dm(cal, m);
        ++m;
        if (m > 12) {
            if (y == INT32_MAX)
                return Refused();
            ++y;
            m = 1;
            if (nday >= dm(cal, 1)) setFebruary();
        }
    }

    Main.Nday = nday;
    Main.Hour = hour;
    Main.Mes = m;
    Main.God = y;
    Main.Den = nday + hour / 24;
    return true;
}

void DayFracToHMS(double days) {
    const float chas = static_cast<float>((days - std::trunc(days)) * 24);
    const float frac = chas - std::trunc(chas);
    Main.Min = std::trunc(frac * 60.0f);
    Main.Sek = std::trunc((frac - Main.Min / 60.0f) * 3600.0f);
    Main.Chas = std::trunc(chas);
}

namespace {

// The Julian date of a Gregorian date (Julian before the reform) from midnight, whatever calendar is in force;
// the shared calendar settings and the scratch values of DateToJD stay as they were.
double GregorianJD(double day, int32_t month, int32_t year) {
    MainState& m = Main;
    const int16_t kal = m.kodKal;
    const double hday = m.Hday, eanom = m.Eanom;
    const int32_t cnt = m.Cnt;
    m.kodKal = 0;
    m.Hday = 0;
    const double jd = DateToJD(day, month, year);
    m.kodKal = kal;
    m.Hday = hday;
    m.Eanom = eanom;
    m.Cnt = cnt;
    return jd;
}

// "dd.mm.yyyy г. era" of a day of an astronomical year.
std::string EraDate(int day, int month, int32_t year) {
    const bool before = year < 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%ld г. %s", day, month,
                  before ? 1L - static_cast<long>(year) : static_cast<long>(year), before ? "до н.э." : "н.э.");
    return buf;
}

}  // namespace

double YearSpan::BeginJD() const { return GregorianJD(1.0, 1, first); }

// Day 32 of December is 1 January of the next year, also where that year is beyond the calendar's.
double YearSpan::EndJD() const { return GregorianJD(32.0, 12, last); }

std::string YearSpan::Text() const { return "с " + EraDate(1, 1, first) + " по " + EraDate(31, 12, last); }

std::string YearSpan::Message(bool stepping) const {
    return "Дата вне пределов " + Text() + (stepping ? ": шаг остановлен" : "");
}

bool CalendarHoldsYear(int32_t year) {
    return Main.kodKal == 2 || (year >= kCalendarYears.first && year <= kCalendarYears.last);
}
