/*
 * Checks how the general settings record, the name lists and the allocation table are read,
 * written and sent. Single records go straight through DecodeRecord and EncodeRecord as byte
 * strings, while whole files go through sendRows and receiveBlocks with their rows in a table
 * under the test's data folder. The allocation table is filled by its own update calls and read
 * back by file number, since it refuses blocks in both directions. Expected bytes and texts are
 * written out in full, so a change in padding, packing or numbering shows as a difference.
 */
#include "registers/casio8500/programming/allocations.h"
#include "registers/casio8500/programming/generalprogram.h"
#include "registers/casio8500/programming/namelists.h"

#include "registers/casio8500/testing/casio8500files.h"


using namespace casio8500test;

TEST(Casio8500GeneralProgram, EverySettingFromItsOwnBits)
{
    tEcrPrgCasio8500GeneralProgram general;
    // The record arrives packed: FE and a count stand for that many zero bytes, though a zero may
    // also come plainly, as the 00 after FE 09 does. These 32 bytes open out to 444: the 10 before
    // the two closing runs is the 38th byte, and FE FF and FE 97 add 255 and 151 zeros.
    const QByteArray packed = hex("21fe090001fe0210fe02030212603045fe0740fe0113fe0204fe0110fefffe97");
    RecordRow row = general.NewRow();
    int offset = 0;
    general.DecodeRecord(row, packed, offset, 1);
    // The offset moves by the packed bytes consumed, 32 here, not by the 444 they stand for; a
    // following record is found from it.
    EXPECT_EQ(offset, packed.size());
    const RecordRow expected = RowOf(general.NewRow(), {
        {"MachineNumber", 1}, {"OrderDate", 2}, {"AddMode", 1}, {"ResetConsectoInitVal", true}, {"InitialValue", 3},
        {"CountryRounding", 1}, {"TaxSystem", 2}, {"BakedGoodsTax", 3}, {"DisableAmountTender", true},
        {"VLDCompulsory", 1}, {"FoodStamp", 2}, {"LeftDigMax", 4}, {"AlarmLimNumZeros", 5}, {"DeptDiscAreaStock", true},
        {"DisplayOperGuid", true}, {"SeqRandNum", 1}, {"NetTotalIncTax", 1}, {"NetTotalIncComm", 1},
        {"PMFollowsTax", true}, {"PMInItemTTL", true}});
    EXPECT_TRUE(row == expected) << row.toString().toStdString();

    // Byte by byte, as the register's settings screen sets them.
    struct Case { int pos; quint8 byte; const char* column; QVariant value; };
    // Byte 0 holds two settings: 27 gives OrderDate 2 from its high digit and AddMode 7 from its
    // low one. Byte 14 is 10 in the packed record above and sets ResetConsectoInitVal, but 11 does
    // not, so the low digit counts too.
    const Case cases[] = {
        {0, 0x27, "OrderDate", 2}, {0, 0x27, "AddMode", 7}, {14, 0x11, "ResetConsectoInitVal", false},
        {14, 0x00, "ResetConsectoInitVal", false}, {30, 0x01, "DisplayOperGuid", false}, {30, 0x01, "PMFollowsTax", false},
    };
    for (const Case& c : cases) {
        // The record is given unpacked at its full 444 bytes, zero but for one, so a value other
        // than zero can come from that byte alone.
        QByteArray record(444, '\0');
        record[c.pos] = char(c.byte);
        RecordRow r = general.NewRow();
        int at = 0;
        general.DecodeRecord(r, record, at, 1);
        EXPECT_EQ(r.value(c.column), c.value) << c.column;
    }
    EXPECT_EQ(general.GetCapabilities(), kCapSave | kCapMaintainList);
    EXPECT_EQ(general.GetFileCodeText(), "0022");
}

