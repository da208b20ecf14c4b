// The financial, cashier, salesperson, media, credit card, hourly and check track reports
// decoded from records worked by hand from the register's layouts, on a machine without
// programming tables (so without looked-up names). An empty text is stored as no value.
#include "registers/tec1595/reports/financialreports.h"
#include "registers/tec1595/reports/hourlyreports.h"
#include "registers/tec1595/reports/mediareports.h"

#include "registers/tec1595/testing/tec1595reportbed.h"
#include "engine/pollcontext.h"
#include "registers/tec1595/screens/tec1595screens.h"
#include "shell/report/pollreportwindows.h"
#include "shell/report/tfrmbasegraph.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>

namespace tec1595finreports {

QByteArray rec16(const char* hex) { return QByteArray::fromHex(hex); }

// `count` sales lines of 0.00 (0).
QList<QByteArray> emptyLines(int count)
{
    return QList<QByteArray>(count, rec16("31000000" "00" "00000000000C" "000000000C"));
}

// A cashier's 92 records: its two name records, lines 3 to 91 (line 19 with a count of 250)
// and the closing line.
QList<QByteArray> cashierRecords(const char* code, const char* name1, const char* name2)
{
    QList<QByteArray> records{rec16(QByteArray("35000000") + code + name1 + "0000000000"),
                              rec16(QByteArray("35000000") + code + name2 + "0000000000")};
    for (int line = 3; line <= 92; ++line)
        records << (line == 19 ? rec16("31000000" "00" "00000000100C" "000000250C") : emptyLines(1).first());
    return records;
}

// `records` in replies of 29, the last marked "E".
QList<QByteArray> replies(const QList<QByteArray>& records)
{
    QList<QByteArray> blocks;
    for (qsizetype at = 0; at < records.size(); at += 29)
        blocks << TecReportReply(records.mid(at, 29), at + 29 >= records.size() ? 'E' : 'M');
    return blocks;
}

const QVariant kEmpty;

class Tec1595FinancialReportsTest : public Tec1595ReportBed {};

}  // namespace tec1595finreports

using namespace tec1595finreports;

// Line 12 keeps its count in hundredths, line 11 as read; a long amount line has 17 digits
// and no count; a count line counts as read.
TEST_F(Tec1595FinancialReportsTest, FinancialLines)
{
    QList<QByteArray> records{rec16("3200000000" "00000000000001234C" "0000"),
                              rec16("36000000" "00" "000000000120" "0000000000"),
                              rec16("31000000" "00" "00000001250C" "000000500C")};
    records << emptyLines(7);
    records << rec16("31000000" "00" "00000000000C" "000001500C") << rec16("31000000" "00" "00000000000C" "000001500C");
    records << rec16("35000000" "00" "00000009999C" "000000001C");
    tEcrRptTEC1595Financial financial;
    read(financial, {TecReportReply(records)});
    const Rows got = rows(financial, {"Number", "Description", "Amount", "Quantity"});
    ASSERT_EQ(got.size(), 13);
    EXPECT_EQ(got[0], (QVariantList{1.0, kEmpty, 12.34, kEmpty})) << "no count";
    EXPECT_EQ(got[1], (QVariantList{2.0, kEmpty, 0.0, 120.0}));
    EXPECT_EQ(got[2], (QVariantList{3.0, kEmpty, 12.5, 5.0})) << "line 3 in hundredths";
    EXPECT_EQ(got[10], (QVariantList{11.0, kEmpty, 0.0, 1500.0}));
    EXPECT_EQ(got[11], (QVariantList{12.0, kEmpty, 0.0, 15.0}));
    EXPECT_EQ(got[12], (QVariantList{13.0, kEmpty, kEmpty, kEmpty})) << "a record of another type keeps its line only";

    // "Consolidate Report Only": the two answers that open the reading are passed over and the
    // first line of the data is line 1
    tEcrRptTEC1595Financial gathered;
    gathered.SetOption(ReportOption::ConsolidateType, 2);
    read(gathered, {TecReportReply({}, 'O'), TecReportReply({}, 'O'), TecReportReply(records.mid(0, 3))});
    const Rows lines = rows(gathered, {"PollId", "Number"});
    ASSERT_EQ(lines.size(), 13 + 3);
    EXPECT_EQ(lines[13][1], 1.0);
    EXPECT_EQ(lines[15][1], 3.0);
}

