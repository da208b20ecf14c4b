#pragma once
// Sharp 600 files declared for the tests of the base: a table file of 88-byte records, one
// with the PLU file's field mask, a combo meal table, a RAM file of 2-byte records, and a
// class whose mask names a field no allocation row has. Each with a Sharp 700 twin where the
// model matters.
#include "registers/sharp600/programming/tecrprgsharp600.h"

namespace sharp600test {

inline constexpr FieldSpec kItemFields[] = {
    field::Number("ItemNumber", 0, 2).key(),
    field::Signed("Price", 2, 4).cents(),
    field::Text("Name", 6, 16),
    field::Hex("Code", 22, 2),
    field::Bits("Group", 24, 1, 0, 4),
    field::Flag("Taxed", 24, 1, 7),
};
inline constexpr IndexSpec kItemIndexes[] = {{"", "ItemNumber", IndexOption::Primary}};
constexpr FileSpec itemsSpec(const char* className)
{
    return {.className = className, .prgName = "Test Items", .layout = {kItemFields, kItemIndexes, 88},
            .recordsPerBlock = 20, .fileNumber = 81};
}
inline constexpr FileSpec kItems = itemsSpec("tEcrPrgSharp600TestItems");
inline constexpr FileSpec kItems700 = itemsSpec("tEcrPrgSharp700TestItems");

// 88-byte records of file 81; a new register file holds three.
class tEcrPrgSharp600TestItems : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override { return &kItems; }
    int GetRecordCount() const override { return 3; }
};

class tEcrPrgSharp700TestItems : public tEcrPrgSharp600TestItems {
public:
    const FileSpec* Spec() const override { return &kItems700; }
    int Model() const override { return 3; }
};

inline constexpr FieldSpec kCodeFields[] = {field::Number("Code", 0, 7).key()};
inline constexpr IndexSpec kCodeIndexes[] = {{"", "Code", IndexOption::Primary}};

// File 17 under the PLU file's mask: fields 0, 1, 2, 3, 4, 6, 21 and 36 (247 bytes).
inline constexpr FileSpec kMasked{.className = "tEcrPrgSharp600TestMasked",
                                  .prgName = "Test Masked",
                                  .layout = {kCodeFields, kCodeIndexes, 247},
                                  .recordsPerBlock = 4,
                                  .fileNumber = 17};
class tEcrPrgSharp600TestMasked : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override { return &kMasked; }
    QString GetFieldMask() const override { return QStringLiteral("F4000800100000000000"); }
};

// "Combo Meal Table": every field of the row, 154 bytes.
inline constexpr FileSpec kCombo{.className = "tEcrPrgSharp600TestCombo",
                                 .prgName = "Combo Meal Table",
                                 .layout = {kCodeFields, kCodeIndexes, 154},
                                 .recordsPerBlock = 6,
                                 .fileNumber = 172};
class tEcrPrgSharp600TestCombo : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override { return &kCombo; }
};

// A mask whose last digit's bit 1 names field 80.
class tEcrPrgSharp600TestBadMask : public tEcrPrgSharp600TestMasked {
public:
    QString GetFieldMask() const override { return QStringLiteral("F4000800100000000001"); }
};

inline constexpr FieldSpec kTareFields[] = {
    field::Number("TareNumber", 0, 1).key(),
    field::Number("Tare", 1, 2).cents(),
};
inline constexpr IndexSpec kTareIndexes[] = {{"", "TareNumber", IndexOption::Primary}};
constexpr FileSpec taresSpec(const char* className)
{
    return {.className = className, .prgName = "Test Tares", .layout = {kTareFields, kTareIndexes, 3},
            .recordsPerBlock = 9, .fileNumber = 180};
}
inline constexpr FileSpec kTares = taresSpec("tEcrPrgSharp600TestTares");
inline constexpr FileSpec kTares700 = taresSpec("tEcrPrgSharp700TestTares");

// The scale table's 3-byte records (file 180), as the simulator's allocations size it.
class tEcrPrgSharp600TestTares : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override { return &kTares; }
};

class tEcrPrgSharp700TestTares : public tEcrPrgSharp600TestTares {
public:
    const FileSpec* Spec() const override { return &kTares700; }
    int Model() const override { return 3; }
};

inline constexpr FieldSpec kKeyFields[] = {field::Hex("KeyCode", 0, 2)};
inline constexpr FileSpec kKeys{.className = "tEcrPrgSharp600TestKeys",
                                .prgName = "Test Keys",
                                .layout = {kKeyFields, {}, 2},
                                .fileNumber = 195};

// RAM file 195 of 2-byte records: 248 a block in ASCII, 746 in binary; two extra places
// ahead of the records in ASCII only.
class tEcrPrgSharp600TestKeys : public tEcrPrgSharp600 {
public:
    const FileSpec* Spec() const override { return &kKeys; }
    int GetRecordsPerBlock() const override { return Binary() ? 746 : 248; }
    int RAMFileExtraBytes() const override { return Binary() ? 0 : 2; }
};

} // namespace sharp600test
