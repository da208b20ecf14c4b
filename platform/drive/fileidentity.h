#pragma once
// What names a file on the disk whatever its path: its device and inode. A file renamed keeps
// it; another file put at the same path has another.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace platform {

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the regular file at `path` (a link is not followed); unset when there is
// none.
std::optional<FileIdentity> fileIdentity(const QString& path);
// The identity of the open file `fd`.
std::optional<FileIdentity> fileIdentity(int fd);

}  // namespace platform
