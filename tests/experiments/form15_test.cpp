// The optimisation window as a user meets it: opened from the modelling and statistics windows, its plan,
// its levels file (bytes under the Russian locale, read back, what a save keeps), the criterion from
// drift files and from the test polynomial, the regression and its optimum, the series of test runs and
// of short model runs (the end sound, a stop and its resumption, "Выход"), and the refusals of a series.
// The weight window: a weight save and a drift file viewed and saved.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/plans.h"
#include "core/regression.h"
#include "core/stat_state.h"
#include "experiments/Form15.h"
#include "experiments/Form19.h"
#include "initial_data/Form1.h"
#include "initial_data/Form9.h"
#include "model/Form2.h"
#include "orbit_stats/Form6.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/text_boxes.h"
#include "platform/text_file.h"
#include "tests/support/window_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

QByteArray readBytes(const QString& relative)
{
    QFile f(ProgramPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString& relative, const QByteArray& bytes)
{
    QFile f(ProgramPath(relative));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QList<QByteArray> lines(const QByteArray& bytes)
{
    QList<QByteArray> l = bytes.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// A drift file of one body over `n` experiments with the given drifts (display units).
void writeRasFile(int plan, int body, int n, const std::function<std::array<double, 7>(int e)>& drift)
{
    TextFileWriter w;
    QVERIFY(w.open(ProgramPath(QStringLiteral("Plan%1/Orvane%2Ras.dat").arg(plan).arg(body))));
    w.print({QStringLiteral("Обработанные данные расчета для плана № %1  по планете № %2").arg(plan).arg(body)});
    w.print({int16_t(n)});
    w.print({QStringLiteral("№ эксперимента  перигелий   восхождение")});
    for (int e = 1; e <= n; ++e) {
        const auto d = drift(e);
        std::vector<PrintItem> items{int16_t(e)};
        for (int k = 1; k <= 6; ++k)
            items.emplace_back(std::trunc(d[std::size_t(k)] * 1e6 + (d[std::size_t(k)] >= 0 ? 1e-7 : -1e-7)));
        w.print(items);
    }
    QVERIFY(w.close());
}

// The observed drifts of bodies 1..11 in \Dox\OrvaneNab.dat.
void writeNabFile(const std::function<double(int b, int k)>& drift)
{
    TextFileWriter w;
    QVERIFY(w.open(ProgramPath(QStringLiteral("Dox/OrvaneNab.dat"))));
    w.print({QStringLiteral("Обработанные данные  \\Dox  по всем планетам")});
    w.print({QStringLiteral("№ планеты      перигелий")});
    for (int b = 1; b <= 11; ++b) {
        std::vector<PrintItem> items{int16_t(b)};
        for (int k = 1; k <= 6; ++k)
            items.emplace_back(std::trunc(drift(b, k) * 1e6));
        w.print(items);
    }
    QVERIFY(w.close());
}

}  // namespace

class Form15Test : public FormTest<Form15> {
    Q_OBJECT

    Form2* f2_ = nullptr;
    QStringList sounds_;
    int sleeps_ = 0;

    template <typename T>
    T* control(QObject* form, const QString& name)
    {
        return findByName<T>(form, name);
    }
    QLineEdit* box(const QString& name) { return control<QLineEdit>(f_, name); }
    void setBox(const QString& name, const QString& text) { box(name)->setText(text); }
    using FormTest::click;
    void click(QObject* form, const QString& name) { click(name, form); }
    QStringList messageTexts() const
    {
        QStringList t;
        for (const auto& m : messages_->messages)
            t << m.text;
        return t;
    }
    // Factor levels that every run of the default plan can take: the velocities 0 +/- 1 km/s, the gravity
    // speed 1 +/- 0.5, the mass ratios of Jupiter and Venus.
    void runnableLevels()
    {
        setBox("Text11(4)", "1");
        setBox("Text12(4)", "0,5");
        setBox("Text11(6)", "1047,35");
        setBox("Text11(7)", "408523,7");
    }

private slots:
    void init()
    {
        QVERIFY(prepareProgram());
        sounds_.clear();
        sleeps_ = 0;
        setSoundHook([this](const QString& path) { sounds_ << path; });
        setSleepHook([this](int) { ++sleeps_; });
        startWorkbench();
        QTest::mouseClick(forms.get<Form1>().Command1, Qt::LeftButton);  // "К моделированию"
        QVERIFY(forms.isLoaded<Form2>());
        f2_ = &forms.get<Form2>();
        QVERIFY(openFrom(f2_, "Command10"));  // "К плану"
    }
    void cleanup()
    {
        endProgram();
        setSoundHook({});
        setSleepHook({});
    }

    void openedWithDefaultsAndPlan();
    void planCreateRefusalKeepsThePlan();
    void planTableColumnsHoldTheirLevels();
    void levelsFileBytesAndReadBack();
    void levelsSaveKeepsTheFilesWeightsUntilSomeAreKnown();
    void weightSaveChangesOnlyItsLine();
    void driftFileViewedAndSaved();
    void planNumberBoxHasItsLabel();
    void weightWindowShowsTheDriftsInEffect();
    void weightWindowRoundsTheDriftsAlikeInEveryStart();
    void noPlanNamesItsCause();
    void criterionMessagesAndModelOptimum();
    void testModeRegressionAndOptimum();
    void testSeriesOfTheDefaultPlan();
    void seriesRefusals();
    void shortModelSeriesStopResumeAndExit();
    void optimumKindAndDigitsOfHandWorkedCriteria();
    void listingsInTheirOwnBands();
    void criterionOfZeroWeightsRefused();
    void optimumAcrossTwoStarts();
    void countMessageLeadsToTheOptimum();
    void seriesRunsThatCannotWork();
    void seriesEndYearOutsideTheCalendar();
    void seriesStoppedByAValueTypedDuringARun_data();
    void seriesStoppedByAValueTypedDuringARun();
    void countBoxesStateTheirRange_data();
    void countBoxesStateTheirRange();
    void missingDriftFileIsNamed();
    void seriesGravitySpeedReachesItsRunThroughTheBox();

private:
    // The program quit and started again in the same folder, as a user does: every window closed, the shared
    // state as a new start has it, this window opened again from the modelling window.
    void startAgain()
    {
        forms.resetForTests();
        JplClose();
        Main = {};
        Stat = {};
        startWorkbench();
        QTest::mouseClick(forms.get<Form1>().Command1, Qt::LeftButton);  // "К моделированию"
        f2_ = &forms.get<Form2>();
        QVERIFY(openFrom(f2_, "Command10"));  // "К плану"
    }
    // A box of this window or of another emptied and typed into; a check box or option clicked.
    void typeInto(QObject* form, const QString& name, const QString& text)
    {
        QLineEdit* b = control<QLineEdit>(form, name);
        QVERIFY(b);
        b->clear();
        typeText(b, text);
    }
    void clickOn(const QString& name) { clickIndicator(control<QAbstractButton>(f_, name)); }

    // The orthogonal plan of factor rows a and b (9 runs on the grid of -1, 0 and 1), saved as plan 3 with
    // the levels typed into `boxes` and the mass ratios at levels every run can take.
    void twoRowPlan(int a, int b, std::initializer_list<std::pair<const char*, const char*>> boxes)
    {
        for (int i = 1; i <= 7; ++i)
            tick(QStringLiteral("Check3(%1)").arg(i), i == a || i == b);
        click("Command5");
        QCOMPARE(Stat.Nplan, int16_t(9));
        for (const auto& [name, text] : boxes)
            setBox(name, text);
        setBox("Text11(6)", "1047,35");
        setBox("Text11(7)", "408523,7");
        setBox("Text4", "3");
        click("Command12");  // stores the zero levels and intervals the optimum uses
    }
    // The plan of rows 4 and 5 (the gravity speed and the first pressure coefficient) at zero levels 0 and
    // intervals 1. Its criteria are the drifts of Mercury's perihelion in plan 3, taken as "Y" with the
    // weight 100: y(x4, x5) for each run.
    void nineRunPlan(const std::function<double(double x4, double x5)>& y)
    {
        twoRowPlan(4, 5, {});
        writeNabFile([](int, int) { return 1.0; });
        writeRasFile(3, 1, 9, [&y](int e) {
            const double m = y(Stat.Xplan(1, std::size_t(e)), Stat.Xplan(2, std::size_t(e)));
            return std::array<double, 7>{0, m, 1, 1, 1, 1, 1};
        });
        click("Command4");
        Stat.kVesPl(1, 1) = 100;
        choose("Option18");
    }
};

void Form15Test::openedWithDefaultsAndPlan()
{
    QCOMPARE(f_->windowTitle(), QStringLiteral("Оптимизация скорости гравитации      Orvane7m - форма 15"));
    QVERIFY(f_->width() <= 1366 && f_->frameGeometry().height() <= 768);
    for (const char* name : {"Text1", "Text2", "Text4", "Text5"})
        QCOMPARE(box(name)->text(), QStringLiteral("1"));
    for (int i = 1; i <= 7; ++i) {
        QCOMPARE(control<QCheckBox>(f_, QStringLiteral("Check3(%1)").arg(i))->isChecked(), i <= 4);
        QCOMPARE(box(QStringLiteral("Text11(%1)").arg(i))->text(), QStringLiteral("0"));
        QCOMPARE(box(QStringLiteral("Text12(%1)").arg(i))->text(), QStringLiteral("1"));
        QCOMPARE(box(QStringLiteral("Text13(%1)").arg(i))->text(), QStringLiteral("1"));
        QCOMPARE(box(QStringLiteral("Text15(%1)").arg(i))->text(), QStringLiteral("0"));
    }
    for (const char* name : {"Option1", "Option12", "Option6", "Option21", "Check2(1)", "Check1(1)"})
        QVERIFY2(control<QAbstractButton>(f_, name)->isChecked(), name);
    QVERIFY(!control<QCheckBox>(f_, "Check2(2)")->isChecked());
    QVERIFY(!control<QCheckBox>(f_, "Check1(2)")->isChecked());
    QVERIFY(box("Text3")->isHidden());
    // The default plan: four factors, orthogonal, 16 + 8 + 1 runs.
    QCOMPARE(Stat.Nf, int16_t(4));
    QCOMPARE(Main.kodPlan, int16_t(1));
    QCOMPARE(Stat.Nplan, int16_t(25));
    QCOMPARE(box("Text6")->text(), QStringLiteral("25"));
    QCOMPARE(Main.Hpic, 62.0);
    QCOMPARE(Main.Xpic, 8.0);  // four columns of levels, 1,5 units each, after the run number
    QCOMPARE(Main.Ypic, 62 - 19.5 - 13.0);
    QCOMPARE(f_->Picture1->width(), int(32 * 24.91));
    QCOMPARE(f_->Picture1->height(), int(62 * 24.91));
    // The scroll bars move the picture inside its container: at 100 the axis at its bottom is in view, at 0
    // its top (at the start the plan table: listingsInTheirOwnBands).
    const int hidden = f_->Picture1->height() - f_->Picture3->height();
    f_->VScroll1->setValue(100);
    QCOMPARE(f_->Picture1->y(), -hidden - 4);
    f_->VScroll1->setValue(0);
    QCOMPARE(f_->Picture1->y(), 0);
    f_->HScroll1->setValue(100);
    QCOMPARE(f_->Picture1->x(), -(f_->Picture1->width() - f_->Picture3->width()));
    f_->HScroll1->setValue(0);
    QCOMPARE(f_->Picture1->x(), 0);

    // The statistics window's "Файлы*" and "К плану".
    Form6& f6 = forms.show<Form6>();
    click(&f6, "Command15");
    QVERIFY(forms.isLoaded<Form9>() && forms.get<Form9>().isVisible());
    forms.unload<Form15>();
    QVERIFY(!forms.isLoaded<Form15>());
    click(&f6, "Command16");
    QVERIFY(forms.isLoaded<Form15>() && forms.get<Form15>().isVisible());
    QVERIFY(messages_->messages.empty());
}

// The plan table of the default four-factor plan (its rows 18, 20 and 22 hold "-1,414"): every level shows
// its sign and four significant digits, and ends before the next column starts, with a gap between them.
void Form15Test::planTableColumnsHoldTheirLevels()
{
    for (const char* plan : {"Option1", "Option2"}) {  // orthogonal (star arm 1,414), rotatable
        choose(plan);
        f_->Picture1->keepRecord(true);
        click("Command5");
        f_->Picture1->keepRecord(false);
        QCOMPARE(Stat.Nf, int16_t(4));
        QVERIFY(Main.Xpic > 0);
        const double gap = f_->Picture1->TextWidth(QStringLiteral(" "));
        int levels = 0, negativeStars = 0;  // the star points' negative arm, "-1,414" or "-2"
        for (int n = 1; n <= Stat.Nplan; ++n) {
            const double y = Main.Hpic - 19.5 - n / 2.0;
            std::vector<const PictureRecordItem*> row;
            for (const PictureRecordItem& item : f_->Picture1->record())
                if (item.kind == PictureRecordItem::Kind::Text && item.y == y && item.x > 0)
                    row.push_back(&item);
            std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->x < b->x; });
            QCOMPARE(int(row.size()), int(Stat.Nf));
            for (std::size_t j = 0; j < row.size(); ++j) {
                const double level = Stat.Xplan(j + 1, std::size_t(n));
                double shown = 0;
                QVERIFY2(ParseNumber(row[j]->text, shown), qPrintable(row[j]->text));
                QVERIFY2(std::fabs(shown - level) <= 1e-3 * std::fabs(level), qPrintable(row[j]->text));
                const double next = j + 1 < row.size() ? row[j + 1]->x : Main.Xpic;
                QVERIFY2(row[j]->x + f_->Picture1->TextWidth(row[j]->text) + gap <= next,
                         qPrintable(QStringLiteral("row %1: %2 runs into the next column").arg(n).arg(row[j]->text)));
                ++levels;
                negativeStars += level < -1.1 && row[j]->text.startsWith(u'-');
            }
        }
        QCOMPARE(levels, Stat.Nplan * Stat.Nf);
        QVERIFY(negativeStars > 0);
    }
}

