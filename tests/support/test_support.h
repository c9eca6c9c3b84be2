#pragma once
// Helpers shared by the window and platform tests (compiled into every Qt test program).

#include "platform/msgbox.h"
#include "platform/numbers.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <vector>

// Types text into a widget one character at a time, as key press and release events carrying the
// character (QTest::keyClicks aborts on Cyrillic). '\n' is sent as the Return key.
void typeText(QWidget* widget, const QString& text);

// The child of `parent` with this objectName (controls of an indexed group are named "Text1(3)"), or
// nullptr with a warning naming what is missing.
template <typename T = QWidget>
T* findByName(QObject* parent, const QString& name)
{
    T* child = parent ? parent->findChild<T*>(name) : nullptr;
    if (!child)
        qWarning("findByName: no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return child;
}

class PictureBox;

// What the texts that a picture printed while it kept its record (PictureBox::keepRecord) show badly, one
// line per fault: a text that does not lie whole inside the picture, two texts over each other. Positions
// are taken in the picture's current scale.
QStringList PictureTextFaults(const PictureBox* picture);

// Pixels that showed another colour in `before` and show `back` in `after`, leaving out those about the
// texts the picture printed while it kept its record (a text stands on the back colour, PictureBox::Print).
int ErasedOutsideTexts(const PictureBox* picture, const QImage& before, const QImage& after, const QColor& back);

// Answers every MsgBox while it lives and records what was asked. The answers are taken from `answers`
// in order; when it is empty, OK boxes get OK and Yes/No boxes get `defaultYesNo`.
class MsgRecorder {
public:
    struct Message {
        QString text;
        QString title;
        MsgButtons buttons;
    };
    MsgRecorder();
    ~MsgRecorder();
    MsgRecorder(const MsgRecorder&) = delete;
    MsgRecorder& operator=(const MsgRecorder&) = delete;

    std::vector<Message> messages;
    std::deque<MsgAnswer> answers;
    // Each message as "text | title".
    QStringList texts() const;
    MsgAnswer defaultYesNo = MsgAnswer::Yes;

private:
    MsgAnswerer previous_;
};

// A copy of the program's shipped folder tree (data/), with the DE405 files of the build's app/JPL linked
// into its JPL as in a laid-out workspace, in a temporary folder that ProgramFolder() points at while this
// object lives.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    bool isValid() const { return valid_; }

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

// Runs one of the tests' workbook scripts (`script`: a path below tests/) with the office's Python against
// the running office on `pipe`, as  python3 -I SCRIPT PIPE ARGS...; true when it ends with 0 within `ms`.
bool RunOfficeScript(const QString& script, const QString& pipe, const QStringList& args, int ms = 120000);
// Whether a process is gone (a zombie counts as gone: it runs nothing); and the wait for a process to end,
// as long as the spreadsheet layer gives one of its processes to end (SpreadsheetSettings::endMs): false
// when it still runs then.
bool ProcessGone(qint64 pid);
bool ProcessEnds(qint64 pid);
// The historical tables' test workbooks (earth_rotation/make_ancient_tables.py: all seven, or those named as
// NAME[:SHEETS]) made in `folder` through an office started for them.
bool MakeAncientTables(const QString& folder, const QStringList& names = {});

// The records of a run file below the program folder: its lines (CP1251, CR LF) after the first `header`
// lines, without empty lines; empty when the file cannot be read.
QStringList FileRecords(const QString& relative, int header = 5);

// Every Qt test program stops with a fatal message as soon as a number that is not finite is written into a
// box or passed to the number-to-text path (ReportNonFinite, platform/numbers.h). While a
// NonFiniteRecorder lives, the reports are recorded instead (for tests of the refusal itself).
class NonFiniteRecorder {
public:
    NonFiniteRecorder();
    ~NonFiniteRecorder();
    NonFiniteRecorder(const NonFiniteRecorder&) = delete;
    NonFiniteRecorder& operator=(const NonFiniteRecorder&) = delete;

    std::vector<QString> reports;

private:
    NonFiniteHandler previous_;
};
