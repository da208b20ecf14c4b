// TEC 1595 files moved whole: reply blocks into rows, rows into sent blocks, round trips,
// what a PLU save keeps, and the simulated store of tools/simulator/fixtures.
#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/names.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/testing/tec1595filebed.h"

#include "engine/ecrerrors.h"
#include "tools/simulator/fixture.h"

namespace tectransfer {

// `count` department records, byte 0 holding 50 + i (the place decides the number).
QList<QByteArray> deptRecords(int count)
{
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i) {
        // 32 bytes is the department record's width: 14 of these make the 448 bytes that the block
        // size check below asks for.
        QByteArray record(32, '\0');
        record[0] = char(0x50 + i);
        // The padding to 16 matters: a shorter text put in place of 16 bytes would shrink the
        // record and move its end. For i = 2 the result is byte 0 = 0x52 and "DEPT 3" with ten
        // spaces at bytes 3 to 18.
        record.replace(3, 16, QStringLiteral("DEPT %1").arg(i + 1).leftJustified(16).toLatin1());
        records << record;
    }
    return records;
}

// Numbers run from 1, so the record at index 39 says "TEXT 40". The text is padded to `width` but
// not cut, so a pattern longer than `width` would give a record of the wrong size.
QList<QByteArray> textRecords(int count, int width, const QString& pattern = QStringLiteral("TEXT %1"))
{
    QList<QByteArray> records;
    for (int i = 1; i <= count; ++i)
        records << pattern.arg(i).leftJustified(width).toLatin1();
    return records;
}

// Turns block lengths in bytes into records per block, in the order sent: 448 bytes at 32 give 14.
// The division drops a remainder, so a block with a torn record at its end would count as its
// whole records only.
QList<int> sizes(const QList<QByteArray>& blocks, int recordSize)
{
    QList<int> counts;
    for (const QByteArray& b : blocks)
        counts << int(b.size() / recordSize);
    return counts;
}

// Calls `row` with 1 to `count` in that order, so the row at index i was made for number i + 1. A
// count of 0 gives no rows.
Rows numbered(int count, const std::function<QVariantList(int)>& row)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        rows << row(n);
    return rows;
}

// Every row must reach `index`. A value that does not convert to a number reads as 0, which shows
// up as a gap when compared with oneTo().
QList<int> column(const Rows& rows, int index = 0)
{
    QList<int> values;
    for (const QVariantList& r : rows)
        values << r[index].toInt();
    return values;
}

QList<int> oneTo(int n)
{
    QList<int> values;
    for (int i = 1; i <= n; ++i)
        values << i;
    return values;
}

}  // namespace tectransfer

using namespace tectransfer;

class Tec1595Transfer : public Tec1595FileBed {};

TEST_F(Tec1595Transfer, ReplyBlocksBecomeRowsNumberedByTheirPlace)
{
    tEcrPrgTEC1595Dept dept;
    // A reply's first block is built with true and the number of records in the whole reply; the
    // blocks after it are built with false and 0.
    receive(dept, {TecReplyBlock(deptRecords(3).join(), 3, true, 3)});
    EXPECT_EQ(column(rowsOf(dept, {"DeptNumber"})), QList<int>({1, 2, 3}));
    EXPECT_EQ(rowsOf(dept, {"Description"}).value(2).value(0).toString(), "DEPT 3      ") << "16 characters kept as 12";

    // the k-th record is entry k, also after a block the register did not fill
    receive(dept, {TecReplyBlock(deptRecords(3).join(), 3, true, 5), TecReplyBlock(deptRecords(2).join(), 2, false, 0)});
    // The second block's records start again at "DEPT 1" with 0x50 in byte 0. Only a count carried
    // on over both blocks gives 1 to 5; numbering by block or by byte 0 would repeat 1 and 2.
    EXPECT_EQ(column(rowsOf(dept, {"DeptNumber"})), oneTo(5));

    tEcrPrgTEC1595Group group;
    const QList<QByteArray> groups = textRecords(40, 12);
    // 39 records go in the first block and the 40th travels alone, so its number can only come
    // from the 39 before it.
    receive(group, {TecReplyBlock(groups.mid(0, 39).join(), 39, true, 40), TecReplyBlock(groups[39], 1, false, 0)});
    const Rows back = rowsOf(group, {"Number", "Description"});
    EXPECT_EQ(column(back), oneTo(40));
    // Index 39 is entry 40. The padding is part of the saved text, so the expected string carries
    // its spaces up to 12.
    EXPECT_EQ(back[39][1].toString(), "TEXT 40     ");
}