void Form15Test::planCreateRefusalKeepsThePlan()
{
    // Rows 2, 5 and 7, rotatable.
    for (int i = 1; i <= 7; ++i)
        tick(QStringLiteral("Check3(%1)").arg(i), i == 2 || i == 5 || i == 7);
    choose("Option2");
    click("Command5");
    QCOMPARE(Stat.Nf, int16_t(3));
    QCOMPARE(Stat.Nfak[1], int16_t(2));
    QCOMPARE(Stat.Nfak[2], int16_t(5));
    QCOMPARE(Stat.Nfak[3], int16_t(7));
    QCOMPARE(Main.kodPlan, int16_t(2));
    QCOMPARE(Main.Xpic, 6.5);
    QCOMPARE(box("Text6")->text(), QString::number(Stat.Nplan));
    const auto xplan = Stat.Xplan;
    const QImage picture = f_->Picture1->image();

    // One tick: refused; the plan, its type, its factors, the picture and the range stay.
    for (int i = 1; i <= 7; ++i)
        tick(QStringLiteral("Check3(%1)").arg(i), i == 1);
    choose("Option1");
    click("Command5");
    QCOMPARE(messageTexts(), QStringList{QStringLiteral("К-во факторов должно быть от 2 до 6")});
    QCOMPARE(messages_->messages.front().title, QStringLiteral("Orvane7"));
    QCOMPARE(Stat.Nf, int16_t(3));
    QCOMPARE(Stat.Nfak[1], int16_t(2));
    QCOMPARE(Main.kodPlan, int16_t(2));
    QVERIFY(Stat.Xplan == xplan);
    QVERIFY(f_->Picture1->image() == picture);
}

void Form15Test::levelsFileBytesAndReadBack()
{
    setBox("Text4", "2");
    setBox("Text11(1)", "1,23456789");
    setBox("Text12(1)", "-0,0000015");
    Stat.kVesPl(1, 1) = 0.5;
    Stat.kVesPl(1, 2) = 100;
    Stat.flagVesPl = 1;
    click("Command12");
    QVERIFY(messages_->messages.empty());
    const QByteArray bytes = readBytes("Plan2/OrvanePlan2.dat");
    const QList<QByteArray> l = lines(bytes);
    QCOMPARE(l.size(), 20);
    QCOMPARE(FromCp1251(l[0]), QStringLiteral("Уровни варьирования плана № 2\r"));
    QCOMPARE(FromCp1251(l[1]), QStringLiteral("Orto - для  4  факторов \r"));
    QCOMPARE(l[2], QByteArray(" 1234567      -1             0             0 \r"));
    QCOMPARE(l[3], QByteArray(" 0             1000000       0             0 \r"));
    QCOMPARE(FromCp1251(l[9]), QStringLiteral("весовые коэффициенты смещений параметров орбит планет\r"));
    QCOMPARE(l[10], QByteArray(" 0.5           100           0             0             0             0 \r"));

    // Load into a fresh window: the table shows the values cut to six decimals; a save gives the same bytes.
    forms.unload<Form15>();
    Stat.kVesPl = {};
    click(f2_, "Command10");
    f_ = &forms.get<Form15>();
    setBox("Text4", "2");
    click("Command14");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(box("Text11(1)")->text(), QStringLiteral("1,234567"));
    double dx = 0;
    QVERIFY(ParseNumber(box("Text12(1)")->text(), dx));
    QCOMPARE(dx, -0.000001);
    QCOMPARE(box("Text13(1)")->text(), QStringLiteral("1,234566"));
    QCOMPARE(Stat.kVesPl(1, 1), 0.5);
    QCOMPARE(Stat.TxtPlan2, std::string("Orto - для  4  факторов "));
    click("Command12");
    QCOMPARE(readBytes("Plan2/OrvanePlan2.dat"), bytes);

    // A file that cannot be read whole changes nothing; a missing one names itself.
    QByteArray broken = bytes;
    broken.replace(" 0.5 ", " 0,5x");
    QVERIFY(writeBytes("Plan2/OrvanePlan2.dat", broken));
    setBox("Text11(1)", "9");
    Stat.X0f[1] = 9;
    click("Command14");
    QCOMPARE(messageTexts().last(), QStringLiteral("Ошибка при чтении данных из файла \\Plan2\\OrvanePlan2.dat"));
    QCOMPARE(Stat.X0f[1], 9.0);
    QCOMPARE(Stat.kVesPl(1, 1), 0.5);
    QCOMPARE(box("Text11(1)")->text(), QStringLiteral("9"));
    setBox("Text4", "7");
    click("Command14");
    QCOMPARE(messageTexts().last(), QStringLiteral("Не могу найти файл \\Plan7\\OrvanePlan7.dat"));
    setBox("Text4", "..");
    click("Command14");
    QCOMPARE(messageTexts().last(), QStringLiteral("Задайте правильно номер плана: целое число от 0 до 32767"));
    setBox("Text4", "1");
    setBox("Text14(3)", "x");  // a value of the table, not the plan number
    click("Command12");
    QCOMPARE(messageTexts().last(), QStringLiteral("Задайте правильно данные\nX3=VZ, км/с"));
    QVERIFY(!QFile::exists(ProgramPath("Plan1/OrvanePlan1.dat")));
}

void Form15Test::levelsSaveKeepsTheFilesWeightsUntilSomeAreKnown()
{
    // A file with weights of its own; nothing has loaded or saved weights in this program yet.
    setBox("Text4", "3");
    Stat.kVesPl(2, 3) = 7;
    Stat.flagVesPl = 1;
    click("Command12");
    const QList<QByteArray> before = lines(readBytes("Plan3/OrvanePlan3.dat"));
    Stat.kVesPl = {};
    Stat.flagVesPl = 0;
    setBox("Text11(2)", "5");
    click("Command12");
    const QList<QByteArray> after = lines(readBytes("Plan3/OrvanePlan3.dat"));
    QCOMPARE(after.size(), 20);
    QCOMPARE(after[3], QByteArray(" 5000000       1000000       0             0 \r"));
    for (int k = 9; k < 20; ++k)
        QCOMPARE(after[k], before[k]);
    QVERIFY(after[11].contains(" 7 "));
    // Once weights are known, they are written.
    Stat.flagVesPl = 1;
    click("Command12");
    QVERIFY(!lines(readBytes("Plan3/OrvanePlan3.dat"))[11].contains(" 7 "));
}

void Form15Test::weightSaveChangesOnlyItsLine()
{
    setBox("Text4", "2");
    setBox("Text11(3)", "12,5");
    for (int b = 1; b <= 10; ++b)
        for (int q = 1; q <= 6; ++q)
            Stat.kVesPl(std::size_t(b), std::size_t(q)) = 100;
    Stat.flagVesPl = 1;
    click("Command12");
    const QList<QByteArray> before = lines(readBytes("Plan2/OrvanePlan2.dat"));

    click("Command6");
    QVERIFY(forms.isLoaded<Form19>());
    Form19& f19 = forms.get<Form19>();
    QCOMPARE(f19.windowTitle(), QStringLiteral("Весовые коэффициенты      Orvane7m - форма 19"));
    QVERIFY(f19.width() <= 1366 && f19.frameGeometry().height() <= 768);
    QCOMPARE(control<QLineEdit>(&f19, "Text7")->text(), QStringLiteral("1"));  // NumPlan is 0
    control<QLineEdit>(&f19, "Text7")->setText("2");
    click(&f19, "Command4");
    QCOMPARE(control<QLineEdit>(&f19, "Text14(3)")->text(), QStringLiteral("100"));
    control<QLineEdit>(&f19, "Text14(3)")->setText("2,5");
    // Meanwhile other windows rewrite the shared factor arrays: the file's own lines stay.
    Stat.X0f[3] = 99;
    Stat.TxtPlan1 = "something else";
    click(&f19, "Command5");
    QVERIFY(messages_->messages.empty());
    const QList<QByteArray> after = lines(readBytes("Plan2/OrvanePlan2.dat"));
    QCOMPARE(after.size(), 20);
    for (int k = 0; k < 20; ++k) {
        if (k == 12)
            QCOMPARE(after[k], QByteArray(" 100           100           100           2.5           100           100 \r"));
        else
            QCOMPARE(after[k], before[k]);
    }
    QCOMPARE(Stat.kVesPl(3, 4), 2.5);
}

