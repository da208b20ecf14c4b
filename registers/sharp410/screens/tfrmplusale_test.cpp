// The Sharp 410 PLU-sale screen offscreen: PLUs picked from the machine's PLU table, sale
// prices set from the regular ones, the corner button; and the mix-and-match and PBLU code
// format screens.
#include "registers/sharp410/screens/tfrmmixmatch.h"
#include "registers/sharp410/screens/tfrmplusale.h"

#include "registers/sharp410/programming/mixmatch.h"
#include "registers/sharp410/programming/plu.h"
#include "registers/sharp410/programming/plusale.h"
#include "registers/sharp410/testing/sharp410filetest.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/polling/pollingscreens.h"
#include "platform/table/tablesession.h"
#include "platform/testing/wallclockspan.h"
#include "registers/sharp410/tecrsharp410.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

void RegisterSharp410Screens();

namespace tfrmplusaletest {

// Each test starts with two PLUs on file and the sale screen already shown. The expected prices
// all follow from COLA at 2.00 (row 0) and CHIPS at 3.00 (row 1).
class PluSaleScreenTest : public Sharp410FileTest {
protected:
    void SetUp() override
    {
        Sharp410FileTest::SetUp();
        tEcrPrgSharp410PLU plu;
        tableOf(plu, {{{"PLUCode", 1}, {"Description", "COLA"}, {"Price1", 2.0}},
                      {{"PLUCode", 2}, {"Description", "CHIPS"}, {"Price1", 3.0}}});
        // The current program is set before the screen is built, the order the other screens here
        // follow too.
        CurrentEcrPrg = std::make_unique<tEcrPrgSharp410PluSale>();
        screen = std::make_unique<TfrmEcrPrgSharp410PluSale>(nullptr, nullptr);
        screen->resize(800, 500);
        screen->show();
    }

