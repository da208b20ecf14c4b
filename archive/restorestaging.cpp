#include "archive/restorestaging.h"

#include "archive/namemask.h"

#include "platform/table/restructure.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"
#include "platform/table/tablefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTextStream>

namespace archive {

namespace {

const QString kWork = QStringLiteral(".restore-work");
const QString kManifest = QStringLiteral("manifest");

// A line of the move list: "+name" a file with no current one, "=name" one replacing a
// current file, "-name" a current file removed first.
QStringList readManifest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool moveFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::rename(from, to);
}

}  // namespace

QString entryFileName(const QString& storedName)
{
    QString name = storedName;
    name.replace(u'\\', u'/');
    return name.section(u'/', -1);
}

QString checkedEntryName(const ZipEntry& entry)
{
    const QString name = entryFileName(entry.storedName);
    if (entry.storedName.endsWith(u'/') || entry.storedName.endsWith(u'\\'))
        return {};
    if (!entry.regularFile)
        throw ZipError(QStringLiteral("The archive entry %1 is not a plain file and is refused").arg(entry.storedName));
    bool control = false;
    for (QChar c : name)
        control = control || c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (name.isEmpty() || name == u"." || name == u".." || control)
        throw ZipError(QStringLiteral("The archive entry \"%1\" has a name that cannot be restored").arg(entry.storedName));
    return name;
}

RestoreStaging::RestoreStaging(QList<QString> folders)
    : m_folders(std::move(folders)), m_staged(m_folders.size()), m_names(m_folders.size())
{
}

RestoreStaging::~RestoreStaging()
{
    if (!m_done)
        abandon();
}

QString RestoreStaging::workOf(int folder) const
{
    return m_folders[folder] + u'/' + kWork;
}

void RestoreStaging::recoverLeftovers()
{
    for (int i = 0; i < m_folders.size(); ++i) {
        if (QFileInfo::exists(workOf(i) + u'/' + kManifest))
            rollBack(i);
        QDir(workOf(i)).removeRecursively();
    }
}

bool RestoreStaging::isStaged(int folder, const QString& name) const
{
    return m_staged[folder].contains(name.toLower());
}

QString RestoreStaging::existingTarget(int folder, const QString& name) const
{
    const QDir dir(m_folders[folder]);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString& other : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(other);
    return {};
}

void RestoreStaging::extract(int folder, const ZipReader& reader, const ZipEntry& entry, const QString& name)
{
    const QString staging = workOf(folder) + QStringLiteral("/new");
    if (!QDir().mkpath(staging))
        throw ZipError(QStringLiteral("Cannot create the folder %1").arg(staging));
    // The entry, the file it replaces kept aside and a margin must fit.
    const QStorageInfo disk(staging);
    if (disk.isValid() && entry.size > quint64(std::max<qint64>(0, disk.bytesAvailable())))
        throw ZipError(QStringLiteral("%1 in the archive is larger than the free space of %2")
                           .arg(entry.storedName, m_folders[folder]));
    reader.extract(entry, staging + u'/' + name);
    m_staged[folder].insert(name.toLower());
    m_names[folder].append(name);
    ++m_written;
}

void RestoreStaging::checkTables() const
{
    for (int i = 0; i < m_folders.size(); ++i) {
        const QString staging = workOf(i) + QStringLiteral("/new");
        for (const QString& name : m_names[i]) {
            const QString path = staging + u'/' + name;
            const QString current = existingTarget(i, name);
            if (!current.isEmpty() && platform::tablefiles::isOpen(current))
                throw ZipError(QStringLiteral("The table %1 is open in this program; close it and restore again.")
                                   .arg(QFileInfo(current).fileName()));
            if (!platform::tablefiles::isTableFile(path))
                continue;
            QString problem;
            if (!platform::verifyTable(path, &problem))
                throw ZipError(QStringLiteral("The table %1 in the archive is damaged: %2").arg(name, problem));
            if (name.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
                platform::Table table(staging, name);
                table.open();   // throws TableError when it is no table of ours
            }
        }
    }
}

void RestoreStaging::commit(const QList<QStringList>& replaceMasks)
{
    for (int i = 0; i < m_folders.size(); ++i) {
        const QString work = workOf(i);
        const QDir dir(m_folders[i]);
        QStringList manifest;
        QStringList removed;
        if (i < replaceMasks.size()) {
            for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot))
                if (matchesAny(name, replaceMasks[i]) && !isStaged(i, name)) {
                    if (platform::tablefiles::isOpen(dir.filePath(name)))
                        throw ZipError(QStringLiteral("The table %1 is open in this program; close it and restore again.")
                                           .arg(name));
                    removed.append(name);
                    manifest.append(u'-' + name);
                }
        }
        QHash<QString, QString> replacing;   // staged name -> current file name
        for (const QString& name : m_names[i]) {
            const QString current = existingTarget(i, name);
            replacing.insert(name, current.isEmpty() ? QString() : QFileInfo(current).fileName());
            const QString currentName = QFileInfo(current).fileName();
            // A current file named in another case is removed, and the new one counts as new.
            manifest.append((currentName == name ? u'=' : u'+') + name);
            if (!current.isEmpty() && currentName != name)
                manifest.append(u'-' + currentName);
        }
        if (manifest.isEmpty())
            continue;
        QDir().mkpath(work + QStringLiteral("/old"));
        QSaveFile list(work + u'/' + kManifest);
        if (!list.open(QIODevice::WriteOnly) || list.write(manifest.join(u'\n').toUtf8()) < 0 || !list.commit())
            throw ZipError(QStringLiteral("Cannot write in %1").arg(m_folders[i]));

        bool ok = true;
        for (const QString& name : removed)
            ok = ok && moveFile(dir.filePath(name), work + QStringLiteral("/old/") + name);
        for (const QString& name : m_names[i]) {
            const QString current = replacing.value(name);
            if (!current.isEmpty())
                ok = ok && moveFile(dir.filePath(current), work + QStringLiteral("/old/") + current);
            ok = ok && moveFile(work + QStringLiteral("/new/") + name, dir.filePath(name));
        }
        if (!ok) {
            for (int j = 0; j <= i; ++j)
                rollBack(j);
            throw ZipError(QStringLiteral("Cannot replace the files of %1; they were put back as they were.")
                               .arg(m_folders[i]));
        }
    }
    // Everything is in place: only now are the replaced files let go.
    for (int i = 0; i < m_folders.size(); ++i)
        QDir(workOf(i)).removeRecursively();
    m_done = true;
}

void RestoreStaging::rollBack(int folder) const
{
    const QString work = workOf(folder);
    const QDir dir(m_folders[folder]);
    for (const QString& line : readManifest(work + u'/' + kManifest)) {
        const QString name = line.mid(1);
        const QString kept = work + QStringLiteral("/old/") + name;
        if (QFileInfo::exists(kept))
            moveFile(kept, dir.filePath(name));
        else if (line.startsWith(u'+'))
            QFile::remove(dir.filePath(name));   // it had no current file: whatever stands there is new
    }
    QDir(work).removeRecursively();
}

void RestoreStaging::abandon()
{
    for (int i = 0; i < m_folders.size(); ++i) {
        if (QFileInfo::exists(workOf(i) + u'/' + kManifest))
            rollBack(i);
        QDir(workOf(i)).removeRecursively();
    }
    m_done = true;
}

}  // namespace archive
