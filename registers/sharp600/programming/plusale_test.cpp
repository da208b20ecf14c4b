// The Sharp 600/700 PLU sale and template files: their defaults with the clock set, the
// tables the twins keep apart, and which PLU file names which sale.
#include "registers/sharp600/programming/plusale.h"

#include "registers/sharp/sharpplusale.h"
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace {

class Sharp600PluSaleTest : public Sharp600FileBed {};

TEST_F(Sharp600PluSaleTest, ANewSaleRunsFromNowToThisTimeTomorrow)
{
    platform::FakeWallClock clock(QDateTime(QDate(2026, 5, 31), QTime(14, 30)));
    tEcrPrgSharp600PluSale sale;
    sale.SetWallClock(clock);
    auto table = tableOf(sale, {"SaleNumber"}, {});
    table->open();
    table->append();
    table->setValue("SaleNumber", 12);
    sale.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(ReadRows(*table, {"SaleNumber", "Description", "StartDate", "StartTime", "EndDate", "EndTime"}),
              (Rows{{12, "Sale 12", QDate(2026, 5, 31), QTime(14, 30), QDate(2026, 6, 1), QTime(14, 30)}}));
    EXPECT_FALSE(sale.DefaultsPerRecord());   // an import fills no defaults
}

TEST_F(Sharp600PluSaleTest, TemplatesCountOnFromTheSharedCounter)
{
    NextPLUTemplateCode = 3;
    tEcrPrgSharp700PLUTemplate plates;
    auto table = tableOf(plates, {"TemplateCode", "Type", "PluIndex"}, {});
    table->open();
    for (int i = 0; i < 2; ++i) {
        table->append();
        plates.InsertDefaults(*table);
        table->post();
    }
    EXPECT_EQ(ReadRows(*table, {"TemplateCode", "PluIndex", "Description", "AmtEntryType", "ZeroPrice1", "Taxable1", "Price6",
                                "UserGroup3Desc"}),
              (Rows{{3.0, 3, "Template #3", 2, 1, false, 0.0, QVariant()}, {4.0, 4, "Template #4", 2, 1, false, 0.0, QVariant()}}));
    EXPECT_EQ(NextPLUTemplateCode, 5);
    EXPECT_TRUE(plates.DefaultsPerRecord());
    EXPECT_TRUE(plates.GetTableName().endsWith(".tEcrPrgSharp700PLUTemplate.dat"));
    EXPECT_EQ(plates.GetFieldDefs().size(), tEcrPrgSharp600PLU().GetFieldDefs().size());
}

// The 700 twins keep their sales in their own tables, shared by machines of one program id;
// each PLU file names its own model's sale, the dynamic bar codes included.
TEST_F(Sharp600PluSaleTest, EachModelsPluFileNamesItsOwnSale)
{
    tEcrPrgSharp700PluSale onReg1, onReg3;
    onReg1.SetMachine(tMachineContext::Of("REG1"));
    onReg3.SetMachine(tMachineContext::Of("REG3"));
    EXPECT_TRUE(onReg1.GetTableName().endsWith(".tEcrPrgSharp700PluSale.dat"));
    EXPECT_EQ(onReg1.GetTableName(), onReg3.GetTableName());
    EXPECT_EQ(onReg1.GetDetailTableName(), onReg3.GetDetailTableName());
    EXPECT_TRUE(onReg1.GetDetailTableName().endsWith(".tEcrPrgSharp700PluSaleItems.dat"));

    EXPECT_EQ(tEcrPrgSharp600PLU().CreateSalePrg()->ClassName(), "tEcrPrgSharp600PluSale");
    EXPECT_EQ(tEcrPrgSharp600PluChangesOnly().CreateSalePrg()->ClassName(), "tEcrPrgSharp600PluSale");
    EXPECT_EQ(tEcrPrgSharp700PLU().CreateSalePrg()->ClassName(), "tEcrPrgSharp700PluSale");
    EXPECT_EQ(tEcrPrgSharp700PluChangesOnly().CreateSalePrg()->ClassName(), "tEcrPrgSharp700PluSale");
    // the dynamic bar codes are PLU rows too: a running sale reaches them
    EXPECT_EQ(tEcrPrgSharp600DynUPC().CreateSalePrg()->ClassName(), "tEcrPrgSharp600PluSale");
    EXPECT_EQ(tEcrPrgSharp700DynUPC().CreateSalePrg()->ClassName(), "tEcrPrgSharp700PluSale");
    EXPECT_EQ(tEcrPrgSharp600DynUPC().AllocFileNumber(), 50);
    EXPECT_EQ(tEcrPrgSharp700PLUAppend().ParentClassName(), "tEcrPrgSharp700PLU");
    EXPECT_EQ(tEcrPrgSharp700PLUAppend().GetFileCodeText(), "5200");
}

} // namespace
