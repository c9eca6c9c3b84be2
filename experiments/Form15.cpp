#include "experiments/Form15.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/stat_state.h"
#include "experiments/Form19.h"
#include "experiments/opt_criterion.h"
#include "experiments/plan_boxes.h"
#include "experiments/plan_levels_file.h"
#include "initial_data/Form9.h"
#include "model/Form2.h"
#include "model/pressure_laws.h"
#include "model/retardations.h"
#include "orbit_files/drift_files.h"
#include "orbit_files/sample_file.h"
#include "platform/clock.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int kWidth = 1344;
constexpr int kHeight = 672;
constexpr int kBox = 22;
constexpr double kUnit = 24.91;  // pixels per picture unit

bool g_seriesActive = false;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// The plan table's columns of coded levels: factor j's column starts at levelColumn(j) (picture units), the
// criterion's columns after the last factor at levelColumn(Nf + 1).
constexpr double kLevelColumn = 1.5;
double levelColumn(int j)
{
    return 2 + kLevelColumn * (j - 1);
}

const QString kTitle7m = QStringLiteral("Orvane7m");

void msg7m(const QString& text)
{
    MsgBox(text, kTitle7m);
}

// A plan number whose folders the workspace lacks is refused before anything is written or run
// (PlanFolderRefusal, platform/paths.h, after `failure` when it is given); false with the message.
bool planFoldersThere(int p, const QString& failure = {})
{
    const QString refusal = PlanFolderRefusal(p);
    if (!refusal.isEmpty())
        msg7m(failure.isEmpty() ? refusal : failure + u'\n' + refusal);
    return refusal.isEmpty();
}

// Why there is no plan to use: the plan tables hold one only after "1-Создать план" built it of the ticked
// factors.
QString noPlanCause(const QPushButton* create)
{
    return QStringLiteral("План не создан: отметьте в таблице от 2 до 6 факторов и нажмите \"%1\"")
        .arg(create->text());
}

void msg7(const QString& text)
{
    MsgBox(text, QStringLiteral("Orvane7"));
}

QString levelsPath(int p)
{
    return QStringLiteral("\\Plan%1\\OrvanePlan%1.dat").arg(p);
}

// The levels file of plan p read whole.
enum class LevelsRead { Ok, CannotOpen, Bad };
LevelsRead readLevels(int p, PlanLevels& l)
{
    QFile f(ProgramPath(QStringLiteral("Plan%1/OrvanePlan%1.dat").arg(p)));
    if (!RegularFileOrNone(f.fileName()) || !f.open(QIODevice::ReadOnly))
        return LevelsRead::CannotOpen;
    const QByteArray bytes = f.readAll();
    return ParsePlanLevels(std::string_view(bytes.constData(), std::size_t(bytes.size())), l) ? LevelsRead::Ok
                                                                                               : LevelsRead::Bad;
}

// The zero levels and intervals of rows 1..7 in the levels file of plan p; false when it cannot be read or
// leaves a factor of the plan in the tables without an interval (a file written before any levels were known).
bool fileLevels(int p, std::array<double, 8>& x0, std::array<double, 8>& dx)
{
    PlanLevels l;
    if (readLevels(p, l) != LevelsRead::Ok)
        return false;
    for (int j = 1; j <= Stat.Nf; ++j)
        if (l.factor[std::size_t(Stat.Nfak[std::size_t(j)])][1] == 0)
            return false;
    for (std::size_t i = 1; i <= 7; ++i) {
        x0[i] = l.factor[i][0];
        dx[i] = l.factor[i][1];
    }
    return true;
}

}  // namespace

bool Form15::seriesActive()
{
    return g_seriesActive;
}

