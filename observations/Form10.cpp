/*
 * Runs the window in which observations, taken from an astronomical table's workbook or from an
 * observatory's file, are compared with computed places. The user chooses a source, which opens
 * the workbook or file and fills in its usual settings; a start then checks the boxes, creates the
 * report files and enters the reduction loop. That loop calls back into the window for its
 * options, records, drawing and event handling, so buttons can be pressed while it runs. The
 * handlers work together through the shared Main and Stat, with Main.kodStop as the stop flag, and
 * through the choices and dates remembered from the last start. Going on after a stop is possible
 * only once a start has succeeded, and only while the choices it fixed still stand.
 */
#include "observations/Form10.h"
#include "experiments/Form13.h"
#include "observations/Form21.h"
#include "observations/Form22.h"
#include "orbit_stats/Form6.h"

#include "core/basic_math.h"
#include "core/calendar.h"
#include "core/main_state.h"
#include "core/number_text.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/run_flags.h"
#include "core/stat_state.h"
#include "platform/busy.h"
#include "platform/clock.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/next_start.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kWidth = 1362;
constexpr int kHeight = 730;
constexpr int kBox = 21;
// PlanPicInit turns sheet units into pixels with this: a sheet 32 units wide takes 32 * 24.91 =
// 797 pixels for each multiple asked for in Text28, so kSheetMaxWidth admits up to 10 of them, or
// 7 when the sheet is 42 units wide.
constexpr double kSheetUnit = 24.91;   // pixels per unit of Picture4
constexpr int kSheetMaxWidth = 8192;   // pixels: the widest sheet Picture4 may take

// Object name in the style of a control array: indexed("Option4", 3) gives "Option4(3)".
QString indexed(const char* name, int i) { return QString::fromLatin1(name) + u'(' + QString::number(i) + u')'; }

QString S(const std::string& s) { return QString::fromStdString(s); }

// The whole-number boxes of the window that the one rule reads (platform/numbers.h): the file numbers that
// become part of file names, and the end year.
constexpr WholeBox kGoodFileBox{u"Введите правильно данные\nGood №", 0, 32767};
constexpr WholeBox kEndYearBox = kYearBox.named(u"Введите правильно данные\nгод");

