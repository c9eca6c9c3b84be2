// The values the steps of the loops are made from, typed as a demanding user types them: the orbit check of
// the startup window (Form1), the two-body bench (Form25), the Moon check (Form20), the sky simulator with
// "Dox0+" and "JPL2" (Form16), the ellipse comparison (Form14) and the aberration sweep (Form11). A step that
// cannot move the loop's clock or date (0, -0, 1e-320), that is no number ("nan", "", "abc") or that carries
// the time out of the calendar or its first step beyond any number (1e300), typed before the start, during a
// run (read at the loop's next reading: its next pass or output point), before "Продолжить" or before a
// one-step button, gets exactly one message, the window's own wrong-data text; the loop ends by itself, keeps
// its state, and goes on once the value is corrected. So do a step divisor that is not positive, an output
// interval NC0 below 1 and a gravity speed that cannot serve (with the speed's own message). A good step, NC0
// or gravity speed typed during a run is the one the loop goes on with. A refused start writes no report
// file. A refused set-up of the Moon's mass ratio makes the check refuse too until a set-up succeeds. A
// picture scale that would make a coordinate non-finite is refused.
//
// Every loop runs under a guard: a timer that fires whenever the loop lets events through counts the passes,
// and after a bounded number presses the loop's stop button and fails the row, so a loop that spins can not
// hang the test.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "earth_rotation/Form16.h"
#include "gravity_benches/Form25.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"
#include "tools/Form11.h"
#include "tools/Form14.h"
#include "tools/Form20.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

// The passes a loop may make under the guard before the row fails.
constexpr int kMaxTicks = 400;

// The loops, with their window, the box of their step and their buttons.
struct LoopWindow {
    const char* name;
    const char* opener;   // the button of the startup window that opens the window
    const char* stepBox;  // the box the step is made from
    const char* start;
    const char* stop;
    const char* cont;     // "Продолжить"
    const char* oneStep;  // the one-step button, or nullptr
    const char* message;  // the window's wrong-data text
    const char* title;
};

const LoopWindow kLoops[] = {
    {"Form1", nullptr, "Text30", "Command13", "Command5", "Command6", "Command7", "Задайте правильно данные",
     "Orvane7m"},
    {"Form25", "Command27", "Text22", "Command1", "Command2", "Command3", nullptr, "Задайте правильно данные",
     "Orvane7mm"},
    {"Form20", "Command25", "Text22", "Command1", "Command2", "Command3", nullptr, "Задайте правильно данные",
     "Orvane7m"},
    {"Form16 Dox0+", "Command19", "Text26", "Command1", "Command4", "Command5", "Command6",
     "Введите правильно данные\n(целая часть числа отделяется запятой)", "Orvane7.0"},
    {"Form16 JPL2", "Command19", "Text26", "Command1", "Command4", "Command5", "Command6",
     "Введите правильно данные\n(целая часть числа отделяется запятой)", "Orvane7.0"},
    {"Form14", "Command23", "Text10", "Command1", "Command4", "Command5", "Command6", "Введите правильно данные",
     "Orvane7.0"},
    {"Form11", "Command24", "Text9", "Command5", "Command6", "Command7", "Command9", "Введите правильно данные ",
     "Orvane7"},
};

const LoopWindow& WindowOf(const QString& name)
{
    for (const LoopWindow& s : kLoops)
        if (name == QString::fromUtf8(s.name))
            return s;
    qFatal("no loop %s", qPrintable(name));
}

enum class When { BeforeStart, DuringRun, BeforeContinue, OneStepBeforeRun, OneStepAfterStop };

}  // namespace

Q_DECLARE_METATYPE(When)

class LoopValuesToolsTest : public WindowTest {
    Q_OBJECT

    QWidget* w_ = nullptr;
    const LoopWindow* loop_ = nullptr;

    template <typename T = QLineEdit>
    T* c(const QString& name)
    {
        return findByName<T>(w_, name);
    }
    void set(const QString& box, const QString& t)
    {
        QLineEdit* b = c(box);
        QVERIFY(b);
        b->clear();
        typeText(b, t);
    }
    void press(const QString& button) { QTest::mouseClick(c<QPushButton>(button), Qt::LeftButton); }

