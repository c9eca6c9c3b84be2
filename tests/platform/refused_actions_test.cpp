// A refused action writes nothing. Each row of the table puts the files a user keeps in the program's folder,
// opens a window as a user does, sets its boxes, presses the action and expects it refused with exactly one
// message; every file of the program's folder then has the bytes and the modification time it had before the
// press, and no file came or went. A row is one line: a window from the openers below, the files that exist
// beforehand (from the program's data tree, written here, or a folder in a file's place), the steps that set
// the boxes (a box, a check or option box, or a button pressed to prepare, by name; "FormN:Name" for a control
// of another window open), the action's button and the refusal's text.

#include "core/main_state.h"
#include "core/mass_sets.h"
#include "earth_rotation/Form16.h"
#include "experiments/Form13.h"
#include "experiments/Form15.h"
#include "experiments/Form19.h"
#include "gravity_benches/Form25.h"
#include "gravity_benches/Form7.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "observations/Form10.h"
#include "observations/Form22.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/support/record_texts.h"
#include "tests/support/window_test.h"
#include "tools/Form20.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// ---- the windows, opened as a user opens them ----

template <typename Window>
QWidget* through(QWidget* from, const char* button)
{
    QPushButton* b = findByName<QPushButton>(from, QString::fromUtf8(button));
    if (!b || !b->isEnabled())
        return nullptr;
    QTest::mouseClick(b, Qt::LeftButton);
    return forms.isLoaded<Window>() ? &forms.get<Window>() : nullptr;
}

// Every window that writes a file has its opener here, the model, reduction and sky windows included, so that
// a refusal of any of them is one more row of the table.
QWidget* startup() { return &forms.get<Form1>(); }
QWidget* model() { return through<Form2>(startup(), "Command1"); }
QWidget* reduction() { return through<Form10>(startup(), "Command20"); }
QWidget* sky() { return through<Form16>(startup(), "Command19"); }
QWidget* twoBody() { return through<Form25>(startup(), "Command27"); }
QWidget* moonCheck() { return through<Form20>(startup(), "Command25"); }
QWidget* pairBench() { return through<Form7>(model(), "Command7"); }
QWidget* statistics() { return through<Form6>(model(), "Command3"); }
QWidget* planning() { return through<Form15>(model(), "Command10"); }
// The planning window after the startup window loaded the set of bodies for its date, as a user starts.
QWidget* planningOfSet()
{
    return through<Form1>(startup(), "Command3") ? planning() : nullptr;
}
QWidget* weights() { return through<Form19>(planning(), "Command6"); }
QWidget* perturbations() { return through<Form22>(reduction(), "Command17"); }
QWidget* reductionPlan() { return through<Form13>(reduction(), "Command9"); }

// The two-body bench with the masses of the default set, as the startup window leaves them after a load.
QWidget* twoBodyWithMasses()
{
    Main.gamma = 6.67259e-11;
    MassDox0();
    Main.mSol = Main.mPl[0];
    Main.kodBary = 0;
    return twoBody();
}

// The reduction plan window with the epoch and mean epoch of a plan's reduction (1.1.2000 and 100 days on).
QWidget* reductionPlanAtEpoch()
{
    QWidget* w = reductionPlan();
    Main.JDepoh = 2451545.0;
    Main.JDsr = 2451645.0;
    return w;
}

// The Moon-check window with the constant of gravitation its set-up reads.
QWidget* moonCheckWithGamma()
{
    Main.gamma = 6.67259e-11;
    return moonCheck();
}

// ---- the files a user keeps ----

// A file the action would write: any content serves, it is to stay as it is.
QByteArray kept() { return "a file the user keeps: not to be touched\r\n1 2 3\r\n"; }

// A plan's drift file of body 1 with two experiments (\Plan1\Orvane1Ras.dat), as a run series leaves it.
QByteArray rasDrift()
{
    return ToCp1251(QStringLiteral("Обработанные данные расчета для плана № 1  по планете № 1\r\n")) +
           ZonedLine({2}) + ToCp1251(QStringLiteral("№ эксперимента  перигелий\r\n")) +
           ZonedLine({1, 1500000, 0, 0, 0, 0, 0}) + ZonedLine({2, -2500000, 0, 0, 0, 0, 0});
}

