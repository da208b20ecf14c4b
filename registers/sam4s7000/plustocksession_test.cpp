// The PLU stock files against the simulated Sam4s 7000 over a pseudo-terminal: saved into the
// PLU table the PLU save made, and sent back from it the register's copy is what it held.
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/programming/plustock.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4splustocksessiontest {

class Sam4sPluStockSessionTest : public Sam4sSimBed {};

}  // namespace sam4splustocksessiontest

using namespace sam4splustocksessiontest;

TEST_F(Sam4sPluStockSessionTest, StockAndMinimumAreSavedIntoThePlusAndSentBackAsTheRegisterHeldThem)
{
    tCommList l = list();
    // The PLU save must run first, since it makes the table whose rows the two stock saves fill
    // in. The two sends then read the stock values back out of that table.
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLUStock>()));
    l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLUStockMin>()));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLUStock>()));
    l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLUStockMin>()));
    run(l);
    EXPECT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood, kGood, kGood})) << sessionLog.toStdString();
    for (const char* name : {"sam4s-81", "sam4s-68"}) {
        const QList<QByteArray> held = core->fixture().blocks(name);
        const QList<QByteArray> sent = core->fixture().stored(name);
        // Stops here if the counts differ, as the loop below indexes both lists.
        ASSERT_EQ(sent.size(), held.size()) << name;
        // The two bytes of block count at the front of a sent block are left out of the
        // comparison.
        for (int i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i].mid(2).toHex(' '), held[i].toHex(' ')) << name << " block " << i;
    }
    // The stock files are looked up under the PLU's own table name and class.
    tEcrPrgSam4s7000PLU plu;
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable(plu.GetPrgName(), plu.ClassName());
    ASSERT_TRUE(table);
    // Name and price must survive the stock saves, which fill only their own columns. TEA's -1
    // shows that the sign is kept both ways.
    EXPECT_EQ(ReadRows(*table, {"PLUCode", "Description", "Price1", "Stock", "MinStock"}),
              (Rows{{101.0, "COFFEE", 1.25, 12.5, 2.0}, {102.0, "TEA", 0.99, -1.0, 0.0},
                    {12345678901234.0, "CAKE~SLICE", 999999.99, 0.0, 0.0}}));
}
