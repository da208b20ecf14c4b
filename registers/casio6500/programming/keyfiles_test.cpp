// The Casio 6500 department variants, department group, direct key, GLU, inline preset,
// keyboard and link-PLU files: names and numbers, records worked out character by character
// at the edges of their fields, the values they cannot hold refused by name, and the default
// tables.
#include "registers/casio6500/programming/dept.h"
#include "registers/casio6500/programming/keyfiles.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/casio6500/testing/casio6500files.h"
#include "platform/table/table.h"

namespace casio6500keyfilestest {

// The FF marker and twelve zeros, 14 characters: two characters of key position and five of these
// make a full 72-character record.
const QByteArray kEmptySlot = "FF000000000000";

TEST(Casio6500KeyFiles, NamesNumbersAndSizes)
{
    tEcrPrgCasio6500Dept dept;
    tEcrPrgCasio6500DeptAppend append;
    tEcrPrgCasio6500DeptChangesOnly changes;
    tEcrPrgCasio6500FixedTotalizer groups;
    tEcrPrgCasio6500FreeFunction directKeys;
    tEcrPrgCasio6500Group glu;
    tEcrPrgCasio6500GT inlinePreset;
    tEcrPrgCasio6500HourlySales keyboard;
    tEcrPrgCasio6500KeyTable linkPlu;
    // The count is taken from the department class itself, so a column added there does not break
    // the two variants' rows below.
    const int deptFields = int(dept.GetFieldDefs().size());
    // The figures are the program number, file number, record size, records per block and number
    // of columns. Where the block count is computed it is an integer division: 993 / 72 = 13, 993
    // / 4 = 248 and 993 / 990 = 1.
    casio6500test::ExpectFileFacts({
        {append, "Departmet Append", 8, 1, 38, 26, deptFields},
        {changes, "Departmet Changes Only", 9, 1, 38, 26, deptFields},
        {groups, "Department Group", 10, 163, 18, 9, 2},
        {directKeys, "Direct Key", 11, 179, 72, 13, 9},
        {glu, "GLU Table", 13, 162, 20, 1, 6},
        {inlinePreset, "Inline Preset", 14, 240, 990, 1, 10},
        {keyboard, "Keyboard", 15, 195, 4, 248, 13},
        {linkPlu, "Link PLU Table", 17, 18, 72, 13, 7},
    });
    EXPECT_STREQ(append.Spec()->className, "tEcrPrgCasio6500DeptAppend") << "its own table";
}

TEST(Casio6500KeyFiles, DepartmentGroupAndLinkPluRecords)
{
    tEcrPrgCasio6500FixedTotalizer groups;
    // Both names fill the 16 characters exactly. "MEAT" is expected back with its twelve trailing
    // spaces, so decoding must not trim them.
    ExpectGoldenRecords(groups, {
        {"a sixteen-character name", "99" "FROZEN FOOD 1234", {{"DeptNumber", 99}, {"Description", "FROZEN FOOD 1234"}}},
        {"a short name", "01" "MEAT            ", {{"DeptNumber", 1}, {"Description", "MEAT            "}}},
    });
    tEcrPrgCasio6500KeyTable linkPlu;
    // The largest 14-digit code is far beyond 32 bits, so a narrower column or conversion on the
    // way would show up in LinkPlu1.
    ExpectGoldenRecords(linkPlu, {
        {"five links", QByteArray("07") + "99999999999999" + "00000000000001" + "00000000000000" + "00000000012345"
                           + "00000000000000",
         {{"TableNumber", 7}, {"LinkPlu1", 99999999999999LL}, {"LinkPlu2", 1}, {"LinkPlu3", 0}, {"LinkPlu4", 12345},
          {"LinkPlu5", 0}}},
    });
}

TEST(Casio6500KeyFiles, DirectKeySlotsFollowTheKeyType)
{
    tEcrPrgCasio6500FreeFunction keys;
    const auto levels = [](double l1, double l2, double l3, double l4, double l5) {
        return ColumnValues{{"Level1", l1}, {"Level2", l2}, {"Level3", l3}, {"Level4", l4}, {"Level5", l5}};
    };
    // Number is expected to be 0 because DecodeRecord sets it from the record's place, not from
    // the characters. The check after the golden records uses a place other than 0.
    const auto row = [](int pos, int type, ColumnValues rest) {
        ColumnValues r{{"Number", 0}, {"KeyPos", pos}, {"KeyType", type}};
        return r + rest;
    };
    // The type 1 row leaves out Level1, which DecodeRecord does not set for a department. The type
    // 2 rows show both forms of a 0: an FF slot after a first level of 999999, and plain zeros
    // when the first level is 0. The last record has FF as its key position, which must not be
    // taken for the empty marker two characters further on.
    ExpectGoldenRecords(keys, {
        {"type 0: five empty slots", "45" + kEmptySlot.repeated(5), row(0x45, 0, levels(0, 0, 0, 0, 0))},
        {"type 1: a department", "2F" "FE000000000012" + kEmptySlot.repeated(4),
         row(0x2F, 1, {{"DeptNumber", 12}, {"Level2", 0.0}, {"Level3", 0.0}, {"Level4", 0.0}, {"Level5", 0.0}})},
        {"type 2: levels of 14 digits, 0 an empty slot read back as 0",
         QByteArray("01") + "00000000999999" + kEmptySlot + "00000000000001" + kEmptySlot + "00000000123456",
         row(1, 2, levels(999999, 0, 1, 0, 123456))},
        {"type 2 with a first level of 0: zeros", QByteArray("00") + QByteArray(70, '0'), row(0, 2, levels(0, 0, 0, 0, 0))},
        {"type 3: marked levels of 12 digits", QByteArray("FF") + "FC999999999999" + "FC000000000001"
                                                   + kEmptySlot.repeated(3),
         row(0xFF, 3, levels(999999999999.0, 1, 0, 0, 0))},
    });

    RecordRow decoded = keys.NewRow();
    int offset = 0;
    // Place 27 differs from the key position 0x2F, which is 47, so a Number copied from KeyPos
    // would fail here.
    keys.DecodeRecord(decoded, "2F" + kEmptySlot.repeated(5), offset, 27);
    EXPECT_EQ(decoded.value("Number").toInt(), 27) << "numbered by its place in the file";
}

TEST(Casio6500KeyFiles, KeyboardRecordsAreColouredByTheirCode)
{
    tEcrPrgCasio6500HourlySales keyboard;
    // The look expected of a row that had none: Arial 8, black letters, no styles. Only the code
    // and its colour differ between the records below.
    const auto key = [](int code, int colour) {
        return ColumnValues{{"KeyNumber", 0},     {"KeyCode1", code},     {"BtnType", 0},        {"Color", colour},
                            {"FontName", "Arial"}, {"FontColor", 0},       {"FontSize", 8},       {"FontBold", false},
                            {"FontItalic", false}, {"FontUnderline", false}, {"FontStrikeout", false}};
    };
    // One or more codes from each colour group, among them 10B, the end of the run from 100. Codes
    // 0001 and FFFF are in no group and must stay white. The records are only decoded here; the
    // loop below covers encoding.
    ExpectGoldenRecords(keyboard, {
        {"0700", "0700", key(0x700, 0xFFA7A7), GoldenWay::DecodeOnly},
        {"4500", "4500", key(0x4500, 0xCFCFCF), GoldenWay::DecodeOnly},
        {"0001 keeps white", "0001", key(1, 0xFFFFFF), GoldenWay::DecodeOnly},
        {"10B", "010B", key(0x10B, 0xCFCFCF), GoldenWay::DecodeOnly},
        {"0800", "0800", key(0x800, 0x8080FF), GoldenWay::DecodeOnly},
        {"3B00", "3B00", key(0x3B00, 0x66B3FF), GoldenWay::DecodeOnly},
        {"1602", "1602", key(0x1602, 0x008080), GoldenWay::DecodeOnly},
        {"4700", "4700", key(0x4700, 0x00A800), GoldenWay::DecodeOnly},
        {"FFFF", "FFFF", key(0xFFFF, 0xFFFFFF), GoldenWay::DecodeOnly},
    });
    for (const char* bytes : {"0000", "1504", "FFFF"}) {
        // The buffer starts as spaces, so a digit that EncodeRecord failed to write would remain
        // as a space and fail the comparison.
        QByteArray out(4, ' ');
        int offset = 0;
        keyboard.EncodeRecord(out, RowOf(keyboard.NewRow(), {{"KeyCode1", QByteArray(bytes).toInt(nullptr, 16)}}), offset, 1);
        EXPECT_EQ(out, bytes);
    }
}

TEST(Casio6500KeyFiles, ValuesTheRecordsCannotHoldAreRefusedByName)
{
    tEcrPrgCasio6500FixedTotalizer groups;
    tEcrPrgCasio6500FreeFunction keys;
    tEcrPrgCasio6500HourlySales keyboard;
    tEcrPrgCasio6500KeyTable linkPlu;
    // The name beside each file is the column the refusal has to mention. Most values are one step
    // past the limit: 100 for two digits, 256 for two hex digits, 1000000 for a type 2 level, 1e12
    // for twelve digits. Level2 = 5 is small enough, but is refused because Level1 is 0.
    casio6500test::ExpectRefusedByName({
        {groups, "DeptNumber", {{"DeptNumber", 100}}},
        {groups, "Description", {{"Description", QString(QChar(0x20AC))}}},
        {keys, "KeyPos", {{"KeyPos", 256}, {"KeyType", 0}}},
        {keys, "KeyType", {{"KeyPos", 1}, {"KeyType", 4}}},
        {keys, "DeptNumber", {{"KeyType", 1}, {"DeptNumber", 1e12}}},
        {keys, "Level3", {{"KeyType", 2}, {"Level1", 1}, {"Level3", 1000000}}},
        {keys, "Level2", {{"KeyType", 2}, {"Level1", 0}, {"Level2", 5}}},
        {keys, "Level5", {{"KeyType", 3}, {"Level5", 1e12}}},
        {keys, "Level1", {{"KeyType", 3}, {"Level1", 1.5}}},
        {keyboard, "KeyCode1", {{"KeyCode1", 0x10000}}},
        {linkPlu, "LinkPlu5", {{"TableNumber", 1}, {"LinkPlu5", 1e14}}},
        {linkPlu, "TableNumber", {{"TableNumber", 100}}},
    });
}

class Casio6500KeyTables : public EcrTestBed {};

// Fills two new tables from the defaults and reads them back through the table, so the stored rows
// are checked and not just the rows built in memory.
TEST_F(Casio6500KeyTables, NewTablesHoldTheRegistersKeys)
{
    tEcrPrgCasio6500FreeFunction keys;
    auto table = FilePrgTable(keys, dataFolder(), {}, {});
    table->open();
    keys.InsertDefaults(*table);
    QList<int> numbers, positions;
    for (bool more = table->first(); more; more = table->next()) {
        numbers << table->value("Number").toInt();
        positions << table->value("KeyPos").toInt();
        EXPECT_EQ(table->value("KeyType").toInt(), 0);
    }
    // 65, 71 and 77 are missing because positions 52, 58 and 64 have no key, and a number is its
    // position plus 13.
    EXPECT_EQ(numbers, (QList<int>{60, 61, 62, 63, 64, 66, 67, 68, 69, 70, 72, 73, 74, 75, 76, 78, 79, 80, 81, 82}));
    EXPECT_EQ(positions.first(), 47);
    EXPECT_EQ(positions.last(), 69);
    // The table already holds rows, so FillDefaults must return before adding more. Without that
    // check the 20 keys would be appended a second time.
    keys.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 20) << "a table with keys gets none again";
    table->close();

    tEcrPrgCasio6500HourlySales keyboard;
    auto board = FilePrgTable(keyboard, dataFolder(), {}, {});
    board->open();
    keyboard.InsertDefaults(*board);
    EXPECT_EQ(board->recordCount(), 141);
    // The last row shows that the numbering starts at 1 and reaches 141; counting from 0 would
    // give the same record count but end at 140.
    board->last();
    EXPECT_EQ(board->value("KeyNumber").toInt(), 141);
    EXPECT_EQ(board->value("FontName").toString(), "Arial");
    EXPECT_EQ(board->value("FontSize").toInt(), 8);
    EXPECT_EQ(board->value("Color").toInt(), 0xFFFFFF);
    EXPECT_EQ(board->value("KeyCode1").toInt(), 0);
    board->close();
}

}  // namespace casio6500keyfilestest
