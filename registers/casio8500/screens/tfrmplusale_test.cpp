// The Casio 8500 PLU-sale screen offscreen, as the Maintain page makes it: PLUs picked from
// the machine's Casio PLU table, a picked PLU updated rather than added twice, the sale
// prices of the selected items, and the note that sales stay on the PC.
#include "registers/casio8500/screens/tfrmplusale.h"

#include "engine/plusalefile.h"

#include "registers/casio8500/programming/pconly.h"
#include "registers/casio8500/programming/plu.h"
#include "registers/casio8500/testing/casio8500screenbed.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/testing/clickatplace.h"
#include "shell/maint/testing/gridpick.h"

#include "platform/testing/userinput.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace casio8500plusaletest {

class Casio8500PluSaleScreenTest : public Casio8500ScreenBed {
protected:
    void SetUp() override
    {
        Casio8500ScreenBed::SetUp();
        tEcrPrgCasio8500Plu plu;
        fill(plu, {{{"PLUCode", 1.0}, {"Description", "COLA"}, {"Price1", 2.5}},
                   {{"PLUCode", 2.0}, {"Description", "CHIPS"}, {"Price1", 3.0}}});
        sale = open<TfrmEcrPrgCasio8500PluSale>(35);
        ASSERT_NE(sale, nullptr) << "PLU Sale opens the Casio sale screen";
    }

    void pick(const QList<int>& picked)
    {
        maint::testing::AnswerBrowserWithRows(box->dialogs, picked);
        sale->btnSelectPLUs->click();
    }
    QList<QVariantList> items()
    {
        tEcrPrgCasio8500PluSale sales;
        platform::Table t(dataFolder(), sales.GetDetailTableName());
        return ReadRows(t, {"SaleNumber", "PluCode", "Description", "Price", "SalePrice"});
    }

    TfrmEcrPrgCasio8500PluSale* sale = nullptr;
};

}  // namespace casio8500plusaletest

using namespace casio8500plusaletest;

TEST_F(Casio8500PluSaleScreenTest, PicksCasioPlusAndPricesTheSelectedItems)
{
    EXPECT_TRUE(sale->lblPcOnly->isVisible());
    EXPECT_TRUE(sale->lblPcOnly->text().contains("kept on the PC only"));
    sale->tblToUse.append();
    EXPECT_EQ(sale->tblToUse.value("Description"), "Sale 1");
    sale->tblToUse.post();

    pick({0, 1});
    pick({0});   // picked again: updated, not added twice
    ASSERT_EQ(items(), (QList<QVariantList>{{1, 1.0, "COLA", 2.5, {}}, {1, 2.0, "CHIPS", 3.0, {}}}));

    maint::testing::SelectGridRows(sale->grdSaleItems, {0});
    sale->rbPercent->setChecked(true);
    sale->edtChangePrice->setText("-10");
    sale->btnUpdate->click();
    maint::testing::SelectGridRows(sale->grdSaleItems, {1});
    sale->rbAmount->setChecked(true);
    sale->edtChangePrice->setText("-3.00");
    sale->btnUpdate->click();
    EXPECT_EQ(items()[0].value(4), 2.25);
    EXPECT_EQ(items()[1].value(4), 0.0) << "below 0 gives 0";

    // a second sale is numbered past the first, and takes its own items
    sale->tblToUse.append();
    EXPECT_EQ(sale->tblToUse.value("SaleNumber"), 2);
    EXPECT_EQ(sale->tblToUse.value("Description"), "Sale 2");
    sale->tblToUse.post();
    pick({0});
    EXPECT_EQ(items().size(), 3);
    EXPECT_TRUE(box->dialogs.messages.isEmpty()) << box->dialogs.messageTexts().join('\n').toStdString();
    EXPECT_LE(sale->minimumSizeHint().height(), 800);
}

// The register names its PLUs in 24 characters, blanks after the name included: PLUs saved
// from it ("TEA" and 21 blanks, a name of 24 letters) picked in "PLU Dialog" become items
// named as the register holds them, none refused for its length.
TEST_F(Casio8500PluSaleScreenTest, PlusSavedFromTheRegisterArePickedNamedAsTheRegisterHoldsThem)
{
    const QString tea = QStringLiteral("TEA").leftJustified(24);
    const QString longName = QStringLiteral("CHOCOLATE CHIP COOKIE XL");
    ASSERT_EQ(longName.size(), 24);
    tEcrPrgCasio8500Plu plu;
    fill(plu, {{{"PLUCode", 3.0}, {"Description", tea}, {"Price1", 1.0}},
               {{"PLUCode", 4.0}, {"Description", longName}, {"Price1", 2.0}}});
    sale->tblToUse.append();
    sale->tblToUse.post();
    maint::testing::AnswerBrowserWithRows(box->dialogs, {2, 3});
    platform::testing::userActivate(sale->window());
    platform::testing::userClick(sale->btnSelectPLUs);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    EXPECT_EQ(items(), (QList<QVariantList>{{1, 3.0, tea, 1.0, {}}, {1, 4.0, longName, 2.0, {}}}));
}

