/*
 * Writes and reads Windows-1251 text files of separated items and whole lines. The writer turns
 * each print into bytes kept in memory, and close puts them into the file in one write, replacing
 * it through a save file or appending to it; lines never closed are lost. The reader decodes the
 * whole file at open and then moves a single position through it, which the number, text and line
 * calls share. The system's error number of a failed write is kept per thread and reset when a
 * file is next opened or closed for writing.
 */
#include "platform/text_file.h"

#include "core/basic_math.h"
#include "platform/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <limits>

namespace {

// The system's error number of the last write of this thread that failed (0 when it gave none).
thread_local int lastWriteError = 0;

// Records the cause of a failed call made just before (errno as the call left it).
void noteWriteError() { lastWriteError = errno; }

// Unicode of the bytes 0x80..0xFF of Windows-1251 (0x98 is unassigned).
constexpr char16_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0: А..
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0: а..
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// One UTF-16 unit gives one byte, and a character the code page lacks becomes '?'.
char toCp1251(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    // The letters А to я lie in one run in both codes, so an offset is enough: 0x0416 gives 0xC0 +
    // 6 = 0xC6. Ё (0x0401) lies outside the run and is found by the search below at index 40,
    // giving 0xA8.
    if (c >= 0x0410 && c <= 0x044F)
        return static_cast<char>(0xC0 + (c - 0x0410));
    // U+FFFD only marks the unassigned place in the table; without the exclusion it would be
    // written as byte 0x98.
    for (int i = 0; i < 128; ++i)
        if (kCp1251High[i] == c && c != 0xFFFD)
            return static_cast<char>(0x80 + i);
    return '?';
}

constexpr qsizetype kZone = 14;

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// The bytes written whole to a save file opened unbuffered, then renamed over the file; false when the system
// took fewer of them (a full disk), which a buffered write would let pass unseen.
bool commitWhole(QSaveFile& out, const QByteArray& bytes)
{
    // Cleared so that a failure that sets no errno is not recorded with the number of some earlier
    // call.
    errno = 0;
    if (out.write(bytes) != bytes.size() || out.error() != QFileDevice::NoError) {
        // Taken before the cleanup calls, which may change errno. After cancelWriting the commit
        // discards the temporary file, and the target keeps its old contents.
        noteWriteError();
        out.cancelWriting();
        out.commit();
        return false;
    }
    errno = 0;
    if (!out.commit()) {
        noteWriteError();
        return false;
    }
    return true;
}

constexpr QIODevice::OpenMode kSaveMode = QIODevice::WriteOnly | QIODevice::Unbuffered;

}  // namespace

// Ask on the thread that wrote, before its next open or close. It is 0 too when the refusal came
// from no system call, as for a path that is a directory or a print with a number that is not
// finite.
int LastWriteError()
{
    return lastWriteError;
}

// A missing path passes, since writing may create it; a directory or a device does not.
bool RegularFileOrNone(const QString& path)
{
    const QFileInfo target(path);
    return !target.exists() || target.isFile();
}

QByteArray ToCp1251(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;  // a character beyond the basic plane: one '?'
        // A surrogate without its partner also becomes a single '?'.
        bytes.append(c.isSurrogate() ? '?' : toCp1251(c.unicode()));
    }
    return bytes;
}

// Each byte gives exactly one character. Byte 0x98 becomes U+FFFD, which ToCp1251 writes back as
// '?', so that byte does not survive a round trip.
QString FromCp1251(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.append(u < 0x80 ? QChar(char16_t(u)) : QChar(kCp1251High[u - 0x80]));
    }
    return text;
}

// The text is made even for an infinity or NaN; valid_ carries the fact to print, which then fails
// the whole file.
PrintItem::PrintItem(double number, NumberTag)
    : text_(PrintNum(number)), valid_(std::isfinite(number))
{
}

QString ZoneLine(const std::vector<PrintItem>& items)
{
    QString line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // The next zone start strictly beyond the line's end: after 5 characters it is 14, so
            // 9 spaces are added, and after exactly 14 it is 28. Two items are therefore parted by
            // at least one space.
            const qsizetype next = (line.size() / kZone + 1) * kZone;
            line.append(QString(next - line.size(), u' '));
        }
        line.append(items[i].text());
    }
    return line;
}

// save exists only in Output mode, while pending gathers the lines in both modes. Once failed is
// set it stays set until the next open.
struct TextFileWriter::Impl {
    Mode mode = Mode::Output;
    QString path;
    std::unique_ptr<QSaveFile> save;
    QByteArray pending;
    bool open = false;
    bool failed = false;
};

