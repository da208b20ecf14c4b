// The PLU status group, WLU and financial report message files against the simulated Sam4s 7000 over a pseudo-terminal:
// the register's records (written by hand in the simulator's fixture) are saved, and sent
// back the register's copy is what it held.
#include "registers/sam4s7000/programming/plustatusgroup.h"
#include "registers/sam4s7000/programming/reportmessages.h"
#include "registers/sam4s7000/programming/wlu.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

namespace sam4sstatuswlusessiontest {

// Compares the raw blocks as well as the rows: the helper proves that the bytes survive the round
// trip, then each test reads the table to prove that the fields were understood. Bytes alone would
// not show two columns swapped on both the save and the send.
class Sam4sStatusGroupWluSessionTest : public Sam4sSimBed {
protected:
    // The register's file saved, then sent back whole; the register's copy against what it held.
    template <class File>
    void expectSavedAndSentBackUnchanged(int fileNumber)
    {
        tCommList l = list();
        // The save goes first in the list because the send works from the rows it stores. Both run
        // in one call, so the statuses come back in the same order.
        l.Items.push_back(saveJob(std::make_unique<File>()));
        l.Items.push_back(sendJob(std::make_unique<File>()));
        run(l);
        // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on
        // to open its table, which is why it asserts the pointer before reading.
        ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
        const QString name = QStringLiteral("sam4s-%1").arg(fileNumber);
        const QList<QByteArray> held = core->fixture().blocks(name);
        const QList<QByteArray> sent = core->fixture().stored(name);
        // The counts must agree before the loop, since held is indexed by positions taken from
        // sent.
        ASSERT_EQ(sent.size(), held.size());
        // Stored blocks start with two bytes that the held ones lack, so the comparison begins at
        // the third: stored byte 2 is set against held byte 0. Hex text keeps a mismatch readable.
        for (int i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i].mid(2).toHex(' '), held[i].toHex(' ')) << "block " << i;
    }
};

}  // namespace sam4sstatuswlusessiontest

using namespace sam4sstatuswlusessiontest;

TEST_F(Sam4sStatusGroupWluSessionTest, TheStatusGroupsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000PLUStatusGroup>(65);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("PLU Status Group", "tEcrPrgSam4s7000PLUStatusGroup");
    ASSERT_TRUE(table);
    // From TareTable on, the two rows are opposites: FOOD has a linked PLU of 101 and no age
    // limit, BEER an age limit of 21 and no linked PLU. A column read from its neighbour's place
    // would show.
    EXPECT_EQ(ReadRows(*table, {"DeptNumber", "Description", "Taxable1", "Taxable2", "Promo", "PrintKP1", "TareTable",
                                "PMixGroup1", "LinkedPLU", "AgeLimit"}),
              (Rows{{1, "FOOD", true, false, true, false, 1, 1, 101, 0}, {2, "BEER", true, true, true, true, 0, 0, 0, 21}}));
}

TEST_F(Sam4sStatusGroupWluSessionTest, TheWlusAndTheirLinesAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000Wlu>(57);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("WLU", "tEcrPrgSam4s7000Wlu");
    ASSERT_TRUE(table);
    EXPECT_EQ(ReadRows(*table, {"WluNumber", "Description", "CondChoices", "ItemCount", "AllowPlu", "ExitTable"}),
              (Rows{{1, "FRIES", 1, 2, true, true}}));
    // The lines live in a detail table of their own. The file object is made only to name that
    // table, and is given the machine before it is asked.
    tEcrPrgSam4s7000Wlu wlu;
    wlu.SetMachine(tMachineContext::Of("REG1"));
    platform::Table lines(dataFolder(), wlu.GetDetailTableName());
    const Rows rows = ReadRows(lines, {"WluNumber", "ItemNumber", "ItemType", "ItemCode"});
    // ItemCount is 2, yet all 28 lines are stored, so row i holds item i + 1 and rows[27] is item
    // 28, an empty one. The size is asserted first because that index would otherwise run past the
    // end.
    ASSERT_EQ(rows.size(), 28) << "every line a row, empty ones included";
    EXPECT_EQ(rows[0], (QVariantList{1, 1, 0, 101}));
    EXPECT_EQ(rows[1], (QVariantList{1, 2, 2, 250}));
    EXPECT_EQ(rows[27], (QVariantList{1, 28, 0, 0}));
}

TEST_F(Sam4sStatusGroupWluSessionTest, TheFinancialLineTextsAreSavedAndSentBackAsTheRegisterHeldThem)
{
    expectSavedAndSentBackUnchanged<tEcrPrgSam4s7000FinancialMsg>(21);
    auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("Financial Report Message",
                                                                  "tEcrPrgSam4s7000FinancialMsg");
    ASSERT_TRUE(table);
    // Two texts are kept for each line: row 1 has NET SALES in Description beside +PLU LVL1 TTL in
    // DefDescription, so the one must not overwrite the other.
    EXPECT_EQ(ReadRows(*table, {"Number", "DefDescription", "Description"}),
              (Rows{{1, "+PLU LVL1 TTL", "NET SALES"}, {2, "-PLU LVL1 TTL", "CASH~"}}));
}
