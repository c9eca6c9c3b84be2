// What the modelling window shows of a run, as a user starts it: "текст теста" changes what is shown,
// never the run (the orbit-measurement file of a run with a gravity-pressure law and the stored history
// is the same with and without it, and the pair bench's copy of the history is that of the last step);
// when a run is stopped, the boxes show what its last output interval found, long numbers from their first
// digit; a run that ends by itself between two output intervals shows the time and date it ends at; and the
// window is repainted during a run only when its clock says a show is due, not at every
// output interval of a run that pumps events at every step.

#include "core/basic_math.h"
#include "core/calendar.h"
#include "model/run_output.h"
#include "model/test_display.h"
#include "platform/clock.h"
#include "platform/numbers.h"
#include "platform/picture_box.h"
#include "tests/model/form2_window.h"
#include "tests/support/window_test.h"

#include <QScrollBar>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The window's monotonic clock as the test moves it: it stands still, and jumps by a second at the 50th,
// 150th, 250th ... pass of the event pump from now on, up to the pass `last`. Restores the real clock when
// it goes.
class JumpingClock : public QObject {
public:
    explicit JumpingClock(int last) : last_(last)
    {
        before_ = setSteadyClockHook([this] { return now_; });
        QTimer::singleShot(0, this, [this] { pass(); });
    }
    ~JumpingClock() override { setSteadyClockHook(std::move(before_)); }
    int jumps = 0;

private:
    void pass()
    {
        if (++passes_ % 100 == 50) {
            now_ += std::chrono::seconds(1);
            ++jumps;
        }
        if (passes_ < last_)
            QTimer::singleShot(0, this, [this] { pass(); });
    }
    int last_, passes_ = 0;
    std::chrono::steady_clock::time_point now_{};
    SteadyClockHook before_;
};

// The time, date and JD boxes as the model's state at its last step shows them.
std::vector<std::pair<const char*, QString>> TimeBoxesOfTheModel()
{
    return {
        {"Text1", NumTextQ(RoundDecimals((Main.Tmod - Main.dT) / Main.sekG, 2))},
        {"Text44", NumTextQ(Main.God)},
        {"Text43", NumTextQ(Main.Mes)},
        {"Text42", NumTextQ(Main.Den)},
        {"Text14", NumTextQ(Main.JD)},
    };
}

}  // namespace

class RunDisplayTest : public Form2Window {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void testTextChangesOnlyWhatIsShown();
    void stoppedRunShowsItsLastInterval();
    void runEndShowsWhereItStands_data();
    void runEndShowsWhereItStands();
    void circularPairShowsItsPlaceWorkedByHand();
    void notRepaintedAtEveryInterval();
    void movingBodiesLeaveTheGrid();
    void textsStayOverTheTraces();
};

// Weber's law with the stored-history retardation, the energy recorded at every output interval (100
// steps), the run stopped at its 40th output interval: the orbit file is the same with "текст теста"
// ticked; the history copy is the last step's; the boxes show the last interval.
void RunDisplayTest::testTextChangesOnlyWhatIsShown()
{
    QStringList files[2];
    for (int ticked = 0; ticked < 2; ++ticked) {
        tick("Check13", true);  // "Vgr=Vsv *"
        tick("Check20", true);  // the orbit file
        tick("Check12", true);  // "dEsys, dMsys, %": a record at every output interval
        tick("Check21", ticked == 1);
        f_->Picture1->keepRecord(ticked == 1);
        setText("Text8", QString::number(ticked + 1));  // the experiment number names the file
        setText("Text37", "100");
        setText("Text39", "10");
        Main.kodPgr = 2;
        Main.kPgr1 = 0.5;
        Main.kPgr2 = 1;
        Main.kodDX = 3;
        stopAt(41);  // the set-up's own pass of the event pump, then 40 output intervals
        click("Command1");
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        QCOMPARE(Main.kodStop, int16_t(1));
        files[ticked] = FileRecords(QStringLiteral("Plan0/Txt1/Orvane1Ras%1.txt").arg(ticked + 1));
        QCOMPARE(text("Text14"), NumTextQ(Main.JD));
        QCOMPARE(text("Text34"), NumTextQ(Stat.Nobor));
        QCOMPARE(text("Text19"), NumTextQ(EnergyPercent()));
    }
    QVERIFY2(files[0].size() >= 40, qPrintable(QString::number(files[0].size())));
    QCOMPARE(files[1], files[0]);

    // The copy of the history is the one the last step leaves.
    QVERIFY(Main.Xk.rows() > 0);
    const MainState kept = Main;
    CopyHistoryForTest();
    QVERIFY(Main.Xk == kept.Xk);
    QVERIFY(Main.Zk == kept.Zk);
    QCOMPARE(Main.Tr, kept.Tr);
    // The orbit view shows the lines that the last step's equations of motion left.
    QVERIFY(!Main.TxtArr[1].empty());
    bool lastLines = false;
    for (const PictureRecordItem& item : f_->Picture1->record())
        lastLines = lastLines || (item.kind == PictureRecordItem::Kind::Text && item.y == 11.8 &&
                                  item.text == QString::fromStdString(Main.TxtArr[1]));
    QVERIFY(lastLines);
}

