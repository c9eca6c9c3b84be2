#include "orbit_stats/Form6.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/Form15.h"
#include "initial_data/Form9.h"
#include "orbit_files/drift_files.h"
#include "orbit_files/sample_file.h"
#include "orbit_stats/trend_fit.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_boxes.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 1356;
constexpr int kHeight = 724;
constexpr int kBox = 22;
constexpr double kUnitPx = 24.9;  // pixels of one picture unit
// The largest picture made: beyond this many pixels the drawing operation fails with its message.
constexpr double kMaxPicturePixels = 268435456.0;  // 2^28 pixels, 1 GiB of image
constexpr double kMaxPictureSide = 16777215.0;
// The most points a sample holds.
constexpr std::size_t kMaxSamplePoints = 32000;

// Whether a picture of w x h picture units can be made (sizePicture).
bool pictureFits(double w, double h)
{
    const double pw = w * kUnitPx, ph = h * kUnitPx;
    return std::isfinite(pw) && std::isfinite(ph) && pw >= 1 && ph >= 1 && pw <= kMaxPictureSide &&
           ph <= kMaxPictureSide && std::round(pw) * std::round(ph) <= kMaxPicturePixels;
}

const QString kTitle = QStringLiteral("Orvane7");
const QString kFitTitle = QStringLiteral("Orvane7mm");
const QString kFitFailed = QStringLiteral("Ошибка при обработке данных или маленькие масштабы");
const QString kNoPoints = QStringLiteral("В выборке нет ни одной точки");

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

void msg(const QString& text, const QString& title = kTitle)
{
    MsgBox(text, title);
}

// The plan and experiment numbers name the sample and drift files; a box refused states its range.
bool readPlan(const QLineEdit* box, int16_t& v)
{
    return ReadWhole(box->text(), v, kPlanBox, kTitle);
}

// The colour of the points drawn: one of the 14 colours of the palette.
constexpr WholeBox kColourBox{u"Задайте правильно номер цвета", 0, 13};

bool readExperiment(const QLineEdit* box, int16_t& v)
{
    return ReadWhole(box->text(), v, kExperimentBox, kTitle);
}

bool parseNum(const QLineEdit* box, double& v)
{
    return ParseNumber(box->text(), v);
}

QColor bodyColour(int n)
{
    return RGB(Main.ColR[std::size_t(n)], Main.ColG[std::size_t(n)], Main.ColB[std::size_t(n)]);
}

// A value rounded to six decimals (or to four significant digits where those show fewer).
QString shown6(double v)
{
    return RoundTextQ(v, 6);
}

// A drift (or its error) with the digits its error warrants (RoundToError).
QString withError(double v, double error)
{
    return NumTextQ(RoundToError(v, error));
}

// "Не могу найти файл" and the file (relative to the program's folder), with what keeps it from being read
// where the file system shows it: a missing folder (a plan without its folders), a folder in the file's place.
QString cannotFind(const std::string& relative)
{
    const QString shown = qs(relative);
    const QString obstacle = ReadObstacle(ProgramPath(shown));
    return QStringLiteral("Не могу найти файл\n") + shown + (obstacle.isEmpty() ? QString() : u'\n' + obstacle);
}

// The message of a fit that cannot go on; false.
bool fitFailed()
{
    msg(kFitFailed, kFitTitle);
    return false;
}

}  // namespace

