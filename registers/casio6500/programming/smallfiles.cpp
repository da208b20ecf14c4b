/*
 * Describes five register files as constant tables and hands each one to the shared base class
 * through Spec(). A table gives every field its column, offset and width, and the base class
 * decodes or encodes a record by walking that layout, so most fields need no code here. Auto Key's
 * keys and the grand totals are the exceptions: their fields carry a read and a write function of
 * their own, which must stay inverse to each other in the values they keep. The combo table has a
 * record size of 0, which makes the base class skip or refuse record work for it.
 */
#include "registers/casio6500/programming/smallfiles.h"

#include "platform/table/table.h"

namespace {

using casio::CasioRangeError;

// --- Auto Key: FFFF marks an empty key ---------------------------------------------------------

constexpr qint64 kEmptyKey = 0xFFFF;
constexpr qint64 kLargestKey = kEmptyKey - 1;   // FFFF would come back as an empty key

// Reads four hex digits, so "0012" gives 18. Both "FFFF" and "0000" come back as 0, which means a
// record that held "0000" is not reproduced character by character when it is written again.
QVariant readKey(const QByteArray& buffer, int pos, const FieldSpec&)
{
    const qint64 key = casio::readHex(buffer, pos, 4);
    return QVariant(key == kEmptyKey ? 0 : key);
}

// The inverse of readKey for the values it can return. The range is checked before anything is
// written, so a refused key leaves the buffer as it was.
void writeKey(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    // A null QVariant converts to 0 here, and so would be written as an empty key.
    const qint64 key = value.toLongLong();
    if (key < 0 || key > kLargestKey)
        throw CasioRangeError(QStringLiteral("%1 \"%2\" is no key the register keeps: it takes 0 to %3")
                                  .arg(f.name(), ShownValue(value))
                                  .arg(kLargestKey),
                              pos);
    // 0 turns into 65535 and goes out as "FFFF"; 18 goes out as "0012" and 65534 as "FFFE".
    // Because of the check above, "FFFF" can come only from 0.
    casio::writeHex(buffer, pos, 4, key == 0 ? kEmptyKey : key);
}

// Fixes the width at the four characters that readKey and writeKey work on. TypedNumberRule
// recognises a key column by its readKey function, so a field built here gets the typing limit
// without being listed anywhere else.
constexpr FieldSpec keyField(const char* column, int offset)
{
    return field::Hook(column, FieldType::Integer, offset, 4, readKey, writeKey);
}

// Key n sits at offset 4 * n, after the four-digit number: Key1 at 4, Key50 at 200. The last key
// ends at 204, the record size in kAutoKey. A key added here also needs that size and the loop in
// FillDefaults changed.
constexpr FieldSpec kAutoKeyFields[] = {
    field::Number("AutoKeyNumber", 0, 4).key(),
    keyField("Key1", 4),
    keyField("Key2", 8),
    keyField("Key3", 12),
    keyField("Key4", 16),
    keyField("Key5", 20),
    keyField("Key6", 24),
    keyField("Key7", 28),
    keyField("Key8", 32),
    keyField("Key9", 36),
    keyField("Key10", 40),
    keyField("Key11", 44),
    keyField("Key12", 48),
    keyField("Key13", 52),
    keyField("Key14", 56),
    keyField("Key15", 60),
    keyField("Key16", 64),
    keyField("Key17", 68),
    keyField("Key18", 72),
    keyField("Key19", 76),
    keyField("Key20", 80),
    keyField("Key21", 84),
    keyField("Key22", 88),
    keyField("Key23", 92),
    keyField("Key24", 96),
    keyField("Key25", 100),
    keyField("Key26", 104),
    keyField("Key27", 108),
    keyField("Key28", 112),
    keyField("Key29", 116),
    keyField("Key30", 120),
    keyField("Key31", 124),
    keyField("Key32", 128),
    keyField("Key33", 132),
    keyField("Key34", 136),
    keyField("Key35", 140),
    keyField("Key36", 144),
    keyField("Key37", 148),
    keyField("Key38", 152),
    keyField("Key39", 156),
    keyField("Key40", 160),
    keyField("Key41", 164),
    keyField("Key42", 168),
    keyField("Key43", 172),
    keyField("Key44", 176),
    keyField("Key45", 180),
    keyField("Key46", 184),
    keyField("Key47", 188),
    keyField("Key48", 192),
    keyField("Key49", 196),
    keyField("Key50", 200),
};
constexpr IndexSpec kAutoKeyIndexes[] = {{"", "AutoKeyNumber", IndexOption::Primary}};
// The division is a whole-number one and gives the complete records that fit in 993 characters: 4
// * 204 = 816 fits, and a fifth record would need 1020.
constexpr FileSpec kAutoKey{.className = "tEcrPrgCasio6500AtCommand",
                            .prgName = "Auto Key",
                            .layout = {kAutoKeyFields, kAutoKeyIndexes, 204},
                            .recordsPerBlock = 993 / 204,
                            .fileNumber = 181,
                            .prgNumber = 0,
                            .capabilities = 4};

// --- Capture Job Preset --------------------------------------------------------------------------

constexpr FieldSpec kCaptureFields[] = {
    field::Number("CaptureNumber", 0, 2),
    field::Number("DataEntry1", 2, 1),
    field::Flag("PrintCapture1", 3, 1, 2).inverted(),
    field::Number("Max1", 4, 2),
    field::Number("Min1", 6, 2),
    field::Text("Text1", 26, 26, 26),
    field::Number("DataEntry2", 8, 1),
    field::Flag("PrintCapture2", 9, 1, 2).inverted(),
    field::Number("Max2", 10, 2),
    field::Number("Min2", 12, 2),
    field::Text("Text2", 52, 26, 26),
    field::Number("DataEntry3", 14, 1),
    field::Flag("PrintCapture3", 15, 1, 2).inverted(),
    field::Number("Max3", 16, 2),
    field::Number("Min3", 18, 2),
    field::Text("Text3", 78, 26, 26),
    field::Number("DataEntry4", 20, 1),
    field::Flag("PrintCapture4", 21, 1, 2).inverted(),
    field::Number("Max4", 22, 2),
    field::Number("Min4", 24, 2),
    field::Text("Text4", 104, 26, 26),
};
constexpr IndexSpec kCaptureIndexes[] = {{"", "CaptureNumber", IndexOption::Primary}};
// The record is 2 characters of number, four groups of 6 (digit, flag digit, two limits of 2) and
// four texts of 26: 2 + 24 + 104 = 130. All the groups come before the first text, so Text1 starts
// at 26 although its column is listed beside the first group. 993 / 130 gives 7 records a block.
constexpr FileSpec kCapture{.className = "tEcrPrgCasio6500BatchXZ",
                            .prgName = "Capture Job Preset",
                            .layout = {kCaptureFields, kCaptureIndexes, 130},
                            .recordsPerBlock = 993 / 130,
                            .fileNumber = 168,
                            .prgNumber = 1,
                            .capabilities = 4};

// --- Combo Meal Table: a table only --------------------------------------------------------------

constexpr FieldSpec kComboFields[] = {
    field::PcOnly("ComboNumber", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 32),
    field::PcOnly("PriorityGroup", FieldType::Integer),
    field::PcOnly("KpNumber1", FieldType::Integer),
    field::PcOnly("KpNumber2", FieldType::Integer),
    field::PcOnly("KpNumber3", FieldType::Integer),
    field::PcOnly("ChitReceipt", FieldType::Boolean),
    field::PcOnly("Modified", FieldType::Boolean),
    field::PcOnly("PLU1", FieldType::Integer),
    field::PcOnly("PLU2", FieldType::Integer),
    field::PcOnly("PLU3", FieldType::Integer),
    field::PcOnly("PLU4", FieldType::Integer),
    field::PcOnly("PLU5", FieldType::Integer),
    field::PcOnly("PLU6", FieldType::Integer),
    field::PcOnly("PLU7", FieldType::Integer),
    field::PcOnly("PLU8", FieldType::Integer),
    field::PcOnly("PLU9", FieldType::Integer),
    field::PcOnly("Price1", FieldType::Currency),
    field::PcOnly("Price2", FieldType::Currency),
    field::PcOnly("Price3", FieldType::Currency),
    field::PcOnly("Price4", FieldType::Currency),
    field::PcOnly("Price5", FieldType::Currency),
    field::PcOnly("Price6", FieldType::Currency),
    field::PcOnly("Price7", FieldType::Currency),
    field::PcOnly("Price8", FieldType::Currency),
    field::PcOnly("Price9", FieldType::Currency),
    field::PcOnly("Price21", FieldType::Currency),
    field::PcOnly("Price22", FieldType::Currency),
    field::PcOnly("Price23", FieldType::Currency),
    field::PcOnly("Price24", FieldType::Currency),
    field::PcOnly("Price25", FieldType::Currency),
    field::PcOnly("Price26", FieldType::Currency),
    field::PcOnly("Price27", FieldType::Currency),
    field::PcOnly("Price28", FieldType::Currency),
    field::PcOnly("Price29", FieldType::Currency),
    field::PcOnly("KeyEntry", FieldType::Integer),
    field::PcOnly("CondimentTblNumber", FieldType::Integer),
    field::PcOnly("CondimentEntry", FieldType::Integer),
    field::PcOnly("CVM", FieldType::Integer),
    field::PcOnly("KPText", FieldType::String, 24),
};
constexpr IndexSpec kComboIndexes[] = {{"", "ComboNumber", IndexOption::Primary}};
// The fields are all PcOnly, so none has an offset and the record size is 0. DecodeBlock throws on
// that size, and CheckRow stops before its trial encoding.
constexpr FileSpec kCombo{.className = "tEcrPrgCasio6500Clerk",
                          .prgName = "Combo Meal Table",
                          .layout = {kComboFields, kComboIndexes, 0},
                          .fileNumber = 172,
                          .prgNumber = 2,
                          .capabilities = 0};

// --- Condiment Table -----------------------------------------------------------------------------

constexpr FieldSpec kCondimentFields[] = {
    field::Number("TableNumber", 0, 2),
    field::PcOnly("Description", FieldType::String, 12),
    field::Number("NextTableNum", 212, 2),
    field::Number("PLU1", 2, 14).as(FieldType::Float),
    field::Number("PLU2", 16, 14).as(FieldType::Float),
    field::Number("PLU3", 30, 14).as(FieldType::Float),
    field::Number("PLU4", 44, 14).as(FieldType::Float),
    field::Number("PLU5", 58, 14).as(FieldType::Float),
    field::Number("PLU6", 72, 14).as(FieldType::Float),
    field::Number("PLU7", 86, 14).as(FieldType::Float),
    field::Number("PLU8", 100, 14).as(FieldType::Float),
    field::Number("PLU9", 114, 14).as(FieldType::Float),
    field::Number("PLU10", 128, 14).as(FieldType::Float),
    field::Number("PLU11", 142, 14).as(FieldType::Float),
    field::Number("PLU12", 156, 14).as(FieldType::Float),
    field::Number("PLU13", 170, 14).as(FieldType::Float),
    field::Number("PLU14", 184, 14).as(FieldType::Float),
    field::Number("PLU15", 198, 14).as(FieldType::Float),
    field::Number("Repeat", 214, 2),
};
constexpr IndexSpec kCondimentIndexes[] = {{"", "TableNumber", IndexOption::Primary}};
// Fifteen codes of 14 characters follow the 2-digit table number and end at 2 + 210 = 212, where
// NextTableNum and then Repeat fill the record up to 216. The offsets decide the place in the
// record, not the order of the list. The codes are Float columns: the largest, 99999999999999, is
// below 2^53, so a double still holds every code exactly. 993 / 216 gives 4 records a block.
constexpr FileSpec kCondiment{.className = "tEcrPrgCasio6500ClerkDetailLink",
                              .prgName = "Condiment Table",
                              .layout = {kCondimentFields, kCondimentIndexes, 216},
                              .recordsPerBlock = 993 / 216,
                              .fileNumber = 20,
                              .prgNumber = 3,
                              .capabilities = 4,
                              .keepSavedCopy = false};

// --- Grand Totals, Current: only "D" makes a total negative --------------------------------------

QVariant readTotal(const QByteArray& buffer, int pos, const FieldSpec& f)
{
    // Only the 13 digits are read as a number; the sign is the fourteenth character, at pos + 13.
    // In a record cut off by its block that character exists all the same, because DecodeBlock has
    // completed the record first.
    const qint64 cents = casio::readNumber(buffer, pos, 13, false);
    // "0000000012345D" is 12345 with a "D", so -12345 hundredths, or -123.45. The same digits
    // followed by "0" or "B" give 123.45.
    return recordcodec::scaledValue(buffer.at(pos + 13) == 'D' ? -cents : cents, f);
}

// Width 14 with the sign on leaves 13 digits and the sign character: -123.45 becomes -12345 and
// goes out as "0000000012345D", while 123.45 ends in "0". A total read with another positive sign,
// such as "B", is therefore written back with "0".
void writeTotal(QByteArray& buffer, int pos, const FieldSpec& f, const QVariant& value)
{
    casio::writeNumber(buffer, pos, 14, true, recordcodec::rawValue(value, f));
}

// The 14 is the 13 digits plus the sign. The scale set by cents() is what scaledValue and rawValue
// use to turn hundredths into the column's amount and back.
constexpr FieldSpec total(const char* column, int offset)
{
    return field::Hook(column, FieldType::Currency, offset, 14, readTotal, writeTotal).cents();
}

constexpr FieldSpec kTotalsFields[] = {
    total("GT1", 0), total("GT2", 14), total("GT3", 28), total("TrainGT", 42), total("BalanceGT", 56),
};
constexpr IndexSpec kTotalsIndexes[] = {{"", "", IndexOption::Primary}};
// Five totals of 14 characters make 70, and 993 / 70 gives 14 records a block, 980 characters.
constexpr FileSpec kTotals{.className = "tEcrPrgCasio6500CharKeyTable",
                           .prgName = "Grand Totals, Current",
                           .layout = {kTotalsFields, kTotalsIndexes, 70},
                           .recordsPerBlock = 993 / 70,
                           .fileNumber = 196,
                           .prgNumber = 4,
                           .capabilities = 4};

}  // namespace

