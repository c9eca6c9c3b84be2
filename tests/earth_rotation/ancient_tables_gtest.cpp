// The sky simulator's historical tables over a stand-in spreadsheet: the table list, the cell map of every
// workbook with its rules, the uniform precession, and cells that hold no number.

#include "core/main_state.h"
#include "core/number_text.h"
#include "earth_rotation/ancient_tables.h"
#include "tests/support/gtest_support.h"
#include "tests/support/stand_in_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The stand-in with a workbook open from the start.
struct StandIn : StandInTables {
    StandIn() : StandInTables(true) {}
};

double V(int sheet, const char* a1) { return StandIn::Default(sheet, a1); }

// Holds the start state that every evaluation test relies on. EvalAncientTable takes its input
// from the global Main and writes its results back there, so a result left by one case would
// otherwise pass into the next.
class AncientTables : public ::testing::Test {
protected:
    // Tests that loop over cases call this again at the top of each pass, because gtest runs it
    // only once per test and every evaluation changes Main.
    void SetUp() override {
        Main = {};
        Main.GodD = 1301;
        // Year, month, day and hours all differ, so a value written to the wrong input cell shows
        // up in the checks of the written values.
        Main.MesD = 7;
        Main.Nday = 12;
        Main.Hour = 13.5;
        Main.JDepoh = 2000000.5;
        // The date equals the epoch, so no time has passed: the Almagest precession is its
        // starting 6.83, and the uniform precession adds nothing for elapsed time until a test
        // moves JDut.
        Main.JDut = Main.JDepoh;
        Main.PrecTab = 0;
        // The start values are neither zero nor equal. A slot that still holds 5 or 7 was left
        // alone, while a 0 there was really written.
        for (size_t i = 0; i < Main.LamB.size(); ++i) {
            Main.LamB[i] = 5;
            Main.BetB[i] = 7;
        }
    }
};

}  // namespace

TEST(AncientTableList, OptionsNamesPlacesEpochsAndCalendars) {
    struct Row {
        int option;
        const char* name;
        int sheets;
        double lon;
        int day, month, year, calendar;
    };
    const Row rows[] = {{1, "AlBattani", 9, 37, 1, 1, 900, 1},       {2, "AlfonsoTab", 7, -4, 1, 1, 1252, 1},
                        {3, "AlKhwarizmi", 9, 44, 1, 1, 800, 1},     {4, "Almagest", 8, 30, 16, 6, 884, 2},
                        {7, "RudolphineTables", 11, 12.5, 1, 1, 1600, 1}, {8, "Streete", 10, 0, 1, 1, 1620, 1},
                        {10, "Wing", 10, 0, 1, 1, 1640, 1}};
    for (const Row& r : rows) {
        // Options are sparse numbers, not indexes: 5, 6 and 9 lie between valid ones and must give
        // a null pointer, as must values outside the range.
        const AncientTable* t = AncientTableOfOption(r.option);
        ASSERT_NE(t, nullptr) << r.option;
        EXPECT_STREQ(t->name, r.name);
        EXPECT_EQ(t->sheets, r.sheets) << r.name;
        EXPECT_EQ(t->lon, r.lon) << r.name;
        EXPECT_EQ(t->day, r.day) << r.name;
        EXPECT_EQ(t->month, r.month) << r.name;
        EXPECT_EQ(t->year, r.year) << r.name;
        EXPECT_EQ(t->calendar, r.calendar) << r.name;
        // Both lookups must return the same pointer, not merely equal entries.
        EXPECT_EQ(AncientTableNamed(r.name), t);
        EXPECT_STREQ(t->dayCaption, r.option == 4 ? "день от 26.2.746 г. до н.э." : "день от 1.1.1 г. н.э.");
    }
    for (int none : {0, 5, 6, 9, 11, -1}) EXPECT_EQ(AncientTableOfOption(none), nullptr) << none;
    EXPECT_EQ(AncientTableNamed("Tycho"), nullptr);
    EXPECT_EQ(AncientTableNamed(""), nullptr);
}

