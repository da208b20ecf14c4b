#pragma once
// The table of the TEC 1595's reports of numbered lines (financial, media): the poll, the
// line's number and name, its amount and count, one row a line of a poll.
#include "engine/recordlayout.h"

namespace tec1595 {
inline constexpr int kLineDescriptionSize = 16;
inline constexpr FieldSpec kReportLineFields[] = {
    field::PcOnly("PollId", FieldType::Integer),          field::PcOnly("Number", FieldType::Float),
    field::PcOnly("Description", FieldType::String, kLineDescriptionSize), field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
inline constexpr IndexSpec kReportLineIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};
}  // namespace tec1595
