#pragma once
// The ET - UT window "Рассчет ET-UT": the two laws of ET - UT that the sky simulator steps with (law 1 moves
// the bodies, law 2 turns the Earth) and the diameters of the Sun, the Earth and the Moon. Each law is a
// preset row or typed coefficients a, b, c with an epoch year, and a sign. "Задать значения" (and every
// write into the hidden trigger box Text5) puts them into the shared state: Stat.XlawDT(row, law) with rows
// 0..2 the coefficients and row 4 the mode (±1 the quadratic law, ±2 the piecewise approximation), the
// epochs T01, T02 (Julian dates of noon of 1 January of the epoch years) and Diam(0), Diam(3), Diam(11).
// The load applies the default choices.

#include "platform/forms.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Form17 : public Form {
    Q_OBJECT
public:
    Form17();

    // Law 1: a, b, c and the epoch year.
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text10;
    // Law 2.
    QLineEdit* Text11;
    QLineEdit* Text12;
    QLineEdit* Text13;
    QLineEdit* Text20;
    // Signs: law 1 "+" / "--", law 2 "+" / "--".
    QGroupBox* Frame3;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QGroupBox* Frame4;
    QRadioButton* Option3;
    QRadioButton* Option4;
    // Rows of the two laws: 0 typed, 1..5 presets.
    QGroupBox* Frame1;  // "1"
    std::array<QRadioButton*, 6> Option8{};
    QGroupBox* Frame2;  // "2"
    std::array<QRadioButton*, 6> Option9{};
    // Diameters of the Sun, the Earth and the Moon, thousand km.
    QLineEdit* Text6;
    QLineEdit* Text7;
    QLineEdit* Text8;

    QPushButton* Command1;  // "Задать значения"
    QPushButton* Command2;  // "Закрыть форму"

    // The hidden trigger box: every write applies the laws, also the same text twice within a second.
    QLineEdit* Text5;
    void writeText5(const QString& text);

    // "Задать значения". Every box is checked before anything is stored: a box that holds no number gives
    // "Введите правильно данные", an epoch year the calendar refuses "Введите правильно дату"; then the
    // laws, epochs and diameters stay as they were. Returns whether the laws were applied.
    bool Command1_Click();

private:
    void Form_Load() override;
    void Text5_Change();
};