void Form15Test::driftFileViewedAndSaved()
{
    writeRasFile(3, 5, 15, [](int e) {
        return std::array<double, 7>{0, 1.25 * e, -2.5, 0.000003, 4.35, 1234.5678 + e, -0.29};
    });
    const QByteArray original = readBytes("Plan3/Orvane5Ras.dat");
    click("Command6");
    Form19& f19 = forms.get<Form19>();
    control<QLineEdit>(&f19, "Text7")->setText("3");
    control<QRadioButton>(&f19, "Option9(5)")->setChecked(true);
    control<QLineEdit>(&f19, "Text8")->setText("3");
    click(&f19, "Command1");
    QVERIFY(messages_->messages.empty());
    QCOMPARE(Main.Hpic, 12.5);
    QCOMPARE(control<QLineEdit>(&f19, "Text10")->text(), QStringLiteral("15"));
    QCOMPARE(control<QLineEdit>(&f19, "Text1(5)")->text(), QStringLiteral("3,75"));
    QCOMPARE(control<QLineEdit>(&f19, "Text5(5)")->text(), QStringLiteral("1237,5678"));
    QCOMPARE(Stat.dRas100(5, 6, 15), -0.29);

    // The experiment box states the columns of the drift table: the view lists the file and refuses the box,
    // the save writes nothing.
    const QString experiment = QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 91");
    for (const char* typed : {"92", "2,5"}) {
        messages_->messages.clear();
        control<QLineEdit>(&f19, "Text8")->setText(typed);
        click(&f19, "Command1");
        click(&f19, "Command2");
        QCOMPARE(messageTexts(), (QStringList{experiment, experiment}));
        QCOMPARE(readBytes("Plan3/Orvane5Ras.dat"), original);
    }
    messages_->messages.clear();
    control<QLineEdit>(&f19, "Text8")->setText("3");
    click(&f19, "Command1");

    // A save without changes gives the file back; one change only that record's item.
    click(&f19, "Command2");
    QCOMPARE(readBytes("Plan3/Orvane5Ras.dat"), original);
    control<QLineEdit>(&f19, "Text5(5)")->setText("-7,123456789");
    control<QLineEdit>(&f19, "Text7")->setText("9");  // the save writes the file of the view
    click(&f19, "Command2");
    QVERIFY(messages_->messages.empty());
    const QList<QByteArray> a = lines(original), b = lines(readBytes("Plan3/Orvane5Ras.dat"));
    QCOMPARE(b.size(), a.size());
    for (int k = 0; k < a.size(); ++k)
        if (k != 5)
            QCOMPARE(b[k], a[k]);
    QVERIFY(b[5].contains("-7123456 "));
    QVERIFY(!QFile::exists(ProgramPath("Plan9/Orvane5Ras.dat")));

    // A file cut inside its last record is refused whole: no drift changes, and the save has nothing to write.
    const QByteArray saved = readBytes("Plan3/Orvane5Ras.dat");
    {
        QFile cut(ProgramPath("Plan3/Orvane5Ras.dat"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(saved.left(saved.size() - 12));
    }
    const auto drifts = Stat.dRas100;
    control<QLineEdit>(&f19, "Text7")->setText("3");
    click(&f19, "Command1");
    QCOMPARE(messageTexts().last(), QStringLiteral("Ошибка при чтении данных из файла \\Plan3\\Orvane5Ras.dat"));
    QVERIFY(Stat.dRas100 == drifts);
    QCOMPARE(control<QLineEdit>(&f19, "Text10")->text(), QStringLiteral("0"));  // no record read, not the 15 declared
    click(&f19, "Command2");
    QCOMPARE(messageTexts().last(), QStringLiteral("Задайте правильно данные"));
    QCOMPARE(readBytes("Plan3/Orvane5Ras.dat"), saved.left(saved.size() - 12));
}

// The plan number box of "2-Загрузить параметры плана №" and "Сохранить" has its caption "план №" just left
// of it on its row, whole, clear of the buttons beside it.
void Form15Test::planNumberBoxHasItsLabel()
{
    QLineEdit* plan = box("Text4");
    QLabel* label = nullptr;
    for (QLabel* l : f_->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("план №"))
            label = l;
    QVERIFY(label);
    const QRect l = label->geometry(), b = plan->geometry();
    QVERIFY2(l.right() < b.left() && b.left() - l.right() <= 8,
             qPrintable(QString("%1 .. %2").arg(l.right()).arg(b.left())));
    QVERIFY(l.top() <= b.center().y() && b.center().y() <= l.bottom());
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= l.width());
    for (const char* name : {"Command14", "Command12"})
        QVERIFY2(!control<QWidget>(f_, name)->geometry().intersects(l) &&
                     !control<QWidget>(f_, name)->geometry().intersects(b),
                 name);
}

// The drift boxes of the weight window show the modelled drifts the tables hold for the experiment of
// "эксперимент№" (as its weight boxes show the weights), not a placeholder.
void Form15Test::weightWindowShowsTheDriftsInEffect()
{
    for (int b = 1; b <= 10; ++b)
        for (int k = 1; k <= 6; ++k)
            Stat.dRas100(std::size_t(b), std::size_t(k), 1) = b == 3 ? 0 : 1.5 * b - 0.25 * k - 0.000001;
    click("Command6");
    Form19& f19 = forms.get<Form19>();
    QCOMPARE(control<QLineEdit>(&f19, "Text8")->text(), QStringLiteral("1"));
    for (int b = 1; b <= 10; ++b)
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(f19.drift[std::size_t(k)][std::size_t(b)]->text(),
                     NumTextQ(Stat.dRas100(std::size_t(b), std::size_t(k), 1)));
    QCOMPARE(f19.drift[1][1]->text(), QStringLiteral("1,249999"));
    QCOMPARE(f19.drift[6][3]->text(), QStringLiteral("0"));
}

// The drifts of an experiment paint two decimals, the zeros at their end kept, whether the fit that found them
// ran in this start (its error known) or they were read from the file after a new start; the boxes hold the
// whole numbers.
void Form15Test::weightWindowRoundsTheDriftsAlikeInEveryStart()
{
    const std::array<double, 7> drifts{0, 638.843807, -432.804969, 1.5, 0.25, 12, -7.5};
    const char* const shown[7] = {"", "638,84", "-432,80", "1,50", "0,25", "12,00", "-7,50"};
    for (const bool fitOfThisStart : {true, false}) {
        if (!fitOfThisStart)
            startAgain();
        writeRasFile(3, 1, 2, [&drifts](int) { return drifts; });
        if (fitOfThisStart)
            for (int k = 1; k <= 6; ++k)  // the trend fit's error of 3 warrants two decimals
                Stat.dRas100Fit(1, std::size_t(k), 1) = {drifts[std::size_t(k)], 3};
        click("Command6");
        Form19& f19 = forms.get<Form19>();
        control<QLineEdit>(&f19, "Text7")->setText(QStringLiteral("3"));
        control<QLineEdit>(&f19, "Text8")->setText(QStringLiteral("1"));
        click(&f19, "Command1");  // Mercury's drifts of plan 3 viewed, experiment 1 in its boxes
        QVERIFY(messages_->messages.empty());
        for (int k = 1; k <= 6; ++k) {
            QLineEdit* b = f19.drift[std::size_t(k)][1];
            QCOMPARE(b->text(), NumTextQ(drifts[std::size_t(k)]));
            QVERIFY2(ShownBoxText(b) == QString::fromUtf8(shown[k]),
                     qPrintable(QStringLiteral("%1, fit of this start %2: %3")
                                    .arg(k).arg(fitOfThisStart).arg(ShownBoxText(b))));
        }
    }
}

// With no plan in the plan tables the criterion and the series say so, and which button makes one.
void Form15Test::noPlanNamesItsCause()
{
    writeNabFile([](int, int) { return 1.0; });
    click("Command4");  // observed drifts
    messages_->messages.clear();
    const QString cause =
        QStringLiteral("План не создан: отметьте в таблице от 2 до 6 факторов и нажмите \"1-Создать план\"");
    struct Case {
        const char* what;
        const char* mode;
        const char* button;
        QString message;
        const char* title;
    };
    const Case cases[] = {
        {"4-2, the model", "Option6", "Command10", QStringLiteral("Ошибка чтения данных из файла\n") + cause, "Orvane7"},
        {"4-2, the test", "Option5", "Command10", QStringLiteral("Ошибка при обработке данных\n") + cause, "Orvane7m"},
        {"4-1", "Option5", "Command8", QStringLiteral("Ошибка при выполнение плана\n") + cause, "Orvane7m"},
    };
    for (const Case& c : cases) {
        Stat.Nplan = 0;  // the tables hold no plan
        choose(c.mode);
        click(c.button);
        QVERIFY2(messages_->messages.size() == 1, c.what);
        QCOMPARE(messages_->messages.front().text, c.message);
        QCOMPARE(messages_->messages.front().title, QString::fromUtf8(c.title));
        messages_->messages.clear();
    }
}

void Form15Test::criterionMessagesAndModelOptimum()
{
    // Model mode right after opening: the observed drifts first, even when another window filled them.
    Stat.dNab100(1, 1) = 5;
    click("Command10");
    QCOMPARE(messageTexts(), QStringList{QStringLiteral("Загрузите данные наблюдений")});
    QCOMPARE(messages_->messages.back().title, QStringLiteral("Orvane7"));

    // A two-factor plan of rows 1 and 4; drifts of Mercury's perihelion quadratic in the natural factor
    // values x1 = 10 + 2 c1, x4 = 3 + 0.5 c4: M = 7 + (x1 - 12)^2 + 2 (x4 - 2.5)^2, minimal at (12, 2.5).
    twoRowPlan(1, 4, {{"Text11(1)", "10"}, {"Text12(1)", "2"}, {"Text11(4)", "3"}, {"Text12(4)", "0,5"}});
    writeNabFile([](int b, int k) { return b == 1 && k == 1 ? 5.0 : 1.0; });
    const auto m = [](int e) {
        const double x1 = 10 + 2 * Stat.Xplan(1, std::size_t(e)), x4 = 3 + 0.5 * Stat.Xplan(2, std::size_t(e));
        return 7 + (x1 - 12) * (x1 - 12) + 2 * (x4 - 2.5) * (x4 - 2.5);
    };
    writeRasFile(3, 1, 9, [&m](int e) { return std::array<double, 7>{0, m(e), 1, 1, 1, 1, 1}; });
    writeRasFile(3, 2, 25, [](int) { return std::array<double, 7>{0, 1, 1, 1, 1, 1, 1}; });

    click("Command4");  // observed drifts
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(Stat.dNab100(1, 1), 5.0);

    // A file of another count stops with the count message; no criterion changes.
    tick("Check1(2)", true);
    for (int e = 1; e <= 9; ++e)
        Stat.Yexp[std::size_t(e)] = -1;
    click("Command10");
    QCOMPARE(messageTexts().last(),
             QStringLiteral("К-во экспериментов в плане не равно к-ву в файле \n\\Plan3\\Orvane2Ras.dat\n"
                            "Экспериментов в плане: 9, в файле: 25.\n"
                            "Отметьте в таблице только факторы и тип плана (\"Orto\" или \"Roto\"), с которыми "
                            "выполнялась серия этого плана, затем нажмите по порядку: \"1-Создать план\", "
                            "\"2-Загрузить параметры плана №\", \"4-2- Рассчитать критерий оптимизации по данным\", "
                            "\"5- Найти коэффициенты уравнения регрессии\", \"6- Оптимизировать параметры\"."));
    QCOMPARE(Stat.Yexp[1], -1.0);
    tick("Check1(2)", false);

    // An observed drift of 0 in a form that divides by it.
    tick("Check2(2)", true);
    Stat.dNab100(1, 2) = 0;
    click("Command10");
    QCOMPARE(messageTexts().last(), QStringLiteral("Ошибка чтения данных из файла\n\\Plan3\\Orvane1Ras.dat"));
    QCOMPARE(Stat.Yexp[1], -1.0);
    tick("Check2(2)", false);

    // "Y" with weight 100: Yexp = M; the optimum in natural units.
    Stat.kVesPl(1, 1) = 100;
    choose("Option18");
    const std::size_t before = messages_->messages.size();
    click("Command10");
    for (int e = 1; e <= 9; ++e)
        QVERIFY(std::fabs(Stat.Yexp[std::size_t(e)] - m(e)) < 2e-6);
    click("Command1");
    click("Command7");
    QCOMPARE(messages_->messages.size(), before);
    QVERIFY(std::fabs(box("Text15(1)")->text().replace(',', '.').toDouble() - 12) < 1e-5);
    QVERIFY(std::fabs(box("Text15(4)")->text().replace(',', '.').toDouble() - 2.5) < 1e-5);
    QVERIFY(std::fabs(box("Text14(1)")->text().replace(',', '.').toDouble() - 1) < 1e-5);
    QCOMPARE(box("Text15(2)")->text(), QStringLiteral("0"));  // outside the plan
    // "7- задать X0(i) = X(i)opt" copies all seven rows; the sections draw without a message.
    click("Command9");
    QCOMPARE(box("Text11(1)")->text(), box("Text15(1)")->text());
    QCOMPARE(box("Text11(6)")->text(), QStringLiteral("0"));
    click("Command13");
    QCOMPARE(messages_->messages.size(), before);
    setBox("Text2", "0");
    click("Command13");
    QCOMPARE(messageTexts().last(), QStringLiteral("Ошибка при построение графиков\nПопробуйте увеличить масштаб"));

    // A plan of other factors built after the criterion: its runs have no criterion yet, so the regression
    // and the optimum refuse rather than fit the nine criteria of the plan before to its fifteen runs.
    setBox("Text2", "1");
    tick("Check3(2)", true);
    click("Command5");
    QCOMPARE(Stat.Nplan, int16_t(15));
    const QString optimumShown = box("Text15(1)")->text();
    click("Command1");
    click("Command7");
    QCOMPARE(messageTexts().mid(messageTexts().size() - 2),
             (QStringList{QStringLiteral("Ошибка при рассчете коэффициентов"),
                          QStringLiteral("Ошибка при решение системы линейных уравнений")}));
    QCOMPARE(box("Text15(1)")->text(), optimumShown);
}

void Form15Test::testModeRegressionAndOptimum()
{
    choose("Option5");
    choose("Option18");
    // The window on a screen of 1366 x 768: the picture shows in its container, whatever the picture holds
    // beyond; "4-2" brings its points into view, "5-" its heading and coefficients.
    QVERIFY(f_->width() <= 1366 && f_->frameGeometry().height() <= 768);
    QVERIFY(f_->rect().contains(f_->Picture3->geometry()));
    const auto inView = [this](double x1, double y1, double x2, double y2) {
        const QRect view = f_->Picture3->rect();
        for (const QPointF& p : {f_->Picture1->toPixel(x1, y1), f_->Picture1->toPixel(x2, y2)})
            if (!view.contains(f_->Picture1->mapTo(f_->Picture3, p.toPoint())))
                return false;
        return true;
    };
    f_->Picture1->keepRecord(true);
    click("Command10");
    QVERIFY(messages_->messages.empty());
    int points = 0;
    for (const PictureRecordItem& item : f_->Picture1->record())
        if (item.kind == PictureRecordItem::Kind::Circle && item.color == QColor(0, 0, 250)) {
            ++points;
            QVERIFY2(inView(item.x - item.r, item.y + item.r, item.x + item.r, item.y - item.r),
                     qPrintable(QStringLiteral("point %1 at (%2, %3)").arg(points).arg(item.x).arg(item.y)));
        }
    QCOMPARE(points, 25);
    f_->Picture1->keepRecord(false);
    // Text4 takes the test response of experiment 1; the plan's rows are at 0 +/- 1.
    QCOMPARE(box("Text4")->text(), QString::number(Main.Z[1]).replace('.', ','));
    QCOMPARE(box("Text11(2)")->text(), QStringLiteral("0"));
    // The heading over the coefficients ends inside the picture and inside the part of it in view, whatever
    // the width of the picture's font (the screen's fonts are wider than the test platform's; here also a font
    // half as large again), and from wherever the picture was scrolled (here where "4-2" left it).
    const QFont font = f_->Picture1->font();
    QFont wide = font;
    if (font.pointSizeF() > 0)
        wide.setPointSizeF(font.pointSizeF() * 1.5);
    else
        wide.setPixelSize(font.pixelSize() * 3 / 2);
    for (const QFont& f : {font, wide}) {
        f_->HScroll1->setValue(0);
        f_->VScroll1->setValue(100);
        f_->Picture1->setFont(f);
        f_->Picture1->keepRecord(true);
        const std::size_t from = f_->Picture1->record().size();
        click("Command1");
        for (int i = 0; i <= 14; ++i)
            QVERIFY(std::fabs(Stat.Breg[std::size_t(i)] - 1) < 1e-9);
        const double right = f_->Picture1->ScaleLeft() + f_->Picture1->ScaleWidth();
        int headings = 0;
        for (std::size_t k = from; k < f_->Picture1->record().size(); ++k)
            if (const PictureRecordItem& item = f_->Picture1->record()[k]; item.kind == PictureRecordItem::Kind::Text &&
                (item.text.startsWith(QStringLiteral("Номер коэффициента")) || item.text.startsWith(u'b'))) {
                const double end = item.x + f_->Picture1->TextWidth(item.text);
                headings += item.text.startsWith(u'b') ? 0 : 1;
                QVERIFY2(item.x >= 0 && end <= right, qPrintable(item.text + QStringLiteral(" at x = ") + QString::number(item.x)));
                QVERIFY2(inView(item.x, item.y, end, item.y - f_->Picture1->TextHeight(item.text)),
                         qPrintable(item.text + QStringLiteral(" at (%1, %2), the picture at (%3, %4)")
                                                    .arg(item.x).arg(item.y).arg(f_->Picture1->x()).arg(f_->Picture1->y())));
            }
        QCOMPARE(headings, 1);
        f_->Picture1->keepRecord(false);
    }
    f_->Picture1->setFont(font);
    click("Command7");
    QVERIFY(messages_->messages.empty());
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(box(QStringLiteral("Text14(%1)").arg(i))->text(), QStringLiteral("-0,2"));
        QCOMPARE(box(QStringLiteral("Text15(%1)").arg(i))->text(), QStringLiteral("-0,2"));
    }
    // The default form "Abs(dY)" is not quadratic, but fits; a regression without a stationary point is
    // refused.
    for (double& b : Stat.Breg)
        b = 0;
    click("Command7");
    QCOMPARE(messageTexts().last(), QStringLiteral("Ошибка при решение системы линейных уравнений"));
}

