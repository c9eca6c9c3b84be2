/*
 * Remembers a file by its length and SHA-256 digest; holds() reads the whole file again through
 * Of() and compares the two stamps, so a check costs a full read.
 */
#include "platform/file_stamp.h"

#include "platform/file_messages.h"
#include "platform/text_file.h"

#include <QCryptographicHash>

namespace {

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

FileStamp::FileStamp(const QString& path, const QByteArray& bytes)
    : path_(path), readable_(true), size_(bytes.size()), digest_(digestOf(bytes))
{
}

FileStamp FileStamp::Of(const QString& path)
{
    QByteArray bytes;
    if (ReadWholeFile(path, bytes))
        return FileStamp(path, bytes);
    // The path is kept, so the stamp counts as taken: a file that becomes readable later makes
    // holds() false, while one still unreadable matches.
    FileStamp none;
    none.path_ = path;
    return none;
}

bool FileStamp::holds() const
{
    if (!taken())
        return true;
    const FileStamp now = Of(path_);
    return now.readable_ == readable_ && now.size_ == size_ && now.digest_ == digest_;
}

QString FileStamp::changedText() const
{
    if (holds())
        return {};
    return QStringLiteral("Файл ") + ShownPath(path_) +
           QStringLiteral(" изменился после загрузки: загрузите его снова");
}

bool ReadStampedFile(const QString& path, QByteArray& bytes, FileStamp& stamp)
{
    // Cleared first, so a failed read does not leave the previous file's stamp.
    stamp = FileStamp();
    if (!ReadWholeFile(path, bytes))
        return false;
    stamp = FileStamp(path, bytes);
    return true;
}
