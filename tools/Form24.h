#pragma once
// The DE405 test window: the position and velocity of one body from the DE405 ephemeris for a typed date,
// barycentric or heliocentric, on the equator or the ecliptic, of J2000 or of the date, in AU or metres.

#include "platform/forms.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form24 : public Form {
    Q_OBJECT
public:
    Form24();

    QLineEdit* Text7;   // day with fraction
    QLineEdit* Text8;   // month
    QLineEdit* Text9;   // year
    QPushButton* Command2;  // "G > J"
    QPushButton* Command3;  // "J > G"
    QLineEdit* Text10;      // Julian date
    QPushButton* Command1;  // compute
    QLineEdit* Text11;      // body number

    QGroupBox* Frame1;  // "координаты"
    QRadioButton* Option3;  // "барицентрические"
    QRadioButton* Option4;  // "гелиоцентрические"
    QGroupBox* Frame2;  // "эпоха"
    QRadioButton* Option5;  // "J2000"
    QRadioButton* Option6;  // "JD"
    QGroupBox* Frame3;  // "плоскость"
    QRadioButton* Option7;  // "экватор"
    QRadioButton* Option8;  // "эклиптика"
    QGroupBox* Frame4;  // "размерность"
    QRadioButton* Option1;  // "м , м/с"
    QRadioButton* Option2;  // "АЕ , АЕ/день"

    QLineEdit* Text1;  // X
    QLineEdit* Text2;  // Y
    QLineEdit* Text3;  // Z
    QLineEdit* Text4;  // VX
    QLineEdit* Text5;  // VY
    QLineEdit* Text6;  // VZ
    QPushButton* Command4;  // "Закрыть"

private:
    void Form_Activate() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
};
