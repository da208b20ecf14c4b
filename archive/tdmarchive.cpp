/*
 * Packs files into dated zip archives and restores them, reporting each outcome through an
 * ArchiveResult and message boxes. An archive run collects the matching files, copies each into a
 * work folder, zips the copies, reads the zip back and then renames it to its final name. A
 * restore matches the archive's entries against one mask list per folder, stages what the user
 * agrees to, checks the staged tables and then commits them together. Both first give way to a
 * pending run and then hold an ArchiveOperation, whose shared count tells other code that tables
 * are in use. Restores cut short are settled before new files are staged.
 */
#include "archive/tdmarchive.h"

#include "archive/archivesettings.h"
#include "archive/namemask.h"
#include "archive/restoreleftout.h"
#include "archive/restorestaging.h"
#include "archive/zipfile.h"

#include "engine/tdmpending.h"
#include "platform/desktop/dialogservice.h"
#include "platform/drive/filewrite.h"
#include "platform/drive/wholefile.h"
#include "engine/folders.h"
#include "platform/drive/writablename.h"
#include "platform/ini/inierror.h"
#include "platform/ini/inifile.h"
#include "platform/table/tableerror.h"
#include "platform/table/table.h"
#include "platform/table/swapjournal.h"
#include "platform/table/tablefiles.h"
#include "platform/table/tablesession.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace archive {

namespace {

// A count rather than a flag: while two markers are alive, the end of one still leaves an
// operation in progress.
int g_operations = 0;

// Lies inside the archive folder and is removed at both the start and the end of a run, so nothing
// that must last may be kept in it.
const QString kWorkFolder = QStringLiteral(".archive-work");

// Files a mask may pick but an archive never holds: the database engines' side files, which
// belong to a table's open connection, and hidden files.
bool neverArchived(const QString& name)
{
    // The lock file's name is matched in any case, the three side-file suffixes in lower case as
    // written here.
    return name.startsWith(u'.') || name.compare(QStringLiteral("dbisam.lck"), Qt::CaseInsensitive) == 0 ||
           name.endsWith(QStringLiteral("-journal")) || name.endsWith(QStringLiteral("-wal")) ||
           name.endsWith(QStringLiteral("-shm"));
}

// The stored name serves twice: as the entry's name in the zip and as the path of the staged copy
// below the work folder.
struct SourceFile {
    QString path;
    QString storedName;
};

// The order is folder, then mask, then name, and a file goes in once, at its first match. If two
// roles point to one folder, its files are stored under the role listed first; the second role
// adds those its own pass finds unseen, which is none, because the masks are the same.
QList<SourceFile> collectFiles(const QList<FolderRole>& folders, const QStringList& masks)
{
    QList<SourceFile> files;
    QSet<QString> seen;
    for (FolderRole role : folders) {
        const QDir dir(folderOf(role));
        const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& mask : masks) {
            for (const QString& name : names) {
                if (neverArchived(name) || !matchesMask(name, mask))
                    continue;
                const QString path = dir.absoluteFilePath(name);
                // Keyed by absolute path, not by name: files of the same name in two different
                // folders are both kept, while one file picked by two masks is not stored twice.
                if (seen.contains(path))
                    continue;
                seen.insert(path);
                files.append({path, storedFolderName(role) + u'/' + name});
            }
        }
    }
    return files;
}

void removeFolder(const QString& path)
{
    QDir dir(path);
    if (dir.exists())
        dir.removeRecursively();
}

void showError(const QString& text)
{
    platform::messageDlg(text, platform::MessageKind::Error, platform::MessageButton::Ok);
}

// Copies one file into the staging folder: a table as a consistent snapshot, anything else
// as it stands.
void stageFile(const SourceFile& file, const QString& target)
{
    // The stored name has a role folder in front, so that subfolder must exist before the copy is
    // written.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (platform::tablefiles::isTableFile(file.path)) {
        platform::tablefiles::snapshot(file.path, target);
        return;
    }
    QString why;
    if (!platform::copyWhole(file.path, target, &why))
        throw ZipError(QStringLiteral("Cannot copy %1: %2").arg(file.path, why));
}

