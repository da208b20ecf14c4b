/*
 * Converts combo meal rows to and from a record that comes in two lengths, 142 bytes or 154 with a
 * kitchen text at its end. HasKpText picks the matching spec, and the base class encodes and
 * decodes by it. Both layouts give the table the same columns in the same order, so rows keep
 * their shape whichever is in force. CheckFieldSizes compares the register's own part sizes with
 * what these layouts can place, and CheckRow tests rows against the longer one.
 */
#include "registers/sharp600/programming/combomeal.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp/sharprowcheck.h"

namespace {

// PLU1 starts at byte 7 and PLU9 at 63, ending where the prices begin at 70. A double holds
// fourteen digits exactly.
constexpr FieldSpec comboPlu(const char* column, int n)
{
    // fourteen digits: a Float column (thirteen pass a 32-bit integer)
    return field::Number(column, 7 + 7 * (n - 1), 7).as(FieldType::Float);
}
// First and second prices alternate, three bytes each, so the step is 6: Price1 is at 70, Price21
// at 73, Price2 at 76. Six digits of cents reach 9999.99.
constexpr FieldSpec comboFirstPrice(const char* column, int n)
{
    return field::Number(column, 70 + 6 * (n - 1), 3).cents();
}
constexpr FieldSpec comboSecondPrice(const char* column, int n)
{
    return field::Number(column, 73 + 6 * (n - 1), 3).cents();
}

// clang-format off
#define COMBO_FIELDS(kpText)                                                                        \
    field::Number("ComboNumber", 0, 1),                                                             \
    field::Text("Description", 125, 16),                                                            \
    field::Number("PriorityGroup", 3, 1),                                                           \
    field::Bits("KpNumber1", 4, 1, 4, 4),                                                           \
    field::Bits("KpNumber2", 4, 1, 0, 4),                                                           \
    field::Bits("KpNumber3", 5, 1, 4, 4),                                                           \
    field::Flag("ChitReceipt", 5, 1, 0),                                                            \
    field::Flag("Modified", 5, 1, 1),                                                               \
    comboPlu("PLU1", 1), comboPlu("PLU2", 2), comboPlu("PLU3", 3), comboPlu("PLU4", 4), comboPlu("PLU5", 5), \
    comboPlu("PLU6", 6), comboPlu("PLU7", 7), comboPlu("PLU8", 8), comboPlu("PLU9", 9),                  \
    comboFirstPrice("Price1", 1), comboFirstPrice("Price2", 2), comboFirstPrice("Price3", 3),                      \
    comboFirstPrice("Price4", 4), comboFirstPrice("Price5", 5), comboFirstPrice("Price6", 6),                      \
    comboFirstPrice("Price7", 7), comboFirstPrice("Price8", 8), comboFirstPrice("Price9", 9),                      \
    comboSecondPrice("Price21", 1), comboSecondPrice("Price22", 2), comboSecondPrice("Price23", 3),                \
    comboSecondPrice("Price24", 4), comboSecondPrice("Price25", 5), comboSecondPrice("Price26", 6),                \
    comboSecondPrice("Price27", 7), comboSecondPrice("Price28", 8), comboSecondPrice("Price29", 9),                \
    field::Hex("KeyEntry", 124, 1),                                                                 \
    field::Number("CondimentTblNumber", 1, 1),                                                      \
    field::Bits("CondimentEntry", 2, 1, 0, 1),                                                      \
    field::Hex("CVM", 141, 1),                                                                      \
    kpText,                                                                                         \
    field::Zeros(6, 1)

// The record without the KP text (142 bytes) and with it (154): the same columns.
constexpr FieldSpec kComboFields[] = {COMBO_FIELDS(field::PcOnly("KPText", FieldType::String, 12))};
// Only the KPText entry may differ from the table above. A column added to or moved in one alone
// would break CheckRow, which copies by position.
constexpr FieldSpec kComboKpFields[] = {COMBO_FIELDS(field::Text("KPText", 142, 12))};
#undef COMBO_FIELDS
// clang-format on

constexpr IndexSpec kComboByNumber[] = {{"", "ComboNumber", IndexOption::Primary}};

// No block count is given, because it depends on the record's length; GetRecordsPerBlock works it
// out.
constexpr FileSpec comboSpec(const char* className, std::span<const FieldSpec> fields, int size)
{
    return {.className = className, .prgName = "Combo Meal Table", .layout = {fields, kComboByNumber, size}, .fileNumber = 172};
}

constexpr FileSpec kCombo600 = comboSpec("tEcrPrgSharp600ComboMealTable", kComboFields, 142);
constexpr FileSpec kComboKp600 = comboSpec("tEcrPrgSharp600ComboMealTable", kComboKpFields, 154);
constexpr FileSpec kCombo700 = comboSpec("tEcrPrgSharp700ComboMealTable", kComboFields, 142);
constexpr FileSpec kComboKp700 = comboSpec("tEcrPrgSharp700ComboMealTable", kComboKpFields, 154);

} // namespace

