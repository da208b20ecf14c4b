#pragma once
// The Sam4s link layer: every request and block travels as
//   DLE STX, the body with every DLE doubled, DLE ETX, CRC low, CRC high
// The check is CRC-16/ARC (0xA001 reflected, start 0) over the body as it is before the
// doubling, followed by ETX; its two bytes are never doubled. A request body is the command
// byte, its data, the store number as three packed BCD bytes and the register range.
//
// A received frame ends at the first DLE ETX that is not the second half of a doubled DLE
// (so a body holding 10 03 arrives whole). What the PC keeps of a block is the frame
// un-doubled: DLE STX, the body, DLE ETX and the check. A block whose body begins with the
// block number and 0xFF is a status block: its next byte is the register's status code.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace sam4s {

inline constexpr char DLE = 0x10, STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15;
// The longest frame taken off the line (a full block of 1,313 bytes doubled throughout is
// shorter).
inline constexpr int kMaxFrame = 4096;

quint16 crc16(const QByteArray& bytes);
// The frame of `body`.
QByteArray frame(const QByteArray& body);
// DLE and `code` (ACK, NAK, EOT).
QByteArray control(char code);

// A store number as six packed BCD digits (123456 -> 12 34 56); std::range_error for a
// number outside 0..999,999.
QByteArray storeAddress(int storeNumber);
// Two decimal digits as one packed BCD byte; std::range_error past 99.
char bcdByte(int value);
// A register number of a report range as the register reads it: the tens times 16 plus the
// units, so 100 goes as A0 and 159 as F9; std::range_error for a negative number or one of
// 160 or more, whose byte would pass 255.
char registerByte(int number);

struct Request {
    quint8 command = 0;
    QByteArray data;
    int rangeFrom = 1;
    int rangeTo = 1;
};
QByteArray requestBody(const Request& request, const QByteArray& store);

// A frame as it came off the line.
struct ReceivedFrame {
    enum class Status { Good, BadCheck, Malformed };
    Status status = Status::Malformed;
    QByteArray block;          // un-doubled: DLE STX, body, DLE ETX, check
    int blockNumber = 0;       // four BCD digits of body bytes 0 and 1
    bool isStatus = false;     // body byte 2 is 0xFF
    quint8 statusCode = 0;     // body byte 3 of a status block
    quint16 received = 0, computed = 0;
    QString problem;           // why it is malformed
};
ReceivedFrame parseFrame(const QByteArray& frame);

// The byte at body offset `at` (0 = the first after STX) of an un-doubled block; 0 past it.
quint8 bodyByte(const QByteArray& block, int at);

}  // namespace sam4s
