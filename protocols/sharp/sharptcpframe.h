#pragma once
// The frames of a Sharp 600/700 on TCP/IP, as value functions that know nothing of sockets:
//
//   offset 0  length L, big-endian: the bytes from offset 2 to the last body byte (body + 4)
//          2  address octet: the number after the last point of the PC's address (mod 256)
//          3  sequence number
//          4  frame type
//          5  0x00; in a NAK-end frame (0x82) the register's error code
//          6  body (L - 4 bytes)
//      2 + L  check byte over everything before it
//
// A frame is L + 3 bytes. What arrives on the socket is cut into frames by their length
// (FrameAssembler): a frame may come in pieces or several in one read, and no length the
// register sends is trusted before it is checked.
//
// Choices where the register's side is not known, made here once (the simulator follows
// them, tools/simulator/sharptcpregister.h):
//  - The register's address octet and sequence are kept (for the traces), not checked.
//  - The check byte of received frames is verified: a frame whose check fails is a bad frame
//    and fails the transfer, as a too short or too long one does.
//  - A transfer begins with 0x03 or 'C' (the header block) and ends with 'D' or 'E'; 0x04
//    and 0x05 are data with more to follow. The file allocation is one 'C' frame alone.
//  - A data burst's sequence numbers run from 0 and wrap from 255 to 0 (a burst of 32,767
//    PLUs needs thousands of frames); commands count modulo 255.
//  - The status reply's data (its body from the fifth byte) holds the status code as two
//    ASCII digits at offsets 2 and 3: a reply shorter than that carries no code.
#include "protocols/sharp/sharprequests.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace sharp::tcp {

inline constexpr int kHeadBytes = 6;       // length, address, sequence, type, code
inline constexpr int kMaxFrame = 4096;     // a frame must fit the 4,096-byte block it is kept in
inline constexpr int kMinLength = 4;       // an empty frame: address, sequence, type, code
inline constexpr int kMinDataLength = 8;   // a data frame's body starts with four bytes of head

enum FrameType : quint8 {
    Command = 0x00,
    Ack = 0x01,
    FirstData = 0x03,
    MoreData = 0x04,
    Data = 0x05,
    FirstOfMany = 0x43,   // 'C'
    LastData = 0x44,      // 'D'
    LastDataE = 0x45,     // 'E'
    AckEnd = 0x81,
    NakEnd = 0x82,
    StatusReply = 0x87,
};

bool isDataType(quint8 type);
// 0x03 or 'C': the frame carries the transfer's first (header) block.
bool isFirstType(quint8 type);
// 'D' or 'E': the frame carries the transfer's last block.
bool isLastType(quint8 type);

// ((s mod 255) - (s div 255)) mod 256 over the byte sum s of `bytes`.
quint8 checksum(QByteArrayView bytes);

// The address octet: the decimal number after the last point of `pcAddress`, modulo 256.
// Nothing when that part is not a number ("10.0.0.", "10.0.0.x").
std::optional<quint8> addressOctet(const QString& pcAddress);

// A whole frame of `type` around `body`, check byte included.
QByteArray frame(quint8 address, quint8 seq, quint8 type, QByteArrayView body);
// A command frame: body "/" cmd "-" sub "/" and the fields up to the last non-empty one,
// each followed by "/".
QByteArray commandFrame(quint8 address, quint8 seq, const Request& request);
QByteArray emptyAck(quint8 address, quint8 seq);

// A frame as received, checked.
struct Frame {
    quint8 address = 0;
    quint8 seq = 0;
    quint8 type = 0;
    quint8 code = 0;        // byte 5: the error code of a NAK-end frame
    QByteArray body;        // L - 4 bytes
    // A data or status frame's data: the body from its fifth byte (L - 8 bytes).
    QByteArray data() const { return body.mid(4); }
};

// Cuts a byte stream into frames by their length field. Bytes are taken as they come; a
// frame is given out once whole. A length below 4 or a frame past 4,096 bytes cannot be
// framed: the assembler reports it and drops everything it holds (the stream has lost its
// frame boundaries). A frame whose check fails, or a data frame shorter than its four bytes
// of head, is reported and dropped alone.
class FrameAssembler {
public:
    struct Result {
        std::optional<Frame> frame;   // a good frame, or ...
        QString fault;                // ... why the bytes were refused
    };

    void push(QByteArrayView bytes) { m_held.append(bytes.data(), bytes.size()); }
    // The next frame or fault; nothing while a frame is still incomplete.
    std::optional<Result> next();
    qsizetype held() const { return m_held.size() - m_start; }
    void clear();

private:
    QByteArray m_held;
    qsizetype m_start = 0;   // frames before it are taken: cut off in bulk, not one by one
};

}  // namespace sharp::tcp
