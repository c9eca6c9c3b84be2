// The plan experiment file without windows: its lines for a small fixture (columns of the print zones,
// scales, cut numbers), a read back and a second write giving the same lines, files that are refused
// leaving the values as they were, and the template of a plan against published elements.

#include "core/main_state.h"
#include "core/obs_plan_file.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A line with each text placed at its column (0-based), blanks between.
std::string cols(const std::vector<std::pair<std::size_t, std::string>>& items) {
    std::string line;
    for (const auto& [col, text] : items) {
        if (line.size() < col) line.append(col - line.size(), ' ');
        line += text;
    }
    return line;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const auto& l : lines) t += l + "\r\n";
    return t;
}

ObsPlanValues Fixture() {
    ObsPlanValues v;
    v.title = "план № 1 опыт № 3";
    v.Den0 = 1.5;
    v.Mes0 = 1;
    v.God0 = 2000;
    v.GodEnd = 2020;
    v.JDsr = 2451600.25;
    v.X0f[1] = 384400000;   // m
    v.dXf[1] = 10000000;
    v.Xopt[1] = 0.5;
    v.XoptN[1] = 389400000;
    v.X0f[2] = 0.0549;
    v.dXf[2] = 0.0001;
    v.Xopt[2] = -1;
    v.XoptN[2] = 0.0548;
    v.X0f[7] = 100.5;
    v.dXf[7] = 0.01;
    v.XoptN[7] = 100.5;
    v.X0f[4] = 1.23456789;  // nine decimals: kept whole
    v.Xopt[3] = 1.23456789; // more decimals than the scale: cut
    v.X0f[10] = 1.25;
    v.VXsys = 20000;
    v.VYsys = -5;
    v.Prec100 = 5029;
    return v;
}

class ObsPlanFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshSharedState();
        Stat.Nf = 2;
        Stat.Nplan = 2;
        Stat.Xplan(1, 1) = -1;
        Stat.Xplan(2, 1) = 1.41421356;  // a star level is cut, not rounded
        Stat.Yexp[1] = 12.3456789;
        Stat.Yras[1] = -0.5;
        Stat.Breg[0] = 2.5;
        Stat.Breg[27] = -0.000001;
    }
};

}  // namespace

TEST_F(ObsPlanFileTest, LinesOfASmallPlanByteForByte) {
    std::vector<std::string> lines;
    ASSERT_TRUE(ObsPlanFileLines(Fixture(), 3.25, lines));
    std::vector<std::string> expected = {
        "план № 1 опыт № 3",
        "Начальная дата оптимизации и год окончания",
        cols({{0, " 1500000 "}, {14, " 1 "}, {28, " 2000 "}, {42, " 2020 "}, {56, " 2451600250000 "}}),
        "Нулевые уровни и интервалы варьирования параметров и оптимальные значения",
        cols({{0, " 1 "}, {14, " 384400 "}, {28, " 10000 "}, {42, " 500000 "}, {56, " 389400 "}}),
        cols({{0, " 2 "}, {14, " 54900000 "}, {28, " 100 "}, {42, "-1000000 "}, {56, " 54800 "}}),
        cols({{0, " 3 "}, {14, " 0 "}, {28, " 0 "}, {42, " 1234567 "}, {56, " 0 "}}),
        cols({{0, " 4 "}, {14, " 1234567890 "}, {28, " 0 "}, {42, " 0 "}, {56, " 0 "}}),
        cols({{0, " 5 "}, {14, " 0 "}, {28, " 0 "}, {42, " 0 "}, {56, " 0 "}}),
        cols({{0, " 6 "}, {14, " 0 "}, {28, " 0 "}, {42, " 0 "}, {56, " 0 "}}),
        cols({{0, " 7 "}, {14, " 100500000 "}, {28, " 10000 "}, {42, " 0 "}, {56, " 100500000 "}}),
        cols({{0, " 8 "}, {14, " 0 "}, {28, " 0 "}, {42, " 0 "}, {56, " 0 "}}),
        cols({{0, " 9 "}, {14, " 0 "}, {28, " 0 "}, {42, " 0 "}, {56, " 0 "}}),
        "Скорость Солнечной системы по осям X Y Z и прецессия и вес ",
        cols({{0, " 20000 "}, {14, "-5 "}, {28, " 0 "}, {42, " 5029000000 "}, {56, " 1250000 "}}),
        "№ эксперимента  закодированные уровни и экспериментальное и расчетное значение критерия",
        cols({{0, "1    -1000       1414       "}, {42, " 12345678 "}, {56, "-500000 "}}),
        cols({{0, "2    0       0       "}, {28, " 0 "}, {42, " 0 "}}),
        "№ коэффициента и его значение для закодированного уравнения регрессии и экспериментальный критерий без "
        "поправок= 3250000",
    };
    expected.push_back(cols({{0, " 0 "}, {14, " 2500000 "}}));
    for (int i = 1; i <= 26; ++i) expected.push_back(cols({{0, " " + std::to_string(i) + " "}, {14, " 0 "}}));
    expected.push_back(cols({{0, " 27 "}, {14, "-1 "}}));
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
}

