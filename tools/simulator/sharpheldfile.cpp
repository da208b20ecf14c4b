/*
 * Converts one programming file between three forms: the text blocks of the serial line, the byte
 * bodies of TCP/IP frames, and the held form between them. The held form is always
 * upper-case-style hex text, either a list of equal-sized records or one image, so both inputs
 * fill the same members and both outputs read them. The header is parsed first because the file
 * number picks records or image, and its field sizes give the record size every data block is
 * checked against. Saves are cut anew from the held data, so block borders and last marks need not
 * match what was sent.
 */
#include "tools/simulator/sharpheldfile.h"

#include "tools/simulator/keyedrecords.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kHeaderChars = 56;          // Sharp 410/420: 16 field-group lengths
constexpr int kWideHeaderChars = 184;     // Sharp 600/700: 80 field sizes
constexpr int kBlockDataChars = 1000;
constexpr int kWideBlockDataChars = 992;  // what a Sharp 600/700 puts in a block
constexpr int kStreamBlockChars = 990;   // the one ordinary file the PC cuts this way
constexpr int kTransactionTextFile = 162;

// Leaves `value` untouched when the text is too short and sets it to 0 when the digits don't
// parse, so callers start from 0.
bool readHex(const QByteArray& text, int pos, int width, int& value)
{
    // Without this check `mid` would return a shorter slice, which could still parse as a smaller
    // number.
    if (pos + width > text.size())
        return false;
    bool ok = false;
    value = text.mid(pos, width).toInt(&ok, 16);
    return ok;
}

// Pads but never cuts: 12 in width 4 gives "000C", while a value too big for the width keeps all
// its digits and makes the field longer.
QByteArray hex(int value, int width)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(width, '0');
}

// Returns false so that a bool caller can refuse and explain in one statement.
bool fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

std::optional<SharpHeldFile> SharpHeldFile::fromBlocks(const QList<QByteArray>& blocks, QString* why)
{
    if (blocks.isEmpty() || !blocks.first().startsWith("/HDR1/")) {
        fail(why, QStringLiteral("no /HDR1/ header"));
        return std::nullopt;
    }
    SharpHeldFile file;
    const bool wide = blocks.first().size() >= kWideHeaderChars;
    // Padding and cutting to the exact length lets the fixed positions below be read without
    // running off the end.
    file.m_header = blocks.first().leftJustified(wide ? kWideHeaderChars : kHeaderChars, '0', true);
    file.m_fields = wide ? 80 : 16;
    int ordinary = 0, ram = 0;
    readHex(file.m_header, 6, 2, ordinary);
    readHex(file.m_header, 8, 2, ram);
    // Digits 6-7 win over 8-9: "/HDR1/01..." is file 1, "/HDR1/00DA" is RAM file 218. `isRam()`
    // looks at `m_number`, so this must be set before it is asked.
    file.m_number = ordinary != 0 ? ordinary : ram;
    // Also refuses a number in the wrong place: 192 or above at 6, or below 192 at 8.
    if (file.m_number == 0 || (ordinary == 0) != file.isRam()) {
        fail(why, QStringLiteral("no file number in the header"));
        return std::nullopt;
    }
    if (!file.isRam()) {
        for (int i = 0; i < file.m_fields; ++i) {
            int bytes = 0;
            if (!readHex(file.m_header, 24 + 2 * i, 2, bytes)) {
                fail(why, QStringLiteral("a field-group length that is not hex"));
                return std::nullopt;
            }
            // Sizes count bytes and each byte is two characters: groups of 1, 7, 3, 16, 9 and 9
            // bytes make 45 bytes, a 90-character record with a 2-character key.
            file.m_recordSize += 2 * bytes;
            if (i == 0)
                file.m_keyChars = 2 * bytes;
        }
    }
    for (qsizetype i = 1; i < blocks.size(); ++i)
        if (!file.addBlock(blocks[i], why))
            return std::nullopt;
    return file;
}

