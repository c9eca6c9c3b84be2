#pragma once
// The sky simulator "Неравномерность вращения Земли (ET-UT)": the sky of one observer stepped through time
// with one ET - UT law for the motion of the bodies and another for the rotation of the Earth. The window
// holds the settings, starts, stops, continues and single-steps the stepping loop (earth_rotation/sky_loop.*,
// the chain of a step in earth_rotation/sky_chain.*), shows what a step leaves in the output boxes and the
// grid of the coordinate stages, and draws the four views (earth_rotation/sky_views.*).
//
// The controls keep their numbers as members of indexed arrays: Text[5] is the box "Text5", Check[13] is
// "Check13", Command[1] "Command1", Option[11] "Option11", Label[16] "Label16"; the option groups Option4
// (tables) and Option9 (theories) are "Option4(i)" and "Option9(i)". A slot of a number that the window does
// not have stays nullptr.
//
// One run at a time: while the loop runs, "Начать", "Продолжить" and "+ 1 шаг" start nothing; "Закрыть
// форму" stops the run and closes the window once the loop has returned; "Выход" of the startup window ends
// the run as well.

#include "earth_rotation/sky_loop.h"
#include "platform/forms.h"
#include "platform/spreadsheet_engine.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class SkyViews;

class Form16 : public Form {
    Q_OBJECT
public:
    Form16();
    ~Form16() override;

    std::array<QLineEdit*, 71> Text{};
    std::array<QCheckBox*, 31> Check{};
    std::array<QPushButton*, 19> Command{};
    std::array<QRadioButton*, 20> Option{};   // Option1..Option19 without the groups 4 and 9
    std::array<QRadioButton*, 11> Option4{};  // tables 1..10; 0 (none), 5, 6 and 9 hidden
    std::array<QRadioButton*, 5> Option9{};   // theories 1..4; 0 (none) hidden
    std::array<QLabel*, 22> Label{};          // the labels that other code changes
    QLabel* LabelWait = nullptr;              // what the window waits for (the office), empty otherwise
    std::array<QGroupBox*, 12> Frame{};
    PictureBox* Picture1 = nullptr;  // "ТОПО ГОР декартова сист. коорд."
    PictureBox* Picture2 = nullptr;  // "ГЕЛИО ЭКЛ декартова сист. коорд."
    PictureBox* Picture3 = nullptr;  // offsets from the eclipse disc's centre
    PictureBox* Picture4 = nullptr;  // "ТОПО ГОР полярная система коорд."
    QScrollBar* HScroll1 = nullptr;  // "масштаб"

    // The stepping loop: its settings are refreshed from the controls before a run and whenever it lets
    // events through; its hooks are this window's (views, texts, events).
    SkyLoop loop;
    // The views (initialisers and drawing routines of the four pictures).
    SkyViews& views() { return *views_; }

    // Operations of the window's buttons that other code calls.
    void DmyToJD();    // "DMY->JD"
    void JDToDmy();    // "JD->DMY"

    // The spreadsheet behind the historical tables: the office, unless a test puts a stand-in there.
    void setTableEngine(TableEngine* engine);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

private:
    void Command1_Click();   // "Начать"
    void StartRun(bool oneStep);
    void Command4_Click();   // "Остановить"
    void Command5_Click();   // "Продолжить"
    void Command6_Click();   // "+ 1 шаг"
    void Command8_Click();   // "Очистить все рисунки"
    void Command14_Click();  // "Закрыть форму"
    void Command18_Click();  // "JD = JD0"
    void Check13_Click();    // "+File TimeYer"
    void Option9_Click(int index);  // a theory (0 none)
    void HScroll1_Change();

    // The calendar and hour origin of the options into kodKal and Hday.
    void CalendarFromOptions();
    // The settings the loop reads at every step, from the controls.
    void ReadLoopSettings();
    void RefuseStep();
    // "Продолжить" and "+ 1 шаг" after a record of a report was not written (incompleteFile_): the run has
    // ended as a finished one; true when refused so, with the message naming the file.
    bool RefusedAsIncomplete();
    // Shows the texts that the loop wrote since they were last shown.
    void ShowTexts(SkyTexts& t);
    bool PumpEvents();
    void ConnectHooks();
    // After a run has returned: closes the window when "Закрыть форму" was pressed during it.
    void AfterRun();
    void CloseForm();

    // Modes, historical tables and report files (Form16_tables.cpp).
    void ConnectTables();
    void Option1_Click();           // "таблиц"
    void Option2_Click();           // "теорий"
    void Option4_Click(int index);  // a table (0 none)
    bool EvalTable();               // the loop's table hook
    void CloseTables();             // "Закрыть форму": the chosen table saved and closed
    bool WriteReportHeaders();      // "Начать"
    bool WriteParamRecord();
    bool WriteTimeYerRecord();
    // A record of the report `file` not written: the message naming the file, the run's files incomplete;
    // false.
    bool ReportNotWritten(const std::string& file);
    SpreadsheetEngine office_;      // this window's own workbook
    TableEngine* tables_ = &office_;
    int NsheetTab = 0;              // worksheets of the chosen table
    double LonTab = 0;              // east longitude of the chosen table's place, degrees

    std::unique_ptr<SkyViews> views_;
    bool started_ = false;        // a start has set the run up ("Продолжить", "+ 1 шаг" and "JD = JD0" need it)
    int32_t runBody_ = 0;         // the body that the last start observes
    bool closeAfterRun_ = false;  // "Закрыть форму" was pressed during a run
    // The report file (as messages show it) that lacks a record of the run: the run has ended, and only a new
    // start (which writes the reports anew) computes on. Empty while the reports hold every record.
    QString incompleteFile_;
};
