/*
 * Converts table rows to register records and back, and packs the records into numbered blocks.
 * The first class runs a declared field layout through one shared codec and turns any failure into
 * an error that names the file, the row and the field. The second adds the block level: it works
 * out which records a block holds, writes the block header and ties each record's number to its
 * place in the file. The count of blocks already done is shared by both directions and has to be
 * set before any record of a block is converted, because row numbers, order checks and the limit
 * check are derived from it.
 */
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"

#include <QtEndian>

#include <limits>

namespace {

const sam4s::Sam4sCodec kCodec;

// The first declared field of `layout` that fails to decode from / encode into the record at
// `offset` alone, with its error; empty when each goes through on its own.
QString failingField(const RecordLayout& layout, const RecordRow& row, const QByteArray& buffer, int offset, bool encode)
{
    // Runs only after a whole record has failed. Repeating the work field by field finds the
    // culprit, which the codec's own error need not name.
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldSpec& f = layout.fields[i];
        // A field that takes no part in this direction cannot have caused the failure.
        if (!(encode ? f.encodes() : f.decodes()))
            continue;
        // The layout of one field keeps the full record size, so the field is tried at its real
        // position.
        const RecordLayout one{std::span<const FieldSpec>(&f, 1), {}, layout.size};
        RecordRow single(one);
        try {
            if (encode) {
                single[0] = row.at(int(i));
                // The trial writes into a copy, so the caller's buffer is not changed by the
                // search.
                QByteArray scratch = buffer;
                EncodeFields(one, kCodec, single, scratch, offset);
            } else {
                DecodeFields(one, kCodec, buffer, offset, single);
            }
        } catch (const std::exception& e) {
            return QStringLiteral("%1: %2").arg(f.column ? QLatin1String(f.column) : QLatin1String("filler"),
                                                QString::fromUtf8(e.what()));
        }
    }
    // Each field passed on its own; the callers then fall back on the text of the original error.
    return {};
}

// The first unsigned number field of `row` holding a negative value, as "<field>: <value> is
// below 0"; empty when there is none.
// The first number of `row` its field cannot take as it stands: a negative value in an
// unsigned field (the codec would drop its sign), or a fraction in a field of whole numbers (a
// code, a count: the codec would send another number).
QString negativeField(const RecordLayout& layout, const RecordRow& row)
{
    if (QString finer = tEcrPrgSam4s::FractionInWholeField(row); !finer.isEmpty())
        return finer;
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const FieldSpec& f = layout.fields[i];
        // Only unsigned numbers are tested, since a signed field may hold a negative value. An
        // empty value is passed over.
        if (f.encodes() && f.codec == Codec::Number && !row.at(int(i)).isNull() &&
            recordcodec::rawValue(row.at(int(i)), f) < 0)
            return QStringLiteral("%1: %2 is below 0").arg(f.name(), row.at(int(i)).toString());
    }
    return {};
}

}  // namespace

tEcrPrgSam4s::tEcrPrgSam4s()
{
    TransferMode = 2;   // binary records
}

qint64 tEcrPrgSam4s::ReadBcd(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    return sam4s::readBcd(buffer, pos, width, isSigned);
}

qint64 tEcrPrgSam4s::ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    // Plain numbers are packed decimal on these registers, so this gives the same as ReadBcd: the
    // bytes 00 82 50 read as 8250, not as a binary value.
    return ReadBcd(buffer, pos, width, isSigned);
}

void tEcrPrgSam4s::WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const
{
    sam4s::writeBcd(buffer, pos, width, value, isSigned);
}

qint64 tEcrPrgSam4s::ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const
{
    return sam4s::readBits(buffer, pos, startBit, bitCount);
}

void tEcrPrgSam4s::WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const
{
    sam4s::writeBits(buffer, pos, startBit, bitCount, value);
}

bool tEcrPrgSam4s::GetBit(const QByteArray& buffer, int pos, int bit) const
{
    return sam4s::getBit(buffer, pos, bit);
}

void tEcrPrgSam4s::SetBit(QByteArray& buffer, int pos, int bit, bool value) const
{
    sam4s::setBit(buffer, pos, bit, value);
}

QString tEcrPrgSam4s::ReadText(const QByteArray& buffer, int pos, int width) const
{
    return sam4s::readText(buffer, pos, width);
}

void tEcrPrgSam4s::WriteText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    sam4s::writeText(buffer, pos, width, text);
}

