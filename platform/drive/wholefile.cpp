#include "platform/drive/wholefile.h"

#include "platform/drive/filewrite.h"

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

WholeFile::WholeFile(const QString& path) : m_path(path), m_file(path) {}

WholeFile::~WholeFile()
{
    cancel();
}

bool WholeFile::fail(const QString& reason)
{
    if (m_error.isEmpty())
        m_error = reason;
    m_file.cancelWriting();
    return false;
}

bool WholeFile::open(Start start, std::optional<QFileDevice::Permissions> newFileRights)
{
    const bool existed = QFile::exists(m_path);
    // Unbuffered: a buffered QSaveFile commits a cut file when a flush falls short.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(openFailure());
    // The temporary file of a new target was made with what the umask leaves: keep that out.
    if (!existed && newFileRights && !m_file.setPermissions(*newFileRights & m_file.permissions()))
        return fail(failureReason(m_file));
    return start == Start::Empty || !existed || copyOldContent();
}

// Qt's words for a target it may not replace ("Existing file ... is not writable") hide why:
// the system's answer for the file, else for the folder the new file is made in, says it
// ("Read-only file system", "Permission denied").
QString WholeFile::openFailure() const
{
    const QByteArray target = QFile::encodeName(m_path);
    if (QFileInfo::exists(m_path) && ::access(target.constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QString folder = QFileInfo(m_path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return QStringLiteral("the folder %1: %2").arg(QDir::toNativeSeparators(folder),
                                                       QString::fromLocal8Bit(std::strerror(errno)));
    return failureReason(m_file);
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
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    m_pending += bytes;
    return m_pending.size() < kChunk || flushPending();
}

// Many small lines go to the disk in large writes; writeAll sees every short count.
bool WholeFile::flushPending()
{
    QString error;
    const bool written = writeAll(m_file, m_pending, &error);
    m_pending.clear();
    return written || fail(error);
}

bool WholeFile::setPermissions(QFileDevice::Permissions rights)
{
    if (!m_error.isEmpty() || !m_file.isOpen())
        return false;
    return m_file.setPermissions(rights) || fail(failureReason(m_file));
}

bool WholeFile::commit()
{
    if (!m_error.isEmpty() || !m_file.isOpen() || !flushPending())
        return false;
    errno = 0;
    return m_file.commit() || fail(failureReason(m_file));
}

void WholeFile::cancel()
{
    if (m_file.isOpen())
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
