#pragma once
// Text boxes of the windows: a text the program writes is shown from its first character, and a number that
// is not finite (an infinity, NaN) never reaches a box.
//
// GuardTextBoxes(window): the window registry (platform/forms.h) calls it for every window it loads, after
// the constructor and before Form_Load, so it takes every QLineEdit of every window:
//   - Text the program writes (setText, also the same text again, and the texts set in the constructor)
//     leaves the cursor before the first character, so a number longer than its box shows its sign and
//     leading digits ("-2,41917597065822E-13", not "597065822E-13"). What the user types, and where the user
//     puts the cursor, behave as usual: a box the user has edited keeps its cursor until the program writes
//     into it again.
//   - A text the program writes that holds "inf" or "nan" (the text of a number that is not finite) is
//     refused: the box keeps the text it had, and ReportNonFinite is called.
//   The guard is the box's QValidator (it accepts every text); a window must not set a validator of its own.
//   (ReportNonFinite: platform/numbers.h.)

#include "platform/numbers.h"

#include <QString>

class QWidget;

void GuardTextBoxes(QWidget* window);

// Whether a text holds the text of a number that is not finite ("inf", "-inf", "nan", "-nan").
bool IsNonFiniteText(const QString& text);

