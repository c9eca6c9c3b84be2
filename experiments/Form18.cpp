/*
 * Builds a multi-factor experiment plan for two to six factors, obtains a response for its runs,
 * fits a regression to the criterion and finds the stationary point, printing the results on one
 * scrollable sheet. The buttons form a chain: the plan goes into the Stat tables, responses go
 * into Stat.Yexp and are turned there into criterion values, the fit fills Stat.Breg, and the
 * optimum and the sections evaluate that fit. Main and Stat are shared with other windows, so a
 * step pressed out of turn works on what they hold at that moment. Positions on the sheet follow
 * from Main.Hpic, Main.Ypic and Main.Xpic, which the plan build sets.
 */
#include "experiments/Form18.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/stat_state.h"
#include "experiments/Form8.h"
#include "experiments/response_file.h"
#include "experiments/workbench_tests.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const QString kTitle = QStringLiteral("Orvane7m");
constexpr double kUnit = 24.91;  // pixels of the container per sheet unit

const QString kPlanError = QStringLiteral("Ошибка при составление плана");
// The upper bound here is just the int16_t range of N0; buildPlan narrows it to what the chosen
// number of factors allows before reading the box.
constexpr WholeBox kN0Box{u"Задайте правильно число нулевых точек N0", 0, 32767};
const QString kLevelsError = QStringLiteral("Введите правильно нулевые уровни и интервалы");
const QString kCalcError = QStringLiteral("Ошибка при расчетах");
const QString kRegrError = QStringLiteral("Ошибка при обработке данных");
const QString kOptError = QStringLiteral("Ошибка при решение системы линейных уравнений\n");
const QString kGraphError = QStringLiteral("Ошибка при построение графиков");

// The plan tables as a build finds them, put back when the build is refused: a refused build leaves the
// plan that was built before, never a new factor count or type over an old design.
struct PlanTables {
    // take() fills these members by position, so their order has to stay the same as in its braced
    // list, and a new member needs a line in restore() as well.
    int16_t kodPlan, Nf, N0, kmax, Nstar, Nint, Nplan;
    double AlfaZv, Xi2sr, k1, k2, k3, k4, k5, k6, k7, la2, la4, la4z;
    std::array<int16_t, 10> Nfak;
    Mat<double, 28, kMaxRun + 1> Xplan0, Xplan;
    std::array<double, 28> EXi, EXi2, EXi4;
    std::string TxtK;

    // Copies whole tables, not references, so the snapshot stays intact while buildPlan writes
    // into Stat and Main.
    static PlanTables take()
    {
        const StatState& s = Stat;
        return {Main.kodPlan, s.Nf,  s.N0,  s.kmax, s.Nstar, s.Nint, s.Nplan, s.AlfaZv, s.Xi2sr, s.k1,
                s.k2,         s.k3,  s.k4,  s.k5,   s.k6,    s.k7,   s.la2,   s.la4,    s.la4z,  s.Nfak,
                s.Xplan0,     s.Xplan, s.EXi, s.EXi2, s.EXi4, Main.TxtK};
    }
    void restore() const
    {
        StatState& s = Stat;
        Main.kodPlan = kodPlan;
        s.Nf = Nf;
        s.N0 = N0;
        s.kmax = kmax;
        s.Nstar = Nstar;
        s.Nint = Nint;
        s.Nplan = Nplan;
        s.AlfaZv = AlfaZv;
        s.Xi2sr = Xi2sr;
        s.k1 = k1;
        s.k2 = k2;
        s.k3 = k3;
        s.k4 = k4;
        s.k5 = k5;
        s.k6 = k6;
        s.k7 = k7;
        s.la2 = la2;
        s.la4 = la4;
        s.la4z = la4z;
        s.Nfak = Nfak;
        s.Xplan0 = Xplan0;
        s.Xplan = Xplan;
        s.EXi = EXi;
        s.EXi2 = EXi2;
        s.EXi4 = EXi4;
        Main.TxtK = TxtK;
    }
};

// The regression at the point X(1 .. Nf) into Z(run); false when it is not a finite number.
bool EvalAt(int run)
{
    // The run number passes to RegrEval through Stat.Nexp, and the value comes back in Main.Z at
    // that index. The caller must have put the point into Main.X beforehand. Callers without a
    // real run use a small index such as 1 as a scratch slot.
    Stat.Nexp = static_cast<int16_t>(run);
    RegrEval();
    return std::isfinite(Main.Z[run]);
}

}  // namespace

