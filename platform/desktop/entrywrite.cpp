/*
 * Writes desktop entries through a temporary file and recognises later whether an entry is still
 * as written. Writing and clearing up are passed to the shared file helpers. Recognition rests on
 * one hash, either compared with a record kept elsewhere or carried in the entry's own last line.
 */
#include "platform/desktop/entrywrite.h"

#include "platform/drive/filewrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString entryTemporaryFor(const QString& entryPath)
{
    return temporaryBeside(entryPath);
}

bool writeEntryWhole(const QString& entryPath, const QByteArray& text, QFileDevice::Permissions rights, QString* error,
                     const std::function<void()>& whole)
{
    return writeThroughTemporary(entryPath, text, rights, error, whole);
}

bool removeStoppedEntryWrites(const QString& entryPath, QString* why)
{
    return removeTemporaryBeside(entryPath, why);
}

QString entryHash(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool entryHolds(const QString& entryPath, const QString& hash)
{
    QFile entry(entryPath);
    // An entry is a few hundred bytes; anything much larger is not one that was written.
    if (!entry.open(QIODevice::ReadOnly) || entry.size() > (1 << 20))
        return false;
    return entryHash(entry.readAll()) == hash;
}

namespace {
const QByteArray kWrittenKey = QByteArrayLiteral("X-Vantrel-Written-Sha256=");
}

QByteArray withWrittenMark(const QByteArray& text)
{
    // `text` must end in a newline, or the mark joins its last line and holdsWrittenMark won't
    // find it.
    return text + kWrittenKey + entryHash(text).toLatin1() + '\n';
}

bool holdsWrittenMark(const QByteArray& bytes)
{
    if (!bytes.endsWith('\n'))
        return false;
    // Searching from size - 2 skips the final newline. With no earlier one, -1 + 1 makes the start
    // 0.
    const qsizetype start = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArray last = bytes.mid(start, bytes.size() - 1 - start);
    return last.startsWith(kWrittenKey) && last.mid(kWrittenKey.size()) == entryHash(bytes.left(start)).toLatin1();
}

} // namespace platform
