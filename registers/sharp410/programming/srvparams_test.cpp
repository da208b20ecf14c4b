// The SRV parameters file against the register's records: each class's default record, the
// options stored with an offset or as the tax method code, values no record can hold, the
// one row, and the reader of a machine's fractional quantity.
#include "registers/sharp410/programming/srvparams.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "engine/workfile.h"
#include "platform/table/table.h"
#include "registers/sharp/sharpfamily.h"
#include "registers/sharp410/testing/sharp410blocks.h"

namespace srvparamstest {

// Characters 18-19 are 05 because Tax4Method 1 and Tax3Method 2 make code 2 + 3. A default changed
// in kOptions needs its character changed here as well.
const QByteArray kDefault410 =
    "00020000500000000005002100100000200002040000006101043100000014000000200004000000000000000000000000000400000000000000000100000000";
// Differs from the 410 record in the three options FillDefaults sets: 60 at character 46, 11 at 52
// and 00 at 118.
const QByteArray kDefault420 =
    "00020000500000000005002100100000200002040000006001041100000014000000200004000000000000000000000000000400000000000000000000000000";
// Of the 13 added options, three set a bit by default: UPCRedKP turns 20 at character 68 into 22,
// while KPRecap, off but stored reversed, and BoldPLUOnKP make 30 at 70.
const QByteArray kDefault2A =
    "00020000500000000005002100100000200002040000006101043100000014000000223004000000000000000000000000000400000000000000000100000000";

class SrvParametersTest : public EcrTestBed {
protected:
    // `prg`'s table (emptied), open.
    std::unique_ptr<platform::Table> emptyTable(tEcrPrg& prg)
    {
        auto table = FilePrgTable(prg, dataFolder(), {}, {});
        table->open();
        return table;
    }

    // The default row as read back from a table, so that the comparisons cover storing it too.
    RecordRow defaults(tEcrPrg& prg)
    {
        auto table = emptyTable(prg);
        prg.InsertDefaults(*table);
        prg.InsertDefaults(*table);   // a second call adds nothing
        EXPECT_EQ(table->recordCount(), 1);
        table->first();
        return prg.ReadRow(*table);
    }

    // 128 is the record size in the specs.
    static QByteArray encode(tEcrPrg& prg, const RecordRow& row) { return EncodedRecord(prg, row, 128); }
    static RecordRow decode(tEcrPrg& prg, const QByteArray& record) { return DecodedRecord(prg, record); }

    // Plays the given blocks to prg as if the register had sent them; a fault in them reaches the
    // caller as an exception.
    void receive(tEcrPrg& prg, platform::Table& table, const QList<QByteArray>& texts)
    {
        SaveFromRegister(prg, table, texts, dataFolder() + "/work.blk");
    }

    tEcrPrgSharp410SrvParameters srv;
};

} // namespace srvparamstest

using namespace srvparamstest;

// Checks both directions for each class: the default row must encode to the expected record, and
// that record must decode to the same row.
TEST_F(SrvParametersTest, EachClassMakesItsOwnDefaultRecord)
{
    tEcrPrgSharp410SrvParameters2A srv2A;
    tEcrPrgSharp420SrvParameters srv420;
    tEcrPrgSharp420SrvParameters2A srv420SecondRom;
    // Holds references, so the objects above must outlive the list. The 420's second ROM has no
    // constant of its own: its record is the 2A record with the three 420 differences put in.
    const struct {
        tEcrPrg& prg;
        QByteArray record;
    } cases[] = {
        {srv, kDefault410},
        {srv420, kDefault420},
        {srv2A, kDefault2A},
        {srv420SecondRom, Changed(Changed(Changed(kDefault2A, 46, "60"), 52, "11"), 118, "00")},
    };
    // with no screen open, and with a 410 screen open while the others make their rows
    for (const bool screenOpen : {false, true}) {
        // The open screen is a 410's, so a class that took its defaults from the screen instead of
        // from Sharp420Defaults would fail in this second round.
        if (screenOpen)
            CurrentEcrPrg = std::make_unique<tEcrPrgSharp410SrvParameters>();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.prg.ClassName().toStdString() + (screenOpen ? ", a 410 screen open" : ""));
            const RecordRow row = defaults(c.prg);
            EXPECT_EQ(encode(c.prg, row), c.record);
            EXPECT_TRUE(decode(c.prg, c.record) == row) << decode(c.prg, c.record).toString().toStdString();
        }
    }
    EXPECT_EQ(srv.GetFieldDefs().size(), 119);
    // 119 fields of the first ROM plus the 13 added ones.
    EXPECT_EQ(srv2A.GetFieldDefs().size(), 132);
    // Seven records of 128 characters make 896; an eighth would bring the block to 1024.
    EXPECT_EQ(srv.GetRecordsPerBlock(), 7);
}

