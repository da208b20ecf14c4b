// The kitchen and receipt routing files: a KP routing entry and a register's 40 rows as one
// record, the time periods with their 99 for disabled, the KP/KV switches, the KV router
// and the receipt printers against the register's bytes; the values and rows the register
// cannot take refused.
#include "registers/sam4s7000/programming/routing.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sroutingtest {

// Rows read through this list are compared by position, so the order counts: SysPrinter is index 3
// and KPn is index 3 + n, which puts KP4 at index 7.
const QStringList kRouteColumns{"RegisterNumber", "PeriodNumber", "Route", "SysPrinter", "KP1", "KP2", "KP3", "KP4",
                                "KP5",            "KP6",          "KP7",   "KP8",        "KP9"};

// A negative `kp` stands for the running pattern, KP1 = 1 to KP9 = 9; any other value goes into
// all nine, so (99, 99) fills the entry with 99. The row names no register, period or route.
ColumnValues routeEntry(int sys, int kp)
{
    ColumnValues row{{"SysPrinter", sys}};
    for (int n = 1; n <= 9; ++n)
        row << qMakePair(QStringLiteral("KP%1").arg(n), QVariant(kp < 0 ? n : kp));
    return row;
}

class Sam4sRoutingTest : public Sam4sFileBed {
protected:
    // The first refusal of `prg` for a row of `values`, empty when it goes out.
    static std::string refusal(tEcrPrgSam4s& prg, const ColumnValues& values)
    {
        return prg.CheckRow(RowOf(prg.NewRow(), values)).toStdString();
    }

    tEcrPrgSam4s7000KPRouting kp;
    tEcrPrgSam4s7000KPTimePeriod periods;
    tEcrPrgSam4s7000KPKVOption options;
    tEcrPrgSam4s7000KVRouting kv;
    tEcrPrgSam4s7000ReceiptRouting receipts;
};

}  // namespace sam4sroutingtest

using namespace sam4sroutingtest;

TEST_F(Sam4sRoutingTest, AKitchenRouteIsTenPrinterBytesAndARegisterFortyRoutes)
{
    // A printer number is one byte of two decimal digits, so 40 goes as hex 40 and 99 is the
    // largest. The system printer comes first and KP1 to KP9 follow, ten bytes a route; forty
    // routes make the record size of 400 below.
    ExpectGoldenRecords(kp, {
        {"printers 1 to 9 and system printer 40", QByteArray::fromHex("40 01 02 03 04 05 06 07 08 09"), routeEntry(40, -1)},
        {"every printer 99", QByteArray(10, '\x99'), routeEntry(99, 99)},
        {"no printer", QByteArray(10, '\0'), routeEntry(0, 0)},
    });
    EXPECT_EQ(kp.GetFileNumber(), 46);
    EXPECT_EQ(kp.GetRecordSize(), 400);
    EXPECT_EQ(kp.GetRecordsPerBlock(), 3);

    auto table = tableOf(kp, {"RegisterNumber"}, {});
    table->open();
    kp.InsertDefaults(*table);
    ASSERT_EQ(table->recordCount(), 1280);
    // Register, period and route all differ and none is the first, so a mix-up of the three in the
    // record would put the changed byte at another offset than the one worked out below.
    ASSERT_TRUE(table->locate({"RegisterNumber", "PeriodNumber", "Route"}, {2, 3, 7}));
    table->edit();
    table->setValue("KP4", 6);
    table->post();
    table->close();
    const QList<QByteArray> blocks = sent(kp, *table);
    ASSERT_EQ(blocks.size(), 11) << "32 registers, 3 a block";
    EXPECT_EQ(blocks[0].size(), 7 + 3 * 400);
    // Block 11, file 46 (hex 2e), records 30 to 31 counted from 0: ten blocks of three carry
    // registers 1 to 30, and the last holds only 31 and 32. Block and record numbers are two bytes
    // each, low byte first.
    EXPECT_EQ(blocks[10].left(7).toHex(' '), "0b 00 2e 1e 00 1f 00");
    EXPECT_EQ(blocks[10].size(), 7 + 2 * 400);
    // register 2 is record 1; period 3 route 7 its entry 26; KP4 that entry's byte 4
    const int at = 7 + 400 + 10 * (10 * 2 + 6) + 4;
    EXPECT_EQ(int(blocks[0][at]), 6);
    // With the changed byte, at offset 671, cleared, the 1,200 bytes after the header must be
    // zero, which shows the edit reached no other route or register.
    QByteArray zeros = blocks[0];
    zeros[at] = 0;
    EXPECT_EQ(zeros.mid(7), QByteArray(1200, '\0'));

    const Rows rows = ReadRows(*table, kRouteColumns);
    QList<QByteArray> frames;
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    auto saved = tableOf(kp, {"RegisterNumber"}, {});
    receive(kp, *saved, frames);
    const Rows back = ReadRows(*saved, kRouteColumns);
    EXPECT_EQ(back, rows);
    // Register 1 takes rows 0 to 39, and period 3 route 7 is 10 * 2 + 6 = 26 rows into register 2,
    // hence row 66.
    EXPECT_EQ(back[40 + 26], (QVariantList{2, 3, 7, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}));
    EXPECT_EQ(back[1279].mid(0, 3), (QVariantList{32, 4, 10}));
}

