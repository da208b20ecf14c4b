/*
 * These tests pin how a port name becomes a device path, with and without an INI file of
 * overrides, and what a serial line reports when its device does not exist.
 */
#include "platform/line/serialline.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(SerialDevicePath, MapsPortNamesToDevices)
{
    QTemporaryDir dir;
    IniFile settings(dir.filePath("norvapoll.INI"));
    settings.writeString(kSerialPortsSection, "COM2", "/dev/ttyUSB0");
    settings.writeString(kSerialPortsSection, "Office Modem", "/tmp/ttyV0");
    settings.writeString(kSerialPortsSection, "COM5", "ttyS9"); // not a path: ignored

    const std::pair<QString, QString> cases[] = {
        {"COM1", "/dev/ttyS0"},
        {"com12", "/dev/ttyS11"},
        {"COM2", "/dev/ttyUSB0"},
        {"Office Modem", "/tmp/ttyV0"},
        {"COM5", ""},
        {"/dev/pts/3", "/dev/pts/3"},
        {"/dev/../etc/passwd", ""}, // a machine row reaches devices only
        {"COM0", ""},
        {"LPT1", ""},
        {"", ""},
    };
    // Names in the table without an INI row follow the number, COMn giving ttyS(n-1), so COM12 is
    // ttyS11. An empty result means no device.
    for (const auto& [name, device] : cases)
        EXPECT_EQ(serialDevicePath(name, &settings), device) << name.toStdString();
    EXPECT_EQ(serialDevicePath("COM2", nullptr), "/dev/ttyS1");
}

TEST(SerialLine, AMissingDeviceFailsToOpen)
{
    SerialLine line("/dev/norvapoll-no-such-tty");
    QString reason;
    bool opened = false;
    // The handlers are connected before open() because no event loop runs here: the failure has to
    // arrive during the call itself.
    QObject::connect(&line, &Line::opened, [&] { opened = true; });
    QObject::connect(&line, &Line::openFailed, [&](OpenFailure, const QString& why) { reason = why; });
    line.open();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(reason.startsWith("Cannot open /dev/norvapoll-no-such-tty")) << reason.toStdString();
    EXPECT_FALSE(line.write("x"));
}
