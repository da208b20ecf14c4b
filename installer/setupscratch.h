#pragma once
// The folders `setup` works in beside the install folder, so that the folder the user chose
// only ever holds a whole install and its list: a new install's copy is made aside and swapped
// in when it is whole, with the earlier install set aside meanwhile; the folders a new install
// makes above itself are made aside with the list that names them and take their names at
// once. Nobody else makes folders of these names: what a setup stopped by a power cut or a
// log-out left in them is setup's own, and goes.
#include <QString>
#include <memory>

class QLockFile;

namespace installer {

// "<parent>/.<name>.setup-new": a copy (or a chain of new folders) for `folder`, not yet in place.
QString scratchFolderFor(const QString& folder);
// "<parent>/.<name>.setup-old": the earlier install of `folder`, set aside while the new one
// takes its name.
QString setAsideFolderFor(const QString& folder);

// "<parent>/.<name>.uninstall-left": the folders from `folder` down to an install folder that
// an uninstall is still to remove once their list is gone. Written before the list goes and
// removed after the last of them, so that an uninstall stopped in between leaves them named.
QString stoppedUninstallListFor(const QString& folder);

// After a stopped setup: the earlier install comes back when it was set aside and the new one
// never took its place, and goes when the new one did; copies not yet in place go.
void recoverStoppedSetup(const QString& installFolder);

// Held while a setup or an uninstall works on one install folder, from before it looks at
// what lies there to its end: a second one for the same folder (a double click on a slow disk)
// finds it taken and changes nothing. A lock file in the user's private folder of locks
// (platform/ipc), named after the folder however it is spelt; one a killed setup left is
// taken over, however long the one before ran.
class InstallFolderLock {
public:
    explicit InstallFolderLock(const QString& installFolder);
    ~InstallFolderLock();
    InstallFolderLock(const InstallFolderLock&) = delete;
    InstallFolderLock& operator=(const InstallFolderLock&) = delete;

    // Empty when it is held; else what to tell the user.
    QString problem() const { return m_problem; }

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_problem;
};

} // namespace installer
