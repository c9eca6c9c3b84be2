// Steps per second of the sky simulator run from its window, with its four pictures drawn and its boxes
// shown (the loop lets events through and shows the boxes at most every 20 ms), for "Dox0+" and, when the
// program folder's DE405 files are there, "JPL2"; the default step of 0,0005 day from 29.4 March 2006.
// Off screen with QT_QPA_PLATFORM=offscreen; on a screen (or under xvfb-run) the window is shown and
// repainted. The program folder is ORVANE_PROGRAM_DIR (or the first argument). Also prints the time a year
// of default steps (730 500) would take.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/workbench.h"
#include "core/main_state.h"
#include "earth_rotation/Form16.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    if (argc > 1)
        setProgramFolder(QString::fromLocal8Bit(argv[1]));
    else if (env && *env)
        setProgramFolder(QString::fromLocal8Bit(env));
    setMsgAnswerer([](const QString& text, const QString&, MsgButtons) {
        std::printf("  message: %s\n", text.toUtf8().constData());
        return MsgAnswer::OK;
    });
    startWorkbench();
    Form16& f = forms.show<Form16>();
    std::printf("sky simulator window, pictures and boxes, platform %s\n",
                QGuiApplication::platformName().toUtf8().constData());
    const bool jpl = QFile::exists(ProgramPath(QStringLiteral("JPL/ascp2000.405")));
    struct Run {
        int theory;
        const char* name;
    };
    for (const Run& r : {Run{4, "Dox0+"}, Run{3, "JPL2"}}) {
        if (r.theory == 3 && !jpl) {
            std::printf("  JPL2: no DE405 files in the program folder\n");
            continue;
        }
        f.Option9[r.theory]->click();
        const int64_t steps = 20000;
        auto pump = f.loop.hooks.pumpEvents;
        f.loop.hooks.pumpEvents = [&f, pump, steps] {
            const bool open = pump();
            if (f.loop.clock.steps >= steps) Main.kodStop = 1;
            return open;
        };
        const auto t0 = std::chrono::steady_clock::now();
        f.Command[1]->click();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        f.loop.hooks.pumpEvents = pump;
        const double rate = static_cast<double>(f.loop.clock.steps) / s;
        std::printf("  %-6s %.0f steps/s, a year of default steps in %.0f s\n", r.name, rate, 730500 / rate);
    }
    forms.unload<Form16>();
    return 0;
}
