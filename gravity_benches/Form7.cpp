/*
 * Tests how two bodies attract each other when gravity travels at a finite speed, one iteration at
 * a time. Command1_Click picks the pair, places it in the shared state Main, works out its Newton
 * values and draws it. Command3_Click then finds each body's trace, runs two force passes, draws
 * the result over the picture and fills the report. It goes ahead only after a set-up that was not
 * refused, and with the speed that set-up used. Positions, forces and picture scales live in Main,
 * while the refusal, the set-up speed and the trace forces belong to the window.
 */
#include "gravity_benches/Form7.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "model/retardations.h"
#include "model/run_setup.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace {

// Control height and picture side, in pixels. The picture spans 20 units each way, so one unit is
// 30 pixels.
constexpr int kBox = 22;
constexpr int kPicture = 600;
// The farthest pixel position (from the picture's corner) that the picture draws at.
constexpr double kMaxPixel = 1e7;
// The set-up's and the iteration's figures are printed in rows 0.8 apart from this height down, in the
// band between the help lines at the top (y 10 to 5) and those at the bottom (y -8 and -9).
constexpr double kFiguresTop = -2.6;
constexpr double kFiguresRow = 0.8;
// Rows count downwards from 0: row 0 lies at -2.6 and row 5, the last one used, at -6.6, still
// above the help line at -8.
double FiguresRow(int row) { return kFiguresTop - kFiguresRow * row; }

QColor BodyColour(int b)
{
    const auto i = std::size_t(b);
    return RGB(Main.ColR[i], Main.ColG[i], Main.ColB[i]);
}

// Degrees rounded to `decimals` decimals, or to four significant digits where those show fewer.
QString Degrees(double radians, int decimals)
{
    return RoundTextQ(radians * Main.kUgol, decimals);
}

// Zero gives 0, so an arrow gets no component along an axis on which the bodies do not differ. NaN
// fails both comparisons and gives 0 as well.
double SignOf0(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

QString Thousands(double metres) { return RoundTextQ(metres / Main.MK, 6); }

}  // namespace

