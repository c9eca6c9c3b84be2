// The two-body bench as a user drives it: opened from the startup window, the set-up and the pulsar
// parameter file, the run with stop and continue, the refusals during a run, the drift interval, and the
// extra-parameters window.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/Form26.h"
#include "gravity_benches/two_body.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_boxes.h"
#include "platform/text_file.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Whether a pixel within three pixels of (x, y) shows the colour.
bool HasColourNear(const PictureBox* p, double x, double y, const QColor& colour)
{
    const QPointF c = p->toPixel(x, y);
    const QImage shown = p->shownImage();
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if (shown.pixelColor(int(c.x()) + dx, int(c.y()) + dy) == colour)
                return true;
    return false;
}

// Whether the picture shows what it holds within three pixels of (x, y): no mark there.
bool ShowsThePictureNear(PictureBox* p, double x, double y)
{
    const QPointF c = p->toPixel(x, y);
    const QImage shown = p->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy)
            if (shown.pixel(int(c.x()) + dx, int(c.y()) + dy) != p->image().pixel(int(c.x()) + dx, int(c.y()) + dy))
                return false;
    return true;
}

// Clicks a button the next time the running loop lets events through.
void ClickSoon(QAbstractButton* b)
{
    QTimer::singleShot(0, b, [b] { b->click(); });
}

}  // namespace

class Form25Test : public FormTest<Form25> {
    Q_OBJECT

    template <typename T = QLineEdit>
    T* c(const char* name)
    {
        return findByName<T>(f_, QString::fromLatin1(name));
    }
    QString text(const char* name) { return c(name)->text(); }
    void setText(const char* name, const QString& t) { c(name)->setText(t); }
    void click(const char* name) { c<QAbstractButton>(name)->click(); }
    QStringList messageTexts() const
    {
        QStringList l;
        for (const auto& m : messages_->messages)
            l << m.text + " | " + m.title;
        return l;
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        // The default parameter set's gravitational constant and masses.
        Main.gamma = 6.67259e-11;
        MassDox0();
        Main.mSol = Main.mPl[0];
        QVERIFY(openFrom(&forms.get<Form1>(), "Command27"));
    }
    void cleanup()
    {
        Main.kodStop = 1;
        endProgram();
    }

    void defaults();
    void setUp();
    void pulsarFileRoundTrip();
    void pulsarFileFaults_data();
    void pulsarFileFaults();
    void saveNamesTheBoxRefused_data();
    void saveNamesTheBoxRefused();
    void theorySource_data();
    void theorySource();
    void startChecks_data();
    void startChecks();
    void stopAndContinueIsOneRun();
    void refusalsDuringARunAndClosing();
    void fileAndSetUpButtonsIdleDuringARun();
    void driftInterval();
    void drawing_data();
    void drawing();
    void extraParameters();
    void focusedBoxesKeepTheirExponent_data();
    void focusedBoxesKeepTheirExponent();
    void settingsTypedAtAPauseOrDuringARun_data();
    void settingsTypedAtAPauseOrDuringARun();
    void aFaultShowsWhereTheRunStands();
};

