// The DE405 reader: files made by scripts/setup-jpl.sh in the program folder's JPL, evaluated against
// published reference values; refusals of dates no file holds; broken files written into a temporary
// folder; the frames against ERFA.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/de405.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "tests/support/de405_checksums.h"
#include "tests/support/gtest_support.h"
#include "tests/support/missing_de405.h"

namespace fs = std::filesystem;

namespace {

const std::string kNoDate = "В файлах DE405 нет такой даты";
const std::string kEvalFault = "Ошибка чтения файлов JPL";
const char* const kFileNames[] = {"header.405",   "ascp1960.405", "ascp1980.405",
                                  "ascp2000.405", "ascp2020.405", "ascp2040.405"};

bool HaveProgramJplFolder() {
    for (const char* f : kFileNames)
        if (!fs::exists(ProgramJplFolder() / f)) return false;
    return true;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Barycentric position (km) and velocity (km/day) of DE405 items 1..11 (10 the Moon relative to the Earth).
struct Ref {
    double jd;
    int item;
    double x, y, z, vx, vy, vz;
};

// JD 2436912.5, 2444240.5 and 2451545.0: the published reference values (reference_values.csv of the
// workbench's DE405 data). JD 2444208.5 and 2451540.5: evaluated independently from Debian's casacore
// DE405 table with numpy's Chebyshev routines (the same routine reproduces the published values to 5e-7 km).
const Ref kRefs[] = {
    // The first record of the file of 1960, at its start.
    {2436912.5, 1, -46267647.878717601, 20440508.556847308, 15628527.434414368, -2774650.042524472810, -3262546.960435388144, -1454531.281576283043},
    {2436912.5, 2, -80414338.577300385, 63674616.876953632, 33714921.852676198, -2003217.686278878944, -2138462.674048521556, -834984.687365914346},
    {2436912.5, 3, 31705192.943653397, 133197676.798975438, 57739620.512627840, -2558359.871538796462, 492962.143127967545, 213790.913824667048},
    {2436912.5, 4, -124915734.972288460, -174685025.098369420, -76769893.199866682, 1831383.324308846612, -859399.122228680062, -443855.909935729404},
    {2436912.5, 5, -221868629.717872113, -703335541.014922619, -296103368.380779207, 1070313.048214372015, -231320.315783578146, -125249.223928219944},
    {2436912.5, 6, 244978276.510934681, -1368142121.023863792, -575455329.457016587, 777437.939919347409, 135162.778748453449, 22401.218745522907},
    {2436912.5, 7, -2071608104.971226692, 1651530632.567832470, 752687967.643112183, -392130.396845650102, -432634.070818021777, -183928.154900913971},
    {2436912.5, 8, -3597737748.190060616, -2587624750.778892040, -969597920.856154084, 282995.154861469404, -339689.346648823645, -146080.292611203011},
    {2436912.5, 9, -4486155595.615122795, 1488735680.251802206, 1816062805.804693460, -86068.140861751934, -450885.274264491396, -114749.361826231107},
    {2436912.5, 10, 372729.155873535, 136268.991541017, 46270.593955938, -27320.101918194167, 76202.154861123025, 25283.716772762054},
    {2436912.5, 11, 417769.111262243, 1123341.884409434, 464066.035430943, -1229.090279015599, 223.168434241803, 130.518309909317},
    // The end of the last record of the file of 1960: taken from the file of 1980, record 1.
    {2444208.5, 1, -25956940.669586163, 34246179.085666001, 21080750.379385702, -4330005.569447370246, -2104294.503604383674, -674701.645687110838},
    {2444208.5, 2, 68081982.533665359, -76844704.360791609, -38837353.182097346, 2366629.337718605064, 1742678.831951262429, 634065.098064105958},
    {2444208.5, 3, 55301607.455207169, 125791620.741868466, 54507553.200300686, -2435533.112147923559, 858749.590908679296, 372323.220141119964},
    {2444208.5, 4, -112729610.255178556, 194726585.007832646, 92363379.290906593, -1770479.979273866629, -743953.165442959638, -293310.390383358288},
    {2444208.5, 5, -686849389.682983160, 375012645.854540646, 177491333.310952306, -596254.859039187315, -845640.737754399306, -347974.609905089717},
    {2444208.5, 6, -1385711637.766966581, 195847833.271422118, 140441601.090436459, -184776.506863368646, -765112.824749606196, -307992.932526763936},
    {2444208.5, 7, -1730693767.079905033, -2025011830.558869600, -862384821.609619141, 458130.514977983490, -355986.713108843192, -162404.447412173206},
    {2444208.5, 8, -751832496.687424302, -4140677212.762092113, -1676100600.466525316, 460090.560187490482, -65545.907440295254, -38279.133171739377},
    {2444208.5, 9, -4061191105.027895451, -1868945529.666098356, 640345939.049490690, 214979.743783582642, -430679.586332551669, -199160.855285497644},
    {2444208.5, 10, 311167.030783796, 194305.747295662, 53988.546774456, -48417.198052359694, 73055.203000120440, 27032.141519895009},
    {2444208.5, 11, 1165985.575231265, -112579.015453717, -85730.008783909, 581.321205173786, 1038.780730776509, 426.880724309783},
    // The end of record 1 of the file of 1980: taken from record 2.
    {2444240.5, 1, -27734689.023386069, -56951662.452374443, -27448236.566345546, 2979564.479292126838, -1260099.851687680464, -982316.631134174648},
    {2444240.5, 2, 109673455.842946336, 112689.382584229, -6853618.420923773, 57720.465399320499, 2748849.447628429625, 1232823.028734029969},
    {2444240.5, 3, -26935337.091441151, 132390195.895184085, 57367557.476206563, -2567684.088183784392, -459151.580346251139, -199127.933613794739},
    {2444240.5, 4, -164838729.847360730, 164514617.086964428, 79916378.001511484, -1469678.888505334966, -1130965.281462330837, -478964.690738983918},
    {2444240.5, 5, -705252004.423770785, 347594702.112079918, 166186414.142869532, -553753.564241104410, -867685.157378847594, -358459.897938665934},
    {2444240.5, 6, -1391371292.135802984, 171330339.357689053, 130560943.724268854, -168948.909455641435, -767182.946137411986, -309528.641085351992},
    {2444240.5, 7, -1715993693.679365396, -2036356499.900840759, -867561785.560455203, 460620.179884277342, -353052.793720659858, -161154.725018736091},
    {2444240.5, 8, -737105518.629947543, -4142752055.742520332, -1677316373.355383158, 460344.731379892793, -64131.650059254796, -37706.598840457620},
    {2444240.5, 9, -4054289367.085181236, -1882716941.093362331, 633969270.777932525, 216378.696511539834, -430032.736202185450, -199380.579458034306},
    {2444240.5, 10, -44044.702790923, 364363.181013480, 127371.223231911, -87586.923991152013, -7318.362993978755, 1541.622488641794},
    {2444240.5, 11, 1183939.077644841, -78972.633985047, -71897.632328043, 540.837794325850, 1061.748274604782, 437.629762001599},
    // Start of the Moon's second 4-day sub-interval of record 1 of the file of 2000.
    {2451540.5, 1, -34198646.215121865, -55264335.214830644, -26011253.396703184, 2846129.952226784080, -1503180.052243087441, -1097954.749452091986},
    {2451540.5, 2, -108202344.651101768, 5156763.367582823, 9139978.926183943, -263126.871431187436, -2769802.313698751852, -1229391.916309549240},
    {2451540.5, 3, -15921503.194030521, 133896769.358422548, 58084829.583524056, -2601722.842776741367, -248196.271671178460, -107617.702931409920},
    {2451540.5, 4, 206293229.504028112, -9478053.159301883, -9910591.288534848, 204237.360614664445, 2063327.963766357163, 940892.214017183636},
    {2451540.5, 5, 600556994.793676734, 405025614.674007535, 158982369.010548562, -676078.483462688746, 883273.054809736088, 395073.163659207406},
    {2451540.5, 6, 960200121.612880111, 920945320.423407912, 339058447.033691466, -639666.575995279825, 528415.391874688910, 245762.499432954210},
    {2451540.5, 7, 2156100553.415564060, -1872957957.344196081, -850803666.916455150, 401807.025196608796, 366984.199868464202, 155046.063573411811},
    {2451540.5, 8, 2512239937.662102222, -3439289705.455378532, -1470265479.613557816, 386781.369376664632, 248413.732296623843, 92047.971459439679},
    {2451540.5, 9, -1480440340.366647005, -4185208608.061712265, -860023337.934889436, 453827.937114111264, -169897.340507704415, -189755.681964593357},
    {2451540.5, 10, -369616.363128559, 70671.222427898, 56376.708692251, -26151.776837668134, -80334.656785121784, -27920.710903634910},
    {2451540.5, 11, -1071207.039358293, -391427.996935656, -136025.005893574, 798.930402807453, -1016.108199699927, -455.767243294375},
    // J2000, inside record 1 of the file of 2000.
    {2451545.0, 1, -20529325.063213449, -60323956.690443955, -30130844.488333359, 3197171.900106533431, -737974.885265823686, -725619.438290979713},
    {2451545.0, 2, -108524093.041014642, -7318518.342203327, 3548116.374019063, 120201.294756531832, -2767350.530381420162, -1252548.275621749694},
    {2451545.0, 3, -27570176.503234528, 132358187.915352583, 57417721.448082946, -2572743.875923929736, -435270.008889180317, -188724.061012226215},
    {2451545.0, 4, 206980541.580515206, -186369.101928459, -5667233.715421526, 101259.497734819801, 2065539.594596042996, 944690.729235565988},
    {2451545.0, 5, 597499942.619373441, 408990391.774906218, 160756290.405863017, -682605.438082860899, 878843.164645522018, 393333.227431480307},
    {2451545.0, 6, 957317896.016516566, 923319605.920349240, 340163058.939290762, -641321.844402580173, 526821.837560401997, 245175.776308583096},
    {2451545.0, 7, 2157907866.941744328, -1871305818.331243515, -850105637.040737033, 401443.384342606296, 367299.755645622383, 155189.415400202241},
    {2451545.0, 8, 2513980177.947824955, -3438171466.047262192, -1469851102.317126513, 386658.743194211856, 248581.551434255030, 92119.712615050361},
    {2451545.0, 9, -1478397953.925586700, -4185972691.443641663, -860877145.058600545, 453899.352015770739, -169695.272019239404, -189714.144850930083},
    {2451545.0, 10, -291608.388457196, -266716.829237424, -76102.481323202, 55601.110679727099, -57549.976896922177, -26034.541050924057},
    {2451545.0, 11, -1067599.061683767, -395988.983665861, -138071.310109251, 804.606199652514, -1011.010388202552, -453.707940730225},
};

// Where each reference date lies: the file, the record and the start of that record.
struct Place {
    double jd;
    int32_t year;
    int16_t record, records;
    double recordStart;
};
const Place kPlaces[] = {
    {2436912.5, 1960, 1, 229, 2436912.5},
    {2444208.5, 1980, 1, 230, 2444208.5},
    {2444240.5, 1980, 2, 230, 2444240.5},
    {2451540.5, 2000, 1, 229, 2451536.5},
    {2451545.0, 2000, 1, 229, 2451536.5},
};

int BodyOfItem(int item) { return item == 11 ? 0 : item; }

class De405Test : public ::testing::Test {
protected:
    CoreMessages msgs;

    void SetUp() override {
        FreshSharedState();
        UseProgramJplFolder();
    }
    void TearDown() override { JplClose(); }
    JplLoadResult Load(double jd) {
        Main.JD = jd;
        return JplLoad();
    }
    // The last message was "no such date" (`text`), and the user's stop flag is as the case left it (0): a
    // failure is told by the reader's answer, never by the stop flag.
    void ExpectDateRefused(const std::string& text = kNoDate) {
        ASSERT_FALSE(msgs.texts.empty());
        EXPECT_EQ(msgs.texts.back(), text);
        EXPECT_EQ(msgs.titles.back(), "Orvane7m");
        EXPECT_EQ(Main.kodStop, 0);
    }
    // The evaluation refuses (false, its one message, the body unchanged) and leaves the user's stop, raised
    // here, as it was.
    void ExpectEvalRefused(int32_t body) {
        const std::size_t before = msgs.texts.size();
        const double x = Main.X[static_cast<std::size_t>(body < 0 ? 0 : body)];
        Main.kodStop = 1;
        EXPECT_FALSE(JplEval(body, 0));
        ASSERT_EQ(msgs.texts.size(), before + 1);
        EXPECT_EQ(msgs.texts.back(), kEvalFault);
        EXPECT_EQ(msgs.titles.back(), "Orvane7");
        EXPECT_EQ(Main.kodStop, 1);
        Main.kodStop = 0;
        EXPECT_EQ(Main.X[static_cast<std::size_t>(body < 0 ? 0 : body)], x);
    }
};

#define REQUIRE_PROGRAM_JPL()                                                                              \
    if (!HaveProgramJplFolder()) GTEST_SKIP() << "no DE405 files in " << ProgramJplFolder() << " (run scripts/setup-jpl.sh)"

TEST_F(De405Test, ReferenceValuesAtRecordAndSubIntervalBoundaries) {
    REQUIRE_PROGRAM_JPL();
    for (const Place& pl : kPlaces) {
        SCOPED_TRACE(testing::Message() << "JD " << pl.jd);
        Load(pl.jd);
        ASSERT_TRUE(msgs.texts.empty());
        EXPECT_TRUE(JplFileIsOpen());
        EXPECT_EQ(Main.kodFile, 10);
        EXPECT_EQ(Main.GodJPL, pl.year);
        EXPECT_EQ(Main.NrecJPL, pl.record);
        EXPECT_EQ(Main.NrecFile, pl.records);
        EXPECT_EQ(Main.Nscr, 1018);
        EXPECT_EQ(Main.JDbeg, pl.recordStart);
        EXPECT_EQ(Main.JDend, pl.recordStart + 32);
        EXPECT_EQ(Main.JDjpl, pl.jd);
        EXPECT_EQ(Main.Nobj, 1021);
        EXPECT_EQ(Stat.RecJPL.size(), 1022u);
        for (const Ref& r : kRefs) {
            if (r.jd != pl.jd) continue;
            SCOPED_TRACE(testing::Message() << "item " << r.item);
            ASSERT_TRUE(JplEval(BodyOfItem(r.item), 2));
            const double kv = 2.0 / Main.DdJPL[r.item];  // dp/dtau -> km/day
            EXPECT_NEAR(Stat.XJ[r.item], r.x, 1e-6);
            EXPECT_NEAR(Stat.YJ[r.item], r.y, 1e-6);
            EXPECT_NEAR(Stat.ZJ[r.item], r.z, 1e-6);
            EXPECT_NEAR(Stat.VXJ[r.item] * kv, r.vx, 1e-6);
            EXPECT_NEAR(Stat.VYJ[r.item] * kv, r.vy, 1e-6);
            EXPECT_NEAR(Stat.VZJ[r.item] * kv, r.vz, 1e-6);
        }
        ASSERT_TRUE(msgs.texts.empty());
        JplClose();
        EXPECT_EQ(Main.kodFile, 0);
    }
    // At the start of the Moon's second sub-interval the normalised time is -1.
    ASSERT_EQ(Load(2451540.5), JplLoadResult::Loaded);
    ASSERT_TRUE(JplEval(10, 2));
    EXPECT_EQ(Main.TauJPL, -1.0);
    EXPECT_EQ(Main.JDsub[2], 2451540.5);
}

TEST_F(De405Test, FramesAgainstErfa) {
    REQUIRE_PROGRAM_JPL();
    const double jd = 2451545.0;
    Load(jd);
    ASSERT_TRUE(msgs.texts.empty());

    // Frame 0, equator of J2000 in AU and AU/day: the Earth (barycentre minus the Moon's share) and the
    // Sun against ERFA's own model of the Earth's motion, good to a few km.
    ASSERT_TRUE(JplEval(3, 0));
    ASSERT_TRUE(JplEval(10, 0));
    ASSERT_TRUE(JplEval(0, 0));
    const double emrat = 81.30056;
    double pvh[2][3], pvb[2][3];
    ASSERT_EQ(eraEpv00(jd, 0, pvh, pvb), 0);
    const double P[3][3] = {{Main.X[0], Main.X[3], Main.X[10]}, {Main.Y[0], Main.Y[3], Main.Y[10]},
                             {Main.Z[0], Main.Z[3], Main.Z[10]}};
    const double V[3][3] = {{Main.VX[0], Main.VX[3], Main.VX[10]}, {Main.VY[0], Main.VY[3], Main.VY[10]},
                             {Main.VZ[0], Main.VZ[3], Main.VZ[10]}};
    for (int c = 0; c < 3; ++c) {  // [c][0] the Sun, [c][1] the Earth-Moon barycentre, [c][2] the Moon
        EXPECT_NEAR(P[c][1] - P[c][2] / (1 + emrat), pvb[0][c], 1e-7);  // 15 km
        EXPECT_NEAR(V[c][1] - V[c][2] / (1 + emrat), pvb[1][c], 2e-9);  // 3 mm/s
        EXPECT_NEAR(P[c][0], pvb[0][c] - pvh[0][c], 1e-7);
        EXPECT_NEAR(V[c][0], pvb[1][c] - pvh[1][c], 2e-9);
    }

    // Frame 1: the same vectors in metres and m/s, turned onto the ecliptic of J2000 (ERFA's x rotation).
    for (int32_t body : {0, 3, 5, 10}) {
        SCOPED_TRACE(testing::Message() << "body " << body);
        ASSERT_TRUE(JplEval(body, 0));
        double p[3] = {Main.X[body] * Main.Lae, Main.Y[body] * Main.Lae, Main.Z[body] * Main.Lae};
        double v[3] = {Main.VX[body] * Main.Lae / 86400, Main.VY[body] * Main.Lae / 86400,
                       Main.VZ[body] * Main.Lae / 86400};
        double r[3][3];
        eraIr(r);
        eraRx(23.43929111 * ERFA_DPI / 180, r);
        eraRxp(r, p, p);
        eraRxp(r, v, v);
        const double tp = 1e-12 * std::hypot(p[0], p[1], p[2]);
        const double tv = 1e-12 * std::hypot(v[0], v[1], v[2]);
        ASSERT_TRUE(JplEval(body, 1));
        EXPECT_NEAR(Main.X[body], p[0], tp);
        EXPECT_NEAR(Main.Y[body], p[1], tp);
        EXPECT_NEAR(Main.Z[body], p[2], tp);
        EXPECT_NEAR(Main.VX[body], v[0], tv);
        EXPECT_NEAR(Main.VY[body], v[1], tv);
        EXPECT_NEAR(Main.VZ[body], v[2], tv);
    }

    // Bodies 10 and 11 are both the Moon relative to the Earth, each stored at its own index.
    ASSERT_TRUE(JplEval(10, 1));
    ASSERT_TRUE(JplEval(11, 1));
    EXPECT_EQ(Main.X[10], Main.X[11]);
    EXPECT_EQ(Main.VZ[10], Main.VZ[11]);
    EXPECT_NEAR(Main.X[11], -291608.388457196e3, 1e-3);

    // Another frame gives the raw sums only.
    Main.X[5] = Main.VZ[5] = 7;
    Stat.XJ[5] = 0;
    ASSERT_TRUE(JplEval(5, 2));
    EXPECT_NE(Stat.XJ[5], 0);
    EXPECT_EQ(Main.X[5], 7);
    EXPECT_EQ(Main.VZ[5], 7);
    EXPECT_TRUE(msgs.texts.empty());
}

TEST_F(De405Test, DatesNoFileHoldsAreRefused) {
    REQUIRE_PROGRAM_JPL();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double jd;
        bool insideTable;  // inside 1600..2200, but the files of these years are not installed
        int32_t year;      // the file chosen (insideTable)
        int16_t records;   // its NrecFile
    };
    const Case cases[] = {
        {2305424.4, false, 0, 0}, {2524592.5, false, 0, 0}, {nan, false, 0, 0},
        {2305424.5, true, 1600, 229},  // the first moment of the first file
        {2312752.5, true, 1620, 229},  // the boundary of the first two files: the later one
        {2334640.5, true, 1680, 230},
        {2341968.4, true, 1680, 230},
        {2341968.5, true, 1700, 229},
        {2400000.5, true, 1840, 229},  // 1858
        {2414992.5, true, 1900, 230},
        {2473456.5, true, 2060, 229},  // the first day of the file of 2060
        {2524592.4, true, 2180, 230},  // the last moment of the last file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "JD " << c.jd);
        msgs.clear();
        Main.kodStop = 0;
        Load(2451545.0);
        ASSERT_TRUE(msgs.texts.empty());
        const std::vector<double> record = Stat.RecJPL;
        EXPECT_EQ(Load(c.jd), c.insideTable ? JplLoadResult::ReadFailed : JplLoadResult::NoDate);
        // A date inside the table asks for a file that is not installed: it is named.
        ExpectDateRefused(c.insideTable ? kNoDate + MissingDe405Line(c.year, ProgramJplFolder().string(), "") : kNoDate);
        if (!c.insideTable) {
            // Nothing changes: the file and the record in memory stay.
            EXPECT_TRUE(JplFileIsOpen());
            EXPECT_EQ(Main.kodFile, 10);
            EXPECT_EQ(Main.GodJPL, 2000);
            EXPECT_EQ(Stat.RecJPL, record);
            Main.JDjpl = 2451545.0;
            EXPECT_TRUE(JplEval(3, 0));
        } else {
            EXPECT_EQ(Main.GodJPL, c.year);
            EXPECT_EQ(Main.NrecFile, c.records);
            EXPECT_FALSE(JplFileIsOpen());
            EXPECT_EQ(Main.kodFile, 0);
            ExpectEvalRefused(3);
        }
    }
    // The last moment of the file of 2040 is still served.
    msgs.clear();
    Load(2473456.4);
    EXPECT_TRUE(msgs.texts.empty());
    EXPECT_EQ(Main.GodJPL, 2040);
    EXPECT_EQ(Main.NrecJPL, 229);
}

// Records of a small made-up ephemeris: every coefficient 0 but Mars's x series, a1 = 1000 + record number,
// a2 = 16, so that x = a1 + 16 tau km and dx/dt = 1 km/day.
std::string MadeUpRecords(double start, int count, const char* numberFormat, const char* lineEnd) {
    std::string s;
    char buf[64];
    for (int r = 1; r <= count; ++r) {
        std::snprintf(buf, sizeof buf, "%6d%6d", r, 1018);
        s += buf;
        s += lineEnd;
        for (int i = 1; i <= 1020; ++i) {
            double v = 0;
            if (i == 1) v = start + 32.0 * (r - 1);
            if (i == 2) v = start + 32.0 * r;
            if (i == 309) v = 1000 + r;
            if (i == 310) v = 16;
            std::snprintf(buf, sizeof buf, numberFormat, v);
            for (char* p = buf; *p; ++p)
                if (*p == 'E') *p = 'D';
            s += buf;
            if (i % 3 == 0) s += lineEnd;
        }
    }
    return s;
}

class De405BrokenFiles : public De405Test {
protected:
    TempFolder temp;
    const fs::path dir = temp.path();
    void SetUp() override {
        De405Test::SetUp();
        SetJplFolder(dir);
    }
    void Write(const std::string& text) { std::ofstream(dir / "ascp2000.405", std::ios::binary) << text; }
};

TEST_F(De405BrokenFiles, ReadsThePublishedFormAndItsVariants) {
    const double start = 2451536.5;
    const struct {
        const char* format;
        const char* lineEnd;
    } forms[] = {
        {"%26.18E", "  \r\n"},  // as published: D exponent, blanks to column 80, CR LF
        {"%26.18E", "\n"},      // LF only
        {" %+.17e", "   \n"},   // lower-case e, a plus sign, trailing blanks
        {"%26.18E", "\r"},      // CR only
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.format);
        std::string text = MadeUpRecords(start, 3, f.format, f.lineEnd);
        if (std::string(f.format).find('e') != std::string::npos)
            for (char& ch : text)
                if (ch == 'e') ch = 'd';
        Write(text);
        msgs.clear();
        Load(start + 32 + 8);  // record 2, a quarter in
        ASSERT_TRUE(msgs.texts.empty());
        EXPECT_EQ(Main.NrecJPL, 2);
        ASSERT_TRUE(JplEval(4, 2));
        EXPECT_EQ(Stat.XJ[4], 1002 - 8);
        EXPECT_EQ(Stat.VXJ[4] * 2 / 32, 1);
        // Reading on: record 3, then the end of the file.
        ASSERT_TRUE(JplReadRecord());
        EXPECT_EQ(Main.NrecJPL, 3);
        EXPECT_EQ(Stat.RecJPL[1], start + 64);
        EXPECT_FALSE(JplReadRecord());
        // A file of three records where the year's file holds 229 is damaged.
        ExpectDateRefused(kNoDate + DamagedDe405Line(2000, dir.string(), "scripts/setup-jpl.sh"));
        EXPECT_FALSE(JplFileIsOpen());
        EXPECT_EQ(Main.kodFile, 0);
        JplClose();
    }
}

