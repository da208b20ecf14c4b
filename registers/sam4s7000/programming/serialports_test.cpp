// The serial port and system printer files against the register's bytes: the factory ports,
// every field at its place and edges, the device byte sent binary and read as BCD, the printer
// name cut to the register's 10 characters, and what the records cannot hold refused.
#include "registers/sam4s7000/programming/serialports.h"

#include "registers/sam4s7000/testing/sam4sfilebed.h"

namespace sam4sserialportstest {

class Sam4sSerialPortsTest : public Sam4sFileBed {
protected:
    tEcrPrgSam4s7000SerialPort ports;
    tEcrPrgSam4s7000SysPrinterConfig printers;
};

// In the order of the field table, Number included although it has no byte in the record. port()
// relies on Number and Description being the first two.
const QStringList kPortColumns{"Number",     "Description", "Baud",   "DataBits",   "StopBits",  "Cutting",
                               "Parity",     "LogoSize",    "Bitmap", "KickDrawer", "Retry",     "FeedBefore",
                               "FeedAfter",  "MaxLine",     "DeviceNum", "DeviceType"};

// A port row numbered 1: every flag off, every number 0, with `changes` over them.
ColumnValues port(const ColumnValues& changes)
{
    ColumnValues values;
    for (const QString& column : kPortColumns)
        values.append({column, QVariant(0)});
    // The loop above gave each column the integer 0; the flag columns are turned into booleans
    // here, as the decoded row is expected to hold them.
    for (const char* flag : {"DataBits", "StopBits", "Cutting", "Bitmap", "KickDrawer"})
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == flag; })->second = false;
    values[0].second = 1;
    // One blank, not an empty string: a record without a description starts with 0x20 followed by
    // zeros, and that is the text expected back.
    values[1].second = " ";
    // Runs last so that a change wins over the defaults. It must name a column of kPortColumns,
    // because the iterator found is used without a test for end().
    for (const auto& [column, value] : changes)
        std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == column; })->second = value;
    return values;
}

}  // namespace sam4sserialportstest

using namespace sam4sserialportstest;

TEST_F(Sam4sSerialPortsTest, APortsRecordHoldsItsLineSettingsAndDevice)
{
    // Byte 15 of the first record is 0x64: DataBits 0x40, StopBits 0x20 and Parity 2 shifted by
    // one. Byte 16 is 0x76: LogoSize 7 in the high digit, Bitmap 0x04 and KickDrawer 0x02. Most
    // other numbers are BCD, so MaxLine 60 is the byte 60, but device 11 is the binary byte 0B.
    // The device byte 10 is tested for decoding only, since encoding device 10 gives 0A.
    ExpectGoldenRecords(ports, {
        {"every field at an edge or a value of its own",
         QByteArray::fromHex("5343414C45000000000000 00 057600 64 76 99 03 12 60 0B 20"),
         port({{"Description", "SCALE"}, {"Baud", 57600}, {"DataBits", true}, {"StopBits", true}, {"Parity", 2},
               {"LogoSize", 7}, {"Bitmap", true}, {"KickDrawer", true}, {"Retry", 99}, {"FeedBefore", 3},
               {"FeedAfter", 12}, {"MaxLine", 60}, {"DeviceNum", 11}, {"DeviceType", 20}})},
        {"cutting and odd parity alone", QByteArray::fromHex("200000000000000000000000 000000 14 00 00 00 00 00 00 00"),
         port({{"Cutting", true}, {"Parity", 2}})},
        {"a device byte 10 (as a device of 16 would be sent) reads as 10",
         QByteArray::fromHex("200000000000000000000000 000000 00 00 00 00 00 00 10 00"), port({{"DeviceNum", 10}}),
         GoldenWay::DecodeOnly},
        {"a description of 12 characters whole",
         QByteArray::fromHex("5245434549505420505254 31 002400 00 00 00 00 00 00 01 03"),
         port({{"Description", "RECEIPT PRT1"}, {"Baud", 2400}, {"DeviceNum", 1}, {"DeviceType", 3}})},
    });
    EXPECT_EQ(ports.GetFileNumber(), 44);
    EXPECT_EQ(ports.GetRecordSize(), 23);
    EXPECT_EQ(ports.GetRecordsPerBlock(), 7);
    EXPECT_FALSE(ports.DefaultsPerRecord());
    QStringList names;
    for (const auto& def : ports.GetFieldDefs())
        names << def.name;
    // Compares order as well as names, so a field moved within the table fails here even if its
    // bytes stay put.
    EXPECT_EQ(names, kPortColumns);
}

