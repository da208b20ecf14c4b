// The PLU reports read from records worked by hand from the register's forms: the record
// sized by the report's flags (levels, description) and the allocation's widths, a row a
// level with promo and waste on level 1, descriptions and groups from the PLU file or the
// record, and the stock report.
#include "registers/sam4s7000/reports/plu.h"

#include "registers/sam4s7000/programming/group.h"
#include "registers/sam4s7000/programming/plu.h"

#include "engine/pollcontext.h"
#include "registers/sam4s7000/testing/sam4sreportbed.h"

namespace sam4splureporttest {

using sam4sreportbed::frame;

class Sam4sPluReportTest : public Sam4sReportBed {
protected:
    // PLU 101 "COFFEE" of group 5 in the machine's PLU file.
    void filePlus()
    {
        tEcrPrgSam4s7000PLU plus;
        plus.SetMachine(tMachineContext::Of("REG1"));
        // The lookups go by PLUCode 101, not by the file's own Number 1. PLU 102 is left out on
        // purpose of the tests that want a PLU the file lacks.
        FilePrgTable(plus, dataFolder(), {"Number", "PLUCode", "Description", "Group1"}, {{1, 101.0, "COFFEE", 5}});
    }

    template <class Report>
    void ofMachine(Report& report, quint8 flags, int counter, int total)
    {
        // Set before the poll so the names and groups come from the REG1 file that filePlus
        // writes. The flags are put in by hand, which lets a test check the record size before
        // anything is polled.
        report.SetMachine(tMachineContext::Of("REG1"));
        report.SetWidths(counter, total);
        report.SamRptHeaderByte = flags;
    }
};

}  // namespace sam4splureporttest

using namespace sam4splureporttest;

