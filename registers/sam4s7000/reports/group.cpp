/*
 * Stores three readings of group sales: by group, by employee and by time period. The records
 * carry no numbers of their own, so ParseRecord works out the group, employee or period from
 * BlockCount and the record's index, with data starting in block 2. ProcessBlock loads the lookup
 * tables first, since ParseRecord takes its texts from them, and then hands the block to
 * storeRecords. The employee and period reports make several rows of one record: they post all but
 * the last themselves and leave that one open for the walk.
 */
#include "registers/sam4s7000/reports/group.h"

#include "platform/table/table.h"

namespace {

constexpr FieldSpec kGroupRptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("GroupNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 20),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("AddToTotal", FieldType::Boolean),
};
constexpr IndexSpec kGroupRptIndexes[] = {{"", "PollId;GroupNumber", IndexOption::Primary}};
// The sum fields are added up when polls are consolidated, while the key fields tell which rows
// belong together; AddToTotal is among the latter because it is a property of the group.
constexpr ReportSpec kGroupRpt{.className = "tEcrRptSam4s7000Group",
                            .reportName = "Group",
                            .layout = {kGroupRptFields, kGroupRptIndexes, 0},
                            .recordsPerBlock = tEcrRptSam4s7000Group::kPerBlock,
                            .keyFields = "GroupNumber;Description;AddToTotal",
                            .displayFields = "GroupNumber;Description;Amount;Quantity;AddToTotal",
                            .sumFields = "Amount;Quantity",
                            .templateName = "Sam4s7000Group.rtm",
                            .fileNumber = 189,
                            .options = tEcrRptSam4s7000::kOptions};

constexpr FieldSpec kByEmpFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("EmployeeID", FieldType::Integer),
    field::PcOnly("EmployeeName", FieldType::String, 20),
    field::PcOnly("GroupNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 20),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// GroupNumber holds the entry's place in the employee's record, 1 to kEntries, so the key stays
// unique even if two entries point to the same group.
constexpr IndexSpec kByEmpIndexes[] = {{"", "PollId;EmployeeID;GroupNumber", IndexOption::Primary}};
constexpr ReportSpec kByEmp{.className = "tEcrRptSam4s7000GroupByEmp",
                            .reportName = "Group by Employee",
                            .layout = {kByEmpFields, kByEmpIndexes, 0},
                            .recordsPerBlock = tEcrRptSam4s7000GroupByEmp::kPerBlock,
                            .keyFields = "EmployeeID;EmployeeName;GroupNumber;Description",
                            .displayFields = "EmployeeID;EmployeeName;GroupNumber;Description;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .templateName = "Sam4s7000EmployeeGroups.rtm",
                            .fileNumber = 216,
                            .options = tEcrRptSam4s7000::kOptions};

constexpr FieldSpec kByTPFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("TimePeriod", FieldType::Integer),
    field::PcOnly("GroupNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 30),
    field::PcOnly("TimeDesc", FieldType::String, 30),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
constexpr IndexSpec kByTPIndexes[] = {{"", "PollId;TimePeriod;GroupNumber", IndexOption::Primary}};
// One record a block: a block holds all the groups of a single time period.
constexpr ReportSpec kByTP{.className = "tEcrRptSam4s7000GroupByTP",
                           .reportName = "Group by Time Period",
                           .layout = {kByTPFields, kByTPIndexes, 0},
                           .recordsPerBlock = 1,
                           .keyFields = "TimePeriod;GroupNumber;Description;TimeDesc",
                           .displayFields = "TimePeriod;GroupNumber;Description;TimeDesc;Amount;Quantity",
                           .sumFields = "Amount;Quantity",
                           .templateName = "Sam4s7000TPGroups.rtm",
                           .fileNumber = 196,
                           .options = tEcrRptSam4s7000::kOptions};

const QString kGroupRptDescription = QStringLiteral("Description");
const QString kGroupRptUndefined = QStringLiteral("Undefined");

// The names must match those groupName builds, "GroupNumber1" and on, because a column not listed
// here is not asked for when the lookup is set up.
QStringList employeeGroupColumns()
{
    QStringList columns;
    for (int k = 1; k <= tEcrRptSam4s7000GroupByEmp::kEntries; ++k)
        columns << QStringLiteral("GroupNumber%1").arg(k);
    return columns;
}

}  // namespace

// Group ------------------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000Group::Spec() const
{
    return &kGroupRpt;
}

void tEcrRptSam4s7000Group::OpenLookupTables()
{
    m_groups.read(Machine());
}

void tEcrRptSam4s7000Group::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    // the register closes each block with a record that is no group
    storeRecords(table, block, 1);
}

// Fills the one row of a record and leaves the posting to the walk.
void tEcrRptSam4s7000Group::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    // Blocks count from 2 and groups from 1: index 0 of block 2 is group 1, and index 0 of block 3
    // is group kPerBlock + 1.
    const int g = index + kPerBlock * (BlockCount - 2) + 1;
    table.setValue(QStringLiteral("GroupNumber"), g);
    table.setValue(kGroupRptDescription, m_groups.text(g, kGroupRptDescription, kGroupRptUndefined));
    const QVariant addToTotal = m_groups.value(g, QStringLiteral("AddToTotal"));
    // A group without a setting in the lookup counts as added to the total.
    table.setValue(QStringLiteral("AddToTotal"), addToTotal.isValid() ? addToTotal.toBool() : true);
    // Counts come in hundredths like the amounts, so 1250 is stored as 12.5.
    table.setValue(QStringLiteral("Quantity"), double(number(data, offset, CounterWidth())) / 100);
    table.setValue(QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
    offset += CounterWidth() + TotalWidth();
}

// Group by Employee ------------------------------------------------------------------------

tEcrRptSam4s7000GroupByEmp::tEcrRptSam4s7000GroupByEmp()
    : m_employeeGroups("Employee Groups", "tEcrPrgSam4s7000EmployeeGroup", employeeGroupColumns(), "EmpNumber")
{
}

const ReportSpec* tEcrRptSam4s7000GroupByEmp::Spec() const
{
    return &kByEmp;
}

void tEcrRptSam4s7000GroupByEmp::OpenLookupTables()
{
    m_groups.read(Machine());
    m_employeeGroups.read(Machine());
    m_employees.read(Machine());
}

void tEcrRptSam4s7000GroupByEmp::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    storeRecords(table, block);
}

