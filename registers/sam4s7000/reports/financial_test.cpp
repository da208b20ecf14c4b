// The Financial report and the Sam4s 7000 report walk: totals read by hand from the
// register's record forms (signed BCD counters and totals, counts of totals 1 to 41 in
// hundredths, the 10-byte grand totals, the computed average), the sizes of blocks 2 and 3
// at two widths, a refused row into the ".err" file, a short block failing the poll.
#include "registers/sam4s7000/reports/financial.h"

#include "engine/ecrerrors.h"
#include "engine/logfiles.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/reportmessages.h"
#include "registers/sam4s7000/testing/sam4sreportbed.h"

#include <QFile>

namespace sam4sfinancialtest {

using sam4sreportbed::frame;

// Totals 1 to 144 of 9-byte records (4-byte counter, 5-byte total), all zero but those given.
QByteArray block2(const QMap<int, QByteArray>& totals)
{
    // In the signed BCD used here the last half-byte is the sign, C for plus and D for minus, so
    // the default record is a zero count and a zero amount.
    QByteArray records;
    for (int n = 1; n <= 144; ++n)
        records += totals.value(n, QByteArray::fromHex("0000000C" "000000000C"));
    return frame(records);
}

class Sam4sFinancialTest : public Sam4sReportBed {};

// A report of one counter (the row's number) and one total, keyed by that number.
constexpr FieldSpec kDupFields[] = {
    field::PcOnly("PollId", FieldType::Integer),
    field::PcOnly("Number", FieldType::Integer),
    field::PcOnly("Amount", FieldType::Currency),
};
// PollId and Number form the primary key, so a number sent twice in one poll makes the table
// refuse the second row.
constexpr IndexSpec kDupIndexes[] = {{"", "PollId;Number", IndexOption::Primary}};
constexpr ReportSpec kDup{.className = "tEcrRptSam4s7000KeyedTest",
                          .reportName = "Keyed Test",
                          .layout = {kDupFields, kDupIndexes, 0},
                          .fileNumber = 190};

// A minimal report that leaves block sizes and the record walk to the base class. Its row number
// comes from the data, unlike the Financial report's, which follows from the position; that lets a
// test send a duplicate key.
class tEcrRptSam4s7000KeyedTest : public tEcrRptSam4s7000 {
public:
    const ReportSpec* Spec() const override { return &kDup; }
    void ParseRecord(platform::Table& table, const QByteArray& data, int, int& offset) override
    {
        table.setValue(QStringLiteral("Number"), number(data, offset, CounterWidth()));
        table.setValue(QStringLiteral("Amount"), double(number(data, offset + CounterWidth(), TotalWidth())) / 100);
        offset += CounterWidth() + TotalWidth();
    }
};

}  // namespace sam4sfinancialtest

using namespace sam4sfinancialtest;

