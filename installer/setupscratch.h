#pragma once
// The folders `setup` works in beside and inside the install folder, so that the folder the
// user chose only ever holds a whole install and its list: a new install's copy over an
// earlier one is made in a hidden folder inside it and its files take their places once it is
// whole (the folder itself, and every folder and file of the user's in it, stay as they are);
// the folders a new install makes above itself are made aside with the list that names them
// and take their names at once. Nobody else makes folders of these names: what a setup stopped
// by a power cut or a log-out left in them is setup's own, and goes (or, once whole, goes in).
// Setups of before made their copy beside the folder and swapped the folders themselves: what
// such a setup left is still put right.
#include <QString>
#include <functional>
#include <memory>

namespace platform {
class LockFile;
}

namespace installer {

// "<parent>/.<name>.setup-new": a chain of new folders for `folder` (or, of a setup of before,
// a copy), not yet in place.
QString scratchFolderFor(const QString& folder);
// "<parent>/.<name>.setup-old": the earlier install of `folder`, set aside while the new one
// takes its name.
QString setAsideFolderFor(const QString& folder);

// "<parent>/.<name>.uninstall-left": the folders from `folder` down to an install folder that
// an uninstall is still to remove once their list is gone. Written before the list goes and
// removed after the last of them, so that an uninstall stopped in between leaves them named.
QString stoppedUninstallListFor(const QString& folder);
// The folder such a note at `note` lies beside, or empty when `note` is no such note's name.
QString folderOfStoppedUninstallList(const QString& note);

// "<folder>/.norva-setup-new": a setup's copy for the install in `folder`, made inside it so
// that its files can take their places by a rename on the same file system.
QString copyFolderIn(const QString& folder);
// "<folder>/.norva-setup-swap": that copy once it is whole, its files being moved into their
// places. From the moment it takes this name the new install goes in, also after a stop.
QString swapFolderIn(const QString& folder);

// Moves what the whole copy in `installFolder` holds into its places, each file over the
// earlier one of its name: first the earlier install's files and folders the new one no
// longer has go, then the new files, the list last. The install folder and every folder in
// it stay the same folders (their owner, group, rights), and so does whatever the user keeps
// in them. Empty, or why a file could not be put in place (a setup or uninstall later goes on
// from there). `moving` is called before each file takes its place, the list last (where the
// tests stop a setup as a power cut would).
QString completeSwap(const QString& installFolder, const std::function<void(const QString&)>& moving = {});

// After a stopped setup: a copy not yet whole goes, one that was whole goes in
// (completeSwap); of a setup of before, which swapped the whole folder, the earlier install
// comes back when it was set aside and the new one never took its place, and goes when the
// new one did.  What a rewrite of the list stopped before it took the list's name
// left goes too (removeStoppedListWrites).
void recoverStoppedSetup(const QString& installFolder);

// Held while a setup or an uninstall works on one install folder, from before it looks at
// what lies there to its end: a second one for the same folder (a double click on a slow disk)
// finds it taken and changes nothing. A lock file in the user's private folder of locks
// (platform/ipc), named after the folder however it is spelt; one a killed setup left is
// taken over, however long the one before ran. Where the lock can be neither taken nor found
// held (something else at its name), nothing is changed either, and the problem says why.
class InstallFolderLock {
public:
    explicit InstallFolderLock(const QString& installFolder);
    ~InstallFolderLock();
    InstallFolderLock(const InstallFolderLock&) = delete;
    InstallFolderLock& operator=(const InstallFolderLock&) = delete;

    // Empty when it is held; else what to tell the user.
    QString problem() const { return m_problem; }

private:
    std::unique_ptr<platform::LockFile> m_lock;
    QString m_problem;
};

} // namespace installer