TextFileWriter::TextFileWriter() : d_(std::make_unique<Impl>()) {}

// A writer destroyed without close drops its lines, and in Output mode the old file stays as it
// was.
TextFileWriter::~TextFileWriter()
{
    if (d_->save)
        d_->save->cancelWriting();
}

bool TextFileWriter::open(const QString& path, Mode mode)
{
    // A fresh state also discards what an earlier file had pending. Until open is set at the end,
    // print does nothing and close returns false.
    d_ = std::make_unique<Impl>();
    d_->mode = mode;
    d_->path = path;
    lastWriteError = 0;
    if (!RegularFileOrNone(path))
        return false;
    errno = 0;
    if (mode == Mode::Output) {
        d_->save = std::make_unique<QSaveFile>(path);
        if (!d_->save->open(kSaveMode)) {
            noteWriteError();
            d_->save.reset();
            return false;
        }
    } else {
        // Tries the file now, so that one that cannot be written is refused at open and not after
        // all the printing. The probe creates a missing file, which then stays even if nothing is
        // appended.
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            noteWriteError();
            return false;
        }
    }
    d_->open = true;
    return true;
}

void TextFileWriter::print(const std::vector<PrintItem>& items)
{
    if (!d_->open)
        return;
    // One number that is not finite spoils the file: later prints are still gathered, but close
    // writes none of them.
    for (const PrintItem& item : items)
        if (!item.valid())
            d_->failed = true;
    QString line = ZoneLine(items);
    // Pairs are first reduced to LF; otherwise the second step would turn a CR LF inside an item
    // into CR CR LF.
    line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    line.replace(u'\n', QLatin1String("\r\n"));
    d_->pending.append(ToCp1251(line));
    d_->pending.append("\r\n");
}

bool TextFileWriter::close()
{
    if (!d_->open)
        return false;
    // Cleared before the outcome is known, so a second close returns false and cannot append the
    // lines twice.
    d_->open = false;
    lastWriteError = 0;
    if (d_->failed) {
        if (d_->save)
            d_->save->cancelWriting();
        d_->save.reset();
        return false;
    }
    bool ok = false;
    if (d_->mode == Mode::Output) {
        ok = commitWhole(*d_->save, d_->pending);
        d_->save.reset();
    } else {
        // What is appended is added whole or not at all: a write cut short (a full disk, a limit on the size of
        // files) is taken back to the end the file had, so that the file ends at its last whole line.
        QFile file(d_->path);
        errno = 0;
        if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            const qint64 end = file.size();
            errno = 0;
            ok = file.write(d_->pending) == d_->pending.size() && file.error() == QFileDevice::NoError;
            if (!ok) {
                // Recorded before the resize, which may set errno itself.
                noteWriteError();
                file.resize(end);
            }
            file.close();
        } else {
            noteWriteError();
        }
    }
    d_->pending.clear();
    return ok;
}

// The file's old contents stay in place until the new bytes are written in full.
bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    lastWriteError = 0;
    if (!RegularFileOrNone(path))
        return false;
    QSaveFile out(path);
    errno = 0;
    if (!out.open(kSaveMode)) {
        noteWriteError();
        return false;
    }
    return commitWhole(out, bytes);
}

// ---- reading ----

