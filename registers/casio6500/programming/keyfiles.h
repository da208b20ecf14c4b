#pragma once
// The Casio 6500's department group, direct key, GLU, inline preset, keyboard and link-PLU
// files: tables the PC keeps (listed on the Maintain page, never sent or saved), each with the
// register's record where it is known. The list entries are the register software's own
// ("Free Function" is the direct-key file).
//   Department Group  18 characters: the number and a 16-character name (the table keeps all
//                     16, so a name comes back as it went).
//   Direct Key        72 characters: the key position and five level slots of 14 characters;
//                     the key type decides how the slots read (see keyfiles.cpp). A new table
//                     holds the register's 20 keys at positions 47 to 69, numbered 60 to 82.
//   GLU Table         a table only: its record is not known.
//   Inline Preset     a table only: its 990-character record is not known.
//   Keyboard          four hex digits a key, numbered by place; a received key is coloured by
//                     its code. A new table holds the 141 keys in Arial 8 on white.
//   Link PLU Table    72 characters: the table number and five PLU codes of 14 digits, each
//                     column 64 bits wide so every code the register holds is kept whole.
#include "registers/casio6500/programming/tecrprgcasio6500.h"

class tEcrPrgCasio6500FixedTotalizer final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500FreeFunction final : public tEcrPrgCasio6500 {
public:
    static constexpr int kRecordSize = 72;
    static constexpr int kSlot = 14;

    const FileSpec* Spec() const override;
    // Number := the record's place in the file; the slots by their marker.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;
    // KeyType takes 0 to 3, the key types the record is written for.
    std::optional<platform::NumberRule> TypedNumberRule(const QString& column) const override;
    // The register's 20 keys with key type 0, when the table is empty.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgCasio6500Group final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};

class tEcrPrgCasio6500GT final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
    int GetRecordsPerBlock() const override { return 993 / GetRecordSize(); }
};

class tEcrPrgCasio6500HourlySales final : public tEcrPrgCasio6500 {
public:
    static constexpr int kKeys = 141;
    static constexpr int kWhite = 0xFFFFFF;

    const FileSpec* Spec() const override;
    // KeyNumber := the record's place; the look the row lacks, and the colour of its code.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    // The 141 keys, code 0, when the table is empty.
    void FillDefaults(platform::Table& table) override;
    // The colour (0x00BBGGRR) the register's key code `code` is shown in; -1: none of its own.
    static int KeyColour(int code);
};

class tEcrPrgCasio6500KeyTable final : public tEcrPrgCasio6500 {
public:
    const FileSpec* Spec() const override;
};
