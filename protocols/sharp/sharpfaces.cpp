/*
 * Turns Sharp program files and report blocks into table rows and back, through a character codec
 * that both sides call by position and width. Program files use the default codec; reports use one
 * that leaves FF alone. A report poll first gets its record with the Z counter stamp, then its
 * blocks in order: block 1 fills the header values and leaves a row whose id is kept, and the
 * first record of block 2 is written into that row. Later records append rows of their own, all
 * under the same PollId. Settings looked up during a poll are kept until StartPollLookups drops
 * them.
 */
#include "protocols/sharp/sharpfaces.h"

#include "engine/enginecolumns.h"
#include "engine/folders.h"
#include "engine/machinecontext.h"
#include "engine/pollcontext.h"
#include "platform/table/table.h"
#include "platform/table/tableerror.h"

#include <QDateTime>

// Ignores the machine and gives a null pointer, so a caller must test the result before using it.
std::unique_ptr<platform::Table> SharpModelTables::OpenInlinePreset(const tMachineContext&)
{
    return nullptr;
}

tEcrPrgSharp::tEcrPrgSharp()
{
    BlockOverhead = 13;
    BlockDataSize = 1000;
}

qint64 tEcrPrgSharp::ReadNumber(const QByteArray& buffer, int pos, int width, bool isSigned) const
{
    return sharp::SharpCodec().readNumber(buffer, pos, width, isSigned);
}

void tEcrPrgSharp::WriteNumber(QByteArray& buffer, int pos, int width, qint64 value, bool isSigned) const
{
    sharp::SharpCodec().writeNumber(buffer, pos, width, value, isSigned);
}

qint64 tEcrPrgSharp::ReadHex(const QByteArray& buffer, int pos, int width) const
{
    return sharp::SharpCodec().readHex(buffer, pos, width);
}

void tEcrPrgSharp::WriteHex(QByteArray& buffer, int pos, int width, qint64 value) const
{
    sharp::SharpCodec().writeHex(buffer, pos, width, value);
}

qint64 tEcrPrgSharp::ReadBits(const QByteArray& buffer, int pos, int startBit, int bitCount) const
{
    // The fixed 2 is the width in characters: ReadBits, WriteBits, GetBit and SetBit all work
    // within the two characters at pos, and must agree on it for a value to read back as written.
    return sharp::SharpCodec().readBits(buffer, pos, 2, startBit, bitCount);
}

void tEcrPrgSharp::WriteBits(QByteArray& buffer, int pos, int startBit, int bitCount, qint64 value) const
{
    sharp::SharpCodec().writeBits(buffer, pos, 2, startBit, bitCount, value);
}

bool tEcrPrgSharp::GetBit(const QByteArray& buffer, int pos, int bit) const
{
    return sharp::SharpCodec().getBit(buffer, pos, 2, bit);
}

void tEcrPrgSharp::SetBit(QByteArray& buffer, int pos, int bit, bool value) const
{
    sharp::SharpCodec().setBit(buffer, pos, 2, bit, value);
}

QString tEcrPrgSharp::ReadText(const QByteArray& buffer, int pos, int width) const
{
    return sharp::SharpCodec().readText(buffer, pos, width);
}

void tEcrPrgSharp::WriteText(QByteArray& buffer, int pos, int width, const QString& text) const
{
    sharp::SharpCodec().writeText(buffer, pos, width, text);
}

void tEcrPrgSharp::InsertDefaultTable(platform::Table& table, int count,
                                      const std::function<void(RecordRow&, int)>& fill) const
{
    // A table with any row is left untouched, so a second call neither duplicates the defaults nor
    // overwrites data.
    if (table.recordCount() > 0)
        return;
    for (int n = 1; n <= count; ++n) {
        RecordRow row = NewRow();
        // Numeric columns start at 0 rather than empty; text, date and time columns stay as NewRow
        // left them. This comes before fill, which may then replace any of the zeros.
        for (const FieldSpec& f : row.layout()->fields)
            if (f.column && f.type != FieldType::String && f.type != FieldType::Date && f.type != FieldType::Time
                && f.type != FieldType::DateTime)
                row.setValue(f.name(), 0);
        if (fill)
            fill(row, n);
        AppendRow(table, row);
    }
}

// Tells whether another data block is due. The table's cursor carries the position between calls,
// so whoever builds the blocks must advance it. At the end length becomes 0; otherwise it is not
// touched.
bool tEcrPrgSharp::RowsLeftToSend(int blockNo, platform::Table& dataSet, int& length) const
{
    // The block just before the first data block rewinds the table: if data starts at block 2, the
    // call for block 1 does it. Without this a used table could stand at its end and send nothing.
    if (blockNo == GetFirstDataBlock() - 1)
        dataSet.first();
    if (!dataSet.eof())
        return true;
    length = 0;
    return false;
}

