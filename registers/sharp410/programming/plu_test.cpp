// The PLU file against the register's records of both ROMs: codes and their types, prices
// while on sale, stock in units and thousandths, what a save keeps and what fails a send.
#include "registers/sharp410/programming/plu.h"

#include "engine/ecrregistry.h"
#include "platform/testing/wallclockspan.h"
#include "registers/sharp410/programming/srvparams.h"
#include "registers/sharp410/tecrsharp410.h"
#include "shell/report/templatecatalog.h"

// Declared by hand and ahead of the namespace, so it names the global function; inside plutest it
// would declare a different one, which would fail at link time.
void RegisterSharp410Templates(TemplateCatalog& catalog);
#include "registers/sharp410/testing/sharp410filetest.h"

namespace plutest {

// Every column the record fills, at the values of an empty PLU, with `values` over them.
ColumnValues pluRow(const ColumnValues& values, bool secondRom = false)
{
    // These are the values a cleared record decodes to, not a blank table row, so text is 16
    // blanks and flags are false. AmtEntryType is 0 here while the record builders below write 02,
    // which is why the expected rows set it to 2.
    ColumnValues row = {{"PLUCode", 0}, {"DeptNumber", 0}, {"BaseQuantity", 0}, {"AmtEntryType", 0},
                        {"LinkPlu", false}, {"SetPlu", false}, {"ScaleEntry", 0}, {"TareTable", 0},
                        {"Taxable1", false}, {"Taxable2", false}, {"Taxable3", false}, {"Taxable4", false},
                        {"FoodStamp", false}, {"Sign", 0}, {"CommissionGroup", 0}, {"AgeLimit", 0},
                        {"MixMatchTable", 0}, {"Price1", 0.0}, {"Price2", 0.0}, {"Description", QString(16, ' ')},
                        {"StockQuantity", 0}};
    // The second ROM's record also fills the code type and these flags. Without secondRom they are
    // absent, so a value given for one of them is dropped.
    if (secondRom)
        row += ColumnValues{{"Type", 0}, {"RecDelete", false}, {"KP1Print", false}, {"KP2Print", false}, {"Chit", false}};
    // Values only replace columns already listed; a name that matches none is ignored without any
    // failure, so a misspelt column leaves the default in the expectation.
    for (const auto& [column, value] : values)
        for (auto& [c, v] : row)
            if (c == column)
                v = value;
    return row;
}

// The register's text is hex, two characters a byte: 32 zeros are 16 pairs, and each 00 becomes
// 20, a blank.
const QByteArray kBlanks16 = QByteArray(32, '0').replace("00", "20");

// A first-ROM record: code, dept, the rest as an empty PLU but for the price and text.
QByteArray record1A(int code, int dept, const QByteArray& price, const QByteArray& text)
{
    // Widths add up to the record: 6 + 2 + 4 + 10 = 22 before the price, 6 + 6 for the two prices,
    // 32 for text (from 34), 8 for stock (from 66), 72 blanks, 146 in all. rightJustified does not
    // cut, so a code over six digits or a text not 32 long shifts every later field.
    return QByteArray::number(code).rightJustified(6, '0') + QByteArray::number(dept).rightJustified(2, '0') + "0002"
           + QByteArray(10, '0') + price + "000000" + text + "00000000" + QByteArray(72, ' ');
}

// A second-ROM record with these 14 code digits and price.
QByteArray record2A(const QByteArray& code, const QByteArray& price = "000000")
{
    // The 14 digits go in as given, so the caller chooses the type prefix. The price starts at 14
    // + 2 + 4 + 18 = 38 and the total is 162; the tail is zeros where the first ROM has blanks.
    return code + "01" + "0002" + QByteArray(18, '0') + price + "000000" + kBlanks16 + "00000000" + QByteArray(72, '0');
}

// The field groups are 16 hex pairs from position 24, each a length in bytes.
// 03+08+00+06+10+00+04+00+12+12 in hex is 73 bytes, thus 146 characters: 3 bytes of code, 8 of
// department and flags, 6 of prices, 16 of text, 4 of stock, then the tail.
const QByteArray kHeader1A = "/HDR1/11" + QByteArray(12, '0') + "0101" + "03080006100004001212" + QByteArray(12, '0');
// Here the groups are 07+09+03+06+10+00+04+00+12+12, 81 bytes or 162 characters; the 07 is the
// 14-digit code.
const QByteArray kHeader2A = "/HDR1/11" + QByteArray(12, '0') + "0101" + "07090306100004001212" + QByteArray(12, '0');

// Rows as texts, "-" for an empty value.
QList<QStringList> texts(const QList<QVariantList>& rows)
{
    // An empty value shows as "-", so it stays distinct from 0 and false when rows are compared as
    // text. Numbers lose trailing zeros: 1.00 reads "1".
    QList<QStringList> out;
    for (const QVariantList& row : rows) {
        QStringList r;
        for (const QVariant& v : row)
            r << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << r;
    }
    return out;
}

// Adds to the shared fixture the one table besides the PLU file that a PLU send depends on: the
// machine's SRV parameters, which decide the stock scale.
class PluFileTest : public Sharp410FileTest {
protected:
    // The SRV parameters of `machine` (of its model and ROM) with FractionalQuantity `on`.
    void srvParameters(const QString& machine, bool on)
    {
        // The file name is built from the machine's own model and ROM version and must be the one
        // the PLU code looks up. A table it does not find counts as "not fractional", so a wrong
        // name would go unnoticed when `on` is false.
        const tMachineContext context = tMachineContext::Of(machine);
        const QString name = context.PrgId("SRV Parameters").value() + "."
                             + SrvParametersClassName(context.Model, context.RomVersion) + ".dat";
        FieldDefs defs;
        AddFieldDef(1, "FractionalQuantity", FieldType::Boolean, 0, false, defs);
        // A failed ASSERT leaves only this helper; the calling test records the failure and goes
        // on.
        ASSERT_TRUE(CreateOrRestructureTable(dataFolder(), defs, {}, name));
        platform::Table t(dataFolder(), name);
        t.open();
        // The helper may run many times for one machine, as in the loop over refused values, so
        // old rows go first and a single row holds the current flag.
        t.emptyTable();
        t.append();
        t.setValue("FractionalQuantity", on);
        t.post();
    }
};

} // namespace plutest

