/*
 * Plays a register that answers framed requests, saves its files to the PC and takes files from
 * it. begin() hooks frames and control codes to the link. onFrame() unpacks a frame and treats it
 * as a block while a send is running, otherwise as a request. onControl() steps a save through its
 * blocks on ACK and NAK, and closes a send on EOT. These paths share the phase and the lists of
 * outgoing and incoming blocks, and their replies leave through the pacer.
 */
#include "tools/simulator/sam4sdialect.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/keyedrecords.h"
#include "tools/simulator/link.h"

#include <QtEndian>

#include <algorithm>

namespace sim {

namespace {

QByteArray pair(char a, char b)
{
    // Starts from a one-byte array because a + b on two chars would add them as integers.
    return QByteArray(1, a) + b;
}

constexpr int kBlockHead = 5;   // file number, first and last record index (LE16 each)
constexpr int kCodeBytes = 7;   // a PLU record begins with its code, 7 BCD bytes

// The records of held blocks (file number, first and last index, records), cut by the size
// the header's indices give.
QList<QByteArray> recordsOf(const QList<QByteArray>& blocks, int& recordSize, int& perBlock)
{
    QList<QByteArray> records;
    for (const QByteArray& block : blocks) {
        if (block.size() <= kBlockHead)
            continue;
        const int first = qFromLittleEndian<quint16>(block.constData() + 1);
        const int last = qFromLittleEndian<quint16>(block.constData() + 3);
        const int count = last - first + 1;
        // Indices 10 to 19 make 10 records, so 200 bytes after the head give records of 20 bytes.
        // A block with reversed indices or bytes left over is skipped.
        if (count <= 0 || (block.size() - kBlockHead) % count != 0)
            continue;
        recordSize = int(block.size() - kBlockHead) / count;
        perBlock = std::max(perBlock, count);
        for (int i = 0; i < count; ++i)
            records << block.mid(kBlockHead + i * recordSize, recordSize);
    }
    return records;
}

}  // namespace

// The PLU file after a PLU send: the sent records applied to the held ones by code, in
// blocks of as many records as the held file's (or the sent file's) hold.
QList<QByteArray> Sam4sDialect::appliedByCode(const QList<QByteArray>& held, const QList<QByteArray>& sent)
{
    if (held.isEmpty() || sent.isEmpty())
        return sent;
    // The sizes stay 0 when no block could be cut, and the check below then returns the send as it
    // is.
    int heldSize = 0, sentSize = 0, perBlock = 0;
    QList<QByteArray> records = recordsOf(held, heldSize, perBlock);
    const QList<QByteArray> incoming = recordsOf(sent, sentSize, perBlock);
    if (heldSize != sentSize || sentSize < kCodeBytes)
        return sent;   // another layout (the allocation changed): the send is the file
    applyByKey(records, incoming, kCodeBytes);
    QList<QByteArray> blocks;
    const char file = held.first().at(0);
    // The record indices are numbered anew from 0: 25 records at 10 a block become 0-9, 10-19 and
    // 20-24. perBlock is at least 1 here, since a nonzero record size means a block was cut, so
    // the loop advances.
    for (qsizetype first = 0; first < records.size(); first += perBlock) {
        const qsizetype count = std::min<qsizetype>(perBlock, records.size() - first);
        QByteArray head(kBlockHead, '\0');
        head[0] = file;
        qToLittleEndian<quint16>(quint16(first), head.data() + 1);
        qToLittleEndian<quint16>(quint16(first + count - 1), head.data() + 3);
        blocks << head + records.mid(first, count).join();
    }
    return blocks;
}

namespace {

QString fileName(int file)
{
    return QStringLiteral("sam4s-%1").arg(file);
}

// Two decimal digits to a byte, high digits first: 1234 becomes 0x12 0x34. Digits above the
// thousands are dropped.
QByteArray bcd2(int number)
{
    QByteArray b;
    b += char((number / 1000 % 10) << 4 | (number / 100 % 10));
    b += char((number / 10 % 10) << 4 | (number % 10));
    return b;
}

}  // namespace

// CRC-16 with the reflected polynomial 0xA001, starting from 0 and taking the low bit first.
quint16 Sam4sDialect::crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

// A DLE in the body is doubled so that it cannot be read as the start of DLE ETX. A body of one
// DLE goes out as DLE STX DLE DLE DLE ETX and two check bytes, low byte first. The check covers
// the body before doubling, plus the ETX.
QByteArray Sam4sDialect::frame(const QByteArray& body)
{
    QByteArray out;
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

// Undoes frame(). The result is empty for a bad frame and also for a good one with no body, so
// onFrame() refuses both. The least size, 6, is two bytes each for the start, the end and the
// check.
QByteArray Sam4sDialect::bodyOf(const QByteArray& frame)
{
    if (frame.size() < 6 || frame[0] != DLE || frame[1] != STX || frame[frame.size() - 4] != DLE ||
        frame[frame.size() - 3] != ETX)
        return {};
    QByteArray body;
    for (int i = 2; i < frame.size() - 4; ++i) {
        body += frame[i];
        if (frame[i] == DLE) {
            // A DLE inside the body must be followed by its double; a single one, also as the last
            // body byte, makes the frame bad.
            if (i + 1 >= frame.size() - 4 || frame[i + 1] != DLE)
                return {};
            ++i;
        }
    }
    const quint16 crc = quint16(quint8(frame[frame.size() - 2]) | quint8(frame[frame.size() - 1]) << 8);
    return crc == crc16(body + ETX) ? body : QByteArray();
}

QByteArray Sam4sDialect::factoryAllocation()
{
    QByteArray r = QByteArray::fromHex("63") + QByteArray("SER-7000 1.37 MAR.").leftJustified(20, '\0');
    r += QByteArray::fromHex("0001048576" "0008" "0006" "0000006B" "000A" "0004" "000A" "0018" "0032" "0001");
    r += QByteArray::fromHex("00000014" "00000014" "00000014" "00000014" "0030" "0014" "0018" "000A" "001C" "000A" "0019");
    r += QByteArray::fromHex("00000000" "0000" "000A" "0064" "10000060606000606060" "0005");
    r += QByteArray(12, '\0');
    // The block head that recordsOf() reads: file number 241 (F1), with first and last index 0 for
    // a single record.
    return QByteArray::fromHex("F1" "0000" "0000") + r;
}

void Sam4sDialect::begin(Link& link)
{
    m_link = &link;
    // A new connection does not go on with a transfer the last one left half done. The Z counters
    // and the faults still to be played are not touched here.
    m_phase = Phase::Idle;
    platform::PacketSpec frames;
    frames.start = pair(DLE, STX);
    // The end pattern takes in the two check bytes after DLE ETX, which bodyOf() needs.
    frames.end = pair(DLE, ETX) + "??";
    frames.dleStuffed = true;
    frames.autoEnable = true;
    link.reader().add(frames, [this](const QByteArray& f) { onFrame(f); });
    for (char code : {ACK, NAK, EOT}) {
        platform::PacketSpec control;
        control.start = pair(DLE, code);
        control.autoEnable = true;
        link.reader().add(control, [this](const QByteArray& bytes) { onControl(bytes.at(1)); });
    }
}

void Sam4sDialect::reply(const QByteArray& bytes)
{
    // m_link goes by reference, so a delayed reply can be compared with the link in use when it
    // falls due.
    m_paced.send(m_link, bytes);
}

QList<QByteArray> Sam4sDialect::heldFile(int file) const
{
    // The fixture comes before the built-in allocation. A name held with no blocks gives an empty
    // list, the same as a file not held.
    if (m_link && m_link->fixture().has(fileName(file)))
        return m_link->fixture().blocks(fileName(file));
    if (file == 241)
        return {factoryAllocation()};
    return {};
}

void Sam4sDialect::onFrame(const QByteArray& f)
{
    const QByteArray body = bodyOf(f);
    if (body.isEmpty()) {
        m_link->log(QStringLiteral("A frame failed its check"));
        reply(pair(DLE, NAK));
        return;
    }
    // A request that comes during a save is taken too, and one that starts blocks replaces those
    // still going out.
    if (m_phase == Phase::Sending)
        onSentBlock(body);
    else
        onRequest(body);
}

// Uses up one of the faults counted under the key. A count of 2 gives true twice and false from
// then on.
template <typename Key>
bool Sam4sDialect::commit(QMap<Key, int>& faults, const Key& key)
{
    const auto it = faults.find(key);
    if (it == faults.end() || *it <= 0)
        return false;
    --*it;
    return true;
}

void Sam4sDialect::onRequest(const QByteArray& body)
{
    // Recorded before the faults are looked at, so requests left unanswered or refused are in the
    // list as well.
    m_requests << body;
    const quint8 command = quint8(body[0]);
    if (commit(m_silentRequests, command)) {
        m_link->log(QStringLiteral("A request left unanswered"));
        return;
    }
    // While the fault plan still refuses, the counts kept per command are not used up.
    if (m_link->takeNak() || commit(m_requestNaks, command)) {
        reply(pair(DLE, NAK));
        return;
    }
    const int file = body.size() > 1 ? quint8(body[1]) : 0;
    switch (command) {
    case 0xE0:
        if (m_status.contains(file)) {
            reply(frame(QByteArray::fromHex("0000FF") + m_status.value(file)));
            return;
        }
        if (heldFile(file).isEmpty()) {
            reply(pair(DLE, EOT));
            return;
        }
        startBlocks(file, heldFile(file));
        return;
    case 0xF0:
    case 0xF2:
    case 0xF3:
        // From here frames go to onSentBlock() until EOT ends the send. Only F2 has its records
        // merged by code at the end; F0 and F3 replace the file.
        m_phase = Phase::Sending;
        m_file = file;
        m_byCode = command == 0xF2;
        m_in.clear();
        reply(pair(DLE, ACK));
        return;
    case 0xC0:
    case 0xC1:
        // C0 arms a reset for the next report and C1 takes it back. A D0 after C0 therefore resets
        // as D1 does, and either one clears the flag.
        m_zPending = command == 0xC0;
        reply(pair(DLE, ACK));
        return;
    case 0xB0:
        reply(pair(DLE, ACK));
        return;
    case 0xD0:
    case 0xD1:
        startReport(file, command == 0xD1 || m_zPending);
        m_zPending = false;
        return;
    case 0xA0: {
        // With m_busy at 2, two of these requests are answered 0x80 and the third 0x20.
        const char status = m_busy > 0 ? char(0x80) : char(0x20);
        if (m_busy > 0)
            --m_busy;
        reply(frame(QByteArray::fromHex("0000") + status));
        return;
    }
    default:
        reply(frame(QByteArray::fromHex("0000FF") + '?'));
    }
}

QByteArray Sam4sDialect::reportHeader(int file) const
{
    const int z = zCounter(file);
    const QList<QByteArray> flags = m_link->fixture().blocks(QStringLiteral("sam4s-report-%1-flags").arg(file));
    const char header = flags.isEmpty() || flags.first().isEmpty() ? char(0x01) : flags.first().at(0);
    return char(file) + QByteArray(6, '\0') + header + QByteArray::fromHex("2026" "10" "03" "10" "03") + bcd2(z);
}

void Sam4sDialect::startReport(int file, bool reset)
{
    const QString name = QStringLiteral("sam4s-report-%1").arg(file);
    if (!m_link->fixture().has(name)) {
        reply(pair(DLE, EOT));
        return;
    }
    // Each wait frame uses up one count, so the next report starts without them unless the count
    // is set again.
    for (; m_waitBlocks > 0; --m_waitBlocks)
        reply(frame(QByteArray::fromHex("0000") + '*'));
    // Only noted here: the Z counter moves on when the last block has been acknowledged, so the
    // header of this report still carries the old number.
    m_resetOnEnd = reset ? file : -1;
    // the electronic journal's lines begin in its first block: no header block before them
    const QList<QByteArray> header = file == kJournalFile ? QList<QByteArray>{} : QList<QByteArray>{reportHeader(file)};
    startBlocks(file, header + m_link->fixture().blocks(name));
}

void Sam4sDialect::startBlocks(int file, QList<QByteArray> blocks)
{
    m_outFile = file;
    m_out = std::move(blocks);
    m_phase = Phase::Saving;
    m_next = 0;
    sendSaveBlock();
}

void Sam4sDialect::sendSaveBlock()
{
    // Reached after the ACK of the last block, or at once when there are no blocks.
    if (m_next >= m_out.size()) {
        m_phase = Phase::Idle;
        if (m_resetOnEnd >= 0)
            m_zCounters[m_resetOnEnd] = zCounter(m_resetOnEnd) + 1;
        m_resetOnEnd = -1;
        reply(pair(DLE, EOT));
        return;
    }
    // The default of -1 matches no block, as m_next starts at 0. The entry is removed first, so a
    // block is left out only once.
    if (m_leftOut.value(m_outFile, -1) == m_next) {
        m_leftOut.remove(m_outFile);
        m_link->log(QStringLiteral("Block %1 left out").arg(m_next));
        ++m_next;
        sendSaveBlock();
        return;
    }
    // The number in front counts down to 1: three blocks go out as 3, 2, 1, and with the second
    // left out as 3, 1.
    QByteArray out = frame(bcd2(int(m_out.size()) - m_next) + m_out[m_next]);
    // Flipping a bit in the last check byte spoils the check but not the body. After a NAK the
    // block is built afresh, and good once its count is used up.
    if (commit(m_badBlocks, qMakePair(m_outFile, m_next)))
        out[out.size() - 1] = char(out.back() ^ 0x01);
    reply(out);
}

// The keyboard file (16) is sent under fixed block numbers, 1 and then 0, which the line's
// count-down turns into 1, 2 ...: its blocks are taken in the order they come.
bool Sam4sDialect::fixedNumbers(int file)
{
    return file == 16;
}

void Sam4sDialect::onSentBlock(const QByteArray& body)
{
    const int remaining = body.size() >= 2 ? qFromLittleEndian<quint16>(body.constData()) : -1;
    if (m_sentBlockNaks > 0) {
        --m_sentBlockNaks;
        reply(pair(DLE, NAK));
        return;
    }
    // The first block sets the count, and each later one must be one lower: after 2 comes 1, then
    // 0.
    const int expected = m_in.isEmpty() ? remaining : qFromLittleEndian<quint16>(m_in.last().constData()) - 1;
    // Seven bytes are the two of the count and the five of the block head. The size is tested
    // first, so body[2] is read only when it exists.
    if (body.size() < 7 || quint8(body[2]) != m_file || (remaining != expected && !fixedNumbers(m_file)) ||
        remaining < 0) {
        m_link->log(QStringLiteral("A sent block out of place"));
        reply(pair(DLE, NAK));
        return;
    }
    m_in << body;
    m_link->fixture().store(fileName(m_file), body);
    reply(pair(DLE, ACK));
}

void Sam4sDialect::onControl(char code)
{
    if (m_phase == Phase::Saving) {
        // Nothing is sent and m_next stays, so the save waits until the PC sends ACK or NAK again.
        if (code == ACK && commit(m_lostAcks, qMakePair(m_outFile, m_next)))
            return;
        if (code == ACK && commit(m_ackNaks, qMakePair(m_outFile, m_next))) {
            reply(pair(DLE, NAK));
            return;
        }
        // For a block to be repeated m_next stays where it is, and the same block goes out again,
        // as it does after a NAK.
        if (code == ACK && !commit(m_repeatedBlocks, qMakePair(m_outFile, m_next)))
            ++m_next;
        if (code == ACK || code == NAK)
            sendSaveBlock();
        return;
    }
    if (m_phase == Phase::Sending && code == EOT) {
        m_phase = Phase::Idle;
        // A whole send ends with block 0. Otherwise the file is not put together from the blocks
        // received; files with fixed numbers are excused from this.
        if (m_in.isEmpty() || (qFromLittleEndian<quint16>(m_in.last().constData()) != 0 && !fixedNumbers(m_file))) {
            m_link->log(QStringLiteral("A send ended before its last block"));
            return;
        }
        QList<QByteArray> sent;
        // Drops the two count bytes, so that the block begins with its file number, as recordsOf()
        // expects.
        for (const QByteArray& block : m_in)
            sent << block.mid(2);
        m_link->fixture().setBlocks(fileName(m_file), m_byCode ? appliedByCode(heldFile(m_file), sent) : sent);
    }
}

} // namespace sim
