/*
 * Drives the PLU-sale screen on real tables and checks what ends up stored, not only what the
 * screen shows. The first fixture creates a sales and an items table in a temporary folder, fills
 * them before the screen opens and reads the columns back afterwards. The second one goes further
 * along the path: a sale entered on the screen is applied to a PLU table by the preparation step
 * of a send. Table names have to be set before a screen is shown, because showing it opens the
 * tables.
 */
#include "shell/maint/testing/testscreens.h"

#include "engine/testing/commtestbed.h"
#include "engine/testing/testsaleplu.h"
#include "platform/testing/userinput.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/kit/testing/modalboxes.h"
#include "shell/kit/testing/tablefixture.h"
#include "shell/maint/testing/maintsandbox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using maint::testing::MaintSandbox;
using maint::testing::TfrmTestPluSale;

namespace {

// Each test starts with empty Sales and SaleItems tables, adds its sales with addSale and then
// opens the screen with showScreen, so the screen sees them when it looks up the last number.
class PluSaleScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fields and indexes come from the test model's own definitions, so the screen finds the
        // keys it relies on, such as the unique sale number.
        const tEcrPrgTestPluSale sale;
        fx.create("Sales", sale.GetFieldDefs(), sale.GetIndexDefs());
        fx.create("SaleItems", sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs());
    }
    // Stores a sale named after its number, with one item at 1.5 for each code; an empty list
    // gives a sale without items.
    void addSale(int number, const QStringList& codes)
    {
        fx.fill("Sales", {"SaleNumber", "Description"}, {{number, QString("SALE %1").arg(number)}});
        QList<QVariantList> items;
        for (const QString& code : codes)
            items << QVariantList{number, code, 1.5};
        fx.fill("SaleItems", {"SaleNumber", "PLUCode", "SalePrice"}, items);
    }
    std::unique_ptr<TfrmTestPluSale> showScreen()
    {
        // The names are set between construction and show(), since openItems returns at once for a
        // table without a name.
        auto screen = std::make_unique<TfrmTestPluSale>(nullptr, nullptr);
        screen->tblToUse.setTableName("Sales");
        screen->tblPluSaleItems.setTableName("SaleItems");
        screen->show();
        return screen;
    }
    // Sale number of each item, by PLU code.
    QMap<QString, int> itemSales()
    {
        // One entry per code: the same code in two sales would show only the later one, so the
        // tests give each item its own code.
        QMap<QString, int> sales;
        const QVariantList codes = fx.column("SaleItems", "PLUCode");
        const QVariantList numbers = fx.column("SaleItems", "SaleNumber");
        for (int i = 0; i < codes.size(); ++i)
            sales[codes[i].toString()] = numbers[i].toInt();
        return sales;
    }

    kit::testing::TableFixture fx;
    // Needs fx.folder(), so it has to stay declared after fx; members are built in the order they
    // are declared.
    MaintSandbox box{fx.folder()};
};

TEST_F(PluSaleScreenTest, ANewSaleTakesTheNextNumberAndIsStoredAtOnce)
{
    // The gap between 3 and 7 shows that the next number follows the last one and does not fill a
    // free one.
    addSale(3, {});
    addSale(7, {});
    auto screen = showScreen();
    EXPECT_EQ(screen->LastSaleNumber, 7);
    // No post follows in the test: finding the table back in Browse, and 8 in the file, proves
    // that the screen stored the sale itself.
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(fx.column("Sales", "SaleNumber"), (QVariantList{3, 7, 8}));
}

