#include "tools/Form14.h"

#include "core/main_state.h"
#include "core/step_check.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Orvane7.0");

void BadData() { MsgBox(QStringLiteral("Введите правильно данные"), kTitle); }
constexpr double kSmall = 0.1;  // radius of the small circles, picture units

// Whether a pass can be shown and drawn: its numbers are finite, also where a box cuts them to six
// decimals.
bool Showable(const EllipseCompare& m, double kUgol)
{
    for (double v : {m.lambda1 * kUgol, m.lambda2 * kUgol, m.r1, m.r2, m.difAlfa() * kUgol * 1e6, m.difR() * 1e6,
                     m.P1x, m.P1y, m.P2x, m.P2y, m.P3x, m.P3y, m.P4x, m.P4y})
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

Form14::Form14()
{
    setObjectName("Form14");
    setWindowTitle(QStringLiteral("Эллипс и эксцентр (сравнение) - Orvane7m      форма 14"));
    setFixedSize(820, 672);

    const PlaceBox box{this, 22};
    const PlaceLabel label{this, 22};
    auto button = [this](const QString& name, const QString& caption, int x, int y, int w = 150) {
        return placed(new QPushButton(caption, this), name, x, y, w, 26);
    };

    struct Input {
        QLineEdit* Form14::*box;
        const char* name;
        const char* caption;
        const char* text;
    };
    static constexpr Input inputs[] = {
        {&Form14::Text1, "Text1", "Rsr, тыс.км.", "150000"},   {&Form14::Text2, "Text2", "Eks1 (эллипс)", "0,2"},
        {&Form14::Text3, "Text3", "Eks2 (эксцентр)", "0,4"},   {&Form14::Text4, "Text4", "W, рад/год", "6,28"},
        {&Form14::Text10, "Text10", "шаг, дни", "0,1"},        {&Form14::Text5, "Text5", "Mx, тыс.км./см", "20000"},
        {&Form14::Text6, "Text6", "МТ, дней/см", "36,525"},    {&Form14::Text8, "Text8", "MdAlfa, град/см", "1"},
        {&Form14::Text9, "Text9", "MdR, тыс.км./см", "10000"},
    };
    int y = 8;
    for (const Input& in : inputs) {
        label(QString::fromUtf8(in.caption), 8, y, 150);
        this->*in.box = box(in.name, QString::fromUtf8(in.text), 166, y, 140);
        y += 26;
    }

    Frame1 = placed(new QGroupBox(QStringLiteral("траектория"), this), "Frame1", 8, y + 4, 298, 64);
    Option1 = placed(new QRadioButton(QStringLiteral("простой эксцентр"), Frame1), "Option1", 8, 20, 280, 20);
    Option2 = placed(new QRadioButton(QStringLiteral("эксцентр с эквантом"), Frame1), "Option2", 8, 40, 280, 20);
    Option1->setChecked(true);
    y += 76;

    struct Output {
        QLineEdit* Form14::*box;
        const char* name;
        const char* caption;
    };
    static constexpr Output outputs[] = {
        {&Form14::Text11, "Text11", "AlfaL1, град"}, {&Form14::Text12, "Text12", "AlfaL2, град"},
        {&Form14::Text14, "Text14", "R1, тыс.км."},  {&Form14::Text15, "Text15", "R2, тыс.км."},
        {&Form14::Text17, "Text17", "T, дни"},
    };
    for (const Output& out : outputs) {
        label(QString::fromUtf8(out.caption), 8, y, 150);
        this->*out.box = box(out.name, QString::fromUtf8(out.name), 166, y, 140);
        y += 26;
    }
    Check1 = placed(new QCheckBox(QStringLiteral("dAlfa, град"), this), "Check1", 8, y, 150, 22);
    Text13 = box("Text13", QStringLiteral("Text13"), 166, y, 140);
    y += 26;
    Check2 = placed(new QCheckBox(QStringLiteral("dR, тыс.км."), this), "Check2", 8, y, 150, 22);
    Text16 = box("Text16", QStringLiteral("Text16"), 166, y, 140);
    Check1->setChecked(true);
    y += 34;

    Command1 = button("Command1", QStringLiteral("Начать расчет"), 8, y, 298);
    y += 30;
    Command4 = button("Command4", QStringLiteral("Остановить"), 8, y, 90);
    Command5 = button("Command5", QStringLiteral("Продолжить"), 102, y, 96);
    Command6 = button("Command6", QStringLiteral("Сделать 1 шаг"), 202, y, 104);
    y += 30;
    Command8 = button("Command8", QStringLiteral("Очистить рисунки"), 8, y, 298);
    Command14 = button("Command14", QStringLiteral("Закрыть форму"), 8, 672 - 34, 298);

    // The geometry (24 by 20 units) and the plots (16 by 8 units), both with square units.
    Picture1 = new PictureBox(this, 480, 400);
    Picture1->setObjectName("Picture1");
    Picture1->move(324, 8);
    Picture3 = new PictureBox(this, 480, 240);
    Picture3->setObjectName("Picture3");
    Picture3->move(324, 420);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
}

void Form14::Form_Load()
{
    Command8_Click();
}

// "Начать расчет": the settings read afresh and a run from t = 0.
void Form14::Command1_Click()
{
    StartRun(false);
}

// A run from t = 0 with the settings read afresh; one pass only when `onePass`. Settings that cannot work
// leave the run that was there as it was.
void Form14::StartRun(bool onePass)
{
    double a = 0, e = 0, E = 0, W = 0, Mx = 0;
    const bool read = ParseNumber(Text1->text(), a) && ParseNumber(Text2->text(), e) &&
                      ParseNumber(Text3->text(), E) && ParseNumber(Text4->text(), W) &&
                      ParseNumber(Text5->text(), Mx);
    // The series square the eccentricity of the eccentric and scale it by the radius: no point drawn lies
    // further from the focus than `reach`; values whose use overflows are refused, and so is a picture scale
    // that would take a point of the picture beyond any number (or an ellipse that is none).
    const double reach = std::fabs(a) * (4 + 4 * E * E + 4 * std::fabs(E));
    const double perUnit = 1 / Mx;
    RunValues values;
    if (!read || !(std::fabs(e) < 1) || !std::isfinite(reach) || !std::isfinite(perUnit) ||
        !std::isfinite(reach * perUnit) || !ReadRunValues(0, values)) {
        BadData();
        return;
    }
    model_ = EllipseCompare{};
    model_.a = a;
    model_.e = e;
    model_.E = E;
    model_.equant = Option2->isChecked();
    model_.Start();
    Mx_ = Mx;
    model_.W = W / 365.25;
    t_ = 0;
    clock_.Start(t_);
    started_ = true;
    Main.kodStop = onePass ? 1 : 0;
    CompareRun();
}

void Form14::Command4_Click()
{
    Main.kodStop = 1;
}

// "Продолжить" and "Сделать 1 шаг" go on with the run that "Начать расчет" set up; before one, they start
// it from t = 0.
void Form14::Command5_Click()
{
    if (!started_) {
        StartRun(false);
        return;
    }
    Main.kodStop = 0;
    CompareRun();
}

void Form14::Command6_Click()
{
    if (!started_) {
        StartRun(true);
        return;
    }
    Main.kodStop = 1;
    CompareRun();
}

void Form14::Command14_Click()
{
    forms.unload<Form14>();
}

// The values a pass is made from, read at the start, at "Продолжить", at "Сделать 1 шаг" and before every
// pass: the step (which must move the time t of the pass) and the plot scales of the ticked plots (which must
// keep the plotted points finite numbers). False when one cannot work.
bool Form14::ReadRunValues(double t, RunValues& v) const
{
    if (!ParseNumber(Text6->text(), v.MT) || !ParseNumber(Text8->text(), v.MdAlfa) ||
        !ParseNumber(Text9->text(), v.MdR) || !ParseNumber(Text10->text(), v.step))
        return false;
    v.plotAlfa = Check1->isChecked();
    v.plotR = Check2->isChecked();
    constexpr double kDaysPerDay = 1;
    if (!StepMovesSpan(t, v.step, kDaysPerDay))
        return false;
    const auto scale = [](double m) { return std::isfinite(1 / m); };
    return !((v.plotAlfa || v.plotR) && !scale(v.MT)) && !(v.plotAlfa && !scale(v.MdAlfa)) && !(v.plotR && !scale(v.MdR));
}

// One pass after another until the stop flag is raised, no window is open or this window is closed. Each
// pass reads its values first: one that cannot work ends the run with the window's wrong-data message before
// the pass, so that "Продолжить" makes that pass once the value is corrected. A pass whose numbers overflow
// (a mean angle W t beyond any number) ends the run with its message; the boxes and pictures keep what the
// last pass showed, and the run stays at that pass.
void Form14::CompareRun()
{
    const double kUgol = Main.kUgol;
    for (;;) {
        RunValues v;
        if (!ReadRunValues(t_, v)) {
            BadData();
            return;
        }
        EllipseCompare pass = model_;
        pass.Compute(t_);
        if (!Showable(pass, kUgol)) {
            MsgBox(QStringLiteral("Ошибка при расчете координат"), kTitle);
            return;
        }
        const double plotT = t_ / v.MT, plotAlfa = pass.difAlfa() * kUgol / v.MdAlfa, plotR = pass.difR() / v.MdR;
        if ((v.plotAlfa && !(std::isfinite(plotT) && std::isfinite(plotAlfa))) ||
            (v.plotR && !(std::isfinite(plotT) && std::isfinite(plotR)))) {
            BadData();
            return;
        }
        model_ = pass;
        MT_ = v.MT;
        MdAlfa_ = v.MdAlfa;
        MdR_ = v.MdR;
        step_ = v.step;
        DifAlfa_ = model_.difAlfa();
        DifR_ = model_.difR();
        Text11->setText(NumTextQ(model_.lambda1 * kUgol));
        Text12->setText(NumTextQ(model_.lambda2 * kUgol));
        Text14->setText(NumTextQ(model_.r1));
        Text15->setText(NumTextQ(model_.r2));
        Text13->setText(RoundTextQ(DifAlfa_ * kUgol, 6));
        Text16->setText(RoundTextQ(DifR_, 6));

        DrawGrid14();
        CompareDraw();

        if (v.plotAlfa)
            Picture3->PSet(plotT, plotAlfa, RGB(255, 0, 0));
        if (v.plotR)
            Picture3->PSet(plotT, plotR, RGB(0, 0, 255));

        t_ = clock_.Step(t_, step_, 1);
        Text17->setText(NumTextQ(t_));
        if (Main.kodStop == 1)
            return;
        if (!DoEvents() || isUnloaded())
            return;
    }
}

void Form14::CompareDraw()
{
    PictureBox& p = *Picture1;
    const double k = 1 / Mx_;
    const EllipseCompare& m = model_;
    const QColor black = RGB(0, 0, 0), red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 220, 0);
    const double ea = m.epicycle * k, a = m.a * k, c2 = m.C2x * k, q = m.Qx * k;

    const double P1x = m.P1x * k, P1y = m.P1y * k, P2x = m.P2x * k, P2y = m.P2y * k;
    const double P3x = m.P3x * k, P3y = m.P3y * k, P4x = m.P4x * k, P4y = m.P4y * k;

    auto text = [&p](double x, double y, const QColor& c, const QString& s) {
        p.CurrentX = x;
        p.CurrentY = y;
        p.ForeColor = c;
        p.Print(s);
        p.ForeColor = Qt::black;
    };

    // The deferent, the ellipse, the eccentric (or the equant) with their texts, drawn into the picture.
    p.Circle(0, 0, a, black);
    text(-9, 10, black, QStringLiteral("деферент (эклиптика)"));
    text(0.5, 10, red, QStringLiteral("эллипс "));
    p.Ellipse(m.C1x * k, 0, a, m.a != 0 ? m.b / m.a : 1, red);
    p.Circle(c2, 0, a, blue);
    p.Line(c2, 10, c2, -10, blue);
    if (!m.equant) {
        text(7, 10, blue, QStringLiteral("эксцентр"));
    } else {
        text(7, 10, green, QStringLiteral("эквант"));
        text(0.5, 9, blue, QStringLiteral("эксцентр"));
        p.Circle(q, 0, a, green);
        p.Line(q, 10, q, -10, green);
    }
    // The points that move and their lines: a mark of the picture (PictureBox::Mark), which takes the place
    // of the last pass's and lets the grid and the curves under those show again.
    p.Mark(0, [&] {
        p.Line(0, 0, P1x, P1y, red);
        p.Circle(P1x, P1y, kSmall, red);
        p.Line(0, 0, P2x, P2y, blue);
        p.Circle(P2x, P2y, kSmall, blue);
        if (!m.equant) {
            p.Circle(P3x, P3y, ea, black);
            p.Line(0, 0, 2 * P3x, 2 * P3y, black);
            p.Line(P3x, P3y, P3x + ea, P3y, black);
            p.Circle(P3x, P3y, kSmall, black);
            p.Line(c2, 0, 2 * P2x - c2, 2 * P2y, blue);
        } else {
            p.Line(q, 0, 2 * P4x - q, 2 * P4y, green);
            p.Circle(P4x, P4y, kSmall, green);
        }
    });
}

void Form14::DrawGrid14()
{
    PictureBox& p = *Picture1;
    const QColor grey = RGB(200, 200, 200);
    for (int y = -10; y <= 10; ++y)
        p.Line(-10, y, 14, y, grey);
    for (int x = -10; x <= 14; ++x)
        p.Line(x, 10, x, -10, grey);
    p.Line(-10, 0, 14, 0, RGB(0, 0, 0));
    p.Line(0, 10, 0, -10, RGB(0, 0, 0));
}

void Form14::DrawPlotGrid14()
{
    PictureBox& p = *Picture3;
    const QColor grey = RGB(200, 200, 200);
    for (int y = -4; y <= 4; ++y)
        p.Line(0, y, 16, y, grey);
    for (int x = 0; x <= 16; ++x)
        p.Line(x, 4, x, -4, grey);
    p.Line(0, 0, 16, 0, RGB(120, 120, 120));
}

// "Очистить рисунки": both pictures cleared, scaled and gridded.
void Form14::Command8_Click()
{
    Picture1->Cls();
    Picture1->Scale(-10, 10, 14, -10);
    DrawGrid14();
    Picture3->Cls();
    Picture3->Scale(0, 4, 16, -4);
    DrawPlotGrid14();
}
