// The spreadsheet layer against a real headless office: epochs written and read back through formulas,
// the kinds of cells, opening what is not a workbook, saving, and a helper or office killed under a workbook.
// One office serves the program (its start costs seconds) until the last tests kill it and start another.
// Skipped where the office is not installed.
//
// The workbook is made by tests/platform/make_spreadsheet_fixture.py over the office's own bridge: 11
// sheets, the date cells on sheet 1 (day B9, month C9, year D9, hours F9) and formulas of them on sheets
// 1, 3 and 11, which expected() below computes the same way.

#include "platform/spreadsheet.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace {
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What a call says when it fails (empty when it does not).
template <class Call>
QByteArray failureOf(Call&& call)
{
    try {
        call();
    } catch (const SpreadsheetError& e) {
        return e.what();
    }
    return {};
}

struct Epoch {
    int32_t year, month, day;
    double hours;
};

// The fixture's formulas.
struct Expected {
    double c14, c15, f27, k5;
};
Expected expected(const Epoch& e)
{
    Expected x;
    x.c14 = e.year * 365.25 + e.month * 30.6 + e.day + e.hours / 24;
    x.c15 = x.c14 * 13.176396;
    x.c15 -= 360 * std::floor(x.c15 / 360);
    x.f27 = (e.year - 900) * 0.0139 + e.hours / 1000;
    x.k5 = x.c14 / 7 + x.f27;
    return x;
}

double number(const Worksheet& s, const char* a1)
{
    const CellValue v = s.value(QString::fromLatin1(a1));
    if (v.kind != CellValue::Kind::Number) {
        qWarning("%s is not a number: %s", a1, qPrintable(v.text));
        return NAN;
    }
    return v.number;
}

void writeEpoch(const Worksheet& s, const Epoch& e)
{
    s.setValue(QStringLiteral("D9"), e.year);
    s.setValue(QStringLiteral("C9"), e.month);
    s.setValue(QStringLiteral("B9"), e.day);
    s.setValue(QStringLiteral("F9"), e.hours);
}
}  // namespace

class SpreadsheetTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void epochsThroughFormulas();
    void cellKinds_data();
    void cellKinds();
    void refusedAddressesAndSheets();
    void opens_data();
    void opens();
    void windowsShareTheOfficeWithTheirOwnDocuments();
    void saveKeepsTheWorkbook();
    void saveRespectsAReadOnlyWorkbook();
    void saveIntoAFolderThatIsGone();
    void saveWhereTheWorkbookBecameAFolder_data();
    void saveWhereTheWorkbookBecameAFolder();
    void killedProcess_data();
    void killedProcess();
    void cleanupTestCase();

private:
    QString tab(const QString& name) const { return dir_.path() + QStringLiteral("/Tab/") + name; }
    QString copyFixture(const QString& name)
    {
        const QString path = tab(name);
        QFile::remove(path);
        QFile::copy(tab(QStringLiteral("Fix.xls")), path);
        return path;
    }

    QTemporaryDir dir_;
    std::optional<SpreadsheetApp> app_;
    QByteArray fixture_;
};

void SpreadsheetTest::initTestCase()
{
    if (!spreadsheetOfficeInstalled())
        QSKIP("no office here: install libreoffice-calc-nogui and python3-uno (scripts/install-deps.sh)");
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("Tab")));
    QElapsedTimer t;
    t.start();
    app_.emplace();
    qInfo("office started in %lld ms", t.elapsed());
    QVERIFY(spreadsheetOfficePid() > 0);
    QVERIFY(RunOfficeScript(QStringLiteral("platform/make_spreadsheet_fixture.py"), spreadsheetPipeName(),
                            {tab(QStringLiteral("Fix.xls")), dir_.path() + QStringLiteral("/Fix.xlsx")}, 60000));
    fixture_ = fileBytes(tab(QStringLiteral("Fix.xls")));
    QVERIFY(fixture_.size() > 1000);
}