TEST_F(ObsPlanFileTest, ReadBackAndWrittenAgainGivesTheSameLines) {
    std::vector<std::string> first, second;
    ASSERT_TRUE(ObsPlanFileLines(Fixture(), 3.25, first));
    ObsPlanValues back;
    ASSERT_TRUE(ParseObsPlanFile(joined(first), back));
    EXPECT_EQ(back.title, "план № 1 опыт № 3");
    EXPECT_DOUBLE_EQ(back.Den0, 1.5);
    EXPECT_EQ(back.Mes0, 1);
    EXPECT_EQ(back.God0, 2000);
    EXPECT_EQ(back.GodEnd, 2020);
    EXPECT_NEAR(back.JDsr, 2451600.25, 1e-6);
    EXPECT_DOUBLE_EQ(back.X0f[1], 384400000);
    EXPECT_DOUBLE_EQ(back.dXf[1], 10000000);
    EXPECT_DOUBLE_EQ(back.XoptN[1], 389400000);
    EXPECT_DOUBLE_EQ(back.Xopt[1], 0.5);
    EXPECT_NEAR(back.X0f[2], 0.0549, 1e-15);
    EXPECT_NEAR(back.X0f[4], 1.23456789, 1e-15);
    EXPECT_NEAR(back.X0f[7], 100.5, 1e-12);
    EXPECT_DOUBLE_EQ(back.Xopt[2], -1);
    EXPECT_DOUBLE_EQ(back.VXsys, 20000);
    EXPECT_DOUBLE_EQ(back.VYsys, -5);
    EXPECT_DOUBLE_EQ(back.Prec100, 5029);
    EXPECT_DOUBLE_EQ(back.X0f[10], 1.25);
    ASSERT_TRUE(ObsPlanFileLines(back, 3.25, second));
    EXPECT_EQ(second, first);

    // Values read back as n / scale that a plain cut would drift by one unit.
    for (double x : {0.0549, 0.29, 0.57, 1.1, 0.000123456789, 351.123456789}) {
        ObsPlanValues v = Fixture();
        for (int i = 2; i <= 9; ++i) v.X0f[i] = i == 7 ? 0 : x;
        std::vector<std::string> a, b;
        ASSERT_TRUE(ObsPlanFileLines(v, 0, a));
        ObsPlanValues r;
        ASSERT_TRUE(ParseObsPlanFile(joined(a), r));
        ASSERT_TRUE(ObsPlanFileLines(r, 0, b));
        EXPECT_EQ(a, b) << x;
    }
}

// A number stored as 10^15 or more (here the mean epoch, a fuzzer's input) took the exponent form with a
// decimal comma, "2,41538525E+15": the line then held six items and the file written could not be read.
TEST_F(ObsPlanFileTest, ANumberOfTenToTheFifteenthReadsBackAfterAWrite) {
    const std::string found =
        "Марс\r\n"
        "Начальная дата оптимизации и год окончания\r\n"
        " 1500000       1             1900          1902          2415385250000000  \r\n"
        "Нулевые уровни\r\n"
        " 1             227940540     10000         0             227940540 \r\n"
        " 2             93404887      100           0             93404 \r\n"
        " 3             944    10000         0             1849670 \r\n"
        " 4             336059089777                100000        0             336059089 \r\n"
        " 5             49557426611   100000        0             49557426 \r\n"
        " 6             001379370451                1000          0             334061316 \r\n"
        " 7             19435443446   10000         0             19435443446 \r\n"
        " 8             0             100000        0             0 \r\n"
        " 9             0             100000        0             0 \r\n"
        "Скорость\r\n"
        " 10           -20            5             5029096600    10000 \r\n";
    ObsPlanValues v;
    ASSERT_TRUE(ParseObsPlanFile(found, v));
    EXPECT_DOUBLE_EQ(v.JDsr, 2415385250);
    std::vector<std::string> lines;
    ASSERT_TRUE(ObsPlanFileLines(v, 0, lines));
    EXPECT_NE(lines[2].find(" 2.41538525E+15 "), std::string::npos) << lines[2];
    ObsPlanValues again;
    ASSERT_TRUE(ParseObsPlanFile(joined(lines), again));
    EXPECT_EQ(again.JDsr, v.JDsr);
    EXPECT_EQ(again.X0f, v.X0f);
    EXPECT_EQ(again.VZsys, v.VZsys);
}

