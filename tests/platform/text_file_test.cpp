// Print zones, number items, the Windows-1251 files and the item reader.

#include "platform/file_messages.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <functional>
#include <limits>


#include <sys/stat.h>
#include <sys/types.h>

namespace {
// Gives a marker text when the file can't be opened, so a comparison tells an absent file from an
// empty one.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces what the file held, since WriteOnly truncates. The QFile closes as the function
// returns, so the bytes are on disk before a test opens the path again. A failed QVERIFY here
// leaves only this helper: the failure is recorded, but the calling test runs on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

// Qt Test runs the private slots in the order declared; a slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row.
class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void zones_data();
    void zones();
    void cp1251MatchesTheCodePage();
    void objectDataRoundTrip();
    void reader_data();
    void reader();
    void lineNumbers_data();
    void lineNumbers();
    void failuresKeepTheStoredFile();
    void onlyRegularFilesAreReplaced();
    void aWriteCutShortFails();
    void appendAddsLines();
};

// The lines are built by ZoneLine while the table is filled, so zones() only compares. The
// expected texts follow zones of 14 characters: a number takes a sign place (blank when positive)
// and one blank after it, and the next item starts at the next multiple of 14. For 5, -5, 1.5 that
// is 3 + 11 = 14, then 3 + 11 = 28, then " 1,5 " with a decimal comma.
void TextFileTest::zones_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    const QString b13(13, u' ');
    QTest::newRow("numbers in zones") << ZoneLine({5, -5, 1.5})
                                      << QString(" 5 " + QString(11, u' ') + "-5 " + QString(11, u' ') + " 1,5 ");
    QTest::newRow("negative number") << ZoneLine({-1234}) << QString("-1234 ");
    QTest::newRow("integer types") << ZoneLine({int16_t(7), int32_t(-7), 123456789012LL})
                                   << QString(" 7 " + QString(11, u' ') + "-7 " + QString(11, u' ') + " 123456789012 ");
    // 13 characters leave one blank in the zone, which is enough to part the items, so x comes at
    // offset 14.
    QTest::newRow("13 characters: next zone") << ZoneLine({"ABCDEFGHIJKLM", "x"}) << QString("ABCDEFGHIJKLM x");
    // A text that fills its zone leaves no blank to part it from the next item, so a whole zone is
    // skipped and x comes at offset 28.
    QTest::newRow("14 characters: the zone after") << ZoneLine({"ABCDEFGHIJKLMN", "x"})
                                                   << QString("ABCDEFGHIJKLMN" + QString(14, u' ') + "x");
    // Sign, 13 digits and the blank after them make 15 characters, one into the second zone; 13
    // more blanks reach offset 28.
    QTest::newRow("15-character number") << ZoneLine({-1234567890123.0, 1})
                                         << QString("-1234567890123 " + b13 + " 1 ");
    // The three numbers fill 6 + 8, 3 + 11 and 6 + 8 characters, 42 in all, so the text starts in
    // column 43 with its own blanks kept.
    QTest::newRow("text after three numbers in column 43")
        << ZoneLine({1500, 1, 1801, "   MK=1 000 000"})
        << QString(" 1500 " + QString(8, u' ') + " 1 " + QString(11, u' ') + " 1801 " + QString(8, u' ') + "   MK=1 000 000");
    // A text gets neither the sign place nor the blank after it, even when it holds only digits: 2
    // + 12 reaches the next zone, and -1500 ends the line.
    QTest::newRow("bare digits as text") << ZoneLine({"07", QString::number(-1500)})
                                         << QString("07" + QString(12, u' ') + "-1500");
    QTest::newRow("empty text moves one zone") << ZoneLine({"", "a"}) << QString(QString(14, u' ') + "a");
    QTest::newRow("exponent and fraction") << ZoneLine({1e20, -0.25})
                                           << QString(" 1E+20 " + QString(7, u' ') + "-0,25 ");
}

void TextFileTest::zones()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
}

