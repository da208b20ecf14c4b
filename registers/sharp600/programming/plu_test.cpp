// The Sharp 600/700 PLU file worked by hand from its record: the code and its type, the
// fixed part's bits, prices with a running sale, names with their zero byte, stock in both
// scales, the sizes the layout places, the stamps and what a save keeps.
#include "registers/sharp600/programming/plu.h"
#include "registers/sharp600/testing/sharp600filebed.h"

#include "platform/clock/wallclock.h"

namespace {

enum class Layout { Six, One };   // 600: six prices and names, stock, six kitchen texts; 700: one of each, no stock, one text

// Fills FieldSizes the way a header would, so the class knows which parts the record has. Call it
// after setting TransferMode, because the sizes depend on the mode. The Six sizes add up to 247
// bytes and the One sizes to 84.
void sizeFor(tEcrPrgSharp600& prg, Layout layout)
{
    // Clears sizes left from an earlier call; otherwise the stock field of Six would still be
    // there when One is set on the same object.
    prg.FieldSizes.fill(0);
    // In ASCII mode a byte travels as two hex digits, so field 2 counts 88 instead of 44.
    const int m = prg.Binary() ? 1 : 2;
    const QList<QPair<int, int>> sizes = layout == Layout::Six
                                             ? QList<QPair<int, int>>{{0, 7}, {1, 1}, {2, 44}, {3, 18}, {4, 96}, {6, 8}, {21, 1}, {36, 72}}
                                             : QList<QPair<int, int>>{{0, 7}, {1, 1}, {2, 44}, {3, 3}, {4, 16}, {21, 1}, {36, 12}};
    for (const auto& [field, bytes] : sizes)
        prg.FieldSizes[size_t(field)] = qint16(bytes * m);
}

// Lets the tests write records as hex digits, two to a byte, and also turns an ASCII-mode record
// back into bytes so that both modes can be compared at the same offsets.
QByteArray hx(const QByteArray& text)
{
    return QByteArray::fromHex(text);
}

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// The fixed 52 bytes of the bread row: code 12345 of type 0, department 5, preset amount
// entry, taxable 1, negative sign, zero price 1 allowed, group 3, printed on the receipt to
// kitchen printers 3 and 5, age limit 21.
QByteArray breadFixed()
{
    // 27 bytes, 13 zero bytes and 12 bytes make the 52. Numbers are packed as two decimal digits a
    // byte, so code 12345 fills seven bytes as 00000000012345, age limit 21 is the byte 21, and
    // printers 3 and 5 share the byte 35.
    return hx("00000000012345" "05" "22" "81" "00" "00" "00" "00" "00000000000000" "00" "00" "04" "00" "00" "00")
           + QByteArray(13, '\0') + hx("03000000" "35" "01" "0E" "00" "21" "00" "0000");
}

// The table row that must give the bread bytes and come back from them. Parts the One layout lacks
// are listed as 0 or an empty text, not null, since that is what decoding is expected to leave in
// them.
ColumnValues breadRow(Layout layout)
{
    ColumnValues row{{"PLUCode", 12345.0}, {"Type", 0},          {"DeptNumber", 5},     {"AmtEntryType", 2},
                     {"RepeatRound", false}, {"RecordDelete", false}, {"Taxable1", true}, {"Taxable2", false},
                     {"Taxable3", false},   {"Taxable4", false},  {"FoodStamp", false},  {"Sign", 1},
                     {"CommissionGroup", 0}, {"ScaleEntry", 0},   {"TareTable", 0},      {"PriceShift", 0},
                     {"CouponPLU", 0.0},    {"CondimentType", 0}, {"CondimentEntry", 0}, {"CondimentTable", 0},
                     {"LinkPLU", 0},        {"ZeroPrice1", 1},    {"SetLinkTable", 0},   {"MixMatchTable", 0},
                     {"BaseQuantity", 0},   {"Group1", 3},        {"Group2", 0},         {"Group3", 0},
                     {"PriorityGroup", 0},  {"ModifiedOutput", false}, {"PrintRecpt", true}, {"OutputKP1", 3},
                     {"OutputKP2", 5},      {"OutputKP3", 0},     {"GroupDiscount1", false}, {"GroupDiscount2", false},
                     {"GroupDiscount3", false}, {"AgeLimit", 21}, {"KeyData", 0},        {"Description", "BREAD"},
                     {"Price1", 2.49},      {"CVMCharacter", 0},  {"KPText1", "BREAD"}};
    // Levels 2 to 6 are empty except level 2 of the Six layout, which has 2.99 and LOAF, so a
    // level placed at the wrong offset shows up.
    for (int i = 2; i <= 6; ++i)
        row << qMakePair(QStringLiteral("ZeroPrice%1").arg(i), QVariant(0))
            << qMakePair(QStringLiteral("Price%1").arg(i), QVariant(layout == Layout::Six && i == 2 ? 2.99 : 0.0))
            << qMakePair(QStringLiteral("PriceName%1").arg(i), QVariant(layout == Layout::Six && i == 2 ? "LOAF" : ""))
            << qMakePair(QStringLiteral("KPText%1").arg(i), QVariant(""));
    row << qMakePair(QStringLiteral("StockQuantity"), QVariant(layout == Layout::Six ? 1500.0 : 0.0))
        << qMakePair(QStringLiteral("MinimumStock"), QVariant(layout == Layout::Six ? 2.5 : 0.0));
    return row;
}

// The sized parts of the bread row, binary.
QByteArray breadParts(Layout layout)
{
    // 3 bytes of price, 16 of name, 1 of CVM and 12 of kitchen text: 32, which with the fixed 52
    // gives 84. A name ends in a zero byte and is then filled with blanks, while the kitchen text
    // is filled with zero bytes.
    if (layout == Layout::One)
        return hx("000249") + "BREAD" + '\0' + blanks(10) + hx("00") + "BREAD" + QByteArray(7, '\0');
    QByteArray names = "BREAD" + QByteArray(1, '\0') + blanks(10) + "LOAF" + '\0' + blanks(11);
    // An unused name is still written at its full 16 bytes, a zero byte and 15 blanks, because the
    // parts after it have fixed places.
    for (int i = 3; i <= 6; ++i)
        names += '\0' + blanks(15);
    // Prices are in cents, so 2.49 is 000249. The stock 1500 is 0001500 followed by a 0, and the
    // minimum 2.5 is counted in tenths as 25. The last 60 zero bytes are the five unused kitchen
    // texts of 12.
    return hx("000249" "000299" "000000" "000000" "000000" "000000") + names + hx("00015000" "00000025") + hx("00")
           + "BREAD" + QByteArray(7 + 60, '\0');
}

class Sharp600PluTest : public Sharp600FileBed {
protected:
    const QStringList kColumns{"PLUCode", "Type", "PluIndex", "Description", "Price1", "OnSale", "SalePrice", "UserGroup1",
                               "UserGroup1Desc", "DtAdded"};
};

// Holds one bread row against its handmade record in four combinations, two layouts in two modes,
// so a change to an offset or a digit count fails here first.
TEST_F(Sharp600PluTest, RecordsOfBothLayoutsInBothModes)
{
    for (const Layout layout : {Layout::Six, Layout::One}) {
        SCOPED_TRACE(layout == Layout::Six ? "six" : "one");
        const QByteArray binary = breadFixed() + breadParts(layout);
        // Checks the handmade bytes themselves before they are used as the yardstick: 52 + 195 is
        // 247 and 52 + 32 is 84.
        EXPECT_EQ(binary.size(), layout == Layout::Six ? 247 : 84);
        tEcrPrgSharp600PLU plu;
        // Set by hand so that the scale does not depend on the system options of the model.
        plu.SetStockInThousandths(false);
        plu.TransferMode = 2;
        sizeFor(plu, layout);
        ExpectGoldenRecords(plu, {{"binary", binary, breadRow(layout)}});
        plu.TransferMode = 3;
        // The sizes have to be set again after the mode changes, since they double in ASCII.
        sizeFor(plu, layout);
        // the ASCII record is the binary one written out: both signs here are positive
        ExpectGoldenRecords(plu, {{"ascii", binary.toHex().toUpper(), breadRow(layout)}});
    }
}

TEST_F(Sharp600PluTest, CodesCarryTheirTypeInTheFirstDigits)
{
    tEcrPrgSharp600PLU plu;
    plu.SetStockInThousandths(false);
    plu.TransferMode = 2;
    sizeFor(plu, Layout::One);
    // The field is 14 digits: one for the type, then the code filled with zeros to 13. That first
    // digit is not the type number throughout: types 0, 1 and 2 use their own, but type 3 is
    // written as 5 and type 4 as 6. So EAN 8 code 12345670 becomes 2 0000012345670.
    struct Case {
        double code;
        int type;
        const char* field;
    } cases[] = {
        {12345, 0, "00000000012345"}, {12345670, 2, "20000012345670"}, {4006381333931, 1, "14006381333931"},
        {123456789012, 3, "50123456789012"}, {123456, 4, "60000000123456"},
    };
    for (const Case& c : cases) {
        RecordRow row = RowOf(plu.NewRow(), breadRow(Layout::One));
        row.setValue("PLUCode", c.code);
        row.setValue("Type", c.type);
        // The encoder writes into a buffer that already has the size of the record, here 84 bytes
        // for the One layout in binary.
        QByteArray record(84, '\0');
        int offset = 0;
        plu.EncodeRecord(record, row, offset, 0);
        EXPECT_EQ(record.left(7).toHex(), QByteArray(c.field)) << c.code;
        RecordRow back = plu.NewRow();
        // The offset is passed by reference, so it is set back to 0 before the same record is
        // read.
        offset = 0;
        plu.DecodeRecord(back, record, offset, 0);
        EXPECT_EQ(back.value("PLUCode").toDouble(), c.code);
        EXPECT_EQ(back.value("Type").toInt(), c.type);
    }
    // a first digit no type has: type -1, the other 13 digits; back with a 0 in front
    QByteArray record = breadFixed() + breadParts(Layout::One);
    // Replaces just the seven code bytes of a valid record, leaving the rest readable, with 3 as
    // the first digit.
    record.replace(0, 7, hx("31234567890123"));
    RecordRow row = plu.NewRow();
    int offset = 0;
    plu.DecodeRecord(row, record, offset, 0);
    EXPECT_EQ(row.value("Type").toInt(), -1);
    EXPECT_EQ(row.value("PLUCode").toDouble(), 1234567890123.0);
    QByteArray again(84, '\0');
    offset = 0;
    plu.EncodeRecord(again, row, offset, 0);
    EXPECT_EQ(again.left(7).toHex(), "01234567890123");
}

// Works the values that change on their way to the register: a running sale, names that fill their
// room, and stock in both scales.
TEST_F(Sharp600PluTest, SalePricesNamesAndStockAsTheRegisterTakesThem)
{
    tEcrPrgSharp600PLU plu;
    plu.SetStockInThousandths(true);
    for (const int mode : {2, 3}) {
        plu.TransferMode = mode;
        sizeFor(plu, Layout::Six);
        RecordRow row = RowOf(plu.NewRow(), breadRow(Layout::Six));
        // With OnSale set, level 1 must go out as 1.99 although the row's Price1 is still 2.49;
        // level 2 stays at 2.99.
        row.setValue("OnSale", true);
        row.setValue("SalePrice", 1.99);
        row.setValue("Description", "ABCDEFGHIJKLMNOP");   // 16: no zero byte
        row.setValue("PriceName2", "ABCDEFGHIJKLMNO");     // 15: a zero byte in ASCII, a blank in binary
        row.setValue("StockQuantity", 1.5);
        // Characters to a byte in this mode. The buffer is sized by it and filled with the mode's
        // own zero, a zero byte or the digit 0.
        const int unit = mode == 2 ? 1 : 2;
        QByteArray record(247 * unit, mode == 2 ? '\0' : '0');
        int offset = 0;
        plu.EncodeRecord(record, row, offset, 0);
        // From here both modes are compared as plain bytes. The offsets follow from the Six sizes:
        // prices at 52, names at 52 + 18 = 70, the second name at 86, stock at 70 + 96 = 166.
        const QByteArray bytes = mode == 2 ? record : hx(record);
        EXPECT_EQ(bytes.mid(52, 6).toHex(), "000199000299") << mode;
        EXPECT_EQ(bytes.mid(70, 16), "ABCDEFGHIJKLMNOP");
        EXPECT_EQ(bytes.mid(86, 16), QByteArray("ABCDEFGHIJKLMNO") + (mode == 2 ? ' ' : '\0'));
        EXPECT_EQ(bytes.mid(166, 8).toHex(), "0001500000000025");   // 1.5 in thousandths
        RecordRow back = plu.NewRow();
        offset = 0;
        plu.DecodeRecord(back, record, offset, 0);
        EXPECT_EQ(back.value("Price1").toDouble(), 1.99);   // the sale price as level 1
        EXPECT_EQ(back.value("StockQuantity").toDouble(), 1.5);
        EXPECT_EQ(back.value("PriceName2").toString(), "ABCDEFGHIJKLMNO");
    }
    // stock counted whole when the register keeps no fractions
    tEcrPrgSharp600PLU whole;
    whole.SetStockInThousandths(false);
    whole.TransferMode = 2;
    sizeFor(whole, Layout::Six);
    RecordRow back = whole.NewRow();
    int offset = 0;
    whole.DecodeRecord(back, breadFixed() + breadParts(Layout::Six), offset, 0);
    EXPECT_EQ(back.value("StockQuantity").toDouble(), 1500.0);
}

// Puts one bad value at a time into the otherwise valid bread row, so the message has to come from
// that column. Texts are compared whole because the user sees them.
TEST_F(Sharp600PluTest, ValuesTheRecordCannotHoldAreRefusedNamingTheField)
{
    tEcrPrgSharp600PLU plu;
    plu.SetStockInThousandths(false);
    sizeFor(plu, Layout::Six);
    // Two limits can apply to one column: OutputKP1 has four bits, so 16 is refused against 15,
    // while 10 fits the bits and is refused against the register's 9. For stock, 9999999 would
    // still fit and 10000000 is the first with eight digits.
    struct Case {
        const char* column;
        QVariant value;
        const char* fault;
    } cases[] = {
        {"PLUCode", 123456.0, R"(PLUCode: "123456" is not a code of type PLU, which takes 1 to 99999)"},
        {"Type", 5, "Type 5 is no code type (-1 to 4)"},
        {"Price1", -0.01, "Price1 -0.01 is not between 0 and 9999.99"},
        {"Price3", 10000.0, "Price3 10000 is not between 0 and 9999.99"},
        {"StockQuantity", 10000000.0, "StockQuantity 10000000 does not fit the register's 7 digits"},
        {"Sign", 2, "Sign 2 is not between 0 and 1"},
        {"OutputKP1", 16, "OutputKP1 16 is not between 0 and 15"},
        // the register's own limits, past what the bits and digits hold
        {"OutputKP1", 10, "OutputKP1 10 is not between 0 and 9"},
        {"CommissionGroup", 10, "CommissionGroup 10 is not between 0 and 9"},
        {"MinimumStock", -0.5, "MinimumStock -0.5 is not between 0.0 and 9999999.9"},
        {"CVMCharacter", 256, "CVMCharacter 256 is not between 0 and 255"},
        {"PLUCode", 0.0, "PLUCode 0 is below 1, the least the register takes"},
    };
    for (const Case& c : cases) {
        RecordRow row = RowOf(plu.NewRow(), breadRow(Layout::Six));
        row.setValue(c.column, c.value);
        EXPECT_EQ(plu.CheckRow(row), c.fault);
    }
}

// Breaks one field size at a time. Sizes must be refused here, since a wrong one would shift the
// parts behind it.
TEST_F(Sharp600PluTest, SizesTheLayoutCannotPlaceAreNamed)
{
    tEcrPrgSharp600PLU plu;
    plu.TransferMode = 2;
    // Fields 0 to 2 are judged by their sum, 7 + 1 + 45 = 53 against 52. Others are judged alone:
    // 4 is no multiple of the 3-byte price, 32 would be two names where one or six are allowed, 24
    // would be two kitchen texts, and field 5 has no place in the layout at all.
    const struct {
        int field, bytes;
        const char* fault;
    } cases[] = {
        {2, 45, "fields 0 to 2 hold 53 bytes"}, {3, 4, "field 3 holds 4 bytes"},  {4, 32, "field 4 holds 32 bytes"},
        {6, 4, "field 6 holds 4 bytes"},        {21, 0, "field 21 holds 0 bytes"}, {36, 24, "field 36 holds 24 bytes"},
        {5, 9, "field 5 holds 9 bytes"},
    };
    for (const auto& c : cases) {
        // Starts each case from good sizes, so the fault of the case before does not mask this
        // one.
        sizeFor(plu, Layout::Six);
        plu.FieldSizes[size_t(c.field)] = qint16(c.bytes);
        EXPECT_TRUE(plu.CheckFieldSizes(true).contains(c.fault)) << plu.CheckFieldSizes(true).toStdString();
    }
    sizeFor(plu, Layout::One);
    EXPECT_EQ(plu.CheckFieldSizes(true), QString());
    EXPECT_EQ(plu.GetRecordSize(), 84);
    EXPECT_EQ(plu.GetRecordsPerBlock(), 11);   // 1000 div 84
}

// Saved from the register and saved again: rows numbered from 1 each time, stamped a minute
// before the save, classes and the first-added stamp kept by code even when the record
// moved, and a running sale's price not taken for the regular one.
TEST_F(Sharp600PluTest, ASaveNumbersStampsAndKeepsWhatThePcKept)
{
    allocate({{17, 2, 1000, {{0, 7}, {1, 1}, {2, 44}, {3, 3}, {4, 16}, {21, 1}, {36, 12}}}});
    // Half a minute past midnight, so the stamp a minute earlier with its seconds dropped falls on
    // the day before, 23:59 on 1 March.
    platform::FakeWallClock clock(QDateTime(QDate(2026, 3, 2), QTime(0, 0, 30)));
    tEcrPrgSharp600PLU plu;
    plu.SetWallClock(clock);
    plu.SetStockInThousandths(false);
    const QStringList columns{"PLUCode", "Type", "Description", "Price1"};
    // Encodes rows with the class itself and turns the work file into the blocks a register would
    // answer with, so the save runs on realistic input.
    const auto blocksOf = [&](const Rows& rows) { return registerAnswer(plu, sent(plu, columns, rows)); };
    const QList<QByteArray> first = blocksOf({{7.0, 0, "TEA", 1.5}, {8.0, 0, "COFFEE", 2.0}});
    receive(plu, first);
    const QDateTime stamp(QDate(2026, 3, 1), QTime(23, 59));
    EXPECT_EQ(rowsOf(plu, {"PLUCode", "PluIndex", "DtModified", "DtAdded"}),
              (Rows{{7.0, 1, stamp, stamp}, {8.0, 2, stamp, stamp}}));

    {   // the PC's classes, and COFFEE on sale at 1.75
        platform::Table table(dataFolder(), plu.GetTableName());
        table.open();
        ASSERT_TRUE(table.locate({"PLUCode"}, {8.0}));
        table.edit();
        table.setValue("UserGroup1", 4);
        table.setValue("UserGroup1Desc", "HOT");
        table.setValue("OnSale", true);
        table.setValue("SalePrice", 1.75);
        table.post();
    }
    // the register moved COFFEE first and holds the sale price as its price
    clock.set(QDateTime(QDate(2026, 3, 3), QTime(10, 15, 40)));
    // Takes off two bytes in front and three behind, leaving the 8 leading digits and two ASCII
    // records of 84 x 2 = 168 characters: TEA at 8, COFFEE at 176.
    const QByteArray text = first[1].mid(2, first[1].size() - 5);   // "00000201", TEA, COFFEE
    const QByteArray tea = text.mid(8, 168);
    const QByteArray coffee = text.mid(176, 168);
    // Level 1 starts at byte 52, so at character 104, and takes 6 digits. This makes sure the
    // replacement below hits the price 2.00 and nothing else.
    ASSERT_EQ(coffee.mid(104, 6), "000200");
    QList<QByteArray> moved{first[0], sharp::dataBlock("000000201" + QByteArray(coffee).replace(104, 6, "000175") + tea)};
    receive(plu, moved);
    const QDateTime later(QDate(2026, 3, 3), QTime(10, 14));
    // PluIndex follows the new order, COFFEE 1 and TEA 2, while the rest is matched by code.
    // COFFEE came in at 1.75, equal to its sale price, and must keep 2.00 as its regular price.
    // TEA had no PC data, so its sale and class columns stay null.
    EXPECT_EQ(rowsOf(plu, {"PLUCode", "PluIndex", "Price1", "OnSale", "SalePrice", "UserGroup1", "UserGroup1Desc", "DtAdded",
                           "DtModified"}),
              (Rows{{7.0, 2, 1.5, QVariant(), QVariant(), QVariant(), QVariant(), stamp, later},
                    {8.0, 1, 2.0, true, 1.75, 4, "HOT", stamp, later}}));
}

TEST_F(Sharp600PluTest, TheNewRowTakesTheCodeAfterTheHighest)
{
    tEcrPrgSharp600PLU plu;
    // Codes 3 and 6 with a gap, so the highest code plus one (7) differs from the number of rows
    // plus one (3).
    auto table = tableOf(plu, {"PLUCode", "Type", "PluIndex"}, {{3.0, 0, 1}, {6.0, 0, 2}});
    table->open();
    // InsertDefaults fills the row being edited, so the table needs an appended row first. It is
    // cancelled once checked.
    table->append();
    plu.InsertDefaults(*table);
    EXPECT_EQ(table->value("PLUCode").toDouble(), 7.0);
    EXPECT_EQ(table->value("Description").toString(), "PLU0007");
    EXPECT_EQ(table->value("KPText1").toString(), "PL00007");
    EXPECT_EQ(table->value("AmtEntryType").toInt(), 2);
    EXPECT_EQ(table->value("OnSale"), false);
    table->cancel();
    tEcrPrgSharp700PLU plu700;
    auto table700 = tableOf(plu700, {"PLUCode", "Type", "PluIndex"}, {});
    table700->open();
    table700->append();
    plu700.InsertDefaults(*table700);
    // The 700 leaves OnSale null where the 600 writes false. With no rows in the table the first
    // code is 1.
    EXPECT_TRUE(table700->value("OnSale").isNull());
    EXPECT_EQ(table700->value("PLUCode").toDouble(), 1.0);
    table700->cancel();
}

// The full circle: table to work file, to register blocks, back to the table, and for Six to the
// work file again.
TEST_F(Sharp600PluTest, TablesToWorkFilesAndBackInBothModesAndLayouts)
{
    const QStringList columns{"PLUCode", "Type", "Description", "Price1", "Price2", "PriceName2", "StockQuantity",
                              "KPText1", "Sign", "OutputKP1", "ZeroPrice3"};
    // The second row sits at the edges: the highest price, a negative stock, a negative sign and
    // kitchen printer 9, the highest allowed.
    const Rows six{{1.0, 0, "A", 0.5, 0.75, "HALF", 12.0, "KA", 0, 1, 1},
                   {4006381333931.0, 1, "EAN", 9999.99, 0.0, "", -3.0, "", 1, 9, 0}};
    for (const Layout layout : {Layout::Six, Layout::One}) {
        if (layout == Layout::Six)
            allocate({{17, 2, 1000, {{0, 7}, {1, 1}, {2, 44}, {3, 18}, {4, 96}, {6, 8}, {21, 1}, {36, 72}}}});
        else
            allocate({{17, 2, 500, {{0, 7}, {1, 1}, {2, 44}, {3, 3}, {4, 16}, {21, 1}, {36, 12}}}}, 3);
        for (const int mode : {3, 2}) {
            SCOPED_TRACE(mode);
            // The class has to match the model in the allocation above: the 600 with the Six
            // layout, the 700 with One.
            std::unique_ptr<tEcrPrgSharp600PLU> plu = layout == Layout::Six ? std::make_unique<tEcrPrgSharp600PLU>()
                                                                            : std::make_unique<tEcrPrgSharp700PLU>();
            plu->SetStockInThousandths(false);
            plu->TransferMode = mode;
            // The comma makes sent() write the work file before its bytes are read. They are kept
            // now because the file is written again below.
            const QByteArray sentFile = (sent(*plu, columns, six), workFileBytes());
            receive(*plu, registerAnswer(*plu, sent(*plu, columns, six)));
            Rows expected = six;
            if (layout == Layout::One)   // one price and name, no stock: the rest comes back 0
                for (QVariantList& r : expected) {
                    r[4] = 0.0;
                    r[5] = "";
                    r[6] = 0.0;
                }
            EXPECT_EQ(rowsOf(*plu, columns), expected);
            if (layout == Layout::Six) {
                tWorkFile work(workPath());
                // Encodes the table as saved and expects the very bytes of the first send, which
                // also covers columns the row comparison does not list. The work file is closed
                // before it is read back.
                platform::Table table(dataFolder(), plu->GetTableName());
                plu->TblToPrgFl(work, table, true);
                work.close();
                EXPECT_EQ(workFileBytes(), sentFile);
            }
        }
    }
}

} // namespace
