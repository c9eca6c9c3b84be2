// Window life cycle: hidden load, reload with defaults, the persistent startup window, activation,
// "Выход" from inside a running loop, and the end of the program with the last window.

#include "platform/forms.h"
#include "platform/msgbox.h"
#include "tests/support/test_support.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

struct Counts {
    int loads = 0, activates = 0, unloads = 0;
};

// A window with a text box whose default the load sets.
class CountedForm : public Form {
public:
    static inline Counts counts;
    QLineEdit* Text1;
    CountedForm()
    {
        setObjectName("CountedForm");
        setWindowTitle("Окно");
        Text1 = new QLineEdit(this);
        Text1->setObjectName("Text1");
    }

protected:
    void Form_Load() override
    {
        ++counts.loads;
        Text1->setText("1");
    }
    void Form_Activate() override { ++counts.activates; }
    void Form_Unload() override { ++counts.unloads; }
};

class OtherForm : public Form {
public:
    OtherForm() { setObjectName("OtherForm"); }
};

// The startup window: loaded once, with a "Выход" button that unloads every window.
class StartForm : public Form {
public:
    static inline int loads = 0;
    QPushButton* Command2;
    StartForm()
    {
        setObjectName("StartForm");
        setPersistent(true);
        Command2 = new QPushButton("Выход", this);
        Command2->setObjectName("Command2");
        connect(Command2, &QPushButton::clicked, this, [] { forms.unloadAll(); });
    }

protected:
    void Form_Load() override { ++loads; }
};

// A window whose button runs a long loop that pumps events, as the model run does.
class LoopForm : public Form {
public:
    QPushButton* Command1;
    int passes = 0;
    bool aliveAfterLoop = false;
    bool endedByDoEvents = false;
    std::function<void()> inLoop;  // called once, at the first pass
    LoopForm()
    {
        setObjectName("LoopForm");
        Command1 = new QPushButton("Начать", this);
        Command1->setObjectName("Command1");
        connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    }

private:
    void Command1_Click()
    {
        QPointer<LoopForm> self(this);
        while (passes < 100000) {
            ++passes;
            if (passes == 1 && inLoop)
                inLoop();
            if (!DoEvents()) {
                endedByDoEvents = true;
                break;
            }
        }
        // The loop's window was unloaded meanwhile; its handler still runs and touches its members.
        aliveAfterLoop = !self.isNull() && isUnloaded();
        Command1->setText("Готово");
    }
};

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        CountedForm::counts = {};
        StartForm::loads = 0;
    }
    void cleanup() { forms.resetForTests(); }

    void hiddenLoadAndReload();
    void titleBarClose();
    void persistentStartupWindow();
    void activation();
    void exitDuringLoop();
    void exitDuringMessageBox();
    void programEndsWithTheLastWindow();
};

void FormsTest::hiddenLoadAndReload()
{
    QVERIFY(!forms.isLoaded<CountedForm>());
    forms.unload<CountedForm>();  // unloading a window that is not loaded does not load it
    QVERIFY(!forms.isLoaded<CountedForm>());

    CountedForm& f = forms.get<CountedForm>();
    QCOMPARE(CountedForm::counts.loads, 1);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.Text1->text(), QString("1"));
    QVERIFY(!forms.anyWindowOpen());  // a hidden window is not open
    QVERIFY(!DoEvents());

    f.Text1->setText("5");
    QCOMPARE(&forms.get<CountedForm>(), &f);  // the second touch finds the loaded window
    QCOMPARE(findByName<QLineEdit>(&forms.get<CountedForm>(), "Text1")->text(), QString("5"));
    QCOMPARE(CountedForm::counts.loads, 1);

    QPointer<CountedForm> old(&f);
    forms.unload<CountedForm>();
    QCOMPARE(CountedForm::counts.unloads, 1);
    QVERIFY(!forms.isLoaded<CountedForm>());
    flushDeletes();
    QVERIFY(old.isNull());

    CountedForm& fresh = forms.get<CountedForm>();  // a fresh load with its defaults
    QCOMPARE(CountedForm::counts.loads, 2);
    QCOMPARE(fresh.Text1->text(), QString("1"));
}

