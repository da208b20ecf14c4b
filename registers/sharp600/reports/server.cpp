/*
 * Decodes the server poll's flat list of records into rows that carry a server number, a server
 * name and a line text, none of which the record itself holds. A running counter in the object
 * supplies the number, so records have to be decoded in the order they arrive. StartPoll clears
 * the counter and the cached names before a poll, and the first decoded record loads the names
 * again.
 */
#include "registers/sharp600/reports/server.h"

#include "platform/table/table.h"

namespace {

// The last three Hex and Signed fields fill the record's 11 bytes: Label at 0 to 1, Amount at 2 to
// 6, Quantity at 7 to 10. For example 10 01, 00 00 00 10 0C, 00 00 00 1C is label 0x1001, amount
// 1.00, quantity 1.
constexpr FieldSpec kServerReportFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Cashier", FieldType::Integer),
    field::PcOnly("CashierName", FieldType::String, 8),
    field::PcOnly("RecNum", FieldType::AutoInc),
    field::Hex("Label", 0, 2),
    field::PcOnly("Description", FieldType::String, 16),
    field::Signed("Amount", 2, 5).cents(),
    field::Signed("Quantity", 7, 4).as(FieldType::Float),
};
constexpr IndexSpec kServerReportIndexes[] = {{"", "PollId;RecNum;Cashier;Label", IndexOption::Primary}};

// Areas X1/Z1 and X2/Z2, the four print choices, read and reset, retrieve choice, register list.
constexpr ReportSpec kServer{.className = "tEcrRptSharp600Server",
                             .reportName = "Server",
                             .layout = {kServerReportFields, kServerReportIndexes, 11},
                             .keyFields = "Cashier;Label;Description;CashierName",
                             .displayFields = "Cashier;CashierName;Label;Description;Amount;Quantity",
                             .sumFields = "Amount;Quantity",
                             .templateName = "Sharp600Cashier.rtm",
                             .fileNumber = 82,
                             .options = tEcrRptSharp600::kSalesOptions};

}  // namespace

const ReportSpec* tEcrRptSharp600Server::Spec() const { return &kServer; }

void tEcrRptSharp600Server::StartPoll()
{
    tEcrRptSharp600::StartPoll();
    m_server = 0;
    m_namesRead = false;
    m_serverNames.clear();
    m_labelTexts.clear();
}

void tEcrRptSharp600Server::readNames()
{
    // Set before the reading, so a machine without a server table is not asked again at every
    // record.
    m_namesRead = true;
    if (const auto servers = OpenModelTable("tEcrPrgSharp600Server")) {
        servers->setIndexName(QString());   // by CashierNumber
        for (bool more = servers->first(); more; more = servers->next())
            m_serverNames << servers->value(QStringLiteral("Name")).toString();
    }
    m_labelTexts = FunctionTexts();
}

void tEcrRptSharp600Server::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    if (!m_namesRead)
        readNames();
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    const int label = row.value("Label").toInt();
    // Counts before the row is filled, so the opening record already belongs to the new server. A
    // server past the end of the name list shows its number, as does 0 for records ahead of the
    // first opening one.
    if (label == kNextServer)
        ++m_server;
    row.setValue("Cashier", m_server);
    row.setValue("CashierName", m_server >= 1 && m_server <= m_serverNames.size() ? m_serverNames.at(m_server - 1).left(8)
                                                                                   : QString::number(m_server));
    row.setValue("Description", m_labelTexts.value(label, QStringLiteral("Undefined")).left(16));
}