QTime tEcrPrgSam4s::ReadTime(const QByteArray& buffer, int pos, int width) const
{
    return sam4s::readTime(buffer, pos, width);
}

void tEcrPrgSam4s::WriteTime(QByteArray& buffer, int pos, int width, const QTime& time) const
{
    sam4s::writeTime(buffer, pos, width, time);
}

QString tEcrPrgSam4s::FractionInWholeField(const RecordRow& row)
{
    // A row without a layout has no fields to compare with, so nothing is reported.
    if (!row.layout())
        return {};
    for (int i = 0; i < row.size(); ++i) {
        // Values and field descriptions run in parallel: value i of the row belongs to field i of
        // its layout.
        const FieldSpec& f = row.layout()->fields[size_t(i)];
        QString finer = FinerThanField(f, row.at(i));
        if (finer.isEmpty())
            continue;
        // a sign-on code is never shown, not even in a refusal
        return f.isSecret ? QStringLiteral("%1: the value entered is not a whole number").arg(f.name()) : finer;
    }
    return {};
}

int tEcrPrgSam4s::RowNumber(int recIndex) const
{
    // Counts from 1 within a single run of records; the block-wise class below adds the records of
    // the blocks before.
    return recIndex + 1;
}

void tEcrPrgSam4s::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The row must have been made with a layout, as the pointer is used without a check.
    const RecordLayout& layout = *row.layout();
    try {
        DecodeFields(layout, kCodec, buffer, offset, row);
    } catch (const std::exception& e) {
        // The search reads the same bytes again, so offset must still point at the start of the
        // record here.
        const QString field = failingField(layout, row, buffer, offset, false);
        throw ERecMismatch(QStringLiteral("%1, record %2: %3")
                               .arg(GetPrgName())
                               .arg(RowNumber(recIndex))
                               .arg(field.isEmpty() ? QString::fromUtf8(e.what()) : field));
    }
    // Moved only after success, and by the whole record. A derived class that handles further
    // bytes of the record has to keep the start before it calls this.
    offset += layout.size;
}

void tEcrPrgSam4s::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const RecordLayout& layout = *row.layout();
    // Tested before anything is encoded, so a refusal here leaves the buffer as it was.
    if (const QString fault = negativeField(layout, row); !fault.isEmpty())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex))
                                    .arg(fault));
    try {
        EncodeFields(layout, kCodec, row, buffer, offset);
    } catch (const std::exception& e) {
        // Both kinds of failure end in the same message form, so the user gets the row and field
        // whether the check above or the codec refused the value.
        const QString field = failingField(layout, row, buffer, offset, true);
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex))
                                    .arg(field.isEmpty() ? QString::fromUtf8(e.what()) : field));
    }
    offset += layout.size;
}

QString tEcrPrgSam4s::CheckRow(const RecordRow& row) const
{
    const RecordLayout& layout = *row.layout();
    if (const QString fault = negativeField(layout, row); !fault.isEmpty())
        return fault;
    // A trial encoding into a throwaway record of zeros applies the limits that EncodeRecord
    // would, but returns the reason instead of throwing. Whether the row stands in its right place
    // cannot be judged here, because its position is not known.
    QByteArray scratch(layout.size, '\0');
    try {
        EncodeFields(layout, kCodec, row, scratch, 0);
    } catch (const std::exception& e) {
        const QString field = failingField(layout, row, scratch, 0, true);
        return field.isEmpty() ? QString::fromUtf8(e.what()) : field;
    }
    return {};
}

// Packed BCD (signed: the last nibble the sign), binary for Hex, no more than the field's column
// holds (four binary bytes pass a whole number column's 2147483647). (A two-byte number's FF FF
// is the register's own mark, no number a user types.)
std::optional<std::pair<qint64, qint64>> tEcrPrgSam4s::RawNumberRange(const FieldSpec& f) const
{
    // Three unsigned bytes hold six digits, up to 999999; signed, one half-byte goes to the sign
    // and five digits remain. Binary fields are capped at 7 bytes, 56 bits, which keeps the limit
    // well inside a signed 64-bit number.
    const bool isSigned = f.codec == Codec::Signed;
    std::pair<qint64, qint64> range = f.codec == Codec::Hex ? BitsRange(8 * std::min(f.width, 7))
                                                            : DigitsRange(isSigned ? 2 * f.width - 1 : 2 * f.width, isSigned);
    // Five packed bytes could hold 9999999999, but a whole number column ends at 2147483647, so
    // the narrower of the two limits counts.
    if (f.decimals == 0 && f.type == FieldType::Integer) {
        range.first = std::max<qint64>(range.first, std::numeric_limits<qint32>::min());
        range.second = std::min<qint64>(range.second, std::numeric_limits<qint32>::max());
    }
    return range;
}

