/*
 * Joins two kinds of register record into PLU sales rows: one names the PLU and its department,
 * and the sales lines after it bring the figures. DecodeRecords keeps the current code and
 * department in members, so a sales line at the start of a block still belongs to the PLU named at
 * the end of the block before. StartReading must clear them before each reading, and the lookups
 * must be open while decoding, because names are written into the rows then. Both reports store
 * the same columns and differ in their order and index.
 */
#include "registers/tec1595/reports/plureports.h"

#include "engine/ecrregistry.h"
#include "engine/pollcontext.h"
#include "platform/table/table.h"

namespace {

// Daily and period-to-date, read and reset, custom range, register type, "Consolidate Report
// Only".
constexpr quint32 kRptPluOptions = 568323;

constexpr FieldSpec kRptPluFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Number", FieldType::Integer),          field::PcOnly("Description", FieldType::String, 16),
    field::PcOnly("DeptId", FieldType::Integer),          field::PcOnly("DeptName", FieldType::String, 16),
    field::PcOnly("Amount", FieldType::Currency),         field::PcOnly("Quantity", FieldType::Float),
};
// Number comes before the code, so rows keep the register's order. It also keeps two sales lines
// of one PLU apart, as they differ in position.
constexpr IndexSpec kRptPluIndexes[] = {{"", "PollId;Number;PLUCode", IndexOption::Primary}};
constexpr ReportSpec kRptPlu{.className = "tEcrRptTEC1595PLU",
                          .reportName = "PLU",
                          .layout = {kRptPluFields, kRptPluIndexes, 16},
                          .recordsPerBlock = 29,
                          .keyFields = "Number;PLUCode;Description;DeptId;DeptName",
                          .displayFields = "Number;PLUCode;Description;DeptId;DeptName;Amount;Quantity",
                          .sumFields = "Amount;Quantity",
                          .templateName = "TEC1595PLU.rtm",
                          .options = kRptPluOptions};

constexpr FieldSpec kRptPluByDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("DeptId", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),           field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),  field::PcOnly("DeptName", FieldType::String, 16),
    field::PcOnly("Amount", FieldType::Currency),         field::PcOnly("Quantity", FieldType::Float),
};
// Department leads, then code, which brings a department's PLUs together; Number at the end still
// separates repeated sales lines of one PLU.
constexpr IndexSpec kRptPluByDeptIndexes[] = {{"", "PollId;DeptId;PLUCode;Number", IndexOption::Primary}};
constexpr ReportSpec kRptPluByDept{.className = "tEcrRptTEC1595PLUByDept",
                                .reportName = "PLU By Department",
                                .layout = {kRptPluByDeptFields, kRptPluByDeptIndexes, 16},
                                .recordsPerBlock = 29,
                                .keyFields = "DeptId;PLUCode;Number;Description;DeptName",
                                .displayFields = "DeptId;PLUCode;Number;Description;DeptName;Amount;Quantity",
                                .sumFields = "Amount;Quantity",
                                .templateName = "TEC1595PLUByDept.rtm",
                                .options = kRptPluOptions};

constexpr int kRptSalesLine = 31, kRptPluRecord = 34;
constexpr int kRptPluCodeAt = 9, kRptPluCodeBytes = 7;

}  // namespace

const ReportSpec* tEcrRptTEC1595PLU::Spec() const { return &kRptPlu; }
const ReportSpec* tEcrRptTEC1595PLUByDept::Spec() const { return &kRptPluByDept; }

std::unique_ptr<tEcrPrg> tEcrRptTEC1595PLU::CreateProgramObject() const
{
    return EcrPrgClasses().create(QStringLiteral("tEcrPrgTEC1595PLU"));
}

std::optional<tEcrRpt::PrintLookup> tEcrRptTEC1595PLU::GetPrintLookup(const PollContext& poll) const
{
    // Only a consolidated print gets the program table, matched on PLUCode; a single poll gets no
    // lookup from here.
    if (!poll.consolidated())
        return std::nullopt;
    return ProgramTableOfPoll(poll, {QStringLiteral("PLUCode")});
}

void tEcrRptTEC1595PLU::OpenLookupTables()
{
    m_plus = OpenLookup("tEcrPrgTEC1595PLU");
    m_depts = OpenLookup("tEcrPrgTEC1595Dept");
}

void tEcrRptTEC1595PLU::CloseLookupTables()
{
    m_plus.reset();
    m_depts.reset();
}

void tEcrRptTEC1595PLU::StartReading()
{
    // Zero means that no PLU has been named yet, and DecodeRecords stores nothing while the code
    // is zero.
    m_currentId = 0;
    m_currentPluCode = 0;
}

bool tEcrRptTEC1595PLU::TakesBlock(const QByteArray& block)
{
    // Set before the mark is tested, so a block that is turned down still updates BlockNo. The
    // block must reach beyond kMarkAt, since at() needs a valid index.
    BlockNo = BlockCount;
    return block.at(kMarkAt) == 'E' || block.at(kMarkAt) == 'M';
}

void tEcrRptTEC1595PLU::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        if (r.type == kRptPluRecord) {
            // The number of a PLU record is its department, not the PLU; the PLU is known by its
            // code alone.
            m_currentId = r.number;
            // Seven BCD bytes hold up to 14 digits, which a double still represents exactly, so
            // the conversions below lose nothing.
            m_currentPluCode = ReadBCD(block, kHeadBytes + i * kRecordBytes + kRptPluCodeAt, kRptPluCodeBytes, false);
            continue;
        }
        // Drops sales lines that come before any PLU record, and those of a PLU whose code is 0.
        // The code is not cleared after use, so each further sales line gives another row for the
        // same PLU.
        if (r.type != kRptSalesLine || m_currentPluCode == 0)
            continue;
        RecordRow row = NewRow();
        // The position is that of the sales line: a PLU record at position 1 with its sales at 2
        // gives Number 2.
        row.setValue("Number", PositionNumber(i));
        row.setValue("PLUCode", double(m_currentPluCode));
        row.setValue("DeptId", m_currentId);
        row.setValue("Amount", r.amount());
        row.setValue("Quantity", r.count100());
        const QString description = LookupName(m_plus.get(), double(m_currentPluCode));
        // A code without a saved name leaves the column unset; the row and its figures are stored
        // all the same.
        if (!description.isEmpty())
            row.setValue("Description", description);
        const QString dept = LookupName(m_depts.get(), m_currentId);
        if (!dept.isEmpty())
            row.setValue("DeptName", dept);
        AppendRow(table, row);
    }
}
