// The timed activation files against the register's bytes: the hour and minute bytes with
// the 99 of a disabled entry, the weekday bits, the repeat interval, IRC flag and register
// number, the factory entries, a time byte that is no time failing the save, and what the
// records cannot hold refused naming row and field.
#include "registers/sam4s7000/programming/timedactivation.h"

#include "engine/ecrerrors.h"
#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4stimedactivationtest {

// An entry numbered 1 of `prg`: enabled at 00:00, no day, numbers 0, with `changes` over it.
ColumnValues entry(const tEcrPrg& prg, const ColumnValues& changes)
{
    // Number is added by hand because it is a PC-only column, outside the record fields collected
    // below.
    ColumnValues values{{"Number", 1}};
    for (const FieldSpec& f : prg.Spec()->layout.fields)
        if (f.inRecord())
            values.append({f.name(), f.type == FieldType::Boolean ? QVariant(false)
                                     : f.type == FieldType::Time  ? QVariant(QTime(0, 0))
                                                                  : QVariant(0)});
    // Enable goes first so that an Enable in `changes` is applied later and wins. Values are
    // replaced in place, not appended, so a column named in `changes` must already be in the list.
    for (const auto& [column, value] : ColumnValues{{"Enable", true}} + changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// In the day byte these are bits 5, 4, 2, 1 and 0: 32 + 16 + 4 + 2 + 1 = 55, or 0x37.
const ColumnValues kWeekdays{{"Mon", true}, {"Tue", true}, {"Wed", true}, {"Thur", true}, {"Fri", true}};
// Sunday adds bit 6 to make 0x77, and Saturday is 0x40 in the byte after it.
const ColumnValues kEveryDay{{"Sun", true}, {"Mon", true}, {"Tue", true}, {"Wed", true},
                             {"Thur", true}, {"Fri", true}, {"Sat", true}};

// GoogleTest builds a new fixture for each test, so the four file objects are not shared between
// tests.
class Sam4sTimedActivationTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000TAKeyboardLevel keyboardLevel;
    tEcrPrgSam4s7000TAPriceLevel priceLevel;
    tEcrPrgSam4s7000TAMacro macro;
    tEcrPrgSam4s7000TAStringReport stringReport;
};

}  // namespace sam4stimedactivationtest

using namespace sam4stimedactivationtest;

TEST_F(Sam4sTimedActivationTest, TheTimeIsAnHourAndAMinuteByteOr99)
{
    // The form a disabled entry has after reading. Any other time in a disabled row is lost on the
    // way out, since both bytes become 99.
    const ColumnValues disabled{{"Time", QTime(0, 0)}, {"Enable", false}};
    // The one-way cases are those that cannot come back the same: 12:34 disabled is sent as 99 99
    // and would read as 00:00, and 99 00 would be sent as 99 99. In 12 00 88 08 the set bits are 7
    // and 3 of the first day byte and 3 of the second; no day uses them, so the row has no day.
    ExpectGoldenRecords(keyboardLevel, {
        {"06:30 Monday to Friday", QByteArray::fromHex("06303700"),
         entry(keyboardLevel, ColumnValues{{"Time", QTime(6, 30)}} + kWeekdays)},
        {"disabled on every day", QByteArray::fromHex("99997740"), entry(keyboardLevel, disabled + kEveryDay)},
        {"a disabled entry goes out as 99 whatever its time", QByteArray::fromHex("99990000"),
         entry(keyboardLevel, {{"Time", QTime(12, 34)}, {"Enable", false}}), GoldenWay::EncodeOnly},
        {"an hour of 99 disables whatever the minute byte holds", QByteArray::fromHex("99000000"),
         entry(keyboardLevel, disabled), GoldenWay::DecodeOnly},
        {"even a minute byte that is no number", QByteArray::fromHex("99FF0000"), entry(keyboardLevel, disabled),
         GoldenWay::DecodeOnly},
        {"00:00 is enabled", QByteArray::fromHex("00000000"), entry(keyboardLevel, {})},
        {"23:59 on Saturday", QByteArray::fromHex("23590040"),
         entry(keyboardLevel, {{"Time", QTime(23, 59)}, {"Sat", true}})},
        {"Sunday, bits 7 and 3 and the rest of Saturday's byte ignored", QByteArray::fromHex("12008808"),
         entry(keyboardLevel, {{"Time", QTime(12, 0)}}), GoldenWay::DecodeOnly},
    });
    // One record is enough here, as this file shares its field table with the keyboard level.
    ExpectGoldenRecords(priceLevel, {
        {"the same entry as the keyboard level's", QByteArray::fromHex("06303700"),
         entry(priceLevel, ColumnValues{{"Time", QTime(6, 30)}} + kWeekdays)},
    });
    // 13 45 is the time, 99 99 the repeat, and 40 in byte 4 is Sunday; the same 40 in byte 5 is
    // Saturday.
    ExpectGoldenRecords(macro, {
        {"13:45 on Sunday every 9999", QByteArray::fromHex("134599994000"),
         entry(macro, {{"Time", QTime(13, 45)}, {"RepeatEvery", 9999}, {"Sun", true}})},
        {"disabled on Saturday", QByteArray::fromHex("999900000040"), entry(macro, disabled + ColumnValues{{"Sat", true}})},
    });
    // The leading 40 is IRC, bit 6 of byte 0, with the time behind it in bytes 1 and 2. The
    // closing 99 is an ordinary register number: only in the hour byte does 99 disable an entry.
    ExpectGoldenRecords(stringReport, {
        {"IRC at 08:00 every 60 on Saturday, register 99", QByteArray::fromHex("4008000060004099"),
         entry(stringReport, {{"IRC", true}, {"Time", QTime(8, 0)}, {"RepeatEvery", 60}, {"Sat", true},
                              {"Register", 99}})},
        {"disabled every day", QByteArray::fromHex("0099990000774000"), entry(stringReport, disabled + kEveryDay)},
    });
    // The column counts include the PC-only Number: with Time, seven days and Enable that makes
    // 10. RepeatEvery brings the macro to 11, and IRC and Register bring the string report to 13.
    const struct {
        tEcrPrg* prg;
        int file, size, perBlock, columns;
    } files[] = {{&keyboardLevel, 37, 4, 20, 10}, {&priceLevel, 38, 4, 20, 10}, {&macro, 39, 6, 40, 11},
                 {&stringReport, 40, 8, 4, 13}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.prg->ClassName().toStdString());
        EXPECT_EQ(f.prg->GetFileNumber(), f.file);
        EXPECT_EQ(f.prg->GetRecordSize(), f.size);
        EXPECT_EQ(f.prg->GetRecordsPerBlock(), f.perBlock);
        EXPECT_EQ(f.prg->GetCapabilities(), 55);
        EXPECT_FALSE(f.prg->DefaultsPerRecord());
        EXPECT_EQ(f.prg->GetFieldDefs().size(), f.columns);
    }
}