Form7::Form7()
{
    setObjectName("Form7");
    setWindowTitle(QStringLiteral("Тестирование алгоритма учета скорости гравитации    Orvane7m  - форма 7"));
    setFixedSize(1350, 690);

    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox, Qt::AlignRight};
    const PlaceCheck check{this, kBox};
    auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, this), name, x, y, w, 28);
    };
    // Puts a right-aligned caption of width lw at x and its box 4 pixels after it. Alfa1 at 620
    // with a 50 pixel caption has its box at 674.
    auto labelled = [&](const QString& caption, const char* name, int x, int y, int lw, int bw,
                        const QString& text = QString()) {
        label(caption, x, y, lw);
        return box(name, text, x + lw + 4, y, bw);
    };

    Picture1 = placed(new PictureBox(this, kPicture, kPicture), "Picture1", 8, 8, kPicture, kPicture);
    Picture1->BackColor = QApplication::palette().color(QPalette::ToolTipBase);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 8, 616, kPicture, 18);
    // The lower limit of 1 keeps Main.Masht, which the drawing divides by, at 1e8 or more.
    HScroll1->setRange(1, 10000);
    HScroll1->setSingleStep(100);
    HScroll1->setPageStep(10);
    HScroll1->setValue(140);
    // This caption stands until Form_Load calls HScroll1_Change, which writes the scale that the
    // bar really has.
    Label23 = placed(new QLabel(QStringLiteral("Масштаб = 20 млн. км./ см"), this), "Label23", 8, 638, 400, kBox);

    // The pair.
    const char* names[10] = {"Солнце", "Меркурий", "Венера", "Земля", "Марс",
                             "Юпитер", "Сатурн",   "Уран",   "Нептун", "Плутон"};
    // The index of a name is the body's number in the shared arrays, so the order must not change.
    // Boxes go five to a row: body 6 lands in column 1 of the second row, at x 764, y 30.
    for (int b = 0; b < 10; ++b) {
        // Kept in a local variable so that the characters behind constData() outlive the call that
        // uses them.
        const QByteArray object = QStringLiteral("Check1(%1)").arg(b).toLatin1();
        Check1[std::size_t(b)] =
            check(object.constData(), QString::fromUtf8(names[b]), 620 + 144 * (b % 5), 8 + 22 * (b / 5), 140);
    }
    // Two bodies are ticked from the start because the set-up needs a pair.
    Check1[1]->setChecked(true);
    Check1[2]->setChecked(true);

    const int x0 = 620, x1 = 985;
    int y = 56;
    Text1 = labelled(QStringLiteral("Alfa1"), "Text1", x0, y, 50, 70, QStringLiteral("0"));
    Text2 = labelled(QStringLiteral("Alfa2"), "Text2", x0 + 126, y, 50, 70, QStringLiteral("135"));
    Check2 = check("Check2", QStringLiteral("+  координаты и скорости с формы 2"), x0 + 270, y, 300);
    y += 26;
    Text6 = labelled(QStringLiteral("Vgr=Vsv*"), "Text6", x0, y, 70, 90, QStringLiteral("0,001"));
    Text40 = labelled(QStringLiteral("kPgr1="), "Text40", x0 + 170, y, 50, 60, QStringLiteral("1"));
    Text62 = labelled(QStringLiteral("kPgr2="), "Text62", x0 + 290, y, 50, 60, QStringLiteral("1"));
    y += 26;
    Check3 = check("Check3", QStringLiteral("+"), x0, y, 36);
    // The three system velocity boxes start empty here; Form_Load fills them from Main.
    Text3 = labelled(QStringLiteral("VXsys"), "Text3", x0 + 36, y, 46, 80);
    Text4 = labelled(QStringLiteral("VYsys"), "Text4", x0 + 170, y, 46, 80);
    Text5 = labelled(QStringLiteral("VZsys"), "Text5", x0 + 304, y, 46, 80);
    label(QStringLiteral("(км/с)"), x0 + 434, y, 50, Qt::AlignLeft);
    y += 26;
    Text23 = labelled(QStringLiteral("MF, 10^12 Н/см"), "Text23", x0, y, 110, 70, QStringLiteral("1000"));
    Text46 = labelled(QStringLiteral("MV, (км/с)/см"), "Text46", x0 + 190, y, 100, 60, QStringLiteral("10"));
    Frame1 = placed(new QGroupBox(QStringLiteral("рисовать"), this), "Frame1", x0 + 370, y - 4, 150, 42);
    Option1 = placed(new QRadioButton(QStringLiteral("XY"), Frame1), "Option1", 8, 18, 60, 20);
    Option2 = placed(new QRadioButton(QStringLiteral("XZ"), Frame1), "Option2", 76, 18, 60, 20);
    Option1->setChecked(true);
    y += 34;
    Command1 = button("Command1", QStringLiteral("Задать положение 2-х планет"), x0, y, 300);
    Command4 = button("Command4", QStringLiteral("Закрыть форму"), 1200, y, 140);

    // The pair's state.
    y += 36;
    const int sy = y;
    // Each row holds the addresses of two member pointers, and the loop below stores the new boxes
    // through them. A box left out of the table would leave its member unset for the handlers that
    // write to it.
    struct Row { const char* c1; QLineEdit** b1; const char* n1; const char* c2; QLineEdit** b2; const char* n2; };
    const Row rows[] = {{"X1", &Text11, "Text11", "X2", &Text12, "Text12"},
                        {"Y1", &Text13, "Text13", "Y2", &Text14, "Text14"},
                        {"Z1", &Text15, "Text15", "Z2", &Text16, "Text16"},
                        {"VX1", &Text17, "Text17", "VX2", &Text18, "Text18"},
                        {"VY1", &Text19, "Text19", "VY2", &Text20, "Text20"},
                        {"VZ1", &Text21, "Text21", "VZ2", &Text22, "Text22"}};
    for (const Row& r : rows) {
        *r.b1 = labelled(QString::fromLatin1(r.c1), r.n1, x0, y, 34, 140);
        *r.b2 = labelled(QString::fromLatin1(r.c2), r.n2, x0 + 180, y, 34, 140);
        y += 24;
    }
    // Back to the top of the block: the distance, time and force boxes stand to the right of the
    // coordinate rows.
    y = sy;
    Text7 = labelled(QStringLiteral("L12=L21="), "Text7", x1, y, 80, 200);
    y += 24;
    Text8 = labelled(QStringLiteral("T12=T21="), "Text8", x1, y, 80, 200);
    y += 24;
    Text9 = labelled(QStringLiteral("F12=F21"), "Text9", x1, y, 80, 200);
    y += 26;
    Check4 = check("Check4", QStringLiteral("учитывать DX"), x1, y, 130);
    Check4->setChecked(true);
    Check5 = check("Check5", QStringLiteral("учитывать Pgr"), x1 + 140, y, 130);
    y += 24;
    Frame2 = placed(new QGroupBox(QStringLiteral("показать расчет"), this), "Frame2", x1, y, 170, 42);
    Option3 = placed(new QRadioButton(QStringLiteral("F12"), Frame2), "Option3", 8, 18, 60, 20);
    Option4 = placed(new QRadioButton(QStringLiteral("F21"), Frame2), "Option4", 80, 18, 60, 20);
    Option3->setChecked(true);
    Text10 = labelled(QStringLiteral("сделано итераций"), "Text10", x1 + 176, y + 16, 120, 56);

    // The 6 is the number of coordinate rows and 24 their spacing; a row added to the table above
    // needs this line changed too.
    y = sy + 6 * 24 + 6;
    Command3 = button("Command3", QStringLiteral("Сделать 1 итерацию с заданными условиями движения"), x0, y, 720);

    // Traces and their velocities.
    y += 36;
    const int ty = y;
    label(QStringLiteral("след 1"), x0, y, 46);
    Text24 = box("Text24", QString(), x0 + 50, y, 102);
    Text25 = box("Text25", QString(), x0 + 154, y, 102);
    Text26 = box("Text26", QString(), x0 + 258, y, 102);
    y += 24;
    label(QStringLiteral("след 2"), x0, y, 46);
    Text27 = box("Text27", QString(), x0 + 50, y, 102);
    Text28 = box("Text28", QString(), x0 + 154, y, 102);
    Text29 = box("Text29", QString(), x0 + 258, y, 102);
    y = ty;
    // The same row type serves the trace velocities: the left box is for direction 1 to 2, the
    // right one for 2 to 1.
    const Row velocities[] = {{"VXsled12", &Text47, "Text47", "VXsled21", &Text48, "Text48"},
                              {"VYsled12", &Text49, "Text49", "VYsled21", &Text50, "Text50"},
                              {"VZsled12", &Text51, "Text51", "VZsled21", &Text52, "Text52"}};
    for (const Row& r : velocities) {
        *r.b1 = labelled(QString::fromLatin1(r.c1), r.n1, x1, y, 60, 110);
        *r.b2 = labelled(QString::fromLatin1(r.c2), r.n2, x1 + 178, y, 60, 110);
        y += 24;
    }

    // The report of the chosen direction.
    y += 6;
    struct Item { const char* caption; QLineEdit** box; const char* name; };
    const Item report[] = {
        {"dAlfaVXi", &Text31, "Text31"},   {"dAlfaVYi", &Text32, "Text32"},   {"dBettaVZi", &Text33, "Text33"},
        {"dVi", &Text34, "Text34"},        {"dAlfaVXk", &Text35, "Text35"},   {"dAlfaVYk", &Text36, "Text36"},
        {"dBettaVZk", &Text37, "Text37"},  {"dVk", &Text38, "Text38"},        {"Alfa i k", &Text53, "Text53"},
        {"Betta i k", &Text54, "Text54"},  {"L i k", &Text55, "Text55"},      {"T i k", &Text59, "Text59"},
        {"dVk - dVi", &Text60, "Text60"},  {"L12/L21", &Text61, "Text61"},    {"F12/F21", &Text30, "Text30"},
        {"Fs (по следам)", &Text41, "Text41"}, {"Fsum ", &Text42, "Text42"},  {"FXsum", &Text43, "Text43"},
        {"FYsum", &Text44, "Text44"},      {"FZsum", &Text45, "Text45"},      {"FXsum - FXs", &Text56, "Text56"},
        {"FYsum - FYs", &Text57, "Text57"}, {"FZsum - FZs", &Text58, "Text58"}};
    const int ry = y;
    int n = 0;
    for (const Item& it : report) {
        // The report fills columns from top to bottom, eight items each. Item 8, "Alfa i k",
        // therefore starts column 1 at x 860.
        const int col = n / 8, row = n % 8;
        *it.box = labelled(QString::fromUtf8(it.caption), it.name, x0 + 240 * col, ry + 24 * row, 96, 136);
        ++n;
    }

    // Connected after the controls are built, so the setValue call on the bar above does not run
    // HScroll1_Change while the window is still incomplete.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

