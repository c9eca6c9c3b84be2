/*
 * Runs an office program behind a helper process and lets callers read and write workbook cells
 * through small handles. A single Office object owns the helper, the office's pid, the open
 * documents and the temporary folder; the handles hold a document number plus the office
 * generation they came from. A cell or file operation checks its arguments, turns them into one
 * tab-separated line, sends it through Office::call and blocks until one line comes back. Errors
 * about a single request leave the office running, while a broken exchange ends it, and the
 * generation count then makes the older handles fail. Shutdown closes documents, then processes,
 * then the folder.
 */
#include "platform/spreadsheet.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QThread>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// The helper script lives in the platform library's resources.
static void initSpreadsheetResources()
{
    // Q_INIT_RESOURCE must be used outside any namespace, which is why this wrapper stands alone
    // at global scope. It registers the resources even when the library is linked statically.
    Q_INIT_RESOURCE(spreadsheet);
}

namespace {

// Limit of 4194304 bytes on buffered output that has no line end yet. Without it, a helper that
// keeps writing without a newline could fill memory until the deadline.
constexpr int kMaxLine = 4 * 1024 * 1024;
// Used both to name new run folders and to find old ones, so a changed prefix leaves folders with
// the former one unswept.
const QString kRunPrefix = QStringLiteral("orvane-sheet-");

// Makes text fit into one field of one line: a raw tab would split the field and a raw newline
// would end the request. Going byte by byte is sound because UTF-8 never uses these ASCII values
// inside a multi-byte character.
QByteArray escape(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// Reverses escape(). The character after a backslash is consumed together with it, so two
// backslashes followed by t give one backslash and a t, not a tab. A backslash before any other
// character is dropped, and one at the very end is kept.
QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            c = field[++i];
            c = c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
        out += c;
    }
    return QString::fromUtf8(out);
}

// to_chars writes the shortest text that reads back as the same double and ignores the locale, so
// the decimal sign is a point everywhere. That text fits easily into 64 bytes.
QByteArray numberText(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QByteArray(buf, r.ptr - buf);
}

