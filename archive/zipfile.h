#pragma once
// Zip archives through libzip, one object per open archive. Writing collects files and writes
// them all when the archive is closed; reading lists the entries and extracts one at a time
// with the limits a restore needs (an entry never grows past the size it declares).

#include <QString>
#include <functional>
#include <stdexcept>

struct zip;

namespace archive {

class ZipError : public std::runtime_error {
public:
    explicit ZipError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

struct ZipEntry {
    qint64 index = -1;
    QString storedName;      // the name as the archive holds it, folders included
    quint64 size = 0;        // uncompressed size it declares
    bool regularFile = true; // false for folders, links and other special entries
};

class ZipWriter {
public:
    // Creates `path` anew (an existing file of that name is replaced when the archive closes).
    explicit ZipWriter(const QString& path);
    ~ZipWriter();   // discards an archive that was not closed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds the file at `sourcePath` under `storedName`; its bytes are read at close().
    void addFile(const QString& sourcePath, const QString& storedName);
    int count() const { return m_count; }
    // Writes the archive; `progress` gets the share done, 0.0 to 1.0. An archive without
    // entries writes no file.
    void close(const std::function<void(double)>& progress = {});

private:
    zip* m_zip = nullptr;
    QString m_path;
    int m_count = 0;
};

class ZipReader {
public:
    // Opens an existing archive with the consistency checks on; throws ZipError when it is
    // missing or no zip archive.
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    QList<ZipEntry> entries() const;
    // Writes the entry to `targetPath` (replaced); throws ZipError when it is longer than it
    // declares, fails its CRC or cannot be written. A failed extraction leaves no file.
    void extract(const ZipEntry& entry, const QString& targetPath) const;
    // Reads every entry to its end, so sizes and CRCs are checked; throws ZipError naming the
    // first entry that fails.
    void verify() const;

private:
    void readEntry(const ZipEntry& entry, const std::function<void(const char*, qint64)>& sink) const;
    zip* m_zip = nullptr;
    QString m_path;
};

}  // namespace archive