void Form7::Form_Load()
{
    Text3->setText(NumTextQ(Main.VXsys));
    Text4->setText(NumTextQ(Main.VYsys));
    Text5->setText(NumTextQ(Main.VZsys));
    // Called directly because the bar's value does not change on loading, so no signal would set
    // Main.Masht and the scale caption.
    HScroll1_Change();
    // Clears the picture again, since HScroll1_Change may have drawn a pair left in Main. The help
    // flag must be set after this call, because PairGrid resets it.
    PairGrid();
    helpShown_ = true;
    printHelp();
}

void Form7::printHelp()
{
    // Once PairGrid has wiped the picture the flag is off, and the help stays away until the
    // window is loaded again.
    if (!helpShown_) return;
    const struct {
        double x, y;
        const char* text;
    } help[] = {
        {-8, 10, "при учете давления гравитации используется формула Нурф1 "},
        {-9, 9, "если координаты и скорости для теста берутся с формы2, то они "},
        {-9, 8, "берутся такими как они были при 4-ом обращении метода Рунге-Кутта"},
        {-8, 7, "к системе дифференциальных уравнений Diffur на форме 2"},
        {-9, 6, "при этом ускорения скоростей dVi и dVk берутся как на форме2"},
        {-9, 5, "так и на этой форме7 с предыдущего шага решения на форме 2"},
        {-9, -8, "скорости dVi и dVk это проекции векторов скорости i-го и k-го тел на вектор"},
        {-9, -9, "скорости гравитации при ее распространении от следа i-го тела к k-у телу"},
    };
    // Each line on a box of the background a little wider than its text: what was drawn through it goes, and
    // printing it again gives the same pixels.
    const double margin = 2 * Picture1->ScaleWidth() / Picture1->width();
    // The margin is two pixels expressed in picture units: 2 * 20 / 600, about 0.07.
    for (const auto& h : help) {
        const QString text = QString::fromUtf8(h.text);
        // The height is taken without its sign because the vertical scale runs upwards. The box
        // then reaches from just above h.y down past the foot of the text.
        const double w = Picture1->TextWidth(text), ht = std::fabs(Picture1->TextHeight(text));
        Picture1->LineBox(h.x - margin, h.y + margin, h.x + w + margin, h.y - ht - margin, Picture1->BackColor, true);
        printAt(h.x, h.y, text);
    }
}

