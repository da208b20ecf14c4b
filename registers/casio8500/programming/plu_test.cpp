/*
 * Checks how the PLU programs turn table rows into the register's 65-byte records and back, and
 * what a whole send or receive does to a table. The first tests work on single records: fixed
 * bytes are compared with rows built by pluClear, which lists cleared columns too, so a value
 * landing in the wrong column shows up. The later tests use the fixture, where a table is sent to
 * or received from a work file in blocks. Row order matters there, since a record carries no PLU
 * code and its place in the file gives the number.
 */
#include "registers/casio8500/programming/plu.h"

#include "registers/casio8500/testing/casio8500files.h"

using casio8500test::hex;

namespace casio8500plutest {

// "COFFEE": tare 1, select item 3 (digit 2), item type 2, receipt 3, tax 2, VLD once and open
// (digit 7: 1 + 4), hash and zero price (digit 8: 1 + 4), scalable (digit 9: 4), LALO 7,
// commission 2 and continuous scale (digit 12: 2 + 4); sub-department 12, department 3,
// group 45; 1234.56; random 99998; stock 500, minimum 10; set menu 15; HALO 999999; 2 bons;
// order character 10; red, printers 1, 3, 5 and 7; links 7, 0, 123, 999.
const QByteArray kCoffee = hex("434f46464545" "202020202020202020202020202020202020"
                               "10323025547060" "12" "03" "45" "123456" "099998" "000500" "000010" "0015" "999999"
                               "02" "10" "1521" "007000123999" "00000000");
// The same as the register sends it, zero runs packed.
const QByteArray kCoffeePacked = hex("434f46464545" "202020202020202020202020202020202020"
                                     "10323025547060" "12" "03" "45" "123456" "099998" "fe01" "05" "fe03" "10" "fe01"
                                     "15" "999999" "02" "10" "1521" "fe01" "70" "fe01" "123999" "fe04");

// Starts from a row with each listed column 0, false or empty and lays `set` over it, so a golden
// row states its cleared columns as well as its set ones. A column outside the list is dropped
// without a word, which is why PLUCode has to be added to the result by the caller.
ColumnValues pluClear(ColumnValues set)
{
    ColumnValues row = {{"Description", QString()}, {"DeptNumber", 0}, {"SubDept", 0}, {"Group1", 0},
                        {"RandomCode", 0}, {"Price1", 0}, {"ZeroPrice1", false}, {"NegativePrice", false},
                        {"Hash", false}, {"FullHash", false}, {"OpenPLU", false}, {"Commission1", false},
                        {"Commission2", false}, {"Stock", 0}, {"MinStock", 0}, {"Halo", 0}, {"Lalo", 0},
                        {"DblBon", 0}, {"PrintColor", 0}, {"TaxStatus", 0}, {"ItemType", 0}, {"ReceiptType", 0},
                        {"OrderCharLink", 0}, {"SetMenuTable", 0}, {"SelectItem", 0}, {"UseMainAmt", false},
                        {"UsePremium", false}, {"ListLink1", 0}, {"ListLink2", 0}, {"ListLink3", 0},
                        {"ListLink4", 0}, {"MultipleVLD", 0}, {"Scalable", false}, {"ContScale", false},
                        {"TareTable", 0}};
    // After the colour digit the printers sit three to a digit: in COFFEE's 1521, 1 is the colour,
    // 5 (1 + 4) is printers 1 and 3, 2 is printer 5 and the last 1 is printer 7.
    for (int i = 1; i <= 7; ++i)
        row.append({QStringLiteral("OrderPrint%1").arg(i), false});
    // Values are replaced in place, not appended, so a column stays in the row once.
    for (const auto& [column, value] : set)
        for (auto& entry : row)
            if (entry.first == column)
                entry.second = value;
    return row;
}

// The description keeps its padding: the text field has 24 characters and a decode leaves the
// trailing spaces, so a bare "COFFEE" would not compare equal.
const ColumnValues kCoffeeRow = pluClear(
    {{"Description", QStringLiteral("COFFEE").leftJustified(24)}, {"TareTable", 1}, {"SelectItem", 3}, {"ItemType", 2},
     {"ReceiptType", 3}, {"TaxStatus", 2}, {"MultipleVLD", 1}, {"OpenPLU", true}, {"Hash", true},
     {"ZeroPrice1", true}, {"Scalable", true}, {"Lalo", 7}, {"Commission2", true}, {"ContScale", true},
     {"SubDept", 12}, {"DeptNumber", 3}, {"Group1", 45}, {"Price1", 1234.56}, {"RandomCode", 99998},
     {"Stock", 500}, {"MinStock", 10}, {"SetMenuTable", 15}, {"Halo", 999999}, {"DblBon", 2},
     {"OrderCharLink", 10}, {"PrintColor", 1}, {"OrderPrint1", true}, {"OrderPrint3", true},
     {"OrderPrint5", true}, {"OrderPrint7", true}, {"ListLink1", 7}, {"ListLink2", 0}, {"ListLink3", 123},
     {"ListLink4", 999}});

const QStringList kPluColumns = {"PLUCode", "Description", "DeptNumber", "Price1", "TaxStatus"};

// Rows that a send accepts and a receive returns unchanged, in kPluColumns order: codes run from 1
// without a gap, descriptions are padded to 24 characters, and i % 99 + 1 keeps the department
// between 1 and 99 (PLU 98 gets 99, PLU 99 gets 1).
Rows plus(int count)
{
    Rows rows;
    for (int i = 1; i <= count; ++i)
        rows << QVariantList{i, QStringLiteral("ITEM %1").arg(i).leftJustified(24), i % 99 + 1, i / 100.0, 2};
    return rows;
}

}  // namespace casio8500plutest

