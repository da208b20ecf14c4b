/*
 * Moves PLU menus between table rows and a 122-byte register record: a number, 15 entries of seven
 * bytes and a 16-character name. The base class moves the number and the name from the field
 * table, while the overrides here add the entries, whose kind and code depend on each other. The
 * row is checked first, since the encoder then relies on the codes fitting. Both models share one
 * layout. A separate list of menu items exists on the PC alone.
 */
#include "registers/sharp600/programming/plumenu.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"

#include <cmath>

namespace {

// The name comes after the entries: 1 byte of number + 15 x 7 = 106.
constexpr int kMenuTextOffset = 106;
// One mark byte and six bytes of code, the latter holding two digits each.
constexpr int kMenuEntryBytes = 7;
constexpr int kMenuCodeBytes = 6;
constexpr qint64 kMenuCodeLimit = 1000000000000LL;   // twelve digits
// No other byte read this way gives 162: two decimal digits reach 99 at most, and a first digit of
// 14 reaches 14 x 10 + 15 = 155.
constexpr int kMenuMarkAsDigits = 162;                 // FC read digit by digit: 15 x 10 + 12
constexpr int kMenuFirstEntryColumn = 2;               // MenuType1; PLU<n> follows MenuType<n>

// The table's three kinds. The record marks just the menu; an empty entry and a PLU differ there
// by whether the code is zero.
enum MenuEntryType { EmptyEntry = 0, MenuEntry = 1, PluEntry = 2 };

// Entry n's kind and code: the class moves both, the mark following the kind.
#define NORVA_MENU_ENTRY(n)                                                                                  \
    field::Custom("MenuType" #n, FieldType::Integer, 1 + kMenuEntryBytes * (n - 1), 1),                           \
        field::Custom("PLU" #n, FieldType::Float, 2 + kMenuEntryBytes * (n - 1), kMenuCodeBytes)

// The order matters: encoding, decoding and checking find the entries by column position, with
// Number at 0, Text at 1 and then kind and code in turn.
constexpr FieldSpec kMenuFields[] = {
    field::Number("Number", 0, 1).key(),
    field::Text("Text", kMenuTextOffset, 16),
    NORVA_MENU_ENTRY(1),  NORVA_MENU_ENTRY(2),  NORVA_MENU_ENTRY(3),  NORVA_MENU_ENTRY(4),  NORVA_MENU_ENTRY(5),
    NORVA_MENU_ENTRY(6),  NORVA_MENU_ENTRY(7),  NORVA_MENU_ENTRY(8),  NORVA_MENU_ENTRY(9),  NORVA_MENU_ENTRY(10),
    NORVA_MENU_ENTRY(11), NORVA_MENU_ENTRY(12), NORVA_MENU_ENTRY(13), NORVA_MENU_ENTRY(14), NORVA_MENU_ENTRY(15),
};
#undef NORVA_MENU_ENTRY
constexpr IndexSpec kMenuIndexes[] = {{"", "Number", IndexOption::Primary}};

constexpr FileSpec menuSpec(const char* className)
{
    return {.className = className,
            .prgName = "PLU Menu",
            .layout = {kMenuFields, kMenuIndexes, kMenuTextOffset + 16},
            .recordsPerBlock = 4,
            .fileNumber = 171,
            .group = "PLU"};
}
constexpr FileSpec kMenu600 = menuSpec("tEcrPrgSharp600PLUMenu");
constexpr FileSpec kMenu700 = menuSpec("tEcrPrgSharp700PLUMenu");

// Columns the register never sees, hence the record size of 0 in the layout below.
constexpr FieldSpec kMenuItemFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("ItemNum", FieldType::Integer),
    field::PcOnly("Code", FieldType::Float),
    field::PcOnly("Type", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 16),
};
// The code is part of the key, so two rows may share a menu and item number as long as their codes
// differ.
constexpr IndexSpec kMenuItemIndexes[] = {{"", "Number;ItemNum;Code", IndexOption::Primary}};
constexpr RecordLayout kMenuItems{kMenuItemFields, kMenuItemIndexes, 0};

// Entry 1 has its kind in column 2 and its code in 3; entry 15 has them in 30 and 31.
int menuTypeColumn(int entry) { return kMenuFirstEntryColumn + 2 * (entry - 1); }
int menuCodeColumn(int entry) { return menuTypeColumn(entry) + 1; }

} // namespace

const FileSpec* tEcrPrgSharp600PLUMenu::Spec() const { return &kMenu600; }
const FileSpec* tEcrPrgSharp700PLUMenu::Spec() const { return &kMenu700; }

FieldDefs tEcrPrgSharp600PLUMenu::GetDetailFieldDefs() const { return kMenuItems.fieldDefs(); }
IndexDefs tEcrPrgSharp600PLUMenu::GetDetailIndexDefs() const { return kMenuItems.indexDefs(); }

// One entry list for both models: the 700's menus list into the 600's name as well.
QString tEcrPrgSharp600PLUMenu::GetDetailTableName()
{
    const tMachineContext machine = Machine();
    return PrgTableName(machine.PrgId(GetPrgName()).value_or(QString()), QStringLiteral("tEcrPrgSharp600PLUMenuItems"));
}

void tEcrPrgSharp600PLUMenu::FillDefaults(platform::Table& table)
{
    // after the highest number, so a new menu never takes a number in use
    const int number = table.maxOf(QStringLiteral("Number")).toInt() + 1;
    table.setValue(QStringLiteral("Number"), number);
    table.setValue(QStringLiteral("Text"), QStringLiteral("Menu #%1").arg(number));
    // Sets all entries to kind 0 and code 0, so a new menu has no null among them.
    for (int n = 1; n <= kEntries; ++n) {
        table.setValue(QStringLiteral("MenuType%1").arg(n), int(EmptyEntry));
        table.setValue(QStringLiteral("PLU%1").arg(n), 0.0);
    }
}

QString tEcrPrgSharp600PLUMenu::CheckRow(const RecordRow& row) const
{
    for (int n = 1; n <= kEntries; ++n) {
        const QVariant& type = row.at(menuTypeColumn(n));
        const QVariant& code = row.at(menuCodeColumn(n));
        // A null kind passes and counts as empty. Comparing the double with the integer catches
        // fractions, such as 1.5, which toInt alone would hide.
        if (!type.isNull() && (type.toInt() < EmptyEntry || type.toInt() > PluEntry || type.toDouble() != type.toInt()))
            return QStringLiteral("MenuType%1 %2 is no entry kind: 0 empty, 1 menu, 2 PLU").arg(n).arg(type.toString());
        // The code of an empty entry is not checked, because the encoder writes 0 in its place.
        if (type.isNull() || type.toInt() == EmptyEntry || code.isNull())
            continue;
        const double value = code.toDouble();
        // 999999999999 is the highest code that passes. Codes are kept as doubles, so a fraction
        // has to be refused here before the encoder would round it away.
        if (value < 0 || value >= double(kMenuCodeLimit) || value != std::floor(value))
            return QStringLiteral("PLU%1 %2 does not fit the register's 12 digits").arg(n).arg(QString::number(value, 'f', 0));
    }
    return tEcrPrgSharp600::CheckRow(row);
}

void tEcrPrgSharp600PLUMenu::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // The base call takes offset by reference and may move it, so the start of the record is kept
    // for placing the entries.
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row, number and name
    WithRecordCodec(origin, [&](auto& codec) {
        for (int n = 1; n <= kEntries; ++n) {
            const int type = row.at(menuTypeColumn(n)).toInt();
            const int at = 1 + kMenuEntryBytes * (n - 1);
            // The mark is written for a menu alone. An empty entry and a PLU both get 0, so a PLU
            // entry with code 0 reads back as empty.
            codec.writeHex(buffer, at, 1, type == EmptyEntry || type == PluEntry ? 0 : kMenuMark);
            const qint64 code = type == EmptyEntry ? 0 : qint64(std::llround(row.at(menuCodeColumn(n)).toDouble()));
            codec.writeNumber(buffer, at + 1, kMenuCodeBytes, code, false);
        }
    });
}

void tEcrPrgSharp600PLUMenu::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    const int origin = offset;
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);   // checks the record's room
    WithRecordCodec(origin, [&](auto& codec) {
        for (int n = 1; n <= kEntries; ++n) {
            const int at = 1 + kMenuEntryBytes * (n - 1);
            const qint64 mark = codec.readNumber(buffer, at, 1, false);
            const qint64 code = codec.readNumber(buffer, at + 1, kMenuCodeBytes, false);
            // The mark is tested first, so a menu with code 0 stays a menu. With any other mark, a
            // nonzero code makes the entry a PLU.
            row[menuTypeColumn(n)] = mark == kMenuMarkAsDigits ? int(MenuEntry) : code != 0 ? int(PluEntry) : int(EmptyEntry);
            row[menuCodeColumn(n)] = double(code);
        }
    });
}

void RegisterSharp600PluMenuClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600PLUMenu>();
    EcrPrgClasses().add<tEcrPrgSharp700PLUMenu>();
}
