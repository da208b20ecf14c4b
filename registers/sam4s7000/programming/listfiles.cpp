/*
 * Describes four register lists as constexpr field tables and gives each to its class through
 * Spec(), so that most fields need no code of their own. Hooks cover what a plain field kind
 * cannot say: a tare that is written on one scale and read on another, and a period start that may
 * be no time. The shift's times are declared here but moved by its base class. Default rows all go
 * through one helper, which numbers them and leaves a table that has rows alone. A list with texts
 * kept on the PC names their column in its spec.
 */
#include "registers/sam4s7000/programming/listfiles.h"

#include "registers/sam4s7000/programming/codec.h"

#include "engine/ecrerrors.h"
#include "platform/legacy/bankersround.h"
#include "platform/table/table.h"

#include <cmath>

namespace {

// Item n starts at byte 12 + 6 * (n - 1), right behind the name: item 2 at 18, item 20 at 126, its
// quantity ending at byte 131, the last of the record's 132. The item count stands in three places
// that must agree: this table, kItems and the record size.
#define NORVA_SAM4S_RECIPE_ITEM(n)                                                                             \
    field::Bits("RecipeType" #n, 12 + 6 * ((n) - 1), 1, 6, 1), field::Number("IngredNum" #n, 13 + 6 * ((n) - 1), 2), \
        field::Number("Quantity" #n, 15 + 6 * ((n) - 1), 3).scaled(3)
constexpr FieldSpec kRecipeFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    NORVA_SAM4S_RECIPE_ITEM(1),  NORVA_SAM4S_RECIPE_ITEM(2),  NORVA_SAM4S_RECIPE_ITEM(3),  NORVA_SAM4S_RECIPE_ITEM(4),
    NORVA_SAM4S_RECIPE_ITEM(5),  NORVA_SAM4S_RECIPE_ITEM(6),  NORVA_SAM4S_RECIPE_ITEM(7),  NORVA_SAM4S_RECIPE_ITEM(8),
    NORVA_SAM4S_RECIPE_ITEM(9),  NORVA_SAM4S_RECIPE_ITEM(10), NORVA_SAM4S_RECIPE_ITEM(11), NORVA_SAM4S_RECIPE_ITEM(12),
    NORVA_SAM4S_RECIPE_ITEM(13), NORVA_SAM4S_RECIPE_ITEM(14), NORVA_SAM4S_RECIPE_ITEM(15), NORVA_SAM4S_RECIPE_ITEM(16),
    NORVA_SAM4S_RECIPE_ITEM(17), NORVA_SAM4S_RECIPE_ITEM(18), NORVA_SAM4S_RECIPE_ITEM(19), NORVA_SAM4S_RECIPE_ITEM(20),
};
#undef NORVA_SAM4S_RECIPE_ITEM

// Start, End and Enable share the four time bytes: the class moves them.
constexpr FieldSpec kShiftFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Custom("Start", FieldType::Time, 12, 2),
    field::Custom("End", FieldType::Time, 14, 2),
    field::Custom("Enable", FieldType::Boolean, 12, 1),
};

// Out as thousandths in six digits; back as five digits of hundredths and a sign nibble, so a
// third decimal would not come back: refused.
QVariant readTare(const QByteArray& buffer, int pos, const FieldSpec&)
{
    // The last nibble is the sign, so bytes 00 12 50 hold the digits 00125 and give 1.25.
    return double(sam4s::readBcd(buffer, pos, 3, true)) / 100;
}

void writeTare(QByteArray& buffer, int pos, const FieldSpec&, const QVariant& value)
{
    const double tare = value.toDouble();
    // Reading can give a negative tare but the record is written unsigned, so a row read as -1.23
    // is refused when sent.
    if (tare < 0)
        throw sam4s::RangeError(QStringLiteral("%1 is below 0").arg(QString::number(tare, 'g', 15)));
    // any part past the hundredths (a third decimal, or 0.0101) would come back as another tare
    if (HoldsFinerPart(value, 2))
        throw sam4s::RangeError(QStringLiteral("\"%1\" has more decimals than the register gives back (2)").arg(ShownValue(value)));
    // Rounding first absorbs binary error, as 1.15 * 100 lands just under 115. The factor 10 comes
    // after it, so the last digit is always 0 and falls where the sign nibble is read: 1.25 gives
    // 125, then 1250.
    sam4s::writeBcd(buffer, pos, 3, platform::legacy::bankersRound(tare * 100) * 10, false);
}

constexpr FieldSpec kTareFields[] = {
    field::PcOnly("TareNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
    field::Hook("Tare", FieldType::Float, 0, 3, readTare, writeTare),
};

// Unused periods may hold no time of day as their start.
QVariant readPeriodStart(const QByteArray& buffer, int pos, const FieldSpec&)
{
    try {
        // Only a failed conversion becomes 00:00; other exceptions pass through. Sending such a
        // row again writes 00 00, not the bytes that were read.
        return sam4s::readTime(buffer, pos, 2);
    } catch (const EConvertError&) {
        return QTime(0, 0);
    }
}

void writeTPTime(QByteArray& buffer, int pos, const FieldSpec&, const QVariant& value)
{
    sam4s::writeTime(buffer, pos, 2, value.toTime());
}

constexpr FieldSpec kTPFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Hook("Start", FieldType::Time, 0, 2, readPeriodStart, writeTPTime),
    field::Time("End", 2, 2),
    field::Flag("Activate", 4, 1, 6),
    field::PcOnly("Message", FieldType::String, 17),
};

constexpr IndexSpec kListNumberIndex[] = {{"", "Number", IndexOption::Primary}};
constexpr IndexSpec kTareIndex[] = {{"", "TareNumber", IndexOption::Primary}};

// A null pcColumns means that the record carries all the columns worth keeping. A name sets both
// keepSavedCopy and mergeColumns, so the two cannot disagree. The spans do not own their arrays,
// which therefore live at namespace scope.
constexpr FileSpec listFileSpec(const char* className, const char* prgName, std::span<const FieldSpec> fields,
                            std::span<const IndexSpec> index, int size, int perBlock, int fileNumber,
                            const char* pcColumns = nullptr)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {fields, index, size},
            .recordsPerBlock = perBlock,
            .fileNumber = quint8(fileNumber),
            .keepSavedCopy = pcColumns != nullptr,
            .defaultsPerRecord = false,
            .mergeColumns = pcColumns};
}

