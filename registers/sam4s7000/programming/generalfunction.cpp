/*
 * Describes a one-record options file of the register as a constant table of fields, and fills an
 * empty table with its factory settings. Spec() hands out that description, which ties columns to
 * byte offsets, bits and widths within 89 bytes. FillDefaults() walks the same field table to zero
 * the columns of one row, then sets the few options that start otherwise. A field added to the
 * table thus gets a zero default without further code.
 */
#include "registers/sam4s7000/programming/generalfunction.h"

#include "registers/sam4s7000/programming/codec.h"

#include "platform/table/table.h"

namespace {

// Key n takes two bytes from 13 on: key 1 sits at 13 and key 10 at 13 + 2 * 9 = 31, so the ten end
// at byte 32, just before GuestChkHALO at 33.
#define EMPLOYEE_KEY(n) field::Number("EmployeeKey" #n, 13 + 2 * ((n) - 1), 2)
// A range is four bytes: start, end and a two-byte value. Range 5 has its start at 55, its end at
// 56 and its value at 57 and 58, which leaves 59 for ScreenSaver.
#define ROUNDING_RANGE(n)                                                                                          \
    field::Number("StartRange" #n, 39 + 4 * ((n) - 1), 1), field::Number("EndRange" #n, 40 + 4 * ((n) - 1), 1),  \
        field::Number("ValueRange" #n, 41 + 4 * ((n) - 1), 2)

// Flag names byte, length and bit; Bits adds a width and counts up from its lowest bit.
// SplitRounding 2, two bits from bit 1 of byte 1, is 2 << 1 = 0x04. The filler runs from 61 to 88
// and brings the record to its 89 bytes, so a field placed there has to shorten it.
constexpr FieldSpec kGeneralFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("NegativeSales", 0, 1, 6),
    field::Flag("NegativeTender", 0, 1, 5),
    field::Flag("EatInSale", 0, 1, 4),
    field::Flag("EatInTender", 0, 1, 2),
    field::Bits("DefDestination", 0, 1, 0, 2),
    field::Bits("PercentRounding", 1, 1, 5, 2),
    field::Flag("ZeroSales", 1, 1, 4),
    field::Bits("SplitRounding", 1, 1, 1, 2),
    field::Flag("HashSale", 1, 1, 0),
    field::Flag("HashGross", 2, 1, 6),
    field::Flag("HashNet", 2, 1, 5),
    field::Flag("HashFinancial", 2, 1, 4),
    field::Flag("HashTime", 2, 1, 2),
    field::Flag("HashEmployee", 2, 1, 1),
    field::Flag("HashGroup", 2, 1, 0),
    field::Flag("HashIndiePLU", 3, 1, 6),
    field::Flag("HashAllPLU", 3, 1, 5),
    field::Flag("HashDrawer", 3, 1, 4),
    field::Flag("HashDaily", 3, 1, 2),
    field::Flag("HashInventory", 3, 1, 1),
    field::Flag("CashRound", 3, 1, 0),
    field::Bits("EntryLimit", 4, 1, 4, 3),
    field::Flag("DirectMulti", 4, 1, 2),
    field::Flag("PLUPreset", 4, 1, 1),
    field::Flag("SilentKey", 4, 1, 0),
    field::Flag("AlphaCode", 5, 1, 6),
    field::Flag("OpenEntry", 5, 1, 5),
    field::Flag("VoidMode", 5, 1, 4),
    field::Flag("TimeDate", 5, 1, 2),
    field::Flag("PLUCopy", 5, 1, 1),
    field::Flag("PostTender", 5, 1, 0),
    field::Flag("Employee1", 6, 1, 6),
    field::Flag("Cursor", 6, 1, 5),
    field::Flag("MenuSelection", 6, 1, 4),
    field::Bits("Employee2", 6, 1, 0, 3),
    field::Flag("ErrorCondition", 7, 1, 6),
    field::Flag("SeatNumbers", 7, 1, 5),
    field::Flag("Macro", 7, 1, 4),
    field::Flag("TransactionVoid", 7, 1, 2),
    field::Flag("SubTotalRound", 7, 1, 1),
    field::Flag("LikeItems", 7, 1, 0),
    field::Number("OpenTransactions", 8, 2),
    // in thousandths, cut toward zero as the register takes it
    field::Hook("QtyLimit", FieldType::Float, 10, 3, sam4s::readScaled<3>, sam4s::writeScaled<3>),
    EMPLOYEE_KEY(1), EMPLOYEE_KEY(2), EMPLOYEE_KEY(3), EMPLOYEE_KEY(4), EMPLOYEE_KEY(5),
    EMPLOYEE_KEY(6), EMPLOYEE_KEY(7), EMPLOYEE_KEY(8), EMPLOYEE_KEY(9), EMPLOYEE_KEY(10),
    field::Number("GuestChkHALO", 33, 5).cents(),
    field::Number("DirectMultiMax", 38, 1),
    ROUNDING_RANGE(1), ROUNDING_RANGE(2), ROUNDING_RANGE(3), ROUNDING_RANGE(4), ROUNDING_RANGE(5),
    field::Number("ScreenSaver", 59, 1),
    field::Flag("ReceiptStatus", 60, 1, 6),
    field::Flag("CardReader", 60, 1, 5),
    field::Flag("StockItems", 60, 1, 4),
    field::Flag("DOBCompulsor", 60, 1, 2),
    field::Flag("CheckDigit", 60, 1, 1),
    field::Zeros(61, 28),
};
#undef EMPLOYEE_KEY
#undef ROUNDING_RANGE

constexpr IndexSpec kGeneralIndexes[] = {{"", "Number", IndexOption::Primary}};
constexpr FileSpec kGeneralFunction{.className = "tEcrPrgSam4s7000GeneralFunction",
                                    .prgName = "General Function Option",
                                    .layout = {kGeneralFields, kGeneralIndexes, 89},
                                    .recordsPerBlock = 1,
                                    .fileNumber = 3,
                                    .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000GeneralFunction::Spec() const
{
    return &kGeneralFunction;
}

void tEcrPrgSam4s7000GeneralFunction::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    table.append();
    // The zeros go in first, Number included. The factory values have to follow this loop, or it
    // would wipe them.
    for (const FieldSpec& f : kGeneralFields) {
        if (!f.column)
            continue;
        if (f.type == FieldType::Boolean)
            table.setValue(f.name(), false);
        else if (f.type == FieldType::Float || f.type == FieldType::Currency)
            table.setValue(f.name(), 0.0);
        else
            table.setValue(f.name(), 0);
    }
    // The names must be spelled as in the field table. The last four share byte 60 and give 0x40 +
    // 0x10 + 0x04 + 0x02 = 0x56.
    for (const char* on : {"AlphaCode", "ErrorCondition", "LikeItems", "ReceiptStatus", "StockItems", "DOBCompulsor",
                           "CheckDigit"})
        table.setValue(QLatin1String(on), true);
    table.setValue(QStringLiteral("SplitRounding"), 2);
    table.setValue(QStringLiteral("EmployeeKey1"), 1);
    table.setValue(QStringLiteral("DirectMultiMax"), 1);
    table.post();
}