// A name of a table or observatory as part of a file name: no separator and no "..".
bool SafeNamePart(const std::string& name) {
    // Both tests must hold for the name to pass. "a.b" passes and "a..b" does not, and an empty
    // name passes too, so a caller that needs a name has to test for that separately.
    return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// Builds the controls first and connects their handlers last. The order matters: the defaults set
// on the way, such as Option1 checked or HScroll2 at 300, would otherwise run Option1_Click or
// HScroll2_Change while later controls do not exist yet. What those handlers would have set up is
// done in Form_Load instead.
Form10::Form10() {
    setObjectName("Form10");
    setWindowTitle(QStringLiteral("Обработка первичных данных наблюдений    Orvane7m - форма 10"));
    setFixedSize(kWidth, kHeight);

    // The numbered controls go into their slots: Text(n), Check(n), Option(n).
    const PlaceBox placeBox{this, kBox};
    // The number n is both the slot in Text and the end of the object name. The rest of the code
    // finds a box by this number alone, so renumbering a box means changing the handlers and the
    // number lists in ReadRunSettings and ReadLoopSettings as well.
    auto box = [this, &placeBox](QWidget* parent, int n, const QString& text, int x, int y, int w) {
        return Text[n] = placeBox(parent, QStringLiteral("Text%1").arg(n), text, x, y, w);
    };
    const PlaceLabel label{this, kBox};
    const PlaceCheck placeCheck{this, kBox};
    auto check = [this, &placeCheck](QWidget* parent, int n, const QString& caption, int x, int y, int w,
                                     bool on = false) {
        Check[n] = placeCheck(parent, QStringLiteral("Check%1").arg(n), caption, x, y, w);
        Check[n]->setChecked(on);
        return Check[n];
    };
    auto button = [this](int n, const QString& caption, int x, int y, int w, int h = 24) {
        Command[n] = placed(new QPushButton(caption, this), QStringLiteral("Command%1").arg(n), x, y, w, h);
        return Command[n];
    };
    auto frame = [this](const QString& name, const QString& caption, int x, int y, int w, int h) {
        return placed(new QGroupBox(caption, this), name, x, y, w, h);
    };
    // Radio buttons exclude one another among those with the same parent, so the group box passed
    // here decides which options form one choice; the numbers do not. Options 8 and 3, for
    // instance, are the two views of one frame, and 11, 12 and 10 the three sources of the
    // planets' orbits.
    auto option = [this](QWidget* parent, int n, const QString& caption, int x, int y, int w) {
        return Option[n] = PlaceOption{19}(parent, QStringLiteral("Option%1").arg(n), caption, x, y, w);
    };

    // ---- Column 1: data source, observatory, dates --------------------------------------------------
    QGroupBox* data = frame("Frame1", QStringLiteral("данные"), 4, 0, 300, 40);
    option(data, 1, QStringLiteral("Tab"), 8, 17, 80)->setChecked(true);
    option(data, 2, QStringLiteral("Obs"), 110, 17, 80);

    QGroupBox* tab = frame("Frame2", QStringLiteral("Tab"), 4, 42, 300, 104);
    static const char* const tables[11] = {"", "AlBattani", "Alfonso*", "AlKhwarizmi*", "Almagest*", "", "",
                                           "Rudolphine*", "Streete*", "Tycho (0,11)", "Wing"};
    int row = 0;
    // The loop index stays the table's number, which Option4_Click receives, while row counts the
    // visible buttons only, so the hidden numbers 0, 5 and 6 leave no gaps. Table 7 is the fifth
    // visible one: row 4 puts it at the top of the second column, x = 154, y = 17.
    for (int i = 0; i <= 10; ++i) {
        const bool shown = i != 0 && i != 5 && i != 6;
        const int x = 8 + (row / 4) * 146, y = 17 + (row % 4) * 21;
        Option4[i] = placed(new QRadioButton(QString::fromUtf8(tables[i]), tab), indexed("Option4", i), x, y, 140, 19);
        Option4[i]->setVisible(shown);
        if (shown) ++row;
    }
    // The hidden button 0 stands for "no table chosen". Checking it is the way to clear the group,
    // since exclusive radio buttons cannot all be unchecked by a click, and ReadRunSettings
    // refuses a table run while it is checked.
    Option4[0]->setChecked(true);
    check(nullptr, 19, QStringLiteral("+/-прецесс Tab*"), 8, 148, 140);
    label(nullptr, QStringLiteral("шаг Tab, дни"), 152, 148, 88);
    box(nullptr, 18, QStringLiteral("1,28"), 240, 148, 60);

    QGroupBox* obs = frame("Frame3", QStringLiteral("Obs"), 4, 172, 300, 132);
    static const char* const observatories[8] = {"", "GREN", "PARI", "USNO", "NIKO", "CAPE", "SUMM", "иное"};
    // Button 0 is again the hidden "none"; the others fill rows of four, so number 5 (k = 4)
    // begins the second row at x = 8, y = 38.
    for (int i = 0; i <= 7; ++i) {
        const int k = i - 1;
        Option9[i] = placed(new QRadioButton(QString::fromUtf8(observatories[i]), obs), indexed("Option9", i),
                            8 + (k % 4) * 72, 17 + (k / 4) * 21, 70, 19);
        Option9[i]->setVisible(i != 0);
    }
    Option9[0]->setChecked(true);
    label(obs, QStringLiteral("иная Obs"), 8, 62, 60);
    box(obs, 59, QStringLiteral("BERL"), 70, 62, 60);
    label(obs, QStringLiteral("файл Obs №"), 140, 62, 80);
    box(obs, 56, QStringLiteral("100"), 222, 62, 60);
    check(obs, 3, QStringLiteral("+Good File Obs"), 8, 86, 130);
    label(obs, QStringLiteral("Obs"), 140, 86, 28);
    box(obs, 16, QStringLiteral("1800"), 168, 86, 50);
    label(obs, QStringLiteral("..."), 220, 86, 14);
    box(obs, 14, QStringLiteral("2000"), 234, 86, 50);

    QGroupBox* cal = frame("Frame4", QStringLiteral("календарь"), 4, 306, 150, 82);
    option(cal, 5, QStringLiteral("Григорианский"), 8, 17, 136)->setChecked(true);
    option(cal, 6, QStringLiteral("Юлианский "), 8, 38, 136);
    option(cal, 7, QStringLiteral("Египетский"), 8, 59, 136);
    QGroupBox* hours = frame("Frame5", QStringLiteral("время от"), 158, 306, 146, 82);
    option(hours, 15, QStringLiteral("0"), 8, 17, 120)->setChecked(true);
    option(hours, 16, QStringLiteral("12   часов"), 8, 38, 120);
    label(nullptr, QStringLiteral("DMY"), 8, 392, 34);
    // The date and JD boxes start out in agreement: day 1,5 of January 2000, which is noon of the
    // first, is JD 2451545, because Julian days begin at noon.
    box(nullptr, 4, QStringLiteral("2000"), 44, 392, 60);
    box(nullptr, 3, QStringLiteral("1"), 108, 392, 36);
    box(nullptr, 2, QStringLiteral("1,5"), 148, 392, 90);
    label(nullptr, QStringLiteral("JD"), 8, 416, 34);
    box(nullptr, 5, QStringLiteral("2451545"), 44, 416, 120);
    button(2, QStringLiteral("DMY->JD"), 170, 416, 66);
    button(3, QStringLiteral("JD->DMY"), 238, 416, 66);
    button(18, QStringLiteral("JD = JD0"), 8, 442, 90);
    label(nullptr, QStringLiteral("до"), 110, 442, 20);
    box(nullptr, 65, QStringLiteral("2000"), 132, 442, 60);
    label(nullptr, QStringLiteral("года"), 196, 442, 40);
    // A hidden box used as a signal: writeText51 changes its text, and the change runs DmyToJD.
    box(nullptr, 51, QStringLiteral("Text51"), 0, 0, 10)->setVisible(false);
    box(nullptr, 58, QString(), 8, 468, 296);
    label(nullptr, QStringLiteral("ET- UT"), 8, 492, 50);
    box(nullptr, 40, QString(), 60, 492, 120);

    // Run control.
    button(1, QStringLiteral("Начать"), 8, 520, 96);
    button(4, QStringLiteral("Остановить"), 108, 520, 96);
    button(5, QStringLiteral("Продолжить"), 208, 520, 96);
    button(6, QStringLiteral("Сделать 1 шаг"), 8, 548, 120);
    check(nullptr, 28, QStringLiteral("пауза"), 136, 549, 64);
    box(nullptr, 17, QStringLiteral("1000"), 200, 549, 56);
    check(nullptr, 30, QStringLiteral("Звук в конце"), 8, 574, 120, true);

    // The plan side (runs of a plan on observations).
    button(7, QStringLiteral("Выполнить эксперименты с"), 8, 600, 190);
    box(nullptr, 26, QStringLiteral("1"), 202, 601, 34);
    label(nullptr, QStringLiteral("по"), 240, 601, 20);
    box(nullptr, 27, QStringLiteral("43"), 262, 601, 40);
    button(10, QStringLiteral("Найти коэффициенты уравнения регрессии"), 8, 628, 296);
    button(12, QStringLiteral("Построить графики при X(i)=X(i)opt"), 8, 656, 296);
    check(nullptr, 8, QStringLiteral("использовать тест"), 8, 682, 160);
    // Hidden as well: a change of its text runs PlanReport through the connection made below.
    box(nullptr, 52, QString(), 0, 0, 10)->setVisible(false);

    // ---- Column 2: body and theory, corrections, visibility, criterion ------------------------------
    const int c2 = 310;
    label(nullptr, QStringLiteral("объект №"), c2, 2, 64);
    box(nullptr, 1, QStringLiteral("11"), c2 + 66, 2, 40);
    check(nullptr, 31, QStringLiteral("+dLzl"), c2 + 116, 2, 62);
    check(nullptr, 27, QStringLiteral("+dLp"), c2 + 180, 2, 58);
    QGroupBox* planets = frame("Frame6", QStringLiteral("параметры орбит планет (p)"), c2, 26, 200, 44);
    option(planets, 11, QStringLiteral("JPL0"), 6, 19, 60)->setChecked(true);
    option(planets, 12, QStringLiteral("Dox0"), 68, 19, 60);
    option(planets, 10, QStringLiteral("План"), 130, 19, 64);
    QGroupBox* epoch = frame("Frame7", QStringLiteral("параметры в эпохе"), c2 + 204, 26, 126, 44);
    option(epoch, 13, QStringLiteral("J2000"), 6, 19, 62)->setChecked(true);
    // Disabled until option 10, the orbits of the plan, is chosen; TheoryOption_Click switches it
    // on and off.
    option(epoch, 14, QStringLiteral("JD"), 72, 19, 50)->setEnabled(false);
    QGroupBox* earth = frame("Frame8", QStringLiteral("когда Земля (z) и Луна (l) по"), c2, 72, 250, 44);
    option(earth, 19, QStringLiteral("JPL0"), 6, 19, 70)->setChecked(true);
    option(earth, 20, QStringLiteral("Dox0"), 86, 19, 70);
    option(earth, 21, QStringLiteral("Dox0+"), 166, 19, 76);
    button(16, QStringLiteral("dLl*"), c2 + 256, 76, 36);
    button(17, QStringLiteral("dLp*"), c2 + 294, 76, 36);

    check(nullptr, 15, QStringLiteral("Аберр. ис."), c2, 120, 104, true);
    check(nullptr, 16, QStringLiteral("Аберр. пр."), c2 + 108, 120, 104, true);
    check(nullptr, 17, QStringLiteral("Нутация"), c2 + 216, 120, 104, true);
    check(nullptr, 24, QStringLiteral("Параллакс"), c2, 142, 104);
    check(nullptr, 23, QStringLiteral("Рефракция"), c2 + 108, 142, 104);
    label(nullptr, QStringLiteral("Прецессия, сек"), c2, 166, 110);
    box(nullptr, 47, QStringLiteral("5030"), c2 + 112, 166, 60);
    QGroupBox* view = frame("Frame9", QStringLiteral("наблюденя"), c2, 190, 200, 44);
    option(view, 8, QStringLiteral("ГЕО ЭКЛ"), 6, 19, 90)->setChecked(true);
    option(view, 3, QStringLiteral("ТОПО ГОР"), 100, 19, 96);
    label(nullptr, QStringLiteral("ObsL, град"), c2, 238, 76);
    box(nullptr, 24, QStringLiteral("0"), c2 + 78, 238, 80);
    label(nullptr, QStringLiteral("ObsB, град"), c2 + 164, 238, 76);
    box(nullptr, 25, QStringLiteral("0"), c2 + 242, 238, 80);

    check(nullptr, 29, QStringLiteral("+Видимость"), c2, 264, 106);
    label(nullptr, QStringLiteral("когда Hpl>"), c2 + 106, 264, 71);
    box(nullptr, 46, QStringLiteral("1"), c2 + 178, 264, 50);
    check(nullptr, 25, QStringLiteral("++Hsol<"), c2, 288, 90);
    box(nullptr, 48, QStringLiteral("-0,2"), c2 + 92, 288, 50);
    label(nullptr, QStringLiteral("Азимут"), c2, 312, 56);
    box(nullptr, 54, QString(), c2 + 58, 312, 100);
    label(nullptr, QStringLiteral("Высота"), c2 + 164, 312, 56);
    box(nullptr, 55, QString(), c2 + 222, 312, 100);

    QGroupBox* crit = frame("Frame10", QStringLiteral("критерий"), c2, 338, 200, 44);
    option(crit, 17, QStringLiteral("dR"), 6, 19, 70)->setChecked(true);
    option(crit, 18, QStringLiteral("Abs(dL)"), 90, 19, 100);
    check(nullptr, 7, QStringLiteral("+ Sqr(E(dR^2)/N)"), c2, 386, 150);
    check(nullptr, 26, QStringLiteral("+kVes="), c2 + 156, 386, 75, true);
    box(nullptr, 29, QString(), c2 + 232, 386, 98);
    check(nullptr, 20, QStringLiteral("+ dRmax, dLmax <="), c2, 410, 160);
    box(nullptr, 50, QStringLiteral("200"), c2 + 164, 410, 60);
    check(nullptr, 22, QStringLiteral("++File Bad, Good №"), c2, 434, 160);
    box(nullptr, 57, QStringLiteral("41"), c2 + 164, 434, 60);
    // How many lines the run has put into its Bad file: rejected epochs and records that cannot be.
    label(nullptr, QStringLiteral("в Bad"), c2 + 230, 434, 38);
    TextBad = placeBox(nullptr, QStringLiteral("TextBad"), QString(), c2 + 268, 434, 62);
    TextBad->setReadOnly(true);
    check(nullptr, 13, QStringLiteral("+File Отладка"), c2, 458, 130);
    check(nullptr, 21, QStringLiteral("+Статистика"), c2 + 136, 458, 110);
    button(15, QStringLiteral("++Статистика"), c2 + 222, 484, 108);

    // Navigation.
    button(9, QStringLiteral("План * "), c2, 484, 70);
    button(11, QStringLiteral("К статистике"), c2 + 74, 484, 144);
    button(14, QStringLiteral("Закрыть форму"), c2, 512, 160);
    button(13, QStringLiteral("Выход"), c2 + 170, 512, 160);
    LabelWait = placed(new QLabel(this), "LabelWait", c2, 546, 612, kBox);

    // ---- Column 3: results and the picture switches --------------------------------------------------
    const int c3 = 646;
    label(nullptr, QStringLiteral("ГЕО ЭКЛ J2000"), c3 + 100, 2, 120);
    label(nullptr, QStringLiteral("ГЕО ЭКВ JD"), c3 + 100, 92, 120);
    static const char* const stages[8] = {"геометр.", "свет", "аберр.", "экватор", "параллакс", "рефракция",
                                          "нутация", "итог"};
    static const int stageBoxes[8][2] = {{21, 22}, {31, 41}, {32, 42}, {33, 43},
                                         {34, 44}, {35, 45}, {36, 38}, {37, 39}};
    // The first three stages belong under the upper heading and the other five under the lower
    // one, hence the two starting heights: stage 2 lies at y = 68 and stage 3 at y = 114. The
    // pairs in stageBoxes are the slot numbers through which SetBox reaches the boxes, so their
    // uneven order is part of the numbering and not of the layout.
    for (int i = 0; i < 8; ++i) {
        const int y = i < 3 ? 22 + i * 23 : 114 + (i - 3) * 23;
        label(nullptr, QString::fromUtf8(stages[i]), c3, y, 74);
        box(nullptr, stageBoxes[i][0], QString(), c3 + 76, y, 100);
        box(nullptr, stageBoxes[i][1], QString(), c3 + 180, y, 100);
    }
    label(nullptr, QStringLiteral("Nab"), c3, 232, 74);
    box(nullptr, 63, QString(), c3 + 76, 232, 100);
    box(nullptr, 64, QString(), c3 + 180, 232, 100);
    check(nullptr, 11, QStringLiteral("L-долгота"), c3, 256, 146, true);
    box(nullptr, 7, QString(), c3 + 154, 256, 62);
    box(nullptr, 9, QString(), c3 + 218, 256, 62);
    check(nullptr, 12, QStringLiteral("B-широта (градусы)"), c3, 278, 154);
    box(nullptr, 8, QString(), c3 + 154, 278, 62);
    box(nullptr, 10, QString(), c3 + 218, 278, 62);
    label(nullptr, QStringLiteral("|dL|, |dB| ср."), c3, 300, 130);
    box(nullptr, 11, QString(), c3 + 154, 300, 62);
    box(nullptr, 12, QString(), c3 + 218, 300, 62);
    for (int n : {7, 8, 9, 10, 11, 12}) {  // narrow boxes: a smaller font shows their six decimals
        QFont small = Text[n]->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        Text[n]->setFont(small);
    }
    check(nullptr, 14, QStringLiteral("dR, тыс. км"), c3, 322, 134);
    box(nullptr, 15, QString(), c3 + 134, 322, 100);
    check(nullptr, 6, QStringLiteral("dRsr, тыс. км"), c3, 344, 134);
    box(nullptr, 13, QString(), c3 + 134, 344, 100);
    label(nullptr, QStringLiteral("N (dR,dL)"), c3, 366, 70);
    box(nullptr, 23, QString(), c3 + 72, 366, 66);
    box(nullptr, 60, QString(), c3 + 142, 366, 66);
    box(nullptr, 78, QString(), c3 + 212, 366, 64);

    check(nullptr, 5, QStringLiteral("лучи"), c3, 392, 56, true);
    check(nullptr, 2, QStringLiteral("траектории"), c3 + 58, 392, 100);
    check(nullptr, 4, QStringLiteral("без анимации"), c3 + 160, 392, 118);
    check(nullptr, 18, QStringLiteral("Аберрация"), c3, 414, 100);
    check(nullptr, 1, QStringLiteral("Ras (ЭКЛ)"), c3 + 102, 414, 86);
    check(nullptr, 9, QStringLiteral("Nab (ЭКЛ)"), c3 + 190, 414, 90);
    check(nullptr, 10, QStringLiteral("dL, dB, град"), c3, 436, 100, true);
    check(nullptr, 34, QStringLiteral("dLsr, dBsr"), c3 + 102, 436, 86);
    check(nullptr, 35, QStringLiteral("Abs(dL,dB)sr"), c3 + 102, 458, 120);

    // ---- Pictures ---------------------------------------------------------------------------------------
    label(nullptr, QStringLiteral("теория"), 930, 0, 80);
    label(nullptr, QStringLiteral("ГЕЛИО ЭКЛ система координат"), 1146, 0, 212);
    Picture1 = placed(new PictureBox(this, 210, 231), "Picture1", 930, 20, 210, 231);
    Picture3 = placed(new PictureBox(this, 210, 231), "Picture3", 1148, 20, 210, 231);
    HScroll2 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll2", 930, 256, 200, 17);
    HScroll2->setRange(1, 1000);
    HScroll2->setSingleStep(10);
    HScroll2->setValue(300);
    Label4 = placed(new QLabel(QStringLiteral("масштаб"), this), "Label4", 1136, 254, 224, kBox);

    const int sy = 278;
    label(nullptr, QStringLiteral("МТ, лет/см"), 930, sy, 80);
    box(nullptr, 6, QStringLiteral("1"), 1010, sy, 40);
    label(nullptr, QStringLiteral("MAlfa, град/см"), 1056, sy, 100);
    box(nullptr, 19, QStringLiteral("90"), 1156, sy, 40);
    label(nullptr, QStringLiteral("MdAlfa, угл.сек/см"), 1202, sy, 120);
    box(nullptr, 20, QStringLiteral("100"), 1322, sy, 36);
    label(nullptr, QStringLiteral("MdR,тыс.км/см"), 930, sy + 24, 100);
    box(nullptr, 49, QStringLiteral("50"), 1030, sy + 24, 40);
    label(nullptr, QStringLiteral("dY, см"), 1076, sy + 24, 50);
    box(nullptr, 53, QStringLiteral("0"), 1126, sy + 24, 36);
    label(nullptr, QStringLiteral("kW="), 1168, sy + 24, 32);
    box(nullptr, 28, QStringLiteral("1"), 1200, sy + 24, 32);
    button(8, QStringLiteral("Очистить рисунки"), 1234, sy + 22, 126);

    // Picture2 is only a frame that clips. The sheet Picture4 is its child and usually larger than
    // it, and the two scroll bars work by moving the sheet inside the frame.
    Picture2 = placed(new QWidget(this), "Picture2", 930, 330, 410, 380);
    Picture2->setAutoFillBackground(true);
    Picture4 = placed(new PictureBox(Picture2, 100, 100), "Picture4", 0, 0, 100, 100);
    VScroll1 = placed(new QScrollBar(Qt::Vertical, this), "VScroll1", 1341, 330, 17, 380);
    VScroll1->setRange(0, 100);
    VScroll1->setPageStep(10);
    VScroll1->setValue(100);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 930, 711, 410, 17);
    HScroll1->setRange(0, 100);
    HScroll1->setPageStep(10);
    HScroll1->setValue(0);

    // The box is read each time the callback is called, so a change of the tick takes effect
    // without the table being chosen again.
    tables_.uniformPrecession = [this] { return Check[19]->isChecked(); };

    // Handlers.
    connect(Command[1], &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command[2], &QPushButton::clicked, this, [this] { DmyToJD(); });
    connect(Command[3], &QPushButton::clicked, this, [this] { JDToDmy(); });
    connect(Command[4], &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command[5], &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command[6], &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command[8], &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command[13], &QPushButton::clicked, this, [this] { Command13_Click(); });
    connect(Command[14], &QPushButton::clicked, this, [this] { Command14_Click(); });
    connect(Command[15], &QPushButton::clicked, this, [this] { StatReport(); });
    connect(Command[18], &QPushButton::clicked, this, [this] { RestoreJD0(); });
    connect(Command[7], &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command[10], &QPushButton::clicked, this, [this] { Command10_Click(); });
    connect(Command[12], &QPushButton::clicked, this, [this] { Command12_Click(); });
    connect(Command[9], &QPushButton::clicked, this, [] { forms.show<Form13>(); });
    connect(Command[11], &QPushButton::clicked, this, [] { forms.show<Form6>(); });
    connect(Command[16], &QPushButton::clicked, this, [] { forms.show<Form21>(); });
    connect(Command[17], &QPushButton::clicked, this, [] { forms.show<Form22>(); });
    // The data source runs its choice when the selection changes; a table or observatory also when it is
    // chosen again.
    connect(Option[1], &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(Option[2], &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    for (int i = 0; i <= 10; ++i)
        connect(Option4[i], &QRadioButton::clicked, this, [this, i] { Option4_Click(i); });
    for (int i = 0; i <= 7; ++i)
        connect(Option9[i], &QRadioButton::clicked, this, [this, i] { Option9_Click(i); });
    connect(Text[51], &QLineEdit::textChanged, this, [this] { Text51_Change(); });
    // textEdited is raised by typing only, not by setText. The dates that a run writes into these
    // boxes therefore leave the mark alone, and the methods that set a new start date from code
    // have to clear it themselves.
    for (int n : {2, 3, 4})  // a date typed is the next start's
        connect(Text[n], &QLineEdit::textEdited, this, [this] { runDate_.kept = false; });
    connect(Text[52], &QLineEdit::textChanged, this, [this] { PlanReport(); });
    for (int n : {10, 11, 12})
        connect(Option[n], &QRadioButton::clicked, this, [this, n] { TheoryOption_Click(n); });
    connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
}

// ---- load, activation, closing --------------------------------------------------------------------------

void Form10::Form_Load() {
    // Puts the shared state into its opening condition: the table side is selected but no table
    // is, so the observatory buttons are disabled until Option2_Click enables them.
    const OwnValuesScope own(own_);
    Main.NameTab.clear();
    Main.TabObs = "Tab";
    Main.Ntab = 0;
    Option9[0]->setChecked(true);
    for (QRadioButton* o : Option9) o->setEnabled(false);
    // Called by hand because the bar got its value 300 before its handler was connected. It sets
    // the scale Main.Masht, writes the label and draws the empty grids of both maps.
    HScroll2_Change();
    // Has to come before PlanPicInit, which works out the size of the sheet from it: 3 gives a
    // sheet 48 units high and 32 wide.
    Stat.Nf = 3;
    PlanPicInit();
    // The plan window opens beside this one. The perturbation tables KvozL, KvozPl, Npert1 and Npert2 get
    // what the loads of their windows give them (a window the user has open only closes and keeps the
    // user's values in the tables); no copy of either window stays behind.
    forms.show<Form13>();
    Form21::LoadTables();
    Form22::LoadTables();
}

// The scale lives in the shared Main, so it is set again from this window's own scroll bar on
// activation.
void Form10::Form_Activate() { Main.Masht = HScroll2->value() * 1e8; }

// Lets the sources go before the window: closeTable shows its waiting text in LabelWait, a control
// of this window, so it has to run before the unloading. Only a chosen table is saved and closed;
// an empty NameTab means that there is none.
void Form10::CloseForm() {
    if (run.running()) Main.kodStop = 1;  // the loop ends after its epoch: its window is gone
    if (kodObsFile == 9) CloseObsFile();
    if (!Main.NameTab.empty() && Main.TabObs == "Tab") closeTable();
    forms.unload<Form10>();
    forms.unload<Form13>();
    forms.unload<Form21>();
    forms.unload<Form22>();
}

void Form10::Command14_Click() { CloseForm(); }

void Form10::Command13_Click() {
    CloseForm();
    forms.unloadAll();
}

// ---- dates ----------------------------------------------------------------------------------------------

bool Form10::DmyToJD() {
    // Turns the typed date into JD. The typed values go into GodD, MesD and DenD, and after
    // NormDate the boxes are rewritten from God, Mes and Den. Text that cannot be read is refused
    // before anything in Main changes. The result is false after any refusal, whose message has
    // been shown by then, so callers only have to stop.
    const OwnValuesScope own(own_);
    int32_t year = 0, month = 0;
    double day = 0;
    if (!kMonthBox.read(Text[3]->text(), month)) {
        MsgBox(kMonthBox.refusal(), QStringLiteral("Orvane7"));
        return false;
    }
    if (!ReadWhole(Text[4]->text(), year, kYearBox, QStringLiteral("Orvane7"))) return false;
    if (!ParseNumber(Text[2]->text(), day)) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7"));
        return false;
    }
    Main.GodD = year;
    Main.MesD = month;
    Main.DenD = day;
    // The calendar is 0 for Gregorian, 1 for Julian and 2 for Egyptian, and Hday is the hour from
    // which the day is counted, 0 or 12. Both are set before the conversions, here and in JDToDmy,
    // so that the date is read by the options as they stand now.
    Main.kodKal = Option[6]->isChecked() ? 1 : (Option[7]->isChecked() ? 2 : 0);
    Main.Hday = Option[16]->isChecked() ? 12 : 0;
    if (!NormDate(day, month, year)) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7"));
        return false;
    }
    Text[4]->setText(QString::number(Main.God));
    Text[3]->setText(QString::number(Main.Mes));
    Text[2]->setText(NumTextQ(Main.Den));
    // The return value is read from this flag after the conversion, so a mark left by an earlier
    // date has to be cleared first or it would refuse this one.
    Main.ErrDate = 0;
    Main.JD = DateToJD(Main.Den, Main.Mes, Main.God);  // a refused date shows its message
    Text[5]->setText(RoundTextQ(Main.JD, 4));
    return Main.ErrDate == 0;
}

