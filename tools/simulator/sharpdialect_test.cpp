// The Sharp register as a PC meets it: files kept by the number in their header, saves
// answered in the register's own block layout, the status pair of a refusal, the models.
#include "tools/simulator/sharpdialect.h"

#include "platform/clock/fakeclock.h"
#include "platform/line/memoryline.h"
#include "tools/simulator/sharpheldfile.h"
#include "tools/simulator/sharpreportstore.h"
#include "tools/simulator/simulatorcore.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using sim::SharpDialect;

namespace sharpregistertest {

const QByteArray kSharpAck(1, SharpDialect::ACK), kSharpEot(1, SharpDialect::EOT);

// A file-1 header: field groups of 1, 7, 0, 3, 16, 0, 0, 0, 9 and 9 bytes (90 characters).
const QByteArray kDeptHeader = "/HDR1/01000000000000010101070003100000000909000000000000";
const QByteArray kTareHeader = "/HDR1/00DA" + QByteArray(46, '0');

// Record `n`, its number in the first field group.
QByteArray record(int n, int size)
{
    return QByteArray::number(n).rightJustified(2, '0').leftJustified(size, '0');
}

QByteArray deptBlock(int first, int count, bool last)
{
    QByteArray block = "0000" + QByteArray::number(count, 16).toUpper().rightJustified(2, '0') + (last ? "01" : "00");
    for (int k = 0; k < count; ++k)
        block += record(first + k, 90);
    return block;
}

// The PC's side of the line, one conversation at a time.
struct SharpRig {
    platform::FakeClock clock;
    platform::MemoryLinePair pair;
    SharpDialect* dialect;
    sim::SimulatorCore core;
    QByteArray incoming;

    explicit SharpRig(sim::Fixture fixture = {}, const QString& model = {}, const QString& rom = {})
        : dialect(new SharpDialect), core(std::unique_ptr<sim::Dialect>(dialect), std::move(fixture), {}, clock)
    {
        EXPECT_EQ(dialect->setModel(model, rom), QString());
        pair.host().open();
        core.serve(pair.device());
        QObject::connect(&pair.host(), &platform::Line::received, [this](const QByteArray& b) { incoming += b; });
    }

    // Writes `bytes` and returns what comes back: a control byte, or a block's text
    // (sequence digit, check and CR taken off).
    QByteArray exchange(const QByteArray& bytes)
    {
        incoming.clear();
        pair.host().write(bytes);
        for (int round = 0; round < 3; ++round) {
            pair.flush();
            QCoreApplication::sendPostedEvents();
        }
        if (incoming.startsWith(SharpDialect::STX)) {
            EXPECT_EQ(SharpDialect::block(incoming.mid(1, incoming.size() - 4)), incoming);
            return incoming.mid(2, incoming.size() - 5);
        }
        return incoming;
    }

    QByteArray command(const QByteArray& text)
    {
        EXPECT_EQ(exchange(SharpDialect::block(QByteArray(3, SharpDialect::EOT) + "000001" + SharpDialect::ENQ)), kSharpAck);
        return exchange(SharpDialect::block("0/" + text));
    }

    void sendFile(const QByteArray& sub, const QList<QByteArray>& blocks)
    {
        ASSERT_EQ(command("10-" + sub + "/"), kSharpAck);
        for (int i = 0; i < blocks.size(); ++i)
            ASSERT_EQ(exchange(SharpDialect::block(QByteArray::number(i % 10) + blocks[i])), kSharpAck);
        EXPECT_EQ(exchange(kSharpEot), QByteArray());
    }

    // The blocks a save of `file` gets, or {"EOT"} when the register refuses it.
    QList<QByteArray> save(const QByteArray& file) { return read("20-00/" + file + "/"); }

    // The blocks a read command gets, or {"EOT"} when the register refuses it.
    QList<QByteArray> read(const QByteArray& text)
    {
        const QByteArray answer = command(text);
        if (answer != kSharpAck)
            return {answer == kSharpEot ? "EOT" : answer};
        QList<QByteArray> blocks;
        for (QByteArray got = exchange(kSharpEot); got != kSharpEot && blocks.size() < 100; got = exchange(kSharpAck))
            blocks << got;
        return blocks;
    }

    QByteArray status()
    {
        const QList<QByteArray> blocks = [this] {
            EXPECT_EQ(command("99-00/"), kSharpAck);
            QList<QByteArray> got{exchange(kSharpEot)};
            EXPECT_EQ(exchange(kSharpAck), kSharpEot);
            return got;
        }();
        return blocks.value(0).left(4);
    }
};

} // namespace sharpregistertest

