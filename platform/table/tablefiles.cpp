/*
 * Turns table names into file paths, creates, copies and deletes the files behind them, and
 * remembers per file what the running program does with it. A name goes through logicalName() and
 * filePath() first; the functions that take a path use it as given and do not check it. The open
 * count, write counter and damage text share one map behind stateOf(), in memory only. remove()
 * and copy() consult the open count, while create() and snapshot() do not, so their callers must
 * know that the target is free.
 */
#include "platform/table/tablefiles.h"

#include "platform/drive/filemodes.h"
#include "platform/table/swapjournal.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablesession.h"
#include "platform/table/tablestorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>

namespace platform::tablefiles {

namespace {

const QString kExtension = QStringLiteral(".dat");

// What this program knows of each file it used, by absolute path. A map, so a counter's
// address stays put while other files are added.
struct FileState {
    int opens = 0;
    quint64 writes = 0;
    // Empty means no damage is known.
    QString damage;
};

// Asking about an unknown path adds a fresh entry, and entries are never erased. The key is made
// absolute but keeps its case, so two spellings of one file would count apart; paths from
// filePath() agree on the spelling found on disk.
FileState& stateOf(const QString& path)
{
    static std::map<QString, FileState> files;
    return files[QFileInfo(path).absoluteFilePath()];
}

// Control characters (C0 and C1), and the marks that change the direction of text, which
// make a name show as another one in a list or a message.
bool hasControlCharacter(const QString& name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || u == 0x061c || u == 0x200e || u == 0x200f ||
            (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

}  // namespace

QString logicalName(const QString& name)
{
    const bool bad = name.isEmpty() || name.startsWith(QLatin1Char('.')) ||
                     name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                     name.contains(QLatin1String("..")) || hasControlCharacter(name);
    if (bad)
        throw TableError(TableError::BadName, QStringLiteral("Invalid table name '%1'").arg(name));
    QString logical = name;
    // Only one extension goes: "Orders.DAT" gives "Orders", and "a.dat.dat" gives "a.dat".
    if (logical.endsWith(kExtension, Qt::CaseInsensitive))
        logical.chop(kExtension.size());
    if (logical.isEmpty())
        throw TableError(TableError::BadName, QStringLiteral("Invalid table name '%1'").arg(name));
    return logical;
}

QString filePath(const QString& folder, const QString& name)
{
    // The name is checked before the folder is touched, so a bad one throws without any work on
    // disk.
    const QString fileName = logicalName(name) + kExtension;
    // A restore cut short is settled before the folder's first table is looked for.
    swapjournal::settleOnce(folder);
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    // An exact match wins over one that differs in case, and spares listing the folder.
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    // Nothing matched: the caller gets the path a new table would have.
    return exact;
}

bool exists(const QString& folder, const QString& name)
{
    return QFileInfo::exists(filePath(folder, name));
}

bool remove(const QString& folder, const QString& name)
{
    const QString path = filePath(folder, name);
    if (isOpen(path))
        return false;
    // A file already gone counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

void create(const QString& path, const TableSchema& schema)
{
    QFile file(path);
    // NewOnly fails on an existing file, so the cleanup below can only delete a file this call
    // made. SQLite accepts the empty file as a new database.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerAndGroup))
        throw TableError(TableError::Database, QStringLiteral("Cannot create '%1': %2").arg(path, file.errorString()));
    file.close();
    try {
        TableSession session;
        session.openMain(path);
        const QSqlDatabase db = session.database();
        // One transaction holds the tables, indexes and stored schema together.
        session.begin();
        storage::createMetaTables(db, QStringLiteral("main"));
        storage::createDataTable(db, QStringLiteral("main"), QStringLiteral("data"), schema);
        storage::createIndexes(db, QStringLiteral("main"), schema);
        storage::writeSchema(db, QStringLiteral("main"), schema);
        session.commit();
    } catch (...) {
        // The session was destroyed on leaving the try block, so the file is closed by now.
        QFile::remove(path);
        throw;
    }
}

void copy(const QString& folder, const QString& from, const QString& to)
{
    const QString source = filePath(folder, from);
    const QString target = filePath(folder, to);
    if (!QFileInfo::exists(source))
        throw TableError(TableError::NotFound, QStringLiteral("Table '%1' does not exist").arg(from));
    // Only the target must be closed; the source may be in use.
    if (isOpen(target))
        throw TableError(TableError::Database, QStringLiteral("Table '%1' is in use").arg(to));
    snapshot(source, target);
}

void snapshot(const QString& sourcePath, const QString& targetPath)
{
    // VACUUM INTO gives a consistent copy even while another cursor reads the source, and
    // never a half-written target: it goes to a temporary name and is renamed at the end.
    const QString temporary = targetPath + QStringLiteral(".tmp");
    // VACUUM INTO refuses a target that already has content, such as one left by an interrupted
    // copy.
    QFile::remove(temporary);
    {
        TableSession session;
        session.openMain(sourcePath);
        QSqlQuery q(session.database());
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(temporary);
        if (!q.exec()) {
            QFile::remove(temporary);
            throw TableError(TableError::Database, QStringLiteral("Cannot copy table '%1' to '%2': %3")
                                                       .arg(sourcePath, targetPath, storage::failureText(q.lastError())));
        }
    }
    QFile::setPermissions(temporary, kOwnerAndGroup);
    // QFile::rename() does not overwrite, so the old target has to go first.
    QFile::remove(targetPath);
    if (!QFile::rename(temporary, targetPath))
        throw TableError(TableError::Database, QStringLiteral("Cannot replace table '%1'").arg(targetPath));
}

bool isTableFile(const QString& path)
{
    QFile file(path);
    // The signature is 15 characters plus the terminating zero, hence the explicit 16. An empty or
    // shorter file compares unequal and gives false.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

void registerOpen(const QString& path)
{
    ++stateOf(path).opens;
}

void unregisterOpen(const QString& path)
{
    FileState& state = stateOf(path);
    // An unmatched call stops at zero; a negative count would hide the next open.
    state.opens = std::max(0, state.opens - 1);
}

bool isOpen(const QString& path)
{
    return stateOf(path).opens > 0;
}

quint64* writeCounter(const QString& path)
{
    // The pointer stays valid because map entries do not move and none is erased.
    return &stateOf(path).writes;
}

void noteDamage(const QString& path, const QString& problem)
{
    // A later problem replaces the earlier one.
    stateOf(path).damage = problem;
}

QString damageOf(const QString& path)
{
    return stateOf(path).damage;
}

void clearDamage(const QString& path)
{
    // Only the text is reset; the open count and write counter carry on.
    stateOf(path).damage.clear();
}

}  // namespace platform::tablefiles