void Form25Test::defaults()
{
    QCOMPARE(f_->windowTitle(), QString("   Orvane7m4  - форма 25    Задача двух тел с учетом скорости гравитации"));
    const QSize frame = f_->frameGeometry().size();
    QVERIFY(frame.width() <= 1366 && frame.height() + 30 <= 768);
    const std::pair<const char*, const char*> boxes[] = {
        {"Text12", "11"},   {"Text2", "1913"}, {"Text4", "3,694E-8"}, {"Text5", "3,004E-6"}, {"Text1", "0"},
        {"Text7", "0,055"}, {"Text8", "180"},  {"Text9", "270"},      {"Text10", "384,4"},   {"Text37", "0"},
        {"Text40", "0"},    {"Text13", "0"},   {"Text22", "60"},      {"Text21", "1"},       {"Text23", "100"},
        {"Text24", "1"},    {"Text36", "100"}, {"Text6", "365,25"},   {"Text31", "0"},       {"Text32", "0"},
        {"Text3", "1E+18"}, {"Text43", "0,001"}, {"Text44", "0,1"},   {"Text45", "10"},      {"Text46", "1000"}};
    for (const auto& [name, value] : boxes)
        QCOMPARE(text(name), QString::fromUtf8(value));
    for (const char* on : {"Option11", "Option10", "Option3", "Option8"})
        QVERIFY(c<QRadioButton>(on)->isChecked());
    for (const char* on : {"Check12", "Check1", "Check3"})
        QVERIFY(c<QCheckBox>(on)->isChecked());
    for (const char* off : {"Check2", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9", "Check10"})
        QVERIFY(!c<QCheckBox>(off)->isChecked());
    // The two notes on the barycentre name the switch by its box's caption.
    const QString bary = c<QCheckBox>("Check12")->text();
    QCOMPARE(bary, QString("kodBary=2"));
    int notes = 0;
    for (const QLabel* l : f_->findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("если kodBa"))) {
            ++notes;
            QVERIFY2(l->text().contains(QStringLiteral("если ") + bary + u','), qPrintable(l->text()));
        }
    QCOMPARE(notes, 2);
    QScrollBar* scale = c<QScrollBar>("HScroll1");
    QCOMPARE(scale->minimum(), 1);
    QCOMPARE(scale->maximum(), 30000);
    QCOMPARE(scale->value(), 100);
    QCOMPARE(scale->pageStep(), 100);
    QVERIFY(QTest::qWaitForWindowActive(f_));
    QCOMPARE(c<QLabel>("Label10")->text(), QString("Масштаб изображения= 100 тыс.км/см"));
    QCOMPARE(Main.Masht, 1e8);
    // The load drew the grids: a grey axis across the middle of the orbit picture.
    PictureBox* orbit = c<PictureBox>("Picture1");
    QCOMPARE(orbit->Point(0.5, 0), RGB(120, 120, 120));
}

// "Задать координаты и скорости" with the default Moon and Earth.
void Form25Test::setUp()
{
    click("Command6");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    const double m1 = Main.mPl[11], m2 = Main.mPl[13];
    QCOMPARE(m1, Main.mSol * 3.694e-8);
    QCOMPARE(m2, Main.mSol * 3.004e-6);
    QCOMPARE(Main.kodMoon, int16_t(1));
    QCOMPARE(Main.kodBary, int16_t(2));
    QCOMPARE(Main.Ncentr, 13);
    // m1 at the apastron on +X, m2 opposite, the barycentre at the origin.
    QVERIFY(std::fabs(Main.X0[11] - 384.4e6 * 1.055) < 1);
    QVERIFY(std::fabs(Main.X0[0] + Main.X0[11] * m1 / m2) < 1e-6);
    QVERIFY(std::fabs(Main.Xsled[14]) < 1e-3);
    QVERIFY(std::fabs(Main.Period - 27.78) < 0.01);
    // m1 drawn in green at its place (4.06 picture units to the right at 100 thousand km per unit).
    PictureBox* orbit = c<PictureBox>("Picture1");
    QVERIFY(HasColourNear(orbit, Main.X0[11] / 1e8, 0, RGB(0, 250, 0)));
    QVERIFY(HasColourNear(orbit, Main.X0[0] / 1e8, 0, RGB(0, 0, 250)));

    // The scale bar redraws the grid with the bodies at the new scale; "Очистить рисунки" leaves the grid.
    c<QScrollBar>("HScroll1")->setValue(200);
    QCOMPARE(c<QLabel>("Label10")->text(), QString("Масштаб изображения= 200 тыс.км/см"));
    QCOMPARE(Main.Masht, 2e8);
    QVERIFY(!HasColourNear(orbit, Main.X0[11] / 1e8, 0, RGB(0, 250, 0)));
    QVERIFY(HasColourNear(orbit, Main.X0[11] / 2e8, 0, RGB(0, 250, 0)));
    click("Command4");
    QVERIFY(!HasColourNear(orbit, Main.X0[11] / 2e8, 0, RGB(0, 250, 0)));
    QCOMPARE(orbit->Point(0.5, 0), RGB(120, 120, 120));

    // Without "kodBary=2" m2 stays at the origin; the period is that of the relative axis R1.
    orbit->keepRecord(true);
    click("Command6");
    c<QCheckBox>("Check12")->setChecked(false);
    click("Command6");
    QCOMPARE(Main.kodBary, int16_t(1));
    QCOMPARE(Main.X0[0], 0.0);
    QVERIFY2(std::fabs(Main.Period - 27.3) < 0.05, qPrintable(QString::number(Main.Period)));
    // Each line of the second set-up stands in place of the first one's: where a first line was longer, its
    // tail is gone, the grid shows there again (the m2 line: "-4995,53  0,00  0,00" then "0,00  0,00  0,00").
    std::vector<PictureRecordItem> printed;
    for (const PictureRecordItem& item : orbit->record())
        if (item.r == 0)
            printed.push_back(item);
    const std::size_t lines = printed.size() / 2;
    QVERIFY(lines > 0 && printed.size() == 2 * lines);
    int longer = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const PictureRecordItem &first = printed[i], &second = printed[lines + i];
        QCOMPARE(second.x, first.x);
        QCOMPARE(second.y, first.y);
        const QPointF end = orbit->toPixel(second.x + orbit->TextWidth(second.text), second.y - orbit->TextHeight(second.text));
        const QPointF former = orbit->toPixel(first.x + orbit->TextWidth(first.text), first.y);
        QImage inked = orbit->image();
        int ink = 0;
        for (int x = int(end.x()) + 2; x < int(former.x()); ++x)
            for (int y = int(former.y()) + 1; y < int(end.y()); ++y) {
                const QColor px = inked.pixelColor(x, y);
                ink += px != Qt::white && px != RGB(200, 200, 200) && px != RGB(120, 120, 120);
            }
        longer += former.x() > end.x() + 2;
        QVERIFY2(ink == 0, qPrintable(QStringLiteral("%1 pixels of \"%2\" left after \"%3\"").arg(ink).arg(first.text, second.text)));
    }
    QVERIFY(longer > 0);
    orbit->keepRecord(false);

    // A box that is not a number, and an eccentricity of 1: refused.
    for (const auto& [name, value] : {std::pair{"Text10", "abc"}, std::pair{"Text7", "1"}}) {
        const QString old = text(name);
        setText(name, QString::fromLatin1(value));
        messages_->messages.clear();
        click("Command6");
        QCOMPARE(messageTexts(), QStringList{"Введите правильно данные | Orvane7mm"});
        setText(name, old);
    }
}

