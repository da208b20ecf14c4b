/*
 * Carries program tables to and from a Sharp 600 or 700 as a header block followed by data blocks,
 * written as hex characters or, when Binary() holds, as bytes. EncodeBlock sends the header first,
 * taking field sizes from the saved file allocation unless the file is a RAM file, then packs rows
 * through EncodeDataRecords and EncodeRecord. DecodeBlock takes the reverse path and checks the
 * header's file number and sizes before rows are appended. Blocks must come in order from the
 * header, because it sets FieldSizes and restarts the row counters that numbering and error
 * messages use. CheckRow guards the rows on their way out.
 */
#include "registers/sharp600/programming/tecrprgsharp600.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "protocols/sharp/sharpbytecodecs.h"
#include "registers/sharp/sharprowcheck.h"
#include "registers/sharp600/programming/fileallocation.h"

#include <cmath>
#include <limits>
#include <map>
#include <vector>
#include <numeric>
#include <stdexcept>

namespace {

// The fields a mask digit's bits pick: field 4(k-1)+1 for bit 8 down to +4 for bit 1.
constexpr int kMaskBits[] = {8, 4, 2, 1};

// The field a mask's digit `k` (from 0) picks with its `j`th bit (0 = bit 8).
constexpr int maskedField(int k, int j)
{
    // Digit 1 with j = 2 (bit 2) picks field 4 + 2 + 1 = 7. No bit stands for field 0, so
    // loadAllocation copies that one separately.
    return 4 * k + j + 1;
}

QString allocationMissing(const QString& prgName, int fileNumber)
{
    return QStringLiteral("%1: the file allocation holds no sizes for file %2. Save File Allocations from the "
                          "register first")
        .arg(prgName)
        .arg(fileNumber);
}

} // namespace

tEcrPrgSharp600::tEcrPrgSharp600()
{
    // One clock serves all objects and lives until the program ends, so m_clock can point to it
    // without owning it.
    static const platform::SystemWallClock systemClock;
    m_clock = &systemClock;
    SetHeaderValue(9, 0);
}

// Cuts the seconds off the clock's time and goes back one minute: 14:05:40 gives 14:04:00. The
// step back is taken on the date and time together, so 00:00:30 gives 23:59 of the day before.
QDateTime tEcrPrgSharp600::ReceiveStamp() const
{
    QDateTime stamp = m_clock->now();
    stamp.setTime(QTime(stamp.time().hour(), stamp.time().minute()));
    return stamp.addSecs(-60);
}

int tEcrPrgSharp600::RecordBytes() const
{
    const FileSpec* spec = Spec();
    return spec ? spec->layout.size : 0;
}

// The size is in the units of the current mode, bytes or hex characters (89 bytes are 178
// characters), so it changes with TransferMode and must not be kept across a change of mode.
int tEcrPrgSharp600::GetRecordSize() const
{
    return Binary() ? RecordBytes() : 2 * RecordBytes();
}

// The smaller of what the block's data area holds and what the file allows. A record size of 0, as
// without a Spec, counts as no fit and throws, so callers get at least 1.
int tEcrPrgSharp600::PerBlock() const
{
    const int size = GetRecordSize();
    const int fit = size > 0 ? (Binary() ? kBinaryBlockData : kAsciiBlockData) / size : 0;
    const int per = std::min(fit, GetRecordsPerBlock());
    if (per < 1)
        throw ERecMismatch(QStringLiteral("%1: no record of %2 fits a block").arg(GetPrgName()).arg(size));
    return per;
}

int tEcrPrgSharp600::lastField() const
{
    return m_lastField;
}

// Tests the mask before it is used to index FieldSizes. A twentieth digit (k = 19) covers fields
// 77 to 80, so its bit 1 names field 80 and is refused.
void tEcrPrgSharp600::CheckSpec() const
{
    tEcrPrg::CheckSpec();
    const QString mask = GetFieldMask();
    for (int k = 0; k < mask.size(); ++k) {
        bool ok = false;
        const int digit = QString(mask[k]).toInt(&ok, 16);
        if (!ok)
            throw BadLayout(QStringLiteral("%1: the field mask \"%2\" holds a character that is no hex digit").arg(ClassName(), mask));
        for (int j = 0; j < 4; ++j)
            if ((digit & kMaskBits[j]) && maskedField(k, j) >= kFieldCount)
                throw BadLayout(QStringLiteral("%1: the field mask \"%2\" names field %3; the register's files have "
                                               "fields 0 to 79")
                                    .arg(ClassName(), mask)
                                    .arg(maskedField(k, j)));
    }
}

