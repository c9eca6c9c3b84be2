/*
 * Resolves speeds with directions into X, Y and Z components, adds and draws them, and separately
 * gives the model's bodies a common extra velocity. The table kRows ties each row's widgets,
 * defaults and colour together; the constructor, Form_Load and Command2_Click all walk it. The
 * computed sum goes to Main.VXsum, VYsum and VZsum and is not carried into Text1 to Text3, from
 * which Command1_Click takes the system velocity. Both of these handlers check their whole input
 * before they change anything in Main.
 */
#include "initial_data/Form4.h"

#include "core/main_state.h"
#include "initial_data/Form1.h"
#include "platform/clock.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <cmath>
#include <iterator>

namespace {

// Pointers to members let a constant table name widgets that do not exist until a Form4 is built;
// this->*row.v then reaches the box of that window. The initialisers in kRows are positional, so a
// field added here shifts them.
struct Row {
    QCheckBox* Form4::*check;
    const char* caption;
    bool ticked;
    QLineEdit* Form4::*v;
    QLineEdit* Form4::*alfa;
    QLineEdit* Form4::*betta;
    QRadioButton* Form4::*plus;
    QRadioButton* Form4::*minus;
    QLineEdit* Form4::*vx;
    QLineEdit* Form4::*vy;
    QLineEdit* Form4::*vz;
    double V, Alfa, Betta;
    int r, g, b;
};

const Row kRows[5] = {
    {&Form4::Check1, "Vsol относительно местной группы звезд MGZ (красные линии)", true, &Form4::Text4, &Form4::Text5,
     &Form4::Text6, &Form4::Option1, &Form4::Option2, &Form4::Text7, &Form4::Text8, &Form4::Text9, 19.4, 270, 53, 200, 0, 0},
    {&Form4::Check2, "MGZ относительно центра нашей галактики CG (алые линии)", true, &Form4::Text10, &Form4::Text11,
     &Form4::Text12, &Form4::Option3, &Form4::Option4, &Form4::Text13, &Form4::Text14, &Form4::Text15, 225, 347, 60, 250, 0, 0},
    {&Form4::Check3, "CG относительно местной группы галактик MGG (синие линии)", false, &Form4::Text16, &Form4::Text17,
     &Form4::Text18, &Form4::Option5, &Form4::Option6, &Form4::Text19, &Form4::Text20, &Form4::Text21, 105, 28, 33, 0, 0, 250},
    {&Form4::Check4, "MGG относительно реликтового излучения (голубые линии)", false, &Form4::Text22, &Form4::Text23,
     &Form4::Text24, &Form4::Option7, &Form4::Option8, &Form4::Text25, &Form4::Text26, &Form4::Text27, 635, 172, -31, 255, 0, 250},
    {&Form4::Check5, "CG относительно реликтового излучения (зеленые линии)", true, &Form4::Text28, &Form4::Text29,
     &Form4::Text30, &Form4::Option9, &Form4::Option10, &Form4::Text31, &Form4::Text32, &Form4::Text33, 552, 169, -30, 0, 230, 0},
};

void WrongInput() { MsgBox(QStringLiteral("Введите правильно данные"), QStringLiteral("Orvane7")); }

// A motion of speed v towards the longitude alfa and latitude betta (degrees), with its sign.
void Decompose(double v, double alfa, double betta, double sign, double& vx, double& vy, double& vz)
{
    const double a = alfa / Main.kUgol, b = betta / Main.kUgol;
    // With v = 19.4, alfa = 270, betta = 53 and sign 1, vz is about 15.49, vx about 0 and vy about
    // -11.68.
    vz = sign * v * std::sin(b);
    vx = sign * v * std::cos(b) * std::cos(a);
    vy = sign * v * std::cos(b) * std::sin(a);
}

constexpr int kBox = 22;

}  // namespace

