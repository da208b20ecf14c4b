#pragma once
// "WLU" (file 57): choice tables the register offers after an item, each a list of lines
// naming a PLU, a condiment or a function. A record is the WLU's 19 bytes
//    0  description (12)            12  linked WLU (2 BCD)    14  item choices (1 BCD)
//   15  item count (2 BCD)          17  bit 6 condiments, 5 PLUs, 4 functions allowed,
//                                       bit 2 condiment multiplication, bit 1 exit table
//   18  bits 5..6 sort order (0 as programmed, 1 alphabetical, 2 numeric)
// and one 8-byte line for each of the allocation's lines a WLU ("Memory and Version",
// LinesWLU): bits 5..6 of its first byte the item type (0 PLU, 1 condiment, 2 function), then
// the code: a function's in 2 BCD bytes (the 5 behind stay 0), any other in 7. A block holds
// 1300 div the record size; the WLU's number is its record's place, never sent.
//
// The lines live in the detail table "<program id>.tEcrPrgSam4s7000WluItems.dat" (WluNumber;
// ItemNumber). A save replaces both tables, every line a row, empty ones included; a failed
// save leaves both as they were, and a received line of an item type other than 0 to 2 fails
// it. A send writes each line by its number, a line without a row going out as zeros, and
// refuses before its first byte a line past the register's lines, an
// item type other than 0 to 2 and a code its bytes cannot hold.
#include "registers/sam4s7000/programming/memallocation.h"
#include "platform/text/numberreading.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class tEcrPrgSam4s7000Wlu : public tEcrPrgSam4s7000Allocated {
public:
    static constexpr int kHeaderBytes = 19;
    static constexpr int kLineBytes = 8;

    // 19 + 8 x the allocation's lines a WLU (sam4s::RangeError past 160).
    tEcrPrgSam4s7000Wlu() : tEcrPrgSam4s7000Allocated(kHeaderBytes, kLineBytes, &MemAlloc::LinesPerWlu) {}
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "WluNumber"; }
    // The next WLU after the table's highest, "WLU#", exit table on, the rest off and 0.
    void FillDefaults(platform::Table& table) override;

    FieldDefs GetDetailFieldDefs() const override;
    IndexDefs GetDetailIndexDefs() const override;
    QString GetDetailTableName() override;

    void PrgFlToTbl(tWorkFile& workFile, platform::Table& table) override;
    void EndDecode(platform::Table& dataSet) override;
    void EncodeBlock(QByteArray& block, int& blockNo, platform::Table& dataSet, int& length) override;
    void DecodeRecord(RecordRow& row, const QByteArray& buffer, int& offset, int recIndex) override;
    void EncodeRecord(QByteArray& buffer, const RecordRow& row, int& offset, int recIndex) override;

    // What a line's code takes: a whole number of the digits its bytes hold (a function key's
    // 4, a PLU's or a condiment's 14). A code typed is read against it as its cell is left,
    // and a send refuses a code past it, never rounding one.
    static platform::NumberRule LineCodeRule(qint64 itemType);

    // The lines a WLU of the records that follow; without it a send or save reads them from
    // the machine's allocation at its first block.
    void SetLinesPerWlu(int lines) { SetAllocatedParts(lines); }

private:
    struct Line {
        int type = 0;
        qint64 code = 0;
    };
    int linesPerWlu() const { return AllocatedParts(); }
    void loadLinesToSend(const QString& folder);

    QString m_folder;
    std::vector<std::pair<int, std::vector<Line>>> m_received;   // WLU number, its lines
    std::map<int, std::map<int, Line>> m_toSend;                  // WLU number, line number
};
