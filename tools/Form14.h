#pragma once
// The Kepler ellipse against the eccentric and the equant: both motions stepped in time, their angles and
// distances seen from the focus, their differences, the geometry and the plots of the differences.
// The window keeps every quantity of its run in its own members; only the stop flag kodStop is shared.

#include "core/stepped_date.h"
#include "platform/forms.h"
#include "tools/ellipse_compare.h"

#include <array>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form14 : public Form {
    Q_OBJECT
public:
    Form14();

    QLineEdit* Text1;   // "Rsr, тыс.км."
    QLineEdit* Text2;   // "Eks1 (эллипс)"
    QLineEdit* Text3;   // "Eks2 (эксцентр)"
    QLineEdit* Text4;   // "W, рад/год"
    QLineEdit* Text10;  // "шаг, дни"
    QLineEdit* Text5;   // "Mx, тыс.км./см"
    QLineEdit* Text6;   // "МТ, дней/см"
    QLineEdit* Text8;   // "MdAlfa, град/см"
    QLineEdit* Text9;   // "MdR, тыс.км./см"
    QLineEdit* Text11;  // "AlfaL1, град"
    QLineEdit* Text12;  // "AlfaL2, град"
    QLineEdit* Text14;  // "R1, тыс.км."
    QLineEdit* Text15;  // "R2, тыс.км."
    QLineEdit* Text13;  // angle difference, degrees
    QLineEdit* Text16;  // radius difference, thousand km
    QLineEdit* Text17;  // "T, дни"
    QCheckBox* Check1;  // "dAlfa, град"
    QCheckBox* Check2;  // "dR, тыс.км."
    QGroupBox* Frame1;  // "траектория"
    QRadioButton* Option1;  // "простой эксцентр"
    QRadioButton* Option2;  // "эксцентр с эквантом"
    QPushButton* Command1;   // "Начать расчет"
    QPushButton* Command4;   // "Остановить"
    QPushButton* Command5;   // "Продолжить"
    QPushButton* Command6;   // "Сделать 1 шаг"
    QPushButton* Command8;   // "Очистить рисунки"
    QPushButton* Command14;  // "Закрыть форму"
    PictureBox* Picture1;    // the geometry
    PictureBox* Picture3;    // the differences against time

    // The run as the window holds it (for tests): the model, the time of the next pass in days.
    const EllipseCompare& model() const { return model_; }
    double time() const { return t_; }

private:
    void Form_Load() override;
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command14_Click();

    void CompareRun();
    void CompareDraw();
    void DrawGrid14();
    void DrawPlotGrid14();
    void StartRun(bool onePass);
    // The settings that may change during a run.
    struct RunValues {
        double MT = 0, MdAlfa = 0, MdR = 0, step = 0;
        bool plotAlfa = false, plotR = false;
    };
    bool ReadRunValues(double t, RunValues& values) const;

    EllipseCompare model_;
    bool started_ = false;     // a run was started, so it can be continued or stepped
    double t_ = 0;             // time of the next pass, days
    SteppedDate clock_;        // t_ as the exact sum of the steps taken since t = 0
    double step_ = 0;          // time step, days
    double Mx_ = 0, MT_ = 0, MdAlfa_ = 0, MdR_ = 0;  // picture and plot scales
    double DifAlfa_ = 0;       // lambda1 - lambda2, rad
    double DifR_ = 0;          // r1 - r2, thousand km
};
