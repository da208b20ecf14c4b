/*
 * Checks the pulldown groups in their two halves: the 183-byte record with a group's name and
 * stay-down digits, and the items table with its 40 places. Places are not columns of the group's
 * row, so a receive collects them while decoding and stores them after the groups, and a send
 * loads and checks them before encoding. The block tests therefore fill the items table first, run
 * blocks through the program and read the tables back. Place p of group g is then row (g - 1) * 40
 * + p - 1.
 */
#include "registers/casio8500/programming/pulldown.h"

#include "registers/casio8500/testing/casio8500files.h"

using namespace casio8500test;

namespace {

// Group "DRINKS", stay-down 2 to 5, PLU 12 in place 1 and group 2 in place 2, as 183 bytes.
QByteArray drinks()
{
    // An item takes four bytes from byte 19 on, code before type: 0012 0004 is PLU 12. The sizes
    // add up as 16 + 3 + 8 + 38 * 4 + 4 = 183.
    return QByteArray("DRINKS          ") + hex("000025" "00120004" "00020002") + QByteArray(38 * 4 + 4, '\0');
}

// The order of values in the item rows below: type before code, the reverse of the record.
const QStringList kItemColumns{"PdNumber", "ListNumber", "ItemType", "ItemCode"};

}  // namespace

TEST(Casio8500PulldownGroup, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500PulldownGroup pulldown;
    // Byte 18 holds both stay-downs, the minimum in the high digit: 25 is 2 and 5. DRINKS is
    // DecodeOnly because its row carries no items, and an encode with none loaded writes 40 empty
    // places.
    ExpectGoldenRecords(pulldown, {
        {"stay-down from byte 18", drinks(),
         {{"Description", "DRINKS          "}, {"MinStayDown", 2}, {"MaxStayDown", 5}}, GoldenWay::DecodeOnly},
        {"at the top", QByteArray("ABCDEFGHIJKLMNOP") + hex("000099") + QByteArray(164, '\0'),
         {{"Description", "ABCDEFGHIJKLMNOP"}, {"MinStayDown", 9}, {"MaxStayDown", 9}}},
    });
    EXPECT_EQ(pulldown.GetFileCodeText(), "0026");
    EXPECT_EQ(pulldown.GetPrgNumber(), 26);
    EXPECT_EQ(pulldown.GetHeaderSize(), 134);
    EXPECT_EQ(pulldown.GetRecordSize(), 183);
    EXPECT_EQ(pulldown.GetCapabilities(), kCapSend | kCapSave | kCapMaintainList);
    const QByteArray descriptor = pulldown.GetFileDescriptor();
    ASSERT_EQ(descriptor.size(), 112);
    EXPECT_EQ(descriptor.left(12), hex("63001a002e2e000006100703"));
    // Forty two-byte entries start at byte 12, so the last one stands at 12 + 39 * 2 = 90; an
    // entry lost or added between would shift it.
    EXPECT_EQ(descriptor.mid(12, 4), hex("2d042e04"));
    EXPECT_EQ(descriptor.mid(90, 4), hex("54046e01"));
    EXPECT_EQ(descriptor.right(12), hex("46001a01000100b700010028"));
    ExpectRefused(pulldown, {{{"MinStayDown", 10}}, {{"MaxStayDown", 10}}, {{"MaxStayDown", -1}}});
}

class Casio8500Pulldown : public EcrTestBed {
protected:
    // Leaves the items table holding exactly `rows`, each with four values in kItemColumns order,
    // and closed, as the program opens it by itself. Emptying it lets a test call this again
    // without rows from the call before.
    std::unique_ptr<platform::Table> items(tEcrPrgCasio8500PulldownGroup& pulldown, const Rows& rows)
    {
        const QString name = pulldown.GetDetailTableName();
        EXPECT_TRUE(CreateOrRestructureTable(dataFolder(), pulldown.GetDetailFieldDefs(), pulldown.GetDetailIndexDefs(), name));
        auto table = std::make_unique<platform::Table>(dataFolder(), name);
        table->open();
        table->emptyTable();
        for (const QVariantList& r : rows) {
            table->append();
            for (int c = 0; c < kItemColumns.size(); ++c)
                table->setValue(kItemColumns[c], r[c]);
            table->post();
        }
        table->close();
        return table;
    }
};