TEST_F(SrvParametersTest, OptionsStoredWithAnOffsetOrAsTheTaxMethodCode)
{
    const RecordRow base = defaults(srv);
    // A row needs back when its tax code does not carry each column. Tax4Method 0 with Tax3Method
    // 3 is stored as 03, which reads as Tax3Method 2 and, from the lowest bit, Tax12Method 1.
    const struct {
        ColumnValues values;
        int at;
        QByteArray stored;
        ColumnValues back;   // what a decode gives where it differs from `values`
    } cases[] = {
        {{{"TaxSystem", 1}}, 0, "06", {}},
        {{{"TaxSystem", 2}}, 0, "07", {}},
        {{{"RoundingSystem", 1}, {"TabSetting", 3}}, 2, "83", {}},
        {{{"IRBaudRate", -4}}, 8, "00", {}},
        {{{"IRBaudRate", 0}, {"ScaleSymbol", 1}}, 8, "42", {}},
        {{{"STRepeat", 1}}, 58, "20", {}},
        {{{"Tax4Method", 0}, {"Tax3Method", 0}, {"Tax12Method", 0}}, 18, "00", {}},
        {{{"Tax4Method", 0}, {"Tax3Method", 0}, {"Tax12Method", 1}}, 18, "01", {}},
        {{{"Tax4Method", 0}, {"Tax3Method", 1}, {"Tax12Method", 1}}, 18, "02", {{"Tax12Method", 0}}},
        {{{"Tax4Method", 0}, {"Tax3Method", 3}, {"Tax12Method", 0}}, 18, "03", {{"Tax3Method", 2}, {"Tax12Method", 1}}},
        {{{"Tax4Method", 1}, {"Tax3Method", 1}, {"Tax12Method", 1}}, 18, "04", {{"Tax12Method", 0}}},
        {{{"Tax4Method", 1}, {"Tax3Method", 2}, {"Tax12Method", 0}}, 18, "05", {{"Tax12Method", 1}}},
        {{{"Tax4Method", 1}, {"Tax3Method", 0}, {"Tax12Method", 0}}, 18, "06", {}},
        {{{"Tax4Method", 1}, {"Tax3Method", 0}, {"Tax12Method", 1}}, 18, "07", {}},
        {{{"Tax4Method", 1}, {"Tax3Method", 3}, {"Tax12Method", 0}}, 18, "08", {}},
        {{{"Tax4Method", 1}, {"Tax3Method", 3}, {"Tax12Method", 1}, {"GSTExemptOnXZ", false}}, 18, "49", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.first().first.toStdString() + " " + c.stored.toStdString());
        const QByteArray record = encode(srv, RowOf(base, c.values));
        // The neighbours in the character pair count too: code 9 with GSTExemptOnXZ false, which
        // sets bit 6, is 49.
        EXPECT_EQ(record.mid(c.at, 2), c.stored);
        EXPECT_EQ(record.mid(38, 2), "04");
        // The values of back are laid over the row that was sent, so each column not named there
        // has to return unchanged.
        EXPECT_TRUE(decode(srv, record) == RowOf(RowOf(base, c.values), c.back)) << decode(srv, record).toString().toStdString();
    }

    // what only a register stores
    const struct {
        int at;
        QByteArray stored;
        const char* column;
        QVariant value;
    } read[] = {
        {0, "01", "TaxSystem", 0},  {0, "05", "TaxSystem", 0},    {8, "00", "IRBaudRate", -4},
        {8, "30", "IRBaudRate", -1}, {18, "0A", "Tax3Method", QVariant()}, {18, "0F", "Tax4Method", 1},
    };
    // Covers codes that encoding does not produce. 01 and 05 lie within TaxSystem's offset of 5
    // and read as 0, 30 is IRBaudRate 3 - 4 = -1, and 0A leaves Tax3Method empty.
    for (const auto& r : read) {
        SCOPED_TRACE(r.column + (" " + r.stored).toStdString());
        EXPECT_EQ(decode(srv, Changed(kDefault410, r.at, r.stored)).value(r.column), r.value);
    }

    // With all columns empty, the constant must still be written.
    EXPECT_EQ(encode(srv, srv.NewRow()).mid(38, 2), "04") << "an empty row too";
}

