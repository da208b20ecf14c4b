// The printer driver file: a model's eleven functions against the register's 88 bytes, the
// names by place, the 21 default models in two blocks and back, and the sequences, counts
// and records the register cannot take refused.
#include "registers/sam4s7000/programming/printerdriver.h"

#include "registers/sam4s7000/programming/codec.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sprinterdrivertest {

// Every function's four values 0 (Number 1 and the first model's name), then `set`.
ColumnValues driver(const ColumnValues& set, int value = 0)
{
    // These two columns are not touched by `value`, which goes to the 44 function columns only.
    ColumnValues all{{"Number", 1}, {"Description", "SAMSUNG SRP-100"}};
    for (int n = 1; n <= 11; ++n)
        for (const char* column : {"Start", "Cancel", "NumStart", "NumCancel"})
            all << qMakePair(QLatin1String(column) + QString::number(n), QVariant(value));
    // Each entry of `set` replaces the value of the column with the same name. A name that matches
    // no column changes nothing, so a misspelt one would leave the default in place.
    for (const auto& [column, v] : set)
        for (auto& [name, old] : all)
            if (name == column)
                old = v;
    return all;
}

// The order matters to the tests that cut rows by position: function n starts at index 2 + 4 * (n
// - 1), with start, cancel and the two counts following.
QStringList driverColumns()
{
    QStringList columns{"Number", "Description"};
    for (int n = 1; n <= 11; ++n)
        columns << QStringLiteral("Start%1").arg(n) << QStringLiteral("Cancel%1").arg(n)
                << QStringLiteral("NumStart%1").arg(n) << QStringLiteral("NumCancel%1").arg(n);
    return columns;
}

class Sam4sPrinterDriverTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000PrinterDriver prg;
};

}  // namespace sam4sprinterdrivertest

using namespace sam4sprinterdrivertest;

TEST_F(Sam4sPrinterDriverTest, AModelIsElevenFunctionsOfEightBytes)
{
    // the Citizen 3541's codes; the name comes from the record's place (the first here)
    const QByteArray citizen = QByteArray::fromHex("180000 000000 01 00  0000000000000000  130000 000000 01 00 "
                                                   "0E000A 0F0000 01 01  0000000000000000  1B2D01 1B2D00 03 03 "
                                                   "0C0000 000000 01 00  1B5000 000000 03 00  1B5001 000000 03 00 "
                                                   "0000000000000000 0000000000000000");
    // Eleven groups of eight bytes; a digit lost in the hex text above would show here rather than
    // as a puzzling mismatch of fields.
    ASSERT_EQ(citizen.size(), 88);
    // In the second case function 1 takes the first 8 bytes, functions 2 to 10 the 72 zeros and
    // function 11 the last 8. Its counts of 0 beside a sequence, and of 255 beside an empty one,
    // show that the count does not alter the sequence's bytes.
    ExpectGoldenRecords(prg, {
        {"the Citizen 3541", citizen,
         driver({{"Start1", 0x180000}, {"NumStart1", 1}, {"Start3", 0x130000}, {"NumStart3", 1},
                 {"Start4", 0x0E000A}, {"Cancel4", 0x0F0000}, {"NumStart4", 1}, {"NumCancel4", 1},
                 {"Start6", 0x1B2D01}, {"Cancel6", 0x1B2D00}, {"NumStart6", 3}, {"NumCancel6", 3},
                 {"Start7", 0x0C0000}, {"NumStart7", 1}, {"Start8", 0x1B5000}, {"NumStart8", 3},
                 {"Start9", 0x1B5001}, {"NumStart9", 3}})},
        {"sequences whole whatever the count", QByteArray::fromHex("1B4000 000000 00 00") + QByteArray(72, '\0') +
                                                    QByteArray::fromHex("000000 1D2F00 FF 03"),
         driver({{"Start1", 0x1B4000}, {"Cancel11", 0x1D2F00}, {"NumStart11", 255}, {"NumCancel11", 3}})},
    });
    // A sequence holds up to 0xFFFFFF in its three bytes, but a count has one byte, so the loop
    // brings the counts down to 255.
    ColumnValues top = driver({}, 0xFFFFFF);
    for (auto& [name, v] : top)
        if (name.startsWith("NumStart") || name.startsWith("NumCancel"))
            v = 255;
    ExpectGoldenRecords(prg, {{"every field at its top", QByteArray(88, '\xFF'), top}});
    EXPECT_EQ(prg.GetFileNumber(), 43);
    EXPECT_EQ(prg.GetRecordSize(), 88);
    EXPECT_EQ(prg.GetRecordsPerBlock(), 14);
    // Number, Description and four columns for each of the eleven functions: 2 + 44.
    EXPECT_EQ(prg.NewRow().layout()->fields.size(), 46u);
}

