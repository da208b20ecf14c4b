/*
 * Turns a direct key's row into a 36-byte record and back: the key position, then five slots of
 * seven bytes, one for each level. The key's type has no byte of its own and shows in how the
 * slots begin, so EncodeRecord chooses the marks by KeyType and DecodeRecord works the type out
 * from slot 1. CheckRow refuses numbers the slots cannot carry and runs, through the base encoder,
 * before the slots are written. The base class handles the key position, and both directions then
 * work from the record's start.
 */
#include "registers/sharp600/programming/directkey.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <QLocale>
#include <cmath>

namespace {

// These values are stored in the KeyType column, so renumbering them would change the meaning of
// saved rows.
enum KeyType { Unused = 0, Dept = 1, Plu = 2, Combo = 3 };

constexpr int kSlots = 5;
constexpr int kSlotBytes = 7;
// A PLU fills its slot with decimal digits, two to a byte, so its first byte is at most hex 99.
// The three marks lie above that and cannot be taken for the start of a number.
constexpr qint64 kComboMark = 0xFC;
constexpr qint64 kDeptMark = 0xFE;
constexpr qint64 kNothingMark = 0xFF;
constexpr qint64 kMostMarked = 999999999999LL;     // 12 digits behind a mark
constexpr qint64 kMostWhole = 99999999999999LL;    // 14 digits filling a slot

// Slots count from 1 and byte 0 is the key position: slot 1 starts at 1, slot 2 at 8, slot 5 at
// 29, and the last byte is 35.
constexpr int slotAt(int s)
{
    return 1 + kSlotBytes * (s - 1);
}

// The type and the levels travel in the slots: the class writes and reads them.
constexpr FieldSpec kDirectKeyFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Hex("KeyPos", 0, 1),
    field::Custom("KeyType", FieldType::Integer, 1, 35),
    field::Custom("DeptNumber", FieldType::Integer, 1, 7),
    field::Custom("Level1", FieldType::Float, slotAt(1), kSlotBytes),
    field::Custom("Level2", FieldType::Float, slotAt(2), kSlotBytes),
    field::Custom("Level3", FieldType::Float, slotAt(3), kSlotBytes),
    field::Custom("Level4", FieldType::Float, slotAt(4), kSlotBytes),
    field::Custom("Level5", FieldType::Float, slotAt(5), kSlotBytes),
};
constexpr IndexSpec kDirectKeyIndexes[] = {{"", "Number", IndexOption::Primary}};

// 41 keys a binary block; in text form 992 characters hold 13.
constexpr FileSpec directKeySpec(const char* className)
{
    // Defaults are not per record, as FillDefaults appends all the keys itself. A full binary
    // block is 41 × 36 = 1476 bytes.
    return {.className = className,
            .prgName = "Direct Key",
            .layout = {kDirectKeyFields, kDirectKeyIndexes, 36},
            .recordsPerBlock = 41,
            .fileNumber = 179,
            .prgNumber = 10,
            .defaultsPerRecord = false};
}
constexpr FileSpec kDirectKey600 = directKeySpec("tEcrPrgSharp600DirectKey");
constexpr FileSpec kDirectKey700 = directKeySpec("tEcrPrgSharp700DirectKey");

QString levelColumn(int s)
{
    return QStringLiteral("Level%1").arg(s);
}

// The levels are doubles in the table; a double is exact for whole numbers of up to 15 digits, so
// 14 digits come through unchanged. An empty level counts as 0.
qint64 levelOf(const RecordRow& row, int s)
{
    return qint64(std::llround(row.value(levelColumn(s)).toDouble()));
}

// Why `value` of `column` cannot be a slot's number of at most `most`, or nothing.
QString slotFault(const QString& column, const QVariant& value, qint64 most)
{
    // An empty value is accepted because the encoder sends it as 0.
    if (value.isNull())
        return {};
    const double v = value.toDouble();
    // A fraction such as 1.5 is refused here, since the encoder's rounding would otherwise send a
    // different number.
    if (v < 0 || v > double(most) || v != std::floor(v))
        return QStringLiteral("%1 %2 does not fit the register's %3 digits")
            .arg(column, QLocale::c().toString(v, 'f', QLocale::FloatingPointShortest))
            .arg(most == kMostWhole ? 14 : 12);
    return {};
}

} // namespace

const FileSpec* tEcrPrgSharp600DirectKey::Spec() const { return &kDirectKey600; }
const FileSpec* tEcrPrgSharp700DirectKey::Spec() const { return &kDirectKey700; }

void tEcrPrgSharp600DirectKey::FillDefaults(platform::Table& table)
{
    for (int key = 1; key <= kKeys; ++key) {
        table.append();
        table.setValue(QStringLiteral("Number"), key);
        table.setValue(QStringLiteral("KeyPos"), key);
        table.setValue(QStringLiteral("KeyType"), int(Unused));
        for (int s = 1; s <= kSlots; ++s)
            table.setValue(levelColumn(s), 0.0);
        table.post();
    }
}

// Adds twenty unused keys in four runs of five positions: 47 to 51, 53 to 57, 59 to 63 and 65 to
// 69. Number is the position plus 13, so 47 becomes 60 and 69 becomes 82. The levels are left
// unset, which levelOf reads as 0.
void tEcrPrgSharp600DirectKey::CreateEmptyRecords(platform::Table& dataSet)
{
    for (int first : {47, 53, 59, 65})
        for (int pos = first; pos < first + 5; ++pos) {
            dataSet.append();
            dataSet.setValue(QStringLiteral("Number"), pos + 13);
            dataSet.setValue(QStringLiteral("KeyPos"), pos);
            dataSet.setValue(QStringLiteral("KeyType"), int(Unused));
            dataSet.post();
        }
}

