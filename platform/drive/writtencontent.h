#pragma once
// What a program wrote into a file, told by the bytes themselves: how many, and a hash of
// them. A file holds it while it holds those very bytes, whatever became of the disk's file
// in between: a file deleted and another saved at its name may get the freed inode back, and
// a copy over a file keeps its inode, so the inode (fileidentity.h) cannot say it.

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <optional>

namespace platform {

struct WrittenContent {
    qint64 size = 0;
    QByteArray sha256;   // hex

    friend bool operator==(const WrittenContent&, const WrittenContent&) = default;
};

// Adds up what is written, as it is written.
class WrittenContentSum {
public:
    void add(QByteArrayView bytes);
    WrittenContent result() const;

private:
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};

// What the regular file at `path` holds now; unset when there is none or it cannot be read.
std::optional<WrittenContent> contentOf(const QString& path);
// Whether the file at `path` holds exactly `content`: its size, then its bytes.
bool holdsContent(const QString& path, const WrittenContent& content);

// A part of what a program wrote into a file, whole lines each ended by LF: its bytes, and how
// many lines they are. A file holds the part while those very lines stand in it one after the
// other from the start of a line, whatever was added, removed or changed around them (a line
// appended, a note put in front, another part edited), and whatever their line ends have
// become: CR LF, LF, some of each (an editor, or a copy through another system, changes them),
// or the end of the file after the last.
struct WrittenPart {
    WrittenContent content;
    qsizetype lines = 0;

    friend bool operator==(const WrittenPart&, const WrittenPart&) = default;
};
WrittenPart writtenPart(QByteArrayView bytes);
// Of `parts`, which the file at `path` holds whole, in their order; none when it cannot be
// read. Parts of the same bytes are held as often as those bytes stand in the file, the first
// ones first.
QList<bool> partsHeldInFile(const QString& path, const QList<WrittenPart>& parts);
// The same of the bytes of a file.
QList<bool> partsHeld(QByteArrayView bytes, const QList<WrittenPart>& parts);

}  // namespace platform
