// The Sharp 600 Transactions report: its record in both encodings, the grand-total rows
// ahead of the first line (whatever block it comes in), the running line numbers, names from
// the function texts and the lines Non-zero Items leaves out.
#include "registers/sharp600/reports/trans.h"
#include "registers/sharp600/testing/sharp600reportbed.h"

using namespace sharp600reportbed;

namespace {

// Builds one binary line record as hex bytes: the code, then packed decimals of 5 and 4 bytes. The
// code is padded to four hex digits because fromHex needs two per byte; without the zeros a small
// code would shorten the record and shift the amount and count.
QByteArray transLine(int label, qint64 cents, qint64 count)
{
    return QByteArray::fromHex(QByteArray::number(label, 16).rightJustified(4, '0')) + bcd(cents, 5) + bcd(count, 4);
}

}  // namespace

// Decodes the same line in both transfer modes, then checks the sizes that follow from the mode
// and the fixed facts of the report.
TEST(Sharp600TransRecord, CodeAmountAndCountInBothModes)
{
    tEcrRptSharp600Trans trans;
    // The code is stored as a number, 0x1001 = 4097, and the 12345 cents with sign D become
    // -123.45.
    const ColumnValues row = {{"Label", 4097}, {"Amount", -123.45}, {"Quantity", 3}, {"Description", "Undefined"}, {"Function", 0}};
    // the text form: code "1001", amount "000012345D", count "0000003" and a sign that is no B or D
    ExpectGoldenRecords(trans, {{"text", "1001000012345D00000030", row, GoldenWay::DecodeOnly}});
    // Mode 2 is the binary form. The same digits now take half the room, and the count's sign
    // nibble C, like the 0 above, is neither B nor D, so it stays 3.
    trans.TransferMode = 2;
    ExpectGoldenRecords(trans, {{"binary", QByteArray::fromHex("1001000012345D0000003C"), row, GoldenWay::DecodeOnly}});
    EXPECT_EQ(trans.GetRecordSize(), 11);
    // Whole records in the 992 units of a block: 992 / 11 = 90 here, and 992 / 22 = 45 in text
    // form below.
    EXPECT_EQ(trans.RecordsPerBlock(), 90);
    trans.TransferMode = 0;
    EXPECT_EQ(trans.GetRecordSize(), 22);
    EXPECT_EQ(trans.RecordsPerBlock(), 45);
    EXPECT_EQ(trans.GetFileNumber(), 49);
    EXPECT_EQ(trans.GetReportJobCode(), "30");
    EXPECT_EQ(trans.GetReportOptions(), 73187u);
    EXPECT_EQ(trans.GetTableName(), "tEcrRptSharp600Trans.dat");
    EXPECT_EQ(tEcrRptSharp700Trans().GetTableName(), "tEcrRptSharp700Trans.dat");
    EXPECT_EQ(trans.KeyFields(), QStringList{"Label"}) << "the lines sum by code, the table's key";
}

