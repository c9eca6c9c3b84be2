#include "tools/Form24.h"

#include "core/calendar.h"
#include "core/de405.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "tools/jpl_reader_state.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

const QString kBadData = QStringLiteral("Задайте правильно данные");
const QString kTitle = QStringLiteral("Orvane7");
// "для объекта №": a body of the ephemeris, the Sun 0 to the Moon 11.
constexpr WholeBox kBodyBox{u"Задайте правильно номер объекта", 0, 11};

}  // namespace

Form24::Form24()
{
    setObjectName("Form24");
    setWindowTitle(QStringLiteral("Тест эфемерид JPL DE405      Orvane7m - форма 24"));
    setFixedSize(684, 300);

    const PlaceBox box{this, 22};
    auto button = [this](const QString& name, const QString& caption, int x, int y, int w) {
        return placed(new QPushButton(caption, this), name, x, y, w, 26);
    };
    const PlaceLabel label{this, 22};
    auto option = [](QGroupBox* frame, const QString& name, const QString& caption, int y) {
        return placed(new QRadioButton(caption, frame), name, 6, y, 156, 20);
    };
    auto frame = [this](const QString& name, const QString& caption, int x, int y) {
        return placed(new QGroupBox(caption, this), name, x, y, 164, 70);
    };

    label(QStringLiteral("на"), 8, 8, 20);
    Text7 = box("Text7", QStringLiteral("28,0"), 30, 8, 60);
    Text8 = box("Text8", QStringLiteral("6"), 94, 8, 36);
    Text9 = box("Text9", QStringLiteral("1969"), 134, 8, 56);
    label(QStringLiteral("ET - UT = 0"), 198, 8, 90);
    Command2 = button("Command2", QStringLiteral("G > J"), 30, 36, 70);
    Command3 = button("Command3", QStringLiteral("J > G"), 104, 36, 70);
    Text10 = box("Text10", QStringLiteral("Text10"), 180, 38, 140);

    Command1 = button("Command1", QStringLiteral("рассчитать по DE405 координаты и скорости для объекта №"), 8, 72, 430);
    Text11 = box("Text11", QStringLiteral("1"), 444, 74, 40);

    Frame1 = frame("Frame1", QStringLiteral("координаты"), 8, 108);
    Option3 = option(Frame1, "Option3", QStringLiteral("барицентрические"), 20);
    Option4 = option(Frame1, "Option4", QStringLiteral("гелиоцентрические"), 42);
    Frame2 = frame("Frame2", QStringLiteral("эпоха"), 176, 108);
    Option5 = option(Frame2, "Option5", QStringLiteral("J2000"), 20);
    Option6 = option(Frame2, "Option6", QStringLiteral("JD"), 42);
    Frame3 = frame("Frame3", QStringLiteral("плоскость"), 344, 108);
    Option7 = option(Frame3, "Option7", QStringLiteral("экватор"), 20);
    Option8 = option(Frame3, "Option8", QStringLiteral("эклиптика"), 42);
    Frame4 = frame("Frame4", QStringLiteral("размерность"), 512, 108);
    Option1 = option(Frame4, "Option1", QStringLiteral("м , м/с"), 20);
    Option2 = option(Frame4, "Option2", QStringLiteral("АЕ , АЕ/день"), 42);
    Option3->setChecked(true);
    Option5->setChecked(true);
    Option7->setChecked(true);
    Option2->setChecked(true);

    QLineEdit** boxes[6] = {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6};
    const char* const captions[6] = {"X", "Y", "Z", "VX", "VY", "VZ"};
    for (int i = 0; i < 6; ++i) {
        const int x = 8 + (i % 3) * 208, y = 190 + (i / 3) * 30;
        label(QString::fromUtf8(captions[i]), x, y, 24);
        const QString name = QStringLiteral("Text") + QString::number(i + 1);
        *boxes[i] = box(name, name, x + 26, y, 176);
    }
    Command4 = button("Command4", QStringLiteral("Закрыть"), 576, 262, 100);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
}

// The window's dates are Gregorian, days from midnight, whatever another window set.
void Form24::Form_Activate()
{
    Main.kodKal = 0;
    Main.Hday = 0;
}

// "G > J": the typed date (a day beyond its month carried on) to its Julian date.
void Form24::Command2_Click()
{
    int32_t year = 0, month = 0;
    double day = 0;
    if (!ReadWhole(Text8->text(), month, kMonthBox, kTitle))
        return;
    if (!ReadWhole(Text9->text(), year, kYearBox, kTitle))
        return;
    if (!ParseNumber(Text7->text(), day)) {
        MsgBox(kBadData, kTitle);
        return;
    }
    Main.kodKal = 0;
    Main.Hday = 0;
    Main.God1 = year;
    Main.Mes1 = month;
    Main.Den1 = day;
    Main.ErrDate = 0;
    NormDate(day, month, year);
    if (Main.ErrDate == 1) {
        MsgBox(QStringLiteral("Введите правильно дату"), QStringLiteral("Orvane7.0"));
        return;
    }
    Text9->setText(QString::number(Main.God));
    Text8->setText(QString::number(Main.Mes));
    Text7->setText(NumTextQ(Main.Den));
    Main.ErrDate = 0;
    const double jd = DateToJD(Main.Den, Main.Mes, Main.God);
    if (Main.ErrDate == 1)
        return;
    Main.JD = jd;
    Text10->setText(NumTextQ(Main.JD));
}

