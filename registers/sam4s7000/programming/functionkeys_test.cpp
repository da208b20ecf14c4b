// The function keys file: each key's record against the register's bytes (its option bytes
// take another form on some keys), the refusals, the blocks of a send and a save, and the
// register's 270 default keys.
#include "registers/sam4s7000/programming/functionkeys.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sfunctionkeystest {

// The tests below index rows by this order: bValue n is at 2 + n and iValue n at 22 + n.
QStringList columns()
{
    QStringList out{"KeyNum", "Description", "Halo"};
    for (int n = 1; n <= 20; ++n)
        out << QStringLiteral("bValue%1").arg(n);
    for (int n = 1; n <= 5; ++n)
        out << QStringLiteral("iValue%1").arg(n);
    return out;
}

// Twelve bytes of text as the register holds it.
QByteArray text12(const char* text)
{
    // leftJustified pads but does not cut, so a text of more than 12 would make the whole record
    // too long.
    return QByteArray(text).leftJustified(12, '\0');
}

// Key `key` with `description`, the limit `halo`, the switches of `on` set and the other
// switches of `off` clear, and the numbers given.
ColumnValues keyRow(int key, const char* description, double halo, std::initializer_list<int> on,
                    std::initializer_list<int> off, ColumnValues numbers = {})
{
    // A switch in neither list is left out of the row altogether. The cases use this for switches
    // whose byte holds a number on that key: key 23 lists iValue1 and none of bValue1 to bValue6.
    ColumnValues row{{"KeyNum", key}, {"Description", description}, {"Halo", halo}};
    for (int n : on)
        row << qMakePair(QStringLiteral("bValue%1").arg(n), QVariant(true));
    for (int n : off)
        row << qMakePair(QStringLiteral("bValue%1").arg(n), QVariant(false));
    return row + numbers;
}

const std::initializer_list<int> kAllSwitches = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};

class Sam4sFunctionKeysTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000FunctionKeys keys;

    // The default table, keys 1 to `count`, its rows as read.
    Rows defaults(int count = tEcrPrgSam4s7000FunctionKeys::kKeys)
    {
        // Writes the real defaults into an empty table and reads them back, so the tests start
        // from what FillDefaults stores. Without an argument all 270 rows are returned.
        auto table = tableOf(keys, columns(), {});
        table->open();
        keys.InsertDefaults(*table);
        Rows rows = ReadRows(*table, columns());
        return rows.mid(0, count);
    }
};

}  // namespace sam4sfunctionkeystest

using namespace sam4sfunctionkeystest;

