// The modelling window on the X server: a run from the default set on the screen before, while it runs and
// after "Остановить", with the window's defaults and with the traces and plots drawn too.

#include "model/Form2.h"
#include "tests/screen/screen_test.h"

class Form2ScreenTest : public ScreenTest<Form2> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command1"));  // "К моделированию"
    }
    void cleanup() { endProgram(); }

    void runOnTheScreen_data();
    void runOnTheScreen();
};

void Form2ScreenTest::runOnTheScreen_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::newRow("defaults (animation)") << false;
    QTest::newRow("traces and plots") << true;
}

void Form2ScreenTest::runOnTheScreen()
{
    QFETCH(bool, pictures);
    if (pictures) {
        // "Траектории ", "dEsys, dMsys, %" and the plots of X, Y and Z.
        for (int n : {1, 12, 5, 6, 7}) {
            press(QStringLiteral("Check%1").arg(n));
            QVERIFY(check(n)->isChecked());
        }
    }
    verifyScreen(f_, QStringLiteral("before the run"));
    verifyRun({f_}, [this] { press("Command1"); }, [this] { press("Command4"); });
}

ORVANE_SCREEN_TEST_MAIN(Form2ScreenTest)
#include "form2_screen_test.moc"
