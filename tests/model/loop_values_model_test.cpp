// The values a stepping loop is made from, typed as a user types them: before the start, during a run (then
// read where the loop reads them next) and before "Продолжить" or a single interval, in the model run, the
// orbit check, the two-body bench and the pair test. Every value that cannot work ends in exactly one
// message with the window's wrong-data text, the loop ends by itself without a step made with it, and no
// run file is left with a header alone. A watchdog presses the window's stop button after a bounded number
// of passes of the event loop and fails the row, so that a loop that spins cannot hang the test.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/Form7.h"
#include "gravity_benches/pair_test.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/run_files.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "tests/model/initial_state.h"
#include "tests/support/window_test.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr int kMaxPasses = 60;  // passes of the event loop after which a loop counts as spinning

const QString kModelWrong = QStringLiteral("Задайте правильно данные | Orvane7");
const QString kCheckWrong = QStringLiteral("Задайте правильно данные | Orvane7m");
const QString kBenchWrong = QStringLiteral("Задайте правильно данные | Orvane7mm");
const QString kBenchSetUpWrong = QStringLiteral("Введите правильно данные | Orvane7mm");
// The step divisor is a count from 1: a refusal states that range.
const QString kDivisor = QStringLiteral("Задайте правильно делитель шага: целое число от 1 до 32767");

// The values no step of any of these loops can be made from.
const char* const kNoStep[] = {"0", "-0", "1e-320", "nan", "", "abc"};

void Type(QLineEdit* box, const QString& t)
{
    box->clear();
    typeText(box, t);
}

QStringList XyzFiles()
{
    return QDir(ProgramPath(QStringLiteral("Dat"))).entryList({QStringLiteral("Orvane*XYZ*.txt")}, QDir::Files);
}

}  // namespace

class LoopValuesModelTest : public WindowTest {
    Q_OBJECT

    // `act` enters a loop; `atPass` is called at every pass of the event loop from then on. True when the
    // loop ended by itself; else `stop` was pressed after kMaxPasses passes.
    bool endsByItself(QPushButton* stop, const std::function<void()>& act,
                      const std::function<void(int)>& atPass = {})
    {
        int passes = 0;
        bool spun = false;
        QTimer t;
        t.setInterval(0);
        connect(&t, &QTimer::timeout, this, [&] {
            ++passes;
            if (atPass) atPass(passes);
            if (passes == kMaxPasses) {
                spun = true;
                stop->click();
            }
        });
        t.start();
        act();
        t.stop();
        return !spun;
    }
    // A run of `act` stopped with `stop` at the second pass of the event loop.
    void runBriefly(QPushButton* stop, const std::function<void()>& act)
    {
        QVERIFY(endsByItself(stop, act, [stop](int pass) {
            if (pass == 2) stop->click();
        }));
    }
    QStringList texts() const { return messages_->texts(); }

    Form2* openModel()
    {
        QTest::mouseClick(forms.get<Form1>().Command1, Qt::LeftButton);  // "К моделированию"
        Form2* f = &forms.get<Form2>();
        f->Text37->setText(QStringLiteral("10"));  // an output every ten steps
        f->Check14->setChecked(false);
        f->Check2->setChecked(true);               // the coordinate file
        return f;
    }
    Form25* openBench()
    {
        Main.gamma = 6.67259e-11;
        MassDox0();
        Main.mSol = Main.mPl[0];
        QTest::mouseClick(forms.get<Form1>().Command27, Qt::LeftButton);
        Form25* f = &forms.get<Form25>();
        f->Text36->setText(QStringLiteral("100"));
        return f;
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        LoadInitialState();
    }
    void cleanup()
    {
        Main.kodStop = 1;
        endProgram();
    }

    void modelRun_data();
    void modelRun();
    void orbitCheck_data();
    void orbitCheck();
    void twoBodyBench_data();
    void twoBodyBench();
    void twoBodyRefusedSetUp_data();
    void twoBodyRefusedSetUp();
    void pairTestRefusedSetUp_data();
    void pairTestRefusedSetUp();
};

