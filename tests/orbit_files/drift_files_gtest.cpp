// Drift files: rows go to the body of their position whatever number they carry, a file that fails to read
// leaves nothing of it behind, and the listed rows use the patterns of their file.

#include "core/stat_state.h"
#include "orbit_files/drift_files.h"
#include "platform/paths.h"
#include "tests/support/gtest_support.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class DriftFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_.path() / "NEW");
        fs::create_directories(dir_.path() / "Plan2");
        setProgramFolder(QString::fromStdString(dir_.path().string()));
        Stat = {};
    }
    void TearDown() override { setProgramFolder(QString()); }
    void put(const std::string& rel, const std::string& bytes) { ASSERT_TRUE(WriteFileBytes(dir_.path() / rel, bytes)); }
    TempFolder dir_;
};

}  // namespace

TEST_F(DriftFilesTest, RowsGoByPositionAndAFileThatFailsLeavesNothing)
{
    std::string text = "title\r\ncolumns\r\n";
    for (int r = 1; r <= 11; ++r)
        text += " " + std::to_string(12 - r) + " " + std::to_string(r * 1000000) + " 0 0 0 0 -2500000\r\n";
    put("NEW/OrvaneNab.dat", text);
    NabDriftContent c;
    ASSERT_EQ(ReadNabDriftFile("\\NEW", c), DriftRead::Ok);
    EXPECT_EQ(c.title, "title");
    ASSERT_EQ(c.rows.size(), 11u);
    EXPECT_EQ(c.rows[0].number, 11);
    EXPECT_EQ(Stat.dNab100(1, 1), 1.0);  // the first row is body 1 although it says 11
    EXPECT_EQ(Stat.dNab100(11, 1), 11.0);
    EXPECT_EQ(Stat.dNab100(3, 6), -2.5);

    EXPECT_TRUE(c.stamp.taken());

    // Cut in its second row: no row kept, none stored.
    Stat = {};
    put("NEW/OrvaneNab.dat", "title\r\ncolumns\r\n 1 4500000 0 0 0 0 0\r\n 2 7 0\r\n");
    EXPECT_EQ(ReadNabDriftFile("\\NEW", c), DriftRead::ReadError);
    EXPECT_TRUE(c.rows.empty());
    EXPECT_TRUE(c.title.empty());
    EXPECT_EQ(Stat.dNab100(1, 1), 0.0);

    // A modelled drift file declaring 3 experiments and cut inside its rows: neither the count nor a row is
    // kept or stored (a view would say the file holds 3); more than 91 experiments is a read error too.
    put("Plan2/Orvane3Ras.dat", "title\r\n 3 \r\ncolumns\r\n 1 1000000 0 0 0 0 0\r\n 2 2000000 0 0");
    RasDriftContent r;
    EXPECT_EQ(ReadRasDriftFile(2, 3, r), DriftRead::ReadError);
    EXPECT_FALSE(r.countRead);
    EXPECT_EQ(r.count, 0);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(Stat.Nplan, 0);
    EXPECT_EQ(Stat.dRas100(3, 1, 1), 0.0);
    put("Plan2/Orvane3Ras.dat", "title\r\n 92 \r\ncolumns\r\n");
    EXPECT_EQ(ReadRasDriftFile(2, 3, r), DriftRead::ReadError);
    EXPECT_EQ(ReadRasDriftFile(2, 4, r), DriftRead::CannotOpen);
}

// Each drift rounded to the decimals of its column, without leading zeros.
TEST(DriftRows, ListedWithTheDecimalsOfTheirFile)
{
    DriftRow row;
    row.number = 2;
    row.drift = {0, 4.5, -0.25, 1.234567, 12.5, -100, 0.5};
    EXPECT_EQ(DriftRowText(row, false), "   2    dAlfaP  = 4,5000     dAlfaU  = -0,2500     dBetta  = "
                                        "1,23457     dEks  = 12,5000     dRsr  = -100,0000     dW  = 0,5000");
    row.number = 10;
    EXPECT_EQ(DriftRowText(row, true), " 10    dAlfaP  = 4,5000     dAlfaU  = -0,2500     dBetta  = "
                                       "1,2346     dEks  = 12,5000     dRsr  = -100,0000     dW  = 0,5000");
}
