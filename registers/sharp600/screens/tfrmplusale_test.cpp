// The Sharp 600 and 700 PLU sale and PLU template screens offscreen: PLUs picked from the
// model's own PLU table, sale prices by amount and percentage; templates numbered after the
// last one, on two pages, never data-checked.
#include "registers/sharp600/screens/tfrmplusale.h"
#include "registers/sharp600/screens/tfrmplutemplate.h"

#include "registers/sharp/sharpplusale.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/programming/plusale.h"
#include "registers/sharp600/testing/sharp600filebed.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmbrowsetable.h"

#include <QAction>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace sharp600plusaletest {

class Sharp600PluSaleScreenTest : public Sharp600FileBed {
protected:
    template <class Screen>
    std::unique_ptr<Screen> open(std::unique_ptr<tEcrPrg> prg)
    {
        // The program is in place before the screen is made, because the screen works on
        // CurrentEcrPrg.
        CurrentEcrPrg = std::move(prg);
        auto screen = std::make_unique<Screen>(nullptr, nullptr);
        screen->resize(1000, 700);
        screen->show();
        return screen;
    }

    // "PLU Dialog" with the PLU table's rows `rows` picked.
    void pick(TfrmEcrPrgSharp600PluSale& screen, const QList<int>& rows)
    {
        // The answer is set up before the click, since the click runs the dialog and returns only
        // once it has been answered.
        box->dialogs.answerDialog([rows](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            browser.show();
            for (int row : rows)
                browser.grdTable->selectionModel()->select(browser.grdTable->tableModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return int(QDialog::Accepted);
        });
        screen.btnSelectPLUs->click();
    }

    static void selectItems(kit::DbGrid* grid, const QList<int>& rows)
    {
        // select() adds to what is already selected. Without clearing, the later change of -5
        // meant for item 1 would reach item 0 as well.
        grid->unselectAll();
        for (int row : rows)
            grid->selectionModel()->select(grid->tableModel()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Made with the fixture, after its base, whose dataFolder() it needs, and therefore before
    // SetUp runs.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
};

} // namespace sharp600plusaletest

using namespace sharp600plusaletest;

// Each model picks from its own PLU table into its own items table; a PLU picked twice is
// updated; 10 % on 2.00 and 3.00 gives 2.20 and 3.30, -5 on 3.00 gives 0, a price in cents.
TEST_F(Sharp600PluSaleScreenTest, EachModelPicksItsOwnPlusAndPricesTheSelectedItems)
{
    const struct {
        int model;
        const char* pluClass;
        const char* itemsEnd;
    } models[] = {{2, "tEcrPrgSharp600PLU", "tEcrPrgSharp600PluSaleItems.dat"},
                  {3, "tEcrPrgSharp700PLU", "tEcrPrgSharp700PluSaleItems.dat"}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        tEcrPrgSharp600PLU plu600;
        tEcrPrgSharp700PLU plu700;
        // Both PLU tables are filled in each pass and give code 1 different names, so a pick from
        // the wrong model's table shows up as the wrong "COLA".
        tableOf(plu600, {"PLUCode", "PluIndex", "Description", "Price1"}, {{1.0, 1, "COLA 600", 2.0}});
        tableOf(plu700, {"PLUCode", "PluIndex", "Description", "Price1"},
                {{1.0, 1, "COLA 700", 2.0}, {2.0, 2, "CHIPS 700", 3.0}});
        // The first branch is converted to the base pointer explicitly, because the two
        // make_unique results have no common type of their own.
        std::unique_ptr<tEcrPrg> sale = m.model == 3 ? std::unique_ptr<tEcrPrg>(std::make_unique<tEcrPrgSharp700PluSale>())
                                                     : std::make_unique<tEcrPrgSharp600PluSale>();
        // Read now, because sale is null once it has been moved into open().
        const QString itemsTable = sale->GetDetailTableName();
        auto screen = open<TfrmEcrPrgSharp600PluSale>(std::move(sale));
        EXPECT_TRUE(screen->tblPluSaleItems.tableName().endsWith(QLatin1String(m.itemsEnd)));
        EXPECT_TRUE(screen->tblPLU.tableName().endsWith(QLatin1String(m.pluClass) + QLatin1String(".dat")));
        EXPECT_EQ(screen->grdSaleItems->tableModel()->columns().first().title, "PLU Code");
        screen->tblToUse.append();
        screen->tblToUse.post();
        pick(*screen, m.model == 3 ? QList<int>{0, 1} : QList<int>{0});
        // Row 0 is picked a second time. The counts below stay at 2 and 1, which shows that the
        // item was updated and not added again.
        pick(*screen, {0});
        const QString firstName = m.model == 3 ? "COLA 700" : "COLA 600";
        // A table object of its own reads what was stored, not what the screen holds. The price
        // checks below do the same after each update.
        platform::Table items(dataFolder(), itemsTable);
        const QList<QVariantList> picked = ReadRows(items, {"PluCode", "Description", "Price"});
        ASSERT_EQ(picked.size(), m.model == 3 ? 2 : 1);
        EXPECT_EQ(picked[0], (QVariantList{1.0, firstName, 2.0}));
        // Pricing is tried on the Sharp 700 only, whose sale has two items, so that one can be
        // changed while the other must stay.
        if (m.model != 3)
            continue;

        selectItems(screen->grdSaleItems, {0, 1});
        screen->rbPercent->setChecked(true);
        screen->edtChangePrice->setText("10");
        screen->btnUpdate->click();
        platform::Table priced(dataFolder(), itemsTable);
        EXPECT_EQ(ReadRows(priced, {"SalePrice"}), (QList<QVariantList>{{2.2}, {3.3}}));
        // Only item 1 is selected: 3.00 - 5 would be below zero and is held at 0, while item 0
        // keeps its 2.20.
        selectItems(screen->grdSaleItems, {1});
        screen->rbAmount->setChecked(true);
        screen->edtChangePrice->setText("-5");
        screen->btnUpdate->click();
        platform::Table cut(dataFolder(), itemsTable);
        EXPECT_EQ(ReadRows(cut, {"SalePrice"}), (QList<QVariantList>{{2.2}, {0.0}}));
        // The percentage works on Price and not on the earlier sale price: 2.00 * 1.33333 =
        // 2.66666, stored as 2.67. Starting from 2.20 it would give 2.93.
        selectItems(screen->grdSaleItems, {0});
        screen->rbPercent->setChecked(true);
        screen->edtChangePrice->setText("33.333");
        screen->btnUpdate->click();
        platform::Table cents(dataFolder(), itemsTable);
        EXPECT_EQ(ReadRows(cents, {"SalePrice"}), (QList<QVariantList>{{2.67}, {0.0}})) << "2.66666 is held in cents";
        // None of the picks and updates, the negative result included, may bring up a message.
        EXPECT_TRUE(box->dialogs.messages.isEmpty());
    }
}

// Templates: "Template Number" on TemplateCode, the two polling pages, new ones after the last,
// and after the last is deleted after the new last; Verify and closing never check the data,
// though a post still refuses what the register's record cannot take.
TEST_F(Sharp600PluSaleScreenTest, TemplatesAreNumberedAfterTheLastAndNeverDataChecked)
{
    auto screen = open<TfrmEcrPrgSharp600PLUTemplate>(std::make_unique<tEcrPrgSharp600PLUTemplate>());
    EXPECT_EQ(screen->tcPages->tabs()->count(), 2);
    EXPECT_EQ(screen->tcPages->tabs()->tabText(1), "Polling Page 2");
    EXPECT_EQ(screen->edtPLUCode->dataField(), "TemplateCode");
    // The label is reached through the form layout, as the row's partner of the edit, so the page
    // must be laid out as a QFormLayout.
    auto* form = qobject_cast<QFormLayout*>(screen->pnlPage0->layout());
    ASSERT_NE(form, nullptr);
    auto* label = qobject_cast<QLabel*>(form->labelForField(screen->edtPLUCode));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Template Number");
    EXPECT_FALSE(screen->MassCreate1->isVisible());
    EXPECT_EQ(screen->grdData->tableModel()->columns().first().field, "TemplateCode");

    // Nothing is filled in between append and post, so number and name both come from the screen's
    // defaults.
    for (int n = 0; n < 3; ++n) {
        screen->tblToUse.append();
        screen->tblToUse.post();
    }
    EXPECT_EQ(screen->tblToUse.value("Description"), "Template #3");
    screen->tblToUse.last();
    screen->tblToUse.remove();
    // With templates 1 to 3 and the last removed, the highest left is 2 and the next is 3 again,
    // not 4. The append below must take that same number.
    EXPECT_EQ(NextPLUTemplateCode, 3);
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("TemplateCode").toInt(), 3);
    // A type outside 0 to 4 is answered with a message and no exception, and the field then reads
    // 0 instead of 7.
    screen->tblToUse.setValue("Type", 7);
    screen->tblToUse.post();
    EXPECT_EQ(box->dialogs.messageTexts().last(), "Type must be within the range of 0 and 4");
    EXPECT_EQ(screen->tblToUse.value("Type").toInt(), 0);

    // a department of 0 fails the PLU check, which templates do not run
    screen->tblToUse.edit();
    screen->tblToUse.setValue("DeptNumber", 0);
    screen->tblToUse.post();
    // Messages pile up over the whole test, so the count so far marks where those of Verify begin.
    const int said = box->dialogs.messageTexts().size();
    screen->Verify1->trigger();
    EXPECT_EQ(box->dialogs.messageTexts().mid(said), QStringList{"Verify is only used for PLU"});
    EXPECT_TRUE(screen->close());
    // One more than before Verify: its own message is the only new one, and closing the screen has
    // added none, in spite of the department of 0.
    EXPECT_EQ(box->dialogs.messageTexts().size(), said + 1);
}
