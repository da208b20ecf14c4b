// The Sharp 600/700 PLU menu worked by hand from its record in both modes: the entry marks,
// codes and name at their edges, what a mark reads as, the values the record cannot hold, the
// new menu's number and a block of four.
#include "registers/sharp600/programming/plumenu.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace plumenutest {

// Menu `number` named `text`, entries as given (entry -> {kind, code}), the others empty.
ColumnValues menuRow(int number, const QString& text, const QMap<int, QPair<int, double>>& entries)
{
    ColumnValues row{{"Number", number}, {"Text", text}};
    for (int n = 1; n <= tEcrPrgSharp600PLUMenu::kEntries; ++n) {
        const QPair<int, double> entry = entries.value(n, {0, 0.0});
        row << qMakePair(QStringLiteral("MenuType%1").arg(n), QVariant(entry.first))
            << qMakePair(QStringLiteral("PLU%1").arg(n), QVariant(entry.second));
    }
    return row;
}

QByteArray zeros(int n, char c = '0')
{
    return QByteArray(n, c);
}

using Sharp600PluMenuTest = Sharp600FileBed;

} // namespace plumenutest

using namespace plumenutest;

TEST_F(Sharp600PluMenuTest, MenusInBothModes)
{
    tEcrPrgSharp600PLUMenu menu;
    // Menu 12 "LUNCH": entry 1 PLU 1234, entry 2 menu 5, entry 15 the largest code.
    const ColumnValues lunch = menuRow(12, "LUNCH", {{1, {2, 1234.0}}, {2, {1, 5.0}}, {15, {2, 999999999999.0}}});
    menu.TransferMode = 2;
    ExpectGoldenRecords(menu, {
        {"menu 12", QByteArray::fromHex("12" "00000000001234" "FC000000000005") + zeros(12 * 7, '\0')
                        + QByteArray::fromHex("00999999999999") + QByteArray("LUNCH") + zeros(11, '\0'),
         lunch},
        {"menu 99, no entry, a full name", QByteArray::fromHex("99") + zeros(105, '\0') + "ABCDEFGHIJKLMNOP",
         menuRow(99, "ABCDEFGHIJKLMNOP", {})},
        // an empty entry's code is not written
        {"empty entry with a code", QByteArray::fromHex("01" "00000000000000") + zeros(14 * 7, '\0') + zeros(16, '\0'),
         menuRow(1, "", {{1, {0, 77.0}}}), GoldenWay::EncodeOnly},
    });
    EXPECT_EQ(menu.GetRecordSize(), 122);

    menu.TransferMode = 3;
    ExpectGoldenRecords(menu, {
        {"menu 12", "12" "00000000001234" "FC000000000005" + zeros(12 * 14) + "00999999999999" "4C554E4348" + zeros(22),
         lunch},
        // a mark of FC is a menu whatever the code; 00 with a code a PLU; 00 without one empty
        {"entry 3 of each kind",
         "07" + zeros(28) + "FC000000000005" + zeros(12 * 14) + zeros(32), menuRow(7, "", {{3, {1, 5.0}}})},
        {"entry 3 a PLU", "07" + zeros(28) + "00000000001234" + zeros(12 * 14) + zeros(32), menuRow(7, "", {{3, {2, 1234.0}}})},
        {"entry 3 empty", "07" + zeros(28) + "00000000000000" + zeros(12 * 14) + zeros(32), menuRow(7, "", {}),
         GoldenWay::DecodeOnly},
        {"menu 2 writes PLU 1234 with mark 00", "02" + zeros(14) + "00000000001234" + zeros(13 * 14) + zeros(32),
         menuRow(2, "", {{2, {2, 1234.0}}})},
    });
    EXPECT_EQ(menu.GetRecordSize(), 244);
}

TEST_F(Sharp600PluMenuTest, ValuesTheRecordCannotHoldAreRefusedByName)
{
    tEcrPrgSharp600PLUMenu menu;
    const struct {
        const char* name;
        ColumnValues row;
        const char* names;   // what the refusal names; nullptr: accepted
    } cases[] = {
        {"number 100", menuRow(100, "", {}), "Number"},
        {"a code of 13 digits", menuRow(1, "", {{4, {2, 1000000000000.0}}}), "PLU4"},
        {"a negative code", menuRow(1, "", {{4, {1, -1.0}}}), "PLU4"},
        {"kind 3", menuRow(1, "", {{9, {3, 1.0}}}), "MenuType9"},
        {"a 13-digit code in an empty entry is not written", menuRow(1, "", {{4, {0, 1000000000000.0}}}), nullptr},
        {"the edges", menuRow(99, "ABCDEFGHIJKLMNOP", {{15, {2, 999999999999.0}}}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fault = menu.CheckRow(RowOf(menu.NewRow(), c.row));
        if (c.names)
            EXPECT_TRUE(fault.contains(QLatin1String(c.names))) << fault.toStdString();
        else
            EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

// A new menu takes the number after the highest (also when numbers have gaps); four menus a
// block; both models' tables and the one entry-list name.
TEST_F(Sharp600PluMenuTest, NewMenusAndBlocks)
{
    tEcrPrgSharp600PLUMenu menu;
    auto table = tableOf(menu, {"Number", "Text"}, {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
    table->open();
    table->append();
    menu.InsertDefaults(*table);
    EXPECT_EQ(table->value("Number").toInt(), 5);
    EXPECT_EQ(table->value("Text").toString(), "Menu #5");
    EXPECT_EQ(table->value("MenuType15").toInt(), 0);
    table->cancel();
    table->close();

    allocate({{171, 12, 20, {{0, 122}}}});
    menu.TransferMode = 2;
    const Rows five{{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {9, "E"}};
    const QList<QByteArray> blocks = sent(menu, {"Number", "Text"}, five);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[1].left(4), QByteArray::fromHex("00000004"));
    EXPECT_EQ(blocks[1].size(), 4 + 4 * 122);
    EXPECT_EQ(blocks[2].mid(4, 1), QByteArray::fromHex("09"));

    EXPECT_EQ(menu.GetFileCodeText(), "4218");
    EXPECT_EQ(menu.GetGroupName(), "PLU");
    tEcrPrgSharp700PLUMenu menu700;
    EXPECT_TRUE(menu700.GetTableName().endsWith(".tEcrPrgSharp700PLUMenu.dat"));
    EXPECT_TRUE(menu700.GetDetailTableName().endsWith(".tEcrPrgSharp600PLUMenuItems.dat"));
}
