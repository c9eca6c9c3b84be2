#pragma once
// Help on the buttons of every window, built anew each time the window loads.

#include "platform/forms.h"

class QPlainTextEdit;
class QPushButton;

class Form3 : public Form {
    Q_OBJECT
public:
    Form3();
    QPlainTextEdit* Text1;
    QPushButton* Command1;  // "Закрыть"

private:
    void Form_Load() override;
};
