/*
 * Describes six register files as constant tables of fields, byte offsets, indexes and block
 * sizes, which each class's Spec() hands to the base class. Factory values come in three ways:
 * NLU, Non PLU and the time periods fill a whole empty table, appending and posting their own
 * rows; mix and match and the product mix groups set values on a row the caller is inserting; the
 * level options only supply a list. Non PLU also adds to decoding, since its names are not in the
 * record.
 */
#include "registers/sam4s7000/programming/lookupfiles.h"

#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/keyboard.h"

#include "platform/table/table.h"

#include <QTime>

namespace {

// Shared by five of the files; mix and match has its own list, with a second index on the
// description.
constexpr IndexSpec kLookupNumberIndex[] = {{"", "Number", IndexOption::Primary}};

// --- NLU ---------------------------------------------------------------------------------------

constexpr FieldSpec kNluFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Number("PLUorWLU", 0, 7).as(FieldType::Float),
};
// A full block carries 185 * 7 = 1295 bytes of records, so the 948 factory rows take five full
// blocks and one of 23.
constexpr FileSpec kNlu{.className = "tEcrPrgSam4s7000NLU",
                        .prgName = "NLU",
                        .layout = {kNluFields, kLookupNumberIndex, 7},
                        .recordsPerBlock = 185,
                        .fileNumber = 17,
                        .defaultsPerRecord = false};

// The factory's code behind NLU k of a level: PLU k up to 18, none at 19, then k - 1.
int factoryNluCode(int k)
{
    // 18 gives 18, 19 gives 0, 20 gives 19 and 158 gives 157: 157 codes spread over 158 keys.
    return k < 19 ? k : k == 19 ? 0 : k - 1;
}

// --- Non PLU -----------------------------------------------------------------------------------

constexpr FieldSpec kNonPluFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 8),
    field::Number("LengthF1", 0, 1),
    field::Number("LengthF2", 1, 1),
    field::Bits("ContentF2", 2, 1, 5, 2),
    field::Flag("PriceChk", 2, 1, 2),
    field::Number("TabF2", 3, 1),
};
// Content and price check share byte 2: content 1 in bits 5 and 6 with the check in bit 2 makes
// 0x24. Description is kept on the PC only and takes none of the 4 bytes. All 11 records fit one
// block.
constexpr FileSpec kNonPlu{.className = "tEcrPrgSam4s7000NonPLU",
                           .prgName = "Non PLU",
                           .layout = {kNonPluFields, kLookupNumberIndex, 4},
                           .recordsPerBlock = 11,
                           .fileNumber = 30,
                           .defaultsPerRecord = false};
// The order is that of the records, as a code is known only by its place; moving an entry would
// rename the rows received.
const char* const kNonPluCodes[tEcrPrgSam4s7000NonPLU::kCodes] = {
    "PLU#02~", "PLU#20~", "PLU#21~", "PLU#22~", "PLU#23~", "PLU#24~",
    "PLU#25~", "PLU#26~", "PLU#27~", "PLU#28~", "PLU#29~"};

// --- Mix and Match -----------------------------------------------------------------------------

constexpr FieldSpec kMixMatchFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Number("TripLevel", 12, 1),
    field::Number("Price", 13, 4).cents(),
};
constexpr IndexSpec kMixMatchIndexes[] = {
    {"", "Number", IndexOption::Primary},
    {"Description", "Description", IndexOptions(IndexOption::Descending) | IndexOption::CaseInsensitive},
};
// The price's 4 bytes hold eight digits of cents, so 1.25 goes as 00 00 01 25 and 999999.99 is the
// largest.
constexpr FileSpec kMixMatch{.className = "tEcrPrgSam4s7000MixMatch",
                             .prgName = "Mix and Match",
                             .layout = {kMixMatchFields, kMixMatchIndexes, 17},
                             .recordsPerBlock = 76,
                             .fileNumber = 70,
                             .defaultsPerRecord = false};

// --- Product mix -------------------------------------------------------------------------------

