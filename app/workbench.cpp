#include "app/workbench.h"

#include "core/de405.h"
#include "initial_data/Form1.h"
#include "observations/Form22.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/workspace.h"

#include <QFile>

#include <clocale>
#include <csignal>
#include <filesystem>

void startWorkbench()
{
    // QApplication switched the C library to the user's locale; files are parsed in the C locale.
    std::setlocale(LC_NUMERIC, "C");
#ifdef SIGXFSZ
    // A write beyond the limit on the size of files (ulimit -f) fails as a full disk does, and the save that
    // made it says so; the signal would end the program in the middle of the save.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The core reports its failures in message boxes.
    installCoreMessages();
    // The workspace is prepared (a new one laid out) and checked before anything reads it; what is wrong with
    // it is said once, in one message.
    const QString wrong = PrepareWorkspace(ProgramFolder(), SharedFolder());
    if (!wrong.isEmpty()) {
        qWarning("Orvane: %s", qPrintable(wrong));
        MsgBox(wrong, QStringLiteral("Orvane7"));
    }
    // The DE405 files live in the program's folder JPL; the shared set-up script writes the converted ones.
    SetJplFolder(std::filesystem::path(QFile::encodeName(ProgramPath(QStringLiteral("JPL"))).toStdString()));
    SetJplSetUpScript(
        std::filesystem::path(QFile::encodeName(SharedFolder() + QStringLiteral("/scripts/setup-jpl.sh")).toStdString()));
    // A new program run: a fault of the perturbation file is told again at the first window that reads it.
    Form22::ForgetToldFault();
    // The startup window: its load sets up the shared state and the default initial data.
    forms.show<Form1>();
}
