// Number text with the decimal comma, typed numbers, rounding, leading-zero patterns (files) and the numbers
// the screens show: rounded to the digits shown, without leading zeros.

#include "core/basic_math.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QtTest>

#include <cmath>

class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void shownText_data();
    void shownText();
    void parse_data();
    void parse();
    void counts_data();
    void counts();
    void countMessages_data();
    void countMessages();
    void rounding();
    void patterns_data();
    void patterns();
    void shownNumbers_data();
    void shownNumbers();
    void typedCyrillicAndComma();
};

void NumbersTest::shownText_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("comma") << NumTextQ(1.5) << "1,5";
    QTest::newRow("negative fraction") << NumTextQ(-0.25) << "-0,25";
    QTest::newRow("no grouping") << NumTextQ(1234567.5) << "1234567,5";
    QTest::newRow("15 digits") << NumTextQ(1.0 / 3) << "0,333333333333333";
    QTest::newRow("sum rounds to 15 digits") << NumTextQ(0.1 + 0.2) << "0,3";
    QTest::newRow("large exponent") << NumTextQ(1.5e20) << "1,5E+20";
    QTest::newRow("small exponent") << NumTextQ(1e-5) << "1E-05";
    QTest::newRow("negative zero") << NumTextQ(-0.0) << "0";
    QTest::newRow("point form") << NumTextPoint(-2.5) << "-2.5";
    QTest::newRow("print form positive") << PrintNum(5) << " 5 ";
    QTest::newRow("print form negative") << PrintNum(-1.5) << "-1,5 ";
    QTest::newRow("print form zero") << PrintNum(0) << " 0 ";
    // A column reads in one form: exponent form for all where one needs it, else the plain form.
    const QStringList forces = ColumnTextsQ({3.05161977813e15, -68539860754203.3, 0, 2.5e-7, 1e15});
    QTest::newRow("column: large") << forces[0] << "3,05161977813E+15";
    QTest::newRow("column: below 1E+15") << forces[1] << "-6,85398607542033E+13";
    QTest::newRow("column: zero") << forces[2] << "0";
    QTest::newRow("column: small") << forces[3] << "2,5E-07";
    QTest::newRow("column: round") << forces[4] << "1E+15";
    const QStringList plain = ColumnTextsQ({-68539860754203.3, 0.25});
    QTest::newRow("column: plain") << plain.join(u' ') << "-68539860754203,3 0,25";
}

void NumbersTest::shownText()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void NumbersTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "1,5" << true << 1.5;
    QTest::newRow("point") << "1.5" << true << 1.5;
    QTest::newRow("blanks and sign") << "  -2 " << true << -2.0;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("exponent") << "1,5e3" << true << 1500.0;
    QTest::newRow("leading separator") << ",5" << true << 0.5;
    QTest::newRow("trailing separator") << "7," << true << 7.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << "   " << false << 0.0;
    QTest::newRow("two separators") << "1,5.2" << false << 0.0;
    QTest::newRow("grouping") << "1 000" << false << 0.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("overflow") << "1e999" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
}

void NumbersTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double v = -99;
    QCOMPARE(ParseNumber(text, v), ok);
    QCOMPARE(v, ok ? value : -99.0);  // a failed parse leaves the target alone
}