// Main.Masht is shared state, so the window takes it from its own bar again whenever it becomes
// active, which keeps the drawing in step with the scale caption.
void Form7::Form_Activate() { Main.Masht = HScroll1->value() * 1e8; }

void Form7::HScroll1_Change()
{
    // One step of the bar is 1e8 m, or 0.1 million km: a value of 200 shows 20 and sets 2e10 m per
    // unit. Dividing by 10.0 keeps the tenth that an integer division would lose.
    Label23->setText(QStringLiteral("Масштаб = ") + NumTextQ(HScroll1->value() / 10.0) + QStringLiteral(" млн.км/см"));
    Main.Masht = HScroll1->value() * 1e8;
    // The new scale wipes the whole picture, and only the bodies and their circles come back.
    // Arrows, traces and printed figures return with the next set-up or iteration.
    PairGrid();
    if (PairValid()) PairBodies();  // what lies beyond the picture is left out
    printHelp();
}

void Form7::PairGrid()
{
    // Cls below erases the help text, so the flag goes off with it.
    helpShown_ = false;
    Picture1->Cls();
    // Puts the origin in the middle with y growing upwards; the coordinates used in the rest of
    // the drawing rely on this scale.
    Picture1->Scale(-10, 10, 10, -10);
    for (int k = -10; k <= 10; ++k) {
        Picture1->Line(k, -10, k, 10, RGB(200, 200, 200));
        Picture1->Line(-10, k, 10, k, RGB(200, 200, 200));
    }
    // The axes come after the grid, otherwise the lighter lines for k = 0 would cover them.
    Picture1->Line(0, -10, 0, 10, RGB(100, 100, 100));
    Picture1->Line(-10, 0, 10, 0, RGB(100, 100, 100));
}

bool Form7::PairBodies()
{
    const double s = Main.Masht;
    const bool xy = Option1->isChecked();
    bool ok = true;
    for (int b : {Main.N1, Main.N2}) {
        const auto i = std::size_t(b);
        // circle() stands before && ok so that it is called for the second body even when the
        // first one could not be drawn.
        ok = circle(Main.X[i] / s, (xy ? Main.Y[i] : Main.Z[i]) / s, 0.15, BodyColour(b)) && ok;
    }
    // The circles of radius R0sr about body 0 belong to the XY view and are left out of XZ.
    if (xy)
        for (int b : {Main.N1, Main.N2})
            ok = circle(Main.X[0] / s, Main.Y[0] / s, Main.R0sr[std::size_t(b)] / s, BodyColour(b)) && ok;
    return ok;
}

// Returns nothing, so a handler can show the message and leave in one statement, return fail().
void Form7::fail() { MsgBox(QString::fromUtf8(kPairFailText), QString::fromUtf8(kPairTitle)); }

void Form7::printAt(double x, double y, const QString& text)
{
    Picture1->ForeColor = Qt::black;
    Picture1->CurrentX = x;
    Picture1->CurrentY = y;
    Picture1->Print(text);
}

bool Form7::line(double x1, double y1, double x2, double y2, const QColor& c)
{
    // Both ends are tested in pixels before anything is drawn. Writing the test as a negated <=
    // also refuses NaN, which a plain > would let through. At 30 pixels per unit the limit is
    // about 333,000 units, so lines that merely run off the picture still pass.
    for (const QPointF p : {Picture1->toPixel(x1, y1), Picture1->toPixel(x2, y2)})
        if (!(std::fabs(p.x()) <= kMaxPixel && std::fabs(p.y()) <= kMaxPixel)) return false;
    Picture1->Line(x1, y1, x2, y2, c);
    return true;
}

