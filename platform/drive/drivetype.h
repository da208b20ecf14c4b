#pragma once
// What kind of storage a program runs from. The values are those the legacy start-up check
// switched on, so a probe can also answer a value outside the list ("any other value").

#include <QByteArray>

namespace platform {

enum class DriveType : int {
    Unknown = 0,     // cannot be determined
    NoRootDir = 1,   // the folder (or the mount holding it) does not exist
    Removable = 2,
    Fixed = 3,
    Remote = 4,      // network file system
    CdRom = 5,
    RamDisk = 6,
};

// What the system tells about the mount holding a path.
struct MountFacts {
    bool exists = false;         // the path and its mount were found
    QByteArray fileSystemType;   // as the mount table names it: "ext4", "nfs4", "tmpfs" ...
    bool removableMedium = false;   // the block device under it reports removable media
    // No mount table entry holds the path: "/" itself is no mount point in a chroot or some
    // containers. The folder is then on the system's own disk.
    bool mountFound = true;
};

// The drive type of a mount:
// - CD-ROM: iso9660, udf;
// - network: nfs, cifs/smb, sshfs and the other remote file systems, host shares of virtual
//   machines (9p, virtiofs);
// - RAM disk: tmpfs, ramfs (their contents are gone after a restart, as a RAM disk's were);
// - removable: any other file system on a device with removable media (USB stick, card);
// - fixed: everything else on a fixed device, including overlay (containers), squashfs images
//   and btrfs/zfs pools, and an existing folder no mount is found for (a local folder);
//   an empty file-system name of a mount that is found is unknown.
DriveType classifyMount(const MountFacts& facts);

} // namespace platform
