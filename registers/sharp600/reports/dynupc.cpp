/*
 * Decodes the dynamic item records of register file 50 into rows, either one per item and price
 * level or the same records with a department added. StartPoll resets the state shared with the
 * PLU report, RecordFields places the counters by the header's widths, and DecodeRecord builds the
 * row. The level is found by comparing a code with the one before it, so records must be decoded
 * once each and in arrival order. By Dept runs the first report's decoding into a scratch row and
 * copies the values under its own column names.
 */
#include "registers/sharp600/reports/dynupc.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <array>

namespace {

constexpr int kDynNameWidth = 16;
constexpr int kDynCodeBytes = 7;

// Declared in the short layout; the header and the allocation move the counter groups.
constexpr FieldSpec kDynUpcFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, kDynNameWidth),
    field::Signed("Amount", 7, 5).cents(),
    field::Signed("Quantity", 12, 4).as(FieldType::Float),
    field::Signed("WasteAmount", 16, 5).cents(),
    field::Signed("WasteQuantity", 21, 4).as(FieldType::Float),
    field::Signed("RefundAmount", 25, 5).cents(),
    field::Signed("RefundQuantity", 30, 4).as(FieldType::Float),
    field::Signed("CouponAmount", 34, 5).cents(),
    field::Signed("CouponQuantity", 39, 4).as(FieldType::Float),
    field::PcOnly("NetAmount", FieldType::Currency),
    field::PcOnly("NetQuantity", FieldType::Float),
};
// Position of Amount in kDynUpcFields, from 0. Group k uses columns 5 + 2k and 6 + 2k, so coupon
// (k = 3) is at 11 and 12. RecordFields and DecodeRecord address the counters this way, so a
// column added ahead of Amount must move this number too.
constexpr int kDynFirstCounter = 5;   // Amount; then Quantity, and so on a group at a time
constexpr int kDynGroups = tEcrRptSharp600DynUpc::kDynamicGroups;
// Two forms of one code may reduce to one number on one level: the record's place keeps both.
constexpr IndexSpec kDynUpcIndexes[] = {{"", "PollId;PLUCode;Level;Number", IndexOption::Primary}};
// 43 bytes is the short layout: 7 of code and four groups of 9.
constexpr RecordLayout kDynUpcLayout{kDynUpcFields, kDynUpcIndexes, 43};

// Areas X1/Z1 and X2/Z2, the four print choices, read and reset, retrieve choice, register list.
constexpr ReportSpec kDynUpc{.className = "tEcrRptSharp600DynUpc",
                             .reportName = "Dynamic UPC",
                             .layout = kDynUpcLayout,
                             .keyFields = "Level;PLUCode;Description",
                             .displayFields = "Number;PLUCode;Level;Description;Amount;Quantity;WasteAmount;WasteQuantity;"
                                              "RefundAmount;RefundQuantity;CouponAmount;CouponQuantity;NetAmount;NetQuantity",
                             .sumFields = "Amount;Quantity;WasteAmount;WasteQuantity;RefundAmount;RefundQuantity;"
                                          "CouponAmount;CouponQuantity;NetAmount;NetQuantity",
                             .templateName = "Sharp600DynUPC.rtm",
                             .fileNumber = 50,
                             .options = tEcrRptSharp600::kSalesOptions,
                             .zeroSkipFields = "Amount;Quantity;WasteAmount;WasteQuantity;RefundAmount;RefundQuantity;"
                                               "CouponAmount;CouponQuantity;NetAmount;NetQuantity"};

// "Poll Id" beside PollId: the register's programs named the column so; the browser finds a
// poll's rows by PollId.
constexpr FieldSpec kDynByDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Poll Id", FieldType::Integer),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("PLU Num", FieldType::Float),
    field::PcOnly("Dept", FieldType::Integer),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
    field::PcOnly("Waste Amt", FieldType::Currency),
    field::PcOnly("Waste Qty", FieldType::Float),
    field::PcOnly("Refund Amt", FieldType::Currency),
    field::PcOnly("Refund Qty", FieldType::Float),
    field::PcOnly("Coupon Amt", FieldType::Currency),
    field::PcOnly("Coupon Qty", FieldType::Float),
};
constexpr IndexSpec kDynByDeptIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};

