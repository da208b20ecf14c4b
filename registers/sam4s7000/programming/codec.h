#pragma once
// The Sam4s field encodings. A Sam4s register exchanges its files and reports as blocks of
// fixed-size binary records, and every field of a record is one of these:
//   BCD         packed decimal, 2w digits in w bytes, most significant first
//   signed BCD  2w-1 digits; the low nibble of the last byte is the sign (D negative, C
//               written for positive, anything but D read as positive)
//   text        one byte a character (Latin-1), "~" stored as FD, the rest of the field 00;
//               read up to the first 00, nothing trimmed; an empty text is written " "
//   binary      unsigned big-endian integer of w bytes
//   bit n, bits s..e   bits of one byte, bit 0 the least significant
//   time        BCD of HH*100+MM
// In a BCD field of two bytes FF FF stands for 65535, signed or not. Nibbles A to F are not
// refused on reading (they add 10 to 15), as the register's own reports may hold them.
//
// Nothing is cut silently: a value its field cannot hold (more digits than the field, a
// binary of 256^w or more or below 0, a bit-field value past its bits, a character beyond one
// byte), a bit number above 7 or a byte outside the buffer raises sam4s::RangeError. Only a
// text longer than its field is cut, as the register's own screens cut it.
#include "engine/recordlayout.h"

#include <QByteArray>
#include <QString>
#include <QTime>
#include <stdexcept>

namespace sam4s {

class RangeError : public std::range_error {
public:
    explicit RangeError(const QString& message) : std::range_error(message.toStdString()) {}
};

qint64 readBcd(const QByteArray& buffer, int pos, int width, bool isSigned);
void writeBcd(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned);
// Whether writeBcd stores `value` in that field without losing a digit.
bool fitsBcd(qint64 value, int width, bool isSigned);
QString readText(const QByteArray& buffer, int pos, int width);
void writeText(QByteArray& buffer, int pos, int width, const QString& text);
qint64 readBinary(const QByteArray& buffer, int pos, int width);
void writeBinary(QByteArray& buffer, int pos, int width, qint64 value);
bool getBit(const QByteArray& buffer, int pos, int bit);
void setBit(QByteArray& buffer, int pos, int bit, bool value);
// Bits startBit .. startBit + bitCount - 1 of the byte at `pos`.
qint64 readBits(const QByteArray& buffer, int pos, int startBit, int bitCount);
void writeBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value);
// EConvertError when the stored number is no time of day (24:00, FF FF).
QTime readTime(const QByteArray& buffer, int pos, int width);
void writeTime(QByteArray& buffer, int pos, int width, const QTime& time);

// The encodings as the declared fields use them (recordlayout.h): Number and Signed are BCD,
// Hex is binary, Bits and Flag bits of the field's one byte.
struct Sam4sCodec : FieldCodec<Sam4sCodec> {
    qint64 readNumber(const QByteArray& b, int pos, int width, bool isSigned) const { return readBcd(b, pos, width, isSigned); }
    void writeNumber(QByteArray& b, int pos, int width, qint64 value, bool isSigned) const
    {
        writeBcd(b, pos, width, value, isSigned);
    }
    qint64 readHex(const QByteArray& b, int pos, int width) const { return readBinary(b, pos, width); }
    void writeHex(QByteArray& b, int pos, int width, qint64 value) const { writeBinary(b, pos, width, value); }
    QString readText(const QByteArray& b, int pos, int width) const { return sam4s::readText(b, pos, width); }
    void writeText(QByteArray& b, int pos, int width, const QString& text) const { sam4s::writeText(b, pos, width, text); }
    qint64 readBits(const QByteArray& b, int pos, int, int bit, int bits) const { return sam4s::readBits(b, pos, bit, bits); }
    void writeBits(QByteArray& b, int pos, int, int bit, int bits, qint64 value) const
    {
        sam4s::writeBits(b, pos, bit, bits, value);
    }
    bool getBit(const QByteArray& b, int pos, int, int bit) const { return sam4s::getBit(b, pos, bit); }
    void setBit(QByteArray& b, int pos, int, int bit, bool value) const { sam4s::setBit(b, pos, bit, value); }
};

}  // namespace sam4s

namespace sam4s {
// `value` x 10^places cut toward zero, worked on the value's 15 significant digits so that a
// typed 0.29 gives 290 (its binary product 289.99... would cut to 289). RangeError when the
// value is below 0 or no finite number.
qint64 cutScaled(double value, int places);

// A number field that holds value x 10^Places, read back divided: field::Hook(column, type,
// offset, width, readScaled<2>, writeScaled<2>). A value finer than Places decimals is refused
// (RangeError), never cut into another value; the rest goes on its decimal digits (cutScaled),
// so 0.29 is 29 hundredths whatever its binary product.
template <int Places>
QVariant readScaled(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    double divisor = 1;
    for (int i = 0; i < Places; ++i)
        divisor *= 10;
    return QVariant(double(readBcd(buffer, pos, f.width, false)) / divisor);
}
template <int Places>
void writeScaled(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    if (HoldsFinerPart(value, Places))
        throw RangeError(QStringLiteral("\"%1\" has more decimals than the register keeps (%2)").arg(ShownValue(value)).arg(Places));
    writeBcd(buffer, pos, f.width, value.isNull() ? 0 : cutScaled(value.toDouble(), Places), false);
}
}  // namespace sam4s

namespace sam4s {
// A time of day as an hour byte and a minute byte of two decimal digits each, where an hour
// of 99 marks a disabled time: read as 00:00 and false (the minute byte is not looked at
// beyond its digits). EConvertError when a byte is no two decimal digits or the pair no time
// of day.
bool readHourMinute(const QByteArray& buffer, int pos, QTime& time);
// `time` (00:00 when empty) as its hour and minute bytes.
void writeHourMinute(QByteArray& buffer, int pos, const QTime& time);
}  // namespace sam4s
