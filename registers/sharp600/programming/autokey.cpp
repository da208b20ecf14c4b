/*
 * Turns auto-key rows into the register's 102-byte records and back. One field table gives the
 * layout, and the shared Sharp 600 codec does the plain reading and writing from it. The overrides
 * here add a second pass that swaps the table's 0 for the wire code FFFF on a send, and back on a
 * save. That pass relies on field n of the layout being key n. The 600 and 700 classes share all
 * of it and differ here only in the spec they return.
 */
#include "registers/sharp600/programming/autokey.h"

#include "engine/ecrregistry.h"
#include "platform/table/table.h"
#include "registers/sharp600/programming/keyfunctions.h"

#include <array>

namespace {

constexpr qint64 kNoKey = 0xFFFF;

// Key n starts at byte 2 * n because the record's own number takes bytes 0 and 1: Key1 is at 2,
// and Key50 at 100 ends the record at 102.
constexpr FieldSpec autoKeyCode(const char* column, int n)
{
    return field::Hex(column, 2 * n, 2);
}

// clang-format off
constexpr FieldSpec kAutoKeyFields[] = {
    field::Hex("AutoKeyNumber", 0, 2).key(),
    autoKeyCode("Key1", 1),   autoKeyCode("Key2", 2),   autoKeyCode("Key3", 3),   autoKeyCode("Key4", 4),
    autoKeyCode("Key5", 5),   autoKeyCode("Key6", 6),   autoKeyCode("Key7", 7),   autoKeyCode("Key8", 8),
    autoKeyCode("Key9", 9),   autoKeyCode("Key10", 10), autoKeyCode("Key11", 11), autoKeyCode("Key12", 12),
    autoKeyCode("Key13", 13), autoKeyCode("Key14", 14), autoKeyCode("Key15", 15), autoKeyCode("Key16", 16),
    autoKeyCode("Key17", 17), autoKeyCode("Key18", 18), autoKeyCode("Key19", 19), autoKeyCode("Key20", 20),
    autoKeyCode("Key21", 21), autoKeyCode("Key22", 22), autoKeyCode("Key23", 23), autoKeyCode("Key24", 24),
    autoKeyCode("Key25", 25), autoKeyCode("Key26", 26), autoKeyCode("Key27", 27), autoKeyCode("Key28", 28),
    autoKeyCode("Key29", 29), autoKeyCode("Key30", 30), autoKeyCode("Key31", 31), autoKeyCode("Key32", 32),
    autoKeyCode("Key33", 33), autoKeyCode("Key34", 34), autoKeyCode("Key35", 35), autoKeyCode("Key36", 36),
    autoKeyCode("Key37", 37), autoKeyCode("Key38", 38), autoKeyCode("Key39", 39), autoKeyCode("Key40", 40),
    autoKeyCode("Key41", 41), autoKeyCode("Key42", 42), autoKeyCode("Key43", 43), autoKeyCode("Key44", 44),
    autoKeyCode("Key45", 45), autoKeyCode("Key46", 46), autoKeyCode("Key47", 47), autoKeyCode("Key48", 48),
    autoKeyCode("Key49", 49), autoKeyCode("Key50", 50),
};
// clang-format on
static_assert(sizeof(kAutoKeyFields) / sizeof(kAutoKeyFields[0]) == 1 + tEcrPrgSharp600AutoKey::kKeys);
constexpr IndexSpec kAutoKeyIndexes[] = {{"", "AutoKeyNumber", IndexOption::Primary}};

// 14 auto keys a binary block; in text form 992 characters hold 4.
constexpr FileSpec autoKeySpec(const char* className)
{
    // Per-record defaults are off because FillDefaults appends its own rows. A record is 204
    // characters in text form, so a fifth would need 1,020 of the 992.
    return {.className = className,
            .prgName = "Auto Key",
            .layout = {kAutoKeyFields, kAutoKeyIndexes, 102},
            .recordsPerBlock = 14,
            .fileNumber = 181,
            .defaultsPerRecord = false};
}
constexpr FileSpec kAutoKey600 = autoKeySpec("tEcrPrgSharp600AutoKey");
constexpr FileSpec kAutoKey700 = autoKeySpec("tEcrPrgSharp700AutoKey");

// The code FFFF travels for no key: no key has it.
constexpr auto kAutoKeyLimits = [] {
    // Limit n - 1 belongs to field n, since field 0 is the number: limits[0] names Key1. The top
    // of the range is 65534, one below the mark.
    std::array<tEcrPrgSharp600::NumberLimit, tEcrPrgSharp600AutoKey::kKeys> limits{};
    for (int n = 1; n <= tEcrPrgSharp600AutoKey::kKeys; ++n)
        limits[size_t(n - 1)] = {kAutoKeyFields[n].column, 0, kNoKey - 1, 0, "65535 is the register's mark for no key"};
    return limits;
}();

// Must spell the names as the field table does; FillDefaults goes through the table by name.
QString keyColumn(int n)
{
    return QStringLiteral("Key%1").arg(n);
}

// Key n is field n of the layout (the number is field 0): read by place, not by name.
qint64 keyAt(const RecordRow& row, int n)
{
    return recordcodec::integerValue(row.at(n));
}

} // namespace

