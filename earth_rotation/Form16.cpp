#include "earth_rotation/Form16.h"
#include "earth_rotation/Form17.h"
#include "earth_rotation/sky_views.h"
#include "observations/Form21.h"
#include "observations/Form22.h"

#include "core/calendar.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "platform/clock.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

constexpr int kWidth = 1362;
constexpr int kHeight = 720;
constexpr int kBox = 21;

// The observer of the default settings: Side on the Turkish coast, on the central line of the total eclipse
// of the default date (29 March 2006).
const char* const kDefaultObsL = "31,39";
const char* const kDefaultObsB = "36,77";

const QString kTitle = QStringLiteral("Orvane7.0");

// The captions of the ET - UT boxes (Text14, Text15), which their refusal names.
QString EtCaption(int et) { return QStringLiteral("ET%1- UT, мин").arg(et); }

QString indexed(const char* name, int i) { return QString::fromLatin1(name) + u'(' + QString::number(i) + u')'; }

QString S(const std::string& s) { return QString::fromStdString(s); }

// The refusal of a setting that is not a number: two lines, the first kept in the shared text buffer.
void RefuseSettings()
{
    Main.TxtBuf = "Введите правильно данные\n";
    MsgBox(QStringLiteral("Введите правильно данные\n(целая часть числа отделяется запятой)"), kTitle);
}

// The year box of the date (Text4): a whole number, refused under the first line of the wrong-data message.
constexpr WholeBox kYear = kYearBox.named(u"Введите правильно данные\nгод");

void RefuseYear(const QString& typed)
{
    Main.TxtBuf = "Введите правильно данные\n";
    MsgBox(kYear.refusal(typed), kTitle);
}

// The observed body (Text1): a count from 1 to 11, the planets and the Moon (the Earth and 10 are told apart
// after it); anything else is refused with that range under the first line of the wrong-data message.
constexpr WholeBox kBody{u"Введите правильно данные\nномер объекта", 1, 11};

bool ReadBody(const QString& text, int16_t& body) { return kBody.read(text, body); }

void RefuseBody()
{
    Main.TxtBuf = "Введите правильно данные\n";
    MsgBox(kBody.refusal(), kTitle);
}

// A run observes the bodies the theories and the tables serve: the planets 1, 2, 4 to 9 and the Moon 11. The
// Earth (3) has its own message; 10, inside the box's range, is no body of the sky and is refused with the
// bodies that are (12 on are working slots of the chain, outside the box's range). True when it refused the
// body, at a start or typed during a run.
bool RefusedAsNoSkyBody(int16_t body)
{
    if (body == 3) {
        MsgBox(QStringLiteral("Землю не наблюдали"), kTitle);
        return true;
    }
    if (body == 10) {
        Main.TxtBuf = "Введите правильно данные\n";
        MsgBox(QStringLiteral("Введите правильно данные\nномер объекта: 1, 2, от 4 до 9 или 11"), kTitle);
        return true;
    }
    return false;
}

// The refusal of the step settings of a run: an ET - UT typed "с экрана" that is no number names its box; a
// divisor of the step that is a number but not above zero is told as such (the hint on the comma would not
// help it); any other wrong setting as above.
void RefuseStepSettings(const SkySettings& s)
{
    if (const int et = SkyEtBoxUnread(s); et != 0) {
        Main.TxtBuf = "Введите правильно данные\n";
        MsgBox(QStringLiteral("Введите правильно данные\n") + EtCaption(et) + QStringLiteral(": число"), kTitle);
        return;
    }
    double divisor = 0;
    if (s.fileTimeYer && SkyParseNumber(s.divisorText, divisor) && !(divisor > 0)) {
        Main.TxtBuf = "Введите правильно данные\n";
        MsgBox(QStringLiteral("Введите правильно данные\nделитель шага решения (после \"/\") должен быть больше нуля"),
               kTitle);
        return;
    }
    RefuseSettings();
}

// "Начать" looks refused while the loop runs (its handler refuses a click then anyway); "Остановить" stays.
class StartLooksRefused {
public:
    explicit StartLooksRefused(QPushButton* start) : start_(start) { start_->setEnabled(false); }
    ~StartLooksRefused()
    {
        if (start_)
            start_->setEnabled(true);
    }
    StartLooksRefused(const StartLooksRefused&) = delete;
    StartLooksRefused& operator=(const StartLooksRefused&) = delete;

private:
    QPointer<QPushButton> start_;
};

}  // namespace

