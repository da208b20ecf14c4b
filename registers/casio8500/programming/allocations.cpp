/*
 * Keeps one row per register file number with the count of records allotted to it, in a table that
 * stays on the PC. Updates and lookups both go through findFile, which leaves the table's cursor
 * on the row that the following edit or read works on. The member versions open the table of the
 * object's machine and hand it to the static ones, which expect it open already. A failed write
 * reaches the caller, while GetMaxCount turns a failure into 0.
 */
#include "registers/casio8500/programming/allocations.h"

#include "platform/table/table.h"
#include "platform/table/tablesession.h"

namespace {

constexpr FieldSpec kAllocationFields[] = {
    field::PcOnly("FileNumber", FieldType::Integer),
    field::PcOnly("MaxCount", FieldType::Integer),
    field::PcOnly("FileName", FieldType::String, 25),
};

constexpr IndexSpec kAllocationIndexes[] = {
    {"", "FileNumber", IndexOption::Primary},
    {"PrgName", "FileName", IndexOption::Descending | IndexOption::CaseInsensitive},
};

constexpr Casio8500FileSpec kAllocations{.file = {.className = "tEcrPrgCasio8500Allocations",
                                                  .prgName = "Allocation Table",
                                                  .layout = {kAllocationFields, kAllocationIndexes, 0},
                                                  .capabilities = kCapMaintainList | kCapExport},
                                         .descriptor = {},
                                         .sends = false};

// A maxCount of 0 is stored like the others, so FindMaxCount answers 0 for such a file and nothing
// for a file without a row.
constexpr tEcrPrgCasio8500Allocations::DefaultRow kDefaults[] = {
    {1, "Fixed Totalizer", 85},        {2, "Transaction Key", 70},        {3, "Subdepartment", 0},
    {4, "PLU", 324},                   {5, "Department", 4},              {6, "Group", 10},
    {9, "Hourly Sales", 24},           {10, "Monthly Sales", 32},         {12, "Void Reason", 0},
    {18, "Table Analysis", 0},         {26, "Pulldown Group", 15},        {28, "Set Menu Table", 15},
    {38, "Arrange Table Group 1", 50}, {65, "Order Character", 10},       {138, "Arrange Table Group 2", 0},
    {238, "Arrange Table Group 3", 0}, {338, "Arrange Table Group 4", 0}, {438, "Arrange Table Group 5", 0},
    {801, "Employee", 0},              {802, "Job Code", 0},              {803, "Schedule", 0},
};

bool findFile(platform::Table& table, int fileNumber)
{
    return table.locate({QStringLiteral("FileNumber")}, {fileNumber});
}

}  // namespace

std::span<const tEcrPrgCasio8500Allocations::DefaultRow> tEcrPrgCasio8500Allocations::DefaultRows()
{
    return kDefaults;
}

void tEcrPrgCasio8500Allocations::AppendDefaultRows(platform::Table& table)
{
    // The default rows are stored together or not at all; inside a caller's transaction they join
    // it and share its outcome. No row is looked up first, so the table must not hold these file
    // numbers yet: FileNumber is the primary key.
    platform::Transaction transaction = table.session().transactionOrJoin();
    for (const DefaultRow& row : kDefaults) {
        table.append();
        table.setValue(QStringLiteral("FileNumber"), row.fileNumber);
        table.setValue(QStringLiteral("FileName"), QString::fromLatin1(row.fileName));
        table.setValue(QStringLiteral("MaxCount"), row.maxCount);
        table.post();
    }
    transaction.commit();
}

const Casio8500FileSpec* tEcrPrgCasio8500Allocations::CasioSpec() const { return &kAllocations; }

void tEcrPrgCasio8500Allocations::UpdateAllocation(platform::Table& table, int fileNumber, int recordCount,
                                                   const QString& name)
{
    if (findFile(table, fileNumber)) {
        table.edit();
    } else {
        table.append();
        // The key is set on a new row alone; a row that was found keeps its number and takes the
        // new count and name.
        table.setValue(QStringLiteral("FileNumber"), fileNumber);
    }
    table.setValue(QStringLiteral("MaxCount"), recordCount);
    // Cut to the 25 characters the FileName column is declared with.
    table.setValue(QStringLiteral("FileName"), name.left(25));
    table.post();
}

std::optional<int> tEcrPrgCasio8500Allocations::FindMaxCount(platform::Table& table, int fileNumber)
{
    // The order matters: isNull and value read the row findFile stopped at.
    if (!findFile(table, fileNumber) || table.isNull(QStringLiteral("MaxCount")))
        return std::nullopt;
    return table.value(QStringLiteral("MaxCount")).toInt();
}

void tEcrPrgCasio8500Allocations::UpdateAllocation(int fileNumber, int recordCount, const QString& name)
{
    const auto table = Machine().OpenPrgTable(*this);
    UpdateAllocation(*table, fileNumber, recordCount, name);
}

int tEcrPrgCasio8500Allocations::GetMaxCount(int fileNumber) noexcept
{
    // Opening the table belongs inside the try as well, since an exception leaving a noexcept
    // function ends the program.
    try {
        const auto table = Machine().OpenPrgTable(*this);
        return FindMaxCount(*table, fileNumber).value_or(0);
    } catch (...) {
        return 0;
    }
}
