// The string report and super macro files against the register's bytes: the steps at their
// places through their two-digit names, the name at 72, the key codes at their edges, the
// factory rows, and what the records cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/sequencefiles.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4ssequencefilestest {

// A string report numbered 1: every step 0, the name blank, with `changes` over them.
ColumnValues stringReport(const ColumnValues& changes)
{
    ColumnValues values{{"Number", 1}, {"Description", " "}};
    // The step is padded to two digits, so step 3 gives Mode03, RptType03 and RptNum03; 24 steps
    // add 72 values.
    for (int step = 1; step <= 24; ++step)
        for (const char* column : {"Mode%1", "RptType%1", "RptNum%1"})
            values.append({QString::fromLatin1(column).arg(step, 2, 10, QLatin1Char('0')), 0});
    // A change replaces the value of a column already in the list, so its name has to match one
    // built above exactly, two digits included.
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// 72 step bytes with `steps` at their offsets, then the name.
QByteArray stringReportRecord(std::initializer_list<std::pair<int, const char*>> steps, const char* name)
{
    // Step n lies at 3 * (n - 1), so offset 69 is step 24. Each hex string must make three bytes:
    // another length would change the 72 and shift the name.
    QByteArray bytes(72, '\0');
    for (const auto& [offset, hex] : steps)
        bytes.replace(offset, 3, QByteArray::fromHex(hex));
    QByteArray text(name);
    return bytes + text + QByteArray(25 - text.size(), '\0');
}

class Sam4sSequenceFilesTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000StringReport stringReports;
    tEcrPrgSam4s7000SuperMacro superMacro;
};

}  // namespace sam4ssequencefilestest

using namespace sam4ssequencefilestest;

