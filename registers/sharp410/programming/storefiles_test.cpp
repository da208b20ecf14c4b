// Departments, cashiers, transaction texts, taxes, file allocations and the PGM 2 code
// against the register's own records, through a send and a save, and the values no
// register field can hold.
#include "engine/ecrerrors.h"
#include "registers/sharp410/programming/cashier.h"
#include "registers/sharp410/programming/dept.h"
#include "registers/sharp410/programming/fileallocations.h"
#include "registers/sharp410/programming/mixmatch.h"
#include "registers/sharp410/programming/scaletare.h"
#include "registers/sharp410/programming/sharp410fields.h"
#include "registers/sharp410/programming/taxtable.h"
#include "registers/sharp410/programming/transtext.h"
#include "registers/sharp410/testing/sharp410filebed.h"

namespace storefilestest {

// Fills the last 36 characters of the department records on both ROMs.
const QByteArray kZeros36(36, '0');

class StoreFileTest : public Sharp410FileBed {};

} // namespace storefilestest

using namespace storefilestest;

TEST_F(StoreFileTest, DepartmentRecordsOfBothRoms)
{
    // Twelve blanks pad the four letters of SODA to the sixteen characters of a description, each
    // written as two hex digits.
    const QByteArray blanks = QByteArray("20").repeated(12);
    // The record opens with department 12, group 03 and HALO 17. Characters 10 and 11 hold the tax
    // and sign bits, here 01 for Taxable1, and characters 16 to 21 hold the price, 000125 for
    // 1.25. The cases below cut the string at these places.
    const QByteArray soda = "1203170100010000000125534F4441" + blanks + kZeros36;
    ASSERT_EQ(soda.size(), 90);
    const ColumnValues base{{"DeptNumber", 12}, {"Group1", 3}, {"HALO", 17}, {"AmtEntry", 1}, {"DeptType", 0},
                            {"RegistrationType", 0}, {"ItemVP", false}, {"ScaleEntry", 0}, {"TareTable", 0},
                            {"Taxable1", true}, {"Taxable2", false}, {"Taxable3", false}, {"Taxable4", false},
                            {"FoodStamp", false}, {"Sign", 0}, {"CommissionGroup", 0}, {"AgeLimit", 0},
                            {"Price1", 1.25}, {"Description", "SODA            "}};
    // Builds the expected row of a case from the base row, so each case names just the columns it
    // changes.
    auto with = [&base](const ColumnValues& changes, bool stamped) {
        ColumnValues row = base;
        for (const auto& c : changes)
            for (auto& r : row)
                if (r.first == c.first)
                    r.second = c.second;
        // Columns the base row lacks, such as KP2Print, are added at the end rather than dropped.
        for (const auto& c : changes)
            if (std::none_of(row.begin(), row.end(), [&c](const auto& r) { return r.first == c.first; }))
                row << c;
        // The first ROM's rows are also expected to carry two date columns, which the zeros at the
        // end of the record turn into the zero date.
        if (stamped)
            row << QPair<QString, QVariant>{"DtModified", sharp410::zeroDateTime()} << QPair<QString, QVariant>{"DtAdded", sharp410::zeroDateTime()};
        return row;
    };
    // In the flag byte 80 is the minus sign, and 1F sets five bits: the four taxes and the food
    // stamp. The minus case clears Taxable1 as well, since its byte is 80 and not 81.
    tEcrPrgSharp410Dept dept;
    EXPECT_EQ(dept.GetRecordsPerBlock(), 11);
    ExpectGoldenRecords(dept, {
        {"SODA", soda, with({}, true)},
        {"minus", soda.left(10) + "80" + soda.mid(12), with({{"Sign", 1}, {"Taxable1", false}}, true)},
        {"all taxes and food stamp", soda.left(10) + "1F" + soda.mid(12),
         with({{"Taxable2", true}, {"Taxable3", true}, {"Taxable4", true}, {"FoodStamp", true}}, true)},
    });
    // The second ROM has one more byte in front of the price, where 02 stands for KP2Print. A
    // record is therefore 92 characters instead of 90, and a block takes ten of them instead of
    // eleven.
    tEcrPrgSharp410Dept2A dept2A;
    EXPECT_EQ(dept2A.GetRecordsPerBlock(), 10);
    ExpectGoldenRecords(dept2A, {
        {"KP2 print", soda.left(16) + "02" + soda.mid(16, 38) + kZeros36,
         with({{"KP1Print", false}, {"KP2Print", true}, {"Chit", false}}, false)},
    });
}

