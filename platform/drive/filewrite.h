#pragma once
// Writing that names its cause. A disk that takes only part of a write (full disk, size
// limit) answers with a short count and no reason, and Qt then reports "Unknown error"; a
// buffered file even hides the short count until it is flushed. Every writer of the suite
// writes through writeAll() into a file opened Unbuffered, so that the system's own words
// ("No space left on device") reach the message.

#include <QByteArrayView>
#include <QString>

class QFileDevice;

namespace platform {

// Writes `bytes` whole at the position of `file` (open with QIODevice::Unbuffered). After a
// short count the rest is offered again: the disk either takes it or says why not. False
// with `error` set to that reason.
bool writeAll(QFileDevice& file, QByteArrayView bytes, QString* error = nullptr);

// The same on a system file descriptor (a lock's file, a list written under flock()): false,
// with errno saying why, when the disk takes no more.
bool writeAllToDescriptor(int fd, QByteArrayView bytes);

// Why the last operation on `file` failed: Qt's text, or the system's where Qt has none.
QString failureReason(const QFileDevice& file);

// Makes `folder` and the folders above it that are missing (QDir::mkpath says only whether
// it could). False with `error` set to the system's reason ("Read-only file system", "Not a
// directory") when one cannot be made.
bool makeFolder(const QString& folder, QString* error = nullptr);

}  // namespace platform