// Runs each table and body once and compares the whole trace of cell access. In a trace, "w1:D9"
// is a write to D9 of sheet 1 and "r8:AD61" a read from sheet 8. The comparison is exact, so an
// additional read, a missing one or a changed order fails even when the numbers come out right.
TEST_F(AncientTables, CellMapOfEveryTable) {
    struct Case {
        const char* table;
        int32_t body;
        const char* trace;  // the writes and reads of one evaluation, in order
        double sun, lam, bet, pprec;
    };
    const double alm = 6.83;  // at the epoch
    // AlKhwarizmi adds its precession cell C22 to both the Sun's and the body's longitude. For
    // body 5, which has no cells of its own, the stored 5 still becomes 5 + kh, while the latitude
    // stays 7.
    const double kh = V(1, "C22");
    // Three kinds of latitude meet here. AlfonsoTab has no latitude cell for bodies 1, 2 and 4, so
    // 0 is stored over the 7. Almagest gives arc minutes for those bodies, hence the division by
    // 60, but its X43 for body 11 is used undivided. Body 5 of AlBattani reads only the Sun's cell
    // and keeps both of its start values.
    const Case cases[] = {
        {"AlBattani", 11, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C14 r1:C15 r1:F15 ", V(1, "C14"), V(1, "C15"), V(1, "F15"), 0},
        {"AlBattani", 1, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C14 r1:C20 r1:F20 ", V(1, "C14"), V(1, "C20"), V(1, "F20"), 0},
        {"AlBattani", 2, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C14 r1:C19 r1:F19 ", V(1, "C14"), V(1, "C19"), V(1, "F19"), 0},
        {"AlBattani", 4, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C14 r1:C18 r1:F18 ", V(1, "C14"), V(1, "C18"), V(1, "F18"), 0},
        {"AlBattani", 5, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C14 ", V(1, "C14"), 5, 7, 0},
        {"AlfonsoTab", 1, "w1:D13 w1:C13 w1:B13 w1:F13 r1:D39 r1:D46 r1:D145 ", V(1, "D46"), V(1, "D145"), 0, V(1, "D39")},
        {"AlfonsoTab", 2, "w1:D13 w1:C13 w1:B13 w1:F13 r1:D39 r1:D46 r1:D128 ", V(1, "D46"), V(1, "D128"), 0, V(1, "D39")},
        {"AlfonsoTab", 4, "w1:D13 w1:C13 w1:B13 w1:F13 r1:D39 r1:D46 r1:D112 ", V(1, "D46"), V(1, "D112"), 0, V(1, "D39")},
        {"AlfonsoTab", 11, "w1:D13 w1:C13 w1:B13 w1:F13 r1:D39 r1:D46 r1:D55 r1:D60 ", V(1, "D46"), V(1, "D55"),
         V(1, "D60"), V(1, "D39")},
        {"AlKhwarizmi", 2, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C22 r1:C14 r1:C19 r1:F19 ", V(1, "C14") + kh, V(1, "C19") + kh,
         V(1, "F19"), kh},
        {"AlKhwarizmi", 11, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C22 r1:C14 r1:C15 r1:F15 ", V(1, "C14") + kh,
         V(1, "C15") + kh, V(1, "F15"), kh},
        {"AlKhwarizmi", 5, "w1:D9 w1:C9 w1:B9 w1:F9 r1:C22 r1:C14 ", V(1, "C14") + kh, 5 + kh, 7, kh},
        {"Almagest", 1, "w1:B6 w1:C6 w1:D6 w1:E6 r2:N20 r8:AD61 r8:AD36 ", V(2, "N20"), V(8, "AD61"), V(8, "AD36") / 60, alm},
        {"Almagest", 2, "w1:B6 w1:C6 w1:D6 w1:E6 r2:N20 r7:AD61 r7:AD36 ", V(2, "N20"), V(7, "AD61"), V(7, "AD36") / 60, alm},
        {"Almagest", 4, "w1:B6 w1:C6 w1:D6 w1:E6 r2:N20 r6:AD57 r6:AF30 r6:AE30 ", V(2, "N20"), V(6, "AD57"),
         V(6, "AF30") / 60, alm},
        {"Almagest", 11, "w1:B6 w1:C6 w1:D6 w1:E6 r2:N20 r3:X36 r3:X43 ", V(2, "N20"), V(3, "X36"), V(3, "X43"), alm},
        {"RudolphineTables", 1, "w1:C10 w1:D10 w1:E10 w1:F10 r3:F27 r1:C13 r1:C19 r1:G19 ", V(1, "C13"), V(1, "C19"),
         V(1, "G19"), V(3, "F27")},
        {"RudolphineTables", 11, "w1:C10 w1:D10 w1:E10 w1:F10 r3:F27 r1:C13 r1:C23 r1:G23 ", V(1, "C13"), V(1, "C23"),
         V(1, "G23"), V(3, "F27")},
        {"Streete", 1, "w1:C14 w1:D14 w1:E14 w1:F14 r1:G20 r1:D25 r9:S35 r9:S41 ", V(1, "D25"), V(9, "S35"), V(9, "S41"),
         V(1, "G20")},
        {"Streete", 2, "w1:C14 w1:D14 w1:E14 w1:F14 r1:G20 r1:D25 r8:S35 r8:S41 ", V(1, "D25"), V(8, "S35"), V(8, "S41"),
         V(1, "G20")},
        {"Streete", 4, "w1:C14 w1:D14 w1:E14 w1:F14 r1:G20 r1:D25 r7:S35 r7:S41 ", V(1, "D25"), V(7, "S35"), V(7, "S41"),
         V(1, "G20")},
        {"Streete", 11, "w1:C14 w1:D14 w1:E14 w1:F14 r1:G20 r1:D25 r1:G50 r1:G46 ", V(1, "D25"), V(1, "G50"),
         V(1, "G46"), V(1, "G20")},
        {"Wing", 1, "w1:C14 w1:D14 w1:E14 w1:F14 r3:P19 r8:V51 r8:V52 ", V(3, "P19"), V(8, "V51"), V(8, "V52"), 0},
        {"Wing", 2, "w1:C14 w1:D14 w1:E14 w1:F14 r3:P19 r7:V48 r7:V49 ", V(3, "P19"), V(7, "V48"), V(7, "V49"), 0},
        {"Wing", 4, "w1:C14 w1:D14 w1:E14 w1:F14 r3:P19 r6:V48 r6:V49 ", V(3, "P19"), V(6, "V48"), V(6, "V49"), 0},
        {"Wing", 11, "w1:C14 w1:D14 w1:E14 w1:F14 r3:P19 r1:G47 r1:G43 ", V(3, "P19"), V(1, "G47"), V(1, "G43"), 0},
    };
    for (const Case& c : cases) {
        SetUp();
        StandIn e;
        Main.NameTab = c.table;
        Main.Nvyb = c.body;
        // A value no table yields, so the 0 expected for AlBattani and Wing proves that the
        // evaluation sets the precession even when the table has none of its own.
        Main.Pprec = -99;
        AncientShown shown;
        ASSERT_TRUE(EvalAncientTable(e, false, shown)) << c.table << " " << c.body;
        EXPECT_EQ(e.Trace(), c.trace) << c.table << " " << c.body;
        // The input cells: year, month and day as whole numbers, then the hours.
        ASSERT_GE(e.ops.size(), 4u);
        // The order of the writes is the same for all tables although the columns are not: the
        // year goes to D9 in AlBattani but to B6 in Almagest.
        EXPECT_EQ(e.ops[0].value, 1301);
        EXPECT_EQ(e.ops[1].value, 7);
        EXPECT_EQ(e.ops[2].value, 12);
        EXPECT_EQ(e.ops[3].value, 13.5);
        EXPECT_NEAR(Main.LamB[0], c.sun, 1e-9) << c.table << " " << c.body;
        EXPECT_EQ(Main.BetB[0], 0) << c.table;
        EXPECT_NEAR(Main.LamB[c.body], c.lam, 1e-9) << c.table << " " << c.body;
        EXPECT_NEAR(Main.BetB[c.body], c.bet, 1e-9) << c.table << " " << c.body;
        EXPECT_NEAR(Main.Pprec, c.pprec, 1e-12) << c.table;
        EXPECT_EQ(shown.text31, NumText(Main.Pprec));
        EXPECT_EQ(shown.text41, "0");
        // Only the Sun's slot and the chosen body's may change. With body 5 all four slots are
        // checked, so the shift by C22 in AlKhwarizmi must not reach the other bodies.
        for (int other : {1, 2, 4, 11}) {
            if (other == c.body) continue;
            EXPECT_EQ(Main.LamB[other], 5) << c.table << " slot " << other;
        }
    }
}

TEST_F(AncientTables, AlmagestRules) {
    // Mars is south when AE30 holds the text "S": AF30 = 90 arc minutes is -1.5 degrees.
    struct Case {
        TableCell ae30;
        double bet;
    };
    // Only the text "S" turns the sign. Any other text, an empty cell or a number leaves 90 / 60 =
    // 1.5 positive, so AE30 may be empty although the cells that hold numbers may not.
    const Case cases[] = {{{TableCell::Kind::Text, 0, "S"}, -1.5},
                          {{TableCell::Kind::Text, 0, "N"}, 1.5},
                          {{TableCell::Kind::Empty, 0, ""}, 1.5},
                          {{TableCell::Kind::Number, 1, ""}, 1.5}};
    for (const Case& c : cases) {
        SetUp();
        StandIn e;
        e.cells[{6, "AF30"}] = {TableCell::Kind::Number, 90, ""};
        e.cells[{6, "AE30"}] = c.ae30;
        Main.NameTab = "Almagest";
        Main.Nvyb = 4;
        AncientShown shown;
        ASSERT_TRUE(EvalAncientTable(e, false, shown));
        EXPECT_DOUBLE_EQ(Main.BetB[4], c.bet) << c.ae30.text;
    }
    // The precession grows by a degree per Julian century from 6.83 at the epoch.
    StandIn e;
    Main.NameTab = "Almagest";
    Main.Nvyb = 11;
    // Two centuries of 36525 days give 6.83 + 2 = 8.83, shown with a decimal comma.
    Main.JDut = Main.JDepoh + 2 * 36525;
    AncientShown shown;
    ASSERT_TRUE(EvalAncientTable(e, false, shown));
    EXPECT_NEAR(Main.Pprec, 8.83, 1e-12);
    EXPECT_EQ(shown.text31, "8,83");
}

TEST_F(AncientTables, UniformPrecessionReplacesTheTablesOwn) {
    struct Case {
        const char* table;
        int32_t body;
        double days;  // since the epoch
    };
    for (const Case& c : {Case{"RudolphineTables", 11, 0}, Case{"RudolphineTables", 2, 36525},
                          Case{"AlKhwarizmi", 4, 36525}, Case{"Almagest", 1, 0}, Case{"Almagest", 1, 36525},
                          Case{"Wing", 5, 36525}}) {
        SetUp();
        StandIn plain, uniform;
        Main.NameTab = c.table;
        Main.Nvyb = c.body;
        Main.JDut = Main.JDepoh + c.days;
        Main.PrecTab = 3.25;
        AncientShown shown;
        ASSERT_TRUE(EvalAncientTable(plain, false, shown));
        // Copied before the second evaluation, which overwrites the same slots of Main.
        const double sun = Main.LamB[0], body = Main.LamB[c.body], pprec = Main.Pprec;
        // A body without cells, such as 5 in Wing, has its stored longitude as input. The slot
        // returns to its start value so that the second evaluation does not build on the result of
        // the first.
        Main.LamB[c.body] = 5;
        ASSERT_TRUE(EvalAncientTable(uniform, true, shown));
        const double d = c.days / 36525 * 5025 / 3600;  // 5025" per century
        EXPECT_NEAR(Main.dPrec, d, 1e-12) << c.table;
        EXPECT_NEAR(Main.LamB[0], sun - pprec + 3.25 + d, 1e-9) << c.table;
        EXPECT_NEAR(Main.LamB[c.body], body - pprec + 3.25 + d, 1e-9) << c.table << " " << c.body;
        // The two texts stay separate: text31 keeps showing the table's own precession even when
        // it is not applied, and text41 shows the uniform one. For Almagest at the epoch these are
        // 6.83 and 3.25.
        EXPECT_EQ(shown.text31, NumText(pprec));
        EXPECT_EQ(shown.text41, NumText(3.25 + d));
    }
}

TEST_F(AncientTables, CellsWithoutANumberFail) {
    // Every cell read of a table, in turn, holding text, an error value or nothing: the evaluation returns the
    // failure with that cell, shows nothing, leaves the user's stop alone, and never takes the cell as 0.
    const TableCell bad[] = {{TableCell::Kind::Text, 0, "12°30'"},
                             {TableCell::Kind::Error, 0, "#DIV/0!"},
                             {TableCell::Kind::Empty, 0, ""}};
    struct Case {
        const char* table;
        int32_t body;
        std::vector<std::pair<int, std::string>> cells;
    };
    // The cells stand in the order they are read, with the latitude last; the check on
    // cells.back() below depends on this. AE30 is absent because text and an empty cell are valid
    // there.
    const Case cases[] = {{"AlBattani", 11, {{1, "C14"}, {1, "C15"}, {1, "F15"}}},
                          {"AlfonsoTab", 4, {{1, "D39"}, {1, "D46"}, {1, "D112"}}},
                          {"Almagest", 4, {{2, "N20"}, {6, "AD57"}, {6, "AF30"}}},
                          {"RudolphineTables", 2, {{3, "F27"}, {1, "C18"}, {1, "G18"}}}};
    for (const Case& c : cases)
        for (const auto& cell : c.cells)
            for (const TableCell& b : bad) {
                SetUp();
                CoreMessages msgs;
                StandIn e;
                e.cells[cell] = b;
                Main.NameTab = c.table;
                Main.Nvyb = c.body;
                Main.kodStop = 0;
                AncientShown shown;
                const TableEval r = EvalAncientTable(e, false, shown);
                EXPECT_EQ(r.status, TableEval::Status::Failed) << c.table << " " << cell.second;
                EXPECT_EQ(r.sheet, cell.first) << c.table << " " << cell.second;
                EXPECT_EQ(r.cell, cell.second) << c.table;
                EXPECT_EQ(Main.kodStop, 0);
                EXPECT_TRUE(msgs.texts.empty());
                // The longitudes are read before the latitude and may already be stored when the
                // latitude fails, so only the latitude is required to keep its start value.
                if (cell == c.cells.back()) {
                    EXPECT_EQ(Main.BetB[c.body], 7) << "a failed latitude is not stored";
                }
                // Either the start value 5 or a longitude already read may stand here; a 0 would
                // mean that the bad cell was taken as a number.
                EXPECT_NE(Main.LamB[c.body], 0);
            }
    // An error value in the text cell AE30 fails too.
    CoreMessages msgs;
    StandIn e;
    e.cells[{6, "AE30"}] = {TableCell::Kind::Error, 0, "#NAME?"};
    Main.NameTab = "Almagest";
    Main.Nvyb = 4;
    AncientShown shown;
    const TableEval r = EvalAncientTable(e, false, shown);
    // The result converts to false on failure, which is what the plain ASSERT_TRUE checks in the
    // other tests rely on.
    EXPECT_FALSE(r);
    EXPECT_EQ(r.sheet, 6);
    EXPECT_EQ(r.cell, "AE30");
}

TEST_F(AncientTables, AClosedWorkbookIsNeverEvaluated) {
    CoreMessages msgs;
    StandIn e;
    e.open = false;
    Main.NameTab = "Wing";
    Main.Nvyb = 11;
    AncientShown shown;
    Main.kodStop = 0;
    // The very first write must fail and end the evaluation: the result names C14, and no
    // operation is recorded.
    const TableEval r = EvalAncientTable(e, false, shown);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.cell, "C14");  // the first cell it would write
    EXPECT_TRUE(e.ops.empty());
    EXPECT_EQ(Main.kodStop, 0);
    EXPECT_TRUE(msgs.texts.empty());
}

// An unknown name counts as success, not failure. The match is exact, so "albattani" in lower case
// is unknown too.
TEST_F(AncientTables, AnUnknownNameReadsAndWritesNothing) {
    for (const char* name : {"", "Tycho", "JPL2", "albattani"}) {
        SetUp();
        CoreMessages msgs;
        StandIn e;
        Main.NameTab = name;
        Main.Nvyb = 11;
        // With no table to set it, the precession keeps this value and is still shown, as "1,25".
        Main.Pprec = 1.25;
        AncientShown shown;
        EXPECT_TRUE(EvalAncientTable(e, false, shown)) << name;
        EXPECT_TRUE(e.ops.empty()) << name;
        EXPECT_EQ(Main.LamB[0], 5);
        EXPECT_EQ(Main.LamB[11], 5);
        EXPECT_EQ(shown.text31, "1,25");
        EXPECT_TRUE(msgs.texts.empty());
    }
}
