#include "platform/table/pagereader.h"

#include <algorithm>
#include <cstring>

namespace platform::repair {

namespace {

// The kinds of b-tree page that hold a table's rows.
constexpr uchar kTableBranch = 0x05;
constexpr uchar kTableLeaf = 0x0d;

quint32 word32(const QByteArray& bytes, int at)
{
    if (at < 0 || at + 3 >= bytes.size())
        return 0;
    return quint32(uchar(bytes[at])) << 24 | quint32(uchar(bytes[at + 1])) << 16 | quint32(uchar(bytes[at + 2])) << 8 |
           quint32(uchar(bytes[at + 3]));
}

int word16(const QByteArray& bytes, int at)
{
    return at >= 0 && at + 1 < bytes.size() ? uchar(bytes[at]) << 8 | uchar(bytes[at + 1]) : -1;
}

// SQLite's variable-length integer at `at`; false when it runs past the bytes.
bool varint(const QByteArray& bytes, int& at, qint64& value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at < 0 || at >= bytes.size())
            return false;
        const uchar byte = uchar(bytes[at++]);
        if (i == 8) {
            v = (v << 8) | byte;
            break;
        }
        v = (v << 7) | (byte & 0x7f);
        if (!(byte & 0x80))
            break;
    }
    value = qint64(v);
    return true;
}

// A big-endian signed integer of `size` bytes.
qint64 signedInteger(const QByteArray& bytes, int at, int size)
{
    qint64 v = qint8(bytes[at]);
    for (int i = 1; i < size; ++i)
        v = v * 256 + uchar(bytes[at + i]);
    return v;
}

// One stored record: its header of serial types, then the values.
bool decodeRecord(const QByteArray& bytes, QVariantList& columns)
{
    int at = 0;
    qint64 headerSize = 0;
    if (!varint(bytes, at, headerSize) || headerSize < at || headerSize > bytes.size())
        return false;
    QList<qint64> types;
    while (at < headerSize) {
        qint64 type = 0;
        if (!varint(bytes, at, type) || type == 10 || type == 11 || type < 0)
            return false;
        types << type;
    }
    static constexpr int kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8};
    int body = int(headerSize);
    for (const qint64 type : types) {
        const qint64 size = type <= 6 ? kIntegerSizes[type] : type == 7 ? 8 : type <= 9 ? 0 : (type - 12) / 2;
        if (size > bytes.size() - body)
            return false;
        if (type == 0) {
            columns << QVariant();
        } else if (type <= 6) {
            columns << signedInteger(bytes, body, int(size));
        } else if (type == 7) {
            const quint64 bits = quint64(signedInteger(bytes, body, 8));
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            columns << d;
        } else if (type <= 9) {
            columns << qint64(type - 8);
        } else if (type % 2 == 0) {
            columns << bytes.mid(body, int(size));
        } else {
            columns << QString::fromUtf8(bytes.constData() + body, int(size));
        }
        body += int(size);
    }
    return true;
}

}  // namespace

PageReader::PageReader(QFile& file)
    : m_file(file)
{
    if (!m_file.isOpen() || !m_file.seek(0))
        return;
    m_header = m_file.read(100);
    if (m_header.size() < 100 || !m_header.startsWith("SQLite format 3"))
        return;
    const int raw = word16(m_header, 16);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    // Text in another encoding than UTF-8 is never written by this program.
    const quint32 encoding = headerWord(56);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || (encoding != 1 && encoding != 0))
        return;
    m_pageSize = pageSize;
    m_usable = pageSize - uchar(m_header[20]);
    // The page count is only kept up to date by writers that also stamp it as valid.
    const bool countValid = headerWord(24) == headerWord(92);
    m_cutShort = m_file.size() % m_pageSize != 0 || (countValid && qint64(headerWord(28)) * m_pageSize > m_file.size());
}

quint32 PageReader::headerWord(int at) const
{
    return word32(m_header, at);
}

qint64 PageReader::pageCount() const
{
    return m_pageSize > 0 ? m_file.size() / m_pageSize : 0;
}

QByteArray PageReader::page(qint64 number)
{
    if (m_pageSize == 0 || number < 1 || number > pageCount() || !m_file.seek((number - 1) * m_pageSize))
        return {};
    const QByteArray bytes = m_file.read(m_pageSize);
    return bytes.size() == m_pageSize ? bytes : QByteArray();
}