    // "PLU Dialog" with the PLU table's rows `rows` picked.
    void pick(const QList<int>& rows)
    {
        // The answer is queued before the click, because the click itself opens the dialog. The
        // lambda holds its own copy of the rows.
        box->dialogs.answerDialog([rows](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            browser.show();   // as the dialog's own run shows it
            for (int row : rows)
                browser.grdTable->selectionModel()->select(browser.grdTable->tableModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return int(QDialog::Accepted);
        });
        screen->btnSelectPLUs->click();
    }

    // Clears the old selection first, so exactly `rows` end up selected; an empty list just
    // clears.
    void selectItems(const QList<int>& rows)
    {
        screen->grdSaleItems->unselectAll();
        for (int row : rows)
            screen->grdSaleItems->selectionModel()->select(screen->grdSaleItems->tableModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Reads the items through a table of its own rather than the screen's, so the tests check what
    // was posted. Index 4 of a row is SalePrice.
    QList<QVariantList> items()
    {
        tEcrPrgSharp410PluSale sale;
        platform::Table t(dataFolder(), sale.GetDetailTableName());
        return ReadRows(t, {"SaleNumber", "PluCode", "Description", "Price", "SalePrice"});
    }

    // Built with the fixture, before SetUp runs, so dataFolder() must already work by then. It is
    // declared ahead of the screen so that the screen is destroyed first.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    std::unique_ptr<TfrmEcrPrgSharp410PluSale> screen;
};

} // namespace tfrmplusaletest

using namespace tfrmplusaletest;

TEST_F(PluSaleScreenTest, PickedPlusBecomeItemsOnceAndTheirSalePricesFollowTheChange)
{
    // In these masks *13[#] allows up to 13 digits and [.*2[#]] an optional point with up to two
    // decimals. The leading [-] lets the change and the sale price be negative, which the regular
    // price can't be.
    EXPECT_EQ(screen->grdSaleItems->pictureMaskOf("PluCode"), "*13[#]");
    EXPECT_EQ(screen->grdSaleItems->pictureMaskOf("Price"), "*4[#][.*2[#]]");
    EXPECT_EQ(screen->grdSaleItems->pictureMaskOf("SalePrice"), "[-]*6[#][.*2[#]]");
    EXPECT_EQ(screen->edtChangePrice->pictureMask(), "[-]*6[#][.*2[#]]");
    // The span brackets the append, so the end date check holds even if midnight passes in
    // between.
    platform::testing::WallClockSpan span;
    screen->tblToUse.append();
    span.end();
    EXPECT_EQ(screen->tblToUse.value("Description"), "Sale 1");
    EXPECT_TRUE(span.holdsDate(screen->tblToUse.value("EndDate").toDate().addDays(-1))) << "ends tomorrow";

    // The counter keeps running, so only the difference counts: two picked rows must add one
    // write, not two.
    quint64 writes = platform::committedWrites();
    pick({0, 1});
    EXPECT_EQ(platform::committedWrites() - writes, 1u) << "the picked PLUs in one write";
    // The sale already has PLU 1, so there are still two items afterwards. Their sale prices stay
    // empty until the update button is clicked.
    pick({0});   // picked twice: updated, not added again
    ASSERT_EQ(items(), (QList<QVariantList>{{1, 1.0, "COLA", 2.0, {}}, {1, 2.0, "CHIPS", 3.0, {}}}));
    EXPECT_TRUE(box->dialogs.messages.isEmpty());

    // Ten percent off: 2.00 becomes 1.80 and 3.00 becomes 2.70.
    selectItems({0, 1});
    screen->rbPercent->setChecked(true);
    screen->edtChangePrice->setText("-10");
    writes = platform::committedWrites();
    screen->btnUpdate->click();
    EXPECT_EQ(platform::committedWrites() - writes, 1u) << "the sale prices in one write";
    EXPECT_EQ(items()[0].value(4), 1.8);
    EXPECT_EQ(items()[1].value(4), 2.7);

    // The items are still selected from the percent step. 2.00 - 3 would be -1.00 but is held at
    // 0, and 3.00 - 3 is exactly 0.
    screen->rbAmount->setChecked(true);
    screen->edtChangePrice->setText("-3");
    screen->btnUpdate->click();
    EXPECT_EQ(items()[0].value(4), 0.0);
    EXPECT_EQ(items()[1].value(4), 0.0);

    // The single message counted below comes from this refused text, as none had been shown before
    // the updates.
    screen->edtChangePrice->setText("1,5x");
    screen->btnUpdate->click();
    EXPECT_EQ(items()[1].value(4), 0.0) << "a change that is no number changes no item";
    EXPECT_EQ(box->dialogs.messageTexts().size(), 1);

    // the corner button: all, then none
    selectItems({});
    // With nothing selected the button selects both items; with all selected it clears them.
    screen->grdSaleItemsIButtonClick();
    EXPECT_EQ(screen->grdSaleItems->selectedRowList().size(), 2);
    screen->grdSaleItemsIButtonClick();
    EXPECT_TRUE(screen->grdSaleItems->selectedRowList().isEmpty());
}

// The change typed into "Increase/Decrease By" and the items and buttons clicked, as a user
// does it: the box keeps every keystroke.
TEST_F(PluSaleScreenTest, ATypedChangeUpdatesTheClickedItems)
{
    screen->tblToUse.append();
    pick({0, 1});
    // Simulated clicks and keys need the window to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    auto typeChange = [&](const QString& text) {
        // The double click gives the box the focus and Ctrl+A selects its old text, so the new
        // keys replace it; otherwise 1.25 would be added to the -10 typed earlier.
        QTest::mouseDClick(screen->edtChangePrice, Qt::LeftButton);
        QTest::keyClick(screen->edtChangePrice, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(screen->edtChangePrice, text);
        EXPECT_EQ(screen->edtChangePrice->text(), text);
    };
    auto click = [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };

    maint::testing::ClickGridRows(screen->grdSaleItems, {0, 1});
    click(screen->rbPercent);
    typeChange("-10");
    click(screen->btnUpdate);
    EXPECT_EQ(items()[0].value(4), 1.8);
    EXPECT_EQ(items()[1].value(4), 2.7);

    // Only CHIPS is selected now. Its new price is 3.00 + 1.25 = 4.25, worked from the regular
    // price and not from the 2.70 set before, which would give 3.95.
    maint::testing::ClickGridRows(screen->grdSaleItems, {1});
    click(screen->rbAmount);
    typeChange("1.25");
    click(screen->btnUpdate);
    EXPECT_EQ(items()[0].value(4), 1.8) << "an item not clicked keeps its sale price";
    EXPECT_EQ(items()[1].value(4), 4.25);
    EXPECT_TRUE(box->dialogs.messages.isEmpty());
}

// Insert on the items' navigator goes through the PLU dialog, and must leave no blank item beside
// the picked one.
TEST_F(PluSaleScreenTest, TheItemInsertButtonLeavesExactlyThePickedPlus)
{
    screen->tblToUse.append();
    box->dialogs.answerDialog([](QDialog& dialog) {
        auto& browser = static_cast<TfrmBrowseTable&>(dialog);
        browser.show();
        // No row is selected here, so the dialog's current row counts as the pick.
        return int(QDialog::Accepted);   // the first PLU, current on show
    });
    screen->wwDBNavigator2->click(kit::DbNavigator::Insert);
    // Browse state shows that no half-made insert is left open on the items table.
    EXPECT_EQ(screen->tblPluSaleItems.state(), kit::DataTable::State::Browse);
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 1.0, "COLA", 2.0, {}}}));
}