// Returns the fault as text, empty when the sizes agree. RAM files have no field sizes to compare.
// A sum of 0 means an unfilled allocation on a send; in a header from the register it is reported
// as a plain size mismatch.
QString tEcrPrgSharp600::CheckFieldSizes(bool received) const
{
    if (IsRamFile())
        return {};
    int sum = 0;
    for (int i = 0; i < kFieldCount; ++i)
        sum += FieldBytes(i);
    if (sum == 0 && !received)
        return allocationMissing(GetPrgName(), GetFileNumber());
    if (sum != RecordBytes())
        return QStringLiteral("%1: the register's records of file %2 are %3 bytes, this program's %4")
            .arg(GetPrgName())
            .arg(GetFileNumber())
            .arg(sum)
            .arg(RecordBytes());
    return {};
}

// Takes off the places that hold no record, then leaves the check to CheckedRecordCount. For four
// taxes in hex characters, 727 less 13 less the 2 of the last-block mark leaves 712, four records
// of 178.
int tEcrPrgSharp600::CheckRecordCount(int dataBytes, int recordSize, int recordsPerBlock) const
{
    const int extra = IsRamFile() ? RAMFileExtraBytes() : 0;
    const int data = Binary() ? dataBytes - BlockOverhead - extra : dataBytes - 13 - extra;
    return CheckedRecordCount(data, recordSize, recordsPerBlock);
}

// --- allocation and headers --------------------------------------------------------------------

void tEcrPrgSharp600::loadAllocation()
{
    // The allocation holds bytes while FieldSizes is kept in the units of the mode, so hex
    // characters double each size. The ASCII header halves them again when it writes them.
    const int m = Binary() ? 1 : 2;
    FieldSizes.fill(0);
    // Without a mask only fields 0 to 7 are used; the branches below that fill more fields must
    // raise this too, or the header writers leave the later sizes out.
    m_lastField = 7;
    const std::unique_ptr<platform::Table> alloc = OpenPrgTable(MakeSharpFileAlloc(Model()));
    if (!alloc || !alloc->isOpen() || !alloc->locate({QStringLiteral("FileNumber")}, {int(GetFileNumber())}))
        throw std::runtime_error(allocationMissing(GetPrgName(), GetFileNumber()).toStdString());
    const auto size = [&alloc](int field) {
        return qint16(alloc->value(QStringLiteral("Field%1").arg(field, 2, 10, QLatin1Char('0'))).toInt());
    };
    HeaderFileNumber = qint16(alloc->value(QStringLiteral("FileNumber")).toInt());
    HeaderTableNumber = qint16(alloc->value(QStringLiteral("TableNumber")).toInt());
    HeaderRecords = qint16(alloc->value(QStringLiteral("Records")).toInt());
    const QString mask = GetFieldMask();
    // The mask picks which allocation columns count. Fields it leaves out keep the 0 from the fill
    // above, and the header then covers all 80 places, zeros included.
    if (!mask.isEmpty()) {
        FieldSizes[0] = qint16(size(0) * m);
        for (int k = 0; k < mask.size(); ++k) {
            const int digit = QString(mask[k]).toInt(nullptr, 16);
            for (int j = 0; j < 4; ++j)
                if ((digit & kMaskBits[j]) && maskedField(k, j) < kFieldCount)
                    FieldSizes[size_t(maskedField(k, j))] = qint16(size(maskedField(k, j)) * m);
        }
        m_lastField = kFieldCount - 1;
    } else if (GetPrgName() == QLatin1String("Combo Meal Table")) {
        // This case is chosen by the program name: the file takes all 80 sizes without a mask.
        // Under another name it would fall to the branch below and lose fields 8 and up.
        for (int i = 0; i < kFieldCount; ++i)
            FieldSizes[size_t(i)] = qint16(size(i) * m);
        m_lastField = kFieldCount - 1;
    } else {
        for (int i = 0; i <= 7; ++i)
            FieldSizes[size_t(i)] = qint16(size(i) * m);
    }
    // the register takes a whole file in one go, whatever the row says
    HeaderFirstBlock = HeaderMaxBlock = 1;
    // Runs once FieldSizes is complete, and stops the send before either header writer has put a
    // size in the block.
    if (const QString fault = CheckFieldSizes(false); !fault.isEmpty())
        throw ERecMismatch(fault);
}

