/*
 * Builds the frames sent to a Sam4s register and takes received ones apart. A request passes
 * through requestBody, which joins its bytes, and then frame, which doubles the DLEs and adds the
 * check; parseFrame removes the doubling, compares the check and sorts the frame into good, bad
 * check or malformed. Numbers that do not fit their packed bytes throw std::range_error instead of
 * being cut.
 */
#include "protocols/sam4s/samframe.h"

namespace sam4s {

quint16 crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray frame(const QByteArray& body)
{
    QByteArray out;
    // Room for the worst case: a body of nothing but DLEs, two bytes before it and four after it.
    out.reserve(body.size() * 2 + 6);
    out += DLE;
    out += STX;
    for (const char c : body) {
        out += c;
        if (c == DLE)
            out += DLE;
    }
    out += DLE;
    out += ETX;
    const quint16 crc = crc16(body + ETX);
    out += char(crc & 0xFF);
    out += char(crc >> 8);
    return out;
}

QByteArray control(char code)
{
    return QByteArray(1, DLE) + code;
}

char bcdByte(int value)
{
    if (value < 0 || value > 99)
        throw std::range_error(QStringLiteral("%1 has more than two decimal digits").arg(value).toStdString());
    return char((value / 10) << 4 | value % 10);
}

char registerByte(int number)
{
    // The tens may pass 9 here, which bcdByte does not allow: 159 gives 15 * 16 + 9 = 249, and 160
    // gives 256, which no byte holds.
    const int byte = number / 10 * 16 + number % 10;
    if (number < 0 || byte > 255)
        throw std::range_error(QStringLiteral("Register %1 does not fit the range byte (0 to 159)").arg(number).toStdString());
    return char(byte);
}

QByteArray storeAddress(int storeNumber)
{
    if (storeNumber < 0 || storeNumber > 999999)
        throw std::range_error(QStringLiteral("Store number %1 does not fit six digits").arg(storeNumber).toStdString());
    QByteArray address;
    address += bcdByte(storeNumber / 10000);
    // For 123456 this is 1234 % 100 = 34.
    address += bcdByte(storeNumber / 100 % 100);
    address += bcdByte(storeNumber % 100);
    return address;
}

QByteArray requestBody(const Request& request, const QByteArray& store)
{
    // The range ends are cut to one byte as they stand, so they must be encoded already: register
    // 24 has to arrive as 0x24.
    return char(request.command) + request.data + store + char(request.rangeFrom) + char(request.rangeTo);
}

quint8 bodyByte(const QByteArray& block, int at)
{
    // The last four bytes are the trailer and the check. In a block of 9 bytes offset 2 is the
    // last body byte, and offset 3 gives 0.
    return 2 + at < block.size() - 4 ? quint8(block[2 + at]) : 0;
}

ReceivedFrame parseFrame(const QByteArray& raw)
{
    // The status starts as Malformed, so the early returns need only set the problem text.
    ReceivedFrame f;
    if (raw.size() > kMaxFrame) {
        f.problem = QStringLiteral("a frame of %1 bytes, more than %2").arg(raw.size()).arg(kMaxFrame);
        return f;
    }
    if (raw.size() < 6 || raw[0] != DLE || raw[1] != STX || raw[raw.size() - 4] != DLE || raw[raw.size() - 3] != ETX) {
        f.problem = QStringLiteral("no frame of DLE STX ... DLE ETX and its check (%1 bytes)").arg(raw.size());
        return f;
    }
    QByteArray body;
    const int end = int(raw.size()) - 4;
    for (int i = 2; i < end; ++i) {
        body += raw[i];
        if (raw[i] == DLE) {
            // A DLE just before the trailer is single too: the DLE after it belongs to DLE ETX and
            // cannot be its partner.
            if (i + 1 >= end || raw[i + 1] != DLE) {
                f.problem = QStringLiteral("a single DLE at %1").arg(i);
                return f;
            }
            ++i;
        }
    }
    f.block = control(STX) + body + control(ETX) + raw.right(2);
    f.received = quint16(quint8(raw[raw.size() - 2]) | quint8(raw[raw.size() - 1]) << 8);
    f.computed = crc16(body + ETX);
    if (f.received != f.computed) {
        f.status = ReceivedFrame::Status::BadCheck;
        return f;
    }
    // The length is tested after the check, so a short body with a wrong check is reported as
    // BadCheck.
    if (body.size() < 3) {
        f.problem = QStringLiteral("a body of %1 bytes").arg(body.size());
        return f;
    }
    f.status = ReceivedFrame::Status::Good;
    const auto nibbles = [](quint8 b) { return (b >> 4) * 10 + (b & 0x0F); };
    f.blockNumber = nibbles(quint8(body[0])) * 100 + nibbles(quint8(body[1]));
    f.isStatus = quint8(body[2]) == 0xFF;
    // The code is filled for ordinary blocks as well, so it has a meaning only together with
    // isStatus.
    f.statusCode = body.size() > 3 ? quint8(body[3]) : 0;
    return f;
}

}  // namespace sam4s
