// The aberration converter on the X server: its sweep on the screen before, while it runs and after "Stop".

#include "tools/Form11.h"
#include "tests/screen/screen_test.h"

class Form11ScreenTest : public ScreenTest<Form11> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command24"));
    }
    void cleanup() { endProgram(); }

    void sweepOnTheScreen();
};

void Form11ScreenTest::sweepOnTheScreen()
{
    press("Option4");  // "развертка"
    verifyScreen(f_, QStringLiteral("before the sweep"));
    verifyRun({f_}, [this] { press("Command5"); }, [this] { press("Command6"); });
}

ORVANE_SCREEN_TEST_MAIN(Form11ScreenTest)
#include "form11_screen_test.moc"
