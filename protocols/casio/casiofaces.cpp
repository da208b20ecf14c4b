/*
 * Carries Casio records between the transfer layer's byte blocks and table rows, using the codec
 * functions for the bytes themselves. When a program file is received, DecodeBlock cuts a block
 * into records and DecodeRecord expands, decodes and annotates them one by one, with RecordCounter
 * running on from block to block. When one is sent, the EncodeBlock call with block number 0
 * checks the whole table and keeps its rows in m_sendRows; that call and later ones drain them
 * until a length of 0 marks the end. Reports take another path: ProcessBlock gathers the blocks in
 * m_stream, and EndDecode expands and decodes them once all have come.
 */
#include "protocols/casio/casiofaces.h"

#include "engine/ecrregistry.h"
#include "engine/enginecolumns.h"
#include "platform/table/table.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

using namespace casio;

tEcrPrgCasio::tEcrPrgCasio()
{
    TransferMode = 3;
    BlockOverhead = 13;
    BlockDataSize = 1000;
}

qint64 tEcrPrgCasio::ReadNumber(const QByteArray& b, int pos, int width, bool isSigned) const
{
    return readNumber(b, pos, width, isSigned);
}
void tEcrPrgCasio::WriteNumber(QByteArray& b, int pos, int width, qint64 value, bool isSigned) const
{
    // The codec takes the sign flag before the value, this method after it. bool and qint64
    // convert into each other silently, so a swapped call would still compile.
    writeNumber(b, pos, width, isSigned, value);
}
qint64 tEcrPrgCasio::ReadHex(const QByteArray& b, int pos, int width) const { return readHex(b, pos, width); }
void tEcrPrgCasio::WriteHex(QByteArray& b, int pos, int width, qint64 value) const { writeHex(b, pos, width, value); }
qint64 tEcrPrgCasio::ReadBits(const QByteArray& b, int pos, int startBit, int bitCount) const
{
    return readBits(b, pos, startBit, bitCount);
}
void tEcrPrgCasio::WriteBits(QByteArray& b, int pos, int startBit, int bitCount, qint64 value) const
{
    // A value of -1 stays negative through the cast, and writeBits takes a negative value as
    // "leave these bits alone".
    writeBits(b, pos, startBit, bitCount, int(value));
}
bool tEcrPrgCasio::GetBit(const QByteArray& b, int pos, int bit) const { return getBit(b, pos, bit); }
void tEcrPrgCasio::SetBit(QByteArray& b, int pos, int bit, bool value) const { setBit(b, pos, bit, value); }
QString tEcrPrgCasio::ReadText(const QByteArray& b, int pos, int width) const { return readText(b, pos, width); }
void tEcrPrgCasio::WriteText(QByteArray& b, int pos, int width, const QString& text) const
{
    writeText(b, pos, width, text);
}
// Reads packed BCD, unlike ReadNumber, which reads characters. The flag decides what the last low
// nibble is: bytes 01 23 4D give -1234 when signed, but 12353 when not, since 4D then counts as 4
// x 10 + 13 = 53.
qint64 tEcrPrgCasio::ReadSignedNumber(const QByteArray& b, int pos, int width, bool isSigned) const
{
    return isSigned ? readSignedBcd(b, pos, width) : readBcd(b, pos, width);
}
void tEcrPrgCasio::WriteSignedNumber(QByteArray& b, int pos, int width, qint64 value) const
{
    writeBcd(b, pos, width, value);
}

// --- tEcrPrgCasio8500 --------------------------------------------------------------------------

namespace {
constexpr char kCommonHeader[] = {'H', ' ', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 'I', 0};
}

// Null when the class has no spec. PlaceKeyColumn and TypedNumberRule test for that; the record
// methods that decode and encode dereference the result and need a spec to be there.
const FileSpec* tEcrPrgCasio8500::Spec() const
{
    const Casio8500FileSpec* spec = CasioSpec();
    return spec ? &spec->file : nullptr;
}

