// A model run stopped with "Остановить" belongs to the modelling window until it is continued: whatever the
// user does meanwhile in the other windows, "Продолжить" (or "NC0 шагов" and then "Продолжить") takes the
// run to its end as if it had never stopped: the same orbit-measurement file, the same final state, the
// same count of revolutions. Each row below is one thing a user can do in another window while the run is
// stopped; all rows are held against one run made straight through at the start.
//
// And a run is a run of its settings alone: the same run made twice in one program gives bit-identical
// results, also with a retardation that carries accelerations from step to step and with another kind of
// run between the two.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "experiments/Form13.h"
#include "experiments/Form15.h"
#include "experiments/Form18.h"
#include "experiments/Form19.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "model/Form23.h"
#include "model/run_state.h"
#include "observations/Form10.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "tests/model/form2_window.h"
#include "tests/support/record_texts.h"
#include "tests/support/stand_in_reduction.h"
#include "tests/support/stand_in_tables.h"
#include "tests/support/window_test.h"
#include "tools/Form11.h"
#include "tools/Form12.h"
#include "tools/Form20.h"
#include "tools/Form24.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kOrbitFile = QStringLiteral("Plan0/Txt1/Orvane1Ras1.txt");

// What a model run leaves behind.
struct RunResult {
    QStringList records;  // the orbit-measurement file
    std::array<double, 70> yint{};
    double jd = 0;
    int32_t god = 0;
    int32_t nobor = 0;
};

RunResult Taken()
{
    RunResult r;
    r.records = FileRecords(kOrbitFile);
    r.yint = Main.Yint;
    r.jd = Main.JD;
    r.god = Main.God;
    r.nobor = Stat.Nobor;
    return r;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QString Full(double v) { return QString::number(v, 'g', 17); }

// Where `got` differs from `want`, one finding per line; empty when they agree bit for bit.
QString Differences(const RunResult& want, const RunResult& got)
{
    QStringList d;
    if (got.records != want.records) {
        qsizetype i = 0;
        while (i < got.records.size() && i < want.records.size() && got.records[i] == want.records[i])
            ++i;
        d << QStringLiteral("orbit file: %1 records instead of %2, first difference at record %3: \"%4\" instead of \"%5\"")
                 .arg(got.records.size())
                 .arg(want.records.size())
                 .arg(i + 1)
                 .arg(i < got.records.size() ? got.records[i] : QStringLiteral("(none)"))
                 .arg(i < want.records.size() ? want.records[i] : QStringLiteral("(none)"));
    }
    for (std::size_t k = 0; k < want.yint.size(); ++k)
        if (!SameBits(got.yint[k], want.yint[k])) {
            d << QStringLiteral("Yint(%1) = %2 instead of %3").arg(k).arg(Full(got.yint[k]), Full(want.yint[k]));
            break;
        }
    if (!SameBits(got.jd, want.jd))
        d << QStringLiteral("JD = %1 instead of %2").arg(Full(got.jd), Full(want.jd));
    if (got.god != want.god)
        d << QStringLiteral("God = %1 instead of %2").arg(got.god).arg(want.god);
    if (got.nobor != want.nobor)
        d << QStringLiteral("Nobor = %1 instead of %2").arg(got.nobor).arg(want.nobor);
    return d.join(u'\n');
}

// The DE405 files of the program's folder as the build lays it out (scripts/setup-jpl.sh): the years of the
// rows' dates (1969, 2000, 2006).
QString de405Folder()
{
    const QString program = QStringLiteral(ORVANE_PROGRAM_DIR "/JPL");
    for (const char* f : {"header.405", "ascp1960.405", "ascp2000.405"})
        if (!QFile::exists(program + u'/' + QLatin1String(f)))
            return QString();
    return program;
}

// A model run's orbit-measurement file of four records from 1.5 January 2000, as an earlier run left it:
// its items in 14-column zones.
QByteArray EarlierRunFile()
{
    QByteArray bytes = "h1\r\nh2\r\nh3\r\nh4\r\n" + ZonedLine({4, 245154500});
    for (long long i = 1; i <= 4; ++i)
        bytes += ZonedLine({i, (i - 1) * 4400, 7714163773 + 100 * i, 4856902173, 701588238, 20559243, 5791740664,
                            260866940752});
    return bytes;
}

using Action = std::function<void()>;

}  // namespace

Q_DECLARE_METATYPE(Action)

class PausedRunTest : public Form2Window {
    Q_OBJECT

