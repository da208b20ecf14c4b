/*
 * Holds the layout of the register's memory allocation record and turns the stored row into sizes
 * that other record formats are built from. DecodeRecord fills the row on receive and FillDefaults
 * supplies one when nothing was received; MemAlloc::Read later loads the row into plain counts.
 * AllocatedCount asks one MemAlloc getter for its count and keeps the answer, and
 * tEcrPrgSam4s7000Allocated derives its record size from that. The getters check their limits on
 * each ask, so a count too large can be stored and fails only when a record is to be built from
 * it.
 */
#include "registers/sam4s7000/programming/memallocation.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/programming/codec.h"

#include "platform/table/table.h"

namespace {

// The offsets, not the order of the list, place a field: MandM at 96 stands before LinesTrans at
// 84. Byte 92 and bytes 98 to 109 belong to no field. The flag bytes leave bits 3 and 7 unused, so
// the five levels of a Z group sit in bits 6, 5, 4, 2 and 1.
constexpr FieldSpec kAllocFields[] = {
    field::Text("Mode", 0, 1),
    field::Text("Version", 1, 20),
    field::Number("RAMSize", 21, 5).as(FieldType::LargeInt),
    field::Hex("DigitRptTotals", 26, 2),
    field::Hex("DigitRptCtrs", 28, 2),
    field::Hex("PLU", 30, 4),
    field::Hex("PLUStatGrps", 34, 2),
    field::Hex("PriceLvls", 36, 2),
    field::Hex("Employees", 38, 2),
    field::Hex("TimeEntries", 40, 2),
    field::Hex("LinesSoftChk", 42, 2),
    field::Hex("TrackFiles", 44, 2),
    field::Hex("MaxChecks1", 46, 4),
    field::Hex("MaxChecks2", 50, 4),
    field::Hex("MaxChecks3", 54, 4),
    field::Hex("MaxChecks4", 58, 4),
    field::Hex("TimePeriods", 62, 2),
    field::Hex("PMixGroups", 64, 2),
    field::Hex("PMixTimePeriods", 66, 2),
    field::Hex("WLU", 68, 2),
    field::Hex("LinesWLU", 70, 2),
    field::Hex("Recipe", 72, 2),
    field::Hex("InvenIngred", 74, 2),
    field::Hex("LinesEJ", 76, 4),
    field::Hex("RecallTrans", 80, 2),
    field::Hex("Keystrokes", 82, 2),
    field::Hex("MandM", 96, 2),
    field::Hex("LinesTrans", 84, 2),
    field::Flag("PLURpt", 86, 1, 6),
    field::Flag("GroupEmployee", 86, 1, 5),
    field::Flag("ChkTracking", 86, 1, 4),
    field::Flag("Projections", 86, 1, 2),
    field::Flag("Bitmap", 86, 1, 1),
    field::Flag("EatIn", 86, 1, 0),
    field::Flag("TakeOut", 87, 1, 6),
    field::Flag("DriveThru", 87, 1, 5),
    field::Flag("Track1", 87, 1, 4),
    field::Flag("Track2", 87, 1, 2),
    field::Flag("Track3", 87, 1, 1),
    field::Flag("Track4", 87, 1, 0),
#define NORVA_SAM4S_Z_LEVELS(name, byte)                                                                          \
    field::Flag(name "1", byte, 1, 6), field::Flag(name "2", byte, 1, 5), field::Flag(name "3", byte, 1, 4),      \
        field::Flag(name "4", byte, 1, 2), field::Flag(name "5", byte, 1, 1)
    NORVA_SAM4S_Z_LEVELS("ZGrpTimePeriod", 88),
    NORVA_SAM4S_Z_LEVELS("ZFinancial", 89),
    NORVA_SAM4S_Z_LEVELS("ZEmployee", 90),
    NORVA_SAM4S_Z_LEVELS("ZPlu", 91),
    NORVA_SAM4S_Z_LEVELS("ZGroup", 93),
    NORVA_SAM4S_Z_LEVELS("ZTimePeriod", 94),
    NORVA_SAM4S_Z_LEVELS("ZTimeKeeping", 95),
#undef NORVA_SAM4S_Z_LEVELS
    field::PcOnly("RegisterPriceLvls", FieldType::Integer),
};
// No fields: the one row keeps the order it was stored in.
constexpr IndexSpec kAllocIndexes[] = {{"", "", IndexOption::Primary}};
// The size is the full 110 bytes although the last field ends at byte 97; a size cut to the fields
// would no longer match the record received.
constexpr FileSpec kAlloc{.className = "tEcrPrgSam4s7000MemAllocation",
                          .prgName = "Memory and Version",
                          .layout = {kAllocFields, kAllocIndexes, 110},
                          .fileNumber = 241,
                          .capabilities = kCapSave | kCapMaintainList};

// The most price levels the table's PriceLvls column is given for a register that reports one
// more.
constexpr int kStoredPriceLevels = 4;

// The counts whose records the register builds: no more than these fit a record of its own.
constexpr int kMostPriceLevels = 5, kMostLinesPerWlu = 160, kMostTimeEntries = 250;
// Shared by TypedNumberRule and CheckRow, while the MemAlloc getters use the same constants, so
// typing, saving and converting agree on the limits.
constexpr std::pair<const char*, int> kRecordCounts[] = {
    {"PriceLvls", kMostPriceLevels}, {"LinesWLU", kMostLinesPerWlu}, {"TimeEntries", kMostTimeEntries}};

struct Default {
    const char* column;
    QVariant value;
};

}  // namespace