TEST_F(PluSaleScreenTest, ARenumberedSaleTakesItsItemsAndATakenNumberMovesNothing)
{
    addSale(3, {"A", "B"});
    addSale(4, {"C"});
    auto screen = showScreen();
    ASSERT_EQ(screen->tblToUse.value("SaleNumber").toInt(), 3);
    EXPECT_EQ(screen->lblItemCount->text(), "2");
    // Stands in for the focus event of the number field. Without it no old number is noted and the
    // post would leave the items where they are.
    screen->DBEdit1Enter();
    screen->tblToUse.edit();
    screen->tblToUse.setValue("SaleNumber", 5);
    screen->tblToUse.post();
    // A and B follow their sale from 3 to 5, while C, which belongs to sale 4, is untouched.
    EXPECT_EQ(itemSales(), (QMap<QString, int>{{"A", 5}, {"B", 5}, {"C", 4}}));
    EXPECT_EQ(screen->lblItemCount->text(), "2");

    // 5 back onto 4, which exists: the post is refused and no item moves.
    ASSERT_TRUE(screen->tblToUse.locate({"SaleNumber"}, {5}));
    // The noted number is now 5, so this post opens a transaction before it meets the number
    // already taken.
    screen->DBEdit1Enter();
    screen->tblToUse.edit();
    screen->tblToUse.setValue("SaleNumber", 4);
    // The refusal reaches the caller as PostAborted; by then tblToUsePostError has rolled the
    // transaction back.
    EXPECT_THROW(screen->tblToUse.post(), kit::PostAborted);
    screen->tblToUse.cancel();
    // Had the items moved in spite of the refusal, A and B would now be mixed with C under 4.
    EXPECT_EQ(itemSales(), (QMap<QString, int>{{"A", 5}, {"B", 5}, {"C", 4}}));
    EXPECT_EQ(fx.column("Sales", "SaleNumber"), (QVariantList{4, 5}));
}

// A sale renumbered past the last number: the next new sale takes the number after it,
// never one in use.
TEST_F(PluSaleScreenTest, ANewSaleAfterARenumberTakesAFreeNumber)
{
    addSale(1, {"A"});
    addSale(2, {"B"});
    auto screen = showScreen();
    ASSERT_EQ(screen->tblToUse.value("SaleNumber").toInt(), 1);
    screen->DBEdit1Enter();
    screen->tblToUse.edit();
    // The last number was 2, and the post raises it to 3, the larger of the two. The next sale is
    // then 4; without that step it would be 3, which is taken by now.
    screen->tblToUse.setValue("SaleNumber", 3);
    screen->tblToUse.post();
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(fx.column("Sales", "SaleNumber"), (QVariantList{2, 3, 4}));
    EXPECT_EQ(itemSales(), (QMap<QString, int>{{"A", 3}, {"B", 2}}));
}

TEST_F(PluSaleScreenTest, ASaleGoesWithItsItemsAfterOneQuestion)
{
    // Ten items, so that a walk losing its place while rows are removed would leave some of them
    // behind.
    QStringList codes;
    for (int i = 1; i <= 10; ++i)
        codes << QString("P%1").arg(i);
    // X belongs to the other sale and must survive, which shows that the removal is limited to the
    // current sale's items.
    addSale(1, {"X"});
    addSale(2, codes);
    auto screen = showScreen();
    ASSERT_TRUE(screen->tblToUse.locate({"SaleNumber"}, {2}));
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    box.dialogs.answerMessage(platform::MessageButton::Yes);
    screen->wwDBNavigator1->click(kit::DbNavigator::Delete);
    // Exactly one text: the navigator must not ask a second time for its own delete.
    EXPECT_EQ(box.dialogs.messageTexts(), QStringList{"Delete Record?"});
    EXPECT_EQ(fx.column("Sales", "SaleNumber"), QVariantList{1});
    EXPECT_EQ(fx.column("SaleItems", "PLUCode"), QVariantList{"X"});
}

TEST_F(PluSaleScreenTest, WithoutSalesNoItemCanBeAdded)
{
    auto screen = showScreen();
    EXPECT_FALSE(screen->btnSelectPLUs->isEnabled());
    EXPECT_FALSE(screen->wwDBNavigator2->button(kit::DbNavigator::Insert)->isEnabled());
    // A click on the disabled button must not start an item; the items table would be in Insert if
    // it did.
    screen->wwDBNavigator2->click(kit::DbNavigator::Insert);
    EXPECT_EQ(screen->tblPluSaleItems.state(), kit::DataTable::State::Browse);

    // With no sale stored the last number is 0, so this one becomes 1, and storing it enables both
    // buttons without any further step.
    screen->tblToUse.append();
    EXPECT_EQ(fx.column("Sales", "SaleNumber"), QVariantList{1});
    EXPECT_TRUE(screen->btnSelectPLUs->isEnabled());
    EXPECT_TRUE(screen->wwDBNavigator2->button(kit::DbNavigator::Insert)->isEnabled());
}

