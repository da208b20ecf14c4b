// The Sharp 600/700 combo meals worked by hand from their record in both modes, with and
// without the KP text, the allocation they need, and the values the record cannot hold.
#include "registers/sharp600/programming/combomeal.h"
#include "registers/sharp600/testing/sharp600filebed.h"

namespace combomealtest {

// Combo 5: condiment table 3 (compulsory), priority 2, KP outputs 3, 5 and 15, chit receipt;
// PLU1 12345 at 12.34 / 0.50, PLU9 12345678901234 at 9999.99; key entry 200, CVM 255, title
// "COMBO A", KP text "KITCHEN".
ColumnValues comboRow(bool kpText)
{
    ColumnValues row{{"ComboNumber", 5},        {"CondimentTblNumber", 3}, {"CondimentEntry", 1}, {"PriorityGroup", 2},
                     {"KpNumber1", 3},          {"KpNumber2", 5},          {"KpNumber3", 15},     {"ChitReceipt", true},
                     {"Modified", false},       {"PLU1", 12345.0},         {"PLU9", 12345678901234.0},
                     {"Price1", 12.34},         {"Price21", 0.5},          {"Price9", 9999.99},   {"Price29", 0.0},
                     {"KeyEntry", 200},         {"Description", "COMBO A"}, {"CVM", 255},
                     {"KPText", kpText ? "KITCHEN" : ""}};
    for (int n = 2; n <= 8; ++n)
        row << qMakePair(QStringLiteral("PLU%1").arg(n), QVariant(0.0)) << qMakePair(QStringLiteral("Price%1").arg(n), QVariant(0.0))
            << qMakePair(QStringLiteral("Price2%1").arg(n), QVariant(0.0));
    return row;
}

// The record as characters: every byte two hex digits, every decimal digit one.
const QByteArray kRecord = "05" "03" "01" "02" "35" "F1" "00"
                           "00000000012345" + QByteArray(7 * 14, '0') + "12345678901234"
                           "001234" "000050" + QByteArray(7 * 12, '0') + "999999" "000000"
                           "C8" "434F4D424F2041" + QByteArray(18, '0') + "FF";
const QByteArray kKpText = "4B49544348454E" + QByteArray(10, '0');

using Sharp600ComboMealTest = Sharp600FileBed;

const Sharp600FileBed::Allocation kComboAlloc{172, 17, 20, {{0, 142}, {36, 12}}};

} // namespace combomealtest

using namespace combomealtest;

TEST_F(Sharp600ComboMealTest, RecordsInBothModesWithAndWithoutTheKpText)
{
    ASSERT_EQ(kRecord.size(), 284);
    tEcrPrgSharp600ComboMealTable combo;
    combo.FieldSizes[0] = 284;
    ExpectGoldenRecords(combo, {{"no KP text", kRecord, comboRow(false)}});
    EXPECT_EQ(combo.GetRecordSize(), 284);
    EXPECT_EQ(combo.GetRecordsPerBlock(), 3);
    combo.FieldSizes[36] = 24;
    ExpectGoldenRecords(combo, {{"KP text", kRecord + kKpText, comboRow(true)}});

    // binary: the bytes the characters spell
    combo.TransferMode = 2;
    combo.FieldSizes[0] = 142;
    combo.FieldSizes[36] = 0;
    ExpectGoldenRecords(combo, {{"no KP text", QByteArray::fromHex(kRecord), comboRow(false)}});
    EXPECT_EQ(combo.GetRecordsPerBlock(), 10);
    combo.FieldSizes[36] = 12;
    ExpectGoldenRecords(combo, {{"KP text", QByteArray::fromHex(kRecord + kKpText), comboRow(true)}});
    EXPECT_EQ(combo.GetRecordsPerBlock(), 9);

    // the byte at 2: only bit 0 is read; bit 1 is not the entry's
    combo.FieldSizes[36] = 0;
    QByteArray odd = QByteArray::fromHex(kRecord);
    odd[2] = char(0x03);
    RecordRow row = combo.NewRow();
    int offset = 0;
    combo.DecodeRecord(row, odd, offset, 0);
    EXPECT_EQ(row.value("CondimentEntry"), 1);
}

TEST_F(Sharp600ComboMealTest, AllocationSizesThisLayoutCannotPlaceAreRefused)
{
    tEcrPrgSharp600ComboMealTable combo;
    const QStringList columns{"ComboNumber", "Description"};
    EXPECT_TRUE(sendError(combo, columns, {{1, "A"}}).contains("Save File Allocations from the register first"));
    const struct {
        const char* what;
        QMap<int, int> sizes;
        const char* message;
    } cases[] = {
        {"a KP text of 10", {{0, 142}, {36, 10}}, "field 36 holds 10 bytes"},
        {"141 bytes", {{0, 141}}, "records are 141 bytes, this program's 142"},
        {"a KP text but 150 bytes", {{0, 138}, {36, 12}}, "records are 150 bytes, this program's 154"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        allocate({{172, 17, 20, c.sizes}});
        EXPECT_TRUE(sendError(combo, columns, {{1, "A"}}).contains(QLatin1String(c.message)))
            << sendError(combo, columns, {{1, "A"}}).toStdString();
    }

    // all 80 sizes go into the header; three records a block
    allocate({kComboAlloc});
    Rows four;
    for (int n = 1; n <= 4; ++n)
        four << QVariantList{n, QStringLiteral("M%1").arg(n)};
    const QList<QByteArray> blocks = sent(combo, columns, four);
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks[0].left(26), "/HDR1/AC1100140000000101" "8E");
    EXPECT_EQ(blocks[0].mid(24 + 2 * 36, 2), "0C");
    EXPECT_EQ(blocks[1].left(8), "00000300");
    EXPECT_EQ(blocks[1].size(), 8 + 3 * 308);
    EXPECT_EQ(blocks[2].left(10), "0000010104");

    // received with the same header: the rows come back, a title in each
    receive(combo, registerAnswer(combo, blocks));
    EXPECT_EQ(rowsOf(combo, columns), four);
}