using MixMatchScreenTest = Sharp410FileTest;

TEST_F(MixMatchScreenTest, TenTablesEditedInPlaceAndPbluDefaultsOnce)
{
    maint::testing::MaintSandbox box(dataFolder());
    CurrentEcrPrg = std::make_unique<tEcrPrgSharp410MixMatch>();
    // The second pass opens tables the first one already filled, so a screen that added its
    // defaults again would fail the record counts.
    for (int show = 0; show < 2; ++show) {
        TfrmEcrSharp410MixMatch screen(nullptr, nullptr);
        screen.show();
        EXPECT_EQ(screen.tblToUse.recordCount(), 10);
        EXPECT_FALSE(screen.wwDBNavigator1->button(kit::DbNavigator::Insert)->isVisible());
        EXPECT_EQ(screen.edtAdjustAmount->pictureMask(), "*4[#][.*2[#]]");
        screen.tblToUse.first();
        screen.tblToUse.edit();
        screen.tblToUse.setValue("Description", "Two for one");
        screen.tblToUse.setValue("AdjustAmount", -5.0);
        // A negative amount is refused on posting, but the record stays in edit, so the corrected
        // value can be set and posted without another edit().
        EXPECT_THROW(screen.tblToUse.post(), platform::TableError);
        screen.tblToUse.setValue("AdjustAmount", 5.0);
        screen.tblToUse.post();
    }

    CurrentEcrPrg = std::make_unique<tEcrPrgSharp410PBLU>();
    for (int show = 0; show < 2; ++show) {
        TfrmEcrPrgSharp410PBLU screen(nullptr, nullptr);
        screen.show();
        EXPECT_EQ(screen.tblToUse.recordCount(), 1);
        EXPECT_EQ(screen.edtCurrentCode->pictureMask(), "*4[#]");
        EXPECT_EQ(screen.edtEndCode->text(), "1000");
    }
}

// Opens the screens the way the maintain page does, through the registered maker, and checks the
// type of each.
TEST_F(MixMatchScreenTest, TheMaintainPageOpensTheseScreensOnBothRoms)
{
    RegisterSharp410Screens();
    const ProgramScreenRegistry::Maker make = ProgramScreenModels().find(QStringLiteral("tEcrMaintSharp410"));
    ASSERT_TRUE(make);
    QWidget panel;
    int opened = 0;
    for (const int rom : {0, 2}) {
        tEcrMaintSharp410 model(rom);
        for (int index = 0; index < model.ProgramCount(); ++index) {
            const QString name = model.ProgramName(index);
            if (name != "PLU Sale" && name != "Mix And Match" && name != "PBLU Code Format")
                continue;
            SCOPED_TRACE(name.toStdString() + " on ROM " + std::to_string(rom));
            CurrentEcrPrg = model.CreateProgram(index);
            ASSERT_TRUE(CurrentEcrPrg);
            // The screen is deleted at the end of each pass, before the panel and before the next
            // program replaces the one it was given.
            std::unique_ptr<QWidget> screen(make(&panel, model, index, *CurrentEcrPrg));
            const bool right = name == "PLU Sale" ? dynamic_cast<TfrmEcrPrgSharp410PluSale*>(screen.get()) != nullptr
                               : name == "Mix And Match" ? dynamic_cast<TfrmEcrSharp410MixMatch*>(screen.get()) != nullptr
                                                         : dynamic_cast<TfrmEcrPrgSharp410PBLU*>(screen.get()) != nullptr;
            EXPECT_TRUE(right);
            ++opened;
        }
    }
    // Three program names on each of two ROMs make six; fewer would mean a name was not found and
    // its checks were skipped.
    EXPECT_EQ(opened, 6);
    // The registry is shared by the whole process, so it is emptied for the tests that follow.
    ProgramScreenModels().clear();
}