constexpr FileSpec kRecipe = listFileSpec("tEcrPrgSam4s7000Recipe", "Recipe Table", kRecipeFields, kListNumberIndex, 132, 9, 60);
constexpr FileSpec kShiftTime = listFileSpec("tEcrPrgSam4s7000ShiftTime", "Shift Time", kShiftFields, kListNumberIndex, 16, 5, 42);
constexpr FileSpec kTareTable =
    listFileSpec("tEcrPrgSam4s7000TareTable", "Tare Table", kTareFields, kTareIndex, 3, 20, 35, "Description");
constexpr FileSpec kTimePeriod =
    listFileSpec("tEcrPrgSam4s7000TP", "Time Period", kTPFields, kListNumberIndex, 5, 96, 64, "Message");

// `rows` rows numbered from 1 in `key`, each filled by `fill` and posted; an empty table only.
template <class Fill>
void insertNumberedRows(platform::Table& table, const char* key, int rows, Fill fill)
{
    // A table with even one row is left as it is; missing numbers are not topped up.
    if (table.recordCount() > 0)
        return;
    for (int number = 1; number <= rows; ++number) {
        table.append();
        table.setValue(QLatin1String(key), number);
        fill(number);
        table.post();
    }
}

}  // namespace

const FileSpec* tEcrPrgSam4s7000Recipe::Spec() const { return &kRecipe; }
const FileSpec* tEcrPrgSam4s7000ShiftTime::Spec() const { return &kShiftTime; }
const FileSpec* tEcrPrgSam4s7000TareTable::Spec() const { return &kTareTable; }
const FileSpec* tEcrPrgSam4s7000TP::Spec() const { return &kTimePeriod; }

// Description is not set, so it stays null in the new rows.
void tEcrPrgSam4s7000Recipe::FillDefaults(platform::Table& table)
{
    insertNumberedRows(table, "Number", 10, [&table](int) {
        for (int n = 1; n <= kItems; ++n)
            for (const char* column : {"RecipeType%1", "IngredNum%1", "Quantity%1"})
                table.setValue(QString::fromLatin1(column).arg(n), 0);
    });
}

void tEcrPrgSam4s7000ShiftTime::FillDefaults(platform::Table& table)
{
    // Shifts 2 to 5 get 00:00 twice, the same times that a record of 99 99 99 99 reads back as.
    insertNumberedRows(table, "Number", 5, [&table](int number) {
        table.setValue(QStringLiteral("Start"), QTime(0, 0));
        table.setValue(QStringLiteral("End"), number == 1 ? QTime(23, 59) : QTime(0, 0));
        table.setValue(QStringLiteral("Enable"), number == 1);
    });
}

void tEcrPrgSam4s7000TareTable::FillDefaults(platform::Table& table)
{
    insertNumberedRows(table, "TareNumber", 20, [&table](int) { table.setValue(QStringLiteral("Tare"), 0); });
}

void tEcrPrgSam4s7000TP::FillDefaults(platform::Table& table)
{
    insertNumberedRows(table, "Number", 48, [&table](int k) {
        // Two periods share an hour: k = 1 gives 00:00 to 00:29, k = 2 gives 00:30 to 00:59, and k
        // = 48 gives 47 / 2 = 23, so 23:30 to 23:59. An end is the last minute inside its period,
        // one before the next start.
        const int hour = (k - 1) / 2;
        const bool firstHalf = k % 2 == 1;
        table.setValue(QStringLiteral("Start"), QTime(hour, firstHalf ? 0 : 30));
        table.setValue(QStringLiteral("End"), QTime(hour, firstHalf ? 29 : 59));
        table.setValue(QStringLiteral("Activate"), true);
    });
}
