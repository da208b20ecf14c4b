#pragma once
// A programming file as a Sharp register keeps it. A PC sends a file as a header block
// ("/HDR1/", the file number at 6 for files below 192, at 8 for the RAM files from 192 on)
// and data blocks; the register answers a save with the same layout:
//   ordinary file  "0000" <count, 2 hex> <last "01"/"00"> <records>; the record size is the
//                  sum of the header's field sizes (bytes, at 24 + 2i): 16 field groups in
//                  a Sharp 410/420 header of 56 characters, 80 fields in a Sharp 600/700
//                  header of 184, whose blocks hold 992 characters of records
//   RAM file       <byte offset, 4 hex> <byte length, 4 hex> <last> <characters>; the file is
//                  one image the blocks write into
// Texts here are what follows the sequence digit of a block, without check and CR.
//
// Over TCP/IP a Sharp 600/700 carries the same file in bytes (frames() and fromFrames(): the
// bodies of its data frames, without the frame around them):
//   header         "/HDR1/" and the header's characters from 6 on as bytes (95 bytes)
//   ordinary file  00 00 <count BE16> <records>, as many records as 1,493 bytes hold
//   RAM file       <byte offset BE16> <byte count BE16> [<filler>] <bytes>
// so one held file answers a save on either line, and a file sent on one line is saved back
// on the other.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace sim {

class SharpHeldFile {
public:
    static constexpr int kFirstRamFile = 192;

    // The file these blocks carry; nothing when they are not a Sharp header and its data
    // blocks (then `why`, when given, says what is wrong).
    static std::optional<SharpHeldFile> fromBlocks(const QList<QByteArray>& blocks, QString* why = nullptr);
    // The file these TCP/IP frame bodies carry (a Sharp 600/700 header and data bodies).
    static std::optional<SharpHeldFile> fromFrames(const QList<QByteArray>& bodies, QString* why = nullptr);

    int number() const { return m_number; }
    // The fixture's name of file `number`: "file-" and two upper-case hex digits ("file-B4").
    static QString key(int number);
    bool isRam() const { return m_number >= kFirstRamFile; }
    int recordCount() const { return int(m_records.size()); }

    // An append or changes-only send (`blocks` as fromBlocks takes them): a record whose
    // key (its first field group) the file holds replaces that record, the others go after;
    // a RAM file's blocks write into its image. False, and the file unchanged, when the
    // blocks are not of this file's layout.
    bool merge(const QList<QByteArray>& blocks, QString* why = nullptr);
    // The same with a file already read from what was sent.
    bool merge(const SharpHeldFile& sent, QString* why = nullptr);

    // The blocks a save gets: the header with the record count, then data blocks of as many
    // records as the PC puts in one (1000 characters' worth; 990 for the transaction texts,
    // file 162), the last one marked; a file
    // without records still sends one empty marked block, so the PC sees the end.
    QList<QByteArray> blocks() const;
    // The bodies of the TCP/IP frames a save gets: the header, then the data (one empty data
    // body for a file without records).
    QList<QByteArray> frames() const;

    // A RAM file's characters (two a byte), and a change of some of them in place (the
    // image grows to hold them).
    const QByteArray& image() const { return m_image; }
    void writeImage(int at, const QByteArray& characters);

private:
    bool addBlock(const QByteArray& block, QString* why);

    int m_number = 0;
    QByteArray m_header;
    int m_recordSize = 0;         // ordinary files: characters a record
    int m_keyChars = 0;           // ordinary files: characters of the first field group
    int m_fields = 16;            // field sizes the header holds
    QList<QByteArray> m_records;  // ordinary files
    QByteArray m_image;           // RAM files: two characters a byte
    int m_blockChars = 0;         // RAM files: characters of a full data block as the PC cut them
};

} // namespace sim