Form6::Form6()
{
    setObjectName("Form6");
    setWindowTitle(QStringLiteral("Статистическая обработка параметров орбит             Orvane7m  - форма 6"));
    setFixedSize(kWidth, kHeight);

    const PlaceLabel label{this, kBox};
    const PlaceBox box{this, kBox};
    const PlaceCheck check{this, kBox};
    auto button = [this](const char* name, const QString& text, int x, int y, int w) {
        return placed(new QPushButton(text, this), QString::fromUtf8(name), x, y, w, 28);
    };
    const PlaceOption option{};

    // The picture in its container, with the scroll bars.
    Picture3 = placed(new QWidget(this), "Picture3", 8, 8, 860, 440);
    Picture3->setAutoFillBackground(true);
    Picture1 = placed(new PictureBox(Picture3, 860, 440), "Picture1", 0, 0, 860, 440);
    Picture1->BackColor = palette().color(QPalette::HighlightedText);
    QFont small = Picture1->font();
    small.setPixelSize(11);
    Picture1->setFont(small);
    Picture1->Cls();
    VScroll1 = placed(new QScrollBar(Qt::Vertical, this), "VScroll1", 870, 8, 16, 440);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 8, 450, 860, 16);
    for (QScrollBar* s : {HScroll1, VScroll1}) {
        s->setRange(0, 100);
        s->setPageStep(10);
    }
    HScroll1->setValue(0);
    VScroll1->setValue(100);

    // Loading, right column.
    const int rx = 896;
    Command6 = button("Command6", QStringLiteral("Загрузить данные полученные"), rx, 8, 220);
    Frame5 = placed(new QGroupBox(QStringLiteral("на"), this), "Frame5", rx, 40, 110, 66);
    Option8 = option(Frame5, "Option8", QStringLiteral("модели"), 8, 18, 96);
    Option7 = option(Frame5, "Option7", QStringLiteral("имитаторе"), 8, 40, 96);
    Option8->setChecked(true);
    Frame8 = placed(new QGroupBox(QStringLiteral("имитаторы"), this), "Frame8", rx + 114, 40, 106, 88);
    Option13 = option(Frame8, "Option13", QStringLiteral("New"), 8, 18, 90);
    Option14 = option(Frame8, "Option14", QStringLiteral("JPL"), 8, 40, 90);
    Option17 = option(Frame8, "Option17", QStringLiteral("Dox"), 8, 62, 90);
    Option14->setChecked(true);
    label(QStringLiteral("план №"), rx, 110, 60);
    Text28 = box("Text28", QStringLiteral("1"), rx + 60, 110, 44);
    label(QStringLiteral("эксперимент №"), rx, 134, 100);
    Text10 = box("Text10", QStringLiteral("1"), rx + 104, 134, 40);

    Frame9 = placed(new QGroupBox(QStringLiteral("для планеты"), this), "Frame9", rx + 340, 8, 112, 270);
    static const char* const bodies[] = {"", "Меркурий", "Венера", "Земля", "Марс", "Юпитер", "Сатурн",
                                         "Уран", "Нептун", "Плутон", "Ксена", "Луна"};
    for (int b = 1; b <= 11; ++b)
        Option3[std::size_t(b)] = option(Frame9, QStringLiteral("Option3(%1)").arg(b), QString::fromUtf8(bodies[b]),
                                         8, 18 + (b - 1) * 22, 104);
    Option3[1]->setChecked(true);
    Frame4 = placed(new QGroupBox(QStringLiteral("по параметру"), this), "Frame4", rx, 162, 110, 200);
    static const char* const params[] = {"", "AlfaP", "AlfaU", "Betta", "Eks", "Rsr", "W*", "AlfaL0", "Ves"};
    for (int k = 1; k <= 8; ++k)
        Option4[std::size_t(k)] = option(Frame4, QStringLiteral("Option4(%1)").arg(k), QString::fromUtf8(params[k]),
                                         8, 18 + (k - 1) * 22, 96);
    Option4[1]->setChecked(true);
    Check10 = check("Check10", QStringLiteral("*P"), rx + 152, 134, 50);
    Check11 = check("Check11", QStringLiteral("*U"), rx + 204, 134, 50);
    Check1 = check("Check1", QStringLiteral("Fix(Alfa)"), rx + 114, 162, 110);
    Check2 = check("Check2", QStringLiteral("как текст"), rx + 114, 186, 110);
    Check3 = check("Check3", QStringLiteral("с наложением цветом №"), rx + 114, 210, 184);
    Text31 = box("Text31", QStringLiteral("11"), rx + 300, 210, 36);
    label(QStringLiteral("MX1, лет/см"), rx + 114, 262, 80);
    Text1 = box("Text1", QStringLiteral("15"), rx + 196, 262, 40);
    label(QStringLiteral("MP, ед./см"), rx + 114, 288, 80);
    Text2 = box("Text2", QStringLiteral("0,1"), rx + 196, 288, 40);
    label(QStringLiteral("MX2, точек/см"), rx + 240, 288, 92);
    Text29 = box("Text29", QStringLiteral("25"), rx + 334, 288, 40);
    label(QStringLiteral("MdP, ед./см"), rx + 240, 314, 92);
    Text7 = box("Text7", QStringLiteral("10"), rx + 334, 314, 40);

    // Picture name.
    Command7 = button("Command7", QStringLiteral("Сохранить график как"), rx, 372, 170);
    Text26 = box("Text26", QStringLiteral("grafik"), rx + 174, 375, 120);
    label(QStringLiteral(".bmp"), rx + 298, 375, 40);

    // Drift files.
    Command4 = button("Command4", QStringLiteral("Смещение в файле ="), rx, 406, 170);
    Text25 = box("Text25", QString(), rx + 174, 409, 120);
    Command5 = button("Command5", QStringLiteral("Изменить смещение в файле"), rx, 440, 220);
    Check12 = check("Check12", QStringLiteral("все из плана"), rx + 226, 443, 120);

    // The sample's range, below the picture.
    int y = 474;
    label(QStringLiteral("точек в выборке"), 8, y, 110);
    Text3 = box("Text3", QStringLiteral("25"), 120, y, 60);
    label(QStringLiteral("начальная точка №"), 190, y, 130);
    Text15 = box("Text15", QStringLiteral("1"), 322, y, 60);
    label(QStringLiteral("с параметром"), 388, y, 90);
    Text17 = box("Text17", QStringLiteral("1"), 480, y, 110);
    label(QStringLiteral(" от"), 594, y, 24);
    Text6 = box("Text6", QStringLiteral("1,5"), 620, y, 56);
    Text8 = box("Text8", QStringLiteral("1"), 680, y, 36);
    Text9 = box("Text9", QStringLiteral("0"), 720, y, 56);
    y += 26;
    label(QStringLiteral("конечная точка №"), 190, y, 130);
    Text16 = box("Text16", QStringLiteral("25"), 322, y, 60);
    label(QStringLiteral("с параметром"), 388, y, 90);
    Text18 = box("Text18", QStringLiteral("25"), 480, y, 110);
    label(QStringLiteral(" от"), 594, y, 24);
    Text20 = box("Text20", QStringLiteral("1,5"), 620, y, 56);
    Text21 = box("Text21", QStringLiteral("1"), 680, y, 36);
    Text22 = box("Text22", QStringLiteral("2500"), 720, y, 56);

    // Editing.
    y += 30;
    Command1 = button("Command1", QStringLiteral("Удалить точку №"), 8, y, 150);
    Text5 = box("Text5", QStringLiteral("2"), 162, y + 3, 50);
    Command2 = button("Command2", QStringLiteral("Добавить в файл точку от"), 224, y, 190);
    Text32 = box("Text32", QStringLiteral("1,5"), 418, y + 3, 50);
    Text33 = box("Text33", QStringLiteral("1"), 472, y + 3, 36);
    Text34 = box("Text34", QStringLiteral("1600"), 512, y + 3, 56);
    label(QStringLiteral("с параметром"), 574, y + 3, 90);
    Text30 = box("Text30", QStringLiteral("0"), 664, y + 3, 100);
    label(QStringLiteral("до"), 770, y + 3, 24);
    Text38 = box("Text38", QStringLiteral("1630"), 796, y + 3, 56);

    // Trend fit.
    y += 32;
    Command9 = button("Command9", QStringLiteral("Аппроксимировать данные выборки"), 8, y, 250);
    label(QStringLiteral("с разбивкой выборки на группы по"), 266, y + 3, 236);
    Text4 = box("Text4", QStringLiteral("5"), 504, y + 3, 40);
    label(QStringLiteral("точек"), 548, y + 3, 40);
    Frame6 = placed(new QGroupBox(QStringLiteral("ур-е аппроксимации"), this), "Frame6", rx, 474, 200, 44);
    Option9 = option(Frame6, "Option9", QStringLiteral("const"), 8, 18, 60);
    Option10 = option(Frame6, "Option10", QStringLiteral("лин"), 70, 18, 56);
    Option11 = option(Frame6, "Option11", QStringLiteral("квад"), 128, 18, 64);
    Option10->setChecked(true);
    Frame7 = placed(new QGroupBox(QStringLiteral("критерий при переборе"), this), "Frame7", rx + 210, 474, 200, 44);
    Option12 = option(Frame7, "Option12", QStringLiteral("min"), 8, 18, 56);
    Option15 = option(Frame7, "Option15", QStringLiteral("maxmin"), 62, 18, 76);
    Option16 = option(Frame7, "Option16", QStringLiteral("sr"), 140, 18, 50);
    Option15->setChecked(true);
    y += 32;
    Check6 = check("Check6", QStringLiteral("+ с перебором всех вариантов разбивки выборки на группы"), 8, y, 420);
    Check4 = check("Check4", QStringLiteral("+Ves=1"), 432, y, 80);
    Check7 = check("Check7", QStringLiteral("+текст Ves"), 516, y, 100);
    Check9 = check("Check9", QStringLiteral("+текст k(i)"), 620, y, 100);
    y += 26;
    Check8 = check("Check8", QStringLiteral("Теста   Alfa = k0 + k1*dT + k2*dT^2 + k3*(Rnd (dT) - 0,5)"), 8, y, 420);
    label(QStringLiteral(" k0="), 432, y, 30);
    Text37 = box("Text37", QStringLiteral("0"), 462, y, 50);
    label(QStringLiteral(" k1="), 516, y, 30);
    Text36 = box("Text36", QStringLiteral("1"), 546, y, 50);
    label(QStringLiteral(" k2="), 600, y, 30);
    Text35 = box("Text35", QStringLiteral("0"), 630, y, 50);
    label(QStringLiteral(" k3="), 684, y, 30);
    Text14 = box("Text14", QStringLiteral("1"), 714, y, 50);
    y += 26;
    label(QStringLiteral("k0"), 8, y, 20);
    Text11 = box("Text11", QString(), 28, y, 140);
    label(QStringLiteral("k1"), 176, y, 20);
    Text12 = box("Text12", QString(), 196, y, 140);
    label(QStringLiteral("k2"), 344, y, 20);
    Text13 = box("Text13", QString(), 364, y, 140);
    label(QStringLiteral("k0 для 1,5 .1."), 520, y, 100);
    Text23 = box("Text23", QStringLiteral("2000"), 622, y, 56);
    y += 26;
    label(QStringLiteral("рассчитать смещение и параметр для года IG ="), 8, y, 310);
    Text19 = box("Text19", QStringLiteral("2000"), 320, y, 56);
    label(QStringLiteral("параметр в  IG "), 390, y, 100);
    Text39 = box("Text39", QString(), 492, y, 160);
    y += 26;
    label(QStringLiteral("смещение за 100 лет"), 8, y, 140);
    Text24 = box("Text24", QString(), 150, y, 160);
    label(QStringLiteral("+/-"), 316, y, 24);
    Text27 = box("Text27", QString(), 342, y, 160);
    Label20 = placed(new QLabel(QStringLiteral("угл.сек."), this), "Label20", 508, y, 100, kBox);

    // Navigation.
    const int by = kHeight - 36;
    Command15 = button("Command15", QStringLiteral("Файлы*"), rx, by, 100);
    Command16 = button("Command16", QStringLiteral("К плану"), rx + 106, by, 100);
    Command3 = button("Command3", QStringLiteral("Закрыть форму"), rx + 212, by, 130);
    connect(Command15, &QPushButton::clicked, this, [] { forms.show<Form9>(); });
    connect(Command16, &QPushButton::clicked, this, [] { forms.show<Form15>(); });

    connect(Command6, &QPushButton::clicked, this, [this] {
        if (!refusedWhileBusy())
            LoadSample();
    });
    connect(Command9, &QPushButton::clicked, this, [this] {
        if (!refusedWhileBusy())
            FitSample();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    Picture1->onMouseDown = [this](int b, double x, double yy) { Picture1_MouseDown(b, x, yy); };
}

void Form6::Form_Load()
{
    kodSample = 0;
    Main.Nscr = 0;
    flagDrift = 0;
}

void Form6::Form_Activate()
{
    Main.kodKal = 0;
    Main.Hday = 0;
}

bool Form6::refusedWhileBusy() const
{
    return busy_;
}

int Form6::checkedBody() const
{
    for (int b = 1; b <= 11; ++b)
        if (Option3[std::size_t(b)]->isChecked())
            return b;
    return 1;
}

int Form6::checkedParameter() const
{
    for (int k = 1; k <= 8; ++k)
        if (Option4[std::size_t(k)]->isChecked())
            return k == 8 ? 10 : k;
    return 1;
}

std::string Form6::imitatorFolder() const
{
    if (Option13->isChecked())
        return "\\NEW";
    if (Option14->isChecked())
        return "\\JPL";
    return "\\Dox";
}

int Form6::fitDegree() const
{
    return Option9->isChecked() ? 0 : Option11->isChecked() ? 2 : 1;
}

// ------------------------------------------------------------------------------------------------------
// Picture
// ------------------------------------------------------------------------------------------------------

bool Form6::sizePicture()
{
    if (!pictureFits(Main.PicWidth, Main.Hpic))
        return false;
    const double w = Main.PicWidth * kUnitPx, h = Main.Hpic * kUnitPx;
    Picture1->setPictureSize(int(std::lround(w)), int(std::lround(h)));
    return !Picture1->image().isNull();
}

bool Form6::SampleFrame()
{
    Picture1->Cls();
    if (!sizePicture())
        return false;
    Picture1->Cls();
    const double H = Main.Hpic, W = Main.PicWidth;
    Picture1->Scale(0, H, W, 0);
    VScroll1->setValue(0);
    if (!Check2->isChecked()) {
        const QColor grid = RGB(200, 200, 200);
        const int gMax = int(CInt(H)), eMax = int(CInt(W));
        for (int g = 0; g <= gMax; ++g)
            Picture1->Line(1, g, W - 1, g, grid);
        for (int e = 0; e <= eMax; ++e)
            Picture1->Line(e + 1, 1, e + 1, H, grid);
        for (int e = 0; e <= eMax; ++e) {
            Picture1->CurrentX = e - 0.25;
            Picture1->CurrentY = 1;
            Picture1->Print(QString::number(e - 1));
        }
        for (int g = 0; g <= gMax; ++g) {
            Picture1->CurrentX = 0.5;
            Picture1->CurrentY = g + 0.5;
            Picture1->Print(QString::number(g - 1));
            Picture1->CurrentX = W - 1;
            Picture1->CurrentY = g + 0.5;
            Picture1->Print(QString::number(g - 5));
        }
        Picture1->Line(0, 5, W, 5, RGB(150, 150, 150));
        VScroll1->setValue(100);
        Picture1->CurrentX = 0.1;
        Picture1->CurrentY = H;
        Picture1->Print(QStringLiteral("Alfa"));
        Picture1->CurrentX = W - 2;
        Picture1->CurrentY = H;
        Picture1->Print(QStringLiteral("dAlfa"));
    }
    HScroll1_Change();
    VScroll1_Change();
    return true;
}

void Form6::HScroll1_Change()
{
    const int w1 = Picture1->width(), w3 = Picture3->width();
    Picture1->move(int((w1 - w3) * (-HScroll1->value()) / 100.0), Picture1->y());
    Picture1->update();
}

void Form6::VScroll1_Change()
{
    const int h1 = Picture1->height(), h3 = Picture3->height();
    Picture1->move(Picture1->x(), int((h3 - h1 - 4) * VScroll1->value() / 100.0));
    Picture1->update();
}

void Form6::Picture1_MouseDown(int button, double x, double)
{
    const int n = Stat.NP1max;
    if (n < 1 || Stat.dTvyb.size() <= std::size_t(n) || Stat.ddT.size() <= std::size_t(n) ||
        Stat.ParVyb.rows() <= std::size_t(n) || Npar < 0 || Npar > 10 || plotMT_ == 0) {
        msg(QStringLiteral("Не могу найти эту точку"));
        return;
    }
    const double t = (x - 1) * plotMT_ * 365.25;
    int k = 1;
    for (int j = 1; j < n; ++j)
        if (t >= (Stat.dTvyb[std::size_t(j)] + Stat.dTvyb[std::size_t(j + 1)]) / 2)
            k = j + 1;
    const std::size_t kk = std::size_t(k);
    const double xk = (Stat.dTvyb[kk] + Stat.ddT[kk] / 2) / 365.25 / plotMT_ + 1;
    Picture1->Line(xk, Main.Hpic, xk, 0, RGB(255, 0, 0));
    const double value = Stat.ParVyb(kk, std::size_t(Npar));
    if (button == 1) {
        Text15->setText(QString::number(k));
        Text17->setText(NumTextQ(value));
        JDToDate(Main.JD0 + Stat.dTvyb[kk]);
        Text9->setText(NumTextQ(Main.God));
        Text8->setText(NumTextQ(Main.Mes));
        Text6->setText(NumTextQ(Main.Den));
        Text34->setText(NumTextQ(Main.God));
        Text33->setText(NumTextQ(Main.Mes));
        Text32->setText(NumTextQ(Main.Den));
        JDToDate(Main.JD0 + Stat.dTvyb[kk] + Stat.ddT[kk]);
        Text38->setText(NumTextQ(Main.God));
    } else if (button == 2) {
        Text16->setText(QString::number(k));
        Text18->setText(NumTextQ(value));
        JDToDate(Main.JD0 + Stat.dTvyb[kk]);
        Text22->setText(NumTextQ(Main.God));
        Text21->setText(NumTextQ(Main.Mes));
        Text20->setText(NumTextQ(Main.Den));
    }
}

void Form6::Command7_Click()
{
    if (refusedWhileBusy())
        return;
    // The name becomes a file of the folder \Risunki: it needs a visible character and may not lead out of
    // the folder. Nothing is written for a name refused.
    const QString name = Text26->text();
    if (name.trimmed().isEmpty()) {
        msg(QStringLiteral("Задайте имя файла рисунка"));
        return;
    }
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral(".."))) {
        msg(QStringLiteral("В имени файла рисунка не может быть знаков / \\ и .."));
        return;
    }
    const QString relative = QStringLiteral("Risunki/") + name + QStringLiteral(".bmp");
    const QString path = ProgramPath(relative);
    if (!Picture1->SavePicture(path))
        msg(SaveFailureText(path, ShownPath(path)));
}