void FormsTest::titleBarClose()
{
    CountedForm& f = forms.show<CountedForm>();
    QVERIFY(f.isVisible());
    QVERIFY(forms.anyWindowOpen());
    QVERIFY(DoEvents());
    QPointer<CountedForm> p(&f);
    QVERIFY(f.close());
    QCOMPARE(CountedForm::counts.unloads, 1);
    QVERIFY(!forms.isLoaded<CountedForm>());
    QVERIFY(!forms.anyWindowOpen());
    flushDeletes();
    QVERIFY(p.isNull());
    forms.show<CountedForm>();
    QCOMPARE(CountedForm::counts.loads, 2);
}

void FormsTest::persistentStartupWindow()
{
    StartForm& start = forms.show<StartForm>();
    forms.show<OtherForm>();
    QVERIFY(!start.close());  // closing it by its title bar hides it
    QVERIFY(!start.isVisible());
    QVERIFY(forms.isLoaded<StartForm>());
    QVERIFY(forms.anyWindowOpen());  // the other window keeps the program going
    QCOMPARE(&forms.show<StartForm>(), &start);
    QVERIFY(start.isVisible());

    forms.unloadAll();  // "Выход"
    QVERIFY(!forms.anyWindowOpen());
    QVERIFY(!forms.isLoaded<OtherForm>());
    flushDeletes();
    QCOMPARE(&forms.get<StartForm>(), &start);  // never loaded a second time
    QCOMPARE(StartForm::loads, 1);
}

void FormsTest::activation()
{
    CountedForm& f = forms.show<CountedForm>();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(CountedForm::counts.activates, 1);
    DoEvents();
    QCOMPARE(CountedForm::counts.activates, 1);

    OtherForm& other = forms.show<OtherForm>();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    forms.show<CountedForm>();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(CountedForm::counts.activates, 2);

    // A message box in between does not count as leaving the window.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    MsgBox(QString("Проверка"), QString("Orvane7"));
    f.activateWindow();  // the window system gives the activation back to the window
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(CountedForm::counts.activates, 2);
}

void FormsTest::exitDuringLoop()
{
    StartForm& start = forms.show<StartForm>();
    LoopForm& loop = forms.show<LoopForm>();
    QPointer<LoopForm> loopPtr(&loop);
    // "Выход" is pressed while the loop runs: a click that the loop's event pump delivers.
    QTimer::singleShot(0, &start, [&start] { QTest::mouseClick(start.Command2, Qt::LeftButton); });
    QTest::mouseClick(loop.Command1, Qt::LeftButton);

    QVERIFY(loopPtr);  // not deleted under its own handler
    QVERIFY(loop.endedByDoEvents);
    QVERIFY(loop.aliveAfterLoop);
    QVERIFY(loop.passes < 100000);
    QVERIFY(!forms.anyWindowOpen());
    QVERIFY(!DoEvents());
    flushDeletes();
    QVERIFY(loopPtr.isNull());  // deleted once its handler has returned
    QVERIFY(forms.isLoaded<StartForm>());
}

void FormsTest::exitDuringMessageBox()
{
    forms.show<StartForm>();
    LoopForm& loop = forms.show<LoopForm>();
    QPointer<LoopForm> loopPtr(&loop);
    // The loop's handler shows a real message box; while it is open every window is unloaded.
    loop.inLoop = [] {
        QTimer::singleShot(0, [] {
            forms.unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        MsgBox(QString("Пауза"), QString("Orvane7"));
    };
    QTest::mouseClick(loop.Command1, Qt::LeftButton);
    QVERIFY(loop.aliveAfterLoop);
    QVERIFY(loop.endedByDoEvents);
    QCOMPARE(loop.passes, 1);
    flushDeletes();
    QVERIFY(loopPtr.isNull());
}

void FormsTest::programEndsWithTheLastWindow()
{
    forms.show<StartForm>();
    forms.show<OtherForm>();
    bool gaveUp = false;
    QTimer::singleShot(0, [] { forms.get<StartForm>().close(); });   // hidden, the program goes on
    QTimer::singleShot(50, [] { forms.get<OtherForm>().close(); });  // the last window: the program ends
    QTimer hang;  // only against a hang
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, [&gaveUp] { gaveUp = true; QCoreApplication::exit(1); });
    hang.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!gaveUp);
    QVERIFY(!forms.anyWindowOpen());
    QCOMPARE(StartForm::loads, 1);
}

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