TEST_F(Tec1595Transfer, ABlockThatDoesNotAddUpFailsTheSaveAndKeepsTheTable)
{
    tEcrPrgTEC1595Dept dept;
    // This row is the witness: the save fails below, and the table must still hold exactly this
    // row afterwards.
    tableOf(dept, {"DeptNumber", "Description"}, {{1, "KEPT"}});
    try {
        // 33 bytes is one more than a 32-byte record. The message names the size of a full block,
        // 14 records of 32 bytes, and not the size of the one record announced.
        receive(dept, {TecReplyBlock(QByteArray(33, '\0'), 1, true, 1)});
        // Reached only if nothing was thrown. The exception is caught by hand, not with
        // EXPECT_THROW, because its text is checked too.
        ADD_FAILURE() << "the save went through";
    } catch (const ERecMismatch& e) {
        EXPECT_STREQ(e.what(), "Block Size Mismatch, got: 33  expecting: 448");
    }
    EXPECT_EQ(RowTexts(rowsOf(dept, {"DeptNumber", "Description"})), RowTexts({{1, "KEPT"}}));

    // a broken third block: the rows of the first two are not kept either
    tEcrPrgTEC1595Group group;
    tableOf(group, {"Number", "Description"}, {{1, "KEPT"}});
    const QList<QByteArray> texts = textRecords(80, 12);
    // Two blocks of 39 whole records come first, then 13 bytes where a 12-byte record belongs. By
    // then 78 good records have arrived, so the table stays as it was only if nothing is kept
    // until the whole reply has been checked.
    EXPECT_THROW(receive(group, {TecReplyBlock(texts.mid(0, 39).join(), 39, true, 80),
                                 TecReplyBlock(texts.mid(39, 39).join(), 39, false, 0),
                                 TecReplyBlock(texts[78] + "X", 1, false, 0)}),
                 ERecMismatch);
    EXPECT_EQ(RowTexts(rowsOf(group, {"Number", "Description"})), RowTexts({{1, "KEPT"}}));
}

