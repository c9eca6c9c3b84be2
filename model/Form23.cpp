#include "model/Form23.h"

#include "core/main_state.h"
#include "model/Form2.h"
#include "model/run_setup.h"
#include "model/run_state.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/wrapped_caption.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The formula options are the laws of the table (model/pressure_laws.h): their codes, captions and the k1,
// k2 that a click puts into the boxes. The window grows by a row for each.
constexpr int kLaws = PressureLaws::size;
// The options' names are the window's own whatever the number of laws: Option1 .. Option7 the first seven
// laws of the table, Option8 .. Option11 the retardations of their table (model/retardations.h) in its
// order; a law after the seventh goes on from Option12.
constexpr int kNamedLaws = 7;
constexpr int kRetardations = Retardations::size;
static_assert(kLaws >= kNamedLaws, "the window's options Option1 .. Option7 are laws of the table");
QString LawOptionName(int law)
{
    return QStringLiteral("Option%1").arg(law < kNamedLaws ? law + 1 : law + 1 + kRetardations);
}
QString RetardationOptionName(int option)
{
    return QStringLiteral("Option%1").arg(kNamedLaws + 1 + option);
}
constexpr int kLawRows = 24 + kLaws * 24;  // the top of the row under the formula options in Frame1
// The retardations' group (Frame2) grows by a row for each of them too; kBelow is the top of what follows it.
constexpr int kRetardationGroupTop = kLawRows + 152;
constexpr int kRetardationGroupHeight = 28 + kRetardations * 24;
constexpr int kBelow = kRetardationGroupTop + kRetardationGroupHeight;
constexpr int kWidth = 1000;
constexpr int kHeight = kBelow + 126;

}  // namespace