QString tEcrPrgCasio8500::GetFileCodeText() const
{
    const Casio8500FileSpec* spec = CasioSpec();
    return spec ? QString::fromLatin1(spec->fileCode) : QString();
}

QByteArray tEcrPrgCasio8500::GetFileDescriptor() const
{
    const Casio8500FileSpec* spec = CasioSpec();
    if (!spec)
        return {};
    return QByteArray(reinterpret_cast<const char*>(spec->descriptor.data()), qsizetype(spec->descriptor.size()));
}

QByteArray tEcrPrgCasio8500::GetFileHeader() const
{
    // The size is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end. The array is a character list without a terminator, so sizeof counts
    // exactly the bytes to send.
    return QByteArray(kCommonHeader, sizeof kCommonHeader);
}

int tEcrPrgCasio8500::GetHeaderSize() const
{
    const Casio8500FileSpec* spec = CasioSpec();
    return spec ? spec->headerSize : 61;
}

// Counts the whole records that fit a block without a file header. The first block sent holds
// fewer if the header takes their room, which EncodeBlock works out for itself. A record size of 0
// gives 1 instead of a division by zero.
int tEcrPrgCasio8500::GetRecordsPerBlock() const
{
    const int size = GetRecordSize();
    return size > 0 ? kBlockBytes / size : 1;
}

// Finds the column whose value is the record's place in the file: the first column of the unnamed
// index, provided it is a number and has no bytes in the record. DecodeRecord fills that column
// from the record's position, and CheckPlace compares it with the position before a send. -1 means
// that the file has no such column.
int tEcrPrgCasio8500::PlaceKeyColumn() const
{
    const FileSpec* spec = Spec();
    if (!spec)
        return -1;
    for (const IndexSpec& index : spec->layout.indexes) {
        if (*index.name)
            continue;
        const QStringList columns = ColumnList(index.fields);
        const int c = spec->layout.columnIndex(columns.value(0));
        if (c < 0)
            return -1;
        const FieldSpec& f = spec->layout.fields[size_t(c)];
        const bool number = f.type == FieldType::Integer || f.type == FieldType::Float;   // the PLU code is a Float
        // A key with bytes of its own arrives with the data and must not be overwritten by the
        // position.
        return !f.inRecord() && number ? c : -1;
    }
    return -1;
}

// Puts the next record at the start of `record` and moves `offset` behind the bytes it used, which
// for a run-length record may be fewer than the record's size: 41 FE 03 42 fills five bytes and
// moves `offset` by four.
void tEcrPrgCasio8500::expandRecord(const QByteArray& block, int& offset, QByteArray& record) const
{
    const int size = GetRecordSize();
    if (CasioSpec() && !CasioSpec()->runLength) {
        // Checked before copying, since mid would return a short piece, and replacing `size` bytes
        // with fewer would shrink the record buffer.
        if (offset + size > block.size())
            throw CasioRangeError(QStringLiteral("A record starting at byte %1 runs past the end of its block (%2 bytes)")
                                      .arg(offset)
                                      .arg(block.size()),
                                  offset);
        record.replace(0, size, block.mid(offset, size));
        offset += size;
        return;
    }
    decodeRunLength(block, int(block.size()), record, offset, size);
}

namespace {

// The bytes field `f` reads: a bit field (a digit or a flag of a run) those holding its bits,
// any other field all of its own.
std::pair<int, int> bytesRead(const FieldSpec& f)
{
    if (!f.isBitField())
        return {f.offset, f.width};
    // Bits are counted from the low end of the field's last byte, so a higher bit number lies in
    // an earlier byte. For offset 10, width 2, bit 4 and 8 bits, the last byte is 11 and the first
    // 11 - 11 / 8 = 10, giving {10, 2}; with bit 8 and 4 bits it is byte 10 alone, {10, 1}.
    const int last = f.offset + f.width - 1 - f.bit / 8;
    const int first = f.offset + f.width - 1 - (f.bit + f.bits - 1) / 8;
    return {first, last - first + 1};
}

// Decides what a field gets when it cannot be read: 0 for these types, an empty value for the
// others. Boolean counts as a number here, so an unreadable flag becomes 0.
bool holdsNumber(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Word || type == FieldType::LargeInt || type == FieldType::Float ||
           type == FieldType::Currency || type == FieldType::Boolean;
}

}  // namespace

