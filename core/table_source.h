#pragma once
// The historical tables as a data source of the reduction: the table list with its defaults, the classes
// of a choice, the evaluation of a table for one epoch (EvalTable) over the cell map of each workbook, and
// the closing of the workbook (CloseTable). The workbooks are reached through TableEngine, the operations of
// a spreadsheet (platform/spreadsheet_engine.* puts the office behind it; tests put a stand-in there).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// A failed operation of the spreadsheet.
class TableEngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TableCell {
    enum class Kind { Empty, Number, Text, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;  // UTF-8
};

// The operations a table needs of the spreadsheet; each either succeeds or throws TableEngineError.
class TableEngine {
public:
    virtual ~TableEngine() = default;
    // Creates the application object when there is none (and makes it visible), opens the workbook at this
    // full path and binds its worksheets 1..sheets (failing when the workbook has fewer).
    virtual void Open(const std::string& path, int sheets) = 0;
    virtual bool IsOpen() const = 0;
    virtual void SetValue(int sheet, const char* a1, int32_t value) = 0;
    virtual void SetValue(int sheet, const char* a1, double value) = 0;
    virtual TableCell Value(int sheet, const char* a1) = 0;
    // Saves the workbook in its own file and closes it; it is closed even when this throws.
    virtual void SaveAndClose() = 0;
    // Releases the workbook (unsaved, if still open), its worksheets and the application object. Never throws.
    virtual void Release() noexcept = 0;
};

// One row of the table list (Option4(i)); `name` empty for the rows without defaults.
struct TableRow {
    const char* name;
    int sheets;
    int year;
    double lon, lat;
    int calendar;  // 1 Julian, 2 Egyptian
    bool hours12;  // hours from 12 (else from 0)
    int day, month;
};
// The row of option i (1..10); nullptr for 0, 5, 6 and anything else.
const TableRow* TableDefaults(int i);
// The name that option i gives: the row's, "HandyTables" (5), "PrutenticTables" (6), "" (0).
std::string TableOptionName(int i);

enum class ChoiceClass { Again, None, First, Other };
// The class of choosing option i (0 none) while `held` names the table (or observatory) chosen before.
ChoiceClass ClassifyChoice(int i, const std::string& code, const std::string& held);

// What a window says while it waits for the office: the workbook of table `name` opened (the first one
// starts the office, which takes seconds) or saved and closed.
std::string OpeningTableText(const std::string& name);
std::string SavingTableText(const std::string& name);
// What a window says when the workbook of a table at `path` does not open: not there ("Не найдена таблица"),
// or there but not one that serves ("Ошибка чтения данных из таблицы"); the path on the next line, and where
// a folder stands in the workbook's place, "на месте файла папка с тем же именем" on the line after it.
std::string TableOpenFailureText(const std::string& path, bool exists);

// Whether the table of that name has cells for body n (its longitude is read).
bool TableHasBody(const std::string& name, int32_t body);

// How an evaluation of a table ended: done, or failed at a cell of the workbook (one that holds no number
// where a number is read, or whose write or read the spreadsheet refused). The caller says what failed and
// decides whether its run goes on; the evaluation shows nothing and leaves the user's stop alone.
struct TableEval {
    enum class Status { Done, Failed };
    Status status = Status::Done;
    int sheet = 0;     // the failed cell's worksheet (from 1) ...
    std::string cell;  // ... and its A1 name
    explicit operator bool() const { return status == Status::Done; }
    static TableEval FailedAt(int sheet, const char* a1) { return {Status::Failed, sheet, a1}; }
};

// The operations of one evaluation of a table's cells, each noting the cell it works on: when one throws,
// `at` is the cell that failed.
struct TableCells {
    struct Cell {
        int sheet = 0;
        const char* a1 = nullptr;
    };
    TableEngine& engine;
    Cell at{};

    // A cell of worksheet 1 written.
    template <typename T>
    void Set(const char* a1, T value) {
        at = {1, a1};
        engine.SetValue(1, a1, value);
    }
    TableCell Value(int sheet, const char* a1) {
        at = {sheet, a1};
        return engine.Value(sheet, a1);
    }
    TableEval Failed() const { return TableEval::FailedAt(at.sheet, at.a1 ? at.a1 : ""); }
};

// The message of a failed evaluation: "Ошибка вычислений в таблицах", the workbook at `path`, the cell, and
// the epoch whose date the table was given (`epoch`, a line of its own when not empty).
std::string TableFailureText(const std::string& path, const TableEval& failed, const std::string& epoch);

class TableSource {
public:
    explicit TableSource(TableEngine& engine) : engine_(&engine) {}
    void setEngine(TableEngine& engine) { engine_ = &engine; }
    TableEngine& engine() { return *engine_; }

    // "+/-прецесс Tab*", read at every evaluation.
    std::function<bool()> uniformPrecession;

    // The table of NameTab for the epoch in GodD, MesD, Nday, Hour, JDut (with JDepoh, PrecTab, Nvyb): writes
    // LamB, BetB (Nvyb; the Sun's too as the map says), Pprec and dPrec. A failure returns the cell that failed;
    // the values already stored stay.
    TableEval EvalTable();
    // Saves and closes the open workbook, keeping the application object; false when saving failed (the
    // workbook is closed all the same).
    bool CloseBook();
    // Saves and closes the workbook when one is open and releases every object: always returns unbound.
    void CloseTable();

    int evaluations = 0;  // EvalTable calls that reached a table's cells

private:
    TableEngine* engine_;
};