using namespace sharpregistertest;

TEST(SharpRegister, KeepsAnOrdinaryFileByItsNumberAndAnswersASaveInItsOwnBlocks)
{
    SharpRig rig;
    // 12 records sent as 5 and 7; the register answers with 11 and 1, as 1000 characters allow
    const QList<QByteArray> sent{kDeptHeader, deptBlock(1, 5, false), deptBlock(6, 7, true)};
    rig.sendFile("01", sent);
    EXPECT_EQ(rig.core.fixture().stored("file-01"), sent);
    QByteArray header = kDeptHeader;
    header.replace(10, 4, "000C");
    EXPECT_EQ(rig.save("01"), (QList<QByteArray>{header, deptBlock(1, 11, false), deptBlock(12, 1, true)}));

    // an append replaces the records it holds by key and adds the others; a full send replaces them
    rig.sendFile("00", {kDeptHeader, deptBlock(12, 2, true)});
    EXPECT_EQ(sim::SharpHeldFile::fromBlocks(rig.save("01"))->recordCount(), 13);
    rig.sendFile("01", {kDeptHeader, deptBlock(0, 0, true)});
    header.replace(10, 4, "0000");
    EXPECT_EQ(rig.save("01"), (QList<QByteArray>{header, "00000001"})) << "an empty file still ends";
}

TEST(SharpRegister, KeepsARamFileAsOneImage)
{
    SharpRig rig;
    const QByteArray tares = "000501501225" + QByteArray(24, '0');
    rig.sendFile("01", {kTareHeader, "0000001201" + tares});
    EXPECT_EQ(rig.save("DA"), (QList<QByteArray>{kTareHeader, "0000001201" + tares}));

    // blocks write where their offset says; the save cuts the image as the PC did
    const QByteArray a(40, 'A'), b(40, 'B'), c(20, 'C');
    rig.sendFile("01", {"/HDR1/00C8" + QByteArray(46, '0'), "0000001400" + a, "0014001401" + b});
    rig.sendFile("00", {"/HDR1/00C8" + QByteArray(46, '0'), "0028000A01" + c});
    EXPECT_EQ(rig.save("C8"), (QList<QByteArray>{"/HDR1/00C8" + QByteArray(46, '0'), "0000001400" + a,
                                                 "0014001400" + b, "0028000A01" + c}));
}

TEST(SharpRegister, AFileItLacksIsRefusedAndTheStatusSaysWhy)
{
    SharpRig rig;
    EXPECT_EQ(rig.status(), "0000");
    EXPECT_EQ(rig.save("DA"), QList<QByteArray>{"EOT"});
    EXPECT_EQ(rig.status(), "0402");
    EXPECT_EQ(rig.status(), "0000") << "the pair answers the one check after the refusal";

    // a send that does not add up is not kept: the file stays as it was
    rig.sendFile("01", {kDeptHeader, deptBlock(1, 2, true)});
    QByteArray partial = deptBlock(1, 2, true);
    partial.chop(1);
    rig.sendFile("01", {kDeptHeader, partial});
    EXPECT_EQ(sim::SharpHeldFile::fromBlocks(rig.save("01"))->recordCount(), 2);
}

TEST(SharpRegister, PlaysAModelAndItsRom)
{
    sim::Fixture fixture;
    fixture.setBlocks("file-DB", {"/HDR1/00DB" + QByteArray(46, '0'), "0000000401" + QByteArray(8, '1')});
    fixture.setBlocks("file-alloc", {"00"});
    SharpRig first(fixture, "410", "RCC1A");
    EXPECT_EQ(first.save("DB"), QList<QByteArray>{"EOT"}) << "the barcode reader table is the second ROM's";
    EXPECT_EQ(first.status(), "0402");
    EXPECT_EQ(first.command("90-00/"), kSharpEot) << "no allocation table on a 410";

    SharpRig second(fixture, "410", "RCC2A");
    EXPECT_EQ(second.save("DB").size(), 2);

    SharpDialect dialect;
    EXPECT_NE(dialect.setModel("500", {}), QString());
    EXPECT_NE(dialect.setModel("600", "RCC2A"), QString());
    EXPECT_EQ(dialect.setModel("700", {}), QString());
}