using namespace plutest;

TEST_F(PluFileTest, RecordsOfTheFirstRom)
{
    tEcrPrgSharp410PLU plu;
    // Setting the scale by hand means these records do not depend on any machine's SRV parameters.
    plu.SetStockInThousandths(false);
    const QByteArray cola = "434F4C41" + QByteArray(24, '0').replace("00", "20");
    // Prices are in cents: 1.25 is 000125. Stock is seven digits and a sign, so -12 is 0000012
    // then D, and a positive value ends in 0. In 1B the low two bits are 11, entry type 3. The 07
    // case is only decoded, because a row holding entry type 3 keeps no trace of bit 2 and would
    // not give 07 back.
    ExpectGoldenRecords(plu, {
        {"PLU 123, dept 5, preset, 1.25, COLA", record1A(123, 5, "000125", cola),
         pluRow({{"PLUCode", 123}, {"DeptNumber", 5}, {"AmtEntryType", 2}, {"Price1", 1.25}, {"Description", "COLA            "}})},
        {"stock -12", QByteArray(record1A(1, 1, "000000", kBlanks16)).replace(66, 8, "0000012D"),
         pluRow({{"PLUCode", 1}, {"DeptNumber", 1}, {"AmtEntryType", 2}, {"StockQuantity", -12}})},
        {"open and preset, flags, scale and tare",
         QByteArray(record1A(2, 1, "000000", kBlanks16)).replace(10, 6, "1B2693"),
         pluRow({{"PLUCode", 2}, {"DeptNumber", 1}, {"AmtEntryType", 3}, {"LinkPlu", true}, {"SetPlu", true},
                 {"ScaleEntry", 2}, {"TareTable", 9}, {"Taxable1", true}, {"Taxable2", true}, {"FoodStamp", true},
                 {"Sign", 1}})},
        {"a byte with bit 2 set reads as bits 0-1", QByteArray(record1A(3, 1, "000000", kBlanks16)).replace(10, 2, "07"),
         pluRow({{"PLUCode", 3}, {"DeptNumber", 1}, {"AmtEntryType", 3}}), GoldenWay::DecodeOnly},
    });

    // 3.5 becomes 3500 thousandths, written 0003500 plus the sign digit 0.
    tEcrPrgSharp410PLU fractional;
    fractional.SetStockInThousandths(true);
    ExpectGoldenRecords(fractional,
                        {{"stock 3.5 in thousandths", QByteArray(record1A(1, 1, "000000", kBlanks16)).replace(66, 8, "00035000"),
                          pluRow({{"PLUCode", 1}, {"DeptNumber", 1}, {"AmtEntryType", 2}, {"StockQuantity", 3.5}})}});
}

