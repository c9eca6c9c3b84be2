// The modelling window as a user meets it: opened by the startup window's "К моделированию", its
// defaults, its views and their scale, the refusals of "Начать" (each with its text and title, and no run
// file made), the headers of the run files of a fixed start, the orbit file of a run that reaches a limit on
// the size of files, the hidden trigger box, and the closing buttons that close an open DE405 file whoever
// changed kodFile.

#include "app/workbench.h"
#include "tests/support/file_size_limit.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/startup.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "gravity_benches/Form25.h"
#include "model/Form2.h"
#include "model/Form23.h"
#include "model/run_files.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"
#include "tests/model/form2_window.h"
#include "tests/model/initial_state.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>


namespace {

// Every file below the program folder's run-file folders.
QStringList runFiles()
{
    QStringList files;
    for (const QString& dir : {QStringLiteral("Plan0"), QStringLiteral("Dat"), QStringLiteral("JPL"), QStringLiteral("NEW")}) {
        QDirIterator it(ProgramPath(dir), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // Files shipped in the program's folder and the DE405 files linked into it are no run files.
            if (!QFile::exists(QStringLiteral(ORVANE_SOURCE_DATA_DIR "/") + QDir(ProgramFolder()).relativeFilePath(f)) &&
                !QFileInfo(f).isSymLink())
                files << f;
        }
    }
    return files;
}

QByteArray readBytes(const QString& relative)
{
    QFile f(ProgramPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

}  // namespace

class Form2Test : public Form2Window {
    Q_OBJECT

    void start() { click("Command1"); }
    // "Остановить" pressed when the windows next process their events (the run then makes one output
    // interval).
    void stopSoon() { stopAt(1); }

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void defaultsAndLoad();
    void scaleAndMap();
    void refusals_data();
    void refusals();
    void refusedGoingOnKeepsFiles();
    void runFileHeaders();
    void missingFolderStopsTheStart();
    void orbitFileUnderASizeLimit();
    void triggerBoxStartsEveryTime();
    void noStartDuringARun();
    void closingClosesTheDe405File_data();
    void closingClosesTheDe405File();
    void benchEarthMoonModeUntilTheSetIsLoaded();
    void jpl2RunEndsAtTheLastDateOfTheFiles();
};

void Form2Test::defaultsAndLoad()
{
    QCOMPARE(f_->windowTitle(), QString("Моделирование и имитирование движения планет    Orvane7m4 - форма 2"));
    // The window with its title bar fits a 1366 x 768 screen, and every control lies inside it.
    QVERIFY(f_->width() <= 1366);
    QVERIFY(f_->height() + 32 <= 768);
    for (QWidget* w : f_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            QVERIFY2(f_->rect().contains(w->geometry()), qPrintable(w->objectName()));

    const std::pair<const char*, const char*> texts[] = {
        {"Text45", "2"}, {"Text35", "1"}, {"Text13", "1"}, {"Text17", "1"}, {"Text38", "3600"}, {"Text39", "1000"},
        {"Text37", "1000"}, {"Text40", "2000"}, {"Text8", "1"}, {"Text5", "100"}, {"Text21", "10000"},
        {"Text9", "100"}, {"Text36", "0"}, {"Text53", "Text53"}};
    for (const auto& [name, text] : texts)
        QCOMPARE(control<QLineEdit>(name)->text(), QString::fromUtf8(text));
    QVERIFY(control<QLineEdit>("Text53")->isHidden());

    const std::pair<const char*, bool> checks[] = {
        {"Check13", false}, {"Check4", true},   {"Check3", true},   {"Check1", false}, {"Check14", true},
        {"Check22", true},  {"Check12", false}, {"Check17", true},  {"Check19", false}, {"Check18", false},
        {"Check20", false}, {"Check2", false},  {"Check21", false}};
    for (const auto& [name, ticked] : checks)
        QCOMPARE(control<QCheckBox>(name)->isChecked(), ticked);
    for (const char* chosen : {"Option3", "Option7", "Option9", "Option1"})
        QVERIFY(control<QRadioButton>(chosen)->isChecked());
    QCOMPARE(control<QCheckBox>("Check20")->text(), QString("Записать параметры орбиты в файл"));
    QCOMPARE(control<QCheckBox>("Check2")->text(), QString("Записать координаты  X, Y, Z"));

    QScrollBar* scroll = control<QScrollBar>("HScroll1");
    QCOMPARE(scroll->minimum(), 1);
    QCOMPARE(scroll->maximum(), 10000);
    QCOMPARE(scroll->singleStep(), 100);
    QCOMPARE(scroll->value(), 3000);
    QCOMPARE(control<QLabel>("Label1")->text(), QString("Масштаб орбит = 300 млн. км/см"));

    // Buttons: the run, the stop, the windows of the statistics, the gravity test and the plans and the
    // window's own ones work; there is no run to continue yet.
    for (const char* on : {"Command1", "Command4", "Command8", "Command6", "Command9", "Command3", "Command7", "Command10"})
        QVERIFY(control<QPushButton>(on)->isEnabled());
    for (const char* off : {"Command5", "Command2"})
        QVERIFY(!control<QPushButton>(off)->isEnabled());

    // The load: the initial data as the current positions, the start date, the model's defaults.
    for (int b = 0; b <= 10; ++b) {
        QCOMPARE(Main.X[b], Main.X0[b]);
        QCOMPARE(Main.Zsled[b], Main.Z0[b]);
    }
    QCOMPARE(control<QLineEdit>("Text14")->text(), QString("2378862"));
    QCOMPARE(control<QLineEdit>("Text44")->text(), QString("1801"));
    QCOMPARE(control<QLineEdit>("Text43")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>("Text42")->text(), QString("1,5"));
    QCOMPARE(Main.kodDX, int16_t(1));
    QCOMPARE(Main.kodPgr, int16_t(0));
    QCOMPARE(Main.flagEfull, int16_t(1));
    QCOMPARE(Main.flagDRdt, int16_t(1));
    QCOMPARE(Main.N1, 1);
    QCOMPARE(Main.N2, 2);
    QCOMPARE(Main.Masht2, 1.8e12);
    QCOMPARE(Main.km5ref, Main.km[5]);
    QCOMPARE(Main.km2ref, Main.km[2]);
    // Activation takes the scale from the scroll bar and the Gregorian calendar.
    QCOMPARE(Main.Masht, 3e11);
    QCOMPARE(Main.kodKal, int16_t(0));
}

void Form2Test::scaleAndMap()
{
    PictureBox* orbit = control<PictureBox>("Picture1");
    PictureBox* map = control<PictureBox>("Picture2");
    QCOMPARE(map->ScaleLeft(), -3.9);
    QCOMPARE(map->ScaleTop(), 3.9);

    // A right click changes nothing; a left click at (1, 0) centres the orbit view there.
    map->onMouseDown(2, 1, 0);
    QCOMPARE(Main.Xmouse, 0.0f);
    QCOMPARE(orbit->ScaleLeft(), -10.0);
    map->onMouseDown(1, 1, 0);
    QCOMPARE(Main.Xmouse, 1.0f);
    QCOMPARE(orbit->ScaleLeft(), -4.0);
    QCOMPARE(orbit->ScaleTop(), 12.0);
    QCOMPARE(orbit->ScaleWidth(), 20.0);

    // The smallest scale.
    control<QScrollBar>("HScroll1")->setValue(1);
    QCOMPARE(control<QLabel>("Label1")->text(), QString("Масштаб = 0,1 млн.км/см"));
    QCOMPARE(Main.Masht, 1e8);
}

void Form2Test::refusals_data()
{
    QTest::addColumn<std::function<void(Form2Test*)>>("set");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    const QString bad = "Задайте правильно данные";
    auto text = [](const char* name, const char* t) {
        return std::function<void(Form2Test*)>([=](Form2Test* t2) { t2->setText(name, QString::fromUtf8(t)); });
    };
    // The object box: one rule (a count), its range that of the measurement ("Найти показатели планеты №",
    // ticked by default: 1 to 10; unticked: 0 to 10), and the message states that range.
    const QString planet = "Номер планеты для вычисления параметров должен быть от 1 до 10";
    const QString object = "номер объекта должен быть от 0 до 10";
    const auto unmeasured = [](const char* t) {
        return std::function<void(Form2Test*)>([=](Form2Test* t2) {
            t2->setText("Text13", QString::fromUtf8(t));
            t2->tick("Check4", false);
        });
    };
    QTest::newRow("object 11") << text("Text13", "11") << planet << QString("Orvane7");
    QTest::newRow("object not a number") << text("Text13", "x") << planet << QString("Orvane7");
    QTest::newRow("object 1,5") << text("Text13", "1,5") << planet << QString("Orvane7");
    QTest::newRow("measured Sun") << text("Text13", "0") << planet << QString("Orvane7");
    QTest::newRow("object 11, unmeasured") << unmeasured("11") << object << QString("Orvane7.0");
    QTest::newRow("object 1,5, unmeasured") << unmeasured("1,5") << object << QString("Orvane7.0");
    QTest::newRow("object -0, unmeasured") << unmeasured("-0") << object << QString("Orvane7.0");
    QTest::newRow("step 0") << text("Text38", "0") << bad << QString("Orvane7");
    QTest::newRow("negative step") << text("Text38", "-1") << bad << QString("Orvane7");
    // The count boxes: each refusal states the range the box takes.
    const QString divisor = QStringLiteral("Задайте правильно делитель шага: целое число от 1 до 32767");
    const QString interval = QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767");
    const QString experiment = QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767");
    QTest::newRow("divisor 0") << text("Text39", "0") << divisor << QString("Orvane7");
    QTest::newRow("divisor beyond 16 bits") << text("Text39", "40000") << divisor << QString("Orvane7");
    QTest::newRow("divisor 2,5") << text("Text39", "2,5") << divisor << QString("Orvane7");
    QTest::newRow("output interval 0") << text("Text37", "0") << interval << QString("Orvane7");
    QTest::newRow("output interval x") << text("Text37", "x") << interval << QString("Orvane7");
    QTest::newRow("experiment beyond 16 bits") << text("Text8", "32768") << experiment << QString("Orvane7");
    QTest::newRow("experiment -1") << text("Text8", "-1") << experiment << QString("Orvane7");
    const QString endYear = QStringLiteral("Задайте правильно год окончания: целое число");
    QTest::newRow("end year not a number") << text("Text40", "2000г") << endYear << QString("Orvane7");
    QTest::newRow("end year 1987,5") << text("Text40", "1987,5") << endYear << QString("Orvane7");
    QTest::newRow("zero speed ticked")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->setText("Text35", "0");
               t->tick("Check13", true);
           })
        << QString("Надо задать скорость гравитации отличную от нуля") << QString("Orvane7mmm");
    QTest::newRow("negative speed unticked") << text("Text35", "-0,5")
                                             << QString("Надо задать скорость гравитации больше нуля")
                                             << QString("Orvane7mmm");
    // A positive speed that does not serve is told with its cause and the factor it needs, never as a zero:
    // not above the fastest body's speed (Mercury's at the start, 45,691 km/s; with the system's own velocity
    // added), or so small that the travel times leave the range of the numbers (every body at rest).
    const auto ticked = [](const char* factor) {
        return std::function<void(Form2Test*)>([=](Form2Test* t) {
            t->setText("Text35", QString::fromUtf8(factor));
            t->tick("Check13", true);
        });
    };
    const QString belowMercury =
        QStringLiteral(" км/с не больше скорости самого быстрого тела 45,691 км/с: задайте множитель больше 0,0001525");
    QTest::newRow("speed 0,0001 ticked") << ticked("0,0001") << "Скорость гравитации 29,979" + belowMercury
                                         << QString("Orvane7mmm");
    QTest::newRow("speed 1e-200 ticked") << ticked("1e-200") << "Скорость гравитации 2,998E-195" + belowMercury
                                         << QString("Orvane7mmm");
    QTest::newRow("speed 1e-200 post-Newtonian")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->setText("Text35", "1e-200");
               t->choose("Option8");
           })
        << "Скорость гравитации 2,998E-195" + belowMercury << QString("Orvane7mmm");
    QTest::newRow("speed 0,0003, the system at 100 km/s")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               Main.VXsys = 100;
               t->setText("Text35", "0,0003");
               t->tick("Check13", true);
           })
        << QStringLiteral("Скорость гравитации 89,938 км/с не больше скорости самого быстрого тела 109,785 км/с: "
                          "задайте множитель больше 0,0003663")
        << QString("Orvane7mmm");
    QTest::newRow("speed 1e-170, every body at rest")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               for (int b = 0; b <= 10; ++b)
                   Main.VX0[b] = Main.VY0[b] = Main.VZ0[b] = 0;
               t->setText("Text35", "1e-170");
               t->tick("Check13", true);
           })
        << QStringLiteral("Скорость гравитации 2,998E-165 км/с так мала, что время пути гравитации выходит за пределы "
                          "чисел: задайте множитель больше 2,488E-163")
        << QString("Orvane7mmm");
    QTest::newRow("zero speed post-Newtonian")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->setText("Text35", "0");
               t->choose("Option8");
           })
        << QString("Скорость гравитации в ОТО не может быть равна нулю") << QString("Orvane7mmm");
    QTest::newRow("zero speed with the stored history")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->setText("Text35", "0");
               Main.kodDX = 3;
           })
        << QString("Надо задать скорость гравитации отличную от нуля") << QString("Orvane7mmm");
    QTest::newRow("zero mass") << std::function<void(Form2Test*)>([](Form2Test*) { Main.mPl[5] = 0; }) << bad
                               << QString("Orvane7");
    QTest::newRow("the Earth from the Earth")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->setText("Text13", "3");
               t->tick("Check19", true);
           })
        << bad << QString("Orvane7");
    QTest::newRow("New0 with object 10")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->choose("Option4");
               t->choose("Option5");
               t->setText("Text13", "10");
           })
        << QString("     В имитаторах New0 и JPL0 не может быть номер объекта 0 или 10\n"
                   "и не может быть задано на форме 1 отдельно движение Луны и Земли")
        << QString("Orvane7");
    // The stored history (DX3) of a slow gravity speed at a short step: 5 light hours of gravity's path at
    // 0,001 of the speed of light are 120000 steps of 150 s.
    QTest::newRow("stored history beyond 32767 points")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               Main.kodDX = 3;
               t->setText("Text35", "0,001");
               t->tick("Check13", true);
               t->setText("Text38", "150");
           })
        << QString("Массив для DX3 из 120000 точек больше 32767 точек: задайте множитель больше 0,003663 (или шаг больше)")
        << QString("Orvane7");
    // Liénard–Wiechert's acceleration terms at a slow gravity speed carry the bodies off (with the stored
    // history the run ended in "Ошибка решения уравнений" after 40 steps): refused with the factor they need.
    QTest::newRow("Liénard–Wiechert 1,1 with the stored history at 0,0005")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               Main.kodDX = 3;
               Main.kodPgr = 5;
               Main.kPgr1 = Main.kPgr2 = 1;
               t->setText("Text35", "0,0005");
               t->tick("Check13", true);
           })
        << QString("Скорость гравитации 149,896 км/с мала для закона Л-В: его члены ускорения следа перевешивают "
                   "Vgr^2: задайте множитель больше 0,006319")
        << QString("Orvane7mmm");
    // An end year that the start date (1801) has already passed in the run's direction of time: refused
    // before any file is written, as every other refusal.
    QTest::newRow("end year already passed") << text("Text40", "1800")
                                             << QString("Год окончания 1800 уже пройден: время идет вперед от 1801 года")
                                             << QString("Orvane7");
    QTest::newRow("end year already passed backward")
        << std::function<void(Form2Test*)>([](Form2Test* t) {
               t->setText("Text40", "1810");
               t->choose("Option2");
           })
        << QString("Год окончания 1810 уже пройден: время идет назад от 1801 года") << QString("Orvane7");
    // One run file that cannot be written where it stands refuses the start before the others are touched.
    QTest::newRow("a folder in the coordinate file's place")
        << std::function<void(Form2Test*)>([](Form2Test*) {
               QVERIFY(QFile::remove(ProgramPath("Dat/Orvane1XYZ1.txt")));
               QVERIFY(QDir(ProgramPath("Dat")).mkdir("Orvane1XYZ1.txt"));
           })
        << QString("Не могу записать файл \\Dat\\Orvane1XYZ1.txt\nна месте файла папка с тем же именем")
        << QString("Orvane7");
}