// Rewrites bytes with a nibble above 9 in place, so that fields taking single digits or bits see
// the register's digits. 1C counts as 22 and becomes hex 22: readBcd gets the same number from
// either, but the bits change from 0001 1100 to 0010 0010. DecodeRecord calls this just for files
// whose spec sets allBcd, and keeps a copy of the original bytes first.
void tEcrPrgCasio8500::readAsTheRegister(QByteArray& record) const
{
    const FileSpec& spec = *Spec();
    const int size = spec.layout.size;
    for (int pos = 0; pos < size; ++pos) {
        const auto b = quint8(record[pos]);
        if ((b >> 4) <= 9 && (b & 0x0F) <= 9)
            continue;
        // Letters often have a nibble above 9 and must stay as they are: "J" is hex 4A, which
        // would count as 50 and turn into hex 50, a "P".
        const bool isText = std::any_of(spec.layout.fields.begin(), spec.layout.fields.end(), [pos](const FieldSpec& f) {
            return f.codec == Codec::Text && f.inRecord() && pos >= f.offset && pos < f.offset + f.width;
        });
        if (isText)
            continue;
        // its bits are those of the digits the register reads in it (1C is 22), while it has two
        const int value = (b >> 4) * 10 + (b & 0x0F);
        // A value past 99, such as AB (111), does not fit two digits. The byte stays, and
        // readBcdDigits splits it into 11 and 1 when a field asks for its digits.
        if (value <= 99)
            record[pos] = char(((value / 10) << 4) | (value % 10));
    }
}

// The slow path for a record whose decoding failed as a whole. Each field that decodes is read
// again on its own, so one unreadable field costs its own value and a note, not the rest of the
// record.
void tEcrPrgCasio8500::decodeFieldByField(RecordRow& row, const QByteArray& record, int recIndex)
{
    const RecordLayout& layout = Spec()->layout;
    for (int i = 0; i < int(layout.fields.size()); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (!f.decodes())
            continue;
        // A layout of this one field, viewed in place through the span. It keeps the full record
        // size because the field's offset still counts from the start of the whole record.
        const RecordLayout one{std::span<const FieldSpec>(&f, 1), {}, layout.size};
        RecordRow single(one);
        try {
            DecodeFields(one, Casio8500Codec{}, record, 0, single);
            row[i] = single.at(0);
        } catch (const std::exception& e) {
            row[i] = holdsNumber(f.type) ? QVariant(0) : QVariant();
            ReceiveNotes << QStringLiteral("%1, record %2, %3: %4; read as %5")
                                .arg(GetPrgName())
                                .arg(recIndex)
                                .arg(f.name(), QString::fromUtf8(e.what()), holdsNumber(f.type) ? "0" : "empty");
        }
    }
}