// Rows: the box, the value, and when it is typed: "start" before "Начать", "run" during the run (read at the
// next output interval), "continue" while the run is stopped (read by "Продолжить" and by "NC0 шагов").
void LoopValuesModelTest::modelRun_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("when");
    QStringList steps;
    for (const char* v : kNoStep) steps << QString::fromLatin1(v);
    steps << QStringLiteral("-1") << QStringLiteral("1e300");
    for (const QString& when : {QStringLiteral("start"), QStringLiteral("run"), QStringLiteral("continue")}) {
        for (const QString& v : steps)
            QTest::addRow("Text38 %s %s", qPrintable(when), qPrintable(v)) << "Text38" << v << when;
        for (const char* v : {"0", "-1", "abc", ""})
            QTest::addRow("Text39 %s %s", qPrintable(when), v) << "Text39" << QString::fromLatin1(v) << when;
    }
    // A base step that moves the date while its fine part, 1e-6 s, does not.
    QTest::addRow("fine step lost at start") << "Text38" << "1e-3" << "start";
    QTest::addRow("fine step lost during a run") << "Text38" << "1e-3" << "run";
}

void LoopValuesModelTest::modelRun()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, when);
    Form2* f = openModel();
    QLineEdit* typed = box == "Text38" ? f->Text38 : f->Text39;
    const QString wrong = box == "Text38" ? kModelWrong : kDivisor + QStringLiteral(" | Orvane7");
    const QString good = typed->text();
    QVERIFY(XyzFiles().isEmpty());

    if (when == "start") {
        Type(typed, value);
        QVERIFY2(endsByItself(f->Command4, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); }),
                 "the run spun with the step typed");
        QCOMPARE(texts(), QStringList{wrong});
        QVERIFY2(XyzFiles().isEmpty(), "a refused start left a file");  // no header without records
        return;
    }

    double tmod = 0;
    if (when == "run") {
        QVERIFY2(endsByItself(f->Command4, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); },
                              [&](int pass) {
                                  if (pass == 2) Type(typed, value);
                              }),
                 "the run went on with the value typed during it");
        QCOMPARE(texts(), QStringList{wrong});
        tmod = Main.Tmod;
        QVERIFY(tmod > 0);
    } else {
        runBriefly(f->Command4, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); });
        QVERIFY(texts().isEmpty());
        tmod = Main.Tmod;
        Type(typed, value);
        for (QPushButton* go : {f->Command5, f->Command2})  // "Продолжить", "NC0 шагов"
            QVERIFY(endsByItself(f->Command4, [go] { QTest::mouseClick(go, Qt::LeftButton); }));
        QCOMPARE(texts(), (QStringList{wrong, wrong}));
        QCOMPARE(Main.Tmod, tmod);  // no step was made
    }
    QVERIFY(!Form2::runActive());

    // The coordinate file holds its header and whole records.
    const QStringList files = XyzFiles();
    QCOMPARE(files.size(), 1);
    QFile file(ProgramPath(QStringLiteral("Dat/") + files.front()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith('\n'));
    QVERIFY2(qsizetype(bytes.count('\n')) > qsizetype(XyzHeaderLines("").size()), "a header without records");

    // Corrected, the run goes on from where it stopped.
    const int told = int(texts().size());
    Type(typed, good);
    runBriefly(f->Command4, [f] { QTest::mouseClick(f->Command5, Qt::LeftButton); });
    QCOMPARE(int(texts().size()), told);
    QVERIFY(Main.Tmod > tmod);
}

// Rows: the value of the step ("Шаг решения уравнений, с") or of its divisor, and when it is typed: before
// the check, or during it (read at its next output, then by "Продолжить " and by "сделать NC0 шагов").
void LoopValuesModelTest::orbitCheck_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("atStart");
    QStringList steps;
    for (const char* v : kNoStep) steps << QString::fromLatin1(v);
    steps << QStringLiteral("1e300");
    for (const bool atStart : {true, false}) {
        const char* when = atStart ? "start" : "run";
        for (const QString& v : steps) QTest::addRow("Text30 %s %s", when, qPrintable(v)) << "Text30" << v << atStart;
        for (const char* v : {"0", "-1", "abc"})
            QTest::addRow("Text31 %s %s", when, v) << "Text31" << QString::fromLatin1(v) << atStart;
    }
}