TEST(SharpRegister, KeepsReportsByAreaAndAResetRaisesItsZCounter)
{
    sim::Fixture fixture;
    const QByteArray header = "/HDR1/71" + QByteArray(48, '0');
    fixture.setBlocks("report-71", {header, "0000010101"});
    fixture.setBlocks("report-71-2", {header, "0000010102"});
    fixture.setBlocks("file-C8", {"/HDR1/00C8" + QByteArray(46, '0'), "0000001001" + QByteArray(28, '0') + "0041"});
    SharpRig rig(fixture, "410", "RCC1A");
    // a read asks by its parameter; a save of the same number (no parameter) finds no file
    EXPECT_EQ(rig.save("71///1100").value(1), "0000010101");
    EXPECT_EQ(rig.save("71///1080").value(1), "0000010102");
    EXPECT_EQ(rig.save("71///0100").value(1), "0000010102") << "a fixed parameter reads the area the report has";
    EXPECT_EQ(rig.save("71///0100/0100").value(1), "0000010102") << "with the retrieval text of \"All Items\"";
    EXPECT_EQ(rig.save("71///1180/1180").value(1), "0000010102") << "a built parameter set for \"All Items\"";
    EXPECT_EQ(rig.save("71"), QList<QByteArray>{"EOT"});

    ASSERT_EQ(rig.command("32-01/0270/"), kSharpAck);   // no print, reset; area 2, daily net
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_EQ(rig.save("71///0100"), (QList<QByteArray>{header, "00000001"})) << "the reset empties the area";
    EXPECT_EQ(rig.save("71///1100").value(1), "0000010101") << "and leaves the other";
    EXPECT_TRUE(rig.save("C8").value(1).endsWith("0042"));

    ASSERT_EQ(rig.command("32-00/0270/"), kSharpAck);   // a read RJE changes nothing
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_TRUE(rig.save("C8").value(1).endsWith("0042"));
}

TEST(SharpRegister, AZeroSalesReadAsksForTheItemsWithoutSales)
{
    sim::Fixture fixture;
    const QByteArray header = "/HDR1/01" + QByteArray(48, '0');
    fixture.setBlocks("report-01", {header, "0000010101"});
    fixture.setBlocks("report-01-zero", {header, "0000010199"});
    SharpRig rig(fixture, "410", "RCC1A");
    EXPECT_EQ(rig.save("01///1100").value(1), "0000010101");
    EXPECT_EQ(rig.save("01///1100/0100").value(1), "0000010199");
    EXPECT_EQ(rig.save("01///1100/0100/1100").value(1), "0000010199") << "\"All Items\" adds the retrieval text";

    ASSERT_EQ(rig.command("32-01/0110/"), kSharpAck);   // reset of the departments, area 1
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_EQ(rig.save("01///1100/0100"), (QList<QByteArray>{header, "00000001"})) << "both forms are emptied";
}

// A Sharp 600's reports, built from the records it holds: worked by hand from the register's
// block layout (header widths at 24 + 2i, "0000" <count> <last> and the records' hex).
namespace sharpregistertest {

// Department 1 "GROCERY " (description 8 wide), 10.00, 3, OIL 0, in bytes.
const QByteArray kGrocery = QByteArray::fromHex("0147524F4345525920000001000C0000003C00000000");
const QByteArray kGroceryText = "0147524F4345525920000001000C0000003C00000000";
const QByteArray kNoSales = QByteArray::fromHex("02" "42414B4552592020" "000000000C" "0000000C" "00000000");
const QByteArray kDeptHeader600 = "/HDR1/0101000100000001" "01" "0100000008" + QByteArray(150, '0');

sim::Fixture store600(const QList<QByteArray>& records)
{
    sim::Fixture fixture;
    fixture.setBlocks("report-01", QList<QByteArray>{QByteArray::fromHex("0100000008")} + records);
    // the current Z counters: eleven of four digits, department Z1 (at 36) 0011
    fixture.setBlocks("file-C8", {"/HDR1/00C8" + QByteArray(174, '0'),
                                  "0000001A01" "0012000300040005000600070008000900100011000200000000"});
    return fixture;
}

}  // namespace sharpregistertest

TEST(SharpRegister, ASharp600SendsAReportAsTheHexOfItsRecords)
{
    SharpRig rig(store600({kGrocery}), "600");
    EXPECT_EQ(rig.read("20-00/01///11000000000000000000/"),
              (QList<QByteArray>{kDeptHeader600, "0000" "01" "01" + kGroceryText}));
    EXPECT_EQ(rig.read("20-00/01///10800000000000000000/"), QList<QByteArray>{"EOT"}) << "no period-to-date area";

    // 22 records of 44 characters fill a block (968 of 992); the 23rd opens the next
    const QList<QByteArray> blocks = SharpRig(store600(QList<QByteArray>(23, kGrocery)), "600").save("01///11000000000000000000");
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].mid(10, 4), "0017") << "the header counts the records";
    EXPECT_EQ(blocks[1].size(), 8 + 22 * 44);
    EXPECT_EQ(blocks[1].left(8), "00001600");
    EXPECT_EQ(blocks[2], "00000101" + kGroceryText);
}

