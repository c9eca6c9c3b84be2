#include "initial_data/Form1.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "core/time_scales.h"
#include "initial_data/centre_of_mass.h"
#include "initial_data/initial_state.h"
#include "initial_data/object_data_file.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace {

const char* const kBodyNames[11] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс",  "Юпитер",
                                    "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};

// Layout: the window and its grid of bodies.
// It fits a 1366 x 768 screen with its title bar.
constexpr int kWidth = 1360;
constexpr int kHeight = 704;
constexpr int kGridTop = 452;    // the row of body boxes; the option row and the seven rows follow
constexpr int kGridLeft = 102;   // first body column
constexpr int kColumn = 114;     // column pitch: a box shows a semi-axis of "Ксена" whole
constexpr int kRight = 1002;     // left edge of the picture column
constexpr int kRow = 23;         // row pitch
constexpr int kBox = 22;         // height of a text box

QString indexedName(const QString& name, int i)
{
    return name + u'(' + QString::number(i) + u')';
}

}  // namespace

Form1::Form1()
{
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Параметры объектов и начальные данные  Orvane7m4 - форма 1"));
    setFixedSize(kWidth, kHeight);
    setPersistent(true);

    auto button = [this](QWidget* parent, const QString& name, const QString& caption, int x, int y, int w,
                         int h = 26) {
        return placed(new QPushButton(caption, parent ? parent : this), name, x, y, w, h);
    };
    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};
    const PlaceCheck check{this, kBox};
    const PlaceOption option{};

    // Parameter set, date and constants (top left).
    Frame1 = placed(new QGroupBox(QStringLiteral("параметры орбит"), this), "Frame1", 8, 4, 252, 152);
    Option4 = option(Frame1, "Option4", QStringLiteral("New0 (JD)"), 8, 22, 236);
    Option5 = option(Frame1, "Option5", QStringLiteral("JPL0 (J2000)"), 8, 43, 236);
    Option6 = option(Frame1, "Option6", QStringLiteral("параметры и данные из файла"), 8, 64, 236);
    Option7 = option(Frame1, "Option7", QStringLiteral("параметры или данные с экрана"), 8, 85, 236);
    Option8 = option(Frame1, "Option8", QStringLiteral("Dox0 (J2000)"), 8, 106, 236);
    Option9 = option(Frame1, "Option9", QStringLiteral("параметры и данные JPL2 (J2000)"), 8, 127, 236);
    Option8->setChecked(true);

    Command3 = button(nullptr, "Command3", QStringLiteral("Загрузить параметры на"), 270, 10, 186);
    Text34 = box("Text34", QStringLiteral("1801"), 462, 12, 50);
    Text33 = box("Text33", QStringLiteral("1"), 516, 12, 30);
    Text32 = box("Text32", QStringLiteral("1,5"), 550, 12, 56);
    Command17 = button(nullptr, "Command17", QStringLiteral("G->J"), 462, 40, 60);
    Command18 = button(nullptr, "Command18", QStringLiteral("J->G"), 526, 40, 60);
    Text24 = box("Text24", QString(), 592, 42, 130);
    Command12 = button(nullptr, "Command12", QStringLiteral("Рассчитать по параметрам орбит начальные данные"),
                       270, 72, 452);
    Command4 = button(nullptr, "Command4", QStringLiteral("Сохранить данные в файле №"), 270, 104, 230);
    Text23 = box("Text23", QStringLiteral("1"), 506, 106, 40);

    label(QStringLiteral("mSol, кг"), 8, 162, 60);
    Text25 = box("Text25", QString(), 68, 162, 150);
    label(QStringLiteral("gamma"), 228, 162, 50);
    Text26 = box("Text26", QString(), 278, 162, 150);
    label(QStringLiteral("Lae, км"), 438, 162, 56);
    Text11 = box("Text11", QString(), 494, 162, 150);

    Check3 = check("Check3", QStringLiteral("Земля-Луна, Ксена=Луна"), 740, 8, 250);
    Check4 = check("Check4", QStringLiteral("Bary3"), 740, 34, 80);
    Check6 = check("Check6", QStringLiteral("Bary"), 830, 34, 80);

    // Orbit check.
    Command13 = button(nullptr, "Command13", QStringLiteral("Проверить параметры орбиты и ошибку их определения"),
                       8, 190, 392);
    Command5 = button(nullptr, "Command5", QStringLiteral("Остановить"), 406, 190, 110);
    Command6 = button(nullptr, "Command6", QStringLiteral("Продолжить "), 520, 190, 110);
    Command7 = button(nullptr, "Command7", QStringLiteral("сделать NC0 шагов"), 634, 190, 138);

    label(QStringLiteral("Шаг решения уравнений, с"), 8, 222, 176);
    Text30 = box("Text30", QStringLiteral("3600"), 184, 222, 60);
    label(QStringLiteral("/"), 246, 222, 10, Qt::AlignHCenter);
    Text31 = box("Text31", QStringLiteral("100"), 258, 222, 50);
    label(QStringLiteral("NC0, шагов"), 320, 222, 80, Qt::AlignRight);
    Text29 = box("Text29", QStringLiteral("1000"), 404, 222, 60);
    label(QStringLiteral("+/-dAlfa, град"), 472, 222, 104, Qt::AlignRight);
    Text10 = box("Text10", QStringLiteral("1"), 580, 222, 40);

    Check5 = check("Check5", QStringLiteral("относительно ЦМ"), 8, 250, 150);
    Check1 = check("Check1", QStringLiteral("траектории"), 166, 250, 110);
    Check7 = check("Check7", QStringLiteral("ЦМ системы"), 284, 250, 110);
    Label13 = placed(new QLabel(QStringLiteral("справочно T="), this), "Label13", 404, 250, 368, kBox);

    // Results of the check: three columns of captioned boxes.
    struct Result {
        QLineEdit* Form1::*box;
        const char* name;
        const char* caption;
        int column, row;
    };
    static constexpr Result results[] = {
        {&Form1::Text22, "Text22", "2*pi*R0sr/V0sr=", 0, 0},   {&Form1::Text13, "Text13", "Период обращения T", 0, 1},
        {&Form1::Text14, "Text14", "Эксцентриситет Eks", 0, 2}, {&Form1::Text21, "Text21", "Перигелий AlfaP", 0, 3},
        {&Form1::Text8, "Text8", "+/-, сек", 0, 4},             {&Form1::Text35, "Text35", "Восход. узел AlfaU", 0, 5},
        {&Form1::Text12, "Text12", "+/- ,сек", 0, 6},           {&Form1::Text27, "Text27", "Wsr = Vsr / Rsr", 1, 0},
        {&Form1::Text16, "Text16", "Rsr=(Lmax+Lmin)/2", 1, 1},  {&Form1::Text17, "Text17", "Lmax ", 1, 2},
        {&Form1::Text18, "Text18", "Lmin ", 1, 3},              {&Form1::Text15, "Text15", "Vsr=(Vmax+Vmin)/2", 1, 4},
        {&Form1::Text19, "Text19", "Vmax", 1, 5},               {&Form1::Text20, "Text20", "Vmin", 1, 6},
        {&Form1::Text36, "Text36", "Угол наклона Betta", 2, 0}, {&Form1::Text40, "Text40", "dT, лет", 2, 1},
        {&Form1::Text37, "Text37", "AlfaEclip", 2, 2},          {&Form1::Text9, "Text9", "dEsys, %", 2, 3},
    };
    for (const Result& r : results) {
        const int x = 8 + r.column * 242;
        const int y = 278 + r.row * 24;
        label(QString::fromUtf8(r.caption), x, y, 142);
        this->*r.box = box(r.name, QString(), x + 142, y, 94);
    }

    // Centre of mass (right of the results).
    Command15 = button(nullptr, "Command15", QStringLiteral("Найти координаты ЦМ системы"), 734, 278, 262);
    Command2 = button(nullptr, "Command2", QStringLiteral("ЦМ системы в начало координат"), 734, 308, 262);
    Command16 = button(nullptr, "Command16", QStringLiteral("Найти по Vpl скорость Солнца Vsol"), 734, 338, 262);

    // The picture and its scale (top right).
    // 20 by 22 units of 15,5 pixels each: the same scale across and down.
    Picture1 = new PictureBox(this, 310, 341);
    Picture1->setObjectName("Picture1");
    Picture1->move(kRight + 10, 6);
    Picture1->BackColor = Qt::black;
    Picture1->Cls();
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", kRight, 350, 330, 17);
    HScroll1->setRange(1, 10000);
    HScroll1->setSingleStep(20);
    HScroll1->setValue(3000);
    Label10 = placed(new QLabel(QStringLiteral("масштаб изображения = "), this), "Label10", kRight, 368, 330, kBox);

    // The model, the observations and the exit (under the picture).
    Command1 = button(nullptr, "Command1", QStringLiteral("К моделированию"), kRight, 392, 162);
    Command20 = button(nullptr, "Command20", QStringLiteral("К наблюдениям"), kRight + 168, 392, 162);
    Command9 = button(nullptr, "Command9", QStringLiteral("Выход"), kRight + 168, 422, 162);

    // The grid: what it shows, then a column per body with its switch and its option, rows Text1..Text7.
    Frame2 = placed(new QGroupBox(QStringLiteral("Показавать на экране"), this), "Frame2", 740, 62, 250, 70);
    Option2 = option(Frame2, "Option2", QStringLiteral("параметры орбит объектов"), 8, 22, 234);
    Option3 = option(Frame2, "Option3", QStringLiteral("начальные данные"), 8, 44, 234);
    Option2->setChecked(true);

    // The body options are one choice of their own, in an explicit group: the automatic grouping of
    // options by their parent would take in the options of the frames, which lie inside this window too.
    auto* bodyChoice = new QButtonGroup(this);
    bodyChoice->setExclusive(true);
    for (int i = 0; i <= 10; ++i) {
        const int x = kGridLeft + i * kColumn;
        const QString name = QString::fromUtf8(kBodyNames[i]);
        Check2[i] = check(indexedName("Check2", i), name, x, kGridTop, kColumn - 2);
        Check2[i]->setChecked(i <= 9);
        Option1[i] = option(this, indexedName("Option1", i), name, x, kGridTop + kRow + 1, kColumn - 2);
        bodyChoice->addButton(Option1[i], i);
    }
    Option1[1]->setChecked(true);

    const char* const rowCaptions[7] = {"AlfaL, град", "R0sr, тыс.км", "W0sr, рад/год", "Eks",
                                        "Betta, град", "AlfaP, град",  "AlfaU, град"};
    QLabel** rowLabels[7] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
    std::array<QLineEdit*, 11>* rows[7] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7};
    for (int r = 0; r < 7; ++r) {
        const int y = kGridTop + 2 * kRow + 4 + r * kRow;
        *rowLabels[r] = placed(new QLabel(QString::fromUtf8(rowCaptions[r]), this),
                               QStringLiteral("Label") + QString::number(r + 1), 8, y, kGridLeft - 12, kBox);
        for (int i = 0; i <= 10; ++i)
            (*rows[r])[i] = box(indexedName(QStringLiteral("Text") + QString::number(r + 1), i), QString(),
                                kGridLeft + i * kColumn, y, kColumn - 3);
    }

    // The windows of the tools and the other subsystems (bottom row).
    const int navY = kHeight - 8 - 26;
    struct Nav {
        QPushButton* Form1::*button;
        const char* name;
        const char* caption;
        int width;
    };
    static constexpr Nav nav[] = {
        {&Form1::Command11, "Command11", "Обозначения*", 120}, {&Form1::Command10, "Command10", "Скорость системы* ", 150},
        {&Form1::Command23, "Command23", "Эллипс*", 100},      {&Form1::Command22, "Command22", "Координаты*", 120},
        {&Form1::Command24, "Command24", "Аберрация*", 120},   {&Form1::Command8, "Command8", "About*", 100},
        {&Form1::Command25, "Command25", "Bary - Geo*", 110},  {&Form1::Command21, "Command21", "Планы*", 100},
        {&Form1::Command19, "Command19", "ET-UT*", 100},       {&Form1::Command26, "Command26", "JPL (DE405)*", 120},
        {&Form1::Command27, "Command27", "2-а тела*", 100}};
    int navX = 8;
    for (const Nav& n : nav) {
        this->*n.button = button(nullptr, QString::fromLatin1(n.name), QString::fromUtf8(n.caption), navX, navY, n.width);
        navX += n.width + 8;
    }

    Text28 = placed(new QLineEdit(this), "Text28", 0, 0, 10, kBox);
    Text28->setVisible(false);

    for (QCheckBox* c : Check2)
        connect(c, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { Option2_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command17, &QPushButton::clicked, this, [this] { Command17_Click(); });
    connect(Command18, &QPushButton::clicked, this, [this] { Command18_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command19, &QPushButton::clicked, this, [this] { Command19_Click(); });
    connect(Command20, &QPushButton::clicked, this, [this] { Command20_Click(); });
    connect(Command21, &QPushButton::clicked, this, [this] { Command21_Click(); });
    connect(Command22, &QPushButton::clicked, this, [this] { Command22_Click(); });
    connect(Command23, &QPushButton::clicked, this, [this] { Command23_Click(); });
    connect(Command24, &QPushButton::clicked, this, [this] { Command24_Click(); });
    connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
    connect(Command26, &QPushButton::clicked, this, [this] { Command26_Click(); });
    connect(Command27, &QPushButton::clicked, this, [this] { Command27_Click(); });

    // A button whose window is not built yet is disabled.
    const std::pair<QPushButton*, int> navigation[] = {
        {Command1, 2},   {Command20, 10}, {Command8, 3},   {Command10, 4},  {Command11, 5},
        {Command19, 16}, {Command21, 18}, {Command22, 12}, {Command23, 14}, {Command24, 11},
        {Command25, 20}, {Command26, 24}, {Command27, 25}};
    for (const auto& [button, number] : navigation)
        button->setEnabled(OpenWindow(number, false));
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command15, &QPushButton::clicked, this, [this] { Command15_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command16, &QPushButton::clicked, this, [this] { Command16_Click(); });
}

void Form1::Form_Load()
{
    // Nobj_max and NYint, the body switches and colours as the boxes start, the physical and calendar
    // constants, the drift tables, the plan level strings, the DE405 layout and the reference periods.
    InitConstants();
    // The body switches once more from the boxes themselves (the same values), which also enables the
    // options of the included bodies.
    Check2_Click();
    // The default parameter set "Dox0 (J2000)" for 1.5 January 1801, and its initial data.
    Command3_Click();
    Command12_Click();
}

void Form1::Form_Activate()
{
    Main.kodKal = 0;
    Main.Hday = 0;
    Main.TxtBuf = (QStringLiteral("Масштаб изображения=") + NumTextQ(HScroll1->value() / 10.0) + QStringLiteral("млн.км/см")).toStdString();
    Label10->setText(QString::fromStdString(Main.TxtBuf));
    Main.Masht = HScroll1->value() * 1e5 * 1e3;
    Main.NYint = static_cast<int16_t>(Main.Nobj_max * 6 + 5);
}

// Body switches: which bodies take part in the model, and which may have their orbit checked.
void Form1::Check2_Click()
{
    std::array<bool, 11> ticked{};
    for (int i = 0; i <= 10; ++i) {
        ticked[i] = Check2[i]->isChecked();
        Option1[i]->setEnabled(ticked[i]);
    }
    SetBodySwitches(ticked);
    Option1[0]->setEnabled(false);  // the Sun's orbit is never checked
}

// Earth–Moon switch: body 10 becomes the Moon and the Earth can no longer be checked. The mode itself
// (kodMoon) takes effect with the next parameter load.
void Form1::Check3_Click()
{
    const bool moon = Check3->isChecked();
    const QString name = moon ? QStringLiteral("Луна") : QStringLiteral("Ксена");
    Check2[10]->setText(name);
    if (Check2[10]->isChecked() != moon) {
        Check2[10]->setChecked(moon);
        Check2_Click();  // a changed tick runs the body switches as a click does
    }
    Option1[10]->setText(name);
    Option1[3]->setEnabled(!moon);
    Option1[10]->setEnabled(Check2[10]->isChecked());
}

// "К моделированию": the reference orbit parameters of bodies 1..10 go to the model.
void Form1::Command1_Click()
{
    for (int i = 1; i <= 10; ++i) {
        Stat.ParOrb0(1, i) = Main.AlfaP0[i];
        Stat.ParOrb0(2, i) = Main.AlfaU0[i];
        Stat.ParOrb0(3, i) = Main.Betta0[i];
        Stat.ParOrb0(4, i) = Main.Eks0[i];
        Stat.ParOrb0(5, i) = Main.R0sr[i];
        Stat.ParOrb0(6, i) = Main.W0sr[i];
        Stat.ParOrb0(7, i) = Main.AlfaL[i];
    }
    OpenWindow(2);
}

// "Выход": the DE405 file is closed and every window unloaded; this window only hides, and the program
// ends when no window is left open.
void Form1::Command9_Click()
{
    if (Main.kodFile == 10)
        JplClose();
    forms.unloadAll();
}


namespace {

const QString kTitle7m = QStringLiteral("Orvane7m");

void WrongData() { MsgBox(QStringLiteral("Задайте правильно данные"), kTitle7m); }

// The day of the date boxes: any number (a fraction is the time of day).
const QString kDayRefusal = QStringLiteral("Задайте правильно день: число");

// The orbit check's counts: NC0 (the steps from one output to the next) and the divisor of the step, each a
// whole number from 1. False with the refusal of the first box that holds no such count, which states its range.
bool ReadCheckCounts(const QString& nc0Text, const QString& divText, int16_t& nc0, int16_t& stepDiv, QString& why)
{
    if (!kOutputStepsBox.read(nc0Text, nc0)) {
        why = kOutputStepsBox.refusal();
        return false;
    }
    if (!kStepDivisorBox.read(divText, stepDiv)) {
        why = kStepDivisorBox.refusal();
        return false;
    }
    return true;
}

// The wrong-data message, or the refusal of a count box when one was the fault.
void RefuseCheckSettings(const QString& why)
{
    if (why.isEmpty())
        WrongData();
    else
        MsgBox(why, kTitle7m);
}

// A grid box shows the start of its number, where the leading digits are.
void Show(QLineEdit* box, const QString& text)
{
    box->setText(text);
    box->setCursorPosition(0);
}

// The name of object data file N as the messages show it.
QString ObjectDataName(int16_t n) { return QStringLiteral("\\Dat\\Orvane%1.dat").arg(n); }
QString ObjectDataPath(int16_t n) { return ProgramPath(QStringLiteral("Dat/Orvane%1.dat").arg(n)); }

}  // namespace

// What "Загрузить параметры на" reads and checks before the set in memory is touched.
struct Form1::SetLoad {
    enum class Kind { JPL0, Dox0, JPL2, File, Screen, New0 };
    Kind kind = Kind::New0;
    int32_t god = 0, mes = 0;
    double den = 0;
    double jd = 0;      // the date's Julian date
    double keptJD = 0;  // Main.JD before the load
    double deltaT = 0;  // ET - UT of the date, seconds
    ObjectData file;    // the object data file (File)
    double fileJD = 0;  // the Julian date of its date
    // The values of the screen set, read in full before any of them is stored.
    struct Screen {
        double mSol = 0, gamma = 0, laeKm = 0;
        std::array<std::array<double, 7>, 11> grid{};  // [body][row]: Text1..Text7
    } screen;
    bool screenElements = false;  // the grid holds elements (else the initial data)
};

// "Загрузить параметры на": the chosen parameter set for the typed date. Everything the set needs is read
// and checked first (the date, the object data file, the typed grid, the DE405 record of the date), so a
// load that fails leaves the set in memory as it was.
void Form1::Command3_Click()
{
    // After a load that fails the date boxes show the date of the set in memory again, the date whose
    // Julian date Text24 shows; but a DE405 file of the date that is missing or damaged is no fault of the
    // typed date, which stays for the next load once the file is put right.
    bool loaded = false;
    bool fileFault = false;
    const auto keepDatesAgreeing = qScopeGuard([&] {
        if (loaded)
            loadedDate_ = {Text34->text(), Text33->text(), Text32->text(), Text24->text()};
        else if (!fileFault && !loadedDate_[3].isEmpty())
            for (int k = 0; QLineEdit* box : {Text34, Text33, Text32, Text24})
                box->setText(loadedDate_[k++]);
    });
    using Kind = SetLoad::Kind;
    SetLoad load;
    load.kind = Option5->isChecked()   ? Kind::JPL0
                : Option8->isChecked() ? Kind::Dox0
                : Option9->isChecked() ? Kind::JPL2
                : Option6->isChecked() ? Kind::File
                : Option7->isChecked() ? Kind::Screen
                                       : Kind::New0;
    if (!ReadSetDate(load))
        return;
    if (load.kind == Kind::File && !ReadSetFile(load))
        return;
    load.screenElements = Option2->isChecked();
    if (load.kind == Kind::Screen && !ReadScreenSet(load))
        return;
    if (load.kind == Kind::JPL2) {
        const JplLoadResult read = LoadSetRecord(load);
        fileFault = read == JplLoadResult::ReadFailed;
        if (read != JplLoadResult::Loaded)
            return;
    }

    // From here on the set is replaced.
    StoreSetDate(load);
    if (!FillSet(load))
        return;
    ShowLoadedSet();
    loaded = true;
}

// The date and its ephemeris time. False when the date is wrong (its message shown).
bool Form1::ReadSetDate(SetLoad& load)
{
    MainState& M = Main;
    if (!ReadWhole(Text33->text(), load.mes, kMonthBox, kTitle7m))
        return false;
    if (!ReadWhole(Text34->text(), load.god, kYearBox, kTitle7m))
        return false;
    if (!ParseNumber(Text32->text(), load.den)) {
        MsgBox(kDayRefusal, kTitle7m);
        return false;
    }
    M.ErrDate = 0;
    load.jd = DateToJD(load.den, load.mes, load.god);
    if (M.ErrDate == 1)
        return false;  // the date routine has said so
    load.keptJD = M.JD;
    M.JD = load.jd;
    load.deltaT = DeltaT1900();
    M.JD = load.keptJD;
    if (!std::isfinite(load.deltaT)) {
        WrongData();
        return false;
    }
    return true;
}

// The object data file, read and checked in full. False when it cannot be (its message shown).
bool Form1::ReadSetFile(SetLoad& load)
{
    MainState& M = Main;
    int16_t n = 0;
    if (!ReadWhole(Text23->text(), n, kFileNumberBox, kTitle7m))
        return false;
    M.Nfile = n;
    QFile f(ObjectDataPath(n));
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("Не могу найти файл ") + ObjectDataName(n), kTitle7m);
        return false;
    }
    const QByteArray bytes = f.readAll();
    const bool read = f.error() == QFileDevice::NoError;
    f.close();
    if (!read || !ParseObjectData(std::string_view(bytes.constData(), std::size_t(bytes.size())), load.file)) {
        MsgBox(QStringLiteral("Ошибка чтения данных из файла ") + ObjectDataName(n), kTitle7m);
        return false;
    }
    M.ErrDate = 0;
    load.fileJD = DateToJD(load.file.day1000 / 1000, load.file.month, load.file.year);
    return M.ErrDate != 1;
}

