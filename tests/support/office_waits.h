#pragma once
// What a window shows while it waits for the office, as the tests of the historical tables read it from a
// stand-in spreadsheet (inside its Open and SaveAndClose).

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QString>
#include <QStringList>

// "<operation> busy: <the wait line>" while the busy cursor shows, "<operation> not busy: ..." else.
inline QString WaitShown(const char* operation, const QLabel* line)
{
    const QCursor* c = QApplication::overrideCursor();
    return QString::fromLatin1(operation) + (c && c->shape() == Qt::WaitCursor ? " busy: " : " not busy: ") +
           line->text();
}

// What the windows show through choosing the table `first`, then `second` (`first` is saved before), then
// closing the window (`second` is saved).
inline QStringList TableChoiceWaits(const QString& first, const QString& second)
{
    const QString opening = QStringLiteral(" (первый запуск офиса занимает несколько секунд)...");
    return {QStringLiteral("open busy: Открывается таблица ") + first + opening,
            QStringLiteral("save busy: Сохраняется таблица ") + first + QStringLiteral("..."),
            QStringLiteral("open busy: Открывается таблица ") + second + opening,
            QStringLiteral("save busy: Сохраняется таблица ") + second + QStringLiteral("...")};
}