// The register's file 1 holds its program fields and its totals: a save whose field mask picks
// field 1 (bit 8 of the first digit, "F4..." of the PLU and Dynamic UPC programs) gets the
// program file, a report's parameter the report.
TEST(SharpRegister, ASharp600ProgramSaveGetsTheFileNotTheReportOfItsNumber)
{
    sim::Fixture fixture = store600({kGrocery});
    const QByteArray programHeader = "/HDR1/0101000100000001" "01" "02" + QByteArray(158, '0');
    fixture.setBlocks("file-01", {programHeader, "00000101" "0102"});
    SharpRig rig(fixture, "600");
    EXPECT_EQ(rig.save("01///F4000800100000000000"), (QList<QByteArray>{programHeader, "00000101" "0102"}));
    EXPECT_EQ(rig.save("01///80000000000000000000"), (QList<QByteArray>{programHeader, "00000101" "0102"}));
    EXPECT_EQ(rig.save("01///11000000000000000000"), (QList<QByteArray>{kDeptHeader600, "0000" "01" "01" + kGroceryText}));
}

TEST(SharpRegister, ASharp600SendsOnlyTheRecordsWithSalesForNonZeroItems)
{
    SharpRig rig(store600({kGrocery, kNoSales}), "600");
    EXPECT_EQ(rig.save("01///11000000000000000000").value(1).mid(4, 2), "02") << "all items";
    EXPECT_EQ(rig.read("20-02/01///11000000000000000000/01000000000000000000/"),
              (QList<QByteArray>{kDeptHeader600.left(10) + "0001" + kDeptHeader600.mid(14), "00000101" + kGroceryText}));
}

TEST(SharpRegister, ASharp600ResetEmptiesItsAreaAndRaisesItsZCounter)
{
    SharpRig rig(store600({kGrocery}), "600");
    ASSERT_EQ(rig.command("32-31/1110////07/"), kSharpAck);   // journal, reset; area 1, departments
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_EQ(rig.save("01///11000000000000000000"),
              (QList<QByteArray>{kDeptHeader600.left(10) + "0000" + kDeptHeader600.mid(14), "00000001"}));
    EXPECT_EQ(rig.save("C8").value(1).mid(10 + 36, 8), "00120002") << "department Z1 raised, Z2 not";
}

TEST(SharpRegister, ASharp600SendsTheMarkdownAKeyAtATime)
{
    sim::Fixture fixture;
    // department 5, -123.45, -3 under keys 1 and 10; keys 2 to 9 without records
    const QByteArray markdown = QByteArray::fromHex("05000012345D00003D");
    fixture.setBlocks("report-02", {QByteArray(1, 1), markdown, "", "", "", "", "", "", "", "", "", markdown});
    SharpRig rig(fixture, "600");
    const QList<QByteArray> blocks = rig.save("02///11000000000000000000/01000000000000000000");
    ASSERT_EQ(blocks.size(), 21);
    for (int b = 1; b < 21; b += 2)
        EXPECT_TRUE(blocks[b - 1].startsWith("/HDR1/02")) << "block " << b << " is a key's header";
    EXPECT_EQ(blocks[1], "00000100" "05000012345D00003D") << "key 1";
    EXPECT_EQ(blocks[3], "00000000") << "key 2";
    EXPECT_EQ(blocks[19], "00000100" "05000012345D00003D") << "key 10";
    EXPECT_EQ(blocks[20], "00000001") << "the end";
}

TEST(SharpRegister, ASharp600ReportsBytesForTcpIp)
{
    sim::Fixture fixture = store600({kGrocery});
    const auto report = sim::sharpreports::Sharp600Report::load(fixture, 1, 1);
    ASSERT_TRUE(report);
    const QList<QByteArray> bodies = report->bodies();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0], "/HDR1/" + QByteArray::fromHex(kDeptHeader600.mid(6)));
    EXPECT_EQ(bodies[0].size(), 95);
    EXPECT_EQ(bodies[1], QByteArray::fromHex("00000001") + kGrocery);
}