// "Print current PLU Sale" is disabled (a click does nothing) until the screen gives it an
// action; then it is enabled and a click runs it.
TEST_F(PluSaleScreenTest, PrintCurrentSaleIsEnabledOnlyWithAnAction)
{
    addSale(1, {"100"});
    auto screen = showScreen();
    EXPECT_EQ(screen->btnPrintSale->text(), "Print current PLU Sale");
    EXPECT_FALSE(screen->btnPrintSale->isEnabled());
    int printed = 0;
    // Clicked before there is an action; the count of 1 at the end shows that only the second
    // click ran it.
    QTest::mouseClick(screen->btnPrintSale, Qt::LeftButton);
    screen->setPrintSaleAction([&printed] { ++printed; });
    EXPECT_TRUE(screen->btnPrintSale->isEnabled());
    QTest::mouseClick(screen->btnPrintSale, Qt::LeftButton);
    EXPECT_EQ(printed, 1);
}

// A sale price typed into an item's cell and never left by Enter goes with the sale: the sale
// is in edit at the first key (its ✓ and ✗ offered), its ✓ or Ctrl+F4 stores the price, its ✗
// drops it, and a price the column cannot hold is refused naming the item and the column, the
// sale kept open.
TEST_F(PluSaleScreenTest, APriceTypedIntoAnItemGoesWithTheSale)
{
    addSale(1, {"A"});
    auto screen = showScreen();
    screen->resize(1000, 600);
    const kit::testing::DesktopBoxes desktop(box.dialogs, kit::testing::FocusAfterBox::ComesBack, screen.get());
    using Nav = kit::DbNavigator;
    // Each row types one price, leaves in its own way and names the price expected in the file
    // afterwards, with the message expected or null for none. The rows share one screen and build
    // on each other: the cross leaves 3.5 because Ctrl+F4 stored it in the row before.
    const struct {
        const char* how;
        std::function<void()> leave;
        const char* typed;
        double stored;
        const char* refusal;
    } ways[] = {
        {"the sale's check mark", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(Nav::Post)); }, "2.25",
         2.25, nullptr},
        {"Ctrl+F4", [] { platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); },
         "3.5", 3.5, nullptr},
        {"the sale's cross", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(Nav::Cancel)); }, "4.75", 3.5,
         nullptr},
        {"the sale's check mark", [&] { platform::testing::userClick(screen->wwDBNavigator1->button(Nav::Post)); },
         "1234567", 3.5,
         "\"PLU Code\" A: \"Sale Price\": \"1234567\" is above 999999.99, the most the box takes"},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(std::string(w.how) + ", " + w.typed);
        kit::DbGrid* items = screen->grdSaleItems;
        // Column 3 is the sale price, after code, description and regular price in the order
        // openItems sets.
        kit::testing::TypeIntoCell(items, items->model()->index(0, 3), QString::fromLatin1(w.typed));
        EXPECT_TRUE(screen->wwDBNavigator1->button(Nav::Post)->isEnabled()) << "the sale is in edit at the first key";
        EXPECT_TRUE(screen->wwDBNavigator1->button(Nav::Cancel)->isEnabled());
        // Emptied for each row, so a message is counted only for the way of leaving that caused
        // it.
        box.dialogs.messages.clear();
        w.leave();
        desktop.settle();
        // Read from the table's file, so a price that is only shown in the grid would not pass.
        EXPECT_DOUBLE_EQ(fx.column("SaleItems", "SalePrice").at(0).toDouble(), w.stored);
        if (!w.refusal) {
            EXPECT_EQ(box.dialogs.messageTexts(), QStringList{});
            EXPECT_EQ(screen->tblToUse.state(), kit::DataTable::State::Browse);
            continue;
        }
        EXPECT_EQ(box.dialogs.messageTexts(), QStringList{QString::fromUtf8(w.refusal)});
        EXPECT_NE(screen->tblToUse.state(), kit::DataTable::State::Browse) << "the sale stays in edit";
        // Ends the edit that the refusal left open, so the next row, if one is added, starts from
        // Browse.
        platform::testing::userClick(screen->wwDBNavigator1->button(Nav::Cancel));
    }
}

