/*
 * Builds the frames sent to the register, and cuts and sorts the bytes that come back. A frame is
 * the start bytes, a 16-bit length with the low byte first, the payload and a check byte, the XOR
 * of all bytes before it. FrameAssembler::feed holds arriving bytes until a frame is whole and
 * cuts it into header and body, the two parts Received::classify needs to check it and tell an
 * acknowledgement from a block.
 */
#include "protocols/casio/casio6500frames.h"

namespace casio6500 {

namespace {

void appendLe16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

quint16 le16(const QByteArray& bytes, int pos)
{
    // The casts to quint8 matter where char is signed: a byte of 0x80 or more would otherwise set
    // the higher bits too.
    return quint16(quint8(bytes.at(pos)) | (quint8(bytes.at(pos + 1)) << 8));
}

QByteArray startBytes()
{
    return QByteArray(reinterpret_cast<const char*>(kStart), sizeof kStart);
}

// Hex digits let a parameter hold zero bytes, at which a plain C string would end.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

}  // namespace

quint8 Xor(QByteArrayView bytes)
{
    quint8 x = 0;
    for (char c : bytes)
        x ^= quint8(c);
    return x;
}

QByteArray Frame::bytes() const
{
    QByteArray frame = startBytes();
    // The length counts the check byte too: the three bytes of Enquiry() are sent with length 4.
    appendLe16(frame, quint16(payload.size() + 1));
    frame += payload;
    frame.append(char(Xor(frame)));
    return frame;
}

Frame Frame::request(quint8 sequence, quint16 command, const QByteArray& parameters)
{
    Frame f;
    f.payload = hex("0400");
    f.payload.append(char(sequence));
    // This inner length covers the command, the 0x81 byte and the parameters, so a block request
    // without parameters says 3.
    appendLe16(f.payload, quint16(2 + 1 + parameters.size()));
    appendLe16(f.payload, command);
    f.payload.append(char(0x81));
    f.payload += parameters;
    return f;
}

Frame Enquiry()
{
    return Frame{hex("040001")};
}

Frame FileRequest()
{
    return Frame::request(2, 0x0009, QByteArray("n:*:") + kFileName + ":" + hex("003A"));
}

Frame DataRequest()
{
    QByteArray p("c:D:*:");
    p += hex("01000000") + ":" + hex("FFFFFFFF") + ":" + hex("81") + ":" + hex("01") + ":";
    p += QByteArray(kFileName) + ":" + hex("0000") + ":" + hex("2D00") + ":" + hex("AF00");
    return Frame::request(2, 0x0002, p);
}

Frame BlockRequest(int n)
{
    return Frame::request(quint8(kFirstBlockSequence + n), 0x0003, {});
}

Frame ClosingFrame()
{
    return Frame::request(0x0A, 0x0004, hex("0000"));
}

Received Received::classify(const QByteArray& header, const QByteArray& body)
{
    Received r;
    r.body = body;
    const int n = int(body.size());
    // A wrong check byte is only recorded; kind and data are filled in all the same, so the caller
    // must look at checkGood.
    r.checkGood = n >= 1 && Xor(header + body.left(n - 1)) == quint8(body.at(n - 1));
    r.sequence = n > 2 ? quint8(body.at(2)) : 0;
    if (n == 5 || n == 9 || (n > 2 && r.sequence == kAckSequence)) {
        r.kind = Kind::Ack;
        return r;
    }
    // Any other frame is a block, told by its length and sequence byte alone: what stands in
    // its first eight bytes is not the PC's to judge. A frame without a data byte is none.
    if (n <= kBlockDataOffset + 1)
        return r;
    r.kind = Kind::Block;
    // The last byte of the body is the check byte and is left out of the data.
    r.data = body.mid(kBlockDataOffset, n - kBlockDataOffset - 1);
    return r;
}

QList<FrameAssembler::Cut> FrameAssembler::feed(const QByteArray& bytes)
{
    m_held += bytes;
    QList<Cut> cuts;
    const QByteArray start = startBytes();
    for (;;) {
        const qsizetype at = m_held.indexOf(start);
        if (at < 0) {
            // keep a start that may be cut off at the end
            qsizetype keep = 0;
            // The longest possible piece is tried first, so that a start split between two calls
            // is found once the rest arrives.
            for (qsizetype k = qMin<qsizetype>(start.size() - 1, m_held.size()); k > 0 && keep == 0; --k)
                if (start.startsWith(m_held.right(k)))
                    keep = k;
            m_dropped += int(m_held.size() - keep);
            m_held = m_held.right(keep);
            return cuts;
        }
        m_dropped += int(at);
        m_held.remove(0, at);
        if (m_held.size() < kHeaderSize)
            return cuts;
        const int n = le16(m_held, 3);
        // With a length out of range these were no real start bytes. Only one byte is dropped, so
        // a true start among the following ones is still found.
        if (n < 1 || n > kMaxBody) {
            m_dropped += 1;
            m_held.remove(0, 1);
            continue;
        }
        if (m_held.size() < kHeaderSize + n)
            return cuts;
        cuts.append({m_held.left(kHeaderSize), m_held.mid(kHeaderSize, n)});
        // What follows the frame stays held, and the loop goes on to cut further frames from it.
        m_held.remove(0, kHeaderSize + n);
    }
}

}  // namespace casio6500