// A mailed archive leaves the shop: the user table goes without its passwords.
void blankPasswords(const QString& stagedPath)
{
    // Works on the staged copy, so the shop's own user table keeps its passwords. The table object
    // ends with this function, before the caller adds the file to the zip.
    const QFileInfo info(stagedPath);
    if (info.fileName().compare(QStringLiteral("Security.dat"), Qt::CaseInsensitive) != 0 ||
        !platform::tablefiles::isTableFile(stagedPath))
        return;
    platform::Table users(info.absolutePath(), info.fileName());
    users.open();
    if (!users.hasField(QStringLiteral("Password")))
        return;
    // Every row is changed within one transaction, committed after the last row has been posted.
    platform::Transaction transaction = users.session().transaction();
    for (bool more = users.first(); more; more = users.next()) {
        users.edit();
        users.clearValue(QStringLiteral("Password"));
        users.post();
    }
    transaction.commit();
}

// Tells the user what settling restores cut short did, in one box.
QString showSettledRestores()
{
    const QStringList notices = platform::swapjournal::takeNotices();
    if (notices.isEmpty())
        return {};
    const QString text = notices.join(QStringLiteral("\r\n"));
    platform::messageDlg(text, platform::MessageKind::Warning, platform::MessageButton::Ok);
    return text;
}

// The end message's note on what a restore of `typeName` left out, with the register
// lines of the restored data folder the program INI does not map.
QString restoreLeavesOut(const QString& typeName, const QList<FolderRole>& folders, const QList<QString>& targets)
{
    // The caller fills at most three targets, so the data folder's index may lie beyond them: with
    // Data as the fourth role the index is 3 and the size 3, and the note is made without a
    // folder.
    const qsizetype data = folders.indexOf(FolderRole::Data);
    if (data < 0 || data >= targets.size())
        return RestoreLeavesOut(typeName, QString(), nullptr);
    try {
        const platform::IniFile settings(programIniPath());
        return RestoreLeavesOut(typeName, targets.value(data), &settings);
    } catch (const platform::IniError&) {
        // An unreadable program INI does not spoil a finished restore: the note is still made,
        // without the settings to compare with.
        return RestoreLeavesOut(typeName, targets.value(data), nullptr);
    }
}

}  // namespace

// Each folder has its own try block, so one without readable settings does not keep the others
// from being settled. The notices are taken after the loop, which is why the user sees one box and
// not one per folder.
QString settleCutShortRestores()
{
    for (FolderRole role : {FolderRole::Data, FolderRole::Reports, FolderRole::Templates, FolderRole::Ledgrin}) {
        try {
            const QString folder = folderOf(role);
            // Settling comes before clearing: a swap that was cut short may still need its staged
            // files to be finished.
            platform::swapjournal::settleNow(folder);
            // A restore stopped while it unpacked left copies of the archive's files there;
            // one running now (this is also called at a mode switch) still needs its own.
            if (!ArchiveOperationInProgress())
                platform::swapjournal::clearStaged(folder);
        } catch (const platform::IniError&) {
            // No folder settings to read: its tables cannot be opened either, and are
            // settled when they are.
        }
    }
    return showSettledRestores();
}

// Callers return the result as it is when this gives true: ok keeps its initial false and the
// message has already been shown.
bool TdmArchive::refusedWhilePending(ArchiveResult& result)
{
    if (!PendingRunInProgress())
        return false;
    result.message = RunInProgressMessage();
    platform::showMessage(result.message);
    return true;
}

bool ArchiveOperationInProgress()
{
    return g_operations > 0;
}

ArchiveOperation::ArchiveOperation()
{
    ++g_operations;
}

ArchiveOperation::~ArchiveOperation()
{
    --g_operations;
}

QString archiveFileName(const QString& folder, const QString& typeName, const QDateTime& when)
{
    // One fixed form, so names sort and read the same on every machine.
    const QLocale c = QLocale::c();
    QString date = c.toString(when.date(), QStringLiteral("M/d/yyyy"));
    QString time = c.toString(when.time(), QStringLiteral("h:mm:ss AP"));
    // Slashes and colons cannot stand in a file name on Windows. For type "Setup" on 5 March 2024
    // at 09:07:02, the date becomes "3_5_2024" and the time "9_07_02_AM"; the space between them
    // is added afterwards and stays.
    date.replace(u'/', u'_');
    time.replace(u':', u'_').replace(u' ', u'_');
    return folder + u'/' + platform::writableFileName(typeName + date + u' ' + time) + QStringLiteral(".zip");
}

