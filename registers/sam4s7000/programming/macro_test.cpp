// The macro file against the register's bytes: the 50 steps at their places, the descriptor
// at 100, "Active in X Only" in bit 6 of byte 112, the 40 factory macros in four blocks, the
// 7040's macros in a table of their own, and what the record cannot hold refused.
#include "registers/sam4s7000/programming/macro.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4smacrotest {

// Macro 1: every step 0, the descriptor blank, with `changes` over them.
ColumnValues macro(const ColumnValues& changes)
{
    ColumnValues values{{"Number", 1}, {"Description", " "}, {"XOnly", false}};
    for (int step = 1; step <= 50; ++step)
        values.append({QStringLiteral("FunctionKey%1").arg(step, 2, 10, QLatin1Char('0')), 0});
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// 100 step bytes with `steps` (offset, two bytes) in place, the descriptor's 12 bytes, the flag byte.
QByteArray macroRecord(std::initializer_list<std::pair<int, const char*>> steps, const QByteArray& descriptor, char flags)
{
    QByteArray bytes(100, '\0');
    for (const auto& [offset, hex] : steps)
        bytes.replace(offset, 2, QByteArray::fromHex(hex));
    return bytes + descriptor + QByteArray(12 - descriptor.size(), '\0') + flags;
}

class Sam4sMacroTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000Macro macros;
    tEcrPrgSam4s7040Macro macros7040;
};

}  // namespace sam4smacrotest

using namespace sam4smacrotest;

TEST_F(Sam4sMacroTest, AMacroIsFiftyStepsADescriptorAndTheXOnlyBit)
{
    ExpectGoldenRecords(macros, {
        {"step 3 = 700 at 4 and 5", macroRecord({{4, "0700"}}, " ", 0), macro({{"FunctionKey03", 700}})},
        {"step 1 a function, step 50 a WLU location, a descriptor of 12, X only",
         macroRecord({{0, "0253"}, {98, "0927"}}, "MORNING SALE", 0x40),
         macro({{"FunctionKey01", 253}, {"FunctionKey50", 927}, {"Description", "MORNING SALE"}, {"XOnly", true}})},
        {"PLU location 1 and the widest step", macroRecord({{20, "0512"}, {22, "9999"}}, "M", 0),
         macro({{"FunctionKey11", 512}, {"FunctionKey12", 9999}, {"Description", "M"}})},
        {"an empty descriptor goes as one blank", macroRecord({}, " ", 0), macro({{"Description", ""}}),
         GoldenWay::EncodeOnly},
        {"the other bits of byte 112 ignored", macroRecord({}, "A", char(0xBF)), macro({{"Description", "A"}}),
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(macros.GetRecordSize(), 113);
    EXPECT_EQ(macros.GetRecordsPerBlock(), 11);
    EXPECT_EQ(macros.GetFileNumber(), 27);
    EXPECT_EQ(macros.GetPrgName(), "Macro");
    EXPECT_FALSE(macros.DefaultsPerRecord());
    EXPECT_EQ(macros.GetFieldDefs().size(), 53);
}

TEST_F(Sam4sMacroTest, TheFortyFactoryMacrosGoOutInFourBlocks)
{
    const QStringList columns{"Number", "Description", "XOnly", "FunctionKey01", "FunctionKey50"};
    auto table = tableOf(macros, columns, {});
    table->open();
    macros.InsertDefaults(*table);
    macros.InsertDefaults(*table);
    const Rows rows = ReadRows(*table, columns);
    ASSERT_EQ(rows.size(), 40) << "a second call adds nothing";
    EXPECT_EQ(rows[0], (QVariantList{1, "MACRO1", false, 0, 0}));
    EXPECT_EQ(rows[39], (QVariantList{40, "MACRO40", false, 0, 0}));
    table->close();
    const QList<QByteArray> blocks = sent(macros, *table);
    ASSERT_EQ(blocks.size(), 4);
    // block headers: number (LE16), file 27, first and last record (LE16)
    EXPECT_EQ(blocks[0].left(7).toHex(' '), QByteArray::fromHex("01001B00000A00").toHex(' '));
    EXPECT_EQ(blocks[3].left(7).toHex(' '), QByteArray::fromHex("04001B21002700").toHex(' '));
    EXPECT_EQ(blocks[3].size(), 7 + 7 * 113);
    EXPECT_EQ(blocks[3].mid(7, 113).toHex(' '), macroRecord({}, "MACRO34", 0).toHex(' '));

    // received back: the same macros, numbered by place across the blocks
    QList<QByteArray> frames;
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    auto back = tableOf(macros, columns, {});
    receive(macros, *back, frames);
    EXPECT_EQ(ReadRows(*back, columns), rows);
}

TEST_F(Sam4sMacroTest, The7040KeepsItsMacrosInATableOfItsOwn)
{
    const QStringList columns{"Number", "Description"};
    auto mine = tableOf(macros, columns, {{1, "SEVEN THOUS"}});
    auto other = tableOf(macros7040, columns, {});
    EXPECT_NE(mine->name(), other->name());
    receive(macros7040, *other, {RegisterFrame(QByteArray::fromHex("01001B00000000") + macroRecord({}, "FORTY", 0))});
    EXPECT_EQ(ReadRows(*other, columns), (Rows{{1, "FORTY"}}));
    EXPECT_EQ(ReadRows(*mine, columns), (Rows{{1, "SEVEN THOUS"}})) << "the 7000's macros untouched";
    EXPECT_EQ(macros7040.GetPrgName(), "Macro");
    EXPECT_EQ(macros7040.GetFileNumber(), 27);
}

TEST_F(Sam4sMacroTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    expectRefused(macros, {"Number", "Description", "FunctionKey07", "FunctionKey50"}, {
        {"a step of five digits", {1, "A", 10000, 0}, "FunctionKey07"},
        {"a negative step", {1, "A", 0, -1}, "FunctionKey50"},
    });
}
