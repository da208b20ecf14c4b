#pragma once
// Field codecs over a record declared in bytes, for the Sharp registers whose records travel
// either as raw bytes (TCP/IP) or as those bytes written out, two hex characters each (serial
// and modem lines): one declaration, two codecs.
//
//   binary     numbers as packed BCD (two digits a byte, high nibble first; a signed field's
//              last low nibble is the sign, 1 written for a negative value, read negative as
//              1 or D), hex numbers big-endian, texts one byte a character ("~" as FD, "`" as
//              FF), bits numbered from 0 = least significant
//   hex image  the Sharp character codecs (sharpcodec.h) at twice the position and width
// A declared text field reads up to its first zero byte in both.
//
// Positions count from the record's first byte; `origin` places the record in the buffer.
#include "engine/recordlayout.h"
#include "protocols/sharp/sharpcodec.h"

namespace sharp {

// A text field's value: its characters up to the first zero byte, with which the register
// pads what a text leaves free (blanks stay).
inline QString untilZeroByte(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

struct SharpBinaryCodec : FieldCodec<SharpBinaryCodec> {
    int origin = 0;   // the record's first byte in the buffer

    static SharpBinaryCodec at(int recordStart)
    {
        SharpBinaryCodec codec;
        codec.origin = recordStart;
        return codec;
    }

    // --- the codecs by their register names (absolute positions in a block of 4,096 bytes) ---
    // Packed BCD; 0 for anything it cannot read (a position outside the block, a signed
    // field's last high nibble above 9). Other nibbles above 9 weigh their value (1A reads 20).
    static qint64 readBcd(const QByteArray& block, int pos, int width, bool isSigned);
    // Only the low digits of a longer value are written; bytes ahead of the digits stay.
    static void writeBcd(QByteArray& block, int pos, int width, qint64 value, bool isSigned);
    // Big-endian; signed: a first byte 0x44 ("D") for a negative value, the magnitude after.
    // A magnitude too long for the field keeps its low bytes.
    static void writeBinary(QByteArray& block, int pos, int width, qint64 value, bool isSigned);
    static quint64 readBinary(const QByteArray& block, int pos, int width);
    static QString readBinaryText(const QByteArray& block, int pos, int width);
    // The first `width` characters; a shorter text leaves the rest of the field as it is.
    static void writeBinaryText(QByteArray& block, int pos, int width, const QString& text);
    static int readBinaryBits(const QByteArray& block, int pos, int startBit, int count);
    // SharpRangeError when the value does not fit below bit 8 from `startBit`, or is negative.
    static void writeBinaryBits(QByteArray& block, int pos, int startBit, int count, qint64 value);

    // --- FieldCodec (positions within the record) --------------------------------------------
    qint64 readNumber(const QByteArray& b, int pos, int width, bool isSigned) const
    {
        return readBcd(b, origin + pos, width, isSigned);
    }
    void writeNumber(QByteArray& b, int pos, int width, qint64 value, bool isSigned) const
    {
        writeBcd(b, origin + pos, width, value, isSigned);
    }
    qint64 readHex(const QByteArray& b, int pos, int width) const { return qint64(readBinary(b, origin + pos, width)); }
    void writeHex(QByteArray& b, int pos, int width, qint64 value) const;
    QString readText(const QByteArray& b, int pos, int width) const
    {
        return untilZeroByte(readBinaryText(b, origin + pos, width));
    }
    void writeText(QByteArray& b, int pos, int width, const QString& text) const
    {
        writeBinaryText(b, origin + pos, width, text);
    }
    qint64 readBits(const QByteArray& b, int pos, int, int bit, int bits) const
    {
        return readBinaryBits(b, origin + pos, bit, bits);
    }
    void writeBits(QByteArray& b, int pos, int, int bit, int bits, qint64 value) const
    {
        writeBinaryBits(b, origin + pos, bit, bits, value);
    }
};

// The hex image of a byte record: byte position p is characters origin + 2p and origin + 2p + 1.
struct SharpHexImageCodec : FieldCodec<SharpHexImageCodec> {
    int origin = 0;   // the record's first character in the buffer
    SharpCodec chars;

    static SharpHexImageCodec at(int recordStart)
    {
        SharpHexImageCodec codec;
        codec.origin = recordStart;
        return codec;
    }

    qint64 readNumber(const QByteArray& b, int pos, int width, bool isSigned) const
    {
        return chars.readNumber(b, charAt(pos), 2 * width, isSigned);
    }
    void writeNumber(QByteArray& b, int pos, int width, qint64 value, bool isSigned) const
    {
        chars.writeNumber(b, charAt(pos), 2 * width, value, isSigned);
    }
    qint64 readHex(const QByteArray& b, int pos, int width) const { return chars.readHex(b, charAt(pos), 2 * width); }
    void writeHex(QByteArray& b, int pos, int width, qint64 value) const { chars.writeHex(b, charAt(pos), 2 * width, value); }
    QString readText(const QByteArray& b, int pos, int width) const
    {
        return untilZeroByte(chars.readText(b, charAt(pos), 2 * width));
    }
    void writeText(QByteArray& b, int pos, int width, const QString& text) const
    {
        chars.writeText(b, charAt(pos), 2 * width, text);
    }
    qint64 readBits(const QByteArray& b, int pos, int width, int bit, int bits) const
    {
        return chars.readBits(b, charAt(pos), 2 * width, bit, bits);
    }
    void writeBits(QByteArray& b, int pos, int width, int bit, int bits, qint64 value) const
    {
        if (value < 0)   // the character codec skips these; a byte record refuses them
            throw SharpRangeError(QStringLiteral("%1 does not fit bits %2 to %3").arg(value).arg(bit).arg(bit + bits - 1), pos);
        chars.writeBits(b, charAt(pos), 2 * width, bit, bits, value);
    }

private:
    int charAt(int pos) const { return origin + 2 * pos; }
};

} // namespace sharp
