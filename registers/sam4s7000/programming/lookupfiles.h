#pragma once
// The Sam4s 7000 files that tie items to keys, bar codes, discounts and report groups, each
// numbered by its record's place (never sent):
//   "NLU" (17)                     the PLU code or coded WLU behind each NLU key, 7 bytes BCD,
//                                  sent rounded to a whole number; 158 NLUs a keyboard level
//   "Non PLU" (30)                 the layouts of the bar codes with a price, weight or
//                                  quantity in them, one a code prefix 02, 20 .. 29: 11 at most
//   "Mix and Match" (70)           quantity discounts: name, trip quantity, price in cents
//   "Product Mix Group" (58)       report groups: name, unit name, pieces a unit
//   "Product Mix Time Period" (59) start and end (HHMM), whether in use
//   "Level/Modifier Option" (7)    one record: how keyboard levels, price levels and PLU
//                                  modifiers behave
//
// A mode or content number past its two bits is refused at post, import and send rather than
// cut to its low bits.
#include "registers/sam4s7000/programming/onerecordfile.h"

class tEcrPrgSam4s7000Keyboard;

class tEcrPrgSam4s7000NLU : public tEcrPrgSam4s7000 {
public:
    static constexpr int kNlusPerLevel = 158;
    static constexpr int kLevels = 6;

    // The row (KeyNumber) of `keyboard`'s table whose key NLU `number` is: NLUs run 158 a
    // level over the register's keys, which the keyboard numbers the same way on its lookup
    // keys (its RegisterKeyOf), so both skip the same feed positions. 0 for an NLU past the
    // keyboard's five levels (791 to 948), which no key stands for.
    static int KeyNumber(int number, const tEcrPrgSam4s7000Keyboard& keyboard);

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Six levels of 158 NLUs, each level the PLU codes 1 to 157 with NLU 19 left 0; into an
    // empty table only.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000NonPLU : public tEcrPrgSam4s7000 {
public:
    static constexpr int kCodes = 11;
    // The code each record stands for, by its place: "PLU#02~", "PLU#20~" .. "PLU#29~".
    static QString CodeName(int number);

    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // A 12th record names no code: it fails the save and the send.
    int RegisterRecords() const override { return kCodes; }
    // The 11 codes, every field 0 but the decimal point of field 2 at 9; into an empty table.
    void FillDefaults(platform::Table& table) override;
    // The fields, and the code's name.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
};

class tEcrPrgSam4s7000MixMatch : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The next offer after the table's rows, "DISCOUNT #<number>", trip level and price 0, into
    // the row being inserted.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000ProductMixGroup : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // The next group after the table's rows (not group 1 for every new row, which would
    // collide with the first), names empty and Unit 0, into the row being inserted.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000ProductMixTP : public tEcrPrgSam4s7000 {
public:
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // 24 periods of an hour, 00:00-00:59 to 23:00-23:59, all in use; into an empty table.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000LevelModOption : public tEcrPrgSam4s7000OneRecord {
public:
    const FileSpec* Spec() const override;

protected:
    std::span<const Default> Defaults() const override;
};
