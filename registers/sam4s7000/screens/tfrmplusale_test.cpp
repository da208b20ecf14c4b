// The Sam4s 7000 PLU-sale screen opened from the Maintain page offscreen: PLUs picked from the
// machine's Sam4s PLU table, a picked PLU updated rather than added twice, a blank item typed
// after a pick dropped, the sale prices of the selected items never below 0, and the running
// sale's price reaching the simulated register with the PLU file.
#include "registers/sam4s7000/screens/tfrmplusale.h"

#include "registers/sam4s7000/programming/memallocation.h"
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/programming/plusale.h"
#include "registers/sam4s7000/testing/sam4sscreenbed.h"
#include "registers/sam4s7000/testing/sam4ssimbed.h"
#include "shell/kit/dbedit.h"
#include "shell/kit/dbgrid.h"
#include "shell/kit/dbnavigator.h"
#include "shell/kit/testing/modalboxes.h"
#include "platform/testing/userinput.h"
#include "shell/maint/testing/gridpick.h"
#include "shell/maint/testing/transferroundtrip.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace sam4splusalescreentest {

class Sam4sPluSaleScreenTest : public Sam4sScreenBed {
protected:
    // REG1's PLUs 101 COFFEE at 1.25 and 102 TEA at 0.99, level 1, and its factory allocation.
    void plus()
    {
        selectMachineAs("REG1", kSam4sMfg, 0, 3);
        tEcrPrgSam4s7000MemAllocation alloc;
        auto a = tMachineContext::Of("REG1").OpenPrgTable(alloc);
        ASSERT_TRUE(a);
        a->append();
        alloc.InsertDefaults(*a);
        a->post();
        tEcrPrgSam4s7000PLU plu;
        auto p = tMachineContext::Of("REG1").OpenPrgTable(plu);
        ASSERT_TRUE(p);
        for (const auto& [code, name, price] : {std::tuple{101, "COFFEE", 1.25}, std::tuple{102, "TEA", 0.99}}) {
            p->append();
            p->setValue("Number", code - 100);
            p->setValue("PLUCode", double(code));
            p->setValue("Description", name);
            p->setValue("StatusGroup", 1);
            p->setValue("Price1", price);
            p->setValue("PriceLevel1", 1);
            p->post();
        }
    }

    void pick(TfrmEcrPrgSam4s7000PluSale& sale, const QList<int>& rows)
    {
        maint::testing::AnswerBrowserWithRows(box->dialogs, rows);
        sale.btnSelectPLUs->click();
    }

    void update(TfrmEcrPrgSam4s7000PluSale& sale, int row, QRadioButton* by, const QString& change)
    {
        maint::testing::SelectGridRows(sale.grdSaleItems, {row});
        by->setChecked(true);
        sale.edtChangePrice->setText(change);
        sale.btnUpdate->click();
    }

    // REG1's PLUs, the sale screen opened in the main window and a first sale, stored at once.
    TfrmEcrPrgSam4s7000PluSale* openWithASale()
    {
        plus();
        form = window(3);
        auto* sale = open<TfrmEcrPrgSam4s7000PluSale>(*form, "PLU Sale");
        if (sale)
            sale->tblToUse.append();
        return sale;
    }

    std::unique_ptr<TfrmMainMenu> form;
    void TearDown() override
    {
        form.reset();   // closed before the bed goes, as a window of the test body is
        Sam4sScreenBed::TearDown();
    }

    Rows items()
    {
        tEcrPrgSam4s7000PLUSale sales;
        sales.SetMachine(tMachineContext::Of("REG1"));
        platform::Table t(dataFolder(), sales.GetDetailTableName());
        return ReadRows(t, {"SaleNumber", "PluCode", "Description", "Price", "SalePrice"});
    }
};

}  // namespace sam4splusalescreentest

using namespace sam4splusalescreentest;

