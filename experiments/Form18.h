#pragma once
// The plan workbench: second-order plans of two to six factors built into the shared plan tables and
// printed on a scrolling sheet, test experiments on them (a standard test, the nine tests of Form8, or
// the response file of a test series of the model), the criterion formed from the responses, the
// quadratic regression, its stationary point and its graphs.
//
// The window keeps no plan of its own: the plan tables are the shared ones that the other plan windows
// use too. It keeps the value of the regression at its optimum or at a typed point in a variable of its
// own, so the responses of the runs stay what the experiments gave.

#include "platform/forms.h"

#include <array>

class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Form18 : public Form {
    Q_OBJECT
public:
    Form18();

    QGroupBox* Frame5;       // "план экспериментов"
    QRadioButton* Option12;  // "ортогональный"
    QRadioButton* Option13;  // "рототабельный"
    QRadioButton* Option14;  // "униформрототабельный"
    QRadioButton* Option15;  // "Dоптимал Бокса с N0=0"
    QRadioButton* Option16;  // "композиционный Бокса " (disabled)
    QCheckBox* Check1;       // "Задать N0="
    QLineEdit* Text5;        // centre runs
    std::array<QCheckBox*, 7> Check3{};  // (1..6) "X1=" .. "X6="
    std::array<QLineEdit*, 7> Text1{};   // (1..6) zero levels
    std::array<QLineEdit*, 7> Text2{};   // (1..6) intervals
    std::array<QLineEdit*, 7> Text3{};   // (1..6) optimum, coded
    std::array<QLineEdit*, 7> Text4{};   // (1..6) optimum, natural
    QLineEdit* Text8;        // "Nf="
    QGroupBox* Frame3;       // "экспериментальные данные"
    QRadioButton* Option6;   // "ст. теста"
    QRadioButton* Option8;   // "доп. тестов"
    QRadioButton* Option7;   // "из файла"
    QGroupBox* Frame9;       // "критерий оптимизации брать как"
    QRadioButton* Option18;  // "Y"
    QRadioButton* Option19;  // "dY= Y - Yopt"
    QRadioButton* Option20;  // "dY^2"
    QRadioButton* Option21;  // "Abs(dY)"
    QCheckBox* Check4;       // "dY/Yopt"
    QLineEdit* Text6;        // "Yopt для dY"
    QLineEdit* Text7;        // "Ymin, ед"
    QLineEdit* Text20;       // "Масштаб, ед/см"
    QLineEdit* Text9;        // value of "f (X1...X6)="
    QPushButton* Command14;  // "Создать план"
    QPushButton* Command4;   // "Выполнить эксперименты и рассчитать критерий"
    QPushButton* Command1;   // "Найти коэффициенты уравнения регрессии"
    QPushButton* Command5;   // "Оптимизировать параметры"
    QLabel* LabelOpt;        // what the optimum is (a minimum, a maximum or a saddle), with the Hessian's eigenvalues
    QPushButton* Command13;  // "Построить графики по уравнению регрессии при X(i)=X(i)opt"
    QPushButton* Command6;   // "задать X(i)opt=0"
    QPushButton* Command9;   // "f (X1...X6)="
    QPushButton* Command7;   // "Очистить рисунок"
    QPushButton* Command3;   // "Закрыть форму"
    PictureBox* Picture3;    // the container of the sheet
    PictureBox* Picture1;    // the sheet
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;

    // The value of the regression at the optimum or at the typed point, as the criterion forms it.
    double pointValue() const { return pointValue_; }

    // Prepares an empty sheet of the shared size Hpic x PicWidth.
    void PlanGridInit();

private:
    void Command14_Click();
    void Command4_Click();
    void Command1_Click();
    void Command5_Click();
    void Command13_Click();
    void Command6_Click();
    void Command9_Click();
    void Command7_Click();
    void Command3_Click();
    void Option8_Click();
    void HScroll1_Change();
    void VScroll1_Change();

    bool buildPlan();
    bool testResponses();
    bool fileResponses();
    bool formCriterion();
    void printAt(double x, double y, const QString& text);
    int criterionOption() const;

    double pointValue_ = 0;
    // The value axis of the plots: the least and largest criterion and the scale (criterion units per
    // sheet unit). Kept here, not in the shared state, whose Lmin and Lmax belong to the model's orbit
    // measurement.
    double lmin_ = 0, lmax_ = 0, mp_ = 0;
};
