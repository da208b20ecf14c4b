/*
 * Turns the register's polled PLU records into rows of three report tables: sales by PLU and
 * level, the same sales with the PLU's group, and stock counts. The flags byte and the counter and
 * total widths must be set before a record is sized or read, because both the record size and the
 * parsing are worked out from them and have to agree to the byte. The group report reuses the
 * sales parsing whole and differs by its layout, its linked file and a hook that fills the group.
 * The stock report shares just the code and description reading, and prepares the PLU file lookup
 * per block where the sales reports do so per record.
 */
#include "registers/sam4s7000/reports/plu.h"

#include "engine/pollcontext.h"

#include "platform/table/table.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/plu.h"

namespace {

// PLUCode is a Float: seven BCD bytes reach 99,999,999,999,999, which a double still holds
// exactly.
constexpr FieldSpec kPluRptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Promo", FieldType::Float),
    field::PcOnly("Waste", FieldType::Float),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// A PLU may appear once per level in a poll. PollId leads the key, so a row posted without it
// would not belong to its poll.
constexpr IndexSpec kPluRptIndexes[] = {{"", "PollId;PLUCode;Level", IndexOption::Primary}};
constexpr ReportSpec kPluRpt{.className = "tEcrRptSam4s7000PLU",
                             .reportName = "PLU",
                             .layout = {kPluRptFields, kPluRptIndexes, 0},
                             .keyFields = "PLUCode;Level;Description",
                             .displayFields = "PLUCode;Level;Description;Promo;Waste;Amount;Quantity",
                             .sumFields = "Promo;Waste;Amount;Quantity",
                             .templateName = "Sam4s7000PLU.rtm",
                             .fileNumber = 194,
                             .options = tEcrRptSam4s7000::kOptions,
                             .zeroSkipFields = "Amount;Quantity;Waste;Promo"};

constexpr FieldSpec kPluByGroupFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("Promo", FieldType::Float),
    field::PcOnly("Waste", FieldType::Float),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// Number stands before PLUCode, so rows read in key order come group by group, and a PLU of group
// 0 comes ahead of the others. It also means the group must be set before a row is posted.
constexpr IndexSpec kPluByGroupIndexes[] = {{"", "PollId;Number;PLUCode;Level", IndexOption::Primary}};
constexpr ReportSpec kPluByGroup{.className = "tEcrRptSam4s7000PLUByGroup",
                                 .reportName = "PLU by Group",
                                 .layout = {kPluByGroupFields, kPluByGroupIndexes, 0},
                                 .keyFields = "Number;PLUCode;Level;Description",
                                 .displayFields = "Number;PLUCode;Level;Description;Promo;Waste;Amount;Quantity",
                                 .sumFields = "Promo;Waste;Amount;Quantity",
                                 .templateName = "Sam4s7000PLUByGroup.rtm",
                                 .fileNumber = 194,
                                 .options = tEcrRptSam4s7000::kOptions,
                                 .zeroSkipFields = "Amount;Quantity;Promo;Waste"};

constexpr FieldSpec kPluStockFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("StockCount", FieldType::Float),
};
// There is no Level in this key: a second record for the same PLU in one poll breaks it.
constexpr IndexSpec kPluStockIndexes[] = {{"", "PollId;PLUCode", IndexOption::Primary}};
constexpr ReportSpec kPluStock{.className = "tEcrRptSam4s7000PLUStock",
                               .reportName = "PLU Stock",
                               .layout = {kPluStockFields, kPluStockIndexes, 0},
                               .keyFields = "PLUCode;Description",
                               .displayFields = "PLUCode;Description;StockCount",
                               .sumFields = "StockCount",
                               .templateName = "Sam4s7000PLUStock.rtm",
                               .fileNumber = 211,
                               .options = tEcrRptSam4s7000::kOptions,
                               .zeroSkipFields = "StockCount"};

// One name serves two tables: it is the column read from the PLU file and the column written to
// the report.
const QString kPluDescription = QStringLiteral("Description");
const QString kPluUndefined = QStringLiteral("Undefined");

}  // namespace

// PLU --------------------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000PLU::Spec() const
{
    return &kPluRpt;
}

// The base class gives the size of one count and amount pair. With flags 0x31, counters of 4 and
// totals of 6 the record is 7 + 0 + 2 * 4 + 3 * 10 = 45 bytes. ParseRecord must move its offset by
// exactly this much, so change the two together.
int tEcrRptSam4s7000PLU::GetRecordSize() const
{
    const int pair = tEcrRptSam4s7000::GetRecordSize();
    return kCodeBytes + DescriptionBytes() + 2 * CounterWidth() + Levels() * pair;
}

void tEcrRptSam4s7000PLU::OpenLookupTables()
{
    m_plus.read(Machine());
}

std::unique_ptr<tEcrPrg> tEcrRptSam4s7000PLU::CreateProgramObject() const
{
    return std::make_unique<tEcrPrgSam4s7000PLU>();
}

// The machine's table linked on `fields`, or none to link (the template's linked items then
// print empty) when the machine keeps no such file.
std::optional<tEcrRpt::PrintLookup> tEcrRptSam4s7000PLU::linkedTable(const PollContext& poll, const QString& field) const
{
    return ProgramTableOfPoll(poll, {field});
}

