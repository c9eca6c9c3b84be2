/*
 * Shows and edits, for ten bodies and six orbital quantities, a drift and a weight side by side.
 * Weights travel between a plan's levels file, the shared table Stat.kVesPl and the boxes; drifts
 * travel between a body's drift file, Stat.dRas100 and the boxes. Loading a levels file also
 * replaces the shared factor arrays and title lines. A drift file has to be viewed before it can
 * be saved, because RasSave writes from the plan, body, count, header lines and file stamp that
 * RasView keeps. Both listings set Main.Hpic and Main.PicWidth before WeightPicInit prepares the
 * scrolled sheet.
 */
#include "experiments/Form19.h"

#include "core/basic_math.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/opt_criterion.h"
#include "experiments/plan_boxes.h"
#include "experiments/plan_levels_file.h"
#include "orbit_files/drift_files.h"
#include "orbit_files/sample_file.h"
#include "platform/file_messages.h"
#include "platform/layout.h"
#include "platform/msgbox.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_boxes.h"
#include "platform/text_file.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <array>
#include <cmath>

namespace {



constexpr int kWidth = 1344;
constexpr int kHeight = 690;
constexpr int kBox = 22;
// Pixels per sheet unit, truncated to whole pixels when the sheet is sized: 30 x 10 units give 747
// x 249 pixels.
constexpr double kUnit = 24.91;

void msg(const QString& text)
{
    MsgBox(text, QStringLiteral("Orvane7"));
}

// The name as messages show it, with backslashes; files are opened through ProgramPath instead.
// Both %1 marks take the same number, so plan 3 gives \Plan3\OrvanePlan3.dat.
QString levelsName(int p)
{
    return QStringLiteral("\\Plan%1\\OrvanePlan%1.dat").arg(p);
}

}  // namespace

