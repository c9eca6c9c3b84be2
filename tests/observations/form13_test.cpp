// The plan on observations as a user reaches it from the reduction window: the default plan and template,
// the refused factor counts, the copies between the fields and the plan tables (and a field that holds no
// number stopping the write and the run), the plan experiment file written, loaded and written again,
// the test mode with its regression and optimum, the optimum buttons, a series of reductions stopped
// and resumed, a series whose experiment accepts no epoch, and the dated element points.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "experiments/Form13.h"
#include "initial_data/Form1.h"
#include "observations/Form10.h"
#include "observations/Form22.h"
#include "orbit_stats/Form6.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_file.h"
#include "tests/support/record_texts.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <cmath>
#include <tuple>
#include <set>

namespace {

// A table whose place of the body depends on the date only, so that an experiment gives the same criterion
// whenever it runs. It can press "Остановить" in a chosen experiment and tries to start a second series
// from inside a run.
class DateTable : public ReductionSource {
public:
    int stopIn = 0;         // experiment in which the first epoch presses "Остановить" (0 never)
    Form10* window = nullptr;
    std::set<int> experiments;
    int depth = 0, nested = 0, evaluations = 0;
    TableEval EvalTable() override {
        ++evaluations;
        if (++depth > 1) ++nested;
        experiments.insert(Stat.Nexp);
        const int n = Main.Nvyb;
        Main.LamB[n] = std::fmod(218.3 + 13.176 * (Main.JD - 2451545.0), 360.0) + 0.01;
        Main.BetB[n] = 0.5;
        if (window && Stat.Nexp == 2) {  // a second series or a run is refused while this one runs
            window->Command[7]->click();
            window->Command[1]->click();
        }
        if (stopIn != 0 && Stat.Nexp == stopIn) {
            stopIn = 0;
            window->Command[4]->click();
        }
        --depth;
        return {};
    }
    ObservationFile::Result ReadObsRecord() override { return ObservationFile::Result::End; }
    void RewindObsFile() override {}
};

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One record line of whole numbers in 14-column zones.
QByteArray Record(const std::vector<long long>& items) {
    QByteArray line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) line.append(QByteArray(14 - line.size() % 14, ' '));
        line += (items[i] < 0 ? "" : " ") + QByteArray::number(items[i]) + " ";
    }
    return line + "\r\n";
}

}  // namespace

class Form13Test : public WindowTest {
    Q_OBJECT

    Form10* f10_ = nullptr;
    Form13* f_ = nullptr;

    QStringList texts() const {
        QStringList t;
        for (const auto& m : messages_->messages) t << m.text;
        return t;
    }
    void chooseTable(DateTable& table) {
        f10_->Option4[10]->setChecked(true);
        Main.NameTab = "Wing";
        Main.Ntab = 10;
        f10_->setSource(&table);
        table.window = f10_;
    }
    // Rows ticked, plan type, then "Создать план".
    void makePlan(std::initializer_list<int> rows, bool roto) {
        for (int i = 1; i <= 9; ++i) f_->Check1[i]->setChecked(false);
        for (int i : rows) f_->Check1[i]->setChecked(true);
        (roto ? f_->Option4 : f_->Option5)->setChecked(true);
        QTest::mouseClick(f_->Command4, Qt::LeftButton);
    }

private slots:
    void init() {
        QVERIFY(startProgram());
        Main.gamma = 66.7259e-12;
        Form1& form1 = forms.get<Form1>();
        QTest::mouseClick(findByName<QPushButton>(&form1, "Command20"), Qt::LeftButton);
        QVERIFY(forms.isLoaded<Form10>() && forms.isLoaded<Form13>());
        f10_ = &forms.get<Form10>();
        f_ = &forms.get<Form13>();
        QVERIFY(QTest::qWaitForWindowExposed(f_));
    }
    void cleanup() { endProgram(); }

    void openingBuildsThePlanAndTheTemplate();
    void factorCounts_data();
    void factorCounts();
    void copiesBetweenFieldsAndTables();
    void aFieldWithNoNumberStopsTheWriteAndTheRun();
    void planFileWrittenLoadedAndWrittenAgain();
    void planFileRefusals();
    void testModeOnARotatablePlan();
    void optimumButtons();
    void tablesWithoutAPlanAreRefused();
    void seriesStoppedAndResumed();
    void seriesStopsWhereNoEpochIsAccepted();
    void seriesReadsTheObservationFileAgain();
    void doxPoints_data();
    void doxPoints();
    void doxPointRefusals();
};

