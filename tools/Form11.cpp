#include "tools/Form11.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/step_check.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "platform/wrapped_caption.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace {

constexpr int kBox = 22;
const QString kTitle = QStringLiteral("Orvane7");

void BadData() { MsgBox(QStringLiteral("Введите правильно данные "), kTitle); }
void BadIteration() { MsgBox(QStringLiteral("Ошибка при расчете"), kTitle); }

// The year box of the date: a whole number, refused under the first line of the wrong-data message.
constexpr WholeBox kYear = kYearBox.named(u"Введите правильно данные\nгод");

QString Full(double v) { return NumTextQ(v); }
QString Shown(double v) { return RoundTextQ(v, 6); }
// A velocity in m/s shown in km/s, rounded to six decimals.
QString KmS(double v) { return RoundTextQ(v / 1000, 6); }

// ElemToPos and ElemToVel of body Nobj about the Sun, whatever Earth–Moon mode the program is in;
// the modes and the central body are given back afterwards. The Moon's elements are those of its orbit
// about the Earth (slot 3, placed before): its state is the Earth's plus its orbit about the Earth, with
// the pair's masses as the central mass.
bool HeliocentricState()
{
    const int16_t n = Main.Nobj;
    if (!ElemToPos())
        return false;
    const bool moon = n == 11;
    const int16_t mode = Main.kodMoon, bary = Main.kodBary;
    const int32_t centre = Main.Ncentr;
    Main.kodMoon = moon ? 1 : 0;
    if (moon)
        Main.kodBary = 1;
    const bool ok = ElemToVel();
    Main.kodMoon = mode;
    Main.kodBary = bary;
    Main.Ncentr = centre;
    if (ok && moon) {
        Main.X[n] += Main.X[3];
        Main.Y[n] += Main.Y[3];
        Main.Z[n] += Main.Z[3];
        Main.VX[n] += Main.VX[3];
        Main.VY[n] += Main.VY[3];
        Main.VZ[n] += Main.VZ[3];
    }
    return ok;
}

}  // namespace