// A short description goes to the register padded with blanks, never with NUL: "ABC" is
// 414243 and thirteen 20 pairs on both ROMs, and it reads back as its 16 characters.
TEST_F(PluFileTest, AShortDescriptionIsPaddedWithBlanks)
{
    const QByteArray abc = "414243" "20202020202020202020202020";
    // Written out field by field, these bytes check the layout without relying on record1A.
    const QByteArray first = "000001" "01" "00" "02" "00" "00" "00" "00" "00" "000000" "000000" + abc + "00000000"
                             + QByteArray(72, ' ');
    const QByteArray second = "00000000000001" "01" "00" "02" "00" "00" "00" "00" "00" "00" "000000" "000000" "000000"
                              + abc + "00000000" + QByteArray(72, '0');
    const ColumnValues row = {{"PLUCode", 1}, {"DeptNumber", 1}, {"AmtEntryType", 2}};
    tEcrPrgSharp410PLU plu;
    plu.SetStockInThousandths(false);
    // One row cannot serve both directions: "ABC" goes out, but what comes back is the full 16
    // characters, so sending and reading each have their own expected row.
    ExpectGoldenRecords(plu, {
        {"ABC sent", first, pluRow(row + ColumnValues{{"Description", "ABC"}}), GoldenWay::EncodeOnly},
        {"ABC read", first, pluRow(row + ColumnValues{{"Description", "ABC             "}}), GoldenWay::DecodeOnly},
    });
    tEcrPrgSharp410PLU2A plu2A;
    plu2A.SetStockInThousandths(false);
    ExpectGoldenRecords(plu2A, {
        {"ABC sent", second, pluRow(row + ColumnValues{{"Description", "ABC"}}, true), GoldenWay::EncodeOnly},
        {"ABC read", second, pluRow(row + ColumnValues{{"Description", "ABC             "}}, true), GoldenWay::DecodeOnly},
    });
}

TEST_F(PluFileTest, SecondRomCodesCarryTheirType)
{
    tEcrPrgSharp410PLU2A plu;
    plu.SetStockInThousandths(false);
    // 20000001234567 is the prefix 200000 and eight digits 01234567. The code is kept as a number,
    // so it comes back as 1234567 and the type alone tells that it was an EAN 8.
    ExpectGoldenRecords(plu, {
        {"EAN 8", record2A("20000001234567", "000250"),
         pluRow({{"PLUCode", 1234567}, {"Type", 2}, {"DeptNumber", 1}, {"AmtEntryType", 2}, {"Price1", 2.5}}, true)},
        {"PLU 12", record2A("00000000000012"), pluRow({{"PLUCode", 12}, {"DeptNumber", 1}, {"AmtEntryType", 2}}, true)},
    });

    // One code for each prefix, and one that matches none: 30000000000042 falls through to the
    // last 13 digits as a PLU, giving 42. The digits left after a prefix differ in number: 13
    // after "1", 12 after "50", 8 after "200000", 6 after "60000000".
    const struct {
        const char* digits;
        qint64 code;
        int type;
    } rules[] = {
        {"00000000012345", 12345, 0},         {"14901234567894", 4901234567894, 1}, {"20000012345678", 12345678, 2},
        {"50123456789012", 123456789012, 3}, {"60000000012345", 12345, 4},         {"30000000000042", 42, 0},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.digits);
        RecordRow row = plu.NewRow();
        // The offset is passed by reference, so it has to start at 0 again for each record.
        int offset = 0;
        plu.DecodeRecord(row, record2A(r.digits), offset, 0);
        EXPECT_EQ(row.value("PLUCode").toLongLong(), r.code);
        EXPECT_EQ(row.value("Type").toInt(), r.type);
    }
}