// Saving the default boxes and loading them back.
void Form25Test::pulsarFileRoundTrip()
{
    click("Command8");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    const QString path = ProgramPath("Dat/Pulsar1913.dat");
    auto zone = [](const char* item) { return QByteArray(item).leftJustified(14, ' '); };
    const QByteArray expected =
        ToCp1251(QStringLiteral("km1= 1000000*m1 / mSol_____km2= 1000000*m2 / mSol___1000000*Eks___1000000*AlfaP "
                                "град___1000000*Betta град___Rsr м___1000000*P0i сек\r\n  \r\n")) +
        zone(" 0 ") + zone(" 3 ") + zone(" 55000 ") + zone(" 180000000 ") + zone(" 0 ") + zone(" 384400000 ") +
        " 60000000 \r\n";
    QCOMPARE(ReadAll(path), expected);

    for (const char* name : {"Text4", "Text5", "Text7", "Text8", "Text9", "Text10", "Text37", "Text40", "Text13",
                             "Text22"})
        setText(name, "7");
    setText("Text1", "12");
    click("Command7");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    const std::pair<const char*, const char*> shown[] = {
        {"Text4", "0"},   {"Text5", "3E-06"}, {"Text7", "0,055"}, {"Text8", "180"}, {"Text9", "0"},
        {"Text10", "384,4"}, {"Text37", "0"},    {"Text40", "0"},    {"Text13", "0"},  {"Text22", "60"},
        {"Text1", "12"}};
    for (const auto& [name, value] : shown)
        QCOMPARE(text(name), QString::fromUtf8(value));
    // The masses of the default set replaced the shared ones.
    QCOMPARE(Main.mSol, 1.98976e30);

    // A negative field and a file number of its own.
    setText("Text8", "-12,5");
    setText("Text2", "3");
    click("Command8");
    QVERIFY(ReadAll(ProgramPath("Dat/Pulsar3.dat")).contains("-12500000 "));

    // No folder \Dat: nothing is written, the message names the file.
    QVERIFY(QDir(ProgramFolder()).rename("Dat", "Dat-moved"));
    click("Command8");
    QCOMPARE(messageTexts(), QStringList{"Не могу записать файл \\Dat\\Pulsar3.dat\nнет папки \\Dat | Orvane7m"});
    QVERIFY(!QDir(ProgramPath("Dat")).exists());
}

void Form25Test::pulsarFileFaults_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QByteArray>("content");  // written as Pulsar<number>.dat first, unless empty
    QTest::addColumn<QString>("message");
    const QByteArray head = "caption\r\n  \r\n";
    QTest::newRow("load: six numbers") << "Command7" << "77" << head + "1 2 3 4 5 6\r\n"
                                       << "Ошибка чтения данных из файла \\Dat\\Pulsar77.dat | Orvane7m";
    QTest::newRow("load: a word") << "Command7" << "77" << head + "1 2 3 x 5 6 7\r\n"
                                  << "Ошибка чтения данных из файла \\Dat\\Pulsar77.dat | Orvane7m";
    QTest::newRow("load: missing") << "Command7" << "78" << QByteArray() << "Не могу найти файл \\Dat\\Pulsar78.dat | Orvane7m";
    const char* const fileNumber = "Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m";
    QTest::newRow("load: not a number") << "Command7" << "..\\x" << QByteArray() << fileNumber;
    QTest::newRow("load: out of range") << "Command7" << "40000" << QByteArray() << fileNumber;
    QTest::newRow("save: not a number") << "Command8" << "1/2" << QByteArray() << fileNumber;
    QTest::newRow("save: out of range") << "Command8" << "40000" << QByteArray() << fileNumber;
}

void Form25Test::saveNamesTheBoxRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const auto value = [](const char* caption) {
        return QStringLiteral("Задайте правильно данные\n%1: число | Orvane7m").arg(QString::fromUtf8(caption));
    };
    QTest::newRow("m1") << "Text4" << "abc" << value("m1/ Msol");
    QTest::newRow("m2") << "Text5" << "1,2,3" << value("m2/ Msol");
    QTest::newRow("Eks1") << "Text7" << "" << value("Eks1");
    QTest::newRow("R1") << "Text10" << "384 400" << value("R1, тыс.км.");
    QTest::newRow("AlfaP1") << "Text8" << "1e400" << value("AlfaP1, град");
    QTest::newRow("Betta1") << "Text37" << "12°" << value("Betta1 ,град");
    QTest::newRow("the step") << "Text22" << "60 с" << value("с шагом, сек");
    // The file number is read first: both wrong, the number is named.
    QTest::newRow("m1 and the file number") << "Text4" << "abc"
                                            << "Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m";
}

// "Сохранить в файле" with one box wrong names that box, and writes no file.
void Form25Test::saveNamesTheBoxRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    if (message.contains(QStringLiteral("номер файла")))
        setText("Text2", "1,5");
    setText(box.toLatin1().constData(), typed);
    click("Command8");
    QCOMPARE(messageTexts(), QStringList{message});
    QVERIFY(QDir(ProgramPath("Dat")).entryList({"Pulsar*"}).isEmpty());
}

