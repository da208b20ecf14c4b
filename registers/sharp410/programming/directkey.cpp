/*
 * Converts the register's direct keys between table rows and one text image in which each key is
 * an item of three equally wide slots. The image has no type field: FF at the start of an item
 * means inhibited, FE a department, and digits a PLU key. CheckItem has to accept a row before
 * EncodeItem writes it, because the encoder does not check again. DecodeItem goes the other way
 * and returns an error text, empty on success. Slot and department widths come from SlotDigits and
 * DeptDigits, so the same code serves both ROMs.
 */
#include "registers/sharp410/programming/directkey.h"

#include "protocols/sharp/sharpcodec.h"

#include <cmath>

namespace {

const sharp::SharpCodec kDirectCodec;

// All fields are PC-only because EncodeItem and DecodeItem place the values, not the field list. A
// double holds whole numbers exactly up to about 9 * 10^15, so a 14-digit code survives unrounded.
constexpr FieldSpec kDirectKeyFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Type", FieldType::String, 13),
    // PLU codes of the second ROM run to 14 digits, past a 32-bit integer
    field::PcOnly("Key1", FieldType::Float),
    field::PcOnly("Key2", FieldType::Float),
    field::PcOnly("Key3", FieldType::Float),
};
constexpr IndexSpec kDirectKeyIndexes[] = {{"", "Number", IndexOption::Primary}};

constexpr FileSpec directKeySpec(const char* className, int recordSize)
{
    return {.className = className,
            .prgName = "Direct Key",
            .layout = {kDirectKeyFields, kDirectKeyIndexes, recordSize},
            .fileNumber = 213,
            .prgNumber = 6,
            .defaultsPerRecord = false};
}

constexpr FileSpec kDirectKey410 = directKeySpec("tEcrPrgSharp410DirectKey", 18);
constexpr FileSpec kDirectKey410_2A = directKeySpec("tEcrPrgSharp410DirectKey2A", 1);
constexpr FileSpec kDirectKey420 = directKeySpec("tEcrPrgSharp420DirectKey", 18);
constexpr FileSpec kDirectKey420_2A = directKeySpec("tEcrPrgSharp420DirectKey2A", 1);

// The column "Type" stores these numbers as text, and keyType tests only the two ends, so the
// values must stay without gaps.
enum KeyType { Inhibited = 0, Department = 1, Plu = 2 };
constexpr const char* kKeyColumns[] = {"Key1", "Key2", "Key3"};

// A stored type as its number; -1 when it is none of the three.
int keyType(const QVariant& type)
{
    bool ok = false;
    // Text that is empty or no number leaves ok false and gives -1, and so does "3"; " 2 " is
    // trimmed and gives Plu.
    const int t = type.toString().trimmed().toInt(&ok);
    return ok && t >= Inhibited && t <= Plu ? t : -1;
}

qint64 keyValue(const RecordRow& row, const char* column)
{
    // The cast cuts off a fraction, which CheckItem has refused before; an empty value becomes 0.
    return qint64(row.value(column).toDouble());
}

} // namespace

const FileSpec* tEcrPrgSharp410DirectKey::Spec() const { return &kDirectKey410; }
const FileSpec* tEcrPrgSharp410DirectKey2A::Spec() const { return &kDirectKey410_2A; }
const FileSpec* tEcrPrgSharp420DirectKey::Spec() const { return &kDirectKey420; }
const FileSpec* tEcrPrgSharp420DirectKey2A::Spec() const { return &kDirectKey420_2A; }

void tEcrPrgSharp410DirectKey::FillDefaults(platform::Table& table)
{
    // Key 20 gets department 20, key 21 PLU 1 and key 102 PLU 82; a key above 102 is inhibited
    // with number 0.
    InsertDefaultTable(table, kKeys, [](RecordRow& row, int n) {
        row.setValue("Number", n);
        const int type = n <= 20 ? Department : n <= 102 ? Plu : Inhibited;
        row.setValue("Type", QString::number(type));
        row.setValue("Key1", type == Department ? n : type == Plu ? n - 20 : 0);
    });
}

QByteArray tEcrPrgSharp410DirectKey::emptySlot() const
{
    // FF cannot be mistaken for a code, since codes are written in digits only. In a slot of 6 the
    // result is FF0000.
    return "FF" + QByteArray(SlotDigits() - 2, '0');
}

QByteArray tEcrPrgSharp410DirectKey::EmptyItem() const
{
    return emptySlot().repeated(3);
}

std::optional<std::pair<qint64, qint64>> tEcrPrgSharp410DirectKey::ColumnRange(QLatin1String column) const
{
    // This limit is the slot width whatever the key's type, since a column range does not see the
    // rest of the row. CheckItem then applies the narrower department limit.
    for (const char* key : kKeyColumns)
        if (column == QLatin1String(key))
            return DigitsRange(SlotDigits(), false);
    return SharpStreamFile::ColumnRange(column);
}

