#pragma once
// A small Sam4s report for the protocol tests, read by the Sam4s 7000 report base: file 190
// (so it is consolidated), block 1 the header, then records of a group number (BCD, 2
// bytes) and an amount in cents (signed BCD, 5 bytes) from offset 9 of each block.
#include "engine/ecrprg.h"
#include "platform/table/table.h"
#include "registers/sam4s7000/reports/tecrrptsam4s7000.h"
#include "registers/sam4s7000/programming/codec.h"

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

// Through the Sam4s 7000 report walk, at counters of 2 bytes and totals of 5.
class tEcrRptSam4sTestGroup : public tEcrRptSam4s7000 {
public:
    tEcrRptSam4sTestGroup() { SetWidths(2, 5); }
    const ReportSpec* Spec() const override { return &sam4stestreport::kSpec; }
};
