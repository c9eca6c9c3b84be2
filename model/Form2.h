#pragma once
// The modelling window: the run settings (right column), the display of the measured orbit, the orbit view
// Picture1 and the map of the whole system Picture2, the plot scales and the buttons. "Начать" (and the
// hidden trigger box Text53) checks the settings, builds the run and hands it to the run loop. Every check
// that can refuse the start (the settings, an end year the start date has passed, a run file that cannot be
// written where it stands) comes before any run file is created or emptied, and before a stopped run is
// dropped: a refused start changes no file. A record that cannot be written (a full disk, a file-size limit)
// ends the run with the message that names the file and the cause; that run does not go on ("Продолжить"
// and "NC0 шагов" name the incomplete file), since its file would lack the record.
//
// One run at a time: while a run goes, "Начать" is disabled and a write into Text53 starts nothing;
// "Закрыть форму" and "Выход" stop the run, then close. A stopped run goes on ("Продолжить", "NC0 шагов")
// from the state it keeps as its own (model/run_state.h), whatever other windows did meanwhile; the
// window's own settings changed meanwhile reach it through ModelSetting. The settings typed into this window
// are read again when the run goes on and at every output interval: the step, its divisor, NC0, the end
// year, the exponent of the distance, the gravity speed, the plot scales and the half-width of the measuring
// windows (from the next window) are taken from then on; what "Начать" fixes for the whole run (the kind of
// run, which names it in its files, the experiment number and the object, which name the files, and the
// measurement, whose reference orbit the start takes) takes effect at the next "Начать", and going on with
// it changed is refused with one message.
//
// While a run goes, everything it draws goes into the pictures at once, but the window shows it (the
// pictures repainted, the boxes filled, the test display drawn) at most kShowsPerSecond times a second
// of real time, and never sooner after a show than kShowCostFactor times what that show took with its
// repaint, up to a second (so that on a slow screen, too, showing takes a small share of the run); and
// once more when the run ends, however it ends: then the time, date and JD boxes hold the step the run
// stands at, the other boxes what the last output interval and the last measurement found, and the test
// display is that of the last step. The stored history that the
// pair bench reads (Xk, Yk, Zk, Tr) is that of the last step with "текст теста" at every output interval
// and at the end of the run.

#include "platform/forms.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
struct MainState;
struct RunSettings;
struct RunRefusal;
struct MeasureResult;
struct OrbitRecord;

class Form2 : public Form {
    Q_OBJECT
public:
    Form2();

    static constexpr int kShowsPerSecond = 25;
    static constexpr int kShowCostFactor = 100;

    // Whether a model run is going (in this window or in one that was closed while its run unwinds).
    static bool runActive();

    // Settings.
    QGroupBox* Frame1;  // "использовать"
    QRadioButton* Option3;  // "модель"
    QRadioButton* Option4;  // "имитатор"
    QGroupBox* Frame2;  // "модель"
    QRadioButton* Option7;  // "Классика"
    QRadioButton* Option8;  // "ОТО"
    QGroupBox* Frame3;  // "имитатор"
    QRadioButton* Option5;  // "New0"
    QRadioButton* Option9;  // "JPL0"
    QRadioButton* Option6;  // "JPL2"
    QGroupBox* Frame4;  // "время идет"
    QRadioButton* Option1;  // "Вперед"
    QRadioButton* Option2;  // "Назад"
    QLineEdit* Text45;      // exponent of the distance
    QCheckBox* Check13;     // "Vgr=Vsv *"
    QLineEdit* Text35;      // gravity-speed factor
    QPushButton* Command9;  // "Дополнительные параметры"
    QCheckBox* Check4;      // "Найти показатели планеты №"
    QLineEdit* Text13;      // object
    QLineEdit* Text17;      // +/- dAlfa
    QLineEdit* Text38;      // step, s
    QLineEdit* Text39;      // step divisor
    QLineEdit* Text37;      // steps per output
    QCheckBox* Check3;      // "Анимация"
    QCheckBox* Check1;      // "Траектории "
    QCheckBox* Check14;     // "закончить в"
    QLineEdit* Text40;      // end year
    QCheckBox* Check22;     // "+0 обновить"
    QCheckBox* Check12;     // "dEsys, dMsys, %"
    QLineEdit* Text19;      // energy change, %
    QLineEdit* Text41;      // momentum change, %
    QCheckBox* Check17;     // "Xsol=0"
    QCheckBox* Check19;     // "Xzem=0"
    QCheckBox* Check18;     // "Хцм=0"
    QCheckBox* Check20;     // "Записать параметры орбиты в файл"
    QLineEdit* Text8;       // experiment number
    QCheckBox* Check2;      // "Записать координаты  X, Y, Z"
    QCheckBox* Check21;     // "текст теста"

