#include "platform/drive/owntemporary.h"

#include "platform/drive/filewrite.h"
#include "platform/home/programfolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kNameTries = 32;
constexpr qint64 kLongestListing = 16384;

QString randomTag(int length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < length; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tag;
}

bool writeWhole(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The listing's text: "<device> <inode>", a line break, the temporary's path.
QByteArray listingText(const struct stat& made, const QString& temporary)
{
    return QByteArray::number(quint64(made.st_dev)) + ' ' + QByteArray::number(quint64(made.st_ino)) + '\n' +
           QFile::encodeName(temporary);
}

// Removes the temporary a listing names when it is still the very file listed.
void removeListed(int listing)
{
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(listing, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || text.size() > kLongestListing)
            break;
        text.append(buffer, n);
    }
    const qsizetype lineEnd = text.indexOf('\n');
    const QList<QByteArray> identity = text.left(lineEnd).split(' ');
    if (lineEnd < 0 || identity.size() != 2)
        return;
    bool devOk = false;
    bool inoOk = false;
    const quint64 device = identity[0].toULongLong(&devOk);
    const quint64 inode = identity[1].toULongLong(&inoOk);
    const QByteArray path = text.mid(lineEnd + 1);
    struct stat now {};
    if (!devOk || !inoOk || path.isEmpty() || ::lstat(path.constData(), &now) != 0 || !S_ISREG(now.st_mode) ||
        quint64(now.st_dev) != device || quint64(now.st_ino) != inode)
        return;
    if (::unlink(path.constData()) != 0)
        qWarning().noquote() << "A temporary left by a stopped write could not be removed:" << QFile::decodeName(path);
}

// The folder is there only while a listing is: the program folder holds nothing new between
// writes (an archive of it takes no empty folder). A folder that still lists one stays.
void removeFolderWhenEmpty()
{
    ::rmdir(QFile::encodeName(ownTemporariesFolder()).constData());
}

}  // namespace

QString ownTemporariesFolder()
{
    return programFolder() + QStringLiteral("/Temporaries");
}

OwnTemporary::~OwnTemporary()
{
    release();
}

bool OwnTemporary::create(const QString& target, QFile& file, QString* error)
{
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        file.setFileName(target + QStringLiteral(".norva-") + randomTag(6));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            list(file.fileName(), file.handle());
            return true;
        }
        // A name taken (by a file of the user's, say) is passed over; anything else is why.
        if (!QFileInfo::exists(file.fileName())) {
            if (error)
                *error = failureReason(file);
            return false;
        }
    }
    if (error)
        *error = QStringLiteral("no free name for a temporary file beside %1").arg(target);
    return false;
}

void OwnTemporary::list(const QString& temporary, int fd)
{
    release();
    // Never the maker of the program folder: without one, the temporary goes unlisted.
    if (!QFileInfo(programFolder()).isDir())
        return;
    QString why;
    const QString folder = ownTemporariesFolder();
    struct stat made {};
    if (!makeFolder(folder, &why) || ::fstat(fd, &made) != 0) {
        qWarning().noquote() << "A temporary file is not listed:" << temporary << why;
        return;
    }
    // Written under another name and renamed, so a listing is read only whole.
    const QString part = folder + QLatin1Char('/') + randomTag(12) + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    const int listing = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (listing < 0)
        return;
    const QString listed = part.chopped(5) + QStringLiteral(".list");
    if (::flock(listing, LOCK_EX | LOCK_NB) != 0 || !writeWhole(listing, listingText(made, temporary)) ||
        ::fsync(listing) != 0 || ::rename(partName.constData(), QFile::encodeName(listed).constData()) != 0) {
        ::unlink(partName.constData());
        ::close(listing);
        return;
    }
    m_listing = listing;
    m_listingPath = listed;
}

void OwnTemporary::release()
{
    if (m_listing < 0)
        return;
    ::unlink(QFile::encodeName(m_listingPath).constData());
    ::close(m_listing);
    m_listing = -1;
    m_listingPath.clear();
    removeFolderWhenEmpty();
}

void removeOwnLeftovers()
{
    const QDir folder(ownTemporariesFolder());
    if (!folder.exists())
        return;
    const QStringList names =
        folder.entryList({QStringLiteral("*.list"), QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int listing = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (listing < 0)
            continue;
        // Its writer still holds it: the temporary is being written.
        struct stat opened {};
        struct stat there {};
        if (::flock(listing, LOCK_EX | LOCK_NB) != 0 || ::fstat(listing, &opened) != 0 ||
            ::stat(path.constData(), &there) != 0 || opened.st_ino != there.st_ino || opened.st_dev != there.st_dev) {
            ::close(listing);
            continue;
        }
        if (name.endsWith(QLatin1String(".list")))
            removeListed(listing);
        ::unlink(path.constData());
        ::close(listing);
    }
    removeFolderWhenEmpty();
}

}  // namespace platform