using namespace casio8500plutest;

TEST(Casio8500Plu, RecordsAsTheRegisterHoldsThem)
{
    tEcrPrgCasio8500Plu plu;
    // The DecodeOnly case cannot be turned round: its row equals that of "all clear", which
    // encodes to zeros, so the 5 and the tail 12345678 would not come out again. In "all set" the
    // flags of a digit add up, 1 + 2 + 4 giving the 7s of digits 7, 8, 9 and 12, counted from 0.
    ExpectGoldenRecords(plu, {
        {"COFFEE", kCoffee, kCoffeeRow},
        // every field at its top: 24 characters, 9999.99, the widest numbers and links,
        // every flag of every digit, and the last tax status
        {"all set", hex("4142434445464748494a4b4c4d4e4f505152535455565758" "90900087770070" "99" "99" "99" "999999"
                        "999999" "999999" "999999" "9999" "999999" "99" "99" "9771" "999999999999" "00000000"),
         pluClear({{"Description", "ABCDEFGHIJKLMNOPQRSTUVWX"}, {"TareTable", 9}, {"SelectItem", 9}, {"ReceiptType", 0},
                   {"ItemType", 0}, {"TaxStatus", 8}, {"MultipleVLD", 1}, {"FullHash", true}, {"OpenPLU", true},
                   {"Hash", true}, {"NegativePrice", true}, {"ZeroPrice1", true}, {"UseMainAmt", true},
                   {"UsePremium", true}, {"Scalable", true}, {"Lalo", 0}, {"Commission1", true},
                   {"Commission2", true}, {"ContScale", true}, {"SubDept", 99}, {"DeptNumber", 99}, {"Group1", 99},
                   {"Price1", 9999.99}, {"RandomCode", 999999}, {"Stock", 999999}, {"MinStock", 999999},
                   {"SetMenuTable", 9999}, {"Halo", 999999}, {"DblBon", 99}, {"OrderCharLink", 99},
                   {"PrintColor", 9}, {"OrderPrint1", true}, {"OrderPrint2", true}, {"OrderPrint3", true},
                   {"OrderPrint4", true}, {"OrderPrint5", true}, {"OrderPrint6", true}, {"OrderPrint7", true},
                   {"ListLink1", 999}, {"ListLink2", 999}, {"ListLink3", 999}, {"ListLink4", 999}})},
        {"all clear", QByteArray(24, ' ') + QByteArray(41, '\0'), pluClear({{"Description", QString(24, ' ')}})},
        // digit 1 is not read; the last four bytes are not the PLU's
        {"digit 1 and the tail", QByteArray(24, ' ') + hex("05") + QByteArray(36, '\0') + hex("12345678"),
         pluClear({{"Description", QString(24, ' ')}}), GoldenWay::DecodeOnly},
    });

    // Two packed records back to back show where a decode stops. A zero run is packed as FE and
    // its length, so a single zero grows to two bytes and this record takes 66 packed bytes for
    // its 65. The offset has to move by 66, or the next record would start one byte early.
    RecordRow row = plu.NewRow();
    int offset = 0;
    plu.DecodeRecord(row, kCoffeePacked + kCoffeePacked, offset, 42);
    EXPECT_EQ(offset, kCoffeePacked.size());
    // The code is not among the record's bytes; 42 is the record index passed to the decode.
    EXPECT_TRUE(row == RowOf(plu.NewRow(), kCoffeeRow + ColumnValues{{"PLUCode", 42}})) << row.toString().toStdString();
}