Form11::Form11()
{
    setObjectName("Form11");
    setWindowTitle(QStringLiteral(
        "Компоненты аберрации (обратный отсчет в эклиптических координатах)   Orvane7m         форма 11"));
    setFixedSize(1200, 700);

    auto button = [this](const QString& name, const QString& caption, int x, int y, int w, int h = 26) {
        return placed(new QPushButton(caption, this), name, x, y, w, h);
    };
    const PlaceBox box{this, kBox};
    // An output box keeps its own name as its text until it is first written.
    auto out = [&box](const QString& name, int x, int y, int w) { return box(name, name, x, y, w); };
    const PlaceLabel label{this, kBox};
    const PlaceCheck check{this, kBox};

    // Picture and its settings (left).
    Picture1 = placed(new PictureBox(this, 505, 505), "Picture1", 8, 8, 505, 505);
    Picture1->BackColor = RGB(255, 255, 225);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 8, 518, 505, 18);
    HScroll1->setRange(1, 10000);
    HScroll1->setSingleStep(100);
    HScroll1->setPageStep(10);
    HScroll1->setValue(200);
    Label23 = placed(new QLabel(QStringLiteral("Масштаб = 20 млн. км./ см"), this), "Label23", 8, 538, 505, kBox);
    auto* plane = placed(new QGroupBox(this), QString(), 8, 564, 200, 52);
    placed(new QLabel(QStringLiteral("плоскость"), plane), QString(), 8, 4, 120, 20);
    Option1 = placed(new QRadioButton(QStringLiteral("XY"), plane), "Option1", 8, 26, 80, 20);
    Option2 = placed(new QRadioButton(QStringLiteral("XZ"), plane), "Option2", 100, 26, 80, 20);
    Option1->setChecked(true);
    auto* mode = placed(new QGroupBox(this), QString(), 216, 564, 297, 76);
    Option3 = placed(new QRadioButton(QStringLiteral("построения"), mode), "Option3", 8, 4, 280, 20);
    Option4 = placed(new QRadioButton(QStringLiteral("развертка"), mode), "Option4", 8, 27, 280, 20);
    Option5 = placed(new QRadioButton(QStringLiteral("фазовая плоскость"), mode), "Option5", 8, 50, 280, 20);
    Option3->setChecked(true);
    label(QStringLiteral("MT, лет/см "), 8, 622, 84);
    Text7 = box("Text7", QStringLiteral("0,25"), 92, 622, 60);
    label(QStringLiteral("MAlfa, град/см"), 8, 648, 100);
    Text8 = box("Text8", QStringLiteral("0,5"), 108, 648, 60);
    Command2 = button("Command2", QStringLiteral("Очистить"), 216, 646, 140);
    Command4 = button("Command4", QStringLiteral("Закрыть форму"), 373, 646, 140);

    // The Earth and the object (right).
    const int x0 = 526;
    Command1 = button("Command1", QStringLiteral("Найти параметры Земли и объекта наблюдения "), x0, 8, 360);
    Check2 = check("Check2", QStringLiteral("по теории New0 для"), x0, 40, 170);
    // The day runs to millions of days in a sweep backwards: room for the sign, four digits and the exponent.
    Text23 = box("Text23", QStringLiteral("1,5"), x0 + 174, 40, 84);
    Text33 = box("Text33", QStringLiteral("1"), x0 + 262, 40, 34);
    Text43 = box("Text43", QStringLiteral("2000"), x0 + 300, 40, 56);
    label(QStringLiteral("GelioL3"), x0 + 368, 40, 54);
    Text1 = box("Text1", QStringLiteral("270"), x0 + 422, 40, 100);
    label(QStringLiteral("GelioLpl"), x0 + 528, 40, 58);
    Text2 = box("Text2", QStringLiteral("90"), x0 + 586, 40, 80);
    const char* const names[11] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс",  "Юпитер",
                                   "Сатурн", "Уран",     "Нептун", "Плутон", "Звезда"};
    for (int i = 0; i <= 10; ++i) {
        const int col = i % 6, row = i / 6;
        Check1[i] = check(QStringLiteral("Check1(%1)").arg(i), QString::fromUtf8(names[i]), x0 + col * 111,
                          68 + row * 22, 108);
    }
    Check1[2]->setChecked(true);
    Check1[3]->setEnabled(false);

    struct Row {
        const char* caption;
        QLineEdit** a;
        QLineEdit** b;
        QLineEdit** c;
        const char *na, *nb, *nc;
        const char *ta, *tb, *tc;  // defaults; nullptr: an output box
    };
    const Row rows[] = {
        {"X3  Y3  Z3", &Text11, &Text13, &Text15, "Text11", "Text13", "Text15", nullptr, nullptr, nullptr},
        {"VX3  VY3  VZ3", &Text17, &Text19, &Text21, "Text17", "Text19", "Text21", nullptr, nullptr, nullptr},
        {"Xpl  Ypl  Zpl", &Text12, &Text14, &Text16, "Text12", "Text14", "Text16", "0", "0", "999888777"},
        {"VXpl  VYpl  VZpl", &Text18, &Text20, &Text22, "Text18", "Text20", "Text22", "0", "0", "0"},
    };
    int y = 116;
    for (const Row& r : rows) {
        label(QString::fromUtf8(r.caption), x0, y, 120);
        auto make = [&](QLineEdit** w, const char* name, const char* text, int x) {
            *w = text ? box(name, QString::fromUtf8(text), x, y, 176) : out(name, x, y, 176);
        };
        make(r.a, r.na, r.ta, x0 + 124);
        make(r.b, r.nb, r.tb, x0 + 304);
        make(r.c, r.nc, r.tc, x0 + 484);
        y += 24;
    }
    label(QStringLiteral("координаты в тыс.км, скорости в км/с"), x0, y, 400);
    y += 26;
    label(QStringLiteral("скорость света уменьшить в "), x0, y, 190);
    Text6 = box("Text6", QStringLiteral("1000"), x0 + 190, y, 60);
    label(QStringLiteral("раз"), x0 + 254, y, 30);
    label(QStringLiteral("S"), x0 + 290, y, 14);
    Text30 = out("Text30", x0 + 306, y, 130);
    label(QStringLiteral("T=S/Vsv, с"), x0 + 442, y, 74);
    Text31 = out("Text31", x0 + 516, y, 150);
    y += 26;
    label(QStringLiteral("GeoL, град"), x0 + 184, y, 170);
    label(QStringLiteral("GeoB, град"), x0 + 364, y, 170);
    y += 20;
    label(QStringLiteral("Реальные  L и  B"), x0, y, 180);
    Text37 = out("Text37", x0 + 184, y, 176);
    Text47 = out("Text47", x0 + 364, y, 176);
    y += 30;

    // The iteration.
    label(QStringLiteral("VXsys"), x0, y, 44);
    Text3 = box("Text3", QStringLiteral("0"), x0 + 46, y, 100);
    label(QStringLiteral("VYsys"), x0 + 156, y, 44);
    Text4 = box("Text4", QStringLiteral("0"), x0 + 202, y, 100);
    label(QStringLiteral("VZsys"), x0 + 312, y, 44);
    Text5 = box("Text5", QStringLiteral("0"), x0 + 358, y, 100);
    y += 28;
    Command3 = placed(new WrapButton(QStringLiteral("Расчет наблюдаемых координат планеты в движущейся Солнечной "
                                                    "системе (одна итерация) при заданной скорости Солнечной системы"),
                                     this),
                      "Command3", x0, y, 666, 40);
    y += 46;
    Check7 = check("Check7", QStringLiteral("* cos(B)"), x0, y, 90);
    Check7->setChecked(true);
    label(QStringLiteral("Xpl  Ypl  Zpl"), x0 + 94, y, 112);
    Text24 = out("Text24", x0 + 206, y, 150);
    Text25 = out("Text25", x0 + 360, y, 150);
    Text26 = out("Text26", x0 + 514, y, 152);
    y += 24;
    label(QStringLiteral("VXpl  VYpl  VZpl"), x0 + 94, y, 112);
    Text27 = out("Text27", x0 + 206, y, 150);
    Text28 = out("Text28", x0 + 360, y, 150);
    Text29 = out("Text29", x0 + 514, y, 152);
    y += 28;
    Check3 = check("Check3", QStringLiteral("Аберрация источника Ais"), x0, y, 240);
    Text32 = out("Text32", x0 + 250, y, 200);
    Text42 = out("Text42", x0 + 460, y, 200);
    y += 24;
    Check4 = check("Check4", QStringLiteral("Аберрация приемника Apr"), x0, y, 240);
    Check4->setChecked(true);
    Text34 = out("Text34", x0 + 250, y, 200);
    Text44 = out("Text44", x0 + 460, y, 200);
    y += 24;
    Check5 = check("Check5", QStringLiteral("Суммарная аберрация As"), x0, y, 240);
    Text35 = out("Text35", x0 + 250, y, 200);
    Text45 = out("Text45", x0 + 460, y, 200);
    y += 24;
    label(QStringLiteral("Наблюдаемые  L и  B"), x0, y, 240);
    Text36 = out("Text36", x0 + 250, y, 200);
    Text46 = out("Text46", x0 + 460, y, 200);
    y += 30;
    Check6 = check("Check6", QStringLiteral("+abs"), x0, y, 70);
    label(QStringLiteral("сделано итераций"), x0 + 90, y, 130);
    Text10 = out("Text10", x0 + 222, y, 80);
    y += 30;
    Text9 = box("Text9", QStringLiteral("0,01"), x0, y, 70);
    label(QStringLiteral("дня"), x0 + 74, y, 30);
    Command5 = button("Command5", QStringLiteral("С шагом"), x0 + 110, y - 2, 100);
    Command9 = button("Command9", QStringLiteral("+1шаг"), x0 + 216, y - 2, 100);
    Command6 = button("Command6", QStringLiteral("Stop"), x0 + 322, y - 2, 100);
    Command7 = button("Command7", QStringLiteral("Продолжить"), x0 + 428, y - 2, 120);
    Command8 = button("Command8", QStringLiteral("JD=JD0"), x0 + 554, y - 2, 112);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
}