// Every count box (a file number, a point of a sample, a body, a month, a scale) is read by one rule into
// the box's range: a number whose value is whole, not below 0 (nor -0) and within lo..hi. Each row goes
// through every entry point of the rule: ParseCount16 (and its whole-range form over 0..32767), CountOf16,
// and a WholeBox of that range read into 32 and 16 bits and by ReadWhole.
// A WholeBox may take negative numbers (a year): there "-0" is the number 0, and no count function takes
// a range below 0.
void NumbersTest::counts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");
    QTest::newRow("month 1") << "1" << 1 << 12 << true << 1;
    QTest::newRow("month 12") << "12" << 1 << 12 << true << 12;
    QTest::newRow("month with blanks and plus") << " +7 " << 1 << 12 << true << 7;
    QTest::newRow("month 3,0: a whole value") << "3,0" << 1 << 12 << true << 3;
    QTest::newRow("month 1,5") << "1,5" << 1 << 12 << false << 0;
    QTest::newRow("month 2,5") << "2,5" << 1 << 12 << false << 0;
    QTest::newRow("month 0") << "0" << 1 << 12 << false << 0;
    QTest::newRow("month 13") << "13" << 1 << 12 << false << 0;
    QTest::newRow("month -1") << "-1" << 1 << 12 << false << 0;
    QTest::newRow("month 1e1") << "1e1" << 1 << 12 << true << 10;
    QTest::newRow("month 1e3") << "1e3" << 1 << 12 << false << 0;
    QTest::newRow("month empty") << "" << 1 << 12 << false << 0;
    QTest::newRow("month in letters") << "май" << 1 << 12 << false << 0;
    QTest::newRow("object 0 of 0..10") << "0" << 0 << 10 << true << 0;
    QTest::newRow("object -0") << "-0" << 0 << 10 << false << 0;
    QTest::newRow("object 1e-320") << "1e-320" << 0 << 10 << false << 0;
    QTest::newRow("object 0 measured, 1..10") << "0" << 1 << 10 << false << 0;
    QTest::newRow("point 186 of 186") << "186" << 1 << 186 << true << 186;
    QTest::newRow("point 187 of 186") << "187" << 1 << 186 << false << 0;
    QTest::newRow("end point below the start point") << "4" << 5 << 186 << false << 0;
    QTest::newRow("largest count") << "32767" << 0 << 32767 << true << 32767;
    QTest::newRow("beyond 16 bits") << "32768" << 0 << 32767 << false << 0;
    QTest::newRow("inf") << "inf" << 0 << 32767 << false << 0;
    QTest::newRow("file number 0 of the whole range") << "0" << 0 << 32767 << true << 0;
    QTest::newRow("file number 1,5 of the whole range") << "1,5" << 0 << 32767 << false << 0;
    QTest::newRow("file number ../1") << "../1" << 0 << 32767 << false << 0;
    // Ranges below 0: only a WholeBox reads them.
    QTest::newRow("year -4712") << "-4712" << -100000 << 100000 << true << -4712;
    QTest::newRow("year -0 is 0") << "-0" << -100000 << 100000 << true << 0;
    QTest::newRow("year 1987,5") << "1987,5" << -100000 << 100000 << false << 0;
    QTest::newRow("year 1,5") << "1,5" << -100000 << 100000 << false << 0;
    QTest::newRow("year -100001 below the range") << "-100001" << -100000 << 100000 << false << 0;
    QTest::newRow("year 40000: beyond 16 bits") << "40000" << -100000 << 100000 << true << 40000;
    QTest::newRow("-32768: the least of 16 bits") << "-32768" << -100000 << 0 << true << -32768;
    QTest::newRow("any 32-bit year") << "2147483647" << INT32_MIN << INT32_MAX << true << INT32_MAX;
    QTest::newRow("least 32-bit year") << "-2147483648" << INT32_MIN << INT32_MAX << true << INT32_MIN;
    QTest::newRow("year beyond 32 bits") << "2147483648" << INT32_MIN << INT32_MAX << false << 0;
    QTest::newRow("32-bit year 1987,5") << "1987,5" << INT32_MIN << INT32_MAX << false << 0;
    QTest::newRow("32-bit year in letters") << "1987 г." << INT32_MIN << INT32_MAX << false << 0;
}

