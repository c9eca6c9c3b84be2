#pragma once
// The extra parameters of the two-body bench: timing plots and their scales, the mean delay rates, the
// origin of the delay count, the drag near the periastron and the sign of the plotted radial velocity.
// Only "Задать дополнительные параметры" applies the window to the bench's settings (TwoBodyExtraSettings).

#include "platform/forms.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form26 : public Form {
    Q_OBJECT
public:
    Form26();

    QCheckBox* Check1;  // "Кол-во импульсов, шт/с  /"
    QLineEdit* Text3;
    QLineEdit* Text4;   // mean pulse rate 1/P0
    QCheckBox* Check2;  // "Лучевая скорость (VY), км/с  /"
    QLineEdit* Text6;
    QCheckBox* Check4;  // "Задать обратное движение m1"
    QCheckBox* Check5;  // "на графике VY = - VY"
    QCheckBox* Check3;  // "Запаздывание по Ремеру, с  / "
    QLineEdit* Text7;
    QLineEdit* Text1;   // drag / V^2
    QLineEdit* Text8;   // drag window, degrees
    QCheckBox* Check6;  // "Запаздывание от скорости по СТО, с /"
    QLineEdit* Text2;
    QLineEdit* Text9;
    QCheckBox* Check7;  // "Запаздывание от массы по ОТО, с /"
    QLineEdit* Text5;
    QLineEdit* Text10;
    QGroupBox* Frame1;
    QRadioButton* Option1;  // "от периастра"
    QRadioButton* Option2;  // "от картинной плоскости, т.е. от восходящего узла"
    QPushButton* Command1;  // "Задать дополнительные параметры"
    QPushButton* Command2;  // "Закрыть форму"

private:
    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
};