// 15 groups give 15 rows and 600 places, 40 a group, empty ones included; items from an
// earlier save are gone.
TEST_F(Casio8500Pulldown, ASaveGivesEveryGroupItsFortyPlaces)
{
    tEcrPrgCasio8500PulldownGroup pulldown;
    // Group 99 is beyond the 15 received, so its item would survive a save that only overwrote
    // matching places.
    auto old = items(pulldown, {{99, 1, 4, 5}});
    QList<QByteArray> blocks{{}, {}, {}};
    // A packed group is 17 zeros as a run, one plain zero, the stay-down byte, PLU 12 in place 1
    // and a run of A0 (160) zeros: 17 + 1 + 1 + 4 + 160 = 183. g / 5 puts five groups in each
    // block.
    for (int g = 0; g < 15; ++g)
        blocks[g / 5] += hex("fe1100") + hex(g == 0 ? "25" : "00") + hex("0012" "0004") + hex("fea0");
    const Rows groups = receiveBlocks(pulldown, dataFolder(), {"PdNumber", "MinStayDown", "MaxStayDown"}, blocks);
    ASSERT_EQ(groups.size(), 15);
    EXPECT_EQ(groups[0], (QVariantList{1, 2, 5}));
    EXPECT_EQ(groups[14], (QVariantList{15, 0, 0}));
    const Rows places = ReadRows(*old, kItemColumns);
    ASSERT_EQ(places.size(), 600);
    EXPECT_EQ(places[0], (QVariantList{1, 1, 4, 12}));
    EXPECT_EQ(places[1], (QVariantList{1, 2, 0, 0}));
    EXPECT_EQ(places[599], (QVariantList{15, 40, 0, 0}));
}

// A byte of an item that is no packed decimal is read as the register reads it (1C is 22),
// as in every other file: the group and its places are stored, and the log names the item.
TEST_F(Casio8500Pulldown, AnItemByteThatIsNoPackedDecimalIsReadAsTheRegisterReadsIt)
{
    tEcrPrgCasio8500PulldownGroup pulldown;
    items(pulldown, {});
    // The byte 1C counts as 1 * 10 + 12 = 22, and the 0A in the second item's type as 10. The run
    // of 9C (156) zeros covers the other 38 places and the last four bytes.
    const QByteArray block = hex("fe1100") + hex("25") + hex("001c" "0004") + hex("0012" "000a") + hex("fe9c");
    const Rows groups = receiveBlocks(pulldown, dataFolder(), {"PdNumber", "MinStayDown", "MaxStayDown"}, {block});
    ASSERT_EQ(groups, (Rows{{1, 2, 5}}));
    platform::Table saved(dataFolder(), pulldown.GetDetailTableName());
    const Rows places = ReadRows(saved, kItemColumns);
    ASSERT_EQ(places.size(), 40);
    EXPECT_EQ(places[0], (QVariantList{1, 1, 4, 22}));
    EXPECT_EQ(places[1], (QVariantList{1, 2, 10, 12}));
    // Byte numbers count within the unpacked record: item 1 starts at 19, so its second byte is
    // 20; item 2 starts at 23, so its fourth is 26.
    EXPECT_EQ(pulldown.ReceiveNotes,
              (QStringList{"Pulldown Group, record 1, item 1: byte 20 holds 1C, which is no packed decimal; read as "
                           "ItemType 4, ItemCode 22",
                           "Pulldown Group, record 1, item 2: byte 26 holds 0A, which is no packed decimal; read as "
                           "ItemType 10, ItemCode 12"}));
}

