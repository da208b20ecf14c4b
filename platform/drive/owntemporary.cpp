#include "platform/drive/owntemporary.h"

#include "platform/drive/filewrite.h"
#include "platform/home/programfolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kNameTries = 32;
constexpr qint64 kLongestListing = 16384;
constexpr char kTag[] = ".norva-";

QString randomTag(int length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString tag;
    for (int i = 0; i < length; ++i)
        tag += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return tag;
}

// A listing: the temporary's path, and once the file is made, its identity.
struct Listing {
    QByteArray path;
    std::optional<FileIdentity> identity;
};

std::optional<FileIdentity> parseIdentity(const QByteArray& line)
{
    const QList<QByteArray> parts = line.split(' ');
    bool devOk = false;
    bool inoOk = false;
    const FileIdentity identity{parts.value(0).toULongLong(&devOk), parts.value(1).toULongLong(&inoOk)};
    if (parts.size() != 2 || !devOk || !inoOk)
        return std::nullopt;
    return identity;
}

// "<path>\0" written before the temporary is made, "<device> <inode>\n" after; each part
// counts only whole. An earlier version wrote "<device> <inode>\n<path>" once the temporary
// was made.
std::optional<Listing> parseListing(const QByteArray& text)
{
    if (const qsizetype end = text.indexOf('\0'); end > 0) {
        const QByteArray rest = text.mid(end + 1);
        return Listing{text.left(end), rest.endsWith('\n') ? parseIdentity(rest.chopped(1)) : std::nullopt};
    }
    const qsizetype lineEnd = text.indexOf('\n');
    if (lineEnd < 0 || lineEnd + 1 >= text.size())
        return std::nullopt;
    const std::optional<FileIdentity> identity = parseIdentity(text.left(lineEnd));
    if (!identity)
        return std::nullopt;
    return Listing{text.mid(lineEnd + 1), identity};
}

QByteArray readListing(int listing)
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
    return text;
}

// Whether the file at `path` (`now`) is the temporary the listing names. With its identity
// listed, when it is that very file. Without (its writer was killed between making it and
// listing it), when it is still as made: named as ours are, empty, our own; only a complete
// listing (`complete`) says the temporary may have been made at all.
bool isListedTemporary(const Listing& listing, const struct stat& now, bool complete)
{
    if (listing.identity)
        return quint64(now.st_dev) == listing.identity->device && quint64(now.st_ino) == listing.identity->inode;
    return complete && now.st_size == 0 && now.st_uid == ::getuid() &&
           QFileInfo(QFile::decodeName(listing.path)).fileName().contains(QLatin1String(kTag));
}

// Removes the temporary a listing names when it is still the file listed.
void removeListed(int fd, bool complete)
{
    const std::optional<Listing> listing = parseListing(readListing(fd));
    struct stat now {};
    if (!listing || ::lstat(listing->path.constData(), &now) != 0 || !S_ISREG(now.st_mode) ||
        !isListedTemporary(*listing, now, complete))
        return;
    if (::unlink(listing->path.constData()) != 0)
        qWarning().noquote() << "A temporary left by a stopped write could not be removed:"
                             << QFile::decodeName(listing->path);
}

// Whether anything is at `path`, a link that leads nowhere included.
bool taken(const QString& path)
{
    struct stat there {};
    return ::lstat(QFile::encodeName(path).constData(), &there) == 0;
}

void (*g_stepHook)(WriteStep) = nullptr;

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

void setWriteStepHook(void (*hook)(WriteStep))
{
    g_stepHook = hook;
}

void reachedWriteStep(WriteStep step)
{
    if (g_stepHook)
        g_stepHook(step);
}

bool OwnTemporary::create(const QString& target, QFile& file, QString* error)
{
    release();
    const QString base = QFileInfo(target).absoluteFilePath() + QLatin1String(kTag);
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        const QString name = base + randomTag(6);
        if (taken(name))
            continue;   // a file of the user's, say
        // Listed before it is made, so that no moment leaves it unlisted.
        listName(name);
        reachedWriteStep(WriteStep::NameListed);
        file.setFileName(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            reachedWriteStep(WriteStep::Made);
            listIdentity(file.handle());
            reachedWriteStep(WriteStep::Listed);
            return true;
        }
        release();
        // A name taken meanwhile is passed over; anything else is why.
        if (!taken(name)) {
            if (error)
                *error = failureReason(file);
            return false;
        }
    }
    if (error)
        *error = QStringLiteral("no free name for a temporary file beside %1").arg(target);
    return false;
}

void OwnTemporary::listName(const QString& temporary)
{
    // Never the maker of the program folder: without one, the temporary goes unlisted.
    if (!QFileInfo(programFolder()).isDir())
        return;
    QString why;
    const QString folder = ownTemporariesFolder();
    if (!makeFolder(folder, &why)) {
        qWarning().noquote() << "A temporary file is not listed:" << temporary << why;
        return;
    }
    // Written under another name and renamed, so that only a whole name is ever acted on.
    const QString part = folder + QLatin1Char('/') + randomTag(12) + QStringLiteral(".part");
    const QByteArray partName = QFile::encodeName(part);
    const int listing = ::open(partName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (listing < 0)
        return;
    const QString listed = part.chopped(5) + QStringLiteral(".list");
    if (::flock(listing, LOCK_EX | LOCK_NB) != 0 || !writeAllToDescriptor(listing, QFile::encodeName(temporary) + '\0') ||
        ::fsync(listing) != 0 || ::rename(partName.constData(), QFile::encodeName(listed).constData()) != 0) {
        ::unlink(partName.constData());
        ::close(listing);
        return;
    }
    m_listing = listing;
    m_listingPath = listed;
}

// Without its identity the listing still names the temporary while it is as made.
void OwnTemporary::listIdentity(int fd)
{
    const std::optional<FileIdentity> made = fileIdentity(fd);
    if (m_listing < 0 || !made)
        return;
    if (!writeAllToDescriptor(m_listing, QByteArray::number(made->device) + ' ' + QByteArray::number(made->inode) + '\n'))
        qWarning().noquote() << "A temporary file is listed by its name only:" << m_listingPath;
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
        // Never so that the open could wait: something put there in a listing's place (a named
        // pipe) is passed over.
        const int listing = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (listing < 0)
            continue;
        // Its writer still holds it: the temporary is being written.
        struct stat opened {};
        struct stat there {};
        if (::fstat(listing, &opened) != 0 || !S_ISREG(opened.st_mode) || ::flock(listing, LOCK_EX | LOCK_NB) != 0 ||
            ::stat(path.constData(), &there) != 0 || opened.st_ino != there.st_ino || opened.st_dev != there.st_dev) {
            ::close(listing);
            continue;
        }
        // A ".part" was never renamed: its temporary was not made (an earlier version's, made
        // first, names it with its identity).
        removeListed(listing, name.endsWith(QLatin1String(".list")));
        ::unlink(path.constData());
        ::close(listing);
    }
    removeFolderWhenEmpty();
}

}  // namespace platform
