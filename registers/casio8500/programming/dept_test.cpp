/*
 * Checks the department and sub-department files at two levels: single records against known
 * bytes, and whole tables through a work file of blocks. The record tests compare a row with hex
 * written out by hand, so a wrong offset or shift shows in the column it touches. The file tests
 * share one work file per fixture: a send leaves its blocks there and a receive reads them back.
 * They cover block limits, numbering by place, refusal before anything is sent, and a table left
 * as it was by a broken receive.
 */
#include "registers/casio8500/programming/dept.h"

#include "registers/casio8500/testing/casio8500files.h"

using casio8500test::hex;

namespace {

// "DEPT 1": receipt 1, select 2, tax 3, full hash, VLD 1, group 7, 1.50, links 5, 0, 123, 999.
const QByteArray kDept1 = hex("444550542031" "20202020202020202020" "00120033000000" "000007" "000150" "000000" "00" "00"
                              "0000" "005000123999");
// The same record as the register sends it, zero runs packed.
const QByteArray kDept1Packed = hex("444550542031" "20202020202020202020" "fe0112fe0133fe0507fe010150fe0850fe01123999");

// Builds a full row from the few columns a test cares about, so that a comparison also catches a
// flag set by mistake. A column that is not in the list below is dropped without notice:
// DeptNumber is one, so tests add it to the result themselves.
ColumnValues allClear(ColumnValues set)
{
    ColumnValues row = {{"Description", QString()}, {"Price1", 0}, {"ReceiptType", 0}, {"Group1", 0}, {"TaxStatus", 0},
                        {"Commission1", false}, {"Commission2", false}, {"SelectItem", 0}, {"PrintColor", 0},
                        {"OrderCharLink", 0}, {"DblBon", 0}, {"ListLink1", 0}, {"ListLink2", 0}, {"ListLink3", 0},
                        {"ListLink4", 0}, {"ZeroPrice1", false}, {"NegativePrice", false}, {"Hash", false},
                        {"FullHash", false}, {"Halo", 0}, {"Lalo", 0}, {"MultipleVLD", 0}, {"Scalable", false}};
    for (int i = 1; i <= 7; ++i)
        row.append({QStringLiteral("OrderPrint%1").arg(i), false});
    // A column given twice in the set takes its last value.
    for (const auto& [column, value] : set)
        for (auto& entry : row)
            if (entry.first == column)
                entry.second = value;
    return row;
}

// What kDept1 decodes to. The name keeps its padding to 16 characters, because a decode does not
// trim it. Status digit 8 is 3, which holds two settings: bit 0 is MultipleVLD and bit 1 is
// FullHash.
const ColumnValues kDept1Row = allClear({{"Description", "DEPT 1          "}, {"ReceiptType", 1}, {"SelectItem", 2},
                                         {"TaxStatus", 3}, {"FullHash", true}, {"MultipleVLD", 1}, {"Group1", 7},
                                         {"Price1", 1.5}, {"ListLink1", 5}, {"ListLink2", 0}, {"ListLink3", 123},
                                         {"ListLink4", 999}});

// Rows passed to tableOf must list their values in this order.
const QStringList kColumns = {"DeptNumber", "Description", "Price1", "TaxStatus", "Group1"};

}  // namespace

