#pragma once
// The two-body bench: two masses under gravity that propagates with a finite speed (a binary pulsar and its
// companion, or the Moon and the Earth). The set-up puts m1 (slot 11) and m2 (slot 0) into the shared state;
// the run integrates them with the bench's own state (gravity_benches/two_body.h), measures m1's orbit,
// adds up the clock delays, plots against time and reports drifts per year over a marked interval.

#include "gravity_benches/two_body.h"
#include "platform/forms.h"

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

class Form25 : public Form {
    Q_OBJECT
public:
    Form25();

    // Set-up.
    QGroupBox* SourceFrame;    // holds the two sources of "Загрузить параметры"
    QRadioButton* Option11;    // "из файла"
    QRadioButton* Option12;    // "по теории Dox0 для планеты №"
    QLineEdit* Text12;         // body number for the theory
    QPushButton* Command7;     // "Загрузить параметры"
    QPushButton* Command8;     // "Сохранить в файле"
    QLineEdit* Text2;          // pulsar file number
    QLineEdit* Text4;          // m1/ Msol
    QLineEdit* Text5;          // m2/ Msol
    QLineEdit* Text1;          // AlfaL1
    QLineEdit* Text7;          // Eks1 (given)
    QLineEdit* Text8;          // AlfaP1
    QLineEdit* Text9;          // AlfaU1
    QLineEdit* Text10;         // R1, thousand km
    QLineEdit* Text37;         // Betta1
    QLineEdit* Text40;         // P1, days (given)
    QLineEdit* Text13;         // P1, s (given)
    QLineEdit* Text22;         // step P0, s
    QCheckBox* Check12;        // "kodBary=2"
    QPushButton* Command6;     // "Задать координаты и скорости"
    QPushButton* Command5;     // "Дополнительные  параметры"
    QScrollBar* HScroll1;      // scale of the orbit picture, thousand km per unit
    QLabel* Label10;
    PictureBox* Picture1;      // orbits
    PictureBox* Picture2;      // plots against time

    // Changes and measured values of the element rows.
    QLineEdit *Text17, *Text27, *Text18, *Text28, *Text19, *Text29, *Text20, *Text30, *Text38, *Text39;
    QLineEdit *Text33, *Text34, *Text14, *Text15;

    // Run settings.
    QLineEdit* Text21;         // Vgr = Vsv *
    QLineEdit* Text23;         // step divisor
    QLineEdit* Text24;         // dAlfa
    QLineEdit* Text36;         // NC0
    QLineEdit* Text6;          // MT, days per unit
    QLineEdit* Text31;         // VXsys, km/s
    QLineEdit* Text32;         // VYsys, km/s
    QLineEdit* Text3;          // Ft1, N
    QCheckBox *Check5, *Check6, *Check7, *Check8;  // element plots
    QLineEdit *Text43, *Text44, *Text45, *Text46;  // their scales
    QCheckBox* Check1;         // "от ЦМ"
    QGroupBox* Frame4;         // "расчет с учетом Vgr"
    QRadioButton* Option9;     // "начать"
    QRadioButton* Option10;    // "закончить"
    QGroupBox* Frame2;         // "возникающую при этом силу Ft определять"
    QRadioButton* Option3;     // "численно"
    QRadioButton* Option4;     // "аналитически"
    QRadioButton* Option5;     // "с экрана"
    QCheckBox* Check9;         // "Ft1 определять по V2"
    QCheckBox* Check2;         // "+ Ft2"
    QCheckBox* Check10;        // "+0"
    QCheckBox* Check3;         // "+ траектории"
    QCheckBox* Check4;         // "+ ЦМ системы"
    QGroupBox* Frame1;         // "показывать положения"
    QRadioButton *Option1, *Option2, *Option6, *Option7, *Option8;

    // Run outputs.
    QLineEdit* Text35;         // revolutions
    QLineEdit* Text16;         // V1
    QLineEdit* Text25;         // years
    QLineEdit* Text51;         // longitude of m1
    QLineEdit* Text11;         // F21
    QLineEdit* Text41;         // dEsys, %
    QLineEdit* Text42;         // dMsys, %

    QPushButton* Command1;     // "Проверить параметры орбиты m1"
    QPushButton* Command2;     // "Остановить"
    QPushButton* Command3;     // "Продолжить"
    QPushButton* Command4;     // "Очистить рисунки"
    QPushButton* Command9;     // "Закрыть форму"

    // The run's own state (read by tests and the benchmark).
    const TwoBodyRun& run() const { return run_; }
    bool isRunning() const { return running_; }

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Option9_Click();
    void Option10_Click();
    void HScroll1_Change();

    void TwoBodyRunLoop();
    bool readRunBoxes(TwoBodyStart& s, QString& why) const;
    bool ReadRunSettings();
    void copyControls(TwoBodyRun& run);
    void flushSteps(bool failed);
    void showRun(bool failed);
    void showOutput(bool failed);
    void drawBodies();
    void markBodies(double x2, double y2, double x1, double y1, double xb, double yb);
    static constexpr int kBodyMarks = 0, kCrossMark = 1;  // the moving marks of the orbit picture
    void DrawOrbitGrid();
    void drawOrbitGridIn(double x1, double y1, double x2, double y2);
    void DrawPlotGrid();
    void printAt(PictureBox* p, double x, double y, const QString& text);
    QLineEdit* boxOf(TwoBodyBox b) const;

    TwoBodyRun run_;
    // The values for the boxes that the run found since it was last shown (a set bit in boxesToShow_).
    std::array<double, static_cast<int>(TwoBodyBox::Count)> boxValues_{};
    uint32_t boxesToShow_ = 0;
    bool running_ = false;
    bool closing_ = false;
    // The last "Задать координаты и скорости" was refused: no run starts or goes on until one succeeds.
    bool setUpRefused_ = false;
    // A set-up has put the bodies in place since the window was made.
    bool setUp_ = false;
    double masht_ = 1e8;  // metres per picture unit
    // The widths (picture units) of the lines the last set-up printed on the orbit picture since its grid was
    // drawn: a later set-up clears them before it prints its own.
    static constexpr std::size_t kSetUpLines = 7;
    std::array<double, kSetUpLines> setUpTextWidths_{};
};
