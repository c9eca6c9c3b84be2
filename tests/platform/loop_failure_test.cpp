// The windows' stepping loops when a step fails, started as a user starts them: a typed value whose use
// overflows or divides by zero, or a damaged file that the loop reads. Each loop ends by itself with exactly
// one message (message boxes are modal: one per step would trap the user), no box of its window shows an
// infinity or NaN (and none was offered one), and the files it writes hold whole records of finite numbers
// or are left as they were.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "experiments/Form13.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/Form7.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "observations/Form10.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/text_boxes.h"
#include "platform/text_file.h"
#include "tests/support/record_texts.h"
#include "tests/model/initial_state.h"
#include "tests/support/window_test.h"
#include "tools/Form11.h"
#include "tools/Form14.h"
#include "tools/Form20.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Presses a stop button at the n-th pass of the event pump from now on, for a loop that would otherwise run
// on for ever; fired() tells whether it had to.
class StopGuard {
public:
    StopGuard(QAbstractButton* stop, int passes)
    {
        if (!stop)
            return;
        QPointer<QAbstractButton> button(stop);
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, button, passes] {
            if (++passes_ < passes)
                return;
            timer_.stop();
            fired_ = true;
            if (button)
                button->click();
        });
        timer_.start();
    }
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    int passes_ = 0;
    bool fired_ = false;
};

