#include "gravity_benches/Form25.h"

#include "core/basic_math.h"
#include "core/elements.h"
#include "core/kepler.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "gravity_benches/Form26.h"
#include "gravity_benches/pulsar_file.h"
#include "model/run_setup.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

namespace {

constexpr int kBox = 22;

const QString kTitle = QStringLiteral("Orvane7m");
const QString kTitleMM = QStringLiteral("Orvane7mm");

// "по теории Dox0 для планеты №": a body of the theory's tables.
constexpr WholeBox kDox0BodyBox{u"Задайте правильно номер планеты", 0, 13};

// The refusal of a gravity speed factor that does not serve the run `state` (TwoBodyRun::SpeedServes): one
// that is not positive with the speed's own message (GravitySpeedText); a positive one is so small that the
// travel times and the retarded positions leave the range of the numbers, and is told so with the least
// factor that serves from this state (SmallGravitySpeedText), found by halving the ratio between the refused
// factor and 1. A state that even the speed of light does not serve holds wrong data.
QString SpeedRefusal(const TwoBodyRun& state, double factor)
{
    if (!(factor > 0))
        return QString::fromUtf8(GravitySpeedText(factor));
    TwoBodyRun probe = state;
    const auto serves = [&probe](double f) {
        probe.Vgr = f * probe.Vsv;
        return probe.SpeedServes();
    };
    double refused = factor, serving = 1;
    if (!(factor < serving) || !serves(serving))
        return QStringLiteral("Задайте правильно данные");
    while (serving > refused * (1 + 1e-9)) {
        const double mid = std::sqrt(refused) * std::sqrt(serving);
        if (!(mid > refused && mid < serving))
            break;
        (serves(mid) ? serving : refused) = mid;
    }
    return QString::fromStdString(SmallGravitySpeedText(factor * probe.Vsv, serving * probe.Vsv, probe.Vsv));
}

QColor SeriesColour(PlotSeries s)
{
    switch (s) {
    case PlotSeries::Eks:
    case PlotSeries::Imp:
        return QColor(1, 0, 0);  // colour value 1
    case PlotSeries::AlfaP:
        return RGB(0, 200, 0);
    case PlotSeries::R:
    case PlotSeries::VY:
        return RGB(250, 0, 0);
    case PlotSeries::P:
    case PlotSeries::Remer:
        return RGB(0, 0, 250);
    case PlotSeries::STO:
        return RGB(0, 160, 0);
    case PlotSeries::OTO:
        return RGB(0, 250, 0);
    }
    return Qt::black;
}

}  // namespace