// A run stopped at an output interval far into it (ten steps per interval, 300 intervals): every box of
// the progress, the position and the energy shows what that interval found, from its first digit.
void RunDisplayTest::stoppedRunShowsItsLastInterval()
{
    tick("Check12", true);
    setText("Text37", "10");
    stopAt(300);
    click("Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(Main.Tmod > 0);
    const double mk = Main.MK;
    std::vector<std::pair<const char*, QString>> expected = TimeBoxesOfTheModel();
    expected.insert(expected.end(), {
        {"Text2", NumTextQ(RoundDecimals(Main.LongRel[1], 3))},
        {"Text11", NumTextQ(Main.X[1] / mk)},
        {"Text12", NumTextQ((Main.Y[1] - Main.Y[0]) / mk)},
        {"Text30", NumTextQ((Main.Z[1] - Main.Z[0]) / mk)},
        {"Text19", NumTextQ(EnergyPercent())},
        {"Text41", NumTextQ(MomentumPercent())},
        {"Text34", NumTextQ(Stat.Nobor)},
    });
    for (const auto& [box, t] : expected) {
        QVERIFY2(text(box) == t, qPrintable(QString("%1: %2, expected %3").arg(box, text(box), t)));
        if (t.size() > 1)  // a long number shows its first digit
            QVERIFY2(control<QLineEdit>(box)->cursorPosition() == 0, box);
    }
}

// A run that ends by itself between two output intervals (at its end year, forward or backward, in the model
// or a simulator, or at the end of the calendar's years) shows in its time, date and JD boxes the step it
// ends at, not the last output interval; the measurement off, so that every step is an hour.
void RunDisplayTest::runEndShowsWhereItStands_data()
{
    QTest::addColumn<QString>("preset");  // ';'-separated: "Option2" backward, "Option4" the simulator
    QTest::addColumn<QString>("nc0");
    QTest::addColumn<QString>("endYear");  // empty: "закончить в" unticked, the run starts near 32767
    QTest::addColumn<int>("year");         // the year the run ends in
    QTest::newRow("end year 1801, an output every 1000 steps") << "" << "1000" << "1801" << 1802;
    QTest::newRow("end year 1802, an output every 30000 steps") << "" << "30000" << "1802" << 1803;
    QTest::newRow("end year 1800, backward") << "Option2" << "1000" << "1800" << 1799;
    QTest::newRow("end year 1801, simulator JPL0") << "Option4" << "1000" << "1801" << 1802;
    QTest::newRow("calendar's end") << "" << "1000" << "" << 32767;
}

void RunDisplayTest::runEndShowsWhereItStands()
{
    QFETCH(QString, preset);
    QFETCH(QString, nc0);
    QFETCH(QString, endYear);
    QFETCH(int, year);
    tick("Check4", false);
    for (const QString& p : preset.split(u';', Qt::SkipEmptyParts))
        choose(p);
    setText("Text37", nc0);
    tick("Check14", !endYear.isEmpty());
    if (endYear.isEmpty()) {
        Main.JDstart = DateToJD(1.0, 12, 32766);
        stopAt(30);  // beyond the calendar's years
    } else {
        setText("Text40", endYear);
    }
    click("Command1");
    QCOMPARE(messages_->messages.size(), std::size_t(endYear.isEmpty() ? 1 : 0));
    QCOMPARE(Main.God, year);
    QVERIFY(std::fmod(Main.Tmod / 3600, std::stod(nc0.toStdString())) != 0);  // between two output intervals
    for (const auto& [box, t] : TimeBoxesOfTheModel())
        QVERIFY2(text(box) == t, qPrintable(QString("%1: %2, expected %3").arg(box, text(box), t)));
}

// A fixed case whose boxes were worked out by hand, not with the window's expressions: the Sun (2e30 kg)
// and Mercury's slot (2e23 kg) alone, G = 6.672e-11 m^3/(kg s^2), Mercury at R = 6e10 m on the x axis
// with the circular speed v = sqrt(G (M + m) / R) along y, the Sun at rest (the run keeps the Sun at the
// origin). Steps of 5400 s (1/16 day, so the Julian date adds up exactly) not divided in the windows, ten
// to an output interval, the run stopped after 200 intervals: t = 2000 * 5400 s = 1.08e7 s = 125 days.
//   years shown, the model time less one step cut to hundredths: (1.08e7 - 5400) / 31557600 = 0.3421 -> 0,34
//   date: JD 2378862.0 (1801 January 1.5) + 125 = 2378987.0, 1801 May 6.5 (January 1.5 + 30.5 days is
//     February 1.0, + 28 March 1.0, + 31 April 1.0, + 30 May 1.0, + 5.5 May 6.5)
//   G (M + m) = 1.3344001334e20 m^3/s^2, omega = sqrt(G (M + m) / R^3) = 7.85988447470e-7 rad/s,
//   the angle omega t = 8.48867523267 rad = 486.365264489 deg, the longitude 126.365264 -> 126,365;
//   x = R cos(omega t) = -35575.8486899 thousand km, y = R sin(omega t) = 48315.2045426 thousand km, z = 0
//   (fourth-order steps of 0.24 deg keep to the circle within a few metres over these 1.35 turns, so the
//   place is compared to 1e-5 thousand km).
void RunDisplayTest::circularPairShowsItsPlaceWorkedByHand()
{
    for (int b = 2; b <= 10; ++b) {
        QCheckBox* on = control<QCheckBox>(indexed("Check2", b), &forms.get<Form1>());
        QVERIFY(on);
        if (on->isChecked())
            on->click();
    }
    const double G = 6.672e-11, M = 2e30, m = 2e23, R = 6e10;
    Main.gamma = G;
    Main.mPl[0] = M;
    Main.mPl[1] = m;
    Main.X0[1] = R, Main.Y0[1] = 0, Main.Z0[1] = 0;
    Main.VX0[1] = 0, Main.VY0[1] = std::sqrt(G * (M + m) / R), Main.VZ0[1] = 0;
    setText("Text38", "5400");
    setText("Text39", "1");
    setText("Text37", "10");
    stopAt(200);
    click("Command1");
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QCOMPARE(Main.kodStop, int16_t(1));
    QCOMPARE(Main.Tmod, 1.08e7);
    const std::pair<const char*, const char*> shown[] = {{"Text1", "0,34"},     {"Text44", "1801"},
                                                         {"Text43", "5"},        {"Text42", "6,5"},
                                                         {"Text14", "2378987"},  {"Text2", "126,365"},
                                                         {"Text30", "0"}};
    for (const auto& [box, t] : shown)
        QVERIFY2(text(box) == t, qPrintable(QString("%1: %2, expected %3").arg(box, text(box), t)));
    const std::pair<const char*, double> place[] = {{"Text11", -35575.8486899}, {"Text12", 48315.2045426}};
    for (const auto& [box, x] : place)
        QVERIFY2(std::fabs(number(control<QLineEdit>(box)) - x) < 1e-5,
                 qPrintable(QString("%1: %2, expected %3").arg(box, text(box)).arg(x, 0, 'f', 7)));
}

// An output interval at every step for 2000 steps, the windows processing events after each. The
// window's clock stands still but for a jump of a second at every 100th pass of the event pump: each jump
// makes one show due, so the orbit view is repainted once after each jump (and as the run starts where its
// set-up changed the view), never in between (not at every interval, and not more often than the clock asks, however slow or fast the
// machine), and a box at most as often; once the run has ended the view is repainted with its final state.
void RunDisplayTest::notRepaintedAtEveryInterval()
{
    tick("Check21", true);
    setText("Text37", "1");
    QApplication::processEvents();
    PaintCounter counter, box;
    f_->Picture1->installEventFilter(&counter);
    control<QLineEdit>("Text1")->installEventFilter(&box);
    JumpingClock clock(2000);
    stopAt(2000);
    click("Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    const int during = counter.paints;
    QCOMPARE(clock.jumps, 20);
    // One per jump, and at most one more where the set-up of the run changed the view before the first.
    QVERIFY2(during >= clock.jumps && during <= 1 + clock.jumps, qPrintable(QString::number(during)));
    QVERIFY2(box.paints > 0 && box.paints <= clock.jumps, qPrintable(QString::number(box.paints)));
    QTRY_VERIFY(counter.paints > during);  // the final state is shown
    QCOMPARE(text("Text1"), NumTextQ(RoundDecimals((Main.Tmod - Main.dT) / Main.sekG, 2)));
}


// "Анимация" without "Траектории ": the bodies move over the orbit view without wiping the grid under them;
// the picture holds what was drawn before the run, the box shows it with the bodies' last marks over it.
// With "Траектории " the marks stay in the picture.
void RunDisplayTest::movingBodiesLeaveTheGrid()
{
    QVERIFY(control<QCheckBox>("Check3")->isChecked());
    QVERIFY(!control<QCheckBox>("Check1")->isChecked());
    setText("Text37", "10");
    stopAt(1);
    click("Command1");  // a first run leaves its marks
    const QImage orbit = f_->Picture1->image();
    stopAt(200);
    click("Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(messages_->messages.empty());
    QVERIFY(f_->Picture1->image() == orbit);
    const QImage shown = f_->Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int marked = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            marked += shown.pixel(x, y) != orbit.pixel(x, y);
    QVERIFY2(marked > 0 && marked < 2000, qPrintable(QString::number(marked)));

    tick("Check1", true);
    stopAt(20);
    click("Command1");
    QVERIFY(f_->Picture1->image() != orbit);
}

// "Траектории " with "dEsys, dMsys, %" at a scale where Mercury's trace runs across the energy lines of the
// orbit view: every text the view printed shows whole once the run has ended, its characters as they are
// printed on a clear picture.
void RunDisplayTest::textsStayOverTheTraces()
{
    control<QScrollBar>("HScroll1")->setValue(60);  // 6 million km a unit: Mercury 8 to 12 units out
    tick("Check1", true);
    tick("Check12", true);
    setText("Text37", "10");
    setText("Text40", "1802");
    PictureBox* p = f_->Picture1;
    p->keepRecord(true);
    click("Command1");
    p->keepRecord(false);
    QVERIFY(messages_->messages.empty());

    // The texts printed alone on a clear picture of the same scale.
    PictureBox clear(nullptr, p->width(), p->height());
    clear.setFont(p->font());
    clear.BackColor = Qt::black;
    clear.Cls();
    const double cx = Main.Xmouse * Main.Masht2 / Main.Masht, cy = Main.Ymouse * Main.Masht2 / Main.Masht;
    clear.Scale(cx - 10, cy + 12, cx + 10, cy - 10);
    clear.ForeColor = Qt::white;
    std::vector<QRect> boxes;
    for (const PictureRecordItem& item : p->record())
        if (item.r == 0 && !item.text.isEmpty()) {
            clear.CurrentX = item.x;
            clear.CurrentY = item.y;
            clear.Print(item.text);
            boxes.push_back(QRectF(p->toPixel(item.x, item.y),
                                   p->toPixel(item.x + p->TextWidth(item.text), item.y - p->TextHeight(item.text)))
                                .toAlignedRect());
        }
    QVERIFY(boxes.size() >= 4);
    const QImage run = p->image().convertToFormat(QImage::Format_RGB32);
    const QImage alone = clear.image().convertToFormat(QImage::Format_RGB32);
    int traced = 0, spoilt = 0;
    for (const QRect& box : boxes)
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!run.rect().contains(x, y))
                    continue;
                const QColor c = run.pixelColor(x, y);
                traced += c.red() != c.green() || c.green() != c.blue();  // a body's colour, not the grid's grey
                spoilt += qGray(alone.pixel(x, y)) > 0 && run.pixel(x, y) != alone.pixel(x, y);
            }
    QVERIFY2(traced > 0, "no trace runs through the texts");
    QVERIFY2(spoilt == 0, qPrintable(QString::number(spoilt) + " pixels of the texts covered"));
}

QTEST_MAIN(RunDisplayTest)
#include "run_display_test.moc"
