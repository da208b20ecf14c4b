/*
 * Stores two reports of fixed-size records, each described by a constant spec of its table,
 * fields, template and file number. The journal walks its blocks itself: it appends a row, sets
 * the poll, lets ParseRecord fill in the line and posts it, so a refused post is not caught here.
 * The grand total only parses its record and leaves the walk to the base class. Journal lines are
 * numbered from BlockCount, so blocks must be processed in the order they arrive.
 */
#include "registers/sam4s7000/reports/journal.h"

#include "platform/table/table.h"
#include "registers/sam4s7000/programming/codec.h"

namespace {

constexpr FieldSpec kJournalRptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("EJId", FieldType::Integer),
    field::PcOnly("Description", FieldType::String, 33),
    field::PcOnly("EJFlag", FieldType::Integer),
};
// Line numbers must be unique within a poll, which is why ParseRecord numbers on across blocks.
constexpr IndexSpec kJournalRptIndexes[] = {{"", "PollId;EJId", IndexOption::Primary}};
constexpr ReportSpec kJournalRpt{.className = "tEcrRptSam4s7000EJ",
                              .reportName = "Electronic Journal",
                              .layout = {kJournalRptFields, kJournalRptIndexes, 0},
                              .recordsPerBlock = tEcrRptSam4s7000EJ::kPerBlock,
                              .keyFields = "EJId;Description;EJFlag",
                              .displayFields = "EJId;Description;EJFlag",
                              .templateName = "Sam4s7000EJ.rtm",
                              .fileNumber = 84,
                              .options = tEcrRptSam4s7000EJ::kOptions};

constexpr FieldSpec kGrandTotalRptFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Gross", FieldType::Currency),
    field::PcOnly("Net", FieldType::Currency),
    field::PcOnly("Negative", FieldType::Currency),
};
// The poll alone is the key, so a second grand total row for the same poll is refused.
constexpr IndexSpec kGrandTotalRptIndexes[] = {{"", "PollId", IndexOption::Primary}};
constexpr ReportSpec kGrandTotalRpt{.className = "tEcrRptSam4s7000GrandTotal",
                                 .reportName = "Grand Total",
                                 .layout = {kGrandTotalRptFields, kGrandTotalRptIndexes, 0},
                                 .displayFields = "Gross;Net;Negative",
                                 .sumFields = "Gross;Net;Negative",
                                 .templateName = "Sam4s7000GrandTotal.rtm",
                                 .fileNumber = 240,
                                 .options = tEcrRptSam4s7000::kOptions};

}  // namespace

// Electronic Journal -----------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000EJ::Spec() const
{
    return &kJournalRpt;
}

void tEcrRptSam4s7000EJ::CreatePollRecord(const QString& ecrClass, const QString& machineId, int storeNumber,
                                          int machineNumber, int)
{
    // The date is cleared before the base class makes the poll's row, and 0 is passed in place of
    // the family value, so nothing read from the first block's text reaches the row.
    SamRptDateTime = QDateTime();
    tEcrRptSam4s7000::CreatePollRecord(ecrClass, machineId, storeNumber, machineNumber, 0);
}

void tEcrRptSam4s7000EJ::ProcessBlock(platform::Table& table, const QByteArray& block)
{
    // The count comes from the bytes inside the frame: 144 bytes give 4 lines. A part line or more
    // than 36 lines fails the poll here, before a row is appended.
    const int count = GetRecordCount(BlockLength - kFrameBytes, kLineBytes, kPerBlock);
    for (int i = 0; i < count; ++i) {
        // The offset is worked out afresh for each line because ParseRecord does not move it on.
        int offset = kRecordStart + kLineBytes * i;
        table.append();
        table.setValue(QStringLiteral("PollId"), PollId);
        ParseRecord(table, block, i, offset);
        table.post();
    }
}

void tEcrRptSam4s7000EJ::ParseRecord(platform::Table& table, const QByteArray& data, int index, int& offset)
{
    // BlockCount is 1 for the first block, so the first line of the second block is 0 + 36 x 1 + 1
    // = 37.
    table.setValue(QStringLiteral("EJId"), index + kPerBlock * (BlockCount - 1) + 1);
    table.setValue(QStringLiteral("Description"), sam4s::readText(data, offset, kTextBytes));
    // The flag is a plain number, not hundredths: 0001203C is stored as 1203.
    table.setValue(QStringLiteral("EJFlag"), number(data, offset + kTextBytes, 4));
}

// Grand Total ------------------------------------------------------------------------------

const ReportSpec* tEcrRptSam4s7000GrandTotal::Spec() const
{
    return &kGrandTotalRpt;
}

void tEcrRptSam4s7000GrandTotal::ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset)
{
    for (const char* total : {"Gross", "Net", "Negative"}) {
        // 0000000000000012345C reads as 12345 and is stored as 123.45.
        table.setValue(QLatin1String(total), double(number(data, offset, kTotalBytes)) / 100);
        // Moving on 10 bytes is what brings the next total under the offset; the array's order
        // must therefore match the record's.
        offset += kTotalBytes;
    }
}
