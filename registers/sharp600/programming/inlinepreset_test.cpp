// The Sharp 600/700 inline preset worked by hand from its record: the address and mask as
// digit groups, the option bits, the satellites kept and dropped; a save in both modes (the
// ASCII record over three blocks), a short one failing with the tables as they were, and the
// machine's number of satellites.
#include "registers/sharp600/programming/inlinepreset.h"
#include "registers/sharp600/testing/sharp600filebed.h"

#include "engine/folders.h"
#include "registers/sharp/sharpfamily.h"
#include "platform/table/table.h"

namespace {

// Address C0 A8 01, terminals 3 (self), 2 (master), 4 (backup), options 05; satellites 1-3
// registers 1, 2, 3 on terminals 2, 3, 4, satellite 5 register 0 on terminal 7; the end flag
// set, mask FF FF FF 00.
QByteArray shopRecord()
{
    QByteArray r(tEcrPrgSharp600InlinePreset::kRecordBytes, '\0');
    r.replace(0, 8, QByteArray::fromHex("C0A8010302040599"));
    for (int n = 1; n <= 3; ++n)
        r[8 + 3 * (n - 1) + 2] = char(n);          // register n: 00 00 0n
    r[770 + 0] = 2;
    r[770 + 1] = 3;
    r[770 + 2] = 4;
    r[770 + 4] = 7;                                 // satellite 5: terminal 7 alone
    r.replace(1024, 5, QByteArray::fromHex("01FFFFFF00"));
    return r;
}

const ColumnValues kShopRow{{"IpAddressHigh", 192168001.0}, {"SelfTermNumber", 3}, {"MasterTermNumber", 2},
                            {"BackupTermNumber", 4}, {"Retry", 1}, {"Lookup", 0}, {"Positive", 1}, {"Negative", 0},
                            {"ExecEndFlag", true}, {"IPMaskAddress", 255255255000.0}};

QList<QByteArray> asciiSave(const QByteArray& record, int dataBlocks = 3)
{
    QList<QByteArray> blocks{sharp::dataBlock("0/HDR1/00F0" + QByteArray(174, '0'))};
    const QByteArray hex = record.toHex().toUpper() + QByteArray(3 * 990 - 2 * record.size(), '0');
    for (int b = 0; b < dataBlocks; ++b)
        blocks << sharp::dataBlock("0" + QByteArray::number(b * 495, 16).rightJustified(4, '0').toUpper() + "01EF"
                                   + (b == 2 ? "01" : "00") + hex.mid(990 * b, 990));
    return blocks;
}

QList<QByteArray> binarySave(const QByteArray& record)
{
    return {QByteArray(6, '\0') + QByteArray("\0/HDR1/\xF0", 8) + QByteArray(95, '\0'), record};
}

using Sharp600InlineTest = Sharp600FileBed;

} // namespace

TEST_F(Sharp600InlineTest, TheRecordAndItsSatellites)
{
    tEcrPrgSharp600InlinePreset preset;
    preset.TransferMode = 2;
    ExpectGoldenRecords(preset, {{"the shop", shopRecord(), kShopRow, GoldenWay::DecodeOnly}});
    const QList<tEcrPrgSharp600InlinePreset::Satellite> satellites = preset.Satellites();
    ASSERT_EQ(satellites.size(), 4);
    EXPECT_EQ(satellites[2].registerNumber, 3);
    EXPECT_EQ(satellites[2].terminalNumber, 4);
    EXPECT_EQ(satellites[3].number, 5) << "a terminal number alone keeps the satellite";
    EXPECT_EQ(satellites[3].registerNumber, 0);

    // a first byte below 100 loses only its leading zeros
    QByteArray ten = shopRecord();
    ten.replace(0, 3, QByteArray::fromHex("0A0001"));
    preset.TransferMode = 3;
    RecordRow row = preset.NewRow();
    int offset = 0;
    preset.DecodeRecord(row, ten.toHex().toUpper(), offset, 0);
    EXPECT_EQ(row.value("IpAddressHigh").toDouble(), 10000001.0);
    EXPECT_EQ(offset, 2058);
}

// Saved in both modes into the main row and the satellites table; the machine's count leaves
// out the master; a save that stops short fails and keeps both tables and the count.
TEST_F(Sharp600InlineTest, SavedInBothModesAndAShortSaveChangesNothing)
{
    selectMachineAs("REG1", kSharpMfg, 2, 0);
    for (int mode : {3, 2}) {
        SCOPED_TRACE(mode);
        tEcrPrgSharp600InlinePreset preset;
        preset.SetMachine(SelectedMachineContext());
        preset.TransferMode = mode;
        receive(preset, mode == 3 ? asciiSave(shopRecord()) : binarySave(shopRecord()));
        EXPECT_EQ(rowsOf(preset, {"IpAddressHigh", "MasterTermNumber", "Retry", "IPMaskAddress"}),
                  (Rows{{192168001.0, 2, 1, 255255255000.0}}));
        platform::Table satellites(dataFolder(), preset.GetDetailTableName());
        EXPECT_EQ(ReadRows(satellites, {"SatelliteNumber", "RegisterNumber", "TerminalNumber"}),
                  (Rows{{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {5, 0, 7}}));
        platform::Table machines(dataFolder(), "Machine");
        machines.open();
        ASSERT_TRUE(machines.locate({"MachineId"}, {"REG1"}));
        EXPECT_EQ(machines.value("NumberSatellites").toInt(), 3) << "satellite 1 is on the master's terminal";
    }

    tEcrPrgSharp600InlinePreset preset;
    preset.SetMachine(SelectedMachineContext());
    preset.TransferMode = 3;
    QByteArray other = shopRecord();
    other[770 + 4] = 0;   // satellite 5 gone
    EXPECT_TRUE(receiveError(preset, asciiSave(other, 2)).contains("ended before its record was whole"));
    EXPECT_TRUE(receiveError(preset, {asciiSave(other)[0], asciiSave(other)[1].left(500)}).contains("short"));
    preset.TransferMode = 2;
    EXPECT_TRUE(receiveError(preset, {binarySave(other)[0], other.left(1000)}).contains("short"));
    EXPECT_EQ(rowsOf(preset, {"IpAddressHigh"}).size(), 1);
    platform::Table satellites(dataFolder(), preset.GetDetailTableName());
    EXPECT_EQ(ReadRows(satellites, {"SatelliteNumber"}).size(), 4);

    tEcrPrgSharp700InlinePreset preset700;
    preset700.SetMachine(SelectedMachineContext());
    EXPECT_TRUE(preset700.GetDetailTableName().endsWith(".tEcrPrgSharp700InlinePresetSatellites.dat"));
    EXPECT_EQ(preset700.GetCapabilities() & (kCapSend | kCapImport | kCapExport), 0);
}
