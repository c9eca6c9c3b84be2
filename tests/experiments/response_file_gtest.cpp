// The response file of a test series as the plan workbench reads it: a small file in the model's layout,
// the file the model's own writers produce, the count check, and the files it must refuse.

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/response_file.h"
#include "model/run_files.h"
#include "platform/paths.h"
#include "tests/support/gtest_support.h"

#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Two factors, three runs, reference 5: levels (1.5, -0.25) and (-2, 1); responses 1, -2.5, 15.
const std::string kSmall =
    "эксперименты выполненные на форме 2 по тесту для  2 факторного   Roto   плана \r\n"
    " 2             3             5000000 \r\n"
    " 1500000      -250000 \r\n"
    "-2000000       1000000 \r\n"
    "   \r\n"
    " 1             1000000 \r\n"
    " 2            -2500000 \r\n"
    " 3             1.5E+7 \r\n";

std::string Replace(std::string s, const std::string& from, const std::string& to)
{
    const auto p = s.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) s.replace(p, from.size(), to);
    return s;
}

}  // namespace

TEST(ResponseFile, ReadsTheLevelsTheResponsesAndTheReference)
{
    for (const std::string& text : {kSmall, Replace(kSmall, "плана ", "плана, 4 фактора"),  // a comma in the title
                                     Replace(kSmall, "\r\n", "\n"),
                                     Replace(kSmall, "1.5E+7", "1,5E+7")}) {  // the decimal comma of a big one
        const ResponseFileData d = ParseResponseFile(text, 2, 3);
        ASSERT_EQ(d.status, ResponseFileStatus::Ok);
        EXPECT_EQ(d.factors, 2);
        EXPECT_EQ(d.runs, 3);
        EXPECT_DOUBLE_EQ(d.yopt, 5);
        EXPECT_DOUBLE_EQ(d.x0[1], 1.5);
        EXPECT_DOUBLE_EQ(d.dx[1], -0.25);
        EXPECT_DOUBLE_EQ(d.x0[2], -2);
        EXPECT_DOUBLE_EQ(d.dx[2], 1);
        EXPECT_DOUBLE_EQ(d.y[1], 1);
        EXPECT_DOUBLE_EQ(d.y[2], -2.5);
        EXPECT_DOUBLE_EQ(d.y[3], 15);
    }
}

TEST(ResponseFile, CountsThatAreNotThePlansAreCheckedFirst)
{
    struct Case {
        int factors, runs;
        std::string text;
    };
    const Case cases[] = {
        {3, 3, kSmall},                                         // a 3-factor plan
        {2, 4, kSmall},                                         // more runs in the plan
        {2, 3, Replace(kSmall, " 2             3 ", " 3             3 ")},
        {2, 3, Replace(Replace(kSmall, " 2             3 ", " 2             4 "), " 1500000", "x")},  // wrong and broken
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseResponseFile(c.text, c.factors, c.runs).status, ResponseFileStatus::CountMismatch) << c.text;
}

TEST(ResponseFile, RefusesWhatIsNoNumberOrMissing)
{
    const std::string cases[] = {
        "",
        "title only\r\n",
        Replace(kSmall, " 3             1.5E+7 \r\n", ""),            // the last run missing
        Replace(kSmall, "-2500000", "-25x0000"),                      // not a number
        Replace(kSmall, "-2500000", "nan"),                           // not finite
        Replace(kSmall, "-2500000", "1e400"),                         // beyond a double
        Replace(kSmall, "-250000", "inf"),                            // an interval not finite
        Replace(kSmall, " 2             3 ", " 2.5           3 "),   // a count that is not whole
        Replace(kSmall, "5000000", "abc"),                            // the reference
        Replace(kSmall, " 2            -2500000 ", " 2            -2500000   7"),  // a third item in a record
        Replace(kSmall, "-2000000       1000000 \r\n", "-2000000 \r\n1000000 \r\n"),  // an item on its own line
    };
    for (const std::string& text : cases)
        EXPECT_EQ(ParseResponseFile(text, 2, 3).status, ResponseFileStatus::ReadError) << text;
}

// What the model's test series writes reads back as the scaled whole numbers it wrote.
TEST(ResponseFile, ReadsWhatTheModelWrites)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Dat"));
    setProgramFolder(dir.path());
    ClearSharedState();
    Main.MK = 1000000;
    Stat.Nf = 4;
    Stat.Nplan = 26;
    const double x0[5] = {0, 100, -3.25, 0.1234567, 2e5}, dx[5] = {0, 10, 0.5, 1e-7, 3};
    for (int i = 1; i <= 4; ++i) {
        Stat.Nfak[i] = static_cast<int16_t>(i);  // factor i is row i of the levels
        Stat.X0f[i] = x0[i];
        Stat.dXf[i] = dx[i];
    }
    Main.PathRas = "\\Dat\\NabPlan4.txt";
    ASSERT_EQ(WriteNabPlanHeader(true), "");
    for (int n = 1; n <= 26; ++n) {
        Stat.Nexp = static_cast<int16_t>(n);
        Stat.Yexp[n] = (n - 13) * 1234.5678901 + 1e9 * (n == 26);
        ASSERT_EQ(WriteNabPlanRecord(), "");
    }
    QFile f(dir.path() + "/Dat/NabPlan4.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const ResponseFileData d = ParseResponseFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), 4, 26);
    setProgramFolder({});
    ASSERT_EQ(d.status, ResponseFileStatus::Ok);
    EXPECT_EQ(d.yopt, 0);  // a series of the model writes no reference
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(d.x0[i], Fix(1e6 * x0[i]) / 1e6) << i;
        EXPECT_EQ(d.dx[i], Fix(1e6 * dx[i]) / 1e6) << i;
    }
    // The last response, 10^15 and more once scaled, is printed in the exponent form with a decimal comma.
    EXPECT_NE(bytes.indexOf("E+15"), -1);
    for (int n = 1; n <= 26; ++n) {
        const double want = Fix(1e6 * Stat.Yexp[n]) / 1e6;
        EXPECT_NEAR(d.y[n], want, 1e-14 * std::fabs(want)) << n;
    }
}
