/*
 * Decodes the payment media reports, where a single record is enough for a row. Two of them
 * identify a line by its position in the reading and take its text from constants, while the
 * credit card report takes the number from the record and the name from a saved file. Each
 * DecodeRecords walks one block, fills a fresh row per record it keeps and appends it at once, so
 * no half-built row is carried between blocks. The credit card lookup has to be opened before
 * decoding and is released by CloseLookupTables.
 */
#include "registers/tec1595/reports/mediareports.h"

#include "platform/table/table.h"
#include "registers/tec1595/reports/reportlines.h"

#include <iterator>

namespace {

constexpr quint32 kMedDailyReadOnly = 951297;        // daily area, read only, register type, consolidation
constexpr quint32 kMedReadResetBothAreas = 953347;   // daily and period-to-date, read and reset

constexpr ReportSpec kMedMediaSales{.className = "tEcrRptTEC1595MediaSales",
                                    .reportName = "Media Sales/CID",
                                    .layout = {tec1595::kReportLineFields, tec1595::kReportLineIndexes, 16},
                                    .recordsPerBlock = 29,
                                    .keyFields = "Number;Description",
                                    .displayFields = "Number;Description;Amount;Quantity",
                                    .sumFields = "Amount;Quantity",
                                    .templateName = "TEC1595MediaSales.rtm",
                                    .options = kMedDailyReadOnly};
constexpr ReportSpec kMedAllMedia{.className = "tEcrRptTEC1595AllMedia",
                                  .reportName = "Media Sales/CID Total",
                                  .layout = {tec1595::kReportLineFields, tec1595::kReportLineIndexes, 16},
                                  .recordsPerBlock = 29,
                                  .keyFields = "Number;Description",
                                  .displayFields = "Number;Description;Amount;Quantity",
                                  .sumFields = "Amount;Quantity",
                                  .templateName = "TEC1595AllMedia.rtm",
                                  .options = kMedDailyReadOnly};

constexpr FieldSpec kMedCardFields[] = {
    field::PcOnly("PollId", FieldType::Integer),     field::PcOnly("CCId", FieldType::Integer),
    field::PcOnly("CCName", FieldType::String, 16), field::PcOnly("Amount", FieldType::Currency),
    field::PcOnly("Quantity", FieldType::Float),
};
// Allows one row per card and poll, and puts the rows in card order whatever order the register
// sends them in.
constexpr IndexSpec kMedCardIndexes[] = {{"", "PollId;CCId", IndexOption::Primary}};
constexpr ReportSpec kMedCreditCard{.className = "tEcrRptTEC1595CreditCard",
                                    .reportName = "Credit Card Sales",
                                    .layout = {kMedCardFields, kMedCardIndexes, 16},
                                    .recordsPerBlock = 29,
                                    .keyFields = "CCId;CCName",
                                    .displayFields = "CCId;CCName;Amount;Quantity",
                                    .sumFields = "Amount;Quantity",
                                    .graphFields = "CCName;Amount",
                                    .templateName = "TEC1595CreditCard.rtm",
                                    .options = kMedReadResetBothAreas};

constexpr int kMedCardLine = 33, kMedCountLine = 36;
constexpr int kMedFirstUnsignedLine = 29;   // lines 29 and 30, the register numbers, count unsigned

const char* const kMedMediaLines[] = {
    "MEDIA TL",      "CASH TL",       "CHECK TL",      "Chg TL",        "MISC TL",       "CPN TL",
    "CREDIT TL",     "CREDIT2 TL",    "CREDIT3 TL",    "CREDIT4 TL",    "FOOD STAMP TL", "CASH ID",
    "CHECK ID",      "Chg ID",        "MISC ID",       "CPN ID",        "CREDIT1 ID",    "CREDIT2 ID",
    "CREDIT3 ID",    "CREDIT4 ID",    "FOOD STAMP ID", "FOOD STAMP CHANGE", "PB TL",     "CUR1",
    "CUR2",          "CUR3",          "CUR4",          "CUR5",          "REG NO",        "REG NO"};

}  // namespace

