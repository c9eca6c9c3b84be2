// Typed numbers that name a file: a file, plan or experiment number is a whole number from 0 that fits the
// file name (ParseCount16). The rule itself, then every box of every window that names a file, loading and
// saving: a number that is not such a number ("1,5", "2,5", "-0", "1e-320", "-1", "32768") is refused with
// the window's message, and nothing in the program's folder is read into the window or written (in
// particular the user's files of the numbers it would round to stay as they were).

#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/Form13.h"
#include "experiments/Form15.h"
#include "experiments/Form19.h"
#include "gravity_benches/Form25.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "observations/Form10.h"
#include "observations/Form22.h"
#include "orbit_files/drift_files.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "tests/support/record_texts.h"
#include "tests/support/window_test.h"
#include "tools/Form24.h"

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

#include <functional>

namespace {

QWidget* window(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    qWarning("no window %s", qPrintable(name));
    return nullptr;
}

// A control named "Form10.Text56": the window, then the control in it.
template <typename T>
T* control(const QString& qualified)
{
    const QStringList parts = qualified.split(u'.');
    return findByName<T>(window(parts[0]), parts[1]);
}

void press(const QString& qualified)
{
    QAbstractButton* b = control<QAbstractButton>(qualified);
    QVERIFY2(b && b->isEnabled(), qPrintable(qualified));
    if (qobject_cast<QPushButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        clickIndicator(b);
}

void type(const QString& qualified, const QString& text)
{
    QLineEdit* box = control<QLineEdit>(qualified);
    QVERIFY2(box, qPrintable(qualified));
    box->clear();
    typeText(box, text);
}

template <typename Window>
void showWindow()
{
    forms.show<Window>();
}

bool writeFile(const QString& relative, const QByteArray& bytes)
{
    QFile f(ProgramPath(relative));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every folder and file below the program's folder with its bytes (the DE405 files, links into the build,
// aside).
QMap<QString, QByteArray> folderContents()
{
    QMap<QString, QByteArray> all;
    const QDir root(ProgramFolder());
    QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        all.insert(root.relativeFilePath(path), it.fileInfo().isDir() || !f.open(QIODevice::ReadOnly)
                                                    ? QByteArray("(folder)")
                                                    : f.readAll());
    }
    return all;
}

// The Sun observed three times in January 1900, as the summary observatory's file 101.
QByteArray SunObservations()
{
    QByteArray bytes = "SUMM\r\n2\r\n3\r\n4\r\n1900 1900\r\n";
    for (int day : {5, 9, 13})
        bytes += MoonRecord(1900, day, "Jan", 12, 285.5819, -23.611875) + "\r\n";
    return bytes;
}

// A sample of three points, as the model writes it for plan 1, experiment 1, Mercury.
const QString kSample = QStringLiteral("Plan1/Txt1/Orvane1Ras1.txt");
const QByteArray kSampleHead = "h1\r\nh2\r\nh3\r\nh4\r\n";
QByteArray samplePoint(int k)
{
    return ZonedLine({7, 1000LL * (k - 1), 123456788LL + k, 1, 2, 3, 4, 5});
}

QByteArray readFile(const QString& relative)
{
    QFile f(ProgramPath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class FileNumbersTest : public WindowTest {
    Q_OBJECT

    // A box that names a file and a button that reads or writes that file, with the window's message for a
    // number refused and the files the number names (%1 for the number): before each number the user's own
    // files of those names are put there, copies of the file `like` where there is one (so that a number
    // taken loads one of them without a word), else a text. `open` starts from a fresh program: it opens the
    // window and does what the button needs besides the number (a chosen observatory, a drift file read, a
    // finished run); `again` readies it for the next number after a refusal.
    //
    // A box that counts or picks something (a point, a body, the steps between outputs, a plan whose folders
    // must be there) is such a case with the numbers it refuses (`refused`, in place of the file numbers'),
    // its message (%1 for the number as typed) and the files it would change.
    //
    // `valid` is a number the box takes: typed, it is the one used (takenAsWritten): the file of that
    // number is the one read (the user's copy of `like`, the only one there) or written, with the messages
    // `taken` (%1 for the number) and no other; `check`, where there is one, looks at what the number
    // picked. `arm` readies the window just before a number is typed (a stop for a loop it would start).
    struct Case {
        QString box, button, message, files, like;
        std::function<void()> open, again;
        QStringList refused{"1,5", "2,5", "-0", "1e-320", "-1", "32768"};
        QString valid = QStringLiteral("2");
        QStringList taken;
        std::function<void()> check, arm;
    };
    QStringList order_;
    QMap<QString, Case> cases_;
    QString opened_;  // the case the running program was opened for

    Case& add(const QString& name, const QString& box, const QString& button, const QString& message,
              const QString& files, const QString& like, const std::function<void()>& open,
              const std::function<void()>& again = {})
    {
        order_ << name;
        Case c;
        c.box = box;
        c.button = button;
        c.message = message;
        c.files = files;
        c.like = like;
        c.open = open;
        c.again = again;
        return *cases_.insert(name, c);
    }
    // The user's own files of the numbers a case names, before a number is typed: copies of `like` where
    // there is one, else a text.
    void putUsersFiles(const Case& c, const QStringList& numbers)
    {
        if (c.files.isEmpty())
            return;
        QFile like(ProgramPath(c.like));
        QVERIFY(c.like.isEmpty() || like.open(QIODevice::ReadOnly));
        const QByteArray bytes = c.like.isEmpty() ? QByteArray() : like.readAll();
        for (const QString& n : numbers) {
            const QString file = c.files.arg(n);
            if (QFileInfo(ProgramPath(file)).dir().exists())
                QVERIFY(writeFile(file, c.like.isEmpty() ? "the user's " + file.toUtf8() : bytes));
        }
    }
    QStringList messages() const { return messages_->texts(); }

    // The reduction window with the summary observatory's file 101 of the Sun chosen.
    void chooseObservatory()
    {
        type("Form10.Text56", "101");
        press("Form10.Option9(6)");  // SUMM
        QVERIFY2(messages().isEmpty(), qPrintable(messages().join("; ")));
    }
    // The reduction window on observations of the Sun, no observatory chosen yet.
    static void openReduction()
    {
        Main.gamma = 66.7259e-12;
        QVERIFY(writeFile("Obs/SUMM0_G_101.txt", SunObservations()));
        forms.show<Form10>();
        press("Form10.Option2");  // "Obs"
        type("Form10.Text1", "0");
    }
    void openObservatory()
    {
        openReduction();
        chooseObservatory();
    }
    void reduce()
    {
        press("Form10.Command1");
        QVERIFY2(messages().isEmpty() && Stat.Nobor == 3, qPrintable(messages().join("; ")));
    }
    // The drift file of plan 1 for Mercury: three experiments with drifts of their own.
    static void mercuryDrifts()
    {
        Stat.Nplan = 3;
        for (int e = 1; e <= 3; ++e)
            for (int k = 1; k <= 6; ++k)
                Stat.dRas100(1, std::size_t(k), std::size_t(e)) = 0.5 * e * k;
        QVERIFY(WriteRasDriftFile(1, 1));
    }

    void addCases();

private slots:
    void initTestCase() { addCases(); }
    void cleanup()
    {
        if (QTest::currentTestFailed()) {
            endProgram();
            opened_.clear();
        }
    }
    void cleanupTestCase() { endProgram(); }

    void rule_data();
    void rule();
    void refusedEverywhere_data();
    void refusedEverywhere();
    void takenAsWritten_data();
    void takenAsWritten();
};

void FileNumbersTest::rule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("number");
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("7") << "7" << true << 7;
    QTest::newRow("blanks and plus") << " +12 " << true << 12;
    QTest::newRow("whole with a comma") << "3,0" << true << 3;
    QTest::newRow("whole with an exponent") << "1e3" << true << 1000;
    QTest::newRow("largest") << "32767" << true << 32767;
    QTest::newRow("1,5") << "1,5" << false << 0;
    QTest::newRow("2,5") << "2,5" << false << 0;
    QTest::newRow("-0") << "-0" << false << 0;
    QTest::newRow("1e-320") << "1e-320" << false << 0;
    QTest::newRow("-1") << "-1" << false << 0;
    QTest::newRow("32768") << "32768" << false << 0;
    QTest::newRow("1e5") << "1e5" << false << 0;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("a path") << "..\\1" << false << 0;
    QTest::newRow("inf") << "inf" << false << 0;
}

void FileNumbersTest::rule()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(int, number);
    int16_t n = -5;
    QCOMPARE(ParseCount16(text, n), accepted);
    QCOMPARE(int(n), accepted ? number : -5);
}

void FileNumbersTest::addCases()
{
    const QString plan = QStringLiteral("Задайте правильно номер плана: целое число от 0 до 32767");
    const QString experiment = QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767 | Orvane7");
    const QString series = QStringLiteral("Ошибка при выполнение плана\n");
    const QString drifts = QStringLiteral("Plan1/Orvane1Ras.dat");  // mercuryDrifts()
    const QString levels = QStringLiteral("Plan1/OrvanePlan1.dat");
    const QString planFile = QStringLiteral("Obs/Plan1/SUMM0_101_1.dat");

    // The startup window: the orbit check's NC0, the steps between its outputs (stopped at its first output
    // should it run), and the object data file.
    const QString interval7m =
        QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767 | Orvane7m");
    Case& nc0 = add("Form1 NC0, orbit check", "Form1.Text29", "Form1.Command13", interval7m, "", "", [] {});
    nc0.refused = {"1,5", "2,5", "3,5"};
    nc0.arm = [] { clickAt(3, control<QPushButton>("Form1.Command5")); };
    Case& divisor = add("Form1 step divisor, orbit check", "Form1.Text31", "Form1.Command13",
                        QStringLiteral("Задайте правильно делитель шага: целое число от 1 до 32767 | Orvane7m"), "",
                        "", [] {});
    divisor.refused = {"1,5", "2,5"};
    divisor.arm = nc0.arm;
    // The startup window: the object data file, a count from 0 to 32767 stated by the load and the save alike.
    const QString objectFile7m =
        QStringLiteral("Задайте правильно номер файла: целое число от 0 до 32767 | Orvane7m");
    add("Form1 load", "Form1.Text23", "Form1.Command3", objectFile7m, "Dat/Orvane%1.dat", "Dat/Orvane1.dat", [] {
        press("Form1.Command4");  // file 1 saved
        press("Form1.Option6");   // "из файла"
    });
    add("Form1 save", "Form1.Text23", "Form1.Command4", objectFile7m, "Dat/Orvane%1.dat", "", [] {});

    // The modelling window: the run files of the experiment.
    // A run of the model to 1802 that writes its orbit file: the object picks the body measured and its
    // folder, the experiment number the file.
    const auto shortRun = [] {
        forms.show<Form2>();
        type("Form2.Text40", "1802");
        control<QCheckBox>("Form2.Check20")->setChecked(true);
    };
    add("Form2 start", "Form2.Text8", "Form2.Command1",
        QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767 | Orvane7"),
        "Plan0/Txt1/Orvane1Ras%1.txt", "", shortRun);
    Case& object =
        add("Form2 object, start", "Form2.Text13", "Form2.Command1",
            QStringLiteral("Номер планеты для вычисления параметров должен быть от 1 до 10 | Orvane7"),
            "Plan0/Txt%1/Orvane%1Ras1.txt", "",
            shortRun);
    object.refused = {"1,5", "2,5", "-0", "1e-320"};
    Case& steps = add("Form2 NC0, start", "Form2.Text37", "Form2.Command1",
                      QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767 | Orvane7"),
                      "", "", shortRun);
    steps.refused = {"1,5", "2,5"};
    steps.valid = QStringLiteral("1000");

    // The statistics window: the sample of a run (plan and experiment) and the drift file of a plan.
    const auto form6Drifts = [] {
        mercuryDrifts();
        forms.show<Form6>();
    };
    const auto form6DriftsRead = [form6Drifts] {
        form6Drifts();
        press("Form6.Command4");  // the drift file of plan 1 read
        type("Form6.Text24", "7");  // a drift of its own
    };
    Case& point = add("Form6 point, delete", "Form6.Text5", "Form6.Command1",
                      QStringLiteral("Задайте правильно номер удаляемой точки: целое число от 1 до 3 | Orvane7"), "",
                      "", [] {
                          QVERIFY(writeFile(kSample, kSampleHead + ZonedLine({32000, 245154500}) + samplePoint(1) +
                                                         samplePoint(2) + samplePoint(3)));
                          forms.show<Form6>();
                          press("Form6.Command6");  // the sample loaded
                      });
    point.refused = {"1,5", "3,5", "0,5", "-0", "1e-320", "0", "4"};
    point.check = [] {  // point 2 gone, points 1 and 3 kept (their values in the third column)
        const QByteArray bytes = readFile(kSample);
        QVERIFY2(bytes.contains(" 123456789 ") && !bytes.contains(" 123456790 ") && bytes.contains(" 123456791 "),
                 bytes.constData());
    };
    // The trend fit of that sample: the first point of its range and the points of a group.
    const auto sampleLoaded = point.open;
    const QString fitTitle = QStringLiteral(": целое число от 1 до 32767 | Orvane7mm");
    // The first point is read against the sample of 3 points, and its message states that range.
    Case& first = add("Form6 first point, fit", "Form6.Text15", "Form6.Command9",
                      QStringLiteral("Задайте правильно номер начальной точки: целое число от 1 до 3 | Orvane7mm"), "",
                      "", sampleLoaded);
    first.refused = {"1,5", "2,5", "-0", "1e-320"};
    first.valid.clear();
    Case& group = add("Form6 group size, fit", "Form6.Text4", "Form6.Command9",
                      QStringLiteral("Задайте правильно число точек в группе") + fitTitle, "", "", [sampleLoaded] {
                          sampleLoaded();
                          type("Form6.Text16", "3");  // the last point of the sample
                      });
    group.refused = {"1,5", "0,5", "-0", "1e-320"};
    group.valid.clear();
    const QString form6Plan = QStringLiteral("Задайте правильно номер плана: целое число от 0 до 32767 | Orvane7");
    const QString form6Experiment = QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767 | Orvane7");
    add("Form6 plan, sample", "Form6.Text28", "Form6.Command6", form6Plan, "Plan%1/Txt1/Orvane1Ras1.txt", "",
        &showWindow<Form6>);
    add("Form6 experiment, sample", "Form6.Text10", "Form6.Command6", form6Experiment, "Plan1/Txt1/Orvane1Ras%1.txt",
        "", &showWindow<Form6>);
    add("Form6 plan, drift load", "Form6.Text28", "Form6.Command4", form6Plan, "Plan%1/Orvane1Ras.dat", drifts,
        form6Drifts);
    add("Form6 plan, drift save", "Form6.Text28", "Form6.Command5", form6Plan, "Plan%1/Orvane1Ras.dat", drifts,
        form6DriftsRead);
    add("Form6 experiment, drift save", "Form6.Text10", "Form6.Command5",
        QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 91 | Orvane7"), "", "", form6DriftsRead);

    // The reduction window: the observation file, the Good file and the statistics file. A refused start
    // asks for the observatory to be chosen again.
    const auto rechoose = [this] { chooseObservatory(); };
    const QString obsFile = QStringLiteral("Введите правильно данные\nфайл Obs №: целое число от 0 до 32767 | Orvane7");
    add("Form10 file, observatory", "Form10.Text56", "Form10.Option9(6)", obsFile, "Obs/SUMM0_G_%1.txt",
        "Obs/SUMM0_G_101.txt", &openReduction);
    add("Form10 file, start", "Form10.Text56", "Form10.Command1", obsFile + QStringLiteral(".0"), "Obs/SUMM0_G_%1.txt",
        "Obs/SUMM0_G_101.txt", [this] { openObservatory(); }, rechoose);
    Case& body = add("Form10 body, start", "Form10.Text1", "Form10.Command1",
                     QStringLiteral("Объект № %1 не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7.0"),
                     "Obs/SUMM%1_G_101.txt", "Obs/SUMM0_G_101.txt", [this] { openObservatory(); }, [this] {
                         type("Form10.Text1", "0");  // the Sun, for the choice of the observatory again
                         chooseObservatory();
                     });
    body.refused = {"1,5", "2,5", "-0", "1e-320"};
    body.valid = QStringLiteral("0");
    body.check = [] { QCOMPARE(int(Stat.Nobor), 3); };  // the three records of the Sun reduced
    add("Form10 Good file, start", "Form10.Text57", "Form10.Command1",
        QStringLiteral("Введите правильно данные\nGood №: целое число от 0 до 32767 | Orvane7.0"), "Obs/SUMM0_G_%1LB.txt", "",
        [this] {
            openObservatory();
            press("Form10.Check22");  // "++File Bad, Good №"
        },
        rechoose);
    add("Form10 file, statistics", "Form10.Text56", "Form10.Command15", obsFile + QStringLiteral(".0"),
        "Dat/StatSUMM0_%1.txt", "", [this] {
            openObservatory();
            press("Form10.Check21");  // "+Статистика"
            reduce();
        });

    // The plan window on observations: the plan experiment file (plan, experiment and observation file) and
    // the dated element points of a plan.
    const auto form13 = [this] {
        openObservatory();
        forms.show<Form13>();
    };
    const auto form13FromFile = [form13] {
        form13();
        press("Form13.Command2");  // plan 1, experiment 1 written
        press("Form13.Option1");   // "файла"
    };
    add("Form13 plan, load", "Form13.Text26", "Form13.Command1", plan + " | Orvane7", "Obs/Plan%1/SUMM0_101_1.dat", planFile,
        form13FromFile);
    add("Form13 plan, write", "Form13.Text26", "Form13.Command2", plan + " | Orvane7", "Obs/Plan%1/SUMM0_101_1.dat", "",
        form13);
    add("Form13 experiment, load", "Form13.Text27", "Form13.Command1", experiment, "Obs/Plan1/SUMM0_101_%1.dat",
        planFile, form13FromFile);
    add("Form13 experiment, write", "Form13.Text27", "Form13.Command2", experiment, "Obs/Plan1/SUMM0_101_%1.dat", "",
        form13);
    // The object: one of the bodies the reduction takes, refused as the reduction window refuses it.
    Case& planBody = add("Form13 object, write", "Form10.Text1", "Form13.Command2",
                         QStringLiteral("Объект № %1 не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7"),
                         "Obs/Plan1/SUMM%1_101_1.dat", "", form13);
    planBody.refused = {"12", "10", "32768", "1,5", "-1"};
    Case& planEarth = add("Form13 object Earth, write", "Form10.Text1", "Form13.Command2",
                          QStringLiteral("Землю не наблюдали | Orvane7"), "Obs/Plan1/SUMM%1_101_1.dat", "", form13);
    planEarth.refused = {"3"};
    planEarth.valid.clear();  // as "Form13 object, write"
    Case& planBodyLoad = add("Form13 object, load", "Form10.Text1", "Form13.Command1",
                             QStringLiteral("Объект № %1 не обрабатывается: допустимы 0, 1, 2, 4–9, 11 | Orvane7"),
                             "Obs/Plan1/SUMM%1_101_1.dat", planFile, form13FromFile);
    planBodyLoad.refused = {"12", "1,5"};
    planBodyLoad.valid.clear();  // a plan file of another body: the load goes on to its own checks
    add("Form13 observation file, write", "Form10.Text56", "Form13.Command2",
        QStringLiteral("Введите правильно данные\nфайл Obs №: целое число от 0 до 32767 | Orvane7"), "Obs/Plan1/SUMM0_%1_1.dat",
        "", form13);
    add("Form13 plan, dated point", "Form13.Text26", "Form13.Command7", plan + " | Orvane7", "Dox/Plan%1/Orvane3Nab.txt", "",
        [this, form13] {
            form13();
            reduce();  // the mean epoch of the observations, after the date of the plan
        });

    // The optimisation window: the plan levels file, the drift files of a plan and the run files of a series.
    // Its defaults leave every experiment of a series unrunnable (a mass ratio of 0): a number taken shows
    // that experiment's refusal instead of the number's, and no run starts.
    add("Form15 plan, load", "Form15.Text4", "Form15.Command14", plan + " | Orvane7m", "Plan%1/OrvanePlan%1.dat", levels, [] {
        forms.show<Form15>();
        press("Form15.Command12");  // plan 1 saved
    });
    add("Form15 plan, save", "Form15.Text4", "Form15.Command12", plan + " | Orvane7m", "Plan%1/OrvanePlan%1.dat", "",
        &showWindow<Form15>);
    add("Form15 plan, criterion", "Form15.Text4", "Form15.Command10", plan + " | Orvane7m", "Plan%1/Orvane1Ras.dat", "", [this] {
        forms.show<Form15>();
        press("Form15.Command4");  // the observed drifts (none on file: the criterion may be asked for)
        messages_->messages.clear();
    });
    // A series takes plans from 1 and the experiments of the plan built in the tables (25 as the window opens).
    add("Form15 plan, series", "Form15.Text4", "Form15.Command8",
        series + "Задайте правильно номер плана: целое число от 1 до 32767 | Orvane7m", "", "", &showWindow<Form15>);
    add("Form15 first experiment, series", "Form15.Text5", "Form15.Command8",
        series + "Задайте правильно номер первого эксперимента: целое число от 1 до 25 | Orvane7m", "", "",
        &showWindow<Form15>);
    add("Form15 last experiment, series", "Form15.Text6", "Form15.Command8",
        series + "Задайте правильно номер последнего эксперимента: целое число от 1 до 25 | Orvane7m", "", "",
        &showWindow<Form15>);

    // A plan whose folders the workspace lacks (it has plans 0 to 3): refused before a run or a write.
    // The number is right; the message names the folder that is missing.
    const QString noPlan = QStringLiteral("Для плана № %1 нет папки\n{folder}Plan%1");
    const QString unrunnable = QStringLiteral("отношение масс X6 = 0 не дает массы планеты | Orvane7m");
    Case& series4 = add("Form15 plan folders, series", "Form15.Text4", "Form15.Command8",
                        "Ошибка при выполнение плана\n" + noPlan + " | Orvane7m", "", "", &showWindow<Form15>);
    series4.refused = {"4", "1000"};
    Case& save4 = add("Form15 plan folders, save", "Form15.Text4", "Form15.Command12", noPlan + " | Orvane7m", "",
                      "", &showWindow<Form15>);
    save4.refused = {"4", "1000"};
    save4.valid.clear();  // as "Form15 plan, save"

    // The weights window: the plan levels file and the drift file of a plan, and the experiment whose drifts
    // a save writes back.
    add("Form19 plan, load", "Form19.Text7", "Form19.Command4", plan + " | Orvane7", "Plan%1/OrvanePlan%1.dat", levels, [] {
        forms.show<Form19>();
        press("Form19.Command5");  // plan 1 saved
    });
    add("Form19 plan, save", "Form19.Text7", "Form19.Command5", plan + " | Orvane7", "Plan%1/OrvanePlan%1.dat", "",
        &showWindow<Form19>);
    add("Form19 plan, drift view", "Form19.Text7", "Form19.Command1", plan + " | Orvane7", "Plan%1/Orvane1Ras.dat", drifts, [] {
        mercuryDrifts();
        forms.show<Form19>();
    });
    add("Form19 experiment, drift save", "Form19.Text8", "Form19.Command2",
        QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 91 | Orvane7"), "", "", [] {
        mercuryDrifts();
        forms.show<Form19>();
        press("Form19.Command1");  // plan 1, Mercury viewed
    });

    Case& weights4 = add("Form19 plan folders, save", "Form19.Text7", "Form19.Command5", noPlan + " | Orvane7", "",
                         "", &showWindow<Form19>);
    weights4.refused = {"4", "1000"};
    weights4.valid.clear();  // as "Form19 plan, save"

    // The planets' perturbations: the perturbation file.
    const QString pertFile =
        QStringLiteral("Введите правильно данные\nномер файла: целое число от 0 до 32767 | Orvane7");
    add("Form22 load", "Form22.Text10", "Form22.Command3", pertFile, "Dat/dL%1.dat", "Dat/dL1.dat",
        &showWindow<Form22>);
    add("Form22 save", "Form22.Text10", "Form22.Command4", pertFile, "Dat/dL%1.dat", "", &showWindow<Form22>);
    // ... and a coefficient beyond the file's field (its millionths a whole number of 32 bits): named with the
    // largest value the file holds, the file left as it was. The largest is written whole.
    const QString pertField = QStringLiteral("Введите правильно данные\nкоэффициент при %2 для %3 = %1: в файл "
                                             "\\Dat\\dL1.dat записываются значения до 2147,483647 по модулю | Orvane7");
    Case& coefficient = add("Form22 coefficient, save", "Form22.Text1(11)", "Form22.Command4",
                            pertField.arg("%1", "sin ( L - 2 D1 )", "Меркурия"), "", "", &showWindow<Form22>);
    coefficient.refused = {"99999", "-99999", "2147,483648", "-2147,4836481"};
    coefficient.valid = QStringLiteral("-2147,4836479");
    coefficient.check = [] { QVERIFY(readFile("Dat/dL1.dat").contains("-2147483647 ")); };
    Case& coefficient2 = add("Form22 coefficient of the second planet, save", "Form22.Text1(88)", "Form22.Command4",
                             pertField.arg("%1", "sin(L2-2D)", "Марса"), "", "", &showWindow<Form22>);
    coefficient2.refused = {"99999"};
    coefficient2.valid.clear();

    // ... and the planet that perturbs Mercury first, a planet from 1 to 9.
    Case& perturber = add("Form22 perturbing planet", "Form22.Text4", "Form22.Command1",
                          QStringLiteral("Введите правильно данные\nномер возмущающей планеты для Меркурия: целое "
                                         "число от 1 до 9 | Orvane7"),
                          "", "", &showWindow<Form22>);
    perturber.refused = {"1,5", "2,5", "4,5", "0", "10"};
    perturber.valid = QStringLiteral("4");
    perturber.check = [] { QCOMPARE(int(Main.Npert1[1]), 4); };

    // The ephemeris test: the body whose state it shows, from 0 to 11.
    Case& state = add("Form24 body, state", "Form24.Text11", "Form24.Command1",
                      QStringLiteral("Задайте правильно номер объекта: целое число от 0 до 11 | Orvane7"), "", "",
                      &showWindow<Form24>);
    state.refused = {"1,5", "2,5", "-0", "1e-320", "-1", "12"};

    // The two-body bench: the pulsar file, a count from 0 to 32767 stated by the load and the save alike.
    add("Form25 load", "Form25.Text2", "Form25.Command7", objectFile7m, "Dat/Pulsar%1.dat", "Dat/Pulsar1913.dat", [] {
        forms.show<Form25>();
        press("Form25.Command8");  // file 1913 saved
    });
    add("Form25 save", "Form25.Text2", "Form25.Command8", objectFile7m, "Dat/Pulsar%1.dat", "", &showWindow<Form25>);
    // ... and the body whose parameters the Dox0 theory gives, one of its tables' 0 to 13.
    Case& dox0 = add("Form25 body, Dox0", "Form25.Text12", "Form25.Command7",
                     QStringLiteral("Задайте правильно номер планеты: целое число от 0 до 13 | Orvane7m"), "", "", [] {
        forms.show<Form25>();
        press("Form25.Option12");  // "по теории Dox0 для планеты №"
    });
    dox0.refused = {"1,5", "2,5", "-0", "1e-320", "-1", "14"};
    // ... and the steps between the outputs of its run (stopped at its first output should it run).
    Case& twoBodySteps = add("Form25 NC0, start", "Form25.Text36", "Form25.Command1",
                             QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до "
                                            "32767 | Orvane7mm"),
                             "", "", [] {
                                 forms.show<Form25>();
                                 press("Form25.Command6");  // "Задать координаты и скорости"
                             });
    twoBodySteps.refused = {"1,5", "2,5"};
    twoBodySteps.valid = QStringLiteral("100");
    twoBodySteps.arm = [] { clickAt(3, control<QPushButton>("Form25.Command2")); };  // "Остановить"

    // What the number typed leads to where the window's defaults, or the user's text in the file, stop it:
    // the message names the file, or the experiment, of that number.
    const auto unreadable = [](const QString& file) {
        return QStringList{QStringLiteral("Ошибка чтения данных из файла\n") + file + QStringLiteral(" | Orvane7")};
    };
    // The statistics window says, too, that a sample it cannot read leaves it none (the user's line has no
    // line end: a line cut short).
    const auto noSample = [](const QString& file) {
        return QStringList{QStringLiteral("Ошибка чтения данных из файла\n") + file +
                           QStringLiteral("\nпоследняя строка файла оборвана: в ней нет конца строки\nВ выборке нет "
                                          "ни одной точки | Orvane7")};
    };
    cases_["Form6 plan, sample"].taken = noSample(QStringLiteral("\\Plan%1\\Txt1\\Orvane1Ras1.txt"));
    cases_["Form6 experiment, sample"].taken = noSample(QStringLiteral("\\Plan1\\Txt1\\Orvane1Ras%1.txt"));
    cases_["Form13 plan, dated point"].taken = unreadable(QStringLiteral("\\Dox\\Plan%1\\Orvane3Nab.txt"));
    cases_["Form15 plan, criterion"].taken = unreadable(QStringLiteral("\\Plan%1\\Orvane1Ras.dat"));
    // The drift file read is plan 1's: a save for plan 2 is refused as one of a file not read.
    cases_["Form6 plan, drift save"].taken = {QStringLiteral("У Вас не были загружены данные из файла | Orvane7")};
    const QString series1 = QStringLiteral("Ошибка при выполнение плана\nЭксперимент № 1: ") + unrunnable;
    for (const char* name : {"Form15 plan, series", "Form15 last experiment, series", "Form15 plan folders, series"})
        cases_[QString::fromLatin1(name)].taken = {series1};
    cases_["Form15 first experiment, series"].taken = {QStringLiteral("Ошибка при выполнение плана\nЭксперимент № %1: ") +
                                                       unrunnable};
}

void FileNumbersTest::refusedEverywhere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    for (const QString& name : order_)
        for (const QString& value : cases_[name].refused)
            QTest::newRow(qPrintable(name + ": " + value)) << name << value;
}

