#pragma once
// Aberration with a moving Solar system: the Earth and one observed object (the Sun, a planet or a
// typed star) at their New0 heliocentric states of a date, the real geocentric direction and light
// time over a reduced speed of light, one backward count along the ray per click (tools/aberration.h),
// stepping through dates, and the construction, the sweep and the phase-plane plots.
// The reduced speed of light, the date step, the sweep's start date, the system velocity and the
// iteration count are the window's own; they never touch the model's Vgr, dT, JD0 or VXsys..VZsys.

#include "core/stepped_date.h"
#include "platform/forms.h"
#include "tools/aberration.h"

#include <QString>

#include <array>
#include <cstdint>

class PictureBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Form11 : public Form {
    Q_OBJECT
public:
    Form11();

    // The date and the mean longitudes.
    QLineEdit* Text23;  // day with fraction
    QLineEdit* Text33;  // month
    QLineEdit* Text43;  // year
    QCheckBox* Check2;  // "по теории New0 для"
    QLineEdit* Text1;   // GelioL3
    QLineEdit* Text2;   // GelioLpl
    std::array<QCheckBox*, 11> Check1{};  // the object, by body number; 10 a star
    QLineEdit *Text11, *Text13, *Text15;  // the Earth's position, thousand km
    QLineEdit *Text17, *Text19, *Text21;  // the Earth's velocity, km/s
    QLineEdit *Text12, *Text14, *Text16;  // the object's position, thousand km
    QLineEdit *Text18, *Text20, *Text22;  // the object's velocity, km/s
    QLineEdit* Text6;   // factor n: c' = Vsv / n
    QLineEdit* Text30;  // S, thousand km
    QLineEdit* Text31;  // T, s
    QLineEdit* Text37;  // real geocentric longitude
    QLineEdit* Text47;  // real geocentric latitude
    QLineEdit* Text7;   // MT, years per unit
    QLineEdit* Text8;   // MAlfa, degrees per unit
    QRadioButton* Option1;  // "XY"
    QRadioButton* Option2;  // "XZ"
    QRadioButton* Option3;  // "построения"
    QRadioButton* Option4;  // "развертка"
    QRadioButton* Option5;  // "фазовая плоскость"
    QScrollBar* HScroll1;
    QLabel* Label23;
    PictureBox* Picture1;
    QPushButton* Command1;  // "Найти параметры Земли и объекта наблюдения "
    QPushButton* Command2;  // "Очистить"
    QPushButton* Command4;  // "Закрыть форму"

    // The iteration and the stepping.
    QLineEdit *Text3, *Text4, *Text5;     // VXsys, VYsys, VZsys, km/s
    QPushButton* Command3;                // one iteration
    QCheckBox* Check7;                    // "* cos(B)"
    QLineEdit *Text24, *Text25, *Text26;  // the retarded source, thousand km
    QLineEdit *Text27, *Text28, *Text29;  // the source's velocity, km/s
    QCheckBox* Check3;                    // "Аберрация источника Ais"
    QCheckBox* Check4;                    // "Аберрация приемника Apr"
    QCheckBox* Check5;                    // "Суммарная аберрация As"
    QLineEdit *Text32, *Text42;           // AisL, AisB
    QLineEdit *Text34, *Text44;           // AprL, AprB
    QLineEdit *Text35, *Text45;           // AsL, AsB
    QLineEdit *Text36, *Text46;           // observed L and B
    QCheckBox* Check6;                    // "+abs"
    QLineEdit* Text10;                    // iterations
    QLineEdit* Text9;                     // date step, days
    QPushButton* Command5;                // "С шагом"
    QPushButton* Command9;                // "+1шаг"
    QPushButton* Command6;                // "Stop"
    QPushButton* Command7;                // "Продолжить"
    QPushButton* Command8;                // "JD=JD0"

    // The window's own values (read-only for tests).
    const AberrIteration& iteration() const { return it_; }
    double lightSpeed() const { return cPrime_; }
    double sweepStart() const { return jd0_; }
    bool isRunning() const { return running_; }

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    bool Command1_Click();
    void Command2_Click();
    void Command3_Click();
    bool Iterate();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void HScroll1_Change();

    void AberrDrawGrid();
    void AberrDrawBodies();
    void DrawConstruction();
    void DrawIterationPlots(int shade);
    bool OneStep();
    bool ReadStep(double& step);
    void SteppingLoop();
    bool XY() const;

    AberrIteration it_;
    bool found_ = false;    // "Найти параметры" has given an object and its light time
    double cPrime_ = 0;     // reduced speed of light, m/s
    int iterations_ = 0;
    double dT_ = 0.01;      // date step, days
    double jd0_ = 2451545;  // start of the stepping: the sweep's origin
    int32_t god0_ = 2000, mes0_ = 1;
    double den0_ = 1.5;
    // The day of the date boxes as the stepping carries it: the day it started from plus the exact sum of
    // its steps, less the months rolled over. The box shows it to 15 significant digits.
    SteppedDate day_;
    bool started_ = false;  // "С шагом" has run
    bool running_ = false;
    bool closing_ = false;
};