void Form11::Form_Load()
{
    Picture1->Cls();
    Picture1->Scale(-10, 10, 10, -10);
}

void Form11::Form_Activate()
{
    Main.Masht = HScroll1->value() * 1e8;
    Main.kodKal = 0;
    Main.Hday = 0;
    AberrDrawGrid();
}

void Form11::Form_Unload()
{
    // Closing the window ends its stepping at the next step.
    closing_ = true;
}

bool Form11::XY() const { return Option1->isChecked(); }

void Form11::HScroll1_Change()
{
    Label23->setText(QStringLiteral("Масштаб = ") + NumTextQ(HScroll1->value() / 10.0) + QStringLiteral(" млн.км/см"));
    Main.Masht = HScroll1->value() * 1e8;
    AberrDrawGrid();
    AberrDrawBodies();
}

void Form11::AberrDrawGrid()
{
    const QColor grey = RGB(200, 200, 200);
    for (int i = -10; i <= 10; ++i) {
        Picture1->Line(-10, i, 10, i, grey);
        Picture1->Line(i, -10, i, 10, grey);
    }
    const QColor green = RGB(0, 255, 0);
    Picture1->Line(-10, 0, 10, 0, green);
    Picture1->Line(0, 10, 0, -10, green);
}

void Form11::AberrDrawBodies()
{
    if (!found_)
        return;  // no object yet
    const int N = it_.N;
    const double m = Main.Masht;
    auto b = [this](int i) { return XY() ? Main.Y[i] : Main.Z[i]; };
    if (XY()) {
        Picture1->Circle(Main.X[0] / m, Main.Y[0] / m, Main.R0sr[3] / m, RGB(0, 0, 255));
        if (N <= 9)
            Picture1->Circle(Main.X[0] / m, Main.Y[0] / m, Main.R0sr[N] / m, RGB(255, 0, 0));
    }
    Picture1->Circle(Main.X[3] / m, b(3) / m, 0.15, RGB(0, 0, 255));
    Picture1->Circle(Main.X[N] / m, b(N) / m, 0.15, RGB(255, 0, 0));
}

