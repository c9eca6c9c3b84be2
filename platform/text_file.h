#pragma once
// Text files of the program: written item by item in 14-column print zones, read back item by item or line by
// line. On disk every file is Windows-1251 (Cyrillic) with CR LF line ends; inside the program text is
// QString (or UTF-8 std::string).
//
// Writing (one print statement = one line):
//   TextFileWriter w;
//   if (!w.open(ProgramPath("Dat/Orvane1.dat"))) -> "Не могу найти файл ..."
//   w.print({day1000, month, year, "   text"});    items in zones, CR LF after the last one
//   w.print({"mSol / 10^25____gamma * 10^16____Lae"});
//   if (!w.close()) -> "Ошибка записи в файл ..."
//
//   Items: a number (any arithmetic type) is written in the print form of PrintNum (platform/numbers.h):
//   a blank or the minus sign before it, its general text (up to 15 significant digits, decimal comma,
//   no grouping) and one blank after it: 5 -> " 5 ", -1234 -> "-1234 ", 1.5 -> " 1,5 ". Numbers that are
//   read back are whole numbers (scaled by the writer, Fix), so they carry no decimal separator. A text
//   item (QString, const char* / std::string in UTF-8) is written unchanged; a line break inside it ("\n")
//   is written as CR LF. A number that must appear without the blanks ("bare digits") is passed as text:
//   QString::number(n).
//   Zones: the first item starts in column 1; each further item starts at the next zone start (columns 1,
//   15, 29, 43, ...) strictly beyond the end of the item before it, so an item of 14 characters or more
//   (one that reaches or passes a zone boundary) moves the next one to the following zone start and at
//   least one blank always stands between two items.
//   A number that is not finite (NaN, infinity) cannot be written: close() then fails and writes nothing.
//
//   Output mode replaces the file through a temporary file in the same folder that is renamed over the old
//   one at close(): a failure never destroys the stored file. Append mode adds to the end of the file and
//   creates it when it is missing; what one close() appends is added whole or not at all (a write cut short
//   is taken back, and the file ends where it ended before). The folder must exist: open() fails otherwise
//   (folders are never created). Nothing reaches the disk before close(); a writer destroyed without close()
//   leaves the file as it was. Only a regular file is replaced or added to: open() fails when a device, a
//   pipe, a socket or a folder stands in the file's place (a link is followed: a link to a regular file
//   writes that file and stays a link).
//   WriteWholeFile(path, bytes) replaces a file by bytes already in the file's coding in the same way.
//
// Reading:
//   TextFileReader r;
//   if (!r.open(path)) -> "Не могу найти файл ..."   (also where a pipe or a device stands in its place)
//   r.readNumber(x) / r.readText(s) / r.readLine(s) each return false at the end of the file or on an item
//   that is not a number -> "Ошибка чтения данных из файла ..."; r.atEnd() is the end-of-file test.
//
//   Items are separated by blanks, commas and line ends. readNumber skips blanks and line ends, reads up to
//   the next blank, comma or line end and takes the text as a number with a decimal point (an optional sign
//   and exponent; "D" is accepted as the exponent letter); an empty item between two commas reads as 0.
//   The integer overloads round half to even and fail outside their type. readText skips blanks and reads a
//   quoted string ("a, b") or the text up to the next comma or line end, trailing blanks removed (so a
//   title line without commas reads as one item). After an item the blanks and one comma or one line end
//   that close it are consumed, so that a readLine after the last item of a line reads the next line, and a
//   readLine after some items of a line reads the rest of that line. readLine reads up to the line end
//   (CR LF, LF or CR) without it. atEnd() is true once everything up to the end of the file was consumed.

#include <QByteArray>
#include <QString>

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Windows-1251 <-> Unicode. A character that the code page lacks is written as '?'.
QByteArray ToCp1251(const QString& text);
QString FromCp1251(const QByteArray& bytes);

// One item of a print statement: a number or a text, kept as the text it is written as.
class PrintItem {
public:
    template <typename T>
        requires(std::integral<T> || std::floating_point<T>) && (!std::same_as<T, bool>) && (!std::same_as<T, char>)
    PrintItem(T number) : PrintItem(static_cast<double>(number), NumberTag{}) {}
    PrintItem(const QString& text) : text_(text) {}
    PrintItem(const char* utf8) : text_(QString::fromUtf8(utf8)) {}
    PrintItem(const std::string& utf8) : text_(QString::fromStdString(utf8)) {}

    const QString& text() const { return text_; }
    bool valid() const { return valid_; }

private:
    struct NumberTag {};
    PrintItem(double number, NumberTag);
    QString text_;
    bool valid_ = true;
};

// The items of one print statement joined in 14-column zones, without the line end (also for a picture's
// Print of a zoned line).
QString ZoneLine(const std::vector<PrintItem>& items);

class TextFileWriter {
public:
    enum class Mode { Output, Append };

    TextFileWriter();
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Opens the file for writing; false when it cannot be created (missing folder, no permission).
    bool open(const QString& path, Mode mode = Mode::Output);
    // One print statement: the items in zones and a line end.
    void print(const std::vector<PrintItem>& items);
    // Writes everything printed since open() and closes the file; false on any failure (the old file stays).
    bool close();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// The error number the system gave for the last save or append of this thread that failed (ENOSPC for a full
// disk, EFBIG for a file-size limit, ...): set by a failed TextFileWriter::open()/close() or WriteWholeFile(),
// reset to 0 when the next one starts; 0 also when the system named no cause (a number that cannot be written,
// a device in the file's place). SaveFailureText (platform/file_messages.h) words it in every failure message.
int LastWriteError();

// Whether `path` names a regular file (a link followed) or nothing. Files are read and written only there: a
// device, a pipe or a socket in a file's place would be replaced by a plain file at the rename of a save, would
// take the text meant for the file, or would keep a read waiting for a writer.
bool RegularFileOrNone(const QString& path);

// Replaces the file at `path` by `bytes` as TextFileWriter's Output mode does; false when it cannot be
// written (the old file then stays as it was).
bool WriteWholeFile(const QString& path, const QByteArray& bytes);

class TextFileReader {
public:
    // Reads the whole file; false when it does not exist or cannot be read.
    bool open(const QString& path);
    // Takes a file's bytes already in memory (Windows-1251) and reads them as open() reads a file.
    void openBytes(const QByteArray& bytes);
    void close();
    bool isOpen() const { return open_; }

    bool readNumber(double& value);
    bool readNumber(float& value);
    bool readNumber(int32_t& value);
    bool readNumber(int16_t& value);
    bool readText(QString& text);
    bool readText(std::string& utf8);
    bool readLine(QString& line);
    bool readLine(std::string& utf8);
    bool atEnd() const { return !open_ || pos_ >= text_.size(); }
    // The number (from 1) of the line in which the next read starts: one more than the line ends before it.
    // It counts from the start of the text on every call.
    int64_t lineNumber() const;

private:
    void skipBlanks();
    void finishItem();
    QString text_;
    qsizetype pos_ = 0;
    bool open_ = false;
};