void tEcrPrgCasio8500::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // Larger than the record on purpose: a zero run may go past the record's last byte, and the
    // spare bytes take the overshoot.
    QByteArray record(kBufferSize, '\0');
    try {
        // A failure here ends the block, since without a complete record there is no known start
        // for the next one. It is thrown again with the file name and record number, which
        // expandRecord does not know.
        expandRecord(buffer, offset, record);
    } catch (const CasioRangeError& e) {
        throw CasioRangeError(
            QStringLiteral("%1, record %2: %3").arg(GetPrgName()).arg(recIndex).arg(QString::fromStdString(e.what())),
            e.pos());
    }
    // A byte that is no packed decimal is read as the register reads it, and every field
    // reading it is named in the log; a failure while reading one field gives that field 0.
    const Casio8500FileSpec* spec = CasioSpec();
    const RecordLayout& layout = spec->file.layout;
    QByteArray received;   // the record as it came, when a byte of it is no packed decimal (text often)
    if (nonBcdByte(record, 0, layout.size) >= 0) {
        received = record.left(layout.size);
        // In other files, flags and bit fields are the raw bits of their bytes, and rewriting 1C
        // as 22 would change them.
        if (spec->allBcd)
            readAsTheRegister(record);
    }
    try {
        DecodeFields(layout, Casio8500Codec{}, record, 0, row);
    } catch (const std::exception&) {
        // Goes over the fields again from the start, so whatever the failed attempt left in the
        // row for a decoding field is replaced.
        decodeFieldByField(row, record, recIndex);
    }
    // Must follow the decoding, because the notes quote the values that ended up in the row.
    if (!received.isEmpty())
        noteOddBytes(row, received, recIndex);
    // The record carries no bytes for this column, so its position in the file is the key: the
    // third record gets 3. Positions count from 1, and an index of 0 or less leaves the column
    // alone.
    const int key = PlaceKeyColumn();
    if (key >= 0 && recIndex > 0)
        row[key] = recIndex;
}

// Adds one note for a packed field that touches a byte with a nibble above 9, naming the first
// such byte. It looks at `received`, the bytes as they came, because readAsTheRegister may already
// have replaced them in the decoded record: a one-byte number field can be noted as holding 1C and
// read as 22.
void tEcrPrgCasio8500::noteOddBytes(const RecordRow& row, const QByteArray& received, int recIndex)
{
    const bool allBcd = CasioSpec()->allBcd;
    const RecordLayout& layout = Spec()->layout;
    for (int i = 0; i < int(layout.fields.size()); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        // outside the packed files, flags and bits are the bytes' own bits, no digits
        const bool packed = allBcd ? f.codec != Codec::Text
                                   : f.codec == Codec::Number || f.codec == Codec::Signed || f.codec == Codec::Time ||
                                         f.codec == Codec::Custom;
        if (!f.decodes() || !packed)
            continue;
        // Looks just at the bytes the field takes its bits from, so an odd byte elsewhere in a
        // wider field is not blamed on it.
        const auto [first, width] = bytesRead(f);
        const int pos = nonBcdByte(received, first, width);
        if (pos < 0)
            continue;
        ReceiveNotes << QStringLiteral("%1, record %2, %3: byte %4 holds %5, which is no packed decimal; read as %6")
                            .arg(GetPrgName())
                            .arg(recIndex)
                            .arg(f.name())
                            .arg(pos)
                            .arg(QString::fromLatin1(received.mid(pos, 1).toHex().toUpper()), row.at(i).toString());
    }
}

void tEcrPrgCasio8500::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    // Records go out at their full size, without the FE runs that expandRecord may meet on the way
    // in.
    EncodeFields(Spec()->layout, Casio8500Codec{}, row, buffer, offset);
    offset += GetRecordSize();
}

void tEcrPrgCasio8500::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    // A record of size 0 would use no bytes, and the loop below would not move on.
    if (GetRecordSize() <= 0)
        throw CasioRangeError(QStringLiteral("%1 is not received from the register").arg(GetPrgName()), -1);
    // The counter runs on through the later blocks, because a record's number is its place in the
    // whole file, not in its block.
    if (BlockNo == 1)
        RecordCounter = 0;
    const int end = std::min<int>(BlockLength, int(block.size()));
    // Cutting the data at the received length keeps leftover buffer bytes from completing a record
    // that the block broke off.
    const QByteArray data = block.left(end);
    int offset = 0;
    while (offset < end) {
        RecordRow row = NewRow();
        DecodeRecord(row, data, offset, ++RecordCounter);
        AppendRow(dataSet, row);
    }
}

