/*
 * Decodes the PLU records of register file 17 into item rows, with or without a department, and
 * into stock rows. For the two sales reports the allocation's PLU row decides both the request and
 * where RecordFields looks for the counters, so it is cached and used for both. DecodeRecord then
 * reads the counters, works out the level from the order of the codes, and takes names from the
 * machine's PLU table. The department report adds its columns after that decoding. The stock
 * report uses neither allocation nor levels: its request is fixed and only the text width moves
 * its fields.
 */
#include "registers/sharp600/reports/plu.h"

#include "engine/ecrregistry.h"
#include "engine/pollcontext.h"
#include "platform/table/table.h"

#include <stdexcept>

namespace {

constexpr int kCodeBytes = 7;
constexpr int kAmountBytes = 5;
constexpr int kQuantityBytes = 4;
constexpr int kItemNameColumn = 16;
constexpr int kDepartmentColumn = 20;
constexpr int kStockItemNameColumn = 20;
constexpr const char* kPluTable = "tEcrPrgSharp600PLU";   // the item names, prices and departments

// The counters of group k (sales, combo, waste, refund, coupon); the sales quantity alone
// counts thousandths where the register counts fractions.
constexpr const char* kAmounts[] = {"Amount", "ComboAmount", "WasteAmount", "RefundAmount", "CouponAmount"};
// Parallel to kAmounts: the same index must mean the same group in both. The waste quantity column
// is plainly "Waste". A name here that the field tables lack makes fieldNamed throw.
constexpr const char* kQuantities[] = {"Quantity", "ComboQuantity", "Waste", "RefundQuantity", "CouponQuantity"};

// The counters are declared where the short layout has them; RecordFields moves them.
constexpr FieldSpec amount(int group, const char* column, bool currency)
{
    // Group 4 (coupon) lands at 43 for the amount and 48 for the quantity.
    const FieldSpec f = field::Signed(column, kCodeBytes + 9 * group, kAmountBytes);
    return currency ? f.cents() : f.scaled(2);
}
constexpr FieldSpec quantity(int group, const char* column)
{
    return field::Signed(column, kCodeBytes + kAmountBytes + 9 * group, kQuantityBytes).as(FieldType::Float);
}
// The code's 14 digits, classified by the report itself.
constexpr FieldSpec kCode = field::Custom("PLUCode", FieldType::Float, 0, kCodeBytes);
// 7 + 9 * 5 = 52 bytes.
constexpr int kShortRecord = kCodeBytes + 9 * tEcrRptSharp600Plu::kGroups;

// The order of the counters here is only the column order. Coupon stands before refund although it
// follows it in the record; that is harmless because RecordFields finds the columns by name.
constexpr FieldSpec kPluFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Level", FieldType::Integer),
    kCode,
    field::PcOnly("Type", FieldType::String, 6),
    field::PcOnly("Description", FieldType::String, kItemNameColumn),
    amount(0, "Amount", true),
    quantity(0, "Quantity"),
    amount(1, "ComboAmount", true),
    quantity(1, "ComboQuantity"),
    quantity(2, "Waste"),
    amount(2, "WasteAmount", false),
    amount(4, "CouponAmount", false),
    quantity(4, "CouponQuantity"),
    amount(3, "RefundAmount", false),
    quantity(3, "RefundQuantity"),
};
// A code and its form make the item: a PLU 123456 and a UPC-E 123456 on one level are two rows.
constexpr IndexSpec kPluIndexes[] = {{"", "PollId;PLUCode;Type;Level", IndexOption::Primary}};

constexpr FieldSpec kPluByDeptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("DeptNumber", FieldType::Integer),
    kCode,
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("Type", FieldType::String, 6),
    field::PcOnly("Description", FieldType::String, kItemNameColumn),
    amount(0, "Amount", true),
    quantity(0, "Quantity"),
    amount(1, "ComboAmount", true),
    quantity(1, "ComboQuantity"),
    quantity(2, "Waste"),
    amount(2, "WasteAmount", false),
    field::PcOnly("Department", FieldType::String, kDepartmentColumn),
    quantity(3, "RefundQuantity"),
    amount(3, "RefundAmount", false),
    quantity(4, "CouponQuantity"),
    amount(4, "CouponAmount", false),
};
constexpr IndexSpec kPluByDeptIndexes[] = {{"", "PollId;DeptNumber;Level;PLUCode;Type", IndexOption::Primary}};

