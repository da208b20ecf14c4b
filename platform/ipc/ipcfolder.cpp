#include "platform/ipc/ipcfolder.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Room left for the file name in a socket address (108 bytes on Linux) after a folder of
// ordinary length.
constexpr int kMaxFileNameLength = 60;

bool ownedPrivateFolder(const QString& path, bool fixMode)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0) {
        if (!fixMode || ::chmod(native.constData(), 0700) != 0)
            return false;
    }
    return true;
}

} // namespace

QString ipcFolder()
{
    const QString configured = qEnvironmentVariable("NORVAPOLL_IPC_DIR");
    if (!configured.isEmpty()) {
        QDir().mkpath(configured);
        return QDir(configured).absolutePath();
    }
    const QString uid = QString::number(::getuid());
    const QString runtime = QStringLiteral("/run/user/") + uid;
    if (ownedPrivateFolder(runtime, false))
        return runtime;
    const QString fallback = QStringLiteral("/tmp/norva-") + uid;
    ::mkdir(QFile::encodeName(fallback).constData(), 0700);
    if (ownedPrivateFolder(fallback, true))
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