void Form10::JDToDmy() {
    const OwnValuesScope own(own_);
    double jd = 0;
    if (!ParseNumber(Text[5]->text(), jd)) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7"));
        return;
    }
    Main.JD = jd;
    Main.kodKal = Option[6]->isChecked() ? 1 : (Option[7]->isChecked() ? 2 : 0);
    Main.Hday = Option[16]->isChecked() ? 12 : 0;
    JDToDate(jd);
    // The date found becomes the user's new start date, so StartDateAsTyped must not put the last
    // run's start back over it. setText raises no textEdited, hence the clearing by hand.
    runDate_.kept = false;
    Text[4]->setText(QString::number(Main.God));
    Text[3]->setText(QString::number(Main.Mes));
    Text[2]->setText(NumTextQ(Main.Den));
}

// Lets other code ask for a date conversion by writing a text. QLineEdit reports a change only
// when the text differs, so writing the same text twice converts once.
void Form10::writeText51(const QString& text) { Text[51]->setText(text); }

void Form10::Text51_Change() { DmyToJD(); }

// Goes back to the date kept in Den0, Mes0 and God0, which a start fills from its accepted date,
// and sets the first experiment of the plan series to 1 again. Like any new date it clears the
// kept mark, so the next start takes it as it stands in the boxes.
void Form10::RestoreJD0() {
    const OwnValuesScope own(own_);
    runDate_.kept = false;
    Text[4]->setText(QString::number(Main.God0));
    Text[3]->setText(QString::number(Main.Mes0));
    Text[2]->setText(NumTextQ(Main.Den0));
    Text[26]->setText(QStringLiteral("1"));
    DmyToJD();
}

// ---- theory options -------------------------------------------------------------------------------------

void Form10::TheoryOption_Click(int option) {
    // Epoch JD can be chosen only together with the orbits of the plan (option 10). For the other
    // two theories J2000 is checked before the JD button is disabled, so a disabled button does
    // not remain the chosen one.
    Option[13]->setEnabled(true);
    if (option == 10) {
        Option[14]->setEnabled(true);
    } else {
        Option[13]->setChecked(true);
        Option[14]->setEnabled(false);
    }
    // The perturbation plan goes with a theory only.
    QCheckBox* pert = forms.get<Form13>().Check2;
    // The tick is removed on every click here, also when one theory replaces the other or is
    // clicked again, so it has to be set after the theory has been chosen.
    pert->setChecked(false);
    pert->setEnabled(option != 10);
}

// ---- run settings and the run buttons -------------------------------------------------------------------

