// The WLU file against the register's bytes: the header at its edges, the lines by the
// allocation, the lines' table replaced with the WLUs on a save and checked before a send's
// first byte.
#include "registers/sam4s7000/programming/wlu.h"

#include "engine/ecrerrors.h"
#include "engine/tableschema.h"
#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4swlutest {

const QStringList kWluColumns{"WluNumber", "Description", "LinkedWlu", "ItemCount", "AllowPlu", "ExitTable", "SortOrder"};
const QStringList kWluLineColumns{"WluNumber", "ItemNumber", "ItemType", "ItemCode"};

ColumnValues wluHeader(const ColumnValues& changes)
{
    ColumnValues values{{"WluNumber", 1},       {"Description", " "},    {"LinkedWlu", 0},      {"CondChoices", 0},
                        {"ItemCount", 0},       {"AllowCondiment", false}, {"AllowPlu", false}, {"AllowFunction", false},
                        {"CondMultiply", false}, {"ExitTable", false},   {"SortOrder", 0}};
    for (const auto& [column, value] : changes)
        for (auto& v : values)
            if (v.first == column)
                v.second = value;
    return values;
}

class Sam4sWluTest : public Sam4sFileBed {
protected:
    std::unique_ptr<platform::Table> lines(const Rows& rows)
    {
        const QString name = wlu.GetDetailTableName();
        EXPECT_TRUE(CreateOrRestructureTable(dataFolder(), wlu.GetDetailFieldDefs(), wlu.GetDetailIndexDefs(), name));
        auto table = std::make_unique<platform::Table>(dataFolder(), name);
        table->open();
        table->emptyTable();
        for (const QVariantList& row : rows) {
            table->append();
            for (int i = 0; i < kWluLineColumns.size(); ++i)
                table->setValue(kWluLineColumns[i], row[i]);
            table->post();
        }
        table->close();
        return table;
    }
    Rows lineRows()
    {
        platform::Table table(dataFolder(), wlu.GetDetailTableName());
        return ReadRows(table, kWluLineColumns);
    }

    tEcrPrgSam4s7000Wlu wlu;
};

// Two WLUs of three lines as the register holds them: 1 "FRIES" with a PLU, a function and
// an empty line; 2 "SIDES" with a condiment.
const QByteArray kWluFries = QByteArray::fromHex("465249455300000000000000" "0012" "02" "0003" "02" "20"
                                              "00" "12345678901234"
                                              "40" "0250" "0000000000"
                                              "00" "00000000000000");
const QByteArray kWluSides = QByteArray::fromHex("534944455300000000000000" "0000" "01" "0001" "42" "00"
                                              "20" "00000000000007"
                                              "00" "00000000000000"
                                              "00" "00000000000000");

}  // namespace sam4swlutest

using namespace sam4swlutest;

TEST_F(Sam4sWluTest, TheRecordFollowsTheLinesOfTheAllocation)
{
    wlu.SetLinesPerWlu(28);
    EXPECT_EQ(wlu.GetRecordSize(), 243);
    EXPECT_EQ(wlu.GetRecordsPerBlock(), 5);
    wlu.SetLinesPerWlu(0);
    EXPECT_EQ(wlu.GetRecordSize(), 19);
    EXPECT_EQ(wlu.GetRecordsPerBlock(), 68);
    wlu.SetLinesPerWlu(160);
    EXPECT_EQ(wlu.GetRecordsPerBlock(), 1);
    EXPECT_EQ(wlu.GetFileNumber(), 57);
    EXPECT_FALSE(wlu.DefaultsPerRecord());
    EXPECT_TRUE(wlu.GetDetailTableName().endsWith(".tEcrPrgSam4s7000WluItems.dat")) << wlu.GetDetailTableName().toStdString();

    wlu.SetLinesPerWlu(0);
    ExpectGoldenRecords(wlu, {
        {"every header field at its top",
         QByteArray::fromHex("465249455300000000000000" "9999" "99" "9999" "76" "40"),
         wluHeader({{"Description", "FRIES"}, {"LinkedWlu", 9999}, {"CondChoices", 99}, {"ItemCount", 9999},
                 {"AllowCondiment", true}, {"AllowPlu", true}, {"AllowFunction", true}, {"CondMultiply", true},
                 {"ExitTable", true}, {"SortOrder", 2}})},
        {"alphabetical, exit only", QByteArray::fromHex("200000000000000000000000" "0001" "00" "0000" "02" "20"),
         wluHeader({{"LinkedWlu", 1}, {"ExitTable", true}, {"SortOrder", 1}})},
        {"bits outside the fields ignored", QByteArray::fromHex("410000000000000000000000" "0000" "00" "0000" "89" "9F"),
         wluHeader({{"Description", "A"}}), GoldenWay::DecodeOnly},
    });
}

