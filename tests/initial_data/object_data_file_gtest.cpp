// The object data file's format without a window: the lines written for a small set, the scaling and
// rounding of every column, reading back, and the files a reader must refuse.

#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "initial_data/object_data_file.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class ObjectDataFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        FreshSharedState();
        Main.mSol = 1.98976e30;
        Main.gamma = 6.67259e-11;
        Main.Lae = 149597870691;
        for (int i = 0; i <= 10; ++i) {
            Main.km[i] = i == 0 ? 1 : 1000.5 * i;
            Main.AlfaL[i] = 0.1 * i;
            Main.R0sr[i] = 1e10 * i + 0.7;
            Main.W0sr[i] = 1e-7 * i;
            Main.Eks0[i] = 0.01 * i;
            Main.Betta0[i] = 0.001 * i;
            Main.AlfaP0[i] = 0.2 * i;
            Main.AlfaU0[i] = 0.3 * i;
            Main.X[i] = -1e9 * i;
            Main.Y[i] = 2e9 * i;
            Main.Z[i] = 3e6 * i;
            Main.VX[i] = -100.25 * i;
            Main.VY[i] = 2000.5 * i;
            Main.VZ[i] = 0.0000015 * i;
        }
    }

    static std::string Text(const std::vector<std::string>& lines)
    {
        std::string t;
        for (const std::string& l : lines)
            t += l + "\r\n";
        return t;
    }
};

// The lines as written: zones of 14 columns, the print form of line 1, bare digits elsewhere, and the
// two ways the kilometre columns are rounded.
TEST_F(ObjectDataFileTest, LinesAsWritten)
{
    Main.R0sr[1] = 2500.7;    // truncated to 2500 m, then 2.5 km goes away from zero
    Main.Y[1] = -1500.9;      // -1500 m gives -2
    Main.X[1] = -1500.9;      // X and Z are cut to whole km: -1
    Main.Z[1] = 1234567.8;    // 1234
    Main.Y[2] = 1234567.8;    // 1235
    ObjectData d;
    ASSERT_TRUE(ObjectDataFromState(1.5006, 1, 1801, d));
    const std::vector<std::string> lines = ObjectDataLines(d);
    ASSERT_EQ(lines.size(), 15u);

    EXPECT_EQ(lines[0], std::string(" 1500 ") + std::string(8, ' ') + " 1 " + std::string(11, ' ') + " 1801 " +
                            std::string(8, ' ') + kObjectDataLine1Text);
    EXPECT_EQ(lines[1], "mSol / 10^25____gamma * 10^16____Lae");
    EXPECT_EQ(lines[2], "198976        667259        149597870691");
    EXPECT_EQ(lines[3], kObjectDataLine4Text);
    // The Sun: everything 0 but its own mass ratio 1.
    EXPECT_EQ(lines[4], "00            0             0             0             0             0             0 "
                        "            0             0             0             0             0             0 "
                        "            0             1000000");
    const std::vector<std::string> body1 = {"01",   "5729577",  "3",     "3155759", "10000",
                                            "57295", "11459155", "17188733", "-1",   "-2",
                                            "1234", "-100250000", "2000500000", "1", "1000500000"};
    std::string expected;
    for (std::size_t k = 0; k < body1.size(); ++k) {
        if (k > 0)
            expected.append(14 * ((expected.size() / 14) + 1) - expected.size(), ' ');
        expected += body1[k];
    }
    EXPECT_EQ(lines[5], expected);
    EXPECT_NE(lines[6].find(" 1235 "), std::string::npos);  // Y of body 2
    EXPECT_EQ(lines[14].substr(0, 2), "10");
}

