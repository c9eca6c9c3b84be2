#include "core/table_source.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/main_state.h"

namespace {

const TableRow kRows[11] = {
    {nullptr, 0, 0, 0, 0, 0, false, 0, 0},
    {"AlBattani", 9, 900, 37, 36, 1, true, 1, 1},
    {"AlfonsoTab", 7, 1200, -4, 39.9, 1, true, 1, 1},
    {"AlKhwarizmi", 9, 800, 44, 33, 1, true, 1, 1},
    {"Almagest", 8, 607, 39, 30.97, 2, true, 23, 3},
    {nullptr, 0, 0, 0, 0, 0, false, 0, 0},
    {nullptr, 0, 0, 0, 0, 0, false, 0, 0},
    {"RudolphineTables", 11, 1600, 12.5, 55.9, 1, true, 1, 1},
    {"Streete", 10, 1620, 0, 51.5, 1, true, 1, 1},
    {"Tycho", 1, 1580, 12.5, 55.9, 1, false, 1, 1},
    {"Wing", 10, 1640, 0, 51.5, 1, true, 1, 1},
};

struct Cell {
    int sheet;
    const char* a1;  // nullptr: no cell
};

enum class Lat {
    Cell,       // the latitude cell in degrees
    Zero,       // the table gives no latitude
    Minutes,    // the cell holds arc minutes
    MinutesS,   // arc minutes, negated when sheet 6 "AE30" holds "S"
};

struct BodyCells {
    int body;
    Cell lon, lat;
    Lat kind;
};

enum class Prec { Zero, Cell, Almagest };

struct TableMap {
    const char* name;
    const char *year, *month, *day, *hours;  // sheet 1
    Prec prec;
    Cell precCell;
    BodyCells bodies[5];  // body -1: no cells
};

constexpr Cell kNone{0, nullptr};

const TableMap kMaps[8] = {
    {"AlBattani", "D9", "C9", "B9", "F9", Prec::Zero, kNone,
     {{0, {1, "C14"}, kNone, Lat::Zero},
      {1, {1, "C20"}, {1, "F20"}, Lat::Cell},
      {2, {1, "C19"}, {1, "F19"}, Lat::Cell},
      {4, {1, "C18"}, {1, "F18"}, Lat::Cell},
      {11, {1, "C15"}, {1, "F15"}, Lat::Cell}}},
    {"AlfonsoTab", "D13", "C13", "B13", "F13", Prec::Cell, {1, "D39"},
     {{0, {1, "D46"}, kNone, Lat::Zero},
      {1, {1, "D145"}, kNone, Lat::Zero},
      {2, {1, "D128"}, kNone, Lat::Zero},
      {4, {1, "D112"}, kNone, Lat::Zero},
      {11, {1, "D55"}, {1, "D60"}, Lat::Cell}}},
    {"AlKhwarizmi", "D9", "C9", "B9", "F9", Prec::Cell, {1, "C22"},
     {{0, {1, "C14"}, kNone, Lat::Zero},
      {1, {1, "C20"}, {1, "F20"}, Lat::Cell},
      {2, {1, "C19"}, {1, "F19"}, Lat::Cell},
      {4, {1, "C18"}, {1, "F18"}, Lat::Cell},
      {11, {1, "C15"}, {1, "F15"}, Lat::Cell}}},
    {"Almagest", "B6", "C6", "D6", "E6", Prec::Almagest, kNone,
     {{0, {2, "N20"}, kNone, Lat::Zero},
      {1, {8, "AD61"}, {8, "AD36"}, Lat::Minutes},
      {2, {7, "AD61"}, {7, "AD36"}, Lat::Minutes},
      {4, {6, "AD57"}, {6, "AF30"}, Lat::MinutesS},
      {11, {3, "X36"}, {3, "X43"}, Lat::Cell}}},
    {"RudolphineTables", "C10", "D10", "E10", "F10", Prec::Cell, {3, "F27"},
     {{0, {1, "C13"}, kNone, Lat::Zero},
      {1, {1, "C19"}, {1, "G19"}, Lat::Cell},
      {2, {1, "C18"}, {1, "G18"}, Lat::Cell},
      {4, {1, "C17"}, {1, "G17"}, Lat::Cell},
      {11, {1, "C23"}, {1, "G23"}, Lat::Cell}}},
    {"Streete", "C14", "D14", "E14", "F14", Prec::Cell, {1, "G20"},
     {{0, {1, "D25"}, kNone, Lat::Zero},
      {1, {9, "S35"}, {9, "S41"}, Lat::Cell},
      {2, {8, "S35"}, {8, "S41"}, Lat::Cell},
      {4, {7, "S35"}, {7, "S41"}, Lat::Cell},
      {11, {1, "G50"}, {1, "G46"}, Lat::Cell}}},
    {"Tycho", "E11", "D11", "C11", "G11", Prec::Zero, kNone,
     {{0, {1, "G20"}, kNone, Lat::Zero},
      {11, {1, "G29"}, {1, "G52"}, Lat::Cell},
      {-1, kNone, kNone, Lat::Zero},
      {-1, kNone, kNone, Lat::Zero},
      {-1, kNone, kNone, Lat::Zero}}},
    {"Wing", "C14", "D14", "E14", "F14", Prec::Zero, kNone,
     {{0, {3, "P19"}, kNone, Lat::Zero},
      {1, {8, "V51"}, {8, "V52"}, Lat::Cell},
      {2, {7, "V48"}, {7, "V49"}, Lat::Cell},
      {4, {6, "V48"}, {6, "V49"}, Lat::Cell},
      {11, {1, "G47"}, {1, "G43"}, Lat::Cell}}},
};

const TableMap* MapOf(const std::string& name) {
    for (const TableMap& m : kMaps)
        if (name == m.name) return &m;
    return nullptr;
}

const BodyCells* CellsOf(const TableMap& m, int32_t body) {
    for (const BodyCells& b : m.bodies)
        if (b.body >= 0 && b.body == body) return &b;
    return nullptr;
}

// A cell as a number: an empty cell is 0; text or an error value fails.
double Number(TableCells& c, const Cell& cell) {
    const TableCell v = c.Value(cell.sheet, cell.a1);
    switch (v.kind) {
    case TableCell::Kind::Empty: return 0;
    case TableCell::Kind::Number: return v.number;
    case TableCell::Kind::Text:
    case TableCell::Kind::Error: break;
    }
    throw TableEngineError(std::string("no number in ") + cell.a1);
}

}  // namespace

