#include "tests/support/test_support.h"

#include "platform/paths.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>

void typeText(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    for (const QChar c : text) {
        int key = c.toUpper().unicode();
        QString chars(c);
        if (c == u'\n') {
            key = Qt::Key_Return;
            chars = QStringLiteral("\r");
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, chars);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, chars);
        QApplication::sendEvent(widget, &release);
    }
}

namespace {
// Installed before main: a number that is not finite stops the test at the place that wrote it.
[[maybe_unused]] const bool nonFiniteIsFatal = [] {
    SetNonFiniteHandler([](const QString& where) {
        qFatal("a number that is not finite reached the number-to-text path or a box: %s", qPrintable(where));
    });
    return true;
}();
}  // namespace

NonFiniteRecorder::NonFiniteRecorder()
{
    previous_ = SetNonFiniteHandler([this](const QString& where) { reports.push_back(where); });
}

NonFiniteRecorder::~NonFiniteRecorder()
{
    SetNonFiniteHandler(std::move(previous_));
}

MsgRecorder::MsgRecorder()
{
    previous_ = setMsgAnswerer([this](const QString& text, const QString& title, MsgButtons buttons) {
        messages.push_back({text, title, buttons});
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == MsgButtons::YesNo ? defaultYesNo : MsgAnswer::OK;
    });
}

QStringList MsgRecorder::texts() const
{
    QStringList l;
    for (const Message& m : messages)
        l << m.text + QStringLiteral(" | ") + m.title;
    return l;
}

MsgRecorder::~MsgRecorder()
{
    setMsgAnswerer(std::move(previous_));
}

TempProgramFolder::TempProgramFolder()
{
#ifdef ORVANE_SOURCE_DATA_DIR
    const QDir source(QStringLiteral(ORVANE_SOURCE_DATA_DIR));
    valid_ = dir_.isValid() && source.exists();
    QDirIterator it(source.path(), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (valid_ && it.hasNext()) {
        const QString from = it.next();
        const QString rel = source.relativeFilePath(from);
        if (rel == u"CMakeLists.txt")
            continue;
        const QString to = dir_.filePath(rel);
        if (it.fileInfo().isDir())
            valid_ = QDir().mkpath(to);
        else
            valid_ = QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to);
    }
#endif
    if (valid_)
        setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    setProgramFolder(QString());
}
