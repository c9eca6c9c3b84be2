// The pair test window as a user meets it: opened by the model window's "Тест гравитации*" (which closes
// an open DE405 file), its load and scale, the set-up on circular orbits against an independent
// computation, the iteration's report, the failures (each with its text and title, nothing drawn before
// erased), and the set-up from the model's last state after a short run with the stored history.

#include "app/workbench.h"
#include "core/basic_math.h"
#include "core/de405.h"
#include "core/elements.h"
#include "core/frames.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "gravity_benches/Form7.h"
#include "gravity_benches/pair_test.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/Form23.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "tests/model/initial_state.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

double Number(const QLineEdit* box)
{
    double v = std::nan("");
    ParseNumber(box->text(), v);
    return v;
}

// Whether a pixel within three pixels of (x, y) has the colour.
bool HasColourNear(const PictureBox* p, double x, double y, const QColor& colour)
{
    const QPointF c = p->toPixel(x, y);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if (p->image().pixelColor(int(c.x()) + dx, int(c.y()) + dy) == colour) return true;
    return false;
}

// Pixels of the help lines (the dark pixels of `help`) that lie under the box of a figure (a text "name= value")
// the picture printed while it kept its record; the help lines printed again over a drawing are no figures.
int HelpPixelsCovered(const PictureBox* p, const QImage& help)
{
    const QFontMetrics fm(p->font());
    int n = 0;
    for (const PictureRecordItem& item : p->record()) {
        if (item.kind != PictureRecordItem::Kind::Text || !item.text.contains(u'=')) continue;
        const QPointF at = p->toPixel(item.x, item.y);
        const QRect box = QRect(int(at.x()), int(at.y()), fm.horizontalAdvance(item.text), fm.height()) & help.rect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(help.pixel(x, y)) < 80) ++n;
    }
    return n;
}

// The areas of the help lines in a picture that shows them and the grid alone: each band of rows that holds
// dark (text) pixels, from its leftmost dark pixel to its rightmost.
std::vector<QRect> HelpAreas(const QImage& help)
{
    std::vector<QRect> areas;
    QRect band;
    for (int y = 0; y < help.height(); ++y) {
        int left = help.width(), right = -1;
        for (int x = 0; x < help.width(); ++x)
            if (qGray(help.pixel(x, y)) < 80) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (right < 0) {
            if (band.isValid()) areas.push_back(band);
            band = QRect();
            continue;
        }
        const QRect row(left, y, right - left + 1, 1);
        band = band.isValid() ? band.united(row) : row;
    }
    if (band.isValid()) areas.push_back(band);
    return areas;
}

QColor BodyColour(int b)
{
    return RGB(Main.ColR[std::size_t(b)], Main.ColG[std::size_t(b)], Main.ColB[std::size_t(b)]);
}

}  // namespace

class Form7Test : public FormTest<Form7> {
    Q_OBJECT

    Form2* f2_ = nullptr;

