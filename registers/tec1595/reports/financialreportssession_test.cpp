// The financial, cashier, salesperson, media, credit card, hourly and check track reports of
// a TEC 1595 polled from the simulated register over TCP/IP as a user asks for them on the
// communications selection, read and then reset, after saving the files that name their
// lines; then two polls consolidated and printed.
#include "engine/ecrrpt.h"
#include "engine/pollcontext.h"
#include "engine/testing/recordgolden.h"
#include "protocols/tec/testing/tectestmodel.h"
#include "registers/tec/tecfamily.h"
#include "registers/tec1595/reports/financialreports.h"
#include "registers/tec1595/reports/hourlyreports.h"
#include "registers/tec1595/reports/mediareports.h"
#include "registers/tec1595/tec1595family.h"
#include "shell/polls/pollstestbed.h"
#include "shell/report/templatecatalog.h"
#include "shell/setup/testing/machineentry.h"
#include "tools/simulator/fixture.h"
#include "tools/simulator/tecdialect.h"

void RegisterTec1595Templates(TemplateCatalog& catalog);

namespace tec1595finsession {

const QVariant kBlank;   // an empty text is stored as no value

class Tec1595FinancialReportsSession : public TillLineTest {
protected:
    void SetUp() override
    {
        TillLineTest::SetUp();
        RegisterTecFamily();
        RegisterTec1595Family();
        sim::Fixture fixture;
        for (const char* file : {"tec1595-store.txt", "tec1595-texts.txt", "tec1595-reports.txt"})
            fixture.add(sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/") + QLatin1String(file)));
        serve(std::make_unique<sim::TecDialect>(), std::move(fixture));
        EnterDirectMachine(dialogs, {"TILL 5", "T5", 5, kTecMfg, 0, 1, "Till Line"});
        SetTecTcpMachine(dataFolder(), "TILL 5", simulator->listenTcp(0), 1);
    }

    void save(const QString& file) { runJob("TILL 5", "Save Programs From Register", file, {}, {}); }
    void poll(const QString& report, int mode = 0)
    {
        runJob("TILL 5", "Poll Reports From Register", report, {}, [mode](tEcrRpt& rpt) { rpt.SetOption(ReportOption::Mode, mode); });
    }

    Rows polls()
    {
        platform::Table all(reportFolder(), "AllPolls");
        return all.exists() ? ReadRows(all, {"ReportName", "EcrRptClass", "PollType", "ZCounter", "Data2"}) : Rows();
    }

    Rows rows(const tEcrRpt& rpt, const QStringList& columns)
    {
        platform::Table t(reportFolder(), rpt.GetTableName());
        return t.exists() ? ReadRows(t, columns) : Rows();
    }

    // The read and the reset of `rpt` consolidated and printed through the shipped "Cons"
    // template, as the text of a PDF; its header says what it sums.
    QString consolidatedPrint(tEcrRpt& rpt, const QString& columns, bool zeroSkip = false)
    {
        const auto [ids, sum] = pollstest::consolidateAll(reportFolder(), rpt, "TILL 5");
        EXPECT_EQ(ids.size(), 2);
        const QString printed =
            pollstest::printThroughShippedTemplates(rpt, PollContext{sum, zeroSkip, -1, ids.last()}, RegisterTec1595Templates);
        EXPECT_EQ(pollstest::consolidatedHeaderFaults(printed, QStringLiteral("5"), 2, columns), QStringList())
            << printed.toStdString();
        return printed;
    }
};

}  // namespace tec1595finsession

using namespace tec1595finsession;

// Every report read and then reset; the reset found the same totals (the register clears
// them after it). Each poll is an X or Z poll of the stand-alone register with no Z counter.
TEST_F(Tec1595FinancialReportsSession, EveryReportIsReadAndResetWithItsNames)
{
    for (const char* file : {"Financial Report Item", "Salesperson", "Credit Card Name", "Check Track"})
        save(file);
    const char* const reports[] = {"Financial", "Cashier",     "Salesperson", "Media Sales/CID", "Media Sales/CID Total",
                                   "Credit Card Sales", "Hourly", "Check Track"};
    for (const char* report : reports) {
        poll(report);
        poll(report, 1);
    }
    const QString alone = QStringLiteral("Stand Alone (TM1)");
    const Rows got = polls();
    ASSERT_EQ(got.size(), 16) << historyLogs().toStdString();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(got[i][0], QString::fromLatin1(reports[i / 2]));
        EXPECT_EQ(got[i].mid(2), (QVariantList{i % 2 ? "Z" : "X", 0, alone}));
    }

    const Rows financial = rows(tEcrRptTEC1595Financial(), {"Number", "Description", "Amount", "Quantity"});
    ASSERT_EQ(financial.size(), 2 * 6);
    EXPECT_EQ(financial.mid(0, 6), (Rows{{1.0, "~G~T        ", 12345.67, kBlank},
                                         {2.0, "NET TOTAL   ", 10000.0, kBlank},
                                         {3.0, "GROSS SALES ", 12.5, 5.0},
                                         {4.0, "%1 (%+)     ", 0.0, 0.0},
                                         {5.0, "%2 (%+)     ", 0.0, 8.0},
                                         {6.0, "~N~S        ", 11.0, 4.0}}));
    EXPECT_EQ(financial.mid(6), financial.mid(0, 6)) << "the reset read the same totals";