bool Form10::ReadRunSettings() {
    // Checks everything a start needs and copies it into run.set, Main and runChoice_. It returns
    // false after the first refusal, with the message shown and the stop flag set. It creates no
    // report file, so Command1_Click can call it before any earlier report is replaced.
    const OwnValuesScope own(own_);
    StartDateAsTyped();
    // Set in advance so that the checks down to the reset below can simply return and leave the
    // run stopped. After that reset a refusal has to set the flag itself, which bad does for most
    // of them; a new check added there must do the same.
    Main.kodStop = 1;
    const QString t7 = QStringLiteral("Orvane7.0");
    int32_t body = 0;
    if (!readBody(body)) return false;
    Main.Nvyb = body;
    if (Option[1]->isChecked() && Option4[0]->isChecked()) {
        MsgBox(QStringLiteral("Выберете имитатор"), t7);
        return false;
    }
    if (!Option[1]->isChecked() && Option9[0]->isChecked()) {
        MsgBox(QStringLiteral("Выберете обсерваторию"), t7);
        return false;
    }
    if (BodyRefused(body)) return false;
    if (const QString refusal = PerturbationRefusal(body); !refusal.isEmpty()) {
        MsgBox(refusal, t7);
        return false;
    }
    // A table run needs the body's cells in the chosen table: without them the observed place would be the
    // computed place of the epoch before.
    if (Option[1]->isChecked() && !TableHasBody(Main.NameTab, body)) {
        MsgBox(QStringLiteral("Введите правильно данные"), t7);
        return false;
    }
    Main.kodStop = 0;
    auto bad = [&] {
        MsgBox(QStringLiteral("Введите правильно данные"), t7);
        Main.kodStop = 1;
        return false;
    };
    ReductionSettings& s = run.set;
    double v = 0;
    // Box numbers paired with the settings they fill. ReadLoopSettings reads the same twelve boxes
    // again when a run goes on, so a setting added here belongs in its list too.
    const std::pair<int, double*> reals[] = {{18, &s.dT}, {17, &s.Timer0}, {6, &s.MT}, {19, &s.MAlfa},
                                             {20, &s.MdAlfa}, {49, &s.Mx}};
    for (const auto& [n, target] : reals) {
        if (!ParseNumber(Text[n]->text(), v)) return bad();
        *target = v;
    }
    // Read apart from the lists because dY is a float, while the lists hold pointers to double.
    if (!ParseNumber(Text[53]->text(), v)) return bad();
    s.dY = static_cast<float>(v);
    const std::pair<int, double*> more[] = {{50, &s.Ra}, {46, &s.AlfaPmin}, {48, &s.AlfaPmax},
                                            {24, &Main.ObsL}, {25, &Main.ObsB}};
    for (const auto& [n, target] : more) {
        if (!ParseNumber(Text[n]->text(), v)) return bad();
        *target = v;
    }
    Main.X[15] = Main.Y[15] = Main.Z[15] = 0;
    if (!DmyToJD()) {  // a refused date keeps its message and starts nothing
        Main.kodStop = 1;
        return false;
    }
    // A run counts its epochs from one table step before the start: a step that takes that epoch off the
    // day count is refused, and in a table run one that does not carry the epochs forward.
    if (!FitsInt32(std::trunc(Main.JD - s.dT)) || (Option[1]->isChecked() && !TableStepServes(s.dT))) return bad();
    // Remembers the start date as DmyToJD has just rewritten it in the boxes. RunLoop later adds
    // the date it left there, and StartDateAsTyped compares the two; until then nothing is kept,
    // and the boxes are taken at face value.
    runDate_ = {{}, {Text[4]->text(), Text[3]->text(), Text[2]->text()}, false};
    run.kodKal0 = Main.kodKal;
    run.Hday0 = Main.Hday;
    Main.JDepoh = Main.JD;
    // The start date in its normalised form, which the button JD = JD0 brings back through
    // RestoreJD0.
    Main.Den0 = Main.Den;
    Main.Mes0 = Main.Mes;
    Main.God0 = Main.God;
    int32_t godEnd = 0;
    if (!ReadWhole(Text[65]->text(), godEnd, kEndYearBox, t7)) {
        Main.kodStop = 1;
        return false;
    }
    // A table run whose start year lies after its end year would count an epoch outside its years.
    if (Option[1]->isChecked() && Main.God0 > godEnd) {
        MsgBox(QStringLiteral("Год окончания %1 раньше года начала %2").arg(godEnd).arg(Main.God0), t7);
        Main.kodStop = 1;
        return false;
    }
    // An observatory run whose file holds no record from the start year on, or whose end year lies before the
    // first record it would read, compares nothing.
    if (!Option[1]->isChecked() && !source_ && kodObsFile == 9) {
        using Kind = ObservationFile::FirstRecord::Kind;
        const ObservationFile::FirstRecord first = obsFile_.FirstRecordFrom(Main.God0);
        QString refusal;
        if (first.kind == Kind::NoneLeft)
            refusal = QStringLiteral("В файле\n%1\nнет записей с %2 года").arg(pathObs_).arg(Main.God0);
        else if (first.kind == Kind::Found && first.year > godEnd)
            refusal = QStringLiteral("Год окончания %1 раньше года первой записи %2").arg(godEnd).arg(first.year);
        if (!refusal.isEmpty()) {
            MsgBox(refusal, t7);
            Main.kodStop = 1;
            return false;
        }
    }
    // Taken over only after the comparisons above, so an end year that was refused does not reach
    // the loop.
    Main.GodEnd = godEnd;
    // The plan window copies its fields into the plan tables; a field that holds no number stops the start,
    // so no run uses a mix of new and old values.
    Form13& plan = forms.get<Form13>();
    if (!plan.writeText16(TimeText())) {
        Main.kodStop = 1;
        return false;
    }
    // Read only after writeText16 has succeeded, so the velocities and the perturbation switch
    // come from fields that the plan window has accepted.
    run.Prec100 = Main.Prec100;
    run.VXsys = plan.VXsys;
    run.VYsys = plan.VYsys;
    run.VZsys = plan.VZsys;
    run.kodPertPlan = plan.kodPertPlan == 1;
    // Records what the start fixes: the body, the source and the report files. RunChoiceChanged
    // compares the controls with it before a run goes on, and ChoiceRefusedDuringRun puts the
    // buttons back from it. A source of 0 means that only the hidden "none" button was checked.
    RunChoice& c = runChoice_;
    c.body = body;
    c.table = Option[1]->isChecked();
    c.source = 0;
    for (int i = 1; i < static_cast<int>(c.table ? Option4.size() : Option9.size()); ++i)
        if ((c.table ? Option4[i] : Option9[i])->isChecked()) c.source = i;
    c.goodBad = Check[22]->isChecked();
    c.debug = Check[13]->isChecked();
    // The file numbers that name the run's files (the report files, and the observation file of an
    // observatory run); a start refuses them unless they are whole numbers from 0.
    c.kReport = c.kGood = -1;
    // A number stays -1 when this run does not use it or when its box cannot be read.
    // RunChoiceChanged passes over negative numbers, and Command1_Click reads the boxes again and
    // shows the message for a bad one. An observatory run needs the report number in any case,
    // since it is part of the name of the file it reads.
    if ((c.goodBad || c.debug || !c.table) && !kObsFileBox.read(Text[56]->text(), c.kReport)) c.kReport = -1;
    if (c.goodBad && !kGoodFileBox.read(Text[57]->text(), c.kGood)) c.kGood = -1;
    return true;
}

// The message for a body the window does not reduce, named as typed.
static QString NotReducedText(const QString& body) {
    return QStringLiteral("Объект № %1 не обрабатывается: допустимы 0, 1, 2, 4–9, 11").arg(body);
}

// Compares the controls with what the start fixed and returns the refusal for the first
// difference, or an empty text if the run may go on. It shows nothing itself and changes nothing;
// ReadLoopSettings shows the text.
QString Form10::RunChoiceChanged() const {
    const RunChoice& c = runChoice_;
    const NextStart later = RunStartedBy(QStringLiteral("Начать"));
    int16_t body = 0;
    if (!ParseCount16(Text[1]->text(), body)) return NotReducedText(Text[1]->text().trimmed());
    if (body != c.body) return NextStartRefusal(QStringLiteral("Объект № %1").arg(body), later, QStringLiteral("задайте %1").arg(c.body));
    const bool table = Option[1]->isChecked();
    int source = 0;
    for (int i = 1; i < static_cast<int>(table ? Option4.size() : Option9.size()); ++i)
        if ((table ? Option4[i] : Option9[i])->isChecked()) source = i;
    if (table != c.table || source != c.source) {
        // Index 0 is the hidden "none" button, so the caption of the source itself, Tab or Obs, is
        // named in its place.
        const auto name = [this](bool t, int i) {
            return i == 0 ? Option[t ? 1 : 2]->text() : (t ? Option4[i] : Option9[i])->text();
        };
        return NextStartRefusal(QStringLiteral("«%1»").arg(name(table, source)), later,
                                QStringLiteral("выберите «%1»").arg(name(c.table, c.source)));
    }
    // Only one direction is refused. A box ticked after the start asks for a file that the start
    // did not create, while a box cleared since merely stops the use of a file that exists.
    for (const auto& [box, ofRun] : {std::pair{22, c.goodBad}, std::pair{13, c.debug}})
        if (Check[box]->isChecked() && !ofRun)
            return NextStartRefusal(QStringLiteral("«%1»").arg(Check[box]->text()), later,
                                    QStringLiteral("снимите этот флажок"));
    for (const auto& [box, ofRun] : {std::pair{56, c.kReport}, std::pair{57, c.kGood}}) {
        int16_t k = 0;
        if (ofRun < 0) continue;
        const WholeBox& rule = box == 56 ? kObsFileBox : kGoodFileBox;
        if (!rule.read(Text[box]->text(), k)) return rule.refusal();
        if (k != ofRun)
            return NextStartRefusal(QStringLiteral("Номер файла %1").arg(k), later, QStringLiteral("задайте %1").arg(ofRun));
    }
    return {};
}

// The gate for Command5_Click and Command6_Click. ReadLoopSettings comes last because it is the
// one check that also takes values: a run refused for another reason keeps the settings it had.
bool Form10::GoingOnAllowed() {
    // A run whose report file could not be written has ended there: going on would leave the file without the
    // record or lines that failed, as if the run had written them all.
    if (!incompleteFile_.isEmpty()) {
        MsgBox(IncompleteFileText(ShownPath(incompleteFile_)), QStringLiteral("Orvane7.0"));
        return false;
    }
    // Asks about the body of the run and not about the one typed now; a typed body that differs is
    // refused later through RunChoiceChanged.
    if (const QString refusal = PerturbationRefusal(runChoice_.body); !refusal.isEmpty()) {
        MsgBox(refusal, QStringLiteral("Orvane7.0"));
        return false;
    }
    // A run that has reached its end (its years, or the end of its data) stays ended.
    if (run.ended()) {
        MsgBox(QStringLiteral("Расчет закончен; чтобы начать его снова, нажмите «%1»").arg(Command[1]->text()),
               QStringLiteral("Orvane7.0"));
        return false;
    }
    // A run reads its observation file on from where it ended: one that a choice has opened anew since
    // would be read again from its first record.
    if (!runChoice_.table && obsOpenedAnew_) {
        MsgBox(QStringLiteral("Файл наблюдений открыт заново; чтобы обработать его, нажмите «%1»").arg(Command[1]->text()),
               QStringLiteral("Orvane7.0"));
        return false;
    }
    return ReadLoopSettings(run.set);
}

// The body typed into Text1, a whole number from 0 as typed (ParseCount16): any other text (no number, a
// fraction, -0, a negative number) is refused with the message that names the bodies reduced, and the run
// stops.
bool Form10::readBody(int32_t& body) {
    // Parsed into a local first, so the caller's value is untouched when the text is refused.
    int16_t b = 0;
    if (ParseCount16(Text[1]->text(), b)) {
        body = b;
        return true;
    }
    MsgBox(NotReducedText(Text[1]->text().trimmed()), QStringLiteral("Orvane7.0"));
    Main.kodStop = 1;
    return false;
}

// "+dLp" asks for the planets' periodic terms of the body observed (a planet; the Sun and the Moon take
// none): a body that has none would fail every epoch, so a start or going on is refused first.
QString Form10::PerturbationRefusal(int32_t body) const {
    if (!Check[27]->isChecked() || body == 0 || body == 11 || PerturbedPlanet(body)) return {};
    return QStringLiteral("«%1»: возмущения планет рассчитываются для объектов 1, 2, 4, не для объекта № %2; "
                          "снимите этот флажок")
        .arg(Check[27]->text())
        .arg(body);
}

// The rule for the bodies, free of the window so that it can be asked without a message box. On
// success only body is written, on failure only refusal. 3, the Earth, gets a message of its own;
// 10 and 12 fail the range test, and 11 is let through as the exception.
bool ReducedBody(const QString& typed, int16_t& body, QString& refusal) {
    int16_t b = 0;
    if (!ParseCount16(typed, b))
        refusal = NotReducedText(typed.trimmed());
    else if (b == 3)
        refusal = QStringLiteral("Землю не наблюдали");
    else if (b > 9 && b != 11)  // the Sun 0, the planets 1 to 9 and the Moon 11
        refusal = NotReducedText(QString::number(b));
    else {
        body = b;
        return true;
    }
    return false;
}

// Puts the number through ReducedBody as text, so there is one rule for what is typed and what is
// already a number. Returns true when the body is refused, after showing the message and setting
// the stop flag.
bool Form10::BodyRefused(int32_t body) {
    int16_t b = 0;
    QString refusal;
    if (ReducedBody(QString::number(body), b, refusal)) return false;
    MsgBox(refusal, QStringLiteral("Orvane7.0"));
    Main.kodStop = 1;
    return true;
}

// The loop handles window events while it runs, so the start buttons can be pressed in the middle
// of it. Without this test a second loop would begin inside the first, on the same shared state.
// The plan's series and run loops outside this window's own run are excluded as well.
bool Form10::StartAllowed() const { return !run.running() && !seriesRunning_ && !RunLoopActive(); }