    // The run every row makes: Mercury measured from 1801 to the end of 1802 with a finite speed of gravity,
    // a step of four hours, output every 100 steps, the orbit file written.
    void setUpRun()
    {
        control<QCheckBox>("Check20")->setChecked(true);
        control<QCheckBox>("Check13")->setChecked(true);  // "Vgr=Vsv *"
        control<QLineEdit>("Text40")->setText("1802");
        control<QLineEdit>("Text38")->setText("14400");
        control<QLineEdit>("Text37")->setText("100");
        control<QLineEdit>("Text39")->setText("100");
    }
    // The run to its end with "Начать", checked to have ended by itself.
    void runThrough()
    {
        click("Command1");
        QCOMPARE(Main.God, 1803);
        QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    }
    // A window of the program opened by a button of another, as a user opens it.
    template <typename W>
    W& openBy(QWidget* from, const char* button)
    {
        QTest::mouseClick(findByName<QPushButton>(from, QLatin1String(button)), Qt::LeftButton);
        [] { QVERIFY(forms.isLoaded<W>()); }();
        return forms.get<W>();
    }
    Form1& startup() { return forms.get<Form1>(); }
    void type(QWidget* form, const QString& name, const QString& text)
    {
        QLineEdit* box = findByName<QLineEdit>(form, name);
        QVERIFY2(box, qPrintable(name));
        box->setText(text);
    }
    // The messages an action showed, in order (then forgotten).
    QStringList shown()
    {
        QStringList t;
        for (const auto& m : messages_->messages)
            t << m.text;
        messages_->messages.clear();
        return t;
    }
    // The statistics window: the orbit file of experiment 1 of `plan` loaded, one point per group, and fitted.
    void loadAndFit(const char* plan)
    {
        Form6& stats = openBy<Form6>(f_, "Command3");  // "К статистике"
        type(&stats, "Text28", QLatin1String(plan));
        type(&stats, "Text4", "1");
        press(&stats, "Command6");  // "Загрузить данные полученные"
        QCOMPARE(stats.kodSample, int16_t(4));
        press(&stats, "Command9");  // "Аппроксимировать данные выборки"
    }
    bool useDe405()
    {
        const QString jpl = de405Folder();
        if (jpl.isEmpty())
            return false;
        SetJplFolder(std::filesystem::path(QFile::encodeName(jpl).toStdString()));
        return true;
    }

    static std::optional<RunResult> straight_;
    StandInTables sheet_;
    StandInEpochs table_;

private slots:
    void initTestCase()
    {
        openWindow();
        setUpRun();
        runThrough();
        straight_ = Taken();
        endProgram();
        QVERIFY2(straight_->records.size() >= 10, qPrintable(QString::number(straight_->records.size())));
        QVERIFY(straight_->nobor > 0);
    }
    void init()
    {
        openWindow();
        setUpRun();
    }
    void cleanup() { endProgram(); }

    void stoppedRunGoesOnAsIfUninterrupted_data();
    void stoppedRunGoesOnAsIfUninterrupted();
    void dx2RunRepeatsBitForBit_data();
    void dx2RunRepeatsBitForBit();
    void ownSettingsReachTheStoppedRun();
    void ownSettingsWriteOnlySettingsIntoTheRun();
    void storedHistoryChosenWhilePausedIsWhatRuns();

private:
    void applyInteraction(const QStringList& options);
};

std::optional<RunResult> PausedRunTest::straight_;

