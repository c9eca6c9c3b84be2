#include <QApplication>

#include "app/workbench.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    startWorkbench();
    return app.exec();
}