// Reading gives back the written items, and the state takes them back within the file's units.
TEST_F(ObjectDataFileTest, ReadsBackWhatItWrote)
{
    ObjectData written;
    ASSERT_TRUE(ObjectDataFromState(17.25, 3, 2024, written));
    ObjectData read;
    ASSERT_TRUE(ParseObjectData(Text(ObjectDataLines(written)), read));
    EXPECT_EQ(read.day1000, 17250);
    EXPECT_EQ(read.month, 3);
    EXPECT_EQ(read.year, 2024);
    EXPECT_EQ(read.lae, 149597870691);
    for (int i = 0; i <= 10; ++i)
        for (int k = 0; k < kObjectDataItems; ++k)
            EXPECT_EQ(read.body[i][k], written.body[i][k]) << i << " " << k;

    const MainState before = Main;
    Main = {};
    InitConstants();
    ObjectDataToState(read);
    EXPECT_EQ(Main.God0, 2024);
    EXPECT_EQ(Main.Mes0, 3);
    EXPECT_DOUBLE_EQ(Main.Den0, 17.25);
    EXPECT_DOUBLE_EQ(Main.mSol, 1.98976e30);
    EXPECT_DOUBLE_EQ(Main.gamma, 6.67259e-11);
    for (int i = 0; i <= 10; ++i) {
        const double deg = 1e-6 / before.kUgol;
        const double unit = 1 + 1e-6;  // one unit of the file, and the rounding of its arithmetic
        EXPECT_NEAR(Main.AlfaL[i], before.AlfaL[i], unit * (deg));
        EXPECT_NEAR(Main.R0sr[i], before.R0sr[i], unit * (1000));
        EXPECT_NEAR(Main.W0sr[i], before.W0sr[i], unit * (1e-6 / before.sekG));
        EXPECT_NEAR(Main.Eks0[i], before.Eks0[i], unit * (1e-6));
        EXPECT_NEAR(Main.Betta0[i], before.Betta0[i], unit * (deg));
        EXPECT_NEAR(Main.AlfaP0[i], before.AlfaP0[i], unit * (deg));
        EXPECT_NEAR(Main.AlfaU0[i], before.AlfaU0[i], unit * (deg));
        EXPECT_NEAR(Main.X[i], before.X[i], unit * (1000));
        EXPECT_NEAR(Main.Y[i], before.Y[i], unit * (1000));
        EXPECT_NEAR(Main.Z[i], before.Z[i], unit * (1000));
        EXPECT_NEAR(Main.VX[i], before.VX[i], unit * (1e-6));
        EXPECT_NEAR(Main.VY[i], before.VY[i], unit * (1e-6));
        EXPECT_NEAR(Main.VZ[i], before.VZ[i], unit * (1e-6));
        EXPECT_EQ(Main.X0[i], Main.X[i]);
        EXPECT_EQ(Main.VZ0[i], Main.VZ[i]);
        EXPECT_NEAR(Main.km[i], before.km[i], unit * (1e-6));
        EXPECT_DOUBLE_EQ(Main.mPl[i], Main.mSol / Main.km[i]);
    }
    EXPECT_EQ(Main.Nvyb, 10);
}

// What a reader accepts and refuses. Each case edits the text of a good file.
TEST_F(ObjectDataFileTest, DamagedFilesAreRefused)
{
    ObjectData d;
    ASSERT_TRUE(ObjectDataFromState(1.5, 1, 1801, d));
    const std::vector<std::string> good = ObjectDataLines(d);
    auto edited = [&good](int line, const std::string& text) {
        std::vector<std::string> l = good;
        l[line] = text;
        return l;
    };
    auto without = [&good](int line) {
        std::vector<std::string> l = good;
        l.erase(l.begin() + line);
        return l;
    };
    const std::string lastItemGone = good[14].substr(0, good[14].find_last_not_of(' ', good[14].rfind(' ')) + 1);
    std::vector<std::string> otherTexts = good;
    otherTexts[0] = good[0].substr(0, 42) + "other text";
    otherTexts[1] = "anything";
    otherTexts[3] = "no header";

    const struct {
        const char* what;
        std::string text;
        bool accepted;
    } cases[] = {
        {"as written", Text(good), true},
        {"LF line ends", [&] { std::string t; for (auto& l : good) t += l + "\n"; return t; }(), true},
        {"items one blank apart", Text(edited(5, "01 1 2 3 4 5 6 7 8 9 10 11 12 13 1000000")), true},
        {"text lines edited", Text(otherTexts), true},
        {"nothing after the last body line read", Text(good) + "garbage\r\n", true},
        {"ten body lines", Text(without(14)), false},
        {"empty", "", false},
        {"a body line with 14 items", Text(edited(14, lastItemGone)), false},
        {"a body line with 16 items", Text(edited(9, good[9] + " 5")), false},
        {"an item that is no number", Text(edited(7, "02 1 2 3 4 5 6 7 8 9 10 11 1x 13 1000000")), false},
        {"a mass ratio of 0", Text(edited(8, "03 1 2 3 4 5 6 7 8 9 10 11 12 13 0")), false},
        {"a month that is no number", Text(edited(0, " 1500 x 1801 text")), false},
        {"line 3 with two numbers", Text(edited(2, "198976 667259")), false},
    };
    for (const auto& c : cases) {
        ObjectData read;
        EXPECT_EQ(ParseObjectData(c.text, read), c.accepted) << c.what;
    }
}

// A value that cannot be written as a whole number of the file is refused, so that nothing is saved.
TEST_F(ObjectDataFileTest, UnwritableValuesAreRefused)
{
    ObjectData d;
    for (double bad : {std::nan(""), HUGE_VAL, 1e30}) {
        SetUp();
        Main.VX[4] = bad;
        EXPECT_FALSE(ObjectDataFromState(1.5, 1, 1801, d)) << bad;
    }
    SetUp();
    EXPECT_FALSE(ObjectDataFromState(std::nan(""), 1, 1801, d));
}

}  // namespace
