#pragma once
// What a window read from a file, so that it can tell, before it writes the file again from what it keeps,
// whether the file still holds what it read. A window that loads a file, lets the user edit its copy and then
// replaces the file by the edited copy would otherwise drop without a word whatever reached the file in
// between (the records a model run appended, a row another window saved):
//   QByteArray bytes;
//   FileStamp stamp;
//   if (!ReadStampedFile(path, bytes, stamp)) -> "Не могу найти файл ..."
//   ... read the bytes, keep the copy and the stamp ...
//   if (const QString changed = stamp.changedText(); !changed.isEmpty()) -> MsgBox(changed); nothing written
//   ... replace the file ...; stamp = FileStamp::Of(path): the file as this window wrote it
// The stamp is the file's length and a digest of its bytes: any change of its content counts, however soon
// after the read it came (a modification time may stay the same within its resolution) and whoever made it.

#include <QByteArray>
#include <QString>

class FileStamp {
public:
    FileStamp() = default;  // nothing read: nothing to check
    // The file at `path` holding `bytes`.
    FileStamp(const QString& path, const QByteArray& bytes);
    // The file at `path` as it is now; a file that cannot be read is stamped as one that holds nothing readable.
    static FileStamp Of(const QString& path);

    bool taken() const { return !path_.isEmpty(); }
    // Whether the file still holds the bytes it held when stamped (true for a stamp not taken).
    bool holds() const;
    // Empty while the file holds them; else the refusal of a rewrite from the copy:
    // "Файл \Plan1\Txt1\Orvane1Ras1.txt изменился после загрузки: загрузите его снова".
    QString changedText() const;

private:
    QString path_;
    bool readable_ = false;
    qint64 size_ = 0;
    QByteArray digest_;
};

// Reads the whole file at `path` into `bytes` as TextFileReader::open reads it, and stamps it; false when it
// cannot be read (then `stamp` is not taken).
bool ReadStampedFile(const QString& path, QByteArray& bytes, FileStamp& stamp);