void Form15Test::testSeriesOfTheDefaultPlan()
{
    // Test mode, the default plan, zero levels far enough from the test's reference that its response is
    // quadratic over the plan: rows 1..4 at 200 +/- 10, rows 6 and 7 at the model's reference ratios.
    choose("Option5");
    for (int i = 1; i <= 4; ++i) {
        setBox(QStringLiteral("Text11(%1)").arg(i), "200");
        setBox(QStringLiteral("Text12(%1)").arg(i), "10");
    }
    setBox("Text11(6)", QString::number(Main.km5ref, 'g', 17).replace('.', ','));
    setBox("Text11(7)", QString::number(Main.km2ref, 'g', 17).replace('.', ','));
    setBox("Text5", "1");
    setBox("Text6", "25");
    click("Command8");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('|')));
    QCOMPARE(sounds_, QStringList{ProgramPath("Arhiv/Zvuk_end1.wav")});
    QVERIFY(QFile::exists(sounds_.front()));
    QCOMPARE(box("Text5")->text(), QStringLiteral("26"));
    QCOMPARE(Main.NumPlan, int16_t(0));
    QCOMPARE(Main.kodVgr, int16_t(1));
    QCOMPARE(sleeps_, 26);  // the header's pause and one per test run

    // The series' file: its header with each plan factor's row, one response per run.
    TextFileReader r;
    QVERIFY(r.open(ProgramPath("Dat/NabPlan4.txt")));
    QString title;
    QVERIFY(r.readText(title));
    QVERIFY(title.contains(QStringLiteral("Orto")));
    int32_t k = 0, n = 0, ref = -1;
    QVERIFY(r.readNumber(k) && r.readNumber(n) && r.readNumber(ref));
    QCOMPARE(k, 4);
    QCOMPARE(n, 25);
    for (int i = 1; i <= 4; ++i) {
        double x0 = 0, dx = 0;
        QVERIFY(r.readNumber(x0) && r.readNumber(dx));
        QCOMPARE(x0, 200e6);
        QCOMPARE(dx, 10e6);
    }
    QString blank;
    QVERIFY(r.readLine(blank));
    for (int e = 1; e <= 25; ++e) {
        double number = 0, y = 0;
        QVERIFY(r.readNumber(number) && r.readNumber(y));
        QCOMPARE(number, double(e));
        Stat.Yexp[std::size_t(e)] = y / 1e6;
    }
    // The regression of the file: the stationary point of sum(u + u^2), u = (x - 100) / 100, is x = 50,
    // coded (50 - 200) / 10 = -15 for every factor.
    RegrCoef();
    OptFind();
    for (int j = 1; j <= 4; ++j)
        QVERIFY2(std::fabs(Stat.Xopt[std::size_t(j)] + 15) < 1e-3, qPrintable(QString::number(Stat.Xopt[std::size_t(j)])));

    // A run started by hand afterwards wakes nothing.
    click(f2_, "Command1");
    QCOMPARE(box("Text5")->text(), QStringLiteral("26"));
    QCOMPARE(sounds_.size(), 1);
}

void Form15Test::seriesRefusals()
{
    choose("Option5");
    runnableLevels();
    const auto refused = [this](const char* what, const QString& experiment = {}) {
        QVERIFY2(!messages_->messages.empty(), what);
        QCOMPARE(messages_->messages.back().text, QStringLiteral("Ошибка при выполнение плана") +
                                                      (experiment.isEmpty() ? QString() : QLatin1Char('\n') + experiment));
        QCOMPARE(messages_->messages.back().title, QStringLiteral("Orvane7m"));
        QVERIFY2(!QFile::exists(ProgramPath("Dat/NabPlan4.txt")), what);
        QCOMPARE(Main.NumPlan, int16_t(0));
        messages_->messages.clear();
    };
    // A range beyond the plan's runs (25 in the default plan) is refused with the runs it can name.
    setBox("Text6", "26");
    click("Command8");
    refused("range beyond the plan", QStringLiteral("Задайте правильно номер последнего эксперимента: целое число от 1 до 25"));
    setBox("Text6", "0");
    click("Command8");
    refused("last 0", QStringLiteral("Задайте правильно номер последнего эксперимента: целое число от 1 до 25"));
    // A range that holds no experiment: said, not ended at once with the sound of a series' end.
    for (const auto& [first, last] : {std::pair{"3", "2"}, std::pair{"25", "1"}}) {
        setBox("Text5", first);
        setBox("Text6", last);
        click("Command8");
        refused("an empty range", QStringLiteral("Эксперименты с № %1 по № %2: в этом ряду нет ни одного эксперимента")
                                      .arg(QLatin1String(first), QLatin1String(last)));
        QVERIFY(sounds_.isEmpty());
    }
    setBox("Text5", "1");
    setBox("Text6", "2");
    setBox("Text11(7)", "0");
    click("Command8");
    refused("mass ratio 0", QStringLiteral("Эксперимент № 1: отношение масс X7 = 0 не дает массы планеты"));
    setBox("Text11(7)", "408523,7");
    setBox("Text11(1)", "x");
    click("Command8");
    refused("not a number");
    setBox("Text11(1)", "0");
    setBox("Text4", "0");
    click("Command8");
    refused("plan 0", QStringLiteral("План № 0: серия выполняется по плану с номером от 1 (номер 0 - у расчетов вне плана)"));
    setBox("Text4", "1");

    // "4-1" during a run of the model is refused and changes nothing the run reads.
    choose("Option6");
    f2_->Text40->setText("1801");
    QTimer::singleShot(0, f_, [this] {
        const auto xexp = Stat.Xexp;
        click("Command8");
        QCOMPARE(messageTexts(), QStringList{QStringLiteral("Ошибка при выполнение плана")});
        QVERIFY(Stat.Xexp == xexp);
        QTest::mouseClick(f2_->Command4, Qt::LeftButton);
    });
    click(f2_, "Command1");
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    messages_->messages.clear();

    // A gravity speed of 0 in a later experiment, which the model would refuse, is refused before the first
    // run: no run is made, no plan number is left, so a later run by hand wakes nothing.
    choose("Option5");
    setBox("Text11(4)", "0,5");
    setBox("Text12(4)", "0,5");
    tick("Check3(4)", true);
    click("Command5");
    int zeroRun = 1;
    while (Stat.Xplan(4, std::size_t(zeroRun)) != -1)
        ++zeroRun;
    setBox("Text5", "1");
    setBox("Text6", QString::number(zeroRun + 1));
    click("Command8");
    QVERIFY(zeroRun > 1);
    refused("gravity speed 0", QStringLiteral("Эксперимент № %1: скорость гравитации X4 = 0 Vsv должна быть больше нуля").arg(zeroRun));
    QCOMPARE(box("Text5")->text(), QStringLiteral("1"));
    QVERIFY(sounds_.isEmpty());
    setBox("Text11(4)", "1");
    f2_->Text35->setText("1");
    click(f2_, "Command1");
    QCOMPARE(box("Text5")->text(), QStringLiteral("1"));
    QVERIFY(sounds_.isEmpty());
}

