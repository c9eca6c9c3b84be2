/*
 * Builds the converter window and runs its calculations on the shared Main state. Setting
 * coordinates takes the frame options, observer and date, has ComputePositionsAtDate work out the
 * positions, brings the chosen object into the chosen frame, fills the source boxes and draws both
 * views. Converting works on the object and positions that step left in Main, so it has to come
 * after it. Stepping the date refills the date boxes and runs the setting step again. Main.Eanom
 * links the angle converter with the object's longitude, and the scroll bar sets the scale of the
 * picture.
 */
#include "tools/Form12.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Orvane7.0");
const QString kBadData = QStringLiteral("Введите правильно данные");
const QString kBadDate = QStringLiteral("Введите правильно дату");
const QString kBadJD = QStringLiteral("Введите правильно юлианскую дату");
// The year box of the date: a whole number, refused under the first line of the wrong-data message.
constexpr WholeBox kYear = kYearBox.named(u"Введите правильно данные\nгод");

// The default observer: the Pulkovo observatory, east longitude and latitude in degrees.
const QString kSiteLongitude = QStringLiteral("30,3261");
// Both texts use a decimal comma because they go into the boxes as they stand and are parsed from
// there like typed input.
const QString kSiteLatitude = QStringLiteral("59,7717");

// Used in 1.2 / kEarthRadius, which turns the observer's offset in slot 16 into picture units: an
// offset one radius long ends on the Earth's circle, drawn with radius 1.2.
constexpr double kEarthRadius = 6378140;  // metres
constexpr double kPi = 3.14159265358979323846;

// The index serves as the button id, the object number N and the position slot. Reordering the
// names would break the tests for 10 and 11 and the use of slot 3 as the Earth.
const char* const kObjectNames[12] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                      "Сатурн", "Уран",     "Нептун", "Плутон", "Луна", "с экрана"};

// Metres as thousand km rounded to whole metres.
QString thousandKm(double metres)
{
    // One thousand km is 1e6 m, so the sixth decimal stands for one metre: 384400000 m becomes
    // 384.4.
    return RoundTextQ(metres / 1e6, 6);
}

QString cut6(double v)
{
    // For an angle in degrees the sixth decimal is 0.0036 of an arc second.
    return RoundTextQ(v, 6);
}

}  // namespace