void LoopValuesModelTest::orbitCheck()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(bool, atStart);
    Form1& f = forms.get<Form1>();
    QLineEdit* typed = box == "Text30" ? f.Text30 : f.Text31;
    const QString wrong = box == "Text30" ? kCheckWrong : kDivisor + QStringLiteral(" | Orvane7m");
    const QString good = typed->text();
    f.Text29->setText(QStringLiteral("100"));
    if (atStart) {
        Type(typed, value);
        QVERIFY2(endsByItself(f.Command5, [&f] { QTest::mouseClick(f.Command13, Qt::LeftButton); }),
                 "the check spun with the step typed");
        QCOMPARE(texts(), QStringList{wrong});
        return;
    }
    // Typed during the check: the check reads it at its next output and ends there with the message;
    // "Продолжить " and "сделать NC0 шагов" read it and refuse it as well.
    QVERIFY2(endsByItself(f.Command5, [&f] { QTest::mouseClick(f.Command13, Qt::LeftButton); },
                          [&](int pass) {
                              if (pass == 2) Type(typed, value);
                          }),
             "the check went on with the value typed during it");
    QCOMPARE(texts(), QStringList{wrong});
    const double tmod = f.orbitCheck().Tmod;
    QVERIFY(tmod > 0);
    for (QPushButton* go : {f.Command6, f.Command7})
        QVERIFY(endsByItself(f.Command5, [go] { QTest::mouseClick(go, Qt::LeftButton); }));
    QCOMPARE(texts(), (QStringList{wrong, wrong, wrong}));
    QCOMPARE(f.orbitCheck().Tmod, tmod);

    Type(typed, good);
    runBriefly(f.Command5, [&f] { QTest::mouseClick(f.Command6, Qt::LeftButton); });
    QCOMPARE(texts().size(), 3);
    QVERIFY(f.orbitCheck().Tmod > tmod);
}

void LoopValuesModelTest::twoBodyBench_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("atStart");
    for (const bool atStart : {true, false}) {
        const char* when = atStart ? "start" : "run";
        for (const char* v : kNoStep)
            QTest::addRow("Text22 %s %s", when, v) << "Text22" << QString::fromLatin1(v) << atStart;
        for (const char* v : {"0", "-1", "abc"})
            QTest::addRow("Text23 %s %s", when, v) << "Text23" << QString::fromLatin1(v) << atStart;
    }
}

// The step ("с шагом, сек", also the pulse period) and its divisor: before the start, or during the run
// (read at its next output point, then by "Продолжить").
void LoopValuesModelTest::twoBodyBench()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(bool, atStart);
    Form25* f = openBench();
    QLineEdit* typed = box == "Text22" ? f->Text22 : f->Text23;
    const QString wrong = box == "Text22" ? kBenchWrong : kDivisor + QStringLiteral(" | Orvane7mm");
    const QString good = typed->text();
    QTest::mouseClick(f->Command6, Qt::LeftButton);  // "Задать координаты и скорости"
    QVERIFY(texts().isEmpty());
    if (atStart) {
        Type(typed, value);
        QVERIFY2(endsByItself(f->Command2, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); }),
                 "the bench spun with the step typed");
        QCOMPARE(texts(), QStringList{wrong});
        return;
    }
    QVERIFY2(endsByItself(f->Command2, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); },
                          [&](int pass) {
                              if (pass == 2) Type(typed, value);
                          }),
             "the bench went on with the value typed during it");
    QCOMPARE(texts(), QStringList{wrong});
    const double tmod = f->run().Tmod;
    QVERIFY(tmod > 0);
    QVERIFY(endsByItself(f->Command2, [f] { QTest::mouseClick(f->Command3, Qt::LeftButton); }));
    QCOMPARE(texts(), (QStringList{wrong, wrong}));
    QCOMPARE(f->run().Tmod, tmod);

    Type(typed, good);
    runBriefly(f->Command2, [f] { QTest::mouseClick(f->Command3, Qt::LeftButton); });
    QCOMPARE(texts().size(), 2);
    QVERIFY(f->run().Tmod > tmod);
}

