#include "registers/sam4s7000/reports/custom.h"

#include "platform/table/table.h"

#include <cmath>

namespace {

constexpr FieldSpec kCustomRptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("CustomNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 17),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("Line", FieldType::Boolean),
};
constexpr IndexSpec kCustomRptIndexes[] = {{"", "PollId;CustomNumber", IndexOption::Primary}};
constexpr ReportSpec kCustomRpt{.className = "tEcrRptSam4s7000Custom",
                             .reportName = "Custom",
                             .layout = {kCustomRptFields, kCustomRptIndexes, 0},
                             .keyFields = "CustomNumber;Description;Line",
                             .displayFields = "CustomNumber;Description;Amount;Quantity;Line",
                             .sumFields = "Amount;Quantity",
                             .templateName = "Sam4s7000Custom.rtm",
                             .fileNumber = 213,
                             .options = tEcrRptSam4s7000::kOptions,
                             // a separator prints without a count or an amount
                             .zeroSkipFields = "Amount;Quantity;Line"};

// The net sales total, whose count the register keeps whole.
constexpr int kNetSalesTotal = 74;
constexpr int kTimePeriodReport = 2;

}  // namespace

const ReportSpec* tEcrRptSam4s7000Custom::Spec() const
{
    return &kCustomRpt;
}

void tEcrRptSam4s7000Custom::OpenLookupTables()
{
    m_lines.read(Machine());
}

void tEcrRptSam4s7000Custom::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    OpenLookupTables();
    tEcrRptSam4s7000::ProcessBlock(table, block);
}

void tEcrRptSam4s7000Custom::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    const int n = index + 1;
    const int report = m_lines.value(n, QStringLiteral("RptNum")).toInt();
    const int total = m_lines.value(n, QStringLiteral("TotalNum")).toInt();
    const int nonAdd = m_lines.value(n, QStringLiteral("NonAdd")).toInt();
    const bool undefined = report == 0 && total == 0;
    const bool subtotal = report == 0 && total == kSubtotal;
    QString description = m_lines.text(n, QStringLiteral("Description"), QStringLiteral("Undefined"));
    if (subtotal && description == QLatin1String("Undefined"))
        description = QStringLiteral("SUBTOTAL");
    if (n == 1)
        m_subQuantity = m_subAmount = 0;

    // the sum in hundredths, as every count and amount it adds up
    double quantity = std::round(m_subQuantity * 100) / 100, amount = std::round(m_subAmount * 100) / 100;
    if (subtotal) {
        m_subQuantity = m_subAmount = 0;
    } else {
        const qint64 count = number(data, offset, CounterWidth());
        quantity = report == kTimePeriodReport || total == kNetSalesTotal ? double(count) : double(count) / 100;
        amount = double(number(data, offset + CounterWidth(), TotalWidth())) / 100;
        const double sign = nonAdd == 1 ? 1 : nonAdd == 2 ? -1 : 0;
        m_subQuantity += sign * quantity;
        m_subAmount += sign * amount;
    }
    offset += CounterWidth() + TotalWidth();
    // a line the store left undefined still moves the running sum by its rule, but is not kept
    if (undefined) {
        table.cancel();
        return;
    }
    table.setValue(QStringLiteral("CustomNumber"), n);
    table.setValue(QStringLiteral("Description"), description);
    table.setValue(QStringLiteral("Quantity"), quantity);
    table.setValue(QStringLiteral("Amount"), amount);
    table.setValue(QStringLiteral("Line"), report == 0 && total == kSeparator);
}
