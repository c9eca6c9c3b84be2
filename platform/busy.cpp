/*
 * The constructor pushes the busy cursor on Qt's override stack and the destructor pops it, so
 * nested waits must end in reverse order.
 */
#include "platform/busy.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

BusyWait::BusyWait(QLabel* line, const QString& what) : line_(line)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (line_) {
        lineText_ = line_->text();
        line_->setText(what);
        line_->repaint();
    }
}

BusyWait::~BusyWait()
{
    if (line_) {
        line_->setText(lineText_);
        line_->repaint();
    }
    QApplication::restoreOverrideCursor();
}