TEST_F(ObsPlanFileTest, RefusedFilesLeaveTheValuesAsTheyWere) {
    std::vector<std::string> good;
    ASSERT_TRUE(ObsPlanFileLines(Fixture(), 0, good));
    auto with = [&](std::size_t line, const std::string& text) {
        std::vector<std::string> l = good;
        l[line - 1] = text;
        return joined(l);
    };
    const std::string cases[] = {
        "",
        joined({good.begin(), good.begin() + 14}),                       // no line 15
        with(3, " 1500000   1   2000   2020"),                          // four numbers
        with(3, " 1500000   1   2000   2020   5   6"),                  // six numbers
        with(3, " 1500000   1,5   2000   2020   0"),                    // a month with a fraction
        with(3, " 1500000   1   2000   9999999999   0"),                // a year beyond 32 bits
        with(5, " 1   384400   abc   0   0"),                           // a letter
        with(9, " 5   1e999   0   0   0"),                              // not finite
        with(15, " 0   0   0   5029000000"),                            // the weight missing
        with(15, " 0   0   0   5029000000   1.2.3"),
    };
    for (const std::string& text : cases) {
        ObsPlanValues v = Fixture();
        v.title = "unchanged";
        ASSERT_FALSE(ParseObsPlanFile(text, v)) << text.substr(0, 40);
        EXPECT_EQ(v.title, "unchanged");
        EXPECT_DOUBLE_EQ(v.X0f[1], 384400000);
        EXPECT_DOUBLE_EQ(v.Den0, 1.5);
        EXPECT_DOUBLE_EQ(v.Prec100, 5029);
    }
    // Every cut of a good file, and every byte of it replaced, is read whole or refused whole.
    const std::string text = joined(good);
    for (std::size_t len = 0; len < text.size(); len += 3) {
        ObsPlanValues v;
        v.title = "unchanged";
        if (!ParseObsPlanFile(text.substr(0, len), v)) {
            EXPECT_EQ(v.title, "unchanged");
        }
    }
    for (std::size_t i = 0; i < text.size(); i += 5)
        for (char c : {'\0', 'x', '\n', '-', '\xff'}) {
            std::string t = text;
            t[i] = c;
            ObsPlanValues v;
            v.Prec100 = -7;
            if (!ParseObsPlanFile(t, v)) {
                EXPECT_EQ(v.Prec100, -7);
            }
        }
    // Line ends of any kind and commas between the items are read.
    std::string lf;
    for (const auto& l : good) lf += l + "\n";
    ObsPlanValues v;
    EXPECT_TRUE(ParseObsPlanFile(lf, v));
    EXPECT_TRUE(ParseObsPlanFile(with(3, "1500000,1,2000,2020,0"), v));
    EXPECT_EQ(v.GodEnd, 2020);
    // A number that cannot be written is refused.
    ObsPlanValues bad = Fixture();
    bad.X0f[3] = std::nan("");
    std::vector<std::string> lines;
    EXPECT_FALSE(ObsPlanFileLines(bad, 0, lines));
}