// Returns the reason for refusing the row, or an empty string when it may be kept and sent.
QString tEcrPrgCasio8500::CheckRow(const RecordRow& row) const
{
    // a fraction where the register keeps whole numbers (a code, a link, a count) or more
    // decimals than it keeps would go out rounded into another value: refused first
    if (QString finer = FinerThanRecord(row); !finer.isEmpty())
        return finer;
    return CheckCasioRow(row, Casio8500Codec{}, '\0');
}

std::optional<platform::NumberRule> tEcrPrgCasio8500::TypedNumberRule(const QString& column) const
{
    const FileSpec* spec = Spec();
    const int index = spec ? spec->layout.columnIndex(column) : -1;
    // A digit-run field takes its limits from its own digit count, so a two-digit run accepts 0 to
    // 99. Columns without such a range fall through to the base rule.
    if (index >= 0)
        if (const std::optional<casio::NumberRange> range = casio8500::DigitsRange(spec->layout.fields[size_t(index)]))
            return platform::numberRule(0, range->least, range->most);
    return tEcrPrgCasio::TypedNumberRule(column);
}

QString tEcrPrgCasio8500::CheckTableRow(const platform::Table& table) const
{
    // counting the rows asks the file, which leaves the cursor and the new row alone
    if (table.state() == platform::Table::State::Insert && const_cast<platform::Table&>(table).recordCount() >= kMaxRows)
        return QStringLiteral("%1 keeps %2 rows at most").arg(GetPrgName()).arg(kMaxRows);
    return CheckRow(ViewRow(table));
}

// Reads the whole table once and checks every row before anything is encoded. The rows are
// gathered in a local list and moved to m_sendRows after the last check, so a refusal leaves
// nothing there to send. EncodeBlock then works from that copy and does not read the table again.
void tEcrPrgCasio8500::checkBeforeSend(platform::Table& dataSet)
{
    m_sendRows.clear();
    m_nextSendRow = 0;
    const int count = dataSet.recordCount();
    if (count > kMaxRows)
        throw CasioRangeError(QStringLiteral("%1 holds %2 rows; the register takes at most %3").arg(GetPrgName()).arg(count).arg(kMaxRows), -1);
    std::vector<RecordRow> rows;
    rows.reserve(size_t(count));
    for (bool more = dataSet.first(); more; more = dataSet.next()) {
        const int place = int(rows.size()) + 1;
        rows.push_back(ReadRow(dataSet));
        const RecordRow& row = rows.back();
        const QString fault = CheckRow(row);
        if (!fault.isEmpty())
            throw CasioRangeError(QStringLiteral("%1, row %2: %3").arg(GetPrgName()).arg(place).arg(fault), -1);
        if (const QString misplaced = CheckPlace(row, place); !misplaced.isEmpty())
            throw CasioRangeError(QStringLiteral("%1, row %2: %3").arg(GetPrgName()).arg(place).arg(misplaced), -1);
    }
    m_sendRows = std::move(rows);
}

// The record holds no number of its own, so the register would file it by position. With keys 1,
// 2, 4 the third row is refused, since 4 would land in place 3. Files without a place key pass.
QString tEcrPrgCasio8500::CheckPlace(const RecordRow& row, int place) const
{
    const int key = PlaceKeyColumn();
    if (key < 0 || row.at(key).toDouble() == place)
        return {};
    return QStringLiteral("%1 %2 would go to the register's place %3; it numbers its records 1, 2, 3 ... without gaps")
        .arg(row.layout()->fields[size_t(key)].name(), row.at(key).toString())
        .arg(place);
}