constexpr FieldSpec kProductMixGroupFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Text("UnitDesc", 12, 4),
    field::Number("Unit", 16, 2),
};
constexpr FileSpec kProductMixGroup{.className = "tEcrPrgSam4s7000ProductMixGroup",
                                    .prgName = "Product Mix Group",
                                    .layout = {kProductMixGroupFields, kLookupNumberIndex, 18},
                                    .recordsPerBlock = 72,
                                    .fileNumber = 58,
                                    .defaultsPerRecord = false};

constexpr FieldSpec kProductMixTPFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Time("Start", 0, 2),
    field::Time("End", 2, 2),
    field::Flag("Activate", 4, 1, 6),
};
// Times take two bytes each, hours then minutes, and the flag is bit 6 of the last: 13:00 to 13:59
// in use is 13 00 13 59 40.
constexpr FileSpec kProductMixTP{.className = "tEcrPrgSam4s7000ProductMixTP",
                                 .prgName = "Product Mix Time Period",
                                 .layout = {kProductMixTPFields, kLookupNumberIndex, 5},
                                 .recordsPerBlock = 96,
                                 .fileNumber = 59,
                                 .defaultsPerRecord = false};
constexpr int kHourlyPeriods = 24;

// --- Level/Modifier Option ---------------------------------------------------------------------

// The three modes: 0 "Stay Down", 1 "Ticket Pop Up", 2 "Item Pop Up".
constexpr FieldSpec kLevelModFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Bits("Keyboard", 0, 1, 5, 2),
    field::Bits("Price", 0, 1, 1, 2),
    field::Bits("Popup", 1, 1, 5, 2),
    field::Flag("CodeEntry", 1, 1, 2),
    field::Flag("Overwrite", 1, 1, 1),
    field::Number("DefKeyboard", 2, 1),
    field::Number("DefPrice", 3, 1),
    field::Zeros(4, 30),
};
// Four bytes of options and 30 of zeros make the 34; the zeros have no column of their own.
constexpr FileSpec kLevelModOption{.className = "tEcrPrgSam4s7000LevelModOption",
                                   .prgName = "Level/Modifier Option",
                                   .layout = {kLevelModFields, kLookupNumberIndex, 34},
                                   .recordsPerBlock = 1,
                                   .fileNumber = 7,
                                   .defaultsPerRecord = false};
// Only the values other than 0 are listed. Price 2 from bit 1 gives 0x04 and Popup 2 from bit 5
// gives 0x40, so the record starts 04 40 01 01.
const tEcrPrgSam4s7000OneRecord::Default kLevelModDefaults[] = {
    {"Price", 2}, {"Popup", 2}, {"DefKeyboard", 1}, {"DefPrice", 1}};

}  // namespace

// --- NLU ---------------------------------------------------------------------------------------

int tEcrPrgSam4s7000NLU::KeyNumber(int number, const tEcrPrgSam4s7000Keyboard& keyboard)
{
    using Keyboard = tEcrPrgSam4s7000Keyboard;
    // The bound is the keyboard's own number of levels, not this class's kLevels, which is one
    // more.
    if (number < 1 || number > Keyboard::kLevels * Keyboard::kRegisterKeys)
        return 0;
    // Counting from 0 keeps the last key of a level on that level: with 158 keys, NLU 158 is level
    // 0, key 158, and NLU 159 is level 1, key 1.
    const int level = (number - 1) / Keyboard::kRegisterKeys;
    const int registerKey = (number - 1) % Keyboard::kRegisterKeys + 1;
    // The keyboard maps only from position to register key, so the reverse is a search. The row
    // steps by kPositions a level, not by register keys, because the table also has rows for the
    // positions without one.
    for (int position = 1; position <= Keyboard::kPositions; ++position)
        if (keyboard.RegisterKeyOf(position) == registerKey)
            return level * Keyboard::kPositions + position;
    return 0;
}

const FileSpec* tEcrPrgSam4s7000NLU::Spec() const
{
    return &kNlu;
}