void Form15Test::shortModelSeriesStopResumeAndExit()
{
    // Runs of one year with a step of four hours, experiments 1..2 of the default plan into \Plan1.
    runnableLevels();
    f2_->Text40->setText("1801");
    f2_->Text38->setText("14400");
    f2_->Check3->setChecked(true);
    f2_->Check13->setChecked(false);
    setBox("Text5", "1");
    setBox("Text6", "2");
    click("Command8");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('|')));
    QCOMPARE(sounds_.size(), 1);
    QCOMPARE(box("Text5")->text(), QStringLiteral("3"));
    QCOMPARE(Main.NumPlan, int16_t(0));
    QVERIFY(!f2_->Check3->isChecked());
    QVERIFY(f2_->Check13->isChecked());
    QCOMPARE(Main.kodDX, int16_t(2));
    QCOMPARE(Main.kodPgr, int16_t(0));
    // The modelling window came forward for each run; at the end this window is in front again, its
    // experiment box showing where the series ended.
    QTRY_VERIFY(QApplication::activeWindow() == f_);
    QList<QByteArray> uninterrupted;
    for (int e = 1; e <= 2; ++e) {
        const QByteArray f = readBytes(QStringLiteral("Plan1/Txt1/Orvane1Ras%1.txt").arg(e));
        QVERIFY2(lines(f).size() > 5, qPrintable(QString::number(e)));  // records after the header
        uninterrupted << f;
        // The experiment's settings reached its run: its velocities and gravity speed in the header.
        const QString line3 = FromCp1251(lines(f)[2]);
        const QString vx = QString::number(Stat.Xexp(1, std::size_t(e)));
        QVERIFY2(line3.contains(QStringLiteral("VXsys=  ") + vx), qPrintable(line3));
        QVERIFY2(line3.contains(QStringLiteral("Vgr= ") + QString::number(std::trunc(100 * Stat.Xexp(4, std::size_t(e))) / 100).replace('.', ',')),
                 qPrintable(line3));
    }
    QVERIFY(!QFile::exists(ProgramPath("Plan1/Txt1/Orvane1Ras3.txt")));
    QCOMPARE(Main.Vgr, Stat.Xexp(4, 2) * Main.Vsv);

    // "Остановить" in experiment 2: no sound, Text5 shows 2; "4-1" goes on with 2 and writes its file as
    // the uninterrupted series did.
    sounds_.clear();
    QFile::remove(ProgramPath("Plan1/Txt1/Orvane1Ras2.txt"));
    setBox("Text5", "1");
    QTimer stopper;
    connect(&stopper, &QTimer::timeout, this, [this] {
        if (Main.kodRunModel == 1 && f2_->Text8->text() == QStringLiteral("2"))
            QTest::mouseClick(f2_->Command4, Qt::LeftButton);
    });
    stopper.start(0);
    click("Command8");
    stopper.stop();
    QVERIFY(sounds_.isEmpty());
    QCOMPARE(box("Text5")->text(), QStringLiteral("2"));
    QCOMPARE(Main.NumPlan, int16_t(0));
    QTRY_VERIFY(QApplication::activeWindow() == f_);  // a stopped series too
    // Buttons pressed during the run (a plan built, sections drawn) change nothing the run reads.
    QTimer presses;
    bool pressed = false;
    connect(&presses, &QTimer::timeout, this, [this, &presses, &pressed] {
        if (Main.kodRunModel == 1 && Main.Nstep == 0) {
            presses.stop();
            pressed = true;
            click("Command5");
            click("Command13");
        }
    });
    presses.start(0);
    click("Command8");
    presses.stop();
    QVERIFY(pressed);
    QCOMPARE(sounds_.size(), 1);
    QCOMPARE(box("Text5")->text(), QStringLiteral("3"));
    const QList<QByteArray> a = lines(uninterrupted[1]), b = lines(readBytes("Plan1/Txt1/Orvane1Ras2.txt"));
    QCOMPARE(b.size(), a.size());
    for (int k = 1; k < a.size(); ++k)  // line 1 carries the date
        QCOMPARE(b[k], a[k]);

    // "Выход" during experiment 1: the series ends with the windows, no further experiment, no sound.
    sounds_.clear();
    QFile::remove(ProgramPath("Plan1/Txt1/Orvane1Ras2.txt"));
    setBox("Text5", "1");
    QTimer exit;
    connect(&exit, &QTimer::timeout, this, [this, &exit] {
        if (Main.kodRunModel == 1) {
            exit.stop();
            QTest::mouseClick(f2_->Command6, Qt::LeftButton);
        }
    });
    exit.start(0);
    f_->Command8->click();
    exit.stop();
    QVERIFY(sounds_.isEmpty());
    QCOMPARE(Main.NumPlan, int16_t(0));
    QVERIFY(!QFile::exists(ProgramPath("Plan1/Txt1/Orvane1Ras2.txt")));
    QVERIFY(!Form15::seriesActive());
    QVERIFY(!forms.isLoaded<Form15>());
}


// The criteria of the 9-run plan worked out by hand at its points, the 3 x 3 grid of -1, 0 and 1:
//   f = 10 + x4 + x4 x5 - x4^2 - 2 x5^2: Hessian [[-2, 1], [1, -4]], eigenvalues -3 -+ sqrt 2 (-4.414 and
//       -1.586), both negative: its stationary point (4/7, 1/7) is a maximum of the criterion. As criteria of
//       the size the trial met, 0.0012 + 1e-5 f (Hessian eigenvalues -4.414e-5 and -1.586e-5);
//   g = x4^2 - x5^2 + x5: eigenvalues 2 and -2, a saddle at (0, 1/2).
// The window shows the stationary point with its kind beside it, and every number with four significant
// digits: the criteria, "Ymin" and "М", the coefficients of the optimum's lines.
void Form15Test::optimumKindAndDigitsOfHandWorkedCriteria()
{
    struct Case {
        const char* name;
        double grid[3][3];  // [x4 + 1][x5 + 1]
        double scale, offset;
        const char* kind;
        const char* eigen;
        double x4, x5;
    };
    const Case cases[] = {
        {"cap", {{7, 8, 5}, {8, 10, 8}, {7, 10, 9}}, 1e-5, 0.0012, "максимум критерия", "-4,414E-05  -1,586E-05",
         4.0 / 7, 1.0 / 7},
        {"saddle", {{-1, 1, 1}, {-2, 0, 0}, {-1, 1, 1}}, 1, 0, "седловая точка критерия", "-2  2", 0, 0.5},
    };
    for (const Case& c : cases) {
        const auto y = [&c](double x4, double x5) {
            return c.offset + c.scale * c.grid[int(std::lround(x4)) + 1][int(std::lround(x5)) + 1];
        };
        nineRunPlan(y);
        for (int e = 1; e <= 9; ++e)
            for (int j = 1; j <= 2; ++j) {
                const double level = Stat.Xplan(std::size_t(j), std::size_t(e));
                QVERIFY2(level == -1 || level == 0 || level == 1, c.name);
            }
        f_->Picture1->keepRecord(true);
        click("Command10");
        click("Command1");
        click("Command7");
        QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join(" / ")));

        // Beside the optimum: what it is.
        const QString label = control<QLabel>(f_, "LabelOpt")->text();
        QVERIFY2(label.contains(QString::fromUtf8(c.kind)) && label.contains(QString::fromUtf8(c.eigen)),
                 qPrintable(label));
        bool printed = false;
        for (const PictureRecordItem& item : f_->Picture1->record())
            printed = printed || item.text == label;
        QVERIFY2(printed, c.name);
        QVERIFY2(std::fabs(number(box("Text14(4)")) - c.x4) < 1e-5, c.name);
        QVERIFY2(std::fabs(number(box("Text14(5)")) - c.x5) < 1e-5, c.name);

        // Four significant digits: what the picture and the boxes show is the value within 1e-3 of it.
        const auto close = [](double shown, double value) {
            return std::fabs(shown - value) <= 1e-3 * std::fabs(value) + 1e-12;
        };
        double ymin = 1e300, ymax = -1e300;
        for (int e = 1; e <= 9; ++e) {
            const double v = Stat.Yexp[std::size_t(e)];
            ymin = std::min(ymin, v);
            ymax = std::max(ymax, v);
            bool shown = false;
            for (const PictureRecordItem& item : f_->Picture1->record()) {
                double t = 0;
                if (item.x == Main.Xpic + 1 && item.y == Main.Hpic - 19.5 - e / 2.0 && ParseNumber(item.text, t))
                    shown = close(t, v);
            }
            QVERIFY2(shown, qPrintable(QStringLiteral("%1: criterion %2").arg(c.name).arg(e)));
        }
        QVERIFY2(close(number(box("Text1")), ymin), qPrintable(box("Text1")->text()));
        QVERIFY2(close(number(box("Text2")), (ymax - ymin) / 10), qPrintable(box("Text2")->text()));
        // " X1opt= -k110/k111 =  a / b = x": a and b of the reduced system, x = -a / b.
        const QStringList parts =
            QString::fromStdString(Main.TxtArr[11]).split(QRegularExpression(QStringLiteral("=|/")));
        QCOMPARE(parts.size(), 6);
        double a = 0, b = 0, x = 0;
        QVERIFY(ParseNumber(parts[3], a) && ParseNumber(parts[4], b) && ParseNumber(parts[5], x));
        QVERIFY2(close(a, Stat.Ksys(1, 1, 0)) && close(b, Stat.Ksys(1, 1, 1)), qPrintable(parts.join('|')));
        QVERIFY2(close(x, c.x4), qPrintable(parts.join('|')));
        messages_->messages.clear();
    }
}