// A damaged or missing file, or a bad number, changes no box.
void Form25Test::pulsarFileFaults()
{
    QFETCH(QString, button);
    QFETCH(QString, number);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    if (!content.isEmpty())
        WriteAll(ProgramPath("Dat/Pulsar" + number + ".dat"), content);
    setText("Text2", number);
    const QStringList names{"Text4", "Text5", "Text7", "Text8", "Text9", "Text10", "Text37", "Text22", "Text1"};
    QStringList before;
    for (const QString& n : names)
        before << c(n.toLatin1().constData())->text();
    click(button.toLatin1().constData());
    QCOMPARE(messageTexts(), QStringList{message});
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(c(names[i].toLatin1().constData())->text(), before[i]);
    QCOMPARE(QDir(ProgramPath("Dat")).entryList({"Pulsar*"}).size(), content.isEmpty() ? 0 : 1);
}

void Form25Test::theorySource_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("m2");  // Text5, or the message
    QTest::newRow("Moon: m2 the Earth alone") << "11" << "";
    QTest::newRow("Mars: m2 the Sun") << "4" << "1";
    const char* const body = "Задайте правильно номер планеты: целое число от 0 до 13 | Orvane7m";
    QTest::newRow("14") << "14" << body;
    QTest::newRow("-1") << "-1" << body;
    QTest::newRow("1,5") << "1,5" << body;
}

void Form25Test::theorySource()
{
    QFETCH(QString, body);
    QFETCH(QString, m2);
    c<QRadioButton>("Option12")->setChecked(true);
    setText("Text12", body);
    setText("Text22", "5");
    click("Command7");
    if (m2.contains('|')) {
        QCOMPARE(messageTexts(), QStringList{m2});
        QCOMPARE(text("Text5"), QString("3,004E-6"));
        return;
    }
    QVERIFY(messageTexts().isEmpty());
    QCOMPARE(Main.JD, 2378862.0);
    const int n = body.toInt();
    if (n == 11) {
        // The Earth alone over the Sun, cut to 12 decimals, and the Moon's elements.
        double m2Sol = 0;
        QVERIFY(ParseNumber(text("Text5"), m2Sol));
        QVERIFY(std::fabs(m2Sol - Main.mPl[13] / Main.mSol) <= 1e-12);
        QVERIFY(m2Sol < Main.mPl[3] / Main.mSol);
        QVERIFY(std::fabs(text("Text10").replace(',', '.').toDouble() - 384.4) < 0.1);
        QVERIFY(std::fabs(text("Text7").replace(',', '.').toDouble() - 0.0549) < 0.001);
    } else {
        QCOMPARE(text("Text5"), m2);
        QVERIFY(std::fabs(text("Text10").replace(',', '.').toDouble() / 1.4959787e5 - 1.5237) < 0.001);
    }
    const double L = text("Text1").replace(',', '.').toDouble();
    QVERIFY(L >= 0 && L < 360);
    QCOMPARE(text("Text22"), QString("5"));
}

void Form25Test::startChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString data = "Задайте правильно данные | Orvane7mm";
    const QString speed = "Надо задать скорость гравитации отличную от нуля | Orvane7mm";
    // The divisor and NC0 are counts from 1: a refusal states that range.
    const QString interval = "Задайте правильно число шагов между выводами: целое число от 1 до 32767 | Orvane7mm";
    const QString divisor = "Задайте правильно делитель шага: целое число от 1 до 32767 | Orvane7mm";
    QTest::newRow("NC0 beyond its field") << "Text36" << "40000" << interval;
    QTest::newRow("NC0 of zero") << "Text36" << "0" << interval;
    QTest::newRow("NC0 negative") << "Text36" << "-1" << interval;
    QTest::newRow("divisor beyond its field") << "Text23" << "1e6" << divisor;
    QTest::newRow("divisor 2,5") << "Text23" << "2,5" << divisor;
    QTest::newRow("step of zero") << "Text22" << "0" << data;
    QTest::newRow("scale not a number") << "Text45" << "десять" << data;
    QTest::newRow("gravity speed factor of zero") << "Text21" << "0" << speed;
    // A positive factor so small that the travel times leave the numbers is told so, with the factor that
    // serves, never as a zero.
    const QString small = " км/с так мала, что время пути гравитации выходит за пределы чисел: задайте множитель "
                          "больше 5,559E-79 | Orvane7mm";
    QTest::newRow("gravity speed factor 1e-200") << "Text21" << "1e-200" << "Скорость гравитации 2,998E-195" + small;
    QTest::newRow("gravity speed factor 5,5E-79") << "Text21" << "5,5E-79" << "Скорость гравитации 1,649E-73" + small;
    QTest::newRow("divisor of zero") << "Text23" << "0" << divisor;
}

// Every setting is checked before anything changes; a zero divisor and a gravity speed of zero are found
// before the first step.
void Form25Test::startChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    click("Command6");
    setText("Text35", "x");
    setText(box.toLatin1().constData(), value);
    click("Command1");
    QCOMPARE(messageTexts(), QStringList{message});
    QVERIFY(!f_->run().started);
    QCOMPARE(text("Text35"), QString("x"));
    QVERIFY(!f_->isRunning());
}