Form16::Form16()
{
    setObjectName("Form16");
    setWindowTitle(QStringLiteral("Неравномерность вращения Земли (ET-UT)    Orvane7m - форма 16"));
    setFixedSize(kWidth, kHeight);

    // The numbered controls go into their slots: Text(n), Check(n), Option(n).
    const PlaceBox placeBox{this, kBox};
    auto box = [this, &placeBox](QWidget* parent, int n, const QString& text, int x, int y, int w) {
        return Text[n] = placeBox(parent, QStringLiteral("Text%1").arg(n), text, x, y, w);
    };
    const PlaceLabel label{this, kBox};
    auto namedLabel = [this, &label](int n, const QString& text, int x, int y, int w) {
        return Label[n] = label(nullptr, text, x, y, w, QStringLiteral("Label%1").arg(n));
    };
    const PlaceCheck placeCheck{this, kBox};
    auto check = [this, &placeCheck](QWidget* parent, int n, const QString& caption, int x, int y, int w,
                                     bool on = false) {
        Check[n] = placeCheck(parent, QStringLiteral("Check%1").arg(n), caption, x, y, w);
        Check[n]->setChecked(on);
        return Check[n];
    };
    auto button = [this](int n, const QString& caption, int x, int y, int w, int h = 26) {
        Command[n] = placed(new QPushButton(caption, this), QStringLiteral("Command%1").arg(n), x, y, w, h);
        return Command[n];
    };
    auto frame = [this](int n, const QString& caption, int x, int y, int w, int h) {
        Frame[n] = placed(new QGroupBox(caption, this), QStringLiteral("Frame%1").arg(n), x, y, w, h);
        return Frame[n];
    };
    auto option = [this](QWidget* parent, int n, const QString& caption, int x, int y, int w) {
        return Option[n] = PlaceOption{19}(parent, QStringLiteral("Option%1").arg(n), caption, x, y, w);
    };

    // ---- Column 1: the body, the date, the step, the observer, ET - UT, data and options ------------------
    label(nullptr, QStringLiteral("Солнце и планета №"), 4, 4, 138);
    box(nullptr, 1, QStringLiteral("11"), 146, 4, 50);
    namedLabel(16, QStringLiteral("дни от 1.1.1 г. н.э."), 206, 4, 216);
    label(nullptr, QStringLiteral("DMYut"), 4, 30, 50);
    box(nullptr, 4, QStringLiteral("2006"), 56, 30, 56);
    box(nullptr, 3, QStringLiteral("3"), 116, 30, 36);
    box(nullptr, 2, QStringLiteral("29,4"), 156, 30, 90);
    label(nullptr, QStringLiteral("JDut"), 4, 56, 50);
    box(nullptr, 5, QString(), 56, 56, 190);
    button(2, QStringLiteral("DMY->JD"), 252, 28, 80, 24);
    button(3, QStringLiteral("JD->DMY"), 252, 54, 80, 24);
    button(18, QStringLiteral("JD = JD0"), 338, 28, 84, 24);
    label(nullptr, QStringLiteral("шаг решения, дни"), 4, 84, 120);
    box(nullptr, 26, QStringLiteral("0,0005"), 126, 84, 80);
    label(nullptr, QStringLiteral("/"), 210, 84, 10);
    box(nullptr, 8, QStringLiteral("10"), 222, 84, 44);
    label(nullptr, QStringLiteral("ObsL"), 4, 110, 40);
    box(nullptr, 24, QString::fromLatin1(kDefaultObsL), 46, 110, 90);
    label(nullptr, QStringLiteral("ObsB"), 150, 110, 40);
    box(nullptr, 25, QString::fromLatin1(kDefaultObsB), 192, 110, 90);
    label(nullptr, EtCaption(1), 4, 136, 90);
    box(nullptr, 14, QStringLiteral("0"), 96, 136, 130);
    check(nullptr, 5, QStringLiteral("с экрана"), 232, 136, 100);
    label(nullptr, EtCaption(2), 4, 162, 90);
    box(nullptr, 15, QStringLiteral("0"), 96, 162, 130);
    check(nullptr, 6, QStringLiteral("с экрана"), 232, 162, 100, true);

    QGroupBox* data = frame(1, QStringLiteral("использовать данные"), 4, 188, 200, 44);
    option(data, 2, QStringLiteral("теорий"), 8, 19, 90)->setChecked(true);
    option(data, 1, QStringLiteral("таблиц"), 104, 19, 90);
    QGroupBox* theories = frame(2, QStringLiteral("современные теории"), 4, 234, 418, 44);
    static const char* const theoryNames[5] = {"", "New0", "JPL0", "JPL2", "Dox0+"};
    for (int i = 0; i <= 4; ++i) {
        Option9[i] = placed(new QRadioButton(QString::fromLatin1(theoryNames[i]), theories), indexed("Option9", i),
                            8 + (i - 1) * 100, 19, 96, 19);
        Option9[i]->setVisible(i != 0);
    }
    Option9[0]->setChecked(true);

    QGroupBox* tables = frame(3, QStringLiteral("древние таблицы"), 4, 280, 418, 112);
    static const char* const tableNames[11] = {"", "AlBattani", "Alfonso*", "AlKhwarizmi*", "Almagest*", "", "",
                                               "Rudolphine*", "Streete*", "Tycho", "Wing"};
    int shown = 0;
    for (int i = 0; i <= 10; ++i) {
        const bool offered = i != 0 && i != 5 && i != 6 && i != 9;
        const int x = 8 + (shown % 3) * 136, y = 19 + (shown / 3) * 21;
        Option4[i] = placed(new QRadioButton(QString::fromUtf8(tableNames[i]), tables), indexed("Option4", i),
                            offered ? x : 8, offered ? y : 19, 130, 19);
        Option4[i]->setVisible(offered);
        if (offered)
            ++shown;
    }
    Option4[0]->setChecked(true);
    check(tables, 4, QStringLiteral("исправить Prec* от года создания табл."), 8, 84, 280)->setEnabled(false);
    box(tables, 31, QString(), 290, 84, 58);
    box(tables, 41, QString(), 352, 84, 58);

    QGroupBox* calendar = frame(4, QStringLiteral("календарь таблиц"), 4, 394, 150, 82);
    option(calendar, 5, QStringLiteral("Григорианский"), 8, 18, 136)->setChecked(true);
    option(calendar, 6, QStringLiteral("Юлианский "), 8, 38, 136);
    option(calendar, 7, QStringLiteral("Египетский"), 8, 58, 136);
    QGroupBox* hours = frame(5, QStringLiteral("время"), 160, 394, 126, 60);
    option(hours, 15, QStringLiteral("от 0"), 8, 18, 110)->setChecked(true);
    option(hours, 16, QStringLiteral("от 12"), 8, 38, 110);
    QGroupBox* direction = frame(6, QStringLiteral("время"), 292, 394, 130, 60);
    option(direction, 18, QStringLiteral("вперед"), 8, 18, 110)->setChecked(true);
    option(direction, 19, QStringLiteral("назад"), 8, 38, 110);
    QGroupBox* eclipses = frame(7, QStringLiteral("рассчитать затмения"), 4, 478, 180, 44);
    option(eclipses, 3, QStringLiteral("Солнца"), 8, 19, 80)->setChecked(true);
    option(eclipses, 8, QStringLiteral("Луны"), 92, 19, 80);
    QGroupBox* localTime = frame(8, QString(), 190, 478, 120, 44);
    option(localTime, 11, QStringLiteral("et"), 8, 19, 50)->setChecked(true);
    option(localTime, 10, QStringLiteral("ut"), 62, 19, 50);

    check(nullptr, 9, QStringLiteral("+dLl"), 4, 526, 70, true);
    check(nullptr, 11, QStringLiteral("+dLp"), 78, 526, 70, true);
    check(nullptr, 10, QStringLiteral("+Рефракция"), 152, 526, 110, true);
    check(nullptr, 1, QStringLiteral("Start+Stop"), 266, 526, 110);
    check(nullptr, 13, QStringLiteral("+File TimeYer"), 4, 550, 120);
    check(nullptr, 23, QStringLiteral("++Test"), 128, 550, 80)->setEnabled(false);
    check(nullptr, 30, QStringLiteral("+File Param"), 212, 550, 110);
    check(nullptr, 8, QStringLiteral("+обновить"), 326, 550, 96);

    button(1, QStringLiteral("Начать"), 4, 580, 100, 30);
    button(4, QStringLiteral("Остановить"), 108, 580, 100, 30);
    button(5, QStringLiteral("Продолжить"), 212, 580, 100, 30);
    button(6, QStringLiteral("+ 1 шаг"), 316, 580, 100, 30);
    button(7, QStringLiteral("Выбрать зависимости для  ET1 - UT и  ET2 - UT"), 4, 616, 330);
    button(9, QStringLiteral("dLl*"), 338, 616, 40);
    button(10, QStringLiteral("dLp*"), 382, 616, 40);
    button(14, QStringLiteral("Закрыть форму"), 4, 652, 200, 30);
    LabelWait = placed(new QLabel(this), "LabelWait", 214, 656, 686, 22);

    // ---- Column 2: times of the step, the grid of the stages, the eclipse picture -------------------------
    const int bx = 432;
    label(nullptr, QStringLiteral("UT"), bx, 4, 50);
    box(nullptr, 19, QString(), bx + 52, 4, 360);
    const int pairs[4][2] = {{16, 18}, {9, 30}, {51, 17}, {28, 29}};
    const char* const pairNames[4][2] = {{"LTut", "LTet2"}, {"UTet2", "GMST"}, {"LMST", "Tsol"}, {"восход", "заход"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) {
            label(nullptr, QString::fromUtf8(pairNames[r][c]), bx + c * 232, 30 + r * 26, 50);
            box(nullptr, pairs[r][c], QString(), bx + 52 + c * 232, 30 + r * 26, 170);
        }

    const int gy = 140, gx = bx + 122, gw = 86;
    label(nullptr, QStringLiteral("Долгота"), gx + gw / 2, gy, 120);
    label(nullptr, QStringLiteral("Широта"), gx + 2 * gw + gw / 2, gy, 120);
    const char* const heads[4] = {"Солнце", "планета", "Солнце", "планета"};
    for (int c = 0; c < 4; ++c)
        label(nullptr, QString::fromUtf8(heads[c]), gx + c * gw + 4, gy + 18, gw - 4);
    const char* const rows[10] = {"", "ГЕО ЭКЛ J2000", "+Аберр. источн.", "+Аберр. приемн.", "J2000 -> JD",
                                  "ГЕО ЭКВ", "+Нутация", "ТОПО ЭКВ", "ТОПО ГОР", "+Рефракция"};
    const int rowLabels[10] = {0, 11, 13, 17, 18, 0, 21, 0, 0, 0};
    for (int r = 1; r <= 9; ++r) {
        const int y = gy + 40 + (r - 1) * 24;
        if (rowLabels[r])
            namedLabel(rowLabels[r], QString::fromUtf8(rows[r]), bx, y, 120);
        else
            label(nullptr, QString::fromUtf8(rows[r]), bx, y, 120);
        for (int c = 0; c < 4; ++c)
            box(nullptr, 31 + 10 * c + r, QString(), gx + c * gw, y, gw - 2);
    }
    for (int n = 32; n <= 70; ++n)
        if (Text[n])
            Text[n]->setReadOnly(true);

    Picture3 = placed(new PictureBox(this, 240, 240), "Picture3", bx, 404, 240, 240);
    QGroupBox* offsets = frame(9, QStringLiteral("рисунок dAlfa в координатах"), bx + 248, 404, 216, 70);
    option(offsets, 13, QStringLiteral("ГОР"), 8, 19, 80)->setChecked(true);
    option(offsets, 12, QStringLiteral("ЭКВ"), 100, 19, 80);
    check(offsets, 7, QStringLiteral("+ экватор"), 8, 42, 120);
    label(nullptr, QStringLiteral("MdAlfa"), bx + 248, 480, 60);
    box(nullptr, 27, QStringLiteral("0,25"), bx + 310, 480, 80);
    check(nullptr, 2, QStringLiteral("траектории"), bx + 248, 508, 216);
    check(nullptr, 3, QStringLiteral("+ траектории на Солнце"), bx + 248, 532, 216);
    button(8, QStringLiteral("Очистить все рисунки"), bx + 248, 562, 216, 28);

    // ---- Column 3: the heliocentric, horizon and chart pictures and the scale ---------------------------
    const int px = 906;
    label(nullptr, QStringLiteral("ГЕЛИО ЭКЛ декартова сист. коорд."), px, 2, 226);
    Picture2 = placed(new PictureBox(this, 220, 242), "Picture2", px, 22, 220, 242);
    label(nullptr, QStringLiteral("ТОПО ГОР декартова сист. коорд."), px + 228, 2, 222);
    Picture1 = placed(new PictureBox(this, 220, 242), "Picture1", px + 228, 22, 220, 242);
    label(nullptr, QStringLiteral("ТОПО ГОР полярная система коорд."), px, 272, 300);
    Picture4 = placed(new PictureBox(this, 448, 261), "Picture4", px, 292, 448, 261);
    label(nullptr, QStringLiteral("масштаб"), px, 562, 60);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", px + 62, 564, 386, 18);
    HScroll1->setRange(1, 500);
    HScroll1->setSingleStep(10);
    HScroll1->setValue(300);
    namedLabel(4, QString(), px, 586, 300);

    views_ = std::make_unique<SkyViews>(loop.view, Picture2, Picture1, Picture3, Picture4,
                                        SkyViewSwitches{Check[2], Check[3], Check[7], Option[12], Option[8], Text[27]});

    connect(Command[1], &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command[2], &QPushButton::clicked, this, [this] { DmyToJD(); });
    connect(Command[3], &QPushButton::clicked, this, [this] { JDToDmy(); });
    connect(Command[4], &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command[5], &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command[6], &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command[7], &QPushButton::clicked, this, [] { forms.show<Form17>(); });
    connect(Command[8], &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command[9], &QPushButton::clicked, this, [] { forms.show<Form21>(); });
    connect(Command[10], &QPushButton::clicked, this, [] { forms.show<Form22>(); });
    connect(Command[14], &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command[18], &QPushButton::clicked, this, [this] { Command18_Click(); });
    connect(Check[13], &QCheckBox::clicked, this, [this] { Check13_Click(); });
    for (int i = 0; i <= 4; ++i)
        connect(Option9[i], &QRadioButton::clicked, this, [this, i] { Option9_Click(i); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });

    ConnectHooks();
    ConnectTables();
}

Form16::~Form16() = default;

// ---- load, activation, closing ------------------------------------------------------------------------

void Form16::Form_Load()
{
    Main.Diam[0] = 1392000000;
    Main.Diam[1] = 4879000;
    Main.Diam[2] = 12104000;
    Main.Diam[3] = 12756000;
    Main.Diam[4] = 6794000;
    Main.Diam[11] = 3475000;
    loop.Load();
    Main.NameTab.clear();
    Main.TabObs = "Obs";
    Main.Ntab = 0;
    Main.MdR = 1;
    DmyToJD();
    for (QRadioButton* o : Option4)
        o->setEnabled(false);
    HScroll1_Change();
    views_->InitSkyPicture();
    views_->InitHorizChart();
    // The loads of the ET - UT window and of the perturbation windows apply the default laws and fill the
    // perturbation tables, which stay filled after the unload.
    forms.show<Form17>();
    Main.kodOTO = 0;
    Form21::LoadTables();
    Form22::LoadTables();
    forms.unload<Form17>();
}

void Form16::Form_Activate() { Main.Masht = HScroll1->value() * 1e8; }

// Closed by its title bar or by "Выход": a run ends after its step.
void Form16::Form_Unload()
{
    if (loop.Running())
        Main.kodStop = 1;
}

// "Закрыть форму": during a run the run is stopped and the window closes once the loop has returned.
void Form16::Command14_Click()
{
    if (loop.Running()) {
        Main.kodStop = 1;
        closeAfterRun_ = true;
        return;
    }
    CloseForm();
}

void Form16::CloseForm()
{
    if (JplFileIsOpen())
        JplClose();
    CloseTables();
    forms.unload<Form16>();
    forms.unload<Form17>();
    forms.unload<Form21>();
}

void Form16::AfterRun()
{
    if (isUnloaded())
        return;
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        CloseForm();
    }
}

