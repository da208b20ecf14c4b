/*
 * Frames table rows into the blocks a register takes and unpacks the blocks it returns.
 * EncodeBlock works from a running block number: 0 writes the header, later calls each fill one
 * data block while rows are left. DecodeBlock takes the header first and then the data blocks.
 * Single records are converted in EncodeRecord and DecodeRecord, which leave offset one record
 * further on. HeaderSections holds the groups of the last header built or read, in characters, and
 * CheckRow with ColumnRange decides which rows may be sent.
 */
#include "registers/sharp410/programming/tecrprgsharp410.h"

#include "registers/sharp/sharprowcheck.h"
#include "registers/sharp410/programming/srvparams.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "platform/text/numberreading.h"

#include <cmath>
#include <numeric>

namespace {

const sharp::SharpCodec kCodec;

} // namespace

int tEcrPrgSharp410::GetRecordsPerBlock() const
{
    // A record size of zero gives 0 here instead of a division by zero.
    const int size = GetRecordSize();
    return size > 0 ? BlockDataBase() / size : 0;
}

void tEcrPrgSharp410::ResetHeaderSections()
{
    HeaderRecords = 0;
    std::fill(HeaderSections.begin(), HeaderSections.begin() + 16, qint16(0));
    // At most 16 groups fit the header; further ones are dropped and missing ones stay zero, so
    // nothing carries over from a header read earlier.
    const std::span<const qint16> sections = Sections();
    std::copy_n(sections.begin(), std::min<size_t>(sections.size(), 16), HeaderSections.begin());
}

int tEcrPrgSharp410::HeaderSectionsSum() const
{
    return std::accumulate(HeaderSections.begin(), HeaderSections.begin() + 16, 0);
}

void tEcrPrgSharp410::writeHeader(QByteArray& block)
{
    // The zeros come first because the writes below leave gaps; in a RAM file the "00" at 6 comes
    // from this fill alone.
    block.replace(0, kHeaderChars, QByteArray(kHeaderChars, '0'));
    block.replace(0, 6, "/HDR1/");
    if (!IsRamFile()) {
        ResetHeaderSections();
        HeaderFirstBlock = HeaderMaxBlock = 1;
        WriteHex(block, 6, 2, GetFileNumber());
        WriteHex(block, 10, 4, HeaderRecords);
        WriteHex(block, 12, 2, 0);
        WriteHex(block, 20, 2, HeaderFirstBlock);
        WriteHex(block, 22, 2, HeaderMaxBlock);
        // Groups are held in characters and sent in bytes, so 178 goes out as 89, hex 59. The
        // sixteenth pair sits at 54 and ends the 56 characters.
        for (int i = 0; i < 16; ++i)
            WriteHex(block, 24 + 2 * i, 2, HeaderSections[size_t(i)] / 2);
        return;
    }
    HeaderFileNumber = HeaderRecords = HeaderFirstBlock = HeaderMaxBlock = 0;
    HeaderSections.fill(0);
    HeaderTableNumber = qint16(GetFileNumber());
    WriteHex(block, 8, 2, HeaderTableNumber);
}

void tEcrPrgSharp410::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (blockNo == 0) {
        if (MaxRows() > 0 && dataSet.recordCount() > MaxRows())
            throw sharp::SharpRangeError(tooManyRows() + QStringLiteral(": the table holds %1").arg(dataSet.recordCount()), -1);
        writeHeader(block);
        length = kHeaderChars;
    }
    // With data starting at block 2 this holds for blockNo 0 only, so the header goes out alone
    // and the next call arrives with 1.
    if (GetFirstDataBlock() - 1 > blockNo) {
        ++blockNo;
        return;
    }
    if (!RowsLeftToSend(blockNo, dataSet, length))
        return;
    const bool ram = IsRamFile();
    const int start = ram ? 8 + RAMFileExtraBytes() : 8;
    block.fill('0', sharp::kBlockChars);
    const int count = EncodeDataRecords(block, start, dataSet, GetRecordsPerBlock());
    const int size = GetRecordSize();
    const int dataBlock = blockNo - (GetFirstDataBlock() - 1);   // 0 for the first
    ++blockNo;
    length = start + count * size;
    if (ram) {
        // Two characters make a byte: with 5 records of 178 a block, the second data block starts
        // at 5 * 1 * 178 / 2 = 445, and four records are 4 * 178 / 2 = 356 bytes long.
        WriteHex(block, 0, 4, GetRecordsPerBlock() * dataBlock * size / 2);
        WriteHex(block, 4, 2 + RAMFileExtraBytes(), size * count / 2);
    } else {
        WriteHex(block, 0, 4, 0);
        WriteHex(block, 4, 2, count);
    }
    // Has to follow the encoding of the records, because only then has the cursor moved past the
    // rows sent. The flag takes the third and fourth characters before the first record's end of
    // prefix, that is start - 2 and start - 1.
    WriteHex(block, start - 2, 2, dataSet.eof() ? 1 : 0);
}