TEST(Casio8500Plu, RefusesWhatTheRecordCannotHold)
{
    tEcrPrgCasio8500Plu plu;
    // The numeric cases lie one step outside their fields: 10000.00 needs seven digits where the
    // price has six, 100 does not fit two digits, MultipleVLD is a single bit, and the packed
    // numbers have no sign for -1.
    casio8500test::ExpectRefused(plu, {
        {{"Price1", 10000.0}}, {{"Price1", -0.01}}, {{"DeptNumber", 100}}, {{"SubDept", 100}}, {{"Group1", 100}},
        {{"TaxStatus", 10}}, {{"TareTable", 10}}, {{"SelectItem", 10}}, {{"ItemType", 10}}, {{"ReceiptType", 10}},
        {{"MultipleVLD", 2}}, {{"Lalo", 10}}, {{"PrintColor", 10}}, {{"RandomCode", 1000000}}, {{"Stock", 1000000}},
        {{"Stock", -1}}, {{"MinStock", 1000000}}, {{"SetMenuTable", 10000}}, {{"Halo", 1000000}}, {{"DblBon", 100}},
        {{"OrderCharLink", 100}}, {{"ListLink1", 1000}}, {{"ListLink4", -1}}, {{"Description", QStringLiteral("\u20AC5")}},
    });
    // a new row's empty numbers and flags go out as 0
    EXPECT_EQ(plu.CheckRow(plu.NewRow()), QString());
}

TEST(Casio8500Plu, VariantsKeepTheirOwnNamesAndTables)
{
    tEcrPrgCasio8500Plu plu;
    tEcrPrgCasio8500PLUAppend append;
    tEcrPrgCasio8500PluChangesOnly changes;
    EXPECT_EQ(plu.GetPrgName(), "PLU");
    EXPECT_EQ(plu.GetPrgNumber(), 4);
    EXPECT_EQ(plu.GetCapabilities(), 55);
    // These 91 bytes precede the records in the register's own first packet, 25 more than the
    // 66-byte descriptor. A first block sent by the PC has 84 instead: 18 and the descriptor.
    EXPECT_EQ(plu.GetHeaderSize(), 91);
    EXPECT_EQ(plu.GetFileCodeText(), "0004");
    EXPECT_EQ(plu.GetFileDescriptor().size(), 66);
    EXPECT_TRUE(plu.KeepSavedCopy());
    EXPECT_EQ(append.GetPrgName(), "PLU/UPC Append");
    EXPECT_EQ(append.GetPrgNumber(), 22);
    EXPECT_EQ(changes.GetPrgName(), "PLU/UPC Changes Only");
    EXPECT_EQ(changes.GetPrgNumber(), 23);
    // The OR is 0 only if both capability sets are empty.
    EXPECT_EQ(append.GetCapabilities() | changes.GetCapabilities(), 0);
    EXPECT_EQ(append.ParentClassName(), QString()) << "a table of its own";
}

// Each test gets its own program object, as GoogleTest builds the fixture anew. Sends and receives
// of one test share a single work file, so a test that looks for leftovers has to empty it first.
class Casio8500PluFile : public EcrTestBed {
protected:
    QString workPath() const { return dataFolder() + "/casio.wrk"; }
    std::unique_ptr<platform::Table> tableOf(const Rows& rows, const QStringList& columns = kPluColumns)
    {
        return FilePrgTable(plu, dataFolder(), columns, rows);
    }
    QList<QByteArray> send(platform::Table& table) { return casio8500test::SendTable(plu, table, workPath()); }
    void receive(platform::Table& table, const QList<QByteArray>& blocks)
    {
        casio8500test::ReceiveInto(plu, table, workPath(), blocks);
    }

    tEcrPrgCasio8500Plu plu;
};

