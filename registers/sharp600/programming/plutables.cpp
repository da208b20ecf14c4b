/*
 * Describes the condiment, link PLU and mix and match records as field lists with byte offsets,
 * and adds the behaviour those lists cannot express. The three kinds share a base that picks the
 * block size, fills new rows from the field list and carries descriptions over from the saved
 * copy. Link PLU alone has a record length that depends on the register's allocation, so it checks
 * the field sizes and works out its own length. Offsets, sizes and the constants below have to
 * agree with one another when a field is changed.
 */
#include "registers/sharp600/programming/plutables.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

namespace {

const QString kNumberedKey = QStringLiteral("TableNumber");
const QString kNumberedDescription = QStringLiteral("Description");

// A PLU code of fourteen digits in seven BCD bytes (a Float column: thirteen digits pass a
// 32-bit integer).
constexpr FieldSpec pluCode(const char* column, int offset)
{
    return field::Number(column, offset, 7).as(FieldType::Float);
}

// Code n starts at byte 1 + 7(n - 1), so PLU15 covers bytes 99 to 105 and the two single bytes at
// 106 and 107 complete the 108. The offsets place the bytes, not the order of the list:
// NextTableNum stands third here but lies behind the codes.
constexpr FieldSpec kCondFields[] = {
    field::Number("TableNumber", 0, 1),
    field::PcOnly("Description", FieldType::String, 12),
    field::Number("NextTableNum", 106, 1),
    pluCode("PLU1", 1),
    pluCode("PLU2", 8),
    pluCode("PLU3", 15),
    pluCode("PLU4", 22),
    pluCode("PLU5", 29),
    pluCode("PLU6", 36),
    pluCode("PLU7", 43),
    pluCode("PLU8", 50),
    pluCode("PLU9", 57),
    pluCode("PLU10", 64),
    pluCode("PLU11", 71),
    pluCode("PLU12", 78),
    pluCode("PLU13", 85),
    pluCode("PLU14", 92),
    pluCode("PLU15", 99),
    field::Number("Repeat", 107, 1),
};

constexpr FieldSpec kLinkFields[] = {
    field::Number("TableNumber", 0, 1),
    field::PcOnly("Description", FieldType::String, 12),
    pluCode("LinkPlu1", 1),
    pluCode("LinkPlu2", 8),
    pluCode("LinkPlu3", 15),
    pluCode("LinkPlu4", 22),
    pluCode("LinkPlu5", 29),
};

// AdjustAmount has four BCD bytes, thus eight digits, the last two of them cents: 12.34 is held as
// 00001234 and the largest amount is 999999.99. The zeros fill bytes 6 to 10.
constexpr FieldSpec kMixFields[] = {
    field::Number("TableNumber", 0, 1),
    field::PcOnly("Description", FieldType::String, 15),
    field::Number("MatchCount", 1, 1),
    field::Number("AdjustAmount", 2, 4).cents(),
    field::Zeros(6, 5),
};

constexpr IndexSpec kByNumber[] = {{"", "TableNumber", IndexOption::Primary}};

// One byte for the number and five codes of seven bytes. The link PLU specs give this as their
// size, and RecordBytes adds the part that varies.
constexpr int kLinkFixedBytes = 36;
constexpr int kLinkTailField = 10;

constexpr FileSpec tableSpec(const char* className, const char* prgName, std::span<const FieldSpec> fields, int size,
                             quint8 fileNumber, int prgNumber)
{
    return {.className = className,
            .prgName = prgName,
            .layout = {fields, kByNumber, size},
            .fileNumber = fileNumber,
            .prgNumber = prgNumber,
            .keepSavedCopy = true};
}

constexpr FileSpec kCond600 = tableSpec("tEcrPrgSharp600CondTbl", "Condiment Table", kCondFields, 108, 20, 1);
constexpr FileSpec kCond700 = tableSpec("tEcrPrgSharp700CondTbl", "Condiment Table", kCondFields, 108, 20, 1);
constexpr FileSpec kLink600 = tableSpec("tEcrPrgSharp600LinkPlu", "Link PLU Table", kLinkFields, kLinkFixedBytes, 18, 13);
constexpr FileSpec kLink700 = tableSpec("tEcrPrgSharp700LinkPlu", "Link PLU Table", kLinkFields, kLinkFixedBytes, 18, 13);
constexpr FileSpec kMix600 = tableSpec("tEcrPrgSharp600MixMatch", "Mix and Match Table", kMixFields, 11, 21, 13);
constexpr FileSpec kMix700 = tableSpec("tEcrPrgSharp700MixMatch", "Mix and Match Table", kMixFields, 11, 21, 13);

} // namespace