TEST_F(StoreFileTest, DepartmentsSentAndSavedKeepTheirPrintStationAndGetDefaults)
{
    const QStringList columns{"DeptNumber", "Description", "Price1", "Sign", "DeptPrintStation"};
    for (bool secondRom : {false, true}) {
        SCOPED_TRACE(secondRom ? "RCC2A" : "RCC1A");
        std::unique_ptr<tEcrPrg> dept = secondRom ? std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410Dept2A)
                                                  : std::unique_ptr<tEcrPrg>(new tEcrPrgSharp410Dept);
        Rows rows;
        // Twelve rows overflow one block on either ROM. The price is the highest that six digits
        // hold, the sign alternates, and the print station runs through 0, 1 and 2. Names are
        // padded to sixteen characters because they come back that way.
        for (int n = 1; n <= 12; ++n)
            rows << QVariantList{n, QStringLiteral("Dept %1").arg(n).leftJustified(16), 9999.99, n % 2, n % 3};
        const QList<QByteArray> blocks = sent(*dept, columns, rows);
        // The header and two data blocks: 11 + 1 records on the first ROM, 10 + 2 on the second.
        ASSERT_EQ(blocks.size(), 3);
        EXPECT_EQ(blocks[0], secondRom ? "/HDR1/01000000000000010101080003100000000909000000000000"
                                       : "/HDR1/01000000000000010101070003100000000909000000000000");
        // The blocks just sent come back as a save, which must leave each listed column as it was,
        // the print station included.
        receive(*dept, blocks);
        EXPECT_EQ(rowsOf(*dept, columns), rows);
    }

    tEcrPrgSharp410Dept dept;
    auto table = FilePrgTable(dept, dataFolder(), {}, {});
    table->open();
    table->append();
    // The defaults go into a row that is appended but not posted, and the cancel below discards
    // it.
    dept.InsertDefaults(*table);
    EXPECT_EQ(table->value("Description"), "Dept ");
    EXPECT_EQ(table->value("HALO"), 17);
    EXPECT_EQ(table->value("AmtEntry"), 1);
    table->cancel();

    tEcrPrgSharp410DeptAppend append;
    EXPECT_EQ(append.GetPrgName(), "Department Append");
    EXPECT_EQ(append.GetCapabilities(), 9);
    // The parent follows both the model and the ROM: the 420's second-ROM append class leads to
    // the 420's second-ROM departments, not to the 410's.
    EXPECT_EQ(append.ParentClassName(), "tEcrPrgSharp410Dept");
    EXPECT_EQ(tEcrPrgSharp420DeptAppend2A().ParentClassName(), "tEcrPrgSharp420Dept2A");
}

TEST_F(StoreFileTest, CashiersKeepEightCharactersOfTheirName)
{
    tEcrPrgSharp410Cashier cashier;
    EXPECT_TRUE(cashier.HoldsSecrets()) << "the sign-on codes stay out of the port trace";
    // The record reads as number 05, code 1234, drawer 01, a byte 00, and the name as eight
    // characters of two hex digits each, JOE followed by five blanks.
    ExpectGoldenRecords(cashier, {{"JOE", "05123401004A4F452020202020",
                                   {{"CashierNumber", 5}, {"Code", 1234}, {"Drawer", 1}, {"Name", "JOE     "}}}});
    const QStringList columns{"CashierNumber", "Name", "Code", "Drawer"};
    // The rows come back changed: a name of eleven letters loses its last three, and ANN is padded
    // to eight characters. Code 1 and code 9999 cover both ends of the four digits.
    const Rows back = roundTrip(cashier, columns, {{1, "ELIZABETHAN", 1, 3}, {2, "ANN", 9999, 0}});
    EXPECT_EQ(back, (Rows{{1, "ELIZABET", 1, 3}, {2, "ANN     ", 9999, 0}}));
}