    // The window of a loop opened from the startup window and made ready to run with a good step.
    bool open(const QString& name)
    {
        loop_ = &WindowOf(name);
        if (loop_->opener) {
            QPushButton* b = findByName<QPushButton>(&forms.get<Form1>(), loop_->opener);
            if (!b)
                return false;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        if (name == "Form1") {
            w_ = &forms.get<Form1>();
        } else if (name == "Form25") {
            w_ = &forms.get<Form25>();
            press("Command6");  // "Задать координаты и скорости"
        } else if (name == "Form20") {
            w_ = &forms.get<Form20>();
            press("Command6");  // the initial data of the Earth and the Moon
            set("Text36", "1");  // every step an output point: events after every step
        } else if (name.startsWith("Form16")) {
            w_ = &forms.get<Form16>();
            if (name.endsWith("JPL2"))  // the DE405 files of the build
                SetJplFolder(std::filesystem::path(QFile::encodeName(QStringLiteral(ORVANE_PROGRAM_DIR "/JPL")).toStdString()));
            clickIndicator(c<QRadioButton>(name.endsWith("JPL2") ? "Option9(3)" : "Option9(4)"));
            clickIndicator(c<QCheckBox>("Check13"));  // both reports
            clickIndicator(c<QCheckBox>("Check30"));
            auto* f = static_cast<Form16*>(w_);
            f->loop.pumpInterval = std::chrono::milliseconds(0);
        } else if (name == "Form14") {
            w_ = &forms.get<Form14>();
        } else {
            w_ = &forms.get<Form11>();
            for (int i = 0; i <= 10; ++i)
                if (i != 3)
                    c<QCheckBox>(QStringLiteral("Check1(%1)").arg(i))->setChecked(i == 4);
        }
        return w_ && w_->isVisible();
    }

    // How far the loop has gone.
    double progress() const
    {
        const QString name = QString::fromUtf8(loop_->name);
        if (name == "Form1")
            return static_cast<Form1*>(w_)->orbitCheck().Tmod;
        if (name == "Form25")
            return static_cast<Form25*>(w_)->run().Tmod;
        if (name == "Form20")
            return static_cast<Form20*>(w_)->check().Tmod;
        if (name.startsWith("Form16"))
            return double(static_cast<Form16*>(w_)->loop.clock.steps);
        if (name == "Form14")
            return static_cast<Form14*>(w_)->time();
        return Main.JD;
    }
    bool running() const
    {
        const QString name = QString::fromUtf8(loop_->name);
        if (name == "Form1")
            return !findByName<QPushButton>(w_, "Command13")->isEnabled();
        if (name == "Form25")
            return static_cast<Form25*>(w_)->isRunning();
        if (name == "Form20")
            return static_cast<Form20*>(w_)->isRunning();
        if (name.startsWith("Form16"))
            return static_cast<Form16*>(w_)->loop.Running();
        return false;
    }

    // Presses `button` under the guard: `onTick`(n) runs at the n-th time the loop lets events through;
    // past kMaxTicks the stop button is pressed and the result says the loop did not end by itself.
    bool pressGuarded(const QString& button, const std::function<void(int)>& onTick = nullptr)
    {
        int ticks = 0;
        bool hung = false;
        QTimer guard;
        guard.setInterval(0);
        connect(&guard, &QTimer::timeout, w_, [&] {
            ++ticks;
            if (ticks > kMaxTicks) {
                if (!hung)
                    press(loop_->stop);
                hung = true;
                return;
            }
            if (onTick)
                onTick(ticks);
        });
        guard.start();
        press(button);
        guard.stop();
        return !hung;
    }

    // A run with a good step, stopped after a few passes.
    void runAndStop(const QString& button)
    {
        QVERIFY(pressGuarded(button, [this](int n) {
            if (n == 3)
                press(loop_->stop);
        }));
        QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    }

    // The refusal's text when it is not the window's wrong-data text.
    QString message_;

    void expectOneRefusal()
    {
        QCOMPARE(int(messages_->messages.size()), 1);
        QCOMPARE(messages_->messages[0].text, message_.isEmpty() ? QString::fromUtf8(loop_->message) : message_);
        QCOMPARE(messages_->messages[0].title, QString::fromUtf8(loop_->title));
        messages_->messages.clear();
    }

    QStringList reports() const
    {
        QStringList found;
        for (const char* f : {"Dat/TimeYer_data.txt", "Dat/Param_data.txt"})
            if (QFile::exists(folder_->path() + u'/' + QString::fromLatin1(f)))
                found << QString::fromLatin1(f);
        return found;
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        Main.gamma = 6.67259e-11;
        MassDox0();
        Main.kodBary = 0;
    }
    void cleanup()
    {
        message_.clear();
        endProgram();
    }

    void badStep_data();
    void badStep();
    void refusedMassRatio_data();
    void refusedMassRatio();
    void refusedMassRatioDuringACheck();
    void pictureScaleWithoutAPicture();
    void negativeOneStepGoesBack_data();
    void negativeOneStepGoesBack();
    void goodValueTypedDuringARun_data();
    void goodValueTypedDuringARun();
};

void LoopValuesToolsTest::badStep_data()
{
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("box");      // empty: the box of the loop's step
    QTest::addColumn<QString>("value");
    QTest::addColumn<When>("when");
    QTest::addColumn<QString>("message");  // empty: the window's wrong-data text
    const auto rows = [](const LoopWindow& s, const char* box, const char* v, const char* message) {
        const QString row = QStringLiteral("%1 %2\"%3\" ")
                                .arg(QString::fromUtf8(s.name), box[0] ? QLatin1String(box) + u' ' : QString(),
                                     QString::fromLatin1(v));
        QTest::newRow(qPrintable(row + "before the start")) << s.name << box << v << When::BeforeStart << message;
        QTest::newRow(qPrintable(row + "during a run")) << s.name << box << v << When::DuringRun << message;
        QTest::newRow(qPrintable(row + "before \"Продолжить\"")) << s.name << box << v << When::BeforeContinue
                                                                << message;
        if (s.oneStep) {
            QTest::newRow(qPrintable(row + "one step before a run"))
                << s.name << box << v << When::OneStepBeforeRun << message;
            QTest::newRow(qPrintable(row + "one step after a stop"))
                << s.name << box << v << When::OneStepAfterStop << message;
        }
    };
    for (const LoopWindow& s : kLoops)
        for (const char* v : {"0", "-0", "1e-320", "nan", "", "abc", "1e300"})
            rows(s, "", v, "");
    // The step divisors, the output intervals and the gravity speed of the loops that read them again; the
    // divisor and NC0 are counts from 1, refused with that range.
    const char* const kDivisor = "Задайте правильно делитель шага: целое число от 1 до 32767";
    const char* const kInterval = "Задайте правильно число шагов между выводами: целое число от 1 до 32767";
    const struct {
        const char* loop;
        const char* box;
        std::vector<const char*> values;
        const char* message;
    } others[] = {
        {"Form1", "Text31", {"0", "-1"}, kDivisor},   // the step divisor
        {"Form1", "Text29", {"0", "-1"}, kInterval},  // NC0
        {"Form25", "Text23", {"0", "-1"}, kDivisor},  // the step divisor
        {"Form25", "Text21", {"nan", "abc"}, ""},               // the gravity speed
        {"Form25", "Text21", {"0"}, "Надо задать скорость гравитации отличную от нуля"},
        {"Form25", "Text21", {"-1"}, "Надо задать скорость гравитации больше нуля"},  // the rule: a positive speed
        {"Form20", "Text23", {"0", "-1", "-10", "-32768"}, kDivisor},  // the step divisor
        // The divisor near an equinox or solstice: a number, but not above zero, gets no hint on the comma.
        {"Form16 Dox0+", "Text8", {"0", "-1"},
         "Введите правильно данные\nделитель шага решения (после \"/\") должен быть больше нуля"},
    };
    for (const auto& o : others)
        for (const char* v : o.values)
            rows(WindowOf(QString::fromUtf8(o.loop)), o.box, v, o.message);
}

void LoopValuesToolsTest::badStep()
{
    QFETCH(QString, loop);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(When, when);
    QFETCH(QString, message);
    QVERIFY(open(loop));
    if (box.isEmpty())
        box = QString::fromUtf8(loop_->stepBox);
    message_ = message;
    const QString good = c(box)->text();
    QVERIFY(messages_->messages.empty());

    switch (when) {
    case When::BeforeStart:
        set(box, value);
        QVERIFY2(pressGuarded(loop_->start), "the loop did not end by itself");
        expectOneRefusal();
        QVERIFY2(reports().isEmpty(), qPrintable(reports().join(", ")));  // a refused start writes nothing
        break;
    case When::OneStepBeforeRun:
        set(box, value);
        QVERIFY2(pressGuarded(loop_->oneStep), "the loop did not end by itself");
        expectOneRefusal();
        QVERIFY2(reports().isEmpty(), qPrintable(reports().join(", ")));
        break;
    case When::OneStepAfterStop: {
        runAndStop(loop_->start);
        QVERIFY(messages_->messages.empty());
        const double at = progress();
        set(box, value);
        QVERIFY2(pressGuarded(loop_->oneStep), "the loop did not end by itself");
        expectOneRefusal();
        QCOMPARE(progress(), at);  // no step was made
        // Corrected, the one step is made from where the loop stood.
        set(box, good);
        QVERIFY(pressGuarded(loop_->oneStep));
        QVERIFY(messages_->messages.empty());
        QVERIFY(progress() != at);
        break;
    }
    case When::BeforeContinue: {
        runAndStop(loop_->start);
        const double at = progress();
        set(box, value);
        QVERIFY2(pressGuarded(loop_->cont), "the loop did not end by itself");
        expectOneRefusal();
        QVERIFY(!running());
        QCOMPARE(progress(), at);  // no step was made
        set(box, good);
        runAndStop(loop_->cont);
        QVERIFY(progress() != at);
        break;
    }
    case When::DuringRun: {
        // Typed while the loop runs; the loop reads it at its next reading (its next pass, or the output point
        // where it let the typing through), before it makes another step.
        double typedAt = 0;
        QVERIFY2(pressGuarded(loop_->start,
                              [&](int n) {
                                  if (n != 3)
                                      return;
                                  typedAt = progress();
                                  set(box, value);
                              }),
                 "the loop did not end by itself");
        expectOneRefusal();
        QVERIFY(!running());
        const double at = progress();
        QCOMPARE(at, typedAt);  // stopped at the reading, without the step
        // "Продолжить" once the value is corrected goes on from there.
        set(box, good);
        runAndStop(loop_->cont);
        QVERIFY(messages_->messages.empty());
        QVERIFY(progress() != at);
        break;
    }
    }
    for (QLineEdit* b : w_->findChildren<QLineEdit*>()) {
        const QString t = b->text();
        QVERIFY2(!t.contains("nan", Qt::CaseInsensitive) || b->objectName() == box, qPrintable(b->objectName()));
        QVERIFY2(!t.contains("inf", Qt::CaseInsensitive), qPrintable(b->objectName()));
    }
}

void LoopValuesToolsTest::refusedMassRatio_data()
{
    QTest::addColumn<QString>("ratio");
    QTest::newRow("negative") << "-81,3";
    QTest::newRow("zero") << "0";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("empty") << "";
}

// After "Задать координаты и скорости Луны и Земли" refuses the mass ratio, "Проверить параметры орбиты Луны"
// and "Продолжить" refuse too, each with one message, until a set-up succeeds.
void LoopValuesToolsTest::refusedMassRatio()
{
    QFETCH(QString, ratio);
    QVERIFY(open("Form20"));
    runAndStop("Command1");
    const double at = progress();
    QVERIFY(at > 0);

    Main.X0[11] = 42;  // a refused set-up hands nothing over
    set("Text21", ratio);
    press("Command6");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, QString("Введите правильно данные"));
    messages_->messages.clear();
    QCOMPARE(Main.X0[11], 42.0);

