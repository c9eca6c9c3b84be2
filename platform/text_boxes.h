#pragma once
// Text boxes of the windows: a text the program writes is shown from its first character, a number too long
// for its box shows its sign, leading digits and exponent, and a number that is not finite (an infinity,
// NaN) never reaches a box.
//
// GuardTextBoxes(window): the window registry (platform/forms.h) calls it for every window it loads, after
// the constructor and before Form_Load, so it takes every QLineEdit of every window:
//   - Text the program writes (setText, also the same text again, and the texts set in the constructor)
//     leaves the cursor before the first character, so a text longer than its box shows its start. What
//     the user types, and where the user puts the cursor, behave as usual: a box the user has edited keeps
//     its cursor until the program writes into it again.
//   - A number longer than its box is painted shortened (ShortNumberText): "-1,06865905014075E-13" in a box
//     with room for eleven characters shows "-1,0687E-13", not "-1,06865905014" (which reads as another
//     number). So it is while the box has no keyboard focus, and with the focus too until the user types
//     into it (isModified()) or selects a part of its text: the box then paints on the shortened text the
//     selection of all of it, or the text cursor where the cursor of the whole text stands (among the
//     dropped digits: after the kept ones). A mouse click and the left and right keys move the cursor over
//     what is painted; a double click selects all of it. The box still holds the whole text (text(), what
//     the windows and files read, what is copied and what typing edits), gives it as its tool tip while it
//     is shortened, and shows it whole while it has the focus once the user has typed into it.
//     A box the program wrote into that takes the focus from the keyboard has its text all selected with the
//     cursor before the first character, so a text painted whole shows its start, not its end.
//   - A text the program writes that holds "inf" or "nan" (the text of a number that is not finite) is
//     refused: the box keeps the text it had, and ReportNonFinite is called.
//   The guard is the box's QValidator (it accepts every text) and event filter; a window must not set a
//   validator of its own.
//   (ReportNonFinite: platform/numbers.h.)

#include "platform/numbers.h"

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

void GuardTextBoxes(QWidget* window);

// Whether a text holds the text of a number that is not finite ("inf", "-inf", "nan", "-nan").
bool IsNonFiniteText(const QString& text);

// The shortest change of a number's text that `fits`: the text itself when it fits or is no number (as
// ParseNumber reads one); else the number rounded to fewer decimals while that still shows four significant
// digits ("123456,789012345" -> "123456,789"), else in exponent form with as many digits of its mantissa as
// fit ("-1,0687E-13"), at least one ("-1E-13"). It rounds as every shown number is rounded (a half away
// from zero, core/number_text.h). A rounded text keeps only the digits the number has: no zeros that the
// rounding leaves at its end ("2,15799999999374" -> "2,158", not "2,158000000").
QString ShortNumberText(const QString& text, const std::function<bool(const QString&)>& fits);

// ShowToError(box, error): the number the box holds now is painted rounded to the digits `error` warrants
// (RoundToError, core/number_text.h), so a fitted drift of 4,51234567890123 with an error of 13,27 paints "4,5"
// and the error "13,3". Only the painting changes: the box still holds the whole number (what the windows and
// files read, what is copied, the tool tip), and paints it whole again once its text changes (the program
// writes another or the user types) and while the user edits it. An error of 0 or one that is not finite
// paints the number as it is. The rounded number is shortened further where it does not fit.
void ShowToError(QLineEdit* box, double error);
// ShowToDecimals(box, decimals): the same painting, the number rounded to `decimals` decimals as the windows
// show numbers to fixed decimals (RoundText: four significant digits at least). Both keep the zeros that end
// the digits shown: a drift of -432,80 to 0,01 paints "-432,80", not "-432,8".
void ShowToDecimals(QLineEdit* box, int decimals);

// The text of a number given at least `decimals` decimals by zeros at its end ("-432,8" -> "-432,80",
// "5" -> "5,00"); a text in exponent form stays as it is.
QString WithDecimals(const QString& text, int decimals);

// What a guarded box paints now: its text, or its number rounded to its error (ShowToError) and shortened
// where it does not fit, while it has no focus, or has the focus but the user has neither typed into it nor
// selected a part of it.
QString ShownBoxText(const QLineEdit* box);
