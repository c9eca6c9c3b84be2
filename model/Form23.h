#pragma once
// The interaction settings of the model: the gravity-pressure formula with its coefficients k1 and k2, the
// retardation of the attracting body's position and five switches of the computation. The window shows the
// shared settings when it loads and stores its controls into them only on "Задать выбранные параметры
// взаимодействия для учета Vgr"; the model reads the shared settings, never this window.

#include "model/pressure_laws.h"
#include "model/retardations.h"
#include "platform/forms.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form23 : public Form {
    Q_OBJECT
public:
    Form23();

    QGroupBox* Frame1;  // the gravity-pressure formula
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QRadioButton* Option5;
    QRadioButton* Option6;
    QRadioButton* Option7;
    QLineEdit* Text1;  // k1
    QLineEdit* Text2;  // k2
    QCheckBox* Check2;  // flagDRdt
    QCheckBox* Check5;  // flagD2R
    QCheckBox* Check6;  // flagLV

    QGroupBox* Frame2;  // the retardation
    QRadioButton* Option8;
    QRadioButton* Option9;
    QRadioButton* Option10;
    QRadioButton* Option11;

    QCheckBox* Check1;  // flagEfull
    QCheckBox* Check3;  // flagBaryOut
    QCheckBox* Check4;  // flagBaryCur
    QPushButton* Command1;  // apply
    QPushButton* Command2;  // "Закрыть форму"

private:
    void Form_Load() override;
    void Formula_Click(int option);
    void Command1_Click();
    void Command2_Click();

    // The formula options, one for each law of the table (model/pressure_laws.h) in its order, and the
    // retardation options Option8 .. Option11, one for each retardation of their table (model/retardations.h).
    std::array<QRadioButton*, PressureLaws::size> formulas_{};
    std::array<QRadioButton*, Retardations::size> retardations_{};
};
