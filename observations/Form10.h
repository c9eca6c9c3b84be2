#pragma once
// The reduction window "Обработка первичных данных наблюдений": a data source (a historical table or an
// observatory's observation file), a body, an element theory and the corrections; a run compares the
// computed apparent place with the observed one epoch by epoch and reports the deviations.
//
// The controls keep their numbers as members of indexed arrays: Text[5] is the box "Text5" (objectName
// "Text5"), Check[13] is "Check13", Command[1] "Command1", Option[11] "Option11"; the option groups
// Option4 and Option9 are "Option4(i)" and "Option9(i)". A slot of a number that the window does not
// have stays nullptr.
//
// The epoch loop lives in observations/reduction_run.*, the chain of the apparent place in
// observations/apparent_place.*; this class is their host (options, boxes, drawing, source).

#include "core/table_source.h"
#include "observations/observation_file.h"
#include "observations/reduction_own_values.h"
#include "observations/reduction_run.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/spreadsheet_engine.h"

#include <QString>

#include <array>
#include <cstdint>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

// "файл Obs №" (Text56): the number of the observatory's observation file and of the run's report files;
// the plan experiment files of Form13 are named by it too.
inline constexpr WholeBox kObsFileBox{u"Введите правильно данные\nфайл Obs №", 0, 32767};

// A data source of the reduction window in place of the tables and the observation file: it answers as they
// do (a table's evaluation, the observation reader's result with its record in the shared variables).
class ReductionSource {
public:
    virtual ~ReductionSource() = default;
    virtual TableEval EvalTable() = 0;
    virtual ObservationFile::Result ReadObsRecord() = 0;
    virtual void RewindObsFile() = 0;
};

class Form10 : public Form, private ReductionHost {
    Q_OBJECT
public:
    Form10();

    std::array<QLineEdit*, 80> Text{};
    std::array<QCheckBox*, 36> Check{};
    std::array<QPushButton*, 19> Command{};
    std::array<QRadioButton*, 22> Option{};   // Option1..Option21 without the groups 4 and 9
    std::array<QRadioButton*, 11> Option4{};  // tables 1..10, hidden 0 (none), 5, 6
    std::array<QRadioButton*, 8> Option9{};   // observatories 1..7, hidden 0 (none)
    PictureBox* Picture1 = nullptr;  // the observer's view
    PictureBox* Picture3 = nullptr;  // heliocentric view
    QWidget* Picture2 = nullptr;     // the container of Picture4
    PictureBox* Picture4 = nullptr;  // time graphs and plan report
    QScrollBar* VScroll1 = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* HScroll2 = nullptr;  // map scale
    QLabel* Label4 = nullptr;        // "масштаб"
    QLabel* LabelWait = nullptr;     // what the window waits for (the office), empty otherwise
    QLineEdit* TextBad = nullptr;    // "в Bad": the lines the run has put into its Bad file

    // The run state: settings, sums of the current epoch, histogram and report files.
    ReductionRun run;

    // The data source behind EvalTable and ReadObsRecord (none until a table or observatory is chosen).
    void setSource(ReductionSource* source) { source_ = source; }
    // The spreadsheet behind the historical tables (the office unless a test puts a stand-in there).
    void setTableEngine(TableEngine* engine) { tables_.setEngine(engine ? *engine : office_); }
    // The observation file: 9 while it is open, and its full path.
    int16_t ObsFileState() const { return kodObsFile; }
    const QString& PathObs() const { return pathObs_; }

