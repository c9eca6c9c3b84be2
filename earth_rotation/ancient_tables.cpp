/*
 * Evaluates a historical astronomical workbook for one date and puts its ecliptic longitudes and
 * latitudes into the shared state. Two constant arrays drive it, one describing the tables for the
 * lookups by option or name, the other saying which cells take the date and which give results;
 * the workbook's name joins them. EvalAncientTable writes the date, reads the precession, the Sun
 * and the chosen body in that order, and on request swaps the table's precession for a uniform
 * one. Results go straight into Main as they are read.
 */
#include "earth_rotation/ancient_tables.h"

#include "core/main_state.h"
#include "core/number_text.h"

namespace {

constexpr const char* kFromAD = "день от 1.1.1 г. н.э.";

// The names must match those in kMaps letter for letter, since the evaluation finds its cells by
// Main.NameTab alone.
const AncientTable kTables[] = {
    {1, "AlBattani", 9, 37.0, 1, 1, 900, 1, kFromAD},
    {2, "AlfonsoTab", 7, -4.0, 1, 1, 1252, 1, kFromAD},
    {3, "AlKhwarizmi", 9, 44.0, 1, 1, 800, 1, kFromAD},
    {4, "Almagest", 8, 30.0, 16, 6, 884, 2, "день от 26.2.746 г. до н.э."},
    {7, "RudolphineTables", 11, 12.5, 1, 1, 1600, 1, kFromAD},
    {8, "Streete", 10, 0.0, 1, 1, 1620, 1, kFromAD},
    {10, "Wing", 10, 0.0, 1, 1, 1640, 1, kFromAD},
};

struct Cell {
    int sheet;
    const char* a1;
};

enum class Prec { Zero, Cell, Almagest };
enum class Lat {
    Cell,      // the latitude cell, degrees
    Zero,      // the table gives no latitude: 0
    Minutes,   // the cell holds arc minutes
    MinutesS,  // arc minutes, south (negative) when sheet 6 AE30 holds the text "S"
};

struct BodyCells {
    int body;
    Cell lon, lat;
    Lat kind;
};

struct CellMap {
    const char* name;
    const char *year, *month, *day, *hours;  // sheet 1
    Prec prec;
    Cell precCell;
    Cell sun;
    BodyCells bodies[4];  // Mercury, Venus, Mars, the Moon
};

// Stands where there is nothing to read. Its a1 is null, so it may only be paired with Prec::Zero,
// Prec::Almagest or Lat::Zero, whose branches never touch the cell.
constexpr Cell kNo{0, nullptr};

const CellMap kMaps[] = {
    {"AlBattani", "D9", "C9", "B9", "F9", Prec::Zero, kNo, {1, "C14"},
     {{1, {1, "C20"}, {1, "F20"}, Lat::Cell},
      {2, {1, "C19"}, {1, "F19"}, Lat::Cell},
      {4, {1, "C18"}, {1, "F18"}, Lat::Cell},
      {11, {1, "C15"}, {1, "F15"}, Lat::Cell}}},
    {"AlfonsoTab", "D13", "C13", "B13", "F13", Prec::Cell, {1, "D39"}, {1, "D46"},
     {{1, {1, "D145"}, kNo, Lat::Zero},
      {2, {1, "D128"}, kNo, Lat::Zero},
      {4, {1, "D112"}, kNo, Lat::Zero},
      {11, {1, "D55"}, {1, "D60"}, Lat::Cell}}},
    {"AlKhwarizmi", "D9", "C9", "B9", "F9", Prec::Cell, {1, "C22"}, {1, "C14"},
     {{1, {1, "C20"}, {1, "F20"}, Lat::Cell},
      {2, {1, "C19"}, {1, "F19"}, Lat::Cell},
      {4, {1, "C18"}, {1, "F18"}, Lat::Cell},
      {11, {1, "C15"}, {1, "F15"}, Lat::Cell}}},
    {"Almagest", "B6", "C6", "D6", "E6", Prec::Almagest, kNo, {2, "N20"},
     {{1, {8, "AD61"}, {8, "AD36"}, Lat::Minutes},
      {2, {7, "AD61"}, {7, "AD36"}, Lat::Minutes},
      {4, {6, "AD57"}, {6, "AF30"}, Lat::MinutesS},
      {11, {3, "X36"}, {3, "X43"}, Lat::Cell}}},
    {"RudolphineTables", "C10", "D10", "E10", "F10", Prec::Cell, {3, "F27"}, {1, "C13"},
     {{1, {1, "C19"}, {1, "G19"}, Lat::Cell},
      {2, {1, "C18"}, {1, "G18"}, Lat::Cell},
      {4, {1, "C17"}, {1, "G17"}, Lat::Cell},
      {11, {1, "C23"}, {1, "G23"}, Lat::Cell}}},
    {"Streete", "C14", "D14", "E14", "F14", Prec::Cell, {1, "G20"}, {1, "D25"},
     {{1, {9, "S35"}, {9, "S41"}, Lat::Cell},
      {2, {8, "S35"}, {8, "S41"}, Lat::Cell},
      {4, {7, "S35"}, {7, "S41"}, Lat::Cell},
      {11, {1, "G50"}, {1, "G46"}, Lat::Cell}}},
    {"Wing", "C14", "D14", "E14", "F14", Prec::Zero, kNo, {3, "P19"},
     {{1, {8, "V51"}, {8, "V52"}, Lat::Cell},
      {2, {7, "V48"}, {7, "V49"}, Lat::Cell},
      {4, {6, "V48"}, {6, "V49"}, Lat::Cell},
      {11, {1, "G47"}, {1, "G43"}, Lat::Cell}}},
};

const CellMap* MapOf(const std::string& name) {
    for (const CellMap& m : kMaps)
        if (name == m.name) return &m;
    return nullptr;
}

// The number a cell holds; anything else fails.
double Number(TableCells& c, const Cell& cell) {
    // An empty cell must not count as 0, which would pass for a real longitude, so it throws like
    // text does.
    const TableCell v = c.Value(cell.sheet, cell.a1);
    if (v.kind != TableCell::Kind::Number) throw TableEngineError(std::string("no number in ") + cell.a1);
    return v.number;
}

}  // namespace