// Fills one block per call. `blockNo` 0 starts a send and goes up by one with each block filled; a
// returned `length` of 0 tells the caller there is nothing more to send.
void tEcrPrgCasio8500::EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length)
{
    if (CasioSpec() && !CasioSpec()->sends)
        throw CasioRangeError(QStringLiteral("%1 is not sent to the register").arg(GetPrgName()), -1);
    int header = 0;
    if (blockNo == 0) {
        // Every row is checked (and read once) before the first byte: a send stops whole.
        checkBeforeSend(dataSet);
        RecordCounter = int(m_sendRows.size());
        if (m_sendRows.empty()) {   // an empty table sends nothing, not even its header
            length = 0;
            return;
        }
        const QByteArray head = GetFileHeader() + GetFileDescriptor();
        header = int(head.size());
        block.replace(0, header, head);
        // The record count replaces the last two bytes of the descriptor, high byte first: 300
        // records go out as 01 2C. A descriptor must therefore end in two bytes kept for the
        // count.
        writeBigEndian(block, header - 2, 2, quint64(RecordCounter));
    }
    const int size = GetRecordSize();
    // The header shares the first block with the records and lowers the number that fit; in later
    // blocks `header` is 0.
    const int limit = (kBlockBytes - header) / size;
    int offset = header;
    int n = 0;
    for (; n < limit && m_nextSendRow < m_sendRows.size(); ++n)
        EncodeRecord(block, m_sendRows[m_nextSendRow++], offset, n);
    // The rows ran out in an earlier call. A table whose last row just fills a block also ends
    // here, one call later, and the kept rows are released.
    if (n == 0) {
        m_sendRows.clear();
        length = 0;
        return;
    }
    // `offset` began behind the header, so the length of the first block includes it.
    length = offset;
    ++blockNo;
}

// The default for files that keep no allocations. RecordCasio8500Allocation calls this method
// through the base class, so the allocation file has to override it.
void tEcrPrgCasio8500::UpdateAllocation(int, int, const QString&)
{
    throw std::logic_error("only the allocation file keeps allocations");
}

QVariant casio8500::readDigits(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    // A digit is four bits, so `bits` / 4 is the digit count, and `bit` says how far the run ends
    // above the field's low end. In bytes 01 23, bit 4 with 8 bits reads the digits 1 and 2 as 12.
    return readBcdDigits(buffer, pos, f.width, f.bit, f.bits / 4);
}

// Recognises a digit-run field by its write function and gives the range its digits allow: 8 bits
// are two digits, 0 to 99, and 12 bits are three, 0 to 999. Other fields give no value, which
// sends TypedNumberRule to the base rule.
std::optional<casio::NumberRange> casio8500::DigitsRange(const FieldSpec& f)
{
    if (f.codec != Codec::Custom || f.write != writeDigits)
        return std::nullopt;
    qint64 most = 0;
    for (int d = 0; d < f.bits / 4; ++d)
        most = most * 10 + 9;
    return casio::NumberRange{0, most};
}

void casio8500::writeDigits(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    // The range exists for a field whose write function is this one; calling it with another field
    // would dereference an empty optional.
    const casio::NumberRange range = *DigitsRange(f);
    // a fraction is refused, never rounded into another digit
    if (value.typeId() == QMetaType::Double && value.toDouble() != std::trunc(value.toDouble()))
        throw CasioRangeError(QStringLiteral("the field takes whole numbers %1 to %2").arg(range.least).arg(range.most), pos);
    const qint64 v = value.toLongLong();
    if (v < range.least || v > range.most)
        throw CasioRangeError(QStringLiteral("the field takes %1 to %2").arg(range.least).arg(range.most), pos);
    writeBcdDigits(buffer, pos, f.width, f.bit, f.bits / 4, v);
}

void RecordCasio8500Allocation(const tEcrPrgCasio8500& received, int recordCount)
{
    std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(QStringLiteral("tEcrPrgCasio8500Allocations"));
    // The cast gives null both for a missing object and for one of another class, so a single test
    // covers the two.
    auto* allocations = dynamic_cast<tEcrPrgCasio8500*>(prg.get());
    if (!allocations)
        throw std::logic_error("the Casio 8500 allocation file is not registered");
    allocations->SetMachine(received.Machine());
    allocations->UpdateAllocation(received.GetPrgNumber(), recordCount, received.GetPrgName());
}

quint64 tEcrRptCasio8500::ReadBinary(const QByteArray& buffer, int pos, int width)
{
    return casio::readBigEndian(buffer, pos, width);
}