    // Operations that other windows call.
    bool DmyToJD();  // false, its message shown, when a date box is refused
    void JDToDmy();
    void RestoreJD0();
    bool ReadRunSettings();  // false (kodStop = 1) when a run may not start
    void StatReport();
    void writeText51(const QString& text);  // the trigger: writes the text, converts when it changed
    // The trigger of the plan report: writes the text and prints the report at once.
    void writeText52(const QString& text);
    void PlanReport();
    // A series of experiments ("Выполнить эксперименты с") is going.
    bool seriesRunning() const { return seriesRunning_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Handlers.
    void Command1_Click();   // "Начать"
    void Command4_Click();   // "Остановить"
    void Command5_Click();   // "Продолжить"
    void Command6_Click();   // "Сделать 1 шаг"
    void Command8_Click();   // "Очистить рисунки"
    void Command13_Click();  // "Выход"
    void Command14_Click();  // "Закрыть форму"
    void Command7_Click();   // "Выполнить эксперименты с"
    void Command10_Click();  // "Найти коэффициенты уравнения регрессии"
    void Command12_Click();  // "Построить графики при X(i)=X(i)opt"
    void RunSeries();
    void RunTestSeries();
    bool ReopenObsFile();
    void Text51_Change();
    void Option1_Click();            // "Tab"
    void Option2_Click();            // "Obs"
    void Option4_Click(int i);       // a table (0 none)
    void Option9_Click(int i);       // an observatory (0 none)
    // The observation file that body `body`, the file number (Text56) and observatory i (the other one's
    // code in Text59) name, with "+Good File Obs" and the criterion: its code and full path (no path for
    // i = 0). Empty when it is named; else the refusal: the file number's rule when it is no whole number from
    // 0, the wrong-data message when the code is not letters and digits only.
    QString NamedObsFile(int i, int32_t body, QString& code, QString& path) const;
    // Opens the observation file `path` and reads its header: the four lines for the Good file, the years
    // of the data into the boxes, and the start date day 1.5 of January of the first year. False (the
    // message shown, no file open, kodStop = 1) when it is missing or its header cannot be read.
    bool OpenObsFile(const QString& path);
    // A start reduces the file that the body, the file number and the chosen observatory name at that moment:
    // when that is not the file the window reads, it is opened as a choice opens it. False (the message shown,
    // kodStop = 1) when the body or a part of the name is refused or the file cannot be opened. True at once
    // for a table run, with no observatory chosen or with a stand-in source.
    bool ObsFileAsNamed();
    // The body typed into Text1 (a choice of a table or an observatory and a start read it alike): false,
    // with the message that names the bodies the window reduces, when it is none of them as a whole number
    // from 0 (kodStop = 1 then). BodyRefused then refuses the Earth and the numbers of no body reduced.
    bool readBody(int32_t& body);
    bool BodyRefused(int32_t body);
    // The refusal of "+dLp" for a body that has no periodic terms of the planets, or empty.
    QString PerturbationRefusal(int32_t body) const;
    void CloseObsFile();
    QString WorkbookPath() const;  // the workbook of the chosen table
    void TheoryOption_Click(int option);
    void HScroll2_Change();
    void VScroll1_Change();
    void HScroll1_Change();
    void CloseForm();
    void closeTable();
    bool StartAllowed() const;
    // The date boxes as the last run left them (the date of the epoch or record it reached) and the start date
    // of that run: a start that finds the boxes as the run left them starts from the run's start date, not
    // from where the run got to. Anything written into the boxes since (typed, a choice, a conversion) starts
    // from what they show.
    struct RunDate {
        QString left[3], start[3];  // Text4, Text3, Text2
        bool kept = false;
    } runDate_;
    void StartDateAsTyped();
    void RunLoop();
    void ShowBadCount();
    // The message of a run that ended without counting an epoch: what it read, and why the first epoch or
    // record was set aside.
    QString NothingReducedText() const;
    // A choice of the data source made while a run or a series is going: refused before it reads or writes
    // anything, with its message; the selection goes back to the run's and the run goes on. False when no
    // run is going.
    bool ChoiceRefusedDuringRun(const QString& chosen);

    // Drawing.
    void GeoPicInit();
    void HelioPicInit();
    bool PlanPicInit();
    void InitMapPicture(PictureBox* p);
    void DrawGeoDiscs(int body);
    void DrawHelioDiscs(int body);
    void DrawGeoRays(double lam, double bet, int body);
    void DrawHelioRays(int body);

    // ReductionHost
    void ReadOptions(RunOptions& o) override;
    bool ReadLoopSettings(ReductionSettings& s) override;
    bool EvalTable() override;
    ObservationFile::Result ReadObsRecord() override;
    void RewindObsFile() override;
    void SetBox(int n, const std::string& text) override;
    void Plot(double x, double y, int r, int g, int b, bool circle) override;
    void HelioView(bool rays) override;
    void GeoView(double lam, double bet, bool rays) override;
    void HorizonView(bool bodyIsSun, bool rays) override;
    void Message(const std::string& text, const std::string& title) override;
    void FileFailed(const std::string& path) override;
    void Sleep(int ms) override;
    bool PumpEvents() override;

    ReductionSource* source_ = nullptr;
    ReductionOwnValues own_;  // the reduction's own values of variables that a model run uses too
    int16_t kodObsFile = 0;  // 9 while the observation file is open
    int obsChoice_ = 0;      // the observatory selected by the last choice that was not refused (0 none)
    QString pathObs_;        // the observation file opened last (PathObs)
    ObservationFile obsFile_;
    SpreadsheetEngine office_;
    TableSource tables_{office_};
    int Nsheet = 0;          // worksheets bound by the chosen table
    int kW = 1;              // the last valid width factor of Picture4
    bool runStarted_ = false;  // a valid start since the load: "Продолжить" and "Сделать 1 шаг" go on from it
    // What the last start fixed for its whole run: the body, the kind of source and its choice, the report
    // switches and the file numbers that name the run's files (-1 where none was read). A run goes on only
    // while the window agrees (RunChoiceChanged).
    struct RunChoice {
        int32_t body = 0;
        bool table = true;
        int source = 0;  // the table (Option4) or observatory (Option9) chosen
        bool goodBad = false, debug = false;
        int16_t kGood = -1, kReport = -1;
    } runChoice_;
    // The message that refuses going on with the run of runChoice_ with what the window holds now (a value
    // typed or chosen since its start), or empty.
    QString RunChoiceChanged() const;
    // The settings that a run reads again before every epoch, read now for the run going on ("Продолжить",
    // "Сделать 1 шаг"): false, with one message, when one is refused.
    bool GoingOnAllowed();
    bool seriesRunning_ = false;  // "Выполнить эксперименты с" is running its experiments
    bool runFailed_ = false;      // the current run ended on a failure message of its own
    QString incompleteFile_;      // the report file of the run whose write failed: the run has ended there
    bool obsOpenedAnew_ = false;  // a choice has opened the observation file since the last run began
};
