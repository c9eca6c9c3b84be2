#include "app/workbench.h"

#include "platform/msgbox.h"

#include <clocale>

void startWorkbench()
{
    // QApplication switched the C library to the user's locale; files are parsed in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    // The core reports its failures in message boxes.
    installCoreMessages();
}