TEST_F(Sam4sFunctionKeysTest, EachKeysRecordIsTheRegistersBytesInItsKeysForm)
{
    // The number closing a case is the record's index, one less than the key, since decoding finds
    // the key by place. The hex literals join into one string: four bytes of limit, then bytes 16
    // to 19. 77 is bits 6, 5, 4, 2, 1 and 0, and 60 is bits 6 and 5. The same 12.5 is 00001250 on
    // key 150 and 00012500 on key 160, where the limit is in thousandths. Cases that go one way
    // only have stray bits or a cut text, which the other way could not restore.
    ExpectGoldenRecords(keys, {
        {"key 150: limit in hundredths, every switch of bytes 16 to 19",
         text12("PAGE UP") + QByteArray::fromHex("00001250" "77" "77" "77" "60"),
         keyRow(150, "PAGE UP", 12.5, kAllSwitches, {}), GoldenWay::Both, 149},
        {"key 160: limit in thousandths",
         text12("%4") + QByteArray::fromHex("00012500" "40" "00" "00" "00"),
         keyRow(160, "%4", 12.5, {1}, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
         GoldenWay::Both, 159},
        {"key 160: the largest limit, 99999.999",
         text12("%4") + QByteArray::fromHex("99999999" "00" "00" "00" "00"),
         keyRow(160, "%4", 99999.999, {}, kAllSwitches), GoldenWay::Both, 159},
        {"key 1: the largest limit, 999999.99, and each byte's first and last switch",
         text12("1") + QByteArray::fromHex("99999999" "41" "41" "41" "20"),
         keyRow(1, "1", 999999.99, {1, 6, 7, 12, 13, 18, 20},
                {2, 3, 4, 5, 8, 9, 10, 11, 14, 15, 16, 17, 19}), GoldenWay::Both, 0},
        {"key 23: a number in bits 4 to 6 of byte 16",
         text12("ENDORSE") + QByteArray::fromHex("00000000" "50" "00" "00" "00"),
         keyRow(23, "ENDORSE", 0, {}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {{"iValue1", 5}}),
         GoldenWay::Both, 22},
        {"key 23: the largest, 7",
         text12("ENDORSE") + QByteArray::fromHex("00000000" "70" "00" "00" "00"),
         keyRow(23, "ENDORSE", 0, {}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {{"iValue1", 7}}),
         GoldenWay::Both, 22},
        {"key 190: two BCD digits in byte 16",
         text12("PRINT") + QByteArray::fromHex("00000000" "42" "00" "00" "00"),
         keyRow(190, "PRINT", 0, {}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {{"iValue1", 42}}),
         GoldenWay::Both, 189},
        {"key 21: two switches and a number in byte 18",
         text12("CHECK") + QByteArray::fromHex("00000000" "00" "40" "45" "40"),
         keyRow(21, "CHECK", 0, {7, 13, 19}, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 20}, {{"iValue3", 5}}),
         GoldenWay::Both, 20},
        {"key 21: bits 3 and 4 of byte 18 are not read",
         text12("CHECK") + QByteArray::fromHex("00000000" "00" "00" "7D" "00"),
         keyRow(21, "CHECK", 0, {13, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 19, 20}, {{"iValue3", 5}}),
         GoldenWay::DecodeOnly, 20},
        {"key 27: numbers in bytes 17 and 18",
         text12("CONV2") + QByteArray::fromHex("00000256" "10" "12" "34" "20"),
         keyRow(27, "CONV2", 2.56, {3, 20}, {1, 2, 4, 5, 6, 19}, {{"iValue2", 12}, {"iValue3", 34}}),
         GoldenWay::Both, 26},
        {"key 120: a number in byte 19",
         text12("MISC TEND2") + QByteArray::fromHex("00000000" "00" "40" "07" "99"),
         keyRow(120, "MISC TEND2", 0, {7}, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14},
                {{"iValue3", 7}, {"iValue4", 99}}), GoldenWay::Both, 119},
        {"key 18: a number in byte 18",
         text12("CASH") + QByteArray::fromHex("00000000" "00" "40" "10" "00"),
         keyRow(18, "CASH", 0, {7}, {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 19, 20}, {{"iValue3", 10}}),
         GoldenWay::Both, 17},
        {"key 215: a number in byte 19",
         text12("STORE CHK2") + QByteArray::fromHex("00000000" "00" "14" "00" "03"),
         keyRow(215, "STORE CHK2", 0, {9, 10}, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18},
                {{"iValue4", 3}}), GoldenWay::Both, 214},
        {"bits 3 and 7 of an option byte are not read",
         text12("1") + QByteArray::fromHex("00000000" "88" "88" "88" "9F"),
         keyRow(1, "1", 0, {}, kAllSwitches), GoldenWay::DecodeOnly, 0},
        {"a text longer than 12 is cut",
         text12("CHECK ENDORS") + QByteArray::fromHex("00000000" "00" "00" "00" "00"),
         keyRow(1, "CHECK ENDORSE", 0, {}, kAllSwitches), GoldenWay::EncodeOnly, 0},
    });
    EXPECT_EQ(keys.GetRecordSize(), 20);
    EXPECT_EQ(keys.GetRecordsPerBlock(), 65);
    EXPECT_EQ(keys.GetFileNumber(), 2);
    EXPECT_FALSE(keys.DefaultsPerRecord());
    EXPECT_EQ(keys.GetPrgName(), "Function Keys");
    EXPECT_EQ(keys.GetCapabilities(), 55);
    // Runs past both ends of the register's 270 keys, so the form given to an unknown key is
    // validated too.
    for (int key = 0; key <= 300; ++key) {
        SCOPED_TRACE(key);
        EXPECT_NO_THROW(tEcrPrgSam4s7000FunctionKeys::LayoutOf(key).validate("function key"));
    }
}

