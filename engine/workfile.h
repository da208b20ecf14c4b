#pragma once
// The block work file through which programming files and reports travel between a
// protocol module and the tables: a 32-bit little-endian block count, then for each block
// a 32-bit little-endian length (0 to 4,096) and that many bytes. No header word, no check
// sum; what a block holds is agreed between a protocol module and its family's classes.
//
// The file holds register traffic (prices, clerk codes), so it lives in a folder only the
// user can enter, "<program folder>/Work" (mode 0700), under the name the protocol modules
// have always used, "<program>WORKFILE<register index>.ECR".
#include "engine/ecrerrors.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The private folder, created on first use. Throws EWorkFileError when it cannot be made,
// is a symbolic link or belongs to another user.
QString WorkFileFolder();
// "norvapollWORKFILE0.ECR" for register index 0 (the program's base name in front).
QString WorkFileName(int registerIndex);
QString WorkFilePath(int registerIndex = 0);

// One work file. Every failure throws EWorkFileError naming the file and the block; a
// reader never reads past the block it was given, whatever the file claims.
class tWorkFile {
public:
    static constexpr int kMaxBlockLength = 4096;

    explicit tWorkFile(QString path = WorkFilePath(0));
    ~tWorkFile();
    tWorkFile(const tWorkFile&) = delete;
    tWorkFile& operator=(const tWorkFile&) = delete;

    QString path() const { return m_path; }
    bool isOpen() const { return m_file.isOpen(); }
    void close();

    // --- writing ---------------------------------------------------------------------------
    // Creates the file anew (readable by its owner only) with a block count of 0.
    void create();
    // Opens an existing file to add a further file's blocks: positions on the start of its
    // last block, which the next block written replaces (just after the count when the file
    // holds none). Returns the stored block count.
    qint32 openAtLastBlock();
    // Writes a block of 0 to 4,096 bytes at the current position.
    void appendBlock(const QByteArray& block);
    // Ends writing: drops whatever an earlier, longer content left behind the current
    // position and writes `blockCount` over the count. The file stays open.
    void finish(qint32 blockCount);
    // Overwrites what the file holds with zeros and leaves it empty and closed, so no
    // transfer's records (prices, clerk codes, passwords) outlast the session that needed
    // them. A missing file stays missing. Never throws: false when it could not be emptied.
    bool wipe() noexcept;

    // --- reading ---------------------------------------------------------------------------
    // Opens the file from its start and returns the stored block count.
    qint32 openForReading();
    // Reads the next block into `block`; false at the end of the file. A length outside
    // 0..4,096 or a block cut short is an error.
    bool readBlock(QByteArray& block);

private:
    [[noreturn]] void fail(const QString& what) const;
    void openFile(QIODevice::OpenMode mode);
    void writeInt(qint32 value);
    void write(QByteArrayView bytes);
    bool readBlockAt(QByteArray* block);

    QString m_path;
    QFile m_file;
    int m_blockNo = 0;   // blocks passed so far, for the messages
};
