/*
 * Sends and saves a register file whose rows are numbered places in one long string of characters.
 * On a send, EncodeBlock builds the whole image at block 0 and EncodeDataRecords then hands it out
 * slice by slice, with m_sent marking how far it got. On a save, DecodeBlock starts afresh at
 * block 1 and joins the payloads in m_image; EndDecode cuts them into rows, so it has to run after
 * the last block. Both directions share m_image, so one object handles one transfer at a time.
 */
#include "registers/sharp410/programming/sharpstreamfile.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"

#include <QMap>

#include <utility>

namespace sharp410 {

bool IsDigits(const QByteArray& text, int at, int width)
{
    // The bounds come first so that text[i] is not read outside the text; a span that sticks out
    // is simply false.
    if (at < 0 || at + width > text.size())
        return false;
    for (int i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

bool IsHexDigits(const QByteArray& text, int at, int width)
{
    if (at < 0 || at + width > text.size())
        return false;
    for (int i = at; i < at + width; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

} // namespace sharp410

int SharpStreamFile::MostPlaces() const
{
    // One byte is two characters, so 0xFFFF bytes are 131070 characters; 8-character items would
    // give 16383 places, the remainder dropped.
    return MaxRows() > 0 ? MaxRows() : 2 * 0xFFFF / ItemChars();
}

std::optional<std::pair<qint64, qint64>> SharpStreamFile::ColumnRange(QLatin1String column) const
{
    if (column == NumberColumn())
        return std::pair<qint64, qint64>{1, MostPlaces()};
    return tEcrPrgSharp410::ColumnRange(column);
}

QString SharpStreamFile::CheckRow(const RecordRow& row) const
{
    // Tested first because a row without a number has no place in the image, and CheckItem relies
    // on the number being checked already.
    if (row.value(NumberColumn()).isNull())
        return QStringLiteral("%1 is empty: every row is numbered 1 to %2").arg(NumberColumn()).arg(MostPlaces());
    if (const QString fault = tEcrPrgSharp410::CheckRow(row); !fault.isEmpty())
        return fault;
    return CheckItem(row);
}

QByteArray SharpStreamFile::Image(platform::Table& table)
{
    // The map sorts by number, so the table's own order does not matter and lastKey is the highest
    // place. Of two rows with the same number, the one read later stays.
    QMap<int, RecordRow> rows;
    for (bool more = table.first(); more; more = table.next()) {
        const RecordRow row = ReadRow(table);
        if (const QString fault = CheckRow(row); !fault.isEmpty())
            throw sharp::SharpRangeError(QStringLiteral("%1, %2 %3: %4")
                                             .arg(GetPrgName(), ItemName(), row.value(NumberColumn()).toString(), fault),
                                         -1);
        rows.insert(row.value(NumberColumn()).toInt(), row);
    }
    table.first();
    const int places = rows.isEmpty() ? 0 : ImagePlaces(rows.lastKey());
    const int size = ItemChars();
    QByteArray image(qsizetype(places) * size, '0');
    for (int n = 1; n <= places; ++n) {
        // With 8-character items, place 3 starts at character 16. Whatever replaces the span must
        // be exactly size characters long, or the items after it would shift.
        const int at = (n - 1) * size;
        // each item on its own: the codecs reach no further than a block
        if (const auto row = rows.constFind(n); row != rows.constEnd()) {
            QByteArray item(size, '0');
            EncodeItem(item, 0, *row);
            image.replace(at, size, item);
        } else
            image.replace(at, size, EmptyItem());   // a gap keeps the later items in their places
    }
    return image;
}

void SharpStreamFile::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Resetting the image and m_sent here lets the same object send again, even after a send that
    // broke off.
    if (blockNo == 0) {
        m_image = Image(dataSet);
        m_sent = 0;
    }
    tEcrPrgSharp410::EncodeBlock(block, blockNo, dataSet, length);
}

int SharpStreamFile::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    const int size = GetRecordSize();
    // The last slice is whatever remains: with room for 990 characters, an image of 1500 goes out
    // as 990 and then 510.
    const qsizetype chars = std::min<qsizetype>(qsizetype(maxCount) * size, m_image.size() - m_sent);
    block.replace(offset, chars, m_image.mid(m_sent, chars));
    m_sent += chars;
    // An empty image meets this condition at once, so a table without rows ends its file too.
    if (m_sent >= m_image.size()) {   // the block code ends the file when the table is through
        table.last();
        table.next();
    }
    return int(chars / size);
}

void SharpStreamFile::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Clearing the image drops what a save that broke off may have left in it.
    if (BlockNo == 1) {
        m_image.clear();
        m_saving = true;
        tEcrPrgSharp410::DecodeBlock(dataSet, block);
        return;
    }
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    const int extra = RAMFileExtraBytes();
    const int count = CheckRecordCount(BlockLength - 13 - extra, GetRecordSize(), GetRecordsPerBlock());
    // received: start character and sequence digit, byte offset, byte length, last mark
    const qint64 at = 2 * ReadHex(block, 2, 4);
    // The offset counts bytes: 01EF is 495, so that block must start at character 990. A skipped
    // block breaks the match.
    if (at != m_image.size())
        throw ERecMismatch(QStringLiteral("%1: the register's block %2 starts at character %3, but %4 came before it")
                               .arg(GetPrgName())
                               .arg(BlockNo)
                               .arg(at)
                               .arg(m_image.size()));
    m_image += block.mid(10 + extra, qsizetype(count) * GetRecordSize());
}

void SharpStreamFile::EndDecode(platform::Table& dataSet)
{
    if (!m_saving)
        return;
    m_saving = false;
    // Moving the image out first leaves the object empty even when a check below throws.
    const QByteArray image = std::exchange(m_image, {});
    const int size = ItemChars();
    if (image.size() % size != 0)
        throw ERecMismatch(QStringLiteral("%1: the register sent %2 characters, not whole %3s of %4")
                               .arg(GetPrgName())
                               .arg(image.size())
                               .arg(ItemName())
                               .arg(size));
    const int items = int(image.size() / size);
    if (items > MostPlaces())
        throw ERecMismatch(QStringLiteral("%1 keeps %2 %3s at most: the register sent %4")
                               .arg(GetPrgName())
                               .arg(MostPlaces())
                               .arg(ItemName())
                               .arg(items));
    for (int k = 0; k < items; ++k) {
        RecordRow row = NewRow();
        if (const QString fault = DecodeItem(row, image.mid(qsizetype(k) * size, size), 0); !fault.isEmpty())
            throw ERecMismatch(QStringLiteral("%1, %2 %3 from the register: %4").arg(GetPrgName(), ItemName()).arg(k + 1).arg(fault));
        // The characters of an item do not tell its place, so the number comes from its position:
        // index 0 is place 1.
        row.setValue(NumberColumn(), k + 1);
        AppendRow(dataSet, row);
    }
}

void SharpStreamFile::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    if (const QString fault = DecodeItem(row, buffer, offset); !fault.isEmpty())
        throw ERecMismatch(QStringLiteral("%1: %2").arg(GetPrgName(), fault));
    offset += ItemChars();
}

void SharpStreamFile::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // CheckItem rather than CheckRow, because the number is the caller's matter here and may still
    // be empty.
    if (const QString fault = CheckItem(row); !fault.isEmpty())
        RowError(recIndex, fault);
    EncodeItem(buffer, offset, row);
    offset += ItemChars();
}