    void open() { QVERIFY(openFrom(f2_, "Command7")); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    void setUp() { click(f_->Command1); }
    void iterate() { click(f_->Command3); }

    // A short model run with the stored history, the Sun as the centre and the test text on.
    void shortRun(const QString& vgrFactor)
    {
        f2_->Check13->setChecked(true);
        f2_->Text35->setText(vgrFactor);
        f2_->Check17->setChecked(true);
        f2_->Check21->setChecked(true);
        f2_->Check4->setChecked(false);
        f2_->Text37->setText(QStringLiteral("12"));
        click(f2_->Command9);
        Form23& settings = forms.get<Form23>();
        settings.Option11->setChecked(true);  // "DX3-..."
        click(settings.Command1);
        QCOMPARE(Main.kodDX, int16_t(3));
        QTimer::singleShot(0, [] { Main.kodStop = 1; });  // the run ends at its first output interval
        click(f2_->Command1);
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        QVERIFY(!Form2::runActive());
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        LoadInitialState();
        click(forms.get<Form1>().Command1);  // "К моделированию"
        QVERIFY(forms.isLoaded<Form2>());
        f2_ = &forms.get<Form2>();
    }
    void cleanup() { endProgram(); }

    void opensFromTheModelWindow();
    void setUpOnCircularOrbits();
    void notExactlyTwoBodies_data();
    void notExactlyTwoBodies();
    void iterationReport();
    void xzView();
    void failures_data();
    void failures();
    void speedTypedBeforeAnIteration_data();
    void speedTypedBeforeAnIteration();
    void setUpFromTheModelsLastState();
    void sunTraceFromTheHistory();
    void drawingKeepsClearOfTheHelpLines();
};

void Form7Test::opensFromTheModelWindow()
{
    QFile file(ProgramPath("JPL/ascp1600.405"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1 1018\n");
    file.close();
    Main.GodJPL = 1600;
    QVERIFY(JplOpenFile());
    Main.VXsys = 12.5;
    open();
    QVERIFY(!JplFileIsOpen());
    QCOMPARE(f_->Text3->text(), QString("12,5"));
    QCOMPARE(f_->Label23->text(), QString("Масштаб = 14 млн.км/см"));
    QCOMPARE(Main.Masht, 1.4e10);
    QVERIFY(f_->Check1[1]->isChecked() && f_->Check1[2]->isChecked());
    QVERIFY(f_->Check4->isChecked() && !f_->Check5->isChecked());
    QVERIFY(f_->Option1->isChecked() && f_->Option3->isChecked());

    f_->HScroll1->setValue(1000);
    QCOMPARE(f_->Label23->text(), QString("Масштаб = 100 млн.км/см"));
    QCOMPARE(Main.Masht, 1e11);

    click(f_->Command4);
    QVERIFY(!forms.isLoaded<Form7>());
}

// The orbits, the arrows and the traces the set-up and an iteration draw leave the help lines of the picture
// as the load printed them: long velocity arrows (1 km/s to a unit) and a large orbit cross their rows.
void Form7Test::drawingKeepsClearOfTheHelpLines()
{
    open();
    const QImage help = f_->Picture1->image();
    const std::vector<QRect> areas = HelpAreas(help);
    QCOMPARE(int(areas.size()), 8);
    f_->Text46->setText(QStringLiteral("1"));
    for (const bool iteration : {false, true}) {
        if (iteration)
            iterate();
        else
            setUp();
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        const QImage drawn = f_->Picture1->image();
        QVERIFY(drawn != help);
        int changed = 0;
        for (const QRect& a : areas)
            for (int y = a.top(); y <= a.bottom(); ++y)
                for (int x = a.left(); x <= a.right(); ++x)
                    if (drawn.pixel(x, y) != help.pixel(x, y)) ++changed;
        QVERIFY2(changed == 0, qPrintable(QStringLiteral("%1 pixels of the help lines drawn over%2")
                                              .arg(changed)
                                              .arg(iteration ? " by the iteration" : " by the set-up")));
    }
}

void Form7Test::setUpOnCircularOrbits()
{
    open();
    Main.NDiffur = 9;
    setUp();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QCOMPARE(Main.N1, 1);
    QCOMPARE(Main.N2, 2);
    QCOMPARE(Main.NDiffur, int16_t(0));
    QCOMPARE(Main.Vgr, 0.001 * Main.Vsv);
    QCOMPARE(Main.kPgr1, 1.0);
    QCOMPARE(Main.MdR, 1e15);
    QCOMPARE(Main.MT, 1e4);

    // Independently: R cos(beta) of both Dox0 circles at the shared date, the law of cosines.
    double rc[3] = {};
    for (int b : {1, 2}) {
        Main.Nobj = int16_t(b);
        ElemDox0();
        rc[b] = Main.R0sr[std::size_t(b)] * std::cos(Main.Betta0[std::size_t(b)]);
    }
    const double l = std::sqrt(rc[1] * rc[1] + rc[2] * rc[2] - 2 * rc[1] * rc[2] * std::cos(135 * M_PI / 180));
    QVERIFY(std::fabs(Number(f_->Text7) - l / 1e6) < 1e-9 * l / 1e6);
    QVERIFY(std::fabs(Number(f_->Text8) - l / (0.001 * 299792500)) < 1e-6);
    const double f = Main.gamma * Main.mPl[1] * Main.mPl[2] / (l * l);
    QVERIFY(std::fabs(Number(f_->Text9) - f) < 1e-9 * f);
    QCOMPARE(f_->Text11->text(), RoundTextQ(rc[1] / 1e6, 6));
    QCOMPARE(f_->Text13->text(), QString("0"));
    QCOMPARE(f_->Text18->text(), NumTextQ(Main.VX[2]));
    QVERIFY(Main.VX[2] < 0 && Main.VY[2] < 0);  // at 135 degrees, counter-clockwise
}

void Form7Test::notExactlyTwoBodies_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<int>("n1");
    QTest::addColumn<int>("n2");
    QTest::newRow("three") << QList<int>{0, 4, 6} << 0 << 4;
    QTest::newRow("one") << QList<int>{5} << 5 << 2;
    QTest::newRow("none") << QList<int>{} << 1 << 2;
}

void Form7Test::notExactlyTwoBodies()
{
    QFETCH(QList<int>, ticked);
    QFETCH(int, n1);
    QFETCH(int, n2);
    open();
    for (int b = 0; b < 10; ++b) f_->Check1[std::size_t(b)]->setChecked(ticked.contains(b));
    const double vgr = Main.Vgr;
    setUp();
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, QString("Должно быть отмечено только 2 объекта"));
    QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
    QCOMPARE(Main.N1, n1);
    QCOMPARE(Main.N2, n2);
    QCOMPARE(Main.Vgr, vgr);  // nothing else set
    QVERIFY(f_->Text7->text().isEmpty());
}

void Form7Test::iterationReport()
{
    open();
    // Without traces and pressure both directions agree.
    f_->Check4->setChecked(false);
    setUp();
    iterate();
    iterate();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QCOMPARE(f_->Text10->text(), QString("2"));
    QCOMPARE(f_->Text61->text(), QString("1"));
    QCOMPARE(f_->Text30->text(), QString("1"));
    for (QLineEdit* diff : {f_->Text56, f_->Text57, f_->Text58}) QCOMPARE(diff->text(), QString("0"));
    QCOMPARE(f_->Text41->text(), f_->Text42->text());
    QCOMPARE(f_->Text24->text(), f_->Text11->text());  // the trace is the body
    QCOMPARE(f_->Text47->text(), f_->Text17->text());

    // With traces the travel time changes from click to click, and the two directions differ.
    f_->Check4->setChecked(true);
    setUp();
    iterate();
    const QString t1 = f_->Text59->text();
    iterate();
    QVERIFY(f_->Text59->text() != t1);
    const double ratio12 = Number(f_->Text30);
    QVERIFY(std::fabs(ratio12 - 1) > 1e-6);
    const double q = Main.Rik(2, 1) / Main.Rik(1, 2);
    QVERIFY(std::fabs(ratio12 - q * q) < 1e-12);
    QCOMPARE(f_->Text53->text(), RoundTextQ(Main.Alfaik(1, 2) * Main.kUgol, 3));
    // The report of the other direction appears at the next click.
    f_->Option4->setChecked(true);
    QCOMPARE(Number(f_->Text30), ratio12);
    iterate();
    const double ratio21 = Main.Fik(2, 1) / Main.Fik(1, 2), l21 = Main.Rik(2, 1) / Main.Rik(1, 2);
    QVERIFY(std::fabs(Number(f_->Text30) - ratio21) < 1e-13 * ratio21);
    QVERIFY(std::fabs(Number(f_->Text61) - l21) < 1e-13 * l21);
    QVERIFY(std::fabs(ratio21 * l21 * l21 - 1) < 1e-12);
    QCOMPARE(f_->Text10->text(), QString("3"));
    // With the pressure on, the sum differs from the force by traces.
    f_->Check5->setChecked(true);
    iterate();
    QVERIFY(f_->Text41->text() != f_->Text42->text());
    QCOMPARE(Number(f_->Text60), Number(f_->Text38) - Number(f_->Text34));
}

void Form7Test::xzView()
{
    open();
    f_->Option2->setChecked(true);
    setUp();
    iterate();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    // The traces are drawn at (X, Z) in their bodies' colours.
    for (int b : {1, 2})
        QVERIFY(HasColourNear(f_->Picture1, Main.Xsled[std::size_t(b)] / Main.Masht,
                              Main.Zsled[std::size_t(b)] / Main.Masht + 0.15, BodyColour(b)));
}

void Form7Test::failures_data()
{
    QTest::addColumn<std::function<void(Form7*)>>("prepare");
    QTest::addColumn<bool>("iteration");  // the failure comes in a click of the iteration
    QTest::addColumn<QString>("message");  // empty: "Введите правильно данные или увеличьте MF или MV"
    using P = std::function<void(Form7*)>;
    QTest::newRow("MF not a number") << P([](Form7* f) { f->Text23->setText("1O"); }) << false << "";
    QTest::newRow("angle not a number") << P([](Form7* f) { f->Text2->setText("abc"); }) << false << "";
    QTest::newRow("system velocity not a number")
        << P([](Form7* f) { f->Check3->setChecked(true); f->Text5->setText(""); }) << false << "";
    // A gravity speed that is not one is named as such, not as a scale to enlarge.
    const QString speed = QStringLiteral("Надо задать скорость гравитации отличную от нуля");
    QTest::newRow("gravity speed 0") << P([](Form7* f) { f->Text6->setText("0"); }) << false << speed;
    // A negative one: the speed must be positive (the message the two-body bench gives).
    QTest::newRow("gravity speed -1") << P([](Form7* f) { f->Text6->setText("-1"); }) << false
                                      << QStringLiteral("Надо задать скорость гравитации больше нуля");
    QTest::newRow("gravity speed 1e308") << P([](Form7* f) { f->Text6->setText("1e308"); }) << false
                                         << "Введите правильно данные";
    QTest::newRow("gravity speed abc") << P([](Form7* f) { f->Text6->setText("abc"); }) << false
                                       << "Введите правильно данные";
    QTest::newRow("the model's gravity speed 0")
        << P([](Form7* f) { f->Check2->setChecked(true); Main.Vgr = 0; }) << false << speed;
    QTest::newRow("force arrow too long") << P([](Form7* f) { f->Text23->setText("1E-30"); }) << false << "";
    QTest::newRow("velocity scale 0") << P([](Form7* f) { f->Text46->setText("0"); }) << false << "";
    QTest::newRow("no stored history in DX3") << P([](Form7*) { Main.kodDX = 3; }) << false << "";
    QTest::newRow("snapshot never taken") << P([](Form7* f) { f->Check2->setChecked(true); }) << false << "";
    QTest::newRow("iteration: gravity speed 0") << P([](Form7*) { Main.Vgr = 0; }) << true << "";
    QTest::newRow("iteration: counter at 32767") << P([](Form7*) { Main.NDiffur = 32767; }) << true << "";
    QTest::newRow("iteration: no stored history in DX3") << P([](Form7*) { Main.kodDX = 3; Main.Tr = 10; Main.dT0 = 3600; Stat.kmax = 200; }) << true << "";
    QTest::newRow("iteration: body on the trace of another")
        << P([](Form7*) { Main.X[4] = Main.Xsled[5]; Main.Y[4] = Main.Ysled[5]; Main.Z[4] = Main.Zsled[5]; }) << true
        << "";
    QTest::newRow("iteration: force arrow too long") << P([](Form7*) { Main.MdR = 1e-30; }) << true << "";
}

void Form7Test::failures()
{
    QFETCH(std::function<void(Form7*)>, prepare);
    QFETCH(bool, iteration);
    QFETCH(QString, message);
    open();
    setUp();
    iterate();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    const QImage before = f_->Picture1->image();
    const QString count = f_->Text10->text();
    prepare(f_);
    // The figures printed again before the refusal stand on the back colour; nothing else is erased.
    f_->Picture1->keepRecord(true);
    if (iteration)
        iterate();
    else
        setUp();
    f_->Picture1->keepRecord(false);
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text,
             message.isEmpty() ? QString("Введите правильно данные или увеличьте MF или MV") : message);
    QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
    QCOMPARE(ErasedOutsideTexts(f_->Picture1, before, f_->Picture1->image(), f_->Picture1->BackColor), 0);
    if (QByteArray(QTest::currentDataTag()).contains("32767")) {
        QCOMPARE(Main.NDiffur, int16_t(32767));
        QCOMPARE(f_->Text10->text(), count);
    }
}