TEST(Casio8500NameLists, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500OrderChar orderChar;
    RecordRow row = orderChar.NewRow();
    int offset = 0;
    // FE 10 is a run of sixteen zeros, so two bytes fill the whole name, and the zeros stay in the
    // text as characters instead of being trimmed. The last argument is the record's place in the
    // file, which becomes RecNumber.
    orderChar.DecodeRecord(row, hex("fe10"), offset, 3);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(row.value("OrderChar").toString(), QString(16, QChar(0)));
    EXPECT_EQ(row.value("RecNumber").toInt(), 3);

    // The fixed totalizer file is not packed: FE 10 is a name's first two characters.
    tEcrPrgCasio8500FixedTotalizer totalizer;
    ExpectGoldenRecords(totalizer, {{"raw", hex("fe10") + QByteArray("NET SALES     "), {{"Description", QString::fromLatin1("\xfe\x10NET SALES     ")}}}});

    tEcrPrgCasio8500ArrangeTable3 arrange;
    EXPECT_EQ(arrange.GetFileCodeText(), "0238");
    EXPECT_EQ(arrange.GetFileDescriptor(), hex("0900ee0001010000061846" "00ee0100010018000100" "64"));
    EXPECT_EQ(arrange.GetPrgNumber(), 238);
    ExpectGoldenRecords(arrange, {{"cut at 24", QByteArray("ABCDEFGHIJKLMNOPQRSTUVWX"), {{"StringLst", "ABCDEFGHIJKLMNOPQRSTUVWX"}}}});
    RecordRow longName = arrange.NewRow();
    // Twenty-six letters meet a field of 24: Y and Z are dropped, because writing them would run
    // into the next record.
    longName.setValue("StringLst", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    QByteArray out(24, '\0');
    offset = 0;
    arrange.EncodeRecord(out, longName, offset, 0);
    EXPECT_EQ(out, "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(tEcrPrgCasio8500Group().GetHeaderSize(), 48);
    EXPECT_EQ(tEcrPrgCasio8500FixedTotalizer().GetHeaderSize(), 51);
}

class Casio8500Lists : public EcrTestBed {};

TEST_F(Casio8500Lists, OrderCharactersGoOutBehindTheirHeader)
{
    tEcrPrgCasio8500OrderChar orderChar;
    // Each name is filled with blanks to 16 characters, so two rows make 32 bytes, behind 40 bytes
    // of header and descriptor. The 0002 just before the names agrees with the two rows sent.
    const QList<QByteArray> out = sendRows(orderChar, dataFolder(), {"RecNumber", "OrderChar"},
                                           {{1, "NO ONION"}, {2, "EXTRA HOT"}});
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].toHex(' ').toStdString(),
              (hex("482000000000000000000000000200004900" "0900410001010000061046004101000100100001" "0002") +
               "NO ONION        EXTRA HOT       ")
                  .toHex(' ')
                  .toStdString());
}

TEST_F(Casio8500Lists, GroupsComeInRawAndNumbered)
{
    tEcrPrgCasio8500Group group;
    QByteArray block;
    // Ten names of 16 bytes make a block of 160 that carries no numbers: GroupNumber comes from
    // the place in the block, counted from 1. Cut to 150 bytes below, it holds nine whole records
    // and six bytes of a tenth.
    for (int i = 1; i <= 10; ++i)
        block += QStringLiteral("GROUP %1").arg(i).leftJustified(16).toLatin1();
    const Rows rows = receiveBlocks(group, dataFolder(), {"GroupNumber", "Description"}, {block});
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], (QVariantList{1, "GROUP 1         "}));
    EXPECT_EQ(rows[9], (QVariantList{10, "GROUP 10        "}));
    // A block that ends inside a record fails the save.
    EXPECT_THROW(receiveBlocks(group, dataFolder(), {"GroupNumber", "Description"}, {block.left(150)}), std::exception);
}

