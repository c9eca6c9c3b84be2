#pragma once
// Window tests on a real X server. Each program starts its own virtual X server (Xvfb, on a display that
// the server picks itself, so that several programs run at once) and runs its windows on it through the
// xcb platform, whatever platform the environment names. The tests compare, pixel for pixel, what the
// X server shows of a window (the root window grabbed where the window's client area lies; with no window
// manager there is no title bar) with what the window renders of itself, before a run, during it and
// after it stops. The text cursor does not blink in these programs, so that a focused box shows the same
// on the screen and in the window's own rendering.

#include "initial_data/Form1.h"
#include "tests/support/window_test.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>
#include <sys/types.h>

// The virtual X server of one test program: started by start(), ended with this object.
class XServer {
public:
    XServer() = default;
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    // Starts the server and points DISPLAY and the Qt platform at it (and the D-Bus session bus at none);
    // false (with a message) when it did not come up.
    bool start();

private:
    pid_t pid_ = -1;
};

// The events let through in bounded rounds until the screen shows what the window renders of itself: an
// empty text then, else where they differ last ("N pixels of W×H differ within (x, y, w×h)").
QString ScreenCatchesUp(QWidget* window);

// The screen during a run loop. Armed before the run starts, the watch comes in at every pass of the loop's
// event pump: it lets through what the loop queued before the pass, and when one of its windows asked for
// a repaint meanwhile, it compares the screen with each window's own rendering. Once they have agreed at
// two passes, each showing a picture other than the one before (the run's progress reaching the screen),
// or once its bound of passes or of comparisons is reached, it calls `stop` and comes in no more.
class RunWatch : public QObject {
public:
    RunWatch(std::vector<QWidget*> windows, std::function<void()> stop);
    void arm();
    // Whether the screen showed the run's progress; report() tells what the watch saw.
    bool shown() const { return agreed_ >= kWanted; }
    QString report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kWanted = 2, kMaxPasses = 100000, kMaxCompared = 100;
    void pass();

    std::vector<QWidget*> windows_;
    std::function<void()> stop_;
    int passes_ = 0, compared_ = 0, agreed_ = 0;
    bool repaintAsked_ = false;
    std::vector<QImage> lastAgreed_;
    QString lastDifference_;
};

// A window test on the X server: its window under test f_, checked with the functions above.
template <typename Window>
class ScreenTest : public FormTest<Window> {
protected:
    // A click on a push button, or on a check box's or option button's indicator, of `form` (f_ when none),
    // as a user clicks.
    void press(const QString& name, QWidget* form = nullptr)
    {
        QAbstractButton* b = findByName<QAbstractButton>(form ? form : this->f_, name);
        QVERIFY2(b && b->isEnabled(), qPrintable(name));
        if (qobject_cast<QPushButton*>(b))
            QTest::mouseClick(b, Qt::LeftButton);
        else
            clickIndicator(b);
    }
    // The startup window's "Загрузить параметры на" with its defaults, as a new user begins.
    void loadDefaultSet() { press(QStringLiteral("Command3"), &forms.get<Form1>()); }
    // The screen shows what the window renders of itself, once the events have been let through.
    void verifyScreen(QWidget* window, const QString& when)
    {
        const QString difference = ScreenCatchesUp(window);
        QVERIFY2(difference.isEmpty(), qPrintable(window->objectName() + u' ' + when + QStringLiteral(": ") + difference));
    }
    // The run that `start` begins (it returns when the run has ended) shown on the screen in the windows
    // while it goes, ended by `stop` once it has been (RunWatch), and the screen after the stop; no message
    // meanwhile.
    void verifyRun(const std::vector<QWidget*>& windows, const std::function<void()>& start,
                   const std::function<void()>& stop)
    {
        RunWatch watch(windows, stop);
        watch.arm();
        start();
        QVERIFY2(this->messages_->messages.empty(), qPrintable(this->messages_->texts().join(u'\n')));
        QVERIFY2(watch.shown(), qPrintable(watch.report()));
        for (QWidget* w : windows)
            verifyScreen(w, QStringLiteral("after the stop"));
    }
};

// main() of a screen test program: the X server first, then the application and the test object.
#define ORVANE_SCREEN_TEST_MAIN(TestObject)       \
    int main(int argc, char** argv)                \
    {                                              \
        XServer server;                            \
        if (!server.start())                       \
            return 1;                              \
        QApplication app(argc, argv);              \
        QApplication::setCursorFlashTime(0);       \
        TestObject test;                           \
        return QTest::qExec(&test, argc, argv);    \
    }
