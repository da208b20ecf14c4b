#include "platform/ipc/ipcfolder.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Room left for the file name in a socket address (108 bytes on Linux) after a folder of
// ordinary length.
constexpr int kMaxFileNameLength = 60;

// A folder (not a link) of this user's that no one else may write to.
bool ownedFolder(const QString& path, mode_t forbidden)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & forbidden) == 0;
}

// Every folder above `path` belongs to this user or root and lets no one else rename or
// replace its entries: not writable by others, or only with the sticky bit (as /tmp).
bool safeParents(const QString& path)
{
    QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return false;
    for (;;) {
        struct stat st {};
        if (::stat(QFile::encodeName(parent).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        if ((st.st_uid != 0 && st.st_uid != ::getuid()) || ((st.st_mode & 022) != 0 && (st.st_mode & S_ISVTX) == 0))
            return false;
        if (parent == QLatin1String("/"))
            return true;
        parent = QFileInfo(parent).absolutePath();
    }
}

bool privateFolder(const QString& path, mode_t forbidden)
{
    return ownedFolder(path, forbidden) && safeParents(path);
}

// Makes `path` (its owner only) when it is missing; true when it is then a private folder.
bool madePrivate(const QString& path, mode_t forbidden)
{
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return privateFolder(path, forbidden);
}

QString homeFolder()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}

} // namespace

QString ipcFolderAmong(const QString& runtime, const QString& shared, const QString& home)
{
    if (privateFolder(runtime, 077))
        return runtime;
    // Once a program had to fall back to the home folder, the later ones follow it there
    // even when the shared folder has gone since.
    const QString own = home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral(".norvapoll-ipc"));
    if (!own.isEmpty() && privateFolder(own, 077))
        return own;
    if (madePrivate(shared, 077))
        return shared;
    if (!own.isEmpty() && madePrivate(own, 077)) {
        qWarning().noquote() << shared << "is not a private folder of this user's; window messages use" << own;
        return own;
    }
    qWarning().noquote() << "no private folder for window messages:" << shared << "and" << own
                         << "are not folders of this user's that only this user may write to";
    return {};
}

QString ipcFolder()
{
    const QString configured = qEnvironmentVariable("NORVAPOLL_IPC_DIR");
    if (!configured.isEmpty()) {
        const QString folder = QDir(configured).absolutePath();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        if (madePrivate(folder, 022))
            return folder;
        qWarning().noquote() << "no window messages: NORVAPOLL_IPC_DIR" << folder
                             << "is not a folder of this user's that only this user may write to, in folders "
                                "no one else may change";
        return {};
    }
    const QString uid = QString::number(::getuid());
    return ipcFolderAmong(QStringLiteral("/run/user/") + uid, QStringLiteral("/tmp/norva-") + uid, homeFolder());
}

QString ipcFileName(const QString& prefix, const QStringList& parts, const QString& suffix)
{
    QStringList encoded{prefix};
    for (const QString& part : parts)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(part, QByteArray(), "-")));
    QString name = encoded.join(QLatin1Char('-'));
    if (name.size() + suffix.size() > kMaxFileNameLength) {
        const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
        name = prefix + QLatin1Char('-') + QString::fromLatin1(hash);
    }
    return name + suffix;
}

} // namespace platform
