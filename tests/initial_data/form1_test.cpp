// The startup window as the program starts it: its defaults, the body switches and the Earth–Moon
// switch, the scale taken on activation, "К моделированию", "Выход" (also from inside a running loop)
// and the trigger box of the system-velocity window; the orbit check's settings typed while it runs or
// while it is stopped, and what it shows when a step fails.

#include "app/workbench.h"
#include "core/de405.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/paths.h"
#include "platform/picture_box.h"
#include "tests/support/window_test.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Another window of the program: it takes the activation away from the startup window.
class OtherWindow : public Form {
public:
    OtherWindow()
    {
        setObjectName("OtherWindow");
        resize(200, 100);
    }
};

// A window whose button runs a long loop that lets events through, as the long operations do.
class LoopWindow : public Form {
public:
    QPushButton* Command1;
    int passes = 0;
    bool endedByDoEvents = false;
    LoopWindow()
    {
        setObjectName("LoopWindow");
        Command1 = new QPushButton("Начать", this);
        Command1->setObjectName("Command1");
        connect(Command1, &QPushButton::clicked, this, [this] {
            while (passes < 100000) {
                ++passes;
                if (!DoEvents()) {
                    endedByDoEvents = true;
                    break;
                }
            }
        });
    }
};

}  // namespace

class Form1Test : public FormTest<Form1> {
    Q_OBJECT

    QCheckBox* bodyBox(int i) { return control<QCheckBox>(indexed("Check2", i)); }
    QRadioButton* bodyOption(int i) { return control<QRadioButton>(indexed("Option1", i)); }

    // Brings the startup window back to the front after another window was active.
    void reactivate()
    {
        OtherWindow& other = forms.show<OtherWindow>();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(&forms.show<Form1>(), f_);
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }

private slots:
    void init()
    {
        QVERIFY(startProgram());
        QVERIFY(forms.isLoaded<Form1>());
        f_ = &forms.get<Form1>();
        QVERIFY(QTest::qWaitForWindowActive(f_));
    }
    void cleanup() { endProgram(); }

    void startupDefaults();
    void bodySwitches_data();
    void bodySwitches();
    void activationTakesTheScale_data();
    void activationTakesTheScale();
    void toModellingCopiesTheReferenceElements();
    void exitUnloadsEveryWindow_data();
    void exitUnloadsEveryWindow();
    void exitFromInsideALoop();
    void systemVelocityTrigger();
    void bodyOptionsAreOneChoice();
    void orbitCheckTypedValues_data();
    void orbitCheckTypedValues();
    void orbitCheckShowsWhereAFailedStepLeavesIt();
};