bool SharpHeldFile::addBlock(const QByteArray& block, QString* why)
{
    if (!isRam()) {
        int count = 0;
        // The length must match exactly; a count of 0 passes with just the 8 characters of head.
        // The last mark at 6 is not looked at.
        if (!readHex(block, 4, 2, count) || (count > 0 && m_recordSize <= 0)
            || block.size() != 8 + qsizetype(count) * m_recordSize)
            return fail(why, QStringLiteral("a data block that is not a whole number of %1-character records")
                                 .arg(m_recordSize));
        for (int k = 0; k < count; ++k)
            m_records << block.mid(8 + k * m_recordSize, m_recordSize);
        return true;
    }
    int offset = 0, length = 0;
    // Offset and length are in bytes, the text in characters: "00140014" writes 40 characters from
    // character 40 on.
    if (!readHex(block, 0, 4, offset) || !readHex(block, 4, 4, length) || block.size() != 10 + 2 * qsizetype(length))
        return fail(why, QStringLiteral("a RAM-file block whose length field does not match"));
    const qsizetype at = 2 * qsizetype(offset);
    // A gap before the offset is filled with '0', so blocks may arrive in any order.
    if (m_image.size() < at + 2 * length)
        m_image = m_image.leftJustified(at + 2 * length, '0');
    m_image.replace(at, 2 * length, block.mid(10));
    // The longest block sets the cut of a later save; a short final block doesn't reduce it.
    m_blockChars = std::max(m_blockChars, 2 * length);
    return true;
}

bool SharpHeldFile::merge(const QList<QByteArray>& blocks, QString* why)
{
    const std::optional<SharpHeldFile> sent = fromBlocks(blocks, why);
    if (!sent)
        return false;
    // RAM files have record size 0 on both sides, so for them the number decides.
    if (sent->m_number != m_number || sent->m_recordSize != m_recordSize)
        return fail(why, QStringLiteral("the header differs from the file held"));
    if (isRam()) {
        // Blocks are replayed on a copy, so a refusal midway leaves the held file as it was.
        // Replaying keeps the bytes that no block covers.
        SharpHeldFile merged = *this;
        for (qsizetype i = 1; i < blocks.size(); ++i)
            if (!merged.addBlock(blocks[i], why))
                return false;
        *this = std::move(merged);
        return true;
    }
    return merge(*sent, why);
}

bool SharpHeldFile::merge(const SharpHeldFile& sent, QString* why)
{
    if (sent.m_number != m_number || sent.m_recordSize != m_recordSize)
        return fail(why, QStringLiteral("the header differs from the file held"));
    if (isRam()) {
        *this = sent;   // a RAM file's image goes whole
        return true;
    }
    // the key is the first field group
    applyByKey(m_records, sent.m_records, m_keyChars);
    return true;
}

void SharpHeldFile::writeImage(int at, const QByteArray& characters)
{
    if (m_image.size() < at + characters.size())
        m_image = m_image.leftJustified(at + characters.size(), '0');
    m_image.replace(at, characters.size(), characters);
}

QList<QByteArray> SharpHeldFile::blocks() const
{
    QByteArray header = m_header;
    // The count goes into the copy only: 12 records put "000C" at 10.
    if (!isRam())
        header.replace(10, 4, hex(int(m_records.size()), 4));
    QList<QByteArray> out{header};
    if (!isRam()) {
        const int blockChars = m_fields == 80                     ? kWideBlockDataChars
                               : m_number == kTransactionTextFile ? kStreamBlockChars
                                                                  : kBlockDataChars;
        // 1000 / 90 gives 11, so 12 records go as 11 and 1. A record longer than a block still
        // goes alone.
        const int perBlock = m_recordSize > 0 ? std::max(1, blockChars / m_recordSize) : 1;
        // While only the header is out the loop runs once, which gives an empty file its
        // "00000001".
        for (qsizetype first = 0; first < m_records.size() || out.size() == 1; first += perBlock) {
            const qsizetype n = std::min<qsizetype>(perBlock, m_records.size() - first);
            const bool last = first + n >= m_records.size();
            QByteArray block = "0000" + hex(int(n), 2) + (last ? "01" : "00");
            for (qsizetype k = first; k < first + n; ++k)
                block += m_records[k];
            out << block;
        }
        return out;
    }
    const qsizetype cut = m_blockChars > 0 ? m_blockChars : std::max<qsizetype>(m_image.size(), 1);
    // An image of 100 characters cut at 40 gives byte offsets 0, 0014 and 0028, the last block
    // with length 000A.
    for (qsizetype at = 0; at < m_image.size() || out.size() == 1; at += cut) {
        const QByteArray part = m_image.mid(at, cut);
        const bool last = at + cut >= m_image.size();
        out << hex(int(at / 2), 4) + hex(int(part.size() / 2), 4) + (last ? "01" : "00") + part;
    }
    return out;
}