void Form13Test::openingBuildsThePlanAndTheTemplate() {
    QCOMPARE(f_->windowTitle(), QStringLiteral("План эксперименов (наблюдения) Orvane7m  ф. 13"));
    QVERIFY(f_->isVisible());
    QVERIFY(f_->frameGeometry().width() <= 1366 && f_->frameGeometry().height() + 30 <= 768);
    QVERIFY(messages_->messages.empty());
    // X2 to X5, orthogonal: 16 + 8 + 1 runs.
    QCOMPARE(Stat.Nf, int16_t(4));
    QCOMPARE(Main.kodPlan, int16_t(1));
    QCOMPARE(Stat.Nplan, int16_t(25));
    for (int j = 1; j <= 4; ++j) QCOMPARE(Stat.Nfak[j], int16_t(j + 1));
    QCOMPARE(f10_->Text[27]->text(), QStringLiteral("25"));
    // The design is orthogonal: every two of its 14 columns (linear, interactions, centred squares) and
    // the constant are orthogonal over the 25 runs.
    for (int a = 0; a <= 14; ++a)
        for (int b = a + 1; b <= 14; ++b) {
            double s = 0;
            for (int n = 1; n <= 25; ++n) s += (a == 0 ? 1.0 : Stat.Xplan(a, n)) * Stat.Xplan(b, n);
            QVERIFY2(std::fabs(s) < 1e-9, qPrintable(QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(s)));
        }
    // The template of the Moon at 1.5 January 2000.
    QCOMPARE(Main.TxtArr[2], std::string("шаблон файла данных плана эксперимента"));
    QCOMPARE(f_->Label20->text(), QStringLiteral("11  (с 1,5.1.2000 по 2020)"));
    QCOMPARE(f10_->Text[65]->text(), QStringLiteral("2020"));
    QCOMPARE(Main.JDsr, 1000.0);
    QCOMPARE(Main.JDepoh, 2451545.0);
    QCOMPARE(f_->Text2[1]->text(), QStringLiteral("10"));
    QCOMPARE(f_->Text2[2]->text(), QStringLiteral("0,0001"));
    QCOMPARE(f_->Text1[8]->text(), RoundTextQ((4069.037111 - 5029.0 / 3600) / Main.kUgol, 9));
    QCOMPARE(f_->Text1[8]->text().left(6), QStringLiteral("70,993"));  // 70,9937..., rounded
    QCOMPARE(f_->Text5->text(), QStringLiteral("0"));
    QCOMPARE(f10_->Text[47]->text(), QStringLiteral("5029"));
    QCOMPARE(Stat.X0f[10], 1.0);
    // The report: its last run row leaves the next line below it.
    QCOMPARE(Main.Ypic, Main.Hpic - 10.5 - 13);
    // The caption of the point button names the object's file.
    QCOMPARE(f_->Command7->text(), QStringLiteral("Добавить параметры в файл Orvane11Nab.txt"));
    if (qEnvironmentVariableIsSet("ORVANE_SHOT")) {
        f_->grab().save(qEnvironmentVariable("ORVANE_SHOT") + "13.png");
        f10_->grab().save(qEnvironmentVariable("ORVANE_SHOT") + "10.png");
    }
}

void Form13Test::factorCounts_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("nf");
    QTest::newRow("one") << QList<int>{1} << 0;
    QTest::newRow("nine") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 0;
    QTest::newRow("seven") << QList<int>{1, 2, 3, 4, 5, 6, 7} << 0;
    QTest::newRow("rows 1, 7, 9") << QList<int>{1, 7, 9} << 3;
    QTest::newRow("six") << QList<int>{1, 2, 3, 4, 8, 9} << 6;
}

void Form13Test::factorCounts() {
    QFETCH(QList<int>, rows);
    QFETCH(int, nf);
    for (int i = 1; i <= 9; ++i) f_->Check1[i]->setChecked(rows.contains(i));
    QTest::mouseClick(f_->Command4, Qt::LeftButton);
    if (nf == 0) {
        QCOMPARE(texts(), QStringList{"К-во факторов должно быть от 2 до 6"});
        QCOMPARE(f10_->Text[27]->text(), QStringLiteral("25"));
        // The plan built before stays in the tables.
        QCOMPARE(Stat.Nf, int16_t(4));
        QCOMPARE(Stat.Nfak[1], int16_t(2));
        QCOMPARE(Stat.Nplan, int16_t(25));
        return;
    }
    QVERIFY(messages_->messages.empty());
    QCOMPARE(int(Stat.Nf), nf);
    for (int j = 0; j < nf; ++j) QCOMPARE(int(Stat.Nfak[j + 1]), rows[j]);
    QCOMPARE(f10_->Text[27]->text(), QString::number(Stat.Nplan));
}