// The record length is 0 because no column here is read from the bytes directly; RecordDeclaration
// supplies the layout for that and DecodeRecord fills these columns.
constexpr ReportSpec kDynByDept{.className = "tEcrRptSharp600DynUpcByDept",
                             .reportName = "Dynamic UPC By Dept",
                             .layout = {kDynByDeptFields, kDynByDeptIndexes, 0},
                             .fileNumber = 50,
                             .options = 15841};

// The By Dept columns of the Dynamic UPC row's counters, in the same order.
constexpr std::array<std::pair<const char*, const char*>, 8> kDynByDeptCounters{{
    {"Amount", "Amount"}, {"Quantity", "Quantity"}, {"Waste Amt", "WasteAmount"}, {"Waste Qty", "WasteQuantity"},
    {"Refund Amt", "RefundAmount"}, {"Refund Qty", "RefundQuantity"}, {"Coupon Amt", "CouponAmount"},
    {"Coupon Qty", "CouponQuantity"},
}};

// Where group k's amount and quantity lie (bytes), and whether the header gives it a width.
struct DynGroup {
    int amount, quantity;
    bool present;
};

// With an item text of 16 bytes, the refund group (k = 2) has its amount and quantity at 25 and 30
// in the short layout, 52 and 57 in the long one, 41 and 46 in the compact one.
DynGroup dynGroupAt(tEcrRptSharp600DynUpc::Layout layout, int k, const std::array<quint8, 80>& w)
{
    using L = tEcrRptSharp600DynUpc::Layout;
    const bool present = k == 0 ? true
                       : k == 1 ? w[40] > 0 || (layout == L::Compact && w[41] > 0)
                       : k == 2 ? w[56] > 0
                                : w[72] > 0;
    switch (layout) {
    case L::Short: return {7 + 9 * k, 12 + 9 * k, present};
    case L::Long: return {16 + 18 * k, 21 + 18 * k, present};
    case L::Compact: break;
    }
    // Nine bytes a group after the item text, as the sales and waste groups lie.
    const int t = 7 + w[4];
    return {t + 9 * k, t + 5 + 9 * k, present};
}

}  // namespace

const ReportSpec* tEcrRptSharp600DynUpc::Spec() const { return &kDynUpc; }

std::unique_ptr<tEcrPrg> tEcrRptSharp600DynUpc::CreateProgramObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("DynUPC"));
}

// Unlike LayoutOf of the PLU report, neither the retrieve choice nor the transfer mode counts
// here, and Field03 is tested first: without it the area makes no difference.
tEcrRptSharp600DynUpc::Layout tEcrRptSharp600DynUpc::DynamicLayoutOf(const Allocation& allocation, int area)
{
    if (!allocation.field03)
        return Layout::Compact;
    return area == 1 ? Layout::Long : Layout::Short;
}

tEcrRptSharp600DynUpc::Layout tEcrRptSharp600DynUpc::PollLayoutKind() const
{
    return DynamicLayoutOf(allocation(), GetOption(ReportOption::AreaToPoll));
}

// Replaces the PLU report's version instead of extending it: that one looks up the combo columns
// by name, which this layout lacks, and would throw. Absent groups get offset -1, so their bytes
// are not read and DecodeRecord puts 0 in the counters.
void tEcrRptSharp600DynUpc::RecordFields(std::vector<FieldSpec>& fields) const
{
    const Layout layout = PollLayoutKind();
    for (int k = 0; k < kDynGroups; ++k) {
        const DynGroup g = dynGroupAt(layout, k, FieldWidthBytes);
        FieldSpec& amount = fields[size_t(kDynFirstCounter + 2 * k)];
        FieldSpec& quantity = fields[size_t(kDynFirstCounter + 2 * k + 1)];
        amount.offset = g.present ? g.amount : -1;
        quantity.offset = g.present ? g.quantity : -1;
    }
}

void tEcrRptSharp600DynUpc::StartPoll()
{
    // The base goes first because it throws when the file allocation has no PLU row; it also sets
    // the level back to 1.
    tEcrRptSharp600Plu::StartPoll();
    m_dynamicItems.clear();
}