void SpreadsheetTest::epochsThroughFormulas()
{
    Workbook book = app_->open(copyFixture(QStringLiteral("Epochs.xls")));
    QCOMPARE(book.sheetCount(), 11);
    const Worksheet s1 = book.worksheet(1), s3 = book.worksheet(3), s11 = book.worksheet(11);
    const Epoch epochs[] = {
        {900, 1, 1, 0.0}, {-146, 3, 23, 12.5}, {607, 6, 16, 7.123456789012345}, {1252, 12, 31, 23.999999},
        {1620, 2, 29, 1.0 / 3.0},
    };
    // The calls block without running the event loop: a queued event waits for the program's own loop.
    bool eventRan = false;
    QTimer::singleShot(0, this, [&eventRan] { eventRan = true; });
    for (const Epoch& e : epochs) {
        writeEpoch(s1, e);
        const Expected x = expected(e);
        const QString tag = QStringLiteral("%1-%2-%3 %4h").arg(e.year).arg(e.month).arg(e.day).arg(e.hours);
        // The hours come back as the same double: numbers cross the helper exactly.
        QVERIFY2(number(s1, "F9") == e.hours, qPrintable(tag));
        QVERIFY2(std::abs(number(s1, "C14") - x.c14) <= 1e-9, qPrintable(tag));
        QVERIFY2(std::abs(number(s1, "C15") - x.c15) <= 1e-6, qPrintable(tag));
        QVERIFY2(std::abs(number(s3, "F27") - x.f27) <= 1e-12, qPrintable(tag));
        QVERIFY2(std::abs(number(s11, "K5") - x.k5) <= 1e-9, qPrintable(tag));
    }
    QVERIFY(!eventRan);
    QCoreApplication::processEvents();
    QVERIFY(eventRan);
}

void SpreadsheetTest::cellKinds_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("a1");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorCode");
    using K = CellValue::Kind;
    QTest::newRow("number") << 1 << "A6" << int(K::Number) << 0.1 << "" << 0;
    QTest::newRow("text S") << 6 << "AE30" << int(K::Text) << 0.0 << "S" << 0;
    QTest::newRow("text 1,5 is no number") << 1 << "A1" << int(K::Text) << 0.0 << "1,5" << 0;
    QTest::newRow("text with line break and backslash")
        << 1 << "A7" << int(K::Text) << 0.0 << "line one\nline two \\ end" << 0;
    QTest::newRow("empty") << 1 << "A8" << int(K::Empty) << 0.0 << "" << 0;
    QTest::newRow("empty on the last sheet") << 11 << "$XFD$1048576" << int(K::Empty) << 0.0 << "" << 0;
    QTest::newRow("#DIV/0!") << 1 << "A2" << int(K::Error) << 0.0 << "#DIV/0!" << 532;
    QTest::newRow("#VALUE!") << 1 << "A3" << int(K::Error) << 0.0 << "#VALUE!" << 519;
    QTest::newRow("circular") << 1 << "a4" << int(K::Error) << 0.0 << "Err:522" << 522;
}

void SpreadsheetTest::cellKinds()
{
    QFETCH(int, sheet);
    QFETCH(QString, a1);
    QFETCH(int, kind);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(int, errorCode);
    Workbook book = app_->open(tab(QStringLiteral("Fix.xls")));
    const CellValue v = book.worksheet(sheet).value(a1);
    QCOMPARE(int(v.kind), kind);
    QCOMPARE(v.number, number);
    QCOMPARE(v.text, text);
    QCOMPARE(v.errorCode, errorCode);
}

void SpreadsheetTest::refusedAddressesAndSheets()
{
    Workbook book = app_->open(tab(QStringLiteral("Fix.xls")));
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, book.worksheet(12));
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, book.worksheet(0));
    const Worksheet s = book.worksheet(1);
    for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "AAAA1", "A1:B2", "Sheet1!A1", " A1", "A1 ",
                            "A-1", "$$A1", "Ä1", "A1\tx"}) {
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, s.value(QString::fromUtf8(bad)));
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, s.setValue(QString::fromUtf8(bad), 1.0));
    }
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, s.setValue(QStringLiteral("A9"), NAN));
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, s.setValue(QStringLiteral("A9"), INFINITY));
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, Worksheet().value(QStringLiteral("A1")));
    // The workbook is still there.
    QCOMPARE(number(s, "A6"), 0.1);
}