namespace {

// Reports keep FF as it is; only FD becomes "~".
const sharp::SharpCodec kReportCodec{.mapFF = false};
// One past the last of 48 two-digit width fields that start at 26: 26 + 96 = 122.
constexpr int kHeaderEnd = 26 + 2 * 48;

}  // namespace

qint64 tEcrRptSharp::ReadDecimal(const QByteArray& data, int pos, int width) const
{
    return kReportCodec.readNumber(data, pos, width, false);
}

qint64 tEcrRptSharp::ReadDecimal(const QByteArray& data, int pos, int width, bool isSigned) const
{
    return kReportCodec.readNumber(data, pos, width, isSigned);
}

qint64 tEcrRptSharp::ReadHex(const QByteArray& data, int pos, int digits) const
{
    return kReportCodec.readHex(data, pos, digits);
}

qint64 tEcrRptSharp::ReadBits(const QByteArray& data, int pos, int startBit, int bitCount) const
{
    return kReportCodec.readBits(data, pos, 2, startBit, bitCount);
}

bool tEcrRptSharp::TestBit(const QByteArray& data, int pos, int bit) const
{
    return kReportCodec.getBit(data, pos, 2, bit);
}

QString tEcrRptSharp::ReadText(const QByteArray& data, int pos, int width) const
{
    return kReportCodec.readText(data, pos, width);
}

qint64 tEcrRptSharp::NumberFromRawBytes(const QByteArray& data, int pos, int count, bool isSigned)
{
    return sharp::SharpCodec::readPackedNumber(data, pos, count, isSigned);
}

int tEcrRptSharp::RecordsPerBlock() const
{
    const int size = GetRecordSize();
    // Whole records only: 1000 characters at 48 a record give 20, and the remaining 40 are not
    // counted. The size test keeps a report without a record size from dividing by zero.
    return size > 0 ? BlockDataSize() / size : 0;
}

void tEcrRptSharp::ReadSharpHeader(const QByteArray& block)
{
    // A header shorter than its last width field reads zeros there, as the rest of the
    // register's block buffer would.
    const QByteArray header = block.size() >= kHeaderEnd ? block : block.leftJustified(kHeaderEnd, '0');
    const qint64 records = ReadHex(header, 12, 4);
    // Four hex digits reach 65535, but the count is kept in a qint16, where 0x8000 would turn
    // negative. The throw comes before any header member is assigned, so the earlier values
    // survive a refused header.
    if (records > 0x7FFF)
        throw sharp::SharpRangeError(
            QStringLiteral("The register's header of the %1 report announces %2, more than a report can hold")
                .arg(GetReportName())
                .arg(records),
            12);
    HeaderValue1 = qint16(ReadHex(header, 8, 2));
    HeaderValue2 = qint16(ReadHex(header, 10, 2));
    HeaderValue3 = qint16(records);
    HeaderValue4 = qint16(ReadHex(header, 22, 2));
    HeaderValue5 = qint16(ReadHex(header, 24, 2));
    // Each width is stored doubled: the digits "0A" at 26 give a first width of 20.
    for (int i = 0; i < 48; ++i)
        HeaderFieldWidths[size_t(i)] = qint16(2 * ReadHex(header, 26 + 2 * i, 2));
}

void tEcrRptSharp::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // The first block holds no records. Its row is posted at once with the PollId, so a report
    // without data still leaves one row, and its id is kept for StoreReportRow.
    if (BlockCount == 1) {
        ReadSharpHeader(block);
        table.append();
        table.setValue(QStringLiteral("PollId"), PollId);
        m_headerRow = table.post();
        return;
    }
    // A slash as third character marks a repeated header: it replaces the header values but adds
    // no row and must not be decoded as records.
    if (block.size() > 2 && block.at(2) == '/') {
        ReadSharpHeader(block);
        return;
    }
    const int size = GetRecordSize();
    const int count = GetRecordCount(BlockLength - BlockOverhead(), size, RecordsPerBlock());
    // Each offset is computed afresh from the index: with records of 40 and a RecordStart of 0
    // they lie at 10, 50 and 90. Only the first record of block 2 goes into the header row, so
    // three records make three rows, not four.
    for (int i = 0; i < count; ++i)
        StoreRecord(table, block, size * i + 10 + RecordStart(), i, BlockCount == 2 && i == 0);
}

void tEcrRptSharp::StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool intoHeaderRow)
{
    // The offset is this method's own copy, so DecodeRecord moving it on does not shift the next
    // record.
    RecordRow row = NewRow();
    DecodeRecord(row, block, offset, index);
    StoreReportRow(table, row, intoHeaderRow);
}

void tEcrRptSharp::StoreReportRow(platform::Table& table, const RecordRow& row, bool intoHeaderRow)
{
    // If the header row was never made or can no longer be found, the record is appended instead
    // of lost.
    if (intoHeaderRow && m_headerRow >= 0 && table.gotoRowId(m_headerRow))
        table.edit();
    else
        table.append();
    table.setValue(QStringLiteral("PollId"), PollId);
    StoreRow(table, row);
    table.post();
}