// Controls are created in reading order and the signals are connected at the very end. Until then
// setText, setChecked and setValue start no handler, which matters because HScroll1 gets its value
// before Label10, which its handler writes to, exists.
Form12::Form12()
{
    setObjectName("Form12");
    setWindowTitle(QStringLiteral("Преобразователь координат -   Orvane7m       форма 12"));
    setFixedSize(1300, 668);

    const PlaceBox box{this, 22};
    const PlaceLabel label{this, 22};
    auto button = [](QWidget* parent, const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, parent), name, x, y, w, 26);
    };
    const PlaceOption option{};
    auto group = [this](const QString& name, const QString& caption, int x, int y, int w, int h) {
        return placed(new QGroupBox(caption, this), name, x, y, w, h);
    };

    // The object.
    objectGroup_ = new QButtonGroup(this);
    // Two columns of six: i = 7 gives x = 120, y = 30. Number 11 leaves the grid and goes to x =
    // 8, y = 162, below the "ИЛИ" line, since it is typed and not computed from theory.
    for (int i = 0; i <= 11; ++i) {
        const int x = 8 + (i / 6) * 112, y = 8 + (i % 6) * 22;
        Option1[i] = option(this, QStringLiteral("Option1(%1)").arg(i), QString::fromUtf8(kObjectNames[i]),
                            i == 11 ? 8 : x, i == 11 ? 8 + 6 * 22 + 22 : y, 104);
        // The id equals the object number, so checkedId() can be used directly as N.
        objectGroup_->addButton(Option1[i], i);
    }
    label(this, QStringLiteral("       ИЛИ             по теории         JPL0 для"), 8, 8 + 6 * 22, 254);
    Option1[10]->setChecked(true);

    // Source and converted coordinates.
    // They start right of the whole line "ИЛИ по теории JPL0 для" and end before the angle frame.
    int x0 = 264;
    label(this, QStringLiteral("исходные координаты объекта (с экрана или для планеты расчетные)"), x0, 4, 500);
    const char* const captions[6] = {"X, тыс.км.", "Y, тыс.км.", "Z, тыс.км.",
                                     "L(RA или A), град", "B(Dec или H), град", "R,тыс. км."};
    // These tables run in step with the captions, names and defaults. They hold the addresses of
    // the member pointers, so the assignment in the loop sets the members themselves; an entry
    // moved in one table must move in the others.
    QLineEdit** source[6] = {&Text1, &Text2, &Text3, &Text11, &Text12, &Text13};
    QLineEdit** converted[6] = {&Text4, &Text5, &Text6, &Text14, &Text15, &Text16};
    const char* const sourceNames[6] = {"Text1", "Text2", "Text3", "Text11", "Text12", "Text13"};
    const char* const convertedNames[6] = {"Text4", "Text5", "Text6", "Text14", "Text15", "Text16"};
    const char* const defaults[6] = {"1000000", "1000000", "1000", "45", "10", "300000"};
    for (int i = 0; i < 6; ++i) {
        // Three boxes to a row, Cartesian above polar: i = 4 gives x = 432, y = 70.
        const int x = x0 + (i % 3) * 168, y = 26 + (i / 3) * 44;
        label(this, QString::fromUtf8(captions[i]), x, y, 164);
        *source[i] = box(this, sourceNames[i], QString::fromUtf8(defaults[i]), x, y + 20, 162);
    }
    label(this, QStringLiteral("преобразованные координаты объекта"), x0, 116, 500);
    for (int i = 0; i < 6; ++i) {
        const int x = x0 + (i % 3) * 168, y = 136 + (i / 3) * 44;
        label(this, QString::fromUtf8(captions[i]), x, y, 164);
        *converted[i] = box(this, convertedNames[i], QString::fromUtf8(convertedNames[i]), x, y + 20, 162);
    }

    // Frames.
    Frame5 = group("Frame5", QString(), 8, 190, 224, 50);
    Option2 = option(Frame5, "Option2", QStringLiteral("полярные"), 8, 16, 100);
    Option3 = option(Frame5, "Option3", QStringLiteral("декартовы"), 112, 16, 104);
    Option2->setChecked(true);
    Frame1 = group("Frame1", QStringLiteral("плоскость"), 8, 248, 150, 86);
    Option8 = option(Frame1, "Option8", QStringLiteral("эклиптики"), 8, 20, 136);
    Option9 = option(Frame1, "Option9", QStringLiteral("экватора"), 8, 41, 136);
    Option10 = option(Frame1, "Option10", QStringLiteral("горизонта"), 8, 62, 136);
    Option8->setChecked(true);
    Frame2 = group("Frame2", QStringLiteral("к равноденствию эпохи"), 166, 248, 180, 86);
    Option16 = option(Frame2, "Option16", QStringLiteral("эпоха даты JD"), 8, 20, 166);
    Option17 = option(Frame2, "Option17", QStringLiteral("J2000"), 8, 41, 166);
    Option16->setChecked(true);
    Frame3 = group("Frame3", QStringLiteral("система координат"), 354, 248, 196, 86);
    Option18 = option(Frame3, "Option18", QStringLiteral("гелиоцентрическая"), 8, 20, 180);
    Option19 = option(Frame3, "Option19", QStringLiteral("геоцентрическая"), 8, 41, 180);
    Option20 = option(Frame3, "Option20", QStringLiteral("топоцентрическая"), 8, 62, 180);
    Option18->setChecked(true);
    Command6 = button(this, "Command6", QStringLiteral("Задать координаты"), 558, 252, 192);
    Command7 = button(this, "Command7", QStringLiteral("Преобразовать координаты"), 558, 282, 192);
    Command1 = button(this, "Command1", QStringLiteral("Показать преобразованные координаты в окошках исходных данных"),
                      8, 342, 742);

    // Observer and sidereal time.
    label(this, QStringLiteral("координаты обсерватории (топоцентра), часовой угол и звездное время"), 8, 376, 742);
    // A pointer to member names the field without needing an object, which lets the table be
    // static constexpr; this->* then applies it to the form being built.
    struct Out {
        QLineEdit* Form12::*box;
        const char* name;
        const char* caption;
    };
    static constexpr Out observer[6] = {{&Form12::Text21, "Text21", "ObsL, град"}, {&Form12::Text22, "Text22", "ObsB, град"},
                                        {&Form12::Text24, "Text24", "LMST, час"},  {&Form12::Text25, "Text25", "TAU, град"},
                                        {&Form12::Text26, "Text26", "GMST, час"},  {&Form12::Text23, "Text23", "ET- UT, мин"}};
    for (int i = 0; i < 6; ++i) {
        const int x = 8 + i * 124;
        label(this, QString::fromUtf8(observer[i].caption), x, 396, 120);
        this->*observer[i].box = box(this, observer[i].name, QString::fromUtf8(observer[i].name), x, 416, 120);
    }
    // These replace the starting texts set in the loop and must be numbers before Form_Load, whose
    // Command10_Click parses them.
    Text21->setText(kSiteLongitude);
    Text22->setText(kSiteLatitude);

    // Date, Julian date, local times and the date step.
    label(this, QStringLiteral("всемирное время (зимнее, от 0 часов по Гринвичу) и юлианская дата "), 8, 446, 742);
    // The time of day is the fraction of the day: 1,5 in January 2000 is noon on the 1st, Julian
    // date 2451545.
    Text32 = box(this, "Text32", QStringLiteral("1,5"), 8, 468, 70);
    Text33 = box(this, "Text33", QStringLiteral("1"), 82, 468, 40);
    Text34 = box(this, "Text34", QStringLiteral("2000"), 126, 468, 60);
    label(this, QStringLiteral("JD ="), 194, 468, 36);
    Text31 = box(this, "Text31", QStringLiteral("Text31"), 232, 468, 150);
    Command10 = button(this, "Command10", QStringLiteral("G->J"), 390, 466, 60);
    Command11 = button(this, "Command11", QStringLiteral("J->G"), 454, 466, 60);
    label(this, QStringLiteral("местное время"), 8, 496, 110);
    Text30 = box(this, "Text30", QStringLiteral("Text30"), 120, 496, 150);
    Text27 = box(this, "Text27", QStringLiteral("Text27"), 276, 496, 130);
    label(this, QStringLiteral("для"), 412, 496, 30);
    Text28 = box(this, "Text28", QStringLiteral("3"), 444, 496, 40);
    label(this, QStringLiteral(" час. пояса"), 488, 496, 100);
    Command2 = button(this, "Command2", QStringLiteral("Задать координаты для JD = JD + "), 8, 526, 260);
    Text29 = box(this, "Text29", QStringLiteral("0,25"), 274, 528, 70);
    label(this, QStringLiteral(" дней"), 348, 528, 60);

    // The angle converter.
    Frame4 = group("Frame4", QStringLiteral("преобразование углов"), 770, 4, 520, 190);
    // The four formats and the two signs share the parent Frame4, so Qt would treat all six as one
    // choice. The two groups keep them apart; without them picking a sign would clear the format.
    auto* formats = new QButtonGroup(this);
    auto* signs = new QButtonGroup(this);
    Option4 = option(Frame4, "Option4", QStringLiteral("часы-минуты-секунды"), 8, 22, 190);
    Option5 = option(Frame4, "Option5", QStringLiteral("градусы-минуты-секунды"), 8, 48, 190);
    Option6 = option(Frame4, "Option6", QStringLiteral("градусы"), 8, 74, 190);
    Option7 = option(Frame4, "Option7", QStringLiteral("радианы"), 8, 100, 190);
    for (QRadioButton* o : {Option4, Option5, Option6, Option7})
        formats->addButton(o);
    Option5->setChecked(true);
    Text7 = box(Frame4, "Text7", QStringLiteral("0"), 200, 22, 50);
    Text8 = box(Frame4, "Text8", QStringLiteral("0"), 254, 22, 50);
    Text9 = box(Frame4, "Text9", QStringLiteral("0"), 308, 22, 100);
    Text17 = box(Frame4, "Text17", QStringLiteral("0"), 200, 48, 50);
    Text18 = box(Frame4, "Text18", QStringLiteral("0"), 254, 48, 50);
    Text19 = box(Frame4, "Text19", QStringLiteral("0"), 308, 48, 100);
    Text10 = box(Frame4, "Text10", QStringLiteral("0"), 200, 74, 208);
    Text20 = box(Frame4, "Text20", QStringLiteral("0"), 200, 100, 208);
    Option11 = option(Frame4, "Option11", QStringLiteral("+"), 416, 22, 44);
    Option21 = option(Frame4, "Option21", QStringLiteral("--"), 416, 48, 44);
    signs->addButton(Option11);
    signs->addButton(Option21);
    Option11->setChecked(true);
    Command4 = button(Frame4, "Command4", QStringLiteral("Считать угол "), 8, 128, 200);
    Command5 = button(Frame4, "Command5", QStringLiteral("Преобразовать угол"), 212, 128, 200);
    Command12 = button(Frame4, "Command12", QStringLiteral("Задать долготу в град."), 8, 156, 200);
    Command13 = button(Frame4, "Command13", QStringLiteral("Задать широту в град."), 212, 156, 200);

    // The picture: x -10..10, y 16..-10 at 16 pixels per unit.
    Picture1 = new PictureBox(this, 320, 416);
    Picture1->setObjectName("Picture1");
    Picture1->move(770, 200);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 770, 620, 320, 17);
    // The lower limit of 1 keeps Main.Masht above zero, as the drawing code divides by it.
    HScroll1->setRange(1, 10000);
    HScroll1->setSingleStep(100);
    HScroll1->setValue(300);
    Label10 = placed(new QLabel(QStringLiteral("масштаб изображения = "), this), "Label10", 770, 640, 320, 22);
    Check3 = placed(new QCheckBox(QStringLiteral("с очисткой экрана"), this), "Check3", 1100, 200, 190, 22);
    Check3->setChecked(true);
    Command9 = button(this, "Command9", QStringLiteral("Закрыть форму"), 590, 526, 160);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { Command9_Click(); });
    connect(Command10, &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command13, &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
}