// ------------------------------------------------------------------------------------------------------
// Loading
// ------------------------------------------------------------------------------------------------------

// The state of one load, passed from step to step.
struct Form6::LoadRun {
    int16_t p = 0, e = 0;  // plan and experiment
    std::string path;      // the sample file below the program's folder
    int16_t kind = 0;      // the kodSample it gives: 3 a simulator's, 4 a model's, 5 dated element points
    SampleView view;
    SampleFile file;
    int n = 0;             // points read
    bool asText = false;   // listed as text instead of plotted
};

bool Form6::LoadSample()
{
    LoadRun l;
    if (!readLoadBoxes(l))
        return false;
    chooseSampleFile(l);
    if (!readSample(l))
        return false;
    keepSample(l);
    ApplySampleView(l.view);
    findValueRange(l.n);
    showSampleRange(l);
    if (!Check3->isChecked()) {
        const PictureChoice picture = newSamplePicture(l);
        if (picture == PictureChoice::Failed)
            return false;
        if (picture == PictureChoice::Declined)
            return true;  // loaded, not drawn
    }
    if (!showSample(l))
        return false;
    if (l.asText) {
        Picture1->CurrentX = 0.1;
        Picture1->CurrentY = Main.Hpic - 1;
        Picture1->Print(listing_);
    }
    if (Option17->isChecked())
        Text4->setText(QStringLiteral("1"));
    return true;
}

// The plan, the experiment, the scale and the colour. False when a box is wrong (its message shown): the
// colour, a count from 0 to 13 as the fit reads it, with that range under the wrong-data message.
bool Form6::readLoadBoxes(LoadRun& l)
{
    int16_t ncol = 0;
    double mt = 0, mp = 0;
    if (!readPlan(Text28, l.p) || !readExperiment(Text10, l.e))
        return false;
    if (!parseNum(Text1, mt) || !parseNum(Text2, mp)) {
        msg(QStringLiteral("Задайте правильно данные"));
        return false;
    }
    if (!ReadWhole(Text31->text(), ncol, kColourBox.named(u"Задайте правильно данные\nномер цвета"), kTitle))
        return false;
    Main.MT = mt;
    Main.MP = mp;
    Ncol = ncol;
    kodSample = 0;
    return true;
}

// The file of the chosen source, body and parameter, and what the window shows differently from it.
void Form6::chooseSampleFile(LoadRun& l)
{
    const int16_t p = l.p, e = l.e;
    Main.DirImit = "\\Dox\\Plan" + std::to_string(p);
    if (Option14->isChecked())
        Main.DirImit = "\\JPL";
    if (Option13->isChecked())
        Main.DirImit = "\\NEW";
    const int b = checkedBody();
    NplVyb = b;
    Npar = int16_t(checkedParameter());

    if (Option8->isChecked()) {
        l.path = "\\Plan" + std::to_string(p) + "\\Txt" + std::to_string(b) + "\\Orvane" + std::to_string(b) + "Ras" +
                 std::to_string(e) + ".txt";
        l.kind = 4;
    } else if (Option17->isChecked()) {
        l.path = "\\Dox\\Plan" + std::to_string(p) + "\\Orvane" + std::to_string(b) + "Nab.txt";
        l.kind = 5;
    } else {
        l.path = Main.DirImit + "\\Orvane" + std::to_string(b) + "Nab.txt";
        l.kind = 3;
    }

    SampleView& view = l.view;
    if (Check1->isChecked() && (Npar == 1 || Npar == 2 || Npar == 7))
        view.fixAlfaColumn = Npar;
    if (Npar == 6 && b == 11)
        view.moonW0From = Check11->isChecked() ? 9 : Check10->isChecked() ? 8 : 0;
    view.clearIntervals = (b == 11 && (Npar == 1 || Npar == 2)) || Npar == 7;
}

// The file read into the shared sample. False when it cannot be opened or read, or holds more points than a
// sample holds: then no part of it becomes the sample (a record cut in its middle would leave the records
// before it), nor does the sample loaded before stay in its place (it is of another file than the one chosen
// now): the sample holds no point, and the message, the boxes of the sample's range and the emptied picture
// say so.
bool Form6::readSample(LoadRun& l)
{
    const SampleRead read = ReadSampleFile(l.path, l.kind == 5, l.file);
    const QString readError = QStringLiteral("Ошибка чтения данных из файла\n") + qs(l.path);
    QString refusal;
    if (read == SampleRead::CannotOpen)
        refusal = cannotFind(l.path);
    else if (read == SampleRead::CutLine)
        refusal = readError + QStringLiteral("\nпоследняя строка файла оборвана: в ней нет конца строки");
    else if (read != SampleRead::Ok)
        refusal = readError;
    else if (l.file.records.size() > kMaxSamplePoints)
        refusal = QStringLiteral("У Вас в файле ") + QString::number(l.file.records.size()) +
                  QStringLiteral(" записей. Это больше допустимых\n") +
                  QString::number(kMaxSamplePoints) + QStringLiteral(" записей. Надо переделать эксперимент увеличив NC0\n") +
                  QStringLiteral("т.е. количество шагов для вывода данных в файл");
    if (!refusal.isEmpty()) {
        l.file = SampleFile{};
        EmptySample();
        Text3->setText(QStringLiteral("0"));
        Text16->setText(QStringLiteral("0"));
        Picture1->Cls();
        msg(refusal + u'\n' + kNoPoints);
        return false;
    }
    Main.PathNab = l.path;
    FillSampleArrays(l.file, l.view);
    l.n = Stat.NP1max;
    l.asText = Check2->isChecked();
    return true;
}