const FileSpec* tEcrPrgSam4s7000MemAllocation::Spec() const
{
    return &kAlloc;
}

// Runs after the inherited decoding, which has to put PriceLvls into the row first. A reported 5
// is kept as 5 in RegisterPriceLvls and stored as 4 in PriceLvls. Only that one value is changed:
// a 6 stays 6 in both columns, so the limit checks still see it.
void tEcrPrgSam4s7000MemAllocation::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    const int levels = row.value("PriceLvls").toInt();
    row.setValue("RegisterPriceLvls", levels);
    if (levels == kStoredPriceLevels + 1)
        row.setValue("PriceLvls", kStoredPriceLevels);
}

// Writes into the current row without append or post, which are the caller's part.
// RegisterPriceLvls is left unset, and MemAlloc::Read then falls back to PriceLvls.
void tEcrPrgSam4s7000MemAllocation::FillDefaults(platform::Table& table)
{
    static const Default defaults[] = {
        {"Mode", QStringLiteral("c")}, {"Version", QStringLiteral("SER-7000 1.37 MAR.")}, {"RAMSize", 1048576},
        {"DigitRptTotals", 8}, {"DigitRptCtrs", 6}, {"PLU", 107}, {"PLUStatGrps", 10}, {"PriceLvls", 4},
        {"Employees", 10}, {"TimeEntries", 24}, {"LinesSoftChk", 50}, {"TrackFiles", 1}, {"MaxChecks1", 20},
        {"MaxChecks2", 20}, {"MaxChecks3", 20}, {"MaxChecks4", 20}, {"TimePeriods", 48}, {"PMixGroups", 20},
        {"PMixTimePeriods", 24}, {"WLU", 10}, {"LinesWLU", 28}, {"Recipe", 10}, {"InvenIngred", 25},
        {"LinesEJ", 0}, {"RecallTrans", 0}, {"Keystrokes", 10}, {"LinesTrans", 100}, {"MandM", 5},
    };
    for (const Default& d : defaults)
        table.setValue(QLatin1String(d.column), d.value);
    // Every flag is cleared first and the chosen ones are set afterwards; in the other order this
    // loop would wipe them.
    for (const FieldSpec& f : kAllocFields)
        if (f.type == FieldType::Boolean)
            table.setValue(f.name(), false);
    table.setValue(QStringLiteral("ChkTracking"), true);
    for (const char* z : {"ZFinancial", "ZEmployee", "ZPlu", "ZGroup", "ZTimePeriod", "ZTimeKeeping"})
        for (int level : {1, 2})
            table.setValue(QStringLiteral("%1%2").arg(QLatin1String(z)).arg(level), true);
}

MemAlloc MemAlloc::Read(const tMachineContext& machine)
{
    // The setting is changed on a copy, so the caller's machine keeps its own MayAddPrgRow.
    tMachineContext reader = machine;
    reader.MayAddPrgRow = false;
    MemAlloc alloc;
    const std::unique_ptr<platform::Table> table =
        reader.OpenExistingPrgTable(QLatin1String(kAlloc.prgName), QLatin1String(kAlloc.className));
    // With no table or no row, the counts go back as the zeros they were initialised with.
    if (!table || !table->first())
        return alloc;
    const auto number = [&table](const char* column) { return table->value(QLatin1String(column)).toInt(); };
    const int registerLevels = number("RegisterPriceLvls");
    // The register's own count wins when there is one: 5 here although PriceLvls holds 4. A row
    // made from the defaults has none and gives its PriceLvls.
    alloc.priceLvls = registerLevels > 0 ? registerLevels : number("PriceLvls");
    alloc.digitRptTotals = number("DigitRptTotals");
    alloc.digitRptCtrs = number("DigitRptCtrs");
    alloc.wlu = number("WLU");
    alloc.linesWLU = number("LinesWLU");
    alloc.timeEntries = number("TimeEntries");
    alloc.pmixGroups = number("PMixGroups");
    alloc.pmixTimePeriods = number("PMixTimePeriods");
    return alloc;
}

