#include "platform/drive/wholefile.h"

#include "platform/drive/filewrite.h"
#include "platform/drive/owntemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kChunk = 1 << 20;
constexpr int kLinkDepth = 40;

// Copies what is left of `in` into `out`.
bool copyRest(QFile& in, WholeFile& out, QString* error)
{
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty()) {
            if (in.atEnd())
                return true;
            if (error)
                *error = QStringLiteral("%1 cannot be read: %2").arg(in.fileName(), failureReason(in));
            return false;
        }
        if (!out.write(chunk)) {
            if (error)
                *error = out.errorString();
            return false;
        }
    }
}

// The file a write of `path` replaces: where a link at that name leads (links followed, as
// QSaveFile follows them), so that the link stays.
QString linkedFile(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < kLinkDepth; ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

}  // namespace

WholeFile::WholeFile(const QString& path, Temporary temporary) : m_path(path), m_file(path), m_temporary(temporary) {}

WholeFile::~WholeFile()
{
    cancel();
}

QFileDevice& WholeFile::device()
{
    return m_temporary == Temporary::Unnamed ? static_cast<QFileDevice&>(m_file) : m_ownFile;
}

const QFileDevice& WholeFile::device() const
{
    return m_temporary == Temporary::Unnamed ? static_cast<const QFileDevice&>(m_file) : m_ownFile;
}

bool WholeFile::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    cancel();
    return false;
}

// Only a temporary this write made: m_listed is kept only once one was made.
void WholeFile::dropTemporary()
{
    if (!m_listed && !m_besideMade)
        return;
    m_ownFile.close();
    m_ownFile.remove();
    m_listed.reset();
    m_besideMade = false;
}

bool WholeFile::open(Start start, std::optional<QFileDevice::Permissions> newFileRights)
{
    const bool existed = QFile::exists(m_path);
    // Unbuffered: a buffered QSaveFile commits a cut file when a flush falls short.
    QString why;
    const bool opened = m_temporary == Temporary::Listed ? openListed(&why)
        : m_temporary == Temporary::Beside             ? openBeside(&why)
                                                       : m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!opened)
        return fail(openFailure(why));
    // A target that exists lends its rights, as QSaveFile does for its own temporary.
    if (existed && m_temporary != Temporary::Unnamed && !m_ownFile.setPermissions(QFile::permissions(m_path)))
        return fail(failureReason(m_ownFile));
    // The temporary file of a new target was made with what the umask leaves: keep that out.
    if (!existed && newFileRights && !device().setPermissions(*newFileRights & device().permissions()))
        return fail(failureReason(device()));
    return start == Start::Empty || !existed || copyOldContent();
}

// What an earlier Listed write of the program left (it was killed) goes first.
bool WholeFile::openListed(QString* error)
{
    removeOwnLeftovers();
    // A target the user may not write is not replaced, as QSaveFile refuses it (openFailure says why).
    if (QFileInfo::exists(m_path) && ::access(QFile::encodeName(m_path).constData(), W_OK) != 0)
        return false;
    auto listed = std::make_unique<OwnTemporary>();
    if (!listed->create(m_path, m_ownFile, error))
        return false;
    m_listed = std::move(listed);
    return true;
}

// The temporary of its fixed name, made new: what a stopped write left there is gone by now
// (the caller holds the file's lock), so anything there is named as the cause.
bool WholeFile::openBeside(QString* error)
{
    m_besideTarget = linkedFile(m_path);
    if (QFileInfo::exists(m_besideTarget) && ::access(QFile::encodeName(m_besideTarget).constData(), W_OK) != 0)
        return false;
    if (!removeTemporaryBeside(m_besideTarget, error))
        return false;
    m_ownFile.setFileName(temporaryBeside(m_besideTarget));
    if (!m_ownFile.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("the temporary file %1: %2").arg(m_ownFile.fileName(), failureReason(m_ownFile));
        return false;
    }
    m_besideMade = true;
    return true;
}

// Qt's words for a target it may not replace ("Existing file ... is not writable") hide why:
// the system's answer for the file, else for the folder the new file is made in, says it
// ("Read-only file system", "Permission denied").
QString WholeFile::openFailure(const QString& fallback) const
{
    const QByteArray target = QFile::encodeName(m_path);
    if (QFileInfo::exists(m_path) && ::access(target.constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QString folder = QFileInfo(m_path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("the folder %1: %2").arg(QDir::toNativeSeparators(folder),
                                                       QString::fromLocal8Bit(std::strerror(errno)));
    return fallback.isEmpty() ? failureReason(m_file) : fallback;
}

bool WholeFile::copyOldContent()
{
    QFile old(m_path);
    if (!old.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(m_path, failureReason(old)));
    QString error;
    return copyRest(old, *this, &error) || fail(error);
}

bool WholeFile::write(QByteArrayView bytes)
{
    if (!m_error.isEmpty() || !isOpen())
        return false;
    m_pending += bytes;
    return m_pending.size() < kChunk || flushPending();
}

// Many small lines go to the disk in large writes; writeAll sees every short count.
bool WholeFile::flushPending()
{
    QString error;
    const bool written = writeAll(device(), m_pending, &error);
    m_pending.clear();
    return written || fail(error);
}

bool WholeFile::setPermissions(QFileDevice::Permissions rights)
{
    if (!m_error.isEmpty() || !isOpen())
        return false;
    return device().setPermissions(rights) || fail(failureReason(device()));
}

bool WholeFile::commit()
{
    if (!m_error.isEmpty() || !isOpen() || !flushPending())
        return false;
    errno = 0;
    if (m_temporary != Temporary::Unnamed)
        return commitOwn();
    return m_file.commit() || fail(failureReason(m_file));
}

// On the disk first, then in the target's place in one step; unlisted once it is the target.
bool WholeFile::commitOwn()
{
    if (::fsync(m_ownFile.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    reachedWriteStep(WriteStep::Whole);
    m_ownFile.close();
    const QString target = m_temporary == Temporary::Beside ? m_besideTarget : m_path;
    if (::rename(QFile::encodeName(m_ownFile.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_listed.reset();
    m_besideMade = false;
    reachedWriteStep(WriteStep::Renamed);
    return true;
}

void WholeFile::cancel()
{
    if (m_temporary != Temporary::Unnamed)
        dropTemporary();
    else if (m_file.isOpen())
        m_file.cancelWriting();
}

void removeStoppedWriteBeside(const QString& path)
{
    removeTemporaryBeside(linkedFile(path));
}

bool copyWhole(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read: %2").arg(from, failureReason(in));
        return false;
    }
    WholeFile out(to);
    const bool ok = out.open() && copyRest(in, out, error) && out.setPermissions(in.permissions()) && out.commit();
    if (!ok && error && !out.errorString().isEmpty())
        *error = out.errorString();
    return ok;
}

}  // namespace platform
