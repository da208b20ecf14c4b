/*
 * Plays the register's end of the line: bytes from the link gather in m_held, onBytes cuts checked
 * frames out of them, and onFrame notes the request and answers through the link. begin() must
 * come before bytes can arrive, and end() drops the link, after which frames are ignored. The
 * faults that can be set are applied in sendBlock, except the ignored file request, which onFrame
 * handles.
 */
#include "tools/simulator/casio6500dialect.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/link.h"

namespace sim {

namespace {

const QByteArray kStart = QByteArray::fromHex("AAFD01");

quint8 xorOf(const QByteArray& bytes)
{
    quint8 x = 0;
    for (char c : bytes)
        x ^= quint8(c);
    return x;
}

int le16(const QByteArray& bytes, int pos)
{
    return quint8(bytes.at(pos)) | (quint8(bytes.at(pos + 1)) << 8);
}

} // namespace

// The length counts the payload and the check: the 8-byte payload of ack() gives 09 00 and 14
// bytes in all. The check is taken once everything before it is in place.
QByteArray Casio6500Dialect::frame(const QByteArray& payload)
{
    QByteArray f = kStart;
    const int n = int(payload.size()) + 1;
    f.append(char(n & 0xFF));
    f.append(char(n >> 8));
    f += payload;
    f.append(char(xorOf(f)));
    return f;
}

QByteArray Casio6500Dialect::ack()
{
    return frame(QByteArray::fromHex("0400020300000081"));
}

QByteArray Casio6500Dialect::block(quint8 sequence, const QByteArray& data)
{
    QByteArray p = QByteArray::fromHex("0400");
    p.append(char(sequence));
    // Counts the three bytes 03 00 81 and the data: 256 bytes of data give 259, sent as 03 01.
    const int inner = 3 + int(data.size());
    p.append(char(inner & 0xFF));
    p.append(char(inner >> 8));
    p += QByteArray::fromHex("030081");
    p += data;
    return frame(p);
}

void Casio6500Dialect::begin(Link& link)
{
    m_link = &link;
    m_held.clear();
    platform::PacketSpec stream;
    stream.chunks = true;
    stream.autoEnable = true;
    stream.maxLength = 65536;
    link.reader().add(stream, [this](const QByteArray& b) { onBytes(b); });
}

void Casio6500Dialect::onBytes(const QByteArray& bytes)
{
    m_held += bytes;
    for (;;) {
        const qsizetype at = m_held.indexOf(kStart);
        if (at < 0) {
            // The last two bytes may be the beginning of a start mark split between two chunks.
            m_held = m_held.right(2);
            return;
        }
        m_held.remove(0, at);
        if (m_held.size() < 5)
            return;
        const int n = le16(m_held, 3);
        if (n < 1 || n > 4096) {
            // One byte is enough to break this start mark, so the search goes on right behind it.
            m_held.remove(0, 1);
            continue;
        }
        if (m_held.size() < 5 + n)
            return;
        const QByteArray whole = m_held.left(5 + n);
        // Taken out before the check, so a bad frame is dropped whole.
        m_held.remove(0, 5 + n);
        if (xorOf(whole.left(4 + n)) != quint8(whole.at(4 + n))) {
            ++m_badFrames;
            if (m_link)
                m_link->log(QStringLiteral("frame with a bad check"));
            continue;
        }
        onFrame(whole.mid(5, n - 1));
    }
}

void Casio6500Dialect::onFrame(const QByteArray& payload)
{
    if (!m_link)
        return;
    if (payload == QByteArray::fromHex("040001")) {
        m_requests << QStringLiteral("enquiry");
        m_link->send(ack());
        return;
    }
    if (payload.size() < 8)
        return;
    const quint8 sequence = quint8(payload.at(2));
    switch (le16(payload, 5)) {
    case 0x0009:
        m_requests << QStringLiteral("file");
        if (!m_ignoreFileRequest && payload.contains("FILE0004   "))
            m_link->send(ack());
        break;
    case 0x0002:
        m_requests << QStringLiteral("data");
        m_link->send(ack());
        break;
    case 0x0003:
        m_requests << QStringLiteral("block %1").arg(sequence, 2, 16, QLatin1Char('0'));
        sendBlock(sequence);
        break;
    case 0x0004:
        m_requests << QStringLiteral("close");
        break;
    default:
        m_link->log(QStringLiteral("unknown command"));
    }
}

void Casio6500Dialect::sendBlock(quint8 sequence)
{
    const int n = sequence - 3;
    const QList<QByteArray> blocks = m_link->fixture().blocks(QStringLiteral("file-FILE0004"));
    if (n < 0 || n >= blocks.size())
        return;
    QByteArray out = block(sequence, blocks.at(n));
    // Each fault is cleared as it is used, so asking for the same block again gets it whole.
    if (n == m_badCheckBlock) {
        m_badCheckBlock = -1;
        out[out.size() - 1] = char(out.at(out.size() - 1) ^ 0x01);
    }
    if (n == m_shortBlock) {
        m_shortBlock = -1;
        out.chop(3);
    }
    if (n == m_strayBlock) {
        m_strayBlock = -1;
        out.prepend('\x55');
    }
    m_link->send(out);
}

} // namespace sim
