// The print option file against the register's bytes: every option at its bit, the symbols
// of one character in their three bytes, the default record, and the values the record
// cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/printoption.h"

#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sprintoptiontest {

// Every column off and 0, the symbols empty, with `changes` over them.
ColumnValues printOption(const ColumnValues& changes)
{
    // Number is kept on the PC only, so the loop over the record's fields skips it and it has to
    // be added by hand.
    ColumnValues values{{"Number", 1}};
    tEcrPrgSam4s7000PrintOption prg;
    for (const FieldSpec& f : prg.Spec()->layout.fields) {
        // This passes over the PC-only fields and the unused bytes, which have no column to give a
        // value to.
        if (!f.inRecord() || !f.column)
            continue;
        // The empty value follows the column's type, so a field added to the layout gets a fitting
        // one here without a change to this helper.
        values.append({f.name(), f.type == FieldType::Boolean  ? QVariant(false)
                                 : f.type == FieldType::String ? QVariant(QString())
                                                               : QVariant(0)});
    }
    // Each name in `changes` must be a column already in the list, because the entry found is
    // written to directly. When a name occurs twice, the later value wins, and withBlanks depends
    // on that.
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// The six symbols written as the register keeps a blank one.
const QByteArray kBlankSymbols = QByteArray::fromHex("200000200000200000200000200000200000");

// `options` must be 6 bytes (0 to 5), `symbols` 18 (6 to 23) and `rest` 8 (24 to 31). With the 23
// unused bytes that makes the record's 55.
QByteArray record(const char* options, const QByteArray& symbols, const char* rest)
{
    return QByteArray::fromHex(options) + symbols + QByteArray::fromHex(rest) + QByteArray(23, '\0');
}

class Sam4sPrintOptionTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000PrintOption prg;
    // A blank symbol is read back as a space, not as an empty text, so cases that go both ways
    // must expect spaces.
    const ColumnValues blanks{{"HomeSym", " "}, {"CurrSymbol1", " "}, {"CurrSymbol2", " "}, {"CurrSymbol3", " "},
                              {"CurrSymbol4", " "}, {"CurrSymbol5", " "}};

    ColumnValues withBlanks(const ColumnValues& changes) const
    {
        // The changes come after the blanks, so a HomeSym among them replaces the blank one.
        ColumnValues all = blanks;
        all.append(changes);
        return printOption(all);
    }
};

}  // namespace sam4sprintoptiontest

using namespace sam4sprintoptiontest;