// A refused "Задать координаты и скорости" (a negative mass, the eccentricity of no ellipse, a radius that
// is not positive): neither a start nor "Продолжить" runs on the set-up before it, until one succeeds.
void LoopValuesModelTest::twoBodyRefusedSetUp_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::newRow("m1 negative") << "Text4" << "-3,694E-8";
    QTest::newRow("m2 negative") << "Text5" << "-1";
    QTest::newRow("m2 zero") << "Text5" << "0";
    QTest::newRow("eccentricity 1,5") << "Text7" << "1,5";
    QTest::newRow("radius zero") << "Text10" << "0";
    QTest::newRow("radius negative") << "Text10" << "-200";
    QTest::newRow("radius not a number") << "Text10" << "abc";
}

void LoopValuesModelTest::twoBodyRefusedSetUp()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    Form25* f = openBench();
    QLineEdit* typed = findByName<QLineEdit>(f, box);
    QVERIFY(typed);
    const QString good = typed->text();
    QTest::mouseClick(f->Command6, Qt::LeftButton);
    runBriefly(f->Command2, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); });
    QVERIFY(texts().isEmpty());
    const double tmod = f->run().Tmod;
    const double m1 = Main.mPl[11], m2 = Main.mPl[13];

    Type(typed, value);
    QTest::mouseClick(f->Command6, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{kBenchSetUpWrong});
    QCOMPARE(Main.mPl[11], m1);  // nothing of the refused set-up is stored
    QCOMPARE(Main.mPl[13], m2);
    for (QPushButton* go : {f->Command3, f->Command1})
        QVERIFY(endsByItself(f->Command2, [go] { QTest::mouseClick(go, Qt::LeftButton); }));
    QCOMPARE(texts(), (QStringList{kBenchSetUpWrong, kBenchWrong, kBenchWrong}));
    QCOMPARE(f->run().Tmod, tmod);

    Type(typed, good);
    QTest::mouseClick(f->Command6, Qt::LeftButton);
    runBriefly(f->Command2, [f] { QTest::mouseClick(f->Command1, Qt::LeftButton); });
    QCOMPARE(texts().size(), 3);
}

// A refused "Задать положение 2-х планет" (kPgr1 or the gravity speed not a number, a gravity speed that is
// not positive): "Сделать 1 итерацию" refuses too, with the set-up's message, until a set-up succeeds.
void LoopValuesModelTest::pairTestRefusedSetUp_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");  // empty: the bench's wrong-data message
    const QString speed = QStringLiteral("Надо задать скорость гравитации отличную от нуля");
    QTest::newRow("kPgr1 not a number") << "Text40" << "abc" << "";
    QTest::newRow("kPgr1 empty") << "Text40" << "" << "";
    QTest::newRow("Vgr negative") << "Text6" << "-1" << QStringLiteral("Надо задать скорость гравитации больше нуля");
    QTest::newRow("Vgr zero") << "Text6" << "0" << speed;
    QTest::newRow("Vgr not a number") << "Text6" << "nan" << "Введите правильно данные";
}

void LoopValuesModelTest::pairTestRefusedSetUp()
{
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QTest::mouseClick(forms.get<Form1>().Command1, Qt::LeftButton);
    QTest::mouseClick(forms.get<Form2>().Command7, Qt::LeftButton);
    Form7* f = &forms.get<Form7>();
    f->Check4->setChecked(false);
    QLineEdit* typed = findByName<QLineEdit>(f, box);
    QVERIFY(typed);
    const QString good = typed->text();
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    QVERIFY(texts().isEmpty());
    const double vgr = Main.Vgr, k1 = Main.kPgr1;

    const QString wrong = (message.isEmpty() ? QString::fromUtf8(kPairFailText) : message) + " | " +
                          QString::fromUtf8(kPairTitle);
    Type(typed, value);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{wrong});
    QCOMPARE(Main.Vgr, vgr);  // nothing of the refused set-up is stored
    QCOMPARE(Main.kPgr1, k1);
    const QString iterations = f->Text10->text();
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    QCOMPARE(texts(), (QStringList{wrong, wrong}));
    QCOMPARE(f->Text10->text(), iterations);

    Type(typed, good);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    QCOMPARE(texts().size(), 2);
}

QTEST_MAIN(LoopValuesModelTest)
#include "loop_values_model_test.moc"