// Lays down '0' characters first, so places not written below read as zero. A RAM file's header is
// just the signature and its number in the table place; other files add the allocation's numbers
// and sizes, which loadAllocation must fetch before they are written.
void tEcrPrgSharp600::writeAsciiHeader(QByteArray& block)
{
    block.replace(0, kAsciiHeaderChars, QByteArray(kAsciiHeaderChars, '0'));
    block.replace(0, 6, "/HDR1/");
    if (IsRamFile()) {
        HeaderFileNumber = HeaderRecords = HeaderFirstBlock = HeaderMaxBlock = 0;
        HeaderTableNumber = qint16(GetFileNumber());
        FieldSizes.fill(0);
        WriteHex(block, 8, 2, HeaderTableNumber);
        return;
    }
    loadAllocation();
    WriteHex(block, 6, 2, GetFileNumber());
    WriteHex(block, 8, 2, HeaderTableNumber);
    // HeaderRecords is a signed 16-bit member, so a count above 32767 is held as a negative
    // number. The cast restores it: 40000 is held as -25536 and goes out as 9C40.
    WriteHex(block, 10, 4, quint16(HeaderRecords));
    WriteHex(block, 20, 2, HeaderFirstBlock);
    WriteHex(block, 22, 2, HeaderMaxBlock);
    // FieldSizes counts characters here, two a byte, and the header wants bytes, so a 6-byte field
    // held as 12 is written as 06.
    for (int i = 0; i <= lastField(); ++i)
        WriteHex(block, 24 + 2 * i, 2, FieldSizes[size_t(i)] / 2);
    if (HeaderRepeatsField20())
        WriteHex(block, 64, 2, FieldSizes[20] / 2);
}

void tEcrPrgSharp600::writeBinaryHeader(QByteArray& block)
{
    using sharp::SharpBinaryCodec;
    if (IsRamFile()) {
        HeaderFileNumber = HeaderRecords = HeaderFirstBlock = HeaderMaxBlock = 0;
        HeaderTableNumber = qint16(GetFileNumber());
        FieldSizes.fill(0);
        block.replace(0, kBinaryHeaderBytes, QByteArray(kBinaryHeaderBytes, '\0'));
        block.replace(0, 6, "/HDR1/");
        SharpBinaryCodec::writeBinary(block, 7, 1, HeaderTableNumber, false);
        return;
    }
    loadAllocation();
    // The buffer is cleared with the character '0' (hex 30), not with zero bytes as for a RAM
    // file. That is why bytes 10 to 12 and the sizes after lastField() are written as 0
    // explicitly.
    block.replace(0, GetHeaderLength(), QByteArray(GetHeaderLength(), '0'));
    block.replace(0, 6, "/HDR1/");
    SharpBinaryCodec::writeBinary(block, 6, 1, GetFileNumber(), false);
    SharpBinaryCodec::writeBinary(block, 7, 1, HeaderTableNumber, false);
    SharpBinaryCodec::writeBinary(block, 8, 2, quint16(HeaderRecords), false);
    SharpBinaryCodec::writeBinary(block, 10, 3, 0, false);
    SharpBinaryCodec::writeBinary(block, 13, 1, HeaderFirstBlock, false);
    SharpBinaryCodec::writeBinary(block, 14, 1, HeaderMaxBlock, false);
    // fields 0 to 78: byte 94, field 79's place, is left as the cleared buffer has it
    for (int i = 0; i < kFieldCount - 1; ++i)
        SharpBinaryCodec::writeBinary(block, 15 + i, 1, i <= lastField() ? FieldSizes[size_t(i)] : 0, false);
    if (HeaderRepeatsField20())
        SharpBinaryCodec::writeBinary(block, 35, 1, FieldSizes[20], false);
}