// What the window prints goes where its own picture has room for it, also after another window has
// changed the shared picture height: the drift listing above the plan table, the criteria beside it, the
// coefficients, the system and the optimum below it, nothing over anything else. The picture opens at
// the plan table's title, not at its empty bottom.
void Form15Test::listingsInTheirOwnBands()
{
    // The default plan: the picture shows the title of the plan table near its top.
    const auto shownAt = [this](double y) { return f_->Picture1->toPixel(0, y).y() + f_->Picture1->y(); };
    const double top = shownAt(Main.Hpic - 19);
    QVERIFY2(top >= 0 && top < 40, qPrintable(QString::number(top)));

    nineRunPlan([](double x4, double x5) { return 3 + x4 - x5 * x5 + 0.5 * x4 * x5; });
    const double h = Main.Hpic;
    QVERIFY2(shownAt(h - 19) >= 0 && shownAt(h - 19) < 40, qPrintable(QString::number(shownAt(h - 19))));
    f_->Picture1->keepRecord(true);
    // The statistics window lists a drift file on its own picture and sets the shared height for it.
    Form6& f6 = forms.show<Form6>();
    f6.Option7->setChecked(true);
    f6.Option17->setChecked(true);  // "Dox"
    click(&f6, "Command4");
    QVERIFY(Main.Hpic != h);
    click("Command4");   // the observed drifts listed
    click("Command10");  // the criteria
    click("Command1");   // the regression
    click("Command7");   // the optimum
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join(" / ")));
    QStringList overlaps;
    for (const QString& fault : PictureTextFaults(f_->Picture1))
        if (fault.contains(QStringLiteral(" over ")))
            overlaps << fault;
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join('\n')));
    // The listing's title at the top of the picture, the criteria on the rows of their runs.
    const auto& record = f_->Picture1->record();
    const auto title = std::find_if(record.begin(), record.end(), [](const PictureRecordItem& i) {
        return i.text.startsWith(QStringLiteral("Обработанные данные"));
    });
    QVERIFY(title != record.end());
    QCOMPARE(title->y, h);
}

// A criterion whose weights of the ticked bodies and parameters are all 0 would be 0 in every experiment:
// refused with a message that says so. The weight window shows the weights in effect, not 1.
void Form15Test::criterionOfZeroWeightsRefused()
{
    nineRunPlan([](double x4, double x5) { return 3 + x4 + x5; });
    Form19& f19 = forms.show<Form19>();
    QCOMPARE(f19.weight[1][1]->text(), QStringLiteral("100"));
    Stat.kVesPl(1, 1) = 0;
    f19.showWeights();
    for (int p = 1; p <= 6; ++p)
        for (int b = 1; b <= 10; ++b)
            QCOMPARE(f19.weight[p][b]->text(), QStringLiteral("0"));
    for (int e = 1; e <= 9; ++e)
        Stat.Yexp[std::size_t(e)] = -1;
    click("Command10");
    QCOMPARE(messageTexts(),
             QStringList{QStringLiteral("Все весовые коэффициенты отмеченных планет и параметров орбит равны 0\n"
                                        "Задайте весовые коэффициенты")});
    QCOMPARE(messages_->messages.back().title, QStringLiteral("Orvane7"));
    QCOMPARE(Stat.Yexp[1], -1.0);

    // A weight set in the weight window and saved: the criterion is computed.
    f19.weight[1][1]->setText(QStringLiteral("50"));
    f19.Text7->setText(QStringLiteral("3"));
    click(&f19, "Command5");
    click("Command10");
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(Stat.Yexp[1], 0.5 * (3 + Stat.Xplan(1, 1) + Stat.Xplan(2, 1)));

    // The weights of a levels file loaded here show in the open weight window, over an edit not saved.
    f19.weight[1][1]->setText(QStringLiteral("7"));
    click("Command14");
    QCOMPARE(f19.weight[1][1]->text(), QStringLiteral("50"));
}

// The optimum of a plan depends on the plan and its data alone, not on what ran since the program started.
// The README's first plan: rows 1 and 2 (the system velocity's X and Y, km/s), here at zero levels 0,5 and
// -1 so that the zero levels show in the result, intervals 2; its nine runs as a series (the model's test
// runs stand in for the model's), the drifts of Mercury's perihelion and node at the runs' coded levels
// c1, c2 a fixture:
//   M_P = 570 + 50 c1 + 10 c2 + 3 c1^2 - 2 c1 c2        M_U = -450 + 20 c1 - 60 c2 + 4 c2^2
// observed 590 and -430, weights 100, criterion "dY^2": y = ((M_P - 590) / 590)^2 + ((M_U + 430) / 430)^2.
// Worked out apart from the program (a short script: the normal equations of the full quadratic over the
// nine runs in exact fractions, then the gradient set to 0), the fitted quadratic is
//   b0 = 0,00330732  b1 = -0,00871004  b2 = 0,00896677  b12 = -0,00991191  b11 = 0,00903396  b22 = 0,01898612
// and its stationary point, a minimum (4 b11 b22 - b12^2 > 0, b11 > 0), solves
//   b1 + 2 b11 c1 + b12 c2 = 0,   b2 + b12 c1 + 2 b22 c2 = 0:
//   c1 = 0,4114458, c2 = -0,1287404 coded; 0,5 + 2 c1 = 1,3228916 and -1 + 2 c2 = -1,2574809 km/s.
// The start that ran the series shows it; so does a new start of the program, whichever way the user
// comes back to the plan: with the weights typed again (the levels file keeps the plan's levels), with
// "2-Загрузить параметры плана №", or with the plan's levels typed into the table when there is no levels
// file of the plan's levels. In between, a test criterion (which sets the plan's rows to 0 and 1) changes
// nothing of the plan's optimum.
void Form15Test::optimumAcrossTwoStarts()
{
    const auto planLevels = [this] {
        for (const auto& [name, value] : {std::pair{"Text11(1)", "0,5"}, {"Text12(1)", "2"}, {"Text11(2)", "-1"},
                                          {"Text12(2)", "2"}})
            typeInto(f_, name, value);
    };
    const auto twoRows = [this] {
        clickOn("Check3(3)");
        clickOn("Check3(4)");
        click("Command5");  // "1-Создать план"
        QCOMPARE(box("Text6")->text(), QStringLiteral("9"));
    };
    const auto weights = [this] {
        click("Command6");  // "Весовые коэффициенты и данные моделирования *"
        Form19& f19 = forms.get<Form19>();
        QCOMPARE(control<QLineEdit>(&f19, "Text7")->text(), QStringLiteral("1"));
        typeInto(&f19, "Text11(1)", "100");  // Mercury's "перигелий, вес"
        typeInto(&f19, "Text12(1)", "100");  // "угол восхождения, вес"
        click(&f19, "Command5");             // "Сохранить"
    };
    const auto optimum = [this](const char* when) {
        click("Command10");  // "4-2- Рассчитать критерий оптимизации по данным"
        click("Command1");   // "5- Найти коэффициенты уравнения регрессии"
        click("Command7");   // "6- Оптимизировать параметры"
        QVERIFY2(messages_->messages.empty(), qPrintable(QString(when) + ": " + messageTexts().join(" / ")));
    };
    // The optimum boxes of rows 1 and 2: coded, km/s, coded, km/s. The worked-out values, rounded to six
    // decimals as the boxes show them.
    const auto shown = [this] {
        return QStringList{box("Text14(1)")->text(), box("Text15(1)")->text(), box("Text14(2)")->text(),
                           box("Text15(2)")->text()};
    };
    const QStringList expected{QStringLiteral("0,411446"), QStringLiteral("1,322892"), QStringLiteral("-0,12874"),
                               QStringLiteral("-1,257481")};

    // Start 1: the plan, its series, the drifts of its runs, the weights, the criterion and the optimum.
    twoRows();
    planLevels();
    for (const auto& [name, value] : {std::pair{"Text11(4)", "1"}, {"Text11(6)", "1047,35"}, {"Text11(7)", "408523,7"}})
        typeInto(f_, name, value);
    clickOn("Option5");  // "теста": the model's test runs
    click("Command8");   // "4-1-..." experiments 1 to 9
    QCOMPARE(sounds_, QStringList{ProgramPath("Arhiv/Zvuk_end1.wav")});
    QCOMPARE(box("Text5")->text(), QStringLiteral("10"));
    clickOn("Option6");  // "модели"
    const auto drift = [](int e) {
        const double c1 = Stat.Xplan(1, std::size_t(e)), c2 = Stat.Xplan(2, std::size_t(e));
        return std::array<double, 7>{0, 570 + 50 * c1 + 10 * c2 + 3 * c1 * c1 - 2 * c1 * c2,
                                     -450 + 20 * c1 - 60 * c2 + 4 * c2 * c2, 1, 1, 1, 1};
    };
    writeRasFile(1, 1, 9, drift);
    writeNabFile([](int b, int k) { return b == 1 && k == 1 ? 590.0 : b == 1 && k == 2 ? -430.0 : 1.0; });
    weights();
    click("Command4");  // "3-Загрузить наблюдаемые ..."
    clickOn("Check2(2)");  // "Узлу восхождения"
    clickOn("Option20");   // "dY^2"
    optimum("start 1");
    QCOMPARE(shown(), expected);
    QVERIFY(control<QLabel>(f_, "LabelOpt")->text().contains(QStringLiteral("минимум критерия")));

    // A test criterion between: its own optimum, coded and natural alike (-1/3 for the polynomial with every
    // coefficient 1); then the plan's criterion again (the test wrote its response into the plan number).
    clickOn("Option5");
    optimum("test");
    QCOMPARE(box("Text14(1)")->text(), QStringLiteral("-0,333333"));
    QCOMPARE(box("Text15(1)")->text(), QStringLiteral("-0,333333"));
    clickOn("Option6");
    typeInto(f_, "Text4", "1");
    optimum("start 1 after the test");
    QCOMPARE(shown(), expected);
    click("Command9");  // "7- задать X0(i) = X(i)opt"
    QCOMPARE(box("Text11(1)")->text(), expected[1]);
    QCOMPARE(box("Text11(2)")->text(), expected[3]);

    // Start 2 without the factors chosen again: the levels file read, the window's default factors still
    // ticked (a plan of 25 runs). The criterion is refused once, with both counts and what to do; the
    // regression, the optimum and the sections then do nothing and show nothing. The factors chosen as when
    // the series ran, the same steps give the optimum of start 1.
    startAgain();
    click("Command14");  // "2-Загрузить параметры плана №" (plan 1)
    click("Command4");
    clickOn("Check2(2)");
    clickOn("Option20");
    const QStringList loaded = shown();
    click("Command10");
    click("Command1");
    click("Command7");
    click("Command13");
    QCOMPARE(messageTexts().size(), 1);
    QVERIFY2(messageTexts()[0].contains(QStringLiteral("Экспериментов в плане: 25, в файле: 9.")) &&
                 messageTexts()[0].contains(QStringLiteral("\"1-Создать план\"")),
             qPrintable(messageTexts()[0]));
    QCOMPARE(shown(), loaded);
    QCOMPARE(control<QLabel>(f_, "LabelOpt")->text(),
             QStringLiteral("Критерия и оптимума нет. Экспериментов в плане: 25, в файле: 9."));
    messages_->messages.clear();
    twoRows();
    optimum("factors chosen after the refusal");
    QCOMPARE(shown(), expected);

    // Start 2, three ways back to the plan.
    const struct {
        const char* name;
        std::function<void()> levels;
    } starts[] = {
        {"weights typed again", weights},
        {"levels file loaded", [this] { click("Command14"); }},  // "2-Загрузить параметры плана №" (plan 1)
        {"levels typed, no levels file", [&, this] {
             QVERIFY(QFile::remove(ProgramPath("Plan1/OrvanePlan1.dat")));
             planLevels();
             weights();  // a new levels file, of the levels this start has stored: none
         }},
    };
    for (const auto& s : starts) {
        startAgain();
        twoRows();
        s.levels();
        click("Command4");
        clickOn("Check2(2)");
        clickOn("Option20");
        optimum(s.name);
        QVERIFY2(shown() == expected, qPrintable(QString(s.name) + ": " + shown().join(" ")));
        click("Command9");
        QCOMPARE(box("Text11(1)")->text(), expected[1]);
        QCOMPARE(box("Text11(2)")->text(), expected[3]);
    }
}

