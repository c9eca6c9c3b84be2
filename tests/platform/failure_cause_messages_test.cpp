// Messages that name what went wrong, as a user meets them: a DE405 file of the date that is not in the
// workspace's JPL folder, a typed value that leaves nothing to draw, a check started before its set-up, and
// a typed value that the equations could not use. A date whose DE405 file is not there is no wrong data: in
// every window the reader's message says that the files hold no such date, and one more line names the file
// and what puts it in place: for the years the set-up script converts the command that writes them, for the
// others JPL's own file put into the folder. A typed value that is wrong is told as wrong data (a gravity
// speed as the speed that must be set), never as a file that cannot be read nor as a failure of the
// equations; a check without its set-up asks for the set-up. Every case shows exactly one message.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/mass_sets.h"
#include "core/stat_state.h"
#include "earth_rotation/Form16.h"
#include "experiments/Form15.h"
#include "experiments/Form19.h"
#include "gravity_benches/Form25.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "observations/Form10.h"
#include "observations/Form22.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "platform/workspace.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/missing_de405.h"
#include "tests/support/record_texts.h"
#include "tests/support/window_test.h"
#include "tools/Form20.h"
#include "tools/Form24.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

// The line that names the DE405 file of `year`, missing from the program's JPL folder.
QString missingFile(int year)
{
    return QString::fromStdString(MissingDe405Line(
        year, ProgramPath(QStringLiteral("JPL")).toStdString(),
        (SharedFolder() + QStringLiteral("/scripts/setup-jpl.sh")).toStdString()));
}

QLineEdit* box(QWidget* w, const QString& name) { return findByName<QLineEdit>(w, name); }

void type(QWidget* w, const QString& name, const QString& text)
{
    QLineEdit* b = box(w, name);
    QVERIFY2(b, qPrintable(name));
    b->setText(text);
}

// A push button clicked with the mouse, an option button or a check box on its indicator.
void press(QWidget* w, const QString& name)
{
    QAbstractButton* b = findByName<QAbstractButton>(w, name);
    QVERIFY2(b && b->isEnabled(), qPrintable(name));
    if (qobject_cast<QPushButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        clickIndicator(b);
}

void tick(QWidget* w, const QString& name, bool on)
{
    QAbstractButton* b = findByName<QAbstractButton>(w, name);
    QVERIFY2(b, qPrintable(name));
    if (b->isChecked() != on)
        clickIndicator(b);
    QCOMPARE(b->isChecked(), on);
}

template <typename Window>
Window& openFrom(QWidget& from, const QString& button)
{
    press(&from, button);
    return forms.get<Window>();
}

Form2& modelWindow() { return openFrom<Form2>(forms.get<Form1>(), QStringLiteral("Command1")); }

// A plan's drift file of body 1: experiment e has the drift drift(e) in its first column, 0 in the others.
void writeRasDriftFile(int plan, int n, const std::function<double(int)>& drift)
{
    TextFileWriter w;
    QVERIFY(w.open(ProgramPath(QStringLiteral("Plan%1/Orvane1Ras.dat").arg(plan))));
    w.print({QStringLiteral("Обработанные данные расчета для плана № %1  по планете № 1").arg(plan)});
    w.print({int16_t(n)});
    w.print({QStringLiteral("№ эксперимента  перигелий")});
    for (int e = 1; e <= n; ++e)
        w.print({int16_t(e), std::trunc(drift(e) * 1e6), 0, 0, 0, 0, 0});
    QVERIFY(w.close());
}

}  // namespace

class FailureCauseMessagesTest : public WindowTest {
    Q_OBJECT

private slots:
    void cleanup() { endProgram(); }
    void eachFailureNamesItsCause();
    void eachSaveThatCannotWriteNamesTheFile();
    void saveRefusesWhatIsNoRegularFile();
    void saveFailingUnseenSaysTheFileWasNotWritten();
};