const AncientTable* AncientTableOfOption(int option) {
    for (const AncientTable& t : kTables)
        if (t.option == option) return &t;
    return nullptr;
}

const AncientTable* AncientTableNamed(const std::string& name) {
    for (const AncientTable& t : kTables)
        if (name == t.name) return &t;
    return nullptr;
}

TableEval EvalAncientTable(TableEngine& engine, bool uniformPrecession, AncientShown& shown) {
    const CellMap* m = MapOf(Main.NameTab);
    const int32_t n = Main.Nvyb;
    // Guards the index for the precession corrections below, which run for whatever Nvyb holds;
    // the cell map needs no guard, as it matches only bodies 1, 2, 4 and 11.
    const bool slot = n >= 0 && n < static_cast<int32_t>(Main.LamB.size());
    if (m) {
        TableCells c{engine};
        try {
            // Set before the open test, so that a closed workbook is reported with the year cell
            // although no cell was touched.
            c.at = {1, m->year};
            if (!engine.IsOpen()) throw TableEngineError("the workbook is not open");
            c.Set(m->year, Main.GodD);
            c.Set(m->month, Main.MesD);
            c.Set(m->day, Main.Nday);
            c.Set(m->hours, Main.Hour);
            switch (m->prec) {
            case Prec::Zero: Main.Pprec = 0; break;
            case Prec::Cell: Main.Pprec = Number(c, m->precCell); break;
            // 6.83 degrees at the epoch and one degree more per 36525 days: 73050 days after it
            // Pprec is 8.83.
            case Prec::Almagest: Main.Pprec = 6.83 + (Main.JDut - Main.JDepoh) / 36525; break;
            }
            Main.LamB[0] = Number(c, m->sun);
            Main.BetB[0] = 0;
            for (const BodyCells& b : m->bodies) {
                if (b.body != n) continue;
                const double lon = Number(c, b.lon);
                double lat = 0;
                switch (b.kind) {
                case Lat::Cell: lat = Number(c, b.lat); break;
                case Lat::Zero: lat = 0; break;
                case Lat::Minutes: lat = Number(c, b.lat) / 60; break;
                case Lat::MinutesS: {
                    lat = Number(c, b.lat) / 60;
                    const TableCell s = c.Value(6, "AE30");
                    if (s.kind == TableCell::Kind::Error) throw TableEngineError("an error value in AE30");
                    // Only the exact text S turns the sign: 90 minutes become -1.5 degrees. An
                    // empty cell or other text leaves the latitude as read.
                    if (s.kind == TableCell::Kind::Text && s.text == "S") lat = -lat;
                    break;
                }
                }
                // Stored only after both cells were read, so a bad latitude cell cannot leave a
                // new longitude beside an old latitude.
                Main.LamB[n] = lon;
                Main.BetB[n] = lat;
            }
            if (Main.NameTab == "AlKhwarizmi") {
                Main.LamB[0] += Main.Pprec;
                if (slot && n != 0) Main.LamB[n] += Main.Pprec;
            }
        } catch (const std::exception&) {
            return c.Failed();
        }
    }
    shown.text31 = NumText(Main.Pprec);
    shown.text41.assign(1, '0');  // "0"
    if (uniformPrecession) {
        // Arc seconds per century turned into degrees: 36525 days after the epoch give about
        // 1.396, and a date before it gives a negative value.
        Main.dPrec = (Main.JDut - Main.JDepoh) * 5025 / 36525 / 3600;
        // With Pprec 3, PrecTab 1 and dPrec 1.4 a longitude of 100 becomes 99.4. For AlKhwarizmi
        // this also takes out the Pprec added above. The sum is not wrapped into 0..360.
        Main.LamB[0] = Main.LamB[0] - Main.Pprec + Main.PrecTab + Main.dPrec;
        if (slot && n != 0) Main.LamB[n] = Main.LamB[n] - Main.Pprec + Main.PrecTab + Main.dPrec;
        shown.text41 = NumText(Main.PrecTab + Main.dPrec);
    }
    return {};
}