// A send writes each place by its number (a missing one empty), four groups in the first
// block after the 130 header bytes and five in each later one; an item that does not fit
// stops the send before its first byte.
TEST_F(Casio8500Pulldown, ASendWritesEachPlaceByItsNumber)
{
    tEcrPrgCasio8500PulldownGroup pulldown;
    // Group 1 has a gap before place 2 and uses the last place; group 2 has no rows at all.
    items(pulldown, {{1, 2, 2, 7}, {1, 40, 4, 9999}, {3, 1, 4, 12}});
    Rows groups;
    for (int g = 1; g <= 6; ++g)
        groups << QVariantList{g, QStringLiteral("G%1").arg(g), 1, 3};
    const QList<QByteArray> out = sendRows(pulldown, dataFolder(), {"PdNumber", "Description", "MinStayDown", "MaxStayDown"}, groups);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].size(), 130 + 4 * 183);
    EXPECT_EQ(out[1].size(), 2 * 183);
    // The program's own descriptor ends in 0028; a send puts the number of groups there.
    EXPECT_EQ(out[0].mid(128, 2), hex("0006"));
    const QByteArray first = out[0].mid(130, 183);
    // Place 1 is empty, place 2 holds group 7, places 3 to 39 are the 37 empty ones, and place 40
    // holds PLU 9999 before the four closing zeros.
    EXPECT_EQ(first.toHex().toStdString(),
              (QByteArray("G1              ") + hex("000013" "00000000" "00070002") + QByteArray(37 * 4, '\0') +
               hex("99990004" "00000000"))
                  .toHex()
                  .toStdString());
    // Group 3 is the third record, and its place 1 starts 19 bytes into it.
    EXPECT_EQ(out[0].mid(130 + 2 * 183 + 19, 4), hex("00120004"));

    // sent back as the register gives it, the groups and places come in as they went
    QList<QByteArray> back = out;
    // The records must start at the first byte of block 1, so the header that was sent comes off.
    back[0] = back[0].mid(130);
    EXPECT_EQ(receiveBlocks(pulldown, dataFolder(), {"PdNumber", "Description", "MinStayDown", "MaxStayDown"}, back).size(), 6);
    platform::Table saved(dataFolder(), pulldown.GetDetailTableName());
    const Rows places = ReadRows(saved, kItemColumns);
    ASSERT_EQ(places.size(), 240);
    EXPECT_EQ(places[1], (QVariantList{1, 2, 2, 7}));
    EXPECT_EQ(places[39], (QVariantList{1, 40, 4, 9999}));
    EXPECT_EQ(places[80], (QVariantList{3, 1, 4, 12}));
    // Place 1 had no row before the send and now has an empty one.
    EXPECT_EQ(places[0], (QVariantList{1, 1, 0, 0}));

    struct Case { Rows items; const char* fault; };
    // Places 0 and 41 lie just outside 1 to 40, and 10000 is one past four digits. 1234567 must
    // appear in full, not with an exponent.
    const Case refused[] = {
        {{{1, 41, 4, 1}}, "Pulldown Group 1, item 41"},
        {{{2, 0, 4, 1}}, "Pulldown Group 2, item 0"},
        {{{1, 1, 4, 10000}}, "Pulldown Group 1, item 1: the code 10000 is not a whole number from 0 to 9999"},
        {{{1, 1, 10000, 1}}, "Pulldown Group 1, item 1: the item's type 10000 is not one of 0 to 9999"},
        {{{1, 1, 4, 1.5}}, "Pulldown Group 1, item 1: the code 1.5 is not a whole number from 0 to 9999"},
        {{{1, 1, 4, 1234567.0}}, "Pulldown Group 1, item 1: the code 1234567 is not"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.fault);
        // Replaces the previous case's bad item, which would otherwise be reported again.
        items(pulldown, c.items);
        try {
            sendRows(pulldown, dataFolder(), {"PdNumber", "Description"}, {{1, "G1"}, {2, "G2"}});
            ADD_FAILURE() << "sent";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.fault)) << e.what();
        }
    }
}
