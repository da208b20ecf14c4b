// The preset options file against the register's records in both layouts: the default row
// with the user's access codes, bits that share a byte, the second ROM's digit switches,
// values no record can hold, no send without the codes, and every class's round trip.
#include "registers/sharp410/programming/presetoptions.h"

#include "engine/testing/ecrtestbed.h"
#include "engine/testing/recordgolden.h"
#include "registers/sharp410/testing/sharp410blocks.h"

namespace presetoptionstest {

// Three different codes, so that two of them changing places in the record would show.
const ColumnValues kCodes{{"PGM1SecretCode", 1234}, {"Area1SecretCode", 5678}, {"Area2SecretCode", 9012}};

// The default record with the codes above: slips of 99 lines, one validation print, power
// saving after 30 minutes.
const QByteArray kPreset1A = QByteArray(28, '0') + "9901" + "00" + "0000" + "00" + "00" + "123456789012" + "00" + "0030" + "00" + "00";
// Characters 18 to 23 become "010001": the digits at 19 and 23 are "1", which is off for both
// switches. The added "00" brings the record from 64 to 66 characters.
const QByteArray kPreset2A = QByteArray(kPreset1A).replace(18, 6, "010001") + "00";

class PresetOptionsTest : public EcrTestBed {
protected:
    // The table is returned open and belongs to the caller.
    std::unique_ptr<platform::Table> emptyTable(tEcrPrg& prg)
    {
        auto table = FilePrgTable(prg, dataFolder(), {}, {});
        table->open();
        return table;
    }

    // The default row with `values`.
    RecordRow row(tEcrPrg& prg, const ColumnValues& values = {})
    {
        auto table = emptyTable(prg);
        // Asked for twice on purpose: the second call finds a row and must add none.
        prg.InsertDefaults(*table);
        prg.InsertDefaults(*table);
        EXPECT_EQ(table->recordCount(), 1) << "one default row";
        table->first();
        // The codes are laid over the defaults first and the caller's values last, so a test can
        // replace a code too.
        return RowOf(RowOf(prg.ReadRow(*table), kCodes), values);
    }

    QString workPath() const { return dataFolder() + "/work.blk"; }

    tEcrPrgSharp410PresetOptions preset;
    tEcrPrgSharp410PresetOptions2A preset2A;
};

} // namespace presetoptionstest

using namespace presetoptionstest;

