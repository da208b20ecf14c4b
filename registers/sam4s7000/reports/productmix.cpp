/*
 * Describes the tables of three reports and turns the records of their data blocks into rows.
 * ProcessBlock() hands a block to storeRecords(), and ParseRecord() fills the open row from one
 * record and moves the offset past it. A record with several periods posts its earlier rows
 * through nextRow() and leaves the last one open for the caller. The product mix and projection
 * reports share the period and group counts, which SetPMix() fixes or the first use reads from the
 * memory allocation, and which decide the record size.
 */
#include "registers/sam4s7000/reports/productmix.h"

#include "engine/ecrerrors.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/programming/memallocation.h"

namespace {

constexpr FieldSpec kProductMixFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("ProdMixNumber", FieldType::Integer),
    field::PcOnly("TimePeriod", FieldType::Integer),
    field::PcOnly("TimeDesc", FieldType::String, 25),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("Amount", FieldType::Currency),
    // wider than a group's 12-character name, so that the name given a group the "Product Mix
    // Group" file lacks ("Prod Mix Group" and its number) is stored whole
    field::PcOnly("ProdMixDesc", FieldType::String, 20),
};
// The key allows one row a group and period in a poll; TimeDesc and ProdMixDesc follow from the
// numbers and stay out of it.
constexpr IndexSpec kProductMixIndexes[] = {{"", "PollId;ProdMixNumber;TimePeriod", IndexOption::Primary}};
constexpr ReportSpec kProductMix{.className = "tEcrRptSam4s7000ProductMix",
                                 .reportName = "Product Mix Group",
                                 .layout = {kProductMixFields, kProductMixIndexes, 0},
                                 .keyFields = "ProdMixNumber;TimePeriod;TimeDesc;ProdMixDesc",
                                 .displayFields = "ProdMixNumber;TimePeriod;TimeDesc;Quantity;Amount;ProdMixDesc",
                                 .sumFields = "Amount;Quantity",
                                 .templateName = "Sam4s7000ProductMix.rtm",
                                 .fileNumber = 205,
                                 .options = tEcrRptSam4s7000ProductMix::kOptions};

constexpr FieldSpec kProjectionFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DayNumber", FieldType::Integer),
    field::PcOnly("ProdMixNumber", FieldType::Integer),
    field::PcOnly("TimePeriod", FieldType::Integer),
    field::PcOnly("Quantity", FieldType::Float),
};
// The day belongs to the key because the groups start again at 1 for each day.
constexpr IndexSpec kProjectionIndexes[] = {{"", "PollId;DayNumber;ProdMixNumber;TimePeriod", IndexOption::Primary}};
constexpr ReportSpec kProjection{.className = "tEcrRptSam4s7000ProductProj",
                                 .reportName = "Product Projection",
                                 .layout = {kProjectionFields, kProjectionIndexes, 0},
                                 // its own: the product mix template reads group names, times
                                 // and amounts its table does not hold
                                 .templateName = "Sam4s7000ProductProj.rtm",
                                 .fileNumber = 215,
                                 .options = tEcrRptSam4s7000::kOptions,
                                 .zeroSkipFields = "Quantity"};

constexpr FieldSpec kStationFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("NetQuantity", FieldType::Float),
    field::PcOnly("NetAmount", FieldType::Currency),
    field::PcOnly("GrossQuantity", FieldType::Float),
    field::PcOnly("GrossAmount", FieldType::Currency),
    field::PcOnly("CouponQuantity", FieldType::Float),
    field::PcOnly("CouponAmount", FieldType::Currency),
};
constexpr IndexSpec kStationIndexes[] = {{"", "PollId", IndexOption::Primary}};
// The station's one row prints whatever Zero Skip says: its table has no Amount or Quantity
// for the filter to read.
constexpr ReportSpec kStation{
    .className = "tEcrRptSam4s7000Station",
    .reportName = "Station Total",
    .layout = {kStationFields, kStationIndexes, 0},
    .displayFields = "NetQuantity;NetAmount;GrossAmount;GrossQuantity;CouponAmount;CouponQuantity",
    .sumFields = "NetQuantity;NetAmount;GrossAmount;GrossQuantity;CouponAmount;CouponQuantity",
    .templateName = "Sam4s7000Station.rtm",
    .fileNumber = 214,
    .options = tEcrRptSam4s7000Station::kOptions};

// Appends the next row of the same poll after posting the current one.
void nextRow(platform::Table& table, int pollId)
{
    // The filled row has to be posted before the next is appended. PollId is set again because it
    // is part of each row's key and ParseRecord() itself never sets it.
    table.post();
    table.append();
    table.setValue(QStringLiteral("PollId"), pollId);
}

}  // namespace

// Product mix base ---------------------------------------------------------------------------

void tEcrRptSam4s7000PMixBase::SetPMix(int periods, int groups)
{
    m_periods = periods;
    m_groups = groups;
    // Keeps readPMix() from replacing these counts with the allocation's, so SetPMix() also works
    // without a machine to read.
    m_read = true;
}

