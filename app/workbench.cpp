#include "app/workbench.h"

#include "core/de405.h"
#include "initial_data/Form1.h"
#include "platform/forms.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/workspace.h"

#include <QFile>

#include <clocale>
#include <filesystem>

void startWorkbench()
{
    // QApplication switched the C library to the user's locale; files are parsed in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    // The core reports its failures in message boxes.
    installCoreMessages();
    // A new workspace is laid out before anything reads it.
    const QString failure = LayOutWorkspace(ProgramFolder(), SharedFolder());
    if (!failure.isEmpty())
        MsgBox(failure, QStringLiteral("Orvane7"));
    // The DE405 files live in the program's folder JPL; the shared set-up script writes the converted ones.
    SetJplFolder(std::filesystem::path(QFile::encodeName(ProgramPath(QStringLiteral("JPL"))).toStdString()));
    SetJplSetUpScript(
        std::filesystem::path(QFile::encodeName(SharedFolder() + QStringLiteral("/scripts/setup-jpl.sh")).toStdString()));
    // The startup window: its load sets up the shared state and the default initial data.
    forms.show<Form1>();
}
