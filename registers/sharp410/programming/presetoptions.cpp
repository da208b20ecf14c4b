/*
 * Lays out the preset options record for both ROM versions and supplies its default row. Each
 * option pairs a field with its default; shared and ROM-specific lists are joined, and the fields
 * drawn from them form the layout in each class's spec, while the joined lists stay in use for the
 * defaults. A flag option sets its bit for true, a cleared option for false: PriceShiftOnRcpt, bit
 * 4 at character 24, writes "10" when it is off. Before a record is encoded, the access codes are
 * checked for being empty.
 */
#include "registers/sharp410/programming/presetoptions.h"

#include "registers/sharp410/programming/optionrecord.h"

#include "platform/table/table.h"

#include <array>

// (named: the family's files are compiled as one unit)
namespace presetlayout {

// The second ROM's learning and price change switches: one digit, "0" for on.
QVariant readSwitchDigit(const QByteArray& b, int pos, const FieldSpec&)
{
    // Any character but "1" reads as on, so a "5" from the register gives true and is written back
    // as "0".
    return b.at(pos) != '1';
}

void writeSwitchDigit(QByteArray& b, int pos, const FieldSpec&, const QVariant& v)
{
    // Overwrites one character in place, so the buffer must already reach past pos.
    b[pos] = v.toBool() ? '0' : '1';
}

using sharpoptions::cleared;
using sharpoptions::flag;
using sharpoptions::Option;

// The hook covers a single character, unlike the bit options, which lie in two-character hex
// pairs.
constexpr FieldSpec switchDigit(const char* column, int at)
{
    return field::Hook(column, FieldType::Boolean, at, 1, readSwitchDigit, writeSwitchDigit);
}

// Marks the access codes, which must start out empty and not as 0, since 0 is a code that can be
// sent.
constexpr int kEmpty = sharpoptions::kNoDefault;

// Both layouts: the flags of characters 0 to 17 and everything from 24 on, in the order of
// the table's columns; each layout adds what it holds in 14 and 18 to 25.
constexpr auto kFlags = std::to_array<Option>({
    {cleared("OpXZReport", 0, 7), 1},
    {cleared("POInRegMode", 0, 6), 1},
    {cleared("RefundTypeInRegMode", 0, 5), 1},
    {flag("RFNDKeyInRegMode", 0, 4), 0},
    {cleared("DirectVoidInReg", 0, 3), 1},
    {cleared("IndirectVoidInReg", 0, 2), 1},
    {cleared("SbtlVoidInReg", 0, 1), 1},
    {flag("RefundVPCompuls", 0, 0), 0},
    {flag("FirstItemLastVoid", 2, 7), 0},
    {flag("PLUShiftReset", 2, 6), 0},
    {flag("PLULevelShift", 2, 5), 0},
    {flag("PrintNumOfPurch", 2, 4), 0},
    {cleared("TimePrint", 2, 3), 1},
    {flag("JournalSelect", 2, 2), 0},
    {flag("ItemVP", 2, 1), 0},
    {flag("DiscVPCompuls", 2, 0), 0},
    {cleared("ZeroSkipCashier", 4, 5), 1},
    {cleared("ZeroSkipTransaction", 4, 4), 1},
    {cleared("ZeroSkipDepartment", 4, 3), 1},
    {cleared("ZeroSkipPLU", 4, 2), 1},
    {cleared("ZeroSkipHourly", 4, 1), 1},
    {cleared("ZeroSkipDailyNet", 4, 0), 1},
    {flag("PLUShiftAutoReset", 6, 0), 0},
    {flag("PLUPriceShift", 8, 2), 0},
    {flag("PLUPriceLevelReset", 8, 1), 0},
    {flag("PLUResetTiming", 8, 0), 0},
    {cleared("NoSaleInReg", 12, 5), 1},
    {cleared("FinalInRegIfSt0", 12, 4), 1},
    {cleared("PrintPBLUItemOnSlip", 12, 3), 1},
    {flag("CheckCashingVPComp", 14, 3), 0},
    {flag("RA_VPCompuls", 14, 2), 0},
    {flag("PO_VPCompuls", 14, 1), 0},
    {cleared("PrintBirthday", 16, 5), 1},
    {flag("GraphicFooterOnRcpt", 16, 0), 0},
    {cleared("PriceShiftOnRcpt", 24, 4), 1},
});

// The order is that of the table's columns, not of the record: TillTimer at 34 stands before
// NumLinesAfterST at 32. PowerSavingMode is bit 7 of its pair, so 1 is written as "80". The Zeros
// entries fill characters of the record and give the table no column.
constexpr auto kNumbers = std::to_array<Option>({
    {field::Number("SlipInitialFeed", 26, 2), 0},
    {field::Number("SlipMaxLine", 28, 2), 99},
    {field::Number("NumValidPrint", 30, 2), 1},
    {field::Number("TillTimer", 34, 4), 0},
    {field::Number("NumLinesAfterST", 32, 2), 0},
    {field::Number("HourlyReportType", 38, 2), 0},
    {field::Number("HourlyReportStartTime", 40, 2), 0},
    {field::Number("PGM1SecretCode", 42, 4).secret(), kEmpty},
    {field::Number("Area1SecretCode", 46, 4).secret(), kEmpty},
    {field::Number("Area2SecretCode", 50, 4).secret(), kEmpty},
    {field::Number("PowerSavingTime", 56, 4), 30},
    {field::Bits("PowerSavingMode", 60, 2, 7, 1), 0},
    {field::Number("DoughnutExemptCount", 62, 2), 0},
    {field::Zeros(10, 2), 0},
    {field::Zeros(20, 2), 0},
    {field::Zeros(54, 2), 0},
});

// The first ROM has zero pairs at 18 and 22, where the second has its switch digits at 19 and 23.
constexpr auto kFirstRomOnly = std::to_array<Option>({
    {field::Zeros(18, 2), 0},
    {field::Zeros(22, 2), 0},
});

// Characters 18 and 22 stay as the block's fill.
constexpr auto kSecondRomOnly = std::to_array<Option>({
    {flag("RAEntry", 14, 4), 0},
    {switchDigit("LearningFunction", 19), 0},
    {switchDigit("PriceChgFunction", 23), 0},
    {flag("EAN8AsPLU", 24, 2), 0},
    {flag("PriceEntryISBN", 24, 0), 0},
});

// Appends the lists in argument order at compile time; the result's length is the sum of the
// three, so each element of it gets assigned.
template <size_t A, size_t B, size_t C>
constexpr std::array<Option, A + B + C> join(const std::array<Option, A>& a, const std::array<Option, B>& b,
                                             const std::array<Option, C>& c)
{
    std::array<Option, A + B + C> all{};
    size_t n = 0;
    for (const Option& o : a)
        all[n++] = o;
    for (const Option& o : b)
        all[n++] = o;
    for (const Option& o : c)
        all[n++] = o;
    return all;
}

// The ROM's own options go last, so the shared columns keep the same order in both tables.
constexpr auto kFirstRom = join(kFlags, kNumbers, kFirstRomOnly);
constexpr auto kSecondRom = join(kFlags, kNumbers, kSecondRomOnly);

constexpr auto kFirstRomFields = sharpoptions::fieldsOf(kFirstRom);
constexpr auto kSecondRomFields = sharpoptions::fieldsOf(kSecondRom);
// The table holds one row at most, so the key has no rows to tell apart and the first column will
// do.
constexpr IndexSpec kIndexes[] = {{"", "OpXZReport", IndexOption::Primary}};

// The second ROM's record is 66 characters long although its last option ends at 64; the final two
// stay as the block's fill.
constexpr FileSpec presetSpec(const char* className, bool secondRom)
{
    return {.className = className,
            .prgName = "Preset Options",
            .layout = secondRom ? RecordLayout{kSecondRomFields, kIndexes, 66} : RecordLayout{kFirstRomFields, kIndexes, 64},
            .fileNumber = 209,
            .prgNumber = 18,
            .defaultsPerRecord = false};
}

constexpr FileSpec kPreset410 = presetSpec("tEcrPrgSharp410PresetOptions", false);
constexpr FileSpec kPreset410SecondRom = presetSpec("tEcrPrgSharp410PresetOptions2A", true);
constexpr FileSpec kPreset420 = presetSpec("tEcrPrgSharp420PresetOptions", false);
constexpr FileSpec kPreset420SecondRom = presetSpec("tEcrPrgSharp420PresetOptions2A", true);

} // namespace presetlayout