TEST_F(Sam4sRoutingTest, ARegisterShortOfARouteIsNotSent)
{
    auto table = tableOf(kp, {"RegisterNumber"}, {});
    table->open();
    kp.InsertDefaults(*table);
    ASSERT_TRUE(table->locate({"RegisterNumber", "PeriodNumber", "Route"}, {1, 2, 5}));
    table->remove();
    table->close();
    // The catch is written out because the message is compared whole, down to the period and
    // route. FAIL returns from the test, so the refusals further down are reached only when the
    // send threw this error.
    try {
        sent(kp, *table);
        FAIL() << "the send went out";
    } catch (const sam4s::RangeError& e) {
        EXPECT_STREQ(e.what(), "Got Exception Converting Data, Aborting: KP Routing: register 1 has no row for period 2, "
                               "route 5");
    }
    // rfind with position 0 can match only at the start, so this asks for the field name as a
    // prefix and leaves the wording after it open. 100 is the first number that two decimal digits
    // cannot hold.
    EXPECT_EQ(refusal(kp, {{"KP9", 100}}).rfind("KP9: ", 0), 0u);
    EXPECT_EQ(refusal(kp, {{"SysPrinter", -1}}), "SysPrinter: -1 is below 0");
}

TEST_F(Sam4sRoutingTest, AKitchenPeriodIsHourAndMinuteBytesAndNinetyNineWhenOff)
{
    const QTime midnight(0, 0);
    // Start and end go as hour and minute, two decimal digits a byte. The last two entries run one
    // way because bytes and row do not map back to each other: an end of 99 99 reads as 00:00, and
    // a disabled period loses its times.
    ExpectGoldenRecords(periods, {
        {"08:30 to 14:00", QByteArray::fromHex("08 30 14 00"),
         {{"Period", 1}, {"Enabled", true}, {"Start", QTime(8, 30)}, {"End", QTime(14, 0)}}},
        {"disabled", QByteArray::fromHex("99 99 99 99"),
         {{"Period", 1}, {"Enabled", false}, {"Start", midnight}, {"End", midnight}}},
        {"the whole day", QByteArray::fromHex("00 00 23 59"),
         {{"Period", 1}, {"Enabled", true}, {"Start", midnight}, {"End", QTime(23, 59)}}},
        {"an end hour of 99 is an end of 00:00", QByteArray::fromHex("08 30 99 99"),
         {{"Period", 1}, {"Enabled", true}, {"Start", QTime(8, 30)}, {"End", midnight}}, GoldenWay::DecodeOnly},
        {"a disabled period's times are not sent", QByteArray::fromHex("99 99 99 99"),
         {{"Period", 1}, {"Enabled", false}, {"Start", QTime(8, 30)}, {"End", QTime(9, 0)}}, GoldenWay::EncodeOnly},
    });
    EXPECT_EQ(periods.GetFileNumber(), 18);
    EXPECT_EQ(periods.GetRecordSize(), 4);
    EXPECT_EQ(periods.GetRecordsPerBlock(), 4);

    auto table = tableOf(periods, {"Period"}, {});
    table->open();
    periods.InsertDefaults(*table);
    table->close();
    const QList<QByteArray> blocks = sent(periods, *table);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toHex(' '), "01 00 12 00 00 03 00 " + QByteArray(16, '\x99').toHex(' '));

    // a digit above 9 or no time of day fails the save; what was stored stays
    const Rows stored = ReadRows(*table, {"Period", "Enabled", "Start", "End"});
    // The records fail in turn by a digit A, an hour of 25, a minute of 60 and a digit F in the
    // very last byte. In the last one the three bytes before it are valid, so a save that stored
    // values as it decoded them could have changed the row by then.
    for (const char* bad : {"0A 00 14 00", "25 00 14 00", "08 60 14 00", "08 30 14 0F"}) {
        SCOPED_TRACE(bad);
        QByteArray block = QByteArray::fromHex("01 00 12 00 00 00 00") + QByteArray::fromHex(bad);
        EXPECT_THROW(receive(periods, *table, {RegisterFrame(block)}), std::exception);
        EXPECT_EQ(ReadRows(*table, {"Period", "Enabled", "Start", "End"}), stored);
    }
}

