#pragma once
// The volumes a folder chooser offers as its drives, and whether one holds a medium. Tests
// give their own list and answers.

#include <QList>
#include <QString>

namespace platform {

struct Volume {
    QString name;   // as the drive list shows it
    QString root;   // the folder it is mounted on
};

enum class MediumState { WithFiles, Empty, NoMedium };

class VolumeProbe {
public:
    virtual ~VolumeProbe() = default;
    virtual QList<Volume> volumes() const = 0;
    // Whether the volume at `root` can be read, and whether anything lies on it.
    virtual MediumState probe(const QString& root) const = 0;
};

// The mounted file systems that are ready (pseudo file systems left out).
class MountVolumeProbe final : public VolumeProbe {
public:
    QList<Volume> volumes() const override;
    MediumState probe(const QString& root) const override;
};

} // namespace platform