TEST(Casio8500Dept, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500Dept dept;
    // PIZZA's status digits are 0 0 0 0 0 1 2 0 6 4 5 0 2 0. Digits 6 and 7 make tax 12; digit 9
    // is 6, NegativePrice and Hash; digit 10 is 4, Scalable; digit 11 is Lalo 5; digit 13 is 2,
    // Commission2. Its print bytes 25 21 give colour 2, then 5 for printers 1 and 3, 2 for printer
    // 5 and 1 for printer 7. The last record is decoded only: encoding writes zeros to bytes 23
    // and 24, so its 01 would not come back.
    ExpectGoldenRecords(dept, {
        {"DEPT 1", kDept1, kDept1Row},
        {"PIZZA", hex("50495a5a41" "2020202020202020202020" "00000120645020" "000003" "001234" "009999" "12" "34" "2521"
                      "000000000000"),
         allClear({{"Description", "PIZZA           "}, {"TaxStatus", 12}, {"Hash", true}, {"NegativePrice", true},
                   {"Scalable", true}, {"Lalo", 5}, {"Commission2", true}, {"Group1", 3}, {"Price1", 12.34},
                   {"Halo", 99.99}, {"DblBon", 12}, {"OrderCharLink", 34}, {"PrintColor", 2}, {"OrderPrint1", true},
                   {"OrderPrint3", true}, {"OrderPrint5", true}, {"OrderPrint7", true}})},
        // Only byte 25 of the group counts.
        {"group from byte 25", hex("20202020202020202020202020202020" "00000000000000" "000107" "000000" "000000" "00" "00"
                                   "0000" "000000000000"),
         allClear({{"Description", QString(16, ' ')}, {"Group1", 7}}), GoldenWay::DecodeOnly},
    });

    RecordRow row = dept.NewRow();
    int offset = 0;
    // The 42 passed here is the record's number, which becomes DeptNumber, and not the record
    // size. In the packed form FE and a count stand for that many zero bytes: FE 08 covers Halo,
    // DblBon, OrderCharLink, the print bytes and the first link byte.
    dept.DecodeRecord(row, kDept1Packed, offset, 42);
    // The offset moves by the packed bytes read, 37 here, and not by the 42 they unpack to; the
    // next record in a block starts there.
    EXPECT_EQ(offset, kDept1Packed.size());
    EXPECT_TRUE(row == RowOf(dept.NewRow(), kDept1Row + ColumnValues{{"DeptNumber", 42}})) << row.toString().toStdString();
}

TEST(Casio8500Dept, RefusesWhatTheRecordCannotHold)
{
    tEcrPrgCasio8500Dept dept;
    // Each value is just past its field. Price1 has three packed bytes, six digits of cents, so
    // 9999.99 fits and 10000.00 needs a seventh; packed digits have no place for a minus sign;
    // MultipleVLD is a single bit.
    casio8500test::ExpectRefused(dept, {
        {{"Price1", 10000.0}}, {{"Price1", -1.5}}, {{"Halo", 10000.0}}, {{"TaxStatus", 100}}, {{"MultipleVLD", 2}},
        {{"ReceiptType", 10}}, {{"SelectItem", 10}}, {{"Lalo", 10}}, {{"PrintColor", 10}}, {{"Group1", 100}},
        {{"DblBon", 100}}, {{"OrderCharLink", 100}}, {{"ListLink3", 1000}}, {{"Description", QStringLiteral("\u20AC5")}},
    });
    // The largest values that fit must pass, or the limits above would be one too low.
    EXPECT_EQ(dept.CheckRow(RowOf(dept.NewRow(), allClear({{"Price1", 9999.99}, {"TaxStatus", 99}, {"ListLink4", 999}}))),
              QString());
}

// A run of packed digits takes what its digits hold, typed or checked, in words of that range.
TEST(Casio8500Dept, DigitsTakeWhatTheirDigitsHold)
{
    tEcrPrgCasio8500Dept dept;
    struct Case {
        const char* column;
        qint64 most;
    };
    // One, two and three digits, so the upper limits are 9, 99 and 999.
    for (const Case c : {Case{"Lalo", 9}, Case{"TaxStatus", 99}, Case{"ListLink1", 999}}) {
        SCOPED_TRACE(c.column);
        const std::optional<platform::NumberRule> rule = dept.TypedNumberRule(QLatin1String(c.column));
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->least, 0);
        EXPECT_EQ(rule->most, c.most);
        EXPECT_EQ(rule->decimals, 0);
        EXPECT_EQ(dept.CheckRow(RowOf(dept.NewRow(), allClear({{c.column, c.most + 1}}))),
                  QStringLiteral("%1 %2 cannot go to the register: the field takes 0 to %3").arg(c.column).arg(c.most + 1).arg(c.most));
    }
}

// A code, a link or a count held with a fraction (an import, a file of an older version) is
// refused by the check before a send, naming it; the send never rounds it into another code.
TEST(Casio8500Dept, AFractionInAWholeNumberFieldIsRefusedNotRounded)
{
    tEcrPrgCasio8500Dept dept;
    for (const char* column : {"Group1", "OrderCharLink", "ListLink1", "TaxStatus"}) {
        SCOPED_TRACE(column);
        const QString fault = dept.CheckRow(RowOf(dept.NewRow(), allClear({{column, 1.5}})));
        EXPECT_TRUE(fault.startsWith(QLatin1String(column))) << fault.toStdString();
        EXPECT_TRUE(fault.contains("1.5") && fault.contains("whole number")) << fault.toStdString();
    }
    // A whole number held as a floating value still passes; it is the fraction that is refused,
    // not the type.
    EXPECT_EQ(dept.CheckRow(RowOf(dept.NewRow(), allClear({{"Group1", 2.0}, {"ListLink1", 12.0}}))), QString());
}

