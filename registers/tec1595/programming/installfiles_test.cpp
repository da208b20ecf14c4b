// The TEC 1595's installation files (keyboard, terminal connection, RAM allocation, rates)
// against records worked out by hand from their record tables, the values they cannot hold,
// and what a save makes of them: legends and key caps, roles kept, the satellite count.
#include "engine/ecrerrors.h"
#include "engine/folders.h"
#include "engine/tabletext.h"
#include "registers/tec1595/programming/dept.h"
#include "registers/tec1595/programming/plu.h"
#include "registers/tec1595/programming/rates.h"
#include "registers/tec1595/programming/sfkc.h"
#include "registers/tec1595/programming/terminals.h"
#include "registers/tec1595/testing/tec1595filebed.h"

#include <QDir>

namespace tecinstall {

// fromHex skips characters that are not hex digits, so the spaces in the records below only mark
// off fields: "01 001234 0A000007" is 8 bytes.
QByteArray raw(const char* text) { return QByteArray::fromHex(text); }

// `bytes` written over a record of `size` zero bytes from `at`.
QByteArray recordWith(int size, std::initializer_list<std::pair<int, const char*>> parts)
{
    // Offsets and lengths count bytes, not hex digits. Each part replaces as many bytes as it has,
    // so the size holds as long as a part ends inside the record; one running past the end would
    // lengthen it.
    QByteArray record(size, '\0');
    for (const auto& [at, bytes] : parts)
        record.replace(at, raw(bytes).size(), raw(bytes));
    return record;
}

// `number` is the terminal's place, 1 to 16, and picks its columns: 2 fills T2Active, T2RegNumber
// and T2IpAddress. A number outside that range would be dropped without a word.
struct Terminal {
    int number;
    bool active;
    int regNumber;
    const char* address;
};

// Every column of the terminal connection row: the terminals given, the others inactive
// with register number 0 at 0.0.0.0.
ColumnValues terminalRow(std::initializer_list<Terminal> terminals)
{
    ColumnValues row;
    for (int n = 1; n <= 16; ++n) {
        // Starts from the inactive terminal and is overwritten if the caller gave one with this
        // number; of two with the same number the later wins. The row always has 48 columns, three
        // for each terminal.
        Terminal t{n, false, 0, "0.0.0.0"};
        for (const Terminal& given : terminals)
            if (given.number == n)
                t = given;
        row.append({QStringLiteral("T%1Active").arg(n), t.active});
        row.append({QStringLiteral("T%1RegNumber").arg(n), t.regNumber});
        row.append({QStringLiteral("T%1IpAddress").arg(n), QString::fromLatin1(t.address)});
    }
    return row;
}

// The RAM allocation row with every column the record fills.
ColumnValues ramRow(const ColumnValues& values)
{
    // Six settings and a pair of counts for each of seven areas make 20 columns, all 0 or false
    // until overridden.
    ColumnValues row = {{"SystemType", 0}, {"ExpMemory", 0}, {"FloatingCashier", false}, {"PluInquiry", false},
                        {"ExpCheckTrack", false}, {"CStore", false}};
    for (const char* area : {"Plu", "Cashier", "ChkTrack", "Tran1", "Tran2", "NegCardNo", "AddPlu"}) {
        row.append({QStringLiteral("No%1Recs").arg(area), 0});
        row.append({QStringLiteral("Max%1Recs").arg(area), 0});
    }
    // Overrides in place, because appending would put a column in the row twice. A name in
    // `values` that matches no column has no effect, so a misspelt one leaves 0 in the expected
    // row.
    for (auto& [column, value] : row)
        for (const auto& [c, v] : values)
            if (c == column)
                value = v;
    return row;
}

// The rate row with every column 0 but `values`.
ColumnValues rateRow(const ColumnValues& values)
{
    ColumnValues row;
    // The columns come from the file's own layout, so a field added there enters each expected row
    // as 0. Fields without a column are passed over, and whole number fields get an integer 0, the
    // others 0.0.
    for (const FieldSpec& f : tEcrPrgTEC1595PercentRate().Spec()->layout.fields)
        if (f.column)
            row.append({f.name(), f.type == FieldType::Integer ? QVariant(0) : QVariant(0.0)});
    for (auto& [column, value] : row)
        for (const auto& [c, v] : values)
            if (c == column)
                value = v;
    return row;
}

}  // namespace tecinstall

