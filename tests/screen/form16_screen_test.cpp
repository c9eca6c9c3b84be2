// The sky simulator on the X server: a run on the screen before, while it runs and after "Остановить".

#include "earth_rotation/Form16.h"
#include "tests/screen/screen_test.h"

class Form16ScreenTest : public ScreenTest<Form16> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command19"));
    }
    void cleanup() { endProgram(); }

    void runOnTheScreen();
};

void Form16ScreenTest::runOnTheScreen()
{
    press(indexed("Option9", 4));  // the theory "Dox0+"
    verifyScreen(f_, QStringLiteral("before the run"));
    verifyRun({f_}, [this] { press("Command1"); }, [this] { press("Command4"); });
}

ORVANE_SCREEN_TEST_MAIN(Form16ScreenTest)
#include "form16_screen_test.moc"