// The typed constants and grid. False when a value is wrong (its message shown).
bool Form1::ReadScreenSet(SetLoad& load)
{
    MainState& M = Main;
    SetLoad::Screen& screen = load.screen;
    bool ok = ParseNumber(Text25->text(), screen.mSol) && ParseNumber(Text26->text(), screen.gamma) &&
              ParseNumber(Text11->text(), screen.laeKm);
    const std::array<QLineEdit*, 11>* rows[7] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7};
    ok = ok && std::isfinite(screen.laeKm * 1000);
    // Each value is scaled by at most MK on its way into the state, and the state's distances and speeds
    // are squared (the shown positions are rounded to MK as well): a value whose square overflows there is refused.
    for (int i = 0; ok && i <= M.Nobj_max; ++i)
        for (int r = 0; ok && r < 7; ++r) {
            ok = ParseNumber((*rows[r])[i]->text(), screen.grid[i][r]);
            const double scaled = screen.grid[i][r] * M.MK;
            ok = ok && std::isfinite(scaled * scaled);
        }
    // In the initial-data mode the last row holds the mass ratios, from which the masses follow.
    for (int i = 0; ok && !load.screenElements && i <= M.Nobj_max; ++i)
        ok = screen.grid[i][6] != 0 && std::isfinite(screen.mSol / screen.grid[i][6]);
    if (!ok)
        WrongData();
    return ok;
}

