/*
 * Gathers facts about the mount that holds a path and leaves the verdict to classifyMount. The
 * file system type comes from QStorageInfo; the removable flag comes from sysfs, found by device
 * number or else by device name. A path that is empty or does not exist keeps the default facts,
 * which classify as NoRootDir.
 */
#include "platform/drive/driveprobe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform {

namespace {

const char* const kSkipVariable = "NORVAPOLL_SKIP_DRIVE_CHECK";

bool readsOne(const QString& file)
{
    QFile f(file);
    // A file that can't be opened counts as "not 1"; the trim drops the newline sysfs puts after
    // the value.
    return f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1";
}

// A partition has no "removable" flag of its own; its disk has.
bool blockDeviceRemovable(const QString& sysfsEntry)
{
    // The entry is a symbolic link and must be resolved first, or the parent folder taken below
    // would not be the disk's. For 8:1 it may lead to .../block/sda/sda1, which has a "partition"
    // file, so .../block/sda/removable is read.
    const QString device = QFileInfo(sysfsEntry).canonicalFilePath();
    if (device.isEmpty())
        return false;
    if (QFileInfo::exists(device + QLatin1String("/partition")))
        return readsOne(QFileInfo(device).absolutePath() + QLatin1String("/removable"));
    return readsOne(device + QLatin1String("/removable"));
}

bool removableMedium(const QString& path, const QStorageInfo& storage)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // Major number 0 marks an anonymous device, which has no entry under /sys/dev/block.
    if (::stat(native.constData(), &st) == 0 && major(st.st_dev) != 0) {
        const QString entry = QStringLiteral("/sys/dev/block/%1:%2").arg(major(st.st_dev)).arg(minor(st.st_dev));
        if (QFileInfo::exists(entry))
            return blockDeviceRemovable(entry);
    }
    // File systems with anonymous device numbers (btrfs) still name their device.
    const QString deviceName = QFileInfo(QString::fromLocal8Bit(storage.device())).fileName();
    if (deviceName.isEmpty())
        return false;
    // "/dev/sda1" becomes /sys/class/block/sda1; a device name without such an entry, as tmpfs
    // has, counts as not removable.
    const QString entry = QStringLiteral("/sys/class/block/") + deviceName;
    return QFileInfo::exists(entry) && blockDeviceRemovable(entry);
}

} // namespace

bool MountDriveProbe::checkSkipped()
{
    const QByteArray value = qgetenv(kSkipVariable).trimmed();
    return !value.isEmpty() && value != "0";
}

MountFacts MountDriveProbe::factsFor(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    return factsFor(path, QStorageInfo(info.absoluteFilePath()));
}

MountFacts MountDriveProbe::factsFor(const QString& path, const QStorageInfo& storage)
{
    MountFacts facts;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return facts;
    facts.exists = true;
    if (!storage.isValid()) {
        facts.mountFound = false;
        return facts;
    }
    facts.fileSystemType = storage.fileSystemType();
    facts.removableMedium = removableMedium(info.absoluteFilePath(), storage);
    return facts;
}

DriveType MountDriveProbe::driveType(const QString& path) const
{
    // Tested before the path is looked at, so even a missing folder answers Fixed.
    if (checkSkipped())
        return DriveType::Fixed;
    return classifyMount(factsFor(path));
}

} // namespace platform