// A start goes through fixed stages: the observation file named by the boxes, the settings, the
// reset of the last run's results, the names and then the creation of the report files, and the
// loop. Each stage can refuse, and the later ones rely on the earlier: the file names use
// Main.NameTab and Main.Nvyb, which the first two settle.
void Form10::Command1_Click() {
    const OwnValuesScope own(own_);
    if (!StartAllowed()) return;
    const QString t7 = QStringLiteral("Orvane7.0");
    // Comes first because opening another file sets Main.NameTab and writes new dates into the
    // boxes that ReadRunSettings then reads.
    if (!ObsFileAsNamed()) return;
    // An observation file that a run has read a part of (a run stopped), or that could not be opened or read
    // (closed), is to be opened again: a start reads the file from its first record. (With no observatory
    // chosen there is no file to open again: the settings ask for an observatory.)
    if (!Option[1]->isChecked() && !Option9[0]->isChecked() && !source_ && (kodObsFile != 9 || obsFile_.lastLine() != 0)) {
        MsgBox(QStringLiteral("Надо открыть файл снова"), QStringLiteral("Orvane7m"));
        return;
    }
    if (!ReadRunSettings()) return;
    // Done only once the settings are accepted; from here on the results and the file list of the
    // previous run are gone.
    run.Reset(Check[21]->isChecked());
    run.files.Forget();
    incompleteFile_.clear();
    // Stays false until the report files exist, so a start refused further down cannot be carried
    // on with the buttons for going on or for one step.
    runStarted_ = false;

    const std::string body = std::to_string(Main.Nvyb);
    auto fail = [&] {
        MsgBox(QStringLiteral("Введите правильно данные"), t7);
        Main.kodStop = 1;
    };
    // A report file that cannot be created is named with what stands in its way.
    auto cannotWrite = [&](const std::string& relative) {
        const QString path = ProgramPath(S(relative));
        MsgBox(SaveFailureText(path, ShownPath(path)), t7);
        Main.kodStop = 1;
    };
    if ((Check[22]->isChecked() || Check[13]->isChecked()) && !SafeNamePart(Main.NameTab)) return fail();
    int16_t kGood = 0, kReport = 0;
    std::string good, bad, ras;  // the files of the run, relative to the program's folder (empty: none)
    // Only sets the flag, because ReadWhole has already shown the message. fail and cannotWrite
    // are for the cases where none has been shown.
    auto refused = [] { Main.kodStop = 1; };
    if (Check[22]->isChecked()) {
        if (!ReadWhole(Text[57]->text(), kGood, kGoodFileBox, t7) || !ReadWhole(Text[56]->text(), kReport, kObsFileBox, t7))
            return refused();
        // With GREN, body 11 and Good № 41 the file is Obs/GREN11_G_41LB.txt under the criterion
        // dR and Obs/GREN11_G_41L.txt under Abs(dL). NamedObsFile builds the same names when
        // "+Good File Obs" is ticked, so the accepted records of one run can be read by another;
        // the two patterns have to change together.
        good = "Obs/" + Main.NameTab + body + "_G_" + std::to_string(kGood) + (Option[17]->isChecked() ? "LB" : "L") +
               ".txt";
        // The accepted records never go into the file being read (a Good file reduced again with "+Good File
        // Obs" is named by the same number: the choice of the observatory copies it into Good №).
        if (!Option[1]->isChecked() && ProgramPath(S(good)) == pathObs_) {
            MsgBox(QStringLiteral("Расчет записал бы принятые записи в файл, который он читает:\n%1\n"
                                  "задайте другой Good № (не %2)")
                       .arg(ShownPath(pathObs_))
                       .arg(kGood),
                   t7);
            return refused();
        }
        // For GREN, body 11 and file number 100 this is Dat/Bad_dataGREN11_100.txt. The debugging
        // file below takes the same number, as Dat/Ras_data_GREN11_100.txt.
        bad = "Dat/Bad_data" + Main.NameTab + body + "_" + std::to_string(kReport) + ".txt";
    }
    if (Check[13]->isChecked()) {
        // Read again because the debugging file can be asked for without the Good and Bad files,
        // in which case the block above has not run.
        if (!ReadWhole(Text[56]->text(), kReport, kObsFileBox, t7)) return refused();
        ras = "Dat/Ras_data_" + Main.NameTab + body + "_" + std::to_string(kReport) + ".txt";
    }
    // Every file of the run is looked at before any is replaced: a start refused for one of them leaves the
    // others as an earlier run wrote them.
    for (const std::string* file : {&good, &bad, &ras})
        if (!file->empty() && !WriteObstacle(ProgramPath(S(*file))).isEmpty()) return cannotWrite(*file);
    if (!good.empty() &&
        !run.files.CreateGood(ProgramPath(S(good)).toStdString(), Main.TxtArr[1], Main.God0, Main.GodEnd))
        return cannotWrite(good);
    if (!bad.empty() && !run.files.CreateBad(ProgramPath(S(bad)).toStdString(), Main.Nvyb, Main.NameTab))
        return cannotWrite(bad);
    if (!ras.empty() && !run.files.CreateRas(ProgramPath(S(ras)).toStdString(), Main.Nvyb, Main.NameTab))
        return cannotWrite(ras);
    // Draws the rejection threshold onto the sheet. With the values the window opens with, dR
    // gives one line at 200 / 50 = 4, and Abs(dL) gives two lines at 4 + 200 / 100 = 6 and 4 - 2 =
    // 2, on both sides of the axis that PlanPicInit draws at 4. dY moves them all.
    if (Check[20]->isChecked()) {
        const ReductionSettings& s = run.set;
        const QColor green = RGB(0, 240, 0);
        if (Option[17]->isChecked()) {
            Picture4->Line(0, s.Ra / s.Mx + s.dY, 20, s.Ra / s.Mx + s.dY, green);
        } else {
            Picture4->Line(0, s.Ra / s.MdAlfa + 4 + s.dY, 20, s.Ra / s.MdAlfa + 4 + s.dY, green);
            Picture4->Line(0, 4 - s.Ra / s.MdAlfa + s.dY, 20, 4 - s.Ra / s.MdAlfa + s.dY, green);
        }
    }
    runStarted_ = true;
    RunLoop();
}

// Only raises the flag. The loop sees it after handling events, and control returns through
// RunLoop, which is still on the stack below this click.
void Form10::Command4_Click() { Main.kodStop = 1; }

void Form10::Command5_Click() {
    const OwnValuesScope own(own_);
    // The order of the tests matters: GoingOnAllowed may show a message and take new settings, so
    // it is asked only when a start has succeeded and no loop is going.
    if (!StartAllowed() || !runStarted_ || !GoingOnAllowed()) return;
    Main.kodStop = 0;
    RunLoop();
}

void Form10::Command6_Click() {
    const OwnValuesScope own(own_);
    if (!StartAllowed() || !runStarted_ || !GoingOnAllowed()) return;
    // Going in with the flag already set makes the loop end after one epoch, which is what a
    // single step is.
    Main.kodStop = 1;
    RunLoop();
}

// The common way into the loop for a start, for going on and for a single step. It returns only
// when the loop has ended, then notes the date that the run left in the boxes and, if nothing was
// compared, says why.
void Form10::RunLoop() {
    // Counts the loops that are active. The destructor takes the count back on every way out,
    // including the early return for a closed window.
    struct Going {
        Going() { ++ReductionLoops; }
        ~Going() { --ReductionLoops; }
    } going;
    runFailed_ = false;
    // The open file belongs to this run from here on. OpenObsFile sets the mark again when a file
    // is opened later, and GoingOnAllowed then refuses to go on with it.
    obsOpenedAnew_ = false;
    ShowBadCount();
    run.ReduceObsRun(*this);
    ShowBadCount();
    // The window may have been closed by an event handled inside the loop. Then there is no date
    // to keep and no message to show.
    if (isUnloaded()) return;
    // The date as the loop left it. While the boxes still hold exactly these texts, the next start
    // goes back to the date this run began with.
    runDate_.left[0] = Text[4]->text();
    runDate_.left[1] = Text[3]->text();
    runDate_.left[2] = Text[2]->text();
    runDate_.kept = true;
    // A run that came to its end on its own without counting an epoch says what it read and why the first
    // epoch or record was set aside (a series says it for its experiment itself).
    if (!seriesRunning_ && !runFailed_ && Main.kodStop != 1 && Stat.Nobor == 0)
        MsgBox(NothingReducedText(), QStringLiteral("Orvane7.0"));
}

// A run moves the date boxes forward. If a run started on 1 January 1800 and left the boxes in
// 1810, pressing start again without touching them begins in 1800 once more. If any of the three
// texts differs from what was left, the date in the boxes is a new one and stays.
void Form10::StartDateAsTyped() {
    const RunDate& d = runDate_;
    if (!d.kept || Text[4]->text() != d.left[0] || Text[3]->text() != d.left[1] || Text[2]->text() != d.left[2])
        return;
    Text[4]->setText(d.start[0]);
    Text[3]->setText(d.start[1]);
    Text[2]->setText(d.start[2]);
}

// Builds the text for a run that compared nothing: how many epochs or records it read, and the
// first reason for setting one aside. None means that no reason was noted, which is worded
// differently for a table and for a file.
QString Form10::NothingReducedText() const {
    using A = ReductionRun::SetAside;
    const bool table = runChoice_.table;
    QString why;
    switch (run.firstAside) {
    case A::None: why = table ? QStringLiteral("нет эпох до года окончания") : QStringLiteral("в файле нет записей"); break;
    case A::NotRead: why = QStringLiteral("дата, время или место записи не читаются"); break;
    case A::BeforeYears: why = QStringLiteral("год записи раньше года начала"); break;
    case A::AfterYears: why = QStringLiteral("год записи позже года окончания"); break;
    case A::Marked: why = QStringLiteral("запись без времени или прямого восхождения (знак «-»)"); break;
    case A::ZeroPlace: why = QStringLiteral("прямое восхождение или склонение 0 (или склонение 90)"); break;
    case A::BeforeStart: why = QStringLiteral("дата записи раньше даты начала"); break;
    case A::NotVisible: why = QStringLiteral("объект не виден («+Видимость»)"); break;
    case A::Rejected: why = QStringLiteral("отклонение за порогом «+ dRmax, dLmax <=»"); break;
    }
    return (table ? QStringLiteral("Прочитано эпох таблицы: %1; ни одна не обработана.\nПервая отложена: %2")
                  : QStringLiteral("Прочитано записей: %1; ни одна не обработана.\nПервая отложена: %2"))
        .arg(run.readCount)
        .arg(why);
}

void Form10::ShowBadCount() { TextBad->setText(QString::number(run.files.badLines())); }

// ---- the host of the loop -------------------------------------------------------------------------------

void Form10::ReadOptions(RunOptions& o) {
    // Copies the state of the controls into plain values, so the loop itself does not need to know
    // the window's numbering.
    auto on = [this](int n) { return Check[n]->isChecked(); };
    o.table = Option[1]->isChecked();
    o.criterionDL = Option[18]->isChecked();
    o.rms = on(7);
    o.kVes = on(26);
    o.rejection = on(20);
    o.goodBad = on(22);
    o.debugFile = on(13);
    o.statistics = on(21);
    o.pause = on(28);
    o.aberrationPlot = on(18);
    o.rasPlot = on(1);
    o.nabPlot = on(9);
    o.dLdBPlot = on(10);
    o.dRPlot = on(14);
    o.meanPlot = on(34);
    o.absMeanPlot = on(35);
    o.dRsrPlot = on(6);
    o.lon = on(11);
    o.lat = on(12);
    o.geoView = Option[8]->isChecked();
    o.rays = on(5);
    ApparentOptions& c = o.chain;
    // The codes follow the options: for the planets 0 is JPL0, 1 is Dox0 and 2 the plan; for the
    // Earth and the Moon 0 is JPL0, 1 is Dox0 and 2 is Dox0+. JPL0 is the result when neither of
    // the other two is checked.
    c.planetTheory = Option[12]->isChecked() ? 1 : (Option[10]->isChecked() ? 2 : 0);
    c.earthTheory = Option[20]->isChecked() ? 1 : (Option[21]->isChecked() ? 2 : 0);
    c.epochJD = Option[14]->isChecked();
    c.pertEarthMoon = on(31);
    c.pertPlanet = on(27);
    c.lightTime = on(15);
    c.aberration = on(16);
    c.parallax = on(24);
    c.refraction = on(23);
    c.nutation = on(17);
    c.visibility = on(29);
    c.sunLimit = on(25);
    // The box says "without animation", so its value is turned round here.
    c.animate = !on(4);
    c.horizonView = Option[3]->isChecked();
}

