/*
 * Turns each 11-byte record of the poll into a row of code, amount and count, and adds a running
 * number and a name that the PC works out. StartPoll clears what the last poll loaded, and the
 * first DecodeRecord loads it again through readLookups. StoreRecord relies on that order: it
 * decodes a record first and only then writes the grand-total rows ahead of record 1.
 */
#include "registers/sharp600/reports/trans.h"

#include "platform/table/table.h"

#include <algorithm>

namespace {

// Both the column's width and the length DecodeRecord cuts a name to, so a long function text fits
// its column.
constexpr int kDescriptionWidth = 16;

// The register's fields lie end to end: 0+2, 2+5 and 7+4, which gives the record length 11 in
// kTrans. PcOnly fields take no bytes of the record.
constexpr FieldSpec kTransFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Hex("Label", 0, 2),
    field::PcOnly("Function", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, kDescriptionWidth),
    field::Signed("Amount", 2, 5).cents(),
    field::Signed("Quantity", 7, 4).as(FieldType::Float),
};
constexpr IndexSpec kTransIndexes[] = {{"", "PollId;Label", IndexOption::Primary},
                                       {tEcrRptSharp600Trans::kLineOrder, "PollId;Function"}};

// Areas X1/Z1 and X2/Z2, the four print choices, read and reset, retrieve choice, register list.
constexpr ReportSpec kTrans{.className = "tEcrRptSharp600Trans",
                            .reportName = "Transactions",
                            .layout = {kTransFields, kTransIndexes, 11},
                            .keyFields = "Label",
                            .displayFields = "Label;Function;Description;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .templateName = "Sharp600Trans.rtm",
                            .fileNumber = 49,
                            .options = tEcrRptSharp600::kSalesOptions};

}  // namespace

const ReportSpec* tEcrRptSharp600Trans::Spec() const { return &kTrans; }

std::array<QString, tEcrRptSharp600Trans::kGrandTotals> tEcrRptSharp600Trans::GrandTotalDescriptions(bool consolidated)
{
    const QString prefix = consolidated ? QStringLiteral("CONS.") : QStringLiteral("CUR.");
    return {prefix + QStringLiteral(" GT 1"), prefix + QStringLiteral(" GT 2"), prefix + QStringLiteral(" GT 3"),
            prefix + QStringLiteral(" TRAIN GT")};
}

bool tEcrRptSharp600Trans::IsConsolidatedGrandTotal(const QString& description)
{
    const auto all = GrandTotalDescriptions(true);
    return std::find(all.begin(), all.end(), description) != all.end();
}

void tEcrRptSharp600Trans::StartPoll()
{
    tEcrRptSharp600::StartPoll();
    m_lookupsRead = false;
    m_consolidated = false;
    m_texts.clear();
}

void tEcrRptSharp600Trans::readLookups()
{
    // Set before the reading, so a lookup that fails is not tried again for every record. Without
    // a parameter row m_consolidated stays false and the totals read "CUR.".
    m_lookupsRead = true;
    m_texts = FunctionTexts();
    if (const auto srv = OpenSrvParameters(); srv && srv->first())
        m_consolidated = srv->value(QStringLiteral("InLineSystem")).toBool() && srv->value(QStringLiteral("RegisterIs")).toInt() >= 1;
}

void tEcrRptSharp600Trans::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    if (!m_lookupsRead)
        readLookups();
    // The base decode fills Label, which the name lookup below needs.
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    row.setValue("Function", RecordOrdinal());
    row.setValue("Description", m_texts.value(row.value("Label").toInt(), QStringLiteral("Undefined")).left(kDescriptionWidth));
}

void tEcrRptSharp600Trans::StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index, bool)
{
    RecordRow record = NewRow();
    DecodeRecord(record, block, offset, index);
    // m_consolidated is valid here only because DecodeRecord has just run. The loop gives Label 1
    // with Function 996 up to Label 4 with Function 999.
    if (RecordOrdinal() == 1) {
        const auto descriptions = GrandTotalDescriptions(m_consolidated);
        for (int i = 0; i < kGrandTotals; ++i) {
            RecordRow total = NewRow();
            total.setValue("Label", i + 1);
            total.setValue("Function", kFirstGrandTotalFunction + i);
            total.setValue("Description", descriptions[size_t(i)]);
            StoreReportRow(table, total, false);
        }
    }
    // Tested after the grand totals are stored, so a first record of zeros still brings them.
    if (SkipZeroRows && record.value("Amount").toDouble() == 0 && record.value("Quantity").toDouble() == 0)
        return;
    StoreReportRow(table, record, false);
}
