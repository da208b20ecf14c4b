#include "platform/ipc/ipcfolder.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Room left for the file name in a socket address (108 bytes on Linux) after a folder of
// ordinary length.
constexpr int kMaxFileNameLength = 60;

// A folder (not a link) of this user's with none of the `forbidden` mode bits; `fixMode`
// clears them when it has some.
bool ownedFolder(const QString& path, mode_t forbidden, bool fixMode)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & forbidden) != 0) {
        if (!fixMode || ::chmod(native.constData(), st.st_mode & 07777 & ~forbidden) != 0)
            return false;
    }
    return true;
}

} // namespace

QString ipcFolder()
{
    const QString configured = qEnvironmentVariable("NORVAPOLL_IPC_DIR");
    if (!configured.isEmpty()) {
        // Another user who could plant files in it could hold our locks and stop us starting.
        const QString folder = QDir(configured).absolutePath();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        ::mkdir(QFile::encodeName(folder).constData(), 0700);
        if (ownedFolder(folder, 022, false))
            return folder;
        qWarning().noquote() << "no window messages: NORVAPOLL_IPC_DIR" << folder
                             << "is not a folder of this user's that only this user may write to";
        return {};
    }
    const QString uid = QString::number(::getuid());
    const QString runtime = QStringLiteral("/run/user/") + uid;
    if (ownedFolder(runtime, 077, false))
        return runtime;
    const QString fallback = QStringLiteral("/tmp/norva-") + uid;
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    if (ownedFolder(fallback, 077, true))
        return fallback;
    qWarning().noquote() << "no private folder for window messages:" << fallback << "is not ours";
    return {};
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
