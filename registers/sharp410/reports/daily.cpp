/*
 * Decodes the report of daily net totals, one row a day. The base class reads date, amount and
 * count by the field table, calling readDate for the date, and DecodeRecord then adds the day's
 * number, which the record does not carry.
 */
#include "registers/sharp410/reports/daily.h"

#include "protocols/sharp/sharpcodec.h"

#include <QDate>

namespace {

QVariant readDate(const QByteArray& data, int pos, const FieldSpec&)
{
    const sharp::SharpCodec codec;
    // "240229" becomes 29 February 2024; "230229" names no real day and falls back to the fixed
    // date below.
    const QDate date(2000 + int(codec.readNumber(data, pos, 2, false)), int(codec.readNumber(data, pos + 2, 2, false)),
                     int(codec.readNumber(data, pos + 4, 2, false)));
    return date.isValid() ? date : QDate(2000, 1, 1);
}

constexpr FieldSpec kFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Day", FieldType::Integer),
    field::Hook("Date", FieldType::Date, 0, 6, readDate, nullptr),
    field::Signed("Amount", 6, 10).cents(),
    field::Signed("Quantity", 16, 6).as(FieldType::Float),
};
constexpr IndexSpec kIndexes[] = {{"", "PollId;Day", IndexOption::Primary}};

// Area "PTD (X2/Z2)" only, the four print choices, modes X and Z, the retrieve group.
constexpr quint32 kOptions = 7650;

constexpr ReportSpec kDaily{.className = "tEcrRptSharp410Daily",
                            .reportName = "Daily Net",
                            .layout = {kFields, kIndexes, 22},
                            .recordsPerBlock = 45,
                            .keyFields = "Day;Date",
                            .displayFields = "Day;Date;Amount;Quantity",
                            .sumFields = "Amount;Quantity",
                            .graphFields = "Date;Amount",
                            .templateName = "Sharp410Daily.rtm",
                            .fileNumber = 113,
                            .options = kOptions};

}  // namespace

const ReportSpec* tEcrRptSharp410Daily::Spec() const
{
    return &kDaily;
}

void tEcrRptSharp410Daily::DecodeRecord(RecordRow& row, const QByteArray& data, int& offset, int index)
{
    tEcrRptSharp410::DecodeRecord(row, data, offset, index);
    // BlockCount is 2 at the first block of records, so its index 0 is day 1; index 4 of the next
    // block is 45 * 1 + 4 + 1 = 50.
    row.setValue("Day", RecordsPerBlock() * (BlockCount - 2) + index + 1);
}