TEST_F(Casio8500PluFile, BlocksHoldFourteenThenFifteenAndComeBackNumbered)
{
    auto table = tableOf(plus(40));
    // Records go out with their zero runs unpacked, so the sizes are plain multiples of 65. The
    // header takes a record's room in the first block, and 40 PLUs split as 14 + 15 + 11.
    const QList<QByteArray> out = send(*table);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0].size(), 84 + 14 * 65);
    EXPECT_EQ(out[1].size(), 15 * 65);
    EXPECT_EQ(out[2].size(), 11 * 65);
    // the common header, then the descriptor as given, its last two bytes the count (40)
    EXPECT_EQ(out[0].left(84).toHex(' '),
              hex("48 20 00 00 00 00 00 00 00 00 00 00 00 02 00 00 49 00"
                  "35 00 04 00 17 11 01 05 06 18 07 07 27 03 08 03 0B 03 51 03 0D 03 0A 02 30 03 36 01 37 01 31 02"
                  "38 06 6E 01 6F 01 70 01 71 01 03 05 01 05 02 05 04 05 14 05 1D 05 46 00 04 01 00 05 00 41 00 01"
                  "00 28")
                  .toHex(' '));

    // received back (the register's header gone), PLU n is the n-th record whatever the rows held
    QList<QByteArray> received{out[0].mid(84), out[1], out[2]};
    // PLU 7 is there to be replaced: if old rows stayed or numbers came from the table, the result
    // would not be 1 to 40.
    auto fresh = tableOf({{7, "OLD", 1, 1.0, 2}});
    receive(*fresh, received);
    EXPECT_EQ(ReadRows(*fresh, kPluColumns), plus(40));
}

// A receive gives the PC's own columns back to the PLUs whose code comes back: user groups,
// stamps, sale, scanning, shift prices, "2nd @"; "Changed" is cleared, and a PLU the register no
// longer holds takes its columns with it.
TEST_F(Casio8500PluFile, AReceiveKeepsThePcColumnsOfThePlusThatComeBack)
{
    const QStringList columns{"PLUCode", "Description", "UserGroup1", "UserGroup1Desc", "UserGroup2", "UserGroup2Desc",
                              "ScanCode", "Price2", "OnSale", "Changed", "PLU2ndAtDept"};
    // PLU 3 is the one that will not come back. PLU 2 has empty and false values among its own
    // columns, which must return as they were and not take those of PLU 1.
    auto table = tableOf({{1, "A", 5, "BAKERY", QVariant(), QVariant(), 4006381333931.0, 2.5, true, true, 3},
                          {2, "B", 6, "DAIRY", 7, "SHELF", QVariant(), QVariant(), false, true, QVariant()},
                          {3, "C", 8, "GONE", 9, "GONE", 1.0, 1.0, true, true, 1}},
                         columns);
    // Both records are COFFEE, so the description shows what the register gave and the other
    // columns show what the saved copy gave.
    receive(*table, {kCoffeePacked + kCoffeePacked});
    const QString coffee = QStringLiteral("COFFEE").leftJustified(24);
    // "Changed" is expected empty, not false, while the false "OnSale" of PLU 2 stays false.
    EXPECT_EQ(ReadRows(*table, columns),
              (Rows{{1, coffee, 5, "BAKERY", QVariant(), QVariant(), 4006381333931.0, 2.5, true, QVariant(), 3},
                    {2, coffee, 6, "DAIRY", 7, "SHELF", QVariant(), QVariant(), false, QVariant(), QVariant()}}));
}

TEST_F(Casio8500PluFile, RefusedTablesSendNothingAndBrokenReceivesKeepTheTable)
{
    struct Case { const char* name; Rows rows; const char* says; };
    // Rows are counted from 1 in the messages. In "price" the first row is good, yet it may not go
    // out either. In "gap" row 2 must hold PLU 2, because the record's place is its number. In
    // "fraction" 1.5 must not be cut to 1, which would fit row 1.
    const Case cases[] = {
        {"price", {{1, "A", 1, 1.0, 2}, {2, "B", 1, 10000.0, 2}}, "PLU, row 2: Price1"},
        {"department", {{1, "A", 100, 1.0, 2}}, "row 1: DeptNumber"},
        {"gap", {{1, "A", 1, 1.0, 2}, {3, "C", 1, 1.0, 2}}, "row 2: PLUCode 3"},
        {"fraction", {{1.5, "A", 1, 1.0, 2}}, "row 1: PLUCode 1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf(c.rows);
        // Emptied first, so that blocks found after the refusal could only come from this send.
        casio8500test::WriteBlocks(workPath(), {});
        try {
            send(*table);
            ADD_FAILURE() << "sent";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.says)) << e.what();
        }
        EXPECT_TRUE(casio8500test::ReadBlocks(workPath()).isEmpty());
    }

    auto table = tableOf(plus(2));
    try {
        // The first record is whole; the second breaks off after 40 bytes, right behind the random
        // code.
        receive(*table, {kCoffeePacked, kCoffeePacked.left(40)});
        ADD_FAILURE() << "received";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("PLU, record 2")) << e.what();
    }
    // Not even the whole first record is stored: a receive replaces the table completely or leaves
    // it alone.
    EXPECT_EQ(ReadRows(*table, kPluColumns), plus(2));
}