// The number is refused with the window's message, before anything is read or written: every folder and
// file of the program stays as it was, the user's files of the numbers it would round to among them.
void FileNumbersTest::refusedEverywhere()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    const Case& c = cases_[name];
    if (opened_ != name) {
        endProgram();
        QVERIFY(startProgram());
        c.open();
        if (QTest::currentTestFailed())
            return;
        opened_ = name;
    } else if (c.again) {
        messages_->messages.clear();
        c.again();
        if (QTest::currentTestFailed())
            return;
    }
    messages_->messages.clear();
    putUsersFiles(c, {"2", "0", "-1", "32768"});
    if (QTest::currentTestFailed())
        return;
    if (c.arm)
        c.arm();
    const QMap<QString, QByteArray> before = folderContents();

    type(c.box, value);
    press(c.button);

    const QMap<QString, QByteArray> after = folderContents();
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            changed << it.key() + " (new)";
    QVERIFY2(changed.isEmpty(), qPrintable("written: " + changed.join(", ")));
    QCOMPARE(messages(), QStringList{QString(c.message)
                                         .replace(QStringLiteral("%1"), value)
                                         .replace(QStringLiteral("{folder}"), ProgramPath(QString()))});
}

void FileNumbersTest::takenAsWritten_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : order_)
        if (!cases_[name].valid.isEmpty())
            QTest::newRow(qPrintable(name + ": " + cases_[name].valid)) << name;
}