Form15::Form15()
{
    setObjectName("Form15");
    setWindowTitle(QStringLiteral("Оптимизация скорости гравитации      Orvane7m - форма 15"));
    setFixedSize(kWidth, kHeight);

    auto button = [this](const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, this), name, x, y, w, 30);
    };
    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};
    const PlaceOption option{};
    const PlaceCheck check{this, 20};

    // The drawing area in its container, with the scroll bars.
    Picture3 = placed(new QWidget(this), "Picture3", 8, 8, 620, 600);
    Picture3->setAutoFillBackground(true);
    Picture1 = placed(new PictureBox(Picture3, 620, 600), "Picture1", 0, 0, 620, 600);
    QFont small = Picture1->font();
    small.setPixelSize(10);
    Picture1->setFont(small);
    VScroll1 = placed(new QScrollBar(Qt::Vertical, this), "VScroll1", 630, 8, 16, 600);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 8, 610, 620, 16);
    for (QScrollBar* s : {HScroll1, VScroll1}) {
        s->setRange(0, 100);
        s->setPageStep(10);
    }
    HScroll1->setValue(0);
    VScroll1->setValue(100);

    // The factor table.
    const int rx = 656;
    Frame1 = placed(new QGroupBox(
                        QStringLiteral("нулевые уровни, интервалы варьирования и оптимальные значения факторов (параметров)"),
                        this),
                    "Frame1", rx, 4, 680, 226);
    static const char* const rows[8] = {"",           "X1=VX, км/с", "X2=VY, км/с", "X3=VZ, км/с",
                                        "X4=Vgr, Vsv", "X5=kPgr1",    "X6=m0/m5",    "X7=m0/m2"};
    for (int i = 1; i <= 7; ++i) {
        const int y = 24 + (i - 1) * 28;
        const QString n = QString::number(i);
        Check3[i] = check(Frame1, QStringLiteral("Check3(%1)").arg(i), QString::fromUtf8(rows[i]), 6, y + 1, 118);
        Text11[i] = box(Frame1, QStringLiteral("Text11(%1)").arg(i), QString(), 126, y, 90);
        label(Frame1, QStringLiteral("+/-"), 220, y, 24);
        Text12[i] = box(Frame1, QStringLiteral("Text12(%1)").arg(i), QString(), 244, y, 80);
        label(Frame1, QStringLiteral(" ="), 326, y, 18);
        Text13[i] = box(Frame1, QStringLiteral("Text13(%1)").arg(i), QString(), 346, y, 90);
        label(Frame1, QStringLiteral("X") + n + QStringLiteral("opt="), 440, y, 48);
        Text14[i] = box(Frame1, QStringLiteral("Text14(%1)").arg(i), QString(), 490, y, 86);
        Text15[i] = box(Frame1, QStringLiteral("Text15(%1)").arg(i), QString(), 580, y, 94);
    }

    // Plan, levels file.
    Frame2 = placed(new QGroupBox(this), "Frame2", rx, 234, 120, 40);
    Option1 = option(Frame2, "Option1", QStringLiteral("Orto"), 6, 12, 54);
    Option2 = option(Frame2, "Option2", QStringLiteral("Roto"), 62, 12, 54);
    Command5 = button("Command5", QStringLiteral("1-Создать план"), 780, 240, 120);
    Command14 = button("Command14", QStringLiteral("2-Загрузить параметры плана №"), 904, 240, 232);
    label(this, QStringLiteral("план №"), 1140, 244, 54);
    Text4 = box(this, "Text4", QString(), 1194, 244, 44);
    Command12 = button("Command12", QStringLiteral("Сохранить"), 1242, 240, 94);

    // Observed drifts.
    Command4 = button("Command4", QStringLiteral("3-Загрузить наблюдаемые вековые смещения параметров орбит планет"),
                      rx, 284, 500);
    Frame3 = placed(new QGroupBox(this), "Frame3", 1160, 278, 176, 40);
    Option9 = option(Frame3, "Option9", QStringLiteral("New"), 6, 12, 54);
    Option11 = option(Frame3, "Option11", QStringLiteral("JPL"), 62, 12, 54);
    Option12 = option(Frame3, "Option12", QStringLiteral("Dox"), 118, 12, 54);

    // The series.
    Command8 = button("Command8", QStringLiteral("4-1-Выполнить на математической модели (форма2) эксперименты с №"),
                      rx, 324, 468);
    Text5 = box(this, "Text5", QString(), 1126, 328, 36);
    label(this, QStringLiteral("по №"), 1164, 328, 36);
    Text6 = box(this, "Text6", QString(), 1200, 328, 40);
    Check5 = check(this, "Check5", QStringLiteral("kPgr2=0"), 1248, 329, 88);

    // The criterion.
    Command10 = button("Command10", QStringLiteral("4-2- Рассчитать критерий оптимизации по данным"), rx, 362, 360);
    Frame4 = placed(new QGroupBox(this), "Frame4", 1020, 356, 160, 40);
    Option5 = option(Frame4, "Option5", QStringLiteral("теста"), 6, 12, 70);
    Option6 = option(Frame4, "Option6", QStringLiteral("модели"), 78, 12, 78);
    Frame5 = placed(new QGroupBox(QStringLiteral("критерий брать как"), this), "Frame5", 1184, 350, 152, 62);
    Option18 = option(Frame5, "Option18", QStringLiteral("Y"), 6, 18, 60);
    Option19 = option(Frame5, "Option19", QStringLiteral("dY"), 70, 18, 78);
    Option20 = option(Frame5, "Option20", QStringLiteral("dY^2"), 6, 38, 60);
    Option21 = option(Frame5, "Option21", QStringLiteral("Abs(dY)"), 70, 38, 78);
    Frame6 = placed(new QGroupBox(QStringLiteral("для модели критерий по"), this), "Frame6", rx, 414, 330, 96);
    static const char* const params[7] = {"",          "Перигелию",           "Узлу восхождения", "Углу наклона",
                                          "Эксцентриситету", "Большой оси эллипса", "Угловой скорости"};
    for (int p = 1; p <= 6; ++p)
        Check2[p] = check(Frame6, QStringLiteral("Check2(%1)").arg(p), QString::fromUtf8(params[p]),
                          6 + ((p - 1) / 3) * 152, 20 + ((p - 1) % 3) * 24, 150 + ((p - 1) / 3) * 18);
    Frame7 = placed(new QGroupBox(QStringLiteral("и использовать планеты"), this), "Frame7", 990, 414, 346, 96);
    static const char* const bodies[11] = {"",       "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                           "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};
    for (int b = 1; b <= 10; ++b)
        Check1[b] = check(Frame7, QStringLiteral("Check1(%1)").arg(b), QString::fromUtf8(bodies[b]),
                          6 + ((b - 1) / 4) * 112, 18 + ((b - 1) % 4) * 19, 110);

    // Regression, optimum, graphs.
    Command1 = button("Command1", QStringLiteral("5- Найти коэффициенты уравнения регрессии"), rx, 518, 330);
    Command7 = button("Command7", QStringLiteral("6- Оптимизировать параметры"), 990, 518, 220);
    Check4 = check(this, "Check4", QStringLiteral("+X(i)=X(i)opt"), 1214, 523, 122);
    Command9 = button("Command9", QStringLiteral("7- задать X0(i) = X(i)opt"), rx, 554, 200);
    Command13 = button("Command13", QStringLiteral("8- Построить графики"), 860, 554, 170);
    label(this, QStringLiteral("Ymin"), 1036, 558, 40);
    Text1 = box(this, "Text1", QString(), 1076, 558, 84);
    label(this, QStringLiteral("М, ед/см"), 1164, 558, 66);
    Text2 = box(this, "Text2", QString(), 1232, 558, 104);

    // Other windows.
    Command6 = button("Command6", QStringLiteral("Весовые коэффициенты и данные моделирования *"), rx, 596, 350);
    Command15 = button("Command15", QStringLiteral("Файлы*"), 1010, 596, 90);
    Command16 = button("Command16", QStringLiteral("Очистить"), 1104, 596, 100);
    Command3 = button("Command3", QStringLiteral("Закрыть форму"), 1208, 596, 128);
    LabelOpt = placed(new QLabel(this), "LabelOpt", rx, 632, 680, 36);
    LabelOpt->setWordWrap(true);

    Text3 = placed(new QLineEdit(QStringLiteral(" Сюда приходят "), this), "Text3", 0, 0, 10, kBox);
    Text3->setVisible(false);

    connect(Command5, &QPushButton::clicked, this, [this] { OptPlanCreate(); });
    connect(Command14, &QPushButton::clicked, this, [this] { OptPlanLoad(); });
    connect(Command12, &QPushButton::clicked, this, [this] { OptPlanSave(); });
    connect(Command6, &QPushButton::clicked, this, [] { forms.show<Form19>(); });
    connect(Command15, &QPushButton::clicked, this, [] { forms.show<Form9>(); });
    connect(Command16, &QPushButton::clicked, this, [this] { OptPicInit(); });
    connect(Command3, &QPushButton::clicked, this, [] { forms.unload<Form15>(); });
    connect(Command4, &QPushButton::clicked, this, [this] { NabDriftLoad(); });
    connect(Command10, &QPushButton::clicked, this, [this] { OptCriterion(); });
    connect(Command8, &QPushButton::clicked, this, [this] { SeriesStart(); });
    connect(Command1, &QPushButton::clicked, this, [this] { OptRegression(); });
    connect(Command7, &QPushButton::clicked, this, [this] { OptOptimum(); });
    connect(Command9, &QPushButton::clicked, this, [this] { OptZeroToOptimum(); });
    connect(Command13, &QPushButton::clicked, this, [this] { OptSections(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
}

void Form15::Form_Load()
{
    for (QLineEdit* b : {Text1, Text2, Text4, Text5, Text6})
        b->setText(QStringLiteral("1"));
    for (int i = 1; i <= 7; ++i) {
        Check3[i]->setChecked(i <= 4);
        Text11[i]->setText(QStringLiteral("0"));
        Text12[i]->setText(QStringLiteral("1"));
        Text13[i]->setText(QStringLiteral("1"));
        Text14[i]->setText(QStringLiteral("0"));
        Text15[i]->setText(QStringLiteral("0"));
    }
    Option1->setChecked(true);
    Option12->setChecked(true);
    Option6->setChecked(true);
    Option21->setChecked(true);
    for (int p = 1; p <= 6; ++p)
        Check2[p]->setChecked(p == 1);
    for (int b = 1; b <= 10; ++b)
        Check1[b]->setChecked(b == 1);
    Check5->setChecked(false);
    Check4->setChecked(false);
    kodNab = 0;
    criterionPlan_.reset();
    mismatchPlan_.reset();
    OptPlanCreate();
}

void Form15::Form_Unload() {}

bool Form15::planBuilt() const
{
    try {
        PlanCheckBuilt();
    } catch (const PlanFault&) {
        return false;
    }
    for (int j = 1; j <= Stat.Nf; ++j)
        if (Stat.Nfak[std::size_t(j)] < 1 || Stat.Nfak[std::size_t(j)] > 7)
            return false;
    return true;
}

Form15::PlanShape Form15::builtPlan()
{
    PlanShape s{Main.kodPlan, Stat.Nf, Stat.Nplan, {}};
    for (int j = 1; j <= std::min<int>(Stat.Nf, int(s.nfak.size()) - 1); ++j)
        s.nfak[std::size_t(j)] = Stat.Nfak[std::size_t(j)];
    return s;
}

bool Form15::criterionOfBuiltPlan(const QString& failure) const
{
    const PlanShape now = builtPlan();
    if (planBuilt() && criterionPlan_ == now)
        return true;
    if (mismatchPlan_ != now)
        msg7m(failure);
    return false;
}

void Form15::printAt(double x, double y, const QString& text)
{
    Picture1->CurrentX = x;
    Picture1->CurrentY = y;
    Picture1->Print(text);
}

// "1-Создать план": the plan of the ticked factors. A count outside 2..6 is refused and the plan built
// before stays whole (its type, factors, tables, picture and range).
void Form15::OptPlanCreate()
{
    int nf = 0;
    std::array<int16_t, 10> nfak = Stat.Nfak;
    for (int i = 1; i <= 7; ++i)
        if (Check3[i]->isChecked()) {
            ++nf;
            nfak[std::size_t(nf)] = int16_t(i);
        }
    if (nf < 2 || nf > 6) {
        msg7(QStringLiteral("К-во факторов должно быть от 2 до 6"));
        return;
    }
    Main.kodPlan = Option2->isChecked() ? 2 : 1;
    Stat.Nf = int16_t(nf);
    Stat.Nfak = nfak;
    try {
        PlanN0();
        if (!PlanBuild())
            return;
        PlanRotCoef();
    } catch (const PlanFault&) {
        msg7(QStringLiteral("К-во факторов должно быть от 2 до 6"));
        return;
    }
    hpic_ = 58;
    if (nf > 3)
        hpic_ += 4.0 * (nf - 3) * (nf - 3);
    picWidth_ = nf > 5 ? 42 : 32;
    Main.Hpic = hpic_;
    Main.PicWidth = picWidth_;
    Text6->setText(QString::number(Stat.Nplan));
    LabelOpt->clear();
    OptPicInit();
    const double h = hpic_;
    Picture1->ForeColor = Qt::black;
    // The coded levels to two decimals, or four significant digits ("-1,414"), in columns kLevelColumn units
    // apart: room for the sign, the digits and a gap before the next column.
    printAt(0, h - 19, QStringLiteral("Номер эксперимента, уровни плана и значение критерия (экспериментальное и расчетное)"));
    for (int n = 1; n <= Stat.Nplan; ++n) {
        const double y = h - 19.5 - n / 2.0;
        printAt(0, y, QString::number(n));
        for (int j = 1; j <= nf; ++j)
            printAt(levelColumn(j), y, RoundTextQ(Stat.Xplan(std::size_t(j), std::size_t(n)), 2));
    }
    xpic_ = levelColumn(nf + 1);
    ypic_ = h - 19.5 - (Stat.Nplan + 1) / 2.0;
    Main.Xpic = xpic_;
    Main.Ypic = ypic_;
    scrollToPlanTable();
}

namespace {

// The scroll bar's value (0..100) that shows the pixels lo..hi of the picture along one axis in a view of
// `view` pixels, the picture moving by `travel` pixels over the bar's range: `value` while they show, else the
// nearest value that shows them (their start, where they do not fit).
int showingValue(int value, double lo, double hi, double view, double travel)
{
    if (travel <= 0)
        return 0;
    const double offset = travel * value / 100;
    if (hi - lo > view || lo < offset)
        return std::clamp(int(std::floor(lo * 100 / travel)), 0, 100);
    if (hi + 1 > offset + view)  // the picture moves by whole pixels: one more for the rounding
        return std::clamp(int(std::ceil((hi + 1 - view) * 100 / travel)), 0, 100);
    return value;
}

}  // namespace

// The picture shown from its first printed line, the title of the plan table (the lines above it are
// filled later, by the drift listing and the levels report), rather than from its empty bottom.
void Form15::scrollToPlanTable()
{
    const double top = (19 - 0.5) * kUnit;  // pixels from the picture's top edge to just above the title
    VScroll1->setValue(showingValue(VScroll1->value(), top, top + Picture1->height(), Picture3->height(),
                                    Picture1->height() + 4 - Picture3->height()));
}

void Form15::scrollToShow(double x1, double y1, double x2, double y2)
{
    const QPointF a = Picture1->toPixel(x1, y1), b = Picture1->toPixel(x2, y2);
    HScroll1->setValue(showingValue(HScroll1->value(), std::min(a.x(), b.x()), std::max(a.x(), b.x()),
                                    Picture3->width(), Picture1->width() - Picture3->width()));
    VScroll1->setValue(showingValue(VScroll1->value(), std::min(a.y(), b.y()), std::max(a.y(), b.y()),
                                    Picture3->height(), Picture1->height() + 4 - Picture3->height()));
}

// The picture: a grid of picture units with the value axis at y = 0.
void Form15::OptPicInit()
{
    const double h = hpic_, w = picWidth_;
    Picture1->setPictureSize(int(w * kUnit), int(h * kUnit));
    Picture1->resize(int(w * kUnit), int(h * kUnit));
    Picture1->Cls();
    Picture1->Scale(0, h, w, -2);
    const QColor grey = RGB(200, 200, 200);
    for (int y = 0; y <= int(h) - 1; ++y)
        Picture1->Line(0, y, w, y, grey);
    Picture1->ForeColor = Qt::black;
    for (int x = 0; x <= int(w) - 1; ++x) {
        Picture1->Line(x, -2, x, h, grey);
        printAt(x, -0.5, QString::number(x));
    }
    for (int y = 0; y <= 10; ++y)
        printAt(0, y + 0.5, QString::number(y));
    Picture1->Line(0, 0, w, 0, RGB(100, 100, 100));
    VScroll1_Change();
}

void Form15::HScroll1_Change()
{
    const int w1 = Picture1->width(), w3 = Picture3->width();
    Picture1->move(int((w1 - w3) * (-HScroll1->value()) / 100.0), Picture1->y());
    Picture1->update();
}

void Form15::VScroll1_Change()
{
    const int h1 = Picture1->height(), h3 = Picture3->height();
    Picture1->move(Picture1->x(), int((h3 - h1 - 4) * VScroll1->value() / 100.0));
    Picture1->update();
}

// "2-Загрузить параметры плана №": the factors and weights of a levels file. A file that cannot be read
// whole changes nothing.
void Form15::OptPlanLoad()
{
    int16_t p = 0;
    if (!ReadWhole(Text4->text(), p, kPlanBox, kTitle7m))
        return;
    PlanLevels l;
    const LevelsRead read = readLevels(p, l);
    if (read == LevelsRead::CannotOpen) {
        msg7m(QStringLiteral("Не могу найти файл ") + levelsPath(p));
        return;
    }
    if (read == LevelsRead::Bad) {
        msg7m(QStringLiteral("Ошибка при чтении данных из файла ") + levelsPath(p));
        return;
    }
    Stat.TxtPlan1 = l.lines[1];
    Stat.TxtPlan2 = l.lines[2];
    Stat.TxtPlanW = l.lines[10];
    for (int i = 1; i <= 7; ++i) {
        const auto& v = l.factor[std::size_t(i)];
        Stat.X0f[std::size_t(i)] = v[0];
        Stat.dXf[std::size_t(i)] = v[1];
        Stat.Xopt[std::size_t(i)] = v[2];
        Stat.XoptN[std::size_t(i)] = v[3];
    }
    KeepPlanLevels(p);
    for (int b = 1; b <= 10; ++b)
        for (int q = 1; q <= 6; ++q)
            Stat.kVesPl(std::size_t(b), std::size_t(q)) = l.weight[std::size_t(b)][std::size_t(q)];
    Stat.flagVesPl = 1;
    if (forms.isLoaded<Form19>())
        forms.get<Form19>().showWeights();

    QStringList report{qs(l.lines[1]), qs(l.lines[2])};
    for (int i = 1; i <= 7; ++i) {
        const auto& v = l.factor[std::size_t(i)];
        Text11[i]->setText(RoundTextQ(v[0], 6));
        Text12[i]->setText(RoundTextQ(v[1], 6));
        Text14[i]->setText(RoundTextQ(v[2], 6));
        Text15[i]->setText(RoundTextQ(v[3], 6));
        Text13[i]->setText(RoundTextQ(Check3[i]->isChecked() ? v[0] + v[1] : v[0], 6));
        report << QStringLiteral("X") + QString::number(i) + QString(13, u' ') + RoundTextQ(v[0], 6) +
                      QString(10, u' ') + RoundTextQ(v[1], 6) + QStringLiteral("            Xopt") + QString::number(i) +
                      QString(13, u' ') + RoundTextQ(v[2], 6) + QString(10, u' ') + RoundTextQ(v[3], 6);
    }
    report << QString() << qs(l.lines[10]);
    for (int b = 1; b <= 10; ++b) {
        QString line = QStringLiteral("планета  ") + QString::number(b) + QString(11, u' ');
        for (int q = 1; q <= 6; ++q)
            line += (q > 1 ? QStringLiteral("    ") : QString()) + NumTextQ(l.weight[std::size_t(b)][std::size_t(q)]);
        report << line;
    }
    Picture1->ForeColor = Qt::black;
    for (int k = 0; k < report.size(); ++k)
        printAt(1.6, hpic_ - 7 - k / 2.0, report[k]);
}

// "Сохранить": the table into the factor arrays and the levels file. The weights written are those
// loaded or saved since the start; while there are none, an existing file keeps its own.
void Form15::OptPlanSave()
{
    int16_t p = 0;
    if (!ReadWhole(Text4->text(), p, kPlanBox, kTitle7m))
        return;
    if (!planFoldersThere(p))
        return;
    for (int i = 1; i <= 7; ++i) {
        double v[4] = {};
        QLineEdit* boxes[4] = {Text11[i], Text12[i], Text14[i], Text15[i]};
        // The file holds each level in millionths: a value too large for that is refused with the row.
        for (int c = 0; c < 4; ++c)
            if (!ParseNumber(boxes[c]->text(), v[c]) || !std::isfinite(ScaledInt(v[c], 1e6))) {
                msg7m(QStringLiteral("Задайте правильно данные\n") + Check3[i]->text());
                return;
            }
        Stat.X0f[std::size_t(i)] = v[0];
        Stat.dXf[std::size_t(i)] = v[1];
        Stat.Xopt[std::size_t(i)] = v[2];
        Stat.XoptN[std::size_t(i)] = v[3];
    }
    KeepPlanLevels(p);
    const QString path = ProgramPath(QStringLiteral("Plan%1/OrvanePlan%1.dat").arg(p));
    std::array<std::string, 21> lines;
    lines[1] = PlanTitleLine(p);
    lines[2] = PlanTypeLine(Option2->isChecked(), Stat.Nf);
    for (int i = 1; i <= 7; ++i)
        lines[std::size_t(i + 2)] = PlanFactorLine({Stat.X0f[std::size_t(i)], Stat.dXf[std::size_t(i)],
                                                    Stat.Xopt[std::size_t(i)], Stat.XoptN[std::size_t(i)]});
    lines[10] = PlanWeightsTitleLine();
    for (int b = 1; b <= 10; ++b) {
        std::array<double, 7> w{};
        for (int q = 1; q <= 6; ++q)
            w[std::size_t(q)] = Stat.kVesPl(std::size_t(b), std::size_t(q));
        lines[std::size_t(b + 10)] = PlanWeightLine(w);
    }
    if (Stat.flagVesPl == 0) {
        PlanLevels l;
        if (readLevels(p, l) == LevelsRead::Ok)
            for (int k = 10; k <= 20; ++k)
                lines[std::size_t(k)] = l.lines[std::size_t(k)];
    }
    const std::string bytes = PlanLevelsBytes(lines);
    if (!WriteWholeFile(path, QByteArray(bytes.data(), qsizetype(bytes.size()))))
        msg7m(SaveFailureText(path, levelsPath(p), QStringLiteral("Ошибка при записи данных в файл ") + levelsPath(p)));
}

// "3-Загрузить наблюдаемые ...": the observed drifts of bodies 1..10 of the chosen source, listed.
void Form15::NabDriftLoad()
{
    kodNab = 1;
    const std::string folder = Option11->isChecked() ? "\\JPL" : (Option9->isChecked() ? "\\NEW" : "\\Dox");
    const QString rel = qs(NabDriftPath(folder));
    // The rows are stored as the statistics window's read stores them; a file that is not read whole is
    // refused, with nothing of it stored.
    NabDriftContent content;
    if (ReadNabDriftFile(folder, content) == DriftRead::CannotOpen) {
        msg7m(QStringLiteral("Не могу найти файл ") + rel);
        return;
    }
    if (content.rows.size() < 10) {
        msg7m(QStringLiteral("Ошибка при чтении данных из файла ") + rel);
        return;
    }
    Picture1->ForeColor = Qt::black;
    printAt(1.6, hpic_, qs(content.title));
    printAt(0.2, hpic_ - 1,
            QStringLiteral("№ планеты      перигелий        угол восходящего узла       наклон орбиты") +
                QStringLiteral("               эксцентриситет    большая полуось эллипса    угловая скорость"));
    static const int decimals[7] = {0, 4, 4, 5, 4, 4, 4};
    static const char* const names[7] = {"",           "    dAlfaP100  = ", "    dAlfaU100  = ", "    dBetta100  = ",
                                         "    dEks100  = ", "    dRsr100  = ", "    dW100  = "};
    for (int b = 1; b <= 10; ++b) {
        const DriftRow& row = content.rows[std::size_t(b - 1)];
        QString line = NumTextQ(row.number);
        for (int k = 1; k <= 6; ++k)
            line += QString::fromUtf8(names[k]) + FixedTextQ(row.drift[std::size_t(k)], decimals[k]);
        printAt(0.5, hpic_ - 1 - b / 2.0, line);
    }
}

// "4-2- Рассчитать критерий оптимизации по данным".
void Form15::OptCriterion()
{
    const CriterionForm form = Option18->isChecked()   ? CriterionForm::Y
                               : Option19->isChecked() ? CriterionForm::dY
                               : Option20->isChecked() ? CriterionForm::dY2
                                                       : CriterionForm::AbsDY;
    if (Option5->isChecked()) {
        if (!planBuilt()) {
            msg7m(QStringLiteral("Ошибка при обработке данных\n") + noPlanCause(Command5));
            return;
        }
        for (int j = 1; j <= Stat.Nf; ++j) {
            const int f = Stat.Nfak[std::size_t(j)];
            Text11[f]->setText(QStringLiteral("0"));
            Text12[f]->setText(QStringLiteral("1"));
        }
        const CriterionFault fault = CriterionTest(form);
        Text4->setText(NumTextQ(Main.Z[1]));
        if (fault != CriterionFault::None) {
            msg7m(QStringLiteral("Ошибка при обработке данных"));
            return;
        }
        criterionTaken();
        return;
    }
    if (kodNab == 0) {
        msg7(QStringLiteral("Загрузите данные наблюдений"));
        return;
    }
    if (criterionModel())
        criterionTaken();
}

// A criterion computed: it belongs to the plan built now; its scale and points are shown.
void Form15::criterionTaken()
{
    criterionPlan_ = builtPlan();
    mismatchPlan_.reset();
    LabelOpt->clear();
    criterionShow();
}

// Model mode: the drift files of the ticked bodies, then the criterion. Nothing changes unless every file
// was read and the criterion could be computed.
bool Form15::criterionModel()
{
    int16_t p = 0;
    if (!ReadWhole(Text4->text(), p, kPlanBox, kTitle7m))
        return false;
    if (!planBuilt()) {
        msg7(QStringLiteral("Ошибка чтения данных из файла\n") + noPlanCause(Command5));
        return false;
    }
    std::array<bool, 11> bodies{};
    std::array<bool, 7> params{};
    for (int b = 1; b <= 10; ++b)
        bodies[std::size_t(b)] = Check1[b]->isChecked();
    for (int q = 1; q <= 6; ++q)
        params[std::size_t(q)] = Check2[q]->isChecked();

    const auto saved = Stat.dRas100;
    const int16_t savedNexp2 = Stat.Nexp2;
    QString last;
    auto fail = [&](const QString& text) {
        Stat.dRas100 = saved;
        Stat.Nexp2 = savedNexp2;
        msg7(text);
        return false;
    };
    for (int b = 1; b <= 10; ++b) {
        if (!bodies[std::size_t(b)])
            continue;
        last = qs(RasDriftPath(p, b));
        const QString readFail = QStringLiteral("Ошибка чтения данных из файла\n") + last;
        const QString path = ProgramPath(last);
        QFile file(path);
        if (!RegularFileOrNone(path) || !file.open(QIODevice::ReadOnly)) {
            // A file that is not there is missing, not unreadable; with the folder in its way, when one is.
            const QString obstacle = ReadObstacle(path);
            if (QFileInfo::exists(path) && obstacle.isEmpty())
                return fail(readFail);
            return fail(QStringLiteral("Не могу найти файл\n") + last + (obstacle.isEmpty() ? QString() : u'\n' + obstacle));
        }
        const QByteArray bytes = file.readAll();
        RasDriftContent content;
        const DriftRead read = ParseRasDriftFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), content);
        if (!content.countRead)
            return fail(readFail);
        Stat.Nexp2 = int16_t(content.count);
        if (content.count != Stat.Nplan) {
            // The runs on file were made for another plan: the plan's file keeps only the number of its
            // factors, so after a new start the table may still tick the window's default ones. Said once,
            // with every step from here to the optimum in the order to press them (after a new start the
            // weights are 0 until the plan's levels file is read); the steps after the criterion then do
            // nothing until a criterion is computed.
            const QString counts =
                QStringLiteral("Экспериментов в плане: %1, в файле: %2.").arg(Stat.Nplan).arg(content.count);
            mismatchPlan_ = builtPlan();
            criterionPlan_.reset();
            LabelOpt->setText(QStringLiteral("Критерия и оптимума нет. ") + counts);
            QStringList steps;
            for (const QPushButton* b : {Command5, Command14, Command10, Command1, Command7})
                steps << u'"' + b->text() + u'"';
            return fail(QStringLiteral("К-во экспериментов в плане не равно к-ву в файле \n") + last + u'\n' +
                        counts + u'\n' +
                        QStringLiteral("Отметьте в таблице только факторы и тип плана (\"%1\" или \"%2\"), с "
                                       "которыми выполнялась серия этого плана, затем нажмите по порядку: ")
                            .arg(Option1->text(), Option2->text()) +
                        steps.join(QStringLiteral(", ")) + u'.');
        }
        if (read != DriftRead::Ok)
            return fail(readFail);
        for (int e = 1; e <= content.count; ++e)
            for (int k = 1; k <= 6; ++k)
                Stat.dRas100(std::size_t(b), std::size_t(k), std::size_t(e)) =
                    content.rows[std::size_t(e - 1)].drift[std::size_t(k)];
    }
    const CriterionForm form = Option18->isChecked()   ? CriterionForm::Y
                               : Option19->isChecked() ? CriterionForm::dY
                               : Option20->isChecked() ? CriterionForm::dY2
                                                       : CriterionForm::AbsDY;
    const CriterionFault fault = CriterionModel(form, bodies, params);
    if (fault == CriterionFault::ZeroWeights)
        return fail(QStringLiteral("Все весовые коэффициенты отмеченных планет и параметров орбит равны 0\n") +
                    QStringLiteral("Задайте весовые коэффициенты"));
    if (fault == CriterionFault::WeightsOutOfScale) {
        // The files are whole: a typed weight so small (or so large) that the criteria lose their scale is
        // the wrong value.
        Stat.dRas100 = saved;
        Stat.Nexp2 = savedNexp2;
        msg7m(QStringLiteral("Задайте правильно данные\n") +
              QStringLiteral("Проверьте весовые коэффициенты отмеченных планет и параметров орбит"));
        return false;
    }
    if (fault != CriterionFault::None)
        return fail(QStringLiteral("Ошибка чтения данных из файла\n") + last);
    takePlanLevels(p);
    return true;
}

