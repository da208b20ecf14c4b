#pragma once
// A small Casio 8500 report for the protocol tests: code
// "0011", a first-block header of 51 bytes ending in the record count, then records of a
// group number (2 BCD bytes), a quantity (3) and an amount in cents (5). No more records
// are taken than the count names.
#include "protocols/casio/casiofaces.h"

namespace casio8500testreport {
constexpr FieldSpec kFields[] = {
    field::PcOnly("PollId", FieldType::Integer).key(),
    field::Number("Number", 0, 2).key(),
    field::Number("Quantity", 2, 3),
    field::Number("Amount", 5, 5).cents(),
};
constexpr IndexSpec kIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};
constexpr ReportSpec kSpec{.className = "tEcrRptCasio8500TestGroup",
                           .reportName = "Test Group",
                           .layout = {kFields, kIndexes, 10},
                           .keyFields = "Number",
                           .displayFields = "Number;Quantity;Amount",
                           .sumFields = "Quantity;Amount"};
}  // namespace casio8500testreport

class tEcrRptCasio8500TestGroup : public tEcrRptCasio8500 {
public:
    const ReportSpec* Spec() const override { return &casio8500testreport::kSpec; }
    QString GetReportCode() const override { return QStringLiteral("0011"); }
    int GetHeaderSize() const override { return 51; }
};