PageReader::RightEdge PageReader::rightEdge(qint64 root)
{
    RightEdge edge;
    qint64 number = root;
    for (int depth = 0; depth < 32; ++depth) {   // deeper than any real tree: a loop
        const QByteArray bytes = page(number);
        const int at = number == 1 ? 100 : 0;
        if (bytes.isEmpty())
            return edge;
        const uchar type = uchar(bytes[at]);
        const int cells = word16(bytes, at + 3);
        const int pointers = at + (type == kTableBranch ? 12 : 8);
        if ((type != kTableBranch && type != kTableLeaf) || cells < 0)
            return edge;
        for (int c = 0; c < cells; ++c) {
            int cell = word16(bytes, pointers + 2 * c);
            qint64 skipped = 0, key = 0;
            const bool read = type == kTableBranch ? (cell += 4, varint(bytes, cell, key))
                                                   : varint(bytes, cell, skipped) && varint(bytes, cell, key);
            if (!read)
                return edge;
            edge.top = std::max(edge.top, key);
        }
        if (type == kTableLeaf) {
            edge.whole = true;
            return edge;
        }
        number = word32(bytes, at + 8);
    }
    return edge;
}

std::optional<QSet<qint64>> PageReader::freePages()
{
    QSet<qint64> free;
    const qint64 total = headerWord(36);
    for (qint64 trunk = headerWord(32); trunk != 0;) {
        const QByteArray bytes = page(trunk);
        if (bytes.isEmpty() || free.contains(trunk))
            return std::nullopt;
        free.insert(trunk);
        const qint64 leaves = word32(bytes, 4);
        if (leaves > m_usable / 4 - 2)
            return std::nullopt;
        for (int i = 0; i < leaves; ++i)
            free.insert(word32(bytes, 8 + 4 * i));
        trunk = word32(bytes, 0);
    }
    if (free.size() != total)
        return std::nullopt;
    return free;
}

// The whole payload of a cell whose local part starts at `at`, following its overflow pages.
qint64 PageReader::localSize(qint64 size) const
{
    const qint64 most = m_usable - 35;
    if (size <= most)
        return size;
    const qint64 least = (m_usable - 12) * 32 / 255 - 23;
    const qint64 k = least + (size - least) % (m_usable - 4);
    return k <= most ? k : least;
}

bool PageReader::payload(const QByteArray& bytes, int at, qint64 size, QByteArray& out)
{
    if (size < 0 || size > pageCount() * m_pageSize)
        return false;
    const qint64 local = localSize(size);
    if (at + local > bytes.size())
        return false;
    out = bytes.mid(at, int(local));
    qint64 next = local < size ? word32(bytes, at + int(local)) : 0;
    for (qint64 pages = 0; out.size() < size; ++pages) {
        const QByteArray overflow = page(next);
        if (overflow.isEmpty() || pages > pageCount())
            return false;
        out += overflow.mid(4, int(std::min<qint64>(size - out.size(), m_usable - 4)));
        next = word32(overflow, 0);
    }
    return true;
}

QList<StoredRow> PageReader::leafRows(qint64 number)
{
    QList<StoredRow> rows;
    const QByteArray bytes = page(number);
    const int at = number == 1 ? 100 : 0;
    if (bytes.isEmpty() || uchar(bytes[at]) != kTableLeaf)
        return rows;
    // A page is taken whole or not at all: SQLite's own bookkeeping of it must add up (every
    // byte of its content area a cell, a free block or a counted fragment), and its row ids
    // must rise. A page partly overwritten fails that, and its cells are not trusted.
    const int cells = word16(bytes, at + 3);
    const int contentStart = word16(bytes, at + 5) == 0 ? 65536 : word16(bytes, at + 5);
    const int pointersEnd = at + 8 + 2 * cells;
    if (cells < 0 || contentStart < pointersEnd || contentStart > m_usable)
        return rows;
    qint64 accounted = uchar(bytes[at + 7]);   // fragmented bytes
    for (int free = word16(bytes, at + 1), last = 0; free != 0; last = free, free = word16(bytes, free)) {
        const int size = word16(bytes, free + 2);
        if (free <= last || free < contentStart || size < 4 || free + size > m_usable)
            return {};
        accounted += size;
    }
    for (int c = 0; c < cells; ++c) {
        const int start = word16(bytes, at + 8 + 2 * c);
        int cell = start;
        qint64 size = 0;
        StoredRow row;
        QByteArray record;
        if (start < contentStart || start >= m_usable || !varint(bytes, cell, size) || !varint(bytes, cell, row.rid) ||
            !payload(bytes, cell, size, record) || !decodeRecord(record, row.columns) ||
            (!rows.isEmpty() && row.rid <= rows.last().rid))
            return {};
        // The cell: its two numbers, the part of the record kept on the page, and the number
        // of the first overflow page when the record goes on.
        const qint64 local = localSize(size);
        const qint64 cellSize = std::max<qint64>(4, cell - start + local + (local < size ? 4 : 0));
        if (start + cellSize > m_usable)
            return {};
        accounted += cellSize;
        rows << row;
    }
    if (accounted != m_usable - contentStart)
        return {};
    return rows;
}

}  // namespace platform::repair