void NumbersTest::counts()
{
    QFETCH(QString, text);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(bool, accepted);
    QFETCH(int, value);
    MsgRecorder messages;
    const QString lead = QStringLiteral("Задайте правильно число");
    const WholeBox box{lead, lo, hi};

    // A box of any range: 32 bits, and 16 bits where the number fits them; a refused text leaves the value alone.
    int32_t w = -5;
    QCOMPARE(box.read(text, w), accepted);
    QCOMPARE(w, int32_t(accepted ? value : -5));
    const bool fits16 = accepted && value >= INT16_MIN && value <= INT16_MAX;
    int16_t w16 = -5;
    QCOMPARE(box.read(text, w16), fits16);
    QCOMPARE(int(w16), fits16 ? value : -5);
    w = -5;
    QCOMPARE(ReadWhole(text, w, box, QStringLiteral("T")), accepted);
    QCOMPARE(w, int32_t(accepted ? value : -5));
    QCOMPARE(messages.texts(), accepted ? QStringList() : QStringList{box.refusal(text) + QStringLiteral(" | T")});
    messages.messages.clear();
    if (lo < 0 || hi > 32767) {
        int16_t c = -5;
        QVERIFY(!ParseCount16(text, c, lo, hi));  // a count is never below 0 nor beyond 16 bits
        QCOMPARE(c, int16_t(-5));
        return;
    }

    int16_t n = -5;
    QCOMPARE(ParseCount16(text, n, lo, hi), accepted);
    QCOMPARE(int(n), accepted ? value : -5);
    double v = 0;
    if (ParseNumber(text, v)) {  // a number parsed once is taken by the same rule
        int16_t m = -5;
        QCOMPARE(CountOf16(v, m, lo, hi), accepted);
        QCOMPARE(m, n);
    }
    if (lo == 0 && hi == 32767) {  // the file numbers: the rule over its whole range
        int16_t m = -5;
        QCOMPARE(ParseCount16(text, m), accepted);
        QCOMPARE(m, n);
    }
    if (lo == kMonthBox.lo && hi == kMonthBox.hi) {  // the month box, described once
        int32_t m = -5;
        QCOMPARE(kMonthBox.read(text, m), accepted);
        QCOMPARE(m, int32_t(accepted ? value : -5));
    }
}

// The one message of a refused count states the range the rule applied; a box of every 32-bit number (a year)
// states none, but for a whole number typed outside it.
void NumbersTest::countMessages_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a count") << CountRefusal(QStringLiteral("Задайте правильно номер начальной точки"), 1, 186)
                             << "Задайте правильно номер начальной точки: целое число от 1 до 186";
    QTest::newRow("month box") << kMonthBox.refusal() << "Задайте правильно месяц: целое число от 1 до 12";
    QTest::newRow("step divisor") << kStepDivisorBox.refusal()
                                  << "Задайте правильно делитель шага: целое число от 1 до 32767";
    QTest::newRow("steps between outputs") << kOutputStepsBox.refusal()
                                           << "Задайте правильно число шагов между выводами: целое число от 1 до 32767";
    QTest::newRow("a range that depends on the window") << kStepDivisorBox.within(1, 91).refusal()
                                                        << "Задайте правильно делитель шага: целое число от 1 до 91";
    QTest::newRow("a range below 0") << WholeBox{u"Задайте правильно год", -4712, 3000}.refusal()
                                     << "Задайте правильно год: целое число от -4712 до 3000";
    QTest::newRow("year") << kYearBox.refusal() << "Задайте правильно год: целое число";
    QTest::newRow("year under another lead") << kYearBox.named(u"Введите правильно данные\nгод").refusal()
                                             << "Введите правильно данные\nгод: целое число";
    // What was typed: a whole number outside the range is told the range, even by a box that states none.
    const QString years = QStringLiteral("Задайте правильно год: целое число от -2147483648 до 2147483647");
    QTest::newRow("year 99999999999") << kYearBox.refusal("99999999999") << years;
    QTest::newRow("year -1e10") << kYearBox.refusal("-1e10") << years;
    QTest::newRow("year 2147483648") << kYearBox.refusal("2147483648") << years;
    QTest::newRow("year 1987,5: no whole number") << kYearBox.refusal("1987,5") << "Задайте правильно год: целое число";
    QTest::newRow("year 1e400: no number") << kYearBox.refusal("1e400") << "Задайте правильно год: целое число";
    QTest::newRow("year out of range under another lead")
        << kYearBox.named(u"Введите правильно данные\nгод").refusal("1e11")
        << "Введите правильно данные\nгод: целое число от -2147483648 до 2147483647";
    QTest::newRow("month 13") << kMonthBox.refusal("13") << "Задайте правильно месяц: целое число от 1 до 12";
    QTest::newRow("month 1,5") << kMonthBox.refusal("1,5") << "Задайте правильно месяц: целое число от 1 до 12";
}