void Form7Test::speedTypedBeforeAnIteration_data()
{
    QTest::addColumn<QString>("speed");
    QTest::addColumn<bool>("afterAnIteration");
    QTest::addColumn<bool>("refused");
    for (const bool after : {false, true}) {
        const QString when = after ? QStringLiteral(", after an iteration") : QStringLiteral(", after the set-up");
        QTest::newRow(qPrintable("another speed" + when)) << "0,002" << after << true;
        QTest::newRow(qPrintable("0" + when)) << "0" << after << true;
        QTest::newRow(qPrintable("-1" + when)) << "-1" << after << true;
        QTest::newRow(qPrintable("not a number" + when)) << "abc" << after << true;
        QTest::newRow(qPrintable("empty" + when)) << "" << after << true;
        QTest::newRow(qPrintable("the same speed written otherwise" + when)) << "0,0010" << after << false;
    }
}

// A gravity speed typed after the set-up is not the one the iteration's travel times belong to: the
// iteration refuses it with one message and changes nothing (no count, no drawing, the speed it runs with);
// a new set-up takes the typed speed. The same speed written otherwise is no change.
void Form7Test::speedTypedBeforeAnIteration()
{
    QFETCH(QString, speed);
    QFETCH(bool, afterAnIteration);
    QFETCH(bool, refused);
    open();
    setUp();
    if (afterAnIteration)
        iterate();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    const int16_t count = Main.NDiffur;
    const QImage before = f_->Picture1->image();
    f_->Text6->clear();
    typeText(f_->Text6, speed);
    iterate();
    if (!refused) {
        QCOMPARE(messages_->messages.size(), std::size_t(0));
        QCOMPARE(Main.NDiffur, int16_t(count + 1));
        return;
    }
    QCOMPARE(messages_->texts(), QStringList{"Скорость гравитации изменена - задайте положение 2-х планет | Orvane7"});
    QCOMPARE(Main.NDiffur, count);
    QCOMPARE(Main.Vgr, 0.001 * Main.Vsv);
    QVERIFY(f_->Picture1->image() == before);
    if (speed != "0,002")
        return;
    // Set up again, the pair runs with the typed speed.
    messages_->messages.clear();
    setUp();
    iterate();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QCOMPARE(Main.Vgr, 0.002 * Main.Vsv);
    QCOMPARE(Main.NDiffur, int16_t(1));
}