Form23::Form23()
{
    setObjectName("Form23");
    setWindowTitle(QStringLiteral("Дополнительные параметры   Orvane7mmm - форма 23"));
    setFixedSize(kWidth, kHeight);

    Frame1 = placed(new QGroupBox(QStringLiteral("выбор вида динамического воздействия скорости гравитации Vgr или  "
                                                 "Ve=Vgr+Vi"),
                                  this),
                    "Frame1", 8, 8, kWidth - 16, kLawRows + 138);
    for (int i = 0; i < kLaws; ++i) {
        formulas_[i] = placed(new QRadioButton(QString::fromUtf8(kPressureLawOptions[i].caption), Frame1),
                              LawOptionName(i), 10, 24 + i * 24, Frame1->width() - 20, 22);
        connect(formulas_[i], &QRadioButton::clicked, this, [this, i] { Formula_Click(i); });
    }
    Option1 = formulas_[0];
    Option2 = formulas_[1];
    Option3 = formulas_[2];
    Option4 = formulas_[3];
    Option5 = formulas_[4];
    Option6 = formulas_[5];
    Option7 = formulas_[6];
    Option1->setChecked(true);

    placed(new QLabel(QStringLiteral("k1"), Frame1), QString(), 30, kLawRows + 4, 24, 22);
    Text1 = placed(new QLineEdit(QStringLiteral("0"), Frame1), "Text1", 56, kLawRows + 4, 100, 22);
    placed(new QLabel(QStringLiteral("k2"), Frame1), QString(), 180, kLawRows + 4, 24, 22);
    Text2 = placed(new QLineEdit(QStringLiteral("0"), Frame1), "Text2", 206, kLawRows + 4, 100, 22);
    Check2 = placed(new QCheckBox(QStringLiteral(" рассчитывать dR/dt  и Vi , Vk в Diffur при каждом обращении туда "
                                                 "метода Рунге-Кутта"),
                                  Frame1),
                    "Check2", 10, kLawRows + 34, Frame1->width() - 20, 22);
    Check5 = placed(new WrapCheckBox(QStringLiteral("при этом d2R/dt2 и Ai рассчитывать не по скоростям, а по ускорениям "
                                                    "ускорений          (в Л-В R', V'i и Ai' это векторы, а Rf=R' - R' * "
                                                    "V' / Vgr, где R', V' и A' -запаздывающие)"),
                                     Frame1),
                    "Check5", 10, kLawRows + 60, Frame1->width() - 20, 40);
    Check5->setChecked(true);
    Check6 = placed(new QCheckBox(QStringLiteral("рассчитать Л-В  как Fik= F00ik *( R' - V' * R / Vgr)  / Rf  где  "
                                                 "F00ik= G * mi * mk / Rf^2"),
                                  Frame1),
                    "Check6", 10, kLawRows + 106, Frame1->width() - 20, 22);

    Frame2 = placed(new QGroupBox(QStringLiteral("выбор варианта рассчета для учета запаздывания потенциала по "
                                                 "координатам"),
                                  this),
                    "Frame2", 8, kRetardationGroupTop, kWidth - 16, kRetardationGroupHeight);
    for (int i = 0; i < kRetardations; ++i)
        retardations_[i] = placed(new QRadioButton(QString::fromUtf8(kRetardationOptions[i].caption), Frame2),
                                  RetardationOptionName(i), 10, 24 + i * 24, Frame2->width() - 20, 22);
    Option8 = retardations_[0];
    Option9 = retardations_[1];
    Option10 = retardations_[2];
    Option11 = retardations_[3];
    Option9->setChecked(true);

    Check1 = placed(new QCheckBox(QStringLiteral("выполнять уточненый расчет для энергии и момента количества "
                                                 "движения системы"),
                                  this),
                    "Check1", 18, kBelow + 8, kWidth - 36, 22);
    Check1->setChecked(true);
    Check3 = placed(new QCheckBox(QStringLiteral("вместо координат планеты выводить координаты центра масс системы"),
                                  this),
                    "Check3", 18, kBelow + 32, kWidth - 36, 22);
    Check4 = placed(new QCheckBox(QStringLiteral("использовать мгновенные значения координат и скорости центра масс "
                                                 "системы"),
                                  this),
                    "Check4", 18, kBelow + 56, kWidth - 36, 22);
    Command1 = placed(new QPushButton(QStringLiteral("Задать выбранные параметры взаимодействия для учета Vgr"), this),
                      "Command1", 18, kHeight - 8 - 32, 480, 32);
    Command2 = placed(new QPushButton(QStringLiteral("Закрыть форму"), this), "Command2", kWidth - 18 - 200,
                      kHeight - 8 - 32, 200, 32);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The shared settings as they are now.
void Form23::Form_Load()
{
    for (int i = 0; i < kLaws; ++i)
        if (kPressureLawOptions[i].kodPgr == Main.kodPgr)
            formulas_[i]->setChecked(true);
    Check2->setChecked(Main.flagDRdt != 0);
    Text1->setText(NumTextQ(Main.kPgr1));
    Text2->setText(NumTextQ(Main.kPgr2));
    for (int i = 0; i < kRetardations; ++i)
        if (kRetardationOptions[i].kodDX == Main.kodDX)
            retardations_[i]->setChecked(true);
    Check1->setChecked(Main.flagEfull == 1);
    Check3->setChecked(Main.flagBaryOut == 1);
    Check4->setChecked(Main.flagBaryCur == 1);
    Check5->setChecked(Main.flagD2R == 1);
    Check6->setChecked(Main.flagLV == 1);
}

void Form23::Formula_Click(int option)
{
    Text1->setText(NumTextQ(kPressureLawOptions[option].k1));
    Text2->setText(NumTextQ(kPressureLawOptions[option].k2));
}

// Stores the window's settings; refused, with nothing stored, for a gravity pressure without a finite
// gravity speed, for coefficients that are not numbers, and for the stored-history retardation chosen while a
// run goes that has no history of positions serving it (a paused run starts its history when it goes on,
// model/run_state.h).
void Form23::Command1_Click()
{
    int formula = 0;
    for (int i = 0; i < kLaws; ++i)
        if (formulas_[i]->isChecked())
            formula = i;
    int16_t kodDX = VelocityRetardation::kodDX;  // with none ticked
    for (int i = 0; i < kRetardations; ++i)
        if (retardations_[i]->isChecked())
            kodDX = kRetardationOptions[i].kodDX;

    if (PressureLawKind(kPressureLawOptions[formula].kodPgr) != LawKind::kNone &&
        !forms.get<Form2>().Check13->isChecked()) {
        MsgBox(QStringLiteral("Давление гравитации не может быть задано без скорости гравитации"),
               QStringLiteral("Orvane7"));
        return;
    }
    double k1 = 0, k2 = 0;
    if (!ParseNumber(Text1->text(), k1) || !ParseNumber(Text2->text(), k2)) {
        MsgBox(QStringLiteral("Задайте правильно данные"), QStringLiteral("Orvane7"));
        return;
    }
    if (RetardationTraitsOf(kodDX).storedHistory && Form2::runActive() && !HistoryServes(Main)) {
        MsgBox(QStringLiteral("Задайте правильно данные"), QStringLiteral("Orvane7"));
        return;
    }

    // Also a run paused in the modelling window goes on with them.
    const auto on = [](QCheckBox* c) { return int16_t(c->isChecked() ? 1 : 0); };
    ModelSetting([&, kodPgr = kPressureLawOptions[formula].kodPgr](MainState& m) {
        m.kodPgr = kodPgr;
        m.kPgr1 = k1;
        m.kPgr2 = k2;
        m.flagDRdt = on(Check2);
        m.kodDX = kodDX;
        m.flagEfull = on(Check1);
        m.flagBaryOut = on(Check3);
        m.flagBaryCur = on(Check4);
        m.flagD2R = on(Check5);
        m.flagLV = on(Check6);
    });
}

void Form23::Command2_Click()
{
    forms.unload<Form23>();
}
