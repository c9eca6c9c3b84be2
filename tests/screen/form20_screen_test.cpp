// The Moon check on the X server: the set-up, then the check on the screen before, while it runs and after
// "Остановить".

#include "tools/Form20.h"
#include "tests/screen/screen_test.h"

class Form20ScreenTest : public ScreenTest<Form20> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        QVERIFY(openFrom(&forms.get<Form1>(), "Command25"));
    }
    void cleanup() { endProgram(); }

    void checkOnTheScreen();
};

void Form20ScreenTest::checkOnTheScreen()
{
    verifyScreen(f_, QStringLiteral("before the set-up"));
    press("Command6");  // "Задать координаты и скорости Луны и Земли"
    verifyScreen(f_, QStringLiteral("after the set-up"));
    verifyRun({f_}, [this] { press("Command1"); }, [this] { press("Command2"); });
}

ORVANE_SCREEN_TEST_MAIN(Form20ScreenTest)
#include "form20_screen_test.moc"