// Two cashiers in 184 records: 178 rows, 89 each, lines 3 to 91 with the cashier's number and
// twelve-character name; line 19 of a cashier in hundredths.
TEST_F(Tec1595FinancialReportsTest, CashierLinesCarryTheirCashier)
{
    const QList<QByteArray> records =
        cashierRecords("07", "414E4E412020", "534D49544820") + cashierRecords("12", "424F42202020", "4A4F4E455320");
    tEcrRptTEC1595Cashier cashier;
    read(cashier, replies(records));
    const Rows got = rows(cashier, {"CashierId", "Number", "CashierName", "Amount", "Quantity"});
    ASSERT_EQ(got.size(), 178);
    EXPECT_EQ(got[0], (QVariantList{7, 3.0, "ANNA  SMITH ", 0.0, 0.0}));
    EXPECT_EQ(got[16], (QVariantList{7, 19.0, "ANNA  SMITH ", 1.0, 2.5}));
    EXPECT_EQ(got[88], (QVariantList{7, 91.0, "ANNA  SMITH ", 0.0, 0.0}));
    EXPECT_EQ(got[89], (QVariantList{12, 3.0, "BOB   JONES ", 0.0, 0.0}));
    EXPECT_EQ(got[177], (QVariantList{12, 91.0, "BOB   JONES ", 0.0, 0.0}));

    // Financial line 19 keeps its count as read
    tEcrRptTEC1595Financial financial;
    read(financial, {TecReportReply(cashierRecords("07", "414E4E412020", "534D49544820").mid(0, 19))});
    EXPECT_EQ(rows(financial, {"Quantity"})[18][0], 250.0);

    // a reading whose first record names no cashier stores no line of an unknown cashier, and a
    // name record past line 2 changes nothing stored
    tEcrRptTEC1595Cashier again;
    QList<QByteArray> strays = emptyLines(3);
    QList<QByteArray> named = cashierRecords("05", "5A4F45202020", "202020202020").mid(0, 4);
    named << rec16("35000000" "09" "585858585858" "0000000000") << emptyLines(1);
    read(again, {TecReportReply(strays), TecReportReply(named)});
    const Rows later = rows(again, {"PollId", "CashierId", "Number", "CashierName"});
    ASSERT_EQ(later.size(), 178 + 3);
    EXPECT_EQ(later[178].mid(1), (QVariantList{5, 3.0, "ZOE         "}));
    EXPECT_EQ(later[180].mid(1), (QVariantList{5, 6.0, "ZOE         "})) << "line 5, the stray name record, is not stored";
}

// A heading is line 3, its lines 4, 5 and 6; a count line is not stored but takes its line.
TEST_F(Tec1595FinancialReportsTest, SalespersonHeadingsAndLines)
{
    tEcrRptTEC1595SalesPerson sales;
    read(sales, {TecReportReply({rec16("33000000" "04" "00000002000C" "000000200C"),
                                 rec16("31000000" "63" "00000000500D" "000000100D"),
                                 rec16("31000000" "84" "00000001500C" "000000200C"),
                                 rec16("31000000" "86" "00000001625C" "000000200C"),
                                 rec16("36000000" "00" "000000000002" "0000000000"),
                                 rec16("31000000" "12" "00000000100C" "000000100C"),
                                 rec16("33000000" "02" "00000000999C" "000000100C")})});
    EXPECT_EQ(rows(sales, {"SalesPId", "Number", "SalesPName", "Description", "Amount", "Quantity"}),
              (Rows{{2, 3.0, "SP 2", "GS", 9.99, 1.0},
                    {4, 3.0, "SP 4", "GS", 20.0, 2.0},
                    {4, 4.0, "SP 4", "RTN", -5.0, -1.0},
                    {4, 5.0, "SP 4", "NS WITHOUT TAX", 15.0, 2.0},
                    {4, 6.0, "SP 4", "NS WITH TAX", 16.25, 2.0},
                    {4, 8.0, "SP 4", kEmpty, 1.0, 1.0}}));
    EXPECT_EQ(sales.GetRequestCode(0), 'X');
    EXPECT_EQ(sales.GetRequestCode(2), 'Z');
    EXPECT_THROW(sales.GetRequestCode(1), tec::TecRangeError) << "no period-to-date reading";
    EXPECT_THROW(sales.GetRequestCode(3), tec::TecRangeError);
}

