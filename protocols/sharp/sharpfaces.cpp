#include "protocols/sharp/sharpfaces.h"

tEcrPrgSharp::tEcrPrgSharp()
{
    BlockOverhead = 13;
    BlockDataSize = 1000;
}

qint64 tEcrPrgSharp::ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    return sharp::SharpCodec().readNumber(buffer, pos, width, isSigned);
}

void tEcrPrgSharp::WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const
{
    sharp::SharpCodec().writeNumber(buffer, pos, width, value, isSigned);
}

qint64 tEcrPrgSharp::ReadHex(const QByteArray& buffer, int pos, int width) const
{
    return sharp::SharpCodec().readHex(buffer, pos, width);
}

void tEcrPrgSharp::WriteHex(QByteArray& buffer, int pos, int width, qint64 value) const
{
    sharp::SharpCodec().writeHex(buffer, pos, width, value);
}

qint64 tEcrPrgSharp::ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const
{
    return sharp::SharpCodec().readBits(buffer, pos, 2, startBit, bitCount);
}

void tEcrPrgSharp::WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const
{
    sharp::SharpCodec().writeBits(buffer, pos, 2, startBit, bitCount, value);
}

bool tEcrPrgSharp::GetBit(const QByteArray& buffer, int pos, int bit) const
{
    return sharp::SharpCodec().getBit(buffer, pos, 2, bit);
}

void tEcrPrgSharp::SetBit(QByteArray& buffer, int pos, int bit, bool value) const
{
    sharp::SharpCodec().setBit(buffer, pos, 2, bit, value);
}

QString tEcrPrgSharp::ReadText(const QByteArray& buffer, int pos, int width) const
{
    return sharp::SharpCodec().readText(buffer, pos, width);
}

void tEcrPrgSharp::WriteText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    sharp::SharpCodec().writeText(buffer, pos, width, text);
}