namespace {

// The name a new archive takes beside those already there. The clock gives one name again in
// the hour a DST change repeats (and twice in a second): the older archive is kept and the new
// one is numbered, "<name> (2).zip".
QString unusedArchiveName(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    // Expects a path ending in ".zip", as archiveFileName builds it, and cuts those four
    // characters. If "A.zip" and "A (2).zip" exist, the loop ends at "A (3).zip".
    const QString stem = path.chopped(int(qstrlen(".zip")));
    for (int n = 2;; ++n) {
        const QString numbered = stem + QStringLiteral(" (%1).zip").arg(n);
        if (!QFileInfo::exists(numbered))
            return numbered;
    }
}

// "<id>.tEcrPrg..." gives "<id>"; a saved copy ("..dat_Sav") or any other name gives nothing.
QString programIdOf(const QString& name)
{
    // "12.tEcrPrgPLU.dat" gives "12", while "12.tEcrPrgPLU.dat_Sav" gives an empty string. Callers
    // append the result unchecked and leave it to sortedUnique to drop the empty ones.
    if (!name.contains(u'.') || name.contains(QStringLiteral("dat_Sav")) || !name.contains(QStringLiteral(".tEcrPrg")))
        return {};
    return name.section(u'.', 0, 0);
}

// The order is that of text, not of numbers: "10" comes before "2".
QStringList sortedUnique(QStringList ids)
{
    ids.removeAll(QString());
    ids.sort();
    ids.removeDuplicates();
    return ids;
}

}  // namespace

// A name that matches both masks adds its id twice, and several tables of one program repeat it;
// sortedUnique reduces them to one. A folder that does not exist lists no files and gives an empty
// list.
QStringList pluProgramIds(const QString& dataFolder)
{
    QStringList ids;
    const QStringList names = QDir(dataFolder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& mask : {QStringLiteral("*PLU*.*"), QStringLiteral("*UPC*.*")})
        for (const QString& name : names)
            if (!neverArchived(name) && matchesMask(name, mask))
                ids.append(programIdOf(name));
    return sortedUnique(ids);
}

QStringList archiveProgramIds(const QString& archivePath, bool pluOnly)
{
    QStringList ids;
    const ZipReader reader(archivePath);
    for (const ZipEntry& entry : reader.entries()) {
        // The role folder in front of the stored name is cut off, so that the masks and the id see
        // the bare file name.
        const QString name = entryFileName(entry.storedName);
        if (pluOnly && !matchesAny(name, {QStringLiteral("*PLU*.*"), QStringLiteral("*UPC*.*")}))
            continue;
        ids.append(programIdOf(name));
    }
    return sortedUnique(ids);
}

// Keeps a reference, so a clock passed in must outlive this object. The default one is a
// function-local static and lasts as long as the program.
TdmArchive::TdmArchive(const platform::WallClock& clock) : m_clock(clock) {}

const platform::WallClock& TdmArchive::systemClock()
{
    static const platform::SystemWallClock clock;
    return clock;
}

