/*
 * Sorts a mount into a drive type by a chain of tests in which the first match wins, so their
 * order is part of the result.
 */
#include "platform/drive/drivetype.h"

#include <QByteArrayList>

namespace platform {

namespace {

bool isOneOf(const QByteArray& type, std::initializer_list<const char*> names)
{
    // Whole names are compared, so "nfs" does not cover "nfs4", and listed names must be lower
    // case to match.
    for (const char* name : names) {
        if (type == name)
            return true;
    }
    return false;
}

bool isNetwork(const QByteArray& type)
{
    return isOneOf(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "coda", "9p", "virtiofs", "ceph",
                          "glusterfs", "lustre", "davfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.davfs2",
                          "fuse.glusterfs", "fuse.gvfsd-fuse"});
}

} // namespace

DriveType classifyMount(const MountFacts& facts)
{
    if (!facts.exists)
        return DriveType::NoRootDir;
    if (!facts.mountFound)
        return DriveType::Fixed;
    const QByteArray type = facts.fileSystemType.toLower();
    if (type.isEmpty())
        return DriveType::Unknown;
    if (isOneOf(type, {"iso9660", "udf"}))
        return DriveType::CdRom;
    if (isNetwork(type))
        return DriveType::Remote;
    if (isOneOf(type, {"tmpfs", "ramfs"}))
        return DriveType::RamDisk;
    // Comes after the type tests: iso9660 on a removable device is CdRom, while vfat there is
    // Removable.
    if (facts.removableMedium)
        return DriveType::Removable;
    return DriveType::Fixed;
}

} // namespace platform