// A sale items table the older program made names an item in 16 characters: the screen
// opens it widened to the register's 24 with every item kept, and a PLU of a 24-letter name
// picked into it is held whole.
TEST_F(Casio8500ScreenBed, ASaleItemsTableOfTheOldWidthIsWidenedWithItsItemsKept)
{
    const QString longName = QStringLiteral("CHOCOLATE CHIP COOKIE XL");
    tEcrPrgCasio8500Plu plu;
    fill(plu, {{{"PLUCode", 1.0}, {"Description", "COLA"}, {"Price1", 2.5}},
               {{"PLUCode", 4.0}, {"Description", longName}, {"Price1", 2.0}}});
    tEcrPrgCasio8500PluSale sales;
    ASSERT_EQ(plusale::kItems.fieldDefs().size(), sales.GetDetailFieldDefs().size());
    // as the older program made them: the items' description 16 wide, a sale and an item
    fill(sales, {{{"SaleNumber", 1}, {"Description", "SUMMER"}}});
    const QString itemsName = sales.GetDetailTableName();
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), plusale::kItems.fieldDefs(), plusale::kItems.indexDefs(), itemsName));
    {
        platform::Table items(dataFolder(), itemsName);
        items.open();
        ASSERT_EQ(items.fieldDef("Description").size, 16);
        items.append();
        for (const auto& [field, value] : Values{{"SaleNumber", 1}, {"PluCode", 1.0}, {"Description", "COLA"},
                                                 {"Price", 2.5}, {"SalePrice", 2.0}})
            items.setValue(field, value);
        items.post();
    }

    auto* sale = open<TfrmEcrPrgCasio8500PluSale>(35);
    ASSERT_NE(sale, nullptr);
    EXPECT_EQ(sale->tblPluSaleItems.fieldDef("Description").size, 24) << "widened as the screen opens";
    EXPECT_EQ(sale->tblPluSaleItems.recordCount(), 1) << "the item the older program kept is shown";

    maint::testing::AnswerBrowserWithRows(box->dialogs, {1});
    platform::testing::userActivate(sale->window());
    platform::testing::userClick(sale->btnSelectPLUs);
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{});
    platform::Table items(dataFolder(), itemsName);
    EXPECT_EQ(ReadRows(items, {"SaleNumber", "PluCode", "Description", "Price", "SalePrice"}),
              (QList<QVariantList>{{1, 1.0, "COLA", 2.5, 2.0}, {1, 4.0, longName, 2.0, {}}}));
}

// A change typed into "Increase/Decrease By" is read as it is left, as Update reads it: an
// amount in cents, a percentage to four decimals; what Update would refuse is refused as the
// box is left, in one box naming it, the text kept and the user in the box.
TEST_F(Casio8500PluSaleScreenTest, AChangeTypedIsReadAsItsBoxIsLeft)
{
    platform::testing::userActivate(sale->window());
    const struct {
        bool percent;
        const char* typed;
        const char* refusal;   // empty: taken
    } cases[] = {
        {false, "1e2", R"("Increase/Decrease By": "1e2" is not an amount such as 12.50)"},
        {false, "0.005", R"("Increase/Decrease By": "0.005" has more decimals than the register keeps (2))"},
        {true, "0.005", ""},
        {false, "-0.50", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        platform::testing::userClick(c.percent ? sale->rbPercent : sale->rbAmount);
        kit::testing::ClickIntoAndChooseAll(sale->edtChangePrice);
        platform::testing::userKeyClicks(sale->edtChangePrice, c.typed);
        box->dialogs.messages.clear();
        platform::testing::userKeyClick(sale->edtChangePrice, Qt::Key_Tab);
        EXPECT_EQ(box->dialogs.messageTexts(), *c.refusal ? QStringList{QString::fromLatin1(c.refusal)} : QStringList{});
        EXPECT_EQ(sale->edtChangePrice->text(), c.typed);
        EXPECT_EQ(sale->edtChangePrice->hasFocus(), *c.refusal != 0) << "a refusal keeps the user in the box";
        // mended (emptied: no change), the box is left for the next choice
        kit::testing::ClickIntoAndChooseAll(sale->edtChangePrice);
        platform::testing::userKeyClick(sale->edtChangePrice, Qt::Key_Delete);
        platform::testing::userKeyClick(sale->edtChangePrice, Qt::Key_Tab);
    }
    EXPECT_EQ(box->dialogs.messageTexts(), QStringList{}) << "an empty box changes nothing and is taken";
}
