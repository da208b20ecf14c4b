#include "platform/drive/driveprobe.h"

#include "platform/testing/scopedenv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::classifyMount;
using platform::DriveType;
using platform::MountFacts;

TEST(ClassifyMount, EachKindOfStorage)
{
    struct Case {
        MountFacts facts;
        DriveType expected;
    };
    const Case cases[] = {
        {{false, "ext4", false}, DriveType::NoRootDir},
        {{true, "", false}, DriveType::Unknown},
        {{true, "ext4", false}, DriveType::Fixed},
        {{true, "xfs", false}, DriveType::Fixed},
        {{true, "btrfs", false}, DriveType::Fixed},
        {{true, "overlay", false}, DriveType::Fixed},    // a container's own files
        {{true, "squashfs", false}, DriveType::Fixed},   // a packed image on a disk
        {{true, "vfat", true}, DriveType::Removable},
        {{true, "ext4", true}, DriveType::Removable},
        {{true, "exfat", false}, DriveType::Fixed},
        {{true, "nfs4", false}, DriveType::Remote},
        {{true, "cifs", false}, DriveType::Remote},
        {{true, "fuse.sshfs", false}, DriveType::Remote},
        {{true, "9p", false}, DriveType::Remote},        // a virtual machine's host folder
        {{true, "iso9660", true}, DriveType::CdRom},
        {{true, "udf", true}, DriveType::CdRom},
        {{true, "tmpfs", false}, DriveType::RamDisk},
        {{true, "ramfs", false}, DriveType::RamDisk},
        {{true, "NFS", false}, DriveType::Remote},       // names match in any case
        {{true, "", false, false}, DriveType::Fixed},    // no mount holds it: the system's own disk
        {{false, "", false, false}, DriveType::NoRootDir},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyMount(c.facts), c.expected) << c.facts.fileSystemType.constData();
}

TEST(MountDriveProbe, AsksTheSystemAboutRealFolders)
{
    platform::ScopedEnv noSkip("NORVAPOLL_SKIP_DRIVE_CHECK", QString());
    QTemporaryDir dir;
    const platform::MountDriveProbe probe;
    const MountFacts facts = platform::MountDriveProbe::factsFor(dir.path());
    EXPECT_TRUE(facts.exists);
    // In a chroot or a container no mount may hold the folder: it is then a local folder.
    if (facts.mountFound)
        EXPECT_FALSE(facts.fileSystemType.isEmpty());
    EXPECT_EQ(probe.driveType(dir.path()), classifyMount(facts));
    EXPECT_EQ(probe.driveType(dir.path() + QStringLiteral("/missing/folder")), DriveType::NoRootDir);
    EXPECT_EQ(probe.driveType(QString()), DriveType::NoRootDir);
}

TEST(MountDriveProbe, TheSettingTurnsTheCheckOff)
{
    const struct {
        const char* value;
        bool skipped;
    } cases[] = {{"1", true}, {"yes", true}, {"0", false}, {"", false}};
    for (const auto& c : cases) {
        platform::ScopedEnv env("NORVAPOLL_SKIP_DRIVE_CHECK", QString::fromLatin1(c.value));
        EXPECT_EQ(platform::MountDriveProbe::checkSkipped(), c.skipped) << c.value;
        if (c.skipped) {
            EXPECT_EQ(platform::MountDriveProbe().driveType(QStringLiteral("/no/such/folder")), DriveType::Fixed);
        }
    }
}

// Where "/" is no mount point (a chroot, some containers) the mount table holds no entry for
// an existing folder: it is a local folder, not a missing or unknown drive.
TEST(MountDriveProbe, AFolderNoMountHoldsIsLocal)
{
    QTemporaryDir dir;
    const MountFacts facts = platform::MountDriveProbe::factsFor(dir.path(), QStorageInfo());
    EXPECT_TRUE(facts.exists);
    EXPECT_FALSE(facts.mountFound);
    EXPECT_EQ(classifyMount(facts), DriveType::Fixed);
    const MountFacts missing =
        platform::MountDriveProbe::factsFor(dir.path() + QStringLiteral("/missing"), QStorageInfo());
    EXPECT_EQ(classifyMount(missing), DriveType::NoRootDir);
}
