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

// A part of what a program wrote into a file, whole lines each ended by a line end: its bytes,
// how many lines they are, and the same lines as an editor may leave them (`loose`). A file
// holds the part while those lines stand in it one after the other from the start of a line,
// whatever was added, removed or changed around them (a line appended, a note put in front,
// another part edited), and whatever an editor or a copy through another system made of what
// is no character of theirs: their line ends (CR LF, LF, CR alone, some of each, or the end of
// the file after the last), a UTF-8 byte-order mark put before the file's first line, blanks
// and TABs at a line's end trimmed or added (an editor's "trim trailing whitespace" takes
// empty fields of a TAB-separated line). A character changed, added or cut within a line, or a
// line cut or put between them, holds it no more. A part kept by an earlier version has no
// `loose` form: its lines must stand as written, whatever their line ends.
struct WrittenPart {
    WrittenContent content;
    qsizetype lines = 0;
    std::optional<WrittenContent> loose;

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
