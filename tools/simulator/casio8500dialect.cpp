/*
 * Plays a register that trades numbered, CRC-checked blocks and one-byte signals with a PC. The
 * link's reader sorts input to onBlock or onByte, and m_phase decides what each may do: a command
 * names a kind and a code, then the register either sends blocks built from the fixture or gathers
 * an upload and stores it there. Sending moves on by the PC's ACKs, with m_next as the place
 * reached. A timer offers READY while idle; begin() must set the link first.
 */
#include "tools/simulator/casio8500dialect.h"

#include "tools/simulator/fixture.h"
#include "tools/simulator/link.h"

#include <QtEndian>
#include <algorithm>

namespace sim {

namespace {

constexpr int kPayload = 1024;
constexpr int kSmallPayload = 128;
constexpr int kChunk = 1019;          // data bytes a block carries
constexpr int kCommonHeader = 18;     // in front of the descriptor of a send's data

// headerSize counts 8 bytes that are not built here: the header put before the data is headerSize
// - 8 bytes long, 39 for code 0022. recordSize is a divisor for reports, so a report's must not be
// 0.
struct KnownCode {
    const char* code;
    bool report;
    int headerSize;
    int recordSize;   // reports: to count their records
    bool packed;      // files: records run-length packed
    bool oneByteSize = false;   // files: the descriptor gives the record size in one byte (the job codes)
};

// What the register knows of its files and reports.
constexpr KnownCode kCodes[] = {
    {"0005", false, 69, 0, true},  {"0022", false, 47, 0, true},  {"0001", false, 51, 0, false},
    {"0006", false, 48, 0, false}, {"0065", false, 47, 0, true},  {"0038", false, 47, 0, true},
    {"0138", false, 47, 0, true},  {"0238", false, 47, 0, true},  {"0338", false, 47, 0, true},
    {"0438", false, 47, 0, true},  {"0004", false, 91, 0, true},  {"0003", false, 69, 0, true},
    {"0801", false, 69, 0, true},  {"0802", false, 53, 0, true, true},  {"0803", false, 61, 0, true},
    {"0025", false, 71, 0, true},  {"0026", false, 134, 0, true}, {"0011", true, 51, 10, false},
    {"0015", true, 69, 15, false}, {"0016", true, 51, 10, false}, {"0014", true, 91, 25 + 70, false},
};
// The PLU report: its records of the first section (25 bytes), 64 bytes, then as many of
// the second (70); its count is that of either section.
constexpr int kPluReportGap = 64;

const KnownCode* known(const QString& code, bool report)
{
    for (const KnownCode& k : kCodes)
        if (code == QLatin1String(k.code) && k.report == report)
            return &k;
    return nullptr;
}

QString section(const QString& code, bool report)
{
    return (report ? QStringLiteral("report-") : QStringLiteral("file-")) + code;
}

// The data of a good block: the bytes its L counts after the payload header; empty for a
// block failing its check.
QByteArray dataOf(const QByteArray& block)
{
    const int payload = block.size() - 5;
    if (payload != kPayload && payload != kSmallPayload)
        return {};
    const QByteArray body = block.mid(3, payload);
    const quint16 crc = Casio8500Dialect::crc16(body);
    if (quint8(block[block.size() - 2]) != crc >> 8 || quint8(block[block.size() - 1]) != (crc & 0xFF))
        return {};
    const int length = qFromLittleEndian<quint16>(body.constData());
    // The length covers three bytes in front of the data as well, so below 3 it makes no sense,
    // and with its own two bytes it must fit the payload.
    if (length < 3 || 2 + length > payload)
        return {};
    return body.mid(5, length - 3);
}

}  // namespace

Casio8500Dialect::Casio8500Dialect()
{
    m_ready.setInterval(1000);
    QObject::connect(&m_ready, &QTimer::timeout, &m_guard, [this] {
        // a PC gone quiet in the middle of an exchange: the register starts over
        if (m_phase != Phase::Idle && m_heard.elapsed() > kQuietMs)
            m_phase = Phase::Idle;
        if (m_link && m_phase == Phase::Idle && !m_silent)
            reply(QByteArray(1, READY));
    });
}

void Casio8500Dialect::setReadyInterval(int ms)
{
    m_ready.setInterval(ms);
}

// A CRC with polynomial 0x1021, starting from 0, highest bit first. The single byte 01 becomes
// 0x0100, is shifted up to 0x8000 in seven steps, and the eighth gives 0x1021.
quint16 Casio8500Dialect::crc16(const QByteArray& bytes)
{
    quint16 crc = 0;
    for (const char c : bytes) {
        crc ^= quint16(quint8(c) << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

// The length field is the data size plus 3, and SUB fills the rest of the payload. At most kChunk
// bytes fit: 1019 give a length of 1022, which with the field's own 2 bytes makes exactly 1024.
QByteArray Casio8500Dialect::dataBlock(quint8 number, quint8 position, const QByteArray& data)
{
    QByteArray payload(2, '\0');
    qToLittleEndian<quint16>(quint16(data.size() + 3), payload.data());
    payload += QByteArray::fromHex("0200") + char(position) + data;
    payload += QByteArray(kPayload - payload.size(), SUB);
    const quint16 crc = crc16(payload);
    return QByteArray(1, STX) + char(number) + char(255 - number) + payload + char(crc >> 8) + char(crc & 0xFF);
}

// A run of zero bytes becomes FE and its count; other bytes are copied. The count is one byte, so
// 300 zeros are split into FE FF and FE 2D. A lone zero grows to two bytes, FE 01.
QByteArray Casio8500Dialect::packRecord(const QByteArray& record)
{
    QByteArray out;
    for (int i = 0; i < record.size();) {
        if (record[i] != '\0') {
            out += record[i++];
            continue;
        }
        int run = 0;
        while (i < record.size() && record[i] == '\0' && run < 255) {
            ++run;
            ++i;
        }
        out += char(0xFE);
        out += char(run);
    }
    return out;
}

int Casio8500Dialect::headerSize(const QString& code, bool report)
{
    const KnownCode* k = known(code, report);
    return k ? k->headerSize : 0;
}

void Casio8500Dialect::begin(Link& link)
{
    m_link = &link;
    m_phase = Phase::Idle;
    m_heard.start();
    for (char start : {SOH, STX}) {
        platform::PacketSpec block;
        block.start = QByteArray(1, start);
        block.size = (start == SOH ? kSmallPayload : kPayload) + 5;
        block.maxLength = block.size;
        block.autoEnable = true;
        block.timeoutTicks = 91;
        link.reader().add(block, [this](const QByteArray& b) { onBlock(b); });
    }
    for (char code : {EOT, ACK, NAK, READY}) {
        platform::PacketSpec one;
        one.start = QByteArray(1, code);
        one.autoEnable = true;
        link.reader().add(one, [this](const QByteArray& b) { onByte(b.at(0)); });
    }
    m_ready.start();
}

void Casio8500Dialect::end()
{
    m_ready.stop();
    m_link = nullptr;
}

void Casio8500Dialect::reply(const QByteArray& bytes)
{
    m_paced.send(m_link, bytes);
}

// A command comes in an SOH block outside an upload, upload data in STX blocks during one; other
// good blocks get a NAK. Either kind is checked by dataOf first.
void Casio8500Dialect::onBlock(const QByteArray& block)
{
    m_heard.start();
    m_paced.received(block.size());
    const QByteArray data = dataOf(block);
    if (data.isEmpty()) {
        ++m_badBlocks;
        m_link->log(QStringLiteral("A block failed its check"));
        reply(QByteArray(1, NAK));
        return;
    }
    if (block[0] == SOH && m_phase != Phase::Receiving) {
        onCommand(QString::fromLatin1(data.left(8)));
        return;
    }
    if (m_phase != Phase::Receiving || block[0] != STX) {
        reply(QByteArray(1, NAK));
        return;
    }
    if (block == m_lastIn) {
        ++m_repeatedBlocks;   // our ACK was lost: taken once
    } else {
        m_upload += data;
        m_lastIn = block;
    }
    reply(QByteArray(1, ACK));
}

// Character 2 is the kind and 3 to 6 the code: "c:X0011" and one more character gives X and 0011.
// A refused command is still listed in m_commands, and the phase stays as it was.
void Casio8500Dialect::onCommand(const QString& text)
{
    m_commands << text;
    if (m_commandNaks > 0 || m_link->takeNak()) {
        if (m_commandNaks > 0)
            --m_commandNaks;
        reply(QByteArray(1, NAK));
        return;
    }
    if (text.size() != 8 || (!text.startsWith(QLatin1String("c:")) && !text.startsWith(QLatin1String("n:S")))) {
        reply(QByteArray(1, NAK));
        return;
    }
    m_kind = text.at(2);
    m_code = text.mid(3, 4);
    m_phase = Phase::Commanded;
    reply(QByteArray(1, ACK));
}

// An exchange runs Commanded, then on EOT either Receiving (kind S) or AwaitReady, Sending and
// EndSent, and back to Idle. Bytes a phase does not expect are ignored, but still reset the quiet
// time.
void Casio8500Dialect::onByte(char code)
{
    m_heard.start();
    switch (m_phase) {
    case Phase::Idle:
        return;
    case Phase::Commanded:
        if (code != EOT)
            return;
        reply(QByteArray(1, ACK));
        if (m_kind == QLatin1Char('S')) {
            m_phase = Phase::Receiving;
            m_upload.clear();
            m_lastIn.clear();
            reply(QByteArray(1, READY));
        } else {
            m_phase = Phase::AwaitReady;
        }
        return;
    case Phase::AwaitReady:
        if (code == READY)
            startSending();
        return;
    case Phase::Sending:
        if (code == ACK && m_extraAcks > 0) {
            --m_extraAcks;   // the PC's answer to a block sent twice
        } else if (code == ACK) {
            ++m_next;
            sendCurrent();
        } else if (code == NAK || code == READY) {
            sendCurrent();   // asked again
        }
        return;
    case Phase::EndSent:
        if (code == ACK)
            m_phase = Phase::Idle;
        else if (code == NAK)
            reply(QByteArray(1, EOT));
        return;
    case Phase::Receiving:
        if (code == EOT) {
            reply(QByteArray(1, ACK));
            takeUpload();
            m_phase = Phase::Idle;
        }
        return;
    }
}

// Builds the whole list of blocks beforehand. An unknown code or a section the fixture lacks gives
// an empty list, which makes sendCurrent send EOT at once.
QList<QByteArray> Casio8500Dialect::outgoing(const QString& code, bool report) const
{
    const KnownCode* k = known(code, report);
    if (!k || !m_link->fixture().has(section(code, report)))
        return {};
    const QList<QByteArray> data = m_link->fixture().blocks(section(code, report));
    QByteArray header(k->headerSize - 8, '\0');
    if (report) {
        int bytes = 0;
        for (const QByteArray& d : data)
            bytes += int(d.size());
        const int gap = code == QLatin1String("0014") ? kPluReportGap : 0;
        // The count goes into the header's last two bytes. For 0014 with two records in each
        // section there are 50 + 64 + 140 = 254 bytes; less the gap that is 190, and divided by 95
        // it is 2.
        qToBigEndian<quint16>(quint16(std::max(0, bytes - gap) / k->recordSize), header.data() + header.size() - 2);
    }
    QList<QByteArray> blocks;
    for (int i = 0; i < data.size(); ++i) {
        // Bit 01 marks the first block and 80 the last: three blocks get 01, 00, 80, and a lone
        // one 81.
        const quint8 position = data.size() == 1 ? 0x81 : i == 0 ? 0x01 : i == data.size() - 1 ? 0x80 : 0x00;
        blocks << dataBlock(quint8(i + 1), position, i == 0 ? header + data[i] : data[i]);
    }
    return blocks;
}

void Casio8500Dialect::startSending()
{
    m_out = outgoing(m_code, m_kind == QLatin1Char('X'));
    m_next = 0;
    m_phase = Phase::Sending;
    sendCurrent();
}

void Casio8500Dialect::sendCurrent()
{
    if (m_next >= m_out.size()) {
        m_phase = Phase::EndSent;
        reply(QByteArray(1, EOT));
        return;
    }
    // A copy, so a spoiled check leaves m_out intact and the block goes out right when asked for
    // again.
    QByteArray block = m_out[m_next];
    const int number = m_next + 1;
    if (number == m_badCrcBlock) {
        m_badCrcBlock = 0;
        block[block.size() - 1] = char(block[block.size() - 1] ^ 0x01);
    } else if (number == m_repeatBlock) {
        m_repeatBlock = 0;
        reply(block);   // the PC acknowledges both; one ACK moves on
        ++m_extraAcks;
    }
    if (m_pauseMs > 0) {
        reply(block.left(block.size() / 2));
        const QByteArray rest = block.mid(block.size() / 2);
        QTimer::singleShot(m_pauseMs, &m_guard, [this, rest] { reply(rest); });
        return;
    }
    reply(block);
}

// A send's data become the file as the register gives it back: the header and descriptor
// read for the record size, the records packed and laid into blocks of whole records.
void Casio8500Dialect::takeUpload()
{
    if (m_upload.size() < kCommonHeader + 5) {
        m_link->log(QStringLiteral("A send too short for its header"));
        return;
    }
    // the opener names no file: the descriptor does, in its bytes 1 and 2
    const QByteArray descriptor = m_upload.mid(kCommonHeader);
    // Read as a number and written in four decimal digits: bytes 00 16 give 22 and so 0022.
    m_code = QStringLiteral("%1").arg(qFromBigEndian<quint16>(descriptor.constData() + 1), 4, 10, QLatin1Char('0'));
    m_link->fixture().store(section(m_code, false), m_upload);
    const KnownCode* k = known(m_code, false);
    if (!k) {
        m_link->log(QStringLiteral("A send of %1 the register does not keep").arg(m_code));
        return;
    }
    // The first byte is 7 plus two per field: 11 means 2 fields, a descriptor of 11 + 11 + 2 = 24
    // bytes and the record size at 18.
    const int fieldCount = (quint8(descriptor[0]) - 7) / 2;
    const int sizeBytes = k->oneByteSize ? 1 : 2;
    const int descriptorSize = quint8(descriptor[0]) + 11 + sizeBytes;
    const int sizeAt = 14 + 2 * fieldCount;
    if (descriptorSize > descriptor.size()) {
        m_link->log(QStringLiteral("A send of %1 with a descriptor cut short").arg(m_code));
        return;
    }
    const int recordSize = k->oneByteSize ? quint8(descriptor[sizeAt])
                                          : qFromBigEndian<quint16>(descriptor.constData() + sizeAt);
    const QByteArray records = m_upload.mid(kCommonHeader + descriptorSize);
    QList<QByteArray> blocks;
    QByteArray block;
    // The first block also carries the header outgoing() puts in front, so it has less room: 1019
    // - 39 = 980 for code 0022.
    int room = kChunk - (k->headerSize - 8);
    // A record size of 0 would loop forever, hence the test; a cut-off record at the end is left
    // out.
    for (int at = 0; recordSize > 0 && at + recordSize <= records.size(); at += recordSize) {
        const QByteArray record = records.mid(at, recordSize);
        const QByteArray packed = k->packed ? packRecord(record) : record;
        if (packed.size() > room) {
            blocks << block;
            block.clear();
            room = kChunk;
        }
        block += packed;
        room -= int(packed.size());
    }
    // Added even when empty, so a file without records still has one block to carry its header.
    blocks << block;
    m_link->fixture().setBlocks(section(m_code, false), blocks);
}

} // namespace sim
