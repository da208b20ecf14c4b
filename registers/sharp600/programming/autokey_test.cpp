// The Sharp 600/700 auto keys worked by hand from their record in both modes, the key list
// the screens offer, the default table and the codes the record cannot hold.
#include "registers/sharp600/programming/autokey.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace autokeytest {

using Sharp600AutoKeyTest = Sharp600FileBed;

// Two bytes of number and a hundred of key codes add up to the 102-byte record.
const Sharp600FileBed::Allocation kAutoAlloc{181, 16, 25, {{0, 2}, {1, 100}}};

// A full row for the codes given in playing order. Positions past the end of the list are filled
// with 0, so keys(10, {0x0100, 0x010A}) sets Key1 and Key2 and leaves Key3 to Key50 as no key.
ColumnValues keys(int number, const QList<int>& codes)
{
    ColumnValues row{{"AutoKeyNumber", number}};
    for (int n = 1; n <= 50; ++n)
        row << qMakePair(QStringLiteral("Key%1").arg(n), QVariant(n <= codes.size() ? codes[n - 1] : 0));
    return row;
}

// The text form of `count` empty keys, four characters each. The count and the keys written out
// before it must make fifty.
QByteArray noKeys(int count)
{
    return QByteArray("FFFF").repeated(count);
}

} // namespace autokeytest

using namespace autokeytest;

TEST_F(Sharp600AutoKeyTest, KeysInBothModesNoKeyAsFFFF)
{
    tEcrPrgSharp600AutoKey autoKeys;
    // auto key 10 plays "0 KEY" and "00 KEY"
    const std::vector<GoldenRecord> cases = {
        {"auto key 10", "000A" "0100" "010A" + noKeys(48), keys(10, {0x0100, 0x010A})},
        {"a gap in the sequence", "FFFE" "0100" "FFFF" "2B03" + noKeys(47), keys(0xFFFE, {0x0100, 0, 0x2B03})},
        {"fifty keys", "0001" + QByteArray("FFFE").repeated(50), keys(1, QList<int>(50, 0xFFFE))},
    };
    ExpectGoldenRecords(autoKeys, cases);
    // Mode 2 is the binary form. The same cases serve again with their hex text packed, 204
    // characters becoming 102 bytes.
    autoKeys.TransferMode = 2;
    std::vector<GoldenRecord> binary;
    for (const GoldenRecord& c : cases)
        binary.push_back({c.name, QByteArray::fromHex(c.bytes), c.row});
    ExpectGoldenRecords(autoKeys, binary);
    // a key of 0000 from the register is no key as well
    ExpectGoldenRecords(autoKeys, {{"zero codes", QByteArray::fromHex("0003") + QByteArray(100, '\0'), keys(3, {}),
                                    GoldenWay::DecodeOnly}});
}

TEST_F(Sharp600AutoKeyTest, TheKeyListNamesEveryCodeOnce)
{
    const QStringList list = Sharp600AutoKeyList();
    // The empty choice, 246 functions and 20 direct keys make 267, so the direct keys start at
    // index 247.
    ASSERT_EQ(list.size(), 267);
    EXPECT_EQ(list[0], "\t0");
    // 256 is 0x0100, the first key that auto key 10 plays in the golden records.
    EXPECT_EQ(list[1], "0 KEY\t256");
    EXPECT_TRUE(list.contains("BILL SEPARATE\t11011"));
    EXPECT_TRUE(list.contains("CONV2\t7938"));
    EXPECT_TRUE(list.contains("AUTO  2\t8962"));
    EXPECT_TRUE(list.contains("FNC.MN\t27136"));
    EXPECT_EQ(list[247], "Direct Key  1\t47");
    EXPECT_EQ(list[258], "Direct Key 12\t58");
    EXPECT_EQ(list[266], "Direct Key 20\t66");
    QMap<QString, QString> codes;   // every code names one line
    for (const QString& line : list) {
        // The part after the tab is the code; the map keeps the whole line so that a clash can
        // print both names.
        const QString code = line.section('\t', 1);
        EXPECT_FALSE(codes.contains(code)) << line.toStdString() << " and " << codes.value(code).toStdString();
        codes.insert(code, line);
    }
}

TEST_F(Sharp600AutoKeyTest, DefaultsBlocksAndRefusedCodes)
{
    allocate({kAutoAlloc});
    tEcrPrgSharp600AutoKey autoKeys;
    EXPECT_EQ(autoKeys.GetPrgName(), "Auto Key");
    EXPECT_EQ(autoKeys.GetFileNumber(), 181);
    EXPECT_EQ(autoKeys.GetFileCodeText(), "");
    EXPECT_EQ(autoKeys.GetCapabilities(), 55);
    EXPECT_FALSE(autoKeys.DefaultsPerRecord());
    auto table = tableOf(autoKeys, {"AutoKeyNumber"}, {});
    table->open();
    // No append comes first: the defaults add their own 25 rows.
    autoKeys.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 25);
    table->last();
    EXPECT_EQ(table->value("AutoKeyNumber"), 25);
    EXPECT_EQ(table->value("Key50"), 0);
    table->close();

    // four a block in text form, fourteen in binary
    const QList<QByteArray> ascii = sent(autoKeys, {"AutoKeyNumber"}, {{1}, {2}, {3}, {4}, {5}});
    // Five rows make a block of four and a block of one, after one opening message.
    ASSERT_EQ(ascii.size(), 3);
    // Characters five and six count the block's records, 04 here and 01 in the next. The last two
    // are 00 here and 01 in the final block.
    EXPECT_EQ(ascii[1].left(8), "00000400");
    EXPECT_EQ(ascii[2], "00000101" "0005" + noKeys(50));
    // The blocks just sent are played back as the register's answer, so the FFFF codes must come
    // back as 0.
    receive(autoKeys, registerAnswer(autoKeys, ascii));
    EXPECT_EQ(rowsOf(autoKeys, {"AutoKeyNumber", "Key1"}), (Rows{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));

    // 65535 fits four hex digits and is stopped only by the key limit, while 65536 is stopped by
    // the field's width; hence the two different messages.
    const struct {
        const char* column;
        QVariant bad;
        const char* message;
    } cases[] = {
        {"Key7", 0xFFFF, "Key7 65535 is not between 0 and 65534: 65535 is the register's mark for no key"},
        {"Key50", 0x10000, "Key50 65536 does not fit the register's 4 hex digits"},
        {"Key1", -1, "Key1 -1 does not fit"},
        {"AutoKeyNumber", 0x10000, "AutoKeyNumber 65536 does not fit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // A bad AutoKeyNumber is itself the key column, so it stands alone; a bad key code needs a
        // valid number beside it.
        const bool number = c.column == QLatin1String("AutoKeyNumber");
        const QStringList columns = number ? QStringList{"AutoKeyNumber"} : QStringList{"AutoKeyNumber", c.column};
        // The first row is good, so the error has to point at row 2 and not merely at the file.
        const Rows rows = number ? Rows{{1}, {c.bad}} : Rows{{1, 0}, {2, c.bad}};
        const QString error = sendError(autoKeys, columns, rows);
        EXPECT_TRUE(error.contains(QLatin1String("row 2: ") + QLatin1String(c.message))) << error.toStdString();
        auto bad = tableOf(autoKeys, columns, {rows[1]});
        bad->open();
        bad->first();
        // The check of a single row starts straight with the field's message, without the row
        // prefix that a send puts before it.
        EXPECT_TRUE(autoKeys.CheckTableRow(*bad).startsWith(QLatin1String(c.message))) << autoKeys.CheckTableRow(*bad).toStdString();
        bad->close();
    }
}
