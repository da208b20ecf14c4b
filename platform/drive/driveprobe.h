#pragma once
#include "platform/drive/drivetype.h"

#include <QStorageInfo>
#include <QString>

namespace platform {

// Tells the drive type of the storage holding a path; tests give a fake one.
class DriveProbe {
public:
    virtual ~DriveProbe() = default;
    virtual DriveType driveType(const QString& path) const = 0;
};

// Asks the system: the mount table for the file system and sysfs for removable media.
// The environment variable NORVAPOLL_SKIP_DRIVE_CHECK (set, not empty and not "0") makes it
// answer Fixed for every path, for tests and for running from a RAM disk.
class MountDriveProbe final : public DriveProbe {
public:
    DriveType driveType(const QString& path) const override;

    static bool checkSkipped();
    // What the system says about the mount holding `path` (exposed for tests).
    static MountFacts factsFor(const QString& path);
    // The same from the mount the system found for it (invalid when none holds it).
    static MountFacts factsFor(const QString& path, const QStorageInfo& storage);
};

// A probe that always answers the same.
class FixedAnswerProbe final : public DriveProbe {
public:
    explicit FixedAnswerProbe(DriveType answer) : m_answer(answer) {}
    DriveType driveType(const QString&) const override { return m_answer; }

private:
    DriveType m_answer;
};

} // namespace platform