// The zero levels and intervals of plan p into X0f and dXf, so that the optimum of its criterion is
// reckoned from the levels its runs were given, whatever ran before: those kept for plan p in this start
// (its series, its levels file saved or read); else those of its levels file, when the file gives every
// factor of the plan an interval; else the table's. A table box that is not a number leaves them as they are.
void Form15::takePlanLevels(int p)
{
    std::array<double, 8> x0{}, dx{};
    if (Stat.LevelsKept && Stat.LevelsPlan == p) {
        x0 = Stat.LevelsX0;
        dx = Stat.LevelsDX;
    } else if (!fileLevels(p, x0, dx)) {
        for (int i = 1; i <= 7; ++i) {
            const auto r = std::size_t(i);
            if (!ParseNumber(Text11[i]->text(), x0[r]) || !ParseNumber(Text12[i]->text(), dx[r]))
                return;
        }
    }
    for (std::size_t i = 1; i <= 7; ++i) {
        Stat.X0f[i] = x0[i];
        Stat.dXf[i] = dx[i];
    }
    KeepPlanLevels(p);
}

// The scale of the value axis, the criterion column beside the plan table and its points.
void Form15::criterionShow()
{
    Main.MP = (Main.Lmax - Main.Lmin) / 10;
    Text2->setText(RoundTextQ(Main.MP, 6));
    Text1->setText(RoundTextQ(Main.Lmin, 6));
    Picture1->ForeColor = Qt::black;
    double top = 10;  // the highest point, in the units of the value axis
    for (int e = 1; e <= Stat.Nplan; ++e) {
        const double y = Stat.Yexp[std::size_t(e)];
        printAt(xpic_ + 1, hpic_ - 19.5 - e / 2.0, RoundTextQ(y, 3));
        const double at = (y - Main.Lmin) / Main.MP;
        Picture1->Circle(e / 2.0, at, 0.1, RGB(0, 0, 250));
        if (std::isfinite(at))
            top = std::max(top, at);
    }
    // The points in view, over the value axis and its numbers at the picture's foot.
    scrollToShow(0, top + 0.2, Stat.Nplan / 2.0 + 0.2, Picture1->ScaleTop() + Picture1->ScaleHeight());
}