const FileSpec* tEcrPrgSharp600AutoKey::Spec() const { return &kAutoKey600; }
const FileSpec* tEcrPrgSharp700AutoKey::Spec() const { return &kAutoKey700; }

// Appends and posts whole rows itself, so the caller opens the table but adds no row first.
void tEcrPrgSharp600AutoKey::FillDefaults(platform::Table& table)
{
    for (int number = 1; number <= kDefaultAutoKeys; ++number) {
        table.append();
        table.setValue(QStringLiteral("AutoKeyNumber"), number);
        for (int n = 1; n <= kKeys; ++n)
            table.setValue(keyColumn(n), 0);
        table.post();
    }
}

std::span<const tEcrPrgSharp600::NumberLimit> tEcrPrgSharp600AutoKey::NumberLimits() const
{
    return kAutoKeyLimits;
}

void tEcrPrgSharp600AutoKey::EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex)
{
    // Kept because the base call takes the offset by reference, and the second pass needs the
    // record's start.
    const int origin = offset;
    tEcrPrgSharp600::EncodeRecord(buffer, row, offset, recIndex);   // checks the row; no key written as 0
    // Runs after the base, which would otherwise write 0000 over the marks. An empty key in the
    // middle keeps its place: 0100, 0, 2B03 goes out as 0100 FFFF 2B03.
    WithRecordCodec(origin, [&](const auto& codec) {
        for (int n = 1; n <= kKeys; ++n)
            if (keyAt(row, n) == 0)
                codec.writeHex(buffer, 2 * n, 2, kNoKey);
    });
}

void tEcrPrgSharp600AutoKey::DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex)
{
    tEcrPrgSharp600::DecodeRecord(row, buffer, offset, recIndex);
    // A code of 0000 is already 0 and stays so; both spellings of no key end up alike in the
    // table.
    for (int n = 1; n <= kKeys; ++n)
        if (keyAt(row, n) == kNoKey)
            row[n] = QVariant(0);
}

QStringList Sharp600AutoKeyList()
{
    QStringList list{QStringLiteral("\t0")};
    for (const sharp600::KeyFunction& f : sharp600::KeyFunctions())
        list << f.autoKeyName + QLatin1Char('\t') + QString::number(f.autoKeyCode);   // names hold "%"
    // Direct key 1 is code 47 and 20 is 66. The number is padded to two places, so 1 to 9 get an
    // extra space.
    for (int key = 1; key <= 20; ++key)
        list << QStringLiteral("Direct Key %1\t%2").arg(key, 2).arg(46 + key);
    return list;
}

void RegisterSharp600AutoKeyClasses()
{
    EcrPrgClasses().add<tEcrPrgSharp600AutoKey>();
    EcrPrgClasses().add<tEcrPrgSharp700AutoKey>();
}