TEST_F(PluFileTest, ThePriceSentIsTheSalePriceWhileOnSale)
{
    tEcrPrgSharp410PLU plu;
    plu.SetStockInThousandths(false);
    // The buffer has the full record length beforehand, as EncodeRecord writes into it at the
    // offset.
    QByteArray bytes(146, '\0');
    int offset = 0;
    plu.EncodeRecord(bytes, RowOf(plu.NewRow(), {{"PLUCode", 7}, {"Price1", 2.0}, {"OnSale", true}, {"SalePrice", 1.5}}), offset, 0);
    // Positions 22 to 33 hold both prices: 1.50 in place of the regular 2.00, then Price2 at zero.
    EXPECT_EQ(bytes.mid(22, 12), "000150000000");
    // Back to 0, so that the second record overwrites the first in the same buffer.
    offset = 0;
    // SalePrice is still filled in; OnSale alone decides, and 2.00 goes out as 000200.
    plu.EncodeRecord(bytes, RowOf(plu.NewRow(), {{"PLUCode", 7}, {"Price1", 2.0}, {"OnSale", false}, {"SalePrice", 1.5}}), offset, 0);
    EXPECT_EQ(bytes.mid(22, 6), "000200");
}

TEST_F(PluFileTest, ValuesTheRegisterCannotHoldAreRefusedNamingRowAndField)
{
    // The limits come from the field widths. Six digits of cents end at 9999.99. Stock has seven
    // digits, so 10000000 is one too many in units, and 10000 is just as many in thousandths.
    // While on sale the message names SalePrice, the column the sent price came from.
    const struct {
        const char* what;
        bool secondRom;
        bool thousandths;
        ColumnValues row;
        const char* message;
    } cases[] = {
        {"a seven-digit code", false, false, {{"PLUCode", 1234567}}, "PLUCode 1234567 does not fit the register's 6 digits"},
        {"a six-digit PLU code", true, false, {{"PLUCode", 123456}, {"Type", 0}},
         R"(PLUCode: "123456" is not a code of type PLU, which takes at most 5 digits)"},
        {"a nine-digit EAN 8", true, false, {{"PLUCode", 123456789}, {"Type", 2}}, "is not a code of type EAN_8, which takes at most 8 digits"},
        {"a price above 9999.99", false, false, {{"Price1", 10000.0}}, "Price1 10000 is not between 0 and 9999.99"},
        {"a sale price above 9999.99", false, false, {{"OnSale", true}, {"SalePrice", 10000.0}}, "SalePrice 10000"},
        {"eight digits of stock", false, false, {{"StockQuantity", 10000000.0}},
         "StockQuantity 10000000 does not fit the register's 7 digits"},
        {"10,000 in thousandths", false, true, {{"StockQuantity", 10000.0}},
         "StockQuantity 10000 does not fit the register's 7 digits in thousandths"},
        {"sign 2", false, false, {{"Sign", 2}}, "Sign 2 is not between 0 and 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<tEcrPrgSharp410PLU> plu;
        if (c.secondRom)
            plu = std::make_unique<tEcrPrgSharp410PLU2A>();
        else
            plu = std::make_unique<tEcrPrgSharp410PLU>();
        // The bad row follows two good ones, so the message must count rows from 1 and say row 3.
        // Where a case brings its own PLUCode, it is appended after the 3 and has to win.
        ColumnValues third = {{"PLUCode", 3}};
        third += c.row;
        auto table = tableOf(*plu, {{{"PLUCode", 1}}, {{"PLUCode", 2}}, third});
        // No scale is set on the object here, so the send reads it from REG1, the machine on
        // screen. This must be written before the send.
        srvParameters("REG1", c.thousandths);
        try {
            sent(*plu, *table);
            // ADD_FAILURE does not stop the test, so the remaining cases still run.
            ADD_FAILURE() << "the send passed";
        } catch (const sharp::SharpRangeError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("PLU, row 3: ")) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(c.message)) << e.what();
        }
        // the same check refuses the row at import
        table->open();
        // The check looks at the current row. Every case's code is above 2, so the refused row is
        // the last one.
        table->last();
        EXPECT_TRUE(plu->CheckTableRow(*table).contains(c.message));
        table->close();
    }
}

