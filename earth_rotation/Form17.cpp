/*
 * Builds the window that edits two quadratic ET - UT laws and three diameters, and turns them into
 * the shared state in Stat and Main. The constructor lays out the controls and their default
 * choices, and loading the form fills the boxes and applies them at once. Command1_Click is the
 * single path from controls to state: it runs on load, on the button and on writeText5. It copies
 * the chosen presets into the boxes, reads the boxes back, converts both epoch years to Julian
 * dates and only then stores the laws, epochs and diameters.
 */
#include "earth_rotation/Form17.h"

#include "core/calendar.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// At T = T0 a law gives just a, so row 1 yields 24.35 seconds at its epoch. The position of a row
// is its meaning: the radio button with the same index selects it, and 0 and 5 are tested by
// number in Command1_Click.
struct LawRow {
    const char* caption;
    double a, b, c;
    int32_t epochYear;
};

// Row 0 takes the typed coefficients; rows 1..5 are presets (row 5 is the piecewise approximation, whose
// coefficients the evaluation ignores).
const LawRow kRows[6] = {
    {"задать вручную", 0, 0, 0, 0},
    {"ET-UT=24.35+72.32*(T-T0)+29.95*(T-T0)^2  Джонс 1939  T0=1900", 24.35, 72.32, 29.95, 1900},
    {"ET-UT=31.5*(T-T0)^2   Долмау 1997  T0=1800", 0, 0, 31.5, 1800},
    {"ET-UT=31.5*(T-T0)^2   Нурф 2010  T0= JD0 (для поворота планет)", 0, 0, 31.5, 1800},
    {"ET-UT=31.5*(T-T0)^2   Нурф 2010  T0= JD0 (для вращения Земли)", 0, 0, 31.5, 1800},
    {"кусочная аппроксимация от 1700 до 2000 и далее прогноз", 0, 0, 0, 1900},
};

// With no button checked the answer is 0, the manual row, so the boxes are then used as they
// stand.
int chosenRow(const std::array<QRadioButton*, 6>& rows)
{
    for (int k = 0; k < 6; ++k)
        if (rows[k]->isChecked())
            return k;
    return 0;
}

// One law as typed: the coefficients and the epoch year.
struct TypedLaw {
    double a = 0, b = 0, c = 0;
    int32_t year = 0;
};

// The epoch year of a law: a whole number, refused under the first line of the wrong-data message.
constexpr WholeBox kYear = kYearBox.named(u"Введите правильно данные\nгод");

// Stops at the first box that does not parse, so after false the law may be partly filled and must
// be dropped.
bool readCoefficients(QLineEdit* a, QLineEdit* b, QLineEdit* c, TypedLaw& law)
{
    return ParseNumber(a->text(), law.a) && ParseNumber(b->text(), law.b) && ParseNumber(c->text(), law.c);
}

}  // namespace