// ---- settings and start ---------------------------------------------------------------------------------

void Form16::CalendarFromOptions()
{
    Main.kodKal = Option[7]->isChecked() ? 2 : Option[6]->isChecked() ? 1 : 0;
    Main.Hday = Option[16]->isChecked() ? 12 : 0;
}

void Form16::ReadLoopSettings()
{
    SkySettings& s = loop.settings;
    s.tableMode = Option[1]->isChecked();
    s.theory = SkyTheory::None;
    for (int i = 1; i <= 4; ++i)
        if (Option9[i]->isChecked())
            s.theory = SkyTheory(i);
    s.et1FromScreen = Check[5]->isChecked();
    s.et1Text = Text[14]->text().toStdString();
    s.et2FromScreen = Check[6]->isChecked();
    s.et2Text = Text[15]->text().toStdString();
    s.stepText = Text[26]->text().toStdString();
    s.divisorText = Text[8]->text().toStdString();
    s.moonPerturb = Check[9]->isChecked();
    s.planetPerturb = Check[11]->isChecked();
    s.refraction = Check[10]->isChecked();
    s.fileTimeYer = Check[13]->isChecked();
    s.test = Check[23]->isChecked();
    s.fileParam = Check[30]->isChecked();
    s.renew = Check[8]->isChecked();
    s.solarEclipse = !Option[8]->isChecked();
    s.localTimeUt = Option[10]->isChecked();
    // The observer's place is taken from the next step; the body stays the run's (another one is observed from
    // the next "Начать"), and the shared body number is set back to it, which another window may have changed.
    double obsL = 0, obsB = 0;
    int16_t body = 0;
    s.othersServe = ParseNumber(Text[24]->text(), obsL) && ParseNumber(Text[25]->text(), obsB) &&
                    ReadBody(Text[1]->text(), body) && body == runBody_;
    if (s.othersServe) {
        Main.ObsL = obsL;
        Main.ObsB = obsB;
        Main.Nvyb = runBody_;
    }
}