TEST_F(ObsPlanFileTest, TemplateRatesOfTheMoonAndOfAPlanet) {
    const double kUgol = Main.kUgol, prec = 5029.0 / 3600 / kUgol;
    struct Case {
        int N;
        bool j2000;
        double dP, dU;
    } const cases[] = {
        {11, true, (4069.037111 - 5029.0 / 3600) / kUgol, (-1934.136185 - 5029.0 / 3600) / kUgol},
        {11, false, 4069.037111 / kUgol, -1934.136185 / kUgol},
        {4, true, -prec, -prec},
        {4, false, 0, 0},
        {0, true, -prec, -prec},
    };
    for (const Case& c : cases) {
        Main.JD = 2451545.0;
        ObsPlanValues v;
        ASSERT_TRUE(ObsPlanTemplate(c.N, c.j2000, v)) << c.N;
        EXPECT_NEAR(v.X0f[8], c.dP, 1e-12) << c.N << c.j2000;
        EXPECT_NEAR(v.X0f[9], c.dU, 1e-12) << c.N << c.j2000;
        const double dx[10] = {0, 1e7, 0.0001, 0.01, 0.1, 0.1, 0.001, 0.01, 0.1, 0.1};
        for (int i = 1; i <= 9; ++i) {
            EXPECT_DOUBLE_EQ(v.dXf[i], dx[i]);
            EXPECT_EQ(v.Xopt[i], 0);
            EXPECT_EQ(v.XoptN[i], v.X0f[i]);
        }
    }
    EXPECT_NEAR(cases[0].dP, 70.994, 0.001);
    EXPECT_NEAR(cases[0].dU, -33.781, 0.001);
    EXPECT_NEAR(cases[1].dP, 71.018, 0.001);
    EXPECT_NEAR(cases[1].dU, -33.757, 0.001);

    // Mars at J2000 against JPL's published approximate elements (Standish, 1800-2050 table): a 1.52371034
    // au, e 0.09339410, I 1.84969142, L -4.55343205, long. peri. -23.94362959, node 49.55953891 degrees,
    // L rising 19140.30268499 degrees per century.
    Main.JD = 2451545.0;
    ObsPlanValues m;
    ASSERT_TRUE(ObsPlanTemplate(4, true, m));
    EXPECT_NEAR(m.X0f[1] / 149597870691.0, 1.52371034, 1e-8);
    EXPECT_NEAR(m.X0f[2], 0.09339410, 1e-8);
    EXPECT_NEAR(m.X0f[3], 1.84969142, 1e-7);
    EXPECT_NEAR(std::remainder(m.X0f[4] - (-23.94362959), 360), 0, 1e-6);
    EXPECT_NEAR(std::remainder(m.X0f[5] - 49.55953891, 360), 0, 1e-6);
    EXPECT_NEAR(std::remainder(m.X0f[7] - (-4.55343205), 360), 0, 1e-6);
    EXPECT_NEAR(m.X0f[6], 19140.30268499 / kUgol, 0.01);

    // Jupiter at JD 2460000.5 from the same table with its rates per century: a 5.20288700 - 0.00011607 T,
    // e 0.04838624 - 0.00013253 T, I 1.30439695 - 0.00183714 T, L 34.39644051 + 3034.74612775 T,
    // long. peri. 14.72847983 + 0.21252668 T, node 100.47390909 + 0.20469106 T.
    Main.JD = 2460000.5;
    const double T = (2460000.5 - 2451545.0) / 36525;
    ObsPlanValues j;
    ASSERT_TRUE(ObsPlanTemplate(5, true, j));
    EXPECT_NEAR(j.X0f[1] / 149597870691.0, 5.20288700 - 0.00011607 * T, 1e-8);
    EXPECT_NEAR(j.X0f[2], 0.04838624 - 0.00013253 * T, 1e-8);
    EXPECT_NEAR(j.X0f[3], 1.30439695 - 0.00183714 * T, 1e-7);
    EXPECT_NEAR(std::remainder(j.X0f[7] - (34.39644051 + 3034.74612775 * T), 360), 0, 1e-6);
    EXPECT_NEAR(std::remainder(j.X0f[4] - (14.72847983 + 0.21252668 * T), 360), 0, 1e-6);
    EXPECT_NEAR(std::remainder(j.X0f[5] - (100.47390909 + 0.20469106 * T), 360), 0, 1e-6);

    // Bodies that no theory serves.
    for (int N : {10, 12, -1, 99}) {
        ObsPlanValues v;
        v.X0f[1] = 7;
        EXPECT_FALSE(ObsPlanTemplate(N, true, v));
        EXPECT_EQ(v.X0f[1], 7);
    }
}