// Reads a report number whose sign, if it has one, is a separate first byte: F0 12 34 gives -1234,
// and a first byte other than F0 means positive. This differs from readSignedBcd, where the sign
// is the last nibble.
qint64 tEcrRptCasio8500::ReadNumberField(const QByteArray& data, int pos, int width, bool isSigned)
{
    if (pos < 0 || width < 1 || pos + width > data.size())
        throw CasioRangeError(QStringLiteral("A field of %1 bytes at %2 lies outside its record").arg(width).arg(pos), pos);
    const bool negative = isSigned && quint8(data[pos]) == 0xF0;
    const int first = isSigned ? pos + 1 : pos;
    const int digits = pos + width - first;
    // A signed field one byte wide has room for the sign alone and counts as 0.
    if (digits == 0)
        return 0;
    // Stricter than program records: a nibble above 9 stops the decoding here, where readBcd would
    // take 1C as 22.
    if (const int odd = nonBcdByte(data, first, digits); odd >= 0)
        throw CasioRangeError(QStringLiteral("byte %1 holds %2, which is no packed decimal")
                                  .arg(odd)
                                  .arg(QString::fromLatin1(data.mid(odd, 1).toHex().toUpper())),
                              odd);
    const qint64 value = readBcd(data, first, digits);
    return negative ? -value : value;
}

// The base class creates the poll row first; this then edits it, so the order of the two matters.
// The notes are emptied at the start because DescriptionsOf may add to them later in the same
// poll.
void tEcrRptCasio8500::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                        int machineNumber, int familyValue)
{
    PollNotes.clear();
    tEcrRptCasio::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
    const bool reset = GetOption(ReportOption::Mode) != 0;
    platform::Table& poll = AllPollsRow();
    const QDateTime now = QDateTime::currentDateTime();
    poll.edit();
    poll.setValue(AllPollsColumns::PollDate.name(), now);
    poll.setValue(AllPollsColumns::EcrDate.name(), now);
    poll.setValue(AllPollsColumns::PollType.name(), reset ? "Z" : "X");
    // The option counts from 0, the column from 1.
    poll.setValue(AllPollsColumns::PollArea.name(), GetOption(ReportOption::AreaToPoll) + 1);
    poll.setValue(AllPollsColumns::ZCounter.name(), 0);
    poll.post();
    if (reset)
        PollNotes << QStringLiteral("%1: the register's report request carries no reset; its totals were read, not "
                                    "cleared")
                         .arg(GetReportName());
}

void tEcrRptCasio8500::ProcessBlock(platform::Table&, const QByteArray& block)
{
    // The first block drops whatever an earlier report that never reached EndDecode left behind.
    if (BlockCount == 1)
        m_stream.clear();
    // Blocks are joined before decoding, so a record or a zero run may cross from one block into
    // the next.
    m_stream += block.left(BlockLength);
}

void tEcrRptCasio8500::EndDecode(platform::Table& table)
{
    RecordCounter = 0;
    // Taking the stream out empties the member at once, even if the decoding below throws.
    const QByteArray stream = std::exchange(m_stream, {});
    try {
        DecodeStream(table, stream);
    } catch (const CasioRangeError& e) {
        // RecordCounter holds the number of the record being read, set by NextRecord, so the
        // message can name the place of the failure.
        throw CasioRangeError(QStringLiteral("%1, record %2: %3")
                                  .arg(GetReportName())
                                  .arg(RecordCounter)
                                  .arg(QString::fromUtf8(e.what())),
                              e.pos());
    }
}

QByteArray tEcrRptCasio8500::NextRecord(const QByteArray& stream, int& offset, int size, int index)
{
    // Set before expanding, so that an error in this record is reported under its own number.
    // DecodeStream's loop also depends on it to advance.
    RecordCounter = index;
    QByteArray record(kBufferSize, '\0');
    try {
        decodeRunLength(stream, int(stream.size()), record, offset, size);
    } catch (const CasioRangeError&) {
        throw CasioRangeError(QStringLiteral("the report ends inside it (%1 bytes came, %2 records announced)")
                                  .arg(stream.size())
                                  .arg(RecordCount),
                              offset);
    }
    return record;
}

