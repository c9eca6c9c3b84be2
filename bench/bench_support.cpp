/*
 * Lets a benchmark run the program's own start unattended: platform first, then the QApplication,
 * the message answerer and the workspace, and the workbench last.
 */
#include "bench/bench_support.h"

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/msgbox.h"
#include "platform/workspace.h"

#include <QTemporaryDir>
#include <QtGlobal>

namespace {
int answered = 0;
}  // namespace

void UseOffscreenPlatform(bool keepChosen)
{
    if (!keepChosen || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString BenchWorkspace()
{
    static QTemporaryDir dir;
    // Laid out on the first call only; later calls return the same folder, even when a failure was
    // printed.
    static const QString path = [] {
        const QString failure = PrepareWorkspace(dir.path(), QStringLiteral(ORVANE_BUILD_SHARED_DIR));
        if (!failure.isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(failure));
        return dir.path();
    }();
    return path;
}

void AnswerMessagesWithOk(std::FILE* out)
{
    setMsgAnswerer([out](const QString& text, const QString&, MsgButtons) {
        ++answered;
        std::fprintf(out, "message: %s\n", qPrintable(text));
        return MsgAnswer::OK;
    });
}

int AnsweredMessages() { return answered; }

void StartBenchWorkbench()
{
    // Cleared before the start, since the startup window's load fills this shared state.
    Main = {};
    Stat = {};
    startWorkbench();
}