const FileSpec* tEcrPrgSharp600CondTbl::Spec() const { return &kCond600; }
const FileSpec* tEcrPrgSharp700CondTbl::Spec() const { return &kCond700; }
const FileSpec* tEcrPrgSharp600LinkPlu::Spec() const { return &kLink600; }
const FileSpec* tEcrPrgSharp700LinkPlu::Spec() const { return &kLink700; }
const FileSpec* tEcrPrgSharp600MixMatch::Spec() const { return &kMix600; }
const FileSpec* tEcrPrgSharp700MixMatch::Spec() const { return &kMix700; }

// --- shared ------------------------------------------------------------------------------------

int tEcrPrgSharp600NumberedTable::GetRecordsPerBlock() const
{
    // The two modes need separate counts because a byte takes two characters in ASCII: a condiment
    // record of 108 bytes grows to 216.
    return Binary() ? BinaryPerBlock() : AsciiPerBlock();
}

// Walks the received rows and looks each number up in the saved copy. A number found only in the
// saved copy is not brought back, as no rows are added here.
void tEcrPrgSharp600NumberedTable::MergeSavedCopy(platform::Table& savedTable, platform::Table& table)
{
    const QString empty = QLatin1String("");   // an empty description, not a missing one
    for (bool more = table.first(); more; more = table.next()) {
        QVariant description;
        if (savedTable.findKey({table.value(kNumberedKey)}))
            description = savedTable.value(kNumberedDescription);
        // Covers both a number that was not found and a saved row whose description is null.
        if (description.isNull())
            description = empty;
        // Rows that already hold the right text are not posted again. The null test is needed
        // because a null description may compare equal to an empty one, and would then stay null.
        if (table.value(kNumberedDescription) == description && !table.value(kNumberedDescription).isNull())
            continue;
        table.edit();
        table.setValue(kNumberedDescription, description);
        table.post();
    }
}

// Takes the columns from the field list, so a field added to a record gets its default without a
// change here. TableNumber is part of the record and starts at 0 as well; padding has no column
// and is passed over.
void tEcrPrgSharp600NumberedTable::FillDefaults(platform::Table& table)
{
    for (const FieldSpec& f : Spec()->layout.fields)
        if (f.column && f.inRecord())
            table.setValue(QLatin1String(f.column), f.type == FieldType::Float ? QVariant(0.0) : QVariant(0));
    table.setValue(kNumberedDescription, QLatin1String(""));
}

// --- link PLU ----------------------------------------------------------------------------------

int tEcrPrgSharp600LinkPlu::RecordBytes() const
{
    // If the allocation gives field 10 four bytes, a record is 40 bytes long.
    return kLinkFixedBytes + FieldBytes(kLinkTailField);
}

// An empty result means the sizes are accepted. Only the sum of fields 0 to 9 is compared, not
// each field's share of it. A sum of 0 goes to the base class unless the sizes were received;
// received sizes adding up to 0 are reported as a mismatch like any other.
QString tEcrPrgSharp600LinkPlu::CheckFieldSizes(bool received) const
{
    int fixed = 0;
    for (int i = 0; i < kLinkTailField; ++i)
        fixed += FieldBytes(i);
    if (fixed == 0 && !received)
        return tEcrPrgSharp600::CheckFieldSizes(received);   // no allocation: said there
    if (fixed != kLinkFixedBytes)
        return QStringLiteral("%1: the register's fields 0 to 9 hold %2 bytes; this program places %3")
            .arg(GetPrgName())
            .arg(fixed)
            .arg(kLinkFixedBytes);
    // Bytes after field 10 would make the record longer than RecordBytes reckons, since it counts
    // no field beyond that one.
    for (int i = kLinkTailField + 1; i < kFieldCount; ++i)
        if (FieldBytes(i) != 0)
            return QStringLiteral("%1: the register's field %2 holds %3 bytes; this program places none after field %4")
                .arg(GetPrgName())
                .arg(i)
                .arg(FieldBytes(i))
                .arg(kLinkTailField);
    return {};
}

// --- mix and match -----------------------------------------------------------------------------

QString tEcrPrgSharp600MixMatch::CheckRow(const RecordRow& row) const
{
    // The sign is tested before the general check because the packed digits have no place for one.
    // A null amount passes this test and is left to the base class.
    const QVariant amount = row.value("AdjustAmount");
    if (!amount.isNull() && amount.toDouble() < 0)
        return QStringLiteral("AdjustAmount %1 is below 0: the register keeps no sign").arg(amount.toString());
    return tEcrPrgSharp600NumberedTable::CheckRow(row);
}

// The shared base is not registered: its block counts are pure virtual, so no object of it can be
// created.
void RegisterSharp600PluTableClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600CondTbl>();
    EcrPrgClasses().add<tEcrPrgSharp700CondTbl>();
    EcrPrgClasses().add<tEcrPrgSharp600LinkPlu>();
    EcrPrgClasses().add<tEcrPrgSharp700LinkPlu>();
    EcrPrgClasses().add<tEcrPrgSharp600MixMatch>();
    EcrPrgClasses().add<tEcrPrgSharp700MixMatch>();
}
