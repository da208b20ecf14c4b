/*
 * Describes three register files as constant field tables and gives two of them their starting
 * values. The cash drawer lists only the columns that differ from empty and leaves the row to its
 * one-record base class, while the ingredients build their rows in a loop. The detail printer has
 * no table of its own: it copies the receipt routing's specification and changes its identity, so
 * a change to that layout reaches both files.
 */
#include "registers/sam4s7000/programming/drawerfiles.h"

#include "platform/table/table.h"

namespace {

constexpr IndexSpec kDrawerNumberIndex[] = {{"", "Number", IndexOption::Primary}};

// The four switches share byte 0, DrawerOpen at bit 6 being 40 hex. The limit takes bytes 1 to 4,
// the alarm time 5 and 6, and the zeros fill 7 to 36, to the record size of 37.
constexpr FieldSpec kDrawerFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("DrawerOpen", 0, 1, 6),
    field::Flag("XRpt", 0, 1, 5),
    field::Flag("ZRpt", 0, 1, 4),
    field::Flag("Alarm", 0, 1, 2),
    field::Number("CashLimit", 1, 4).cents(),
    field::Number("AlarmTime", 5, 2),
    field::Zeros(7, 30),
};
constexpr FileSpec kCashDrawer{.className = "tEcrPrgSam4s7000CashDrawer",
                               .prgName = "Cash Drawer Option",
                               .layout = {kDrawerFields, kDrawerNumberIndex, 37},
                               .recordsPerBlock = 1,
                               .fileNumber = 5,
                               .defaultsPerRecord = false};
const tEcrPrgSam4s7000OneRecord::Default kDrawerDefaults[] = {{"DrawerOpen", true}, {"AlarmTime", 30}};

// Three BCD bytes hold six digits, so in thousandths the highest cost is 999.999.
constexpr FieldSpec kIngredientFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Number("Cost", 12, 3).scaled(3),
};
constexpr IndexSpec kIngredientIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"Description", "Description", IndexOption::Descending | IndexOption::CaseInsensitive},
};
constexpr FileSpec kIngredient{.className = "tEcrPrgSam4s7000Ingredient",
                               .prgName = "Ingredient",
                               .layout = {kIngredientFields, kIngredientIndexes, 15},
                               .recordsPerBlock = 86,
                               .fileNumber = 61,
                               .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000CashDrawer::Spec() const
{
    return &kCashDrawer;
}

std::span<const tEcrPrgSam4s7000OneRecord::Default> tEcrPrgSam4s7000CashDrawer::Defaults() const
{
    return kDrawerDefaults;
}

const FileSpec* tEcrPrgSam4s7000DetailPrinter::Spec() const
{
    // Built once, on the first call, and kept for the life of the program, so the returned address
    // stays valid. The specification is copied by value, which leaves the receipt routing's own
    // one unchanged.
    static const FileSpec spec = [] {
        FileSpec s = *tEcrPrgSam4s7000ReceiptRouting().Spec();
        s.className = "tEcrPrgSam4s7000DetailPrinter";
        s.prgName = "Detail Printer Routing";
        s.fileNumber = 49;
        return s;
    }();
    return &spec;
}

const FileSpec* tEcrPrgSam4s7000Ingredient::Spec() const
{
    return &kIngredient;
}

void tEcrPrgSam4s7000Ingredient::FillDefaults(platform::Table& table)
{
    // Rows already there are left alone, even if fewer than 25.
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= kDefaultIngredients; ++number) {
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        table.setValue(QStringLiteral("Cost"), 0.0);
        table.post();
    }
}