// The sample file of a model run (\Plan1\Txt1\Orvane1Ras1.txt): four header lines, the count line and 30
// records a year apart.
QByteArray sample()
{
    QByteArray s = "h1\r\nh2\r\nh3\r\nh4\r\n" + ZonedLine({32000, std::llround(2433283.0 * 100)});
    for (int i = 1; i <= 30; ++i)
        s += ZonedLine({i, std::llround(365.25 * (i - 1) * 100), 1000000000LL + i * 1000, 2, 3, 4, 5, 6});
    return s;
}

// Dated element points of body 11 (\Dox\Plan1\Orvane11Nab.txt): four header lines, the count line and three
// points 100 days apart from JD 2451600.
QByteArray elementPoints()
{
    QByteArray s = "line one\r\nline two\r\nline three\r\nline four\r\n" + ZonedLine({3, 245160000});
    for (long long i = 1; i <= 3; ++i)
        s += ZonedLine({i, (i - 1) * 10000, 100 * i, 100000000, 1000 * i, 2000 * i, 3000 * i, 4000 * i, 5000 * i,
                        6000 * i, 7000 * i, 8000 * i, 9000 * i});
    return s;
}

// The Sun's records of the observatory SUMM from 1 to 10 January 1900 as observations of body 5
// (\Obs\SUMM5_G_101.txt): the four header lines, the years line and a record a day at noon.
QByteArray observationsOfBody5()
{
    QByteArray s = "SUMM\r\n2\r\n3\r\n4\r\n1900 1900\r\n";
    for (int day = 1; day <= 10; ++day)
        s += MoonRecord(1900, day, "Jan", 12, 281 + day * 1.02, -23 + day * 0.187654321) + "\r\n";
    return s;
}

// A folder in the file's place (as Seed bytes): the file cannot be written.
QByteArray folder() { return {}; }

struct Seed {
    const char* path;  // below the program's folder
    QByteArray (*bytes)();  // nullptr: the program's data tree holds the file; `folder`: a folder in its place
};

// One setting of a control before the action: a box typed, a check box ticked ("1") or cleared ("0"), an
// option box chosen, a push button pressed.
struct Step {
    const char* control;
    const char* value;
};

struct Row {
    const char* tag;
    std::vector<Seed> files;  // the files in place before the window opens
    QWidget* (*window)();
    std::vector<Step> steps;
    const char* action;
    const char* refusal;
};

