#pragma once
// A small Sam4s report for the protocol tests, until the report classes exist: file 190
// (so it is consolidated), block 1 the header, then records of a group number (BCD, 2
// bytes) and an amount in cents (signed BCD, 5 bytes) from offset 9 of each block.
#include "engine/ecrprg.h"
#include "platform/table/table.h"
#include "protocols/sam4s/samfaces.h"
#include "registers/sam4s7000/programs/codec.h"

namespace sam4stestreport {
constexpr FieldSpec kFields[] = {
    field::PcOnly("PollId", FieldType::Integer).key(),
    field::Number("Number", 0, 2).key(),
    field::Signed("Amount", 2, 5).cents(),
};
constexpr IndexSpec kIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};
constexpr ReportSpec kSpec{.className = "tEcrRptSam4s7000TestGroup",
                           .reportName = "Test Group",
                           .layout = {kFields, kIndexes, 7},
                           .recordsPerBlock = 185,
                           .keyFields = "Number",
                           .displayFields = "Number;Amount",
                           .sumFields = "Amount",
                           .fileNumber = 190};
}  // namespace sam4stestreport

class tEcrRptSam4sTestGroup : public tEcrRptSam4s {
public:
    const ReportSpec* Spec() const override { return &sam4stestreport::kSpec; }
    void ProcessBlock(platform::Table& table, const QByteArray& block) override
    {
        if (BlockCount == 1)
            return;   // the header
        const int count = GetRecordCount(int(block.size()) - 13, GetRecordSize(), Spec()->recordsPerBlock);
        int offset = 9;
        for (int i = 0; i < count; ++i)
            ParseRecord(table, block, i, offset);
    }
    void DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int) override
    {
        DecodeFields(*row.layout(), sam4s::Sam4sCodec(), data, offset, row);
        offset += row.layout()->size;
    }
};
