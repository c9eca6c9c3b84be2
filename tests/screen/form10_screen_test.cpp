// The reduction window on the X server: a run over the epochs of a table (a stand-in for the office's
// tables) on the screen before, while it runs and after "Остановить".

#include "observations/Form10.h"
#include "tests/screen/screen_test.h"
#include "tests/support/stand_in_reduction.h"
#include "tests/support/stand_in_tables.h"

class Form10ScreenTest : public ScreenTest<Form10> {
    Q_OBJECT

    StandInTables sheet_;
    StandInEpochs table_;

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command20"));
        f_->setTableEngine(&sheet_);
    }
    void cleanup() { endProgram(); }

    void runOnTheScreen();
};

void Form10ScreenTest::runOnTheScreen()
{
    QTest::mouseClick(f_->Option4[10], Qt::LeftButton, {}, QPoint(6, 9));  // "Wing"
    QVERIFY(f_->Option4[10]->isChecked());
    f_->setSource(&table_);
    // Mars from 1900 every ten days.
    const std::pair<int, const char*> settings[] = {{1, "4"}, {4, "1900"}, {3, "1"}, {2, "1,5"}, {65, "1990"}, {18, "10"}};
    for (const auto& [n, t] : settings)
        set(QStringLiteral("Text%1").arg(n), QString::fromUtf8(t));
    verifyScreen(f_, QStringLiteral("before the run"));
    verifyRun({f_}, [this] { press("Command1"); }, [this] { press("Command4"); });
}

ORVANE_SCREEN_TEST_MAIN(Form10ScreenTest)
#include "form10_screen_test.moc"