const ReportSpec* tEcrRptTEC1595MediaSales::Spec() const { return &kMedMediaSales; }
const ReportSpec* tEcrRptTEC1595AllMedia::Spec() const { return &kMedAllMedia; }
const ReportSpec* tEcrRptTEC1595CreditCard::Spec() const { return &kMedCreditCard; }

// --- Media Sales/CID -------------------------------------------------------------------------

QString tEcrRptTEC1595MediaSales::LineText(int line)
{
    // Lines count from 1 and the array from 0. The text comes back at full length; shortening it
    // to the column is left to the caller.
    return line >= 1 && line <= int(std::size(kMedMediaLines)) ? QString::fromLatin1(kMedMediaLines[line - 1]) : QString();
}

// "Consolidate Report Only" sets the count back by two after the two opening answers (the
// register's loop: by one, then counts from the block before), so the first line is 1
// either way.
void tEcrRptTEC1595MediaSales::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        const int line = PositionNumber(i);
        RecordRow row = NewRow();
        row.setValue("Number", line);
        // the lines' names are kept in the report's 16 characters: "FOOD STAMP CHANGE" keeps
        // its first 16, as the report has always shown it
        row.setValue("Description", LineText(line).left(tec1595::kLineDescriptionSize));
        row.setValue("Amount", r.amount());
        // A register number is not a quantity, so its digits are read again from the raw block
        // without a sign, five BCD bytes at offset 11 of the record. Other lines keep the signed
        // count, so CUR5 can store -123 while REG NO stores 1243.
        const bool unsignedCount = line == kMedFirstUnsignedLine || line == kMedFirstUnsignedLine + 1;
        row.setValue("Quantity",
                     double(unsignedCount ? ReadBCD(block, kHeadBytes + i * kRecordBytes + 11, 5, false) : r.count));
        AppendRow(table, row);
    }
}

// --- Media Sales/CID Total -------------------------------------------------------------------

void tEcrRptTEC1595AllMedia::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        if (r.type == kMedCountLine)
            continue;
        const int line = PositionNumber(i);
        RecordRow row = NewRow();
        row.setValue("Number", line);
        // Only the first two lines have a text; later ones are stored with their figures and no
        // description.
        if (line == 1 || line == 2)
            row.setValue("Description", line == 1 ? QStringLiteral("MEDIA TL") : QStringLiteral("CASH ID"));
        row.setValue("Amount", r.amount());
        row.setValue("Quantity", double(r.count));
        AppendRow(table, row);
    }
}

// --- Credit Card Sales -----------------------------------------------------------------------

void tEcrRptTEC1595CreditCard::OpenLookupTables() { m_names = OpenLookup("tEcrPrgTEC1595CreditCardName"); }
void tEcrRptTEC1595CreditCard::CloseLookupTables() { m_names.reset(); }

void tEcrRptTEC1595CreditCard::DecodeRecords(platform::Table& table, const QByteArray& block)
{
    // Counted afresh for each block, so the note names the block in which the records were found
    // and a poll can carry several such notes.
    int others = 0;
    for (int i = 0, count = RecordsIn(int(block.size())); i < count; ++i) {
        const Record r = ReadRecord(block, i);
        if (r.type != kMedCardLine) {
            // Count lines add nothing, so a block holding only card lines and count lines gives no
            // note.
            others += r.type == kMedCountLine ? 0 : 1;
            continue;
        }
        RecordRow row = NewRow();
        // The card number comes from the record, not from its position, so skipped records do not
        // shift the cards. The same number finds the saved name.
        row.setValue("CCId", r.number);
        row.setValue("CCName", LookupName(m_names.get(), r.number));
        row.setValue("Amount", r.amount());
        row.setValue("Quantity", double(r.count));
        AppendRow(table, row);
    }
    if (others > 0)
        PollNotes << QStringLiteral("Block %1 of %2: %3 records other than card lines were left out")
                         .arg(BlockCount)
                         .arg(GetReportName())
                         .arg(others);
}