    // Display of the measured orbit.
    QLineEdit* Text2;   // AlfaEklip
    QLineEdit* Text42;  // day
    QLineEdit* Text43;  // month
    QLineEdit* Text44;  // year
    QLineEdit* Text14;  // JD
    QLineEdit* Text3;   // AlfaP given
    QLineEdit* Text4;   // measured
    QLineEdit* Text25;  // change
    QCheckBox* Check8;  // "dAlfaP, сек"
    QLineEdit* Text7;   // AlfaU given
    QLineEdit* Text24;
    QLineEdit* Text23;
    QCheckBox* Check9;  // "dAlfaU, сек"
    QLineEdit* Text6;   // Betta given
    QLineEdit* Text22;
    QLineEdit* Text16;
    QCheckBox* Check10;  // "dBetta, сек"
    QLineEdit* Text20;   // Eks given
    QLineEdit* Text18;
    QLineEdit* Text29;
    QCheckBox* Check11;  // "dEks"
    QLineEdit* Text46;   // Rsr given
    QLineEdit* Text47;
    QLineEdit* Text10;
    QCheckBox* Check15;  // "dRsr,тыс.км"
    QLineEdit* Text48;   // Period given
    QLineEdit* Text49;
    QLineEdit* Text15;
    QCheckBox* Check16;  // "dPeriod, дни"
    QLineEdit* Text26;   // perihelion passed: day, month, year
    QLineEdit* Text27;
    QLineEdit* Text28;
    QLineEdit* Text31;   // node passed: day, month, year
    QLineEdit* Text32;
    QLineEdit* Text33;
    QLineEdit* Text11;   // X, thousand km
    QLineEdit* Text12;   // Y
    QLineEdit* Text30;   // Z
    QCheckBox* Check5;   // "X, тыс.км"
    QCheckBox* Check6;   // "Y, тыс.км"
    QCheckBox* Check7;   // "Z, тыс.км"

    // Scales, counters and the views.
    QLineEdit* Text5;   // MdAlfa
    QLineEdit* Text21;  // Mx
    QLineEdit* Text9;   // MT
    QLineEdit* Text36;  // dY
    QLineEdit* Text34;  // revolutions
    QLineEdit* Text1;   // dTmod, years
    QLineEdit* Text50;  // dTreal, hours
    PictureBox* Picture1;  // orbit view
    PictureBox* Picture2;  // map
    QScrollBar* HScroll1;
    QLabel* Label1;

    // Buttons.
    QPushButton* Command1;   // "Начать"
    QPushButton* Command4;   // "Остановить"
    QPushButton* Command5;   // "Продолжить"
    QPushButton* Command2;   // "NC0 шагов"
    QPushButton* Command7;   // "Тест гравитации*"
    QPushButton* Command3;   // "К статистике"
    QPushButton* Command10;  // "К плану"
    QPushButton* Command8;   // "Закрыть форму"
    QPushButton* Command6;   // "Выход"

    // The hidden run trigger: a write runs "Начать" at once.
    QLineEdit* Text53;
    void writeText53(const QString& text);

    void DrawOrbitView();
    void DrawMapView();