// "Остановить" then "Продолжить" ends where an uninterrupted run of as many steps ends.
void Form25Test::stopAndContinueIsOneRun()
{
    click("Command6");
    ClickSoon(c<QPushButton>("Command2"));
    click("Command1");
    QVERIFY(!f_->isRunning());
    const double t1 = f_->run().Tmod;
    QVERIFY(t1 > 0);
    QCOMPARE(text("Text25"), RoundTextQ(t1 / 31557600, 6));
    ClickSoon(c<QPushButton>("Command2"));
    click("Command3");
    const TwoBodyRun& interrupted = f_->run();
    QVERIFY(interrupted.Tmod > t1);
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));

    TwoBodyRun whole;
    TwoBodyStart s;
    whole.Start(s, false, true);
    whole.sw = interrupted.sw;
    int outputs = 0;
    while (whole.Tmod < interrupted.Tmod && outputs < 100000) {
        QCOMPARE(whole.RunToOutput(), TwoBodyStatus::Ok);
        QCOMPARE(whole.OutputPoint(), TwoBodyStatus::Ok);
        whole.points.clear();
        ++outputs;
    }
    QCOMPARE(whole.Tmod, interrupted.Tmod);
    QVERIFY(whole.Yint == interrupted.Yint);
    QCOMPARE(whole.dTv, interrupted.dTv);
    QCOMPARE(whole.apse.Lmax, interrupted.apse.Lmax);
    QCOMPARE(whole.Esys, interrupted.Esys);
    QVERIFY2(std::fabs(number(control<QLineEdit>("Text41"))) < 1e-12, qPrintable(text("Text41")));
}

// During a run a second start and "Продолжить" are refused; closing the window ends the run.
void Form25Test::refusalsDuringARunAndClosing()
{
    click("Command6");
    bool refusedInside = false;
    QPointer<Form25> window(f_);
    QTimer::singleShot(0, f_, [&] {
        QVERIFY(window->isRunning());
        const double t = window->run().Tmod;
        findByName<QPushButton>(window, "Command1")->click();
        findByName<QPushButton>(window, "Command3")->click();
        refusedInside = window->run().Tmod == t;  // no nested loop ran
        findByName<QPushButton>(window, "Command9")->click();
    });
    // A safety net: a nested loop would end here instead of hanging.
    QTimer::singleShot(5000, [] { Main.kodStop = 1; });
    click("Command1");
    QVERIFY(refusedInside);
    QVERIFY(!forms.isLoaded<Form25>());
    QVERIFY(messages_->messages.empty());
}

// "Загрузить параметры", "Задать координаты и скорости" and "Сохранить в файле" cannot be used while the
// run goes on, and are usable again once it has ended: by "Остановить", after "Продолжить", and on a fault.
void Form25Test::fileAndSetUpButtonsIdleDuringARun()
{
    const char* names[] = {"Command7", "Command6", "Command8"};
    auto enabled = [&] {
        QList<bool> on;
        for (const char* n : names)
            on << c<QPushButton>(n)->isEnabled();
        return on;
    };
    const QList<bool> all{true, true, true}, none{false, false, false};
    QCOMPARE(enabled(), all);
    click("Command6");
    // A save clicked during the run writes no file.
    const QString pulsar = ProgramPath("Dat/Pulsar1913.dat");
    const QByteArray before = ReadAll(pulsar);
    setText("Text4", "0,5");
    QList<bool> during;
    QPointer<Form25> window(f_);
    auto duringRun = [&] {
        QTimer::singleShot(0, f_, [&] {
            QVERIFY(window->isRunning());
            during = enabled();
            c<QPushButton>("Command8")->click();
            c<QPushButton>("Command2")->click();
        });
    };
    duringRun();
    click("Command1");
    QCOMPARE(during, none);
    QCOMPARE(enabled(), all);
    QCOMPARE(ReadAll(pulsar), before);

    during.clear();
    duringRun();
    click("Command3");
    QCOMPARE(during, none);
    QCOMPARE(enabled(), all);

    // A plot switched on with no time scale is a fault of the next step.
    setText("Text6", "0");
    during.clear();
    QTimer::singleShot(0, f_, [&] {
        during = enabled();
        c<QCheckBox>("Check5")->setChecked(true);
    });
    const RunSafetyNet net;  // the run ends here if the fault is not found
    click("Command1");
    QCOMPARE(during, none);
    QCOMPARE(messageTexts(), QStringList{"Ошибка решения уравнений | Orvane7mm"});
    QVERIFY(!f_->isRunning());
    QCOMPARE(enabled(), all);
}

// "начать" and "закончить" around a stretch of the run.
void Form25Test::driftInterval()
{
    // With no run the interval has no length: the fault of the computation is reported.
    c<QRadioButton>("Option9")->click();
    c<QRadioButton>("Option10")->click();
    QCOMPARE(messageTexts(), QStringList{"Ошибка в расчетах | Orvane7mm"});
    messages_->messages.clear();

    click("Command6");
    setText("Text36", "2000");
    ClickSoon(c<QPushButton>("Command2"));
    click("Command1");
    c<QRadioButton>("Option9")->click();
    QCOMPARE(f_->run().kodVgr, int16_t(1));  // "численно": retarded positions
    QVERIFY(f_->run().sw.begin);
    const double tBegin = f_->run().Tnach;
    ClickSoon(c<QPushButton>("Command2"));
    click("Command3");
    c<QRadioButton>("Option10")->click();
    QCOMPARE(f_->run().kodVgr, int16_t(0));
    QVERIFY(!f_->run().sw.begin);
    QVERIFY(f_->run().Tmod > tBegin);
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
    // The red line of the interval's end on the plot (at the left edge for a few days of a year's scale).
    PictureBox* plot = c<PictureBox>("Picture2");
    const QPointF px = plot->toPixel(f_->run().Tmod / (365.25 * 86400), 3.2);
    QCOMPARE(plot->image().pixelColor(int(px.x()), int(px.y())), RGB(250, 0, 0));
}