// Why the factor values Xexp(., e) cannot make a run, or an empty text. Every value must be a finite number,
// and the mass ratios r6, r7 must give finite positive masses mPl(0) / r. The model refuses a gravity speed
// Vgr = X4 * Vsv (m/s) that is not above 0; a run of the model itself (not the test mode) also needs the
// system to move slower than gravity, |Vsys| * 1000 < Vgr with Vsys = (X1, X2, X3) in km/s: a source that
// moves at the speed of gravity or faster has no retarded position, and the run cannot measure an orbit.
QString Form15::unrunnable(int e, bool testMode) const
{
    const auto n = std::size_t(e);
    for (int i = 1; i <= 7; ++i)
        if (!std::isfinite(Stat.Xexp(std::size_t(i), n)))
            return QStringLiteral("значение фактора X%1 не является числом").arg(i);
    for (int i : {6, 7}) {
        const double ratio = Stat.Xexp(std::size_t(i), n);
        const double mass = Main.mPl[0] / ratio;
        if (!(ratio > 0) || !std::isfinite(mass) || !(mass > 0))
            return QStringLiteral("отношение масс X%1 = %2 не дает массы планеты").arg(i).arg(NumTextQ(ratio));
    }
    const double vgr = Stat.Xexp(4, n) * Main.Vsv;
    const double vsys = std::hypot(Stat.Xexp(1, n), Stat.Xexp(2, n), Stat.Xexp(3, n));  // km/s
    const QString x4 = NumTextQ(Stat.Xexp(4, n));
    if (!(vgr > 0))
        return QStringLiteral("скорость гравитации X4 = %1 Vsv должна быть больше нуля").arg(x4);
    if (!std::isfinite(vgr))
        return QStringLiteral("скорость гравитации X4 = %1 Vsv слишком велика").arg(x4);
    if (!testMode && !(1000 * vsys < vgr))
        return QStringLiteral("скорость гравитации X4 = %1 Vsv не больше скорости системы %2 км/с")
            .arg(x4, NumTextQ(vsys));
    return {};
}

