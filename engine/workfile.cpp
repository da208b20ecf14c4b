/*
 * Keeps length-prefixed blocks in a file inside a private folder, and writes, extends, reads and
 * wipes that file. A writer calls create or openAtLastBlock, then appendBlock for each block, then
 * finish, which puts the block count at the front. A reader calls openForReading and then
 * readBlock until it returns false. Both share one QFile position and a running block number that
 * error messages use, and openFile resets both.
 */
#include "engine/workfile.h"

#include "engine/folders.h"
#include "platform/drive/filewrite.h"
#include "platform/home/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

}  // namespace

QString WorkFileFolder()
{
    const QString home = exeFolder();
    const QString folder = home + QStringLiteral("/Work");
    platform::makeProgramFolder();   // one that cannot be made fails the mkdir below
    // mkdir with the final mode: no moment in which others could enter the folder.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        throw EWorkFileError(QStringLiteral("Cannot create the work folder %1").arg(folder));
    // An existing name also passes the mkdir above, whatever it is, so it is examined here. lstat
    // does not follow a symbolic link, so a link fails the folder test even when it points to a
    // folder.
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EWorkFileError(QStringLiteral("The work folder %1 is not a folder").arg(folder));
    if (st.st_uid != ::geteuid())
        throw EWorkFileError(QStringLiteral("The work folder %1 belongs to another user").arg(folder));
    // A folder made earlier may be wider: mode 0755 leaves 0055 under the mask and is narrowed to
    // 0700.
    if ((st.st_mode & 0077) != 0 && ::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
        throw EWorkFileError(QStringLiteral("Cannot make the work folder %1 private").arg(folder));
    return folder;
}

QString WorkFileName(int registerIndex)
{
    return programBaseName() + QStringLiteral("WORKFILE") + QString::number(registerIndex) + QStringLiteral(".ECR");
}

QString WorkFilePath(int registerIndex)
{
    return WorkFileFolder() + QLatin1Char('/') + WorkFileName(registerIndex);
}

tWorkFile::tWorkFile(QString path)
    : m_path(std::move(path)), m_file(m_path)
{
}

tWorkFile::~tWorkFile()
{
    close();
}

void tWorkFile::close()
{
    m_file.close();
}

void tWorkFile::fail(const QString& what) const
{
    throw EWorkFileError(QStringLiteral("Work file %1: %2").arg(QFileInfo(m_path).fileName(), what));
}

void tWorkFile::openFile(QIODevice::OpenMode mode)
{
    close();
    // A caller that needs its place kept across a reopen has to save the block number and the
    // position first, as openAtLastBlock does.
    m_blockNo = 0;
    // Written unbuffered, so that a full disk shows at the write that meets it, with its cause.
    if (mode.testFlag(QIODevice::WriteOnly))
        mode |= QIODevice::Unbuffered;
    // The rights go in with the open, so a new file is never readable by others, not even briefly.
    const bool ok = mode.testFlag(QIODevice::Truncate) ? m_file.open(mode, kOwnerOnly) : m_file.open(mode);
    if (!ok)
        fail(platform::failureReason(m_file));
}

void tWorkFile::writeInt(qint32 value)
{
    const qint32 le = qToLittleEndian(value);
    write(QByteArrayView(reinterpret_cast<const char*>(&le), sizeof le));
}

void tWorkFile::write(QByteArrayView bytes)
{
    QString why;
    if (!platform::writeAll(m_file, bytes, &why))
        fail(QStringLiteral("cannot write: %1").arg(why));
}

void tWorkFile::create()
{
    openFile(QIODevice::ReadWrite | QIODevice::Truncate);
    m_file.setPermissions(kOwnerOnly);   // an older file may have been made with wider rights
    // Holds the place of the count until finish overwrites it; a file whose writing broke off
    // after create still says 0.
    writeInt(0);
}

qint32 tWorkFile::openAtLastBlock()
{
    const qint32 count = openForReading();
    // Passes over all blocks but the last: a count of 2 skips one block, while 1 or 0 skips none
    // and stays at byte 4, just after the count.
    for (qint32 i = 1; i < count; ++i)
        if (!readBlockAt(nullptr))
            fail(QStringLiteral("holds %1 blocks, not the %2 its count gives").arg(i - 1).arg(count));
    // The reader opened read-only; reopen for writing where it stopped.
    const qint64 position = m_file.pos();
    const int blockNo = m_blockNo;
    openFile(QIODevice::ReadWrite);
    m_blockNo = blockNo;
    if (!m_file.seek(position))
        fail(platform::failureReason(m_file));
    return count;
}

void tWorkFile::appendBlock(const QByteArray& block)
{
    // Checked before anything is written, so a refused block leaves the file as it was.
    if (block.size() > kMaxBlockLength)
        fail(QStringLiteral("block %1 of %2 bytes is longer than %3").arg(m_blockNo + 1).arg(block.size()).arg(kMaxBlockLength));
    writeInt(qint32(block.size()));
    write(block);
    ++m_blockNo;
}

void tWorkFile::finish(qint32 blockCount)
{
    // The current position is the end of the last block written, so it must be taken before the
    // seek to the count. After create and one block "abc" it is 4 + 4 + 3 = 11.
    const qint64 end = m_file.pos();
    if (!m_file.resize(end) || !m_file.seek(0))
        fail(platform::failureReason(m_file));
    writeInt(blockCount);
    if (!m_file.flush() || !m_file.seek(end))
        fail(platform::failureReason(m_file));
}

bool tWorkFile::wipe() noexcept
{
    close();
    QFile file(m_path);
    // Opening with ReadWrite would create a missing file, so absence is settled first.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 kChunk = 64 * 1024;
    const QByteArray zeros(int(kChunk), '\0');
    bool ok = true;
    // The last chunk is shorter: 100,000 bytes go as 65,536 and then 34,464, after which `left` is
    // negative and the loop ends.
    for (qint64 left = file.size(); ok && left > 0; left -= kChunk)
        ok = file.write(zeros.constData(), std::min(left, kChunk)) == std::min(left, kChunk);
    // The zeros are forced to the disk before the file is cut to nothing; otherwise the system
    // could drop them unwritten.
    ok = ok && file.flush() && ::fsync(file.handle()) == 0;
    // Emptied even when the zeros could not all be written.
    return file.resize(0) && ok;
}

qint32 tWorkFile::openForReading()
{
    openFile(QIODevice::ReadOnly);
    qint32 count = 0;
    if (m_file.read(reinterpret_cast<char*>(&count), sizeof count) != qint64(sizeof count))
        fail(QStringLiteral("no block count"));
    return qFromLittleEndian(count);
}

bool tWorkFile::readBlock(QByteArray& block)
{
    return readBlockAt(&block);
}

bool tWorkFile::readBlockAt(QByteArray* block)
{
    // Only an end exactly between two blocks counts as the end of the file; one to three stray
    // bytes fail as a cut-short length below.
    if (m_file.atEnd())
        return false;
    const int blockNo = m_blockNo + 1;
    qint32 length = 0;
    if (m_file.read(reinterpret_cast<char*>(&length), sizeof length) != qint64(sizeof length))
        fail(QStringLiteral("the length of block %1 is cut short").arg(blockNo));
    length = qFromLittleEndian(length);
    // Tested before the read, so a damaged length never decides how much is read.
    if (length < 0 || length > kMaxBlockLength)
        fail(QStringLiteral("block %1 has the length %2, outside 0 to %3").arg(blockNo).arg(length).arg(kMaxBlockLength));
    const QByteArray bytes = m_file.read(length);
    if (bytes.size() != length)
        fail(QStringLiteral("block %1 is cut short: %2 of %3 bytes").arg(blockNo).arg(bytes.size()).arg(length));
    // openAtLastBlock passes null to skip a block; its bytes are read all the same, so a cut-short
    // one is still noticed.
    if (block)
        *block = bytes;
    m_blockNo = blockNo;
    return true;
}