// The date is converted at once, so the Julian date and local time boxes hold real values when the
// form opens. Scale has to come before DrawGrid12, which draws in the units set there.
void Form12::Form_Load()
{
    Main.kodKal = 0;
    Main.Hday = 0;
    Command10_Click();
    Picture1->Scale(-10, 16, 10, -10);
    scaleFromScroll();
    DrawGrid12();
    // Slot 15 is the zero point from which readTypedObject measures a typed object.
    Main.X[15] = Main.Y[15] = Main.Z[15] = 0;
}

// Puts back the values this form works with, since they live in the shared Main and not in the
// form. The picture is not redrawn.
void Form12::Form_Activate()
{
    Main.kodKal = 0;
    Main.Hday = 0;
    scaleFromScroll();
}

// The scroll value counts tenths of a million km per unit: 300 shows as 30 and gives Masht = 3e10
// metres per picture unit. The label and Masht must be changed together.
void Form12::scaleFromScroll()
{
    Label10->setText(QStringLiteral("Масштаб изображения=") + NumTextQ(HScroll1->value() / 10.0) +
                     QStringLiteral("млн.км/см"));
    Main.Masht = HScroll1->value() * 1e8;
}

// Bodies drawn at the old scale would no longer fit the label, so the picture goes back to the
// bare grid, whatever Check3 says. They return with the next drawPositions.
void Form12::HScroll1_Change()
{
    scaleFromScroll();
    DrawGrid12();
}

