#pragma once
// What every window test sets up and drives: the program started in a fresh copy of its folder with every
// message box answered and recorded, and a window's controls found by name and set as a user sets them.

#include "platform/forms.h"
#include "tests/support/test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTimer>
#include <QtTest>

#include <memory>

// The name of control i of an indexed group ("Text1", 3 -> "Text1(3)").
QString indexed(const QString& name, int i);

// Clicks a check box or an option button on its indicator, as a user does.
void clickIndicator(QAbstractButton* b);

// A push button clicked with the mouse at the n-th time the windows process events from now on (inside a
// loop that lets events through, for example).
void clickAt(int n, QAbstractButton* button);

// A safety net for a test that starts a run which the test itself is to end or have refused: while it lives,
// a run still going after five seconds is told to stop (Main.kodStop), so that a value neither taken nor
// refused fails the test's checks instead of hanging it. Not a time bound: a run the test ends is never
// reached by it.
class RunSafetyNet {
public:
    RunSafetyNet();
    ~RunSafetyNet();
    RunSafetyNet(const RunSafetyNet&) = delete;
    RunSafetyNet& operator=(const RunSafetyNet&) = delete;

private:
    QTimer* timer_;
};

// The number a box shows, or NaN when there is no box or its text is not a number.
double number(QLineEdit* box);

// A window test's program: init() calls startProgram() (or prepareProgram(), its own preparation of the
// folder, then startWorkbench()) under QVERIFY, cleanup() calls endProgram().
class WindowTest : public QObject {
protected:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<MsgRecorder> messages_;

    // A fresh copy of the program folder, every message box answered and recorded, the shared model state
    // cleared; false when the folder could not be made.
    bool prepareProgram();
    // prepareProgram(), then the workbench started as a user starts it.
    bool startProgram();
    // Every window unloaded, the DE405 file closed, the recorder and the folder gone.
    void endProgram();
};

// A window test whose window under test is f_: its controls by name and the plain ways of setting them.
template <typename Window>
class FormTest : public WindowTest {
protected:
    Window* f_ = nullptr;

    // The control of f_ (or of `parent`) with this name.
    template <typename T = QLineEdit>
    T* control(const QString& name, QObject* parent = nullptr)
    {
        return findByName<T>(parent ? parent : f_, name);
    }
    QString text(const QString& name) { return control<QLineEdit>(name)->text(); }
    void setText(const QString& name, const QString& t) { control<QLineEdit>(name)->setText(t); }
    // The box emptied and `t` typed into it, key by key.
    void set(const QString& name, const QString& t)
    {
        QLineEdit* box = control<QLineEdit>(name);
        QVERIFY(box);
        box->clear();
        typeText(box, t);
    }
    void tick(const QString& name, bool on) { control<QCheckBox>(name)->setChecked(on); }
    void choose(const QString& name) { control<QRadioButton>(name)->setChecked(true); }
    // The numbered controls of f_ ("Text5", "Check2", "Command1") and an option button by name.
    QLineEdit* text(int n) { return control<QLineEdit>(QStringLiteral("Text%1").arg(n)); }
    QCheckBox* check(int n) { return control<QCheckBox>(QStringLiteral("Check%1").arg(n)); }
    QPushButton* command(int n) { return control<QPushButton>(QStringLiteral("Command%1").arg(n)); }
    QRadioButton* option(const QString& name) { return control<QRadioButton>(name); }
    // The window under test opened as a user opens it: the push button `button` of `from` clicked with the
    // mouse. f_ is then that window, loaded and shown; else it is nullptr, with a warning.
    Window* openFrom(QWidget* from, const QString& button)
    {
        f_ = nullptr;
        QPushButton* b = findByName<QPushButton>(from, button);
        if (!b || !b->isEnabled()) {
            qWarning("openFrom: %s cannot be clicked", qPrintable(button));
            return nullptr;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        if (!forms.isLoaded<Window>() || !forms.get<Window>().isVisible()) {
            qWarning("openFrom: %s did not open %s", qPrintable(button), Window::staticMetaObject.className());
            return nullptr;
        }
        return f_ = &forms.get<Window>();
    }
    // A mouse click on the push button of f_ (or of `parent`).
    void click(const QString& name, QObject* parent = nullptr)
    {
        QTest::mouseClick(control<QPushButton>(name, parent), Qt::LeftButton);
    }
};
