#pragma once
// The spreadsheet that evaluates the historical-table workbooks (program folder / Tab / <name>.xls).
//
// A headless office runs behind a helper process (a Python script over the office's UNO bridge, kept as a
// Qt resource and written to the run's temporary folder). One office serves the whole program run: it is
// started by the first SpreadsheetApp (a table choice) and shared by every window, each window with its
// own documents. Every call is synchronous, blocks without running the event loop, and either succeeds or
// throws SpreadsheetError with a reason (also written to standard error); the window shows its own message.
//
//   try {
//       if (!TabApp) TabApp.emplace();                       // starts the office when none runs
//       TabApp->setVisible(true);                            // nothing: the office has no window
//       TabBook = TabApp->open(ProgramPath("Tab/" + name + ".xls"));
//       for (int k = 1; k <= Nsheet; ++k) TabSheet[k] = TabBook.worksheet(k);   // beyond the count: throws
//       TabSheet[1].setValue("D9", int32_t(GodD));           // whole number
//       TabSheet[1].setValue("F9", Hour);                    // real number
//       CellValue v = TabSheet[2].value("N20");              // number, text, empty or error, recalculated
//       TabBook.saveAndClose();                              // the workbook holds the last date written
//   } catch (const SpreadsheetError& e) { MsgBox(...); }
//   TabApp->release();                                      // closes what it still holds, unsaved
//
// Time limits: starting the office 60 s, open and save 30 s, one cell 5 s. A helper or office that dies,
// falls silent or answers nonsense fails the call; what is left of them is killed, every handle of that
// office fails at once from then on, and the next SpreadsheetApp or open() starts a new office.
//
// Opening: only files that the office reads with an .xls or .xlsx filter are workbooks; a text or damaged
// file and an empty file are refused. Saving never destroys a workbook: the office writes a temporary file
// beside it with the format the workbook was read in, which is then renamed over it; the first save keeps
// the file as it was as <name>.xls.orig (unless that exists), since the office writes the format in its
// own way. The document is closed even when the save fails.
//
// End of the program: what no window closed is closed unsaved, the office is ended (killed after 10 s) and
// the run's temporary folder removed, at QCoreApplication::aboutToQuit and at the application's end; once
// the office runs, SIGTERM and SIGINT end the event loop to get there (a second signal ends the program at
// once). The helper and the office die with the program even when it crashes (PR_SET_PDEATHSIG), and the
// start of an office removes the temporary folders of runs that are gone.

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const std::string& reason);
};

// The value of a cell.
struct CellValue {
    enum class Kind { Empty, Number, Text, Error };
    Kind kind = Kind::Empty;
    double number = 0;  // Number
    QString text;       // Text, or the error's text as the office shows it ("#DIV/0!", "Err:522")
    int errorCode = 0;  // Error: the office's error code (532 division by zero, 519 wrong type, 522 circular)
};

// Worksheet i of an open workbook. A cheap handle; it fails once its workbook is closed.
class Worksheet {
public:
    Worksheet() = default;
    // An "A1" address: one to three column letters (to XFD), a row from 1 to 1048576, optional '$' signs.
    // Anything else (a range, a sheet name, blanks) is refused.
    void setValue(const QString& a1, int32_t value) const;
    void setValue(const QString& a1, double value) const;  // a finite number
    CellValue value(const QString& a1) const;
    bool isBound() const { return doc_ != 0; }

private:
    friend class Workbook;
    int doc_ = 0;
    int sheet_ = 0;
    uint64_t office_ = 0;
};

// An open workbook. Moving hands the document over; release() and the destructor close it unsaved.
class Workbook {
public:
    Workbook() = default;
    Workbook(Workbook&& other) noexcept;
    Workbook& operator=(Workbook&& other) noexcept;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook();

    bool isOpen() const;
    int sheetCount() const { return sheets_; }
    // Worksheet i, counted from 1; fails beyond the count.
    Worksheet worksheet(int i) const;
    // Saves the workbook in its own file and format and closes it; closed (and unbound) even on failure.
    void saveAndClose();
    // Closes the workbook unsaved, if it is still open. Never fails.
    void release() noexcept;

private:
    friend class SpreadsheetApp;
    int doc_ = 0;
    int sheets_ = 0;
    uint64_t office_ = 0;
    QString path_;
};

// The application object. Creating it starts the office when none runs (and fails when it cannot).
class SpreadsheetApp {
public:
    SpreadsheetApp();
    ~SpreadsheetApp();
    SpreadsheetApp(const SpreadsheetApp&) = delete;
    SpreadsheetApp& operator=(const SpreadsheetApp&) = delete;

    // The office runs without a window: succeeds and does nothing.
    void setVisible(bool visible);
    // Opens the workbook at this full path (starting a new office when the last one was lost).
    Workbook open(const QString& path);
    // Closes, unsaved, every workbook opened through this object that is still open. Never fails.
    void release() noexcept;

private:
    int id_ = 0;
};

// For tests and benchmarks: where the layer finds its programs, its time limits, and its running office.
struct SpreadsheetSettings {
    QString python = QStringLiteral("/usr/bin/python3");
    QString office = QStringLiteral("/usr/lib/libreoffice/program/soffice.bin");
    QString helperScript;  // empty: the built-in helper
    int startMs = 60000;
    int fileMs = 30000;
    int cellMs = 5000;
    int endMs = 10000;
};
SpreadsheetSettings& spreadsheetSettings();
// Whether the office and its bridge are installed where the settings say.
bool spreadsheetOfficeInstalled();
// The running office's process, its helper's, the name of its pipe and the run's temporary folder
// (0 and empty while none runs).
qint64 spreadsheetOfficePid();
qint64 spreadsheetHelperPid();
QString spreadsheetPipeName();
QString spreadsheetRunFolder();
// Closes every workbook unsaved, ends the office and removes the run's temporary folder (what the end of
// the program does).
void spreadsheetShutdown();