// Each refused setting gives its message and title, and the run files of the experiment that a user already
// has (the orbit-measurement and coordinate files of an earlier run) stay byte for byte as they were: every
// check that refuses the start comes before any file is written. No other run file is made.
void Form2Test::refusals()
{
    QFETCH(std::function<void(Form2Test*)>, set);
    QFETCH(QString, text);
    QFETCH(QString, title);

    const QStringList kept = {QStringLiteral("Plan0/Txt1/Orvane1Ras1.txt"), QStringLiteral("Dat/Orvane1XYZ1.txt")};
    const QByteArray earlier = "an earlier run's file\r\n 3             1234 \r\n";
    for (const QString& file : kept) {
        QFile f(ProgramPath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(earlier), qint64(earlier.size()));
    }
    tick("Check20", true);
    tick("Check2", true);
    Main.kodStop = 1;
    set(this);
    start();
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, text);
    QCOMPARE(messages_->messages[0].title, title);
    QStringList left;  // the kept files that are files still (a row may put a folder in one's place)
    for (const QString& file : kept)
        if (QFileInfo(ProgramPath(file)).isFile()) {
            QCOMPARE(readBytes(file), earlier);
            left << ProgramPath(file);
        }
    QStringList files = runFiles();
    files.sort();
    left.sort();
    QCOMPARE(files, left);
    QCOMPARE(Main.kodStop, int16_t(1));  // nothing of the run was set
}

