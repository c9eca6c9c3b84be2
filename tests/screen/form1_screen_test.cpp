// The startup window on the X server: the default set loaded, then the orbit check on the screen before,
// while it runs and after "Остановить".

#include "initial_data/Form1.h"
#include "tests/screen/screen_test.h"

class Form1ScreenTest : public ScreenTest<Form1> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        f_ = &forms.get<Form1>();
    }
    void cleanup() { endProgram(); }

    void orbitCheckOnTheScreen();
};

void Form1ScreenTest::orbitCheckOnTheScreen()
{
    verifyScreen(f_, QStringLiteral("at the start"));
    loadDefaultSet();
    verifyScreen(f_, QStringLiteral("after the load"));
    verifyRun({f_}, [this] { press("Command13"); }, [this] { press("Command5"); });
}

ORVANE_SCREEN_TEST_MAIN(Form1ScreenTest)
#include "form1_screen_test.moc"