// The DE405 record of the date, in ephemeris time. Anything but Loaded: it cannot be had (the reader's
// message shown).
JplLoadResult Form1::LoadSetRecord(const SetLoad& load)
{
    MainState& M = Main;
    if (M.kodFile == 10 || JplFileIsOpen())
        JplClose();
    M.JD = load.jd + load.deltaT / 24 / 3600;
    // A date that no installed file holds, or whose file is missing or damaged: the reader says so, naming
    // the file.
    const JplLoadResult read = JplLoad();
    M.JD = load.keptJD;
    return read;
}

// The date of the set and its time scales.
void Form1::StoreSetDate(const SetLoad& load)
{
    MainState& M = Main;
    M.R0sr[0] = M.W0sr[0] = M.Eks0[0] = M.AlfaU0[0] = M.AlfaP0[0] = M.Betta0[0] = 0;
    M.God0 = load.god;
    M.Mes0 = load.mes;
    M.Den0 = load.den;
    M.JD = load.jd;
    M.JD0 = M.JD;
    Text24->setText(NumTextQ(M.JD0));
    M.JDepoh = M.JD0;
    M.JDstart = M.JD;
    M.Tcy = DeltaT1900();
    M.JDsr = M.JD;
    M.JDet = M.Tcy / 24 / 3600 + M.JD;
    M.JD = M.JDet;
    if (load.kind == SetLoad::Kind::Dox0)
        M.JD = M.JDsr;  // the Dox0 elements are taken at the universal-time date
    M.kodMoon = Check3->isChecked() ? 1 : 0;
}