bool Form7::circle(double x, double y, double r, const QColor& c)
{
    const QPointF p = Picture1->toPixel(x, y);
    // The radius in pixels is the distance between two converted points, so the position of the
    // origin cancels out: 0.15 units give 4.5 pixels.
    const double pr = std::fabs(Picture1->toPixel(r, 0).x() - Picture1->toPixel(0, 0).x());
    if (!(std::fabs(p.x()) <= kMaxPixel && std::fabs(p.y()) <= kMaxPixel && pr <= kMaxPixel)) return false;
    Picture1->Circle(x, y, r, c);
    return true;
}

// "Задать положение 2-х планет".
void Form7::Command1_Click()
{
    MainState& m = Main;
    const Reprint help{this};
    // Until this set-up has built the pair, the iteration has none to work on.
    setUpRefused_ = true;
    // The general text is the default reason; refused() below replaces it with a more exact one.
    // Command3_Click shows whichever is stored here.
    setUpRefusal_ = QString::fromUtf8(kPairFailText);
    std::array<bool, 10> ticked{};
    for (std::size_t b = 0; b < 10; ++b) ticked[b] = Check1[b]->isChecked();
    if (!PickPair(ticked)) {
        MsgBox(QString::fromUtf8(kPairNotTwoText), QString::fromUtf8(kPairTitle));
        return;
    }
    // N1 and N2 are read after PickPair has accepted the ticks; before that they may still name an
    // earlier pair.
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);

    double v = 0;
    if (!ParseNumber(Text23->text(), v)) return fail();
    // The arrow scales per picture unit: 1000 in the force box becomes 1e15 N, and 10 in the
    // velocity box becomes 10000 m/s.
    m.MdR = v * 1e12;
    if (!ParseNumber(Text46->text(), v)) return fail();
    m.MT = v * 1000;
    // The iteration count shown in Text10 starts over with each new pair.
    m.NDiffur = 0;

    // These three figures take the middle column, at x -2; printSled uses x -9.5 and 3 in the same
    // rows.
    printAt(-2, FiguresRow(0), QStringLiteral("kmax= ") + NumTextQ(Stat.kmax));
    printAt(-2, FiguresRow(1), QStringLiteral("P00= ") + NumTextQ(m.dT0));
    printAt(-2, FiguresRow(2), QStringLiteral("Tr= ") + NumTextQ(m.Tr));

    // The pair's travel times divide by the gravity speed: one that is not positive is refused with the speed's
    // own message, a typed one that is no number with the wrong-data message.
    const auto refused = [this](const QString& text) {
        // Stores the reason as well as showing it, so that a later press of Command3 repeats the
        // same message.
        setUpRefusal_ = text;
        MsgBox(text, QString::fromUtf8(kPairTitle));
    };
    const auto speedRefused = [&refused](double speed) { refused(QString::fromUtf8(GravitySpeedText(speed))); };
    if (Check2->isChecked()) {
        // Written as a negation so that a NaN speed is refused too.
        if (!(m.Vgr > 0)) return speedRefused(m.Vgr);
        // In this branch the values go from Main to the boxes, the reverse of the typed branch
        // below: speed, pressure factors and angles are shown as the model has them.
        Text6->setText(NumTextQ(m.Vgr / m.Vsv));
        Text40->setText(NumTextQ(m.kPgr1));
        Text62->setText(NumTextQ(m.kPgr2));
        TakeModelSnapshot();
        double alfa1 = 0, alfa2 = 0;
        if (!PairAngle(m.N1, alfa1)) return fail();
        if (!PairAngle(m.N2, alfa2)) return fail();
        Text1->setText(NumTextQ(alfa1));
        Text2->setText(NumTextQ(alfa2));
    } else {
        // Every box is read, and the gravity speed must be a positive number, before anything is stored.
        double vgr = 0, k1 = 0, k2 = 0, alfa1 = 0, alfa2 = 0, vx = 0, vy = 0, vz = 0;
        const bool withSystem = Check3->isChecked();
        // A text can be a valid number and still overflow when multiplied by Vsv, so the product
        // is checked as well as the parse.
        if (!ParseNumber(Text6->text(), vgr) || !std::isfinite(vgr * m.Vsv))
            return refused(QStringLiteral("Введите правильно данные"));
        if (!(vgr * m.Vsv > 0)) return speedRefused(vgr * m.Vsv);
        if (!ParseNumber(Text40->text(), k1) || !ParseNumber(Text62->text(), k2) ||
            !ParseNumber(Text1->text(), alfa1) || !ParseNumber(Text2->text(), alfa2))
            return fail();
        // The velocity boxes are parsed only when the system velocity is asked for; with Check3
        // off, whatever they contain does not stop the set-up.
        if (withSystem &&
            (!ParseNumber(Text3->text(), vx) || !ParseNumber(Text4->text(), vy) || !ParseNumber(Text5->text(), vz)))
            return fail();
        ApplyGravitySpeed(vgr);
        m.kPgr1 = k1;
        m.kPgr2 = k2;
        PlaceCircular(alfa1, alfa2);
        // The system velocity is added after the placement because it goes on top of the
        // velocities the bodies have on their circles.
        if (withSystem) {
            m.VXsys = vx;
            m.VYsys = vy;
            m.VZsys = vz;
            AddSystemVelocity(vx, vy, vz);
        }
    }

    // A pair that cannot be drawn at the present scale is refused here, while setUpRefused_ is
    // still true, so the iteration stays blocked too.
    if (!PairBodies()) return fail();

    Text11->setText(Thousands(m.X[a]));
    Text12->setText(Thousands(m.X[b]));
    Text13->setText(Thousands(m.Y[a]));
    Text14->setText(Thousands(m.Y[b]));
    Text15->setText(Thousands(m.Z[a]));
    Text16->setText(Thousands(m.Z[b]));
    Text17->setText(NumTextQ(m.VX[a]));
    Text18->setText(NumTextQ(m.VX[b]));
    Text19->setText(NumTextQ(m.VY[a]));
    Text20->setText(NumTextQ(m.VY[b]));
    Text21->setText(NumTextQ(m.VZ[a]));
    Text22->setText(NumTextQ(m.VZ[b]));

    // The distance, time and force boxes below show what this call leaves in Main. One box serves
    // both directions, as the captions with 12=21 say.
    if (!PairNewtonValues()) return fail();
    Text7->setText(NumTextQ(m.Rik(a, b) / m.MK));
    Text8->setText(NumTextQ(m.Tik(a, b)));
    Text9->setText(NumTextQ(m.Fik(a, b)));
    if (!PairDirection()) return fail();
    setUpRefused_ = false;  // the pair is built; what follows draws it
    double speed = 0;
    // The speed is read back from the box rather than computed from Main, so both sides of the
    // later comparison come from parsed text and rounding in NumTextQ cannot make them differ.
    if (ParseNumber(Text6->text(), speed)) setUpSpeed_ = speed;

    // Arrows: the force on each body and each body's velocity, then the stored history.
    const bool xy = Option1->isChecked();
    const double s = m.Masht;
    // The vertical coordinate of the chosen view: Y for XY, Z for XZ.
    auto up = [&](std::size_t i) { return xy ? m.Y[i] : m.Z[i]; };
    // The arrow's direction comes from the sign of the coordinate difference and its length from
    // the force over the scale: 2e15 N at 1e15 N per unit gives 2 units.
    const double fx = SignOf0(m.DXrel(a, b)) * m.FXik(a, b) / m.MdR;
    const double fv = xy ? SignOf0(m.DYrel(a, b)) * m.FYik(a, b) / m.MdR : SignOf0(m.DZrel(a, b)) * m.FZik(a, b) / m.MdR;
    const double x1 = m.X[a] / s, y1 = up(a) / s, x2 = m.X[b] / s, y2 = up(b) / s;
    // Each force arrow has the colour of the other body, the one that pulls, and the second arrow
    // is the first reversed. A failure from here on shows the message but leaves the pair usable,
    // since setUpRefused_ is already false.
    if (!line(x1, y1, x1 + fx, y1 + fv, BodyColour(m.N2))) return fail();
    if (!line(x2, y2, x2 - fx, y2 - fv, BodyColour(m.N1))) return fail();
    for (int body : {m.N1, m.N2}) {
        const auto i = std::size_t(body);
        const double px = m.X[i] / s, py = up(i) / s;
        const double vy = xy ? m.VY[i] : m.VZ[i];
        if (!line(px, py, px + m.VX[i] / m.MT, py + vy / m.MT, BodyColour(body))) return fail();
    }
    // Past positions are drawn only for a kodDX whose traits say that it keeps a history.
    if (RetardationTraitsOf(m.kodDX).storedHistory) {
        if (!HistoryCopyAvailable()) return fail();
        // The step thins the stored points: with a step of 5 the circles stand for k = 0, 5, 10
        // and so on up to kmax.
        const int step = HistoryDrawStep(Stat.kmax);
        for (int k = 0; k <= Stat.kmax; k += step)
            for (int body : {m.N1, m.N2}) {
                const auto i = std::size_t(body), j = std::size_t(k);
                const double hy = xy ? m.Yk(i, j) : m.Zk(i, j);
                if (!circle(m.Xk(i, j) / s, hy / s, 0.1, BodyColour(body))) return fail();
            }
    }
}