TEST_F(Sam4sPluSaleScreenTest, ASalePickedAndPricedOnTheScreenReachesTheRegisterWithThePlus)
{
    plus();
    auto form = window(3);
    auto* sale = open<TfrmEcrPrgSam4s7000PluSale>(*form, "PLU Sale");
    ASSERT_NE(sale, nullptr);
    sale->tblToUse.append();
    EXPECT_EQ(sale->tblToUse.value("Description"), "Sale 1");
    sale->tblToUse.post();

    pick(*sale, {0, 1});
    pick(*sale, {0});   // picked again: updated, not added twice
    ASSERT_EQ(items(), (Rows{{1, 101.0, "COFFEE", 1.25, {}}, {1, 102.0, "TEA", 0.99, {}}}));
    sale->tblPluSaleItems.append();   // typed by hand after a pick: no PLU, so nothing
    EXPECT_EQ(items().size(), 2);

    update(*sale, 1, sale->rbPercent, "-100");
    update(*sale, 0, sale->rbAmount, "-2");
    EXPECT_EQ(items()[0].value(4), 0.0) << "below 0 gives 0";
    EXPECT_EQ(items()[1].value(4), 0.0) << "-100 % gives 0";
    update(*sale, 0, sale->rbAmount, "-0.25");
    EXPECT_EQ(items()[0].value(4), 1.0);
    EXPECT_LE(sale->minimumSizeHint().height(), 800);
    ASSERT_TRUE(form->screenHost().closeCurrent());
    form->close();

    selectMachine("REG1");   // the window's close leaves none selected
    tCommList l = list();
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    run(l);
    ASSERT_EQ(record.statuses, (QList<int>{kGood})) << sessionLog.toStdString();
    const QList<QByteArray> held = core->fixture().stored(QStringLiteral("sam4s-67"));
    ASSERT_EQ(held.size(), 1);
    // after the 7-byte header, the first PLU's first price pair at 33: the sale's 1.00, level 1
    EXPECT_EQ(held[0].mid(7 + 33, 5).toHex(' ').toStdString(), "00 00 01 00 01");
    EXPECT_EQ(held[0].mid(7 + 53 + 33, 5).toHex(' ').toStdString(), "00 00 00 00 01") << "TEA's sale price 0";
}

// A sale and its items exported to text files by the screen's own buttons are imported back
// from them by its own buttons as the same rows: the items are read as items, not as sales.
TEST_F(Sam4sPluSaleScreenTest, ItsOwnExportsOfSalesAndItemsImportBackAsTheSameRows)
{
    plus();
    auto form = window(3);
    auto* sale = open<TfrmEcrPrgSam4s7000PluSale>(*form, "PLU Sale");
    ASSERT_NE(sale, nullptr);
    sale->tblToUse.append();
    sale->tblToUse.post();
    pick(*sale, {0, 1});
    ASSERT_EQ(items().size(), 2);
    platform::testing::userActivate(form.get());
    EXPECT_EQ(maint::testing::ExpectExportsImportBackTheSameRows(sale, box->dialogs), 2);
    EXPECT_EQ(items().size(), 2);
    form->close();
}