void TextFileTest::cp1251MatchesTheCodePage()
{
    // Whether this decoder exists depends on the Qt build, so the test is skipped rather than
    // failed without it.
    QStringDecoder reference("windows-1251");
    if (!reference.isValid())
        QSKIP("no Windows-1251 decoder to compare with");
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;  // unassigned in the code page
        // The count-and-character constructor makes an array of one byte even for b = 0.
        const QByteArray byte(1, char(b));
        const QString expected = reference.decode(byte);
        QCOMPARE(FromCp1251(byte), expected);
        QCOMPARE(ToCp1251(expected), byte);
    }
    // A character outside the code page becomes one question mark, also the emoji, which takes two
    // UTF-16 units. The euro sign is in the code page, at 0x88.
    QCOMPARE(ToCp1251(QStringLiteral("漢€😀")), QByteArray("?\x88?"));
}

void TextFileTest::objectDataRoundTrip()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    // The backslash path resolves inside the temporary program folder, with forward slashes.
    const QString path = ProgramPath(QStringLiteral("\\Dat\\Orvane1.dat"));
    QCOMPARE(path, folder.path() + "/Dat/Orvane1.dat");

    TextFileWriter w;
    QVERIFY(w.open(path));
    w.print({1500, 1, 1801, "               MK=1 000 000         kUgol=180 град/pi"});
    w.print({"mSol / 10^25____gamma * 10^16____Lae"});
    // "10" is printed as text without quotes, so it can be read back as a number below.
    // -3000000000 doesn't fit in 32 bits, which is why it is read into a double.
    w.print({"10", 4452, -3000000000.0, "Ксена"});
    // A line feed inside a text is written as CR LF, so this one call gives two lines.
    w.print({"две\nстроки"});
    QVERIFY(w.close());

    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.contains("\xca\xf1\xe5\xed\xe0"));          // "Ксена" in Windows-1251
    QVERIFY(bytes.contains("\xe3\xf0\xe0\xe4/pi\r\n"));       // "град/pi" and the CR LF line end
    QVERIFY(bytes.contains("\xe4\xe2\xe5\r\n\xf1\xf2\xf0\xee\xea\xe8\r\n"));
    // The check works because 0xD0 would also be the capital letter Р in Windows-1251, and none of
    // the printed texts has one.
    QVERIFY(!bytes.contains("\xd0"));                         // no UTF-8 lead byte of Cyrillic
    // Four print calls give five lines because of the embedded line feed. Equal counts of CR LF
    // and of LF prove that no LF stands alone.
    QCOMPARE(bytes.count("\r\n"), 5);
    QCOMPARE(bytes.count('\n'), 5);

    TextFileReader r;
    QVERIFY(r.open(path));
    double day = 0;
    int32_t month = 0, year = 0;
    // The && chain reads from left to right and stops at the first failure, so the values are
    // taken in file order.
    QVERIFY(r.readNumber(day) && r.readNumber(month) && r.readNumber(year));
    QCOMPARE(day, 1500.0);
    QCOMPARE(month, 1);
    QCOMPARE(year, 1801);
    QString rest, line2;
    QVERIFY(r.readLine(rest));
    // The rest of the line comes without the zone's padding and without the blanks that the text
    // itself began with.
    QCOMPARE(rest, QString("MK=1 000 000         kUgol=180 град/pi"));
    QVERIFY(r.readLine(line2));
    QCOMPARE(line2, QString("mSol / 10^25____gamma * 10^16____Lae"));
    int16_t body = 0;
    double a = 0, x = 0;
    QString name;
    QVERIFY(r.readNumber(body) && r.readNumber(a) && r.readNumber(x) && r.readText(name));
    QCOMPARE(body, int16_t(10));
    QCOMPARE(a, 4452.0);
    QCOMPARE(x, -3e9);
    QCOMPARE(name, QString("Ксена"));
    std::string word;
    // Reading the last item of the line before has also passed its line end; otherwise this would
    // return an empty line. The std::string overload gives UTF-8, as fromStdString expects.
    QVERIFY(r.readLine(word));
    QCOMPARE(QString::fromStdString(word), QString("две"));
    QVERIFY(!r.atEnd());
    QVERIFY(r.readLine(word));
    QCOMPARE(QString::fromStdString(word), QString("строки"));
    // The final CR LF doesn't count as the start of another, empty line: the reader is at its end,
    // and further reads fail.
    QVERIFY(r.atEnd());
    QVERIFY(!r.readLine(word));
    QVERIFY(!r.readNumber(a));
}

