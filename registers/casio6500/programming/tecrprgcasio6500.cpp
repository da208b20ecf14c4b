/*
 * Turns received blocks into table rows, and checks whether a row would fit a record, using the
 * layout that each derived file returns from Spec(). DecodeBlock drives the receive: it completes
 * a cut last record, calls DecodeRecord until the block's characters are used up, and appends each
 * row. RecordCounter lives in the object between blocks, so they have to arrive in order, starting
 * with block 1. EncodeBlock always throws, and in this code EncodeRecord serves CheckRow as a
 * trial run.
 */
#include "registers/casio6500/programming/tecrprgcasio6500.h"

#include "platform/table/table.h"

using casio::CasioRangeError;

int tEcrPrgCasio6500::CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    return tEcrPrgCasio::CheckRecordCount(dataBytes - BlockOverhead, recordSize, recordsPerBlock);
}

// The fields' places count from offset, so it moves on only after they are read, and by the full
// record size whatever the fields held.
void tEcrPrgCasio6500::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    DecodeFields(Spec()->layout, casio::Casio6500Codec{}, buffer, offset, row);
    offset += GetRecordSize();
}

void tEcrPrgCasio6500::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    const int size = GetRecordSize();
    // The whole record must fit before anything is written, because a QByteArray replace that runs
    // past the end lengthens the array instead of failing.
    if (offset < 0 || offset + size > buffer.size())
        throw CasioRangeError(QStringLiteral("A record of %1 characters does not fit at %2").arg(size).arg(offset), offset);
    // The zeros have to go in before the fields; the other way round they would wipe out what was
    // encoded.
    buffer.replace(offset, size, QByteArray(size, '0'));
    EncodeFields(Spec()->layout, casio::Casio6500Codec{}, row, buffer, offset);
    offset += size;
}

void tEcrPrgCasio6500::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // This also protects CutRecordRest below, which takes a remainder by the record size.
    if (GetRecordSize() <= 0)
        throw CasioRangeError(QStringLiteral("%1 is not received from the register").arg(GetPrgName()), -1);
    if (BlockNo == 1)
        RecordCounter = 1;
    const int end = std::min<int>(BlockLength, int(block.size()));
    // Zero bytes after the last record only fill the block out: no record starts in them.
    int filled = end;
    // A block of nothing but zero bytes ends with filled at 0 and gives no row. Zero bytes in
    // front of the last other character stay part of the data.
    while (filled > 0 && block.at(filled - 1) == '\0')
        --filled;
    // With records of 45 and 60 characters filled, 30 more are added and data holds two whole
    // records. The loop still runs to filled, so the added characters never start a record.
    const QByteArray data = block.left(filled) + CutRecordRest(filled);
    int offset = 0;
    while (offset < filled) {
        const int start = offset;
        RecordRow row = NewRow();
        try {
            DecodeRecord(row, data, offset, RecordCounter);
        } catch (const std::exception& e) {
            // Rows decoded earlier in this block are already in the table when this is thrown.
            throw CasioRangeError(QStringLiteral("Block %1 of %2, record %3 (from character %4 of %5): %6")
                                      .arg(BlockNo).arg(GetPrgName()).arg(RecordCounter).arg(start).arg(end)
                                      .arg(QString::fromUtf8(e.what())),
                                  start);
        }
        // DecodeRecord can be overridden; one that left offset where it was would keep this loop
        // running forever.
        if (offset <= start)
            throw CasioRangeError(QStringLiteral("Record %1 of %2 takes no characters").arg(RecordCounter).arg(GetPrgName()), start);
        // The record was read into the added characters: starting at 45 it ends at 90, past the 60
        // that came.
        if (offset > filled) {
            ReceiveNotes << QStringLiteral("%1: block %2 ends inside record %3 (characters %4 to %5 came); the record "
                                           "is stored with the rest read as blank")
                                .arg(GetPrgName()).arg(BlockNo).arg(RecordCounter).arg(start).arg(filled - 1);
            offset = filled;
        }
        CompleteReceivedRow(dataSet, row);
        AppendRow(dataSet, row);
        ++RecordCounter;
    }
}

void tEcrPrgCasio6500::EncodeBlock(QByteArray&, int&, platform::Table&, int&)
{
    throw CasioRangeError(QStringLiteral("The TK 6500 takes no programs from the PC: %1 is not sent").arg(GetPrgName()), -1);
}

QByteArray tEcrPrgCasio6500::BlankRecord() const
{
    QByteArray blank(GetRecordSize(), BlankCharacter());
    // Fields without a place in the record are skipped, since they have no characters to blank.
    for (const FieldSpec& f : Spec()->layout.fields)
        if (f.codec == Codec::Text && f.inRecord())
            blank.replace(f.offset, f.width, QByteArray(f.width, ' '));
    return blank;
}

QByteArray tEcrPrgCasio6500::CutRecordRest(int filled) const
{
    const int size = GetRecordSize();
    // For records of 45, 20 characters leave 25 to add and 90 leave none. The record size must not
    // be 0 here.
    const int cutAt = filled % size;
    return cutAt == 0 ? QByteArray() : BlankRecord().mid(cutAt);
}

QString tEcrPrgCasio6500::CheckRow(const RecordRow& row) const
{
    // a fraction where the register keeps whole numbers, or more decimals than it keeps, would
    // go out rounded into another value: refused first
    if (QString finer = FinerThanRecord(row); !finer.isEmpty())
        return finer;
    if (QString why = CheckCasioRow(row, casio::Casio6500Codec{}, '0'); !why.isEmpty())
        return why;
    // A file without a record has nothing to encode, so its rows pass once the two checks above
    // do.
    if (GetRecordSize() <= 0)
        return {};
    // a file whose record follows more than its fields (one column deciding another's form)
    // says so while encoding; encoding a record changes nothing of the file object
    QByteArray scratch(GetRecordSize(), '0');
    int offset = 0;
    try {
        // The scratch buffer is exactly one record long, so offset 0 fits. The call is virtual, so
        // a derived file's own encoding rules are tried too, and whatever it throws becomes the
        // reason returned.
        const_cast<tEcrPrgCasio6500*>(this)->EncodeRecord(scratch, row, offset, 1);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Decimal digits (signed: the sign the last character), hexadecimal digits for Hex.
std::optional<std::pair<qint64, qint64>> tEcrPrgCasio6500::RawNumberRange(const FieldSpec& f) const
{
    // Each hex digit is 4 bits, so a width of 2 gives 8 bits. The cap of 15 digits keeps the range
    // at 60 bits, within a signed 64-bit number.
    if (f.codec == Codec::Hex)
        return BitsRange(4 * std::min(f.width, 15));
    const casio::NumberRange range = casio::numberRange(f.width, f.codec == Codec::Signed);
    return std::pair{range.least, range.most};
}

QString tEcrPrgCasio6500::CheckTableRow(const platform::Table& table) const
{
    return CheckRow(ViewRow(table));
}

qint64 tEcrPrgCasio6500::NextNumber(platform::Table& table, const QString& column)
{
    const QVariant highest = table.maxOf(column);
    // A highest of 7 gives 8, and a negative highest gives 1. Gaps below the highest number are
    // not reused.
    return highest.isValid() ? std::max<qint64>(1, highest.toLongLong() + 1) : 1;
}