std::optional<platform::NumberRule> tEcrPrgSam4s::TypedNumberRule(const QString& column) const
{
    // A rule from the general class takes precedence; the search below covers only columns it has
    // none for.
    if (std::optional<platform::NumberRule> rule = tEcrPrg::TypedNumberRule(column))
        return rule;
    const FileSpec* spec = Spec();
    const int index = spec ? spec->layout.columnIndex(column) : -1;
    if (index < 0)
        return std::nullopt;
    const FieldSpec& f = spec->layout.fields[size_t(index)];
    // Fields with their own writer do not state their decimal places in the usual way. The writer
    // function itself gives them away: a field written by writeScaled<2> has two places, and its
    // width sets the largest number of digits.
    const struct {
        FieldWriter write;
        int places;
    } scaled[] = {{&sam4s::writeScaled<1>, 1}, {&sam4s::writeScaled<2>, 2}, {&sam4s::writeScaled<3>, 3}};
    for (const auto& s : scaled)
        if (f.write == s.write)
            return platform::numberRule(s.places, 0, DigitsRange(2 * f.width, false).second);
    return std::nullopt;
}

QString tEcrPrgSam4s::CheckTableRow(const platform::Table& table) const
{
    // A file without a declared layout has nothing to test against, so its rows pass.
    return Spec() ? CheckRow(ViewRow(table)) : QString();
}

// --- tEcrPrgSam4s7000 ---------------------------------------------------------------------------

qint64 tEcrPrgSam4s7000::ReadBinary(const QByteArray& buffer, int pos, int width) const
{
    return sam4s::readBinary(buffer, pos, width);
}

void tEcrPrgSam4s7000::WriteBinary(QByteArray& buffer, int pos, int width, qint64 value) const
{
    sam4s::writeBinary(buffer, pos, width, value);
}

qint64 tEcrPrgSam4s7000::ReadBinaryDirect(const QByteArray& buffer, int pos, int width) const
{
    // The same reading as ReadBinary: this register makes no difference between the two.
    return sam4s::readBinary(buffer, pos, width);
}

int tEcrPrgSam4s7000::RowNumber(int recIndex) const
{
    // With five records to a block and one block done, the first record of the next is number 5 *
    // 1 + 0 + 1 = 6. The result is right only while m_blocksDone belongs to the block in hand.
    return GetRecordsPerBlock() * m_blocksDone + recIndex + 1;
}

void tEcrPrgSam4s7000::requireBlockShape() const
{
    const int size = GetRecordSize();
    const int perBlock = GetRecordsPerBlock();
    // The product is formed in 64 bits, so that large sizes cannot overflow and slip under the
    // limit. The tax table, for one, asks for 222 * 5 = 1110 bytes.
    if (size < 1 || perBlock < 1 || qint64(size) * perBlock > kMaxRecordBytes)
        throw sam4s::RangeError(QStringLiteral("%1: %2 records of %3 bytes are no block of at most %4 record bytes")
                                    .arg(GetPrgName())
                                    .arg(perBlock)
                                    .arg(size)
                                    .arg(kMaxRecordBytes));
}

void tEcrPrgSam4s7000::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // BlockNo and BlockLength must already describe this block. A block outside the data range is
    // passed over without an error.
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    requireBlockShape();
    // The count comes from the length received less the framing, so a last block that is not full
    // yields just the records it carries.
    const int count = CheckRecordCount(BlockLength - kReceivedOverhead - GetBlockOverhead(), GetRecordSize(),
                                       GetRecordsPerBlock());
    // Has to be set before the next check and before decoding, since both number the records
    // through it.
    m_blocksDone = BlockNo - GetFirstDataBlock();
    // Refuses the whole block before any of its records reaches the table.
    if (const QString fault = PastRegisterFault(BlockNo, count); !fault.isEmpty())
        throw ERecMismatch(fault);
    DecodeDataRecords(dataSet, block, kReceivedHead + GetRecordStart(), count);
}

