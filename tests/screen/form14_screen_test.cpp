// The ellipse comparison on the X server: its sweep on the screen before, while it runs and after
// "Остановить".

#include "tools/Form14.h"
#include "tests/screen/screen_test.h"

class Form14ScreenTest : public ScreenTest<Form14> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command23"));
    }
    void cleanup() { endProgram(); }

    void sweepOnTheScreen();
};

void Form14ScreenTest::sweepOnTheScreen()
{
    verifyScreen(f_, QStringLiteral("before the sweep"));
    verifyRun({f_}, [this] { press("Command1"); }, [this] { press("Command4"); });
}

ORVANE_SCREEN_TEST_MAIN(Form14ScreenTest)
#include "form14_screen_test.moc"