TEST_F(Sam4sSerialPortsTest, TheFactoryPortsArePortOneToFourAt9600Baud)
{
    auto table = tableOf(ports, {"Number"}, {});
    table->open();
    ports.InsertDefaults(*table);
    // The second call meets four rows and must add none; without the guard in FillDefaults there
    // would be eight.
    ports.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 4);
    table->close();
    const QList<QByteArray> blocks = sent(ports, *table);
    ASSERT_EQ(blocks.size(), 1);
    // The five letters of PORT1 are filled up with zero bytes to 12, 9600 baud is the BCD 009600,
    // and 10 in byte 15 is the Cutting bit alone.
    const QByteArray first = QByteArray::fromHex("504F525431 00000000000000 009600 10 00 00 00 07 00 00 00");
    // Seven header bytes come before the records. 2C is file number 44, and the 03 is one less
    // than the four records sent.
    EXPECT_EQ(blocks[0].mid(0, 7 + 23).toHex(' '), (QByteArray::fromHex("01002C00000300") + first).toHex(' '));
    // Three records of 23 bytes lie before the fourth, so its name starts at 7 + 69 = 76.
    EXPECT_EQ(blocks[0].mid(7 + 3 * 23, 5), "PORT4");
    // The block ends with the fourth record, at 99 bytes; it is not filled up to the seven records
    // it could hold.
    EXPECT_EQ(blocks[0].size(), 7 + 4 * 23);
}

TEST_F(Sam4sSerialPortsTest, APrinterIsTenCharactersOfNameRegistersAndPorts)
{
    // The 25-character name is split into two one-way cases because the cut cannot be undone:
    // encoding drops the last 15 characters, so decoding can give back only the first 10. In the
    // last byte the main port is the high digit and the backup port the low one, as 53 and 77
    // show.
    ExpectGoldenRecords(printers, {
        {"main port 5, backup port 3", QByteArray::fromHex("4B49544348454E203120 02 03 53"),
         {{"Number", 1}, {"Description", "KITCHEN 1 "}, {"MainREGNum", 2}, {"BackupREGNum", 3}, {"BackupPort", 3},
          {"MainPort", 5}}},
        {"a name of 25 characters reaches the register with its first 10",
         QByteArray::fromHex("4B49544348454E205052 99 99 77"),
         {{"Number", 1}, {"Description", "KITCHEN PRINTER ONE 12345"}, {"MainREGNum", 99}, {"BackupREGNum", 99},
          {"BackupPort", 7}, {"MainPort", 7}},
         GoldenWay::EncodeOnly},
        {"and comes back as those 10", QByteArray::fromHex("4B49544348454E205052 99 99 77"),
         {{"Number", 1}, {"Description", "KITCHEN PR"}, {"MainREGNum", 99}, {"BackupREGNum", 99}, {"BackupPort", 7},
          {"MainPort", 7}},
         GoldenWay::DecodeOnly},
    });
    EXPECT_EQ(printers.GetFileNumber(), 45);
    EXPECT_EQ(printers.GetRecordSize(), 13);
    EXPECT_EQ(printers.GetRecordsPerBlock(), 40);
    EXPECT_EQ(printers.GetFieldDefs().size(), 6);

    auto table = tableOf(printers, {"Number"}, {});
    table->open();
    printers.InsertDefaults(*table);
    printers.InsertDefaults(*table);
    EXPECT_EQ(table->recordCount(), 40);
    table->close();
    const QList<QByteArray> blocks = sent(printers, *table);
    ASSERT_EQ(blocks.size(), 1);
    // 2D is file number 45, and 27 is 39, one less than the 40 printers, which all fit in one
    // block.
    EXPECT_EQ(blocks[0].left(7).toHex(' '), QByteArray::fromHex("01002D00002700").toHex(' '));
    // Takes everything from the fortieth record on, so it also proves that nothing follows it.
    EXPECT_EQ(blocks[0].mid(7 + 39 * 13).toHex(' '), QByteArray::fromHex("20000000000000000000 00 00 00").toHex(' '))
        << "an unnamed printer goes as a blank name";
}

TEST_F(Sam4sSerialPortsTest, AValueTheRecordCannotHoldIsRefusedNamingRowAndField)
{
    // Each row breaks one limit and keeps the other values valid, so the field named must be the
    // one at fault. The limits follow from the widths: three BCD bytes hold 999999, one holds 99,
    // three bits hold 7 and two bits hold 3.
    expectRefused(ports, {"Number", "Description", "Baud", "Parity", "LogoSize", "DeviceNum", "Retry"}, {
        {"a device of 16 (it would come back as 10)", {1, "A", 9600, 0, 0, 16, 0}, "DeviceNum"},
        {"a negative device", {1, "A", 9600, 0, 0, -1, 0}, "DeviceNum"},
        {"a logo size of 8", {1, "A", 9600, 0, 8, 0, 0}, "LogoSize"},
        {"a parity of 4", {1, "A", 9600, 4, 0, 0, 0}, "Parity"},
        {"a baud rate of seven digits", {1, "A", 1152000, 0, 0, 0, 0}, "Baud"},
        {"retries of 100", {1, "A", 9600, 0, 0, 0, 100}, "Retry"},
        {"a character beyond one byte", {1, QStringLiteral("\u20AC"), 9600, 0, 0, 0, 0}, "Description"},
    });
    // Main and backup port are tried separately, as they share a byte and an overflow of one must
    // not be blamed on the other.
    expectRefused(printers, {"Number", "MainREGNum", "MainPort", "BackupPort"}, {
        {"a main register of 100", {1, 100, 0, 0}, "MainREGNum"},
        {"a main port of 8", {1, 1, 8, 0}, "MainPort"},
        {"a backup port of 8", {1, 1, 0, 8}, "BackupPort"},
    });
}