// Looks up in two steps: the employee's k-th column gives a group number, and that number gives
// the text. A miss at either step ends in "Undefined".
QString tEcrRptSam4s7000GroupByEmp::groupName(int employee, int k) const
{
    const QVariant group = m_employeeGroups.value(employee, QStringLiteral("GroupNumber%1").arg(k));
    return group.isValid() ? m_groups.text(group.toInt(), kGroupRptDescription, kGroupRptUndefined) : kGroupRptUndefined;
}

// Makes kEntries rows of one employee's record. The walk has opened the first row, so the loop
// appends from the second entry on.
void tEcrRptSam4s7000GroupByEmp::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    const int e = index + kPerBlock * (BlockCount - 2) + 1;
    // An employee without a text still gets a name of its own, such as "Employee 7".
    const QString name = m_employees.text(e, kGroupRptDescription, QStringLiteral("Employee %1").arg(e));
    for (int k = 1; k <= kEntries; ++k) {
        if (k > 1) {
            table.post();
            table.append();
            // An appended row starts without a PollId, and it is the first field of the primary
            // key.
            table.setValue(QStringLiteral("PollId"), PollId);
        }
        table.setValue(QStringLiteral("EmployeeID"), e);
        table.setValue(QStringLiteral("EmployeeName"), name);
        // The entry's number k, not the number of the group assigned to it; the assigned group
        // shows in the description.
        table.setValue(QStringLiteral("GroupNumber"), k);
        table.setValue(kGroupRptDescription, groupName(e, k));
        // The entries have fixed widths, kEntryCounter and kEntryTotal, whatever counter and total
        // widths the machine uses in the other two reports.
        table.setValue(QStringLiteral("Quantity"), double(number(data, offset, kEntryCounter)) / 100);
        table.setValue(QStringLiteral("Amount"), double(number(data, offset + kEntryCounter, kEntryTotal)) / 100);
        // Must advance once an entry, as the next pass reads from here.
        offset += kEntryCounter + kEntryTotal;
    }
}

// Group by Time Period ---------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000GroupByTP::Spec() const
{
    return &kByTP;
}

void tEcrRptSam4s7000GroupByTP::OpenLookupTables()
{
    m_groups.read(Machine());
    m_periods.read(Machine());
}

void tEcrRptSam4s7000GroupByTP::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    storeRecords(table, block);
}

// Makes kGroups rows of the block's single record, so the index is not used and the period comes
// from the block number alone.
void tEcrRptSam4s7000GroupByTP::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    // Block 2 is period 1, block 3 period 2.
    const int p = BlockCount - 1;
    // Worked out once, as all rows of the block share the period.
    const QString period = TimeSpanText(m_periods, p, QStringLiteral(" - "));
    const int s = CounterWidth() + TotalWidth();
    for (int g = 1; g <= kGroups; ++g) {
        if (g > 1) {
            // Posts the row of the group before; the row of the last group stays open when the
            // loop ends.
            table.post();
            table.append();
            table.setValue(QStringLiteral("PollId"), PollId);
        }
        table.setValue(QStringLiteral("TimePeriod"), p);
        table.setValue(QStringLiteral("GroupNumber"), g);
        // Tells two cases apart: a group the lookup does not have is named by its number, such as
        // "GROUP5", while one it has without a text becomes "Undefined".
        table.setValue(kGroupRptDescription,
                       m_groups.has(g) ? m_groups.text(g, kGroupRptDescription, kGroupRptUndefined) : QStringLiteral("GROUP%1").arg(g));
        table.setValue(QStringLiteral("TimeDesc"), period);
        table.setValue(QStringLiteral("Quantity"), double(number(data, offset, CounterWidth())) / 100);
        table.setValue(QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
        offset += s;
    }
    // the 100th entry is not read
    offset += s;
}