// Ecliptic and heliocentric are what remains when neither other button of the group is checked. A
// horizon plane with another centre than the observer is passed on as it is; Command6_Click and
// Command7_Click refuse it. That leaves 14 frames: two equinoxes times six plane and centre pairs
// plus the topocentric horizon.
CoordFrame Form12::chosenFrame() const
{
    CoordFrame f;
    f.j2000 = Option17->isChecked();
    f.plane = Option9->isChecked() ? CoordFrame::Equator : (Option10->isChecked() ? CoordFrame::Horizon : CoordFrame::Ecliptic);
    f.centre = Option19->isChecked() ? CoordFrame::Geo : (Option20->isChecked() ? CoordFrame::Topo : CoordFrame::Helio);
    return f;
}

// DayFracToHMS leaves its result in Main.Chas, Main.Min and Main.Sek, so each call replaces the
// parts of the one before. A day of 1.625 reads 15:00:00.
QString Form12::timeOfDay(double days)
{
    DayFracToHMS(days);
    return Format(Main.Chas, u"00") + u':' + Format(Main.Min, u"00") + u':' + Format(Main.Sek, u"00");
}

// "G->J": the typed date (a day beyond its month carried on) to its Julian date, with the local mean time
// of the observer and the time of the chosen zone.
bool Form12::Command10_Click()
{
    double lon = 0, lat = 0, day = 0, zone = 0;
    int32_t year = 0, month = 0;
    if (!ReadWhole(Text33->text(), month, kMonthBox, kTitle))
        return false;
    if (!ReadWhole(Text34->text(), year, kYear, kTitle))
        return false;
    // Main is written after all the boxes have been parsed, so unreadable input leaves the earlier
    // date and observer in place.
    if (!ParseNumber(Text21->text(), lon) || !ParseNumber(Text22->text(), lat) || !ParseNumber(Text32->text(), day) ||
        !ParseNumber(Text28->text(), zone)) {
        MsgBox(kBadDate, kTitle);
        return false;
    }
    Main.ObsL = lon;
    Main.ObsB = lat;
    Main.God1 = year;
    Main.Mes1 = month;
    Main.Den1 = day;
    // The calendar functions report failure through this flag, so it is cleared first; a 1 left by
    // an earlier date would refuse this one.
    Main.ErrDate = 0;
    NormDate(day, month, year);
    if (Main.ErrDate == 1) {
        MsgBox(kBadDate, kTitle);
        return false;
    }
    // The normalised date is copied out because the two NormDate calls for the local times
    // overwrite Main.God, Main.Mes and Main.Den. On return those fields hold the zone date, not
    // the universal one.
    const int32_t god = Main.God, mes = Main.Mes;
    const double den = Main.Den;
    Text34->setText(QString::number(god));
    Text33->setText(QString::number(mes));
    Text32->setText(NumTextQ(den));
    const double jd = DateToJD(den, mes, god);
    if (Main.ErrDate == 1)
        return false;
    Main.JD = jd;
    Text31->setText(NumTextQ(jd));

    // The Earth turns 15 degrees an hour, so longitude / 15 / 24 is a part of a day: 30.3261
    // degrees is 2.0217 hours, and noon becomes 14:01:18. NormDate is needed again since the shift
    // can cross the end or the start of a month.
    NormDate(den + lon / 15 / 24, mes, god);
    if (Main.ErrDate == 1) {
        MsgBox(kBadDate, kTitle);
        return false;
    }
    Text30->setText(QStringLiteral("LTut  =") + timeOfDay(Main.Den));
    // The zone is in whole or fractional hours east: 3 adds 0.125 day, and 1.5 becomes 1.625.
    NormDate(den + zone / 24, mes, god);
    if (Main.ErrDate == 1) {
        MsgBox(kBadDate, kTitle);
        return false;
    }
    Text27->setText(QStringLiteral("LT =") + timeOfDay(Main.Den));
    return true;
}