QString tEcrPrgSam4s7000::PastRegisterFault(int blockNo, int count) const
{
    const int last = RegisterRecords();
    // A limit of 0 or less means that none applies. With a limit of 7 and five to a block, a full
    // second block ends at record 10 and is refused, while one of two records ends at 7 and
    // passes.
    if (last <= 0 || count <= 0 || RowNumber(count - 1) <= last)
        return {};
    return QStringLiteral("%1: block %2 holds records past %3, the register's last").arg(GetPrgName()).arg(blockNo).arg(last);
}

void tEcrPrgSam4s7000::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    DecodeRecords(table, block, offset, count);
}

int tEcrPrgSam4s7000::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    // The number of records returned matters: EncodeBlock derives the last record in the header
    // and the length of the block from it.
    return EncodeRecords(block, offset, table, maxCount);
}

void tEcrPrgSam4s7000::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    // Called once per block, with blockNo as the number of the block before. Until the data blocks
    // begin, a call merely counts up and leaves the block and its length alone.
    if (GetFirstDataBlock() - 1 > blockNo) {
        ++blockNo;
        return;
    }
    // The shape check and the rewind happen once, ahead of the first data block. Rewinding on
    // later calls would send the first records over and over.
    if (blockNo == GetFirstDataBlock() - 1) {
        requireBlockShape();
        dataSet.first();
    }
    // A length of 0 tells the caller that there is no further block; blockNo stays at the last one
    // sent.
    if (dataSet.eof()) {
        length = 0;
        return;
    }
    const int perBlock = GetRecordsPerBlock();
    // Set before the records are encoded, because the order check in EncodeRecord works out each
    // expected number from it.
    m_blocksDone = blockNo - (GetFirstDataBlock() - 1);
    const qint64 first = qint64(perBlock) * m_blocksDone;
    const int start = kSentHeader + GetRecordStart();
    const int count = EncodeDataRecords(block, start, dataSet, perBlock);
    // the whole file is written before its first byte goes out: this refuses the send
    if (const QString fault = PastRegisterFault(blockNo + 1, count); !fault.isEmpty())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: ") + fault);
    // The header has two bytes for each of these numbers. Testing before the conversion keeps
    // 65536 from wrapping round to 0 and labelling the block as an earlier one.
    if (first + count - 1 > 0xFFFF || blockNo + 1 > 0xFFFF)
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1 holds more records than "
                                               "the register's block header can number")
                                    .arg(GetPrgName()));
    ++blockNo;
    // Counts the records actually written, so the last block goes out short instead of padded.
    length = start + count * GetRecordSize();
    // The header is filled in last, when the record count is known: block number in bytes 0 and 1,
    // file number in 2, first record in 3 and 4, last in 5 and 6. Records count from 0 here,
    // unlike the row numbers. The second block of a six-record tax table starts 02 00 1D 05 00 05
    // 00.
    qToLittleEndian<quint16>(quint16(blockNo), block.data());
    block[2] = char(GetFileNumber());
    qToLittleEndian<quint16>(quint16(first), block.data() + 3);
    qToLittleEndian<quint16>(quint16(first + count - 1), block.data() + 5);
}

void tEcrPrgSam4s7000::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s::DecodeRecord(row, buffer, offset, recIndex);
    // The number is not taken from the record bytes but from the record's place, and is set last
    // so that it replaces whatever decoding left in that column. Files without a place column skip
    // this.
    if (const char* key = PlaceKey())
        row.setValue(QLatin1String(key), RowNumber(recIndex));
}

void tEcrPrgSam4s7000::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    if (const char* key = PlaceKey()) {
        // the register numbers records by their place: a row out of place would land under
        // another number
        const QVariant& number = row.value(QLatin1String(key));
        const int expected = RowNumber(recIndex);
        // With rows 1, 2, 4, the third place expects 3 and finds 4, so 3 is reported as missing.
        // With rows 1, 2, 2 it finds 2, which is out of order, as is an empty number. Either way
        // the send stops before the record is encoded.
        if (number.isNull() || number.toLongLong() != expected)
            throw sam4s::RangeError(
                number.isNull() || number.toLongLong() < expected
                    ? QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3: %4 is out of order")
                          .arg(GetPrgName())
                          .arg(expected)
                          .arg(QLatin1String(key), number.isNull() ? QStringLiteral("an empty number") : number.toString())
                    : QStringLiteral("Got Exception Converting Data, Aborting: %1: %2 %3 is missing")
                          .arg(GetPrgName(), QLatin1String(key))
                          .arg(expected));
    }
    tEcrPrgSam4s::EncodeRecord(buffer, row, offset, recIndex);
}