// The construction of "Найти параметры": lines through the Earth, the line of sight and the two
// velocity arrows.
void Form11::DrawConstruction()
{
    const int N = it_.N;
    const double m = Main.Masht;
    const bool xy = XY();
    const double ea = Main.X[3] / m, eb = (xy ? Main.Y[3] : Main.Z[3]) / m;
    const double oa = Main.X[N] / m, ob = (xy ? Main.Y[N] : Main.Z[N]) / m;
    const QColor blue = RGB(0, 0, 255), dark = RGB(1, 0, 0);
    Picture1->Line(ea, 10, ea, -10, blue);
    Picture1->Line(10, eb, -10, eb, blue);
    Picture1->Line(ea, eb, oa, ob, dark);
    const double evb = xy ? Main.VY0[3] : Main.VZ0[3];
    Picture1->Line(ea, eb, ea + Main.VX0[3] / 10000, eb + evb / 10000, dark);
    const double ovb = xy ? Main.VY0[N] : Main.VZ0[N];
    Picture1->Line(oa, ob, oa + Main.VX0[N] / 10000, ob + ovb / 10000, dark);
}

// "Найти параметры Земли и объекта наблюдения ". False when the operation stopped on a failure.
bool Form11::Command1_Click()
{
    double mt = 0, malfa = 0, n = 0;
    if (!ParseNumber(Text7->text(), mt) || !ParseNumber(Text8->text(), malfa) || !ParseNumber(Text6->text(), n) ||
        n == 0) {
        BadData();
        return false;
    }
    Main.MT = mt;
    Main.MAlfa = malfa;
    iterations_ = 0;
    const double cPrime = Main.Vsv / n;

    // The object: the highest ticked box.
    int count = 0;
    for (int i = 0; i <= 10; ++i) {
        if (Check1[i]->isChecked()) {
            ++count;
            Main.Nvyb = i;
        }
    }
    if (count > 1) {
        Main.kodStop = 1;
        MsgBox(QStringLiteral("Должен быть отмечен только 1 объект"), kTitle);
        return false;
    }
    // With no box ticked the body selected last elsewhere is the object: the Sun, a planet, a star or the
    // Moon.
    if (Main.Nvyb < 0 || Main.Nvyb > 11 || Main.Nvyb == 3) {
        BadData();
        return false;
    }
    const int N = Main.Nvyb;

    // The date, as typed (no ET-UT).
    int32_t god = 0, mes = 0;
    double den = 0;
    if (!ReadWhole(Text33->text(), mes, kMonthBox, kTitle))
        return false;
    if (!ReadWhole(Text43->text(), god, kYear, kTitle))
        return false;
    if (!ParseNumber(Text23->text(), den)) {
        BadData();
        return false;
    }
    // A day box that still shows the day the stepping wrote holds that day, carried in full.
    if (Text23->text() == Full(day_.last))
        den = day_.last;
    Main.God = god;
    Main.Mes = mes;
    Main.Den = den;
    Main.ErrDate = 0;
    const double jd = DateToJD(Main.Den, Main.Mes, Main.God);
    if (Main.ErrDate == 1)
        return false;  // the date routine showed its message
    Main.JD = jd;

    MassNew0();
    const double ugol = Main.kUgol, turn = 2 * Main.Pi;

    // The Earth.
    Main.Nobj = 3;
    ElemNew0();
    if (!Check2->isChecked()) {
        double l = 0;
        if (!ParseNumber(Text1->text(), l)) {
            BadData();
            return false;
        }
        Main.AlfaL[3] = l / ugol;
    }
    Main.Msr[3] = turn * Frac(Main.AlfaL[3] / turn);
    if (Check2->isChecked())
        Text1->setText(Full(Main.Msr[3] * ugol));
    Main.Nobj = 3;
    if (!HeliocentricState()) {
        BadData();
        return false;
    }
    const double mk = Main.MK;
    Text11->setText(Full(Main.X[3] / mk));
    Text13->setText(Full(Main.Y[3] / mk));
    Text15->setText(Full(Main.Z[3] / mk));
    Text17->setText(KmS(Main.VX[3]));
    Text19->setText(KmS(Main.VY[3]));
    Text21->setText(KmS(Main.VZ[3]));

    // The Sun at the origin and at rest.
    Main.X[0] = Main.Y[0] = Main.Z[0] = 0;
    Main.VX[0] = Main.VY[0] = Main.VZ[0] = 0;

    // The object.
    Main.Nobj = static_cast<int16_t>(N);
    if (N == 10) {
        double p[6];
        QLineEdit* boxes[6] = {Text12, Text14, Text16, Text18, Text20, Text22};
        for (int i = 0; i < 6; ++i) {
            if (!ParseNumber(boxes[i]->text(), p[i])) {
                BadData();
                return false;
            }
        }
        Main.X[10] = p[0] * mk;
        Main.Y[10] = p[1] * mk;
        Main.Z[10] = p[2] * mk;
        Main.VX[10] = p[3] * 1000;
        Main.VY[10] = p[4] * 1000;
        Main.VZ[10] = p[5] * 1000;
    } else {
        if (N != 0) {
            ElemNew0();
            if (!Check2->isChecked()) {
                double l = 0;
                if (!ParseNumber(Text2->text(), l)) {
                    BadData();
                    return false;
                }
                Main.AlfaL[N] = l / ugol;
            }
            Main.Msr[N] = turn * Frac(Main.AlfaL[N] / turn);
            if (Check2->isChecked())
                Text2->setText(Full(Main.Msr[N] * ugol));
            Main.Nobj = static_cast<int16_t>(N);
            if (!HeliocentricState()) {
                BadData();
                return false;
            }
        }
        Text12->setText(Full(Main.X[N] / mk));
        Text14->setText(Full(Main.Y[N] / mk));
        Text16->setText(Full(Main.Z[N] / mk));
        Text18->setText(KmS(Main.VX[N]));
        Text20->setText(KmS(Main.VY[N]));
        Text22->setText(KmS(Main.VZ[N]));
    }

    // The real states become the initial data of the iteration.
    for (int i : {3, N}) {
        Main.X0[i] = Main.X[i];
        Main.Y0[i] = Main.Y[i];
        Main.Z0[i] = Main.Z[i];
        Main.VX0[i] = Main.VX[i];
        Main.VY0[i] = Main.VY[i];
        Main.VZ0[i] = Main.VZ[i];
    }

    // The real direction, distance and light time.
    if (!CheckedRelPos(3, N)) {
        BadData();
        return false;
    }
    it_ = AberrIteration{};
    it_.N = N;
    it_.Lreal = Main.LongRel[N];
    it_.Breal = Main.BetRel;
    it_.cPrime = cPrime;
    it_.T = Main.Rrel / cPrime;
    cPrime_ = cPrime;
    Main.Tik(3, N) = it_.T;
    found_ = true;
    Text37->setText(Full(it_.Lreal));
    Text47->setText(Shown(it_.Breal));
    Text30->setText(Full(Main.Rrel / mk));
    Text31->setText(Full(it_.T));

    if (Option3->isChecked()) {
        if (N != 10)
            AberrDrawBodies();
        DrawConstruction();
    }
    return true;
}

