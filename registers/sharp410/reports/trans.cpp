/*
 * Decodes the transaction report's records, names each line and puts the machine's four grand
 * totals ahead of the first one. StoreRecord decodes through DecodeRecord, which opens the lookups
 * on first use, lets the base fill the declared fields and then adds the description. The lookups
 * hold the machine's texts and the grand totals together in m_lookups; they stay until
 * CloseLookupTables resets them, so the records of one poll share a single reading.
 */
#include "registers/sharp410/reports/trans.h"

#include "platform/table/table.h"

#include <algorithm>

namespace {

constexpr int kDescriptionWidth = 16;

// The record "3001" "0000012345" "00012D" gives Label 12289, Amount 12.34 and Quantity -12: the
// last character of both signed fields is the sign, and D is negative. The received fields cover
// offsets 0 to 19, the 20 characters named in the layout.
constexpr FieldSpec kTransFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::Hex("Label", 0, 4).as(FieldType::Float),
    field::PcOnly("Description", FieldType::String, kDescriptionWidth),
    field::Signed("Amount", 4, 10).cents(),
    field::Signed("Quantity", 14, 6).as(FieldType::Float),
};
// The grand-total rows use Labels 1 to 4 under the same key as the totalisers, whose lowest listed
// code is 0x1001, so the two do not meet.
constexpr IndexSpec kTransIndexes[] = {{"", "PollId;Label", IndexOption::Primary}};

// Areas X1/Z1 and X2/Z2, the four print choices, mode X only, the retrieve choice.
constexpr quint32 kTransOptions = 5603;

constexpr ReportSpec kTrans{.className = "tEcrRptSharp410Trans",
                            .reportName = "Transaction",
                            .layout = {kTransFields, kTransIndexes, 20},
                            .recordsPerBlock = 50,
                            .keyFields = "Label;Description",
                            .displayFields = "Label;Description;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .templateName = "Sharp410Trans.rtm",
                            .fileNumber = 49,
                            .options = kTransOptions};

// The register's names of its totalisers.
struct Totaliser {
    quint16 code;
    const char* name;
};
constexpr Totaliser kTotalisers[] = {
    {0x1201, "(-)1"}, {0x1202, "(-)2"}, {0x1203, "(-)3"}, {0x1204, "(-)4"},
    {0x1001, "1%"}, {0x1002, "2%"}, {0x1003, "3%"}, {0x1004, "4%"},
    {0x3001, "NET1"},
    {0x2001, "TAXABLE1 ST"}, {0x2201, "GROSS TAX1"}, {0x2301, "REFUND TAX1"}, {0x2101, "NET TAX1"}, {0x2F01, "EXEMPT TAX1"},
    {0x2002, "TAXABLE2 ST"}, {0x2202, "GROSS TAX2"}, {0x2302, "REFUND TAX2"}, {0x2102, "NET TAX2"}, {0x2F02, "EXEMPT TAX2"},
    {0x2003, "TAXABLE3 ST"}, {0x2203, "GROSS TAX3"}, {0x2303, "REFUND TAX3"}, {0x2103, "NET TAX3"}, {0x2F03, "EXEMPT TAX3"},
    {0x2004, "TAXABLE4 ST"}, {0x2204, "GROSS TAX4"}, {0x2304, "REFUND TAX4"}, {0x2104, "NET TAX4"}, {0x2F04, "EXEMPT TAX4"},
    {0x2500, "GROSS M-TAX"}, {0x2600, "REFUND M-TAX"}, {0x2400, "NET M-TAX"}, {0x2900, "NON GST SUBTOTAL"},
    {0x2A00, "PST TOTAL"}, {0x2B00, "GST TOTAL"},
    {0x2801, "FS1 FORGIVE"}, {0x2802, "FS2 FORGIVE"}, {0x2803, "FS3 FORGIVE"},
    {0x2700, "TOTAL TAX"}, {0x3000, "NET"}, {0x3002, "NET2"}, {0x1400, "COUPON PLU"},
    {0x4100, "ITEM VOID"}, {0x4400, "SBTL VOID"}, {0x4300, "MANAGER VOID"}, {0x4200, "VOID MODE"}, {0x4000, "REFUND"},
    {0x4600, "HASH VOID"}, {0x4500, "HASH REFUND"},
    {0x5100, "NO SALE"}, {0x5300, "VP COUNTER"}, {0x5900, "BILL COUNTER"}, {0x5400, "DRAWER COUNTER"}, {0x5A00, "TRAY TOTAL"},
    {0x6000, "PBAL COUNTER"}, {0x6100, "SERVICE COUNTER"}, {0x6500, "DEPOSIT"}, {0x6600, "DEPOSIT REFUND"},
    {0x5000, "CUSTOMER"}, {0x3003, "NET3 (SALES)"},
    {0x7001, "CASH"}, {0x7002, "CASH2"}, {0xC000, "FS SALE"},
    {0xD001, "RA1"}, {0xD002, "RA2"}, {0xD101, "PO1"}, {0xD102, "PO2"},
    {0x8300, "CHECK CASHING"}, {0x8200, "CHECK CHANGE"}, {0xC200, "FS CHANGE"},
    {0xB001, "CONV 1"}, {0xB002, "CONV 2"}, {0xB003, "CONV 3"}, {0xB004, "CONV 4"}, {0xC100, "FS IN DRAWER"},
    {0x9101, "GROSS CHARGE1"}, {0x9201, "REFUND CHARGE1"}, {0x9102, "GROSS CHARGE2"}, {0x9202, "REFUND CHARGE2"},
    {0x9103, "GROSS CHARGE3"}, {0x9203, "REFUND CHARGE3"}, {0x9104, "GROSS CHARGE4"}, {0x9204, "REFUND CHARGE4"},
    {0x9105, "GROSS CHARGE5"}, {0x9205, "REFUND CHARGE5"},
    {0x8001, "CHECK1"}, {0x8002, "CHECK2"}, {0x7200, "CASH+CHECK IN DRAWER"}, {0x7100, "CASH IN DRAWER"},
    {0x3501, "COMMISSION SALE1"}, {0x3502, "COMMISSION SALE2"}, {0x3503, "COMMISSION SALE3"},
    {0x3504, "COMMISSION SALE4"}, {0x3505, "COMMISSION SALE5"}, {0x3506, "COMMISSION SALE6"},
    {0x3507, "COMMISSION SALE7"}, {0x3508, "COMMISSION SALE8"}, {0x3509, "COMMISSION SALE9"},
    {0x3600, "NON COM."},
};
// A code added or dropped stops the build until this count is changed with it.
static_assert(std::size(kTotalisers) == 99);