    // The hand-over to the next experiment of a planned series: called when a run ends while a plan
    // number is set (and a window is left). The optimisation window starts its next experiment from here
    // by writing Text53; that run is started when this returns, one after the other, not inside the
    // previous run. The optimisation window sets it when it starts a series; empty, a run ends the series.
    // A run of the series that fails (its start refused, a message that ended it, no revolution recorded)
    // ends the series instead, with one message that names the experiment, and the run's orbit-measurement
    // file, which would look like a finished run's, is removed.
    std::function<void()> seriesHandOver;

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void HScroll1_Change();
    void Picture2_MouseDown(int button, double x, double y);
    void Text53_Change();
    void Centre_Click(QCheckBox* box);

    RunSettings readSettings() const;
    void showStart();
    // A text printed on the orbit view (white, its top left at x, y), kept until the view is drawn anew so that
    // it can be printed again over the traces (showRun); one text a place, the latest.
    struct OrbitViewText {
        double x, y;
        QString text;
    };
    void printOnOrbitView(double x, double y, const QString& text);
    void reprintOrbitViewText(const OrbitViewText& t);
    int setUpAndRun();
    bool enterLoop();
    void afterRun(bool windowLeft);
    void updateRunButtons();
    void measureStep();
    void showMeasurement(const MeasureResult& r);
    void writeOrbitRecord(const OrbitRecord& r, bool energyMode);
    bool seriesRun() const;
    void runMessage(const QString& text, const QString& title);
    void endSeriesRun();
    void testDisplay(bool tables);
    void drawTestDisplay();
    void copyTestHistory();
    void testMode();
    void animate();
    void showPosition();
    void energyCheck();
    void takeProgress(std::chrono::steady_clock::time_point now);
    bool outputInterval();
    bool pumpEvents();
    void refreshRunSwitches();
    struct IntervalRead;
    IntervalRead readInterval(const MainState& run);
    RunRefusal intervalRefusal(const IntervalRead& r, const MainState& run, int16_t napr);
    QString startChoiceChanged(const IntervalRead& r, const MainState& run) const;
    bool intervalSettingsServe(const MainState& run, int16_t napr);
    bool rereadIntervalSettings(int16_t napr);
    void stopRun();
    void stopOnRefusal();
    bool unwrittenFileRefuses();
    void recordNotWritten(const std::string& file, const std::string& error);
    void setRunning(bool running);
    bool readNumber(QLineEdit* box, double& value);
    bool readCount16(QLineEdit* box, int16_t& value, int lo = 0, int hi = 32767);
    void showBox(QLineEdit* box, const QString& text);
    void holdDisplay(bool hold);
    void showRun();

    // A series' next start written into Text53 during the hand-over waits until the hand-over returns.
    bool inHandOver_ = false;
    bool startQueued_ = false;
    // The run started last: whether a message ended or refused it, the orbit-measurement file its start
    // wrote (none in the test mode) and the records written into it since.
    bool runFailed_ = false;
    std::string runOrbitFile_;
    int runRecords_ = 0;
    // The interval settings as last parsed, by box: the text and its number (none when refused).
    std::map<QLineEdit*, std::pair<QString, std::pair<bool, double>>> parsed_;

    // The display of a run (see the top of this file).
    struct RunView {
        bool progress = false;  // the fields below are new since the boxes were last filled
        double years = 0, hours = 0, jd = 0, den = 0, longitude = 0;
        int32_t god = 0, mes = 0;
        bool longitudeOk = false;
        bool position = false;
        double x = 0, y = 0, z = 0;
        bool energy = false;
        double energyPercent = 0, momentumPercent = 0;
    };
    bool displayHeld_ = false;
    RunView view_;
    std::vector<std::pair<QLineEdit*, QString>> pendingTexts_;  // texts of the measurement, in order
    std::vector<OrbitViewText> orbitViewTexts_;                 // printOnOrbitView's texts since DrawOrbitView
    bool testStepMade_ = false;  // a step with "текст теста" since the history was last copied
    bool testUndrawn_ = false;   // test texts filled since the test display was last drawn
    std::chrono::steady_clock::time_point nextShow_;  // no show before this time
    std::chrono::steady_clock::time_point shownAt_;   // the start of the output interval that showed
    bool shown_ = false;                              // ... since the last event pump
};
