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
#include "shell/maint/testing/gridpick.h"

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