void PausedRunTest::stoppedRunGoesOnAsIfUninterrupted_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("messages");  // what the action itself shows
    QTest::addColumn<bool>("de405");           // the action reads the DE405 files
    QTest::addColumn<bool>("stepFirst");       // "NC0 шагов" before "Продолжить"

    QTest::newRow("nothing") << Action([] {}) << QStringList() << false << false;
    QTest::newRow("nothing, NC0 шагов first") << Action([] {}) << QStringList() << false << true;

    // The sky simulator with the ephemeris "JPL2" for 29,4 March 2006, started and stopped.
    const Action sky = [this] {
        Form16& f = openBy<Form16>(&startup(), "Command19");  // "ET-UT*"
        press(&f, "Option9(3)");  // "JPL2"
        clickAt(5, findByName<QPushButton>(&f, "Command4"));  // "Остановить"
        press(&f, "Command1");  // "Начать"
        QVERIFY(f.loop.clock.steps > 0);
    };
    QTest::newRow("Form16 JPL2 started and stopped") << sky << QStringList() << true << false;
    QTest::newRow("Form16 JPL2, NC0 шагов first") << sky << QStringList() << true << true;

    // The plan on observations, opened with the reduction window: its parameters loaded from the template
    // (dated by the reduction window: 1900 to 1920) ...
    QTest::newRow("Form13 template loaded") << Action([this] {
        Form10& reduction = openBy<Form10>(&startup(), "Command20");  // "К наблюдениям"
        Form13& plan = openBy<Form13>(&reduction, "Command9");        // "План *"
        press(&plan, "Option2");   // "шаблона"
        press(&plan, "Command1");  // "Загрузить параметры плана из"
    }) << QStringList() << false << false;
    // ... and from a file, with no data source chosen: refused.
    QTest::newRow("Form13 file load refused") << Action([this] {
        Form10& reduction = openBy<Form10>(&startup(), "Command20");
        Form13& plan = openBy<Form13>(&reduction, "Command9");
        press(&plan, "Option1");  // "файла"
        press(&plan, "Command1");
    }) << QStringList{"Выберете источник данных"} << false << false;

    // A reduction run of a table from 1900 to 1901 every 30 days, its window and plan window loaded.
    QTest::newRow("Form10 reduction run") << Action([this] {
        Form10& reduction = openBy<Form10>(&startup(), "Command20");
        reduction.setTableEngine(&sheet_);
        press(&reduction, "Option4(10)");  // "Wing"
        reduction.setSource(&table_);
        const std::pair<const char*, const char*> settings[] = {{"Text1", "4"}, {"Text4", "1900"}, {"Text3", "1"},
                                                                {"Text2", "1,5"}, {"Text65", "1901"}, {"Text18", "30"}};
        for (const auto& [box, t] : settings)
            type(&reduction, box, QString::fromUtf8(t));
        findByName<QCheckBox>(&reduction, "Check4")->setChecked(true);  // "без анимации"
        press(&reduction, "Command1");  // "Начать"
        QVERIFY(table_.epochs.size() > 10);
    }) << QStringList() << false << false;

    // The statistics window: the stopped run's file loaded and fitted.
    QTest::newRow("Form6 load and fit") << Action([this] { loadAndFit("0"); }) << QStringList() << false << true;
    QTest::newRow("Form6 an earlier run's file loaded and fitted") << Action([this] {
        QFile earlier(ProgramPath(QStringLiteral("Plan1/Txt1/Orvane1Ras1.txt")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(EarlierRunFile());
        earlier.close();
        loadAndFit("1");
    }) << QStringList() << false << false;

    // The optimisation window: a plan made, its levels saved and loaded, the test criterion, the
    // regression, the optimum and the sections.
    QTest::newRow("Form15 plan, levels, test criterion, regression, optimum") << Action([this] {
        Form15& opt = openBy<Form15>(f_, "Command10");  // "К плану"
        press(&opt, "Command5");    // "1-Создать план"
        press(&opt, "Command12");   // "Сохранить"
        press(&opt, "Command14");   // "2-Загрузить параметры плана №"
        press(&opt, "Option5");     // "теста"
        press(&opt, "Option18");    // "Y"
        press(&opt, "Command10");   // "4-2- Рассчитать критерий оптимизации по данным"
        press(&opt, "Command1");    // "5- Найти коэффициенты уравнения регрессии"
        press(&opt, "Command7");    // "6- Оптимизировать параметры"
        press(&opt, "Command13");   // "8- Построить графики"
    }) << QStringList() << false << false;
    // The plan workbench: a plan, its standard test series, the regression, the optimum, the graphs.
    QTest::newRow("Form18 plan and test series") << Action([this] {
        Form18& bench = openBy<Form18>(&startup(), "Command21");  // "Планы*"
        press(&bench, "Command14");  // "Создать план"
        press(&bench, "Command4");   // "Выполнить эксперименты и рассчитать критерий"
        press(&bench, "Command1");
        press(&bench, "Command5");
        press(&bench, "Command13");
        press(&bench, "Command9");
    }) << QStringList() << false << false;
    // The weights window: the weights of plan 1 loaded and saved.
    QTest::newRow("Form19 weights loaded and saved") << Action([this] {
        Form15& opt = openBy<Form15>(f_, "Command10");
        press(&opt, "Command12");  // the levels file of plan 1 saved
        Form19& weights = openBy<Form19>(&opt, "Command6");
        press(&weights, "Command4");  // "Загрузить  весовые коэффициенты"
        press(&weights, "Command5");  // "Сохранить"
    }) << QStringList() << false << false;

    // The startup window: the default set loaded again, and the set "JPL2" for 1,5 January 2000.
    QTest::newRow("Form1 default set loaded") << Action([this] {
        press(&startup(), "Command3");  // "Загрузить параметры на"
    }) << QStringList() << false << true;
    QTest::newRow("Form1 JPL2 loaded") << Action([this] {
        type(&startup(), "Text34", "2000");
        type(&startup(), "Text33", "1");
        type(&startup(), "Text32", "1,5");
        press(&startup(), "Option9");   // "параметры и данные JPL2 (J2000)"
        press(&startup(), "Command3");
    }) << QStringList() << true << false;

    // The tools.
    QTest::newRow("Form24 DE405 state of Mars") << Action([this] {
        Form24& jpl = openBy<Form24>(&startup(), "Command26");  // "JPL (DE405)*"
        type(&jpl, "Text11", "4");
        press(&jpl, "Command1");
    }) << QStringList() << true << false;
    QTest::newRow("Form11 aberration of Mars, a sweep stopped") << Action([this] {
        Form11& ab = openBy<Form11>(&startup(), "Command24");  // "Аберрация*"
        for (int i = 0; i <= 10; ++i)
            if (i != 3)
                findByName<QCheckBox>(&ab, QStringLiteral("Check1(%1)").arg(i))->setChecked(i == 4);
        press(&ab, "Command1");  // "Найти параметры Земли и объекта наблюдения"
        press(&ab, "Command3");  // one iteration
        press(&ab, "Option4");   // "развертка"
        clickAt(5, findByName<QPushButton>(&ab, "Command6"));  // "Stop"
        press(&ab, "Command5");  // "С шагом"
    }) << QStringList() << false << false;
    QTest::newRow("Form12 coordinates converted") << Action([this] {
        Form12& co = openBy<Form12>(&startup(), "Command22");  // "Координаты*"
        press(&co, "Command6");  // "Задать координаты"
        press(&co, "Command7");  // "Преобразовать координаты"
        press(&co, "Command1");  // "Показать преобразованные координаты в окошках исходных данных"
    }) << QStringList() << false << false;
    QTest::newRow("Form20 Moon orbit check stopped") << Action([this] {
        Form20& moon = openBy<Form20>(&startup(), "Command25");  // "Bary - Geo*"
        press(&moon, "Command6");  // "Задать координаты и скорости Луны и Земли"
        clickAt(5, findByName<QPushButton>(&moon, "Command2"));  // "Остановить"
        press(&moon, "Command1");  // "Проверить параметры орбиты Луны"
    }) << QStringList() << false << false;
}

void PausedRunTest::stoppedRunGoesOnAsIfUninterrupted()
{
    QFETCH(Action, action);
    QFETCH(QStringList, messages);
    QFETCH(bool, de405);
    QFETCH(bool, stepFirst);
    QVERIFY(straight_);
    if (de405 && !useDe405())
        QSKIP("no DE405 files in the program folder (scripts/setup-jpl.sh)");

    // Stopped a third of the way, once the orbit file holds four of its twelve records.
    QTimer stop;
    stop.setInterval(0);
    connect(&stop, &QTimer::timeout, f_, [&] {
        if (FileRecords(kOrbitFile).size() >= 4) {
            stop.stop();
            click("Command4");  // "Остановить"
        }
    });
    stop.start();
    click("Command1");
    stop.stop();
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(Main.God < 1803);
    const QStringList before = FileRecords(kOrbitFile);
    QVERIFY(before.size() < straight_->records.size());
    QCOMPARE(before, straight_->records.mid(0, before.size()));
    const double pausedJd = Main.JD;

    action();
    if (QTest::currentTestFailed())
        return;
    const QStringList got = shown();
    QVERIFY2(got == messages, qPrintable(QStringLiteral("messages: ") + got.join(QStringLiteral(" / "))));

    // Back in the modelling window.
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_));
    if (stepFirst) {
        click("Command2");  // "NC0 шагов": one output interval, then stopped again
        QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
        QCOMPARE(Main.kodStop, int16_t(1));
        QVERIFY2(Main.JD > pausedJd && Main.JD < straight_->jd, qPrintable(Full(Main.JD)));
    }
    click("Command5");  // "Продолжить"
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    const QString d = Differences(*straight_, Taken());
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