void Form11::Command2_Click()
{
    Picture1->Cls();
    AberrDrawGrid();
}

void Form11::Command3_Click() { Iterate(); }

// One iteration. False when it failed (its message shown).
bool Form11::Iterate()
{
    // What is missing or typed wrong is told as such; "Ошибка при расчете" is left to an iteration that fails.
    if (!found_) {
        // No object and light time yet: the set-up is asked for.
        MsgBox(QStringLiteral("Найдите параметры Земли и объекта наблюдения"), kTitle);
        return false;
    }
    double vs[3];
    if (!ParseNumber(Text3->text(), vs[0]) || !ParseNumber(Text4->text(), vs[1]) || !ParseNumber(Text5->text(), vs[2])) {
        BadData();
        return false;
    }
    it_.Vs = {vs[0], vs[1], vs[2]};
    it_.cosB = Check7->isChecked();
    const bool sweep = Option4->isChecked(), phase = Option5->isChecked();
    if ((sweep || phase) && (Main.MAlfa == 0 || (sweep && Main.MT == 0) || Main.Masht == 0)) {
        BadData();  // a plot scale of zero
        return false;
    }
    if (!AberrIterate(it_)) {
        BadIteration();
        return false;
    }
    const double mk = Main.MK;
    Text24->setText(Full(it_.Ps[0] / mk));
    Text25->setText(Full(it_.Ps[1] / mk));
    Text26->setText(Full(it_.Ps[2] / mk));
    Text27->setText(Full(it_.VN[0] / 1000));
    Text28->setText(Full(it_.VN[1] / 1000));
    Text29->setText(Full(it_.VN[2] / 1000));
    Text30->setText(Full(it_.Sprime / mk));
    Text31->setText(Full(it_.T));
    Text32->setText(Shown(it_.AisL));
    Text42->setText(Shown(it_.AisB));
    Text34->setText(Shown(it_.AprL));
    Text44->setText(Shown(it_.AprB));
    Text35->setText(Shown(it_.AsL));
    Text45->setText(Shown(it_.AsB));
    Text36->setText(Shown(it_.Lreal + it_.AsL));
    Text46->setText(Shown(it_.Breal + it_.AsB));

    const int shade = static_cast<int>(CInt(100.0 / (4 * iterations_ + 1)));
    DrawIterationPlots(shade);
    ++iterations_;
    Text10->setText(QString::number(iterations_));
    return true;
}

