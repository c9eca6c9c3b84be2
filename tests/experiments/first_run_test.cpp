// The README's "First run" and the first step of its "A first plan" followed through the windows' buttons
// with the README's own runs, 1801 to the end of 2000: the classic and the "ОТО" run, their perihelion
// drifts as the statistics window shows them (the box rounded to its error, the tool tip whole), the node
// drift of the "ОТО" run fitted point by point, and the row of \Dox\OrvaneNab.dat they are written into.
// Every figure is the one the README quotes, so a change that moves one fails here. The two runs take about
// a minute in an optimised build; the build under the sanitizers leaves this test out (tests/CMakeLists.txt),
// and the plan's steps after these, with their nine runs, are followed by `series_bench readme`.

#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "orbit_stats/Form6.h"
#include "platform/forms.h"
#include "platform/text_boxes.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class FirstRunTest : public WindowTest {
    Q_OBJECT

    template <typename T = QLineEdit>
    T* in(QWidget* form, const QString& name)
    {
        return findByName<T>(form, name);
    }
    void press(QWidget* form, const QString& name) { QTest::mouseClick(in<QPushButton>(form, name), Qt::LeftButton); }
    void choose(QWidget* form, const QString& name) { clickIndicator(in<QRadioButton>(form, name)); }
    void tick(QWidget* form, const QString& name, bool on)
    {
        if (in<QCheckBox>(form, name)->isChecked() != on)
            clickIndicator(in<QCheckBox>(form, name));
    }
    void type(QWidget* form, const QString& name, const QString& text)
    {
        QLineEdit* box = in(form, name);
        QVERIFY(box);
        box->clear();
        typeText(box, text);
    }
    // "Загрузить данные полученные" and "Аппроксимировать данные выборки" for parameter k (1 AlfaP, 2 AlfaU)
    // of plan 0, experiment 1, on the model; then the drift box as painted, its error, and its whole text.
    void fit(Form6* f6, int k, const QString& shown, const QString& error, const QString& whole)
    {
        choose(f6, "Option8");  // "модели"
        choose(f6, QStringLiteral("Option4(%1)").arg(k));
        press(f6, "Command6");
        press(f6, "Command9");
        QCOMPARE(ShownBoxText(in(f6, "Text24")), shown);
        QCOMPARE(ShownBoxText(in(f6, "Text27")), error);
        const QString text = in(f6, "Text24")->text();
        QVERIFY2(text.startsWith(whole), qPrintable(text));
    }

private slots:
    void init() { QVERIFY(startProgram()); }
    void cleanup() { endProgram(); }
    void theReadmesFiguresOfTwoHundredYears();
};

void FirstRunTest::theReadmesFiguresOfTwoHundredYears()
{
    press(&forms.get<Form1>(), "Command1");  // "К моделированию"
    Form2* f2 = &forms.get<Form2>();
    QCOMPARE(in(f2, "Text40")->text(), QStringLiteral("2000"));  // "закончить в"
    tick(f2, "Check20", true);                                   // "Записать параметры орбиты в файл"
    press(f2, "Command1");                                       // "Начать": the classic model
    press(f2, "Command3");                                       // "К статистике"
    Form6* f6 = &forms.get<Form6>();
    type(f6, "Text28", "0");  // "план №"
    fit(f6, 1, QStringLiteral("529,7"), QStringLiteral("13,3"), QStringLiteral("529,683691"));
    QCOMPARE(in(f6, "Text3")->text(), QStringLiteral("1656"));  // the points of the run

    choose(f2, "Option8");  // "ОТО"
    press(f2, "Command1");
    fit(f6, 1, QStringLiteral("572,7"), QStringLiteral("13,3"), QStringLiteral("572,653928"));
    choose(f6, "Option7");   // "имитаторе"
    choose(f6, "Option17");  // "Dox"
    press(f6, "Command4");   // "Смещение в файле =": none yet
    press(f6, "Command5");   // "Изменить смещение в файле"
    // With "Dox" chosen the load takes the points one by one.
    fit(f6, 2, QStringLiteral("-451,55"), QStringLiteral("2,38"), QStringLiteral("-451,547293"));
    choose(f6, "Option7");
    press(f6, "Command5");
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Не могу найти файл\n\\Dox\\OrvaneNab.dat | Orvane7")});
    const QStringList nab = FileRecords(QStringLiteral("Dox/OrvaneNab.dat"), 2);
    QVERIFY(!nab.isEmpty());
    const QStringList row = nab.front().simplified().split(u' ');
    QVERIFY(row.size() >= 3);
    QCOMPARE(row[1], QStringLiteral("572653928"));
    QCOMPARE(row[2], QStringLiteral("-451547293"));
}

QTEST_MAIN(FirstRunTest)
#include "first_run_test.moc"