TEST_F(Casio8500Lists, EveryFileThatSendsComesBackAsItWent)
{
    tEcrPrgCasio8500ArrangeTable1 arrange;
    tEcrPrgCasio8500FixedTotalizer totalizer;
    struct Case { tEcrPrg* prg; QStringList columns; Rows rows; };
    // The names are given at full width because a receive keeps the blanks: a bare COFFEE would
    // come back as 24 characters and not compare equal. The row of 24 blanks must return as a row
    // too, not be dropped as empty.
    const Case cases[] = {
        {&arrange, {"Number", "StringLst"}, {{1, QString("COFFEE").leftJustified(24)}, {2, QString(24, ' ')}}},
        {&totalizer, {"RecNumber", "Description"}, {{1, QString("GROSS").leftJustified(16)}, {2, QString("NET").leftJustified(16)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prg->ClassName().toStdString());
        // The register answers with the records alone: the send's header goes, the rest returns.
        QList<QByteArray> out = sendRows(*c.prg, dataFolder(), c.columns, c.rows);
        const auto* casio = dynamic_cast<tEcrPrgCasio8500*>(c.prg);
        // Eighteen bytes of header and then the file's descriptor stand before the records, and
        // they are cut from the first block alone.
        out[0] = out[0].mid(18 + casio->GetFileDescriptor().size());
        EXPECT_EQ(receiveBlocks(*c.prg, dataFolder(), c.columns, out), c.rows);
    }
}

class Casio8500AllocationTable : public EcrTestBed {};

TEST_F(Casio8500AllocationTable, ReceivesKeepOneRowPerFile)
{
    tEcrPrgCasio8500Allocations allocations;
    auto table = FilePrgTable(allocations, dataFolder(), {}, {});
    table->open();
    tEcrPrgCasio8500Allocations::AppendDefaultRows(*table);
    table->close();
    EXPECT_EQ(tEcrPrgCasio8500Allocations::DefaultRows().size(), 21u);

    EXPECT_EQ(allocations.GetMaxCount(4), 324);
    EXPECT_EQ(allocations.GetMaxCount(22), 0);   // no row
    table->open();
    // FindMaxCount reads the table it is handed, so the table is opened round these two calls;
    // GetMaxCount is asked by file number alone.
    EXPECT_EQ(tEcrPrgCasio8500Allocations::FindMaxCount(*table, 22), std::nullopt);   // a screen can tell it from 0
    EXPECT_EQ(tEcrPrgCasio8500Allocations::FindMaxCount(*table, 3), 0);
    table->close();
    // Files 5 and 3 have a default row that is changed in place, while file 22 gains a row the
    // first time and is merely updated the second. So 21 rows become 22, not 23.
    allocations.UpdateAllocation(5, 150, "Department");
    allocations.UpdateAllocation(22, 1, "General Program");
    allocations.UpdateAllocation(22, 1, "General Program");
    allocations.UpdateAllocation(3, 12, "Sub Department");
    EXPECT_EQ(allocations.GetMaxCount(5), 150);
    EXPECT_EQ(allocations.GetMaxCount(22), 1);
    EXPECT_EQ(ReadRows(*table, {"FileNumber", "MaxCount", "FileName"}).size(), 22);
    table->open();
    ASSERT_TRUE(table->locate({"FileNumber"}, {3}));
    EXPECT_EQ(table->value("FileName").toString(), "Sub Department");
    table->close();
    // What the protocol module calls after a receive, by the received file.
    RecordCasio8500Allocation(tEcrPrgCasio8500Group(), 12);
    EXPECT_EQ(allocations.GetMaxCount(6), 12);

    QByteArray block(4096, '\0');
    int blockNo = 0, length = 0;
    EXPECT_THROW(allocations.EncodeBlock(block, blockNo, *table, length), std::exception);   // never sent
    // The block number and length fit the four bytes handed over, so this looks like an ordinary
    // first block and is still refused.
    allocations.BlockNo = 1;
    allocations.BlockLength = 4;
    EXPECT_THROW(allocations.DecodeBlock(*table, QByteArray("abcd")), std::exception);   // nor received
}

// The screens ask the allocation of their file; an allocation that cannot be read is 0, as
// one the table has no row for, and the asking never raises.
TEST_F(Casio8500AllocationTable, AnAllocationThatCannotBeReadIsZero)
{
    tEcrPrgCasio8500Allocations allocations;
    allocations.SetMachine(tMachineContext(QStringLiteral("NO SUCH MACHINE"), 4, 1, 0, false));
    // File 4 has 324 among the default rows used in the test above; the same question for this
    // machine gives 0.
    EXPECT_EQ(allocations.GetMaxCount(4), 0);
    EXPECT_EQ(allocations.GetMaxCount(-1), 0);
}
