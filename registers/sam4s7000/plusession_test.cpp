// The PLU file against the simulated Sam4s 7000 over a pseudo-terminal: the log-on stores the
// allocation (four price levels), the register's PLUs (records written by hand in the
// simulator's fixture) are saved, sent back as they were, and "PLU Changes Only" sends the
// changed rows only, with the PLU send command.
#include "registers/sam4s7000/programming/plu.h"
#include "registers/sam4s7000/programming/plusale.h"

#include "registers/sam4s7000/testing/sam4ssimbed.h"

#include <QDateTime>
#include <tuple>

namespace sam4splusessiontest {

// The order of the values in the expected rows follows this list: each of the four prices is
// followed by its level number.
const QStringList kPluSessionColumns{"Number", "PLUCode", "Description", "Group1", "StatusGroup", "LinkWLU", "Count",
                           "RecipeTable", "Inactive", "Preset", "Override", "Price1", "PriceLevel1", "Price2",
                           "PriceLevel2", "Price3", "PriceLevel3", "Price4", "PriceLevel4"};

class Sam4sPluSessionTest : public Sam4sSimBed {
protected:
    // Opens the table anew at each call. The check here is not fatal, as a fatal one cannot stand
    // in a function that returns a value, so callers must test the pointer before they use it.
    std::unique_ptr<platform::Table> pluTable()
    {
        auto table = tMachineContext::Of("REG1").OpenExistingPrgTable("PLU", "tEcrPrgSam4s7000PLU");
        EXPECT_TRUE(table) << "the save made the table";
        return table;
    }

    // TEA (102) at 1.09, edited a minute from now.
    void repriceTea()
    {
        auto table = pluTable();
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->locate({"PLUCode"}, {102}));
        table->edit();
        table->setValue("Price1", 1.09);
        // The stamp lies a minute ahead so that the row counts as changed after the send just
        // made, even when both fall within the same second.
        table->setValue("DtModified", QDateTime::currentDateTime().addSecs(60));
        table->post();
    }

    // The register's PLUs saved, then the table sent back whole.
    void saveThenSend()
    {
        tCommList l = list();
        // The save has to come first, since it makes the table that the send reads.
        l.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
        l.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
        run(l);
        // A failure here leaves only this helper, and the calling test goes on to its own checks.
        ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood})) << sessionLog.toStdString();
    }
};

}  // namespace sam4splusessiontest

using namespace sam4splusessiontest;

TEST_F(Sam4sPluSessionTest, ThePlusAreSavedAndSentBackAsTheRegisterHeldThem)
{
    saveThenSend();
    const QList<QByteArray> held = core->fixture().blocks("sam4s-67");

    auto table = pluTable();
    ASSERT_TRUE(table);
    // The third PLU takes the fields to their limits: a code of 14 digits, which a double still
    // holds exactly, and a price of eight digits, 999999.99.
    EXPECT_EQ(ReadRows(*table, kPluSessionColumns),
              (Rows{{1, 101, "COFFEE", 1, 1, 0, 0, 0, false, true, false, 1.25, 1, 1.5, 2, 0, 3, 0, 4},
                    {2, 102, "TEA", 2, 1, 0, 0, 0, false, true, false, 0.99, 1, 0, 2, 0, 3, 0, 4},
                    {3, 12345678901234.0, "CAKE~SLICE", 99, 10, 5, 12, 3, true, false, true, 999999.99, 1, 12.34, 2,
                     0.01, 3, 0, 4}}));

    const QList<QByteArray> sent = core->fixture().stored("sam4s-67");
    // Three records fit in one block.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].left(2).toHex(' '), "00 00") << "the last block counts down to 0";
    EXPECT_EQ(sent[0].mid(2).toHex(' '), held[0].toHex(' ')) << "the register's copy is what it sent";
    EXPECT_TRUE(commands().contains("f2")) << "PLUs go with the PLU send command";
}

TEST_F(Sam4sPluSessionTest, ChangesOnlySendsTheRowsChangedSinceThePluSend)
{
    saveThenSend();
    repriceTea();
    tCommList changes = list();
    changes.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLUChangesOnly>()));
    run(changes);
    ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    // The fixture gives the blocks of the latest send: still one, now with TEA alone in it.
    const QList<QByteArray> sent = core->fixture().stored("sam4s-67");
    ASSERT_EQ(sent.size(), 1);
    // The block in order: two bytes of block count, five of header, where hex 43 is file 67, then
    // the 53-byte record. That is seven bytes of code, sixteen of text filled up with zeros, ten
    // of settings and four pairs of a four-byte price and its level. The new price 1.09 is 00 00
    // 01 09, followed by level 01.
    EXPECT_EQ(sent[0].toHex(' '),
              (QByteArray::fromHex("0000430000" "0000" "00000000000102") + QByteArray("TEA").leftJustified(16, '\0') +
               QByteArray::fromHex("02000100000000000020" "0000010901" "0000000002" "0000000003" "0000000004"))
                  .toHex(' '));
}