// "J->G": the Julian date to its calendar date, with the local times of that moment.
bool Form12::Command11_Click()
{
    double lon = 0, lat = 0, jd = 0, zone = 0;
    if (!ParseNumber(Text21->text(), lon) || !ParseNumber(Text22->text(), lat) || !ParseNumber(Text31->text(), jd) ||
        !ParseNumber(Text28->text(), zone)) {
        MsgBox(kBadJD, kTitle);
        return false;
    }
    Main.ObsL = lon;
    Main.ObsB = lat;
    Main.JD = jd;
    Main.ErrDate = 0;
    JDToDate(jd);
    if (Main.ErrDate == 1)
        return false;
    // The date boxes are filled before the next JDToDate, which puts the local date into the same
    // Main fields. Taken later, they would show the wrong day whenever the local time falls past
    // midnight.
    Text34->setText(QString::number(Main.God));
    Text33->setText(QString::number(Main.Mes));
    Text32->setText(NumTextQ(Main.Den));
    // The same shifts as in Command10_Click, but added to the Julian date, where no month end has
    // to be handled.
    JDToDate(jd + lon / 15 / 24);
    if (Main.ErrDate == 1)
        return false;
    Text30->setText(QStringLiteral("LTut  =") + timeOfDay(Main.Den));
    JDToDate(jd + zone / 24);
    if (Main.ErrDate == 1)
        return false;
    Text27->setText(QStringLiteral("LT =") + timeOfDay(Main.Den));
    return true;
}

// "Считать угол ": the angle of the chosen format, in degrees.
void Form12::Command4_Click()
{
    // The sign buttons count for the two three-part formats. Degrees and radians carry their own
    // sign in the text.
    const int16_t s = Option21->isChecked() ? -1 : 1;
    Main.kodWin = s;
    double a = 0, b = 0, c = 0, angle = 0;
    if (Option4->isChecked() || Option5->isChecked()) {
        const std::array<QLineEdit*, 3> hms{Text7, Text8, Text9}, dms{Text17, Text18, Text19};
        const auto& row = Option4->isChecked() ? hms : dms;
        if (!ParseNumber(row[0]->text(), a) || !ParseNumber(row[1]->text(), b) || !ParseNumber(row[2]->text(), c)) {
            MsgBox(kBadData, kTitle);
            return;
        }
        // The sign is applied to the whole sum, so an angle such as minus 0 degrees 30 minutes can
        // be entered. Plus 5 h 30 m 0 s gives 5.5 * 15 = 82.5 degrees; minus 10 degrees 30 minutes
        // 36 seconds gives -10.51.
        angle = (a + b / 60 + c / 3600) * s * (Option4->isChecked() ? 15 : 1);
    } else if (Option6->isChecked()) {
        if (!ParseNumber(Text10->text(), angle)) {
            MsgBox(kBadData, kTitle);
            return;
        }
    } else {
        if (!ParseNumber(Text20->text(), a)) {
            MsgBox(kBadData, kTitle);
            return;
        }
        // kUgol is used as degrees per radian: multiplying gives degrees here, dividing gives
        // radians in Command5_Click.
        angle = a * Main.kUgol;
    }
    // Kept in degrees whatever the format. Command5_Click, Command12_Click and Command13_Click
    // read it from here, until another angle is read or Command6_Click or Command7_Click puts an
    // object's longitude in its place.
    Main.Eanom = angle;
}

// "Преобразовать угол": the angle shown in the chosen format.
void Form12::Command5_Click()
{
    const double angle = Main.Eanom;
    Main.kodWin = static_cast<int16_t>(angle > 0 ? 1 : (angle < 0 ? -1 : 0));
    if (Option4->isChecked() || Option5->isChecked()) {
        // The split works on the absolute value and leaves the sign to the buttons. For -82.5 in
        // hours, a = 5.5 gives 5, 30 and 0 with "--" chosen; for 10.51 degrees it gives 10, 30 and
        // 36.
        const double a = Option4->isChecked() ? std::fabs(angle) / 15 : std::fabs(angle);
        const double whole = Fix(a);
        const double minutes = Fix((a - whole) * 60);
        const double seconds = (a - whole - minutes / 60) * 3600;
        QLineEdit* const row[3] = {Option4->isChecked() ? Text7 : Text17, Option4->isChecked() ? Text8 : Text18,
                                   Option4->isChecked() ? Text9 : Text19};
        row[0]->setText(NumTextQ(whole));
        row[1]->setText(NumTextQ(minutes));
        row[2]->setText(cut6(seconds));
        // Plus is the answer for zero too. For a negative angle, checking "--" clears plus through
        // the exclusive button group.
        Option11->setChecked(true);
        if (angle < 0)
            Option21->setChecked(true);
    } else if (Option6->isChecked()) {
        Text10->setText(cut6(angle));
    } else {
        Text20->setText(cut6(angle / Main.kUgol));
    }
}

void Form12::Command12_Click()
{
    // Text11 is a polar source box, so the value counts when a typed object is read with Option2
    // chosen. With Cartesian input readTypedObject overwrites it.
    Text11->setText(NumTextQ(Main.Eanom));
}

void Form12::Command13_Click()
{
    Text12->setText(NumTextQ(Main.Eanom));
}

