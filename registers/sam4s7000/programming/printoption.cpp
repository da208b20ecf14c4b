/*
 * Lays out the single print option record as a table of bit flags, small choices, numbers and
 * currency symbols, and supplies its default values. The symbols go through their own pair of read
 * and write hooks, because their width in the record differs from their width in the table. Spec
 * and Defaults hand these constant tables to the one-record base class, and the class itself holds
 * no state.
 */
#include "registers/sam4s7000/programming/printoption.h"

#include "registers/sam4s7000/programming/codec.h"

namespace {

// A symbol has three bytes in the record and one character on the PC: a received one keeps
// its first character; a longer one is refused on the way out rather than cut.
QVariant readFirstCharacter(const QByteArray& buffer, int pos, const FieldSpec& field)
{
    // The whole three-byte field is read as text before it is cut, so "ABC" becomes "A". An empty
    // text stays empty.
    return sam4s::readText(buffer, pos, field.width).left(1);
}

void writeOneCharacter(QByteArray& buffer, int pos, const FieldSpec& field, const QVariant& value)
{
    const QString text = value.toString();
    // The check comes before anything is written, so a refused symbol leaves the buffer as it was.
    // "US$" is refused, while an empty text passes and goes to writeText like a single character.
    if (text.size() > 1)
        throw sam4s::RangeError(QStringLiteral("\"%1\" is more than one character").arg(text));
    sam4s::writeText(buffer, pos, field.width, text);
}

// The 3 is the width in the record and the final 1 the size of the column. The six symbols
// therefore lie three bytes apart, from offset 6 to the last one's end at 23.
constexpr FieldSpec currencySymbol(const char* column, int offset)
{
    return field::Hook(column, FieldType::String, offset, 3, readFirstCharacter, writeOneCharacter, 1);
}

// The option bytes use bits 6, 5, 4, 2, 1 and 0; bits 3 and 7 stay 0.
constexpr FieldSpec kPrintOptFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Flag("Employee", 0, 1, 6),
    field::Flag("ConsecNum", 0, 1, 5),
    field::Flag("ItemsGrp", 0, 1, 4),
    field::Flag("Date", 0, 1, 2),
    field::Flag("Time", 0, 1, 1),
    field::Flag("Ambles", 0, 1, 0),
    field::Flag("Interrupt", 1, 1, 6),
    field::Flag("Buffered", 1, 1, 5),
    field::Flag("SignOn", 1, 1, 4),
    field::Flag("ClockIn", 1, 1, 2),
    field::Flag("Condense", 1, 1, 1),
    field::Flag("Journal", 1, 1, 0),
    field::Flag("PLUCode", 2, 1, 6),
    field::Flag("Random", 2, 1, 5),
    field::Flag("TimeClock", 2, 1, 4),
    field::Flag("SeatNum", 2, 1, 2),
    field::Flag("Tender", 2, 1, 1),
    field::Flag("OrderNum", 2, 1, 0),
    field::Flag("SlipPrinter", 3, 1, 6),
    field::Bits("DateFormat", 3, 1, 4, 2),
    field::Bits("GuestChk", 3, 1, 1, 2),
    field::Flag("Auto", 3, 1, 0),
    field::Flag("GrpName", 4, 1, 6),
    field::Flag("Count", 4, 1, 5),
    field::Flag("BoldTotal", 4, 1, 4),
    field::Flag("BoldTender", 4, 1, 2),
    field::Flag("BoldChange", 4, 1, 1),
    field::Flag("BoldOrder", 4, 1, 0),
    field::Number("Feed", 5, 1),
    currencySymbol("HomeSym", 6),
    currencySymbol("CurrSymbol1", 9),
    currencySymbol("CurrSymbol2", 12),
    currencySymbol("CurrSymbol3", 15),
    currencySymbol("CurrSymbol4", 18),
    currencySymbol("CurrSymbol5", 21),
    field::Number("AfterPreamble", 24, 1),
    field::Number("BeforePostamble", 25, 1),
    field::Flag("RcptAuto", 26, 1, 6),
    field::Flag("NumItems", 26, 1, 5),
    field::Flag("MultiRcpts", 26, 1, 4),
    field::Flag("ItemsPrntdOnly", 26, 1, 2),
    field::Flag("TipOnRcpt", 26, 1, 1),
    field::Flag("AutoCutterOff", 26, 1, 0),
    field::Number("LantranRcpt", 27, 1),
    field::Number("PreLogoOnRcpt", 28, 1),
    field::Number("PostLogoOnRcpt", 29, 1),
    field::Number("PreLogoOnChk", 30, 1),
    field::Number("PostLogoOnChk", 31, 1),
    field::Zeros(32, 23),
};
constexpr IndexSpec kPrintOptIndexes[] = {{"", "Number", IndexOption::Primary}};
// The named fields end at byte 31 and the 23 zeros bring the record to 55 bytes; a field added in
// the unused part must shorten the zeros by its own width.
constexpr FileSpec kPrintOption{.className = "tEcrPrgSam4s7000PrintOption",
                                .prgName = "Print Option",
                                .layout = {kPrintOptFields, kPrintOptIndexes, 55},
                                .recordsPerBlock = 1,
                                .fileNumber = 11,
                                .defaultsPerRecord = false};

// Only values other than off or 0 are listed. In byte 0, Employee (0x40), ConsecNum (0x20), Date
// (4), Time (2) and Ambles (1) add up to 0x67. MultiRcpts is bit 4 of byte 26, giving 0x10 there.
const tEcrPrgSam4s7000OneRecord::Default kPrintDefaults[] = {
    {"Employee", true},   {"ConsecNum", true}, {"Date", true},       {"Time", true},
    {"Ambles", true},     {"Interrupt", true}, {"ClockIn", true},    {"TimeClock", true},
    {"SeatNum", true},    {"Tender", true},    {"OrderNum", true},   {"MultiRcpts", true},
    {"LantranRcpt", 1},   {"HomeSym", "$"},    {"CurrSymbol1", "@"}, {"CurrSymbol2", "@"},
    {"CurrSymbol3", "@"}, {"CurrSymbol4", "@"}, {"CurrSymbol5", "@"},
};

}  // namespace

const FileSpec* tEcrPrgSam4s7000PrintOption::Spec() const
{
    return &kPrintOption;
}

std::span<const tEcrPrgSam4s7000OneRecord::Default> tEcrPrgSam4s7000PrintOption::Defaults() const
{
    // The span refers to a constant array that lives as long as the program, so it stays valid
    // after the return.
    return kPrintDefaults;
}