// The construction, the sweep, the phase plane and the position inset of one iteration.
void Form11::DrawIterationPlots(int s)
{
    const int N = it_.N;
    const double m = Main.Masht;
    const bool xy = XY();
    auto A = [m](const std::array<double, 3>& p) { return p[0] / m; };
    auto B = [m, xy](const std::array<double, 3>& p) { return (xy ? p[1] : p[2]) / m; };
    const std::array<double, 3> pE{Main.X[3], Main.Y[3], Main.Z[3]};
    const std::array<double, 3> p0N{Main.X0[N], Main.Y0[N], Main.Z0[N]};

    if (Option3->isChecked()) {
        // First part: the retarded source, the line to it and the system's velocity.
        Picture1->Circle(A(it_.Ps), B(it_.Ps), 0.15, RGB(255, 0, 0));
        Picture1->Line(A(pE), B(pE), A(it_.Ps), B(it_.Ps), RGB(155 + s, 0, 0));
        const double sa = Main.X0[0] / m, sb = (xy ? Main.Y0[0] : Main.Z0[0]) / m;
        const double va = it_.Vs[0] + Main.VX0[0], vb = xy ? it_.Vs[1] + Main.VY0[0] : it_.Vs[2] + Main.VZ0[0];
        Picture1->Line(sa, sb, sa + va / 10000, sb + vb / 10000, RGB(1, 0, 0));
        // Second part: the Earth moved back over the light time.
        Picture1->Circle(A(it_.Ps), B(it_.Ps), 0.15, RGB(255, 0, 0));
        Picture1->Circle(A(it_.P13), B(it_.P13), 0.15, RGB(0, 0, 255));
        Picture1->Line(A(it_.P13), B(it_.P13), A(it_.Ps), B(it_.Ps), RGB(0, 0, 155 + s));
        // Third part: the apparent source and the line of sight beyond it.
        Picture1->Circle(A(it_.Pa), B(it_.Pa), 0.15, RGB(0, 150, 0));
        Picture1->Line(A(pE), B(pE), A(it_.Pa), B(it_.Pa), RGB(0, 125 + s, 0));
        const std::array<double, 3> beyond{2 * it_.Pa[0] - pE[0], 2 * it_.Pa[1] - pE[1], 2 * it_.Pa[2] - pE[2]};
        Picture1->Line(A(beyond), B(beyond), A(it_.Pa), B(it_.Pa), RGB(0, 125 + s, 0));
        return;
    }

    const double comps[3] = {xy ? it_.AisL : it_.AisB, xy ? it_.AprL : it_.AprB, xy ? it_.AsL : it_.AsB};
    const bool ticked[3] = {Check3->isChecked(), Check4->isChecked(), Check5->isChecked()};
    const QColor colours[3] = {RGB(250, 0, 0), RGB(0, 0, 250), RGB(0, 250, 0)};
    if (Option4->isChecked()) {
        const double t = (Main.JD - jd0_) / 365.25 / Main.MT - 10;
        for (int i = 0; i < 3; ++i)
            if (ticked[i])
                Picture1->Circle(t, comps[i] / Main.MAlfa, 0.01, colours[i]);
    } else if (Option5->isChecked()) {
        // The Earth's heliocentric longitude.
        const double dx = Main.X[3] - Main.X[0], dy = Main.Y[3] - Main.Y[0];
        const double lamE = (dx == 0 && dy == 0) ? 0 : std::atan2(dy, dx);
        for (int i = 0; i < 3; ++i) {
            if (!ticked[i])
                continue;
            const double a = Check6->isChecked() ? std::fabs(comps[i]) : comps[i];
            Picture1->Circle(std::cos(lamE) * a / Main.MAlfa, std::sin(lamE) * a / Main.MAlfa, 0.01, colours[i]);
        }
    }

    // The position inset at the orbit scale.
    Picture1->Circle(Main.Xsled[3] / m, (xy ? Main.Ysled[3] : Main.Zsled[3]) / m, 0.15, RGB(255, 255, 255));
    Picture1->Circle(A(pE), B(pE), 0.15, RGB(0, 0, 255));
    if (A(it_.Pa) < 20 && B(it_.Pa) < 20) {
        Picture1->Circle(Main.Xsled[N] / m, (xy ? Main.Ysled[N] : Main.Zsled[N]) / m, 0.15, RGB(255, 255, 255));
        Picture1->Circle(A(p0N), B(p0N), 0.15, RGB(255, 0, 0));
    }
    Main.Xsled[3] = pE[0];
    Main.Ysled[3] = pE[1];
    Main.Zsled[3] = pE[2];
    Main.Xsled[N] = p0N[0];
    Main.Ysled[N] = p0N[1];
    Main.Zsled[N] = p0N[2];
}