Form17::Form17()
{
    setObjectName("Form17");
    setWindowTitle(QStringLiteral("Рассчет ET-UT     Orvane7m -  форма 17 "));
    setFixedSize(1000, 500);

    const PlaceLabel label{this, 22};
    const PlaceBox box{this, 22};

    // The two laws: JDet = JDut ± (ET - UT), ET - UT = a + b (T - T0) + c (T - T0)^2.
    const int lawY[2] = {12, 44};
    const char* const lawNames[2] = {"1", "2"};
    for (int law = 0; law < 2; ++law) {
        const int y = lawY[law];
        const QString n = QString::fromLatin1(lawNames[law]);
        label(QStringLiteral("JDet%1= JDut").arg(n), 8, y, 80);
        // Each law's sign buttons get a frame of their own as parent. Qt makes radio buttons
        // exclusive among siblings, so without it choosing a sign for one law would clear the
        // other's.
        auto* frame = placed(new QGroupBox(this), law == 0 ? "Frame3" : "Frame4", 90, y - 6, 98, 30);
        auto* plus = placed(new QRadioButton(QStringLiteral("+"), frame), law == 0 ? "Option1" : "Option3", 6, 5, 40, 20);
        auto* minus = placed(new QRadioButton(QStringLiteral("--"), frame), law == 0 ? "Option2" : "Option4", 50, 5, 44, 20);
        label(QStringLiteral("ET%1- UT").arg(n), 194, y, 60);
        label(QStringLiteral("ET%1-UT, сек =").arg(n), 262, y, 100);
        auto* a = box(law == 0 ? "Text1" : "Text11", 364, y, 70);
        label(QStringLiteral("+"), 438, y, 12);
        auto* b = box(law == 0 ? "Text2" : "Text12", 452, y, 70);
        label(QStringLiteral(" * (T-T0%1) +").arg(n), 524, y, 90);
        auto* c = box(law == 0 ? "Text3" : "Text13", 616, y, 70);
        label(QStringLiteral(" * (T-T0%1)^2").arg(n), 688, y, 90);
        label(QStringLiteral("T0%1=").arg(n), 790, y, 40);
        auto* year = box(law == 0 ? "Text10" : "Text20", 832, y, 70);
        if (law == 0) {
            Frame3 = frame, Option1 = plus, Option2 = minus;
            Text1 = a, Text2 = b, Text3 = c, Text10 = year;
        } else {
            Frame4 = frame, Option3 = plus, Option4 = minus;
            Text11 = a, Text12 = b, Text13 = c, Text20 = year;
        }
    }
    // By default the first law is added to JDut and the second subtracted from it.
    Option1->setChecked(true);
    Option4->setChecked(true);

    // The rows of each law.
    for (int law = 0; law < 2; ++law) {
        auto* frame = placed(new QGroupBox(QString::fromLatin1(lawNames[law]), this), law == 0 ? "Frame1" : "Frame2",
                             8, 84 + law * 186, 620, 178);
        auto& rows = law == 0 ? Option8 : Option9;
        const QString group = law == 0 ? QStringLiteral("Option8(%1)") : QStringLiteral("Option9(%1)");
        // Button k must stand for kRows[k], because chosenRow returns the button's index and the
        // presets are looked up by it.
        for (int k = 0; k < 6; ++k)
            rows[k] = placed(new QRadioButton(QString::fromUtf8(kRows[k].caption), frame), group.arg(k), 10,
                             22 + k * 25, 600, 22);
        if (law == 0)
            Frame1 = frame;
        else
            Frame2 = frame;
    }
    Option8[1]->setChecked(true);
    Option9[4]->setChecked(true);

    // Diameters.
    label(QStringLiteral("Dsun"), 650, 96, 60);
    Text6 = box("Text6", 712, 96, 90);
    label(QStringLiteral("Death"), 650, 126, 60);
    Text7 = box("Text7", 712, 126, 90);
    label(QStringLiteral("Dmoon"), 650, 156, 60);
    Text8 = box("Text8", 712, 156, 90);
    label(QStringLiteral("(тыс. км.)"), 808, 156, 90);
    Text6->setText(QStringLiteral("1392,0"));
    Text7->setText(QStringLiteral("12,75628"));
    Text8->setText(QStringLiteral("3,475"));

    Command1 = placed(new QPushButton(QStringLiteral("Задать значения"), this), "Command1", 650, 300, 200, 32);
    Command2 = placed(new QPushButton(QStringLiteral("Закрыть форму"), this), "Command2", 650, 350, 200, 32);

    // Never shown: writing to it through writeText5 is how another window has the laws applied
    // again.
    Text5 = placed(new QLineEdit(QStringLiteral("Time"), this), "Text5", 650, 420, 100, 22);
    Text5->hide();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [] { forms.unload<Form17>(); });
}

void Form17::Form_Load()
{
    Text1->setText(NumTextQ(24.35));
    Text2->setText(NumTextQ(72.32));
    Text3->setText(NumTextQ(29.95));
    Text11->setText(NumTextQ(0));
    Text12->setText(NumTextQ(0));
    Text13->setText(NumTextQ(31.5));
    Text10->setText(NumTextQ(1900));
    Text20->setText(NumTextQ(1800));
    // Applies the defaults without a button press, so the shared laws are set once the form has
    // loaded.
    Command1_Click();
}

