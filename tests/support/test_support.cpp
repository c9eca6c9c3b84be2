/*
 * Sends key events to widgets, swaps the program's message-box and non-finite handlers for
 * recording ones, and lays out throwaway program folders. Both recorders install a handler that
 * captures the object and keep the one it displaced, which the destructor puts back; nested
 * recorders of one kind must therefore end in reverse order. Folders come in two stages: a
 * pristine tree built on first use, then a copy of it for each TempProgramFolder. The other
 * functions measure a picture's recorded texts, read run files, run office scripts and watch
 * processes.
 */
#include "tests/support/test_support.h"
#include "core/de405.h"

#include "platform/paths.h"
#include "platform/picture_box.h"
#include "platform/spreadsheet.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QThread>
#include <QProcess>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

void typeText(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    for (const QChar c : text) {
        // Qt's key codes for Latin letters are the upper-case character codes, so 'a' is sent as
        // key 0x41 (Qt::Key_A) while `chars` keeps the lower-case letter that is to be entered.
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
    // The value only gives the constant an initializer; the handler is set as a side effect of
    // static initialization.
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
        // A queued answer goes to whichever box comes next, whatever its buttons, so an OK box
        // that appears first uses up an answer meant for a later Yes/No box.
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

namespace {

#ifdef ORVANE_SOURCE_DATA_DIR
// The DE405 files that the build's set-up wrote (scripts/setup-jpl.sh <build>/app/JPL), linked into a
// program folder's JPL as a laid-out workspace holds them, with the record of their checksums that the set-up
// writes beside them (so that no start in a test's folder derives the files again to make one); none when
// the build has none.
bool LinkBuiltDe405(const std::filesystem::path& jpl)
{
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset, and the path compiled into the test is
    // used.
    const char* env = std::getenv("ORVANE_PROGRAM_DIR");
    const fs::path built = fs::path(env && *env ? env : ORVANE_PROGRAM_DIR) / "JPL";
    std::string missing, checksums = "; CRC-32 of the DE405 files as scripts/setup-jpl.sh wrote them\r\n";
    for (const char* f : {"header.405", "ascp1960.405", "ascp1980.405", "ascp2000.405", "ascp2020.405", "ascp2040.405"}) {
        std::error_code ec;
        // A missing file is collected, not treated as a failure, so that the warning below can
        // name them together.
        if (!fs::is_regular_file(built / f, ec)) {
            missing += std::string(" ") + f;
            continue;
        }
        // Made absolute because a relative link target would be resolved against the folder that
        // holds the link.
        const fs::path target = fs::absolute(built / f, ec);
        if (!ec)
            fs::create_symlink(target, jpl / f, ec);
        if (ec)
            return false;
        QFile file(QString::fromStdString(target.string()));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        uint32_t crc = 0;
        // Read in pieces of 1 MiB, each continuing from the CRC of the pieces before it, so no
        // file is held in memory whole.
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(1 << 20);
            crc = JplCrc32(std::string_view(chunk.constData(), std::size_t(chunk.size())), crc);
        }
        // Eight upper-case hex digits padded with zeros: a CRC of 0x1a2b is written as 00001A2B.
        checksums += std::string(f) + ' ' + QStringLiteral("%1").arg(crc, 8, 16, QChar(u'0')).toUpper().toStdString() + "\r\n";
    }
    // The record is made only when the whole set is present.
    if (missing.empty()) {
        // Linked as the files are, from a folder of its own: a test that lists the program folder's files
        // passes over the links.
        static QTemporaryDir recordDir;
        // The folder is static because the link to this record is copied into each test's folder
        // and must stay valid until the program ends.
        const QString record = recordDir.path() + u'/' + QLatin1String(JplChecksumsName);
        QFile out(record);
        if (!recordDir.isValid() || !out.open(QIODevice::WriteOnly) ||
            out.write(checksums.data(), qint64(checksums.size())) != qint64(checksums.size()))
            return false;
        // Closing flushes the buffered text before anything reads it through the link.
        out.close();
        std::error_code ec;
        fs::create_symlink(QFile::encodeName(record).toStdString(), jpl / JplChecksumsName, ec);
        if (ec)
            return false;
    }
    if (!missing.empty())
        qWarning("no%s in %s (bash scripts/setup-jpl.sh %s): every start of the program in a test's folder says so",
                 missing.c_str(), built.c_str(), built.c_str());
    return true;
}
#endif

// The shipped tree (without its build file) with the build's DE405 files, copied once per test program;
// every program folder of a test is then one plain recursive copy of it (the DE405 files as links). Neither
// copy syncs to the disk: the folders are thrown away.
const QString& PristineProgramFolder()
{
    static QTemporaryDir dir;
    // Evaluated once: a failure is remembered as an empty path, and each later TempProgramFolder
    // is then invalid too.
    static const QString path = [] {
#ifdef ORVANE_SOURCE_DATA_DIR
        namespace fs = std::filesystem;
        const fs::path source(ORVANE_SOURCE_DATA_DIR);
        std::error_code ec;
        if (!dir.isValid() || !fs::is_directory(source, ec))
            return QString();
        const fs::path to = QFile::encodeName(dir.path()).toStdString();
        for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
            if (e.path().filename() == "CMakeLists.txt")
                continue;
            fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive, ec);
            if (ec)
                return QString();
        }
        // `ec` still holds an error from opening the source folder, in which case the loop had
        // nothing to copy. The links come last because they go into the JPL folder of the copied
        // tree.
        return ec || !LinkBuiltDe405(to / "JPL") ? QString() : dir.path();
#else
        return QString();
#endif
    }();
    return path;
}

}  // namespace

