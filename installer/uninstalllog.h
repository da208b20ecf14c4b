#pragma once
// The list of what a per-user install wrote, "uninstall.log" in the folder it installed into:
// one line per item, "D\t<folder>" for a folder it made (or, for Chronova's log-on folder, one
// that was not there and that Chronova of this install makes), "F\t<file>" for a file it
// copied, "L\t<sha256>\t<entry>" for a menu or desktop entry with the SHA-256 of the bytes
// written ("L\t<entry>" in lists of before), and "E\t<kind>\t<folder>" for the user's menu,
// desktop or log-on folder ("applications", "desktop", "autostart") as it was when the
// install wrote into it. The install never lists a folder it did not make: a folder the user
// chose that was there already stays when the install goes. Lines are written before the item, so that what a failed or stopped
// install left behind is listed too; a last line without its line end is one the install was
// stopped while writing, and its item was never made.
//
// Removal takes only what the list names, and only where the install may have written: files
// and folders inside the install folder, the empty folders above it that it made, the entry
// folders it made when they are empty, and the kit's own entries (by name) in the user's
// applications or desktop folder, when they name this install's folder. The entry folders are
// those of today and those the list's "E" lines name, wherever they lie: where the user has
// moved such a folder on since (a desktop renamed, XDG_DATA_HOME or XDG_CONFIG_HOME set
// elsewhere or unset), the entry is removed where it was written and where it lies now, in the
// folder of that kind the user has today, and the folders the install made for it go when
// empty. Lists written before the "E" lines are read too: their entry folders are recognised
// by name and place in the home folder. A list that names anything else (edited by hand, or
// damaged) is refused as a whole before anything is removed, saying what the user can do. The
// user's own data never lies in the install folder. An entry goes only while it holds what the
// install wrote (its hash): one the user has changed since, or put in its place, stays.
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace installer {

inline const QString kUninstallLogName = QStringLiteral("uninstall.log");
// The one entry an install puts on the desktop too.
inline const QString kDesktopEntryName = QStringLiteral("vantrel-norva-polling.desktop");

struct UninstallItem {
    enum Kind { Folder, File, Entry, EntryFolder };
    Kind kind;
    QString path;
    QString entryKind;   // of an EntryFolder: "applications", "desktop" or "autostart"
    QString hash;        // of an Entry: the SHA-256 of what was written, empty in lists of before
};

// The SHA-256 of `bytes`, as an entry's line holds it.
QString contentHash(const QByteArray& bytes);

// Appends lines to the list as the install goes; each line reaches the disk before the item.
class UninstallLogWriter {
public:
    // False when the list cannot be made in `installFolder`; one open before goes on (an
    // install made aside that has taken its name).
    bool open(const QString& installFolder);
    void close() { m_file.close(); }
    bool add(UninstallItem::Kind kind, const QString& path);
    // An "L" line for the entry `path` that is to hold `text`.
    bool addEntry(const QString& path, const QByteArray& text);
    // An "E" line: `folder` is the user's folder of that kind now.
    bool addEntryFolder(const QString& entryKind, const QString& folder);
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

private:
    QFile m_file;
    QString m_error;   // why the last line could not be added
};

// `list`, the bytes of an install's list, with an "L" line added for each of `entries` (its
// path and the bytes it is to hold) that the list does not name with those bytes yet; a last
// line cut short is left out then. As it was when it names them all.
QByteArray listNamingEntries(const QByteArray& list, const QList<std::pair<QString, QByteArray>>& entries);
// Puts `bytes` in place of the list in `installFolder`, whole: written beside it under the name
// listTemporaryFor gives, then renamed. `whole` is called once the temporary holds every byte,
// before it takes the list's name (where the tests stop a setup). Empty, or why not.
QString writeListWhole(const QString& installFolder, const QByteArray& bytes, const std::function<void()>& whole = {});
// "<installFolder>/.uninstall.log.norva-new": a rewrite of the list on its way to the list's
// name. Only setup makes a file of that name.
QString listTemporaryFor(const QString& installFolder);

// Whether `path` is what a rewrite of the list beside it stopped before it took the list's
// name left: a file (or a link) at its temporary's name (listTemporaryFor), whatever it holds,
// as only setup gives a file that name. A file of any other name is the user's whatever it
// holds (his copy of the list, "uninstall.log.backup"; the system's "uninstall.log.XXXXXX" that
// setups of before this version left, which no run can tell from such a copy), and stays.
bool isStoppedListWrite(const QString& path);
// Removes what a stopped rewrite of the list in `installFolder` left there (a setup over the
// install stopped by a log-out or a power cut as the list took its new lines). Where no list
// is in place any more (deleted by hand) and it holds the start of a list, the folders the
// rewrite names from the install folder up go too when empty: they were the install's, and the next setup makes and lists
// them again.
void removeStoppedListWrites(const QString& installFolder);

// Where an install may have put its menu and desktop entries.
struct EntryFolders {
    QString applications;
    QString desktop;
    QString autostart;   // where Chronova puts its log-on entry
};
// The user's folders now (XDG).
EntryFolders userEntryFolders();
// `entries` as the "E" lines of a list: kind and folder, those that are set.
QList<UninstallItem> entryFolderItems(const EntryFolders& entries);

// The file names of the menu and desktop entries the kit ships ("vantrel-norva-polling.desktop",
// ...): the only entries an install writes, and the only ones a list may name.
QStringList shippedEntryNames();

// Removes what writes of Chronova's log-on entries ("vantrel-chronova*.desktop") in `autostart`
// left when they were stopped (a log-out, a power cut): a stray file would keep the folder from
// being removed with the install.
void removeStoppedChronovaEntryWrites(const QString& autostart);

// Chronova's log-on entries ("vantrel-chronova*.desktop") in `autostart` whose command starts
// a program in the "bin" of the install in `installFolder`, however it spells the program's
// path (through a link to the install folder or to the program, with "//", "/./" or "..",
// "~" or "$HOME" in a shell's line, relative to the entry's working folder), whatever working
// folder they name (none, an empty one, another folder): Chronova's own and any of the user's
// there. One that is "Hidden" starts nothing, and is none of them.
// Only one Chronova wrote, unchanged since (platform::isSchedulersEntryFile, as Chronova itself
// decides) is taken away with the install; one of the user's at Chronova's name (his own delay
// line, or Chronova's as he changed it) stays, and is named.
QStringList chronovaEntriesOf(const QString& installFolder, const QString& autostart);
// The other log-on entries in `autostart` that start a program of that install the same ways
// (a desktop's "Startup Applications" copies the menu's "Norva Polling" there under its own
// name): the user's, kept and named.
QStringList otherLogOnEntriesOf(const QString& installFolder, const QString& autostart);

// The install folder a menu or desktop entry starts its program or page from: the folder above
// "bin" of the program its Exec line starts, or above "share/norvapoll" of the page it opens.
// Empty when it names neither (another program's entry, or one edited by hand).
QString entryInstallFolder(const QString& entryPath);

// Another per-user install whose menu or desktop entries lie in `entries`: the folder an entry
// of the kit's names when it is not `installFolder` and still holds its "uninstall.log". Empty
// when there is none; entries of a folder that is gone are stale, not another install's.
QString otherInstallWithEntries(const QString& installFolder, const EntryFolders& entries);

// The file at `path` holds what the listed entry `item` says the install wrote there: the same
// bytes, or in a list of before (no hash) an entry that starts this install's programs.
bool holdsListedEntry(const UninstallItem& item, const QString& path, const QString& installFolder);

// What lies in `folder` that the list `items` does not name (nor the list itself), sorted: the
// user's files and folders, with what is inside them.
QStringList unlistedItems(const QString& folder, const QList<UninstallItem>& items);

// Removes the empty folders an uninstall stopped after it removed its list left of the way
// down to `installFolder` and named beside them (setupscratch.h), and that note, and what a
// write of such a note stopped before it took its name left beside it. Returns the folders
// the notes named that stay, as they hold items no list names any more (the user's). The
// caller holds the lock of `installFolder`.
QStringList finishStoppedUninstall(const QString& installFolder);
// The same wherever a run looks, whatever folder it works on: above `folder` (when given),
// above the default destination, and in the home folder, where the note of an install that
// made the topmost folder of its way down there lies ("~/..local.uninstall-left" in a home
// that had no "~/.local"). Each is finished under the lock of the install folder it names; one
// whose install a setup or an uninstall works on now is left to it.
QStringList finishStoppedUninstalls(const QString& folder = {});
// The user's words for the folders `stay` that stopped uninstalls left and that hold items
// of his: empty when there are none.
QString stoppedUninstallsLeftText(const QStringList& stay);

// The moments of an uninstall, in their order, where the tests stop it as a log-out or a
// power cut would; each comes with the item it concerns.
enum class UninstallStep {
    ItemGone,    // a file, an entry or a folder is removed
    NoteWhole,   // the note of the folders still to go after the list is whole beside its name
    ListGone,    // the list is removed; the folders holding it are still to go
};
using UninstallReaching = std::function<void(UninstallStep, const QString&)>;

struct UninstallResult {
    bool refused = false;
    QString message;          // why it was refused, or what could not be removed
    QStringList notRemoved;   // items that stayed (a folder still holding a file of the user's)
    QStringList changedEntries;   // entries of the install the user has changed since, that start its programs: kept
    QStringList hiddenEntries;    // entries of the install the user has hidden since, that start nothing: kept
    QStringList usersLogOnEntries;   // the user's own at Chronova's name, or Chronova's as he changed it: kept
    QStringList otherLogOnEntries;   // other log-on entries that start the install's programs: kept
    QStringList leftByStoppedUninstalls;   // folders uninstalls stopped before left, holding the user's items: kept
};

// Removes what the list in `installFolder` names (read and checked as a whole first): entries and files first, then the folders it
// made that are empty by then, deepest first, the list itself only before the install folder
// and the folders above it that it made. An entry of the list that names another folder by now
// (another install's) stays; one named by several lines (a setup over the install was stopped
// while it wrote the entries) goes when it holds what any of them names. Chronova's log-on entries that start the Chronova of this install
// go too, in the log-on folder of today and in those the install made: they would start a
// program that is no longer there. What a stopped setup left beside or inside the install
// folder goes with it (a whole copy goes in first), and so does what stopped writes of the
// entries left beside them (never a user's file of a like name), and of the calendar switch
// (removeStoppedCalendarWrites). Refuses the whole list when one line names a path outside the install
// folder and the entry folders (of today, or ones the user has moved on from), an entry the
// kit does not ship, or is not a line of the list's form.
// What is left in the install folder that the list did not name is named as what keeps its
// folders. `reaching` is called at each moment (tests).
UninstallResult removeInstalled(const QString& installFolder, const EntryFolders& entryFolders,
                                const UninstallReaching& reaching = {});
// The same for the lines `items` of the list, as readUninstallLog read and checked them.
UninstallResult removeListed(const QString& installFolder, const EntryFolders& entryFolders,
                             const QList<UninstallItem>& items, const UninstallReaching& reaching = {});

// The lines of the list as read, checked as removeInstalled checks them; `error` names the
// first line that is refused and what the user can do about it.
bool readUninstallLog(const QString& installFolder, const EntryFolders& entryFolders, QList<UninstallItem>& items,
                      QString& error);

} // namespace installer
