/*
 * Describes five reports as constant field, index and option tables, and decodes the PLU stream,
 * which comes in two sections. The classes hand out their constants through Spec() and the
 * programming table that names their lines through CreateProgramObject(). The PLU DecodeStream
 * fills m_plus, builds a row from each record of the first section, names it through the virtual
 * Describe, skips the gap, then adds price levels from the second section. The department variant
 * loads m_departments beforehand, as its Describe needs both maps.
 */
#include "registers/casio8500/reports/casio8500reports.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/casio8500/programming/dept.h"
#include "registers/casio8500/programming/namelists.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/tecrcasio8500.h"
#include "registers/casio/casiofamily.h"

#include <array>

namespace casio8500reportspecs {

using casio8500::ReportNumber;

// The field is unsigned, so all ten packed digits count: 0000125000 is 125000 ten-thousandths, or
// 12.5.
FieldSpec constexpr quantity(int offset) { return ReportNumber("Quantity", offset, false).scaled(4); }
// A signed amount gives its first byte to the sign, leaving eight digits: F000001234 is -12.34,
// while 1200000005 is 0.05, the 12 being dropped. Unsigned, all ten digits count.
FieldSpec constexpr amount(const char* column, int offset, bool isSigned = true)
{
    return ReportNumber(column, offset, isSigned).cents();
}

// Columns stand in another order than the bytes: the 15-byte record holds quantity at 0, amount at
// 5 and stock at 10. A field moved here keeps its own offset.
constexpr FieldSpec kDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    amount("Amount", 5),
    quantity(0),
    // the register's stock in hundredths, its fraction kept (a stock of 2.5 kg is no 2)
    ReportNumber("Stock", 10, true).scaled(2),
};
constexpr IndexSpec kDeptIndexes[] = {{"", "PollId;DeptNumber", IndexOption::Primary}};

// A name list's totals: the line's number, its name, amount and quantity.
constexpr std::array<FieldSpec, 5> totals(const char* numberColumn)
{
    // The number column's name must match the one in the table's index. A std::array is returned
    // because a function cannot return a plain array.
    return {field::PcOnly("PollId", FieldType::Integer), field::PcOnly(numberColumn, FieldType::Integer),
            field::PcOnly("Description", FieldType::String, 16), amount("Amount", 5), quantity(0)};
}
constexpr auto kFixedTotalizerFields = totals("RecNumber");
constexpr IndexSpec kFixedTotalizerIndexes[] = {{"", "PollId;RecNumber", IndexOption::Primary}};
constexpr auto kGroupFields = totals("GroupNumber");
constexpr IndexSpec kGroupIndexes[] = {{"", "PollId;GroupNumber", IndexOption::Primary}};

// The first section's record has no bytes for these columns, so they carry no offset. DecodeStream
// fills them by name from kLevelFields, so the names in both places must stay the same.
#define CASIO_PLU_LEVELS                                                                                            \
    field::PcOnly("Amount2", FieldType::Currency), field::PcOnly("Amount3", FieldType::Currency),                   \
        field::PcOnly("Amount4", FieldType::Currency), field::PcOnly("Amount5", FieldType::Currency),               \
        field::PcOnly("Amount6", FieldType::Currency), field::PcOnly("Amount7", FieldType::Currency),               \
        field::PcOnly("Amount8", FieldType::Currency)

// The PLU description is as wide as the PLU table keeps it (the register's 24 characters).
constexpr FieldSpec kPluFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 24),
    amount("Amount", 5),
    quantity(0),
    amount("WasteAmount", 10),
    amount("RefundAmount", 15),
    amount("PromoAmount", 20),
    CASIO_PLU_LEVELS,
};
constexpr IndexSpec kPluIndexes[] = {{"", "PollId;PLUCode", IndexOption::Primary}};

constexpr FieldSpec kPluByDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DeptNumber", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, 24),
    field::PcOnly("DeptName", FieldType::String, 16),
    amount("Amount", 5),
    quantity(0),
    amount("WasteAmount", 10),
    amount("RefundAmount", 15),
    amount("PromoAmount", 20),
    CASIO_PLU_LEVELS,
};
#undef CASIO_PLU_LEVELS
constexpr IndexSpec kPluByDeptIndexes[] = {{"", "PollId;DeptNumber;PLUCode", IndexOption::Primary}};