TEST_F(Sam4sPluReportTest, ThreeLevelsAPluWithPromoAndWasteOnTheFirst)
{
    filePlus();
    tEcrRptSam4s7000PLU report;
    // 0x31 is a level count of 3 in the high nibble with bit 0 on, so three pairs follow, and bit
    // 1 off, so the record has no description.
    ofMachine(report, 0x31, 4, 6);
    // 7 for the code, 4 + 4 for promo and waste, and 3 * (4 + 6) for the levels.
    ASSERT_EQ(report.GetRecordSize(), 45);
    // 28 records of 45 bytes fill 1260 bytes of a block.
    ASSERT_EQ(report.RecordsPerBlock(), 28);
    // 101: promo 1.00, waste 0.50, levels (2.00, 2.50), (1.00, 1.50), (0, 0);
    // 102: level 1 (3.00, -2.97)
    const QByteArray records = QByteArray::fromHex(
        "00000000000101" "0000100C" "0000050C" "0000200C" "00000000250C" "0000100C" "00000000150C" "0000000C" "00000000000C"
        "00000000000102" "0000000C" "0000000C" "0000300C" "00000000297D" "0000000C" "00000000000C" "0000000C" "00000000000C");
    const QString why = poll(report, {frame({}), frame(records)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // The record holds the count before the amount, while the columns asked for here put Amount
    // first: 0000200C and 00000000250C become 2.5, 2.0. The all-zero levels are expected too, so
    // zeroSkipFields does not keep a row out of the stored table.
    EXPECT_EQ(rows(report.GetTableName(), {"PLUCode", "Level", "Description", "Promo", "Waste", "Amount", "Quantity"}),
              (Rows{{101.0, 1, "COFFEE", 1.0, 0.5, 2.5, 2.0},
                    {101.0, 2, "COFFEE", 0.0, 0.0, 1.5, 1.0},
                    {101.0, 3, "COFFEE", 0.0, 0.0, 0.0, 0.0},
                    {102.0, 1, "Undefined", 0.0, 0.0, -2.97, 3.0},
                    {102.0, 2, "Undefined", 0.0, 0.0, 0.0, 0.0},
                    {102.0, 3, "Undefined", 0.0, 0.0, 0.0, 0.0}}));
}

TEST_F(Sam4sPluReportTest, ADescriptionInTheRecordAndOnePairWhateverTheLevelCount)
{
    filePlus();
    tEcrRptSam4s7000PLUByGroup report;
    // 0x32 has bit 1 on, so a description is in the record, and bit 0 off, so the level count of 3
    // is ignored and a single pair follows.
    ofMachine(report, 0x32, 4, 5);
    ASSERT_EQ(report.GetRecordSize(), 7 + 16 + 8 + 9);
    // 101 "TEA" in the record (the file's name is not used), 102 blank: level 1 (1.00, 0.99)
    const QByteArray records = QByteArray::fromHex(
        "00000000000101" "54454100000000000000000000000000" "0000000C" "0000000C" "0000100C" "000000099C"
        "00000000000102" "20202000000000000000000000000000" "0000000C" "0000000C" "0000100C" "000000099C");
    const QString why = poll(report, {frame({}), frame(records)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // PLU 102 comes first although it was sent second, because the key sorts by group and 0 is
    // below 5. Its description of three spaces and zero bytes counts as blank.
    EXPECT_EQ(rows(report.GetTableName(), {"Number", "PLUCode", "Level", "Description", "Amount", "Quantity"}),
              (Rows{{0, 102.0, 1, "Undefined", 0.99, 1.0}, {5, 101.0, 1, "TEA", 0.99, 1.0}}))
        << "the group from the PLU file, 0 for a PLU it lacks";
}

TEST_F(Sam4sPluReportTest, FlagsCountingNoLevelsKeepPromoAndWaste)
{
    tEcrRptSam4s7000PLU report;
    // Bit 0 asks for a pair per level while the high nibble counts none, so the record stops after
    // waste: 7 + 4 + 4 = 15 bytes.
    ofMachine(report, 0x01, 4, 5);
    ASSERT_EQ(report.GetRecordSize(), 15);
    const QString why = poll(report, {frame({}), frame(QByteArray::fromHex("00000000000101" "0000100C" "0000050C"))});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // The single row keeps 1.00 and 0.50. Its zero amount and quantity are filled in by the
    // parser, as the frame has no bytes for them.
    EXPECT_EQ(rows(report.GetTableName(), {"PLUCode", "Level", "Promo", "Waste", "Amount", "Quantity"}),
              (Rows{{101.0, 1, 1.0, 0.5, 0.0, 0.0}}));
}

TEST_F(Sam4sPluReportTest, TheStockOfEachPlu)
{
    filePlus();
    tEcrRptSam4s7000PLUStock report;
    ofMachine(report, 0x02, 4, 5);
    // 7 + 16 + 4: one counter follows the description, and there is no total.
    ASSERT_EQ(report.GetRecordSize(), 27);
    const QByteArray records = QByteArray::fromHex("00000000000101" "434F4646454500000000000000000000" "0001250C"
                                                   "00000000000102" "00000000000000000000000000000000" "0000100D");
    const QString why = poll(report, {frame({}), frame(records)});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // 0001250C is 1250 hundredths, 12.5. The D at the end of 0000100D makes the other count
    // negative, -1.0. A description of zero bytes alone is blank as well.
    EXPECT_EQ(rows(report.GetTableName(), {"PLUCode", "Description", "StockCount"}),
              (Rows{{101.0, "COFFEE", 12.5}, {102.0, "Undefined", -1.0}}));

    tEcrRptSam4s7000PLUStock lookedUp;
    // With flags 0x00 the record is just code and count, 11 bytes, so the name has to come from
    // filePlus.
    ofMachine(lookedUp, 0x00, 4, 5);
    ASSERT_EQ(lookedUp.GetRecordSize(), 11);
    EXPECT_EQ(poll(lookedUp, {frame({}), frame(QByteArray::fromHex("00000000000101" "0000001C"))}), "");
    // Both reports store into the same table, so the first one's name serves to read it. The later
    // poll's row is taken as the last one, PollId being first in the key.
    EXPECT_EQ(rows(report.GetTableName(), {"PLUCode", "Description", "StockCount"}).last(),
              (QVariantList{101.0, "COFFEE", 0.01}))
        << "the PLU file's name";
}

TEST_F(Sam4sPluReportTest, ARepeatedStockPluFailsThePollWithNothingKept)
{
    tEcrRptSam4s7000PLUStock report;
    ofMachine(report, 0x00, 4, 5);
    const QString why =
        poll(report, {frame({}), frame(QByteArray::fromHex("00000000000101" "0000001C" "00000000000101" "0000002C"))});
    EXPECT_FALSE(why.isEmpty());
    // The first row was valid by itself, yet it must be gone too, and the poll may not be listed
    // in AllPolls.
    EXPECT_TRUE(rows(report.GetTableName(), {"PLUCode"}).isEmpty());
    EXPECT_TRUE(rows("AllPolls", {"PollId"}).isEmpty());
}

TEST_F(Sam4sPluReportTest, APrintLinksTheMachinesPluFileWhenConsolidatedAndItsGroupsAlways)
{
    filePlus();
    tEcrPrgSam4s7000Group groups;
    groups.SetMachine(tMachineContext::Of("REG1"));
    FilePrgTable(groups, dataFolder(), {"Number", "Description"}, {{5, "DRINKS"}});
    // One level: 7 + 4 + 4 + 4 + 6 = 25 bytes, fitting the flags 0x11 and widths 4 and 6 used
    // below.
    const QByteArray record = QByteArray::fromHex("00000000000101" "0000000C" "0000000C" "0000100C" "00000000250C");

    tEcrRptSam4s7000PLU plu;
    ofMachine(plu, 0x11, 4, 6);
    ASSERT_TRUE(poll(plu, {frame({}), frame(record)}).isEmpty());
    EXPECT_FALSE(plu.GetPrintLookup(PollContext{plu.PollId, false, 0, 0})) << "a plain poll prints its own names";
    // The same PollId as above; just the third value differs, and -1 there marks the poll as
    // consolidated.
    const auto pluLookup = plu.GetPrintLookup(PollContext{plu.PollId, false, -1, 0});
    ASSERT_TRUE(pluLookup);
    EXPECT_EQ(pluLookup->table, tMachineContext("REG1").PrgId("PLU").value() + ".tEcrPrgSam4s7000PLU.dat");
    EXPECT_EQ(pluLookup->fields, QStringList{"PLUCode"});

    tEcrRptSam4s7000PLUByGroup byGroup;
    ofMachine(byGroup, 0x11, 4, 6);
    ASSERT_TRUE(poll(byGroup, {frame({}), frame(record)}).isEmpty());
    // A plain poll, which gave the PLU report no link, still links the groups.
    const auto groupLookup = byGroup.GetPrintLookup(PollContext{byGroup.PollId, false, 0, 0});
    ASSERT_TRUE(groupLookup);
    EXPECT_EQ(groupLookup->table, tMachineContext("REG1").PrgId("Group").value() + ".tEcrPrgSam4s7000Group.dat");
    EXPECT_EQ(groupLookup->fields, QStringList{"Number"});

    // Neither polled nor given a machine: this report answers without looking at the poll, so a
    // consolidated context borrowed from byGroup will do.
    tEcrRptSam4s7000PLUStock stock;
    EXPECT_FALSE(stock.GetPrintLookup(PollContext{byGroup.PollId, false, -1, 0})) << "the stock print links nothing";
}