// Line 28 reads its count signed, line 29 (a register number) unsigned; a count line is an
// ordinary line of Media Sales/CID and no row of its total.
TEST_F(Tec1595FinancialReportsTest, MediaLines)
{
    QList<QByteArray> records{rec16("31000000" "00" "00000004500C" "000000003C"),
                              rec16("36000000" "00" "00000000000C" "000000002C")};
    records << emptyLines(25);
    records << rec16("31000000" "00" "00000000000C" "000000123D") << rec16("31000000" "00" "00000000000C" "000000123D")
            << rec16("31000000" "00" "00000000000C" "0000000001") << rec16("31000000" "00" "00000000100C" "000000001C");
    tEcrRptTEC1595MediaSales media;
    read(media, replies(records));
    const Rows got = rows(media, {"Number", "Description", "Amount", "Quantity"});
    ASSERT_EQ(got.size(), 31);
    EXPECT_EQ(got[0], (QVariantList{1.0, "MEDIA TL", 45.0, 3.0}));
    EXPECT_EQ(got[1], (QVariantList{2.0, "CASH TL", 0.0, 2.0})) << "a count line is a row";
    EXPECT_EQ(got[21], (QVariantList{22.0, "FOOD STAMP CHANG", 0.0, 0.0})) << "the line's name within the 16 the table keeps";
    EXPECT_EQ(got[27], (QVariantList{28.0, "CUR5", 0.0, -123.0}));
    EXPECT_EQ(got[28], (QVariantList{29.0, "REG NO", 0.0, 1243.0}));
    EXPECT_EQ(got[29], (QVariantList{30.0, "REG NO", 0.0, 1.0}));
    EXPECT_EQ(got[30], (QVariantList{31.0, kEmpty, 1.0, 1.0}));

    tEcrRptTEC1595AllMedia all;
    read(all, {TecReportReply({rec16("31000000" "00" "00000004500C" "000000003C"),
                               rec16("31000000" "00" "00000002500C" "000000002C"),
                               rec16("36000000" "00" "000000000005" "0000000000"),
                               rec16("31000000" "00" "00000000100D" "000000001D")})});
    EXPECT_EQ(rows(all, {"Number", "Description", "Amount", "Quantity"}),
              (Rows{{1.0, "MEDIA TL", 45.0, 3.0}, {2.0, "CASH ID", 25.0, 2.0}, {4.0, kEmpty, -1.0, -1.0}}));
}

// Card lines only: cards 3, 1 and 2 stored in card order; a count line and two total lines
// (other types, which would collide on the report's key) do not fail the poll.
TEST_F(Tec1595FinancialReportsTest, CreditCardLines)
{
    tEcrRptTEC1595CreditCard cards;
    read(cards, {TecReportReply({rec16("33000000" "03" "00000001000C" "000000001C"),
                                 rec16("31000000" "00" "00000008500C" "000000004C"),
                                 rec16("33000000" "01" "00000005000C" "000000002C"),
                                 rec16("36000000" "00" "000000000004" "0000000000"),
                                 rec16("33000000" "02" "00000002500D" "000000001D"),
                                 rec16("31000000" "00" "00000008500C" "000000004C")})});
    EXPECT_EQ(rows(cards, {"CCId", "CCName", "Amount", "Quantity"}),
              (Rows{{1, kEmpty, 50.0, 2.0}, {2, kEmpty, -25.0, -1.0}, {3, kEmpty, 10.0, 1.0}}));
    EXPECT_EQ(cards.GetGraphFields(), (QStringList{"CCName", "Amount"}));
}

// The graph of the cards: "Credit Card Sales Information", a bar for each card in card order
// whatever order the register sent them in, the amounts in money in the legend.
TEST_F(Tec1595FinancialReportsTest, TheCreditCardGraphShowsTheCardsInCardOrder)
{
    tEcrRptTEC1595CreditCard cards;
    read(cards, {TecReportReply({rec16("33000000" "03" "00000001000C" "000000001C"),
                                 rec16("33000000" "01" "00000005000C" "000000002C"),
                                 rec16("33000000" "02" "00000002500D" "000000001D")})});
    RegisterTec1595Screens();
    const std::unique_ptr<TfrmBaseGraph> graph(PollReportWindows::makeGraph(cards, PollContext{cards.PollId}));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->windowTitle(), "Credit Card Sales Information");
    EXPECT_EQ(graph->chart()->title(), "Credit Card Sales");
    QStringList legend;
    for (QLegendMarker* m : graph->chart()->legend()->markers())
        legend << m->label();
    EXPECT_EQ(legend, (QStringList{"  $50", "  -$25", "  $10"})) << "cards 1, 2, 3 (no names saved)";
}

