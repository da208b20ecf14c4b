#include "platform/desktop/entrywrite.h"

#include "platform/drive/filewrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

QString entryTemporaryFor(const QString& entryPath)
{
    const QFileInfo entry(entryPath);
    return entry.path() + QStringLiteral("/.") + entry.fileName() + QStringLiteral(".norva-new");
}

bool writeEntryWhole(const QString& entryPath, const QByteArray& text, QFileDevice::Permissions rights, QString* error,
                     const std::function<void()>& whole)
{
    // One a stopped write left is ours; anything else of that name stays and is named as the cause.
    removeStoppedEntryWrites(entryPath);
    return writeThroughTemporary(entryPath, entryTemporaryFor(entryPath), text, rights, error, whole);
}

namespace {

// What every entry the suite writes begins with.
const QByteArray kEntryStart = QByteArrayLiteral("[Desktop Entry]\n");

// The temporary of a stopped write: a plain file (the write makes it new, never a link) that
// holds the start of an entry, or nothing yet.
bool isStoppedWrite(const QString& temporary)
{
    const QFileInfo info(temporary);
    if (!info.isFile() || info.isSymLink())
        return false;
    QFile file(temporary);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(kEntryStart.size());
    return start.isEmpty() || (start.size() == kEntryStart.size() ? start == kEntryStart : kEntryStart.startsWith(start));
}

} // namespace

void removeStoppedEntryWrites(const QString& entryPath)
{
    const QString temporary = entryTemporaryFor(entryPath);
    if (isStoppedWrite(temporary))
        QFile::remove(temporary);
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
    return text + kWrittenKey + entryHash(text).toLatin1() + '\n';
}

bool holdsWrittenMark(const QByteArray& bytes)
{
    if (!bytes.endsWith('\n'))
        return false;
    const qsizetype start = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArray last = bytes.mid(start, bytes.size() - 1 - start);
    return last.startsWith(kWrittenKey) && last.mid(kWrittenKey.size()) == entryHash(bytes.left(start)).toLatin1();
}

} // namespace platform
