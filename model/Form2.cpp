#include "model/Form2.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/run_flags.h"
#include "core/stat_state.h"
#include "experiments/Form15.h"
#include "gravity_benches/Form7.h"
#include "initial_data/Form1.h"
#include "model/Form23.h"
#include "model/pressure_kinematics.h"
#include "model/retardations.h"
#include "model/run_files.h"
#include "model/orbit_measure.h"
#include "model/run_loop.h"
#include "model/run_output.h"
#include "model/run_setup.h"
#include "model/run_state.h"
#include "model/run_switches.h"
#include "model/simulators.h"
#include "model/test_display.h"
#include "orbit_stats/Form6.h"
#include "platform/clock.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <tuple>

#include <chrono>

namespace {

// The count boxes of the run settings besides the object: the step divisor (Text39) and NC0 (Text37), each a
// count from 1, and the experiment number (Text8), which names the run files, from 0. A box that holds no
// count within its range is refused with its lead and that range (WholeBox::refusal; the boxes are
// platform/numbers.h's kStepDivisorBox, kOutputStepsBox and kExperimentBox). The end year (Text40) is a
// whole number, refused by the year rule; a whole year beyond the calendar has its own message.
constexpr WholeBox kEndYearBox = kYearBox.named(u"Задайте правильно год окончания");

// ok as it stands; a refusal not yet kept is kept in refusal: the message of the first box refused.
bool Counted(bool ok, const WholeBox& box, QString& refusal)
{
    if (!ok && refusal.isEmpty())
        refusal = box.refusal();
    return ok;
}

constexpr int kWidth = 1344;
constexpr int kHeight = 704;
constexpr int kBox = 22;

bool g_runActive = false;
// A run has been set up whose state "Продолжить" and "NC0 шагов" can go on with.
bool g_runReady = false;
// The simulator that run was set up with, when it is one: "New0" (else "JPL0" or, with kodJPL2, "JPL2").
bool g_runNew0 = false;
// Whether that run was set up with the measurement of its object ("Найти показатели планеты №"): its
// reference orbit and windows.
bool g_runMeasured = false;
// Whether that run started the orbit-measurement file ("Записать параметры орбиты в файл") and the coordinate
// file ("Записать координаты  X, Y, Z"): a box ticked later writes nowhere else.
bool g_runOrbitFile = false;
bool g_runXyzFile = false;
// A run file of that run into which a record could not be written (a full disk, a file-size limit): the run
// ended there as a finished run does, and it does not go on, for the file would lack that record.
std::string g_runUnwrittenFile;
// The start of the run on a monotonic clock (the real time shown is not upset by midnight).
std::chrono::steady_clock::time_point g_runStart;

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

bool Form2::runActive()
{
    return g_runActive;
}

Form2::Form2()
{
    setObjectName("Form2");
    setWindowTitle(QStringLiteral("Моделирование и имитирование движения планет    Orvane7m4 - форма 2"));
    setFixedSize(kWidth, kHeight);

    auto button = [this](const QString& name, const QString& caption, int x, int y, int w, int h = 30) {
        return placed(new QPushButton(caption, this), name, x, y, w, h);
    };
    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};
    const PlaceCheck check{this, kBox};
    auto frame = [this](const QString& name, const QString& caption, int x, int w) {
        return placed(new QGroupBox(caption, this), name, x, 4, w, 84);
    };
    auto option = [](QGroupBox* parent, const QString& name, const QString& caption, int row, bool chosen = false) {
        QRadioButton* o = PlaceOption{}(parent, name, caption, 6, 20 + row * 20, parent->width() - 10);
        o->setChecked(chosen);
        return o;
    };

