#include "core/startup.h"

#include "core/de405.h"

#include <string>

#include "core/main_state.h"
#include "core/stat_state.h"

namespace {

// Level strings of a k-factor plan, factor i: one two-character item per run ("+1", "-1", "+0"):
// the 2^k factorial core (factor i changes sign every 2^(k - i) runs, starting with +1), then the
// star pairs of factors 1..k (+1 then -1 for its own factor, 0 for the others; the arm is applied
// when the plan is built), then centre runs up to the room of the strings.
std::string LevelString(int k, int i, int runs) {
    std::string s;
    s.reserve(static_cast<std::size_t>(2 * runs));
    const int core = 1 << k;
    const int period = 1 << (k - i);
    for (int j = 0; j < core; ++j) s += ((j / period) % 2 == 0) ? "+1" : "-1";
    for (int f = 1; f <= k; ++f) {
        s += (f == i) ? "+1" : "+0";
        s += (f == i) ? "-1" : "+0";
    }
    while (static_cast<int>(s.size()) < 2 * runs) s += "+0";
    return s;
}

}  // namespace

void SetBodySwitches(const std::array<bool, 11>& ticked) {
    Main.NobjOn = 0;
    for (int i = 0; i <= 10; ++i) {
        Main.ObjOn[i] = 0;
        if (ticked[i]) {
            Main.ObjOn[i] = 1;
            ++Main.NobjOn;
        }
        for (int k = 0; k <= 10; ++k) Main.PairOn(i, k) = (ticked[i] && ticked[k]) ? 1 : 0;
    }
}

void SetColours() {
    struct Rgb { int16_t r, g, b; };
    static constexpr Rgb colours[11] = {
        {240, 240, 0},  // 0 Sun
        {240, 0, 240},  // 1 Mercury
        {0, 220, 0},    // 2 Venus
        {0, 0, 255},    // 3 Earth
        {255, 0, 0},    // 4 Mars
        {0, 0, 220},    // 5 Jupiter
        {0, 191, 0},    // 6 Saturn
        {189, 0, 0},    // 7 Uranus
        {255, 0, 0},    // 8 Neptune
        {0, 0, 255},    // 9 Pluto
        {0, 250, 0},    // 10 "Ксена" or the Moon
    };
    for (int i = 0; i <= Main.Nobj_max && i <= 10; ++i) {
        Main.ColR[i] = colours[i].r;
        Main.ColG[i] = colours[i].g;
        Main.ColB[i] = colours[i].b;
    }
}

void InitConstants() {
    // 1. Model size.
    Main.Nobj_max = 10;
    Main.NYint = 65;

    // 2. Body switches as the startup window's body boxes start: Sun to Pluto ticked, "Ксена" not.
    std::array<bool, 11> ticked{};
    for (int i = 0; i <= 9; ++i) ticked[i] = true;
    SetBodySwitches(ticked);

    // 3. Body colours.
    SetColours();

    // 4. Physical and drawing constants.
    Main.Masht = 3e11;
    Main.MK = 1000000;
    Main.Diam[0] = 1.392e9;
    Main.Diam[1] = 4879000;
    Main.Diam[2] = 12104000;
    Main.Diam[3] = 12756000;
    Main.Diam[4] = 6794000;
    Main.Diam[11] = 3475000;
    Main.Rsol = Main.Diam[0] / 2;
    Main.JD1900 = 2415020.0;
    Main.sekD = 86400;
    Main.sekG = 31557600;
    Main.VXsys = 0;
    Main.VYsys = 0;
    Main.VZsys = 0;
    Main.Lae = 149597870691.0;
    Main.Pi = 3.14159265359;
    Main.JD2000 = 2451545.0;
    Main.Vsv = 299792500;
    Main.kUgol = 180 / 3.14159265359;
    Main.Eps0 = 23.43929111 / Main.kUgol;

    // 5. Month lengths: Gregorian and Julian, then the Egyptian calendar (eleven 30-day months, 35 days last).
    static constexpr int32_t monthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int c = 0; c <= 1; ++c)
        for (int m = 1; m <= 12; ++m) Main.DaysMon(c, m) = monthDays[m];
    for (int m = 1; m <= 11; ++m) Main.DaysMon(2, m) = 30;
    Main.DaysMon(2, 12) = 35;

    // 6. Drift tables cleared for bodies 1..11, parameters 1..6, experiments 1..91; the experiment
    //    loop runs on the shared counter Nexp and leaves it past the last experiment.
    for (int i = 1; i <= 11; ++i)
        for (int j = 1; j <= 6; ++j) {
            Stat.dNab100(i, j) = 0;
            for (Stat.Nexp = 1; Stat.Nexp <= kMaxRun; ++Stat.Nexp) Stat.dRas100(i, j, Stat.Nexp) = 0;
        }

    // 7. Plan level strings for 2..6 factors: room for 20, 24, 34, 52 and 91 runs.
    static constexpr int planRuns[7] = {0, 0, 20, 24, 34, 52, 91};
    for (int k = 2; k <= 6; ++k)
        for (int i = 1; i <= k; ++i) Stat.PlanStr(k, i) = LevelString(k, i, planRuns[k]);

    // 8. DE405 record layout (DE405 item 1..11: Mercury .. Pluto, Moon, Sun).
    static constexpr int16_t ipt[12] = {0, 3, 171, 231, 309, 342, 366, 387, 405, 423, 441, 753};
    static constexpr int16_t nc[12] = {0, 14, 10, 13, 11, 8, 7, 6, 6, 6, 13, 11};
    static constexpr int16_t dd[12] = {0, 8, 16, 16, 32, 32, 32, 32, 32, 32, 4, 16};
    for (int n = 1; n <= 11; ++n) {
        Main.IptJPL[n] = ipt[n];
        Main.NcJPL[n] = nc[n];
        Main.DdJPL[n] = dd[n];
    }
    Main.NcoefJPL = JplNumbersPerRecord;

    // 9. Reference sidereal periods, days (0 the Sun and 10 "Ксена" placeholders, 11 the Moon).
    static constexpr double period0[12] = {4444,    87.96926, 224.7008, 365.2564, 686.9796, 4332.82,
                                           10755.7, 30687.15, 60190.03, 90553.02, 99999,    27.32166};
    for (int i = 0; i <= 11; ++i) Main.Period0[i] = period0[i];
}