using namespace tecinstall;

TEST(Tec1595InstallRecords, KeyCodes)
{
    // A received record holds the code only (the key's number is its place in the file); a
    // sent one is written for its own position.
    const struct {
        // `sent` is false where decoding loses the byte: F0 and F5 both become 255, which is sent
        // as FF, so neither can be encoded back.
        const char* name;
        const char* byte;
        int code;
        bool sent;
    } codes[] = {
        {"no function", "00", 0, true},
        {"department 12", "0C", 12, true},
        {"the last department", "3C", 60, true},
        {"the last function key", "CD", 205, true},
        {"the last code kept", "EF", 239, true},
        {"240 is the numeric pad", "F0", 255, false},
        {"245 is the numeric pad", "F5", 255, false},
        {"the numeric pad", "FF", 255, true},
    };
    std::vector<GoldenRecord> cases;
    for (const auto& c : codes) {
        // The two directions need separate cases because their rows differ: the decoded row has no
        // KeyNumber, while the encoded one must have it. Eight codes, six of them sent, give 14
        // cases.
        cases.push_back({c.name, raw(c.byte), {{"KeyCode", c.code}}, GoldenWay::DecodeOnly});
        if (c.sent)
            cases.push_back({c.name, raw(c.byte), {{"KeyNumber", 1}, {"KeyCode", c.code}}, GoldenWay::EncodeOnly});
    }
    tEcrPrgTEC1595SFKC keys;
    ExpectGoldenRecords(keys, cases);
    EXPECT_EQ(keys.GetRecordSize(), 1);
    // 255 one-byte records to a block means that a keyboard with every position in use fits in one
    // block.
    EXPECT_EQ(keys.GetRecordsPerBlock(), 255);
    // Names are spot checks along the range of function keys, 61 to 205. Codes 60, a department,
    // and 206, just past the range, give an empty name.
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(61), "RF");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(88), "OPEN (PR/LC)");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(125), "CUR 5");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(150), "CLK 8");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(160), "FUNCT 10");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(194), "DISP 6");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(200), "POST AUTH");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(205), "vacant");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(60), "");
    EXPECT_EQ(tEcrPrgTEC1595SFKC::KeyName(206), "");
}

TEST(Tec1595InstallRecords, TerminalConnection)
{
    tEcrPrgTEC1595TermConnectTbl terminals;
    // A terminal takes 8 bytes: the active byte, the register number as six decimal digits in 3
    // bytes, and the address in 4 binary bytes. Terminal n starts at 8 x (n - 1), so terminal 16
    // is at 120, and C0A80110 reads as 192.168.1.16.
    const QByteArray three = recordWith(128, {{0, "01 001234 0A000007"},
                                              {8, "00 999999 FFFFFFFF"},
                                              {120, "01 000001 C0A80110"}});
    // Offsets 16 and 24 in the second case are terminals 3 and 4. It is decoded only, because an
    // active terminal is sent as 01 and the bytes 05 and FF would not come back.
    ExpectGoldenRecords(terminals, {
        {"master 1234 at 10.0.0.7, the backup off, terminal 16 at 192.168.1.16", three,
         terminalRow({{1, true, 1234, "10.0.0.7"}, {2, false, 999999, "255.255.255.255"}, {16, true, 1, "192.168.1.16"}})},
        {"any active byte but 0 is active", recordWith(128, {{16, "05"}, {24, "FF"}}),
         terminalRow({{3, true, 0, "0.0.0.0"}, {4, true, 0, "0.0.0.0"}}), GoldenWay::DecodeOnly},
        {"an empty address is 0.0.0.0", QByteArray(128, '\0'), terminalRow({{1, false, 0, ""}}), GoldenWay::EncodeOnly},
    });
    // The golden records above are 128 bytes, 16 terminals of 8, because one table row holds all
    // of them, although the register counts each terminal as a record.
    EXPECT_EQ(terminals.GetRecordSize(), 8) << "a register record is one terminal";
    EXPECT_EQ(terminals.GetRecordsPerBlock(), 16);
}