// Needs 26 + 2 * 80 = 186 characters, checked before any is read. The header members and
// FieldSizes are overwritten before checkReceivedSizes judges them, so after an exception they
// hold the refused header's values.
void tEcrPrgSharp600::readAsciiHeader(const QByteArray& block)
{
    // two characters ahead of the header as sent: every position is two on
    if (block.size() < 26 + 2 * kFieldCount)
        throw ERecMismatch(QStringLiteral("%1: the register's header block is %2 characters, too short for its field sizes")
                               .arg(GetPrgName())
                               .arg(block.size()));
    HeaderFileNumber = qint16(ReadHex(block, 8, 2));
    HeaderTableNumber = qint16(ReadHex(block, 10, 2));
    HeaderRecords = qint16(ReadHex(block, 12, 4));
    HeaderFirstBlock = qint16(ReadHex(block, 22, 2));
    HeaderMaxBlock = qint16(ReadHex(block, 24, 2));
    // Doubled to characters, the same units loadAllocation uses in this mode.
    for (int i = 0; i < kFieldCount; ++i)
        FieldSizes[size_t(i)] = qint16(2 * ReadHex(block, 26 + 2 * i, 2));
    FieldSizes[kFieldCount] = 0;
    checkReceivedSizes();
}

// The file number sent at byte 6 is read at 12 and the sizes sent from 15 are read from 21, so 101
// bytes are needed. Sizes stay in bytes, without the doubling of the ASCII form, and the first and
// last block numbers are not read.
void tEcrPrgSharp600::readBinaryHeader(const QByteArray& block)
{
    using sharp::SharpBinaryCodec;
    // six bytes ahead of the header as sent
    if (block.size() < 21 + kFieldCount)
        throw ERecMismatch(QStringLiteral("%1: the register's header block is %2 bytes, too short for its field sizes")
                               .arg(GetPrgName())
                               .arg(block.size()));
    HeaderFileNumber = qint16(SharpBinaryCodec::readBinary(block, 12, 1));
    HeaderTableNumber = qint16(SharpBinaryCodec::readBinary(block, 13, 1));
    HeaderRecords = qint16(SharpBinaryCodec::readBinary(block, 14, 2));
    for (int i = 0; i < kFieldCount; ++i)
        FieldSizes[size_t(i)] = qint16(SharpBinaryCodec::readBinary(block, 21 + i, 1));
    FieldSizes[kFieldCount] = 0;
    checkReceivedSizes();
}

// Compares the file number before the sizes, so an answer for another file is reported as that and
// not as a size mismatch. A RAM file carries its number in the table place, as the header writers
// put it.
void tEcrPrgSharp600::checkReceivedSizes() const
{
    const int number = IsRamFile() ? HeaderTableNumber : HeaderFileNumber;
    if (number != GetFileNumber())
        throw ERecMismatch(QStringLiteral("%1: the register answered with file %2, not file %3")
                               .arg(GetPrgName())
                               .arg(number)
                               .arg(GetFileNumber()));
    if (const QString fault = CheckFieldSizes(true); !fault.isEmpty())
        throw ERecMismatch(fault);
}

// --- blocks ------------------------------------------------------------------------------------