TEST_F(Sam4sFunctionKeysTest, AValueAKeysRecordCannotHoldIsRefusedAtPostAndSendNamingRowAndField)
{
    // The column serves twice: it is where the value is put and what the message must name.
    struct Case {
        const char* name;
        int key;
        const char* column;
        QVariant value;
    };
    // Most values are the first beyond an edge. 1000000.0 in hundredths and 100000.0 in
    // thousandths both come to 100000000, nine digits where the record has eight; 8 needs a fourth
    // bit, and 100 a third BCD digit.
    const Case cases[] = {
        {"a limit of nine digits", 1, "Halo", 1000000.0},
        {"a limit in thousandths of nine digits", 157, "Halo", 100000.0},
        {"a negative limit", 2, "Halo", -0.01},
        {"8 in three bits", 23, "iValue1", 8},
        {"three digits in one BCD byte", 190, "iValue1", 100},
        {"a negative number", 26, "iValue2", -1},
        {"8 in byte 18's three bits", 21, "iValue3", 8},
        {"three digits in byte 19", 130, "iValue4", 100},
        {"a character beyond one byte", 3, "Description", QStringLiteral("EURO \u20AC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With exactly as many rows as the key's number, the altered row is the last. That is why
        // last() finds it and why the send must name row c.key.
        Rows rows = defaults(c.key);
        rows[c.key - 1][columns().indexOf(QLatin1String(c.column))] = c.value;
        auto table = tableOf(keys, columns(), rows);
        table->open();
        table->last();
        EXPECT_TRUE(keys.CheckTableRow(*table).startsWith(QLatin1String(c.column) + ':'))
            << keys.CheckTableRow(*table).toStdString();
        table->close();
        // The same value has to be stopped a second time by the send, for rows that got into the
        // table unchecked. A send that returns is recorded as a failure; an exception of another
        // type is not caught here and fails the test as well.
        try {
            sent(keys, *table);
            ADD_FAILURE() << "sent";
        } catch (const sam4s::RangeError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("row %1, %2:").arg(c.key).arg(c.column)))
                << e.what();
        }
    }
    // what another key's form does not carry is not the register's, so not refused
    Rows rows = defaults(1);
    // Key 1 has switches in byte 16, so iValue1 has no place in its record and even 1000 is let
    // through.
    rows[0][columns().indexOf("iValue1")] = 1000;
    auto table = tableOf(keys, columns(), rows);
    table->open();
    table->first();
    EXPECT_EQ(keys.CheckTableRow(*table), "");
}

TEST_F(Sam4sFunctionKeysTest, TheDefaultKeysGoOutInBlocksOfSixtyFiveAndComeBackNumberedByTheirPlace)
{
    const Rows all = defaults();
    auto table = tableOf(keys, columns(), all);
    const QList<QByteArray> blocks = sent(keys, *table);
    // 270 keys are four blocks of 65 and a fifth of 10.
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_EQ(blocks[0].size(), 7 + 65 * 20);
    // Block 1, file 2, records 0 to 64 (40 hex), each two-byte number low byte first.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 02 00 00 40 00");
    // Key k starts at 7 + (k - 1) * 20, after the block's seven leading bytes; key 16 below is at
    // 307.
    EXPECT_EQ(blocks[0].mid(7, 20).toHex(' '), (text12("1") + QByteArray(8, '\0')).toHex(' '));
    // key 16, CANCEL: bValue3 is bit 4 of byte 16
    EXPECT_EQ(blocks[0].mid(7 + 15 * 20, 20).toHex(' '),
              (text12("CANCEL") + QByteArray::fromHex("00000000" "10" "00" "00" "00")).toHex(' '));
    EXPECT_EQ(blocks[4].size(), 7 + 10 * 20);
    // The low byte comes first: 04 01 is 0104 hex, record 260, and 0d 01 is record 269, key 270.
    EXPECT_EQ(blocks[4].left(7).toHex(' '), "05 00 02 04 01 0d 01");

    // three full blocks from the register: keys 1 to 65, 66 to 130, 131 to 195
    QList<QByteArray> frames;
    // A save may end before the register's last key; it then stores just the keys it received.
    for (int i = 0; i < 3; ++i)
        frames << RegisterFrame(blocks[i]);
    table = tableOf(keys, columns(), {});
    receive(keys, *table, frames);
    const Rows back = ReadRows(*table, columns());
    ASSERT_EQ(back.size(), 195);
    // Key 65 closes the first block and key 66 opens the second, so a count restarting with each
    // block would show here.
    EXPECT_EQ(back[64][0], 65);
    EXPECT_EQ(back[65][0], 66);
    EXPECT_EQ(back[194][0], 195);
    EXPECT_EQ(back[192][1], "PROMO");

    frames.clear();
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    // Received into the table that already holds 195 keys: the result must be 270 rows, not 465,
    // so a save replaces the old rows.
    receive(keys, *table, frames);
    const Rows whole = ReadRows(*table, columns());
    ASSERT_EQ(whole.size(), 270);
    // key 18 carries a number in byte 18, so not bValue13 to bValue18; what a key does not
    // carry stays empty
    EXPECT_EQ(whole[17], (QVariantList{18, "CASH", 0.0, false, false, false, false, false, false, true, false, false,
                                       false, false, false, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                       QVariant(), false, false, QVariant(), QVariant(), 0, QVariant(), QVariant()}));
    EXPECT_EQ(whole[19][1], " ") << "the register holds an empty text as a blank";
    // The rows now have empty columns where the defaults had false or 0. The bytes must come out
    // the same, as a key's layout does not send those columns.
    EXPECT_EQ(sent(keys, *table), blocks) << "sent again, every key goes out as it came";
}