// The set itself: the file's, the typed one, or an element theory's. False when the theory's set cannot
// be had (the DE405 reader has said why).
bool Form1::FillSet(const SetLoad& load)
{
    MainState& M = Main;
    using Kind = SetLoad::Kind;
    switch (load.kind) {
    case Kind::File:
        ObjectDataToState(load.file);
        Text34->setText(QString::number(M.God0));
        Text33->setText(QString::number(M.Mes0));
        Text32->setText(NumTextQ(M.Den0));
        M.JD = M.JD0 = M.JDepoh = M.JDstart = load.fileJD;
        Text24->setText(NumTextQ(M.JD0));
        return true;
    case Kind::Screen:
        StoreScreenSet(load);
        return true;
    default: {
        const ElementSet set = load.kind == Kind::JPL0   ? ElementSet::JPL0
                               : load.kind == Kind::Dox0 ? ElementSet::Dox0
                               : load.kind == Kind::JPL2 ? ElementSet::JPL2
                                                         : ElementSet::New0;
        std::string moonMessage;
        const bool ok = LoadElementSet(set, moonMessage);
        if (!moonMessage.empty())
            MsgBox(QString::fromStdString(moonMessage), QStringLiteral("Orvane7"));
        return ok;
    }
    }
}

// The typed set into the state: elements, or positions, velocities and mass ratios.
void Form1::StoreScreenSet(const SetLoad& load)
{
    MainState& M = Main;
    const SetLoad::Screen& screen = load.screen;
    M.mSol = screen.mSol;
    M.gamma = screen.gamma;
    M.Lae = screen.laeKm * 1000;
    for (int i = 0; i <= M.Nobj_max; ++i) {
        const auto& g = screen.grid[i];
        if (load.screenElements) {
            M.AlfaL[i] = g[0] / M.kUgol;
            M.R0sr[i] = g[1] * M.MK;
            M.W0sr[i] = g[2] / M.sekG;
            M.Eks0[i] = g[3];
            M.Betta0[i] = g[4] / M.kUgol;
            M.AlfaP0[i] = g[5] / M.kUgol;
            M.AlfaU0[i] = g[6] / M.kUgol;
        } else {
            M.X[i] = M.X0[i] = g[0] * M.MK;
            M.Y[i] = M.Y0[i] = g[1] * M.MK;
            M.Z[i] = M.Z0[i] = g[2] * M.MK;
            M.VX[i] = M.VX0[i] = g[3];
            M.VY[i] = M.VY0[i] = g[4];
            M.VZ[i] = M.VZ0[i] = g[5];
            M.km[i] = g[6];
            M.mPl[i] = M.mSol / M.km[i];
        }
    }
}