// "J > G": the Julian date to its calendar date.
void Form24::Command3_Click()
{
    double jd = 0;
    if (!ParseNumber(Text10->text(), jd)) {
        MsgBox(kBadData, kTitle);
        return;
    }
    Main.kodKal = 0;
    Main.Hday = 0;
    Main.JD = jd;
    Main.ErrDate = 0;
    JDToDate(jd);
    if (Main.ErrDate == 1)
        return;
    Text9->setText(QString::number(Main.God));
    Text8->setText(QString::number(Main.Mes));
    Text7->setText(NumTextQ(Main.Den));
}

// The state of body N from the ephemeris, in the chosen centre, plane, epoch and units (in that order).
// The reader is left as it was found: a run reading on from its file goes on with its next record.
void Form24::Command1_Click()
{
    int32_t year = 0, month = 0;
    int16_t body = 0;
    double day = 0;
    if (!ReadWhole(Text8->text(), month, kMonthBox, kTitle))
        return;
    if (!ReadWhole(Text9->text(), year, kYearBox, kTitle))
        return;
    if (!ParseNumber(Text7->text(), day)) {
        MsgBox(kBadData, kTitle);
        return;
    }
    if (!ReadWhole(Text11->text(), body, kBodyBox, kTitle))
        return;
    Main.kodKal = 0;
    Main.Hday = 0;
    Main.God0 = year;
    Main.Mes0 = month;
    Main.Den0 = day;
    Main.ErrDate = 0;
    const double jd = DateToJD(day, month, year);
    if (Main.ErrDate == 1)
        return;
    Main.JD = jd;
    Text10->setText(NumTextQ(jd));
    Main.Nvyb = body;
    const int n = body;

    const JplReaderState saved = SaveJplReader();
    // A date that no file holds has the reader's own message at once; a file of the date that is missing or
    // damaged has the same message, naming the file, once the reader is put back.
    const JplLoadResult read = JplTryLoad();
    // Worded before the reader is put back, which opens a file of its own.
    const QString readFailure = read == JplLoadResult::ReadFailed
                                    ? QString::fromStdString(JplWithMissingFile(JplNoDateText))
                                    : QString();
    const bool loaded = read == JplLoadResult::Loaded && JplFileIsOpen() && Main.JDbeg <= jd && jd < Main.JDend;
    bool evaluated = false;
    if (loaded)
        evaluated = JplEval(0, 0) && JplEval(n, 0);  // a failed evaluation shows its own message
    RestoreJplReader(saved);
    // A date the ephemeris refuses has no state: the boxes show none rather than that of the date before.
    if (!evaluated)
        for (QLineEdit* result : {Text1, Text2, Text3, Text4, Text5, Text6})
            result->clear();
    if (read == JplLoadResult::ReadFailed)
        MsgBox(readFailure, QString::fromUtf8(JplNoDateTitle));
    if (!evaluated)
        return;

    double x = Main.X[n], y = Main.Y[n], z = Main.Z[n];
    double vx = Main.VX[n], vy = Main.VY[n], vz = Main.VZ[n];
    if (Option4->isChecked()) {
        x -= Main.X[0];
        y -= Main.Y[0];
        z -= Main.Z[0];
        vx -= Main.VX[0];
        vy -= Main.VY[0];
        vz -= Main.VZ[0];
    }
    const double T = (jd - Main.JD2000) / 36525;
    PrecMatEqu(0, T);
    if (Option8->isChecked()) {
        PrecMatEcl(0, T);
        const double ce = std::cos(Main.Eps0), se = std::sin(Main.Eps0);
        const double py = y * ce + z * se, pz = z * ce - y * se;
        const double qy = vy * ce + vz * se, qz = vz * ce - vy * se;
        y = py;
        z = pz;
        vy = qy;
        vz = qz;
    }
    Main.X[n] = x;
    Main.Y[n] = y;
    Main.Z[n] = z;
    Main.VX[n] = vx;
    Main.VY[n] = vy;
    Main.VZ[n] = vz;
    if (Option6->isChecked()) {
        Main.Nobj = static_cast<int16_t>(n);
        RotatePos();
        RotateVel();
    }
    if (Option1->isChecked()) {
        const double kv = Main.Lae / Main.sekD;
        Main.X[n] *= Main.Lae;
        Main.Y[n] *= Main.Lae;
        Main.Z[n] *= Main.Lae;
        Main.VX[n] *= kv;
        Main.VY[n] *= kv;
        Main.VZ[n] *= kv;
    }
    Text1->setText(NumTextQ(Main.X[n]));
    Text2->setText(NumTextQ(Main.Y[n]));
    Text3->setText(NumTextQ(Main.Z[n]));
    Text4->setText(NumTextQ(Main.VX[n]));
    Text5->setText(NumTextQ(Main.VY[n]));
    Text6->setText(NumTextQ(Main.VZ[n]));
}

void Form24::Command4_Click()
{
    forms.unload<Form24>();
}
