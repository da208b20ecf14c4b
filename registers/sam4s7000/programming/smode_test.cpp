// The S Mode Option against the register's bytes (the factory record, every field at its
// place and edges, what the record cannot hold refused naming row and field), and a save
// bringing the machine's satellites and the terminal connection table in line with the
// register range it brought.
#include "registers/sam4s7000/programming/smode.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4ssmodetest {

// Follows the field table, with each Check beside its BackupChk. smodeRow relies on Number being
// first.
const QStringList kSModeColumns{"Number",     "DecPosition", "SendPLU",    "Error",      "StoreNum",   "FirstREG",
                           "LastREG",    "Retries",     "RegTime",    "Check1",     "BackupChk1", "Check2",
                           "BackupChk2", "Check3",      "BackupChk3", "Check4",     "BackupChk4", "ZPassword1",
                           "ZPassword2", "ZPassword3",  "ZPassword4", "ZPassword5", "XPassword",  "SysPassword",
                           "GlobalOrder"};

// A saved S Mode row: every number 0, every flag off, with `changes` over them.
ColumnValues smodeRow(const ColumnValues& changes)
{
    ColumnValues values;
    // The two flags start as booleans and all other columns as the integer 0, the types the
    // decoded row is compared with.
    for (const QString& column : kSModeColumns)
        values.append({column, column == "SendPLU" || column == "Error" ? QVariant(false) : QVariant(0)});
    values[0].second = 1;
    // A change must name a column of kSModeColumns, as the iterator found is used without a test
    // for end().
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

// `hex` and zeros up to the record's 60 bytes.
QByteArray record(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return bytes + QByteArray(60 - bytes.size(), '\0');
}

class Sam4sSModeTest : public Sam4sFileBed {
protected:
    // A save of the register's record holding `first` and `last` into the machine's table.
    void saveRange(int first, int last)
    {
        // A new object for each save, so the notes copied below come from this save alone and no
        // range is left over from an earlier one.
        tEcrPrgSam4s7000SModeOption prg;
        // Seven header bytes, with 0F for file number 15, then the 60-byte record with the default
        // first four bytes. The range is patched in below.
        QByteArray block = QByteArray::fromHex("01000F00000000") + record("54000001");
        // Bytes 4 and 5 of the record are BCD, the tens in the high four bits: 40 becomes 0x40.
        // This works for 0 to 99.
        block[7 + 4] = char((first / 10) << 4 | first % 10);
        block[7 + 5] = char((last / 10) << 4 | last % 10);
        auto table = tMachineContext::Of("REG1").OpenPrgTable(prg);
        table->close();
        receive(prg, *table, {RegisterFrame(block)});
        notes = prg.ReceiveNotes;
        stored = ReadRows(*table, {"FirstREG", "LastREG"});
    }

    int satellites()
    {
        // Opens the Machine table anew, so the count is what was stored on disk and not a value
        // held by the object under test.
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        EXPECT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        return machines.value("NumberSatellites").toInt();
    }

    // "n:<number>" for each active terminal, "-" for each inactive, up to terminal `upTo`.
    QStringList terminals(int upTo = 32)
    {
        tEcrPrgSam4s7000TermConnectTbl prg;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(prg);
        QStringList out;
        // A table without a row gives an empty list, which differs from a row whose terminals are
        // all off.
        if (!table->first())
            return out;
        for (int t = 1; t <= upTo; ++t)
            out << (table->value(prg.ActiveColumn(t)).toBool() ? table->value(prg.NumberColumn(t)).toString()
                                                              : QStringLiteral("-"));
        return out;
    }

    void setTerminals(int active, int from)
    {
        tEcrPrgSam4s7000TermConnectTbl prg;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(prg);
        // Adds a row without looking for one, so call it once, before the first save; the save
        // then finds this row and edits it.
        table->append();
        for (int t = 1; t <= 32; ++t) {
            table->setValue(prg.ActiveColumn(t), t <= active);
            // Terminals beyond `active` get a null number, which tells a terminal never numbered
            // from one switched off with its number kept.
            table->setValue(prg.NumberColumn(t), t <= active ? QVariant(from + t - 1) : QVariant());
        }
        table->post();
    }

    QStringList notes;
    Rows stored;
};

}  // namespace sam4ssmodetest

using namespace sam4ssmodetest;