    for (const char* button : {"Command3", "Command1"}) {
        QVERIFY2(pressGuarded(button), "the check did not end by itself");
        expectOneRefusal();
        QCOMPARE(progress(), at);
    }

    set("Text21", "81,300585");
    press("Command6");
    QVERIFY(messages_->messages.empty());
    runAndStop("Command1");
    QVERIFY(messages_->messages.empty());
    QVERIFY(progress() > 0);
}

// A set-up refused while the check runs ends the check at its next output point, with the set-up's one
// message.
void LoopValuesToolsTest::refusedMassRatioDuringACheck()
{
    QVERIFY(open("Form20"));
    QVERIFY2(pressGuarded("Command1",
                          [this](int n) {
                              if (n != 3)
                                  return;
                              set("Text21", "-81,3");
                              press("Command6");
                          }),
             "the check did not end by itself");
    QCOMPARE(int(messages_->messages.size()), 1);
    QCOMPARE(messages_->messages[0].text, QString("Введите правильно данные"));
    QVERIFY(!static_cast<Form20*>(w_)->isRunning());
}

namespace {
int gNanWarnings = 0;
QtMessageHandler gPrevious = nullptr;
void CountNanWarnings(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (type == QtWarningMsg && msg.contains("NaN"))
        ++gNanWarnings;
    if (gPrevious)
        gPrevious(type, context, msg);
}
}  // namespace

