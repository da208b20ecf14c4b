/*
 * Opens the file through open() itself, so that mode 0600 and the refusal of links hold from the
 * call that creates it, then hands the descriptor to the QFile.
 */
#include "platform/drive/filemodes.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool openOwnerOnly(QFile& file, QIODevice::OpenMode mode, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    if (mode.testFlag(QIODevice::Truncate))
        flags |= O_TRUNC;
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags, 0600);
    if (fd < 0)
        return fail(errno == ELOOP ? QStringLiteral("it is a symbolic link") : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    // An older file at 0644 has 0044 under the mask, so it becomes 0644 & 0700 = 0600.
    if (::fstat(fd, &st) != 0 || ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return fail(why);
    }
    // Truncate is not passed on, as O_TRUNC did it. The QFile closes the descriptor only if this
    // succeeds.
    if (!file.open(fd, QIODevice::WriteOnly | (mode & (QIODevice::Append | QIODevice::Unbuffered)),
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
}

}  // namespace platform