// The listing (when the sample is listed as text), the kind of sample and the file behind it kept.
void Form6::keepSample(const LoadRun& l)
{
    listing_ = l.asText ? sampleListing(l.file, l.n) : QString();
    kodSample = l.kind;
    LoadedSample() = {l.file, l.path, l.view};
}

// The sample as text: the title, the count and JD0, then one line per point (the point Nscr between dashes).
QString Form6::sampleListing(const SampleFile& file, int n) const
{
    QString listing = qs(Main.TxtArr[3]) + "\n" + NumTextQ(file.planned) + "         " + NumTextQ(Main.JD0) + "\n";
    const QString dashes = QStringLiteral("---------------------");
    for (int i = 1; i <= n; ++i) {
        const std::size_t k = std::size_t(i);
        if (i == Main.Nscr)
            listing += dashes + "\n";
        JDToDate(Main.JD0 + Stat.dTvyb[k]);
        QString line = (i <= 9 ? QStringLiteral("  ") : QString()) + QString::number(i);
        line += "   IG= " + FixedTextQ(Main.God, 0);
        line += "    dT= " + FixedTextQ(Stat.dTvyb[k], 2);
        line += "    ddT= " + FixedTextQ(Stat.ddT[k], 2);
        line += "    Ves= " + FixedTextQ(Stat.ParVyb(k, 10), 4);
        line += "    AlfaP  = " + FixedTextQ(Stat.ParVyb(k, 1), 2);
        line += "    AlfaU  = " + FixedTextQ(Stat.ParVyb(k, 2), 2);
        line += "    Betta  = " + FixedTextQ(Stat.ParVyb(k, 3), 5);
        line += "    Eks  = " + FixedTextQ(Stat.ParVyb(k, 4), 9);
        line += "    Rsr  = " + FixedTextQ(Stat.ParVyb(k, 5), 7);
        line += "    W0  = " + FixedTextQ(Stat.ParVyb(k, 6), 5);
        line += "    AlfaL0  = " + FixedTextQ(Stat.ParVyb(k, 7), 3);
        line += "    dP11  = " + FixedTextQ(Stat.ParVyb(k, 8), 6);
        line += "    dU11  = " + FixedTextQ(Stat.ParVyb(k, 9), 6);
        listing += line + "\n";
        if (i == Main.Nscr)
            listing += dashes + "\n";
    }
    return listing;
}

// Ymin..Ymax of the column over points 1..n.
void Form6::findValueRange(int n)
{
    Ymax = -1000000;
    Ymin = 1e12;
    for (int i = 1; i <= n; ++i) {
        const double v = Stat.ParVyb(std::size_t(i), std::size_t(Npar));
        Ymax = std::max(Ymax, v);
        Ymin = std::min(Ymin, v);
    }
}

namespace {

// A scale that divides nothing (0, or so small that a value over it has no size), a negative one (which
// turns the plot out of its picture) or a colour number outside the table is a typed setting that is
// wrong, not a file that cannot be read.
const QString kWrongData = QStringLiteral("Задайте правильно данные");
bool usableScale(double scale)
{
    return std::isnormal(scale) && scale > 0;
}

// x rounded up to two significant digits (x > 0).
double upTo2Digits(double x)
{
    if (!(x > 0) || !std::isfinite(x))
        return x;
    const double unit = std::pow(10.0, std::floor(std::log10(x)) - 1);
    return std::ceil(x / unit * (1 - 1e-12)) * unit;
}

}  // namespace

// The plot of the sample at the scales mt, mp (years and units per picture unit): the scales it is drawn at
// and the picture's size in units, span / mt + 2 by Fix(values / mp) + 3. A sample whose picture would be
// smaller than the plot area is spread over it: the years it spans across the area's width, its values over
// the area's height.
Form6::PlotLayout Form6::plotLayout(double span, double mt, double mp) const
{
    const double areaW = Picture3->width() / kUnitPx, areaH = (Picture3->height() - 4) / kUnitPx;
    PlotLayout p{mt, mp, 0, 0};
    if (mt > 0 && span > 0 && span / mt + 2 < areaW)
        p.mt = span / (areaW - 2);
    if (mp > 0 && Ymax > Ymin && Fix(Ymax / mp - Ymin / mp) + 3 < areaH)
        p.mp = (Ymax - Ymin) / (areaH - 3);
    p.height = Fix(Ymax / p.mp - Ymin / p.mp) + 3;
    p.width = span / p.mt + 2;
    return p;
}

// The refusal of a plot that cannot be drawn at the scales of the boxes: the box (or boxes) to change, with
// the least scale that makes it fit while the other box keeps its scale (each side at most the square of the
// largest picture when neither box alone can make it fit).
QString Form6::scaleRefusal(double span) const
{
    const double range = Ymax - Ymin;
    const PlotLayout typed = plotLayout(span, Main.MT, Main.MP);
    // The narrowest and the lowest picture: the scales that spread the sample over the plot area.
    const PlotLayout least = plotLayout(span, 1e300, 1e300);
    const double side = kMaxPictureSide / kUnitPx - 1, area = kMaxPicturePixels / (kUnitPx * kUnitPx) * 0.99;
    auto mpFor = [&](double height) { return upTo2Digits(range / (height - 3)); };
    auto mtFor = [&](double width) { return upTo2Digits(span / (width - 2)); };
    const QString mt = QStringLiteral("MX1, лет/см"), mp = QStringLiteral("MP, ед./см");
    auto atLeast = [](const QString& box, double v) { return box + QStringLiteral(" не меньше ") + NumTextQ(v); };
    const bool byMP = pictureFits(typed.width, least.height), byMT = pictureFits(least.width, typed.height);
    const QString both = mt + " = " + Text1->text() + ", " + mp + " = " + Text2->text();
    QString at, fix;
    if (byMP && byMT) {
        at = both;
        fix = atLeast(mp, mpFor(std::min(side, area / typed.width))) + QStringLiteral(" или ") +
              atLeast(mt, mtFor(std::min(side, area / typed.height)));
    } else if (byMP) {
        at = mp + " = " + Text2->text();
        fix = atLeast(mp, mpFor(std::min(side, area / typed.width)));
    } else if (byMT) {
        at = mt + " = " + Text1->text();
        fix = atLeast(mt, mtFor(std::min(side, area / typed.height)));
    } else {
        at = both;
        const double square = std::min(side, std::sqrt(area));
        fix = atLeast(mt, mtFor(square)) + QStringLiteral(" и ") + atLeast(mp, mpFor(square));
    }
    return QStringLiteral("График выборки в масштабе ") + at + QStringLiteral(" не помещается в рисунок: задайте ") +
           fix;
}

// A new picture sized for the sample (a plot, or the listing), after asking whether a large one is
// wanted. Failed when a scale is wrong, the sample is empty or the picture cannot be made at the scales of
// the boxes (its message shown, naming the box to change).
Form6::PictureChoice Form6::newSamplePicture(const LoadRun& l)
{
    const int n = l.n;
    if (!l.asText) {
        if (!usableScale(Main.MP) || !usableScale(Main.MT)) {
            msg(kWrongData);
            return PictureChoice::Failed;
        }
        if (n < 1) {
            msg(QStringLiteral("Файл ") + qs(l.path) + QStringLiteral(" прочитан\n") + kNoPoints);
            return PictureChoice::Failed;
        }
        const double span = (Stat.ddT[std::size_t(n)] + Stat.dTvyb[std::size_t(n)]) / 365.25;
        const PlotLayout p = plotLayout(span, Main.MT, Main.MP);
        if (!pictureFits(p.width, p.height)) {
            Picture1->Cls();  // no picture of another sample beside this sample's boxes
            msg(scaleRefusal(span));
            return PictureChoice::Failed;
        }
        boxMT_ = Main.MT;
        boxMP_ = Main.MP;
        plotMT_ = p.mt;
        plotMP_ = p.mp;
        Main.Hpic = p.height;
        Main.PicWidth = p.width;
    } else {
        const double h = n / 2.0 + 20, w = 52;
        if (!pictureFits(w, h)) {
            msg(QStringLiteral("Список выборки из ") + QString::number(n) +
                QStringLiteral(" точек не помещается в рисунок: снимите отметку \"") + Check2->text() + u'"');
            return PictureChoice::Failed;
        }
        Main.Hpic = h;
        Main.PicWidth = w;
    }
    if (Main.PicWidth * Main.Hpic >= 3000 &&
        MsgBox(QStringLiteral("Вы действительно хотите\nтакой большой график.\nЕсли Да, то придется подождать"),
               kTitle, MsgButtons::YesNo) == MsgAnswer::No)
        return PictureChoice::Declined;
    if (!SampleFrame()) {
        // The size was checked above: only a picture the system cannot make (no memory) comes here.
        msg(QStringLiteral("Не могу построить график: не хватает памяти"));
        return PictureChoice::Failed;
    }
    return PictureChoice::Drawn;
}

