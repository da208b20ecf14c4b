// The condiment, link PLU and mix-and-match tables worked by hand from their records in both
// modes, their blocks, the link record's allocated tail, the descriptions a save keeps and the
// values the records cannot hold.
#include "registers/sharp600/programming/plutables.h"
#include "registers/sharp600/testing/sharp600filebed.h"

#include "protocols/sharp/sharpbytecodecs.h"

namespace plutablestest {

// Fills with the character '0', not with zero bytes. In ASCII mode a BCD byte takes two
// characters, so zeros(14) stands for one empty seven-byte code.
QByteArray zeros(int chars)
{
    return QByteArray(chars, '0');
}

// Gives the binary form of a record written in hex. Qt skips characters that are not hex digits,
// so a typing slip shortens the result instead of failing.
QByteArray bytes(const QByteArray& hex)
{
    return QByteArray::fromHex(hex);
}

// Condiment table 3: PLU1 12345, PLU2 1234567890123, the rest 0, next table 4, repeat 2.
ColumnValues condimentRow()
{
    // Codes are doubles because 1234567890123 is beyond a 32-bit integer; a double holds whole
    // numbers of this length exactly.
    ColumnValues row{{"TableNumber", 3}, {"NextTableNum", 4}, {"Repeat", 2}, {"PLU1", 12345.0}, {"PLU2", 1234567890123.0}};
    // PLU3 to PLU15 are the thirteen codes that the golden records spell as 13 x 14 zeros.
    for (int n = 3; n <= 15; ++n)
        row << qMakePair(QStringLiteral("PLU%1").arg(n), QVariant(0.0));
    return row;
}

const ColumnValues kLinkRow{{"TableNumber", 7}, {"LinkPlu1", 12345.0}, {"LinkPlu2", 0.0}, {"LinkPlu3", 0.0},
                            {"LinkPlu4", 0.0},  {"LinkPlu5", 0.0}};
// The amount travels as hundredths in eight digits, so 1.5 becomes 00000150.
const ColumnValues kMixRow{{"TableNumber", 1}, {"MatchCount", 3}, {"AdjustAmount", 1.5}};

// The allocation rows of a register holding the three files: link field 10 of 4 bytes.
const Sharp600FileBed::Allocation kCondAlloc{20, 3, 20, {{0, 108}}};
// Fields 0 to 5 take 1 + 5 x 7 = 36 bytes and field 10 brings the allocated record to 40. The link
// tests depend on that gap of four bytes.
const Sharp600FileBed::Allocation kLinkAlloc{18, 5, 20, {{0, 1}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}, {10, 4}}};
const Sharp600FileBed::Allocation kMixAlloc{21, 4, 20, {{0, 11}}};

// Description has no place in the record, and LinkPlu3 to LinkPlu5 are left out, so a send writes
// them as zeros.
const QStringList kLinkColumns{"TableNumber", "Description", "LinkPlu1", "LinkPlu2"};

// The values follow the order of kLinkColumns. Row 12 is table 12, "T12", code 1012 and a second
// code of 0.
Rows numberedRows(int count)
{
    Rows rows;
    for (int n = 1; n <= count; ++n)
        rows << QVariantList{n, QStringLiteral("T%1").arg(n), 1000.0 + n, 0.0};
    return rows;
}

using Sharp600PluTablesTest = Sharp600FileBed;

} // namespace plutablestest

using namespace plutablestest;

TEST_F(Sharp600PluTablesTest, RecordsInBothModes)
{
    tEcrPrgSharp600CondTbl cond;
    tEcrPrgSharp600LinkPlu link;
    tEcrPrgSharp600MixMatch mix;
    // thirteen digits travel as fourteen with a leading zero
    const QByteArray condBytes = "03" "00000000012345" "01234567890123" + plutablestest::zeros(13 * 14) + "04" "02";
    ExpectGoldenRecords(cond, {{"condiment", condBytes, condimentRow()}});
    ExpectGoldenRecords(link, {{"link", "07" "00000000012345" + plutablestest::zeros(56), kLinkRow}});
    ExpectGoldenRecords(mix, {{"mix and match", "0103" "00000150" + plutablestest::zeros(10), kMixRow}});
    // 2 + 15 x 14 + 2 + 2 characters, twice the 108 bytes that kCondAlloc gives the record.
    EXPECT_EQ(condBytes.size(), 216);

    // The casts give the list one element type. Mode 2 is the binary one, so the same three rows
    // are now expected at half the length.
    for (tEcrPrgSharp600* prg : {static_cast<tEcrPrgSharp600*>(&cond), static_cast<tEcrPrgSharp600*>(&link),
                                 static_cast<tEcrPrgSharp600*>(&mix)})
        prg->TransferMode = 2;
    // The empty codes are now real zero bytes: 13 codes of 7 bytes make 91.
    ExpectGoldenRecords(cond, {{"condiment", bytes("03" "00000000012345" "01234567890123") + QByteArray(91, '\0') + bytes("0402"),
                                condimentRow()}});
    ExpectGoldenRecords(link, {{"link", bytes("07" "00000000012345") + QByteArray(28, '\0'), kLinkRow}});
    ExpectGoldenRecords(mix, {{"mix and match", bytes("0103000001500000000000"), kMixRow}});
}

