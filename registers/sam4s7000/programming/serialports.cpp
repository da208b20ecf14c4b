/*
 * Lays out two kinds of register record byte by byte and supplies their starting rows. Each class
 * hands out a constant FileSpec through Spec(), which ties a field table to its index, record
 * length, block size and file number, so offsets and widths are kept in the tables alone.
 * DeviceNum needs a reader and writer of its own because its two directions use different number
 * formats. FillDefaults builds the whole set of rows in an empty table and leaves a filled one as
 * it is.
 */
#include "registers/sam4s7000/programming/serialports.h"

#include "registers/sam4s7000/programming/codec.h"

#include "platform/table/table.h"

namespace {

// The limit is one hex digit: 15 goes out as 0x0F and reads as 0 tens and 15 ones, while 16 goes
// out as 0x10 and reads as 1 ten and 0 ones.
constexpr int kLargestDevice = 15;   // the largest device byte that reads back as itself

// Read as one BCD byte, as the register answers it.
QVariant readDevice(const QByteArray& buffer, int pos, const FieldSpec&)
{
    return sam4s::readBcd(buffer, pos, 1, false);
}

// Written as one binary byte, as the register takes it.
void writeDevice(QByteArray& buffer, int pos, const FieldSpec&, const QVariant& value)
{
    const qint64 device = value.isNull() ? 0 : value.toLongLong();
    // Only the upper end is tested here; a negative device goes on to writeBinary. The throw comes
    // before the write, so a refused device leaves the buffer as it was.
    if (device > kLargestDevice)
        throw sam4s::RangeError(QStringLiteral("%1 is more than the register reads back (%2 at most)")
                                    .arg(device)
                                    .arg(kLargestDevice));
    sam4s::writeBinary(buffer, pos, 1, device);
}

// The numbers are byte offset and byte count, then the lowest bit and, for a group, its width in
// bits. Fields share bytes 15 and 16, so their bits must not overlap: DataBits, StopBits and
// Parity 2 make 0x40 + 0x20 + 0x04 = 0x64.
constexpr FieldSpec kSerialPortFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 12),
    field::Number("Baud", 12, 3),
    field::Flag("DataBits", 15, 1, 6),
    field::Flag("StopBits", 15, 1, 5),
    field::Flag("Cutting", 15, 1, 4),
    field::Bits("Parity", 15, 1, 1, 2),
    field::Bits("LogoSize", 16, 1, 4, 3),
    field::Flag("Bitmap", 16, 1, 2),
    field::Flag("KickDrawer", 16, 1, 1),
    field::Number("Retry", 17, 1),
    field::Number("FeedBefore", 18, 1),
    field::Number("FeedAfter", 19, 1),
    field::Number("MaxLine", 20, 1),
    field::Hook("DeviceNum", FieldType::Integer, 21, 1, readDevice, writeDevice),
    field::Number("DeviceType", 22, 1),
};
constexpr IndexSpec kPortNumberIndex[] = {{"", "Number", IndexOption::Primary}};
// The length 23 follows from the last field, one byte at offset 22, and must grow with the table.
constexpr FileSpec kSerialPort{.className = "tEcrPrgSam4s7000SerialPort",
                               .prgName = "Serial Port Parameter",
                               .layout = {kSerialPortFields, kPortNumberIndex, 23},
                               .recordsPerBlock = 7,
                               .fileNumber = 44,
                               .defaultsPerRecord = false};

// Byte 12 carries both ports, the main one in bits 4 to 6 and the backup in bits 0 to 2: main 5
// with backup 3 is 0x53.
constexpr FieldSpec kPrinterFields[] = {
    field::PcOnly("Number", FieldType::Integer),
    field::Text("Description", 0, 10, 25),
    field::Number("MainREGNum", 10, 1),
    field::Number("BackupREGNum", 11, 1),
    field::Bits("BackupPort", 12, 1, 0, 3),
    field::Bits("MainPort", 12, 1, 4, 3),
};
constexpr FileSpec kSysPrinterConfig{.className = "tEcrPrgSam4s7000SysPrinterConfig",
                                     .prgName = "System Printer Configuration",
                                     .layout = {kPrinterFields, kPortNumberIndex, 13},
                                     .recordsPerBlock = 40,
                                     .fileNumber = 45,
                                     .defaultsPerRecord = false};

}  // namespace

const FileSpec* tEcrPrgSam4s7000SerialPort::Spec() const
{
    return &kSerialPort;
}

void tEcrPrgSam4s7000SerialPort::FillDefaults(platform::Table& table)
{
    // Keeps a second call from adding the ports again or touching rows already there.
    if (table.recordCount() > 0)
        return;
    for (int port = 1; port <= kPorts; ++port) {
        table.append();
        table.setValue(QStringLiteral("Number"), port);
        table.setValue(QStringLiteral("Description"), QStringLiteral("PORT%1").arg(port));
        table.setValue(QStringLiteral("Baud"), 9600);
        for (const char* off : {"DataBits", "StopBits", "Bitmap", "KickDrawer"})
            table.setValue(QLatin1String(off), false);
        table.setValue(QStringLiteral("Cutting"), true);
        for (const char* zero : {"Parity", "LogoSize", "Retry", "FeedBefore", "MaxLine", "DeviceNum", "DeviceType"})
            table.setValue(QLatin1String(zero), 0);
        table.setValue(QStringLiteral("FeedAfter"), 7);
        table.post();
    }
}

const FileSpec* tEcrPrgSam4s7000SysPrinterConfig::Spec() const
{
    return &kSysPrinterConfig;
}

void tEcrPrgSam4s7000SysPrinterConfig::FillDefaults(platform::Table& table)
{
    if (table.recordCount() > 0)
        return;
    // Description is left unset, and the record then carries a blank name.
    for (int printer = 1; printer <= kPrinters; ++printer) {
        table.append();
        table.setValue(QStringLiteral("Number"), printer);
        for (const char* zero : {"MainREGNum", "BackupREGNum", "BackupPort", "MainPort"})
            table.setValue(QLatin1String(zero), 0);
        table.post();
    }
}