void NumbersTest::countMessages()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void NumbersTest::rounding()
{
    struct Case {
        double x, fix, floor, cint;
    };
    const Case cases[] = {
        {2.5, 2, 2, 2},     {3.5, 3, 3, 4},    {-2.5, -2, -3, -2}, {-3.5, -3, -4, -4}, {0.5, 0, 0, 0},
        {-0.5, -0, -1, 0},  {1.5, 1, 1, 2},    {2.7, 2, 2, 3},     {-2.7, -2, -3, -3}, {2.4999999, 2, 2, 2},
        {-7, -7, -7, -7},   {1e15 + 0.5 - 0.5, 1e15, 1e15, 1e15},
    };
    for (const Case& c : cases) {
        QCOMPARE(Fix(c.x), c.fix);
        QCOMPARE(Int(c.x), c.floor);
        QCOMPARE(CInt(c.x), c.cint);
    }
    QVERIFY(FitsInt16(-32768) && !FitsInt16(32768) && !FitsInt16(std::nan("")));
    QVERIFY(FitsInt32(2147483647.0) && !FitsInt32(2147483648.0));
}

void NumbersTest::patterns_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    QTest::newRow("00") << Format(7, u"00") << "07";
    QTest::newRow("00 wider") << Format(123, u"00") << "123";
    QTest::newRow("0000") << Format(3, u"0000") << "0003";
    QTest::newRow("0000 negative") << Format(-45, u"0000") << "-0045";
    QTest::newRow("00.00") << Format(1.5, u"00.00") << "01,50";
    QTest::newRow("00.00 rounds") << Format(9.999, u"00.00") << "10,00";
    QTest::newRow("00.00 negative") << Format(-1.25, u"00.00") << "-01,25";
    QTest::newRow("tiny negative is zero") << Format(-0.001, u"00.00") << "00,00";
    QTest::newRow("00 rounds a half away from zero") << Format(6.5, u"00") << "07";
    QTest::newRow("exact half in the decimals") << Format(-0.125, u"0.00") << "-0,13";
    QTest::newRow("below the half") << Format(2.345, u"0.00") << "2,35";
}

void NumbersTest::patterns()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

