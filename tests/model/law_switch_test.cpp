// A gravity-pressure law chosen in the interaction settings window while a run of the modelling window is
// stopped, as a user does it: "Продолжить" goes on as a run set up at the pause state with that law, whose
// tables start from the motion through that state, not from tables that no step of the run has filled.

#include "model/Form23.h"
#include "model/run_state.h"
#include "tests/model/form2_window.h"
#include "tests/model/law_run.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>

class LawSwitchTest : public Form2Window {
    Q_OBJECT

private slots:
    void init() { openWindow(); }
    void cleanup() { endProgram(); }

    void lawChosenWhilePausedGoesOnAsSetUpThere_data();
    void lawChosenWhilePausedGoesOnAsSetUpThere();
};

void LawSwitchTest::lawChosenWhilePausedGoesOnAsSetUpThere_data()
{
    QTest::addColumn<QString>("option");  // the formula option of the interaction settings window
    QTest::addColumn<int>("law");
    QTest::addColumn<double>("k1");
    QTest::addColumn<double>("k2");
    QTest::newRow("Weber 1,1") << QStringLiteral("Option2") << 2 << 1.0 << 1.0;
    QTest::newRow("Gerber 3,6") << QStringLiteral("Option3") << 3 << 3.0 << 6.0;
}

void LawSwitchTest::lawChosenWhilePausedGoesOnAsSetUpThere()
{
    QFETCH(QString, option);
    QFETCH(int, law);
    QFETCH(double, k1);
    QFETCH(double, k2);
    // The finite gravity speed, steps of an hour, output every 50, no measurement (so no fine steps).
    press(f_, "Check13");  // "Vgr=Vsv *"
    press(f_, "Check4");   // "Найти показатели планеты №"
    QVERIFY(control<QCheckBox>("Check13")->isChecked());
    QVERIFY(!control<QCheckBox>("Check4")->isChecked());
    set("Text37", "50");
    stopAt(1);
    click("Command1");  // "Начать"
    QCOMPARE(Main.kodStop, int16_t(1));
    QVERIFY(PausedRunState());
    const auto pause = std::make_unique<MainState>(*PausedRunState());
    QCOMPARE(pause->kodPgr, int16_t(0));

    QTest::mouseClick(control<QPushButton>("Command9"), Qt::LeftButton);  // "Дополнительные параметры"
    QVERIFY(forms.isLoaded<Form23>());
    Form23& extra = forms.get<Form23>();
    press(&extra, option);
    for (const auto& [box, k] : {std::pair{"Text1", k1}, std::pair{"Text2", k2}}) {
        QLineEdit* b = findByName<QLineEdit>(&extra, QLatin1String(box));
        QVERIFY(b);
        b->clear();
        typeText(b, QString::number(k));
    }
    press(&extra, "Command1");  // "Задать выбранные параметры взаимодействия для учета Vgr"
    press(&extra, "Command2");  // "Закрыть форму"
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    f_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f_));
    stopAt(1);
    click("Command5");  // "Продолжить"
    QVERIFY2(messages_->messages.empty(), qPrintable(messages_->texts().join("; ")));
    QCOMPARE(Main.kodPgr, int16_t(law));
    QCOMPARE(Main.kPgr1, k1);
    QCOMPARE(Main.kPgr2, k2);
    const decltype(MainState::Yint) switched = Main.Yint;
    const double steps = (Main.Tmod - pause->Tmod) / 3600;
    QVERIFY2(steps >= 50 && steps == std::floor(steps), qPrintable(QString::number(steps, 'g', 17)));

    // The same steps of a run set up at the pause state with the law, as "Начать" sets it up.
    QVERIFY(SetUpLawRunAt(*pause, law, k1, k2, 1, false));
    QCOMPARE(LawRunSteps(int(steps)), RunEnd::Stopped);
    const double apart = BodiesApart(Main.Yint, switched);
    QVERIFY2(apart <= 1e-3, qPrintable(QStringLiteral("%1 m from the run set up at the pause state").arg(apart)));
}

QTEST_MAIN(LawSwitchTest)
#include "law_switch_test.moc"
