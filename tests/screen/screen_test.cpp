#include "tests/screen/screen_test.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

XServer::~XServer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool XServer::start()
{
    // Large enough for two windows side by side.
    static const char* const kScreen = "2800x1600x24";
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ < 0) {
        std::perror("fork");
        return false;
    }
    if (pid_ == 0) {
        // The server ends with the test program, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", kScreen, "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number when it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "Xvfb did not start (is it installed?)\n");
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No session bus either: without an address the D-Bus library would try to start one for the new display
    // (and, where it cannot, keeps what it read of the attempt until the end).
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-session-bus", 1);
    return true;
}

namespace {

struct Comparison {
    QImage shown;
    QString difference;
};

Comparison Compare(QWidget* window)
{
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    Comparison c;
    c.shown = window->screen()
                  ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                  .toImage()
                  .convertToFormat(QImage::Format_RGB32);
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (c.shown.size() != own.size()) {
        c.difference = QStringLiteral("the screen shows %1×%2 of the window's %3×%4 at (%5, %6)")
                           .arg(c.shown.width())
                           .arg(c.shown.height())
                           .arg(own.width())
                           .arg(own.height())
                           .arg(area.x())
                           .arg(area.y());
        return c;
    }
    qint64 differing = 0;
    QRect where;
    for (int y = 0; y < own.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(c.shown.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        for (int x = 0; x < own.width(); ++x)
            if (a[x] != b[x]) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    }
    if (differing > 0)
        c.difference = QStringLiteral("%1 pixels of %2×%3 differ within (%4, %5, %6×%7)")
                           .arg(differing)
                           .arg(own.width())
                           .arg(own.height())
                           .arg(where.x())
                           .arg(where.y())
                           .arg(where.width())
                           .arg(where.height());
    return c;
}

}  // namespace

QString ScreenCatchesUp(QWidget* window)
{
    // Rounds of events with a pause between them, for the server to map the window and the program to
    // paint it; the bound only matters when the screen never catches up.
    constexpr int kRounds = 200;
    QString difference;
    for (int round = 0; round < kRounds; ++round) {
        QCoreApplication::processEvents();
        difference = Compare(window).difference;
        if (difference.isEmpty())
            return {};
        QTest::qWait(25);
    }
    return difference;
}

RunWatch::RunWatch(std::vector<QWidget*> windows, std::function<void()> stop)
    : windows_(std::move(windows)), stop_(std::move(stop))
{
    for (QWidget* w : windows_)
        w->installEventFilter(this);
}

void RunWatch::arm()
{
    lastAgreed_.clear();
    for (QWidget* w : windows_)
        lastAgreed_.push_back(Compare(w).shown);
    QTimer::singleShot(0, this, [this] { pass(); });
}

bool RunWatch::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::UpdateRequest)
        repaintAsked_ = true;
    return false;
}

void RunWatch::pass()
{
    ++passes_;
    // What the loop queued before this pass (its repaint request among it) goes through first. This pass is
    // itself a posted event: an event loop run from here would not deliver the others.
    QCoreApplication::sendPostedEvents();
    if (repaintAsked_) {
        repaintAsked_ = false;
        ++compared_;
        std::vector<QImage> shown;
        QString difference;
        for (QWidget* w : windows_) {
            const Comparison c = Compare(w);
            shown.push_back(c.shown);
            if (!c.difference.isEmpty())
                difference += (difference.isEmpty() ? QString() : QStringLiteral("; ")) + w->objectName() +
                              QStringLiteral(": ") + c.difference;
        }
        if (!difference.isEmpty()) {
            lastDifference_ = difference;
        } else if (shown != lastAgreed_) {
            lastAgreed_ = shown;
            ++agreed_;
        }
    }
    if (agreed_ >= kWanted || passes_ >= kMaxPasses || compared_ >= kMaxCompared) {
        stop_();
        return;
    }
    QTimer::singleShot(0, this, [this] { pass(); });
}

QString RunWatch::report() const
{
    return QStringLiteral("%1 passes of the loop's event pump, %2 with a repaint asked for, %3 showing the run "
                          "as the windows render it; last difference: %4")
        .arg(passes_)
        .arg(compared_)
        .arg(agreed_)
        .arg(lastDifference_.isEmpty() ? QStringLiteral("none") : lastDifference_);
}