bool TextFileReader::open(const QString& path)
{
    // Closing first means that a failed open leaves the reader closed and not on the previous
    // file.
    close();
    QFile file(path);
    if (!RegularFileOrNone(path) || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so the error is checked lest a partial file
    // pass for a whole one.
    if (file.error() != QFileDevice::NoError)
        return false;
    openBytes(bytes);
    return true;
}

void TextFileReader::openBytes(const QByteArray& bytes)
{
    close();
    text_ = FromCp1251(bytes);
    pos_ = 0;
    open_ = true;
}

void TextFileReader::close()
{
    text_.clear();
    pos_ = 0;
    open_ = false;
}

void TextFileReader::skipBlanks()
{
    while (pos_ < text_.size() && isBlank(text_.at(pos_)))
        ++pos_;
}

// Takes at most one delimiter after an item: a comma or one line end, with CR LF counted as one.
// Blanks before it are skipped, and where only blanks part two items the position stops at the
// next item.
void TextFileReader::finishItem()
{
    skipBlanks();
    if (pos_ >= text_.size())
        return;
    const QChar c = text_.at(pos_);
    if (c == u',') {
        ++pos_;
    } else if (c == u'\r') {
        ++pos_;
        if (pos_ < text_.size() && text_.at(pos_) == u'\n')
            ++pos_;
    } else if (c == u'\n') {
        ++pos_;
    }
}

// Blanks and line ends before the item are skipped, so a number may stand on a later line. A comma
// always separates: "1,,3" reads as 1, 0 and 3, and "1,5" as two numbers.
bool TextFileReader::readNumber(double& value)
{
    if (!open_)
        return false;
    while (pos_ < text_.size() && (isBlank(text_.at(pos_)) || isLineEnd(text_.at(pos_))))
        ++pos_;
    if (pos_ >= text_.size())
        return false;
    const qsizetype start = pos_;
    while (pos_ < text_.size() && !isBlank(text_.at(pos_)) && !isLineEnd(text_.at(pos_)) && text_.at(pos_) != u',')
        ++pos_;
    QString item = text_.mid(start, pos_ - start);
    // The item and its delimiter are consumed before parsing, so after an item that is no number
    // the next call goes on behind it.
    finishItem();
    if (item.isEmpty()) {  // an empty item between commas
        value = 0;
        return true;
    }
    // An exponent written with D is read as one with E: "1.5D+03" becomes "1.5E+03".
    item.replace(u'D', u'E').replace(u'd', u'e');
    return ParseReal(item.toStdString(), value);
}

bool TextFileReader::readNumber(float& value)
{
    double v = 0;
    // A value beyond the range of float is refused before the cast, and the caller's variable
    // stays unchanged although the item is consumed.
    if (!readNumber(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(v);
    return true;
}

bool TextFileReader::readNumber(int32_t& value)
{
    double v = 0;
    return readNumber(v) && CIntTo(v, value);
}

bool TextFileReader::readNumber(int16_t& value)
{
    double v = 0;
    return readNumber(v) && CIntTo(v, value);
}

// Line ends are not skipped here, unlike in readNumber, so an empty line gives an empty text. In
// quotes a comma belongs to the text: "a,b" in quotes is one item. A quote left open ends at the
// line's end.
bool TextFileReader::readText(QString& text)
{
    if (!open_)
        return false;
    skipBlanks();
    if (pos_ >= text_.size())
        return false;
    if (text_.at(pos_) == u'"') {
        const qsizetype start = ++pos_;
        while (pos_ < text_.size() && text_.at(pos_) != u'"' && !isLineEnd(text_.at(pos_)))
            ++pos_;
        text = text_.mid(start, pos_ - start);
        if (pos_ < text_.size() && text_.at(pos_) == u'"')
            ++pos_;
        // Anything between the closing quote and the delimiter belongs to no item.
        while (pos_ < text_.size() && text_.at(pos_) != u',' && !isLineEnd(text_.at(pos_)))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && text_.at(pos_) != u',' && !isLineEnd(text_.at(pos_)))
            ++pos_;
        // Blanks at the end of an unquoted text are dropped; a quoted text keeps its own.
        qsizetype end = pos_;
        while (end > start && isBlank(text_.at(end - 1)))
            --end;
        text = text_.mid(start, end - start);
    }
    finishItem();
    return true;
}

bool TextFileReader::readText(std::string& utf8)
{
    QString text;
    if (!readText(text))
        return false;
    utf8 = text.toStdString();
    return true;
}

int64_t TextFileReader::lineNumber() const
{
    int64_t ends = 0;
    for (qsizetype i = 0; i < pos_ && i < text_.size(); ++i) {
        const QChar c = text_.at(i);
        // The CR of a CR LF pair is passed over and its LF counted, so the pair counts once.
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text_.size() || text_.at(i + 1) != u'\n')))
            ++ends;
    }
    return ends + 1;
}

// Starts at the current position, so after an item read from mid-line it gives the rest of that
// line. A last line without a line end is returned too.
bool TextFileReader::readLine(QString& line)
{
    if (atEnd())
        return false;
    const qsizetype start = pos_;
    while (pos_ < text_.size() && !isLineEnd(text_.at(pos_)))
        ++pos_;
    line = text_.mid(start, pos_ - start);
    if (pos_ < text_.size() && text_.at(pos_) == u'\r') {
        ++pos_;
        if (pos_ < text_.size() && text_.at(pos_) == u'\n')
            ++pos_;
    } else if (pos_ < text_.size()) {
        ++pos_;  // a lone LF
    }
    return true;
}

// On failure the caller's string is left as it was.
bool TextFileReader::readLine(std::string& utf8)
{
    QString line;
    if (!readLine(line))
        return false;
    utf8 = line.toStdString();
    return true;
}
