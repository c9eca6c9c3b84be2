/*
 * A command line that AnswerCommandLine settles ends the process before a QApplication is made.
 */
#include <QApplication>

#include "app/workbench.h"
#include "platform/command_line.h"

#include <iostream>

int main(int argc, char* argv[])
{
    if (const std::optional<int> done = AnswerCommandLine(argc, argv, std::cout, std::cerr))
        return *done;
    QApplication app(argc, argv);
    startWorkbench();
    return app.exec();
}