// The ellipse comparison with a picture scale that would put the points of the picture beyond any number:
// refused with the wrong-data message before drawing; nothing that is not a number reaches the painter.
void LoopValuesToolsTest::pictureScaleWithoutAPicture()
{
    QVERIFY(open("Form14"));
    gNanWarnings = 0;
    gPrevious = qInstallMessageHandler(CountNanWarnings);
    for (const char* mx : {"1e-320", "-1e-320", "1e-306"}) {
        set("Text5", mx);
        QVERIFY2(pressGuarded("Command1"), "the loop did not end by itself");
        expectOneRefusal();
        QCOMPARE(c("Text17")->text(), QString("Text17"));
    }
    // Drawn directly, numbers that are not finite are left out.
    auto* picture = findByName<PictureBox>(w_, "Picture1");
    QVERIFY(picture);
    const QImage before = picture->image();
    const double nan = std::nan(""), inf = INFINITY;
    picture->Circle(0, 0, nan, RGB(255, 0, 0));
    picture->Circle(inf, 0, 1, RGB(255, 0, 0));
    picture->Ellipse(0, 0, 1, nan, RGB(255, 0, 0));
    picture->Line(0, 0, inf, 1, RGB(255, 0, 0));
    picture->Line(0, 0, 1e308, 1e308, RGB(255, 0, 0));
    picture->PSet(nan, 0, RGB(255, 0, 0));
    QCOMPARE(picture->image(), before);
    qInstallMessageHandler(gPrevious);
    QCOMPARE(gNanWarnings, 0);
}

