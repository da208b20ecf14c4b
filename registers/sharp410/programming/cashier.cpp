/*
 * Lays out the cashier record as a table of fixed offsets and supplies the values of a new
 * cashier; the 410 and 420 classes differ only in the class name of their spec.
 */
#include "registers/sharp410/programming/cashier.h"

#include "platform/table/table.h"
#include "registers/sharp410/programming/sharp410fields.h"

namespace {

// Listed in column order, not record order: Name comes second but fills characters 10 to 25, the
// end of the record.
constexpr FieldSpec kCashierFields[] = {
    field::Number("CashierNumber", 0, 2),
    sharp410::BlankText("Name", 10, 16, 16),
    field::Number("Code", 2, 4).secret(),
    field::Bits("Drawer", 6, 2, 0, 2),
    field::Zeros(8, 2),
};
constexpr IndexSpec kCashierIndexes[] = {
    {"", "CashierNumber", IndexOption::Primary},
    {"Name", "Name", IndexOption::Descending | IndexOption::CaseInsensitive},
};
// The lengths add up to the record size, 2 + 6 + 2 + 0 + 16 = 26, and must change together with
// it.
constexpr qint16 kCashierSections[] = {2, 6, 2, 0, 16};

constexpr FileSpec cashierSpec(const char* className)
{
    return {.className = className,
            .prgName = "Cashier",
            .layout = {kCashierFields, kCashierIndexes, 26},
            .fileNumber = 81,
            .prgNumber = 1,
            .reportTemplate = "tEcrPrgSharp410Cashier.rtm"};
}

constexpr FileSpec kCashier410 = cashierSpec("tEcrPrgSharp410Cashier");
constexpr FileSpec kCashier420 = cashierSpec("tEcrPrgSharp420Cashier");

} // namespace

const FileSpec* tEcrPrgSharp410Cashier::Spec() const { return &kCashier410; }
const FileSpec* tEcrPrgSharp420Cashier::Spec() const { return &kCashier420; }
std::span<const qint16> tEcrPrgSharp410Cashier::Sections() const { return kCashierSections; }

// Sets values in the current row only; it neither appends nor posts.
void tEcrPrgSharp410Cashier::FillDefaults(platform::Table& table)
{
    table.setValue(QStringLiteral("CashierNumber"), 0);
    table.setValue(QStringLiteral("Name"), QString());
    table.setValue(QStringLiteral("Code"), 0);
    table.setValue(QStringLiteral("Drawer"), 1);
}