// The sample's range in the boxes (points, values, dates), whether it is drawn or not.
void Form6::showSampleRange(const LoadRun& l)
{
    const int n = l.n;
    if (n < 1) {
        Text3->setText(QStringLiteral("0"));
        Text16->setText(QStringLiteral("0"));
        return;
    }
    const std::size_t N = std::size_t(n);
    Text15->setText(QStringLiteral("1"));
    Text17->setText(NumTextQ(Stat.ParVyb(1, std::size_t(Npar))));
    Text3->setText(QString::number(n));
    Text16->setText(QString::number(n));
    Text18->setText(NumTextQ(Stat.ParVyb(N, std::size_t(Npar))));
    JDToDate(Main.JD0 + Stat.dTvyb[1]);
    Text9->setText(NumTextQ(Main.God));
    Text8->setText(NumTextQ(Main.Mes));
    Text6->setText(NumTextQ(Main.Den));
    JDToDate(Main.JD0 + Stat.dTvyb[N]);
    Text22->setText(NumTextQ(Main.God));
    Text21->setText(NumTextQ(Main.Mes));
    Text20->setText(NumTextQ(Main.Den));
}

// The plot of the sample, unless it is listed. False when a scale or the colour is wrong (its message
// shown).
bool Form6::showSample(const LoadRun& l)
{
    const int n = l.n;
    if (n < 1 || l.asText)
        return true;
    JDToDate(Main.JD0);
    const int y0 = Main.God;
    JDToDate(Main.JD0 + Stat.dTvyb[std::size_t(n)]);
    const int y1 = Main.God;
    double mt = Main.MT, mp = Main.MP;
    plotScale(mt, mp);
    if (Ncol < 0 || Ncol > 13 || !usableScale(mt) || !usableScale(mp)) {
        msg(kWrongData);
        return false;
    }
    drawSample(l.p, y0, y1, mt, mp);
    return true;
}

// The scale to draw at for the scale of the boxes: the picture's own while the boxes hold the scale it was
// made from, else the boxes'.
void Form6::plotScale(double& mt, double& mp) const
{
    if (mt == boxMT_ && mp == boxMP_) {
        mt = plotMT_;
        mp = plotMP_;
    }
}

void Form6::drawSample(int plan, int y0, int y1, double mt, double mp)
{
    const int n = Stat.NP1max;
    const std::size_t N = std::size_t(n);
    const double W = Main.PicWidth, H = Main.Hpic;
    auto printAt = [this](double x, double y, const QString& text) {
        Picture1->CurrentX = x;
        Picture1->CurrentY = y;
        Picture1->Print(text);
    };
    printAt(W / 2, H, QStringLiteral("Plan") + QString::number(plan));
    printAt(2, 0.5, QString::number(y0));
    // The scale of a spread plot, in the bottom row between the years (the top rows hold the fit's texts).
    if (mt != Main.MT || mp != Main.MP)
        printAt(4, 0.5, QStringLiteral("масштаб графика:  MX1= ") + NumTextQ(RoundSignificant(mt, 4)) +
                                QStringLiteral(" лет/см,  MP= ") + NumTextQ(RoundSignificant(mp, 4)) +
                                QStringLiteral(" ед./см"));
    printAt((Stat.ddT[N] + Stat.dTvyb[N]) / 365.25 / mt - 2, 0.5,
            NumTextQ(y1 + Fix(Stat.ddT[N] / 365.25)));
    printAt(1.1, 8, QStringLiteral("Ymax=  ") + NumTextQ(Ymax));
    printAt(1.1, 7.5, QStringLiteral("Ymin=  ") + NumTextQ(Ymin));
    auto xOf = [mt](std::size_t i) { return (Stat.dTvyb[i] + Stat.ddT[i] / 2) / 365.25 / mt + 1; };
    Picture1->Line(xOf(1), H, xOf(1), 0, RGB(255, 0, 0));
    Picture1->Line(xOf(N), H, xOf(N), 0, RGB(255, 0, 0));
    const QColor c = bodyColour(Ncol);
    for (std::size_t i = 1; i <= N; ++i)
        Picture1->Circle(xOf(i), (Stat.ParVyb(i, std::size_t(Npar)) - Ymin) / mp + 1, 0.06, c);
}

// ------------------------------------------------------------------------------------------------------
// Editing
// ------------------------------------------------------------------------------------------------------

bool Form6::editAllowed(bool add)
{
    if (kodSample != 3 && kodSample != 4 && kodSample != 5) {
        msg(QStringLiteral("У Вас не загружены первичные данные"));
        return false;
    }
    if (kodSample == 5 && (Npar == 7 || (NplVyb == 11 && (Npar == 1 || Npar == 2)) ||
                           (Npar == 6 && (Check10->isChecked() || Check11->isChecked())))) {
        msg((add ? QStringLiteral("ДОБАВИТЬ ТОЧКУ можно только если при загрузке")
                 : QStringLiteral("УДАЛИТЬ ТОЧКУ можно только если при загрузке")) +
            QStringLiteral("\n          не был отмечен параметр AlfaL0\n") +
            QStringLiteral("         а для Луны еще и AlfaP или AlfaU\n") +
            QStringLiteral("     или W* и один из чекбоксов dP11 или dU11"));
        return false;
    }
    // The file is rewritten from the copy loaded: refused before any question while the file holds
    // something else (a newer run's records), which the rewrite would drop (rewriteSample checks it again).
    if (const QString changed = LoadedSample().file.stamp.changedText(); !changed.isEmpty()) {
        msg(changed);
        return false;
    }
    return true;
}

// Writes the edited file kept in LoadedSample() over the file it was loaded from: false (with the message)
// when that file changed since it was loaded or cannot be written.
bool Form6::rewriteSample()
{
    LoadedSampleFile& loaded = LoadedSample();
    const QString shown = qs(loaded.path);
    switch (WriteSampleFile(loaded.path, loaded.file)) {
    case SampleWrite::Written:
        return true;
    case SampleWrite::Changed:
        msg(loaded.file.stamp.changedText());
        return false;
    case SampleWrite::Failed:
        break;
    }
    msg(SaveFailureText(ProgramPath(shown), shown, QStringLiteral("Ошибка записи данных в файл\n") + shown));
    return false;
}

void Form6::Command1_Click()
{
    if (refusedWhileBusy() || !editAllowed(false))
        return;
    int16_t n = 0;
    SampleFile edited = LoadedSample().file;
    if (!ReadWhole(Text5->text(), n,
                   WholeBox{u"Задайте правильно номер удаляемой точки", 1,
                            int32_t(std::min<std::size_t>(edited.records.size(), 32767))},
                   kTitle))
        return;
    if (!DeleteSamplePoint(edited, n)) {
        msg(QStringLiteral("Ошибка вычислений"));
        return;
    }
    const SampleFile before = LoadedSample().file;
    LoadedSample().file = edited;
    if (!rewriteSample()) {
        LoadedSample().file = before;
        return;
    }
    Main.Nscr = n;
    FillSampleArrays(LoadedSample().file, LoadedSample().view);
    ApplySampleView(LoadedSample().view);
}

void Form6::Command2_Click()
{
    if (refusedWhileBusy() || !editAllowed(true))
        return;
    double v = 0, day = 0, endYear = 0;
    int32_t month = 0, year = 0;
    if (!kMonthBox.read(Text33->text(), month)) {
        msg(kMonthBox.refusal());
        return;
    }
    if (!ReadWhole(Text34->text(), year, kYearBox, kTitle))
        return;
    if (!parseNum(Text30, v) || !parseNum(Text32, day) || !parseNum(Text38, endYear)) {
        msg(QStringLiteral("Ошибка вычислений"));
        return;
    }
    Main.ErrDate = 0;
    const double jd = DateToJD(day, month, year);
    if (Main.ErrDate == 1)
        return;
    const double interval = (endYear - year) * 365.25;
    // The point as the file stores it (whole hundredths of a day, the column's scale): a value too large for
    // that is refused before anything is written.
    const double stored[] = {ScaledInt(jd, 100), ScaledInt(interval, 100), ScaledInt(v, ColumnScale(checkedParameter()))};
    if (!std::all_of(std::begin(stored), std::end(stored), [](double x) { return std::isfinite(x); })) {
        msg(QStringLiteral("Ошибка вычислений"));
        return;
    }
    Npar = int16_t(checkedParameter());
    SampleFile edited = LoadedSample().file;
    const std::vector<int> same = SamePointsAt(edited, jd);
    int point = 0;
    if (!same.empty()) {
        bool replaced = false;
        for (int i : same)
            if (MsgBox(QStringLiteral("Точка № ") + QString::number(i) + QStringLiteral(" с такой датой уже есть\n") +
                           QStringLiteral("Заменить отмеченный параметр в этой точке?\n"),
                       kTitle, MsgButtons::YesNo) == MsgAnswer::Yes) {
                ReplaceInSamplePoint(edited, i, Npar, v, interval);
                replaced = true;
            }
        if (!replaced)
            return;
    } else {
        point = InsertSamplePoint(edited, jd, Npar, v, interval);
    }
    const SampleFile before = LoadedSample().file;
    LoadedSample().file = edited;
    if (!rewriteSample()) {
        LoadedSample().file = before;
        return;
    }
    if (point != 0)
        Main.Nscr = int16_t(point);
    FillSampleArrays(LoadedSample().file, LoadedSample().view);
    ApplySampleView(LoadedSample().view);
}