void SpreadsheetTest::opens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // "<none>": no file
    QTest::addColumn<bool>("opens");
    QTest::newRow("missing") << "Missing.xls" << QByteArray("<none>") << false;
    QTest::newRow("text named .xls") << "Text.xls" << QByteArray("1;2;3\r\nfour;5;6\r\n") << false;
    QTest::newRow("truncated") << "Cut.xls" << QByteArray("<half>") << false;
    QTest::newRow("empty") << "Empty.xls" << QByteArray() << false;
    QTest::newRow("a stale lock file beside it") << "Locked.xls" << QByteArray("<fixture>") << true;
    QTest::newRow("the newer format named .xls") << "Newer.xls" << QByteArray("<xlsx>") << true;
    QTest::newRow("a Cyrillic name with a blank") << "Таблица 1.xls" << QByteArray("<copy>") << true;
    QTest::newRow("a name with a tab, a line break and a backslash")
        << "a\tb\nc\\d.xls" << QByteArray("<copy>") << true;
}

void SpreadsheetTest::opens()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, opens);
    const QString path = tab(name);
    if (content == "<half>")
        QVERIFY(writeBytes(path, fixture_.left(fixture_.size() / 2)));
    else if (content == "<fixture>")
        QVERIFY(writeBytes(path, fixture_));
    else if (content == "<copy>")
        QVERIFY(writeBytes(path, fixture_));
    else if (content == "<xlsx>")
        QVERIFY(writeBytes(path, fileBytes(dir_.path() + QStringLiteral("/Fix.xlsx"))));
    else if (content != "<none>")
        QVERIFY(writeBytes(path, content));
    if (content == "<fixture>")
        QVERIFY(writeBytes(tab(QStringLiteral(".~lock.") + name + u'#'),
                           "Someone,somehost,somehost,01.01.2020 10:00,file:///home/someone/.config/office;\n"));
    const qint64 office = spreadsheetOfficePid();
    bool opened = false;
    QString reason;
    try {
        Workbook book = app_->open(path);
        opened = book.isOpen();
        QCOMPARE(number(book.worksheet(1), "A6"), 0.1);
        book.worksheet(1).setValue(QStringLiteral("D9"), 1000);
        book.saveAndClose();
    } catch (const SpreadsheetError& e) {
        reason = QString::fromUtf8(e.what());
    }
    QCOMPARE(opened, opens);
    if (content == "<fixture>")  // the office neither honours nor touches another's lock file
        QVERIFY(QFileInfo::exists(tab(QStringLiteral(".~lock.") + name + u'#')));
    // A refusal is the office's answer, not the end of a wait (a call that runs out of its time limit says
    // so, and its office is ended with it).
    QVERIFY2(!reason.contains(QStringLiteral("time limit")), qPrintable(reason));
    // The office is the same one, and the next good open works.
    QCOMPARE(spreadsheetOfficePid(), office);
    Workbook good = app_->open(tab(QStringLiteral("Fix.xls")));
    QCOMPARE(number(good.worksheet(1), "A6"), 0.1);
}

void SpreadsheetTest::windowsShareTheOfficeWithTheirOwnDocuments()
{
    const QString path = copyFixture(QStringLiteral("Shared.xls"));
    const qint64 office = spreadsheetOfficePid();
    SpreadsheetApp other;  // a second window's application object
    QCOMPARE(spreadsheetOfficePid(), office);
    Workbook mine = app_->open(path);
    Workbook theirs = other.open(path);
    writeEpoch(mine.worksheet(1), {1000, 1, 1, 0});
    writeEpoch(theirs.worksheet(1), {1500, 1, 1, 0});
    QCOMPARE(number(mine.worksheet(1), "D9"), 1000.0);
    QCOMPARE(number(theirs.worksheet(1), "D9"), 1500.0);
    // Releasing one application object closes its own workbooks only, unsaved.
    const Worksheet stale = theirs.worksheet(1);
    other.release();
    QVERIFY(!theirs.isOpen());
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, stale.value(QStringLiteral("D9")));
    QVERIFY(mine.isOpen());
    QCOMPARE(number(mine.worksheet(1), "D9"), 1000.0);
    QCOMPARE(fileBytes(path), fixture_);
}

