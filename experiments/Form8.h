#pragma once
// The test-function window of the plan workbench: nine additional tests of a four-factor plan, one of
// them chosen. It has no operations of its own; the workbench reads which test is chosen.

#include "platform/forms.h"

#include <array>

class QGroupBox;
class QRadioButton;

class Form8 : public Form {
    Q_OBJECT
public:
    Form8();

    QGroupBox* Frame1;                    // "дополнительные тесты 4-х факторного плана"
    std::array<QRadioButton*, 10> Option{};  // Option(1) .. Option(9), objectNames "Option1" .. "Option9"

    // The chosen test, 1..9.
    int chosenTest() const;
};
