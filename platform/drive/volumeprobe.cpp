/*
 * Lists the mounted volumes by name and root folder, and reads a root afresh at each probe to tell
 * a missing medium from an empty one.
 */
#include "platform/drive/volumeprobe.h"

#include <QDir>
#include <QStorageInfo>

namespace platform {

QList<Volume> MountVolumeProbe::volumes() const
{
    static const QList<QByteArray> pseudo = {"proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs", "pstore",
                                             "debugfs", "tracefs", "mqueue", "hugetlbfs", "configfs", "fusectl",
                                             "bpf", "autofs", "binfmt_misc", "efivarfs", "devtmpfs"};
    QList<Volume> list;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || pseudo.contains(storage.fileSystemType()))
            continue;
        const QString root = storage.rootPath();
        const QString name = storage.displayName();
        // Qt gives the root as the display name of a volume without a label, so "/data" stays
        // "/data", while "USB" becomes "USB (/media/usb)".
        list.append({name == root ? root : QStringLiteral("%1 (%2)").arg(name, root), root});
    }
    return list;
}

MediumState MountVolumeProbe::probe(const QString& root) const
{
    const QStorageInfo storage(root);
    const QDir dir(root);
    // Checked before listing: an unreadable folder also lists nothing and would pass for Empty.
    if (!storage.isValid() || !storage.isReady() || !dir.exists() || !dir.isReadable())
        return MediumState::NoMedium;
    // A lone hidden file or dangling link counts as content; "." and ".." must not, or nothing
    // would be Empty.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty()
               ? MediumState::Empty
               : MediumState::WithFiles;
}

} // namespace platform