// The refusals of every window that writes a file, the saves and the starts of runs, each over the files the
// action would write; and of windows that write no file, starts refused as they are.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        // The model window: a start refused for its end year keeps the files of the run before it; so does a
        // series whose first run that end year refuses.
        {"Form2 start, end year passed", {{"Plan0/Txt1/Orvane1Ras1.txt", kept}, {"Dat/Orvane1XYZ1.txt", kept}}, model,
         {{"Check20", "1"}, {"Check2", "1"}, {"Text40", "1800"}}, "Command1",
         "Год окончания 1800 уже пройден: время идет вперед от 1801 года"},
        {"Form15 series, the model window's end year passed", {{"Plan1/Txt1/Orvane1Ras1.txt", kept}}, planningOfSet,
         {{"Text4", "1"}, {"Text5", "1"}, {"Text6", "1"}, {"Text11(6)", "1000"}, {"Text11(7)", "1000"},
          {"Form2:Text40", "1800"}},
         "Command8",
         "Год окончания 1800 уже пройден: время идет вперед от 1801 года\nСерия экспериментов остановлена: "
         "эксперимент № 1 плана № 1 не выполнен"},
        // The startup window: "Сохранить данные в файле №".
        {"Form1 save, file number abc", {{"Dat/Orvane5.dat", kept}}, startup, {{"Text23", "abc"}}, "Command4",
         "Задайте правильно номер файла: целое число от 0 до 32767"},
        {"Form1 save, day x", {{"Dat/Orvane5.dat", kept}}, startup, {{"Text23", "5"}, {"Text32", "x"}}, "Command4",
         "Задайте правильно день: число"},
        {"Form1 save, day 1e30", {{"Dat/Orvane5.dat", kept}}, startup, {{"Text23", "5"}, {"Text32", "1e30"}}, "Command4",
         "Ошибка записи в файл \\Dat\\Orvane5.dat"},
        // The startup window's orbit check: a run that writes no file.
        {"Form1 orbit check, NC0 0", {}, startup, {{"Text29", "0"}}, "Command13",
         "Задайте правильно число шагов между выводами: целое число от 1 до 32767"},
        // The two-body bench: "Сохранить в файле", and its run.
        {"Form25 save, m1 abc", {{"Dat/Pulsar4.dat", kept}}, twoBodyWithMasses, {{"Text2", "4"}, {"Text4", "abc"}},
         "Command8", "Задайте правильно данные\nm1/ Msol: число"},
        {"Form25 save, m1 1e303", {{"Dat/Pulsar4.dat", kept}}, twoBodyWithMasses, {{"Text2", "4"}, {"Text4", "1e303"}},
         "Command8", "Ошибка записи в файл \\Dat\\Pulsar4.dat"},
        {"Form25 run before its set-up", {{"Dat/Pulsar1913.dat", kept}}, twoBodyWithMasses, {}, "Command1",
         "Задайте координаты и скорости"},
        // The test bench of a pair and the Moon check: runs that write no file.
        {"Form7 set-up, MdR abc", {}, pairBench, {{"Text23", "abc"}}, "Command1",
         "Введите правильно данные или увеличьте MF или MV"},
        {"Form20 check before its set-up", {}, moonCheckWithGamma, {}, "Command1",
         "Задайте координаты и скорости Луны и Земли"},
        // The statistics window: the picture, the sample's points, the drift files.
        {"Form6 picture, name ..", {{"Risunki/grafik.bmp", kept}}, statistics, {{"Text26", ".."}}, "Command7",
         "В имени файла рисунка не может быть знаков / \\ и .."},
        {"Form6 delete point, nothing loaded", {{"Plan1/Txt1/Orvane1Ras1.txt", sample}}, statistics, {}, "Command1",
         "У Вас не загружены первичные данные"},
        {"Form6 delete point 31 of 30", {{"Plan1/Txt1/Orvane1Ras1.txt", sample}}, statistics,
         {{"Command6", ""}, {"Text5", "31"}}, "Command1",
         "Задайте правильно номер удаляемой точки: целое число от 1 до 30"},
        {"Form6 add point, value abc", {{"Plan1/Txt1/Orvane1Ras1.txt", sample}}, statistics,
         {{"Command6", ""}, {"Text30", "abc"}}, "Command2", "Ошибка вычислений"},
        {"Form6 add point, value 1e308", {{"Plan1/Txt1/Orvane1Ras1.txt", sample}}, statistics,
         {{"Command6", ""}, {"Text30", "1e308"}}, "Command2", "Ошибка вычислений"},
        {"Form6 drift save, no drift file loaded", {{"Plan1/Orvane1Ras.dat", rasDrift}}, statistics, {}, "Command5",
         "У Вас не были загружены данные из файла"},
        {"Form6 drift save, drift abc", {{"Plan1/Orvane1Ras.dat", rasDrift}}, statistics,
         {{"Command4", ""}, {"Text24", "abc"}}, "Command5", "Задайте правильно данные"},
        {"Form6 drift save, drift 1e308", {{"Plan1/Orvane1Ras.dat", rasDrift}}, statistics,
         {{"Command4", ""}, {"Text24", "1e308"}}, "Command5", "Задайте правильно данные"},
        {"Form6 drift save, experiment 92", {{"Plan1/Orvane1Ras.dat", rasDrift}}, statistics,
         {{"Command4", ""}, {"Text24", "1"}, {"Text10", "92"}}, "Command5",
         "Задайте правильно номер опыта: целое число от 0 до 91"},
        // The planning window: the levels file and the series.
        {"Form15 save, X1 abc", {{"Plan1/OrvanePlan1.dat", kept}}, planning, {{"Text4", "1"}, {"Text11(1)", "abc"}},
         "Command12", "Задайте правильно данные\nX1=VX, км/с"},
        {"Form15 save, X1 1e308", {{"Plan1/OrvanePlan1.dat", kept}}, planning, {{"Text4", "1"}, {"Text11(1)", "1e308"}},
         "Command12", "Задайте правильно данные\nX1=VX, км/с"},
        {"Form15 series, experiments 3 to 2", {{"Plan1/Txt1/Orvane1Ras1.txt", kept}}, planning,
         {{"Command5", ""}, {"Text5", "3"}, {"Text6", "2"}}, "Command8",
         "Ошибка при выполнение плана\nЭксперименты с № 3 по № 2: в этом ряду нет ни одного эксперимента"},
        {"Form15 series, plan 0", {{"Plan0/Txt1/Orvane1Ras1.txt", kept}}, planning,
         {{"Command5", ""}, {"Text4", "0"}, {"Text5", "1"}, {"Text6", "1"}}, "Command8",
         "Ошибка при выполнение плана\nПлан № 0: серия выполняется по плану с номером от 1 (номер 0 - у расчетов "
         "вне плана)"},
        {"Form15 series, gravity speed 0", {{"Plan1/Txt1/Orvane1Ras1.txt", kept}}, planningOfSet,
         {{"Command5", ""}, {"Text4", "1"}, {"Text5", "1"}, {"Text6", "1"}, {"Text11(6)", "1000"}, {"Text11(7)", "1000"}, {"Text11(4)", "0"}, {"Text12(4)", "0"}},
         "Command8",
         "Ошибка при выполнение плана\nЭксперимент № 1: скорость гравитации X4 = 0 Vsv должна быть больше нуля"},
        {"Form15 test series, experiments 3 to 2", {{"Dat/NabPlan4.txt", kept}}, planning,
         {{"Option5", ""}, {"Command5", ""}, {"Text5", "3"}, {"Text6", "2"}}, "Command8",
         "Ошибка при выполнение плана\nЭксперименты с № 3 по № 2: в этом ряду нет ни одного эксперимента"},
        // The weights window: the levels file and the drift file viewed.
        {"Form19 weights save, weight abc", {{"Plan1/OrvanePlan1.dat", kept}}, weights,
         {{"Text7", "1"}, {"Text11(1)", "abc"}}, "Command5", "Задайте правильно данные"},
        {"Form19 drift save, nothing viewed", {{"Plan1/Orvane1Ras.dat", rasDrift}}, weights, {{"Text7", "1"}},
         "Command2", "Задайте правильно данные"},
        {"Form19 drift save, experiment 92", {{"Plan1/Orvane1Ras.dat", rasDrift}}, weights,
         {{"Text7", "1"}, {"Option9(1)", ""}, {"Command1", ""}, {"Text8", "92"}}, "Command2",
         "Задайте правильно номер опыта: целое число от 0 до 91"},
        {"Form19 drift save, drift abc", {{"Plan1/Orvane1Ras.dat", rasDrift}}, weights,
         {{"Text7", "1"}, {"Option9(1)", ""}, {"Command1", ""}, {"Text8", "1"}, {"Text1(1)", "abc"}}, "Command2",
         "Задайте правильно данные"},
        {"Form19 drift save, drift 1e308", {{"Plan1/Orvane1Ras.dat", rasDrift}}, weights,
         {{"Text7", "1"}, {"Option9(1)", ""}, {"Command1", ""}, {"Text8", "1"}, {"Text1(1)", "1e308"}}, "Command2",
         "Задайте правильно данные"},
        // The perturbation window: "Записать в файл №" over the shipped \Dat\dL1.dat.
        {"Form22 save, coefficient abc", {{"Dat/dL1.dat", nullptr}}, perturbations, {{"Text1(11)", "abc"}},
         "Command4", "Введите правильно данные"},
        // The reduction plan window: the plan file and the dated element points.
        {"Form13 plan file, no source", {}, reductionPlan, {}, "Command2", "Выберете источник данных наблюдений"},
        {"Form13 element point, AlfaP 1e308", {{"Dox/Plan1/Orvane11Nab.txt", elementPoints}}, reductionPlanAtEpoch,
         {{"Text26", "1"}, {"Text1(6)", "1e308"}}, "Command7",
         "Ошибка чтения данных из файла\n\\Dox\\Plan1\\Orvane11Nab.txt"},
        {"Form13 element point, plan abc", {{"Dox/Plan1/Orvane3Nab.txt", kept}}, reductionPlan, {{"Text26", "abc"}},
         "Command7", "Задайте правильно номер плана: целое число от 0 до 32767"},
        // The reduction window: a start refused over the Good, Bad and trace files of an earlier run of the
        // observatory's file 101 of Jupiter.
        {"Form10 start, +dLp for body 5",
         {{"Obs/SUMM5_G_101.txt", observationsOfBody5}, {"Obs/SUMM5_G_101LB.txt", kept},
          {"Dat/Bad_dataSUMM5_101.txt", kept}, {"Dat/Ras_data_SUMM5_101.txt", kept}},
         reduction,
         {{"Option2", ""}, {"Text1", "5"}, {"Text56", "101"}, {"Option9(6)", ""}, {"Text65", "1900"}, {"Check22", "1"},
          {"Check13", "1"}, {"Check27", "1"}},
         "Command1",
         "«+dLp»: возмущения планет рассчитываются для объектов 1, 2, 4, не для объекта № 5; снимите этот флажок"},
        {"Form10 start, Good № 1,5",
         {{"Obs/SUMM5_G_101.txt", observationsOfBody5}, {"Obs/SUMM5_G_101LB.txt", kept},
          {"Dat/Bad_dataSUMM5_101.txt", kept}, {"Dat/Ras_data_SUMM5_101.txt", kept}},
         reduction,
         {{"Option2", ""}, {"Text1", "5"}, {"Text56", "101"}, {"Option9(6)", ""}, {"Text65", "1900"}, {"Check22", "1"},
          {"Check13", "1"}, {"Text57", "1,5"}},
         "Command1", "Введите правильно данные\nGood №: целое число от 0 до 32767"},
        // The sky window ("Dox0+", one step): a start with both reports ticked, refused for the one that cannot
        // be written before the other is replaced, and for a body the sky does not show.
        {"Form16 start, Param file a folder", {{"Dat/TimeYer_data.txt", kept}, {"Dat/Param_data.txt", folder}}, sky,
         {{"Option9(4)", ""}, {"Check1", "1"}, {"Check13", "1"}, {"Check30", "1"}}, "Command1",
         "Не могу записать файл \\Dat\\Param_data.txt\nна месте файла папка с тем же именем"},
        {"Form16 start, body 10", {{"Dat/TimeYer_data.txt", kept}, {"Dat/Param_data.txt", kept}}, sky,
         {{"Option9(4)", ""}, {"Check1", "1"}, {"Check13", "1"}, {"Check30", "1"}, {"Text1", "10"}}, "Command1",
         "Введите правильно данные\nномер объекта: 1, 2, от 4 до 9 или 11"},
    };
    return table;
}