bool Form12::readTypedObject(const CoordFrame& f)
{
    // Either set of boxes can be the source, and the other set is filled from it. Both branches
    // put the object in slot 11 and end with lon, lat and r in degrees and metres, which the
    // common tail hands on. A refusal comes before Main is changed.
    auto& M = Main;
    double lon = 0, lat = 0, r = 0;
    if (Option2->isChecked()) {
        // The distance in metres is squared on the way back to longitude and latitude.
        if (!ParseNumber(Text11->text(), lon) || !ParseNumber(Text12->text(), lat) || !ParseNumber(Text13->text(), r) ||
            !std::isfinite(r * 1e6 * r * 1e6)) {
            MsgBox(QStringLiteral("Введите правильно исходные координаты"), kTitle);
            return false;
        }
        // From thousand km to metres, the unit of the position slots.
        r *= 1e6;
        SphToXYZ(11, lon, lat, r);
        Text1->setText(thousandKm(M.X[11]));
        Text2->setText(thousandKm(M.Y[11]));
        Text3->setText(thousandKm(M.Z[11]));
    } else {
        double x = 0, y = 0, z = 0;
        // The distance in metres, the root of the sum of the squares, must exist.
        if (!ParseNumber(Text1->text(), x) || !ParseNumber(Text2->text(), y) || !ParseNumber(Text3->text(), z) ||
            (x == 0 && y == 0 && z == 0) || !std::isfinite(x * 1e6 * x * 1e6 + y * 1e6 * y * 1e6 + z * 1e6 * z * 1e6)) {
            MsgBox(QStringLiteral("Введите правильно исходные координаты"), kTitle);
            return false;
        }
        M.X[11] = x * 1e6;
        M.Y[11] = y * 1e6;
        M.Z[11] = z * 1e6;
        // RelPos measures slot 11 from slot 15, so zeros there give the object's own direction and
        // distance. They are set again here because the slot is in shared state.
        M.X[15] = M.Y[15] = M.Z[15] = 0;
        RelPos(15, 11);
        lon = M.LongRel[11];
        lat = M.BetRel;
        r = M.Rrel;
        Text11->setText(cut6(lon));
        Text12->setText(cut6(lat));
        Text13->setText(thousandKm(r));
    }
    // FrameToHelio is handed the frame, longitude and latitude but not the distance, so the
    // distance is left in Main before the call.
    M.BetRel = lat;
    M.Rdist = r;
    FrameToHelio(f, lon, lat);
    return true;
}

// "Задать координаты": the positions for the typed moment and observer, the object in the chosen frame.
void Form12::Command6_Click()
{
    auto& M = Main;
    const int N = objectGroup_->checkedId();
    // checkedId() gives -1 when no button is checked, and N is used as an index below.
    if (N < 0)
        return;
    // Remembered for Command7_Click, which converts this object even if another button has been
    // chosen since.
    M.Nvyb = N;
    const CoordFrame f = chosenFrame();
    if (f.plane == CoordFrame::Horizon && f.centre != CoordFrame::Topo) {
        MsgBox(QStringLiteral("ГОРизонтальные координаты\nзадаются только ТОПОцентрические"), kTitle);
        return;
    }
    double lon = 0, lat = 0;
    if (!ParseNumber(Text21->text(), lon) || !ParseNumber(Text22->text(), lat)) {
        MsgBox(kBadData, kTitle);
        return;
    }
    M.ObsL = lon;
    M.ObsB = lat;
    // A date that cannot be converted stops here rather than computing for an earlier date.
    if (!Command10_Click())
        return;

    const DateResults r = ComputePositionsAtDate(N);
    // deltaT is in seconds and the box in minutes: 63.8 s shows as 1.063333.
    Text23->setText(cut6(r.deltaT / 60));
    Text26->setText(cut6(r.gmstHours));
    Text24->setText(cut6(r.lmstHours));

    if (N == 11) {
        // The boxes are the input for this object, so nothing is converted for display; it is
        // carried back from the chosen frame instead.
        readTypedObject(f);
    } else {
        HelioToFrame(N, f);
        // The hour angle box is filled for the horizon plane; in other planes it keeps its last
        // text.
        if (f.plane == CoordFrame::Horizon)
            Text25->setText(cut6(M.TAU));
        Text1->setText(thousandKm(M.X[N]));
        Text2->setText(thousandKm(M.Y[N]));
        Text3->setText(thousandKm(M.Z[N]));
        // This has to follow HelioToFrame, because the direction is taken between positions
        // already in the chosen frame.
        RelPos(CentreSlot(f), static_cast<int16_t>(N));
        // An object at the centre itself has no direction.
        if (M.Rrel == 0) {
            // This happens for the Sun in a heliocentric frame and for the Earth in a geocentric
            // one. The Cartesian boxes are already filled; the polar boxes and the picture stay as
            // they were.
            MsgBox(kBadData, kTitle);
            return;
        }
        // BetRel and Rrel are single values that the next RelPos replaces, and drawPositions calls
        // it, so they are shown before drawing.
        Text12->setText(cut6(M.BetRel));
        Text13->setText(thousandKm(M.Rrel));
        Text11->setText(cut6(M.LongRel[N]));
        // The longitude goes to the angle converter, so it also appears there in the format
        // chosen.
        M.Eanom = M.LongRel[N];
        Command5_Click();
    }
    drawPositions(N);
}