void tEcrRptSharp::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int)
{
    DecodeFields(*row.layout(), kReportCodec, data, offset, row);
    // Leaves offset just past the fields of the layout, so a caller or an extended decoder can
    // read on from there.
    offset += row.layout()->size;
}

const tEcrRptSharp::ZCounterRule* tEcrRptSharp::ZCounterRuleFor(std::span<const ZCounterRule> rules,
                                                               const QString& reportName, int area)
{
    for (const ZCounterRule& rule : rules)
        if (rule.area == area && reportName == QLatin1String(rule.reportName))
            return &rule;
    return nullptr;
}

std::optional<qint64> tEcrRptSharp::ZCounterFor(std::span<const ZCounterRule> rules, const QString& reportName, int mode,
                                                int area, const std::function<qint64(const QString&)>& counter)
{
    // Only mode 1 looks for a rule; in other modes, or without a rule for this report and area,
    // the counter is not read at all. With a stored counter of 41 and a step of 1 the result is
    // 42.
    const ZCounterRule* rule = mode == 1 ? ZCounterRuleFor(rules, reportName, area) : nullptr;
    if (!rule)
        return std::nullopt;
    return counter(QLatin1String(rule->field)) + rule->step;
}

qint64 tEcrRptSharp::ZCounterValue(const QString& field)
{
    std::unique_ptr<tEcrPrg> prg = CreateZCounterObject();
    // An unknown counter file throws, which stops the poll, while a known but empty table counts
    // as 0.
    if (!prg)
        throw std::runtime_error("The current Z counters of this register are not known");
    const std::unique_ptr<platform::Table> counters = OpenPrgTable(std::move(prg));
    return counters->first() ? counters->value(field).toLongLong() : 0;
}

void tEcrRptSharp::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                    int machineNumber, int familyValue)
{
    PollNotes.clear();
    ZCounterMustAdvance = false;
    // The counters are read first: a table that cannot be opened fails the poll. 0 where no
    // counter applies; empty where one does but the counters are not this session's.
    QVariant stamp = 0;
    const auto counter = [this](const QString& field) { return ZCounterValue(field); };
    if (const std::optional<qint64> reached = ZCounterFor(ZCounterRules(), GetReportName(), GetOption(ReportOption::Mode),
                                                          GetOption(ReportOption::AreaToPoll), counter)) {
        // An empty reason means the saved counters belong to this session. Otherwise the value
        // just read is discarded, the stamp stays empty, the counter is not required to advance,
        // and a note says why.
        const QString why = SaveAheadFault(ModelPrgClass("CurrentZ"));
        stamp = why.isEmpty() ? QVariant(*reached) : QVariant();
        ZCounterMustAdvance = why.isEmpty();
        if (!why.isEmpty())
            PollNotes << QStringLiteral("Z counter of %1 left empty: %2").arg(GetReportName(), why);
    }

    // The base class creates the poll row first, as the stamp is written to it afterwards. The
    // area option counts from 0 and is stored from 1.
    tEcrRpt::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, familyValue);
    StampPollRow(GetOption(PollTypeOption()) == 0 ? QStringLiteral("X") : QStringLiteral("Z"),
                 GetOption(ReportOption::AreaToPoll) + 1, stamp);
}

bool tEcrRptSharp::CountsFractions()
{
    // Looked up once and then remembered, including a false result from a missing table or one
    // without rows. StartPollLookups clears it, so a changed setting takes effect at the next
    // poll.
    if (!m_fractional) {
        const std::unique_ptr<platform::Table> srv = OpenSrvParameters();
        m_fractional = srv && srv->first() && srv->value(QStringLiteral("FractionalQuantity")).toBool();
    }
    return *m_fractional;
}

std::unique_ptr<platform::Table> tEcrRptSharp::OpenSrvParameters() const
{
    return nullptr;
}

void tEcrRptSharp::StartPollLookups()
{
    CloseLookupTables();
    m_fractional.reset();
}

QString tEcrRptSharp::SaveAheadFault(const QString& prgClass) const
{
    // Without a callback the answer is a fault, not an empty string, so counters nobody vouches
    // for are never stamped.
    return SavesAheadFault ? SavesAheadFault(prgClass) : QStringLiteral("no save of %1 ran ahead of it").arg(prgClass);
}

std::unique_ptr<platform::Table> tEcrRptSharp::OpenLookupTable(const QString& prgName, const QString& className) const
{
    // A copy, so that forbidding new rows here does not reach the context the report itself keeps.
    tMachineContext machine = Machine();
    machine.MayAddPrgRow = false;   // a report only looks
    return machine.IsSet() ? machine.OpenExistingPrgTable(prgName, className) : nullptr;
}

QString tEcrRptSharp::RequestFault() const
{
    // GetRequestParam is called only for the exceptions it may throw; its result is dropped. The
    // message becomes the fault text, and an empty string means the request can be built.
    try {
        (void)GetRequestParam();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