TEST(Tec1595InstallRecords, RamAllocations)
{
    tEcrPrgTEC1595RamAllocations ram;
    // The first two bytes are decimal digits, so 99 means 99, but the counts are binary with the
    // high byte first: 01F4 is 500 and 03E8 is 1000. The areas start at byte 9 and lie 10 bytes
    // apart, up to 69, each with its current count and then its maximum. Byte 2 holds four
    // switches as bits: 03 sets the cashier and inquiry pair, 0C the check track and C-store pair.
    // The second case is decoded only, since its filler bytes are not kept.
    ExpectGoldenRecords(ram, {
        {"500 PLUs of 1000, floating cashiers with PLU inquiry",
         recordWith(73, {{0, "02 01 03"}, {9, "01F4 03E8"}, {19, "0019 0032"}, {29, "0000 FFFF"}, {69, "0007 0063"}}),
         ramRow({{"SystemType", 2}, {"ExpMemory", 1}, {"FloatingCashier", true}, {"PluInquiry", true},
                 {"NoPluRecs", 500}, {"MaxPluRecs", 1000}, {"NoCashierRecs", 25}, {"MaxCashierRecs", 50},
                 {"MaxChkTrackRecs", 65535}, {"NoAddPluRecs", 7}, {"MaxAddPluRecs", 99}})},
        {"check track and C-store switches, bytes 3 to 8 not read",
         recordWith(73, {{0, "99 99 0C FFFFFFFFFFFF"}, {39, "1234"}, {49, "0000 0001"}, {59, "0100"}}),
         ramRow({{"SystemType", 99}, {"ExpMemory", 99}, {"ExpCheckTrack", true}, {"CStore", true},
                 {"NoTran1Recs", 4660}, {"MaxTran2Recs", 1}, {"NoNegCardNoRecs", 256}}),
         GoldenWay::DecodeOnly},
    });
}

TEST(Tec1595InstallRecords, RatesAndTaxTables)
{
    tEcrPrgTEC1595PercentRate rates;
    // All fields are decimal digits with a fixed number of decimals: 125000 with four is 12.5,
    // 0001234567 with six is 1.234567. Exchange rates are 5 bytes each from 12, so the third is at
    // 22. Tax tables are 11 bytes each from 37, so the fourth is at 70. Break amounts are 2 bytes
    // each from 81, so amount 99 is at 81 + 98 x 2 = 277.
    ExpectGoldenRecords(rates, {
        {"the Part's offsets",
         recordWith(281, {{0, "125000"}, {9, "007500"}, {22, "0001234567"}, {70, "12 34 0567 0089 1000 050000"},
                          {81, "0001"}, {277, "9999"}}),
         rateRow({{"PosPrct", 12.5}, {"SI2", 0.75}, {"Exchange3", 1.234567}, {"Acntr4", 12.0}, {"Bcntr4", 34},
                  {"DollAmt4", 567}, {"CentAmt4", 89}, {"BreakAmt4", 1000}, {"Percent4", 5.0}, {"Amount1", 0.01},
                  {"Amount99", 99.99}})},
        {"every field at its top", recordWith(281, {{3, "999999"}, {6, "999999"}, {12, "9999999999"},
                                                   {32, "9999999999"}, {37, "99 99 9999 9999 9999 999999"}}),
         rateRow({{"NegPrct", 99.9999}, {"SI1", 99.9999}, {"Exchange1", 9999.999999}, {"Exchange5", 9999.999999},
                  {"Acntr1", 99.0}, {"Bcntr1", 99}, {"DollAmt1", 9999}, {"CentAmt1", 9999}, {"BreakAmt1", 9999},
                  {"Percent1", 99.9999}})},
        // (a break pointer held as 2.5, a rate or an amount finer than the register keeps, is
        // refused, never rounded)
    });
}

class Tec1595InstallRefusals : public Tec1595FileBed {};

