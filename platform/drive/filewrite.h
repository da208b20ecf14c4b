#pragma once
// Writing that names its cause. A disk that takes only part of a write (full disk, size
// limit) answers with a short count and no reason, and Qt then reports "Unknown error"; a
// buffered file even hides the short count until it is flushed. Every writer of the suite
// writes through writeAll() into a file opened Unbuffered, so that the system's own words
// ("No space left on device") reach the message.

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>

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

// "<folder>/.<name>.norva-new" (a hidden name keeps its one dot): the temporary a write of
// `path` goes through before it takes the name (writeThroughTemporary, WholeFile's Beside). It is
// hidden and of a form nobody else gives a file, so that what a stopped write left there (a
// log-out, a power cut) is found again by that name and taken for nothing of the user's.
QString temporaryBeside(const QString& path);

// What a stopped write of `path` left at its temporaryBeside (a file or a link, whatever it holds:
// a power cut leaves text cut short or blocks of NULs) goes, as no one else gives a file that
// name. True when nothing stands there now; else false with `why` naming what stays and what to
// do (a folder, a file the folder does not let us remove).
bool removeTemporaryBeside(const QString& path, QString* why = nullptr);
// Whether removeTemporaryBeside would leave something at the temporary of `path`, asked before a
// long work begins and without changing anything: empty, or the same words.
QString temporaryInTheWay(const QString& path);

// Writes `bytes` to `path` whole through its temporaryBeside: what a stopped write left there
// goes first (removeTemporaryBeside), then it is made new (a link planted there since is not
// followed), given `rights`, on the disk, and renamed over `path`. `whole` is called once the
// temporary holds every byte, before it takes the name (where tests stop a write). False with
// `error` set to the cause; the temporary goes again then.
bool writeThroughTemporary(const QString& path, QByteArrayView bytes, QFileDevice::Permissions rights, QString* error,
                           const std::function<void()>& whole = {});

}  // namespace platform
