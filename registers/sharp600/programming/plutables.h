#pragma once
// The small tables a Sharp 600 or 700 PLU points to by number, each row one table the
// register holds, keyed by its number, with a description only the PC keeps:
//
//   "Condiment Table" (file 20): fifteen PLU codes offered as condiments, the table that
//       follows and a repeat count (108 bytes);
//   "Link PLU Table" (file 18): five PLU codes sold together (36 bytes, and as many more as
//       the register's allocation gives its field 10, which this program neither reads nor
//       writes);
//   "Mix and Match Table" (file 21): a match count and the amount the sale is adjusted by
//       (11 bytes, the last five zero).
//
// Every field is decimal: digits in ASCII, packed BCD in binary. A save brings each table's
// description back by its number; a number new from the register gets an empty one. Values
// the record cannot hold (numbers past 99, codes past 14 digits, amounts below 0 or from a
// million) are refused at a post, an import and a send, naming the row and the field.
#include "registers/sharp600/programming/tecrprgsharp600.h"

// The three files' shared part: the description merge and the per-row defaults.
class tEcrPrgSharp600NumberedTable : public tEcrPrgSharp600 {
public:
    // Every received row takes the description its number had; others an empty one.
    void MergeSavedCopy(platform::Table& savedTable, platform::Table& table) override;
    // The new row: 0 in every number, an empty description.
    void FillDefaults(platform::Table& table) override;
    int GetRecordsPerBlock() const override;

protected:
    // Records a block holds in ASCII and in binary mode.
    virtual int AsciiPerBlock() const = 0;
    virtual int BinaryPerBlock() const = 0;
};

class tEcrPrgSharp600CondTbl : public tEcrPrgSharp600NumberedTable {
public:
    const FileSpec* Spec() const override;
    // The register holds the file only when its allocation says so.
    int AllocFileNumber() const override { return 20; }

protected:
    int AsciiPerBlock() const override { return 4; }
    int BinaryPerBlock() const override { return 13; }
};

class tEcrPrgSharp600LinkPlu : public tEcrPrgSharp600NumberedTable {
public:
    const FileSpec* Spec() const override;
    QString GetFileCodeText() const override { return QStringLiteral("4220"); }
    // 36 bytes and allocation field 10's size.
    int RecordBytes() const override;
    // Fields 0 to 9 must hold the 36 bytes this program places, and no field after 10 any.
    QString CheckFieldSizes(bool received) const override;

protected:
    int AsciiPerBlock() const override { return 11; }
    int BinaryPerBlock() const override { return 11; }
};

class tEcrPrgSharp600MixMatch : public tEcrPrgSharp600NumberedTable {
public:
    const FileSpec* Spec() const override;
    QString GetFileCodeText() const override { return QStringLiteral("5225"); }
    QString CheckRow(const RecordRow& row) const override;

protected:
    int AsciiPerBlock() const override { return 45; }
    int BinaryPerBlock() const override { return 135; }
};

// The Sharp 700 twins: their own tables and the 700's file allocation.
class tEcrPrgSharp700CondTbl : public tEcrPrgSharp600CondTbl {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

class tEcrPrgSharp700LinkPlu : public tEcrPrgSharp600LinkPlu {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

class tEcrPrgSharp700MixMatch : public tEcrPrgSharp600MixMatch {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

void RegisterSharp600PluTableClasses();