// "4-1-...": the series of experiments Text5..Text6 as runs of the model.
void Form15::SeriesStart()
{
    const QString failure = QStringLiteral("Ошибка при выполнение плана");
    auto refuse = [&failure] { msg7m(failure); };
    if (g_seriesActive || Form2::runActive()) {
        refuse();
        return;
    }
    if (!planBuilt()) {
        msg7m(failure + u'\n' + noPlanCause(Command5));
        return;
    }
    // The range names runs of the plan built in the tables; each box refused with the runs it can name.
    int16_t first = 0, last = 0, plan = 0;
    for (const auto& [box, value, rule] : {std::tuple{Text5, &first, kFirstExperimentBox.within(1, Stat.Nplan)},
                                           std::tuple{Text6, &last, kLastExperimentBox.within(1, Stat.Nplan)}})
        if (!rule.read(box->text(), *value)) {
            msg7m(failure + u'\n' + rule.refusal());
            return;
        }
    // A range that holds no experiment would end the series at once, with the sound of its end only.
    if (last < first) {
        msg7m(QStringLiteral("Ошибка при выполнение плана\nЭксперименты с № %1 по № %2: в этом ряду нет ни одного "
                             "эксперимента").arg(first).arg(last));
        return;
    }
    for (int i = 1; i <= 7; ++i) {
        double x0 = 0, dx = 0;
        if (!ParseNumber(Text11[i]->text(), x0) || !ParseNumber(Text12[i]->text(), dx)) {
            refuse();
            return;
        }
        Stat.X0f[std::size_t(i)] = x0;
        Stat.dXf[std::size_t(i)] = dx;
    }
    // A run of plan 0 is a run outside any plan: its end would not call the next experiment. A series takes
    // the plans from 1; 0 is refused with that cause.
    if (!kPlanBox.read(Text4->text(), plan)) {
        msg7m(failure + u'\n' + kPlanBox.within(1, kPlanBox.hi).refusal());
        return;
    }
    if (plan < 1) {
        msg7m(failure + QStringLiteral("\nПлан № %1: серия выполняется по плану с номером от 1 (номер 0 - у "
                                       "расчетов вне плана)").arg(plan));
        return;
    }
    if (!planFoldersThere(plan, failure))
        return;
    for (int e = 1; e <= Stat.Nplan; ++e) {
        for (int i = 1; i <= 7; ++i)
            Stat.Xexp(std::size_t(i), std::size_t(e)) = Stat.X0f[std::size_t(i)];
        for (int j = 1; j <= Stat.Nf; ++j) {
            const auto f = std::size_t(Stat.Nfak[std::size_t(j)]);
            Stat.Xexp(f, std::size_t(e)) = Stat.Xplan(std::size_t(j), std::size_t(e)) * Stat.dXf[f] + Stat.X0f[f];
        }
    }
    for (int i = 1; i <= 7; ++i)
        Text13[i]->setText(NumTextQ(Stat.Xexp(std::size_t(i), std::size_t(Stat.Nplan))));
    // Every run of the range must be able to run: refused now, not after the runs before it.
    for (int e = first; e <= last; ++e) {
        const QString why = unrunnable(e, Option5->isChecked());
        if (!why.isEmpty()) {
            msg7m(QStringLiteral("Ошибка при выполнение плана\nЭксперимент № ") + QString::number(e) +
                  QStringLiteral(": ") + why);
            return;
        }
    }
    Stat.Nexp2 = last;
    seriesLast_ = last;

    Form2& f2 = forms.show<Form2>();
    f2.Option3->setChecked(true);
    f2.Check3->setChecked(false);
    f2.Check4->setChecked(true);
    f2.Check20->setChecked(true);
    f2.Check22->setChecked(true);
    f2.Check13->setChecked(true);
    f2.Check14->setChecked(true);
    f2.Check17->setChecked(true);
    f2.Check12->setChecked(false);
    f2.Check2->setChecked(false);
    f2.seriesHandOver = [] {
        if (forms.isLoaded<Form15>())
            forms.get<Form15>().writeText3(QString::number(Timer()));
    };
    Main.kodVgr = 1;
    Main.kodDX = AccelerationRetardation::kodDX;
    Main.kodPgr = (!Check3[5]->isChecked() && Stat.X0f[5] == 0) ? NoPressureLaw::kodPgr : LienardWiechertLaw::kodPgr;
    Main.NumPlan = plan;
    KeepPlanLevels(plan);
    Main.Y[88] = 0;

    g_seriesActive = true;
    struct End {
        ~End()
        {
            g_seriesActive = false;
            // The series is over however it ended; a run refused by the model leaves no plan number behind.
            Main.NumPlan = 0;
            // The modelling window was brought forward for each run; this window comes back over it, so that
            // the end of the series (the experiment boxes) shows.
            if (forms.isLoaded<Form15>() && forms.get<Form15>().isVisible()) {
                Form15& f = forms.get<Form15>();
                f.raise();
                f.activateWindow();
            }
        }
    } end;
    RunExperiment();
}

