// The cash drawer, detail printer routing and ingredient files against the register's bytes:
// the factory rows, every field at its place and edges, ingredients numbered by place across
// blocks, and what the records cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/drawerfiles.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sdrawerfilestest {

// googletest builds this fixture anew for each test, so the three file objects start fresh and no
// test can lean on what another did.
class Sam4sDrawerFilesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000CashDrawer drawer;
    tEcrPrgSam4s7000DetailPrinter routing;
    tEcrPrgSam4s7000Ingredient ingredients;
};

// `hex` and zeros up to the drawer's 37 bytes.
QByteArray drawerRecord(const char* hex)
{
    // fromHex skips the blanks, which merely group the bytes: "74 09999999 0030" is one switch
    // byte, four of limit and two of alarm, 7 bytes, so 30 zeros follow.
    const QByteArray bytes = QByteArray::fromHex(hex);
    return bytes + QByteArray(37 - bytes.size(), '\0');
}

}  // namespace sam4sdrawerfilestest

using namespace sam4sdrawerfilestest;

TEST_F(Sam4sDrawerFilesTest, TheDrawerRecordHoldsItsSwitchesLimitAndAlarm)
{
    // The switches are bits 6, 5, 4 and 2 of byte 0, so 74 sets the four and 20 sets bit 5, XRpt,
    // alone. The limit is eight BCD digits of cents: 09999999 is 99999.99. The row with 8B is
    // decoded only, as encoding its clear switches could not give the stray bits back.
    ExpectGoldenRecords(drawer, {
        {"the largest limit, an alarm of 30", drawerRecord("74 09999999 0030"),
         {{"Number", 1}, {"DrawerOpen", true}, {"XRpt", true}, {"ZRpt", true}, {"Alarm", true},
          {"CashLimit", 99999.99}, {"AlarmTime", 30}}},
        {"an X report alone, a limit of a cent, the longest alarm", drawerRecord("20 00000001 0999"),
         {{"Number", 1}, {"DrawerOpen", false}, {"XRpt", true}, {"ZRpt", false}, {"Alarm", false},
          {"CashLimit", 0.01}, {"AlarmTime", 999}}},
        {"bits 7, 3, 1 and 0 carry nothing", drawerRecord("8B 00000000 0000"),
         {{"Number", 1}, {"DrawerOpen", false}, {"XRpt", false}, {"ZRpt", false}, {"Alarm", false},
          {"CashLimit", 0}, {"AlarmTime", 0}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(drawer.GetFileNumber(), 5);
    EXPECT_EQ(drawer.GetRecordSize(), 37);
    EXPECT_EQ(drawer.GetRecordsPerBlock(), 1);
    EXPECT_FALSE(drawer.DefaultsPerRecord());

    auto table = tableOf(drawer, {"Number"}, {});
    table->open();
    // The second call must find the first one's row and add nothing, or the read below would give
    // two rows.
    drawer.InsertDefaults(*table);
    drawer.InsertDefaults(*table);
    EXPECT_EQ(ReadRows(*table, {"Number", "DrawerOpen", "XRpt", "CashLimit", "AlarmTime"}),
              (Rows{{1, true, false, 0, 30}}));
    table->close();
    const QList<QByteArray> blocks = sent(drawer, *table);
    ASSERT_EQ(blocks.size(), 1);
    // A sent block opens with seven bytes: the block number (two, low byte first), the file
    // number, then the first and last record counted from 0 (two each). One record makes both 0;
    // the 40 is DrawerOpen.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01000500000000") + drawerRecord("40 00000000 0030")).toHex(' '));
}

TEST_F(Sam4sDrawerFilesTest, TheDetailRoutingIsFivePrintersARegister)
{
    // A printer is one byte of two BCD digits, so 40 hex reads as 40 and not as 64.
    ExpectGoldenRecords(routing, {
        {"printer 3 is printer 40", QByteArray::fromHex("0100400009"),
         {{"Number", 1}, {"Printer1", 1}, {"Printer2", 0}, {"Printer3", 40}, {"Printer4", 0}, {"Printer5", 9}}},
    });
    EXPECT_EQ(routing.GetFileNumber(), 49);
    EXPECT_EQ(routing.GetPrgName(), "Detail Printer Routing");
    EXPECT_EQ(routing.ClassName(), "tEcrPrgSam4s7000DetailPrinter");
    EXPECT_EQ(routing.GetRecordSize(), 5);
    EXPECT_EQ(routing.GetRecordsPerBlock(), 32);

    auto table = tableOf(routing, {"Number"}, {});
    table->open();
    routing.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 32);
    table->close();
    const QList<QByteArray> blocks = sent(routing, *table);
    ASSERT_EQ(blocks.size(), 1);
    // File 49 is 31 hex, and 1F is record 31 counted from 0, the last of 32.
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01003100001F00") + QByteArray(32 * 5, '\0')).toHex(' '));
}

TEST_F(Sam4sDrawerFilesTest, AnIngredientIsANameAndACostInThousandths)
{
    // Twelve bytes of name, then six BCD digits of thousandths: 002500 is 2.5.
    ExpectGoldenRecords(ingredients, {
        {"a cost of 2.5", QByteArray::fromHex("464C4F5552000000000000 00 002500"),
         {{"Number", 1}, {"Description", "FLOUR"}, {"Cost", 2.5}}},
        {"the largest cost, a name of 12", QByteArray::fromHex("434845444441522043484545 999999"),
         {{"Number", 1}, {"Description", "CHEDDAR CHEE"}, {"Cost", 999.999}}},
        {"a cost of a thousandth, the name blank", QByteArray::fromHex("20000000000000000000000000 0001"),
         {{"Number", 1}, {"Description", " "}, {"Cost", 0.001}}},
    });
    EXPECT_EQ(ingredients.GetFileNumber(), 61);
    EXPECT_EQ(ingredients.GetRecordSize(), 15);
    EXPECT_EQ(ingredients.GetRecordsPerBlock(), 86);
    EXPECT_EQ(ingredients.GetIndexDefs().size(), 2);

    auto table = tableOf(ingredients, {"Number"}, {});
    table->open();
    ingredients.InsertDefaults(*table);
    ingredients.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 25);
    table->close();

    Rows rows;
    // Ninety rows overflow one block of 86 by four. Eighths have at most three decimals and are
    // exact in binary, so the costs survive the trip through thousandths and still compare equal.
    for (int n = 1; n <= 90; ++n)
        rows << QVariantList{n, QStringLiteral("ITEM%1").arg(n), n / 8.0};
    table = tableOf(ingredients, {"Number", "Description", "Cost"}, rows);
    const QList<QByteArray> blocks = sent(ingredients, *table);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].left(7).toHex(' '), QByteArray::fromHex("01003D00005500").toHex(' '));
    // 56 hex is 86 and 59 is 89: the second block counts on from the first, which ended at 55, or
    // 85.
    EXPECT_EQ(blocks[1].left(7).toHex(' '), QByteArray::fromHex("02003D56005900").toHex(' '));
    QList<QByteArray> frames;
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    // An empty table again, so the numbers read back can only come from the records' places.
    table = tableOf(ingredients, {"Number", "Description", "Cost"}, {});
    receive(ingredients, *table, frames);
    EXPECT_EQ(ReadRows(*table, {"Number", "Description", "Cost"}), rows) << "numbered 1 to 86, then 87 on";
}

TEST_F(Sam4sDrawerFilesTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // 1000000.00 is 100000000 cents, one digit more than four BCD bytes hold.
    expectRefused(drawer, {"Number", "CashLimit", "AlarmTime"}, {
        {"a limit of nine digits", {1, 1000000.00, 30}, "CashLimit"},
        {"a negative limit", {1, -1, 30}, "CashLimit"},
        {"an alarm of five digits", {1, 0, 10000}, "AlarmTime"},
    });
    expectRefused(routing, {"Number", "Printer1", "Printer5"}, {
        {"a printer of 100", {1, 100, 0}, "Printer1"},
        {"a negative printer", {1, 0, -1}, "Printer5"},
    });
    // 1000.0 is 1000000 thousandths, seven digits where the record has six.
    expectRefused(ingredients, {"Number", "Description", "Cost"}, {
        {"a cost of 1000", {1, "A", 1000.0}, "Cost"},
        {"a negative cost", {1, "A", -0.5}, "Cost"},
        {"a character beyond one byte", {1, QStringLiteral("\u20AC"), 1.0}, "Description"},
    });
}
