#pragma once
// The Moon's perturbation terms "Возмущения  Луны dLdB": twenty periodic terms of the longitude and the
// latitude, each with a tick and a coefficient in degrees. The load fills the shared KvozL with the ticked
// default terms; "Задать значения коэффициентов" takes the boxes into KvozL.

#include "platform/forms.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

class Form21 : public Form {
    Q_OBJECT
public:
    Form21();

    // The tables as the window's load leaves them when it is shown and unloaded at once (the loads of the
    // reduction window and of the sky simulator): a window that is open is closed and the tables keep its
    // values; otherwise the load fills them, from a window that exists only for that moment.
    static void LoadTables();

    // Terms k = 1..16 and 25..28 ("Check1(k)", "Text1(k)"); the other slots stay nullptr.
    std::array<QCheckBox*, 29> Check1{};
    std::array<QLineEdit*, 29> Text1{};
    QPushButton* Command1 = nullptr;  // "Задать значения коэффициентов"
    QPushButton* Command2 = nullptr;  // "Закрыть форму"

    // KvozL(k) = 0, then the box's coefficient when ticked, for k = 1..16 and 25..28; false (with its
    // message) at the first ticked box that holds no number, whose entry stays 0.
    bool SetMoonPert();

protected:
    void Form_Load() override;
};