// Common end: mean orbital speeds, the constants, the grid and the picture.
void Form1::ShowLoadedSet()
{
    MainState& M = Main;
    for (int i = 1; i <= M.Nobj_max; ++i)
        M.V0sr[i] = M.W0sr[i] * M.R0sr[i];
    Text25->setText(NumTextQ(M.mSol));
    Text26->setText(NumTextQ(M.gamma));
    Text11->setText(NumTextQ(M.Lae / 1000));
    ShowGridAndPicture();
}

// "Рассчитать по параметрам орбит начальные данные": masses and initial positions and velocities of every
// body from the loaded mass ratios and orbit elements.
void Form1::Command12_Click()
{
    if (!InitialDataFromElements(Check4->isChecked(), Check3->isChecked(), Check6->isChecked())) {
        WrongData();
        return;
    }
    ShowGridAndPicture();
}

// "Сохранить данные в файле №": the set in memory with the typed start date into \Dat\Orvane<N>.dat. The
// file is written beside the old one and renamed over it, so a failed save leaves the old file whole. A box
// that holds no number it can take is named, and nothing is saved or stored.
void Form1::Command4_Click()
{
    MainState& M = Main;
    int16_t n = 0;
    int32_t god = 0, mes = 0;
    double den = 0;
    if (!ReadWhole(Text23->text(), n, kFileNumberBox, kTitle7m) || !ReadWhole(Text34->text(), god, kYearBox, kTitle7m))
        return;
    if (!ReadWhole(Text33->text(), mes, kMonthBox, kTitle7m))
        return;
    if (!ParseNumber(Text32->text(), den)) {
        MsgBox(kDayRefusal, kTitle7m);
        return;
    }
    M.Nfile = n;
    M.God0 = god;
    M.Mes0 = mes;
    M.Den0 = den;

    // The set is made into the file's numbers before the file is opened: a value the file cannot hold refuses
    // the save with nothing opened.
    const auto failed = [n] {
        MsgBox(SaveFailureText(ObjectDataPath(n), ObjectDataName(n), QStringLiteral("Ошибка записи в файл ") + ObjectDataName(n)),
               kTitle7m);
    };
    ObjectData data;
    if (!ObjectDataFromState(M.Den0, M.Mes0, M.God0, data))
        return failed();
    TextFileWriter w;
    if (!w.open(ObjectDataPath(n))) {
        MsgBox(SaveFailureText(ObjectDataPath(n), ObjectDataName(n)), kTitle7m);
        return;
    }
    for (const std::string& line : ObjectDataLines(data))
        w.print({QString::fromStdString(line)});
    if (!w.close())
        failed();
}