std::optional<tEcrRpt::PrintLookup> tEcrRptSam4s7000PLU::GetPrintLookup(const PollContext& poll) const
{
    if (!poll.consolidated())
        return std::nullopt;
    return linkedTable(poll, QStringLiteral("PLUCode"));
}

// When the record carries no description, nothing is consumed and the name comes from the PLU
// file. When it does, the offset moves 16 bytes even if the text is blank, and a blank text gives
// "Undefined" without trying the PLU file.
QString tEcrRptSam4s7000PLU::readDescription(const QByteArray& data, qint64 code, int& offset) const
{
    if (DescriptionBytes() == 0)
        return m_plus.text(code, kPluDescription, kPluUndefined);
    const QString text = sam4s::readText(data, offset, kDescriptionBytes);
    offset += kDescriptionBytes;
    return text.trimmed().isEmpty() ? kPluUndefined : text;
}

// On entry the table stands on a row already begun for this record, and level 1 fills it. Each
// further level posts the row before it and appends its own, so the last row is left unposted for
// the caller. Three levels mean two posts here and one outside.
void tEcrRptSam4s7000PLU::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    OpenLookupTables();
    // The code's 14 nibbles are all digits, so 00000000000101 is 101. The counts and amounts end
    // in a sign nibble instead: 0000100C is 100 and 00000000297D is -297, before the division by
    // 100.
    const qint64 code = sam4s::readBcd(data, offset, kCodeBytes, false);
    offset += kCodeBytes;
    const QString description = readDescription(data, code, offset);
    const double promo = double(number(data, offset, CounterWidth())) / 100;
    const double waste = double(number(data, offset + CounterWidth(), CounterWidth())) / 100;
    offset += 2 * CounterWidth();
    const int levels = Levels();
    // Flags 0x01 count no levels. The loop still runs once, so promo and waste get a row.
    for (int k = 1; k <= std::max(levels, 1); ++k) {
        if (k > 1) {
            table.post();
            table.append();
            // An appended row starts without the values of the one before, so PollId and every
            // other column are set again on each pass.
            table.setValue(QStringLiteral("PollId"), PollId);
        }
        table.setValue(QStringLiteral("PLUCode"), double(code));
        setGroup(table, code);
        table.setValue(QStringLiteral("Level"), k);
        table.setValue(kPluDescription, description);
        // Promo and waste belong to the PLU, not to a level. Putting them on level 1 alone keeps
        // the column sums right: a promo of 1.00 over three levels adds up to 1.00, not 3.00.
        table.setValue(QStringLiteral("Promo"), k == 1 ? promo : 0.0);
        table.setValue(QStringLiteral("Waste"), k == 1 ? waste : 0.0);
        // False just when the flags count no levels. The record then ends after waste, and reading
        // a pair would take bytes of the next record.
        const bool sold = k <= levels;
        table.setValue(QStringLiteral("Quantity"), sold ? double(number(data, offset, CounterWidth())) / 100 : 0.0);
        table.setValue(QStringLiteral("Amount"),
                       sold ? double(number(data, offset + CounterWidth(), TotalWidth())) / 100 : 0.0);
        if (sold)
            offset += CounterWidth() + TotalWidth();
    }
}

// PLU by Group -----------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000PLUByGroup::Spec() const
{
    return &kPluByGroup;
}

std::unique_ptr<tEcrPrg> tEcrRptSam4s7000PLUByGroup::CreateProgramObject() const
{
    return std::make_unique<tEcrPrgSam4s7000Group>();
}

// Linked for plain polls too, because the rows hold the group's number but no column for its name.
std::optional<tEcrRpt::PrintLookup> tEcrRptSam4s7000PLUByGroup::GetPrintLookup(const PollContext& poll) const
{
    return linkedTable(poll, QStringLiteral("Number"));
}

// Called from ParseRecord before the row is posted, as Number is part of the primary key. The
// plain PLU report has no such column and keeps the empty base version.
void tEcrRptSam4s7000PLUByGroup::setGroup(platform::Table& table, qint64 code)
{
    table.setValue(QStringLiteral("Number"), m_plus.value(code, QStringLiteral("Group1")).toInt());
}

// PLU Stock --------------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000PLUStock::Spec() const
{
    return &kPluStock;
}

// The level bits play no part here: flags 0x02 with counters of 4 give 7 + 16 + 4 = 27 bytes, and
// flags 0x00 give 11.
int tEcrRptSam4s7000PLUStock::GetRecordSize() const
{
    tEcrRptSam4s7000::GetRecordSize();
    return kCodeBytes + DescriptionBytes() + CounterWidth();
}

// The lookup has to be ready before storeRecords, since this report's ParseRecord does not open it
// itself and may need it for the description.
void tEcrRptSam4s7000PLUStock::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    storeRecords(table, block);
}

void tEcrRptSam4s7000PLUStock::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    const qint64 code = sam4s::readBcd(data, offset, kCodeBytes, false);
    offset += kCodeBytes;
    table.setValue(QStringLiteral("PLUCode"), double(code));
    // readDescription moves the offset, so this must run before the stock count is read below.
    table.setValue(kPluDescription, readDescription(data, code, offset));
    table.setValue(QStringLiteral("StockCount"), double(number(data, offset, CounterWidth())) / 100);
    offset += CounterWidth();
}
