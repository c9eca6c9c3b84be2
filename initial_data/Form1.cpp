#include "initial_data/Form1.h"

#include "core/de405.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <utility>

namespace {

const char* const kBodyNames[11] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс",  "Юпитер",
                                    "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};

// Layout: the window and its grid of bodies.
constexpr int kWidth = 1124;
constexpr int kHeight = 766;
constexpr int kGridTop = 512;    // the row of body boxes; the option row and the seven rows follow
constexpr int kGridLeft = 116;   // first body column
constexpr int kColumn = 91;      // column pitch
constexpr int kRow = 23;         // row pitch
constexpr int kBox = 22;         // height of a text box

QString indexedName(const QString& name, int i)
{
    return name + u'(' + QString::number(i) + u')';
}

template <typename W>
W* placed(W* w, const QString& name, int x, int y, int width, int height)
{
    if (!name.isEmpty())
        w->setObjectName(name);
    w->setGeometry(x, y, width, height);
    return w;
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
    auto box = [this](const QString& name, const QString& text, int x, int y, int w) {
        return placed(new QLineEdit(text, this), name, x, y, w, kBox);
    };
    auto label = [this](const QString& text, int x, int y, int w, Qt::Alignment align = Qt::AlignLeft) {
        QLabel* l = placed(new QLabel(text, this), QString(), x, y, w, kBox);
        l->setAlignment(align | Qt::AlignVCenter);
        return l;
    };
    auto check = [this](const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QCheckBox(caption, this), name, x, y, w, kBox);
    };
    auto option = [](QWidget* parent, const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QRadioButton(caption, parent), name, x, y, w, 20);
    };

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

    label(QStringLiteral("mSol, кг"), 8, 164, 60);
    Text25 = box("Text25", QString(), 68, 164, 150);
    label(QStringLiteral("gamma"), 228, 164, 50);
    Text26 = box("Text26", QString(), 278, 164, 150);
    label(QStringLiteral("Lae, км"), 438, 164, 56);
    Text11 = box("Text11", QString(), 494, 164, 150);

    Check3 = check("Check3", QStringLiteral("Земля-Луна, Ксена=Луна"), 8, 210, 210);
    Check4 = check("Check4", QStringLiteral("Bary3"), 226, 210, 70);
    Check6 = check("Check6", QStringLiteral("Bary"), 300, 210, 70);

    // Orbit check.
    Command13 = button(nullptr, "Command13", QStringLiteral("Проверить параметры орбиты и ошибку их определения"),
                       8, 244, 392);
    Command5 = button(nullptr, "Command5", QStringLiteral("Остановить"), 406, 244, 110);
    Command6 = button(nullptr, "Command6", QStringLiteral("Продолжить "), 520, 244, 110);
    Command7 = button(nullptr, "Command7", QStringLiteral("сделать NC0 шагов"), 634, 244, 138);

    label(QStringLiteral("Шаг решения уравнений, с"), 8, 276, 176);
    Text30 = box("Text30", QStringLiteral("3600"), 184, 276, 60);
    label(QStringLiteral("/"), 246, 276, 10, Qt::AlignHCenter);
    Text31 = box("Text31", QStringLiteral("100"), 258, 276, 50);
    label(QStringLiteral("NC0, шагов"), 320, 276, 80, Qt::AlignRight);
    Text29 = box("Text29", QStringLiteral("1000"), 404, 276, 60);
    label(QStringLiteral("+/-dAlfa, град"), 472, 276, 104, Qt::AlignRight);
    Text10 = box("Text10", QStringLiteral("1"), 580, 276, 40);

    Check5 = check("Check5", QStringLiteral("относительно ЦМ"), 8, 304, 150);
    Check1 = check("Check1", QStringLiteral("траектории"), 166, 304, 110);
    Check7 = check("Check7", QStringLiteral("ЦМ системы"), 284, 304, 110);
    Label13 = placed(new QLabel(QStringLiteral("справочно T="), this), "Label13", 404, 304, 368, kBox);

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
        const int x = 8 + r.column * 256;
        const int y = 332 + r.row * 24;
        label(QString::fromUtf8(r.caption), x, y, 136);
        this->*r.box = box(r.name, QString(), x + 138, y, 110);
    }

    // Centre of mass (below the last results column).
    Command15 = button(nullptr, "Command15", QStringLiteral("Найти координаты ЦМ системы"), 520, 429, 252, 24);
    Command2 = button(nullptr, "Command2", QStringLiteral("ЦМ системы в начало координат"), 520, 455, 252, 24);
    Command16 = button(nullptr, "Command16", QStringLiteral("Найти по Vpl скорость Солнца Vsol"), 520, 481, 252, 24);

    // The picture and its scale (top right).
    Picture1 = new PictureBox(this, 330, 363);
    Picture1->setObjectName("Picture1");
    Picture1->move(kWidth - 8 - 330, 8);
    Picture1->BackColor = Qt::black;
    Picture1->Cls();
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", kWidth - 8 - 330, 375, 330, 17);
    HScroll1->setRange(1, 10000);
    HScroll1->setSingleStep(20);
    HScroll1->setValue(3000);
    Label10 = placed(new QLabel(QStringLiteral("масштаб изображения = "), this), "Label10", kWidth - 8 - 330, 394,
                     330, kBox);

    // The model, the observations and the exit (under the picture).
    Command1 = button(nullptr, "Command1", QStringLiteral("К моделированию"), kWidth - 8 - 330, 424, 162);
    Command20 = button(nullptr, "Command20", QStringLiteral("К наблюдениям"), kWidth - 8 - 162, 424, 162);
    Command9 = button(nullptr, "Command9", QStringLiteral("Выход"), kWidth - 8 - 162, 460, 162);

    // The grid: what it shows, then a column per body with its switch and its option, rows Text1..Text7.
    Frame2 = placed(new QGroupBox(QStringLiteral("Показавать на экране"), this), "Frame2", 392, 190, 380, 46);
    Option2 = option(Frame2, "Option2", QStringLiteral("параметры орбит объектов"), 8, 22, 210);
    Option3 = option(Frame2, "Option3", QStringLiteral("начальные данные"), 230, 22, 140);
    Option2->setChecked(true);

    for (int i = 0; i <= 10; ++i) {
        const int x = kGridLeft + i * kColumn;
        const QString name = QString::fromUtf8(kBodyNames[i]);
        Check2[i] = check(indexedName("Check2", i), name, x, kGridTop, kColumn - 2);
        Check2[i]->setChecked(i <= 9);
        Option1[i] = option(this, indexedName("Option1", i), name, x, kGridTop + kRow + 1, kColumn - 2);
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
    Command11 = button(nullptr, "Command11", QStringLiteral("Обозначения*"), 8, navY, 104);
    Command10 = button(nullptr, "Command10", QStringLiteral("Скорость системы* "), 116, navY, 136);
    Command23 = button(nullptr, "Command23", QStringLiteral("Эллипс*"), 256, navY, 80);
    Command22 = button(nullptr, "Command22", QStringLiteral("Координаты*"), 340, navY, 100);
    Command24 = button(nullptr, "Command24", QStringLiteral("Аберрация*"), 444, navY, 96);
    Command8 = button(nullptr, "Command8", QStringLiteral("About*"), 544, navY, 70);
    Command25 = button(nullptr, "Command25", QStringLiteral("Bary - Geo*"), 618, navY, 92);
    Command21 = button(nullptr, "Command21", QStringLiteral("Планы*"), 714, navY, 70);
    Command19 = button(nullptr, "Command19", QStringLiteral("ET-UT*"), 788, navY, 70);
    Command26 = button(nullptr, "Command26", QStringLiteral("JPL (DE405)*"), 862, navY, 104);
    Command27 = button(nullptr, "Command27", QStringLiteral("2-а тела*"), 970, navY, 80);

    Text28 = placed(new QLineEdit(this), "Text28", 0, 0, 10, kBox);
    Text28->setVisible(false);

    for (QCheckBox* c : Check2)
        connect(c, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { Option3_Click(); });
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

// Loading a parameter set (Command3), computing its initial data (Command12) and showing them in the grid
// (Option3) are operations of their own that follow; until they are in place these handlers do nothing.
void Form1::Command3_Click() {}
void Form1::Command12_Click() {}
void Form1::Option3_Click() {}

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