void Form13Test::copiesBetweenFieldsAndTables() {
    const double vxModel = Main.VXsys;
    f_->Text1[1]->setText("384,4");
    f_->Text2[1]->setText("10");
    f_->Text1[3]->setText("1,1234567891234");
    f_->Text2[3]->setText("0,1234567891234");
    f_->Text5->setText("20");
    f_->Check2->setChecked(true);
    f_->Option6->setChecked(true);
    Main.kodOTO = 0;
    QVERIFY(f_->writeText16("12:00:00"));
    QCOMPARE(Stat.X0f[1], 384400000.0);
    QCOMPARE(Stat.dXf[1], 10000000.0);
    QCOMPARE(f_->VXsys, 20000.0);
    QCOMPARE(Main.VXsys, vxModel);  // the model's velocity (km/s) is not the plan's
    QCOMPARE(f_->kodPertPlan, int16_t(1));
    QCOMPARE(Main.kodPert, int16_t(2));
    QCOMPARE(Main.kodOTO, int16_t(0));
    QCOMPARE(Main.Prec100, 5029.0);
    f_->PlanArraysToFields();
    QCOMPARE(f_->Text1[1]->text(), QStringLiteral("384,4"));
    QCOMPARE(f_->Text2[1]->text(), QStringLiteral("10"));
    QCOMPARE(f_->Text5->text(), QStringLiteral("20"));
    QCOMPARE(f_->Text1[3]->text(), QStringLiteral("1,123456789"));   // cut to nine decimals
    QCOMPARE(f_->Text2[3]->text(), QStringLiteral("0,1234567891234"));  // the interval uncut
    // Values that a plain cut would show one unit lower.
    f_->Text1[2]->setText("0,29");
    f_->Text4[2]->setText("0,57");
    QVERIFY(f_->writeText16("12:00:01"));
    f_->PlanArraysToFields();
    QCOMPARE(f_->Text1[2]->text(), QStringLiteral("0,29"));
    QCOMPARE(f_->Text4[2]->text(), QStringLiteral("0,57"));
}

void Form13Test::aFieldWithNoNumberStopsTheWriteAndTheRun() {
    DateTable table;
    chooseTable(table);
    f_->Text1[4]->setText("12,5");
    f_->Text2[5]->setText("abc");
    f_->Text5->setText("7");
    Stat.dXf[5] = 0.25;
    Stat.Xopt[6] = 3;
    QVERIFY(!f_->writeText16("13:00:00"));
    QCOMPARE(texts(), QStringList{"Задайте правильно данные для плана"});
    QCOMPARE(Stat.X0f[4], 12.5);   // the fields before it copied
    QCOMPARE(Stat.dXf[5], 0.25);   // the rest kept
    QCOMPARE(Stat.Xopt[6], 3.0);
    QCOMPARE(f_->VXsys, 0.0);
    // The write stops: no file.
    messages_->messages.clear();
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Задайте правильно данные для плана"});
    QVERIFY(!QFile::exists(ProgramPath("Tab/Plan1/Wing11_1.dat")));
    // The run does not start, nor does a series.
    messages_->messages.clear();
    QTest::mouseClick(f10_->Command[1], Qt::LeftButton);
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QCOMPARE(texts(), (QStringList{"Задайте правильно данные для плана", "Задайте правильно данные для плана"}));
    QCOMPARE(Main.kodStop, int16_t(1));
    QCOMPARE(table.evaluations, 0);
}

void Form13Test::planFileWrittenLoadedAndWrittenAgain() {
    DateTable table;
    chooseTable(table);
    f_->Text27->setText("3");
    f_->Text5->setText("20");
    f_->Text1[7]->setText("100,5");
    f_->Text3[2]->setText("0,5");
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    const QString path = ProgramPath("Tab/Plan1/Wing11_3.dat");
    const QByteArray first = ReadAll(path);
    QList<QByteArray> lines = first.split('\n');
    QCOMPARE(lines.size(), 16 + 25 + 1 + 28 + 1);  // the last split is empty after the final CR LF
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) QVERIFY(lines[i].endsWith('\r'));
    QCOMPARE(FromCp1251(lines[0].chopped(1)),
             QStringLiteral("план № 1 опыт № 3 по планете № 11 для Wing в эпохе J2000 по R от ") + DateText());
    QCOMPARE(lines[2] + '\n', Record({1500000, 1, 2000, 2020, 1000000000}));
    QCOMPARE(lines[10].left(25), Record({7, 100500000}).left(25));
    QCOMPARE(lines[14] + '\n', Record({20000, 0, 0, 5029000000LL, 1000000}));
    QVERIFY(lines[16].startsWith("1    "));

    // Load it into changed fields: every field comes back; written again it gives the same bytes.
    const QString shown2 = f_->Text1[2]->text(), shown1 = f_->Text1[1]->text();
    f_->Text1[2]->setText("0");
    f_->Text1[1]->setText("1");
    f_->Text5->setText("0");
    f10_->Text[4]->setText("1990");
    f_->Option1->setChecked(true);
    QTest::mouseClick(f_->Command1, Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(f_->Text1[2]->text(), shown2);
    QCOMPARE(f_->Text1[1]->text(), shown1);
    QCOMPARE(f_->Text1[7]->text(), QStringLiteral("100,5"));
    QCOMPARE(f_->Text3[2]->text(), QStringLiteral("0,5"));
    QCOMPARE(f_->Text5->text(), QStringLiteral("20"));
    QCOMPARE(f10_->Text[4]->text(), QStringLiteral("2000"));
    QCOMPARE(Main.JDepoh, 2451545.0);
    QCOMPARE(f_->Label20->text(), QStringLiteral("Wing11  (с 1,5.1.2000 по 2020)"));
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    QCOMPARE(ReadAll(path), first);
    QCOMPARE(Stat.X0f[7], 100.5);  // the write leaves the row 7 zero level as it was
}

