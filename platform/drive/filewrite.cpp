#include "platform/drive/filewrite.h"

#include <QFile>
#include <QFileDevice>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {

QString failureReason(const QFileDevice& file)
{
    // Qt keeps "Unknown error" when the system call itself did not fail (a short count).
    if (file.error() != QFileDevice::NoError && file.error() != QFileDevice::UnspecifiedError
        && file.errorString() != QLatin1String("Unknown error"))
        return file.errorString();
    if (errno != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QStringLiteral("the disk took only part of the data");
}

bool makeFolder(const QString& folder, QString* error)
{
    std::error_code code;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), code);
    if (!code)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(code.message());
    return false;
}

bool writeAllToDescriptor(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeAll(QFileDevice& file, QByteArrayView bytes, QString* error)
{
    Q_ASSERT(file.openMode().testFlag(QIODevice::Unbuffered));
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            if (error)
                *error = failureReason(file);
            return false;
        }
        done += written;
    }
    return true;
}

bool writeThroughTemporary(const QString& path, const QString& temporary, QByteArrayView bytes,
                           QFileDevice::Permissions rights, QString* error, const std::function<void()>& whole)
{
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return failed(failureReason(file));
    QString why;
    if (!writeAll(file, bytes, &why) || !file.setPermissions(rights) || ::fsync(file.handle()) != 0) {
        if (why.isEmpty())
            why = failureReason(file);
        file.close();
        QFile::remove(temporary);
        return failed(why);
    }
    file.close();
    if (whole)
        whole();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return failed(why);
    }
    return true;
}

}  // namespace platform