TEST_F(PluFileTest, ASendAnnouncesTheFieldGroupsAndASaveMustMatchThem)
{
    tEcrPrgSharp410PLU plu;
    QList<RowValues> rows;
    // Seven rows are one more than a block of six holds, which forces a second block.
    for (int code = 1; code <= 7; ++code)
        rows.append({{"PLUCode", code}, {"DeptNumber", 1}, {"Description", "X"}});
    auto table = tableOf(plu, rows);
    EXPECT_EQ(plu.GetRecordSize(), 0) << "no header built or read yet";
    const QList<QByteArray> out = sent(plu, *table);
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out[0], kHeader1A);
    EXPECT_EQ(plu.GetRecordSize(), 146);
    // Characters 5 and 6 of a block's start are its record count, 7 and 8 are 01 on the last
    // block: six records with more to come, then one record and the end.
    EXPECT_EQ(out[1].left(8), "00000600");
    EXPECT_EQ(out[2].left(8), "00000101");

    tEcrPrgSharp410PLU2A plu2A;
    // value(0) gives an empty array if nothing was sent, so the comparison fails instead of
    // reading past the list.
    EXPECT_EQ(sent(plu2A, *tableOf(plu2A, {{{"PLUCode", 5}}})).value(0), kHeader2A);
    EXPECT_EQ(plu2A.GetRecordSize(), 162);

    // a register whose PLU record is laid out otherwise: nothing is saved
    tEcrPrgSharp410PLU saver;
    // Changing the second group from 08 to 04 makes the announced record 4 bytes shorter, 138
    // characters instead of 146.
    const QByteArray otherGroups = QByteArray(kHeader1A).replace(26, 2, "04");
    // All 16 groups at zero announce a record size of 0, which must be refused like any other
    // mismatch.
    const QByteArray noGroups = QByteArray(kHeader1A).replace(24, 32, QByteArray(32, '0'));
    for (const QByteArray& header : {otherGroups, noGroups}) {
        SCOPED_TRACE(header.constData());
        try {
            receive(saver, *table, {header, "00000101" + record1A(9, 1, "000100", kBlanks16)});
            ADD_FAILURE() << "the save passed";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("layout of PLU differs")) << e.what();
        }
        // The refusal has to come before the table is emptied or written: the seven rows remain
        // and code 9 is not among them.
        EXPECT_EQ(rowsOf(*table, {"PLUCode"}).size(), 7) << "the table stays as it was";
    }
}