// Every setting that the start reads, as typed now: taken from the next epoch on; a value that is no number
// (or a choice that the start fixed, changed since) refuses the run's going on with one message, nothing taken.
bool Form10::ReadLoopSettings(ReductionSettings& s) {
    // All boxes are parsed into locals before the first assignment, which is what keeps a refusal
    // from leaving a mixture of old and new settings.
    const QString t7 = QStringLiteral("Orvane7.0");
    const QString changed = RunChoiceChanged();
    if (!changed.isEmpty()) {
        Message(changed.toStdString(), t7.toStdString());
        return false;
    }
    double v[12];
    // v[i] is the value of box boxes[i], and the assignments below depend on this order: Text50 is
    // second and becomes Ra, Text48 is tenth and becomes AlfaPmax. A box inserted in the middle
    // shifts all the assignments after it.
    const int boxes[12] = {18, 50, 17, 6, 19, 20, 49, 53, 46, 48, 24, 25};
    int32_t godEnd = 0;
    if (!kEndYearBox.read(Text[65]->text(), godEnd)) {
        Message(kEndYearBox.refusal(Text[65]->text()).toStdString(), t7.toStdString());
        return false;
    }
    bool ok = true;
    for (int i = 0; i < 12 && ok; ++i) ok = ParseNumber(Text[boxes[i]]->text(), v[i]);
    if (!ok) {
        Message("Введите правильно данные", t7.toStdString());
        return false;
    }
    s.dT = v[0];
    s.Ra = v[1];
    s.Timer0 = v[2];
    s.MT = v[3];
    s.MAlfa = v[4];
    s.MdAlfa = v[5];
    s.Mx = v[6];
    s.dY = static_cast<float>(v[7]);
    s.AlfaPmin = v[8];
    s.AlfaPmax = v[9];
    Main.ObsL = v[10];
    Main.ObsB = v[11];
    Main.GodEnd = godEnd;
    return true;
}

QString Form10::WorkbookPath() const { return ProgramPath(S("Tab/" + Main.NameTab + ".xls")); }

// source_, when it is set, takes the place of the workbook here and of the observation file in
// ReadObsRecord and RewindObsFile. A failure is shown with the workbook and the epoch it happened
// at, and false is returned to the loop.
bool Form10::EvalTable() {
    const TableEval e = source_ ? source_->EvalTable() : tables_.EvalTable();
    if (e) return true;
    const std::string epoch = TableEpochText(Main.Hour, Main.Nday, Main.MesD, Main.GodD);
    Message(TableFailureText(WorkbookPath().toStdString(), e, epoch), "Orvane7.0");
    return false;
}

// Returns the next result that the loop has to deal with. Records out of range are dealt with here
// and passed over, so OutOfRange itself is not returned.
ObservationFile::Result Form10::ReadObsRecord() {
    using Result = ObservationFile::Result;
    // A record whose date, time or place cannot be is not compared: it goes into the Bad file as read (while
    // "++File Bad, Good №" is ticked), and the next record is read.
    using Skip = ObservationFile::Skip;
    using A = ReductionRun::SetAside;
    // False both when source_ supplies the records and when no file is open; the second case gives
    // Failed below, with the same message as a reading error but without a line number.
    const bool file = !source_ && kodObsFile == 9;
    for (;;) {
        const Result r = source_ ? source_->ReadObsRecord()
                         : file  ? obsFile_.ReadObsRecord(Main.Nvyb, Main.God0, Main.GodEnd, Option[18]->isChecked())
                                 : Result::Failed;
        if (file) {
            // One call may pass over several records before it returns, so the count is raised by
            // the number read and not by one. The reason noted afterwards is what
            // NothingReducedText reports if the run compares nothing.
            run.readCount += obsFile_.lastRecords();
            switch (obsFile_.lastSkip()) {
            case Skip::None: break;
            case Skip::BeforeYears: run.NoteAside(A::BeforeYears); break;
            case Skip::AfterYears: run.NoteAside(A::AfterYears); break;
            case Skip::Marked: run.NoteAside(A::Marked); break;
            case Skip::ZeroPlace: run.NoteAside(A::ZeroPlace); break;
            }
        }
        if (r == Result::OutOfRange) {
            run.NoteAside(A::NotRead);
            // The append is tried only while the box is ticked. If it fails, the run ends:
            // FileFailed remembers the file, and GoingOnAllowed then refuses to carry the run on,
            // as the report would have a gap.
            if (Check[22]->isChecked() && !run.files.AppendBadRecord(Main.TxtObs)) {
                FileFailed(run.files.badPath);
                return Result::Failed;
            }
            ShowBadCount();
            continue;
        }
        if (r == Result::Failed) {
            // The line that cannot be read is named, so that it can be found in the file.
            const int64_t line = file ? obsFile_.lastLine() : 0;
            CloseObsFile();
            Message((QStringLiteral("Ошибка чтения данных из файла\n") + pathObs_ +
                     (line > 0 ? QStringLiteral("\nстрока ") + QString::number(line) : QString()))
                        .toStdString(),
                    "Orvane7");
        }
        return r;
    }
}

// kodObsFile is 9 while an observation file is open for reading and 0 otherwise. A rewind that
// fails therefore leaves the window as if no file had been opened, and the next start asks for
// one.
void Form10::RewindObsFile() {
    if (source_) {
        source_->RewindObsFile();
        return;
    }
    kodObsFile = obsFile_.Rewind() ? 9 : 0;
}

void Form10::CloseObsFile() {
    obsFile_.Close();
    kodObsFile = 0;
}

// ---- data sources ---------------------------------------------------------------------------------------

void Form10::Option1_Click() {
    // Switches the window over to the tables. The observation file is closed and no table is
    // chosen yet, so NameTab stays empty until Option4_Click fills it.
    if (ChoiceRefusedDuringRun(Option[1]->text())) return;
    const OwnValuesScope own(own_);
    for (QRadioButton* o : Option4) o->setEnabled(true);
    for (QRadioButton* o : Option9) o->setEnabled(false);
    if (kodObsFile == 9) CloseObsFile();
    Main.TabObs = "Tab";
    Main.NameTab.clear();
    Main.Ntab = 0;
    Check[1]->setText(QStringLiteral("Ras(ЭКЛ)"));
    Check[9]->setText(QStringLiteral("Nab(ЭКЛ)"));
    // setChecked does not raise clicked, so the handler is called by hand to clear the remembered
    // observatory as well.
    if (!Option9[0]->isChecked()) {
        Option9[0]->setChecked(true);
        Option9_Click(0);
    }
    Check[26]->setEnabled(false);
}

void Form10::Option2_Click() {
    if (ChoiceRefusedDuringRun(Option[2]->text())) return;
    const OwnValuesScope own(own_);
    for (QRadioButton* o : Option9) o->setEnabled(true);
    for (QRadioButton* o : Option4) o->setEnabled(false);
    // Has to run before TabObs and NameTab change: both are tested here, and closeTable names the
    // table in its waiting text.
    if (Main.TabObs == "Tab" && !Main.NameTab.empty()) closeTable();
    Main.TabObs = "Obs";
    Main.NameTab.clear();
    Main.Ntab = 0;
    Check[1]->setText(QStringLiteral("Ras(ЭКВ)"));
    Check[9]->setText(QStringLiteral("Nab(ЭКВ)"));
    if (!Option4[0]->isChecked()) {
        Option4[0]->setChecked(true);
        Option4_Click(0);
    }
    // The kVes box is available for observatories only; Option1_Click disables it again.
    Check[26]->setEnabled(true);
}

// Returns true when a run or a series is going on and the click has been undone. The handlers of
// the sources ask this first, before they touch Main or close a file that the loop is still
// reading.
bool Form10::ChoiceRefusedDuringRun(const QString& chosen) {
    if (!run.running() && !seriesRunning_) return false;
    {
        // Put back without running the choices' handlers.
        const RunChoice& c = runChoice_;
        // Only these two need blocking, because they react to toggled. The table and observatory
        // buttons below react to clicked, which setChecked does not raise.
        const QSignalBlocker tab(Option[1]), obs(Option[2]);
        Option[c.table ? 1 : 2]->setChecked(true);
        if (c.table && c.source >= 0 && c.source < static_cast<int>(Option4.size())) Option4[c.source]->setChecked(true);
        if (!c.table && c.source >= 0 && c.source < static_cast<int>(Option9.size())) Option9[c.source]->setChecked(true);
    }
    MsgBox(QStringLiteral("Во время расчета «%1» не выбирается; сначала нажмите «%2»").arg(chosen, Command[4]->text()),
           QStringLiteral("Orvane7.0"));
    return true;
}

// The workbook of the chosen table saved and closed, and the office let go, while the window waits.
void Form10::closeTable() {
    const BusyWait wait(LabelWait, S(SavingTableText(Main.NameTab)));
    tables_.CloseTable();
}

// Chooses a table: sets the window to that table's conventions and start date, closes the workbook
// that was open, opens the new one and evaluates it once. Choosing the same table again restores
// its settings but leaves its workbook open as it is.
void Form10::Option4_Click(int i) {
    if (ChoiceRefusedDuringRun(Option4[i]->text())) return;
    const OwnValuesScope own(own_);
    int32_t body = 0;
    if (!readBody(body)) return;
    runDate_.kept = false;
    Main.Nvyb = body;
    Main.Ntab = static_cast<int16_t>(i);
    // The old name is kept because NameTab is replaced below, while the closing of the old
    // workbook, which comes after that, still has to name it.
    const std::string name = TableOptionName(i), before = Main.NameTab;
    ChoiceClass cls = ClassifyChoice(i, name, Main.NameTab);
    // Numbers 5 and 6 do not count as chosen again, so their workbook is closed and opened anew
    // each time.
    if ((i == 5 || i == 6) && cls == ChoiceClass::Again) cls = ChoiceClass::Other;

    // General settings for the tables first: days counted from 12 hours, the Julian calendar, 1
    // January, both aberrations on and nutation off. The table's own row then overrides what
    // differs, so these lines have to stay ahead of it.
    Option[16]->setChecked(true);
    Option[6]->setChecked(true);
    Text[2]->setText(QStringLiteral("1"));
    Text[3]->setText(QStringLiteral("1"));
    Check[15]->setChecked(true);
    Check[16]->setChecked(true);
    Check[17]->setChecked(false);
    Main.NameTab = name;
    if (const TableRow* row = TableDefaults(i)) {
        Nsheet = row->sheets;
        Text[4]->setText(QString::number(row->year));
        Text[24]->setText(NumTextQ(row->lon));
        Text[25]->setText(NumTextQ(row->lat));
        if (row->calendar == 2) {
            Option[7]->setChecked(true);
            Text[2]->setText(QString::number(row->day));
            Text[3]->setText(QString::number(row->month));
        }
        if (!row->hours12) Option[15]->setChecked(true);
    }
    int32_t god0 = 0;
    if (!ReadWhole(Text[4]->text(), god0, kYearBox, QStringLiteral("Orvane6"))) return;
    Main.God0 = god0;
    Text[16]->setText(QString::number(god0));
    // Added in 64 bits, so a year close to the upper limit of int32 does not overflow. A year of
    // 900 gives 930.
    Text[14]->setText(QString::number(int64_t{god0} + 30));

    if (cls == ChoiceClass::Again) return;
    if (tables_.engine().IsOpen()) {
        const BusyWait wait(LabelWait, S(SavingTableText(before)));
        tables_.CloseBook();
    }
    // With no table chosen the work ends here, after the old workbook has been closed.
    if (cls == ChoiceClass::None) return;
    const QString path = ProgramPath(S("Tab/" + Main.NameTab + ".xls"));
    // Held in an optional so that the waiting state can be ended by hand before a message box
    // appears, on the failing path as well as after the evaluation.
    std::optional<BusyWait> wait(std::in_place, LabelWait, S(OpeningTableText(Main.NameTab)));
    try {
        tables_.engine().Open(path.toStdString(), Nsheet);
    } catch (const std::exception&) {
        // A workbook that does not serve is let go unsaved, whatever the spreadsheet kept of it, and no table
        // stays chosen: no start evaluates it and no later choice saves it over the user's file. A file that
        // is there says that it cannot be read, not that it is missing.
        wait.reset();
        tables_.engine().Release();
        Main.NameTab.clear();
        Main.Ntab = 0;
        Option4[0]->setChecked(true);
        MsgBox(S(TableOpenFailureText(path.toStdString(), QFileInfo::exists(path))), QStringLiteral("Orvane6"));
        return;
    }
    // The first evaluation is made for the table's start date, so JD, the epoch and JDut are all
    // set from that date beforehand. It shows at once whether the workbook can be evaluated, and
    // PrecTab is taken from Main.Pprec only after it.
    DmyToJD();
    Main.JDepoh = Main.JD;
    Main.JDut = Main.JD;
    const TableEval e = tables_.EvalTable();
    wait.reset();
    if (!e) {
        const std::string epoch = TableEpochText(Main.Hour, Main.Nday, Main.MesD, Main.GodD);
        MsgBox(S(TableFailureText(path.toStdString(), e, epoch)), QStringLiteral("Orvane7.0"));
    }
    Main.PrecTab = Main.Pprec;
    if (Main.NameTab == "AlKhwarizmi" && Check[19]->isChecked()) Main.PrecTab -= Main.Prec100 * 15 / 100 / 3600;
    Main.kodStop = 0;
}