TEST_F(Sam4sSModeTest, TheRecordHoldsEachFieldAtItsPlace)
{
    tEcrPrgSam4s7000SModeOption prg;
    // In the first record 74 is DecPosition 3 (0x60), SendPLU (0x10) and Error (0x04), and the
    // bytes 01020304 11121314 show the four Checks lying before the four backups. Two cases are
    // decoded only, because encoding would not give the same bytes: 8B has just the bits no field
    // uses and would go out as 00, and a last register of 40 is cut to 32 and would go out as 32.
    ExpectGoldenRecords(prg, {
        {"every field at its largest or a value of its own",
         record("74 999999 05 12 99 07 01020304 11121314 9999 0001 1234 0000 0050 4321 0001 32"),
         smodeRow({{"DecPosition", 3}, {"SendPLU", true}, {"Error", true}, {"StoreNum", 999999}, {"FirstREG", 5},
                   {"LastREG", 12}, {"Retries", 99}, {"RegTime", 7}, {"Check1", 1}, {"Check2", 2}, {"Check3", 3},
                   {"Check4", 4}, {"BackupChk1", 11}, {"BackupChk2", 12}, {"BackupChk3", 13}, {"BackupChk4", 14},
                   {"ZPassword1", 9999}, {"ZPassword2", 1}, {"ZPassword3", 1234}, {"ZPassword5", 50},
                   {"XPassword", 4321}, {"SysPassword", 1}, {"GlobalOrder", 32}})},
        {"decimal position 1 alone", record("20"), smodeRow({{"DecPosition", 1}})},
        {"bits 7, 3, 1 and 0 of byte 0 carry nothing", record("8B"), smodeRow({}), GoldenWay::DecodeOnly},
        {"a range of 40 registers kept as the table's 32", record("54 000001 01 40"),
         smodeRow({{"DecPosition", 2}, {"SendPLU", true}, {"Error", true}, {"StoreNum", 1}, {"FirstREG", 1},
                   {"LastREG", 32}}),
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(prg.GetFileNumber(), 15);
    EXPECT_EQ(prg.GetRecordSize(), 60);
    EXPECT_EQ(prg.GetRecordsPerBlock(), 1);
    EXPECT_EQ(prg.GetCapabilities(), 55);
    EXPECT_FALSE(prg.DefaultsPerRecord());
    EXPECT_EQ(prg.GetPrgName(), "S Mode Option");
    QStringList names;
    for (const auto& def : prg.GetFieldDefs())
        names << def.name;
    EXPECT_EQ(names, kSModeColumns);
    // The seven fields marked secret() in the field table, in its order; a password added there
    // without the mark would be missing here.
    EXPECT_EQ(prg.SecretColumns(), (QStringList{"ZPassword1", "ZPassword2", "ZPassword3", "ZPassword4", "ZPassword5",
                                                "XPassword", "SysPassword"}));
}

TEST_F(Sam4sSModeTest, TheFactoryRowIsTwoDecimalsStoreOne)
{
    tEcrPrgSam4s7000SModeOption prg;
    auto table = tableOf(prg, kSModeColumns, {});
    table->open();
    prg.InsertDefaults(*table);
    // The second call must leave the single row alone.
    prg.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 1);
    // The defaults name no Number, and toInt() gives 0 for a null as well as for a 0. A decoded
    // row has 1 instead.
    EXPECT_EQ(table->value("Number").toInt(), 0);
    table->close();
    const QList<QByteArray> blocks = sent(prg, *table);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].toHex(' '), (QByteArray::fromHex("01000F00000000") + record("54000001")).toHex(' '));
}

TEST_F(Sam4sSModeTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    tEcrPrgSam4s7000SModeOption prg;
    // Each row breaks one rule. A first register of 100 comes with a last of 100, so the range is
    // not backward as well. In the final row 5 and 3 both fit their bytes, and only the comparison
    // of the two can refuse it.
    expectRefused(prg, {"Number", "DecPosition", "StoreNum", "FirstREG", "LastREG", "ZPassword1", "Retries"}, {
        {"a decimal position of 4", {1, 4, 1, 1, 1, 0, 0}, "DecPosition"},
        {"a store number of seven digits", {1, 2, 1000000, 1, 1, 0, 0}, "StoreNum"},
        {"a first register of 100", {1, 2, 1, 100, 100, 0, 0}, "FirstREG"},
        {"a password of five digits", {1, 2, 1, 1, 1, 10000, 0}, "ZPassword1"},
        {"negative retries", {1, 2, 1, 1, 1, 0, -1}, "Retries"},
        {"a last register below the first", {1, 2, 1, 5, 3, 0, 0}, "LastREG"},
    });
}