TEST_F(Sam4sRoutingTest, TheKitchenOptionsAreSwitchesAndTwoFeeds)
{
    // Builds a whole options row: a switch column is true when `on` lists it and false otherwise,
    // so a golden record also checks that the unlisted switches stay off.
    auto none = [](const QStringList& on, int start, int finish) {
        ColumnValues row{{"Number", 1}};
        for (const char* column : {"TotalAmt", "SeatNum", "OrderNum", "VoidItems", "Sort", "SendInterupt", "SendSubtl",
                                   "Combine", "SendKVS", "VoidOrder", "KPRealTime", "KVSRealTime", "PLUCode", "PLUPrice",
                                   "Router", "OrderOpt", "TimePeriod", "DispOrder"})
            row << qMakePair(QString(column), QVariant(on.contains(column)));
        row << qMakePair(QStringLiteral("StartFeed"), QVariant(start));
        row << qMakePair(QStringLiteral("FinishFeed"), QVariant(finish));
        for (const char* column : {"Group", "Item", "Bitmap", "NumItems", "Logo", "SortSeat"})
            row << qMakePair(QString(column), QVariant(on.contains(column)));
        return row;
    };
    // Six switches share a byte, as bits 6 to 4 and 2 to 0, so all on is hex 77. The factory 32
    // has three bits set for SeatNum, OrderNum and Sort, and 24 has two for Combine and VoidOrder.
    // Bytes 3 and 4 are the feeds in decimal digits, byte 5 holds the last six switches, and 29
    // zero bytes fill the record to 35.
    ExpectGoldenRecords(options, {
        {"the factory options", QByteArray::fromHex("32 24 00 00 00 00") + QByteArray(29, '\0'),
         none({"SeatNum", "OrderNum", "Sort", "Combine", "VoidOrder"}, 0, 0)},
        {"every switch, feeds of 99", QByteArray::fromHex("77 77 77 99 99 77") + QByteArray(29, '\0'),
         none({"TotalAmt", "SeatNum", "OrderNum", "VoidItems", "Sort", "SendInterupt", "SendSubtl", "Combine", "SendKVS",
               "VoidOrder", "KPRealTime", "KVSRealTime", "PLUCode", "PLUPrice", "Router", "OrderOpt", "TimePeriod",
               "DispOrder", "Group", "Item", "Bitmap", "NumItems", "Logo", "SortSeat"},
              99, 99)},
        {"the last switch of each byte, feeds 3 and 12", QByteArray::fromHex("01 01 01 03 12 01") + QByteArray(29, '\0'),
         none({"SendInterupt", "KVSRealTime", "DispOrder", "SortSeat"}, 3, 12)},
    });
    EXPECT_EQ(options.GetFileNumber(), 9);
    EXPECT_EQ(options.GetRecordSize(), 35);
    EXPECT_TRUE(options.DefaultsPerRecord());
    EXPECT_EQ(refusal(options, {{"StartFeed", 100}}).rfind("StartFeed: ", 0), 0u);

    // the row a screen adds gets the factory options and Number 0
    auto table = tableOf(options, {"Number"}, {});
    table->open();
    // InsertDefaults runs between append and post here and fills the row being added, unlike the
    // KP routing file, where one call on the open table brings all 1,280 rows.
    table->append();
    options.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(table->value("Number"), 0);
    EXPECT_EQ(table->value("Combine"), true);
    EXPECT_EQ(table->value("TotalAmt"), false);
    table->close();
}