    // The two views and the scale of the orbit view.
    Picture1 = new PictureBox(this, 540, 594);
    Picture1->setObjectName("Picture1");
    Picture1->move(8, 8);
    Picture1->BackColor = Qt::black;
    QFont small = Picture1->font();
    small.setPointSize(7);
    Picture1->setFont(small);
    Picture1->Cls();
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 8, 608, 540, 17);
    HScroll1->setRange(1, 10000);
    HScroll1->setSingleStep(100);
    HScroll1->setValue(3000);
    Label1 = placed(new QLabel(QStringLiteral("Масштаб орбит = 300 млн. км/см"), this), "Label1", 8, 628, 540, kBox);
    Picture2 = new PictureBox(this, 300, 300);
    Picture2->setObjectName("Picture2");
    Picture2->move(556, 8);
    Picture2->BackColor = Qt::black;
    Picture2->Cls();

    // Plot scales and counters under the map.
    struct Scale {
        QLineEdit* Form2::*box;
        const char* name;
        const char* caption;
        const char* text;
    };
    static constexpr Scale scales[] = {
        {&Form2::Text5, "Text5", "MdAlfa, сек/см", "100"}, {&Form2::Text21, "Text21", "Mx, тыс.км/см ", "10000"},
        {&Form2::Text9, "Text9", "MT, лет/см", "100"},     {&Form2::Text36, "Text36", "dY, см", "0"},
        {&Form2::Text34, "Text34", "К-во оборотов, шт", ""}, {&Form2::Text1, "Text1", " dTmod, лет", ""},
        {&Form2::Text50, "Text50", "dTreal, час", ""},
    };
    for (int i = 0; i < 7; ++i) {
        const int y = 316 + i * 26;
        label(QString::fromUtf8(scales[i].caption), 556, y, 150);
        this->*scales[i].box = box(scales[i].name, QString::fromUtf8(scales[i].text), 710, y, 140);
    }

    // Run settings (right column).
    Frame1 = frame("Frame1", QStringLiteral("использовать"), 868, 112);
    Option3 = option(Frame1, "Option3", QStringLiteral("модель"), 0, true);
    Option4 = option(Frame1, "Option4", QStringLiteral("имитатор"), 1);
    Frame2 = frame("Frame2", QStringLiteral("модель"), 984, 108);
    Option7 = option(Frame2, "Option7", QStringLiteral("Классика"), 0, true);
    Option8 = option(Frame2, "Option8", QStringLiteral("ОТО"), 1);
    Frame3 = frame("Frame3", QStringLiteral("имитатор"), 1096, 112);
    Option5 = option(Frame3, "Option5", QStringLiteral("New0"), 0);
    Option9 = option(Frame3, "Option9", QStringLiteral("JPL0"), 1, true);
    Option6 = option(Frame3, "Option6", QStringLiteral("JPL2"), 2);
    Frame4 = frame("Frame4", QStringLiteral("время идет"), 1212, 124);
    Option1 = option(Frame4, "Option1", QStringLiteral("Вперед"), 0, true);
    Option2 = option(Frame4, "Option2", QStringLiteral("Назад"), 1);

    label(QStringLiteral("F=G*m*M/R^"), 868, 94, 86);
    Text45 = box("Text45", QStringLiteral("2"), 956, 94, 30);
    Check13 = check("Check13", QStringLiteral("Vgr=Vsv *"), 990, 94, 90);
    Text35 = box("Text35", QStringLiteral("1"), 1082, 94, 50);
    Command9 = button("Command9", QStringLiteral("Дополнительные параметры"), 1140, 92, 196, 26);

    Check4 = check("Check4", QStringLiteral("Найти показатели планеты №"), 868, 122, 218, true);
    Text13 = box("Text13", QStringLiteral("1"), 1088, 122, 36);
    label(QStringLiteral("при +/- dAlfa, град="), 1128, 122, 144);
    Text17 = box("Text17", QStringLiteral("1"), 1274, 122, 40);

    label(QStringLiteral("Шаг решения, с"), 868, 150, 110);
    Text38 = box("Text38", QStringLiteral("3600"), 980, 150, 60);
    label(QStringLiteral("/"), 1043, 150, 10);
    Text39 = box("Text39", QStringLiteral("1000"), 1054, 150, 50);
    label(QStringLiteral("с выводом через"), 1108, 150, 120);
    Text37 = box("Text37", QStringLiteral("1000"), 1230, 150, 50);
    label(QStringLiteral("шагов"), 1284, 150, 50);

    Check3 = check("Check3", QStringLiteral("Анимация"), 868, 178, 96, true);
    Check1 = check("Check1", QStringLiteral("Траектории "), 966, 178, 104);
    Check14 = check("Check14", QStringLiteral("закончить в"), 1072, 178, 110, true);
    Text40 = box("Text40", QStringLiteral("2000"), 1184, 178, 84);
    label(QStringLiteral("году"), 1272, 178, 40);

    Check22 = check("Check22", QStringLiteral("+0 обновить"), 868, 206, 110, true);
    Check12 = check("Check12", QStringLiteral("dEsys, dMsys, %"), 980, 206, 140);
    Text19 = box("Text19", QString(), 1122, 206, 104);
    Text41 = box("Text41", QString(), 1230, 206, 104);

    Check17 = check("Check17", QStringLiteral("Xsol=0"), 868, 234, 80, true);
    Check19 = check("Check19", QStringLiteral("Xzem=0"), 950, 234, 80);
    Check18 = check("Check18", QStringLiteral("Хцм=0"), 1032, 234, 80);
    Check21 = check("Check21", QStringLiteral("текст теста"), 1130, 234, 120);

    Check20 = check("Check20", QStringLiteral("Записать параметры орбиты в файл"), 868, 262, 260);
    Text8 = box("Text8", QStringLiteral("1"), 1130, 262, 40);
    Check2 = check("Check2", QStringLiteral("Записать координаты  X, Y, Z"), 868, 290, 260);

    // Display of the measured orbit.
    label(QStringLiteral("AlfaEklip, град"), 868, 322, 110);
    Text2 = box("Text2", QString(), 980, 322, 110);
    label(QStringLiteral("JD="), 1096, 322, 30);
    Text14 = box("Text14", QString(), 1128, 322, 120);
    label(QStringLiteral("дата"), 868, 348, 110);
    Text42 = box("Text42", QString(), 980, 348, 70);
    Text43 = box("Text43", QString(), 1054, 348, 36);
    Text44 = box("Text44", QString(), 1094, 348, 60);

    struct Row {
        const char* caption;
        QLineEdit* Form2::*given;
        const char* givenName;
        QLineEdit* Form2::*measured;
        const char* measuredName;
        QLineEdit* Form2::*change;
        const char* changeName;
        QCheckBox* Form2::*plot;
        const char* plotName;
        const char* plotCaption;
    };
    static constexpr Row rows[] = {
        {"AlfaP, град", &Form2::Text3, "Text3", &Form2::Text4, "Text4", &Form2::Text25, "Text25", &Form2::Check8,
         "Check8", "dAlfaP, сек"},
        {"AlfaU, град", &Form2::Text7, "Text7", &Form2::Text24, "Text24", &Form2::Text23, "Text23", &Form2::Check9,
         "Check9", "dAlfaU, сек"},
        {"Betta, град", &Form2::Text6, "Text6", &Form2::Text22, "Text22", &Form2::Text16, "Text16", &Form2::Check10,
         "Check10", "dBetta, сек"},
        {"Eks", &Form2::Text20, "Text20", &Form2::Text18, "Text18", &Form2::Text29, "Text29", &Form2::Check11,
         "Check11", "dEks"},
        {"Rsr, тыс.км.", &Form2::Text46, "Text46", &Form2::Text47, "Text47", &Form2::Text10, "Text10",
         &Form2::Check15, "Check15", "dRsr,тыс.км"},
        {"Period, дни", &Form2::Text48, "Text48", &Form2::Text49, "Text49", &Form2::Text15, "Text15",
         &Form2::Check16, "Check16", "dPeriod, дни"},
    };
    for (int r = 0; r < 6; ++r) {
        const int y = 378 + r * 26;
        const Row& row = rows[r];
        label(QString::fromUtf8(row.caption), 868, y, 100);
        this->*row.given = box(row.givenName, QString(), 970, y, 90);
        this->*row.measured = box(row.measuredName, QString(), 1064, y, 90);
        this->*row.change = box(row.changeName, QString(), 1158, y, 76);
        this->*row.plot = check(row.plotName, QString::fromUtf8(row.plotCaption), 1238, y, 104);
    }

    label(QStringLiteral("AlfaP пройден"), 868, 538, 100);
    Text26 = box("Text26", QString(), 970, 538, 70);
    Text27 = box("Text27", QString(), 1044, 538, 36);
    Text28 = box("Text28", QString(), 1084, 538, 60);
    label(QStringLiteral("AlfaU пройден"), 868, 564, 100);
    Text31 = box("Text31", QString(), 970, 564, 70);
    Text32 = box("Text32", QString(), 1044, 564, 36);
    Text33 = box("Text33", QString(), 1084, 564, 60);
    // The coordinates reach 1E+19 km: room for the sign, four digits and the exponent.
    Text11 = box("Text11", QString(), 1148, 538, 92);
    Check5 = check("Check5", QStringLiteral("X, тыс.км"), 1244, 538, 96);
    Text12 = box("Text12", QString(), 1148, 564, 92);
    Check6 = check("Check6", QStringLiteral("Y, тыс.км"), 1244, 564, 96);
    Text30 = box("Text30", QString(), 1148, 590, 92);
    Check7 = check("Check7", QStringLiteral("Z, тыс.км"), 1244, 590, 96);

    // Buttons along the bottom.
    const int by = kHeight - 8 - 30;
    Command1 = button("Command1", QStringLiteral("Начать"), 8, by, 120);
    Command4 = button("Command4", QStringLiteral("Остановить"), 132, by, 120);
    Command5 = button("Command5", QStringLiteral("Продолжить"), 256, by, 120);
    Command2 = button("Command2", QStringLiteral("NC0 шагов"), 380, by, 120);
    Command7 = button("Command7", QStringLiteral("Тест гравитации*"), 556, by, 150);
    Command3 = button("Command3", QStringLiteral("К статистике"), 710, by, 130);
    Command10 = button("Command10", QStringLiteral("К плану"), 844, by, 110);
    Command8 = button("Command8", QStringLiteral("Закрыть форму"), 1080, by, 130);
    Command6 = button("Command6", QStringLiteral("Выход"), 1214, by, 122);

    updateRunButtons();

    Text53 = placed(new QLineEdit(QStringLiteral("Text53"), this), "Text53", 0, 0, 10, kBox);
    Text53->setVisible(false);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [] { forms.show<Form6>(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    Picture2->onMouseDown = [this](int b, double x, double y) { Picture2_MouseDown(b, x, y); };
    for (QCheckBox* c : {Check17, Check19, Check18})
        connect(c, &QCheckBox::clicked, this, [this, c] { Centre_Click(c); });
}

void Form2::Form_Load()
{
    float dy = 0;
    double v = 0;
    if (ParseNumber(Text36->text(), v))
        dy = float(v);
    ModelSetting([dy](MainState& m) {
        m.dY = dy;
        m.Masht2 = m.MK * m.MK * 1.8;
    });
    Picture2->Scale(-3.9, 3.9, 3.9, -3.9);
    for (int b = 0; b <= Main.Nobj_max; ++b) {
        Main.X[b] = Main.Xsled[b] = Main.X0[b];
        Main.Y[b] = Main.Ysled[b] = Main.Y0[b];
        Main.Z[b] = Main.Zsled[b] = Main.Z0[b];
    }
    DrawOrbitView();
    DrawMapView();
    Text14->setText(NumTextQ(Main.JDstart));
    JDToDate(Main.JDstart);
    Text44->setText(NumTextQ(Main.God));
    Text43->setText(NumTextQ(Main.Mes));
    Text42->setText(NumTextQ(Main.Den));

    // The model's defaults: the test pair, no gravity pressure, retardation by velocity, refined energy.
    ModelSetting(ModelWindowDefaults);
    Main.Y[88] = 0;
    Main.km2ref = Main.km[2];
    Main.km5ref = Main.km[5];
}

void Form2::Form_Activate()
{
    ModelSetting([masht = HScroll1->value() * 1e8](MainState& m) {
        m.Xmouse = 0;
        m.Ymouse = 0;
        m.Masht = masht;
        m.kodKal = 0;
        m.Hday = 0;
    });
}

void Form2::Form_Unload()
{
    stopRun();
}

void Form2::DrawOrbitView()
{
    const double cx = Main.Xmouse * Main.Masht2 / Main.Masht;
    const double cy = Main.Ymouse * Main.Masht2 / Main.Masht;
    PictureBox& p = *Picture1;
    p.Cls();
    orbitViewTexts_.clear();
    p.Scale(cx - 10, cy + 12, cx + 10, cy - 10);
    const QColor grid = RGB(70, 70, 70);
    for (int y = -10; y <= 12; ++y)
        p.Line(-10, y, 10, y, grid);
    for (int x = -10; x <= 10; ++x)
        p.Line(x, -12, x, 12, grid);
    const QColor axis = RGB(100, 100, 100);
    p.Line(-10, Main.dY, 10, Main.dY, axis);
    p.Line(-10, 0, 10, 0, axis);
    p.Line(-10, 11, 10, 11, axis);
    p.Line(0, 12, 0, -10, axis);
    for (int b = 0; b <= Main.Nobj_max; ++b) {
        const QColor c = RGB(Main.ColR[b], Main.ColG[b], Main.ColB[b]);
        p.Circle(Main.X[b] / Main.Masht, Main.Y[b] / Main.Masht, 0.06, c);
        p.Circle(Main.X[b] / Main.Masht, Main.Z[b] / Main.Masht + 11, 0.06, c);
    }
}

void Form2::DrawMapView()
{
    PictureBox& p = *Picture2;
    p.Cls();
    const QColor axis = RGB(100, 100, 100);
    p.Line(-5, 0, 5, 0, axis);
    p.Line(0, 4, 0, -4, axis);
    for (int b = 0; b <= Main.Nobj_max; ++b)
        p.Circle(Main.X[b] / Main.Masht2, Main.Y[b] / Main.Masht2, 0.05, RGB(Main.ColR[b], Main.ColG[b], Main.ColB[b]));
    const double q = Main.Masht / Main.Masht2;
    const double x1 = Main.Xmouse - 10 * q, y1 = Main.Ymouse - 10 * q;
    p.LineBox(x1, y1, x1 + 20 * q, y1 + 22 * q, axis);
}

void Form2::HScroll1_Change()
{
    const int v = HScroll1->value();
    Label1->setText(QStringLiteral("Масштаб = ") + NumTextQ(v / 10.0) + QStringLiteral(" млн.км/см"));
    double dy = 0;
    const bool dyOk = ParseNumber(Text36->text(), dy);
    ModelSetting([v, dy, dyOk](MainState& m) {
        m.Masht = v * 1e8;
        if (dyOk)
            m.dY = float(dy);
    });
    DrawOrbitView();
    DrawMapView();
}

void Form2::Picture2_MouseDown(int button, double x, double y)
{
    if (button != 1)
        return;
    ModelSetting([x, y](MainState& m) {
        m.Xmouse = float(x);
        m.Ymouse = float(y);
    });
    DrawOrbitView();
    DrawMapView();
}

void Form2::Command9_Click()
{
    forms.show<Form23>();
}

// "Тест гравитации*": the DE405 file is closed first, unless a run of the "JPL2" simulator is reading it.
void Form2::Command7_Click()
{
    if (!(runActive() && Main.kodModel == 0 && Main.kodJPL2 == 1))
        JplClose();
    forms.show<Form7>();
}

// "К плану": the DE405 file is closed first, unless a run of the "JPL2" simulator is reading it.
void Form2::Command10_Click()
{
    if (!(runActive() && Main.kodModel == 0 && Main.kodJPL2 == 1))
        JplClose();
    forms.show<Form15>();
}

// "Закрыть форму": the run stops, the DE405 file is closed, the window unloaded.
void Form2::Command8_Click()
{
    stopRun();
    JplClose();
    forms.unload<Form2>();
}

// "Выход": the run stops, the DE405 file is closed, every window unloaded.
void Form2::Command6_Click()
{
    stopRun();
    JplClose();
    forms.unloadAll();
}

// A run refused at an output interval stops there; outside a series as "Остановить" stops it, in a series
// so that its end (endSeriesRun) still sees the series and ends it.
void Form2::stopOnRefusal()
{
    if (seriesRun())
        Main.kodStop = 1;
    else
        stopRun();
}

void Form2::stopRun()
{
    if (!runActive())
        return;
    Main.kodStop = 1;
    Main.NumPlan = 0;
    Stat.Nexp = Stat.Nplan;
}

void Form2::setRunning(bool running)
{
    g_runActive = running;
    updateRunButtons();
    // A model window loaded while another one's run was unwinding waits for it too.
    if (!running && forms.isLoaded<Form2>())
        forms.get<Form2>().updateRunButtons();
}

// "Начать" while no run goes; "Продолжить" and "NC0 шагов" once a run has been set up and while none goes;
// "Остановить" always.
void Form2::updateRunButtons()
{
    Command1->setEnabled(!g_runActive);
    Command5->setEnabled(!g_runActive && g_runReady);
    Command2->setEnabled(!g_runActive && g_runReady);
}

// "Остановить": the run stops at its next output point and no further experiment of a series starts.
void Form2::Command4_Click()
{
    ModelSetting([](MainState& m) {
        m.kodStop = 1;
        m.NumPlan = 0;
    });
    Stat.Nexp = Stat.Nplan;
}

// "Продолжить": the run goes on from where it stopped, in the direction chosen now.
void Form2::Command5_Click()
{
    if (runActive() || !g_runReady || ReductionGoing())
        return;
    const int16_t napr = Option2->isChecked() ? int16_t(-1) : int16_t(1);
    const MainState* run = PausedRunState();
    if (!run || unwrittenFileRefuses() || !intervalSettingsServe(*run, napr) || !ResumeRunState())
        return;
    setRunning(true);
    struct Release {
        Form2* form;
        ~Release() { form->setRunning(false); }
    } release{this};
    Main.kodStop = 0;
    Main.Nstep = 0;
    ReverseTime(napr);
    rereadIntervalSettings(napr);
    const bool windowLeft = enterLoop();
    if (!isUnloaded())
        setRunning(false);
    afterRun(windowLeft);
}

// "NC0 шагов": one output interval of the number of steps typed now, then the run stops again.
void Form2::Command2_Click()
{
    if (runActive() || !g_runReady || ReductionGoing())
        return;
    const MainState* run = PausedRunState();
    if (!run || unwrittenFileRefuses() || !intervalSettingsServe(*run, run->Napr) || !ResumeRunState())
        return;
    setRunning(true);
    struct Release {
        Form2* form;
        ~Release() { form->setRunning(false); }
    } release{this};
    Main.kodStop = 1;
    Main.Nstep = 0;
    rereadIntervalSettings(Main.Napr);  // NC0 among them
    const bool windowLeft = enterLoop();
    if (!isUnloaded())
        setRunning(false);
    afterRun(windowLeft);
}

// A run whose file lacks a record that could not be written does not go on: "Продолжить" and "NC0 шагов"
// are refused with the message that names the file.
bool Form2::unwrittenFileRefuses()
{
    if (g_runUnwrittenFile.empty())
        return false;
    MsgBox(IncompleteFileText(qs(g_runUnwrittenFile)), QStringLiteral("Orvane7"));
    return true;
}

// A record of the run that could not be written into `file`: the message that names the file and the cause,
// and the run ends there (stopped as a refusal stops it, then not to go on: unwrittenFileRefuses).
void Form2::recordNotWritten(const std::string& file, const std::string& error)
{
    g_runUnwrittenFile = file;
    runMessage(qs(error), QStringLiteral("Orvane7"));
    stopOnRefusal();
}

void Form2::writeText53(const QString& text)
{
    Text53->setText(text);
    Text53_Change();
}

void Form2::Text53_Change()
{
    if (inHandOver_) {
        startQueued_ = true;
        return;
    }
    Command1_Click();
}

// The end of a run: while a plan number is set and a window is left, the series gets its turn; a start it
// writes into Text53 runs next. The chain over, the plan number is cleared.
void Form2::afterRun(bool windowLeft)
{
    while (Main.NumPlan > 0 && windowLeft && !isUnloaded() && seriesHandOver) {
        inHandOver_ = true;
        startQueued_ = false;
        seriesHandOver();
        inHandOver_ = false;
        if (!startQueued_ || isUnloaded())
            break;
        const int run = setUpAndRun();
        if (run < 0)
            break;
        windowLeft = run == 1;
    }
    Main.NumPlan = 0;
}

// A centre box clicked during a run: the Earth cannot be measured from the Earth.
void Form2::Centre_Click(QCheckBox* box)
{
    if (!runActive() || Main.Nvyb != 3)
        return;
    if (CentreOf(Check17->isChecked(), Check19->isChecked(), Check18->isChecked()) != 3)
        return;
    box->setChecked(!box->isChecked());
    MsgBox(QStringLiteral("Задайте правильно данные"), QStringLiteral("Orvane7"));
}

RunSettings Form2::readSettings() const
{
    RunSettings s;
    // The object picks a body within the range the measurement allows (ObjectRange): anything else (a
    // fraction, -0, a text that is no number) is refused with the message of that range.
    s.measure = Check4->checkState() != Qt::Unchecked;
    int16_t body = 0;
    s.object = ParseCount16(Text13->text(), body, ObjectRange(s.measure).lo, ObjectRange(s.measure).hi) ? body : -1;

    bool ok = ParseNumber(Text35->text(), s.vgrFactor);
    ok = ParseNumber(Text45->text(), s.powR) && ok;
    ok = ParseNumber(Text38->text(), s.dT0) && ok;
    QString counts;  // counts: whole numbers as typed, each within its range
    const auto count = [&counts](QLineEdit* box, int16_t& value, const WholeBox& whole) {
        return Counted(whole.read(box->text(), value), whole, counts);
    };
    ok = count(Text39, s.stepDiv, kStepDivisorBox) && ok;
    ok = count(Text37, s.nc0, kOutputStepsBox) && ok;
    if (s.measure)
        ok = ParseNumber(Text17->text(), s.dAlfa) && ok;
    double godEnd = 0;  // a whole number of any size: one beyond the calendar gets the end year's own message
    ok = Counted(ParseNumber(Text40->text(), godEnd) && IsWhole(godEnd), kEndYearBox, counts) && ok;
    s.godEnd = godEnd;
    ok = count(Text8, s.nfile, kExperimentBox) && ok;  // names the run files
    ok = ParseNumber(Text5->text(), s.mdAlfa) && ok;
    ok = ParseNumber(Text9->text(), s.mt) && ok;
    ok = ParseNumber(Text21->text(), s.mx) && ok;
    double dy = 0;
    ok = ParseNumber(Text36->text(), dy) && ok;
    s.dY = float(dy);
    s.numbersOk = ok;
    s.countRefusal = counts.toStdString();

    s.model = Option3->isChecked();
    s.oto = Option8->isChecked();
    s.simNew0 = Option5->isChecked();
    s.simJpl2 = Option6->isChecked();
    s.backward = Option2->isChecked();
    s.endAtYear = Check14->isChecked();
    s.finiteSpeed = Check13->isChecked();
    s.energy = Check12->isChecked();
    s.centreSun = Check17->isChecked();
    s.centreEarth = Check19->isChecked();
    s.centreMass = Check18->isChecked();

    const Form1& f1 = forms.get<Form1>();
    const std::pair<QRadioButton*, DataSource> sources[] = {
        {f1.Option4, DataSource::New0},   {f1.Option5, DataSource::Jpl0}, {f1.Option6, DataSource::File},
        {f1.Option7, DataSource::Screen}, {f1.Option8, DataSource::Dox0}, {f1.Option9, DataSource::Jpl2}};
    s.source = DataSource::None;
    for (const auto& [o, source] : sources)
        if (o->isChecked())
            s.source = source;

    // The test mode of a series is the optimisation window's switch (read at every start; the first read
    // loads that window hidden).
    s.testMode = forms.get<Form15>().Option5->isChecked();
    return s;
}

// The start values that "Начать" shows: counters, the date, the change column and the given orbit.
void Form2::showStart()
{
    Text34->setText(QStringLiteral("0"));
    Text14->setText(NumTextQ(Main.JDstart));
    Text44->setText(NumTextQ(Main.God0));
    Text43->setText(NumTextQ(Main.Mes0));
    Text42->setText(NumTextQ(Main.Den0));
    for (QLineEdit* change : {Text29, Text25, Text16, Text23, Text10, Text15})
        change->setText(QStringLiteral("0"));
    if (Check4->checkState() != Qt::Unchecked) {
        Text3->setText(NumTextQ(Main.AlfaP));
        Text4->setText(QStringLiteral("0"));
        Text7->setText(NumTextQ(Main.AlfaU));
        Text24->setText(QStringLiteral("0"));
        Text6->setText(RoundTextQ(Main.kUgol * Main.Betta, 6));
        Text22->setText(QStringLiteral("0"));
        Text20->setText(RoundTextQ(Main.Eks, 6));
        Text18->setText(QStringLiteral("0"));
        Text46->setText(NumTextQ(Main.Rv[Main.Nvyb] / Main.MK));
        Text47->setText(QStringLiteral("0"));
    }
}

void Form2::printOnOrbitView(double x, double y, const QString& text)
{
    const auto same = [x, y](const OrbitViewText& t) { return t.x == x && t.y == y; };
    orbitViewTexts_.erase(std::remove_if(orbitViewTexts_.begin(), orbitViewTexts_.end(), same), orbitViewTexts_.end());
    orbitViewTexts_.push_back({x, y, text});
    reprintOrbitViewText(orbitViewTexts_.back());
}

void Form2::reprintOrbitViewText(const OrbitViewText& t)
{
    Picture1->ForeColor = Qt::white;
    Picture1->CurrentX = t.x;
    Picture1->CurrentY = t.y;
    Picture1->Print(t.text);
}

// "Начать": checks every setting, builds the run, writes the headers of the run files, runs; then the end
// of the run.
void Form2::Command1_Click()
{
    if (runActive() || ReductionGoing())
        return;
    const int run = setUpAndRun();
    if (run >= 0)
        afterRun(run == 1);
}

// One run from its set-up: -1 when it was refused before the loop, else 1 when it ended with a window
// left, 0 when none was left.
int Form2::setUpAndRun()
{
    if (runActive())
        return -1;
    runFailed_ = false;
    runOrbitFile_.clear();
    runRecords_ = 0;
    const RunSettings s = readSettings();
    // The run files this start writes: the orbit-measurement file (outside a test series' test mode), the
    // test series' file (its first run creates it), the coordinate file.
    const bool orbitFile = Check20->isChecked();
    const bool xyzFile = Check2->isChecked();
    const int32_t objectJ = ObjectOfFiles(s.object);
    const std::string orbitPath = orbitFile && !s.testMode ? OrbitFilePath(Main.NumPlan, objectJ, s.nfile) : "";
    const std::string nabPlanPath = orbitFile && s.testMode ? NabPlanFilePath(Stat.Nf) : "";
    const bool nabPlanHeader = !nabPlanPath.empty() && Main.Y[88] != 88;
    const std::string xyzPath = xyzFile ? XyzFilePath(objectJ, s.nfile) : "";
    // Every check that can refuse the start comes before any file is written: a refused start leaves every
    // file as it was (and a paused run as it stands).
    RunRefusal refusal = CheckRunSettings(s);
    if (!refusal.refused)
        if (const std::string file = RunFilesObstacle({orbitPath, nabPlanPath, xyzPath});
            !file.empty())
            refusal = RunRefusal{true, file, "Orvane7"};
    if (refusal.refused) {
        if (!refusal.text.empty())
            runMessage(qs(refusal.text), qs(refusal.title));
        return -1;
    }
    // From here on this is the run: no other start until it has ended.
    setRunning(true);
    struct Release {
        Form2* form;
        ~Release() { form->setRunning(false); }
    } release{this};

    g_runReady = false;
    DropRunState();
    g_runNew0 = s.simNew0;
    g_runMeasured = s.measure;
    if (!StartRun(s))
        return -1;
    DrawMapView();
    showStart();
    if (Main.NumPlan > 0)
        DrawOrbitView();
    // The moving marks of the previous run go; what they covered shows again.
    Picture1->EraseMarks();
    Picture2->EraseMarks();

    BuildRunState(s);
    if (RetardationTraitsOf(Main.kodDX).storedHistory)
        printOnOrbitView(-9.5, 1.5, QStringLiteral("массив для DX3= ") + NumTextQ(Stat.kmax));
    if (s.energy) {
        printOnOrbitView(-9.5, -7.5,
                         QStringLiteral("потенциальная энергия измеряется от нулевого уровня и в начале равна нулю"));
        printOnOrbitView(1.5, -8, QStringLiteral("для имитаторов, как и для моделей,"));
        printOnOrbitView(-9, -8.5, QStringLiteral("E0sys (Дж)=              ") + NumTextQ(Main.E0sys) +
                                       QStringLiteral("      X0i и VX0i заданны на форме 1, а"));
        printOnOrbitView(-9, -9, QStringLiteral("M0sys (кг*м^2/с) =   ") + NumTextQ(Main.M0sys) +
                                     QStringLiteral("      массы планет заданы здесь опять"));
    }
    Text48->setText(NumTextQ(Main.Period));
    Text49->setText(QStringLiteral("0"));

    // The run files. A file that cannot be written stops the start with a message naming it.
    const std::string today = DateText().toStdString();
    const QString speedLine = QStringLiteral(" VXSys = ") + RoundTextQ(Main.VXsys, 0) + QStringLiteral("    VYSys = ") +
                              RoundTextQ(Main.VYsys, 0) + QStringLiteral("    VZSys = ") + RoundTextQ(Main.VZsys, 0) +
                              QStringLiteral("  (км/с)   Vgr = ") +
                              RoundTextQ(Main.kodVgr * Main.Vgr / Main.Vsv, 2) + QStringLiteral(" (Vsv)") +
                              QStringLiteral("  k1= ") + NumTextQ(Main.kPgr1) + QStringLiteral("  k2= ") +
                              NumTextQ(Main.kPgr2);
    g_runOrbitFile = orbitFile;
    g_runXyzFile = xyzFile;
    g_runUnwrittenFile.clear();
    // Records of this run go only to the files this run starts (a simulator's sample file included).
    if (Main.kodModel == 1)
        Main.PathRas.clear();
    Main.PathFile.clear();
    if (!orbitPath.empty()) {
        Main.PathRas = orbitPath;
        const std::string error = WriteOrbitHeader(today, s.energy);
        if (!error.empty()) {
            runMessage(qs(error), QStringLiteral("Orvane7"));
            return -1;
        }
        runOrbitFile_ = Main.PathRas;
        printOnOrbitView(-10, 10, qs(Main.NameTab) + QStringLiteral("      План №  ") + NumTextQ(Main.NumPlan) +
                                      QStringLiteral("       Эксперимент №  ") + NumTextQ(Main.Nfile) +
                                      QStringLiteral("   kodDX=  ") + NumTextQ(Main.kodDX) +
                                      QStringLiteral("   kodPgr=  ") + NumTextQ(Main.kodPgr));
        printOnOrbitView(-10, 9, speedLine);
    }
    // Every run of a test series appends its response to the series' file; the first one creates it.
    if (!nabPlanPath.empty())
        Main.PathRas = nabPlanPath;
    if (nabPlanHeader) {
        const bool roto = forms.get<Form15>().Option2->isChecked();  // the plan type of the test series
        const std::string error = WriteNabPlanHeader(roto);
        if (!error.empty()) {
            runMessage(qs(error), QStringLiteral("Orvane7"));
            return -1;
        }
        printOnOrbitView(-9, 10, qs(NabPlanHeaderLines(roto).front()));
        printOnOrbitView(-10, 9, speedLine);
        Sleep(5000);
    }
    if (!xyzPath.empty()) {
        Main.PathFile = xyzPath;
        const std::string error = WriteXyzHeader(today);
        if (!error.empty()) {
            runMessage(qs(error), QStringLiteral("Orvane7"));
            endSeriesRun();
            return -1;
        }
    }

    StartMeasurement();
    g_runReady = true;

    if (!DoEvents()) {
        runMessage(QStringLiteral("Задайте правильно данные"), QStringLiteral("Orvane7"));
        endSeriesRun();
        return -1;
    }
    if (isUnloaded())
        return -1;
    Main.Timer0 = Timer();
    g_runStart = SteadyNow();
    if (!enterLoop())
        return 0;
    endSeriesRun();
    return 1;
}

// Whether the run going (or being set up) is an experiment of a plan's series: a plan number is set, and
// "Остановить" has not cleared it.
bool Form2::seriesRun() const
{
    return Main.NumPlan > 0 && seriesHandOver;
}

// A message that ends or refuses the run; in a series it names the experiment that failed.
void Form2::runMessage(const QString& text, const QString& title)
{
    runFailed_ = true;
    if (!seriesRun()) {
        MsgBox(text, title);
        return;
    }
    MsgBox(text + QStringLiteral("\nСерия экспериментов остановлена: эксперимент № ") + NumTextQ(Stat.Nexp) +
               QStringLiteral(" плана № ") + NumTextQ(Main.NumPlan) + QStringLiteral(" не выполнен"),
           title);
}

// The end of a run of a series (see seriesHandOver): a run that failed, or whose orbit-measurement file
// got no record, gives its experiment no response; the series ends there and the file goes.
void Form2::endSeriesRun()
{
    if (!seriesRun())
        return;
    if (!runFailed_) {
        if (runOrbitFile_.empty() || runRecords_ > 0)
            return;
        // An end year that the run had passed at its start (typed during the run) ended it before any
        // revolution: it is named rather than the revolutions.
        if (EndYearPassed(Main.God0, Main.GodEnd, Main.Napr))
            runMessage(qs(EndYearPassedText(Main.GodEnd, Main.God, Main.Napr)), qs(kRunDateTitle));
        else
            runMessage(QStringLiteral("За время расчета в файл ") + qs(runOrbitFile_) +
                           QStringLiteral(" не записано ни одного оборота планеты № ") + NumTextQ(Main.NobjJ),
                       QStringLiteral("Orvane7"));
    }
    if (!runOrbitFile_.empty())
        QFile::remove(ProgramPath(qs(runOrbitFile_)));
    ModelSetting([](MainState& m) {
        m.PathRas.clear();
        m.NumPlan = 0;
    });
}

// The run loop on the state the set-up left (or a stopped run kept); true when a window is left.
bool Form2::enterLoop()
{
    refreshRunSwitches();
    RunLoopHooks hooks;
    hooks.outputInterval = [this] { return outputInterval(); };
    hooks.pumpEvents = [this] { return pumpEvents(); };
    hooks.pressureKinematics = PressureKinematicsInRun;
    hooks.simulatorStep = [this] { return SimulatorStep(g_runNew0, Check12->isChecked()); };
    hooks.measureStep = [this] { measureStep(); };
    hooks.measureSeesBodiesOnly = true;
    hooks.testDisplay = [this](bool tables) { testDisplay(tables); };
    hooks.showComing = [this] { return SteadyNow() >= nextShow_; };
    hooks.testMode = [this] { testMode(); };
    hooks.message = [this](const char* text, const char* title) { runMessage(qs(text), qs(title)); };
    struct Display {
        Form2* form;
        bool held;
        ~Display()
        {
            if (held)
                form->holdDisplay(false);
        }
    } display{this, !displayHeld_};
    holdDisplay(true);
    const double tmodBefore = Main.Tmod;
    const RunEnd end = RunLoop(hooks);
    // However the run ended (its end year, the calendar's edge, a fault put back to the last good step, the
    // simulator's files ending, a stop or a refusal), the boxes show where it stands: the last step made,
    // which may lie up to an output interval after the one shown last. A run that made no step stands where
    // the boxes already show it.
    const bool stepped = Main.Tmod != tmodBefore;
    if (stepped && end != RunEnd::NoWindow && end != RunEnd::Busy && end != RunEnd::TestMode && !isUnloaded())
        takeProgress(SteadyNow());
    return end != RunEnd::NoWindow && end != RunEnd::Busy && !isUnloaded();
}

// During a run the window's repaint waits for showRun(); the end of the hold shows the final state.
void Form2::holdDisplay(bool hold)
{
    if (hold == displayHeld_)
        return;
    if (hold) {
        view_ = {};
        pendingTexts_.clear();
        testStepMade_ = testUndrawn_ = false;
        nextShow_ = SteadyNow() + std::chrono::microseconds(1000000 / kShowsPerSecond);
        shown_ = false;
    } else {
        copyTestHistory();
        if (testUndrawn_ && !isUnloaded())
            drawTestDisplay();
        showRun();
    }
    displayHeld_ = hold;
    Picture1->holdRepaint(hold);
    Picture2->holdRepaint(hold);
}

// A box's text, at once or, during a run, when the window next shows the run.
void Form2::showBox(QLineEdit* box, const QString& text)
{
    if (!displayHeld_) {
        box->setText(text);
        return;
    }
    for (auto& [pending, t] : pendingTexts_)
        if (pending == box) {
            t = text;
            return;
        }
    pendingTexts_.emplace_back(box, text);
}

// The boxes filled with what the run found since they were last filled, and the pictures repainted.
void Form2::showRun()
{
    for (const auto& [box, text] : pendingTexts_)
        box->setText(text);
    pendingTexts_.clear();
    RunView& v = view_;
    if (v.progress) {
        Text1->setText(NumTextQ(v.years));
        Text50->setText(NumTextQ(v.hours));
        Text44->setText(NumTextQ(v.god));
        Text43->setText(NumTextQ(v.mes));
        Text42->setText(NumTextQ(v.den));
        Text14->setText(NumTextQ(v.jd));
        if (v.longitudeOk)
            Text2->setText(NumTextQ(v.longitude));
    }
    if (v.position) {
        Text11->setText(NumTextQ(v.x));
        Text12->setText(NumTextQ(v.y));
        Text30->setText(NumTextQ(v.z));
    }
    if (v.energy) {
        Text19->setText(NumTextQ(v.energyPercent));
        Text41->setText(NumTextQ(v.momentumPercent));
    }
    v.progress = v.position = v.energy = false;
    // The traces drawn since run through the texts of the orbit view: printed again over them.
    if (Check1->isChecked())
        for (const OrbitViewText& t : orbitViewTexts_)
            reprintOrbitViewText(t);
    Picture1->showDrawing();
    Picture2->showDrawing();
}

// After every step: the orbit measurement, which reads only the bodies' positions and the clock; what it found
// is shown, and an apsis from the third perihelion on is recorded while "Записать параметры орбиты в файл" is
// ticked. Only then is the whole state of the step put into Main (a record that fails shows a message, and
// other windows may run meanwhile).
void Form2::measureStep()
{
    const MeasureResult r = MeasureOrbit(RunSw.renew);
    if (!r.any() || isUnloaded())
        return;
    RunStateToMain();
    showMeasurement(r);
    if (r.apsis && Stat.Nobor > 2 && Check20->isChecked() && g_runOrbitFile)
        writeOrbitRecord(r.record, Check12->isChecked());
}

// A record that cannot be written stops the run with the message that names the file, and no further
// record goes to that file.
void Form2::writeOrbitRecord(const OrbitRecord& r, bool energyMode)
{
    if (Main.PathRas.empty())
        return;
    const std::string error = WriteOrbitRecord(r, energyMode);
    if (error.empty()) {
        ++runRecords_;
        return;
    }
    const std::string file = Main.PathRas;
    Main.PathRas.clear();
    recordNotWritten(file, error);
}

void Form2::showMeasurement(const MeasureResult& r)
{
    const double mk = Main.MK;
    auto shown = [](double v) { return RoundTextQ(v, 6); };
    auto km = [mk](double v) { return RoundTextQ(v / mk, 6); };
    if (r.periodRefRenewed)
        showBox(Text48, shown(Main.PeriodRef));
    if (r.node) {
        showBox(Text24, shown(Main.AlfaU));
        showBox(Text23, shown((Main.AlfaU - Main.AlfaUref) * 3600));
        if (r.ascendingNode) {
            showBox(Text33, NumTextQ(r.nodeDate.god));
            showBox(Text32, NumTextQ(r.nodeDate.mes));
            showBox(Text31, shown(r.nodeDate.den));
        }
    }
    if (!r.apsis)
        return;
    const OrbitRecord& m = r.record;
    if (r.firstPerihelion) {
        showBox(Text3, shown(Main.AlfaPref));
        showBox(Text4, shown(m.alfaP));
    }
    if (r.elements) {
        if (r.refsRenewed) {
            showBox(Text7, shown(Main.AlfaUref));
            showBox(Text6, shown(Main.BettaRef * Main.kUgol));
            showBox(Text20, shown(Main.EksRef));
            showBox(Text46, km(Main.RsrRef));
        }
        showBox(Text4, shown(m.alfaP));
        showBox(Text25, shown((m.alfaP - Main.AlfaPref) * 3600));
        showBox(Text22, shown(m.betta * Main.kUgol));
        showBox(Text16, shown((m.betta - Main.BettaRef) * Main.kUgol * 3600));
        showBox(Text18, shown(m.eks));
        showBox(Text29, shown(m.eks - Main.EksRef));
        showBox(Text47, km(m.rv));
        showBox(Text10, km(m.rv - Main.RsrRef));
        showBox(Text49, shown(m.period));
        showBox(Text15, shown(m.period - Main.PeriodRef));

        const int b = Main.Nvyb;
        const QColor colour = RGB(Main.ColR[b], Main.ColG[b], Main.ColB[b]);
        const double x = Main.Tmod / Main.sekG / Main.MT - 10;
        const double dy = Main.dY;
        const std::pair<QCheckBox*, double> plots[] = {
            {Check8, (m.alfaP - Main.AlfaPref) * 3600 / Main.MdAlfa + dy},
            {Check9, (m.alfaU - Main.AlfaUref) * 3600 / Main.MdAlfa + dy},
            {Check10, (m.betta - Main.BettaRef) * Main.kUgol * 3600 / Main.MdAlfa + dy},
            {Check11, (m.eks - Main.EksRef) * Main.Mx + dy},
            {Check15, (m.rv - Main.RsrRef) / mk / Main.Mx + dy},
            {Check16, m.period - Main.PeriodRef + dy}};
        for (const auto& [box, y] : plots)
            if (box->isChecked())
                Picture1->PSet(x, y, colour);
    }
    if (r.perihelion) {
        showBox(Text34, NumTextQ(Stat.Nobor));
        showBox(Text28, NumTextQ(r.periDate.god));
        showBox(Text27, NumTextQ(r.periDate.mes));
        showBox(Text26, shown(r.periDate.den));
    }
}

// "текст теста", after every model step: what the step leaves (the stored history, and the test texts of
// the equations of motion where the step filled them for the coming show) is taken up when the window
// next shows the run.
void Form2::testDisplay(bool tables)
{
    testStepMade_ = true;
    testUndrawn_ = testUndrawn_ || tables;
}

// The stored history copied for the pair bench, as the last step with "текст теста" left it (nothing
// that follows the step in the loop moves the history, its centre or the stage time).
void Form2::copyTestHistory()
{
    if (!testStepMade_)
        return;
    testStepMade_ = false;
    CopyHistoryForTest();
}

// The test display: the orbit view redrawn with the test texts that the equations of motion left.
void Form2::drawTestDisplay()
{
    testUndrawn_ = false;
    DrawOrbitView();
    const double heights[] = {11.8, 11, 10.2, 9.4};
    for (int i = 0; i < 4; ++i)
        printOnOrbitView(-10, heights[i], qs(Main.TxtArr[static_cast<std::size_t>(i + 1)]));
    const std::pair<int, double> more[] = {{5, 3}, {10, 1.8}, {15, -0.5}, {14, -6.9}, {13, -7.7}, {12, -8.5}, {11, -9.3}};
    for (const auto& [i, y] : more)
        printOnOrbitView(-10, y, qs(Main.TxtArr[static_cast<std::size_t>(i)]));
    printOnOrbitView(-10, 1, qs(Main.TxtArr[9]) + QStringLiteral("   N1=  ") + NumTextQ(Main.N1) +
                                 QStringLiteral("  N2=  ") + NumTextQ(Main.N2));
}

// A run of a test series: a pause, then the synthetic response appended to the series' file.
void Form2::testMode()
{
    Sleep(1000);
    Main.Y[88] = 88.0;
    if (!TestModeResponse() || Main.PathRas.empty())
        return;
    const std::string error = WriteNabPlanRecord();
    if (!error.empty()) {
        const std::string file = Main.PathRas;
        Main.PathRas.clear();
        recordNotWritten(file, error);
    }
}

// The run's model time, real time, date, JD and the chosen body's longitude, for the boxes to show next.
void Form2::takeProgress(std::chrono::steady_clock::time_point now)
{
    RunView& v = view_;
    v.progress = true;
    v.years = RoundDecimals((Main.Tmod - Main.dT) / Main.sekG, 2);
    v.hours = RoundDecimals(std::chrono::duration<double>(now - g_runStart).count() / 3600, 3);
    v.god = Main.God;
    v.mes = Main.Mes;
    v.den = Main.Den;
    v.jd = Main.JD;
    v.longitudeOk = Main.Nvyb >= 0 && Main.Nvyb <= 10;
    if (v.longitudeOk)
        v.longitude = RoundDecimals(Main.LongRel[static_cast<std::size_t>(Main.Nvyb)], 3);
}

// Once per output interval: progress, the settings read again, the coordinate record, the pictures, the
// position of the chosen body, and the energy and momentum check; the window shows them when it is time.
bool Form2::outputInterval()
{
    if (isUnloaded())
        return false;
    const auto now = SteadyNow();
    const bool show = now >= nextShow_;
    copyTestHistory();
    if (show && testUndrawn_)
        drawTestDisplay();
    takeProgress(now);

    // A value typed during the run is taken from here on, or refused here with one message: then the run
    // stops at this output point keeping its state, and "Продолжить" goes on once the value is corrected.
    // In a series the refusal ends the series as any failed run does (endSeriesRun): the message names the
    // experiment, and its cut orbit-measurement file goes.
    if (!rereadIntervalSettings(Main.Napr))
        stopOnRefusal();
    if (Check2->isChecked() && !Main.PathFile.empty()) {
        const std::string error = WriteXyzRecord();
        if (!error.empty()) {
            const std::string file = Main.PathFile;
            Main.PathFile.clear();
            recordNotWritten(file, error);
        }
    }
    if (Check3->isChecked())
        animate();
    if (Main.flagBaryOut == 0)
        showPosition();
    if (Check12->isChecked())
        energyCheck();
    if (show) {
        showRun();
        shown_ = true;
        shownAt_ = now;
    }
    return !isUnloaded();
}

// "Анимация": the bodies move in both pictures. Without "Траектории " each body is a moving mark of the
// pictures (PictureBox::Mark), whose new place takes the place of the last one and lets the grid under it
// show again; with it the marks are drawn into the pictures for good and form the traces.
void Form2::animate()
{
    PictureBox& p1 = *Picture1;
    PictureBox& p2 = *Picture2;
    const int last = Main.Nobj_max < 10 ? Main.Nobj_max : 10;
    const bool traces = Check1->isChecked();
    for (int b = 0; b <= last; ++b) {
        if (Main.ObjOn[b] == 0)
            Main.X[b] = Main.Y[b] = Main.Z[b] = Main.VX[b] = Main.VY[b] = Main.VZ[b] = 0;
        Main.Xsled[b] = Main.X[b];
        Main.Ysled[b] = Main.Y[b];
        Main.Zsled[b] = Main.Z[b];
        Main.kBright = Main.Z[b] < 0 ? 0.5f : 1.0f;
        const QColor c = RGB(int(CInt(Main.ColR[b] * Main.kBright)), int(CInt(Main.ColG[b] * Main.kBright)),
                             int(CInt(Main.ColB[b] * Main.kBright)));
        const auto orbit = [&] {
            p1.Circle(Main.X[b] / Main.Masht, Main.Y[b] / Main.Masht, 0.06, c, c);
            p1.Circle(Main.X[b] / Main.Masht, Main.Z[b] / Main.Masht + 11, 0.06, c, c);
        };
        const auto map = [&] {
            p2.Circle((Main.X[b] - Main.X[0]) / Main.Masht2, (Main.Y[b] - Main.Y[0]) / Main.Masht2, 0.05, c, c);
        };
        p1.MarkOrKeep(b, traces, orbit);
        p2.MarkOrKeep(b, traces, map);
    }
}

// The chosen body's position in thousand km (x in the centred frame, y and z relative to the centre), and
// its plots.
void Form2::showPosition()
{
    if (Main.Nvyb < 0 || Main.Nvyb > 10 || Main.Ncentr < 0 || Main.Ncentr > 15)
        return;
    const auto n = static_cast<std::size_t>(Main.Nvyb), c = static_cast<std::size_t>(Main.Ncentr);
    view_.position = true;
    view_.x = Main.X[n] / Main.MK;
    view_.y = (Main.Y[n] - Main.Y[c]) / Main.MK;
    view_.z = (Main.Z[n] - Main.Z[c]) / Main.MK;
    const double x = Main.Tmod / Main.sekG / Main.MT - 10;
    const std::tuple<QCheckBox*, double, QColor> plots[] = {{Check5, Main.X[n], RGB(255, 0, 0)},
                                                            {Check6, Main.Y[n], RGB(0, 0, 255)},
                                                            {Check7, Main.Z[n], RGB(0, 250, 0)}};
    for (const auto& [box, v, colour] : plots)
        if (box->isChecked())
            Picture1->PSet(x, v / Main.MK / Main.Mx + Main.dY, colour);
}

// "dEsys, dMsys, %": the energy and momentum against the start, plotted and shown, and written as an
// orbit record while "Записать параметры орбиты в файл" is ticked.
void Form2::energyCheck()
{
    SystemEnergy();
    const double x = Main.Tmod / Main.sekG / Main.MT - 10;
    const double e = EnergyPercent(), mom = MomentumPercent();
    if (Main.flagEfull == 1 && Main.flagBaryOut == 1) {
        view_.position = true;
        view_.x = Main.X[14] / Main.MK;
        view_.y = Main.Y[14] / Main.MK;
        view_.z = Main.Z[14] / Main.MK;
        const std::tuple<QCheckBox*, double, QColor> plots[] = {{Check5, Main.X[14], RGB(255, 0, 0)},
                                                                {Check6, Main.Y[14], RGB(0, 0, 255)},
                                                                {Check7, Main.Z[14], RGB(0, 250, 0)}};
        for (const auto& [box, v, colour] : plots)
            if (box->isChecked())
                Picture1->PSet(x, v / Main.MK / Main.Mx + Main.dY, colour);
    }
    Picture1->Circle(x, e / Main.Mx + Main.dY, 0.02, RGB(255, 0, 0));
    Picture1->Circle(x, mom / Main.Mx + Main.dY, 0.02, RGB(0, 0, 255));
    view_.energy = true;
    view_.energyPercent = e;
    view_.momentumPercent = mom;
    if (Check20->isChecked() && g_runOrbitFile)
        writeOrbitRecord(CurrentOrbitRecord(), true);
}

// The other windows' events; the boxes the loop reads at every step may have changed meanwhile.
// The plan windows use some of the run's variables as their own scratch (the regression's point and
// values, the plan's core runs): what their buttons write there meanwhile does not reach the run
// (PumpKeeper, model/run_state.h).
bool Form2::pumpEvents()
{
    bool left = false;
    {
        const PumpKeeper kept;
        left = DoEvents();
    }
    if (shown_) {
        // The next show waits for the time of the last one (its repaint included) many times over, but
        // not above a second (the pump may have run a long handler of another window).
        shown_ = false;
        using Duration = std::chrono::steady_clock::duration;
        const Duration took = SteadyNow() - shownAt_;
        nextShow_ = shownAt_ + std::clamp<Duration>(took * kShowCostFactor,
                                                    std::chrono::microseconds(1000000 / kShowsPerSecond),
                                                    std::chrono::seconds(1));
    }
    if (!left || isUnloaded())
        return false;
    refreshRunSwitches();
    return true;
}

// The check boxes that the run loop and the equations of motion read at every step.
void Form2::refreshRunSwitches()
{
    RunSw.renew = Check22->isChecked();
    RunSw.Xsol0 = Check17->isChecked();
    RunSw.Xzem0 = Check19->isChecked();
    RunSw.Xcm0 = Check18->isChecked();
    RunSw.measure = Check4->isChecked() && g_runMeasured;  // ticked during a run set up without it: refused
    RunSw.endAtYear = Check14->isChecked();
    RunSw.testText = Check21->isChecked();
}

// The settings that a run reads when it continues and at every output interval, as typed now: the step,
// its divisor, the output interval, the end year, the exponent of the distance, the gravity speed where the
// run uses it ("Vgr=Vsv *" ticked, or the post-Newtonian model), the plot scales and the experiment number.
struct Form2::IntervalRead {
    IntervalSettings steps;
    double mdAlfa = 0, mt = 0, mx = 0, dy = 0;
    int16_t nfile = 0;
    int16_t object = 0;
    bool objectOk = true;  // a body within the range the measurement allows
    bool measure = false;
    double dAlfa = 0;  // read while the measurement is ticked
    bool othersOk = true;
    QString countRefusal;  // the refusal of the first count box that holds no count within its range (Counted)
};

Form2::IntervalRead Form2::readInterval(const MainState& run)
{
    IntervalRead r;
    IntervalSettings& s = r.steps;
    s.dT0Ok = readNumber(Text38, s.dT0);
    const auto count = [this, &r](QLineEdit* box, int16_t& value, const WholeBox& whole) {
        return Counted(readCount16(box, value, whole.lo, whole.hi), whole, r.countRefusal);
    };
    s.stepDivOk = count(Text39, s.stepDiv, kStepDivisorBox);
    s.nc0Ok = count(Text37, s.nc0, kOutputStepsBox);
    double v = 0;
    s.godEndRead = true;
    s.godEndOk = Counted(readNumber(Text40, v) && IsWhole(v), kEndYearBox, r.countRefusal);
    s.godEnd = v;
    s.powRRead = true;
    s.powROk = readNumber(Text45, s.powR);
    s.finiteSpeed = Check13->isChecked();
    s.speedRead = s.finiteSpeed || run.kodOTO == 1;
    if (s.speedRead)
        s.speedOk = readNumber(Text35, s.vgrFactor);
    r.measure = Check4->checkState() != Qt::Unchecked;
    r.objectOk = readCount16(Text13, r.object, ObjectRange(r.measure).lo, ObjectRange(r.measure).hi);
    r.othersOk = readNumber(Text5, r.mdAlfa) && readNumber(Text9, r.mt) && readNumber(Text21, r.mx) &&
                 readNumber(Text36, r.dy) && count(Text8, r.nfile, kExperimentBox) &&
                 (!r.measure || readNumber(Text17, r.dAlfa));
    return r;
}

// The refusal of the settings typed now for the run `run` going on in the direction napr, or none.
RunRefusal Form2::intervalRefusal(const IntervalRead& r, const MainState& run, int16_t napr)
{
    if (!r.objectOk)
        return ObjectRefusal(r.measure);  // wrong data, whatever the run's object
    if (!r.countRefusal.isEmpty())
        return RunRefusal{true, r.countRefusal.toStdString(), "Orvane7"};
    if (!r.othersOk)
        return RunRefusal{true, "Задайте правильно данные", "Orvane7"};
    const QString changed = startChoiceChanged(r, run);
    if (!changed.isEmpty())
        return RunRefusal{true, changed.toStdString(), "Orvane7"};
    return IntervalRefusal(r.steps, run, napr);
}

// What "Начать" fixes for the whole run `run`, against the window's choice now: the kind of run (the model and
// its equations, or the simulator), which names the run in its files, the experiment number and the object,
// which name the files, the measurement, whose reference orbit and windows the start prepares, and the
// orbit-measurement and coordinate files, whose headers it writes. A choice changed since takes effect at
// the next "Начать": the message says so and what the run goes on with; empty when the window agrees with
// the run. (A measurement or a file switched off goes on without it.)
QString Form2::startChoiceChanged(const IntervalRead& r, const MainState& run) const
{
    const NextStart next = RunStartedBy(QStringLiteral("Начать"));
    const auto option = [&next](const QRadioButton* chosen, const QRadioButton* ofRun) {
        return NextStartRefusal(QStringLiteral("«%1»").arg(chosen->text()), next,
                                QStringLiteral("выберите «%1»").arg(ofRun->text()));
    };
    const bool model = run.kodModel == 1;
    if (Option3->isChecked() != model)
        return option(Option3->isChecked() ? Option3 : Option4, model ? Option3 : Option4);
    if (model && Option8->isChecked() != (run.kodOTO == 1))
        return option(Option8->isChecked() ? Option8 : Option7, run.kodOTO == 1 ? Option8 : Option7);
    if (!model) {
        const QRadioButton* chosen = Option6->isChecked() ? Option6 : (Option5->isChecked() ? Option5 : Option9);
        const QRadioButton* ofRun = run.kodJPL2 == 1 ? Option6 : (g_runNew0 ? Option5 : Option9);
        if (chosen != ofRun)
            return option(chosen, ofRun);
    }
    if (r.nfile != run.Nfile)
        return NextStartRefusal(QStringLiteral("Номер эксперимента %1").arg(r.nfile), next,
                                QStringLiteral("задайте %1").arg(run.Nfile));
    if (r.object != run.Nvyb)
        return NextStartRefusal(QStringLiteral("Объект № %1").arg(r.object), next,
                                QStringLiteral("задайте %1").arg(run.Nvyb));
    const std::pair<bool, const QCheckBox*> started[] = {
        {g_runMeasured, Check4}, {g_runOrbitFile, Check20}, {g_runXyzFile, Check2}};
    for (const auto& [ofRun, box] : started)
        if (box->checkState() != Qt::Unchecked && !ofRun)
            return NextStartRefusal(QStringLiteral("«%1»").arg(box->text().trimmed()), next,
                                    QStringLiteral("снимите этот флажок"));
    return {};
}

// Whether the settings typed now serve the run `run` going on in the direction napr; when they do not, the
// message of the first value refused is shown.
bool Form2::intervalSettingsServe(const MainState& run, int16_t napr)
{
    const RunRefusal refusal = intervalRefusal(readInterval(run), run, napr);
    if (!refusal.refused)
        return true;
    runMessage(qs(refusal.text), qs(refusal.title));
    return false;
}

// The settings typed now, stored for the run in Main going on in the direction napr. A value that the run
// cannot take stores nothing: the message of the first value refused is shown and false returned, and the
// run stops there.
bool Form2::rereadIntervalSettings(int16_t napr)
{
    const IntervalRead r = readInterval(Main);
    const RunRefusal refusal = intervalRefusal(r, Main, napr);
    if (refusal.refused || !ApplyIntervalSettings(r.steps, napr)) {
        runMessage(qs(refusal.text), qs(refusal.title));
        return false;
    }
    Main.kodVgr = Check13->isChecked() ? 1 : 0;
    Main.MdAlfa = r.mdAlfa;
    Main.MT = r.mt;
    Main.Mx = r.mx;
    Main.dY = float(r.dy);
    if (r.measure)
        Main.dAlfa = r.dAlfa;  // the windows opened from the next one on
    return true;
}

// A box's number as ParseNumber reads it; a text read before is not parsed again.
bool Form2::readNumber(QLineEdit* box, double& value)
{
    const QString text = box->text();
    auto it = parsed_.find(box);
    if (it == parsed_.end() || it->second.first != text) {
        double v = 0;
        const bool ok = ParseNumber(text, v);
        it = parsed_.insert_or_assign(box, std::make_pair(text, std::make_pair(ok, v))).first;
    }
    if (it->second.second.first)
        value = it->second.second.second;
    return it->second.second.first;
}

// A count box (the step divisor, NC0, the experiment number, the object): a count within lo..hi as typed
// (CountOf16), never a neighbour it rounds to; its text is parsed once as the other boxes' are.
bool Form2::readCount16(QLineEdit* box, int16_t& value, int lo, int hi)
{
    double v = 0;
    return readNumber(box, v) && CountOf16(v, value, lo, hi);
}