void Form13Test::planFileRefusals() {
    // No source chosen.
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    f_->Option1->setChecked(true);
    QTest::mouseClick(f_->Command1, Qt::LeftButton);
    QCOMPARE(texts(), (QStringList{"Выберете источник данных наблюдений", "Выберете источник данных"}));
    messages_->messages.clear();

    DateTable table;
    chooseTable(table);
    // Numbers that are not whole never reach a path: each box refused with its rule, by the write and the load.
    const QString plan = QStringLiteral("Задайте правильно номер плана: целое число от 0 до 32767");
    const struct {
        QLineEdit* box;
        const char* text;
        QString message;
    } numbers[] = {
        {f_->Text26, "1,5", plan},
        {f_->Text26, "..\\1", plan},
        {f_->Text26, "1e-320", plan},
        {f_->Text26, "", plan},
        {f_->Text27, "-1", QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767")},
        {f10_->Text[1], "11,5", QStringLiteral("Задайте правильно номер объекта: целое число от 0 до 32767")},
    };
    for (const auto& n : numbers) {
        const QString kept = n.box->text();
        n.box->setText(QString::fromUtf8(n.text));
        QTest::mouseClick(f_->Command2, Qt::LeftButton);
        QTest::mouseClick(f_->Command1, Qt::LeftButton);
        QCOMPARE(texts(), (QStringList{n.message, n.message}));
        messages_->messages.clear();
        n.box->setText(kept);
    }
    // The template's year and month: whole numbers, a fraction refused with its rule, nothing loaded.
    f_->Option2->setChecked(true);
    for (const auto& [box, text, message] :
         {std::tuple{f10_->Text[4], "1987,5", QStringLiteral("Задайте правильно год: целое число")},
          std::tuple{f10_->Text[3], "1,5", QStringLiteral("Задайте правильно месяц: целое число от 1 до 12")}}) {
        const QString kept = box->text();
        const QString label = f_->Label20->text();
        box->setText(QString::fromUtf8(text));
        QTest::mouseClick(f_->Command1, Qt::LeftButton);
        QCOMPARE(texts(), QStringList{message});
        QCOMPARE(f_->Label20->text(), label);
        messages_->messages.clear();
        box->setText(kept);
    }
    f_->Option1->setChecked(true);

    // A missing file and a damaged one leave the plan as it was.
    f_->Text27->setText("9");
    QTest::mouseClick(f_->Command1, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Не могу найти файл\n\\Tab\\Plan1\\Wing11_9.dat"});
    messages_->messages.clear();
    WriteAll(ProgramPath("Tab/Plan1/Wing11_9.dat"), "title\r\nx\r\n 1500000 1 2000 2020\r\n");
    const auto x0f = Stat.X0f;
    const QString label = f_->Label20->text(), year = f10_->Text[4]->text();
    const std::string title = Main.TxtArr[2];
    QTest::mouseClick(f_->Command1, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Ошибка чтения данных из файла\n\\Tab\\Plan1\\Wing11_9.dat"});
    QCOMPARE(Stat.X0f, x0f);
    QCOMPARE(f_->Label20->text(), label);
    QCOMPARE(f10_->Text[4]->text(), year);
    QCOMPARE(Main.TxtArr[2], title);
    messages_->messages.clear();

    // An observatory's file: GREN, observation file 100, plan 2, object 11, experiment 7.
    f10_->Option[2]->setChecked(true);
    f10_->Option9[1]->click();  // its observation file is missing here: the choice stays
    messages_->messages.clear();
    f_->Text26->setText("2");
    f_->Text27->setText("7");
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QVERIFY(QFile::exists(ProgramPath("Obs/Plan2/GREN11_100_7.dat")));
    // The observation file's number names the file too.
    f10_->Text[56]->setText("100,5");
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Введите правильно данные\nфайл Obs №: целое число от 0 до 32767"});
    messages_->messages.clear();
    f10_->Text[56]->setText("100");
    // A missing folder fails the write.
    f_->Text26->setText("77");
    QTest::mouseClick(f_->Command2, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Не могу записать файл \\Obs\\Plan77\\GREN11_100_7.dat\nнет папки \\Obs\\Plan77"});
}

void Form13Test::testModeOnARotatablePlan() {
    makePlan({2, 3, 4}, true);
    QCOMPARE(Stat.Nf, int16_t(3));
    QCOMPARE(Main.kodPlan, int16_t(2));
    f10_->Check[8]->setChecked(true);
    f10_->Text[26]->setText("abc");  // not used by the test mode
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    for (int i = 2; i <= 4; ++i) {
        QCOMPARE(f_->Text1[i]->text(), QStringLiteral("0"));
        QCOMPARE(f_->Text2[i]->text(), QStringLiteral("1"));
    }
    QCOMPARE(Stat.Yexp[Stat.Nplan], 1.0);  // a centre run: the constant alone
    Stat.Breg.fill(0);
    QTest::mouseClick(f10_->Command[10], Qt::LeftButton);
    for (int j = 0; j <= 9; ++j) QVERIFY2(std::fabs(Stat.Breg[j] - 1) < 1e-9, qPrintable(QString::number(j)));
    for (int n = 1; n <= Stat.Nplan; ++n) QVERIFY(std::fabs(Stat.Yras[n] - Stat.Yexp[n]) < 1e-9);
    QTest::mouseClick(f_->Command3, Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    for (int i = 2; i <= 4; ++i) {
        QCOMPARE(f_->Text3[i]->text(), QStringLiteral("-0,25"));
        double natural = 0;  // cut to nine decimals from a solution within round-off of -0,25
        QVERIFY(ParseNumber(f_->Text4[i]->text(), natural) && std::fabs(natural + 0.25) < 2e-9);
    }
    // The graphs through the optimum draw on the sheet; a scale of 0 draws nothing.
    const QImage before = f10_->Picture4->image();
    f10_->Text[49]->setText("0");
    QTest::mouseClick(f10_->Command[12], Qt::LeftButton);
    QCOMPARE(f10_->Picture4->image(), before);
    f10_->Text[49]->setText("1");
    QTest::mouseClick(f10_->Command[12], Qt::LeftButton);
    QVERIFY(f10_->Picture4->image() != before);
    QVERIFY(messages_->messages.empty());
    if (qEnvironmentVariableIsSet("ORVANE_SHOT"))
        f10_->Picture4->image().save(qEnvironmentVariable("ORVANE_SHOT") + "p4.png");
}

void Form13Test::optimumButtons() {
    // Rows 2 and 4 in the plan.
    makePlan({2, 4}, false);
    f_->Text4[2]->setText("0,5");
    f_->Text4[4]->setText("12,25");
    f_->Text4[3]->setText("99");
    const QString row3 = f_->Text1[3]->text();
    QTest::mouseClick(f_->Command5, Qt::LeftButton);
    QCOMPARE(f_->Text1[2]->text(), QStringLiteral("0,5"));
    QCOMPARE(f_->Text1[4]->text(), QStringLiteral("12,25"));
    QCOMPARE(f_->Text1[3]->text(), row3);
    for (int i = 1; i <= 9; ++i) f_->Text3[i]->setText("7");
    QTest::mouseClick(f_->Command6, Qt::LeftButton);
    for (int i = 1; i <= 9; ++i) QCOMPARE(f_->Text3[i]->text(), QStringLiteral("0"));
    // A singular system.
    Stat.Breg.fill(0);
    QTest::mouseClick(f_->Command3, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Ошибка при решение системы линейных уравнений"});
    messages_->messages.clear();
    // Amplitudes to the planets' table: refused for the Moon, or while the table window is closed.
    const auto kvoz = Main.KvozPl;
    QTest::mouseClick(f_->Command8, Qt::LeftButton);
    f10_->Text[1]->setText("2");
    Main.Nvyb = 2;
    QTest::mouseClick(f_->Command8, Qt::LeftButton);
    QCOMPARE(texts(), (QStringList{"Загрузите форму 22 (dLp)", "Загрузите форму 22 (dLp)"}));
    QVERIFY(Main.KvozPl == kvoz);
    Form22& f22 = forms.show<Form22>();
    f_->Option6->setChecked(true);
    for (int k = 1; k <= 8; ++k) f_->Text1[k + 1]->setText(QString::number(k) + ",5");
    QTest::mouseClick(f_->Command8, Qt::LeftButton);
    QCOMPARE(messages_->messages.size(), std::size_t(2));
    for (int k = 1; k <= 8; ++k) {
        QCOMPARE(Main.KvozPl(2, 20 + k), k + 0.5);
        QCOMPARE(f22.Text1[60 + k]->text(), QString::number(k) + ",5");
        QCOMPARE(f22.Text1[20 + k]->text(), NumTextQ(Main.KvozPl(1, 20 + k)));
    }
}

void Form13Test::tablesWithoutAPlanAreRefused() {
    // Another window left tables that hold no plan of Nf factors.
    Stat.Nf = 5;
    QTest::mouseClick(f_->Command3, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Ошибка при решение системы линейных уравнений"});
    messages_->messages.clear();
    const QImage before = f10_->Picture4->image();
    const auto breg = Stat.Breg;
    QTest::mouseClick(f10_->Command[10], Qt::LeftButton);
    QTest::mouseClick(f10_->Command[12], Qt::LeftButton);
    QCOMPARE(f10_->Picture4->image(), before);
    QVERIFY(Stat.Breg == breg);
    QVERIFY(messages_->messages.empty());
    f10_->Check[8]->setChecked(true);
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Введите правильно данные"});
    QVERIFY(Stat.Breg == breg);
}

void Form13Test::seriesStoppedAndResumed() {
    DateTable table;
    chooseTable(table);
    f10_->Option[10]->click();  // the elements of each experiment come from the plan
    f10_->Text[65]->setText("2000");
    f10_->Text[18]->setText("60");
    f10_->Check[4]->setChecked(true);  // no animation
    f10_->Check[30]->setChecked(false);
    // The experiments of a series are counts: the first from 1 to 91, the last from the first to 91; a
    // refusal states that range and runs nothing.
    const QString firstRange = QStringLiteral("Введите правильно номер первого опыта: целое число от 1 до 91");
    const struct {
        const char* first;
        const char* last;
        QString message;
    } refused[] = {
        {"0", "6", firstRange},
        {"1,5", "6", firstRange},
        {"-0", "6", firstRange},
        {"92", "92", firstRange},
        {"3", "2", QStringLiteral("Введите правильно номер последнего опыта: целое число от 3 до 91")},
        {"1", "6,5", QStringLiteral("Введите правильно номер последнего опыта: целое число от 1 до 91")},
        {"1", "92", QStringLiteral("Введите правильно номер последнего опыта: целое число от 1 до 91")},
    };
    for (const auto& r : refused) {
        messages_->messages.clear();
        f10_->Text[26]->setText(r.first);
        f10_->Text[27]->setText(r.last);
        QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
        QCOMPARE(texts(), QStringList{r.message});
        QVERIFY(table.experiments.empty());
    }
    messages_->messages.clear();
    f10_->Text[26]->setText("1");
    f10_->Text[27]->setText("6");
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(table.experiments, (std::set<int>{1, 2, 3, 4, 5, 6}));
    QVERIFY(QFile::exists(ProgramPath("Arhiv/tada.wav")));  // the sound at the end of a series ships
    QCOMPARE(table.nested, 0);
    QCOMPARE(f10_->Text[26]->text(), QStringLiteral("1"));  // restored at the end
    std::array<double, 7> uninterrupted{};
    for (int n = 1; n <= 6; ++n) {
        uninterrupted[n] = Stat.Yexp[n];
        QVERIFY(uninterrupted[n] > 0);
    }
    QVERIFY(uninterrupted[1] != uninterrupted[2]);

    // "Остановить" in experiment 5: the series ends there; pressed again it goes on from 5.
    Stat.Yexp.fill(0);
    table.experiments.clear();
    table.stopIn = 5;
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QCOMPARE(f10_->Text[26]->text(), QStringLiteral("5"));
    QCOMPARE(table.experiments, (std::set<int>{1, 2, 3, 4, 5}));
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QCOMPARE(f10_->Text[26]->text(), QStringLiteral("1"));
    for (int n = 1; n <= 6; ++n) QCOMPARE(Stat.Yexp[n], uninterrupted[n]);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
}

void Form13Test::seriesStopsWhereNoEpochIsAccepted() {
    DateTable table;
    chooseTable(table);
    f10_->Text[65]->setText("2000");
    f10_->Text[18]->setText("90");
    f10_->Text[26]->setText("1");
    f10_->Text[27]->setText("4");
    f10_->Check[20]->setChecked(true);  // every epoch rejected
    f10_->Text[50]->setText("0,000001");
    Stat.Yexp[1] = 5;  // left from an earlier run
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Введите правильно данные"});
    QCOMPARE(messages_->messages[0].title, QStringLiteral("Orvane7.0"));
    QCOMPARE(table.experiments, std::set<int>{1});
    QCOMPARE(Stat.Yexp[1], 0.0);
    QCOMPARE(f10_->Text[26]->text(), QStringLiteral("1"));
    // A last experiment above 91 is refused before any run.
    messages_->messages.clear();
    table.experiments.clear();
    f10_->Text[27]->setText("92");
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Введите правильно номер последнего опыта: целое число от 1 до 91"});
    QVERIFY(table.experiments.empty());
}

void Form13Test::seriesReadsTheObservationFileAgain() {
    const QByteArray header = ToCp1251(QStringLiteral("Луна\r\nстрока 2\r\nстрока 3\r\nстрока 4\r\n2000 2000\r\n"));
    WriteAll(ProgramPath("Obs/GREN11_G_100.txt"), header + (MoonRecord(2000, 5, "Jan", 3.25, 300, -20) + "\r\n") +
                                                   (MoonRecord(2000, 17, "Mar", 20.5, 150, 10) + "\r\n") +
                                                   (MoonRecord(2000, 2, "Jun", 0.125, 200, -5) + "\r\n") +
                                                   (MoonRecord(2000, 28, "Oct", 11.75, 20, 12) + "\r\n"));
    f10_->Option[2]->setChecked(true);
    f10_->Option9[1]->click();
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(f10_->ObsFileState(), int16_t(9));
    f10_->Option[10]->click();
    f10_->Check[4]->setChecked(true);
    f10_->Check[30]->setChecked(false);
    f10_->Text[27]->setText("3");
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(Stat.Nobor, 4);  // the last experiment read every record again
    for (int n = 1; n <= 3; ++n) QVERIFY(Stat.Yexp[n] > 0);
    QVERIFY(Stat.Yexp[1] != Stat.Yexp[2] && Stat.Yexp[2] != Stat.Yexp[3]);
    QCOMPARE(f10_->Text[26]->text(), QStringLiteral("1"));
    QCOMPARE(f10_->ObsFileState(), int16_t(9));

    // A series reads the file that the boxes name when it starts: file 101 typed, its two records.
    WriteAll(ProgramPath("Obs/GREN11_G_101.txt"), header + (MoonRecord(2000, 9, "Feb", 3.25, 310, -18) + "\r\n") +
                                                   (MoonRecord(2000, 4, "Apr", 20.5, 160, 11) + "\r\n"));
    f10_->Text[56]->setText("101");
    QTest::mouseClick(f10_->Command[7], Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    QCOMPARE(f10_->PathObs(), ProgramPath("Obs/GREN11_G_101.txt"));
    QCOMPARE(Stat.Nobor, 2);
}

namespace {
const QByteArray kHead = "line one\r\nline two\r\nold line three\r\nline four\r\n";
// Points of the fixture: dates 2451600, 2451700, 2451800 (JD0 2451600).
QByteArray ThreePoints(int count = 3) {
    QByteArray f = kHead + Record({count, 245160000});
    for (int i = 1; i <= 3; ++i)
        f += Record({i, (i - 1) * 10000, 100 * i, 100000000, 1000 * i, 2000 * i, 3000 * i, 4000 * i, 5000 * i,
                     6000 * i, 7000 * i, 8000 * i, 9000 * i});
    return f;
}
// The new point's record items after its number and time.
std::vector<long long> NewValues(long long ddT) {
    return {ddT, 200000000, 8350000000LL, 12525000000LL, 514500000, 5490000, 14959787000LL, 839970000000LL,
            100500000, 7101000000LL, -3375000000LL};
}
QByteArray OldRecord(int number, int old, long long t) {
    return Record({number, t, 100 * old, 100000000, 1000 * old, 2000 * old, 3000 * old, 4000 * old, 5000 * old,
                   6000 * old, 7000 * old, 8000 * old, 9000 * old});
}
QByteArray NewRecord(int number, long long t, long long ddT) {
    std::vector<long long> items{number, t};
    for (long long v : NewValues(ddT)) items.push_back(v);
    return Record(items);
}
}  // namespace

void Form13Test::doxPoints_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<double>("epoch");
    QTest::addColumn<int>("answer");  // 1 Yes, 0 No, -1 no question
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("mark");
    QTest::newRow("first point") << (kHead + Record({0, 12345})) << 2451545.0 << -1
                                 << (kHead + Record({1, 245154500}) + NewRecord(1, 0, 20000)) << 1;
    QTest::newRow("before all") << ThreePoints() << 2451545.0 << -1
                                << (kHead + Record({4, 245154500}) + NewRecord(1, 0, 20000) + OldRecord(2, 1, 5500) +
                                    OldRecord(3, 2, 15500) + OldRecord(4, 3, 25500))
                                << 1;
    QTest::newRow("between 2 and 3") << ThreePoints() << 2451750.5 << -1
                                     << (kHead + Record({4, 245160000}) + OldRecord(1, 1, 0) + OldRecord(2, 2, 10000) +
                                         NewRecord(3, 15050, 20000) + OldRecord(4, 3, 20000))
                                     << 3;
    QTest::newRow("date of point 2, Yes") << ThreePoints() << 2451700.0 << 1
                                          << (kHead + Record({3, 245160000}) + OldRecord(1, 1, 0) +
                                              NewRecord(2, 10000, 20000) + OldRecord(3, 3, 20000))
                                          << 2;
    QTest::newRow("date of point 2, No") << ThreePoints() << 2451700.0 << 0
                                         << (kHead + Record({3, 245160000}) + OldRecord(1, 1, 0) +
                                             OldRecord(2, 2, 10000) + OldRecord(3, 3, 20000))
                                         << 2;
}

void Form13Test::doxPoints() {
    QFETCH(QByteArray, before);
    QFETCH(double, epoch);
    QFETCH(int, answer);
    QFETCH(QByteArray, after);
    QFETCH(int, mark);
    const QString path = ProgramPath("Dox/Plan1/Orvane11Nab.txt");
    WriteAll(path, before);
    const char* values[10] = {"", "149597,87", "0,0549", "5,145", "83,5", "125,25", "8399,7", "100,5", "71,01", "-33,75"};
    for (int i = 1; i <= 9; ++i) f_->Text1[i]->setText(values[i]);
    Stat.X0f[10] = 2;
    Main.JDepoh = epoch;
    Main.JDsr = epoch + 100;
    if (answer >= 0) messages_->answers.push_back(answer == 1 ? MsgAnswer::Yes : MsgAnswer::No);
    QTest::mouseClick(f_->Command7, Qt::LeftButton);
    if (answer >= 0) {
        QCOMPARE(messages_->messages.size(), std::size_t(1));
        QCOMPARE(messages_->messages[0].text,
                 QStringLiteral("Точка №  2  с такой датой уже есть\nЗаменить параметры этой точки?\n"));
    } else {
        QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    }
    QByteArray written = ReadAll(path);
    QList<QByteArray> lines = written.split('\n');
    QCOMPARE(FromCp1251(lines[2].chopped(1)), QStringLiteral("по плану №  1   от ") + DateText());
    lines[2] = "old line three\r";
    QCOMPARE(lines.join('\n'), after);
    // The statistics window holds the file as written.
    Form6& f6 = forms.get<Form6>();
    QVERIFY(f6.isVisible());
    QCOMPARE(f6.kodSample, int16_t(5));
    QCOMPARE(f6.NplVyb, 11);
    QVERIFY(f6.Option17->isChecked() && f6.Option7->isChecked() && f6.Option3[11]->isChecked());
    QCOMPARE(f6.Text28->text(), QStringLiteral("1"));
    QCOMPARE(Main.PathNab, std::string("\\Dox\\Plan1\\Orvane11Nab.txt"));
    QCOMPARE(int(Main.Nscr), mark);
    QCOMPARE(Stat.NP1max, int32_t(after.count("\r\n") - 5));
}

void Form13Test::doxPointRefusals() {
    const QString path = ProgramPath("Dox/Plan1/Orvane11Nab.txt");
    Form6& f6 = forms.get<Form6>();
    struct Case {
        QByteArray file;
        double epoch, mean;
        QString message;
    } const cases[] = {
        {ThreePoints(2), 2451545.0, 2451645.0, "Ошибка чтения данных из файла\n\\Dox\\Plan1\\Orvane11Nab.txt"},
        {ThreePoints(), 2451545.0, 1000, "Введите правильно данные"},           // the template's mean epoch
        {ThreePoints(), 2451545.0, 2451545.0, "Введите правильно данные"},      // no interval
        {ThreePoints(), 6000000.0, 6000100.0, "Введите правильно данные"},      // no place for the date
    };
    for (const Case& c : cases) {
        WriteAll(path, c.file);
        f6.kodSample = 4;
        Main.JDepoh = c.epoch;
        Main.JDsr = c.mean;
        messages_->messages.clear();
        QTest::mouseClick(f_->Command7, Qt::LeftButton);
        QCOMPARE(texts(), QStringList{c.message});
        QCOMPARE(ReadAll(path), c.file);
        QCOMPARE(f6.kodSample, int16_t(0));
    }
    // A field of the plan window that is not a number.
    WriteAll(path, ThreePoints());
    Main.JDepoh = 2451545.0;
    Main.JDsr = 2451645.0;
    f_->Text1[6]->setText("x");
    messages_->messages.clear();
    QTest::mouseClick(f_->Command7, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Ошибка чтения данных из файла\n\\Dox\\Plan1\\Orvane11Nab.txt"});
    QCOMPARE(ReadAll(path), ThreePoints());
    // No file.
    QFile::remove(path);
    messages_->messages.clear();
    QTest::mouseClick(f_->Command7, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Не могу найти файл\n\\Dox\\Plan1\\Orvane11Nab.txt"});
    // A plan number that is no whole number, refused with its rule.
    f_->Text26->setText("1,5");
    messages_->messages.clear();
    QTest::mouseClick(f_->Command7, Qt::LeftButton);
    QCOMPARE(texts(), QStringList{"Задайте правильно номер плана: целое число от 0 до 32767"});
}

QTEST_MAIN(Form13Test)
#include "form13_test.moc"