TEST_F(De405BrokenFiles, ShortOrDamagedFilesAreRefused) {
    const double start = 2451536.5;
    const std::string good = MadeUpRecords(start, 2, "%26.18E", "  \r\n");
    std::string damaged = good;
    damaged.replace(damaged.find("1.002000000000000000D+03"), 3, "1.x");
    // Three records whose middle one (the one of the date) breaks the layout.
    const std::string three = MadeUpRecords(start, 3, "%26.18E", "  \r\n");
    auto edited = [&three](const std::string& from, const std::string& to) {
        std::string t = three;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const std::string marsA1 = "  1.002000000000000000D+03";  // Mars's first x coefficient of record 2
    const struct {
        const char* what;
        std::string text;
        double jd;
    } cases[] = {
        {"date after the last record", good, start + 4 * 32 + 1},
        {"date on the end of the last record", good, start + 64},
        {"ends inside a record", good.substr(0, good.size() / 2 + 100), start + 40},
        {"last line missing", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2), start + 40},
        {"unreadable number", damaged, start + 40},
        {"empty", "", start + 1},
        {"records start after the date", MadeUpRecords(start + 64, 2, "%26.18E", "\r\n"), start + 1},
        {"a number missing in the record of the date", edited(marsA1, ""), start + 40},
        {"a number added to the record of the date", edited(marsA1, marsA1 + marsA1), start + 40},
        {"a number moved to the next line", edited(marsA1 + "  \r\n", "  \r\n" + marsA1), start + 40},
        {"a record number out of order", edited("     2  1018", "     3  1018"), start + 40},
        {"a record that counts another number of coefficients", edited("     2  1018", "     2  1017"), start + 40},
        {"a header with a third number", edited("     2  1018", "     2  1018     0"), start + 40},
        {"missing", "", start + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "missing")
            fs::remove(dir / "ascp2000.405");
        else
            Write(c.text);
        msgs.clear();
        Main.kodStop = 0;
        EXPECT_EQ(Load(c.jd), JplLoadResult::ReadFailed);
        // The file is named, missing or damaged, with the command that writes it.
        ExpectDateRefused(kNoDate + (std::string(c.what) == "missing"
                                         ? MissingDe405Line(2000, dir.string(), "scripts/setup-jpl.sh")
                                         : DamagedDe405Line(2000, dir.string(), "scripts/setup-jpl.sh")));
        EXPECT_EQ(msgs.texts.size(), 1u);
        EXPECT_FALSE(JplFileIsOpen());
        EXPECT_EQ(Main.kodFile, 0);
        ExpectEvalRefused(4);
    }
}