void tEcrPrgSharp600::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (blockNo == 0) {
        // A new send starts counting rows again; RowError adds this to the index within the block
        // to name the row.
        m_rowsBefore = 0;
        if (Binary()) {
            writeBinaryHeader(block);
            length = kBinaryHeaderBytes;
        } else {
            writeAsciiHeader(block);
            length = kAsciiHeaderChars;
        }
        ++blockNo;
        return;
    }
    // With no rows left the block number stays as it is and no further block is made.
    if (!RowsLeftToSend(blockNo, dataSet, length))
        return;
    const bool ram = IsRamFile();
    const int extra = ram ? RAMFileExtraBytes() : 0;
    // The last-block mark goes to characters 8 and 9, right behind the head. With fewer than two
    // extra places it would overwrite the start of the first record.
    if (ram && !Binary() && extra < 2)
        throw std::logic_error(QStringLiteral("%1: an ASCII RAM block needs two places for its last-block mark")
                                   .arg(ClassName())
                                   .toStdString());
    // Records start behind the head (4 bytes or 8 characters), the file's own record start and the
    // extra places. For the ASCII system options that is 8 + 0 + 2 = 10.
    const int start = (Binary() ? 4 : 8) + GetRecordStart() + extra;
    const int size = GetRecordSize();
    const int per = PerBlock();
    if (!Binary())
        block.fill('0', sharp::kBlockChars);
    // Opened once for the whole block and closed on both ways out, so a row that fails to encode
    // doesn't leave it open.
    OpenLookupTable();
    int count = 0;
    try {
        count = EncodeDataRecords(block, start, dataSet, per);
    } catch (...) {
        CloseLookupTable();
        throw;
    }
    CloseLookupTable();
    // Raised only after the block is encoded, because RowError adds the index within the block to
    // the rows of earlier blocks.
    m_rowsBefore += count;
    ++blockNo;
    length = start + size * count;
    // Read after the records are encoded, when the table has moved past the rows just sent: at its
    // end, this block is the last one.
    const bool last = dataSet.eof();
    // Counts from the block number already raised above; moving that increment below this line
    // would put every RAM offset one block too low.
    const int dataBlock = blockNo - GetFirstDataBlock();   // 0 for the first
    if (Binary()) {
        using sharp::SharpBinaryCodec;
        // A RAM file's head gives the byte offset and byte length, so four tax records of 89 bytes
        // have offset 0 and length 356 = 0164. Other files give 0 and the number of records.
        const qint64 offset = ram ? qint64(per) * dataBlock * size : 0;
        const qint64 bytes = ram ? qint64(size) * count : count;
        // Both numbers go out in two bytes; past 65535 they could not be held, so the send stops
        // instead.
        if (offset > 0xFFFF || bytes > 0xFFFF)
            throw ERecMismatch(QStringLiteral("%1: the file is longer than its block heads can address").arg(GetPrgName()));
        SharpBinaryCodec::writeBinary(block, 0, 2, offset, false);
        SharpBinaryCodec::writeBinary(block, 2, 2, bytes, false);
        return;
    }
    if (ram) {
        // Sizes are in characters here and the head counts bytes, hence the halving: one record of
        // 124 characters gives length 003E. The offset uses the full block's record count, so a
        // short last block still starts at the right place.
        WriteHex(block, 0, 4, qint64(per) * dataBlock * size / 2);
        WriteHex(block, 4, 4, qint64(size) * count / 2);
        WriteHex(block, 8, 2, last ? 1 : 0);
    } else {
        // Other files have no offset and keep the last-block mark inside the 8-character head, so
        // they need no extra places for it.
        WriteHex(block, 0, 4, 0);
        WriteHex(block, 4, 2, count);
        WriteHex(block, 6, 2, last ? 1 : 0);
    }
}

// Uses the members BlockNo and BlockLength, which must describe the block passed in. Block 1 is
// the header and adds no row; numbers outside the data blocks are ignored without an error.
void tEcrPrgSharp600::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    if (BlockNo == 1) {
        m_rowsDecoded = 0;
        if (Binary())
            readBinaryHeader(block);
        else
            readAsciiHeader(block);
        return;
    }
    if (BlockNo < GetFirstDataBlock() || BlockNo > GetLastDataBlock())
        return;
    const int size = GetRecordSize();
    // The size is a divisor below, so zero has to be stopped first.
    if (size <= 0)
        throw ERecMismatch(QStringLiteral("%1: a data block came before any record size").arg(GetPrgName()));
    OpenLookupTable();
    try {
        if (Binary()) {
            // records only, from byte 0
            if (BlockLength % size != 0)
                throw ERecMismatch(QStringLiteral("%1: a block of %2 bytes is not a whole number of %3-byte records")
                                       .arg(GetPrgName())
                                       .arg(BlockLength)
                                       .arg(size));
            DecodeDataRecords(dataSet, block, 0, BlockLength / size);
        } else {
            const int extra = IsRamFile() ? RAMFileExtraBytes() : 0;
            const int count = CheckRecordCount(BlockLength - GetBlockOverhead(), size, GetRecordsPerBlock());
            // Two places further on than EncodeBlock starts its records (10 against 8), the same
            // shift that readAsciiHeader allows for.
            DecodeDataRecords(dataSet, block, 10 + GetRecordStart() + extra, count);
        }
    } catch (...) {
        CloseLookupTable();
        throw;
    }
    CloseLookupTable();
}