// Polls the same three lines under different block splits, encodings and register roles, and
// expects the four grand-total rows ahead of them each time.
TEST_F(Sharp600ReportTest, TransactionsLinesFollowTheirGrandTotalRows)
{
    // The first text is longer than the 16 characters a description keeps, so "NET SALES OF THE"
    // is expected below. Code 0x3001 has no text on purpose and must come out as "Undefined".
    lookupTable("Function Text", "tEcrPrgSharp600FunctionText",
                {{{"FunctionNumber", 1}, {"Label", 0x3000}, {"Description", "NET SALES OF THE DAY"}},
                 {{"FunctionNumber", 2}, {"Label", 0x7001}, {"Description", "CASH"}}});
    // The middle line is zero in both amount and count, which makes it the one that the non-zero
    // case drops.
    const QList<QByteArray> lines = {transLine(0x3000, 12345, 3), transLine(0x3001, 0, 0), transLine(0x7001, -500, 1)};
    const QString cur = "CUR. GT 1|CUR. GT 2|CUR. GT 3|CUR. TRAIN GT|";
    const QString cons = "CONS. GT 1|CONS. GT 2|CONS. GT 3|CONS. TRAIN GT|";
    const QString named = "NET SALES OF THE|Undefined|CASH";
    struct Case {
        const char* name;
        QList<QByteArray> blocks;
        bool binary;
        std::optional<std::pair<bool, int>> srv;   // InLineSystem, RegisterIs
        bool skipZero;
        QString descriptions;
        QString functions;
    };
    // A second header or a split of the data must not restart the numbering, so the third line
    // stays number 3. With the zero line left out the numbers read 1 and 3, because a skipped
    // record still uses up its number. The grand totals are named CONS. only for a register of an
    // in-line system that is not the master.
    const Case cases[] = {
        {"text", {textHeader({}), textData(lines)}, false, std::nullopt, false, cur + named, "996 997 998 999 1 2 3"},
        {"binary", {binaryHeader({}), binaryData(lines)}, true, std::nullopt, false, cur + named, "996 997 998 999 1 2 3"},
        {"text, a header as block 2", {textHeader({}), textHeader({}), textData(lines)}, false, std::nullopt, false, cur + named,
         "996 997 998 999 1 2 3"},
        {"text, two data blocks", {textHeader({}), textData(lines.mid(0, 2), false), textData(lines.mid(2))}, false, std::nullopt,
         false, cur + named, "996 997 998 999 1 2 3"},
        {"a register of an in-line system", {textHeader({}), textData(lines)}, false, std::pair{true, 2}, false, cons + named,
         "996 997 998 999 1 2 3"},
        {"the in-line master", {binaryHeader({}), binaryData(lines)}, true, std::pair{true, 0}, false, cur + named,
         "996 997 998 999 1 2 3"},
        {"stand-alone, register 1", {textHeader({}), textData(lines)}, false, std::pair{false, 1}, false, cur + named,
         "996 997 998 999 1 2 3"},
        {"non-zero items", {textHeader({}), textData(lines)}, false, std::nullopt, true, cur + "NET SALES OF THE|CASH",
         "996 997 998 999 1 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both branches write the parameters, since the cases share one fixture and would
        // otherwise meet the row of the case before.
        if (c.srv)
            lookupTable("SRV Parameters", "tEcrPrgSharp600SrvParameters",
                        {{{"InLineSystem", c.srv->first}, {"RegisterIs", c.srv->second}}});
        else
            lookupTable("SRV Parameters", "tEcrPrgSharp600SrvParameters", {{{"InLineSystem", false}}});
        tEcrRptSharp600Trans trans;
        trans.SkipZeroRows = c.skipZero;
        QString why;
        // A failed poll ends the whole test here, so the cases after it do not run.
        ASSERT_TRUE(poll(trans, c.blocks, c.binary, &why)) << why.toStdString();
        platform::Table t(reportFolder(), trans.GetTableName());
        t.open();
        // The cases poll into a table of the same name; the filter keeps the rows of other polls
        // out of the comparison.
        t.setFilter(platform::Filter::eq("PollId", trans.PollId));
        t.setIndexName(QString());
        QStringList descriptions, functions;
        for (const QVariantList& r : ReadRows(t, {"Description", "Function"})) {
            descriptions << r[0].toString();
            functions << r[1].toString();
        }
        // in the order of the primary index: Labels 1 to 4, then the lines' codes
        EXPECT_EQ(descriptions.join('|'), c.descriptions);
        EXPECT_EQ(functions.join(' '), c.functions);
        const Rows totals = ReadRows(t, {"Label", "Amount", "Quantity"});
        // Checking Label 1 first proves the row is there; on a missing row the null check below
        // would pass as well.
        EXPECT_EQ(totals.value(0).value(0), 1);
        EXPECT_TRUE(totals.value(0).value(1).isNull()) << "the grand totals come with the save after the poll";
        // Row 4 is the first line after the four grand totals: 12345 cents stored as 123.45.
        EXPECT_EQ(totals.value(4), (QVariantList{0x3000, 123.45, 3.0}));
    }
}