void LoopValuesToolsTest::negativeOneStepGoesBack_data()
{
    QTest::addColumn<QString>("loop");
    QTest::newRow("Form16") << "Form16 Dox0+";
    QTest::newRow("Form14") << "Form14";
    QTest::newRow("Form11") << "Form11";
}

// A negative step is a step back in time: the one-step buttons make it, before a run and after one.
void LoopValuesToolsTest::negativeOneStepGoesBack()
{
    QFETCH(QString, loop);
    QVERIFY(open(loop));
    set(loop_->stepBox, "-1");
    QVERIFY(pressGuarded(loop_->oneStep));
    QVERIFY(messages_->messages.empty());
    const double first = progress();
    QVERIFY(pressGuarded(loop_->oneStep));
    QVERIFY(messages_->messages.empty());
    if (loop == "Form14") {
        QCOMPARE(first, -1.0);
        QCOMPARE(progress(), -2.0);
    } else if (loop == "Form11") {
        QCOMPARE(progress(), first - 1);  // Main.JD of the step's "Найти параметры"
    } else {
        QCOMPARE(progress(), 2.0);
        QVERIFY(std::fabs(static_cast<Form16*>(w_)->loop.clock.jd - (2453823.9 - 2)) < 1e-7);
    }
}

void LoopValuesToolsTest::goodValueTypedDuringARun_data()
{
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("box");  // empty: the box of the loop's step
    QTest::addColumn<QString>("value");
    QTest::newRow("Form1 orbit check, 1800 s") << "Form1" << "" << "1800";
    QTest::newRow("Form25 two-body bench, 30 s") << "Form25" << "" << "30";
    QTest::newRow("Form20 Moon check, 720 s") << "Form20" << "" << "720";
    QTest::newRow("Form1 orbit check, NC0 7") << "Form1" << "Text29" << "7";
    QTest::newRow("Form25 two-body bench, gravity speed 2") << "Form25" << "Text21" << "2";
}

// A good step, output interval or gravity speed typed while the loop runs is the one it goes on with, from its
// next output point (the step, NC0) or its next step (the speed), without "Остановить" and "Продолжить": the
// run's value is the typed one, and the run ran on with it.
void LoopValuesToolsTest::goodValueTypedDuringARun()
{
    QFETCH(QString, loop);
    QFETCH(QString, box);
    QFETCH(QString, value);
    QVERIFY(open(loop));
    if (box.isEmpty())
        box = QString::fromUtf8(loop_->stepBox);
    const auto runs = [&] {
        if (box == "Text29")
            return double(static_cast<Form1*>(w_)->orbitCheck().NC0);
        if (box == "Text21")
            return static_cast<Form25*>(w_)->run().Vgr / Main.Vsv;
        if (loop == "Form1")
            return static_cast<Form1*>(w_)->orbitCheck().dT0;
        if (loop == "Form25")
            return static_cast<Form25*>(w_)->run().dT0;
        return static_cast<Form20*>(w_)->check().dT0;
    };
    double typedAt = 0, after = 0;
    QVERIFY(pressGuarded(loop_->start, [&](int n) {
        if (n == 3) {
            typedAt = progress();
            set(box, value);
        } else if (n == 6) {
            after = runs();
            press(loop_->stop);
        }
    }));
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    QCOMPARE(after, value.toDouble());
    QVERIFY(progress() > typedAt);
}

QTEST_MAIN(LoopValuesToolsTest)
#include "loop_values_tools_test.moc"