// A subclass can override this to check the table before its rows go out, as the tax table does.
// The count returned must be the rows really written: EncodeBlock derives the block's length and
// head from it.
int tEcrPrgSharp600::EncodeDataRecords(QByteArray& block, int offset, platform::Table& table, int maxCount)
{
    return EncodeRecords(block, offset, table, maxCount);
}

// DecodeRecord moves the offset on by one record, so the loop passes the same variable again. The
// number given to NumberReceivedRow runs on across blocks, and is set before AppendRow so that it
// is stored with the row.
void tEcrPrgSharp600::DecodeDataRecords(platform::Table& table, const QByteArray& block, int offset, int count)
{
    for (int i = 0; i < count; ++i) {
        RecordRow row = NewRow();
        DecodeRecord(row, block, offset, i);
        NumberReceivedRow(row, ++m_rowsDecoded);
        AppendRow(table, row);
    }
}

// Does nothing here; a file whose records carry no number can override it to derive one from the
// running count, which starts at 1.
void tEcrPrgSharp600::NumberReceivedRow(RecordRow&, int) const {}

void tEcrPrgSharp600::CreateEmptyRecords(platform::Table& dataSet)
{
    // through the ASCII layout, as a register's file of "0" characters reads
    const qint32 mode = TransferMode;
    // GetRecordSize depends on the mode, so it must be switched before the buffers are built. Both
    // ways out restore the caller's mode.
    TransferMode = 3;
    m_rowsDecoded = 0;
    try {
        const int total = GetRecordCount();
        const int per = GetRecordsPerBlock();
        // With no record to a block the loop below would add 0 each time and never end.
        if (total > 0 && per < 1)
            throw ERecMismatch(QStringLiteral("%1: a block holds no record").arg(GetPrgName()));
        // Works in blocks of at most `per` records: 10 records at 4 a block are made as 4, 4 and
        // 2.
        for (int made = 0; made < total;) {
            const int n = std::min(per, total - made);
            DecodeDataRecords(dataSet, QByteArray(n * GetRecordSize(), '0'), 0, n);
            made += n;
        }
    } catch (...) {
        TransferMode = mode;
        throw;
    }
    TransferMode = mode;
}

// --- records -----------------------------------------------------------------------------------

void tEcrPrgSharp600::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int)
{
    const int size = GetRecordSize();
    // Checked for the whole record up front, so the field decoding starts only when all its places
    // exist.
    if (offset < 0 || offset + size > buffer.size())
        recordcodec::recordOutsideBuffer(offset, size, buffer.size());
    if (Binary())
        DecodeFields(*row.layout(), sharp::SharpBinaryCodec::at(offset), buffer, 0, row);
    else
        DecodeFields(*row.layout(), sharp::SharpHexImageCodec::at(offset + AsciiRecordLead()), buffer, 0, row);
    // Left unchanged when decoding throws; otherwise it points at the next record.
    offset += size;
}

void tEcrPrgSharp600::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // RowError throws, so a refused row leaves the buffer and the offset untouched.
    if (const QString fault = CheckRow(row); !fault.isEmpty())
        RowError(recIndex, fault);
    const int size = GetRecordSize();
    try {
        if (offset < 0 || offset + size > buffer.size())
            recordcodec::recordOutsideBuffer(offset, size, buffer.size());
        // Clears the record's places first, so those that no field writes hold zero in the current
        // mode, not bytes from earlier use.
        buffer.replace(offset, size, QByteArray(size, Binary() ? '\0' : '0'));
        if (Binary())
            EncodeFields(*row.layout(), sharp::SharpBinaryCodec::at(offset), row, buffer, 0);
        else
            EncodeFields(*row.layout(), sharp::SharpHexImageCodec::at(offset), row, buffer, 0);
    } catch (const std::exception& e) {
        // Rethrown with the file and row number, which the codecs' own messages can't know.
        RowError(recIndex, QString::fromUtf8(e.what()));
    }
    offset += size;
}

