#include "platform/drive/wholefile.h"

#include "platform/drive/filewrite.h"
#include "platform/drive/owntemporary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kChunk = 1 << 20;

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

}  // namespace

WholeFile::WholeFile(const QString& path, Temporary temporary) : m_path(path), m_file(path), m_temporary(temporary) {}

WholeFile::~WholeFile()
{
    cancel();
}

QFileDevice& WholeFile::device()
{
    return m_temporary == Temporary::Listed ? static_cast<QFileDevice&>(m_listedFile) : m_file;
}

const QFileDevice& WholeFile::device() const
{
    return m_temporary == Temporary::Listed ? static_cast<const QFileDevice&>(m_listedFile) : m_file;
}

bool WholeFile::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    if (m_temporary == Temporary::Listed)
        dropTemporary();
    else
        m_file.cancelWriting();
    return false;
}

// Only a temporary this write made: m_listed is kept only once one was made.
void WholeFile::dropTemporary()
{
    if (!m_listed)
        return;
    m_listedFile.close();
    m_listedFile.remove();
    m_listed.reset();
}

bool WholeFile::open(Start start, std::optional<QFileDevice::Permissions> newFileRights)
{
    const bool existed = QFile::exists(m_path);
    // Unbuffered: a buffered QSaveFile commits a cut file when a flush falls short.
    QString why;
    if (m_temporary == Temporary::Listed ? !openListed(&why) : !m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(openFailure(why));
    // A target that exists lends its rights, as QSaveFile does for its own temporary.
    if (existed && m_temporary == Temporary::Listed && !m_listedFile.setPermissions(QFile::permissions(m_path)))
        return fail(failureReason(m_listedFile));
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
    if (!listed->create(m_path, m_listedFile, error))
        return false;
    m_listed = std::move(listed);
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
    if (m_temporary == Temporary::Listed)
        return commitListed();
    return m_file.commit() || fail(failureReason(m_file));
}

// On the disk first, then in the target's place in one step; unlisted once it is the target.
bool WholeFile::commitListed()
{
    if (::fsync(m_listedFile.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_listedFile.close();
    if (::rename(QFile::encodeName(m_listedFile.fileName()).constData(), QFile::encodeName(m_path).constData()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_listed.reset();
    reachedWriteStep(WriteStep::Renamed);
    return true;
}

void WholeFile::cancel()
{
    if (m_temporary == Temporary::Listed)
        dropTemporary();
    else if (m_file.isOpen())
        m_file.cancelWriting();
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