// "Задать координаты для JD = JD + ": the last moment moved on by the step.
void Form12::Command2_Click()
{
    double step = 0;
    if (!ParseNumber(Text29->text(), step)) {
        MsgBox(QStringLiteral("Введите правильно к-во дней"), kTitle);
        return;
    }
    Main.Tcy = step;
    // The step is added to the moment in Main.JDut, not to the text in Text31. From 2451545 a step
    // of 0,25 gives 2451545.25, day 1.75; a negative step goes back in time.
    Text31->setText(NumTextQ(Main.JDut + step));
    // Command6_Click takes its moment from the day, month and year boxes, so the new Julian date
    // must first be turned into them. If that fails, nothing is computed.
    if (!Command11_Click())
        return;
    Command6_Click();
}

// "Преобразовать координаты": the object of the last "Задать координаты" in the chosen frame.
void Form12::Command7_Click()
{
    // No date or observer is read here. Changes to those boxes take effect after the next
    // Command6_Click, while the frame options are read afresh.
    auto& M = Main;
    const CoordFrame f = chosenFrame();
    if (f.plane == CoordFrame::Horizon && f.centre != CoordFrame::Topo) {
        MsgBox(QStringLiteral("Преобразование в ГОРизонтальные координаты\nпроизводится только в ТОПОцентрические"),
               kTitle);
        return;
    }
    // N indexes the position slots, so anything outside the 12 objects is refused before use.
    const int N = M.Nvyb;
    if (N < 0 || N > 11) {
        MsgBox(kBadData, kTitle);
        return;
    }
    HelioToFrame(N, f);
    if (f.plane == CoordFrame::Horizon)
        Text25->setText(cut6(M.TAU));
    Text4->setText(thousandKm(M.X[N]));
    Text5->setText(thousandKm(M.Y[N]));
    Text6->setText(thousandKm(M.Z[N]));
    // DrawSightLine takes its object from Main.Nobj, so this is set first. The line is added
    // without clearing the picture, so those of earlier frames stay visible for comparison.
    M.Nobj = static_cast<int16_t>(N);
    DrawSightLine();
    RelPos(CentreSlot(f), static_cast<int16_t>(N));
    if (M.Rrel == 0) {
        MsgBox(kBadData, kTitle);
        return;
    }
    Text15->setText(cut6(M.BetRel));
    Text16->setText(thousandKm(M.Rrel));
    Text14->setText(cut6(M.LongRel[N]));
    M.Eanom = M.LongRel[N];
    Command5_Click();
}

// "Показать преобразованные координаты в окошках исходных данных": the texts copied as they stand.
void Form12::Command1_Click()
{
    // The frame is not copied with the numbers. To use them as a typed object the frame options
    // must still be those of the conversion, as Command6_Click reads the boxes in whatever frame
    // is chosen then.
    Text1->setText(Text4->text());
    Text2->setText(Text5->text());
    Text3->setText(Text6->text());
    Text11->setText(Text14->text());
    Text12->setText(Text15->text());
    Text13->setText(Text16->text());
}

void Form12::Command9_Click()
{
    forms.unload<Form12>();
}

// Wipes the whole picture, bodies included, so it must come before anything else is drawn. The top
// view is centred on y = 0 and the side view on y = 13, where 10 to 16 leaves it 3 units each way.
// The axes are drawn last to lie over the grid.
void Form12::DrawGrid12()
{
    PictureBox& p = *Picture1;
    p.Cls();
    const QColor grid = RGB(200, 200, 200), axis = RGB(120, 120, 120);
    for (int y = -10; y <= 16; ++y)
        p.Line(-10, y, 10, y, grid);
    for (int x = -10; x <= 10; ++x)
        p.Line(x, 16, x, -10, grid);
    p.Line(-10, 0, 10, 0, axis);
    p.Line(-10, 13, 10, 13, axis);
    p.Line(0, 16, 0, -10, axis);
}

