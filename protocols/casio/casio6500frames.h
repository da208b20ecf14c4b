#pragma once
// The frames of the Casio 6500's serial line (8N1): AA FD 01, a little-endian length N of the
// bytes after it (the check byte included), N - 1 bytes of payload and a check byte, the XOR
// of every byte before it.
//
// What the PC sends: payload 04 00 and a sequence byte; then, except in the enquiry, an inner
// length (of the bytes after it), a command, 0x81 and the command's parameters. The save of
// a file is a fixed run of these: the file request, the enquiry, the data request, the first
// block request, six block requests (sequence 04 to 09) and the closing frame.
//
// What the register sends: an acknowledgement (a frame of 5 or 9 bytes after the length, or
// sequence byte 2), or a block: 04 00, its sequence byte, inner length, command, 0x81 and
// the data up to the check byte. Frames are told apart by their length and sequence byte
// alone; the eight bytes in front of a block's data are not checked.
#include <QByteArray>
#include <QList>
#include <QString>

namespace casio6500 {

constexpr quint8 kStart[] = {0xAA, 0xFD, 0x01};
constexpr int kHeaderSize = 5;        // the start and the length
constexpr int kMaxBody = 4096;        // bytes after the length the PC keeps of one frame
constexpr int kBlockDataOffset = 8;   // 04 00, sequence, inner length, command, 0x81
constexpr int kBlocks = 7;            // blocks of a saved file: the first and six more
constexpr quint8 kAckSequence = 2;
constexpr quint8 kFirstBlockSequence = 3;
constexpr char kFileName[] = "FILE0004   ";   // the register's one file the PC can save

quint8 Xor(QByteArrayView bytes);

// One frame: its payload, and the whole frame on the wire.
struct Frame {
    QByteArray payload;   // after the length, before the check byte

    QByteArray bytes() const;
    // The PC's request: 04 00, `sequence`, inner length, `command` (LE16), 0x81, `parameters`.
    static Frame request(quint8 sequence, quint16 command, const QByteArray& parameters);
    bool operator==(const Frame&) const = default;
};

Frame Enquiry();
Frame FileRequest();
Frame DataRequest();
// Block request `n`: 0 the first (sequence 03), 1 to 6 the later ones (sequence 04 to 09).
Frame BlockRequest(int n);
Frame ClosingFrame();

// A frame off the line, as the PC reads it.
struct Received {
    enum class Kind { Ack, Block, Malformed };
    Kind kind = Kind::Malformed;
    bool checkGood = false;
    quint8 sequence = 0;
    QByteArray body;   // every byte after the length, the check byte included
    QByteArray data;   // a block's data

    // `body` of N bytes: 5 or 9 bytes, or sequence 2, is an acknowledgement whatever else it
    // holds; any other frame with at least one data byte after the first eight is a block,
    // whatever those eight hold; anything shorter is malformed.
    static Received classify(const QByteArray& header, const QByteArray& body);
};

// Cuts frames out of the bytes of the line. A frame starts only at AA FD 01: bytes in front
// of it are dropped and counted, so a stray byte costs nothing but itself. A length of 0 or
// over kMaxBody cannot be a frame: its start is dropped and the search goes on behind it.
class FrameAssembler {
public:
    struct Cut {
        QByteArray header;
        QByteArray body;
    };
    // Takes `bytes`; returns the frames they complete.
    QList<Cut> feed(const QByteArray& bytes);
    void clear() { m_held.clear(); }
    bool partial() const { return !m_held.isEmpty(); }
    int dropped() const { return m_dropped; }

private:
    QByteArray m_held;
    int m_dropped = 0;
};

}  // namespace casio6500
