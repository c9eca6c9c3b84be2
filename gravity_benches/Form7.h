#pragma once
// The pair test: for two bodies, the forces that the model's retarded-gravity algorithm computes between
// them, one iteration per click, for a chosen gravity speed and system velocity. The set-up ("Задать
// положение 2-х планет") takes the pair's state from the model's last state or puts the pair on circular
// orbits and seeds the travel times; every click of "Сделать 1 итерацию с заданными условиями движения"
// finds the traces from the travel times of the click before and computes the new ones
// (gravity_benches/pair_test.h).

#include "gravity_benches/pair_test.h"
#include "platform/forms.h"

#include <array>
#include <optional>

class PictureBox;
class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QString;

class Form7 : public Form {
    Q_OBJECT
public:
    Form7();

    // The pair and its set-up.
    std::array<QCheckBox*, 10> Check1{};  // "Солнце" .. "Плутон"
    QLineEdit* Text1;    // Alfa1, degrees
    QLineEdit* Text2;    // Alfa2, degrees
    QCheckBox* Check2;   // "+  координаты и скорости с формы 2"
    QLineEdit* Text6;    // Vgr=Vsv*
    QLineEdit* Text40;   // kPgr1=
    QLineEdit* Text62;   // kPgr2=
    QCheckBox* Check3;   // "+" system velocity
    QLineEdit* Text3;    // VXsys, km/s
    QLineEdit* Text4;    // VYsys
    QLineEdit* Text5;    // VZsys
    QLineEdit* Text23;   // MF, 10^12 N per picture unit
    QLineEdit* Text46;   // MV, km/s per picture unit
    QGroupBox* Frame1;   // "рисовать"
    QRadioButton* Option1;  // "XY"
    QRadioButton* Option2;  // "XZ"
    QScrollBar* HScroll1;
    QLabel* Label23;
    QPushButton* Command1;  // "Задать положение 2-х планет"
    QPushButton* Command3;  // "Сделать 1 итерацию с заданными условиями движения"
    QPushButton* Command4;  // "Закрыть форму"

    // The pair's state (positions in thousand km, velocities in m/s) and its Newtonian values.
    QLineEdit *Text11, *Text12, *Text13, *Text14, *Text15, *Text16;
    QLineEdit *Text17, *Text18, *Text19, *Text20, *Text21, *Text22;
    QLineEdit* Text7;  // L12=L21=
    QLineEdit* Text8;  // T12=T21=
    QLineEdit* Text9;  // F12=F21

    // The iteration.
    QCheckBox* Check4;   // "учитывать DX"
    QCheckBox* Check5;   // "учитывать Pgr"
    QGroupBox* Frame2;   // "показать расчет"
    QRadioButton* Option3;  // "F12"
    QRadioButton* Option4;  // "F21"
    QLineEdit* Text10;   // сделано итераций
    QLineEdit *Text24, *Text25, *Text26, *Text27, *Text28, *Text29;  // traces, thousand km
    QLineEdit *Text47, *Text48, *Text49, *Text50, *Text51, *Text52;  // trace velocities, m/s
    QLineEdit *Text31, *Text32, *Text33, *Text34, *Text35, *Text36, *Text37, *Text38;
    QLineEdit *Text53, *Text54, *Text55, *Text59, *Text60, *Text61, *Text30;
    QLineEdit *Text41, *Text42, *Text43, *Text44, *Text45, *Text56, *Text57, *Text58;

    PictureBox* Picture1;

    void PairGrid();
    // The two bodies and (in "XY") their orbits; false when a shape lies beyond what the picture takes.
    bool PairBodies();

private:
    void Form_Load() override;
    void Form_Activate() override;

    void HScroll1_Change();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();

    void fail();
    void printAt(double x, double y, const QString& text);
    void printSled(bool first, const SledPrint& p);
    void showReport();
    // Drawing that refuses what the picture cannot take: a coordinate that is not finite or lies too far.
    bool line(double x1, double y1, double x2, double y2, const QColor& c);
    bool circle(double x, double y, double r, const QColor& c);
    // The help lines printed again over what was drawn since, while the picture shows them (from the load
    // until the grid is drawn anew): the drawing never runs through their text.
    void printHelp();
    // Prints the help lines again when the handler that drew ends, however it ends.
    struct Reprint {
        Form7* form;
        ~Reprint() { form->printHelp(); }
    };

    PairTraceForces traceForces_;
    bool helpShown_ = false;
    // The last "Задать положение 2-х планет" was refused: no iteration until a set-up succeeds.
    bool setUpRefused_ = false;
    // The message of the set-up refused last, which the iteration repeats until a set-up succeeds.
    QString setUpRefusal_;
    // The gravity speed (a factor of Vsv, as Text6 shows it) of the last set-up that built the pair.
    std::optional<double> setUpSpeed_;
};