TEST_F(Sam4sFunctionKeysTest, TheDefaultsAreTheRegistersTwoHundredSeventyKeys)
{
    const Rows rows = defaults();
    ASSERT_EQ(rows.size(), 270);
    // Rows count from 0 and keys from 1; column 1 is the text.
    const auto description = [&rows](int key) { return rows[key - 1][1].toString(); };
    // Pairs of key and text, mostly the first or last of a numbered run, where a run one too long
    // or too short would shift every later key. Key 23 shows the text cut to 12, and keys 254 and
    // 270 lie past the list's last name, so they are empty.
    const QStringList kExpected[] = {
        {"1", "1"}, {"10", "10"}, {"11", "00"}, {"14", "BACK SPACE"}, {"20", ""}, {"23", "CHECK ENDORS"},
        {"26", "CURR.CONV1"}, {"30", "CURR.CONV5"}, {"35", "."}, {"40", "EMPLPOYEE"}, {"50", "EMPLOYEE10"},
        {"54", "FD/S SUBTL"}, {"55", "FD/S TEND"}, {"63", "KEYBD LVL5"}, {"67", "LIST CHECK4"}, {"76", "MACRO Z"},
        {"77", "Macro1"}, {"116", "Macro40"}, {"118", "MDSE RETURN"}, {"134", "MISC TEND16"}, {"135", "MISC TEND #"},
        {"145", "MODIFIER10"}, {"157", "%1"}, {"166", "%10"}, {"189", "PRICE LVL20"}, {"200", "RECALL CHK4"},
        {"205", "RECD ACCT5"}, {"213", "STOCK INQ"}, {"217", "STORE CHK4"}, {"222", "TABLE 4"}, {"225", "TAX SHIFT1"},
        {"234", "TIP3"}, {"238", "TRANS CHK4"}, {"242", "WASTE"}, {"243", "WLU"}, {"251", "NOTFOUND PLL"},
        {"253", "PRINT ALL"}, {"254", ""}, {"270", ""},
    };
    for (const QStringList& e : kExpected)
        EXPECT_EQ(description(e[0].toInt()), e[1]) << "key " << e[0].toStdString();
    for (int key = 1; key <= 270; ++key) {
        EXPECT_EQ(rows[key - 1][0], key);
        EXPECT_EQ(rows[key - 1][2], 0.0) << key;
        // Columns 23 to 27 are iValue1 to iValue5, which the defaults store as 0 and do not leave
        // empty.
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(rows[key - 1][23 + n], 0) << key;
    }
    // Lists the switches that are on, in rising order, so one comparison also proves the others
    // off.
    const auto switchesOn = [&rows](int key) {
        QList<int> on;
        for (int n = 1; n <= 20; ++n)
            if (rows[key - 1][2 + n].toBool())
                on << n;
        return on;
    };
    // Every group of functionKeyFlags is met at least once, and key 1 stands for the keys without
    // a switch.
    EXPECT_EQ(switchesOn(16), (QList<int>{3}));
    EXPECT_EQ(switchesOn(18), (QList<int>{7}));
    EXPECT_EQ(switchesOn(119), (QList<int>{7}));
    EXPECT_EQ(switchesOn(140), (QList<int>{3, 4, 5}));
    EXPECT_EQ(switchesOn(147), (QList<int>{1, 2, 4}));
    EXPECT_EQ(switchesOn(191), (QList<int>{2}));
    EXPECT_EQ(switchesOn(224), (QList<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(switchesOn(199), (QList<int>{3, 7, 8, 9, 10}));
    EXPECT_EQ(switchesOn(216), (QList<int>{9, 10}));
    EXPECT_EQ(switchesOn(233), (QList<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(switchesOn(242), (QList<int>{3}));
    EXPECT_EQ(switchesOn(1), QList<int>{});

    // Three rows are a table in use, which the defaults must not fill up to 270.
    auto table = tableOf(keys, columns(), rows.mid(0, 3));
    table->open();
    keys.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 3) << "a table with rows gets no defaults";
}

TEST_F(Sam4sFunctionKeysTest, KeysPastTheRegistersLastFailTheSaveAndTheTableStaysAsItWas)
{
    // a key's record: "KEY", no limit, every option byte 0
    const QByteArray key = text12("KEY") + QByteArray(8, '\0');
    // the register's `n`th block of a save holding `count` keys: block number, file 2, first
    // and last record from 0, each LE16
    const auto frame = [&key](int n, int count) {
        // Block 4 starts at 3 * 65 = 195 and, with 65 keys, ends at 259; the shifts below split
        // such numbers into low and high byte.
        const int first = (n - 1) * 65, last = first + count - 1;
        const char header[] = {char(n), 0, 2, char(first & 0xFF), char(first >> 8), char(last & 0xFF), char(last >> 8)};
        return RegisterFrame(QByteArray(header, 7) + key.repeated(count));
    };
    QList<QByteArray> fourBlocks;
    for (int n = 1; n <= 4; ++n)
        fourBlocks << frame(n, 65);
    // Checks the hand-made frame itself before the refusals rely on it. The header starts two
    // bytes into the frame, where the block number reads 00 04; c3 00 is 195 and 03 01 is 259.
    ASSERT_EQ(fourBlocks[3].mid(2, 7).toHex(' '), "00 04 02 c3 00 03 01") << "block 4, keys 196 to 260";

    auto table = tableOf(keys, columns(), {});
    // One stored key gives the refused saves something to leave untouched; on an empty table a
    // wrongly cleared table would not show.
    receive(keys, *table, {frame(1, 1)});
    ASSERT_EQ(ReadRows(*table, columns()).size(), 1);
    // Four blocks hold 260 keys, so the fifth has room for ten. Eleven go one past the end. The
    // sixth block comes after exactly 270 keys and begins at record 325, so even its single key is
    // too many. Each message names the block that went over.
    expectSaveRefused(keys, *table, columns(),
                      {{"a fifth block of eleven keys, 261 to 271", fourBlocks + QList{frame(5, 11)},
                        "Function Keys: block 5 holds records past 270, the register's last"},
                       {"a fifth block of 65 keys, 261 to 325", fourBlocks + QList{frame(5, 65)},
                        "Function Keys: block 5 holds records past 270, the register's last"},
                       {"a sixth block after the 270 keys, key 326", fourBlocks + QList{frame(5, 10), frame(6, 1)},
                        "Function Keys: block 6 holds records past 270, the register's last"}});
    // The edge from the other side: ten keys in block 5 end at 270 and are accepted, and the table
    // that refused the longer saves still takes this one.
    receive(keys, *table, fourBlocks + QList{frame(5, 10)});
    const Rows all = ReadRows(*table, columns());
    ASSERT_EQ(all.size(), 270) << "keys 1 to 270 are the register's";
    EXPECT_EQ(all.last()[0], 270);
}