TEST_F(Sam4sTimedActivationTest, ATimeByteThatIsNoTimeFailsTheSave)
{
    // Both sides of the rule are covered: bytes with a hexadecimal digit, and proper decimal
    // digits outside the day. Hour 98 is the last value before the 99 that disables.
    const struct {
        const char* name;
        const char* bytes;
        const char* reason;
    } cases[] = {
        {"an hour byte of 9A", "9A000000", "9A is not two decimal digits"},
        {"a minute byte of F0", "12F00000", "F0 is not two decimal digits"},
        {"hour 24", "24000000", "24:00 is no time of day"},
        {"hour 98", "98000000", "98:00 is no time of day"},
        {"minute 60", "12600000", "12:60 is no time of day"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row starts at 01:00, a time none of the cases contains, so a partial save would
        // show.
        auto table = tableOf(keyboardLevel, {"Number", "Time"}, {{1, QTime(1, 0)}});
        // Block 1 in LE16, file number 0x25 (37), then first and last index 0, which is one
        // record; the four bytes of the case follow.
        const QByteArray block = QByteArray::fromHex("01002500000000") + QByteArray::fromHex(c.bytes);
        try {
            receive(keyboardLevel, *table, {RegisterFrame(block)});
            ADD_FAILURE() << "saved";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("record 1: Time: %1").arg(c.reason)))
                << e.what();
        }
        // Outside the try, so the table is checked whether or not the save threw.
        EXPECT_EQ(ReadRows(*table, {"Number", "Time"}), (Rows{{1, QTime(1, 0)}})) << "the table as it was";
    }
}

TEST_F(Sam4sTimedActivationTest, TheFactoryEntriesAreDisabledOnEveryDay)
{
    // Expected bytes of one default entry: 99 99 for disabled, 77 40 for all seven days, and zeros
    // for the repeat, IRC and register.
    const struct {
        tEcrPrg* prg;
        int rows;
        QByteArray record;
    } files[] = {{&keyboardLevel, 5, QByteArray::fromHex("99997740")},
                 {&priceLevel, 20, QByteArray::fromHex("99997740")},
                 {&macro, 40, QByteArray::fromHex("999900007740")},
                 {&stringReport, 4, QByteArray::fromHex("0099990000774000")}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.prg->ClassName().toStdString());
        auto table = tableOf(*f.prg, {"Number", "Time", "Enable", "Sat"}, {});
        table->open();
        // Called twice on purpose: the second call finds rows and must add none, or the count
        // below would double.
        f.prg->InsertDefaults(*table);
        f.prg->InsertDefaults(*table);
        const Rows rows = ReadRows(*table, {"Number", "Time", "Enable", "Sat"});
        // An ASSERT, because rows.last() needs a list that is not empty.
        ASSERT_EQ(rows.size(), f.rows);
        EXPECT_EQ(rows.last(), (QVariantList{f.rows, QTime(0, 0), false, true}));
        table->close();
        const QList<QByteArray> blocks = sent(*f.prg, *table);
        // Each file's default rows fit one block, the fullest being 20 of 20, 40 of 40 and 4 of 4,
        // so looking at blocks[0] covers them all.
        ASSERT_EQ(blocks.size(), 1);
        // Skips the 7-byte header. The entries differ only in Number, which is not sent, so the
        // records are one pattern repeated.
        EXPECT_EQ(blocks[0].mid(7).toHex(' '), f.record.repeated(f.rows).toHex(' '));
    }
}

TEST_F(Sam4sTimedActivationTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // Two bytes of two digits each hold 0 to 9999, which makes 10000 the first value too large;
    // there is no place for a sign.
    expectRefused(macro, {"Number", "RepeatEvery"}, {
        {"a repeat of five digits", {1, 10000}, "RepeatEvery"},
        {"a negative repeat", {1, -1}, "RepeatEvery"},
    });
    // Register has a single byte, so its range ends at 99.
    expectRefused(stringReport, {"Number", "RepeatEvery", "Register"}, {
        {"register 100", {1, 0, 100}, "Register"},
        {"a negative register", {1, 0, -1}, "Register"},
    });
}
