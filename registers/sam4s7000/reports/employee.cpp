/*
 * Spreads each employee record over 119 rows: 118 totals read from the data and one tip estimate
 * worked from the first of them. ParseRecord looks up the names, posts the total rows itself as it
 * goes, and leaves the estimate in the open row for its caller to post. TotalType and
 * EstimatedTips are pure functions of their argument, so they can be checked without a poll.
 */
#include "registers/sam4s7000/reports/employee.h"

#include "platform/table/table.h"

namespace {

constexpr FieldSpec kEmployeeFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Cashier", FieldType::Integer),
    field::PcOnly("TotalNum", FieldType::Integer),
    field::PcOnly("CashierName", FieldType::String, 20),
    field::PcOnly("Description", FieldType::String, 20),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("TotalType", FieldType::Integer),
};
constexpr IndexSpec kEmployeeIndexes[] = {{"", "PollId;Cashier;TotalNum", IndexOption::Primary}};
constexpr ReportSpec kEmployee{.className = "tEcrRptSam4s7000Employee",
                               .reportName = "Employee",
                               .layout = {kEmployeeFields, kEmployeeIndexes, 0},
                               .keyFields = "Cashier;TotalNum;CashierName;Description;TotalType",
                               .displayFields = "Cashier;TotalNum;CashierName;Description;Amount;Quantity;TotalType",
                               .sumFields = "Amount;Quantity",
                               .templateName = "Sam4s7000Employee.rtm",
                               .fileNumber = 192,
                               .options = tEcrRptSam4s7000::kOptions};

// The last total of each run and its TotalType.
struct EmployeeTypeRun {
    int last, type;
};
// Must stay in ascending order of last, because the search takes the first run that reaches n.
// Total 41 passes over 40 and falls in the run ending at 45, type 2; total 93 is a run of its own,
// type 0.
constexpr EmployeeTypeRun kEmployeeTypeRuns[] = {{20, 1}, {39, 2}, {40, 1}, {45, 2}, {46, 1}, {61, 2}, {62, 1}, {80, 2},
                                                 {88, 1}, {90, 0}, {92, 2}, {93, 0}, {98, 2}, {118, 3}, {119, 1}};

}  // namespace

const ReportSpec* tEcrRptSam4s7000Employee::Spec() const
{
    return &kEmployee;
}

int tEcrRptSam4s7000Employee::TotalType(int n)
{
    for (const EmployeeTypeRun& run : kEmployeeTypeRuns)
        if (n <= run.last)
            return run.type;
    return 1;
}

double tEcrRptSam4s7000Employee::EstimatedTips(qint64 baseCents)
{
    // Hundredths of a cent: 12345 cents x 15 = 185175.
    const qint64 scaled = baseCents * 15;
    // Integer division cuts towards zero, so the half must carry the sign of the amount. 185175 +
    // 50 = 185225 gives 1852 cents, or 18.52, and -12345 gives -18.52 in the same way.
    const qint64 half = scaled < 0 ? -50 : 50;
    return double((scaled + half) / 100) / 100;
}

void tEcrRptSam4s7000Employee::OpenLookupTables()
{
    m_messages.read(Machine());
    m_employees.read(Machine());
}

void tEcrRptSam4s7000Employee::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    OpenLookupTables();
    // With 1180-byte records a block holds one employee, so the second data block, BlockCount 3,
    // gives 0 + 1 x 1 + 1 = employee 2.
    const int e = index + RecordsPerBlock() * (BlockCount - 2) + 1;
    const QString undefined = QStringLiteral("Undefined");
    const QString name = m_employees.text(e, QStringLiteral("Description"), undefined);
    qint64 tipBase = 0;
    // Sets every field but PollId, which has to be in the row already.
    const auto fill = [&](int n, const QString& description, double amount, double quantity) {
        table.setValue(QStringLiteral("Cashier"), e);
        table.setValue(QStringLiteral("CashierName"), name);
        table.setValue(QStringLiteral("TotalNum"), n);
        table.setValue(QStringLiteral("Description"), description);
        table.setValue(QStringLiteral("Amount"), amount);
        table.setValue(QStringLiteral("Quantity"), quantity);
        table.setValue(QStringLiteral("TotalType"), TotalType(n));
    };
    for (int n = 1; n <= kTotals; ++n) {
        const qint64 cents = number(data, offset + CounterWidth(), TotalWidth());
        fill(n, m_messages.text(n, QStringLiteral("Description"), undefined), double(cents) / 100,
             double(number(data, offset, CounterWidth())));
        // Kept in whole cents for the estimate, before the division for the Amount field.
        if (n == 1)
            tipBase = cents;
        offset += CounterWidth() + TotalWidth();
        // The row just filled is posted and a new one opened for the next total. The new row lacks
        // its PollId, part of the primary key, so it is set at once.
        table.post();
        table.append();
        table.setValue(QStringLiteral("PollId"), PollId);
    }
    // Fills the row opened after total 118 and does not post it. Posting it here as well would
    // take it out of the caller's handling of refused rows.
    fill(kTipsRow, QStringLiteral("Est. Tips(15%)"), EstimatedTips(tipBase), 0);
}
