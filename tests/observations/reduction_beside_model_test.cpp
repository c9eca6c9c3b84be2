// A reduction run made while a model run is stopped: the model run, continued afterwards, writes the same
// orbit-measurement file as one run straight through, and the reduction itself, stopped and continued
// meanwhile, goes on with its own epochs. While the reduction runs, the model does not go on.

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "model/Form2.h"
#include "observations/Form10.h"
#include "platform/forms.h"
#include "tests/model/form2_window.h"
#include "tests/support/stand_in_reduction.h"
#include "tests/support/stand_in_tables.h"
#include "tests/model/initial_state.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

class ReductionBesideModelTest : public Form2Window {
    Q_OBJECT

    template <typename T>
    static T* control(QWidget* form, const QString& name)
    {
        return findByName<T>(form, name);
    }
    static void click(QWidget* form, const QString& name)
    {
        QTest::mouseClick(control<QPushButton>(form, name), Qt::LeftButton);
    }
    QStringList texts() const { return messages_->texts(); }

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void stoppedModelRunGoesOnAsIfUninterrupted();
};

void ReductionBesideModelTest::stoppedModelRunGoesOnAsIfUninterrupted()
{
    Form2* model = &forms.get<Form2>();
    control<QCheckBox>(model, "Check20")->setChecked(true);  // the orbit file
    control<QLineEdit>(model, "Text40")->setText("1802");
    control<QLineEdit>(model, "Text39")->setText("100");
    click(model, "Command1");
    QCOMPARE(Main.God, 1803);
    const QStringList straight = FileRecords("Plan0/Txt1/Orvane1Ras1.txt");
    QVERIFY2(straight.size() >= 10, qPrintable(QString::number(straight.size())));
    const auto state = Main.Yint;
    const double jdjpl = Main.JDjpl, tmod = Main.Tmod;
    const int32_t nobor = Stat.Nobor;

    // The same run stopped halfway.
    clickAt(40, control<QPushButton>(model, "Command4"));
    click(model, "Command1");
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(Main.God < 1803);

    // A reduction from 1900 to 1901 every 30 days, once straight through ...
    QTest::mouseClick(control<QPushButton>(&forms.get<Form1>(), "Command20"), Qt::LeftButton);
    QVERIFY(forms.isLoaded<Form10>());
    Form10* reduction = &forms.get<Form10>();
    StandInTables sheet;
    reduction->setTableEngine(&sheet);
    QTest::mouseClick(reduction->Option4[10], Qt::LeftButton, {}, QPoint(6, 9));  // "Wing"
    QVERIFY(reduction->Option4[10]->isChecked());
    StandInEpochs table;
    reduction->setSource(&table);
    const std::pair<int, const char*> settings[] = {{1, "4"}, {4, "1900"}, {3, "1"}, {2, "1,5"}, {65, "1901"}, {18, "30"}};
    for (const auto& [n, t] : settings) reduction->Text[n]->setText(QString::fromUtf8(t));
    reduction->Check[4]->setChecked(true);  // "без анимации"
    clickAt(3, control<QPushButton>(model, "Command5"));  // "Продолжить" of the model meanwhile does nothing
    click(reduction, "Command1");
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
    const QList<double> epochs = table.epochs;
    QVERIFY2(epochs.size() > 20, qPrintable(QString::number(epochs.size())));
    QCOMPARE(reduction->Text[23]->text(), QString::number(epochs.size()));

    // ... and once stopped and continued, from the same start date ("JD = JD0").
    click(reduction, "Command18");
    QCOMPARE(reduction->Text[4]->text(), QStringLiteral("1900"));
    table.epochs.clear();
    clickAt(5, control<QPushButton>(reduction, "Command4"));
    click(reduction, "Command1");
    QVERIFY(!table.epochs.isEmpty() && table.epochs.size() < epochs.size());
    click(reduction, "Command5");
    QCOMPARE(table.epochs, epochs);
    QCOMPARE(reduction->Text[23]->text(), QString::number(epochs.size()));
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));

    // The stopped model run goes on from its own clock, end year, body and count, as if it had never stopped.
    click(model, "Command5");
    QCOMPARE(Main.God, 1803);
    QCOMPARE(FileRecords("Plan0/Txt1/Orvane1Ras1.txt"), straight);
    QCOMPARE(Main.JDjpl, jdjpl);
    QCOMPARE(Main.Tmod, tmod);
    QCOMPARE(Stat.Nobor, nobor);
    QVERIFY(Main.Yint == state);
    QVERIFY2(messages_->messages.empty(), qPrintable(texts().join("; ")));
}

QTEST_MAIN(ReductionBesideModelTest)
#include "reduction_beside_model_test.moc"