// The refusal of a run's settings before a step (SkyEnd::StepRefused): a body other than the run's is observed
// from the next "Начать"; anything else is wrong data.
void Form16::RefuseStep()
{
    int16_t body = 0;  // as typed: a fraction names no body
    if (!ReadBody(Text[1]->text(), body)) {
        RefuseBody();
        return;
    }
    if (body == runBody_) {
        RefuseStepSettings(loop.settings);
        return;
    }
    if (RefusedAsNoSkyBody(body))  // no body of the sky at the next start either
        return;
    MsgBox(NextStartRefusal(QStringLiteral("Объект %1").arg(body), RunStartedBy(Command[1]->text()),
                            QStringLiteral("задайте %1").arg(runBody_)),
           kTitle);
}

// "Начать": the checks and the settings of the run, then the loop.
void Form16::Command1_Click()
{
    StartRun(false);
}

// The start of a run; one step only with "Start+Stop" or when `oneStep`.
void Form16::StartRun(bool oneStep)
{
    if (loop.Running())
        return;
    const bool tableMode = Option[1]->isChecked();
    if (tableMode && Main.NameTab.empty()) {
        MsgBox(QStringLiteral("Выберете имитатор"), kTitle);
        return;
    }
    MassNew0();
    if (!tableMode) {
        if (Option9[0]->isChecked()) {
            MsgBox(QStringLiteral("Выберете теорию"), kTitle);
            return;
        }
        if (Option9[2]->isChecked() || Option9[3]->isChecked())
            MassJPL();
        else if (Option9[4]->isChecked())
            MassDox0();
    }
    int16_t body = 0;
    if (!ReadBody(Text[1]->text(), body)) {  // the body as typed: a fraction names none
        RefuseBody();
        return;
    }
    if (RefusedAsNoSkyBody(body))
        return;
    double step = 0, obsL = 0, obsB = 0, mdr = 0, day = 0;
    int32_t year = 0, month = 0;
    if (!ParseNumber(Text[26]->text(), step) || !ParseNumber(Text[24]->text(), obsL) ||
        !ParseNumber(Text[25]->text(), obsB) || !ParseNumber(Text[27]->text(), mdr) ||
        !ParseNumber(Text[2]->text(), day)) {
        RefuseSettings();
        return;
    }
    if (!kYear.read(Text[4]->text(), year)) {
        RefuseYear(Text[4]->text());
        return;
    }
    if (!ReadWhole(Text[3]->text(), month, kMonthBox, kTitle))
        return;
    Main.Nvyb = body;  // the step stays in the loop's own clock; the model's dT is the model's
    runBody_ = body;
    Main.ObsL = obsL;
    Main.ObsB = obsB;
    Main.MdR = mdr;

    SkyStart start;
    start.year = year;
    start.month = month;
    start.day = day;
    CalendarFromOptions();
    start.kodKal = Main.kodKal;
    start.hday = Main.Hday;
    start.napr = Option[19]->isChecked() ? -1 : 1;
    start.startStop = oneStep || Check[1]->isChecked();
    ReadLoopSettings();
    started_ = false;
    const SkyEnd end = [&] {
        const StartLooksRefused looks(Command[1]);
        return loop.Start(start);
    }();
    if (end == SkyEnd::Refused)
        RefuseStepSettings(loop.settings);
    else if (end == SkyEnd::StepRefused)
        RefuseStep();
    started_ = end != SkyEnd::NoStart && end != SkyEnd::NoDate && end != SkyEnd::Refused && end != SkyEnd::Busy;
    AfterRun();
}