const FileSpec* tEcrPrgSharp410PresetOptions::Spec() const { return &presetlayout::kPreset410; }
const FileSpec* tEcrPrgSharp410PresetOptions2A::Spec() const { return &presetlayout::kPreset410SecondRom; }
const FileSpec* tEcrPrgSharp420PresetOptions::Spec() const { return &presetlayout::kPreset420; }
const FileSpec* tEcrPrgSharp420PresetOptions2A::Spec() const { return &presetlayout::kPreset420SecondRom; }

void tEcrPrgSharp410PresetOptions::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Tests for null, not for zero: a typed 0 passes and is sent. The codes are tried in list
    // order, so with all three empty the error names PGM1SecretCode.
    for (const char* code : kSecretCodes)
        if (row.value(code).isNull())
            RowError(recIndex, QStringLiteral("%1 is empty: type the register's code or save the file from the "
                                              "register first").arg(QLatin1String(code)));
    // Runs after the check, so nothing of a row with an empty code is encoded.
    tEcrPrgSharp410::EncodeRecord(buffer, row, offset, recIndex);
}

void tEcrPrgSharp410PresetOptions::FillDefaults(platform::Table& table)
{
    // Keeps the table at one row and leaves codes already typed alone when defaults are asked for
    // again.
    if (table.recordCount() > 0)
        return;
    // The layouts are told apart by their number of entries, zero fills included: 53 for the first
    // ROM, 56 for the second. This holds as long as the two lists differ in length. Spec() is
    // virtual, so the derived classes need no override.
    const bool secondRom = Spec()->layout.fields.size() == presetlayout::kSecondRom.size();
    AppendRow(table, secondRom ? sharpoptions::DefaultRow(*this, presetlayout::kSecondRom)
                               : sharpoptions::DefaultRow(*this, presetlayout::kFirstRom));
}
