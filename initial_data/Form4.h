#pragma once
// The system-velocity composer: up to five known motions of the Solar system, each a speed with the
// longitude and latitude of its direction, decomposed along the model's ecliptic axes, summed and drawn
// in two projections; and the system velocity given to the model.

#include "platform/forms.h"

class PictureBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form4 : public Form {
    Q_OBJECT
public:
    Form4();

    // The rows of motions: switch, speed V, longitude Alfa, latitude Betta, sign "+"/"--", components.
    QCheckBox *Check1, *Check2, *Check3, *Check4, *Check5;
    QLineEdit *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QLineEdit *Text10, *Text11, *Text12, *Text13, *Text14, *Text15;
    QLineEdit *Text16, *Text17, *Text18, *Text19, *Text20, *Text21;
    QLineEdit *Text22, *Text23, *Text24, *Text25, *Text26, *Text27;
    QLineEdit *Text28, *Text29, *Text30, *Text31, *Text32, *Text33;
    QRadioButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8, *Option9,
        *Option10;

    QLineEdit *Text34, *Text35, *Text36;  // "VXsum", "VYsum", "VZsum"
    QLineEdit* Text37;                    // "MV, (км/с)/см"
    QLineEdit *Text1, *Text2, *Text3;     // "VXsys", "VYsys", "VZsys"
    PictureBox* Picture1;

    QPushButton* Command2;  // "Разложить по осям отмеченные скорости и просуммировать"
    QPushButton* Command1;  // "Задать скорость системе"
    QPushButton* Command4;  // "Очистить рисунок"
    QPushButton* Command3;  // "Закрыть форму"

private:
    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    void DrawGrid();
    void DrawVector(double vx, double vy, double vz, double mv, int r, int g, int b);
};