// The register applies a PLU send by code, whole or changes only: after "PLU Changes Only" and
// "PLU" a save brings the new price with the PLUs not sent, the one deleted here among them,
// and each send's log says that only the register can delete it.
TEST_F(Sam4sPluSessionTest, AChangesOnlySendIsAppliedByCodeAndLeavesADeletedPlu)
{
    saveThenSend();
    repriceTea();
    {
        // The scope closes the table before the session opens it for its own jobs.
        auto table = pluTable();
        ASSERT_TRUE(table);
        ASSERT_TRUE(table->locate({"PLUCode"}, {101}));
        table->remove();
        // The deletion is noted apart from the row's removal. The count of 1 given here is the one
        // the log message repeats.
        tMachine::NoteRowsDeleted(dataFolder(), "PLU", *tMachineContext::Of("REG1").PrgId("PLU"), 1);
    }
    tCommList changes = list();
    // The save comes last so that the table shows what the register holds after both sends.
    changes.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLUChangesOnly>()));
    changes.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    changes.Items.push_back(saveJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    run(changes);
    ASSERT_EQ(record.statuses, (QList<int>{kGood, kGood, kGood})) << sessionLog.toStdString();
    // Two of the three jobs are sends, and each one tells of the deleted record.
    EXPECT_EQ(sessionLog.count("1 record deleted on this PC stays on the register: a send of \"PLU\" only adds "
                               "and changes records there, so delete it at the register"),
              2)
        << sessionLog.toStdString();
    auto table = pluTable();
    ASSERT_TRUE(table);
    // COFFEE is back with its old price because the register never lost it, and TEA at 1.09 shows
    // that the changed row was applied there.
    EXPECT_EQ(ReadRows(*table, {"Number", "PLUCode", "Description", "Price1"}),
              (Rows{{1, 101, "COFFEE", 1.25}, {2, 102, "TEA", 1.09}, {3, 12345678901234.0, "CAKE~SLICE", 999999.99}}));
}

TEST_F(Sam4sPluSessionTest, ARunningSaleGoesOutInThePlusFirstPairAndLeavesItsPrice)
{
    // The table must exist before the sales are filed, and an earlier send must have been made for
    // sale 2 to have ended before it.
    saveThenSend();
    // sale 1 runs now: TEA at 0.50; sale 2 ended yesterday: COFFEE at 0.10
    tEcrPrgSam4s7000PLUSale sale;
    sale.SetMachine(tMachineContext::Of("REG1"));
    // Read once, so that both sales are laid out from the same moment. Sale 1 spans yesterday to
    // tomorrow and therefore runs at any hour of the test. Sale 2 ends two days back.
    const QDateTime now = QDateTime::currentDateTime();
    FilePrgTable(sale, dataFolder(), {"SaleNumber", "Description", "StartDate", "StartTime", "EndDate", "EndTime"},
                 {{1, "Sale 1", now.date().addDays(-1), QTime(0, 0), now.date().addDays(1), QTime(23, 59)},
                  {2, "Sale 2", now.date().addDays(-3), QTime(0, 0), now.date().addDays(-2), QTime(23, 59)}});
    const QString items = sale.GetDetailTableName();
    // The items of a sale lie in a table of their own, tied to the sale by SaleNumber, and it is
    // created here before rows are added.
    ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), sale.GetDetailFieldDefs(), sale.GetDetailIndexDefs(), items));
    {
        platform::Table t(dataFolder(), items);
        t.open();
        for (const auto& [number, code, price] : {std::tuple{1, 102.0, 0.50}, std::tuple{2, 101.0, 0.10}}) {
            t.append();
            t.setValue("SaleNumber", number);
            t.setValue("PluCode", code);
            t.setValue("SalePrice", price);
            t.post();
        }
    }
    tCommList send = list();
    send.Items.push_back(sendJob(std::make_unique<tEcrPrgSam4s7000PLU>()));
    run(send);
    ASSERT_EQ(record.statuses, QList<int>{kGood}) << sessionLog.toStdString();
    const QList<QByteArray> sent = core->fixture().stored("sam4s-67");
    ASSERT_EQ(sent.size(), 1);
    // Cuts off the two bytes of block count and the five of header, so that offsets count from the
    // first record.
    const QByteArray records = sent[0].mid(2 + 5);
    // Records are 53 bytes long and the first price pair starts at byte 33, so TEA, the second
    // record, has its pair at 53 + 33 = 86. The price 0.50 is 00 00 00 50, followed by level 01.
    EXPECT_EQ(records.mid(53 + 33, 5).toHex(' '), "00 00 00 50 01") << "TEA's first pair holds its sale price";
    EXPECT_EQ(records.mid(33, 5).toHex(' '), "00 00 01 25 01") << "COFFEE's ended sale leaves its price";
    auto table = pluTable();
    ASSERT_TRUE(table);
    // The send marks TEA as on sale beside its own 0.99. The PLUs without a running sale have an
    // empty sale price, not 0.
    EXPECT_EQ(ReadRows(*table, {"PLUCode", "Price1", "OnSale", "SalePrice"}),
              (Rows{{101.0, 1.25, false, QVariant()}, {102.0, 0.99, true, 0.5}, {12345678901234.0, 999999.99, false, QVariant()}}))
        << "the PLU keeps its own price; a sale ended before the last send touches nothing";
}