// "Остановить": the loop ends after the step it is computing.
void Form16::Command4_Click() { Main.kodStop = 1; }

// "Продолжить": on from the date of the next step, in the direction chosen now; before a run, the start.
void Form16::Command5_Click()
{
    if (loop.Running())
        return;
    if (!started_) {
        StartRun(false);
        return;
    }
    if (RefusedAsIncomplete())
        return;
    ReadLoopSettings();
    const SkyEnd end = [&] {
        const StartLooksRefused looks(Command[1]);
        return loop.Continue(Option[19]->isChecked() ? -1 : 1);
    }();
    if (end == SkyEnd::StepRefused)
        RefuseStep();
    AfterRun();
}

// "+ 1 шаг": one step from the date of the next step; before a run, the start with one step.
void Form16::Command6_Click()
{
    if (loop.Running())
        return;
    if (!started_) {
        StartRun(true);
        return;
    }
    if (RefusedAsIncomplete())
        return;
    ReadLoopSettings();
    const SkyEnd end = [&] {
        const StartLooksRefused looks(Command[1]);
        return loop.OneStep(Option[19]->isChecked() ? -1 : 1);
    }();
    if (end == SkyEnd::StepRefused)
        RefuseStep();
    AfterRun();
}

bool Form16::RefusedAsIncomplete()
{
    if (incompleteFile_.isEmpty())
        return false;
    MsgBox(IncompleteFileText(incompleteFile_), kTitle);
    return true;
}

