/*
 * Builds the blocks sent to the Casio 8500, checks the received ones and cuts a send's work-file
 * bytes into payloads. The command functions and FrameNextPayload all end in Block, which adds the
 * length, padding and CRC; CheckBlock tests size, then CRC, then the length through DataLength. A
 * send first gets its count from CountPayloadBlocks, then calls FrameNextPayload with a rising
 * index and the same store, which holds the bytes left over between payloads.
 */
#include "protocols/casio/casio8500blocks.h"

#include <QtEndian>

namespace casio8500 {

quint16 CasioCrc16(QByteArrayView bytes)
{
    quint16 crc = 0;
    for (char c : bytes) {
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray Block(char start, quint8 number, char kind, quint8 position, QByteArrayView text)
{
    const int size = start == SOH ? kSmallPayload : kPayload;
    // The 5 bytes are L, kind, 00 and position, so the text may have 123 or 1,019 bytes. A longer
    // one would make the padding count below negative.
    if (text.size() > size - 5)
        throw std::length_error("A block's text is longer than its payload");
    QByteArray payload(2, '\0');
    // L counts the kind, 00 and position too: a 10-byte command text gives 13, sent as 0D 00.
    qToLittleEndian<quint16>(quint16(text.size() + 3), payload.data());
    payload += kind;
    payload += '\0';
    payload += char(position);
    payload += text;
    payload += QByteArray(size - payload.size(), SUB);
    const quint16 crc = CasioCrc16(payload);
    QByteArray block;
    block.reserve(size + 5);
    block += start;
    block += char(number);
    block += char(255 - number);
    block += payload;
    block += char(crc >> 8);
    block += char(crc & 0xFF);
    return block;
}

namespace {

QByteArray command(const char* prefix, const QString& code, const QByteArray& tail)
{
    return Block(SOH, 1, kCommandKind, kOnly, QByteArray(prefix) + code.toLatin1() + ':' + tail);
}

}  // namespace

QByteArray ProgramCommand(const QString& fileCode)
{
    return command("c:P", fileCode, QByteArray("\x00\xFF", 2));
}

QByteArray ReportCommand(const QString& reportCode)
{
    return command("c:X", reportCode, QByteArray("\x00\xFF", 2));
}

QByteArray SendOpener()
{
    return command("n:S", QStringLiteral("0000"), QByteArray("\x00\x9C", 2));
}

int DataLength(const QByteArray& block)
{
    if (block.size() < 7)
        return -1;
    const int length = qFromLittleEndian<quint16>(block.constData() + 3);
    const int end = 5 + length;
    // A full payload still passes: L = 1,022 ends at 1,027, exactly where the CRC of a 1,029-byte
    // block starts.
    if (length < 3 || end > block.size() - 2)
        return -1;
    return end;
}

ReceivedBlock CheckBlock(const QByteArray& block)
{
    ReceivedBlock r;
    // The size is compared first, so an empty block is never indexed.
    const bool small = block.size() == kSmallBlockSize && block[0] == SOH;
    const bool large = block.size() == kBlockSize && block[0] == STX;
    if (!small && !large) {
        r.status = ReceivedBlock::Status::BadLength;
        return r;
    }
    r.number = quint8(block[1]);
    // Leaves out the three bytes in front of the payload and the two CRC bytes; the padding is
    // included.
    const quint16 crc = CasioCrc16(QByteArrayView(block).sliced(3, block.size() - 5));
    if (quint8(block[block.size() - 2]) != crc >> 8 || quint8(block[block.size() - 1]) != (crc & 0xFF)) {
        r.status = ReceivedBlock::Status::BadCrc;
        return r;
    }
    r.dataEnd = DataLength(block);
    if (r.dataEnd < 0)
        r.status = ReceivedBlock::Status::BadLength;
    return r;
}

int CountPayloadBlocks(qint64 dataBytes)
{
    // Rounds up: 1,019 bytes take one block, 1,020 take two.
    return dataBytes <= 0 ? 0 : int((dataBytes + kChunk - 1) / kChunk);
}

quint8 PayloadPosition(int index, int count)
{
    if (count <= 1)
        return kOnly;
    if (index == 0)
        return kFirst;
    return index >= count - 1 ? kLast : kMiddle;
}

QByteArray FrameNextPayload(tDataBlockStore& store, const std::function<bool(QByteArray&)>& readWorkBlock,
                            quint8 number, int index, int count,
                            const std::function<void(const QByteArray&)>& onWorkBlock)
{
    QByteArray workBlock;
    // The count is tested before the read, so no work block is taken while a whole chunk is
    // waiting.
    while (store.Count() < kChunk && readWorkBlock(workBlock)) {
        if (workBlock.isEmpty())
            continue;
        if (onWorkBlock)
            onWorkBlock(workBlock);
        store.Write(workBlock);
    }
    if (store.Count() == 0)
        return {};
    const QByteArray data = store.Read(kChunk);
    return Block(STX, number, kDataKind, PayloadPosition(index, count), data);
}

}  // namespace casio8500