// What boxes and pictures show: a value with more digits than shown is rounded to the digits shown (a half
// away from zero on its 15 digits), never cut; no leading zeros; the sign and the exponent of a value that is
// not zero always show (never "-0", never 0 for a value that is not 0).
void NumbersTest::shownNumbers_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    // A box or a picture text to a fixed number of decimals (RoundTextQ).
    QTest::newRow("round: 384.4 less 1.04e-10") << RoundTextQ(384.4 - 1.04e-10, 6) << "384,4";
    QTest::newRow("round: up") << RoundTextQ(2.718281828, 6) << "2,718282";
    QTest::newRow("round: down, negative") << RoundTextQ(-2.718281828, 3) << "-2,718";
    QTest::newRow("round: a half away from zero") << RoundTextQ(12.345, 2) << "12,35";
    QTest::newRow("round: a negative half") << RoundTextQ(-12.345, 2) << "-12,35";
    QTest::newRow("round: carry") << RoundTextQ(9.9999996, 6) << "10";
    QTest::newRow("round: negative carry") << RoundTextQ(-9.9999996, 6) << "-10";
    QTest::newRow("round: carry into a new digit") << RoundTextQ(999999.9999996, 6) << "1000000";
    QTest::newRow("round: carry to four digits") << RoundTextQ(0.00099999996, 6) << "0,001";
    QTest::newRow("round: four digits where decimals show fewer") << RoundTextQ(-2.718281828, 2) << "-2,718";
    QTest::newRow("round: a small negative keeps its sign") << RoundTextQ(-0.0000004, 6) << "-4E-07";
    QTest::newRow("round: exponent kept") << RoundTextQ(0.0000152349, 6) << "1,523E-05";
    QTest::newRow("round: large exponent") << RoundTextQ(-1.23456789e20, 6) << "-1,23456789E+20";
    QTest::newRow("round: negative zero") << RoundTextQ(-0.0, 6) << "0";
    QTest::newRow("round: whole numbers") << RoundTextQ(300, 3) << "300";
    QTest::newRow("round: to whole units") << RoundTextQ(-1234.5, 0) << "-1235";
    // A listing's column (FixedTextQ): all its decimals, no leading zeros.
    QTest::newRow("fixed: 000405,54") << FixedTextQ(405.54, 2) << "405,54";
    QTest::newRow("fixed: 0952,3303") << FixedTextQ(952.3303, 4) << "952,3303";
    QTest::newRow("fixed: -0011,7107") << FixedTextQ(-11.71071, 4) << "-11,7107";
    QTest::newRow("fixed: year") << FixedTextQ(1950, 0) << "1950";
    QTest::newRow("fixed: trailing zeros") << FixedTextQ(4.5, 4) << "4,5000";
    QTest::newRow("fixed: carry") << FixedTextQ(-9.99996, 4) << "-10,0000";
    QTest::newRow("fixed: exact, few digits") << FixedTextQ(0.001, 4) << "0,0010";
    QTest::newRow("fixed: exact half") << FixedTextQ(0.5, 4) << "0,5000";
    QTest::newRow("fixed: zero") << FixedTextQ(0, 4) << "0,0000";
    QTest::newRow("fixed: negative zero") << FixedTextQ(-0.0, 2) << "0,00";
    QTest::newRow("fixed: four digits") << FixedTextQ(12.34567, 2) << "12,35";
    QTest::newRow("fixed: fewer, rounded to four") << FixedTextQ(0.00123456, 4) << "0,001235";
    QTest::newRow("fixed: would be zero") << FixedTextQ(-0.00001234, 4) << "-1,234E-05";
    // A measured value and its error: two digits below the error's first (RoundToError).
    const auto withError = [](double v, double e) { return NumTextQ(RoundToError(v, e)); };
    QTest::newRow("error: drift of a fit") << withError(4.51234567890123, 13.27) << "4,5";
    QTest::newRow("error: the error itself") << withError(13.2712345678, 13.27) << "13,3";
    QTest::newRow("error: small error") << withError(-0.0123456, 0.0234) << "-0,0123";
    QTest::newRow("error: units") << withError(3.91542886003723, 5.12755608424466) << "3,92";
    QTest::newRow("error: large error, whole units") << withError(12345.678, 1500) << "12346";
    QTest::newRow("error: carry of the error") << withError(9.996, 9.996) << "10";
    QTest::newRow("error: a value below its digits") << withError(-0.0000123, 13.27) << "-1,2E-05";
    QTest::newRow("error: none") << withError(4.51234567890123, 0) << "4,51234567890123";
}

void NumbersTest::shownNumbers()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

void NumbersTest::typedCyrillicAndComma()
{
    QLineEdit box;
    typeText(&box, QStringLiteral("Луна 1,5"));
    QCOMPARE(box.text(), QStringLiteral("Луна 1,5"));
    box.clear();
    typeText(&box, QStringLiteral("-2,25"));
    double v = 0;
    QVERIFY(ParseNumber(box.text(), v));
    QCOMPARE(v, -2.25);
}

QTEST_MAIN(NumbersTest)
#include "numbers_test.moc"