void Form6::Command3_Click()
{
    if (refusedWhileBusy())
        return;
    forms.unload<Form6>();
}

// ------------------------------------------------------------------------------------------------------
// Trend fit and group-size search
// ------------------------------------------------------------------------------------------------------

// The state of one trend fit, passed from step to step: what the boxes say, the scale of the picture and
// the range of group sizes.
struct Form6::FitRun {
    int32_t nBox = 0, i1 = 0, i2 = 0, y0 = 0;
    double mx2 = 0, ig = 0;
    double jdOrigin = 0;  // 1 January of the origin year y0
    double factor = 1;    // display units per unit of the column
    bool hasUnit = true;  // the column has a unit (and so a drift)
    double mt = 0, mp = 0, mdp = 0;
    TrendDegree degree = TrendDegree::Const;
    bool search = false;  // every group size from 1 on
    int32_t s1 = 0;
    int smax = 0;
    int16_t plan = 0, experiment = 0;  // where the drift fitted is stored (storeFittedDrift)
    std::vector<double> value, weight;  // the column and the weights of every point
    TrendInput in;
};

bool Form6::FitSample()
{
    FitRun f;
    if (!readFitBoxes(f))
        return false;
    if (Check8->isChecked() && !makeTestSample(f))
        return false;
    showFitUnit(f);
    if (!readFitScales(f) || !checkFitRange(f) || !readGroupSizes(f))
        return false;
    prepareTrendInput(f);
    if (!fitEveryGroupSize(f))
        return false;
    if (f.search && !showGroupSizeSearch(f))
        return false;
    return storeFittedDrift(f);
}

void Form6::printAt(double x, double y, const QString& text)
{
    Picture1->CurrentX = x;
    Picture1->CurrentY = y;
    Picture1->Print(text);
}

// The range of points, the colour, the scale of the search picture, the year IG and the origin year, with
// its Julian date. False when a box is wrong (its message shown) or the date routine refused the year.
// The points are read against the sample they pick from, so the range a refusal states is the range that is
// applied: the sample in memory, or with "Теста" the test sample of Text3's points (at most 32000) that the
// fit makes; the end point from the start point on.
bool Form6::readFitBoxes(FitRun& f)
{
    int16_t nBox = 0, i1 = 0, i2 = 0, ncol = 0;
    const bool test = Check8->isChecked();
    // A sample with no point (none loaded, or its file could not be read) leaves nothing to fit, whatever
    // the boxes say.
    if (!test && Stat.NP1max < 1) {
        msg(kFitFailed + u'\n' + kNoPoints + QStringLiteral(": загрузите выборку (\"%1\")").arg(Command6->text()),
            kFitTitle);
        return false;
    }
    const int loaded = int(std::min<int32_t>(Stat.NP1max, 32767));
    const int32_t most = test ? int32_t(kMaxSamplePoints) : loaded;
    if (!ReadWhole(Text3->text(), nBox, WholeBox{u"Задайте правильно число точек в выборке", 1, most}, kFitTitle))
        return false;
    const int last = test ? int(nBox) : loaded;
    if (!ReadWhole(Text15->text(), i1, WholeBox{u"Задайте правильно номер начальной точки", 1, last}, kFitTitle) ||
        !ReadWhole(Text16->text(), i2, WholeBox{u"Задайте правильно номер конечной точки", i1, last}, kFitTitle) ||
        !ReadWhole(Text31->text(), ncol, kColourBox, kFitTitle))
        return false;
    f.nBox = nBox;
    f.i1 = i1;
    f.i2 = i2;
    if (!parseNum(Text29, f.mx2) || !parseNum(Text19, f.ig))
        return fitFailed();
    if (!ReadWhole(Text23->text(), f.y0, kYearBox.named(u"Задайте правильно год для k0"), kFitTitle))
        return false;
    // The drift of a column with a unit is stored for the plan's experiment (a column of the drift table):
    // its boxes are read before anything is drawn.
    if (!test && Npar >= 1 && Npar <= 6 &&
        (!ReadWhole(Text28->text(), f.plan, kPlanBox, kFitTitle) ||
         (f.plan > 0 && !ReadWhole(Text10->text(), f.experiment, kDriftExperimentBox, kFitTitle))))
        return false;
    Ncol = ncol;
    Main.ErrDate = 0;
    f.jdOrigin = DateToJD(1.5, 1, f.y0);
    return Main.ErrDate != 1;  // on 1 the date routine has shown its message
}

// Test data: nBox points over 25 centuries on the curve k0 + k1 T + k2 T^2 with a noise of amplitude k3,
// in column 7, plotted on a new picture.
bool Form6::makeTestSample(FitRun& f)
{
    double k[4];
    if (!parseNum(Text37, k[0]) || !parseNum(Text36, k[1]) ||
        !parseNum(Text35, k[2]) || !parseNum(Text14, k[3]))
        return fitFailed();
    kodSample = 6;
    Npar = 7;
    Main.JD0 = 1721058.0;
    f.jdOrigin = 1721058.0;
    f.y0 = 0;
    Text23->setText(QStringLiteral("0"));
    const std::size_t n = std::size_t(f.nBox);
    Stat.NP1max = f.nBox;
    Stat.dTvyb.assign(n + 1, 0.0);
    Stat.ddT.assign(n + 1, 0.0);
    Stat.ParVyb.redim(n + 1, 11);
    Ymax = 0;
    Ymin = 1e6;
    for (std::size_t i = 1; i <= n; ++i) {
        const double dT = (double(i) * 36525) / double(n) * 25;
        const double T = dT / 36525;
        const double v = k[0] + k[1] * T + k[2] * T * T + k[3] * (TestRnd() - 0.5);
        Stat.dTvyb[i] = dT;
        Stat.ParVyb(i, 7) = v;
        Ymax = std::max(Ymax, v);
        Ymin = std::min(Ymin, v);
    }
    Main.Hpic = 13;
    Main.PicWidth = 29.5;
    if (!SampleFrame())
        return fitFailed();
    Picture1->CurrentX = 1.1;
    Picture1->CurrentY = 8;
    Picture1->Print(QStringLiteral("Ymax=  ") + NumTextQ(Ymax));
    Picture1->CurrentX = 1.1;
    Picture1->CurrentY = 7.5;
    Picture1->Print(QStringLiteral("Ymin=  ") + NumTextQ(Ymin));
    Main.MT = 100;
    Text1->setText(QStringLiteral("100"));
    Main.MP = (Ymax - Ymin) / 10;
    Text2->setText(NumTextQ(Main.MP));
    boxMT_ = plotMT_ = Main.MT;
    boxMP_ = plotMP_ = Main.MP;
    Text17->setText(NumTextQ(Stat.ParVyb(1, 7)));
    Text18->setText(NumTextQ(Stat.ParVyb(n, 7)));
    if (Main.MP != 0)
        for (std::size_t i = 1; i <= n; ++i)
            Picture1->Circle(Stat.dTvyb[i] / 365.25 / Main.MT + 1, (Stat.ParVyb(i, 7) - Ymin) / Main.MP + 1, 0.08,
                             RGB(255, 0, 0));
    return true;
}

// The unit of the column (its label and the factor to display units); the fitted coefficients cleared.
void Form6::showFitUnit(FitRun& f)
{
    switch (Npar) {
    case 1:
    case 2:
    case 3:
        f.factor = 3600;
        Label20->setText(QStringLiteral("угл.сек."));
        break;
    case 4:
        f.factor = 1e6;
        Label20->setText(QStringLiteral("* 10^6"));
        break;
    case 5:
        f.factor = 1e6;
        Label20->setText(QStringLiteral("км"));
        break;
    case 6:
        Label20->setText(QStringLiteral("рад/век"));
        break;
    case 7:
        Label20->setText(QStringLiteral("град"));
        break;
    default:
        f.hasUnit = false;
        break;
    }
    Text11->setText(QStringLiteral("0"));
    Text12->setText(QStringLiteral("0"));
    Text13->setText(QStringLiteral("0"));
}

// The scales of the boxes, and the scale the picture is drawn at.
bool Form6::readFitScales(FitRun& f)
{
    if (!parseNum(Text1, f.mt) || !parseNum(Text2, f.mp) || !parseNum(Text7, f.mdp))
        return fitFailed();
    Main.MT = f.mt;
    Main.MP = f.mp;
    plotScale(f.mt, f.mp);
    return true;
}

// The group sizes to fit: the one in the box, or (search) every size from 1 to the largest that still
// leaves the degree's least number of groups.
bool Form6::readGroupSizes(FitRun& f)
{
    f.degree = TrendDegree(fitDegree());
    const int gmin = MinGroups(f.degree);
    const int n = f.i2 - f.i1 + 1;
    f.smax = int(Fix(double(n) / gmin));
    f.search = Check6->isChecked();
    if (f.search)
        Text4->setText(QStringLiteral("1"));
    int16_t s1 = 0;
    if (!ReadWhole(Text4->text(), s1, WholeBox{u"Задайте правильно число точек в группе", 1, 32767}, kFitTitle))
        return false;
    f.s1 = s1;
    if (!f.search)
        f.smax = f.s1;
    if (Fix(double(n) / f.s1) < gmin) {
        msg(QStringLiteral("Первичные данные должны быть\nразбиты минимум на ") + QString::number(gmin) +
                QStringLiteral(" группы"),
            kTitle);
        return false;
    }
    return true;
}