const TableRow* TableDefaults(int i) {
    if (i < 1 || i > 10 || kRows[i].name == nullptr) return nullptr;
    return &kRows[i];
}

std::string TableOptionName(int i) {
    if (i == 5) return "HandyTables";
    if (i == 6) return "PrutenticTables";
    const TableRow* r = TableDefaults(i);
    return r ? r->name : "";
}

ChoiceClass ClassifyChoice(int i, const std::string& code, const std::string& held) {
    if (i == 0) return held.empty() ? ChoiceClass::Again : ChoiceClass::None;
    if (held.empty()) return ChoiceClass::First;
    return held == code ? ChoiceClass::Again : ChoiceClass::Other;
}

std::string OpeningTableText(const std::string& name) {
    return "Открывается таблица " + name + " (первый запуск офиса занимает несколько секунд)...";
}

std::string SavingTableText(const std::string& name) { return "Сохраняется таблица " + name + "..."; }

std::string TableOpenFailureText(const std::string& path, bool exists) {
    if (!exists) return "Не найдена таблица\n" + path;
    std::error_code ec;
    const bool folder = std::filesystem::is_directory(std::filesystem::path(path), ec);
    return "Ошибка чтения данных из таблицы\n" + path + (folder ? "\nна месте файла папка с тем же именем" : "");
}

bool TableHasBody(const std::string& name, int32_t body) {
    const TableMap* m = MapOf(name);
    return m && CellsOf(*m, body);
}

std::string TableFailureText(const std::string& path, const TableEval& failed, const std::string& epoch) {
    std::string text = "Ошибка вычислений в таблицах\n" + path + "\nячейка " + failed.cell + " листа " +
                       std::to_string(failed.sheet);
    if (!epoch.empty()) text += "\n" + epoch;
    return text;
}

TableEval TableSource::EvalTable() {
    const TableMap* m = MapOf(Main.NameTab);
    const int32_t n = Main.Nvyb;
    const bool slot = n > 0 && n < static_cast<int32_t>(Main.LamB.size());
    TableCells c{*engine_};
    try {
        if (m) {
            ++evaluations;
            c.Set(m->year, Main.GodD);
            c.Set(m->month, Main.MesD);
            c.Set(m->day, Main.Nday);
            c.Set(m->hours, Main.Hour);
            switch (m->prec) {
            case Prec::Zero: Main.Pprec = 0; break;
            case Prec::Cell: Main.Pprec = Number(c, m->precCell); break;
            case Prec::Almagest: Main.Pprec = 3.9 + (Main.JDut - Main.JDepoh) / 36525; break;
            }
            if (const BodyCells* b = CellsOf(*m, n)) {
                Main.LamB[n] = Number(c, b->lon);
                switch (b->kind) {
                case Lat::Cell: Main.BetB[n] = Number(c, b->lat); break;
                case Lat::Zero: Main.BetB[n] = 0; break;
                case Lat::Minutes: Main.BetB[n] = Number(c, b->lat) / 60; break;
                case Lat::MinutesS: {
                    Main.BetB[n] = Number(c, b->lat) / 60;
                    const TableCell s = c.Value(6, "AE30");
                    if (s.kind == TableCell::Kind::Error) throw TableEngineError("error value in AE30");
                    if (s.kind == TableCell::Kind::Text && s.text == "S") Main.BetB[n] = -Main.BetB[n];
                    break;
                }
                }
            }
            if (std::strcmp(m->name, "AlKhwarizmi") == 0) {
                Main.LamB[0] += Main.Pprec;
                if (slot) Main.LamB[n] += Main.Pprec;
            }
        }
    } catch (const std::exception&) {
        return c.Failed();
    }
    if (uniformPrecession && uniformPrecession()) {
        Main.dPrec = (Main.JDut - Main.JDepoh) * 5025 / 36525 / 3600;
        Main.LamB[0] = Main.LamB[0] - Main.Pprec + Main.PrecTab + Main.dPrec;
        if (slot) Main.LamB[n] = Main.LamB[n] - Main.Pprec + Main.PrecTab + Main.dPrec;
    }
    return {};
}

bool TableSource::CloseBook() {
    if (!engine_->IsOpen()) return true;
    try {
        engine_->SaveAndClose();
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TableSource::CloseTable() {
    CloseBook();
    engine_->Release();
}