TEST_F(Sam4sWluTest, ASendWritesEachLineByItsNumberAndASaveGivesEveryLineBack)
{
    wlu.SetLinesPerWlu(3);
    auto table = tableOf(wlu, kWluColumns,
                         {{1, "FRIES", 12, 3, false, true, 1}, {2, "SIDES", 0, 1, false, true, 0}});
    {
        platform::Table t(dataFolder(), table->name());
        t.open();
        ASSERT_TRUE(t.locate({"WluNumber"}, {2}));
        t.edit();
        t.setValue("CondChoices", 1);
        t.setValue("AllowCondiment", true);
        t.post();
        ASSERT_TRUE(t.locate({"WluNumber"}, {1}));
        t.edit();
        t.setValue("CondChoices", 2);
        t.post();
    }
    // line 3 of WLU 1 has no row (a code with a fraction is refused, never rounded: see below)
    lines({{1, 1, 0, 12345678901234.0}, {1, 2, 2, 250}, {2, 1, 1, 7}});
    const QList<QByteArray> blocks = sent(wlu, *table);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("0100390000" "0100") + kWluFries + kWluSides).toHex(' '));

    // the register's copy, with bytes behind the function code that the PC does not read
    QByteArray held = kWluFries + kWluSides;
    held[kWluFries.size() - 16 + 3] = char(0x77);
    table = tableOf(wlu, kWluColumns, {});
    receive(wlu, *table, {RegisterFrame(QByteArray::fromHex("0100390000" "0100") + held)});
    EXPECT_EQ(ReadRows(*table, kWluColumns),
              (Rows{{1, "FRIES", 12, 3, false, true, 1}, {2, "SIDES", 0, 1, false, true, 0}}));
    EXPECT_EQ(lineRows(), (Rows{{1, 1, 0, 12345678901234.0}, {1, 2, 2, 250}, {1, 3, 0, 0},
                                {2, 1, 1, 7}, {2, 2, 0, 0}, {2, 3, 0, 0}}));
}

TEST_F(Sam4sWluTest, WithoutLinesTheRecordIsTheHeaderAndTheLinesTableEmpties)
{
    wlu.SetLinesPerWlu(0);
    auto table = tableOf(wlu, kWluColumns, {});
    lines({{1, 1, 0, 101}});
    receive(wlu, *table,
            {RegisterFrame(QByteArray::fromHex("0100390000" "0000" "465249455300000000000000" "0000" "00" "0000" "02" "00"))});
    EXPECT_EQ(ReadRows(*table, kWluColumns), (Rows{{1, "FRIES", 0, 0, false, true, 0}}));
    EXPECT_EQ(lineRows(), Rows{});
}

TEST_F(Sam4sWluTest, AFailedSaveLeavesTheWlusAndTheirLinesAsTheyWere)
{
    wlu.SetLinesPerWlu(3);
    auto table = tableOf(wlu, kWluColumns, {{1, "KEPT", 0, 0, false, true, 0}});
    lines({{1, 1, 0, 101}});
    const QByteArray good = RegisterFrame(QByteArray::fromHex("0100390000" "0000") + kWluFries);
    const QByteArray shortBlock = RegisterFrame(QByteArray::fromHex("0200390100" "0100") + kWluSides.left(42));
    EXPECT_THROW(receive(wlu, *table, {good, shortBlock}), ERecMismatch);
    EXPECT_EQ(ReadRows(*table, kWluColumns), (Rows{{1, "KEPT", 0, 0, false, true, 0}}));
    EXPECT_EQ(lineRows(), (Rows{{1, 1, 0, 101}}));
}

