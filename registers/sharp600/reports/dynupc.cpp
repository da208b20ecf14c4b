#include "registers/sharp600/reports/dynupc.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp/sharpplucode.h"

#include <array>

namespace {

constexpr int kNameWidth = 16;
constexpr int kPriceNames = 6;   // Description and PriceName2 .. PriceName6
constexpr int kPluFile = 17;

// Declared in the short layout; the header and the allocation move the counter groups.
constexpr FieldSpec kDynUpcFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Level", FieldType::Integer),
    field::PcOnly("PLUCode", FieldType::Float),
    field::PcOnly("Description", FieldType::String, kNameWidth),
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
constexpr int kFirstCounter = 5;   // Amount; then Quantity, and so on a group at a time
constexpr int kGroups = 4;         // sales, waste, refund, coupon
// Two forms of one code may reduce to one number on one level: the record's place keeps both.
constexpr IndexSpec kDynUpcIndexes[] = {{"", "PollId;PLUCode;Level;Number", IndexOption::Primary}};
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
                             .options = 73187,
                             .zeroSkipFields = "Amount;Quantity;WasteAmount;WasteQuantity;RefundAmount;RefundQuantity;"
                                               "CouponAmount;CouponQuantity"};

// "Poll Id" beside PollId: the register's programs named the column so; the browser finds a
// poll's rows by PollId.
constexpr FieldSpec kDynUpcByDeptFields[] = {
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
constexpr IndexSpec kDynUpcByDeptIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};

constexpr ReportSpec kByDept{.className = "tEcrRptSharp600DynUpcByDept",
                             .reportName = "Dynamic UPC By Dept",
                             .layout = {kDynUpcByDeptFields, kDynUpcByDeptIndexes, 0},
                             .fileNumber = 50,
                             .options = 15841};

// The By Dept columns of the Dynamic UPC row's counters, in the same order.
constexpr std::array<std::pair<const char*, const char*>, 8> kByDeptCounters{{
    {"Amount", "Amount"}, {"Quantity", "Quantity"}, {"Waste Amt", "WasteAmount"}, {"Waste Qty", "WasteQuantity"},
    {"Refund Amt", "RefundAmount"}, {"Refund Qty", "RefundQuantity"}, {"Coupon Amt", "CouponAmount"},
    {"Coupon Qty", "CouponQuantity"},
}};

// Where group k's amount and quantity lie (bytes), and whether the header gives it a width.
struct Group {
    int amount, quantity;
    bool present;
};

Group groupAt(tEcrRptSharp600DynUpc::Layout layout, int k, const std::array<quint8, 80>& w)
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

// The code's number and form as the programming tables keep them (form -1: none).
// TODO(plucode): the report's one code classifier once it exists.
std::pair<qint64, int> itemForm(qint64 digits)
{
    return sharp::SplitTypedPluCode(digits, -1);
}

}  // namespace

const ReportSpec* tEcrRptSharp600DynUpc::Spec() const { return &kDynUpc; }

int tEcrRptSharp600DynUpc::RecordBytes() const
{
    int sum = 0;
    for (quint8 w : FieldWidthBytes)
        sum += w;
    return sum;
}

std::unique_ptr<tEcrPrg> tEcrRptSharp600DynUpc::CreateProgramObject() const
{
    return EcrPrgClasses().create(ModelPrgClass("DynUPC"));
}

QString tEcrRptSharp600DynUpc::RequestParam(int area, const PluFlags& flags)
{
    if (area != 1)
        return flags.field56 ? QStringLiteral("01000100010001000100")
             : flags.field03 ? QStringLiteral("010001000180")
                             : QStringLiteral("010001000100");
    return flags.field56 ? QStringLiteral("01800180018001800180")
         : flags.field03 ? QStringLiteral("018001800180")
                         : QStringLiteral("008000800080");
}

tEcrRptSharp600DynUpc::Layout tEcrRptSharp600DynUpc::LayoutFor(const PluFlags& flags, int area)
{
    if (!flags.field03)
        return Layout::Compact;
    return area == 1 ? Layout::Long : Layout::Short;
}

qint64 tEcrRptSharp600DynUpc::ReportCode(qint64 digits)
{
    return digits % 10'000'000'000'000LL;
}

tEcrRptSharp600DynUpc::PluFlags tEcrRptSharp600DynUpc::Flags() const
{
    if (m_flags)
        return *m_flags;
    const std::unique_ptr<platform::Table> alloc = OpenModelTable("tEcrPrgSharp600FileAlloc");
    if (!alloc || !alloc->locate({QStringLiteral("FileNumber")}, {kPluFile}))
        throw std::runtime_error("PLU/UPC is not in the file allocation; save File Allocations first");
    const auto field = [&alloc](const char* name) { return alloc->value(QLatin1String(name)).toInt(); };
    m_flags = PluFlags{field("Field03") >= 4, field("Field04") > 16, field("Field56") >= 4};
    return *m_flags;
}

QString tEcrRptSharp600DynUpc::GetRequestParam() const
{
    return RequestParam(GetOption(ReportOption::AreaToPoll), Flags());
}

