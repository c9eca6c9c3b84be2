// The plan window on the X server: a series of two short model runs of the default plan, this window and the
// modelling window on the screen before, while the series runs and after "Остановить".

#include "experiments/Form15.h"
#include "model/Form2.h"
#include "platform/clock.h"
#include "tests/screen/screen_test.h"

class Form15ScreenTest : public ScreenTest<Form15> {
    Q_OBJECT

    Form2* f2_ = nullptr;

private slots:
    void init()
    {
        QVERIFY(startProgram());
        // No pause between the runs and no sound at the end.
        setSleepHook([](int) {});
        setSoundHook([](const QString&) {});
        loadDefaultSet();
        press("Command1", &forms.get<Form1>());  // "К моделированию"
        f2_ = &forms.get<Form2>();
        QVERIFY(openFrom(f2_, "Command10"));     // "К плану"
    }
    void cleanup()
    {
        endProgram();
        setSleepHook({});
        setSoundHook({});
    }

    void seriesOnTheScreen();
};

void Form15ScreenTest::seriesOnTheScreen()
{
    // Factor levels that every run of the default plan can take; runs of one year with a step of four hours.
    const std::pair<const char*, const char*> levels[] = {
        {"Text11(4)", "1"}, {"Text12(4)", "0,5"}, {"Text11(6)", "1047,35"}, {"Text11(7)", "408523,7"},
        {"Text5", "1"}, {"Text6", "2"}};
    for (const auto& [box, text] : levels)
        set(QString::fromLatin1(box), QString::fromUtf8(text));
    for (const auto& [box, text] : {std::pair{"Text40", "1801"}, std::pair{"Text38", "14400"}}) {
        QLineEdit* b = control(QString::fromLatin1(box), f2_);
        b->clear();
        typeText(b, QString::fromLatin1(text));
    }
    // The two windows side by side, as a user puts them to watch both.
    f_->move(f2_->frameGeometry().right() + 1, 0);
    verifyScreen(f_, QStringLiteral("before the series"));
    verifyScreen(f2_, QStringLiteral("before the series"));
    verifyRun({f_, f2_}, [this] { press("Command8"); }, [this] { press("Command4", f2_); });
}

ORVANE_SCREEN_TEST_MAIN(Form15ScreenTest)
#include "form15_screen_test.moc"
