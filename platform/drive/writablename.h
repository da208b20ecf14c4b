#pragma once
// Names the program offers for a file it writes (a print to PDF, an export, an archive) are
// made from texts that were never meant as file names: a report called "PLU/UPC" would be
// offered as a file "UPC" in a folder "PLU" that does not exist. Every such offer passes
// through here first.

#include <QString>

namespace platform {

// `name` as one file name any of our file systems can hold: "/", "\", ":", "*", "?", '"',
// "<", ">", "|" and control characters become "_", leading dots and blanks (a hidden file,
// "..") and trailing dots and blanks go, and a name longer than a file system takes is cut.
// An empty result becomes `fallback`.
QString writableFileName(const QString& name, const QString& fallback = QStringLiteral("Untitled"));

// An offered path: its folder as it stands (one the user chose), its last part made writable.
// A relative path is one name.
QString writableFilePath(const QString& path, const QString& fallback = QStringLiteral("Untitled"));

}  // namespace platform