// A control of the row's window by name, or "FormN:Name" of another window open.
QObject* controlOf(QWidget* window, const QString& name)
{
    const qsizetype colon = name.indexOf(u':');
    if (colon < 0)
        return findByName<QObject>(window, name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name.left(colon))
            return findByName<QObject>(w, name.mid(colon + 1));
    qWarning("no window %s", qPrintable(name.left(colon)));
    return nullptr;
}

void apply(QWidget* window, const Step& step)
{
    const QString name = QString::fromUtf8(step.control), value = QString::fromUtf8(step.value);
    QObject* c = controlOf(window, name);
    QVERIFY2(c, qPrintable(name));
    if (auto* box = qobject_cast<QLineEdit*>(c)) {
        box->setText(value);
    } else if (auto* push = qobject_cast<QPushButton*>(c)) {
        QVERIFY2(push->isEnabled(), qPrintable(name));
        QTest::mouseClick(push, Qt::LeftButton);
    } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
        if (check->isChecked() != (value == u"1"))
            clickIndicator(check);
        QCOMPARE(check->isChecked(), value == u"1");
    } else if (auto* option = qobject_cast<QRadioButton*>(c)) {
        if (!option->isChecked())
            clickIndicator(option);
        QVERIFY2(option->isChecked(), qPrintable(name));
    } else {
        QFAIL(qPrintable(name + QStringLiteral(": not a box nor a button")));
    }
}