void tEcrRptSam4s7000PMixBase::readPMix() const
{
    // The const getters come through here, hence the mutable members. The flag is set last, so an
    // exception while reading leaves the counts to be read again.
    if (m_read)
        return;
    const MemAlloc alloc = MemAlloc::Read(Machine());
    m_periods = alloc.pmixTimePeriods;
    m_groups = alloc.pmixGroups;
    m_read = true;
}

int tEcrRptSam4s7000PMixBase::periods() const
{
    readPMix();
    return m_periods;
}

int tEcrRptSam4s7000PMixBase::groups() const
{
    readPMix();
    return m_groups;
}

int tEcrRptSam4s7000PMixBase::GetRecordSize() const
{
    // The base size is one counter and one total. With widths 4 and 6 that is 10 bytes, so four
    // periods make a record of 40.
    return tEcrRptSam4s7000::GetRecordSize() * periods();
}

int tEcrRptSam4s7000PMixBase::RecordsPerBlock() const
{
    // No periods give a size of 0, which would divide by zero below, and a record longer than a
    // block would give 0 records a block. At 10 bytes a period 130 periods just fill the 1300
    // bytes, while 131 make 1310 and throw.
    const int size = GetRecordSize();
    if (size <= 0 || size > kMaxRecordBytes)
        throw ERecMismatch(QStringLiteral("The memory allocation's %1 product mix time periods give no record a block can hold")
                               .arg(periods()));
    // Whole records only: 1300 / 40 gives 32, and the 20 bytes left over hold none.
    return kMaxRecordBytes / size;
}

void tEcrRptSam4s7000PMixBase::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // Names have to be in memory before ParseRecord() asks for them. This runs for every block,
    // but the product mix lookups read their tables only the first time.
    OpenLookupTables();
    storeRecords(table, block);
}

// Product Mix Group --------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000ProductMix::Spec() const
{
    return &kProductMix;
}

void tEcrRptSam4s7000ProductMix::OpenLookupTables()
{
    m_groups.read(Machine());
    m_periods.read(Machine());
}

void tEcrRptSam4s7000ProductMix::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    // Block 1 is the header, so the first data block is number 2 and adds nothing: its index 0 is
    // group 1. With 32 records a block, index 0 of block 3 gives 0 + 32 x 1 + 1 = 33.
    const int n = index + RecordsPerBlock() * (BlockCount - 2) + 1;
    const QString name = m_groups.text(n, QStringLiteral("Description"), QStringLiteral("Prod Mix Group%1").arg(n));
    for (int k = 1; k <= periods(); ++k) {
        // The first period goes into the row the caller has open; a new one is needed only from
        // the second on.
        if (k > 1)
            nextRow(table, PollId);
        table.setValue(QStringLiteral("ProdMixNumber"), n);
        table.setValue(QStringLiteral("ProdMixDesc"), name);
        table.setValue(QStringLiteral("TimePeriod"), k);
        table.setValue(QStringLiteral("TimeDesc"), TimeSpanText(m_periods, k, QStringLiteral(" - ")));
        // The counter 0000250C reads as 250 and is stored as 2.5; a last digit of D makes it
        // negative, so 0000100D gives -1.
        table.setValue(QStringLiteral("Quantity"), double(number(data, offset, CounterWidth())) / 100);
        table.setValue(QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
        // Count and amount lie in pairs, so with widths 4 and 6 period 2 begins 10 bytes after
        // period 1.
        offset += CounterWidth() + TotalWidth();
    }
}

// Product Projection -------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000ProductProj::Spec() const
{
    return &kProjection;
}

void tEcrRptSam4s7000ProductProj::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    // Kept because the counters are found from the record's start, not by moving the offset: with
    // 4-byte counters period 2 is at start + 4.
    const int start = offset;
    for (int k = 1; k <= periods(); ++k) {
        if (k > 1)
            nextRow(table, PollId);
        table.setValue(QStringLiteral("DayNumber"), m_day);
        table.setValue(QStringLiteral("ProdMixNumber"), m_group);
        table.setValue(QStringLiteral("TimePeriod"), k);
        table.setValue(QStringLiteral("Quantity"), double(number(data, start + (k - 1) * CounterWidth(), CounterWidth())) / 100);
    }
    // Moves past the whole record, not just the part read. Two periods at widths 4 and 6 read 8 of
    // 20 bytes; stopping there would put every later record out of step.
    offset = start + GetRecordSize();
    // The record carries no group or day number, so both are counted in members that run on from
    // block to block. With three groups the fourth record is group 1 of day 1.
    if (++m_group > groups()) {
        m_group = 1;
        ++m_day;
    }
}

// Station Total ------------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000Station::Spec() const
{
    return &kStation;
}

void tEcrRptSam4s7000Station::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    storeRecords(table, block);
}

void tEcrRptSam4s7000Station::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    // The order is that of the figures in the record, and each word begins two field names: "Net"
    // gives NetQuantity and NetAmount.
    for (const char* total : {"Net", "Gross", "Coupon"}) {
        const QString name = QLatin1String(total);
        // Counts are whole here, unlike in the other two reports: 0000040C is stored as 40, while
        // the amount 00000100000C becomes 1000.00.
        table.setValue(name + QStringLiteral("Quantity"), double(number(data, offset, CounterWidth())));
        table.setValue(name + QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
        offset += CounterWidth() + TotalWidth();
    }
}
