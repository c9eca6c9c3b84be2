/*
 * Builds a fixed-size window with nine exclusive radio buttons in one group box and reports the
 * number of the checked one.
 */
#include "experiments/Form8.h"

#include "platform/layout.h"

#include <QGroupBox>
#include <QRadioButton>

Form8::Form8()
{
    setObjectName("Form8");
    setWindowTitle(QStringLiteral("Тесты формы планов     Orvane7m"));
    setFixedSize(470, 270);
    // Index 0 stays empty so that a caption's index equals its test number.
    static const char* const captions[10] = {
        nullptr,
        "Y(u)=u",
        "Y(u)=X1+X1^2",
        "Y(u) = X1 + X2 + X3 + X4 ",
        "Y(u) = X1 * X2 * X3 * X4",
        "Y(u) = X1* X2 * X3 / X4^2",
        "Y(u) = X1*X2 + X1*X3 + X1*X4 + X2*X3 + X2*X4 + X3*X4",
        "Y(u)= X1^2 * X2^2",
        "Y(u)= X1^2 + X2^2 + X3^2 + X4^2",
        "Y(u)= X1 + X2 + X3 + X4 + X1*X4 + X2*X4 + X3*X4 + X4^2",
    };
    Frame1 = placed(new QGroupBox(QStringLiteral("дополнительные тесты 4-х факторного плана"), this), "Frame1", 8, 8,
                    454, 254);
    // The shared parent Frame1 makes the buttons exclusive. Rows are 25 apart: the ninth starts at
    // 22 + 8 * 25 = 222.
    for (int i = 1; i <= 9; ++i)
        Option[i] = placed(new QRadioButton(QString::fromUtf8(captions[i]), Frame1), QStringLiteral("Option%1").arg(i),
                           10, 22 + (i - 1) * 25, 436, 22);
    Option[1]->setChecked(true);
}

int Form8::chosenTest() const
{
    for (int i = 1; i <= 9; ++i)
        if (Option[i]->isChecked()) return i;
    return 1;
}