TEST_F(Sam4sPrintOptionTest, TheRecordIsTheRegistersBytes)
{
    // Cases run both ways unless marked. Numbers are stored as two decimal digits, so 99 is the
    // byte 99 in hex. Byte 3 as 61 is SlipPrinter (0x40), DateFormat 2 in bits 4 and 5 (0x20) and
    // Auto (1); GuestChk 3 in bits 1 and 2 gives 06. The symbol "~" has the register's code FD.
    // The last case can only be decoded: its 88 bytes set just bits 3 and 7, and "XYZ" lies in the
    // unused bytes, so encoding would give zeros there.
    ExpectGoldenRecords(prg, {
        {"the factory's options",
         record("674417000000", QByteArray::fromHex("240000400000400000400000400000400000"), "0000100100000000"),
         printOption({{"Employee", true}, {"ConsecNum", true}, {"Date", true}, {"Time", true}, {"Ambles", true},
                      {"Interrupt", true}, {"ClockIn", true}, {"TimeClock", true}, {"SeatNum", true},
                      {"Tender", true}, {"OrderNum", true}, {"MultiRcpts", true}, {"LantranRcpt", 1},
                      {"HomeSym", "$"}, {"CurrSymbol1", "@"}, {"CurrSymbol2", "@"}, {"CurrSymbol3", "@"},
                      {"CurrSymbol4", "@"}, {"CurrSymbol5", "@"}})},
        {"the other flag of each bit, numbers at 99",
         record("103360066799", QByteArray::fromHex("200000410000420000430000440000FD0000"), "9999679999999999"),
         printOption({{"ItemsGrp", true}, {"Buffered", true}, {"SignOn", true}, {"Condense", true}, {"Journal", true},
                      {"PLUCode", true}, {"Random", true}, {"GuestChk", 3}, {"GrpName", true}, {"Count", true},
                      {"BoldTender", true}, {"BoldChange", true}, {"BoldOrder", true}, {"Feed", 99},
                      {"HomeSym", " "}, {"CurrSymbol1", "A"}, {"CurrSymbol2", "B"}, {"CurrSymbol3", "C"},
                      {"CurrSymbol4", "D"}, {"CurrSymbol5", "~"}, {"AfterPreamble", 99}, {"BeforePostamble", 99},
                      {"RcptAuto", true}, {"NumItems", true}, {"ItemsPrntdOnly", true}, {"TipOnRcpt", true},
                      {"AutoCutterOff", true}, {"LantranRcpt", 99}, {"PreLogoOnRcpt", 99}, {"PostLogoOnRcpt", 99},
                      {"PreLogoOnChk", 99}, {"PostLogoOnChk", 99}})},
        {"date YYMMDD, line find disabled, automatic: byte 3 is 61",
         record("000000610000", kBlankSymbols, "0000000000000000"),
         withBlanks({{"DateFormat", 2}, {"SlipPrinter", true}, {"Auto", true}})},
        {"date format 3 fills its two bits", record("000000300000", kBlankSymbols, "0000000000000000"),
         withBlanks({{"DateFormat", 3}})},
        {"an empty symbol goes out as a blank", record("000000000000", kBlankSymbols, "0000000000000000"),
         printOption({}), GoldenWay::EncodeOnly},
        {"a received symbol of three characters keeps its first",
         record("000000000000", QByteArray("ABC") + kBlankSymbols.mid(3), "0000000000000000"),
         withBlanks({{"HomeSym", "A"}}), GoldenWay::DecodeOnly},
        {"sent back it is that character and two zeros",
         record("000000000000", QByteArray::fromHex("410000") + kBlankSymbols.mid(3), "0000000000000000"),
         withBlanks({{"HomeSym", "A"}})},
        {"bits 3 and 7 and the unused bytes ignored",
         record("888888888800", kBlankSymbols, "0000880000000000").replace(40, 3, "XYZ"), withBlanks({}),
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(prg.GetRecordSize(), 55);
    EXPECT_EQ(prg.GetRecordsPerBlock(), 1);
    EXPECT_EQ(prg.GetFileNumber(), 11);
    EXPECT_EQ(prg.GetCapabilities(), 55);
    EXPECT_EQ(prg.GetGroupName(), "N/A");
    EXPECT_FALSE(prg.DefaultsPerRecord());
    // The 48 columns that the record carries and Number; the run of unused bytes makes no column.
    EXPECT_EQ(prg.GetFieldDefs().size(), 49);
}

TEST_F(Sam4sPrintOptionTest, ANewTableGetsTheFactoryRecordOnce)
{
    // Buffered and DateFormat are not among the listed defaults, so reading them shows that
    // unlisted columns come out off and 0.
    const QStringList columns{"Number", "Employee", "Buffered", "DateFormat", "LantranRcpt", "HomeSym", "CurrSymbol5"};
    auto table = tableOf(prg, columns, {});
    table->open();
    prg.InsertDefaults(*table);
    // The second call must find the record already there and add no other row.
    prg.InsertDefaults(*table);
    EXPECT_EQ(ReadRows(*table, columns), (Rows{{1, true, false, 0, 1, "$", "@"}}));
    table->close();
    const QList<QByteArray> blocks = sent(prg, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The header is block number 1, file 0B (11) and record index 0 as both first and last, since
    // the block holds one record. The 55 record bytes follow directly.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("0100" "0B" "0000" "0000" "674417000000"
                                                         "240000400000400000400000400000400000"
                                                         "0000100100000000") +
                                     QByteArray(23, '\0'))
                                        .toHex(' '));
}

TEST_F(Sam4sPrintOptionTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // The values of each case below stand in this order. Only one of them is out of range in each,
    // so the column named in the refusal can be no other.
    const QStringList columns{"Number", "DateFormat", "GuestChk", "Feed", "HomeSym", "PostLogoOnChk"};
    // DateFormat and GuestChk have two bits each and end at 3, and Feed has two decimal digits and
    // ends at 99. The euro sign is a single character, so it passes the length check and is
    // refused for having no one-byte code.
    expectRefused(prg, columns, {
        {"a date format of 4 (not its two low bits, 0)", {1, 4, 0, 0, "$", 0}, "DateFormat"},
        {"a guest check choice of 4", {1, 0, 4, 0, "$", 0}, "GuestChk"},
        {"a negative guest check choice", {1, 0, -1, 0, "$", 0}, "GuestChk"},
        {"100 feed lines", {1, 0, 0, 100, "$", 0}, "Feed"},
        {"a negative logo", {1, 0, 0, 0, "$", -1}, "PostLogoOnChk"},
        {"a character beyond one byte", {1, 0, 0, 0, QStringLiteral("\u20AC"), 0}, "HomeSym"},
    });
    // a symbol longer than its column never comes from the table; the record refuses it all the same
    RecordRow row = RowOf(prg.NewRow(), printOption({{"HomeSym", "US$"}}));
    // The row is checked directly, without a table, so the three characters reach the symbol's
    // write hook uncut. Its error comes back as a message that begins with the column's name.
    EXPECT_TRUE(prg.CheckRow(row).startsWith("HomeSym:")) << prg.CheckRow(row).toStdString();
}

TEST_F(Sam4sPrintOptionTest, ASavedRecordIsNumberedOne)
{
    const QStringList columns{"Number", "Employee", "DateFormat", "HomeSym"};
    auto table = tableOf(prg, columns, {});
    // The frame holds no number for the row, only record index 0, from which Number becomes 1.
    // Byte 0 as 40 sets Employee, and byte 3 as 20 is DateFormat 2. The 31 zeros are bytes 24 to
    // 54.
    receive(prg, *table,
            {RegisterFrame(QByteArray::fromHex("0100" "0B" "0000" "0000" "400000200000") +
                           QByteArray::fromHex("240000400000400000400000400000400000") + QByteArray(31, '\0'))});
    EXPECT_EQ(ReadRows(*table, columns), (Rows{{1, true, 2, "$"}}));
}