void PausedRunTest::dx2RunRepeatsBitForBit_data()
{
    QTest::addColumn<QStringList>("between");  // the interaction options of a run made between the two
    QTest::newRow("twice in a row") << QStringList();
    QTest::newRow("a DX1 run between") << QStringList{"Option9"};
    QTest::newRow("a Liénard–Wiechert run between") << QStringList{"Option5"};
}

// The interaction settings window: the options pressed, applied and the window closed, as a user does.
void PausedRunTest::applyInteraction(const QStringList& options)
{
    Form23& extra = openBy<Form23>(f_, "Command9");  // "Дополнительные параметры"
    for (const QString& o : options)
        press(&extra, o);
    press(&extra, "Command1");  // apply
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    press(&extra, "Command2");  // "Закрыть форму"
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_));
}

// The retardation "DX2" set as a user sets it; the same run made twice in the program, with another run
// between them or not.
void PausedRunTest::dx2RunRepeatsBitForBit()
{
    QFETCH(QStringList, between);
    const QStringList dx2{"Option1", "Option10"};  // no gravity pressure, DX2
    applyInteraction(dx2);
    QCOMPARE(Main.kodDX, int16_t(2));
    runThrough();
    const RunResult first = Taken();
    QVERIFY(first.records.size() >= 10);

    if (!between.isEmpty()) {
        applyInteraction(between);
        runThrough();
        const QString dx = Differences(first, Taken());
        QVERIFY2(!dx.isEmpty(), "the run between gave the DX2 run's results");
        applyInteraction(dx2);
    }
    runThrough();
    const QString d = Differences(first, Taken());
    QVERIFY2(d.isEmpty(), qPrintable(d));
}