// Places the widgets at fixed pixel positions and connects them; the starting values of the boxes
// are left to Form_Load.
Form19::Form19()
{
    setObjectName("Form19");
    setWindowTitle(QStringLiteral("Весовые коэффициенты      Orvane7m - форма 19"));
    setFixedSize(kWidth, kHeight);

    const PlaceBox box{this, kBox};
    const PlaceLabel label{this, kBox};

    // Slot 0 is blank here and in bodies, so that the index equals the 1-based quantity or body
    // number used by the boxes and the shared tables.
    static const char* const captions[7] = {"",
                                            "перигелий, вес",
                                            "угол восхождения, вес",
                                            "угол наклона, вес",
                                            "эксцентриситет, вес",
                                            "полуось, вес",
                                            "угловая скорость, вес"};
    static const char* const bodies[11] = {"",       "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                           "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};
    // The buttons share Frame1 as parent, which is what makes Qt keep just one of them checked.
    // Their rows line up with the boxes: for body 3 the button is at 30 + 8 + 52 = 90 and the
    // boxes at 38 + 52 = 90.
    Frame1 = placed(new QGroupBox(this), "Frame1", 8, 30, 112, 272);
    for (int b = 1; b <= 10; ++b)
        Option9[b] = placed(new QRadioButton(QString::fromUtf8(bodies[b]), Frame1), QStringLiteral("Option9(%1)").arg(b),
                            6, 8 + (b - 1) * 26, 104, 22);
    for (int p = 1; p <= 6; ++p) {
        // One column per quantity, 202 pixels apart: a drift box of 128, a gap of 2, a weight box
        // of 66 and 6 left over. The sixth starts at 1136 and ends at 1332, just inside the window
        // width of 1344.
        const int x = 126 + (p - 1) * 202;
        label(QString::fromUtf8(captions[p]), x, 8, 200);
        for (int b = 1; b <= 10; ++b) {
            const int y = 38 + (b - 1) * 26;
            drift[p][b] = box(QStringLiteral("Text%1(%2)").arg(p).arg(b), x, y, 128);
            // Weight boxes are named ten higher than their drift boxes: quantity 2 of body 3 has
            // its drift in Text2(3) and its weight in Text12(3).
            weight[p][b] = box(QStringLiteral("Text%1(%2)").arg(10 + p).arg(b), x + 130, y, 66);
        }
    }

    const int by = 308;
    Command4 = placed(new QPushButton(QStringLiteral("Загрузить  весовые коэффициенты"), this), "Command4", 8, by, 250, 30);
    Command5 = placed(new QPushButton(QStringLiteral("Сохранить"), this), "Command5", 262, by, 110, 30);
    label(QStringLiteral("план №"), 384, by + 4, 56);
    Text7 = box("Text7", 440, by + 4, 44);
    label(QStringLiteral("эксперимент№"), 494, by + 4, 100);
    Text8 = box("Text8", 596, by + 4, 44);
    Command1 = placed(new QPushButton(QStringLiteral("Просмотреть данные моделирования по одной планете"), this),
                      "Command1", 650, by, 380, 30);
    Command2 = placed(new QPushButton(QStringLiteral("Сохранить"), this), "Command2", 1034, by, 110, 30);
    label(QStringLiteral("прочитано записей"), 1150, by + 4, 130);
    Text10 = box("Text10", 1282, by + 4, 54);

    // Picture3 stays put and clips its child Picture1; scrolling moves the child inside it.
    Picture3 = placed(new QWidget(this), "Picture3", 8, 346, 1310, 284);
    Picture3->setAutoFillBackground(true);
    Picture1 = placed(new PictureBox(Picture3, 1310, 284), "Picture1", 0, 0, 1310, 284);
    QFont small = Picture1->font();
    small.setPixelSize(10);
    Picture1->setFont(small);
    VScroll1 = placed(new QScrollBar(Qt::Vertical, this), "VScroll1", 1320, 346, 16, 284);
    HScroll1 = placed(new QScrollBar(Qt::Horizontal, this), "HScroll1", 8, 632, 1310, 16);
    // The bars count percent of the sheet's travel, not pixels, so their range needs no change
    // when the sheet is resized.
    for (QScrollBar* s : {HScroll1, VScroll1}) {
        s->setRange(0, 100);
        s->setPageStep(10);
    }
    HScroll1->setValue(0);
    VScroll1->setValue(100);
    Command3 = placed(new QPushButton(QStringLiteral("Закрыть форму"), this), "Command3", 1208, 652, 128, 30);

    connect(Command4, &QPushButton::clicked, this, [this] { WeightsLoad(); });
    connect(Command5, &QPushButton::clicked, this, [this] { WeightsSave(); });
    connect(Command1, &QPushButton::clicked, this, [this] { RasView(); });
    connect(Command2, &QPushButton::clicked, this, [this] { RasSave(); });
    connect(Command3, &QPushButton::clicked, this, [] { forms.unload<Form19>(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
}

void Form19::Form_Load()
{
    Text7->setText(QString::number(Main.NumPlan > 0 ? Main.NumPlan : 1));
    // Has to agree with the experiment passed to showDrifts below, or the boxes would show another
    // experiment than the one named here.
    Text8->setText(QStringLiteral("1"));
    Option9[1]->setChecked(true);
    // The boxes show the drifts and the weights the tables hold, not a placeholder.
    for (int b = 1; b <= 10; ++b)
        showDrifts(b, 1);
    showWeights();
}

// The drifts of body b in experiment e, each painted to two decimals (the box and its tool tip keep the whole
// number): the same whether the trend fit that found it ran in this start or the drift was read from its file.
void Form19::showDrifts(int b, int e)
{
    // The index order differs: boxes are [quantity][body], the table is (body, quantity,
    // experiment).
    for (int k = 1; k <= 6; ++k) {
        drift[k][b]->setText(NumTextQ(Stat.dRas100(std::size_t(b), std::size_t(k), std::size_t(e))));
        ShowToDecimals(drift[k][b], 2);
    }
}

// WeightsSave parses these texts back into the table, so a weight saved from the boxes carries the
// rounding shown here.
void Form19::showWeights()
{
    for (int b = 1; b <= 10; ++b)
        for (int q = 1; q <= 6; ++q)
            weight[q][b]->setText(RoundTextQ(Stat.kVesPl(std::size_t(b), std::size_t(q)), 6));
}

// Takes sheet units with y growing upwards, so the first line goes at Main.Hpic and later ones at
// smaller y.
void Form19::printAt(double x, double y, const QString& text)
{
    Picture1->ForeColor = Qt::black;
    Picture1->CurrentX = x;
    Picture1->CurrentY = y;
    Picture1->Print(text);
}

// Clears the sheet and gives it the size in Main.Hpic and Main.PicWidth, which the caller must set
// first.
void Form19::WeightPicInit()
{
    const double h = Main.Hpic, w = Main.PicWidth;
    Picture1->setPictureSize(int(w * kUnit), int(h * kUnit));
    Picture1->resize(int(w * kUnit), int(h * kUnit));
    Picture1->Cls();
    // Puts (0, h) at the top left corner and (w, 0) at the bottom right.
    Picture1->Scale(0, h, w, 0);
    // The offsets depend on the sheet's size, so both are worked out again; otherwise the new
    // sheet would stay where the old one was scrolled to.
    HScroll1_Change();
    VScroll1_Change();
}

// At 0 the left edges of sheet and container meet, at 100 the right edges. A sheet narrower than
// the container moves right instead: 747 in 1310 pixels ends at x = 563.
void Form19::HScroll1_Change()
{
    const int w1 = Picture1->width(), w3 = Picture3->width();
    Picture1->move(int((w1 - w3) * (-HScroll1->value()) / 100.0), Picture1->y());
    Picture1->update();
}

// At 100 the sheet's bottom rests 4 pixels above the container's. A sheet 373 high in 284 pixels
// gets y = 284 - 373 - 4 = -93, so the end of the list is in view; at 0 its top is.
void Form19::VScroll1_Change()
{
    const int h1 = Picture1->height(), h3 = Picture3->height();
    Picture1->move(Picture1->x(), int((h3 - h1 - 4) * VScroll1->value() / 100.0));
    Picture1->update();
}

// "Загрузить  весовые коэффициенты": a levels file into the shared plan state; a file that cannot be read
// whole changes nothing.
void Form19::WeightsLoad()
{
    int16_t p = 0;
    if (!ReadWhole(Text7->text(), p, kPlanBox, QStringLiteral("Orvane7")))
        return;
    QFile f(ProgramPath(QStringLiteral("Plan%1/OrvanePlan%1.dat").arg(p)));
    if (!f.open(QIODevice::ReadOnly)) {
        msg(QStringLiteral("Не могу найти файл ") + levelsName(p));
        return;
    }
    const QByteArray bytes = f.readAll();
    // Parsed into a local first, so the shared state is touched only after the whole file has been
    // accepted.
    PlanLevels l;
    if (!ParsePlanLevels(std::string_view(bytes.constData(), std::size_t(bytes.size())), l)) {
        msg(QStringLiteral("Ошибка при чтении данных из файла ") + levelsName(p));
        return;
    }
    Stat.TxtPlan1 = l.lines[1];
    Stat.TxtPlan2 = l.lines[2];
    Stat.TxtPlanW = l.lines[10];
    // The four numbers of a factor keep this order in the file; WeightsSave hands them to
    // PlanFactorLine in the same order.
    for (int i = 1; i <= 7; ++i) {
        Stat.X0f[std::size_t(i)] = l.factor[std::size_t(i)][0];
        Stat.dXf[std::size_t(i)] = l.factor[std::size_t(i)][1];
        Stat.Xopt[std::size_t(i)] = l.factor[std::size_t(i)][2];
        Stat.XoptN[std::size_t(i)] = l.factor[std::size_t(i)][3];
    }
    KeepPlanLevels(p);
    for (int b = 1; b <= 10; ++b)
        for (int q = 1; q <= 6; ++q)
            Stat.kVesPl(std::size_t(b), std::size_t(q)) = l.weight[std::size_t(b)][std::size_t(q)];
    Stat.flagVesPl = 1;

    // The title and ten half-unit steps fit this height: body 10 is printed at 10 - 5 = 5.
    Main.Hpic = 10;
    Main.PicWidth = 30;
    WeightPicInit();
    printAt(1.6, Main.Hpic, QString::fromStdString(l.lines[10]));
    for (int b = 1; b <= 10; ++b) {
        QString line = QStringLiteral("планета  ") + QString::number(b) + QString(11, u' ');
        for (int q = 1; q <= 6; ++q)
            line += (q > 1 ? QStringLiteral("    ") : QString()) + NumTextQ(l.weight[std::size_t(b)][std::size_t(q)]);
        printAt(1.6, Main.Hpic - b * 0.5, line);
    }
    showWeights();
}

// "Сохранить" (left): the weights into the levels file. An existing file keeps its title and factor lines;
// a new one takes them from the levels file read last and from the factor arrays.
void Form19::WeightsSave()
{
    for (int b = 1; b <= 10; ++b)
        for (int q = 1; q <= 6; ++q) {
            double v = 0;
            if (!ParseNumber(weight[q][b]->text(), v)) {
                msg(QStringLiteral("Задайте правильно данные"));
                return;
            }
            Stat.kVesPl(std::size_t(b), std::size_t(q)) = v;
        }
    Stat.flagVesPl = 1;
    int16_t p = 0;
    if (!ReadWhole(Text7->text(), p, kPlanBox, QStringLiteral("Orvane7")))
        return;
    if (const QString refusal = PlanFolderRefusal(p); !refusal.isEmpty()) {
        msg(refusal);
        return;
    }
    const QString path = ProgramPath(QStringLiteral("Plan%1/OrvanePlan%1.dat").arg(p));
    std::array<std::string, 21> lines;
    lines[1] = Stat.TxtPlan1;
    lines[2] = Stat.TxtPlan2;
    for (int i = 1; i <= 7; ++i)
        lines[std::size_t(i + 2)] = PlanFactorLine({Stat.X0f[std::size_t(i)], Stat.dXf[std::size_t(i)],
                                                    Stat.Xopt[std::size_t(i)], Stat.XoptN[std::size_t(i)]});
    lines[10] = Stat.TxtPlanW;
    {
        // If the old file cannot be opened or parsed, the lines built above from the shared state
        // stand. The enclosing braces close it before the same path is written.
        QFile old(path);
        PlanLevels l;
        if (RegularFileOrNone(path) && old.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = old.readAll();
            if (ParsePlanLevels(std::string_view(bytes.constData(), std::size_t(bytes.size())), l))
                for (int k = 1; k <= 10; ++k)
                    lines[std::size_t(k)] = l.lines[std::size_t(k)];
        }
    }
    for (int b = 1; b <= 10; ++b) {
        std::array<double, 7> w{};
        for (int q = 1; q <= 6; ++q)
            w[std::size_t(q)] = Stat.kVesPl(std::size_t(b), std::size_t(q));
        lines[std::size_t(b + 10)] = PlanWeightLine(w);
    }
    // The full content is formed in memory before the file is written.
    const std::string bytes = PlanLevelsBytes(lines);
    if (!WriteWholeFile(path, QByteArray(bytes.data(), qsizetype(bytes.size()))))
        msg(SaveFailureText(path, levelsName(p), QStringLiteral("Ошибка при записи данных в файл ") + levelsName(p)));
}

// "Просмотреть данные моделирования по одной планете": the drift file of the chosen body listed, one
// experiment in the body's row of boxes.
void Form19::RasView()
{
    int16_t p = 0;
    if (!ReadWhole(Text7->text(), p, kPlanBox, QStringLiteral("Orvane7")))
        return;
    // Body 1 is taken if no button is checked.
    int b = 1;
    for (int k = 1; k <= 10; ++k)
        if (Option9[k]->isChecked())
            b = k;
    const QString rel = QString::fromStdString(RasDriftPath(p, b));
    const QString readFail = QStringLiteral("Ошибка при чтении данных из файла \\Plan%1\\Orvane%2Ras.dat").arg(p).arg(b);
    QByteArray bytes;
    // The stamp is taken together with the bytes, so that RasSave can tell whether the file has
    // changed since this view.
    if (!ReadStampedFile(ProgramPath(rel), bytes, viewStamp_)) {
        msg(QStringLiteral("Не могу найти файл \\Plan%1\\Orvane%2Ras.dat").arg(p).arg(b));
        return;
    }
    // The items through the drift file's own reader; the title and column lines are also kept whole, so that
    // a save writes them back as they were.
    RasDriftContent content;
    const DriftRead read = ParseRasDriftFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), content);
    std::string line1, line3;
    TextFileReader lines;
    lines.openBytes(bytes);
    // Read only to step over the second line and reach the third; the count in use is
    // content.count. The three reads below must keep the order of the file.
    int16_t count = 0;
    viewPlan_ = p;
    viewBody_ = b;
    viewCount_ = 0;
    if (read != DriftRead::Ok || !lines.readLine(line1) || !lines.readNumber(count) || !lines.readLine(line3)) {
        // A view that could not read its file whole gives its save nothing to write, and reads no record.
        viewed_ = false;
        Text10->setText(QStringLiteral("0"));
        msg(readFail);
        return;
    }
    const int n = content.count;
    viewed_ = true;
    viewLine1_ = line1;
    viewLine3_ = line3;
    // RasSave goes by this copy and not by Stat.Nexp2, which is shared state.
    viewCount_ = n;
    Stat.Nexp2 = int16_t(n);
    // Each record takes half a unit, and the 5 covers the two header lines and a margin. With 20
    // records the height is 15, record 1 is at 13.5 and record 20 at 4; the last record is at 4
    // for every n.
    Main.Hpic = n / 2.0 + 5;
    Main.PicWidth = 36;
    WeightPicInit();
    printAt(1, Main.Hpic, QString::fromStdString(line1));
    printAt(0, Main.Hpic - 0.5, QString::fromStdString(line3));
    // These decimals affect the printed line only; the table receives the value unrounded.
    static const int decimals[7] = {0, 4, 4, 5, 5, 4, 4};
    static const char* const names[7] = {"",           "    dAlfaP100= ", "    dAlfaU100= ", "    dBetta100= ",
                                         "    dEks100= ", "    dRsr100= ", "    dW100= "};
    for (int e = 1; e <= n; ++e) {
        const DriftRow& row = content.rows[std::size_t(e - 1)];
        // Two extra blanks stand in for the missing digit of numbers below 10.
        QString line = QString(e > 9 ? 1 : 3, u' ') + QString::number(e);
        for (int k = 1; k <= 6; ++k) {
            const double v = row.drift[std::size_t(k)];
            Stat.dRas100(std::size_t(b), std::size_t(k), std::size_t(e)) = v;
            line += QString::fromUtf8(names[k]) + FixedTextQ(v, decimals[k]);
        }
        printAt(0.1, Main.Hpic - 1 - e / 2.0, line);
    }
    Text10->setText(QString::number(n));
    // Read after the listing is done, so a refused experiment number leaves the listing and the
    // table filled and only the boxes as they were.
    int16_t e = 0;
    if (!ReadWhole(Text8->text(), e, kDriftExperimentBox, QStringLiteral("Orvane7")))
        return;
    showDrifts(b, e);
}

// "Сохранить" (right): the boxes of the viewed body for the experiment of Text8, then the viewed file
// written again with every record of the view.
void Form19::RasSave()
{
    int16_t e = 0;
    if (!viewed_) {
        msg(QStringLiteral("Задайте правильно данные"));
        return;
    }
    if (!ReadWhole(Text8->text(), e, kDriftExperimentBox, QStringLiteral("Orvane7")))
        return;
    // The body and plan come from the view, not from the current button and Text7, so changing
    // those afterwards does not send the data to another file.
    const int b = viewBody_, p = viewPlan_;
    // The file is written again from the view: refused while it holds something else than was viewed.
    if (const QString changed = viewStamp_.changedText(); !changed.isEmpty()) {
        msg(changed);
        return;
    }
    // Every box is read before anything is stored or written; a drift too large for the file's whole number
    // (millionths) is refused as a box that holds no number.
    std::array<double, 7> v{};
    for (int k = 1; k <= 6; ++k)
        if (!ParseNumber(drift[k][b]->text(), v[std::size_t(k)]) || !std::isfinite(ScaledInt(v[std::size_t(k)], 1e6))) {
            msg(QStringLiteral("Задайте правильно данные"));
            return;
        }
    for (int k = 1; k <= 6; ++k)
        Stat.dRas100(std::size_t(b), std::size_t(k), std::size_t(e)) = v[std::size_t(k)];
    TextFileWriter w;
    const QString shown = QStringLiteral("\\Plan%1\\Orvane%2Ras.dat").arg(p).arg(b);
    const QString path = ProgramPath(QString::fromStdString(RasDriftPath(p, b)));
    // A lambda, so that the text is formed when a step has failed and not beforehand; both failure
    // exits share it.
    const auto fail = [&] { return SaveFailureText(path, shown, QStringLiteral("Ошибка при записи данных в файл ") + shown); };
    if (!w.open(path)) {
        msg(fail());
        return;
    }
    // Title, count and column line go out in the order RasView reads them.
    w.print({viewLine1_});
    w.print({int16_t(viewCount_)});
    w.print({viewLine3_});
    for (int n = 1; n <= viewCount_; ++n) {
        // A row is the experiment number and six drifts as whole millionths: 0.25 is written as
        // 250000. The values come from the shared table, where the edited experiment was stored
        // above.
        std::vector<PrintItem> items{int16_t(n)};
        for (int k = 1; k <= 6; ++k)
            items.emplace_back(ScaledInt(Stat.dRas100(std::size_t(b), std::size_t(k), std::size_t(n)), 1e6));
        w.print(items);
    }
    // The print calls are not checked one by one, so success is reported only once close() has
    // succeeded.
    if (!w.close()) {
        msg(fail());
        return;
    }
    // The save itself changed the file; without a new stamp the next save would be refused as if
    // something else had altered it.
    viewStamp_ = FileStamp::Of(path);
}
