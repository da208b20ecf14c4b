/*
 * Holds the fixed tables behind archiving and restoring, and answers questions about them by type
 * name. The rows of archiveTypes and restoreItems name their folders as FolderRole values, which
 * folderOf turns into a path and storedFolderName into a word. The functions that take a type name
 * compare it exactly, case included, with the words used as typeName in the tables, so a word
 * changed in one place has to change in the others. archiveFolderFor loads the archive settings
 * afresh on each call.
 */
#include "archive/archivecatalog.h"

#include "archive/archivesettings.h"
#include "engine/folders.h"

#include <QFileInfo>

namespace archive {

namespace {

using enum FolderRole;

// Captions and patterns alternate between bars. The text starts with a bar because it is appended
// to a filter that ends in a pattern.
const QString kArchiveTail = QStringLiteral(
    "|PKZip Archives (*.zip)|*.ZIP|Self Extracting Archives (*.exe)|*.EXE|All Files|*.*");

}  // namespace

QString folderOf(FolderRole role)
{
    // There is no default, so a compiler can warn when a new role has no case; the empty string
    // below is reached only by a value outside the enumeration.
    switch (role) {
    case Data: return dataPath(QStringLiteral("Polling"));
    case Reports: return reportPath(QStringLiteral("Polling"));
    case Templates: return exeFolder() + QStringLiteral("/Templates");
    case Ledgrin: return exeFolder() + QStringLiteral("/Ledgrin");
    }
    return {};
}

QString storedFolderName(FolderRole role)
{
    switch (role) {
    case Data: return QStringLiteral("Data");
    case Reports: return QStringLiteral("Reports");
    case Templates: return QStringLiteral("Templates");
    case Ledgrin: return QStringLiteral("Ledgrin");
    }
    return {};
}

std::span<const ArchiveType> archiveTypes()
{
    // Made on first use: the lists hold Qt containers, and a caller's own static (a page's
    // item list) may be made before anything of this file.
    static const ArchiveType kArchiveTypes[] = {
        {"Log Files", "Log", {Data}, {"History*.*", "Pending*.*"}},
        {"Setup Files", "Setup", {Data},
         {"Machine.*", "MachinePrgs.*", "Script*.*", "Security.*", "Store.*", "Calendar*.*", "Class.*", "Schedule*.*"}},
        {"Report Files", "Reports", {Reports}, {"*tEcrRpt*.*", "AllPolls*.*"}},
        {"All Program Files", "AllProgram", {Data}, {"*tEcrPrg*.*"}},
        {"All Files", "AllFiles", {Data, Reports, Templates}, {"*.*"}},
        {"PLU/UPC Files", "PLU", {Data}, {}},
        {"Ledgrin Files", "Ledgrin", {Ledgrin}, {"*.*"}},
    };
    // The rows stand in the order of ArchiveItem: MailItem uses the item number as index, so
    // SetupFiles, which is 1, must find the "Setup" row.
    return kArchiveTypes;
}

std::span<const RestoreItem> restoreItems()
{
    // The rows follow RestoreItemIndex. Folders and mask lists pair up by position: in "All Files"
    // the third list, with "*.rtm", belongs to Templates, the third folder.
    static const RestoreItem kRestoreItems[] = {
        {"Setup Files", "Setup", {Data}, {{"*.*"}}, false},
        {"Report Files", "Reports", {Reports}, {{"*tEcrRpt*.*", "AllPolls*.*"}}, true},
        {"All Program Files", "AllProgram", {Data}, {{"*tEcrPrg*.*"}}, false},
        {"All Files", "AllFiles", {Data, Reports, Templates},
         {{"*tEcrPrg*.*", "Machine.*", "MachinePrgs.*", "Script*.*", "Schedule*.*", "Security.*", "Store.*",
           "Calendar*.*", "Class.*"},
          {"*tEcrRpt*.*", "AllPolls.*"},
          {"*.rtm", "*DefaultKeyboard.txt", "*FunctionKeyForm.*"}},
         true},
        {"Select Program Files", "", {}, {}, false},
        {"PLU/UPC Files", "", {}, {}, false},
        {"Ledgrin Files", "Ledgrin", {Ledgrin}, {{"*.*"}}, true},
    };
    return kRestoreItems;
}

QString archiveFilter(const QString& typeName)
{
    if (typeName == u"Setup")
        return QStringLiteral("Setup Archives (*.zip)|setup*.zip") + kArchiveTail;
    if (typeName == u"Reports")
        return QStringLiteral("Report Archives (*.zip)|Report*.zip") + kArchiveTail;
    if (typeName == u"AllProgram")
        return QStringLiteral("All Program Archives (*.zip)|AllProgram*.zip") + kArchiveTail;
    if (typeName == u"AllFiles")
        return QStringLiteral("All Files Archives (*.zip)|AllFiles*.zip") + kArchiveTail;
    // "All*.zip" shows both AllProgram and AllFiles archives, which CheckArchiveName accepts for
    // PLU as well.
    if (typeName == u"PLU")
        return QStringLiteral("PLU Archive (*.zip)|PLU*.zip|Program Archive (*.zip)|All*.zip") + kArchiveTail;
    if (typeName == u"Ledgrin")
        return QStringLiteral("Ledgrin Archives (*.zip)|Ledgrin*.zip|PKZip Archives (*.zip)|*.ZIP|"
                              "Self Extracting Archives (*.exe)|*.EXE|ALL Files|*.*");
    return {};
}

QString programArchiveFilter()
{
    return QStringLiteral("Program Archive (*.zip)|All*.zip") + kArchiveTail;
}

bool CheckArchiveName(const QString& typeName, const QString& archiveFile)
{
    // Only the file's own name counts: a folder called "AllFiles" must not pass any archive.
    const QString name = QFileInfo(archiveFile).fileName();
    // Stays empty for a type without a branch, such as "Log", and then no archive passes.
    QStringList accepted;
    if (typeName == u"Setup")
        accepted = {QStringLiteral("Setup"), QStringLiteral("AllFiles")};
    else if (typeName == u"Reports")
        accepted = {QStringLiteral("Reports"), QStringLiteral("AllFiles")};
    else if (typeName == u"AllProgram")
        accepted = {QStringLiteral("AllProgram"), QStringLiteral("AllFiles")};
    else if (typeName == u"AllFiles")
        accepted = {QStringLiteral("AllFiles")};
    else if (typeName == u"PLU")
        accepted = {QStringLiteral("PLU"), QStringLiteral("AllFiles"), QStringLiteral("AllProgram")};
    else if (typeName == u"Ledgrin")
        accepted = {QStringLiteral("Ledgrin")};
    // The word may stand anywhere in the name: "Setup12_1_2026 10_00_00_PM.zip" passes for Setup,
    // "setup1.zip" does not.
    for (const QString& word : accepted)
        if (name.contains(word, Qt::CaseSensitive))
            return true;
    return false;
}

QString archiveFolderFor(const QString& typeName)
{
    const ArchiveSettings settings = ArchiveSettings::load();
    // Any path type but 0 gives the custom path just as it is stored, for every type name alike.
    if (settings.pathType != 0)
        return settings.path;
    // Types without a branch below, AllFiles among them, keep their archives under the Data
    // folder.
    FolderRole base = Data;
    if (typeName == u"Reports")
        base = Reports;
    else if (typeName == u"Ledgrin")
        base = Ledgrin;
    return folderOf(base) + QStringLiteral("/Archive Data");
}

}  // namespace archive