// A file that is not there, or is there but damaged, is named once, for the message of whoever reports the
// failed reading: the reader's own or a window's. The line says what puts the file right: the set-up script
// for the years it converts (a damaged file removed first), JPL's own file for the others; the paths in a
// command are quoted where the shell would split or read them. A file name taken by a folder, a date no
// file holds and a later reading that succeeds name no file.
TEST_F(De405BrokenFiles, AMissingFileIsNamedOnceWithWhatPutsItInPlace) {
    const double in1900 = 2415020.5, in2000 = 2451545.0;
    const std::string script = "scripts/setup-jpl.sh";
    auto tryLoad = [](double jd) {
        Main.JD = jd;
        return JplTryLoad();
    };

    // Windows that name the failure themselves: the line once, then nothing.
    EXPECT_EQ(tryLoad(in1900), JplLoadResult::ReadFailed);
    EXPECT_EQ(JplWithMissingFile("Задайте правильно данные"),
              "Задайте правильно данные\nНет файла \\JPL\\ascp1900.405: положите файл ascp1900.405 эфемерид JPL "
              "DE405 в папку " + dir.string());
    EXPECT_EQ(JplWithMissingFile("Задайте правильно данные"), "Задайте правильно данные");
    EXPECT_EQ(tryLoad(in2000), JplLoadResult::ReadFailed);
    EXPECT_EQ(JplWithMissingFile("a"), "a\nНет файла \\JPL\\ascp2000.405: запишите файлы DE405 командой bash " +
                                           script + " " + dir.string());
    EXPECT_TRUE(msgs.texts.empty());

    // Paths that the shell would split or read otherwise.
    const fs::path odd = dir / "it's JPL";
    fs::create_directories(odd);
    SetJplFolder(odd);
    SetJplSetUpScript("/opt/orvane tools/setup-jpl.sh");
    EXPECT_EQ(tryLoad(in2000), JplLoadResult::ReadFailed);
    EXPECT_EQ(JplWithMissingFile("a"), "a\nНет файла \\JPL\\ascp2000.405: запишите файлы DE405 командой bash "
                                       "'/opt/orvane tools/setup-jpl.sh' '" + dir.string() + "/it'\\''s JPL'");
    SetJplSetUpScript(script);
    SetJplFolder(dir);

    // A damaged file is named as such, once; a file name taken by a folder is neither missing nor damaged.
    Write("     1  1018\n  x\n");
    EXPECT_EQ(tryLoad(in2000), JplLoadResult::ReadFailed);
    EXPECT_EQ(JplWithMissingFile("a"), "a" + DamagedDe405Line(2000, dir.string(), script));
    EXPECT_EQ(JplWithMissingFile("a"), "a");
    Write("     1  1018\n");
    SetJplFolder(odd);
    fs::copy_file(dir / "ascp2000.405", odd / "ascp1900.405");
    EXPECT_EQ(tryLoad(in1900), JplLoadResult::ReadFailed);
    EXPECT_EQ(JplWithMissingFile("a"), "a\nФайл \\JPL\\ascp1900.405 повреждён: положите вместо него файл ascp1900.405 "
                                       "эфемерид JPL DE405 в папку " + odd.string());
    SetJplFolder(dir);
    fs::create_directories(dir / "ascp1900.405");
    EXPECT_EQ(tryLoad(in1900), JplLoadResult::ReadFailed);
    EXPECT_EQ(JplWithMissingFile("a"), "a");
    fs::remove(dir / "ascp1900.405");

    // A missing file left untold is forgotten by the next reading: one that succeeds, one of a date that
    // no file holds (the reader's message alone), one that fails otherwise (the damaged file is told).
    Write(MadeUpRecords(2451536.5, 2, "%26.18E", "\r\n"));
    for (double next : {2451540.0, 2200000.5, 2451536.5 + 64 + 1}) {
        SCOPED_TRACE(next);
        EXPECT_EQ(tryLoad(in1900), JplLoadResult::ReadFailed);
        msgs.clear();
        tryLoad(next);
        EXPECT_EQ(JplWithMissingFile("a"), next > 2451536.5 + 64 ? "a" + DamagedDe405Line(2000, dir.string(), script) : "a");
        EXPECT_EQ(msgs.texts, next == 2200000.5 ? std::vector<std::string>{kNoDate} : std::vector<std::string>{});
        JplClose();
    }
}