QString tEcrPrgSharp600::CheckRow(const RecordRow& row) const
{
    // The general check comes first; the limits below are looked at only for a row that passed it.
    if (QString fault = sharp::RecordRowFault(row, 2); !fault.isEmpty())
        return fault;
    const RecordLayout* layout = row.layout();
    const std::span<const NumberLimit> limits = NumberLimits();
    if (!layout || limits.empty())
        return {};
    // each limit's column, found once for the layout: a batch checks every row it writes
    thread_local std::map<std::pair<const void*, const void*>, std::vector<int>> known;
    // The key is two addresses, not contents, so the layout's fields and the limits must stay in
    // place for the life of the thread: other data at the same addresses would get these columns.
    // Being per thread, the map needs no lock.
    std::vector<int>& columns = known[{layout->fields.data(), limits.data()}];
    // A new entry is empty while limits is not, so the sizes differ and the columns are looked up
    // once. A limit whose column the layout lacks is stored as a negative index and skipped below.
    if (columns.size() != limits.size()) {
        columns.clear();
        for (const NumberLimit& limit : limits)
            columns.push_back(layout->columnIndex(QLatin1String(limit.column)));
    }
    for (size_t i = 0; i < limits.size(); ++i) {
        const NumberLimit& limit = limits[i];
        const int index = columns[i];
        if (index < 0 || row.at(index).isNull())
            continue;
        // a part finer than the last decimal would go out rounded into another number
        if (QString finer = FinerThan(QLatin1String(limit.column), row.at(index), limit.decimals); !finer.isEmpty())
            return finer;
        // Compared in units of the last decimal. Rounding absorbs the binary error of the product:
        // 0.29 * 100 comes out just under 29 and would otherwise miss a least value of 29.
        const double units = std::round(row.at(index).toDouble() * std::pow(10.0, limit.decimals));
        if (units >= double(limit.least) && units <= double(limit.most))
            continue;
        const QString column = QLatin1String(limit.column);
        const QString value = ShownValue(row.at(index));
        // The largest qint64 marks a limit with no upper end, so the message names only the least
        // value.
        QString fault = limit.most == std::numeric_limits<qint64>::max()
                            ? QStringLiteral("%1 %2 is below %3, the least the register takes")
                                  .arg(column, value, platform::unitsText(limit.least, limit.decimals))
                            : QStringLiteral("%1 %2 is not between %3 and %4")
                                  .arg(column, value, platform::unitsText(limit.least, limit.decimals),
                                       platform::unitsText(limit.most, limit.decimals));
        if (limit.why)
            fault += QStringLiteral(": %1").arg(QLatin1String(limit.why));
        return fault;
    }
    return {};
}

// Gives input the same bounds CheckRow applies on a send. Where the base class has a rule as well,
// the two are narrowed into one; a column without a limit keeps the base rule, which may be empty.
std::optional<platform::NumberRule> tEcrPrgSharp600::TypedNumberRule(const QString& column) const
{
    const std::optional<platform::NumberRule> rule = tEcrPrgSharp::TypedNumberRule(column);
    const FileSpec* spec = Spec();
    const int index = spec ? spec->layout.columnIndex(column) : -1;
    for (const NumberLimit& limit : NumberLimits()) {
        if (index < 0 || column.compare(QLatin1String(limit.column), Qt::CaseInsensitive) != 0)
            continue;
        // a number the file places itself (a price, a code type) has no rule but its limit
        const platform::NumberRule held = platform::numberRule(limit.decimals, limit.least, limit.most);
        return rule ? platform::narrowed(held, *rule) : held;
    }
    return rule;
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp600::RawNumberRange(const FieldSpec& f) const
{
    return sharp::RawNumberRange(f, 2);
}

// Applies the send's row check to the table's current row, so a fault can show before any
// transfer. Without a Spec there is nothing to check against, and the row passes.
QString tEcrPrgSharp600::CheckTableRow(const platform::Table& table) const
{
    return Spec() ? CheckRow(ViewRow(table)) : QString();
}

// Turns an index within the block into a row number of the whole send, counted from 1: after 20
// rows in earlier blocks, index 2 is row 23. It throws in every case, so callers need no return
// after it.
void tEcrPrgSharp600::RowError(int recIndex, const QString& message) const
{
    throw sharp::SharpRangeError(
        QStringLiteral("%1, row %2: %3").arg(GetPrgName()).arg(m_rowsBefore + recIndex + 1).arg(message), -1);
}