std::optional<QByteArray> ReadFile(const QString& relative)
{
    QFile f(ProgramPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

void WriteFile(const QString& relative, const QByteArray& bytes)
{
    QFile f(ProgramPath(relative));
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(relative));
    f.write(bytes);
}

// What is wrong with the records of a file that a loop writes: a last line without its line end (a record
// cut off) or the text of a number that is not finite; empty when nothing is.
QString RecordFaults(const QByteArray& bytes)
{
    static const QRegularExpression nonFinite(QStringLiteral("\\b(inf|nan)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        return QStringLiteral("its last record is cut off");
    const QString text = QString::fromLatin1(bytes);
    if (const QRegularExpressionMatch m = nonFinite.match(text); m.hasMatch())
        return QStringLiteral("it holds \"%1\"").arg(m.captured());
    return {};
}

// A model run file of body 1 with 30 yearly records of a perihelion drifting by 100" per century.
QByteArray RunFile()
{
    const double jd0 = 2433283.0;
    QByteArray bytes = "h1\r\nh2\r\nh3\r\nh4\r\n" + ZonedLine({32000, std::llround(jd0 * 100)});
    for (int i = 1; i <= 30; ++i) {
        const double t = 365.25 * (i - 1);
        std::vector<long long> rec{i, std::llround(t * 100)};
        for (int c = 1; c <= 6; ++c)
            rec.push_back(std::llround((c == 1 ? 10 + (jd0 + t - 2451545.0) / 36525 / 36 : c) * 1e8));
        bytes += ZonedLine(rec);
    }
    return bytes;
}

// A table that gives the reduction a place near the computed one at every epoch.
class SteadyTable : public ReductionSource {
public:
    TableEval EvalTable() override
    {
        Main.LamB[Main.Nvyb] = 100;
        Main.BetB[Main.Nvyb] = 0.5;
        return {};
    }
    ObservationFile::Result ReadObsRecord() override { return ObservationFile::Result::End; }
    void RewindObsFile() override {}
};

}  // namespace

class LoopFailureTest : public WindowTest {
    Q_OBJECT

    // A loop as a row sets it up: its window with the failing input typed or the damaged file in place.
    struct Loop {
        QWidget* window = nullptr;
        QString start;               // the button that starts (or resumes) the loop
        QString stop;                // its stop button, when the loop runs on until stopped
        QString message;             // the one message, "text | title"
        QStringList keptFiles;       // files a failed loop leaves as they were (or missing)
        QStringList recordFiles;     // files it writes records into
    };
    struct Row {
        const char* name;
        std::function<Loop()> prepare;
    };

    SteadyTable table_;

    template <typename T = QLineEdit>
    static T* in(QWidget* w, const QString& name)
    {
        return findByName<T>(w, name);
    }
    static void type(QWidget* w, const QString& box, const QString& text) { in(w, box)->setText(text); }
    static void press(QWidget* w, const QString& button)
    {
        QTest::mouseClick(in<QPushButton>(w, button), Qt::LeftButton);
    }
    // The window opened by the button of the startup window.
    template <typename W>
    static W* fromStartup(const QString& button)
    {
        press(&forms.get<Form1>(), button);
        return forms.isLoaded<W>() ? &forms.get<W>() : nullptr;
    }
    // The window opened by the button of the model window.
    template <typename W>
    static W* fromModel(const QString& button)
    {
        LoadInitialState();
        press(&forms.get<Form1>(), QStringLiteral("Command1"));  // "К моделированию"
        return forms.isLoaded<Form2>() ? fromModelWindow<W>(button) : nullptr;
    }
    template <typename W>
    static W* fromModelWindow(const QString& button)
    {
        press(&forms.get<Form2>(), button);
        return forms.isLoaded<W>() ? &forms.get<W>() : nullptr;
    }
    static void defaultSet()
    {
        Main.gamma = 6.67259e-11;
        MassDox0();
        Main.mSol = Main.mPl[0];
        Main.kodBary = 0;
    }

    // The orbit check of the startup window with the step typed; `again`: the check has been refused once
    // already and is pressed on with this button. A step that carries the date of the initial data beyond
    // the calendar is refused before any step, as wrong data.
    Loop orbitCheck(const QString& step, const QString& again = {})
    {
        Form1* f = &forms.get<Form1>();
        type(f, "Text30", step);
        if (!again.isEmpty()) {
            press(f, "Command13");
            messages_->messages.clear();
        }
        return {f, again.isEmpty() ? QStringLiteral("Command13") : again, "Command5",
                "Задайте правильно данные | Orvane7m", {}, {}};
    }

    // The comparison of the ellipse window: its mean speed and step typed.
    Loop ellipse(const QString& speed, const QString& step, bool resumed = false,
                 const QString& message = QStringLiteral("Ошибка при расчете координат | Orvane7.0"))
    {
        Form14* f = fromStartup<Form14>("Command23");
        if (!f)
            return {};
        type(f, "Text4", speed);
        type(f, "Text10", resumed ? QStringLiteral("1") : step);
        if (resumed) {
            // Started with a step of 1 and stopped at its first chance, the step typed meanwhile.
            QTimer::singleShot(0, f, [f, step] {
                press(f, "Command4");
                type(f, "Text10", step);
            });
            press(f, "Command1");
        }
        return {f, resumed ? QStringLiteral("Command5") : QStringLiteral("Command1"), "Command4", message, {}, {}};
    }

    // "все из плана" of the statistics window over the three experiments of plan 1, their run files as
    // `files` gives them, with the scale of time typed.
    Loop planPass(const std::function<QByteArray(int)>& files, const QString& timeScale, const QString& message)
    {
        Form6* f = fromModel<Form6>("Command3");  // "К статистике"
        if (!f)
            return {};
        for (int e = 1; e <= 3; ++e)
            WriteFile(QStringLiteral("Plan1/Txt1/Orvane1Ras%1.txt").arg(e), files(e));
        Stat.Nplan = 3;
        press(f, "Command4");  // the plan's drift file: none yet ("Не могу найти файл"), a new one
        messages_->messages.clear();
        in<QCheckBox>(f, "Check12")->setChecked(true);
        type(f, "Text1", timeScale);
        return {f, "Command5", {}, message, {"Plan1/Orvane1Ras.dat"}, {}};
    }

    // A reduction over Greenwich's observations of the Moon whose second record is damaged (or, with
    // `velocity` typed as the system's velocity in the plan window, both whole), the accepted and rejected
    // epochs written to their files.
    Loop observatoryRun(const QString& velocity = {})
    {
        Main.gamma = 66.7259e-12;
        Form10* f = fromStartup<Form10>("Command20");
        if (!f)
            return {};
        const QString file = QStringLiteral("Obs/GREN11_G_100.txt");
        const QByteArray second = velocity.isEmpty() ? QByteArray("MOON      2000 xx Jan\r\n")
                                                     : MoonRecord(2000, 6, "Jan", 3.25, 160, 10) + "\r\n";
        WriteFile(file, "Moon, Greenwich\r\n2\r\n3\r\n4\r\n2000 2000\r\n" +
                            MoonRecord(2000, 5, "Jan", 3.25, 150, 10) + "\r\n" + second);
        QTest::mouseClick(f->Option[2], Qt::LeftButton, {}, QPoint(6, 9));   // "Obs"
        QTest::mouseClick(f->Option9[1], Qt::LeftButton, {}, QPoint(6, 9));  // GREN
        type(f, "Text65", "2000");
        f->Check[22]->setChecked(true);
        f->Check[13]->setChecked(true);
        if (!velocity.isEmpty())
            type(&forms.get<Form13>(), "Text5", velocity);
        return {f, "Command1", "Command4",
                velocity.isEmpty() ? "Ошибка чтения данных из файла\n" + ProgramPath(file) + "\nстрока 7 | Orvane7"
                                   : QStringLiteral("Ошибка решения уравнений | Orvane7.0"),
                {},
                {"Obs/GREN11_G_100LB.txt", "Dat/Bad_dataGREN11_100.txt", "Dat/Ras_data_GREN11_100.txt"}};
    }

    // The two-body bench with its initial data set, then `box` typed (and the data set again with it). A
    // value that its start can tell cannot work (a first step beyond any number, m1 without mass) is refused
    // there as wrong data.
    Loop twoBody(const QString& box, const QString& text, bool setAgain, const QString& message)
    {
        defaultSet();
        Form25* f = fromStartup<Form25>("Command27");
        if (!f)
            return {};
        press(f, "Command6");  // "Задать координаты и скорости"
        type(f, box, text);
        if (setAgain)
            press(f, "Command6");
        return {f, "Command1", "Command2", message, {}, {}};
    }

    // A reduction over a table with the step in days typed.
    Loop tableRun(const QString& step)
    {
        Main.gamma = 66.7259e-12;
        Form10* f = fromStartup<Form10>("Command20");
        if (!f)
            return {};
        f->Option4[10]->setChecked(true);
        Main.NameTab = "Wing";
        f->setSource(&table_);
        type(f, "Text1", "4");
        type(f, "Text18", step);
        type(f, "Text65", "2000");
        return {f, "Command1", "Command4", "Ошибка решения уравнений | Orvane7.0", {}, {}};
    }

    std::vector<Row> rows()
    {
        // Run files of the three experiments: whole, or with a record that is no number from the second on.
        auto whole = [](int) { return RunFile(); };
        auto damagedFromTheSecond = [](int e) {
            QByteArray b = RunFile();
            if (e > 1)
                b.replace(b.indexOf(" 5 "), 3, " x ");
            return b;
        };
        const QString readError = QStringLiteral(
            "Ошибка чтения данных из файла\n\\Plan1\\Txt1\\Orvane1Ras%1.txt\nВ выборке нет ни одной точки | Orvane7");
        return {
            {"Form1 orbit check, step 1e300", [this] { return orbitCheck("1E+300"); }},
            {"Form1 orbit check, step -1e300", [this] { return orbitCheck("-1E+300"); }},
            {"Form1 orbit check continued after its failed step",
             [this] { return orbitCheck("1E+300", "Command6"); }},
            {"Form1 NC0 steps after a failed step", [this] { return orbitCheck("1E+300", "Command7"); }},
            {"Form6 plan pass, records damaged in experiments 2 and 3",
             [=, this] { return planPass(damagedFromTheSecond, "100", readError.arg(2)); }},
            // A scale of 0 is a typed value that is wrong: the sample file is whole.
            {"Form6 plan pass, time scale 0",
             [=, this] { return planPass(whole, "0", QStringLiteral("Задайте правильно данные | Orvane7")); }},
            {"Form7 pair test, kPgr1 1e300 with the pressure",
             [this] {
                 Form7* f = fromModel<Form7>("Command7");
                 if (!f)
                     return Loop{};
                 type(f, "Text40", "1E+300");
                 in<QCheckBox>(f, "Check5")->setChecked(true);
                 press(f, "Command1");
                 return Loop{f, "Command3", {}, "Введите правильно данные или увеличьте MF или MV | Orvane7", {}, {}};
             }},
            {"Form10 observatory run, damaged record", [this] { return observatoryRun(); }},
            {"Form10 observatory run, system velocity 1e300", [this] { return observatoryRun("1E+300"); }},
            {"Form10 table run, step beyond the day count", [this] { return tableRun("2147000000"); }},
            {"Form11 sweep, step 1e300",
             [this] {
                 defaultSet();
                 Form11* f = fromStartup<Form11>("Command24");
                 if (!f)
                     return Loop{};
                 for (int i = 0; i <= 10; ++i)
                     if (i != 3)
                         in<QCheckBox>(f, indexed("Check1", i))->setChecked(i == 0);
                 type(f, "Text6", "1");
                 type(f, "Text9", "1E+300");
                 return Loop{f, "Command5", "Command6", "Введите правильно данные  | Orvane7", {}, {}};
             }},
            {"Form14 comparison, speed 1e308 and step 1000", [this] { return ellipse("1E+308", "1000"); }},
            {"Form14 comparison, step 1e308",
             [this] { return ellipse("1", "1E+308", false, "Введите правильно данные | Orvane7.0"); }},
            {"Form14 comparison continued into an overflowing pass",
             [this] { return ellipse("1E+308", "1000", true); }},
            {"Form20 Moon orbit check, step 1e300",
             [this] {
                 defaultSet();
                 Form20* f = fromStartup<Form20>("Command25");
                 if (!f)
                     return Loop{};
                 press(f, "Command6");  // the initial data of the Moon and the Earth handed over
                 type(f, "Text22", "1E+300");
                 return Loop{f, "Command1", "Command2", "Задайте правильно данные | Orvane7m", {}, {}};
             }},
            {"Form2 model run, gravity at 1e-300 of the speed of light",
             [this] {
                 LoadInitialState();
                 press(&forms.get<Form1>(), QStringLiteral("Command1"));  // "К моделированию"
                 if (!forms.isLoaded<Form2>())
                     return Loop{};
                 Form2* f = &forms.get<Form2>();
                 f->Check20->setChecked(true);  // the orbit file
                 f->Check13->setChecked(true);  // "Vgr=Vsv *"
                 type(f, "Text35", "1E-300");  // below every body's speed: refused before the loop
                 return Loop{f, "Command1", "Command4",
                             "Скорость гравитации 2,998E-295 км/с не больше скорости самого быстрого тела "
                             "45,691 км/с: задайте множитель больше 0,0001525 | Orvane7mmm",
                             {"Plan0/Txt1/Orvane1Ras1.txt"}, {}};
             }},
            {"Form16 sky run, ET2 - UT typed 1e300 before the start",
             [this] {
                 Form16* f = fromStartup<Form16>("Command19");  // "ET-UT*"
                 if (!f)
                     return Loop{};
                 f->Option9[4]->click();  // "Dox0+"
                 type(f, "Text15", "1E+300");
                 return Loop{f, "Command1", "Command4",
                             "Введите правильно данные\n(целая часть числа отделяется запятой) | Orvane7.0", {}, {}};
             }},
            {"Form16 sky run continued, ET2 - UT typed 1e300 meanwhile",
             [this] {
                 Form16* f = fromStartup<Form16>("Command19");
                 if (!f)
                     return Loop{};
                 f->Option9[4]->click();
                 f->Check[1]->setChecked(true);  // "Start+Stop": one step
                 press(f, "Command1");
                 type(f, "Text15", "1E+300");
                 return Loop{f, "Command5", "Command4", "Ошибка решения уравнений | Orvane7.0", {}, {}};
             }},
            {"Form25 two-body run, step 1e300",
             [this] { return twoBody("Text22", "1E+300", false, "Задайте правильно данные | Orvane7mm"); }},
            {"Form25 two-body run, m1 without mass",
             [this] { return twoBody("Text4", "0", true, "Задайте правильно данные | Orvane7mm"); }},
        };
    }

private slots:
    void init() { QVERIFY(startProgram()); }
    void cleanup()
    {
        Main.kodStop = 1;
        endProgram();
    }

    void failedStepEndsTheLoopWithOneMessage_data();
    void failedStepEndsTheLoopWithOneMessage();
};

void LoopFailureTest::failedStepEndsTheLoopWithOneMessage_data()
{
    QTest::addColumn<int>("row");
    const std::vector<Row> all = rows();
    for (std::size_t i = 0; i < all.size(); ++i)
        QTest::newRow(all[i].name) << int(i);
}

void LoopFailureTest::failedStepEndsTheLoopWithOneMessage()
{
    QFETCH(int, row);
    const Loop loop = rows()[std::size_t(row)].prepare();
    QVERIFY2(loop.window, "the window did not open");
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join('\n')));
    std::vector<std::optional<QByteArray>> kept;
    for (const QString& file : loop.keptFiles)
        kept.push_back(ReadFile(file));

    NonFiniteRecorder offered;
    {
        // Loops that run until stopped get the stop button a while after they should have ended by themselves.
        StopGuard guard(loop.stop.isEmpty() ? nullptr : in<QPushButton>(loop.window, loop.stop), 200);
        press(loop.window, loop.start);
        QVERIFY2(!guard.fired(), "the loop ran on after its failed step until it was stopped");
    }

    QCOMPARE(messages_->texts(), QStringList{loop.message});
    const std::size_t shown = std::min<std::size_t>(3, offered.reports.size());
    const QStringList reports(offered.reports.begin(), offered.reports.begin() + std::ptrdiff_t(shown));
    QVERIFY2(reports.isEmpty(), qPrintable("numbers that are not finite went to: " + reports.join("; ")));
    for (QLineEdit* box : loop.window->findChildren<QLineEdit*>())
        QVERIFY2(!IsNonFiniteText(box->text()), qPrintable(box->objectName() + " = " + box->text()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        QVERIFY2(ReadFile(loop.keptFiles[int(i)]) == kept[i], qPrintable(loop.keptFiles[int(i)] + " was rewritten"));
    for (const QString& file : loop.recordFiles) {
        const QString fault = RecordFaults(ReadFile(file).value_or(QByteArray()));
        QVERIFY2(fault.isEmpty(), qPrintable(file + ": " + fault));
    }
}

QTEST_MAIN(LoopFailureTest)
#include "loop_failure_test.moc"
