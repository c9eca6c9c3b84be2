#include "bench/bench_support.h"

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

namespace {
int answered = 0;
}  // namespace

void UseOffscreenPlatform(bool keepChosen)
{
    if (!keepChosen || qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString BuiltProgramFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../app")).absolutePath();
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
    Main = {};
    Stat = {};
    startWorkbench();
}