    const Rows cashiers = rows(tEcrRptTEC1595Cashier(), {"CashierId", "Number", "CashierName", "Description", "Amount", "Quantity"});
    ASSERT_EQ(cashiers.size(), 2 * 178);
    EXPECT_EQ(cashiers[0], (QVariantList{7, 3.0, "ANNA  SMITH ", "GROSS SALES ", 12.5, 5.0}));
    EXPECT_EQ(cashiers[1], (QVariantList{7, 4.0, "ANNA  SMITH ", "%1 (%+)     ", 0.75, 3.0}));
    EXPECT_EQ(cashiers[8].mid(1, 1), (QVariantList{11.0}));
    EXPECT_EQ(cashiers[8][5], 1500.0);
    EXPECT_EQ(cashiers[9][5], 15.0);
    EXPECT_EQ(cashiers[16][5], 2.0) << "line 19 of a cashier in hundredths";
    EXPECT_EQ(cashiers[89], (QVariantList{12, 3.0, "BOB   JONES ", "GROSS SALES ", 3.0, 1.0}));

    EXPECT_EQ(rows(tEcrRptTEC1595SalesPerson(), {"SalesPId", "Number", "SalesPName", "Description", "Amount", "Quantity"}).mid(0, 5),
              (Rows{{1, 3.0, "ANNA        ", "GS", 20.0, 2.0},
                    {1, 4.0, "ANNA        ", "RTN", -5.0, -1.0},
                    {1, 5.0, "ANNA        ", "NS WITHOUT TAX", 15.0, 2.0},
                    {1, 6.0, "ANNA        ", "NS WITH TAX", 16.25, 2.0},
                    {3, 3.0, "BOB         ", "GS", 9.99, 1.0}}));

    const Rows media = rows(tEcrRptTEC1595MediaSales(), {"Number", "Description", "Amount", "Quantity"});
    ASSERT_EQ(media.size(), 2 * 30);
    EXPECT_EQ(media[0], (QVariantList{1.0, "MEDIA TL", 45.0, 3.0}));
    EXPECT_EQ(media[27], (QVariantList{28.0, "CUR5", 0.0, -123.0}));
    EXPECT_EQ(media[28], (QVariantList{29.0, "REG NO", 0.0, 1243.0}));
    EXPECT_EQ(rows(tEcrRptTEC1595AllMedia(), {"Number", "Description", "Amount", "Quantity"}).mid(0, 2),
              (Rows{{1.0, "MEDIA TL", 45.0, 3.0}, {2.0, "CASH ID", 25.0, 2.0}}));

    EXPECT_EQ(rows(tEcrRptTEC1595CreditCard(), {"CCId", "CCName", "Amount", "Quantity"}).mid(0, 3),
              (Rows{{1, "VISA        ", 50.0, 2.0}, {2, "MASTERCARD  ", 25.0, 1.0}, {3, "AMEX        ", 10.0, 1.0}}))
        << "in card order, named from the saved card names";

    EXPECT_EQ(rows(tEcrRptTEC1595Hourly(), {"Number", "Description", "Amount", "Quantity", "CustCount"}).mid(0, 2),
              (Rows{{2.0, "14:00", 250.0, 12.0, 7}, {4.0, "15:30", 40.0, 5.0, 3}}));
    EXPECT_EQ(rows(tEcrRptTEC1595CheckTrack(), {"CheckTrackId", "Description", "Amount"}).mid(0, 3),
              (Rows{{1.0, "TABLE 1         ", 0.0}, {42.0, "BAR TAB         ", -12.5}, {77.0, "Undefined", 5.0}}));
}

// Two polls of a report consolidated: each line's totals summed, the header naming the dates,
// the machine and the two polls, never a Z counter; Zero Skip leaves out the check at 0.00
// (its table has no quantity).
TEST_F(Tec1595FinancialReportsSession, ReadAndResetConsolidatedAndPrinted)
{
    for (const char* file : {"Financial Report Item", "Check Track"})
        save(file);
    for (const char* report : {"Financial", "Hourly", "Check Track"}) {
        poll(report);
        poll(report, 1);
    }
    tEcrRptTEC1595Financial financial;
    const QString money = consolidatedPrint(financial, QStringLiteral("Line Description Amount Quantity"));
    EXPECT_TRUE(pollstest::lineOf(money, "GROSS SALES").contains("$25.00")) << money.toStdString();
    EXPECT_TRUE(pollstest::lineOf(money, "GROSS SALES").contains("10")) << money.toStdString();
    // the register's double-width marks ("~G~T") are its printer's, not the shop's words
    EXPECT_TRUE(pollstest::lineOf(money, "$24,691.34").startsWith("1 GT ")) << money.toStdString();
    EXPECT_TRUE(pollstest::lineOf(money, "$22.00").startsWith("6 NS ")) << money.toStdString();
    EXPECT_FALSE(money.contains('~')) << money.toStdString();

    tEcrRptTEC1595Hourly hourly;
    const QString hours = consolidatedPrint(hourly, QStringLiteral("Line Time Amount Quantity Customers"));
    const QString two = pollstest::lineOf(hours, "14:00");
    EXPECT_TRUE(two.contains("$500.00") && two.contains("24") && two.contains("14")) << hours.toStdString();

    tEcrRptTEC1595CheckTrack checks;
    const QString tabs = consolidatedPrint(checks, QStringLiteral("Check Track Name Amount"), true);
    EXPECT_TRUE(pollstest::lineOf(tabs, "BAR TAB").contains("($25.00)")) << tabs.toStdString();
    EXPECT_TRUE(pollstest::lineOf(tabs, "TABLE 1").isEmpty()) << "the check at 0.00 is skipped";
}
