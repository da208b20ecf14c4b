#pragma once
// A file that replaces its target only whole. What is written goes to a temporary file
// beside the target, which takes the target's name at commit(); until then, and on any
// failure (full disk, power cut, a cancelled run), the target stays as it was. Appending
// works the same way: the temporary file starts as a copy of the target and the new bytes
// follow, so a cut append never leaves a cut line in the old file.
//
// Every failure keeps its cause in the system's words (see filewrite.h); the first one
// counts, later calls do nothing and return false.


#include <QFile>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

class OwnTemporary;

class WholeFile {
public:
    enum class Start { Empty, WithOldContent };
    // Where the temporary file lives while it is written. Unnamed: the system's own (a file
    // without a name where the disk allows one), which a killed program may still leave
    // beside the target under a random name. Listed: one listed as this program's
    // (owntemporary.h), so that the next Listed write removes what a killed one left; for
    // files in folders the user chose. Beside: one of a fixed name beside the file
    // (temporaryBeside), for a file whose writes take turns under a lock (the INI files): what a
    // stopped write left at that name is the next one's to remove (removeStoppedWriteBeside).
    // Like Unnamed, a link at the target's name stays: the file it leads to is replaced.
    enum class Temporary { Unnamed, Listed, Beside };

    explicit WholeFile(const QString& path, Temporary temporary = Temporary::Unnamed);
    ~WholeFile();   // without commit() the temporary file goes
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Opens the temporary file. A target that exists lends it its rights; a new one is made
    // with `newFileRights` when given, less what the umask takes away. WithOldContent copies the target's bytes in first
    // (none when it does not exist yet).
    bool open(Start start = Start::Empty, std::optional<QFileDevice::Permissions> newFileRights = std::nullopt);
    bool write(QByteArrayView bytes);
    bool setPermissions(QFileDevice::Permissions rights);
    // Puts the file in place of the target.
    bool commit();
    void cancel();

    QString fileName() const { return m_path; }
    bool isOpen() const { return device().isOpen(); }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString& reason);
    QString openFailure(const QString& fallback) const;   // why the temporary file could not be made
    bool openListed(QString* error);
    bool openBeside(QString* error);
    bool commitOwn();
    void dropTemporary();
    bool copyOldContent();
    bool flushPending();
    QFileDevice& device();
    const QFileDevice& device() const;

    QString m_path;
    QSaveFile m_file;
    // The Listed or Beside temporary; a Listed one's listing; the file a Beside one replaces.
    QFile m_ownFile;
    std::unique_ptr<OwnTemporary> m_listed;
    bool m_besideMade = false;
    QString m_besideTarget;
    Temporary m_temporary;
    QByteArray m_pending;
    QString m_error;
};

// Removes what a Beside write of `path` stopped before its rename left at its temporary's name
// (a kill, a log-out, a power cut): a file, or a link. Only for one who holds the lock the
// writes of `path` take turns under: a write under way keeps its temporary there.
void removeStoppedWriteBeside(const QString& path);

// Copies `from` to `to` whole (its rights with it), replacing `to` only when every byte is
// in. False with `error` set to the cause.
bool copyWhole(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace platform