void TextFileTest::reader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("script");  // n = number, t = text, l = line
    QTest::addColumn<QStringList>("expected");
    // A comma with blanks around it is one separator, and a line end separates items too.
    QTest::newRow("commas, blanks and line ends") << QByteArray("1, 2   -3\r\n4.5,6\r\n") << "nnnnn"
                                                  << QStringList{"1", "2", "-3", "4.5", "6"};
    QTest::newRow("empty item between commas is 0") << QByteArray("1,,3\r\n") << "nnn" << QStringList{"1", "0", "3"};
    // D is taken as an exponent letter like E: 2.5D-1 is 0.25.
    QTest::newRow("exponents and signs") << QByteArray("+2 1.5E+3 2.5D-1 -.5\r\n") << "nnnn"
                                         << QStringList{"2", "1500", "0.25", "-0.5"};
    // A text item runs through blanks up to a comma or the line end and loses its trailing blanks.
    // The bytes are Windows-1251.
    QTest::newRow("title line without commas is one item")
        << QByteArray("\xcf\xeb\xe0\xed 1 x  \r\n7\r\n") << "tn" << QStringList{"План 1 x", "7"};
    QTest::newRow("quoted text keeps its comma") << QByteArray("\"a, b\",5\r\n") << "tn" << QStringList{"a, b", "5"};
    QTest::newRow("text stops at a comma") << QByteArray("abc , def\r\n") << "tt" << QStringList{"abc", "def"};
    QTest::newRow("lines with LF only") << QByteArray("one\ntwo\n") << "ll" << QStringList{"one", "two"};
    // An empty line is a successful read with an empty text, not a failure.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\nx\r\n") << "lll" << QStringList{"", "", "x"};
    QTest::newRow("a word is not a number") << QByteArray("12 abc\r\n") << "nn" << QStringList{"12", "fail"};
    QTest::newRow("end of file") << QByteArray("1\r\n") << "nn" << QStringList{"1", "fail"};
    // The number read also takes the blank after it, so the line read gives "6" without a leading
    // blank.
    QTest::newRow("last line without line end") << QByteArray("5 6") << "nl" << QStringList{"5", "6"};
}

void TextFileTest::reader()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("r.txt");
    writeBytes(path, content);
    TextFileReader r;
    QVERIFY(r.open(path));
    QStringList got;
    for (const QChar op : script) {
        bool ok = false;
        QString value;
        if (op == u'n') {
            double v = 0;
            ok = r.readNumber(v);
            value = QString::number(v, 'g', 15);
        } else if (op == u't') {
            ok = r.readText(value);
        } else {
            ok = r.readLine(value);
        }
        // A failed read is recorded and the script goes on, so a row can state where the failure
        // comes.
        got << (ok ? value : QStringLiteral("fail"));
    }
    QCOMPARE(got, expected);
    // A row that succeeds must use up its content; after an expected failure there may be unread
    // text, as in "12 abc".
    QVERIFY(r.atEnd() || expected.last() == u"fail");
}

// The line that the next read starts in, whatever read the line ends before it (a line read, items that end
// their line, blank lines skipped before a number) and whichever line ends the file has.
void TextFileTest::lineNumbers_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("script");  // n = number, l = line
    QTest::addColumn<int>("line");
    QTest::newRow("nothing read") << QByteArray("a\r\nb\r\n") << "" << 1;
    QTest::newRow("lines with CR LF") << QByteArray("a\r\nb\r\nc\r\n") << "ll" << 3;
    QTest::newRow("lines with LF only") << QByteArray("a\nb\nc\n") << "ll" << 3;
    QTest::newRow("lines with CR only") << QByteArray("a\rb\rc\r") << "ll" << 3;
    QTest::newRow("two items that end their line") << QByteArray("h\r\n1900 1900\r\nrecord\r\n") << "lnn" << 3;
    QTest::newRow("blank lines before a number") << QByteArray("1\r\n\r\n\r\n2 3\r\n") << "nn" << 4;
    // No line end follows b, so the count stays at 2.
    QTest::newRow("the last line without its end") << QByteArray("a\r\nb") << "ll" << 2;
}