namespace {
// The index in the list below is the number of the button. Longitude and latitude are in degrees,
// east and north positive: USNO at -77.066 lies west, CAPE at -33.934 south. The last entry has no
// code of its own; NamedObsFile takes that one from Text59.
struct Observatory {
    const char* code;
    double lon, lat;
};
const Observatory kObservatories[8] = {{"", 0, 0},           {"GREN", 0, 51.477},      {"PARI", 2.337, 48.836},
                                       {"USNO", -77.066, 38.921}, {"NIKO", 31.975, 46.972}, {"CAPE", 18.477, -33.934},
                                       {"SUMM", 0, 0},       {"", 1.111, 1.111}};
}  // namespace

// Works out the code and the path of the observation file from the boxes without opening anything,
// and returns a refusal or an empty text. PARI, body 4 and number 100 give Obs/PARI4_G_100.txt,
// and with "+Good File Obs" under the criterion dR Obs/PARI4_G_100LB.txt. The index must lie in 0
// to 7; for 0 the path stays empty.
QString Form10::NamedObsFile(int i, int32_t body, QString& code, QString& path) const {
    code = i == 7 ? Text[59]->text() : QString::fromLatin1(kObservatories[i].code);
    if (i < 1) return {};
    // The file number and the other observatory's code become part of a file name: a whole number from 0,
    // and letters and digits only.
    int16_t k = 0;
    if (!kObsFileBox.read(Text[56]->text(), k)) return kObsFileBox.refusal();
    bool plain = !code.isEmpty();
    for (QChar c : code) plain = plain && c.isLetterOrNumber();
    if (!plain) return QStringLiteral("Введите правильно данные");
    const QString tail = Check[3]->isChecked() ? (Option[17]->isChecked() ? QStringLiteral("LB") : QStringLiteral("L"))
                                               : QString();
    path = ProgramPath(QStringLiteral("Obs/") + code + QString::number(body) + QStringLiteral("_G_") +
                       QString::number(k) + tail + QStringLiteral(".txt"));
    return {};
}

// Opens a file and takes its header and years into Main and the date boxes. On failure it shows
// the reason, sets the stop flag and returns false.
bool Form10::OpenObsFile(const QString& path) {
    if (kodObsFile == 9) CloseObsFile();
    // Set before the attempt and kept after a failure. ObsFileAsNamed then finds the same path at
    // the next start and does not try again, and Command1_Click asks for the file to be opened
    // because kodObsFile is not 9.
    pathObs_ = path;
    Main.TxtArr[1].clear();
    std::string header;
    int32_t first = 0, last = 0;
    if (!obsFile_.Open(pathObs_.toStdString(), header, first, last)) {
        // Nothing of the file is read: it is closed and a start asks for a file first.
        obsFile_.Close();
        kodObsFile = 0;
        Main.kodStop = 1;
        // A file that is there says that it cannot be read, not that it is missing.
        if (QFileInfo(pathObs_).isDir())
            MsgBox(QStringLiteral("Ошибка чтения данных из файла\n") + pathObs_ +
                       QStringLiteral("\nна месте файла папка с тем же именем"),
                   QStringLiteral("Orvane7"));
        else if (QFileInfo::exists(pathObs_))
            MsgBox(QStringLiteral("Ошибка чтения данных из файла\n") + pathObs_ +
                       QStringLiteral("\nне читаются пять строк заголовка (четыре строки и годы данных)"),
                   QStringLiteral("Orvane7"));
        else
            MsgBox(QStringLiteral("Не найден файл\n") + pathObs_, QStringLiteral("Orvane7"));
        return false;
    }
    kodObsFile = 9;
    obsOpenedAnew_ = true;
    // The boxes get the file's first year below, and that date must not be replaced by the start
    // of the run before.
    runDate_.kept = false;
    Main.TxtArr[1] = header;
    Main.God0 = first;
    Main.GodEnd = last;
    Text[4]->setText(QString::number(first));
    Text[3]->setText(QStringLiteral("1"));
    Text[2]->setText(NumTextQ(1.5));
    Text[16]->setText(QString::number(first));
    Text[14]->setText(QString::number(last));
    DmyToJD();
    Main.kodStop = 0;
    return true;
}

// Makes the open file agree with the boxes at a start. The body, the file number, the other
// observatory's code, "+Good File Obs" and the criterion are all part of the name, so a change of
// one of them leads to another path, and that file is opened. Opening also writes its first year
// into the date boxes, so the run begins there and not at a date typed before.
bool Form10::ObsFileAsNamed() {
    if (Option[1]->isChecked() || Option9[0]->isChecked() || source_) return true;
    const QString t70 = QStringLiteral("Orvane7.0");
    int32_t body = 0;
    QString code, path;
    if (!readBody(body) || BodyRefused(body)) return false;
    if (const QString refusal = NamedObsFile(obsChoice_, body, code, path); !refusal.isEmpty()) {
        Main.kodStop = 1;
        MsgBox(refusal, t70);
        return false;
    }
    if (path == pathObs_) return true;
    Main.NameTab = code.toStdString();
    Main.Nvyb = body;
    return OpenObsFile(path);
}

// Chooses an observatory. Everything that can be refused is checked before the first setting
// changes, so a refused choice only has to put the button back.
void Form10::Option9_Click(int i) {
    if (ChoiceRefusedDuringRun(Option9[i]->text())) return;
    const OwnValuesScope own(own_);
    // A refused choice leaves the observatory chosen before selected (the hidden "none" when there was none),
    // so that a start never runs a choice that was not made.
    const auto putBack = [&] {
        if (i >= 1) Option9[obsChoice_]->setChecked(true);
    };
    int32_t body = 0;
    if (!readBody(body) || (i >= 1 && BodyRefused(body))) return putBack();
    QString code, path;
    if (const QString refusal = NamedObsFile(i, body, code, path); !refusal.isEmpty()) {
        putBack();
        MsgBox(refusal, QStringLiteral("Orvane7"));
        return;
    }
    // Recorded only after the checks, so putBack finds the last accepted choice here, and
    // ObsFileAsNamed names the file of that same choice.
    obsChoice_ = i;
    Main.Nvyb = body;
    Main.Ntab = static_cast<int16_t>(i);
    const ChoiceClass cls = ClassifyChoice(i, code.toStdString(), Main.NameTab);

    // Settings for observatories, in contrast to those of the tables: days counted from 0 hours,
    // the Gregorian calendar, noon of 1 January and nutation switched on.
    Option[15]->setChecked(true);
    Option[5]->setChecked(true);
    Text[2]->setText(NumTextQ(1.5));
    Text[3]->setText(QStringLiteral("1"));
    Check[15]->setChecked(true);
    Check[16]->setChecked(true);
    Check[17]->setChecked(true);
    Main.NameTab = code.toStdString();
    if (i >= 1) {
        Text[24]->setText(NumTextQ(kObservatories[i].lon));
        Text[25]->setText(NumTextQ(kObservatories[i].lat));
    }
    // The accepted records get the number of the file read. Reading Obs/GREN11_G_100.txt and
    // writing Obs/GREN11_G_100LB.txt do not collide, because the ending differs.
    Text[57]->setText(Text[56]->text());
    runDate_.kept = false;
    // Choosing an observatory, the one already chosen too, opens the file named anew: from its first record,
    // with the stop flag cleared, so that a start after a stop or a refused start reads it.
    if (cls == ChoiceClass::Again && i == 0) return;
    if (kodObsFile == 9) CloseObsFile();
    if (cls == ChoiceClass::None) return;
    OpenObsFile(path);
}

// The loop writes its results by box number. A number outside the array or without a control, such
// as 30, is passed over.
void Form10::SetBox(int n, const std::string& text) {
    if (n >= 0 && n < static_cast<int>(Text.size()) && Text[n]) Text[n]->setText(S(text));
}

void Form10::Plot(double x, double y, int r, int g, int b, bool circle) {
    if (circle) Picture4->Circle(x, y, 0.15, RGB(r, g, b));
    else Picture4->PSet(x, y, RGB(r, g, b));
}

// Messages of the loop go through here and mark the run as failed, so RunLoop does not add its own
// message about nothing having been compared.
void Form10::Message(const std::string& text, const std::string& title) {
    runFailed_ = true;
    MsgBox(text, title);
}

// Besides showing the message it remembers the file. GoingOnAllowed refuses to go on while one is
// remembered, and only a new start clears it.
void Form10::FileFailed(const std::string& path) {
    runFailed_ = true;
    const QString file = S(path);
    incompleteFile_ = file;
    MsgBox(SaveFailureText(file, ShownPath(file), QStringLiteral("Ошибка записи в файл ") + ShownPath(file)),
           QStringLiteral("Orvane7.0"));
}

// The leading :: calls the global function; without it the method would call itself without end.
void Form10::Sleep(int ms) { ::Sleep(ms); }

// Lets the window react between epochs and refreshes the count of the Bad file. False tells the
// loop that the window has gone or that events are no longer to be handled.
bool Form10::PumpEvents() {
    ShowBadCount();
    return DoEvents() && !isUnloaded();
}

// ---- drawing --------------------------------------------------------------------------------------------

void Form10::InitMapPicture(PictureBox* p) {
    // Both maps run from -10 to 10 across and from -10 to 12 upwards. On 210 by 231 pixels that is
    // 10.5 pixels per unit in either direction, so distances are not distorted. The part up to 10
    // shows the plan; the strip from 10 to 12 is the side view, which is why the drawing methods
    // add 11 to a height.
    p->Cls();
    p->Scale(-10, 12, 10, -10);
    const QColor grid = RGB(200, 200, 200);
    for (int y = -10; y <= 12; y += 2) p->Line(-10, y, 10, y, grid);
    for (int x = -10; x <= 10; x += 2) p->Line(x, 12, x, -10, grid);
    const QColor axes = RGB(120, 120, 120);
    p->Line(-10, 0, 10, 0, axes);
    p->Line(0, 10, 0, -10, axes);
}

void Form10::GeoPicInit() { InitMapPicture(Picture1); }

void Form10::HelioPicInit() { InitMapPicture(Picture3); }

// Sets the size of the sheet, draws its grid and axes and returns whether Text28 held a valid
// width. The sheet is drawn in either case, with the last valid width if the box cannot be read.
bool Form10::PlanPicInit() {
    const int nf = Stat.Nf;
    // With Nf up to 3 the sheet is 48 units high; 5 gives 48 + 4 * 4 = 64, and 6 gives 48 + 4 * 9
    // = 84 with the wider sheet of 42 units.
    Main.Hpic = 48 + (nf > 3 ? 4.0 * (nf - 3) * (nf - 3) : 0);
    Main.PicWidth = nf > 5 ? 42 : 32;
    int16_t k = 0;
    const int kMax = std::clamp(static_cast<int>(kSheetMaxWidth / (Main.PicWidth * kSheetUnit)), 1, 32767);
    const bool valid = ParseCount16(Text[28]->text(), k, 1, kMax);
    if (valid) kW = k;
    // Also applied to a width kept from before: 10 is allowed on the narrow sheet, but only 7 fits
    // once the sheet is 42 units wide.
    kW = std::min(kW, kMax);
    const double W = kW * Main.PicWidth;
    const double H = Main.Hpic;
    Picture4->Cls();
    Picture4->setPictureSize(static_cast<int>(std::lround(W * kSheetUnit)), static_cast<int>(std::lround(H * kSheetUnit)));
    Picture4->setGeometry(Picture4->x(), Picture4->y(), Picture4->image().width(), Picture4->image().height());
    Picture4->Cls();
    Picture4->Scale(0, H, W, -2);
    const QColor grid = RGB(200, 200, 200);
    for (int y = -2; y <= static_cast<int>(std::lround(H)); ++y) Picture4->Line(0, y, W, y, grid);
    for (int x = 0; x <= static_cast<int>(std::lround(W - 1)); ++x) Picture4->Line(x, -2, x, H, grid);
    // The x labels start at 1: the column x = 0 holds the y labels, and "-1" stands where "0" would.
    for (int x = 1; x <= static_cast<int>(std::lround(W - 1)); ++x) {
        Picture4->CurrentX = x;
        Picture4->CurrentY = -0.5;
        Picture4->Print(QString::number(x));
    }
    for (int y = -2; y <= 10; ++y) {
        const QString number = QString::number(y);
        Picture4->CurrentX = 0;
        Picture4->CurrentY = std::max(y + 0.5, Picture4->TextHeight(number) - 2);  // whole above the bottom
        Picture4->Print(number);
    }
    Picture4->Line(0, 0, W, 0, RGB(100, 100, 100));
    Picture4->Line(0, 4, W, 4, RGB(120, 120, 120));
    // The positions are worked out from the size of the sheet, so they have to be set again after
    // it has changed although the scroll bars themselves have not moved.
    VScroll1_Change();
    HScroll1_Change();
    return valid;
}

