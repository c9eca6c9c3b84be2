// The pair test on the X server: opened from the modelling window, its set-up and its iterations on the
// screen.

#include "gravity_benches/Form7.h"
#include "model/Form2.h"
#include "tests/screen/screen_test.h"

class Form7ScreenTest : public ScreenTest<Form7> {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(startProgram());
        loadDefaultSet();
        press("Command1", &forms.get<Form1>());  // "К моделированию"
        QVERIFY(openFrom(&forms.get<Form2>(), "Command7"));  // "Тест гравитации*"
    }
    void cleanup() { endProgram(); }

    void iterationsOnTheScreen();
};

void Form7ScreenTest::iterationsOnTheScreen()
{
    verifyScreen(f_, QStringLiteral("before the set-up"));
    press("Command1");  // "Задать положение 2-х планет"
    verifyScreen(f_, QStringLiteral("after the set-up"));
    for (int i = 1; i <= 3; ++i) {
        press("Command3");  // "Сделать 1 итерацию с заданными условиями движения"
        verifyScreen(f_, QStringLiteral("after iteration %1").arg(i));
    }
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join(u'\n')));
}

ORVANE_SCREEN_TEST_MAIN(Form7ScreenTest)
#include "form7_screen_test.moc"