void Form11::Command4_Click() { forms.unload<Form11>(); }

// One step of the stepping: "Найти параметры", one iteration, then the next date into the boxes.
// False when the step failed and the stepping should end; a next date outside the calendar's years
// (kCalendarYears) ends it with the message naming them, the boxes keeping the date of the step, so that a
// corrected step goes on from it.
bool Form11::OneStep()
{
    if (!ReadStep(dT_))
        return false;
    if (!Command1_Click())
        return false;
    if (!Iterate())
        return false;
    const int32_t god = Main.God, mes = Main.Mes;
    const double den = Main.Den;
    SteppedDate next = day_;
    Main.Den1 = next.Step(den, dT_, 1);
    Main.Mes1 = mes;
    Main.God1 = god;
    Main.ErrDate = 0;
    NormDate(Main.Den1, Main.Mes1, Main.God1);
    if (Main.ErrDate == 1) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7.0"));
        return false;
    }
    Main.Den = next.Roll(std::trunc(Main.Den1) - Main.Nday, 1);
    // A next date beyond the calendar's years is not taken: the boxes keep the date of this step. A year
    // beyond them is not given to the calendar to convert.
    if (!CalendarHoldsYear(Main.God) || !kCalendarYears.Holds(DateToJD(Main.Den, Main.Mes, Main.God))) {
        Main.God = god;
        Main.Mes = mes;
        Main.Den = den;
        MsgBox(QString::fromStdString(kCalendarYears.Message(true)), kTitle);
        return false;
    }
    day_ = next;
    Text43->setText(QString::number(Main.God));
    Text33->setText(QString::number(Main.Mes));
    Text23->setText(Full(Main.Den));
    return true;
}