// Covers all three sources of rows in one poll: block 2, the totals carried over into block 3, and
// the grand and average rows. Totals 12, 60 and 150 stand on different sides of the two limits for
// counts, 41 and the end of block 2.
TEST_F(Sam4sFinancialTest, TheTotalsAreReadAsTheRegisterWritesThem)
{
    tEcrRptSam4s7000Financial financial;
    // Records of 4 + 5 = 9 bytes put 144 totals in block 2, so block 3 starts at total 145.
    financial.SetWidths(4, 5);
    QByteArray third;
    for (int n = 145; n <= 180; ++n)
        third += n == 150 ? QByteArray::fromHex("0000007C" "000000250C") : QByteArray::fromHex("0000000C" "000000000C");
    third += QByteArray::fromHex("0000000000001234567C");   // gross 12345.67
    third += QByteArray::fromHex("0000000000000000500D");   // net -5.00
    third += QByteArray::fromHex("0000000000000000000C");   // negative 0
    // 36 totals of 9 bytes and three grand totals of 10: 324 + 30.
    ASSERT_EQ(third.size(), 354);
    // The first frame stands for the header block, so the totals start with the second. Total 12
    // carries the digits 1250, stored as 12.5, and total 60 the same digits, stored as 1250.
    // Totals 41 and 74 feed the average: 97.50 adjusted items, 40 guests and 1000.00 of net sales.
    const QString why = poll(financial, {frame({}),
                                         block2({{12, QByteArray::fromHex("0001250C" "000012345D")},
                                                 {41, QByteArray::fromHex("0009750C" "000000000C")},
                                                 {60, QByteArray::fromHex("0001250C" "000000100C")},
                                                 {74, QByteArray::fromHex("0000040C" "000100000C")}}),
                                         frame(third)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const Rows all = rows(financial.GetTableName(), {"TotalNum", "Description", "Amount", "Quantity", "TotalType"});
    ASSERT_EQ(all.size(), 184) << "totals 1 to 180, 145 from block 3, and the four computed and grand rows";
    // Row n sits at index n - 1 because the rows come in key order and the numbers 1 to 184 have
    // no gap.
    const auto total = [&all](int n) { return all.value(n - 1); };
    EXPECT_EQ(total(12), (QVariantList{12, "Undefined", -123.45, 12.5, 2})) << "a count of totals 1 to 41 in hundredths";
    EXPECT_EQ(total(60), (QVariantList{60, "Undefined", 1.0, 1250, 1})) << "a count past 41 as read";
    EXPECT_EQ(total(150), (QVariantList{150, "Undefined", 2.5, 7, 1})) << "block 3's counts as read";
    EXPECT_EQ(total(145).value(0), 145);
    // 1000.00 / 40 is 25.00, and 97.5 / 40 is 2.4375, rounded to 2.44.
    EXPECT_EQ(total(181), (QVariantList{181, "AVG. Guest", 25.0, 2.44, 3}));
    // The empty value is the Quantity, which the grand totals do not set.
    EXPECT_EQ(total(182), (QVariantList{182, "Gross", 12345.67, {}, 1}));
    EXPECT_EQ(total(183), (QVariantList{183, "Net", -5.0, {}, 1}));
    EXPECT_EQ(total(184), (QVariantList{184, "Negative", 0.0, {}, 1}));
}

TEST_F(Sam4sFinancialTest, EachTotalPrintsTheTextOfItsLineInTheFinancialReportMessageFile)
{
    {
        // The table object lives in a scope of its own, so it is gone before the poll reads the
        // texts.
        tEcrPrgSam4s7000FinancialMsg messages;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(messages);
        ASSERT_TRUE(table);
        messages.InsertDefaults(*table);
        ASSERT_TRUE(table->locate({"Number"}, {12}));
        table->edit();
        table->setValue("Description", "MY TOTAL");
        table->post();
        ASSERT_TRUE(table->locate({"Number"}, {13}));
        table->edit();
        // A text of blanks must count as no text, which gives total 13 the fallback.
        table->setValue("Description", "  ");
        table->post();
    }
    tEcrRptSam4s7000Financial financial;
    financial.SetWidths(4, 5);
    QByteArray third;
    for (int n = 145; n <= 180; ++n)
        third += QByteArray::fromHex("0000000C" "000000000C");
    // Plain zero bytes, without the C sign, must be accepted as zero too.
    third += QByteArray(30, '\0');
    const QString why = poll(financial, {frame({}), block2({}), frame(third)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QStringList descriptions;
    for (const QVariantList& row : rows(financial.GetTableName(), {"Description"}))
        descriptions << row.value(0).toString();
    ASSERT_EQ(descriptions.size(), 184);
    EXPECT_EQ(descriptions[0], "+PLU LVL1 TTL");
    EXPECT_EQ(descriptions[11], "MY TOTAL") << "the text the user gave the line";
    EXPECT_EQ(descriptions[12], "Undefined") << "a blank text";
    EXPECT_EQ(descriptions[73], "NET SALES");
    EXPECT_EQ(descriptions[169], "Not Used");
    // Row 181 has its text from the report's code, not from the message file.
    EXPECT_EQ(descriptions[180], "AVG. Guest");
}

// The expected sizes follow from the record size: 9 bytes give 144 and 36 totals, 10 bytes give
// 130 and 50. At 2 bytes 1300 / 2 would be 650, but the cap of 180 leaves block 3 with its 30
// bytes of grand totals.
TEST_F(Sam4sFinancialTest, TheBlocksAreSizedByTheAllocationsWidths)
{
    const struct {
        int counter, total, block2, block3;
    } widths[] = {{4, 5, 144 * 9, 36 * 9 + 30}, {4, 6, 130 * 10, 50 * 10 + 30}, {1, 1, 180 * 2, 30}};
    for (const auto& w : widths) {
        tEcrRptSam4s7000Financial financial;
        financial.SetWidths(w.counter, w.total);
        // Set by hand since no poll runs here, and both size methods answer by it.
        financial.BlockCount = 2;
        EXPECT_EQ(financial.GetRecordSize() * financial.RecordsPerBlock(), w.block2);
        financial.BlockCount = 3;
        EXPECT_EQ(financial.GetRecordSize() * financial.RecordsPerBlock(), w.block3);
    }
    // The three numbers try the edges of the runs: 134 is a run of its own, 87 is the last number
    // of its run, and 158 is the first after the run ending at 157.
    EXPECT_EQ(tEcrRptSam4s7000Financial::TotalType(134), 0);
    EXPECT_EQ(tEcrRptSam4s7000Financial::TotalType(87), 1);
    EXPECT_EQ(tEcrRptSam4s7000Financial::TotalType(158), 3);
}

TEST_F(Sam4sFinancialTest, AShortBlockFailsThePollAndNothingOfItStays)
{
    tEcrRptSam4s7000Financial financial;
    financial.SetWidths(4, 5);
    // One byte short of the 354 due. Block 2 has been parsed by then, so its rows must go as well.
    const QString why = poll(financial, {frame({}), block2({}), frame(QByteArray(353, '\0'))});
    EXPECT_EQ(why, "Block Size Mismatch, got: 353  expecting: 354");
    EXPECT_TRUE(rows(financial.GetTableName(), {"TotalNum"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty()) << "no poll row without its totals";
}

TEST_F(Sam4sFinancialTest, AGrandTotalBeyondSixtyFourBitsFailsThePoll)
{
    tEcrRptSam4s7000Financial financial;
    financial.SetWidths(4, 5);
    // Nineteen nines lie above 9223372036854775807, the largest signed 64-bit number. The record
    // keeps its right length, so the failure comes from reading the number and not from the size
    // check.
    const QByteArray third = QByteArray(36 * 9, '\0') + QByteArray::fromHex("9999999999999999999C") + QByteArray(20, '\0');
    const QString why = poll(financial, {frame({}), block2({}), frame(third)});
    EXPECT_TRUE(why.contains("more digits than a 64-bit number holds")) << why.toStdString();
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
}

// The base walk's way with a refused row, in contrast to block 3 of the Financial report: the row
// goes to the file, PostError is set, and the rest of the poll is stored.
TEST_F(Sam4sFinancialTest, ARowTheTableRefusesGoesToTheErrFileAndThePollStands)
{
    tEcrRptSam4s7000KeyedTest keyed;
    keyed.SetWidths(2, 3);
    // Three records of 2 + 3 bytes: number 1 with 1.25, number 2 with 0.05, and number 1 again
    // with -7.77, which breaks the primary key.
    const QString why = poll(keyed, {frame({}), frame(QByteArray::fromHex("001C" "00125C" "002C" "00005C" "001C" "00777D"))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_TRUE(keyed.PostError);
    // Of the two rows numbered 1, the one posted first stays.
    EXPECT_EQ(rows(keyed.GetTableName(), {"Number", "Amount"}), (Rows{{1, 1.25}, {2, 0.05}}));
    QFile err(logPath("\\tEcrRptSam4s7000KeyedTest.err"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // The line holds the refused row's fields in table order: PollId, Number, Amount.
    EXPECT_EQ(QString::fromLatin1(err.readAll()).trimmed(), QStringLiteral("%1, 1, -7.77").arg(keyed.PollId));
    err.close();

    // a second poll refusing a row adds its line: the first poll's stays
    const int firstPoll = keyed.PollId;
    // A new report object, so PostError starts afresh; 0.02 is refused because 0.01 already holds
    // number 3.
    tEcrRptSam4s7000KeyedTest again;
    again.SetWidths(2, 3);
    ASSERT_EQ(poll(again, {frame({}), frame(QByteArray::fromHex("003C" "00001C" "003C" "00002C"))}), "");
    EXPECT_TRUE(again.PostError);
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(err.readAll()),
              QStringLiteral("%1, 1, -7.77\n%2, 3, 0.02\n").arg(firstPoll).arg(again.PollId));
}

// A total of block 3 or a grand total the table cannot hold fails the poll, naming the total
// and its amount as the register holds it: a reading stored without its gross would pass for a
// whole one. Nothing of the poll stays, and no ".err" line is written.
TEST_F(Sam4sFinancialTest, ATotalOfTheLastBlockTheTableCannotHoldFailsThePollNamingIt)
{
    // Both amounts fit in 64 bits, so they are read without error and it is the Amount column that
    // refuses them. The gross stands at offset 324, the negative total 20 bytes further.
    const struct {
        const char* name;
        int at;              // offset in block 3's record
        const char* bytes;   // what stands there
        const char* error;
    } cases[] = {
        {"the gross grand total", 36 * 9, "1234567890123456789C",
         "Financial: total 182 \"Gross\" of 12345678901234567.89 cannot be stored: "},
        {"the negative grand total", 36 * 9 + 20, "0100000000000000000D",
         "Financial: total 184 \"Negative\" of -1000000000000000.00 cannot be stored: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tEcrRptSam4s7000Financial financial;
        financial.SetWidths(4, 5);
        QByteArray third = QByteArray(36 * 9, '\0');
        third += QByteArray::fromHex("0000000000001234567C");   // gross 12345.67
        third += QByteArray::fromHex("0000000000000000500D");   // net -5.00
        third += QByteArray::fromHex("0000000000000000000C");   // negative 0
        // Ten bytes replace ten, which keeps the record at 354 bytes and past the size check.
        third.replace(c.at, 10, QByteArray::fromHex(c.bytes));
        const QString why = poll(financial, {frame({}), block2({}), frame(third)});
        EXPECT_TRUE(why.startsWith(c.error)) << why.toStdString();
        EXPECT_TRUE(why.contains("past the range of currency field \"Amount\"")) << why.toStdString();
        // Shows that the refusal did not go by way of the ".err" file.
        EXPECT_FALSE(financial.PostError);
        EXPECT_TRUE(rows(financial.GetTableName(), {"TotalNum"}).isEmpty()) << "no reading without its grand totals";
        EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
        EXPECT_FALSE(QFile::exists(logPath("\\tEcrRptSam4s7000Financial.err")));
    }
}

// Block 3's own totals are the parser's too: at 10-digit counters and 18-digit totals (5 + 10
// bytes, 86 totals in block 2) total 150 of 9,999,999,999,999,999.99 fails the poll.
TEST_F(Sam4sFinancialTest, ATotalPastBlockTwoTheTableCannotHoldFailsThePoll)
{
    tEcrRptSam4s7000Financial financial;
    // The wide total is needed: 5 bytes hold nine digits, at most 9,999,999.99, while 10 bytes
    // hold nineteen and can pass the column's range. Records of 15 bytes make 1300 / 15 = 86
    // totals in block 2.
    financial.SetWidths(5, 10);
    financial.BlockCount = 2;
    ASSERT_EQ(financial.RecordsPerBlock(), 86);
    QByteArray second, third;
    for (int n = 1; n <= 86; ++n)
        second += QByteArray::fromHex("000000000C" "0000000000000000000C");
    for (int n = 87; n <= 180; ++n)
        third += n == 150 ? QByteArray::fromHex("000000007C" "0999999999999999999C")
                          : QByteArray::fromHex("000000000C" "0000000000000000000C");
    third += QByteArray(30, '\0');
    const QString why = poll(financial, {frame({}), frame(second), frame(third)});
    EXPECT_TRUE(why.startsWith("Financial: total 150 \"Undefined\" of 9999999999999999.99 cannot be stored: "))
        << why.toStdString();
    EXPECT_TRUE(rows(financial.GetTableName(), {"TotalNum"}).isEmpty());
}

// Digits become bytes with a half-byte added for the sign: 6 and 7 digits both take 4 bytes, 8
// take 5, 10 take 6, and 0 digits still take 1. The last case gives 650 records a block, as the
// cap of 180 belongs to the Financial report.
TEST_F(Sam4sFinancialTest, TheWidthsFollowTheMachinesAllocation)
{
    tEcrPrgSam4s7000MemAllocation alloc;
    const struct {
        int counterDigits, totalDigits, record, perBlock;
    } allocations[] = {{6, 8, 9, 144}, {7, 8, 9, 144}, {6, 10, 10, 130}, {0, 0, 2, 650}};
    for (const auto& a : allocations) {
        SCOPED_TRACE(a.counterDigits * 100 + a.totalDigits);
        FilePrgTable(alloc, dataFolder(), {"DigitRptCtrs", "DigitRptTotals"}, {{a.counterDigits, a.totalDigits}});
        tEcrRptSam4s7000KeyedTest keyed;
        // SetMachine, not SetWidths: the widths must come from the allocation table just written.
        keyed.SetMachine(tMachineContext::Of("REG1"));
        EXPECT_EQ(keyed.GetRecordSize(), a.record);
        EXPECT_EQ(keyed.RecordsPerBlock(), a.perBlock);
    }
}

TEST_F(Sam4sFinancialTest, AnEmptyDataBlockAddsNothingAndAShortOneFailsThePoll)
{
    tEcrRptSam4s7000KeyedTest keyed;
    keyed.SetWidths(2, 3);
    // Bytes of 0x99 would read as digits without a sign; they do no harm because the header block
    // is not parsed.
    EXPECT_EQ(poll(keyed, {frame(QByteArray(40, '\x99')), frame({})}), "") << "the header block, whatever its length, and 13 bytes";
    EXPECT_TRUE(rows(keyed.GetTableName(), {"Number"}).isEmpty());
    // 1300 is the full block at this width, 260 records of 5 bytes. The 9999 is not the length of
    // the frame, which was cut to 12 bytes.
    EXPECT_EQ(poll(keyed, {frame({}), frame({}).left(12)}), "Block Size Mismatch, got: 9999  expecting: 1300");
}