void SpreadsheetTest::saveKeepsTheWorkbook()
{
    const QString path = copyFixture(QStringLiteral("Saved.xls"));
    const QString orig = path + QStringLiteral(".orig");
    QFile::remove(orig);
    const Epoch first{1580, 7, 14, 9.75}, second{1640, 3, 2, 18.5};
    {
        Workbook book = app_->open(path);
        writeEpoch(book.worksheet(1), first);
        book.saveAndClose();
        QVERIFY(!book.isOpen());
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, book.worksheet(1));
    }
    QCOMPARE(fileBytes(orig), fixture_);
    QVERIFY(QDir(dir_.path() + QStringLiteral("/Tab")).entryList({QStringLiteral(".Saved*")}, QDir::Files | QDir::Hidden).isEmpty());
    {
        Workbook book = app_->open(path);
        const Worksheet s1 = book.worksheet(1);
        // The date cells kept the last epoch, and the formulas still compute from them.
        QCOMPARE(number(s1, "D9"), 1580.0);
        QCOMPARE(number(s1, "C9"), 7.0);
        QCOMPARE(number(s1, "B9"), 14.0);
        QCOMPARE(number(s1, "F9"), 9.75);
        QVERIFY(std::abs(number(s1, "C14") - expected(first).c14) <= 1e-9);
        writeEpoch(s1, second);
        QVERIFY(std::abs(number(book.worksheet(11), "K5") - expected(second).k5) <= 1e-9);
        QCOMPARE(book.worksheet(6).value(QStringLiteral("AE30")).text, QStringLiteral("S"));
        QCOMPARE(book.worksheet(1).value(QStringLiteral("A2")).errorCode, 532);
        book.saveAndClose();
    }
    // The second save keeps the first .orig: the user's own file.
    QCOMPARE(fileBytes(orig), fixture_);
    Workbook book = app_->open(path);
    QCOMPARE(number(book.worksheet(1), "D9"), 1640.0);
    // A workbook released without saving leaves the file alone.
    const QByteArray saved = fileBytes(path);
    book.worksheet(1).setValue(QStringLiteral("D9"), 2000);
    book.release();
    QCOMPARE(fileBytes(path), saved);
}

void SpreadsheetTest::saveRespectsAReadOnlyWorkbook()
{
    if (::geteuid() == 0)
        QSKIP("run as root: every file may be written (the failures root meets are the two tests below)");
    const QString path = copyFixture(QStringLiteral("ReadOnly.xls"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Workbook book = app_->open(path);
    book.worksheet(1).setValue(QStringLiteral("D9"), 1234);
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, book.saveAndClose());
    QVERIFY(!book.isOpen());
    QCOMPARE(fileBytes(path), fixture_);
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".orig")));
}

// A file where the workbook's folder was (root meets this failure too).
void SpreadsheetTest::saveIntoAFolderThatIsGone()
{
    const QString folder = dir_.path() + QStringLiteral("/Gone");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(tab(QStringLiteral("Fix.xls")), folder + QStringLiteral("/Tab.xls")));
    Workbook book = app_->open(folder + QStringLiteral("/Tab.xls"));
    book.worksheet(1).setValue(QStringLiteral("D9"), 1234);
    QVERIFY(QDir().rename(folder, folder + QStringLiteral("-moved")));
    QVERIFY(writeBytes(folder, "a file where the folder was"));
    const QByteArray failure = failureOf([&book] { book.saveAndClose(); });
    QVERIFY2(failure.startsWith("cannot write into the folder of "), failure.constData());
    QVERIFY(!book.isOpen());
    QCOMPARE(fileBytes(folder + QStringLiteral("-moved/Tab.xls")), fixture_);
    const QStringList left = QDir(folder + QStringLiteral("-moved")).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left == QStringList{QStringLiteral("Tab.xls")}, qPrintable(left.join(u' ')));
    Workbook next = app_->open(tab(QStringLiteral("Fix.xls")));
    QCOMPARE(number(next.worksheet(1), "A6"), 0.1);
}

// Failures that root meets too (the read-only workbook above is writable for root): the workbook's file
// replaced by a folder while it was open. The first save cannot keep the file as .orig, a later one cannot
// rename the saved copy over it; either way the workbook is closed, the folder and the .orig are left as
// they were, and no saved copy is left beside them.
void SpreadsheetTest::saveWhereTheWorkbookBecameAFolder_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("first save") << false << QByteArray("cannot keep ");
    QTest::newRow("a later save") << true << QByteArray("cannot replace ");
}