void Form1Test::startupDefaults()
{
    QCOMPARE(f_->objectName(), QString("Form1"));
    QCOMPARE(f_->windowTitle(), QString("Параметры объектов и начальные данные  Orvane7m4 - форма 1"));
    QVERIFY(f_->isVisible());
    QVERIFY(f_->isPersistent());

    const char* const names[11] = {"Солнце", "Меркурий", "Венера", "Земля",  "Марс", "Юпитер",
                                   "Сатурн", "Уран",     "Нептун", "Плутон", "Ксена"};
    for (int i = 0; i <= 10; ++i) {
        QCOMPARE(bodyBox(i)->text(), QString(names[i]));
        QCOMPARE(bodyOption(i)->text(), QString(names[i]));
        QCOMPARE(bodyBox(i)->isChecked(), i <= 9);
        QCOMPARE(bodyOption(i)->isEnabled(), i >= 1 && i <= 9);
        QCOMPARE(bodyOption(i)->isChecked(), i == 1);
        QCOMPARE(Main.ObjOn[i], int16_t(i <= 9 ? 1 : 0));
    }
    // Every pair of the bodies 0..9 interacts (each with itself too), nothing else.
    for (int i = 0; i <= 12; ++i)
        for (int k = 0; k <= 12; ++k)
            QCOMPARE(Main.PairOn(i, k), int16_t(i <= 9 && k <= 9 ? 1 : 0));
    QCOMPARE(Main.NobjOn, int16_t(10));
    QCOMPARE(Main.Nobj_max, int16_t(10));
    QCOMPARE(Main.NYint, int16_t(65));
    QCOMPARE(Main.kodMoon, int16_t(0));

    QVERIFY(control<QRadioButton>("Option8")->isChecked());
    QCOMPARE(control<QRadioButton>("Option8")->text(), QString("Dox0 (J2000)"));
    QVERIFY(control<QRadioButton>("Option2")->isChecked());
    QCOMPARE(control<QLineEdit>("Text34")->text(), QString("1801"));
    QCOMPARE(control<QLineEdit>("Text33")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>("Text32")->text(), QString("1,5"));
    QCOMPARE(control<QLineEdit>("Text23")->text(), QString("1"));
    QCOMPARE(control<QLineEdit>("Text30")->text(), QString("3600"));
    QCOMPARE(control<QLineEdit>("Text31")->text(), QString("100"));
    QCOMPARE(control<QLineEdit>("Text29")->text(), QString("1000"));
    QCOMPARE(control<QLineEdit>("Text10")->text(), QString("1"));
    for (const char* name : {"Check1", "Check3", "Check4", "Check5", "Check6", "Check7"})
        QVERIFY(!control<QCheckBox>(name)->isChecked());

    QScrollBar* scale = control<QScrollBar>("HScroll1");
    QCOMPARE(scale->minimum(), 1);
    QCOMPARE(scale->maximum(), 10000);
    QCOMPARE(scale->singleStep(), 20);
    QCOMPARE(scale->value(), 3000);
    // The first activation followed the load.
    QCOMPARE(control<QLabel>("Label10")->text(), QString("Масштаб изображения=300млн.км/см"));
    QCOMPARE(Main.Masht, 3e11);

    QCOMPARE(control<PictureBox>("Picture1")->image().pixelColor(5, 5), QColor(Qt::black));
    QVERIFY(control<QLineEdit>("Text28")->isHidden());

    // The grid has a box per row and body.
    for (int row = 1; row <= 7; ++row)
        for (int i = 0; i <= 10; ++i)
            QVERIFY(control<QLineEdit>(indexed(QStringLiteral("Text") + QString::number(row), i)));
}

// Clicks on the body boxes ("0".."10") and on "Земля-Луна, Ксена=Луна" ("M"), then the ticks, the enabled
// options (one character per body 0..10), the name of body 10 and the number of included bodies.
void Form1Test::bodySwitches_data()
{
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("body10");
    QTest::addColumn<int>("nobjOn");

    QTest::newRow("Venus off") << "2" << "11011111110" << "01011111110" << "Ксена" << 9;
    QTest::newRow("Sun off, its option stays disabled") << "0" << "01111111110" << "01111111110" << "Ксена" << 9;
    QTest::newRow("Venus off and on") << "2,2" << "11111111110" << "01111111110" << "Ксена" << 10;
    QTest::newRow("Ксена on") << "10" << "11111111111" << "01111111111" << "Ксена" << 11;
    QTest::newRow("all off") << "0,1,2,3,4,5,6,7,8,9" << "00000000000" << "00000000000" << "Ксена" << 0;
    QTest::newRow("Earth-Moon on") << "M" << "11111111111" << "01101111111" << "Луна" << 11;
    QTest::newRow("Earth-Moon on and off") << "M,M" << "11111111110" << "01111111110" << "Ксена" << 10;
    QTest::newRow("Ксена on, then Earth-Moon") << "10,M" << "11111111111" << "01101111111" << "Луна" << 11;
    QTest::newRow("Ксена on, Earth-Moon on and off") << "10,M,M" << "11111111110" << "01111111110" << "Ксена" << 10;
}

void Form1Test::bodySwitches()
{
    QFETCH(QString, clicks);
    QFETCH(QString, ticked);
    QFETCH(QString, enabled);
    QFETCH(QString, body10);
    QFETCH(int, nobjOn);

    QCheckBox* earthMoon = control<QCheckBox>("Check3");
    for (const QString& click : clicks.split(u',', Qt::SkipEmptyParts))
        clickIndicator(click == u"M" ? earthMoon : bodyBox(click.toInt()));

    for (int i = 0; i <= 10; ++i) {
        const bool on = ticked[i] == u'1';
        QCOMPARE(bodyBox(i)->isChecked(), on);
        QCOMPARE(bodyOption(i)->isEnabled(), enabled[i] == u'1');
        QCOMPARE(Main.ObjOn[i], int16_t(on ? 1 : 0));
        for (int k = 0; k <= 12; ++k)
            QCOMPARE(Main.PairOn(i, k), int16_t(on && k <= 10 && ticked[k] == u'1' ? 1 : 0));
    }
    QCOMPARE(Main.NobjOn, int16_t(nobjOn));
    QCOMPARE(bodyBox(10)->text(), body10);
    QCOMPARE(bodyOption(10)->text(), body10);
    QCOMPARE(earthMoon->isChecked(), clicks.count(u'M') % 2 == 1);
    QCOMPARE(Main.kodMoon, int16_t(0));  // the mode takes effect with the next parameter load
}

