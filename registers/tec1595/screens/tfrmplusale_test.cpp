// The TEC 1595's PLU-sale screen opened from the Maintain page offscreen: PLUs picked from the
// machine's TEC 1595 PLU table become items of the current sale once, the sale prices of the
// selected items follow a percentage or an amount, and no pick without a sale.
#include "registers/tec1595/screens/tfrmplusale.h"

#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/plusale.h"
#include "registers/tec1595/testing/tec1595screenbed.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbtablemodel.h"
#include "shell/maint/testing/gridpick.h"

#include <QPushButton>
#include <QRadioButton>

namespace tfrmplusaletest {

class TecPluSaleScreenTest : public Tec1595ScreenBed {
protected:
    static constexpr int kPluSale = 40;

    void SetUp() override
    {
        Tec1595ScreenBed::SetUp();
        tEcrPrgTEC1595PLU plu;
        plu.SetMachine(SelectedMachineContext());
        tableOf(plu, {"PLUCode", "Description", "Price1"},
                {{1.0, "COLA", 2.0}, {1234.0, "MILK", 3.0}, {10000000000001.0, "HOT DOG", 1.5}});
    }

    void pick(TfrmEcrPrgTEC1595PluSale& screen, const QList<int>& rows)
    {
        maint::testing::AnswerBrowserWithRows(box->dialogs, rows);
        screen.btnSelectPLUs->click();
    }

    Rows items()
    {
        tEcrPrgTEC1595PLUSale sale;
        sale.SetMachine(SelectedMachineContext());
        platform::Table t(dataFolder(), sale.GetDetailTableName());
        return ReadRows(t, {"SaleNumber", "PLUCode", "Description", "Price", "SalePrice"});
    }
};

}  // namespace tfrmplusaletest

using tfrmplusaletest::TecPluSaleScreenTest;

TEST_F(TecPluSaleScreenTest, PickedPlusBecomeItemsOnceAndTheirSalePricesFollowTheChange)
{
    auto* screen = open<TfrmEcrPrgTEC1595PluSale>(kPluSale);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(recentItems().value(0), "PLU Sale");
    EXPECT_FALSE(screen->btnSelectPLUs->isEnabled()) << "no sale yet";
    EXPECT_EQ(screen->grdSaleItems->pictureMaskOf("SalePrice"), "[-]*6[#][.*2[#]]");
    screen->tblToUse.append();
    screen->tblToUse.post();
    ASSERT_TRUE(screen->btnSelectPLUs->isEnabled());

    pick(*screen, {0, 1});
    pick(*screen, {1});   // picked again: updated, not added twice
    ASSERT_EQ(items(), (Rows{{1, 1.0, "COLA", 2.0, {}}, {1, 1234.0, "MILK", 3.0, {}}}));

    maint::testing::SelectGridRows(screen->grdSaleItems, {0, 1});
    screen->rbPercent->setChecked(true);
    screen->edtChangePrice->setText("-10");
    screen->btnUpdate->click();
    EXPECT_EQ(items()[0].value(4), 1.8);
    EXPECT_EQ(items()[1].value(4), 2.7);
    screen->rbAmount->setChecked(true);
    screen->edtChangePrice->setText("-3");
    screen->btnUpdate->click();
    EXPECT_EQ(items()[0].value(4), 0.0) << "below 0 stores 0";
    EXPECT_EQ(items()[1].value(4), 0.0);
}

// The register's own 14-digit codes are items like any other, shown whole under a picture of
// 14 digits.
TEST_F(TecPluSaleScreenTest, AFourteenDigitPluIsAnItemShownWhole)
{
    auto* screen = open<TfrmEcrPrgTEC1595PluSale>(kPluSale);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->grdSaleItems->pictureMaskOf("PluCode"), "*14[#]");
    screen->tblToUse.append();
    screen->tblToUse.post();
    pick(*screen, {2});
    EXPECT_EQ(items(), (Rows{{1, 10000000000001.0, "HOT DOG", 1.5, {}}}));
    const kit::DbTableModel* model = screen->grdSaleItems->tableModel();
    EXPECT_EQ(model->index(0, model->columnOf("PluCode")).data().toString(), "10000000000001");
}