// The grand-total columns of the Current GT file, Label 1 to 4.
constexpr const char* kGrandTotalColumns[] = {"GT1", "GT2", "GT3", "TrainGT"};

}  // namespace

const ReportSpec* tEcrRptSharp410Trans::Spec() const { return &kTrans; }

const std::array<QString, tEcrRptSharp410Trans::kGrandTotals>& tEcrRptSharp410Trans::GrandTotalDescriptions()
{
    // The fourth is "Current Training GT" cut to the column's 16 characters.
    static const std::array<QString, kGrandTotals> descriptions{
        QStringLiteral("Current GT 1"), QStringLiteral("Current GT 2"), QStringLiteral("Current GT 3"),
        (QStringLiteral("Current") + QStringLiteral(" Training GT")).left(kDescriptionWidth)};
    return descriptions;
}

// Compares with the cut text, so "Current Training" matches and "Current Training GT" does not.
bool tEcrRptSharp410Trans::IsGrandTotal(const QString& description)
{
    const auto& all = GrandTotalDescriptions();
    return std::find(all.begin(), all.end(), description) != all.end();
}

QString tEcrRptSharp410Trans::BuiltInName(int code)
{
    // A plain search that ends at the first match; 0x7200 finds "CASH+CHECK IN DRAWER", 20
    // characters, and returns "CASH+CHECK IN DR".
    for (const Totaliser& t : kTotalisers)
        if (t.code == code)
            return QString::fromLatin1(t.name).left(kDescriptionWidth);
    return QStringLiteral("Unkown");
}

void tEcrRptSharp410Trans::OpenLookupTables()
{
    if (m_lookups)
        return;
    // Engaged before anything is read, so an early return below still counts as opened: a failed
    // save is noted once and not again for the next record.
    m_lookups.emplace();
    m_lookups->texts = TransactionTexts();
    const QString gtClass = ModelPrgClass("CurrentGT");
    // The texts are already loaded at this point, so a fault costs the amounts and not the names.
    if (const QString why = SaveAheadFault(gtClass); !why.isEmpty()) {
        PollNotes << QStringLiteral("Grand totals of %1 left empty: %2").arg(GetReportName(), why);
        return;
    }
    const std::unique_ptr<platform::Table> totals = OpenLookupTable(QStringLiteral("Current GT"), gtClass);
    if (!totals || !totals->first())
        return;   // an empty Current GT table: the rows carry no amounts
    // The order of the columns must match GrandTotalDescriptions, since StoreRecord pairs the two
    // by index.
    for (int i = 0; i < kGrandTotals; ++i)
        m_lookups->grandTotals[size_t(i)] = totals->value(QLatin1String(kGrandTotalColumns[i]));
}

void tEcrRptSharp410Trans::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    OpenLookupTables();
    // The base has to run first, because the code is read back from the Label it stores.
    tEcrRptSharp410::DecodeRecord(row, data, offset, index);
    const int code = row.value("Label").toInt();
    const auto text = m_lookups->texts.constFind(code);
    // A text that is found but empty is used as it stands; the built-in name is for codes without
    // a text.
    row.setValue("Description", (text != m_lookups->texts.constEnd() ? *text : BuiltInName(code)).left(kDescriptionWidth));
}

void tEcrRptSharp410Trans::StoreRecord(platform::Table& table, const QByteArray& block, int offset, int index,
                                       bool intoHeaderRow)
{
    RecordRow record = NewRow();
    // Must come before the totals are written: decoding opens m_lookups, which the loop below
    // dereferences.
    DecodeRecord(record, block, offset, index);
    if (intoHeaderRow) {
        for (int i = 0; i < kGrandTotals; ++i) {
            RecordRow total = NewRow();
            total.setValue("Label", double(i + 1));
            total.setValue("Description", GrandTotalDescriptions()[size_t(i)]);
            total.setValue("Amount", m_lookups->grandTotals[size_t(i)]);
            // Only the first total takes the header row; the other three and the record itself get
            // rows of their own. A total's Quantity is left unset.
            StoreReportRow(table, total, i == 0);
        }
    }
    StoreReportRow(table, record, false);
}