// The whole text must be used up: "1.5" passes, while "1.5x", " 1.5" and empty text are refused.
// Like to_chars, this does not depend on the locale.
bool parseNumber(const QByteArray& text, double& v)
{
    const char* end = text.constData() + text.size();
    auto r = std::from_chars(text.constData(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// Same rule as parseNumber; a value beyond the range of int is refused rather than wrapped.
bool parseInt(const QByteArray& text, int& v)
{
    const char* end = text.constData() + text.size();
    auto r = std::from_chars(text.constData(), end, v);
    return r.ec == std::errc() && r.ptr == end;
}

// "A1", "$AB$12": column (0-based) and row (0-based). Columns to XFD, rows to 1048576.
bool parseA1(const QString& a1, int& col, int& row)
{
    qsizetype i = 0;
    const qsizetype n = a1.size();
    if (i < n && a1[i] == u'$')
        ++i;
    int c = 0;
    int letters = 0;
    // The loop takes a fourth letter if there is one, so that the check below can refuse it, and
    // then stops, which keeps c far from overflowing.
    while (i < n && letters <= 3) {
        const char16_t ch = a1[i].unicode();
        int d;
        if (ch >= u'A' && ch <= u'Z')
            d = ch - u'A' + 1;
        else if (ch >= u'a' && ch <= u'z')
            d = ch - u'a' + 1;
        else
            break;
        // Base 26 with digits 1 to 26: "AB" gives 1 * 26 + 2 = 28, hence column 27 counted from 0,
        // and "XFD" gives 16384, the last column allowed.
        c = c * 26 + d;
        ++letters;
        ++i;
    }
    if (letters == 0 || letters > 3 || c > 16384)
        return false;
    if (i < n && a1[i] == u'$')
        ++i;
    // The first digit must be 1 to 9, which refuses row 0, leading zeros and an address without a
    // row.
    if (i >= n || a1[i] < u'1' || a1[i] > u'9')
        return false;
    long r = 0;
    while (i < n && a1[i] >= u'0' && a1[i] <= u'9') {
        r = r * 10 + (a1[i].unicode() - u'0');
        // Tested after each digit, so a long run of digits is refused before r can overflow.
        if (r > 1048576)
            return false;
        ++i;
    }
    // Trailing characters, such as the rest of "A1:B2", make the address invalid; col and row are
    // set only after this last check.
    if (i != n)
        return false;
    col = c - 1;
    row = int(r) - 1;
    return true;
}

// Whether a process runs (a zombie, ended but not yet reaped by its parent, does not).
bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    // The name in parentheses may itself contain spaces and parentheses, so the search goes from
    // the end. The state letter stands two places after the last parenthesis.
    const qsizetype close = s.lastIndexOf(')');
    return close > 0 && s.mid(close + 2, 1) != "Z";
}

// A run's temporary folder is named after its process; a folder whose process is gone is swept.
void sweepDeadRuns()
{
    QDir tmp(QDir::tempPath());
    const auto entries = tmp.entryInfoList({kRunPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : entries) {
        // The temporary directory is shared, so links and folders of other users are left alone.
        if (fi.isSymLink() || fi.ownerId() != ::getuid())
            continue;
        // The pid is the part up to the next dash: "orvane-sheet-4711-0a3f9c21" yields 4711. A
        // name without a positive number there is skipped.
        const QString rest = fi.fileName().mid(kRunPrefix.size());
        bool ok = false;
        const qint64 pid = rest.section(u'-', 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        // Only ESRCH proves that the process is gone. A failure with EPERM means that it exists
        // under another user, and its folder stays.
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
            QDir(fi.absoluteFilePath()).removeRecursively();
    }
}

// SIGTERM and SIGINT end the event loop, so that the end of the program closes the office. The handler
// resets itself: a second signal ends the program at once.
int gSignalPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions. It therefore writes one byte, and
// the notifier on the other end of the socket pair does the rest in the event loop.
void onEndSignal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(gSignalPipe[1], &c, 1);
}

void installEndHooks()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Shutdown is hooked twice: aboutToQuit covers the end of the event loop, the post routine the
    // destruction of an application whose loop never ran. A second run finds neither helper nor
    // folder and does nothing.
    QObject::connect(app, &QCoreApplication::aboutToQuit, [] { spreadsheetShutdown(); });
    qAddPostRoutine([] { spreadsheetShutdown(); });
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(gSignalPipe[0], &c, 1);
        QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action after the first signal; SA_RESTART lets interrupted
    // system calls that support it go on.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

// The one office of the run and its helper.
class Office {
public:
    static Office& instance()
    {
        static Office* office = new Office;  // lives to the end, after every handle
        return *office;
    }

    // Rises at each start and at each end of an office. The first office is 1, its loss makes the
    // count 2 and its successor is 3, so a handle stamped 1 can never match again, even if the new
    // office reuses its document number.
    uint64_t generation() const { return generation_; }
    bool alive(uint64_t generation) const { return helper_ && generation == generation_; }
    bool holds(int doc, uint64_t generation) const { return alive(generation) && docs_.count(doc) != 0; }

    void ensureStarted()
    {
        // The timeout of 0 polls the helper without waiting. The office is known only by its pid,
        // so it is looked up in /proc.
        if (helper_) {
            // An office or helper that ended since the last call is replaced now.
            if (!helper_->waitForFinished(0) && processRuns(officePid_))
                return;
            abandon();
        }
        // A QProcess belongs to the thread that creates it, and the parent-death signal set below
        // is tied to that thread as well.
        if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
            throw SpreadsheetError("the spreadsheet is used from the program's main thread only");
        const SpreadsheetSettings& s = spreadsheetSettings();
        prepareRunFolder();
        QString script = s.helperScript;
        if (script.isEmpty()) {
            script = runFolder_ + QStringLiteral("/spreadsheet_helper.py");
            // QFile::copy does not overwrite, and the folder outlives a lost office, so a restart
            // uses the script that is already there.
            if (!QFileInfo::exists(script)) {
                initSpreadsheetResources();
                if (!QFile::copy(QStringLiteral(":/platform/spreadsheet_helper.py"), script))
                    throw SpreadsheetError("cannot write the helper into " + runFolder_.toStdString());
            }
        }
        // Counting the starts gives each office its own profile path (profile1, profile2), so a
        // replacement does not meet what a killed one left behind.
        const QString profile = runFolder_ + QStringLiteral("/profile%1").arg(++starts_);
        pipe_ = QStringLiteral("orvane-%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        auto helper = std::make_unique<QProcess>();
        helper->setProgram(s.python);
        // Python's -I keeps environment variables and the user's own packages out. The last
        // argument is in whole seconds, one less than the limit here: 60000 ms gives 59, and 500
        // ms still gives 1.
        helper->setArguments({QStringLiteral("-I"), script, s.office, profile, pipe_,
                              QString::number(std::max(1, s.startMs / 1000 - 1))});
        // Only standard error is passed through; standard output stays captured because it carries
        // the answers.
        helper->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const pid_t parent = ::getpid();
        helper->setChildProcessModifier([parent] {
            // The helper ends with the program, and ends its office in turn.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // Runs in the child between fork and exec. If the parent died before prctl took
            // effect, no signal would ever come, so a changed parent pid ends the child here.
            if (::getppid() != parent)
                ::_exit(1);
        });
        helper->start();
        if (!helper->waitForStarted(s.startMs))
            throw SpreadsheetError("cannot start the spreadsheet helper " + s.python.toStdString() + ": " +
                                   helper->errorString().toStdString());
        // Must be set before the first readLine(), which reads from helper_ and, through fail(),
        // ends it when no usable answer comes.
        helper_ = std::move(helper);
        ++generation_;
        QDeadlineTimer deadline(s.startMs);
        const QByteArray line = readLine(deadline, "start the office");
        const QList<QByteArray> f = line.split('\t');
        int pid = 0;
        // The first line reports the office's pid: "ready", a tab and 4711 sets officePid_ to
        // 4711.
        if (f.size() == 2 && f[0] == "ready" && parseInt(f[1], pid) && pid > 0) {
            officePid_ = pid;
            return;
        }
        if (f.size() >= 2 && f[0] == "err")
            fail("the office cannot be started: " + unescape(f[1]).toStdString());
        fail("the spreadsheet helper gave no sensible answer at start");
    }

    // Sends one request and returns the fields of its "ok" answer. An "err" answer throws its reason;
    // a helper that dies, falls silent or answers nonsense is ended with its office, and the call fails.
    QList<QByteArray> call(const QByteArray& request, int ms, const char* what)
    {
        if (!helper_)
            throw SpreadsheetError(std::string("no office runs to ") + what);
        QDeadlineTimer deadline(ms);
        helper_->write(request + '\n');
        // A helper that has ended or a limit that has passed only leaves the loop; readLine()
        // below then raises the matching error.
        while (helper_->bytesToWrite() > 0) {
            if (helper_->state() != QProcess::Running || deadline.hasExpired())
                break;
            helper_->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
        }
        const QByteArray line = readLine(deadline, what);
        // Splitting gives at least one field, even for an empty line, so f[0] exists.
        QList<QByteArray> f = line.split('\t');
        if (f[0] == "ok") {
            f.removeFirst();
            return f;
        }
        // The helper answered in order, so only this request fails and the office with its
        // documents stays usable. A "lost" answer, in contrast, ends the office.
        if (f[0] == "err" && f.size() == 2)
            throw SpreadsheetError(unescape(f[1]).toStdString());
        if (f[0] == "lost" && f.size() == 2)
            fail(unescape(f[1]).toStdString());
        fail(std::string("the spreadsheet helper gave no sensible answer to ") + what);
    }

    // Ends the helper and its office at once; every handle of this office fails from now on.
    void abandon()
    {
        if (helper_) {
            helper_->kill();
            helper_->waitForFinished(2000);
            helper_.reset();
        }
        // Needs the pid and pipe name of the office being ended, so it has to run before a new
        // start overwrites them.
        killOffice();
        docs_.clear();
        ++generation_;
    }

    // Ends the whole office, not just the call: requests and answers are matched by order alone,
    // so a late answer would otherwise be taken for the reply to the next request. After this
    // helper_ is null and docs_ is empty.
    [[noreturn]] void fail(const std::string& reason)
    {
        abandon();
        throw SpreadsheetError(reason);
    }

    void closeUnsaved(int doc)
    {
        // The document is dropped from the list before the request goes out, so it counts as
        // closed whatever the answer, and a repeated close does nothing.
        if (docs_.erase(doc) == 0)
            return;
        try {
            call("close\t" + QByteArray::number(doc), spreadsheetSettings().cellMs, "close a workbook");
        } catch (const SpreadsheetError&) {
        }
    }

    void shutdown()
    {
        if (helper_) {
            const SpreadsheetSettings& s = spreadsheetSettings();
            QDeadlineTimer deadline(s.endMs);
            // helper_ is tested each time round because a failing call can abandon the office
            // inside the loop.
            while (!docs_.empty() && helper_ && !deadline.hasExpired()) {
                const int doc = docs_.begin()->first;
                // Erased before the call so that each pass shortens the list even when closing
                // fails.
                docs_.erase(docs_.begin());
                try {
                    call("close\t" + QByteArray::number(doc),
                         int(std::min<qint64>(s.cellMs, std::max<qint64>(1, deadline.remainingTime()))),
                         "close a workbook");
                } catch (const SpreadsheetError&) {
                }
            }
            if (helper_) {
                // Closing its input lets the helper read end-of-file and finish by itself; it is
                // killed only when the remaining time runs out.
                helper_->closeWriteChannel();
                if (!helper_->waitForFinished(int(std::max<qint64>(1, deadline.remainingTime()))))
                    helper_->kill();
                helper_->waitForFinished(2000);
                helper_.reset();
            }
            killOffice();
            docs_.clear();
            ++generation_;
        }
        // Removed after the processes have been ended, since the script and the office profiles
        // lie in it.
        if (!runFolder_.isEmpty()) {
            QDir(runFolder_).removeRecursively();
            runFolder_.clear();
        }
    }

    std::map<int, int> docs_;  // open documents and the application object that opened them
    qint64 officePid_ = 0;
    QString pipe_;
    // Kept when an office is lost and replaced; only shutdown() clears it.
    QString runFolder_;
    // Null while no office runs. Any call that can reach fail() may reset it, so test it again
    // afterwards.
    std::unique_ptr<QProcess> helper_;

private:
    void prepareRunFolder()
    {
        // Usually the folder exists from an earlier start; it is made anew if something removed it
        // in the meantime.
        if (!runFolder_.isEmpty() && QFileInfo(runFolder_).isDir())
            return;
        if (!hooksInstalled_) {
            hooksInstalled_ = true;
            installEndHooks();
        }
        sweepDeadRuns();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString dir = QDir::tempPath() + u'/' + kRunPrefix +
                                QStringLiteral("%1-%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            // mkdir fails if the name is already taken, so success means that the folder is new
            // and belongs to this run. Each further attempt draws another random number; mode 0700
            // keeps other users out.
            if (::mkdir(QFile::encodeName(dir).constData(), 0700) == 0) {
                runFolder_ = dir;
                return;
            }
        }
        throw SpreadsheetError("cannot make a temporary folder in " + QDir::tempPath().toStdString());
    }

    QByteArray readLine(const QDeadlineTimer& deadline, const char* what)
    {
        for (;;) {
            // Looked at before the checks below, so an answer that has already arrived counts even
            // if the helper has since ended or the time is up.
            if (helper_->canReadLine()) {
                QByteArray line = helper_->readLine();
                line.chop(1);
                return line;
            }
            if (helper_->bytesAvailable() > kMaxLine)
                fail(std::string("the spreadsheet helper gave no sensible answer to ") + what);
            if (helper_->state() != QProcess::Running)
                fail(std::string("the spreadsheet helper ended while asked to ") + what);
            if (deadline.hasExpired())
                fail(std::string("no answer from the office within the time limit to ") + what);
            // Waits for data without running the event loop. A part of a line may arrive, so the
            // loop starts over and tests everything again.
            helper_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        }
    }

    // The office is killed by its pid only while its command line still names this run's pipe.
    void killOffice()
    {
        if (officePid_ > 0) {
            // The system may have given the pid to another process by now. The pipe name contains
            // this program's pid and a random number, so finding it in the command line tells the
            // office apart from such a process.
            QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(officePid_));
            if (cmd.open(QIODevice::ReadOnly) && cmd.readAll().contains(pipe_.toUtf8()))
                ::kill(pid_t(officePid_), SIGKILL);
        }
        officePid_ = 0;
    }

    uint64_t generation_ = 0;
    int starts_ = 0;
    bool hooksInstalled_ = false;
};

// Numbers the application objects from 1 without reuse, so that releasing one closes only the
// documents it opened.
int nextAppId()
{
    static int id = 0;
    return ++id;
}

}  // namespace

SpreadsheetError::SpreadsheetError(const std::string& reason) : std::runtime_error(reason)
{
    // Written on construction, so reasons that callers catch and drop, as closeUnsaved() does,
    // still appear on standard error.
    std::fprintf(stderr, "spreadsheet: %s\n", reason.c_str());
}

// ---- Worksheet ----

namespace {
// Document 0 marks a handle that is unbound, moved from or closed. For other numbers both the
// office generation and the list of open documents must agree.
void checkOpen(int doc, uint64_t office)
{
    if (doc == 0 || !Office::instance().holds(doc, office))
        throw SpreadsheetError("the workbook is closed");
}

// Builds the common start of a cell request. Cell AB12 on sheet 1 of document 3 gives the fields
// 3, 1, 27 and 11 after the verb: column and row count from 0, the sheet from 1.
QByteArray cellRequest(const char* verb, int doc, int sheet, const QString& a1)
{
    int col = 0, row = 0;
    if (!parseA1(a1, col, row))
        throw SpreadsheetError("not a cell address: \"" + a1.toStdString() + "\"");
    return QByteArray(verb) + '\t' + QByteArray::number(doc) + '\t' + QByteArray::number(sheet) + '\t' +
           QByteArray::number(col) + '\t' + QByteArray::number(row);
}
}  // namespace

void Worksheet::setValue(const QString& a1, int32_t value) const
{
    // A double holds every int32_t exactly, so nothing is lost on the way.
    setValue(a1, double(value));
}

void Worksheet::setValue(const QString& a1, double value) const
{
    const QByteArray request = cellRequest("set", doc_, sheet_, a1);
    // Address, value and handle are checked before anything is sent, so a refused call leaves the
    // office untouched. Infinities and NaN stop here.
    if (!std::isfinite(value))
        throw SpreadsheetError("a cell cannot hold " + numberText(value).toStdString());
    checkOpen(doc_, office_);
    Office::instance().call(request + '\t' + numberText(value), spreadsheetSettings().cellMs, "write a cell");
}

CellValue Worksheet::value(const QString& a1) const
{
    const QByteArray request = cellRequest("get", doc_, sheet_, a1);
    checkOpen(doc_, office_);
    Office& office = Office::instance();
    const QList<QByteArray> f = office.call(request, spreadsheetSettings().cellMs, "read a cell");
    CellValue v;
    // The first field names the kind: n with a number, s with text, e alone for an empty cell, x
    // with an error code and its text. An answer that fits none of these ends the office.
    if (f.size() == 2 && f[0] == "n" && parseNumber(f[1], v.number)) {
        v.kind = CellValue::Kind::Number;
        return v;
    }
    if (f.size() == 2 && f[0] == "s") {
        v.kind = CellValue::Kind::Text;
        v.text = unescape(f[1]);
        return v;
    }
    if (f.size() == 1 && f[0] == "e")
        return v;
    if (f.size() == 3 && f[0] == "x" && parseInt(f[1], v.errorCode)) {
        v.kind = CellValue::Kind::Error;
        v.text = unescape(f[2]);
        return v;
    }
    office.fail("the spreadsheet helper gave no sensible answer to read a cell");
}

// ---- Workbook ----

Workbook::Workbook(Workbook&& other) noexcept
    : doc_(std::exchange(other.doc_, 0)), sheets_(std::exchange(other.sheets_, 0)), office_(other.office_),
      path_(std::move(other.path_))
{
}

Workbook& Workbook::operator=(Workbook&& other) noexcept
{
    if (this != &other) {
        // The document held so far is closed unsaved first; overwriting the handle alone would
        // leave it open in the office with no workbook to close it.
        release();
        doc_ = std::exchange(other.doc_, 0);
        sheets_ = std::exchange(other.sheets_, 0);
        office_ = other.office_;
        path_ = std::move(other.path_);
    }
    return *this;
}

Workbook::~Workbook()
{
    release();
}

bool Workbook::isOpen() const
{
    // A set doc_ is not enough: the office may have been lost, or the application object may have
    // closed the document.
    return doc_ != 0 && Office::instance().holds(doc_, office_);
}

Worksheet Workbook::worksheet(int i) const
{
    checkOpen(doc_, office_);
    if (i < 1 || i > sheets_)
        throw SpreadsheetError("no worksheet " + std::to_string(i) + " in " + path_.toStdString() + ", which has " +
                               std::to_string(sheets_));
    // The handle is three copied numbers and needs no request to the office. Copies stay valid
    // until the document is closed or its office ends.
    Worksheet s;
    s.doc_ = doc_;
    s.sheet_ = i;
    s.office_ = office_;
    return s;
}

void Workbook::saveAndClose()
{
    // Unbinds the workbook before any step that can throw, so it ends up closed on every path.
    // From here on, the local number must be used.
    const int doc = std::exchange(doc_, 0);
    checkOpen(doc, office_);
    Office& office = Office::instance();
    const QFileInfo target(path_);
    if (target.exists() && (!target.isWritable() || (!target.isFile() && !target.isDir()))) {
        // Renaming over it would bypass the file's own protection, or put a plain file in place of a device or a
        // pipe (a folder in its place fails at the rename, which says so).
        office.closeUnsaved(doc);
        throw SpreadsheetError(path_.toStdString() + " may not be written; it is closed unsaved");
    }
    // The temporary file lies in the same folder because rename() works only within one file
    // system. Until auto-remove is switched off at the end, each throw below deletes it again.
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) {
        office.closeUnsaved(doc);
        throw SpreadsheetError("cannot write into the folder of " + path_.toStdString() + ": " +
                               tmp.errorString().toStdString());
    }
    tmp.close();
    office.docs_.erase(doc);  // the helper closes it whatever happens to the save
    office.call("save\t" + QByteArray::number(doc) + '\t' + escape(tmp.fileName()), spreadsheetSettings().fileMs,
                "save a workbook");
    // The first save keeps the file as it was: the office writes the format in its own way.
    const QString orig = path_ + QStringLiteral(".orig");
    const QByteArray origName = QFile::encodeName(orig);
    const QByteArray pathName = QFile::encodeName(path_);
    // A hard link keeps the old contents without copying, because the later rename replaces the
    // name and not the data; the copy serves file systems without links. It must come before the
    // rename, and after the office has saved, so that a failed save creates no .orig file.
    if (target.exists() && !QFileInfo::exists(orig) && ::link(pathName.constData(), origName.constData()) != 0 &&
        !QFile::copy(path_, orig))
        throw SpreadsheetError("cannot keep " + path_.toStdString() + " as " + orig.toStdString() +
                               "; the workbook is left as it was");
    if (target.exists())
        QFile::setPermissions(tmp.fileName(), target.permissions());
    // rename() swaps the file in one step: other programs see either the old workbook or the
    // complete new one.
    if (::rename(QFile::encodeName(tmp.fileName()).constData(), pathName.constData()) != 0)
        throw SpreadsheetError("cannot replace " + path_.toStdString() + ": " + std::strerror(errno));
    // The temporary name no longer exists, so the destructor has nothing left to remove.
    tmp.setAutoRemove(false);
}

void Workbook::release() noexcept
{
    const int doc = std::exchange(doc_, 0);
    // The generation check keeps a stale handle from closing a document with the same number in a
    // later office.
    if (doc != 0 && Office::instance().holds(doc, office_)) {
        try {
            Office::instance().closeUnsaved(doc);
        } catch (...) {
        }
    }
}

// ---- SpreadsheetApp ----

SpreadsheetApp::SpreadsheetApp() : id_(nextAppId())
{
    // If this throws, the object never comes into being and its destructor does not run.
    Office::instance().ensureStarted();
}

SpreadsheetApp::~SpreadsheetApp()
{
    release();
}

void SpreadsheetApp::setVisible(bool) {}

Workbook SpreadsheetApp::open(const QString& path)
{
    const QFileInfo fi(path);
    // Missing and empty files are refused here, before an office is started for them.
    if (!fi.isFile())
        throw SpreadsheetError("no workbook " + path.toStdString());
    if (fi.size() == 0)
        throw SpreadsheetError(path.toStdString() + " is empty, not a workbook");
    Office& office = Office::instance();
    office.ensureStarted();
    const QString full = fi.absoluteFilePath();
    const QList<QByteArray> f = office.call("open\t" + escape(full), spreadsheetSettings().fileMs, "open a workbook");
    int doc = 0, sheets = 0;
    // Document numbers must be positive because 0 means closed in the handles. For example, the
    // fields 3 and 2 mean document 3 with two sheets.
    if (f.size() != 2 || !parseInt(f[0], doc) || !parseInt(f[1], sheets) || doc <= 0 || sheets < 0)
        office.fail("the spreadsheet helper gave no sensible answer to open a workbook");
    office.docs_[doc] = id_;
    Workbook book;
    book.doc_ = doc;
    book.sheets_ = sheets;
    // Read after ensureStarted(), which may have replaced the office and raised the count.
    book.office_ = office.generation();
    book.path_ = full;
    return book;
}

void SpreadsheetApp::release() noexcept
{
    Office& office = Office::instance();
    // The numbers are collected first because closeUnsaved() erases from docs_, and a failing call
    // clears it, which would break a loop over the map itself.
    std::vector<int> mine;
    for (const auto& [doc, owner] : office.docs_)
        if (owner == id_)
            mine.push_back(doc);
    for (int doc : mine) {
        try {
            office.closeUnsaved(doc);
        } catch (...) {
        }
    }
}

// ---- Settings and the running office ----

SpreadsheetSettings& spreadsheetSettings()
{
    // One changeable object, read anew at each use: time limits for calls apply from the next
    // call, while programs and script apply from the next start.
    static SpreadsheetSettings settings;
    return settings;
}

bool spreadsheetOfficeInstalled()
{
    const SpreadsheetSettings& s = spreadsheetSettings();
    if (!QFileInfo(s.office).isExecutable() || !QFileInfo(s.python).isExecutable())
        return false;
    // Tries the import with the same isolated Python mode as the helper. It blocks for up to 20
    // seconds, and a timeout counts as not installed.
    QProcess probe;
    probe.start(s.python, {QStringLiteral("-I"), QStringLiteral("-c"), QStringLiteral("import uno")});
    return probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

qint64 spreadsheetOfficePid()
{
    return Office::instance().officePid_;
}

qint64 spreadsheetHelperPid()
{
    const auto& helper = Office::instance().helper_;
    return helper ? helper->processId() : 0;
}

QString spreadsheetPipeName()
{
    // pipe_ keeps its last value after an office has ended, so helper_ decides whether there is a
    // name to report.
    return Office::instance().helper_ ? Office::instance().pipe_ : QString();
}

QString spreadsheetRunFolder()
{
    return Office::instance().runFolder_;
}

void spreadsheetShutdown()
{
    Office::instance().shutdown();
}