void Form16::Check13_Click()
{
    if (Check[13]->isChecked()) {
        Check[23]->setEnabled(true);
    } else {
        Check[23]->setChecked(false);
        Check[23]->setEnabled(false);
    }
}

// A theory (0: none).
void Form16::Option9_Click(int index)
{
    static const char* const names[5] = {"", "New0", "JPL0", "JPL2", "Dox0"};
    Main.TabObs = "Obs";
    Main.Ntab = int16_t(index);
    Option[15]->setChecked(true);
    Option[5]->setChecked(true);
    Label[16]->setText(QStringLiteral("день от 1.1.1 г. н.э."));
    Main.NameTab = names[index];
    forms.get<Form17>().writeText5(TimeText());
}

// ---- dates ----------------------------------------------------------------------------------------------

void Form16::DmyToJD()
{
    const QString title = QStringLiteral("Orvane7");
    if (!ReadWhole(Text[3]->text(), Main.Mes1, kMonthBox, title))
        return;
    if (!ReadWhole(Text[4]->text(), Main.God1, kYear, title))
        return;
    if (!ParseNumber(Text[2]->text(), Main.Den1)) {
        MsgBox(QStringLiteral("Введите правильно дату"), title);
        return;
    }
    CalendarFromOptions();
    Main.ErrDate = 0;
    NormDate(Main.Den1, Main.Mes1, Main.God1);
    if (Main.ErrDate == 1) {
        MsgBox(QStringLiteral("Введите правильно дату"), title);
        return;
    }
    Text[4]->setText(QString::number(Main.God));
    Text[3]->setText(QString::number(Main.Mes));
    Text[2]->setText(NumTextQ(Main.Den));
    Main.JD = DateToJD(Main.Den, Main.Mes, Main.God);
    if (Main.ErrDate == 1)
        return;
    Text[5]->setText(RoundTextQ(Main.JD, 3));
}

