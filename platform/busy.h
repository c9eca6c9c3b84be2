#pragma once
// A wait that shows it is waiting. A call that blocks the program for more than about half a second
// outside a run loop (the office starting for a historical table) is made while a BusyWait lives: the
// program shows the busy cursor, and where the waiting window has a place for it, a line of that window
// says what it waits for. Both go when the wait ends; the line gets back its text.
//
//   {
//       const BusyWait wait(LabelWait, QStringLiteral("Открывается таблица Wing..."));
//       tables->Open(path, sheets);   // may take seconds; a failure is shown after the wait
//   }
//
// `line` is nullptr where the window has no room for it. The cursor and the line are on the screen before
// the call that blocks (the line is repainted at once; no events are processed, so nothing else runs in
// the wait). Waits may nest; the cursor goes with the last one. A message box shown during a wait has the
// usual cursor (platform/msgbox.h).

#include <QPointer>
#include <QString>

class QLabel;

class BusyWait {
public:
    BusyWait(QLabel* line, const QString& what);
    ~BusyWait();
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    QPointer<QLabel> line_;
    QString lineText_;  // the line's text before the wait
};