TEST_F(Tec1595InstallRefusals, ValuesTheRecordCannotHold)
{
    // Factories, not objects, so that one table of cases can mix file types and name the file each
    // case needs.
    const auto keys = [] { return std::make_unique<tEcrPrgTEC1595SFKC>(); };
    const auto terminals = [] { return std::make_unique<tEcrPrgTEC1595TermConnectTbl>(); };
    const auto rates = [] { return std::make_unique<tEcrPrgTEC1595PercentRate>(); };
    const auto plus = [] { return std::make_unique<tEcrPrgTEC1595PLU>(); };
    // Most values lie just past what their bytes can hold: 100.0000 needs seven digits where a
    // rate has six, and 10000.000000 needs eleven where an exchange rate has ten. The fractions
    // lie within the limits but would change if rounded: 0.015 is one and a half cents. The full
    // message is expected, so it must name the column and repeat the value as entered.
    const TecRefusal cases[] = {
        // a code held as a fraction is no code the register knows: never sent as the next one
        {"PLU code 1.5", plus, {{"PLUCode", 1.5}, {"Description", "MILK"}}, R"(PLUCode: "1.5" is not a whole number)", 1},
        {"key code 256", keys, {{"KeyNumber", 1}, {"KeyCode", 256}}, R"(KeyCode "256": not between 0 and 255)", 1},
        {"a negative key code", keys, {{"KeyNumber", 1}, {"KeyCode", -1}}, R"(KeyCode "-1": not between 0 and 255)", 1},
        {"key position 256", keys, {{"KeyNumber", 256}, {"KeyCode", 1}}, "KeyNumber 256 is not between 1 and 255", 256},
        {"an octet of 256", terminals, {{"T3IpAddress", "10.0.0.256"}}, "T3IpAddress \"10.0.0.256\": not an IP address", 1},
        {"three octets", terminals, {{"T1IpAddress", "10.0.7"}}, "T1IpAddress \"10.0.7\": not an IP address", 1},
        {"register number 1000000", terminals, {{"T2RegNumber", 1000000}}, R"(T2RegNumber "1000000" is not between 0 and 999999)", 1},
        {"a rate of 100", rates, {{"PosPrct", 100.0}}, R"(PosPrct "100" is not between 0.0000 and 99.9999)", 1},
        {"a negative rate", rates, {{"SI1", -0.5}}, R"(SI1 "-0.5" is not between 0.0000 and 99.9999)", 1},
        {"exchange rate 10000", rates, {{"Exchange2", 10000.0}}, R"(Exchange2 "10000" is not between 0.000000 and 9999.999999)", 1},
        {"break pointer 100", rates, {{"Acntr3", 100.0}}, R"(Acntr3 "100" is not between 0 and 99)", 1},
        // a whole number held as a fraction goes out as no other number
        {"break pointer 1.5", rates, {{"Acntr3", 1.5}}, R"(Acntr3: "1.5" is not a whole number)", 1},
        {"a rate finer than the register keeps", rates, {{"PosPrct", 0.00005}},
         R"(PosPrct: "0.00005" has more decimals than the register keeps (4))", 1},
        {"an exchange rate finer than the register keeps", rates, {{"Exchange1", 0.0000015}},
         R"(Exchange1: "0.0000015" has more decimals than the register keeps (6))", 1},
        {"a break amount finer than cents", rates, {{"Amount2", 0.015}},
         R"(Amount2: "0.015" has more decimals than the register keeps (2))", 1},
        {"tax rate of 100", rates, {{"Percent4", 100.0}}, R"(Percent4 "100" is not between 0.0000 and 99.9999)", 1},
        {"break amount 100.00", rates, {{"Amount99", 100.0}}, R"(Amount99 "100" is not between 0.00 and 99.99)", 1},
        {"a negative break amount", rates, {{"Amount1", -0.01}}, R"(Amount1 "-0.01" is not between 0.00 and 99.99)", 1},
    };
    expectRefused({std::begin(cases), std::end(cases)});
}

class Tec1595InstallFiles : public Tec1595FileBed {
protected:
    // The keyboard the register sends: one code a position.
    void receiveKeys(const char* codes)
    {
        // The order of the codes is the keyboard: the second byte of "4D 96 4F" is position 2 with
        // code 150.
        QList<QByteArray> records;
        for (char c : raw(codes))
            records << QByteArray(1, c);
        receive(keys, TecReplyBlocks(records, 255));
    }
    // The expected keyboard rows below are written in this column order, so a column added here
    // needs a value in each of them.
    const QStringList keyColumns{"KeyNumber", "KeyCode", "Title", "BtnType", "Color", "FontName", "FontColor",
                                 "FontSize", "FontBold", "Picture"};