// A number the box takes is the one used: of the files it names, the one of that number is read (the user's
// copy of `like`, with `like` itself taken away, so that no other could be) or written, and nothing else of
// them changes; the window shows the messages the case expects and no refusal.
void FileNumbersTest::takenAsWritten()
{
    QFETCH(QString, name);
    const Case& c = cases_[name];
    endProgram();
    opened_.clear();
    QVERIFY(startProgram());
    c.open();
    if (QTest::currentTestFailed())
        return;
    messages_->messages.clear();
    putUsersFiles(c, {c.valid});
    if (QTest::currentTestFailed())
        return;
    const QString file = c.files.isEmpty() ? QString() : c.files.arg(c.valid);
    if (!c.like.isEmpty() && c.like != file)
        QVERIFY(QFile::remove(ProgramPath(c.like)));
    if (c.arm)
        c.arm();
    const QMap<QString, QByteArray> before = folderContents();

    type(c.box, c.valid);
    press(c.button);

    QStringList taken;
    for (const QString& m : c.taken)
        taken << QString(m).replace(QStringLiteral("%1"), c.valid);
    QVERIFY2(messages() == taken, qPrintable(messages().join("; ")));
    if (!file.isEmpty()) {
        const QMap<QString, QByteArray> after = folderContents();
        QStringList named;  // the files of other numbers of this box that changed
        for (auto it = after.begin(); it != after.end(); ++it)
            for (const char* n : {"0", "1", "3", "4", "32767"})
                if (it.key() == c.files.arg(QString::fromLatin1(n)) && before.value(it.key()) != it.value())
                    named << it.key();
        QVERIFY2(named.isEmpty(), qPrintable("written: " + named.join(", ")));
        if (c.like.isEmpty() && c.taken.isEmpty())
            QVERIFY2(after.value(file) != before.value(file), qPrintable(file + " not written"));
        else
            QCOMPARE(after.value(file), before.value(file));
    }
    if (c.check)
        c.check();
}

QTEST_MAIN(FileNumbersTest)
#include "file_numbers_test.moc"