TEST(Casio8500Dept, VariantsKeepTheirOwnNamesAndTables)
{
    tEcrPrgCasio8500DeptAppend append;
    tEcrPrgCasio8500DeptChangesOnly changes;
    EXPECT_EQ(append.GetPrgName(), "Departmet Append");
    EXPECT_EQ(changes.GetPrgName(), "Departmet Changes Only");
    EXPECT_EQ(append.GetCapabilities(), 0);
    // Empty although the C++ class derives from the department: the parent reported here does not
    // follow from inheritance.
    EXPECT_EQ(append.ParentClassName(), QString());
    EXPECT_EQ(append.GetFileCodeText(), "0005");
    EXPECT_EQ(tEcrPrgCasio8500Dept().GetCapabilities(), 55);
    EXPECT_EQ(tEcrPrgCasio8500Dept().GetHeaderSize(), 69);
}

// One dept object serves the sends and receives of a test, so what a receive leaves in it, such as
// ReceiveNotes, is still there at the next one and has to start afresh.
class Casio8500DeptFile : public EcrTestBed {
protected:
    QString workPath() const { return dataFolder() + "/casio.wrk"; }

    std::unique_ptr<platform::Table> tableOf(const Rows& rows) { return FilePrgTable(dept, dataFolder(), kColumns, rows); }

    QList<QByteArray> send(platform::Table& table) { return casio8500test::SendTable(dept, table, workPath()); }
    QList<QByteArray> blocks() { return casio8500test::ReadBlocks(workPath()); }
    void writeWorkFile(const QList<QByteArray>& blocks) { casio8500test::WriteBlocks(workPath(), blocks); }
    // Opens the work file anew on each call, so a test can receive the same blocks twice.
    void receive(platform::Table& table)
    {
        tWorkFile work(workPath());
        dept.PrgFlToTbl(work, table);
    }

    tEcrPrgCasio8500Dept dept;
};