void Form16::JDToDmy()
{
    CalendarFromOptions();
    double jd = 0;
    if (!ParseNumber(Text[5]->text(), jd)) {
        MsgBox(QStringLiteral("Введите правильно дату"), kTitle);
        return;
    }
    Main.JD = jd;
    Main.ErrDate = 0;
    JDToDate(Main.JD);
    if (Main.ErrDate == 1)
        return;
    Text[4]->setText(QString::number(Main.God));
    Text[3]->setText(QString::number(Main.Mes));
    Text[2]->setText(NumTextQ(Main.Den));
}

// "JD = JD0": the normalised start date of the last run back into the date boxes.
void Form16::Command18_Click()
{
    if (!started_)
        return;
    Text[4]->setText(QString::number(loop.clock.year0));
    Text[3]->setText(QString::number(loop.clock.month0));
    Text[2]->setText(NumTextQ(loop.clock.day0));
}

// ---- views ----------------------------------------------------------------------------------------------

void Form16::Command8_Click()
{
    views_->InitTopoPicture();
    views_->InitSkyPicture();
    views_->InitHelioPicture();
    views_->InitHorizChart();
}

void Form16::HScroll1_Change()
{
    Main.TxtBuf = "Масштаб = " + NumTextQ(HScroll1->value() / 5.0).toStdString() + " млн.км/см";
    Label[4]->setText(S(Main.TxtBuf));
    Main.Masht = HScroll1->value() * 1e8;
    views_->InitTopoPicture();
    views_->InitHelioPicture();
}