void Form1Test::activationTakesTheScale_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");

    QTest::newRow("default") << 3000 << "Масштаб изображения=300млн.км/см";
    QTest::newRow("smallest") << 1 << "Масштаб изображения=0,1млн.км/см";
    QTest::newRow("fraction") << 3021 << "Масштаб изображения=302,1млн.км/см";
    QTest::newRow("largest") << 10000 << "Масштаб изображения=1000млн.км/см";
}

void Form1Test::activationTakesTheScale()
{
    QFETCH(int, value);
    QFETCH(QString, label);

    control<QScrollBar>("HScroll1")->setValue(value);
    Main.kodKal = 2;
    Main.Hday = 12;
    Main.NYint = 0;
    Main.Masht = 0;
    reactivate();

    QCOMPARE(Main.Masht, value * 1e8);
    QCOMPARE(control<QLabel>("Label10")->text(), label);
    QCOMPARE(QString::fromStdString(Main.TxtBuf), label);
    QCOMPARE(Main.kodKal, int16_t(0));
    QCOMPARE(Main.Hday, 0.0);
    QCOMPARE(Main.NYint, int16_t(65));
}

void Form1Test::toModellingCopiesTheReferenceElements()
{
    auto fill = [](double shift) {
        for (int i = 0; i <= 13; ++i) {
            Main.AlfaP0[i] = 100 + i + shift;
            Main.AlfaU0[i] = 200 + i + shift;
            Main.Betta0[i] = 300 + i + shift;
            Main.Eks0[i] = 400 + i + shift;
            Main.R0sr[i] = 500 + i + shift;
            Main.W0sr[i] = 600 + i + shift;
            Main.AlfaL[i] = 700 + i + shift;
        }
    };
    QPushButton* toModel = control<QPushButton>("Command1");
    QCOMPARE(toModel->text(), QString("К моделированию"));
    QVERIFY(toModel->isEnabled());

    for (const double shift : {0.0, 0.5}) {  // the second press overwrites the first copy
        fill(shift);
        QTest::mouseClick(toModel, Qt::LeftButton);
        for (int p = 1; p <= 7; ++p) {
            for (int i = 1; i <= 10; ++i)
                QCOMPARE(Stat.ParOrb0(p, i), p * 100 + i + shift);
            QCOMPARE(Stat.ParOrb0(p, 0), 0.0);  // the Sun has no orbit to hand over
        }
    }
    QVERIFY(f_->isVisible());
}

void Form1Test::exitUnloadsEveryWindow_data()
{
    QTest::addColumn<bool>("openDe405");
    QTest::addColumn<int>("kodFile");
    QTest::addColumn<int>("kodFileAfter");

    QTest::newRow("no DE405 file") << false << 0 << 0;
    QTest::newRow("another window's file code") << false << 3 << 3;
    QTest::newRow("DE405 file open") << true << 10 << 0;
}

