#pragma once
// What the archive mode offers, as data: the seven archive types of the Archive and EMail
// pages, the seven items of the Restore page, the file filters of the archive dialogs and
// which archive names each type accepts.

#include <QString>
#include <QStringList>
#include <span>

namespace archive {

// The folders an archive operation works in.
enum class FolderRole { Data, Reports, Templates, Ledgrin };

QString folderOf(FolderRole role);          // the folder itself, from the program's settings
QString storedFolderName(FolderRole role);  // "Data", "Reports" ... the folder part of stored names

struct ArchiveType {
    const char* caption;     // the page item
    const char* typeName;    // starts the archive's name
    QList<FolderRole> folders;
    QStringList masks;       // tried in every folder; empty: the type has a screen of its own
};

// Item n of the Archive page archives type n.
std::span<const ArchiveType> archiveTypes();
enum ArchiveItem { LogFiles, SetupFiles, ReportFiles, AllProgramFiles, AllFiles, PluFiles, LedgrinFiles };

struct RestoreItem {
    const char* caption;
    const char* typeName;                // empty for the items that open a screen
    QList<FolderRole> folders;
    QList<QStringList> masks;            // list i is extracted into folder i
    bool replaceFirst = false;
};

std::span<const RestoreItem> restoreItems();
enum RestoreItemIndex { RestoreSetup, RestoreReports, RestoreAllProgram, RestoreAllFiles,
                        RestoreSelectProgram, RestorePlu, RestoreLedgrin };

// The open dialog's filter for archives of `typeName`; empty for any other name.
QString archiveFilter(const QString& typeName);
// The filter of the program-id screens' "Get File List".
QString programArchiveFilter();

// True when the archive's file name (not its folder) holds, case-sensitively, a word its
// type accepts: an "AllFiles" archive serves every type but Ledgrin.
bool CheckArchiveName(const QString& typeName, const QString& archiveFile);

// The folder archives of `typeName` go to: the custom folder when the settings say so,
// otherwise "<base folder>/Archive Data".
QString archiveFolderFor(const QString& typeName);

}  // namespace archive