TempProgramFolder::TempProgramFolder()
{
    namespace fs = std::filesystem;
    const QString& pristine = PristineProgramFolder();
    std::error_code ec;
    valid_ = dir_.isValid() && !pristine.isEmpty();
    // Without copy_symlinks the copy would follow the links and duplicate the contents of the
    // DE405 files for each test.
    if (valid_)
        fs::copy(QFile::encodeName(pristine).toStdString(), QFile::encodeName(dir_.path()).toStdString(),
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    valid_ = valid_ && !ec;
    // After a failed copy the program folder is left as it was; tests must check isValid() first.
    if (valid_)
        setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder()
{
    // Runs before dir_ is destroyed, so the program folder no longer points at the directory when
    // it is removed.
    setProgramFolder(QString());
}

QStringList PictureTextFaults(const PictureBox* picture)
{
    QStringList faults;
    const QFontMetricsF fm(picture->font());
    const QRectF whole(QPointF(0, 0), QSizeF(picture->image().size()));
    std::vector<std::pair<QString, QRectF>> texts;
    for (const PictureRecordItem& item : picture->record()) {
        if (item.kind != PictureRecordItem::Kind::Text || item.text.trimmed().isEmpty())
            continue;
        const QRectF box(picture->toPixel(item.x, item.y), QSizeF(fm.horizontalAdvance(item.text), fm.height()));
        if (!whole.contains(box))
            faults << QStringLiteral("«%1» at %2,%3 %4x%5 outside %6x%7")
                          .arg(item.text).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                          .arg(whole.width()).arg(whole.height());
        // Each text is compared only with those before it, so a pair is reported once. Boxes that
        // merely share an edge, such as 0 to 10 and 10 to 20, do not intersect.
        for (const auto& [other, otherBox] : texts)
            if (box.intersects(otherBox))
                faults << QStringLiteral("«%1» over «%2»").arg(item.text, other);
        texts.emplace_back(item.text, box);
    }
    return faults;
}

int ErasedOutsideTexts(const PictureBox* picture, const QImage& before, const QImage& after, const QColor& back)
{
    const QFontMetricsF fm(picture->font());
    QRegion texts;
    for (const PictureRecordItem& item : picture->record()) {
        if (item.kind != PictureRecordItem::Kind::Text)
            continue;
        const QStringList lines = item.text.split(u'\n');
        double width = 0;
        for (const QString& line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        const QRectF box(picture->toPixel(item.x, item.y), QSizeF(width, fm.height() * double(lines.size())));
        // Rounded outwards, then widened by 2 pixels for glyph parts beyond the measured box: 10.4
        // to 20.2 becomes 8 to 23.
        texts += box.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    int n = 0;
    // `after` is read at the coordinates of `before`, so both images must have the same size.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            n += before.pixelColor(x, y) != back && after.pixelColor(x, y) == back && !texts.contains(QPoint(x, y));
    return n;
}

QStringList FileRecords(const QString& relative, int header)
{
    QFile f(ProgramPath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty lines go before the header is counted: with header = 5 and one blank line among the
    // first six, the records start at the seventh line.
    return FromCp1251(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(header);
}

// The office's Python bridge can crash while a busy machine keeps the office slow: a script that crashed
// is run once more.
bool RunOfficeScript(const QString& script, const QString& pipe, const QStringList& args, int ms)
{
    const QString path = QStringLiteral(ORVANE_TESTS_SOURCE_DIR "/") + script;
    // Only a crash leads to the second attempt; a normal exit decides at once by its code. The
    // limit `ms` applies to each attempt separately.
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(spreadsheetSettings().python, QStringList{QStringLiteral("-I"), path, pipe} + args);
        if (!run.waitForFinished(ms))
            return false;
        if (run.exitStatus() == QProcess::NormalExit)
            return run.exitCode() == 0;
    }
    return false;
}

bool ProcessGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray s = stat.readAll();
    // The state letter follows the process name, which stands in parentheses and may itself
    // contain some, hence the last one: in "42 (a) b) Z" it is at index 8 and the state at 10.
    const qsizetype close = s.lastIndexOf(')');
    // An empty read gives close = -1 and counts as still running, so ProcessEnds simply asks
    // again.
    return close > 0 && s.mid(close + 2, 1) == "Z";
}

bool ProcessEnds(qint64 pid)
{
    QDeadlineTimer deadline(spreadsheetSettings().endMs);
    while (!ProcessGone(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool MakeAncientTables(const QString& folder, const QStringList& names)
{
    // Must outlive the script, which talks to this office over the pipe; it is destroyed only
    // after the result is known.
    SpreadsheetApp office;
    return RunOfficeScript(QStringLiteral("earth_rotation/make_ancient_tables.py"), spreadsheetPipeName(),
                           QStringList{folder} + names);
}