int tEcrPrgSharp410::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    return EncodeRecords(block, offset, table, maxCount);
}

void tEcrPrgSharp410::readHeader(const QByteArray& block)
{
    HeaderFileNumber = qint16(ReadHex(block, 8, 2));
    HeaderTableNumber = qint16(ReadHex(block, 10, 2));
    const qint64 records = ReadHex(block, 12, 4);
    // HeaderRecords is a qint16, so 32768 and above would come out negative; such a count is
    // refused before it is stored.
    if (records >= 0x8000)
        throw sharp::SharpRangeError(
            QStringLiteral("The register's header of %1 announces %2 records, more than a file can hold")
                .arg(GetPrgName())
                .arg(records),
            12);
    HeaderRecords = qint16(records);
    HeaderFirstBlock = qint16(ReadHex(block, 22, 2));
    HeaderMaxBlock = qint16(ReadHex(block, 24, 2));
    for (int i = 0; i < 16; ++i)
        HeaderSections[size_t(i)] = qint16(2 * ReadHex(block, 26 + 2 * i, 2));
    const std::span<const qint16> expected = Sections();
    if (IsRamFile() || expected.empty())
        return;
    // All sixteen groups are compared, those beyond the file's own against 0, so an extra group in
    // the register counts as a mismatch just as a different length does.
    for (int i = 0; i < 16; ++i)
        if (HeaderSections[size_t(i)] != (size_t(i) < expected.size() ? expected[size_t(i)] : 0))
            throw ERecMismatch(QStringLiteral("The register's layout of %1 differs from this program's "
                                              "(field group %2 holds %3 characters, not %4)")
                                   .arg(GetPrgName())
                                   .arg(i + 1)
                                   .arg(HeaderSections[size_t(i)])
                                   .arg(size_t(i) < expected.size() ? expected[size_t(i)] : 0));
}

void tEcrPrgSharp410::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // Received blocks count from 1, the header included, whereas EncodeBlock numbers the header 0.
    if (BlockNo == 1) {
        readHeader(block);
        return;
    }
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    const int extra = IsRamFile() ? RAMFileExtraBytes() : 0;
    // The 13 covers two characters ahead, the eight of the ordinary prefix and three behind the
    // records. A RAM block with four 178-character records is thus 712 + 13 + 2 = 727 long, with
    // its records from 12 on.
    const int count = CheckRecordCount(BlockLength - 13 - extra, GetRecordSize(), GetRecordsPerBlock());
    if (MaxRows() > 0 && dataSet.recordCount() + count > MaxRows())
        throw ERecMismatch(tooManyRows() + QStringLiteral(": the register sent %1").arg(dataSet.recordCount() + count));
    DecodeDataRecords(dataSet, block, 10 + extra, count);
}

void tEcrPrgSharp410::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    DecodeRecords(table, block, offset, count);
}

void tEcrPrgSharp410::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    DecodeFields(*row.layout(), kCodec, buffer, offset, row);
    offset += row.layout()->size;
}