const sharp600::ItemCatalogue& tEcrRptSharp600DynUpc::DynamicItems()
{
    return m_dynamicItems.readOnce([this] { return OpenModelTable("tEcrPrgSharp600DynUPC"); });
}

qint64 tEcrRptSharp600DynUpc::WithoutFirstDigit(qint64 digits)
{
    // Ten to the 13th, so the remainder drops the 14th digit from the right: 12345678901234 gives
    // 2345678901234.
    constexpr qint64 kThirteenDigits = 10'000'000'000'000;
    return digits % kThirteenDigits;
}

void tEcrRptSharp600DynUpc::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    // The base decoder takes offset by reference, so the record's start is kept for reading the
    // code again below.
    const int start = offset;
    // Calls the common Sharp 600 decoder and not the PLU report's, which would write combo columns
    // this row lacks and would call LevelOf as well.
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    const qint64 digits = ReadNumberAt(data, start, 0, kDynCodeBytes, false);
    // Call this once per record: a second call with the same digits would count as a code that did
    // not rise and start another level.
    const int level = LevelOf(digits);
    const sharp600::ItemCode& item = ClassifyItem(digits);
    // Every level above 1 is named by its price name (levels past 6 by the item's own name).
    const QString name = DynamicItems().name(item, level, true);
    row.setValue("Number", RecordOrdinal());
    row.setValue("Level", level);
    row.setValue("PLUCode", double(item.hasForm() ? item.code : WithoutFirstDigit(digits)));
    row.setValue("Description", name.isEmpty() ? sharp600::ItemCatalogue::undefined() : name.left(kDynNameWidth));
    double amount = 0, quantity = 0;
    for (int k = 0; k < kDynGroups; ++k) {
        const int a = kDynFirstCounter + 2 * k;
        // A null counter becomes 0 so that the stored row and the net sums hold numbers.
        if (row.at(a).isNull())
            row[a] = 0.0;
        if (row.at(a + 1).isNull())
            row[a + 1] = 0.0;
        // Only the sales quantity comes in thousandths, 2500 meaning 2.5. It is divided before it
        // is added below, or NetQuantity would mix the two scales.
        if (k == 0 && CountsFractions())
            row[a + 1] = row.at(a + 1).toDouble() / 1000.0;
        // The net is a plain sum of signed values: sales of 10.00 and a refund of -2.00 give 8.00.
        amount += row.at(a).toDouble();
        quantity += row.at(a + 1).toDouble();
    }
    row.setValue("NetAmount", amount);
    row.setValue("NetQuantity", quantity);
}

// --- Dynamic UPC By Dept ---------------------------------------------------------------------------

const ReportSpec* tEcrRptSharp600DynUpcByDept::Spec() const { return &kDynByDept; }

QString tEcrRptSharp600DynUpcByDept::GetTableName() const
{
    // Passes over the parent's fixed name, so these rows do not go to the Dynamic UPC table.
    return tEcrRpt::GetTableName();
}

const RecordLayout& tEcrRptSharp600DynUpcByDept::RecordDeclaration() const
{
    return kDynUpcLayout;
}

void tEcrRptSharp600DynUpcByDept::StartPoll()
{
    // Must come before the base call, which would otherwise look for the allocation's PLU row and
    // throw without it.
    SetAllocation({});   // the compact layout whatever the allocation says
    tEcrRptSharp600DynUpc::StartPoll();
}

void tEcrRptSharp600DynUpcByDept::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    // The parent's decoder writes counters by column position, so it needs a row of its own layout
    // and cannot be given this report's row.
    RecordRow item(kDynUpcLayout);
    tEcrRptSharp600DynUpc::DecodeRecord(item, data, offset, index);
    // LastItem is the code the parent's decoder has just classified, so the lookup has to follow
    // that call.
    const sharp600::ItemRow* found = DynamicItems().find(LastItem());
    row.setValue("Poll Id", PollId);
    row.setValue("Number", item.value("Number"));
    row.setValue("PLU Num", item.value("PLUCode"));
    row.setValue("Dept", found ? found->deptNumber : 0);
    row.setValue("Level", item.value("Level"));
    for (const auto& [column, from] : kDynByDeptCounters)
        row.setValue(column, item.value(from));
}
