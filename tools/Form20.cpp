#include "tools/Form20.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/time_scales.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kBox = 22;

const QString kTitle = QStringLiteral("Orvane7m");

void BadData() { MsgBox(QStringLiteral("Введите правильно данные"), kTitle); }

// The check's settings, or the set-up it would start from, cannot work: a count box that holds no count is
// told with the range it takes (readCheckBoxes), anything else with the check's wrong-data message.
void RefuseCheck(const QString& why = QString())
{
    MsgBox(why.isEmpty() ? QStringLiteral("Задайте правильно данные") : why, kTitle);
}

// The year box of the date row: a whole number, refused under the first line of the wrong-data message.
constexpr WholeBox kYear = kYearBox.named(u"Введите правильно данные\nгод");

bool Finite3(double a, double b, double c) { return std::isfinite(a) && std::isfinite(b) && std::isfinite(c); }

}  // namespace

Form20::Form20()
{
    setObjectName("Form20");
    setWindowTitle(QStringLiteral("Расчет барицентрических начальных данных для Луны и Земли    Orvane7m4  - форма 20"));
    setFixedSize(1206, 720);

    auto button = [this](const QString& name, const QString& caption, int x, int y, int w, int h = 26) {
        return placed(new QPushButton(caption, this), name, x, y, w, h);
    };
    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};
    const PlaceCheck check{this, kBox};
    const PlaceOption option{};

    // Date row and the source of the elements.
    Command6 = button("Command6", QStringLiteral("Задать координаты и скорости Луны и Земли"), 8, 8, 330);
    label(QStringLiteral("на"), 8, 40, 20);
    Text32 = box("Text32", QString(), 30, 40, 60);
    Text33 = box("Text33", QString(), 94, 40, 34);
    Text34 = box("Text34", QString(), 132, 40, 56);
    Command10 = button("Command10", QStringLiteral("G->J"), 194, 38, 50);
    Command11 = button("Command11", QStringLiteral("J->G"), 248, 38, 50);
    label(QStringLiteral("JD ="), 304, 40, 36);
    Text31 = box("Text31", QString(), 340, 40, 150);
    label(QStringLiteral("ET-UT, сек="), 8, 68, 90);
    Text35 = box("Text35", QString(), 98, 68, 120);

    Frame1 = placed(new QGroupBox(QStringLiteral("по выбранной теории или с экрана"), this), "Frame1", 8, 96, 230, 92);
    Option7 = option(Frame1, "Option7", QStringLiteral("New0 (JD)"), 8, 20, 200);
    Option10 = option(Frame1, "Option10", QStringLiteral("Dox0 (J2000)"), 8, 43, 200);
    Option9 = option(Frame1, "Option9", QStringLiteral("с экрана"), 8, 66, 200);
    Option9->setChecked(true);

    Frame2 = placed(new QGroupBox(QStringLiteral("расчет по параметрам орбиты Луны заданным как "), this), "Frame2",
                    246, 96, 412, 160);
    Option5 = option(Frame2, "Option5", QStringLiteral("геоцентрические"), 8, 20, 180);
    Option6 = option(Frame2, "Option6", QStringLiteral("барицентрические"), 200, 20, 180);
    placed(new QLabel(QStringLiteral("по параметрам орбиты скорость Луны определять"), Frame2), QString(), 8, 44, 396, 20);
    Frame3 = placed(new QGroupBox(QStringLiteral("с массой центрального тела равной"), Frame2), "Frame3", 8, 66, 396, 88);
    Option2 = option(Frame3, "Option2", QStringLiteral("mz"), 8, 20, 300);
    Option3 = option(Frame3, "Option3", QStringLiteral("mz + ml"), 8, 42, 300);
    Option4 = option(Frame3, "Option4", QStringLiteral("mz^3 / (mz + ml)^2"), 8, 64, 300);
    Option5->setChecked(true);
    Option3->setChecked(true);

    // The corrections, in the order they apply.
    Check11 = check("Check11", QStringLiteral("Xz = -Xl * ml / mz"), 8, 262, 210);
    Check8 = check("Check8", QStringLiteral("Xz = - Xl * ml / (mz + ml)"), 230, 262, 240);
    Check5 = check("Check5", QStringLiteral("Xl = Xl + Xz"), 8, 286, 210);
    Check12 = check("Check12", QStringLiteral("VXl=VXl / (1+ ml / mz)"), 230, 286, 240);
    Check7 = check("Check7", QStringLiteral("VXz = -VXl * ml / mz"), 8, 310, 210);
    Check10 = check("Check10", QStringLiteral("VXz=-VXl * ml / (ml + mz)"), 230, 310, 240);
    Check9 = check("Check9", QStringLiteral("VXl = VXl + VXz "), 8, 334, 210);

    label(QStringLiteral("ml = mz /"), 8, 364, 70);
    Text21 = box("Text21", QStringLiteral("81,300585"), 80, 364, 120);
    label(QStringLiteral("AlfaL0 ( l ), град"), 230, 364, 120);
    Text1 = box("Text1", QStringLiteral("0"), 352, 364, 120);

    // Element rows: given value, "+" change, " =" measured value.
    struct Row {
        const char* caption;
        QLineEdit** given;
        const char* givenName;
        const char* givenText;
        QLineEdit** change;
        const char* changeName;
        QLineEdit** measured;
        const char* measuredName;
    };
    const Row rows[] = {
        {"Eks=", &Text7, "Text7", "0,054838", &Text17, "Text17", &Text27, "Text27"},
        {"AlfaP=", &Text8, "Text8", "180", &Text18, "Text18", &Text28, "Text28"},
        {"AlfaU=", &Text9, "Text9", "270", &Text19, "Text19", &Text29, "Text29"},
        {"Rsr =", &Text10, "Text10", "384,402", &Text20, "Text20", &Text30, "Text30"},
        {"Betta=", &Text40, "Text40", "5,140155", &Text38, "Text38", &Text39, "Text39"},
        {"Период, дней=", &Text37, "Text37", "", &Text2, "Text2", &Text3, "Text3"},
    };
    int y = 394;
    for (const Row& r : rows) {
        label(QString::fromUtf8(r.caption), 8, y, 100);
        *r.given = box(r.givenName, QString::fromUtf8(r.givenText), 110, y, 150);
        label(QStringLiteral("+"), 262, y, 16, Qt::AlignHCenter);
        *r.change = box(r.changeName, QString(), 280, y, 150);
        label(QStringLiteral(" ="), 432, y, 20, Qt::AlignHCenter);
        *r.measured = box(r.measuredName, QString(), 454, y, 160);
        y += 26;
    }

    // The check.
    Command1 = button("Command1", QStringLiteral("Проверить параметры орбиты Луны"), 8, 554, 250);
    Check1 = check("Check1", QStringLiteral("от ЦМ "), 266, 556, 80);
    Command2 = button("Command2", QStringLiteral("Остановить"), 352, 554, 120);
    Command3 = button("Command3", QStringLiteral("Продолжить"), 478, 554, 120);
    label(QStringLiteral("с шагом, сек"), 8, 586, 90);
    Text22 = box("Text22", QStringLiteral("360"), 98, 586, 60);
    label(QStringLiteral("/"), 160, 586, 12, Qt::AlignHCenter);
    Text23 = box("Text23", QStringLiteral("10"), 174, 586, 40);
    label(QStringLiteral("в интервале, град  +/-"), 222, 586, 160);
    Text24 = box("Text24", QStringLiteral("1"), 382, 586, 40);
    label(QStringLiteral("VYsys, км/с"), 432, 586, 80);
    Text44 = box("Text44", QStringLiteral("0"), 514, 586, 60);
    label(QStringLiteral("данные выводить через"), 8, 612, 160);
    Text36 = box("Text36", QStringLiteral("100"), 168, 612, 50);
    label(QStringLiteral("шагов"), 222, 612, 50);
    Check3 = check("Check3", QStringLiteral("траектории"), 280, 612, 110);
    Check3->setChecked(true);
    Check4 = check("Check4", QStringLiteral("центр масс системы"), 396, 612, 170);
    label(QStringLiteral("AlfaEclip"), 8, 638, 64);
    Text4 = box("Text4", QString(), 72, 638, 80);
    label(QStringLiteral("T, лет"), 160, 638, 46);
    Text25 = box("Text25", QString(), 206, 638, 100);
    label(QStringLiteral("к-во оборотов"), 314, 638, 100);
    Text6 = box("Text6", QString(), 414, 638, 60);
    label(QStringLiteral("dEsys, %"), 8, 664, 64);
    Text41 = box("Text41", QString(), 72, 664, 130);
    label(QStringLiteral("dMsys, %"), 208, 664, 64);
    Text42 = box("Text42", QString(), 272, 664, 130);
    label(QStringLiteral("dKDsysY, %"), 408, 664, 80);
    Text43 = box("Text43", QString(), 488, 664, 130);
    label(QStringLiteral(" VXцм, м/с"), 8, 690, 70);
    Text12 = box("Text12", QString(), 80, 690, 150);
    label(QStringLiteral("VYцм, м/с"), 240, 690, 70);
    Text13 = box("Text13", QString(), 312, 690, 150);

    // Picture: x from -10 to 10, y from -10 to 12.
    Picture1 = placed(new PictureBox(this, 520, 572), "Picture1", 676, 8, 520, 572);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 676, 586, 520, 18);
    HScroll1->setRange(1, 2000);
    HScroll1->setSingleStep(50);
    HScroll1->setValue(100);
    Label10 = placed(new QLabel(QStringLiteral("масштаб изображения = "), this), "Label10", 676, 608, 520, kBox);
    Command4 = button("Command4", QStringLiteral("Очистить рисунок"), 676, 640, 200);
    Command9 = button("Command9", QStringLiteral("Закрыть форму"), 996, 640, 200);

    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Option5, &QRadioButton::clicked, this, [this] { Option5_Click(); });
    connect(Option6, &QRadioButton::clicked, this, [this] { Option6_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(Option4, &QRadioButton::clicked, this, [this] { Option4_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

void Form20::Form_Load()
{
    Text32->setText(QStringLiteral("1,5"));
    Text33->setText(QStringLiteral("1"));
    Text34->setText(QStringLiteral("2000"));
    Main.kodKal = 0;
    Main.Hday = 0;
    Command10_Click();
    DrawMoonGrid();
    Option5->setChecked(true);
    Option5_Click();
    Picture1->CurrentX = -9;
    Picture1->CurrentY = 11.8;
    Picture1->Print(QStringLiteral("Земля z  Луна l "));
}

void Form20::ScaleLabel()
{
    Label10->setText(QStringLiteral("Масштаб изображения= ") + QString::number(HScroll1->value()) +
                     QStringLiteral(" тыс.км/см"));
    Main.Masht = HScroll1->value() * 1000000.0;
}

void Form20::Form_Activate()
{
    Main.kodKal = 0;
    Main.Hday = 0;
    ScaleLabel();
}

void Form20::Form_Unload()
{
    // Closing the window ends its check at the next output point.
    closing_ = true;
}

// "G->J": the date row, normalised, to the Julian date. False when the date is refused.
bool Form20::Command10_Click()
{
    int32_t god = 0, mes = 0;
    double den = 0;
    if (!ReadWhole(Text33->text(), mes, kMonthBox, QStringLiteral("Orvane7.0")))
        return false;
    if (!ReadWhole(Text34->text(), god, kYear, QStringLiteral("Orvane7.0")))
        return false;
    if (!ParseNumber(Text32->text(), den)) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7.0"));
        return false;
    }
    Main.God1 = god;
    Main.Mes1 = mes;
    Main.Den1 = den;
    Main.ErrDate = 0;
    NormDate(Main.Den1, Main.Mes1, Main.God1);
    if (Main.ErrDate == 1) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7.0"));
        return false;
    }
    Text34->setText(QString::number(Main.God));
    Text33->setText(QString::number(Main.Mes));
    Text32->setText(NumTextQ(Main.Den));
    const double jd = DateToJD(Main.Den, Main.Mes, Main.God);
    if (Main.ErrDate == 1)
        return false;
    Main.JD = jd;
    Text31->setText(NumTextQ(Main.JD));
    return true;
}

// "J->G": the Julian date to the date row.
void Form20::Command11_Click()
{
    double jd = 0;
    if (!ParseNumber(Text31->text(), jd)) {
        MsgBox(QStringLiteral("Введите правильно юлианскую дату"), QStringLiteral("Orvane7.0"));
        return;
    }
    Main.JD = jd;
    Main.ErrDate = 0;
    JDToDate(Main.JD);
    if (Main.ErrDate == 1)
        return;
    Text34->setText(QString::number(Main.God));
    Text33->setText(QString::number(Main.Mes));
    Text32->setText(NumTextQ(Main.Den));
}

// "Задать координаты и скорости Луны и Земли".
void Form20::Command6_Click()
{
    // Until it hands its data over, the set-up counts as refused: the check refuses to start or go on.
    setupRefused_ = true;
    // 1. Masses.
    MassDox0();
    if (Option7->isChecked())
        MassNew0();

    const double ugol = Main.kUgol;
    // 2. The elements typed on the screen.
    if (Option9->isChecked()) {
        double l = 0, e = 0, p = 0, u = 0, a = 0, b = 0, ratio = 0;
        if (!ParseNumber(Text1->text(), l) || !ParseNumber(Text7->text(), e) || !ParseNumber(Text8->text(), p) ||
            !ParseNumber(Text9->text(), u) || !ParseNumber(Text10->text(), a) || !ParseNumber(Text40->text(), b) ||
            !ParseNumber(Text21->text(), ratio) || !(ratio > 0)) {
            BadData();
            return;
        }
        Main.AlfaL[11] = l / ugol;
        Main.Eks0[11] = e;
        Main.AlfaP0[11] = p / ugol;
        Main.AlfaU0[11] = u / ugol;
        Main.R0sr[11] = a * Main.MK;
        Main.Betta0[11] = b / ugol;
        Main.km[11] = ratio;
        Main.mPl[11] = Main.mPl[13] / Main.km[11];
    }
    // 3.
    Main.Nobj = 11;
    // 4. The elements of a theory for the date.
    if (Option7->isChecked() || Option10->isChecked()) {
        if (!Command10_Click())
            return;  // the date was refused: nothing is computed for it
        Main.JDut = Main.JD;
        // The ET-UT law leaves its time argument in Tmod, which a stopped model run continues from.
        const double tmod = Main.Tmod;
        Main.Tcy = DeltaT1900();
        Main.Tmod = tmod;
        Text35->setText(RoundTextQ(Main.Tcy, 6));
        Main.JDet = Main.JDut + Main.Tcy / 86400;
        Main.Nobj = 11;
        if (Option7->isChecked()) {
            Main.JD = Main.JDet;
            ElemNew0();
            Main.JD = Main.JDut;
        } else {
            Main.JD = Main.JDut;
            ElemDox0();
        }
        const double turn = 2 * Main.Pi;
        Main.AlfaL[11] = turn * Frac(Main.AlfaL[11] / turn);
        Main.AlfaP0[11] = turn * Frac(Main.AlfaP0[11] / turn);
        Main.AlfaU0[11] = turn * Frac(Main.AlfaU0[11] / turn);
        Text1->setText(NumTextQ(Main.AlfaL[11] * ugol));
        Text7->setText(NumTextQ(Main.Eks0[11]));
        Text8->setText(NumTextQ(Main.AlfaP0[11] * ugol));
        Text9->setText(NumTextQ(Main.AlfaU0[11] * ugol));
        Text10->setText(NumTextQ(Main.R0sr[11] / Main.MK));
        Text40->setText(NumTextQ(Main.Betta0[11] * ugol));
        Text21->setText(NumTextQ(Main.km[11]));
    }
    // 5. References of the check.
    Main.AlfaPref = Main.AlfaP0[11] * ugol;
    Main.AlfaUref = Main.AlfaU0[11] * ugol;
    Main.AlfaU = Main.AlfaUref;
    Main.AlfaP = Main.AlfaPref;
    Text7->setText(RoundTextQ(Main.Eks0[11], 6));
    Text8->setText(NumTextQ(Main.AlfaPref));
    Text9->setText(NumTextQ(Main.AlfaUref));
    Text10->setText(RoundTextQ(Main.R0sr[11] / Main.MK, 6));
    Text40->setText(RoundTextQ(Main.Betta0[11] * ugol, 6));

    // 6. The Moon from its elements, the Earth at the origin.
    Main.Nobj = 11;
    if (!ElemToPos()) {
        BadData();
        return;
    }
    Main.X[3] = Main.Y[3] = Main.Z[3] = 0;
    // 7. The Moon's orbital velocity about the Earth alone; the Earth at rest.
    Main.kodMoon = 1;
    if (!ElemToVel()) {
        BadData();
        return;
    }
    Main.VX[3] = Main.VY[3] = Main.VZ[3] = 0;

    // 8. Corrections, in order.
    const double mz = Main.mPl[13], ml = Main.mPl[11];
    auto each = [](auto&& f) {
        f(Main.X[3], Main.X[11], Main.VX[3], Main.VX[11]);
        f(Main.Y[3], Main.Y[11], Main.VY[3], Main.VY[11]);
        f(Main.Z[3], Main.Z[11], Main.VZ[3], Main.VZ[11]);
    };
    if (Check11->isChecked())
        each([&](double& xz, double& xl, double&, double&) { xz = -xl * ml / mz; });
    if (Check8->isChecked())
        each([&](double& xz, double& xl, double&, double&) { xz = -xl * ml / (mz + ml); });
    if (Check5->isChecked())
        each([&](double& xz, double& xl, double&, double&) { xl = xl + xz; });
    if (Check12->isChecked())
        each([&](double&, double&, double&, double& vl) { vl = vl / (1 + ml / mz); });
    if (Check7->isChecked())
        each([&](double&, double&, double& vz, double& vl) { vz = -vl * ml / mz; });
    if (Check10->isChecked())
        each([&](double&, double&, double& vz, double& vl) { vz = -vl * ml / (ml + mz); });
    if (Check9->isChecked())
        each([&](double&, double&, double& vz, double& vl) { vl = vl + vz; });

    if (!Finite3(Main.X[3], Main.Y[3], Main.Z[3]) || !Finite3(Main.X[11], Main.Y[11], Main.Z[11]) ||
        !Finite3(Main.VX[3], Main.VY[3], Main.VZ[3]) || !Finite3(Main.VX[11], Main.VY[11], Main.VZ[11])) {
        BadData();
        return;
    }

    // 9. Hand-off: the Earth into slot 0, the Moon into slot 11 of the initial data.
    setupRefused_ = false;
    setUp_ = true;
    Main.X0[0] = Main.X[3];
    Main.Y0[0] = Main.Y[3];
    Main.Z0[0] = Main.Z[3];
    Main.VX0[0] = Main.VX[3];
    Main.VY0[0] = Main.VY[3];
    Main.VZ0[0] = Main.VZ[3];
    Main.X0[11] = Main.X[11];
    Main.Y0[11] = Main.Y[11];
    Main.Z0[11] = Main.Z[11];
    Main.VX0[11] = Main.VX[11];
    Main.VY0[11] = Main.VY[11];
    Main.VZ0[11] = Main.VZ[11];

    // 10. Drawing.
    markStart(0.07);

    // 11. Printout.
    auto line = [this](double y, const QString& head, double a, double b, double c) {
        const QString gap = QStringLiteral("     ");
        Picture1->CurrentX = -9;
        Picture1->CurrentY = y;
        Picture1->Print(head + FixedTextQ(a, 4) + gap + FixedTextQ(b, 4) + gap +
                        FixedTextQ(c, 4));
    };
    const double mk = Main.MK;
    line(-7, QStringLiteral("Xz  Yz  Zz (тыс.км)=        "), Main.X[3] / mk, Main.Y[3] / mk, Main.Z[3] / mk);
    line(-7.7, QStringLiteral("Xl  Yl  Zl (тыс.км)=  "), Main.X[11] / mk, Main.Y[11] / mk, Main.Z[11] / mk);
    line(-8.5, QStringLiteral("VXz  VYz  VZz (м/с)=        "), Main.VX[3], Main.VY[3], Main.VZ[3]);
    line(-9.2, QStringLiteral("VXl  VYl  VZl (м/с)=  "), Main.VX[11], Main.VY[11], Main.VZ[11]);
}

// Central mass of the Moon's orbital velocity.
void Form20::Option2_Click()
{
    Main.kodBary = 0;
    Main.mPl[3] = Main.mPl[13];
}

void Form20::Option3_Click()
{
    Main.kodBary = 1;
    Main.mPl[3] = Main.mPl[13] + Main.mPl[11];
}

void Form20::Option4_Click()
{
    Main.kodBary = 2;
    const double mz = Main.mPl[13], sum = Main.mPl[13] + Main.mPl[11];
    Main.mPl[3] = mz * mz * mz / (sum * sum);
}

// "геоцентрические": the Moon's elements are about the Earth.
void Form20::Option5_Click()
{
    Option3->setChecked(true);
    Option3_Click();
    Main.kodBary = Option2->isChecked() ? 0 : (Option3->isChecked() ? 1 : 2);
    Check11->setChecked(true);
    Check8->setChecked(false);
    Check5->setChecked(true);
    Check12->setChecked(true);
    Check7->setChecked(true);
    Check10->setChecked(false);
    Check9->setChecked(false);
    SchemeX = 11;
    ClearSchemePanel();
    SchemeX = 0;
    ClearSchemePanel();
    const QColor black = RGB(0, 0, 0);
    DrawEllipse(-5, 6, 3, 0.5);
    Picture1->Circle(-6.6, 6, 0.5, RGB(0, 0, 255));
    Picture1->Circle(-2, 6, 0.25, RGB(0, 255, 0));
    Picture1->Line(-6.6, 3, -6.6, 9, black);
    Picture1->Line(-10, 6, -1, 6, black);
}

// "барицентрические": the Moon's elements are about the centre of mass.
void Form20::Option6_Click()
{
    Option4->setChecked(true);
    Option4_Click();
    Main.kodBary = Option2->isChecked() ? 0 : (Option3->isChecked() ? 1 : 2);
    Check11->setChecked(true);
    Check8->setChecked(false);
    Check5->setChecked(false);
    Check12->setChecked(false);
    Check7->setChecked(true);
    Check10->setChecked(false);
    Check9->setChecked(false);
    SchemeX = 0;
    ClearSchemePanel();
    SchemeX = 11;
    ClearSchemePanel();
    const QColor black = RGB(0, 0, 0);
    DrawEllipse(5, 6, 3, 0.5);
    Picture1->Circle(2.7, 6, 0.5, RGB(0, 0, 255));
    Picture1->Circle(8, 6, 0.25, RGB(0, 255, 0));
    Picture1->Line(3.4, 9, 3.4, 3, black);
    Picture1->Line(1, 6, 10, 6, black);
}

// An outline ellipse with horizontal radius r and height-to-width ratio `aspect`.
void Form20::DrawEllipse(double cx, double cy, double r, double aspect)
{
    constexpr int kSegments = 72;
    const QColor black = RGB(0, 0, 0);
    double px = cx + r, py = cy;
    for (int i = 1; i <= kSegments; ++i) {
        const double t = 2 * M_PI * i / kSegments;
        const double x = cx + r * std::cos(t), y = cy + r * aspect * std::sin(t);
        Picture1->Line(px, py, x, y, black);
        px = x;
        py = y;
    }
}

void Form20::ClearSchemePanel()
{
    Picture1->LineBox(SchemeX - 10, 9, SchemeX - 1, 3, RGB(255, 255, 255), true);
    const QColor grey = RGB(200, 200, 200);
    for (int y = 3; y <= 9; ++y)
        Picture1->Line(SchemeX - 10, y, SchemeX - 1, y, grey);
    for (int x = -10; x <= -1; ++x)
        Picture1->Line(SchemeX + x, 3, SchemeX + x, 9, grey);
}

void Form20::DrawMoonGrid()
{
    Picture1->Cls();
    Picture1->Scale(-10, 12, 10, -10);
    const QColor grey = RGB(200, 200, 200);
    for (int y = -10; y <= 12; ++y)
        Picture1->Line(-10, y, 10, y, grey);
    for (int x = -10; x <= 10; ++x)
        Picture1->Line(x, -10, x, 12, grey);
    const QColor dark = RGB(120, 120, 120);
    Picture1->Line(-10, 0, 10, 0, dark);
    Picture1->Line(0, 12, 0, -10, dark);
    Picture1->Line(-10, 11, 10, 11, dark);
}

void Form20::HScroll1_Change()
{
    ScaleLabel();
    DrawMoonGrid();
    markStart(0.05);
}

// The Earth (slot 3), the Moon (radius rMoon) and the centre of mass's cross at their places: the moving
// marks of the picture (PictureBox::Mark) that the check moves on.
void Form20::markStart(double rMoon)
{
    const double m = Main.Masht;
    Picture1->Mark(kBodyMarks, [&] {
        Picture1->Circle(Main.X[3] / m, Main.Y[3] / m, 0.1, RGB(0, 0, 250));
        Picture1->Circle(Main.X[11] / m, Main.Y[11] / m, rMoon, RGB(0, 250, 0));
    });
    const double cx = Main.X[14] / m, cy = Main.Y[14] / m;
    Picture1->Mark(kCrossMark, [&] {
        Picture1->Line(cx, cy - 1, cx, cy + 1, RGB(250, 0, 0));
        Picture1->Line(cx - 1, cy, cx + 1, cy, RGB(250, 0, 0));
    });
}

void Form20::Command4_Click() { DrawMoonGrid(); }

void Form20::Command9_Click() { forms.unload<Form20>(); }

// ----------------------------------------------------------------------------------------------------
// The check
// ----------------------------------------------------------------------------------------------------

// The current state into the drawn slots: the Earth 0, the Moon 11, the centre of mass 14.
void Form20::CopyStateToSlots()
{
    const auto& y = check_.Yint;
    Main.X[0] = y[1];
    Main.Y[0] = y[2];
    Main.Z[0] = y[3];
    Main.X[11] = y[4];
    Main.Y[11] = y[5];
    Main.Z[11] = y[6];
    Main.VX[0] = y[7];
    Main.VY[0] = y[8];
    Main.VZ[0] = y[9];
    Main.VX[11] = y[10];
    Main.VY[11] = y[11];
    Main.VZ[11] = y[12];
    const auto c = check_.CentrePos();
    const auto v = check_.CentreVel();
    Main.X[14] = c[0];
    Main.Y[14] = c[1];
    Main.Z[14] = c[2];
    Main.VX[14] = v[0];
    Main.VY[14] = v[1];
    Main.VZ[14] = v[2];
}

// "Проверить параметры орбиты Луны".
void Form20::Command1_Click()
{
    if (running_)
        return;  // a check is already running
    if (!setUp_) {
        MsgBox(QStringLiteral("Задайте координаты и скорости Луны и Земли"), kTitle);
        return;
    }
    if (setupRefused_) {
        RefuseCheck();
        return;
    }
    MoonCheckSettings k;
    QString why;
    if (!readCheckBoxes(k, why) || !MoonCheck::StepsMove(0, k.dT0, k.StepDiv)) {
        RefuseCheck(why);
        return;
    }

    MoonCheckStart s;
    s.earthPos = {Main.X0[0], Main.Y0[0], Main.Z0[0]};
    s.earthVel = {Main.VX0[0], Main.VY0[0], Main.VZ0[0]};
    s.moonPos = {Main.X0[11], Main.Y0[11], Main.Z0[11]};
    s.moonVel = {Main.VX0[11], Main.VY0[11], Main.VZ0[11]};
    s.m13 = Main.mPl[13];
    s.m11 = Main.mPl[11];
    s.gamma = Main.gamma;
    s.Eks0 = Main.Eks0[11];
    s.R0sr = Main.R0sr[11];
    s.Betta0 = Main.Betta0[11];
    s.AlfaPref = Main.AlfaPref;
    s.AlfaUref = Main.AlfaUref;
    s.kUgol = Main.kUgol;
    s.sekD = Main.sekD != 0 ? Main.sekD : 86400;
    if (!check_.Setup(s, k)) {
        RefuseCheck();
        return;
    }
    Main.Nvyb = 11;  // the measured body is the one selected now, for every window

    CopyStateToSlots();
    for (int i : {0, 11, 14}) {
        Main.Xsled[i] = Main.X[i];
        Main.Ysled[i] = Main.Y[i];
        Main.Zsled[i] = Main.Z[i];
    }
    Main.X[15] = Main.Y[15] = Main.Z[15] = 0;

    auto print = [this](double y, const QString& text) {
        Picture1->CurrentX = -9;
        Picture1->CurrentY = y;
        Picture1->Print(text);
    };
    print(-4.1, QStringLiteral("E0sys (Дж)=              ") + NumTextQ(check_.E0sys));
    print(-4.8, QStringLiteral("M0sys (кг*м^2/с) =   ") + NumTextQ(check_.M0sys));
    print(-5.5, QStringLiteral("KD0sysY (кг*м/с) =   ") + NumTextQ(check_.KD0sysY));

    for (QLineEdit* t : {Text17, Text18, Text19, Text20, Text38, Text2, Text27, Text28, Text29, Text30, Text39, Text3})
        t->setText(QStringLiteral("0"));
    Main.kodStop = 0;
    MoonCheckRun();
}

void Form20::Command2_Click() { Main.kodStop = 1; }

// "Продолжить": the check goes on from where it stopped, with its settings read again.
void Form20::Command3_Click()
{
    if (running_ || !check_.IsSet())
        return;  // a check is running, or none was started
    if (!ReadCheckSettings())
        return;
    Main.kodStop = 0;
    MoonCheckRun();
}

// The check's settings as typed now (read by the start, and again by "Продолжить" and at every output point);
// false when a box does not hold a value that the check can take, with why the refusal of a count box that
// holds no count. NC0 counts the steps from one output to the next and the divisor divides the step: each is a
// count from 1.
bool Form20::readCheckBoxes(MoonCheckSettings& k, QString& why) const
{
    double vy = 0;
    if (!ParseNumber(Text44->text(), vy))
        return false;
    if (!kOutputStepsBox.read(Text36->text(), k.NC0)) {
        why = kOutputStepsBox.refusal();
        return false;
    }
    if (!ParseNumber(Text22->text(), k.dT0))
        return false;
    if (!kStepDivisorBox.read(Text23->text(), k.StepDiv)) {
        why = kStepDivisorBox.refusal();
        return false;
    }
    if (!ParseNumber(Text24->text(), k.dAlfa) || !std::isfinite(vy * 1000))
        return false;
    k.VYsys = vy * 1000;
    k.fromCM = Check1->isChecked();
    return true;
}

// The settings as typed now, for the check going on from where it stands: read at "Продолжить" and at every
// output point of a run. The step and its divisor are taken from the next step, NC0 from the next output, dAlfa
// from the next window a passage sets. A value that cannot work (or a set-up refused meanwhile) is refused with
// the check's wrong-data message, and a VYsys other than the check's with a message of its own (the pair's
// velocity is part of the state the check started from): the check stays where it is, and "Продолжить" goes on
// once the value is corrected.
bool Form20::ReadCheckSettings()
{
    MoonCheckSettings k;
    QString why;
    if (setupRefused_ || !readCheckBoxes(k, why) || !MoonCheck::StepsMove(check_.Tmod, k.dT0, k.StepDiv)) {
        RefuseCheck(why);
        return false;
    }
    if (k.VYsys != check_.VYsys) {
        MsgBox(NextStartRefusal(QStringLiteral("VYsys"), RunStartedBy(Command1->text()),
                                QStringLiteral("задайте VYsys = %1 км/с").arg(NumTextQ(check_.VYsys / 1000))),
               kTitle);
        return false;
    }
    check_.SetSteps(k.dT0, k.StepDiv);
    check_.SetOutput(k.NC0, k.dAlfa);
    return true;
}

void Form20::MoonCheckRun()
{
    running_ = true;
    const double ugol = check_.kUgol;
    for (;;) {
        const MoonCheck::Pass pass = check_.Step();
        if (pass == MoonCheck::Pass::Error) {
            ShowOutput();  // where the check stands: the state before the step that failed
            MsgBox(QStringLiteral("Ошибка решения уравнений"), kTitle);
            break;
        }
        if (check_.nodeEvent) {
            Text19->setText(RoundTextQ(check_.apse.AlfaU - check_.AlfaUref, 6));
            Text29->setText(RoundTextQ(check_.apse.AlfaU, 6));
        }
        if (check_.perigeeEvent) {
            const int before = check_.Nobor - 1;
            if (before == 2) {
                Text37->setText(RoundTextQ(check_.Period, 6));
            } else if (before >= 3) {
                Text3->setText(RoundTextQ(check_.Period, 6));
                Text2->setText(RoundTextQ(check_.Period - check_.PeriodRef, 6));
            }
            Text20->setText(RoundTextQ((check_.apse.Rv - check_.R0sr) / Main.MK, 6));
            Text30->setText(RoundTextQ(check_.apse.Rv / Main.MK, 6));
            Text17->setText(RoundTextQ(check_.apse.Eks - check_.Eks0, 8));
            Text27->setText(RoundTextQ(check_.apse.Eks, 8));
            Text18->setText(RoundTextQ(check_.apse.AlfaP - check_.AlfaPref, 6));
            Text28->setText(RoundTextQ(check_.apse.AlfaP, 6));
            Text39->setText(RoundTextQ(check_.apse.BettaMeasured * ugol, 6));
            Text38->setText(RoundTextQ((check_.apse.BettaMeasured - check_.Betta0) * ugol, 6));
        }
        if (pass != MoonCheck::Pass::Output)
            continue;
        if (check_.E0sys == 0 || check_.M0sys == 0) {
            MsgBox(QStringLiteral("Ошибка решения уравнений"), kTitle);
            break;
        }
        ShowOutput();
        // A set-up refused meanwhile ends the check too (its message has been shown); a step typed meanwhile
        // is read as "Продолжить" reads it.
        if (!DoEvents() || closing_ || Main.kodStop == 1 || setupRefused_ || !ReadCheckSettings())
            break;
    }
    running_ = false;
}

// An output point, or where a check that failed stands: the boxes, the drawing and the velocity of the centre
// of mass. A change of the energy or the momenta that is not a number (a check that failed) leaves its box.
void Form20::ShowOutput()
{
    const MoonCheck& c = check_;
    Text25->setText(RoundTextQ(c.Tmod / (Main.sekG != 0 ? Main.sekG : 31557600), 6));
    Text6->setText(QString::number(c.Nobor));
    Text4->setText(RoundTextQ(c.apse.L, 2));
    auto change = [](QLineEdit* box, double now, double start) {
        const double percent = 100 * (now - start) / start;
        if (std::isfinite(percent))
            box->setText(RoundTextQ(percent, 12));
    };
    change(Text41, c.Esys, c.E0sys);
    change(Text42, c.MKDsys, c.M0sys);
    if (std::fabs(c.KD0sysY) > 1e9)
        change(Text43, c.KDsysY, c.KD0sysY);

    CopyStateToSlots();
    const double m = Main.Masht;
    for (int i : {0, 11, 14}) {
        Main.Xsled[i] = Main.X[i];
        Main.Ysled[i] = Main.Y[i];
        Main.Zsled[i] = Main.Z[i];
    }
    // The bodies move as marks that let the grid under their last places show again; with "траектории"
    // they are drawn into the picture and stay.
    Main.kBright = Main.Z[0] < 0 ? 0.5f : 1.0f;
    const QColor earth = RGB(0, 0, int(250 * Main.kBright));
    Main.kBright = Main.Z[11] < 0 ? 0.7f : 1.0f;
    const QColor moon = RGB(0, int(250 * Main.kBright), 0);
    const auto bodies = [&] {
        Picture1->Circle(Main.X[0] / m, Main.Y[0] / m, 0.1, earth);
        Picture1->Circle(Main.X[0] / m, Main.Z[0] / m + 11, 0.1, earth);
        Picture1->Circle(Main.X[11] / m, Main.Y[11] / m, 0.07, moon);
        Picture1->Circle(Main.X[11] / m, Main.Z[11] / m + 11, 0.07, moon);
    };
    Picture1->MarkOrKeep(kBodyMarks, Check3->isChecked(), bodies);
    if (Check4->isChecked()) {
        const double x = Main.X[14] / m, y = Main.Y[14] / m;
        Picture1->Mark(kCrossMark, [&] {
            Picture1->Line(x, y - 1, x, y + 1, RGB(250, 0, 0));
            Picture1->Line(x - 1, y, x + 1, y, RGB(250, 0, 0));
        });
    }

    Text12->setText(RoundTextQ(Main.VX[14], 12));
    Text13->setText(RoundTextQ(Main.VY[14], 12));
}
