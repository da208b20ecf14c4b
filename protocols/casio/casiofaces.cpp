#include "protocols/casio/casiofaces.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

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
    writeBits(b, pos, startBit, bitCount, int(value));
}
bool tEcrPrgCasio::GetBit(const QByteArray& b, int pos, int bit) const { return getBit(b, pos, bit); }
void tEcrPrgCasio::SetBit(QByteArray& b, int pos, int bit, bool value) const { setBit(b, pos, bit, value); }
QString tEcrPrgCasio::ReadText(const QByteArray& b, int pos, int width) const { return readText(b, pos, width); }
void tEcrPrgCasio::WriteText(QByteArray& b, int pos, int width, const QString& text) const
{
    writeText(b, pos, width, text);
}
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
    return QByteArray(kCommonHeader, sizeof kCommonHeader);
}

int tEcrPrgCasio8500::GetHeaderSize() const
{
    const Casio8500FileSpec* spec = CasioSpec();
    return spec ? spec->headerSize : 61;
}

int tEcrPrgCasio8500::GetRecordsPerBlock() const
{
    const int size = GetRecordSize();
    return size > 0 ? kBlockBytes / size : 1;
}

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
        return !f.inRecord() && f.type == FieldType::Integer ? c : -1;
    }
    return -1;
}

QString tEcrPrgCasio8500::ColumnAt(int pos) const
{
    const FileSpec* spec = Spec();
    if (spec)
        for (const FieldSpec& f : spec->layout.fields)
            if (f.column && f.inRecord() && pos >= f.offset && pos < f.offset + f.width)
                return f.name();
    return QStringLiteral("byte %1").arg(pos);
}

void tEcrPrgCasio8500::expandRecord(const QByteArray& block, int& offset, QByteArray& record) const
{
    const int size = GetRecordSize();
    if (CasioSpec() && !CasioSpec()->runLength) {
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

void tEcrPrgCasio8500::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int start = offset;
    QByteArray record(kBufferSize, '\0');
    try {
        expandRecord(buffer, offset, record);
        const Casio8500FileSpec* spec = CasioSpec();
        if (spec && spec->allBcd)
            for (const FieldSpec& f : spec->file.layout.fields)
                if (f.inRecord() && f.codec != Codec::Text)
                    readBcd(record, f.offset, f.width);   // a nibble above 9 is no register's value
        DecodeFields(Spec()->layout, Casio8500Codec{}, record, 0, row);
    } catch (const CasioRangeError& e) {
        const QString where = e.pos() == start || offset == start ? QString() : QStringLiteral(" (%1)").arg(ColumnAt(e.pos()));
        throw CasioRangeError(QStringLiteral("%1, record %2%3: %4")
                                  .arg(GetPrgName())
                                  .arg(recIndex)
                                  .arg(where, QString::fromStdString(e.what())),
                              e.pos());
    }
    const int key = PlaceKeyColumn();
    if (key >= 0 && recIndex > 0)
        row[key] = recIndex;
}

void tEcrPrgCasio8500::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int)
{
    EncodeFields(Spec()->layout, Casio8500Codec{}, row, buffer, offset);
    offset += GetRecordSize();
}

void tEcrPrgCasio8500::DecodeBlock(platform::Table& dataSet, const QByteArray& block)
{
    if (GetRecordSize() <= 0)
        throw CasioRangeError(QStringLiteral("%1 is not received from the register").arg(GetPrgName()), -1);
    if (BlockNo == 1)
        RecordCounter = 0;
    const int end = std::min<int>(BlockLength, int(block.size()));
    const QByteArray data = block.left(end);
    int offset = 0;
    while (offset < end) {
        RecordRow row = NewRow();
        DecodeRecord(row, data, offset, ++RecordCounter);
        AppendRow(dataSet, row);
    }
}