    // The 16 terminals as the register sends them.
    void receiveTerminals(const QList<QByteArray>& records) { receive(connection, TecReplyBlocks(records, 16)); }
    // Always builds all 16 terminals, since a reply with any other number is refused. `active`
    // lists the numbers switched on.
    static QList<QByteArray> terminalRecords(std::initializer_list<int> active)
    {
        QList<QByteArray> records;
        for (int n = 1; n <= 16; ++n) {
            const bool on = std::find(active.begin(), active.end(), n) != active.end();
            // 1 + 3 + 1 + 2 + 1 bytes make the 8 of a terminal: the active byte, register number 0
            // and the address 10.0.0.n, so each terminal can be told by its address.
            records << raw(on ? "01" : "00") + raw("000000") + QByteArray(1, '\x0A') + raw("0000") + QByteArray(1, char(n));
        }
        return records;
    }
    int satellites()
    {
        // Opens the machine table anew on each call, so the count is the one stored by the latest
        // save.
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        return machines.value("NumberSatellites").toInt();
    }

    // Members, not locals, so that the helpers above can receive into them, and several saves in
    // one test go through the same file object.
    tEcrPrgTEC1595SFKC keys;
    tEcrPrgTEC1595TermConnectTbl connection;
};

// Codes 1 (a department the table names), 12 (one it lacks), 96, 150, 245, 0 and 206.
TEST_F(Tec1595InstallFiles, AReceivedKeyboardIsNamedAndColouredByItsCodes)
{
    tEcrPrgTEC1595Dept departments;
    // Only department 1 is named here, so key 2 with department 12 has to fall back on "Dept 12".
    tableOf(departments, {"DeptNumber", "Description"}, {{1, "GROCERY"}});
    // These are hex bytes, while the expected rows use decimal codes: byte 60 is code 96 and byte
    // 96 is code 150.
    receiveKeys("01 0C 60 96 F5 00 CE");
    const Rows rows = rowsOf(keys, keyColumns);
    const QVariant none;
    // Byte F5 is stored as 255, not 245. Codes without a name still get a row, with a null title.
    // Only CLK 8 changes its font colour here, to the value of the white cap.
    const Rows expected = {
        {1, 1, "GROCERY", 0, 16777215, "Verdana", 0, 8, false, none},
        {2, 12, "Dept 12", 0, 16777215, "Verdana", 0, 8, false, none},
        {3, 96, "PLU Preset", 0, 16777215, "Verdana", 0, 8, false, none},   // named, the default white cap
        {4, 150, "CLK 8", 0, 14745600, "Verdana", 16777215, 8, false, none},
        {5, 255, none, 0, 13619151, "Verdana", 0, 8, false, none},
        {6, 0, none, 0, 16777215, "Verdana", 0, 8, false, none},
        {7, 206, none, 0, 16777215, "Verdana", 0, 8, false, none},
    };
    EXPECT_EQ(rows, expected) << RowTexts(rows);
}

// A position the PC had keeps its legend, cap and picture whatever its new code; a new one
// takes what its code gives.
TEST_F(Tec1595InstallFiles, AKeyKeepsItsLegendAndPictureWhenItsCodeChanges)
{
    receiveKeys("4D 4E");
    {
        // An edit made on the PC between two saves. The block ends the table object's life before
        // the next save writes to the same table.
        platform::Table table(dataFolder(), keys.GetTableName());
        table.open();
        ASSERT_TRUE(table.findKey({2}));
        table.edit();
        table.setValue("Title", "COFFEE");
        table.setValue("Color", 255);
        // P is not a hex digit, so \x89 is one byte and the literal is 4 bytes long. The test only
        // needs the bytes back unchanged; they need not form a real picture.
        table.setValue("Picture", QByteArray("\x89PNG", 4));
        table.post();
    }
    // Position 2 changes from 78 to 150, which on a new key would give "CLK 8" and cap 14745600.
    // Position 3 is new and takes the name and cap of code 79.
    receiveKeys("4D 96 4F");
    const Rows rows = rowsOf(keys, {"KeyNumber", "KeyCode", "Title", "Color", "Picture"});
    const Rows expected = {{1, 77, "CHK TEND", 6730751, QVariant()},
                           {2, 150, "COFFEE", 255, QByteArray("\x89PNG", 4)},
                           {3, 79, "MISC TEND", 6730751, QVariant()}};
    EXPECT_EQ(rows, expected) << RowTexts(rows);
}