// What the pick fills into an item, the PLU's code, name and regular price, is the PLU's: a
// user who clicks one of those cells and types ("999" over the code) types into the item's
// sale price, the one cell he may change, and the item stays a sale of the PLU he picked
// (never of a PLU that does not exist). The items' "+" and Insert open the PLU dialog and
// begin no blank item, whatever the dialog's answer.
TEST_F(Sam4sPluSaleScreenTest, APickedPlusCodeNameAndPriceAreThePlusOnlyItsSalePriceIsTyped)
{
    auto* sale = openWithASale();
    ASSERT_NE(sale, nullptr);
    ASSERT_EQ(sale->tblToUse.state(), kit::DataTable::State::Browse) << "the sale stored at once";
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    platform::testing::userActivate(form.get());
    kit::DbGrid* grid = sale->grdSaleItems;
    // "+" and Insert on the items: the PLU dialog, given back with Cancel, makes no item
    for (const bool insertKey : {false, true}) {
        SCOPED_TRACE(insertKey ? "Insert" : "+");
        bool asked = false;
        box->dialogs.answerDialog([&asked](QDialog&) {
            asked = true;
            return int(QDialog::Rejected);
        });
        if (insertKey) {
            platform::testing::userClick(grid->viewport(), grid->viewport()->rect().center());
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Insert);
        } else {
            platform::testing::userClick(sale->wwDBNavigator2->button(kit::DbNavigator::Insert));
        }
        desktop.settle();
        EXPECT_TRUE(asked) << "the PLU dialog";
        EXPECT_EQ(sale->tblPluSaleItems.state(), kit::DataTable::State::Browse) << "no blank item begun";
        EXPECT_EQ(sale->tblPluSaleItems.recordCount(), 0);
    }
    maint::testing::AnswerBrowserWithRows(box->dialogs, {0});   // COFFEE
    platform::testing::userClick(sale->btnSelectPLUs);
    ASSERT_EQ(items(), (Rows{{1, 101.0, "COFFEE", 1.25, {}}}));
    const struct {
        const char* field;
        const char* typed;
        double salePrice;
    } cases[] = {{"PluCode", "999", 999.0}, {"Description", "0.99", 0.99}, {"Price", "1.1", 1.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        box->dialogs.messages.clear();
        maint::testing::ClickGridCell(grid, 0, c.field);
        for (const QChar key : QString::fromLatin1(c.typed))
            platform::testing::userKeyClicks(QApplication::focusWidget(), QString(key));
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
        platform::testing::userClick(sale->wwDBNavigator1->button(kit::DbNavigator::Post));
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts().join('|').toStdString(), "");
        EXPECT_EQ(items(), (Rows{{1, 101.0, "COFFEE", 1.25, c.salePrice}})) << "the typing went to the sale price";
        EXPECT_EQ(sale->tblPluSaleItems.state(), kit::DataTable::State::Browse);
    }
}

// A sale price goes to the register as the PLU's first price: typed into an item, what the
// PLU send would refuse (below 0) is refused as the cell is left, naming it and quoting the
// text, and never stored for every later send to fail on.
TEST_F(Sam4sPluSaleScreenTest, ASalePriceThePluSendWouldRefuseIsRefusedInItsCell)
{
    plus();
    auto form = window(3);
    auto* sale = open<TfrmEcrPrgSam4s7000PluSale>(*form, "PLU Sale");
    ASSERT_NE(sale, nullptr);
    sale->tblToUse.append();   // stored at once
    const kit::testing::DesktopBoxes desktop(box->dialogs, kit::testing::FocusAfterBox::ComesBack, form.get());
    platform::testing::userActivate(form.get());
    maint::testing::AnswerBrowserWithRows(box->dialogs, {0});   // COFFEE
    platform::testing::userClick(sale->btnSelectPLUs);
    ASSERT_EQ(items(), (Rows{{1, 101.0, "COFFEE", 1.25, {}}}));
    kit::DbGrid* grid = sale->grdSaleItems;
    const struct {
        const char* typed;
        const char* refusal;   // empty: taken
    } cases[] = {
        {"-1", R"("Plu Code" 101: "Sale Price": "-1" is below 0.00, the least the register takes)"},
        {"-0.01", R"("Plu Code" 101: "Sale Price": "-0.01" is below 0.00, the least the register takes)"},
        {"2.34", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->dialogs.messages.clear();
        maint::testing::ClickGridCell(grid, 0, "SalePrice");
        for (const QChar key : QString::fromLatin1(c.typed))
            platform::testing::userKeyClicks(QApplication::focusWidget(), QString(key));
        platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Return);
        desktop.settle();
        EXPECT_EQ(box->dialogs.messageTexts().join('|').toStdString(), c.refusal);
        if (*c.refusal) {
            // given back with Esc: the cell, then the item, as they were
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            platform::testing::userKeyClick(QApplication::focusWidget(), Qt::Key_Escape);
            desktop.settle();
        } else {
            platform::testing::userClick(sale->wwDBNavigator1->button(kit::DbNavigator::Post));
            desktop.settle();
        }
        EXPECT_EQ(items(), (Rows{{1, 101.0, "COFFEE", 1.25, *c.refusal ? QVariant() : QVariant(2.34)}}));
    }
}