// A stopped run that cannot go on with what is typed now: "Продолжить" and "NC0 шагов" each give one message
// and leave the run's files byte for byte as they were (an end year already passed ends the run at once,
// before any step; the other values are refused before it goes on). The run then goes on once the value is
// put back.
void Form2Test::refusedGoingOnKeepsFiles()
{
    tick("Check20", true);
    tick("Check2", true);
    stopSoon();
    start();
    QCOMPARE(messages_->texts(), QStringList());
    const QStringList files = {QStringLiteral("Plan0/Txt1/Orvane1Ras1.txt"), QStringLiteral("Dat/Orvane1XYZ1.txt")};
    QList<QByteArray> before;
    for (const QString& file : files)
        before << readBytes(file);
    QVERIFY(!before[0].isEmpty() && !before[1].isEmpty());

    const struct {
        const char* box;
        const char* typed;
        QString text;
    } rows[] = {
        {"Text40", "1800", QStringLiteral("Год окончания 1800 уже пройден: время идет вперед от 1801 года")},
        {"Text40", "1987,5", QStringLiteral("Задайте правильно год окончания: целое число")},
        {"Text39", "0", QStringLiteral("Задайте правильно делитель шага: целое число от 1 до 32767")},
        {"Text37", "x", QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767")},
        {"Text38", "0", QStringLiteral("Задайте правильно данные")},
        {"Text8", "5", QStringLiteral("Номер эксперимента 5 вступит в силу при следующем «Начать»; чтобы продолжить "
                                      "этот расчет, задайте 1")},
    };
    for (const auto& row : rows)
        for (const char* button : {"Command5", "Command2"}) {  // "Продолжить", "NC0 шагов"
            const QString was = control<QLineEdit>(row.box)->text();
            setText(row.box, row.typed);
            messages_->messages.clear();
            click(button);
            QVERIFY2(messages_->messages.size() == 1, row.typed);
            QCOMPARE(messages_->messages[0].text, row.text);
            for (qsizetype i = 0; i < files.size(); ++i)
                QCOMPARE(readBytes(files[i]), before[i]);
            setText(row.box, was);
        }
    messages_->messages.clear();
    stopSoon();
    click("Command5");
    QCOMPARE(messages_->texts(), QStringList());
    QVERIFY(readBytes(files[1]).startsWith(before[1]) && readBytes(files[1]).size() > before[1].size());
}

// A run whose orbit file reaches a limit on the size of files (ulimit -f; a full disk stops it the same way)
// in the middle of a record: the program, started as a user starts it from a shell, is not ended by the
// limit's signal; the run stops with the file's message, which names the cause the system gave, and the
// file ends at its last whole record (the header and the first two records of the same run made without the
// limit). The run has ended there: with the limit gone, "Продолжить" and "NC0 шагов" are refused with the
// message that names the incomplete file, which stays as it is, and "Начать" makes the whole file again.
void Form2Test::orbitFileUnderASizeLimit()
{
    endProgram();
    std::signal(SIGXFSZ, SIG_DFL);  // a shell's default: the signal would end the program
    openWindow();
    tick("Check20", true);
    setText("Text40", "1803");
    start();
    QCOMPARE(messages_->texts(), QStringList());
    const QString relative = QStringLiteral("Plan0/Txt1/Orvane1Ras1.txt");
    const QByteArray whole = readBytes(relative);
    QList<qsizetype> ends;  // where each line of the file ends, its CR LF included
    for (qsizetype at = whole.indexOf("\r\n"); at >= 0; at = whole.indexOf("\r\n", at + 2))
        ends << at + 2;
    QVERIFY2(ends.size() >= 8, "the run writes its header and at least three records");
    const qsizetype twoRecords = ends[6], third = ends[7];

    {
        const FileSizeLimit limit(twoRecords + (third - twoRecords) / 2, FileSizeLimit::IgnoreSignal::No);
        QVERIFY(limit.set());
        start();
    }
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Ошибка записи в файл \\Plan0\\Txt1\\Orvane1Ras1.txt\nпревышен предельный размер файла | Orvane7")});
    QCOMPARE(readBytes(relative), whole.left(twoRecords));

    const QString ended = QStringLiteral("Расчет закончен: файл \\Plan0\\Txt1\\Orvane1Ras1.txt остался неполным "
                                         "(запись в него не удалась); чтобы начать расчет снова, нажмите «Начать» | Orvane7");
    for (const char* button : {"Command5", "Command2"}) {  // "Продолжить", "NC0 шагов"
        messages_->messages.clear();
        click(button);
        QCOMPARE(messages_->texts(), QStringList{ended});
        QCOMPARE(readBytes(relative), whole.left(twoRecords));
    }
    messages_->messages.clear();
    start();
    QCOMPARE(messages_->texts(), QStringList());
    QCOMPARE(readBytes(relative), whole);
}

// The headers of the orbit-measurement and coordinate files of a fixed start, byte for byte, and the
// header of a test series.
void Form2Test::runFileHeaders()
{
    Main.VXsys = 12.5;
    Main.VYsys = -3;
    Main.VZsys = 0;
    tick("Check13", true);
    setText("Text35", "0,5");
    tick("Check20", true);
    tick("Check2", true);
    stopSoon();
    start();
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QCOMPARE(Main.PathRas, std::string("\\Plan0\\Txt1\\Orvane1Ras1.txt"));
    QCOMPARE(Main.PathFile, std::string("\\Dat\\Orvane1XYZ1.txt"));

    const QString today = DateText();
    const QString orbit =
        "эксперимент № 1 для объекта № 1 из 10 от " + today +
        " плоскость эклиптики в эпоху J2000 начало 01,50.01.1801\r\n"
        "шаг решения 3600 сек  уменьшен у перигелия в 1000 раз     dAlfa= 1   kodBary= 0   kodMoon= 0   kodDX= 1"
        "   kodPgr= 0\r\n"
        "КЛАССИКА   DOX0    VXsys=  12,5   VYsys= -3   VZsys= 0   Vgr= 0,5 Vsv   k1= 0  k2= 0  m2=  408523     "
        "m5= 1047,348\r\n"
        " № замера     прошло дней   перигелий     восхождение     наклон   эксцентриситет    полуось     "
        "угл.скорость\r\n"
        " 2478          237886200 \r\n";
    QCOMPARE(FromCp1251(readBytes("Plan0/Txt1/Orvane1Ras1.txt")), orbit);

    const QString xyz =
        "эксперимент № 1 для объекта № 1 из 10 от  " + today +
        " плоскость эклиптики в эпоху J2000    начало 01,50.01.1801\r\n"
        "шаг решения 3600 сек  уменьшен у перигелия в 1000 раз     dAlfa= 1   kodBary= 0   kodMoon=  0   kodDX=  1"
        "   kodPgr=  0\r\n"
        "КЛАССИКА   DOX0             VXsys=  12,5   VYsys= -3   VZsys= 0    Vgr= 0,5 Vsv   k1= 0  k2= 0\r\n"
        "время в секундах/1000000     X, Y, Z и Rpl в тыс. км     VX, VY, VZ и Vpl в м/с    энергия системы в Дж "
        "/10^30   момент количества движения в кг*м^2/с /10^30\r\n"
        "\r\n";
    QVERIFY(FromCp1251(readBytes("Dat/Orvane1XYZ1.txt")).startsWith(xyz));  // then the record of the interval

    // The test series of a 3-factor plan of the rows 2, 5 and 7: each factor line is its own row's.
    Stat.Nf = 3;
    Stat.Nplan = 15;
    Stat.Nfak = {0, 2, 5, 7};
    Stat.X0f = {0, 9, 100, 9, 9, 1.5, 9, -0.25};
    Stat.dXf = {0, 9, 10, 9, 9, 0.5, 9, 0.125};
    Main.PathRas = "\\Dat\\NabPlan3.txt";
    QCOMPARE(WriteNabPlanHeader(false), std::string());
    const QString nab = "эксперименты выполненные на форме 2 по тесту для  3 факторного   Orto   плана \r\n"
                        " 3             15            0 \r\n"
                        " 100000000     10000000 \r\n"
                        " 1500000       500000 \r\n"
                        "-250000        125000 \r\n"
                        "   \r\n";
    QCOMPARE(FromCp1251(readBytes("Dat/NabPlan3.txt")), nab);
}

// A run file that cannot be created stops the start with a message that names it.
void Form2Test::missingFolderStopsTheStart()
{
    QVERIFY(QDir(ProgramPath("Plan0/Txt1")).removeRecursively());
    tick("Check20", true);
    start();
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(messages_->messages[0].text, QString("Не могу записать файл \\Plan0\\Txt1\\Orvane1Ras1.txt\nнет папки \\Plan0\\Txt1"));
    QCOMPARE(messages_->messages[0].title, QString("Orvane7"));
}

// Each write into the hidden box starts a run, also when the same text is written again.
void Form2Test::triggerBoxStartsEveryTime()
{
    tick("Check2", true);
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(QFile::remove(ProgramPath("Dat/Orvane1XYZ1.txt")) || pass == 0);
        stopSoon();
        f_->writeText53("43200");
        QVERIFY(QFile::exists(ProgramPath("Dat/Orvane1XYZ1.txt")));
    }
    QCOMPARE(messages_->messages.size(), std::size_t(0));
    QVERIFY(control<QPushButton>("Command1")->isEnabled());
    QVERIFY(!Form2::runActive());
}