TEST_F(Sam4sWluTest, AReceivedLineOfAnItemTypeNoSendTakesFailsTheSaveAndBothTablesStayAsTheyWere)
{
    wlu.SetLinesPerWlu(3);
    auto table = tableOf(wlu, kWluColumns, {{1, "KEPT", 0, 0, false, true, 0}});
    lines({{1, 1, 0, 101}});
    // WLU 2 "SIDES": line 1 a condiment, line 2 bits 5..6 both set (type 3) with code 9
    const QByteArray typeThree = QByteArray::fromHex("534944455300000000000000" "0000" "01" "0002" "42" "00"
                                                     "20" "00000000000007"
                                                     "60" "00000000000009"
                                                     "00" "00000000000000");
    const QByteArray good = RegisterFrame(QByteArray::fromHex("0100390000" "0000") + kWluFries);
    const QByteArray bad = RegisterFrame(QByteArray::fromHex("0200390100" "0100") + typeThree);
    try {
        receive(wlu, *table, {good, bad});
        ADD_FAILURE() << "a line of type 3 was stored";
    } catch (const ERecMismatch& e) {
        EXPECT_STREQ(e.what(), "WLU, record 31: line 2, ItemType: 3 is no item type (0 PLU, 1 condiment, 2 function)");
    }
    EXPECT_EQ(ReadRows(*table, kWluColumns), (Rows{{1, "KEPT", 0, 0, false, true, 0}}));
    EXPECT_EQ(lineRows(), (Rows{{1, 1, 0, 101}}));
}

TEST_F(Sam4sWluTest, ALineTheRecordCannotHoldFailsTheSendBeforeItsFirstByte)
{
    wlu.SetLinesPerWlu(3);
    struct Case {
        const char* name;
        QVariantList line;
        const char* message;
    };
    const Case cases[] = {
        {"a line past the allocation", {1, 4, 0, 1}, "WLU 1, line 4, ItemNumber: the register holds lines 1 to 3 a WLU"},
        {"line 0", {1, 0, 0, 1}, "WLU 1, line 0, ItemNumber: the register holds lines 1 to 3 a WLU"},
        {"no item type", {1, 1, 3, 1}, "WLU 1, line 1, ItemType: 3 is no item type (0 PLU, 1 condiment, 2 function)"},
        {"a function of five digits", {1, 2, 2, 10000}, "WLU 1, line 2, ItemCode: 10000 does not fit its 2 bytes"},
        {"a PLU of 15 digits", {1, 1, 0, 123456789012345.0}, "WLU 1, line 1, ItemCode: 123456789012345 does not fit its 7 bytes"},
        {"a negative code", {1, 1, 1, -1}, "WLU 1, line 1, ItemCode: -1 does not fit its 7 bytes"},
        // never sent as PLU 2 or 101
        {"a code with a fraction", {1, 1, 0, 1.5}, R"(WLU 1, line 1, ItemCode: "1.5" is not a whole number)"},
        {"a code just short of a whole", {1, 2, 0, 101.4}, R"(WLU 1, line 2, ItemCode: "101.4" is not a whole number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = tableOf(wlu, kWluColumns, {{1, "FRIES", 0, 0, false, true, 0}});
        lines({c.line});
        try {
            sent(wlu, *table);
            ADD_FAILURE() << "sent";
        } catch (const sam4s::RangeError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Got Exception Converting Data, Aborting: ") + c.message);
        }
    }
}

TEST_F(Sam4sWluTest, ANewWluIsTheNextNumberLeavingTheTable)
{
    auto table = tableOf(wlu, kWluColumns, {{4, "W4", 0, 0, false, false, 0}});
    table->open();
    table->append();
    wlu.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(ReadRows(*table, kWluColumns), (Rows{{4, "W4", 0, 0, false, false, 0}, {5, "WLU#", 0, 0, false, true, 0}}));
}