TEST_F(Tec1595Transfer, SentBlocksHoldTheRecordsEachFileSends)
{
    // `make` builds a new file object for each case, since the cases differ in type. `blocks`
    // lists the records expected in each sent block, in sending order.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<tEcrPrg>()> make;
        QStringList columns;
        Rows rows;
        QList<int> blocks;
    };
    // Only the record counts are compared in this test, so any short text will do for the
    // descriptions.
    const auto text = [](int n) { return QVariantList{n, QStringLiteral("T%1").arg(n)}; };
    // The counts of a case add up to its rows: 7 x 14 + 1 = 99 departments, 28 + 29 + 29 + 13 = 99
    // PLU group names. The first block of PLU group names holds one record fewer than the full
    // ones after it. An empty table sends no block at all, not an empty one.
    const Case cases[] = {
        {"99 departments", [] { return std::make_unique<tEcrPrgTEC1595Dept>(); }, {"DeptNumber", "Description"},
         numbered(99, text), {14, 14, 14, 14, 14, 14, 14, 1}},
        {"99 PLU group names", [] { return std::make_unique<tEcrPrgTEC1595PLUGroupName>(); }, {"Number", "Description"},
         numbered(99, text), {28, 29, 29, 13}},
        {"7 store message lines", [] { return std::make_unique<tEcrPrgTEC1595StoreMsg>(); }, {"Number", "Description"},
         numbered(7, text), {6, 1}},
        {"99 salespeople", [] { return std::make_unique<tEcrPrgTEC1595Salesperson>(); }, {"Number", "Name"},
         numbered(99, text), {34, 34, 31}},
        {"30 groups", [] { return std::make_unique<tEcrPrgTEC1595Group>(); }, {"Number", "Description"},
         numbered(30, text), {30}},
        {"an empty table", [] { return std::make_unique<tEcrPrgTEC1595Dept>(); }, {"DeptNumber"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<tEcrPrg> prg = c.make();
        // The record size is asked of the file itself, and comparing whole lists checks the number
        // of blocks and their order as well as their fill.
        EXPECT_EQ(sizes(sent(*prg, c.columns, c.rows), prg->GetRecordSize()), c.blocks);
    }
}

TEST_F(Tec1595Transfer, AListRowGoesToItsOwnEntry)
{
    tEcrPrgTEC1595Group group;
    // group 5 deleted: group 6 stays at entry 6, entry 5 is blank
    const QList<QByteArray> blocks = sent(group, {"Number", "Description"},
                                          {{1, "G1"}, {2, "G2"}, {3, "G3"}, {4, "G4"}, {6, "SIX"}});
    ASSERT_EQ(blocks.size(), 1);
    const QList<QByteArray> records = TecRecordsOf(blocks, 12);
    // Five rows make six records, because the highest number decides the length. The check stops
    // the test here, as the next lines index up to record 5.
    ASSERT_EQ(records.size(), 6);
    EXPECT_EQ(records[4], QByteArray(12, ' '));
    EXPECT_EQ(records[5], QByteArray("SIX         "));

    // two salespeople at one entry cannot both go out
    tEcrPrgTEC1595Salesperson salesperson;
    try {
        // The codes 10 and 11 differ, but both rows claim Number 1, and the number alone picks the
        // entry. Sending either row would silently lose the other, so the send must throw.
        sent(salesperson, {"Number", "SalesPersonCode", "Name"}, {{1, 10, "A"}, {1, 11, "B"}});
        ADD_FAILURE() << "the send went through";
    } catch (const tec::TecRangeError& e) {
        EXPECT_THAT(e.what(), testing::HasSubstr("Salesperson Table, row 1: Number 1 is held by another row too"));
    }
}

TEST_F(Tec1595Transfer, ChangesOnlySendsTheChangedRows)
{
    tEcrPrgTEC1595PLUChangesOnly changes;
    const auto table = tableOf(changes, {"PLUCode", "Description", "Changed"}, {{1, "A", false}, {2, "B", false}});
    // The filter belongs to this table object; the second table made below needs its own.
    table->setFilter(platform::Filter::eq(QStringLiteral("Changed"), true));
    EXPECT_TRUE(sendTable(changes, *table).isEmpty()) << "nothing changed, no block";

    // Row 1 stays unchanged beside the changed row 2, so a send that ignored the mark would give
    // two records and fail the size check.
    const auto changed = tableOf(changes, {"PLUCode", "Description", "Changed"}, {{1, "A", false}, {2, "B", true}});
    changed->setFilter(platform::Filter::eq(QStringLiteral("Changed"), true));
    const QList<QByteArray> blocks = sendTable(changes, *changed);
    ASSERT_EQ(blocks.size(), 1);
    ASSERT_EQ(blocks[0].size(), 54);
    // The code goes out as 14 decimal digits, two to a byte, so PLU 2 ends in 02. This also proves
    // that row 2 was sent and not row 1.
    EXPECT_EQ(blocks[0].left(7).toHex().toStdString(), "00000000000002");
    // Index 53 is the last byte of the 54. The records that pluRecord() builds for a reply,
    // further down, are 53 bytes long.
    EXPECT_EQ(blocks[0][53], '\0');
}

TEST_F(Tec1595Transfer, EveryFileComesBackAsItWasSent)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<tEcrPrg>()> make;
        QStringList columns;
        Rows rows;
    };
    // The rows are written just as they must return, so the texts carry their padding: 12
    // characters for departments, groups and salespeople, 16 for PLUs and PLU groups, 32 for
    // message lines. A shorter text would come back padded and differ. The 40 PLU groups and 7
    // message lines need more than one block, so these cases also cross a block boundary. PLU
    // codes are doubles, which hold 14 digits exactly.
    const Case cases[] = {
        {"departments", [] { return std::make_unique<tEcrPrgTEC1595Dept>(); },
         {"DeptNumber", "LinkedMajorGroup", "Description", "PresetPrice", "Hash", "GasDept", "CigaretteAgeLimit",
          "Tax4", "HALO", "LALO", "LinkedDept"},
         {{1, 2, "FROZEN~FOODS", 9999.99, 1, true, 1, true, 200.0, 5.0, 99}, {2, 0, "~D~P2       ", 0.0, 0, false, 0, false, 0.0, 0.0, 0}}},
        {"preset prices", [] { return std::make_unique<tEcrPrgTEC1595DeptPresetPrice>(); },
         {"DeptCode", "Price", "PresetInfo"}, {{3, 1.25, 80}, {7, 12.34, 0}}},
        {"PLUs", [] { return std::make_unique<tEcrPrgTEC1595PLU>(); },
         {"PLUCode", "Description", "DeptNumber", "Price1", "HiCone", "PresetPrice", "Tax2", "UnitPrice", "MixMatch",
          "Tare2Rate", "UserGroup1", "UserGroup1Desc"},
         {{4006381333931.0, "PENCIL HB       ", 1, 0.89, true, true, false, 0.25, 12, 1.5, 4, "OFFICE"},
          {12345678901234.0, "GIFT CARD       ", 99, 25.0, false, false, true, 0.0, 0, 0.0, QVariant(), QVariant()}}},
        {"PLUs changed", [] { return std::make_unique<tEcrPrgTEC1595PLUChangesOnly>(); },
         {"PLUCode", "Description", "Price1"}, {{5.0, "FIVE            ", 5.55}}},
        {"groups", [] { return std::make_unique<tEcrPrgTEC1595Group>(); }, {"Number", "Description"},
         {{1, "PRODUCE     "}, {2, "~G~P02      "}}},
        {"major groups", [] { return std::make_unique<tEcrPrgTEC1595MajorGroupName>(); }, {"Number", "Description"},
         {{1, "FOOD        "}}},
        {"PLU groups", [] { return std::make_unique<tEcrPrgTEC1595PLUGroupName>(); }, {"Number", "Description"},
         numbered(40, [](int n) { return QVariantList{n, QStringLiteral("PLU GP%1").arg(n, 2, 10, QLatin1Char('0')).leftJustified(16)}; })},
        {"store message", [] { return std::make_unique<tEcrPrgTEC1595StoreMsg>(); }, {"Number", "Description"},
         numbered(7, [](int n) { return QVariantList{n, QStringLiteral("LINE %1").arg(n).leftJustified(32)}; })},
        {"salespeople", [] { return std::make_unique<tEcrPrgTEC1595Salesperson>(); }, {"Number", "SalesPersonCode", "Name"},
         {{1, 11.0, "ANNA        "}, {2, 42.0, "~S~P05      "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<tEcrPrg> prg = c.make();
        EXPECT_EQ(RowTexts(roundTrip(*prg, c.columns, c.rows)), RowTexts(c.rows));
    }
}

class Tec1595PluSave : public Tec1595FileBed {
protected:
    // Builds 7 bytes of code, 16 of text, a byte of 1, 3 of price and 26 zeros: 53 bytes. `code`
    // must be 14 digits and `price` 6, or the bytes behind them shift. The price counts cents in
    // decimal digits, so "000249" is 2.49.
    static QByteArray pluRecord(const char* code, const char* price)
    {
        return QByteArray::fromHex(code) + QByteArray("ITEM            ") + QByteArray(1, '\x01') +
               QByteArray::fromHex(price) + QByteArray(26, '\0');
    }
};

TEST_F(Tec1595PluSave, KeepsUserGroupsAndTheRegularPriceOfASale)
{
    tEcrPrgTEC1595PLU plu;
    const QStringList columns = {"PLUCode", "Price1", "OnSale", "SalePrice", "UserGroup1", "UserGroup1Desc",
                                 "UserGroup2", "UserGroup2Desc"};
    // Each saved row is one case: a code with a group and a leftover text for an empty second
    // group, two equal sales that the reply will treat differently, and a code the reply does not
    // contain.
    tableOf(plu, columns,
            {{4006381333931.0, 1.0, QVariant(), QVariant(), 3, "SNACKS", QVariant(), "STALE"},
             {12.0, 3.99, true, 2.49, QVariant(), QVariant(), QVariant(), QVariant()},
             {13.0, 3.99, true, 2.49, QVariant(), QVariant(), QVariant(), QVariant()},
             {14.0, 1.0, QVariant(), QVariant(), 9, "GONE", QVariant(), QVariant()}});
    // PLU 12 arrives at 2.49, its sale price; PLU 13 at 2.99, neither its sale price nor its
    // regular 3.99. PLU 14 is left out and PLU 15 is new.
    receive(plu, TecReplyBlocks({pluRecord("04006381333931", "000100"), pluRecord("00000000000012", "000249"),
                                 pluRecord("00000000000013", "000299"), pluRecord("00000000000015", "000100")},
                                8));
    // The rows come back in code order, not reply order, so the 13-digit code is now last. PLU 14
    // is gone together with its group, since the save leaves only the codes the register sent.
    EXPECT_EQ(RowTexts(rowsOf(plu, columns)),
              RowTexts(Rows({// saved during its sale: the regular price and the sale come back
                    {12.0, 3.99, true, 2.49, QVariant(), QVariant(), QVariant(), QVariant()},
                    // the register's price changed since: it stands, the sale state goes
                    {13.0, 2.99, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                    {15.0, 1.0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                    // a 13-digit code keeps its groups; an empty second group brings no text
                    {4006381333931.0, 1.0, QVariant(), QVariant(), 3, "SNACKS", QVariant(), QVariant()}})));
    // Row 3 is the 13-digit code. It was in the table before, yet after the save it has a date
    // added, no date modified and no change mark.
    const Rows stamps = rowsOf(plu, {"DtAdded", "DtModified", "Changed"});
    EXPECT_TRUE(stamps[3][0].toDateTime().isValid());
    EXPECT_TRUE(stamps[3][1].isNull());
    EXPECT_TRUE(stamps[3][2].isNull());
}

// The simulated register's store: every list decodes into its rows.
TEST_F(Tec1595Transfer, TheSimulatorsStoreDecodes)
{
    const sim::Fixture store = sim::Fixture::load(QStringLiteral(TEC1595_FIXTURES "/tec1595-store.txt"));
    // Finds a file's section by its command bytes, so no list of names is needed here. A failed
    // ASSERT leaves only this lambda and not the test; the row count asserted after each load is
    // what stops the test.
    const auto load = [&](tEcrPrgTEC1595& prg) {
        const QString section = QStringLiteral("prg-") + QLatin1String(prg.CommandBytes());
        ASSERT_TRUE(store.has(section)) << section.toStdString();
        receive(prg, TecReplyBlocks(store.blocks(section), prg.GetRecordsPerBlock()));
    };

    tEcrPrgTEC1595Dept dept;
    load(dept);
    const Rows depts = rowsOf(dept, {"DeptNumber", "Description", "PresetPrice", "HALO", "LinkedDept", "AlcoholAgeLimit"});
    ASSERT_EQ(depts.size(), 99);
    EXPECT_EQ(column(depts), oneTo(99));
    // Index 11 is department 12. It has the same text, price, HALO and linked department as the
    // first row of the round trip test.
    EXPECT_EQ(RowTexts({depts[11]}), RowTexts({QVariantList({12, "FROZEN~FOODS", 9999.99, 200.0, 99, 0})}));
    EXPECT_EQ(RowTexts({depts[19]}), RowTexts({QVariantList({20, "BEER & WINE ", 0.0, 0.0, 0, 1})}));
    EXPECT_EQ(depts[40][1].toString(), "~D~P41      ");

    tEcrPrgTEC1595PLU plu;
    load(plu);
    const Rows plus = rowsOf(plu, {"PLUCode", "Description", "DeptNumber", "Price1", "Tare2Rate"});
    ASSERT_EQ(plus.size(), 20);
    // Picks the first and last rows, one with a tare, and a 13-digit code. The last code has 14
    // digits, the full width of the record's 7 code bytes.
    EXPECT_EQ(RowTexts({plus[0], plus[2], plus[14], plus[19]}),
              RowTexts({{1.0, "BANANAS         ", 2, 0.59, 0.0}, {99.0, "~S~O~D~A        ", 15, 2.49, 12.5},
                        {4006381333931.0, "PENCIL HB       ", 1, 0.89, 0.0},
                        {98765432109876.0, "RED WINE        ", 20, 12.99, 0.0}}));

    tEcrPrgTEC1595Group group;
    tEcrPrgTEC1595MajorGroupName majorGroup;
    tEcrPrgTEC1595PLUGroupName pluGroup;
    tEcrPrgTEC1595StoreMsg message;
    // Each list gives the number of rows, then the first and the last text. Base class pointers
    // let one loop load four different file types.
    const std::pair<tEcrPrgTEC1595*, QStringList> lists[] = {
        {&group, {"30", "PRODUCE", "~G~P30"}},
        {&majorGroup, {"10", "FOOD", "~M~G~P10"}},
        {&pluGroup, {"99", "PLU GP01", "PLU GP99"}},
        {&message, {"7", "~T~H~A~N~K ~Y~O~U", "VAT NO 123 4567 89"}},
    };
    for (const auto& [prg, expected] : lists) {
        SCOPED_TRACE(prg->ClassName().toStdString());
        load(*prg);
        const Rows rows = rowsOf(*prg, {"Number", "Description"});
        ASSERT_EQ(rows.size(), expected[0].toInt());
        EXPECT_EQ(column(rows), oneTo(expected[0].toInt()));
        // The saved texts keep their padding, so they are trimmed to compare with the short texts
        // above.
        EXPECT_EQ(rows.first()[1].toString().trimmed(), expected[1]);
        EXPECT_EQ(rows.last()[1].toString().trimmed(), expected[2]);
    }

    tEcrPrgTEC1595Salesperson salesperson;
    load(salesperson);
    const Rows people = rowsOf(salesperson, {"Number", "SalesPersonCode", "Name"});
    ASSERT_EQ(people.size(), 99);
    EXPECT_EQ(RowTexts({people[1]}), RowTexts({{2, 42.0, "~S~P05      "}}));
}

TEST_F(Tec1595Transfer, DefaultListsAndWhatEachFileOffers)
{
    tEcrPrgTEC1595Dept dept;
    auto depts = tableOf(dept, {"DeptNumber"}, {});
    depts->open();
    // InsertDefaults works on an open table. The table is closed again before rowsOf() reads the
    // rows back.
    dept.InsertDefaults(*depts);
    depts->close();
    const Rows deptRows = rowsOf(dept, {"DeptNumber", "Description", "PresetPrice", "Hash", "Tax1"});
    ASSERT_EQ(deptRows.size(), 99);
    // Default texts are stored without padding, "~D~P1", while a text received from the register
    // is padded to 12.
    EXPECT_EQ(RowTexts({deptRows[0], deptRows[98]}), RowTexts({{1, "~D~P1", 0, 0, false}, {99, "~D~P99", 0, 0, false}}));

    tEcrPrgTEC1595PLUGroupName pluGroups;
    auto groups = tableOf(pluGroups, {"Number"}, {});
    groups->open();
    pluGroups.InsertDefaults(*groups);
    groups->close();
    const Rows groupRows = rowsOf(pluGroups, {"Number", "Description"});
    ASSERT_EQ(groupRows.size(), 99);
    // Index 6 is number 7. The default name has two digits, PLU GP07, as the names in the
    // simulated store do.
    EXPECT_EQ(RowTexts({groupRows[6]}), RowTexts({{7, "PLU GP07"}}));

    // the preset price change and the changes-only PLU file are sent only
    EXPECT_EQ(tEcrPrgTEC1595DeptPresetPrice().GetCapabilities() & kCapSave, 0);
    EXPECT_EQ(tEcrPrgTEC1595PLUChangesOnly().GetCapabilities() & kCapSave, 0);
    // The other half of the two checks above: a file that can be received does have the save bit.
    EXPECT_NE(dept.GetCapabilities() & kCapSave, 0);
    EXPECT_EQ(tEcrPrgTEC1595PLUChangesOnly().GetPartialSend(), tEcrPrg::PartialSend::ChangesOnly);
    const std::unique_ptr<tEcrPrg> sale = tEcrPrgTEC1595PLU().CreateSalePrg();
    ASSERT_NE(sale, nullptr) << "the PLU sale file the sales come from";
    EXPECT_EQ(sale->ClassName(), "tEcrPrgTEC1595PLUSale");
    // The command byte is wrapped in a byte array so that it compares with a string.
    EXPECT_EQ(QByteArray(1, tEcrPrgTEC1595Salesperson().GetCommandByte3()), "p");

    // the PLU files hold the register's items; the lists and the departments do not
    EXPECT_TRUE(tEcrPrgTEC1595PLU().IsItemProgram());
    EXPECT_TRUE(tEcrPrgTEC1595PLUChangesOnly().IsItemProgram());
    EXPECT_FALSE(tEcrPrgTEC1595Salesperson().IsItemProgram());
    EXPECT_FALSE(tEcrPrgTEC1595Group().IsItemProgram());
    EXPECT_FALSE(dept.IsItemProgram());
}