// "G->J": the typed date with its days carried into the following months, and its Julian date. Nothing is
// written unless both conversions succeed.
void Form1::Command17_Click()
{
    MainState& M = Main;
    int32_t god = 0, mes = 0;
    double den = 0;
    if (!ReadWhole(Text33->text(), mes, kMonthBox, kTitle7m))
        return;
    if (!ReadWhole(Text34->text(), god, kYearBox, kTitle7m))
        return;
    if (!ParseNumber(Text32->text(), den)) {
        MsgBox(kDayRefusal, kTitle7m);
        return;
    }
    M.ErrDate = 0;
    NormDate(den, mes, god);
    if (M.ErrDate == 1) {
        WrongData();
        return;
    }
    const int32_t year = M.God, month = M.Mes;
    const double day = M.Den;
    const double jd = DateToJD(day, month, year);
    if (M.ErrDate == 1)
        return;  // the date routine has said so
    Text34->setText(QString::number(year));
    Text33->setText(QString::number(month));
    Text32->setText(NumTextQ(day));
    Text24->setText(NumTextQ(jd));
}

// "J->G": the calendar date of the typed Julian date.
void Form1::Command18_Click()
{
    MainState& M = Main;
    double jd = 0;
    if (!ParseNumber(Text24->text(), jd)) {
        WrongData();
        return;
    }
    M.ErrDate = 0;
    JDToDate(jd);
    if (M.ErrDate == 1)
        return;  // the date routine has said so
    Text34->setText(QString::number(M.God));
    Text33->setText(QString::number(M.Mes));
    Text32->setText(NumTextQ(M.Den));
}

// "параметры орбит объектов": the orbit parameters in the grid. The mean longitudes are reduced to one turn
// in the shared state as well, so a later save or run uses the reduced values.
void Form1::Option2_Click()
{
    MainState& M = Main;
    const char* const captions[7] = {"AlfaL, град", "R0sr, тыс.км", "W0sr, рад/год", "Eks",
                                     "Betta, град", "AlfaP, град",  "AlfaU, град"};
    QLabel* labels[7] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
    for (int r = 0; r < 7; ++r)
        labels[r]->setText(QString::fromUtf8(captions[r]));
    const double turn = 2 * M.Pi;
    for (int i = 0; i <= M.Nobj_max; ++i) {
        M.AlfaL[i] -= turn * Fix(M.AlfaL[i] / turn);
        if (M.AlfaL[i] < 0)
            M.AlfaL[i] += turn;
        Show(Text1[i], RoundTextQ(M.AlfaL[i] * M.kUgol, 6));
        Show(Text2[i], RoundTextQ(M.R0sr[i] / 1e6, 6));
        Show(Text3[i], RoundTextQ(M.W0sr[i] * M.sekG, 6));
        Show(Text4[i], RoundTextQ(M.Eks0[i], 6));
        Show(Text5[i], RoundTextQ(M.Betta0[i] * M.kUgol, 6));
        Show(Text6[i], RoundTextQ(M.AlfaP0[i] * M.kUgol, 6));
        Show(Text7[i], RoundTextQ(M.AlfaU0[i] * M.kUgol, 6));
    }
}

// "начальные данные": the current positions (thousand km) and velocities (m/s) and the mass ratios.
void Form1::Option3_Click()
{
    const MainState& M = Main;
    const char* const captions[7] = {"X, тыс.км", "Y, тыс.км ", "Z, тыс.км", "VX, м/с", "VY, м/с", "VZ, м/с",
                                     "mSol/mPl"};
    QLabel* labels[7] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
    for (int r = 0; r < 7; ++r)
        labels[r]->setText(QString::fromUtf8(captions[r]));
    for (int i = 0; i <= M.Nobj_max; ++i) {
        Show(Text1[i], RoundTextQ(M.X[i] / 1e6, 12));
        Show(Text2[i], RoundTextQ(M.Y[i] / 1e6, 12));
        Show(Text3[i], RoundTextQ(M.Z[i] / 1e6, 12));
        Show(Text4[i], RoundTextQ(M.VX[i], 6));
        Show(Text5[i], RoundTextQ(M.VY[i], 6));
        Show(Text6[i], RoundTextQ(M.VZ[i], 6));
        Show(Text7[i], RoundTextQ(M.km[i], 6));
    }
}

// The scale bar: the label, the scale and the picture again (the grid of boxes stays).
void Form1::HScroll1_Change()
{
    const int value = HScroll1->value();
    Label10->setText(QStringLiteral("Масштаб изображения=") + NumTextQ(value / 10.0) + QStringLiteral(" млн.км/см"));
    Main.Masht = value * 1e8;
    Picture1->Cls();
    DrawPicture();
}

void Form1::ShowGridAndPicture()
{
    if (Option2->isChecked())
        Option2_Click();
    if (Option3->isChecked())
        Option3_Click();
    Picture1->Cls();
    Picture1->Scale(-10, 12, 10, -10);
    DrawPicture();
}

void Form1::DrawPicture()
{
    const MainState& M = Main;
    const QColor grid = RGB(120, 120, 120);
    for (int k = -10; k <= 12; ++k)
        Picture1->Line(-10, k, 10, k, grid);
    for (int k = -10; k <= 10; ++k)
        Picture1->Line(k, -10, k, 12, grid);
    const QColor axes = RGB(220, 220, 220);
    Picture1->Line(-10, 0, 10, 0, axes);
    Picture1->Line(0, 12, 0, -10, axes);
    Picture1->Line(-10, 11, 10, 11, axes);
    for (int i = 0; i <= M.Nobj_max; ++i)
        Picture1->Circle(M.X[i] / M.Masht, M.Y[i] / M.Masht, 0.06, RGB(M.ColR[i], M.ColG[i], M.ColB[i]));
}

void Form1::writeText28(const QString& text)
{
    Text28->setText(text);
    Text28_Change();
}