Form4::Form4()
{
    setObjectName("Form4");
    setWindowTitle(QStringLiteral("Скорости Солнечной системы       Orvane7m    -  форма 4"));
    setFixedSize(1050, 500);

    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};

    label(QStringLiteral("Скорости в км/с,   углы в градусах"), 8, 4, 300);
    const int cols[8] = {8, 78, 148, 218, 262, 312, 412, 512};
    const char* const heads[8] = {"V", "Alfa", "Betta", "", "", "VX", "VY", "VZ"};
    for (int k = 0; k < 8; ++k)
        if (*heads[k])
            label(QString::fromLatin1(heads[k]), cols[k], 26, 60);

    // Object names, matched to kRows by row and to its widgets by position: 0 the check box, 1 to
    // 3 the inputs, 4 and 5 the signs, 6 to 8 the components. Reordering kRows means reordering
    // these too.
    static const char* const names[5][10] = {
        {"Check1", "Text4", "Text5", "Text6", "Option1", "Option2", "Text7", "Text8", "Text9", nullptr},
        {"Check2", "Text10", "Text11", "Text12", "Option3", "Option4", "Text13", "Text14", "Text15", nullptr},
        {"Check3", "Text16", "Text17", "Text18", "Option5", "Option6", "Text19", "Text20", "Text21", nullptr},
        {"Check4", "Text22", "Text23", "Text24", "Option7", "Option8", "Text25", "Text26", "Text27", nullptr},
        {"Check5", "Text28", "Text29", "Text30", "Option9", "Option10", "Text31", "Text32", "Text33", nullptr}};
    for (int r = 0; r < 5; ++r) {
        const Row& row = kRows[r];
        const int y = 48 + r * 52;
        QCheckBox* c = placed(new QCheckBox(QString::fromUtf8(row.caption), this), names[r][0], 8, y, 600, kBox);
        // The tick and the "+" sign get their defaults only here; Form_Load rewrites the numbers
        // and leaves both alone.
        c->setChecked(row.ticked);
        this->*row.check = c;
        this->*row.v = box(names[r][1], cols[0], y + 24, 64);
        this->*row.alfa = box(names[r][2], cols[1], y + 24, 64);
        this->*row.betta = box(names[r][3], cols[2], y + 24, 64);
        this->*row.plus = placed(new QRadioButton(QStringLiteral("+"), this), names[r][4], cols[3], y + 24, 42, kBox);
        this->*row.minus = placed(new QRadioButton(QStringLiteral("--"), this), names[r][5], cols[4], y + 24, 46, kBox);
        // Radio buttons under one parent exclude each other by default, so without a group for
        // each row all ten would allow a single choice between them.
        auto* signs = new QButtonGroup(this);
        signs->addButton(this->*row.plus);
        signs->addButton(this->*row.minus);
        (this->*row.plus)->setChecked(true);
        this->*row.vx = box(names[r][6], cols[5], y + 24, 96);
        this->*row.vy = box(names[r][7], cols[6], y + 24, 96);
        this->*row.vz = box(names[r][8], cols[7], y + 24, 96);
    }

    // First line below the five rows: 48 + 260 + 4 = 312. The 5 has to follow the number of rows
    // in kRows.
    const int y = 48 + 5 * 52 + 4;
    label(QStringLiteral("VXsum"), cols[5], y, 96);
    label(QStringLiteral("VYsum"), cols[6], y, 96);
    label(QStringLiteral("VZsum"), cols[7], y, 96);
    Text34 = box("Text34", cols[5], y + 22, 96);
    Text35 = box("Text35", cols[6], y + 22, 96);
    Text36 = box("Text36", cols[7], y + 22, 96);
    label(QStringLiteral("MV, (км/с)/см"), 8, y + 22, 100);
    Text37 = box("Text37", 110, y + 22, 60);
    Command2 = placed(new QPushButton(QStringLiteral("Разложить по осям отмеченные скорости и просуммировать"), this),
                      "Command2", 8, y + 54, 600, 28);

    label(QStringLiteral("VXsys"), cols[5], y + 90, 96);
    label(QStringLiteral("VYsys"), cols[6], y + 90, 96);
    label(QStringLiteral("VZsys"), cols[7], y + 90, 96);
    Text1 = box("Text1", cols[5], y + 112, 96);
    Text2 = box("Text2", cols[6], y + 112, 96);
    Text3 = box("Text3", cols[7], y + 112, 96);
    Command1 = placed(new QPushButton(QStringLiteral("Задать скорость системе"), this), "Command1", 8, y + 110, 290, 28);

    Picture1 = new PictureBox(this, 420, 420);
    Picture1->setObjectName("Picture1");
    Picture1->move(620, 8);
    Command4 = placed(new QPushButton(QStringLiteral("Очистить рисунок"), this), "Command4", 620, 440, 200, 28);
    Command3 = placed(new QPushButton(QStringLiteral("Закрыть форму"), this), "Command3", 840, 440, 200, 28);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