// The experiment of Text5, or the end of the series after the last one.
void Form15::RunExperiment()
{
    int16_t e = 0;
    if (!kFirstExperimentBox.read(Text5->text(), e)) {
        Main.NumPlan = 0;
        msg7m(QStringLiteral("Ошибка при выполнение плана\n") + kFirstExperimentBox.refusal());
        return;
    }
    seriesExp_ = e;
    Stat.Nexp = e;
    if (e > seriesLast_) {
        PlaySoundAsync(ProgramPath(QStringLiteral("Arhiv/Zvuk_end1.wav")));
        return;
    }
    const auto n = std::size_t(e);
    const double v4 = Stat.Xexp(4, n);
    Main.VXsys = Stat.Xexp(1, n);
    Main.VYsys = Stat.Xexp(2, n);
    Main.VZsys = Stat.Xexp(3, n);
    Main.kPgr1 = Stat.Xexp(5, n);
    Main.kPgr2 = Check5->isChecked() ? 0 : Main.kPgr1;
    Main.mPl[5] = Main.mPl[0] / Stat.Xexp(6, n);
    Main.mPl[2] = Main.mPl[0] / Stat.Xexp(7, n);
    for (int i = 1; i <= 7; ++i)
        Text13[i]->setText(NumTextQ(Stat.Xexp(std::size_t(i), n)));
    Form2& f2 = forms.show<Form2>();
    f2.Text8->setText(QString::number(e));
    // The gravity-speed factor goes to the run through its box alone: the run's set-up reads the box and sets
    // the run's speed from it (ApplyGravitySpeed), so the run takes the factor the box shows.
    f2.Text35->setText(NumTextQ(v4));
    f2.writeText53(QString::number(Timer()));
}

