#pragma once
// The Sharp 600's and 700's file allocation (register file 0): one row a register file, with
// its table number, record count, first and last block and the sizes in bytes of its 80
// fields. Saved from the register (the module asks "90-00"), shown read-only, never sent; the
// programming files read their row to build a send's header. A save replaces every row.
//
// Each entry has the layout of a header block as the register sends it:
//   ASCII   186 characters, one entry a block: two ahead of "/HDR1/", the file number at 8,
//           table 10, records 12-15, first block 22, last block 24, field i's size at 26 + 2i
//   binary  102 bytes (entries one after another): file 12, table 13, records 14-15, first
//           block 19, last block 20, field i's size at 21 + i
// The binary entry is the ASCII one's hex image eight bytes on, so one declaration reads both.
#include "registers/sharp/tecrprgsharpfilealloc.h"

#include <memory>

class tEcrPrgSharp600FileAlloc : public tEcrPrgSharpFileAlloc {
public:
    static constexpr int kAsciiEntryChars = 186;
    static constexpr int kBinaryEntryBytes = 102;

    const FileSpec* Spec() const override;
    virtual int Model() const { return 2; }
    // 176 characters, 89 bytes: the sizes the register's own listings give an entry.
    int GetRecordSize() const override { return TransferMode == 2 ? 89 : 176; }

    // Every block holds whole entries (a received ASCII block: framing of five characters);
    // anything else fails the save, which leaves the table as it was.
    void DecodeBlock(platform::Table& dataSet, const QByteArray& block) override;
    // One entry at `offset` into `row`, TableName from the file number; `offset` moves past it.
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;

    // The name of register file `fileNumber` ("PLU/UPC"); empty for a number it does not know.
    static QString FileName(int fileNumber);
};

class tEcrPrgSharp700FileAlloc : public tEcrPrgSharp600FileAlloc {
public:
    const FileSpec* Spec() const override;
    int Model() const override { return 3; }
};

// The allocation object of model 2 (Sharp 600) or 3 (Sharp 700).
std::unique_ptr<tEcrPrgSharp600FileAlloc> MakeSharpFileAlloc(int model);