TEST_F(De405BrokenFiles, EvaluationStaysInsideTheRecordAndTheLayout) {
    const double start = 2451536.5;
    Write(MadeUpRecords(start, 2, "%26.18E", "\r\n"));
    Load(start);
    ASSERT_TRUE(msgs.texts.empty());

    Main.JDjpl = start + 32 - 1e-6;  // the last moment of the record: tau just below 1
    ASSERT_TRUE(JplEval(4, 2));
    EXPECT_NEAR(Stat.XJ[4], 1001 + 16, 1e-6);
    EXPECT_TRUE(msgs.texts.empty());

    for (double jd : {start + 32, start - 0.1, start + 40.0}) {
        SCOPED_TRACE(jd);
        Main.JDjpl = jd;
        ExpectEvalRefused(4);
        ExpectEvalRefused(10);
    }
    Main.JDjpl = start + 1;
    for (int32_t body : {-1, 12, 13})
        ExpectEvalRefused(body);
    // A record that is no longer in memory as read (the array taken over for something else).
    Stat.RecJPL.assign(10, 0.0);
    ExpectEvalRefused(4);

    // The open file is the reader's own: another window's use of kodFile neither opens nor closes it.
    Stat.RecJPL.clear();
    Load(start + 1);
    ASSERT_TRUE(JplFileIsOpen());
    Main.kodFile = 4;
    JplClose();
    EXPECT_FALSE(JplFileIsOpen());
    EXPECT_EQ(Main.kodFile, 4);
    Load(start + 1);
    JplClose();
    EXPECT_EQ(Main.kodFile, 0);
}