void Form25Test::drawing_data()
{
    QTest::addColumn<bool>("trajectories");
    QTest::newRow("+ траектории") << true;
    QTest::newRow("current positions only") << false;
}

// The bodies at every output point, the earlier ones kept or moved on (the grid under them showing again);
// the element plot's points.
void Form25Test::drawing()
{
    QFETCH(bool, trajectories);
    click("Command6");
    c<QCheckBox>("Check3")->setChecked(trajectories);
    c<QCheckBox>("Check5")->setChecked(true);
    setText("Text36", "2000");
    ClickSoon(c<QPushButton>("Command2"));
    click("Command1");
    QVERIFY(messages_->messages.empty());
    // Where m1 was at the first of the two output points.
    TwoBodyRun first;
    TwoBodyStart s;
    s.NC0 = 2000;
    first.Start(s, false, true);
    QCOMPARE(first.RunToOutput(), TwoBodyStatus::Ok);
    QCOMPARE(f_->run().Tmod, 2 * first.Tmod);
    PictureBox* orbit = c<PictureBox>("Picture1");
    const double m = 1e8;
    QVERIFY(HasColourNear(orbit, f_->run().X[1] / m, f_->run().Y[1] / m, RGB(0, 250, 0)));
    QCOMPARE(HasColourNear(orbit, first.X[1] / m, first.Y[1] / m, RGB(0, 250, 0)), trajectories);
    QVERIFY(!HasColourNear(orbit, first.X[1] / m, first.Y[1] / m, RGB(250, 250, 250)));  // nothing painted over
    QVERIFY(ShowsThePictureNear(orbit, first.X[1] / m, first.Y[1] / m));  // no mark left there
    // The eccentricity change (zero before the first periastron) on the time axis, in colour value 1.
    PictureBox* plot = c<PictureBox>("Picture2");
    QVERIFY(HasColourNear(plot, 0, 0, QColor(1, 0, 0)));
}

// The extra window: its rate box, its apply, its refusal, and the bench's load resetting the settings.
void Form25Test::extraParameters()
{
    click("Command5");
    QVERIFY(forms.isLoaded<Form26>());
    Form26* x = &forms.get<Form26>();
    QCOMPARE(findByName<QLineEdit>(x, "Text4")->text(), QString("0,016667"));  // 1 / 60 rounded
    TwoBodyExtraSettings.kZnakVY = 7;
    findByName<QCheckBox>(x, "Check5")->setChecked(true);
    QCOMPARE(TwoBodyExtraSettings.kZnakVY, int16_t(7));  // a tick alone changes nothing

    findByName<QCheckBox>(x, "Check5")->setChecked(false);
    findByName<QPushButton>(x, "Command1")->click();
    const TwoBodyExtra& e = TwoBodyExtraSettings;
    QCOMPARE(e.kGrafImp + e.kGrafVY + e.kGrafRemer + e.kGrafSTO + e.kGrafOTO, 0);
    QCOMPARE(e.MImp, 0.01);
    QCOMPARE(e.MVY, 100000.0);
    QCOMPARE(e.MRemer, 1.0);
    QCOMPARE(e.MSTO, 0.001);
    QCOMPARE(e.MOTO, 0.001);
    QCOMPARE(e.SrSTO + e.SrOTO, 0.0);
    QCOMPARE(e.kodDelay, int16_t(0));
    QCOMPARE(e.dAlfaDrag, 60.0);
    QCOMPARE(e.kDrag, 0.0);
    QCOMPARE(e.kObrat, int16_t(1));
    QCOMPARE(e.kZnakVY, int16_t(1));

    findByName<QCheckBox>(x, "Check5")->setChecked(true);
    findByName<QCheckBox>(x, "Check7")->setChecked(true);
    findByName<QRadioButton>(x, "Option2")->setChecked(true);
    findByName<QLineEdit>(x, "Text1")->setText("2,5");
    findByName<QPushButton>(x, "Command1")->click();
    QCOMPARE(e.kZnakVY, int16_t(-1));
    QCOMPARE(e.kGrafOTO, int16_t(1));
    QCOMPARE(e.kodDelay, int16_t(1));
    QCOMPARE(e.kDrag, 2.5);

    // A box that is not a number: refused, nothing changed.
    findByName<QLineEdit>(x, "Text8")->setText("шестьдесят");
    findByName<QLineEdit>(x, "Text1")->setText("9");
    findByName<QPushButton>(x, "Command1")->click();
    QCOMPARE(messageTexts(), QStringList{"Задайте правильно данные | Orvane7mm"});
    QCOMPARE(e.kDrag, 2.5);

    // A new load of the bench resets the settings, not the scales; a step of zero leaves the rate empty.
    // The windows unloaded are deleted first (their deletion carried out here, as the event loop does), so
    // that what is shown next is a fresh load of each.
    findByName<QPushButton>(x, "Command2")->click();
    const QPointer<Form25> oldBench(f_);
    const QPointer<Form26> oldExtra(x);
    forms.unload<Form25>();
    QVERIFY(!forms.isLoaded<Form25>() && !forms.isLoaded<Form26>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(oldBench.isNull());
    QVERIFY(oldExtra.isNull());
    f_ = &forms.show<Form25>();
    QVERIFY(QTest::qWaitForWindowActive(f_));
    QCOMPARE(e.kGrafOTO, int16_t(0));
    QCOMPARE(e.kodDelay, int16_t(0));
    QCOMPARE(e.kDrag, 0.0);
    QCOMPARE(e.kZnakVY, int16_t(1));
    QCOMPARE(e.MOTO, 0.001);
    setText("Text22", "0");
    click("Command5");
    QCOMPARE(findByName<QLineEdit>(&forms.get<Form26>(), "Text4")->text(), QString());
}

void Form25Test::focusedBoxesKeepTheirExponent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");  // the box before it in the Tab order
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("mouse");
    const QString eks = QStringLiteral("-6,56766308004819E-14"), r = QStringLiteral("-1,64270401000977E-10");
    QTest::newRow("Eks1 +, Tab") << "Text17" << "Text7" << -6.56766308004819e-14 << eks << false;
    QTest::newRow("Eks1 +, mouse") << "Text17" << "Text7" << -6.56766308004819e-14 << eks << true;
    QTest::newRow("R1 +, Tab") << "Text20" << "Text10" << -1.64270401000977e-10 << r << false;
    QTest::newRow("R1 +, mouse") << "Text20" << "Text10" << -1.64270401000977e-10 << r << true;
}