// While a run goes (here: while its start lets the windows process their events) no other run starts, the
// Earth cannot become the centre of a run that measures the Earth, and the stored-history retardation cannot
// be chosen for a run that has no history.
void Form2Test::noStartDuringARun()
{
    setText("Text13", "3");
    bool active = false;
    bool startEnabled = true;
    QTimer::singleShot(0, f_, [&] {
        active = Form2::runActive();
        startEnabled = control<QPushButton>("Command1")->isEnabled();
        // A start now would be refused for its gravity speed and say so; it is not made at all.
        setText("Text35", "0");
        tick("Check13", true);
        f_->writeText53("1");
        control<QCheckBox>("Check19")->click();
        Form23& settings = forms.show<Form23>();
        settings.Option11->setChecked(true);
        settings.Command1->click();
        control<QPushButton>("Command4")->click();
    });
    start();
    QVERIFY(active);
    QVERIFY(!startEnabled);
    // Two refusals of what was done during the run; the speed typed meanwhile is refused by the run itself
    // at its next output point.
    QCOMPARE(messages_->messages.size(), std::size_t(3));
    for (std::size_t i = 0; i < 2; ++i) {
        QCOMPARE(messages_->messages[i].text, QString("Задайте правильно данные"));
        QCOMPARE(messages_->messages[i].title, QString("Orvane7"));
    }
    QCOMPARE(messages_->messages[2].text, QString("Надо задать скорость гравитации отличную от нуля"));
    QVERIFY(!control<QCheckBox>("Check19")->isChecked());
    QCOMPARE(Main.kodDX, int16_t(1));
    // After the run everything is allowed again.
    QVERIFY(!Form2::runActive());
    QVERIFY(control<QPushButton>("Command1")->isEnabled());
    QTest::mouseClick(forms.get<Form23>().Command1, Qt::LeftButton);
    QCOMPARE(Main.kodDX, int16_t(3));
}