TEST_F(Sharp600PluTablesTest, BlocksHoldFourCondimentTablesInAsciiAndElevenLinkTables)
{
    allocate({kCondAlloc, kLinkAlloc, kMixAlloc});
    tEcrPrgSharp600CondTbl cond;
    const QStringList condColumns{"TableNumber", "Description", "PLU1"};
    Rows five;
    for (int n = 1; n <= 5; ++n)
        five << QVariantList{n, QString(), 0.0};
    // The header comes first in the list, then the data blocks.
    const QList<QByteArray> ascii = sent(cond, condColumns, five);
    ASSERT_EQ(ascii.size(), 3);
    EXPECT_EQ(ascii[0], "/HDR1/140300140000000101" "6C" + plutablestest::zeros(184 - 26));
    // The third byte of an ASCII block's prefix is its record count in hex, and the fourth turns
    // to 01 on the last block. Here four records go out and more follow.
    EXPECT_EQ(ascii[1].left(8), "00000400");
    EXPECT_EQ(ascii[1].size(), 8 + 4 * 216);
    EXPECT_EQ(ascii[2].left(8), "00000101");
    EXPECT_EQ(ascii[2].size(), 8 + 216);
    cond.TransferMode = 2;
    // The five records of 108 bytes fit one binary block, so only the header and a single block
    // are expected.
    const QList<QByteArray> binary = sent(cond, condColumns, five);
    ASSERT_EQ(binary.size(), 2);
    EXPECT_EQ(binary[1].left(4).toHex(), "00000005");
    EXPECT_EQ(binary[1].size(), 4 + 5 * 108);

    tEcrPrgSharp600LinkPlu link;
    const QList<QByteArray> links = sent(link, kLinkColumns, numberedRows(12));
    ASSERT_EQ(links.size(), 3);
    // no mask: fields 0 to 7 go out, field 10 is not sent and the records are 72 characters
    EXPECT_EQ(links[0], "/HDR1/120500140000000101" "0107070707070000" + plutablestest::zeros(184 - 40));
    // 0B is hex for eleven records; the twelfth row goes into a block of its own.
    EXPECT_EQ(links[1].left(8), "00000B00");
    EXPECT_EQ(links[1].size(), 8 + 11 * 72);
    // The count is hex but the table number is BCD, so table 12 reads "12" and not "0C".
    EXPECT_EQ(links[2], "00000101" "12" "00000000001012" + plutablestest::zeros(56));
}

TEST_F(Sharp600PluTablesTest, ALinkRecordLongerByFieldTenIsReadAndSentShort)
{
    allocate({kLinkAlloc});
    tEcrPrgSharp600LinkPlu link;
    // Sending no rows still yields the header, which is the part wanted here.
    QByteArray header = sent(link, kLinkColumns, {}).value(0);
    // In an ASCII header the size of field n stands at character 24 + 2n, so field 10 is at 44.
    // The record then measures 40 bytes, or 80 characters.
    header.replace(24 + 2 * 10, 2, "04");   // the register's header sizes field 10 too
    // The tail of F digits is no valid BCD, so it would show up if it were read as part of a code.
    const QByteArray record80 = "07" "00000000012345" "00000000000077" + plutablestest::zeros(42) + "FFFFFFFF";
    receive(link, registerAnswer(link, {header, "00000101" + record80}));
    EXPECT_EQ(rowsOf(link, kLinkColumns), (Rows{{7, "", 12345.0, 77.0}}));
    // What goes back out stops after the fifth code: 72 characters, without the tail.
    EXPECT_EQ(sent(link, kLinkColumns, {{7, "", 12345.0, 77.0}}).value(1),
              "00000101" "07" "00000000012345" "00000000000077" + plutablestest::zeros(42));

    // binary: 40 bytes read, 36 sent
    link.TransferMode = 2;
    // The header is taken again because its form changes with the mode.
    QByteArray binaryHeader = sent(link, kLinkColumns, {}).value(0);
    // In a binary header the sizes are single bytes starting at offset 15, so field 10 is at 25.
    binaryHeader[15 + 10] = 4;
    receive(link, registerAnswer(link, {binaryHeader, QByteArray(4, '\0') + bytes("0900000000000055") + QByteArray(28, '\0')
                                                          + bytes("FFFFFFFF")}));
    EXPECT_EQ(rowsOf(link, kLinkColumns), (Rows{{9, "", 55.0, 0.0}}));
}

