#pragma once
// The per-user install: copies the suite from the unpacked kit `setup` runs from into the
// folder the user chose, fills the menu entries for that folder into the user's applications
// folder (and puts "Norva Polling" on the desktop when there is one), and lists every item in
// "uninstall.log" (uninstalllog.h) before it is written. Into a new folder the uninstaller goes
// first, so that an install stopped at any point (a power cut, a log-out) can be removed by it,
// or replaced by the next install into the same folder. Into the folder of an earlier install
// the copy is made out of sight and its files put in place only when it is whole
// (setupscratch.h): until then the earlier install stays as it was, and a failed or cancelled
// install leaves it working; the folder itself and the user's things in it are never replaced. A
// failed or cancelled install removes what it wrote. The user's data folder is never touched.
#include "installer/uninstalllog.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace installer {

struct InstallTarget {
    QString kit;            // the unpacked kit: "bin/setup", "bin/norvapoll", "share/norvapoll", ...
    QString destination;    // where the suite goes
    EntryFolders entries;   // where the menu and desktop entries go
};

// Files of the kit the install copies, relative to it: all of "bin" but `setup` itself, and
// all of "share" but the package's own menu entries (which name the package's folders);
// "bin/uninstall" first, the rest sorted.
QStringList kitFiles(const QString& kit);

// The default destination: "~/.local/opt/vantrel/norva".
QString defaultDestination();

// Of `stay`, the folders stopped uninstalls left that hold the user's items
// (finishStoppedUninstalls), those the user is told of once an install into `destination` is
// made: not the destination itself nor a folder above it, which the install goes on to use.
QStringList keptBesideTheWayTo(const QString& destination, const QStringList& stay);

// Why `destination` cannot take the install, or empty: it must be an absolute path to a new
// folder, to one that holds nothing but folders, or to an earlier install whose list it can
// read (which the install replaces, keeping what the user put into it), apart from the user's
// data folder; no other install of the user's may have its entries in `entries`, as this
// install's would replace them, and no file of the user's may lie where an entry goes (one an
// install of `kit` wrote is the install's, by its bytes). A refusal names what stands in the way
// and what to do.
QString destinationProblem(const QString& destination, const EntryFolders& entries, const QString& kit = {});

// The text of a menu entry from its template: "@<program>@" becomes the quoted path of that
// program in "<destination>/bin", "@<path>@" (with a "/") that of the shipped file in
// "<destination>/share/norvapoll", and an Icon name the path of its picture when the install
// holds one (looked for in `copiedTo`, where the install's files lie until they are in place,
// by default the destination itself).
QString menuEntryText(const QString& templateText, const QString& destination, const QString& copiedTo = {});

// The moments of an install, in their order, where the tests stop it as a power cut or a
// log-out would; each comes with the file or entry it concerns.
enum class InstallStep {
    FileCopied,       // a file of the kit is in the copy (its path there)
    ListWhole,        // over an earlier install: its list rewritten (naming the entries about to be
                      // written, or as it was again after a failure) is whole beside it, before it takes its name
    EntriesNamed,     // over an earlier install: the entries about to be written are named in its list
    EntryWhole,       // an entry's temporary file holds all of it, before it takes the entry's name
    EntryWritten,     // an entry is in place
    CopyWhole,        // over an earlier install: all is written, before the copy takes its place
    PuttingInPlace,   // a file of the whole copy is about to take its place, the list last
    InPlace,          // the new install is in place, before the earlier one's entries it no longer writes go
};

class InstallEngine {
public:
    explicit InstallEngine(InstallTarget target) : m_target(std::move(target)) {}

    // Called after each file with the count done, the count in all and the file's name.
    std::function<void(int, int, const QString&)> progress;
    // Asked after each file and each menu entry: true stops the install, which then removes
    // what it wrote.
    std::function<bool()> cancelled;
    // Called at each moment of the install (tests).
    std::function<void(InstallStep step, const QString& item)> reaching;

    // True when all is in place; otherwise what was written is removed again and `error` says
    // why it failed.
    bool run(QString& error);
    // The folder held an earlier install (or what a stopped one left): replaced once the new
    // copy was whole, and kept as it was when the install failed or was cancelled.
    bool foundEarlier() const { return m_foundEarlier; }
    bool wasCancelled() const { return m_cancelled; }
    // The new install was whole but not all of its files could take their places: neither
    // the earlier install nor the new one is whole until a setup or the uninstall goes on.
    bool partlyInPlace() const { return m_partlyInPlace; }
    // Folders uninstalls stopped before left, which hold items of the user's and stay
    // (finishStoppedUninstalls): for the user to be told.
    QStringList leftByStoppedUninstalls() const { return m_leftByStoppedUninstalls; }

private:
    bool installFresh(const QStringList& files);
    bool replaceEarlier(const QStringList& files);
    bool makeInstallFolder();
    bool carryFoldersOver(const QList<UninstallItem>& earlier);
    bool copyFiles(const QStringList& files);
    bool usersItemsOutOfTheWay(const QList<UninstallItem>& earlier, const QStringList& files);
    bool isUsersFolder(const QString& listed) const;
    bool stopAsked();
    bool listFolder(const QString& folder);
    bool listEntryFolder(const UninstallItem& folder);
    bool listFolderAhead(const QString& folder);
    bool makeFolder(const QString& folder);
    bool copyFile(const QString& relative);
    struct PlannedEntry {
        QString path;
        QByteArray text;
        bool executable = false;
    };
    bool writeEntries();
    bool planEntries(QList<PlannedEntry>& planned);
    bool listEntriesLeftBehind(const QList<PlannedEntry>& planned);
    bool nameEntriesInEarlierList(const QList<PlannedEntry>& planned);
    bool writeEntry(const PlannedEntry& entry);
    void reach(InstallStep step, const QString& item = {});
    bool nothingRunsFromEarlier();
    bool swapIn();
    void undoReplace();
    void removeEntriesLeftBehind(const QList<UninstallItem>& earlier);
    QString listedName(const QString& path) const;
    bool fail(const QString& error);

    InstallTarget m_target;
    QList<UninstallItem> m_earlier;   // the list of the install replaced, when there is one
    QString m_copyRoot;   // where the files go: the install folder, or its copy made aside
    UninstallLogWriter m_log;
    QSet<QString> m_listedFolders;
    QSet<QString> m_listedEntryFolders;
    QStringList m_madeOutside;   // folders made outside the copy, first made first
    QList<std::pair<QString, std::optional<QByteArray>>> m_writtenEntries;   // with what they held before
    std::optional<QByteArray> m_earlierList;   // the earlier install's list before this one named its entries in it
    QString m_error;
    QStringList m_leftByStoppedUninstalls;
    bool m_foundEarlier = false;
    bool m_cancelled = false;
    bool m_partlyInPlace = false;
    bool m_goesIn = false;   // the whole copy has begun to take its place: nothing is undone
};

} // namespace installer