// What a file of the program's folder is: its bytes (a link: its target) and its modification time.
struct FileState {
    QByteArray bytes;
    qint64 modified = 0;
    bool operator==(const FileState&) const = default;
};

// Every file below the program's folder (links not followed), by its path there.
QMap<QString, FileState> folderState()
{
    QMap<QString, FileState> files;
    const QDir root(ProgramFolder());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        FileState s;
        if (info.isSymLink()) {
            s.bytes = QFile::encodeName(info.symLinkTarget());
        } else {
            QFile f(info.filePath());
            if (f.open(QIODevice::ReadOnly))
                s.bytes = f.readAll();
            s.modified = info.lastModified().toMSecsSinceEpoch();
        }
        files.insert(root.relativeFilePath(info.filePath()), s);
    }
    return files;
}

// The modification time of a file set a day back, so that a file written again with the same bytes shows.
bool setBack(const QString& path)
{
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time(nullptr) - 86400;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace

class RefusedActionsTest : public WindowTest {
    Q_OBJECT

private slots:
    void init() { QVERIFY(startProgram()); }
    void cleanup() { endProgram(); }
    void refusalWritesNothing_data();
    void refusalWritesNothing();
};

void RefusedActionsTest::refusalWritesNothing_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < rows().size(); ++i)
        QTest::newRow(rows()[i].tag) << int(i);
}