// A file is whole when it is a whole number of records of one length, as many as its year's file holds, its
// first record holds the first date of its twenty years and its last the first date after them; read only
// there. The converted files, and made-up files of either alignment and other line ends, are whole; a file
// cut short, overwritten with zeros, a byte longer or shorter, of another year, or broken in its last record
// is not.
TEST_F(De405BrokenFiles, WholeFilesAndDamagedOnes) {
    REQUIRE_PROGRAM_JPL();
    const std::string converted = ReadAll(ProgramJplFolder() / "ascp2000.405");
    const std::string made = MadeUpRecords(2451536.5, 229, "%26.18E", "\n");
    std::string lastBroken = converted;
    lastBroken.replace(lastBroken.rfind("   229  1018"), 12, "   229  1017");
    std::string firstDate = converted;  // the first record starts a day late
    firstDate.replace(firstDate.find("0.245153650000000000D+07"), 24, "0.245153750000000000D+07");
    const struct {
        const char* what;
        std::string text;
        int32_t year;  // the name it stands under
        bool whole;
    } cases[] = {
        {"converted", converted, 2000, true},
        {"converted, 230 records", ReadAll(ProgramJplFolder() / "ascp1980.405"), 1980, true},
        {"made up, LF line ends", made, 2000, true},
        {"made up, one record before the twenty years", MadeUpRecords(2451536.5 - 32, 229, "%26.18E", "\r\n"), 2000, true},
        {"cut to half its size", converted.substr(0, converted.size() / 2), 2000, false},
        {"zeros of its size", std::string(converted.size(), '\0'), 2000, false},
        {"one byte short", converted.substr(0, converted.size() - 1), 2000, false},
        {"one byte more", converted + " ", 2000, false},
        {"a record short", converted.substr(0, converted.size() / 229 * 228), 2000, false},
        {"the file of 1980 under the name of 2000", ReadAll(ProgramJplFolder() / "ascp1980.405"), 2000, false},
        {"the file of 2000 under the name of 2020", converted, 2020, false},
        {"the last record broken", lastBroken, 2000, false},
        {"the first record a day late", firstDate, 2000, false},
        {"made up, a record short", MadeUpRecords(2451536.5, 228, "%26.18E", "\n"), 2000, false},
        {"empty", "", 2000, false},
        {"a year without a file", converted, 2001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "file.405";
        std::ofstream(file, std::ios::binary) << c.text;
        Main.NrecJPL = 7;
        EXPECT_EQ(JplFileWhole(file, c.year), c.whole);
        EXPECT_EQ(Main.NrecJPL, 7);  // the reader's state is not touched
        EXPECT_FALSE(JplFileIsOpen());
    }
    EXPECT_FALSE(JplFileWhole(dir / "none.405", 2000));
    EXPECT_TRUE(msgs.texts.empty());
}

// CRC-32 as zlib and SFV files compute it, over any length and continued over any split of the bytes.
TEST(De405Checksums, Crc32) {
    EXPECT_EQ(JplCrc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(JplCrc32(""), 0u);
    std::string bytes;
    for (int i = 0; i < 40; ++i) bytes += static_cast<char>(i * 37 + 200);
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const std::string_view part = std::string_view(bytes).substr(0, n);
        EXPECT_EQ(JplCrc32(part), BitwiseCrc32(part)) << n;
        for (std::size_t cut = 0; cut <= n; cut += 3)
            EXPECT_EQ(JplCrc32(part.substr(cut), JplCrc32(part.substr(0, cut))), BitwiseCrc32(part)) << n << " " << cut;
    }
}

// A DE405 file as the start judges it: by its line in the record of checksums when it has one (the last of
// its lines; a comment, a line of another file or one not of the form "name 8-hex-digits" is none), else
// whole; a header is whole when it starts and ends as JPL's does.
TEST_F(De405BrokenFiles, SoundAsRecordedOrElseWhole) {
    const std::string file = MadeUpRecords(2451536.5, 229, "%26.18E", "\r\n");
    std::string changed = file;  // a digit of a coefficient of record 2: size, first and last records as they were
    changed.replace(changed.find("1.002000000000000000D+03"), 5, "1.003");
    const std::string line = ChecksumLine("ascp2000.405", file);
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string tabbed = line;
    tabbed.replace(tabbed.find(' '), 1, " \t ");
    tabbed.replace(tabbed.find('\r'), 1, "  ");
    const std::string header = "KSIZE=  2036    NCOEFF=  1018\n\nGROUP   1010\n\nGROUP   1070\n\n";
    const struct {
        const char* what;
        std::string name, text, record;
        bool sound;
    } cases[] = {
        {"whole, no record", "ascp2000.405", file, "", true},
        {"whole, as recorded", "ascp2000.405", file, line, true},
        {"lower case, tabs, LF", "ascp2000.405", file, "; made by hand\n" + tabbed.substr(0, tabbed.size() - 1) + "\n", true},
        {"a digit changed, recorded", "ascp2000.405", changed, line, false},
        {"a digit changed, recorded in lower case", "ascp2000.405", changed, lower, false},
        {"a digit changed, no record", "ascp2000.405", changed, "", true},
        {"a digit changed, the record of another file", "ascp2000.405", changed, ChecksumLine("ascp2020.405", file), true},
        {"a digit changed, a comment of its name", "ascp2000.405", changed, "; " + line, true},
        {"a digit changed, a line of seven digits", "ascp2000.405", changed, "ascp2000.405 0123456\r\n", true},
        {"a digit changed, a line that is no number", "ascp2000.405", changed, "ascp2000.405 0123456X\r\n", true},
        {"a digit changed, the later of two lines", "ascp2000.405", changed, line + ChecksumLine("ascp2000.405", changed), true},
        {"whole, the later of two lines", "ascp2000.405", file, line + ChecksumLine("ascp2000.405", changed), false},
        {"a record of zeros", "ascp2000.405", changed, std::string(300, '\0'), true},
        {"cut short, no record", "ascp2000.405", file.substr(0, file.size() / 2), "", false},
        {"a year without a file", "ascp2001.405", file, "", false},
        {"header", "header.405", header, "", true},
        {"header, recorded", "header.405", header, ChecksumLine("header.405", header), true},
        {"header of zeros", "header.405", std::string(header.size(), '\0'), "", false},
        {"header of zeros, recorded", "header.405", std::string(header.size(), '\0'), ChecksumLine("header.405", header), false},
        {"header cut short", "header.405", header.substr(0, 20), "", false},
        {"header of other text", "header.405", "DE405\n", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / c.name, std::ios::binary) << c.text;
        if (!c.record.empty()) std::ofstream(dir / "de405.sfv", std::ios::binary) << c.record;
        Main.NrecJPL = 7;
        EXPECT_EQ(JplFileSound(dir, c.name), c.sound);
        EXPECT_EQ(Main.NrecJPL, 7);
        EXPECT_FALSE(JplFileIsOpen());
    }
    EXPECT_TRUE(msgs.texts.empty());
}

// The file of a date that has changed since the set-up recorded its checksum, or that holds another year's
// records (two files of the same size swapped, or one copied over the other), is named as damaged at that
// date, loaded or read on to; a changed file without a record is read as it stands.
TEST_F(De405BrokenFiles, ChangedOrMisplacedFilesAreNamedAtTheDate) {
    const double in2000 = 2451536.5 + 40, in2020 = 2458832.5 + 40;
    const std::string f2000 = MadeUpRecords(2451536.5, 229, "%26.18E", "\r\n");
    const std::string f2020 = MadeUpRecords(2458832.5, 229, "%26.18E", "\r\n");
    std::string changed = f2000;
    changed.replace(changed.find("1.002000000000000000D+03"), 5, "1.003");
    const std::string record = ChecksumLine("ascp2000.405", f2000) + ChecksumLine("ascp2020.405", f2020);
    const std::string script = "scripts/setup-jpl.sh";
    const std::string damaged2000 = DamagedDe405Line(2000, dir.string(), script);
    const std::string damaged2020 = DamagedDe405Line(2020, dir.string(), script);
    const struct {
        const char* what;
        std::string in2000, in2020;
        bool recorded;
        double from;  // a date loaded first, then read on to `to`; 0 to load `to` alone
        double to;
        std::string line;  // the line after the date message; "-" for a date served
    } cases[] = {
        {"as written, recorded", f2000, f2020, true, 0, in2000, "-"},
        {"a digit changed, recorded", changed, f2020, true, 0, in2000, damaged2000},
        {"a digit changed, no record", changed, f2020, false, 0, in2000, "-"},
        {"swapped, a date of the earlier", f2020, f2000, false, 0, in2000, damaged2000},
        {"swapped, a date of the later", f2020, f2000, false, 0, in2020, damaged2020},
        {"swapped, recorded, a date of the later", f2020, f2000, true, 0, in2020, damaged2020},
        {"the earlier under both names, read on into the later", f2000, f2000, false, in2020 - 64, in2020, damaged2020},
        {"the earlier under both names, a date of the later", f2000, f2000, false, 0, in2020, damaged2020},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "de405.sfv");
        std::ofstream(dir / "ascp2000.405", std::ios::binary) << c.in2000;
        std::ofstream(dir / "ascp2020.405", std::ios::binary) << c.in2020;
        if (c.recorded) std::ofstream(dir / "de405.sfv", std::ios::binary) << record;
        msgs.clear();
        Main.kodStop = 0;
        if (c.from != 0) {
            Load(c.from);
            ASSERT_TRUE(msgs.texts.empty());
            EXPECT_EQ(JplReadOn(c.to), c.line == "-");
        } else {
            EXPECT_EQ(Load(c.to) == JplLoadResult::Loaded, c.line == "-");
        }
        if (c.line == "-") {
            EXPECT_TRUE(msgs.texts.empty());
            ASSERT_TRUE(JplEval(4, 2));
            EXPECT_EQ(Stat.XJ[4], Main.NrecJPL + (c.in2000 == changed ? 1001 : 1000) - 8);  // a1 + 16 tau
        } else {
            ExpectDateRefused(kNoDate + c.line);
            EXPECT_EQ(msgs.texts.size(), 1u);
            EXPECT_FALSE(JplFileIsOpen());
            ExpectEvalRefused(4);
        }
        JplClose();
    }
}