// Decided at every call rather than fixed for the class. Either way the pointer is to a constant
// that outlives the object.
const FileSpec* tEcrPrgSharp600ComboMealTable::Spec() const
{
    return HasKpText() ? &kComboKp600 : &kCombo600;
}

const FileSpec* tEcrPrgSharp700ComboMealTable::Spec() const
{
    return HasKpText() ? &kComboKp700 : &kCombo700;
}

// The record's length as the register has it, summed over its parts. CheckFieldSizes takes 0 to
// mean that there is no allocation.
int tEcrPrgSharp600ComboMealTable::RecordBytes() const
{
    int sum = 0;
    for (int i = 0; i < kFieldCount; ++i)
        sum += FieldBytes(i);
    return sum;
}

int tEcrPrgSharp600ComboMealTable::GetRecordsPerBlock() const
{
    const int size = GetRecordSize();
    // A size below 1 answers 0 instead of dividing by it. The + 1 belongs to the text form only,
    // and the division drops a record that would fit only in part.
    return size < 1 ? 0 : (Binary() ? kBinaryBlockData : kAsciiBlockData + 1) / size;
}

// Returns an empty string when the sizes agree, otherwise the message to show. With no allocation,
// only a check before anything is received is left to the base; for received data the comparisons
// below still run.
QString tEcrPrgSharp600ComboMealTable::CheckFieldSizes(bool received) const
{
    const int total = RecordBytes();
    if (total == 0 && !received)
        return tEcrPrgSharp600::CheckFieldSizes(received);   // no allocation: said there
    // Tested before the total, so that an odd KP text length is reported by its field and not as a
    // wrong record length. 0 is allowed and means the shorter record.
    const int kp = FieldBytes(kKpTextField);
    if (kp != 0 && kp != kKpTextBytes)
        return QStringLiteral("%1: the register's field %2 holds %3 bytes; this program places a KP text of %4 or none")
            .arg(GetPrgName())
            .arg(kKpTextField)
            .arg(kp)
            .arg(kKpTextBytes);
    // The KP text counts on both sides, so one comparison serves both lengths: the layouts above
    // differ by exactly its twelve bytes.
    if (total != kFixedBytes + kp)
        return QStringLiteral("%1: the register's records are %2 bytes, this program's %3")
            .arg(GetPrgName())
            .arg(total)
            .arg(kFixedBytes + kp);
    return {};
}

void tEcrPrgSharp600ComboMealTable::FillDefaults(platform::Table& table)
{
    // Walks the layout instead of naming columns, so a field added there gets a default too.
    // KPText is covered in both layouts, since the shorter one still has it as a column.
    for (const FieldSpec& f : Spec()->layout.fields) {
        // The zero filler byte has no column to set, and its null name must not reach the table.
        if (!f.column)
            continue;
        const QString column = QLatin1String(f.column);
        switch (f.type) {
        case FieldType::String:
            table.setValue(column, QLatin1String(""));
            break;
        case FieldType::Boolean:
            table.setValue(column, false);
            break;
        // Float holds the PLU codes and Currency the prices.
        case FieldType::Float:
        case FieldType::Currency:
            table.setValue(column, 0.0);
            break;
        default:
            table.setValue(column, 0);
            break;
        }
    }
}

QString tEcrPrgSharp600ComboMealTable::CheckRow(const RecordRow& row) const
{
    // both layouts have the same columns in the same order
    RecordRow full(kComboKp600.layout);
    // Copies by position into a row of the longer layout, so that a KP text is checked as a real
    // field even when the register's record has no place for it.
    for (int i = 0; i < row.size(); ++i)
        full[i] = row.at(i);
    return sharp::RecordRowFault(full, 2);
}

void tEcrPrgSharp600ComboMealTable::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // The base fills the row first. In the shorter record no bytes stand for KPText, so it is then
    // set to empty text rather than left as the row came in.
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);
    if (!HasKpText())
        row.setValue("KPText", QLatin1String(""));
}

void RegisterSharp600ComboMealClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600ComboMealTable>();
    EcrPrgClasses().add<tEcrPrgSharp700ComboMealTable>();
}