// The range of points lies within the sample in memory, the column is one of it, and the scales divide.
bool Form6::checkFitRange(const FitRun& f) const
{
    // The points picked lie within the sample (readFitBoxes).
    const int N = f.nBox;
    if (f.i1 < 1 || f.i2 > Stat.NP1max || N < 1 || N > Stat.NP1max || Stat.dTvyb.size() <= std::size_t(Stat.NP1max) ||
        Stat.ParVyb.rows() <= std::size_t(Stat.NP1max) || Npar < 0 || Npar > 10 || f.mt == 0 || f.mp == 0)
        return fitFailed();
    return true;
}

// What the fit reads: the column and the weights of the sample, its times, and the choices of the window.
void Form6::prepareTrendInput(FitRun& f) const
{
    const std::size_t rows = Stat.ParVyb.rows();
    f.value.resize(rows);
    f.weight.resize(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        f.value[i] = Stat.ParVyb(i, std::size_t(Npar));
        f.weight[i] = Stat.ParVyb(i, 10);
    }
    TrendInput& in = f.in;
    in.value = &f.value;
    in.dT = &Stat.dTvyb;
    in.ddT = &Stat.ddT;
    in.weight = &f.weight;
    in.jd0 = Main.JD0;
    in.jdOrigin = f.jdOrigin;
    in.first = f.i1;
    in.last = f.i2;
    in.degree = f.degree;
    in.doxRules = kodSample == 5;
    in.noHalfInterval = Npar == 7 || (NplVyb == 11 && (Npar == 1 || Npar == 2));
    in.unitWeights = Check4->isChecked();
    in.hasUnit = f.hasUnit;
    in.factor = f.factor;
    in.yearOrigin = f.y0;
    in.yearIG = f.ig;
}

// The fit for every group size of the range; a single size is drawn and shown, every size's drift kept
// for the search.
bool Form6::fitEveryGroupSize(FitRun& f)
{
    dAlfaP100Mn_.assign(std::size_t(std::max(f.smax, 0)) + 2, 0.0);
    dAlfaP100Sn_.assign(std::size_t(std::max(f.smax, 0)) + 2, 0.0);
    for (int s = f.s1; s <= f.smax; ++s) {
        f.in.groupSize = s;
        const TrendResult r = FitTrend(f.in);
        if (!r.ok)
            return fitFailed();
        Stat.VesMax = r.vesMax;
        Stat.VesSum = r.vesSum;
        Stat.Sigma = r.sigma;
        if (!f.search)
            drawGroupMeans(f, r);
        if (Check7->isChecked()) {
            printAt(1.9, 6.5, QStringLiteral("VesMax=  ") + shown6(r.vesMax));
            printAt(1.9, 6, QStringLiteral("VesSum=  ") + shown6(r.vesSum));
        }
        if (f.hasUnit && !f.search) {
            showFittedDrift(NumTextQ(r.drift), NumTextQ(r.driftErr), r.driftErr);
        }
        if (r.hasValueAtIG)
            Text39->setText(NumTextQ(r.valueAtIG));
        if (!f.search)
            showTrend(f, r);
        Text4->setText(QString::number(s));
        dAlfaP100Mn_[std::size_t(s)] = r.drift;
        dAlfaP100Sn_[std::size_t(s)] = r.driftErr;
    }
    return true;
}

// The group means as circles sized by their weights (with the weights as text on "+текст Ves").
void Form6::drawGroupMeans(const FitRun& f, const TrendResult& r)
{
    int g = 0;
    for (const TrendGroup& grp : r.groups) {
        ++g;
        Picture1->Circle(((f.jdOrigin - Main.JD0) / 365.25 + 100 * grp.t) / f.mt + 1, (grp.y - Ymin) / f.mp + 1,
                         0.5 * grp.w, RGB(1, 0, 0));
        if (Check7->isChecked())
            printAt(22, Main.Hpic - g / 2.0,
                    QStringLiteral("i=  ") + QString::number(g) + QStringLiteral("   Ves=  ") + shown6(grp.w));
    }
}

// The fitted curve with its band of two sigmas, its coefficients in the boxes and (on "+текст k(i)") as text.
void Form6::showTrend(const FitRun& f, const TrendResult& r)
{
    const double mt = f.mt, mp = f.mp;
    const std::size_t last = std::size_t(f.nBox);
    const QColor c = bodyColour(Ncol);
    // The 20-day steps of the curve from the first point to the end of the last interval, drawn
    // where they fall on the picture (steps off it draw nothing, so they are not walked).
    double dStart = Fix(Stat.dTvyb[1]);
    double dEnd = Fix(Stat.dTvyb[last] + Stat.ddT[last]);
    const double span1 = -365.25 * mt, span2 = (Main.PicWidth + 1) * 365.25 * mt;
    const double dLeft = std::min(span1, span2), dRight = std::max(span1, span2);
    if (dStart < dLeft)
        dStart += 20 * std::ceil((dLeft - dStart) / 20);
    dEnd = std::min(dEnd, dRight);
    for (double d = dStart; d <= dEnd; d += 20) {
        const double T = (d + Main.JD0 - f.jdOrigin) / 36525;
        const double F = r.k0 + r.k1 * T + r.k2 * T * T;
        const double x = d / 365.25 / mt + 1;
        Picture1->PSet(x, (F + 2 * r.sigma - Ymin) / mp + 1, c);
        Picture1->PSet(x, (F - Ymin) / mp + 1, c);
        Picture1->PSet(x, (F - 2 * r.sigma - Ymin) / mp + 1, c);
    }
    Text11->setText(NumTextQ(r.k0));
    Text12->setText(NumTextQ(r.k1));
    Text13->setText(NumTextQ(r.k2));
    if (Check9->isChecked()) {
        const double ty = f.degree == TrendDegree::Quadratic ? 2.3 : Main.Hpic - 0.5;
        printAt(8, ty, QStringLiteral("dY=  ") + withError(r.drift, r.driftErr) + QStringLiteral("    2*Sigma=  ") +
                           withError(r.driftErr, r.driftErr));
        printAt(8, ty - 0.7, QStringLiteral("Y=  ") + shown6(r.k0) + QStringLiteral("  +  ") + shown6(r.k1) +
                                 QStringLiteral(" *  X  +  ") + shown6(r.k2) + QStringLiteral(" *  X^2"));
    }
}

// The search over group sizes: the drifts of every size with their error band, the bands' steps, the
// chosen criterion's drift in the boxes.
bool Form6::showGroupSizeSearch(const FitRun& f)
{
    const int smax = f.smax;
    const double mdp = f.mdp, mx2 = f.mx2;
    const SearchResult sr = GroupSizeSearch(dAlfaP100Mn_, dAlfaP100Sn_, smax);
    Stat.NCP0 = int16_t(sr.ncp0);
    const QString minLine = QStringLiteral("минимальное при NCP0 = ") + QString::number(sr.ncp0) +
                            QStringLiteral("   dAlfaP100M = ") + withError(sr.minDrift, sr.minErr) +
                            QStringLiteral("   dAlfaP100S = ") + withError(sr.minErr, sr.minErr);
    if (!Check3->isChecked())
        dParRef = sr.minDrift;
    if (mdp == 0 || mx2 == 0)
        return fitFailed();
    auto yOf = [&](double v) { return (v - dParRef) / mdp + 5; };
    auto xOf = [&](double s) { return s / mx2 + 1; };
    for (int s = 2; s <= smax; ++s) {
        const double d0 = dAlfaP100Mn_[std::size_t(s - 1)], e0 = dAlfaP100Sn_[std::size_t(s - 1)];
        const double d1 = dAlfaP100Mn_[std::size_t(s)], e1 = dAlfaP100Sn_[std::size_t(s)];
        Picture1->Line(xOf(s - 1), yOf(d0 - e0), xOf(s), yOf(d1 - e1), RGB(0, 255, 0));
        Picture1->Line(xOf(s - 1), yOf(d0), xOf(s), yOf(d1), RGB(0, 0, 255));
        Picture1->Line(xOf(s - 1), yOf(d0 + e0), xOf(s), yOf(d1 + e1), RGB(255, 0, 0));
    }
    for (const BandStep& st : sr.steps) {
        Picture1->Line(st.from / mx2 + 1, yOf(st.hi), (st.s - 1) / mx2 + 1, yOf(st.hi), RGB(1, 0, 0));
        Picture1->Line(st.from / mx2 + 1, yOf(st.lo), (st.s - 1) / mx2 + 1, yOf(st.lo), RGB(1, 0, 0));
        printAt(st.s / mx2 + 0.5, st.raisedHi ? 12 : 11, QString::number(st.s));
    }
    Picture1->Line(1, yOf(sr.hi), xOf(smax), yOf(sr.hi), RGB(0, 0, 0));
    Picture1->Line(1, yOf(sr.lo), xOf(smax), yOf(sr.lo), RGB(0, 0, 0));
    const QString maxMinLine = QStringLiteral("максимин    dAlfaP100M = ") +
                               withError(sr.maxMinDrift, sr.maxMinErr) + QStringLiteral("   dAlfaP100S = ") +
                               withError(sr.maxMinErr, sr.maxMinErr);
    const QString meanLine = QStringLiteral("средние       dAlfaP100M = ") + withError(sr.meanDrift, sr.meanErr) +
                             QStringLiteral("   dAlfaP100S = ") + withError(sr.meanErr, sr.meanErr);
    if (Check9->isChecked()) {
        printAt(3, 2, minLine);
        printAt(6.9, 2.5, maxMinLine);
        printAt(6.9, 3, meanLine);
    }
    double d = sr.maxMinDrift, e = sr.maxMinErr;
    if (Option12->isChecked()) {
        d = sr.minDrift;
        e = sr.minErr;
    } else if (Option16->isChecked()) {
        d = sr.meanDrift;
        e = sr.meanErr;
    }
    showFittedDrift(RoundTextQ(d, 6), RoundTextQ(e, 6), e);
    return true;
}