// Reading on to a date: the record of any later or earlier date equals that of a fresh load, whether it is
// the next record, one further on in the same file, in the next file or beyond it, or before the record in
// memory; a date in the record in memory reads nothing. Only the dates of the open file and the next one are
// read on (NrecJPL counts on); others are loaded.
TEST_F(De405Test, ReadingOnReachesTheRecordOfAnyDate) {
    REQUIRE_PROGRAM_JPL();
    const struct {
        double from, to;
    } cases[] = {
        {2447893.5, 2447893.9},        // the same record
        {2447893.5, 2447893.5 + 32},   // the next record
        {2447893.5, 2447893.5 + 40},   // 40 days: one or two records on
        {2447893.5, 2447893.5 + 400},  // thirteen records on
        {2451530.5, 2451540.5},        // from the last record of the file of 1980 into that of 2000
        {2447893.5, 2451600.5},        // into the next file, several records on
        {2437000.5, 2466200.5},        // from 1960 to 2040: loaded
        {2451545.0, 2451540.0},        // back within a record
        {2451545.0, 2451500.0},        // back over the start of the file
        {2466200.5, 2437000.5},        // back by eighty years
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Load(c.to);
        ASSERT_TRUE(msgs.texts.empty());
        const std::vector<double> fresh = Stat.RecJPL;
        const int32_t year = Main.GodJPL;
        const int16_t record = Main.NrecJPL;
        Load(c.from);
        Main.kodStop = 0;
        ASSERT_TRUE(JplReadOn(c.to));
        EXPECT_TRUE(msgs.texts.empty());
        EXPECT_EQ(Main.kodStop, 0);
        EXPECT_EQ(Main.JDjpl, c.to);
        EXPECT_TRUE(Stat.RecJPL == fresh);
        EXPECT_EQ(Main.JDbeg, fresh[1]);
        EXPECT_EQ(Main.JDend, fresh[2]);
        EXPECT_TRUE(JplFileIsOpen());
        // The file of the date, or the one before it when its last record holds the date.
        EXPECT_TRUE(Main.GodJPL == year || (Main.GodJPL == year - 20 && Main.NrecJPL == Main.NrecFile));
        if (Main.GodJPL == year) {
            EXPECT_EQ(Main.NrecJPL, record);
        }
        EXPECT_TRUE(JplEval(3, 0));
        // Reading on goes on from there.
        ASSERT_TRUE(JplReadOn(Main.JDend));
        EXPECT_EQ(Main.JDbeg, fresh[2]);
    }
}

