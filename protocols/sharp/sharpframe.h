#pragma once
// The frames of the Sharp serial line, as value functions that know nothing of ports:
// command frames, the log-on frame and received blocks with their two check characters.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace sharp {

inline constexpr char STX = 0x02;
inline constexpr char EOT = 0x04;
inline constexpr char ENQ = 0x05;
inline constexpr char ACK = 0x06;
inline constexpr char CR = 0x0D;
inline constexpr char NAK = 0x15;

// Received packets go into a block buffer of this size; anything longer is refused.
inline constexpr int kMaxBlockSize = 4096;

// Two upper-case hex digits: (2^k - s) mod 256, where s is the byte sum of `text` and k the
// number of binary digits of s. Empty for an empty text (the register never sends one).
QByteArray SharpBlockChecksum(const QByteArray& text);

// STX, seq digit, "/", cmd, "-", sub, "/", fields up to the last non-empty one each followed
// by "/", check characters, CR. At most five fields.
QByteArray commandFrame(int seqDigit, const QByteArray& cmd, const QByteArray& sub,
                        const QList<QByteArray>& fields = {});

// STX, EOT EOT EOT, machine number in six digits, ENQ, check over the ten bytes from the
// first EOT to ENQ, CR. Returns nothing for a number that does not fit six digits.
std::optional<QByteArray> logOnFrame(int machineNumber);

// STX + text + check + CR: a block as the register sends it, or as we send a data block.
QByteArray dataBlock(const QByteArray& text);

struct ReceivedBlock {
    enum class Status { Good, BadCheck, Malformed };
    Status status = Status::Malformed;
    QByteArray body;   // the text between STX and the check characters
    QString problem;   // why a malformed packet was refused
};

// Checks a whole received packet (STX ... check check CR). A packet longer than the block
// buffer or shorter than STX, one text byte, two check characters and CR is malformed:
// no length the register sends is trusted before it is checked.
ReceivedBlock parseBlock(const QByteArray& packet);

}  // namespace sharp
