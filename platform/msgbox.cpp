/*
 * Shows messages through one function: the std::string form of MsgBox, the handler given to the
 * core and both ReadWhole forms all end in the QString form. That one asks the installed answerer
 * first and opens a QMessageBox only when there is none. One installed function therefore stands
 * in for every box raised here.
 */
#include "platform/msgbox.h"

#include "core/messages.h"
#include "platform/forms.h"
#include "platform/numbers.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Built at the first call, so it exists whichever global initialiser asks for it first.
MsgAnswerer& answerer()
{
    static MsgAnswerer a;
    return a;
}
}  // namespace

MsgAnswerer setMsgAnswerer(MsgAnswerer a)
{
    MsgAnswerer before = std::move(answerer());
    answerer() = std::move(a);
    return before;
}

MsgAnswer MsgBox(const QString& text, const QString& title, MsgButtons buttons)
{
    if (answerer())
        return answerer()(text, title, buttons);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == MsgButtons::YesNo) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    int result = 0;
    {
        // A box shown during a wait (platform/busy.h) answers to the usual cursor.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        // Override cursors form a stack: waiting is read once, before the push, so the pop below
        // removes just the arrow and the earlier cursor returns.
        if (waiting)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Lives to the end of this block, so the hold on window deletion outlasts exec() and the
        // cursor's return.
        NestedLoopGuard guard;
        result = box.exec();
        if (waiting)
            QApplication::restoreOverrideCursor();
    }
    // Any result but Yes counts as No.
    if (buttons == MsgButtons::YesNo)
        return result == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    return MsgAnswer::OK;
}

MsgAnswer MsgBox(const std::string& text, const std::string& title, MsgButtons buttons)
{
    return MsgBox(QString::fromStdString(text), QString::fromStdString(title), buttons);
}

void installCoreMessages()
{
    CoreMsgHandler = [](const std::string& text, const std::string& title) { MsgBox(text, title); };
}

bool ReadWhole(const QString& text, int32_t& value, const WholeBox& box, const QString& title)
{
    if (box.read(text, value))
        return true;
    MsgBox(box.refusal(text), title);
    return false;
}

bool ReadWhole(const QString& text, int16_t& value, const WholeBox& box, const QString& title)
{
    if (box.read(text, value))
        return true;
    MsgBox(box.refusal(text), title);
    return false;
}