// With Zero Skip a row stays when any counter is not 0.
constexpr const char* kZeroSkip =
    "Amount;Quantity;Waste;WasteAmount;RefundAmount;RefundQuantity;CouponAmount;CouponQuantity;ComboAmount;ComboQuantity";

constexpr ReportSpec kPlu{
    .className = "tEcrRptSharp600Plu",
    .reportName = "PLU/UPC",
    .layout = {kPluFields, kPluIndexes, kShortRecord},
    .keyFields = "Level;PLUCode;Type",
    // the item's name as the latest poll had it: what a consolidated print shows where the
    // machine's PLU table does not name the item
    .displayFields = "PLUCode;Level;Type;Description;Amount;Quantity;ComboAmount;ComboQuantity;Waste;WasteAmount;"
                     "CouponQuantity;CouponAmount;RefundQuantity;RefundAmount",
    .sumFields = "Amount;Quantity;ComboAmount;ComboQuantity;Waste;WasteAmount;CouponQuantity;CouponAmount;RefundQuantity;"
                 "RefundAmount",
    .templateName = "Sharp600PLUTermAndEnhance.rtm",
    .fileNumber = 17,
    .options = tEcrRptSharp600::kSalesOptions,
    .zeroSkipFields = kZeroSkip};

constexpr ReportSpec kPluByDept{
    .className = "tEcrRptSharp600PluByDept",
    .reportName = "PLU/UPC By Dept",
    .layout = {kPluByDeptFields, kPluByDeptIndexes, kShortRecord},
    .keyFields = "DeptNumber;Level;PLUCode;Type",
    .displayFields = "DeptNumber;PLUCode;Number;Level;Type;Description;Amount;Quantity;ComboAmount;ComboQuantity;Waste;"
                     "WasteAmount;Department;RefundQuantity;RefundAmount;CouponQuantity;CouponAmount",
    .sumFields = "Amount;Quantity;ComboAmount;ComboQuantity;Waste;WasteAmount;RefundQuantity;RefundAmount;CouponQuantity;"
                 "CouponAmount",
    .templateName = "Sharp600PluByDeptTermandEnhance.rtm",
    .fileNumber = 17,
    .options = tEcrRptSharp600::kSalesOptions,
    .zeroSkipFields = kZeroSkip};

// Declared for a text of 16 bytes; field width 4 moves what follows it.
constexpr FieldSpec kStockFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    kCode,
    field::Text("Description", kCodeBytes, 16, kStockItemNameColumn),
    field::PcOnly("Type", FieldType::String, 6),
    field::Signed("Stock", kCodeBytes + 16, 4).as(FieldType::Float),
    field::PcOnly("Price", FieldType::Currency),
    field::Signed("MinStock", kCodeBytes + 20, 4).as(FieldType::Float),
};
constexpr IndexSpec kStockIndexes[] = {{"", "PollId;PLUCode;Type", IndexOption::Primary}};

// Area X1/Z1, the four print choices, read and reset, all or a range, register list.
constexpr ReportSpec kPluStock{.className = "tEcrRptSharp600PluStock",
                               .reportName = "PLU/UPC Stock",
                               .layout = {kStockFields, kStockIndexes, kCodeBytes + 24},
                               .fileNumber = 17,
                               .options = 77281};

// The reference points into the vector, so use it before anything is added to or removed from the
// vector. A missing column is a mistake in the field tables, hence logic_error and not a poll
// error.
FieldSpec& fieldNamed(std::vector<FieldSpec>& fields, const char* column)
{
    for (FieldSpec& f : fields)
        if (f.column && qstrcmp(f.column, column) == 0)
            return f;
    throw std::logic_error(std::string("no field ") + column);
}

}  // namespace

