/*
 * Turns numbers into shown text and typed text back into numbers. The simple shown forms go
 * through NumTextQ, which reports a value that is not finite and still returns its text; Format
 * lays out the digits itself and FixedTextQ builds on it. Typed text passes ParseNumber first,
 * then the whole-number test WholeWithin, which the counts and WholeBox share. The readers of
 * whole numbers write their result only after every test has passed, so a refused text leaves the
 * caller's value as it was.
 */
#include "platform/numbers.h"

#include "core/basic_math.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

// One handler for the whole program, built at the first call and empty until one is set.
NonFiniteHandler& nonFiniteHandler()
{
    static NonFiniteHandler handler;
    return handler;
}

}  // namespace

NonFiniteHandler SetNonFiniteHandler(NonFiniteHandler handler)
{
    return std::exchange(nonFiniteHandler(), std::move(handler));
}

void ReportNonFinite(const QString& where)
{
    if (nonFiniteHandler())
        nonFiniteHandler()(where);
    else
        qWarning("a number that is not finite was not shown: %s", qPrintable(where));
}

QString NumTextQ(double v)
{
    const QString text = QString::fromStdString(NumText(v));
    if (!std::isfinite(v))
        ReportNonFinite(QStringLiteral("number text ") + text);
    return text;
}

QString NumTextPoint(double v)
{
    return NumTextQ(v).replace(u',', u'.');
}

QString PrintNum(double v)
{
    const QString text = NumTextQ(v);
    // A negative number already has its minus sign where the leading blank would stand.
    return text.startsWith(u'-') ? text + u' ' : u' ' + text + u' ';
}

QString RoundTextQ(double v, int decimals)
{
    return NumTextQ(ShownRound(v, decimals));
}