// A new start, the criterion asked for before anything else (the user's plan 1 of rows 1 and 4, its levels
// and weights in its levels file, the drift file of its series): the window still ticks its default
// factors, so the criterion is refused with what to do. The user does that and only that: ticks the factors
// of the series and chooses the plan type it names, then presses the buttons it names in its order, and
// reaches the optimum without another message. Mercury's perihelion drifts of the runs are
// M = 7 + (x1 - 12)^2 + 2 (x4 - 2.5)^2 at the natural values x1 = 10 + 2 c1, x4 = 3 + 0.5 c4, taken as "Y":
// the optimum is (12, 2.5). An orthogonal plan and a rotatable one (11 runs), whose type the window does not
// choose by itself either.
void Form15Test::countMessageLeadsToTheOptimum()
{
    const struct {
        const char* type;  // the option of the series' plan type
        int16_t runs;
    } plans[] = {{"Option1", 9}, {"Option2", 11}};
    for (const auto& plan : plans) {
        const QString what = QString::fromLatin1(plan.type);
        startAgain();
        for (int i = 1; i <= 7; ++i)
            tick(QStringLiteral("Check3(%1)").arg(i), i == 1 || i == 4);
        clickOn(what);
        click("Command5");  // "1-Создать план"
        QCOMPARE(Stat.Nplan, plan.runs);
        for (const auto& [name, value] : {std::pair{"Text11(1)", "10"}, {"Text12(1)", "2"}, {"Text11(4)", "3"},
                                          {"Text12(4)", "0,5"}})
            typeInto(f_, name, value);
        click("Command6");  // "Весовые коэффициенты и данные моделирования *"
        Form19& f19 = forms.get<Form19>();
        typeInto(&f19, "Text11(1)", "100");  // Mercury's "перигелий, вес"
        click(&f19, "Command5");             // "Сохранить": the weights
        click("Command12");                  // "Сохранить": the levels with them
        writeRasFile(1, 1, plan.runs, [](int e) {
            const double x1 = 10 + 2 * Stat.Xplan(1, std::size_t(e)), x4 = 3 + 0.5 * Stat.Xplan(2, std::size_t(e));
            return std::array<double, 7>{0, 7 + (x1 - 12) * (x1 - 12) + 2 * (x4 - 2.5) * (x4 - 2.5), 1, 1, 1, 1, 1};
        });
        writeNabFile([](int, int) { return 1.0; });
        QVERIFY2(messages_->messages.empty(), qPrintable(what + ": " + messageTexts().join(" / ")));

        startAgain();
        click("Command4");    // "3-Загрузить наблюдаемые ..."
        clickOn("Option18");  // "Y"
        click("Command10");   // "4-2- Рассчитать критерий оптимизации по данным"
        QCOMPARE(messageTexts().size(), 1);
        const QString message = messageTexts()[0];
        QVERIFY2(message.contains(QStringLiteral("Экспериментов в плане: 25, в файле: %1.").arg(plan.runs)),
                 qPrintable(message));
        messages_->messages.clear();

        // The message followed: its factors ticked, then what it names in its order, the option of the
        // series' type chosen among the types named.
        QVERIFY2(message.contains(QStringLiteral("факторы")), qPrintable(message));
        for (int i = 1; i <= 7; ++i)
            if (control<QCheckBox>(f_, QStringLiteral("Check3(%1)").arg(i))->isChecked() != (i == 1 || i == 4))
                clickOn(QStringLiteral("Check3(%1)").arg(i));
        const QString steps = message.section(u'\n', -1);
        bool typeNamed = false;
        int pressed = 0;
        QRegularExpressionMatchIterator quoted = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).globalMatch(steps);
        while (quoted.hasNext()) {
            const QString caption = quoted.next().captured(1);
            QAbstractButton* named = nullptr;
            for (QAbstractButton* b : f_->findChildren<QAbstractButton*>())
                if (b->text() == caption)
                    named = b;
            QVERIFY2(named, qPrintable(what + ": no control \"" + caption + "\""));
            if (qobject_cast<QRadioButton*>(named)) {
                if (named->objectName() == what) {
                    clickIndicator(named);
                    typeNamed = true;
                }
                continue;
            }
            QTest::mouseClick(named, Qt::LeftButton);
            ++pressed;
        }
        QVERIFY2(messages_->messages.empty(), qPrintable(what + " after " + QString::number(pressed) + " buttons: " +
                                                          messageTexts().join(" / ")));
        QVERIFY2(typeNamed, qPrintable(steps));
        QVERIFY2(control<QLabel>(f_, "LabelOpt")->text().contains(QStringLiteral("минимум критерия")),
                 qPrintable(control<QLabel>(f_, "LabelOpt")->text()));
        QVERIFY2(std::fabs(number(box("Text15(1)")) - 12) < 1e-5, qPrintable(box("Text15(1)")->text()));
        QVERIFY2(std::fabs(number(box("Text15(4)")) - 2.5) < 1e-5, qPrintable(box("Text15(4)")->text()));
    }
}

// Levels that some run of the range cannot use are refused before the first run, naming the experiment and
// the cause. A run that fails ends the series with one message that names its experiment and leaves no
// orbit-measurement file of it; the runs before it keep theirs, and none after it runs.
void Form15Test::seriesRunsThatCannotWork()
{
    f2_->Text40->setText("1801");  // runs of one year with a step of four hours
    f2_->Text38->setText("14400");
    const QString plan1 = ProgramPath("Plan1/Txt1");
    const auto runFiles = [&plan1] { return QDir(plan1).entryList(QDir::Files); };
    const auto clean = [&] {
        for (const QString& f : runFiles())
            QVERIFY(QFile::remove(plan1 + QLatin1Char('/') + f));
        messages_->messages.clear();
        sounds_.clear();
        runnableLevels();  // rows 1..3 at 0 +/- 1 km/s, the gravity speed 1 +/- 0.5
        for (int i = 1; i <= 3; ++i) {
            setBox(QStringLiteral("Text11(%1)").arg(i), "0");
            setBox(QStringLiteral("Text12(%1)").arg(i), "1");
        }
        setBox("Text5", "1");
        setBox("Text6", "9");
    };
    const auto still = [this] {
        for (int i : {1, 2, 3, 4})
            setBox(QStringLiteral("Text%1(%2)").arg(i == 4 ? 11 : 12).arg(i), i == 4 ? "1" : "0");
        setBox("Text12(4)", "0");
    };
    const auto ended = [&](const char* what, const QString& message, const QStringList& files) {
        QVERIFY2(messages_->messages.size() == 1, qPrintable(QString(what) + ": " + messageTexts().join('|')));
        QVERIFY2(messages_->messages.front().text.startsWith(message), qPrintable(messages_->messages.front().text));
        QCOMPARE(runFiles(), files);
        QVERIFY(sounds_.isEmpty());
        QCOMPARE(Main.NumPlan, int16_t(0));
        QVERIFY(!Form15::seriesActive());
    };

    // Refused before the first run: one message, no run, no file; Text5 still names the first experiment.
    struct Refusal {
        const char* what;
        std::vector<std::pair<const char*, const char*>> boxes;
        const char* cause;
    };
    const Refusal refusals[] = {
        {"gravity speed below every body's", {{"Text11(4)", "1e-320"}, {"Text12(4)", "0"}},
         "Эксперимент № 1: скорость гравитации X4 = 9,99988867182683E-321 Vsv не больше скорости системы 1,73205080756888 км/с"},
        {"system speed 1e300 km/s", {{"Text12(1)", "1e300"}}, "Эксперимент № 1: скорость гравитации X4 = 1,5 Vsv не больше скорости системы 1E+300 км/с"},
        {"300000 km/s typed for m/s", {{"Text12(1)", "300000"}}, "Эксперимент № 2: скорость гравитации X4 = 0,5 Vsv не больше скорости системы"},
        {"gravity speed 0", {{"Text11(4)", "0"}, {"Text12(4)", "0"}}, "Эксперимент № 1: скорость гравитации X4 = 0 Vsv должна быть больше нуля"},
        {"gravity speed beyond any number", {{"Text11(4)", "1e305"}}, "Эксперимент № 1: скорость гравитации X4 = 1E+305 Vsv слишком велика"},
        {"mass ratio giving an infinite mass", {{"Text11(6)", "1e-320"}}, "Эксперимент № 1: отношение масс X6 = "},
        {"level beyond any number", {{"Text11(2)", "1e308"}, {"Text12(2)", "1e308"}}, "Эксперимент № 1: значение фактора X2 не является числом"},
    };
    for (const Refusal& r : refusals) {
        clean();
        for (const auto& [name, text] : r.boxes)
            setBox(name, text);
        click("Command8");
        ended(r.what, QStringLiteral("Ошибка при выполнение плана\n") + QString::fromUtf8(r.cause), {});
        QCOMPARE(messages_->messages.front().title, QStringLiteral("Orvane7m"));
        QCOMPARE(box("Text5")->text(), QStringLiteral("1"));
    }

    // Failed runs: the first experiment's run ends the series with its message and the experiment.
    const QString first = QStringLiteral("\nСерия экспериментов остановлена: эксперимент № 1 плана № 1 не выполнен");
    clean();
    still();
    setBox("Text11(4)", "1e-320");  // every body faster than gravity: the model refuses the speed
    click("Command8");
    const QString slow = QStringLiteral("Скорость гравитации 2,998E-315 км/с не больше скорости самого быстрого тела "
                                        "45,693 км/с: задайте множитель больше 0,0001525");
    ended("gravity slower than the bodies", slow + first, {});
    QCOMPARE(messages_->messages.front().text, slow + first);
    QCOMPARE(box("Text5")->text(), QStringLiteral("1"));

    clean();
    still();
    setBox("Text11(1)", "200000");  // the planet leaves the Sun: no revolution to record
    click("Command8");
    ended("no revolution", QStringLiteral("За время расчета в файл \\Plan1\\Txt1\\Orvane1Ras1.txt не записано ни одного оборота планеты № 1") + first, {});

    clean();
    f2_->Text38->setText("abc");  // the model refuses the start
    click("Command8");
    ended("start refused", QStringLiteral("Задайте правильно данные") + first, {});
    f2_->Text38->setText("14400");

    // An end year already passed ends the run before its first step, with one message that names it.
    clean();
    f2_->Text40->setText("1700");
    click("Command8");
    const QString passed = QStringLiteral("Год окончания 1700 уже пройден: время идет вперед от 1801 года");
    ended("end year passed", passed + first, {});
    QCOMPARE(messages_->messages.front().text, passed + first);
    f2_->Text40->setText("1801");

    // A later run fails: row 1 at 100000 +/- 100000 km/s, experiment e - 1 (the system at rest, coded -1)
    // keeps its file, experiment e (the system at 200000 km/s or more, coded 1 or above) fails, experiment
    // e + 1 does not run.
    clean();
    still();
    setBox("Text11(1)", "100000");
    setBox("Text12(1)", "100000");
    int e = 2;
    while (!(Stat.Xplan(1, std::size_t(e - 1)) == -1 && Stat.Xplan(1, std::size_t(e)) > 0))
        ++e;
    QVERIFY(e < Stat.Nplan);
    const QString name = QStringLiteral("Orvane1Ras%1.txt");
    setBox("Text5", QString::number(e - 1));
    setBox("Text6", QString::number(e + 1));
    click("Command8");
    ended("a later run failed", QStringLiteral("За время расчета в файл \\Plan1\\Txt1\\") + name.arg(e),
          {name.arg(e - 1)});
    QVERIFY2(messages_->messages.front().text.endsWith(QStringLiteral("эксперимент № %1 плана № 1 не выполнен").arg(e)),
             qPrintable(messages_->messages.front().text));
    QVERIFY(lines(readBytes(QStringLiteral("Plan1/Txt1/") + name.arg(e - 1))).size() > 5);
    QCOMPARE(box("Text5")->text(), QString::number(e));

    // Corrected, the series runs from experiment e to its end.
    messages_->messages.clear();
    setBox("Text11(1)", "0");
    setBox("Text12(1)", "1");
    setBox("Text5", QString::number(e));
    click("Command8");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('|')));
    QCOMPARE(runFiles(), (QStringList{name.arg(e - 1), name.arg(e), name.arg(e + 1)}));
    QCOMPARE(sounds_.size(), 1);
}