TEST_F(SrvParametersTest, AValueTheRecordCannotHoldIsRefusedNamingTheField)
{
    const RecordRow base = defaults(srv);
    // The limits follow from bits and offset, such as 15 - 7 = 8 for RoundingSystem, except for
    // Tax3Method and Tax4Method, whose limits stand in CheckRow.
    const struct {
        const char* column;
        QVariant value;
        const char* message;
    } bad[] = {
        {"RoundingSystem", 9, "RoundingSystem 9 is not between 0 and 8"},
        {"TaxSystem", 3, "TaxSystem 3 is not between 0 and 2"},
        {"ScaleSymbol", -1, "ScaleSymbol -1 is not between 0 and 2"},
        {"IRBaudRate", -5, "IRBaudRate -5 is not between -4 and 3"},
        {"IRBaudRate", 4, "IRBaudRate 4 is not between -4 and 3"},
        {"TabSetting", 4, "TabSetting 4 is not between 0 and 3"},
        {"StampLogoMsgControl", 16, "StampLogoMsgControl 16 is not between 0 and 15"},
        {"Tax12Method", 2, "Tax12Method 2 is not between 0 and 1"},
        {"Tax3Method", 4, "Tax3Method 4 is not between 0 and 3"},
        {"Tax4Method", 2, "Tax4Method 2 is not between 0 and 1"},
    };
    for (const auto& b : bad)
        EXPECT_EQ(srv.CheckRow(RowOf(base, {{b.column, b.value}})), b.message);

    // The table itself accepts the 9, so the send has to catch it and name the row.
    auto table = emptyTable(srv);
    srv.InsertDefaults(*table);
    table->edit();
    table->setValue("RoundingSystem", 9);
    table->post();
    tWorkFile work(dataFolder() + "/work.blk");
    // Caught by hand instead of with EXPECT_THROW, because the message is compared as well.
    try {
        srv.TblToPrgFl(work, *table, true);
        ADD_FAILURE() << "the send passed";
    } catch (const sharp::SharpRangeError& e) {
        EXPECT_STREQ(e.what(), "SRV Parameters, row 1: RoundingSystem 9 is not between 0 and 8");
    }
}

TEST_F(SrvParametersTest, EveryClassSendsAndSavesItsRowUnchanged)
{
    tEcrPrgSharp410SrvParameters2A srv2A;
    tEcrPrgSharp420SrvParameters srv420;
    tEcrPrgSharp420SrvParameters2A srv420SecondRom;
    for (tEcrPrg* prg : std::initializer_list<tEcrPrg*>{&srv, &srv2A, &srv420, &srv420SecondRom}) {
        SCOPED_TRACE(prg->ClassName().toStdString());
        // Tax12Method is 0 on purpose: Tax4Method 1 with Tax3Method 1 is code 4, whose lowest bit
        // reads back as 0, so a 1 would not return. The other values leave most options at their
        // defaults.
        const RecordRow row = RowOf(defaults(*prg), {{"TaxSystem", 2},
                                                     {"IRBaudRate", -4},
                                                     {"Tax4Method", 1},
                                                     {"Tax3Method", 1},
                                                     {"Tax12Method", 0},
                                                     {"FractionalQuantity", false},
                                                     {"PLUPrice2Enabled", true},
                                                     {"STRepeat", 1}});
        auto table = emptyTable(*prg);
        table->append();
        StoreRow(*table, row);
        table->post();
        // The blocks are made from the table before receive starts, so saving into the same table
        // does not disturb the send.
        receive(*prg, *table, SentBlocks(*prg, *table, dataFolder() + "/work.blk"));
        table->open();
        table->first();
        // One row shows that the save replaced the old row and did not add to it.
        EXPECT_EQ(table->recordCount(), 1);
        EXPECT_TRUE(prg->ReadRow(*table) == row) << prg->ReadRow(*table).toString().toStdString();
    }
}