void Form7::printSled(bool first, const SledPrint& p)
{
    // A trace that was not made prints nothing, so when PairTraces fails the figures of a trace
    // that did succeed can still be shown.
    if (!p.made) return;
    const MainState& m = Main;
    // The first trace is printed in the left column and the second in the right one, on both sides
    // of the figures of the set-up.
    const double x = first ? -9.5 : 3;
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);
    printAt(x, FiguresRow(0), (first ? QStringLiteral("k1=   ") : QStringLiteral("k2=   ")) + NumTextQ(p.cnt));
    printAt(x, FiguresRow(1), QStringLiteral("Xk+1= ") + NumTextQ(p.xkNext));
    printAt(x, FiguresRow(2), QStringLiteral("Xsled= ") + NumTextQ(p.xsled));
    printAt(x, FiguresRow(3), QStringLiteral("Xk=   ") + NumTextQ(p.xk));
    if (first) {
        printAt(x, FiguresRow(4), QStringLiteral("X1=  ") + NumTextQ(m.X[a]));
        printAt(x, FiguresRow(5), QStringLiteral("T12=  ") + NumTextQ(m.Tik(a, b)));
    } else {
        printAt(x, FiguresRow(4), QStringLiteral("X2=  ") + NumTextQ(m.X[b]));
        printAt(x, FiguresRow(5), QStringLiteral("T21=  ") + NumTextQ(m.Tik(b, a)));
    }
}