TEST_F(Sharp600ComboMealTest, ValuesTheRecordCannotHoldAreRefusedNamingRowAndField)
{
    allocate({kComboAlloc});
    tEcrPrgSharp600ComboMealTable combo;
    const struct {
        const char* column;
        QVariant bad;
        const char* message;
    } cases[] = {
        {"ComboNumber", 100, "ComboNumber 100 does not fit the register's 2 digits"},
        {"CondimentTblNumber", 100, "CondimentTblNumber 100 does not fit"},
        {"CondimentEntry", 2, "CondimentEntry 2 is not between 0 and 1"},
        {"KpNumber1", 16, "KpNumber1 16 is not between 0 and 15"},
        {"KpNumber3", -1, "KpNumber3 -1 is not between 0 and 15"},
        {"PLU4", 100000000000000.0, "PLU4 100000000000000 does not fit the register's 14 digits"},
        {"Price1", 10000.0, "Price1 10000 does not fit the register's 6 digits"},
        {"Price25", -0.01, "Price25 -0.01 does not fit"},
        {"KeyEntry", 256, "KeyEntry 256 does not fit the register's 2 hex digits"},
        {"CVM", -1, "CVM -1 does not fit"},
        {"Description", "SEVENTEEN LETTERS", "Description \"SEVENTEEN LETTERS\" is longer than the register's 16 characters"},
        {"KPText", "THIRTEEN CHAR", "KPText \"THIRTEEN CHAR\" is longer than the register's 12 characters"},
    };
    tEcrPrgSharp600ComboMealTable unsized;   // a screen's file: no sizes loaded, the KP text checked all the same
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // a post and an import ask the row this; the table itself refuses a text longer than its column
        const QString fault = unsized.CheckRow(RowOf(unsized.NewRow(), {{QLatin1String(c.column), c.bad}}));
        EXPECT_TRUE(fault.startsWith(QLatin1String(c.message))) << fault.toStdString();
        if (c.bad.typeId() == QMetaType::QString)
            continue;   // a table holds no longer text
        const bool number = c.column == QLatin1String("ComboNumber");
        const QStringList columns = number ? QStringList{"ComboNumber"} : QStringList{"ComboNumber", QLatin1String(c.column)};
        const Rows rows = number ? Rows{{1}, {100}} : Rows{{1, 0}, {2, c.bad}};
        const QString error = sendError(combo, columns, rows);
        EXPECT_TRUE(error.contains(QLatin1String("row 2: ") + QLatin1String(c.message))) << error.toStdString();
    }
}

TEST_F(Sharp600ComboMealTest, NewRowAndTheFilesAnswers)
{
    tEcrPrgSharp600ComboMealTable combo;
    tEcrPrgSharp700ComboMealTable combo700;
    EXPECT_EQ(combo.GetPrgName(), "Combo Meal Table");
    EXPECT_EQ(combo.GetFileNumber(), 172);
    EXPECT_EQ(combo.AllocFileNumber(), 172);
    EXPECT_EQ(combo.GetFileCodeText(), "4228");
    EXPECT_EQ(combo.GetCapabilities(), 55);
    EXPECT_TRUE(combo.DefaultsPerRecord());
    EXPECT_FALSE(combo.KeepSavedCopy());
    EXPECT_EQ(combo.GetRecordsPerBlock(), 0) << "no sizes: no record fits a block";
    EXPECT_NE(combo.GetTableName(), combo700.GetTableName());
    EXPECT_EQ(combo700.Model(), 3);
    QStringList columns;
    for (const platform::FieldDef& f : combo.GetFieldDefs())
        columns << f.name;
    EXPECT_EQ(columns.size(), 40);
    EXPECT_EQ(columns.first(), "ComboNumber");
    EXPECT_EQ(columns.last(), "KPText");
    combo.FieldSizes[36] = 24;   // the layout with the KP text has the same columns
    QStringList withKp;
    for (const platform::FieldDef& f : combo.GetFieldDefs())
        withKp << f.name;
    EXPECT_EQ(withKp, columns);

    auto table = tableOf(combo, {"ComboNumber"}, {});
    table->open();
    table->append();
    combo.InsertDefaults(*table);
    EXPECT_EQ(table->value("ComboNumber"), 0);
    EXPECT_EQ(table->value("Price29").toDouble(), 0.0);
    EXPECT_EQ(table->value("ChitReceipt"), false);
    EXPECT_EQ(table->value("KPText"), "");
    table->cancel();
    table->close();
}