// An in-line master's consolidation ("32-30", the place "1<area><job>", the registers' numbers
// or none for all of them) adds up the registers it names record by record; the read "1010"
// gets that sum, of the area the consolidation was asked for, and the master's own area is
// left as it was. Worked by hand: GROCERY 10.00 (3) here and 5.00 (2), OIL 1 on register
// 000003 make 15.00 (5), OIL 1; BAKERY only there.
TEST(SharpRegister, ASharp600InLineMasterReadsWhatItConsolidated)
{
    sim::Fixture fixture = store600({kGrocery});
    const QByteArray satGrocery = QByteArray::fromHex("01" "47524F4345525920" "000000500C" "0000002C" "00000001");
    fixture.setBlocks("report-01@000003", {QByteArray::fromHex("0100000008"), satGrocery, kNoSales});
    fixture.setBlocks("report-01-2", {QByteArray::fromHex("0100000008"), kNoSales});
    SharpRig rig(fixture, "600");
    EXPECT_EQ(rig.read("20-00/01///10100000000000000000/"), QList<QByteArray>{"EOT"}) << "nothing consolidated yet";

    const QByteArray summed = "0147524F4345525920" "000001500C" "0000005C" "00000001";
    const QByteArray bakery = kNoSales.toHex().toUpper();
    const QByteArray twoRecords = kDeptHeader600.left(10) + "0002" + kDeptHeader600.mid(14);
    ASSERT_EQ(rig.command("32-30/1110////07/"), kSharpAck);   // all registers, area 1, departments
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_EQ(rig.read("20-00/01///10100000000000000000/"), (QList<QByteArray>{twoRecords, "00000201" + summed + bakery}));
    EXPECT_EQ(rig.save("01///11000000000000000000").value(1), "00000101" + kGroceryText) << "the master's own area";

    ASSERT_EQ(rig.command("32-30/1110///000003/07/"), kSharpAck);   // register 000003 alone
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_EQ(rig.read("20-00/01///10100000000000000000/").value(1), "00000201" + satGrocery.toHex().toUpper() + bakery);

    ASSERT_EQ(rig.command("32-30/1210////07/"), kSharpAck);   // period to date
    EXPECT_EQ(rig.exchange(kSharpEot), QByteArray());
    EXPECT_EQ(rig.read("20-00/01///10100000000000000000/").value(1), "00000101" + bakery) << "the area asked for";
}

// The PLU report in the layout the read asks for and the allocation's PLU row says: with
// field 3 of 4 bytes or more the period to date comes long for "All Items" and short (the
// counters right after the code, no text, nothing for what sold nothing) for "Non-zero
// Items"; without it compact over TCP/IP unless field 56 asks for the long one.
TEST(SharpRegister, ASharp600SendsThePluReportInTheLayoutItsReadAsks)
{
    const QByteArray code = QByteArray::fromHex("00000000000001");
    const QByteArray text = "COFFEE          ";
    const QByteArray sales = QByteArray::fromHex("000025000C" "0200000C");
    const QByteArray none = QByteArray::fromHex("000000000C" "0000000C");
    sim::sharp600::Widths longWidths{};
    longWidths[0] = 7;
    longWidths[1] = 18;
    longWidths[4] = 16;
    const QByteArray longRecord = code + text + QByteArray(9, '\0') + sales;
    const QByteArray unsold = QByteArray::fromHex("00000000000020") + text + QByteArray(9, '\0') + none;
    sim::Fixture fixture;
    fixture.setBlocks("report-11-2", {QByteArray(reinterpret_cast<const char*>(longWidths.data()), 80), longRecord, unsold});
    const auto allocation = [&](const char* field03) {
        fixture.setBlocks("file-alloc", {"/HDR1/110203E80000000101" "0701" "2C" + QByteArray(field03) + "10" + QByteArray(150, '0')});
    };
    const QList<QByteArray> read{"11", {}, {}, "00800080008000000000", {}};

    allocation("12");
    auto report = sim::sharpreports::Sharp600Report::forRead(fixture, read, "00", false);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sections().value(0), (QList<QByteArray>{longRecord, unsold})) << "all items: long";
    report = sim::sharpreports::Sharp600Report::forRead(fixture, read, "02", true);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sections().value(0), QList<QByteArray>{code + sales}) << "non-zero items: short";
    EXPECT_EQ(report->bodies().value(0).mid(15, 5), QByteArray::fromHex("0709000000")) << "its widths: no text";

    allocation("03");
    report = sim::sharpreports::Sharp600Report::forRead(fixture, read, "00", false);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sections().value(0).value(0), longRecord) << "serial: long";
    report = sim::sharpreports::Sharp600Report::forRead(fixture, read, "00", true);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sections().value(0).value(0), code + text + sales) << "TCP/IP without field 56: compact";
}