// ---- the loop's hooks -----------------------------------------------------------------------------------

void Form16::ConnectHooks()
{
    SkyHooks& h = loop.hooks;
    h.drawHelioMarks = [this](int16_t nobj) { views_->DrawHelioMarks(nobj); };
    h.drawHelioLines = [this](int16_t nobj) { views_->DrawHelioLines(nobj); };
    h.drawTopoMarks = [this] { views_->DrawTopoMarks(Main.Nvyb); };
    h.drawSunSky = [this] { views_->DrawSunSky(); };
    h.drawBodySky = [this] { views_->DrawBodySky(Main.Nvyb); };
    h.drawShadowSky = [this] { views_->DrawShadowSky(); };
    h.drawSkyGrid = [this] { views_->DrawSkyGrid(); };
    h.drawSunOutline = [this] { views_->DrawSunLimb(); };
    h.initSkyPicture = [this] { views_->InitSkyPicture(); };
    h.showTexts = [this](SkyTexts& t) { ShowTexts(t); };
    h.pumpEvents = [this] { return PumpEvents(); };
}

bool Form16::PumpEvents()
{
    const bool open = DoEvents();
    if (!isUnloaded())
        ReadLoopSettings();
    return open;
}

void Form16::ShowTexts(SkyTexts& t)
{
    const uint32_t c = t.changed;
    t.changed = 0;
    if (c & SkyTexts::kDate) {
        Text[4]->setText(QString::number(t.year));
        Text[3]->setText(QString::number(t.month));
        Text[2]->setText(NumTextQ(t.day));
        Text[5]->setText(NumTextQ(t.jd));
    }
    if (c & SkyTexts::kTimes) {
        Text[19]->setText(S(t.ut));
        Text[16]->setText(S(t.ltUt));
        Text[9]->setText(S(t.utEt2));
        Text[18]->setText(S(t.ltEt2));
    }
    if (c & SkyTexts::kEt1)
        Text[14]->setText(NumTextQ(t.et1Minutes));
    if (c & SkyTexts::kEt2)
        Text[15]->setText(NumTextQ(t.et2Minutes));
    if (c & SkyTexts::kPrec) {
        Text[31]->setText(NumTextQ(t.precDate));
        Text[41]->setText(NumTextQ(t.precJ2000));
    }
    if (c & SkyTexts::kSidereal) {
        Text[30]->setText(S(t.gmst));
        Text[51]->setText(S(t.lmst));
    }
    if (c & SkyTexts::kTsol)
        Text[17]->setText(S(t.tsol));
    if (c & SkyTexts::kRise)
        Text[28]->setText(S(t.rising));
    if (c & SkyTexts::kSet)
        Text[29]->setText(S(t.setting));
    for (int r = 1; r <= 9; ++r)
        if (c & SkyTexts::Row(r))
            for (int col = 0; col < 4; ++col)
                Text[31 + 10 * col + r]->setText(NumTextQ(t.grid[r][col]));
}