QString SharpHeldFile::key(int number)
{
    return QStringLiteral("file-") + QString::number(number, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

std::optional<SharpHeldFile> SharpHeldFile::fromFrames(const QList<QByteArray>& bodies, QString* why)
{
    if (bodies.isEmpty() || !bodies.first().startsWith("/HDR1/") || bodies.first().size() < kWideHeaderChars / 2 + 3) {
        fail(why, QStringLiteral("no /HDR1/ header of a Sharp 600/700"));
        return std::nullopt;
    }
    // Skips the six ASCII characters and turns 89 bytes into 178 characters, giving the full 184,
    // so `fromBlocks` takes the wide layout.
    const QByteArray header = "/HDR1/" + bodies.first().mid(6, kWideHeaderChars / 2 - 3).toHex().toUpper();
    std::optional<SharpHeldFile> file = fromBlocks({header}, why);
    if (!file)
        return std::nullopt;
    // The `quint8` casts stop bytes from 0x80 on being sign-extended where char is signed. `at`
    // needs an index in range, hence the size check before its use below.
    const auto be16 = [](const QByteArray& b, int at) { return (quint8(b.at(at)) << 8) | quint8(b.at(at + 1)); };
    for (qsizetype i = 1; i < bodies.size(); ++i) {
        const QByteArray& body = bodies[i];
        if (body.size() < 4) {
            fail(why, QStringLiteral("a data frame without its four bytes of head"));
            return std::nullopt;
        }
        const int count = be16(body, 2);
        if (file->isRam()) {
            if (body.size() < 4 + count) {
                fail(why, QStringLiteral("a RAM-file frame shorter than its byte count"));
                return std::nullopt;
            }
            // Taking the data from the right end skips any filler after the head.
            file->writeImage(2 * be16(body, 0), body.right(count).toHex().toUpper());
            file->m_blockChars = std::max(file->m_blockChars, 2 * count);
            continue;
        }
        const int recordBytes = file->m_recordSize / 2;
        if ((count > 0 && recordBytes <= 0) || body.size() != 4 + qsizetype(count) * recordBytes) {
            fail(why, QStringLiteral("a data frame that is not a whole number of %1-byte records").arg(recordBytes));
            return std::nullopt;
        }
        // Kept as hex, like records from blocks, so merging and saving don't depend on the line
        // used.
        for (int k = 0; k < count; ++k)
            file->m_records << body.mid(4 + k * recordBytes, recordBytes).toHex().toUpper();
    }
    return file;
}

QList<QByteArray> SharpHeldFile::frames() const
{
    constexpr int kFrameData = 1493;   // what a Sharp 600/700 puts in one frame
    // Taken from `blocks()` to get the current record count; a 56-character header is padded to
    // 184.
    const QByteArray asciiHeader = blocks().first().leftJustified(kWideHeaderChars, '0', true);
    QList<QByteArray> out{"/HDR1/" + QByteArray::fromHex(asciiHeader.mid(6))};
    const auto head = [](int first, int second) {
        QByteArray bytes(4, '\0');
        bytes[0] = char(first >> 8);
        bytes[1] = char(first & 0xFF);
        bytes[2] = char(second >> 8);
        bytes[3] = char(second & 0xFF);
        return bytes;
    };
    if (!isRam()) {
        const int recordBytes = m_recordSize / 2;
        // Records of 22 bytes go 67 to a frame.
        const int perFrame = recordBytes > 0 ? std::max(1, kFrameData / recordBytes) : 1;
        for (qsizetype first = 0; first < m_records.size() || out.size() == 1; first += perFrame) {
            const qsizetype n = std::min<qsizetype>(perFrame, m_records.size() - first);
            QByteArray body = head(0, int(n));
            for (qsizetype k = first; k < first + n; ++k)
                body += QByteArray::fromHex(m_records[k]);
            out << body;
        }
        return out;
    }
    const QByteArray bytes = QByteArray::fromHex(m_image);
    // `m_blockChars` counts characters, the frame bytes, hence the halving.
    const qsizetype cut = m_blockChars > 0 ? m_blockChars / 2 : std::max<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size() || out.size() == 1; at += cut) {
        const QByteArray part = bytes.mid(at, cut);
        out << head(int(at), int(part.size())) + part;
    }
    return out;
}

} // namespace sim