QString tEcrPrgCasio8500::CheckRow(const RecordRow& row) const
{
    const RecordLayout& layout = *row.layout();
    QByteArray scratch(layout.size, '\0');
    bool bitsFit = true;
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        const qint64 v = row.at(i).toLongLong();
        bitsFit = bitsFit && (f.codec != Codec::Bits || (v >= 0 && v < (qint64(1) << f.bits)));
    }
    if (bitsFit) {
        try {   // most rows fit: one pass; a row that does not is gone through field by field
            EncodeFields(layout, Casio8500Codec{}, row, scratch, 0);
            return {};
        } catch (const std::exception&) {
        }
    }
    for (int i = 0; i < row.size(); ++i) {
        const FieldSpec& f = layout.fields[size_t(i)];
        if (!f.encodes() || !f.column)
            continue;
        const QVariant& v = row.at(i);
        if (f.codec == Codec::Bits && (v.toLongLong() < 0 || v.toLongLong() >= (qint64(1) << f.bits)))
            return QStringLiteral("%1 %2 is more than the register keeps (at most %3)")
                .arg(f.name(), v.toString())
                .arg((qint64(1) << f.bits) - 1);
        const RecordLayout one{std::span<const FieldSpec>(&f, 1), {}, layout.size};
        RecordRow single(one);
        single[0] = v;
        try {
            EncodeFields(one, Casio8500Codec{}, single, scratch, 0);
        } catch (const std::exception& e) {
            return QStringLiteral("%1 %2 cannot go to the register: %3").arg(f.name(), v.toString(), QString::fromStdString(e.what()));
        }
    }
    return {};
}

QString tEcrPrgCasio8500::CheckTableRow(const platform::Table& table) const
{
    // counting the rows asks the file, which leaves the cursor and the new row alone
    if (table.state() == platform::Table::State::Insert && const_cast<platform::Table&>(table).recordCount() >= kMaxRows)
        return QStringLiteral("%1 keeps %2 rows at most").arg(GetPrgName()).arg(kMaxRows);
    return CheckRow(ViewRow(table));
}

void tEcrPrgCasio8500::checkBeforeSend(platform::Table& dataSet)
{
    m_sendRows.clear();
    m_nextSendRow = 0;
    const int count = dataSet.recordCount();
    if (count > kMaxRows)
        throw CasioRangeError(QStringLiteral("%1 holds %2 rows; the register takes at most %3").arg(GetPrgName()).arg(count).arg(kMaxRows), -1);
    const int key = PlaceKeyColumn();
    std::vector<RecordRow> rows;
    rows.reserve(size_t(count));
    for (bool more = dataSet.first(); more; more = dataSet.next()) {
        const int place = int(rows.size()) + 1;
        rows.push_back(ReadRow(dataSet));
        const RecordRow& row = rows.back();
        const QString fault = CheckRow(row);
        if (!fault.isEmpty())
            throw CasioRangeError(QStringLiteral("%1, row %2: %3").arg(GetPrgName()).arg(place).arg(fault), -1);
        if (key >= 0 && row.at(key).toInt() != place)
            throw CasioRangeError(QStringLiteral("%1, row %2: %3 %4 would go to the register's place %2; it numbers its "
                                                 "records 1, 2, 3 ... without gaps")
                                      .arg(GetPrgName())
                                      .arg(place)
                                      .arg(row.layout()->fields[size_t(key)].name(), row.at(key).toString()),
                                  -1);
    }
    m_sendRows = std::move(rows);
}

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
        writeBigEndian(block, header - 2, 2, quint64(RecordCounter));
    }
    const int size = GetRecordSize();
    const int limit = (kBlockBytes - header) / size;
    int offset = header;
    int n = 0;
    for (; n < limit && m_nextSendRow < m_sendRows.size(); ++n)
        EncodeRecord(block, m_sendRows[m_nextSendRow++], offset, n);
    if (n == 0) {
        m_sendRows.clear();
        length = 0;
        return;
    }
    length = offset;
    ++blockNo;
}

void tEcrPrgCasio8500::UpdateAllocation(int, int, const QString&)
{
    throw std::logic_error("only the allocation file keeps allocations");
}

std::optional<int> tEcrPrgCasio8500::GetMaxCount(int)
{
    throw std::logic_error("only the allocation file keeps allocations");
}

QVariant casio8500::readDigits(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    return readBcdDigits(buffer, pos, f.width, f.bit, f.bits / 4);
}

void casio8500::writeDigits(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    writeBcdDigits(buffer, pos, f.width, f.bit, f.bits / 4, value.toLongLong());
}

void RecordCasio8500Allocation(const tEcrPrgCasio8500& received, int recordCount)
{
    std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(QStringLiteral("tEcrPrgCasio8500Allocations"));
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
