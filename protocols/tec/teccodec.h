#pragma once
// The TEC 1595 record vocabulary: raw bytes on the wire (the TCP/IP module sends them as they
// are). Numbers are packed BCD, two digits a byte, most significant first; a signed field's
// last byte holds its last digit and the sign nibble (0xC positive, 0xD negative), so w bytes
// carry 2w - 1 digits. Binary numbers are big-endian; bit 0 is the least significant bit of
// its byte; texts are one byte a character (Latin-1), blank-padded, with 0x0E standing for
// "~". A scaled byte keeps only the leading digit and the digit count of an amount.
//
// Every writer refuses a value its field cannot hold (TecRangeError): a number past its
// digits or below 0 where it has no sign, bits past their width, a character outside
// Latin-1. A text longer than its field is cut, as the register's own screens cut it.
#include "engine/recordlayout.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace tec {

class TecRangeError : public std::range_error {
public:
    explicit TecRangeError(const QString& message) : std::range_error(message.toStdString()) {}
};

constexpr char kTildeByte = 0x0E;

struct TecCodec : FieldCodec<TecCodec> {
    // Packed BCD; a nibble above 9 counts with its binary value (FF reads 165).
    qint64 readNumber(const QByteArray& block, int pos, int width, bool isSigned) const;
    void writeNumber(QByteArray& block, int pos, int width, qint64 value, bool isSigned) const;
    // The field's bytes as one big-endian binary number; the bit fields read and write it.
    qint64 readHex(const QByteArray& block, int pos, int width) const;
    void writeHex(QByteArray& block, int pos, int width, qint64 value) const;
    // Bits of the raw bytes; a value past `bits` bits (or below 0) is refused.
    void writeBits(QByteArray& block, int pos, int width, int bit, int bits, qint64 value) const;
    // `width` bytes, 0x0E as "~", ending at the first zero byte; trailing blanks stay.
    QString readText(const QByteArray& block, int pos, int width) const;
    // Blanks first, then the text cut to `width` ("~" as 0x0E; an empty text is one blank).
    void writeText(QByteArray& block, int pos, int width, const QString& text) const;

    // Whether writeNumber takes `value` in that field.
    static bool fitsNumber(qint64 value, int width, bool isSigned);

    // --- the other readers and writers of the TEC files ----------------------------------------
    // Unsigned big-endian binary of `count` bytes.
    static qint64 readBinNumber(const QByteArray& block, int pos, int count);
    // Zeroes `width` bytes (at least 2), then `value` (0 to 65535) big-endian in the first two.
    static void writeBinNumber(QByteArray& block, int pos, int width, qint64 value);
    // An amount in cents as one byte: high nibble the leading digit less one, low nibble the
    // number of digits (5.00 is 0x43; 12.34 is 0x04 and reads back as 10.00); 0 is 0x00.
    static qint64 readScaledCents(const QByteArray& block, int pos);
    static void writeScaledCents(QByteArray& block, int pos, qint64 cents);
    // The same on a whole number: (h + 1) x 10^l / 10 rounded (0x12 reads 20; 25 writes 0x12).
    static qint64 readScaledValue(const QByteArray& block, int pos);
    static void writeScaledValue(QByteArray& block, int pos, qint64 value);
    // Each byte taken as one hexadecimal digit character (others count 0), summed in base ten.
    static qint64 readHexPairs(const QByteArray& block, int pos, int count);
    // The decimal text of `value`, "0"-padded to `width` characters.
    static void writeDecimalText(QByteArray& block, int pos, int width, qint64 value);
};

// Fields of the TEC files that the common codecs do not cover, moved by hooks.
namespace field {
QVariant readScaledAmount(const QByteArray& block, int pos, const FieldSpec& f);
void writeScaledAmount(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value);
QVariant readBinary(const QByteArray& block, int pos, const FieldSpec& f);
void writeBinary(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value);
QVariant readScaledWhole(const QByteArray& block, int pos, const FieldSpec& f);
void writeScaledWhole(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value);
QVariant readHexPairs(const QByteArray& block, int pos, const FieldSpec& f);
void writeDecimalText(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value);

// A Currency column held as a scaled amount byte (the lock-out amounts).
constexpr FieldSpec ScaledAmount(const char* column, int offset)
{
    return ::field::Hook(column, FieldType::Currency, offset, 1, readScaledAmount, writeScaledAmount);
}
// An Integer column as a big-endian binary number (written as 16 bits in the field).
constexpr FieldSpec Binary(const char* column, int offset, int width)
{
    return ::field::Hook(column, FieldType::Integer, offset, width, readBinary, writeBinary);
}
// An Integer column as a scaled whole-number byte.
constexpr FieldSpec ScaledWhole(const char* column, int offset)
{
    return ::field::Hook(column, FieldType::Integer, offset, 1, readScaledWhole, writeScaledWhole);
}
// An Integer column as decimal digit characters.
constexpr FieldSpec DecimalText(const char* column, int offset, int width)
{
    return ::field::Hook(column, FieldType::Integer, offset, width, readHexPairs, writeDecimalText);
}
}  // namespace field

}  // namespace tec