QString tEcrPrgSharp410DirectKey::CheckItem(const RecordRow& row) const
{
    // The numbers of an inhibited key are not looked at, because EncodeItem writes none of them.
    // The same goes for Key2 and Key3 of a department, where the loop stops after Key1.
    const int type = keyType(row.value("Type"));
    if (type < 0)
        return QStringLiteral("Type %1 is not 0 (inhibited), 1 (department) or 2 (PLU)").arg(row.value("Type").toString());
    if (type == Inhibited)
        return {};
    const int digits = type == Department ? DeptDigits() : SlotDigits();
    // With 6 digits the largest number is 10^6 - 1 = 999999. A longer one would not fit its slot.
    const double most = std::pow(10.0, digits) - 1;
    for (const char* column : kKeyColumns) {
        const double value = row.value(column).toDouble();
        if (value < 0 || value > most || value != std::floor(value))
            return QStringLiteral("%1 \"%2\" is no %3: a whole number of at most %4 digits")
                .arg(QLatin1String(column), ShownValue(row.value(column)),
                     type == Department ? QStringLiteral("department") : QStringLiteral("PLU code"))
                .arg(digits);
        if (type == Department)
            break;   // a department key has one number
    }
    return {};
}

void tEcrPrgSharp410DirectKey::EncodeItem(QByteArray& image, int at, const RecordRow& row) const
{
    // Each replacement is as long as what it replaces, so the items of the other keys keep their
    // places. The image must already reach to the end of this item.
    const int slot = SlotDigits();
    const QByteArray empty = emptySlot();
    switch (keyType(row.value("Type"))) {
    case Inhibited:
        image.replace(at, 3 * slot, EmptyItem());
        break;
    case Department:
        // The department number stands at the right end of the slot, behind FE and zeros. With a
        // slot of 6 and 2 department digits, department 5 becomes FE0005, followed by two empty
        // slots.
        image.replace(at, slot - DeptDigits(), "FE" + QByteArray(slot - DeptDigits() - 2, '0'));
        kDirectCodec.writeNumber(image, at + slot - DeptDigits(), DeptDigits(), keyValue(row, "Key1"), false);
        image.replace(at + slot, 2 * slot, empty.repeated(2));
        break;
    case Plu:
        // The first code is written even when it is 0: an empty slot here would start the item
        // with FF and turn the key into an inhibited one. In the other two slots 0 means no code.
        kDirectCodec.writeNumber(image, at, slot, keyValue(row, "Key1"), false);
        for (int s = 1; s < 3; ++s) {
            const qint64 code = keyValue(row, kKeyColumns[s]);
            if (code == 0)
                image.replace(at + s * slot, slot, empty);
            else
                kDirectCodec.writeNumber(image, at + s * slot, slot, code, false);
        }
        break;
    default:
        break;   // CheckItem refuses it before
    }
}

QString tEcrPrgSharp410DirectKey::DecodeItem(RecordRow& row, const QByteArray& image, int at) const
{
    const int slot = SlotDigits();
    // mid() returns fewer characters when the image ends early, so the length test catches a
    // cut-off item.
    const QByteArray item = image.mid(at, 3 * slot);
    const auto broken = [&item] { return QStringLiteral("\"%1\" is no direct key").arg(QString::fromLatin1(item)); };
    if (item.size() != 3 * slot)
        return broken();
    // Slots that are skipped below keep 0, the same value EncodeItem takes for an empty slot.
    qint64 keys[3] = {0, 0, 0};
    int type = Plu;
    if (item.startsWith("FF")) {
        type = Inhibited;
    } else if (item.startsWith("FE")) {
        type = Department;
        // Only the digits of the department number are checked and read; the filler before them
        // and the other two slots have no effect.
        if (!sharp410::IsDigits(item, slot - DeptDigits(), DeptDigits()))
            return broken();
        keys[0] = kDirectCodec.readNumber(item, slot - DeptDigits(), DeptDigits(), false);
    } else {
        for (int s = 0; s < 3; ++s) {
            // The first slot needs no such test, since an item starting with FF has already been
            // taken as inhibited.
            if (s > 0 && item.mid(s * slot, 2) == "FF")
                continue;
            if (!sharp410::IsDigits(item, s * slot, slot))
                return broken();
            keys[s] = kDirectCodec.readNumber(item, s * slot, slot, false);
        }
    }
    // The row is written only after all checks, so a broken item leaves it as it was. Key numbers
    // unused by the type are set to 0 and replace older values.
    row.setValue("Type", QString::number(type));
    for (int s = 0; s < 3; ++s)
        row.setValue(kKeyColumns[s], double(keys[s]));
    return {};
}