TEST_F(Sam4sRoutingTest, TheVideoRouterAndReceiptPrinters)
{
    // Ten name bytes padded with zeros, two register numbers in decimal digits, then the port in
    // the high half of the last byte: port 5 is hex 50, port 7 hex 70.
    ExpectGoldenRecords(kv, {
        {"main port 5", QByteArray("KITCHEN\0\0\0", 10) + QByteArray::fromHex("03 99 50"),
         {{"Number", 1}, {"Description", "KITCHEN"}, {"MainRegNum", 3}, {"BackUpRegNum", 99}, {"MainPort", 5}}},
        {"ten characters, port 7", QByteArray("ROUTER 123") + QByteArray::fromHex("00 00 70"),
         {{"Number", 1}, {"Description", "ROUTER 123"}, {"MainRegNum", 0}, {"BackUpRegNum", 0}, {"MainPort", 7}}},
    });
    EXPECT_EQ(kv.GetFileNumber(), 47);
    EXPECT_EQ(kv.GetRecordSize(), 13);
    ExpectGoldenRecords(receipts, {
        {"five printers", QByteArray::fromHex("01 40 00 99 05"),
         {{"Number", 1}, {"Printer1", 1}, {"Printer2", 40}, {"Printer3", 0}, {"Printer4", 99}, {"Printer5", 5}}},
    });
    EXPECT_EQ(receipts.GetFileNumber(), 48);
    EXPECT_EQ(receipts.GetRecordsPerBlock(), 32);

    const struct {
        const char* name;
        tEcrPrgSam4s* prg;
        ColumnValues values;
        const char* starts;
    } refused[] = {
        {"port 8 (its low bits would name port 0)", &kv, {{"MainPort", 8}}, "MainPort: "},
        {"port 16", &kv, {{"MainPort", 16}}, "MainPort: "},
        {"register 100", &kv, {{"MainRegNum", 100}}, "MainRegNum: "},
        {"a router name beyond one byte", &kv, {{"Description", QStringLiteral("\u20AC")}}, "Description: "},
        {"printer 100", &receipts, {{"Printer3", 100}}, "Printer3: "},
        {"a negative printer", &receipts, {{"Printer5", -2}}, "Printer5: -2 is below 0"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string fault = refusal(*c.prg, c.values);
        EXPECT_EQ(fault.rfind(c.starts, 0), 0u) << fault;
    }

    // 32 registers of printer 0 go in one block and come back numbered
    auto table = tableOf(receipts, {"Number"}, {});
    table->open();
    receipts.InsertDefaults(*table);
    table->close();
    const QList<QByteArray> blocks = sent(receipts, *table);
    ASSERT_EQ(blocks.size(), 1);
    // 32 records of five printer bytes are 160 bytes, and hex 1f is record 31, the last. The bytes
    // carry no Number: the save gives record 31 the Number 32 from its place.
    EXPECT_EQ(blocks[0], QByteArray::fromHex("01 00 30 00 00 1f 00") + QByteArray(160, '\0'));
    auto saved = tableOf(receipts, {"Number"}, {});
    receive(receipts, *saved, {RegisterFrame(blocks[0])});
    const Rows rows = ReadRows(*saved, {"Number", "Printer1", "Printer5"});
    ASSERT_EQ(rows.size(), 32);
    EXPECT_EQ(rows[31], (QVariantList{32, 0, 0}));

    // the router a screen adds
    auto router = tableOf(kv, {"Number"}, {});
    router->open();
    router->append();
    kv.InsertDefaults(*router);
    EXPECT_EQ(router->value("Description"), "Router 1");
    EXPECT_EQ(router->value("Number"), 0);
    router->cancel();
}

TEST_F(Sam4sRoutingTest, KitchenRoutesPastTheThirtySecondRegisterFailTheSaveAndTheTableStaysAsItWas)
{
    // a register's record: forty routes, each the system printer 1 and kitchen printers 1 to 9
    const QByteArray reg = QByteArray::fromHex("01 01 02 03 04 05 06 07 08 09").repeated(tEcrPrgSam4s7000KPRouting::kRowsPerRegister);
    // the register's `n`th block of a save holding `count` registers: block number, file 46,
    // first and last record from 0, each LE16
    const auto frame = [&reg](int n, int count) {
        // Three registers a block: block 11 starts at record 30, so two registers end it at record
        // 31, register 32, while three would reach register 33.
        const int first = (n - 1) * 3, last = first + count - 1;
        const char header[] = {char(n), 0, 0x2e, char(first), 0, char(last), 0};
        // The length is given because the header has zero bytes in it; taken as a C string it
        // would end after the first byte.
        return RegisterFrame(QByteArray(header, 7) + reg.repeated(count));
    };
    QList<QByteArray> tenBlocks;
    for (int n = 1; n <= 10; ++n)
        tenBlocks << frame(n, 3);

    auto table = tableOf(kp, {"RegisterNumber"}, {});
    // One saved register gives the refused saves something to destroy: 40 rows that must still be
    // there after each.
    receive(kp, *table, {frame(1, 1)});
    ASSERT_EQ(ReadRows(*table, kRouteColumns).size(), 40);
    // Both lists start with ten good blocks, so the bad one comes only after 30 registers. In the
    // second list block 11 ends exactly at register 32 and is fine; only block 12, whose one
    // record is number 33 from 0, goes past.
    expectSaveRefused(kp, *table, kRouteColumns,
                      {{"an eleventh block of registers 31 to 33", tenBlocks + QList{frame(11, 3)},
                        "KP Routing: block 11 holds records past 32, the register's last"},
                       {"a twelfth block after the 32 registers, register 34",
                        tenBlocks + QList{frame(11, 2), frame(12, 1)},
                        "KP Routing: block 12 holds records past 32, the register's last"}});
    // The same ten blocks with a proper block 11 go through, so it was the extra registers alone
    // that failed above. The 40 rows from before are replaced, not added to.
    receive(kp, *table, tenBlocks + QList{frame(11, 2)});
    const Rows all = ReadRows(*table, kRouteColumns);
    ASSERT_EQ(all.size(), 1280) << "registers 1 to 32 are the register's";
    EXPECT_EQ(all.last(), (QVariantList{32, 4, 10, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Receipt printer routes, 32 registers in one block: a second block would be registers the
// register does not have, and a send would write them back.
TEST_F(Sam4sRoutingTest, ReceiptRoutesPastTheThirtySecondRegisterFailTheSave)
{
    // block number, file 48, first and last record from 0 (LE16), then five printers a register
    const QByteArray all32 = QByteArray::fromHex("01 00 30 00 00 1f 00") + QByteArray(160, '\0');
    // Hex 20 as first and last record is 32 from 0, hence register 33. The block is well formed in
    // itself, one record of five bytes; only its place is past the end.
    const QByteArray register33 = QByteArray::fromHex("02 00 30 20 00 20 00 01 00 00 00 00");
    auto table = tableOf(receipts, {"Number"}, {});
    receive(receipts, *table, {RegisterFrame(all32)});
    ASSERT_EQ(ReadRows(*table, {"Number"}).size(), 32);
    expectSaveRefused(receipts, *table, {"Number", "Printer1"},
                      {{"a second block holding register 33", {RegisterFrame(all32), RegisterFrame(register33)},
                        "Receipt Printer Routing: block 2 holds records past 32, the register's last"}});
}