// The specs are constants that live as long as the program, so the pointer stays valid and the
// caller must not delete it.
const FileSpec* tEcrPrgCasio6500AtCommand::Spec() const { return &kAutoKey; }

// Gives key columns the same upper limit that writeKey enforces, so that a number accepted while
// typing can also be encoded. AutoKeyNumber and unknown columns go to the base class.
std::optional<platform::NumberRule> tEcrPrgCasio6500AtCommand::TypedNumberRule(const QString& column) const
{
    const int index = kAutoKey.layout.columnIndex(column);
    // The index is tested first because a negative one cast to size_t would become a huge
    // subscript. Comparing the read function picks out Key1 to Key50 without looking at their
    // names.
    if (index >= 0 && kAutoKey.layout.fields[size_t(index)].read == readKey)
        return platform::numberRule(0, 0, kLargestKey);
    return tEcrPrgCasio6500::TypedNumberRule(column);
}

void tEcrPrgCasio6500AtCommand::FillDefaults(platform::Table& table)
{
    // The bound has to match the keys declared in kAutoKeyFields. AutoKeyNumber is not set here,
    // and each 0 would be encoded as "FFFF".
    for (int n = 1; n <= 50; ++n)
        table.setValue(QStringLiteral("Key%1").arg(n), 0);
}

const FileSpec* tEcrPrgCasio6500BatchXZ::Spec() const { return &kCapture; }
const FileSpec* tEcrPrgCasio6500Clerk::Spec() const { return &kCombo; }
int tEcrPrgCasio6500Clerk::GetRecordsPerBlock() const { return 0; }

// Sets only the two Boolean columns and leaves the numbers, prices and texts of the new row as
// they are.
void tEcrPrgCasio6500Clerk::FillDefaults(platform::Table& table)
{
    table.setValue(QStringLiteral("ChitReceipt"), false);
    table.setValue(QStringLiteral("Modified"), false);
}

const FileSpec* tEcrPrgCasio6500ClerkDetailLink::Spec() const { return &kCondiment; }
const FileSpec* tEcrPrgCasio6500CharKeyTable::Spec() const { return &kTotals; }