TEST_F(Sam4sSModeTest, ASaveBringsTheSatellitesAndTerminalsInLineWithTheRange)
{
    // Starts with more active terminals than the range will have, so that the save has two to
    // switch off.
    setTerminals(6, 1);
    saveRange(1, 4);
    EXPECT_EQ(stored, (Rows{{1, 4}}));
    EXPECT_EQ(satellites(), 3);
    EXPECT_EQ(terminals(7), (QStringList{"1", "2", "3", "4", "-", "-", "-"}))
        << "terminals past the range are switched off, not left counting as satellites";
    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();

    // 1 to 40 is cut to 1 to 32, which leaves 32 - 1 = 31 satellites and the number 32 on the last
    // terminal.
    saveRange(1, 40);
    EXPECT_EQ(stored, (Rows{{1, 32}}));
    EXPECT_EQ(satellites(), 31);
    EXPECT_EQ(terminals().last(), "32");
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("1 to 40 is kept as 1 to 32")) << notes[0].toStdString();

    // Register 0 is a range of one, not the mark for no range: terminal 1 is active with the
    // number 0 and there are no satellites.
    saveRange(0, 0);
    EXPECT_EQ(satellites(), 0);
    EXPECT_EQ(terminals(3), (QStringList{"0", "-", "-"}));

    // A range that does not start at 1 shows the offset: terminal 1 gets 3 and terminal 5 gets 7,
    // with 7 - 3 = 4 satellites.
    saveRange(3, 7);
    EXPECT_EQ(satellites(), 4);
    EXPECT_EQ(terminals(6), (QStringList{"3", "4", "5", "6", "7", "-"}));
}

// A smaller range switches the terminals past it off; what the user gave them stays.
TEST_F(Sam4sSModeTest, ASmallerRangeSwitchesTerminalsOffAndKeepsTheirNumbers)
{
    // Terminals 1 to 6 hold registers 11 to 16, and the save then covers the first three of them.
    setTerminals(6, 11);
    saveRange(11, 13);
    // Reads the numbers whether or not a terminal is active, which terminals() hides behind "-".
    const auto numbers = [] {
        tEcrPrgSam4s7000TermConnectTbl prg;
        auto table = tMachineContext::Of("REG1").OpenPrgTable(prg);
        QVariantList out;
        EXPECT_TRUE(table->first());
        for (int t = 1; t <= 7; ++t)
            out << table->value(prg.NumberColumn(t));
        return out;
    };
    EXPECT_EQ(terminals(7), (QStringList{"11", "12", "13", "-", "-", "-", "-"}));
    // Terminal 7 never had a number, so its value is still null.
    EXPECT_EQ(numbers(), (QVariantList{11, 12, 13, 14, 15, 16, {}})) << "terminals 4 to 6 keep registers 14 to 16";
    EXPECT_EQ(satellites(), 2);

    // The range grows back to six registers; terminals 4 to 6 are switched on and numbered 11 + 3
    // to 11 + 5, the numbers they had kept.
    saveRange(11, 16);
    EXPECT_EQ(terminals(7), (QStringList{"11", "12", "13", "14", "15", "16", "-"}));
}

TEST_F(Sam4sSModeTest, AnInvertedRangeIsStoredButChangesNeitherMachineNorTerminals)
{
    // A valid save first, so that there is a count of 3 and a terminal row whose staying the same
    // can be seen.
    saveRange(2, 5);
    saveRange(5, 3);
    EXPECT_EQ(stored, (Rows{{5, 3}})) << "the register's record is kept as it came";
    EXPECT_EQ(satellites(), 3) << "no negative count";
    EXPECT_EQ(terminals(5), (QStringList{"2", "3", "4", "5", "-"}));
    // The one note belongs to the second save, as each save replaces the list.
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].contains("below the first")) << notes[0].toStdString();
}

TEST_F(Sam4sSModeTest, TheTerminalTableIsKeptOnThePcOnly)
{
    tEcrPrgSam4s7000TermConnectTbl prg;
    EXPECT_EQ(prg.GetCapabilities(), kCapMaintainList) << "neither sent nor saved";
    EXPECT_EQ(prg.GetFileNumber(), 0);
    EXPECT_EQ(prg.GetPrgName(), "Terminal Connection");
    const FieldDefs defs = prg.GetFieldDefs();
    // Two columns for each of the 32 terminals, the flag before the number, so the last one is
    // T32RegNumber.
    ASSERT_EQ(defs.size(), 64);
    EXPECT_EQ(defs[0].name, "T1Active");
    EXPECT_EQ(defs[63].name, "T32RegNumber");

    auto table = tMachineContext::Of("REG1").OpenPrgTable(prg);
    // The row is opened here and posted below because the terminal table's defaults only fill the
    // current row.
    table->append();
    prg.InsertDefaults(*table);
    table->post();
    EXPECT_EQ(table->value("T1Active"), true);
    EXPECT_TRUE(table->value("T1RegNumber").isNull());
    EXPECT_EQ(table->value("T16Active"), false);
    // Terminal 16 is explicitly false and 17 is null: the defaults stop at kDefaultTerminals and
    // leave later columns untouched.
    EXPECT_TRUE(table->value("T17Active").isNull());
    EXPECT_EQ(table->recordCount(), 1);
}