void RefusedActionsTest::refusalWritesNothing()
{
    QFETCH(int, row);
    const Row& r = rows()[std::size_t(row)];
    for (const Seed& seed : r.files) {
        const QString path = ProgramPath(QString::fromUtf8(seed.path));
        if (seed.bytes == folder) {
            QVERIFY2(QDir().mkpath(path), qPrintable(path));
            continue;
        }
        if (seed.bytes) {
            QFile f(path);
            QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
            const QByteArray bytes = seed.bytes();
            QCOMPARE(f.write(bytes), bytes.size());
        }
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        QVERIFY2(setBack(path), qPrintable(path));
    }
    QWidget* window = r.window();
    QVERIFY(window);
    for (const Step& step : r.steps) {
        apply(window, step);
        if (QTest::currentTestFailed())
            return;
    }
    QPushButton* action = findByName<QPushButton>(window, QString::fromUtf8(r.action));
    QVERIFY(action && action->isEnabled());

    const QMap<QString, FileState> before = folderState();
    messages_->messages.clear();
    {
        const RunSafetyNet net;  // a start that is not refused is stopped, and fails below
        QTest::mouseClick(action, Qt::LeftButton);
    }
    QStringList shown;
    for (const MsgRecorder::Message& m : messages_->messages)
        shown << m.text;
    QVERIFY2(shown == QStringList{QString::fromUtf8(r.refusal)},
             qPrintable(QStringLiteral("shown:\n%1\nexpected:\n%2").arg(shown.join(u"\n--\n"), QString::fromUtf8(r.refusal))));

    const QMap<QString, FileState> after = folderState();
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" gone");
        else if (after.value(it.key()).bytes != it.value().bytes)
            changed << it.key() + QStringLiteral(" written");
        else if (after.value(it.key()).modified != it.value().modified)
            changed << it.key() + QStringLiteral(" touched");
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            changed << it.key() + QStringLiteral(" made");
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral(", "))));
}

QTEST_MAIN(RefusedActionsTest)
#include "refused_actions_test.moc"