tEcrRptSharp600DynUpc::Layout tEcrRptSharp600DynUpc::PollLayoutKind() const
{
    return LayoutFor(Flags(), GetOption(ReportOption::AreaToPoll));
}

void tEcrRptSharp600DynUpc::RecordFields(std::vector<FieldSpec>& fields) const
{
    const Layout layout = PollLayoutKind();
    for (int k = 0; k < kGroups; ++k) {
        const Group g = groupAt(layout, k, FieldWidthBytes);
        FieldSpec& amount = fields[size_t(kFirstCounter + 2 * k)];
        FieldSpec& quantity = fields[size_t(kFirstCounter + 2 * k + 1)];
        amount.offset = g.present ? g.amount : -1;
        quantity.offset = g.present ? g.quantity : -1;
    }
}

void tEcrRptSharp600DynUpc::StartPoll()
{
    tEcrRptSharp600::StartPoll();
    m_itemsRead = false;
    m_items.clear();
    m_level = 1;
    m_lastCode = -1;
}

void tEcrRptSharp600DynUpc::readItems()
{
    m_itemsRead = true;
    const std::unique_ptr<platform::Table> items = OpenModelTable("tEcrPrgSharp600DynUPC");
    if (!items)
        return;
    QStringList columns{QStringLiteral("Description")};
    for (int level = 2; level <= kPriceNames; ++level)
        columns << QStringLiteral("PriceName%1").arg(level);
    for (bool more = items->first(); more; more = items->next()) {
        const QPair<qint64, int> key{items->value(QStringLiteral("PLUCode")).toLongLong(), items->value(QStringLiteral("Type")).toInt()};
        if (m_items.contains(key))
            continue;
        Item item;
        for (const QString& c : columns)
            item.names << (items->hasField(c) ? items->value(c).toString() : QString());
        item.dept = items->hasField(QStringLiteral("DeptNumber")) ? items->value(QStringLiteral("DeptNumber")) : QVariant();
        m_items.insert(key, item);
    }
}

const tEcrRptSharp600DynUpc::Item* tEcrRptSharp600DynUpc::itemOf(qint64 digits) const
{
    const auto [code, form] = itemForm(digits);
    const auto it = m_items.constFind({code, form});
    return it == m_items.constEnd() ? nullptr : &*it;
}

QString tEcrRptSharp600DynUpc::nameOf(qint64 digits) const
{
    const Item* item = itemOf(digits);
    // Price names go to level 6; a level past them keeps the item's own name.
    const int column = m_level >= 2 && m_level <= kPriceNames ? m_level - 1 : 0;
    const QString name = item ? item->names.value(column) : QString();
    return name.isEmpty() ? QStringLiteral("Undefined") : name.left(kNameWidth);
}

void tEcrRptSharp600DynUpc::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    if (!m_itemsRead)
        readItems();
    const int start = offset;
    tEcrRptSharp600::DecodeRecord(row, data, offset, index);
    const qint64 digits = ReadNumberAt(data, start, 0, 7, false);
    // A code that does not rise above the last starts the next pass, the next price level.
    if (digits <= m_lastCode)
        ++m_level;
    m_lastCode = digits;
    row.setValue("Number", RecordOrdinal());
    row.setValue("Level", m_level);
    row.setValue("PLUCode", double(ReportCode(digits)));
    row.setValue("Description", nameOf(digits));
    double amount = 0, quantity = 0;
    for (int k = 0; k < kGroups; ++k) {
        const int a = kFirstCounter + 2 * k;
        if (row.at(a).isNull())
            row[a] = 0.0;
        if (row.at(a + 1).isNull())
            row[a + 1] = 0.0;
        if (k == 0 && CountsFractions())
            row[a + 1] = row.at(a + 1).toDouble() / 1000.0;
        amount += row.at(a).toDouble();
        quantity += row.at(a + 1).toDouble();
    }
    row.setValue("NetAmount", amount);
    row.setValue("NetQuantity", quantity);
}

// --- Dynamic UPC By Dept ---------------------------------------------------------------------------

const ReportSpec* tEcrRptSharp600DynUpcByDept::Spec() const { return &kByDept; }

QString tEcrRptSharp600DynUpcByDept::GetTableName() const
{
    return tEcrRpt::GetTableName();
}

const RecordLayout& tEcrRptSharp600DynUpcByDept::RecordDeclaration() const
{
    return kDynUpcLayout;
}

void tEcrRptSharp600DynUpcByDept::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    if (Binary())
        throw std::runtime_error("Dynamic UPC By Dept cannot be read over TCP/IP");
    RecordRow item(kDynUpcLayout);
    const int start = offset;
    tEcrRptSharp600DynUpc::DecodeRecord(item, data, offset, index);
    const Item* found = itemOf(ReadNumberAt(data, start, 0, 7, false));
    row.setValue("Poll Id", PollId);
    row.setValue("Number", item.value("Number"));
    row.setValue("PLU Num", item.value("PLUCode"));
    row.setValue("Dept", found && !found->dept.isNull() ? found->dept.toInt() : 0);
    row.setValue("Level", item.value("Level"));
    for (const auto& [column, from] : kByDeptCounters)
        row.setValue(column, item.value(from));
}
