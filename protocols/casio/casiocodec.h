#pragma once
// The Casio record codecs. The Casio 6500 keeps its fields as ASCII characters (decimal,
// hexadecimal, a byte as two hex characters, text); the Casio 8500 as packed BCD (two
// digits a byte, high nibble first), big-endian binary and text a byte a character. Every
// access is checked against the buffer, and a value the field cannot hold is refused: a
// register record with a neighbour silently overwritten is worse than a send that stops.
// Reading is the register's own: a packed byte counts as high nibble x 10 + low nibble, so a
// nibble above 9 reads as a value and never stops a save (nonBcdByte finds such bytes).
#include "engine/recordlayout.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace casio {

// Every block and record buffer of both models.
constexpr int kBufferSize = 4096;

// A field outside the buffer, a value its field cannot hold, a packed number wider than the
// codec keeps (8 bytes, 16 digits), or ASCII characters that are no digits. `pos` is the
// field's first byte.
class CasioRangeError : public std::runtime_error {
public:
    CasioRangeError(const QString& message, int pos) : std::runtime_error(message.toStdString()), m_pos(pos) {}
    int pos() const { return m_pos; }

private:
    int m_pos;
};

// --- ASCII forms (Casio 6500) ---------------------------------------------------------------
// Digits "0".."9" and letters ("A" is 10); a blank reads as 0. Signed: the last character is
// the sign ("B" or "D" negative) and no digit.
qint64 readNumber(const QByteArray& buffer, int pos, int width, bool isSigned);
// Zero-padded; signed writes "D" or "0" last. CasioRangeError when the digits do not fit.
void writeNumber(QByteArray& buffer, int pos, int width, bool isSigned, qint64 value);

// The least and the most a number field takes, for a refusal to say.
struct NumberRange {
    qint64 least = 0;
    qint64 most = 0;
};
// Of `width` characters (the sign one of them).
NumberRange numberRange(int width, bool isSigned);
qint64 readHex(const QByteArray& buffer, int pos, int digits);
// One digit (value 0..15) or an even count of upper-case digits.
void writeHex(QByteArray& buffer, int pos, int digits, qint64 value);
// The byte held as two hex characters at `pos`.
int readBits(const QByteArray& buffer, int pos, int startBit, int bitCount);
void writeBits(QByteArray& buffer, int pos, int startBit, int bitCount, int value);   // negative: no change
bool getBit(const QByteArray& buffer, int pos, int bit);
void setBit(QByteArray& buffer, int pos, int bit, bool value);

// --- text (both models) ---------------------------------------------------------------------
// The bytes as they are, untrimmed, a byte a character.
QString readText(const QByteArray& buffer, int pos, int width);
// Blank-filled, cut at `width`; CasioRangeError for a character beyond one byte.
void writeText(QByteArray& buffer, int pos, int width, const QString& text);

// --- binary forms (Casio 8500) --------------------------------------------------------------
// Unsigned packed BCD of `width` bytes (at most 8): each byte gives high nibble x 10 + low
// nibble in its place (bytes 01 23 45 give 12345, a byte AB gives 111).
qint64 readBcd(const QByteArray& buffer, int pos, int width);
// Exactly `width` bytes; CasioRangeError for a negative value or one of more digits.
void writeBcd(QByteArray& buffer, int pos, int width, qint64 value);
NumberRange bcdRange(int width);
// BCD with a sign: the low nibble of the last byte is the sign (0xD or 0xB negative) and
// no digit. No file of either model reads this form; it is here so the one rule is kept.
qint64 readSignedBcd(const QByteArray& buffer, int pos, int width);
// The decimal value of the digits `digits` nibbles long whose last nibble ends `lowBit` bits
// above the end of the `width` bytes at `pos` (a digit run inside a BCD field; `lowBit` a
// multiple of 4, the run inside at most 8 bytes, else CasioRangeError before anything is
// read). A byte's two digits are the tens and units of its value as readBcd counts it: 1C
// gives 2 and 2, as the register's own reading does; a byte past 99 (AB, 111) keeps its two
// places with 11 and 1 rather than pushing every later digit one place on.
qint64 readBcdDigits(const QByteArray& buffer, int pos, int width, int lowBit, int digits);
// Writes those digits only; CasioRangeError when `value` has more, or the run is refused as
// readBcdDigits refuses it.
void writeBcdDigits(QByteArray& buffer, int pos, int width, int lowBit, int digits, qint64 value);
// The first of the `width` bytes at `pos` with a nibble above 9, or -1.
int nonBcdByte(const QByteArray& buffer, int pos, int width);
quint64 readBigEndian(const QByteArray& buffer, int pos, int width);
void writeBigEndian(QByteArray& buffer, int pos, int width, quint64 value);   // CasioRangeError when it needs more bytes
int readByteBits(quint8 b, int startBit, int count);
quint8 writeByteBits(int startBit, int count, int value);

