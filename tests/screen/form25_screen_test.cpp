// The two-body bench on the X server: its orbit and boxes on the screen before a run, while it runs and
// after "Остановить".

#include "gravity_benches/Form25.h"
#include "tests/screen/screen_test.h"

class Form25ScreenTest : public ScreenTest<Form25> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command27"));
    }
    void cleanup() { endProgram(); }

    void runOnTheScreen();
};

void Form25ScreenTest::runOnTheScreen()
{
    verifyScreen(f_, QStringLiteral("before the set-up"));
    press("Command6");  // "Задать координаты и скорости"
    verifyScreen(f_, QStringLiteral("after the set-up"));
    verifyRun({f_}, [this] { press("Command1"); }, [this] { press("Command2"); });
}

ORVANE_SCREEN_TEST_MAIN(Form25ScreenTest)
#include "form25_screen_test.moc"