// Creates the controls with this window as their Qt parent, or a frame inside it, so they are
// destroyed along with it. The signals are connected last, which keeps the initial values set on
// the scroll bars from calling the handlers while the sheet is still a bare 100 by 100 picture.
Form18::Form18()
{
    setObjectName("Form18");
    setWindowTitle(QStringLiteral("Планы многофакторного планирования      Orvane7m - форма 18"));
    setFixedSize(1360, 700);

    const PlaceLabel label{this, 22};
    const PlaceBox box{this, 22};
    auto button = [this](const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, this), name, x, y, w, 26);
    };
    const PlaceOption option{};

    // Plan type and centre runs.
    Frame5 = placed(new QGroupBox(QStringLiteral("план экспериментов"), this), "Frame5", 8, 4, 430, 86);
    Option12 = option(Frame5, "Option12", QStringLiteral("ортогональный"), 8, 18, 190);
    Option13 = option(Frame5, "Option13", QStringLiteral("рототабельный"), 8, 40, 190);
    Option14 = option(Frame5, "Option14", QStringLiteral("униформрототабельный"), 8, 62, 190);
    Option15 = option(Frame5, "Option15", QStringLiteral("Dоптимал Бокса с N0=0"), 200, 18, 200);
    Option16 = option(Frame5, "Option16", QStringLiteral("композиционный Бокса "), 200, 40, 200);
    Option13->setChecked(true);
    // With this choice disabled, the last branch of the type selection in buildPlan, code 4,
    // stands for Option15.
    Option16->setEnabled(false);

    Check1 = placed(new QCheckBox(QStringLiteral("Задать N0="), this), "Check1", 8, 94, 110, 22);
    Text5 = box("Text5", QStringLiteral("0"), 120, 94, 50);
    label(nullptr, QStringLiteral("<=15"), 176, 94, 40);
    label(nullptr, QStringLiteral("Nf="), 326, 94, 30);
    Text8 = box("Text8", QStringLiteral("Text8"), 358, 94, 80);

    // Factors: tick, zero level, interval, optimum coded and natural.
    label(nullptr, QStringLiteral("X0"), 64, 118, 60);
    label(nullptr, QStringLiteral("dX"), 148, 118, 60);
    label(nullptr, QStringLiteral("Xopt, код"), 262, 118, 70);
    label(nullptr, QStringLiteral("Xopt"), 350, 118, 70);
    // Six rows 22 pixels apart, from y = 140 for factor 1 to y = 250 for factor 6. The index
    // matches the factor row number kept in Stat.Nfak.
    for (int i = 1; i <= 6; ++i) {
        const int y = 118 + 22 * i;
        Check3[i] = placed(new QCheckBox(QStringLiteral("X%1=").arg(i), this), QStringLiteral("Check3(%1)").arg(i), 8, y,
                           54, 22);
        // Factors 1 to 4 start ticked, an unbroken run from the first row as buildPlan demands.
        Check3[i]->setChecked(i <= 4);
        Text1[i] = box(QStringLiteral("Text1(%1)").arg(i), QStringLiteral("0"), 62, y, 58);
        label(nullptr, QStringLiteral(" +/-"), 122, y, 26);
        Text2[i] = box(QStringLiteral("Text2(%1)").arg(i), QStringLiteral("1"), 148, y, 58);
        label(nullptr, QStringLiteral("X%1opt=").arg(i), 210, y, 52);
        Text3[i] = box(QStringLiteral("Text3(%1)").arg(i), QStringLiteral("0"), 262, y, 84);
        Text4[i] = box(QStringLiteral("Text4(%1)").arg(i), QStringLiteral("0"), 350, y, 88);
    }

    // Source of the responses and the criterion.
    Frame3 = placed(new QGroupBox(QStringLiteral("экспериментальные данные"), this), "Frame3", 8, 274, 184, 86);
    Option6 = option(Frame3, "Option6", QStringLiteral("ст. теста"), 8, 18, 160);
    Option8 = option(Frame3, "Option8", QStringLiteral("доп. тестов"), 8, 40, 160);
    Option7 = option(Frame3, "Option7", QStringLiteral("из файла"), 8, 62, 160);
    Option6->setChecked(true);
    Frame9 = placed(new QGroupBox(QStringLiteral("критерий оптимизации брать как"), this), "Frame9", 196, 274, 242, 108);
    Option18 = option(Frame9, "Option18", QStringLiteral("Y"), 8, 18, 100);
    Option19 = option(Frame9, "Option19", QStringLiteral("dY= Y - Yopt"), 8, 40, 120);
    Option20 = option(Frame9, "Option20", QStringLiteral("dY^2"), 8, 62, 100);
    Option21 = option(Frame9, "Option21", QStringLiteral("Abs(dY)"), 8, 84, 100);
    Option18->setChecked(true);
    Check4 = placed(new QCheckBox(QStringLiteral("dY/Yopt"), Frame9), "Check4", 140, 18, 96, 20);

    label(nullptr, QStringLiteral("Yopt для dY"), 8, 366, 90);
    Text6 = box("Text6", QStringLiteral("100"), 98, 366, 90);
    label(nullptr, QStringLiteral("Ymin, ед"), 8, 390, 90);
    Text7 = box("Text7", QStringLiteral("Text7"), 98, 390, 90);
    label(nullptr, QStringLiteral("Масштаб, ед/см"), 194, 390, 110);
    Text20 = box("Text20", QStringLiteral("Text20"), 306, 390, 132);

    // Operations.
    Command14 = button("Command14", QStringLiteral("Создать план"), 8, 420, 430);
    Command4 = button("Command4", QStringLiteral("Выполнить эксперименты и рассчитать критерий"), 8, 450, 430);
    Command1 = button("Command1", QStringLiteral("Найти коэффициенты уравнения регрессии"), 8, 480, 430);
    Command5 = button("Command5", QStringLiteral("Оптимизировать параметры"), 8, 510, 430);
    Command13 = button("Command13", QStringLiteral("Построить графики по уравнению регрессии при X(i)=X(i)opt"), 8, 540,
                       430);
    Command6 = button("Command6", QStringLiteral("задать X(i)opt=0"), 8, 570, 430);
    Command9 = button("Command9", QStringLiteral("f (X1...X6)="), 8, 600, 160);
    Text9 = box("Text9", QStringLiteral("Text9"), 174, 602, 264);
    Command7 = button("Command7", QStringLiteral("Очистить рисунок"), 8, 630, 430);
    Command3 = button("Command3", QStringLiteral("Закрыть форму"), 8, 664, 430);

    // The sheet in its container, with the two scroll bars.
    Picture3 = placed(new PictureBox(this, 886, 618), "Picture3", 450, 4, 886, 618);
    // The sheet is a child of Picture3, which clips it; scrolling means moving the sheet inside
    // that container. Its real size is given by PlanGridInit.
    Picture1 = new PictureBox(Picture3, 100, 100);
    Picture1->setObjectName("Picture1");
    QFont f = Picture1->font();
    // Table rows lie half a unit apart, about 12 pixels, so a larger font would make neighbouring
    // rows run into each other.
    f.setPixelSize(10);
    Picture1->setFont(f);
    VScroll1 = placed(new QScrollBar(Qt::Vertical, this), "VScroll1", 1338, 4, 17, 618);
    // Both bars count in percent of the hidden part of the sheet, so the range stays 0 to 100
    // whatever size the sheet takes.
    VScroll1->setRange(0, 100);
    VScroll1->setPageStep(10);
    VScroll1->setValue(100);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 450, 624, 886, 17);
    // What the optimum is, with the Hessian's eigenvalues, under the sheet.
    LabelOpt = placed(new QLabel(this), "LabelOpt", 452, 646, 884, 44);
    LabelOpt->setWordWrap(true);
    LabelOpt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HScroll1->setRange(0, 100);
    HScroll1->setPageStep(10);
    HScroll1->setValue(0);

    connect(Command14, &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    // clicked comes from the user's action and not from setChecked, so code that switches the
    // option does not open Form8.
    connect(Option8, &QRadioButton::clicked, this, [this] { Option8_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    // valueChanged is emitted only when the value really changes. A bar already at 0 therefore
    // stays silent on setValue(0), which is why buildPlan calls the handler itself in that case.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
}

// Prints at a point in sheet units. The text is copied because replace works in place, and CR LF
// pairs become plain line feeds before printing.
void Form18::printAt(double x, double y, const QString& text)
{
    Picture1->CurrentX = x;
    Picture1->CurrentY = y;
    QString t = text;
    Picture1->Print(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The number is cast to CriterionForm by the callers, so the order 0 for Y, 1 for dY, 2 for dY^2
// and 3 for Abs(dY) must agree with that enumeration.
int Form18::criterionOption() const
{
    if (Option19->isChecked()) return 1;
    if (Option20->isChecked()) return 2;
    if (Option21->isChecked()) return 3;
    return 0;
}

// ------------------------------------------------------------------------------------------------
// The sheet
// ------------------------------------------------------------------------------------------------

void Form18::PlanGridInit()
{
    // Takes the sheet size from the shared Main, where buildPlan puts it. For 38 by 32 units the
    // picture becomes 947 pixels high and 797 wide.
    const double H = Main.Hpic, W = Main.PicWidth;
    Picture1->Cls();
    // Written as negated comparisons so that a NaN size is refused too; the pixel limit keeps an
    // absurd size from asking for a huge picture. By then the old drawing has already been
    // cleared.
    if (!(H > 0) || !(W > 0) || H * kUnit > 20000 || W * kUnit > 20000) return;  // no sheet of that size
    Picture1->setPictureSize(static_cast<int>(std::lround(W * kUnit)), static_cast<int>(std::lround(H * kUnit)));
    Picture1->Cls();
    // The top left corner is (0, H) and the bottom right one (W, -2), so y grows upwards and two
    // units below the axis remain for the axis numbers and the legend.
    Picture1->Scale(0, H, W, -2);
    const QColor grid = RGB(200, 200, 200);
    for (int y = -2; y <= static_cast<int>(std::floor(H)); ++y) Picture1->Line(0, y, W, y, grid);
    for (int x = 0; x <= static_cast<int>(std::floor(W - 1)); ++x) {
        Picture1->Line(x, -2, x, H, grid);
        printAt(x, -0.5, QString::number(x));
    }
    Picture1->Line(0, 0, W, 0, RGB(100, 100, 100));
    // The position of the sheet depends on its height, which may just have changed, so it is
    // placed again for the present value of the bar.
    VScroll1_Change();
}

// At 0 the left edges coincide and at 100 the right ones do. A sheet 1046 pixels wide in the
// 886-pixel container hides 160, so the value 50 moves it to -80.
void Form18::HScroll1_Change()
{
    const int left = (Picture1->width() - Picture3->width()) * (-HScroll1->value()) / 100;
    Picture1->move(left, Picture1->y());
    Picture1->update();
}

// At 0 the top of the sheet shows; at 100 its bottom ends 4 pixels above the container's. For a
// 947-pixel sheet in 618 pixels that is 618 - 947 - 4 = -333.
void Form18::VScroll1_Change()
{
    const int top = (Picture3->height() - Picture1->height() - 4) * VScroll1->value() / 100;
    Picture1->move(Picture1->x(), top);
    Picture1->update();
}

// Only the drawing goes: the plan, the criterion and the coefficients stay in Stat, so the later
// steps can still be run and will print on the empty grid.
void Form18::Command7_Click() { PlanGridInit(); }

// Form8 goes as well, since this window opens it for the choice of an additional test. No member
// is touched after the first unload, which may end this object.
void Form18::Command3_Click()
{
    forms.unload<Form18>();
    forms.unload<Form8>();
}

// Form8 holds the choice of the additional test, which testResponses reads from it when the
// responses are computed.
void Form18::Option8_Click()
{
    if (Option8->isChecked()) forms.show<Form8>();
}

// ------------------------------------------------------------------------------------------------
// "Создать план"
// ------------------------------------------------------------------------------------------------

void Form18::Command14_Click()
{
    // The snapshot has to be taken before buildPlan, which writes the type and the factor count
    // into the shared tables before it knows whether the plan will be accepted.
    const PlanTables before = PlanTables::take();
    // The factor count box is kept apart from the tables because buildPlan rewrites it even for a
    // count it then refuses.
    const QString text8 = Text8->text();
    if (!buildPlan()) {
        before.restore();
        Text8->setText(text8);
    }
}

// Builds and prints the plan; false when it was refused (the caller puts the old plan back).
bool Form18::buildPlan()
{
    // Works straight on the shared tables and may return at several points with them half changed,
    // so it must be called only through a caller that holds a snapshot, as Command14_Click does.
    StatState& s = Stat;
    Main.kodPlan = Option12->isChecked() ? 1 : Option13->isChecked() ? 2 : Option14->isChecked() ? 3 : 4;
    // Nfak maps a factor's place in the plan to its row in the window. With the gap check below, a
    // plan accepted here has Nfak[i] equal to i: rows 1, 2 and 3 ticked give Nf = 3 and Nfak = 1,
    // 2, 3.
    s.Nf = 0;
    for (int i = 1; i <= 6; ++i)
        if (Check3[i]->isChecked()) s.Nfak[++s.Nf] = static_cast<int16_t>(i);
    Text8->setText(QString::number(s.Nf));
    if (s.Nf < 2 || s.Nf > 6) {
        MsgBox(QStringLiteral("К-во факторов должно быть от 2 до 6"), kTitle);
        return false;
    }
    const int k = s.Nf;
    // More factors mean more runs and a taller table: the height is 38 for two or three factors,
    // 42 for four, 54 for five and 74 for six. Only six factors need the wider sheet.
    Main.Hpic = 38 + (k > 3 ? 4.0 * (k - 3) * (k - 3) : 0);
    Main.PicWidth = k > 5 ? 42 : 32;
    PlanGridInit();
    // Set at the first unticked row; a ticked row after it is refused. Ticks on 1, 2 and 4 fail at
    // row 4, while 1, 2 and 3 pass.
    bool gap = false;
    for (int i = 1; i <= 6; ++i) {
        if (!Check3[i]->isChecked()) {
            gap = true;
        } else if (gap) {
            MsgBox(QStringLiteral("Факторы должны быть отмечены по порядку"), kTitle);
            return false;
        }
    }
    // Cleared before the build, so that a constant this plan type does not compute prints as 0 and
    // not as the value left by the previous plan.
    s.k1 = s.k2 = s.k3 = s.k4 = s.k5 = s.k6 = s.k7 = 0;
    Main.TxtK.clear();
    // N0 typed beside "Задать N0=" counts the centre runs when that box is ticked, except in the D-optimal plan,
    // which has none: a count of runs, whole as typed, up to the most the plan's level tables hold.
    int16_t n0 = 0;
    if (Check1->isChecked() && Main.kodPlan != 4) {
        // The limit depends on the number of factors, so the refusal message names the range that
        // holds for this plan.
        const WholeBox box = kN0Box.within(0, PlanMaxN0(k));
        if (!box.read(Text5->text(), n0)) {
            MsgBox(kPlanError + u'\n' + box.refusal(), kTitle);
            return false;
        }
    }
    s.N0 = n0;
    // Runs only without the tick, so a typed count is not replaced. Whatever it sets, the next
    // line forces N0 to 0 for plan type 4.
    if (!Check1->isChecked()) PlanN0();
    if (Main.kodPlan == 4) s.N0 = 0;
    try {
        if (!PlanBuild()) return false;  // the core has said why
        // Shows the count really used, which may differ from the typed one when the tick is off or
        // the plan is of type 4.
        Text5->setText(QString::number(s.N0));
        // Kept now because Main.TxtK is overwritten further down with the line of computed
        // constants; both lines are printed.
        const QString tabulated = QString::fromStdString(Main.TxtK);
        PlanRotCoef();

        // The plan table: the coded levels of every design column, its sums below, to two decimals (the
        // columns lie 1.2 units apart, room for " -1,41 " and no more digits; the interaction columns,
        // whose levels are whole numbers, 0.8 apart, room for " -1 " and the sums' two digits).
        const int m = s.Nint, N = s.Nplan, cols = 2 * k + m;
        const double H = Main.Hpic;
        // The runs take half a unit each from the top, so this is the first row under the table.
        // With H = 38 and 15 runs it is 30.5, the last run stands at 31, and the sums follow at
        // 30, 29.5 and 29. The later steps place their text relative to it.
        Main.Ypic = H - N / 2.0;
        double p = 0;
        for (int j = 1; j <= cols; ++j) {
            // The narrow step is taken between two interaction columns only. With k = 4 and m = 6
            // there are 14 columns: five steps of 0.8 and eight of 1.2 put the last at 13.6.
            if (j > 1) p += (j > k + 1 && j <= k + m) ? 0.8 : 1.2;
            for (int n = 1; n <= N; ++n) printAt(p, H - (n - 1) / 2.0, PrintNum(RoundDecimals(s.Xplan(j, n), 2)));
            printAt(p, Main.Ypic - 0.5, PrintNum(RoundDecimals(s.EXi[j], 2)));
            printAt(p, Main.Ypic - 1, PrintNum(RoundDecimals(s.EXi2[j], 2)));
            printAt(p, Main.Ypic - 1.5, PrintNum(RoundDecimals(s.EXi4[j], 2)));
        }
        printAt(p + 1.5, Main.Ypic - 0.5, QStringLiteral("   EXi"));
        printAt(p + 1.5, Main.Ypic - 1, QStringLiteral("   EXi2"));
        printAt(p + 1.5, Main.Ypic - 1.5, QStringLiteral("   EXi4"));
        // The first free column to the right of the table; formCriterion and Command1_Click list
        // their values from here on the rows of the same runs.
        Main.Xpic = p + 2;

        // The constants and the figures of the plan.
        const double Y = Main.Ypic;
        printAt(0, Y - 2.5, tabulated);
        const double kc[7] = {s.k1, s.k2, s.k3, s.k4, s.k5, s.k6, s.k7};
        QString computed = QStringLiteral("расчетные коэффициенты ");
        for (int i = 0; i < 7; ++i) computed += QStringLiteral(" k%1= ").arg(i + 1) + RoundTextQ(kc[i], 4) + (i < 6 ? " " : "");
        Main.TxtK = computed.toStdString();
        printAt(0, Y - 3, computed);
        printAt(0, Y - 4, QStringLiteral("к-во точек ядра=          ") + QString::number(s.kmax));
        printAt(0, Y - 4.5, QStringLiteral("к-во звездных точек=  ") + QString::number(s.Nstar));
        printAt(0, Y - 5, QStringLiteral("к-во нулевых точек=     ") + QString::number(s.N0));
        printAt(0, Y - 5.5, QStringLiteral("к-во точек плана=         ") + QString::number(s.Nplan));
        printAt(8, Y - 4, QStringLiteral("звездное плечо=     ") + NumTextQ(s.AlfaZv));
        if (Main.kodPlan == 1) printAt(8, Y - 4.5, QStringLiteral("среднее значение Xi^2=") + NumTextQ(s.Xi2sr));
        if (Main.kodPlan == 2 || Main.kodPlan == 3) {
            printAt(19, Y - 4, QStringLiteral("la2=  ") + NumTextQ(s.la2));
            printAt(19, Y - 4.5, QStringLiteral("la4=  ") + NumTextQ(s.la4));
        }
        if (Main.kodPlan == 3) printAt(19, Y - 5, QStringLiteral("la4z= ") + NumTextQ(s.la4z));
    } catch (const PlanFault&) {
        // The fault may have left the tables partly filled; returning false makes Command14_Click
        // put the previous plan back.
        MsgBox(kPlanError, kTitle);
        return false;
    }
    // The sheet shown from its top, the plan table's first row, rather than from its bottom.
    if (VScroll1->value() == 0)
        VScroll1_Change();
    else
        VScroll1->setValue(0);
    return true;
}

// ------------------------------------------------------------------------------------------------
// "Выполнить эксперименты и рассчитать критерий"
// ------------------------------------------------------------------------------------------------

void Form18::Command4_Click()
{
    // A run needs a design, so the built plan is checked before any response is computed or read.
    try {
        PlanCheckBuilt();
    } catch (const PlanFault&) {
        MsgBox(kCalcError, kTitle);  // no plan to run
        return;
    }
    // The responses are obtained afresh on every press, because formCriterion overwrites Yexp with
    // criterion values; applying it twice to the same array would transform values already
    // transformed.
    const bool ok = Option7->isChecked() ? fileResponses() : testResponses();
    if (ok) formCriterion();
}

// The responses of a test at the levels of every run; false after a message.
bool Form18::testResponses()
{
    StatState& s = Stat;
    // All twelve boxes are read into locals first, those of unticked factors included, so one bad
    // number leaves the shared levels and coefficients as they were.
    std::array<double, 7> x0{}, dx{};
    for (int i = 1; i <= 6; ++i)
        if (!ParseNumber(Text1[i]->text(), x0[i]) || !ParseNumber(Text2[i]->text(), dx[i])) {
            MsgBox(kLevelsError, kTitle);
            return false;
        }
    // With every coefficient at 1, the regression itself serves as the standard test and EvalAt
    // gives its response. This discards coefficients fitted earlier, so the regression has to be
    // found again after a test.
    for (double& b : s.Breg) b = 1;
    for (int i = 1; i <= 6; ++i) {
        s.X0f[i] = x0[i];
        s.dXf[i] = dx[i];
    }
    const int k = s.Nf, N = s.Nplan;
    const bool standard = Option6->isChecked();
    // Form8 is asked only for an additional test; the standard one needs nothing from it.
    const int test = standard ? 0 : forms.get<Form8>().chosenTest();
    for (int n = 1; n <= N; ++n) {
        if (standard) {
            for (int i = 1; i <= k; ++i) {
                // From coded to natural level: a coded -1 with zero level 10 and interval 2 gives
                // 8.
                Main.X[i] = s.Xplan(i, n) * s.dXf[i] + s.X0f[i];
                s.Xexp(i, n) = s.Xplan(i, n);
            }
            if (!EvalAt(n)) {
                MsgBox(kLevelsError, kTitle);
                return false;
            }
            s.Yexp[n] = Main.Z[n];
            continue;
        }
        // Factors outside the plan stand at level 0 in every run.
        std::array<double, 5> x{};
        for (int i = 1; i <= k; ++i) {
            s.Xexp(i, n) = s.Xplan(i, n) * s.dXf[i] + s.X0f[i];
            // The additional tests take at most four factors; levels of factors 5 and 6 are kept
            // in Xexp but do not reach the test.
            if (i <= 4) x[i] = s.Xexp(i, n);
        }
        // This test cannot take a zero fourth factor. That happens at a coded 0 with zero level 0,
        // and in the very first run of a plan of fewer than four factors, where x[4] keeps its
        // initial 0.
        if (test == 5 && x[4] == 0) {
            MsgBox(QStringLiteral("Деление на ноль в эксперименте  ") + QString::number(n), kTitle);
            return false;
        }
        s.Nexp = static_cast<int16_t>(n);
        const double y = AdditionalTestResponse(test, n, x);
        if (!std::isfinite(y)) {
            MsgBox(kLevelsError, kTitle);
            return false;
        }
        s.Yexp[n] = y;
        // The reference value of the test becomes the Yopt against which formCriterion measures
        // the responses.
        s.Yopt = AdditionalTestReference(test);
    }
    return true;
}

// The responses from the response file of a test series; false after a message (nothing changed then).
bool Form18::fileResponses()
{
    // The file is chosen by the number of factors, so a plan of four reads NabPlan4.txt, and the
    // parser is given the number of runs to hold the file against.
    StatState& s = Stat;
    const int k = s.Nf;
    const QString relative = QStringLiteral("\\Dat\\NabPlan%1.txt").arg(k);
    QFile file(ProgramPath(QStringLiteral("Dat/NabPlan%1.txt").arg(k)));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Не могу найти файл") + "\n" + relative, kTitle);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const bool readOk = file.error() == QFileDevice::NoError;
    file.close();
    const ResponseFileData d =
        readOk ? ParseResponseFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), k, s.Nplan)
               : ResponseFileData{};
    // Told apart from the general read error, because here the file belongs to another plan and
    // the user can build the matching one.
    if (d.status == ResponseFileStatus::CountMismatch) {
        MsgBox(QStringLiteral("Не верное количество факторов или экспериментов в файле") + "\n" + relative, kTitle);
        return false;
    }
    if (d.status != ResponseFileStatus::Ok) {
        MsgBox(QStringLiteral("Ошибка чтения данных из файла") + "\n" + relative, kTitle);
        return false;
    }
    // The file has been accepted in full by now. Its levels replace those in the boxes, and the
    // ticks are set to the first k factors to agree with the plan.
    for (int i = 1; i <= k; ++i) {
        Check3[i]->setChecked(true);
        s.X0f[i] = d.x0[i];
        s.dXf[i] = d.dx[i];
        Text1[i]->setText(NumTextQ(d.x0[i]));
        Text2[i]->setText(NumTextQ(d.dx[i]));
    }
    for (int i = k + 1; i <= 6; ++i) Check3[i]->setChecked(false);
    for (int n = 1; n <= s.Nplan; ++n) s.Yexp[n] = d.y[n];
    s.Yopt = d.yopt;
    return true;
}

// The criterion of every run from its response, listed beside the plan and plotted.
bool Form18::formCriterion()
{
    StatState& s = Stat;
    // Yopt is shown here, not read: it comes from the shared state, and typing into this box does
    // not alter the criterion.
    Text6->setText(NumTextQ(s.Yopt));
    lmax_ = -Main.MK;
    lmin_ = Main.MK * Main.MK;
    // The divisor is Yopt for a relative criterion and 1 otherwise, so the zero refused below can
    // arise only with the tick on and Yopt equal to 0.
    const double d = Check4->isChecked() ? s.Yopt : 1;
    s.Yexp[99] = d;
    if (d == 0) {
        MsgBox(kCalcError, kTitle);
        return false;
    }
    const auto form = static_cast<CriterionForm>(criterionOption());
    const int N = s.Nplan;
    for (int n = 1; n <= N; ++n) {
        const double c = RunCriterion(form, s.Yexp[n], s.Yopt, d);
        if (!std::isfinite(c)) {
            MsgBox(kCalcError, kTitle);
            return false;
        }
        // From here Yexp holds the criterion and no longer the response; the regression is fitted
        // to these values.
        s.Yexp[n] = c;
        lmax_ = std::max(lmax_, c);
        lmin_ = std::min(lmin_, c);
        // The same row formula as in the plan table, which puts each value level with the design
        // row of its run.
        const double y = Main.Hpic - (n - 1) / 2.0;
        printAt(Main.Xpic, y, PrintNum(n));
        printAt(Main.Xpic + 2, y, PrintNum(ShownRound(c, 6)));
    }
    // A tenth of the range per unit makes the plot ten units high. For criteria from 20 to 70 the
    // scale is 5, and 45 is drawn at (45 - 20) / 5 = 5.
    mp_ = (lmax_ - lmin_) / 10;
    Text20->setText(RoundTextQ(mp_, 6));
    Text7->setText(RoundTextQ(lmin_, 6));
    // Equal criteria in all runs give a zero scale and nothing to plot; the values themselves are
    // already listed by then.
    if (!(mp_ != 0) || !std::isfinite(mp_)) {
        MsgBox(kCalcError, kTitle);
        return false;
    }
    for (int n = 1; n <= N; ++n) Picture1->Circle(n / 2.0, (s.Yexp[n] - lmin_) / mp_, 0.1, RGB(0, 0, 250));
    return true;
}

// ------------------------------------------------------------------------------------------------
// Regression, optimum, graphs and the value at a point
// ------------------------------------------------------------------------------------------------

void Form18::Command1_Click()
{
    // Fits the coefficients to the criterion in Yexp, then evaluates the fit at every run so that
    // the two can be compared on the sheet.
    StatState& s = Stat;
    const int k = s.Nf;
    if (Option15->isChecked() && k != 4 && k != 5) {
        MsgBox(QStringLiteral("D план только для 4-х или 5-и факторов"), kTitle);
        return;
    }
    try {
        RegrCoef();
    } catch (const PlanFault&) {
        MsgBox(kRegrError, kTitle);
        return;
    }
    // One coefficient for each design column and the constant b0: with k = 4 and 6 interactions
    // the list runs from b0 to b14.
    const int cols = 2 * k + s.Nint;
    for (int j = 0; j <= cols; ++j)
        printAt(26, Main.Ypic - 2 - j / 2.0, QStringLiteral("b%1  =  ").arg(j) + RoundTextQ(s.Breg[j], 6));
    for (int n = 1; n <= s.Nplan; ++n) {
        // Coded levels are used here, so the coefficients belong to the coded scale and any later
        // evaluation must supply coded factors. All runs are evaluated before the first point is
        // drawn.
        for (int i = 1; i <= k; ++i) Main.X[i] = s.Xplan(i, n);
        if (!EvalAt(n)) {
            MsgBox(kRegrError, kTitle);
            return;
        }
        s.Yras[n] = Main.Z[n];
    }
    printAt(1, -1, QStringLiteral("расчет"));
    Picture1->Circle(5, -1.3, 0.2, RGB(250, 0, 0));
    printAt(1, -1.5, QStringLiteral("эксперимент"));
    Picture1->Circle(5, -1.8, 0.1, RGB(0, 0, 250));
    // The scale must already exist, from formCriterion or from the boxes accepted by
    // Command13_Click; sharing it puts the fitted points on the same axes as the experimental
    // ones.
    if (!(mp_ != 0) || !std::isfinite(mp_) || !std::isfinite(lmin_)) {
        MsgBox(kRegrError, kTitle);
        return;
    }
    for (int n = 1; n <= s.Nplan; ++n) {
        Picture1->Circle(n / 2.0, (s.Yras[n] - lmin_) / mp_, 0.2, RGB(250, 0, 0));
        printAt(Main.Xpic + 6, Main.Hpic - (n - 1) / 2.0, PrintNum(ShownRound(s.Yras[n], 6)));
    }
}

// Solves for the stationary point of the fitted regression, prints the system and its solution,
// says what kind of point it is, and fills the optimum boxes. It needs the coefficients left by
// Command1_Click.
void Form18::Command5_Click()
{
    StatState& s = Stat;
    const int k = s.Nf;
    const double Y = Main.Ypic;
    printAt(1, Y - 6.5, QStringLiteral("Исходная система линейных уравнений и ее решение"));
    try {
        OptFind();
    } catch (const PlanFault&) {
        MsgBox(kOptError, kTitle);
        return;
    }
    if (k < 2 || k > 6) {
        MsgBox(kOptError, kTitle);
        return;
    }
    // The offsets are indexed from 1 like the texts, so element 0 is a filler. Text 5 stands
    // highest, at Y - 11, and text 1 lowest, at Y - 20.
    static constexpr double rows[6] = {0, 20, 18.5, 16.5, 14, 11};
    for (int i = 5; i >= 1; --i) printAt(0, Y - rows[i], QString::fromStdString(Main.TxtArr[i]));
    Main.TxtBuf.clear();
    OptSystemText();
    printAt(0, Y - 7.5, QString::fromStdString(Main.TxtBuf));
    // What the stationary point is, under its lines and beside the button.
    const StationaryPoint kind = ClassifyStationary();
    printAt(12, Y - 16.5 - (k + 1) / 2.0, QString::fromStdString(StationaryText(kind)));
    LabelOpt->setText(QString::fromStdString(StationaryText(kind)));
    for (int i = 1; i <= k; ++i) {
        // Xopt is indexed by place in the plan, while the levels and the boxes go by window row. A
        // coded optimum of 0.5 with zero level 10 and interval 2 gives the natural value 11.
        const int row = s.Nfak[i];
        printAt(12, Y - 16.5 - i / 2.0, QString::fromStdString(Main.TxtArr[10 + i]));
        const double natural = s.X0f[row] + s.dXf[row] * s.Xopt[i];
        if (row < 1 || row > 6 || !std::isfinite(natural)) {
            MsgBox(kOptError, kTitle);
            return;
        }
        // This box is also an input: the evaluation below and Command13_Click read the coded
        // optimum back from it, so a value typed there moves the sections.
        Text3[row]->setText(NumTextQ(s.Xopt[i]));
        Text4[row]->setText(RoundTextQ(natural, 6));
    }
    // The value of the regression at the optimum, as the boxes show it.
    for (int i = 1; i <= k; ++i)
        if (!ParseNumber(Text3[s.Nfak[i]]->text(), Main.X[i])) {
            MsgBox(kOptError, kTitle);
            return;
        }
    if (!EvalAt(1)) {
        MsgBox(kOptError, kTitle);
        return;
    }
    const double d = Check4->isChecked() ? s.Yopt : 1;
    s.Yexp[99] = d;
    const double v = PointCriterion(static_cast<CriterionForm>(criterionOption()), Main.Z[1], s.Yopt, d);
    if (!std::isfinite(v)) {
        MsgBox(kOptError, kTitle);
        return;
    }
    pointValue_ = v;
    printAt(0, Y - 21,
            QStringLiteral("       X0        X1        X2        X3        X4        X5        X6                   Yopt= ") +
                RoundTextQ(v, 6));
}

// Draws the regression as a function of one factor at a time, with the others held at the coded
// optimum from the boxes.
void Form18::Command13_Click()
{
    StatState& s = Stat;
    const int k = s.Nf;
    if (k < 2 || k > 6) {
        MsgBox(kGraphError, kTitle);
        return;
    }
    double mp = 0, lmin = 0;
    // The scale and the lower bound come from the boxes, which formCriterion fills and the user
    // may change to stretch or shift the curves. A zero scale would divide by zero.
    if (!ParseNumber(Text20->text(), mp) || !ParseNumber(Text7->text(), lmin) || mp == 0) {
        MsgBox(kGraphError, kTitle);
        return;
    }
    std::array<double, 7> opt{};
    for (int i = 1; i <= k; ++i)
        if (!ParseNumber(Text3[s.Nfak[i]]->text(), opt[i])) {
            MsgBox(kGraphError, kTitle);
            return;
        }
    // Stored only after every box has been read, so a refused entry leaves the former scale in
    // force.
    mp_ = mp;
    lmin_ = lmin;
    for (int b = 1; b <= k; ++b) {
        // Reset for each factor, since the previous scan leaves its own factor at +1.
        for (int i = 1; i <= k; ++i) Main.X[i] = opt[i];
        for (int d = 0; d <= 32; ++d) {
            // 33 points from -1 to +1 in steps of 1/16; d = 16 is the zero level.
            Main.X[b] = d / 16.0 - 1;
            if (!EvalAt(b)) {
                MsgBox(kGraphError, kTitle);
                return;
            }
            Main.Y[b] = Main.Z[b];
            const double y = (Main.Y[b] - lmin_) / mp_;
            if (!std::isfinite(y)) {
                MsgBox(kGraphError, kTitle);
                return;
            }
            // Each section is four units wide with one unit between neighbours: factor 1 spans x =
            // 1 to 5 and factor 2 spans 6 to 10.
            Picture1->Circle(d / 8.0 + 5 * b - 4, y, 0.04, RGB(1, 0, 0));
        }
    }
}

// A coded 0 is the zero level, so the sections drawn afterwards pass through the centre of the
// plan and not through the optimum found.
void Form18::Command6_Click()
{
    for (int i = 1; i <= Stat.Nf && i <= 9; ++i) {
        const int row = Stat.Nfak[i];
        // Nfak is shared with other plan windows, whose factor rows may go beyond the six boxes
        // here.
        if (row < 1 || row > 6) continue;
        Text4[row]->setText(QStringLiteral("0"));
        Text3[row]->setText(QStringLiteral("0"));
    }
}

// Evaluates the fitted regression at one point. The numbers of the X0 boxes go into it as they
// stand, with no interval applied.
void Form18::Command9_Click()
{
    StatState& s = Stat;
    const int k = s.Nf;
    if (k < 2 || k > 6) {
        MsgBox(kLevelsError, kTitle);
        return;
    }
    // Collected locally first, so Main.X changes only when every factor in the plan has a readable
    // value.
    std::array<double, 7> x{};
    for (int i = 1; i <= k; ++i) {
        const int row = s.Nfak[i];
        if (row < 1 || row > 6 || !ParseNumber(Text1[row]->text(), x[i])) {
            MsgBox(kLevelsError, kTitle);
            return;
        }
    }
    for (int i = 1; i <= k; ++i) Main.X[i] = x[i];
    if (!EvalAt(1)) {
        MsgBox(kLevelsError, kTitle);
        return;
    }
    const double d = Check4->isChecked() ? s.Yopt : 1;
    const double v = PointCriterion(static_cast<CriterionForm>(criterionOption()), Main.Z[1], s.Yopt, d);
    if (!std::isfinite(v)) {
        MsgBox(kLevelsError, kTitle);
        return;
    }
    pointValue_ = v;
    Text9->setText(NumTextQ(v));
}