// With no matching file the result is ok with a count of 0, and archivePath then holds a name
// under which nothing was written. The count is set last, so it stays 0 after a failure.
ArchiveResult TdmArchive::writeArchive(const QList<FolderRole>& folders, const QString& archiveFolder,
                                       const QString& typeName, const QStringList& masks, ArchiveMeters* meters,
                                       bool forMail)
{
    ArchiveResult result;
    const QString work = archiveFolder + u'/' + kWorkFolder;
    // The partial archive goes; the sources were only read.
    const auto fail = [&](const QString& text) {
        removeFolder(work);
        // Must be reset here, because ok is already set to true before the first file is packed.
        result.ok = false;
        result.message = text;
        showError(text);
    };
    try {
        QString why;
        if (!platform::makeFolder(archiveFolder, &why))
            throw ZipError(QStringLiteral("Cannot create the archive folder %1: %2").arg(archiveFolder, why));
        // What a run cut short left behind; the sources were never touched by it.
        removeFolder(work);
        if (!platform::makeFolder(work, &why))
            throw ZipError(QStringLiteral("Cannot create the folder %1: %2").arg(work, why));

        const QList<SourceFile> files = collectFiles(folders, masks);
        result.archivePath = unusedArchiveName(archiveFileName(archiveFolder, typeName, m_clock.now()));
        result.ok = true;
        if (files.isEmpty()) {
            removeFolder(work);
            return result;
        }

        const QString partial = work + QStringLiteral("/archive.zip");
        {
            // The inner block ends the writer before the reader below opens the same file.
            ZipWriter writer(partial);
            int done = 0;
            for (const SourceFile& file : files) {
                // The copies stay in the work folder until it is removed, so the disk must hold
                // them all beside the growing zip.
                const QString staged = work + u'/' + file.storedName;
                stageFile(file, staged);
                // Has to come before addFile, or the passwords would go into the zip.
                if (forMail)
                    blankPasswords(staged);
                writer.addFile(staged, file.storedName);
                if (meters)
                    meters->item(++done, int(files.size()));
            }
            // The share is turned into whole percent, cut off and not rounded: 0.375 shows as 37.
            writer.close([meters](double share) {
                if (meters)
                    meters->total(int(share * 100), 100);
            });
        }
        // Read back before it counts as saved: every entry, its size and its CRC.
        const ZipReader check(partial);
        // Verifying covers the entries that are present; a file that is missing altogether shows
        // up in this comparison of counts.
        if (check.entries().size() != files.size())
            throw ZipError(QStringLiteral("The archive %1 did not keep every file").arg(result.archivePath));
        check.verify();
        // QFile::rename does not replace an existing file, so the name has to be free. This comes
        // after the checks, so a zip that fails them does not reach its final name.
        QFile::remove(result.archivePath);
        if (!QFile::rename(partial, result.archivePath))
            throw ZipError(QStringLiteral("Cannot write the archive %1").arg(result.archivePath));
        QFile::setPermissions(result.archivePath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        removeFolder(work);
        // Sets the file bar back to empty.
        if (meters)
            meters->item(0, 1);
        result.count = int(files.size());
    } catch (const ZipError& e) {
        fail(e.text());
    } catch (const platform::TableError& e) {
        fail(e.message());
    }
    return result;
}

ArchiveResult TdmArchive::ArchiveZip(const QList<FolderRole>& folders, const QString& archiveFolder,
                                     const QString& typeName, const QStringList& masks, ArchiveMeters* meters)
{
    ArchiveResult result;
    if (refusedWhilePending(result))
        return result;
    const ArchiveOperation operation;
    result = writeArchive(folders, archiveFolder, typeName, masks, meters, false);
    // writeArchive has already shown the error, so no second box follows.
    if (!result.ok)
        return result;
    result.message = result.count > 0
                         ? QString::number(result.count) + QStringLiteral(" files have been saved to ") + result.archivePath
                         : QStringLiteral("There were no files to archive.");
    platform::showMessage(result.message);
    return result;
}

// The item is used directly as an index into archiveTypes(), so it must be a valid one.
std::optional<QString> TdmArchive::itemFolder(int item, ArchiveResult& result)
{
    try {
        return archiveFolderFor(QString::fromLatin1(archiveTypes()[item].typeName));
    } catch (const platform::IniError& e) {
        result.message = QString::fromStdString(e.what());
        showError(result.message);
        return std::nullopt;
    }
}

ArchiveResult TdmArchive::ArchiveItem(int item, ArchiveMeters* meters)
{
    ArchiveResult result;
    const std::optional<QString> folder = itemFolder(item, result);
    if (!folder)
        return result;
    const ArchiveType& type = archiveTypes()[item];
    return ArchiveZip(type.folders, *folder, QString::fromLatin1(type.typeName), type.masks, meters);
}

ArchiveResult TdmArchive::RestoreItem(int item, ArchiveMeters* meters)
{
    // The type needs its namespace here, because inside the class the plain name means this
    // method. The empty archive name passed below makes RestoreArchive ask for the file.
    const archive::RestoreItem& restore = restoreItems()[item];
    return RestoreArchive(restore.folders, QString(), QString::fromLatin1(restore.typeName), restore.masks,
                          restore.replaceFirst, meters);
}

// If the user declines the warning or closes the file dialog, the result comes back with ok false
// and an empty message, and no file has been touched. An empty type name skips the check of the
// archive's name and selects the message for program files at the end.
ArchiveResult TdmArchive::RestoreArchive(const QList<FolderRole>& folders, QString archiveFile, const QString& typeName,
                                         const QList<QStringList>& masks, bool replaceFirst, ArchiveMeters* meters)
{
    ArchiveResult result;
    if (refusedWhilePending(result))
        return result;
    const ArchiveOperation operation;
    // The answers are kept in a member that outlives one restore, so they are begun afresh each
    // time; true is passed once the user has agreed to replace everything.
    m_overwrite.begin(false);
    if (replaceFirst) {
        const auto answer = platform::messageDlg(
            QStringLiteral("This procedure will first delete all your data files and replace \r\nthem with the files "
                           "from the selected archive. Do you want to \r\ncontinue?"),
            platform::MessageKind::Warning, platform::MessageButton::Yes | platform::MessageButton::No);
        if (answer != platform::MessageButton::Yes)
            return result;
        m_overwrite.begin(true);
    }
    if (archiveFile.isEmpty()) {
        platform::FileDialogRequest request;
        request.filter = archiveFilter(typeName);
        request.filterIndex = 1;
        request.folder = archiveFolderFor(typeName);
        const platform::FileDialogResult chosen = platform::dialogService().openFile(request);
        if (!chosen.accepted || chosen.file().isEmpty())
            return result;
        archiveFile = chosen.file();
    }
    result.archivePath = archiveFile;
    if (!typeName.isEmpty() && !CheckArchiveName(typeName, archiveFile)) {
        result.message = QStringLiteral("File name does not conform to specified naming conventions.  Please select another file.");
        platform::showMessage(result.message);
        return result;
    }

    QList<QString> targets;
    // Target i goes with mask list i. Roles after the third are ignored.
    for (int i = 0; i < folders.size() && i < 3; ++i)
        targets.append(folderOf(folders[i]));
    // Declared outside the try block so that the handlers can abandon it. An exception of another
    // type leaves through its destructor, which also drops what was not committed.
    RestoreStaging staging(targets);
    staging.setMoveObserver(m_moveObserver);
    try {
        // Settling can move files back or into place, so it must come before the current files are
        // looked up and the user is asked about them.
        staging.recoverLeftovers();
        showSettledRestores();
        const ZipReader reader(archiveFile);
        const QList<ZipEntry> entries = reader.entries();
        const auto ask = [](const QString& question) {
            return platform::messageDlg(question, platform::MessageKind::Confirmation,
                                        platform::MessageButton::Yes | platform::MessageButton::No |
                                            platform::MessageButton::NoToAll | platform::MessageButton::YesToAll);
        };
        // Every folder goes through all entries. The masks decide where an entry goes, not the
        // role folder it was stored under, so one entry may be restored into two folders.
        for (int i = 0; i < targets.size(); ++i) {
            const QStringList list = masks.value(i);
            int done = 0;
            for (const ZipEntry& entry : entries) {
                if (meters)
                    meters->item(++done, int(entries.size()));
                // The name is checked before the masks, so a link or a forbidden name stops the
                // whole restore even if no mask would have picked that entry.
                const QString name = checkedEntryName(entry);
                // If two entries have the same file name, the first one staged for this folder
                // wins and the later one is skipped without a question.
                if (name.isEmpty() || !matchesAny(name, list) || staging.isStaged(i, name))
                    continue;
                // The user is asked when a current file would be replaced; new names are staged
                // without a question. Extraction writes to the staging folder, so a failure after
                // some answers leaves the current files as they were.
                const QString existing = staging.existingTarget(i, name);
                if (!existing.isEmpty() && !m_overwrite.confirm(existing, ask))
                    continue;
                staging.extract(i, reader, entry, name);
            }
            if (meters)
                meters->total(i + 1, int(targets.size()));
        }
        // Must come before the commit: a damaged table found here stops the restore while the
        // current files are still in place.
        staging.checkTables();
        // Replace first clears every folder with the first mask list, as the restore items
        // give it: a file only another list names stays unless the archive brings it back.
        staging.commit(replaceFirst ? masks.value(0) : QStringList());
        result.count = staging.writtenCount();
    } catch (const ZipError& e) {
        // The result keeps its initial ok of false, while archivePath still names the archive that
        // was read.
        staging.abandon();
        result.message = e.text();
        showError(result.message);
        return result;
    } catch (const platform::TableError& e) {
        staging.abandon();
        result.message = e.message();
        showError(result.message);
        return result;
    }
    if (meters)
        meters->item(0, 1);
    result.ok = true;
    if (typeName.isEmpty()) {
        result.message = m_overwrite.anyReplaced() || result.count > 0
                             ? QStringLiteral("Your selected program files have been restored.  You may need to create "
                                              "machine(s) with the selected program IDs in order to link to your data.")
                             : QStringLiteral("You have chosen not to replace any of your archived files.");
    } else if (result.count == 0) {
        result.message = QStringLiteral("You have chosen not to restore any of your archived files.");
    } else {
        // Names the first target even if files went into several folders. The note on what was
        // left out follows after a blank line, in the same box.
        result.message = QString::number(result.count) + QStringLiteral(" files have been extracted to: ") + targets.value(0);
        const QString leftOut = restoreLeavesOut(typeName, folders, targets);
        if (!leftOut.isEmpty())
            result.message += QStringLiteral("\r\n\r\n") + leftOut;
    }
    platform::showMessage(result.message);
    return result;
}

}  // namespace archive