const QString tEcrRptSharp600Plu::kNoAllocation =
    QStringLiteral("PLU/UPC is not in the file allocation; save File Allocations first");

tEcrRptSharp600Plu::tEcrRptSharp600Plu()
{
    SetOption(8, 1);
}

const ReportSpec* tEcrRptSharp600Plu::Spec() const { return &kPlu; }
const ReportSpec* tEcrRptSharp600PluByDept::Spec() const { return &kPluByDept; }
const ReportSpec* tEcrRptSharp600PluStock::Spec() const { return &kPluStock; }

// Added up as int because the widths are single bytes: 80 of them can reach 20400, far past what a
// quint8 holds.
int tEcrRptSharp600Plu::RecordBytes() const
{
    int sum = 0;
    for (quint8 w : FieldWidthBytes)
        sum += w;
    return sum;
}

std::unique_ptr<tEcrPrg> tEcrRptSharp600Plu::CreateProgramObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("PLU"));
}

// Field04 must be above 16, while the other two count from 4 on. Values 4, 16 and 3 therefore give
// true, false, false.
tEcrRptSharp600Plu::Allocation tEcrRptSharp600Plu::AllocationOf(int field03, int field04, int field56)
{
    return {field03 >= 4, field04 > 16, field56 >= 4};
}

QString tEcrRptSharp600Plu::RequestParam(int area, const Allocation& a)
{
    // Field56 is tested before field03, so an allocation with both set sends the longer,
    // five-group request.
    if (area == 1)
        return a.field56 ? QStringLiteral("01800180018001800180")
             : a.field03 ? QStringLiteral("018001800180")
                         : QStringLiteral("008000800080");
    return a.field56 ? QStringLiteral("01000100010001000100")
         : a.field03 ? QStringLiteral("010001000180")
                     : QStringLiteral("010001000100");
}

// With field03, only area 1 with a retrieve choice other than 1 is long. Without it the transfer
// mode matters: area 1 with field56 also off is long in text form but compact in binary. The short
// layout never occurs without field03.
tEcrRptSharp600Plu::Layout tEcrRptSharp600Plu::LayoutOf(const Allocation& a, int area, int retrieval, bool binary)
{
    if (a.field03)
        return area == 1 && retrieval != 1 ? Layout::Long : Layout::Short;
    const bool longLayout = binary ? area == 1 && a.field56 : area == 1;
    return longLayout ? Layout::Long : Layout::Compact;
}

std::array<bool, tEcrRptSharp600Plu::kGroups> tEcrRptSharp600Plu::GroupsPresent(const std::array<quint8, kWidthCount>& w,
                                                                               const Allocation& a, bool binary)
{
    // The text form without the short layout's flag also finds combo and waste one field on.
    const bool nextField = !binary && !a.field03;
    // Sales is taken as present whatever its width. Refund and coupon are judged by one width
    // alone, even in the text form.
    return {true, w[24] > 0 || (nextField && w[25] > 0), w[40] > 0 || (nextField && w[41] > 0), w[56] > 0, w[72] > 0};
}

// A table that cannot be opened and a table without row 17 give the same empty result, so callers
// cannot tell them apart.
std::optional<tEcrRptSharp600Plu::Allocation> tEcrRptSharp600Plu::readAllocation() const
{
    const std::unique_ptr<platform::Table> files = OpenModelTable("tEcrPrgSharp600FileAlloc");
    if (!files)
        return std::nullopt;
    for (bool more = files->first(); more; more = files->next())
        if (files->value(QStringLiteral("FileNumber")).toInt() == kAllocationRow)
            return AllocationOf(files->value(QStringLiteral("Field03")).toInt(), files->value(QStringLiteral("Field04")).toInt(),
                                files->value(QStringLiteral("Field56")).toInt());
    return std::nullopt;
}

const tEcrRptSharp600Plu::Allocation& tEcrRptSharp600Plu::allocation() const
{
    // Read on first use and kept in the mutable member, which is why a const method can fill it. A
    // failed read leaves the member empty, so the next call tries the table again.
    if (!m_allocation) {
        m_allocation = readAllocation();
        if (!m_allocation)
            throw std::runtime_error(kNoAllocation.toStdString());
    }
    return *m_allocation;
}