// Puts the inputs back to the values of kRows and the sums to 0, but does not touch the component
// boxes of the rows. The system velocity comes from Main, so the boxes show the one now stored.
void Form4::Form_Load()
{
    for (const Row& row : kRows) {
        (this->*row.v)->setText(NumTextQ(row.V));
        (this->*row.alfa)->setText(NumTextQ(row.Alfa));
        (this->*row.betta)->setText(NumTextQ(row.Betta));
    }
    for (QLineEdit* b : {Text34, Text35, Text36})
        b->setText(QStringLiteral("0"));
    Text37->setText(QStringLiteral("50"));
    Text1->setText(NumTextQ(Main.VXsys));
    Text2->setText(NumTextQ(Main.VYsys));
    Text3->setText(NumTextQ(Main.VZsys));
    // Ten units each way from the centre, with y growing upwards. DrawGrid and DrawVector work in
    // these units, so the scale must be set before either draws.
    Picture1->Scale(-10, 10, 10, -10);
}

// The grid is drawn from a cleared picture, so activation also wipes vectors drawn earlier, while
// the numbers in the boxes stay.
void Form4::Form_Activate() { DrawGrid(); }

void Form4::Command4_Click() { DrawGrid(); }

void Form4::Command3_Click() { forms.unload<Form4>(); }

// The empty grid: a line at every whole unit, and the axes of the two projections (XZ above, XY below).
void Form4::DrawGrid()
{
    Picture1->Cls();
    const QColor grey = RGB(200, 200, 200);
    for (int k = -10; k <= 10; ++k) {
        Picture1->Line(k, -10, k, 10, grey);
        Picture1->Line(-10, k, 10, k, grey);
    }
    const QColor dark = RGB(160, 160, 160);
    Picture1->Line(-10, 5, 10, 5, dark);
    Picture1->Line(-10, -5, 10, -5, dark);
    Picture1->Line(0, -10, 0, 10, dark);
}

// Draws one velocity twice, as XY from the origin (0, -5) and as XZ from (0, 5). mv is the speed
// per unit of the picture and must not be zero, which Command2_Click checks. At mv = 50 a
// component of 250 along the vertical takes 5 units, enough to reach the picture's edge or its
// middle line.
void Form4::DrawVector(double vx, double vy, double vz, double mv, int r, int g, int b)
{
    Picture1->Line(0, -5, vx / mv, vy / mv - 5, RGB(r, g, b));
    Picture1->Line(0, 5, vx / mv, vz / mv + 5, RGB(r, g, b));
}

