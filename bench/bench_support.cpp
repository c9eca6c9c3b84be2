#include "bench/bench_support.h"

#include "app/workbench.h"
#include "core/main_state.h"
#include "core/stat_state.h"
#include "platform/msgbox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <filesystem>
#include <system_error>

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
    namespace fs = std::filesystem;
    static QTemporaryDir dir;
    static const QString path = [] {
        const fs::path to = QFile::encodeName(dir.path()).toStdString();
        std::error_code ec;
        fs::copy(fs::path(ORVANE_BUILD_SHARED_DIR) / "data", to, fs::copy_options::recursive, ec);
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(ORVANE_PROGRAM_DIR) / "JPL", ec))
            if (!ec)
                fs::create_symlink(e.path(), to / "JPL" / e.path().filename(), ec);
        if (ec)
            std::fprintf(stderr, "cannot lay out a workspace from the build in %s: %s\n", qPrintable(dir.path()),
                         ec.message().c_str());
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
    Main = {};
    Stat = {};
    startWorkbench();
}
