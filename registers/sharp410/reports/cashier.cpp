/*
 * Turns the lines of the cashier report into rows and works out whose each line is, which the
 * record itself does not say. The base class decodes code, amount and count by the field table;
 * DecodeRecord then adds the cashier's number and name and the line's text from lookups loaded at
 * the first record. The cashier count carries over from record to record and block to block, so
 * records must be decoded in report order.
 */
#include "registers/sharp410/reports/cashier.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <map>

namespace {

// The record's 20 characters are 4 + 10 + 6; the PcOnly fields have no place in it and are filled
// on the PC.
constexpr FieldSpec kCashierReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("RecNum", FieldType::AutoInc),
    field::PcOnly("Cashier", FieldType::Integer),
    field::Hex("Label", 0, 4),
    field::PcOnly("CashierName", FieldType::String, tEcrRptSharp410::kCashierNameColumn),
    field::PcOnly("Description", FieldType::String, 16),
    field::Signed("Amount", 4, 10).cents(),
    field::Signed("Quantity", 14, 6).as(FieldType::Float),
};
constexpr IndexSpec kCashierReportIndexes[] = {{"", "PollId;RecNum;Cashier;Label", IndexOption::Primary}};

// Areas "Daily (X1/Z1)" and "PTD (X2/Z2)", the four print choices, modes X and Z.
constexpr quint32 kCashierReportOptions = 3555;

constexpr ReportSpec kCashierReport{.className = "tEcrRptSharp410Cashier",
                              .reportName = "Cashier",
                              .layout = {kCashierReportFields, kCashierReportIndexes, 20},
                              .recordsPerBlock = 50,
                              .keyFields = "RecNum;Cashier;Label;CashierName;Description",
                              .displayFields = "RecNum;Cashier;Label;CashierName;Description;Amount;Quantity",
                              .sumFields = "Amount;Quantity",
                              .templateName = "Sharp410Cashier.rtm",
                              .fileNumber = 82,
                              .options = kCashierReportOptions,
                              .rangeDigits = 4};

}  // namespace

const ReportSpec* tEcrRptSharp410Cashier::Spec() const { return &kCashierReport; }

std::unique_ptr<tEcrPrg> tEcrRptSharp410Cashier::CreateProgramObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("Cashier"));
}

void tEcrRptSharp410Cashier::OpenLookupTables()
{
    if (m_lookups)
        return;
    // Set before the tables are read, so a cashier table that does not open leaves the name list
    // empty and is not tried again until CloseLookupTables.
    m_lookups.emplace();
    if (const auto cashiers = OpenLookupTable(QStringLiteral("Cashier"), ModelPrgClass("Cashier"))) {
        std::map<int, QString> byNumber;   // the table's primary order
        for (bool more = cashiers->first(); more; more = cashiers->next())
            byNumber[cashiers->value(QStringLiteral("CashierNumber")).toInt()] = cashiers->value(QStringLiteral("Name")).toString();
        // Gaps in the numbers close up: cashiers 2, 5 and 9 become names 0, 1 and 2, so the third
        // start code gets the name of cashier 9.
        for (const auto& [number, name] : byNumber)
            m_lookups->names << name;
    }
    m_lookups->texts = TransactionTexts();
}

void tEcrRptSharp410Cashier::CloseLookupTables()
{
    m_lookups.reset();
}

void tEcrRptSharp410Cashier::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    OpenLookupTables();
    // BlockCount is 2 at the first block of records. At the start of the next one the sum is 50 *
    // 1 + 0 = 50, so the count goes on.
    if (RecordsPerBlock() * (BlockCount - 2) + index == 0)   // the report's first line
        m_cashierCounter = 0;
    tEcrRptSharp410::DecodeRecord(row, data, offset, index);
    const int code = row.value("Label").toInt();
    // Counted before it is stored, so the start line itself belongs to the new cashier.
    if (code == kCashierStart)
        ++m_cashierCounter;
    row.setValue("Cashier", m_cashierCounter);
    QString name = QStringLiteral("Undefined");
    if (m_cashierCounter >= 1 && m_cashierCounter <= m_lookups->names.size()) {
        name = CashierNameOf(m_lookups->names[m_cashierCounter - 1]);
        if (name.isEmpty())
            name = QStringLiteral("Cshr %1").arg(m_cashierCounter);
    }
    row.setValue("CashierName", name);
    row.setValue("Description", m_lookups->texts.value(code, QStringLiteral("")));
}