QHash<qint64, QString> tEcrRptCasio8500::DescriptionsOf(std::unique_ptr<tEcrPrg> prg)
{
    QHash<qint64, QString> names;
    if (!prg)
        return names;
    // The key column must be fetched before `prg` is moved into OpenPrgTable; afterwards the
    // pointer is empty.
    const IndexDefs indexes = prg->GetIndexDefs();
    const QString key = indexes.empty() ? QString() : indexes.front().fields.value(0);
    try {
        const std::unique_ptr<platform::Table> table = OpenPrgTable(std::move(prg));
        if (!table->isOpen())
            table->open();
        for (bool more = table->first(); more; more = table->next())
            names.insert(table->value(key).toLongLong(), table->value(QStringLiteral("Description")).toString());
    } catch (const std::exception& e) {
        // Missing descriptions do not stop the report: the failure becomes a note, and numbers
        // without a name show as "Undefined".
        PollNotes << QStringLiteral("%1: the descriptions could not be read (%2); every line is \"Undefined\"")
                         .arg(GetReportName(), QString::fromUtf8(e.what()));
    }
    return names;
}

void tEcrRptCasio8500::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    // There is no field-by-field fallback as for program records; an exception here ends the
    // report.
    DecodeFields(*row.layout(), Casio8500Codec{}, data, offset, row);
    offset += row.layout()->size;
}

void tEcrRptCasio8500::DecodeStream(platform::Table& table, const QByteArray& stream)
{
    const ReportSpec* spec = Spec();
    if (!spec)
        return;
    // The second column of the report's first index receives the record's position, which is also
    // the key for looking up the description.
    const QString numberColumn = ColumnList(spec->layout.indexes.front().fields).value(1);
    const QHash<qint64, QString> names = DescriptionsOf(CreateProgramObject());
    const bool described = spec->layout.columnIndex(u"Description") >= 0;
    int offset = 0;
    // Reads as many records as were announced; bytes left in the stream after them are not looked
    // at.
    while (RecordCounter < RecordCount) {
        const int index = RecordCounter + 1;
        const QByteArray record = NextRecord(stream, offset, GetRecordSize(), index);
        RecordRow row = NewRow();
        // `offset` walks through the compressed stream, while `at` starts at 0 because NextRecord
        // returns the expanded record at the start of its own buffer.
        int at = 0;
        DecodeRecord(row, record, at, index);
        row.setValue(numberColumn, index);
        if (described)
            row.setValue(QStringLiteral("Description"), names.value(index, QStringLiteral("Undefined")));
        AppendRow(table, row);
    }
}

QVariant casio8500::readReportNumber(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    // For these fields, `invert` says that a sign byte comes first.
    const qint64 raw = tEcrRptCasio8500::ReadNumberField(buffer, pos, f.width, f.invert);
    // An Integer column drops the decimals by rounding to a whole number, with halves going to the
    // even neighbour in the default rounding mode: with two decimals, raw 1250 is 12.5 and gives
    // 12, while 1350 gives 14.
    if (f.type == FieldType::Integer)
        return qint64(std::nearbyint(double(raw) / std::pow(10.0, f.decimals)));
    return f.decimals ? recordcodec::scaledValue(raw, f) : QVariant(double(raw));
}

// Packed BCD without a sign; binary for Hex.
std::optional<std::pair<qint64, qint64>> tEcrPrgCasio8500::RawNumberRange(const FieldSpec& f) const
{
    // Capped at 7 bytes, or 56 bits, which keeps the largest value well inside a signed 64-bit
    // number even for a wider field.
    if (f.codec == Codec::Hex)
        return BitsRange(8 * std::min(f.width, 7));
    const casio::NumberRange range = casio::bcdRange(f.width);
    return std::pair{range.least, range.most};
}