TEST_F(SrvParametersTest, TheTableKeepsOneRow)
{
    auto table = emptyTable(srv);
    srv.InsertDefaults(*table);
    table->append();
    // Asked while the second row is still being edited, before its post.
    EXPECT_EQ(srv.CheckTableRow(*table), "SRV Parameters keeps one row only") << "a second row is refused at its post";
    table->setValue("TaxSystem", 1);
    // The post itself does not run the check, which leaves two rows for the send below to refuse.
    table->post();   // as an import past the check would
    tWorkFile work(dataFolder() + "/work.blk");
    EXPECT_THROW(srv.TblToPrgFl(work, *table, true), sharp::SharpRangeError) << "and never sent";

    // 00C1 is file number 193 in hexadecimal, as in srvSpec.
    const QByteArray header = "/HDR1/00C1" + QByteArray(46, '0');
    // Each block starts with a byte offset and a byte length of four digits each. 0080 is 128
    // bytes or 256 characters, two records; 0020 is 32 bytes, the 64 characters named in the
    // message.
    const struct {
        const char* what;
        QByteArray data;
        const char* message;
    } bad[] = {
        {"two records", "0000008001" + kDefault410 + kDefault410, "SRV Parameters keeps one row only"},
        {"a record of another size", "0000002001" + kDefault410.left(64), "Block Size Mismatch, got: 64"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        try {
            receive(srv, *table, {header, b.data});
            ADD_FAILURE() << "the save passed";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(b.message)) << e.what();
        }
        // 0 is the default row and 1 the row appended above; both must survive the failed save.
        EXPECT_EQ(ReadRows(*table, {"TaxSystem"}), (Rows{{0}, {1}})) << "the table stays as it was";
    }
    // 0040 is 64 bytes, exactly one record. The stored 07 reads as 7 - 5 = 2, and this one row
    // takes the place of both old ones.
    receive(srv, *table, {header, "0000004001" + Changed(kDefault410, 0, "07")});
    EXPECT_EQ(ReadRows(*table, {"TaxSystem"}), Rows{{2}});
}

TEST_F(SrvParametersTest, TheFractionalQuantityOfAMachineComesFromItsModelAndRom)
{
    const tMachineContext reg1 = tMachineContext::Of("REG1");
    // Goes through the ways to get false in order: no table, a table without a row, and further
    // down a row whose option is off.
    EXPECT_FALSE(ReadFractionalQuantity(reg1)) << "no table";
    auto table = emptyTable(srv);
    EXPECT_FALSE(ReadFractionalQuantity(reg1)) << "no row";
    srv.InsertDefaults(*table);
    EXPECT_TRUE(ReadFractionalQuantity(reg1));
    table->first();
    table->edit();
    table->setValue("FractionalQuantity", false);
    table->post();
    EXPECT_FALSE(ReadFractionalQuantity(reg1));

    tEcrPrgSharp420SrvParameters2A srv420SecondRom;
    // The temporary table lives until the end of this statement, so it is closed again before the
    // option is read.
    srv420SecondRom.InsertDefaults(*emptyTable(srv420SecondRom));
    EXPECT_TRUE(ReadFractionalQuantity(tMachineContext("REG1", kSharpMfg, 1, 2))) << "a Sharp 420 on the second ROM";
    // Model 0 on ROM 0 leads to the 410 table edited above, whose option is now off.
    EXPECT_FALSE(ReadFractionalQuantity(tMachineContext("REG1", kSharpMfg, 0, 0)));
    EXPECT_FALSE(ReadFractionalQuantity(tMachineContext("REG1", kSharpMfg, 0, 2))) << "no 410 table for the second ROM";
    // ROM 0 adds no suffix; model 1 alone picks the 420 name.
    EXPECT_EQ(SrvParametersClassName(1, 0), "tEcrPrgSharp420SrvParameters");
}
