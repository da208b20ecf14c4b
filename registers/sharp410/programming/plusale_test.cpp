// Scheduled PLU sales put into the Sharp 410 PLU table before a send, against the last send
// and a clock the test sets.
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plusale.h"

#include "engine/testing/commtestbed.h"
#include "platform/testing/wallclockspan.h"

namespace plusaletest {

// The fixed "now" of both the module and the sales, so that DtModified can be compared with it
// exactly.
const QDateTime kNow(QDate(2026, 6, 10), QTime(12, 0));

// Begin and end count in hours from kNow, negative for the past. Nothing keeps the end after the
// begin, which two of the cases rely on.
struct Sale {
    int number;
    qint64 startHours, endHours;   // from now
    double price;
};

class PluSaleApplyTest : public PrgJobTestBed {
protected:
    void SetUp() override
    {
        PrgJobTestBed::SetUp();
        // The job is the PLU program's, since ApplyPluSales changes the PLU table; the table's
        // name and definitions are then taken from job.Prg.
        startJob(std::make_unique<tEcrPrgSharp410PLU>());
        module.SetWallClock(wallClock);
        pluTable = job.Prg->GetTableName();
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), job.Prg->GetFieldDefs(), job.Prg->GetIndexDefs(), pluTable));
    }

    // PLU 1 at 2.00, marked on sale at a stale 9.00, and `sales` of it.
    void prepare(const QList<Sale>& sales)
    {
        // The cases of one test share these tables, so the rows of the case before have to go
        // first.
        emptyTable(pluTable);
        // The stale 9.00 tells the outcomes apart: 9.00 left means the price was not touched, 0.00
        // that an ended sale cleared it, another price that a running sale set it. OnSale starts
        // as true, so a PLU in no running sale must have it taken away.
        appendRow(pluTable, {{"PLUCode", 1}, {"Price1", 2.0}, {"OnSale", true}, {"SalePrice", 9.0}, {"Changed", false}});
        tEcrPrgSharp410PluSale sale;
        const QString saleTable = sale.GetTableName();
        const QString items = sale.GetDetailTableName();
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetFieldDefs(), sale.GetIndexDefs(), saleTable));
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), items));
        emptyTable(saleTable);
        emptyTable(items);
        for (const Sale& s : sales) {
            // Hours become seconds: -24 gives 9 June, 12:00. The sale table keeps date and time in
            // separate columns, so each moment is split below.
            const QDateTime start = kNow.addSecs(s.startHours * 3600), end = kNow.addSecs(s.endHours * 3600);
            appendRow(saleTable, {{"SaleNumber", s.number}, {"StartDate", start.date()}, {"StartTime", start.time()},
                                  {"EndDate", end.date()}, {"EndTime", end.time()}});
            appendRow(items, {{"SaleNumber", s.number}, {"PluCode", 1}, {"Price", 2.0}, {"SalePrice", s.price}});
        }
    }

    void emptyTable(const QString& name)
    {
        platform::Table t(dataFolder(), name);
        t.open();
        t.emptyTable();
    }

    platform::FakeWallClock wallClock{kNow};
    QString pluTable;
};

} // namespace plusaletest

using namespace plusaletest;