void FailureCauseMessagesTest::eachFailureNamesItsCause()
{
    struct Case {
        const char* what;
        std::function<void()> act;  // everything up to the press that fails
        std::function<QString()> message;
        const char* title;
    };
    // The statistics window on a whole sample file of experiment 1 of plan 1, `box` set to `text`; then the
    // sample loaded, or with `allOfPlan` the drift of every experiment of the plan (one) stored.
    auto form6 = [this](const char* box, const char* text, bool allOfPlan) {
        return [this, box, text, allOfPlan] {
            const double jd0 = 2433283.0;
            QByteArray sample = "h1\r\nh2\r\nh3\r\nh4\r\n" + ZonedLine({32000, std::llround(jd0 * 100)});
            for (int i = 1; i <= 30; ++i)
                sample += ZonedLine({i, std::llround(365.25 * (i - 1) * 100), 1000000000LL + i * 1000, 2, 3, 4, 5, 6});
            QFile file(ProgramPath(QStringLiteral("Plan1/Txt1/Orvane1Ras1.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sample);
            file.close();
            writeRasDriftFile(1, 1, [](int) { return 0.0; });
            Form6& f = openFrom<Form6>(modelWindow(), "Command3");
            press(&f, "Command4");  // "Смещение в файле =": the plan of one experiment
            QCOMPARE(Stat.Nplan, int16_t(1));
            tick(&f, "Check12", allOfPlan);  // "все из плана"
            type(&f, box, text);
            messages_->messages.clear();
            press(&f, allOfPlan ? "Command5" : "Command6");  // "Изменить смещение в файле", "Загрузить данные полученные"
        };
    };
    // The two-body bench with the masses of the default set, `box` set to `text` (none when empty), its
    // bodies set up unless `setUp` is false, then started (and stopped, should it run).
    auto form25 = [](const char* box, const char* text, bool setUp = true) {
        return [box, text, setUp] {
            Main.gamma = 6.67259e-11;
            MassDox0();
            Main.mSol = Main.mPl[0];
            Main.kodBary = 0;
            Form25& f = openFrom<Form25>(forms.get<Form1>(), "Command27");
            if (*box)
                type(&f, box, text);
            if (setUp)
                press(&f, "Command6");  // "Задать координаты и скорости"
            clickAt(200, findByName<QPushButton>(&f, "Command2"));  // "Остановить", should the run go on
            press(&f, "Command1");      // "Проверить параметры орбиты m1"
        };
    };
    // The orbit check of the startup window with NC0 typed, stopped should it run.
    auto form1NC0 = [](const char* nc0) {
        return [nc0] {
            Form1& f = forms.get<Form1>();
            type(&f, "Text29", nc0);
            clickAt(3, findByName<QPushButton>(&f, "Command5"));
            press(&f, "Command13");
        };
    };
    const QString twoBodyWrongData = QStringLiteral("Задайте правильно данные");
    const QString checkNC0 = QStringLiteral("Задайте правильно число шагов между выводами: целое число от 1 до 32767");
    const QString twoBodySpeed = QStringLiteral("Надо задать скорость гравитации отличную от нуля");
    // A positive speed so small that the pair's travel times leave the numbers, with the factor that serves.
    const auto tinySpeed = [](const char* speed) {
        return QStringLiteral("Скорость гравитации %1 км/с так мала, что время пути гравитации выходит за пределы "
                              "чисел: задайте множитель больше 5,559E-79")
            .arg(QString::fromUtf8(speed));
    };
    const std::vector<Case> cases = {
        {"Form25 before its set-up", form25("", "", false), [] { return QStringLiteral("Задайте координаты и скорости"); },
         "Orvane7mm"},
        {"Form25, step 1e300", form25("Text22", "1E+300"), [=] { return twoBodyWrongData; }, "Orvane7mm"},
        {"Form25, m1 without mass", form25("Text4", "0"), [=] { return twoBodyWrongData; }, "Orvane7mm"},
        {"Form25, gravity speed 0", form25("Text21", "0"), [=] { return twoBodySpeed; }, "Orvane7mm"},
        {"Form25, gravity speed -1", form25("Text21", "-1"),
         [] { return QStringLiteral("Надо задать скорость гравитации больше нуля"); }, "Orvane7mm"},
        {"Form25, gravity speed 1e-300", form25("Text21", "1E-300"), [=] { return tinySpeed("2,998E-295"); }, "Orvane7mm"},
        {"Form25, gravity speed 1e-320", form25("Text21", "1E-320"), [=] { return tinySpeed("2,998E-315"); }, "Orvane7mm"},
        {"Form1 orbit check, NC0 0", form1NC0("0"), [=] { return checkNC0; }, "Orvane7m"},
        {"Form1 orbit check, NC0 -1", form1NC0("-1"), [=] { return checkNC0; }, "Orvane7m"},
        {"Form1 orbit check, NC0 -0", form1NC0("-0"), [=] { return checkNC0; }, "Orvane7m"},
        {"Form1 NC0 steps, NC0 0",
         [] {
             Form1& f = forms.get<Form1>();
             clickAt(3, findByName<QPushButton>(&f, "Command5"));  // "Остановить", once it runs
             press(&f, "Command13");
             type(&f, "Text29", "0");
             press(&f, "Command7");  // "сделать NC0 шагов"
         },
         [=] { return checkNC0; }, "Orvane7m"},
        {"Form20 before its set-up",
         [] {
             Main.gamma = 6.67259e-11;
             Form20& f = openFrom<Form20>(forms.get<Form1>(), "Command25");
             press(&f, "Command1");  // "Проверить параметры орбиты Луны"
         },
         [] { return QStringLiteral("Задайте координаты и скорости Луны и Земли"); }, "Orvane7m"},
        {"Form1, JPL2 for 1.1.1900",
         [] {
             Form1& f = forms.get<Form1>();
             press(&f, "Option9");
             type(&f, "Text34", "1900");
             type(&f, "Text33", "1");
             type(&f, "Text32", "1");
             press(&f, "Command3");
         },
         [] { return QStringLiteral("В файлах DE405 нет такой даты") + missingFile(1900); }, "Orvane7m"},
        {"Form16, JPL2 from 1.1.1900",
         [] {
             Form16& f = openFrom<Form16>(forms.get<Form1>(), "Command19");
             press(&f, "Option9(3)");
             type(&f, "Text4", "1900");
             type(&f, "Text3", "1");
             type(&f, "Text2", "1");
             press(&f, "Command1");
         },
         [] { return QStringLiteral("В файлах DE405 нет такой даты") + missingFile(1900); }, "Orvane7m"},
        {"Form16, JPL2 from 1.1.1500: no file holds the date",
         [] {
             Form16& f = openFrom<Form16>(forms.get<Form1>(), "Command19");
             press(&f, "Option9(3)");
             type(&f, "Text4", "1500");
             press(&f, "Command1");
         },
         [] { return QStringLiteral("В файлах DE405 нет такой даты"); }, "Orvane7m"},
        {"Form16, JPL2 run from the file of 2040 into that of 2060",
         [] {
             const QString ascp2040 = QStringLiteral(ORVANE_PROGRAM_DIR "/JPL/ascp2040.405");
             if (!QFile::exists(ascp2040)) {
                 qWarning("no DE405 file %s (scripts/setup-jpl.sh): the case is not run", qPrintable(ascp2040));
                 return;
             }
             const QString here = ProgramPath(QStringLiteral("JPL/ascp2040.405"));
             QVERIFY(QFile::exists(here) || QFile::link(ascp2040, here));  // the workspace may link it already
             Form16& f = openFrom<Form16>(forms.get<Form1>(), "Command19");
             press(&f, "Option9(3)");
             type(&f, "Text4", "2059");
             type(&f, "Text3", "12");
             type(&f, "Text2", "20");
             type(&f, "Text26", "2");
             clickAt(500, findByName<QPushButton>(&f, "Command4"));  // "Остановить", should the run go on
             press(&f, "Command1");
         },
         [] {
             return QFile::exists(QStringLiteral(ORVANE_PROGRAM_DIR "/JPL/ascp2040.405"))
                        ? QStringLiteral("В файлах DE405 нет такой даты") + missingFile(2060)
                        : QString();
         },
         "Orvane7m"},
        {"Form24, 1.1.1900",
         [] {
             Form24& f = openFrom<Form24>(forms.get<Form1>(), "Command26");
             type(&f, "Text7", "1");
             type(&f, "Text8", "1");
             type(&f, "Text9", "1900");
             press(&f, "Command1");
         },
         [] { return QStringLiteral("В файлах DE405 нет такой даты") + missingFile(1900); }, "Orvane7m"},
        {"Form24, 1.1.2000: a file the set-up script writes",
         [] {
             QFile::remove(ProgramPath(QStringLiteral("JPL/ascp2000.405")));  // the workspace may hold it
             Form24& f = openFrom<Form24>(forms.get<Form1>(), "Command26");
             type(&f, "Text7", "1");
             type(&f, "Text8", "1");
             type(&f, "Text9", "2000");
             press(&f, "Command1");
         },
         [] { return QStringLiteral("В файлах DE405 нет такой даты") + missingFile(2000); }, "Orvane7m"},
        {"Form2, the JPL2 simulator from 1.5.1801",
         [] {
             Form2& f = modelWindow();
             press(&f, "Option4");  // "имитатор"
             press(&f, "Option6");  // "JPL2"
             press(&f, "Command1");
         },
         [] { return QStringLiteral("В файлах DE405 нет такой даты") + missingFile(1800); }, "Orvane7m"},
        {"Form6, all experiments of a plan with the time scale 0", form6("Text1", "0", true),
         [] { return QStringLiteral("Задайте правильно данные"); }, "Orvane7"},
        {"Form6, a load with the value scale 1e-320", form6("Text2", "1e-320", false),
         [] { return QStringLiteral("Задайте правильно данные"); }, "Orvane7"},
        {"Form6, a load with the time scale -1", form6("Text1", "-1", false),
         [] { return QStringLiteral("Задайте правильно данные"); }, "Orvane7"},
        {"Form6, a load with the value scale -1", form6("Text2", "-1", false),
         [] { return QStringLiteral("Задайте правильно данные"); }, "Orvane7"},
        {"Form6, a load with the colour number 14", form6("Text31", "14", false),
         [] { return QStringLiteral("Задайте правильно данные\nномер цвета: целое число от 0 до 13"); }, "Orvane7"},
        {"Form15, 4-2 with the weight 1e-320",
         [this] {
             Form15& f = openFrom<Form15>(modelWindow(), "Command10");
             press(&f, "Command5");  // "1-Создать план"
             const int n = Stat.Nplan;
             QVERIFY(n > 1);
             TextFileWriter nab;
             QVERIFY(nab.open(ProgramPath(QStringLiteral("Dox/OrvaneNab.dat"))));
             nab.print({"Обработанные данные  \\Dox  по всем планетам"});
             nab.print({"№ планеты      перигелий"});
             for (int b = 1; b <= 11; ++b)
                 nab.print({int16_t(b), 1000000, 1000000, 1000000, 1000000, 1000000, 1000000});
             QVERIFY(nab.close());
             writeRasDriftFile(1, n, [](int e) { return 1.0 + e; });
             press(&f, "Command4");  // the observed drifts
             press(&f, "Option20");  // "dY^2"
             Form19& weights = openFrom<Form19>(f, "Command6");
             weights.weight[1][1]->setText(QStringLiteral("1e-320"));  // Mercury's perihelion
             weights.Text7->setText(QStringLiteral("1"));
             press(&weights, "Command5");  // "Сохранить"
             QCOMPARE(Stat.kVesPl(1, 1), 1e-320);
             messages_->messages.clear();
             press(&f, "Command10");  // "4-2- Рассчитать критерий оптимизации по данным"
         },
         [] {
             return QStringLiteral("Задайте правильно данные\n"
                                   "Проверьте весовые коэффициенты отмеченных планет и параметров орбит");
         },
         "Orvane7m"},
    };

    // Every case is run; the ones whose messages differ are listed together.
    QStringList wrong;
    for (const Case& c : cases) {
        QVERIFY(startProgram());
        c.act();
        if (QTest::currentTestFailed()) {
            qWarning("in the case: %s", c.what);
            return;
        }
        const QString message = c.message();
        const QStringList expected =
            message.isEmpty() ? QStringList() : QStringList{message + QStringLiteral(" | ") + QString::fromUtf8(c.title)};
        const QStringList shown = messages_->texts();
        if (shown != expected)
            wrong << QStringLiteral("%1:\nshown    %2\nexpected %3")
                         .arg(QString::fromUtf8(c.what), shown.join(QStringLiteral("\n         ")),
                              expected.join(QStringLiteral("\n         ")));
        endProgram();
    }
    for (const QString& w : wrong)
        qWarning("%s", qPrintable(w));
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2 cases show other messages").arg(wrong.size()).arg(cases.size())));
}

// A save whose file the file system keeps from being written says that it cannot write the file, names it and
// what stands in its way, in every window that saves; the obstacle stays as it was (nothing replaces it).
void FailureCauseMessagesTest::eachSaveThatCannotWriteNamesTheFile()
{
    // The file's place taken by a folder, or a folder on its way that is a file.
    const auto folderAt = [](const char* relative) {
        return [relative] {
            QFile::remove(ProgramPath(QString::fromUtf8(relative)));
            QVERIFY(QDir().mkpath(ProgramPath(QString::fromUtf8(relative))));
        };
    };
    const auto fileAt = [](const char* relative) {
        return [relative] {
            QVERIFY(QDir(ProgramPath(QString::fromUtf8(relative))).removeRecursively());
            QFile f(ProgramPath(QString::fromUtf8(relative)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
    };
    struct Case {
        const char* what;
        std::function<void()> obstacle;
        const char* obstaclePath;  // stays a folder (or a file) after the save
        bool obstacleIsFolder;
        std::function<void()> act;
        const char* message;
        const char* title;
    };
    const auto form1Save = [] {
        Form1& f = forms.get<Form1>();
        type(&f, "Text23", "5");
        press(&f, "Command4");  // "Сохранить данные в файле №"
    };
    const auto form2Run = [](const char* file) {
        return [file] {
            Form2& f = modelWindow();
            tick(&f, QString::fromUtf8(file), true);  // the run file or the coordinate file
            tick(&f, "Check14", true);
            type(&f, "Text40", "1802");
            clickAt(3, findByName<QPushButton>(&f, "Command4"));  // "Остановить", should it run
            press(&f, "Command1");
        };
    };
    const std::vector<Case> cases = {
        {"Form1, the object data file a folder", folderAt("Dat/Orvane5.dat"), "Dat/Orvane5.dat", true, form1Save,
         "Не могу записать файл \\Dat\\Orvane5.dat\nна месте файла папка с тем же именем", "Orvane7m"},
        {"Form1, the folder \\Dat a file", fileAt("Dat"), "Dat", false, form1Save,
         "Не могу записать файл \\Dat\\Orvane5.dat\n\\Dat - файл, а не папка", "Orvane7m"},
        {"Form25, the pulsar file a folder", folderAt("Dat/Pulsar4.dat"), "Dat/Pulsar4.dat", true,
         [] {
             Form25& f = openFrom<Form25>(forms.get<Form1>(), "Command27");
             type(&f, "Text2", "4");
             press(&f, "Command8");  // "Сохранить в файле"
         },
         "Не могу записать файл \\Dat\\Pulsar4.dat\nна месте файла папка с тем же именем", "Orvane7m"},
        {"Form2, the run file a folder", folderAt("Plan0/Txt1/Orvane1Ras1.txt"), "Plan0/Txt1/Orvane1Ras1.txt", true,
         form2Run("Check20"), "Не могу записать файл \\Plan0\\Txt1\\Orvane1Ras1.txt\nна месте файла папка с тем же именем",
         "Orvane7"},
        {"Form2, the run file's folder a file", fileAt("Plan0/Txt1"), "Plan0/Txt1", false, form2Run("Check20"),
         "Не могу записать файл \\Plan0\\Txt1\\Orvane1Ras1.txt\n\\Plan0\\Txt1 - файл, а не папка", "Orvane7"},
        {"Form2, the coordinate file a folder", folderAt("Dat/Orvane1XYZ1.txt"), "Dat/Orvane1XYZ1.txt", true,
         form2Run("Check2"), "Не могу записать файл \\Dat\\Orvane1XYZ1.txt\nна месте файла папка с тем же именем",
         "Orvane7"},
        {"Form22, the perturbation file a folder", folderAt("Dat/dL7.dat"), "Dat/dL7.dat", true,
         [] {
             Form10& reduction = openFrom<Form10>(forms.get<Form1>(), "Command20");
             Form22& f = openFrom<Form22>(reduction, "Command17");
             type(&f, "Text10", "7");
             press(&f, "Command4");  // "Записать в файл №"
         },
         "Не могу записать файл \\Dat\\dL7.dat\nна месте файла папка с тем же именем", "Orvane7"},
        {"Form15, the plan's levels file a folder", folderAt("Plan2/OrvanePlan2.dat"), "Plan2/OrvanePlan2.dat", true,
         [] {
             Form15& f = openFrom<Form15>(modelWindow(), "Command10");
             type(&f, "Text4", "2");
             press(&f, "Command12");  // "Сохранить"
         },
         "Не могу записать файл \\Plan2\\OrvanePlan2.dat\nна месте файла папка с тем же именем", "Orvane7m"},
        {"Form6, the picture a folder", folderAt("Risunki/plot1.bmp"), "Risunki/plot1.bmp", true,
         [] {
             Form6& f = openFrom<Form6>(modelWindow(), "Command3");
             type(&f, "Text26", "plot1");
             press(&f, "Command7");  // "Сохранить график как"
         },
         "Не могу записать файл \\Risunki\\plot1.bmp\nна месте файла папка с тем же именем", "Orvane7"},
        {"Form16, the TimeYer report a folder", folderAt("Dat/TimeYer_data.txt"), "Dat/TimeYer_data.txt", true,
         [] {
             Form16& f = openFrom<Form16>(forms.get<Form1>(), "Command19");
             press(&f, "Option9(4)");
             tick(&f, "Check13", true);  // "+File TimeYer"
             clickAt(3, findByName<QPushButton>(&f, "Command4"));  // "Остановить", should it run
             press(&f, "Command1");
         },
         "Не могу записать файл \\Dat\\TimeYer_data.txt\nна месте файла папка с тем же именем", "Orvane7.0"},
    };

    QStringList wrong;
    for (const Case& c : cases) {
        QVERIFY(startProgram());
        c.obstacle();
        c.act();
        if (QTest::currentTestFailed()) {
            qWarning("in the case: %s", c.what);
            return;
        }
        const QStringList expected{QString::fromUtf8(c.message) + QStringLiteral(" | ") + QString::fromUtf8(c.title)};
        const QStringList shown = messages_->texts();
        const QFileInfo obstacle(ProgramPath(QString::fromUtf8(c.obstaclePath)));
        if (shown != expected)
            wrong << QStringLiteral("%1:\nshown    %2\nexpected %3")
                         .arg(QString::fromUtf8(c.what), shown.join(QStringLiteral("\n         ")), expected.join(QString()));
        else if (c.obstacleIsFolder ? !obstacle.isDir() : !obstacle.isFile())
            wrong << QStringLiteral("%1: the obstacle was replaced").arg(QString::fromUtf8(c.what));
        endProgram();
    }
    for (const QString& w : wrong)
        qWarning("%s", qPrintable(w));
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2 cases show other messages").arg(wrong.size()).arg(cases.size())));
}

// A save whose file's place holds a pipe (as a device or a socket would), or a link to one, refuses it and names
// it; the pipe and the link stay as they were (nothing replaces them with a plain file).
void FailureCauseMessagesTest::saveRefusesWhatIsNoRegularFile()
{
    const auto isPipe = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    const auto pipeAt = [](const char* relative) {
        return [relative] {
            const QString path = ProgramPath(QString::fromUtf8(relative));
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        };
    };
    // A link at `relative` to a pipe made at Dat/pipe.
    const auto linkToPipeAt = [pipeAt](const char* relative) {
        return [relative, pipeAt] {
            pipeAt("Dat/pipe")();
            const QString path = ProgramPath(QString::fromUtf8(relative));
            QFile::remove(path);
            QVERIFY(QFile::link(ProgramPath(QStringLiteral("Dat/pipe")), path));
        };
    };
    struct Case {
        const char* what;
        std::function<void()> obstacle;
        const char* obstaclePath;  // stays a pipe, or a link
        std::function<void()> act;
        const char* shown;    // the file as the message names it
        const char* because;  // the line that says what is in its place
        const char* title;
    };
    const char* const notRegular = "на месте файла не обычный файл (устройство или канал)";
    const char* const linkToPipe = "это ссылка на \\Dat\\pipe - не обычный файл";
    const auto form1Save = [] {
        Form1& f = forms.get<Form1>();
        type(&f, "Text23", "5");
        press(&f, "Command4");  // "Сохранить данные в файле №"
    };
    const auto form15Save = [] {
        Form15& f = openFrom<Form15>(modelWindow(), "Command10");
        type(&f, "Text4", "2");
        press(&f, "Command12");  // "Сохранить"
    };
    const auto form6Picture = [] {
        Form6& f = openFrom<Form6>(modelWindow(), "Command3");
        type(&f, "Text26", "plot1");
        press(&f, "Command7");  // "Сохранить график как"
    };
    const auto text = [](const char* shown, const char* obstacle) {
        return QStringLiteral("Не могу записать файл ") + QString::fromUtf8(shown) + u'\n' + QString::fromUtf8(obstacle);
    };
    const std::vector<Case> cases = {
        {"Form1, the object data file a pipe", pipeAt("Dat/Orvane5.dat"), "Dat/Orvane5.dat", form1Save,
         "\\Dat\\Orvane5.dat", notRegular, "Orvane7m"},
        {"Form1, the object data file a link to a pipe", linkToPipeAt("Dat/Orvane5.dat"), "Dat/Orvane5.dat", form1Save,
         "\\Dat\\Orvane5.dat", linkToPipe, "Orvane7m"},
        {"Form15, the levels file a link to a pipe", linkToPipeAt("Plan2/OrvanePlan2.dat"), "Plan2/OrvanePlan2.dat",
         form15Save, "\\Plan2\\OrvanePlan2.dat", linkToPipe, "Orvane7m"},
        {"Form6, the picture a pipe", pipeAt("Risunki/plot1.bmp"), "Risunki/plot1.bmp", form6Picture,
         "\\Risunki\\plot1.bmp", notRegular, "Orvane7"},
    };
    QStringList wrong;
    for (const Case& c : cases) {
        QVERIFY(startProgram());
        c.obstacle();
        c.act();
        if (QTest::currentTestFailed()) {
            qWarning("in the case: %s", c.what);
            return;
        }
        const QStringList expected{text(c.shown, c.because) + QStringLiteral(" | ") + QString::fromUtf8(c.title)};
        const QStringList shown = messages_->texts();
        const QString path = ProgramPath(QString::fromUtf8(c.obstaclePath));
        if (shown != expected)
            wrong << QStringLiteral("%1:\nshown    %2\nexpected %3")
                         .arg(QString::fromUtf8(c.what), shown.join(QStringLiteral("\n         ")), expected.join(QString()));
        else if (!isPipe(path) && !QFileInfo(path).isSymLink())
            wrong << QStringLiteral("%1: the pipe or the link was replaced").arg(QString::fromUtf8(c.what));
        else if (QFileInfo::exists(ProgramPath(QStringLiteral("Dat/pipe"))) && !isPipe(ProgramPath(QStringLiteral("Dat/pipe"))))
            wrong << QStringLiteral("%1: the linked pipe was replaced").arg(QString::fromUtf8(c.what));
        endProgram();
    }
    for (const QString& w : wrong)
        qWarning("%s", qPrintable(w));
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 of %2 cases show other messages").arg(wrong.size()).arg(cases.size())));
}

// A save that fails for a cause the file system does not show (here a limit on the size of the files the
// program may write, as a full disk would stop it) says that the file could not be written and names it.
void FailureCauseMessagesTest::saveFailingUnseenSaysTheFileWasNotWritten()
{
    QVERIFY(startProgram());
    Form10& reduction = openFrom<Form10>(forms.get<Form1>(), "Command20");
    Form22& f = openFrom<Form22>(reduction, "Command17");
    type(&f, "Text10", "7");
    {
        const FileSizeLimit limit(16, FileSizeLimit::IgnoreSignal::No);
        QVERIFY(limit.set());
        press(&f, "Command4");  // "Записать в файл №"
    }
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Не могу записать файл \\Dat\\dL7.dat\nпревышен предельный размер файла | Orvane7")});
    QVERIFY(!QFileInfo::exists(ProgramPath(QStringLiteral("Dat/dL7.dat"))));
}

QTEST_MAIN(FailureCauseMessagesTest)
#include "failure_cause_messages_test.moc"