TEST_F(Tec1595InstallFiles, KeyboardsSentAsTheirPositionsAndSavedBackEqual)
{
    const QStringList columns{"KeyNumber", "KeyCode"};
    // The highest position decides the length: three rows make four bytes, with the gap at
    // position 3 filled.
    const QList<QByteArray> blocks = sent(keys, columns, {{1, 1}, {2, 255}, {4, 205}});
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toHex(' ').toStdString(), "01 ff 00 cd") << "position 3 held no row: code 0";
    Rows all;
    // Odd positions get 255. Even ones get n % 240, so 238 stays 238, 240 becomes 0 and 254
    // becomes 14. This keeps the codes below 240, because 240 and 245 are read back as 255 and
    // would not compare equal.
    for (int n = 1; n <= 255; ++n)
        all << QVariantList{n, n % 2 ? 255 : n % 240};
    EXPECT_EQ(roundTrip(keys, columns, all), all);
}

TEST_F(Tec1595InstallFiles, TheDefaultKeyboardAddsOnlyTheKeysTheTableLacks)
{
    // Key 2 has a title of its own, so the test can tell a kept key from one filled in from the
    // template.
    const std::unique_ptr<platform::Table> table = tableOf(keys, {"KeyNumber", "KeyCode", "Title"}, {{2, 74, "MINE"}});
    table->open();
    try {
        // The first call runs before any template has been copied, so it must throw and not leave
        // a partly filled keyboard.
        keys.InsertDefaults(*table);
        ADD_FAILURE() << "no template, yet defaults";
    } catch (const tabletext::TransferError& e) {
        EXPECT_EQ(e.message(), "There was an error accessing the TEC 1595 Default \nKeyboard Template. Please save the "
                               "keyboard from the register.");
    }
    EXPECT_EQ(table->recordCount(), 1) << "the table stays as it was";

    QDir().mkpath(exeFolder() + "/Templates");
    // QFile::copy does not overwrite, so this also fails if a template is already there. The
    // ASSERT stops the test, because the counts below depend on the file.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEC1595_KEYBOARDS "/TEC1595RaisedDefaultKeyboard.txt"),
                            exeFolder() + "/Templates/TEC1595RaisedDefaultKeyboard.txt"));
    keys.InsertDefaults(*table);
    // Key 2 is one of the 90 and was there already, so 89 keys are added. A duplicate would give
    // 91.
    EXPECT_EQ(table->recordCount(), 90) << "the raised keyboard's 90 keys";
    ASSERT_TRUE(table->findKey({2}));
    EXPECT_EQ(table->value("Title").toString(), "MINE");
    ASSERT_TRUE(table->findKey({1}));
    EXPECT_EQ(table->value("KeyCode").toInt(), 1);
    EXPECT_EQ(table->value("Title").toString(), "Dept 1");
    table->close();
}

TEST_F(Tec1595InstallFiles, ATerminalTableSetsTheSatellitesAndKeepsTheRoles)
{
    receiveTerminals(terminalRecords({1, 2, 5}));
    // Terminals 1, 2 and 5 are active and the count is 2: the master, terminal 1, is not a
    // satellite.
    EXPECT_EQ(satellites(), 2);
    const QStringList columns{"T1Active", "T2Active", "T5Active", "T6Active", "T5RegNumber", "T5IpAddress", "T5Desc",
                              "T3Desc"};
    EXPECT_EQ(rowsOf(connection, columns), (Rows{{true, true, true, false, 0, "10.0.0.5", QVariant(), QVariant()}}));
    {
        platform::Table table(dataFolder(), connection.GetTableName());
        table.open();
        ASSERT_TRUE(table.first());
        table.edit();
        // The role is set on the PC and is not part of the 8 bytes a terminal sends, so the next
        // save has to carry it over from the old row.
        table.setValue("T5Desc", 5);   // "Satellite 5"
        table.post();
    }
    // Terminal 2 goes off and 16 comes on. The count stays at 2 while the flags change, and
    // terminal 5 keeps its role.
    receiveTerminals(terminalRecords({1, 5, 16}));
    EXPECT_EQ(satellites(), 2);
    EXPECT_EQ(rowsOf(connection, columns), (Rows{{true, false, true, false, 0, "10.0.0.5", 5, QVariant()}}));
    receiveTerminals(terminalRecords({1}));
    EXPECT_EQ(satellites(), 0) << "a stand-alone master";
}

