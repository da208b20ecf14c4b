/*
 * Describes the four department reports and decodes their records. Three share one layout, built
 * by deptReportSpec, and differ in class, title and template; their records go through the base
 * class and then have the count scaled if the register counts fractions. The fourth, the reset,
 * has a table with nothing but the poll's id and takes only header data from the blocks it
 * receives.
 */
#include "registers/sharp410/reports/dept.h"

#include "engine/ecrregistry.h"
#include "engine/pollcontext.h"
#include "registers/sharp410/tecrsharp410.h"

namespace {

// The record's 52 characters are 2 + 32 + 10 + 8. The description takes 32 of them for 16
// characters of text, two to each.
constexpr FieldSpec kDeptReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Number("Department", 0, 2),
    field::Text("Description", 2, 32, 16),
    field::Signed("Amount", 34, 10).cents(),
    field::Signed("Quantity", 44, 8).as(FieldType::Float),
};
constexpr IndexSpec kDeptReportIndexes[] = {{"", "PollId;Department", IndexOption::Primary}};

// Areas "Daily (X1/Z1)" and "PTD (X2/Z2)", the four print choices, mode X only, the
// retrieve and custom range groups.
constexpr quint32 kDeptReadOptions = 13795;
// The same areas and print choices, mode Z only.
constexpr quint32 kDeptResetOptions = 2531;

constexpr ReportSpec deptReportSpec(const char* className, const char* reportName, const char* templateName)
{
    return {.className = className,
            .reportName = reportName,
            .layout = {kDeptReportFields, kDeptReportIndexes, 52},
            .recordsPerBlock = 19,
            .keyFields = "Department;Description",
            .displayFields = "Department;Description;Amount;Quantity",
            .sumFields = "Amount;Quantity",
            .templateName = templateName,
            .fileNumber = 1,
            .options = kDeptReadOptions,
            .rangeDigits = 2};
}

constexpr ReportSpec kDeptReport = deptReportSpec("tEcrRptSharp410Dept", "Department", "Sharp410Dept.rtm");
constexpr ReportSpec kDeptReport2A = deptReportSpec("tEcrRptSharp410Dept2A", "Department", "Sharp410Dept.rtm");
constexpr ReportSpec kDeptZeroReport = deptReportSpec("tEcrRptSharp410DeptZero", "Dept Zero Sales", "Sharp410DeptZero.rtm");

constexpr FieldSpec kTransZReportFields[] = {field::PcOnly("PollId", FieldType::Integer)};
constexpr IndexSpec kTransZReportIndexes[] = {{"", "PollId", IndexOption::Primary}};
constexpr ReportSpec kTransZ{.className = "tEcrRptSharp410DeptTransZ",
                             .reportName = "Dept/Trans Z",
                             .layout = {kTransZReportFields, kTransZReportIndexes, 1},
                             .templateName = "Sharp410Dept.rtm",
                             .fileNumber = 1,
                             .options = kDeptResetOptions};

}  // namespace

const ReportSpec* tEcrRptSharp410Dept::Spec() const { return &kDeptReport; }
const ReportSpec* tEcrRptSharp410Dept2A::Spec() const { return &kDeptReport2A; }
const ReportSpec* tEcrRptSharp410DeptZero::Spec() const { return &kDeptZeroReport; }
const ReportSpec* tEcrRptSharp410DeptTransZ::Spec() const { return &kTransZ; }

std::unique_ptr<tEcrPrg> tEcrRptSharp410Dept::CreateProgramObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("Dept"));
}

void tEcrRptSharp410Dept::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp410::DecodeRecord(row, data, offset, index);
    // Must follow the base class, which stores the raw count: 12345 becomes 12.345. Where
    // fractions are not counted it stays 12345.
    if (CountsFractions())
        row.setValue("Quantity", row.value("Quantity").toDouble() / 1000);
}

QString tEcrRptSharp410DeptZero::SrvParametersClass() const
{
    // A machine context with a negative ROM version cannot tell the ROMs apart, so it is built
    // again from the machine's id. If the result is still not the second ROM, the department
    // report's own parameters class is used.
    tMachineContext machine = Machine();
    if (machine.IsSet() && machine.RomVersion < 0)
        machine = tMachineContext::Of(machine.MachineId, false);
    return machine.RomVersion == tEcrSharp410::kSecondRom ? ModelPrgClass("SrvParameters2A")
                                                         : tEcrRptSharp410Dept::SrvParametersClass();
}

void tEcrRptSharp410DeptTransZ::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    if (BlockCount == 1) {
        tEcrRptSharp410::ProcessBlock(table, block);   // the header and the poll's row
        return;
    }
    // Later blocks add no rows. One with a slash as its third character is read as a header, and
    // the others are dropped. The size test comes first because at(2) needs at least three
    // characters.
    if (block.size() > 2 && block.at(2) == '/')
        ReadSharpHeader(block);
}