TEST_F(StoreFileTest, TransactionTextsTakeTheirPlaceAndFactoryText)
{
    tEcrPrgSharp410TransText text;
    EXPECT_EQ(text.GetRecordsPerBlock(), 49);
    // Label 28673 is hex 7001, the record's first four characters. The "~" of the text goes out as
    // the byte FD, and the other characters as their ASCII codes.
    ExpectGoldenRecords(text, {{"row 61", "7001FD43415348202020", {{"Label", "28673"}, {"Description", "~CASH   "}},
                                GoldenWay::EncodeOnly}});

    // An empty send supplies the header block, so just the data blocks are built by hand.
    QList<QByteArray> blocks{sent(text, {}, {}).value(0)};
    QByteArray data;
    // Each record is a four-digit hex code and eight letters A, twenty characters in all. Record
    // 61 alone has the code its row expects.
    for (int n = 1; n <= 173; ++n)
        data += (n == 61 ? QByteArray("7001") : QByteArray("0099")) + QByteArray("41").repeated(8);
    // 173 records split into blocks of 49, 49, 49 and 26. The count goes out in hex, 31 for a full
    // block and 1A for the last, and the flag after it is 01 on the last block alone.
    for (int at = 0; at < data.size(); at += 49 * 20) {
        const QByteArray part = data.mid(at, 49 * 20);
        blocks << "0000" + QByteArray::number(int(part.size() / 20), 16).toUpper().rightJustified(2, '0')
                       + (at + 49 * 20 >= data.size() ? "01" : "00") + part;
    }

    platform::Table table(dataFolder(), text.GetTableName());
    table.open();
    text.InsertDefaults(table);
    EXPECT_EQ(table.recordCount(), 172);
    ASSERT_TRUE(table.findKey({61}));
    EXPECT_EQ(table.value("Label"), "28673");
    // The flag is switched off before the save, so the check further down can tell a kept value
    // from a fresh default.
    table.edit();
    table.setValue("PrintOnRpt", false);
    table.post();
    table.close();

    // the register sends its texts (one more than the list knows); each row takes the
    // factory text of its place whatever code came with it, and keeps its report flag
    receive(text, blocks);
    const Rows rows = rowsOf(text, {"Number", "Label", "DefaultDescription", "Description", "PrintOnRpt"});
    // The 172 default rows have grown by one for the text the list does not know; that row has an
    // empty factory text. Code 0099 shows up as label 153.
    ASSERT_EQ(rows.size(), 173);
    EXPECT_EQ(rows[60], (QVariantList{61, "28673", "~CASH   ", "AAAAAAAA", false}));
    EXPECT_EQ(rows[0], (QVariantList{1, "153", "~(~-~)~1", "AAAAAAAA", true}));
    EXPECT_EQ(rows[172].mid(0, 3), (QVariantList{173, "153", ""}));
}