TEST_F(Casio8500DeptFile, OneDepartmentGoesOutBehindHeaderAndDescriptor)
{
    auto table = FilePrgTable(dept, dataFolder(), {}, {});
    table->open();
    table->append();
    // The table was made without rows, and StoreRow fills all the columns of kDept1Row, more than
    // the five that tableOf writes.
    StoreRow(*table, RowOf(dept.NewRow(), kDept1Row + ColumnValues{{"DeptNumber", 1}}));
    table->post();
    table->close();

    const QList<QByteArray> out = send(*table);
    ASSERT_EQ(out.size(), 1);
    // The 18 header bytes come first, then the 44 descriptor bytes with the count 1 in their last
    // two, then the record: 18 + 44 + 42 = 104. The record goes out unpacked, its zeros written in
    // full.
    const QByteArray expected = hex("482000000000000000000000000200004900"
                                    "1f0005000c09000306100707270308033003360137013102380601050205040546000501000100"
                                    "2a0001" "0001") + kDept1;
    EXPECT_EQ(out[0].size(), 104);
    EXPECT_EQ(out[0].toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST_F(Casio8500DeptFile, BlocksHoldWholeRecordsAndTheCount)
{
    Rows rows;
    // Names are padded to 16 characters because a receive returns them padded; without that the
    // comparison at the end would fail.
    for (int i = 1; i <= 50; ++i)
        rows << QVariantList{i, QStringLiteral("D%1").arg(i).leftJustified(16), 1.0, 1, 1};
    auto table = tableOf(rows);
    const QList<QByteArray> out = send(*table);
    ASSERT_EQ(out.size(), 3);   // 22, then 24 a block
    // Records are not split between blocks. Header and descriptor take 62 bytes of the first,
    // leaving it 986 bytes with 22 records, where a 23rd would make 1028. Later blocks hold 24
    // records in 1008 bytes, where a 25th would make 1050. The third block takes the 4 left over
    // from 50.
    EXPECT_EQ(out[0].size(), 62 + 22 * 42);
    EXPECT_EQ(out[1].size(), 24 * 42);
    EXPECT_EQ(out[2].size(), 4 * 42);
    // The count is for the whole file, not for this block, and is binary with the high byte first:
    // 0x0032 is 50.
    EXPECT_EQ(out[0].mid(60, 2), hex("0032"));

    // What went out comes back as it was, numbered through the blocks.
    QList<QByteArray> received;
    // A receive expects records alone, so the 62 bytes in front of the first block's records are
    // cut off.
    for (int i = 0; i < out.size(); ++i)
        received << (i == 0 ? out[i].mid(62) : out[i]);
    writeWorkFile(received);
    receive(*table);
    EXPECT_EQ(ReadRows(*table, kColumns), rows);
}

TEST_F(Casio8500DeptFile, RefusedTablesSendNoBlock)
{
    struct Case { const char* name; Rows rows; const char* says; };
    // The row in a message is the place in the table, not the department number. A gap is refused
    // because the record carries no number: department 5 in third place would become department 3
    // in the register. In the first case row 1 is good, yet it must not go out ahead of the
    // refusal of row 2.
    const Case cases[] = {
        {"price too large", {{1, "A", 1.0, 1, 1}, {2, "B", 10000.0, 1, 1}}, "row 2: Price1"},
        {"gap", {{1, "A", 1.0, 1, 1}, {2, "B", 1.0, 1, 1}, {5, "E", 1.0, 1, 1}}, "row 3: DeptNumber 5"},
        {"tax status", {{1, "A", 1.0, 100, 1}}, "row 1: TaxStatus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf(c.rows);
        // Empties the work file, so that the check for no blocks cannot see what an earlier case
        // left.
        writeWorkFile({});
        try {
            send(*table);
            ADD_FAILURE() << "sent";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.says)) << e.what();
        }
        EXPECT_TRUE(blocks().isEmpty());
    }
    auto empty = tableOf({});
    // An empty table is no error: it sends nothing, not even a header with a count of 0.
    EXPECT_TRUE(send(*empty).isEmpty());
}

TEST_F(Casio8500DeptFile, ReceivesNumberThroughBlocksAndBrokenOnesKeepTheTable)
{
    auto table = tableOf({});
    // Two records in the first block and one in the second: numbering has to run on across the
    // block boundary to give 1, 2, 3.
    writeWorkFile({kDept1Packed + kDept1Packed, kDept1Packed});
    receive(*table);
    EXPECT_EQ(ReadRows(*table, {"DeptNumber", "TaxStatus"}), (Rows{{1, 3}, {2, 3}, {3, 3}}));
    receive(*table);   // a new receive numbers from 1 again
    EXPECT_EQ(ReadRows(*table, {"DeptNumber"}), (Rows{{1}, {2}, {3}}));

    // The packed record is 37 bytes, so a cut at 30 ends it before its 42 bytes are filled.
    writeWorkFile({kDept1Packed, kDept1Packed.left(30)});   // a record past its block
    try {
        receive(*table);
        ADD_FAILURE() << "received";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Department, record 2")) << e.what();
    }
    // Record 1 of the broken file was sound, but the rows of the last good receive stay as they
    // were: a receive takes effect as a whole or not at all.
    EXPECT_EQ(ReadRows(*table, {"DeptNumber"}), (Rows{{1}, {2}, {3}}));
}

// A register that keeps a filler nibble blocks no save: each byte reads as high nibble x 10 +
// low nibble, its digits being that value's tens and units, and the notes name every field
// that read such a byte.
TEST_F(Casio8500DeptFile, BytesThatAreNoPackedDecimalAreReadAsTheRegisterReadsThem)
{
    // "DEPT 1" with byte 17 = 1C (22: receipt type 2, select item 2), byte 20 = 0C (12: digit
    // 9 is 1, ZeroPrice1; digit 10 is 2, Scalable clear) and bytes 26..28 = AB 01 50 (111 in
    // the first byte's place: 1110150 cents).
    const QByteArray odd = hex("444550542031" "20202020202020202020" "001c00330c0000" "000007" "ab0150" "000000" "00" "00"
                               "0000" "005000123999");
    auto table = tableOf({});
    // The plain record goes first to show that odd bytes change their own record alone, and that
    // the notes count records from 1.
    writeWorkFile({kDept1Packed, odd});
    receive(*table);
    const QStringList columns{"DeptNumber", "ReceiptType", "SelectItem", "ZeroPrice1", "Scalable", "Price1", "TaxStatus",
                              "Group1", "ListLink4"};
    // TaxStatus, Group1 and ListLink4 are the same in both rows, since their bytes are proper
    // packed decimal in the odd record too.
    EXPECT_EQ(ReadRows(*table, columns), (Rows{{1, 1, 2, false, false, 1.5, 3, 7, 999},
                                               {2, 2, 2, true, false, 11101.5, 3, 7, 999}}));
    const QString price = "Department, record 2, Price1: byte 26 holds AB, which is no packed decimal; read as 11101.5";
    QStringList named;
    for (const QString& note : dept.ReceiveNotes) {
        EXPECT_TRUE(note.startsWith("Department, record 2, ")) << note.toStdString();
        // Takes the third part between commas up to its colon, which is the column name: "Price1"
        // from the text in price.
        named << note.section(", ", 2, 2).section(':', 0, 0);
    }
    // Notes follow the order of the field table, which puts Price1 ahead of ReceiptType.
    // NegativePrice and Hash are named though they read as clear, because they share byte 20 with
    // ZeroPrice1 and Scalable. Lalo lies in byte 21 and FullHash in byte 19, so neither is named.
    EXPECT_EQ(named, (QStringList{"Price1", "ReceiptType", "SelectItem", "ZeroPrice1", "NegativePrice", "Hash",
                                  "Scalable"}));
    EXPECT_EQ(dept.ReceiveNotes.value(0), price);
    EXPECT_TRUE(dept.ReceiveNotes.value(1).contains("byte 17 holds 1C")) << dept.ReceiveNotes.value(1).toStdString();

    // What the register cannot hold is still refused on the way back.
    EXPECT_TRUE(dept.CheckRow(RowOf(dept.NewRow(), {{"Price1", 11101.5}})).startsWith("Price1"));
    writeWorkFile({kDept1Packed});   // a later clean receive leaves nothing to tell
    receive(*table);
    EXPECT_TRUE(dept.ReceiveNotes.isEmpty());
}

TEST_F(Casio8500DeptFile, ScreensAndImportsAskBeforeAPost)
{
    auto table = tableOf({});
    table->open();
    table->append();
    table->setValue("DeptNumber", 1);
    table->setValue("Price1", 10000.0);
    // The row is checked while still being edited, before a post, so a screen can refuse it
    // without having stored anything.
    EXPECT_TRUE(dept.CheckTableRow(*table).startsWith("Price1")) << dept.CheckTableRow(*table).toStdString();
    table->setValue("Price1", 9999.99);
    EXPECT_EQ(dept.CheckTableRow(*table), QString());
    table->cancel();
    table->close();
}

namespace {

// Adds the one record column a sub-department has beyond the shared ones. allClear drops
// DeptNumber because its list lacks it, so the column is appended here as 0 and then filled from
// the set; it must stay the last entry for row.last() to reach it.
ColumnValues subDept(ColumnValues set)
{
    ColumnValues row = allClear(set);
    row.append({"DeptNumber", 0});
    for (const auto& [column, value] : set)
        if (column == QLatin1String("DeptNumber"))
            row.last().second = value;
    return row;
}

}  // namespace

TEST(Casio8500SubDept, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500SubDept subDepts;
    // BREAD's status digits are 0 0 1 2 0 1 2 2 5 0 3 0 1 0: receipt 1, select 2, tax 12, digit 8
    // as 2 for FullHash, digit 9 as 5 for ZeroPrice1 and Hash, Lalo 3, and digit 13 as 1 for
    // Commission1. Bytes 23 and 24, zeros in a department, hold 1234 as the owning department.
    // Between them the two records set each flag at least once.
    ExpectGoldenRecords(subDepts, {
        {"BREAD", hex("4252454144" "2020202020202020202020" "00" "12" "0122" "50" "30" "10" "1234" "99" "999999" "000050"
                      "02" "03" "1211" "005012000300"),
         subDept({{"Description", "BREAD           "}, {"ReceiptType", 1}, {"SelectItem", 2}, {"TaxStatus", 12},
                  {"FullHash", true}, {"Hash", true}, {"ZeroPrice1", true}, {"Lalo", 3}, {"Commission1", true},
                  {"DeptNumber", 1234}, {"Group1", 99}, {"Price1", 9999.99}, {"Halo", 0.5}, {"DblBon", 2},
                  {"OrderCharLink", 3}, {"PrintColor", 1}, {"OrderPrint2", true}, {"OrderPrint4", true},
                  {"OrderPrint7", true}, {"ListLink1", 5}, {"ListLink2", 12}, {"ListLink3", 0}, {"ListLink4", 300}})},
        {"every other flag", hex("20202020202020202020202020202020" "00" "90" "0991" "24" "90" "30" "0001" "01" "000001"
                                 "999999" "99" "99" "0760" "999999999999"),
         subDept({{"Description", QString(16, ' ')}, {"ReceiptType", 9}, {"TaxStatus", 99}, {"MultipleVLD", 1},
                  {"NegativePrice", true}, {"Scalable", true}, {"Lalo", 9}, {"Commission2", true}, {"Commission1", true},
                  {"DeptNumber", 1}, {"Group1", 1}, {"Price1", 0.01}, {"Halo", 9999.99}, {"DblBon", 99},
                  {"OrderCharLink", 99}, {"OrderPrint1", true}, {"OrderPrint2", true}, {"OrderPrint3", true},
                  {"OrderPrint5", true}, {"OrderPrint6", true}, {"PrintColor", 0}, {"ListLink1", 999},
                  {"ListLink2", 999}, {"ListLink3", 999}, {"ListLink4", 999}})},
    });
    EXPECT_EQ(subDepts.GetFileCodeText(), "0003");
    EXPECT_EQ(subDepts.GetPrgName(), "Sub Department");
    EXPECT_EQ(subDepts.GetPrgNumber(), 3);
    EXPECT_EQ(subDepts.GetHeaderSize(), 69);
    EXPECT_EQ(subDepts.GetCapabilities(), 55);
    // The descriptor is returned as the table has it, ending in 00 0A; the record count takes that
    // place in a send, not here.
    EXPECT_EQ(subDepts.GetFileDescriptor(), hex("1f0003000c0900030610070727030803300336013701310238060105020504054600"
                                                "03010001002a0001000a"));
    // DeptNumber is refused here at 10000 and below 0 because it travels in four packed digits; in
    // the department file it is a PC column.
    casio8500test::ExpectRefused(subDepts, {{{"DeptNumber", 10000}}, {{"DeptNumber", -1}}, {{"Group1", 100}},
                                            {{"Price1", 10000.0}}, {{"Halo", 10000.0}}, {{"TaxStatus", 100}},
                                            {{"ReceiptType", 10}}, {{"Lalo", 10}}, {{"MultipleVLD", 2}},
                                            {{"PrintColor", 10}}, {{"ListLink1", 1000}}, {{"ListLink4", 1000}},
                                            {{"DblBon", 100}}, {{"OrderCharLink", 100}}});
}

class Casio8500SubDeptFile : public EcrTestBed {};

// A receive replaces the rows: the PC's time stamps are gone after it.
TEST_F(Casio8500SubDeptFile, AReceiveLeavesNoTimeStamp)
{
    tEcrPrgCasio8500SubDept subDepts;
    const QStringList columns{"SubDeptNumber", "Description", "DeptNumber", "DtModified"};
    auto table = FilePrgTable(subDepts, dataFolder(), columns,
                              {{1, "OLD", 4, QDateTime(QDate(2026, 1, 2), QTime(3, 4))}});
    // Unpacks to 42 bytes: the 16 of the name, then three zeros, 10, four zeros, 01, 02, two
    // zeros, 75 and thirteen zeros. Bytes 23 and 24 are thus 00 01, department 1 in place of the
    // old row's 4.
    casio8500test::ReceiveInto(subDepts, *table, dataFolder() + "/sub.wrk",
                {hex("524f4c4c53" "2020202020202020202020" "fe0310fe040102fe0275fe0d")});
    // The new row has the same number as the old one, so an update in place would have kept
    // DtModified, which the register's record does not carry.
    EXPECT_EQ(ReadRows(*table, columns), (Rows{{1, "ROLLS           ", 1, QVariant()}}));
}