// A time slot and its customers make one row numbered by the customers' record; a slot
// without customers is stored as it is; a count line changes nothing; a customer count
// before any slot of its reading completes nothing.
TEST_F(Tec1595FinancialReportsTest, HourlySlotsAndTheirCustomers)
{
    tEcrRptTEC1595Hourly hourly;
    read(hourly, {TecReportReply({rec16("33000014" "00" "00000025000C" "000001200C"),
                                  rec16("31000000" "00" "00000000000C" "000000007C"),
                                  rec16("36000000" "00" "000000000009" "0000000000"),
                                  rec16("33000009" "05" "00000000450C" "000000100C")})});
    const QStringList columns{"PollId", "Number", "Description", "Amount", "Quantity", "CustCount"};
    Rows got = rows(hourly, columns);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].mid(1), (QVariantList{2.0, "14:00", 250.0, 12.0, 7}));
    EXPECT_EQ(got[1].mid(1), (QVariantList{4.0, "09:05", 4.5, 1.0, kEmpty}));

    tEcrRptTEC1595Hourly next;
    read(next, {TecReportReply({rec16("31000000" "00" "00000000000C" "000000003C"),
                                rec16("33000010" "30" "00000000100C" "000000100C"),
                                rec16("31000000" "00" "00000000000C" "000000002C")})});
    got = rows(next, columns);
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].mid(1), (QVariantList{2.0, "14:00", 250.0, 12.0, 7})) << "the earlier poll is as it was";
    EXPECT_EQ(got[2].mid(1), (QVariantList{3.0, "10:30", 1.0, 1.0, 2}));
}

// A check named "Undefined" when the machine's check track file lacks it; its amount from the
// line after; Zero Skip looks at the amount alone.
TEST_F(Tec1595FinancialReportsTest, CheckTracksAndTheirAmounts)
{
    tEcrRptTEC1595CheckTrack checks;
    read(checks, {TecReportReply({rec16("31000000" "00" "00000000999C" "0000000000"),
                                  rec16("34000000" "00" "000000000000" "0000000042"),
                                  rec16("31000000" "00" "00000001250D" "0000000000"),
                                  rec16("36000000" "00" "000000000002" "0000000000"),
                                  rec16("34000000" "00" "000000000000" "1234567890")})});
    EXPECT_EQ(rows(checks, {"CheckTrackId", "Description", "Amount"}),
              (Rows{{42.0, "Undefined", -12.5}, {1234567890.0, "Undefined", kEmpty}}));
    EXPECT_EQ(checks.GetZeroSkipFields(), QStringList{"Amount"});
}

// A block whose head gives another length than it holds fails the reading with its reason; the
// reading stores nothing (not even the slot its first block completed) and the poll before it
// stays as it was.
TEST_F(Tec1595FinancialReportsTest, AnInconsistentBlockFailsTheReadingAndKeepsTheEarlierPoll)
{
    const QList<QByteArray> slot{rec16("33000014" "00" "00000025000C" "000001200C"),
                                 rec16("31000000" "00" "00000000000C" "000000007C")};
    tEcrRptTEC1595Hourly hourly;
    read(hourly, {TecReportReply(slot)});
    QByteArray cut = TecReportReply(slot, 'E');
    cut.chop(5);
    tEcrRptTEC1595Hourly failing;
    try {
        read(failing, {TecReportReply(slot, 'M'), cut});
        ADD_FAILURE() << "the reading went through";
    } catch (const std::exception& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("A report block says"));
    }
    EXPECT_EQ(rows(hourly, {"Number", "Description", "CustCount"}), (Rows{{2.0, "14:00", 7}}));
    platform::Table all(reportFolder(), "AllPolls");
    EXPECT_EQ(ReadRows(all, {"ReportName"}), (Rows{{"Hourly"}}));
}

// Every report offered by the model under its name, with its letters, options and template.
TEST_F(Tec1595FinancialReportsTest, ReportsAreOfferedByTheModel)
{
    const Tec1595OfferedReport reports[] = {
        {"Cashier", "tEcrRptTEC1595Cashier", 'D', 1215491, "TEC1595Cashier.rtm"},
        {"Check Track", "tEcrRptTEC1595CheckTrack", 'W', 11265, "TEC1595CheckTrack.rtm"},
        {"Credit Card Sales", "tEcrRptTEC1595CreditCard", 'F', 953347, "TEC1595CreditCard.rtm"},
        {"Financial", "tEcrRptTEC1595Financial", 'A', 953347, "TEC1595Financial.rtm"},
        {"Hourly", "tEcrRptTEC1595Hourly", 'C', 953345, "TEC1595Hourly.rtm"},
        {"Media Sales/CID", "tEcrRptTEC1595MediaSales", 'B', 951297, "TEC1595MediaSales.rtm"},
        {"Media Sales/CID Total", "tEcrRptTEC1595AllMedia", 'G', 951297, "TEC1595AllMedia.rtm"},
        {"Salesperson", "tEcrRptTEC1595SalesPerson", 'E', 953345, "TEC1595Salesperson.rtm"},
    };
    ExpectOfferedByTheModel(reports);
}
