// The Casio 8500 PLU-sale screen offscreen, as the Maintain page makes it: PLUs picked from
// the machine's Casio PLU table, a picked PLU updated rather than added twice, the sale
// prices of the selected items, and the note that sales stay on the PC.
#include "registers/casio/screens/tfrmplusale.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/tableschema.h"
#include "registers/casio/casio8500/pconly.h"
#include "registers/casio/casio8500/plu.h"
#include "registers/casio/casio8500/tecrcasio8500.h"
#include "registers/casio/casiofamily.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/maint/testing/maintsandbox.h"
#include "shell/maint/tfrmbrowsetable.h"
#include "shell/polling/pollingscreens.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// Declared by hand, so the name and the empty parameter list must match the definition or the test
// does not link.
void RegisterCasioScreens();

namespace casio8500plusaletest {

// Each test starts with two PLUs in the table and the screen already open. The helpers drive the
// screen through its own buttons and grids, then read the results back from the tables.
class Casio8500PluSaleScreenTest : public EcrTestBed {
protected:
    void SetUp() override
    {
        EcrTestBed::SetUp();
        RegisterCasioFamily();
        RegisterCasioScreens();
        tEcrPrgCasio8500Plu plu;
        // The table is made from the class's own field and index definitions, so it has the
        // columns the defaults and the screen work with.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), plu.GetFieldDefs(), plu.GetIndexDefs(), plu.GetTableName()));
        platform::Table t(dataFolder(), plu.GetTableName());
        t.open();
        for (const auto& [code, name, price] : {std::tuple{1.0, "COLA", 2.5}, std::tuple{2.0, "CHIPS", 3.0}}) {
            t.append();
            // Defaults go in first so that the three values set below stand over them.
            plu.InsertDefaults(t);
            t.setValue("PLUCode", code);
            t.setValue("Description", QLatin1String(name));
            t.setValue("Price1", price);
            t.post();
        }
        tEcrMaintCasio8500 maint(0);
        // Set before the screen is made: the maker drops its program argument and hands the
        // constructor only the owner and the panel.
        CurrentEcrPrg = maint.CreateProgram(35);
        QWidget* made = ProgramScreenModels().find(QStringLiteral("tEcrMaintCasio8500"))(nullptr, maint, 35, *CurrentEcrPrg);
        // The cast gives null for a null result or a screen of another class. The fatal assertion
        // below then ends SetUp, and the test body is not run.
        screen.reset(dynamic_cast<TfrmEcrPrgCasio8500PluSale*>(made));
        ASSERT_NE(screen, nullptr) << "PLU Sale opens the Casio sale screen";
        screen->resize(1280, 800);
        screen->show();
    }
    void TearDown() override
    {
        // The screen goes first, while the test bed and the data it was opened on still stand.
        screen.reset();
        // The models are registered again by the next SetUp, so none may be left over from this
        // test.
        ProgramScreenModels().clear();
        EcrTestBed::TearDown();
    }

    void pick(const QList<int>& rows)
    {
        // The answer has to be in place before the click below, which opens the dialog. The
        // static_cast relies on that dialog being the table browser.
        box->dialogs.answerDialog([rows](QDialog& dialog) {
            auto& browser = static_cast<TfrmBrowseTable&>(dialog);
            browser.show();
            for (int row : rows)
                browser.grdTable->selectionModel()->select(browser.grdTable->tableModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
            return int(QDialog::Accepted);
        });
        screen->btnSelectPLUs->click();
    }
    void selectItems(const QList<int>& rows)
    {
        // The Select flag adds to what is selected already, so without this an earlier row would
        // be repriced too.
        screen->grdSaleItems->unselectAll();
        for (int row : rows)
            screen->grdSaleItems->selectionModel()->select(screen->grdSaleItems->tableModel()->index(row, 0),
                                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Reads through a Table of its own, so it sees what the screen has posted rather than what its
    // grid shows.
    QList<QVariantList> items()
    {
        tEcrPrgCasio8500PluSale sale;
        platform::Table t(dataFolder(), sale.GetDetailTableName());
        return ReadRows(t, {"SaleNumber", "PluCode", "Description", "Price", "SalePrice"});
    }

    // Declared before the screen so that it is destroyed after it.
    std::unique_ptr<maint::testing::MaintSandbox> box = std::make_unique<maint::testing::MaintSandbox>(dataFolder());
    std::unique_ptr<TfrmEcrPrgCasio8500PluSale> screen;
};

}  // namespace casio8500plusaletest

using namespace casio8500plusaletest;

TEST_F(Casio8500PluSaleScreenTest, PicksCasioPlusAndPricesTheSelectedItems)
{
    EXPECT_TRUE(screen->lblPcOnly->isVisible());
    EXPECT_TRUE(screen->lblPcOnly->text().contains("kept on the PC only"));
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("Description"), "Sale 1");
    // Posted before any PLU is picked, so the items have sale 1 to belong to.
    screen->tblToUse.post();

    pick({0, 1});
    pick({0});   // picked again: updated, not added twice
    // The sale price stays null until an update sets it; picking COLA again leaves two rows, not
    // three.
    ASSERT_EQ(items(), (QList<QVariantList>{{1, 1.0, "COLA", 2.5, {}}, {1, 2.0, "CHIPS", 3.0, {}}}));

    selectItems({0});
    screen->rbPercent->setChecked(true);
    // A percentage is taken of the item's own price: 2.50 less 10 percent is 2.25.
    screen->edtChangePrice->setText("-10");
    screen->btnUpdate->click();
    selectItems({1});
    screen->rbAmount->setChecked(true);
    screen->edtChangePrice->setText("-3.00");
    screen->btnUpdate->click();
    EXPECT_EQ(items()[0].value(4), 2.25);
    EXPECT_EQ(items()[1].value(4), 0.0) << "below 0 gives 0";

    // a second sale is numbered past the first, and takes its own items
    screen->tblToUse.append();
    EXPECT_EQ(screen->tblToUse.value("SaleNumber"), 2);
    EXPECT_EQ(screen->tblToUse.value("Description"), "Sale 2");
    screen->tblToUse.post();
    pick({0});
    // Two items of sale 1 and one of sale 2. COLA counts again because a picked PLU is matched
    // within its own sale.
    EXPECT_EQ(items().size(), 3);
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << box->dialogs.messageTexts().join('\n').toStdString();
    // The layout must be able to shrink to the 800 pixels of height that SetUp gives the window.
    EXPECT_LE(screen->minimumSizeHint().height(), 800);
}