TEST_F(Sam4sPrinterDriverTest, TheDefaultModelsGoInTwoBlocksAndComeBackNamed)
{
    auto table = tableOf(prg, {"Number"}, {});
    table->open();
    prg.InsertDefaults(*table);
    // The row count of 21 below would be 42 if this call added its models too.
    prg.InsertDefaults(*table);   // a table with rows gets no second set
    table->close();
    const Rows rows = ReadRows(*table, driverColumns());
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows[3].mid(0, 2), (QVariantList{4, "CITIZEN 3541"}));
    // Rows count from 0, so rows[3] is model 4. Expanded is function 4, whose columns begin 12
    // past the two leading ones.
    EXPECT_EQ(rows[3].mid(2 + 12, 4), (QVariantList{0x0E000A, 0x0F0000, 1, 1})) << "Expanded";
    // Function 11 begins at 2 + 4 * 10, which is why the offset is 40.
    EXPECT_EQ(rows[6].mid(2 + 40, 4), (QVariantList{0x1D2F00, 0, 2, 0})) << "the Epson T88-2's logo print";
    EXPECT_EQ(rows[14].mid(2, 4), (QVariantList{0x181B50, 0, 3, 0})) << "the Star SP-300's initialize";
    // The last generic model belongs to the family without codes, so its 44 function columns are
    // 0.
    EXPECT_EQ(rows[20], QVariantList{21} << "GENERIC #5" << QVariantList(44, 0));

    const QList<QByteArray> blocks = sent(prg, *table);
    ASSERT_EQ(blocks.size(), 2);
    // The seven header bytes are block number 1, file 2b (43), and the first and last record
    // index, 0 and 13, with the low byte first in each two-byte number.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), "01 00 2b 00 00 0d 00");
    EXPECT_EQ(blocks[0].size(), 7 + 14 * 88);
    // The second block carries on with record indexes 0e to 14, that is 14 to 20, which are the
    // remaining seven models.
    EXPECT_EQ(blocks[1].left(7).toHex(' '), "02 00 2b 0e 00 14 00");
    EXPECT_EQ(blocks[1].size(), 7 + 7 * 88);
    // Past the header and three records of 88 bytes, offset 24 is function 4 of the Citizen 3541.
    // Both sequences come before both counts.
    EXPECT_EQ(blocks[0].mid(7 + 3 * 88 + 24, 8).toHex(' '), "0e 00 0a 0f 00 00 01 01");

    // The table starts empty, so the names compared below can only come from the decoding of the
    // two blocks.
    auto saved = tableOf(prg, {"Number"}, {});
    receive(prg, *saved, {RegisterFrame(blocks[0]), RegisterFrame(blocks[1])});
    EXPECT_EQ(ReadRows(*saved, driverColumns()), rows) << "names and codes, though no name travels";

    // a 22nd record has no model: the save fails and the table stays as it was
    QByteArray more = blocks[1];
    more += QByteArray(88, '\0');
    // Byte 5 is the low byte of the last record index. Raising it from 20 to 21 keeps the header
    // in step with the added record, so that the record's place is what is refused.
    more[5] = 21;
    EXPECT_THROW(receive(prg, *saved, {RegisterFrame(blocks[0]), RegisterFrame(more)}), std::exception);
    // The first block was valid by itself, yet none of the save may reach the table once the
    // second fails.
    EXPECT_EQ(ReadRows(*saved, driverColumns()), rows);
}

TEST_F(Sam4sPrinterDriverTest, ASequenceOrCountTheRegisterCannotTakeIsRefused)
{
    // Each case puts one value just outside its range: 0x1000000 is one more than three bytes
    // hold, and 256 one more than a single byte.
    const struct {
        const char* name;
        ColumnValues values;
        const char* starts;
    } refused[] = {
        {"a start of four bytes", {{"Start1", 0x1000000}}, "Start1: "},
        {"a negative cancel", {{"Cancel11", -1}}, "Cancel11: "},
        {"a count of 256", {{"NumStart5", 256}}, "NumStart5: "},
        {"a negative count", {{"NumCancel3", -1}}, "NumCancel3: "},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string fault = prg.CheckRow(RowOf(prg.NewRow(), driver(c.values))).toStdString();
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the column's name.
        EXPECT_EQ(fault.rfind(c.starts, 0), 0u) << fault;
    }
    // The largest three-byte value passes, and an empty message means that the row is accepted.
    EXPECT_EQ(prg.CheckRow(RowOf(prg.NewRow(), driver({{"Start1", 0xFFFFFF}}))), "");
    EXPECT_EQ(prg.CheckRow(RowOf(prg.NewRow(), driver({{"Start1", 0x1B4000}, {"NumStart1", 0}}))), "")
        << "a count of 0 beside a sequence is sent as it stands";
}