// The date step, read before every step: a number that moves the date in the boxes (as "Найти параметры"
// reads it) and keeps it a date of the calendar. False, with the window's message, when it cannot work, and
// with the message naming the calendar's years when the date in the boxes lies outside them.
bool Form11::ReadStep(double& step)
{
    double value = 0, den = 0;
    int32_t god = 0, mes = 0;
    if (!ReadWhole(Text33->text(), mes, kMonthBox, kTitle))
        return false;
    if (!ReadWhole(Text43->text(), god, kYear, kTitle))
        return false;
    if (!ParseNumber(Text9->text(), value) || !ParseNumber(Text23->text(), den)) {
        BadData();
        return false;
    }
    if (Text23->text() == Full(day_.last))
        den = day_.last;
    Main.ErrDate = 0;
    const double jd = DateToJD(den, mes, god);
    if (Main.ErrDate == 1)
        return false;  // the date routine showed its message
    if (!kCalendarYears.Holds(jd)) {
        MsgBox(QString::fromStdString(kCalendarYears.Message(false)), kTitle);
        return false;
    }
    constexpr double kDaysPerDay = 1;
    if (!StepMovesDate(den, jd, value, kDaysPerDay)) {
        BadData();
        return false;
    }
    step = value;
    return true;
}

void Form11::SteppingLoop()
{
    running_ = true;
    for (;;) {
        if (!OneStep())
            break;
        if (Main.kodStop == 1)
            break;
        if (!DoEvents() || closing_)
            break;
    }
    running_ = false;
}

// "С шагом": stepping from the typed date.
void Form11::Command5_Click()
{
    if (running_)
        return;  // the stepping already runs
    double step = 0, den = 0;
    int32_t god = 0, mes = 0;
    if (!ReadWhole(Text33->text(), mes, kMonthBox, kTitle))
        return;
    if (!ReadWhole(Text43->text(), god, kYear, kTitle))
        return;
    if (!ParseNumber(Text9->text(), step) || !ParseNumber(Text23->text(), den)) {
        BadData();
        return;
    }
    if (!ReadStep(step))
        return;
    Main.kodStop = 0;
    Check2->setChecked(true);
    Main.ErrDate = 0;
    const double jd = DateToJD(den, mes, god);
    if (Main.ErrDate == 1)
        return;
    dT_ = step;
    jd0_ = jd;
    god0_ = god;
    mes0_ = mes;
    den0_ = den;
    started_ = true;
    SteppingLoop();
}

void Form11::Command6_Click() { Main.kodStop = 1; }

// "Продолжить": the stepping goes on with the start date it had (each step reads the step box).
void Form11::Command7_Click()
{
    if (running_ || !started_)
        return;  // the stepping runs, or never started
    Main.kodStop = 0;
    SteppingLoop();
}

// "JD=JD0": the start date back into the date boxes.
void Form11::Command8_Click()
{
    Text43->setText(QString::number(god0_));
    Text33->setText(QString::number(mes0_));
    Text23->setText(Full(den0_));
}

// "+1шаг".
void Form11::Command9_Click() { OneStep(); }
