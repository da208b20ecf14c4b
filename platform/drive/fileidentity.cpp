/*
 * Takes device and inode from lstat() for a path and from fstat() for a descriptor, so the two can
 * be compared.
 */
#include "platform/drive/fileidentity.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat there {};
    if (::lstat(QFile::encodeName(path).constData(), &there) != 0 || !S_ISREG(there.st_mode))
        return std::nullopt;
    return FileIdentity{quint64(there.st_dev), quint64(there.st_ino)};
}

std::optional<FileIdentity> fileIdentity(int fd)
{
    // Unlike the path form, this one accepts an open folder or pipe too.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return std::nullopt;
    return FileIdentity{quint64(opened.st_dev), quint64(opened.st_ino)};
}

}  // namespace platform