TEST_F(PluSaleScreenTest, ImportKeepsWhatWasTypedInBothTablesAndOpensThemAgain)
{
    addSale(1, {"A"});
    auto screen = showScreen();
    // Both tables are left in edit without a post, so the values checked below can only have been
    // stored by the import itself.
    screen->tblToUse.edit();
    screen->tblToUse.setValue("Description", "SPRING");
    screen->tblPluSaleItems.edit();
    screen->tblPluSaleItems.setValue("SalePrice", 0.99);
    screen->SaleItemImportClick();
    EXPECT_EQ(box.transfer.calls, QStringList{"Table Import of SaleItems"});
    EXPECT_EQ(fx.column("Sales", "Description"), QVariantList{"SPRING"});
    EXPECT_DOUBLE_EQ(fx.column("SaleItems", "SalePrice").at(0).toDouble(), 0.99);
    EXPECT_TRUE(screen->tblToUse.isOpen());
    EXPECT_TRUE(screen->tblPluSaleItems.isOpen());
    // The count is 1 only if the reopened items table stands on its sale again.
    EXPECT_EQ(screen->lblItemCount->text(), "1");

    screen->SaleItemExportClick();
    EXPECT_EQ(box.transfer.calls.last(), "Table Export of SaleItems");
}

}  // namespace

namespace {

// The PLU file and the sale file of the test family for machine REG1, a sale entered on
// the test sale screen, and the PLU preparation a PLU send runs.
class PluSaleToSendTest : public PrgJobTestBed {
protected:
    void SetUp() override
    {
        PrgJobTestBed::SetUp();
        // The base fixture has to be set up first; the job is the test family's PLU program, whose
        // definitions shape the PLU table below.
        startJob(std::make_unique<tEcrPrgTestSalePlu>());
    }
};

TEST_F(PluSaleToSendTest, ASaleMadeOnTheScreenReachesThePluRowsBeforeASend)
{
    const QString pluTable = PrgTableName(commMachine->GetPrgId("PLU"), "tEcrPrgTestSalePlu");
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), job.Prg->GetFieldDefs(), job.Prg->GetIndexDefs(), pluTable));
    // The PLU starts off sale with 9.0 in both prices, so a sale price of 4.5 and the on-sale mark
    // at the end can come only from the sale.
    appendRow(pluTable, {{"PLUCode", "A"}, {"Price", 9.0}, {"SalePrice", 9.0}, {"OnSale", false}});
    const tEcrPrgTestPluSale sale;
    const QString id = commMachine->GetPrgId(sale.GetPrgName());
    const QString sales = PrgTableName(id, sale.ClassName());
    // The items table is named after the sale's class with "Items" added, and the same name is
    // given to the screen below.
    const QString items = PrgTableName(id, sale.ClassName() + "Items");
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetFieldDefs(), sale.GetIndexDefs(), sales));
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), items));

    {
        // The block ends the screen's life before the preparation starts, so its tables are closed
        // by then.
        MaintSandbox box(dataFolder());
        TfrmTestPluSale screen(nullptr, nullptr);
        screen.tblToUse.setTableName(sales);
        screen.tblPluSaleItems.setTableName(items);
        screen.show();
        // The append already stores the sale with its number, which is why an edit has to follow
        // before its name and times are set.
        screen.tblToUse.append();
        screen.tblToUse.edit();
        screen.tblToUse.setValue("Description", "WEEKEND");
        // The sale runs from yesterday at 0:00 to 23:59 five days from now, so it is in force at
        // whatever hour the test runs, even across midnight.
        screen.tblToUse.setValue("StartDate", QDate::currentDate().addDays(-1));
        screen.tblToUse.setValue("StartTime", QTime(0, 0));
        screen.tblToUse.setValue("EndDate", QDate::currentDate().addDays(5));
        screen.tblToUse.setValue("EndTime", QTime(23, 59));
        screen.tblToUse.post();
        // The item is left unposted on purpose of the check below: closing the screen has to store
        // it.
        screen.tblPluSaleItems.append();
        screen.tblPluSaleItems.setValue("PLUCode", "A");
        screen.tblPluSaleItems.setValue("SalePrice", 4.5);
        // FormClose posts the pending item first and would keep the screen open if that failed, so
        // a true result and no message mean that it was stored.
        EXPECT_TRUE(screen.close());
        EXPECT_TRUE(box.dialogs.messages.isEmpty());
    }

    module.SetTableToUse(pluTable);
    // Applies the stored sales to the PLU table, which SetTableToUse has to name beforehand.
    module.ApplyPluSales("PLU");
    // Opened as a separate table after the preparation, so the values come from what was stored.
    platform::Table plu(dataFolder(), pluTable);
    plu.open();
    ASSERT_TRUE(plu.first());
    EXPECT_TRUE(plu.value("OnSale").toBool());
    EXPECT_DOUBLE_EQ(plu.value("SalePrice").toDouble(), 4.5);
}

}  // namespace