TEST_F(Sam4sSequenceFilesTest, AStringReportIsTwentyFourStepsAndAName)
{
    // The mode sits in bits 5 and 6: 1 is hex 20, 2 is 40 and 3 is 60. In the last case 9F has
    // both bits clear and reads as mode 0, while BF adds bit 5 and gives step 8, at offset 21,
    // mode 1; a send would write 00 and 20, so the case only decodes.
    ExpectGoldenRecords(stringReports, {
        {"step 1 X, step 3 Z at level 5 report 99, step 10 current mode, step 24 last, a name",
         stringReportRecord({{0, "000102"}, {6, "200599"}, {27, "400112"}, {69, "400350"}}, "DAILY CLOSE"),
         stringReport({{"Description", "DAILY CLOSE"}, {"RptType01", 1}, {"RptNum01", 2}, {"Mode03", 1},
                       {"RptType03", 5}, {"RptNum03", 99}, {"Mode10", 2}, {"RptType10", 1}, {"RptNum10", 12},
                       {"Mode24", 2}, {"RptType24", 3}, {"RptNum24", 50}})},
        {"mode 3 fills its two bits", stringReportRecord({{3, "600000"}}, " "), stringReport({{"Mode02", 3}})},
        {"a name of 30 characters goes cut to 25", stringReportRecord({}, "ABCDEFGHIJKLMNOPQRSTUVWXY"),
         stringReport({{"Description", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"}}), GoldenWay::EncodeOnly},
        {"bits 7 and 0 to 4 of a mode byte ignored", stringReportRecord({{0, "9F0000"}, {21, "BF0000"}}, "X"),
         stringReport({{"Description", "X"}, {"Mode08", 1}}), GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(stringReports.GetRecordSize(), 97);
    EXPECT_EQ(stringReports.GetRecordsPerBlock(), 4);
    EXPECT_EQ(stringReports.GetFileNumber(), 28);
    EXPECT_FALSE(stringReports.DefaultsPerRecord());
    // Number, Description and 24 * 3 step fields.
    EXPECT_EQ(stringReports.GetFieldDefs().size(), 74);
}

TEST_F(Sam4sSequenceFilesTest, TheFactoryStringReportsAreFourEmptyOnesInABlock)
{
    const QStringList columns{"Number", "Description", "Mode01", "RptNum24"};
    auto table = tableOf(stringReports, columns, {});
    table->open();
    stringReports.InsertDefaults(*table);
    // The second call finds rows and must add nothing, or eight would be read below.
    stringReports.InsertDefaults(*table);
    EXPECT_EQ(ReadRows(*table, columns),
              (Rows{{1, QVariant(), 0, 0}, {2, QVariant(), 0, 0}, {3, QVariant(), 0, 0}, {4, QVariant(), 0, 0}}));
    table->close();
    const QList<QByteArray> blocks = sent(stringReports, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The default rows have a null name, which goes out as one space followed by 24 zeros.
    const QByteArray empty = stringReportRecord({}, " ");
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01001C00000300") + empty + empty + empty + empty).toHex(' '));
}

TEST_F(Sam4sSequenceFilesTest, TheSuperMacroIsKeyCodesSixHundredFiftyABlock)
{
    ExpectGoldenRecords(superMacro, {
        {"a key code", QByteArray::fromHex("0031"), {{"Number", 1}, {"KeyCode", 31}}},
        {"the largest", QByteArray::fromHex("9999"), {{"Number", 1}, {"KeyCode", 9999}}},
    });
    EXPECT_EQ(superMacro.GetRecordSize(), 2);
    EXPECT_EQ(superMacro.GetRecordsPerBlock(), 650);
    EXPECT_EQ(superMacro.GetFileNumber(), 62);
    EXPECT_FALSE(superMacro.DefaultsPerRecord());

    auto table = tableOf(superMacro, {"Number", "KeyCode"}, {});
    table->open();
    superMacro.InsertDefaults(*table);
    superMacro.InsertDefaults(*table);
    table->close();
    const QList<QByteArray> factory = sent(superMacro, *table);
    ASSERT_EQ(factory.size(), 1);
    // Block 1, file 62 (hex 3E), records 0 to 9, then the ten codes in decimal digits, 31 as 00
    // 31.
    EXPECT_EQ(factory[0].toHex(' '), QByteArray::fromHex("01003E00000900" "0031003100310051002400010024002400240024")
                                         .toHex(' '));

    Rows rows;
    // One step more than a block holds, so the second block carries a single record.
    for (int n = 1; n <= 651; ++n)
        rows << QVariantList{n, n % 10000};
    table = tableOf(superMacro, {"Number", "KeyCode"}, rows);
    const QList<QByteArray> blocks = sent(superMacro, *table);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0].size(), 7 + 1300);
    // 8A 02 is 650 with the low byte first: record numbers run on across blocks, and here first
    // and last are the same record. Key code 651 goes as 06 51.
    EXPECT_EQ(blocks[1].toHex(' '), QByteArray::fromHex("02003E8A028A02" "0651").toHex(' '));
    QList<QByteArray> frames;
    for (const QByteArray& block : blocks)
        frames << RegisterFrame(block);
    // The bytes hold no Number, so the last row coming back as 651 shows that the save counts
    // places on into the second block.
    table = tableOf(superMacro, {"Number", "KeyCode"}, {});
    receive(superMacro, *table, frames);
    EXPECT_EQ(ReadRows(*table, {"Number", "KeyCode"}), rows);
}

TEST_F(Sam4sSequenceFilesTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // Each row lists its values in the order of the columns named first, and the string after it
    // is the field the refusal must name. A level or report number has one byte of two decimal
    // digits, so 99 is the limit.
    expectRefused(stringReports, {"Number", "Description", "Mode05", "RptType12", "RptNum24"}, {
        {"a mode of 4 (not its two low bits, 0)", {1, "A", 4, 0, 0}, "Mode05"},
        {"a level of 100", {1, "A", 0, 100, 0}, "RptType12"},
        {"a negative report number", {1, "A", 0, 0, -1}, "RptNum24"},
        {"a character beyond one byte", {1, QStringLiteral("\u20AC"), 0, 0, 0}, "Description"},
    });
    expectRefused(superMacro, {"Number", "KeyCode"}, {
        {"a key code of five digits", {1, 10000}, "KeyCode"},
        {"a negative key code", {1, -1}, "KeyCode"},
    });
}