// Reading on to a date that no installed file holds, or whose file is damaged: the reader's one message,
// naming the file, false, no record to evaluate; reading on again says so again.
TEST_F(De405BrokenFiles, ReadingOnPastTheInstalledFilesNamesTheFile) {
    REQUIRE_PROGRAM_JPL();
    for (const char* f : {"ascp2020.405", "ascp2040.405"}) fs::copy_file(ProgramJplFolder() / f, dir / f);
    const std::string converted = ReadAll(ProgramJplFolder() / "ascp2000.405");
    const std::string script = "scripts/setup-jpl.sh";
    const struct {
        const char* what;
        double from, to;
        std::string line;
    } cases[] = {
        {"into 2060 by reading on", 2473440.5, 2473488.5 + 3, MissingDe405Line(2060, dir.string(), script)},
        {"past 2060, loaded", 2473440.5, 2480760.5, MissingDe405Line(2080, dir.string(), script)},
        {"back into 2000, half of it", 2458840.5, 2458800.5, DamagedDe405Line(2000, dir.string(), script)},
        {"back into 2000, zeros", 2458840.5, 2458800.5, DamagedDe405Line(2000, dir.string(), script)},
        {"after 2200", 2473440.5, 2524600.5, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(std::string(c.what).find("zeros") != std::string::npos ? std::string(converted.size(), '\0')
                                                                      : converted.substr(0, converted.size() / 2));
        msgs.clear();
        Main.kodStop = 0;
        Load(c.from);
        ASSERT_TRUE(msgs.texts.empty());
        EXPECT_FALSE(JplReadOn(c.to));
        ExpectDateRefused(kNoDate + c.line);
        EXPECT_EQ(msgs.texts.size(), 1u);
        Main.JDjpl = c.to;
        ExpectEvalRefused(3);
        msgs.clear();
        Main.kodStop = 0;
        EXPECT_FALSE(JplReadOn(c.to));
        ExpectDateRefused(kNoDate + c.line);
        JplClose();
    }
}

TEST(De405Data, ProgramFilesEqualThePublishedFiles) {
    const fs::path shared = fs::path(ORVANE_SHARED_DIR) / "data" / "de405";
    if (!fs::exists(shared / "header.405")) GTEST_SKIP() << "no reference copy at " << shared;
    REQUIRE_PROGRAM_JPL();
    for (const char* f : kFileNames) {
        SCOPED_TRACE(f);
        const std::string mine = ReadAll(ProgramJplFolder() / f);
        const std::string ref = ReadAll(shared / f);
        EXPECT_EQ(mine.size(), ref.size());
        EXPECT_TRUE(mine == ref);
    }
}

// The set-up recorded the checksum of every file it wrote, as the reader computes it.
TEST(De405Data, ProgramFilesAreAsRecorded) {
    REQUIRE_PROGRAM_JPL();
    if (!fs::exists(ProgramJplFolder() / JplChecksumsName))
        GTEST_SKIP() << "a JPL folder filled before the set-up recorded checksums: remove " << ProgramJplFolder()
                     << " and run scripts/setup-jpl.sh";
    const std::string record = ReadAll(ProgramJplFolder() / JplChecksumsName);
    for (const char* f : kFileNames) {
        SCOPED_TRACE(f);
        EXPECT_NE(record.find(ChecksumLine(f, ReadAll(ProgramJplFolder() / f))), std::string::npos);
        EXPECT_TRUE(JplFileSound(ProgramJplFolder(), f));
    }
}

TEST(De405Data, LayoutEqualsThePublishedHeader) {
    REQUIRE_PROGRAM_JPL();
    FreshSharedState();
    std::istringstream in(ReadAll(ProgramJplFolder() / "header.405"));
    std::string line;
    while (std::getline(in, line) && line.rfind("GROUP   1050", 0) != 0) {
    }
    int rows[3][13];
    for (auto& row : rows)
        for (int& v : row) ASSERT_TRUE(in >> v);
    for (int item = 1; item <= 11; ++item) {
        EXPECT_EQ(Main.IptJPL[item], rows[0][item - 1]);
        EXPECT_EQ(Main.NcJPL[item], rows[1][item - 1]);
        EXPECT_EQ(Main.DdJPL[item] * rows[2][item - 1], 32);
    }
    EXPECT_EQ(Main.NcoefJPL, 1020);
}

}  // namespace