void tEcrPrgSam4s7000NLU::FillDefaults(platform::Table& table)
{
    // The rows are numbered from 1, so filling a table that already has some would repeat their
    // numbers.
    if (table.recordCount() > 0)
        return;
    for (int level = 0; level < kLevels; ++level)
        for (int k = 1; k <= kNlusPerLevel; ++k) {
            table.append();
            // Numbers run on from level to level: level 5, k 158 is 790 + 158 = 948.
            table.setValue(QStringLiteral("Number"), kNlusPerLevel * level + k);
            // The column is a float because 14 digits do not fit a 32-bit integer; a double holds
            // whole numbers of that size exactly.
            table.setValue(QStringLiteral("PLUorWLU"), double(factoryNluCode(k)));
            table.post();
        }
}

// --- Non PLU -----------------------------------------------------------------------------------

QString tEcrPrgSam4s7000NonPLU::CodeName(int number)
{
    // Numbers count from 1 and the array from 0. A number outside 1 to 11 gives a null string
    // instead of an entry past the array.
    return number >= 1 && number <= kCodes ? QLatin1String(kNonPluCodes[number - 1]) : QString();
}

const FileSpec* tEcrPrgSam4s7000NonPLU::Spec() const
{
    return &kNonPlu;
}

void tEcrPrgSam4s7000NonPLU::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= kCodes; ++number) {
        table.append();
        table.setValue(QStringLiteral("Number"), number);
        table.setValue(QStringLiteral("Description"), CodeName(number));
        for (const char* column : {"LengthF1", "LengthF2", "ContentF2"})
            table.setValue(QLatin1String(column), 0);
        table.setValue(QStringLiteral("PriceChk"), false);
        table.setValue(QStringLiteral("TabF2"), 9);
        table.post();
    }
}

void tEcrPrgSam4s7000NonPLU::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSam4s7000::DecodeRecord(row, buffer, offset, recIndex);
    // Set after the base has read the four bytes, since the record carries no name. The place
    // gives it: record index 0 is number 1, "PLU#02~".
    row.setValue("Description", CodeName(RowNumber(recIndex)));
}

// --- Mix and Match -----------------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000MixMatch::Spec() const
{
    return &kMixMatch;
}

void tEcrPrgSam4s7000MixMatch::FillDefaults(platform::Table& table)
{
    // The row being inserted is not yet in the count, so five saved rows make this one 6. The
    // caller appends and posts; doing either here would break its insert.
    const int number = table.recordCount() + 1;
    table.setValue(QStringLiteral("Number"), number);
    table.setValue(QStringLiteral("Description"), QStringLiteral("DISCOUNT #%1").arg(number));
    table.setValue(QStringLiteral("TripLevel"), 0);
    table.setValue(QStringLiteral("Price"), 0);
}

// --- Product mix -------------------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000ProductMixGroup::Spec() const
{
    return &kProductMixGroup;
}

void tEcrPrgSam4s7000ProductMixGroup::FillDefaults(platform::Table& table)
{
    // As for mix and match, the count leaves out the open row, and appending and posting are left
    // to the caller.
    table.setValue(QStringLiteral("Number"), table.recordCount() + 1);
    table.setValue(QStringLiteral("Description"), QString());
    table.setValue(QStringLiteral("UnitDesc"), QString());
    table.setValue(QStringLiteral("Unit"), 0);
}

const FileSpec* tEcrPrgSam4s7000ProductMixTP::Spec() const
{
    return &kProductMixTP;
}

void tEcrPrgSam4s7000ProductMixTP::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    // Hour 13 becomes row 14, 13:00 to 13:59. Ending at minute 59 keeps a period from sharing a
    // minute with the next.
    for (int hour = 0; hour < kHourlyPeriods; ++hour) {
        table.append();
        table.setValue(QStringLiteral("Number"), hour + 1);
        table.setValue(QStringLiteral("Start"), QTime(hour, 0));
        table.setValue(QStringLiteral("End"), QTime(hour, 59));
        table.setValue(QStringLiteral("Activate"), true);
        table.post();
    }
}

// --- Level/Modifier Option ---------------------------------------------------------------------

const FileSpec* tEcrPrgSam4s7000LevelModOption::Spec() const { return &kLevelModOption; }
// The span views a constant array that lives as long as the program, so it stays valid after the
// call.
auto tEcrPrgSam4s7000LevelModOption::Defaults() const -> std::span<const Default> { return kLevelModDefaults; }