// An end year outside the calendar's years stops the series at its first run with one message that names it.
// ("Остановить" is pressed late in the run, should the run take the year.)
void Form15Test::seriesEndYearOutsideTheCalendar()
{
    f2_->Text40->setText("40000");
    f2_->Text38->setText("14400");
    runnableLevels();
    setBox("Text5", "1");
    setBox("Text6", "3");
    clickAt(20, f2_->Command4);
    click("Command8");
    QCOMPARE(messageTexts(),
             QStringList{QStringLiteral("Год окончания 40000 вне пределов с 01.01.32768 г. до н.э. по 31.12.32767 г. "
                                        "н.э.\nСерия экспериментов остановлена: эксперимент № 1 плана № 1 "
                                        "не выполнен")});
    QCOMPARE(QDir(ProgramPath("Plan1/Txt1")).entryList(QDir::Files), QStringList());
    QCOMPARE(Main.Tmod, 0.0);
    QVERIFY(!Form15::seriesActive());
}

// A value that the model refuses, typed into the modelling window during a run of a series, ends the series
// as a run that fails does: one message that names the experiment, no orbit-measurement file of that
// experiment (its records stop where the run stopped), Text5 on it, no further run. "Продолжить" after the
// correction goes on with that run alone and writes no file that would look like the experiment's.
void Form15Test::seriesStoppedByAValueTypedDuringARun_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("object");  // the body measured
    const QString bad = QStringLiteral("Задайте правильно данные");
    QTest::newRow("step abc") << "Text38" << "abc" << bad << "1";
    QTest::newRow("step 0") << "Text38" << "0" << bad << "1";
    QTest::newRow("end year abc") << "Text40" << "abc" << QStringLiteral("Задайте правильно год окончания: целое число")
                                  << "1";
    QTest::newRow("end year 40000")
        << "Text40" << "40000"
        << QStringLiteral("Год окончания 40000 вне пределов с 01.01.32768 г. до н.э. по 31.12.32767 г. н.э.") << "1";
    // Jupiter makes no revolution in the year: the end year, already passed, is what the run could not record.
    QTest::newRow("end year 1700, Jupiter")
        << "Text40" << "1700" << QStringLiteral("Год окончания 1700 уже пройден: время идет вперед от 1801 года")
        << "5";
    QTest::newRow("exponent abc") << "Text45" << "abc" << bad << "1";
    QTest::newRow("gravity speed 0") << "Text35" << "0"
                                     << QStringLiteral("Надо задать скорость гравитации отличную от нуля") << "1";
    QTest::newRow("experiment -1") << "Text8" << "-1"
                                   << QStringLiteral("Задайте правильно номер опыта: целое число от 0 до 32767") << "1";
    QTest::newRow("experiment 2") << "Text8" << "2"
                                  << QStringLiteral("Номер эксперимента 2 вступит в силу при следующем «Начать»; чтобы "
                                                    "продолжить этот расчет, задайте 1")
                                  << "1";
}

void Form15Test::seriesStoppedByAValueTypedDuringARun()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, object);
    const QString target = box, value = typed;
    const QString plan1 = ProgramPath("Plan1/Txt" + object);
    const auto runFiles = [&plan1] { return QDir(plan1).entryList(QDir::Files); };
    f2_->Text40->setText("1801");  // runs of one year with a step of four hours: two output intervals
    f2_->Text38->setText("14400");
    f2_->Text13->setText(object);
    runnableLevels();
    setBox("Text5", "1");
    setBox("Text6", "3");

    // Typed when the first run has made its first output interval; read at its second.
    QTimer typist;
    bool done = false;
    QString before;
    connect(&typist, &QTimer::timeout, this, [&] {
        if (Main.kodRunModel == 1 && Main.Nstep == 0 && Main.Tmod > 0 && !done) {
            done = true;
            typist.stop();
            before = control<QLineEdit>(f2_, target)->text();
            typeInto(f2_, target, value);
        }
    });
    typist.start(0);
    click("Command8");
    typist.stop();
    QVERIFY(done);
    const QString series = QStringLiteral("\nСерия экспериментов остановлена: эксперимент № 1 плана № 1 не выполнен");
    QCOMPARE(messageTexts(), QStringList{message + series});
    QCOMPARE(runFiles(), QStringList());
    QCOMPARE(this->box("Text5")->text(), QStringLiteral("1"));
    QVERIFY(sounds_.isEmpty());
    QCOMPARE(Main.NumPlan, int16_t(0));
    QVERIFY(!Form15::seriesActive());

    // Corrected, the run goes on alone to its end year: no file, no further experiment.
    messages_->messages.clear();
    typeInto(f2_, target, before);
    QTest::mouseClick(f2_->Command5, Qt::LeftButton);
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('|')));
    QCOMPARE(Main.God, 1802);
    QCOMPARE(runFiles(), QStringList());
    QCOMPARE(this->box("Text5")->text(), QStringLiteral("1"));
    QVERIFY(sounds_.isEmpty());
}

// Every number box of a plan (the plan, the experiments of a series) refused with its lead and the range
// it takes (the one rule of a whole-number box); a series' range beyond the plan's runs names those runs.
void Form15Test::countBoxesStateTheirRange_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const QString plan = QStringLiteral("Задайте правильно номер плана: целое число от 0 до 32767");
    const QString series = QStringLiteral("Ошибка при выполнение плана\n");
    QTest::newRow("2-, plan 1,5") << "Form15" << "Text4" << "1,5" << "Command14" << plan << "Orvane7m";
    QTest::newRow("save, plan -1") << "Form15" << "Text4" << "-1" << "Command12" << plan << "Orvane7m";
    QTest::newRow("4-2, plan 2,5") << "Form15" << "Text4" << "2,5" << "Command10" << plan << "Orvane7m";
    QTest::newRow("4-1, plan 1,5") << "Form15" << "Text4" << "1,5" << "Command8"
                                   << series + QStringLiteral("Задайте правильно номер плана: целое число от 1 до 32767")
                                   << "Orvane7m";
    QTest::newRow("4-1, first 0") << "Form15" << "Text5" << "0" << "Command8"
                                  << series + QStringLiteral("Задайте правильно номер первого эксперимента: целое число от 1 до 25")
                                  << "Orvane7m";
    QTest::newRow("4-1, first 1,5") << "Form15" << "Text5" << "1,5" << "Command8"
                                    << series + QStringLiteral("Задайте правильно номер первого эксперимента: целое число от 1 до 25")
                                    << "Orvane7m";
    QTest::newRow("4-1, last 12 of a 9-run plan")
        << "Form15 9 runs" << "Text6" << "12" << "Command8"
        << series + QStringLiteral("Задайте правильно номер последнего эксперимента: целое число от 1 до 9") << "Orvane7m";
    QTest::newRow("weights: load, plan 1,5") << "Form19" << "Text7" << "1,5" << "Command4" << plan << "Orvane7";
    QTest::newRow("weights: save, plan x") << "Form19" << "Text7" << "x" << "Command5" << plan << "Orvane7";
    QTest::newRow("weights: view, plan 40000") << "Form19" << "Text7" << "40000" << "Command1" << plan << "Orvane7";
}

void Form15Test::countBoxesStateTheirRange()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QString, title);
    writeNabFile([](int, int) { return 1.0; });
    click("Command4");  // the observed drifts, which the criterion of the model needs first
    if (window == QStringLiteral("Form15 9 runs"))
        twoRowPlan(4, 5, {{"Text11(4)", "1"}, {"Text12(4)", "0,5"}});
    messages_->messages.clear();
    QObject* form = f_;
    if (window == QStringLiteral("Form19")) {
        click("Command6");
        form = &forms.get<Form19>();
    }
    control<QLineEdit>(form, box)->setText(typed);
    click(form, button);
    QCOMPARE(messageTexts(), QStringList{message});
    QCOMPARE(messages_->messages.front().title, title);
    QVERIFY(!QFile::exists(ProgramPath("Plan1/OrvanePlan1.dat")));
    QCOMPARE(QDir(ProgramPath("Plan1/Txt1")).entryList(QDir::Files), QStringList());
}

// A drift file that is not there is said to be missing (with the folder that is missing on its way), not
// unreadable.
void Form15Test::missingDriftFileIsNamed()
{
    twoRowPlan(4, 5, {});
    writeNabFile([](int, int) { return 1.0; });
    click("Command4");
    for (const auto& [plan, message] :
         {std::pair{"3", QStringLiteral("Не могу найти файл\n\\Plan3\\Orvane1Ras.dat")},
          std::pair{"9", QStringLiteral("Не могу найти файл\n\\Plan9\\Orvane1Ras.dat\nнет папки \\Plan9")}}) {
        messages_->messages.clear();
        setBox("Text4", plan);
        click("Command10");
        QCOMPARE(messageTexts(), QStringList{message});
        QCOMPARE(messages_->messages.front().title, QStringLiteral("Orvane7"));
    }
}

// The gravity-speed factor of each experiment reaches its run through the modelling window's factor box alone:
// the run's speed is the factor the box shows, the box shows the experiment's factor (as the table's X4 box
// does), and nothing else writes the speed: a run that its set-up refuses leaves the speed as it was.
void Form15Test::seriesGravitySpeedReachesItsRunThroughTheBox()
{
    choose("Option5");  // runs of the test mode
    runnableLevels();   // the gravity speed 1 +/- 0,5: its star runs at 1 +/- 0,5 * 1,414..., a factor of 17 digits
    setBox("Text5", "1");
    setBox("Text6", "25");
    struct Seen {
        int e;
        double vgr;
        QString box, tableBox;
    };
    std::vector<Seen> seen;
    setSleepHook([this, &seen](int ms) {
        if (ms == 1000)  // the pause of a test run, after its set-up
            seen.push_back({Stat.Nexp, Main.Vgr, f2_->Text35->text(), box("Text13(4)")->text()});
    });
    click("Command8");
    QVERIFY2(messages_->messages.empty(), qPrintable(messageTexts().join('|')));
    QCOMPARE(int(seen.size()), 25);
    bool longFactor = false;
    for (const Seen& r : seen) {
        const double factor = Stat.Xexp(4, std::size_t(r.e));
        double shown = 0;
        QVERIFY(ParseNumber(r.box, shown));
        QCOMPARE(r.box, NumTextQ(factor));
        QCOMPARE(r.tableBox, r.box);
        QVERIFY2(r.vgr == shown * Main.Vsv, qPrintable(QStringLiteral("experiment %1").arg(r.e)));
        QVERIFY(std::fabs(r.vgr / Main.Vsv - factor) <= 1e-14 * factor);
        longFactor = longFactor || shown != factor;
    }
    QVERIFY(longFactor);  // a factor whose box shows it to 15 digits: the run takes the box's

    // A run its set-up refuses: the speed stays.
    messages_->messages.clear();
    choose("Option6");
    f2_->Text38->setText("abc");
    setBox("Text5", "1");
    Main.Vgr = 7;
    click("Command8");
    QCOMPARE(messages_->messages.size(), std::size_t(1));
    QCOMPARE(Main.Vgr, 7.0);
}

QTEST_MAIN(Form15Test)
#include "form15_test.moc"