// The second section's record: the amounts at levels 2 to 8, unsigned cents; bytes 35 to 69
// are not read.
constexpr FieldSpec kLevelFields[] = {
    amount("Amount2", 0, false),  amount("Amount3", 5, false),  amount("Amount4", 10, false),
    amount("Amount5", 15, false), amount("Amount6", 20, false), amount("Amount7", 25, false),
    amount("Amount8", 30, false),
};
// There is no index because this layout only decodes bytes into a temporary row, not into a table.
constexpr RecordLayout kLevels{kLevelFields, {}, tEcrRptCasio8500Plu::kSecondRecord};

constexpr ReportSpec report(const char* className, const char* reportName, RecordLayout layout, const char* templateName,
                            quint8 fileNumber = 0)
{
    return {.className = className,
            .reportName = reportName,
            .layout = layout,
            .templateName = templateName,
            .fileNumber = fileNumber,
            .options = tEcrRptCasio8500::kReportOptions};
}

constexpr ReportSpec withZeroSkip(ReportSpec spec, const char* fields)
{
    spec.zeroSkipFields = fields;
    return spec;
}
// a department that holds stock but sold nothing still shows its stock
constexpr ReportSpec kDept = withZeroSkip(
    report("tEcrRptCasio8500Dept", "Dept", {kDeptFields, kDeptIndexes, 15}, "Casio8500Dept.rtm"), "Amount;Quantity;Stock");
constexpr ReportSpec kFixedTotalizer = report("tEcrRptCasio8500FixedTotalizer", "Fixed Totalizer",
                                              {kFixedTotalizerFields, kFixedTotalizerIndexes, 10},
                                              "Casio8500FixedTotalizer.rtm");
constexpr ReportSpec kGroup = report("tEcrRptCasio8500Group", "Group", {kGroupFields, kGroupIndexes, 10},
                                     "Casio8500Group.rtm");
// A line that sold only at another price level has sold, and one with only a waste, a
// refund or a promotion has figures the print shows: Zero Skip keeps each.
constexpr const char* kPluSales =
    "Amount;Quantity;WasteAmount;RefundAmount;PromoAmount;Amount2;Amount3;Amount4;Amount5;Amount6;Amount7;Amount8";
constexpr ReportSpec kPlu =
    withZeroSkip(report("tEcrRptCasio8500Plu", "PLU", {kPluFields, kPluIndexes, 25}, "Casio8500PLU.rtm", 17), kPluSales);
constexpr ReportSpec kPluByDept = withZeroSkip(report("tEcrRptCasio8500PLUByDept", "PLU By Department",
                                                      {kPluByDeptFields, kPluByDeptIndexes, 25},
                                                      "Casio8500PLUByDept.rtm", 17),
                                               kPluSales);

template <class Prg>
std::unique_ptr<tEcrPrg> make()
{
    return std::make_unique<Prg>();
}

}  // namespace casio8500reportspecs

using namespace casio8500reportspecs;

const ReportSpec* tEcrRptCasio8500Dept::Spec() const { return &casio8500reportspecs::kDept; }
const ReportSpec* tEcrRptCasio8500FixedTotalizer::Spec() const { return &casio8500reportspecs::kFixedTotalizer; }
const ReportSpec* tEcrRptCasio8500Group::Spec() const { return &casio8500reportspecs::kGroup; }
const ReportSpec* tEcrRptCasio8500Plu::Spec() const { return &casio8500reportspecs::kPlu; }
const ReportSpec* tEcrRptCasio8500PLUByDept::Spec() const { return &casio8500reportspecs::kPluByDept; }

std::unique_ptr<tEcrPrg> tEcrRptCasio8500Dept::CreateProgramObject() const { return make<tEcrPrgCasio8500Dept>(); }
std::unique_ptr<tEcrPrg> tEcrRptCasio8500FixedTotalizer::CreateProgramObject() const
{
    return make<tEcrPrgCasio8500FixedTotalizer>();
}
std::unique_ptr<tEcrPrg> tEcrRptCasio8500Group::CreateProgramObject() const { return make<tEcrPrgCasio8500Group>(); }
std::unique_ptr<tEcrPrg> tEcrRptCasio8500Plu::CreateProgramObject() const { return make<tEcrPrgCasio8500Plu>(); }

void tEcrRptCasio8500Plu::Describe(RecordRow& row, qint64 code)
{
    // Relies on m_plus as DecodeStream filled it; an empty map, as after a table that would not
    // open, makes each line "Undefined".
    const auto it = m_plus.constFind(code);
    row.setValue(QStringLiteral("Description"), it == m_plus.constEnd() ? QStringLiteral("Undefined") : it->description);
}