TEST_F(PluFileTest, ASaveKeepsClassesOfCodesStillHeldAndNoSalePriceBecomesRegular)
{
    tEcrPrgSharp410PLU plu;
    // Each row is one case: plain classes, a sale price that comes back unchanged, a sale price
    // that comes back different, and a code the register no longer holds.
    auto table = tableOf(plu, {
        {{"PLUCode", 1}, {"UserGroup1", 4}, {"UserGroup1Desc", "Drinks"}, {"UserGroup3", 7}, {"UserGroup3Desc", "Cold"}},
        {{"PLUCode", 2}, {"Price1", 2.0}, {"OnSale", true}, {"SalePrice", 1.5}, {"UserGroup2", 3}, {"UserGroup2Desc", "Food"}},
        {{"PLUCode", 3}, {"Price1", 2.0}, {"OnSale", true}, {"SalePrice", 1.5}},
        {{"PLUCode", 4}, {"UserGroup1", 9}, {"UserGroup1Desc", "Gone"}},
    });
    platform::testing::WallClockSpan span;
    // Code 2 returns at 1.50, equal to its sale price, so 2.00 and the sale state are restored.
    // Code 3 returns at 1.75, which is not its sale price of 1.50, so 1.75 becomes the regular
    // price and the sale state is dropped.
    receive(plu, *table, {kHeader1A, "00000301" + record1A(1, 1, "000100", kBlanks16) + record1A(2, 1, "000150", kBlanks16)
                                         + record1A(3, 1, "000175", kBlanks16)});
    span.end();
    const QStringList columns = {"PLUCode", "UserGroup1", "UserGroup1Desc", "UserGroup2", "UserGroup2Desc", "UserGroup3",
                                 "UserGroup3Desc", "Price1", "OnSale", "SalePrice"};
    const QList<QStringList> rows = texts(rowsOf(*table, columns));
    // An ASSERT, since the lines below index three rows.
    ASSERT_EQ(rows.size(), 3) << "code 4 is no longer on the register";
    EXPECT_EQ(rows[0].join(','), "1,4,Drinks,-,-,7,Cold,1,-,-");
    EXPECT_EQ(rows[1].join(','), "2,-,-,3,Food,-,-,2,true,1.5") << "saved during its sale";
    EXPECT_EQ(rows[2].join(','), "3,-,-,-,-,-,-,1.75,-,-") << "a price changed at the register";
    table->open();
    ASSERT_TRUE(table->first());
    // The first ROM's save stamps DtAdded, and the stamp must fall between the start and end of
    // the span around the save.
    EXPECT_TRUE(span.holds(table->value("DtAdded").toDateTime())) << span.text().toStdString();
    table->close();
}

TEST_F(PluFileTest, ASecondRomSaveMatchesRowsByCodeAndType)
{
    tEcrPrgSharp410PLU2A plu;
    // The same number under two types. Matching by code alone would give both rows the same class.
    auto table = tableOf(plu, {
        {{"PLUCode", 12345}, {"Type", 0}, {"UserGroup1", 1}, {"UserGroup1Desc", "As PLU"}},
        {{"PLUCode", 12345}, {"Type", 4}, {"UserGroup1", 2}, {"UserGroup1Desc", "As UPC E"}},
    });
    // The UPC E record arrives first, yet the rows are expected by code and then type, so the
    // order of arrival must not matter. DtAdded stays empty on the second ROM.
    receive(plu, *table, {kHeader2A, "00000201" + record2A("60000000012345") + record2A("00000000012345")});
    EXPECT_EQ(texts(rowsOf(*table, {"PLUCode", "Type", "UserGroup1Desc", "DtAdded"})),
              (QList<QStringList>{{"12345", "0", "As PLU", "-"}, {"12345", "4", "As UPC E", "-"}}));
}