// A fitted drift and its error shown in Text24 and Text27, painted to the digits the error warrants; the
// error is kept for the drift while Text24 holds the text given here (storeRasDrift).
void Form6::showFittedDrift(const QString& drift, const QString& driftErr, double error)
{
    Text24->setText(drift);
    Text27->setText(driftErr);
    ShowToError(Text24, error);
    ShowToError(Text27, error);
    fittedDrift_ = drift;
    fittedErr_ = error;
}

// `drift`, the number in Text24, stored as dRas100(b, k, e); with its error when it is the fitted drift as
// shown (a typed one has none).
void Form6::storeRasDrift(int b, int k, int e, double drift)
{
    const auto i = std::size_t(b), kk = std::size_t(k), ee = std::size_t(e);
    Stat.dRas100(i, kk, ee) = drift;
    Stat.dRas100Fit(i, kk, ee) = {drift, Text24->text() == fittedDrift_ && std::isfinite(fittedErr_) ? fittedErr_ : 0};
}

// The drift in the box stored as the body's and column's drift of the drift file in memory (and of the
// plan's experiment when a plan is given).
bool Form6::storeFittedDrift(const FitRun& f)
{
    if (Npar >= 1 && Npar <= 6) {
        double drift = 0;
        if (!parseNum(Text24, drift) || NplVyb < 1 || NplVyb > 11)
            return fitFailed();
        Stat.dNab100(std::size_t(NplVyb), std::size_t(Npar)) = drift;
        if (f.plan > 0)
            storeRasDrift(NplVyb, Npar, f.experiment, drift);
    }
    return true;
}

// ------------------------------------------------------------------------------------------------------
// Drift files
// ------------------------------------------------------------------------------------------------------

// Scrolls a drift listing just printed so that its row `row` shows (0: the column header, 1 the first row,
// printed at H - 1 - row / 2): the least scroll that brings the row 4 pixels above the container's bottom
// edge, so the title and the header stay in view whenever they fit in it together with the row.
void Form6::scrollDriftListing(int row)
{
    const double y = Main.Hpic - 1 - row / 2.0;
    const double rowBottom = Picture1->toPixel(0, y - Picture1->TextHeight(QStringLiteral("0"))).y();
    const double travel = Picture1->height() + 4 - Picture3->height();  // the picture's top at VScroll1 = 100
    const double up = rowBottom + 4 - Picture3->height();                 // how far the picture must move up
    VScroll1->setValue(travel > 0 && up > 0 ? std::clamp(int(std::ceil(up * 100 / travel)), 0, 100) : 0);
}

// The drift file just read (or looked for) as the one "Изменить смещение в файле" may rewrite, with its
// stamp; false (its message shown) when it was not read whole. A file that is not there may be written
// anew; a file that failed to read leaves nothing behind to write from, and the picture keeps no listing.
bool Form6::keepDriftFile(const std::string& path, DriftRead read, const FileStamp& stamp)
{
    flagDrift = read == DriftRead::ReadError ? 0 : 1;
    driftPathRead_ = path;
    driftStamp_ = read == DriftRead::Ok ? stamp : FileStamp::Of(ProgramPath(qs(path)));
    if (read == DriftRead::Ok)
        return true;
    Picture1->Cls();
    msg(read == DriftRead::CannotOpen ? cannotFind(path)
                                      : QStringLiteral("Ошибка чтения данных из файла\n") + qs(path));
    return false;
}

void Form6::Command4_Click()
{
    if (refusedWhileBusy())
        return;
    int16_t p = 0;
    if (!readPlan(Text28, p))
        return;
    const int b = checkedBody();
    NplVyb = b;
    Npar = int16_t(checkedParameter() == 10 ? 0 : checkedParameter());
    if (Option7->isChecked()) {
        const std::string folder = imitatorFolder();
        const std::string path = NabDriftPath(folder);
        Main.Hpic = 20;
        Main.PicWidth = 42;
        SampleFrame();
        kodSample = 1;
        NabDriftContent c;
        const DriftRead r = ReadNabDriftFile(folder, c);
        if (!keepDriftFile(path, r, c.stamp))
            return;
        const double H = Main.Hpic;
        // The rows start under the title, clear of the numbers of the frame's left axis.
        printAt(1.6, H - 0.5, qs(c.title));
        printAt(1.6, H - 1, qs(c.columns));
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            printAt(1.6, H - 1 - double(i + 1) / 2, qs(DriftRowText(c.rows[i], false)));
        scrollDriftListing(std::size_t(b) <= c.rows.size() ? b : 0);
        if (Npar != 7)
            Text25->setText(NumTextQ(Stat.dNab100(std::size_t(b), std::size_t(Npar))));
        return;
    }
    const std::string path = RasDriftPath(p, b);
    kodSample = 2;
    RasDriftContent c;
    const DriftRead r = ReadRasDriftFile(p, b, c);
    if (!keepDriftFile(path, r, c.stamp))
        return;
    int16_t e1 = 0;
    const bool e1Read = kDriftExperimentBox.read(Text10->text(), e1);
    {
        Main.Hpic = c.count / 2.0 + 10;
        Main.PicWidth = 42;
        SampleFrame();
        const double H = Main.Hpic;
        printAt(1.6, H - 0.5, qs(c.title));
        printAt(1.6, H - 1, qs(c.columns));
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            DriftRow row = c.rows[i];
            row.number = double(i + 1);
            printAt(1.5, H - 1 - double(i + 1) / 2, qs(DriftRowText(row, true)));
        }
        scrollDriftListing(e1Read && e1 >= 1 && std::size_t(e1) <= c.rows.size() ? e1 : 0);
    }
    if (!e1Read) {
        msg(kDriftExperimentBox.refusal());
        return;
    }
    if (Npar != 7)
        Text25->setText(NumTextQ(Stat.dRas100(std::size_t(b), std::size_t(Npar), std::size_t(e1))));
}

void Form6::Command5_Click()
{
    if (refusedWhileBusy())
        return;
    const QString badData = QStringLiteral("Задайте правильно данные");
    int16_t p = 0;
    if (!readPlan(Text28, p))
        return;
    const int b = checkedBody();
    const int npar = checkedParameter() == 10 ? 0 : checkedParameter();
    NplVyb = b;
    Npar = int16_t(npar);
    const bool model = Option8->isChecked();
    const std::string folder = imitatorFolder();
    const std::string path = model ? RasDriftPath(p, b) : NabDriftPath(folder);
    if (flagDrift != 1 || path != driftPathRead_) {
        msg(QStringLiteral("У Вас не были загружены данные из файла"));
        return;
    }
    if (Check12->isChecked() && model) {
        // The first experiment whose load or fit fails ends the pass with that one message; the drift file
        // is then not written, so it never holds a pass half done.
        busy_ = true;
        const int nplan = Stat.Nplan;
        bool failed = false;
        for (int e = 1; e <= nplan && !failed; ++e) {
            Text10->setText(QString::number(e));
            failed = !LoadSample() || (kodSample != 0 && !FitSample());
            DoEvents();
        }
        busy_ = false;
        NplVyb = b;
        Npar = int16_t(npar);
        if (failed)
            return;
    }
    // A drift too large for the drift file's whole number (millionths) is refused before it is stored or written.
    double x = 0;
    if (npar == 7 || !parseNum(Text24, x) || !std::isfinite(ScaledInt(x, 1e6))) {
        msg(badData);
        return;
    }
    int16_t e1 = 0;
    if (model && !ReadWhole(Text10->text(), e1, kDriftExperimentBox, kTitle))
        return;
    // The file is written from the drifts read from it: refused while it holds something else.
    if (const QString changed = driftStamp_.changedText(); !changed.isEmpty()) {
        msg(changed);
        return;
    }
    if (model)
        storeRasDrift(b, npar, e1, x);
    else
        Stat.dNab100(std::size_t(b), std::size_t(npar)) = x;
    if (!(model ? WriteRasDriftFile(p, b) : WriteNabDriftFile(folder))) {
        msg(SaveFailureText(ProgramPath(qs(path)), qs(path), QStringLiteral("Ошибка записи данных в файл\n") + qs(path)));
        return;
    }
    driftStamp_ = FileStamp::Of(ProgramPath(qs(path)));
}
