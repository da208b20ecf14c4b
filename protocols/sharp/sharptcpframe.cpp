/*
 * Builds and takes apart the frames that carry Sharp commands over TCP/IP. A frame is a two-byte
 * length, high byte first, then address, sequence, type and code bytes, the body and a check byte.
 * The length leaves out its own two bytes and the check, so a whole frame is length + 3 bytes.
 * FrameAssembler cuts received bytes back into frames, and its next() is to be called until it
 * returns nothing.
 */
#include "protocols/sharp/sharptcpframe.h"

namespace sharp::tcp {

bool isDataType(quint8 type)
{
    switch (type) {
    case FirstData:
    case MoreData:
    case Data:
    case FirstOfMany:
    case LastData:
    case LastDataE: return true;
    default: return false;
    }
}

// MoreData and Data are neither first nor last.
bool isFirstType(quint8 type)
{
    return type == FirstData || type == FirstOfMany;
}

bool isLastType(quint8 type)
{
    return type == LastData || type == LastDataE;
}

// The result equals the sum's low byte: for 600, 90 - 2 = 88, which is also 600 modulo 256.
quint8 checksum(QByteArrayView bytes)
{
    qint64 sum = 0;
    for (const char c : bytes)
        sum += quint8(c);
    return quint8((sum % 255 - sum / 255) & 0xFF);
}

// A last part of "300" gives 44. The limit of nine characters keeps toInt within range, and the
// test against "9" turns away digits of other scripts, which isDigit accepts.
std::optional<quint8> addressOctet(const QString& pcAddress)
{
    const QString last = pcAddress.section(QLatin1Char('.'), -1).trimmed();
    if (last.isEmpty() || last.size() > 9)
        return std::nullopt;
    for (const QChar c : last)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    return quint8(last.toInt() % 256);
}

QByteArray frame(quint8 address, quint8 seq, quint8 type, QByteArrayView body)
{
    const qsizetype length = body.size() + kMinLength;
    QByteArray out;
    out.reserve(length + 3);
    out += char((length >> 8) & 0xFF);
    out += char(length & 0xFF);
    out += char(address);
    out += char(seq);
    out += char(type);
    out += char(0);
    out.append(body.data(), body.size());
    out += char(checksum(out));
    return out;
}

// Empty fields at the end are dropped, those in between keep their slash: "5999", three empty
// fields and "07" give "/31-00/5999////07/". With no filled field only "/99-00/" remains. A fixed
// body goes out unchanged.
QByteArray commandFrame(quint8 address, quint8 seq, const Request& request)
{
    if (!request.body.isEmpty())
        return frame(address, seq, Command, request.body);
    QByteArray body = '/' + request.cmd + '-' + request.sub + '/';
    qsizetype last = -1;
    for (qsizetype i = 0; i < request.fields.size(); ++i)
        if (!request.fields[i].isEmpty())
            last = i;
    for (qsizetype i = 0; i <= last; ++i)
        body += request.fields[i] + '/';
    return frame(address, seq, Command, body);
}

QByteArray emptyAck(quint8 address, quint8 seq)
{
    return frame(address, seq, AckEnd, {});
}

void FrameAssembler::clear()
{
    m_held.clear();
    m_start = 0;
}

// An empty result means more bytes are needed; otherwise it holds either a frame or a fault text.
// m_start marks the first byte not yet taken.
std::optional<FrameAssembler::Result> FrameAssembler::next()
{
    const qsizetype available = m_held.size() - m_start;
    if (available < 2) {
        if (available == 0)
            clear();
        return std::nullopt;
    }
    const auto byte = [this](qsizetype i) { return quint8(m_held.at(m_start + i)); };
    const int length = (byte(0) << 8) | byte(1);
    // After an impossible length there is no telling where the next frame starts, so everything
    // held is dropped.
    if (length < kMinLength || length + 3 > kMaxFrame) {
        const QString fault = QStringLiteral("A frame of length %1 cannot be framed (%2 to %3): %4 bytes dropped")
                                  .arg(length)
                                  .arg(kMinLength)
                                  .arg(kMaxFrame - 3)
                                  .arg(available);
        clear();
        return Result{std::nullopt, fault};
    }
    // Nothing has been taken yet, so the next call reads the same length again once more bytes are
    // in.
    if (available < length + 3)
        return std::nullopt;
    const QByteArrayView whole(m_held.constData() + m_start, length + 3);
    m_start += length + 3;
    if (m_start > 65536) {   // taken bytes are cut off now and then, not after every frame
        m_held.remove(0, m_start);
        m_start = 0;
    }
    Frame f;
    f.address = quint8(whole[2]);
    f.seq = quint8(whole[3]);
    f.type = quint8(whole[4]);
    f.code = quint8(whole[5]);
    // The frame already counts as taken, so a bad check byte costs this frame only and the next
    // call goes on behind it.
    if (checksum(whole.first(length + 2)) != quint8(whole[length + 2]))
        return Result{std::nullopt, QStringLiteral("A frame of type %1 failed its check byte").arg(f.type, 2, 16, QLatin1Char('0'))};
    if (isDataType(f.type) && length < kMinDataLength)
        return Result{std::nullopt, QStringLiteral("A data frame of type %1 is too short (length %2)").arg(f.type, 2, 16, QLatin1Char('0')).arg(length)};
    f.body = QByteArray(whole.data() + kHeadBytes, length - kMinLength);
    return Result{std::move(f), {}};
}

}  // namespace sharp::tcp