TEST_F(PluFileTest, StockIsScaledByTheSrvParametersOfTheFilesOwnMachine)
{
    // The two machines get opposite settings, so reading the wrong one changes the bytes.
    srvParameters("REG1", false);
    srvParameters("REG2", true);
    const struct {
        const char* what;
        std::unique_ptr<tEcrPrgSharp410PLU> plu;
        QString machine;
        const char* stock;
    } cases[] = {
        {"REG1 on screen", std::make_unique<tEcrPrgSharp410PLU>(), QString(), "00000300"},
        {"a job for REG2 while REG1 is on screen", std::make_unique<tEcrPrgSharp410PLU>(), "REG2", "00300000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With no machine set, the file belongs to the one on screen.
        if (!c.machine.isEmpty())
            c.plu->SetMachine(tMachineContext(c.machine));
        const QList<QByteArray> out = sent(*c.plu, *tableOf(*c.plu, {{{"PLUCode", 1}, {"StockQuantity", 30}}}));
        ASSERT_EQ(out.size(), 2);
        // Stock begins 66 characters into the record, after the block's 8. A stock of 30 is
        // 0000030 plus sign 0 in units, and 30000 thousandths, 0030000 plus sign 0, for REG2.
        EXPECT_EQ(out[1].mid(8 + 66, 8), c.stock);
    }
}

TEST_F(PluFileTest, VariantsAreSentOnlyAndNameTheirParent)
{
    const struct {
        const char* name;
        const char* parent;
        const char* prgName;
    } variants[] = {
        {"tEcrPrgSharp410PLUAppend", "tEcrPrgSharp410PLU", "PLU Append"},
        {"tEcrPrgSharp410PLUChangesOnly", "tEcrPrgSharp410PLU", "PLU Changes Only"},
        {"tEcrPrgSharp410PLUAppend2A", "tEcrPrgSharp410PLU2A", "PLU Append"},
        {"tEcrPrgSharp410PLUChangesOnly2A", "tEcrPrgSharp410PLU2A", "PLU Changes Only"},
        {"tEcrPrgSharp420PLUAppend", "tEcrPrgSharp420PLU", "PLU Append"},
        {"tEcrPrgSharp420PLUChangesOnly", "tEcrPrgSharp420PLU", "PLU Changes Only"},
        {"tEcrPrgSharp420PLUAppend2A", "tEcrPrgSharp420PLU2A", "PLU Append"},
        {"tEcrPrgSharp420PLUChangesOnly2A", "tEcrPrgSharp420PLU2A", "PLU Changes Only"},
    };
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        // Creating by name also proves that the class is registered; the parent is created the
        // same way below, from the name the variant reports.
        const std::unique_ptr<tEcrPrg> prg = EcrPrgClasses().create(v.name);
        ASSERT_TRUE(prg);
        EXPECT_EQ(prg->ClassName(), v.name);
        EXPECT_EQ(prg->ParentClassName(), v.parent);
        EXPECT_EQ(prg->GetPrgName(), v.prgName);
        EXPECT_EQ(prg->GetPartialSend(), QString(v.prgName) == "PLU Append" ? tEcrPrg::PartialSend::Append
                                                                             : tEcrPrg::PartialSend::ChangesOnly);
        EXPECT_EQ(prg->GetCapabilities(), 9);
        EXPECT_EQ(prg->GetGroupName(), "PLU");
        const std::unique_ptr<tEcrPrg> parent = EcrPrgClasses().create(v.parent);
        ASSERT_TRUE(parent);
        EXPECT_EQ(parent->GetPrgName(), "PLU");
        EXPECT_EQ(parent->GetCapabilities(), 55);
        EXPECT_TRUE(parent->KeepSavedCopy());
        TemplateCatalog catalog;
        RegisterSharp410Templates(catalog);
        EXPECT_TRUE(catalog.fileNames().contains(parent->GetReportTemplate())) << "its listing ships";
        // The sale program depends on the model only: the 2A classes share the one of their
        // first-ROM counterpart.
        EXPECT_EQ(parent->CreateSalePrg()->ClassName(),
                  QString(v.name).contains("420") ? "tEcrPrgSharp420PluSale" : "tEcrPrgSharp410PluSale");
    }
}

TEST_F(PluFileTest, TheModelListsTheFilesAtTheirPlacesOnBothRoms)
{
    // Places are positions in the model's list, so inserting or moving a program there fails this
    // test. Each of these files sits three places later on the second ROM, and the last three use
    // the same class on both.
    const struct {
        int first, second;   // places on RCC1A and RCC2A
        const char* class1A;
        const char* class2A;
    } places[] = {
        {17, 20, "tEcrPrgSharp410PLU", "tEcrPrgSharp410PLU2A"},
        {28, 31, "tEcrPrgSharp410PLUChangesOnly", "tEcrPrgSharp410PLUChangesOnly2A"},
        {29, 32, "tEcrPrgSharp410PLUAppend", "tEcrPrgSharp410PLUAppend2A"},
        {18, 21, "tEcrPrgSharp410PluSale", "tEcrPrgSharp410PluSale"},
        {14, 17, "tEcrPrgSharp410MixMatch", "tEcrPrgSharp410MixMatch"},
        {15, 18, "tEcrPrgSharp410PBLU", "tEcrPrgSharp410PBLU"},
    };
    // The argument selects the ROM: 0 gives the first ROM's list, 2 the second's.
    tEcrSharp410 first(0), second(2);
    for (const auto& p : places) {
        SCOPED_TRACE(p.class1A);
        EXPECT_EQ(first.CreateProgram(p.first)->ClassName(), p.class1A);
        EXPECT_EQ(second.CreateProgram(p.second)->ClassName(), p.class2A);
    }
}