// Expands one run-length record: `FE n` stands for n zero bytes, any other byte for itself,
// until `count` bytes are out (a run may overshoot into `dest`'s spare bytes). Reads `source`
// from `pos` on, not past `sourceEnd`; `pos` ends behind the last byte used. CasioRangeError
// when the source ends first, or when a run is longer than `longestRun` (a register whose
// count byte is a digit character knows no longer run).
void decodeRunLength(const QByteArray& source, int sourceEnd, QByteArray& dest, int& pos, int count, int longestRun = 255);
// The same for a record the source may end inside: expands what the source holds, at most
// `count` bytes, and returns how many came (`pos` behind the last byte used, a run's lone
// FE at the end left unread). A run longer than `longestRun` is refused all the same.
int expandRunLength(const QByteArray& source, int sourceEnd, QByteArray& dest, int& pos, int count, int longestRun = 255);

// The Casio 8500's field codec for declared layouts: Number is packed BCD, Hex big-endian
// binary (so Bits and Flag fields take the bits of the bytes), Text a byte a character.
struct Casio8500Codec : FieldCodec<Casio8500Codec> {
    qint64 readNumber(const QByteArray& b, int pos, int width, bool) const { return readBcd(b, pos, width); }
    void writeNumber(QByteArray& b, int pos, int width, qint64 value, bool) const { writeBcd(b, pos, width, value); }
    NumberRange numberRange(int width, bool) const { return bcdRange(width); }
    qint64 readHex(const QByteArray& b, int pos, int width) const { return qint64(readBigEndian(b, pos, width)); }
    void writeHex(QByteArray& b, int pos, int width, qint64 value) const { writeBigEndian(b, pos, width, quint64(value)); }
    QString readText(const QByteArray& b, int pos, int width) const { return casio::readText(b, pos, width); }
    void writeText(QByteArray& b, int pos, int width, const QString& s) const { casio::writeText(b, pos, width, s); }
};

// The Casio 6500's field codec for declared layouts: every field is characters, Number decimal
// digits (signed: the sign last), Hex hexadecimal digits (so Bits and Flag fields take the
// bits of the byte a field's two characters hold), Text a byte a character.
struct Casio6500Codec : FieldCodec<Casio6500Codec> {
    qint64 readNumber(const QByteArray& b, int pos, int width, bool isSigned) const
    {
        return casio::readNumber(b, pos, width, isSigned);
    }
    void writeNumber(QByteArray& b, int pos, int width, qint64 value, bool isSigned) const
    {
        casio::writeNumber(b, pos, width, isSigned, value);
    }
    NumberRange numberRange(int width, bool isSigned) const { return casio::numberRange(width, isSigned); }
    qint64 readHex(const QByteArray& b, int pos, int width) const { return casio::readHex(b, pos, width); }
    void writeHex(QByteArray& b, int pos, int width, qint64 value) const { casio::writeHex(b, pos, width, value); }
    QString readText(const QByteArray& b, int pos, int width) const { return casio::readText(b, pos, width); }
    void writeText(QByteArray& b, int pos, int width, const QString& s) const { casio::writeText(b, pos, width, s); }
};

}  // namespace casio