namespace {

// Passes 0 to `most`, both ends included, and throws for anything else. Zero has to pass, as it is
// what a machine without an allocation reads.
int checkedCount(int value, int most, const char* column)
{
    if (value < 0 || value > most)
        throw sam4s::RangeError(QStringLiteral("Memory and Version: %1 %2 is more than the register's records hold (%3 at most)")
                                    .arg(QLatin1String(column))
                                    .arg(value)
                                    .arg(most));
    return value;
}

}  // namespace

// Only lowers the upper end of the inherited rule, never raises it, and a column without a rule
// stays without one. Names are compared without regard to case.
std::optional<platform::NumberRule> tEcrPrgSam4s7000MemAllocation::TypedNumberRule(const QString& column) const
{
    std::optional<platform::NumberRule> rule = tEcrPrgSam4s7000::TypedNumberRule(column);
    for (const auto& [counted, most] : kRecordCounts)
        if (rule && column.compare(QLatin1String(counted), Qt::CaseInsensitive) == 0)
            rule->most = std::min<qint64>(rule->most, most);
    return rule;
}

// The inherited check goes first and its message wins; after that the first count over its limit
// is reported, in the order of kRecordCounts.
QString tEcrPrgSam4s7000MemAllocation::CheckRow(const RecordRow& row) const
{
    if (QString fault = tEcrPrgSam4s7000::CheckRow(row); !fault.isEmpty())
        return fault;
    for (const auto& [column, most] : kRecordCounts) {
        const qint64 value = row.value(QLatin1String(column)).toLongLong();
        if (value > most)
            return QStringLiteral("%1: %2 is more than the register's records hold (%3 at most)")
                .arg(QLatin1String(column))
                .arg(value)
                .arg(most);
    }
    return {};
}

int MemAlloc::PriceLevels() const
{
    return checkedCount(priceLvls, kMostPriceLevels, "PriceLvls");
}

int MemAlloc::LinesPerWlu() const
{
    return checkedCount(linesWLU, kMostLinesPerWlu, "LinesWLU");
}

int MemAlloc::StockCounterBytes() const
{
    // The limit applies to digits, before halving: 6 digits give 3 bytes, 18 give 9, and a stored
    // 0 counts as 8 and gives 4.
    return checkedCount(digitRptCtrs == 0 ? 8 : digitRptCtrs, 18, "DigitRptCtrs") / 2;
}

int MemAlloc::TimeEntriesPerEmployee() const
{
    return checkedCount(timeEntries, kMostTimeEntries, "TimeEntries");
}

// A count set by hand comes first, then the one already read, and only then the table. If the
// getter throws, nothing is kept and the next ask reads again. forget() drops the count read, not
// the one set by hand.
int AllocatedCount::of(const tMachineContext& machine) const
{
    if (m_fixed)
        return *m_fixed;
    if (!m_readCount)
        m_readCount = (MemAlloc::Read(machine).*m_read)();
    return *m_readCount;
}

// The field fault is reported before the bounds are looked at. A record may end exactly at the end
// of the buffer. GetRecordSize() follows the allocation, so asking for it can itself throw when
// the stored count is over its limit.
void tEcrPrgSam4s7000Allocated::RequireWritableRecord(const QByteArray& buffer, int offset, int recIndex,
                                                      const QString& fault) const
{
    if (!fault.isEmpty())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2, %3")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex))
                                    .arg(fault));
    if (offset < 0 || offset + GetRecordSize() > buffer.size())
        throw sam4s::RangeError(QStringLiteral("Got Exception Converting Data, Aborting: %1, row %2: the record lies "
                                               "outside the block")
                                    .arg(GetPrgName())
                                    .arg(RowNumber(recIndex)));
}

void tEcrPrgSam4s7000Allocated::RequireWholeRecord(const QByteArray& buffer, int start, int recIndex) const
{
    try {
        // Only the size matters here, so the layout is passed without fields or indexes. The error
        // is rethrown to add the file's name and the record's number.
        recordcodec::requireRecord({{}, {}, GetRecordSize()}, buffer, start);
    } catch (const std::exception& e) {
        throw ERecMismatch(QStringLiteral("%1, record %2: %3").arg(GetPrgName()).arg(RowNumber(recIndex)).arg(e.what()));
    }
}