// A change the run writes in exponent form, too long for its box, shows its sign, leading digits and
// exponent with the focus too, taken with Tab or by a mouse click, until the user types into it; its whole
// text stays in the box, its tool tip and what is copied. Typed into, the box shows what it holds; the focus
// gone, the shortened form again.
void Form25Test::focusedBoxesKeepTheirExponent()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(bool, mouse);
    QVERIFY(QTest::qWaitForWindowActive(f_));
    click("Command6");
    QLineEdit* b = c(qPrintable(name));
    b->setText(NumTextQ(value));
    const QString whole = b->text();
    QCOMPARE(whole, text);
    // The text the box paints: shorter than the whole, with its sign, first digits and exponent, within the box.
    auto showsExponent = [b](const QString& text) {
        const QString shown = ShownBoxText(b);
        const QString where = b->objectName() + " = " + text + " shows " + shown;
        double v = 0, w = 0;
        if (shown.size() >= text.size() || !shown.startsWith(text.left(4)) ||
            !shown.endsWith(text.mid(text.indexOf(u'E'))) || !ParseNumber(text, v) || !ParseNumber(shown, w) ||
            std::fabs(w / v - 1) > 1e-3 || b->fontMetrics().horizontalAdvance(shown) > b->contentsRect().width()) {
            qWarning("%s", qPrintable(where));
            return false;
        }
        return true;
    };
    QVERIFY(showsExponent(whole));

    if (mouse) {
        // A click right of the shortened text puts the cursor at the end of the whole text.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 3, b->height() / 2));
        QVERIFY(b->hasFocus());
        QVERIFY(!b->hasSelectedText());
        QCOMPARE(b->cursorPosition(), int(whole.size()));
    } else {
        c(qPrintable(before))->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c(qPrintable(before)), Qt::Key_Tab);
        QVERIFY(b->hasFocus());
        QCOMPARE(b->selectedText(), whole);  // typing replaces it, copying copies it whole
        QTest::keySequence(b, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), whole);
    }
    QVERIFY(showsExponent(whole));
    QCOMPARE(b->text(), whole);
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(b, &tip);
    QCOMPARE(QToolTip::text(), whole);
    QToolTip::hideText();

    // Typed into, the box shows its text as it is; another box taking the focus, the shortened form.
    QTest::keyClick(b, Qt::Key_End);
    QVERIFY(showsExponent(whole));
    typeText(b, QStringLiteral("5"));
    QCOMPARE(b->text(), whole + '5');
    QCOMPARE(ShownBoxText(b), whole + '5');
    QTest::keyClick(b, Qt::Key_Tab);
    QVERIFY(!b->hasFocus());
    QVERIFY(showsExponent(whole + '5'));
}


namespace {

// The run's value that a setting becomes.
double RunValue(const TwoBodyRun& r, const QString& name)
{
    if (name == "NC0")
        return r.NC0;
    if (name == "dAlfa")
        return r.apse.set.dAlfa;
    if (name == "MT")
        return r.set.MT;
    if (name == "scaleEks")
        return r.set.scaleEks;
    if (name == "scaleP")
        return r.set.scaleP;
    if (name == "Ft1")
        return r.Ft1;
    if (name == "VYsys")
        return r.set.VYsys;
    return std::nan("");
}

}  // namespace