void Form15::SeriesNext()
{
    if (!g_seriesActive)
        return;
    Text5->setText(QString::number(seriesExp_ + 1));
    RunExperiment();
}

void Form15::writeText3(const QString& text)
{
    Text3->setText(text);
    Text3_Change();
}

void Form15::Text3_Change()
{
    SeriesNext();
}

// "5- Найти коэффициенты уравнения регрессии".
void Form15::OptRegression()
{
    const QString failure = QStringLiteral("Ошибка при рассчете коэффициентов");
    const auto fail = [&failure] { msg7m(failure); };
    if (!criterionOfBuiltPlan(failure))
        return;
    if (Main.MP == 0 || !std::isfinite(Main.MP)) {
        fail();
        return;
    }
    try {
        RegrCoef();
    } catch (const PlanFault&) {
        fail();
        return;
    }
    Picture1->ForeColor = Qt::black;
    // The heading over the coefficients, moved left as far as it must to end inside the picture.
    const QString heading = QStringLiteral("Номер коэффициента уравнения регрессии и его значение");
    const double headingX = std::clamp(picWidth_ - Picture1->TextWidth(heading) - 0.5, 0.0, 15.0);
    printAt(headingX, ypic_ - 0.5, heading);
    const int last = 2 * Stat.Nf + Stat.Nint;
    double right = headingX + Picture1->TextWidth(heading);
    for (int i = 0; i <= last; ++i) {
        const QString line = QStringLiteral("b") + QString::number(i) + QStringLiteral("  =  ") +
                             RoundTextQ(Stat.Breg[std::size_t(i)], 6);
        printAt(26, ypic_ - 1.5 - i / 2.0, line);
        right = std::max(right, 26 + Picture1->TextWidth(line));
    }
    // The heading and the coefficients in view, whatever part of the picture was shown.
    scrollToShow(headingX, ypic_ - 0.5, right, ypic_ - 1.5 - last / 2.0 - Picture1->TextHeight(heading));
    for (int e = 1; e <= Stat.Nplan; ++e) {
        for (int j = 1; j <= Stat.Nf; ++j)
            Main.X[std::size_t(j)] = Stat.Xplan(std::size_t(j), std::size_t(e));
        Stat.Nexp = int16_t(e);
        RegrEval();
        Stat.Yras[std::size_t(e)] = Main.Z[std::size_t(e)];
    }
    printAt(1, -1, QStringLiteral("расчет"));
    Picture1->Circle(5, -1.3, 0.2, RGB(250, 0, 0));
    printAt(1, -1.5, QStringLiteral("эксперимент"));
    Picture1->Circle(5, -1.8, 0.1, RGB(0, 0, 250));
    for (int e = 1; e <= Stat.Nplan; ++e) {
        const double y = Stat.Yras[std::size_t(e)];
        Picture1->Circle(e / 2.0, (y - Main.Lmin) / Main.MP, 0.2, RGB(250, 0, 0));
        printAt(xpic_ + 5, hpic_ - 19.5 - e / 2.0, RoundTextQ(y, 3));
    }
}