void SpreadsheetTest::saveWhereTheWorkbookBecameAFolder()
{
    QFETCH(bool, savedBefore);
    QFETCH(QByteArray, reason);
    const QString name = savedBefore ? QStringLiteral("FolderLater.xls") : QStringLiteral("FolderFirst.xls");
    const QString path = copyFixture(name);
    const QString orig = path + QStringLiteral(".orig");
    QFile::remove(orig);
    if (savedBefore) {
        Workbook book = app_->open(path);
        book.worksheet(1).setValue(QStringLiteral("D9"), 1111);
        book.saveAndClose();
        QCOMPARE(fileBytes(orig), fixture_);
    }
    Workbook book = app_->open(path);
    book.worksheet(1).setValue(QStringLiteral("D9"), 1234);
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    QVERIFY(writeBytes(path + QStringLiteral("/inside.txt"), "kept"));
    const QByteArray failure = failureOf([&book] { book.saveAndClose(); });
    QVERIFY2(failure.startsWith(reason), failure.constData());
    QVERIFY(!book.isOpen());
    QCOMPARE(fileBytes(path + QStringLiteral("/inside.txt")), QByteArray("kept"));
    QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"inside.txt"});
    if (savedBefore)
        QCOMPARE(fileBytes(orig), fixture_);
    else
        QVERIFY(!QFileInfo::exists(orig));
    const QStringList copies =
        QDir(dir_.path() + QStringLiteral("/Tab")).entryList({u'.' + name + u'*'}, QDir::AllEntries | QDir::Hidden);
    QVERIFY2(copies.isEmpty(), qPrintable(copies.join(u' ')));
    Workbook next = app_->open(tab(QStringLiteral("Fix.xls")));
    QCOMPARE(number(next.worksheet(1), "A6"), 0.1);
}

void SpreadsheetTest::killedProcess_data()
{
    QTest::addColumn<bool>("office");  // which one is killed
    QTest::newRow("helper, then a cell is read") << false;
    QTest::newRow("office, then a workbook is opened") << true;
}

void SpreadsheetTest::killedProcess()
{
    QFETCH(bool, office);
    Workbook book = app_->open(tab(QStringLiteral("Fix.xls")));
    const Worksheet s1 = book.worksheet(1);
    const qint64 helperPid = spreadsheetHelperPid(), officePid = spreadsheetOfficePid();
    QVERIFY(helperPid > 0 && officePid > 0);
    QCOMPARE(::kill(pid_t(office ? officePid : helperPid), SIGKILL), 0);
    if (!office) {
        // The next call fails at once: on the helper's end, not at the end of its time limit.
        QCOMPARE(failureOf([&s1] { s1.value(QStringLiteral("A6")); }),
                 QByteArray("the spreadsheet helper ended while asked to read a cell"));
    } else {
        // The next choice of a table starts a new office straight away.
        QVERIFY(ProcessEnds(officePid));
        Workbook again = app_->open(tab(QStringLiteral("Fix.xls")));
        QCOMPARE(number(again.worksheet(1), "A6"), 0.1);
        QVERIFY(spreadsheetOfficePid() > 0 && spreadsheetOfficePid() != officePid);
    }
    QVERIFY(ProcessEnds(officePid));
    QVERIFY(ProcessEnds(helperPid));
    // Old handles fail at once: they know their office is gone and ask no process anything (no office is
    // started for them).
    QVERIFY(!book.isOpen());
    const qint64 running = spreadsheetOfficePid();
    QCOMPARE(failureOf([&s1] { s1.setValue(QStringLiteral("D9"), 1); }), QByteArray("the workbook is closed"));
    QCOMPARE(failureOf([&book] { book.saveAndClose(); }), QByteArray("the workbook is closed"));
    QCOMPARE(spreadsheetOfficePid(), running);
    Workbook again = app_->open(tab(QStringLiteral("Fix.xls")));
    QVERIFY(spreadsheetOfficePid() > 0 && spreadsheetOfficePid() != officePid);
    QCOMPARE(number(again.worksheet(1), "A6"), 0.1);
}

void SpreadsheetTest::cleanupTestCase()
{
    if (!app_)
        return;
    const qint64 office = spreadsheetOfficePid(), helper = spreadsheetHelperPid();
    const QString run = spreadsheetRunFolder();
    Workbook left = app_->open(tab(QStringLiteral("Fix.xls")));
    spreadsheetShutdown();
    QVERIFY(!left.isOpen());
    QVERIFY(ProcessEnds(office));
    QVERIFY(ProcessEnds(helper));
    QVERIFY(!QFileInfo::exists(run));
    QCOMPARE(fileBytes(tab(QStringLiteral("Fix.xls"))), fixture_);
}

QTEST_GUILESS_MAIN(SpreadsheetTest)
#include "spreadsheet_test.moc"