void Form7Test::setUpFromTheModelsLastState()
{
    shortRun(QStringLiteral("1"));
    QCOMPARE(Stat.kmax, int16_t(5));
    open();
    f_->Check2->setChecked(true);
    f_->HScroll1->setValue(600);
    setUp();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QCOMPARE(f_->Text6->text(), QString("1"));
    QCOMPARE(f_->Text11->text(), RoundTextQ(Stat.XJ[1] / 1e6, 6));
    QCOMPARE(f_->Text20->text(), NumTextQ(Stat.VYJ[2]));
    QCOMPARE(Main.AX[1], Stat.XJ[12]);
    RelPos(0, 1);
    QCOMPARE(f_->Text1->text(), NumTextQ(Main.LongRel[1]));
    QVERIFY(Main.Tr >= 0 && Main.Tr <= Main.dT0);
    // The history points of both bodies, the oldest included.
    for (int b : {1, 2})
        for (int j : {0, 5})
            QVERIFY(HasColourNear(f_->Picture1, Main.Xk(std::size_t(b), std::size_t(j)) / Main.Masht,
                                  Main.Yk(std::size_t(b), std::size_t(j)) / Main.Masht, BodyColour(b)));
}

void Form7Test::sunTraceFromTheHistory()
{
    shortRun(QStringLiteral("0,01"));
    QCOMPARE(Stat.kmax, int16_t(500));
    open();
    f_->Check2->setChecked(true);
    for (int b = 0; b < 10; ++b) f_->Check1[std::size_t(b)]->setChecked(b <= 1);
    f_->Text23->setText(QStringLiteral("1E10"));  // the Sun's pull on Mercury fits the picture
    const QImage help = f_->Picture1->image();    // the grid and the help lines of the load
    f_->Picture1->keepRecord(true);
    setUp();
    iterate();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    // The history's figures and both traces' figures are printed, none of them over a help line.
    QStringList printed;
    for (const PictureRecordItem& item : f_->Picture1->record())
        if (item.kind == PictureRecordItem::Kind::Text) printed << item.text.section(u'=', 0, 0);
    for (const char* figure : {"kmax", "P00", "Tr", "k1", "k2", "Xsled", "T12", "T21"})
        QVERIFY2(printed.contains(QString::fromLatin1(figure)), figure);
    QCOMPARE(HelpPixelsCovered(f_->Picture1, help), 0);
    // The Sun's trace lies between stored points; it is the Sun's motion taken back to metres.
    const double T = Main.Tik(0, 1);
    const double tr = Main.Tr;
    QVERIFY(T > tr + Main.dT0);
    QVERIFY(T < tr + 11 * Main.dT0);  // within what the run stored
    const double x = Stat.XJ[0], vx = Stat.VXJ[0], ax = Stat.XJ[11];
    const double y = Stat.YJ[0], vy = Stat.VYJ[0], ay = Stat.YJ[11];
    Main.Nobj = 0;
    Main.Nobj2 = 1;
    SledPrint p;
    QVERIFY(SledDX3(p));
    QVERIFY(p.made);
    QVERIFY(std::fabs(Main.Xsled[0] - (x - T * vx + T * T * ax / 2)) < 2);
    QVERIFY(std::fabs(Main.Ysled[0] - (y - T * vy + T * T * ay / 2)) < 2);
}

QTEST_MAIN(Form7Test)
#include "form7_test.moc"
