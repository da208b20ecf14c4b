/*
 * Describes the register's single record of percentages, exchange rates, four tax tables and 99
 * break amounts, 281 bytes kept as one table row. Most fields use the standard number conversions;
 * the four Acntr columns go through the two hooks defined first, which keep a whole number in a
 * Float column. RegisterRule recognises those columns by their write hook and sets their limits,
 * so hook and rule have to be changed together.
 */
#include "registers/tec1595/programming/rates.h"

#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"
#include "registers/tec1595/programming/numberedrows.h"

namespace {

// A whole number kept in a Float column (a fraction is refused before the send).
QVariant readWhole(const QByteArray& block, int pos, const FieldSpec& f)
{
    // The cast makes the variant a double, matching the Float column; the number itself is read as
    // a plain whole number without scaling.
    return double(tec1595::kCodec.readNumber(block, pos, f.width, false));
}

void writeWhole(QByteArray& block, int pos, const FieldSpec& f, const QVariant& value)
{
    tec1595::kCodec.writeNumber(block, pos, f.width, platform::legacy::bankersRound(value.toDouble()), false);
}

// Tax table n from `at`: break pointers, dollar, cent and break amounts, the preset rate.
#define TAX_TABLE(n, at)                                                                               \
    field::Hook("Acntr" #n, FieldType::Float, at, 1, readWhole, writeWhole), field::Number("Bcntr" #n, at + 1, 1),       \
        field::Number("DollAmt" #n, at + 2, 2), field::Number("CentAmt" #n, at + 4, 2),                \
        field::Number("BreakAmt" #n, at + 6, 2), field::Number("Percent" #n, at + 8, 3).scaled(4)
// Break-point amount n at 81 + 2 (n - 1).
#define AMOUNT(n) field::Number("Amount" #n, 81 + 2 * (n - 1), 2).cents()
// Offsets run without gaps. A tax table takes 1 + 1 + 2 + 2 + 2 + 3 = 11 bytes, so the four start
// at 37, 48, 59 and 70 and end where the amounts begin, at 81. Amount99 lies at 81 + 2 * 98 = 277,
// and the two zero bytes at 279 complete the 281. The macros paste their number into the column
// names, so TAX_TABLE(2, 48) gives Acntr2 at 48 through Percent2 at 56; the argument must be a
// plain literal.
constexpr FieldSpec kRateFields[] = {
    field::Number("PosPrct", 0, 3).scaled(4),
    field::Number("NegPrct", 3, 3).scaled(4),
    field::Number("SI1", 6, 3).scaled(4),
    field::Number("SI2", 9, 3).scaled(4),
    field::Number("Exchange1", 12, 5).scaled(6),
    field::Number("Exchange2", 17, 5).scaled(6),
    field::Number("Exchange3", 22, 5).scaled(6),
    field::Number("Exchange4", 27, 5).scaled(6),
    field::Number("Exchange5", 32, 5).scaled(6),
    TAX_TABLE(1, 37),
    TAX_TABLE(2, 48),
    TAX_TABLE(3, 59),
    TAX_TABLE(4, 70),
    AMOUNT(1), AMOUNT(2), AMOUNT(3), AMOUNT(4), AMOUNT(5), AMOUNT(6), AMOUNT(7), AMOUNT(8), AMOUNT(9),
    AMOUNT(10), AMOUNT(11), AMOUNT(12), AMOUNT(13), AMOUNT(14), AMOUNT(15), AMOUNT(16), AMOUNT(17), AMOUNT(18),
    AMOUNT(19), AMOUNT(20), AMOUNT(21), AMOUNT(22), AMOUNT(23), AMOUNT(24), AMOUNT(25), AMOUNT(26), AMOUNT(27),
    AMOUNT(28), AMOUNT(29), AMOUNT(30), AMOUNT(31), AMOUNT(32), AMOUNT(33), AMOUNT(34), AMOUNT(35), AMOUNT(36),
    AMOUNT(37), AMOUNT(38), AMOUNT(39), AMOUNT(40), AMOUNT(41), AMOUNT(42), AMOUNT(43), AMOUNT(44), AMOUNT(45),
    AMOUNT(46), AMOUNT(47), AMOUNT(48), AMOUNT(49), AMOUNT(50), AMOUNT(51), AMOUNT(52), AMOUNT(53), AMOUNT(54),
    AMOUNT(55), AMOUNT(56), AMOUNT(57), AMOUNT(58), AMOUNT(59), AMOUNT(60), AMOUNT(61), AMOUNT(62), AMOUNT(63),
    AMOUNT(64), AMOUNT(65), AMOUNT(66), AMOUNT(67), AMOUNT(68), AMOUNT(69), AMOUNT(70), AMOUNT(71), AMOUNT(72),
    AMOUNT(73), AMOUNT(74), AMOUNT(75), AMOUNT(76), AMOUNT(77), AMOUNT(78), AMOUNT(79), AMOUNT(80), AMOUNT(81),
    AMOUNT(82), AMOUNT(83), AMOUNT(84), AMOUNT(85), AMOUNT(86), AMOUNT(87), AMOUNT(88), AMOUNT(89), AMOUNT(90),
    AMOUNT(91), AMOUNT(92), AMOUNT(93), AMOUNT(94), AMOUNT(95), AMOUNT(96), AMOUNT(97), AMOUNT(98), AMOUNT(99),
    field::Zeros(279, 2),
};
#undef TAX_TABLE
#undef AMOUNT
constexpr IndexSpec kRateRow[] = {{"", "", IndexOption::Primary}};
// One record makes up the whole file. Defaults are not made per record, as FillDefaults adds the
// row itself.
constexpr FileSpec kPercentRate{.className = "tEcrPrgTEC1595PercentRate",
                                .prgName = "Percent/SI/ExchangeRate/Tax",
                                .layout = {kRateFields, kRateRow, 281},
                                .recordsPerBlock = 1,
                                .capabilities = kCapSend | kCapSave | kCapMaintainList,
                                .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgTEC1595PercentRate::Spec() const { return &kPercentRate; }

std::optional<platform::NumberRule> tEcrPrgTEC1595PercentRate::RegisterRule(const FieldSpec& f) const
{
    // Comparing the hook's address picks out Acntr1 to Acntr4 without listing names. The limit of
    // 99 suits their one-byte width; a wider field given the same hook would be held to 99 as
    // well.
    if (f.write == &writeWhole)
        return platform::numberRule(0, 0, 99);
    return tEcrPrgTEC1595::RegisterRule(f);
}

void tEcrPrgTEC1595PercentRate::FillDefaults(platform::Table& table)
{
    // Opens its own row, unlike the PLU file's FillDefaults, so the caller must not have appended
    // one already.
    table.append();
    // Going through the layout sets every named column, including those the macros made, and skips
    // the zero filler, which has no column.
    for (const FieldSpec& f : kPercentRate.layout.fields)
        if (f.column)
            table.setValue(f.name(), 0);
    // Without the post, the appended row would remain an unfinished edit.
    table.post();
}