TEST_F(StoreFileTest, TaxRecordsHoldTheStepsBetweenBreaks)
{
    tEcrPrgSharp410TaxTable tax;
    // Fills the whole set of break columns; those without an amount are 0, so a case lists just
    // the breaks it uses.
    auto breaks = [](QList<double> amounts) {
        ColumnValues row;
        for (int n = 1; n <= tEcrPrgSharp410TaxTable::kBreaks; ++n)
            row << QPair<QString, QVariant>{tEcrPrgSharp410TaxTable::BreakColumn(n), amounts.value(n - 1, 0.0)};
        return row;
    };
    // The record holds differences, not amounts. With a lower limit of 0.10, breaks at 0.12 and
    // 0.37 become the steps 02 and 25 in one byte each; from 0, breaks at 1.50 and 3.00 become
    // 0150 and 0150 in two bytes each. Unused steps are FF.
    auto row = [&breaks](int type, double rate, double cycle, double lower, QList<double> amounts) {
        return ColumnValues{{"Number", 1}, {"Type", type}, {"Rate", rate}, {"Cycle", cycle}, {"LowerLimit", lower},
                            {"InitialTax", 0.0}} + breaks(amounts);
    };
    // a break table repeats with its cycle (one of 0 is refused)
    ExpectGoldenRecords(tax, {
        {"rate", "01000825000000000000100000000000" + QByteArray(146, '0'), row(1, 8.25, 0, 0.10, {})},
        {"small steps", "02" "00000000" "0100" "00000010" "0000" "000000" "0225" + QByteArray("FF").repeated(71),
         row(2, 0, 1.00, 0.10, {0.12, 0.37})},
        {"large steps", "03" "00000000" "0300" "00000000" "0000" "000000" "01500150" + QByteArray("FFFF").repeated(34) + "00",
         row(3, 0, 3.00, 0, {1.50, 3.00})},
    });
    // The 146 characters for steps hold 36 two-byte ones with a byte left over, so BreakPoint37 is
    // the first column past them and must come back as 0.
    const QStringList columns{"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1", "BreakPoint2", "BreakPoint3", "BreakPoint37"};
    // One row for each of the types 0 to 3, which also fills the table to its limit of four.
    const Rows rows{{1, 2, 1.0, 0.10, 0.12, 0.37, 0.0, 0.0}, {2, 3, 3.0, 0.0, 1.5, 3.0, 0.0, 0.0},
                    {3, 1, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0}, {4, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
    QString dbgText;
    const Rows back = roundTrip(tax, columns, rows);
    // The text is complete when this statement ends, as the QDebug object is destroyed there; it
    // shows the rows if the comparison fails.
    QDebug(&dbgText) << back;
    EXPECT_EQ(back, rows) << dbgText.toStdString();

    // a register that sends a fifth tax: the save fails and the four taxes stay as they were
    const QByteArray rate = "01" "00082500" "0000" "00000000" "0000" "000000" + QByteArray(146, '0');
    // A record is 178 characters or 89 bytes, and five of them make 445, hex 01BD. The block's
    // length is thus consistent, and the number of taxes is what the save objects to.
    const QByteArray header = "/HDR1/00D7" + QByteArray(46, '0');
    EXPECT_THROW(receive(tax, {header, "0000" "01BD" "01" + rate.repeated(5)}), ERecMismatch);
    EXPECT_EQ(rowsOf(tax, columns), rows);
}

TEST_F(StoreFileTest, AllocationsAreReadFromEitherLayoutAndNeverSent)
{
    tEcrPrgSharp410FileAllocations allocations;
    EXPECT_EQ(allocations.GetCapabilities(), kCapSave | kCapMaintainList);
    // The digits split into Dept 30, PLU 0500, PBLU 0100, a byte 00 and Cashier 25.
    ExpectGoldenRecords(allocations, {{"1A", "3005000100" "00" "25", {{"Dept", 30}, {"PLU", 500}, {"PBLU", 100}, {"Cashier", 25}},
                                       GoldenWay::DecodeOnly}});
    tEcrPrgSharp410FileAllocations2A allocations2A;
    // This layout is sixteen characters longer and ends in CashierOver 04 and KP 08.
    ExpectGoldenRecords(allocations2A, {{"2A", "20050000500020" + QByteArray(12, '0') + "0408",
                                         {{"Dept", 20}, {"PLU", 500}, {"PBLU", 50}, {"Cashier", 20}, {"CashierOver", 4}, {"KP", 8}},
                                         GoldenWay::DecodeOnly}});
    auto table = FilePrgTable(allocations2A, dataFolder(), {}, {});
    table->open();
    // The second call must not add a row: the file describes one register and keeps a single
    // record.
    allocations2A.InsertDefaults(*table);
    allocations2A.InsertDefaults(*table);
    ASSERT_EQ(table->recordCount(), 1);
    EXPECT_EQ((QVariantList{table->value("Dept"), table->value("PLU"), table->value("PBLU"), table->value("Cashier"),
                            table->value("KP")}),
              (QVariantList{20, 500, 50, 20, 0}));
}

TEST_F(StoreFileTest, TheSecretCodeTravelsAsFourDigitsAndHasNoDefault)
{
    tEcrPrgSharp410PGM2Code code;
    EXPECT_TRUE(code.HoldsSecrets());
    EXPECT_FALSE(tEcrPrgSharp410Dept().HoldsSecrets());
    // Leading zeros are kept, so 42 travels as 0042.
    ExpectGoldenRecords(code, {{"code", "0042", {{"SecretCode", 42}}}});
    // The block header gives offset 0000, a length of 0002 bytes and 01 for the last block,
    // followed by the four digits.
    EXPECT_EQ(sent(code, {"SecretCode"}, {{1234}}).value(1), "0000000201" "1234");
    auto table = FilePrgTable(code, dataFolder(), {}, {});
    table->open();
    code.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 1);
    // The row exists but its code stays null, and a null code is refused on a send, so a code has
    // to be entered first.
    EXPECT_TRUE(table->value("SecretCode").isNull());
}

// Every value a register field cannot hold fails the send before a block is written, and
// the message names the file, the row and the field.
TEST_F(StoreFileTest, ValuesNoRegisterFieldHoldsAreRefusedByRowAndField)
{
    tEcrPrgSharp410Dept dept;
    tEcrPrgSharp410Cashier cashier;
    tEcrPrgSharp410TaxTable tax;
    tEcrPrgSharp410TransText text;
    tEcrPrgSharp410PGM2Code code;
    tEcrPrgSharp410ScaleTare tare;
    tEcrPrgSharp410PBLU pblu;
    // Several cases sit just past a limit: 10000.00 needs seven digits in cents, label 70000
    // exceeds hex FFFF, a type-2 step of 1.00 needs three digits, and 100.5 above a lower limit of
    // 0.5 is a step of 100.00, one digit too many for type 3. Where a valid row comes first, the
    // message must still name row 2. The last case and the five taxes break a limit on the number
    // of rows, so their messages name no row.
    expectRefused({
        {&dept, {"DeptNumber", "Price1"}, {{1, 1.0}, {2, 10000.0}}, "Department, row 2: Price1 10000 does not fit the register's 6 digits"},
        {&dept, {"DeptNumber"}, {{100}}, "Department, row 1: DeptNumber 100 does not fit the register's 2 digits"},
        {&dept, {"DeptNumber", "Sign"}, {{1, 2}}, "Department, row 1: Sign 2 is not between 0 and 1"},
        {&dept, {"DeptNumber", "TareTable"}, {{1, 16}}, "Department, row 1: TareTable 16 is not between 0 and 15"},
        {&cashier, {"CashierNumber", "Code"}, {{1, 12345}}, "Cashier, row 1: Code 12345 does not fit the register's 4 digits"},
        {&cashier, {"CashierNumber"}, {{100}}, "Cashier, row 1: CashierNumber 100 does not fit"},
        {&code, {"SecretCode"}, {{12345}}, "PGM 2 Secret Code, row 1: SecretCode 12345 does not fit the register's 4 digits"},
        {&code, {"SecretCode"}, {{QVariant()}}, "PGM 2 Secret Code, row 1: SecretCode is empty"},
        {&text, {"Number", "Label"}, {{1, "70000"}}, "Transaction Text, row 1: Label \"70000\" is no register code"},
        {&text, {"Number", "Label"}, {{1, "CASH"}}, "Transaction Text, row 1: Label \"CASH\" is no register code"},
        {&text, {"Number", "Label"}, {{1, "153"}, {2, QVariant()}}, "Transaction Text, row 2: Label is empty"},
        {&text, {"Number", "Label"}, {{1, " "}}, "Transaction Text, row 1: Label is empty"},
        {&tax, {"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1"}, {{1, 2, 1.0, 0.0, 1.0}},
         "Tax Table, row 1: BreakPoint1 1 is 1.00 above the amount before it; a type-2 table steps by less than 1.00"},
        {&tax, {"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1"}, {{1, 3, 1.0, 0.5, 100.5}},
         "Tax Table, row 1: BreakPoint1 100.5 is 100.00 above the amount before it; a type-3 table steps by less than 100.00"},
        {&tax, {"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1"}, {{1, 2, 1.0, 0.5, 0.4}},
         "Tax Table, row 1: BreakPoint1 0.4 is not above the amount before it"},
        {&tax, {"Number", "Type"}, {{5, 1}}, "Tax Table, row 1: Table Only allows 4 Records"},
        {&tax, {"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1", "BreakPoint2", "BreakPoint3"},
         {{1, 1, 0.0, 0.0, 0.0, 0.0, 0.0}, {2, 2, 1.0, 0.10, 0.0, 0.37, 0.50}},
         "Tax Table, row 2: BreakPoint2 0.37 follows an empty BreakPoint1"},
        {&tax, {"Number", "Type", "Cycle", "LowerLimit", "BreakPoint1"}, {{1, 2, 0.0, 0.10, 0.12}},
         "Tax Table, row 1: Cycle 0: must enter a value for Cycle that is greater than 0"},
        {&tax, {"Number", "Type", "LowerLimit", "BreakPoint1"}, {{1, 3, 0.0, 1.5}},
         "Tax Table, row 1: Cycle 0: must enter a value for Cycle"},
        {&tax, {"Number", "Type"}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, "Tax Table keeps 4 rows at most: the table holds 5"},
        {&tare, {"TareNumber", "Tare"}, {{1, 0.5}, {10, 1.0}}, "Scale Tare Preset, row 2: TareNumber 10 is not between 1 and 9"},
        {&tare, {"TareNumber", "Tare"}, {{0, 0.5}}, "Scale Tare Preset, row 1: TareNumber 0 is not between 1 and 9"},
        {&pblu, {"StartCode", "EndCode"}, {{1, 100}, {200, 300}}, "PBLU Code Format keeps one row only: the table holds 2"},
    });
}