TEST_F(PresetOptionsTest, RecordsOfBothLayouts)
{
    // Expected records differ from the default where the option lies. PrintNumOfPurch is bit 4 at
    // character 2, giving "10"; JournalSelect adds bit 2, giving "14". In the RA entry case, ten
    // characters from 14 change at once: "10" for the entry, then zeros through both switch digits
    // at 19 and 23, which turns them on.
    const struct {
        const char* what;
        tEcrPrg& prg;
        ColumnValues values;
        QByteArray record;
    } cases[] = {
        {"defaults", preset, {}, kPreset1A},
        {"defaults, second ROM: learning and price change off", preset2A, {}, kPreset2A},
        {"hourly report of 60-minute slots", preset, {{"HourlyReportType", 1}}, Changed(kPreset1A, 38, "01")},
        {"number of purchases", preset, {{"PrintNumOfPurch", true}}, Changed(kPreset1A, 2, "10")},
        {"and journal select", preset, {{"PrintNumOfPurch", true}, {"JournalSelect", true}}, Changed(kPreset1A, 2, "14")},
        {"no price shift on the receipt", preset, {{"PriceShiftOnRcpt", false}}, Changed(kPreset1A, 24, "10")},
        {"second ROM: and EAN-8 as PLU", preset2A, {{"PriceShiftOnRcpt", false}, {"EAN8AsPLU", true}},
         Changed(kPreset2A, 24, "14")},
        {"second ROM: learning and price change on, RA entry", preset2A,
         {{"LearningFunction", true}, {"PriceChgFunction", true}, {"RAEntry", true}}, Changed(kPreset2A, 14, "1000000000")},
        {"power saving off, till timer 255", preset, {{"PowerSavingMode", 1}, {"TillTimer", 255}},
         Changed(Changed(kPreset1A, 60, "80"), 34, "0255")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordRow expected = row(c.prg, c.values);
        // One row serves both directions: encoding must give exactly these characters, and
        // decoding them must give back the row.
        EXPECT_EQ(EncodedRecord(c.prg, expected, int(c.record.size())), c.record);
        EXPECT_TRUE(DecodedRecord(c.prg, c.record) == expected) << DecodedRecord(c.prg, c.record).toString().toStdString();
    }
    // a register's digit other than 1 switches the function on
    EXPECT_EQ(DecodedRecord(preset2A, Changed(kPreset2A, 19, "5")).value("LearningFunction"), true);
    EXPECT_EQ(preset.GetRecordsPerBlock(), 15);
    // 35 shared flags, 13 numbers and the second ROM's 5 options; the zero fills are not columns.
    EXPECT_EQ(preset2A.GetFieldDefs().size(), 53);
}

TEST_F(PresetOptionsTest, ValuesTheRecordCannotHoldAndEmptyCodesAreNeverSent)
{
    // Each value breaks the limit of its own field: five digits in four, 2 in a single bit, three
    // digits in two, and a negative number where digits alone are written.
    const struct {
        const char* column;
        int value;
        const char* message;
    } bad[] = {
        {"TillTimer", 12345, "TillTimer 12345 does not fit the register's 4 digits"},
        {"PowerSavingMode", 2, "PowerSavingMode 2 is not between 0 and 1"},
        {"HourlyReportStartTime", 100, "HourlyReportStartTime 100 does not fit the register's 2 digits"},
        {"SlipMaxLine", -1, "SlipMaxLine -1 does not fit the register's 2 digits"},
    };
    // row() has filled in the codes, so the message can only concern the column under test.
    for (const auto& b : bad)
        EXPECT_EQ(preset.CheckRow(row(preset, {{b.column, b.value}})), b.message);

    // Filled by InsertDefaults directly and not through row(), so the three codes are still empty.
    auto table = emptyTable(preset2A);
    preset2A.InsertDefaults(*table);
    try {
        SentBlocks(preset2A, *table, workPath());
        // Reached when no exception came, which would otherwise let the test pass unnoticed.
        ADD_FAILURE() << "the send passed";
    } catch (const sharp::SharpRangeError& e) {
        // The first code in the list is the one named, and rows are counted from 1. The second
        // ROM's class gets this check by inheritance.
        EXPECT_STREQ(e.what(), "Preset Options, row 1: PGM1SecretCode is empty: type the register's code or save the file "
                               "from the register first");
    }
}

TEST_F(PresetOptionsTest, EveryClassSendsAndSavesItsRowUnchanged)
{
    tEcrPrgSharp420PresetOptions preset420;
    tEcrPrgSharp420PresetOptions2A preset420SecondRom;
    for (tEcrPrg* prg : std::initializer_list<tEcrPrg*>{&preset, &preset2A, &preset420, &preset420SecondRom}) {
        SCOPED_TRACE(prg->ClassName().toStdString());
        const bool secondRom = prg->GetRecordSize() == 66;
        // These values differ from the defaults, so a field that was dropped would come back
        // changed. Code 0 has to be sent as a real code and return as 0, not as empty.
        ColumnValues values{{"HourlyReportType", 1}, {"ZeroSkipPLU", false}, {"TillTimer", 120}, {"PGM1SecretCode", 0}};
        if (secondRom)
            values << QPair<QString, QVariant>{"LearningFunction", true};
        const RecordRow expected = row(*prg, values);
        // row() used this class's table for the defaults, so it is emptied again before the
        // expected row is stored.
        auto table = emptyTable(*prg);
        table->append();
        StoreRow(*table, expected);
        table->post();
        const QList<QByteArray> blocks = SentBlocks(*prg, *table, workPath());
        ASSERT_EQ(blocks.size(), 2);
        EXPECT_EQ(blocks[1].left(10), secondRom ? "0000002101" : "0000002001");
        // The sent blocks are played back as the register's answer into the table they came from.
        // A count of one afterwards shows that saving replaces the row and does not add a second.
        SaveFromRegister(*prg, *table, blocks, workPath());
        table->open();
        ASSERT_EQ(table->recordCount(), 1);
        table->first();
        // The whole row is compared, so columns left at their defaults have to survive the trip as
        // well.
        EXPECT_TRUE(prg->ReadRow(*table) == expected) << prg->ReadRow(*table).toString().toStdString();
    }
}