QString Format(double v, QStringView pattern)
{
    // Only the place of the point matters: "00.00" asks for two digits on each side, "0000" for
    // four and no decimals.
    const qsizetype dot = pattern.indexOf(u'.');
    const int intDigits = int(dot < 0 ? pattern.size() : dot);
    const int decimals = int(dot < 0 ? 0 : pattern.size() - dot - 1);
    if (!std::isfinite(v))
        return NumTextQ(v);

    // |v| to 15 significant digits (the digits a shown number has), then rounded to the pattern's decimals
    // with a half going away from zero: Format(6.5, "00") is "07", Format(2.345, "0.00") is "2,35".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    if (res.ec != std::errc())
        return NumTextQ(v);
    const std::string sci(buf, res.ptr);  // d.dddddddddddddde+XX
    const std::size_t e = sci.find('e');
    // The 15 digits without their point; the exponent then says where to cut them. 2.345 gives
    // "234500000000000" and exponent 0, so whole is "2" and frac starts "345"; with two decimals
    // the 5 rounds "234" up to "235".
    const std::string mantissa = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::stoi(sci.substr(e + 1));
    std::string whole, frac;
    if (exponent >= 0) {
        const std::size_t n = std::size_t(exponent) + 1;
        whole = n <= mantissa.size() ? mantissa.substr(0, n) : mantissa + std::string(n - mantissa.size(), '0');
        frac = n <= mantissa.size() ? mantissa.substr(n) : std::string();
    } else {
        whole = "0";
        // Below 1 the zeros after the point are put back: 0.05 has exponent -2, so one zero goes
        // before the mantissa and frac starts "05".
        frac = std::string(std::size_t(-exponent - 1), '0') + mantissa;
    }
    // The digit at index decimals decides the rounding, so it must exist even where frac is short
    // or, from 1e14 on, empty.
    frac.resize(std::max(frac.size(), std::size_t(decimals) + 1), '0');
    std::string digits = whole + frac.substr(0, std::size_t(decimals));
    if (frac[std::size_t(decimals)] >= '5') {
        // The carry runs left through the nines: 99.96 with one decimal is "999", becomes "000"
        // and gets a 1 in front, which reads "100,0". The decimals are cut from the right end
        // below, so the extra digit lands in the whole part.
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    QString intPart = QString::fromStdString(digits.substr(0, digits.size() - decimals));
    const QString fracPart = QString::fromStdString(digits.substr(digits.size() - decimals));
    while (intPart.size() > 1 && intPart.startsWith(u'0') && intPart.size() > intDigits)
        intPart.remove(0, 1);
    if (intPart.size() < intDigits)
        intPart = QString(intDigits - intPart.size(), u'0') + intPart;
    // A pattern with nothing before its point drops the lone zero: 0.5 by ".00" is ",50".
    if (intDigits == 0 && intPart == u"0" && decimals > 0)
        intPart.clear();
    QString text = intPart;
    if (decimals > 0)
        text += u',' + fracPart;
    // The sign is decided on the rounded digits, so -0.004 by "0.00" is "0,00" without a minus.
    const bool allZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    if (v < 0 && !allZero)
        text.prepend(u'-');
    return text;
}

QString FixedTextQ(double v, int decimals)
{
    const QString text = Format(v, decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0"));
    double shown = 0;
    // Few digits are acceptable when they are the whole number: 0.01 with four decimals is
    // "0,0100", which reads back as the same value and is kept. 0.00001234 would read back as 0,
    // so it goes on to the general form.
    if (!ShowsFewDigits(v, decimals) || (ParseNumber(text, shown) && NumText(shown) == NumText(v)))
        return text;
    return NumTextQ(RoundSignificant(v, 4));
}

bool ParseNumber(const QString& text, double& value)
{
    // Digits are required on at least one side of the separator, so "5," and ",5" pass while a
    // lone separator, "inf" and "nan" stop here.
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?$"));
    QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        return false;
    // The pattern admits one separator at most, so this changes no more than that one.
    t.replace(u',', u'.');
    return ParseReal(t.toStdString(), value);
}

namespace {
// The one rule of a whole-number box: a finite whole value within lo..hi; "-0" only where the box takes
// negative numbers (there it is 0).
bool WholeWithin(double v, double lo, double hi)
{
    // -0 compares equal to 0, and only its sign bit tells them apart. Infinities and NaN already
    // fail in IsWhole.
    return IsWhole(v) && !(v == 0 && std::signbit(v) && lo >= 0) && v >= lo && v <= hi;
}
}  // namespace

bool IsWhole(double v)
{
    // An infinity equals its own floor, hence the separate test for finite values.
    return std::isfinite(v) && v == std::floor(v);
}

bool CountOf16(double v, int16_t& value, int lo, int hi)
{
    // Capping hi at 32767 and refusing a negative lo keeps the cast below within 16 bits, whatever
    // range the caller passes.
    if (lo < 0 || !WholeWithin(v, lo, std::min(hi, 32767)))
        return false;
    value = static_cast<int16_t>(v);
    return true;
}

bool ParseCount16(const QString& text, int16_t& value, int lo, int hi)
{
    double v = 0;
    return ParseNumber(text, v) && CountOf16(v, value, lo, hi);
}

bool ParseCount16(const QString& text, int16_t& value)
{
    return ParseCount16(text, value, 0, 32767);
}

QString CountRefusal(const QString& lead, int lo, int hi)
{
    return QStringLiteral("%1: целое число от %2 до %3").arg(lead).arg(lo).arg(hi);
}

bool WholeBox::read(const QString& text, int32_t& value) const
{
    double v = 0;
    // The range is tested on the double, before the cast: 1e10 is whole, but converting it to 32
    // bits would be undefined.
    if (!ParseNumber(text, v) || !WholeWithin(v, lo, hi))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool WholeBox::read(const QString& text, int16_t& value) const
{
    int32_t v = 0;
    // Read into a local first, because a box with a wider range may accept 40000, which must not
    // reach the 16-bit value.
    if (!read(text, v) || v < INT16_MIN || v > INT16_MAX)
        return false;
    value = static_cast<int16_t>(v);
    return true;
}

QString WholeBox::refusal() const
{
    if (lo == INT32_MIN && hi == INT32_MAX)
        return QStringLiteral("%1: целое число").arg(lead);
    return CountRefusal(lead.toString(), lo, hi);
}

QString WholeBox::refusal(const QString& text) const
{
    double v = 0;
    // Reached with the text already refused, this picks out whole numbers beyond the range; "2,5"
    // or letters get the general wording.
    if (ParseNumber(text, v) && IsWhole(v) && (v < lo || v > hi))
        return CountRefusal(lead.toString(), lo, hi);
    return refusal();
}

QStringList ColumnTextsQ(std::initializer_list<double> values)
{
    QStringList texts;
    bool exponent = false;
    // One exponent text is enough to switch the whole column, so all values are tried before the
    // second pass rewrites them.
    for (const double v : values) {
        texts << NumTextQ(v);
        exponent = exponent || texts.back().contains(u'E');
    }
    if (!exponent)
        return texts;
    texts.clear();
    for (const double v : values) {
        // Zero and values that are not finite keep their NumTextQ text even in an exponent column.
        if (!std::isfinite(v) || v == 0) {
            texts << NumTextQ(v);
            continue;
        }
        // The mantissa to 15 significant digits without the zeros at its end, as NumText writes it.
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
        std::string s(buf, res.ptr);
        const std::size_t e = s.find('e');
        // Zeros are cut back from the exponent, then a point left bare: 3.05e15 keeps "3.05" and
        // becomes "3,05E+15", while 2e15 shrinks to "2." and then "2", giving "2E+15".
        std::size_t end = e;
        while (end > 0 && s[end - 1] == '0')
            --end;
        if (end > 0 && s[end - 1] == '.')
            --end;
        QString t = QString::fromStdString(s.substr(0, end) + 'E' + s.substr(e + 1));
        t.replace(u'.', u',');
        texts << t;
    }
    return texts;
}