TEST_F(Sharp600PluTablesTest, ALinkHeaderWhoseSizesThisProgramCannotPlaceFailsTheSave)
{
    allocate({kLinkAlloc});
    tEcrPrgSharp600LinkPlu link;
    const QByteArray header = sent(link, kLinkColumns, {}).value(0);
    const Rows kept{{3, "KEPT", 1.0, 2.0}};
    // The row is stored before the failing saves, so that finding it afterwards proves the table
    // was left as it was.
    tableOf(link, kLinkColumns, kept);
    // The first case adds one byte in field 9 to the 36 of fields 0 to 5, which gives the 37 in
    // the message. The second puts a size behind field 10.
    const struct {
        const char* what;
        int field;
        const char* size;
        const char* message;
    } cases[] = {
        {"fields 0 to 9 of 37 bytes", 9, "01", "fields 0 to 9 hold 37 bytes"},
        {"a size after field 10", 11, "02", "field 11 holds 2 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own copy, so that one bad size does not carry over into the next.
        QByteArray bad = header;
        bad.replace(24 + 2 * c.field, 2, c.size);
        const QString error = receiveError(link, registerAnswer(link, {bad, "00000101" "07" + plutablestest::zeros(70)}));
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
        EXPECT_EQ(rowsOf(link, kLinkColumns), kept);
    }
}

TEST_F(Sharp600PluTablesTest, ASaveBringsDescriptionsBackByNumber)
{
    allocate({kCondAlloc, kLinkAlloc, kMixAlloc});
    tEcrPrgSharp600MixMatch mix;
    tEcrPrgSharp700MixMatch mix700;   // its own table: nothing of the 600's
    const QStringList columns{"TableNumber", "Description", "MatchCount", "AdjustAmount"};
    // Each row covers one outcome: 1 keeps its text and takes new values, 2 has a null description
    // that comes back empty, and 5 disappears because the register does not send it. Table 3 is
    // new.
    const Rows before{{1, "TWO FOR ONE", 2, 1.0}, {2, QVariant(), 3, 0.5}, {5, "GONE", 1, 0.1}};
    // The blocks are made first, from the rows the register is to hold. Only then is the table set
    // to the older rows, which the save has to merge with.
    const QList<QByteArray> blocks = sent(mix, columns, {{1, "", 4, 0.25}, {2, "", 3, 0.5}, {3, "", 2, 2.0}});
    tableOf(mix, columns, before);
    receive(mix, registerAnswer(mix, blocks));
    EXPECT_EQ(rowsOf(mix, columns), (Rows{{1, "TWO FOR ONE", 4, 0.25}, {2, "", 3, 0.5}, {3, "", 2, 2.0}}));
    EXPECT_NE(mix.GetTableName(), mix700.GetTableName());

    tEcrPrgSharp600CondTbl cond;
    const QStringList condColumns{"TableNumber", "Description", "PLU1"};
    const QList<QByteArray> condBlocks = sent(cond, condColumns, {{4, "", 9.0}, {6, "", 0.0}});
    tableOf(cond, condColumns, {{4, "SIDES", 1.0}, {6, QVariant(), 2.0}});
    receive(cond, registerAnswer(cond, condBlocks));
    EXPECT_EQ(rowsOf(cond, condColumns), (Rows{{4, "SIDES", 9.0}, {6, "", 0.0}}));
}

TEST_F(Sharp600PluTablesTest, ValuesTheRecordsCannotHoldAreRefusedNamingRowAndField)
{
    allocate({kCondAlloc, kLinkAlloc, kMixAlloc});
    tEcrPrgSharp600CondTbl cond;
    tEcrPrgSharp600LinkPlu link;
    tEcrPrgSharp600MixMatch mix;
    // The limits come from the digits in the record. A code has fourteen, so 100000000000000 is
    // one too long; 1000000.00 makes 100000000 hundredths, nine digits where eight fit.
    const struct {
        const char* what;
        tEcrPrg* prg;
        QStringList columns;
        QVariantList bad;
        const char* message;
    } cases[] = {
        {"table 100", &cond, {"TableNumber"}, {100}, "TableNumber 100 does not fit"},
        {"next table 100", &cond, {"TableNumber", "NextTableNum"}, {1, 100}, "NextTableNum 100 does not fit"},
        {"repeat 100", &cond, {"TableNumber", "Repeat"}, {1, 100}, "Repeat 100 does not fit"},
        {"a code of 15 digits", &cond, {"TableNumber", "PLU3"}, {1, 100000000000000.0}, "PLU3 100000000000000 does not fit"},
        {"a negative code", &link, {"TableNumber", "LinkPlu2"}, {1, -5.0}, "LinkPlu2 -5 does not fit"},
        {"match count 100", &mix, {"TableNumber", "MatchCount"}, {1, 100}, "MatchCount 100 does not fit"},
        {"an amount below 0", &mix, {"TableNumber", "AdjustAmount"}, {1, -0.01}, "AdjustAmount -0.01 is below 0"},
        {"an amount of a million", &mix, {"TableNumber", "AdjustAmount"}, {1, 1000000.0}, "AdjustAmount 1000000 does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // the send: the second row is the bad one
        QVariantList good = c.bad;
        // The good row is table 2 with zeros elsewhere, so the refusal can only come from the
        // second row.
        good[0] = 2;
        for (int i = 1; i < good.size(); ++i)
            good[i] = 0;
        QVariantList bad = c.bad;
        // The bad row takes number 3 to differ from the good one, except where the number itself
        // is the fault under test.
        bad[0] = c.what == QLatin1String("table 100") ? 100 : 3;
        const QString error = sendError(*c.prg, c.columns, {good, bad});
        EXPECT_TRUE(error.contains(QLatin1String("row 2: ") + QLatin1String(c.message))) << error.toStdString();
        // a post or an import asks the same of the row
        auto table = tableOf(*c.prg, c.columns, {bad});
        // CheckTableRow looks at the current row, so the table must be open and placed on it. Its
        // message carries no "row 2: " prefix.
        table->open();
        table->first();
        EXPECT_TRUE(c.prg->CheckTableRow(*table).startsWith(QLatin1String(c.message))) << c.prg->CheckTableRow(*table).toStdString();
        table->close();
    }
}

TEST_F(Sharp600PluTablesTest, NewRowsAndTheFilesAnswers)
{
    tEcrPrgSharp600CondTbl cond;
    tEcrPrgSharp700LinkPlu link;
    tEcrPrgSharp600MixMatch mix;
    EXPECT_EQ(cond.GetPrgName(), "Condiment Table");
    EXPECT_EQ(cond.GetFileNumber(), 20);
    EXPECT_EQ(cond.AllocFileNumber(), 20);
    EXPECT_EQ(cond.GetFileCodeText(), "");
    EXPECT_EQ(link.GetPrgName(), "Link PLU Table");
    EXPECT_EQ(link.GetFileCodeText(), "4220");
    EXPECT_EQ(MakeSharpFileAlloc(link.Model())->ClassName(), "tEcrPrgSharp700FileAlloc");
    EXPECT_EQ(mix.GetFileCodeText(), "5225");
    EXPECT_EQ(mix.GetRecordsPerBlock(), 45);
    // The records per block depend on the mode, so the same object is asked before and after the
    // switch.
    mix.TransferMode = 2;
    EXPECT_EQ(mix.GetRecordsPerBlock(), 135);
    // An unknown column comes back as String, which makes the Integer and Float checks below fail
    // instead of passing unnoticed.
    const auto typeOf = [](const tEcrPrg& prg, const char* column) {
        for (const platform::FieldDef& f : prg.GetFieldDefs())
            if (f.name == QLatin1String(column))
                return f.type;
        return FieldType::String;
    };
    for (tEcrPrg* prg : {static_cast<tEcrPrg*>(&cond), static_cast<tEcrPrg*>(&link), static_cast<tEcrPrg*>(&mix)}) {
        EXPECT_EQ(prg->GetCapabilities(), 55);
        EXPECT_TRUE(prg->KeepSavedCopy());
        EXPECT_EQ(typeOf(*prg, "TableNumber"), FieldType::Integer);
    }
    // codes of thirteen digits and more: not a 32-bit integer
    EXPECT_EQ(typeOf(link, "LinkPlu5"), FieldType::Float);

    auto table = tableOf(cond, {"TableNumber"}, {});
    table->open();
    table->append();
    // The defaults are read while the appended row is still unposted; cancel then drops it.
    cond.InsertDefaults(*table);
    EXPECT_EQ(table->value("PLU15").toDouble(), 0.0);
    EXPECT_EQ(table->value("Repeat").toInt(), 0);
    EXPECT_FALSE(table->value("Description").isNull());
    table->cancel();
    table->close();
}