// The line of sight from the centre of the frame to the object, in both views.
void Form12::DrawSightLine()
{
    // The object comes from Main.Nobj and the centre from the option buttons. Sun, Earth and
    // planets are taken from X0, Y0 and Z0, not from the X, Y and Z shown in the boxes, so the
    // line meets the bodies as drawPositions places them.
    auto& M = Main;
    PictureBox& p = *Picture1;
    const int N = M.Nobj;
    const CoordFrame f = chosenFrame();
    const int c = CentreSlot(f);
    M.Cnt = c;
    // Picture units per metre: with Masht = 3e10, a distance of 1.496e11 m is drawn 4.99 units
    // long.
    const double k = 1 / M.Masht;
    const double ex = M.X0[3] * k, ey = M.Y0[3] * k, ez = M.Z0[3] * k;
    double sx = 0, sy = 0, sz = 0;  // start in the top view (x, y) and the side view (x, z)
    if (c == 0) {
        sx = M.X0[0] * k;
        sy = M.Y0[0] * k;
        sz = M.Z0[0] * k;
    } else if (c == 3) {
        sx = ex;
        sy = ey;
        sz = ez;
    } else {
        // The observer's offset has its own scale. At 3e10 metres per unit the Earth's radius
        // would be about 0.0002 units, so it is enlarged to match the circle of 1.2.
        const double o = 1.2 / kEarthRadius;
        sx = ex + M.X[16] * o;
        sy = ey + M.Y[16] * o;
        sz = ez + M.Z[16] * o;
    }
    double tx = 0, ty = 0, tz = 0;
    QColor colour;
    if (N == 10) {
        // Slot 14 is added without k, so it has to hold the Moon's offset from the Earth in
        // picture units already.
        tx = ex + M.X[14];
        ty = ey + M.Y[14];
        tz = ez + M.Z[14];
        colour = RGB(255, 255, 0);
    } else {
        tx = M.X0[N] * k;
        ty = M.Y0[N] * k;
        tz = M.Z0[N] * k;
        colour = RGB(M.ColR[N], M.ColG[N], M.ColB[N]);
    }
    p.Line(sx, sy, tx, ty, colour);
    p.Line(sx, sz + 13, tx, tz + 13, colour);
}

void Form12::drawPositions(int N)
{
    auto& M = Main;
    PictureBox& p = *Picture1;
    // Without clearing, successive dates build up a trail of positions.
    if (Check3->isChecked())
        DrawGrid12();
    const double k = 1 / M.Masht;
    // The z values here already include the side view's shift of 13, unlike those in
    // DrawSightLine, which adds it when drawing.
    const double ex = M.X0[3] * k, ey = M.Y0[3] * k, ez = M.Z0[3] * k + 13;
    const QColor grey = RGB(200, 200, 200), yellow = RGB(255, 255, 0), black = RGB(0, 0, 0);

    // The sign of the Earth: an arc and a cross above the Earth (top view), below it (side view).
    p.Arc(ex, ey + 0.25, 1.2, kPi, 0.01, grey);
    p.Line(ex - 0.2, ey + 0.5, ex + 0.2, ey + 0.5, grey);
    p.Line(ex, ey + 0.3, ex, ey + 0.7, grey);
    p.Arc(ex, ez - 2.1, 2.5, kPi / 3, 2 * kPi / 3, grey);
    p.Line(ex - 0.2, ez - 0.9, ex + 0.2, ez - 0.9, grey);
    p.Line(ex, ez - 1.1, ex, ez - 0.7, grey);

    const double o = 1.2 / kEarthRadius;
    const double sunX = M.X0[0] * k, sunY = M.Y0[0] * k, sunZ = M.Z0[0] * k + 13;
    const double moonX = ex + M.X[14], moonY = ey + M.Y[14], moonZ = ez + M.Z[14];
    // The longitude of the Earth seen from the Sun, turned into radians for Sector, also serves as
    // the direction away from the Sun at the Moon. With L = 0 the dark half runs from -90 to 90
    // degrees, the right side. The side view just picks left or right by comparing x.
    RelPos(0, 3);
    const double L = M.LongRel[3] / M.kUgol;
    // View 0 plots x against y, view 1 plots x against z. In each, the yellow Moon disc is drawn
    // before the black half that covers it.
    for (int view = 0; view < 2; ++view) {
        const double eY = view == 0 ? ey : ez;
        p.Circle(ex, eY, 1.2, RGB(0, 0, 255));
        p.Circle(ex + M.X[16] * o, eY + (view == 0 ? M.Y[16] : M.Z[16]) * o, 0.1, black);
        p.Circle(sunX, view == 0 ? sunY : sunZ, 0.6, yellow, yellow);
        const double mY = view == 0 ? moonY : moonZ;
        p.Circle(moonX, mY, 0.4, yellow, yellow);
        // The Moon's half turned away from the Sun.
        if (view == 0)
            p.Sector(moonX, mY, 0.4, L - kPi / 2, L + kPi / 2, black, black);
        else if (M.X0[3] > M.X0[0])
            p.Sector(moonX, mY, 0.4, -kPi / 2, kPi / 2, black, black);
        else
            p.Sector(moonX, mY, 0.4, kPi / 2, 3 * kPi / 2, black, black);
        // The Moon is already drawn above for any choice, so it gets no marker of its own. The
        // marker adds the 13 itself, since Z0 is taken raw.
        if (N != 10) {
            const QColor c = RGB(M.ColR[N], M.ColG[N], M.ColB[N]);
            p.Circle(M.X0[N] * k, (view == 0 ? M.Y0[N] : M.Z0[N]) * k + (view == 0 ? 0 : 13), 0.2, c, c);
        }
    }
    // The sight line comes last so that it lies over the discs, and it needs Nobj set beforehand.
    M.Nobj = static_cast<int16_t>(N);
    DrawSightLine();
}