// A reply that does not hold the 16 terminals whole changes neither the table nor the count.
TEST_F(Tec1595InstallFiles, AShortTerminalReplyFailsTheSave)
{
    receiveTerminals(terminalRecords({1, 3}));
    const Rows before = rowsOf(connection, {"T1Active", "T3Active", "T4Active"});
    // Terminal 4 is active in the bad replies but not in the saved table, so a reply taken even in
    // part would show in T4Active or in the count.
    QList<QByteArray> fifteen = terminalRecords({1, 3, 4});
    fifteen.removeLast();
    // Three ways to miss 16 x 8 = 128 bytes: 15 terminals are 120, two records cut to 12 bytes are
    // one and a half, and 17 terminals are 136, with the first one repeated at the end.
    const struct {
        const char* name;
        QList<QByteArray> blocks;
    } replies[] = {
        {"fifteen terminals", TecReplyBlocks(fifteen, 16)},
        {"a terminal and a half", {TecReplyBlock(terminalRecords({4}).mid(0, 2).join().left(12), 2, true, 2)}},
        {"seventeen terminals", {TecReplyBlock((terminalRecords({4}) + terminalRecords({4}).mid(0, 1)).join(), 17, true, 17)}},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.name);
        EXPECT_THROW(receive(connection, reply.blocks), ERecMismatch);
        // Checked after each reply, not once at the end, so the trace names the reply that changed
        // something.
        EXPECT_EQ(rowsOf(connection, {"T1Active", "T3Active", "T4Active"}), before);
        EXPECT_EQ(satellites(), 1);
    }
}

TEST_F(Tec1595InstallFiles, WhatTheInstallationFilesOffer)
{
    tEcrPrgTEC1595RamAllocations ram;
    tEcrPrgTEC1595PercentRate rates;
    // Holds references, so the fixture's files and the two local ones can share a loop. `caps` is
    // the exact set of bits: a capability gained fails the test just as one lost does.
    const struct {
        tEcrPrg& file;
        const char* name;
        quint8 caps;
    } files[] = {
        {keys, "SFKC Table", 55},
        {connection, "Terminal Connection", 6},
        {ram, "RAM Allocations", 6},
        {rates, "Percent/SI/ExchangeRate/Tax", 7},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.file.GetPrgName(), f.name);
        EXPECT_EQ(f.file.GetCapabilities(), f.caps);
    }
    // Bytes left out of the record are zero. 03 sets both switches and 01F4 is 500 PLUs.
    receive(ram, TecReplyBlocks({recordWith(73, {{2, "03"}, {9, "01F4"}})}, 1));
    EXPECT_EQ(rowsOf(ram, {"NoPluRecs", "FloatingCashier", "PluInquiry"}), (Rows{{500, true, true}}));

    const std::unique_ptr<platform::Table> table = tableOf(rates, {}, {});
    table->open();
    // The table starts without rows and gets exactly one, as the rates are a single record. The
    // last break amount and the last exchange rate are read to show that the zeros reach the end
    // of each series.
    rates.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 1);
    EXPECT_EQ(table->value("Amount99").toDouble(), 0.0);
    EXPECT_EQ(table->value("Exchange5").toDouble(), 0.0);
    table->close();
    // One column from each kind of field, each value within the decimals its field keeps: 8.875
    // needs three of four, 12.34 both of two. Anything finer would be refused and not sent.
    const QStringList columns{"PosPrct", "Exchange1", "Acntr2", "Bcntr3", "Percent4", "Amount50"};
    const Rows rows = {{7.25, 1.5, 3.0, 4, 8.875, 12.34}};
    EXPECT_EQ(roundTrip(rates, columns, rows), rows);
}