// Another window changed the system velocity: show the initial data with it.
void Form1::Text28_Change()
{
    Option3->setChecked(true);
    Option3_Click();
}

void Form1::Command8_Click() { OpenWindow(3); }
void Form1::Command10_Click() { OpenWindow(4); }
void Form1::Command11_Click() { OpenWindow(5); }
void Form1::Command19_Click() { OpenWindow(16); }
void Form1::Command20_Click() { OpenWindow(10); }
void Form1::Command21_Click() { OpenWindow(18); }
void Form1::Command22_Click() { OpenWindow(12); }
void Form1::Command23_Click() { OpenWindow(14); }
void Form1::Command24_Click() { OpenWindow(11); }
void Form1::Command25_Click() { OpenWindow(20); }
void Form1::Command26_Click() { OpenWindow(24); }
void Form1::Command27_Click() { OpenWindow(25); }

// "Проверить параметры орбиты и ошибку их определения": the check of the chosen body's orbit from the
// initial data plus the system velocity. Every box is read and checked before the check starts, so a
// refused start leaves a stopped check as it was. NC0 counts the steps from one output to the next and
// the divisor divides the step: each is a count from 1 (ReadCheckCounts).
void Form1::Command13_Click()
{
    if (checkRunning_)
        return;  // a check is running: it is not started a second time inside itself
    const MainState& M = Main;
    OrbitCheckSettings s;
    s.Nvyb = 0;
    for (int i = 1; i <= 10; ++i)
        if (Option1[i]->isChecked())
            s.Nvyb = i;
    s.fromCentreOfMass = Check5->isChecked();
    QString why;
    bool ok = s.Nvyb > 0 && ReadCheckCounts(Text29->text(), Text31->text(), s.NC0, s.StepDiv, why) &&
              ParseNumber(Text30->text(), s.dT0) && ParseNumber(Text10->text(), s.dAlfa);
    const double circle =
        ok ? Fix(M.MK * 2 * M.Pi * M.R0sr[s.Nvyb] / M.V0sr[s.Nvyb] / M.sekD) / M.MK : 0.0;
    ok = ok && std::isfinite(circle) && check_.Start(s);
    if (!ok) {
        RefuseCheckSettings(why);
        return;
    }
    const OrbitCheck& c = check_;
    Label13->setText(QStringLiteral("(справочно T= ") + NumTextQ(M.Period0[c.NobjJ]) + QStringLiteral(" дней)"));
    Show(Text8, QStringLiteral("0"));
    Show(Text12, QStringLiteral("0"));
    Show(Text14, NumTextQ(M.Eks0[c.NobjJ]));
    Show(Text21, NumTextQ(c.AlfaPref));
    Show(Text35, NumTextQ(c.AlfaUref));
    Show(Text22, NumTextQ(circle));
    Main.kodStop = 0;
    OrbitCheckLoop();
}

// "Остановить": every stepping loop ends at its next output.
void Form1::Command5_Click() { Main.kodStop = 1; }

// The settings as typed now, for the check going on from where it stopped: the step from the next step, NC0
// from the next output, +/-dAlfa from the next window. A value that cannot work is refused with the wrong-data
// message and the check stays as it stopped. The body and "относительно ЦМ" are the check's own from its
// start: chosen otherwise now, they take effect at the next check, and going on is refused with one message
// that says so.
bool Form1::ReadCheckSettings()
{
    const OrbitCheck& c = check_;
    QString changed;
    if (c.Nvyb > 0 && !Option1[c.Nvyb]->isChecked()) {
        const QRadioButton* chosen = nullptr;
        for (QRadioButton* o : Option1)
            if (o->isChecked())
                chosen = o;
        changed = NextStartRefusal(QStringLiteral("«%1»").arg(chosen ? chosen->text() : QString()), OrbitCheckStart(),
                                   QStringLiteral("выберите «%1»").arg(Option1[c.Nvyb]->text()));
    } else if (c.Nvyb > 0 && Check5->isChecked() != (c.Norig == 14)) {
        changed = NextStartRefusal(QStringLiteral("«%1»").arg(Check5->text()), OrbitCheckStart(),
                                   c.Norig == 14 ? QStringLiteral("поставьте этот флажок")
                                                 : QStringLiteral("снимите этот флажок"));
    }
    if (!changed.isEmpty()) {
        MsgBox(changed, kTitle7m);
        return false;
    }
    double dT0 = 0, dAlfa = 0;
    int16_t stepDiv = 0, nc0 = 0;
    QString why;
    if (ReadCheckCounts(Text29->text(), Text31->text(), nc0, stepDiv, why) && ParseNumber(Text10->text(), dAlfa) &&
        ParseNumber(Text30->text(), dT0) && check_.SetSteps(dT0, stepDiv)) {
        check_.NC0 = nc0;
        check_.SetWindowHalfWidth(dAlfa);
        return true;
    }
    RefuseCheckSettings(why);
    return false;
}

// "Продолжить ": the check goes on from where it stopped, with the step and NC0 typed now.
void Form1::Command6_Click()
{
    if (checkRunning_ || !ReadCheckSettings())
        return;
    Main.kodStop = 0;
    OrbitCheckLoop();
}

// "сделать NC0 шагов": exactly NC0 steps (at least one) of the check, one output, and it stops.
void Form1::Command7_Click()
{
    if (checkRunning_ || !ReadCheckSettings())
        return;
    Main.kodStop = 1;
    check_.SetInterval(check_.NC0);
    OrbitCheckLoop();
}

void Form1::SetCheckButtons(bool idle)
{
    for (QPushButton* b : {Command13, Command6, Command7})
        b->setEnabled(idle);
}

// The check's loop: an output every NC0 steps, then the stop flag and the other windows' events. After the
// events the settings are read again as "Продолжить " reads them: a value typed meanwhile goes on from the
// next step (NC0 from the next output, +/-dAlfa from the next window), and one that cannot work (or a body
// or "относительно ЦМ" chosen otherwise) ends the loop with its one message, the check kept where it
// stopped. However the loop ends, the window shows the state the check stands at.
void Form1::OrbitCheckLoop()
{
    checkRunning_ = true;
    SetCheckButtons(false);
    for (;;) {
        const bool ok = check_.Run();
        ShowCheckMeasurements();
        // A failed step leaves the check at the last whole step: that is what the window shows.
        if (check_.outputOk)
            ShowCheckOutput();
        if (!ok) {
            MsgBox(QStringLiteral("Ошибка решения уравнений"), kTitle7m);
            break;
        }
        if (Main.kodStop == 1)
            break;
        if (!DoEvents() || !ReadCheckSettings())
            break;
    }
    checkRunning_ = false;
    SetCheckButtons(true);
}