QString tEcrRptSharp600Plu::RequestFault() const
{
    // The condition is the whole "or" expression. The row read here is only tested and not stored,
    // so asking for the fault does not fix the allocation for a later request.
    return m_allocation || readAllocation() ? QString() : kNoAllocation;
}

QString tEcrRptSharp600Plu::GetRequestParam() const
{
    m_allocation.reset();   // the request and the records follow the allocation as it is now
    return RequestParam(GetOption(ReportOption::AreaToPoll), allocation());
}

std::optional<tEcrRpt::PrintLookup> tEcrRptSharp600Plu::GetPrintLookup(const PollContext& poll) const
{
    if (!poll.consolidated())
        return std::nullopt;
    return ProgramTableOfPoll(poll, {QStringLiteral("PLUCode")});
}

void tEcrRptSharp600Plu::StartPoll()
{
    // The common start runs first, then the allocation check, and only then are the level and the
    // item table reset; a poll that throws here leaves the latter as they were.
    tEcrRptSharp600::StartPoll();
    allocation();   // a poll without the allocation's PLU row fails here
    m_level = 1;
    // Codes are never negative, so -1 lets the first record, even one with code 0, stay on level
    // 1.
    m_lastCode = -1;
    m_items.clear();
}

// With an item text of 16 bytes the text ends at 23. The combo amount (k = 1) is then at 16 in the
// short layout, 50 in the long and 32 in the compact one, with its quantity 5 bytes on.
void tEcrRptSharp600Plu::RecordFields(std::vector<FieldSpec>& fields) const
{
    const Allocation& a = allocation();
    const Layout layout =
        LayoutOf(a, GetOption(ReportOption::AreaToPoll), GetOption(ReportOption::RetrievalType), Binary());
    const std::array<bool, kGroups> present = GroupsPresent(FieldWidthBytes, a, Binary());
    const int text = kCodeBytes + FieldWidthBytes[4];   // where the item text ends
    for (int k = 0; k < kGroups; ++k) {
        int amountAt = kCodeBytes + 9 * k;
        if (layout == Layout::Long)
            amountAt = text + 9 + 18 * k;
        else if (layout == Layout::Compact)
            amountAt = text + 9 * k;
        // An absent group is read nowhere (its counters stay 0); a present group past the
        // record fails the poll.
        fieldNamed(fields, kAmounts[k]).offset = present[size_t(k)] ? amountAt : -1;
        fieldNamed(fields, kQuantities[k]).offset = present[size_t(k)] ? amountAt + kAmountBytes : -1;
    }
}

const sharp600::ItemCatalogue& tEcrRptSharp600Plu::Items()
{
    return m_items.readOnce([this] { return OpenModelTable(kPluTable); });
}

void tEcrRptSharp600Plu::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    // Kept because the base decoder is handed offset by reference, and the code is read again from
    // the start of the record.
    const int start = offset;
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    // Groups that are not in the record leave null counters. They become 0 here, before the
    // division below and before the row is stored.
    for (int k = 0; k < kGroups; ++k)
        for (const char* column : {kAmounts[k], kQuantities[k]})
            if (row.value(column).isNull())
                row.setValue(column, 0.0);
    // Only the sales quantity is scaled, 1500 becoming 1.5; the other quantities are whole counts.
    if (CountsFractions())
        row.setValue("Quantity", row.value("Quantity").toDouble() / 1000.0);

    const qint64 digits = ReadNumberAt(data, start, 0, kCodeBytes, false);
    // LevelOf remembers the code it is given, so it is called exactly once for a record, with the
    // full digits and not the shortened code that ClassifyItem yields.
    const int level = LevelOf(digits);
    ClassifyItem(digits);
    row.setValue("Level", level);
    row.setValue("PLUCode", double(m_item.code));
    row.setValue("Type", TypeColumn(m_item));
    // Field04 decides whether levels above 1 take their price names. The result is cut to the
    // column's 16 characters.
    row.setValue("Description", Items().name(m_item, level, allocation().field04).left(kItemNameColumn));
}