TEST_F(PluSaleApplyTest, SalesAgainstTheLastSendAndEachOther)
{
    constexpr qint64 d = 24;
    // The last send is ten days before kNow, so a begin at -20 * d lies before it and one at -5 *
    // d after it. With equal prices, sale 1 began before the send and sale 2 after it; both ask
    // 1.50, so Changed staying false shows that sale 1 kept the PLU.
    const struct {
        const char* what;
        bool neverSent;
        QList<Sale> sales;
        bool onSale;
        double salePrice;
        bool changed;
    } cases[] = {
        {"ending before its begin, not yet past its end", false, {{1, 2, 1, 1.0}}, false, 9.0, false},
        {"ending before its begin, now past its end", false, {{1, -1, -2, 1.0}}, false, 0.0, true},
        {"begun and ended between two sends", false, {{1, -5 * d, -1 * d, 1.0}}, false, 0.0, true},
        {"ended before the last send", false, {{1, -30 * d, -20 * d, 1.0}}, false, 9.0, false},
        {"begun before the last send, still running", false, {{1, -20 * d, 5 * d, 1.0}}, true, 1.0, false},
        {"begun since the last send", false, {{1, -1 * d, d, 1.0}}, true, 1.0, true},
        {"two running, the lower price second", false, {{1, -d, d, 2.0}, {2, -d, d, 1.5}}, true, 1.5, true},
        {"two running, the lower price first", false, {{1, -d, d, 1.5}, {2, -d, d, 2.0}}, true, 1.5, true},
        {"equal prices: the lower sale number keeps it", false, {{1, -20 * d, d, 1.5}, {2, -d, d, 1.5}}, true, 1.5, false},
        {"ended since the last send and in a running sale", false, {{1, -5 * d, -d, 1.0}, {2, -20 * d, d, 1.25}}, true, 1.25, true},
        {"never sent: a running sale marks its PLU", true, {{1, -20 * d, d, 1.0}}, true, 1.0, true},
        {"never sent: any ended sale counts as ended since", true, {{1, -30 * d, -20 * d, 1.0}}, false, 0.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.sales);
        // The never-sent date lies before each begin and end in the cases, so whatever has passed
        // counts as passed since the last send.
        commMachine->SetLastSent("PLU", c.neverSent ? QDateTime(QDate(1899, 12, 30), QTime(0, 0)) : kNow.addDays(-10));
        // The table has to be named before the call, which is given just the program's name.
        module.SetTableToUse(pluTable);
        module.ApplyPluSales("PLU");
        // Opened after the call, so the checks read what the module stored.
        platform::Table plu(dataFolder(), pluTable);
        plu.open();
        ASSERT_TRUE(plu.first());
        EXPECT_EQ(plu.value("OnSale").toBool(), c.onSale);
        EXPECT_DOUBLE_EQ(plu.value("SalePrice").toDouble(), c.salePrice);
        EXPECT_EQ(plu.value("Changed").toBool(), c.changed);
        // The row was appended without DtModified, so an unchanged PLU must still have it empty.
        EXPECT_EQ(plu.value("DtModified").toDateTime(), c.changed ? kNow : QDateTime());
    }
}

TEST_F(PluSaleApplyTest, AMachineWithoutAPluSaleRowGetsOneUnderItsProgramId)
{
    prepare({{1, -24, 24, 1.0}});
    {
        // The inner block ends this table object's life before the module works with the machine's
        // programs.
        platform::Table prgs(dataFolder(), "MachinePrgs");
        prgs.open();
        ASSERT_TRUE(prgs.locate({"MachineId", "PrgName"}, {"REG1", "PLU Sale"}));
        prgs.remove();
    }
    module.SetTableToUse(pluTable);
    module.ApplyPluSales("PLU");
    // prepare stored the sale under program id 11, so the row made anew has to get that same id
    // for the sale to be found. The sale runs from a day before now to a day after.
    EXPECT_EQ(tMachineContext("REG1", -1, -1, -1, false).PrgId("PLU Sale"), "11");
    platform::Table plu(dataFolder(), pluTable);
    plu.open();
    ASSERT_TRUE(plu.first());
    EXPECT_TRUE(plu.value("OnSale").toBool());
}

TEST_F(PluSaleApplyTest, TheSaleTablesAreTheSaleClassesOfTheMachine)
{
    tEcrPrgSharp410PluSale sale;
    EXPECT_EQ(sale.GetTableName(), "11.tEcrPrgSharp410PluSale.dat");
    EXPECT_EQ(sale.GetDetailTableName(), "11.tEcrPrgSharp410PluSaleItems.dat");
    EXPECT_EQ(sale.GetCapabilities(), 52);
    EXPECT_FALSE(sale.DefaultsPerRecord());
    EXPECT_EQ(sale.GetPrgNumber(), 16);
    // The 420 class inherits the method that builds the name, yet must not share the 410 items
    // table.
    EXPECT_EQ(tEcrPrgSharp420PluSale().GetDetailTableName(), "11.tEcrPrgSharp420PluSaleItems.dat");

    // the one new row of a screen, which numbered it
    FieldDefs defs = sale.GetFieldDefs();
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), defs, sale.GetIndexDefs(), sale.GetTableName()));
    platform::Table t(dataFolder(), sale.GetTableName());
    t.open();
    t.append();
    // The number has to be in the row before the defaults are filled in, because the description
    // is built from it: 4 gives "Sale 4".
    t.setValue("SaleNumber", 4);
    // FillDefaults reads the real clock, not the fake one of the fixture, so the span brackets the
    // call and the row's begin must lie inside it.
    platform::testing::WallClockSpan span;
    sale.InsertDefaults(t);
    span.end();
    t.post();
    EXPECT_EQ(t.value("Description").toString(), "Sale 4");
    EXPECT_EQ(t.value("EndDate").toDate(), t.value("StartDate").toDate().addDays(1));
    EXPECT_EQ(t.value("StartTime").toTime(), t.value("EndTime").toTime());
    EXPECT_TRUE(span.holds(t.value("StartDate").toDate(), t.value("StartTime").toTime())) << span.text().toStdString();
}