void Form10::Command8_Click() {
    GeoPicInit();
    HelioPicInit();
    PlanPicInit();
    // Has to follow PlanPicInit, which works out Hpic anew.
    Main.Ypic = Main.Hpic;
}

// At 100 the lower end of the sheet is in view, at 0 the top. A sheet 1196 pixels high in the
// frame of 380 is moved to 380 - 1196 - 4 = -820, which leaves 4 pixels free below it.
void Form10::VScroll1_Change() {
    const int top = (Picture2->height() - Picture4->height() - 4) * VScroll1->value() / 100;
    Picture4->move(Picture4->x(), top);
    Picture4->update();
}

// At 0 the left edge is in view, at 100 the right one: a sheet 797 pixels wide in the frame of 410
// moves to -387. The multiplication comes before the integer division, so no step of the bar is
// lost.
void Form10::HScroll1_Change() {
    const int left = (Picture4->width() - Picture2->width()) * (-HScroll1->value()) / 100;
    Picture4->move(left, Picture4->y());
    Picture4->update();
}

// At 300 the label reads 60, and Main.Masht becomes 3e10 for each unit of the map. Both maps are
// cleared, because what had been drawn on them belongs to the old scale.
void Form10::HScroll2_Change() {
    Label4->setText(QStringLiteral("Масштаб = ") + NumTextQ(HScroll2->value() * 2 / 10.0) + QStringLiteral(" млн.км/см"));
    Main.Masht = HScroll2->value() * 1e8;
    GeoPicInit();
    HelioPicInit();
}

namespace {
QColor BodyColour(int b) { return RGB(Main.ColR[b], Main.ColG[b], Main.ColB[b]); }
}  // namespace

// The moving marks of the pictures: each drawn in place of where it stood before, so that the grid and the
// axes under it show again (with "траектории" the discs stay drawn into the picture instead).
namespace {
// The numbers identify marks within one picture; a body's disc uses the body's own number. The
// geocentric and horizon marks are on Picture1 and the heliocentric ones on Picture3, so 40 can
// serve in both. A ray takes 40 + b, so body numbers have to stay below 40 to keep clear of the
// Sun's mark at 80.
constexpr int kGeoRayMark = 40, kHorizonSunMark = 41, kHorizonBodyMark = 42, kHorizonRayMark = 43;
constexpr int kHelioRayMarks = 40, kHelioSunMark = 80;
}  // namespace

// Draws the body twice: in the plan from X and Y, and in the strip above it from X and Z. Both
// discs belong to one mark, so they move together.
void Form10::DrawGeoDiscs(int b) {
    const double M = Main.Masht;
    const QColor c = BodyColour(b);
    Picture1->MarkOrKeep(b, Check[2]->isChecked(), [&] {
        Picture1->Circle(Main.X[b] / M, Main.Y[b] / M, 0.2, c, c);
        Picture1->Circle(Main.X[b] / M, Main.Z[b] / M + 11, 0.2, c, c);
    });
}

// Does more than draw: it also keeps the position in Xsled, Ysled and Zsled of the shared state,
// so adding or leaving out a call changes more than the picture.
void Form10::DrawHelioDiscs(int b) {
    const double M = Main.Masht;
    Main.Xsled[b] = Main.X[b];
    Main.Ysled[b] = Main.Y[b];
    Main.Zsled[b] = Main.Z[b];
    const QColor c = BodyColour(b);
    Picture3->MarkOrKeep(b, Check[2]->isChecked(), [&] {
        Picture3->Circle(Main.X[b] / M, Main.Y[b] / M, 0.2, c, c);
        Picture3->Circle(Main.X[b] / M, Main.Z[b] / M + 11, 0.2, c, c);
    });
}

// lam and bet are angles that kUgol turns into radians. The length of 20 takes the ray beyond the
// edge: the farthest corner of the map is about 15.6 units from the centre. With lam = 90 the ray
// runs straight up in the plan.
void Form10::DrawGeoRays(double lam, double bet, int b) {
    const double x = 20 * std::cos(lam / Main.kUgol), y = 20 * std::sin(lam / Main.kUgol);
    const double z = 20 * std::sin(bet / Main.kUgol);
    const QColor c = BodyColour(b);
    Picture1->Mark(kGeoRayMark, [&] {
        Picture1->Line(0, 0, x, y, c);
        Picture1->Line(0, 11, x, z + 11, c);
    });
}

// The ray from the Earth to body b.
void Form10::DrawHelioRays(int b) {
    // Body 3 is the Earth. Like the discs, the ray is drawn in the plan and in the strip above
    // under one mark, which is the body's own, so the rays to the Sun and to the observed body are
    // replaced separately.
    const double M = Main.Masht;
    const QColor c = BodyColour(b);
    Picture3->Mark(kHelioRayMarks + b, [&] {
        Picture3->Line(Main.X[3] / M, Main.Y[3] / M, Main.X[b] / M, Main.Y[b] / M, c);
        Picture3->Line(Main.X[3] / M, Main.Z[3] / M + 11, Main.X[b] / M, Main.Z[b] / M + 11, c);
    });
}

// Expects the positions of the Sun, the Earth and the observed body in Main.X, Y and Z at the time
// of the call; nothing is computed here. The Sun has a mark of its own and appears in the plan
// only, while the Earth and the body also get the strip and have their positions kept.
void Form10::HelioView(bool rays) {
    const double M = Main.Masht;
    const int n = static_cast<int>(Main.Nvyb);
    const QColor sun = RGB(240, 240, 0);
    Picture3->MarkOrKeep(kHelioSunMark, Check[2]->isChecked(),
                         [&] { Picture3->Circle(Main.X[0] / M, Main.Y[0] / M, 0.2, sun, sun); });
    DrawHelioDiscs(3);
    DrawHelioDiscs(n);
    if (rays) {
        DrawHelioRays(0);
        DrawHelioRays(n);
    }
}

// The discs come from the positions in Main, but the ray comes from the angles passed in, so it
// shows the direction given by the caller and need not pass through the disc.
void Form10::GeoView(double lam, double bet, bool rays) {
    const int n = static_cast<int>(Main.Nvyb);
    DrawGeoDiscs(0);
    DrawGeoDiscs(3);
    DrawGeoDiscs(n);
    if (rays) DrawGeoRays(lam, bet, n);
}

// Uses Picture1 for two views from the observing place. Above, the blue line at 6 is the horizon,
// and Z gives the height over it; below, the circle at (0, -5) is the observer seen from above,
// with south at the top and east on the left.
void Form10::HorizonView(bool bodyIsSun, bool rays) {
    PictureBox* p = Picture1;
    const double M = Main.Masht;
    const QColor blue = RGB(0, 0, 255);
    auto text = [p](double x, double y, const QString& t) {
        p->CurrentX = x;
        p->CurrentY = y;
        p->Print(t);
    };
    text(0.5, 12, QStringLiteral("Юг"));
    text(-10, 6, QStringLiteral("горизонт"));
    text(-10, -6, QStringLiteral("Восток"));
    text(7, -6, QStringLiteral("Запад"));
    p->Line(-10, 6, 10, 6, blue);
    p->Circle(0, 5, 1, blue, blue);
    p->Circle(0, -5, 1, blue, blue);
    const bool tracks = Check[2]->isChecked();
    // One body in both views: Y runs across in each, Z rises from the horizon line at 6, and X is
    // measured upwards from the observer at -5.
    auto discs = [&](int slot, double r, const QColor& c) {
        p->Circle(Main.Y[slot] / M, Main.Z[slot] / M + 6, r, c, c);
        p->Circle(Main.Y[slot] / M, Main.X[slot] / M - 5, r, c, c);
    };
    p->MarkOrKeep(kHorizonSunMark, tracks, [&] { discs(0, 0.5, RGB(240, 240, 0)); });
    // When the Sun itself is observed its disc is already drawn, and a second one in green would
    // cover it.
    if (bodyIsSun) return;
    const int n = static_cast<int>(Main.Nvyb);
    const QColor green = RGB(0, 200, 0);
    p->MarkOrKeep(kHorizonBodyMark, tracks, [&] { discs(n, 0.2, green); });
    if (rays) p->Mark(kHorizonRayMark, [&] { p->Line(0, -5, Main.Y[n] / M, Main.X[n] / M - 5, green); });
}

// ---- statistics report ----------------------------------------------------------------------------------

void Form10::StatReport() {
    // Draws the three histograms of the last run and, if "+Статистика" is ticked, writes the
    // report file. The scale is taken from Text49 and must be at least 1, since the counts are
    // divided by it.
    const OwnValuesScope own(own_);
    const QString title = QStringLiteral("Orvane7.0");
    const QString text = QStringLiteral("Введите правильно масштаб");
    int16_t s = 0;  // counts of the histogram to a unit of the picture
    if (!ReadWhole(Text[49]->text(), s, WholeBox{text, 1, 32767}, title)) return;
    if (!run.hist.built) {
        MsgBox(text, title);
        return;
    }
    const auto& c = run.hist.HistCount;
    Picture1->CurrentX = 0;
    Picture1->CurrentY = 8;
    Picture1->Print(QStringLiteral("dLpl"));
    // The counts lie in one array, 20 for each histogram: 0 to 19 for dL, 20 to 39 for dB and 40
    // to 59 for dR. Each is drawn as 19 segments between neighbouring counts, here from x = -10 to
    // 9. The two on the maps are enlarged three times and stand on the lower edge at -10.
    for (int i = 1; i <= 19; ++i) Picture1->Line(i - 11, 3 * c[i - 1] / s - 10, i - 10, 3 * c[i] / s - 10);
    Picture3->CurrentX = 0;
    Picture3->CurrentY = 8;
    Picture3->Print(QStringLiteral("dBpl"));
    for (int i = 21; i <= 39; ++i) Picture3->Line(i - 31, 3 * c[i - 1] / s - 10, i - 30, 3 * c[i] / s - 10);
    Picture4->CurrentX = 10;
    Picture4->CurrentY = 6;
    Picture4->Print(QStringLiteral("dRpl"));
    // The third one stands on the sheet's zero line, from x = 0 to 19, without the factor of
    // three.
    for (int i = 41; i <= 59; ++i) Picture4->Line(i - 41, c[i - 1] / s, i - 40, c[i] / s);
    if (!Check[21]->isChecked()) return;

    int16_t k = 0;
    std::string report;
    if (!ReadWhole(Text[56]->text(), k, kObsFileBox, title)) return;
    if (!SafeNamePart(Main.NameTab) ||
        !StatFileText(run.hist, Main.NameTab, Main.Nvyb, Stat.Nobor, Stat.EdLabs, Stat.EdBabs, Stat.EY, report)) {
        MsgBox(text, title);
        return;
    }
    // For GREN, body 11 and number 100 the report is Dat/StatGREN11_100.txt. The number comes from
    // the same box as that of the Bad and debugging files.
    const std::string path = "Dat/Stat" + Main.NameTab + std::to_string(Main.Nvyb) + "_" + std::to_string(k) + ".txt";
    if (!WriteStatFile(ProgramPath(S(path)).toStdString(), report))
        MsgBox(SaveFailureText(ProgramPath(S(path)), ShownPath(ProgramPath(S(path)))), title);
}