// What the user changes in the modelling window and its interaction settings while the run is stopped
// reaches the run: the retardation applied and the scale of the orbit view hold after "Продолжить".
void PausedRunTest::ownSettingsReachTheStoppedRun()
{
    stopAt(20);
    click("Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(Main.God < 1803);
    applyInteraction({"Option10"});  // DX2
    control<QScrollBar>("HScroll1")->setValue(1234);
    click("Command5");
    QCOMPARE(Main.God, 1803);
    QCOMPARE(Main.kodDX, int16_t(2));
    QCOMPARE(Main.Masht, 1234e8);
    const QString d = Differences(*straight_, Taken());
    QVERIFY2(!d.isEmpty(), "the run went on without the retardation applied meanwhile");
}

// What the modelling window and its interaction settings write into a stopped run (ModelSetting) are fields
// classified as the model's settings (model/run_state_fields.h) and nothing else of the run's state.
void PausedRunTest::ownSettingsWriteOnlySettingsIntoTheRun()
{
    stopAt(20);
    click("Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(PausedRunState());
    const auto before = std::make_unique<MainState>(*PausedRunState());

    applyInteraction({"Option10", "Check5"});  // DX2, the box of the second derivatives toggled
    control<QScrollBar>("HScroll1")->setValue(1234);
    control<PictureBox>("Picture2")->onMouseDown(1, 1, 0.5);
    click("Command4");  // "Остановить"

    QVERIFY(PausedRunState());
    QStringList settings, others;
    for (const FieldDifference& f : DifferingFields(*before, *PausedRunState()))
        (f.cls == RunField::ModelSetting ? settings : others) << QLatin1String(f.name);
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("not settings: ") + others.join(u' ')));
    for (const char* written : {"kodDX", "flagD2R", "Masht", "Xmouse", "Ymouse"})
        QVERIFY2(settings.contains(QLatin1String(written)), qPrintable(settings.join(u' ')));
}

// The stored-history retardation chosen while a DX2 run is stopped is taken without a message, and the run
// goes on with it: it starts its history of positions when it goes on and keeps it moving, and its results
// are not those of the run going on with DX2.
void PausedRunTest::storedHistoryChosenWhilePausedIsWhatRuns()
{
    const QStringList dx2{"Option10"}, dx3{"Option11"};
    RunResult withDx2;
    for (const QStringList& chosen : {dx2, dx3}) {
        applyInteraction(dx2);
        stopAt(20);
        click("Command1");
        QCOMPARE(Main.kodStop, int16_t(1));
        QVERIFY(Main.God < 1803);
        applyInteraction(chosen);  // no message
        click("Command5");         // "Продолжить"
        QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
        QCOMPARE(Main.God, 1803);
        if (chosen == dx2) {
            withDx2 = Taken();
            continue;
        }
        QCOMPARE(Main.kodDX, int16_t(3));
        QVERIFY(Main.XDX3.cols() >= 3);
        QVERIFY2(Main.Tmod - Main.Tshift <= Main.dT0, qPrintable(Full(Main.Tmod - Main.Tshift)));
        const QString d = Differences(withDx2, Taken());
        QVERIFY2(!d.isEmpty(), "the run chosen DX3 went on computing DX2");
    }
}

QTEST_MAIN(PausedRunTest)
#include "paused_run_test.moc"