// Codes 100, 200, 150 give levels 1, 1, 2. Equality also starts a level, because a list of one
// item sends the same code in each pass: 100, 100, 100 give 1, 2, 3.
int tEcrRptSharp600Plu::LevelOf(qint64 digits)
{
    if (digits <= m_lastCode)
        ++m_level;
    m_lastCode = digits;
    return m_level;
}

// --- PLU/UPC By Dept ------------------------------------------------------------------------------

void tEcrRptSharp600PluByDept::StartPoll()
{
    tEcrRptSharp600Plu::StartPoll();
    // Clearing the flag makes the next record read the department names afresh, so changes made
    // between polls are seen.
    m_deptsRead = false;
    m_deptNames.clear();
}

void tEcrRptSharp600PluByDept::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp600Plu::DecodeRecord(row, data, offset, index);
    if (!m_deptsRead) {
        // Set before the table is opened, so a missing department table is tried once a poll and
        // not again for every record.
        m_deptsRead = true;
        if (const auto depts = OpenModelTable("tEcrPrgSharp600Dept"))
            for (bool more = depts->first(); more; more = depts->next())
                m_deptNames.insert(depts->value(QStringLiteral("DeptNumber")).toInt(),
                                   depts->value(QStringLiteral("Description")).toString());
    }
    // Relies on the base decoder having just set LastItem for this record.
    const sharp600::ItemRow* item = Items().find(LastItem());
    const int dept = item ? item->deptNumber : 0;
    row.setValue("DeptNumber", dept);
    // An item whose department has no name keeps its department number beside the undefined text;
    // an item missing from the PLU table gets 0 with the same text.
    row.setValue("Department",
                 (item ? m_deptNames.value(dept, sharp600::ItemCatalogue::undefined()) : sharp600::ItemCatalogue::undefined())
                     .left(kDepartmentColumn));
}

// --- PLU/UPC Stock --------------------------------------------------------------------------------

void tEcrRptSharp600PluStock::PrintReport(int, const PollContext&)
{
    throw std::runtime_error("PLU/UPC Stock has no printout");
}

void tEcrRptSharp600PluStock::StartPoll()
{
    // The base is the common Sharp 600 report, so this poll needs no PLU row in the file
    // allocation.
    tEcrRptSharp600::StartPoll();
    m_items.clear();
}

// With a text width of 20 the stock is at 27 and the minimum stock at 31, which makes a record of
// 35 bytes, the same as RecordBytes gives. Change the two together.
void tEcrRptSharp600PluStock::RecordFields(std::vector<FieldSpec>& fields) const
{
    const int w = FieldWidthBytes[4];
    fieldNamed(fields, "Description").width = w;
    fieldNamed(fields, "Stock").offset = kCodeBytes + w;
    fieldNamed(fields, "MinStock").offset = kCodeBytes + w + 4;
}

void tEcrRptSharp600PluStock::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    const int start = offset;
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    // Uses the free function because there are no levels here: a code and its form identify the
    // row, as the index says.
    const sharp600::ItemCode code = sharp600::ClassifyItemCode(ReadNumberAt(data, start, 0, kCodeBytes, false));
    row.setValue("PLUCode", double(code.code));
    row.setValue("Type", tEcrRptSharp600Plu::TypeColumn(code));
    // The text is as wide in the record as the header says, so it is cut to the 20 characters of
    // the column.
    row.setValue("Description", row.value("Description").toString().left(kStockItemNameColumn));
    const sharp600::ItemRow* item = m_items.readOnce([this] { return OpenModelTable(kPluTable); }).find(code);
    // Price is left unset when the item or its first price is missing, which keeps "unknown" apart
    // from a value of 0. A price of 1.50 and a stock of 4 give 6.00, or -6.00 for a negative item.
    if (item && !item->price1.isNull()) {
        const double value = item->price1.toDouble() * row.value("Stock").toDouble();
        row.setValue("Price", item->negative ? -value : value);
    }
}