// "Разложить по осям отмеченные скорости и просуммировать": the ticked motions along the axes, their sum,
// and the reference motion of the Sun for comparison.
void Form4::Command2_Click()
{
    double mv = 0;
    if (!ParseNumber(Text37->text(), mv) || mv == 0) {
        WrongInput();
        return;
    }
    // Every ticked motion is read and decomposed, and the sum taken, before anything is shown: a speed whose
    // components or sum overflow is refused.
    struct Parts {
        bool ticked = false;
        double vx = 0, vy = 0, vz = 0;
    };
    std::array<Parts, std::size(kRows)> parts;
    double sx = 0, sy = 0, sz = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Row& row = kRows[k];
        // An unticked row is not even parsed: unreadable text in it does not stop the calculation,
        // and its component boxes keep what they showed.
        if (!(this->*row.check)->isChecked())
            continue;
        double v = 0, alfa = 0, betta = 0;
        if (!ParseNumber((this->*row.v)->text(), v) || !ParseNumber((this->*row.alfa)->text(), alfa) ||
            !ParseNumber((this->*row.betta)->text(), betta)) {
            WrongInput();
            return;
        }
        const double sign = (this->*row.minus)->isChecked() ? -1 : 1;
        Parts& p = parts[k];
        p.ticked = true;
        Decompose(v, alfa, betta, sign, p.vx, p.vy, p.vz);
        // Testing the squares catches more than infinite components: a speed of 1e160 resolves
        // into finite numbers, but its square is beyond the range of a double.
        if (!std::isfinite(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz)) {
            WrongInput();
            return;
        }
        sx += p.vx, sy += p.vy, sz += p.vz;
    }
    // Rows that pass singly can still fail together: two speeds of 1e154 in the same direction
    // have finite squares, but their sum squared is about 4e308 and overflows.
    if (!std::isfinite(sx * sx + sy * sy + sz * sz)) {
        WrongInput();
        return;
    }
    // Output starts only now, so refused input leaves boxes, picture and Main as they were. The
    // picture is not cleared first: vectors of earlier presses remain until DrawGrid runs.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const Row& row = kRows[k];
        const Parts& p = parts[k];
        if (!p.ticked)
            continue;
        (this->*row.vx)->setText(NumTextQ(p.vx));
        (this->*row.vy)->setText(NumTextQ(p.vy));
        (this->*row.vz)->setText(NumTextQ(p.vz));
        DrawVector(p.vx, p.vy, p.vz, mv, row.r, row.g, row.b);
    }
    // Stored in km/s like the boxes. With no row ticked the sums are zero, and the reference
    // motion below is still drawn.
    Main.VXsum = sx;
    Main.VYsum = sy;
    Main.VZsum = sz;
    Text34->setText(NumTextQ(sx));
    Text35->setText(NumTextQ(sy));
    Text36->setText(NumTextQ(sz));
    DrawVector(sx, sy, sz, mv, 0, 0, 0);

    double rx = 0, ry = 0, rz = 0;
    // Gives about -358.2, 56.7 and -73.1 km/s. It is drawn and printed for comparison only and
    // enters neither the sum nor Main.
    Decompose(370, 171, -11.4, 1, rx, ry, rz);
    DrawVector(rx, ry, rz, mv, 200, 200, 200);
    Picture1->CurrentX = -9.6;
    Picture1->CurrentY = -8.2;
    Picture1->Print(QStringLiteral("справочно   Vsol=370      Alfa=171      Betta=-11,4   (серые линии)"));
    Picture1->CurrentX = -9.6;
    Picture1->CurrentY = -9.2;
    Picture1->Print(QStringLiteral("VX = ") + RoundTextQ(rx, 3) + QStringLiteral("      VY = ") + RoundTextQ(ry, 3) +
                    QStringLiteral("      VZ = ") + RoundTextQ(rz, 3));
}

// "Задать скорость системе": the system velocity for the model. All three components are read and
// checked before any is stored; then every body starts again from its initial position with its initial
// velocity plus the system velocity, and the startup window shows the initial data.
void Form4::Command1_Click()
{
    MainState& M = Main;
    double v[3] = {};
    // Each value is tested after multiplying by 1000, the step from km/s to m/s used below: 1e306
    // is a finite number, but 1000 times it is not.
    QLineEdit* boxes[3] = {Text1, Text2, Text3};
    for (int k = 0; k < 3; ++k)
        if (!ParseNumber(boxes[k]->text(), v[k]) || !std::isfinite(1000 * v[k])) {
            WrongInput();
            return;
        }
    // The model squares every body's speed (and the startup window shows it rounded to MK): a system velocity
    // whose use overflows there is refused.
    for (int i = 0; i <= M.Nobj_max; ++i) {
        // These are the same sums that the last loop stores, so what is checked is what the bodies
        // receive; change both places together.
        const double vx = 1000 * v[0] + M.VX0[i], vy = 1000 * v[1] + M.VY0[i], vz = 1000 * v[2] + M.VZ0[i];
        if (!std::isfinite(vx * vx + vy * vy + vz * vz)) {
            WrongInput();
            return;
        }
    }
    // Kept in km/s, because Form_Load shows these values without conversion; the factor 1000 is
    // applied only where they are added to a body's velocity.
    M.VXsys = v[0];
    M.VYsys = v[1];
    M.VZsys = v[2];
    // Index Nobj_max is included. The velocity is built from VX0, not from the current VX, so
    // pressing the button twice with 10 in Text1 gives VX0 + 10000 both times, not VX0 + 20000.
    for (int i = 0; i <= M.Nobj_max; ++i) {
        M.X[i] = M.X0[i];
        M.Y[i] = M.Y0[i];
        M.Z[i] = M.Z0[i];
        M.VX[i] = 1000 * M.VXsys + M.VX0[i];
        M.VY[i] = 1000 * M.VYsys + M.VY0[i];
        M.VZ[i] = 1000 * M.VZsys + M.VZ0[i];
    }
    // This Option3 belongs to Form1 and is not the sign button of the same name in this window.
    Form1& f = forms.get<Form1>();
    f.Option3->setChecked(true);
    f.writeText28(TimeText());
}