Form25::Form25()
{
    setObjectName("Form25");
    setWindowTitle(QStringLiteral("   Orvane7m4  - форма 25    Задача двух тел с учетом скорости гравитации"));
    setFixedSize(1350, 728);

    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};
    const PlaceCheck check{this, kBox};
    const PlaceOption option{};
    auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, this), name, x, y, w, 26);
    };

    // ---- Set-up (left column) ----
    SourceFrame = placed(new QGroupBox(this), "SourceFrame", 8, 2, 450, 50);
    Option11 = option(SourceFrame, "Option11", QStringLiteral("из файла"), 8, 4, 100);
    Option12 = option(SourceFrame, "Option12", QStringLiteral("по теории Dox0 для планеты №"), 8, 26, 240);
    Option11->setChecked(true);
    Text12 = box("Text12", QStringLiteral("11"), 262, 28, 40);
    Command7 = button("Command7", QStringLiteral("Загрузить параметры"), 8, 56, 170);
    Command8 = button("Command8", QStringLiteral("Сохранить в файле"), 188, 56, 150);
    Text2 = box("Text2", QStringLiteral("1913"), 344, 58, 60);

    // Rows: caption, given value, " +" change, " =" measured.
    const int lx = 8, gx = 112, cx = 224, mx = 346;
    int y = 88;
    auto row = [&](const QString& caption, QLineEdit*& given, const char* gname, const QString& gtext,
                   QLineEdit** change, const char* cname, QLineEdit** measured, const char* mname) {
        label(caption, lx, y, 102);
        given = box(gname, gtext, gx, y, 92);
        if (change) {
            label(QStringLiteral(" +"), gx + 92, y, 18);
            *change = box(cname, QStringLiteral("0"), cx, y, 102);
            label(QStringLiteral(" ="), cx + 102, y, 18);
            *measured = box(mname, QStringLiteral("0"), mx, y, 110);
        }
        y += 24;
    };
    row(QStringLiteral("m1/ Msol"), Text4, "Text4", QStringLiteral("3,694E-8"), nullptr, nullptr, nullptr, nullptr);
    row(QStringLiteral("m2/ Msol"), Text5, "Text5", QStringLiteral("3,004E-6"), nullptr, nullptr, nullptr, nullptr);
    row(QStringLiteral("AlfaL1, град"), Text1, "Text1", QStringLiteral("0"), nullptr, nullptr, nullptr, nullptr);
    row(QStringLiteral("Eks1 ="), Text7, "Text7", QStringLiteral("0,055"), &Text17, "Text17", &Text27, "Text27");
    row(QStringLiteral("AlfaP1, град"), Text8, "Text8", QStringLiteral("180"), &Text18, "Text18", &Text28, "Text28");
    row(QStringLiteral("AlfaU1, град"), Text9, "Text9", QStringLiteral("270"), &Text19, "Text19", &Text29, "Text29");
    row(QStringLiteral("R1, тыс.км."), Text10, "Text10", QStringLiteral("384,4"), &Text20, "Text20", &Text30, "Text30");
    row(QStringLiteral("Betta1 ,град"), Text37, "Text37", QStringLiteral("0"), &Text38, "Text38", &Text39, "Text39");
    row(QStringLiteral("P1, дни"), Text40, "Text40", QStringLiteral("0"), &Text33, "Text33", &Text34, "Text34");
    row(QStringLiteral(" P1, сек"), Text13, "Text13", QStringLiteral("0"), &Text14, "Text14", &Text15, "Text15");

    y += 4;  // 332
    label(QStringLiteral("с шагом, сек"), lx, y, 100);
    Text22 = box("Text22", QStringLiteral("60"), 112, y, 80);
    label(QStringLiteral(" /"), 194, y, 16);
    Text23 = box("Text23", QStringLiteral("100"), 212, y, 50);
    label(QStringLiteral("Vgr = Vsv *"), 270, y, 80, Qt::AlignRight);
    Text21 = box("Text21", QStringLiteral("1"), 354, y, 100);
    y += 26;
    label(QStringLiteral("поиск в интервале +/- dAlfa, град="), lx, y, 240);
    Text24 = box("Text24", QStringLiteral("1"), 250, y, 50);
    y += 26;
    label(QStringLiteral("данные выводить через"), lx, y, 160);
    Text36 = box("Text36", QStringLiteral("100"), 170, y, 60);
    label(QStringLiteral("шагов"), 234, y, 50);
    label(QStringLiteral("MT, дни /см"), 290, y, 84, Qt::AlignRight);
    Text6 = box("Text6", QStringLiteral("365,25"), 378, y, 76);
    y += 26;
    label(QStringLiteral("VXsys, км/с"), lx, y, 80);
    Text31 = box("Text31", QStringLiteral("0"), 90, y, 70);
    label(QStringLiteral("VYsys, км/с"), 170, y, 80);
    Text32 = box("Text32", QStringLiteral("0"), 252, y, 70);
    label(QStringLiteral("Ft1, н"), 330, y, 44, Qt::AlignRight);
    Text3 = box("Text3", QStringLiteral("1E+18"), 378, y, 76);
    y += 30;
    Check12 = check(nullptr, "Check12", QStringLiteral("kodBary=2"), lx, y, 100);
    Check12->setChecked(true);
    Command6 = button("Command6", QStringLiteral("Задать координаты и скорости"), 112, y, 230);
    y += 30;
    Command5 = button("Command5", QStringLiteral("Дополнительные  параметры"), lx, y, 230);
    y += 32;
    auto note = [&](const QString& text, int h) {
        QLabel* l = placed(new QLabel(text, this), nullptr, lx, y, 450, h);
        l->setWordWrap(true);
        y += h + 4;
    };
    note(QStringLiteral("Координаты m1 рассчитываются по заданным параметрам орбиты и при движении относительно m2 "
                        "для планет и ЦМ для звезд. (если kodBary=2, то  X2 = - X1 * m1 / m2 ...)"),
         46);
    note(QStringLiteral("если kodBary=2, то скорости m1 находим при движении относительно барицентра с М= m2^3 / "
                        "(m1+m2)^2, а потом находим VX2 = -VX1 * m1 / m2 ..."),
         46);
    label(QStringLiteral("F21 (справочно) ="), lx, y, 130);
    Text11 = box("Text11", QString(), 140, y, 160);
    y += 26;
    label(QStringLiteral("dEsys, %"), lx, y, 70);
    Text41 = box("Text41", QString(), 80, y, 150);
    label(QStringLiteral("dMsys, %"), 240, y, 64);
    Text42 = box("Text42", QString(), 306, y, 150);

    // ---- Orbit picture (middle) ----
    Picture1 = new PictureBox(this, 400, 400);
    Picture1->setObjectName("Picture1");
    Picture1->move(470, 6);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 470, 410, 400, 18);
    HScroll1->setRange(1, 30000);
    HScroll1->setPageStep(100);
    HScroll1->setValue(100);
    Label10 = placed(new QLabel(QStringLiteral("масштаб изображения = "), this), "Label10", 470, 430, 400, kBox);

    // ---- Run controls (right column) ----
    const int rx = 884;
    Command1 = button("Command1", QStringLiteral("Проверить параметры орбиты m1"), rx, 6, 260);
    Command9 = button("Command9", QStringLiteral("Закрыть форму"), rx + 268, 6, 190);
    Command2 = button("Command2", QStringLiteral("Остановить"), rx, 36, 126);
    Command3 = button("Command3", QStringLiteral("Продолжить"), rx + 134, 36, 126);
    Command4 = button("Command4", QStringLiteral("Очистить рисунки"), rx + 268, 36, 190);

    Frame4 = placed(new QGroupBox(QStringLiteral("расчет с учетом Vgr"), this), "Frame4", rx, 66, 172, 70);
    Option9 = option(Frame4, "Option9", QStringLiteral("начать"), 8, 20, 160);
    Option10 = option(Frame4, "Option10", QStringLiteral("закончить"), 8, 44, 160);
    Option10->setChecked(true);
    Frame2 = placed(new QGroupBox(QStringLiteral("возникающую при этом силу Ft определять"), this), "Frame2",
                    rx + 178, 66, 280, 94);
    Option3 = option(Frame2, "Option3", QStringLiteral("численно"), 8, 20, 250);
    Option4 = option(Frame2, "Option4", QStringLiteral("аналитически"), 8, 44, 250);
    Option5 = option(Frame2, "Option5", QStringLiteral("с экрана"), 8, 68, 250);
    Option3->setChecked(true);
    Check2 = check(nullptr, "Check2", QStringLiteral("+ Ft2"), rx, 140, 90);
    Check10 = check(nullptr, "Check10", QStringLiteral("+0"), rx + 96, 140, 60);
    label(QStringLiteral("если аналитически"), rx, 164, 130);
    Check9 = check(nullptr, "Check9", QStringLiteral("Ft1 определять по V2"), rx + 134, 164, 200);

    Frame1 = placed(new QGroupBox(QStringLiteral("показывать положения"), this), "Frame1", rx, 190, 200, 140);
    Option1 = option(Frame1, "Option1", QStringLiteral("m1 от ЦМ"), 8, 20, 180);
    Option2 = option(Frame1, "Option2", QStringLiteral("m1 от 0"), 8, 43, 180);
    Option6 = option(Frame1, "Option6", QStringLiteral(" m1 от m2"), 8, 66, 180);
    Option7 = option(Frame1, "Option7", QStringLiteral("m1 и m2 от ЦМ"), 8, 89, 180);
    Option8 = option(Frame1, "Option8", QStringLiteral("m1 и m2 от 0"), 8, 112, 180);
    Option8->setChecked(true);
    Check1 = check(nullptr, "Check1", QStringLiteral("от ЦМ"), rx + 210, 196, 150);
    Check1->setChecked(true);
    Check3 = check(nullptr, "Check3", QStringLiteral("+ траектории"), rx + 210, 222, 150);
    Check3->setChecked(true);
    Check4 = check(nullptr, "Check4", QStringLiteral("+ ЦМ системы"), rx + 210, 248, 150);

    Check5 = check(nullptr, "Check5", QStringLiteral("dEks1  /"), rx, 338, 100);
    Text43 = box("Text43", QStringLiteral("0,001"), rx + 102, 338, 90);
    Check6 = check(nullptr, "Check6", QStringLiteral("dAlfaP1 /"), rx + 220, 338, 100);
    Text44 = box("Text44", QStringLiteral("0,1"), rx + 322, 338, 90);
    Check7 = check(nullptr, "Check7", QStringLiteral("dR1  /"), rx, 364, 100);
    Text45 = box("Text45", QStringLiteral("10"), rx + 102, 364, 90);
    Check8 = check(nullptr, "Check8", QStringLiteral("dP1  /"), rx + 220, 364, 100);
    Text46 = box("Text46", QStringLiteral("1000"), rx + 322, 364, 90);

    label(QStringLiteral("к-во оборотов m1"), rx, 396, 120);
    Text35 = box("Text35", QStringLiteral("0"), rx + 122, 396, 90);
    label(QStringLiteral("V1, м/с ="), rx + 220, 396, 70);
    Text16 = box("Text16", QString(), rx + 292, 396, 160);
    label(QStringLiteral("прошло лет"), rx, 422, 120);
    Text25 = box("Text25", QString(), rx + 122, 422, 90);
    label(QStringLiteral("AlfaEclip, град"), rx + 220, 422, 100);
    Text51 = box("Text51", QString(), rx + 322, 422, 130);

    // ---- Plot picture (bottom) ----
    Picture2 = new PictureBox(this, 872, 264);
    Picture2->setObjectName("Picture2");
    Picture2->move(470, 456);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Option9, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option9_Click();
    });
    connect(Option10, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Option10_Click();
    });
    // The options and ticks that the equations read on every call reach a running loop at once.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(Option3), static_cast<QAbstractButton*>(Option4),
                               static_cast<QAbstractButton*>(Option5), static_cast<QAbstractButton*>(Check9),
                               static_cast<QAbstractButton*>(Check2)})
        connect(b, &QAbstractButton::toggled, this, [this] { copyControls(run_); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
}

// ---------------------------------------------------------------------------------------------------------
// Load, activation, unload
// ---------------------------------------------------------------------------------------------------------

void Form25::Form_Load()
{
    TwoBodyExtraSettings.ResetForBenchLoad();
    DrawOrbitGrid();
    DrawPlotGrid();
}

void Form25::Form_Activate()
{
    masht_ = HScroll1->value() * 1e6;
    Main.Masht = masht_;
    Label10->setText(QStringLiteral("Масштаб изображения= ") + QString::number(HScroll1->value()) +
                     QStringLiteral(" тыс.км/см"));
}

// A running loop sees this at its next output point and ends there.
void Form25::Form_Unload()
{
    closing_ = true;
}

// ---------------------------------------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------------------------------------

// "Загрузить параметры": from the pulsar file or from the Dox0 theory for one body.
void Form25::Command7_Click()
{
    const bool fromFile = Option11->isChecked();
    int16_t n = 0;
    if (!ReadWhole(fromFile ? Text2->text() : Text12->text(), n, fromFile ? kFileNumberBox : kDox0BodyBox, kTitle))
        return;
    MassDox0();
    Main.mSol = Main.mPl[0];
    if (fromFile) {
        PulsarParams p;
        switch (ReadPulsarFile(n, p)) {
        case PulsarIo::Ok:
            break;
        case PulsarIo::CannotOpen:
            MsgBox(QStringLiteral("Не могу найти файл ") + PulsarShownName(n), kTitle);
            return;
        default:
            MsgBox(QStringLiteral("Ошибка чтения данных из файла ") + PulsarShownName(n), kTitle);
            return;
        }
        Text4->setText(NumTextQ(p.m1Sol));
        Text5->setText(NumTextQ(p.m2Sol));
        Text7->setText(NumTextQ(p.Eks1));
        Text8->setText(NumTextQ(p.AlfaP1));
        Text37->setText(NumTextQ(p.Betta1));
        Text10->setText(NumTextQ(p.R1));
        Text22->setText(NumTextQ(p.P0));
        Text9->setText(QStringLiteral("0"));
        Text40->setText(QStringLiteral("0"));
        Text13->setText(QStringLiteral("0"));
        return;
    }
    MainState& M = Main;
    M.Nobj = n;
    const double mRef = n == 11 ? M.mPl[13] : M.mPl[0];
    Text4->setText(RoundTextQ(M.mPl[n] / M.mSol, 12));
    Text5->setText(RoundTextQ(mRef / M.mSol, 12));
    M.JD = 2378862.0;
    ElemDox0();
    const double turn = 2 * M.Pi;
    for (double* a : {&M.AlfaL[n], &M.AlfaP0[n], &M.AlfaU0[n]}) {
        double x = *a / turn;
        *a = turn * Frac(x);
    }
    Text1->setText(NumTextQ(M.AlfaL[n] * M.kUgol));
    Text7->setText(RoundTextQ(M.Eks0[n], 6));
    Text8->setText(RoundTextQ(M.AlfaP0[n] * M.kUgol, 6));
    Text9->setText(RoundTextQ(M.AlfaU0[n] * M.kUgol, 6));
    Text10->setText(RoundTextQ(M.R0sr[n] / 1e6, 6));
    Text37->setText(RoundTextQ(M.Betta0[n] * M.kUgol, 6));
}

// "Сохранить в файле": the file number, then each value the file keeps, a box that holds no number refused
// by its caption.
void Form25::Command8_Click()
{
    int16_t n = 0;
    if (!ReadWhole(Text2->text(), n, kFileNumberBox, kTitle))
        return;
    PulsarParams p;
    const std::tuple<QLineEdit*, const char*, double*> values[] = {
        {Text4, "m1/ Msol", &p.m1Sol},         {Text5, "m2/ Msol", &p.m2Sol},
        {Text7, "Eks1", &p.Eks1},              {Text10, "R1, тыс.км.", &p.R1},
        {Text8, "AlfaP1, град", &p.AlfaP1},    {Text37, "Betta1 ,град", &p.Betta1},
        {Text22, "с шагом, сек", &p.P0}};
    for (const auto& [box, caption, value] : values)
        if (!ParseNumber(box->text(), *value)) {
            MsgBox(QStringLiteral("Задайте правильно данные\n%1: число").arg(QString::fromUtf8(caption)), kTitle);
            return;
        }
    switch (WritePulsarFile(n, p)) {
    case PulsarIo::Ok:
        break;
    case PulsarIo::CannotOpen:
        MsgBox(SaveFailureText(PulsarPath(n), PulsarShownName(n)), kTitle);
        break;
    default:
        MsgBox(SaveFailureText(PulsarPath(n), PulsarShownName(n),
                               QStringLiteral("Ошибка записи в файл ") + PulsarShownName(n)),
               kTitle);
        break;
    }
}

// "Задать координаты и скорости".
void Form25::Command6_Click()
{
    TwoBodySetupInput in;
    in.bary2 = Check12->isChecked();
    if (!ParseNumber(Text4->text(), in.m1Sol) || !ParseNumber(Text5->text(), in.m2Sol) ||
        !ParseNumber(Text1->text(), in.AlfaL1) || !ParseNumber(Text7->text(), in.Eks1) ||
        !ParseNumber(Text8->text(), in.AlfaP1) || !ParseNumber(Text9->text(), in.AlfaU1) ||
        !ParseNumber(Text10->text(), in.R1) || !ParseNumber(Text37->text(), in.Betta1)) {
        setUpRefused_ = true;
        MsgBox(QStringLiteral("Введите правильно данные"), kTitleMM);
        return;
    }
    TwoBodySetupResult r;
    if (!TwoBodySetUp(in, r)) {
        setUpRefused_ = true;
        MsgBox(QStringLiteral("Введите правильно данные"), kTitleMM);
        return;
    }
    setUpRefused_ = false;
    setUp_ = true;
    const MainState& M = Main;
    PictureBox* p = Picture1;
    markBodies(M.X[0], M.Y[0], M.X[11], M.Y[11], M.Xsled[14], M.Ysled[14]);

    const QString gap = QStringLiteral("     ");
    auto pos = [&](int s) {
        return FixedTextQ(M.X[s] / M.MK, 2) + gap + FixedTextQ(M.Y[s] / M.MK, 2) + gap +
               FixedTextQ(M.Z[s] / M.MK, 2);
    };
    auto vel = [&](int s) {
        return FixedTextQ(M.VX0[s], 4) + gap + FixedTextQ(M.VY0[s], 4) + gap +
               FixedTextQ(M.VZ0[s], 4);
    };
    // Each line in place of the one an earlier set-up printed there, which may have been longer: that one's
    // width is cleared to the grid first.
    const struct {
        double x, y;
        QString text;
    } lines[kSetUpLines] = {
        {-9, 9.8, QStringLiteral("X1  Y1  Z1 (тыс.км)=  ") + pos(11)},
        {-9, 9, QStringLiteral("X2  Y2  Z2 (тыс.км)=  ") + pos(0)},
        {-10, -8.5, QStringLiteral("VX1 VY1 VZ1 (м/с)=  ") + vel(11)},
        {-10, -9.2, QStringLiteral("VX2 VY2 VZ2 (м/с)=  ") + vel(0)},
        {-9, 8, QStringLiteral("m1=  ") + RoundTextQ(r.m1, 6) + QStringLiteral("  m2 = ") + RoundTextQ(r.m2, 6)},
        {-9, 7.2, QStringLiteral("эффективная масса =  ") + RoundTextQ(r.Meff / M.mPl[0], 3) + QStringLiteral(" * Msol")},
        {-9, 6.4, QStringLiteral("P1 дни (аналитически)=  ") + NumTextQ(r.PeriodDays)},
    };
    for (std::size_t i = 0; i < kSetUpLines; ++i) {
        const auto& l = lines[i];
        double& width = setUpTextWidths_[i];
        if (width > 0) {
            const double right = std::min(l.x + width, 10.0), bottom = std::max(l.y - p->TextHeight(l.text), -10.0);
            p->LineBox(l.x, l.y, right, bottom, p->BackColor, true);
            drawOrbitGridIn(l.x, l.y, right, bottom);
        }
        printAt(p, l.x, l.y, l.text);
        width = p->TextWidth(l.text);
    }
}

void Form25::Command5_Click()
{
    forms.show<Form26>();
}

// ---------------------------------------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------------------------------------

// The run's settings as typed now (the table read by the start, and again by "Продолжить" and at every output
// point); false when a box does not hold a value that a run can take, with why the refusal of a count box that
// holds no count. The divisor divides the step and NC0 counts the steps from one output to the next: each is a
// count from 1.
bool Form25::readRunBoxes(TwoBodyStart& s, QString& why) const
{
    double vx = 0, vy = 0, mtDays = 0;
    if (!ParseNumber(Text21->text(), s.VgrFactor) || !ParseNumber(Text22->text(), s.dT0))
        return false;
    if (!kStepDivisorBox.read(Text23->text(), s.StepDiv)) {
        why = kStepDivisorBox.refusal();
        return false;
    }
    if (!ParseNumber(Text24->text(), s.dAlfa))
        return false;
    if (!kOutputStepsBox.read(Text36->text(), s.NC0)) {
        why = kOutputStepsBox.refusal();
        return false;
    }
    if (!ParseNumber(Text6->text(), mtDays) ||
        !ParseNumber(Text31->text(), vx) || !ParseNumber(Text32->text(), vy) || !ParseNumber(Text3->text(), s.Ft1) ||
        !ParseNumber(Text43->text(), s.scaleEks) || !ParseNumber(Text44->text(), s.scaleAlfaP) ||
        !ParseNumber(Text45->text(), s.scaleR) || !ParseNumber(Text46->text(), s.scaleP) ||
        !std::isfinite(s.VgrFactor * Main.Vsv) || !std::isfinite(mtDays * Main.sekD) || !std::isfinite(vx * 1000) ||
        !std::isfinite(vy * 1000))
        return false;
    s.MT = mtDays * Main.sekD;
    s.VXsys = vx * 1000;
    s.VYsys = vy * 1000;
    s.fromBarycentre = Check1->isChecked();
    return true;
}

// "Проверить параметры орбиты m1": every setting is checked before anything changes.
void Form25::Command1_Click()
{
    if (running_)
        return;  // a run is going on: it is not started a second time inside itself
    TwoBodyStart s;
    const int32_t nv = Main.Nvyb, nc = Main.Ncentr;
    QString why;
    if (!readRunBoxes(s, why) || nv < 0 || nv > 13 || nc < 0 || nc > 13) {
        MsgBox(why.isEmpty() ? QStringLiteral("Задайте правильно данные") : why, kTitleMM);
        return;
    }
    // Without a set-up there are no bodies to run; the set-up refused last is no set-up to run; a step must
    // move the clock through a revolution.
    if (!setUp_) {
        MsgBox(QStringLiteral("Задайте координаты и скорости"), kTitleMM);
        return;
    }
    const double period = TwoBodyAnalyticPeriod(Main.mPl[nv], Main.mPl[nc], Main.R0sr[nv], Main.kodBary, Main.gamma);
    if (setUpRefused_ || !TwoBodyStepsMove(s.dT0, s.StepDiv, 0, period)) {
        MsgBox(QStringLiteral("Задайте правильно данные"), kTitleMM);
        return;
    }
    // The run as it would start, tried before anything changes: the equations divide by both masses, the
    // travel times by the gravity speed, and the first step of each kind must give numbers.
    TwoBodyRun trial = run_;
    trial.Start(s, Option9->isChecked(), Option3->isChecked());
    copyControls(trial);
    if (!(trial.m1 > 0) || !(trial.m2 > 0) || !std::isfinite(trial.m1 + trial.m2)) {
        MsgBox(QStringLiteral("Задайте правильно данные"), kTitleMM);
        return;
    }
    if (!trial.SpeedServes()) {
        MsgBox(SpeedRefusal(trial, s.VgrFactor), kTitleMM);
        return;
    }
    if (!trial.StepsServe(s.dT0, s.StepDiv)) {
        MsgBox(QStringLiteral("Задайте правильно данные"), kTitleMM);
        return;
    }

    Text35->setText(QStringLiteral("0"));
    for (QLineEdit* b : {Text17, Text18, Text19, Text20, Text27, Text28, Text29, Text30, Text38, Text39, Text40,
                         Text33, Text34, Text13, Text14, Text15})
        b->setText(QStringLiteral("0"));

    run_.Start(s, Option9->isChecked(), Option3->isChecked());
    Main.kodStop = 0;
    printAt(Picture1, -9, -6.8, QStringLiteral("E0sys (Дж)=               ") + NumTextQ(run_.E0sys));
    printAt(Picture1, -9, -7.5, QStringLiteral("M0sys (кг*м^2/с) =   ") + NumTextQ(run_.M0sys));
    TwoBodyRunLoop();
}

void Form25::Command2_Click()
{
    Main.kodStop = 1;
}

// "Продолжить": the run goes on from its own state, with the step and the gravity speed typed now; not after a
// refused set-up.
void Form25::Command3_Click()
{
    if (running_ || !run_.started || !ReadRunSettings())
        return;
    Main.kodStop = 0;
    TwoBodyRunLoop();
}

// The settings as typed now, for the run going on from where it stands: read at "Продолжить" and at every output
// point of a run. The step, its divisor, the gravity speed and Ft1 are taken from the next step, NC0 from the
// next output, dAlfa from the next window a passage sets, MT and the plot scales from the next plot point
// (TwoBodyRun::SetRunningSettings). A value that cannot work (or a set-up refused meanwhile) is refused with the
// message the start gives it, and a system velocity other than the run's with a message of its own: the run
// stays where it is, nothing of a refusal is kept, and "Продолжить" goes on once the value is corrected.
bool Form25::ReadRunSettings()
{
    TwoBodyStart s;
    QString why;
    if (!setUpRefused_ && readRunBoxes(s, why)) {
        const TwoBodyStart& now = run_.set;
        if (s.VXsys != now.VXsys || s.VYsys != now.VYsys) {
            MsgBox(NextStartRefusal(QStringLiteral("VXsys, VYsys"), RunStartedBy(Command1->text()),
                                    QStringLiteral("задайте VXsys = %1, VYsys = %2 км/с")
                                        .arg(NumTextQ(now.VXsys / 1000), NumTextQ(now.VYsys / 1000)),
                                    Subjects::Several),
                   kTitleMM);
            return false;
        }
        const double vgr = run_.Vgr;
        if (!run_.SetGravitySpeed(s.VgrFactor * Main.Vsv)) {
            MsgBox(SpeedRefusal(run_, s.VgrFactor), kTitleMM);
            return false;
        }
        if (run_.SetSteps(s.dT0, s.StepDiv)) {
            run_.SetRunningSettings(s);
            return true;
        }
        run_.Vgr = vgr;  // nothing of a refusal is kept
    }
    MsgBox(why.isEmpty() ? QStringLiteral("Задайте правильно данные") : why, kTitleMM);
    return false;
}

void Form25::Command9_Click()
{
    forms.unload<Form25>();
}

void Form25::copyControls(TwoBodyRun& run)
{
    TwoBodySwitches& sw = run.sw;
    sw.begin = Option9->isChecked();
    sw.ft = Option4->isChecked() ? FtSource::Analytic : (Option5->isChecked() ? FtSource::Screen : FtSource::Numeric);
    sw.ftByV2 = Check9->isChecked();
    sw.ft2 = Check2->isChecked();
    sw.plotEks = Check5->isChecked();
    sw.plotAlfaP = Check6->isChecked();
    sw.plotR = Check7->isChecked();
    sw.plotP = Check8->isChecked();
    sw.plusZero = Check10->isChecked();
    run.extra = TwoBodyExtraSettings;
}

// The loop: NC0 steps, then the output point, the stop test and the events, until stopped.
void Form25::TwoBodyRunLoop()
{
    copyControls(run_);
    if (!run_.DivisorsOk()) {
        MsgBox(QStringLiteral("Ошибка решения уравнений"), kTitleMM);
        return;
    }
    running_ = true;
    // A load, a set-up or a save in the middle of a run would mix two sets in the bodies or in the file.
    for (QPushButton* b : {Command7, Command6, Command8})
        b->setEnabled(false);
    QPointer<Form25> self(this);
    // The screen shows the run at most every 40 ms: every output point draws into the pictures at once, but
    // the pictures are repainted (PictureBox::holdRepaint), and the output boxes filled, only then and when
    // the run ends.
    Picture1->holdRepaint(true);
    Picture2->holdRepaint(true);
    QElapsedTimer refresh;
    refresh.start();
    bool fault = false;
    for (;;) {
        const TwoBodyStatus st = run_.RunToOutput();
        flushSteps(st == TwoBodyStatus::Fault);
        if (st == TwoBodyStatus::Fault || run_.OutputPoint() == TwoBodyStatus::Fault) {
            drawBodies();  // where the run stands: the state before the step that failed
            fault = true;
            break;
        }
        flushSteps(false);  // the pulse-rate point
        drawBodies();
        if (Main.kodStop == 1)
            break;
        if (refresh.elapsed() >= 40) {
            showRun(false);
            refresh.restart();
        }
        const bool open = DoEvents();
        if (!self || closing_ || !open)
            break;
        copyControls(run_);
        if (!run_.DivisorsOk()) {
            fault = true;
            break;
        }
        if (!ReadRunSettings())
            break;  // its message is shown
    }
    if (self) {
        showRun(fault);
        Picture1->holdRepaint(false);
        Picture2->holdRepaint(false);
        running_ = false;
        for (QPushButton* b : {Command7, Command6, Command8})
            b->setEnabled(true);
    }
    if (fault)
        MsgBox(QStringLiteral("Ошибка решения уравнений"), kTitleMM);
}

QLineEdit* Form25::boxOf(TwoBodyBox b) const
{
    switch (b) {
    case TwoBodyBox::Text17: return Text17;
    case TwoBodyBox::Text27: return Text27;
    case TwoBodyBox::Text18: return Text18;
    case TwoBodyBox::Text28: return Text28;
    case TwoBodyBox::Text19: return Text19;
    case TwoBodyBox::Text29: return Text29;
    case TwoBodyBox::Text20: return Text20;
    case TwoBodyBox::Text30: return Text30;
    case TwoBodyBox::Text38: return Text38;
    case TwoBodyBox::Text39: return Text39;
    case TwoBodyBox::Text40: return Text40;
    case TwoBodyBox::Text13: return Text13;
    case TwoBodyBox::Text34: return Text34;
    case TwoBodyBox::Text33: return Text33;
    case TwoBodyBox::Text15: return Text15;
    case TwoBodyBox::Text14: return Text14;
    case TwoBodyBox::Text7: return Text7;
    case TwoBodyBox::Text8: return Text8;
    case TwoBodyBox::Text9: return Text9;
    case TwoBodyBox::Text10: return Text10;
    case TwoBodyBox::Text37: return Text37;
    case TwoBodyBox::Text35: return Text35;
    case TwoBodyBox::Count: break;
    }
    return nullptr;
}

// Paints what the steps since the last output point produced, in one pass, and keeps the values they found for
// the boxes until the run is next shown (showRun). After a failed step a value that is not finite is neither
// printed nor shown: its box keeps its number.
void Form25::flushSteps(bool failed)
{
    auto shown = [failed](double v) { return !failed || std::isfinite(v); };
    const TwoBodyExtra& e = run_.extra;
    PictureBox* p = Picture2;
    if (!run_.points.empty() && (e.kGrafImp || e.kGrafVY || e.kGrafRemer || e.kGrafSTO || e.kGrafOTO))
        p->Line(0, 4, 25, 4, RGB(120, 120, 120));
    for (const TwoBodyPlotPoint& pt : run_.points)
        p->PSet(pt.x, pt.y, SeriesColour(pt.series));
    run_.points.clear();

    for (const TwoBodyPrint& pr : run_.prints) {
        if (!std::all_of(std::begin(pr.v), std::end(pr.v), shown) || !shown(pr.x))
            continue;
        switch (pr.kind) {
        case TwoBodyPrint::Kind::RedLine:
            p->Line(pr.x, 9, pr.x, -1, RGB(250, 0, 0));
            break;
        case TwoBodyPrint::Kind::Extremes:
            printAt(p, 20, 4, QStringLiteral("Vmin=  ") + RoundTextQ(pr.v[0] / 1000, 3));
            printAt(p, 20, 3, QStringLiteral("Vmax=  ") + RoundTextQ(pr.v[1] / 1000, 3));
            printAt(p, 20, 2, QStringLiteral("dTmin=  ") + RoundTextQ(pr.v[2], 3));
            printAt(p, 20, 1, QStringLiteral("dTmax=  ") + RoundTextQ(pr.v[3], 3));
            break;
        case TwoBodyPrint::Kind::DelayLines:
            printAt(p, 17, 8.5, QStringLiteral("dTv=  ") + NumTextQ(pr.v[0]));
            printAt(p, 17, 7.5, QStringLiteral("dTm=  ") + NumTextQ(pr.v[1]));
            printAt(p, 16, 6.5, (pr.p2 ? QStringLiteral("dTv/P2=  ") : QStringLiteral("dTv/P1=  ")) + NumTextQ(pr.v[2]));
            printAt(p, 16, 5.5, (pr.p2 ? QStringLiteral("dTm/P2=  ") : QStringLiteral("dTm/P1=  ")) + NumTextQ(pr.v[3]));
            break;
        }
    }
    run_.prints.clear();

    for (int i = 0; i < static_cast<int>(TwoBodyBox::Count); ++i) {
        if ((run_.shown & (1u << i)) && shown(run_.box[i])) {
            boxValues_[i] = run_.box[i];
            boxesToShow_ |= 1u << i;
        }
    }
    run_.shown = 0;
}

// The run on the screen: the boxes filled with what it found since it was last shown, its figures, and the
// pictures repainted where they were drawn on.
void Form25::showRun(bool failed)
{
    for (int i = 0; i < static_cast<int>(TwoBodyBox::Count); ++i) {
        if (boxesToShow_ & (1u << i)) {
            const auto b = static_cast<TwoBodyBox>(i);
            boxOf(b)->setText(b == TwoBodyBox::Text35 ? QString::number(static_cast<int32_t>(boxValues_[i]))
                                                      : NumTextQ(boxValues_[i]));
        }
    }
    boxesToShow_ = 0;
    showOutput(failed);
    Picture1->showDrawing();
    Picture2->showDrawing();
}

// The run's figures; after a failed step a value that is not finite is not shown (its box keeps its number).
void Form25::showOutput(bool failed)
{
    const TwoBodyRun& r = run_;
    const std::pair<QLineEdit*, double> figures[] = {
        {Text16, ShownRound(r.Vpl, 6)},
        {Text25, ShownRound(r.Tmod / r.sekG, 6)},
        {Text51, ShownRound(r.apse.L, 2)},
        {Text11, r.F1},
        {Text41, ShownRound(r.dEsysPercent, 12)},
        {Text42, ShownRound(r.dMsysPercent, 12)},
    };
    for (const auto& [box, v] : figures)
        if (!failed || std::isfinite(v))
            box->setText(NumTextQ(v));
}

// m2, m1 and the barycentre's cross where the set-up or the scale puts them (metres): the moving marks of
// the orbit picture (PictureBox::Mark) that the run moves on.
void Form25::markBodies(double x2, double y2, double x1, double y1, double xb, double yb)
{
    PictureBox* p = Picture1;
    p->Mark(kBodyMarks, [&] {
        p->Circle(x2 / masht_, y2 / masht_, 0.1, RGB(0, 0, 250));
        p->Circle(x1 / masht_, y1 / masht_, 0.05, RGB(0, 250, 0));
    });
    xb /= masht_;
    yb /= masht_;
    p->Mark(kCrossMark, [&] {
        p->Line(xb, yb + 1, xb, yb - 1, RGB(250, 0, 0));
        p->Line(xb + 1, yb, xb - 1, yb, RGB(250, 0, 0));
    });
}

// The bodies at their new places on the orbit picture: moving marks that take the place of the last ones
// (and let the grid under those show again), or, while the trajectories are kept, drawn into the picture.
void Form25::drawBodies()
{
    TwoBodyRun& r = run_;
    PictureBox* p = Picture1;
    const double m = masht_;
    const bool fromB = Option1->isChecked() || Option7->isChecked();
    const bool fromM2 = Option6->isChecked();
    const bool both = Option7->isChecked() || Option8->isChecked();
    // Where m1 and m2 are drawn and the reference point of each.
    struct Place {
        double x, y, z;
    };
    auto m1At = [&](double x1, double y1, double z1, double x2, double y2, double z2, double xb, double yb,
                    double zb) {
        if (fromB)
            return Place{x1 - xb, y1 - yb, z1 - zb};
        if (fromM2)
            return Place{x1 - x2, y1 - y2, z1 - z2};
        return Place{x1, y1, z1};
    };
    auto m2At = [&](double x2, double y2, double z2, double xb, double yb, double zb) {
        return fromB ? Place{x2 - xb, y2 - yb, z2 - zb} : Place{x2, y2, z2};
    };

    // Each body at half brightness when it lies below its reference point (Z < 0 for positions from 0).
    const Place a = m1At(r.X[1], r.Y[1], r.Z[1], r.X[0], r.Y[0], r.Z[0], r.Xb, r.Yb, r.Zb);
    const auto bodies = [&] {
        const int g = a.z < 0 ? 125 : 250;
        p->Circle(a.x / m, a.y / m, 0.05, RGB(0, g, 0));
        if (both) {
            const Place b = m2At(r.X[0], r.Y[0], r.Z[0], r.Xb, r.Yb, r.Zb);
            const int bl = b.z < 0 ? 125 : 250;
            p->Circle(b.x / m, b.y / m, 0.1, RGB(0, 0, bl));
        }
    };
    p->MarkOrKeep(kBodyMarks, Check3->isChecked(), bodies);
    if (Check4->isChecked()) {
        const double xb = r.Xb / m, yb = r.Yb / m;
        p->Mark(kCrossMark, [&] {
            p->Line(xb, yb + 1, xb, yb - 1, RGB(0, 200, 0));
            p->Line(xb + 1, yb, xb - 1, yb, RGB(0, 200, 0));
        });
    }
}

// ---------------------------------------------------------------------------------------------------------
// The drift interval
// ---------------------------------------------------------------------------------------------------------

// "начать": switches on the effects of the finite gravity speed and opens the measuring interval.
void Form25::Option9_Click()
{
    run_.BeginInterval(Check10->isChecked(), Option3->isChecked());
    copyControls(run_);
    const double x = run_.Tmod / run_.set.MT;
    if (std::isfinite(x))
        Picture2->Line(x, 9, x, -1, RGB(250, 0, 0));
}

// "закончить": switches them off and prints the drifts per year of the interval.
void Form25::Option10_Click()
{
    TwoBodyRun::Drifts d;
    const bool ok = run_.EndInterval(Option9->isChecked(), Option3->isChecked(), d);
    copyControls(run_);
    PictureBox* p = Picture2;
    const double x = run_.Tmod / run_.set.MT;
    if (std::isfinite(x))
        p->Line(x, 9, x, -1, RGB(250, 0, 0));
    const double sekG = run_.sekG, MK = run_.MK;
    printAt(p, 0.1, 2.5,
            QStringLiteral("dT=  ") + RoundTextQ(d.tEnd, 3) + QStringLiteral(" - ") +
                RoundTextQ(d.tBeg, 3) + QStringLiteral(" = ") + NumTextQ(d.dT) +
                QStringLiteral("  сек = ") + NumTextQ(d.dT / sekG) + QStringLiteral(" лет "));
    if (!ok) {
        MsgBox(QStringLiteral("Ошибка в расчетах"), kTitleMM);
        return;
    }
    const TwoBodyRun& r = run_;
    printAt(p, 0.1, 8.5,
            QStringLiteral("dEks= ( ") + NumTextQ(r.apse.Eks) + QStringLiteral(" - ") + NumTextQ(r.EksRef) +
                QStringLiteral(" ) / dT = ") + NumTextQ(d.dEks) + QStringLiteral("  за год"));
    printAt(p, 0.1, 7.5,
            QStringLiteral("dAlfaP= ( ") + NumTextQ(r.apse.AlfaP) + QStringLiteral(" - ") + NumTextQ(r.AlfaPref) +
                QStringLiteral(" ) / dT = ") + NumTextQ(d.dAlfaP) + QStringLiteral("  град за год"));
    printAt(p, 0.1, 6.5,
            QStringLiteral("dRsr= ( ") + NumTextQ(r.apse.Rv / MK) + QStringLiteral(" - ") + NumTextQ(r.RsrRef / MK) +
                QStringLiteral(" ) / dT = ") + NumTextQ(d.dRsr / MK) + QStringLiteral("  тыс.км за год"));
    printAt(p, 0.1, 5.5,
            QStringLiteral("dP= ( ") + NumTextQ(r.Period) + QStringLiteral(" - ") + NumTextQ(r.PeriodRef) +
                QStringLiteral(" ) / dT = ") + NumTextQ(d.dP) + QStringLiteral("  сек за год"));
    printAt(p, 0.1, 4.5,
            QStringLiteral("dW= ( ") + NumTextQ(d.W) + QStringLiteral(" - ") + NumTextQ(d.W0) +
                QStringLiteral(" ) / dT = ") + NumTextQ(d.dW) + QStringLiteral("  рад в год за год"));
}

// ---------------------------------------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------------------------------------

void Form25::printAt(PictureBox* p, double x, double y, const QString& text)
{
    p->CurrentX = x;
    p->CurrentY = y;
    p->Print(text);
}

void Form25::DrawOrbitGrid()
{
    Picture1->Cls();
    Picture1->Scale(-10, 10, 10, -10);
    drawOrbitGridIn(-10, 10, 10, -10);
    setUpTextWidths_ = {};
}

// The orbit picture's grid and axes inside the rectangle from (x1, y1) at the top left to (x2, y2).
void Form25::drawOrbitGridIn(double x1, double y1, double x2, double y2)
{
    PictureBox* p = Picture1;
    for (int n = -10; n <= 10; ++n) {
        if (n >= x1 && n <= x2)
            p->Line(n, y1, n, y2, RGB(200, 200, 200));
        if (n >= y2 && n <= y1)
            p->Line(x1, n, x2, n, RGB(200, 200, 200));
    }
    if (0 >= y2 && 0 <= y1)
        p->Line(x1, 0, x2, 0, RGB(120, 120, 120));
    if (0 >= x1 && 0 <= x2)
        p->Line(0, y1, 0, y2, RGB(120, 120, 120));
}

void Form25::DrawPlotGrid()
{
    PictureBox* p = Picture2;
    p->Cls();
    p->Scale(0, 9, 25, -1);
    for (int n = 0; n <= 25; ++n)
        p->Line(n, 9, n, -1, RGB(200, 200, 200));
    for (int n = -1; n <= 9; ++n)
        p->Line(0, n, 25, n, RGB(200, 200, 200));
    for (int n = 0; n <= 25; ++n)
        printAt(p, n, -0.2, QString::number(n));
    p->Line(0, 0, 25, 0, RGB(120, 120, 120));
}

void Form25::Command4_Click()
{
    DrawOrbitGrid();
    DrawPlotGrid();
}

// The scale bar: thousand km per picture unit; the orbit picture is drawn afresh with the bodies.
void Form25::HScroll1_Change()
{
    Label10->setText(QStringLiteral("Масштаб изображения= ") + QString::number(HScroll1->value()) +
                     QStringLiteral(" тыс.км/см"));
    masht_ = HScroll1->value() * 1e6;
    Main.Masht = masht_;
    DrawOrbitGrid();
    // The run's bodies once it has started, else the set-up's.
    const MainState& M = Main;
    double x2 = M.X[0], y2 = M.Y[0], x1 = M.X[11], y1 = M.Y[11], xb = M.Xsled[14], yb = M.Ysled[14];
    if (run_.started) {
        x2 = run_.X[0], y2 = run_.Y[0], x1 = run_.X[1], y1 = run_.Y[1], xb = run_.Xb, yb = run_.Yb;
    }
    markBodies(x2, y2, x1, y1, xb, yb);
}