void TextFileTest::lineNumbers()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, script);
    QFETCH(int, line);
    TextFileReader r;
    r.openBytes(content);
    for (const QChar op : script) {
        double v = 0;
        QString text;
        QVERIFY(op == u'n' ? r.readNumber(v) : r.readLine(text));
    }
    // QCOMPARE wants both sides of one type, hence the cast of the int column.
    QCOMPARE(r.lineNumber(), int64_t(line));
}

void TextFileTest::failuresKeepTheStoredFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.dat");
    writeBytes(path, "old\r\n");

    TextFileWriter missingFolder;
    QVERIFY(!missingFolder.open(dir.filePath("no such folder/x.dat")));
    // Closing a writer whose open failed also reports failure, so a caller that checks only
    // close() still learns of it.
    QVERIFY(!missingFolder.close());

    {
        TextFileWriter abandoned;  // never closed: nothing is written
        QVERIFY(abandoned.open(path));
        abandoned.print({1, 2, 3});
    }
    QCOMPARE(fileBytes(path), QByteArray("old\r\n"));

    {
        NonFiniteRecorder reported;  // a number that is not finite is also reported (tests stop on it)
        TextFileWriter nan;
        QVERIFY(nan.open(path));
        // print() returns nothing to check here; the bad number makes close() fail, and the stored
        // file is kept.
        nan.print({1, std::numeric_limits<double>::quiet_NaN()});
        QVERIFY(!nan.close());
        QCOMPARE(int(reported.reports.size()), 1);
    }
    QCOMPARE(fileBytes(path), QByteArray("old\r\n"));

    TextFileWriter fine;
    QVERIFY(fine.open(path));
    fine.print({1});
    QVERIFY(fine.close());
    QCOMPARE(fileBytes(path), QByteArray(" 1 \r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.dat"});  // no temporary left over

    TextFileReader none;
    QVERIFY(!none.open(dir.filePath("absent.dat")));
    double v = 0;
    QVERIFY(!none.readNumber(v));
    // A reader that failed to open counts as being at its end, so a loop that runs until atEnd()
    // stops.
    QVERIFY(none.atEnd());
}

void TextFileTest::appendAddsLines()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("run.txt");
    for (int i = 1; i <= 2; ++i) {
        TextFileWriter w;
        QVERIFY(w.open(path, TextFileWriter::Mode::Append));  // the first one creates the file
        w.print({i, -i});
        QVERIFY(w.close());
    }
    QCOMPARE(fileBytes(path), QByteArray(" 1 " + QByteArray(11, ' ') + "-1 \r\n 2 " + QByteArray(11, ' ') + "-2 \r\n"));
    TextFileWriter w;
    // Appending creates a missing file but not a missing folder.
    QVERIFY(!w.open(dir.filePath("missing/run.txt"), TextFileWriter::Mode::Append));
}

// A save replaces a regular file only: a pipe (or a device, a socket) in the file's place, or a link to one, is
// refused and stays as it was, by the writer and by the whole-file save. A link to a regular file writes the file
// it names and stays a link.
void TextFileTest::onlyRegularFilesAreReplaced()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pipe = dir.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString toPipe = dir.filePath("toPipe.dat");
    QVERIFY(QFile::link(pipe, toPipe));
    const QString plain = dir.filePath("plain.dat");
    writeBytes(plain, "old\r\n");
    const QString toPlain = dir.filePath("toPlain.dat");
    QVERIFY(QFile::link(plain, toPlain));

    // lstat looks at the path itself and doesn't follow links, so a link put in the pipe's place
    // would not pass as the pipe.
    const auto isPipe = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    // A refusal may come from open() or from close(); both count as not saved.
    const auto writer = [](const QString& path) {
        TextFileWriter w;
        if (!w.open(path))
            return false;
        w.print({"new"});
        return w.close();
    };
    const auto whole = [](const QString& path) { return WriteWholeFile(path, "new\r\n"); };
    struct Case {
        const char* what;
        QString path;
        std::function<bool(const QString&)> save;
        bool saved;
    };
    const Case cases[] = {
        {"a pipe, writer", pipe, writer, false},
        {"a pipe, whole file", pipe, whole, false},
        {"a link to a pipe, writer", toPipe, writer, false},
        {"a link to a pipe, whole file", toPipe, whole, false},
        {"a link to a regular file, writer", toPlain, writer, true},
        {"a link to a regular file, whole file", toPlain, whole, true},
    };
    for (const Case& c : cases) {
        // The saves through toPlain change this file, so it is reset before each case; a refused
        // save must then leave "old".
        writeBytes(plain, "old\r\n");
        QVERIFY2(c.save(c.path) == c.saved, c.what);
        QVERIFY2(isPipe(pipe), c.what);
        // Replacing the link itself with a new file would turn it into a regular file, which this
        // catches.
        QVERIFY2(QFileInfo(toPipe).isSymLink() && QFileInfo(toPlain).isSymLink(), c.what);
        // Only the regular file is read back: opening a pipe for reading would wait for a writer.
        QCOMPARE(fileBytes(plain), QByteArray(c.saved ? "new\r\n" : "old\r\n"));
    }
}