void tEcrPrgSharp410::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // CheckRow is virtual, so a derived file's rules apply here too; RowError throws, and no
    // character of a refused row is written.
    if (const QString fault = CheckRow(row); !fault.isEmpty())
        RowError(recIndex, fault);
    try {
        EncodeFields(*row.layout(), kCodec, row, buffer, offset);
    } catch (const std::exception& e) {
        RowError(recIndex, QString::fromUtf8(e.what()));
    }
    offset += row.layout()->size;
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410::RawNumberRange(const FieldSpec& f) const
{
    return sharp::RawNumberRange(f, 1);
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410::ColumnRange(QLatin1String) const
{
    return std::nullopt;
}

std::optional<platform::NumberRule> tEcrPrgSharp410::TypedNumberRule(const QString& column) const
{
    std::optional<platform::NumberRule> rule = tEcrPrg::TypedNumberRule(column);
    const FileSpec* spec = Spec();
    const int index = spec ? spec->layout.columnIndex(column) : -1;
    if (index < 0)
        return rule;
    const FieldSpec& f = spec->layout.fields[size_t(index)];
    const std::optional<std::pair<qint64, qint64>> range = ColumnRange(f.name());
    if (!range)
        return rule;
    const platform::NumberRule declared = platform::numberRule(f.decimals, range->first, range->second);
    return rule ? platform::narrowed(declared, *rule) : declared;
}

QString tEcrPrgSharp410::CheckRow(const RecordRow& row) const
{
    if (const RecordLayout* layout = row.layout())
        for (int i = 0; i < row.size(); ++i) {
            const FieldSpec& f = layout->fields[size_t(i)];
            const QVariant& value = row.at(i);
            if (!f.column || value.isNull())
                continue;
            const std::optional<std::pair<qint64, qint64>> range = ColumnRange(f.name());
            if (!range)
                continue;
            bool isNumber = false;
            // Ranges are in units of the last decimal: with 2 decimals 8.25 becomes 825, while
            // 8.255 becomes 825.5 and is refused. The tolerance absorbs binary rounding in the
            // product.
            const double units = value.toDouble(&isNumber) * std::pow(10.0, f.decimals);
            const QString least = platform::unitsText(range->first, f.decimals);
            const QString most = platform::unitsText(range->second, f.decimals);
            if (!isNumber || std::abs(units - std::nearbyint(units)) > 1e-6)
                return f.decimals == 0
                           ? QStringLiteral("%1 %2 is not a whole number from %3 to %4").arg(f.name(), ShownValue(value), least, most)
                           : QStringLiteral("%1 %2: more decimals than the register keeps (%3)").arg(f.name(), ShownValue(value)).arg(f.decimals);
            if (units < double(range->first) || units > double(range->second))
                return QStringLiteral("%1 %2 is not between %3 and %4").arg(f.name(), ShownValue(value), least, most);
        }
    return sharp::RecordRowFault(row, 1);
}

// Only a row being inserted is held against the limit, so a full table can still be edited: with a
// limit of 4, a fifth row is refused but a change to the fourth is checked as usual.
QString tEcrPrgSharp410::CheckTableRow(const platform::Table& table) const
{
    // counting the rows asks the file, which leaves the cursor and the new row alone
    if (MaxRows() > 0 && table.state() == platform::Table::State::Insert &&
        const_cast<platform::Table&>(table).recordCount() >= MaxRows())
        return tooManyRows();
    return Spec() ? CheckRow(ViewRow(table)) : QString();
}

QString tEcrPrgSharp410::tooManyRows() const
{
    return MaxRows() == 1 ? QStringLiteral("%1 keeps one row only").arg(GetPrgName())
                          : QStringLiteral("%1 keeps %2 rows at most").arg(GetPrgName()).arg(MaxRows());
}

void tEcrPrgSharp410::RowError(int recIndex, const QString& message) const
{
    // While sending, the first data block has number 1. With 5 records a block, index 2 of block 2
    // is (2 - 1) * 5 + 2 + 1 = row 8.
    const int row = std::max(0, BlockNo - (GetFirstDataBlock() - 1)) * GetRecordsPerBlock() + recIndex + 1;
    throw sharp::SharpRangeError(QStringLiteral("%1, row %2: %3").arg(GetPrgName()).arg(row).arg(message), -1);
}

std::unique_ptr<platform::Table> tEcrPrgSharp410::OpenSrvParameters() const
{
    const tMachineContext machine = Machine();
    const QString className = SrvParametersClassName(machine.Model, machine.RomVersion);
    return className.isEmpty() ? nullptr : machine.OpenExistingPrgTable(QStringLiteral("SRV Parameters"), className);
}
