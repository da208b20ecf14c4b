#pragma once
// Who may read the files the suite writes. Tables and settings hold a shop's takings and
// setup: they are made for their owner and the group the installer gave the data folder.
// Logs of raw line bytes are for their owner alone.

#include <QFileDevice>
#include <QString>

class QFile;

namespace platform {

inline constexpr QFileDevice::Permissions kOwnerAndGroup =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup;

// Opens `file` for writing (`mode` adds Append, Truncate, Unbuffered) for its owner only: a
// new file is made so, an older one with wider rights is narrowed, and a symbolic link is
// refused rather than followed (someone else could point it at another file). False with
// `error` set when it cannot be opened.
bool openOwnerOnly(QFile& file, QIODevice::OpenMode mode, QString* error = nullptr);

}  // namespace platform