void tEcrPrgSharp600DirectKey::NumberReceivedRow(RecordRow& row, int place) const
{
    // Number is kept on the PC and is not in the record, so a received row gets it from its place.
    row.setValue("Number", place);
}

QString tEcrPrgSharp600DirectKey::CheckRow(const RecordRow& row) const
{
    if (QString fault = tEcrPrgSharp600::CheckRow(row); !fault.isEmpty())
        return fault;
    const int type = row.value("KeyType").toInt();
    if (type < Unused || type > Combo)
        return QStringLiteral("KeyType %1 is not between 0 and 3").arg(type);
    // A department key sends its department number and none of its levels, so only that number is
    // checked. An unused key sends no number and needs no check.
    if (type == Dept)
        return slotFault(QStringLiteral("DeptNumber"), row.value("DeptNumber"), kMostMarked);
    if (type == Unused)
        return {};
    for (int s = 1; s <= kSlots; ++s)
        if (QString fault = slotFault(levelColumn(s), row.value(levelColumn(s)), type == Plu ? kMostWhole : kMostMarked);
            !fault.isEmpty())
            return fault;
    // With level 1 at 0 the encoder fills all five slots with zeros, so a later level would be
    // lost without a word. Level1 0 with Level3 500 is refused, naming Level3.
    if (type == Plu && levelOf(row, 1) == 0)
        for (int s = 2; s <= kSlots; ++s)
            if (levelOf(row, s) != 0)
                return QStringLiteral("%1 %2 follows an empty Level1: the register keeps no PLU of a key whose level 1 is 0")
                    .arg(levelColumn(s))
                    .arg(levelOf(row, s));
    return {};
}

void tEcrPrgSharp600DirectKey::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, zeroes it, the key position
    const int type = row.value("KeyType").toInt();
    WithRecordCodec(origin, [&](const auto& codec) {
        // Mark byte first, then the number as 12 digits: department 7 becomes FE 00 00 00 00 00
        // 07.
        const auto marked = [&](int s, qint64 mark, qint64 number) {
            codec.writeHex(buffer, slotAt(s), 1, mark);
            codec.writeNumber(buffer, slotAt(s) + 1, kSlotBytes - 1, number, false);
        };
        for (int s = 1; s <= kSlots; ++s) {
            const qint64 level = levelOf(row, s);
            switch (type) {
            case Dept:
                if (s == 1)
                    marked(s, kDeptMark, qint64(std::llround(row.value("DeptNumber").toDouble())));
                else
                    marked(s, kNothingMark, 0);
                break;
            case Plu:
                // A PLU key with no PLU gets zeros, not the nothing mark: FF in slot 1 would read
                // back as an unused key. Where level 1 is set, an empty later level does get FF.
                if (levelOf(row, 1) == 0)
                    codec.writeNumber(buffer, slotAt(s), kSlotBytes, 0, false);
                else if (level != 0)
                    codec.writeNumber(buffer, slotAt(s), kSlotBytes, level, false);
                else
                    marked(s, kNothingMark, 0);
                break;
            case Combo:
                // Slot 1 carries the combo mark even for level 0, because the decoder takes the
                // type from it.
                if (s == 1 || level != 0)
                    marked(s, kComboMark, level);
                else
                    marked(s, kNothingMark, 0);
                break;
            default:
                marked(s, kNothingMark, 0);
                break;
            }
        }
    });
}

void tEcrPrgSharp600DirectKey::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    // In text form the record begins behind a lead, which is stepped over here. This is worked out
    // before the base call, which may move the offset.
    const int origin = offset + (Binary() ? 0 : AsciiRecordLead());
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);   // the key position
    WithRecordCodec(origin, [&](const auto& codec) {
        // The mark is read apart from the number, so a slot's digits are read only once its first
        // byte has shown what it holds.
        const auto mark = [&](int s) { return codec.readHex(buffer, slotAt(s), 1); };
        const auto marked = [&](int s) { return codec.readNumber(buffer, slotAt(s) + 1, kSlotBytes - 1, false); };
        const qint64 first = mark(1);
        if (first == kDeptMark) {
            row.setValue("KeyType", int(Dept));
            row.setValue("DeptNumber", marked(1));
            // The levels are set to 0 so the row holds no leftovers; the return leaves only this
            // lambda.
            for (int s = 2; s <= kSlots; ++s)
                row.setValue(levelColumn(s), 0.0);
            return;
        }
        // A first byte that is none of the three marks is the start of a PLU number, 00 included.
        const int type = first == kComboMark ? Combo : first == kNothingMark ? Unused : Plu;
        row.setValue("KeyType", type);
        for (int s = 1; s <= kSlots; ++s) {
            qint64 level = 0;
            // A slot that does not carry a number of the key's type leaves its level at 0, as an
            // FF slot of a PLU key does.
            if (type == Plu && mark(s) != kNothingMark)
                level = codec.readNumber(buffer, slotAt(s), kSlotBytes, false);
            else if (type == Combo && mark(s) == kComboMark)
                level = marked(s);
            row.setValue(levelColumn(s), double(level));
        }
    });
}

// Call this before either model's direct key class is looked up in the registry.
void RegisterSharp600DirectKeyClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600DirectKey>();
    EcrPrgClasses().add<tEcrPrgSharp700DirectKey>();
}