// "Сделать 1 итерацию с заданными условиями движения".
void Form7::Command3_Click()
{
    MainState& m = Main;
    const Reprint help{this};
    if (setUpRefused_) {
        MsgBox(setUpRefusal_, QString::fromUtf8(kPairTitle));
        return;
    }
    // The iteration carries the travel times of the speed the pair was set up with: a speed typed since then
    // is not the one it runs with, so it is refused until the pair is set up again.
    double speed = 0;
    // The comparison is exact: after a set-up at 0,001 a typed 0,002 is refused, and typing 0,001
    // again lets the iteration run. An empty setUpSpeed_ skips the test.
    if (setUpSpeed_ && (!ParseNumber(Text6->text(), speed) || speed != *setUpSpeed_)) {
        MsgBox(QStringLiteral("Скорость гравитации изменена - задайте положение 2-х планет"),
               QString::fromUtf8(kPairTitle));
        return;
    }
    // PairCount is not reached when the pair is invalid. Once it has succeeded, the count stands
    // even if a later step of this click fails.
    if (!PairValid() || !PairCount()) return fail();
    Text10->setText(NumTextQ(m.NDiffur));
    PairReferenceAngles();

    const bool useDX = Check4->isChecked(), pressure = Check5->isChecked();
    SledPrint p1, p2;
    // The result is kept instead of being tested at once, so that the figures of both traces are
    // printed before a failure ends the click.
    const bool traced = PairTraces(useDX, p1, p2);
    printSled(true, p1);
    printSled(false, p2);
    if (!traced) return fail();
    const auto a = std::size_t(m.N1), b = std::size_t(m.N2);
    Text24->setText(Thousands(m.Xsled[a]));
    Text25->setText(Thousands(m.Ysled[a]));
    Text26->setText(Thousands(m.Zsled[a]));
    Text27->setText(Thousands(m.Xsled[b]));
    Text28->setText(Thousands(m.Ysled[b]));
    Text29->setText(Thousands(m.Zsled[b]));

    // The first pass is handed traceForces_, which outlives this click's local data; showReport
    // subtracts its components from the forces that stand in Main after the second pass. The two
    // passes must therefore stay in this order, after the traces.
    if (!PairFirstPass(traceForces_)) return fail();
    if (!PairSecondPass(useDX, pressure)) return fail();
    Text47->setText(NumTextQ(m.VXsled(a, b)));
    Text48->setText(NumTextQ(m.VXsled(b, a)));
    Text49->setText(NumTextQ(m.VYsled(a, b)));
    Text50->setText(NumTextQ(m.VYsled(b, a)));
    Text51->setText(NumTextQ(m.VZsled(a, b)));
    Text52->setText(NumTextQ(m.VZsled(b, a)));

    // Drawing over what the picture shows.
    const bool xy = Option1->isChecked();
    const double s = m.Masht;
    auto up = [&](std::size_t i) { return xy ? m.Y[i] : m.Z[i]; };
    auto upSled = [&](std::size_t i) { return xy ? m.Ysled[i] : m.Zsled[i]; };
    for (int body : {m.N1, m.N2}) {
        const auto i = std::size_t(body);
        // In the XY view both traces are nearly black, which sets them apart from the bodies' own
        // circles of the same size; in XZ they take the bodies' colours.
        if (!circle(m.Xsled[i] / s, upSled(i) / s, 0.15, xy ? RGB(1, 0, 0) : BodyColour(body))) return fail();
    }
    // The first index of the force arrays is the source and the second the body acted on, so {b,
    // a} draws the pull of b at a, in the colour of b.
    const std::array<std::pair<std::size_t, std::size_t>, 2> forces{{{b, a}, {a, b}}};  // (source, body)
    for (const auto& [i, k] : forces) {
        const double fv = xy ? m.FYik(i, k) : m.FZik(i, k);
        const double px = m.X[k] / s, py = up(k) / s;
        // The components are used with their own signs here, unlike in the set-up, and each body
        // has its own force: the two arrows need not be opposite.
        if (!line(px, py, px + m.FXik(i, k) / m.MdR, py + fv / m.MdR, BodyColour(int(i)))) return fail();
    }
    for (int body : {m.N1, m.N2}) {
        const auto i = std::size_t(body);
        const double px = m.X[i] / s, py = up(i) / s;
        const double vv = xy ? m.VY[i] : m.VZ[i];
        // The velocity is drawn as two separate components, not as the single slanted line of the
        // set-up. At 10000 m/s per unit, 47000 m/s is 4.7 units long.
        if (!line(px, py, px + m.VX[i] / m.MT, py, BodyColour(body))) return fail();
        if (!line(px, py, px, py + vv / m.MT, BodyColour(body))) return fail();
    }
    // The report comes last, so when a drawing step fails its boxes keep the values of an earlier
    // iteration.
    showReport();
}

