/*
 * Collects the extra settings of the two-body bench and copies them into the shared
 * TwoBodyExtraSettings when Command1 is pressed. Loading the window takes one value from Form25,
 * the step in Text22, and shows its inverse. Pressing Command1 parses nine boxes first and stores
 * afterwards, so the settings change as a whole or not at all. Building or closing the window
 * writes nothing to them.
 */
#include "gravity_benches/Form26.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/two_body.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

}  // namespace

Form26::Form26()
{
    setObjectName("Form26");
    setWindowTitle(QStringLiteral("Доп. параметры                 форма 26     Orvane7mm"));
    setFixedSize(640, 420);

    const PlaceCheck check{this, 22};
    const PlaceBox box{this, 22};
    const PlaceLabel label{this, 22};

    Check1 = check("Check1", QStringLiteral("Кол-во импульсов, шт/с  /"), 10, 10, 230);
    // The texts given to the boxes here are starting values: they reach TwoBodyExtraSettings only
    // through Command1_Click, like typed ones.
    Text3 = box("Text3", QStringLiteral("0,01"), 244, 10, 80);
    label(QStringLiteral("от среднего значения 1/P0="), 334, 10, 190);
    Text4 = box("Text4", QString(), 526, 10, 100);
    Check2 = check("Check2", QStringLiteral("Лучевая скорость (VY), км/с  /"), 10, 40, 230);
    Text6 = box("Text6", QStringLiteral("100"), 244, 40, 80);
    Check4 = check("Check4", QStringLiteral("Задать обратное движение m1"), 334, 40, 290);
    Check5 = check("Check5", QStringLiteral("на графике VY = - VY"), 334, 66, 290);
    Check3 = check("Check3", QStringLiteral("Запаздывание по Ремеру, с  / "), 10, 96, 230);
    Text7 = box("Text7", QStringLiteral("1"), 244, 96, 80);
    label(QStringLiteral("Сила сопротивления / V^2="), 10, 132, 230);
    Text1 = box("Text1", QStringLiteral("0"), 244, 132, 80);
    label(QStringLiteral("силу сопротивления учитывать в интервале +/- "), 10, 160, 330);
    Text8 = box("Text8", QStringLiteral("60"), 344, 160, 60);
    label(QStringLiteral("градусов от периастра"), 410, 160, 200);
    Check6 = check("Check6", QStringLiteral("Запаздывание от скорости по СТО, с /"), 10, 196, 270);
    Text2 = box("Text2", QStringLiteral("0,001"), 284, 196, 80);
    label(QStringLiteral(" - среднее"), 370, 196, 80);
    Text9 = box("Text9", QStringLiteral("0"), 450, 196, 80);
    label(QStringLiteral("c / c"), 536, 196, 60);
    Check7 = check("Check7", QStringLiteral("Запаздывание от массы по ОТО, с /"), 10, 226, 270);
    Text5 = box("Text5", QStringLiteral("0,001"), 284, 226, 80);
    label(QStringLiteral(" - среднее"), 370, 226, 80);
    Text10 = box("Text10", QStringLiteral("0"), 450, 226, 80);
    label(QStringLiteral("c / c"), 536, 226, 60);

    Frame1 = placed(new QGroupBox(
                        QStringLiteral("Начинать отсчет запаздывания от замедления времени по СТО и по ОТО от"), this),
                    "Frame1", 10, 260, 620, 76);
    // Both radio buttons have Frame1 as parent, so their positions count from the frame's corner
    // and Qt makes them exclusive with each other.
    Option1 = placed(new QRadioButton(QStringLiteral("от периастра"), Frame1), "Option1", 10, 22, 300, 20);
    Option2 = placed(new QRadioButton(QStringLiteral("от картинной плоскости, т.е. от восходящего узла"), Frame1),
                     "Option2", 10, 46, 600, 20);
    Option1->setChecked(true);

    Command1 = placed(new QPushButton(QStringLiteral("Задать дополнительные параметры"), this), "Command1", 10, 350,
                      300, 30);
    Command2 = placed(new QPushButton(QStringLiteral("Закрыть форму"), this), "Command2", 470, 350, 160, 30);
    // With this window as the context object, Qt drops the connection when the window is
    // destroyed.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The mean pulse rate 1/P0 of the bench's step, once, when the window loads; empty when the step is not a
// positive number.
void Form26::Form_Load()
{
    double p0 = 0;
    // The sign is tested only after a successful parse, and before the division. A step of 0.05 s
    // shows as 20 pulses per second.
    if (ParseNumber(forms.get<Form25>().Text22->text(), p0) && p0 > 0)
        Text4->setText(RoundTextQ(1 / p0, 6));
    else
        Text4->clear();
}

void Form26::Command1_Click()
{
    double v[9];
    // The order here fixes the meaning of v below: v[0] comes from Text3, v[7] from Text8 and v[8]
    // from Text1. A box inserted in the middle shifts the indices of the assignments that follow.
    QLineEdit* const boxes[9] = {Text3, Text6, Text7, Text2, Text5, Text9, Text10, Text8, Text1};
    for (int i = 0; i < 9; ++i) {
        // The first text that is no number ends the click before anything is stored, so the
        // earlier settings stay in force.
        if (!ParseNumber(boxes[i]->text(), v[i])) {
            MsgBox(QStringLiteral("Задайте правильно данные"), QStringLiteral("Orvane7mm"));
            return;
        }
    }
    TwoBodyExtra& e = TwoBodyExtraSettings;
    e.MImp = v[0];
    // Typed in km/s, stored in m/s: 100 becomes 100000.
    e.MVY = v[1] * 1000;
    e.MRemer = v[2];
    e.kGrafImp = Check1->isChecked() ? 1 : 0;
    e.kGrafVY = Check2->isChecked() ? 1 : 0;
    e.kGrafRemer = Check3->isChecked() ? 1 : 0;
    e.MSTO = v[3];
    e.MOTO = v[4];
    e.SrSTO = v[5];
    e.SrOTO = v[6];
    e.kGrafSTO = Check6->isChecked() ? 1 : 0;
    e.kGrafOTO = Check7->isChecked() ? 1 : 0;
    // Option2 alone decides: 1 counts from the ascending node, 0 from the periastron.
    e.kodDelay = Option2->isChecked() ? 1 : 0;
    e.dAlfaDrag = v[7];
    e.kDrag = v[8];
    // These two are signs, not flags: an unticked box gives 1, not 0, unlike the kGraf values
    // above.
    e.kObrat = Check4->isChecked() ? -1 : 1;
    e.kZnakVY = Check5->isChecked() ? -1 : 1;
}

void Form26::Command2_Click()
{
    // Edits made since the last press of Command1 are dropped with the window.
    forms.unload<Form26>();
}