void Form17::writeText5(const QString& text)
{
    // The handler is called directly, so the laws are applied even when the text is the same as
    // before. The text itself is not read by Command1_Click.
    Text5->setText(text);
    Text5_Change();
}

void Form17::Text5_Change() { Command1_Click(); }

bool Form17::Command1_Click()
{
    const int row1 = chosenRow(Option8);
    const int row2 = chosenRow(Option9);
    // A preset overwrites whatever was typed in the law's boxes, while row 0 leaves them alone.
    // The values are then read back from the boxes, so presets and typed laws pass the same
    // checks.
    auto showPreset = [](int row, QLineEdit* a, QLineEdit* b, QLineEdit* c, QLineEdit* year) {
        if (row == 0)
            return;
        a->setText(NumTextQ(kRows[row].a));
        b->setText(NumTextQ(kRows[row].b));
        c->setText(NumTextQ(kRows[row].c));
        year->setText(NumTextQ(kRows[row].epochYear));
    };
    showPreset(row1, Text1, Text2, Text3, Text10);
    showPreset(row2, Text11, Text12, Text13, Text20);

    // Everything is read and checked before anything is stored.
    TypedLaw law1, law2;
    double dSun = 0, dEarth = 0, dMoon = 0;
    const QString title = QStringLiteral("Orvane7.0");
    if (!readCoefficients(Text1, Text2, Text3, law1) || !readCoefficients(Text11, Text12, Text13, law2) ||
        !ParseNumber(Text6->text(), dSun) || !ParseNumber(Text7->text(), dEarth) || !ParseNumber(Text8->text(), dMoon)) {
        MsgBox(QStringLiteral("Введите правильно данные"), title);
        return false;
    }
    if (!ReadWhole(Text10->text(), law1.year, kYear, title) || !ReadWhole(Text20->text(), law2.year, kYear, title))
        return false;
    // The conversion takes its settings from Main and reports through ErrDate, which is therefore
    // cleared first. These fields and God, Mes and Den are not restored: after success they hold
    // the second law's epoch.
    Main.kodKal = 0;
    Main.Hday = 0;
    Main.ErrDate = 0;
    // Day 1.5 of month 1 puts the epoch at noon on 1 January of the typed year.
    Main.God = law1.year, Main.Mes = 1, Main.Den = 1.5;
    const double t01 = DateToJD(Main.Den, Main.Mes, Main.God);
    if (Main.ErrDate == 1)
        return false;
    Main.God = law2.year, Main.Mes = 1, Main.Den = 1.5;
    const double t02 = DateToJD(Main.Den, Main.Mes, Main.God);
    if (Main.ErrDate == 1)
        return false;

    // Element 4 packs two choices: the size is 2 for the piecewise row and 1 otherwise, and the
    // sign is negative for minus. Row 4 with minus gives -1, row 5 with plus gives 2. Element 3 is
    // left untouched.
    auto store = [](int kind, const TypedLaw& law, int row, bool minus) {
        Stat.XlawDT(0, kind) = law.a;
        Stat.XlawDT(1, kind) = law.b;
        Stat.XlawDT(2, kind) = law.c;
        const double mode = row == 5 ? 2 : 1;
        Stat.XlawDT(4, kind) = minus ? -mode : mode;
    };
    store(1, law1, row1, Option2->isChecked());
    store(2, law2, row2, Option4->isChecked());
    Main.T01 = t01;
    Main.T02 = t02;
    // The boxes are in thousands of kilometres, so 1e6 converts to metres: 12,75628 becomes
    // 12756280.
    Main.Diam[0] = dSun * 1e6;
    Main.Diam[3] = dEarth * 1e6;
    Main.Diam[11] = dMoon * 1e6;
    return true;
}