// The report of the direction chosen in "показать расчет".
void Form7::showReport()
{
    const MainState& m = Main;
    // The choice is read when an iteration reports; switching between F12 and F21 does not refill
    // the boxes by itself.
    const bool f12 = Option3->isChecked();
    const auto i = std::size_t(f12 ? m.N1 : m.N2), k = std::size_t(f12 ? m.N2 : m.N1);
    // Index of the direction in the traceForces_ arrays: 0 for F12, 1 for F21. It must agree with
    // the choice of i and k above.
    const std::size_t d = f12 ? 0 : 1;
    Text31->setText(Degrees(m.dAlfaVXi(i, k), 2));
    Text32->setText(Degrees(m.dAlfaVYi(i, k), 2));
    Text33->setText(Degrees(m.dBettaVZi(i, k), 2));
    Text34->setText(NumTextQ(m.dVi(i, k)));
    Text35->setText(Degrees(m.dAlfaVXk(i, k), 2));
    Text36->setText(Degrees(m.dAlfaVYk(i, k), 2));
    Text37->setText(Degrees(m.dBettaVZk(i, k), 2));
    Text38->setText(NumTextQ(m.dVk(i, k)));
    Text53->setText(Degrees(m.Alfaik(i, k), 3));
    Text54->setText(Degrees(m.Bettaik(i, k), 3));
    Text55->setText(NumTextQ(m.Rik(i, k) / m.MK));
    Text59->setText(NumTextQ(m.Tik(i, k)));
    Text60->setText(NumTextQ(m.dVk(i, k) - m.dVi(i, k)));
    Text61->setText(NumTextQ(m.Rik(i, k) / m.Rik(k, i)));
    // Guards the division below. When the opposite force is zero, the boxes above already hold new
    // values while the force boxes keep their earlier ones.
    if (m.Fik(k, i) == 0) return fail();
    Text30->setText(NumTextQ(m.Fik(i, k) / m.Fik(k, i)));
    Text41->setText(NumTextQ(traceForces_.Fs[d]));
    // The forces' column in one form.
    const QStringList forces = ColumnTextsQ({m.Fik(i, k), m.FXik(i, k), m.FYik(i, k), m.FZik(i, k),
                                             m.FXik(i, k) - traceForces_.FXs[d], m.FYik(i, k) - traceForces_.FYs[d],
                                             m.FZik(i, k) - traceForces_.FZs[d]});
    // The boxes follow the order of the list above: the total force, its X, Y and Z components,
    // then the same components less those found from the traces. The two lists must keep equal
    // length and order.
    QLineEdit* const forceBoxes[] = {Text42, Text43, Text44, Text45, Text56, Text57, Text58};
    for (std::size_t b = 0; b < std::size(forceBoxes); ++b)
        forceBoxes[b]->setText(forces[qsizetype(b)]);
}

void Form7::Command4_Click() { forms.unload<Form7>(); }