// A save that the system cuts short (a full disk; here a limit on the size of the files the process may write)
// fails, and the stored file stays as it was: the writer in both modes and the whole-file save (an append
// cut short takes back what it added, so that the file ends at its last whole line). The failure keeps the
// system's cause, and the message of the failed save names it on a line of its own; the next save that
// succeeds clears it.
void TextFileTest::aWriteCutShortFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.dat");
    const QByteArray old = "old\r\n";
    const QString line(200, u'x');
    const auto output = [&] {
        TextFileWriter w;
        // A failed open returns true so that the check under the limit fails, instead of taking it
        // for a write cut short.
        if (!w.open(path)) return true;
        w.print({line});
        return w.close();
    };
    // With 5 bytes stored and a limit of 64, up to 59 bytes of the new line can still reach the
    // file before the write fails, so the append has something to take back.
    const auto append = [&] {
        TextFileWriter w;
        if (!w.open(path, TextFileWriter::Mode::Append)) return true;
        w.print({line});
        return w.close();
    };
    const auto whole = [&] { return WriteWholeFile(path, line.toLatin1()); };
    const std::pair<const char*, std::function<bool()>> cases[] = {{"output", output}, {"whole file", whole},
                                                                   {"append", append}};
    for (const auto& [what, save] : cases) {
        // The previous case ends with a save that succeeds, so the old content has to be put back.
        writeBytes(path, old);
        bool saved = false;
        {
            // Going over the limit raises SIGXFSZ, which by default ends the process; with the
            // signal ignored the write fails with EFBIG instead. The inner block confines the
            // limit to one save, as the later save of 200 characters needs it gone.
            const FileSizeLimit limit(64, FileSizeLimit::IgnoreSignal::Yes);
            QVERIFY(limit.set());
            saved = save();
        }
        QVERIFY2(!saved, what);
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(LastWriteError(), EFBIG);
        QCOMPARE(SaveFailureText(path, "\\Dat\\kept.dat"),
                 QStringLiteral("Не могу записать файл \\Dat\\kept.dat\nпревышен предельный размер файла"));
        // The third argument replaces the first line of the message; the cause still follows on
        // its own line.
        QCOMPARE(SaveFailureText(path, "\\Dat\\kept.dat", "Ошибка записи в файл \\Dat\\kept.dat"),
                 QStringLiteral("Ошибка записи в файл \\Dat\\kept.dat\nпревышен предельный размер файла"));
        QVERIFY2(save(), what);
        QCOMPARE(LastWriteError(), 0);
        QCOMPARE(SaveFailureText(path, "\\Dat\\kept.dat"), QStringLiteral("Не могу записать файл \\Dat\\kept.dat"));
    }
    // The causes a message words; any other error number adds no line.
    const std::pair<int, const char*> causes[] = {{ENOSPC, "нет места на диске"},
                                                  {EFBIG, "превышен предельный размер файла"},
                                                  {EDQUOT, "превышена квота диска"},
                                                  {EIO, "ошибка ввода-вывода"},
                                                  {EACCES, ""},
                                                  {0, ""}};
    // EACCES and 0 expect an empty text; 0 is what LastWriteError() gives after a good save, so
    // that message has one line.
    for (const auto& [error, text] : causes)
        QCOMPARE(WriteFailureCause(error), QString::fromUtf8(text));
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// .cpp rather than in a header.
QTEST_MAIN(TextFileTest)
#include "text_file_test.moc"