// "6- Оптимизировать параметры": the stationary point of the regression, coded and in natural units from
// the zero levels and intervals of the plan whose criterion was computed (see takePlanLevels).
void Form15::OptOptimum()
{
    const QString failure = QStringLiteral("Ошибка при решение системы линейных уравнений");
    const auto fail = [&failure] { msg7m(failure); };
    if (!criterionOfBuiltPlan(failure))
        return;
    Picture1->ForeColor = Qt::black;
    printAt(1, ypic_ - 0.5, QStringLiteral("Исходная система линейных уравнений и ее решение"));
    try {
        OptFind();
    } catch (const PlanFault&) {
        fail();
        return;
    }
    const std::pair<int, double> reduced[] = {{5, 5.5}, {4, 8.5}, {3, 11}, {2, 13}, {1, 14.5}};
    for (const auto& [k, dy] : reduced) {
        const QStringList parts = qs(Main.TxtArr[std::size_t(k)]).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int l = 0; l < parts.size(); ++l)
            printAt(0, ypic_ - dy - l / 2.0, parts[l]);
    }
    Main.TxtBuf.clear();
    OptSystemText();
    const QStringList system = qs(Main.TxtBuf).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int l = 0; l < system.size(); ++l)
        printAt(0, ypic_ - 2 - l / 2.0, system[l]);
    // The solution lines start at the left (not at x = 12), so that their last number shows too.
    for (int j = 1; j <= Stat.Nf; ++j) {
        const int f = Stat.Nfak[std::size_t(j)];
        printAt(1, ypic_ - 16.5 - j / 2.0, qs(Main.TxtArr[std::size_t(10 + j)]));
        const double x = Stat.Xopt[std::size_t(j)];
        Text14[f]->setText(RoundTextQ(x, 6));
        Text15[f]->setText(RoundTextQ(Stat.X0f[std::size_t(f)] + Stat.dXf[std::size_t(f)] * x, 6));
    }
    // What the stationary point is, under its lines and beside the buttons.
    const QString kind = qs(StationaryText(ClassifyStationary()));
    printAt(1, ypic_ - 16.5 - (Stat.Nf + 1) / 2.0, kind);
    LabelOpt->setText(kind);
}

// "7- задать X0(i) = X(i)opt".
void Form15::OptZeroToOptimum()
{
    for (int i = 1; i <= 7; ++i)
        Text11[i]->setText(Text15[i]->text());
}

// "8- Построить графики": one-factor sections of the regression through the centre or the optimum.
void Form15::OptSections()
{
    const QString failure = QStringLiteral("Ошибка при построение графиков\nПопробуйте увеличить масштаб");
    const auto fail = [&failure] { msg7m(failure); };
    if (!criterionOfBuiltPlan(failure))
        return;
    double mp = 0, lmin = 0;
    if (!ParseNumber(Text2->text(), mp) || !ParseNumber(Text1->text(), lmin)) {
        fail();
        return;
    }
    Main.MP = mp;
    Main.Lmin = lmin;
    if (mp == 0) {
        fail();
        return;
    }
    const int k = Stat.Nf;
    for (int b = 1; b <= k; ++b) {
        for (int j = 1; j <= k; ++j) {
            double x = 0;
            if (Check4->isChecked() && !ParseNumber(Text14[Stat.Nfak[std::size_t(j)]]->text(), x)) {
                fail();
                return;
            }
            Main.X[std::size_t(j)] = x;
        }
        for (int d = 0; d <= 32; ++d) {
            Main.X[std::size_t(b)] = d / 16.0 - 1;
            Stat.Nexp = int16_t(b);
            RegrEval();
            const double v = Main.Z[std::size_t(b)];
            const double y = (v - lmin) / mp;
            if (!std::isfinite(y) || std::fabs(y) > 1e6) {
                fail();
                return;
            }
            Picture1->Circle(d / 8.0 + 5 * b - 4, y, 0.04, RGB(1, 0, 0));  // colour value 1: practically black
        }
    }
}