void tEcrRptCasio8500Plu::DecodeStream(platform::Table& table, const QByteArray& stream)
{
    // One report object can decode several polls; without this, PLUs since removed from the table
    // would keep their old names.
    m_plus.clear();
    // A failure here costs names, not the poll: the figures come from the stream and are still
    // decoded below.
    try {
        const std::unique_ptr<platform::Table> plus = OpenPrgTable(CreateProgramObject());
        if (!plus->isOpen())
            plus->open();
        for (bool more = plus->first(); more; more = plus->next())
            m_plus.insert(plus->value(QStringLiteral("PLUCode")).toLongLong(),
                          {plus->value(QStringLiteral("Description")).toString(),
                           plus->value(QStringLiteral("DeptNumber")).toInt()});
    } catch (const std::exception& e) {
        PollNotes << QStringLiteral("%1: the PLU table could not be read (%2); every line is \"Undefined\"")
                         .arg(GetReportName(), QString::fromUtf8(e.what()));
    }

    std::vector<RecordRow> rows;
    rows.reserve(size_t(RecordCount));
    int offset = 0;
    // The PLU code is not read from the record: its position is the code, so the third record is
    // PLU 3.
    for (int n = 1; n <= RecordCount; ++n) {
        const QByteArray record = NextRecord(stream, offset, kFirstRecord, n);
        RecordRow row = NewRow();
        int at = 0;
        DecodeRecord(row, record, at, n);
        row.setValue(QStringLiteral("PLUCode"), n);
        Describe(row, n);
        rows.push_back(std::move(row));
    }
    // Checked before the skip so that a stream cut short here is reported as such and not as a
    // broken record: 63 bytes left throws, 64 passes. With no records there is nothing to part, so
    // the check is left out.
    if (RecordCount > 0 && offset + kGap > stream.size())
        throw casio::CasioRangeError(QStringLiteral("the report ends inside the %1 bytes between its sections").arg(kGap), offset);
    offset += kGap;
    for (int n = 1; n <= RecordCount; ++n) {
        // Numbering runs on from the first section: with three PLUs, a fault in the last record
        // here is reported as record 6.
        const QByteArray record = NextRecord(stream, offset, kSecondRecord, RecordCount + n);
        RecordRow levels(kLevels);
        DecodeFields(kLevels, casio::Casio8500Codec{}, record, 0, levels);
        // Both sections list the PLUs in the same order, so record n here completes the row built
        // from record n above. A record starting 0000001200 sets that row's Amount2 to 12.00.
        RecordRow& row = rows[size_t(n - 1)];
        for (int i = 0; i < levels.size(); ++i)
            row.setValue(QLatin1String(kLevelFields[i].column), levels.at(i));
    }
    // Reached only when both sections have decoded, so an exception above means that no row has
    // been appended here.
    for (const RecordRow& row : rows)
        AppendRow(table, row);
}

void tEcrRptCasio8500PLUByDept::DecodeStream(platform::Table& table, const QByteArray& stream)
{
    // Must come before the base method, which calls Describe for each row and so reads
    // m_departments. The department object is made directly because the inherited
    // CreateProgramObject() gives the PLU one.
    m_departments = DescriptionsOf(make<tEcrPrgCasio8500Dept>());
    tEcrRptCasio8500Plu::DecodeStream(table, stream);
}

void tEcrRptCasio8500PLUByDept::Describe(RecordRow& row, qint64 code)
{
    tEcrRptCasio8500Plu::Describe(row, code);
    // a PLU the table lacks belongs to no department, rather than to whichever row stood
    // current
    const int department = m_plus.value(code).department;
    row.setValue(QStringLiteral("DeptNumber"), department);
    // A department missing from the map gives a null string, so a PLU under department 0 has no
    // name unless the table lists a 0.
    row.setValue(QStringLiteral("DeptName"), m_departments.value(department));
}

namespace casio8500reportspecs {
template <class Report>
void add()
{
    EcrRptClasses().add<Report>();
}
}  // namespace casio8500reportspecs

// A new report class needs a line here as well as its Spec(), or this function leaves it out of
// the registry.
void RegisterCasio8500Reports()
{
    add<tEcrRptCasio8500Dept>();
    add<tEcrRptCasio8500FixedTotalizer>();
    add<tEcrRptCasio8500Group>();
    add<tEcrRptCasio8500Plu>();
    add<tEcrRptCasio8500PLUByDept>();
}