void Form25Test::settingsTypedAtAPauseOrDuringARun_data()
{
    QTest::addColumn<bool>("duringRun");  // else at a pause, before "Продолжить"
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");   // the run's value it becomes
    QTest::addColumn<double>("taken");    // that value once taken (a refusal keeps the start's)
    QTest::addColumn<QString>("message"); // empty: taken
    const QString data = "Задайте правильно данные | Orvane7mm";
    const QString velocity = "VXsys, VYsys вступят в силу при следующем «Проверить параметры орбиты m1»; чтобы "
                             "продолжить этот расчет, задайте VXsys = 0, VYsys = 0 км/с | Orvane7mm";
    const QString interval = "Задайте правильно число шагов между выводами: целое число от 1 до 32767 | Orvane7mm";
    const QString divisor = "Задайте правильно делитель шага: целое число от 1 до 32767 | Orvane7mm";
    for (const bool during : {false, true}) {
        const char* when = during ? "during a run: " : "at a pause: ";
        auto row = [&](const char* what) -> QTestData& {
            return QTest::newRow(qPrintable(QString(when) + what)) << during;
        };
        row("NC0 not a number") << "Text36" << "abc" << "NC0" << 0.0 << interval;
        row("NC0 0") << "Text36" << "0" << "NC0" << 0.0 << interval;
        row("NC0 -1") << "Text36" << "-1" << "NC0" << 0.0 << interval;
        row("NC0 a fraction") << "Text36" << "1,5" << "NC0" << 0.0 << interval;
        row("divisor 0") << "Text23" << "0" << "NC0" << 0.0 << divisor;
        row("NC0 1000") << "Text36" << "1000" << "NC0" << 1000.0 << QString();
        row("dAlfa 2") << "Text24" << "2" << "dAlfa" << 2.0 << QString();
        row("dAlfa not a number") << "Text24" << "abc" << "dAlfa" << 0.0 << data;
        row("MT 100 days") << "Text6" << "100" << "MT" << 100 * 86400.0 << QString();
        row("eccentricity plot scale") << "Text43" << "0,5" << "scaleEks" << 0.5 << QString();
        row("period plot scale not a number") << "Text46" << "x" << "scaleP" << 0.0 << data;
        row("Ft1") << "Text3" << "5E+17" << "Ft1" << 5e17 << QString();
        row("VYsys 1") << "Text32" << "1" << "VYsys" << 0.0 << velocity;
        row("VXsys not a number") << "Text31" << "abc" << "VYsys" << 0.0 << data;
    }
}

// Every setting that the start reads is read again at "Продолжить" and at every output point of a run: taken
// from there on, or refused with one message, the run then staying where it stands until it is corrected.
void Form25Test::settingsTypedAtAPauseOrDuringARun()
{
    QFETCH(bool, duringRun);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(double, taken);
    QFETCH(QString, message);
    click("Command6");
    ClickSoon(c<QPushButton>("Command2"));
    click("Command1");
    QVERIFY(messages_->messages.empty());
    const double atStart = RunValue(f_->run(), value);
    const double t1 = f_->run().Tmod;
    QLineEdit* typed = c(box.toLatin1().constData());
    const bool refused = !message.isEmpty();
    if (duringRun) {
        QTimer::singleShot(0, f_, [&] {
            typed->setText(text);
            if (!refused)
                c<QPushButton>("Command2")->click();
        });
    } else {
        typed->setText(text);
        ClickSoon(c<QPushButton>("Command2"));
    }
    {
        const RunSafetyNet net;
        click("Command3");
    }
    QVERIFY(!f_->isRunning());
    if (refused) {
        QCOMPARE(messageTexts(), QStringList{message});
        QCOMPARE(RunValue(f_->run(), value), atStart);
        // At a pause the run does not go on; during a run it stops at the output point that read the value.
        if (!duringRun)
            QCOMPARE(f_->run().Tmod, t1);
        QCOMPARE(c("Text25")->text(), RoundTextQ(f_->run().Tmod / 31557600, 6));
    } else {
        QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('\n')));
        QCOMPARE(RunValue(f_->run(), value), taken);
        QVERIFY(f_->run().Tmod > t1);
    }
}

// A run that fails shows where it stands: the boxes and the bodies on the orbit picture at the state before
// the step that failed, not at the last output point. Here m1 becomes faster than the light speed set, which
// its clock delay cannot take, before the first output point (the step is not divided near the periastron).
void Form25Test::aFaultShowsWhereTheRunStands()
{
    click("Command6");
    Main.Vsv = 1050;
    setText("Text36", "30000");
    setText("Text23", "1");
    click("Command1");
    QCOMPARE(messageTexts(), QStringList{"Ошибка решения уравнений | Orvane7mm"});
    const TwoBodyRun& r = f_->run();
    QVERIFY(r.Tmod > 0 && r.Tmod < 30000 * 60.0);
    QCOMPARE(text("Text25"), RoundTextQ(r.Tmod / 31557600, 6));
    PictureBox* orbit = c<PictureBox>("Picture1");
    const double m = 1e8;
    QVERIFY(std::isfinite(r.X[1]) && std::hypot(r.X[1] - Main.X0[11], r.Y[1] - Main.Y0[11]) > m);
    QVERIFY(HasColourNear(orbit, r.X[1] / m, r.Y[1] / m, RGB(0, 250, 0)));
}

QTEST_MAIN(Form25Test)
#include "form25_test.moc"