// The node and perihelion measured since the last output.
void Form1::ShowCheckMeasurements()
{
    const MainState& M = Main;
    OrbitCheck& c = check_;
    if (c.nodeMeasured) {
        Show(Text35, RoundTextQ(c.apse.AlfaU, 4));
        Show(Text12, RoundTextQ((c.apse.AlfaU - c.AlfaUref) * 3600, 4));
        c.nodeMeasured = false;
    }
    if (c.perihelionMeasured) {
        Show(Text13, RoundTextQ(c.Period, 6));
        Show(Text14, RoundTextQ(c.apse.Eks, 6));
        Show(Text15, RoundTextQ(c.VsumP / 2, 2));
        Show(Text16, RoundTextQ(c.apse.Rv / M.MK, 2));
        Show(Text21, RoundTextQ(c.apse.AlfaP, 6));
        Show(Text27, RoundTextQ(c.VsumP * M.sekG / 2 / c.apse.Rv, 6));
        Show(Text8, RoundTextQ((c.apse.AlfaP - c.AlfaPref) * 3600, 4));
        c.perihelionMeasured = false;
    }
}

// The output of the check: the two bodies (and the centre of mass) drawn at their new places, the grid
// columns of the pair, the extremes, the inclination, the time and the error of the energy.
void Form1::ShowCheckOutput()
{
    const MainState& M = Main;
    OrbitCheck& c = check_;
    const double s = M.Masht;
    const double rc = (c.Ncentr == 13 ? M.Diam[3] / 2 : M.Rsol) / s;  // the Earth in the Earth–Moon check
    const double rb = 0.06;
    auto colour = [&M](int body, double z) {
        const double bright = z < 0 ? 0.5 : 1.0;
        return RGB(int(CInt(M.ColR[body] * bright)), int(CInt(M.ColG[body] * bright)), int(CInt(M.ColB[body] * bright)));
    };
    // The two bodies move as marks of the picture (PictureBox::Mark) that let the grid under their last
    // places show again; with "траектории" they are drawn into the picture and stay.
    const QColor cc = colour(0, c.Yint[3]), cb = colour(c.Nvyb, c.Yint[6]);
    const auto bodies = [&] {
        Picture1->Circle(c.Yint[1] / s, c.Yint[2] / s, rc, cc, cc);
        Picture1->Circle(c.Yint[1] / s, c.Yint[3] / s + 11, rc, cc, cc);
        Picture1->Circle(c.Yint[4] / s, c.Yint[5] / s, rb, cb, cb);
        Picture1->Circle(c.Yint[4] / s, c.Yint[6] / s + 11, rb, cb, cb);
    };
    Picture1->MarkOrKeep(0, Check1->isChecked(), bodies);
    if (Check7->isChecked())
        Picture1->Mark(1, [&] { DrawCentreCross(c.centre[0] / s, c.centre[1] / s, RGB(0, 0, 250)); });

    if (Option3->isChecked()) {
        const std::pair<int, int> columns[2] = {{0, 1}, {c.Nvyb, 4}};
        std::array<QLineEdit*, 11>* rows[6] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6};
        for (const auto& [column, first] : columns)
            for (int k = 0; k < 3; ++k) {
                Show((*rows[k])[column], RoundTextQ(c.Yint[first + k] / M.MK, 12));
                Show((*rows[3 + k])[column], RoundTextQ(c.Yint[first + 6 + k], 6));
            }
    }
    Show(Text9, RoundTextQ(100 * (c.Esys - c.E0sys) / c.E0sys, 14));
    Show(Text17, RoundTextQ(c.apse.Lmax / M.MK, 2));
    Show(Text18, RoundTextQ(c.apse.Lmin / M.MK, 2));
    Show(Text19, RoundTextQ(c.Vmax, 2));
    Show(Text20, RoundTextQ(c.Vmin, 2));
    Show(Text36, RoundTextQ(c.apse.Betta * M.kUgol, 6));
    Show(Text37, RoundTextQ(c.apse.L, 6));
    Show(Text40, RoundTextQ(c.Trk / M.sekG, 2));
}

// A cross of two picture units at (x, y) in picture units.
void Form1::DrawCentreCross(double x, double y, const QColor& colour)
{
    Picture1->Line(x, y + 1, x, y - 1, colour);
    Picture1->Line(x + 1, y, x - 1, y, colour);
}

namespace {
void CentreError() { MsgBox(QStringLiteral("Ошибка"), kTitle7m); }
}  // namespace

// "Найти координаты ЦМ системы": the centre of mass of the included bodies, in thousand km.
void Form1::Command15_Click()
{
    const MainState& M = Main;
    if (!FindCentreOfMass()) {
        CentreError();
        return;
    }
    if (Check7->isChecked())
        DrawCentreCross(M.X[14] / M.Masht, M.Y[14] / M.Masht, RGB(0, 0, 250));
    Text17->setText(RoundTextQ(M.X[14] / M.MK, 6));
    Text18->setText(RoundTextQ(M.Y[14] / M.MK, 6));
    Text19->setText(RoundTextQ(M.Z[14] / M.MK, 6));
}

// "ЦМ системы в начало координат": every body's initial position moved so that the centre of mass of the
// included bodies lies at the origin.
void Form1::Command2_Click()
{
    if (!CentreOfMassToOrigin()) {
        CentreError();
        return;
    }
    Option3->setChecked(true);
    Option3_Click();
    if (Check7->isChecked())
        DrawCentreCross(0, 0, RGB(0, 0, 250));
    for (QLineEdit* b : {Text17, Text18, Text19})
        b->setText(QStringLiteral("0"));
}

// "Найти по Vpl скорость Солнца Vsol": the Sun's velocity that leaves the included bodies no momentum.
void Form1::Command16_Click()
{
    if (!SunVelocityFromPlanets()) {
        CentreError();
        return;
    }
    Option3->setChecked(true);
    Option3_Click();
}
