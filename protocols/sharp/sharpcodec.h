#pragma once
// The Sharp character format of register records: every byte travels as two characters.
// Numbers are decimal digit strings (a signed field ends with its sign: "0" or "D" written,
// "B" or "D" read as negative) or upper-case hexadecimal strings; flags are bits of a byte
// written as two hex digits, bit 0 the least significant; texts are two hex digits a
// character, "~" standing for FD and "`" for FF. Positions and widths count characters of a
// 4,096-character block. Shared by every Sharp programming file and report.
#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace sharp {

inline constexpr int kBlockChars = 4096;

// A position outside the block or a value its field cannot hold.
class SharpRangeError : public std::range_error {
public:
    SharpRangeError(const QString& message, int position)
        : std::range_error(message.toStdString()), m_position(position)
    {
    }
    int position() const { return m_position; }

private:
    int m_position;
};

// The value of a digit character as the register reads it: below '0' the character code
// itself, '0'..'@' 0..16, 'A' and above the code minus 55 (so 'A'..'F' are 10..15, and
// lower-case letters are not folded: 'a' is 42).
quint8 PrgHexDigitValue(char c);

struct SharpCodec {
    // Decimal digits; a letter counts as its digit value ('A' adds 10). Signed: the last
    // character is the sign, "B" or "D" negative.
    qint64 readNumber(const QByteArray& block, int pos, int width, bool isSigned) const;
    // Right-aligned, "0"-padded; only the low-order digits of a longer value are written
    // (callers that must not lose digits check first: fitsNumber). Signed: "0" or "D" last.
    void writeNumber(QByteArray& block, int pos, int width, qint64 value, bool isSigned) const;
    // Hex digits in either case; any other character counts 0.
    qint64 readHex(const QByteArray& block, int pos, int width) const;
    // Width 1: one digit, value 0..255 (its low four bits). Even widths: the value's low
    // width/2 bytes. A negative value is a range error.
    void writeHex(QByteArray& block, int pos, int width, qint64 value) const;
    // Bits of the byte at `pos` (its two characters, whatever the field's width).
    qint64 readBits(const QByteArray& block, int pos, int width, int bit, int bits) const;
    // Read-modify-write of those bits; a negative value writes nothing.
    void writeBits(QByteArray& block, int pos, int width, int bit, int bits, qint64 value) const;
    bool getBit(const QByteArray& block, int pos, int width, int bit) const;
    void setBit(QByteArray& block, int pos, int width, int bit, bool value) const;
    // width/2 characters, nothing trimmed; FD reads "~" and FF "`" (reports map only FD).
    QString readText(const QByteArray& block, int pos, int width) const;
    // The field is "0"-filled first; a longer text is cut to width/2 characters.
    void writeText(QByteArray& block, int pos, int width, const QString& text) const;

    // Raw bytes (the binary records of the Sharp 600): big-endian, a signed field's last
    // byte adds its high nibble as a digit and is negative when its low nibble is 13.
    static qint64 readPackedNumber(const QByteArray& bytes, int pos, int width, bool isSigned);

    // Whether `value` survives writeNumber in that field unchanged.
    static bool fitsNumber(qint64 value, int width, bool isSigned);

    bool mapFF = true;   // readText maps FF to "`" (programs); reports keep it
};

} // namespace sharp
