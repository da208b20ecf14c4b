#pragma once
// The register's peripherals:
//   "Serial Port Parameter" (file 44)         a 23-byte record a serial port: line settings,
//                                             printing options and the device on the port
//                                             (DeviceNum) with its model (DeviceType); 7 a block
//   "System Printer Configuration" (file 45)  40 printers of 13 bytes: a 10-character name
//                                             (the PC keeps 25, the register gets the first
//                                             10), main and backup register, and their ports
// Both number their rows by place, never sent.
//
// The register reads back the device byte it is sent in binary as one BCD byte, so a device
// above 15 would come back as another (16 as 10): such a device is refused at post, import and
// send instead.
#include "registers/sam4s7000/programming/tecrprgsam4s.h"

class tEcrPrgSam4s7000SerialPort : public tEcrPrgSam4s7000 {
public:
    static constexpr int kPorts = 4;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // "PORT1" to "PORT4" at 9600 baud, cutting after print, feeding 7 lines after, no
    // device; into an empty table.
    void FillDefaults(platform::Table& table) override;
};

class tEcrPrgSam4s7000SysPrinterConfig : public tEcrPrgSam4s7000 {
public:
    static constexpr int kPrinters = 40;
    const FileSpec* Spec() const override;
    const char* PlaceKey() const override { return "Number"; }
    // Printers 1 to 40 unnamed, on no register or port; into an empty table.
    void FillDefaults(platform::Table& table) override;
};