void Form2Test::closingClosesTheDe405File_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kodFile");
    QTest::newRow("Закрыть форму") << QString("Command8") << 10;
    QTest::newRow("Закрыть форму, kodFile changed by another window") << QString("Command8") << 0;
    QTest::newRow("Выход") << QString("Command6") << 10;
    QTest::newRow("Выход, kodFile changed by another window") << QString("Command6") << 3;
}

void Form2Test::closingClosesTheDe405File()
{
    QFETCH(QString, button);
    QFETCH(int, kodFile);
    QFile file(ProgramPath("JPL/ascp1600.405"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1 1018\n");
    file.close();
    Main.GodJPL = 1600;
    QVERIFY(JplOpenFile());
    Main.kodFile = int16_t(kodFile);

    QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    QVERIFY(!JplFileIsOpen());
    QVERIFY(!forms.isLoaded<Form2>());
    if (button == "Command6")
        QVERIFY(!forms.anyWindowOpen());
    else
        QVERIFY(forms.get<Form1>().isVisible());
}

// The two-body bench switches the Earth–Moon mode on, and the mode stays after it: a run of the model then
// writes its orbit file as body 11's, until the set is loaded again in the startup window.
void Form2Test::benchEarthMoonModeUntilTheSetIsLoaded()
{
    QWidget* f1 = &forms.get<Form1>();
    press(f1, "Command27");  // "2-а тела*"
    QVERIFY(forms.isLoaded<Form25>());
    press(&forms.get<Form25>(), "Command6");  // "Задать координаты и скорости"
    QCOMPARE(Main.kodMoon, int16_t(1));
    tick("Check20", true);  // "Записать параметры орбиты в файл"
    const struct {
        const char* after;
        std::function<void()> step;
        std::string file;
    } runs[] = {
        {"the bench", [] {}, "\\Plan0\\Txt11\\Orvane11Ras1.txt"},
        {"the set loaded again", [&] {
             press(f1, "Command3");   // "Загрузить параметры на"
             press(f1, "Command12");  // "Рассчитать по параметрам орбит начальные данные"
         },
         "\\Plan0\\Txt1\\Orvane1Ras1.txt"},
    };
    for (const auto& r : runs) {
        r.step();
        messages_->messages.clear();
        stopSoon();
        start();
        QVERIFY2(messages_->messages.empty(), r.after);
        QVERIFY2(Main.PathRas == r.file, r.after);
    }
}

QTEST_MAIN(Form2Test)
#include "form2_test.moc"

// The "JPL2" simulator reads the ephemeris on step by step to the last date the installed files hold (the
// last record of ascp2040.405 ends at JD 2473488.5), then ends with the reader's message naming the file
// that is missing; the boxes show that last step, not the output interval before it.
void Form2Test::jpl2RunEndsAtTheLastDateOfTheFiles()
{
    if (!QFile::exists(ProgramPath("JPL/ascp2040.405")))
        QSKIP("no DE405 file of 2040");
    const double end = 2473488.5;
    Main.JDstart = end - 250;
    choose("Option4");  // "имитатор"
    choose("Option6");  // "JPL2"
    control<QLineEdit>("Text38")->setText("86400");  // a day's step
    control<QLineEdit>("Text37")->setText("100");    // output every 100 steps
    tick("Check14", false);                          // no end year
    start();
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QVERIFY2(messages_->messages[0].text.startsWith("В файлах DE405 нет такой даты\nНет файла \\JPL\\ascp2060.405"),
             qPrintable(messages_->messages[0].text));
    QCOMPARE(messages_->messages[0].title, QString("Orvane7m"));
    QVERIFY2(Main.JD < end && Main.JD + 1 >= end, qPrintable(QString::number(Main.JD, 'f', 6)));
    QCOMPARE(control<QLineEdit>("Text14")->text(), NumTextQ(Main.JD));
    QCOMPARE(control<QLineEdit>("Text44")->text(), QString("2060"));
    QCOMPARE(control<QLineEdit>("Text43")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>("Text42")->text(), NumTextQ(Main.Den));
    QVERIFY(Main.Den >= 29 && Main.Den < 30);
}