void Form1Test::exitUnloadsEveryWindow()
{
    QFETCH(bool, openDe405);
    QFETCH(int, kodFile);
    QFETCH(int, kodFileAfter);

    if (openDe405) {
        QFile file(ProgramPath("JPL/ascp1600.405"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("1 1018\n");
        file.close();
        Main.GodJPL = 1600;
        QVERIFY(JplOpenFile());
        QVERIFY(JplFileIsOpen());
        QCOMPARE(Main.kodFile, int16_t(kodFile));
    } else {
        Main.kodFile = int16_t(kodFile);
    }

    forms.show<OtherWindow>();
    control<QLineEdit>("Text34")->setText("2000");
    Main.Nobj_max = 77;  // a second load would set it back to 10

    QPushButton* exit = control<QPushButton>("Command9");
    QCOMPARE(exit->text(), QString("Выход"));
    QTest::mouseClick(exit, Qt::LeftButton);

    QVERIFY(!JplFileIsOpen());
    QCOMPARE(Main.kodFile, int16_t(kodFileAfter));
    QVERIFY(!forms.anyWindowOpen());
    QVERIFY(!DoEvents());
    QVERIFY(!forms.isLoaded<OtherWindow>());
    QVERIFY(forms.isLoaded<Form1>());
    QVERIFY(!f_->isVisible());

    // The startup window is never loaded a second time: it comes back as it was.
    QCOMPARE(&forms.get<Form1>(), f_);
    QCOMPARE(&forms.show<Form1>(), f_);
    QCOMPARE(Main.Nobj_max, int16_t(77));
    QCOMPARE(control<QLineEdit>("Text34")->text(), QString("2000"));
}

void Form1Test::exitFromInsideALoop()
{
    LoopWindow& loop = forms.show<LoopWindow>();
    QPointer<LoopWindow> loopPtr(&loop);
    Main.Nobj_max = 77;
    // "Выход" is pressed while the loop runs: a click that the loop's event pump delivers.
    QTimer::singleShot(0, f_, [this] { QTest::mouseClick(control<QPushButton>("Command9"), Qt::LeftButton); });
    QTest::mouseClick(loop.Command1, Qt::LeftButton);

    QVERIFY(loopPtr);  // not deleted under its own handler
    QVERIFY(loop.endedByDoEvents);
    QVERIFY(loop.passes < 100000);
    QVERIFY(!forms.anyWindowOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(loopPtr.isNull());
    QCOMPARE(&forms.get<Form1>(), f_);
    QCOMPARE(Main.Nobj_max, int16_t(77));
}

// The system-velocity window writes the time into the hidden box: the initial data are shown, every
// time, also when the same text is written twice.
void Form1Test::systemVelocityTrigger()
{
    QLineEdit* trigger = control<QLineEdit>("Text28");
    QRadioButton* orbitParameters = control<QRadioButton>("Option2");
    QRadioButton* initialData = control<QRadioButton>("Option3");
    for (int pass = 0; pass < 2; ++pass) {
        clickIndicator(orbitParameters);
        QVERIFY(orbitParameters->isChecked());
        f_->writeText28("12:00:00");
        QVERIFY(initialData->isChecked());
        QVERIFY(!orbitParameters->isChecked());
        QCOMPARE(trigger->text(), QString("12:00:00"));
        QVERIFY(trigger->isHidden());
    }
}

// The body options under the grid, clicked as a user does: one body is chosen at a time, a click on the
// chosen one keeps it, a disabled one cannot be chosen, and the orbit check checks the chosen body.
void Form1Test::bodyOptionsAreOneChoice()
{
    clickIndicator(bodyBox(10));  // "Ксена" included, so its option can be chosen
    struct Step {
        int click;           // the option clicked
        int chosen;          // the option chosen afterwards
        const char* period;  // the reference period of the checked body, as the check shows it
    };
    const Step steps[] = {{2, 2, "224,7008"}, {2, 2, "224,7008"}, {1, 1, "87,96926"},
                          {10, 10, "99999"},  {0, 10, "99999"},   {5, 5, "4332,82"}};
    control<QLineEdit>("Text29")->setText("1");  // an output after every step
    QLabel* reference = control<QLabel>("Label13");
    for (const Step& s : steps) {
        clickIndicator(bodyOption(s.click));
        for (int i = 0; i <= 10; ++i)
            QVERIFY2(bodyOption(i)->isChecked() == (i == s.chosen), qPrintable(QStringLiteral("click %1, option %2").arg(s.click).arg(i)));
        // The choices of the frames above are choices of their own.
        QVERIFY(control<QRadioButton>("Option8")->isChecked());
        QVERIFY(control<QRadioButton>("Option2")->isChecked());

        // The check, stopped at its first output.
        QTimer stop;
        stop.setInterval(0);
        connect(&stop, &QTimer::timeout, this, [this] { control<QPushButton>("Command5")->click(); });
        stop.start();
        QTest::mouseClick(control<QPushButton>("Command13"), Qt::LeftButton);
        stop.stop();
        QVERIFY(messages_->messages.empty());
        QCOMPARE(reference->text(), QStringLiteral("(справочно T= %1 дней)").arg(QString::fromUtf8(s.period)));
    }
}

// The orbit check of Mercury, an output every 100 steps. A value typed into "+/-dAlfa", or another body or
// "относительно ЦМ" chosen, while it runs (read after its next output) or while it is stopped (read by
// "Продолжить "): the half-width taken for the windows from the next one on, or one message, the check
// standing where it stopped with its own body and origin.
void Form1Test::orbitCheckTypedValues_data()
{
    QTest::addColumn<QString>("box");  // a box, or an option button or check box clicked
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("message");  // %1, %2: the texts of the body chosen now and of the check's
    QTest::addColumn<double>("dAlfa");     // the check's half-width after the row

    const QString wrong = QStringLiteral("Задайте правильно данные | Orvane7m");
    const QString later = QStringLiteral(" вступит в силу при следующей проверке орбиты; чтобы продолжить эту проверку, ");
    for (const bool stopped : {false, true}) {
        const char* when = stopped ? "stopped" : "running";
        QTest::addRow("+/-dAlfa 5, %s", when) << "Text10" << "5" << stopped << "" << 5.0;
        QTest::addRow("+/-dAlfa abc, %s", when) << "Text10" << "abc" << stopped << wrong << 1.0;
        QTest::addRow("another body, %s", when)
            << "Option1(2)" << "" << stopped << QStringLiteral("«%1»") + later + QStringLiteral("выберите «%2» | Orvane7m")
            << 1.0;
        QTest::addRow("относительно ЦМ, %s", when)
            << "Check5" << "" << stopped
            << QStringLiteral("«относительно ЦМ»") + later + QStringLiteral("снимите этот флажок | Orvane7m") << 1.0;
    }
}

void Form1Test::orbitCheckTypedValues()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, stopped);
    QFETCH(QString, message);
    QFETCH(double, dAlfa);
    if (message.contains(QLatin1String("%1")))
        message = message.arg(bodyOption(2)->text(), bodyOption(1)->text());
    Form1& f = *f_;
    f.Text29->setText(QStringLiteral("100"));
    const auto enter = [&] {
        if (box.startsWith(QLatin1String("Option")))
            clickIndicator(control<QRadioButton>(box));
        else if (box.startsWith(QLatin1String("Check")))
            clickIndicator(control<QCheckBox>(box));
        else
            set(box, typed);
    };
    // "Остановить" at the given pass of the event loop, unless the check has ended before.
    int passes = 0, typeAt = stopped ? 0 : 2, stopAt = stopped ? 2 : 6;
    QTimer t;
    t.setInterval(0);
    connect(&t, &QTimer::timeout, this, [&] {
        ++passes;
        if (passes == typeAt)
            enter();
        if (passes == stopAt)
            f.Command5->click();
    });
    t.start();
    QTest::mouseClick(f.Command13, Qt::LeftButton);
    if (stopped) {
        QVERIFY(messages_->messages.empty());
        enter();
        passes = 0;
        QTest::mouseClick(f.Command6, Qt::LeftButton);
    }
    t.stop();
    QCOMPARE(messages_->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    const OrbitCheck& c = f.orbitCheck();
    QCOMPARE(c.apse.set.dAlfa, dAlfa);
    QCOMPARE(c.Nvyb, 1);
    QCOMPARE(c.Norig, 0);
    QVERIFY(c.Tmod > 0);
}

// A check whose step fails (here its first: a Mercury of 1e290 kg flings the Sun beyond any distance) stands
// at its last whole step, its start: the window shows that, not the end of the check before it.
void Form1Test::orbitCheckShowsWhereAFailedStepLeavesIt()
{
    Form1& f = *f_;
    f.Text29->setText(QStringLiteral("100"));
    QTimer::singleShot(0, this, [&f] { QTimer::singleShot(0, &f, [&f] { f.Command5->click(); }); });
    QTest::mouseClick(f.Command13, Qt::LeftButton);
    QVERIFY(f.orbitCheck().Tmod > 0);
    QVERIFY(f.Text40->text() != QStringLiteral("0"));
    Main.mPl[1] = 1e290;
    QTest::mouseClick(f.Command13, Qt::LeftButton);
    QCOMPARE(messages_->texts(), QStringList{QStringLiteral("Ошибка решения уравнений | Orvane7m")});
    QCOMPARE(f.orbitCheck().Tmod, 0.0);
    QCOMPARE(f.Text40->text(), QStringLiteral("0"));  // the time of the check, years
    QCOMPARE(f.Text9->text(), QStringLiteral("0"));   // the error of the energy, %
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
